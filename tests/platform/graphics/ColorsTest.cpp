// Colour values, the system colour table and colour names.
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/graphics/Colors.h"

namespace {

TEST(ColorsTest, ComponentsAndRgb) {
  // RGB packs red into the low byte and blue into the third byte, so (0x12, 0x34, 0x56) gives
  // 0x563412; the Get?Value calls take each byte back out of that value.
  EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x563412u);
  EXPECT_EQ(GetRValue(0x563412), 0x12);
  EXPECT_EQ(GetGValue(0x563412), 0x34);
  EXPECT_EQ(GetBValue(0x563412), 0x56);
  // A system colour is a TColor whose high byte is 0xFF and whose low byte is the system colour
  // index, so clBtnFace is 0xFF00000F.
  EXPECT_EQ(clBtnFace, static_cast<TColor>(0xFF00000F));
  EXPECT_EQ(clRed, 0x0000FF);
}

TEST(ColorsTest, ClassicSchemeAndResolution) {
  struct Case {
    TColor color;
    COLORREF rgb;
  };
  // Besides the classic scheme, clNone resolves to white and clDefault to black. 0x7F123456 shows
  // that a high byte other than 0xFF is dropped, leaving 0x123456. A system index past the table,
  // 0x63, resolves to 0.
  const Case cases[] = {
      {clBtnFace, 0xC8D0D4},       {cl3DLight, 0xC8D0D4},     {clBtnShadow, 0x808080},
      {cl3DDkShadow, 0x404040},    {clHighlight, 0x6A240A},   {clInfoBk, 0xE1FFFF},
      {clWindow, 0xFFFFFF},        {clWindowText, 0x000000},  {clBtnText, 0},
      {clBtnHighlight, 0xFFFFFF},  {clMenuBar, 0xC8D0D4},     {clRed, 0x0000FF},
      {clNone, 0xFFFFFF},          {clDefault, 0x000000},     {0x7F123456, 0x123456},
      {static_cast<TColor>(0xFF000063), 0},  // unknown system index
  };
  for (const Case& c : cases) EXPECT_EQ(ColorToRGB(c.color), c.rgb) << std::hex << c.color;
  // GetSysColor gives 0 for any index outside the table, whether past its end or negative.
  EXPECT_EQ(GetSysColor(31), 0u);
  EXPECT_EQ(GetSysColor(-1), 0u);
}

TEST(ColorsTest, SystemTableIsSettable) {
  // The system colour table is shared state that ColorToRGB reads, so this must end with
  // ResetSysColors, or later cases would see 0x010203 for clBtnFace.
  SetSysColor(COLOR_BTNFACE, 0x010203);
  EXPECT_EQ(ColorToRGB(clBtnFace), 0x010203u);
  ResetSysColors();
  EXPECT_EQ(ColorToRGB(clBtnFace), 0xC8D0D4u);
}

TEST(ColorsTest, NamesBothWays) {
  struct Case {
    TColor color;
    const char16_t* text;
  };
  // Every case must round-trip. A colour with an identifier prints as that identifier. Any other
  // colour prints as '$' and eight hex digits, and that includes a system colour with an unknown
  // index.
  const Case cases[] = {
      {clRed, u"clRed"},         {clBtnFace, u"clBtnFace"},     {clNone, u"clNone"},
      {clDefault, u"clDefault"}, {cl3DDkShadow, u"cl3DDkShadow"}, {clSilver, u"clSilver"},
      {0x00FF8000, u"$00FF8000"}, {static_cast<TColor>(0xFF000063), u"$FF000063"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColorToString(c.color), c.text);
    EXPECT_EQ(StringToColor(c.text), c.color) << std::hex << c.color;
  }
  // Parsing ignores case. It accepts clLtGray as another spelling of clSilver, which still prints
  // as clSilver. It also takes decimal, negative and 0x-prefixed numbers.
  EXPECT_EQ(StringToColor(u"CLRED"), clRed);
  EXPECT_EQ(StringToColor(u"clLtGray"), clSilver);
  EXPECT_EQ(StringToColor(u"255"), 255);
  EXPECT_EQ(StringToColor(u"-1"), -1);
  EXPECT_EQ(StringToColor(u"0x10"), 16);
  String id;
  // ColorToIdent and IdentToColor report a missing name by returning false, where StringToColor
  // would throw.
  EXPECT_FALSE(ColorToIdent(0x123456, id));
  TColor c = 0;
  EXPECT_FALSE(IdentToColor(u"clNoSuch", c));
  // StringToColor throws EConvertError on each of these: empty text, unknown names, a bare '$',
  // trailing junk, hex wider than 32 bits, and decimal beyond the TColor range.
  for (const char16_t* bad : {u"", u"clNoSuch", u"$", u"12x", u"$1FFFFFFFF", u"99999999999"})
    EXPECT_THROW(StringToColor(bad), EConvertError) << StringToUtf8(bad);
}

TEST(ColorsTest, WebNamesAreTheIdentifiersOfTheNamedWebColours) {
  struct Case {
    TColor Color;
    const char16_t* Name;
  };
  // Only the web colour identifiers count as names, so aqua and fuchsia keep those spellings. A
  // colour without a name prints as '#RRGGBB', which reverses the TColor byte order: 0x2100A5 has
  // red 0xA5, green 0x00 and blue 0x21, giving #A50021.
  const Case cases[] = {
      {clRed, u"clWebRed"},
      {clAqua, u"clWebAqua"},        // not cyan
      {clFuchsia, u"clWebFuchsia"},  // not magenta
      {clGray, u"clWebGray"},        // the "grey" spellings are not names
      {RGB(0xA9, 0xA9, 0xA9), u"clWebDarkGray"},
      {RGB(0x2F, 0x4F, 0x4F), u"clWebDarkSlateGray"},
      {RGB(0xF0, 0xF8, 0xFF), u"clWebAliceBlue"},
      {RGB(0xFA, 0xFA, 0xD2), u"clWebLightGoldenRodYellow"},
      {RGB(0x9A, 0xCD, 0x32), u"clWebYellowGreen"},
      {clBlack, u"clWebBlack"},
      {RGB(0x12, 0x34, 0x56), u"#123456"},
      {0x2100A5, u"#A50021"},
      {clBtnFace, u"#D4D0C8"},  // a system colour is resolved first
      {clWindow, u"clWebWhite"},
  };
  // System colours go through the table first: clBtnFace is 0xC8D0D4, which prints as #D4D0C8, and
  // clWindow is white, which gives clWebWhite.
  for (const Case& c : cases) EXPECT_EQ(ColorToWebColorName(c.Color), c.Name) << std::hex << c.Color;
}

}  // namespace
