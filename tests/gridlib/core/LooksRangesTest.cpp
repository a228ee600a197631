// Looks and styles, the range operations and fills, the cell checker, the
// balloon text answer and the rotated-text placement.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/ComCtrls.h"

namespace {

// Tests of how a grid's looks, styles and themes set its colours, of the range operations and
// fills that rewrite stored cell text, of the cell checker hooks, of the text a grid hands a
// tooltip asking for balloon text, and of where rotated text is placed inside a rectangle. Each
// test builds its own grid with the CoreFixture helpers, and some read internal fields through
// GridStateOf to check or set state that has no public accessor. The styled-editor factory is
// installed only while a grid is constructed, so only that grid receives its recording editors.
class LooksRangesTest : public CoreFixture {};

TEST_F(LooksRangesTest, LookIdentsAndCaptionsLeaveTheTargetForCustom) {
  String ident = u"kept", caption = u"kept";
  // For glCustom neither call writes its out-parameter; for other looks both are overwritten.
  TVynStringGrid::GetLookIdent(TGridLook::glCustom, ident);
  TVynStringGrid::GetLookCaption(TGridLook::glCustom, caption);
  EXPECT_EQ(Text(ident), "kept");
  EXPECT_EQ(Text(caption), "kept");
  TVynStringGrid::GetLookIdent(TGridLook::glVista, ident);
  TVynStringGrid::GetLookCaption(TGridLook::glVista, caption);
  EXPECT_EQ(Text(ident), "glVista");
  EXPECT_EQ(Text(caption), "Windows Vista");
}

TEST_F(LooksRangesTest, SettingTheCurrentLookChangesNothing) {
  TProbeVynGrid* g = makeGrid();
  g->SetSelectionColor(0x123456);
  // Setting the look the grid already has leaves the custom selection colour; a different look
  // resets it to clHighlight and the fixed colour to clBtnFace.
  g->SetLook(TGridLook::glXP);  // the look a grid starts with
  EXPECT_EQ(g->SelectionColor(), 0x123456);
  g->SetLook(TGridLook::glStandard);
  EXPECT_EQ(g->SelectionColor(), clHighlight);
  EXPECT_EQ(g->FixedColor(), clBtnFace);
}

// One style case: the look set first, the style applied, and the values expected afterwards.
struct StyleCase {
  const char* name;
  TGridLook startLook;
  TVynGridStyle style;
  TGridLook look;
  TGridSelectionStyle selectionStyle;
  TColor gradientFrom, hoverFrom, selection, activeCell;
};

TEST_F(LooksRangesTest, StylesLeaveTheirColoursAndNestedLooks) {
  const StyleCase cases[] = {
      // The look set first applies Luna inside; Obsidian's own colours follow.
      {"obsidian from standard", TGridLook::glStandard, TVynGridStyle::gsOffice2007Obsidian, TGridLook::glOffice2007,
       TGridSelectionStyle::ssOffice2007, 0xF7F7F7, 0xE4E2DF, 0x5EC1F1, 0x9DD8F9},
      // No nested look: the hover colours stay as they were.
      {"obsidian in office", TGridLook::glOffice2007, TVynGridStyle::gsOffice2007Obsidian, TGridLook::glOffice2007,
       TGridSelectionStyle::ssDefault, 0xF7F7F7, clNone, 0x5EC1F1, 0x9DD8F9},
      // The look set last brings its own colours.
      {"xp from standard", TGridLook::glStandard, TVynGridStyle::gsWindowsXP, TGridLook::glXP,
       TGridSelectionStyle::ssDefault, 0xFFFFFF, 0xCFD0D1, 0xEACAB6, 0xEACAB6},
      {"xp in xp", TGridLook::glXP, TVynGridStyle::gsWindowsXP, TGridLook::glXP, TGridSelectionStyle::ssDefault,
       static_cast<TColor>(ColorToRGB(clBtnFace)), clNone, clHighlight, clBtnFace},
      {"office 2003 blue", TGridLook::glStandard, TVynGridStyle::gsOffice2003Blue, TGridLook::glStandard,
       TGridSelectionStyle::ssDefault, 0xFCE1CB, clNone, clHighlight, 0x94E6FB},
      {"windows 7", TGridLook::glStandard, TVynGridStyle::gsWindows7, TGridLook::glWin7, TGridSelectionStyle::ssWin7,
       0xFDFCFA, 0xFEFBF8, 0xEACAB6, 0xFCEBDC},
      {"vista", TGridLook::glStandard, TVynGridStyle::gsWindowsVista, TGridLook::glVista, TGridSelectionStyle::ssVista,
       0xFFFFFF, 0xFFF7E3, 0xEACAB6, 0xFDF8F1},
      {"terminal", TGridLook::glXP, TVynGridStyle::gsTerminal, TGridLook::glStandard, TGridSelectionStyle::ssDefault,
       static_cast<TColor>(ColorToRGB(clBtnFace)), clNone, clHighlight, 0x808080},
  };
  for (const StyleCase& c : cases) {
    // Each case starts from a fresh grid.
    TProbeVynGrid* g = makeGrid();
    g->SetLook(c.startLook);
    // The hover colour is cleared before each SetStyle, so the hoverFrom column shows whether the
    // style set it.
    GridStateOf(*g).ZUVGradientHoverFrom = clNone;
    g->SetStyle(c.style);
    EXPECT_EQ(g->Look(), c.look) << c.name;
    EXPECT_EQ(g->SelectionStyle(), c.selectionStyle) << c.name;
    EXPECT_EQ(g->ZUVGradientFrom(), c.gradientFrom) << c.name;
    EXPECT_EQ(GridStateOf(*g).ZUVGradientHoverFrom, c.hoverFrom) << c.name;
    EXPECT_EQ(g->SelectionColor(), c.selection) << c.name;
    EXPECT_EQ(g->ActiveCellColor(), c.activeCell) << c.name;
  }
}

TEST_F(LooksRangesTest, TheCustomStyleOnlyResetsTheSelectionAndTheSortedHeader) {
  TProbeVynGrid* g = makeGrid();
  g->SetSelectionColor(0x111111);
  g->SortSettings()->SetHeaderColor(0x222222);
  const TColor from = g->ZUVGradientFrom();
  // gsCustom resets the selection colour to clHighlight and the sort header colour to clNone, and
  // leaves the gradient as it was.
  g->SetStyle(TVynGridStyle::gsCustom);
  EXPECT_EQ(g->SelectionColor(), clHighlight);
  EXPECT_EQ(g->SortSettings()->HeaderColor(), clNone);
  EXPECT_EQ(g->ZUVGradientFrom(), from);
}

// An editor of the factory that takes styles, recording what it got.
class TStyledEditor : public TWinControl, public TZUVStyleSupport {
 public:
  TStyledEditor(TComponent* Owner, std::vector<std::string>& Log, const char* Name)
      : TWinControl(Owner), log_(Log), name_(Name) {}
  void SetComponentStyle(TZUVStyle) override { log_.push_back(name_); }

 private:
  std::vector<std::string>& log_;
  const char* name_;
};

// Only the memo, calculator, colour and time editors are overridden; the others come from
// TGridEditorFactory's own operations.
class TStyledFactory : public TGridEditorFactory {
 public:
  std::vector<std::string> Log;
  TWinControl* CreateEditMemo(TVynStringGrid* g, const TGridEditorSettings&) override { return make(g, "memo"); }
  TWinControl* CreateEditCalculator(TVynStringGrid* g, const TGridEditorSettings&) override {
    return make(g, "calculator");
  }
  TWinControl* CreateEditColorPicker(TVynStringGrid* g, const TGridEditorSettings&) override {
    return make(g, "colour");
  }
  TWinControl* CreateEditTimePicker(TVynStringGrid* g, const TGridEditorSettings&) override { return make(g, "time"); }

 private:
  TWinControl* make(TVynStringGrid* g, const char* name) { return new TStyledEditor(g, Log, name); }
};

TEST_F(LooksRangesTest, ComponentStylesReachTheStyledEditorsInOrder) {
  TStyledFactory factory;
  SetGridEditorFactory(&factory);
  TProbeVynGrid* g = makeGrid();
  SetGridEditorFactory(nullptr);
  // Cleared so the log holds only the calls SetComponentStyle makes, not anything from
  // construction.
  factory.Log.clear();
  g->SetComponentStyle(TZUVStyle::tsOffice2003Olive);
  // The styles reach the editors in the order colour, time, calculator, memo, which is not the
  // order the overrides are declared in.
  EXPECT_EQ(factory.Log, (std::vector<std::string>{"colour", "time", "calculator", "memo"}));
  EXPECT_EQ(GridStateOf(*g).FStyle, TZUVStyle::tsOffice2003Olive);
  EXPECT_EQ(g->ZUVGradientFrom(), 0xCFF0EA);
}

TEST_F(LooksRangesTest, ThemesFollowTheDesktopSchemeWhenAsked) {
  TProbeVynGrid* g = makeGrid();
  g->SetTheme(TXPColorScheme::xpGreen);
  EXPECT_EQ(g->ZUVGradientFrom(), 0xCFF0EA);
  EXPECT_EQ(g->ControlLook()->FixedGradientFrom(), 0xCFF0EA);
  // xpNone turns the gradient back to white and the fixed gradient to clNone.
  g->SetTheme(TXPColorScheme::xpNone);
  EXPECT_EQ(g->ZUVGradientFrom(), 0xFFFFFF);
  EXPECT_EQ(g->ControlLook()->FixedGradientFrom(), clNone);
  // Forcing the Vista flag makes vistaAero the current scheme.
  GridStateOf(*g).FIsWinVista = true;
  EXPECT_EQ(g->CurrentColorScheme(), TXPColorScheme::vistaAero);
  g->SetAutoThemeAdapt(true);
  show(form);
  // With AutoThemeAdapt on, a WM_THEMECHANGED sent to the shown grid applies the current scheme.
  SendMessage(g->Handle(), WM_THEMECHANGED, 0, 0);
  EXPECT_EQ(g->ZUVGradientMirrorFrom(), 0xFAF8F7);  // vistaAero's mirror
}

// ---- Ranges -----------------------------------------------------------------------------------

TEST_F(LooksRangesTest, RangeOperationsRewriteTheStoredTextNotTheShownOne) {
  // The display text handler changes only what is shown; the range operations work on the stored
  // text read with GetCellsDirect.
  TProbeVynGrid* g = makeFilled(4, 4);
  auto h = Handle(g->OnGetDisplText, [](TObject*, Integer, Integer, String& v) { v += u" (2)"; });
  g->HilightInCell(false, 1, 1, u"zz");
  // "zz" occurs nowhere, so two highlight passes leave the cell untouched.
  g->HilightInCell(false, 1, 1, u"zz");
  EXPECT_EQ(Text(g->GetCellsDirect(1, 1)), "1,1");
  g->MarkInRow(false, false, 2, u"2");
  // MarkInRow wraps each match in <e> tags in the stored text, and UnMarkInRow removes them.
  EXPECT_EQ(Text(g->GetCellsDirect(1, 2)), "1,<e>2</e>");
  g->UnMarkInRow(false, 2);
  EXPECT_EQ(Text(g->GetCellsDirect(1, 2)), "1,2");
}

TEST_F(LooksRangesTest, RowRangesReachHiddenColumns) {
  TProbeVynGrid* g = makeFilled(5, 3);
  g->HideColumn(2);
  // Column 2 is hidden, yet the row operation still tags its text with <hi>.
  g->HilightInRow(false, true, 1, u"1");
  EXPECT_EQ(Text(g->GetCellsDirect(2, 1)), "2,<hi>1</hi>");
  g->UnHilightInRow(false, 1);
  EXPECT_EQ(Text(g->GetCellsDirect(2, 1)), "2,1");
}

TEST_F(LooksRangesTest, FillsWriteTheVisibleRange) {
  TProbeVynGrid* g = makeGrid(2, 2);
  // LinearFill writes "column:row" into the non-fixed cells only, so the fixed cell (0,0) stays
  // empty.
  g->LinearFill(false);
  EXPECT_EQ(Text(g->GetCellsDirect(1, 1)), "1:1");
  EXPECT_EQ(Text(g->GetCellsDirect(0, 0)), "");
  g->FormatFill(false, u"%d/%d");
  EXPECT_EQ(Text(g->GetCellsDirect(1, 1)), "1/1");
  // A format needing three strings for two integers raises EConvertError, and the cells keep the
  // previous fill.
  EXPECT_THROW(g->FormatFill(false, u"%s %s %s"), EConvertError);
  EXPECT_EQ(Text(g->GetCellsDirect(1, 1)), "1/1");
  // With true the fill includes the fixed cells, and with 1 every one of the four cells gets "0".
  g->RandomFill(true, 1);
  for (Integer c = 0; c < 2; ++c)
    for (Integer r = 0; r < 2; ++r) EXPECT_EQ(Text(g->GetCellsDirect(c, r)), "0");
  g->TextFill(false, u"x");
  EXPECT_EQ(Text(g->GetCellsDirect(1, 1)), "x");
}

// Records each hook call; MarkError prefixes the text with "!" and Correct turns "1,1" into
// "fixed".
class TRecordingChecker : public TVynStringGridCheck {
 public:
  using TVynStringGridCheck::TVynStringGridCheck;
  std::vector<std::string> Log;
  String MarkError(Integer, Integer, const String& v) override {
    Log.push_back("mark " + Text(v));
    return u"!" + v;
  }
  String Correct(Integer, Integer, const String& v) override {
    Log.push_back("correct " + Text(v));
    return v == u"1,1" ? String(u"fixed") : v;
  }
  void StartCheck() override { Log.push_back("start"); }
  void StopCheck() override { Log.push_back("stop"); }
};

TEST_F(LooksRangesTest, TheCellCheckerRunsByItsFlags) {
  TProbeVynGrid* g = makeFilled(3, 3);
  // With no checker set, CheckCells reports true and leaves the text alone.
  EXPECT_TRUE(g->CheckCells(1, 1, 2, 2));  // no checker: nothing touched
  EXPECT_EQ(Text(g->GetCellsDirect(1, 1)), "1,1");
  auto* checker = new TRecordingChecker(form);
  g->SetCellChecker(checker);
  checker->SetUseCorrect(true);
  EXPECT_FALSE(g->CheckCol(false, 1));
  EXPECT_EQ(Text(g->GetCellsDirect(1, 1)), "fixed");
  // CheckCol brackets the corrections of the non-fixed rows 1 and 2 of column 1 between StartCheck
  // and StopCheck.
  EXPECT_EQ(checker->Log, (std::vector<std::string>{"start", "correct 1,1", "correct 1,2", "stop"}));
  // With both flags the mark of the text as read wins.
  checker->SetUseMarkError(true);
  // Text that Correct would turn into "fixed", to show which hook decides the result.
  g->SetCells(2, 1, u"1,1");
  EXPECT_FALSE(g->CheckCell(2, 1));
  EXPECT_EQ(Text(g->GetCellsDirect(2, 1)), "!1,1");
  // A freed checker is forgotten.
  checker->Free();
  EXPECT_EQ(g->CellChecker(), nullptr);
}

// ---- Balloons ------------------------------------------------------------------------------------

TEST_F(LooksRangesTest, BalloonTextsComePlainAndCut) {
  TProbeVynGrid* g = makeGrid(4, 4, 300, 120);
  g->Balloon()->SetEnable(true);
  g->Balloon()->SetTextColor(clRed);
  show(form);
  // A real tooltip window is needed so hwndFrom in the notification names a tooltip the grid can
  // style.
  HWND tip = CreateWindowExW(0, TOOLTIPS_CLASS, nullptr, WS_POPUP, 0, 0, 0, 0, g->Handle(), 0, 0, nullptr);
  const TRect cell = g->CellRect(1, 1);
  const TPoint at = g->ClientToScreen(TPoint{cell.Left + 5, cell.Top + 5});
  screenMove(at);
  // Sends the grid a TTN_GETDISPINFOW notification with the mouse over cell (1,1) and returns the
  // text it filled in, or an empty string if it set none.
  auto ask = [&] {
    NMTTDISPINFOW info;
    info.hdr.hwndFrom = tip;
    info.hdr.code = TTN_GETDISPINFOW;
    SendMessage(g->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    return String(info.lpszText ? info.lpszText : u"");
  };
  g->SetCells(1, 1, u"\r\n\r\n<b>客戶</b>\tdata");
  // The leading line breaks are dropped, the tags removed and the tab replaced by a space.
  EXPECT_EQ(Text(ask()), "客戶 data");
  g->SetCells(1, 1, String(3000, u'x'));
  const String cut = ask();
  // 3000 characters come back cut to 2048, with the last three replaced by "...".
  EXPECT_EQ(cut.size(), 2048u);
  EXPECT_EQ(Text(cut.substr(2045)), "...");
  String title;
  // The handler gets the cell under the mouse, and the text it sets replaces the cell's; the
  // 150-character title is set alongside.
  auto h = Handle(g->OnCellBalloon, [&](TObject*, Integer c, Integer r, String& t, String& text, Integer&) {
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 1);
    t = String(150, u't');
    text = u"own";
  });
  EXPECT_EQ(Text(ask()), "own");
  // The balloon's text colour is applied to the tooltip, read back as the RGB value of clRed.
  EXPECT_EQ(SendMessage(tip, TTM_GETTIPTEXTCOLOR, 0, 0), static_cast<LRESULT>(ColorToRGB(clRed)));
  DestroyWindow(tip);
}

// ---- Rotated text ---------------------------------------------------------------------------------

TEST_F(LooksRangesTest, RotatedTextIsPlacedByQuadrantAndAlignment) {
  TProbeVynGrid* g = makeGrid();
  g->SetXYOffset(TPoint{2, 3});
  // An offset of {2, 3} gives 6, and 3 once only the top-left offset counts.
  EXPECT_EQ(g->VerticalXYOffset(), 6);
  g->SetXYOffsetTopLeftOnly(true);
  EXPECT_EQ(g->VerticalXYOffset(), 3);
  struct Case {
    Integer angle;
    TAlignment h;
    TVAlignment v;
    TPoint origin;
  } cases[] = {
      {90, TAlignment::taLeftJustify, vtaTop, {0, 10 + 40}},  // quadrant 1: top + SW
      {90, TAlignment::taRightJustify, vtaBottom, {100 - 0 - 8, 60 - 0}},
      {180, TAlignment::taLeftJustify, vtaTop, {0 + 40, 10 + 8 + 0}},
      {270, TAlignment::taLeftJustify, vtaBottom, {0 + 8 + 0, 60 - 40}},
  };
  // Each case places a 40 by 8 text in the rectangle 0, 10, 100, 60; the expected origins are
  // written as sums of those edges and the text extents, so 90 degrees right and bottom gives X
  // 100 - 0 - 8 = 92 and Y 60.
  for (const Case& c : cases) {
    // A text 40 wide and 8 high: at 90 degrees CW 0, SH 8, SW 40, CH 0.
    const bool upright = c.angle == 90 || c.angle == 270;
    // At 90 and 270 degrees the extents go to SH and SW, at 180 to CW and CH.
    const Integer CW = upright ? 0 : 40, SH = upright ? 8 : 0, SW = upright ? 40 : 0, CH = upright ? 0 : 8;
    TRect r(0, 10, 100, 60);
    TVynStringGrid::PlaceRotatedText(r, c.h, c.v, c.angle, CW, SH, SW, CH);
    EXPECT_EQ(r.Left, c.origin.X) << c.angle;
    EXPECT_EQ(r.Top, c.origin.Y) << c.angle;
  }
}

}  // namespace
