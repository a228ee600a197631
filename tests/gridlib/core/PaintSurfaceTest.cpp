// The grid's surface around and over the cells: the themed border of the
// modern looks on the window's frame, the design-time box and its clicks,
// the focus rectangle, cells that show only their graphic, and the comment
// and error marks.
#include <gtest/gtest.h>

#include <algorithm>

#include "CoreFixture.h"
#include "platform/graphics/Gdi.h"
#include "platform/ui/Windows.h"

namespace {

class PaintSurfaceTest : public CoreFixture {
 protected:
  static bool drew(const std::vector<TGdiRecord>& calls, const String& text) {
    return std::any_of(calls.begin(), calls.end(), [&](const TGdiRecord& r) { return r.Text == text; });
  }
};

// The modern looks frame a single border with a line in the parent's
// colour outside a grey one; the plain looks, no border, Flat and an update
// lock leave the inherited frame. Unlocking a shown grid draws the border.
TEST_F(PaintSurfaceTest, TheThemedBorderIsDrawnByLookBorderFlatAndLock) {
  struct Case {
    const char* name;
    TGridLook look;
    TBorderStyle border;
    bool flat, locked, drawn;
  } cases[] = {
      {"xp", TGridLook::glXP, TBorderStyle::bsSingle, false, false, true},
      {"soft", TGridLook::glSoft, TBorderStyle::bsSingle, false, false, true},
      {"office 2007", TGridLook::glOffice2007, TBorderStyle::bsSingle, false, false, true},
      {"standard", TGridLook::glStandard, TBorderStyle::bsSingle, false, false, false},
      {"classic", TGridLook::glClassic, TBorderStyle::bsSingle, false, false, false},
      {"no border", TGridLook::glXP, TBorderStyle::bsNone, false, false, false},
      {"flat", TGridLook::glXP, TBorderStyle::bsSingle, true, false, false},
      {"locked", TGridLook::glXP, TBorderStyle::bsSingle, false, true, false},
  };
  for (const Case& c : cases) {
    TProbeVynGrid* g = makeGrid(5, 6, 300, 150);
    form->SetColor(clRed);
    g->SetColor(clWhite);
    g->SetLook(c.look);
    g->SetBorderStyle(c.border);
    g->SetFlat(c.flat);
    if (c.locked) g->BeginUpdate();
    show(form);
    pump();
    RedrawWindow(g->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    pump();
    // The grid's window sits at the form's client origin: its left column
    // of pixels is the frame's outer line.
    const Integer y = g->Height() / 2;
    EXPECT_EQ(pixel(form, 0, y) == RGB(255, 0, 0), c.drawn) << c.name;
    if (c.locked) {
      g->EndUpdate();
      pump();
      EXPECT_EQ(pixel(form, 0, y), RGB(255, 0, 0)) << "unlocking draws the border";
    }
    DropAllWindows();
  }
}

// At design time the box in the lower right corner answers for its three
// lines; clicking them switches editing or hides the box, and the form's
// width is back where it was.
TEST_F(PaintSurfaceTest, TheDesignBoxAnswersItsLinesAndClicks) {
  TProbeVynGrid* g = shown(5, 6, 400, 200);
  g->SetDesigning(true);
  repaint(g);
  const TRect cr = g->ClientRect();
  // The first point of each answer, scanning the box's corner.
  TPoint at[4] = {};
  bool found[4] = {};
  for (Integer y = cr.Bottom - 80; y < cr.Bottom; ++y)
    for (Integer x = cr.Right - 160; x < cr.Right; ++x) {
      const Integer hit = g->DesignHelperHitTest(x, y);
      ASSERT_TRUE(hit == -1 || (hit >= 1 && hit <= 3)) << hit;
      if (hit > 0 && !found[hit]) {
        found[hit] = true;
        at[hit] = TPoint(x + 2, y + 2);
      }
    }
  ASSERT_TRUE(found[1] && found[2] && found[3]);
  EXPECT_EQ(g->DesignHelperHitTest(10, 10), -1);
  EXPECT_EQ(g->DesignHelperHitTest(cr.Right - 100, cr.Bottom - 100), -1);
  // The box is painted in the info colour.
  const COLORREF info = ColorToRGB(clInfoBk);
  EXPECT_EQ(pixel(g, cr.Right - 80, cr.Bottom - 3), info);
  const Integer width = form->Width();
  const bool editing = g->Options().Contains(goEditing);
  g->DesignHelperClick(at[1].X, at[1].Y);
  EXPECT_NE(g->Options().Contains(goEditing), editing);
  g->DesignHelperClick(at[1].X, at[1].Y);
  EXPECT_EQ(g->Options().Contains(goEditing), editing);
  EXPECT_EQ(form->Width(), width);
  g->DesignHelperClick(10, 10);  // outside: nothing
  EXPECT_TRUE(g->ShowDesignHelper());
  g->DesignHelperClick(at[3].X, at[3].Y);
  EXPECT_FALSE(g->ShowDesignHelper());
  repaint(g);
  EXPECT_NE(pixel(g, cr.Right - 80, cr.Bottom - 3), info) << "the hidden box is not painted";
  // Outside design time there is no box.
  g->SetShowDesignHelper(true);
  g->SetDesigning(false);
  repaint(g);
  EXPECT_NE(pixel(g, cr.Right - 80, cr.Bottom - 3), info);
}

// The focused grid frames its current cell, not with whole rows selected.
TEST_F(PaintSurfaceTest, TheFocusRectangleFramesTheCurrentCellUnlessRowsAreSelected) {
  TProbeVynGrid* g = shown();
  g->SetFocus();
  pump();
  g->SetCol(2);
  g->SetRow(3);
  auto focusRects = [&] {
    std::vector<TGdiRecord> out;
    for (const TGdiRecord& r : allCalls(g))
      if (r.Call == "DrawFocusRect") out.push_back(r);
    return out;
  };
  const std::vector<TGdiRecord> one = focusRects();
  ASSERT_EQ(one.size(), 1u);
  const TRect cell = g->CellRect(2, 3);
  EXPECT_GE(one[0].Args.at(0), cell.Left - 1);
  EXPECT_LE(one[0].Args.at(2), cell.Right + 1);
  EXPECT_GE(one[0].Args.at(1), cell.Top - 1);
  EXPECT_LE(one[0].Args.at(3), cell.Bottom + 1);
  g->SetOptions(g->Options() + goRowSelect);
  EXPECT_TRUE(focusRects().empty());
}

// NoImageAndText: a cell with a graphic shows only the graphic; a cell
// without one keeps its text.
TEST_F(PaintSurfaceTest, NoImageAndTextLeavesTheTextOfCellsWithGraphics) {
  TProbeVynGrid* g = shown();
  g->SetCells(1, 1, u"boxed");
  g->AddCheckBox(1, 1, true, false);
  g->SetCells(2, 1, u"plain");
  std::vector<TGdiRecord> calls = allCalls(g);
  EXPECT_TRUE(drew(calls, u"boxed"));
  g->SetNoImageAndText(true);
  calls = allCalls(g);
  EXPECT_FALSE(drew(calls, u"boxed"));
  EXPECT_TRUE(drew(calls, u"plain"));
}

// A comment's corner mark takes its own colour, else the look's comment
// colour, and shows nothing while the look has none; the error underline
// shows on a plain cell's marker, not under a cell with a graphic.
TEST_F(PaintSurfaceTest, CommentMarksAndErrorUnderlinesShowWhereTheyBelong) {
  struct Case {
    TColor look, own;
    COLORREF want;  // 0: no mark
  } cases[] = {
      {clRed, clNone, RGB(255, 0, 0)},
      {clRed, clBlue, RGB(0, 0, 255)},
      {clNone, clBlue, 0},
      {clNone, clNone, 0},
  };
  for (const Case& c : cases) {
    TProbeVynGrid* g = shown();
    g->ControlLook()->SetCommentColor(c.look);
    g->AddColorComment(2, 2, u"note", c.own);
    repaint(g);
    const TRect r = g->CellRect(2, 2);
    const COLORREF mark = pixel(g, r.Right - 3, r.Top + 1);
    if (c.want) {
      EXPECT_EQ(mark, c.want) << c.look << " " << c.own;
    } else {
      EXPECT_NE(mark, RGB(255, 0, 0));
      EXPECT_NE(mark, RGB(0, 0, 255));
    }
    DropAllWindows();
  }
  TProbeVynGrid* g = shown();
  g->SetCells(1, 1, u"wrongg word");
  g->AddMarker(1, 1, 0, 6);
  g->SetCells(1, 3, u"wrongg word");
  g->AddCheckBox(1, 3, true, false);
  g->AddMarker(1, 3, 0, 6);
  repaint(g);
  auto red = [&](Integer row) {
    const TRect r = g->CellRect(1, row);
    Integer n = 0;
    for (Integer y = r.Top; y < r.Bottom; ++y)
      for (Integer x = r.Left; x < r.Right; ++x) n += pixel(g, x, y) == RGB(255, 0, 0);
    return n;
  };
  EXPECT_GT(red(1), 10);
  EXPECT_EQ(red(3), 0);
}

}  // namespace
