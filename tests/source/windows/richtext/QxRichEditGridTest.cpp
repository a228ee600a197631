// The bound rich edit in the data-aware grid: rich-text cells shown as
// text through the library's rich edit, a rich edit inside the grid handing
// Tab and Enter to it and turning a quick second click into the editor, and
// a field painted as a copy, laid out by the hidden paint control.
#include <gtest/gtest.h>

#include <array>

#include "platform/db/DBClient.h"
#include "platform/graphics/Gdi.h"
#include "platform/grids/Grids.h"
#include "source/windows/grid/Qxdbgrid.h"
#include "tests/source/windows/richtext/QxRichTextTestSupport.h"
#include "tests/source/windows/richtext/RichEditTestControl.h"

namespace {

using richtest::TTestRichEdit;

const char16_t* const kRtf =
    u"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 \\b \\u23458?\\u25142?\\b0  notes\\par second line\\par}";

class QxRichEditGridTest : public QxRichTextFixture {
 protected:
  // ID, NOTE (wide memo), BODY (blob), one record per pair of values.
  void blobs(const std::vector<std::array<String, 2>>& Values) {
    cds = new TClientDataSet(form);
    cds->FieldDefs()->Add(u"ID", TFieldType::ftInteger, 0);
    cds->FieldDefs()->Add(u"NOTE", TFieldType::ftWideMemo, 0);
    cds->FieldDefs()->Add(u"BODY", TFieldType::ftBlob, 0);
    cds->CreateDataSet();
    cds->SetLogChanges(false);
    Integer id = 1;
    for (const auto& v : Values) {
      cds->Append();
      cds->FieldByName(u"ID")->SetAsInteger(id++);
      cds->FieldByName(u"NOTE")->SetAsString(v[0]);
      const std::string bytes = StringToUtf8(v[1]);
      DynCast<TBlobField>(cds->FieldByName(u"BODY"))
          ->SetAsBytes(TBytes(reinterpret_cast<const Byte*>(bytes.data()), bytes.size()));
      cds->Post();
    }
    cds->First();
    source->SetDataSet(cds);
  }
  TqxDBGrid* grid() {
    auto* g = new TqxDBGrid(form);
    g->SetBounds(0, 0, 600, 300);
    g->SetParent(form);
    g->SetDataSource(source);
    return g;
  }
  // The texts a DC was given, in the order they were drawn.
  static std::vector<std::string> texts(HDC dc) {
    std::vector<std::string> drawn;
    for (const TGdiRecord& r : GetRecordedCalls(dc))
      if (!r.Text.empty()) drawn.push_back(StringToUtf8(r.Text));
    return drawn;
  }
};

TEST_F(QxRichEditGridTest, RichTextCellsShowTheirTextThroughTheLibrarysRichEdit) {
  blobs({{kRtf, kRtf}, {u"平凡的備註", u"plain body"}});
  TqxDBGrid* g = grid();
  g->ControlType()->Add(u"NOTE;RichEdit;");
  g->ControlType()->Add(u"BODY;RichEdit;");
  show(form);
  for (Integer col : {1, 2}) {
    const String text = g->GetFieldValue(col);
    EXPECT_NE(StringToUtf8(text).find("客戶 notes"), std::string::npos) << StringToUtf8(text);
    EXPECT_EQ(text.find(u"rtf"), String::npos);
    EXPECT_EQ(text.find(u"(Memo)"), String::npos);
  }
  TqxDBRichEdit* hidden = nullptr;
  for (Integer i = 0; i < g->ComponentCount(); ++i)
    if (auto* r = DynCast<TqxDBRichEdit>(g->Components(i))) hidden = r;
  ASSERT_NE(hidden, nullptr) << "the grid's rich edit is the library's";
  EXPECT_FALSE(hidden->Visible());
  cds->Next();
  EXPECT_EQ(StringToUtf8(g->GetFieldValue(1)), "平凡的備註");
  EXPECT_EQ(StringToUtf8(g->GetFieldValue(2)), "plain body");
}

TEST_F(QxRichEditGridTest, ARichEditInTheGridHandsTabAndEnterToItAndASecondQuickClickOpensTheEditor) {
  blobs({{kRtf, kRtf}, {u"b", u"b"}});
  TqxDBGrid* g = grid();
  auto* e = new TTestRichEdit(form);
  e->PlaceOn(g);
  e->SetBounds(100, 30, 200, 40);
  show(form);
  // Handed to the grid, Tab moves its current cell and Enter takes the
  // focus to it; kept, Tab leaves by the form's tab order and Enter breaks
  // the line.
  struct TCase {
    const char* Name;
    Word Key;
    TShiftState Shift;
    bool Tabs, WantReturns;
    bool ToGrid;
  } const cases[] = {
      {"Tab with goTabs", VK_TAB, {}, true, true, true},
      {"Tab without goTabs", VK_TAB, {}, false, true, false},
      {"Enter without WantReturns", VK_RETURN, {}, false, false, true},
      {"Enter with WantReturns", VK_RETURN, {}, false, true, false},
      {"Ctrl+Enter with WantReturns", VK_RETURN, {ssCtrl}, false, true, true},
  };
  auto* platformGrid = static_cast<TCustomGrid*>(g);
  for (const TCase& c : cases) {
    auto options = g->Options();
    c.Tabs ? options.Include(TqxDBGridOption::dgTabs) : options.Exclude(TqxDBGridOption::dgTabs);
    g->SetOptions(options);
    ASSERT_EQ(static_cast<TCustomGrid*>(g)->Options().Contains(TGridOption::goTabs), c.Tabs) << c.Name;
    e->SetWantReturns(c.WantReturns);
    e->SetText(u"x");
    platformGrid->SetCol(1);
    e->SetFocus();
    ASSERT_TRUE(e->Focused()) << c.Name;
    const Integer col = platformGrid->Col(), row = platformGrid->Row();
    key(c.Key, c.Shift);
    if (c.Key == VK_TAB) {
      const bool moved = platformGrid->Col() != col || platformGrid->Row() != row;
      EXPECT_EQ(moved, c.ToGrid) << c.Name;
    } else {
      EXPECT_EQ(e->Focused(), !c.ToGrid) << c.Name;
    }
    EXPECT_EQ(e->Text().find(u'\t'), String::npos) << c.Name << ": no Tab character goes into the text";
    EXPECT_EQ(e->Text().find(u'\r') != String::npos, c.Key == VK_RETURN && !c.ToGrid) << c.Name;
  }
  // The grid's activating click writes ClickTime; a click soon after is a
  // double click, which opens the editor; a late one is not.
  e->SetFocus();
  e->SetClickTime(static_cast<Integer>(GetMessageTime()));
  click(e);
  EXPECT_EQ(e->Executed, 1);
  EXPECT_EQ(e->ClickTime(), 0);
  e->SetClickTime(static_cast<Integer>(GetMessageTime()));
  advance(GetDoubleClickTime() + 50);
  click(e);
  EXPECT_EQ(e->Executed, 1);
}

// A copy (as a control grid paints each record) lays the field out in the
// hidden paint control, which lives in the application's window, and draws
// what the control itself draws.
TEST_F(QxRichEditGridTest, AFieldPaintedAsACopyDrawsWhatTheControlDraws) {
  blobs({{kRtf, kRtf}});
  auto* e = new TTestRichEdit(form);
  e->SetBounds(10, 10, 300, 80);
  e->PlaceOn(form);
  e->SetDataSource(source);
  e->SetDataField(u"BODY");
  // The same text in a control of its own, drawing itself.
  auto* plain = new TTestRichEdit(form);
  plain->SetBounds(10, 100, 300, 80);
  plain->PlaceOn(form);
  TStringStream rtf(kRtf);
  plain->Lines()->LoadFromStream(&rtf);
  show(form);
  HDC own = CreateRecordingDC(300, 80, false);
  HDC copy = CreateRecordingDC(300, 80, false);
  plain->Perform(WM_PAINT, reinterpret_cast<WPARAM>(own), 0);
  TControlState state = e->ControlState();
  state.Include(TControlStateItem::csPaintCopy);
  e->SetControlState(state);
  e->Perform(WM_PAINT, reinterpret_cast<WPARAM>(copy), 0);
  state.Exclude(TControlStateItem::csPaintCopy);
  e->SetControlState(state);
  const std::vector<std::string> drawnOwn = texts(own), drawnCopy = texts(copy);
  ASSERT_FALSE(drawnCopy.empty());
  EXPECT_EQ(drawnCopy, drawnOwn);
  ASSERT_NE(e->FPaintControl, nullptr);
  EXPECT_EQ(e->FPaintControl->ParentWindow(), Application->Handle());
  EXPECT_FALSE(e->FPaintControl->Visible());
  EXPECT_NE(GetWindowLong(e->FPaintControl->Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT, 0);
  // A copy paints no background of its own.
  e->SetControlState(e->ControlState() + TControlStateItem::csPaintCopy);
  e->Frame()->SetEnabled(true);
  e->Frame()->SetTransparent(true);
  EXPECT_EQ(e->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(copy), 0), 1);
  DeleteDC(own);
  DeleteDC(copy);
}

}  // namespace
