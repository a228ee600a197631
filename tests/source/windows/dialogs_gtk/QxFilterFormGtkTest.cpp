// The filter form and its summary on a real X server (Xvfb under ctest):
// the form opens on the searched field's criterion, a click of the server's
// pointer on the "All" tab and on a date field shows the range page with
// its date pickers, and the summary window shows the criteria. With
// FERROWICK_SHOT_DIR set, the server's pictures are saved there.
#include <gtest/gtest.h>

#include <functional>

#include "QxEditsGtkFixture.h"
#include "QxUnderModal.h"
#include "platform/core/DateUtils.h"
#include "platform/db/DBClient.h"
#include "platform/grids/Grids.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/dialogs/Qxfltvw.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/foundation/qxdbedit.h"

namespace {

using qxgtktest::TUnderModal;

// Each test builds its forms on owner; the dialog starts with one criterion, on the city, so the
// form has a field with a criterion to open on.
class QxFilterFormGtkTest : public QxEditsGtkFixture {
 protected:
  // Customers with Chinese labels, a text criterion on the city.
  void SetUp() override {
    QxEditsGtkFixture::SetUp();
    if (IsSkipped()) return;
    owner = TForm::CreateNew<TForm>(Application);
    cds = new TClientDataSet(owner);
    cds->FieldDefs()->Add(u"CORP_NAME", TFieldType::ftString, 40);
    cds->FieldDefs()->Add(u"CITY", TFieldType::ftString, 20);
    cds->FieldDefs()->Add(u"AMOUNT", TFieldType::ftFloat, 0);
    cds->FieldDefs()->Add(u"OPENED", TFieldType::ftDate, 0);
    cds->CreateDataSet();
    cds->AppendRecord({Variant(u"客戶1"), Variant(u"臺北"), Variant(10.5), Variant(TDateTime(45000))});
    const char16_t* labels[] = {u"客戶名稱", u"城市", u"金額", u"開戶日"};
    for (Integer i = 0; i < 4; ++i) cds->Fields()->Fields(i)->SetDisplayLabel(labels[i]);
    auto* source = new TDataSource(owner);
    source->SetDataSet(cds);
    dialog = new TqxFilterDialog(owner);
    dialog->SetDataSource(source);
    TqxFieldInfo* c = dialog->AddFieldInfo();
    c->DisplayLabel = u"城市";
    c->MatchType = TqxFilterMatchType::fdMatchAny;
    c->FilterValue = u"臺北 or 高雄";
  }
  // The dark (text) pixels the server shows in the window now, without
  // handling any event.
  int darkOnServer(TWinControl* W) {
    RECT r{};
    GetWindowRect(W->Handle(), &r);
    int dark = 0;
    // Pixels gives packed RGB values; a pixel counts as dark when its three channel bytes sum
    // below 200, e.g. 0x303030 gives 48*3 = 144 and counts, while 0x808080 gives 384 and does not.
    for (unsigned p : x.Pixels(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top))
      dark += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 200;
    return dark;
  }
  // A click of the server's pointer on the middle of R (client coordinates).
  void clickIn(TControl* Control, const TRect& R) {
    // The midpoint of R, e.g. R = (10, 20, 50, 40) clicks at (30, 30) in Control's client
    // coordinates.
    clickAt(Control, {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
  }

  TForm* owner = nullptr;
  TClientDataSet* cds = nullptr;
  TqxFilterDialog* dialog = nullptr;
};

TEST_F(QxFilterFormGtkTest, TheFormShowsBothPagesAndFollowsTheServersPointer) {
  ASSERT_TRUE(x.Open());
  auto* f = TqxFilterDlg::CreateDlg(Application, dialog);
  f->RefreshFieldList(true);
  showAndWait(f);
  ASSERT_TRUE(pumpUntil([&] { return f->FormActivated; }));
  // Tab 1 lists the fields that have criteria, and the form opens there on the city's "any"
  // criterion, so its value is in the value edit.
  EXPECT_EQ(f->FieldTabSet->TabIndex(), 1);
  EXPECT_EQ(f->FilterValueEdit->Text(), u"臺北 or 高雄");
  EXPECT_EQ(f->SelectNotebook->ActivePage(), f->TabSheet1);
  EXPECT_TRUE(showsText(f, 200));
  shoot(f, "qx-filter-value-gtk");

  // Tab 0 lists every field, so the list grows to the data set's four fields.
  clickIn(f->FieldTabSet, f->FieldTabSet->TabRect(0));
  ASSERT_TRUE(pumpUntil([&] { return f->FieldTabSet->TabIndex() == 0 && f->FieldsListBox->Items()->Count() == 4; }));
  // Item 3 is OPENED; choosing a date field switches to the range page with its date pickers.
  clickIn(f->FieldsListBox, f->FieldsListBox->ItemRect(3));
  ASSERT_TRUE(pumpUntil([&] { return f->SelectNotebook->ActivePage() == f->TabSheet2; }));
  EXPECT_EQ(f->FieldCriteria->Caption(), u"開戶日");
  EXPECT_TRUE(f->MinDateEdit->Visible());
  f->MinDateEdit->SetDateTime(EncodeDate(2023, 3, 1));
  f->MaxDateEdit->SetDateTime(EncodeDate(2023, 3, 31));
  // The criterion of the field left was stored on the way.
  ASSERT_EQ(f->FieldInfo->Count(), 1);
  EXPECT_TRUE(showsText(f, 200));
  shoot(f, "qx-filter-range-gtk");
  f->Free();
}

TEST_F(QxFilterFormGtkTest, TheSummaryShowsTheCriteria) {
  ASSERT_TRUE(x.Open());
  TqxFieldInfo* r = dialog->AddFieldInfo();
  r->DisplayLabel = u"開戶日";
  r->MatchType = TqxFilterMatchType::fdMatchRange;
  r->MinValue = u"2023/3/1";
  r->MaxValue = u"2023/3/31";
  TqxFilterDialogView* seen = nullptr;
  int ticks = 0;
  // The step is called again while it returns false; it returns true once the view is drawn or the
  // tick limit is reached, and only then closes the view.
  TUnderModal step(owner, [&] {
    for (Integer i = 0; i < Application->ComponentCount() && !seen; ++i)
      seen = DynCast<TqxFilterDialogView>(Application->Components(i));
    const bool drawn = seen && seen->Visible() && darkOnServer(seen) >= 200;
    if (!drawn && ++ticks < 500) return false;  // at most ten seconds
    EXPECT_TRUE(drawn);
    if (!seen) return true;
    // Row 2 holds the second criterion, the date range, whose value shows as ">=min, <=max".
    EXPECT_EQ(seen->StringGrid1->Cells(2, 2), u">=2023/3/1, <=2023/3/31");
    shoot(seen, "qx-filter-summary-gtk");
    // Ending the modal view is what lets qxShowFilterDialogView return.
    seen->SetModalResult(mrOk);
    return true;
  });
  qxShowFilterDialogView(dialog, dialog->FieldInfo());
  EXPECT_NE(seen, nullptr);
}

}  // namespace

namespace {

// Steps run from a timer while modal windows are up: each waits for its
// condition, then acts once. Past the deadline the open windows are
// cancelled so that the test ends.
class TScript : public TObject {
 public:
  struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
  };
  // Ticks come every 20 ms from a timer owned by Owner, so they keep firing inside the modal loops
  // that Execute runs.
  TScript(TComponent* Owner, std::vector<Step> Steps, std::function<void()> GiveUp)
      : steps_(std::move(Steps)), giveUp_(std::move(GiveUp)) {
    auto* timer = new TTimer(Owner);
    timer->SetInterval(20);
    timer->SetOnTimer(TNotifyEvent(this, &TScript::Tick));
  }
  std::size_t Done() const { return next_; }

 private:
  void Tick(TObject*) {
    // An act that clicks may pump messages and let the timer tick again inside it; busy_ makes
    // such nested ticks do nothing, so no step runs twice or out of order.
    if (busy_ || next_ >= steps_.size()) return;
    busy_ = true;
    if (steps_[next_].ready()) {
      steps_[next_].act();
      ++next_;
    } else if (++ticks_ > 1500) {
      ADD_FAILURE() << "step " << next_ << " never became ready";
      next_ = steps_.size();
      giveUp_();
    }
    busy_ = false;
  }
  std::vector<Step> steps_;
  std::function<void()> giveUp_;
  std::size_t next_ = 0;
  int ticks_ = 0;
  bool busy_ = false;
};

TEST_F(QxFilterFormGtkTest, AnOperatorFiltersByValueAndRangeThroughTheServer) {
  ASSERT_TRUE(x.Open());
  // The city criterion from SetUp is dropped, so only the name and date criteria set below take
  // part.
  dialog->ClearFilter();
  const struct {
    const char16_t *name, *city;
    Integer day;  // of March 2023
  } rows[] = {{u"李大同", u"高雄", 5}, {u"王美麗", u"臺北", 20}, {u"王大明", u"花蓮", 28}};
  for (const auto& r : rows)
    cds->AppendRecord(
        {Variant(String(r.name)), Variant(String(r.city)), Variant(1.0), Variant(EncodeDate(2023, 3, r.day))});
  auto form = [&] { return dialog->Form; };
  auto view = [&]() -> TqxFilterDialogView* {
    for (Integer i = 0; i < Application->ComponentCount(); ++i)
      if (auto* v = DynCast<TqxFilterDialogView>(Application->Components(i))) return v;
    return nullptr;
  };
  auto giveUp = [&] {
    if (TqxFilterDialogView* v = view()) v->SetModalResult(mrCancel);
    if (form()) form()->SetModalResult(mrCancel);
  };
  // Item 0 is CORP_NAME and item 3 is OPENED in the four-field list.
  auto listItem = [&](Integer i) { clickIn(form()->FieldsListBox, form()->FieldsListBox->ItemRect(i)); };
  auto button = [&](TControl* b) { clickIn(b, b->ClientRect()); };
  TScript script(owner,
                 {{[&] { return form() && form()->FormActivated && darkOnServer(form()) > 200; }, [&] { listItem(0); }},
                  {[&] { return form()->FieldCriteria->Caption() == u"客戶名稱"; },
                   [&] {
                     form()->FilterValueEdit->SetFocus();
                     form()->FilterValueEdit->SetText(u"王");
                     listItem(3);
                   }},
                  {[&] { return form()->SelectNotebook->ActivePage() == form()->TabSheet2; },
                   [&] {
                     form()->MinDateEdit->SetDateTime(EncodeDate(2023, 3, 10));
                     form()->MaxDateEdit->SetDateTime(EncodeDate(2023, 3, 31));
                     button(form()->ViewButton);
                   }},
                  {[&] { return view() && view()->Visible() && darkOnServer(view()) > 200; },
                   [&] {
                     // Row 1 is the name criterion typed before leaving the field, and row 2 is
                     // the date range.
                     EXPECT_EQ(view()->StringGrid1->Cells(2, 1), u"王");
                     EXPECT_EQ(view()->StringGrid1->Cells(2, 2), u">=2023/3/10, <=2023/3/31");
                     button(view()->OKBtn);
                   }},
                  {[&] { return !view(); }, [&] { button(form()->OKBtn); }}},
                 giveUp);
  // Execute blocks in the form's modal loop while the script drives it; clicking OK makes it
  // answer true.
  ASSERT_TRUE(dialog->Execute());
  EXPECT_EQ(script.Done(), 5u);
  std::vector<String> names;
  for (cds->First(); !cds->Eof(); cds->Next()) names.push_back(cds->FieldByName(u"CORP_NAME")->AsString());
  // Names containing "王" with a date from 10 to 31 March: 王美麗 (day 20) and 王大明 (day 28) pass, 李大同
  // fails on both, and 客戶1 fails on the name.
  EXPECT_EQ(names, (std::vector<String>{u"王美麗", u"王大明"}));

  std::vector<String> searched;
  // Opened again, the form starts on tab 1, which lists only the fields that have criteria, in the
  // order they were set.
  TScript again(owner,
                {{[&] { return form() && form()->FormActivated && darkOnServer(form()) > 200; },
                  [&] {
                    for (Integer i = 0; i < form()->FieldsListBox->Items()->Count(); ++i)
                      searched.push_back(form()->FieldsListBox->Items()->Strings(i));
                    EXPECT_EQ(form()->FieldTabSet->TabIndex(), 1);
                    button(form()->CancelBtn);
                  }}},
                giveUp);
  // Cancel makes Execute answer false.
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(searched, (std::vector<String>{u"客戶名稱", u"開戶日"}));
}

}  // namespace
