// Window classes and windows: creation and destruction, the window tree,
// geometry, showing, positioning, styles and window data.
#include <algorithm>

#include "platform/core/SysUtils.h"
#include "platform/core/Threads.h"
#include "platform/ui/menus/MenuBar.h"
#include "platform/ui/winsys/ClassRegistration.h"
#include "platform/ui/winsys/WindowCore.h"

namespace ui {

// Set by AttachWindowForCreation and taken by the next CreateWindowExW, which clears both,
// attaches the control and uses the procedure for the window it makes.
TWinControl* CreationControl = nullptr;
WNDPROC CreationProc = nullptr;

namespace {

// A handle is kHandleBase plus twice its slot index, so handles are even and never zero: slot 3 is
// 0x20006.
constexpr UINT_PTR kHandleBase = 0x20000;

// Slots owns every window record, indexed from the handle. TopLevels is the z-order of top-level
// windows with the topmost first. Classes holds shared records, so a window keeps its class after
// UnregisterClassW erases it. Lock is recursive because locked code calls other locking code, such
// as PlaceInZOrder calling RemoveFromZOrder.
struct TWindowTable {
  // A destroyed window's slot is reset rather than erased, so slots never shift and Get returns
  // null for a dead handle.
  std::vector<std::unique_ptr<TWindow>> Slots;  // index (h - base) / 2
  std::vector<HWND> TopLevels;
  std::vector<std::shared_ptr<TWindowClass>> Classes;
  std::recursive_mutex Lock;
};
TWindowTable windowTable;
inline TWindowTable& Table() { return windowTable; }

// An odd handle or one below the base maps to the largest size_t, which Get's bounds check
// rejects. For example, 0x20006 gives 3 and 0x20007 is rejected.
std::size_t SlotOf(HWND h) {
  if (h < kHandleBase || (h - kHandleBase) % 2 != 0) return static_cast<std::size_t>(-1);
  return (h - kHandleBase) / 2;
}

// Class names match case-insensitively, and the first match wins.
std::shared_ptr<TWindowClass> FindWindowClass(StringView name) {
  for (auto& c : Table().Classes)
    if (SameText(c->Name, name)) return c;
  return nullptr;
}

// Turns a name argument into a lookup key. Null gives an empty string, and an integer resource
// gives "#" plus its number, e.g. value 5 becomes "#5". Window property names use the same keys.
String ClassNameArg(LPCWSTR name) {
  if (!name) return String();
  if (IS_INTRESOURCE(name)) return u"#" + IntToStr(static_cast<Integer>(reinterpret_cast<std::uintptr_t>(name)));
  return String(name);
}

void RemoveFromZOrder(TWindow* w) {
  // Message-only windows are never placed in a sibling list.
  if (w->MessageOnly) return;
  std::lock_guard lock(Table().Lock);
  // Children are kept in their parent's Children list; top-level windows are kept in TopLevels.
  auto& list = w->Parent ? Get(w->Parent)->Children : Table().TopLevels;
  list.erase(std::remove(list.begin(), list.end(), w->Handle), list.end());
}

// Puts a window into its sibling list: at the top (of its band for
// top-level windows: topmost ones stay above the others), at the bottom, or
// below After.
void PlaceInZOrder(TWindow* w, HWND after) {
  std::lock_guard lock(Table().Lock);
  RemoveFromZOrder(w);
  auto& list = w->Parent ? Get(w->Parent)->Children : Table().TopLevels;
  auto isTopmost = [](HWND h) {
    TWindow* x = Get(h);
    return x && x->TopLevel() && (x->ExStyle & WS_EX_TOPMOST);
  };
  std::size_t pos = 0;
  // HWND_BOTTOM goes last, except that a topmost top-level window goes just below the last topmost
  // one. With [T1, T2, A, B] where T1 and T2 are topmost, it lands at index 2.
  if (after == HWND_BOTTOM) {
    pos = list.size();
    if (!w->Parent && (w->ExStyle & WS_EX_TOPMOST)) {
      pos = 0;
      while (pos < list.size() && isTopmost(list[pos])) ++pos;
    }
  } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    // HWND_TOP and both topmost markers go to the front, but an ordinary top-level window goes
    // just after the topmost band. The topmost flag itself is changed by SetWindowPos before this
    // runs.
    pos = 0;
    if (!w->Parent && !(w->ExStyle & WS_EX_TOPMOST))
      while (pos < list.size() && isTopmost(list[pos])) ++pos;
  } else {
    auto it = std::find(list.begin(), list.end(), after);
    // The window lands right after the given sibling, or at the front if that sibling is not in
    // the list. With two topmost windows, the clamp keeps a topmost window at index 2 or above,
    // and an ordinary one at 2 or below.
    pos = it == list.end() ? 0 : static_cast<std::size_t>(it - list.begin()) + 1;
    if (!w->Parent) {
      // Keep the bands apart.
      std::size_t band = 0;
      while (band < list.size() && isTopmost(list[band])) ++band;
      if (w->ExStyle & WS_EX_TOPMOST) pos = std::min(pos, band);
      else pos = std::max(pos, band);
    }
  }
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(pos, list.size())), w->Handle);
}

// The bounds are the surface, i.e. the window rectangle less its decoration. An undecorated window
// is made as a pop-up, and a WS_CHILD window never takes activation.
TBackendWindowParams BackendParams(TWindow* w) {
  TBackendWindowParams p;
  p.Bounds = SurfaceScreenRect(w);
  p.DecorationInsets = w->Decor;
  p.Decorated = w->Decor.Left || w->Decor.Top || w->Decor.Right || w->Decor.Bottom;
  p.Popup = !p.Decorated;
  p.Topmost = (w->ExStyle & WS_EX_TOPMOST) != 0;
  p.NoActivate = (w->ExStyle & WS_EX_NOACTIVATE) || (w->Style & WS_CHILD);
  p.DropShadow = (w->Class->Info.style & CS_DROPSHADOW) != 0;
  p.ToolWindow = (w->ExStyle & WS_EX_TOOLWINDOW) != 0;
  p.Dialog = (w->ExStyle & WS_EX_DLGMODALFRAME) != 0;
  p.Sizeable = (w->Style & WS_THICKFRAME) != 0;
  p.Title = w->Text;
  p.Owner = w->Owner;
  return p;
}

// Decoration of a top-level window by the window manager: caption and frame.
TRect DecorationOf(DWORD style, DWORD exStyle) {
  if (style & WS_CHILD) return {};
  // Child windows get no decoration. A pop-up gets one only with the full WS_CAPTION; every other
  // window does.
  bool caption = (style & WS_CAPTION) == WS_CAPTION || !(style & WS_POPUP);
  if (!caption) return {};
  int frame = (style & WS_THICKFRAME) ? Metric(SM_CXFRAME) : Metric(SM_CXFIXEDFRAME);
  int cap = (exStyle & WS_EX_TOOLWINDOW) ? Metric(SM_CYSMCAPTION) : Metric(SM_CYCAPTION);
  // Frame is 4 when sizable and 3 otherwise; the caption is 22, or 17 for tool windows. A sizable
  // overlapped window thus gets {4, 26, 4, 4}.
  return {frame, frame + cap, frame, frame};
}

// Decoration is set first because ResizeSurface and BackendParams both read it. Alpha is sent only
// for layered or not fully opaque windows.
void MakeBackendWindow(TWindow* w) {
  w->Decor = DecorationOf(w->Style, w->ExStyle);
  ResizeSurface(w);
  Backend().CreateWindow(w->Handle, BackendParams(w));
  w->BackendMade = true;
  if (w->Layered || w->Alpha != 255) Backend().SetWindowAlpha(w->Handle, w->Alpha);
}

// The back end is told only if it made a window, but the surface is always dropped;
// MakeBackendWindow rebuilds both, as SetParent and CreateWindowExW do.
void DropBackendWindow(TWindow* w) {
  if (w->BackendMade) Backend().DestroyWindow(w->Handle);
  w->BackendMade = false;
  w->Surface = TSurface();
}

}  // namespace

std::recursive_mutex& WindowTableLock() { return Table().Lock; }
bool OnWindowThread() { return GetCurrentThreadId() == MainThreadID(); }

// Returns records still being destroyed; GetAlive skips them, so code that sends messages or
// changes state uses GetAlive.
TWindow* Get(HWND h) {
  std::size_t i = SlotOf(h);
  auto& slots = Table().Slots;
  return i < slots.size() ? slots[i].get() : nullptr;
}
TWindow* GetAlive(HWND h) {
  TWindow* w = Get(h);
  return w && !w->Destroying ? w : nullptr;
}
std::vector<HWND>& TopLevels() { return Table().TopLevels; }

// Follows parents only, never owners; an unknown handle gives 0.
HWND RootOf(HWND h) {
  TWindow* w = Get(h);
  while (w && w->Parent) w = Get(w->Parent);
  return w ? w->Handle : 0;
}

// Also true when h is ancestor itself.
bool IsDescendant(HWND ancestor, HWND h) {
  for (TWindow* w = Get(h); w; w = Get(w->Parent))
    if (w->Handle == ancestor) return true;
  return false;
}

// True only if w and every ancestor are visible and have Redraw set.
bool VisibleChain(TWindow* w) {
  for (; w; w = Get(w->Parent))
    if (!w->Visible() || !w->Redraw) return false;
  return true;
}

// A child's Rect is relative to its parent's client area, so this adds up client origins up the
// chain; a top-level Rect is already in screen coordinates. A parent at (100,100) with client
// offset (4,26) puts a child at (10,10) on screen at (114,136).
TPoint WindowScreenPos(TWindow* w) {
  if (!w->Parent) return w->Rect.TopLeft();
  TPoint p = ClientScreenPos(Get(w->Parent));
  return {p.X + w->Rect.Left, p.Y + w->Rect.Top};
}
TPoint ClientScreenPos(TWindow* w) {
  TPoint p = WindowScreenPos(w);
  return {p.X + w->Client.Left, p.Y + w->Client.Top};
}
// The part of the window the back end shows: the window rectangle less the decoration insets.
TRect SurfaceScreenRect(TWindow* w) {
  TPoint p = WindowScreenPos(w);
  return {p.X + w->Decor.Left, p.Y + w->Decor.Top, p.X + w->Rect.Width() - w->Decor.Right,
          p.Y + w->Rect.Height() - w->Decor.Bottom};
}
// Position of w relative to its root window's surface.
TPoint SurfacePos(TWindow* w) {
  TWindow* root = Get(RootOf(w->Handle));
  TPoint p = WindowScreenPos(w);
  TRect s = SurfaceScreenRect(root);
  return {p.X - s.Left, p.Y - s.Top};
}
// Origin 0,0; a negative width or height is clamped to 0.
TRect ClientRectOf(TWindow* w) { return {0, 0, std::max(0, w->Client.Width()), std::max(0, w->Client.Height())}; }

// Sends WM_NCCALCSIZE with wParam FALSE so the window procedure shrinks the window rectangle to
// the client area. The result is stored relative to the window's top-left, and an inverted result
// collapses to zero size.
void RecalcClient(TWindow* w) {
  NCCALCSIZE_PARAMS p;
  p.rgrc[0] = w->Rect;
  CallProc(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&p.rgrc[0]));
  TRect c = p.rgrc[0];
  c.Right = std::max(c.Left, c.Right);
  c.Bottom = std::max(c.Top, c.Bottom);
  w->Client = {c.Left - w->Rect.Left, c.Top - w->Rect.Top, c.Right - w->Rect.Left, c.Bottom - w->Rect.Top};
}

// The default non-client size (DefWindowProc's WM_NCCALCSIZE): decoration,
// borders and edges, then the scroll bars.
TRect DefaultClientRect(TWindow* w, const TRect& windowRect) {
  TRect r = windowRect;
  TRect d = w->TopLevel() ? DecorationOf(w->Style, w->ExStyle) : TRect{};
  r.Left += d.Left;
  r.Top += d.Top;
  r.Right -= d.Right;
  r.Bottom -= d.Bottom;
  // A decorated top-level window has its frame in the decoration already, so border styles add
  // nothing; edge styles still do. An undecorated WS_BORDER window with WS_EX_CLIENTEDGE loses 1 +
  // 2 = 3 pixels per side.
  bool decorated = d.Top != 0;
  int border = 0;
  if (!decorated) {
    if ((w->Style & WS_THICKFRAME)) border += Metric(SM_CXFRAME);
    else if (w->Style & WS_DLGFRAME) border += Metric(SM_CXDLGFRAME);
    else if (w->Style & WS_BORDER) border += Metric(SM_CXBORDER);
  }
  if (w->ExStyle & WS_EX_CLIENTEDGE) border += Metric(SM_CXEDGE);
  if (w->ExStyle & WS_EX_STATICEDGE) border += Metric(SM_CXBORDER);
  r.Left += border;
  r.Top += border;
  r.Right -= border;
  r.Bottom -= border;
  // Only a top-level window with a handle gets a menu bar. The bar is laid out at its offset from
  // the window's top-left, and its height is taken off the top.
  if (!w->Parent && w->Handle)
    r.Top += menus::LayoutMenuBar(w->Handle, {r.Left - windowRect.Left, r.Top - windowRect.Top}, r.Width());
  if (HasBar(w, SB_VERT)) {
    if (w->ExStyle & WS_EX_LEFTSCROLLBAR) r.Left += BarThickness(w, SB_VERT);
    else r.Right -= BarThickness(w, SB_VERT);
  }
  if (HasBar(w, SB_HORZ)) r.Bottom -= BarThickness(w, SB_HORZ);
  // Bars wider than the space leave an empty client area, never a negative one.
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

// Works out the client size for given styles without a real window. A probe record carries the
// styles, and WS_CHILD gives it a nonzero parent, so no decoration or menu bar applies.
TRect ClientRectForStyle(DWORD style, DWORD exStyle, const TRect& windowRect) {
  TWindow probe;
  probe.Style = style;
  probe.ExStyle = exStyle;
  probe.Parent = (style & WS_CHILD) ? 1 : 0;
  TRect c = DefaultClientRect(&probe, windowRect);
  return {0, 0, c.Width(), c.Height()};
}

// Calls the procedure directly; a window without one gets DefWindowProcW.
LRESULT CallProc(TWindow* w, UINT msg, WPARAM wParam, LPARAM lParam) {
  WNDPROC p = w->Proc;
  return p ? p(w->Handle, msg, wParam, lParam) : DefWindowProcW(w->Handle, msg, wParam, lParam);
}

// Must come immediately before the CreateWindowExW that is meant to take the control, because that
// call consumes and clears both values whether or not it succeeds.
void AttachWindowForCreation(TWinControl* control, WNDPROC proc) {
  CreationControl = control;
  CreationProc = proc;
}

}  // namespace ui

using namespace ui;

// ---- Classes ----------------------------------------------------------------

ATOM RegisterClassW(const WNDCLASSW* wc) {
  // A class name can be a string or an integer resource. The record copies the WNDCLASSW with its
  // name pointers cleared, keeping the name as its own string and dropping an integer menu name.
  // The atom returned is 0xC000 plus the class count, e.g. 0xC001 for the first class.
  if (!wc || !wc->lpszClassName) return 0;
  String name = ClassNameArg(wc->lpszClassName);
  if (FindWindowClass(name)) return 0;  // already registered
  auto c = std::make_shared<TWindowClass>();
  c->Name = name;
  c->Info = *wc;
  c->Info.lpszClassName = nullptr;
  if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) c->MenuName = wc->lpszMenuName;
  c->Info.lpszMenuName = nullptr;
  Table().Classes.push_back(c);
  return static_cast<ATOM>(0xC000 + Table().Classes.size());
}

// RegisterClassW refuses a name that is registered already.
bool ui::RegisterClassOnce(const WNDCLASSW& wc) { return RegisterClassW(&wc) != 0; }

// Removes the first case-insensitive match; windows already made keep their class through the
// shared pointer.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
  String name = ClassNameArg(className);
  auto& cs = Table().Classes;
  for (auto it = cs.begin(); it != cs.end(); ++it)
    if (SameText((*it)->Name, name)) {
      cs.erase(it);
      return TRUE;
    }
  return FALSE;
}

// The stored record keeps no name pointer, so lpszClassName is set back to the caller's own
// argument.
BOOL GetClassInfoW(HINSTANCE, LPCWSTR className, WNDCLASSW* wc) {
  auto c = FindWindowClass(ClassNameArg(className));
  if (!c) return FALSE;
  if (wc) {
    *wc = c->Info;
    wc->lpszClassName = className;
  }
  return TRUE;
}

int GetClassNameW(HWND wnd, LPWSTR buffer, int maxCount) {
  std::lock_guard lock(WindowTableLock());
  TWindow* w = Get(wnd);
  if (!w || !buffer || maxCount <= 0) return 0;
  // At most maxCount - 1 characters are copied and the result is always terminated: "Button" into
  // a 4-slot buffer gives "But" and returns 3.
  int n = std::min<int>(static_cast<int>(w->Class->Name.size()), maxCount - 1);
  std::copy_n(w->Class->Name.data(), n, buffer);
  buffer[n] = 0;
  return n;
}

String GetClassNameOf(HWND wnd) {
  TWindow* w = Get(wnd);
  return w ? w->Class->Name : String();
}

// ---- Creation and destruction ---------------------------------------------------

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  // The pending control and procedure are taken and cleared first, so neither a failed creation
  // nor a nested one started by a handler picks them up.
  TWinControl* control = CreationControl;
  WNDPROC controlProc = CreationProc;
  CreationControl = nullptr;
  CreationProc = nullptr;
  auto cls = FindWindowClass(ClassNameArg(className));
  if (!cls) return 0;
  TWindow* parentWnd = nullptr;
  HWND owner = 0;
  // A message-only window is never a child or visible, sits in no sibling list, and has no
  // back-end window.
  bool messageOnly = parent == HWND_MESSAGE;
  if (messageOnly) {
    style &= ~(WS_CHILD | WS_VISIBLE);
    parent = 0;
  }
  // A child needs a live parent. For any other window, the parent argument only names an owner,
  // which is raised to that window's root.
  if (style & WS_CHILD) {
    parentWnd = GetAlive(parent);
    if (!parentWnd) return 0;
  } else if (parent) {
    if (!GetAlive(parent)) return 0;
    owner = RootOf(parent);
  }
  // CW_USEDEFAULT in x places the window at (60,60) and ignores y; in width it gives 640x480 and
  // ignores height.
  if (x == CW_USEDEFAULT) {
    x = 60;
    y = 60;
  }
  if (width == CW_USEDEFAULT) {
    width = 640;
    height = 480;
  }
  std::unique_lock tableLock(WindowTableLock());
  auto& slots = Table().Slots;
  auto rec = std::make_unique<TWindow>();
  TWindow* w = rec.get();
  // Handles come from the slot count, so a freed slot is never handed out again.
  w->Handle = kHandleBase + slots.size() * 2;
  slots.push_back(std::move(rec));
  w->Class = cls;
  w->Proc = controlProc ? controlProc : cls->Info.lpfnWndProc;
  w->Parent = parentWnd ? parentWnd->Handle : 0;
  w->Owner = owner;
  // MadeUnder keeps the window an owned window was created under, while Owner holds that window's
  // root.
  w->MadeUnder = owner ? parent : 0;
  // WS_VISIBLE is held back and applied by ShowWindow after WM_CREATE. Negative sizes become zero.
  w->Style = style & ~WS_VISIBLE;
  w->ExStyle = exStyle;
  w->Rect = {x, y, x + std::max(0, width), y + std::max(0, height)};
  w->Text = windowName ? String(windowName) : String();
  w->Instance = instance;
  // Only a child keeps the menu argument, as its control id.
  w->Id = (style & WS_CHILD) ? static_cast<LONG_PTR>(menu) : 0;
  // cbWndExtra bytes are stored as 8-byte words, rounded up: 12 bytes give 2 words.
  w->Extra.assign(static_cast<std::size_t>(std::max(0, cls->Info.cbWndExtra) + 7) / 8, 0);
  w->Control = control;
  w->MessageOnly = messageOnly;
  if (control) AttachControl(w->Handle, control);
  HWND h = w->Handle;
  if (!messageOnly) PlaceInZOrder(w, HWND_TOP);
  tableLock.unlock();
  if (!w->Parent && !messageOnly) MakeBackendWindow(w);

  CREATESTRUCTW cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parent;
  cs.x = x;
  cs.y = y;
  cs.cx = width;
  cs.cy = height;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;
  DWORD styleBefore = w->Style, exStyleBefore = w->ExStyle;
  // FALSE from WM_NCCREATE destroys the window and fails creation. Each step after this looks the
  // window up again, since a handler may have destroyed it.
  if (!SendGuarded(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    DestroyWindow(h);
    return 0;
  }
  if (!GetAlive(h)) return 0;
  // WM_NCCREATE may change the styles (a tool tip makes itself a pop-up):
  // the back end's window is made again for the frame they give.
  if (!w->Parent && w->BackendMade && (w->Style != styleBefore || w->ExStyle != exStyleBefore)) {
    DropBackendWindow(w);
    MakeBackendWindow(w);
  }
  RecalcClient(w);
  // -1 from WM_CREATE likewise destroys the window.
  if (SendGuarded(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(h);
    return 0;
  }
  w = GetAlive(h);
  if (!w) return 0;
  w->Created = true;
  if (!w->Parent && !messageOnly) ResizeSurface(w);
  // Initial WM_SIZE carries the client size, and WM_MOVE the client origin in parent or screen
  // coordinates, each cut to 16 bits by MAKELPARAM.
  SendGuarded(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<Word>(w->Client.Width()), static_cast<Word>(w->Client.Height())));
  SendGuarded(h, WM_MOVE, 0, MAKELPARAM(static_cast<Word>(w->Rect.Left + w->Client.Left), static_cast<Word>(w->Rect.Top + w->Client.Top)));
  // Children are shown with SW_SHOWNA, so they never activate; other windows use SW_SHOW.
  if ((style & WS_VISIBLE) && !messageOnly) ShowWindow(h, (style & WS_CHILD) ? SW_SHOWNA : SW_SHOW);
  // ShowWindow's handlers may still destroy the window, in which case creation reports 0.
  return GetAlive(h) ? h : 0;
}

namespace ui {
namespace {
// Tears a window down in order. Owned top-level windows go first, then the window is hidden and
// activation moves away. WM_DESTROY comes next, then the remaining children, then WM_NCDESTROY.
// Timers, queued messages, paint state, region, z-order entry and back-end window are released
// afterwards. The slot is freed last, so w stays valid across every handler call.
void DestroyRec(TWindow* w) {
  HWND wnd = w->Handle;
  // Owned top-level windows go first.
  if (!w->Parent) {
    std::vector<HWND> owned;
    for (HWND t : TopLevels())
      if (GetAlive(t) && Get(t)->Owner == wnd) owned.push_back(t);
    for (HWND t : owned)
      if (TWindow* o = GetAlive(t)) DestroyRec(o);
  }
  if (w->Visible()) {
    w->Style &= ~WS_VISIBLE;
    if (w->Parent) InvalidateParentArea(w, w->Rect);
    else if (w->BackendMade) Backend().ShowWindow(wnd, false, false);
  }
  // From here GetAlive fails for this handle, so DestroyWindow called again from a handler does
  // nothing.
  w->Destroying = true;
  WindowDestroyed(w);
  if (Active == wnd) ActivateNext(wnd);
  CallProc(w, WM_DESTROY, 0, 0);
  // Children that a handler has not destroyed meanwhile.
  for (HWND c : std::vector<HWND>(w->Children))
    if (TWindow* cw = GetAlive(c)) DestroyRec(cw);
  CallProc(w, WM_NCDESTROY, 0, 0);
  KillTimersOf(wnd);
  DropMessagesOf(wnd);
  ForgetPaint(w);
  if (w->WindowRgn) DeleteObject(w->WindowRgn);
  RemoveFromZOrder(w);
  DropBackendWindow(w);
  // Active is cleared if it still names this window after the handlers ran.
  if (Active == wnd) Active = 0;
  std::lock_guard lock(WindowTableLock());
  // The slot is reset rather than erased, so every other handle keeps its index.
  Table().Slots[SlotOf(wnd)].reset();
}
}  // namespace
}  // namespace ui

// Fails for unknown handles and for windows already being destroyed.
BOOL DestroyWindow(HWND wnd) {
  TWindow* w = GetAlive(wnd);
  if (!w) return FALSE;
  DestroyRec(w);
  return TRUE;
}

// Uses Get rather than GetAlive, so it is still true while the window is being destroyed.
BOOL IsWindow(HWND wnd) { return Get(wnd) != nullptr; }

// TRUE only when the window and every ancestor have WS_VISIBLE; an unknown handle gives FALSE.
BOOL IsWindowVisible(HWND wnd) {
  for (TWindow* w = Get(wnd); w; w = Get(w->Parent))
    if (!w->Visible()) return FALSE;
  return Get(wnd) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND wnd) {
  TWindow* w = Get(wnd);
  return w && w->Enabled();
}

BOOL IsWindowUnicode(HWND wnd) { return Get(wnd) ? TRUE : FALSE; }
// A window is never its own child, and only parent links count, not owners.
BOOL IsChild(HWND parent, HWND wnd) { return parent != wnd && Get(parent) && IsDescendant(parent, wnd); }
BOOL IsIconic(HWND wnd) {
  TWindow* w = Get(wnd);
  return w && (w->Style & WS_MINIMIZE);
}
BOOL IsZoomed(HWND wnd) {
  TWindow* w = Get(wnd);
  return w && (w->Style & WS_MAXIMIZE);
}

// Returns whether the window was disabled before the call. Disabling sends WM_CANCELMODE, releases
// capture and focus held inside the window, sets WS_DISABLED and sends WM_ENABLE FALSE. Enabling
// clears the flag and sends WM_ENABLE TRUE. A call that changes nothing sends nothing.
BOOL EnableWindow(HWND wnd, BOOL enable) {
  TWindow* w = GetAlive(wnd);
  if (!w) return FALSE;
  BOOL wasDisabled = !w->Enabled();
  if (enable && wasDisabled) {
    w->Style &= ~WS_DISABLED;
    SendGuarded(wnd, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    SendGuarded(wnd, WM_CANCELMODE, 0, 0);
    if (Capture && IsDescendant(wnd, Capture)) ReleaseCapture();
    // If WM_CANCELMODE's handler destroyed the window, the old state is returned without
    // disabling.
    w = GetAlive(wnd);
    if (!w) return wasDisabled;
    w->Style |= WS_DISABLED;
    if (Focus && IsDescendant(wnd, Focus)) SetFocus(0);
    SendGuarded(wnd, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled;
}

// ---- Geometry ---------------------------------------------------------------------

BOOL SetWindowPos(HWND wnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  // Off the window thread, TRUE means only that the window existed when the call was queued; the
  // outcome is never reported back.
  if (!OnWindowThread()) {
    // From another thread the move is handed to the main thread, which
    // makes it when it next runs its call queue (its message loop does).
    {
      std::lock_guard lock(WindowTableLock());
      if (!GetAlive(wnd)) return FALSE;
    }
    TThread::Queue(nullptr, [=] { SetWindowPos(wnd, insertAfter, x, y, cx, cy, flags); });
    return TRUE;
  }
  TWindow* w = GetAlive(wnd);
  if (!w) return FALSE;
  // Message-only windows just take the new rectangle, with no messages, z-order change or
  // painting.
  if (w->MessageOnly) {
    if (!(flags & SWP_NOMOVE)) w->Rect = {x, y, x + w->Rect.Width(), y + w->Rect.Height()};
    if (!(flags & SWP_NOSIZE)) w->Rect.Right = w->Rect.Left + cx, w->Rect.Bottom = w->Rect.Top + cy;
    return TRUE;
  }
  WINDOWPOS wp;
  wp.hwnd = wnd;
  wp.hwndInsertAfter = insertAfter;
  wp.x = (flags & SWP_NOMOVE) ? w->Rect.Left : x;
  wp.y = (flags & SWP_NOMOVE) ? w->Rect.Top : y;
  wp.cx = (flags & SWP_NOSIZE) ? w->Rect.Width() : std::max(0, cx);
  wp.cy = (flags & SWP_NOSIZE) ? w->Rect.Height() : std::max(0, cy);
  wp.flags = flags;
  // WM_WINDOWPOSCHANGING may rewrite position, size and flags in wp. Its flags replace the
  // caller's, and its values are the ones applied.
  if (!(flags & SWP_NOSENDCHANGING)) {
    SendGuarded(wnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    w = GetAlive(wnd);
    if (!w) return FALSE;
  }
  flags = wp.flags;
  TRect oldRect = w->Rect;
  TRect oldClient = w->Client;
  bool wasVisible = w->Visible();
  TRect newRect{wp.x, wp.y, wp.x + std::max(0, wp.cx), wp.y + std::max(0, wp.cy)};
  bool moved = newRect.TopLeft() != oldRect.TopLeft();
  bool sized = newRect.Width() != oldRect.Width() || newRect.Height() != oldRect.Height();
  // Flags are corrected to what actually happened: an unmoved window gains SWP_NOMOVE and an
  // unsized one SWP_NOSIZE. This decides below whether WM_WINDOWPOSCHANGED goes out at all.
  if (moved || sized) w->Rect = newRect;
  else flags |= SWP_NOMOVE | SWP_NOSIZE;
  if (!moved) flags |= SWP_NOMOVE;
  if (!sized) flags |= SWP_NOSIZE;
  if (sized || (flags & SWP_FRAMECHANGED)) RecalcClient(w);
  bool zChanged = false;
  if (!(flags & SWP_NOZORDER)) {
    if (!w->Parent) {
      // Only top-level windows take the topmost markers. The style changes before PlaceInZOrder so
      // the band rules use the new state.
      if (wp.hwndInsertAfter == HWND_TOPMOST) w->ExStyle |= WS_EX_TOPMOST;
      if (wp.hwndInsertAfter == HWND_NOTOPMOST) w->ExStyle &= ~WS_EX_TOPMOST;
    }
    auto& list = w->Parent ? Get(w->Parent)->Children : TopLevels();
    std::vector<HWND> before = list;
    PlaceInZOrder(w, wp.hwndInsertAfter);
    // The whole sibling list is compared, so raising a window that is already first counts as no
    // change.
    zChanged = before != list;
    if (!w->Parent && w->BackendMade) {
      Backend().SetWindowTopmost(wnd, (w->ExStyle & WS_EX_TOPMOST) != 0);
      Backend().RaiseWindow(wnd);
    }
  }
  if ((flags & SWP_SHOWWINDOW) && !wasVisible) w->Style |= WS_VISIBLE;
  if ((flags & SWP_HIDEWINDOW) && wasVisible) w->Style &= ~WS_VISIBLE;
  bool nowVisible = w->Visible();
  bool redraw = !(flags & SWP_NOREDRAW);
  // For a child, the area it left and the window itself are invalidated when it moved, resized,
  // changed visibility or changed z-order. A top-level window instead resizes its surface and
  // updates the back end's bounds and visibility.
  if (w->Parent) {
    if (redraw && (wasVisible || nowVisible)) {
      if (wasVisible && (moved || sized || !nowVisible || zChanged)) InvalidateParentArea(w, oldRect);
      if (nowVisible && (moved || sized || !wasVisible || zChanged || (flags & SWP_FRAMECHANGED)))
        InvalidateWindow(w, nullptr, true, true), InvalidateFrame(w);
    }
  } else if (w->BackendMade) {
    if (sized) {
      ResizeSurface(w);
      InvalidateWindow(w, nullptr, true, true);
      InvalidateFrame(w);
    } else if (flags & SWP_FRAMECHANGED) {
      InvalidateWindow(w, nullptr, true, true);
      InvalidateFrame(w);
    }
    if (moved || sized) Backend().SetWindowBounds(wnd, SurfaceScreenRect(w));
    if (nowVisible != wasVisible) {
      // A window activates on showing only if it is enabled, has no WS_EX_NOACTIVATE and no
      // WS_CHILD style, and the call lacks SWP_NOACTIVATE.
      bool activate = nowVisible && !(flags & SWP_NOACTIVATE) && !(w->ExStyle & WS_EX_NOACTIVATE) &&
                      !(w->Style & WS_CHILD) && w->Enabled();
      // The class style in force at this showing: a drop-down switches its
      // shadow between openings.
      if (nowVisible) Backend().SetWindowShadow(wnd, (w->Class->Info.style & CS_DROPSHADOW) != 0);
      Backend().ShowWindow(wnd, nowVisible, activate);
      if (nowVisible) {
        InvalidateWindow(w, nullptr, true, true);
        InvalidateFrame(w);
      }
    }
  }
  // Hiding the active top-level window passes activation on.
  if (!nowVisible && wasVisible && !w->Parent && Active == wnd) ActivateNext(wnd);
  w = GetAlive(wnd);
  if (!w) return TRUE;
  // Showing or actually raising a top-level window activates it under the same conditions.
  if (!w->Parent && nowVisible && !(flags & SWP_NOACTIVATE) && !(w->ExStyle & WS_EX_NOACTIVATE) &&
      !(w->Style & WS_CHILD) && ((flags & SWP_SHOWWINDOW) || zChanged) && w->Enabled())
    SetActiveWindow(wnd);
  w = GetAlive(wnd);
  if (!w) return TRUE;
  // WM_WINDOWPOSCHANGED is sent only for a move, size, show or hide, z-order request or frame
  // change, and it carries the final rectangle. A move to the same spot with SWP_NOZORDER sends
  // nothing.
  if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE) || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) ||
      !(flags & SWP_NOZORDER) || (flags & SWP_FRAMECHANGED)) {
    wp.x = w->Rect.Left;
    wp.y = w->Rect.Top;
    wp.cx = w->Rect.Width();
    wp.cy = w->Rect.Height();
    wp.flags = flags;
    SendGuarded(wnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  }
  (void)oldClient;
  return TRUE;
}

BOOL MoveWindow(HWND wnd, int x, int y, int width, int height, BOOL repaint) {
  // Never changes z-order or activation; repaint FALSE suppresses invalidation.
  return SetWindowPos(wnd, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Without SWP_NOACTIVATE, raising a top-level window that changes its place also activates it.
BOOL BringWindowToTop(HWND wnd) { return SetWindowPos(wnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// Returns the previous visibility. Hiding a hidden window does nothing. SW_SHOWMAXIMIZED fills the
// work area for top-level windows and is a plain show for children. Minimising only sets
// WS_MINIMIZE, keeps the window shown at its size and passes activation on. Activation goes only
// to top-level windows, for SW_SHOW, SW_SHOWNORMAL, SW_RESTORE and SW_SHOWDEFAULT.
BOOL ShowWindow(HWND wnd, int cmd) {
  TWindow* w = GetAlive(wnd);
  if (!w || w->MessageOnly) return FALSE;
  BOOL wasVisible = w->Visible();
  // A window with a parent or WS_CHILD counts as a child: this call never activates it or changes
  // its z-order.
  bool child = w->Parent != 0 || (w->Style & WS_CHILD);
  switch (cmd) {
    case SW_HIDE:
      if (!wasVisible) return FALSE;
      SendGuarded(wnd, WM_SHOWWINDOW, FALSE, 0);
      SetWindowPos(wnd, 0, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      return wasVisible;
    case SW_SHOWMAXIMIZED:
      if (!child) {
        TRect wa = Backend().WorkArea();
        w->Style = (w->Style | WS_MAXIMIZE) & ~WS_MINIMIZE;
        if (!wasVisible) SendGuarded(wnd, WM_SHOWWINDOW, TRUE, 0);
        SetWindowPos(wnd, HWND_TOP, wa.Left, wa.Top, wa.Width(), wa.Height(), SWP_SHOWWINDOW | SWP_FRAMECHANGED);
        return wasVisible;
      }
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
      w->Style = (w->Style | WS_MINIMIZE) & ~WS_MAXIMIZE;
      if (!wasVisible) SendGuarded(wnd, WM_SHOWWINDOW, TRUE, 0);
      SetWindowPos(wnd, 0, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      if (Active == wnd) ActivateNext(wnd);
      return wasVisible;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
      w->Style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
      break;
    default:
      break;
  }
  bool activate = !child && (cmd == SW_SHOW || cmd == SW_SHOWNORMAL || cmd == SW_RESTORE ||
                             cmd == SW_SHOWDEFAULT || cmd == SW_SHOWMAXIMIZED);
  // WM_SHOWWINDOW is sent only when the window was hidden.
  if (!wasVisible) SendGuarded(wnd, WM_SHOWWINDOW, TRUE, 0);
  UINT flags = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
  if (child) flags |= SWP_NOZORDER | SWP_NOACTIVATE;
  if (!activate) flags |= SWP_NOACTIVATE;
  // SW_SHOWNA also keeps the window's z-order place.
  if (cmd == SW_SHOWNA) flags |= SWP_NOZORDER;
  SetWindowPos(wnd, HWND_TOP, 0, 0, 0, 0, flags);
  return wasVisible;
}

// Screen coordinates; still answers while the window is being destroyed.
BOOL GetWindowRect(HWND wnd, RECT* rect) {
  TWindow* w = Get(wnd);
  if (!w || !rect) return FALSE;
  TPoint p = WindowScreenPos(w);
  *rect = {p.X, p.Y, p.X + w->Rect.Width(), p.Y + w->Rect.Height()};
  return TRUE;
}

BOOL GetWindowInfo(HWND wnd, WINDOWINFO* info) {
  TWindow* w = Get(wnd);
  if (!w || !info) return FALSE;
  GetWindowRect(wnd, &info->rcWindow);
  const TPoint c = ClientScreenPos(w);
  info->rcClient = {c.X, c.Y, c.X + w->Client.Width(), c.Y + w->Client.Height()};
  info->dwStyle = w->Style;
  info->dwExStyle = w->ExStyle;
  info->dwWindowStatus = w->CaptionActive ? WS_ACTIVECAPTION : 0;
  // The borders reported are the client area's left and top offsets within the window.
  info->cxWindowBorders = static_cast<UINT>(w->Client.Left);
  info->cyWindowBorders = static_cast<UINT>(w->Client.Top);
  return TRUE;
}

BOOL GetClientRect(HWND wnd, RECT* rect) {
  TWindow* w = Get(wnd);
  if (!w || !rect) return FALSE;
  *rect = ClientRectOf(w);
  return TRUE;
}

BOOL ClientToScreen(HWND wnd, POINT* point) {
  TWindow* w = Get(wnd);
  if (!w || !point) return FALSE;
  TPoint p = ClientScreenPos(w);
  point->X += p.X;
  point->Y += p.Y;
  return TRUE;
}

BOOL ScreenToClient(HWND wnd, POINT* point) {
  TWindow* w = Get(wnd);
  if (!w || !point) return FALSE;
  TPoint p = ClientScreenPos(w);
  point->X -= p.X;
  point->Y -= p.Y;
  return TRUE;
}

// A null handle means screen coordinates. The offset is returned packed as two 16-bit values: from
// a client at (110,60) to the screen, dx is 110 and dy is 60. An unknown non-null handle returns 0
// and leaves the points unchanged.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  TPoint a{}, b{};
  if (from) {
    TWindow* w = Get(from);
    if (!w) return 0;
    a = ClientScreenPos(w);
  }
  if (to) {
    TWindow* w = Get(to);
    if (!w) return 0;
    b = ClientScreenPos(w);
  }
  int dx = a.X - b.X, dy = a.Y - b.Y;
  for (UINT i = 0; i < count; ++i) {
    points[i].X += dx;
    points[i].Y += dy;
  }
  return MAKELONG(static_cast<Word>(static_cast<SHORT>(dx)), static_cast<Word>(static_cast<SHORT>(dy)));
}

namespace ui {
namespace {
bool InWindowRegion(TWindow* w, TPoint screen) {
  // No region means the whole rectangle counts; region coordinates are relative to the window's
  // top-left.
  if (!w->WindowRgn) return true;
  TPoint p = WindowScreenPos(w);
  return PtInRegion(w->WindowRgn, screen.X - p.X, screen.Y - p.Y) != 0;
}
bool ContainsScreen(TWindow* w, TPoint screen) {
  TPoint p = WindowScreenPos(w);
  TRect r{p.X, p.Y, p.X + w->Rect.Width(), p.Y + w->Rect.Height()};
  return PtInRect(&r, screen) && InWindowRegion(w, screen);
}
}  // namespace

// The deepest visible window at a screen point (disabled ones included,
// children only inside their parent's client area).
HWND DeepestWindowAt(TPoint screen, bool skipDisabled) {
  // Top-level windows are scanned front first, so the topmost one under the point wins. Descent
  // goes on while the point is inside the current client area, taking the first matching child
  // each time. With skipDisabled, disabled children are passed over and their parent answers.
  for (HWND t : TopLevels()) {
    TWindow* w = Get(t);
    if (!w || !w->Visible() || w->Destroying || !ContainsScreen(w, screen)) continue;
    if (skipDisabled && !w->Enabled()) return t;  // a disabled top-level still takes the point
    TWindow* cur = w;
    for (;;) {
      TPoint c = ClientScreenPos(cur);
      TRect client{c.X, c.Y, c.X + cur->Client.Width(), c.Y + cur->Client.Height()};
      if (!PtInRect(&client, screen)) break;
      TWindow* next = nullptr;
      for (HWND ch : cur->Children) {
        TWindow* cw = Get(ch);
        if (!cw || !cw->Visible() || cw->Destroying) continue;
        if (!ContainsScreen(cw, screen)) continue;
        if (skipDisabled && !cw->Enabled()) continue;
        next = cw;
        break;
      }
      if (!next) break;
      cur = next;
    }
    // A point in a frame or non-client area returns the window itself rather than a child.
    return cur->Handle;
  }
  return 0;
}
}  // namespace ui

HWND WindowFromPoint(POINT screenPoint) { return DeepestWindowAt(screenPoint, true); }

// Looks one level down only, testing children's rectangles in the parent's client coordinates;
// window regions are ignored. It returns the parent when no child matches, and 0 outside the
// client area.
HWND ChildWindowFromPointEx(HWND parent, POINT clientPoint, UINT flags) {
  TWindow* w = Get(parent);
  if (!w) return 0;
  TRect client = ClientRectOf(w);
  if (!PtInRect(&client, clientPoint)) return 0;
  for (HWND ch : w->Children) {
    TWindow* cw = Get(ch);
    if (!cw) continue;
    if ((flags & CWP_SKIPINVISIBLE) && !cw->Visible()) continue;
    if ((flags & CWP_SKIPDISABLED) && !cw->Enabled()) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (cw->ExStyle & WS_EX_TRANSPARENT)) continue;
    if (PtInRect(&cw->Rect, clientPoint)) return ch;
  }
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) { return ChildWindowFromPointEx(parent, clientPoint, CWP_ALL); }

HWND GetParent(HWND wnd) {
  TWindow* w = Get(wnd);
  if (!w) return 0;
  // A child gets its parent; otherwise the owner, which is 0 for an unowned window.
  if (w->Parent) return (w->Style & WS_CHILD) ? w->Parent : w->Owner;
  return w->Owner;
}

// Refuses a dead new parent, or one inside the window, which would form a cycle. Moving to the
// desktop makes it top-level at its current screen rectangle with a new back-end window, shown
// without activation if it was visible. Moving under a parent drops its back-end window and its
// owner. The old parent is returned.
HWND SetParent(HWND wnd, HWND newParent) {
  TWindow* w = GetAlive(wnd);
  if (!w) return 0;
  if (newParent && (!GetAlive(newParent) || IsDescendant(wnd, newParent))) return 0;
  HWND old = w->Parent;
  if (old == newParent) return old;
  bool visible = w->Visible();
  // A window taken out to the desktop stays where it is on the screen.
  RECT onScreen{};
  GetWindowRect(wnd, &onScreen);
  if (visible && w->Parent) InvalidateParentArea(w, w->Rect);
  RemoveFromZOrder(w);
  if (!w->Parent) DropBackendWindow(w);
  // The focus stays where it is: a window taken out of its form keeps it.
  w->Parent = newParent;
  if (!newParent) w->Rect = onScreen;
  if (newParent) w->Owner = 0;
  w->MadeUnder = 0;
  PlaceInZOrder(w, HWND_TOP);
  if (!newParent) {
    MakeBackendWindow(w);
    if (visible) Backend().ShowWindow(wnd, true, false);
  }
  RecalcClient(w);
  if (visible) {
    InvalidateWindow(w, nullptr, true, true);
    InvalidateFrame(w);
  }
  return old;
}

HWND GetAncestor(HWND wnd, UINT flags) {
  TWindow* w = Get(wnd);
  if (!w) return 0;
  switch (flags) {
    case GA_PARENT:
      return w->Parent;
    case GA_ROOT:
      return RootOf(wnd);
    // Goes to the root, then follows owners until one has none.
    case GA_ROOTOWNER: {
      HWND r = RootOf(wnd);
      while (Get(r) && Get(r)->Owner) r = Get(r)->Owner;
      return r;
    }
  }
  return 0;
}

// Sibling steps use the same list as PlaceInZOrder, front first. A window in no list, such as a
// message-only one, gives 0 for them.
HWND GetWindow(HWND wnd, UINT cmd) {
  TWindow* w = Get(wnd);
  if (!w) return 0;
  if (cmd == GW_CHILD) return w->Children.empty() ? 0 : w->Children.front();
  if (cmd == GW_OWNER) return w->Owner;
  auto& list = w->Parent ? Get(w->Parent)->Children : TopLevels();
  auto it = std::find(list.begin(), list.end(), wnd);
  if (it == list.end()) return 0;
  switch (cmd) {
    case GW_HWNDFIRST:
      return list.front();
    case GW_HWNDLAST:
      return list.back();
    case GW_HWNDNEXT:
      return it + 1 == list.end() ? 0 : *(it + 1);
    case GW_HWNDPREV:
      return it == list.begin() ? 0 : *(it - 1);
    // Returns the first visible, enabled top-level window owned directly by wnd.
    case GW_ENABLEDPOPUP:
      for (HWND t : TopLevels())
        if (Get(t) && Get(t)->Owner == wnd && Get(t)->Visible() && Get(t)->Enabled()) return t;
      return 0;
  }
  return 0;
}

HWND GetTopWindow(HWND wnd) {
  if (!wnd) return TopLevels().empty() ? 0 : TopLevels().front();
  return GetWindow(wnd, GW_CHILD);
}

HWND GetDesktopWindow() { return 0; }

// Searches direct children only and returns the first id match.
HWND GetDlgItem(HWND dialog, int id) {
  TWindow* w = Get(dialog);
  if (!w) return 0;
  for (HWND c : w->Children)
    if (Get(c) && Get(c)->Id == id) return c;
  return 0;
}

int GetDlgCtrlID(HWND wnd) {
  TWindow* w = Get(wnd);
  return w ? static_cast<int>(w->Id) : 0;
}

namespace {
// Depth-first over a copy of each child list, so handlers may add or destroy windows. A child
// destroyed before its turn is skipped, and FALSE from the callback stops the whole walk;
// EnumChildWindows still returns TRUE.
bool EnumChildren(TWindow* w, WNDENUMPROC proc, LPARAM param) {
  std::vector<HWND> kids = w->Children;
  for (HWND c : kids) {
    TWindow* cw = Get(c);
    if (!cw) continue;
    if (!proc(c, param)) return false;
    cw = Get(c);
    if (cw && !EnumChildren(cw, proc, param)) return false;
  }
  return true;
}
}  // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param) {
  TWindow* w = Get(parent);
  if (!w || !proc) return FALSE;
  EnumChildren(w, proc, param);
  return TRUE;
}

// Safe from any thread: the list is copied under the table's lock and each
// window is looked at again before its call (one may go meanwhile).
BOOL EnumWindows(WNDENUMPROC proc, LPARAM param) {
  if (!proc) return FALSE;
  std::vector<HWND> tops;
  {
    std::lock_guard lock(WindowTableLock());
    tops = TopLevels();
  }
  for (HWND t : tops) {
    bool alive;
    {
      std::lock_guard lock(WindowTableLock());
      alive = Get(t) != nullptr;
    }
    if (alive && !proc(t, param)) break;
  }
  return TRUE;
}

// ---- Window data ---------------------------------------------------------------

LONG_PTR GetWindowLongPtrW(HWND wnd, int index) {
  TWindow* w = Get(wnd);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE:
      return static_cast<LONG_PTR>(w->Style);
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(w->ExStyle);
    case GWL_ID:
      return w->Id;
    case GWL_USERDATA:
      return w->UserData;
    case GWL_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->Proc);
    case GWL_HINSTANCE:
      return static_cast<LONG_PTR>(w->Instance);
    case GWL_HWNDPARENT:
      return static_cast<LONG_PTR>(GetParent(wnd));
  }
  // Non-negative indexes address the extra words by index / 8: indexes 0 to 7 read word 0, and 8
  // reads word 1. Out of range gives 0.
  if (index >= 0 && static_cast<std::size_t>(index) / 8 < w->Extra.size()) return w->Extra[static_cast<std::size_t>(index) / 8];
  return 0;
}

// Style changes send WM_STYLECHANGING, whose handler may rewrite New in the record, then
// WM_STYLECHANGED. They neither repaint nor recompute the client area. A topmost change reaches
// the back end, and WS_EX_LAYERED sets Layered, which this path never clears.
LONG_PTR SetWindowLongPtrW(HWND wnd, int index, LONG_PTR value) {
  TWindow* w = GetAlive(wnd);
  if (!w) return 0;
  LONG_PTR old = GetWindowLongPtrW(wnd, index);
  switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE: {
      struct {
        DWORD Old, New;
      } ss{static_cast<DWORD>(old), static_cast<DWORD>(value)};
      SendGuarded(wnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
      w = GetAlive(wnd);
      if (!w) return 0;
      if (index == GWL_STYLE) {
        // WS_VISIBLE follows (without repaint); WS_CHILD cannot change here.
        w->Style = (ss.New & ~WS_CHILD) | (w->Style & WS_CHILD);
      } else {
        DWORD before = w->ExStyle;
        w->ExStyle = ss.New;
        if (!w->Parent && w->BackendMade && ((before ^ w->ExStyle) & WS_EX_TOPMOST))
          Backend().SetWindowTopmost(wnd, (w->ExStyle & WS_EX_TOPMOST) != 0);
        if (w->ExStyle & WS_EX_LAYERED) w->Layered = true;
      }
      SendGuarded(wnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
      return old;
    }
    case GWL_ID:
      w->Id = value;
      return old;
    case GWL_USERDATA:
      w->UserData = value;
      return old;
    case GWL_WNDPROC:
      w->Proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWL_HINSTANCE:
      w->Instance = static_cast<HINSTANCE>(value);
      return old;
    case GWL_HWNDPARENT:
      // Only a top-level window's owner can change. The value is raised to its root, and a window
      // naming itself ends up unowned.
      if (!w->Parent) {
        HWND owner = RootOf(static_cast<HWND>(value));
        w->Owner = owner == wnd ? 0 : owner;
        w->MadeUnder = 0;
        if (w->BackendMade) Backend().SetWindowOwner(wnd, w->Owner);
      }
      return old;
  }
  if (index >= 0 && static_cast<std::size_t>(index) / 8 < w->Extra.size()) w->Extra[static_cast<std::size_t>(index) / 8] = value;
  return old;
}

LONG GetWindowLongW(HWND wnd, int index) { return static_cast<LONG>(GetWindowLongPtrW(wnd, index)); }
LONG SetWindowLongW(HWND wnd, int index, LONG value) {
  LONG_PTR v = value;
  // Styles pass as unsigned 32-bit values, so WS_POPUP (0x80000000) is not sign-extended into a
  // negative LONG_PTR.
  if (index == GWL_STYLE || index == GWL_EXSTYLE) v = static_cast<LONG_PTR>(static_cast<DWORD>(value));
  return static_cast<LONG>(SetWindowLongPtrW(wnd, index, v));
}

ULONG_PTR GetClassLongPtrW(HWND wnd, int index) {
  TWindow* w = Get(wnd);
  if (!w) return 0;
  const WNDCLASSW& c = w->Class->Info;
  switch (index) {
    case GCL_STYLE:
      return c.style;
    case GCL_WNDPROC:
      return reinterpret_cast<ULONG_PTR>(c.lpfnWndProc);
    case GCL_HCURSOR:
      return c.hCursor;
    case GCL_HBRBACKGROUND:
      return reinterpret_cast<ULONG_PTR>(c.hbrBackground);
    case GCL_CBWNDEXTRA:
      return static_cast<ULONG_PTR>(c.cbWndExtra);
    case GCL_HICON:
      return c.hIcon;
  }
  return 0;
}

// The class record is shared, so every window of the class sees the change. Only style, cursor and
// background can be set; other indexes just return the old value.
ULONG_PTR SetClassLongPtrW(HWND wnd, int index, LONG_PTR value) {
  TWindow* w = Get(wnd);
  if (!w) return 0;
  ULONG_PTR old = GetClassLongPtrW(wnd, index);
  WNDCLASSW& c = w->Class->Info;
  switch (index) {
    case GCL_STYLE:
      c.style = static_cast<UINT>(value);
      break;
    case GCL_HCURSOR:
      c.hCursor = static_cast<HCURSOR>(value);
      break;
    case GCL_HBRBACKGROUND:
      c.hbrBackground = reinterpret_cast<HBRUSH>(value);
      break;
  }
  return old;
}

DWORD GetClassLongW(HWND wnd, int index) { return static_cast<DWORD>(GetClassLongPtrW(wnd, index)); }

DWORD SetClassLongW(HWND wnd, int index, LONG value) {
  return static_cast<DWORD>(SetClassLongPtrW(wnd, index, static_cast<LONG_PTR>(static_cast<DWORD>(value))));
}

BOOL SetWindowTextW(HWND wnd, LPCWSTR text) {
  if (!GetAlive(wnd)) return FALSE;
  static const Char empty[1] = {0};
  // A null text is sent as an empty string; the result is WM_SETTEXT's answer.
  return SendGuarded(wnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : empty)) != 0;
}

int GetWindowTextW(HWND wnd, LPWSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  if (!OnWindowThread()) {
    // Another thread reads the kept text, as the system does for a window
    // of another thread: no message reaches the window procedure.
    std::lock_guard lock(WindowTableLock());
    TWindow* w = Get(wnd);
    if (!w) return 0;
    const int n = std::min<int>(static_cast<int>(w->Text.size()), maxCount - 1);
    std::copy_n(w->Text.data(), n, buffer);
    buffer[n] = 0;
    return n;
  }
  if (!Get(wnd)) return 0;
  // The buffer starts terminated, so a handler that writes nothing leaves an empty string.
  buffer[0] = 0;
  return static_cast<int>(SendGuarded(wnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND wnd) {
  if (!Get(wnd)) return 0;
  // Always asks the window procedure, even from another thread, unlike GetWindowTextW.
  return static_cast<int>(SendGuarded(wnd, WM_GETTEXTLENGTH, 0, 0));
}

String GetWindowTextOf(HWND wnd) {
  int n = GetWindowTextLengthW(wnd);
  if (n <= 0) return String();
  // Room for length + 1 characters, then trimmed to the count actually copied.
  String s(static_cast<std::size_t>(n) + 1, u'\0');
  int got = GetWindowTextW(wnd, s.data(), n + 1);
  s.resize(static_cast<std::size_t>(std::max(0, got)));
  return s;
}

// Names match case-insensitively, and integer atoms become "#n" keys; setting an existing name
// replaces its value.
BOOL SetPropW(HWND wnd, LPCWSTR name, HANDLE data) {
  TWindow* w = GetAlive(wnd);
  if (!w || !name) return FALSE;
  String key = ClassNameArg(name);
  for (auto& p : w->Props)
    if (SameText(p.first, key)) {
      p.second = data;
      return TRUE;
    }
  w->Props.emplace_back(key, data);
  return TRUE;
}

HANDLE GetPropW(HWND wnd, LPCWSTR name) {
  TWindow* w = Get(wnd);
  if (!w || !name) return 0;
  String key = ClassNameArg(name);
  for (auto& p : w->Props)
    if (SameText(p.first, key)) return p.second;
  return 0;
}

HANDLE RemovePropW(HWND wnd, LPCWSTR name) {
  TWindow* w = Get(wnd);
  if (!w || !name) return 0;
  String key = ClassNameArg(name);
  for (auto it = w->Props.begin(); it != w->Props.end(); ++it)
    if (SameText(it->first, key)) {
      HANDLE d = it->second;
      w->Props.erase(it);
      return d;
    }
  return 0;
}

int SetWindowRgn(HWND wnd, HRGN rgn, BOOL redraw) {
  TWindow* w = GetAlive(wnd);
  if (!w) return 0;
  // The window takes the new region and deletes the one it replaces. A null region removes it, and
  // the result is 1 either way.
  if (w->WindowRgn) DeleteObject(w->WindowRgn);
  w->WindowRgn = rgn;
  if (redraw && w->Visible()) {
    if (w->Parent) InvalidateParentArea(w, w->Rect);
    InvalidateWindow(w, nullptr, true, true);
    InvalidateFrame(w);
  }
  return 1;
}

int GetWindowRgn(HWND wnd, HRGN rgn) {
  TWindow* w = Get(wnd);
  if (!w || !w->WindowRgn || !rgn) return ERROR;
  // Copies into the caller's region; ERROR when the window has none.
  return CombineRgn(rgn, w->WindowRgn, nullptr, RGN_COPY);
}

BOOL SetLayeredWindowAttributes(HWND wnd, COLORREF key, BYTE alpha, DWORD flags) {
  TWindow* w = GetAlive(wnd);
  if (!w || !(w->ExStyle & WS_EX_LAYERED)) return FALSE;
  w->Layered = true;
  w->ColorKey = key;
  w->LayeredFlags = flags;
  // Without LWA_ALPHA the window is fully opaque (255). Only a top-level window with a back-end
  // window is told now; others keep the value for MakeBackendWindow.
  w->Alpha = (flags & LWA_ALPHA) ? alpha : 255;
  if (!w->Parent && w->BackendMade) Backend().SetWindowAlpha(wnd, w->Alpha);
  return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND wnd, COLORREF* key, BYTE* alpha, DWORD* flags) {
  TWindow* w = Get(wnd);
  // Answers only after SetLayeredWindowAttributes, or a style change adding WS_EX_LAYERED, has
  // marked the window layered.
  if (!w || !w->Layered) return FALSE;
  if (key) *key = w->ColorKey;
  if (alpha) *alpha = w->Alpha;
  if (flags) *flags = w->LayeredFlags;
  return TRUE;
}
