/*
 * Checks the theme layer end to end: whether themes count as on, which class lists open a handle,
 * which parts and states draw, the rectangles and colours the theme reports, lookup by name in the
 * theme library, recorded calls, and the services object that maps element details to parts and
 * states. The active scheme is process-wide state. SetThemeScheme sets it, and passing
 * std::nullopt hands the choice back to the FERROWICK_THEME environment variable. Most tests use
 * the ThemesOn fixture to start from NormalColor and restore the environment's choice afterwards.
 * Drawing tests paint on a fresh white Canvas and compare whole pixel vectors, so pictures count
 * as equal only when every pixel matches.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/core/DynLib.h"
#include "platform/graphics/Themes.h"
#include "tests/platform/graphics/GdiTestUtil.h"

namespace {

// Themes on with one scheme for the test, back to the environment after.
class ThemesOn : public ::testing::Test {
 protected:
  // Fixing the scheme here keeps the outcome of each test independent of whatever FERROWICK_THEME
  // holds in the shell that runs the tests.
  void SetUp() override { SetThemeScheme(TThemeScheme::NormalColor); }
  // Passing nullopt drops the programmatic choice, and UpdateThemes asks the services object to
  // take up the restored setting before the next test runs.
  void TearDown() override {
    SetThemeScheme(std::nullopt);
    ThemeServices()->UpdateThemes();
  }
};

// Reads row by row, so pixel (x, y) sits at index y * w + x, and two vectors are equal only when
// the same pixels have the same colours.
std::vector<COLORREF> Pixels(const Canvas& c, int w, int h) {
  std::vector<COLORREF> p;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.push_back(c.At(x, y));
  return p;
}

// Draws one part and state on a fresh white surface.
std::vector<COLORREF> Draw(const char16_t* cls, int part, int state, TThemeScheme scheme = TThemeScheme::NormalColor) {
  // The scheme stays set after this returns, so later calls in the same test run under the last
  // scheme passed until TearDown resets it.
  SetThemeScheme(scheme);
  HTHEME t = OpenThemeData(0, cls);
  // This is EXPECT rather than ASSERT because the helper returns a value; a null handle lets the
  // draw go ahead and fail its own check.
  EXPECT_NE(t, 0u);
  Canvas c(40, 24);
  // The rectangle leaves a two-pixel margin on every side of the 40 x 24 canvas, so a part never
  // covers the whole surface.
  RECT r{2, 2, 38, 22};
  EXPECT_EQ(DrawThemeBackground(t, c.dc, part, state, &r, nullptr), S_OK) << part << "/" << state;
  CloseThemeData(t);
  // Returns 960 colours, which callers compare with a vector of that many white pixels.
  return Pixels(c, 40, 24);
}

// No reset happens between the cases, so each setenv must change the answer on the very next call.
TEST(Themes, OffByDefaultAndReadOnEveryCall) {
  unsetenv("FERROWICK_THEME");
  SetThemeScheme(std::nullopt);
  EXPECT_FALSE(IsThemeActive());
  EXPECT_FALSE(IsAppThemed());
  EXPECT_EQ(OpenThemeData(0, u"button"), 0u);
  // Prefilling with 'x' shows that a failed call still writes an empty string instead of leaving
  // the buffer alone.
  WCHAR color[255] = {'x', 0};
  EXPECT_EQ(GetCurrentThemeName(nullptr, 0, color, 255, nullptr, 0), E_FAIL);
  EXPECT_EQ(color[0], 0);
  EXPECT_FALSE(ThemeServices()->ThemesEnabled());

  struct Case {
    const char* env;
    const char16_t* color;  // nullptr: themes off
  } cases[] = {{"NormalColor", u"NormalColor"}, {"homestead", u"HomeStead"}, {"Metallic", u"Metallic"},
               {"off", nullptr},                 {"Royale", nullptr},        {"", nullptr}};
  // Names match without regard to case ("homestead" yields HomeStead), while "off", an unknown
  // name such as "Royale" and the empty string all leave themes off.
  for (const Case& c : cases) {
    setenv("FERROWICK_THEME", c.env, 1);
    EXPECT_EQ(IsThemeActive() != 0, c.color != nullptr) << c.env;
    EXPECT_EQ(ThemeServices()->ThemesEnabled(), c.color != nullptr) << c.env;
    HRESULT hr = GetCurrentThemeName(nullptr, 0, color, 255, nullptr, 0);
    if (c.color) {
      EXPECT_EQ(hr, S_OK);
      EXPECT_EQ(String(color), c.color);
    } else {
      EXPECT_EQ(hr, E_FAIL) << c.env;
    }
  }
  // The programmatic setting wins over the environment.
  setenv("FERROWICK_THEME", "Metallic", 1);
  // Off overrides the Metallic variable; going back to nullopt lets the variable win again, so
  // themes come back on.
  SetThemeScheme(TThemeScheme::Off);
  EXPECT_FALSE(IsThemeActive());
  SetThemeScheme(std::nullopt);
  EXPECT_TRUE(IsThemeActive());
  // Removes the variable so the following tests only see the schemes they set.
  unsetenv("FERROWICK_THEME");
}

// Each part column holds a part only its class defines, so IsThemePartDefined proves which class
// of a list was opened. "Edit;COMBOBOX" opens the combobox class because "edit" alone opens
// nothing.
TEST_F(ThemesOn, ClassListsAndCase) {
  struct Case {
    const char16_t* list;
    bool opens;
    int part;  // a part only that class has
  } cases[] = {
      {u"button", true, BP_CHECKBOX},       {u"BUTTON", true, BP_CHECKBOX},
      {u"Button;Combobox", true, BP_CHECKBOX}, {u"Edit;COMBOBOX", true, CP_DROPDOWNBUTTONRIGHT},
      {u"progress", true, PP_CHUNK},        {u"Progress", true, PP_CHUNK},
      {u"menu", true, MENU_POPUPITEM},      {u"Spin", true, SPNP_DOWNHORZ},
      {u"header", true, HP_HEADERITEMRIGHT}, {u"edit", false, 0},
      {u"Tab", true, TABP_PANE},
      {u"", false, 0},                      {u"button2", false, 0},
  };
  for (const Case& c : cases) {
    HTHEME t = OpenThemeData(0, c.list);
    EXPECT_EQ(t != 0, c.opens);
    if (t) {
      EXPECT_TRUE(IsThemePartDefined(t, c.part, 0));
      EXPECT_EQ(CloseThemeData(t), S_OK);
      // A second close returns E_HANDLE, and the closed handle no longer answers part queries.
      EXPECT_EQ(CloseThemeData(t), E_HANDLE);
      EXPECT_FALSE(IsThemePartDefined(t, c.part, 0));
    }
  }
  // A null class list opens nothing, just like the empty list.
  EXPECT_EQ(OpenThemeData(0, nullptr), 0u);
}

// The set of seen pictures is rebuilt for each part, so only states of the same part must differ;
// different parts may share a picture.
TEST_F(ThemesOn, EveryStateOfEveryPartDrawsItsOwnPicture) {
  struct Part {
    const char16_t* cls;
    int part;
    std::vector<int> states;
  };
  const std::vector<Part> parts = {
      {u"button", BP_PUSHBUTTON, {1, 2, 3, 4, 5}},
      {u"button", BP_RADIOBUTTON, {1, 2, 3, 4, 5, 6, 7, 8}},
      {u"button", BP_CHECKBOX, {1, 2, 3, 4, 5, 6, 7, 8}},
      {u"combobox", CP_DROPDOWNBUTTON, {1, 2, 3, 4}},
      {u"combobox", CP_DROPDOWNBUTTONRIGHT, {1, 2, 3, 4}},
      {u"spin", SPNP_UP, {1, 2, 3, 4}},
      {u"spin", SPNP_DOWN, {1, 2, 3, 4}},
      {u"spin", SPNP_UPHORZ, {1, 2, 3, 4}},
      {u"spin", SPNP_DOWNHORZ, {1, 2, 3, 4}},
      {u"header", HP_HEADERITEM, {1, 2, 3}},
      {u"header", HP_HEADERITEMLEFT, {1, 2, 3}},
      {u"header", HP_HEADERITEMRIGHT, {1, 2, 3}},
      {u"progress", PP_BAR, {0}},
      {u"progress", PP_CHUNK, {1}},
      {u"menu", MENU_BARBACKGROUND, {1, 2}},
      {u"menu", MENU_BARITEM, {1, 2, 3, 4, 5, 6}},
      {u"menu", MENU_POPUPBACKGROUND, {0}},
      {u"menu", MENU_POPUPBORDERS, {0}},
      {u"menu", MENU_POPUPCHECK, {1, 2, 3, 4}},
      {u"menu", MENU_POPUPCHECKBACKGROUND, {1, 2, 3}},
      {u"menu", MENU_POPUPGUTTER, {0}},
      {u"menu", MENU_POPUPITEM, {1, 2, 3, 4}},
      {u"menu", MENU_POPUPSEPARATOR, {0}},
      {u"menu", MENU_POPUPSUBMENU, {1, 2}},
      {u"tab", TABP_TABITEM, {1, 2, 3, 4, 5}},
      {u"tab", TABP_PANE, {0}},
  };
  const std::vector<COLORREF> blank(40 * 24, 0xFFFFFF);
  for (const Part& p : parts) {
    std::set<std::vector<COLORREF>> seen;
    for (int s : p.states) {
      std::vector<COLORREF> px = Draw(p.cls, p.part, s);
      EXPECT_NE(px, blank) << "part " << p.part << " state " << s << " draws nothing";
      // insert(...).second is false when an identical pixel vector was already seen, which flags
      // two states that draw the same picture.
      EXPECT_TRUE(seen.insert(px).second) << "part " << p.part << " state " << s << " looks like another state";
    }
  }
}

// Parts without states accept both 0 and 1 and draw the same picture for each. This is why the
// table above lists PP_BAR with 0 and PP_CHUNK with 1.
TEST_F(ThemesOn, StatelessPartsTakeStateZeroOrOne) {
  EXPECT_EQ(Draw(u"progress", PP_CHUNK, 0), Draw(u"progress", PP_CHUNK, 1));
  EXPECT_EQ(Draw(u"menu", MENU_POPUPGUTTER, 0), Draw(u"menu", MENU_POPUPGUTTER, 1));
  EXPECT_EQ(Draw(u"tab", TABP_PANE, 0), Draw(u"tab", TABP_PANE, 1));
}

// Each of the three pairs of schemes is compared, so all three must draw the defaulted push button
// differently.
TEST_F(ThemesOn, ColourSchemesLookDifferent) {
  auto blue = Draw(u"button", BP_PUSHBUTTON, PBS_DEFAULTED, TThemeScheme::NormalColor);
  auto olive = Draw(u"button", BP_PUSHBUTTON, PBS_DEFAULTED, TThemeScheme::HomeStead);
  auto silver = Draw(u"button", BP_PUSHBUTTON, PBS_DEFAULTED, TThemeScheme::Metallic);
  EXPECT_NE(blue, olive);
  EXPECT_NE(blue, silver);
  EXPECT_NE(olive, silver);
}

// The refused cases are part 0, a part one past the last one defined, state 0 for a part that has
// states, a state one past the last, and a negative state.
TEST_F(ThemesOn, UnknownPartsAndStatesAreRefusedWithoutDrawing) {
  struct Case {
    const char16_t* cls;
    int part, state;
  } cases[] = {
      {u"button", 0, 1},       {u"button", 4, 1},          {u"button", BP_PUSHBUTTON, 0},
      {u"button", BP_PUSHBUTTON, 6}, {u"button", BP_CHECKBOX, 9}, {u"button", BP_RADIOBUTTON, -1},
      {u"combobox", 2, 1},     {u"combobox", CP_DROPDOWNBUTTON, 5}, {u"spin", 5, 1},
      {u"spin", SPNP_UP, 5},   {u"header", 4, 1},          {u"header", HP_HEADERITEM, 4},
      {u"progress", 2, 0},     {u"progress", PP_BAR, 2},   {u"menu", 6, 1},
      {u"menu", 17, 1},        {u"menu", MENU_POPUPITEM, 5}, {u"menu", MENU_BARITEM, 0},
      {u"tab", 2, 1},          {u"tab", TABP_TABITEM, 6},  {u"tab", TABP_TABITEM, 0},
      {u"tab", TABP_PANE, 2},
  };
  for (const Case& c : cases) {
    HTHEME t = OpenThemeData(0, c.cls);
    // A fresh canvas for each case makes the all-white check exact: any pixel written by a refused
    // call would show.
    Canvas canvas(40, 24);
    RECT r{0, 0, 40, 24};
    EXPECT_EQ(DrawThemeBackground(t, canvas.dc, c.part, c.state, &r, nullptr), E_INVALIDARG)
        << c.part << "/" << c.state;
    EXPECT_EQ(Pixels(canvas, 40, 24), std::vector<COLORREF>(40 * 24, 0xFFFFFF));
    CloseThemeData(t);
  }
  Canvas canvas(4, 4);
  RECT r{0, 0, 4, 4};
  // A null theme handle gives E_HANDLE rather than E_INVALIDARG.
  EXPECT_EQ(DrawThemeBackground(0, canvas.dc, 1, 1, &r, nullptr), E_HANDLE);
  HTHEME t = OpenThemeData(0, u"button");
  // Part 1 and state 1 are valid for button, so only the null DC causes this E_HANDLE.
  EXPECT_EQ(DrawThemeBackground(t, nullptr, 1, 1, &r, nullptr), E_HANDLE);
  CloseThemeData(t);
}

TEST_F(ThemesOn, DrawingFollowsOriginAndClips) {
  HTHEME t = OpenThemeData(0, u"header");
  RECT r{0, 0, 20, 10};
  // Only fits 40 x 40 canvases. It needs every pixel outside the half-open box to stay white and
  // the box's top-left pixel to be painted.
  auto inked = [](const Canvas& c, int x0, int y0, int x1, int y1) {
    // Every pixel outside [x0, x1) x [y0, y1) is still white.
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x)
        if ((x < x0 || x >= x1 || y < y0 || y >= y1) && c.At(x, y) != 0xFFFFFF) return false;
    return c.At(x0, y0) != 0xFFFFFF;
  };
  {
    Canvas c(40, 40);
    // The origin (10, 5) moves the rectangle (0, 0, 20, 10) to device pixels 10..30 by 5..15,
    // which are the bounds checked below.
    SetViewportOrgEx(c.dc, 10, 5, nullptr);
    ASSERT_EQ(DrawThemeBackground(t, c.dc, HP_HEADERITEM, HIS_NORMAL, &r, nullptr), S_OK);
    SetViewportOrgEx(c.dc, 0, 0, nullptr);
    EXPECT_TRUE(inked(c, 10, 5, 30, 15));
  }
  {
    Canvas c(40, 40);
    // The clip argument intersected with the rectangle leaves x 5..12 and y 2..10; the clip's
    // bottom at 40 adds nothing past the rectangle.
    RECT clip{5, 2, 12, 40};
    ASSERT_EQ(DrawThemeBackground(t, c.dc, HP_HEADERITEM, HIS_NORMAL, &r, &clip), S_OK);
    EXPECT_TRUE(inked(c, 5, 2, 12, 10));
  }
  {
    Canvas c(40, 40);
    // A clip region on the DC also limits the drawing, here to the 8 x 4 corner. It is removed
    // before the pixels are read back.
    IntersectClipRect(c.dc, 0, 0, 8, 4);
    ASSERT_EQ(DrawThemeBackground(t, c.dc, HP_HEADERITEM, HIS_NORMAL, &r, nullptr), S_OK);
    SelectClipRgn(c.dc, nullptr);
    EXPECT_TRUE(inked(c, 0, 0, 8, 4));
  }
  CloseThemeData(t);
}

TEST_F(ThemesOn, ContentRectsColoursAndWindows) {
  // Passing window 77 ties the handle to that window, which GetWindowTheme checks further down.
  HTHEME t = OpenThemeData(77, u"button");
  RECT bound{10, 10, 60, 30}, content{};
  ASSERT_EQ(GetThemeBackgroundContentRect(t, nullptr, BP_PUSHBUTTON, PBS_NORMAL, &bound, &content), S_OK);
  // The push button content lies 3 pixels inside its bound on every side: (10, 10, 60, 30) becomes
  // (13, 13, 57, 27).
  EXPECT_EQ(content, (RECT{13, 13, 57, 27}));
  ASSERT_EQ(GetThemeBackgroundContentRect(t, nullptr, BP_CHECKBOX, 1, &bound, &content), S_OK);
  EXPECT_EQ(content, bound);
  EXPECT_EQ(GetThemeBackgroundContentRect(t, nullptr, 9, 1, &bound, &content), E_INVALIDARG);

  // Starting both at 1 shows whether the calls actually write their outputs.
  COLORREF normal = 1, disabled = 1;
  ASSERT_EQ(GetThemeColor(t, BP_PUSHBUTTON, PBS_NORMAL, TMT_TEXTCOLOR, &normal), S_OK);
  ASSERT_EQ(GetThemeColor(t, BP_PUSHBUTTON, PBS_DISABLED, TMT_TEXTCOLOR, &disabled), S_OK);
  EXPECT_EQ(normal, 0u);
  EXPECT_NE(disabled, normal);
  EXPECT_EQ(GetThemeColor(t, BP_PUSHBUTTON, PBS_NORMAL, 1234, &normal), E_PROP_ID_UNSUPPORTED);

  EXPECT_TRUE(IsThemeBackgroundPartiallyTransparent(t, BP_PUSHBUTTON, PBS_NORMAL));
  EXPECT_EQ(GetWindowTheme(77), t);
  HTHEME t2 = OpenThemeData(77, u"combobox");
  // The window reports the handle opened for it most recently. Closing that handle leaves the
  // window with no theme, not with the earlier handle t.
  EXPECT_EQ(GetWindowTheme(77), t2);
  CloseThemeData(t2);
  EXPECT_EQ(GetWindowTheme(77), 0u);
  CloseThemeData(t);
  // With a null theme, the system colour from the theme equals the plain system colour.
  EXPECT_EQ(GetThemeSysColor(0, COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE));
}

// The names a program resolves, in the order it asks for them.
const char* const kEntryPoints[] = {
    "OpenThemeData", "CloseThemeData", "DrawThemeBackground", "DrawThemeText", "GetThemeBackgroundContentRect",
    "GetThemeBackgroundExtent", "GetThemeTextExtent", "GetThemeTextMetrics", "GetThemeBackgroundRegion",
    "HitTestThemeBackground", "DrawThemeEdge", "DrawThemeIcon", "IsThemePartDefined",
    "IsThemeBackgroundPartiallyTransparent", "GetThemeColor", "GetThemeMetric", "GetThemeString", "GetThemeBool",
    "GetThemeInt", "GetThemeEnumValue", "GetThemePosition", "GetThemeFont", "GetThemeRect", "GetThemeMargins",
    "GetThemeIntList", "SetWindowTheme", "GetThemeFilename", "GetThemeSysColor", "GetThemeSysColorBrush",
    "GetThemeSysBool", "GetThemeSysSize", "GetThemeSysFont", "GetThemeSysString", "GetThemeSysInt",
    "IsThemeActive", "IsAppThemed", "GetWindowTheme", "EnableThemeDialogTexture", "IsThemeDialogTextureEnabled",
    "GetThemeAppProperties", "SetThemeAppProperties", "GetCurrentThemeName", "GetThemeDocumentationProperty",
    "DrawThemeParentBackground", "EnableTheming"};

TEST(ThemeLibrary, AllEntryPointsResolveByName) {
  // This ties the table's length to 45, so adding or removing a name means updating this number.
  static_assert(sizeof kEntryPoints / sizeof kEntryPoints[0] == 45);
  HMODULE lib = LoadLibrary(u"UXTHEME.DLL");
  ASSERT_NE(lib, 0u);
  for (const char* name : kEntryPoints) EXPECT_NE(GetProcAddress(lib, Utf8ToString(name)), nullptr) << name;
  // Exported names match case-sensitively, unlike the library name, which loads here in capitals
  // and below in lower case without ".dll".
  EXPECT_EQ(GetProcAddress(lib, u"openthemedata"), nullptr) << "names are case-sensitive";

  // Calls through the looked-up addresses reach the same library.
  SetThemeScheme(TThemeScheme::HomeStead);
  // The casts must match each function's real signature, or calls through them are undefined.
  auto isActive = reinterpret_cast<BOOL (*)()>(GetProcAddress(lib, u"IsThemeActive"));
  auto open = reinterpret_cast<HTHEME (*)(HWND, LPCWSTR)>(GetProcAddress(lib, u"OpenThemeData"));
  // HomeStead was set just above, so the looked-up function reports themes as active.
  EXPECT_TRUE(isActive());
  HTHEME t = open(0, u"button");
  EXPECT_NE(t, 0u);
  CloseThemeData(t);
  // This is a plain TEST with no fixture TearDown, so the scheme is reset by hand.
  SetThemeScheme(std::nullopt);
  FreeLibrary(lib);
}

TEST(ThemeLibrary, AbsentLibraryCannotBeLoaded) {
  SetThemeScheme(TThemeScheme::NormalColor);
  // With the library marked absent, loading fails and the services report themes as neither
  // available nor enabled, even though NormalColor is set.
  SetThemeLibraryPresent(false);
  EXPECT_EQ(LoadLibrary(u"uxtheme.dll"), 0u);
  EXPECT_FALSE(ThemeServices()->ThemesAvailable());
  EXPECT_FALSE(ThemeServices()->ThemesEnabled());
  SetThemeLibraryPresent(true);
  HMODULE lib = LoadLibrary(u"uxtheme");
  EXPECT_NE(lib, 0u);
  FreeLibrary(lib);
  // Themes stay enabled after FreeLibrary, so being enabled depends on the library being present,
  // not on holding it loaded.
  EXPECT_TRUE(ThemeServices()->ThemesEnabled());
  SetThemeScheme(std::nullopt);
}

TEST_F(ThemesOn, RecordingDcLogsThemeCalls) {
  HTHEME t = OpenThemeData(0, u"Spin");
  RECT r{1, 2, 17, 12}, clip{0, 0, 9, 9};
  // The first pass uses a DC that only records; the second uses one that also draws.
  for (bool draw : {false, true}) {
    HDC dc = CreateRecordingDC(50, 50, draw);
    ASSERT_EQ(DrawThemeBackground(t, dc, SPNP_DOWN, DNS_HOT, &r, &clip), S_OK);
    // The refused call is not logged, which is why exactly one call is expected.
    EXPECT_EQ(DrawThemeBackground(t, dc, 9, 1, &r, nullptr), E_INVALIDARG);
    auto calls = GetRecordedCalls(dc);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Call, "DrawThemeBackground");
    // The log holds the part and the state as numbers, then the four sides of the rectangle, then
    // the four sides of the clip.
    EXPECT_EQ(calls[0].Args, (std::vector<Integer>{2, 2, 1, 2, 17, 12, 0, 0, 9, 9}));
    // The class is logged in lower case although the handle was opened as "Spin".
    EXPECT_EQ(calls[0].Text, u"spin");
    if (draw) {
      // Pixel (5, 5) lies inside both the rectangle and the clip; (12, 5) lies inside the
      // rectangle but right of the clip's edge at 9.
      EXPECT_NE(GetPixel(dc, 5, 5), 0xFFFFFFu) << "a drawing recording DC draws as well";
      EXPECT_EQ(GetPixel(dc, 12, 5), 0xFFFFFFu) << "outside the clip";
    }
    DeleteDC(dc);
  }
  CloseThemeData(t);
}

TEST_F(ThemesOn, ServicesMapDetailsToPartsAndStates) {
  TThemeServices* ts = ThemeServices();
  struct Case {
    TThemedElementDetails d;
    TThemedElement element;
    int part, state;
  } cases[] = {
      {ts->GetElementDetails(TThemedButton::tbPushButtonNormal), TThemedElement::teButton, 1, 1},
      {ts->GetElementDetails(TThemedButton::tbPushButtonDefaulted), TThemedElement::teButton, 1, 5},
      {ts->GetElementDetails(TThemedButton::tbRadioButtonUncheckedNormal), TThemedElement::teButton, 2, 1},
      {ts->GetElementDetails(TThemedButton::tbRadioButtonCheckedDisabled), TThemedElement::teButton, 2, 8},
      {ts->GetElementDetails(TThemedButton::tbCheckBoxUncheckedDisabled), TThemedElement::teButton, 3, 4},
      {ts->GetElementDetails(TThemedButton::tbCheckBoxCheckedNormal), TThemedElement::teButton, 3, 5},
      {ts->GetElementDetails(TThemedComboBox::tcDropDownButtonPressed), TThemedElement::teComboBox, 1, 3},
      {ts->GetElementDetails(TThemedComboBox::tcDropDownButtonRightHot), TThemedElement::teComboBox, 6, 2},
      {ts->GetElementDetails(TThemedHeader::thHeaderItemHot), TThemedElement::teHeader, 1, 2},
      {ts->GetElementDetails(TThemedHeader::thHeaderItemRightNormal), TThemedElement::teHeader, 3, 1},
      {ts->GetElementDetails(TThemedProgress::tpChunk), TThemedElement::teProgress, 3, 0},
      {ts->GetElementDetails(TThemedSpin::tsUpNormal), TThemedElement::teSpin, 1, 1},
      {ts->GetElementDetails(TThemedSpin::tsDownDisabled), TThemedElement::teSpin, 2, 4},
      {ts->GetElementDetails(TThemedSpin::tsDownHorzHot), TThemedElement::teSpin, 4, 2},
      {ts->GetElementDetails(TThemedMenu::tmPopupItemDisabledHot), TThemedElement::teMenu, 14, 4},
      {ts->GetElementDetails(TThemedMenu::tmPopupCheckBackgroundBitmap), TThemedElement::teMenu, 12, 3},
      {ts->GetElementDetails(TThemedMenu::tmPopupSeparator), TThemedElement::teMenu, 15, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.d.Element, c.element);
    EXPECT_EQ(c.d.Part, c.part);
    EXPECT_EQ(c.d.State, c.state);
  }
  // Spin states are picked by these ordinals.
  EXPECT_EQ(static_cast<int>(TThemedSpin::tsUpNormal), 2);
  EXPECT_EQ(static_cast<int>(TThemedSpin::tsUpDisabled), 5);
  EXPECT_EQ(static_cast<int>(TThemedSpin::tsDownNormal), 6);
  EXPECT_EQ(static_cast<int>(TThemedSpin::tsDownDisabled), 9);
}

// ts is fetched once and then follows the scheme current at each call.
TEST_F(ThemesOn, ServicesDrawOnlyWhileEnabled) {
  TThemeServices* ts = ThemeServices();
  auto details = ts->GetElementDetails(TThemedButton::tbPushButtonHot);
  TRect r{0, 0, 30, 20};
  {
    Canvas c(30, 20);
    ts->DrawElement(c.dc, details, r);
    EXPECT_NE(c.At(15, 10), 0xFFFFFFu);
    // ContentRect gives the same 3-pixel inset as the API: (0, 0, 30, 20) becomes (3, 3, 27, 17).
    EXPECT_EQ(ts->ContentRect(c.dc, details, r), (TRect{3, 3, 27, 17}));
  }
  SetThemeScheme(TThemeScheme::Off);
  {
    Canvas c(30, 20);
    ts->DrawElement(c.dc, details, r);
    EXPECT_EQ(c.At(15, 10), 0xFFFFFFu);
    // With themes off, nothing is painted and the content rectangle comes back unchanged.
    EXPECT_EQ(ts->ContentRect(c.dc, details, r), r);
  }
}

// An image list stand-in: every image is a 4 x 4 red square.
BOOL RedSquare(HIMAGELIST, int index, HDC dc, int x, int y, UINT) {
  // A negative index is refused, which is how DrawThemeIcon is made to fail at the end of the icon
  // test.
  if (index < 0) return FALSE;
  HBRUSH b = CreateSolidBrush(RGB(255, 0, 0));
  RECT r{x, y, x + 4, y + 4};
  FillRect(dc, &r, b);
  DeleteObject(b);
  return TRUE;
}

// Without a drawer installed, icons fail with E_FAIL. With RedSquare they appear at the
// rectangle's top-left, so pixels 2..5 turn red and (6, 6) stays white.
TEST_F(ThemesOn, IconsDrawThroughTheImageListAndFadeWhenDisabled) {
  HTHEME t = OpenThemeData(0, u"button");
  RECT r{2, 2, 10, 10};
  Canvas c(12, 12);
  SetThemeImageListDrawer(nullptr);
  EXPECT_EQ(DrawThemeIcon(t, c.dc, BP_PUSHBUTTON, PBS_NORMAL, &r, 1, 0), E_FAIL);
  SetThemeImageListDrawer(&RedSquare);
  ASSERT_EQ(DrawThemeIcon(t, c.dc, BP_PUSHBUTTON, PBS_NORMAL, &r, 1, 0), S_OK);
  EXPECT_EQ(c.At(2, 2), RGB(255, 0, 0));
  EXPECT_EQ(c.At(5, 5), RGB(255, 0, 0));
  EXPECT_EQ(c.At(6, 6), 0xFFFFFFu);

  // The canvas is repainted white so the disabled icon is judged on its own.
  c.Fill(0xFFFFFF);
  ASSERT_EQ(DrawThemeIcon(t, c.dc, BP_PUSHBUTTON, PBS_DISABLED, &r, 1, 0), S_OK);
  COLORREF faded = c.At(3, 3);
  EXPECT_NE(faded, RGB(255, 0, 0));
  EXPECT_NE(faded, 0xFFFFFFu);
  // The disabled icon is neither red nor white, and its equal red and green channels mark it as
  // grey.
  EXPECT_EQ(GetRValue(faded), GetGValue(faded)) << "grey";
  EXPECT_EQ(c.At(6, 6), 0xFFFFFFu) << "pixels the image left alone stay";
  // Index -1 makes the drawer return FALSE, and that surfaces as E_FAIL.
  EXPECT_EQ(DrawThemeIcon(t, c.dc, BP_PUSHBUTTON, PBS_NORMAL, &r, 1, -1), E_FAIL);
  SetThemeImageListDrawer(nullptr);
  CloseThemeData(t);
}

}  // namespace

namespace {

// The flat tool button: the bar shows through it while normal or disabled;
// under the pointer and pressed it has faces of its own, in each scheme's
// colours; with themes off nothing of it is drawn at all.
TEST_F(ThemesOn, ToolBarButtonIsFlatUntilHotOrPressed) {
  // Normal and disabled states must leave the white canvas untouched; only hot and pressed paint a
  // face.
  const std::vector<COLORREF> blank(40 * 24, 0xFFFFFF);
  struct Case {
    int state;
    bool face;
  } cases[] = {{TS_NORMAL, false}, {TS_HOT, true}, {TS_PRESSED, true}, {TS_DISABLED, false}};
  std::set<std::vector<COLORREF>> faces;
  for (const Case& c : cases) {
    std::vector<COLORREF> px = Draw(u"toolbar", TP_BUTTON, c.state);
    EXPECT_EQ(px != blank, c.face) << "state " << c.state;
    if (c.face) {
      EXPECT_TRUE(faces.insert(px).second) << "state " << c.state << " looks like another state";
    }
    HTHEME t = OpenThemeData(0, u"ToolBar");
    // Every state, including those that draw nothing, reports partial transparency.
    EXPECT_TRUE(IsThemeBackgroundPartiallyTransparent(t, TP_BUTTON, c.state)) << "the bar shows at the corners";
    CloseThemeData(t);
  }
  // Draw leaves the last scheme set, so the handle opened after these checks runs under Metallic.
  EXPECT_NE(Draw(u"toolbar", TP_BUTTON, TS_HOT, TThemeScheme::NormalColor),
            Draw(u"toolbar", TP_BUTTON, TS_HOT, TThemeScheme::HomeStead));
  EXPECT_NE(Draw(u"toolbar", TP_BUTTON, TS_PRESSED, TThemeScheme::NormalColor),
            Draw(u"toolbar", TP_BUTTON, TS_PRESSED, TThemeScheme::Metallic));
  // Only the button part in its four states exists.
  HTHEME t = OpenThemeData(0, u"toolbar");
  Canvas canvas(40, 24);
  RECT r{0, 0, 40, 24};
  // Refused here: state 0, state 5, which is one past TS_DISABLED, and part 2.
  for (auto [part, state] : {std::pair{TP_BUTTON, 0}, std::pair{TP_BUTTON, 5}, std::pair{2, TS_HOT}})
    EXPECT_EQ(DrawThemeBackground(t, canvas.dc, part, state, &r, nullptr), E_INVALIDARG) << part << "/" << state;
  CloseThemeData(t);

  // Through the services, and with themes off.
  TThemeServices* ts = ThemeServices();
  using T = TThemedToolBar;
  struct Detail {
    T detail;
    int state;
  } details[] = {{T::ttbButtonNormal, TS_NORMAL},
                 {T::ttbButtonHot, TS_HOT},
                 {T::ttbButtonPressed, TS_PRESSED},
                 {T::ttbButtonDisabled, TS_DISABLED}};
  for (const Detail& d : details) {
    TThemedElementDetails e = ts->GetElementDetails(d.detail);
    EXPECT_EQ(e.Element, TThemedElement::teToolBar);
    EXPECT_EQ(e.Part, TP_BUTTON);
    EXPECT_EQ(e.State, d.state);
  }
  // NormalColor paints the hot button and opens the class. Off leaves the canvas white and makes
  // OpenThemeData return 0.
  for (TThemeScheme scheme : {TThemeScheme::NormalColor, TThemeScheme::Off}) {
    SetThemeScheme(scheme);
    Canvas c(30, 20);
    ts->DrawElement(c.dc, ts->GetElementDetails(T::ttbButtonHot), TRect{0, 0, 30, 20});
    EXPECT_EQ(c.At(15, 10) != 0xFFFFFFu, scheme != TThemeScheme::Off);
    HTHEME opened = OpenThemeData(0, u"toolbar");
    EXPECT_EQ(opened != 0, scheme != TThemeScheme::Off);
    if (opened) CloseThemeData(opened);
  }
}

}  // namespace
