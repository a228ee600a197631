// Painting of cells: the order of the steps, the rectangles the user events
// get, typed graphics that do not convert, check boxes by style, rich-text
// cells with Chinese text.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "CoreFixture.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/RichEdit.h"

namespace {

class CellPaintTest : public CoreFixture {
 protected:
  // The pixels of a rectangle of the grid's surface.
  std::vector<COLORREF> pixels(TProbeVynGrid* g, const TRect& r) {
    std::vector<COLORREF> out;
    for (Integer y = r.Top; y < r.Bottom; ++y)
      for (Integer x = r.Left; x < r.Right; ++x) out.push_back(pixel(g, x, y));
    return out;
  }
  // Where two pictures of one band of rows, Width wide, differ: the
  // horizontal extent (lo > hi when they do not), and the pixels of With
  // over it.
  struct Ink {
    Integer lo, hi;
    std::vector<COLORREF> block;
  };
  static Ink difference(const std::vector<COLORREF>& With, const std::vector<COLORREF>& Without, Integer Width) {
    Ink ink{Width, -1, {}};
    for (size_t i = 0; i < With.size(); ++i)
      if (With[i] != Without[i]) {
        ink.lo = std::min(ink.lo, static_cast<Integer>(i % Width));
        ink.hi = std::max(ink.hi, static_cast<Integer>(i % Width));
      }
    for (size_t i = 0; i < With.size(); ++i)
      if (static_cast<Integer>(i % Width) >= ink.lo && static_cast<Integer>(i % Width) <= ink.hi)
        ink.block.push_back(With[i]);
    return ink;
  }
  // Turns the grid right to left and checks that what Ink finds before in
  // the cell lands in the mirrored cell at the mirrored place (ink need not
  // be centred in its square, hence a pixel either way) and looks as it did
  // left to right, not turned over.
  static void expectMirroredAsItReads(TProbeVynGrid* g, const TRect& Cell, const std::function<Ink()>& Find) {
    const Integer w = g->ClientWidth();
    const Ink ltr = Find();
    ASSERT_GE(ltr.hi, 0) << "nothing drawn left to right";
    ASSERT_GE(ltr.lo, Cell.Left);
    ASSERT_LT(ltr.hi, Cell.Right);
    g->SetBiDiMode(TBiDiMode::bdRightToLeft);
    const Ink rtl = Find();
    ASSERT_GE(rtl.hi, 0) << "nothing drawn right to left";
    EXPECT_GE(rtl.lo, w - Cell.Right);
    EXPECT_LT(rtl.hi, w - Cell.Left);
    EXPECT_NEAR(rtl.lo, w - 1 - ltr.hi, 1);
    EXPECT_EQ(rtl.block, ltr.block);
  }
};

TEST_F(CellPaintTest, UserEventsGetTheirRectanglesAndPaintLast) {
  TProbeVynGrid* g = shown();
  g->AddCheckBox(2, 2, true, false);
  TRect drawCell{}, custom{};
  Integer order = 0, drawCellAt = 0, customAt = 0;
  auto h1 = Handle(g->OnDrawCell, [&](TObject*, Integer c, Integer r, TRect& R, TGridDrawState) {
    if (c == 2 && r == 2) drawCell = R, drawCellAt = ++order;
  });
  auto h2 = Handle(g->OnCustomCellDraw,
                   [&](TObject*, TCanvas* C, Integer c, Integer r, TGridDrawState, TRect& R, bool printing) {
                     EXPECT_FALSE(printing);
                     if (c != 2 || r != 2) return;
                     custom = R;
                     customAt = ++order;
                     C->Brush()->SetColor(clRed);
                     C->FillRect(R);
                   });
  repaint(g);
  const TRect cell = g->CellRect(2, 2);
  EXPECT_EQ(custom, cell);
  EXPECT_EQ(drawCell, Rect(cell.Left + 1, cell.Top + 1, cell.Right - 1, cell.Bottom - 1));
  EXPECT_LT(drawCellAt, customAt);
  // Over the check box the user's red shows: the events come last.
  EXPECT_EQ(pixel(g, cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2), static_cast<COLORREF>(0x0000FF));
}

TEST_F(CellPaintTest, TypedGraphicsOfTextThatIsNoNumberPaintAsZero) {
  TProbeVynGrid* g = shown();
  g->AddProgress(1, 1, clRed, clWhite);
  g->AddRating(1, 2, 5, clYellow, clGray);
  g->AddRangeIndicator(1, 3, 10, clRed, clGreen, true);
  g->AddVynProgress(1, 4, 0, 10);
  for (Integer r = 1; r <= 4; ++r) g->SetCells(1, r, u"abc");
  g->SetCellBrushColor(3, 5, clRed);  // painted after them
  EXPECT_NO_THROW(repaint(g));
  EXPECT_TRUE(dialogLog().empty());
  const TRect last = g->CellRect(3, 5);
  EXPECT_EQ(pixel(g, last.Left + 3, last.Top + 3), static_cast<COLORREF>(0x0000FF));
  EXPECT_THROW(g->GetCellInt(1, 4), EVynGridError);  // outside painting the reader still raises
  // The same picture as a real 0.
  const std::vector<COLORREF> text = pixels(g, g->CellRect(1, 4));
  g->SetCells(1, 4, u"0");
  repaint(g);
  EXPECT_EQ(pixels(g, g->CellRect(1, 4)), text);
}

TEST_F(CellPaintTest, AGradientProgressWithAnEmptyRangeShowsNothingDone) {
  TProbeVynGrid* g = shown();
  g->AddVynProgress(1, 2, 5, 5);
  g->SetCells(1, 2, u"7");
  g->AddVynProgress(2, 2, 5, 6);
  g->SetCells(2, 2, u"5");  // 0 % of a real range
  g->SetColWidths(1, g->ColWidths(2));
  EXPECT_NO_THROW(repaint(g));
  const TRect a = g->CellRect(1, 2), b = g->CellRect(2, 2);
  EXPECT_EQ(pixels(g, Rect(a.Left, a.Top, a.Right, a.Bottom)), pixels(g, Rect(b.Left, b.Top, b.Right, b.Bottom)));
}

TEST_F(CellPaintTest, CheckBoxesLookCheckedOrNotInEveryStyle) {
  for (TGridControlStyle style : {TGridControlStyle::csClassic, TGridControlStyle::csFlat, TGridControlStyle::csWinXP,
                                  TGridControlStyle::csTesker, TGridControlStyle::csZUV, TGridControlStyle::csTheme}) {
    TProbeVynGrid* g = shown();
    g->ControlLook()->SetControlStyle(style);
    g->AddCheckBox(1, 1, true, false);
    g->AddCheckBox(2, 1, false, false);
    g->SetColWidths(2, g->ColWidths(1));
    repaint(g);
    const std::vector<COLORREF> on = pixels(g, g->CellRect(1, 1)), off = pixels(g, g->CellRect(2, 1));
    EXPECT_NE(on, off) << static_cast<int>(style);
    // Unchecked is more than the plain cell.
    const std::vector<COLORREF> empty = pixels(g, g->CellRect(3, 1));
    EXPECT_NE(off, empty) << static_cast<int>(style);
    DropAllWindows();
  }
}

// Right to left, a check box lands in its own cell at the mirrored place,
// drawn as it reads, whatever its look and its place in the cell; the cells
// painted after it keep the grid's mirrored mapping.
TEST_F(CellPaintTest, RightToLeftCheckBoxesLandInTheirOwnCellMirrored) {
  const TGridControlStyle styles[] = {TGridControlStyle::csClassic, TGridControlStyle::csFlat,
                                      TGridControlStyle::csWinXP,   TGridControlStyle::csTesker,
                                      TGridControlStyle::csZUV,     TGridControlStyle::csTheme};
  const TAlignment places[] = {TAlignment::taLeftJustify, TAlignment::taCenter, TAlignment::taRightJustify};
  for (TGridControlStyle style : styles)
    for (TAlignment place : places) {
      SCOPED_TRACE(testing::Message() << "style " << static_cast<int>(style) << ", place " << static_cast<int>(place));
      TProbeVynGrid* g = shown();
      g->ControlLook()->SetControlStyle(style);
      auto aligned = Handle(g->OnGetAlignment, [&](TObject*, Integer r, Integer c, TAlignment& h, TVAlignment&) {
        if (c == 2 && r == 2) h = place;
      });
      g->SetCells(3, 2, u"客戶 abc");
      g->SetCells(4, 2, u"xyz");
      const Integer w = g->ClientWidth();
      const TRect cell = g->CellRect(2, 2);
      // What the box adds to the cell's row.
      auto boxInk = [&] {
        repaint(g);
        const std::vector<COLORREF> with = pixels(g, Rect(0, cell.Top, w, cell.Bottom));
        g->RemoveCheckBox(2, 2);
        repaint(g);
        const std::vector<COLORREF> without = pixels(g, Rect(0, cell.Top, w, cell.Bottom));
        g->AddCheckBox(2, 2, true, false);
        return difference(with, without, w);
      };
      g->AddCheckBox(2, 2, true, false);
      expectMirroredAsItReads(g, cell, boxInk);
      DropAllWindows();
    }
}

// Right to left, a header's sort mark (the outlined direction mark, or the
// numbered index mark of a multi-column sort) sits at the mirrored place and
// looks as it does left to right: its number inside it, its edges whole.
TEST_F(CellPaintTest, RightToLeftSortMarksLookAsTheyDoLeftToRight) {
  struct Case {
    const char* name;
    bool index, ascending;
  } cases[] = {
      {"ascending", false, true},
      {"descending", false, false},
      {"index ascending", true, true},
      {"index descending", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TProbeVynGrid* g = shown();
    g->SetFixedColor(clTeal);  // the mark's white edges show on it
    TSortSettings* s = g->SortSettings();
    s->SetColumn(2);
    s->SetDirection(c.ascending ? TSortDirection::sdAscending : TSortDirection::sdDescending);
    if (c.index) {
      s->SetIndexShow(true);
      g->SortIndexes()->AddIndex(2, c.ascending);
    }
    const Integer w = g->ClientWidth();
    const TRect cell = g->CellRect(2, 0);
    // What the mark adds to the header row.
    auto markInk = [&] {
      s->SetShow(false);
      repaint(g);
      const std::vector<COLORREF> without = pixels(g, Rect(0, cell.Top, w, cell.Bottom));
      s->SetShow(true);
      repaint(g);
      return difference(pixels(g, Rect(0, cell.Top, w, cell.Bottom)), without, w);
    };
    expectMirroredAsItReads(g, cell, markInk);
    DropAllWindows();
  }
}

// Right to left, a transparent bitmap and a picture land in their own cell
// at the mirrored place.
TEST_F(CellPaintTest, RightToLeftBitmapsAndPicturesLandInTheirOwnCellMirrored) {
  TBitmap bitmap;
  bitmap.SetSize(12, 12);
  bitmap.Canvas()->Brush()->SetColor(clRed);
  bitmap.Canvas()->FillRect(Rect(0, 0, 12, 12));
  bitmap.Canvas()->Brush()->SetColor(clWhite);  // the transparent colour
  bitmap.Canvas()->FillRect(Rect(0, 0, 1, 1));
  TPicture picture;
  picture.Bitmap()->Assign(&bitmap);
  struct Case {
    const char* name;
    std::function<void(TProbeVynGrid*)> add;
  } cases[] = {
      {"transparent bitmap", [&](TProbeVynGrid* g) { g->AddBitmap(2, 2, &bitmap, true, haLeft, vaTop); }},
      {"picture",
       [&](TProbeVynGrid* g) { g->AddPicture(2, 2, &picture, false, TStretchMode::noStretch, 0, haLeft, vaTop); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TProbeVynGrid* g = shown();
    c.add(g);
    const Integer w = g->ClientWidth();
    const TRect cell = g->CellRect(2, 2);
    // The horizontal extent of red in the cell's row.
    auto red = [&](Integer& lo, Integer& hi) {
      repaint(g);
      lo = w;
      hi = -1;
      for (Integer y = cell.Top; y < cell.Bottom; ++y)
        for (Integer x = 0; x < w; ++x)
          if (pixel(g, x, y) == static_cast<COLORREF>(0x0000FF)) {
            lo = std::min(lo, x);
            hi = std::max(hi, x);
          }
    };
    Integer ltrLo, ltrHi, rtlLo, rtlHi;
    red(ltrLo, ltrHi);
    ASSERT_GE(ltrHi, 0) << "nothing drawn left to right";
    ASSERT_GE(ltrLo, cell.Left);
    ASSERT_LT(ltrHi, cell.Right);
    g->SetBiDiMode(TBiDiMode::bdRightToLeft);
    red(rtlLo, rtlHi);
    ASSERT_GE(rtlHi, 0) << "nothing drawn right to left";
    EXPECT_GE(rtlLo, w - cell.Right);
    EXPECT_LT(rtlHi, w - cell.Left);
    EXPECT_NEAR(rtlLo, w - 1 - ltrHi, 1);
    DropAllWindows();
  }
}

TEST_F(CellPaintTest, TheThemedStyleWithoutVisualStylesPaintsTheClassicBox) {
  TProbeVynGrid* g = shown();
  g->AddCheckBox(1, 1, true, false);
  g->ControlLook()->SetControlStyle(TGridControlStyle::csClassic);
  repaint(g);
  const std::vector<COLORREF> classic = pixels(g, g->CellRect(1, 1));
  g->ControlLook()->SetControlStyle(TGridControlStyle::csTheme);
  GridStateOf(*g).FIsWinXP = false;
  repaint(g);
  EXPECT_EQ(pixels(g, g->CellRect(1, 1)), classic);
}

TEST_F(CellPaintTest, RichTextCellsKeepTheirCharacters) {
  TProbeVynGrid* g = shown();
  ASSERT_NE(g->RichEdit(), nullptr);
  struct Case {
    String cell, plain;
  } cases[] = {
      {u"客戶資料 Müller", u"客戶資料 Müller"},
      {u"{\\rtf1\\ansi {\\b 粗體} and \\u23458?\\u25142?}", u"粗體 and 客戶"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    g->SetCells(1, 1, c.cell);
    g->CellToRich(1, 1, g->RichEdit());
    EXPECT_EQ(Text(g->RichEdit()->Text()), Text(c.plain));
  }
  // What an export writes of a rich cell: its plain text.
  g->SetCells(1, 2, u"{\\rtf1 {\\b 客戶}}");
  String saved;
  g->SaveCell(1, 2, saved);
  EXPECT_EQ(Text(saved), "客戶");
  EXPECT_NO_THROW(repaint(g));
}

TEST_F(CellPaintTest, SizingLinesDrawnTwiceLeaveThePictureAsItWas) {
  TProbeVynGrid* g = shown();
  g->SetCells(1, 1, u"text under the line");
  repaint(g);
  const TRect strip(95, 0, 106, 120), band(0, 55, 300, 66);
  const std::vector<COLORREF> col = pixels(g, strip), row = pixels(g, band);
  g->DrawColSizingLine(100);
  g->DrawRowSizingLine(60);
  EXPECT_NE(pixels(g, strip), col);
  EXPECT_NE(pixels(g, band), row);
  g->DrawColSizingLine(100);
  g->DrawRowSizingLine(60);
  EXPECT_EQ(pixels(g, strip), col);
  EXPECT_EQ(pixels(g, band), row);
}

TEST_F(CellPaintTest, PasswordCellsPaintOneMaskCharacterPerCharacter) {
  TProbeVynGrid* g = shown();
  g->SetCells(1, 2, u"secret");
  g->SetCells(2, 2, u"******");
  g->SetColWidths(2, g->ColWidths(1));
  auto h = Handle(g->OnIsPasswordCell, [](TObject*, Integer r, Integer c, bool& p) { p = c == 1 && r == 2; });
  repaint(g);
  EXPECT_EQ(pixels(g, g->CellRect(1, 2)), pixels(g, g->CellRect(2, 2)));
}

}  // namespace
