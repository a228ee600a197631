// Internal to platform/ui: the window layer's state (window records,
// classes, the message queue's parts, key state, focus and capture).
#pragma once

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/graphics/ImgList.h"
#include "platform/ui/Windows.h"
#include "platform/ui/winsys/Backend.h"

class TWinControl;

namespace ui {

struct TWindowClass {
  String Name;
  WNDCLASSW Info;
  String MenuName;
};

struct TBarState {
  int Min = 0, Max = 100;
  UINT Page = 0;
  int Pos = 0;
  int TrackPos = 0;
  bool Tracking = false;
  UINT Arrows = ESB_ENABLE_BOTH;
};

// A window's bars once the flat scroll bar functions were initialised for
// it: per bar (index SB_HORZ, SB_VERT) the look (FSB_ mode), the track's
// colour (CLR_DEFAULT: the system's) and the thickness (the horizontal
// bar's height, the vertical bar's width).
struct TFlatBars {
  int Mode[2] = {FSB_REGULAR_MODE, FSB_REGULAR_MODE};
  COLORREF Track[2] = {CLR_DEFAULT, CLR_DEFAULT};
  int Thickness[2] = {0, 0};
};

struct TWindow {
  HWND Handle = 0;
  std::shared_ptr<TWindowClass> Class;
  WNDPROC Proc = nullptr;
  HWND Parent = 0;  // 0 for a top-level window
  HWND Owner = 0;   // top-level windows: the owner
  // A pop-up: the window given as its parent when it was made (its owner
  // is that window's root); 0 once its owner is set again.
  HWND MadeUnder = 0;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  TRect Rect{};        // window rectangle: parent-client coordinates, screen for top-level
  TRect Client{};      // client rectangle in window coordinates
  String Text;
  LONG_PTR UserData = 0;
  LONG_PTR Id = 0;
  HINSTANCE Instance = 0;
  std::vector<LONG_PTR> Extra;
  std::vector<std::pair<String, HANDLE>> Props;
  std::vector<HWND> Children;  // z-order: index 0 is the top
  TWinControl* Control = nullptr;
  bool Destroying = false;
  bool MessageOnly = false;  // made with HWND_MESSAGE as parent: never shown
  bool Created = false;  // WM_CREATE answered
  bool CaptionActive = false;  // the last WM_NCACTIVATE that reached DefWindowProc
  TSize SentSize{-1, -1}; // client size last reported with WM_SIZE
  TPoint SentPos{-32768, -32768};

  // Painting.
  HRGN Update = nullptr;     // client coordinates; nullptr: empty
  bool PaintPending = false; // a WM_PAINT is owed for a change since the last one
  bool Erase = false;
  bool NcPending = false;    // the frame needs WM_NCPAINT
  bool Redraw = true;        // WM_SETREDRAW
  HRGN WindowRgn = nullptr;  // window coordinates

  // Top-level windows.
  bool TopLevel() const { return Parent == 0; }
  TSurface Surface;
  TRect Decor{};             // decoration insets (drawn by the back end)
  bool BackendMade = false;
  bool Layered = false;
  Byte Alpha = 255;
  COLORREF ColorKey = 0;
  DWORD LayeredFlags = 0;

  TBarState HBar, VBar;
  std::optional<TFlatBars> Flat;
  bool Visible() const { return (Style & WS_VISIBLE) != 0; }
  bool Enabled() const { return (Style & WS_DISABLED) == 0; }
};

// Window table. The main thread alone changes it; the few calls that other
// threads may make (EnumWindows, GetClassNameW, GetWindowTextW and the
// deferred SetWindowPos and SetForegroundWindow) read it under this lock, so
// the main thread takes it wherever it adds or drops a record, reorders the
// top-level list or changes a window's text.
std::recursive_mutex& WindowTableLock();
// Whether the caller is the program's main thread (the window layer's own).
bool OnWindowThread();
TWindow* Get(HWND h);  // nullptr when dead or unknown
TWindow* GetAlive(HWND h);  // also nullptr while being destroyed
std::vector<HWND>& TopLevels();  // z-order, index 0 on top
HWND RootOf(HWND h);
bool IsDescendant(HWND ancestor, HWND h);  // h is ancestor or below it
bool VisibleChain(TWindow* w);             // it and its ancestors visible (and redraw on)
// Screen position of the window's top-left, of its client's top-left.
TPoint WindowScreenPos(TWindow* w);
TPoint ClientScreenPos(TWindow* w);
// Position of the window's top-left in its root's surface.
TPoint SurfacePos(TWindow* w);
TRect ClientRectOf(TWindow* w);  // (0, 0, w, h)
// Recomputes the client rectangle (WM_NCCALCSIZE).
void RecalcClient(TWindow* w);
// Top-level windows: the surface's screen rectangle.
TRect SurfaceScreenRect(TWindow* w);

// DefWindowProc's non-client sizes; the deepest visible window at a point.
TRect DefaultClientRect(TWindow* w, const TRect& windowRect);
HWND DeepestWindowAt(TPoint screen, bool skipDisabled);
// A control window being made: CreateWindowEx attaches it to the new window.
extern TWinControl* CreationControl;
extern WNDPROC CreationProc;

// The client rectangle a window of that style would have (the default
// non-client sizes), for controls whose window does not exist yet.
TRect ClientRectForStyle(DWORD style, DWORD exStyle, const TRect& windowRect);

// Calls a window's procedure (no exception guard).
LRESULT CallProc(TWindow* w, UINT msg, WPARAM wParam, LPARAM lParam);
// Sends with the exception guard.
LRESULT SendGuarded(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

// Painting (Paint.cpp).
// children: 1 every child too, 0 children unless WS_CLIPCHILDREN, -1 none.
void InvalidateWindow(TWindow* w, const TRect* clientRect, bool erase, int children);
void InvalidateWindowRgn(TWindow* w, HRGN clientRgn, bool erase, int children);
void InvalidateFrame(TWindow* w);
void InvalidateParentArea(TWindow* w, const TRect& windowRectInParent);
void ForgetPaint(TWindow* w);
std::optional<HWND> NextPaintWindow(HWND filter, bool remove);
void ResizeSurface(TWindow* w);
void FlushPresents();
void MarkPresent(TWindow* root, const TRect& surfaceRect);
void InstallDcProvider();
// The window layer's parts in other layers (winsys/SystemHooks.cpp): WM_THEMECHANGED
// to every window when the theme scheme changes, and the "USER32" and
// "COMCTL32" built-in modules.
void InstallSystemHooks();
// Scroll bars in the non-client area (ScrollBars.cpp).
bool HasBar(TWindow* w, int bar);
int BarThickness(TWindow* w, int bar);  // the vertical bar's width, the horizontal one's height
TRect BarRect(TWindow* w, int bar);  // window coordinates
void PaintBars(TWindow* w, HDC windowDc);
LRESULT TrackBar(TWindow* w, int hit, TPoint screenPt);
// The pointer moved over a window (0: none of ours) with that hit code:
// a flat bar in FSB_ENCARTA_MODE shows the part under it raised.
void HoverBars(HWND wnd, int hit, TPoint screen);

// Queue (Queue.cpp).
// Calls the newest hook of a kind; true when it ate the message.
bool CallHooksFor(int kind, WPARAM wParam, LPARAM lParam);
void ResetQueueState();
// Keyboard layout (Keyboard.cpp): the set-1 scan code of a key.
Byte ScanCodeOf(Word vk, bool& extended);
void DropMessagesOf(HWND h);
void KillTimersOf(HWND h);
extern std::array<Byte, 256> KeyState;       // as of the messages taken
extern std::array<Byte, 256> AsyncKeyState;  // as of the input given
extern TPoint CursorPos;
extern DWORD LastMessageTime;
extern TPoint LastMessagePos;
extern bool ImeOpen;

// Focus, activation and capture (Focus.cpp).
extern HWND Focus;
extern HWND Active;
extern HWND Capture;
void WindowDestroyed(TWindow* w);   // focus/capture/activation clean-up
// Called by WindowDestroyed for every window that goes (the drop-target
// registry revokes its registration); none by default.
extern void (*WindowDestroyHook)(HWND h);
void ActivateNext(HWND leaving);
// A visible, undecorated top-level window that can hold the activation (a
// drop-down form): while it is the active window, a press outside every
// window of the program deactivates it, and the back end holds the pointer
// for it so that such a press reaches the layer.
bool ActivatedPopup(HWND h);
void DoActivate(HWND h, Word how);

// Metrics.
int Metric(int index);

// Cursor.
HCURSOR StandardCursor(int idc);
extern HCURSOR CurrentCursor;

// The control attached to a window (Controls); set by the control layer.
void AttachControl(HWND h, TWinControl* c);

}  // namespace ui
