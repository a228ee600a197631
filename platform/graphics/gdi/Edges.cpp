// Three-dimensional edges and the classic frame controls (check boxes,
// radio buttons, push buttons, scroll arrows and the combo box button).
#include <algorithm>

#include "platform/graphics/gdi/GdiPrivate.h"

namespace gdi {
// Used below for the radio disc and its centre dot; each span is read as a row y with a half-open
// run x0 to x1.
std::vector<Region::Span> RoundShapeSpans(const TRect& box, Integer ew, Integer eh, Integer yLo, Integer yHi);
}

using namespace gdi;

namespace {

// Solid fills in device units with a plain copy, as the edge painting does.
void Fill(DcObj& d, const TRect& r, COLORREF c) {
  // Empty or inverted rectangles draw nothing, which lets callers pass rectangles that have shrunk
  // away.
  if (r.Left >= r.Right || r.Top >= r.Bottom) return;
  BrushObj b;
  // Only the low 24 RGB bits of the COLORREF reach the brush.
  b.color = c & 0xFFFFFF;
  FillDeviceRect(d, r, &b, false);
}
void Pixel(DcObj& d, Integer x, Integer y, COLORREF c) { Fill(d, TRect{x, y, x + 1, y + 1}, c); }

// A layer with present false is skipped; tl paints the top and left sides, br the bottom and
// right.
struct EdgeColors {
  bool present = false;
  COLORREF tl = 0, br = 0;
};

// Draws the edges in device rectangle r; returns the rectangle inside them.
TRect DrawEdgeDevice(DcObj& d, TRect r, UINT edge, UINT flags) {
  // For each layer BF_MONO wins over BF_FLAT, which wins over the raised or sunken choice; BF_SOFT
  // changes which light or dark shade each raised or sunken side gets.
  EdgeColors outer, inner;
  bool soft = flags & BF_SOFT;
  if (edge & BDR_OUTER) {
    outer.present = true;
    if (flags & BF_MONO) {
      outer.tl = outer.br = GetSysColor(COLOR_WINDOWFRAME);
    } else if (flags & BF_FLAT) {
      outer.tl = outer.br = GetSysColor(COLOR_BTNSHADOW);
    } else if (edge & BDR_RAISEDOUTER) {
      outer.tl = GetSysColor(soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT);
      outer.br = GetSysColor(COLOR_3DDKSHADOW);
    } else {
      outer.tl = GetSysColor(soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW);
      outer.br = GetSysColor(COLOR_BTNHIGHLIGHT);
    }
  }
  if (edge & BDR_INNER) {
    inner.present = true;
    if (flags & BF_MONO) {
      inner.tl = inner.br = GetSysColor(COLOR_WINDOW);
    } else if (flags & BF_FLAT) {
      inner.tl = inner.br = GetSysColor(COLOR_BTNFACE);
    } else if (edge & BDR_RAISEDINNER) {
      inner.tl = GetSysColor(soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT);
      inner.br = GetSysColor(COLOR_BTNSHADOW);
    } else {
      inner.tl = GetSysColor(soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW);
      inner.br = GetSysColor(COLOR_3DLIGHT);
    }
  }
  if (flags & BF_DIAGONAL) {
    // A single diagonal line in the outer shadow colour between two corners.
    if (!outer.present && !inner.present) return r;
    COLORREF c = outer.present ? outer.br : inner.br;
    // The line runs for the shorter side, so in a non-square rectangle it stops before the far
    // corner.
    Integer n = std::min(r.Width(), r.Height());
    // The four side bits of the flags choose the corner pair; any combination not listed draws
    // from top-left to bottom-right.
    UINT corner = flags & BF_RECT;
    for (Integer i = 0; i < n; ++i) {
      switch (corner) {
        case BF_DIAGONAL_ENDTOPRIGHT & BF_RECT: Pixel(d, r.Left + i, r.Bottom - 1 - i, c); break;
        case BF_DIAGONAL_ENDTOPLEFT & BF_RECT: Pixel(d, r.Right - 1 - i, r.Bottom - 1 - i, c); break;
        case BF_DIAGONAL_ENDBOTTOMLEFT & BF_RECT: Pixel(d, r.Right - 1 - i, r.Top + i, c); break;
        default: Pixel(d, r.Left + i, r.Top + i, c); break;
      }
    }
    return r;
  }
  // The outer layer is drawn first, then the inner one, each one pixel wide, and r shrinks after
  // each. A 10x10 rectangle with EDGE_RAISED and BF_RECT leaves a 6x6 interior.
  for (const EdgeColors* e : {&outer, &inner}) {
    if (!e->present || r.Width() <= 0 || r.Height() <= 0) continue;
    // Top and left take the light colour; bottom and right the dark one,
    // which owns the top-right and bottom-left corner pixels.
    if (flags & BF_TOP) Fill(d, TRect{r.Left, r.Top, (flags & BF_RIGHT) ? r.Right - 1 : r.Right, r.Top + 1}, e->tl);
    if (flags & BF_LEFT) Fill(d, TRect{r.Left, r.Top, r.Left + 1, (flags & BF_BOTTOM) ? r.Bottom - 1 : r.Bottom}, e->tl);
    if (flags & BF_BOTTOM) Fill(d, TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom}, e->br);
    if (flags & BF_RIGHT) Fill(d, TRect{r.Right - 1, r.Top, r.Right, r.Bottom}, e->br);
    if (flags & BF_LEFT) ++r.Left;
    if (flags & BF_TOP) ++r.Top;
    if (flags & BF_RIGHT) --r.Right;
    if (flags & BF_BOTTOM) --r.Bottom;
  }
  // The middle is filled with whatever remains after both layers.
  if (flags & BF_MIDDLE) Fill(d, r, GetSysColor((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE));
  return r;
}

// Device rectangle to logical units (for the adjusted rectangles).
TRect ToLogical(const DcObj& d, const TRect& r) {
  // Under a right-to-left layout the mirrored x mapping swaps the edges, so Right - 1 and Left - 1
  // are unmapped instead; min and max then order the corners either way.
  TPoint a = UnmapPoint(d, r.Left, r.Top), b = UnmapPoint(d, r.Right, r.Bottom);
  if (d.st.layout & LAYOUT_RTL) {
    a = UnmapPoint(d, r.Right - 1, r.Top);
    b = UnmapPoint(d, r.Left - 1, r.Bottom);
  }
  return TRect{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

// The classic tick: seven columns, three pixels high, drawn with k x k dots.
void DrawCheckMark(DcObj& d, const TRect& area, COLORREF c) {
  Integer n = std::min(area.Width(), area.Height());
  if (n < 3) return;
  // For an 18x18 area, k is 2, so the glyph is 14 pixels square, centred with x0 = Left + 2. The
  // lowest cells fall in column 2, and column 6 reaches the top.
  Integer k = std::max(1, n / 9);
  Integer size = 7 * k;
  Integer x0 = area.Left + (area.Width() - size) / 2, y0 = area.Top + (area.Height() - size) / 2;
  static const int kTop[7] = {2, 3, 4, 3, 2, 1, 0};
  for (int col = 0; col < 7; ++col)
    for (int row = kTop[col]; row < kTop[col] + 3; ++row)
      Fill(d, TRect{x0 + col * k, y0 + row * k, x0 + (col + 1) * k, y0 + (row + 1) * k}, c);
}

void DrawCheckBox(DcObj& d, const TRect& r, UINT state) {
  Integer size = std::min(r.Width(), r.Height());
  if (size <= 0) return;
  // The box is the largest centred square that fits in r.
  TRect box{r.Left + (r.Width() - size) / 2, r.Top + (r.Height() - size) / 2, 0, 0};
  box.Right = box.Left + size;
  box.Bottom = box.Top + size;
  TRect in;
  if (state & DFCS_MONO) in = DrawEdgeDevice(d, box, BDR_SUNKENOUTER, BF_RECT | BF_MONO);
  else if (state & DFCS_FLAT) in = DrawEdgeDevice(d, box, BDR_SUNKENOUTER, BF_RECT | BF_FLAT);
  else in = DrawEdgeDevice(d, box, EDGE_SUNKEN, BF_RECT);
  // The interior shows the button-face colour when inactive, pushed, or a checked three-state box;
  // otherwise the window colour.
  bool face = (state & (DFCS_INACTIVE | DFCS_PUSHED)) || ((state & DFCS_BUTTON3STATE) && (state & DFCS_CHECKED));
  Fill(d, in, GetSysColor(face ? COLOR_BTNFACE : COLOR_WINDOW));
  if (state & DFCS_CHECKED) {
    bool grey = (state & DFCS_INACTIVE) || (state & DFCS_BUTTON3STATE);
    DrawCheckMark(d, in, GetSysColor(grey ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT));
  }
}

void DrawRadio(DcObj& d, const TRect& r, UINT state) {
  Integer size = std::min(r.Width(), r.Height());
  if (size <= 0) return;
  TRect box{r.Left + (r.Width() - size) / 2, r.Top + (r.Height() - size) / 2, 0, 0};
  box.Right = box.Left + size;
  box.Bottom = box.Top + size;
  // Half a pixel is subtracted so the centre lies on pixel centres: size 13 at Left 0 gives cx 6,
  // the middle pixel.
  double cx = box.Left + size / 2.0 - 0.5, cy = box.Top + size / 2.0 - 0.5;
  bool flat = state & (DFCS_FLAT | DFCS_MONO);
  // Outline of a disc: pixels of the shape with a neighbour outside it.
  auto ring = [&](const TRect& b, COLORREF upperLeft, COLORREF lowerRight, COLORREF fill, bool doFill) {
    auto spans = RoundShapeSpans(b, b.Width(), b.Height(), b.Top, b.Bottom);
    // One run per row of the box lets the lambda test whether a neighbour lies inside the shape.
    std::vector<std::pair<Integer, Integer>> rows(static_cast<std::size_t>(std::max(b.Height(), 0)), {0, 0});
    for (auto& s : spans) rows[static_cast<std::size_t>(s.y - b.Top)] = {s.x0, s.x1};
    auto in = [&](Integer x, Integer y) {
      if (y < b.Top || y >= b.Bottom) return false;
      auto& q = rows[static_cast<std::size_t>(y - b.Top)];
      return x >= q.first && x < q.second;
    };
    for (auto& s : spans)
      for (Integer x = s.x0; x < s.x1; ++x) {
        // A pixel is on the outline if it ends its run or the pixel above or below lies outside
        // the shape. Outline pixels above-left of the anti-diagonal through the centre take
        // upperLeft; the others take lowerRight.
        bool edge = x == s.x0 || x == s.x1 - 1 || !in(x, s.y - 1) || !in(x, s.y + 1);
        if (edge) Pixel(d, x, s.y, (x - cx) + (s.y - cy) < 0 ? upperLeft : lowerRight);
        else if (doFill) Pixel(d, x, s.y, fill);
      }
  };
  COLORREF inside = GetSysColor((state & (DFCS_INACTIVE | DFCS_PUSHED)) ? COLOR_BTNFACE : COLOR_WINDOW);
  if (flat) {
    COLORREF frame = GetSysColor((state & DFCS_MONO) ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW);
    ring(box, frame, frame, inside, true);
  } else {
    // The sunken 3D look uses two rings: the outer one in shadow and highlight with no fill, the
    // inner one in dark shadow and light, filled with the interior colour.
    ring(box, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT), 0, false);
    TRect b2{box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1};
    if (b2.Width() > 0) ring(b2, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT), inside, true);
  }
  if (state & DFCS_CHECKED) {
    // The dot is at least 2 pixels and is given the same parity as size so the margins are equal:
    // size 13 gives 4, bumped to 5, leaving 4 pixels on each side.
    Integer dot = std::max<Integer>(2, size / 3);
    if ((size - dot) % 2) ++dot;
    TRect db{box.Left + (size - dot) / 2, box.Top + (size - dot) / 2, 0, 0};
    db.Right = db.Left + dot;
    db.Bottom = db.Top + dot;
    COLORREF c = GetSysColor((state & DFCS_INACTIVE) ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
    for (auto& s : RoundShapeSpans(db, dot, dot, db.Top, db.Bottom)) Fill(d, TRect{s.x0, s.y, s.x1, s.y + 1}, c);
  }
}

// A button face; returns the content rectangle.
TRect DrawButtonFace(DcObj& d, const TRect& r, UINT state, bool soft) {
  TRect in;
  if (state & DFCS_MONO) {
    in = DrawEdgeDevice(d, r, BDR_RAISEDOUTER, BF_RECT | BF_MONO);
  } else if (state & DFCS_FLAT) {
    in = DrawEdgeDevice(d, r, (state & DFCS_PUSHED) ? BDR_SUNKENOUTER : BDR_RAISEDOUTER, BF_RECT | BF_FLAT);
  } else if (state & DFCS_PUSHED) {
    // Pressed: a dark frame with a shadow inside.
    in = DrawEdgeDevice(d, r, BDR_RAISEDOUTER, BF_RECT | BF_MONO);
    in = DrawEdgeDevice(d, in, BDR_SUNKENOUTER, BF_RECT | BF_FLAT);
  } else {
    in = DrawEdgeDevice(d, r, EDGE_RAISED, BF_RECT | (soft ? BF_SOFT : 0));
  }
  // Pixels where x + y is even take the highlight and odd ones the face colour.
  if ((state & DFCS_CHECKED) && !(state & DFCS_PUSHED)) {
    // A latched button shows a checkerboard of face and highlight.
    COLORREF a = GetSysColor(COLOR_BTNFACE), b = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (Integer y = in.Top; y < in.Bottom; ++y)
      for (Integer x = in.Left; x < in.Right; ++x) Pixel(d, x, y, ((x + y) & 1) ? a : b);
  } else {
    Fill(d, in, GetSysColor(COLOR_BTNFACE));
  }
  return in;
}

void DrawArrow(DcObj& d, const TRect& r, int dir, COLORREF c, Integer shift) {
  Integer s = std::min(r.Width(), r.Height());
  // The triangle base is forced odd and at least 3: side 16 gives (12 / 2) | 1 = 7, and height (7
  // + 1) / 2 = 4.
  Integer base = std::max<Integer>(3, ((s - 4) / 2) | 1);
  Integer height = (base + 1) / 2;
  bool vertical = dir == 0 || dir == 1;  // up or down
  // Left and right arrows swap the bounding box's width and height.
  Integer bw = vertical ? base : height, bh = vertical ? height : base;
  // shift moves the arrow down and right together, used for the pressed look and the embossed
  // copy.
  Integer x0 = r.Left + (r.Width() - bw) / 2 + shift, y0 = r.Top + (r.Height() - bh) / 2 + shift;
  for (Integer i = 0; i < height; ++i) {
    switch (dir) {
      // Row i counts up from the base and loses a pixel at each end: with base 7 and height 4,
      // widths run 7, 5, 3, 1.
      case 0: Fill(d, TRect{x0 + i, y0 + height - 1 - i, x0 + base - i, y0 + height - i}, c); break;  // up
      case 1: Fill(d, TRect{x0 + i, y0 + i, x0 + base - i, y0 + i + 1}, c); break;                    // down
      case 2: Fill(d, TRect{x0 + height - 1 - i, y0 + i, x0 + height - i, y0 + base - i}, c); break;  // left
      default: Fill(d, TRect{x0 + i, y0 + i, x0 + i + 1, y0 + base - i}, c); break;                   // right
    }
  }
}

void DrawScroll(DcObj& d, const TRect& r, UINT state) {
  // Only the low byte of state selects the arrow or grip kind.
  UINT kind = state & 0xFF;
  int dir;
  switch (kind) {
    case DFCS_SCROLLUP: dir = 0; break;
    case DFCS_SCROLLDOWN:
    case DFCS_SCROLLCOMBOBOX: dir = 1; break;
    case DFCS_SCROLLLEFT: dir = 2; break;
    case DFCS_SCROLLRIGHT: dir = 3; break;
    default: dir = -1; break;
  }
  if (dir < 0) {
    // Size grip: three diagonal pairs of highlight and shadow lines.
    Fill(d, r, GetSysColor(COLOR_BTNFACE));
    Integer n = std::min(r.Width(), r.Height());
    for (Integer k = 0; k < 3; ++k) {
      // Offsets 1, 5 and 9 start three groups, each a highlight diagonal followed by two shadow
      // diagonals, clipped to the n by n square at the bottom-right corner.
      Integer off = 4 * k + 1;
      for (Integer i = 0; i + off < n; ++i) {
        Pixel(d, r.Right - 1 - i, r.Bottom - n + off + i, GetSysColor(COLOR_BTNHIGHLIGHT));
        if (i + off + 1 < n) Pixel(d, r.Right - 1 - i, r.Bottom - n + off + 1 + i, GetSysColor(COLOR_BTNSHADOW));
        if (i + off + 2 < n) Pixel(d, r.Right - 1 - i, r.Bottom - n + off + 2 + i, GetSysColor(COLOR_BTNSHADOW));
      }
    }
    return;
  }
  // DFCS_CHECKED is cleared so scroll buttons never get the checkerboard face.
  TRect in = DrawButtonFace(d, r, state & ~DFCS_CHECKED, false);
  (void)in;
  Integer shift = (state & DFCS_PUSHED) ? 1 : 0;
  // Inactive arrows are embossed: a highlight copy one pixel down and right, then the shadow copy
  // drawn over it.
  if (state & DFCS_INACTIVE) {
    DrawArrow(d, r, dir, GetSysColor(COLOR_BTNHIGHLIGHT), shift + 1);
    DrawArrow(d, r, dir, GetSysColor(COLOR_BTNSHADOW), shift);
  } else {
    DrawArrow(d, r, dir, GetSysColor(COLOR_BTNTEXT), shift);
  }
}

}  // namespace

BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags) {
  auto d = GetDc(dc);
  if (!d || !rect) return FALSE;
  // When RecordCall reports no drawing, the call succeeds without painting or adjusting the
  // rectangle.
  if (RecordCall(*d, "DrawEdge", {rect->Left, rect->Top, rect->Right, rect->Bottom, static_cast<Integer>(edge),
                                  static_cast<Integer>(flags)}))
    return TRUE;
  TRect r = MapRect(*d, *rect);
  TRect in = DrawEdgeDevice(*d, r, edge, flags);
  // With BF_ADJUST the inner rectangle is written back in logical units; diagonals are excluded
  // because they do not shrink the rectangle.
  if ((flags & BF_ADJUST) && !(flags & BF_DIAGONAL)) *rect = ToLogical(*d, in);
  return TRUE;
}

BOOL DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state) {
  auto d = GetDc(dc);
  if (!d || !rect) return FALSE;
  // Only button and scroll controls are drawn; any other type fails.
  if (type != DFC_BUTTON && type != DFC_SCROLL) return FALSE;
  if (RecordCall(*d, "DrawFrameControl", {rect->Left, rect->Top, rect->Right, rect->Bottom, static_cast<Integer>(type),
                                          static_cast<Integer>(state)}))
    return TRUE;
  TRect r = MapRect(*d, *rect);
  if (type == DFC_SCROLL) {
    DrawScroll(*d, r, state);
    return TRUE;
  }
  // Push buttons are checked first, then the radio variants, and every other button kind is drawn
  // as a check box; only push buttons honour DFCS_ADJUSTRECT.
  UINT kind = state & 0x1F;
  if (kind & DFCS_BUTTONPUSH) {
    TRect in = DrawButtonFace(*d, r, state, true);
    if (state & DFCS_ADJUSTRECT) *rect = ToLogical(*d, in);
  } else if (kind & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK)) {
    DrawRadio(*d, r, state);
  } else {
    DrawCheckBox(*d, r, state);
  }
  return TRUE;
}
