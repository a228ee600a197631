// Painting of cells, seen from outside: fixed-cell states, border pens, the
// text calls (flags, links, right to left), radio groups laid out for print,
// rich text on a high-resolution page, the empty area and the date editor's
// change notification.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "CoreFixture.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/QyrHTMLE.h"
#include "platform/core/DateUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Gdi.h"
#include "platform/ui/StdCtrls.h"

namespace {

class CellLooksTest : public CoreFixture {
 protected:
  // The text calls of one paint of the grid into a recording DC.
  std::vector<TGdiRecord> textCalls(TProbeVynGrid* g) {
    std::vector<TGdiRecord> out;
    for (const TGdiRecord& r : allCalls(g))
      if (!r.Text.empty()) out.push_back(r);
    return out;
  }
  // The first text call that drew Text.
  static const TGdiRecord* find(const std::vector<TGdiRecord>& calls, const String& text) {
    auto it = std::find_if(calls.begin(), calls.end(), [&](const TGdiRecord& r) { return r.Text == text; });
    return it == calls.end() ? nullptr : &*it;
  }
};

// Hover, pressed and the pressed drop-down button each take their own
// gradient; the pressed cell with a button keeps the hover look on the other
// part.
TEST_F(CellLooksTest, FixedCellsShowHoverPressedAndDropDownStates) {
  TProbeVynGrid* g = shown();
  g->SetLook(TGridLook::glXP);
  g->SetHoverFixedCells(THoverFixedCells::hfAll);
  TControlLook* L = g->ControlLook();
  // Plain colours for each state, so that each part reads as one colour.
  L->SetFixedGradientHoverFrom(clLime);
  L->SetFixedGradientHoverTo(clLime);
  L->SetFixedGradientHoverMirrorFrom(clLime);
  L->SetFixedGradientHoverMirrorTo(clLime);
  L->SetFixedGradientDownFrom(clBlue);
  L->SetFixedGradientDownTo(clBlue);
  L->SetFixedGradientDownMirrorFrom(clBlue);
  L->SetFixedGradientDownMirrorTo(clBlue);
  const COLORREF lime = RGB(0, 255, 0), blue = RGB(0, 0, 255);
  const TRect cell = g->CellRect(2, 0);
  const Integer left = cell.Left + 4, right = cell.Right - 3;
  struct Case {
    bool hot, down, button, buttonDown;
    COLORREF left, right;  // 0: neither state colour
  } cases[] = {
      {false, false, false, false, 0, 0},
      {true, false, false, false, lime, lime},
      {true, true, false, false, blue, blue},
      {true, false, true, false, lime, lime},
      // The mouse down away from the button: the cell pressed, the button hot.
      {true, true, true, false, blue, lime},
      // The button pressed: the cell hot, the button pressed.
      {true, true, true, true, lime, blue},
  };
  for (const Case& c : cases) {
    GridStateOf(*g).FHoverFixedX = c.hot ? 2 : 3;  // another fixed cell than this one
    GridStateOf(*g).FHoverFixedY = 0;
    GridStateOf(*g).FMouseDownMove = c.down;
    GridStateOf(*g).FDropDownDown = c.buttonDown;
    L->SetFixedDropDownButton(c.button);
    repaint(g);
    for (auto [x, want] : {std::pair{left, c.left}, std::pair{right, c.right}})
      for (Integer y = cell.Top + 3; y < cell.Bottom - 3; ++y) {
        const COLORREF got = pixel(g, x, y);
        if (want) {
          ASSERT_EQ(got, want) << c.hot << c.down << c.button << c.buttonDown << " at " << x << "," << y;
        } else {
          ASSERT_TRUE(got != lime && got != blue) << x << "," << y;
        }
      }
  }
}

TEST_F(CellLooksTest, BordersTakeEachSidesPenFromTheEvent) {
  TProbeVynGrid* g = shown();
  g->SetLook(TGridLook::glClassic);
  auto h1 = Handle(g->OnGetCellBorder, [](TObject*, Integer r, Integer c, TPen* pen, TCellBorders& b) {
    if (c == 2 && r == 2) {
      b = TCellBorders{TCellBorder::cbLeft, TCellBorder::cbTop, TCellBorder::cbRight, TCellBorder::cbBottom};
      pen->SetColor(clBlack);
    }
  });
  auto h2 = Handle(g->OnGetCellBorderProp, [](TObject*, Integer r, Integer c, TPen* l, TPen* t, TPen* rt, TPen* bt) {
    if (c != 2 || r != 2) return;
    l->SetColor(clRed);
    t->SetColor(clLime);
    rt->SetColor(clBlue);
    bt->SetColor(clYellow);
  });
  g->BordersOn = true;
  repaint(g);
  const TRect R = g->CellRect(2, 2);
  const Integer midX = (R.Left + R.Right) / 2, midY = (R.Top + R.Bottom) / 2;
  auto along = [&](Integer x0, Integer y0, Integer dx, Integer dy, COLORREF want) {
    // The side's colour shows within two pixels of the edge.
    for (Integer i = 0; i < 3; ++i)
      if (pixel(g, x0 + i * dx, y0 + i * dy) == want) return true;
    return false;
  };
  EXPECT_TRUE(along(R.Left, midY, 1, 0, RGB(255, 0, 0)));
  EXPECT_TRUE(along(midX, R.Top, 0, 1, RGB(0, 255, 0)));
  EXPECT_TRUE(along(R.Right - 1, midY, -1, 0, RGB(0, 0, 255)));
  EXPECT_TRUE(along(midX, R.Bottom - 1, 0, -1, RGB(255, 255, 0)));
  // A neighbour without borders shows none of them.
  const TRect n = g->CellRect(3, 3);
  for (Integer x = n.Left; x < n.Right; ++x)
    for (COLORREF c : {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)})
      ASSERT_NE(pixel(g, x, (n.Top + n.Bottom) / 2), c);
}

TEST_F(CellLooksTest, TextFlagsFollowWrappingLinesAndEllipsis) {
  struct Case {
    const char16_t* text;
    bool wrap, multiline, enh;
    UINT want, notWanted;
  } cases[] = {
      {u"one line", false, false, false, DT_SINGLELINE, DT_END_ELLIPSIS | DT_WORDBREAK},
      {u"one line", false, false, true, DT_SINGLELINE | DT_END_ELLIPSIS, DT_WORDBREAK},
      {u"one line", true, false, false, DT_WORDBREAK, DT_SINGLELINE},
      {u"one line", true, false, true, DT_WORDBREAK | DT_END_ELLIPSIS, DT_SINGLELINE},
      {u"two\r\nlines", false, true, false, 0, DT_SINGLELINE | DT_WORDBREAK},
      {u"two\r\nlines", true, true, true, DT_WORDBREAK, DT_SINGLELINE | DT_END_ELLIPSIS},
  };
  for (const Case& c : cases) {
    TProbeVynGrid* g = shown();
    g->SetWordWrap(c.wrap);
    g->SetMultilineCells(c.multiline);
    g->SetEnhTextSize(c.enh);
    g->SetCells(1, 1, c.text);
    const std::vector<TGdiRecord> calls = textCalls(g);
    const TGdiRecord* r = find(calls, c.text);
    ASSERT_NE(r, nullptr) << Text(c.text);
    const UINT flags = static_cast<UINT>(r->Args.at(4));
    EXPECT_EQ(flags & c.want, c.want) << Text(c.text) << c.wrap << c.multiline << c.enh;
    EXPECT_EQ(flags & c.notWanted, 0u) << Text(c.text) << c.wrap << c.multiline << c.enh;
    EXPECT_EQ(flags & (DT_NOPREFIX | DT_EXPANDTABS), static_cast<UINT>(DT_NOPREFIX | DT_EXPANDTABS));
    DropAllWindows();
  }
}

TEST_F(CellLooksTest, LinksShowWithoutTheirSchemeUnlessFull) {
  struct Case {
    bool full;
    const char16_t* shown;
  } cases[] = {{false, u"example.com/a"}, {true, u"http://example.com/a"}};
  for (const Case& c : cases) {
    TProbeVynGrid* g = shown();
    g->SetURLShow(true);
    g->SetURLFull(c.full);
    g->SetCells(1, 2, u"http://example.com/a");  // away from the selected cell
    g->SetCells(1, 3, u"no link here");
    const std::vector<TGdiRecord> calls = textCalls(g);
    const TGdiRecord* link = find(calls, c.shown);
    ASSERT_NE(link, nullptr) << c.full;
    EXPECT_NE(find(calls, u"no link here"), nullptr);
    // On the screen the link shows in the link colour, the plain text not.
    repaint(g);
    auto coloured = [&](Integer row) {
      const TRect R = g->CellRect(1, row);
      Integer n = 0;
      for (Integer y = R.Top; y < R.Bottom; ++y)
        for (Integer x = R.Left; x < R.Right; ++x) {
          const COLORREF p = pixel(g, x, y);
          n += GetBValue(p) > 0xC0 && GetRValue(p) < 0x40 && GetGValue(p) < 0x40;
        }
      return n;
    };
    EXPECT_GT(coloured(2), 10);
    EXPECT_EQ(coloured(3), 0);
    DropAllWindows();
  }
}

// Right to left: left-aligned text goes to the cell's mirrored place, right
// aligned and read right to left; the grid's mapping is back to normal after.
TEST_F(CellLooksTest, RightToLeftTextIsDrawnAtTheMirroredPlace) {
  TProbeVynGrid* g = shown();
  g->SetCells(1, 1, u"客戶 abc");
  const TGdiRecord* ltr = nullptr;
  const std::vector<TGdiRecord> before = textCalls(g);
  ltr = find(before, u"客戶 abc");
  ASSERT_NE(ltr, nullptr);
  g->SetBiDiMode(TBiDiMode::bdRightToLeft);
  const std::vector<TGdiRecord> after = textCalls(g);
  const TGdiRecord* rtl = find(after, u"客戶 abc");
  ASSERT_NE(rtl, nullptr);
  const Integer w = g->ClientWidth();
  EXPECT_EQ(rtl->Args.at(0), w - ltr->Args.at(2));
  EXPECT_EQ(rtl->Args.at(2), w - ltr->Args.at(0));
  const UINT flags = static_cast<UINT>(rtl->Args.at(4));
  EXPECT_TRUE(flags & DT_RTLREADING);
  EXPECT_TRUE(flags & DT_RIGHT);
}

// The same on the grid's surface: the red text's ink lies where the left to
// right paint put it, mirrored across the client area, and nowhere near its
// old place.
TEST_F(CellLooksTest, RightToLeftTextInkLandsAtTheMirroredPixels) {
  TProbeVynGrid* g = shown();
  g->Font()->SetColor(clRed);
  // Not the current cell: the selected look would paint its text white.
  g->SetCells(2, 2, u"客戶 abc");
  const TRect cell = g->CellRect(2, 2);
  const Integer w = g->ClientWidth();
  // The horizontal extent of reddish pixels in the cell's row.
  auto ink = [&](Integer& lo, Integer& hi) {
    lo = w;
    hi = -1;
    for (Integer y = cell.Top; y < cell.Bottom; ++y)
      for (Integer x = 0; x < w; ++x) {
        const COLORREF c = pixel(g, x, y);
        if (GetRValue(c) > GetGValue(c) + 80 && GetRValue(c) > GetBValue(c) + 80) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
      }
  };
  Integer ltrLo, ltrHi;
  ink(ltrLo, ltrHi);
  ASSERT_GE(ltrHi, 0) << "no text drawn left to right";
  ASSERT_GE(ltrLo, cell.Left);
  ASSERT_LT(ltrHi, cell.Right);
  g->SetBiDiMode(TBiDiMode::bdRightToLeft);
  repaint(g);
  Integer rtlLo, rtlHi;
  ink(rtlLo, rtlHi);
  ASSERT_GE(rtlHi, 0) << "no text drawn right to left";
  // Glyph bearings differ a little between the two ends of the text.
  EXPECT_NEAR(rtlLo, w - 1 - ltrHi, 3);
  EXPECT_NEAR(rtlHi, w - 1 - ltrLo, 3);
  EXPECT_GT(rtlLo, cell.Right);
}

TEST_F(CellLooksTest, RadioGroupsLayOutByScaleAndDirection) {
  TProbeVynGrid* g = shown();
  auto options = std::make_unique<TStringList>();
  for (const char16_t* s : {u"甲", u"乙", u"丙"}) options->Add(s);
  HDC dc = CreateRecordingDC(300, 300, false);
  TCanvas canvas;
  canvas.SetHandle(dc);
  canvas.Font()->Assign(g->Font());
  const Integer h = canvas.TextHeight(u"gh"), rs = g->ControlLook()->RadioSize();
  struct Case {
    TRect R;
    double scale;
    bool upward;
    std::vector<Integer> ys;  // the labels' tops, in order
    Integer labelX;
  } cases[] = {
      {Rect(10, 100, 110, 100 + 3 * h + 4), 1.0, false, {100, 100 + h, 100 + 2 * h}, 12 + rs + 4},
      {Rect(10, 100, 110, 100 + 3 * h + 4), 2.0, false, {100, 100 + h, 100 + 2 * h}, 12 + 2 * (rs + 4)},
      // A y-up page: the options go towards smaller y.
      {Rect(10, 200, 110, 200 - 3 * h - 4), 1.0, true, {200, 200 - h, 200 - 2 * h}, 12 + rs + 4},
      // Room for two: the third is not drawn.
      {Rect(10, 100, 110, 100 + h + 3), 1.0, false, {100, 100 + h}, 12 + rs + 4},
  };
  for (const Case& c : cases) {
    ClearRecordedCalls(dc);
    g->DrawRadioButton(&canvas, c.R, 3, 1, false, false, options.get(), false, 1, 1, TGridControlStyle::csClassic,
                       c.scale, c.upward);
    std::vector<Integer> ys;
    for (const TGdiRecord& r : GetRecordedCalls(dc))
      if (!r.Text.empty()) {
        ys.push_back(r.Args.at(1));
        EXPECT_EQ(r.Args.at(0), c.labelX) << c.scale;
      }
    EXPECT_EQ(ys, c.ys) << c.scale << c.upward;
  }
  canvas.SetHandle(nullptr);
  DeleteDC(dc);
}

// The same rich cell on a 192 dpi page comes out twice as big as on a
// 96 dpi one and stays inside its rectangle: the twips rectangle follows the
// page's resolution, so the lines break earlier.
TEST_F(CellLooksTest, RichTextCellsScaleWithThePagesResolution) {
  TProbeVynGrid* g = shown();
  g->SetCells(1, 1, u"{\\rtf1\\ansi {\\b 客戶} and more words\\par second line of the cell}");
  auto ink = [&](Integer dpi) {
    HDC dc = CreateRecordingDC(600, 300, true);
    SetDCResolution(dc, dpi, dpi);
    TCanvas canvas;
    canvas.SetHandle(dc);
    canvas.Brush()->SetColor(clWhite);
    canvas.FillRect(Rect(0, 0, 600, 300));
    g->DrawRichTextCell(1, 1, Rect(0, 0, 160, 300), &canvas);
    TRect r{600, 300, 0, 0};
    for (Integer y = 0; y < 300; ++y)
      for (Integer x = 0; x < 600; ++x)
        if (GetPixel(dc, x, y) != RGB(255, 255, 255)) {
          r.Left = std::min(r.Left, x);
          r.Top = std::min(r.Top, y);
          r.Right = std::max(r.Right, x + 1);
          r.Bottom = std::max(r.Bottom, y + 1);
        }
    canvas.SetHandle(nullptr);
    DeleteDC(dc);
    return r;
  };
  const TRect at96 = ink(96), at192 = ink(192);
  ASSERT_LT(at96.Left, at96.Right);
  EXPECT_LE(at96.Right, 160);
  EXPECT_LE(at192.Right, 160);
  EXPECT_GT(at192.Bottom, at96.Bottom * 3 / 2);
}

TEST_F(CellLooksTest, TheEmptyAreaTakesTheGradientOnlyWhereNoCellIs) {
  struct Case {
    Integer cols, rows;
    TColor to;
    bool right, below;
  } cases[] = {
      {3, 3, clRed, true, true},    {30, 3, clRed, false, true},
      {3, 30, clRed, true, false},  {30, 30, clRed, false, false},  // rows and columns run on: nothing
      {3, 3, clNone, false, false},                                 // a gradient without its end colour
  };
  for (const Case& c : cases) {
    TProbeVynGrid* g = shown(c.cols, c.rows);
    g->BackGround()->SetColor(clRed);
    g->BackGround()->SetColorTo(c.to);
    g->BackGround()->SetDisplay(TBackGroundDisplay::bdGradientHorz);
    g->BackGround()->SetCells(TBackGroundCells::bcFixed);
    repaint(g);
    const COLORREF red = RGB(255, 0, 0);
    const Integer w = g->ClientWidth(), hgt = g->ClientHeight();
    // Away from the fixed cells, which take the background here.
    EXPECT_EQ(pixel(g, w - 3, 40) == red, c.right) << c.cols << "x" << c.rows;
    EXPECT_EQ(pixel(g, 100, hgt - 3) == red, c.below) << c.cols << "x" << c.rows;
    // Cells keep their own colour.
    EXPECT_NE(pixel(g, g->CellRect(1, 1).Left + 3, g->CellRect(1, 1).Top + 3), red);
    DropAllWindows();
  }
}

// The date editor's change reports the picked date, or 0 when the date is
// no date; a change from another window is not the grid's.
TEST_F(CellLooksTest, TheDateEditorsChangeReportsTheDateOrZero) {
  TProbeVynGrid* g = shown();
  auto* editor = new TEdit(g);
  editor->SetParent(form);
  editor->HandleNeeded();
  GridStateOf(*g).EditDate = editor;
  auto* other = new TEdit(form);
  other->SetParent(form);
  other->HandleNeeded();
  g->SetCol(2);
  g->SetRow(3);
  std::vector<std::tuple<Integer, Integer, double>> got;
  auto h = Handle(g->OnDateTimeChange,
                  [&](TObject*, Integer c, Integer r, TDateTime d) { got.emplace_back(c, r, double(d)); });
  struct Case {
    WORD y, m, d;
    bool fromEditor;
    double want;  // -1: no event
  } cases[] = {
      {2024, 2, 29, true, double(EncodeDate(2024, 2, 29))},
      {2023, 2, 29, true, 0},  // no such day
      {2024, 13, 1, true, 0},
      {0, 5, 1, true, 0},
      {2024, 0, 1, true, 0},
      {2024, 5, 0, true, 0},
      {2024, 5, 1, false, -1},
  };
  for (const Case& c : cases) {
    got.clear();
    NMDATETIMECHANGE nm{};
    nm.nmhdr.hwndFrom = c.fromEditor ? editor->Handle() : other->Handle();
    nm.nmhdr.code = static_cast<UINT>(DTN_DATETIMECHANGE);
    nm.dwFlags = GDT_VALID;
    nm.st.wYear = c.y;
    nm.st.wMonth = c.m;
    nm.st.wDay = c.d;
    SendMessage(g->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
    if (c.want < 0) {
      EXPECT_TRUE(got.empty());
      continue;
    }
    ASSERT_EQ(got.size(), 1u) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(std::get<0>(got[0]), 2);
    EXPECT_EQ(std::get<1>(got[0]), 3);
    EXPECT_EQ(std::get<2>(got[0]), c.want) << c.y << "-" << c.m << "-" << c.d;
  }
}

// A markup cell draws what DrawMarkup draws at the cell's text place:
// Chinese runs, bold and an anchor in the link colour.
TEST_F(CellLooksTest, MarkupCellsDrawWhatDrawMarkupDrawsAtTheSamePlace) {
  TProbeVynGrid* g = shown();
  g->SetColWidths(1, 220);
  const String markup = u"<b>客戶</b> 資料 <a href=\"x\">連結</a>";
  g->SetCells(1, 2, u"plain");  // where plain text starts shows the text place
  g->SetCells(1, 3, markup);
  auto inCell = [&](const std::vector<TGdiRecord>& calls, const TRect& R) {
    std::vector<std::tuple<String, Integer, Integer, COLORREF>> out;
    for (const TGdiRecord& r : calls)
      if (!r.Text.empty() && r.Args.at(0) >= R.Left && r.Args.at(0) < R.Right && r.Args.at(1) >= R.Top &&
          r.Args.at(1) < R.Bottom)
        out.emplace_back(r.Text, r.Args.at(0), r.Args.at(1), r.TextColor);
    return out;
  };
  const std::vector<TGdiRecord> calls = textCalls(g);
  const TGdiRecord* plain = find(calls, u"plain");
  ASSERT_NE(plain, nullptr);
  const TRect p2 = g->CellRect(1, 2), p3 = g->CellRect(1, 3);
  const auto got = inCell(calls, p3);
  ASSERT_FALSE(got.empty());
  // The markup's rectangle: the plain text's, one row down, one pixel left.
  const Integer dy = p3.Top - p2.Top;
  TDrawMarkupParams m;
  m.Text = markup;
  m.R = Rect(plain->Args.at(0) - 1, plain->Args.at(1) + dy, plain->Args.at(2), plain->Args.at(3) + dy);
  m.XPos = m.R.Left;
  m.YPos = m.R.Top;
  m.WordWrap = true;
  m.ResFactor = 0.0;
  m.URLColor = g->URLColor();
  HDC dc = CreateRecordingDC(g->Width(), g->Height(), true);
  TCanvas canvas;
  canvas.SetHandle(dc);
  canvas.Font()->Assign(g->Font());
  DrawMarkup(&canvas, m);
  const auto want = inCell(GetRecordedCalls(dc), p3);
  canvas.SetHandle(nullptr);
  DeleteDC(dc);
  EXPECT_EQ(got, want);
  // The anchor is in the link colour.
  bool link = false;
  for (const auto& t : got)
    link |= std::get<0>(t) == u"連" && std::get<3>(t) == static_cast<COLORREF>(ColorToRGB(g->URLColor()));
  EXPECT_TRUE(link);
}

// The sort mark sits after the header's text, in the header, pointing up
// when ascending and down when descending; with IndexShow every sorted
// column shows its number.
TEST_F(CellLooksTest, SortMarksFollowTheDirectionAndTheIndexes) {
  struct Case {
    bool indexShow;
    TSortDirection direction;
    bool apexUp;
  } cases[] = {
      {false, TSortDirection::sdAscending, true},
      {false, TSortDirection::sdDescending, false},
  };
  for (const Case& c : cases) {
    TProbeVynGrid* g = shown();
    g->SetCells(2, 0, u"Name");
    g->SortSettings()->SetShow(true);
    g->SortSettings()->SetColumn(2);
    g->SortSettings()->SetDirection(c.direction);
    const std::vector<TGdiRecord> calls = allCalls(g);
    const TRect h = g->CellRect(2, 0);
    const TGdiRecord* text = find(calls, u"Name");
    ASSERT_NE(text, nullptr);
    // The mark's lines: grey and white pen lines inside the header.
    Integer top = h.Bottom, bottom = h.Top, left = h.Right;
    for (const TGdiRecord& r : calls) {
      if (r.Call != "LineTo" || (r.PenColor != 0x808080 && r.PenColor != 0xFFFFFF)) continue;
      const Integer x = r.Args.at(0), y = r.Args.at(1);
      if (x < h.Left || x >= h.Right || y <= h.Top + 1 || y >= h.Bottom - 1) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
    ASSERT_LT(top, bottom) << "no mark";
    EXPECT_GT(left, text->Args.at(0) + g->Canvas()->TextWidth(u"Name"));
    // The apex is the one corner alone on its side.
    Integer atTop = 0;
    for (const TGdiRecord& r : calls)
      if (r.Call == "LineTo" && r.Args.at(1) == top && r.Args.at(0) >= h.Left && r.Args.at(0) < h.Right) ++atTop;
    EXPECT_EQ(atTop == 1, c.apexUp) << static_cast<int>(c.direction);
    DropAllWindows();
  }
  // Two sorted columns with their numbers.
  TProbeVynGrid* g = shown();
  g->SortSettings()->SetShow(true);
  g->SortSettings()->SetIndexShow(true);
  g->SortSettings()->SetColumn(3);
  g->SortIndexes()->AddIndex(3, true);
  g->SortIndexes()->AddIndex(1, false);
  const std::vector<TGdiRecord> calls = allCalls(g);
  auto numberIn = [&](Integer col) {
    const TRect h = g->CellRect(col, 0);
    for (const TGdiRecord& r : calls)
      if ((r.Text == u"1" || r.Text == u"2") && r.Args.at(0) >= h.Left && r.Args.at(0) < h.Right &&
          r.Args.at(1) < h.Bottom)
        return r.Text;
    return String();
  };
  EXPECT_EQ(Text(numberIn(3)), "1");
  EXPECT_EQ(Text(numberIn(1)), "2");
  EXPECT_EQ(Text(numberIn(2)), "");
}

// Tree lines: a child in the middle of its node runs its line through the
// row; the last child before a row without a node level stops at its
// middle; so does the grid's last row.
TEST_F(CellLooksTest, TreeLinesStopAtTheLastChild) {
  TProbeVynGrid* g = shown(3, 8);
  g->SetColWidths(0, 60);
  g->AddNode(1, 4);  // rows 2 to 4 under row 1; row 5 outside any node
  g->AddNode(6, 2);  // row 7, the grid's last row
  g->CellNode()->SetTreeColor(clRed);
  g->CellNode()->SetShowTreeFull(false);
  repaint(g);
  const COLORREF red = RGB(255, 0, 0);
  // Red in column 0 of a row between its top and bottom fractions.
  auto redBetween = [&](Integer row, double from, double to) {
    const TRect R = g->CellRect(0, row);
    const Integer y0 = R.Top + static_cast<Integer>((R.Bottom - R.Top) * from);
    const Integer y1 = R.Top + static_cast<Integer>((R.Bottom - R.Top) * to);
    for (Integer y = y0; y < y1; ++y)
      for (Integer x = R.Left; x < R.Right; ++x)
        if (pixel(g, x, y) == red) return true;
    return false;
  };
  struct Case {
    Integer row;
    bool upper, lower;
  } cases[] = {{2, true, true}, {3, true, true}, {4, true, false}, {5, false, false}, {7, true, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(redBetween(c.row, 0.05, 0.4), c.upper) << c.row;
    EXPECT_EQ(redBetween(c.row, 0.65, 0.95), c.lower) << c.row;
  }
  // The node rows themselves carry no connector above them.
  EXPECT_FALSE(redBetween(1, 0.05, 0.3));
}

// A button is drawn where GetCellControlRect says it is, by its alignment.
TEST_F(CellLooksTest, ButtonsAreDrawnWhereTheirControlRectSays) {
  TProbeVynGrid* g = shown(5, 6);
  g->SetColWidths(1, 120);
  g->SetRowHeights(1, 40);
  g->SetRowHeights(2, 40);
  g->SetRowHeights(3, 40);
  g->AddButton(1, 1, 40, 20, u"L", haLeft, vaTop);
  g->AddButton(1, 2, 40, 20, u"R", haRight, vaBottom);
  g->AddButton(1, 3, 40, 20, u"C", haCenter, vaCenter);
  const std::vector<TGdiRecord> calls = textCalls(g);
  struct Case {
    Integer row;
    const char16_t* caption;
    int h, v;  // -1 at the start, 1 at the end, 0 centred
  } cases[] = {{1, u"L", -1, -1}, {2, u"R", 1, 1}, {3, u"C", 0, 0}};
  for (const Case& c : cases) {
    const TRect cell = g->CellRect(1, c.row), b = g->GetCellControlRect(1, c.row);
    ASSERT_EQ(b.Width(), 40) << c.row;
    ASSERT_EQ(b.Height(), 20) << c.row;
    EXPECT_TRUE(b.Left >= cell.Left && b.Right <= cell.Right && b.Top >= cell.Top && b.Bottom <= cell.Bottom);
    const TGdiRecord* t = find(calls, c.caption);
    ASSERT_NE(t, nullptr) << c.row;
    // The caption's rectangle lies in the button.
    EXPECT_GE(t->Args.at(0), b.Left);
    EXPECT_LE(t->Args.at(2), b.Right + 1);
    EXPECT_GE(t->Args.at(1), b.Top);
    EXPECT_LE(t->Args.at(3), b.Bottom);
    const Integer roomL = b.Left - cell.Left, roomR = cell.Right - b.Right;
    const Integer roomT = b.Top - cell.Top, roomB = cell.Bottom - b.Bottom;
    // Which side has the more room, by the alignment.
    auto side = [](Integer before, Integer after) { return before + 3 < after ? -1 : after + 3 < before ? 1 : 0; };
    EXPECT_EQ(side(roomL, roomR), c.h) << c.row;
    EXPECT_EQ(side(roomT, roomB), c.v) << c.row;
  }
}

}  // namespace
