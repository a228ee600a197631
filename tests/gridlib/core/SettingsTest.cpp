// Settings objects: what Assign copies and leaves, writer effects, sort
// strings, bands, filters, hidden-row items, the grid's copying writers.
#include <gtest/gtest.h>

#include "CoreFixture.h"

namespace {

class SettingsTest : public CoreFixture {};

TEST_F(SettingsTest, NavigationAssignCopiesAllButKeepScrollOnSort) {
  // a gets non-default values. b shows which are copied and which keep their defaults.
  TNavigation a, b;
  a.SetTabAdvanceDirection(TAdvanceDirection::adTopBottom);
  a.SetKeepScrollOnSort(true);
  a.SetAllowClipboardShortCuts(true);
  a.SetHomeEndKey(THomeEndAction::heFirstLastRow);
  b.Assign(&a);
  EXPECT_EQ(b.TabAdvanceDirection(), TAdvanceDirection::adTopBottom);
  EXPECT_TRUE(b.AllowClipboardShortCuts());
  EXPECT_EQ(b.HomeEndKey(), THomeEndAction::heFirstLastRow);
  // KeepScrollOnSort is the one Navigation setting that Assign leaves at its default.
  EXPECT_FALSE(b.KeepScrollOnSort());
}

TEST_F(SettingsTest, MouseActionsAssignLeavesItsThreeExceptions) {
  TProbeVynGrid* g = makeGrid();
  // The source has no grid and the target belongs to one. SizeFixedRow, HotmailRowSelect and
  // EditOnDblClickOnly are the three settings that stay unset after Assign.
  TMouseActions a(nullptr), b(g);
  a.SetDirectEdit(true);
  a.SetWheelIncrement(3);
  a.SetSizeFixedRow(true);
  a.SetHotmailRowSelect(true);
  a.SetEditOnDblClickOnly(true);
  b.Assign(&a);
  EXPECT_TRUE(b.DirectEdit());
  EXPECT_EQ(b.WheelIncrement(), 3);
  EXPECT_FALSE(b.SizeFixedRow());
  EXPECT_FALSE(b.HotmailRowSelect());
  EXPECT_FALSE(b.EditOnDblClickOnly());
}

TEST_F(SettingsTest, AssignFromAnotherClassChangesNothingButPrintSettingsRaises) {
  TProbeVynGrid* g = makeGrid();
  // A TGrouping is not the class these settings expect, so each Assign below is handed a wrong
  // class.
  TGrouping other;
  g->ColumnSize()->SetKey(u"k");
  g->ColumnSize()->Assign(&other);
  g->CellNode()->Assign(&other);
  g->Navigation()->Assign(&other);
  g->HTMLSettings()->Assign(&other);
  // The key set before the wrong-class Assign survives, so the Assign was ignored.
  EXPECT_EQ(g->ColumnSize()->Key(), u"k");
  try {
    // Only PrintSettings raises, with the message checked below.
    g->PrintSettings()->Assign(&other);
    ADD_FAILURE() << "no error";
  } catch (Exception& e) {
    EXPECT_EQ(e.Message, u"Invalid class typecast");
  }
}

TEST_F(SettingsTest, CopyListsLeaveWhatTheirClassesLeave) {
  TProbeVynGrid* g = makeGrid();
  TControlLook look(nullptr);
  look.SetFlatButton(true);
  look.SetFixedGradientFrom(clRed);
  look.SetCheckSize(20);
  // FlatButton is not copied. The gradient and check size are.
  g->ControlLook()->Assign(&look);
  EXPECT_FALSE(g->ControlLook()->FlatButton());
  EXPECT_EQ(g->ControlLook()->FixedGradientFrom(), clRed);
  EXPECT_EQ(g->ControlLook()->CheckSize(), 20);
  // The look object takes the colour, but the grid's own gradient colour stays white.
  EXPECT_EQ(g->ZUVGradientFrom(), clWhite) << "Assign does not pass colours on to the grid";

  TGrouping gr;
  gr.SetHeaderLineWidth(5);
  gr.SetSummary(true);
  gr.SetShowGroupCount(true);
  TGrouping gr2;
  gr2.Assign(&gr);
  // HeaderLineWidth keeps 2 and Summary keeps false. ShowGroupCount is the one of the three that
  // is copied.
  EXPECT_EQ(gr2.HeaderLineWidth(), 2);
  EXPECT_FALSE(gr2.Summary());
  EXPECT_TRUE(gr2.ShowGroupCount());

  TSortSettings s(nullptr), s2(nullptr);
  s.SetIgnoreCase(true);
  s.SetColumn(4);
  s2.Assign(&s);
  EXPECT_EQ(s2.Column(), 4);
  // The column is copied, IgnoreCase is not.
  EXPECT_FALSE(s2.IgnoreCase());

  THTMLSettings h, h2;
  h.SetExportImages(false);
  h.SetWidth(80);
  h2.Assign(&h);
  EXPECT_EQ(h2.Width(), 80);
  // ExportImages keeps its default true while the width of 80 is copied.
  EXPECT_TRUE(h2.ExportImages());

  TBalloonSettings b, b2;
  b.SetTransparency(50);
  b.SetInitialDelay(100);
  b2.Assign(&b);
  EXPECT_EQ(b2.InitialDelay(), 100);
  // Transparency stays 0 after Assign, while the initial delay is copied.
  EXPECT_EQ(b2.Transparency(), 0);

  TFilterDropDown f, f2;
  f.SetAutoSize(true);
  f.SetWidth(70);
  f2.Assign(&f);
  EXPECT_EQ(f2.Width(), 70);
  // AutoSize is not copied, the width is.
  EXPECT_FALSE(f2.AutoSize());
}

TEST_F(SettingsTest, WritersRepaintOnlyOnAChange) {
  TProbeVynGrid* g = makeGrid();
  show(form);
  pump();
  // Counts the WM_PAINT messages that follow one change, after the queue has been emptied so
  // earlier paints are not counted.
  auto paintsAfter = [&](auto change) {
    pump();
    MessageSpy spy(g);
    change();
    pump();
    return spy.Only({WM_PAINT}).size();
  };
  // 12 causes no paint, 20 does, so only a value different from the current one repaints.
  EXPECT_EQ(paintsAfter([&] { g->CellNode()->SetNodeIndent(12); }), 0u);
  EXPECT_GT(paintsAfter([&] { g->CellNode()->SetNodeIndent(20); }), 0u);
  EXPECT_EQ(paintsAfter([&] { g->SortSettings()->SetHeaderColor(clNone); }), 0u);
  // Band colours do not repaint while bands are not active.
  EXPECT_EQ(paintsAfter([&] { g->Bands()->SetPrimaryColor(clRed); }), 0u) << "bands not active";
}

TEST_F(SettingsTest, DisjunctSelectionsExcludeEachOtherOnlyAtDesignTime) {
  TProbeVynGrid* g = makeGrid();
  // Outside design time both disjunct selections can be on together.
  g->MouseActions()->SetDisjunctRowSelect(true);
  g->MouseActions()->SetDisjunctColSelect(true);
  EXPECT_TRUE(g->MouseActions()->DisjunctRowSelect());
  g->SetDesigning(true);
  // At design time turning on column selection turns row selection off. Designing is reset
  // afterwards so the grid is left in run mode.
  g->MouseActions()->SetDisjunctColSelect(true);
  EXPECT_FALSE(g->MouseActions()->DisjunctRowSelect());
  g->SetDesigning(false);
}

TEST_F(SettingsTest, EditOnDblClickOnlyRemovesEditingAndDoesNotGiveItBack) {
  TProbeVynGrid* g = makeGrid();
  g->SetOptions(g->Options() + goEditing);
  // Turning the option on removes goEditing from the options, and turning it off does not add
  // goEditing back.
  g->MouseActions()->SetEditOnDblClickOnly(true);
  EXPECT_FALSE(g->Options().Contains(goEditing));
  g->MouseActions()->SetEditOnDblClickOnly(false);
  EXPECT_FALSE(g->Options().Contains(goEditing));
}

struct SortCase {
  const char* name;
  const char16_t* text;
  Integer column;
  TSortDirection direction;
  bool indexShow;
};
// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }
class SortStringTest : public SettingsTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortStringTest, LoadsDirectionColumnAndIndexState) {
  const SortCase& c = GetParam();
  TProbeVynGrid* g = makeGrid();
  // Column 7 is set before loading, so cases that do not set a column show 7 kept.
  g->SortSettings()->SetColumn(7);
  // Loading any of these strings turns Show on.
  g->SortSettings()->LoadFromString(c.text);
  EXPECT_TRUE(g->SortSettings()->Show());
  EXPECT_EQ(g->SortSettings()->Column(), c.column);
  EXPECT_EQ(g->SortSettings()->Direction(), c.direction);
  EXPECT_EQ(g->SortSettings()->IndexShow(), c.indexShow);
}

INSTANTIATE_TEST_SUITE_P(
    Strings, SortStringTest,
    ::testing::Values(SortCase{"u_minus_1", u"u-1", -1, TSortDirection::sdAscending, false},
                      SortCase{"d12", u"d12", 12, TSortDirection::sdDescending, false},
                      SortCase{"x12_is_descending", u"x12", 12, TSortDirection::sdDescending, false},
                      SortCase{"du12_keeps_the_column", u"du12", 7, TSortDirection::sdAscending, false},
                      SortCase{"index_list_empty", u"i;", 7, TSortDirection::sdAscending, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, SortStringsRoundTripAndOneCharacterIsRefusedAfterShowing) {
  TProbeVynGrid* g = makeGrid();
  // The defaults save as "u-1": ascending, no column.
  EXPECT_EQ(g->SortSettings()->SaveToString(), u"u-1");
  g->SortSettings()->SetDirection(TSortDirection::sdDescending);
  g->SortSettings()->SetColumn(3);
  EXPECT_EQ(g->SortSettings()->SaveToString(), u"d3");
  g->SortIndexes()->AddIndex(2, true);
  g->SortIndexes()->AddIndex(5, false);
  g->SortSettings()->SetIndexShow(true);
  // With the index display on, the string lists the indexes after "i;", each as a direction letter
  // and a column.
  EXPECT_EQ(g->SortSettings()->SaveToString(), u"i;u2;d5");
  g->SortSettings()->SetShow(false);
  try {
    // Show is false before this call and true after it, although the one-character string raises.
    g->SortSettings()->LoadFromString(u"u");
    ADD_FAILURE() << "no error";
  } catch (Exception& e) {
    EXPECT_EQ(e.Message, u"Invalid sort settings specifier");
  }
  EXPECT_TRUE(g->SortSettings()->Show());
  // Remove resets the column to -1 and empties the sort indexes.
  g->SortSettings()->Remove();
  EXPECT_EQ(g->SortSettings()->Column(), -1);
  EXPECT_EQ(g->SortIndexes()->Count(), 0);
}

TEST_F(SettingsTest, TheSortRowMustLieInTheFixedRows) {
  TProbeVynGrid* g = makeGrid();
  // Row 1 is outside the fixed rows, so setting it raises and the row stays 0.
  EXPECT_THROW(g->SortSettings()->SetRow(1), Exception);
  EXPECT_EQ(g->SortSettings()->Row(), 0);
}

TEST_F(SettingsTest, BandsCycleThroughTheirLengthsAndSurviveAssign) {
  TProbeVynGrid* g = makeGrid();
  TBands b(nullptr);
  b.SetActive(true);
  // Two primary rows and three secondary rows make a cycle of five rows, counted from row 1.
  b.SetPrimaryLength(2);
  b.SetSecondaryLength(3);
  b.SetPrimaryColor(clRed);
  b.SetSecondaryColor(clBlue);
  g->SetBands(&b);
  // Rows 1 to 6: two red, three blue, then red again as the cycle restarts at row 6.
  const TColor expect[] = {clRed, clRed, clBlue, clBlue, clBlue, clRed};
  for (Integer i = 0; i < 6; ++i) EXPECT_EQ(g->Bands()->RowColor(1 + i, 1), expect[i]) << "row " << 1 + i;
  // With both lengths 0 there is no band, and the row colour is clNone.
  g->Bands()->SetPrimaryLength(0);
  g->Bands()->SetSecondaryLength(0);
  EXPECT_EQ(g->Bands()->RowColor(3, 1), clNone);
}

TEST_F(SettingsTest, ColumnFilterFindsTheFirstConditionOrAddsOne) {
  TProbeVynGrid* g = makeGrid();
  g->Filter()->Add()->SetColumn(2);
  g->Filter()->Items(0)->SetCondition(u"first");
  g->Filter()->Add()->SetColumn(2);
  // Two filters name column 2, and the first one added is the one returned.
  EXPECT_EQ(g->Filter()->ColumnFilter(2)->Condition(), u"first");
  // No filter names column 4, so ColumnFilter adds a third item for it.
  TFilterData* d = g->Filter()->ColumnFilter(4);
  EXPECT_EQ(g->Filter()->Count(), 3);
  EXPECT_EQ(d->Column(), 4);
  // Insert at index 0 puts the new item at the end, index 3.
  TFilterData* inserted = g->Filter()->Insert(0);
  EXPECT_EQ(inserted, g->Filter()->Items(3)) << "Insert appends";
}

TEST_F(SettingsTest, GridItemItemsCopiesTheLinesAndObjects) {
  TCollection items(TGridItem::StaticClass());
  auto* item = static_cast<TGridItem*>(items.Add());
  TStringList* given = new TStringList;
  TObject marker;
  given->AddObject(u"a", &marker);
  given->Add(u"b");
  item->SetItems(given);
  // The item keeps its own copy, so it still has both lines after the given list is freed.
  given->Free();  // the caller keeps and frees its own list
  ASSERT_EQ(item->Items()->Count(), 2);
  EXPECT_EQ(item->Items()->Strings(1), u"b");
  // The object pointer is carried over as it is, not the object.
  EXPECT_EQ(item->Items()->Objects(0), &marker);
}

TEST_F(SettingsTest, GridWritersCopyTheCallersObject) {
  TProbeVynGrid* g = makeGrid();
  TMouseActions* own = g->MouseActions();
  TMouseActions mine(nullptr);
  mine.SetDirectEdit(true);
  // The grid keeps its own MouseActions object and copies the settings of the one passed in.
  g->SetMouseActions(&mine);
  EXPECT_EQ(g->MouseActions(), own);
  EXPECT_TRUE(own->DirectEdit());
  TBackGround bg(nullptr);
  bg.SetDisplay(TBackGroundDisplay::bdGradientVert);
  bg.SetColorTo(clRed);
  // The colour and display mode passed in are both copied into the grid's own background.
  g->SetBackGround(&bg);  // copies instead of raising
  EXPECT_EQ(g->BackGround()->Display(), TBackGroundDisplay::bdGradientVert);
  EXPECT_EQ(g->BackGround()->ColorTo(), clRed);
  TGrouping other;
  // Assigning an unrelated class to the background raises EConvertError.
  EXPECT_THROW(g->BackGround()->Assign(&other), EConvertError);
}

TEST_F(SettingsTest, ProgressAppearanceFiresOnAChangeAndOnceOnAssign) {
  TGridProgressAppearance a, b;
  Integer changes = 0;
  struct H : TObject {
    Integer* n;
    void On(TObject*) { ++*n; }
  } h;
  h.n = &changes;
  b.OnChange = TNotifyEvent(&h, &H::On);
  // 70 is the value b already has, so setting it fires nothing. 60 is a change and fires once.
  b.SetLevel1Perc(70);
  EXPECT_EQ(changes, 0);
  b.SetLevel1Perc(60);
  EXPECT_EQ(changes, 1);
  // Assign fires once and brings back a's 70.
  b.Assign(&a);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(b.Level1Perc(), 70);
}

TEST_F(SettingsTest, BalloonEnableFiresEveryTime) {
  TBalloonSettings b;
  Integer n = 0;
  struct H : TObject {
    Integer* n;
    void On(TObject*) { ++*n; }
  } h;
  h.n = &n;
  b.OnEnableChange = TNotifyEvent(&h, &H::On);
  // The enable event fires on every call, even when the value stays true.
  b.SetEnable(true);
  b.SetEnable(true);
  EXPECT_EQ(n, 2);
}

TEST_F(SettingsTest, SearchFooterWritersFireAsTabled) {
  TSearchFooter f(nullptr);
  Integer n = 0;
  struct H : TObject {
    Integer* n;
    void On(TObject*) { ++*n; }
  } h;
  h.n = &n;
  f.OnChange = TNotifyEvent(&h, &H::On);
  // This call fires nothing, yet setting the caption to its own value fires once.
  f.SetShowFindNext(true);
  EXPECT_EQ(n, 0);
  f.SetFindNextCaption(f.FindNextCaption());
  EXPECT_EQ(n, 1);
  TSearchFooter g(nullptr);
  g.SetAutoSearch(false);
  g.SetVisible(true);
  // Assign fires nothing and copies Visible. AutoSearch stays true, so the false from g is not
  // copied.
  f.Assign(&g);
  EXPECT_EQ(n, 1) << "Assign fires nothing";
  EXPECT_TRUE(f.Visible());
  EXPECT_TRUE(f.AutoSearch());
}

}  // namespace
