// The built-in window classes made as plain windows, as a program that does
// not use the framework's controls makes them: each keeps the font it is
// given, paints its own background and redraws when it is enabled or
// disabled. And the default window procedure's answers: closing, the
// context menu asked from the frame, the standard controls' colours.
#include "UiTestControls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/buttons/ButtonWindow.h"
#include "platform/ui/edits/EditWindow.h"
#include "platform/ui/winsys/ClassRegistration.h"

namespace {

// Windows of this class have only DefWindowProcW, so the colour and context-menu tests see the
// default procedure's answers directly.
constexpr const Char* kPlainClass = u"StandardWindowsTestPlain";

class StandardWindowsTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    ui::RegisterEditClass();
    ui::RegisterListBoxClass();
    ui::RegisterComboBoxClass();
    ui::RegisterButtonClass();
    WNDCLASSW wc;
    wc.lpfnWndProc = DefWindowProcW;
    // The background uses the system-colour-index-plus-one brush convention for COLOR_WINDOW.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = kPlainClass;
    RegisterClassW(&wc);
    form = newForm(300, 200);
    show(form);
  }
  // Makes a visible 120x24 child of the form at 10,10. It returns 0 when the class is not
  // registered, which the unregister step relies on.
  HWND make(const Char* cls, DWORD style) {
    return CreateWindowExW(0, cls, u"text", WS_CHILD | WS_VISIBLE | style, 10, 10, 120, 24, form->Handle(), 0, 0,
                           nullptr);
  }
  // True only while the window has a pending update region. FALSE asks for no erase.
  static bool needsPaint(HWND h) {
    RECT r{};
    return GetUpdateRect(h, &r, FALSE) != FALSE;
  }
  TForm* form = nullptr;
};

struct TClassCase {
  const char* Name;
  const Char* Class;
  DWORD Style;
};
// Seven cases. Edit and memo share the EDIT class and differ only by style, as do the two combo
// boxes.
const TClassCase kClasses[] = {
    {"edit", u"EDIT", 0},
    {"memo", u"EDIT", ES_MULTILINE},
    {"list box", u"LISTBOX", 0},
    {"drop-down list combo box", u"COMBOBOX", CBS_DROPDOWNLIST},
    {"drop-down combo box", u"COMBOBOX", CBS_DROPDOWN},
    {"push button", u"BUTTON", BS_PUSHBUTTON},
    {"check box", u"BUTTON", BS_AUTOCHECKBOX},
};

// Asking for a built-in class again keeps the first registration of its
// name, whoever asks and in whatever letter case; a class taken away is
// registered again by the next request, and its windows work.
TEST_F(StandardWindowsTest, ABuiltInClassIsRegisteredOnceAndAgainWhenTakenAway) {
  WNDCLASSW first;
  ASSERT_TRUE(GetClassInfoW(0, u"BUTTON", &first));
  // The name differs from "BUTTON" only in letter case, yet it counts as taken, so the call
  // refuses it.
  EXPECT_FALSE(ui::RegisterClassOnce({.lpfnWndProc = DefWindowProcW, .lpszClassName = u"Button"}));
  ui::RegisterButtonClass();
  WNDCLASSW now;
  ASSERT_TRUE(GetClassInfoW(0, u"button", &now));
  EXPECT_EQ(now.lpfnWndProc, first.lpfnWndProc);
  EXPECT_EQ(now.style, first.style);

  // Once the class is unregistered, creating a window of it fails until RegisterButtonClass runs
  // again.
  ASSERT_TRUE(UnregisterClassW(u"BUTTON", 0));
  EXPECT_EQ(make(u"BUTTON", BS_PUSHBUTTON), HWND(0));
  ui::RegisterButtonClass();
  ASSERT_TRUE(GetClassInfoW(0, u"BUTTON", &now));
  EXPECT_EQ(now.lpfnWndProc, first.lpfnWndProc);
  const HWND button = make(u"BUTTON", BS_PUSHBUTTON);
  ASSERT_NE(button, HWND(0));
  // The window made after re-registration works and starts unpushed.
  EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
  // A class with no name at all is refused.
  EXPECT_FALSE(ui::RegisterClassOnce({}));
}

TEST_F(StandardWindowsTest, EachClassKeepsTheFontItIsGiven) {
  LOGFONTW lf;
  // A negative height requests character height rather than cell height, as LOGFONT defines it.
  lf.lfHeight = -17;
  // Five characters copy "Sans" together with its terminating null.
  std::copy_n(u"Sans", 5, lf.lfFaceName);
  HFONT font = CreateFontIndirectW(&lf);
  for (const TClassCase& c : kClasses) {
    SCOPED_TRACE(c.Name);
    HWND h = make(c.Class, c.Style);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(SendMessageW(h, WM_GETFONT, 0, 0), 0) << "none given yet";
    // FALSE in lParam asks for no redraw, so only the stored font is tested.
    SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    EXPECT_EQ(SendMessageW(h, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
    DestroyWindow(h);
  }
  // Deleted only after every window holding the handle has been destroyed.
  DeleteObject(font);
}

TEST_F(StandardWindowsTest, EachClassPaintsItsOwnBackgroundAndRedrawsWhenEnabledOrDisabled) {
  for (const TClassCase& c : kClasses) {
    SCOPED_TRACE(c.Name);
    HWND h = make(c.Class, c.Style);
    ASSERT_NE(h, 0u);
    // Lets the creation paint finish so it does not mix with the enable checks.
    pump();
    HDC dc = GetDC(h);
    // A nonzero reply means the window erased its background itself.
    EXPECT_EQ(SendMessageW(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    ReleaseDC(h, dc);
    for (WPARAM enabled : {WPARAM(FALSE), WPARAM(TRUE)}) {
      // Clearing the update region first makes needsPaint reflect only the WM_ENABLE that follows,
      // first disabling then enabling.
      ValidateRect(h, nullptr);
      ASSERT_FALSE(needsPaint(h));
      SendMessageW(h, WM_ENABLE, enabled, 0);
      EXPECT_TRUE(needsPaint(h)) << "enabled " << enabled;
    }
    DestroyWindow(h);
  }
}

TEST_F(StandardWindowsTest, AComboBoxDisabledClosesItsListAndDisablesItsEdit) {
  HWND h = make(u"COMBOBOX", CBS_DROPDOWN);
  SendMessageW(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"one"));
  COMBOBOXINFO info;
  ASSERT_TRUE(GetComboBoxInfo(h, &info));
  SendMessageW(h, CB_SHOWDROPDOWN, TRUE, 0);
  ASSERT_TRUE(SendMessageW(h, CB_GETDROPPEDSTATE, 0, 0));
  SendMessageW(h, WM_ENABLE, FALSE, 0);
  EXPECT_FALSE(SendMessageW(h, CB_GETDROPPEDSTATE, 0, 0));
  // hwndItem is the combo box's edit child, returned by GetComboBoxInfo.
  EXPECT_FALSE(IsWindowEnabled(info.hwndItem));
  SendMessageW(h, WM_ENABLE, TRUE, 0);
  EXPECT_TRUE(IsWindowEnabled(info.hwndItem));
}

TEST_F(StandardWindowsTest, TheDefaultProcedureGivesTheStandardControlsColours) {
  struct TCase {
    UINT Msg;
    int Back;
  };
  const TCase cases[] = {
      {WM_CTLCOLORMSGBOX, COLOR_BTNFACE}, {WM_CTLCOLORBTN, COLOR_BTNFACE},   {WM_CTLCOLORDLG, COLOR_BTNFACE},
      {WM_CTLCOLORSTATIC, COLOR_BTNFACE}, {WM_CTLCOLORSCROLLBAR, COLOR_BTNFACE}, {WM_CTLCOLOREDIT, COLOR_WINDOW},
      {WM_CTLCOLORLISTBOX, COLOR_WINDOW},
  };
  HWND h = make(kPlainClass, 0);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Msg);
    HDC dc = GetDC(h);
    // The DC starts with colours no system colour is expected to equal, so the checks below show
    // the procedure set them.
    SetTextColor(dc, RGB(1, 2, 3));
    SetBkColor(dc, RGB(4, 5, 6));
    // For these messages wParam is the DC and lParam the control's handle. The reply is the
    // background brush.
    LRESULT brush = DefWindowProcW(h, c.Msg, reinterpret_cast<WPARAM>(dc), static_cast<LPARAM>(h));
    EXPECT_EQ(brush, reinterpret_cast<LRESULT>(GetSysColorBrush(c.Back)));
    EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(GetBkColor(dc), GetSysColor(c.Back));
    ReleaseDC(h, dc);
  }
}

TEST_F(StandardWindowsTest, TheDefaultProcedureAsksForTheContextMenuFromTheFrameAndClosesByDestroying) {
  HWND h = make(kPlainClass, WS_BORDER);
  {
    MessageSpy spy(h);
    LPARAM at = MAKELPARAM(40, 50);
    // A right-button release over the border goes through the default procedure, which sends
    // WM_CONTEXTMENU once with this window in wParam and the same screen point in lParam.
    SendMessageW(h, WM_NCRBUTTONUP, HTBORDER, at);
    ASSERT_EQ(spy.Only({WM_CONTEXTMENU}).size(), 1u);
    for (const auto& m : spy.Messages)
      if (m.Msg == WM_CONTEXTMENU) {
        EXPECT_EQ(static_cast<HWND>(m.WParam), h);
        EXPECT_EQ(m.LParam, at) << "the screen point the button went up at";
      }
  }
  // WM_CLOSE through the default procedure destroys the window and returns 0.
  EXPECT_EQ(SendMessageW(h, WM_CLOSE, 0, 0), 0);
  EXPECT_FALSE(IsWindow(h));
}

}  // namespace
