// The standard button window ("BUTTON"): push buttons, check boxes (two and
// three states, automatic or not), radio buttons and group boxes, with the
// BM_ messages, BN_CLICKED to the parent, the keyboard (space) and mouse
// behaviour, and painting in the classic look or through the theme library.
#include <map>

#include "platform/ui/WindowMessageTable.h"
#include "platform/ui/buttons/ButtonWindow.h"
#include "platform/ui/winsys/ClassRegistration.h"

namespace ui {

// ---- Helpers shared by the controls of this folder ----------------------------

bool ThemedFor(HWND wnd, const Char* className) {
  // Opens and closes the theme data only to learn whether the theme library has a class of that
  // name for this window.
  if (!IsThemeActive()) return false;
  HTHEME t = OpenThemeData(wnd, className);
  if (!t) return false;
  CloseThemeData(t);
  return true;
}

// Lets the parent choose the background through the given WM_CTLCOLOR* message, which may also set
// the DC's text colour. A missing parent or a null answer falls back to the system button-face
// brush. Callers draw with the brush and never delete it.
HBRUSH ParentBrush(HWND wnd, HDC dc, UINT msg) {
  HWND parent = GetParent(wnd);
  HBRUSH b = nullptr;
  if (parent) b = reinterpret_cast<HBRUSH>(SendMessageW(parent, msg, reinterpret_cast<WPARAM>(dc), static_cast<LPARAM>(wnd)));
  return b ? b : GetSysColorBrush(COLOR_BTNFACE);
}

// ---- The button window ------------------------------------------------------------

namespace {

// Per-window state kept beside the window. Check holds a BST_ value. Tracking and SpaceDown record
// which input started the current press, so that only the matching release clicks. Hot changes
// only while themes are active. Font is the handle WM_SETFONT gave and is not owned here.
struct TButtonData {
  UINT Check = BST_UNCHECKED;
  bool Pushed = false;    // drawn pressed
  bool Focused = false;
  bool Tracking = false;  // the left button went down on it
  bool SpaceDown = false;
  bool Hot = false;
  HFONT Font = nullptr;
};

// Keyed by window handle; entries live until ButtonProc erases them on WM_NCDESTROY. std::map
// keeps references to existing entries valid when others are inserted, so a handler may hold one
// window's data while messages to sibling buttons add theirs.
std::map<HWND, TButtonData>& Buttons() {
  static std::map<HWND, TButtonData> m;
  return m;
}

// operator[] creates a default entry for a handle seen for the first time.
TButtonData& Data(HWND wnd) { return Buttons()[wnd]; }

// The button type lives in the low four bits of the window style.
UINT Kind(HWND wnd) { return static_cast<UINT>(GetWindowLongW(wnd, GWL_STYLE)) & 0xF; }

bool IsCheckKind(UINT k) {
  return k == BS_CHECKBOX || k == BS_AUTOCHECKBOX || k == BS_3STATE || k == BS_AUTO3STATE;
}
bool IsRadioKind(UINT k) { return k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON; }

// WM_COMMAND carries the control ID in the low word and the notification code in the high word.
void Notify(HWND wnd, Word code) {
  HWND parent = GetParent(wnd);
  if (!parent) return;
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<Word>(GetDlgCtrlID(wnd)), code), static_cast<LPARAM>(wnd));
}

// A click: the automatic kinds change their check first, then BN_CLICKED.
void Clicked(HWND wnd) {
  UINT k = Kind(wnd);
  TButtonData& d = Data(wnd);
  if (k == BS_AUTOCHECKBOX) {
    d.Check = d.Check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    InvalidateRect(wnd, nullptr, FALSE);
  } else if (k == BS_AUTO3STATE) {
    // Cycles 0, 1, 2 (unchecked, checked, indeterminate), then back to unchecked.
    d.Check = (d.Check + 1) % 3;
    InvalidateRect(wnd, nullptr, FALSE);
  } else if (k == BS_AUTORADIOBUTTON) {
    // Unchecks every automatic radio button among the parent's children through BM_SETCHECK, so
    // their own state and repaint follow.
    if (HWND parent = GetParent(wnd)) {
      for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (c != wnd && GetClassNameOf(c) == u"BUTTON" && Kind(c) == BS_AUTORADIOBUTTON)
          SendMessageW(c, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    d.Check = BST_CHECKED;
    InvalidateRect(wnd, nullptr, FALSE);
  }
  // BN_CLICKED goes out after the check has changed, so a parent that sends BM_GETCHECK in its
  // handler sees the new value.
  Notify(wnd, BN_CLICKED);
}

// Only a real change repaints and sends BN_HILITE or BN_UNHILITE, so repeated mouse moves while
// tracking send nothing.
void SetPushed(HWND wnd, bool pushed) {
  TButtonData& d = Data(wnd);
  if (d.Pushed == pushed) return;
  d.Pushed = pushed;
  InvalidateRect(wnd, nullptr, FALSE);
  Notify(wnd, pushed ? BN_HILITE : BN_UNHILITE);
}

UINT TextFormat(DWORD style, bool singleLine) {
  UINT f = 0;
  // BS_CENTER is BS_LEFT | BS_RIGHT, so the mask yields none, left, right or centre. None adds no
  // flag, which draws as DT_LEFT.
  switch (style & BS_CENTER) {
    case BS_LEFT: f |= DT_LEFT; break;
    case BS_RIGHT: f |= DT_RIGHT; break;
    case BS_CENTER: f |= DT_CENTER; break;
    default: break;
  }
  // Likewise BS_VCENTER is BS_TOP | BS_BOTTOM; both bits or neither give DT_VCENTER.
  switch (style & BS_VCENTER) {
    case BS_TOP: f |= DT_TOP; break;
    case BS_BOTTOM: f |= DT_BOTTOM; break;
    default: f |= DT_VCENTER; break;
  }
  // Multi-line text word-wraps and wins over singleLine; otherwise singleLine decides
  // DT_SINGLELINE, which DT_VCENTER and DT_BOTTOM need.
  if (style & BS_MULTILINE) f |= DT_WORDBREAK;
  else if (singleLine) f |= DT_SINGLELINE;
  return f;
}

void PaintPush(HWND wnd, HDC dc, const TRect& client, TButtonData& d, DWORD style, bool enabled, const String& text) {
  bool isDefault = (style & 0xF) == BS_DEFPUSHBUTTON;
  TRect r = client;
  if (ThemedFor(wnd, u"button")) {
    HTHEME t = OpenThemeData(wnd, u"button");
    // The priority is disabled, then pressed, hot, default and normal, so a pressed default button
    // draws pressed.
    int state = !enabled ? PBS_DISABLED : d.Pushed ? PBS_PRESSED : d.Hot ? PBS_HOT : isDefault ? PBS_DEFAULTED : PBS_NORMAL;
    FillRect(dc, &r, ParentBrush(wnd, dc, WM_CTLCOLORBTN));
    DrawThemeBackground(t, dc, BP_PUSHBUTTON, state, &r, nullptr);
    RECT content = r;
    GetThemeBackgroundContentRect(t, dc, BP_PUSHBUTTON, state, &r, &content);
    CloseThemeData(t);
    r = content;
  } else {
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    // In the classic look, a one-pixel dark frame marks the default or focused button and shrinks
    // the face by one.
    if (isDefault || d.Focused) {
      FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
      InflateRect(&r, -1, -1);
    }
    if (d.Pushed) {
      FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
      InflateRect(&r, -1, -1);
    } else {
      DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT);
    }
  }
  // An owner-drawn button stops after its face; Paint then asks the parent to draw the rest.
  if ((style & 0xF) == BS_OWNERDRAW) return;
  TRect text_r = r;
  if (d.Pushed) OffsetRect(&text_r, 1, 1);
  HGDIOBJ old = SelectObject(dc, FontOr(d.Font));
  // Push buttons centre their text unless the style names a horizontal alignment. While pressed,
  // the text moves one pixel right and down.
  DrawStateText(dc, text, text_r, TextFormat(style | ((style & BS_CENTER) ? 0 : BS_CENTER), true), enabled,
                GetSysColor(COLOR_BTNTEXT));
  SelectObject(dc, old);
  if (d.Focused) {
    TRect f = client;
    InflateRect(&f, -4, -4);
    DrawFocusRect(dc, &f);
  }
}

void PaintCheck(HWND wnd, HDC dc, const TRect& client, TButtonData& d, DWORD style, bool enabled, const String& text) {
  UINT k = style & 0xF;
  HBRUSH bg = ParentBrush(wnd, dc, WM_CTLCOLORSTATIC);
  // Read after ParentBrush, so a text colour set by the parent's WM_CTLCOLORSTATIC answer is used
  // for the caption.
  COLORREF textColor = GetTextColor(dc);
  FillRect(dc, &client, bg);
  HGDIOBJ old = SelectObject(dc, FontOr(d.Font));
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  const Integer box = 13;
  // The box goes to the right of the text with BS_LEFTTEXT or with right alignment.
  bool leftText = (style & BS_LEFTTEXT) != 0 || (style & BS_CENTER) == BS_RIGHT;
  Integer top = (client.Height() - box) / 2;
  // Top alignment centres the 13-pixel box on the first text line: a 16-pixel font gives (16 - 13)
  // / 2 = 1. Bottom alignment puts the box flush with the client bottom; otherwise it is centred
  // in the client height.
  if ((style & BS_VCENTER) == BS_TOP) top = std::max<Integer>(0, (tm.tmHeight - box) / 2);
  if ((style & BS_VCENTER) == BS_BOTTOM) top = client.Bottom - box;
  TRect boxR = leftText ? TRect{client.Right - box, top, client.Right, top + box} : TRect{0, top, box, top + box};
  if (ThemedFor(wnd, u"button")) {
    HTHEME t = OpenThemeData(wnd, u"button");
    int part = IsRadioKind(k) ? BP_RADIOBUTTON : BP_CHECKBOX;
    // Theme states come in runs of four per check value (normal, hot, pressed, disabled, by the
    // order st uses). base picks the run and st the member, so checked and hot give 4 + 2 = 6.
    // Radio buttons have no indeterminate run and fall back to base 0.
    int base = d.Check == BST_CHECKED ? 4 : (d.Check == BST_INDETERMINATE && part == BP_CHECKBOX ? 8 : 0);
    int st = !enabled ? 4 : d.Pushed ? 3 : d.Hot ? 2 : 1;
    DrawThemeBackground(t, dc, part, base + st, &boxR, nullptr);
    CloseThemeData(t);
  } else {
    UINT f = IsRadioKind(k) ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
    if (d.Check == BST_CHECKED) f |= DFCS_CHECKED;
    // The classic look shows an indeterminate check box as a checked three-state box; a radio
    // button holding that value draws unchecked.
    if (d.Check == BST_INDETERMINATE && IsCheckKind(k)) f |= DFCS_BUTTON3STATE | DFCS_CHECKED;
    if (d.Pushed) f |= DFCS_PUSHED;
    if (!enabled) f |= DFCS_INACTIVE;
    RECT b = boxR;
    DrawFrameControl(dc, &b, DFC_BUTTON, f);
  }
  // The text takes the rest of the width, four pixels away from the box.
  TRect textR = leftText ? TRect{client.Left, client.Top, boxR.Left - 4, client.Bottom}
                         : TRect{box + 4, client.Top, client.Right, client.Bottom};
  // Horizontal alignment bits are dropped, so the caption always starts at the left of its space.
  DWORD ts = style & ~DWORD(BS_CENTER);
  if (leftText && (style & BS_CENTER) == BS_RIGHT) ts |= 0;  // the text stays at the left of its space
  DrawStateText(dc, text, textR, TextFormat(ts, true), enabled, textColor);
  if (d.Focused && !text.empty()) {
    RECT calc = textR;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &calc, TextFormat(ts, true) | DT_CALCRECT);
    // The focus rectangle hugs the measured text, one pixel larger on each side and centred
    // vertically in textR.
    TRect f{textR.Left - 1, 0, textR.Left + calc.Width() + 1, 0};
    f.Top = textR.Top + (textR.Height() - calc.Height()) / 2 - 1;
    f.Bottom = f.Top + calc.Height() + 2;
    DrawFocusRect(dc, &f);
  }
  SelectObject(dc, old);
}

void PaintGroup(HWND wnd, HDC dc, const TRect& client, TButtonData& d, bool enabled, const String& text) {
  HBRUSH bg = ParentBrush(wnd, dc, WM_CTLCOLORSTATIC);
  COLORREF textColor = GetTextColor(dc);
  FillRect(dc, &client, bg);
  HGDIOBJ old = SelectObject(dc, FontOr(d.Font));
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  TRect frame = client;
  // The etched frame starts half a line down, so its top edge runs through the middle of the
  // caption.
  frame.Top += tm.tmHeight / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  if (!text.empty()) {
    RECT calc{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &calc, DT_SINGLELINE | DT_CALCRECT);
    // The caption strip starts 8 pixels in and is 4 pixels wider than the text. Filling it with
    // the background cuts the frame line, and the text sits 2 pixels inside the strip.
    TRect t{8, 0, 8 + calc.Width() + 4, tm.tmHeight};
    FillRect(dc, &t, bg);
    t.Left += 2;
    DrawStateText(dc, text, t, DT_SINGLELINE | DT_LEFT | DT_TOP, enabled, textColor);
  }
  SelectObject(dc, old);
}

void Paint(HWND wnd, HDC dc) {
  TButtonData& d = Data(wnd);
  DWORD style = static_cast<DWORD>(GetWindowLongW(wnd, GWL_STYLE));
  RECT client;
  GetClientRect(wnd, &client);
  bool enabled = IsWindowEnabled(wnd) != FALSE;
  String text = GetWindowTextOf(wnd);
  UINT k = style & 0xF;
  if (k == BS_GROUPBOX) PaintGroup(wnd, dc, client, d, enabled, text);
  else if (IsCheckKind(k) || IsRadioKind(k)) PaintCheck(wnd, dc, client, d, style, enabled, text);
  else PaintPush(wnd, dc, client, d, style, enabled, text);
  // Owner-drawn buttons get their face from PaintPush first. The parent then gets WM_DRAWITEM with
  // the same DC and client rectangle, with state bits mirroring Pushed, Focused and enabled.
  if (k == BS_OWNERDRAW) {
    DRAWITEMSTRUCT di;
    di.CtlType = ODT_BUTTON;
    di.CtlID = static_cast<UINT>(GetDlgCtrlID(wnd));
    di.itemAction = ODA_DRAWENTIRE;
    di.itemState = (d.Pushed ? ODS_SELECTED : 0) | (d.Focused ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
    di.hwndItem = wnd;
    di.hDC = dc;
    di.rcItem = client;
    SendMessageW(GetParent(wnd), WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
  }
}

// Half-open test: a point on the right or bottom edge is outside.
bool InClient(HWND wnd, LPARAM lParam) {
  RECT r;
  GetClientRect(wnd, &r);
  TPoint p = LParamToPoint(lParam);
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

// ---- Message handlers ------------------------------------------------------------------------

LRESULT WMNcCreate(TButtonData& d, const TWindowMessage& m) {
  // Starts each new window from default state, whatever entry Data already returned for the
  // handle.
  d = TButtonData();
  return m.Default();
}

// Tells the dialog manager how to treat the control: group boxes as static text, radio buttons for
// arrow-key grouping, and push buttons as default or not by their type.
LRESULT WMGetDlgCode(TButtonData&, const TWindowMessage& m) {
  UINT k = Kind(m.Wnd);
  if (k == BS_GROUPBOX) return DLGC_STATIC;
  if (IsRadioKind(k)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  if (IsCheckKind(k)) return DLGC_BUTTON;
  return DLGC_BUTTON | (k == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

// Stores the handle only. A nonzero low word of LParam asks for a repaint.
LRESULT WMSetFont(TButtonData& d, const TWindowMessage& m) {
  d.Font = reinterpret_cast<HFONT>(m.WParam);
  if (m.LParamLo()) InvalidateRect(m.Wnd, nullptr, TRUE);
  return 0;
}

LRESULT WMGetFont(TButtonData& d, const TWindowMessage&) { return reinterpret_cast<LRESULT>(d.Font); }

LRESULT WMSetText(TButtonData&, const TWindowMessage& m) {
  LRESULT r = m.Default();
  InvalidateRect(m.Wnd, nullptr, TRUE);
  return r;
}

LRESULT WMEnable(TButtonData&, const TWindowMessage& m) {
  InvalidateRect(m.Wnd, nullptr, TRUE);
  return 0;
}

// WM_PAINT (with the DC in WParam, or its own) and WM_PRINTCLIENT.
LRESULT WMPaint(TButtonData&, const TWindowMessage& m) {
  // WM_PRINTCLIENT always supplies a DC, and so does a nonzero WParam on WM_PAINT; only otherwise
  // are BeginPaint and EndPaint used.
  bool given = m.Msg == WM_PRINTCLIENT || m.WParam;
  PAINTSTRUCT ps;
  HDC dc = given ? m.DC() : BeginPaint(m.Wnd, &ps);
  Paint(m.Wnd, dc);
  if (!given) EndPaint(m.Wnd, &ps);
  return 0;
}

LRESULT WMSetFocus(TButtonData& d, const TWindowMessage& m) {
  HWND wnd = m.Wnd;
  UINT k = Kind(wnd);
  d.Focused = true;
  InvalidateRect(wnd, nullptr, FALSE);
  // BN_SETFOCUS is sent only with BS_NOTIFY. The IsWindow test below skips the click if that
  // notification destroyed the window.
  if (GetWindowLongW(wnd, GWL_STYLE) & BS_NOTIFY) Notify(wnd, BN_SETFOCUS);
  // A radio button reached by the keyboard (arrows, Tab) is chosen; a
  // press of the mouse chooses it on release instead.
  if (IsRadioKind(k) && Data(wnd).Check != BST_CHECKED && !(GetKeyState(VK_LBUTTON) & 0x8000) && IsWindow(wnd))
    Clicked(wnd);
  return 0;
}

LRESULT WMKillFocus(TButtonData& d, const TWindowMessage& m) {
  d.Focused = false;
  // Losing focus during a space-bar press lifts the button without clicking.
  if (d.SpaceDown) {
    d.SpaceDown = false;
    SetPushed(m.Wnd, false);
  }
  InvalidateRect(m.Wnd, nullptr, FALSE);
  if (GetWindowLongW(m.Wnd, GWL_STYLE) & BS_NOTIFY) Notify(m.Wnd, BN_KILLFOCUS);
  return 0;
}

// The mouse.

// WM_LBUTTONDOWN and WM_LBUTTONDBLCLK.
LRESULT WMLButtonDown(TButtonData&, const TWindowMessage& m) {
  HWND wnd = m.Wnd;
  // Group boxes ignore the mouse.
  if (Kind(wnd) == BS_GROUPBOX) return 0;
  if (GetFocus() != wnd) SetFocus(wnd);
  // Capture keeps the moves and the release coming while the pointer is outside, so the button
  // lifts when dragged off and presses again when dragged back.
  SetCapture(wnd);
  Data(wnd).Tracking = true;
  SetPushed(wnd, true);
  // A double click presses like a single one (CS_DBLCLKS turns the second press into
  // WM_LBUTTONDBLCLK) and only adds BN_DOUBLECLICKED.
  if (m.Msg == WM_LBUTTONDBLCLK && (GetWindowLongW(wnd, GWL_STYLE) & BS_NOTIFY)) Notify(wnd, BN_DOUBLECLICKED);
  return 0;
}

LRESULT WMMouseMove(TButtonData& d, const TWindowMessage& m) {
  bool inside = InClient(m.Wnd, m.LParam);
  if (d.Tracking) SetPushed(m.Wnd, inside);
  // Hot tracking, which only the themed look draws, changes only while themes are active.
  if (d.Hot != inside && ThemedFor(m.Wnd, u"button")) {
    d.Hot = inside;
    InvalidateRect(m.Wnd, nullptr, FALSE);
  }
  return 0;
}

LRESULT WMLButtonUp(TButtonData& d, const TWindowMessage& m) {
  HWND wnd = m.Wnd;
  if (!d.Tracking) return 0;
  // Tracking is cleared before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise end the
  // press through WMCaptureChanged. Pushed is lifted before the click, so BN_UNHILITE precedes
  // BN_CLICKED. A release outside the client clicks nothing.
  d.Tracking = false;
  bool inside = InClient(wnd, m.LParam);
  SetPushed(wnd, false);
  if (GetCapture() == wnd) ReleaseCapture();
  if (inside && IsWindow(wnd)) Clicked(wnd);
  return 0;
}

// WM_CAPTURECHANGED and WM_CANCELMODE: a press being tracked ends unclicked.
LRESULT WMCaptureChanged(TButtonData& d, const TWindowMessage& m) {
  // A press being tracked is abandoned without a click; WM_CANCELMODE also gives the capture back.
  if (d.Tracking) {
    d.Tracking = false;
    SetPushed(m.Wnd, false);
  }
  if (m.Msg == WM_CANCELMODE && GetCapture() == m.Wnd) ReleaseCapture();
  return 0;
}

LRESULT CMMouseLeave(TButtonData& d, const TWindowMessage& m) {
  if (d.Hot) {
    d.Hot = false;
    InvalidateRect(m.Wnd, nullptr, FALSE);
  }
  return m.Default();
}

// The space bar presses and releases the button; its character is taken.

LRESULT WMKeyDown(TButtonData& d, const TWindowMessage& m) {
  if (m.WParam != VK_SPACE || Kind(m.Wnd) == BS_GROUPBOX) return m.Default();
  // Keyboard autorepeat sends more WM_KEYDOWN messages; SpaceDown keeps them from pressing again.
  if (!d.SpaceDown) {
    d.SpaceDown = true;
    SetPushed(m.Wnd, true);
  }
  return 0;
}

LRESULT WMKeyUp(TButtonData& d, const TWindowMessage& m) {
  if (m.WParam != VK_SPACE || Kind(m.Wnd) == BS_GROUPBOX) return m.Default();
  if (d.SpaceDown) {
    d.SpaceDown = false;
    SetPushed(m.Wnd, false);
    // The click comes on release, and only for a press that began with the space bar on this
    // window.
    Clicked(m.Wnd);
  }
  return 0;
}

// The space character is consumed here; any other character gets default handling.
LRESULT WMChar(TButtonData&, const TWindowMessage& m) { return m.WParam == u' ' ? 0 : m.Default(); }

// The BM_ messages.

LRESULT BMGetCheck(TButtonData& d, const TWindowMessage& m) {
  UINT k = Kind(m.Wnd);
  return (IsCheckKind(k) || IsRadioKind(k)) ? d.Check : BST_UNCHECKED;
}

LRESULT BMSetCheck(TButtonData& d, const TWindowMessage& m) {
  UINT k = Kind(m.Wnd);
  if (!IsCheckKind(k) && !IsRadioKind(k)) return 0;
  UINT v = static_cast<UINT>(m.WParam);
  // BST_INDETERMINATE on a two-state kind, and any value above it, become BST_CHECKED: for
  // example, 5 gives checked.
  if (v == BST_INDETERMINATE && k != BS_3STATE && k != BS_AUTO3STATE) v = BST_CHECKED;
  if (v > BST_INDETERMINATE) v = BST_CHECKED;
  if (d.Check != v) {
    d.Check = v;
    InvalidateRect(m.Wnd, nullptr, FALSE);
  }
  return 0;
}

LRESULT BMGetState(TButtonData& d, const TWindowMessage&) {
  // The check value sits in the low bits, with BST_PUSHED and BST_FOCUS added.
  return d.Check | (d.Pushed ? BST_PUSHED : 0) | (d.Focused ? BST_FOCUS : 0);
}

LRESULT BMSetState(TButtonData&, const TWindowMessage& m) {
  SetPushed(m.Wnd, m.WParam != 0);
  return 0;
}

LRESULT BMSetStyle(TButtonData&, const TWindowMessage& m) {
  DWORD s = static_cast<DWORD>(GetWindowLongW(m.Wnd, GWL_STYLE));
  // Replaces only the low word, the button-specific style bits, and keeps the high word. A nonzero
  // LParam repaints.
  SetWindowLongW(m.Wnd, GWL_STYLE, static_cast<LONG>((s & ~DWORD(0xFFFF)) | (static_cast<DWORD>(m.WParam) & 0xFFFF)));
  if (m.LParam) InvalidateRect(m.Wnd, nullptr, TRUE);
  return 0;
}

LRESULT BMClick(TButtonData&, const TWindowMessage& m) {
  // Ignored for group boxes and disabled windows; otherwise the same click as from mouse or
  // keyboard, including the automatic check changes.
  if (Kind(m.Wnd) != BS_GROUPBOX && IsWindowEnabled(m.Wnd)) Clicked(m.Wnd);
  return 0;
}

// Unlisted messages go to DefWindowProcW.
constexpr auto kButtonMessages = WindowMessageTable<TButtonData>({
    {WM_NCCREATE, WMNcCreate},
    {WM_GETDLGCODE, WMGetDlgCode},
    {WM_SETFONT, WMSetFont},
    {WM_GETFONT, WMGetFont},
    {WM_SETTEXT, WMSetText},
    {WM_ENABLE, WMEnable},
    {WM_ERASEBKGND, Answer<TButtonData, 1>},
    {WM_PAINT, WMPaint},
    {WM_PRINTCLIENT, WMPaint},
    {WM_SETFOCUS, WMSetFocus},
    {WM_KILLFOCUS, WMKillFocus},
    {WM_LBUTTONDOWN, WMLButtonDown},
    {WM_LBUTTONDBLCLK, WMLButtonDown},
    {WM_MOUSEMOVE, WMMouseMove},
    {WM_LBUTTONUP, WMLButtonUp},
    {WM_CAPTURECHANGED, WMCaptureChanged},
    {WM_CANCELMODE, WMCaptureChanged},
    {CM_MOUSELEAVE, CMMouseLeave},
    {WM_KEYDOWN, WMKeyDown},
    {WM_KEYUP, WMKeyUp},
    {WM_CHAR, WMChar},
    {BM_GETCHECK, BMGetCheck},
    {BM_SETCHECK, BMSetCheck},
    {BM_GETSTATE, BMGetState},
    {BM_SETSTATE, BMSetState},
    {BM_SETSTYLE, BMSetStyle},
    {BM_CLICK, BMClick},
});

LRESULT ButtonProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Handled before Data is called, so the entry is erased rather than recreated for a dying
  // handle.
  if (msg == WM_NCDESTROY) {
    Buttons().erase(wnd);
    return DefWindowProcW(wnd, msg, wParam, lParam);
  }
  return kButtonMessages.Dispatch(Data(wnd), TWindowMessage(wnd, msg, wParam, lParam));
}

}  // namespace

void RegisterButtonClass() {
  // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK. CS_GLOBALCLASS lets windows created with any module
  // instance use the class.
  RegisterClassOnce({.style = CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS,
                     .lpfnWndProc = ButtonProc,
                     .hCursor = LoadCursorW(0, IDC_ARROW),
                     .lpszClassName = u"BUTTON"});
}

}  // namespace ui
