/*
 * Holds the process-wide system colour table and converts colours to RGB and to web names. Table()
 * starts as a copy of kClassicScheme on first use, and GetSysColor, SetSysColor and ResetSysColors
 * reach it only under the TableLock() mutex. ColorToRGB reads the table for system colours.
 * ColorToWebColorName turns that result from 0x00BBGGRR into 0xRRGGBB before it searches
 * kWebColors, and falls back to a hex string.
 */
#include "platform/graphics/Colors.h"

#include <array>
#include <mutex>

#include "platform/core/Exceptions.h"

namespace {

// Indexed by the COLOR_* values, with 31 entries for SysColorCount, each in COLORREF's 0x00BBGGRR
// order.
constexpr std::array<COLORREF, SysColorCount> kClassicScheme = {
    0xC8D0D4,  // scroll bar
    0xA56E3A,  // desktop
    0x6A240A,  // active caption
    0x808080,  // inactive caption
    0xC8D0D4,  // menu
    0xFFFFFF,  // window
    0x000000,  // window frame
    0x000000,  // menu text
    0x000000,  // window text
    0xFFFFFF,  // caption text
    0xC8D0D4,  // active border
    0xC8D0D4,  // inactive border
    0x808080,  // application work space
    0x6A240A,  // highlight
    0xFFFFFF,  // highlight text
    0xC8D0D4,  // button face
    0x808080,  // button shadow
    0x808080,  // grey text
    0x000000,  // button text
    0xC8D0D4,  // inactive caption text
    0xFFFFFF,  // button highlight
    0x404040,  // 3-D dark shadow
    0xC8D0D4,  // 3-D light
    0x000000,  // info text
    0xE1FFFF,  // info background
    0xB5B5B5,  // (unused slot)
    0x800000,  // hot-tracked item
    0xF0CAA6,  // gradient of the active caption
    0xC0C0C0,  // gradient of the inactive caption
    0xC56A31,  // menu highlight
    0xC8D0D4,  // menu bar
};

// The function-local static is copied from the classic scheme on the first call, which C++ makes
// thread-safe; every later change goes through the lock.
std::array<COLORREF, SysColorCount>& Table() {
  static std::array<COLORREF, SysColorCount> table = kClassicScheme;
  return table;
}

// rgb uses 0xRRGGBB, the reverse byte order of COLORREF, so a lookup must swap the bytes first.
struct WebColor {
  DWORD rgb;  // 0xRRGGBB
  const char* name;
};

// The 138 named web colours, one name per value (the HTML and CSS names
// without the "grey" spellings; aqua and fuchsia rather than cyan and
// magenta), words capitalised as their identifiers show them.
constexpr WebColor kWebColors[] = {
    {0xF0F8FF, "AliceBlue"},
    {0xFAEBD7, "AntiqueWhite"},
    {0x00FFFF, "Aqua"},
    {0x7FFFD4, "Aquamarine"},
    {0xF0FFFF, "Azure"},
    {0xF5F5DC, "Beige"},
    {0xFFE4C4, "Bisque"},
    {0x000000, "Black"},
    {0xFFEBCD, "BlanchedAlmond"},
    {0x0000FF, "Blue"},
    {0x8A2BE2, "BlueViolet"},
    {0xA52A2A, "Brown"},
    {0xDEB887, "BurlyWood"},
    {0x5F9EA0, "CadetBlue"},
    {0x7FFF00, "Chartreuse"},
    {0xD2691E, "Chocolate"},
    {0xFF7F50, "Coral"},
    {0x6495ED, "CornflowerBlue"},
    {0xFFF8DC, "Cornsilk"},
    {0xDC143C, "Crimson"},
    {0x00008B, "DarkBlue"},
    {0x008B8B, "DarkCyan"},
    {0xB8860B, "DarkGoldenRod"},
    {0xA9A9A9, "DarkGray"},
    {0x006400, "DarkGreen"},
    {0xBDB76B, "DarkKhaki"},
    {0x8B008B, "DarkMagenta"},
    {0x556B2F, "DarkOliveGreen"},
    {0xFF8C00, "DarkOrange"},
    {0x9932CC, "DarkOrchid"},
    {0x8B0000, "DarkRed"},
    {0xE9967A, "DarkSalmon"},
    {0x8FBC8F, "DarkSeaGreen"},
    {0x483D8B, "DarkSlateBlue"},
    {0x2F4F4F, "DarkSlateGray"},
    {0x00CED1, "DarkTurquoise"},
    {0x9400D3, "DarkViolet"},
    {0xFF1493, "DeepPink"},
    {0x00BFFF, "DeepSkyBlue"},
    {0x696969, "DimGray"},
    {0x1E90FF, "DodgerBlue"},
    {0xB22222, "FireBrick"},
    {0xFFFAF0, "FloralWhite"},
    {0x228B22, "ForestGreen"},
    {0xFF00FF, "Fuchsia"},
    {0xDCDCDC, "Gainsboro"},
    {0xF8F8FF, "GhostWhite"},
    {0xFFD700, "Gold"},
    {0xDAA520, "GoldenRod"},
    {0x808080, "Gray"},
    {0x008000, "Green"},
    {0xADFF2F, "GreenYellow"},
    {0xF0FFF0, "HoneyDew"},
    {0xFF69B4, "HotPink"},
    {0xCD5C5C, "IndianRed"},
    {0x4B0082, "Indigo"},
    {0xFFFFF0, "Ivory"},
    {0xF0E68C, "Khaki"},
    {0xE6E6FA, "Lavender"},
    {0xFFF0F5, "LavenderBlush"},
    {0x7CFC00, "LawnGreen"},
    {0xFFFACD, "LemonChiffon"},
    {0xADD8E6, "LightBlue"},
    {0xF08080, "LightCoral"},
    {0xE0FFFF, "LightCyan"},
    {0xFAFAD2, "LightGoldenRodYellow"},
    {0xD3D3D3, "LightGray"},
    {0x90EE90, "LightGreen"},
    {0xFFB6C1, "LightPink"},
    {0xFFA07A, "LightSalmon"},
    {0x20B2AA, "LightSeaGreen"},
    {0x87CEFA, "LightSkyBlue"},
    {0x778899, "LightSlateGray"},
    {0xB0C4DE, "LightSteelBlue"},
    {0xFFFFE0, "LightYellow"},
    {0x00FF00, "Lime"},
    {0x32CD32, "LimeGreen"},
    {0xFAF0E6, "Linen"},
    {0x800000, "Maroon"},
    {0x66CDAA, "MediumAquamarine"},
    {0x0000CD, "MediumBlue"},
    {0xBA55D3, "MediumOrchid"},
    {0x9370DB, "MediumPurple"},
    {0x3CB371, "MediumSeaGreen"},
    {0x7B68EE, "MediumSlateBlue"},
    {0x00FA9A, "MediumSpringGreen"},
    {0x48D1CC, "MediumTurquoise"},
    {0xC71585, "MediumVioletRed"},
    {0x191970, "MidnightBlue"},
    {0xF5FFFA, "MintCream"},
    {0xFFE4E1, "MistyRose"},
    {0xFFE4B5, "Moccasin"},
    {0xFFDEAD, "NavajoWhite"},
    {0x000080, "Navy"},
    {0xFDF5E6, "OldLace"},
    {0x808000, "Olive"},
    {0x6B8E23, "OliveDrab"},
    {0xFFA500, "Orange"},
    {0xFF4500, "OrangeRed"},
    {0xDA70D6, "Orchid"},
    {0xEEE8AA, "PaleGoldenRod"},
    {0x98FB98, "PaleGreen"},
    {0xAFEEEE, "PaleTurquoise"},
    {0xDB7093, "PaleVioletRed"},
    {0xFFEFD5, "PapayaWhip"},
    {0xFFDAB9, "PeachPuff"},
    {0xCD853F, "Peru"},
    {0xFFC0CB, "Pink"},
    {0xDDA0DD, "Plum"},
    {0xB0E0E6, "PowderBlue"},
    {0x800080, "Purple"},
    {0xFF0000, "Red"},
    {0xBC8F8F, "RosyBrown"},
    {0x4169E1, "RoyalBlue"},
    {0x8B4513, "SaddleBrown"},
    {0xFA8072, "Salmon"},
    {0xF4A460, "SandyBrown"},
    {0x2E8B57, "SeaGreen"},
    {0xFFF5EE, "SeaShell"},
    {0xA0522D, "Sienna"},
    {0xC0C0C0, "Silver"},
    {0x87CEEB, "SkyBlue"},
    {0x6A5ACD, "SlateBlue"},
    {0x708090, "SlateGray"},
    {0xFFFAFA, "Snow"},
    {0x00FF7F, "SpringGreen"},
    {0x4682B4, "SteelBlue"},
    {0xD2B48C, "Tan"},
    {0x008080, "Teal"},
    {0xD8BFD8, "Thistle"},
    {0xFF6347, "Tomato"},
    {0x40E0D0, "Turquoise"},
    {0xEE82EE, "Violet"},
    {0xF5DEB3, "Wheat"},
    {0xFFFFFF, "White"},
    {0xF5F5F5, "WhiteSmoke"},
    {0xFFFF00, "Yellow"},
    {0x9ACD32, "YellowGreen"},
};

// Writes the low 4 x digits bits of v as uppercase hex, padded with zeros; higher bits are
// dropped. Hex(0xABC, 6) gives "000ABC".
String Hex(DWORD v, int digits) {
  static const char* kDigits = "0123456789ABCDEF";
  String s(digits, u'0');
  for (int i = digits - 1; i >= 0; --i, v >>= 4) s[i] = static_cast<Char>(kDigits[v & 0xF]);
  return s;
}


std::mutex& TableLock() {
  static std::mutex m;
  return m;
}

}  // namespace

DWORD GetSysColor(Integer index) {
  // Out-of-range indices answer 0 without taking the lock.
  if (index < 0 || index >= SysColorCount) return 0;
  std::lock_guard<std::mutex> g(TableLock());
  return Table()[static_cast<std::size_t>(index)];
}

void SetSysColor(Integer index, COLORREF color) {
  if (index < 0 || index >= SysColorCount) return;
  std::lock_guard<std::mutex> g(TableLock());
  // The top byte is cleared, so a stored entry can never itself look like a system colour.
  Table()[static_cast<std::size_t>(index)] = color & 0xFFFFFF;
}

void ResetSysColors() {
  std::lock_guard<std::mutex> g(TableLock());
  // Replaces every entry, undoing all earlier SetSysColor calls.
  Table() = kClassicScheme;
}

COLORREF ColorToRGB(TColor color) {
  // A top byte of 0xFF marks a system colour whose low byte is the table index: clBtnFace,
  // 0xFF00000F, reads entry 15. Indices 31 to 255 read 0, which is black. Any other value keeps
  // its low 24 bits, so clNone, 0x1FFFFFFF, gives 0xFFFFFF.
  if ((static_cast<DWORD>(color) & 0xFF000000u) == 0xFF000000u) return GetSysColor(color & 0xFF) & 0xFFFFFF;
  return static_cast<DWORD>(color) & 0xFFFFFF;
}

String ColorToWebColorName(TColor color) {
  COLORREF bgr = ColorToRGB(color);
  // Swaps the byte order: clNavy, 0x800000 as BGR, has blue 0x80 and becomes 0x000080, which
  // matches Navy.
  DWORD rgb = (GetRValue(bgr) << 16) | (GetGValue(bgr) << 8) | GetBValue(bgr);
  for (const auto& w : kWebColors) {
    if (w.rgb == rgb) return u"clWeb" + Utf8ToString(w.name);
  }
  // An unnamed colour becomes "#RRGGBB": clMedGray, 0xA4A0A0, gives "#A0A0A4".
  return u"#" + Hex(rgb, 6);
}
