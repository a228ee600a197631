// Writes PNG sheets of the GDI primitives and classic frame controls, at
// actual size and enlarged, so that a person can check the pixels.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/Gdi.h"

namespace {

// Builds two grids of small drawing tests and saves each as a PNG plus a four-times enlargement:
// one grid of GDI shapes, pens, brushes, regions and blits, and one of DrawEdge and
// DrawFrameControl output. Each Cell pairs a name with a callback that draws into a 40 x 40 area.
// Primitives and Controls build the cell lists. Sheet lays the cells out in 48-pixel squares and
// isolates each callback's DC changes with SaveDC and RestoreDC. main writes both sheets into the
// folder given as the first argument, or the current folder, and exits with 1 if any PNG failed.
struct Cell {
  const char* name;
  std::function<void(HDC, RECT)> draw;
};

// Side of each square cell in pixels; callbacks get the cell less a 4-pixel margin on every side,
// so their drawing area is 40 x 40.
constexpr int kCell = 48;

HPEN Pen(int style, int width, COLORREF c) { return CreatePen(style, width, c); }

// Draws cells in a grid on a white bitmap and saves it (and a 4x copy).
bool Sheet(const std::string& folder, const char* name, const std::vector<Cell>& cells, int columns) {
  // Rounds up so a partial last row still gets space: the 28 control cells in 8 columns give (28 +
  // 7) / 8 = 4 rows, a 384 x 192 sheet.
  int rows = static_cast<int>((cells.size() + columns - 1) / columns);
  int w = columns * kCell, h = rows * kCell;
  HDC screen = GetDC(0);
  HDC dc = CreateCompatibleDC(screen);
  // The bitmaps are made compatible with the screen DC rather than the memory DC, because a new
  // memory DC holds only a one-pixel monochrome bitmap.
  HBITMAP bm = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ oldBm = SelectObject(dc, bm);
  RECT all{0, 0, w, h};
  // A new compatible bitmap's contents are undefined, so the sheet is painted white before any
  // cell is drawn.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  for (std::size_t i = 0; i < cells.size(); ++i) {
    int cx = static_cast<int>(i % columns) * kCell, cy = static_cast<int>(i / columns) * kCell;
    RECT frame{cx, cy, cx + kCell, cy + kCell};
    HBRUSH line = CreateSolidBrush(RGB(220, 220, 255));
    // The frame is drawn before the clip is set, so it lands on the cell border itself.
    FrameRect(dc, &frame, line);
    DeleteObject(line);
    int saved = SaveDC(dc);
    // Clips one pixel inside the frame on every side, so a drawing that spills past its area
    // cannot cover the frame or a neighbouring cell.
    IntersectClipRect(dc, cx + 1, cy + 1, cx + kCell - 1, cy + kCell - 1);
    // Moves the origin so callbacks draw in local coordinates 0 to 40 whatever their cell; for
    // cell 7 of 6 columns, cx = cy = 48 and the origin is (52, 52).
    SetViewportOrgEx(dc, cx + 4, cy + 4, nullptr);
    cells[i].draw(dc, RECT{0, 0, kCell - 8, kCell - 8});
    // Undoes the clip, the origin and mode changes such as SetROP2 or SetPolyFillMode that a
    // callback makes, so no cell's state carries into the next.
    RestoreDC(dc, saved);
  }
  bool ok = SaveBitmapToPng(bm, Utf8ToString(folder + "/" + name + ".png"));
  // Enlarged copy: every pixel becomes a 4 x 4 block.
  HDC big = CreateCompatibleDC(screen);
  HBITMAP bigBm = CreateCompatibleBitmap(screen, w * 4, h * 4);
  HGDIOBJ oldBig = SelectObject(big, bigBm);
  SetStretchBltMode(big, COLORONCOLOR);
  // COLORONCOLOR repeats or drops whole pixels rather than blending them, so the enlargement keeps
  // hard edges.
  StretchBlt(big, 0, 0, w * 4, h * 4, dc, 0, 0, w, h, SRCCOPY);
  // The save runs before && ok, so the enlarged copy is still written when the first save failed,
  // and the result is false if either failed.
  ok = SaveBitmapToPng(bigBm, Utf8ToString(folder + "/" + name + "-x4.png")) && ok;
  SelectObject(big, oldBig);
  DeleteObject(bigBm);
  DeleteDC(big);
  // Each bitmap is deselected before it is deleted, because GDI will not delete a bitmap that is
  // still selected into a DC.
  SelectObject(dc, oldBm);
  DeleteObject(bm);
  DeleteDC(dc);
  ReleaseDC(0, screen);
  std::printf("%s %s/%s.png and %s-x4.png\n", ok ? "wrote" : "could not write", folder.c_str(), name, name);
  return ok;
}

std::vector<Cell> Primitives() {
  std::vector<Cell> c;
  // shape returns a callback for kind 0 rectangle, 1 ellipse, 2 round rect or any other value the
  // fixed star; brushKind 0 is solid orange, 1 a green diagonal cross hatch, anything else the
  // stock hollow brush. Shapes are inset 2 pixels, so a rectangle spans (2, 2) to (38, 38).
  auto shape = [](int kind, int penStyle, int width, int brushKind) {
    return [=](HDC dc, RECT r) {
      HPEN pen = Pen(penStyle, width, RGB(0, 0, 128));
      HBRUSH brush = brushKind == 0   ? CreateSolidBrush(RGB(255, 200, 0))
                     : brushKind == 1 ? CreateHatchBrush(HS_DIAGCROSS, RGB(0, 128, 0))
                                      : static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
      HGDIOBJ op = SelectObject(dc, pen), ob = SelectObject(dc, brush);
      switch (kind) {
        case 0: Rectangle(dc, r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2); break;
        case 1: Ellipse(dc, r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2); break;
        case 2: RoundRect(dc, r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2, 14, 10); break;
        default: {
          POINT star[5];
          for (int k = 0; k < 5; ++k) {
            // The five points visit every second corner of a pentagram, so the outline crosses
            // itself and encloses the centre pentagon twice; the default ALTERNATE mode leaves
            // that centre empty, and WINDING fills it.
            static const int xs[5] = {20, 32, 4, 36, 8}, ys[5] = {2, 36, 14, 14, 36};
            star[k] = POINT{xs[k], ys[k]};
          }
          Polygon(dc, star, 5);
        }
      }
      SelectObject(dc, op);
      SelectObject(dc, ob);
      DeleteObject(pen);
      DeleteObject(brush);
    };
  };
  c.push_back({"rectangle", shape(0, PS_SOLID, 1, 0)});
  c.push_back({"rectangle null pen", shape(0, PS_NULL, 1, 0)});
  c.push_back({"rectangle pen 5", shape(0, PS_SOLID, 5, 0)});
  // PS_INSIDEFRAME keeps the 5-pixel pen inside the bounds, whereas the plain 5-pixel pen of the
  // previous cell is centred on the edge.
  c.push_back({"rectangle inside frame 5", shape(0, PS_INSIDEFRAME, 5, 0)});
  c.push_back({"ellipse", shape(1, PS_SOLID, 1, 0)});
  c.push_back({"ellipse hatched", shape(1, PS_SOLID, 1, 1)});
  c.push_back({"ellipse pen 4", shape(1, PS_SOLID, 4, 2)});
  c.push_back({"round rect", shape(2, PS_SOLID, 1, 0)});
  c.push_back({"star alternate", shape(3, PS_SOLID, 1, 0)});
  // Sets WINDING before running the same star callback; Sheet's RestoreDC puts the default fill
  // mode back for the cells after it.
  c.push_back({"star winding", [shape](HDC dc, RECT r) {
                 SetPolyFillMode(dc, WINDING);
                 shape(3, PS_SOLID, 1, 0)(dc, r);
               }});
  c.push_back({"lines", [](HDC dc, RECT) {
                 // Fans nine lines from (20, 20) to the top edge at x = 0, 5, ..., 40, and nine to
                 // the right edge at y = 0, 5, ..., 40, covering many slopes.
                 for (int k = 0; k <= 8; ++k) {
                   MoveToEx(dc, 20, 20, nullptr);
                   LineTo(dc, k * 5, 0);
                   MoveToEx(dc, 20, 20, nullptr);
                   LineTo(dc, 40, k * 5);
                 }
               }});
  c.push_back({"pen styles", [](HDC dc, RECT) {
                 const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
                 SetBkColor(dc, RGB(255, 160, 160));
                 // Each style is drawn twice: at y = 2 + 4k in OPAQUE mode, where the gaps are
                 // painted with the pink background colour, and at y = 22 + 4k in TRANSPARENT
                 // mode, where the gaps stay white.
                 for (int k = 0; k < 5; ++k) {
                   SetBkMode(dc, OPAQUE);
                   HPEN p = Pen(styles[k], 1, 0);
                   HGDIOBJ o = SelectObject(dc, p);
                   MoveToEx(dc, 0, 2 + 4 * k, nullptr);
                   LineTo(dc, 40, 2 + 4 * k);
                   SetBkMode(dc, TRANSPARENT);
                   MoveToEx(dc, 0, 22 + 4 * k, nullptr);
                   LineTo(dc, 40, 22 + 4 * k);
                   SelectObject(dc, o);
                   DeleteObject(p);
                 }
               }});
  c.push_back({"hatches", [](HDC dc, RECT) {
                 for (int k = 0; k < 6; ++k) {
                   // k runs through the hatch style values 0 to 5, laid out as a 3 x 2 grid of 12
                   // x 18 boxes placed 13 and 20 pixels apart.
                   HBRUSH b = CreateHatchBrush(k, RGB(0, 0, 160));
                   RECT q{(k % 3) * 13, (k / 3) * 20, (k % 3) * 13 + 12, (k / 3) * 20 + 18};
                   FillRect(dc, &q, b);
                   DeleteObject(b);
                 }
               }});
  c.push_back({"xor pen", [](HDC dc, RECT r) {
                 HBRUSH b = CreateSolidBrush(RGB(0, 160, 0));
                 RECT q{r.Left, r.Top, r.Right / 2, r.Bottom};
                 FillRect(dc, &q, b);
                 DeleteObject(b);
                 // XOR with white inverts each channel, so the ring comes out black over the white
                 // half and (255, 95, 255) over the green (0, 160, 0) half.
                 SetROP2(dc, R2_XORPEN);
                 HPEN p = Pen(PS_SOLID, 3, RGB(255, 255, 255));
                 HGDIOBJ o = SelectObject(dc, p);
                 SelectObject(dc, GetStockObject(NULL_BRUSH));
                 Ellipse(dc, 4, 4, 36, 36);
                 SelectObject(dc, o);
                 DeleteObject(p);
               }});
  c.push_back({"focus rects", [](HDC dc, RECT) {
                 for (int k = 0; k < 4; ++k) {
                   RECT q{k * 4, k * 4, 40 - k * 4, 40 - k * 4};
                   // Four nested rectangles 4 pixels apart. DrawFocusRect works by XOR, so drawing
                   // the same rectangle twice would erase it.
                   DrawFocusRect(dc, &q);
                 }
               }});
  c.push_back({"flood fill", [](HDC dc, RECT) {
                 SelectObject(dc, GetStockObject(NULL_BRUSH));
                 Ellipse(dc, 2, 2, 38, 38);
                 MoveToEx(dc, 20, 2, nullptr);
                 LineTo(dc, 20, 38);
                 HBRUSH b = CreateSolidBrush(RGB(255, 128, 0));
                 HGDIOBJ o = SelectObject(dc, b);
                 // Fills outward from (10, 20), inside the left half, with the selected orange
                 // brush and stops at colour 0: the black outline and dividing line drawn with the
                 // default pen. Only the left half fills.
                 FloodFill(dc, 10, 20, 0);
                 SelectObject(dc, o);
                 DeleteObject(b);
               }});
  c.push_back({"clip region", [](HDC dc, RECT) {
                 HRGN a = CreateEllipticRgn(4, 4, 40, 40), b = CreateRectRgn(16, 16, 28, 28);
                 // Subtracts the square from the ellipse in place, leaving a disc with a square
                 // hole; b is still deleted separately afterwards.
                 CombineRgn(a, a, b, RGN_DIFF);
                 HBRUSH br = CreateSolidBrush(RGB(128, 0, 128));
                 FillRgn(dc, a, br);
                 DeleteObject(br);
                 DeleteObject(a);
                 DeleteObject(b);
               }});
  c.push_back({"rop3 blit", [](HDC dc, RECT) {
                 HDC m = CreateCompatibleDC(dc);
                 HBITMAP bm = CreateCompatibleBitmap(dc, 20, 20);
                 HGDIOBJ o = SelectObject(m, bm);
                 for (int y = 0; y < 20; ++y)
                   for (int x = 0; x < 20; ++x) SetPixelV(m, x, y, RGB(x * 12, y * 12, 128));
                 BitBlt(dc, 0, 0, 20, 20, m, 0, 0, SRCCOPY);
                 BitBlt(dc, 20, 0, 20, 20, m, 0, 0, NOTSRCCOPY);
                 HBRUSH b = CreateHatchBrush(HS_CROSS, RGB(255, 0, 0));
                 HGDIOBJ ob = SelectObject(dc, b);
                 // MERGECOPY combines the source with the selected hatch brush by AND.
                 BitBlt(dc, 0, 20, 20, 20, m, 0, 0, MERGECOPY);
                 // A negative source width starting at column 19 reads the source right to left,
                 // so this quadrant shows a mirror image.
                 StretchBlt(dc, 20, 20, 20, 20, m, 19, 0, -20, 20, SRCCOPY);
                 SelectObject(dc, ob);
                 DeleteObject(b);
                 SelectObject(m, o);
                 DeleteObject(bm);
                 DeleteDC(m);
               }});
  return c;
}

std::vector<Cell> Controls() {
  std::vector<Cell> c;
  auto edge = [](UINT e, UINT f) {
    return [=](HDC dc, RECT r) {
      // Insets the edge 2 pixels, so it lies from (2, 2) to (38, 38) in the 40-pixel area.
      RECT q{r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
      DrawEdge(dc, &q, e, f);
    };
  };
  c.push_back({"raised", edge(EDGE_RAISED, BF_RECT | BF_MIDDLE)});
  c.push_back({"sunken", edge(EDGE_SUNKEN, BF_RECT | BF_MIDDLE)});
  c.push_back({"etched", edge(EDGE_ETCHED, BF_RECT)});
  c.push_back({"bump", edge(EDGE_BUMP, BF_RECT)});
  c.push_back({"raised soft", edge(EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE)});
  c.push_back({"flat", edge(EDGE_SUNKEN, BF_RECT | BF_FLAT)});
  c.push_back({"mono", edge(EDGE_RAISED, BF_RECT | BF_MONO)});
  c.push_back({"inner only", edge(BDR_RAISEDINNER, BF_RECT)});
  auto frame = [](UINT type, UINT state, int w, int h) {
    // Draws the control at a fixed w x h from local (4, 4) and ignores the cell rectangle, so each
    // control keeps the size it is given instead of being stretched.
    return [=](HDC dc, RECT) {
      RECT q{4, 4, 4 + w, 4 + h};
      DrawFrameControl(dc, &q, type, state);
    };
  };
  c.push_back({"check", frame(DFC_BUTTON, DFCS_BUTTONCHECK, 13, 13)});
  c.push_back({"check on", frame(DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED, 13, 13)});
  c.push_back({"check off disabled", frame(DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE, 13, 13)});
  c.push_back({"check flat", frame(DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_FLAT, 15, 15)});
  c.push_back({"radio", frame(DFC_BUTTON, DFCS_BUTTONRADIO, 12, 12)});
  c.push_back({"radio on", frame(DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED, 12, 12)});
  c.push_back({"radio flat", frame(DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED | DFCS_FLAT, 12, 12)});
  c.push_back({"radio disabled", frame(DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED | DFCS_INACTIVE, 12, 12)});
  c.push_back({"push", frame(DFC_BUTTON, DFCS_BUTTONPUSH, 36, 22)});
  c.push_back({"push pushed", frame(DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED, 36, 22)});
  c.push_back({"push checked", frame(DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_CHECKED, 36, 22)});
  c.push_back({"push flat", frame(DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_FLAT, 36, 22)});
  c.push_back({"arrow up", frame(DFC_SCROLL, DFCS_SCROLLUP, 16, 16)});
  c.push_back({"arrow down pushed", frame(DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_PUSHED, 16, 16)});
  c.push_back({"arrow left disabled", frame(DFC_SCROLL, DFCS_SCROLLLEFT | DFCS_INACTIVE, 16, 16)});
  c.push_back({"arrow right flat", frame(DFC_SCROLL, DFCS_SCROLLRIGHT | DFCS_FLAT, 16, 16)});
  c.push_back({"combo", frame(DFC_SCROLL, DFCS_SCROLLCOMBOBOX, 17, 19)});
  c.push_back({"combo flat pushed", frame(DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_FLAT | DFCS_PUSHED, 17, 19)});
  c.push_back({"spin", [](HDC dc, RECT) {
                 // Stacks two 15 x 10 flat arrows with a one-pixel gap between them.
                 RECT up{4, 4, 19, 14}, down{4, 15, 19, 25};
                 DrawFrameControl(dc, &up, DFC_SCROLL, DFCS_SCROLLUP | DFCS_FLAT);
                 DrawFrameControl(dc, &down, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_FLAT);
               }});
  c.push_back({"size grip", frame(DFC_SCROLL, DFCS_SCROLLSIZEGRIP, 16, 16)});
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = argc > 1 ? argv[1] : ".";
  // The 18 primitive cells fill a 6 x 3 grid of 288 x 144 pixels.
  bool ok = Sheet(folder, "gdi-primitives", Primitives(), 6);
  // Sheet is evaluated before && ok, so the controls sheet is written even when the first sheet
  // failed.
  ok = Sheet(folder, "gdi-controls", Controls(), 8) && ok;
  return ok ? 0 : 1;
}
