// The message queue: sent and posted messages, input turned into messages
// (key state, hit testing, activation, double clicks, hooks), paint and
// timer messages, retrieval and dispatch, registered messages and modal
// loop bookkeeping.
#include <algorithm>
#include <cstdlib>

#include "platform/core/SysUtils.h"
#include "platform/ui/dragdrop/ExternalDrag.h"
#include "platform/ui/winsys/WindowCore.h"

namespace ui {

// Key state as seen by the program: bit 0x80 means down and bit 0x01 is the toggle that flips on
// each new press. It changes only when an input event is taken, not when it arrives. GetKeyState
// reads it unless a posted key's table is in force.
std::array<Byte, 256> KeyState{};
// Updated as each event is enqueued, so it runs ahead of KeyState while input waits in the queue;
// GetAsyncKeyState reads only its down bit.
std::array<Byte, 256> AsyncKeyState{};
// Set when a mouse or wheel event is taken, and also just before WM_SETCURSOR is sent while
// cooking; posted, key and timer messages stamp it as their point.
TPoint CursorPos{};
// Time of the last message taken; PostMessageW stamps it on new posts, so a message posted from a
// handler carries the time of the message being handled.
DWORD LastMessageTime = 0;
TPoint LastMessagePos{};
bool ImeOpen = false;

namespace {

using TKeyTable = std::array<Byte, 256>;

struct TPosted {
  MSG Msg;
  std::shared_ptr<TKeyTable> Keys;  // posted key messages: the table of their posting
};

struct TRawInput {
  TInputEvent Event;
  // Tick count when enqueued, truncated to DWORD; double-click intervals are measured from it.
  DWORD Time = 0;
};

// An input event made into a message (targets and hit codes found); its
// effects on the key state apply when it is taken.
struct TCooked {
  TRawInput Raw;
  MSG Msg;
  // Hit code found by HitWindow, or HTCLIENT under capture; handed to mouse hooks.
  int Hit = HTCLIENT;
  bool NoMessage = false;  // an event with effects only
};

struct TTimerRec {
  HWND Wnd = 0;
  UINT_PTR Id = 0;
  UINT Elapse = 0;
  TIMERPROC Proc = nullptr;
  // Absolute tick when the timer is due; it is set to the time of taking plus Elapse when taken,
  // so missed periods are not made up.
  UInt64 Deadline = 0;
  // Tie-breaker: of timers due at the same tick, the one set earliest (by SetTimer) goes first.
  UInt64 Seq = 0;
};

struct THook {
  HHOOK Handle = 0;
  int Kind = 0;
  HOOKPROC Proc = nullptr;
  // Cleared instead of erasing when unhooked while some hook is running (HookDepth > 0); such
  // entries are erased when the outermost hook call returns.
  bool Alive = true;
};

// Posted messages: a vector read from a moving head (compacted as it
// goes), so that posting and taking cost no allocation per message.
class TPostedQueue {
 public:
  // Items before head_ are already consumed, so the queue is empty once head_ reaches the end.
  bool empty() const { return head_ == items_.size(); }
  void push_back(TPosted&& p) { items_.push_back(std::move(p)); }
  TPosted* begin() { return items_.data() + head_; }
  TPosted* end() { return items_.data() + items_.size(); }
  // Erasing the front only advances head_ and frees its key table. The storage is cleared when all
  // is consumed, and compacted once at least 4096 are consumed and they make half or more: head
  // 4096 of 8000 items gives 8192 >= 8000, so 4096 are dropped.
  void erase(TPosted* it) {
    if (it == begin()) {
      it->Keys.reset();
      ++head_;
      if (head_ == items_.size()) {
        items_.clear();
        head_ = 0;
      } else if (head_ >= 4096 && head_ * 2 >= items_.size()) {
        items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
      }
      return;
    }
    // Erasing in the middle shifts the later items down without reallocating, so the pointer
    // passed in now points at the next item; Retrieve relies on this.
    items_.erase(items_.begin() + (it - items_.data()));
  }
  template <class Pred>
  void remove_if(Pred pred) {
    auto first = items_.begin() + static_cast<std::ptrdiff_t>(head_);
    items_.erase(std::remove_if(first, items_.end(), pred), items_.end());
  }
  void clear() {
    items_.clear();
    head_ = 0;
  }

 private:
  std::vector<TPosted> items_;
  std::size_t head_ = 0;
};

struct TQueueState {
  TPostedQueue Posted;
  // Events as delivered by EnqueueInput; RetrieveInput cooks them one at a time, only when its
  // scan runs past the cooked ones.
  std::deque<TRawInput> Raw;
  // Cooked events in arrival order, not yet taken; effect-only entries stay in line so they apply
  // in order.
  std::deque<TCooked> Cooked;
  bool QuitPending = false;
  int QuitCode = 0;
  std::vector<TTimerRec> Timers;
  UInt64 TimerSeq = 0;
  // Pre-incremented on use, so the first thread timer id handed out is 0x7F01.
  UINT_PTR NextThreadTimerId = 0x7F00;
  std::vector<THook> Hooks;  // newest last
  // Pre-incremented on use, so the first hook handle is 0x1001.
  HHOOK NextHook = 0x1000;
  // Number of hook procedures running now, counting nested calls through CallNextHookEx.
  int HookDepth = 0;
  // Name and id pairs; an id is 0xC000 plus the pair's index.
  std::vector<std::pair<String, UINT>> Registered;
  // Stack of modal windows pushed and popped by TModalScope; the back is the current one.
  std::vector<HWND> Modal;
  // Key table of the posted key message being handled, read in place of KeyState. It is reset when
  // input, paint or a timer message is taken, and when PeekMessageW finds nothing.
  std::optional<TKeyTable> KeyOverride;
  // Double clicks.
  HWND LastClickWnd = 0;
  UINT LastClickMsg = 0;
  DWORD LastClickTime = 0;
  TPoint LastClickPos{};
  // Nesting depth of SendGuarded calls; InSendMessage reports whether it is above zero.
  int InSend = 0;
  // Milliseconds allowed between the two presses of a double click.
  UINT DoubleClickTime = 500;
};
TQueueState queueState;
// Accessor for the queue's single state object.
inline TQueueState& Q() { return queueState; }

TExceptionHandler& ExceptionHandler() {
  // Function-local static, so the handler starts empty and outlives every call.
  static TExceptionHandler h = nullptr;
  return h;
}

UInt64 Now() { return CurrentClock().TickCount(); }

// A range of 0 to 0 means no filter: every message matches.
bool InRange(UINT msg, UINT lo, UINT hi) {
  if (lo == 0 && hi == 0) return true;
  return msg >= lo && msg <= hi;
}

// A null filter matches every window; -1 matches only thread messages (no window); any other
// filter matches that window or one IsDescendant relates to it.
bool MatchesWnd(HWND msgWnd, HWND filter) {
  if (!filter) return true;
  if (filter == static_cast<HWND>(-1)) return msgWnd == 0;
  return msgWnd == filter || IsDescendant(filter, msgWnd);
}

// Builds the MK_ flags of mouse messages from the down bits of KeyState.
Word MouseKeys() {
  const TKeyTable& k = KeyState;
  Word f = 0;
  if (k[VK_LBUTTON] & 0x80) f |= MK_LBUTTON;
  if (k[VK_RBUTTON] & 0x80) f |= MK_RBUTTON;
  if (k[VK_MBUTTON] & 0x80) f |= MK_MBUTTON;
  if (k[VK_SHIFT] & 0x80) f |= MK_SHIFT;
  if (k[VK_CONTROL] & 0x80) f |= MK_CONTROL;
  return f;
}

// A press sets the down bit and flips the toggle only on the up-to-down change, so auto-repeat
// presses leave the toggle alone; a release clears the down bit and keeps the toggle.
void SetKey(TKeyTable& k, Word vk, bool down) {
  auto set = [&](Word v) {
    if (down) {
      if (!(k[v] & 0x80)) k[v] ^= 0x01;  // toggles on each new press
      k[v] |= 0x80;
    } else {
      k[v] &= static_cast<Byte>(~0x80);
    }
  };
  set(vk);
  // A sided key drives its generic key too; on release the generic key is cleared here, and
  // ApplyKeyEvent sets it back if the other side is still down.
  switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
      set(VK_SHIFT);
      break;
    case VK_LCONTROL:
    case VK_RCONTROL:
      set(VK_CONTROL);
      break;
    case VK_LMENU:
    case VK_RMENU:
      set(VK_MENU);
      break;
  }
}

// The left/right variant of a generic modifier key.
Word SidedKey(Word vk, Byte scan, bool extended) {
  // Shift's side is told by its scan code, Control's and Alt's by the extended flag; other keys
  // are returned unchanged.
  if (vk == VK_SHIFT) return scan == 0x36 ? VK_RSHIFT : VK_LSHIFT;
  if (vk == VK_CONTROL) return extended ? VK_RCONTROL : VK_LCONTROL;
  if (vk == VK_MENU) return extended ? VK_RMENU : VK_LMENU;
  return vk;
}

// Records a key press or release in the given table under the sided code, keeping the generic
// modifier in step with both sides.
void ApplyKeyEvent(TKeyTable& k, const TInputEvent& e) {
  bool down = e.What == TInputEvent::Kind::KeyDown;
  Word sided = SidedKey(e.Vk, e.Scan, e.Extended);
  SetKey(k, sided, down);
  if (sided != e.Vk) {
    // The generic key follows both sides.
    Word other = 0;
    if (e.Vk == VK_SHIFT) other = sided == VK_LSHIFT ? VK_RSHIFT : VK_LSHIFT;
    if (e.Vk == VK_CONTROL) other = sided == VK_LCONTROL ? VK_RCONTROL : VK_LCONTROL;
    if (e.Vk == VK_MENU) other = sided == VK_LMENU ? VK_RMENU : VK_LMENU;
    // Example: both Shifts down, then left Shift released. SetKey clears VK_LSHIFT and VK_SHIFT,
    // but VK_RSHIFT is still down, so VK_SHIFT is set again.
    if (!down && other && (k[other] & 0x80)) k[e.Vk] |= 0x80;
  }
}

// Button 1 is right, 2 is middle, and any other value is left.
Word ButtonVk(int button) { return button == 1 ? VK_RBUTTON : button == 2 ? VK_MBUTTON : VK_LBUTTON; }

// Relies on each button's messages being laid out as down, up and double click at base, base + 1
// and base + 2. Example: right button released in the client area gives WM_RBUTTONDOWN + 1.
UINT ButtonMsg(int button, bool down, bool dbl, bool client) {
  UINT base = button == 1 ? WM_RBUTTONDOWN : button == 2 ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
  UINT m = down ? (dbl ? base + 2 : base) : base + 1;
  // Non-client messages keep the same layout, offset from WM_NCLBUTTONDOWN.
  if (!client) m = m - WM_LBUTTONDOWN + WM_NCLBUTTONDOWN;
  return m;
}

// Only visible, enabled top-level windows without WS_CHILD or WS_EX_NOACTIVATE can take
// activation.
bool Activatable(TWindow* w) {
  return w && !w->Parent && w->Visible() && w->Enabled() && !(w->Style & WS_CHILD) &&
         !(w->ExStyle & WS_EX_NOACTIVATE);
}

// Finds the window and hit code for a mouse event outside a capture.
HWND HitWindow(TPoint screen, int& hit) {
  // Starts at the deepest window under the point and walks up through parents that answer
  // HTTRANSPARENT.
  HWND h = DeepestWindowAt(screen, true);
  while (h) {
    TWindow* w = GetAlive(h);
    if (!w) return 0;
    // A disabled window is not asked; it gets HTERROR, which later turns the event into state
    // changes only.
    if (!w->Enabled()) {
      hit = HTERROR;
      return h;
    }
    // The result is narrowed to SHORT so negative hit codes such as HTTRANSPARENT keep their sign.
    hit = static_cast<int>(static_cast<SHORT>(SendGuarded(h, WM_NCHITTEST, 0, PointToLParam(screen))));
    if (hit != HTTRANSPARENT) return h;
    // Transparent: the window underneath (its parent here).
    w = Get(h);
    h = w ? w->Parent : 0;
  }
  return 0;
}

// Turns the raw event into a message. False when the event gives none and
// has no effects (dropped).
bool Cook(const TRawInput& raw, TCooked& out) {
  const TInputEvent& e = raw.Event;
  out.Raw = raw;
  out.Msg = MSG{};
  out.Msg.time = raw.Time;
  out.Msg.pt = e.Pos;
  using K = TInputEvent::Kind;
  switch (e.What) {
    case K::KeyDown:
    case K::KeyUp:
    // Keys get their target and lParam only in Take, because focus and key state may change before
    // then.
    case K::Char:
      out.Msg.message = e.What == K::Char ? WM_CHAR : (e.What == K::KeyDown ? WM_KEYDOWN : WM_KEYUP);
      out.Msg.pt = CursorPos;
      return true;  // target and details when taken
    case K::ImeStart:
    case K::ImeEnd:
    case K::Activate:
    case K::Moved:
    case K::Expose:
    case K::CaptureLost:
    case K::ExternalDrag:
      // These kinds produce no message; they stay queued so their effects happen in order with the
      // messages around them.
      out.NoMessage = true;
      return true;
    case K::Close:
      out.Msg.hwnd = e.Wnd;
      out.Msg.message = WM_SYSCOMMAND;
      out.Msg.wParam = SC_CLOSE;
      // A close request for a window already gone is dropped.
      return GetAlive(e.Wnd) != nullptr;
    case K::Wheel: {
      // The wheel goes to the focus window, else the active window, else the window under the
      // pointer.
      HWND t = GetFocus();
      if (!t) t = GetActiveWindow();
      if (!t) t = HitWindow(e.Pos, out.Hit);
      if (!t) {
        out.NoMessage = true;
        return true;
      }
      out.Msg.hwnd = t;
      out.Msg.message = WM_MOUSEWHEEL;
      out.Msg.lParam = PointToLParam(e.Pos);
      return true;
    }
    case K::MouseMove:
    case K::MouseDown:
    case K::MouseUp: {
      HWND target = GetCapture();
      int hit = HTCLIENT;
      bool client = true;
      if (!target) {
        target = HitWindow(e.Pos, hit);
        client = hit == HTCLIENT;
      }
      // Hover feedback follows moves only without capture; over a disabled window no window is
      // passed.
      if (e.What == K::MouseMove && !GetCapture()) HoverBars(hit == HTERROR ? 0 : target, hit, e.Pos);
      if (!target || hit == HTERROR) {
        // Over nothing of ours or over a disabled window: only the pointer
        // position and button state change.
        out.NoMessage = true;
        if (target && hit == HTERROR && e.What == K::MouseDown) MessageBeep(0);
        // A press outside every window of the program takes the activation
        // from an activated popup, as a click on another window would.
        if (!target && e.What == K::MouseDown && ActivatedPopup(Active)) ActivateNext(Active);
        return true;
      }
      TWindow* w = GetAlive(target);
      bool dbl = false;
      if (e.What == K::MouseDown) {
        // Activation of the clicked window's top-level window.
        if (!GetCapture()) {
          HWND root = RootOf(target);
          TWindow* r = Get(root);
          UINT downMsg = ButtonMsg(e.Button, true, false, client);
          // WM_MOUSEACTIVATE is sent only when the clicked top-level window is not active yet and
          // can be activated.
          if (root != Active && Activatable(r)) {
            LRESULT ma = SendGuarded(target, WM_MOUSEACTIVATE, static_cast<WPARAM>(root),
                                     MAKELPARAM(static_cast<Word>(hit), static_cast<Word>(downMsg)));
            if (ma != MA_NOACTIVATE && ma != MA_NOACTIVATEANDEAT) DoActivate(root, WA_CLICKACTIVE);
            // The eat answers drop the press itself; the activation choice above still happened.
            if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) {
              out.NoMessage = true;
              return true;
            }
          }
          // The window is looked up again because the handlers of the sends above may have
          // destroyed it.
          w = GetAlive(target);
          if (!w) {
            out.NoMessage = true;
            return true;
          }
        }
        // Double clicks are made on the clock.
        TQueueState& q = Q();
        UINT plain = ButtonMsg(e.Button, true, false, client);
        // The double-click area is centred on the first press: with SM_CXDOUBLECLK 4, the second
        // press may be up to 2 pixels either side.
        int dx = Metric(SM_CXDOUBLECLK) / 2, dy = Metric(SM_CYDOUBLECLK) / 2;
        // Non-client presses always pair up; client presses only when the window's class has
        // CS_DBLCLKS.
        bool wantsDbl = !client || (w->Class->Info.style & CS_DBLCLKS);
        // Example: two left presses 300 ms apart, 1 pixel apart, on the same window, with the
        // default 500 ms; the second becomes a double click and the record is cleared, so a third
        // press is a plain one again.
        if (q.LastClickWnd == target && q.LastClickMsg == plain && raw.Time - q.LastClickTime <= q.DoubleClickTime &&
            std::abs(e.Pos.X - q.LastClickPos.X) <= dx && std::abs(e.Pos.Y - q.LastClickPos.Y) <= dy && wantsDbl) {
          dbl = true;
          q.LastClickWnd = 0;
        } else {
          q.LastClickWnd = target;
          q.LastClickMsg = plain;
          q.LastClickTime = raw.Time;
          q.LastClickPos = e.Pos;
        }
      }
      // WM_SETCURSOR is sent only without capture, with the hit code and the mouse message in
      // lParam.
      if (!GetCapture()) {
        UINT mm = e.What == K::MouseMove ? (client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE)
                                         : ButtonMsg(e.Button, e.What == K::MouseDown, false, client);
        // The pointer is already where the cursor is asked for: a window
        // choosing the cursor of a control without a window of its own reads
        // the position under the pointer.
        CursorPos = e.Pos;
        SendGuarded(target, WM_SETCURSOR, static_cast<WPARAM>(target),
                    MAKELPARAM(static_cast<Word>(hit), static_cast<Word>(mm)));
        if (!GetAlive(target)) {
          out.NoMessage = true;
          return true;
        }
      }
      out.Msg.hwnd = target;
      out.Hit = hit;
      if (e.What == K::MouseMove) out.Msg.message = client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
      else out.Msg.message = ButtonMsg(e.Button, e.What == K::MouseDown, dbl, client);
      // Client messages carry the point relative to the client origin; non-client ones carry the
      // hit code in wParam and the screen point.
      if (client) {
        TPoint c = ClientScreenPos(Get(target));
        out.Msg.lParam = PointToLParam({e.Pos.X - c.X, e.Pos.Y - c.Y});
      } else {
        out.Msg.wParam = static_cast<WPARAM>(hit);
        out.Msg.lParam = PointToLParam(e.Pos);
      }
      return true;
    }
  }
  // Event kinds not handled above are dropped.
  return false;
}

// Applies a taken input event to the key state and the message's details.
// False when the message is dropped (no target, eaten by a hook).
bool Take(TCooked& c, MSG& msg) {
  const TInputEvent& e = c.Raw.Event;
  using K = TInputEvent::Kind;
  LastMessageTime = c.Raw.Time;
  switch (e.What) {
    case K::ImeStart:
      ImeOpen = true;
      return false;
    case K::ImeEnd:
      ImeOpen = false;
      return false;
    case K::Activate:
      // Activate with no window clears the activation; a window is activated only if Activatable
      // allows it.
      if (!e.Wnd) SetActiveWindow(0);
      else if (Activatable(GetAlive(e.Wnd))) DoActivate(e.Wnd, WA_ACTIVE);
      return false;
    case K::Moved:
      if (TWindow* w = GetAlive(e.Wnd)) {
        TRect r = e.Rect;
        // The back end reports the surface's rectangle.
        SetWindowPos(e.Wnd, 0, r.Left - w->Decor.Left, r.Top - w->Decor.Top,
                     r.Width() + w->Decor.Left + w->Decor.Right, r.Height() + w->Decor.Top + w->Decor.Bottom,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return false;
    case K::Expose:
      if (TWindow* w = GetAlive(e.Wnd)) MarkPresent(w, {0, 0, w->Surface.Width(), w->Surface.Height()});
      return false;
    case K::ExternalDrag:
      if (e.Drag) PlayExternalDrag(*e.Drag);
      return false;
    case K::CaptureLost: {
      // The loser is always told both, so that its drag or tracking loop
      // ends: WM_CANCELMODE first, then WM_CAPTURECHANGED when releasing
      // (unless its WM_CANCELMODE handler released or moved the capture,
      // which told it already).
      HWND c = GetCapture();
      // A capture-loss report for another top-level window is ignored.
      if (!c || (e.Wnd && RootOf(c) != e.Wnd)) return false;
      SendGuarded(c, WM_CANCELMODE, 0, 0);
      // Released only if the WM_CANCELMODE handler left the capture where it was.
      if (GetCapture() == c) ReleaseCapture();
      return false;
    }
    case K::KeyDown:
    case K::KeyUp: {
      bool down = e.What == K::KeyDown;
      // Alt's state before the event decides a release: releasing Alt itself still gives
      // WM_SYSKEYUP.
      bool altBefore = (KeyState[VK_MENU] & 0x80) != 0;
      Word sided = SidedKey(e.Vk, e.Scan, e.Extended);
      bool prev = (KeyState[sided] & 0x80) != 0;
      ApplyKeyEvent(KeyState, e);
      bool alt = (KeyState[VK_MENU] & 0x80) != 0;
      bool ctrl = (KeyState[VK_CONTROL] & 0x80) != 0;
      HWND target = GetFocus();
      // Alt without Control, or F10, makes a system key. Example: Alt+F gives WM_SYSKEYDOWN, while
      // Control+Alt gives WM_KEYDOWN.
      bool sys = down ? ((alt && !ctrl) || e.Vk == VK_F10) : ((altBefore && !ctrl) || e.Vk == VK_F10);
      // With no focus the active window gets the key, always as a system key.
      if (!target) {
        target = GetActiveWindow();
        sys = true;
      }
      // Repeat count 1 in the low bits, scan code from bit 16, extended flag at bit 24, AltMask
      // when Alt is down, previous-down at bit 30 and the release flag at bit 31.
      LongInt data = 1 | (static_cast<LongInt>(e.Scan) << 16) | (e.Extended ? (1 << 24) : 0);
      if (down ? alt : altBefore) data |= AltMask;
      // A release always has the previous-down bit; a press has it only when the key was already
      // down (a repeat).
      if (down ? prev : true) data |= (1 << 30);
      if (!down) data |= static_cast<LongInt>(0x80000000u);
      msg.hwnd = target;
      msg.message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
      msg.wParam = e.Vk;
      msg.lParam = data;
      msg.time = c.Raw.Time;
      msg.pt = CursorPos;
      if (!target) return false;
      // Keyboard hooks see the key first.
      if (CallHooksFor(WH_KEYBOARD, e.Vk, data)) return false;
      return GetAlive(target) != nullptr;
    }
    case K::Char: {
      HWND target = GetFocus();
      if (!target) target = GetActiveWindow();
      if (!target) return false;
      msg.hwnd = target;
      msg.message = WM_CHAR;
      msg.wParam = e.Unit;
      msg.lParam = 1;
      msg.time = c.Raw.Time;
      msg.pt = CursorPos;
      return true;
    }
    case K::Wheel:
      CursorPos = e.Pos;
      LastMessagePos = e.Pos;
      if (c.NoMessage) return false;
      msg = c.Msg;
      // Low word: MK_ flags; high word: the wheel delta, kept signed.
      msg.wParam = MAKEWPARAM(MouseKeys(), static_cast<Word>(static_cast<SHORT>(e.Delta)));
      if (!GetAlive(msg.hwnd)) return false;
      {
        MOUSEHOOKSTRUCT mh;
        mh.pt = e.Pos;
        mh.hwnd = msg.hwnd;
        mh.wHitTestCode = HTCLIENT;
        if (CallHooksFor(WH_MOUSE, msg.message, reinterpret_cast<LPARAM>(&mh))) return false;
      }
      return true;
    case K::MouseMove:
    case K::MouseDown:
    case K::MouseUp:
      CursorPos = e.Pos;
      LastMessagePos = e.Pos;
      // The button's state changes even when the event gives no message.
      if (e.What != K::MouseMove) SetKey(KeyState, ButtonVk(e.Button), e.What == K::MouseDown);
      if (c.NoMessage) return false;
      msg = c.Msg;
      if (!GetAlive(msg.hwnd)) return false;
      // Only client mouse messages get the MK_ flags; non-client ones keep the hit code in wParam.
      if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) msg.wParam = MouseKeys();
      {
        MOUSEHOOKSTRUCT mh;
        mh.pt = e.Pos;
        mh.hwnd = msg.hwnd;
        mh.wHitTestCode = static_cast<UINT>(c.Hit);
        if (CallHooksFor(WH_MOUSE, msg.message, reinterpret_cast<LPARAM>(&mh))) return false;
      }
      return true;
    case K::Close:
      msg = c.Msg;
      return GetAlive(msg.hwnd) != nullptr;
  }
  return false;
}

}  // namespace

// Walks the hooks newest first and calls only the first live hook of the kind; its result decides.
// EUiTestError passes through, and other exceptions go to HandleWindowException.
bool CallHooksFor(int kind, WPARAM wParam, LPARAM lParam) {
  TQueueState& q = Q();
  for (std::size_t i = q.Hooks.size(); i-- > 0;) {
    if (q.Hooks[i].Kind != kind || !q.Hooks[i].Alive) continue;
    HOOKPROC proc = q.Hooks[i].Proc;
    ++q.HookDepth;
    LRESULT r = 0;
    try {
      r = proc(HC_ACTION, wParam, lParam);
    } catch (const EUiTestError&) {
      --q.HookDepth;
      throw;
    } catch (...) {
      --q.HookDepth;
      HandleWindowException(nullptr);
      // Raised again so the common decrement below leaves HookDepth balanced.
      ++q.HookDepth;
    }
    --q.HookDepth;
    // Dead hooks are purged only when no hook is running, so the indexes of outer loops stay
    // valid.
    if (q.HookDepth == 0)
      q.Hooks.erase(std::remove_if(q.Hooks.begin(), q.Hooks.end(), [](const THook& h) { return !h.Alive; }),
                    q.Hooks.end());
    return r != 0;  // the first hook decides; it calls the next one itself
  }
  return false;
}

// Sends directly to the window procedure: an unknown window gives 0, and an exception gives 0
// after the handler runs, except EUiTestError, which passes on.
LRESULT SendGuarded(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWindow* w = Get(h);
  if (!w) return 0;
  ++Q().InSend;
  LRESULT r = 0;
  try {
    r = CallProc(w, msg, wParam, lParam);
  } catch (const EUiTestError&) {
    --Q().InSend;
    throw;
  } catch (...) {
    --Q().InSend;
    HandleWindowException(nullptr);
    return 0;
  }
  --Q().InSend;
  return r;
}

// Drops the window's posted messages and cooked messages aimed at it; effect-only entries stay.
void DropMessagesOf(HWND h) {
  Q().Posted.remove_if([h](const TPosted& m) { return m.Msg.hwnd == h; });
  auto& c = Q().Cooked;
  c.erase(std::remove_if(c.begin(), c.end(), [h](const TCooked& m) { return m.Msg.hwnd == h && !m.NoMessage; }),
          c.end());
}

void KillTimersOf(HWND h) {
  auto& t = Q().Timers;
  t.erase(std::remove_if(t.begin(), t.end(), [h](const TTimerRec& r) { return r.Wnd == h; }), t.end());
}

// Stamps the event and updates the async key state at once; KeyState waits until the event is
// taken.
void EnqueueInput(const TInputEvent& event) {
  TRawInput r;
  r.Event = event;
  r.Time = static_cast<DWORD>(Now());
  using K = TInputEvent::Kind;
  if (event.What == K::KeyDown || event.What == K::KeyUp) ApplyKeyEvent(AsyncKeyState, event);
  if (event.What == K::MouseDown || event.What == K::MouseUp)
    SetKey(AsyncKeyState, ButtonVk(event.Button), event.What == K::MouseDown);
  Q().Raw.push_back(r);
}

void SetWindowExceptionHandler(TExceptionHandler handler) { ExceptionHandler() = handler; }

// With no handler set the exception is swallowed.
void HandleWindowException(TObject* sender) {
  if (ExceptionHandler()) {
    ExceptionHandler()(sender);
    return;
  }
  // Without an application the exception is dropped; the loop goes on.
}

HWND CurrentModalWindow() { return Q().Modal.empty() ? 0 : Q().Modal.back(); }
// Scopes must end in reverse order of creation, since the destructor pops whatever window is on
// top.
TModalScope::TModalScope(HWND wnd) { Q().Modal.push_back(wnd); }
TModalScope::~TModalScope() { Q().Modal.pop_back(); }

// Earliest deadline of all timers, or none when there are no timers.
std::optional<UInt64> NextTimerDeadline() {
  std::optional<UInt64> best;
  for (auto& t : Q().Timers)
    if (!best || t.Deadline < *best) best = t.Deadline;
  return best;
}

// Checks the same sources as Retrieve, unfiltered; the timer check compares deadlines with the
// current tick.
bool QueueHasWork() {
  TQueueState& q = Q();
  if (!q.Posted.empty() || q.QuitPending || !q.Raw.empty() || !q.Cooked.empty()) return true;
  if (NextPaintWindow(0, false)) return true;
  UInt64 now = Now();
  for (auto& t : q.Timers)
    if (t.Deadline <= now) return true;
  return false;
}

namespace {

// Scans cooked events in order, cooking raw ones only when the scan runs past the end, and returns
// the first that matches the filter.
bool RetrieveInput(MSG* out, HWND filter, UINT lo, UINT hi, bool remove) {
  TQueueState& q = Q();
  bool keysWanted = InRange(WM_KEYDOWN, lo, hi) || InRange(WM_CHAR, lo, hi) || InRange(WM_SYSKEYDOWN, lo, hi) ||
                    InRange(WM_KEYUP, lo, hi);
  for (std::size_t i = 0;; ++i) {
    if (i >= q.Cooked.size()) {
      if (q.Raw.empty()) return false;
      TRawInput raw = q.Raw.front();
      q.Raw.pop_front();
      TCooked c;
      if (!Cook(raw, c)) continue;
      q.Cooked.push_back(c);
    }
    TCooked& c = q.Cooked[i];
    bool isKey = c.Msg.message >= WM_KEYFIRST && c.Msg.message <= WM_KEYLAST;
    bool matches;
    // An effect-only event matches only at the front, so it never applies ahead of messages before
    // it.
    if (c.NoMessage) {
      // Effects only: applied when everything before them was taken.
      matches = i == 0;
    } else if (isKey) {
      // A key's target is read from focus now, as Take will also do.
      HWND target = GetFocus() ? GetFocus() : GetActiveWindow();
      matches = keysWanted && MatchesWnd(target, filter);
    } else {
      matches = InRange(c.Msg.message, lo, hi) && MatchesWnd(c.Msg.hwnd, filter);
    }
    if (!matches) {
      // With no filter a nonmatching entry ends the search, so input is never taken out of order.
      if (lo == 0 && hi == 0 && !filter) return false;
      continue;
    }
    // Peeking without removal copies a message but still applies effect-only events, which go
    // through Take.
    if (!remove && !c.NoMessage) {
      *out = c.Msg;
      if (isKey) out->hwnd = GetFocus() ? GetFocus() : GetActiveWindow();
      return true;
    }
    TCooked taken = c;
    q.Cooked.erase(q.Cooked.begin() + static_cast<std::ptrdiff_t>(i));
    MSG m = taken.Msg;
    // Input is read against the live key table, not a posted key's.
    q.KeyOverride.reset();
    if (Take(taken, m)) {
      *out = m;
      return true;
    }
    if (!remove) return false;
    // Set to the largest size_t so the loop's increment brings it back to 0.
    i = static_cast<std::size_t>(-1);  // start again: effects may have changed things
  }
}

// Looks in fixed order: posted messages, quit, input, paint, then timers.
bool Retrieve(MSG* out, HWND filter, UINT lo, UINT hi, UINT flags) {
  TQueueState& q = Q();
  bool remove = (flags & PM_REMOVE) != 0;
  // Posted messages, first in first out; those of dead windows are dropped.
  for (TPosted* it = q.Posted.begin(); it != q.Posted.end();) {
    // Posted messages of vanished windows are dropped here; thread messages (no window) are kept.
    if (it->Msg.hwnd && !Get(it->Msg.hwnd)) {
      bool front = it == q.Posted.begin();
      q.Posted.erase(it);
      if (!front) {
        // Erasing in the middle shifted the rest down onto it.
      } else {
        it = q.Posted.begin();
      }
      continue;
    }
    if (InRange(it->Msg.message, lo, hi) && MatchesWnd(it->Msg.hwnd, filter)) {
      *out = it->Msg;
      if (remove) {
        // Taking a posted key puts its key table in force for GetKeyState while it is handled;
        // other posted messages clear it.
        if (it->Keys) q.KeyOverride = *it->Keys;
        else q.KeyOverride.reset();
        LastMessageTime = it->Msg.time;
        q.Posted.erase(it);
      }
      return true;
    }
    ++it;
  }
  // WM_QUIT comes only after every posted message, and only for a null or -1 window filter.
  if (q.QuitPending && InRange(WM_QUIT, lo, hi) && (!filter || filter == static_cast<HWND>(-1))) {
    *out = MSG{};
    out->message = WM_QUIT;
    out->wParam = static_cast<WPARAM>(q.QuitCode);
    out->time = static_cast<DWORD>(Now());
    if (remove) q.QuitPending = false;
    return true;
  }
  if (RetrieveInput(out, filter, lo, hi, remove)) return true;
  if (InRange(WM_PAINT, lo, hi)) {
    if (auto h = NextPaintWindow(filter, remove)) {
      *out = MSG{};
      out->hwnd = *h;
      out->message = WM_PAINT;
      out->time = static_cast<DWORD>(Now());
      out->pt = CursorPos;
      if (remove) q.KeyOverride.reset();
      return true;
    }
  }
  if (InRange(WM_TIMER, lo, hi) && !q.Timers.empty()) {
    UInt64 now = Now();
    TTimerRec* best = nullptr;
    // Picks the earliest due timer matching the filter; equal deadlines go by Seq.
    for (auto& t : q.Timers)
      if (t.Deadline <= now && MatchesWnd(t.Wnd, filter) && (!best || t.Deadline < best->Deadline ||
                                                             (t.Deadline == best->Deadline && t.Seq < best->Seq)))
        best = &t;
    if (best) {
      *out = MSG{};
      out->hwnd = best->Wnd;
      out->message = WM_TIMER;
      out->wParam = best->Id;
      // The callback travels in lParam so DispatchMessageW can call it.
      out->lParam = reinterpret_cast<LPARAM>(best->Proc);
      out->time = static_cast<DWORD>(now);
      out->pt = CursorPos;
      if (remove) {
        // Rescheduled from now: Elapse 100, due at 1200, taken at 1250, so next due at 1350.
        best->Deadline = now + best->Elapse;
        q.KeyOverride.reset();
        LastMessageTime = static_cast<DWORD>(now);
      }
      return true;
    }
  }
  return false;
}

// Flushes drawing and polls the back end; then, if still idle, waits until the next timer
// deadline, or with no timeout when no timers exist.
void WaitForWork() {
  FlushPresents();
  Backend().PollEvents();
  if (QueueHasWork()) return;
  std::optional<UInt64> timeout;
  if (auto d = NextTimerDeadline()) {
    UInt64 now = Now();
    timeout = *d > now ? *d - now : 0;
  }
  Backend().WaitForEvents(timeout, CurrentModalWindow());
}

}  // namespace
}  // namespace ui

using namespace ui;

// ---- Sending and posting ----------------------------------------------------

LRESULT SendMessageW(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (wnd == HWND_BROADCAST) {
    // Iterates over a copy, since handlers may create or destroy top-level windows.
    for (HWND t : std::vector<HWND>(TopLevels())) SendGuarded(t, msg, wParam, lParam);
    return 0;
  }
  return SendGuarded(wnd, msg, wParam, lParam);
}

BOOL PostMessageW(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A null window posts a thread message; an unknown window fails.
  if (wnd && !GetAlive(wnd)) return FALSE;
  TPosted p;
  p.Msg.hwnd = wnd;
  p.Msg.message = msg;
  p.Msg.wParam = wParam;
  p.Msg.lParam = lParam;
  p.Msg.time = LastMessageTime;  // the time of the message being handled
  p.Msg.pt = CursorPos;
  if (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) {
    // A posted key carries the key state of its posting.
    p.Keys = std::make_shared<TKeyTable>(Q().KeyOverride ? *Q().KeyOverride : KeyState);
  }
  Q().Posted.push_back(std::move(p));
  return TRUE;
}

BOOL SendNotifyMessageW(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!GetAlive(wnd)) return FALSE;
  SendGuarded(wnd, msg, wParam, lParam);
  return TRUE;
}

// The thread id is ignored; the message becomes a thread message of this queue.
BOOL PostThreadMessageW(DWORD, UINT msg, WPARAM wParam, LPARAM lParam) { return PostMessageW(0, msg, wParam, lParam); }

// Tries the queue, then polls the back end once and tries again.
BOOL PeekMessageW(MSG* msg, HWND wnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
  MSG m;
  if (Retrieve(&m, wnd, filterMin, filterMax, removeMsg)) {
    if (msg) *msg = m;
    return TRUE;
  }
  if (BackendCreated()) {
    Backend().PollEvents();
    if (Retrieve(&m, wnd, filterMin, filterMax, removeMsg)) {
      if (msg) *msg = m;
      return TRUE;
    }
  }
  // Nothing is being dispatched from the queue now: a posted key's
  // key state is over.
  Q().KeyOverride.reset();
  FlushPresents();
  return FALSE;
}

// Blocks in WaitForWork until a message arrives; returns FALSE only for WM_QUIT, which is still
// copied out.
BOOL GetMessageW(MSG* msg, HWND wnd, UINT filterMin, UINT filterMax) {
  MSG m;
  for (;;) {
    if (Retrieve(&m, wnd, filterMin, filterMax, PM_REMOVE)) break;
    WaitForWork();
  }
  if (msg) *msg = m;
  return m.message == WM_QUIT ? FALSE : TRUE;
}

// Translates with the posted key's table when one is in force, else the live one, taking the scan
// code from bits 16 to 23 of lParam; each unit produced is posted after the messages already
// posted.
BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
  const TKeyTable& keys = Q().KeyOverride ? *Q().KeyOverride : KeyState;
  Char buf[4];
  int n = ToUnicode(static_cast<UINT>(msg->wParam), (static_cast<UINT>(msg->lParam) >> 16) & 0xFF, keys.data(), buf, 4, 0);
  if (n <= 0) return FALSE;
  UINT charMsg = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  for (int i = 0; i < n; ++i) {
    TPosted p;
    p.Msg = *msg;
    p.Msg.message = charMsg;
    p.Msg.wParam = buf[i];
    // The character keeps the key data (scan code, keypad bit, Alt).
    p.Msg.lParam = msg->lParam;
    // A character gets a key table only when a posted key's table is in force.
    if (Q().KeyOverride) p.Keys = std::make_shared<TKeyTable>(*Q().KeyOverride);
    Q().Posted.push_back(std::move(p));
  }
  return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg) return 0;
  // A timer with a callback calls it directly with the current tick instead of the window
  // procedure.
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    try {
      proc(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(Now()));
    } catch (const EUiTestError&) {
      throw;
    } catch (...) {
      HandleWindowException(nullptr);
    }
    return 0;
  }
  // Thread messages have no window to go to and give 0.
  if (!msg->hwnd) return 0;
  return SendGuarded(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL WaitMessage() {
  if (!QueueHasWork()) WaitForWork();
  return TRUE;
}

// Only a flag and code: a later call replaces the code, and the quit is delivered after posted
// messages.
void PostQuitMessage(int exitCode) {
  Q().QuitPending = true;
  Q().QuitCode = exitCode;
}

LONG GetMessageTime() { return static_cast<LONG>(LastMessageTime); }
DWORD GetMessagePos() {
  // Both coordinates are cut to 16 bits.
  return MAKELONG(static_cast<Word>(static_cast<SHORT>(LastMessagePos.X)), static_cast<Word>(static_cast<SHORT>(LastMessagePos.Y)));
}

// The same masked status goes in both words; raw events set the key and mouse bits, and any cooked
// event sets QS_INPUT.
DWORD GetQueueStatus(UINT flags) {
  TQueueState& q = Q();
  DWORD s = 0;
  if (!q.Posted.empty()) s |= QS_POSTMESSAGE;
  for (auto& r : q.Raw) {
    using K = TInputEvent::Kind;
    if (r.Event.What == K::KeyDown || r.Event.What == K::KeyUp || r.Event.What == K::Char) s |= QS_KEY;
    if (r.Event.What == K::MouseMove) s |= QS_MOUSEMOVE;
    if (r.Event.What == K::MouseDown || r.Event.What == K::MouseUp || r.Event.What == K::Wheel) s |= QS_MOUSEBUTTON;
  }
  if (!q.Cooked.empty()) s |= QS_INPUT;
  if (NextPaintWindow(0, false)) s |= QS_PAINT;
  UInt64 now = Now();
  for (auto& t : q.Timers)
    if (t.Deadline <= now) s |= QS_TIMER;
  s &= flags;
  return MAKELONG(static_cast<Word>(s), static_cast<Word>(s));
}

BOOL InSendMessage() { return Q().InSend > 0; }

// Names compare as SameText does; the first registration of a name fixes its id, and 0 comes back
// for an empty name or once the ids past 0xFFFF would be needed.
UINT RegisterWindowMessage(const String& name) {
  if (name.empty()) return 0;
  auto& reg = Q().Registered;
  for (auto& r : reg)
    if (SameText(r.first, name)) return r.second;
  UINT id = 0xC000 + static_cast<UINT>(reg.size());
  if (id > 0xFFFF) return 0;
  reg.emplace_back(name, id);
  return id;
}

UINT RegisterWindowMessageW(LPCWSTR name) { return name ? RegisterWindowMessage(String(name)) : 0; }

// ---- Timers ---------------------------------------------------------------------

UINT_PTR SetTimer(HWND wnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  if (wnd && !GetAlive(wnd)) return 0;
  // Out-of-range periods are clamped to the USER_TIMER limits.
  elapse = std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  TQueueState& q = Q();
  // A thread timer with id 0, or an id not in use, gets a fresh id; a known id replaces that
  // timer.
  if (!wnd && (id == 0 || std::none_of(q.Timers.begin(), q.Timers.end(),
                                       [id](const TTimerRec& t) { return !t.Wnd && t.Id == id; })))
    id = ++q.NextThreadTimerId;
  for (auto& t : q.Timers)
    if (t.Wnd == wnd && t.Id == id) {
      t.Elapse = elapse;
      t.Proc = proc;
      t.Deadline = Now() + elapse;
      t.Seq = ++q.TimerSeq;
      // A window timer set with id 0 reports 1, though it is stored under 0.
      return wnd ? (id ? id : 1) : id;
    }
  TTimerRec t;
  t.Wnd = wnd;
  t.Id = id;
  t.Elapse = elapse;
  t.Proc = proc;
  t.Deadline = Now() + elapse;
  t.Seq = ++q.TimerSeq;
  q.Timers.push_back(t);
  return wnd ? (id ? id : 1) : id;
}

// Removes the timer matching both window and id exactly.
BOOL KillTimer(HWND wnd, UINT_PTR id) {
  auto& t = Q().Timers;
  for (auto it = t.begin(); it != t.end(); ++it)
    if (it->Wnd == wnd && it->Id == id) {
      t.erase(it);
      return TRUE;
    }
  return FALSE;
}

// ---- Hooks ------------------------------------------------------------------------

HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE, DWORD) {
  // Only keyboard and mouse hooks are kept; others and a null procedure give 0.
  if (!proc || (idHook != WH_KEYBOARD && idHook != WH_MOUSE)) return 0;
  THook h;
  h.Handle = ++Q().NextHook;
  h.Kind = idHook;
  h.Proc = proc;
  Q().Hooks.push_back(h);
  return h.Handle;
}

// Finds only live hooks, so a hook marked dead cannot be unhooked twice.
BOOL UnhookWindowsHookEx(HHOOK hook) {
  auto& hs = Q().Hooks;
  for (auto it = hs.begin(); it != hs.end(); ++it)
    if (it->Handle == hook && it->Alive) {
      if (Q().HookDepth > 0) it->Alive = false;  // removed when the calls return
      else hs.erase(it);
      return TRUE;
    }
  return FALSE;
}

// Calls the next older live hook of the same kind as the given one and returns its result; an
// unknown handle or the end of the chain gives 0.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  auto& hs = Q().Hooks;
  int kind = 0;
  std::size_t i = hs.size();
  for (std::size_t j = 0; j < hs.size(); ++j)
    if (hs[j].Handle == hook) {
      kind = hs[j].Kind;
      i = j;
      break;
    }
  if (i == hs.size()) return 0;
  while (i-- > 0) {
    if (hs[i].Kind != kind || !hs[i].Alive) continue;
    HOOKPROC proc = hs[i].Proc;
    ++Q().HookDepth;
    LRESULT r = 0;
    try {
      // Exceptions pass on to the caller's hook after HookDepth is restored.
      r = proc(code, wParam, lParam);
    } catch (...) {
      --Q().HookDepth;
      throw;
    }
    --Q().HookDepth;
    return r;
  }
  return 0;
}

// ---- Keyboard state ---------------------------------------------------------------

SHORT GetKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  const TKeyTable& k = Q().KeyOverride ? *Q().KeyOverride : KeyState;
  Byte b = k[static_cast<std::size_t>(vk)];
  // Example: byte 0x81 (down, toggled) gives 0xFF81, negative and odd; 0x01 gives 1.
  return static_cast<SHORT>(((b & 0x80) ? 0xFF80 : 0) | (b & 0x01));
}

SHORT GetAsyncKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  Byte b = AsyncKeyState[static_cast<std::size_t>(vk)];
  return static_cast<SHORT>((b & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* keyState) {
  if (!keyState) return FALSE;
  const TKeyTable& k = Q().KeyOverride ? *Q().KeyOverride : KeyState;
  std::copy(k.begin(), k.end(), keyState);
  return TRUE;
}

BOOL SetKeyboardState(const BYTE* keyState) {
  if (!keyState) return FALSE;
  // Exactly 256 bytes are read; the table in force is written too, so GetKeyState sees the change
  // either way.
  std::copy(keyState, keyState + 256, KeyState.begin());
  if (Q().KeyOverride) std::copy(keyState, keyState + 256, Q().KeyOverride->begin());
  return TRUE;
}

// The window handle is its own input context; the open state is one flag for all windows.
HIMC ImmGetContext(HWND wnd) { return GetAlive(wnd) ? static_cast<HIMC>(wnd) : 0; }
BOOL ImmReleaseContext(HWND, HIMC) { return TRUE; }
BOOL ImmGetOpenStatus(HIMC imc) { return imc && ImeOpen; }
BOOL ImmSetOpenStatus(HIMC imc, BOOL open) {
  if (!imc) return FALSE;
  ImeOpen = open != 0;
  return TRUE;
}

UINT GetDoubleClickTime() { return Q().DoubleClickTime; }
BOOL SetDoubleClickTime(UINT ms) {
  // Zero sets the default of 500 ms.
  Q().DoubleClickTime = ms ? ms : 500;
  return TRUE;
}

namespace ui {
// Resets the queue between tests: messages, input, timers, hooks and
// modal bookkeeping (the window table is left alone).
void ResetQueueState() {
  // Registered messages, the id counters and the double-click time are kept; only the listed state
  // is cleared.
  TQueueState& q = Q();
  q.Posted.clear();
  q.Raw.clear();
  q.Cooked.clear();
  q.QuitPending = false;
  q.Timers.clear();
  q.Hooks.clear();
  q.Modal.clear();
  q.KeyOverride.reset();
  q.LastClickWnd = 0;
  KeyState.fill(0);
  AsyncKeyState.fill(0);
  ImeOpen = false;
}
}  // namespace ui
