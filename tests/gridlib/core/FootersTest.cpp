// The floating footer's panel (template, painting, hints and clicks), the
// search footer's panel (layout, enabling, keys, looks, painting), the
// last row kept above the search panel and the editor opened from code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Windows.h"

namespace {

// The fixture adds a helper that makes grids with the search footer shown.
class FootersTest : public CoreFixture {
 protected:
  // A shown grid whose search footer is visible.
  TProbeVynGrid* searchGrid(Integer rows = 6) {
    // This makes a 5-column grid, 500 by 200. The pump after showing the footer lets the search
    // panel lay out before tests read its children.
    TProbeVynGrid* g = shown(5, rows, 500, 200);
    g->SearchFooter()->SetVisible(true);
    pump();
    return g;
  }
};

// In row 3 each "<#n>" becomes the text of column n, so "<#2>" gives "2,3". A non-numeric or
// past-the-columns reference becomes empty, an unclosed one stays literal, and markup around a
// reference is kept.
TEST_F(FootersTest, TheTemplateTakesTheCurrentRowsTexts) {
  TProbeVynGrid* g = makeFilled(4, 5);
  g->SetRow(3);
  const struct {
    const char16_t* tmpl;
    const char16_t* out;
  } cases[] = {{u"Total <#2> of <#x>!", u"Total 2,3 of !"},
               {u"<#0><#1>", u"0,31,3"},
               {u"no references", u"no references"},
               {u"<#9> past the columns", u" past the columns"},
               {u"open <#2", u"open <#2"},
               {u"<b><#1></b>", u"<b>1,3</b>"},
               {u"", u""}};
  // The template is printed on failure, so a failing case names itself.
  for (const auto& c : cases) EXPECT_EQ(g->FooterPanel()->FillTemplate(c.tmpl), c.out) << Text(c.tmpl);
}

// With 4 columns of 50, x=75 lies in column 1. x=300 is past the 200 pixels of columns, so the
// click reports ColCount, 4. The row is always the last one, 4, and FooterColumnAt answers -1 from
// x=200 on.
TEST_F(FootersTest, FooterClicksAndHintsNameTheLastRowAndTheColumnUnderTheMouse) {
  TProbeVynGrid* g = shown(4, 5, 400, 200);
  for (Integer c = 0; c < 4; ++c) g->SetColWidths(c, 50);
  g->FloatingFooter()->SetVisible(true);
  pump();
  TFooterPanel* p = g->FooterPanel();
  ASSERT_GT(p->Height(), 0);
  std::vector<std::string> log;
  auto click = Handle(g->OnClick, [&](TObject*) { log.push_back("click"); });
  auto cell = Handle(g->OnClickCell, [&](TObject*, Integer r, Integer c) {
    log.push_back("cell " + std::to_string(r) + "," + std::to_string(c));
  });
  clickAt(p, {75, 5});
  clickAt(p, {300, 5});
  EXPECT_EQ(log, (std::vector<std::string>{"click", "cell 4,1", "click", "cell 4,4"}))
      << "no column under the mouse gives ColCount";
  EXPECT_EQ(p->FooterColumnAt(10), 0);
  EXPECT_EQ(p->FooterColumnAt(199), 3);
  EXPECT_EQ(p->FooterColumnAt(200), -1);

  // The hint at x=120 falls in column 2 and names the last row, 4. Perform answers 0 when the hint
  // is to be shown.
  Integer hintRow = -1, hintCol = -1;
  auto hint = Handle(g->OnGridHint, [&](TObject*, Integer r, Integer c, String& s) {
    hintRow = r;
    hintCol = c;
    s = u"footer hint";
  });
  g->FloatingFooter()->SetShowHint(true);
  THintInfo info;
  info.CursorPos = {120, 4};
  EXPECT_EQ(p->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)), 0);
  EXPECT_EQ(info.HintStr, u"footer hint");
  EXPECT_EQ(hintRow, 4);
  EXPECT_EQ(hintCol, 2);
  EXPECT_EQ(p->LastHintColumn(), 2);
  // Moving to x=160 enters column 3, which replaces the remembered column. Leaving the panel
  // resets it to -1.
  mouseMove(p, {160, 4});
  EXPECT_EQ(p->LastHintColumn(), 3) << "a new column cancels the hint";
  p->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(p->LastHintColumn(), -1);
  g->FloatingFooter()->SetShowHint(false);
  EXPECT_NE(p->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)), 0) << "no hint without ShowHint";
}

// Columns are 60 wide, so column c's paint event gets left edge 60*c+1: 61, 121 and 181. The fixed
// column 0 never reaches the event.
TEST_F(FootersTest, TheThreeFooterStylesPaintTheirContent) {
  TProbeVynGrid* g = shown(4, 5, 400, 200);
  g->SetColor(clWhite);
  for (Integer c = 0; c < 4; ++c) g->SetColWidths(c, 60);
  g->SetCells(1, 2, u"current");
  g->SetRow(2);
  g->FloatingFooter()->SetColor(0x00C0FFC0);
  g->FloatingFooter()->SetVisible(true);
  g->FloatingFooter()->SetBorderColor(clRed);
  TFooterPanel* p = g->FooterPanel();
  std::vector<std::string> painted;
  auto paint = Handle(g->OnFooterPaint, [&](TObject* sender, Integer col, TCanvas*, TRect r) {
    EXPECT_EQ(sender, p);
    painted.push_back(std::to_string(col) + "@" + std::to_string(r.Left));
  });
  repaint(p);
  // The fixed column is drawn by the grid's painter; the others through
  // the event, each 60 pixels on (one in, past the XP look's white edge).
  EXPECT_EQ(painted, (std::vector<std::string>{"1@61", "2@121", "3@181"}));
  EXPECT_EQ(pixel(p, 230, p->Height() / 2 + 3), static_cast<COLORREF>(0xC0FFC0)) << "inside the columns";
  EXPECT_EQ(pixel(p, 300, p->Height() / 2), static_cast<COLORREF>(0xFFFFFF)) << "past them, the grid's colour";
  EXPECT_EQ(pixel(p, 100, 0), static_cast<COLORREF>(0x0000FF)) << "the border line";

  painted.clear();
  // The column preview paints only the chosen column, across the panel from left edge 1.
  g->FloatingFooter()->SetFooterStyle(TFooterStyle::fsColumnPreview);
  g->FloatingFooter()->SetColumn(1);
  repaint(p);
  EXPECT_EQ(painted, (std::vector<std::string>{"1@1"}));

  g->OnFooterPaint = {};
  // With the event cleared and no border, the custom template is drawn as markup. The search for a
  // red pixel covers x from 2 to 119.
  g->FloatingFooter()->SetFooterStyle(TFooterStyle::fsCustomPreview);
  g->FloatingFooter()->SetCustomTemplate(u"<font color=\"#FF0000\">XXXXXXXX <#1></font>");
  g->FloatingFooter()->SetBorderColor(clNone);
  repaint(p);
  bool red = false;
  for (Integer x = 2; x < 120 && !red; ++x)
    for (Integer y = 2; y < p->Height() && !red; ++y) red = pixel(p, x, y) == 0x0000FF;
  EXPECT_TRUE(red) << "the template drawn as markup";
  EXPECT_EQ(pixel(p, 0, 5), static_cast<COLORREF>(0xFFFFFF)) << "the 3-D frame's white left edge";
}

// Each child's left edge is mirrored in right-to-left mode as w - width - l. For example, the
// 110-wide edit at 25 moves to w-135. The panel is 32 high in both directions.
TEST_F(FootersTest, TheSearchPanelLaysOutItsChildrenBothWays) {
  for (const bool rtl : {false, true}) {
    SCOPED_TRACE(rtl ? "right to left" : "left to right");
    TProbeVynGrid* g = shown(5, 6, 500, 200);
    if (rtl) g->SetBiDiMode(TBiDiMode::bdRightToLeft);
    g->SearchFooter()->SetVisible(true);
    pump();
    TSearchPanel* p = g->SearchPanel();
    ASSERT_NE(p->EditControl, nullptr);
    EXPECT_EQ(p->Height(), 32);
    const Integer w = p->Width();
    const auto left = [&](Integer l, Integer width) { return rtl ? w - width - l : l; };
    EXPECT_EQ(p->EditControl->Left(), left(25, 110));
    EXPECT_EQ(p->EditControl->Top(), 6);
    EXPECT_EQ(p->ForwardButton->Left(), left(140, 90));
    EXPECT_EQ(p->BackwardButton->Left(), left(235, 90));
    EXPECT_EQ(p->HiliteButton->Left(), left(330, 90));
    EXPECT_EQ(p->ExitButton->BoundsRect(), TRect(left(5, 14), 7, left(5, 14) + 14, 21));
    EXPECT_EQ(p->MatchCase->Left(), left(425, p->MatchCase->Width()));
    EXPECT_EQ(p->ForwardButton->Caption(), u"Find &next");
    EXPECT_EQ(p->HiliteButton->Style(), TVynGridButtonStyle::tasCheck);
    EXPECT_FALSE(p->ForwardButton->Glyph()->Empty()) << "glyphs loaded by name";
    EXPECT_FALSE(p->ExitButton->GlyphHot()->Empty());
  }
}

// The three buttons are enabled only while the edit holds text. Enter acts as "next", Ctrl+Enter
// as "previous", and neither is typed. Backspace back to empty disables them again and fires one
// more change.
TEST_F(FootersTest, TheFindButtonsFollowTheTextAndEnterFinds) {
  TProbeVynGrid* g = searchGrid();
  TSearchPanel* p = g->SearchPanel();
  std::vector<std::string> log;
  auto fwd = Handle(p->OnForwardClick, [&](TObject*) { log.push_back("next"); });
  auto back = Handle(p->OnBackwardClick, [&](TObject*) { log.push_back("previous"); });
  auto change = Handle(p->OnEditChange, [&](TObject*) { log.push_back("change"); });
  auto hi = Handle(p->OnHighlightClick, [&](TObject*) { log.push_back("highlight"); });
  auto ex = Handle(p->OnExitClick, [&](TObject*) { log.push_back("exit"); });
  const auto enabled = [&] {
    return std::vector<bool>{p->ForwardButton->Enabled(), p->BackwardButton->Enabled(), p->HiliteButton->Enabled()};
  };
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false}));
  p->EditControl->SetFocus();
  type(u"a");
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));
  key(VK_RETURN);
  key(VK_RETURN, {ssCtrl});
  EXPECT_EQ(p->EditControl->Text(), u"a") << "Enter never reaches the text";
  click(p->ForwardButton);
  click(p->BackwardButton);
  click(p->HiliteButton);
  EXPECT_TRUE(p->HiliteButton->Down()) << "a toggle";
  click(p->ExitButton);
  key(VK_BACK);
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(log, (std::vector<std::string>{"change", "next", "previous", "next", "previous", "highlight", "exit",
                                           "change"}));
}

// Each footer setter reaches the panel at once. Hiding the highlight button gives it zero height,
// and the match-case box moves into its place at 330.
TEST_F(FootersTest, FooterChangesReachThePanel) {
  TProbeVynGrid* g = searchGrid();
  TSearchPanel* p = g->SearchPanel();
  TSearchFooter* f = g->SearchFooter();
  f->SetFindNextCaption(u"Next");
  f->SetHintFindPrev(u"");
  f->SetShowHighLight(false);
  f->SetColorTo(clRed);
  EXPECT_EQ(p->ForwardButton->Caption(), u"Next");
  EXPECT_FALSE(p->BackwardButton->ShowHint()) << "an empty hint is not shown";
  EXPECT_TRUE(p->ForwardButton->ShowHint());
  EXPECT_FALSE(p->HiliteButton->Visible());
  EXPECT_EQ(p->HiliteButton->Height(), 0);
  EXPECT_EQ(p->MatchCase->Left(), 330) << "the check box takes the highlight button's place";
  EXPECT_EQ(p->MatchCase->Height(), 17);
  EXPECT_EQ(p->ColorTo(), clRed);

  const struct {
    TGridControlStyle style;
    bool flat, xp;
  } looks[] = {{TGridControlStyle::csClassic, false, false},
               {TGridControlStyle::csFlat, true, false},
               {TGridControlStyle::csWinXP, false, true}};
  // Classic sets neither flag, csFlat makes the buttons flat and csWinXP turns on the XP style.
  // The style is applied only when a footer property changes, hence the colour set on each pass.
  for (const auto& l : looks) {
    g->ControlLook()->SetControlStyle(l.style);
    f->SetColor(clWhite);  // any change applies the settings again
    EXPECT_EQ(p->ForwardButton->Flat(), l.flat) << static_cast<int>(l.style);
    EXPECT_EQ(p->ForwardButton->AutoXPStyle(), l.xp) << static_cast<int>(l.style);
  }

  // Hiding the footer while highlighting removes the highlight.
  g->SetCells(1, 2, u"abcabc");
  g->HilightInGrid(false, false, u"b");
  ASSERT_NE(g->Cells(1, 2), u"abcabc");
  p->HiliteButton->SetDown(true);
  f->SetVisible(false);
  EXPECT_EQ(g->Cells(1, 2), u"abcabc");
  EXPECT_EQ(p->Height(), 0);
}

// The top line takes the grid-line colour: clBlue as a COLORREF is 0xFF0000. From white to black,
// the low byte at y=3 is above the one at y=28. Clearing ColorTo paints the plain colour down to
// y=28.
TEST_F(FootersTest, TheSearchPanelPaintsItsGradientAndTopLine) {
  TProbeVynGrid* g = searchGrid();
  g->SetGridLineColor(clBlue);
  g->SearchFooter()->SetColor(clWhite);
  g->SearchFooter()->SetColorTo(clBlack);
  TSearchPanel* p = g->SearchPanel();
  repaint(p);
  EXPECT_EQ(pixel(p, 480, 0), static_cast<COLORREF>(0xFF0000)) << "the grid-line coloured top";
  const COLORREF upper = pixel(p, 480, 3), lower = pixel(p, 480, 28);
  EXPECT_GT(upper & 0xFF, lower & 0xFF) << "lighter at the top";
  g->SearchFooter()->SetColorTo(clNone);
  repaint(p);
  EXPECT_EQ(pixel(p, 480, 28), static_cast<COLORREF>(0xFFFFFF)) << "plain Color without ColorTo";
}

// Without a search footer the scroll call keeps TopRow. Once the footer shows, TopRow never goes
// back. When the grid reports the last row above the panel, its bottom is within 2 pixels of the
// panel's top.
TEST_F(FootersTest, TheLastRowIsKeptAboveTheSearchPanel) {
  TProbeVynGrid* g = shown(3, 40, 300, 200);
  g->SetScrollBars(TScrollStyle::ssVertical);
  g->SetTopRow(30);
  g->SetRow(39);
  EXPECT_FALSE(g->LastRowAboveSearchPanel()) << "no search footer";
  const Integer top = g->TopRow();
  g->ScrollLastRowAboveSearchPanel();
  EXPECT_EQ(g->TopRow(), top) << "nothing without the footer";
  g->SearchFooter()->SetVisible(true);
  pump();
  EXPECT_GE(g->TopRow(), top);
  const TRect last = g->CellRect(0, g->RowCount() - 1);
  if (g->LastRowAboveSearchPanel()) {
    EXPECT_LT(last.Bottom, g->ClientHeight() - g->SearchPanel()->Height() + 2);
  }
  // A short grid's last row is above the panel from the start.
  TProbeVynGrid* s = shown(3, 3, 300, 200);
  s->SearchFooter()->SetVisible(true);
  pump();
  EXPECT_TRUE(s->LastRowAboveSearchPanel());
  EXPECT_EQ(s->TopRow(), 1);
}

// Showing the editor on row 20 while TopRow is 25 scrolls row 20 back into view. A cell holding a
// check box keeps the editor closed.
TEST_F(FootersTest, TheEditorOpensOnTheCurrentCellUnlessItHoldsAControl) {
  TProbeVynGrid* g = shown(4, 30, 300, 150);
  g->SetOptions(g->Options() + goEditing);
  g->SetCells(2, 20, u"text");
  g->SetCol(2);
  g->SetRow(20);
  g->SetTopRow(25);
  g->ShowInplaceEdit();
  EXPECT_TRUE(g->EditorMode());
  EXPECT_LE(g->TopRow(), 20) << "scrolled into view";
  ASSERT_NE(g->InplaceEditor(), nullptr);
  EXPECT_EQ(g->InplaceEditor()->Text(), u"text");
  g->HideInplaceEdit();
  g->AddCheckBox(3, 20, false, false);
  g->SetCol(3);
  g->ShowInplaceEdit();
  EXPECT_FALSE(g->EditorMode()) << "a cell control keeps the editor closed";
}

}  // namespace
