// Internal to platform/ui (the layer and its back ends): the interface
// between the window layer and a back end (headless for tests, GTK 3 for
// users). No toolkit type appears here.
//
// How a back end plugs in:
//  - Only top-level windows (forms, popups, drop-downs, hint windows) are
//    back-end windows. The layer calls CreateWindow when such a window is
//    made and Present whenever pixels of its surface changed; the surface
//    covers the window without the decorations the back end draws
//    (DecorationInsets: caption and frame of decorated windows).
//  - Input never calls into controls directly: the back end turns toolkit
//    events into TInputEvent records and hands them to EnqueueInput; the
//    layer makes messages of them when a message loop takes them (key
//    state, hit testing, double clicks, hooks happen then). A back end's
//    callbacks may therefore run inside any nested loop of the toolkit.
//  - WaitForEvents blocks until input may be there or the timeout passed.
//  - A drag of the program's own that leaves its windows is offered to the
//    other programs through the back end (IOutgoingDrag); the drag loop
//    stays the layer's.
//  - The back end's clock is installed as the process clock (GetTickCount,
//    Now, GetMessageTime all read it): virtual under headless, real under GTK.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Object.h"
#include "platform/graphics/Surface.h"
#include "platform/ui/Windows.h"

namespace ui {

struct TExternalDragStep;

// An error of a test's own making that no message loop may swallow (a
// headless loop waiting with nothing scripted, for instance): exception
// guards of window procedures let it through.
class EUiTestError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One input event from the back end (screen coordinates).
struct TInputEvent {
  enum class Kind {
    KeyDown,     // Vk, Scan, Extended (a held key repeats with KeyDown)
    KeyUp,       // Vk, Scan, Extended
    Char,        // Unit: one UTF-16 unit of committed text (input method)
    ImeStart,    // composition began (ImmGetOpenStatus true)
    ImeEnd,      // composition ended
    MouseMove,   // Pos
    MouseDown,   // Button (0 left, 1 right, 2 middle), Pos
    MouseUp,     // Button, Pos
    Wheel,       // Delta (multiples of 120, positive away from the user), Pos
    Close,       // Wnd: the user asked to close a top-level window
    Activate,    // Wnd: the back end activated a top-level window (or nullptr)
    Moved,       // Wnd, Rect: the user moved or resized a top-level window
    Expose,      // Wnd: the back end needs the surface presented again
    CaptureLost, // Wnd: the pointer grab of that top-level window was broken
                 // from outside (window manager, another program): the
                 // capture ends as if taken away
    ExternalDrag,  // Drag: a step of another program's drag over our windows
  };
  Kind What = Kind::MouseMove;
  Word Vk = 0;
  Byte Scan = 0;
  bool Extended = false;
  Char Unit = 0;
  Integer Button = 0;
  Integer Delta = 0;
  TPoint Pos{};
  HWND Wnd = 0;
  TRect Rect{};
  std::shared_ptr<TExternalDragStep> Drag;
};

// Hands an input event to the layer (the queue's input part).
void EnqueueInput(const TInputEvent& Event);

struct TBackendWindowParams {
  TRect Bounds{};             // the surface's screen rectangle
  TRect DecorationInsets{};   // caption/frame the back end adds around it (Left, Top, Right, Bottom)
  bool Decorated = false;     // caption and frame by the window manager
  bool Popup = false;         // no decoration, not managed: drop-downs, hints, menus
  bool Topmost = false;
  bool NoActivate = false;    // showing or clicking does not activate it
  bool DropShadow = false;
  bool ToolWindow = false;
  // A dialog frame (message boxes, dialog-bordered forms): no minimizing
  // or maximizing, and kept on the screen while its owner is disabled.
  bool Dialog = false;
  bool Sizeable = false;
  String Title;
  HWND Owner = 0;
};

// One entry of the dialog log and the answer given.
struct TDialogRecord {
  TDialogRecord() = default;
  TDialogRecord(String Kind, String Caption, String Text, UINT Flags = 0)
      : Kind(std::move(Kind)), Caption(std::move(Caption)), Text(std::move(Text)), Flags(Flags) {}
  String Kind;      // "MessageBox", "MessageDlg", "InputBox", "OpenDialog", "Error"...
  String Caption;
  String Text;
  UINT Flags = 0;   // MB_ flags for message boxes
  Integer Result = 0;
  String Value;     // text answered to input and file dialogs
  bool Scripted = false;
};

// Scripted answers for dialogs (headless). Dialog implementations ask for
// an answer before showing anything; without one they show the dialog (GTK)
// or take the default button (headless).
class IDialogScript {
 public:
  virtual ~IDialogScript() = default;
  // The next scripted answer for a dialog of that kind, if any (consumed).
  virtual bool TakeAnswer(const TDialogRecord& Request, Integer& Result, String& Value) = 0;
  virtual void Log(const TDialogRecord& Record) = 0;
};

// A drag of the program's own offered to other programs (DoDragDrop asks
// the back end for one when the data has something they read). All calls
// come from the drag loop, on the pointer's screen position.
class IOutgoingDrag {
 public:
  virtual ~IOutgoingDrag() = default;
  // Whether the point is somewhere other than on the program's windows, as
  // the screen shows it (another program's window stacked over ours
  // counts as that program's; the desktop counts too).
  virtual bool Outside(TPoint Pos) = 0;
  // The pointer is outside at Pos: the program under it hears of the drag
  // (the one before it, if another, hears it left). Returns the effect
  // that program last answered, masked with Allowed: none until it
  // answers, and none over a window that takes no drags. Suggested is the
  // effect the keys ask for.
  virtual DWORD Move(TPoint Pos, DWORD Allowed, DWORD Suggested) = 0;
  // The pointer went back over the program's windows, or the drag was
  // cancelled: the program under the pointer, if any, hears it left.
  virtual void Leave() = 0;
  // The button was released outside: the program under the pointer gets
  // the drop when the answer the last Move returned took it (it then reads
  // the data), else it hears the drag left. Ask Finished afterwards.
  virtual void Drop() = 0;
  // After Drop: true once the drop is over, with the effect the other
  // program performed (none when there was no drop, when it refused, or
  // when it did not answer within the back end's bound).
  virtual bool Finished(DWORD& Effect) = 0;
};

// What a drag out of the program offers: the toolkit's target names with
// their bytes (ExternalDrag.h makes them).
using TOutgoingOffers = std::vector<std::pair<std::string, std::string>>;

class IBackend {
 public:
  virtual ~IBackend() = default;
  virtual String Name() const = 0;
  virtual bool Headless() const = 0;
  virtual TRect ScreenRect() = 0;
  virtual TRect WorkArea() = 0;

  virtual void CreateWindow(HWND Wnd, const TBackendWindowParams& Params) = 0;
  virtual void DestroyWindow(HWND Wnd) = 0;
  virtual void ShowWindow(HWND Wnd, bool Show, bool Activate) = 0;
  virtual void SetWindowBounds(HWND Wnd, const TRect& SurfaceRect) = 0;
  virtual void SetWindowTitle(HWND Wnd, const String& Title) = 0;
  virtual void SetWindowAlpha(HWND Wnd, Byte Alpha) = 0;
  virtual void SetWindowTopmost(HWND Wnd, bool Topmost) = 0;
  // Whether the window casts a drop shadow from its next showing on (the
  // class style CS_DROPSHADOW in force when it is shown). A back end shows
  // one only where its toolkit provides it.
  virtual void SetWindowShadow(HWND Wnd, bool Shadow) {
    (void)Wnd;
    (void)Shadow;
  }
  // The top-level window Owner (0: none) owns Wnd from now on: the window
  // manager keeps Wnd above it. Shown while the layer has its owner
  // disabled (a modal loop over it), Wnd is modal for it.
  virtual void SetWindowOwner(HWND Wnd, HWND Owner) = 0;
  virtual void RaiseWindow(HWND Wnd) = 0;
  virtual void ActivateWindow(HWND Wnd) = 0;
  // Pixels of Surface in Dirty (surface coordinates) changed.
  virtual void Present(HWND Wnd, const TSurface& Surface, const TRect& Dirty) = 0;
  // Waits, at most TimeoutMs, until the shown top-level window Wnd is on
  // the screen with the pixels presented so far drawn there (a window
  // manager maps a window some time after it is shown). True when it is;
  // at once where windows are on the screen as soon as they are shown.
  virtual bool WaitUntilOnScreen(HWND Wnd, UInt64 TimeoutMs) {
    (void)Wnd;
    (void)TimeoutMs;
    return true;
  }

  virtual void SetCursor(HCURSOR Cursor) = 0;
  virtual void SetCursorPos(TPoint Pos) = 0;
  virtual void GrabPointer(HWND Wnd, bool Grab) = 0;
  // The caret rectangle (screen) the input method places its window at.
  virtual void SetImeCaret(HWND Wnd, const TRect& ScreenRect) = 0;
  virtual void SetImeEnabled(HWND Wnd, bool Enabled) = 0;

  // Blocks until input may be waiting or TimeoutMs passed (none: no limit).
  // ModalWnd is the window of the innermost modal loop (nullptr at the top).
  virtual void WaitForEvents(std::optional<UInt64> TimeoutMs, HWND ModalWnd) = 0;
  // Takes toolkit events that are ready, without blocking.
  virtual void PollEvents() = 0;
  virtual IClock& Clock() = 0;
  virtual void Beep(UINT Type) = 0;
  virtual IDialogScript* Dialogs() = 0;
  // Opens a target with the desktop's handler ("open" of ShellExecute).
  virtual bool OpenDocument(const String& Target) = 0;
  // A drag started over the top-level window From that other programs may
  // take while the pointer is over them; nullptr when there are none to
  // take it (headless). Offers is asked at most once, before this returns.
  virtual std::unique_ptr<IOutgoingDrag> BeginOutgoingDrag(HWND From, const std::function<TOutgoingOffers()>& Offers) {
    (void)From;
    (void)Offers;
    return nullptr;
  }
};

// The back end in use: made on first use from FERROWICK_UI ("headless",
// "gtk"; headless without a display, or when the program has no display
// back end linked) and installed as the process clock. A display asked for
// (FERROWICK_UI "gtk", or not "headless" with DISPLAY set) that cannot be
// opened ends the program: one line on standard error, exit status 1.
IBackend& Backend();
bool BackendCreated();
// The maker of the display back end, set by the GTK back end's library
// when it is linked. It answers nullptr when no display can be opened.
using TBackendMaker = std::unique_ptr<IBackend> (*)();
void SetDisplayBackendMaker(TBackendMaker Maker);
// Replaces the back end (tests); the window layer must hold no windows.
void SetBackend(std::unique_ptr<IBackend> Backend);
// Closes the back end in use (its windows, the display, the system
// clipboard's link); a back end made after it is headless. Run by
// DoneApplication and, for programs that do not call it, at exit before
// the static objects the back end uses are destroyed.
void ShutDownBackend();

// ---- What the back end may ask of the layer -------------------------------

// The top-level window's surface (null surface for other windows).
TSurface WindowSurface(HWND Wnd);
// The window whose modal loop is innermost, or nullptr.
HWND CurrentModalWindow();
// The next timer deadline (tick count), if any timer runs.
std::optional<UInt64> NextTimerDeadline();
// True when a message loop would find work now (posted, input, paint, due timers).
bool QueueHasWork();
// A modal loop of the layer: registers itself while it runs, so that the
// back end knows whose loop is waiting.
class TModalScope {
 public:
  explicit TModalScope(HWND Wnd);
  ~TModalScope();
  TModalScope(const TModalScope&) = delete;
  TModalScope& operator=(const TModalScope&) = delete;
};

// A message box through the installed implementation (replaced by the
// dialogs; the default one is a small window of the layer that the headless
// script answers).
using TMessageBoxProc = int (*)(HWND Owner, const String& Text, const String& Caption, UINT Type);
TMessageBoxProc SetMessageBoxProc(TMessageBoxProc Proc);
// The default button of a MB_ type (IDOK for MB_OK...).
int DefaultMessageBoxButton(UINT Type);

// Sets the handler that receives exceptions escaping a window procedure
// (installed by the application object): called inside a catch block.
using TExceptionHandler = void (*)(TObject* Sender);
void SetWindowExceptionHandler(TExceptionHandler Handler);
// Routes the current exception (call inside a catch block).
void HandleWindowException(TObject* Sender);

}  // namespace ui
