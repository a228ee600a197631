// The summary window of a list of filter criteria: its rows, its caption,
// how it closes, and that no cell can be edited.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "platform/grids/Grids.h"
#include "source/windows/dialogs/Qxfltvw.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "tests/source/windows/edits/QxEditsTestSupport.h"

namespace {

// Fixture for the summary window: SetUp gives each test a fresh TqxFilterDialog owned by the
// fixture's form, add fills in its criteria, and showSummary opens the summary over them.
class QxFilterSummary : public QxEditsFixture {
 protected:
  void SetUp() override {
    QxEditsFixture::SetUp();
    dialog = new TqxFilterDialog(form);
  }
  // Appends one criterion and sets all six of its settings; Min, Max and NonMatching default to
  // empty, empty and false, so only range or negated criteria need to pass more.
  TqxFieldInfo* add(const char16_t* Label, TqxFilterMatchType Match, const char16_t* Value, const char16_t* Min = u"",
                    const char16_t* Max = u"", bool NonMatching = false) {
    TqxFieldInfo* i = dialog->AddFieldInfo();
    i->DisplayLabel = Label;
    i->MatchType = Match;
    i->FilterValue = Value;
    i->MinValue = Min;
    i->MaxValue = Max;
    i->NonMatching = NonMatching;
    return i;
  }
  // Scans the application's components for a summary window; nullptr means none is open or the
  // last one has been freed.
  static TqxFilterDialogView* view() {
    for (Integer i = 0; i < Application->ComponentCount(); ++i)
      if (auto* v = DynCast<TqxFilterDialogView>(Application->Components(i))) return v;
    return nullptr;
  }
  // Shows the summary of the dialog's criteria; Step runs while it is open.
  void showSummary(std::function<void(TqxFilterDialogView*)> Step) {
    // The step is queued before the show call, which returns only once the window closes, so the
    // step runs with the window open; each test's step closes it. Capturing Step by reference
    // holds because the call below runs it before showSummary returns.
    whenIdle({[&] {
      TqxFilterDialogView* v = view();
      ASSERT_NE(v, nullptr);
      Step(v);
    }});
    qxShowFilterDialogView(dialog, dialog->FieldInfo());
    EXPECT_EQ(view(), nullptr);  // freed once closed
  }
  // Reads three cells of every row, the fixed header row included, so each expectation starts with
  // the column titles.
  static std::vector<std::vector<String>> rows(TqxFilterDialogView* v) {
    std::vector<std::vector<String>> r;
    for (Integer row = 0; row < v->StringGrid1->RowCount(); ++row)
      r.push_back({v->StringGrid1->Cells(0, row), v->StringGrid1->Cells(1, row), v->StringGrid1->Cells(2, row)});
    return r;
  }
  TqxFilterDialog* dialog = nullptr;
};

using M = TqxFilterMatchType;

// A negated value holding the or-word is wrapped as NOT (...), other negated values get a bare NOT
// prefix; a range shows each bound it has, joined by a comma; the last criterion carries Min and
// Max yet shows only its value.
TEST_F(QxFilterSummary, OneRowPerCriterionWithItsSearchTypeAndValue) {
  add(u"客戶名稱", M::fdMatchStart, u"客戶1");
  add(u"城市", M::fdMatchAny, u"臺北 or 高雄", u"", u"", true);
  add(u"客戶編號", M::fdMatchExact, u"C0001", u"", u"", true);
  add(u"金額", M::fdMatchRange, u"", u"10", u"99.5");
  add(u"開戶日", M::fdMatchRange, u"", u"2023/3/1", u"");
  add(u"備註", M::fdMatchRange, u"", u"", u"M");
  add(u"尾碼", M::fdMatchEnd, u"son");
  add(u"城市", M::fdMatchAny, u"臺北", u"1", u"2", false);
  showSummary([&](TqxFilterDialogView* v) {
    const std::vector<std::vector<String>> expected = {
        {u"Field", u"Search Type", u"Value"},
        {u"客戶名稱", u"Partial Match at Beginning", u"客戶1"},
        {u"城市", u"Partial Match Anywhere", u"NOT (臺北 or 高雄)"},
        {u"客戶編號", u"Exact Match", u"NOT C0001"},
        {u"金額", u"By Range", u">=10, <=99.5"},
        {u"開戶日", u"By Range", u">=2023/3/1"},
        {u"備註", u"By Range", u"<=M"},
        {u"", u"", u""},  // match at end: the form offers it not, the summary leaves it out
        {u"城市", u"Partial Match Anywhere", u"臺北"},
    };
    EXPECT_EQ(rows(v), expected);
    EXPECT_EQ(v->Caption(), u"Show Search Summary");
    EXPECT_EQ(v->StringGrid1->FixedRows(), 1);
    EXPECT_EQ(v->StringGrid1->FixedCols(), 0);
    click(v->OKBtn);
  });
}

// Labels and the NOT word come from the global intl settings with the accelerator ampersand
// dropped; once the or-word is 或, a value joined by or is no longer wrapped in parentheses.
TEST_F(QxFilterSummary, TextsComeFromTheLibrarySettings) {
  TqxFilterDialogIntl* t = qxGlobalIntl->FilterDialog();
  t->SetSummaryCaption(u"搜尋條件");
  t->SetSummaryFieldLabel(u"欄位");
  t->SetMatchStartLabel(u"開頭符合(&P)");
  t->SetViewSummaryNotText(u"非");
  t->SetByRangeLabel(u"範圍(&R)");
  dialog->FieldOperators()->SetOrChar(u"或");
  add(u"客戶名稱", M::fdMatchStart, u"甲 或 乙", u"", u"", true);
  add(u"客戶名稱", M::fdMatchStart, u"甲 or 乙", u"", u"", true);
  add(u"金額", M::fdMatchRange, u"", u"1", u"2");
  showSummary([&](TqxFilterDialogView* v) {
    EXPECT_EQ(v->Caption(), u"搜尋條件");
    EXPECT_EQ(v->StringGrid1->Cells(0, 0), u"欄位");
    EXPECT_EQ(v->StringGrid1->Cells(1, 1), u"開頭符合(P)");
    EXPECT_EQ(v->StringGrid1->Cells(2, 1), u"非 (甲 或 乙)");
    EXPECT_EQ(v->StringGrid1->Cells(2, 2), u"非 甲 or 乙");
    EXPECT_EQ(v->StringGrid1->Cells(1, 3), u"範圍(R)");
    // Escape closes the summary just as OK does.
    key(VK_ESCAPE);
  });
}

TEST_F(QxFilterSummary, NoCellCanBeEditedAndLongTextsStayInTheirCells) {
  const String longValue = String(300, u'長');
  add(u"城市", M::fdMatchAny, longValue.c_str());
  add(u"客戶名稱", M::fdMatchStart, u"客戶");
  showSummary([&](TqxFilterDialogView* v) {
    TStringGrid* g = v->StringGrid1;
    // F2, a typed letter and Enter must leave both cells as they were.
    click(g);
    g->SetCol(2);
    g->SetRow(2);
    key(VK_F2);
    type(u"x");
    key(VK_RETURN);
    EXPECT_EQ(g->Cells(2, 2), u"客戶");
    EXPECT_EQ(g->Cells(2, 1), longValue);
    // The long text is drawn up to its cell's right edge and not beyond.
    pump();
    const TRect cell = g->CellRect(2, 1);
    // A pixel counts as ink when its three channels sum below 300 out of 765.
    auto dark = [&](Integer x, Integer y) {
      const COLORREF c = pixel(g, x, y);
      return GetRValue(c) + GetGValue(c) + GetBValue(c) < 300 ? 1 : 0;
    };
    Integer inside = 0, beyond = 0;
    // Ink must appear in the last 12 pixels of the cell and nowhere from one pixel past its right
    // edge to the grid's client width.
    for (Integer y = cell.Top; y < cell.Bottom; ++y) {
      for (Integer x = cell.Right - 12; x < cell.Right; ++x) inside += dark(x, y);
      for (Integer x = cell.Right + 1; x < g->ClientWidth(); ++x) beyond += dark(x, y);
    }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(beyond, 0);
    // A screenshot is written only when the environment names a directory.
    if (const char* dir = std::getenv("FERROWICK_SHOT_DIR")) {
      EXPECT_TRUE(screenshot(v, Utf8ToString(std::string(dir) + "/qx-filter-summary.png")));
    }
    click(v->OKBtn);
  });
}

}  // namespace
