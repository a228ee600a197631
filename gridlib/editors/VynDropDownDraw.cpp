// The drop-down unit's drawing and text routines, and the helpers its
// source files share.
#include <algorithm>
#include <cmath>
#include <limits>

#include "gridlib/core/VynGrid.h"
#include "gridlib/editors/DropDownParts.h"
#include "gridlib/render/ATXPVS.h"
#include "gridlib/render/QyrHTMLE.h"
#include "platform/core/Locale.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Utf16.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/ImgList.h"

namespace grideditors {

// Reads the colour as a packed value with red in the low byte, green in the next and blue in the
// third; with Resolve set it first goes through ColorToRGB, otherwise the raw value is split as it
// stands.
TRgb SplitRgb(TColor Color, bool Resolve) {
  const auto c = static_cast<std::uint32_t>(Resolve ? ColorToRGB(Color) : static_cast<COLORREF>(Color));
  return {static_cast<Integer>(c & 0xFF), static_cast<Integer>((c >> 8) & 0xFF),
          static_cast<Integer>((c >> 16) & 0xFF)};
}

TColor JoinRgb(Integer R, Integer G, Integer B) {
  // Each channel is clamped to 0..255 before packing, so JoinRgb(300, -5, 128) gives red 255,
  // green 0, blue 128.
  auto clamp = [](Integer v) { return static_cast<std::uint32_t>(std::clamp<Integer>(v, 0, 255)); };
  return static_cast<TColor>(clamp(R) | (clamp(G) << 8) | (clamp(B) << 16));
}

Integer RoundHalfEven(double X) {
  // NaN and infinities give 0, and values beyond Integer's range saturate at its limits, so the
  // cast below never sees an out-of-range value.
  if (!std::isfinite(X)) return 0;
  if (X <= std::numeric_limits<Integer>::min()) return std::numeric_limits<Integer>::min();
  if (X >= std::numeric_limits<Integer>::max()) return std::numeric_limits<Integer>::max();
  return static_cast<Integer>(Round(X));
}

// GetWindowDC gives a DC for the whole window; with no window the canvas is left without a handle.
TWindowDCCanvas::TWindowDCCanvas(HWND Wnd) : wnd_(Wnd), dc_(Wnd ? GetWindowDC(Wnd) : nullptr), canvas_(new TCanvas) {
  if (dc_) canvas_->SetHandle(dc_);
}

TWindowDCCanvas::~TWindowDCCanvas() {
  // The handle is detached before the canvas is deleted, and the DC is released only afterwards,
  // so the canvas never holds a released DC.
  canvas_->SetHandle(nullptr);
  delete canvas_;
  if (dc_) ReleaseDC(wnd_, dc_);
}

Integer ButtonThemeState(bool Enabled, bool Pressed, bool Hot) {
  // The checks run in priority order: disabled wins over pressed, and pressed wins over hot.
  if (!Enabled) return 4;
  if (Pressed) return 3;
  if (Hot) return 2;
  return 1;
}

bool ThemedLook(bool IsWinXP) {
  // IsThemeActive is tested as a pointer before it is called, so an unresolved entry point gives
  // false instead of a call through null.
  return IsWinXP && ATXPVS::ThemeLibraryLoaded() && ATXPVS::IsThemeActive && ATXPVS::IsThemeActive();
}

bool ComCtl6() {
  // Bits 16 to 23 of the file version number are taken as the major version, and any major above 5
  // passes.
  return ((static_cast<Cardinal>(TVynStringGrid::GetFileVersionNumber(u"COMCTL32.DLL")) >> 16) & 0xFF) > 5;
}

bool WindowsXPOrLater() {
  const TSystemProfile& p = SystemProfile();
  // Version 5.1 or above passes: 5.0 fails, 5.1 and 6.0 pass.
  return p.MajorVersion > 5 || (p.MajorVersion == 5 && p.MinorVersion >= 1);
}

Integer EditMinHeight(TFont* Font) {
  HDC dc = GetDC(0);
  TEXTMETRICW system{}, own{};
  GetTextMetricsW(dc, &system);
  // The font is selected only long enough to read its metrics, and the previous object is restored
  // before the DC is released.
  HGDIOBJ saved = SelectObject(dc, Font->Handle());
  GetTextMetricsW(dc, &own);
  SelectObject(dc, saved);
  ReleaseDC(0, dc);
  // Own height plus a quarter of the smaller height: with both at 16 the result is 16 + 4 = 20.
  return own.tmHeight + std::min<Integer>(system.tmHeight, own.tmHeight) / 4;
}

}  // namespace grideditors

using namespace grideditors;

TColor BlendColor(TColor Color1, TColor Color2, Integer Percent) {
  // Percent is Color1's weight: 100 or more returns Color1 unchanged and 0 or less returns Color2.
  if (Percent >= 100) return Color1;
  if (Percent <= 0) return Color2;
  const TRgb a = SplitRgb(Color1, true), b = SplitRgb(Color2, true);
  const double p = Percent / 100.0;
  // With Percent 25 and red channels 200 and 100, red becomes 0.25*200 + 0.75*100 = 125.
  auto mix = [p](Integer x, Integer y) { return RoundHalfEven(p * x + (1 - p) * y); };
  return JoinRgb(mix(a.R, b.R), mix(a.G, b.G), mix(a.B, b.B));
}

TColor ShadeColor(TColor Color, Integer RedPercent, Integer GreenPercent, Integer BluePercent) {
  // The colour is split without ColorToRGB, so a system colour value is used as its raw bits.
  const TRgb c = SplitRgb(Color, false);
  auto shade = [](Integer channel, Integer percent) {
    // A zero channel takes the percent itself as its value, clipped at 0, so percent 30 gives 30.
    if (channel == 0) return std::max(0, percent);
    // The factor is capped at 100 percent, so a non-zero channel can only darken: 200 with -25
    // gives 150, and with +40 it stays 200.
    return RoundHalfEven(std::min(100, percent + 100) / 100.0 * channel);
  };
  return JoinRgb(shade(c.R, RedPercent), shade(c.G, GreenPercent), shade(c.B, BluePercent));
}

void DrawBackground(TCanvas* Canvas, const TRect& R, TColor Color, TColor ColorTo, TColor BorderColor,
                    Integer BorderWidth, TGradientDirection Direction) {
  if (!Canvas) return;
  // A gradient is chosen when ColorTo is set; only otherwise is Color used for a solid fill.
  if (ColorTo != clNone) {
    DrawGradient(Canvas, Color, ColorTo, 80, R, Direction == TGradientDirection::gdHorizontal);
  } else if (Color != clNone) {
    Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    Canvas->Brush()->SetColor(Color);
    Canvas->Pen()->SetColor(Color);
    Canvas->FillRect(R);
  }
  if (BorderColor != clNone && BorderWidth > 0) {
    // A clear brush keeps Rectangle from filling over the background, and the pen width is reset
    // to 1 afterwards.
    Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    Canvas->Pen()->SetStyle(TPenStyle::psSolid);
    Canvas->Pen()->SetWidth(BorderWidth);
    Canvas->Pen()->SetColor(BorderColor);
    Canvas->Rectangle(R);
    Canvas->Pen()->SetWidth(1);
  }
}

void DrawImageCaption(TCanvas* Canvas, const TRect& R, const String& Caption, TCustomImageList* Images,
                      Integer ImageIndex) {
  if (!Canvas) return;
  TRect text = R;
  bool image = false;
  if (ImageIndex >= 0 && Images) {
    // The image sits 4 pixels in from the left and is centred vertically; the text then starts 8
    // pixels past the image's width.
    Images->Draw(Canvas, R.Left + 4, R.Top + (R.Height() - Images->Height()) / 2, ImageIndex, true);
    text.Left = R.Left + Images->Width() + 8;
    image = true;
  }
  // An empty caption still leaves any image drawn.
  if (Caption.empty()) return;
  UINT flags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
  // Text is centred horizontally only when no image was drawn.
  if (!image) flags |= DT_CENTER;
  String s = Caption;
  RECT rc = text;
  DrawTextW(Canvas->Handle(), s.c_str(), static_cast<int>(s.size()), &rc, flags);
}

void DrawTransparentBitmap(TCanvas* Canvas, TBitmap* Bitmap, TColor BackColor, const TRect& R) {
  if (!Canvas || !Bitmap || Bitmap->Empty() || R.Width() <= 0 || R.Height() <= 0) return;
  TBitmap tmp;
  tmp.SetSize(R.Width(), R.Height());
  TRect inner{0, 0, R.Width(), R.Height()};
  tmp.Canvas()->Brush()->SetColor(BackColor);
  // The bitmap's top-left pixel is taken as its transparent colour and replaced with BackColor,
  // while the whole bitmap is mapped onto R's size in the temporary bitmap.
  tmp.Canvas()->BrushCopy(inner, Bitmap, TRect{0, 0, Bitmap->Width(), Bitmap->Height()},
                          Bitmap->Canvas()->Pixels(0, 0));
  Canvas->CopyRect(R, tmp.Canvas(), inner);
}

TSize GetTextSize(TCanvas* Canvas, const String& Text) {
  if (!Canvas || Text.empty()) return {0, 0};
  RECT r{0, 0, 1000, 500};
  // DT_CALCRECT only measures: DrawTextW resizes r to the single-line text extent and draws
  // nothing.
  DrawTextW(Canvas->Handle(), Text.c_str(), static_cast<int>(Text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  return {r.Right - r.Left, r.Bottom - r.Top};
}

String TruncateText(TCanvas* Canvas, const String& Text, Integer MaxWidth, bool Ellipsis) {
  // The first test allows equal width, but each shortened candidate must be strictly narrower than
  // MaxWidth.
  if (GetTextSize(Canvas, Text).cx <= MaxWidth) return Text;
  std::size_t end = Text.size();
  while (end > 0) {
    // One character less: a surrogate pair goes whole.
    end -= end >= 2 && IsSurrogatePairAt(Text, end - 2) ? 2 : 1;
    String candidate = Text.substr(0, end);
    if (Ellipsis) candidate += u"...";
    // The ellipsis counts toward the width. If nothing down to an empty prefix fits, the loop ends
    // and the full text comes back.
    if (GetTextSize(Canvas, candidate).cx < MaxWidth) return candidate;
  }
  return Text;
}

void DrawMarkupText(TCanvas* Canvas, const String& Text, const TRect& R, TCustomImageList* Images, bool Draw,
                    HWND WindowHandle, TSize& Size) {
  // Size is zeroed first, so empty text or a null canvas reports 0 by 0.
  Size = {0, 0};
  if (Text.empty() || !Canvas) return;
  TDrawMarkupParams p;
  p.Text = Text;
  p.R = R;
  p.Images = Images;
  p.FocusLink = -1;
  p.HoverLink = 0;
  p.ShadowOffset = 1;
  // With Draw false, DrawMarkup is run in its CheckHeight mode, and XSize and YSize are read back
  // afterwards.
  p.CheckHeight = !Draw;
  p.WordWrap = false;
  p.URLColor = 0xFF0000;
  p.ShadowColor = 0x808080;
  p.Handle = WindowHandle;
  DrawMarkup(Canvas, p);
  Size = {p.XSize, p.YSize};
}

bool IsRangeSeparator(Char Ch) { return Ch == u',' || Ch == u'-' || Ch == u';'; }

namespace {
bool IsAsciiDigit(Char C) { return C >= u'0' && C <= u'9'; }
bool IsHexLetter(Char C) { return (C >= u'A' && C <= u'F') || (C >= u'a' && C <= u'f'); }
}  // namespace

Integer ClassifyNumber(const String& S) {
  if (S.empty()) return 2;
  const TFormatSettings& fs = FormatSettings();
  // More than one '-' or more than one decimal separator gives 2 at once, whatever the other
  // characters.
  if (std::count(S.begin(), S.end(), u'-') > 1 || std::count(S.begin(), S.end(), fs.DecimalSeparator) > 1) return 2;
  // Plain digits with '-' give 0 before the grouping test runs, so "1234" never reaches it.
  if (std::all_of(S.begin(), S.end(), [](Char c) { return IsAsciiDigit(c) || c == u'-'; })) return 0;
  if (std::all_of(S.begin(), S.end(), [](Char c) { return IsAsciiDigit(c) || c == u',' || c == u'-' || c == u'.'; })) {
    // A thousand separator may not stand first, nor less than three places
    // after the one before it.
    bool grouped = true;
    std::size_t previous = 0;
    bool seen = false;
    // Positions are one-based: "1,234,567" has separators at 2 and 6, 6 - 2 = 4 passes and gives
    // 1, while "1,2,3" has 2 and 4 and fails.
    for (std::size_t i = 0; i < S.size(); ++i) {
      if (S[i] != fs.ThousandSeparator) continue;
      const std::size_t pos = i + 1;
      if (pos == 1 || (seen && pos - previous < 3)) {
        grouped = false;
        break;
      }
      previous = pos;
      seen = true;
    }
    if (grouped) return 1;
  }
  // Hex letters are accepted only with digits and '-', so a string that fails the grouping test
  // and contains ',' or '.' falls through to 2.
  if (std::all_of(S.begin(), S.end(), [](Char c) { return IsAsciiDigit(c) || c == u'-' || IsHexLetter(c); })) return 5;
  return 2;
}

String StripThousandSeparators(const String& S) {
  String out;
  out.reserve(S.size());
  const Char t = FormatSettings().ThousandSeparator;
  for (Char c : S)
    if (c != t) out += c;
  return out;
}

Integer HexDigitValue(Char Ch) {
  if (IsAsciiDigit(Ch)) return Ch - u'0';
  if (Ch >= u'A' && Ch <= u'F') return Ch - u'A' + 10;
  if (Ch >= u'a' && Ch <= u'f') return Ch - u'a' + 10;
  // Any other character counts as digit 0, so it still shifts the value left by one hex place.
  return 0;
}

Int64 HexToInt(const String& S) {
  constexpr Int64 top = std::numeric_limits<Int64>::max();
  Int64 value = 0;
  for (Char c : S) {
    const Integer d = HexDigitValue(c);
    // Beyond the 64-bit range the value stays at its largest.
    if (value > (top - d) / 16) return top;
    value = value * 16 + d;
  }
  return value;
}

// Without MatchCase both sides of a comparison are expected in upper case.
String MatchCaseText(const String& S, bool MatchCase) { return MatchCase ? S : AnsiUpperCase(S); }

void TWinCtrl::PaintCtrls(TWinControl* Control, HDC DC, TControl* First) {
  // A null Control does nothing; otherwise PaintControls is called on Control through a member
  // pointer formed via TWinCtrl.
  if (Control) (Control->*&TWinCtrl::PaintControls)(DC, First);
}
