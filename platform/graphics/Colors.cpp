#include "platform/graphics/Colors.h"

#include <array>
#include <mutex>

#include "platform/core/Exceptions.h"

namespace {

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

std::array<COLORREF, SysColorCount>& Table() {
  static std::array<COLORREF, SysColorCount> table = kClassicScheme;
  return table;
}

struct WebColor {
  DWORD rgb;  // 0xRRGGBB
  const char* name;
};

// CSS colour names, alphabetical; of two names for one value the first wins.
constexpr WebColor kWebColors[] = {
    {0xF0F8FF, "aliceblue"}, {0xFAEBD7, "antiquewhite"}, {0x00FFFF, "aqua"},
    {0x7FFFD4, "aquamarine"}, {0xF0FFFF, "azure"}, {0xF5F5DC, "beige"},
    {0xFFE4C4, "bisque"}, {0x000000, "black"}, {0xFFEBCD, "blanchedalmond"},
    {0x0000FF, "blue"}, {0x8A2BE2, "blueviolet"}, {0xA52A2A, "brown"},
    {0xDEB887, "burlywood"}, {0x5F9EA0, "cadetblue"}, {0x7FFF00, "chartreuse"},
    {0xD2691E, "chocolate"}, {0xFF7F50, "coral"}, {0x6495ED, "cornflowerblue"},
    {0xFFF8DC, "cornsilk"}, {0xDC143C, "crimson"}, {0x00FFFF, "cyan"},
    {0x00008B, "darkblue"}, {0x008B8B, "darkcyan"}, {0xB8860B, "darkgoldenrod"},
    {0xA9A9A9, "darkgray"}, {0x006400, "darkgreen"}, {0xA9A9A9, "darkgrey"},
    {0xBDB76B, "darkkhaki"}, {0x8B008B, "darkmagenta"}, {0x556B2F, "darkolivegreen"},
    {0xFF8C00, "darkorange"}, {0x9932CC, "darkorchid"}, {0x8B0000, "darkred"},
    {0xE9967A, "darksalmon"}, {0x8FBC8F, "darkseagreen"}, {0x483D8B, "darkslateblue"},
    {0x2F4F4F, "darkslategray"}, {0x2F4F4F, "darkslategrey"}, {0x00CED1, "darkturquoise"},
    {0x9400D3, "darkviolet"}, {0xFF1493, "deeppink"}, {0x00BFFF, "deepskyblue"},
    {0x696969, "dimgray"}, {0x696969, "dimgrey"}, {0x1E90FF, "dodgerblue"},
    {0xB22222, "firebrick"}, {0xFFFAF0, "floralwhite"}, {0x228B22, "forestgreen"},
    {0xFF00FF, "fuchsia"}, {0xDCDCDC, "gainsboro"}, {0xF8F8FF, "ghostwhite"},
    {0xFFD700, "gold"}, {0xDAA520, "goldenrod"}, {0x808080, "gray"},
    {0x008000, "green"}, {0xADFF2F, "greenyellow"}, {0x808080, "grey"},
    {0xF0FFF0, "honeydew"}, {0xFF69B4, "hotpink"}, {0xCD5C5C, "indianred"},
    {0x4B0082, "indigo"}, {0xFFFFF0, "ivory"}, {0xF0E68C, "khaki"},
    {0xE6E6FA, "lavender"}, {0xFFF0F5, "lavenderblush"}, {0x7CFC00, "lawngreen"},
    {0xFFFACD, "lemonchiffon"}, {0xADD8E6, "lightblue"}, {0xF08080, "lightcoral"},
    {0xE0FFFF, "lightcyan"}, {0xFAFAD2, "lightgoldenrodyellow"}, {0xD3D3D3, "lightgray"},
    {0x90EE90, "lightgreen"}, {0xD3D3D3, "lightgrey"}, {0xFFB6C1, "lightpink"},
    {0xFFA07A, "lightsalmon"}, {0x20B2AA, "lightseagreen"}, {0x87CEFA, "lightskyblue"},
    {0x778899, "lightslategray"}, {0x778899, "lightslategrey"}, {0xB0C4DE, "lightsteelblue"},
    {0xFFFFE0, "lightyellow"}, {0x00FF00, "lime"}, {0x32CD32, "limegreen"},
    {0xFAF0E6, "linen"}, {0xFF00FF, "magenta"}, {0x800000, "maroon"},
    {0x66CDAA, "mediumaquamarine"}, {0x0000CD, "mediumblue"}, {0xBA55D3, "mediumorchid"},
    {0x9370DB, "mediumpurple"}, {0x3CB371, "mediumseagreen"}, {0x7B68EE, "mediumslateblue"},
    {0x00FA9A, "mediumspringgreen"}, {0x48D1CC, "mediumturquoise"}, {0xC71585, "mediumvioletred"},
    {0x191970, "midnightblue"}, {0xF5FFFA, "mintcream"}, {0xFFE4E1, "mistyrose"},
    {0xFFE4B5, "moccasin"}, {0xFFDEAD, "navajowhite"}, {0x000080, "navy"},
    {0xFDF5E6, "oldlace"}, {0x808000, "olive"}, {0x6B8E23, "olivedrab"},
    {0xFFA500, "orange"}, {0xFF4500, "orangered"}, {0xDA70D6, "orchid"},
    {0xEEE8AA, "palegoldenrod"}, {0x98FB98, "palegreen"}, {0xAFEEEE, "paleturquoise"},
    {0xDB7093, "palevioletred"}, {0xFFEFD5, "papayawhip"}, {0xFFDAB9, "peachpuff"},
    {0xCD853F, "peru"}, {0xFFC0CB, "pink"}, {0xDDA0DD, "plum"},
    {0xB0E0E6, "powderblue"}, {0x800080, "purple"}, {0xFF0000, "red"},
    {0xBC8F8F, "rosybrown"}, {0x4169E1, "royalblue"}, {0x8B4513, "saddlebrown"},
    {0xFA8072, "salmon"}, {0xF4A460, "sandybrown"}, {0x2E8B57, "seagreen"},
    {0xFFF5EE, "seashell"}, {0xA0522D, "sienna"}, {0xC0C0C0, "silver"},
    {0x87CEEB, "skyblue"}, {0x6A5ACD, "slateblue"}, {0x708090, "slategray"},
    {0x708090, "slategrey"}, {0xFFFAFA, "snow"}, {0x00FF7F, "springgreen"},
    {0x4682B4, "steelblue"}, {0xD2B48C, "tan"}, {0x008080, "teal"},
    {0xD8BFD8, "thistle"}, {0xFF6347, "tomato"}, {0x40E0D0, "turquoise"},
    {0xEE82EE, "violet"}, {0xF5DEB3, "wheat"}, {0xFFFFFF, "white"},
    {0xF5F5F5, "whitesmoke"}, {0xFFFF00, "yellow"}, {0x9ACD32, "yellowgreen"},
};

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
  if (index < 0 || index >= SysColorCount) return 0;
  std::lock_guard<std::mutex> g(TableLock());
  return Table()[static_cast<std::size_t>(index)];
}

void SetSysColor(Integer index, COLORREF color) {
  if (index < 0 || index >= SysColorCount) return;
  std::lock_guard<std::mutex> g(TableLock());
  Table()[static_cast<std::size_t>(index)] = color & 0xFFFFFF;
}

void ResetSysColors() {
  std::lock_guard<std::mutex> g(TableLock());
  Table() = kClassicScheme;
}

COLORREF ColorToRGB(TColor color) {
  if ((static_cast<DWORD>(color) & 0xFF000000u) == 0xFF000000u) return GetSysColor(color & 0xFF) & 0xFFFFFF;
  return static_cast<DWORD>(color) & 0xFFFFFF;
}

String ColorToWebColorName(TColor color) {
  COLORREF bgr = ColorToRGB(color);
  DWORD rgb = (GetRValue(bgr) << 16) | (GetGValue(bgr) << 8) | GetBValue(bgr);
  for (const auto& w : kWebColors) {
    if (w.rgb == rgb) return Utf8ToString(w.name);
  }
  return u"#" + Hex(rgb, 6);
}
