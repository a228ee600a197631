// Writes PNG sheets of the themed parts and of GDI+ drawing, at actual size
// and enlarged, so that a person can check them.
//
// themes-<scheme>.png: one row per part, one cell per state (1, 2, ...):
//   push button; radio; check box; combo button; combo right button;
//   spin up, down, right, left; header item, left item, right item;
//   progress bar and chunk; menu bar background, bar item; popup background,
//   borders, check, check background, gutter, item, separator, submenu.
// themes-off.png: the same rows as the classic look a program draws when
// OpenThemeData gives no theme (frame controls, edges and system colours).
// gdiplus.png: antialiased shapes, pens, linear and path gradients, arcs,
// and an image drawn at its size, stretched and with a colour key.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/GdiPlusFlat.h"
#include "platform/graphics/GdiText.h"
#include "platform/graphics/Themes.h"
#include "platform/graphics/codecs/Codecs.h"

namespace {

// Draws every listed theme part in every listed state for three colour schemes, then the same rows
// with themes off, then a sheet of GDI+ fills, pens, paths, images and strings. Each sheet is
// saved as a PNG plus a three-times enlargement. Rows gives one entry per part: the class name
// passed to OpenThemeData, the part id, the state ids placed one per column, and the part's drawn
// size. Sheet owns a white memory bitmap; GridLines labels the rows and frames the cells, and
// PartRect centres a part in its cell. Each sheet calls SetThemeScheme before it opens any theme
// handles.
struct Row {
  const char16_t* label;
  const char16_t* cls;
  int part;
  std::vector<int> states;
  int w, h;  // part size in the cell
};

const std::vector<Row>& Rows() {
  // Built on the first call and kept for the rest of the run; it holds 24 rows, and none has more
  // states than the kColumns = 8 cells per row.
  static const std::vector<Row> rows = {
      {u"button: push", u"button", BP_PUSHBUTTON, {1, 2, 3, 4, 5}, 40, 22},
      {u"button: radio", u"button", BP_RADIOBUTTON, {1, 2, 3, 4, 5, 6, 7, 8}, 16, 16},
      {u"button: check box", u"button", BP_CHECKBOX, {1, 2, 3, 4, 5, 6, 7, 8}, 16, 16},
      {u"combobox: drop-down", u"combobox", CP_DROPDOWNBUTTON, {1, 2, 3, 4}, 17, 20},
      {u"combobox: right button", u"combobox", CP_DROPDOWNBUTTONRIGHT, {1, 2, 3, 4}, 17, 20},
      {u"spin: up", u"spin", SPNP_UP, {1, 2, 3, 4}, 15, 10},
      {u"spin: down", u"spin", SPNP_DOWN, {1, 2, 3, 4}, 15, 10},
      {u"spin: up (horizontal)", u"spin", SPNP_UPHORZ, {1, 2, 3, 4}, 12, 15},
      {u"spin: down (horizontal)", u"spin", SPNP_DOWNHORZ, {1, 2, 3, 4}, 12, 15},
      {u"header: item", u"header", HP_HEADERITEM, {1, 2, 3}, 40, 20},
      {u"header: left item", u"header", HP_HEADERITEMLEFT, {1, 2, 3}, 40, 20},
      {u"header: right item", u"header", HP_HEADERITEMRIGHT, {1, 2, 3}, 40, 20},
      {u"progress: bar", u"progress", PP_BAR, {0}, 40, 16},
      {u"progress: chunk", u"progress", PP_CHUNK, {1}, 30, 10},
      {u"menu: bar background", u"menu", MENU_BARBACKGROUND, {1, 2}, 40, 20},
      {u"menu: bar item", u"menu", MENU_BARITEM, {1, 2, 3, 4, 5, 6}, 40, 20},
      {u"menu: popup background", u"menu", MENU_POPUPBACKGROUND, {0}, 40, 20},
      {u"menu: popup borders", u"menu", MENU_POPUPBORDERS, {0}, 40, 20},
      {u"menu: check", u"menu", MENU_POPUPCHECK, {1, 2, 3, 4}, 20, 20},
      {u"menu: check background", u"menu", MENU_POPUPCHECKBACKGROUND, {1, 2, 3}, 20, 20},
      {u"menu: gutter", u"menu", MENU_POPUPGUTTER, {0}, 20, 20},
      {u"menu: popup item", u"menu", MENU_POPUPITEM, {1, 2, 3, 4}, 40, 20},
      {u"menu: separator", u"menu", MENU_POPUPSEPARATOR, {0}, 40, 9},
      {u"menu: submenu arrow", u"menu", MENU_POPUPSUBMENU, {1, 2}, 16, 16},
  };
  return rows;
}

// The theme sheets are 150 + 8 x 48 = 534 pixels wide and 24 x 28 = 672 pixels tall, and the
// leftmost 150 pixels hold the labels.
constexpr int kCellW = 48, kCellH = 28, kColumns = 8, kLabelW = 150;

// A white bitmap of the sheet's size in a memory DC.
struct Sheet {
  // The screen DC is needed only for its colour format and is released at once. The bitmap stays
  // selected into dc until the destructor puts the original one back.
  Sheet(int w, int h) : w(w), h(h) {
    HDC screen = GetDC(0);  // colour bitmaps: a new memory DC holds a mono one
    dc = CreateCompatibleDC(screen);
    bm = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(0, screen);
    old = SelectObject(dc, bm);
    RECT all{0, 0, w, h};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  // Puts the original bitmap back first, because GDI will not delete a bitmap still selected into
  // a DC.
  ~Sheet() {
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
  }
  // Writes name.png and name-x3.png, in which COLORONCOLOR turns each pixel into a 3 x 3 block.
  // Both writes are attempted, and the result is false if either one fails.
  bool Save(const std::string& folder, const std::string& name) const {
    bool ok = SaveBitmapToPng(bm, Utf8ToString(folder + "/" + name + ".png"));
    HDC big = CreateCompatibleDC(dc);
    HBITMAP bigBm = CreateCompatibleBitmap(dc, w * 3, h * 3);  // dc holds a colour bitmap
    HGDIOBJ o = SelectObject(big, bigBm);
    SetStretchBltMode(big, COLORONCOLOR);
    StretchBlt(big, 0, 0, w * 3, h * 3, dc, 0, 0, w, h, SRCCOPY);
    ok = SaveBitmapToPng(bigBm, Utf8ToString(folder + "/" + name + "-x3.png")) && ok;
    SelectObject(big, o);
    DeleteObject(bigBm);
    DeleteDC(big);
    std::printf("%s %s/%s.png and %s-x3.png\n", ok ? "wrote" : "could not write", folder.c_str(), name.c_str(),
                name.c_str());
    return ok;
  }
  // Sheet size in pixels, kept so Save can size the enlargement.
  int w, h;
  HDC dc;
  HBITMAP bm;
  // The bitmap dc held when it was created, restored before deletion.
  HGDIOBJ old;
};

// The cell of row r, column c, with the part's rectangle centred in it.
RECT PartRect(int r, int c, const Row& row) {
  // For example, the push button (40 x 22) in row 0, column 0 gives x = 150 + 0 + 4 = 154 and y =
  // 0 + 3 = 3, so the rectangle runs from (154, 3) to (194, 25). Odd slack rounds down, so a
  // 17-wide part sits 15 pixels from the left edge and 16 from the right.
  int x = kLabelW + c * kCellW + (kCellW - row.w) / 2, y = r * kCellH + (kCellH - row.h) / 2;
  return RECT{x, y, x + row.w, y + row.h};
}

// Cell frames, and each row's class and part at its left.
void GridLines(const Sheet& s) {
  HBRUSH line = CreateSolidBrush(RGB(225, 225, 240));
  // Transparent mode keeps the labels from painting a background box over the cell frames.
  SetBkMode(s.dc, TRANSPARENT);
  // DEFAULT_GUI_FONT is a stock object, so only the old font is put back and nothing is deleted.
  HGDIOBJ oldFont = SelectObject(s.dc, GetStockObject(DEFAULT_GUI_FONT));
  for (int r = 0; r < static_cast<int>(Rows().size()); ++r) {
    RECT label{4, r * kCellH, kLabelW, (r + 1) * kCellH};
    DrawTextW(s.dc, Rows()[r].label, -1, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // All eight columns are framed even in rows with fewer states, so those rows end in empty
    // framed cells.
    for (int c = 0; c < kColumns; ++c) {
      RECT cell{kLabelW + c * kCellW, r * kCellH, kLabelW + (c + 1) * kCellW, (r + 1) * kCellH};
      FrameRect(s.dc, &cell, line);
    }
  }
  SelectObject(s.dc, oldFont);
  DeleteObject(line);
}

bool ThemeSheet(const std::string& folder, TThemeScheme scheme, const char* name) {
  SetThemeScheme(scheme);
  Sheet s(kLabelW + kColumns * kCellW, static_cast<int>(Rows().size()) * kCellH);
  GridLines(s);
  for (int r = 0; r < static_cast<int>(Rows().size()); ++r) {
    const Row& row = Rows()[r];
    // Opened by class name without a window, once per row, and shared by all of that row's states.
    HTHEME t = OpenThemeData(0, row.cls);
    for (int c = 0; c < static_cast<int>(row.states.size()); ++c) {
      RECT rc = PartRect(r, c, row);
      // Column c shows state row.states[c], so for the push button, columns 0 to 4 show states 1
      // to 5.
      DrawThemeBackground(t, s.dc, row.part, row.states[c], &rc, nullptr);
    }
    CloseThemeData(t);
  }
  return s.Save(folder, name);
}

// What a program draws in place of each part when themes are off.
void Classic(HDC dc, const Row& row, int state, RECT r) {
  auto frame = [&](UINT type, UINT flags) { DrawFrameControl(dc, &r, type, flags); };
  // For the radio and check box rows, states 1 to 8 repeat every four: 3 and 7 are drawn pushed, 4
  // and 8 inactive, and 5 to 8 checked. State 7, for example, becomes DFCS_PUSHED | DFCS_CHECKED,
  // while state 0 is neither pushed nor inactive.
  UINT pushed = state % 4 == 3 ? DFCS_PUSHED : 0;
  UINT inactive = state % 4 == 0 && state ? DFCS_INACTIVE : 0;
  String cls(row.cls);
  if (cls == u"button") {
    UINT kind = row.part == BP_PUSHBUTTON ? DFCS_BUTTONPUSH : row.part == BP_RADIOBUTTON ? DFCS_BUTTONRADIO
                                                                                        : DFCS_BUTTONCHECK;
    UINT checked = row.part != BP_PUSHBUTTON && state >= 5 ? DFCS_CHECKED : 0;
    // Push buttons replace the cycle's inactive flag with a direct test for PBS_DISABLED, and they
    // never get DFCS_CHECKED.
    if (row.part == BP_PUSHBUTTON) inactive = state == PBS_DISABLED ? DFCS_INACTIVE : 0;
    frame(DFC_BUTTON, kind | pushed | inactive | checked);
  } else if (cls == u"combobox") {
    frame(DFC_SCROLL, DFCS_SCROLLCOMBOBOX | pushed | inactive);
  } else if (cls == u"spin") {
    static const UINT kDirs[] = {DFCS_SCROLLUP, DFCS_SCROLLDOWN, DFCS_SCROLLRIGHT, DFCS_SCROLLLEFT};
    // Indexed by part minus one, so kDirs must list the directions in the order of the spin part
    // numbers, starting from one.
    frame(DFC_SCROLL, kDirs[row.part - 1] | pushed | inactive);
  } else if (cls == u"header") {
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    // Pressed headers get a thin sunken border and all other states a thin raised one, drawn over
    // the button face colour.
    DrawEdge(dc, &r, state == HIS_PRESSED ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  } else if (cls == u"progress") {
    if (row.part == PP_BAR) {
      DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    } else {
      FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
  } else {
    bool hot = (row.part == MENU_BARITEM && (state == MBI_HOT || state == MBI_PUSHED)) ||
               (row.part == MENU_POPUPITEM && state == MPI_HOT);
    FillRect(dc, &r, GetSysColorBrush(hot ? COLOR_HIGHLIGHT : COLOR_MENU));
  }
}

bool ClassicSheet(const std::string& folder) {
  SetThemeScheme(TThemeScheme::Off);
  Sheet s(kLabelW + kColumns * kCellW, static_cast<int>(Rows().size()) * kCellH);
  GridLines(s);
  for (int r = 0; r < static_cast<int>(Rows().size()); ++r) {
    const Row& row = Rows()[r];
    HTHEME t = OpenThemeData(0, row.cls);  // none while themes are off
    for (int c = 0; c < static_cast<int>(row.states.size()); ++c) {
      RECT rc = PartRect(r, c, row);
      // Chosen per row: a class that still returns theme data while themes are off is drawn
      // themed, and the others go through Classic.
      if (t)
        DrawThemeBackground(t, s.dc, row.part, row.states[c], &rc, nullptr);
      else
        Classic(s.dc, row, row.states[c], rc);
    }
  }
  return s.Save(folder, "themes-off");
}

// ---- GDI+ ----

IStream* SampleImage() {
  // The image is encoded as PNG and wrapped in a stream because GdipLoadImageFromStream reads from
  // an IStream.
  codecs::Image im;
  im.Allocate(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      std::uint8_t* p = im.Row(y) + 4 * x;
      // The 4 x 4 squares form a checkerboard. Where x / 4 + y / 4 is even, the pixel is set to
      // 255, 0, 255, which is magenta in either RGB or BGR byte order; the other squares carry a
      // gradient that reaches 15 x 16 = 240.
      bool key = (x / 4 + y / 4) % 2 == 0;
      p[0] = key ? 255 : static_cast<std::uint8_t>(x * 16);
      p[1] = key ? 0 : static_cast<std::uint8_t>(y * 16);
      p[2] = key ? 255 : 64;
    }
  codecs::Bytes png = codecs::EncodePng(im);
  // CreateStreamOnHGlobal is passed true, so the stream frees this memory when it is released.
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, png.size());
  std::memcpy(GlobalLock(h), png.data(), png.size());
  GlobalUnlock(h);
  IStream* s = nullptr;
  CreateStreamOnHGlobal(h, true, &s);
  return s;
}

bool GdiPlusSheet(const std::string& folder) {
  ULONG_PTR token;
  GdiplusStartupInput in;
  // GDI+ is started before any Gdip call, and GdiplusShutdown runs only after every GDI+ object
  // below has been deleted.
  GdiplusStartup(&token, &in, nullptr);
  Sheet s(8 * 64, 3 * 64);
  GpGraphics* g = nullptr;
  // The Graphics object draws straight into the sheet's memory DC, so Save writes out the GDI+
  // output.
  GdipCreateFromHDC(s.dc, &g);
  GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
  // Cells are 64 pixels square on an 8 x 3 grid with a 4-pixel inset; cell 9, for example, starts
  // at (68, 68). The sections below use cells 0 to 16 in order.
  auto cell = [](int i) { return GpPointF{static_cast<REAL>((i % 8) * 64 + 4), static_cast<REAL>((i / 8) * 64 + 4)}; };
  int i = 0;

  // Filled and outlined ellipses.
  {
    GpPointF o = cell(i++);
    GpSolidFill* fill;
    // Colours are ARGB with alpha in the top byte, so 0xFF means opaque.
    GdipCreateSolidFill(0xFFFFB000, &fill);
    GpPen* pen;
    GdipCreatePen1(0xFF203080, 3, UnitWorld, &pen);
    GdipFillEllipse(g, fill, o.X, o.Y, 56, 40);
    GdipDrawEllipse(g, pen, o.X, o.Y, 56, 40);
    GdipDeleteBrush(fill);
    GdipDeletePen(pen);
  }
  // Pens of several widths.
  {
    GpPointF o = cell(i++);
    for (int k = 0; k < 5; ++k) {
      GpPen* pen;
      // The widths are 0.75, 1.5, 2.25, 3 and 3.75, on rectangles inset 5 more pixels each time,
      // from 55 down to 15 wide, so antialiasing of fractional widths can be compared.
      GdipCreatePen1(0xFF000000, static_cast<REAL>(k + 1) * 0.75f, UnitWorld, &pen);
      GdipDrawRectangle(g, pen, o.X + k * 5, o.Y + k * 5, 55 - k * 10, 55 - k * 10);
      GdipDeletePen(pen);
    }
  }
  // The four linear gradient modes.
  for (int mode = 0; mode < 4; ++mode) {
    GpPointF o = cell(i++);
    GpRectF r{o.X, o.Y, 56, 40};
    GpLineGradient* b;
    // The gradient is defined over 56 x 40 but the fill covers 56 x 56, so with WrapModeTile the
    // last 16 rows repeat the start of the gradient. Mode values 0 to 3 are the four
    // LinearGradientMode directions.
    GdipCreateLineBrushFromRect(&r, 0xFFFF0000, 0xFF0000FF, static_cast<LinearGradientMode>(mode), WrapModeTile, &b);
    GdipFillRectangle(g, b, o.X, o.Y, 56, 56);
    GdipDeleteBrush(b);
  }
  // A path gradient over a circle, then over a rounded rectangle.
  {
    GpPointF o = cell(i++);
    GpPath* p;
    GdipCreatePath(FillModeAlternate, &p);
    GdipAddPathEllipse(p, o.X, o.Y, 56, 56);
    GpPathGradient* b;
    GdipCreatePathGradientFromPath(p, &b);
    GdipSetPathGradientCenterColor(b, 0xFFFFFFFF);
    ARGB blue = 0xFF2040C0;
    INT n = 1;
    // A single surround colour is used for every boundary point.
    GdipSetPathGradientSurroundColorsWithCount(b, &blue, &n);
    GpPointI c{static_cast<INT>(o.X) + 20, static_cast<INT>(o.Y) + 20};
    // Places the centre 20 pixels in from the cell corner instead of at the circle's middle at 28,
    // so the white highlight sits up and to the left.
    GdipSetPathGradientCenterPointI(b, &c);
    GdipFillPath(g, b, p);
    GdipDeleteBrush(b);
    GdipDeletePath(p);
  }
  {
    GpPointF o = cell(i++);
    GpPath* p;
    GdipCreatePath(FillModeAlternate, &p);
    REAL x = o.X, y = o.Y, w = 56, h = 40, d = 16;
    // Four quarter arcs of a 16-pixel circle, going clockwise from the top-left corner. Within one
    // figure, GDI+ joins each arc's end to the next arc's start with a straight line, so the path
    // forms a 56 x 40 rounded rectangle.
    GdipAddPathArc(p, x, y, d, d, 180, 90);
    GdipAddPathArc(p, x + w - d, y, d, d, 270, 90);
    GdipAddPathArc(p, x + w - d, y + h - d, d, d, 0, 90);
    GdipAddPathArc(p, x, y + h - d, d, d, 90, 90);
    GdipClosePathFigure(p);
    GpPathGradient* b;
    GdipCreatePathGradientFromPath(p, &b);
    GdipSetPathGradientCenterColor(b, 0xFFFFFFC0);
    ARGB green = 0xFF008040;
    INT n = 1;
    GdipSetPathGradientSurroundColorsWithCount(b, &green, &n);
    GdipFillPath(g, b, p);
    GpPen* pen;
    GdipCreatePen1(0xFF004020, 1, UnitWorld, &pen);
    GdipDrawPath(g, pen, p);
    GdipDeletePen(pen);
    GdipDeleteBrush(b);
    GdipDeletePath(p);
  }
  // Clock-like ticks: line paths at every 30 degrees.
  {
    GpPointF o = cell(i++);
    double cx = o.X + 28, cy = o.Y + 28;
    for (int k = 0; k < 12; ++k) {
      // The angle is k times 30 degrees. x uses the sine and y the negated cosine, so k = 0 points
      // straight up and the angle grows clockwise; each tick runs from radius 20 to radius 27
      // around the cell centre.
      double a = k * 3.14159265358979 / 6;
      GpPath* p;
      GdipCreatePath(FillModeAlternate, &p);
      GdipAddPathLine(p, static_cast<REAL>(cx + 20 * std::sin(a)), static_cast<REAL>(cy - 20 * std::cos(a)),
                      static_cast<REAL>(cx + 27 * std::sin(a)), static_cast<REAL>(cy - 27 * std::cos(a)));
      GpPen* pen;
      // Every third tick (k = 0, 3, 6, 9) is red and 2.5 wide, and the rest are grey and 1 wide.
      GdipCreatePen1(k % 3 ? 0xFF404040 : 0xFFC00000, k % 3 ? 1.0f : 2.5f, UnitWorld, &pen);
      GdipDrawPath(g, pen, p);
      GdipDeletePen(pen);
      GdipDeletePath(p);
    }
  }
  // A polygon with the winding rule, and one with the alternate rule.
  for (GpFillMode mode : {FillModeWinding, FillModeAlternate}) {
    GpPointF o = cell(i++);
    GpPointF star[5];
    for (int k = 0; k < 5; ++k) {
      // Steps of 144 degrees visit every second corner of a regular pentagon, giving a
      // self-crossing pentagram of radius 26. The winding rule fills its centre, and the alternate
      // rule leaves it empty.
      double a = k * 4 * 3.14159265358979 / 5;
      star[k] = GpPointF{static_cast<REAL>(o.X + 28 + 26 * std::sin(a)), static_cast<REAL>(o.Y + 28 - 26 * std::cos(a))};
    }
    GpPath* p;
    GdipCreatePath(mode, &p);
    GdipAddPathPolygon(p, star, 5);
    GpSolidFill* fill;
    GdipCreateSolidFill(0xC0008080, &fill);
    GdipFillPath(g, fill, p);
    GdipDeleteBrush(fill);
    GdipDeletePath(p);
  }
  // An image at its size, stretched, and with its magenta squares keyed out.
  {
    IStream* st = SampleImage();
    GpImage* im = nullptr;
    GdipLoadImageFromStream(st, &im);
    st->Release();
    GpPointF o = cell(i++);
    GdipDrawImageI(g, im, static_cast<INT>(o.X), static_cast<INT>(o.Y));
    o = cell(i++);
    // Stretches the 16 x 16 image to 56 x 56, a scale of 3.5.
    GdipDrawImageRect(g, im, o.X, o.Y, 56, 56);
    o = cell(i++);
    GpImageAttributes* attr;
    GdipCreateImageAttributes(&attr);
    // The low and high keys are the same opaque magenta, so only that exact colour becomes
    // transparent: the squares SampleImage set to 255, 0, 255.
    GdipSetImageAttributesColorKeys(attr, ColorAdjustTypeDefault, TRUE, 0xFFFF00FF, 0xFFFF00FF);
    // Drawn at 16 x 16 from the whole source image, so only the colour key differs from the first
    // image cell.
    GdipDrawImageRectRect(g, im, o.X, o.Y, 16, 16, 0, 0, 16, 16, UnitPixel, attr, nullptr, nullptr);
    GdipDisposeImageAttributes(attr);
    GdipDisposeImage(im);
  }
  // Text: centred in a box, with a hotkey prefix, cut with an ellipsis, and
  // with each rendering hint (single bit, antialiased, ClearType).
  {
    GpFontFamily* family = nullptr;
    if (GdipCreateFontFamilyFromName(u"No Such Face", nullptr, &family) != GpStatus::Ok)
      GdipCreateFontFamilyFromName(u"Arial", nullptr, &family);  // the clock's fall-back
    GpFont* font;
    GdipCreateFont(family, 10, FontStyleBold, UnitPoint, &font);
    GpSolidFill* ink;
    GdipCreateSolidFill(0xFF202020, &ink);
    GpStringFormat* format;
    // One format is shared by the strings below that pass it. Centring and shown hotkey prefixes
    // apply to all of them, and the ellipsis trimming is added later, so it affects only the
    // wrapped sentence.
    GdipCreateStringFormat(0, 0, &format);
    GdipSetStringFormatAlign(format, StringAlignmentCenter);
    GdipSetStringFormatLineAlign(format, StringAlignmentCenter);
    GdipSetStringFormatHotkeyPrefix(format, HotkeyPrefixShow);
    GpPointF o = cell(i++);
    GpRectF box{o.X, o.Y, 56, 24};
    GpPen* pen;
    GdipCreatePen1(0xFF808080, 1, UnitWorld, &pen);
    GdipDrawRectangle(g, pen, box.X, box.Y, box.Width, box.Height);
    // With HotkeyPrefixShow the ampersand is not drawn and the A is underlined.
    GdipDrawString(g, u"&AM", -1, font, &box, format, ink);
    GpRectF measured;
    // Measures "PM" in the top box, then frames the measured rectangle 28 pixels lower, where the
    // same string is drawn in a box also moved 28 down. The frame therefore shows how closely the
    // measurement matches the drawn text.
    GdipMeasureString(g, u"PM", -1, font, &box, format, &measured, nullptr, nullptr);
    GdipDrawRectangle(g, pen, measured.X, measured.Y + 28, measured.Width, measured.Height);
    GpRectF below{box.X, box.Y + 28, box.Width, box.Height};
    GdipDrawString(g, u"PM", -1, font, &below, format, ink);
    GdipSetStringFormatTrimming(format, StringTrimmingEllipsisCharacter);
    o = cell(i++);
    GpRectF cut{o.X, o.Y, 56, 40};
    GdipDrawRectangle(g, pen, cut.X, cut.Y, cut.Width, cut.Height);
    // The 56 x 40 box cannot hold the whole wrapped sentence, so with the trimming set above, the
    // last visible line ends in an ellipsis.
    GdipDrawString(g, u"A longer text wrapped and cut short", -1, font, &cut, format, ink);
    GdipDeletePen(pen);
    o = cell(i++);
    for (TextRenderingHint hint : {TextRenderingHintSingleBitPerPixelGridFit, TextRenderingHintAntiAlias,
                                   TextRenderingHintClearTypeGridFit}) {
      GdipSetTextRenderingHint(g, hint);
      // A zero-size layout rectangle with no format draws the string unclipped from the point, one
      // line per hint, 18 pixels apart.
      GpRectF at{o.X, o.Y, 0, 0};
      GdipDrawString(g, u"Text 12", -1, font, &at, nullptr, ink);
      o.Y += 18;
    }
    GdipDeleteStringFormat(format);
    GdipDeleteBrush(ink);
    GdipDeleteFont(font);
    GdipDeleteFontFamily(family);
  }
  GdipDeleteGraphics(g);
  GdiplusShutdown(token);
  // Save uses only GDI, so it can run after GDI+ has been shut down.
  return s.Save(folder, "gdiplus");
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = argc > 1 ? argv[1] : ".";
  // Each ThemeSheet sets its own scheme; ClassicSheet then switches themes off, and they stay off
  // for the GDI+ sheet.
  bool ok = ThemeSheet(folder, TThemeScheme::NormalColor, "themes-normalcolor");
  ok = ThemeSheet(folder, TThemeScheme::HomeStead, "themes-homestead") && ok;
  ok = ThemeSheet(folder, TThemeScheme::Metallic, "themes-metallic") && ok;
  ok = ClassicSheet(folder) && ok;
  ok = GdiPlusSheet(folder) && ok;
  return ok ? 0 : 1;
}
