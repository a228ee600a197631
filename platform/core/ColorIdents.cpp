/*
 * Maps colour values to and from their cl names through one table, kColors, which both directions
 * search linearly. ColorToString and StringToColor add fallbacks: hexadecimal text for a value
 * without a name, and StrToInt for text that is not a name. Name lookup compares lengths from a
 * table built at compile time, then compares letters with ASCII case folding.
 */
#include "platform/core/ColorIdents.h"

#include <array>

#include "platform/core/AsciiCase.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"

namespace {

struct ColorName {
  Integer Value;
  const char16_t* Name;
};

// Sets the top byte over the index to make a system colour value; Sys(15) is 0xFF00000F, the value
// of clBtnFace.
constexpr Integer Sys(Integer index) { return static_cast<Integer>(0xFF000000u | static_cast<unsigned>(index)); }

// Value-to-name takes the first entry of a value, so each value has one
// name; clLtGray and clDkGray are read but written as clSilver and clGray.
constexpr std::array kColors = {
    ColorName{0x000000, u"clBlack"},
    ColorName{0x000080, u"clMaroon"},
    ColorName{0x008000, u"clGreen"},
    ColorName{0x008080, u"clOlive"},
    ColorName{0x800000, u"clNavy"},
    ColorName{0x800080, u"clPurple"},
    ColorName{0x808000, u"clTeal"},
    ColorName{0x808080, u"clGray"},
    ColorName{0xC0C0C0, u"clSilver"},
    ColorName{0x0000FF, u"clRed"},
    ColorName{0x00FF00, u"clLime"},
    ColorName{0x00FFFF, u"clYellow"},
    ColorName{0xFF0000, u"clBlue"},
    ColorName{0xFF00FF, u"clFuchsia"},
    ColorName{0xFFFF00, u"clAqua"},
    ColorName{0xFFFFFF, u"clWhite"},
    ColorName{0xC0DCC0, u"clMoneyGreen"},
    ColorName{0xF0CAA6, u"clSkyBlue"},
    ColorName{0xF0FBFF, u"clCream"},
    ColorName{0xA4A0A0, u"clMedGray"},
    ColorName{Sys(10), u"clActiveBorder"},
    ColorName{Sys(2), u"clActiveCaption"},
    ColorName{Sys(12), u"clAppWorkSpace"},
    ColorName{Sys(1), u"clBackground"},
    ColorName{Sys(15), u"clBtnFace"},
    ColorName{Sys(20), u"clBtnHighlight"},
    ColorName{Sys(16), u"clBtnShadow"},
    ColorName{Sys(18), u"clBtnText"},
    ColorName{Sys(9), u"clCaptionText"},
    ColorName{0x20000000, u"clDefault"},
    ColorName{Sys(27), u"clGradientActiveCaption"},
    ColorName{Sys(28), u"clGradientInactiveCaption"},
    ColorName{Sys(17), u"clGrayText"},
    ColorName{Sys(13), u"clHighlight"},
    ColorName{Sys(14), u"clHighlightText"},
    ColorName{Sys(26), u"clHotLight"},
    ColorName{Sys(11), u"clInactiveBorder"},
    ColorName{Sys(3), u"clInactiveCaption"},
    ColorName{Sys(19), u"clInactiveCaptionText"},
    ColorName{Sys(24), u"clInfoBk"},
    ColorName{Sys(23), u"clInfoText"},
    ColorName{Sys(4), u"clMenu"},
    ColorName{Sys(30), u"clMenuBar"},
    ColorName{Sys(29), u"clMenuHighlight"},
    ColorName{Sys(7), u"clMenuText"},
    ColorName{0x1FFFFFFF, u"clNone"},
    ColorName{Sys(0), u"clScrollBar"},
    ColorName{Sys(21), u"cl3DDkShadow"},
    ColorName{Sys(22), u"cl3DLight"},
    ColorName{Sys(5), u"clWindow"},
    ColorName{Sys(6), u"clWindowFrame"},
    ColorName{Sys(8), u"clWindowText"},
    ColorName{0xC0C0C0, u"clLtGray"},
    ColorName{0x808080, u"clDkGray"},
};

}  // namespace

// Built on the first call and then shared by every caller.
const TTypeInfo* TypeInfoColor() {
  static const PTypeInfo t = NamedIntegerTypeInfo(u"TColor");
  return t;
}

// Ident is left unchanged when no entry matches.
bool ColorToIdent(Integer Color, String& Ident) {
  for (const ColorName& c : kColors)
    if (c.Value == Color) {
      Ident = c.Name;
      return true;
    }
  return false;
}

namespace {
// The names are ASCII: letter case is ignored without the locale.
bool SameAsciiText(StringView a, const char16_t* b) {
  // Walks both strings together, using b's terminating zero as its end: a b that is too short
  // fails on its zero, and one that is too long fails the final check. "clred" matches u"clRed".
  std::size_t i = 0;
  for (; i < a.size(); ++i) {
    if (b[i] == 0) return false;
    if (fw::AsciiUpper(a[i]) != fw::AsciiUpper(b[i])) return false;
  }
  return b[i] == 0;
}
}  // namespace

namespace {
// A compile-time strlen for UTF-16 literals.
constexpr std::size_t NameLength(const char16_t* s) {
  std::size_t n = 0;
  while (s[n]) ++n;
  return n;
}
// Lets IdentToColor reject most entries by length before comparing letters.
constexpr auto kLengths = [] {
  std::array<std::size_t, kColors.size()> n{};
  for (std::size_t i = 0; i < kColors.size(); ++i) n[i] = NameLength(kColors[i].Name);
  return n;
}();
}  // namespace

// Color is untouched on failure. "CLBTNFACE" has length 9, matches clBtnFace and gives Sys(15).
bool IdentToColor(const String& Ident, Integer& Color) {
  for (std::size_t i = 0; i < kColors.size(); ++i)
    if (kLengths[i] == Ident.size() && SameAsciiText(Ident, kColors[i].Name)) {
      const ColorName& c = kColors[i];
      Color = c.Value;
      return true;
    }
  return false;
}

String ColorToString(TColor Color) {
  String s;
  if (ColorToIdent(Color, s)) return s;
  // Cast to Cardinal so a negative Integer prints as its 32-bit pattern; an unnamed 0x0000FF80
  // gives "$0000FF80".
  return u"$" + IntToHex(static_cast<Cardinal>(Color), 8);
}

TColor StringToColor(const String& S) {
  Integer c = 0;
  // Names are tried before parsing, so "clRed" gives its colour rather than a conversion error.
  if (IdentToColor(S, c)) return c;
  return StrToInt(S);
}
