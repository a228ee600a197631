/*
 * Drives the window layer headless as a back end would. Each helper turns a mouse, key, wheel,
 * input-method or drag action into events on the layer's queue, then pumps the queue. While a
 * whenModal or whenIdle step runs, inStep_ is set: the helpers then only queue events, and the
 * loop that ran the step handles them. SetUp and DropAllWindows reset the back end, the
 * application, the top-level windows and the queue, so each test starts empty. MessageSpy hooks
 * either a control's WindowProc or a window's procedure; window spies are found through a static
 * map keyed by HWND.
 */
#include "UiFixture.h"

#include <map>

#include "QueuedKey.h"
#include "platform/ui/winsys/WindowCore.h"

using ui::TInputEvent;
using K = ui::TInputEvent::Kind;
using testsupport::QueueKey;

namespace {
// Fields not set keep TInputEvent's defaults; button 0 is the left button, as ButtonIndex maps it.
void Enqueue(K what, TPoint pos = {}, Integer button = 0) {
  TInputEvent e;
  e.What = what;
  e.Pos = pos;
  e.Button = button;
  ui::EnqueueInput(e);
}

// Left and any other button give 0, right gives 1, middle gives 2.
Integer ButtonIndex(TMouseButton b) { return b == TMouseButton::mbRight ? 1 : b == TMouseButton::mbMiddle ? 2 : 0; }

// Presses and releases both go in the same order: Ctrl, Shift, then Alt (VK_MENU).
void PressModifiers(TShiftState shift, bool down) {
  auto k = down ? K::KeyDown : K::KeyUp;
  if (shift.Contains(ssCtrl)) QueueKey(k, VK_CONTROL);
  if (shift.Contains(ssShift)) QueueKey(k, VK_SHIFT);
  if (shift.Contains(ssAlt)) QueueKey(k, VK_MENU);
}

// A function-local static, so the map exists before the first spy registers; the single static
// Proc uses it to find the spy for each window.
std::map<HWND, UiFixture::MessageSpy*>& Spies() {
  static std::map<HWND, UiFixture::MessageSpy*> s;
  return s;
}
}  // namespace

void UiFixture::SetUp() {
  RegisterUiClasses();
  ui::THeadlessBackend* h = ui::HeadlessBackend();
  // Every helper goes through the headless back end, so the test stops here without one.
  ASSERT_NE(h, nullptr) << "the window layer tests run headless (FERROWICK_UI=headless)";
  h->Reset();
  ResetApplication();
  // The top-level list is copied because DestroyWindow changes it while the loop walks it.
  for (HWND t : std::vector<HWND>(ui::TopLevels())) DestroyWindow(t);
  ui::ResetQueueState();
  // The cursor is set both through SetCursorPos and in ui::CursorPos, so a test's first move
  // starts from (0, 0).
  SetCursorPos(0, 0);
  ui::CursorPos = {0, 0};
}

void DropAllWindows() {
  // Active, focus and capture are cleared first, so destroying windows does not move activation or
  // focus through a test's handlers.
  ui::Active = 0;
  ui::Focus = 0;
  ui::Capture = 0;
  for (HWND t : std::vector<HWND>(ui::TopLevels())) DestroyWindow(t);
  ResetApplication();
  // A second pass takes down any top-level windows still there after ResetApplication.
  for (HWND t : std::vector<HWND>(ui::TopLevels())) DestroyWindow(t);
  ui::ResetQueueState();
}

std::string FormatBytes(IDataObject* Data, CLIPFORMAT Format) {
  FORMATETC fe{Format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM m;
  if (Data->GetData(&fe, &m) != S_OK) return "<none>";
  // The string holds the whole block as GlobalSize reports it, so a terminating zero inside the
  // block is part of the result.
  std::string b(static_cast<const char*>(GlobalLock(m.hGlobal)), GlobalSize(m.hGlobal));
  GlobalUnlock(m.hGlobal);
  ReleaseStgMedium(&m);
  return b;
}

void UiFixture::TearDown() {
  DropAllWindows();
  headless().Reset();
}

ui::THeadlessBackend& UiFixture::headless() { return *ui::HeadlessBackend(); }

TForm* UiFixture::newForm(Integer clientWidth, Integer clientHeight, TComponent* owner) {
  TForm* f = TForm::CreateNew<TForm>(owner ? owner : Application);
  // The outer bounds place the form at (100, 100), then the client size is set; with no owner
  // given, Application owns the form.
  f->SetBounds(100, 100, 400, 300);
  f->SetClientWidth(clientWidth);
  f->SetClientHeight(clientHeight);
  return f;
}

void UiFixture::show(TCustomForm* form) {
  form->Show();
  afterInput();
}

void UiFixture::afterInput() {
  // Inside a step the waiting loop handles the queued events once the step returns, so nothing is
  // pumped here.
  if (!inStep_) pump();
}

TPoint UiFixture::toScreen(TControl* c, TPoint at) { return c->ClientToScreen(at); }

void UiFixture::screenMove(TPoint p) {
  Enqueue(K::MouseMove, p);
  afterInput();
}
void UiFixture::screenDown(TPoint p, Integer button) {
  Enqueue(K::MouseDown, p, button);
  afterInput();
}
void UiFixture::screenUp(TPoint p, Integer button) {
  Enqueue(K::MouseUp, p, button);
  afterInput();
}

void UiFixture::mouseMove(TControl* c, TPoint at) { screenMove(toScreen(c, at)); }

void UiFixture::mouseDown(TControl* c, TPoint at, TMouseButton button) {
  TPoint p = toScreen(c, at);
  // The pointer moves to the point before pressing, so hover and hit-test state match the press.
  Enqueue(K::MouseMove, p);
  Enqueue(K::MouseDown, p, ButtonIndex(button));
  afterInput();
}

void UiFixture::mouseUp(TControl* c, TPoint at, TMouseButton button) {
  TPoint p = toScreen(c, at);
  Enqueue(K::MouseMove, p);
  Enqueue(K::MouseUp, p, ButtonIndex(button));
  afterInput();
}

void UiFixture::clickAt(TControl* c, TPoint at, TShiftState shift, TMouseButton button) {
  TPoint p = toScreen(c, at);
  // Modifiers are pressed before the move and released after the button release, so every event of
  // the click sees them held.
  PressModifiers(shift, true);
  Enqueue(K::MouseMove, p);
  Enqueue(K::MouseDown, p, ButtonIndex(button));
  Enqueue(K::MouseUp, p, ButtonIndex(button));
  PressModifiers(shift, false);
  afterInput();
}

void UiFixture::click(TControl* c, TShiftState shift, TMouseButton button) {
  // Integer division finds the centre: a 75 x 23 control is clicked at (37, 11).
  clickAt(c, {c->Width() / 2, c->Height() / 2}, shift, button);
}

void UiFixture::doubleClick(TControl* c, TPoint at) {
  TPoint p = toScreen(c, at);
  Enqueue(K::MouseMove, p);
  // Two left-button press-release pairs at one point, with the virtual clock not moved in between.
  Enqueue(K::MouseDown, p);
  Enqueue(K::MouseUp, p);
  Enqueue(K::MouseDown, p);
  Enqueue(K::MouseUp, p);
  afterInput();
}

void UiFixture::drag(TControl* c, TPoint from, TPoint to, Integer steps) {
  TPoint a = toScreen(c, from), b = toScreen(c, to);
  Enqueue(K::MouseMove, a);
  Enqueue(K::MouseDown, a);
  // The steps are linear with integer division, and i = steps lands exactly on b. With a = (10,
  // 10), b = (30, 20) and 4 steps the moves are (15, 12), (20, 15), (25, 17), (30, 20). With steps
  // 0 or less the loop never runs, so only the press and the release are queued.
  for (Integer i = 1; i <= steps; ++i)
    Enqueue(K::MouseMove, {a.X + (b.X - a.X) * i / steps, a.Y + (b.Y - a.Y) * i / steps});
  Enqueue(K::MouseUp, b);
  afterInput();
}

void UiFixture::wheel(TControl* c, Integer notches, TShiftState shift) {
  TPoint p = toScreen(c, {c->Width() / 2, c->Height() / 2});
  PressModifiers(shift, true);
  Enqueue(K::MouseMove, p);
  TInputEvent e;
  e.What = K::Wheel;
  e.Pos = p;
  // WHEEL_DELTA is 120 per notch, so 3 notches send 360; negative notches give a negative delta.
  e.Delta = notches * WHEEL_DELTA;
  ui::EnqueueInput(e);
  PressModifiers(shift, false);
  afterInput();
}

void UiFixture::keyDown(Word vk) {
  QueueKey(K::KeyDown, vk);
  afterInput();
}

void UiFixture::keyUp(Word vk) {
  QueueKey(K::KeyUp, vk);
  afterInput();
}

void UiFixture::key(Word vk, TShiftState shift) {
  PressModifiers(shift, true);
  QueueKey(K::KeyDown, vk);
  QueueKey(K::KeyUp, vk);
  PressModifiers(shift, false);
  afterInput();
}

void UiFixture::type(const String& text) {
  for (Char ch : text) {
    // VkKeyScanW puts the virtual key in the low byte; bit 0x100 asks for Shift and 0x200 for
    // Ctrl. For example, 0x141 means key 0x41 with Shift held.
    SHORT scan = VkKeyScanW(ch);
    // A newline becomes Enter whatever VkKeyScanW returns for it. A character the layout lacks
    // (-1) is queued as a bare Char event holding its UTF-16 unit.
    if (scan == -1 || ch == u'\n') {
      if (ch == u'\n') {
        QueueKey(K::KeyDown, VK_RETURN);
        QueueKey(K::KeyUp, VK_RETURN);
        continue;
      }
      TInputEvent e;
      e.What = K::Char;
      e.Unit = ch;
      ui::EnqueueInput(e);
      continue;
    }
    Word vk = static_cast<Word>(scan & 0xFF);
    TShiftState shift;
    if (scan & 0x100) shift += ssShift;
    if (scan & 0x200) shift += ssCtrl;
    PressModifiers(shift, true);
    QueueKey(K::KeyDown, vk);
    QueueKey(K::KeyUp, vk);
    PressModifiers(shift, false);
  }
  // Every key of the text is queued first, and the queue is pumped only once.
  afterInput();
}

void UiFixture::imeCommit(const String& text, Word committingKey) {
  Enqueue(K::ImeStart);
  QueueKey(K::KeyDown, VK_PROCESSKEY);
  // The characters are Char events with no key of their own, placed between ImeStart and ImeEnd.
  for (Char ch : text) {
    TInputEvent e;
    e.What = K::Char;
    e.Unit = ch;
    ui::EnqueueInput(e);
  }
  Enqueue(K::ImeEnd);
  QueueKey(K::KeyUp, committingKey);
  afterInput();
}

void UiFixture::imeStart() {
  Enqueue(K::ImeStart);
  afterInput();
}

void UiFixture::imeEnd() {
  Enqueue(K::ImeEnd);
  afterInput();
}

void UiFixture::pump() {
  // Idle work can post more messages, so processing repeats until the queue reports no work, for
  // at most 100000 rounds. With no Application, a plain Peek/Dispatch loop stands in. Presents are
  // flushed once at the end, so the surfaces pixel reads are current.
  for (int guard = 0; guard < 100000; ++guard) {
    if (Application) {
      Application->ProcessMessages();
      Application->DoIdle();
    } else {
      MSG m;
      while (PeekMessageW(&m, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
      }
    }
    if (!ui::QueueHasWork()) break;
  }
  ui::FlushPresents();
}

void UiFixture::advance(UInt64 ms) {
  TFakeClock& clock = headless().VirtualClock();
  UInt64 target = clock.TickCount() + ms;
  // Inside a step only the clock moves, and the waiting loop fires the timers.
  if (inStep_) {
    clock.SetTickCount(target);
    return;
  }
  pump();
  // The clock jumps to each due deadline in turn, pumping after each so messages a timer posts are
  // handled before the next timer fires. Example: clock 1000, timers due at 1100 and 1300,
  // advance(500): the clock goes to 1100, then 1300, then 1500. A deadline already past fires
  // without moving the clock back.
  for (;;) {
    auto next = ui::NextTimerDeadline();
    if (!next || *next > target) break;
    if (*next > clock.TickCount()) clock.Advance(*next - clock.TickCount());
    pump();
  }
  if (target > clock.TickCount()) clock.Advance(target - clock.TickCount());
  pump();
}

void UiFixture::whenModal(TCustomForm* form, std::vector<std::function<void()>> steps) {
  for (auto& s : steps)
    headless().WhenIdle(
        [form](HWND w) { return form->HandleAllocated() && w == form->Handle(); },
        [this, s] {
          inStep_ = true;
          try {
            s();
          } catch (...) {
            // inStep_ is cleared before rethrowing, so helpers called after a failed step pump
            // again.
            inStep_ = false;
            throw;
          }
          inStep_ = false;
        });
}

void UiFixture::whenIdle(std::vector<std::function<void()>> steps) {
  for (auto& s : steps)
    headless().WhenIdle(nullptr, [this, s] {
      inStep_ = true;
      try {
        s();
      } catch (...) {
        inStep_ = false;
        throw;
      }
      inStep_ = false;
    });
}

DWORD UiFixture::externalDrag(ui::TExternalDragStep::Kind what, TPoint screen, const ui::TExternalClipboard& data,
                              DWORD allowed, DWORD keys) {
  ui::TExternalDragStep step;
  step.What = what;
  step.Pos = screen;
  step.Allowed = allowed;
  step.KeyState = keys;
  step.Data = data;
  // The shared_ptr keeps the slot alive if the back end calls Answer after this returns. Inside a
  // step nothing is pumped, so the 0xFFFFFFFF marker comes back unchanged.
  auto answered = std::make_shared<DWORD>(0xFFFFFFFFu);  // not answered yet
  step.Answer = [answered](DWORD effect) { *answered = effect; };
  ui::EnqueueExternalDrag(std::move(step));
  afterInput();
  return *answered;
}

void UiFixture::answerNext(Integer result, const String& kind, const String& value) {
  headless().ScriptAnswer(kind, result, value);
}

const std::vector<ui::TDialogRecord>& UiFixture::dialogLog() { return headless().DialogLog(); }

COLORREF UiFixture::pixel(TControl* c, Integer x, Integer y) {
  if (!inStep_) pump();
  // A non-windowed control is read through its parent, offset by its Left and Top within that
  // parent.
  TWinControl* w = DynCast<TWinControl>(c);
  TPoint off{};
  if (!w) {
    w = c->Parent();
    off = {c->Left(), c->Top()};
  }
  if (!w || !w->HandleAllocated()) return CLR_INVALID;
  ui::TWindow* win = ui::Get(w->Handle());
  TPoint sp = ui::SurfacePos(win);
  TSurface s = ui::WindowSurface(ui::RootOf(w->Handle()));
  // The surface point adds up the window's place on the root surface, the client origin, that
  // offset and (x, y). For example, surface position (8, 30), client origin (0, 0), a label at
  // (10, 20) and (2, 2) read (20, 52).
  DWORD rgb = s.PixelRGB(sp.X + win->Client.Left + off.X + x, sp.Y + win->Client.Top + off.Y + y);
  if (rgb == 0xFFFFFFFF) return CLR_INVALID;
  // The surface gives 0x00RRGGBB, which is rearranged into COLORREF's 0x00BBGGRR.
  return RGB(static_cast<Byte>(rgb >> 16), static_cast<Byte>(rgb >> 8), static_cast<Byte>(rgb));
}

bool UiFixture::screenshot(TCustomForm* form, const String& fileName) {
  // This pumps even inside a step, so pending paints reach the surface before saving.
  pump();
  return form->HandleAllocated() && SaveWindowToPng(form->Handle(), fileName);
}

// ---- MessageSpy ----------------------------------------------------------------------------

UiFixture::MessageSpy::MessageSpy(TControl* c) : control_(c), saved_(c->WindowProc) {
  // The previous WindowProc is kept in saved_; Hooked forwards to it and the destructor restores
  // it.
  c->WindowProc = TWndMethod(this, &MessageSpy::Hooked);
}

UiFixture::MessageSpy::MessageSpy(HWND wnd) : wnd_(wnd) {
  // The spy registers before the procedure is swapped, so Proc finds it from the first message on.
  Spies()[wnd] = this;
  savedProc_ = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(wnd, GWL_WNDPROC));
  SetWindowLongPtrW(wnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&MessageSpy::Proc));
}

UiFixture::MessageSpy::~MessageSpy() {
  if (control_) control_->WindowProc = saved_;
  if (wnd_) {
    // The procedure is put back only if the window still exists, but the map entry is always
    // erased, so Proc no longer reaches this spy.
    if (IsWindow(wnd_)) SetWindowLongPtrW(wnd_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(savedProc_));
    Spies().erase(wnd_);
  }
}

void UiFixture::MessageSpy::Hooked(TMessage& m) {
  // The handle is recorded only for a windowed control whose handle is allocated, and 0 otherwise.
  Messages.push_back({control_ && control_->Is<TWinControl>() && static_cast<TWinControl*>(control_)->HandleAllocated()
                          ? static_cast<TWinControl*>(control_)->Handle()
                          : 0,
                      m.Msg, m.WParam, m.LParam});
  saved_(m);
}

LRESULT UiFixture::MessageSpy::Proc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
  auto it = Spies().find(wnd);
  // A window with no spy falls back to DefWindowProcW.
  if (it == Spies().end()) return DefWindowProcW(wnd, msg, w, l);
  MessageSpy* s = it->second;
  s->Messages.push_back({wnd, msg, w, l});
  return CallWindowProcW(s->savedProc_, wnd, msg, w, l);
}

std::vector<UINT> UiFixture::MessageSpy::Only(std::initializer_list<UINT> wanted) const {
  std::vector<UINT> r;
  // Recorded order and repeats are kept, so two WM_PAINT messages give two entries.
  for (auto& m : Messages)
    if (std::find(wanted.begin(), wanted.end(), m.Msg) != wanted.end()) r.push_back(m.Msg);
  return r;
}
