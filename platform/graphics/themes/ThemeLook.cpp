/*
 * Paints themed control parts with cairo and answers questions about them: which classes, parts
 * and states exist, content margins, transparency, disabled states and representative colours.
 * PaintPart dispatches by class to a painter per control. Each painter takes colours from the
 * scheme's palette, blue, olive or silver, plus constants shared by all schemes. Shapes are built
 * from small helpers for gradients, rounded and pixel-aligned boxes, lines, arrows, ticks and
 * dots. PartStateKnown combines PartKnown, Stateless and StateCount to say what may be painted.
 * ColorsOf reuses DisabledState, so reported colours follow the same disabled rules.
 */
#include "platform/graphics/themes/ThemeLook.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/core/SysUtils.h"

namespace themes {

namespace {

using RGBv = std::uint32_t;  // 0xRRGGBB

// The constants below fill these fields by aggregate initialisation in declaration order. Each of
// their 20 values lands on a field by position, so reordering or inserting fields changes every
// scheme.
struct Palette {
  RGBv border;                 // push button and frame outline
  RGBv faceTop, faceBottom;    // push button face
  RGBv pressTop, pressBottom;  // pressed face
  RGBv defTop, defBottom;      // default ring
  RGBv boxBorder;              // check box and radio outline
  RGBv mark, markDark;         // tick and dot
  RGBv btnTop, btnBottom;      // combo and spin button face
  RGBv btnHotTop, btnHotBottom;
  RGBv btnPressTop, btnPressBottom;
  RGBv btnBorder, arrow;
  RGBv menuHot, menuHotBorder; // menu highlight
};

const Palette kBlue{0x003C74, 0xFFFFFF, 0xECEBE6, 0xD6D5CC, 0xF4F3EE, 0xCEE7FF, 0x6982EE, 0x1C5180,
                    0x21A121, 0x0E7C13, 0xC1D3FB, 0x97B5F9, 0xDCE6FD, 0xB9CDFD, 0x8EA9EB, 0x6E8DDD,
                    0xB5C8F7, 0x4D6185, 0xDCEBFC, 0x7DA2CE};
const Palette kOlive{0x376206, 0xFFFFFF, 0xECEBE6, 0xD6D5CC, 0xF4F3EE, 0xC2DCA5, 0x8CB15A, 0x4E6A2A,
                     0x5A8A2A, 0x38601A, 0xDCE6BE, 0xB0C58A, 0xEDF3D8, 0xC8D9A8, 0x9EB676, 0x86A05C,
                     0xA8BB86, 0x4E6A2A, 0xE4EDD2, 0x93A96E};
const Palette kSilver{0x767492, 0xFFFFFF, 0xEEEEF2, 0xD0D0DC, 0xF6F6F8, 0xD8D8E6, 0x9C9BB6, 0x5A5A78,
                      0x41586C, 0x24323E, 0xF5F5F8, 0xD0D0DE, 0xFFFFFF, 0xE2E2EC, 0xB8B8CC, 0xA0A0B8,
                      0xB0B0C4, 0x505070, 0xE6E6EE, 0x9A9AB0};

// NormalColor, Off and any other value all fall to the blue palette, so a palette is always
// returned.
const Palette& PaletteOf(TThemeScheme scheme) {
  switch (scheme) {
    case TThemeScheme::HomeStead: return kOlive;
    case TThemeScheme::Metallic: return kSilver;
    default: return kBlue;
  }
}

// Shared colours of every scheme.
constexpr RGBv kHotTop = 0xFFF0CF, kHotBottom = 0xE59700;
constexpr RGBv kDisBorder = 0xC9C7BA, kDisFace = 0xF5F4EA, kDisMark = 0xC9C7BA, kDisArrow = 0xA9A89E;
constexpr RGBv kBoxTop = 0xDCDCD7, kBoxBottom = 0xFFFFFF;
constexpr RGBv kBoxPressTop = 0xB0B0A7, kBoxPressBottom = 0xE3E2DB;
constexpr RGBv kHeaderFace = 0xEBEADB, kHeaderPressed = 0xDEDFD8, kHeaderLine = 0xC7C5B2;
constexpr RGBv kMenuBack = 0xF0F0F0, kMenuDisabled = 0xEBEBEB, kMenuLine = 0xE0E0E0;

// Unpacks 0xRRGGBB into cairo's 0..1 components. For example, 0x003C74 becomes (0, 60/255,
// 116/255).
void Source(cairo_t* cr, RGBv c, double alpha = 1.0) {
  cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, alpha);
}

// Sets a vertical gradient from top at y0 to bottom at y1 as the current source. The context keeps
// its own reference, so destroying the pattern here is fine. The next fill by the caller uses it.
void VGradient(cairo_t* cr, double y0, double y1, RGBv top, RGBv bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  auto stop = [&](double at, RGBv c) {
    cairo_pattern_add_color_stop_rgb(p, at, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
  };
  stop(0, top);
  stop(1, bottom);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

// The radius is clamped to between 0 and half the smaller side. For example, w=4, h=10, r=3 gives
// r=2. The corner arcs run top-right, bottom-right, bottom-left, top-left in cairo's y-down space,
// then close.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::max(0.0, std::min({r, w / 2, h / 2}));
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Fills with whatever source the caller set beforehand. An empty size draws nothing.
void FillRound(cairo_t* cr, double x, double y, double w, double h, double r) {
  if (w <= 0 || h <= 0) return;
  cairo_new_path(cr);
  RoundRect(cr, x, y, w, h, r);
  cairo_fill(cr);
}

// A one-pixel outline on the pixel edge of (x, y, w, h).
void StrokeRound(cairo_t* cr, double x, double y, double w, double h, double r, RGBv c) {
  // The path is inset by half a pixel and shrunk by one, so a 1-wide stroke covers exactly the
  // outer row and column of pixels instead of blurring across two.
  if (w < 1 || h < 1) return;
  cairo_new_path(cr);
  RoundRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, r);
  Source(cr, c);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void FillBox(cairo_t* cr, double x, double y, double w, double h, RGBv c) {
  if (w <= 0 || h <= 0) return;
  cairo_new_path(cr);
  cairo_rectangle(cr, x, y, w, h);
  Source(cr, c);
  cairo_fill(cr);
}

// Horizontal and vertical lines are 1-pixel boxes with an exclusive end. For example, HLine(0, 10,
// 5) fills x 0..9 on row 5. An end at or before the start draws nothing.
void HLine(cairo_t* cr, double x0, double x1, double y, RGBv c) { FillBox(cr, x0, y, x1 - x0, 1, c); }
void VLine(cairo_t* cr, double x, double y0, double y1, RGBv c) { FillBox(cr, x, y0, 1, y1 - y0, c); }

enum class Dir { Up, Down, Left, Right };

// A filled arrow head centred in the box.
void Arrow(cairo_t* cr, double x, double y, double w, double h, Dir d, RGBv c) {
  // s is at least 2, otherwise a quarter of the smaller side, taken down to a whole pixel. For a
  // 17×21 box, s=4. The centre is taken down to a pixel, and the +1 and +0.5 offsets make the head
  // symmetric about the middle of pixel column cx.
  double s = std::max(2.0, std::floor(std::min(w, h) / 4));  // half the base
  double cx = std::floor(x + w / 2), cy = std::floor(y + h / 2);
  cairo_new_path(cr);
  switch (d) {
    case Dir::Down:
      cairo_move_to(cr, cx - s, cy - s / 2);
      cairo_line_to(cr, cx + s + 1, cy - s / 2);
      cairo_line_to(cr, cx + 0.5, cy + s / 2 + 1);
      break;
    case Dir::Up:
      cairo_move_to(cr, cx - s, cy + s / 2 + 1);
      cairo_line_to(cr, cx + s + 1, cy + s / 2 + 1);
      cairo_line_to(cr, cx + 0.5, cy - s / 2);
      break;
    case Dir::Right:
      cairo_move_to(cr, cx - s / 2, cy - s);
      cairo_line_to(cr, cx - s / 2, cy + s + 1);
      cairo_line_to(cr, cx + s / 2 + 1, cy + 0.5);
      break;
    case Dir::Left:
      cairo_move_to(cr, cx + s / 2 + 1, cy - s);
      cairo_line_to(cr, cx + s / 2 + 1, cy + s + 1);
      cairo_line_to(cr, cx - s / 2, cy + 0.5);
      break;
  }
  cairo_close_path(cr);
  Source(cr, c);
  cairo_fill(cr);
}

// The three points are fixed fractions of the glyph size s. The pen is at least 1.5 wide, or s/6
// if that is larger. The cap goes back to butt afterwards so later strokes by the same painter
// keep square ends off.
void Tick(cairo_t* cr, double x, double y, double s, RGBv c) {
  cairo_new_path(cr);
  cairo_move_to(cr, x + s * 0.22, y + s * 0.50);
  cairo_line_to(cr, x + s * 0.42, y + s * 0.70);
  cairo_line_to(cr, x + s * 0.78, y + s * 0.28);
  cairo_set_line_width(cr, std::max(1.5, s / 6));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  Source(cr, c);
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void Dot(cairo_t* cr, double cx, double cy, double r, RGBv c) {
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  Source(cr, c);
  cairo_fill(cr);
}

// ---- Buttons ----

void PushButton(cairo_t* cr, int state, double x, double y, double w, double h, const Palette& p) {
  // Disabled is a flat face one pixel in, then the outline, and the painter stops there.
  if (state == PBS_DISABLED) {
    Source(cr, kDisFace);
    FillRound(cr, x + 1, y + 1, w - 2, h - 2, 2);
    StrokeRound(cr, x, y, w, h, 3, kDisBorder);
    return;
  }
  double inset = 1;
  // Hot and defaulted fill a coloured face one pixel in, then draw the normal face three pixels
  // in. What stays visible is a 2-pixel coloured ring.
  if (state == PBS_HOT || state == PBS_DEFAULTED) {
    VGradient(cr, y + 1, y + h - 1, state == PBS_HOT ? kHotTop : p.defTop, state == PBS_HOT ? kHotBottom : p.defBottom);
    FillRound(cr, x + 1, y + 1, w - 2, h - 2, 2);
    inset = 3;
  }
  if (state == PBS_PRESSED)
    VGradient(cr, y + inset, y + h - inset, p.pressTop, p.pressBottom);
  else
    VGradient(cr, y + inset, y + h - inset, p.faceTop, p.faceBottom);
  FillRound(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, 1.5);
  // The outline is drawn last so it covers the edges of the faces.
  StrokeRound(cr, x, y, w, h, 3, p.border);
}

// The glyph box of a check box or radio button: 13 pixels, or less in a
// smaller rectangle, centred.
void GlyphBox(double x, double y, double w, double h, double& gx, double& gy, double& s) {
  // Expects a positive w and h, as PaintPart ensures. For example, 20×10 gives s=10, gx=x+5, gy=y.
  s = std::max(1.0, std::min({13.0, w, h}));
  gx = std::floor(x + (w - s) / 2);
  gy = std::floor(y + (h - s) / 2);
}

void CheckOrRadio(cairo_t* cr, bool radio, int state, double x, double y, double w, double h, const Palette& p) {
  double gx, gy, s;
  GlyphBox(x, y, w, h, gx, gy, s);
  // Button states 1–4 are unchecked and 5–8 are checked, with the same four looks in each half.
  // For example, state 7 is checked and pressed.
  bool checked = state >= 5;
  int kind = (state - 1) % 4;  // 0 normal, 1 hot, 2 pressed, 3 disabled
  // An inset of 0.5 puts a 1-wide stroke on whole pixels; an inset of 1 with width 2 puts the hot
  // ring just inside it.
  auto shape = [&](double inset) {
    cairo_new_path(cr);
    if (radio)
      cairo_arc(cr, gx + s / 2, gy + s / 2, std::max(0.5, s / 2 - inset), 0, 2 * M_PI);
    else
      cairo_rectangle(cr, gx + inset, gy + inset, s - 2 * inset, s - 2 * inset);
  };
  if (kind == 3) {
    Source(cr, 0xFFFFFF);
  } else if (kind == 2) {
    VGradient(cr, gy, gy + s, kBoxPressTop, kBoxPressBottom);
  } else {
    VGradient(cr, gy, gy + s, kBoxTop, kBoxBottom);
  }
  // The order is background, then the hot ring, then the outline, so the outline stays on top.
  shape(0.5);
  cairo_fill(cr);
  if (kind == 1) {  // hot ring
    VGradient(cr, gy, gy + s, kHotTop, kHotBottom);
    shape(1);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  shape(0.5);
  Source(cr, kind == 3 ? kDisBorder : p.boxBorder);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  if (!checked) return;
  // Pressed marks are darker; disabled marks are grey in every scheme.
  RGBv mark = kind == 3 ? kDisMark : (kind == 2 ? p.markDark : p.mark);
  if (radio)
    Dot(cr, gx + s / 2, gy + s / 2, std::max(1.0, s * 0.2), mark);
  else
    Tick(cr, gx, gy, s, mark);
}

// ---- Combo box and spin buttons ----

// state: 1 normal, 2 hot, 3 pressed, 4 disabled.
void ArrowButton(cairo_t* cr, int state, double x, double y, double w, double h, Dir d, const Palette& p) {
  // The defaults are the normal look. Pressed turns the arrow white, and disabled uses fixed greys
  // instead of the palette.
  RGBv top = p.btnTop, bottom = p.btnBottom, arrow = p.arrow, border = p.btnBorder;
  switch (state) {
    case 2: top = p.btnHotTop; bottom = p.btnHotBottom; break;
    case 3: top = p.btnPressTop; bottom = p.btnPressBottom; arrow = 0xFFFFFF; break;
    case 4: top = 0xF0F0EA; bottom = 0xE8E7DE; arrow = kDisArrow; border = kDisBorder; break;
    default: break;
  }
  VGradient(cr, y, y + h, top, bottom);
  FillRound(cr, x + 1, y + 1, w - 2, h - 2, 2);
  StrokeRound(cr, x, y, w, h, 2, border);
  Arrow(cr, x, y, w, h, d, arrow);
}

// The right-hand drop-down part: flat until touched.
void DropDownRight(cairo_t* cr, int state, double x, double y, double w, double h) {
  // Normal and disabled draw only a separator line at the left edge, 2 pixels short at top and
  // bottom. Hot and pressed fill the whole part as a rounded button. The arrow is drawn in every
  // state.
  RGBv arrow = 0x000000;
  switch (state) {
    case CBXS_HOT:
      VGradient(cr, y, y + h, 0xEAF6FD, 0xBEE6FD);
      FillRound(cr, x, y, w, h, 2);
      StrokeRound(cr, x, y, w, h, 2, 0x3C7FB1);
      break;
    case CBXS_PRESSED:
      VGradient(cr, y, y + h, 0xC4E5F6, 0x98D1EF);
      FillRound(cr, x, y, w, h, 2);
      StrokeRound(cr, x, y, w, h, 2, 0x2C628B);
      break;
    case CBXS_DISABLED:
      VLine(cr, x, y + 2, y + h - 2, 0xE0E0E0);
      arrow = kDisArrow;
      break;
    default:
      VLine(cr, x, y + 2, y + h - 2, 0xB8B8B8);
      break;
  }
  Arrow(cr, x, y, w, h, Dir::Down, arrow);
}

// ---- Header ----

void HeaderItem(cairo_t* cr, int part, int state, double x, double y, double w, double h) {
  // r and b are the exclusive right and bottom edges. Pressed is a darker face with a dark line at
  // the top and left. Other states get a three-row shade along the bottom, orange when hot.
  double r = x + w, b = y + h;
  if (state == HIS_PRESSED) {
    FillBox(cr, x, y, w, h, kHeaderPressed);
    HLine(cr, x, r, y, 0xA5A597);
    VLine(cr, x, y, b, 0xA5A597);
  } else {
    FillBox(cr, x, y, w, h, kHeaderFace);
    if (state == HIS_HOT) {
      HLine(cr, x, r, b - 3, 0xF9B119);
      HLine(cr, x, r, b - 2, 0xF8A900);
      HLine(cr, x, r, b - 1, 0xE59700);
    } else {
      HLine(cr, x, r, b - 3, 0xE2DECD);
      HLine(cr, x, r, b - 2, 0xD6D2C2);
      HLine(cr, x, r, b - 1, 0xCBC7B8);
    }
  }
  // A two-column divider sits at the right of every item except the rightmost. The leftmost item
  // also gets a white line at its left edge.
  if (part != HP_HEADERITEMRIGHT && w >= 2) {
    VLine(cr, r - 2, y + 3, b - 4, kHeaderLine);
    VLine(cr, r - 1, y + 3, b - 4, 0xFFFFFF);
  }
  if (part == HP_HEADERITEMLEFT) VLine(cr, x, y + 3, b - 4, 0xFFFFFF);
}

// ---- Progress ----

void ProgressBar(cairo_t* cr, double x, double y, double w, double h) {
  VGradient(cr, y, y + h, 0xEEEEEE, 0xFFFFFF);
  FillRound(cr, x, y, w, h, 3);
  StrokeRound(cr, x, y, w, h, 3, 0x686868);
}

void ProgressChunk(cairo_t* cr, double x, double y, double w, double h) {
  // The clip cuts the last block at the rect's edge. Blocks are 6 pixels wide every 8 pixels. For
  // example, w=20 gives blocks at 0, 8 and 16, the last cut to 4 pixels. The context is saved and
  // restored so the clip does not outlast the chunk.
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_pattern_t* pat = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgb(pat, 0, 0xAC / 255.0, 0xE9 / 255.0, 0xAF / 255.0);
  cairo_pattern_add_color_stop_rgb(pat, 0.45, 0x2A / 255.0, 0xCB / 255.0, 0x3B / 255.0);
  cairo_pattern_add_color_stop_rgb(pat, 1, 0x1E / 255.0, 0xA1 / 255.0, 0x34 / 255.0);
  cairo_set_source(cr, pat);
  cairo_pattern_destroy(pat);
  cairo_new_path(cr);
  for (double bx = x; bx < x + w; bx += 8) cairo_rectangle(cr, bx, y, 6, h);
  cairo_fill(cr);
  cairo_restore(cr);
}

// ---- Menu ----

void MenuPart(cairo_t* cr, int part, int state, double x, double y, double w, double h, const Palette& p) {
  // A state that no inner switch names paints nothing.
  double r = x + w, b = y + h;
  switch (part) {
    case MENU_BARBACKGROUND:
      if (state == MB_ACTIVE) {
        VGradient(cr, y, b, 0xFFFFFF, 0xDEE6F0);
        cairo_new_path(cr);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
      } else {
        FillBox(cr, x, y, w, h, kMenuBack);
      }
      break;
    case MENU_BARITEM:
      switch (state) {
        case MBI_NORMAL: FillBox(cr, x, y, w, h, kMenuBack); break;
        case MBI_DISABLED: FillBox(cr, x, y, w, h, kMenuDisabled); break;
        case MBI_HOT:
          VGradient(cr, y, b, 0xFFFFFF, p.menuHot);
          FillRound(cr, x, y, w, h, 2);
          StrokeRound(cr, x, y, w, h, 2, p.menuHotBorder);
          break;
        case MBI_PUSHED:
          VGradient(cr, y, b, p.menuHot, 0xFFFFFF);
          FillRound(cr, x, y, w, h, 2);
          StrokeRound(cr, x, y, w, h, 2, p.border);
          break;
        case MBI_DISABLEDHOT:
          FillBox(cr, x, y, w, h, kMenuBack);
          StrokeRound(cr, x, y, w, h, 2, 0xC2C2C2);
          break;
        case MBI_DISABLEDPUSHED:
          FillBox(cr, x, y, w, h, 0xE0E0E0);
          StrokeRound(cr, x, y, w, h, 2, 0xA8A8A8);
          break;
      }
      break;
    case MENU_POPUPBACKGROUND: FillBox(cr, x, y, w, h, kMenuBack); break;
    // Two nested 1-pixel frames, dark outside and light inside, filling the 2-pixel margin that
    // ContentMargins reports.
    case MENU_POPUPBORDERS:
      cairo_new_path(cr);
      cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
      Source(cr, 0x979797);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      cairo_rectangle(cr, x + 1.5, y + 1.5, w - 3, h - 3);
      Source(cr, 0xF5F5F5);
      cairo_stroke(cr);
      break;
    case MENU_POPUPCHECK: {
      RGBv c = (state == MC_CHECKMARKDISABLED || state == MC_BULLETDISABLED) ? 0x8D8D8D : 0x000000;
      // The glyph is at most 16 pixels and centred. Checkmark states get a tick and bullet states
      // a dot.
      double s = std::min({w, h, 16.0});
      double gx = std::floor(x + (w - s) / 2), gy = std::floor(y + (h - s) / 2);
      if (state == MC_CHECKMARKNORMAL || state == MC_CHECKMARKDISABLED)
        Tick(cr, gx, gy, s, c);
      else
        Dot(cr, gx + s / 2, gy + s / 2, std::max(1.0, s / 6), c);
      break;
    }
    case MENU_POPUPCHECKBACKGROUND:
      // Normal is a filled highlight and disabled is grey. Any other state gets only the outline.
      if (state == MCB_DISABLED) {
        Source(cr, 0xEFEFEF);
        FillRound(cr, x, y, w, h, 2);
        StrokeRound(cr, x, y, w, h, 2, 0xC8C8C8);
      } else if (state == MCB_NORMAL) {
        Source(cr, 0xE7F0FA);
        FillRound(cr, x, y, w, h, 2);
        StrokeRound(cr, x, y, w, h, 2, p.menuHotBorder);
      } else {
        StrokeRound(cr, x, y, w, h, 2, p.menuHotBorder);
      }
      break;
    case MENU_POPUPGUTTER:
      if (w >= 2) {
        VLine(cr, r - 2, y, b, kMenuLine);
        VLine(cr, r - 1, y, b, 0xFFFFFF);
      }
      break;
    case MENU_POPUPITEM:
      switch (state) {
        case MPI_NORMAL: FillBox(cr, x, y, w, h, kMenuBack); break;
        case MPI_DISABLED: FillBox(cr, x, y, w, h, kMenuDisabled); break;
        case MPI_HOT:
          VGradient(cr, y, b, 0xF1F7FE, p.menuHot);
          FillRound(cr, x, y, w, h, 3);
          StrokeRound(cr, x, y, w, h, 3, p.menuHotBorder);
          break;
        case MPI_DISABLEDHOT:
          Source(cr, 0xF4F4F4);
          FillRound(cr, x, y, w, h, 3);
          StrokeRound(cr, x, y, w, h, 3, 0xC2C2C2);
          break;
      }
      break;
    case MENU_POPUPSEPARATOR: {
      // A dark row one above the middle and a light row at the middle. For example, h=9 at y=0
      // gives rows 3 and 4.
      double my = std::floor(y + h / 2) - 1;
      HLine(cr, x, r, my, kMenuLine);
      HLine(cr, x, r, my + 1, 0xFFFFFF);
      break;
    }
    case MENU_POPUPSUBMENU:
      Arrow(cr, x, y, w, h, Dir::Right, state == MSM_DISABLED ? 0x8D8D8D : 0x000000);
      break;
  }
}

// ---- Tab ----

// A tab: rounded at the top, a warm line along its top edge when hot or
// selected; the selected tab is drawn white so that it joins the pane.
void TabItem(cairo_t* cr, int state, double x, double y, double w, double h) {
  // The top line starts 2 pixels in from each side so the corners stay open. Hot and selected tabs
  // draw over it and add two warm rows below.
  const double r = x + w, b = y + h;
  const bool selected = state == TIS_SELECTED || state == TIS_FOCUSED;
  if (selected)
    FillBox(cr, x, y, w, h, 0xFCFCFE);
  else {
    VGradient(cr, y, b, state == TIS_DISABLED ? 0xF5F4EA : 0xFFFFFF, state == TIS_DISABLED ? 0xF5F4EA : 0xECEBE6);
    FillRound(cr, x, y, w, h, 2);
  }
  const RGBv line = state == TIS_DISABLED ? kDisBorder : 0x919B9C;
  VLine(cr, x, y + 2, b, line);
  VLine(cr, r - 1, y + 2, b, line);
  HLine(cr, x + 2, r - 2, y, line);
  if (state == TIS_HOT || selected) {
    // The focused tab's edge is a shade deeper than the selected one's.
    HLine(cr, x + 1, r - 1, y, state == TIS_FOCUSED ? 0xC86A10 : 0xE68B2C);
    HLine(cr, x + 1, r - 1, y + 1, 0xFFC73C);
    HLine(cr, x + 1, r - 1, y + 2, 0xFFC73C);
  }
}

// The pane: white with a grey outline.
void TabPane(cairo_t* cr, double x, double y, double w, double h) {
  // The outline lies on the rect's own outer pixels, so nothing is drawn outside it.
  FillBox(cr, x, y, w, h, 0xFCFCFE);
  HLine(cr, x, x + w, y, 0x919B9C);
  HLine(cr, x, x + w, y + h - 1, 0x919B9C);
  VLine(cr, x, y, y + h, 0x919B9C);
  VLine(cr, x + w - 1, y, y + h, 0x919B9C);
}

// ---- Tool bar ----

// A flat tool button: nothing while normal or disabled; a light rounded
// face in the scheme's hot colours under the pointer, a deeper one, edged
// in the scheme's outline, while pressed.
void ToolButton(cairo_t* cr, int state, double x, double y, double w, double h, const Palette& p) {
  if (state == TS_HOT) {
    VGradient(cr, y, y + h, 0xFFFFFF, p.btnHotBottom);
    FillRound(cr, x + 1, y + 1, w - 2, h - 2, 2);
    StrokeRound(cr, x, y, w, h, 3, p.btnBorder);
  } else if (state == TS_PRESSED) {
    VGradient(cr, y, y + h, p.btnPressBottom, p.btnHotTop);
    FillRound(cr, x + 1, y + 1, w - 2, h - 2, 2);
    StrokeRound(cr, x, y, w, h, 3, p.border);
  }
}

// Parts with a single look. PartStateKnown accepts state 0 or 1 for them.
bool Stateless(ThemeClass cls, int part) {
  if (cls == ThemeClass::Progress) return true;
  if (cls == ThemeClass::Tab) return part == TABP_PANE;
  return cls == ThemeClass::Menu && (part == MENU_POPUPBACKGROUND || part == MENU_POPUPBORDERS ||
                                     part == MENU_POPUPGUTTER || part == MENU_POPUPSEPARATOR);
}

// The highest valid state for a part, with states numbered from 1. Non-push buttons have 8, which
// is four looks, unchecked and checked. Other menu parts have 1, and an unlisted class has 0, so
// no state is valid.
int StateCount(ThemeClass cls, int part) {
  switch (cls) {
    case ThemeClass::Button:
      return part == BP_PUSHBUTTON ? 5 : 8;
    case ThemeClass::ComboBox:
    case ThemeClass::Spin:
      return 4;
    case ThemeClass::Header:
      return 3;
    case ThemeClass::Progress:
      return 1;
    case ThemeClass::Tab:
      return 5;
    case ThemeClass::ToolBar:
      return 4;
    case ThemeClass::Menu:
      switch (part) {
        case MENU_BARBACKGROUND: return 2;
        case MENU_BARITEM: return 6;
        case MENU_POPUPCHECK: return 4;
        case MENU_POPUPCHECKBACKGROUND: return 3;
        case MENU_POPUPITEM: return 4;
        case MENU_POPUPSUBMENU: return 2;
        default: return 1;
      }
  }
  return 0;
}

}  // namespace

// Compares in upper case and needs an exact match. For example, "Button" resolves, but "BUTTONS"
// does not.
bool ClassFromName(const String& name, ThemeClass& cls) {
  static const struct {
    const char16_t* name;
    ThemeClass cls;
  } kClasses[] = {{u"BUTTON", ThemeClass::Button},  {u"COMBOBOX", ThemeClass::ComboBox},
                  {u"SPIN", ThemeClass::Spin},      {u"HEADER", ThemeClass::Header},
                  {u"PROGRESS", ThemeClass::Progress}, {u"MENU", ThemeClass::Menu},
                  {u"TAB", ThemeClass::Tab},        {u"TOOLBAR", ThemeClass::ToolBar}};
  String upper = UpperCase(name);
  for (const auto& c : kClasses)
    if (upper == c.name) {
      cls = c.cls;
      return true;
    }
  return false;
}

// The lowercase label that goes with recorded calls. A value outside the enumeration gives an
// empty string.
const char* ClassName(ThemeClass cls) {
  switch (cls) {
    case ThemeClass::Button: return "button";
    case ThemeClass::ComboBox: return "combobox";
    case ThemeClass::Spin: return "spin";
    case ThemeClass::Header: return "header";
    case ThemeClass::Progress: return "progress";
    case ThemeClass::Menu: return "menu";
    case ThemeClass::Tab: return "tab";
    case ThemeClass::ToolBar: return "toolbar";
  }
  return "";
}

// Button, spin, header and menu accept a contiguous range of part numbers. The other classes list
// their parts one by one.
bool PartKnown(ThemeClass cls, int part) {
  switch (cls) {
    case ThemeClass::Button: return part >= BP_PUSHBUTTON && part <= BP_CHECKBOX;
    case ThemeClass::ComboBox: return part == CP_DROPDOWNBUTTON || part == CP_DROPDOWNBUTTONRIGHT;
    case ThemeClass::Spin: return part >= SPNP_UP && part <= SPNP_DOWNHORZ;
    case ThemeClass::Header: return part >= HP_HEADERITEM && part <= HP_HEADERITEMRIGHT;
    case ThemeClass::Progress: return part == PP_BAR || part == PP_CHUNK;
    case ThemeClass::Menu: return part >= MENU_BARBACKGROUND && part <= MENU_POPUPSUBMENU;
    case ThemeClass::Tab: return part == TABP_TABITEM || part == TABP_PANE;
    case ThemeClass::ToolBar: return part == TP_BUTTON;
  }
  return false;
}

// For example, the tab pane accepts state 0, but a tab item does not.
bool PartStateKnown(ThemeClass cls, int part, int state) {
  if (!PartKnown(cls, part)) return false;
  if (Stateless(cls, part)) return state == 0 || state == 1;
  return state >= 1 && state <= StateCount(cls, part);
}

void PaintPart(cairo_t* cr, ThemeClass cls, int part, int state, double x, double y, double w, double h,
               TThemeScheme scheme) {
  // A zero-sized or inverted box paints nothing. The save and restore keep source, line width and
  // clip changes from leaking to the caller.
  if (w <= 0 || h <= 0) return;
  const Palette& p = PaletteOf(scheme);
  cairo_save(cr);
  switch (cls) {
    case ThemeClass::Button:
      if (part == BP_PUSHBUTTON)
        PushButton(cr, state, x, y, w, h, p);
      else
        CheckOrRadio(cr, part == BP_RADIOBUTTON, state, x, y, w, h, p);
      break;
    case ThemeClass::ComboBox:
      if (part == CP_DROPDOWNBUTTON)
        ArrowButton(cr, state, x, y, w, h, Dir::Down, p);
      else
        DropDownRight(cr, state, x, y, w, h);
      break;
    case ThemeClass::Spin: {
      static const Dir kDirs[] = {Dir::Up, Dir::Down, Dir::Right, Dir::Left};
      // Spin parts, numbered from 1, map in order to up, down, right and left arrows.
      ArrowButton(cr, state, x, y, w, h, kDirs[part - 1], p);
      break;
    }
    case ThemeClass::Header:
      HeaderItem(cr, part, state, x, y, w, h);
      break;
    case ThemeClass::Progress:
      if (part == PP_BAR)
        ProgressBar(cr, x, y, w, h);
      else
        ProgressChunk(cr, x, y, w, h);
      break;
    case ThemeClass::Menu:
      MenuPart(cr, part, state, x, y, w, h, p);
      break;
    case ThemeClass::Tab:
      if (part == TABP_TABITEM)
        TabItem(cr, state, x, y, w, h);
      else
        TabPane(cr, x, y, w, h);
      break;
    case ThemeClass::ToolBar:
      ToolButton(cr, state, x, y, w, h, p);
      break;
  }
  cairo_restore(cr);
}

// MARGINS fields are left, right, top, bottom. The header leaves no top margin but keeps 3 at the
// bottom, clear of its shade rows. A tab item keeps 3 at the top for its warm line rows.
MARGINS ContentMargins(ThemeClass cls, int part) {
  switch (cls) {
    case ThemeClass::Button:
      if (part == BP_PUSHBUTTON) return MARGINS{3, 3, 3, 3};
      return MARGINS{};
    case ThemeClass::Header:
      return MARGINS{3, 3, 0, 3};
    case ThemeClass::Progress:
      if (part == PP_BAR) return MARGINS{3, 3, 3, 3};
      return MARGINS{};
    case ThemeClass::Menu:
      if (part == MENU_POPUPBORDERS) return MARGINS{2, 2, 2, 2};
      return MARGINS{};
    case ThemeClass::Tab:
      if (part == TABP_PANE) return MARGINS{1, 1, 1, 1};
      return MARGINS{2, 2, 3, 1};
    default:
      return MARGINS{};
  }
}

// False only where the painter covers the whole rect with a square fill. That means headers, menu
// backgrounds, normal and disabled menu items, and a selected or focused tab, whose square white
// box fills it.
bool PartiallyTransparent(ThemeClass cls, int part, int state) {
  switch (cls) {
    case ThemeClass::Header:
      return false;
    case ThemeClass::Tab:
      return part == TABP_TABITEM && state != TIS_SELECTED && state != TIS_FOCUSED;
    case ThemeClass::Menu:
      if (part == MENU_BARBACKGROUND || part == MENU_POPUPBACKGROUND) return false;
      if (part == MENU_BARITEM) return state != MBI_NORMAL && state != MBI_DISABLED;
      if (part == MENU_POPUPITEM) return state != MPI_NORMAL && state != MPI_DISABLED;
      return true;
    default:
      return true;  // rounded corners, glyphs smaller than their box, gaps
  }
}

bool DisabledState(ThemeClass cls, int part, int state) {
  switch (cls) {
    case ThemeClass::Button:
      // For check and radio parts, 4 and 8 are the disabled looks of the unchecked and checked
      // halves.
      return part == BP_PUSHBUTTON ? state == PBS_DISABLED : (state == 4 || state == 8);
    case ThemeClass::ComboBox:
    case ThemeClass::Spin:
      return state == 4;
    case ThemeClass::Tab:
      return part == TABP_TABITEM && state == TIS_DISABLED;
    case ThemeClass::ToolBar:
      return state == TS_DISABLED;
    case ThemeClass::Menu:
      switch (part) {
        // Bar item states from MBI_DISABLED onward are the disabled, disabled-hot and
        // disabled-pushed looks.
        case MENU_BARITEM: return state >= MBI_DISABLED;
        case MENU_POPUPITEM: return state == MPI_DISABLED || state == MPI_DISABLEDHOT;
        case MENU_POPUPSUBMENU: return state == MSM_DISABLED;
        case MENU_POPUPCHECK: return state == MC_CHECKMARKDISABLED || state == MC_BULLETDISABLED;
        case MENU_POPUPCHECKBACKGROUND: return state == MCB_DISABLED;
        default: return false;
      }
    default:
      return false;
  }
}

PartColors ColorsOf(ThemeClass cls, int part, int state, TThemeScheme scheme) {
  const Palette& p = PaletteOf(scheme);
  // Converts 0xRRGGBB to the platform COLORREF, which stores red in the low byte. For example,
  // 0x003C74 becomes RGB(0, 0x3C, 0x74).
  auto ref = [](RGBv c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); };
  PartColors c;
  bool disabled = DisabledState(cls, part, state);
  switch (cls) {
    case ThemeClass::Button:
      if (part == BP_PUSHBUTTON) {
        c.border = ref(disabled ? kDisBorder : p.border);
        c.fill = ref(disabled ? kDisFace : p.faceBottom);
      } else {
        c.border = ref(disabled ? kDisBorder : p.boxBorder);
        // Check and radio fills are always white, whatever the state.
        c.fill = ref(kBoxBottom);
      }
      break;
    case ThemeClass::ComboBox:
    case ThemeClass::Spin:
      c.border = ref(disabled ? kDisBorder : p.btnBorder);
      c.fill = ref(disabled ? 0xF0F0EA : p.btnBottom);
      break;
    case ThemeClass::Header:
      c.border = ref(kHeaderLine);
      c.fill = ref(state == HIS_PRESSED ? kHeaderPressed : kHeaderFace);
      break;
    case ThemeClass::Progress:
      c.border = ref(0x686868);
      c.fill = ref(part == PP_BAR ? 0xFFFFFF : 0x2ACB3B);
      break;
    case ThemeClass::Menu:
      c.border = ref(p.menuHotBorder);
      c.fill = ref(kMenuBack);
      break;
    case ThemeClass::Tab:
      c.border = ref(disabled ? kDisBorder : 0x919B9C);
      c.fill = ref(part == TABP_PANE || state == TIS_SELECTED || state == TIS_FOCUSED ? 0xFCFCFE : 0xECEBE6);
      break;
    case ThemeClass::ToolBar:
      c.border = ref(state == TS_PRESSED ? p.border : p.btnBorder);
      // A normal or disabled tool button reports a fixed face colour, because its painter draws
      // nothing in those states.
      c.fill = ref(state == TS_PRESSED ? p.btnPressBottom : state == TS_HOT ? p.btnHotBottom : 0xECE9D8);
      break;
  }
  // The text colour depends only on whether the state is disabled.
  c.text = disabled ? RGB(0xA1, 0xA1, 0x92) : RGB(0, 0, 0);
  return c;
}

}  // namespace themes
