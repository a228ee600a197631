// The flat scroll bars of the built-in "comctl32" module: found by name as
// programs look them up, they give a window's own bars a look and a size
// of their own (drawn by the layer's non-client painting) while the bars
// keep their messages, ranges and positions.
#include <gtest/gtest.h>

#include "platform/core/DynLib.h"
#include "platform/ui/winsys/WindowCore.h"
#include "tests/support_ui/UiFixture.h"

namespace {

// A function-local static list of the scroll codes (the low word of wParam) from each WM_VSCROLL
// that BarsProc sees. SetUp clears it.
std::vector<WPARAM>& Scrolls() {
  static std::vector<WPARAM> s;
  return s;
}

// Records vertical scroll codes and passes everything to DefWindowProcW, which supplies the
// window's own scroll bar behaviour.
LRESULT BarsProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_VSCROLL) Scrolls().push_back(LOWORD(w));
  return DefWindowProcW(h, m, w, l);
}

class FlatScrollBars : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // The static initializer registers the window class once per process, and later SetUps reuse
    // it. The result is kept only to run the lambda.
    static const bool registered = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = &BarsProc;
      wc.lpszClassName = u"FlatBarsTest";
      return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
    form = newForm(300, 250);
    show(form);
    wnd = CreateWindowExW(0, u"FlatBarsTest", u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 10, 10, 200, 150,
                          form->Handle(), 0, 0, nullptr);
    // Both bars get range 0..99, page 20 and position 0, so each thumb starts at the top or left
    // end of its track.
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 20;
    si.nPos = 0;
    SetScrollInfo(wnd, SB_VERT, &si, TRUE);
    SetScrollInfo(wnd, SB_HORZ, &si, TRUE);
    // Cleared after setup, so scroll messages from building the window never reach a test's
    // checks.
    Scrolls().clear();
    pump();
  }
  RECT client() {
    RECT r;
    GetClientRect(wnd, &r);
    return r;
  }
  // A pixel of the window at window coordinates.
  COLORREF at(TPoint p) {
    pump();
    ui::TWindow* w = ui::Get(wnd);
    const TPoint s = ui::SurfacePos(w);
    const DWORD rgb = ui::WindowSurface(ui::RootOf(wnd)).PixelRGB(s.X + p.X, s.Y + p.Y);
    return RGB(static_cast<Byte>(rgb >> 16), static_cast<Byte>(rgb >> 8), static_cast<Byte>(rgb));
  }
  // Offsets from the window rectangle's corner, so p counts from the non-client top-left, bars
  // included.
  TPoint screen(TPoint p) {
    RECT r;
    GetWindowRect(wnd, &r);
    return {r.Left + p.X, r.Top + p.Y};
  }
  int prop(UINT index) {
    int v = -1;
    // Yields -1 whenever FlatSB_GetScrollProp fails, for example on a window that is not
    // initialised or is destroyed.
    return FlatSB_GetScrollProp(wnd, static_cast<int>(index), &v) ? v : -1;
  }
  TForm* form = nullptr;
  HWND wnd = 0;
};

TEST_F(FlatScrollBars, TheModuleAnswersTheFunctionsByName) {
  const char16_t* names[] = {u"InitializeFlatSB",     u"UninitializeFlatSB",   u"FlatSB_SetScrollProp",
                             u"FlatSB_GetScrollProp", u"FlatSB_ShowScrollBar", u"FlatSB_SetScrollInfo",
                             u"FlatSB_GetScrollInfo"};
  // Three spellings of the module name must each find the module and export all seven names, while
  // FlatSB_EnableScrollBar must not be found.
  for (const char16_t* module : {u"comctl32.dll", u"COMCTL32", u"ComCtl32.DLL"}) {
    const HMODULE m = GetModuleHandle(module);
    ASSERT_NE(m, HMODULE(0)) << StringToUtf8(module);
    for (const char16_t* name : names) EXPECT_NE(GetProcAddress(m, name), nullptr) << StringToUtf8(name);
    EXPECT_EQ(GetProcAddress(m, u"FlatSB_EnableScrollBar"), nullptr);
  }
  using Init = BOOL (*)(HWND);
  auto init = reinterpret_cast<Init>(GetProcAddress(GetModuleHandle(u"comctl32.dll"), u"InitializeFlatSB"));
  // Calls through the looked-up pointer to show it is the working entry and leaves the window in
  // regular mode.
  EXPECT_TRUE(init(wnd));
  EXPECT_EQ(prop(WSB_PROP_VSTYLE), FSB_REGULAR_MODE);
}

TEST_F(FlatScrollBars, PropertiesTakeTheirValuesOnAnInitialisedWindowOnly) {
  EXPECT_FALSE(FlatSB_SetScrollProp(wnd, WSB_PROP_VSTYLE, FSB_FLAT_MODE, TRUE));
  EXPECT_EQ(prop(WSB_PROP_VSTYLE), -1);
  ASSERT_TRUE(InitializeFlatSB(wnd));
  // What a new flat window has: the standard look, colour and sizes.
  EXPECT_EQ(prop(WSB_PROP_HSTYLE), FSB_REGULAR_MODE);
  EXPECT_EQ(static_cast<COLORREF>(prop(WSB_PROP_VBKGCOLOR)), CLR_DEFAULT);
  EXPECT_EQ(prop(WSB_PROP_CXVSCROLL), GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(prop(WSB_PROP_CYHSCROLL), GetSystemMetrics(SM_CYHSCROLL));
  struct Case {
    UINT index;
    LONG_PTR value;
    bool taken;
  };
  // Each case gives an index, a value and whether it is taken. Mode 3, a vertical width of -1 and
  // a horizontal height of 1001 are refused, while height 0 is taken. A refused value must leave
  // the property as it was.
  const Case cases[] = {
      {WSB_PROP_VSTYLE, FSB_FLAT_MODE, true},
      {WSB_PROP_HSTYLE, FSB_ENCARTA_MODE, true},
      {WSB_PROP_VSTYLE, 3, false},
      {WSB_PROP_VBKGCOLOR, RGB(0, 160, 80), true},
      {WSB_PROP_HBKGCOLOR, RGB(200, 0, 0), true},
      {WSB_PROP_CXVSCROLL, 30, true},
      {WSB_PROP_CYHSCROLL, 0, true},
      {WSB_PROP_CXVSCROLL, -1, false},
      {WSB_PROP_CYHSCROLL, 1001, false},
      {0x0010 /* thumb sizes: not kept */, 20, false},
  };
  for (const Case& c : cases) {
    // Read first, so a refusal can be checked against the earlier value.
    const int before = prop(c.index);
    EXPECT_EQ(FlatSB_SetScrollProp(wnd, c.index, c.value, TRUE) != 0, c.taken) << c.index << " " << c.value;
    if (c.taken) EXPECT_EQ(prop(c.index), static_cast<int>(c.value)) << c.index;
    else EXPECT_EQ(prop(c.index), before) << c.index;
  }
  // A window that went answers nothing.
  DestroyWindow(wnd);
  EXPECT_FALSE(InitializeFlatSB(wnd));
  EXPECT_EQ(UninitializeFlatSB(wnd), E_FAIL);
  EXPECT_EQ(prop(WSB_PROP_VSTYLE), -1);
}

TEST_F(FlatScrollBars, TheBarsSizeMovesTheClientAreaAndHitTestsUntilUninitialised) {
  // The plain bars take 17 pixels each: 200 - 17 = 183 and 150 - 17 = 133.
  ASSERT_EQ(client().Right, 200 - 17);
  ASSERT_EQ(client().Bottom, 150 - 17);
  ASSERT_TRUE(InitializeFlatSB(wnd));
  FlatSB_SetScrollProp(wnd, WSB_PROP_CXVSCROLL, 30, TRUE);
  FlatSB_SetScrollProp(wnd, WSB_PROP_CYHSCROLL, 10, TRUE);
  // The new sizes give 200 - 30 = 170 and 150 - 10 = 140 for the client area.
  EXPECT_EQ(client().Right, 170);
  EXPECT_EQ(client().Bottom, 140);
  // The wider bar is the bar's to the window's edge.
  EXPECT_EQ(SendMessageW(wnd, WM_NCHITTEST, 0, PointToLParam(screen({175, 60}))), HTVSCROLL);
  EXPECT_EQ(SendMessageW(wnd, WM_NCHITTEST, 0, PointToLParam(screen({60, 145}))), HTHSCROLL);
  EXPECT_EQ(SendMessageW(wnd, WM_NCHITTEST, 0, PointToLParam(screen({60, 139}))), HTCLIENT);
  // A click on its lower arrow scrolls as the standard bar does.
  const TPoint arrow = screen({185, 135});
  // The release is queued for idle time before the press, so it arrives while the press is being
  // tracked.
  whenIdle({[&] { screenUp(arrow); }});
  screenDown(arrow);
  EXPECT_EQ(Scrolls(), (std::vector<WPARAM>{SB_LINEDOWN, SB_ENDSCROLL}));

  // Uninitialising must give back the 17-pixel bars and make the properties unreadable again.
  EXPECT_EQ(UninitializeFlatSB(wnd), S_OK);
  EXPECT_EQ(client().Right, 200 - 17);
  EXPECT_EQ(client().Bottom, 150 - 17);
  EXPECT_EQ(prop(WSB_PROP_CXVSCROLL), -1);
}

TEST_F(FlatScrollBars, TheFlatCallsSetAndReadTheWindowsOwnScrollInformation) {
  ASSERT_TRUE(InitializeFlatSB(wnd));
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = 127;
  si.nPage = 8;
  si.nPos = 40;
  // The flat call returns the new position, 40. The plain GetScrollInfo must read the same values,
  // and a plain SetScrollPos must show in the flat read.
  EXPECT_EQ(FlatSB_SetScrollInfo(wnd, SB_VERT, &si, TRUE), 40);
  SCROLLINFO back;
  back.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(wnd, SB_VERT, &back));
  EXPECT_EQ(back.nMax, 127);
  EXPECT_EQ(back.nPage, 8u);
  EXPECT_EQ(back.nPos, 40);
  SetScrollPos(wnd, SB_VERT, 60, TRUE);
  SCROLLINFO flat;
  flat.fMask = SIF_POS;
  ASSERT_TRUE(FlatSB_GetScrollInfo(wnd, SB_VERT, &flat));
  EXPECT_EQ(flat.nPos, 60);
  EXPECT_TRUE(FlatSB_ShowScrollBar(wnd, SB_HORZ, FALSE));
  // With the horizontal bar hidden, the client area reaches the full height of 150.
  EXPECT_EQ(client().Bottom, 150);
}

TEST_F(FlatScrollBars, EachModeDrawsItsArrowsThumbAndTrack) {
  // The vertical bar: its upper arrow at the top, then the thumb (position
  // 0), then the track.
  const TPoint arrowCorner{183, 0}, thumbCorner{183, 17}, track{191, 100};
  const COLORREF raised = GetSysColor(COLOR_3DLIGHT), flatEdge = GetSysColor(COLOR_BTNSHADOW);
  // The two edge colours must differ, or the cases could not tell a raised edge from a flat one.
  ASSERT_NE(raised, flatEdge);
  struct Case {
    const char* name;
    int mode;
    COLORREF color;
    bool overThumb;
    COLORREF arrowEdge, thumbEdge, trackColor;
  };
  const COLORREF green = RGB(0, 160, 80);
  // Each case gives the mode, the track colour, whether the pointer rests on the thumb, and the
  // expected arrow edge, thumb edge and track pixels. CLR_DEFAULT draws the track in
  // COLOR_SCROLLBAR.
  const Case cases[] = {
      {"regular", FSB_REGULAR_MODE, CLR_DEFAULT, false, raised, raised, GetSysColor(COLOR_SCROLLBAR)},
      {"regular with a colour", FSB_REGULAR_MODE, green, false, raised, raised, green},
      {"flat", FSB_FLAT_MODE, green, false, flatEdge, flatEdge, green},
      {"flat under the pointer", FSB_FLAT_MODE, green, true, flatEdge, flatEdge, green},
      {"Encarta", FSB_ENCARTA_MODE, green, false, flatEdge, flatEdge, green},
      {"Encarta, the thumb under the pointer", FSB_ENCARTA_MODE, green, true, flatEdge, raised, green},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case initialises afresh and uninitialises at the end, so no settings carry over.
    ASSERT_TRUE(InitializeFlatSB(wnd));
    FlatSB_SetScrollProp(wnd, WSB_PROP_VSTYLE, c.mode, TRUE);
    FlatSB_SetScrollProp(wnd, WSB_PROP_VBKGCOLOR, static_cast<LONG_PTR>(c.color), TRUE);
    // (191, 25) lies on the thumb; (60, 60) is in the client area, away from the bar.
    screenMove(screen(c.overThumb ? TPoint{191, 25} : TPoint{60, 60}));
    EXPECT_EQ(at(arrowCorner), c.arrowEdge);
    EXPECT_EQ(at(thumbCorner), c.thumbEdge);
    EXPECT_EQ(at(track), c.trackColor);
    // Leaving the bar gives the Encarta thumb its flat look back.
    screenMove(screen({60, 60}));
    // Once the pointer has left, only regular mode keeps a raised thumb. Both other modes show the
    // flat edge.
    EXPECT_EQ(at(thumbCorner), c.mode == FSB_REGULAR_MODE ? raised : flatEdge);
    UninitializeFlatSB(wnd);
  }
}

}  // namespace
