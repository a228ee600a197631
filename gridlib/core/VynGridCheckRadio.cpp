// TVynStringGrid: check boxes and radio buttons in the seven control
// styles (bitmaps, the Tesker drawing, glyphs, the theme's button parts,
// the classic frame control).
#include <cmath>
#include <map>
#include <memory>

#include "Resources_gridlib.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridPaint.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/VynXPVS.h"
#include "platform/graphics/Gdi.h"
#include "platform/ui/Windows.h"

namespace {

// The 16 x 16 glyphs of the bitmap styles, loaded once each.
struct TGlyphRow {
  const Char* On;
  const Char* OnDisabled;
  const Char* Off;
  const Char* OffDisabled;
};
constexpr TGlyphRow kCheckWinXP{u"QYRCHK05", u"QYRCHK07", u"QYRCHK06", u"QYRCHK08"};
constexpr TGlyphRow kCheckZUV{u"QYRCHK01", u"QYRCHK03", u"QYRCHK02", u"QYRCHK04"};
constexpr TGlyphRow kRadioWinXP{u"QYRRAD05", u"QYRRAD07", u"QYRRAD06", u"QYRRAD08"};
constexpr TGlyphRow kRadioZUV{u"QYRRAD01", u"QYRRAD03", u"QYRRAD02", u"QYRRAD04"};

const Char* GlyphName(const TGlyphRow& Row, bool On, bool Enabled) {
  if (On) return Enabled ? Row.On : Row.OnDisabled;
  return Enabled ? Row.Off : Row.OffDisabled;
}

// The resource bitmap, drawn with automatic transparency; nil when the
// resource is missing.
TBitmap* GridGlyph(const Char* Name) {
  // Kept for the program's life (the glyphs are small and few).
  static auto* cache = new std::map<String, std::unique_ptr<TBitmap>>;
  auto it = cache->find(Name);
  if (it == cache->end()) {
    std::unique_ptr<TBitmap> b;
    try {
      RegisterResources_gridlib();
      b = std::make_unique<TBitmap>();
      b->LoadFromResourceName(HInstance, Name);
      b->SetTransparentMode(TTransparentMode::tmAuto);
      b->SetTransparent(true);
    } catch (const Exception&) {
      b.reset();
    }
    it = cache->emplace(Name, std::move(b)).first;
  }
  return it->second.get();
}

void DrawGlyph(TCanvas* C, TBitmap* B, Integer X, Integer Y) {
  if (!B || B->Empty()) return;
  B->SetTransparent(true);
  C->Draw(X, Y, B);
}

// The theme's "button" part for the state, or false when themes cannot
// paint it.
bool DrawThemedButtonPart(HWND Wnd, HDC DC, int Part, bool On, bool Enabled, const TRect& R) {
  if (!VynXPVS::OpenThemeData) return false;
  HTHEME theme = VynXPVS::OpenThemeData(Wnd, u"button");
  if (!theme) return false;
  const int state = On ? (Enabled ? 5 : 8) : (Enabled ? 1 : 4);
  RECT r = R;
  VynXPVS::DrawThemeBackground(theme, DC, Part, state, &r, nullptr);
  VynXPVS::CloseThemeData(theme);
  return true;
}

}  // namespace

void TVynStringGrid::DrawCheckBox(const TRect& R, bool State, TGridControlStyle Style, bool Enabled) {
  TCanvas* C = Canvas();
  // The enabled look when asked for; the classic style where no theme can
  // draw.
  if (St().FControlLook->NoDisabledCheckRadioLook() || St().FControlLook->CheckAlwaysActive()) Enabled = true;
  if (Style == TGridControlStyle::csTheme && !(St().FIsWinXP && St().FIsComCtl6)) Style = TGridControlStyle::csClassic;
  if (Style == TGridControlStyle::csTheme && !VynXPVS::OpenThemeData) Style = TGridControlStyle::csClassic;
  const Integer s = St().FControlLook->CheckSize();
  const bool classic = Style == TGridControlStyle::csClassic || Style == TGridControlStyle::csFlat;
  // The box at the top-left of R, or centred in it for the classic looks.
  TRect b{R.Left, R.Top, R.Left + s, R.Top + s};
  if (classic) {
    const Integer x = R.Left + (R.Width() - s) / 2, y = R.Top + (R.Height() - s) / 2;
    b = TRect{x, y, x + s, y + s};
  }
  // Right to left on a mirrored canvas: the box goes to its mirrored place
  // and is drawn with the mapping switched off, so it reads as it does left
  // to right and is not mirrored a second time by the mapping. On a canvas
  // drawn unmirrored (the footer's) it only shifts by the cell offset.
  bool unmirrored = false;
  if (UseRightToLeftAlignment()) {
    if (!St().FNoRTLOrientation && gridcore::CanvasMirrored(C)) {
      const Integer w = ClientWidth();
      b = TRect{w - b.Right, b.Top, w - b.Left, b.Bottom};
      unmirrored = true;
    } else if (St().FNoRTLOrientation) {
      b = TRect{b.Left + St().FXYOffset.X, b.Top, b.Right + St().FXYOffset.X, b.Bottom};
    }
  }
  const HWND wnd = HandleAllocated() ? Handle() : 0;
  const gridcore::TMappingOff off(unmirrored, [this](bool On) { ChangeGridOrientation(On); });
  auto draw = [&] {
    switch (Style) {
      case TGridControlStyle::csWinXP:
      case TGridControlStyle::csZUV:
        DrawGlyph(C,
                  GridGlyph(GlyphName(Style == TGridControlStyle::csWinXP ? kCheckWinXP : kCheckZUV, State, Enabled)),
                  b.Left, b.Top);
        return;
      case TGridControlStyle::csTesker: {
        C->Brush()->SetColor(Enabled ? clBtnFace : clBtnShadow);
        C->Pen()->SetColor(clBtnFace);
        C->Rectangle(b);
        C->Pen()->SetColor(clBtnHighlight);
        C->MoveTo(b.Left, b.Bottom - 1);
        C->LineTo(b.Left, b.Top);
        C->LineTo(b.Right - 1, b.Top);
        C->Pen()->SetColor(clBtnShadow);
        C->LineTo(b.Right - 1, b.Bottom - 1);
        C->LineTo(b.Left, b.Bottom - 1);
        if (State) {
          C->Pen()->SetColor(Enabled ? St().FControlLook->Color() : static_cast<TColor>(0x808080));
          C->Pen()->SetWidth(1);
          const Integer L = b.Left, T = b.Top, Rr = b.Right, B = b.Bottom;
          C->MoveTo(L + 2, T + s / 2);
          C->LineTo(L + 2, B - 2);
          C->MoveTo(L + 3, T - 1 + s / 2);
          C->LineTo(L + 3, B - 3);
          C->MoveTo(L + 2, B - 2);
          C->LineTo(Rr - 2, T + 2);
          C->MoveTo(L + 3, B - 2);
          C->LineTo(Rr - 1, T + 2);
        }
        return;
      }
      case TGridControlStyle::csGlyph:
        DrawGlyph(C, State ? St().FControlLook->CheckedGlyph() : St().FControlLook->UnCheckedGlyph(), b.Left, b.Top);
        return;
      case TGridControlStyle::csTheme:
        if (DrawThemedButtonPart(wnd, C->Handle(), 3, State, Enabled, b)) return;
        break;  // no theme after all: the classic box (at the top-left here)
      default: break;
    }
    // csClassic and csFlat.
    RECT box = b;
    UINT state = DFCS_BUTTONCHECK;
    if (State) state |= DFCS_CHECKED;
    if (Style == TGridControlStyle::csFlat) state |= DFCS_FLAT;
    if (!Enabled) state |= DFCS_INACTIVE;
    DrawFrameControl(C->Handle(), &box, DFC_BUTTON, state);
  };
  draw();
}

void TVynStringGrid::DrawRadioButton(TCanvas* Canvas, const TRect& R, Integer Count, Integer CheckedIndex,
                                     bool Horizontal, bool Disabled, TStrings* Options, bool Selected, Integer ACol,
                                     Integer ARow, TGridControlStyle Style, double Scale, bool Upward) {
  TCanvas* C = Canvas;
  if (St().FControlLook->NoDisabledCheckRadioLook() || St().FControlLook->RadioAlwaysActive()) Disabled = false;
  const Integer d = Upward ? -1 : 1;
  SetBkMode(C->Handle(), TRANSPARENT);
  if (Style == TGridControlStyle::csTheme && !(St().FIsWinXP && St().FIsComCtl6)) Style = TGridControlStyle::csClassic;
  if (Style == TGridControlStyle::csTheme && !VynXPVS::OpenThemeData) Style = TGridControlStyle::csClassic;
  const bool classic = Style == TGridControlStyle::csClassic || Style == TGridControlStyle::csFlat;
  const bool bitmaps =
      Style == TGridControlStyle::csWinXP || Style == TGridControlStyle::csZUV || Style == TGridControlStyle::csGlyph;
  const Integer rs = St().FControlLook->RadioSize();
  const TColor fontColor = C->Font()->Color();
  const String cellText = Count > 0 ? GetCell(ACol, ARow) : String();
  const HWND wnd = HandleAllocated() ? Handle() : 0;
  Integer labels = 0;  // the running width of the labels (horizontal)
  for (Integer i = 1; i <= Count; ++i) {
    // The button's label and whether it is the checked one.
    const String label = Options && i - 1 < Options->Count() ? Options->Strings(i - 1) : String();
    const bool hasLabel = Options && i - 1 < Options->Count();
    const bool checked = i == CheckedIndex + 1 || (CheckedIndex == -1 && hasLabel && label == cellText);
    C->Font()->SetColor(Selected && FShowSelection ? St().FSelectionTextColor : fontColor);
    // Where the glyph and its label go.
    Integer gx = 0, gy = 0, g = 16, lx = 0, ly = 0;
    if (classic) {
      g = static_cast<Integer>(std::lround(Scale * (Style == TGridControlStyle::csFlat ? rs + 2 : rs)));
      if (Horizontal) {
        gx = R.Left + 2 + (i - 1) * rs + labels;
        gy = R.Top + (R.Height() - rs) / 2;
        lx = gx + static_cast<Integer>(std::lround(Scale * rs));
        ly = gy - 2;
      } else {
        const Integer h = C->TextHeight(u"gh");
        const Integer top = R.Top + h * (i - 1) * d;
        gx = hasLabel ? R.Left + 2 : R.Left + (R.Width() - g) / 2;
        gy = top + 2;
        lx = R.Left + 2 + static_cast<Integer>(std::lround(Scale * (rs + 4)));
        ly = top;
      }
    } else {
      if (Horizontal) {
        gx = R.Left + labels + 16 * i - 14;
        gy = R.Top + (R.Height() - 16) / 2;
        lx = gx + 16;
        ly = bitmaps ? gy + 1 : gy - 2;
      } else {
        const Integer h = std::max<Integer>(16, C->TextHeight(u"gh"));
        const Integer top = R.Top + h * (i - 1) * d;
        gx = hasLabel ? R.Left + 2 : R.Left + (R.Width() - 16) / 2;
        gy = top + 2;
        lx = bitmaps ? R.Left + 18 : R.Left + 20;
        ly = bitmaps ? gy + 1 : top;
      }
    }
    // Options past the cell's far edge are not drawn.
    if (Horizontal ? gx >= R.Right : (d > 0 ? gy >= R.Bottom : gy <= R.Bottom)) break;
    // The glyph.
    switch (Style) {
      case TGridControlStyle::csWinXP:
      case TGridControlStyle::csZUV:
        DrawGlyph(
            C, GridGlyph(GlyphName(Style == TGridControlStyle::csWinXP ? kRadioWinXP : kRadioZUV, checked, !Disabled)),
            gx, gy);
        break;
      case TGridControlStyle::csGlyph:
        DrawGlyph(C, checked ? St().FControlLook->RadioOnGlyph() : St().FControlLook->RadioOffGlyph(), gx, gy);
        break;
      case TGridControlStyle::csTesker: {
        const TColor brush = C->Brush()->Color();
        C->Brush()->SetColor(clBtnFace);
        C->Pen()->SetColor(clBtnFace);
        C->Polygon({{gx + 2, gy + 8}, {gx + 8, gy + 2}, {gx + 14, gy + 8}, {gx + 8, gy + 14}});
        C->Pen()->SetColor(checked ? static_cast<TColor>(0x808080) : clWhite);
        C->MoveTo(gx + 2, gy + 8);
        C->LineTo(gx + 8, gy + 2);
        C->LineTo(gx + 14, gy + 8);
        C->Pen()->SetColor(checked ? clWhite : static_cast<TColor>(0x808080));
        C->LineTo(gx + 8, gy + 14);
        C->LineTo(gx + 2, gy + 8);
        if (checked) {
          C->Brush()->SetColor(St().FControlLook->Color());
          C->Pen()->SetColor(St().FControlLook->Color());
          C->Polygon({{gx + 6, gy + 8}, {gx + 8, gy + 6}, {gx + 10, gy + 8}, {gx + 8, gy + 10}});
        }
        C->Brush()->SetColor(brush);
        break;
      }
      case TGridControlStyle::csTheme:
        if (DrawThemedButtonPart(wnd, C->Handle(), 2, checked, !Disabled, Rect(gx, gy, gx + 16, gy + 16))) break;
        [[fallthrough]];
      default: {
        RECT box{gx, gy, gx + g, gy + g};
        UINT state = DFCS_BUTTONRADIO;
        if (Style == TGridControlStyle::csFlat) state |= DFCS_FLAT;
        if (Disabled) state |= DFCS_INACTIVE;
        if (checked) state |= DFCS_CHECKED;
        DrawFrameControl(C->Handle(), &box, DFC_BUTTON, state);
        break;
      }
    }
    if (hasLabel) {
      C->Brush()->SetStyle(TBrushStyle::bsClear);
      C->TextOut(lx, ly, label);
      C->Brush()->SetStyle(TBrushStyle::bsSolid);
      if (Horizontal) labels += C->TextWidth(label);
    }
  }
  C->Font()->SetColor(fontColor);
}
