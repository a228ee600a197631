// TApplication (the message loop, key and hint pre-processing, exception
// handling, forms made for the program), TScreen, TMonitor and THintWindow.
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/core/FileUtils.h"
#include "platform/core/StringList.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Threads.h"
#include "platform/graphics/DisplayResolution.h"
#include "platform/graphics/GdiText.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/dialogs/DialogMessageBox.h"
#include "platform/ui/winsys/ClassRegistration.h"
#include "platform/ui/winsys/WindowCore.h"

TApplication* Application = nullptr;
TScreen* Screen = nullptr;
THintWindowClass HintWindowClass = nullptr;

namespace {

// Stored in hintTimerKind_ so that HintTimerProc knows whether the timer's expiry shows the hint
// or cancels it.
constexpr Integer kHintShow = 1, kHintHide = 2;

// Installed as the window exception handler by the constructor. It forwards to whatever
// Application currently is and does nothing once Application is null.
void RouteWindowException(TObject* Sender) {
  if (Application) Application->HandleException(Sender);
}

// Creates Screen before Application during static initialisation, the same order ResetApplication
// uses when it rebuilds both.
struct TGlobalsInit {
  TGlobalsInit() {
    Screen = new TScreen(nullptr);
    Application = new TApplication(nullptr);
  }
} globalsInit;

// Walks up from c to the first control with ShowHint set. Answers null when there is none or when
// that control is being designed.
TControl* HintControlOf(TControl* c) {
  while (c && !c->ShowHint()) c = c->Parent();
  if (c && c->ComponentState().Contains(TComponentStateItem::csDesigning)) return nullptr;
  return c;
}

// Answers the hint of c or of its nearest ancestor with a non-empty one. Answers an empty string
// when none has a hint.
String HintOf(TControl* c) {
  while (c && c->Hint().empty()) c = c->Parent();
  return c ? c->Hint() : String();
}

// Whether an error box's text gets a full stop: a text ending in a
// character whose code is above the full stop's gets one (below it, a
// bracket or a line break, it never did), unless that character already
// ends a sentence (the full stop itself and "!" lie below).
bool TakesFullStop(const String& msg) {
  static constexpr std::u16string_view kSentenceEnds = u"。！？?…";
  // "Error" ends in 'r', which is above '.', so it gets a full stop. "Done." ends in '.', which is
  // not above itself, and "Failed)" ends in ')', which is below '.', so neither changes.
  return !msg.empty() && msg.back() > u'.' && kSentenceEnds.find(msg.back()) == std::u16string_view::npos;
}

}  // namespace

// ---- TApplication -------------------------------------------------------------------------

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
  // The destructor removes this hook only when the dying object is the global Application.
  ui::SetWindowExceptionHandler(&RouteWindowException);
  ui::InstallDialogMessageBox();
  ApplicationHandleException = TNotifyEvent(this, &TApplication::HandleException);
  // Fills the hint window class only when it is unset, so a class assigned earlier is kept.
  if (!HintWindowClass) HintWindowClass = THintWindow::StaticClass();
}

TApplication::~TApplication() {
  StopHintTimer();
  if (hintWindow_) {
    // The pointer is cleared before Free, so nothing reached while the window is freed finds it
    // still stored.
    THintWindow* h = hintWindow_;
    hintWindow_ = nullptr;
    h->Free();
  }
  if (handle_) {
    DestroyWindow(handle_);
    handle_ = 0;
  }
  // Only the instance that the globals point to unhooks them; destroying any other TApplication
  // leaves them in place.
  if (Application == this) {
    ui::SetWindowExceptionHandler(nullptr);
    ApplicationHandleException = nullptr;
  }
}

HWND TApplication::Handle() {
  // The window is made lazily and made again if it was destroyed behind the pointer's back, since
  // IsWindow then fails.
  if (handle_ && IsWindow(handle_)) return handle_;
  ui::RegisterClassOnce({.lpfnWndProc = DefWindowProcW, .lpszClassName = u"TApplication"});
  // No WS_VISIBLE and nothing ever shows it, so no back end maps it.
  handle_ = CreateWindowExW(WS_EX_TOOLWINDOW, u"TApplication", title_.c_str(), WS_POPUP | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                            0, 0, 0, nullptr);
  return handle_;
}

void TApplication::Initialize() {
  // Exceptions of data modules' OnCreate and of notifications come here.
  ApplicationHandleException = TNotifyEvent(this, &TApplication::HandleException);
}

void TApplication::CreateForm(TClass InstanceClass, TComponent** Reference,
                              TComponent* (*Make)(TComponent*)) {
  // Make gets this as owner, so the application owns every form it creates.
  TComponent* instance = Make(this);
  if (Reference) *Reference = instance;  // set before the form's OnCreate runs
  try {
    instance->AfterConstruction();
  } catch (...) {
    // When the form's construction throws, the reference is reset and the half-made form freed
    // before the exception goes on.
    if (Reference) *Reference = nullptr;
    instance->Free();
    throw;
  }
  (void)InstanceClass;
  // The first TForm created becomes the main form, and its window is created at once.
  if (!mainForm_)
    if (auto* f = DynCast<TForm>(instance)) {
      f->HandleNeeded();
      mainForm_ = f;
    }
}

void TApplication::CreateForm(TClass InstanceClass, TComponent** Reference) {
  // Unlike the overload above, this one calls no AfterConstruction, and Reference gets null when
  // the factory's object is not a TComponent.
  if (!InstanceClass || !InstanceClass->Factory) throw EInvalidOperation(u"Cannot create an instance of that class");
  TObject* o = InstanceClass->Factory(this);
  auto* c = DynCast<TComponent>(o);
  if (Reference) *Reference = c;
  if (!mainForm_)
    if (auto* f = DynCast<TForm>(c)) {
      f->HandleNeeded();
      mainForm_ = f;
    }
}

void TApplication::Run() {
  runningMessageLoop_ = true;
  // Resets runningMessageLoop_ on every exit from Run, including one by exception.
  struct TDone {
    bool& f;
    ~TDone() { f = false; }
  } done{runningMessageLoop_};
  if (mainForm_ && showMainForm_) {
    if (mainForm_->WindowState() == TWindowState::wsMinimized) Minimize();
    else mainForm_->SetVisible(true);
  }
  // Loops until WM_QUIT sets terminated_. Test errors leave Run, and every other exception is
  // reported and the loop goes on. HandleException rethrows the current exception, so it may only
  // be called inside a catch.
  while (!terminated_) {
    try {
      HandleMessage();
    } catch (const ui::EUiTestError&) {
      throw;
    } catch (...) {
      HandleException(this);
    }
  }
}

bool TApplication::IsKeyMsg(TMsg& Msg) {
  if (Msg.message < WM_KEYFIRST || Msg.message > WM_KEYLAST) return false;
  // The target is the capture window or else the nearest ancestor of Msg.hwnd that FindControl
  // knows, falling back to Msg.hwnd. It gets CN_BASE + message, and a non-zero reply means the key
  // was consumed and is not dispatched.
  HWND wnd = GetCapture();
  if (!wnd) {
    wnd = Msg.hwnd;
    while (wnd && !FindControl(wnd)) wnd = GetParent(wnd);
    if (!wnd) wnd = Msg.hwnd;
  }
  if (!wnd) return false;
  return SendMessageW(wnd, CN_BASE + Msg.message, Msg.wParam, Msg.lParam) != 0;
}

bool TApplication::IsDlgMsg(TMsg&) { return false; }

bool TApplication::IsHintMsg(TMsg& Msg) {
  // Keys, clicks and activation cancel a showing hint, but it answers false so the message is
  // still dispatched.
  if (hintWindow_ && hintWindow_->IsHintMsg(Msg)) CancelHint();
  return false;
}

void TApplication::UpdateMouseControl(TMsg& Msg) {
  (void)Msg;
  POINT p;
  GetCursorPos(&p);
  TControl* c = FindDragTarget(p, true);
  if (c && c->ComponentState().Contains(TComponentStateItem::csDesigning)) c = nullptr;
  if (c == mouseControl_) return;
  TControl* old = mouseControl_;
  mouseControl_ = c;
  if (old) old->Perform(CM_MOUSELEAVE, 0, 0);
  // The leave message may run code that changes mouseControl_, so enter is sent only if c is still
  // current.
  if (mouseControl_ == c && c) c->Perform(CM_MOUSEENTER, 0, 0);
}

bool TApplication::ProcessMessage(TMsg& Msg) {
  // Answers false only when the queue is empty, which is what lets callers tell when to idle.
  if (!PeekMessageW(&Msg, 0, 0, 0, PM_REMOVE)) return false;
  if (Msg.message == WM_QUIT) {
    terminated_ = true;
    return true;
  }
  bool handled = false;
  if (OnMessage) OnMessage(Msg, handled);
  if (Msg.message == WM_MOUSEMOVE || Msg.message == WM_NCMOUSEMOVE) UpdateMouseControl(Msg);
  // IsHintMsg always runs first. A message that OnMessage marked handled is neither routed as a
  // key nor dispatched.
  if (!IsHintMsg(Msg) && !handled && !IsKeyMsg(Msg) && !IsDlgMsg(Msg)) {
    TranslateMessage(&Msg);
    DispatchMessageW(&Msg);
  }
  return true;
}

void TApplication::ProcessMessages() {
  TMsg msg;
  // Drains the queue without ever idling or waiting.
  while (ProcessMessage(msg)) {
  }
}

void TApplication::HandleMessage() {
  TMsg msg;
  if (!ProcessMessage(msg)) Idle(msg);
}

// Unlike UpdateMouseControl, this has no re-check after the leave message. It always answers true
// and reports the control under the cursor through Control.
bool TApplication::DoMouseIdle(TControl*& Control) {
  POINT p;
  GetCursorPos(&p);
  Control = FindDragTarget(p, true);
  if (Control && Control->ComponentState().Contains(TComponentStateItem::csDesigning)) Control = nullptr;
  if (Control != mouseControl_) {
    TControl* old = mouseControl_;
    mouseControl_ = Control;
    if (old) old->Perform(CM_MOUSELEAVE, 0, 0);
    if (mouseControl_) mouseControl_->Perform(CM_MOUSEENTER, 0, 0);
  }
  return true;
}

void TApplication::DoActionIdle() {
  // Only forms with a window that is visible and enabled update their actions. The count is read
  // again on each pass, and nothing happens without a Screen.
  for (Integer i = 0; Screen && i < Screen->CustomFormCount(); ++i) {
    TCustomForm* f = Screen->CustomForms(i);
    if (f->HandleAllocated() && IsWindowVisible(f->Handle()) && IsWindowEnabled(f->Handle())) f->InitiateAction();
  }
}

void TApplication::Idle(const TMsg&) {
  // Blocks for the next message only when idle work reports itself done.
  if (DoIdle()) WaitMessage();
}

bool TApplication::DoIdle() {
  TControl* c = nullptr;
  DoMouseIdle(c);
  // The application hint follows the long hint of the control under the cursor, or empty when
  // there is none.
  SetHint(c ? GetLongHint(HintOf(c)) : String());
  bool done = true;
  try {
    // OnIdle may clear done to be called again without waiting, and action updates then wait for a
    // later idle pass.
    if (OnIdle) OnIdle(this, done);
    if (done) DoActionIdle();
    // What other threads queued for the main thread runs here, in the main
    // loop or a modal one; having run something, the loop looks again
    // before it waits.
    if (CheckSynchronize()) done = false;
  } catch (const ui::EUiTestError&) {
    throw;
  } catch (...) {
    HandleException(this);
  }
  return done;
}

// Only posts WM_QUIT, so Run stops after ProcessMessage takes that message, not at once.
void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::BringToFront() {
  if (mainForm_ && mainForm_->HandleAllocated()) SetActiveWindow(mainForm_->Handle());
}

HWND TApplication::MainFormHandle() { return mainForm_ && mainForm_->HandleAllocated() ? mainForm_->Handle() : 0; }

HWND TApplication::ActiveFormHandle() {
  // Falls back from the system's active window to the screen's active form and then to the main
  // form, and answers 0 if none has a window.
  HWND a = GetActiveWindow();
  if (a) return a;
  if (Screen && Screen->ActiveCustomForm() && Screen->ActiveCustomForm()->HandleAllocated())
    return Screen->ActiveCustomForm()->Handle();
  return MainFormHandle();
}

String TApplication::ExeName() const {
  if (!exeName_.empty()) return exeName_;
  return ParamStr(0);
}

void TApplication::HandleException(TObject* Sender) {
  // Cancels any mouse capture first, so a drag or tracking loop does not survive the error.
  if (HWND c = GetCapture()) SendMessageW(c, WM_CANCELMODE, 0, 0);
  try {
    throw;
  } catch (const ui::EUiTestError&) {
    throw;
  } catch (EAbort&) {
  } catch (Exception& e) {
    if (OnException) OnException(Sender, &e);
    else ShowException(&e);
  } catch (const std::exception& e) {
    // Non-VCL exceptions are wrapped so that handlers always receive an Exception carrying what()
    // as its message.
    Exception wrapped(e.what());
    if (OnException) OnException(Sender, &wrapped);
    else ShowException(&wrapped);
  } catch (...) {
    Exception wrapped(u"Unknown exception"s);
    if (OnException) OnException(Sender, &wrapped);
    else ShowException(&wrapped);
  }
}

void TApplication::ShowException(Exception* E) {
  // A null E gives an empty message.
  String msg = E ? E->Message : String();
  if (TakesFullStop(msg)) msg += u'.';
  // Without a display the box answers itself unseen: its text goes to the
  // standard error stream too, so that the error is seen.
  if (ui::Backend().Headless()) {
    std::fprintf(stderr, "[%s] %s\n", StringToUtf8(BoxCaption(nullptr)).c_str(), StringToUtf8(msg).c_str());
    std::fflush(stderr);
  }
  MessageBox(msg.c_str(), nullptr, MB_OK | MB_ICONSTOP);
}

String TApplication::BoxCaption(const Char* Caption) {
  String cap = Caption ? String(Caption) : title_;
  // Uses the explicit caption, else the title, else the executable's file name without extension.
  // For example, "C:\apps\editor.exe" gives "editor".
  return cap.empty() ? ChangeFileExt(ExtractFileName(ExeName()), String()) : cap;
}

Integer TApplication::MessageBox(const Char* Text, const Char* Caption, Integer Flags) {
  return MessageBoxW(ActiveFormHandle(), Text, BoxCaption(Caption).c_str(), static_cast<UINT>(Flags));
}

void TApplication::SetShowHint(bool V) {
  if (showHint_ == V) return;
  showHint_ = V;
  // Turning hints off also frees the hint window; turning them on creates nothing until a hint
  // shows.
  if (!V) {
    CancelHint();
    if (hintWindow_) {
      THintWindow* h = hintWindow_;
      hintWindow_ = nullptr;
      h->Free();
    }
  }
}

void TApplication::SetHint(const String& V) {
  // OnHint fires only when the text actually changes.
  if (hint_ == V) return;
  hint_ = V;
  if (OnHint) OnHint(this);
}

void TApplication::HintTimerProc(HWND, UINT, UINT_PTR, DWORD) {
  if (!Application) return;
  // The kind is read before StopHintTimer, which makes the timer fire once. The cursor position is
  // taken when the timer expires.
  Integer kind = Application->hintTimerKind_;
  Application->StopHintTimer();
  POINT p;
  GetCursorPos(&p);
  if (kind == kHintShow) Application->ActivateHint(p);
  else Application->CancelHint();
}

void TApplication::StartHintTimer(Integer Value, Integer Kind) {
  StopHintTimer();
  hintTimerKind_ = Kind;
  // Any running hint timer is replaced. Zero or negative delays are raised to 1 ms. If no timer
  // can be made, the hint is cancelled.
  hintTimer_ = SetTimer(0, 0, static_cast<UINT>(std::max(1, Value)), &TApplication::HintTimerProc);
  if (!hintTimer_) CancelHint();
}

void TApplication::StopHintTimer() {
  if (hintTimer_) {
    KillTimer(0, hintTimer_);
    hintTimer_ = 0;
  }
}

void TApplication::HintMouseMessage(TControl* Control, TMessage& Message) {
  if (!showHint_) return;
  // Message.Point is in Control's client coordinates and is converted to screen coordinates here.
  TPoint screenPt = Control->ClientToScreen(Message.Point());
  TControl* newHint = HintControlOf(FindDragTarget(screenPt, true));
  if (!newHint || !newHint->ShowHint()) {
    CancelHint();
    return;
  }
  TPoint inHint = newHint->ScreenToClient(screenPt);
  // The show timer restarts only when the hint control changes or the cursor leaves the rectangle
  // the last hint covered.
  if (newHint != hintControl_ || !PtInRect(&hintCursorRect_, inHint)) {
    bool wasActive = hintActive_;
    Integer pause = wasActive ? hintShortPause_ : hintPause_;
    // The control may change the pause through the pointer it is passed. wParam tells it whether a
    // hint was already showing, which selects the short pause.
    newHint->Perform(CM_HINTSHOWPAUSE, wasActive ? 1 : 0, reinterpret_cast<LPARAM>(&pause));
    CancelHint();
    // CancelHint clears hintActive_; restoring it keeps the short pause for the next control while
    // the user moves between hinted controls.
    hintActive_ = wasActive;
    hintControl_ = newHint;
    StartHintTimer(pause, kHintShow);
  }
}

void TApplication::ActivateHint(TPoint CursorPos) {
  // Cleared first, so any early return leaves no hint marked active.
  hintActive_ = false;
  if (!showHint_ || !hintControl_) return;
  // If the cursor has moved to another hint control since the timer started, nothing is shown.
  if (hintControl_ != HintControlOf(FindDragTarget(CursorPos, true))) {
    CancelHint();
    return;
  }
  THintInfo info;
  info.HintControl = hintControl_;
  // The hint is placed 20 pixels below the cursor, and its width is limited to the screen's, or
  // 1920 without a Screen.
  info.HintPos = {CursorPos.X, CursorPos.Y + 20};
  info.HintMaxWidth = Screen ? Screen->Width() : 1920;
  info.HintColor = hintColor_;
  info.CursorRect = hintControl_->ClientRect();
  info.CursorPos = hintControl_->ScreenToClient(CursorPos);
  info.HintStr = GetShortHint(HintOf(hintControl_));
  info.ReshowTimeout = 0;
  info.HideTimeout = hintHidePause_;
  info.HintWindowClass = HintWindowClass;
  // A non-zero reply to CM_HINTSHOW vetoes the hint. OnShowHint may then edit info or veto it too.
  bool canShow = hintControl_->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) == 0;
  if (canShow && OnShowHint) OnShowHint(info.HintStr, canShow, info);
  // Also tests hintControl_, since the handlers above can cancel the hint and clear it.
  hintActive_ = canShow && hintControl_;
  // When a custom show procedure takes the hint, no own window is used and only the hide timer is
  // armed.
  if (hintActive_ && CustomHintShowProc && CustomHintShowProc(hintControl_, info)) {
    hintCursorRect_ = info.CursorRect;
    StartHintTimer(info.HideTimeout, kHintHide);
    return;
  }
  if (hintActive_ && !info.HintStr.empty()) {
    // A window of another class than the one asked for is freed and made again. When the factory
    // gives no THintWindow, a plain THintWindow is used and the factory's object is freed.
    if (hintWindow_ && info.HintWindowClass && hintWindow_->ClassType() != info.HintWindowClass) {
      THintWindow* h = hintWindow_;
      hintWindow_ = nullptr;
      h->Free();
    }
    if (!hintWindow_) {
      TObject* o = info.HintWindowClass && info.HintWindowClass->Factory ? info.HintWindowClass->Factory(this) : nullptr;
      hintWindow_ = DynCast<THintWindow>(o);
      if (!hintWindow_) {
        if (o) o->Free();
        hintWindow_ = Create<THintWindow>(this);
      }
    }
    TRect r = hintWindow_->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
    OffsetRect(&r, info.HintPos.X, info.HintPos.Y);
    TRect work = Screen ? Screen->WorkAreaRect() : TRect{0, 0, 1920, 1040};
    // Only the right and bottom edges are kept inside the work area. For example, a hint ending at
    // x 2000 on a work area ending at 1920 moves 80 pixels left.
    if (r.Right > work.Right) OffsetRect(&r, work.Right - r.Right, 0);
    if (r.Bottom > work.Bottom) OffsetRect(&r, 0, work.Bottom - r.Bottom);
    hintWindow_->SetColor(info.HintColor);
    hintWindow_->ActivateHintData(r, info.HintStr, info.HintData);
    hintCursorRect_ = info.CursorRect;
    hintActive_ = true;
    // ReshowTimeout starts at 0 and only a handler can raise it; otherwise the hint hides after
    // HideTimeout.
    if (info.ReshowTimeout > 0) StartHintTimer(info.ReshowTimeout, kHintShow);
    else StartHintTimer(info.HideTimeout, kHintHide);
    return;
  }
  // With an empty hint text, no window shows, and the hint either waits for a reshow or is
  // cancelled.
  if (info.ReshowTimeout > 0) StartHintTimer(info.ReshowTimeout, kHintShow);
  else CancelHint();
}

TCustomHintShowProc CustomHintShowProc = nullptr;
TCustomHintHideProc CustomHintHideProc = nullptr;

void TApplication::HideHint() {
  // The custom hide procedure runs on every call, while the window is hidden only if it is
  // visible.
  if (CustomHintHideProc) CustomHintHideProc();
  if (hintWindow_ && hintWindow_->HandleAllocated() && IsWindowVisible(hintWindow_->Handle()))
    ShowWindow(hintWindow_->Handle(), SW_HIDE);
}

void TApplication::CancelHint() {
  // Does nothing while there is no hint control, the timer included.
  if (hintControl_) {
    HideHint();
    hintControl_ = nullptr;
    hintActive_ = false;
    StopHintTimer();
  }
}

void TApplication::ControlDestroyed(TControl* Control) {
  // Clears every pointer the application keeps to the dying control, so none dangles. The hint
  // window is forgotten here, not freed.
  if (mainForm_ == static_cast<TComponent*>(Control)) mainForm_ = nullptr;
  if (mouseControl_ == Control) mouseControl_ = nullptr;
  if (hintControl_ == Control) {
    hintControl_ = nullptr;
    hintActive_ = false;
    StopHintTimer();
    HideHint();
  }
  if (hintWindow_ == static_cast<TComponent*>(Control)) hintWindow_ = nullptr;
}

bool TApplication::UpdateAction(TBasicAction* Action) {
  bool handled = false;
  // Answers false unless a handler sets handled.
  if (OnActionUpdate) OnActionUpdate(Action, handled);
  return handled;
}

bool TApplication::ExecuteAction(TBasicAction* Action) {
  bool handled = false;
  if (OnActionExecute) OnActionExecute(Action, handled);
  return handled;
}

void TApplication::ModalStarted() {
  // OnModalBegin fires only on the first of nested modal loops, and OnModalEnd only when the last
  // ends. The two calls must therefore be paired.
  ++modalLevel_;
  if (modalLevel_ == 1 && OnModalBegin) OnModalBegin(this);
}

void TApplication::ModalFinished() {
  --modalLevel_;
  if (modalLevel_ == 0 && OnModalEnd) OnModalEnd(this);
}

bool TApplication::IsShortCut(TWMKey& Message) {
  // Shortcuts reach the main form only while it has a window that is enabled, which is not the
  // case while a modal form disables it.
  return mainForm_ && mainForm_->HandleAllocated() && IsWindowEnabled(mainForm_->Handle()) &&
         mainForm_->IsShortCut(Message);
}

void DoneApplication() {
  if (Application) {
    Application->CancelHint();
    // The Application object and Screen stay alive; only the components the application owns are
    // destroyed.
    Application->DestroyComponents();
  }
  ui::ShutDownBackend();
}

void ResetApplication() {
  if (Application) {
    Application->DestroyComponents();
    Application->Free();
  }
  if (Screen) Screen->Free();
  // Both globals are nulled before being recreated, so nothing reached during construction sees
  // the freed objects.
  Application = nullptr;
  Screen = nullptr;
  Screen = new TScreen(nullptr);
  Application = new TApplication(nullptr);
}

// ---- TScreen ---------------------------------------------------------------------------------------

namespace {
// The screen's and windows' DCs report the current Screen's resolution.
int ScreenPixelsPerInch() { return Screen ? static_cast<int>(Screen->PixelsPerInch()) : 96; }
}  // namespace

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {
  // Device contexts read the resolution through this source at the time of each query, so it
  // follows whichever Screen is current.
  SetDisplayResolutionSource(&ScreenPixelsPerInch);
  hintFont_ = new TFont;
  hintFont_->SetColor(clInfoText);
  iconFont_ = new TFont;
  // A single monitor with handle 1 and number 0 is set up, and every monitor lookup maps to it.
  auto m = std::make_unique<TMonitor>();
  m->handle_ = 1;
  m->num_ = 0;
  monitors_.push_back(std::move(m));
}

TScreen::~TScreen() {
  delete hintFont_;
  delete iconFont_;
  delete fonts_;
}

TStrings* TScreen::Fonts() {
  if (!fonts_) {
    auto* list = new TStringList();
    // Built once and cached, sorted with duplicates dropped; fonts added later are not seen.
    list->SetDuplicates(TDuplicates::dupIgnore);
    list->SetSorted(true);
    for (const String& name : FontFamilyNames()) list->Add(name);
    fonts_ = list;
  }
  return fonts_;
}

void TScreen::SetCursor(TCursor V) {
  if (V == cursor_) return;
  cursor_ = V;
  // For crDefault, the window under the cursor is asked to choose its own cursor. It gets
  // WM_NCHITTEST, then WM_SETCURSOR with the hit code in the low word and WM_MOUSEMOVE in the high
  // word. Without such a window, Cursors(V) is used.
  if (V == crDefault) {
    POINT p;
    GetCursorPos(&p);
    HWND h = WindowFromPoint(p);
    if (h) {
      LRESULT code = SendMessageW(h, WM_NCHITTEST, 0, PointToLParam(p));
      SendMessageW(h, WM_SETCURSOR, static_cast<WPARAM>(h), MAKELPARAM(static_cast<Word>(code), static_cast<Word>(WM_MOUSEMOVE)));
      return;
    }
  }
  ::SetCursor(Cursors(V));
}

// Restores to the cursor that was current when the object was made.
TBusyCursor::TBusyCursor() : TBusyCursor(Screen ? Screen->Cursor() : crDefault) {}

TBusyCursor::TBusyCursor(TCursor RestoreTo) : saved_(RestoreTo) {
  if (Screen) Screen->SetCursor(crHourGlass);
}

void TBusyCursor::Restore() {
  if (restored_) return;
  // Restores once only, however often Restore is called.
  restored_ = true;
  if (Screen) Screen->SetCursor(saved_);
}

HCURSOR TScreen::Cursors(Integer Index) {
  // Cursors registered through SetCursors override the built-in ones for the same index.
  for (auto& c : cursors_)
    if (c.first == Index) return c.second;
  auto std = [](int id) { return LoadCursorW(0, MAKEINTRESOURCE(static_cast<Word>(id))); };
  // A named cursor that cannot be loaded gets an empty resource registered under its name, and is
  // then loaded again.
  auto named = [](const char* n) {
    String name = Utf8ToString(n);
    HCURSOR h = LoadCursorW(0, name.c_str());
    if (!h) {
      RegisterCursorResource(name, TBytes());
      h = LoadCursorW(0, name.c_str());
    }
    return h;
  };
  switch (Index) {
    case crDefault:
    case crArrow: return std(32512);
    case crNone: return 0;
    case crCross: return std(32515);
    case crIBeam: return std(32513);
    case crSizeNESW: return std(32643);
    case crSizeNS: return std(32645);
    case crSizeNWSE: return std(32642);
    case crSizeWE: return std(32644);
    case crUpArrow: return std(32516);
    case crHourGlass: return std(32514);
    case crDrag: return named("crDrag");
    case crNoDrop: return named("crNoDrop");
    case crHSplit: return named("crHSplit");
    case crVSplit: return named("crVSplit");
    case crMultiDrag: return named("crMultiDrag");
    case crSQLWait: return named("crSQLWait");
    case crNo: return std(32648);
    case crAppStart: return std(32650);
    case crHelp: return std(32651);
    case crHandPoint: return std(32649);
    case crSizeAll: return std(32646);
  }
  // Unknown indices get the same cursor as crArrow.
  return std(32512);
}

void TScreen::SetCursors(Integer Index, HCURSOR Handle) {
  for (auto& c : cursors_)
    if (c.first == Index) {
      c.second = Handle;
      return;
    }
  // Replaces the handle of an index already present, or else appends a new pair.
  cursors_.emplace_back(Index, Handle);
}

Integer TScreen::Width() { return GetSystemMetrics(SM_CXSCREEN); }
Integer TScreen::Height() { return GetSystemMetrics(SM_CYSCREEN); }
TRect TScreen::DesktopRect() { return ui::Backend().ScreenRect(); }
bool TScreen::HasDisplay() { return !ui::Backend().Headless(); }
TRect TScreen::WorkAreaRect() { return ui::Backend().WorkArea(); }
Integer TScreen::MonitorCount() { return static_cast<Integer>(monitors_.size()); }
// Uses at(), so an index out of range throws std::out_of_range.
TMonitor* TScreen::Monitors(Integer Index) { return monitors_.at(static_cast<std::size_t>(Index)).get(); }

TMonitor* TScreen::MonitorFromPoint(TPoint P, TDefaultMonitor Default) {
  // dmDesktop answers null for a place on no monitor; the other modes take the nearest. Any
  // monitor found maps to Monitors(0).
  HMONITOR h = ::MonitorFromPoint(P, Default == TDefaultMonitor::dmDesktop ? MONITOR_DEFAULTTONULL : MONITOR_DEFAULTTONEAREST);
  return h ? Monitors(0) : nullptr;
}
TMonitor* TScreen::MonitorFromRect(const TRect& R, TDefaultMonitor Default) {
  HMONITOR h = ::MonitorFromRect(&R, Default == TDefaultMonitor::dmDesktop ? MONITOR_DEFAULTTONULL : MONITOR_DEFAULTTONEAREST);
  return h ? Monitors(0) : nullptr;
}
TMonitor* TScreen::MonitorFromWindow(HWND Handle, TDefaultMonitor Default) {
  HMONITOR h = ::MonitorFromWindow(Handle, Default == TDefaultMonitor::dmDesktop ? MONITOR_DEFAULTTONULL : MONITOR_DEFAULTTONEAREST);
  return h ? Monitors(0) : nullptr;
}

void TScreen::AddForm(TCustomForm* Form) {
  customForms_.push_back(Form);
  // Every form goes into customForms_, and TForm instances into forms_ as well.
  if (auto* f = DynCast<TForm>(Form)) forms_.push_back(f);
}

void TScreen::RemoveForm(TCustomForm* Form) {
  customForms_.erase(std::remove(customForms_.begin(), customForms_.end(), Form), customForms_.end());
  forms_.erase(std::remove_if(forms_.begin(), forms_.end(), [Form](TForm* f) { return static_cast<TCustomForm*>(f) == Form; }),
               forms_.end());
  // Besides the form pointers, active and last-active controls that lie on the removed form are
  // cleared.
  if (activeCustomForm_ == Form) {
    activeCustomForm_ = nullptr;
    activeForm_ = nullptr;
    activeControl_ = nullptr;
  }
  if (focusedForm_ == Form) focusedForm_ = nullptr;
  if (lastActiveCustomForm_ == Form) lastActiveCustomForm_ = nullptr;
  if (activeControl_ && GetParentForm(activeControl_) == Form) activeControl_ = nullptr;
  if (lastActiveControl_ && GetParentForm(lastActiveControl_) == Form) lastActiveControl_ = nullptr;
}

void TScreen::ControlDestroyed(TControl* Control) {
  if (activeControl_ == Control) activeControl_ = nullptr;
  if (lastActiveControl_ == Control) lastActiveControl_ = nullptr;
}

void TScreen::UpdateLastActive() {
  // Each event fires only when its value has changed since the last call.
  if (lastActiveCustomForm_ != activeCustomForm_) {
    lastActiveCustomForm_ = activeCustomForm_;
    if (OnActiveFormChange) OnActiveFormChange(this);
  }
  if (lastActiveControl_ != activeControl_) {
    lastActiveControl_ = activeControl_;
    if (OnActiveControlChange) OnActiveControlChange(this);
  }
}

// ---- TMonitor ---------------------------------------------------------------------------------

TRect TMonitor::BoundsRect() {
  MONITORINFO mi;
  GetMonitorInfoW(handle_, &mi);
  return mi.rcMonitor;
}

TRect TMonitor::WorkareaRect() {
  MONITORINFO mi;
  GetMonitorInfoW(handle_, &mi);
  return mi.rcWork;
}

// ---- THintWindow --------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(THintWindow)
  MESSAGE_HANDLER(WM_NCHITTEST, WMNCHitTest)
  MESSAGE_HANDLER(WM_NCPAINT, WMNCPaint)
  MESSAGE_HANDLER(WM_MOUSEACTIVATE, WMMouseActivate)
END_MESSAGE_MAP

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  // Starts hidden, with the info background and a 100 x 20 size until a hint sizes it.
  color_ = clInfoBk;
  parentColor_ = false;
  visible_ = false;
  width_ = 100;
  height_ = 20;
}

void THintWindow::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  // A bordered, topmost popup with no parent that never takes activation.
  Params.Style = WS_POPUP | WS_BORDER;
  Params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
  Params.WindowClass.style |= CS_SAVEBITS | CS_DROPSHADOW;
  Params.WndParent = 0;
}

namespace {
// The hint font: Tahoma, 8 points.
HFONT HintFontHandle() {
  // Created on first use and kept for the life of the program; a height of -11 asks for an
  // 11-pixel character height.
  static HFONT font = [] {
    LOGFONTW lf;
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    const char16_t face[] = u"Tahoma";
    std::copy(std::begin(face), std::end(face), lf.lfFaceName);
    return CreateFontIndirectW(&lf);
  }();
  return font;
}
}  // namespace

TRect THintWindow::CalcHintRect(Integer MaxWidth, const String& AHint, void*) {
  RECT r{0, 0, MaxWidth, 0};
  HDC dc = GetDC(0);
  HGDIOBJ old = SelectObject(dc, HintFontHandle());
  // DT_CALCRECT wraps at MaxWidth and only measures. For example, text measured at 120 x 13 gives
  // 126 x 15, and ActivateHint then adds 4 to the height.
  DrawTextW(dc, AHint.c_str(), static_cast<int>(AHint.size()), &r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  r.Right += 6;
  r.Bottom += 2;
  return r;
}

void THintWindow::ActivateHint(TRect Rect, const String& AHint) {
  SetCaption(AHint);
  // Room for the frame and the top margin the paint leaves, below a text
  // rectangle as CalcHintRect (or a cell) measured it.
  Rect.Bottom += 4;
  UpdateBoundsRect(Rect);
  HWND h = Handle();
  // Shows the window topmost without activating it, so focus stays where it was.
  SetWindowPos(h, HWND_TOPMOST, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
  Invalidate();
}

void THintWindow::ActivateHintData(TRect Rect, const String& AHint, void*) { ActivateHint(Rect, AHint); }

bool THintWindow::IsHintMsg(TMsg& Msg) {
  UINT m = Msg.message;
  // Key messages, button presses, activation and non-client mouse moves all cancel the hint
  // through IsHintMsg.
  return (m >= WM_KEYFIRST && m <= WM_KEYLAST) ||
         ((m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_NCLBUTTONDOWN) ||
          m == WM_ACTIVATE || m == WM_ACTIVATEAPP || m == WM_NCMOUSEMOVE);
}

void THintWindow::ReleaseHandle() { DestroyHandle(); }

void THintWindow::Paint() {
  HDC dc = PaintDC();
  if (!dc) return;
  RECT r = ClientRect();
  // Fills the whole client area with the window colour, then draws the caption 2 pixels in from
  // the left and top.
  HBRUSH b = CreateSolidBrush(ColorToRGB(color_));
  FillRect(dc, &r, b);
  DeleteObject(b);
  r.Left += 2;
  r.Top += 2;
  HGDIOBJ old = SelectObject(dc, HintFontHandle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(clInfoText));
  String text = Caption();
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK);
  // Puts the previous font back before the paint DC is released.
  SelectObject(dc, old);
}

void THintWindow::PaintWindow(HDC DC) { TCustomControl::PaintWindow(DC); }

// Mouse input passes through to the window beneath, so the hint never takes the hover from its
// control.
void THintWindow::WMNCHitTest(TWMNCHitTest& Message) { Message.Result = HTTRANSPARENT; }
void THintWindow::WMNCPaint(TMessage& Message) { InheritedMessage(Message); }
// A click on the hint does not activate it.
void THintWindow::WMMouseActivate(TMessage& Message) { Message.Result = MA_NOACTIVATE; }
