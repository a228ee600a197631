// The record view's two layouts: positions and sizes against values worked
// out from the measured width and height of "0" in the form's font, row
// breaks and wrapping, the width rules, the form's limits and scrolling.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "tests/source/windows/dialogs/QxRecordViewSupport.h"

namespace {

using RVO = TqxRecordViewOption;

// Every layout test starts from the fixture's seven-field data set, with display labels set and
// bound to source before any dialog is made.
class RecordViewLayout : public QxRecordViewFixture {
 protected:
  void SetUp() override {
    QxRecordViewFixture::SetUp();
    // This runs after the base SetUp so that the form and source it binds to exist. Each test's
    // dialog() then sees an active data set.
    kinds();
  }

  // What a layout test reads off the form while it shows.
  struct Shown {
    // cw and ch are the width and height of "0" in the form's font. fixed is the dialog's
    // FixedEditWidthConst as read while the form shows. rowsLeft is where the rows begin in form
    // coordinates: the record panel's left plus the scroll box's left.
    Integer cw = 0, ch = 0, fixed = 0, rowsLeft = 0, formWidth = 0, formHeight = 0, panelHeight = 0;
    Integer vertRange = 0, vertIncrement = 0, horzRange = 0, captionPlusPanels = 0;
    // These maps are keyed by data field name, so tests look rows up by field rather than by
    // creation order.
    std::map<String, TRect> controls, labels;
    std::map<String, TAlignment> alignment;
  };

  // Runs the dialog modally with one step that reads every measure and then presses Cancel, so the
  // snapshot comes from the shown form. Execute's answer is dropped.
  Shown layout(TqxRecordViewDialog* D) {
    Shown s;
    run(D, {[&](TqxRecordViewForm* f) {
          const TPoint zero0 = zero(f, f->Font());
          s.cw = zero0.X;
          s.ch = zero0.Y;
          // This is read during the run. The vertical test expects it by then to equal 2 *
          // SM_CXSIZEFRAME + 12, not the default of 20.
          s.fixed = D->FixedEditWidthConst;
          s.rowsLeft = f->RecordPanel->Left() + f->ScrollBox->Left();
          s.formWidth = f->Width();
          s.formHeight = f->Height();
          s.panelHeight = f->RecordPanel->Height();
          s.vertRange = f->ScrollBox->VertScrollBar()->Range();
          s.vertIncrement = f->ScrollBox->VertScrollBar()->Increment();
          s.horzRange = f->ScrollBox->HorzScrollBar()->Range();
          // The button panel counts as zero height when the form has none. Adding the rows' scroll
          // range and the fixed allowance to this sum gives the vertical form's height.
          s.captionPlusPanels =
              GetSystemMetrics(SM_CYCAPTION) + f->RecordPanel->Top() + (f->ButtonPanel ? f->ButtonPanel->Height() : 0);
          // Controls() and Labels() are parallel: label i belongs to control i.
          for (std::size_t i = 0; i < D->Controls().size(); ++i) {
            const String field = qxGetDataFieldProp(D->Controls()[i]);
            s.controls[field] = D->Controls()[i]->BoundsRect();
            s.labels[field] = D->Labels()[i]->BoundsRect();
            s.alignment[field] = static_cast<TLabel*>(D->Labels()[i])->Alignment();
          }
          // Cancel ends the modal loop, so run returns and the snapshot is handed back.
          click(D->CancelBtn);
        }});
    return s;
  }

  // Labels are measured in the dialog's LabelFont, not in the form's font that cw and ch come
  // from.
  Integer labelWidth(TqxRecordViewDialog* D, const String& Text) { return textWidth(form, D->LabelFont(), Text); }
};

TEST_F(RecordViewLayout, VerticalRowsStandUnderEachOtherWithLabelsRightAligned) {
  auto* d = dialog({RVO::rvoHideNavigator});
  // A Selected line holds tab-separated columns: field name, width in characters, label text.
  d->Selected()->Add(u"NAME\t20\t客戶名稱");
  d->Selected()->Add(u"NOTES\t30\t備~註");
  const Shown s = layout(d);
  // The label column is as wide as the widest label. NOTES's "~" is measured as a space.
  const Integer labelW = std::max(labelWidth(d, u"客戶名稱"), labelWidth(d, u"備 註"));
  // The edits start after the left margin (5), the label column and a gap (5). For example, with a
  // 60-pixel label the start is 70.
  const Integer start = 5 + labelW + 5;
  EXPECT_EQ(d->EditStartOffset, start);
  // Execute has replaced the default of 20 by this point.
  EXPECT_EQ(s.fixed, 2 * GetSystemMetrics(SM_CXSIZEFRAME) + 12);
  // An edit is cw * (characters + 1) + 3 wide. With cw = 7, NAME's 20 characters give 7 * 21 + 3 =
  // 150.
  const Integer nameW = s.cw * 21 + 3, notesW = s.cw * 31 + 3;
  // The wanted width is the rows' left, plus the start, plus the widest edit, plus fixed, plus 5,
  // minus 6. It is capped at the work area's width minus fixed, minus 5, plus 6.
  const Integer formW =
      std::min(s.rowsLeft + start + std::max(nameW, notesW) + s.fixed + 5 - 6, workArea().Width() - s.fixed - 5 + 6);
  // room is the width left for an edit in the capped form. It is what NAME is cut to and what the
  // memo takes.
  const Integer room = formW - s.fixed - 5 - start;
  const TRect name = s.controls.at(u"NAME"), notes = s.controls.at(u"NOTES");
  EXPECT_EQ(name, TRect(start, 5, start + std::min(nameW, room), 5 + name.Height()));
  // The label sits 4 pixels below its edit's top (9 against 5), at the left margin.
  EXPECT_EQ(s.labels.at(u"NAME"), TRect(5, 9, 5 + labelW, 9 + s.labels.at(u"NAME").Height()));
  EXPECT_EQ(s.alignment.at(u"NAME"), TAlignment::taRightJustify);
  // The memo editor takes the room and two lines.
  const Integer notesTop = 5 + name.Height() + 2;
  // With ch = 13 the memo is 2 * 13 + 8 = 34 pixels high.
  EXPECT_EQ(notes, TRect(start, notesTop, start + room, notesTop + 2 * s.ch + 8));
  // The range ends at the last row's bottom, plus BetweenRow (2), plus the margin (5), minus 2.
  const Integer y = notesTop + notes.Height() + 2 + 5 - 2;
  EXPECT_EQ(s.vertRange, y);
  // One scroll step is a row of the tallest kind here (the memo) plus the row spacing.
  EXPECT_EQ(s.vertIncrement, 2 + notes.Height());
  EXPECT_EQ(s.formHeight, s.captionPlusPanels + y + s.fixed);
  EXPECT_EQ(s.formWidth, formW);
  // The horizontal range spans from the start to the wider of NAME's cut width and room, plus the
  // 5-pixel margin.
  EXPECT_EQ(s.horzRange, start + std::max(std::min(nameW, room), room) + 5);
}

TEST_F(RecordViewLayout, WidthRulesShortenOrWidenTheEdits) {
  // Shorten and Consistent say which width rule the case expects. The options shorten by default.
  // Removing rvoShortenEditBox lets NAME run past the room. Adding rvoConsistentEditWidth widens
  // the narrow CITY to the room.
  const struct {
    TqxRecordViewOptions Add, Remove;
    bool Shorten, Consistent;
  } cases[] = {
      {{}, {}, true, false},
      {{}, {RVO::rvoShortenEditBox}, false, false},
      {{RVO::rvoConsistentEditWidth}, {RVO::rvoShortenEditBox}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Shorten << c.Consistent);
    auto* d = dialog(c.Add + TqxRecordViewOptions{RVO::rvoHideNavigator}, c.Remove);
    // A set form width of 300 makes room known without reading the form's width.
    d->FormPosition()->SetWidth(300);
    d->Selected()->Add(u"NAME\t80\t名稱");
    d->Selected()->Add(u"CITY\t2\t城市");
    const Shown s = layout(d);
    const Integer start = d->EditStartOffset;
    const Integer room = 300 - s.fixed - 5 - start;
    // NAME's 80 characters give cw * 81 + 3, and CITY's 2 give cw * 3 + 3, before the rules apply.
    Integer wide = s.cw * 81 + 3, narrow = s.cw * 3 + 3;
    if (c.Shorten) wide = std::min(wide, room);
    if (c.Consistent) narrow = std::max(narrow, room);
    EXPECT_EQ(s.controls.at(u"NAME").Width(), wide);
    EXPECT_EQ(s.controls.at(u"CITY").Width(), narrow);
  }
}

TEST_F(RecordViewLayout, FormPositionWidthGivesTheFormItsWidthUnlessTheNavigatorNeedsMore) {
  auto* d = dialog({RVO::rvoHideNavigator});
  // Without a navigator, the set width is taken exactly.
  d->FormPosition()->SetWidth(300);
  d->Selected()->Add(u"NAME\t5\t名稱");
  EXPECT_EQ(layout(d).formWidth, 300);

  auto* withNavigator = dialog();
  // A width of 30 is too small, so the form must widen to hold the navigator's buttons plus the
  // fixed allowance and margin.
  withNavigator->FormPosition()->SetWidth(30);
  withNavigator->Selected()->Add(u"NAME\t5\t名稱");
  run(withNavigator, {[&](TqxRecordViewForm* f) {
        ASSERT_NE(f->Navigator, nullptr);
        EXPECT_GE(f->Width(), withNavigator->FixedEditWidthConst + f->Navigator->GetButtonsWidth() + 5 - 6);
        // The navigator sits 8 pixels in and 1 down, 10 narrower than its panel, and the panel is
        // 2 pixels taller.
        EXPECT_EQ(f->Navigator->Width(), f->NavigatorPanel->Width() - 10);
        EXPECT_EQ(f->Navigator->DataSource(), source);
        EXPECT_EQ(f->Navigator->Left(), 8);
        EXPECT_EQ(f->Navigator->Top(), 1);
        EXPECT_EQ(f->NavigatorPanel->Height(), f->Navigator->Height() + 2);
        click(withNavigator->CancelBtn);
      }});
}

TEST_F(RecordViewLayout, HorizontalRowsFlowAndBreakAtALineNamingNoField) {
  auto* d = dialog({RVO::rvoHideNavigator});
  d->Style = TqxRecordViewStyle::rvsHorizontal;
  d->Selected()->Add(u"NAME\t20\t客戶名稱");
  d->Selected()->Add(u"CITY\t10\t城市");
  // A line whose field is "-", with width 0 and no label, names no field. It ends the first row.
  d->Selected()->Add(u"-\t0\t");
  d->Selected()->Add(u"AMOUNT\t8\t金額");
  const Shown s = layout(d);
  // In the horizontal style the edits start at the left margin, with no label column.
  EXPECT_EQ(d->EditStartOffset, 5);
  const TRect nameLabel = s.labels.at(u"NAME"), name = s.controls.at(u"NAME");
  const Integer labelH = nameLabel.Height();
  const Integer nameW = s.cw * 21 + 3;
  // Each label stands 1 pixel right of its edit's left and above it; the edit starts 1 pixel under
  // the label.
  EXPECT_EQ(nameLabel, TRect(6, 5, 6 + labelWidth(d, u"客戶名稱"), 5 + labelH));
  EXPECT_EQ(name, TRect(5, 5 + labelH + 1, 5 + nameW, 5 + labelH + 1 + name.Height()));
  EXPECT_EQ(s.alignment.at(u"NAME"), TAlignment::taLeftJustify);
  // Each field advances x by the wider of its edit and its label + 1, plus a 5-pixel gap. For
  // example, nameW 150 and label 60 give x = 155.
  const Integer x = std::max(nameW, labelWidth(d, u"客戶名稱") + 1) + 5;
  EXPECT_EQ(s.labels.at(u"CITY").Left, 5 + x + 1);
  EXPECT_EQ(s.controls.at(u"CITY"), TRect(5 + x, name.Top, 5 + x + s.cw * 11 + 3, name.Bottom));
  // The second row starts below the first row's label, 1-pixel gap and edit, plus BetweenRow (2).
  const Integer row2 = 5 + 1 + 2 + name.Height() + labelH;
  EXPECT_EQ(s.labels.at(u"AMOUNT").TopLeft(), TPoint(6, row2));
  EXPECT_EQ(s.controls.at(u"AMOUNT").TopLeft(), TPoint(5, row2 + labelH + 1));
  // A computed horizontal form is at least 400 pixels wide.
  EXPECT_EQ(s.formWidth, std::max(400, s.rowsLeft + 5 + x + s.cw * 11 + 3 + s.fixed + 5 - 6));
  // The range ends at AMOUNT's bottom plus one more label height and the margin.
  const Integer y = row2 + 1 + s.controls.at(u"AMOUNT").Height() + labelH + 5;
  EXPECT_EQ(s.vertRange, y);
  EXPECT_EQ(s.vertIncrement, 2 + s.controls.at(u"AMOUNT").Height());
}

TEST_F(RecordViewLayout, HorizontalFieldsWrapWhenTheyWouldPassTheRoom) {
  auto* d = dialog({RVO::rvoHideNavigator});
  d->Style = TqxRecordViewStyle::rvsHorizontal;
  d->FormPosition()->SetWidth(400);
  for (const char16_t* line : {u"NAME\t40\t名稱", u"CITY\t40\t城市", u"AMOUNT\t40\t金額"}) d->Selected()->Add(line);
  const Shown s = layout(d);
  // In the horizontal style, room is the set width minus 6, fixed and both 5-pixel margins.
  const Integer room = 400 - 6 - s.fixed - 5 - 5;
  const Integer w = s.cw * 41 + 3;
  // This guard makes sure the case really forces a wrap; without it the loop below would prove
  // nothing.
  ASSERT_GT(2 * w + 5, room) << "the fields must not fit two in a row";
  Integer top = 0;
  // Each field wraps to a new row at the left margin, below the one before, cut to room.
  for (const char16_t* field : {u"NAME", u"CITY", u"AMOUNT"}) {
    const TRect r = s.controls.at(field);
    EXPECT_EQ(r.Left, 5) << StringToUtf8(field);
    EXPECT_GT(r.Top, top) << StringToUtf8(field);
    EXPECT_EQ(r.Width(), std::min(w, room));
    top = r.Top;
  }
}

TEST_F(RecordViewLayout, HorizontalLabelsMayStandBeneathTheirControls) {
  auto* d = dialog({RVO::rvoHideNavigator, RVO::rvoLabelsBeneathControl});
  d->Style = TqxRecordViewStyle::rvsHorizontal;
  d->Selected()->Add(u"NAME\t20\t名稱");
  const Shown s = layout(d);
  const TRect name = s.controls.at(u"NAME");
  EXPECT_EQ(name.Top, 5);
  // Under rvoLabelsBeneathControl the edit takes the label's place at the top margin, and the
  // label's top meets the edit's bottom.
  EXPECT_EQ(s.labels.at(u"NAME").Top, name.Bottom + 1 - 1);
}

TEST_F(RecordViewLayout, ManyFieldsAreLimitedToTheWorkAreaAndScroll) {
  TClientDataSet* many = new TClientDataSet(form);
  // Ninety string fields, far more rows than fit on screen.
  for (Integer i = 0; i < 90; ++i) many->FieldDefs()->Add(u"F" + IntToStr(i), TFieldType::ftString, 12);
  many->CreateDataSet();
  // One posted record gives the controls a current row to show.
  many->Append();
  many->Post();
  source->SetDataSet(many);
  for (auto style : {TqxRecordViewStyle::rvsVertical, TqxRecordViewStyle::rvsHorizontal}) {
    SCOPED_TRACE(static_cast<int>(style));
    // There are no Selected lines, so each field gets a row, as the 90-control check confirms.
    auto* d = dialog();
    d->Style = style;
    run(d, {[&](TqxRecordViewForm* f) {
          // In both styles the form's height is capped at the work area's height minus 12, and the
          // rest scrolls.
          EXPECT_EQ(f->Height(), workArea().Height() - 12);
          EXPECT_GT(f->ScrollBox->VertScrollBar()->Range(), f->ScrollBox->ClientHeight());
          EXPECT_EQ(d->Controls().size(), 90u);
          click(d->CancelBtn);
        }});
  }
}

TEST_F(RecordViewLayout, OkAndCancelSitAtTheRightOfTheButtonPanel) {
  auto* d = dialog();
  run(d, {[&](TqxRecordViewForm* f) {
        const Integer width = f->ButtonPanel->Width(), ok = d->OKBtn->Width();
        // Both buttons are assumed to be as wide as OK. This leaves a 13-pixel gap between them
        // and Cancel's right edge 23 pixels from the panel's edge.
        EXPECT_EQ(d->OKBtn->Left(), width - 2 * ok - 36);
        EXPECT_EQ(d->CancelBtn->Left(), width - ok - 23);
        EXPECT_EQ(d->OKBtn->Top(), GetSystemMetrics(SM_CYDLGFRAME) + 5);
        // The panel is the button, plus a dialog frame above and below, plus 5 pixels on each
        // side.
        EXPECT_EQ(f->ButtonPanel->Height(), d->OKBtn->Height() + 2 * GetSystemMetrics(SM_CYDLGFRAME) + 10);
        EXPECT_EQ(f->ButtonPanel->Name(), u"UserPanel");
        EXPECT_EQ(f->RecordPanel->Name(), u"RecordPanel");
        click(d->CancelBtn);
      }});
}

}  // namespace

namespace {

// With FERROWICK_SHOT_DIR set, both styles with Chinese labels and a memo
// dialog opened from the memo editor are saved there for a person to look
// at; the test itself checks that the rows' labels are drawn.
TEST_F(RecordViewLayout, BothStylesAreDrawnWithTheirChineseLabels) {
  // The owner form is shown first so the dialog's form and labels really paint.
  show(form);
  for (auto style : {TqxRecordViewStyle::rvsVertical, TqxRecordViewStyle::rvsHorizontal}) {
    const bool vertical = style == TqxRecordViewStyle::rvsVertical;
    SCOPED_TRACE(vertical);
    auto* d = dialog();
    d->Style = style;
    d->Caption = u"客戶資料";
    d->ControlType()->Add(u"PAID;CheckBox;Y;N");
    run(d, {[&](TqxRecordViewForm* f) {
          // Pending paints are processed before any pixel is sampled.
          pump();
          // Some dark text pixels on each label.
          for (TControl* label : d->Labels()) {
            Integer dark = 0;
            for (Integer y = 0; y < label->Height(); ++y)
              for (Integer x = 0; x < label->Width(); ++x) {
                const COLORREF p = pixel(label, x, y);
                // A pixel counts as dark when R + G + B is below 200.
                dark += GetRValue(p) + GetGValue(p) + GetBValue(p) < 200;
              }
            // More than five dark pixels means the label's text was drawn.
            EXPECT_GT(dark, 5) << StringToUtf8(static_cast<TLabel*>(label)->Caption());
          }
          // The screenshot is taken only when the variable is set. Otherwise the test just checks
          // the labels.
          if (const char* dir = std::getenv("FERROWICK_SHOT_DIR")) {
            EXPECT_TRUE(screenshot(f, Utf8ToString(std::string(dir) + (vertical ? "/qx-record-view-vertical.png"
                                                                                : "/qx-record-view-horizontal.png"))));
          }
          click(d->CancelBtn);
        }});
  }
}

}  // namespace
