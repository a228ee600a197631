// TWinControl: the window behind a control (creation, re-creation keeping
// the text, destruction), children and their alignment, tab order and
// focus, key processing (CN_KEYDOWN, dialog keys, key preview), painting of
// the window and its graphic children, reflection of notifications to the
// child that sent them, and TCustomControl/TGraphicControl.
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/core/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/winsys/ClassRegistration.h"
#include "platform/ui/winsys/WindowCore.h"

// Null until assigned; IsMenuKey checks PopupShortCutProc before calling it.
TPopupShortCutProc PopupShortCutProc = nullptr;
TMenuShortCutProc MenuShortCutProc = nullptr;

// Window procedure of every control window (set through ui::CreationProc). A window with no
// control attached, before attachment or after detachment, gets plain DefWindowProcW. The result
// travels back in TMessage.Result.
LRESULT ControlWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWinControl* c = FindControl(hwnd);
  if (!c) return DefWindowProcW(hwnd, msg, wParam, lParam);
  TMessage m(msg, wParam, lParam);
  c->MainWndProc(m);
  return m.Result;
}

namespace ui {
// A non-null control also gets handle_ set here. A null one only clears the window record's link.
void AttachControl(HWND h, TWinControl* c) {
  if (TWindow* w = Get(h)) w->Control = c;
  if (c) c->handle_ = h;
}
// Only the window's side is cleared; the caller must clear the control's handle_ itself, as the
// destructor does.
void DetachControl(HWND h) {
  if (TWindow* w = Get(h)) w->Control = nullptr;
}
}  // namespace ui

BEGIN_MESSAGE_MAP(TWinControl)
  MESSAGE_HANDLER(WM_PAINT, WMPaint)
  MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd)
  MESSAGE_HANDLER(WM_COMMAND, WMCommand)
  MESSAGE_HANDLER(WM_NOTIFY, WMNotify)
  MESSAGE_HANDLER(WM_HSCROLL, WMHScroll)
  MESSAGE_HANDLER(WM_VSCROLL, WMVScroll)
  MESSAGE_HANDLER(WM_DRAWITEM, WMDrawItem)
  MESSAGE_HANDLER(WM_MEASUREITEM, WMMeasureItem)
  MESSAGE_HANDLER(WM_DELETEITEM, WMDeleteItem)
  MESSAGE_HANDLER(WM_COMPAREITEM, WMCompareItem)
  MESSAGE_HANDLER(WM_CHARTOITEM, WMCharToItem)
  MESSAGE_HANDLER(WM_VKEYTOITEM, WMCharToItem)
  MESSAGE_HANDLER(WM_SIZE, WMSize)
  MESSAGE_HANDLER(WM_GETMINMAXINFO, WMGetMinMaxInfo)
  MESSAGE_HANDLER(WM_MOVE, WMMove)
  MESSAGE_HANDLER(WM_WINDOWPOSCHANGED, WMWindowPosChanged)
  MESSAGE_HANDLER(WM_SETCURSOR, WMSetCursor)
  MESSAGE_HANDLER(WM_KEYDOWN, WMKeyDown)
  MESSAGE_HANDLER(WM_SYSKEYDOWN, WMSysKeyDown)
  MESSAGE_HANDLER(WM_KEYUP, WMKeyUp)
  MESSAGE_HANDLER(WM_SYSKEYUP, WMSysKeyUp)
  MESSAGE_HANDLER(WM_CHAR, WMChar)
  MESSAGE_HANDLER(WM_SYSCHAR, WMSysChar)
  MESSAGE_HANDLER(WM_SETFOCUS, WMSetFocus)
  MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus)
  MESSAGE_HANDLER(WM_NCDESTROY, WMNCDestroy)
  MESSAGE_HANDLER(WM_NCHITTEST, WMNCHitTest)
  MESSAGE_HANDLER(CN_KEYDOWN, CNKeyDown)
  MESSAGE_HANDLER(CN_KEYUP, CNKeyUp)
  MESSAGE_HANDLER(CN_CHAR, CNChar)
  MESSAGE_HANDLER(CN_SYSKEYDOWN, CNSysKeyDown)
  MESSAGE_HANDLER(CN_SYSCHAR, CNSysChar)
  MESSAGE_HANDLER(CM_ENTER, CMEnter)
  MESSAGE_HANDLER(CM_EXIT, CMExit)
  MESSAGE_HANDLER(CM_DIALOGKEY, CMDialogKey)
  MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar)
  MESSAGE_HANDLER(CM_FOCUSCHANGED, CMFocusChanged)
  MESSAGE_HANDLER(CM_VISIBLECHANGED, CMVisibleChanged)
  MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged)
  MESSAGE_HANDLER(CM_SHOWINGCHANGED, CMShowingChanged)
  MESSAGE_HANDLER(CM_SHOWHINTCHANGED, CMShowHintChanged)
  MESSAGE_HANDLER(CM_CURSORCHANGED, CMCursorChanged)
  MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
  MESSAGE_HANDLER(CM_COLORCHANGED, CMColorChanged)
  MESSAGE_HANDLER(CM_CTL3DCHANGED, CMCtl3DChanged)
  MESSAGE_HANDLER(CM_BORDERCHANGED, CMBorderChanged)
  MESSAGE_HANDLER(WM_NCCALCSIZE, WMNCCalcSize)
  MESSAGE_HANDLER(WM_NCPAINT, WMNCPaint)
  MESSAGE_HANDLER(CM_RECREATEWND, CMRecreateWnd)
  MESSAGE_HANDLER(CM_INVALIDATE, CMInvalidate)
  MESSAGE_HANDLER(CM_CHILDKEY, CMChildKey)
  MESSAGE_HANDLER(CM_BIDIMODECHANGED, CMBiDiModeChanged)
  MESSAGE_HANDLER(CM_TABSTOPCHANGED, CMTabStopChanged)
  MESSAGE_HANDLER(CM_SYSCOLORCHANGE, CMSysColorChange)
END_MESSAGE_MAP

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) { color_ = clBtnFace; }

// The instance is made by the class factory with no owner and hosted in a raw HWND instead of a
// TWinControl parent. Any object that is not a TWinControl is freed before the exception is
// thrown.
TWinControl* TWinControl::CreateParented(TClass Class, HWND ParentWindow) {
  TObject* o = Class && Class->Factory ? Class->Factory(nullptr) : nullptr;
  auto* c = DynCast<TWinControl>(o);
  if (!c) {
    if (o) o->Free();
    throw EInvalidOperation(u"Cannot create a control of that class");
  }
  c->SetParentWindow(ParentWindow);
  return c;
}

TWinControl::~TWinControl() {
  // Deleted without Free (BeforeDestruction skipped): the form must forget
  // this control as its active and focused one now; once this destructor
  // is done the control no longer counts as a window control.
  if (parent_) RemoveFocus(true);
  // Detaching first and zeroing handle_ before DestroyWindow sends the messages of the dying
  // window to DefWindowProcW, not to this half-destroyed control.
  if (handle_) {
    ui::DetachControl(handle_);
    HWND h = handle_;
    handle_ = 0;
    DestroyWindow(h);
  }
  // Window children go first, taken from the back, then graphic ones. RemoveControl takes each
  // child out of the lists, so the loop ends.
  while (!controls_.empty() || !winControls_.empty()) {
    TControl* c = !winControls_.empty() ? static_cast<TControl*>(winControls_.back()) : controls_.back();
    RemoveControl(c);
    c->Free();
  }
  // The brush cached by BackgroundBrush.
  if (brush_) DeleteObject(brush_);
}

// Does the same teardown as the destructor, but while virtual overrides still run. The destructor
// then finds handle_ zero and the child lists empty.
void TWinControl::BeforeDestruction() {
  TControl::BeforeDestruction();
  if (parent_) RemoveFocus(true);
  // The window goes while every override can still see its messages.
  if (handle_) DestroyWindowHandle();
  // Children go with their parent, even those another component owns.
  while (!controls_.empty() || !winControls_.empty()) {
    TControl* c = !winControls_.empty() ? static_cast<TControl*>(winControls_.back()) : controls_.back();
    RemoveControl(c);
    c->Free();
  }
}

namespace {
// The windows whose failed paint is being reported.
std::vector<HWND> gPaintReports;

// Linear search; the list only holds the windows whose reports are in progress, usually one.
bool PaintReported(HWND Wnd) {
  return std::find(gPaintReports.begin(), gPaintReports.end(), Wnd) != gPaintReports.end();
}

// Scoped entry: the window counts as reported only while HandleException runs, and the erase runs
// even if the report throws.
struct TPaintReportScope {
  explicit TPaintReportScope(HWND Wnd) : wnd(Wnd) { gPaintReports.push_back(Wnd); }
  ~TPaintReportScope() { gPaintReports.erase(std::find(gPaintReports.begin(), gPaintReports.end(), wnd)); }
  HWND wnd;
};
}  // namespace

// Every exception except ui::EUiTestError is reported and stops here; device contexts are freed on
// every path. wnd is taken before dispatch because the handler may destroy the window and clear
// handle_.
void TWinControl::MainWndProc(TMessage& Message) {
  const HWND wnd = handle_;
  // Only a WM_PAINT for an existing window takes part in the report guard.
  const bool paint = Message.Msg == WM_PAINT && wnd;
  // The report of the window's failed paint takes the focus and covers the
  // window: the repaints that brings would raise and report again without
  // end, so they are dropped.
  if (paint && PaintReported(wnd)) {
    // Validating the whole client area stops the system from sending this WM_PAINT again.
    ValidateRect(wnd, nullptr);
    Message.Result = 0;
    return;
  }
  try {
    WindowProc(Message);
  } catch (const ui::EUiTestError&) {
    FreeDeviceContexts();
    throw;
  } catch (...) {
    FreeDeviceContexts();
    {
      // Only paint failures mark the window, so other failing messages still get reported each
      // time.
      std::optional<TPaintReportScope> reporting;
      if (paint) reporting.emplace(wnd);
      if (Application) Application->HandleException(this);
      else ui::HandleWindowException(this);
    }
    // What the report left to repaint (the focus coming back, the box
    // uncovering the window) is dropped too: the paint ends with one report.
    if (paint && IsWindow(wnd)) ValidateRect(wnd, nullptr);
    return;
  }
  FreeDeviceContexts();
}

// Handle() creates the window if needed, so the DC is always for a real window.
HDC TWinControl::GetDeviceContext(HWND& WindowHandle) {
  WindowHandle = Handle();
  return GetDC(WindowHandle);
}

// ---- The window --------------------------------------------------------------------------

HWND TWinControl::Handle() {
  // The window is created on demand, together with any missing parent windows.
  HandleNeeded();
  return handle_;
}

// The parent's window comes first because CreateParams uses parent_->Handle() as WndParent, so a
// chain of controls is created from the top down.
void TWinControl::HandleNeeded() {
  if (handle_) return;
  if (parent_) parent_->HandleNeeded();
  CreateHandle();
}

// Ignored for a control with a TWinControl parent.
void TWinControl::SetParentWindow(HWND V) {
  if (parent_ || parentWindow_ == V) return;
  // Moving between two host windows keeps the window. Adding or removing the host destroys it, and
  // UpdateControlState then re-creates it if the control is showing under the new host.
  if (handle_ && parentWindow_ && V) {
    ::SetParent(handle_, V);
  } else {
    DestroyHandle();
  }
  parentWindow_ = V;
  UpdateControlState();
}

// Params is reset completely, so an override calls this first and then adds its own styles.
void TWinControl::CreateParams(TCreateParams& Params) {
  Params = TCreateParams{};
  Params.Caption = text_;
  Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  // Only containers clip their children and take WS_EX_CONTROLPARENT, which lets dialog navigation
  // step into their children.
  if (controlStyle_.Contains(TControlStyleItem::csAcceptsControls)) {
    Params.Style |= WS_CLIPCHILDREN;
    Params.ExStyle |= WS_EX_CONTROLPARENT;
  }
  // At design time a disabled control still gets an enabled window.
  if (!ComponentState().Contains(TComponentStateItem::csDesigning) && !enabled_) Params.Style |= WS_DISABLED;
  if (UseRightToLeftReading()) Params.ExStyle |= WS_EX_RTLREADING;
  Params.X = left_;
  Params.Y = top_;
  Params.Width = width_;
  Params.Height = height_;
  // This may create the parent's window.
  Params.WndParent = parent_ ? parent_->Handle() : parentWindow_;
  Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  Params.WindowClass.lpfnWndProc = DefWindowProcW;
  Params.WindowClass.hCursor = LoadCursorW(0, IDC_ARROW);
  // No class brush: WMEraseBkgnd fills the background with BackgroundBrush.
  Params.WindowClass.hbrBackground = nullptr;
  // Each control class registers one window class under its own class name.
  Params.WinClassName = ClassName();
}

// Builds on a system class such as "BUTTON". Its window procedure, styles, extra bytes, cursor and
// brush are copied, so the control's own class behaves like the system one. If the class is
// unknown, Params is left as it was.
void TWinControl::CreateSubClass(TCreateParams& Params, const Char* ControlClassName) {
  WNDCLASSW wc;
  if (GetClassInfoW(0, ControlClassName, &wc)) {
    // As GetClassInfo fills it: the class the window is made from (the
    // window itself is registered under WinClassName).
    Params.WindowClass.lpszClassName = ControlClassName;
    Params.WindowClass.lpfnWndProc = wc.lpfnWndProc;
    // The DC-ownership styles are dropped from both sides, and CS_GLOBALCLASS from the system
    // class's style, so the copy keeps only the behaviour styles.
    Params.WindowClass.style = (Params.WindowClass.style & ~(CS_OWNDC | CS_CLASSDC | CS_PARENTDC)) |
                               (wc.style & ~(CS_OWNDC | CS_CLASSDC | CS_PARENTDC | CS_GLOBALCLASS));
    Params.WindowClass.cbWndExtra = wc.cbWndExtra;
    Params.WindowClass.hCursor = wc.hCursor;
    Params.WindowClass.hbrBackground = wc.hbrBackground;
  }
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  // A child style with no parent window is refused, except while the component is being destroyed.
  if (!params.WndParent && (params.Style & WS_CHILD) && !ComponentState().Contains(TComponentStateItem::csDestroying))
    throw EInvalidOperation(u"Control '" + Name() + u"' has no parent window");
  // DefaultHandler forwards unhandled messages here, for example to the system class procedure
  // copied by CreateSubClass.
  defWndProc_ = params.WindowClass.lpfnWndProc;
  WNDCLASSW wc = params.WindowClass;
  wc.lpszClassName = params.WinClassName.c_str();
  ui::RegisterClassOnce(wc);
  CreateWindowHandle(params);
  if (!handle_) throw EOSError(u"Error creating window for " + Name());
  // Sent as the first message after creation; the lParam of 1 asks for a redraw.
  Perform(WM_SETFONT, reinterpret_cast<WPARAM>(font_->Handle()), 1);
  // Text kept for re-creation is discarded once the new window exists.
  if (textKeptForRecreate_) {
    textKeptForRecreate_ = false;
    recreateText_.clear();
  }
  if (autoSize_) AdjustSize();
}

// The globals name this control and ControlWindowProc while CreateWindowExW runs and are cleared
// afterwards. On success handle_ is not taken from h here; CreateWnd relies on it having been set
// during creation, which AttachControl does.
void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
  ui::CreationControl = this;
  ui::CreationProc = &ControlWindowProc;
  HWND h = CreateWindowExW(Params.ExStyle, Params.WinClassName.c_str(), Params.Caption.c_str(), Params.Style, Params.X,
                           Params.Y, Params.Width, Params.Height, Params.WndParent, 0, 0, Params.Param);
  ui::CreationControl = nullptr;
  ui::CreationProc = nullptr;
  // On failure handle_ is forced to zero, so CreateWnd throws EOSError.
  if (!h) handle_ = 0;
}

// Calling it again while the window exists does nothing.
void TWinControl::CreateHandle() {
  if (handle_) return;
  CreateWnd();
  // PrecedingWindow gives the next later sibling that has a window. Inserting after it puts this
  // window just below it, which keeps the window Z order the same as winControls_, where the back
  // is topmost.
  if (parent_ && handle_) SetWindowPos(handle_, parent_->PrecedingWindow(this), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The anchor rules depend on the client size, which is known only now.
  for (TControl* c : controls_) c->UpdateAnchorRules();
  for (TWinControl* c : winControls_) c->UpdateAnchorRules();
}

void TWinControl::DestroyWnd() {
  // The text survives in the control until the window comes back.
  text_ = GetText();
  DestroyWindowHandle();
}

// csDestroyingHandle makes WMWindowPosChanged skip UpdateBounds, so the size changes of the dying
// window do not overwrite the stored bounds.
void TWinControl::DestroyWindowHandle() {
  controlState_ += TControlStateItem::csDestroyingHandle;
  HWND h = handle_;
  if (h) DestroyWindow(h);
  controlState_ -= TControlStateItem::csDestroyingHandle;
  // Cleared after DestroyWindow as well, in case WM_NCDESTROY did not reach WMNCDestroy.
  handle_ = 0;
  showing_ = false;
}

// Child windows are destroyed before this one, each saving its text through DestroyWnd. The list
// is copied in case a child's teardown changes it.
void TWinControl::DestroyHandle() {
  if (!handle_) return;
  for (TWinControl* c : std::vector<TWinControl*>(winControls_)) c->DestroyHandle();
  DestroyWnd();
}

// Without a window nothing happens; the next HandleNeeded builds the window with the current
// settings anyway.
void TWinControl::RecreateWnd() {
  if (handle_) Perform(CM_RECREATEWND, 0, 0);
}

// csRecreating stays set through destruction and re-showing and is cleared again if either throws.
// UpdateControlState brings the window back only if the control is showing.
void TWinControl::CMRecreateWnd(TMessage&) {
  bool wasFocused = Focused();
  controlState_ += TControlStateItem::csRecreating;
  try {
    DestroyHandle();
    UpdateControlState();
  } catch (...) {
    controlState_ -= TControlStateItem::csRecreating;
    throw;
  }
  controlState_ -= TControlStateItem::csRecreating;
  // Focus is restored only if the control had it and the window came back.
  if (wasFocused && handle_) ::SetFocus(handle_);
}

// Example: in winControls_ [A, B, C] with only C holding a window, PrecedingWindow(A) is C's
// handle. HWND_TOP is returned when the control is not in the list or no later sibling has a
// window.
HWND TWinControl::PrecedingWindow(TWinControl* Control) {
  auto it = std::find(winControls_.begin(), winControls_.end(), Control);
  if (it == winControls_.end()) return HWND_TOP;
  for (++it; it != winControls_.end(); ++it)
    if ((*it)->handle_) return (*it)->handle_;
  return HWND_TOP;
}

// Without a window the message goes to TControl's handling instead of a window procedure.
void TWinControl::DefaultHandler(TMessage& Message) {
  if (!handle_) {
    TControl::DefaultHandler(Message);
    return;
  }
  UINT msg = Message.Msg;
  // The parent gets a context menu first; a nonzero answer ends handling here.
  if (msg == WM_CONTEXTMENU && parent_) {
    Message.Result = parent_->Perform(msg, Message.WParam, Message.LParam);
    if (Message.Result) return;
  }
  // WM_CTLCOLOR* from a child control is sent back to that child as the CN_ version, so each
  // control picks its own colours.
  if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) {
    HWND child = static_cast<HWND>(Message.LParam);
    if (FindControl(child)) {
      Message.Result = SendMessageW(child, CN_BASE + msg, Message.WParam, Message.LParam);
      return;
    }
  } else if (msg >= CN_CTLCOLORMSGBOX && msg <= CN_CTLCOLORSTATIC) {
    // The reflected answer: the DC gets the font colour and Color, and the cached background brush
    // is returned.
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    SetTextColor(dc, ColorToRGB(font_->Color()));
    SetBkColor(dc, ColorToRGB(color_));
    Message.Result = reinterpret_cast<LRESULT>(BackgroundBrush());
    return;
  }
  Message.Result = CallWindowProcW(defWndProc_, handle_, msg, Message.WParam, Message.LParam);
}

// The brush is recreated only when Color has changed since it was made. The control keeps
// ownership, so callers must not delete it.
HBRUSH TWinControl::BackgroundBrush() {
  if (!brush_ || brushColor_ != color_) {
    if (brush_) DeleteObject(brush_);
    brush_ = CreateSolidBrush(ColorToRGB(color_));
    brushColor_ = color_;
  }
  return brush_;
}

// Returning early drops a message completely: it reaches neither TControl nor the window's default
// procedure.
void TWinControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETFOCUS: {
      TCustomForm* form = GetParentForm(this);
      // If the form refuses the focus change, WM_SETFOCUS goes no further.
      if (form && !form->SetFocusedControl(this)) return;
      break;
    }
    case WM_KILLFOCUS:
      // Focus losses while csFocusing is set are swallowed.
      if (controlState_.Contains(TControlStateItem::csFocusing)) return;
      break;
    case WM_NCHITTEST:
      TControl::WndProc(Message);
      // A spot that reports HTTRANSPARENT but has a child at the point becomes HTCLIENT, so the
      // child can still get the mouse.
      if (Message.Result == HTTRANSPARENT && ControlAtPos(ScreenToClient(Message.Point()), false)) Message.Result = HTCLIENT;
      return;
    case WM_CANCELMODE:
      if (GetCapture() == handle_) {
        TControl* cc = GetCaptureControl();
        // Only a graphic child of this control that holds the capture is told to cancel.
        if (cc && cc != this && cc->Parent() == this) cc->Perform(WM_CANCELMODE, 0, 0);
      }
      break;
    case WM_THEMECHANGED:
      // Graphic controls have no window to hear it: the parent tells them.
      for (TControl* c : std::vector<TControl*>(controls_)) c->Perform(WM_THEMECHANGED, Message.WParam, Message.LParam);
      break;
    default:
      if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST) {
        if (IsControlMouseMsg(Message)) {
          // When the child's result is zero, default processing still runs on this window.
          if (Message.Result == 0 && handle_) DefWindowProcW(handle_, Message.Msg, Message.WParam, Message.LParam);
          return;
        }
      }
  }
  TControl::WndProc(Message);
}

// Returns true when a graphic child took the message, with the child's result in Message.Result.
bool TWinControl::IsControlMouseMsg(TWMMouse& Message) {
  // Wheel messages are never forwarded to graphic children.
  if (Message.Msg == WM_MOUSEWHEEL || Message.Msg == WM_MOUSEHWHEEL) return false;
  TControl* control = nullptr;
  // While this window has the capture, mouse input goes to the child holding it, even if the
  // pointer is outside that child.
  if (GetCapture() == handle_) {
    TControl* cc = GetCaptureControl();
    if (cc && cc != this && cc->Parent() == this) control = cc;
  } else {
    control = ControlAtPos(Message.Point(), false);
  }
  if (!control) return false;
  // Example: a click at (30, 40) on a child at Left 10, Top 20 reaches the child as (20, 20).
  TPoint p{Message.XPos() - control->Left(), Message.YPos() - control->Top()};
  Message.Result = control->Perform(Message.Msg, Message.WParam, PointToLParam(p));
  return true;
}

// ---- Children --------------------------------------------------------------------------------

void TWinControl::InsertControl(TControl* AControl) {
  // ValidateContainer may throw before any list or notification changes.
  AControl->ValidateContainer(this);
  // lParam 1 means inserting; sent before the lists change, while CM_CONTROLCHANGE comes after.
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
  AControl->DoSetParent(this);
  if (auto* w = DynCast<TWinControl>(AControl)) {
    // Window children also join the end of the tab order.
    winControls_.push_back(w);
    tabList_.push_back(w);
  } else {
    controls_.push_back(AControl);
  }
  // While the parent is being read from a stream, the parent-property propagation and alignment
  // are skipped; Loaded realigns later.
  if (!ComponentState().Contains(TComponentStateItem::csReading)) {
    AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
    AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
    AControl->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
    AControl->Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
    if (auto* w = DynCast<TWinControl>(AControl)) {
      w->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
      // This creates and shows the child's window if the chain above it is showing.
      w->UpdateControlState();
    } else if (HandleAllocated()) {
      AControl->Invalidate();
    }
    AlignControl(AControl);
  }
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
}

// Mirrors InsertControl: CM_CONTROLCHANGE with 0 first, CM_CONTROLLISTCHANGE last.
void TWinControl::RemoveControl(TControl* AControl) {
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
  if (auto* w = DynCast<TWinControl>(AControl)) {
    // Focus leaves the child and its window goes while the child is still a member, so its text is
    // saved and the form forgets it.
    w->RemoveFocus(true);
    w->DestroyHandle();
  } else if (HandleAllocated()) {
    // A graphic child's area is repainted so nothing of it stays on screen.
    AControl->InvalidateControl(AControl->Visible(), false);
  }
  // The child is removed from all three lists; it sits in only one or two of them, so the other
  // erases do nothing.
  controls_.erase(std::remove(controls_.begin(), controls_.end(), AControl), controls_.end());
  winControls_.erase(std::remove(winControls_.begin(), winControls_.end(), AControl), winControls_.end());
  tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), AControl), tabList_.end());
  AControl->DoSetParent(nullptr);
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
  // No realignment while this control is being destroyed.
  if (!ComponentState().Contains(TComponentStateItem::csDestroying)) Realign();
}

void TWinControl::RemoveFocus(bool Removing) {
  if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, Removing);
}

// Returns null when nothing matches.
TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls, bool AllLevels) {
  auto test = [&](TControl* c) -> bool {
    TPoint p{Pos.X - c->Left(), Pos.Y - c->Top()};
    TRect r{0, 0, c->Width(), c->Height()};
    return PtInRect(&r, p) && c->Visible() && (c->Enabled() || AllowDisabled) &&
           c->Perform(CM_HITTEST, 0, PointToLParam(p)) != 0;
  };
  TControl* result = nullptr;
  // Window children are tested first, from the topmost (back of the list), because they are drawn
  // over any graphic child.
  if (AllowWinControls)
    for (auto it = winControls_.rbegin(); it != winControls_.rend(); ++it)
      if (test(*it)) {
        result = *it;
        break;
      }
  // A child is found only if it is inside its bounds, visible, enabled unless AllowDisabled is
  // set, and answers CM_HITTEST with nonzero.
  if (!result)
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
      if (test(*it)) {
        result = *it;
        break;
      }
  // The search continues into a window child with the point in that child's coordinates, down
  // every level. The child itself is kept when nothing deeper is hit.
  if (AllLevels)
    if (auto* w = DynCast<TWinControl>(result)) {
      TControl* deeper = w->ControlAtPos({Pos.X - w->Left(), Pos.Y - w->Top()}, AllowDisabled, AllowWinControls, true);
      if (deeper) result = deeper;
    }
  return result;
}

// True for this control itself as well as for any descendant.
bool TWinControl::ContainsControl(TControl* Control) {
  for (TControl* c = Control; c; c = c->Parent())
    if (c == this) return true;
  return false;
}

// Looks only at direct children and ignores case.
TControl* TWinControl::FindChildControl(const String& ControlName) {
  for (TControl* c : controls_)
    if (SameText(c->Name(), ControlName)) return c;
  for (TWinControl* c : winControls_)
    if (SameText(c->Name(), ControlName)) return c;
  return nullptr;
}

// Handlers may change the child lists, so a copy is walked.
void TWinControl::Broadcast(TMessage& Message) {
  // Graphic children come first, then window children. The first nonzero Result ends the
  // broadcast.
  std::vector<TControl*> all(controls_.begin(), controls_.end());
  all.insert(all.end(), winControls_.begin(), winControls_.end());
  for (TControl* c : all) {
    c->WindowProc(Message);
    if (Message.Result != 0) return;
  }
}

// Unlike Broadcast, every child gets the message whatever the results.
void TWinControl::NotifyControls(UINT Msg) {
  TMessage m(Msg, 0, 0);
  std::vector<TControl*> all(controls_.begin(), controls_.end());
  all.insert(all.end(), winControls_.begin(), winControls_.end());
  for (TControl* c : all) c->WindowProc(m);
}

// Only children owned by Root are reported, so a control owned by another component is not
// streamed with this one.
void TWinControl::GetChildren(TGetChildProc Proc, TComponent* Root) {
  for (TControl* c : controls_)
    if (c->Owner() == Root) Proc(c);
  for (TWinControl* c : winControls_)
    if (c->Owner() == Root) Proc(c);
}

// Only window controls take a position here.
void TWinControl::SetChildOrder(TComponent* Child, Integer Order) {
  if (auto* w = DynCast<TWinControl>(Child)) w->SetZOrderPosition(Order);
}

void TWinControl::SetZOrderPosition(Integer Position) {
  if (!parent_) return;
  auto& list = parent_->winControls_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // Example: with three window children, Position 10 becomes 2 once this one is removed, which
  // puts it at the end, topmost.
  Position = std::clamp<Integer>(Position, 0, static_cast<Integer>(list.size()));
  list.insert(list.begin() + Position, this);
  if (handle_) SetWindowPos(handle_, parent_->PrecedingWindow(this), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWinControl::SetZOrder(bool TopMost) {
  if (!parent_) {
    // A control with no parent only moves its own window.
    if (handle_) SetWindowPos(handle_, TopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return;
  }
  auto& list = parent_->winControls_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // The back of the list is the top of the Z order.
  if (TopMost) list.push_back(this);
  else list.insert(list.begin(), this);
  if (handle_) SetWindowPos(handle_, TopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWinControl::ShowControl(TControl*) {
  if (parent_) parent_->ShowControl(this);
}

// ---- Showing ---------------------------------------------------------------------------------

void TWinControl::UpdateShowing() {
  // csReadingState holds the control hidden while its state is read.
  bool show = visible_ && !controlState_.Contains(TControlStateItem::csReadingState);
  if (show) {
    // When showing, the window and the child windows are made before this one shows, so the
    // children appear with it.
    if (!handle_) CreateHandle();
    for (TWinControl* c : std::vector<TWinControl*>(winControls_)) c->UpdateShowing();
  }
  if (handle_ && showing_ != show) {
    showing_ = show;
    try {
      Perform(CM_SHOWINGCHANGED, 0, 0);
    } catch (...) {
      // If the notification throws, showing_ is reset so it matches the window again.
      showing_ = !show;
      throw;
    }
    // When hiding, the children are updated only after this window is hidden.
    if (!show)
      for (TWinControl* c : std::vector<TWinControl*>(winControls_)) c->UpdateShowing();
  }
}

// Walks to the top control and stops if any ancestor is not showing. Only a form, or a control
// hosted in a raw window, starts the showing; any other control without a parent gets no window
// from here.
void TWinControl::UpdateControlState() {
  TWinControl* c = this;
  while (c->parent_) {
    c = c->parent_;
    if (!c->Showing()) return;
  }
  if (c->Is<TCustomForm>() || c->parentWindow_) UpdateShowing();
}

void TWinControl::CMShowingChanged(TMessage&) {
  // Shows or hides without activating or moving the window.
  SetWindowPos(handle_, 0, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (showing_ ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TWinControl::CMVisibleChanged(TMessage&) {
  // A control that becomes hidden gives up the focus first.
  if (!visible_ && parent_) RemoveFocus(false);
  UpdateControlState();
}

void TWinControl::CMEnabledChanged(TMessage&) {
  if (!enabled_ && parent_) RemoveFocus(false);
  // Without a window, CreateParams applies WS_DISABLED later.
  if (handle_) EnableWindow(handle_, enabled_);
}

void TWinControl::CMShowHintChanged(TMessage&) { NotifyControls(CM_PARENTSHOWHINTCHANGED); }

// The new cursor is set at once only if the mouse is over this window and no window holds the
// capture.
void TWinControl::CMCursorChanged(TMessage&) {
  if (!HandleAllocated() || GetCapture() != 0) return;
  POINT p{};
  if (GetCursorPos(&p) && WindowFromPoint(p) == Handle())
    Perform(WM_SETCURSOR, reinterpret_cast<WPARAM>(Handle()), HTCLIENT);
}
void TWinControl::CMFontChanged(TMessage& Message) {
  TControl::CMFontChanged(Message);
  // lParam 0: the new font is not redrawn here.
  if (handle_) Perform(WM_SETFONT, reinterpret_cast<WPARAM>(font_->Handle()), 0);
  NotifyControls(CM_PARENTFONTCHANGED);
}
void TWinControl::CMColorChanged(TMessage& Message) {
  TControl::CMColorChanged(Message);
  NotifyControls(CM_PARENTCOLORCHANGED);
}
void TWinControl::CMCtl3DChanged(TMessage&) { NotifyControls(CM_PARENTCTL3DCHANGED); }
void TWinControl::CMBorderChanged(TMessage&) {
  if (handle_) {
    // SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE and WM_NCPAINT again, so border and
    // bevel changes take effect.
    SetWindowPos(handle_, 0, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);
    if (visible_) Invalidate();
  }
}
void TWinControl::CMBiDiModeChanged(TMessage&) { NotifyControls(CM_PARENTBIDIMODECHANGED); }
void TWinControl::CMTabStopChanged(TMessage&) {}
void TWinControl::CMSysColorChange(TMessage& Message) { Broadcast(Message); }
void TWinControl::CMChildKey(TMessage&) {}

// WParam 1 marks a child telling its parent: the notice goes further up, but the parent's window
// is not invalidated. The background is erased only for controls that are not opaque.
void TWinControl::CMInvalidate(TMessage& Message) {
  if (!handle_) return;
  if (parent_) parent_->Perform(CM_INVALIDATE, 1, 0);
  if (Message.WParam == 0) InvalidateRect(handle_, nullptr, !controlStyle_.Contains(TControlStyleItem::csOpaque));
}

void TWinControl::Invalidate() { Perform(CM_INVALIDATE, 0, 0); }
void TWinControl::Update() {
  if (handle_) UpdateWindow(handle_);
}
void TWinControl::Repaint() {
  Invalidate();
  Update();
}
void TWinControl::InvalidateFrame() {
  if (handle_) RedrawWindow(handle_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
}

void TWinControl::SetCtl3D(bool V) {
  if (ctl3D_ == V) return;
  ctl3D_ = V;
  // An explicit value stops the control from following its parent.
  parentCtl3D_ = false;
  Perform(CM_CTL3DCHANGED, 0, 0);
}
void TWinControl::SetParentCtl3D(bool V) {
  if (parentCtl3D_ == V) return;
  parentCtl3D_ = V;
  // Turning it on copies the parent's current value without sending CM_CTL3DCHANGED.
  if (parent_ && V) ctl3D_ = parent_->Ctl3D();
}
bool TWinControl::ParentBackground() const { return controlStyle_.Contains(TControlStyleItem::csParentBackground); }
void TWinControl::SetParentBackground(bool V) {
  if (V) controlStyle_ += TControlStyleItem::csParentBackground;
  else controlStyle_ -= TControlStyleItem::csParentBackground;
  Invalidate();
}
void TWinControl::SetBorderWidth(Integer V) {
  if (borderWidth_ == V) return;
  borderWidth_ = V;
  Perform(CM_BORDERCHANGED, 0, 0);
  // AdjustClientRect shrinks by borderWidth_, so the children are placed again.
  Realign();
}

// ---- Bevels -------------------------------------------------------------------------------------

void TWinControl::SetBevelEdges(TBevelEdges V) {
  if (bevelEdges_ == V) return;
  bevelEdges_ = V;
  Perform(CM_BORDERCHANGED, 0, 0);
}
void TWinControl::SetBevelInner(TBevelCut V) {
  if (bevelInner_ == V) return;
  bevelInner_ = V;
  Perform(CM_BORDERCHANGED, 0, 0);
}
void TWinControl::SetBevelOuter(TBevelCut V) {
  if (bevelOuter_ == V) return;
  bevelOuter_ = V;
  Perform(CM_BORDERCHANGED, 0, 0);
}
void TWinControl::SetBevelKind(TBevelKind V) {
  if (bevelKind_ == V) return;
  bevelKind_ = V;
  Perform(CM_BORDERCHANGED, 0, 0);
}
void TWinControl::SetBevelWidth(Integer V) {
  // Values below 1 become 1.
  if (V < 1) V = 1;
  if (bevelWidth_ == V) return;
  bevelWidth_ = V;
  Perform(CM_BORDERCHANGED, 0, 0);
}

// Example: BevelWidth 2 with both cuts set gives 4, with only the outer cut 2. With bkNone the
// size is 0 whatever the cuts.
Integer TWinControl::BevelSize() const {
  if (bevelKind_ == TBevelKind::bkNone) return 0;
  return (bevelInner_ != TBevelCut::bvNone ? bevelWidth_ : 0) + (bevelOuter_ != TBevelCut::bvNone ? bevelWidth_ : 0);
}

void TWinControl::WMNCCalcSize(TMessage& Message) {
  // The default calculation runs first; the bevel is then taken from the client rectangle on each
  // chosen edge.
  InheritedMessage(Message);
  auto* r = reinterpret_cast<RECT*>(Message.LParam);
  const Integer size = BevelSize();
  // The lParam is the RECT for the new client area, also when it points at NCCALCSIZE_PARAMS,
  // whose first member is that rectangle.
  if (!r || size == 0) return;
  if (bevelEdges_.Contains(TBevelEdge::beLeft)) r->Left += size;
  if (bevelEdges_.Contains(TBevelEdge::beTop)) r->Top += size;
  if (bevelEdges_.Contains(TBevelEdge::beRight)) r->Right -= size;
  if (bevelEdges_.Contains(TBevelEdge::beBottom)) r->Bottom -= size;
}

void TWinControl::WMNCPaint(TMessage& Message) {
  InheritedMessage(Message);
  const Integer size = BevelSize();
  if (size == 0 || !handle_) return;
  // The client rectangle in window coordinates, grown back by the bevel.
  RECT window{}, client{};
  GetWindowRect(handle_, &window);
  GetClientRect(handle_, &client);
  POINT origin{0, 0};
  ::ClientToScreen(handle_, &origin);
  // Example: window at screen (100, 100) and client origin at screen (102, 102) move the client
  // rectangle by (2, 2) into window coordinates.
  OffsetRect(&client, origin.X - window.Left, origin.Y - window.Top);
  RECT r = client;
  UINT sides = 0;
  if (bevelEdges_.Contains(TBevelEdge::beLeft)) r.Left -= size, sides |= BF_LEFT;
  if (bevelEdges_.Contains(TBevelEdge::beTop)) r.Top -= size, sides |= BF_TOP;
  if (bevelEdges_.Contains(TBevelEdge::beRight)) r.Right += size, sides |= BF_RIGHT;
  if (bevelEdges_.Contains(TBevelEdge::beBottom)) r.Bottom += size, sides |= BF_BOTTOM;
  HDC dc = GetWindowDC(handle_);
  // Excluding the client area limits the face fill and the edges to the bevel band.
  ExcludeClipRect(dc, client.Left, client.Top, client.Right, client.Bottom);
  HBRUSH face = CreateSolidBrush(ColorToRGB(clBtnFace));
  FillRect(dc, &r, face);
  DeleteObject(face);
  auto cut = [](TBevelCut c, UINT raised, UINT sunken) -> UINT {
    return c == TBevelCut::bvRaised ? raised : c == TBevelCut::bvLowered ? sunken : 0;
  };
  const UINT edge = cut(bevelInner_, BDR_RAISEDINNER, BDR_SUNKENINNER) | cut(bevelOuter_, BDR_RAISEDOUTER, BDR_SUNKENOUTER);
  const UINT style = bevelKind_ == TBevelKind::bkFlat ? BF_FLAT : bevelKind_ == TBevelKind::bkSoft ? BF_SOFT : 0;
  // Each cut is BevelWidth wide: the outer edge at the outside, the inner
  // one next to the client area.
  RECT outer = r;
  // Outer edges are drawn from the outside inwards, one pixel per pass. Example: BevelWidth 2
  // gives two passes, and none when no outer cut is set.
  for (Integer i = 0; i < bevelWidth_ && (edge & BDR_OUTER); ++i) {
    DrawEdge(dc, &outer, edge & BDR_OUTER, sides | style);
    InflateRect(&outer, -1, -1);
  }
  RECT inner = client;
  // The inner edges start one pixel outside the client area and grow outwards.
  InflateRect(&inner, 1, 1);
  for (Integer i = 0; i < bevelWidth_ && (edge & BDR_INNER); ++i) {
    DrawEdge(dc, &inner, edge & BDR_INNER, sides | style);
    InflateRect(&inner, 1, 1);
  }
  ReleaseDC(handle_, dc);
}

// ---- Bounds and alignment -------------------------------------------------------------------

void TWinControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // CheckNewSize can refuse the new size, and then nothing changes.
  if (!CheckNewSize(AWidth, AHeight)) return;
  if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_) return;
  // With a window that is not minimized, the fields follow the window through WM_WINDOWPOSCHANGED
  // and UpdateBounds. Otherwise they are set directly.
  if (handle_ && !IsIconic(handle_)) {
    SetWindowPos(handle_, 0, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
  }
  UpdateAnchorRules();
  RequestAlign();
}

TRect TWinControl::ClientRect() {
  if (handle_) {
    RECT r;
    ::GetClientRect(handle_, &r);
    return r;
  }
  TCreateParams p;
  CreateParams(p);
  // WS_CHILD is set to match whether there is a parent, so the border sizes agree with the window
  // that would be made.
  if (!parent_ && !parentWindow_) p.Style &= ~WS_CHILD;
  if (parent_ || parentWindow_) p.Style |= WS_CHILD;
  return ui::ClientRectForStyle(p.Style, p.ExStyle, {0, 0, width_, height_});
}

TPoint TWinControl::ClientOrigin() {
  POINT p{0, 0};
  ::ClientToScreen(Handle(), &p);
  return p;
}

// Child windows report bounds in their parent's client coordinates, top-level windows in screen
// coordinates.
void TWinControl::UpdateBounds() {
  if (!handle_) return;
  RECT r;
  GetWindowRect(handle_, &r);
  if (GetWindowLongW(handle_, GWL_STYLE) & WS_CHILD) {
    HWND p = GetParent(handle_);
    if (p) {
      POINT a = r.TopLeft(), b = r.BottomRight();
      ::ScreenToClient(p, &a);
      ::ScreenToClient(p, &b);
      r = {a.X, a.Y, b.X, b.Y};
    }
  }
  UpdateBoundsRect(r);
}

void TWinControl::WMGetMinMaxInfo(TMessage& Message) {
  InheritedMessage(Message);
  auto* mmi = Message.LParamAs<MINMAXINFO>();
  // Only positive constraints apply; zero means no limit.
  if (!mmi || !constraints_) return;
  if (constraints_->MinWidth() > 0) mmi->ptMinTrackSize.X = constraints_->MinWidth();
  if (constraints_->MinHeight() > 0) mmi->ptMinTrackSize.Y = constraints_->MinHeight();
  if (constraints_->MaxWidth() > 0) mmi->ptMaxTrackSize.X = constraints_->MaxWidth();
  if (constraints_->MaxHeight() > 0) mmi->ptMaxTrackSize.Y = constraints_->MaxHeight();
}

void TWinControl::WMSize(TWMSize& Message) {
  // Bounds are updated first, so Realign and Resize see the new size.
  UpdateBounds();
  InheritedMessage(Message);
  Realign();
  if (!ComponentState().Contains(TComponentStateItem::csLoading)) Resize();
}

void TWinControl::WMMove(TWMMove& Message) {
  InheritedMessage(Message);
  UpdateBounds();
}

void TWinControl::WMWindowPosChanged(TWMWindowPosChanged& Message) {
  // Skipped while the window is being destroyed, so its final moves do not overwrite the stored
  // bounds.
  if (!controlState_.Contains(TControlStateItem::csDestroyingHandle)) UpdateBounds();
  // A child control whose window was taken out to the desktop (a drop-down)
  // is shown and hidden through its window: the control follows it.
  const auto* pos = Message.LParamAs<WINDOWPOS>();
  if (pos && parent_ && handle_ && !GetParent(handle_)) {
    if (pos->flags & SWP_SHOWWINDOW) visible_ = showing_ = true;
    if (pos->flags & SWP_HIDEWINDOW) visible_ = showing_ = false;
  }
  InheritedMessage(Message);
}

// Nesting counter; every call must be paired with EnableAlign.
void TWinControl::DisableAlign() { ++alignLevel_; }

// When the last level is released, a realignment asked for in the meantime runs now, unless the
// control is being destroyed.
void TWinControl::EnableAlign() {
  --alignLevel_;
  if (alignLevel_ == 0 && !ComponentState().Contains(TComponentStateItem::csDestroying)) {
    if (controlState_.Contains(TControlStateItem::csAlignmentNeeded)) Realign();
  }
}

void TWinControl::Realign() {
  if (alignLevel_ != 0) {
    controlState_ += TControlStateItem::csAlignmentNeeded;
    return;
  }
  AlignControl(nullptr);
}

// Does nothing without a window or while destroying. Alignment is held while the children are
// placed, so a Realign asked for during placing only sets csAlignmentNeeded, which is then
// cleared: placing starts no nested pass.
void TWinControl::AlignControl(TControl* AControl) {
  if (!handle_ || ComponentState().Contains(TComponentStateItem::csDestroying)) return;
  if (alignLevel_ != 0) {
    controlState_ += TControlStateItem::csAlignmentNeeded;
    return;
  }
  DisableAlign();
  try {
    TRect r = ClientRect();
    AlignControls(AControl, r);
  } catch (...) {
    controlState_ -= TControlStateItem::csAlignmentNeeded;
    --alignLevel_;
    throw;
  }
  controlState_ -= TControlStateItem::csAlignmentNeeded;
  --alignLevel_;
}

// Example: width 100 with BorderWidth 5 leaves 5 to 95 for the children.
void TWinControl::AdjustClientRect(TRect& Rect) { InflateRect(&Rect, -borderWidth_, -borderWidth_); }

// The kinds are placed in the order top, bottom, left, right, client, each taking its space from
// what Rect still holds. Example: a 200x100 client with alTop height 20, alLeft width 30 and
// alClient gives (0,0,200,20), (0,20,30,80) and (30,20,170,80) as left, top, width and height.
void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
  AdjustClientRect(Rect);
  TRect client = ClientRect();
  // Anchors use the unadjusted client size.
  TPoint parentSize{client.Right, client.Bottom};
  std::vector<TControl*> all(controls_.begin(), controls_.end());
  all.insert(all.end(), winControls_.begin(), winControls_.end());
  auto place = [&](TControl* c, Integer l, Integer t, Integer w, Integer h) {
    // anchorMove_ marks the move as done by alignment while SetBounds runs, and is reset even if
    // it throws.
    c->anchorMove_ = true;
    try {
      c->SetBounds(l, t, w, h);
    } catch (...) {
      c->anchorMove_ = false;
      throw;
    }
    c->anchorMove_ = false;
  };
  auto doAlign = [&](TAlign a) {
    std::vector<TControl*> list;
    for (TControl* c : all)
      if (c->align_ == a && (c->visible_ || ComponentState().Contains(TComponentStateItem::csDesigning))) list.push_back(c);
    // The control being placed goes where its new position puts it.
    auto key = [&](TControl* c) -> Integer {
      switch (a) {
        case TAlign::alTop: return c->top_;
        // Negated bottom edges sort the lowest control first, so it lands nearest the bottom. On a
        // tie, AControl comes first.
        case TAlign::alBottom: return -(c->top_ + c->height_);
        case TAlign::alLeft: return c->left_;
        case TAlign::alRight: return -(c->left_ + c->width_);
        default: return 0;
      }
    };
    std::stable_sort(list.begin(), list.end(), [&](TControl* x, TControl* y) {
      Integer kx = key(x), ky = key(y);
      if (kx != ky) return kx < ky;
      return x == AControl && y != AControl;
    });
    for (TControl* c : list) {
      Integer l = c->left_, t = c->top_, w = c->width_, h = c->height_;
      switch (a) {
        case TAlign::alTop:
          l = Rect.Left;
          t = Rect.Top;
          w = Rect.Width();
          Rect.Top += h;
          break;
        case TAlign::alBottom:
          l = Rect.Left;
          t = Rect.Bottom - h;
          w = Rect.Width();
          Rect.Bottom -= h;
          break;
        case TAlign::alLeft:
          l = Rect.Left;
          t = Rect.Top;
          h = Rect.Height();
          Rect.Left += w;
          break;
        case TAlign::alRight:
          l = Rect.Right - w;
          t = Rect.Top;
          h = Rect.Height();
          Rect.Right -= w;
          break;
        case TAlign::alClient:
          l = Rect.Left;
          t = Rect.Top;
          w = Rect.Width();
          h = Rect.Height();
          break;
        default:
          break;
      }
      // Sizes that would go below zero are clamped to zero.
      place(c, l, t, std::max(0, w), std::max(0, h));
      // A constraint may have kept another size: take what the control took.
      if (a == TAlign::alTop) Rect.Top += c->height_ - h;
      if (a == TAlign::alBottom) Rect.Bottom -= c->height_ - h;
      if (a == TAlign::alLeft) Rect.Left += c->width_ - w;
      if (a == TAlign::alRight) Rect.Right -= c->width_ - w;
    }
  };
  doAlign(TAlign::alTop);
  doAlign(TAlign::alBottom);
  doAlign(TAlign::alLeft);
  doAlign(TAlign::alRight);
  doAlign(TAlign::alClient);
  // Anchored controls keep their distances to the sides they hold on to.
  for (TControl* c : all) {
    // Anchoring skips aligned controls, controls with no recorded original parent size (avoiding a
    // division by zero) and AControl, which stays where it was put.
    if (c->align_ != TAlign::alNone || c->originalParentSize_.X == 0 || c->originalParentSize_.Y == 0) continue;
    if (c == AControl) continue;
    using K = TAnchorKind;
    Integer l = c->left_, t = c->top_, w = c->width_, h = c->height_;
    if (c->anchors_.Contains(K::akRight)) {
      // With both horizontal anchors the rule is the original width. With only akRight it is the
      // original left: an original parent of 200, rule 150 and new parent 300 give left 250.
      if (c->anchors_.Contains(K::akLeft)) w = parentSize.X - c->originalParentSize_.X + c->anchorRules_.X;
      else l = parentSize.X - c->originalParentSize_.X + c->anchorRules_.X;
    } else if (!c->anchors_.Contains(K::akLeft)) {
      // With neither horizontal anchor the rule is the original centre, scaled. Example: rule 100,
      // parent 300, original 200 and width 40 give left 150 - 20 = 130.
      l = MulDiv(c->anchorRules_.X, parentSize.X, c->originalParentSize_.X) - w / 2;
    }
    if (c->anchors_.Contains(K::akBottom)) {
      if (c->anchors_.Contains(K::akTop)) h = parentSize.Y - c->originalParentSize_.Y + c->anchorRules_.Y;
      else t = parentSize.Y - c->originalParentSize_.Y + c->anchorRules_.Y;
    } else if (!c->anchors_.Contains(K::akTop)) {
      t = MulDiv(c->anchorRules_.Y, parentSize.Y, c->originalParentSize_.Y) - h / 2;
    }
    place(c, l, t, std::max(0, w), std::max(0, h));
  }
  // Hook for descendants, run after every child is placed.
  ControlsAligned();
}

void TWinControl::ScaleBy(Integer M, Integer D) {
  // A zero divisor is ignored. This control's own bounds are left to its parent.
  if (D == 0) return;
  DisableAlign();
  for (TControl* c : std::vector<TControl*>(controls_)) c->ApplyScale(M, D);
  // Window children scale their own children first, then themselves.
  for (TWinControl* c : std::vector<TWinControl*>(winControls_)) {
    c->ScaleBy(M, D);
    c->ApplyScale(M, D);
  }
  EnableAlign();
}

// ---- Focus and tab order ---------------------------------------------------------------------

bool TWinControl::CanFocus() {
  // Needs a parent form; the window does not have to exist.
  TCustomForm* form = GetParentForm(this);
  if (!form) return false;
  // Every control from this one up to, but not including, the form must be visible and enabled.
  for (TWinControl* c = this; c && c != form; c = c->parent_)
    if (!(c->visible_ && c->enabled_)) return false;
  return true;
}

// False while there is no window.
bool TWinControl::Focused() { return handle_ && GetFocus() == handle_; }

void TWinControl::SetFocus() {
  TCustomForm* form = GetParentForm(this);
  // With a form, the form moves the focus; a control hosted in a raw window takes it directly.
  if (form) form->FocusControl(this);
  else if (parentWindow_) ::SetFocus(Handle());
  else ValidParentForm(this);
}

void TWinControl::SetTabStop(bool V) {
  if (tabStop_ == V) return;
  tabStop_ = V;
  Perform(CM_TABSTOPCHANGED, 0, 0);
}

Integer TWinControl::TabOrder() {
  // -1 without a parent.
  if (!parent_) return -1;
  auto& l = parent_->tabList_;
  auto it = std::find(l.begin(), l.end(), this);
  return it == l.end() ? -1 : static_cast<Integer>(it - l.begin());
}

void TWinControl::SetTabOrder(Integer V) {
  if (ComponentState().Contains(TComponentStateItem::csLoading)) {
    // While loading, the value is kept and FixupTabList applies it in Loaded.
    tabOrderRead_ = V;
    return;
  }
  UpdateTabOrder(V);
}

void TWinControl::UpdateTabOrder(Integer Value) {
  if (!parent_) return;
  auto& l = parent_->tabList_;
  auto it = std::find(l.begin(), l.end(), this);
  if (it == l.end()) return;
  l.erase(it);
  // An out-of-range value puts the control last. Example: with three controls, 7 becomes 2 once
  // this one is removed.
  if (Value < 0 || Value > static_cast<Integer>(l.size())) Value = static_cast<Integer>(l.size());
  l.insert(l.begin() + Value, this);
}

// The stored values are ranks, not positions: controls without one (-1) go last, keeping their
// order. The ranks are then reset so the next Loaded changes nothing.
void TWinControl::FixupTabList() {
  std::vector<TControl*> list = tabList_;
  std::stable_sort(list.begin(), list.end(), [](TControl* a, TControl* b) {
    Integer ta = static_cast<TWinControl*>(a)->tabOrderRead_, tb = static_cast<TWinControl*>(b)->tabOrderRead_;
    if (ta < 0) ta = 1 << 30;
    if (tb < 0) tb = 1 << 30;
    return ta < tb;
  });
  tabList_ = list;
  for (TControl* c : list) static_cast<TWinControl*>(c)->tabOrderRead_ = -1;
}

// Depth first: each control comes before all of its descendants.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
  for (TControl* c : tabList_) {
    auto* w = static_cast<TWinControl*>(c);
    List.push_back(w);
    w->GetTabOrderList(List);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  auto it = std::find(list.begin(), list.end(), CurControl);
  // A CurControl not in the list starts the walk at the end going forward, so the first step
  // reaches index 0; going backward it starts at 0 and the first step reaches the last entry.
  std::size_t start = it == list.end() ? (GoForward ? list.size() - 1 : 0) : static_cast<std::size_t>(it - list.begin());
  std::size_t i = start;
  do {
    if (GoForward) i = i + 1 == list.size() ? 0 : i + 1;
    else i = i == 0 ? list.size() - 1 : i - 1;
    TWinControl* c = list[i];
    if (c->CanFocus() && (!CheckTabStop || c->TabStop()) && (!CheckParent || c->Parent() == this)) return c;
  } while (i != start);
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  // Without tab-stop checking, only direct children qualify, so navigation stays within this
  // control.
  TWinControl* c = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop);
  if (c) c->SetFocus();
}

void TWinControl::SelectFirst() {
  TCustomForm* form = GetParentForm(this);
  if (!form) return;
  // The first tab stop is preferred; otherwise any control that can take the focus.
  TWinControl* c = FindNextControl(nullptr, true, true, false);
  if (!c) c = FindNextControl(nullptr, true, false, false);
  if (c) form->SetActiveControl(c);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}
void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}
void TWinControl::CMEnter(TCMEnter&) { DoEnter(); }
void TWinControl::CMExit(TCMExit&) { DoExit(); }
void TWinControl::CMFocusChanged(TMessage& Message) { Broadcast(Message); }
void TWinControl::WMSetFocus(TWMSetFocus& Message) { InheritedMessage(Message); }
void TWinControl::WMKillFocus(TWMKillFocus& Message) { InheritedMessage(Message); }

// ---- Keys ---------------------------------------------------------------------------------------

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}
void TWinControl::KeyPress(Char& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}
void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

bool TWinControl::DoKeyDown(TWMKey& Message) {
  TCustomForm* form = GetParentForm(this);
  // The form's key preview runs first (not for the form itself) and consumes the key if its
  // handler says so.
  if (form && form != static_cast<TControl*>(this) && form->KeyPreview() && form->DoKeyDown(Message)) return true;
  if (!controlStyle_.Contains(TControlStyleItem::csNoStdEvents)) {
    Word key = Message.CharCode();
    KeyDown(key, KeyDataToShiftState(Message.KeyData()));
    Message.SetCharCode(key);
    // A handler that sets the key to 0 consumes it; csNoStdEvents skips the events altogether.
    if (key == 0) return true;
  }
  return false;
}

bool TWinControl::DoKeyPress(TWMKey& Message) {
  TCustomForm* form = GetParentForm(this);
  if (form && form != static_cast<TControl*>(this) && form->KeyPreview() && form->DoKeyPress(Message)) return true;
  if (!controlStyle_.Contains(TControlStyleItem::csNoStdEvents)) {
    Char ch = static_cast<Char>(Message.CharCode());
    KeyPress(ch);
    Message.SetCharCode(ch);
    if (ch == 0) return true;
  }
  return false;
}

bool TWinControl::DoKeyUp(TWMKey& Message) {
  TCustomForm* form = GetParentForm(this);
  if (form && form != static_cast<TControl*>(this) && form->KeyPreview() && form->DoKeyUp(Message)) return true;
  if (!controlStyle_.Contains(TControlStyleItem::csNoStdEvents)) {
    Word key = Message.CharCode();
    KeyUp(key, KeyDataToShiftState(Message.KeyData()));
    Message.SetCharCode(key);
    if (key == 0) return true;
  }
  return false;
}

void TWinControl::UpdateUIState(Word) {}

void TWinControl::WMKeyDown(TWMKey& Message) {
  if (!DoKeyDown(Message)) InheritedMessage(Message);
  // UpdateUIState gets the key after the handlers have seen it.
  UpdateUIState(Message.CharCode());
}
void TWinControl::WMSysKeyDown(TWMKey& Message) {
  if (!DoKeyDown(Message)) InheritedMessage(Message);
}
void TWinControl::WMKeyUp(TWMKey& Message) {
  if (!DoKeyUp(Message)) InheritedMessage(Message);
}
void TWinControl::WMSysKeyUp(TWMKey& Message) {
  if (!DoKeyUp(Message)) InheritedMessage(Message);
}
void TWinControl::WMChar(TWMKey& Message) {
  if (!DoKeyPress(Message)) InheritedMessage(Message);
}
// System characters fire no OnKeyPress.
void TWinControl::WMSysChar(TWMKey& Message) { InheritedMessage(Message); }

bool TWinControl::IsMenuKey(TWMKey& Message) {
  // Popup menu shortcuts of this control and each ancestor are tried first, then the form's, but
  // not at design time; the application's are tried in every case.
  if (!ComponentState().Contains(TComponentStateItem::csDesigning)) {
    for (TControl* c = this; c; c = c->Parent())
      if (c->PopupMenu() && PopupShortCutProc && PopupShortCutProc(c->PopupMenu(), Message)) return true;
    TCustomForm* form = GetParentForm(this);
    if (form && form->IsShortCut(Message)) return true;
  }
  if (Application && Application->IsShortCut(Message)) return true;
  return false;
}

void TWinControl::CNKeyDown(TWMKey& Message) {
  // A result of 1 means the key was taken and does not reach the control. It is reset to 0 at the
  // end when nothing took it.
  Message.Result = 1;
  UpdateUIState(Message.CharCode());
  if (IsMenuKey(Message)) return;
  if (!ComponentState().Contains(TComponentStateItem::csDesigning)) {
    if (Perform(CM_CHILDKEY, Message.CharCode(), reinterpret_cast<LPARAM>(this)) != 0) return;
    LRESULT mask = 0;
    switch (Message.CharCode()) {
      case VK_TAB:
        mask = DLGC_WANTTAB;
        break;
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN:
        mask = DLGC_WANTARROWS;
        break;
      case VK_RETURN:
      case VK_EXECUTE:
      case VK_ESCAPE:
      case VK_CANCEL:
        mask = DLGC_WANTALLKEYS;
        break;
    }
    // Tab, arrows, Enter and Esc go to the form as dialog keys unless the control wants them
    // through CM_WANTSPECIALKEY or its WM_GETDLGCODE flags. Example: Tab in a control without
    // DLGC_WANTTAB moves the focus when the form answers nonzero.
    if (mask != 0 && Perform(CM_WANTSPECIALKEY, Message.CharCode(), 0) == 0 && (Perform(WM_GETDLGCODE, 0, 0) & mask) == 0) {
      TCustomForm* form = GetParentForm(this);
      if (form && form->Perform(CM_DIALOGKEY, Message.CharCode(), Message.LParam) != 0) return;
    }
  }
  Message.Result = 0;
}

void TWinControl::CNKeyUp(TWMKey& Message) { Message.Result = 0; }

void TWinControl::CNChar(TWMKey& Message) {
  if (ComponentState().Contains(TComponentStateItem::csDesigning)) return;
  Message.Result = 1;
  // Characters go to the form as dialog characters, for accelerators, unless the control wants all
  // characters.
  if ((Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) == 0) {
    TCustomForm* form = GetParentForm(this);
    if (form && form->Perform(CM_DIALOGCHAR, Message.CharCode(), Message.LParam) != 0) return;
  }
  Message.Result = 0;
}

void TWinControl::CNSysKeyDown(TWMKey& Message) {
  Message.Result = 1;
  if (IsMenuKey(Message)) return;
  Message.Result = 0;
}

void TWinControl::CNSysChar(TWMKey& Message) {
  if (ComponentState().Contains(TComponentStateItem::csDesigning)) return;
  // Alt+Space is left to the system menu. Without a form the result is left as it was.
  if (Message.CharCode() != VK_SPACE) {
    TCustomForm* form = GetParentForm(this);
    if (form) Message.Result = form->Perform(CM_DIALOGCHAR, Message.CharCode(), Message.LParam);
  }
}

// The first child that answers nonzero takes the key.
void TWinControl::CMDialogKey(TCMDialogKey& Message) { Broadcast(Message); }
void TWinControl::CMDialogChar(TCMDialogChar& Message) { Broadcast(Message); }

// ---- Mouse cursor --------------------------------------------------------------------------------

void TWinControl::WMSetCursor(TWMSetCursor& Message) {
  // Only the client area of this window is handled; the rest goes to default processing.
  if (Message.CursorWnd() == handle_ && Message.HitTest() == HTCLIENT) {
    TCursor cursor = Screen ? Screen->Cursor() : crDefault;
    if (cursor == crDefault) {
      POINT p;
      GetCursorPos(&p);
      TControl* c = ControlAtPos(ScreenToClient(p), false);
      // A child at the mouse with its own cursor overrides this control's cursor; the screen's
      // cursor overrides both.
      if (c) cursor = c->Cursor();
      if (cursor == crDefault) cursor = cursor_;
    }
    // crDefault everywhere leaves the cursor to default processing.
    if (cursor != crDefault) {
      ::SetCursor(Screen ? Screen->Cursors(cursor) : LoadCursorW(0, IDC_ARROW));
      Message.Result = 1;
      return;
    }
  }
  InheritedMessage(Message);
}

void TWinControl::WMNCHitTest(TWMNCHitTest& Message) { InheritedMessage(Message); }

void TWinControl::WMNCDestroy(TMessage& Message) {
  // Child controls whose windows live on the desktop are not window
  // children: they go with this window, so none outlives it.
  for (TWinControl* c : std::vector<TWinControl*>(winControls_))
    if (c->handle_ && c->handle_ != handle_ && !IsChild(handle_, c->handle_)) c->DestroyHandle();
  InheritedMessage(Message);
  // handle_ is cleared only after default processing has finished with the window.
  handle_ = 0;
  showing_ = false;
}

void TWinControl::WMContextMenu(TWMContextMenu& Message) { TControl::WMContextMenu(Message); }

// ---- Reflection -------------------------------------------------------------------------------------

bool TWinControl::DoControlMsg(HWND ControlHandle, TMessage& Message) {
  // Sends a notification back to the control that sent it, as Msg + CN_BASE, and returns that
  // control's result. Unknown windows and this window itself return false and get default
  // processing.
  TWinControl* c = FindControl(ControlHandle);
  if (!c || c == this) return false;
  Message.Result = c->Perform(Message.Msg + CN_BASE, Message.WParam, Message.LParam);
  return true;
}

void TWinControl::WMCommand(TWMCommand& Message) {
  if (!DoControlMsg(Message.Ctl(), Message)) InheritedMessage(Message);
}
void TWinControl::WMNotify(TWMNotify& Message) {
  auto* hdr = Message.LParamAs<NMHDR>();
  // WM_NOTIFY names its sender in the NMHDR header.
  if (!hdr || !DoControlMsg(hdr->hwndFrom, Message)) InheritedMessage(Message);
}
void TWinControl::WMHScroll(TWMScroll& Message) {
  // A scroll message from the window's own scroll bars has no scroll bar window and gets default
  // processing.
  if (!Message.ScrollBar() || !DoControlMsg(Message.ScrollBar(), Message)) InheritedMessage(Message);
}
void TWinControl::WMVScroll(TWMScroll& Message) {
  if (!Message.ScrollBar() || !DoControlMsg(Message.ScrollBar(), Message)) InheritedMessage(Message);
}
void TWinControl::WMCtlColor(TMessage& Message) { InheritedMessage(Message); }
void TWinControl::WMDrawItem(TMessage& Message) {
  auto* d = Message.LParamAs<DRAWITEMSTRUCT>();
  if (!d || !DoControlMsg(d->hwndItem, Message)) InheritedMessage(Message);
}
void TWinControl::WMMeasureItem(TMessage& Message) {
  auto* m = Message.LParamAs<MEASUREITEMSTRUCT>();
  // WM_MEASUREITEM carries no window handle, so the sender is found by its control id, which needs
  // this window.
  if (!m || !handle_ || !DoControlMsg(GetDlgItem(handle_, static_cast<int>(m->CtlID)), Message)) InheritedMessage(Message);
}
void TWinControl::WMDeleteItem(TMessage& Message) {
  auto* d = Message.LParamAs<DELETEITEMSTRUCT>();
  if (!d || !DoControlMsg(d->hwndItem, Message)) InheritedMessage(Message);
}
void TWinControl::WMCompareItem(TMessage& Message) {
  auto* c = Message.LParamAs<COMPAREITEMSTRUCT>();
  if (!c || !DoControlMsg(c->hwndItem, Message)) InheritedMessage(Message);
}
void TWinControl::WMCharToItem(TMessage& Message) {
  // The lParam is the list box window.
  if (!DoControlMsg(static_cast<HWND>(Message.LParam), Message)) InheritedMessage(Message);
}

// ---- Painting ------------------------------------------------------------------------------------

void TWinControl::WMPaint(TWMPaint& Message) {
  // Without double buffering, or with a DC supplied, the window class paints alone unless there
  // are graphic children or custom painting. Those cases need PaintHandler.
  if (!doubleBuffered_ || Message.DC()) {
    if (!controlState_.Contains(TControlStateItem::csCustomPaint) && controls_.empty()) InheritedMessage(Message);
    else PaintHandler(Message);
    return;
  }
  TRect cr = ClientRect();
  HDC screen = GetDC(0);
  // The bitmap matches the client area, at least 1x1 so creation cannot fail on an empty window.
  HBITMAP bmp = CreateCompatibleBitmap(screen, std::max(1, cr.Right), std::max(1, cr.Bottom));
  ReleaseDC(0, screen);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, bmp);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(handle_, &ps);
  try {
    // Passing the same DC in wParam and lParam tells WMEraseBkgnd that this erase is for the
    // buffer.
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem), reinterpret_cast<LPARAM>(mem));
    Message.WParam = reinterpret_cast<WPARAM>(mem);
    // The recursive call has a DC, so it takes the first branch and paints into the buffer.
    WMPaint(Message);
    Message.WParam = 0;
    BitBlt(dc, 0, 0, cr.Right, cr.Bottom, mem, 0, 0, SRCCOPY);
  } catch (...) {
    // The paint is ended and every GDI object released on both paths.
    EndPaint(handle_, &ps);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bmp);
    throw;
  }
  EndPaint(handle_, &ps);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(bmp);
}

void TWinControl::PaintHandler(TWMPaint& Message) {
  HDC dc = Message.DC();
  PAINTSTRUCT ps;
  // BeginPaint and EndPaint run only when no DC was supplied.
  if (!dc) dc = BeginPaint(handle_, &ps);
  if (!dc) return;
  auto finish = [&] {
    if (!Message.DC()) EndPaint(handle_, &ps);
  };
  try {
    if (controls_.empty()) {
      PaintWindow(dc);
    } else {
      int saved = SaveDC(dc);
      int clip = SIMPLEREGION;
      // Visible opaque graphic children are clipped out, so the window does not paint under them.
      for (TControl* c : controls_)
        if (c->Visible() && c->ControlStyle().Contains(TControlStyleItem::csOpaque)) {
          clip = ExcludeClipRect(dc, c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height());
          // Once everything is clipped away, the window's own painting is skipped.
          if (clip == NULLREGION) break;
        }
      if (clip != NULLREGION) PaintWindow(dc);
      RestoreDC(dc, saved);
    }
    PaintControls(dc, nullptr);
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

// The default handler gets the DC in wParam: the window class paints itself.
void TWinControl::PaintWindow(HDC DC) {
  TMessage m(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  DefaultHandler(m);
}

// Children are painted in list order from First, or all if First is absent, so later ones end up
// on top.
void TWinControl::PaintControls(HDC DC, TControl* First) {
  auto it = controls_.begin();
  if (First) {
    it = std::find(controls_.begin(), controls_.end(), First);
    if (it == controls_.end()) it = controls_.begin();
  }
  std::vector<TControl*> list(it, controls_.end());
  for (TControl* c : list) {
    if (!c->Visible()) continue;
    TRect r = c->BoundsRect();
    // Children outside the clip region are skipped.
    if (!RectVisible(DC, &r)) continue;
    int saved = SaveDC(DC);
    POINT org;
    GetWindowOrgEx(DC, &org);
    // Each child paints with the origin at its top-left and the clip held to its bounds.
    SetWindowOrgEx(DC, org.X - c->Left(), org.Y - c->Top(), nullptr);
    IntersectClipRect(DC, 0, 0, c->Width(), c->Height());
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    RestoreDC(DC, saved);
  }
}

void TWinControl::WMEraseBkgnd(TWMEraseBkgnd& Message) {
  // With double buffering, the real erase (different wParam and lParam) is skipped, since painting
  // the buffer covers the window anyway and the screen does not flicker. The result is 1 in every
  // case.
  if (!doubleBuffered_ || Message.WParam == static_cast<WPARAM>(Message.LParam)) {
    RECT r = ClientRect();
    FillRect(Message.DC(), &r, BackgroundBrush());
  }
  Message.Result = 1;
}

// Draws this control and its window children into any DC at X, Y, with csPaintCopy set during the
// copy. Without a window, no border is drawn.
void TWinControl::PaintTo(HDC DC, Integer X, Integer Y) {
  controlState_ += TControlStateItem::csPaintCopy;
  int saved = SaveDC(DC);
  POINT org;
  GetWindowOrgEx(DC, &org);
  SetWindowOrgEx(DC, org.X - X, org.Y - Y, nullptr);
  IntersectClipRect(DC, 0, 0, width_, height_);
  LONG ex = handle_ ? GetWindowLongW(handle_, GWL_EXSTYLE) : 0;
  LONG st = handle_ ? GetWindowLongW(handle_, GWL_STYLE) : 0;
  UINT edge = 0, flags = 0;
  if (ex & WS_EX_CLIENTEDGE) {
    edge = EDGE_SUNKEN;
    // BF_ADJUST shrinks r to the inside of the border, and the origin and clip then move there.
    flags = BF_RECT | BF_ADJUST;
  } else if (st & WS_BORDER) {
    edge = BDR_OUTER;
    flags = BF_RECT | BF_ADJUST | BF_MONO;
  }
  if (flags) {
    RECT r{0, 0, width_, height_};
    DrawEdge(DC, &r, edge, flags);
    GetWindowOrgEx(DC, &org);
    SetWindowOrgEx(DC, org.X - r.Left, org.Y - r.Top, nullptr);
    IntersectClipRect(DC, 0, 0, r.Right - r.Left, r.Bottom - r.Top);
  }
  Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
  Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  for (TWinControl* c : winControls_)
    if (c->Visible()) c->PaintTo(DC, c->Left(), c->Top());
  RestoreDC(DC, saved);
  controlState_ -= TControlStateItem::csPaintCopy;
}

// ---- Streaming --------------------------------------------------------------------------------------

void TWinControl::Loaded() {
  TControl::Loaded();
  // Applies the tab ranks read from the stream.
  FixupTabList();
  if (handle_) Realign();
}

void TWinControl::Notification(TComponent* AComponent, TOperation Operation) {
  TControl::Notification(AComponent, Operation);
}

void TWinControl::SetParent(TWinControl* AParent) {
  // Moving from a raw host window to a TWinControl parent drops the window and the host.
  if (parent_ == nullptr && AParent && parentWindow_) {
    DestroyHandle();
    parentWindow_ = 0;
  }
  TControl::SetParent(AParent);
}

// ---- TCustomControl and TGraphicControl ----------------------------------------------------------

BEGIN_MESSAGE_MAP(TCustomControl)
  MESSAGE_HANDLER(WM_PAINT, WMPaint)
END_MESSAGE_MAP

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {
  // Owned by the control and deleted in the destructor.
  canvas_ = new TControlCanvas;
  canvas_->SetControl(this);
}
TCustomControl::~TCustomControl() { delete canvas_; }

void TCustomControl::WMPaint(TWMPaint& Message) {
  // csCustomPaint makes TWinControl::WMPaint go through PaintHandler even with no graphic
  // children, so PaintWindow and then Paint run.
  controlState_ += TControlStateItem::csCustomPaint;
  try {
    InheritedMessage(Message);
  } catch (...) {
    controlState_ -= TControlStateItem::csCustomPaint;
    throw;
  }
  controlState_ -= TControlStateItem::csCustomPaint;
}

void TCustomControl::PaintWindow(HDC DC) {
  // paintDC_ is saved and restored, so nested paints leave it as it was.
  HDC saved = paintDC_;
  paintDC_ = DC;
  canvas_->Lock();
  canvas_->SetHandle(DC);
  auto done = [&] {
    canvas_->SetHandle(nullptr);
    canvas_->Unlock();
    paintDC_ = saved;
  };
  try {
    canvas_->UpdateTextFlags();
    Paint();
  } catch (...) {
    done();
    throw;
  }
  done();
}

BEGIN_MESSAGE_MAP(TGraphicControl)
  MESSAGE_HANDLER(WM_PAINT, WMPaint)
END_MESSAGE_MAP

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
  canvas_ = new TControlCanvas;
  canvas_->SetControl(this);
}
TGraphicControl::~TGraphicControl() { delete canvas_; }

void TGraphicControl::WMPaint(TWMPaint& Message) {
  // A graphic control paints only into a DC from its parent (PaintControls); without one, nothing
  // happens.
  if (!Message.DC()) return;
  HDC saved = paintDC_;
  paintDC_ = Message.DC();
  canvas_->Lock();
  canvas_->SetHandle(paintDC_);
  auto done = [&] {
    canvas_->SetHandle(nullptr);
    canvas_->Unlock();
    paintDC_ = saved;
  };
  try {
    Paint();
  } catch (...) {
    done();
    throw;
  }
  done();
}
