// Scrolling containers and forms: window scroll bars of a container,
// TScrollBox, and TCustomForm with its layout, showing, modal loop,
// closing, activation and focus bookkeeping; pictures of windows as PNG files.
#include <algorithm>
#include <cstring>

#include "platform/core/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/winsys/WindowCore.h"

// ---- TControlScrollBar --------------------------------------------------------------------

TControlScrollBar::TControlScrollBar(TScrollingWinControl* Control, TScrollBarKind Kind)
    : control_(Control), kind_(Kind) {}

void TControlScrollBar::Assign(TPersistent* Source) {
  if (auto* s = DynCast<TControlScrollBar>(Source)) {
    visible_ = s->visible_;
    range_ = s->range_;
    position_ = s->position_;
    increment_ = s->increment_;
    tracking_ = s->tracking_;
    margin_ = s->margin_;
    return;
  }
  TPersistent::Assign(Source);
}

// Measures the client length along this bar's direction: Height or Width before a handle exists,
// otherwise the client rectangle's Bottom or Right. With ControlSB set, it corrects for the other
// bar: AssumeSB asks for the room left when that bar is present, so the bar's thickness is
// subtracted if it is absent now, or added back if it is present but AssumeSB is false. For
// example, a vertical bar with a client 300 high, a horizontal bar showing and AssumeSB false
// gives 300 + SM_CYHSCROLL.
Integer TControlScrollBar::ControlSize(bool ControlSB, bool AssumeSB) {
  if (!control_->HandleAllocated()) return kind_ == TScrollBarKind::sbVertical ? control_->Height() : control_->Width();
  DWORD style = GetWindowLongW(control_->Handle(), GWL_STYLE);
  RECT r;
  GetClientRect(control_->Handle(), &r);
  Integer size = kind_ == TScrollBarKind::sbVertical ? r.Bottom : r.Right;
  DWORD otherBit = kind_ == TScrollBarKind::sbVertical ? WS_HSCROLL : WS_VSCROLL;
  Integer otherSize = kind_ == TScrollBarKind::sbVertical ? GetSystemMetrics(SM_CYHSCROLL) : GetSystemMetrics(SM_CXVSCROLL);
  if (ControlSB) {
    if (AssumeSB && !(style & otherBit)) size -= otherSize;
    if (!AssumeSB && (style & otherBit)) size += otherSize;
  }
  return size;
}

// Requires both the Visible property and the live window style bit, so a bar that is wanted but
// has nothing to scroll counts as not visible.
bool TControlScrollBar::IsScrollBarVisible() {
  if (!control_->HandleAllocated()) return false;
  DWORD bit = kind_ == TScrollBarKind::sbVertical ? WS_VSCROLL : WS_HSCROLL;
  return visible_ && (GetWindowLongW(control_->Handle(), GWL_STYLE) & bit) != 0;
}

// The offset that layout and range code subtract or add; a hidden bar contributes 0 even if
// position_ kept an old value.
Integer TControlScrollBar::ScrollPos() { return visible_ ? position_ : 0; }

// Clamps to 0..calcRange_, and then moves the children by the opposite of the change. For example,
// going from 10 to 30 calls ScrollBy(-20), which shifts content up or left by 20, before the thumb
// is moved.
void TControlScrollBar::SetPosition(Integer V) {
  Integer old = position_;
  Integer maxPos = std::max(0, calcRange_);
  if (V > maxPos) V = maxPos;
  if (V < 0) V = 0;
  if (V == old) return;
  position_ = V;
  if (kind_ == TScrollBarKind::sbHorizontal) control_->ScrollBy(old - V, 0);
  else control_->ScrollBy(0, old - V);
  if (control_->HandleAllocated())
    SetScrollPos(control_->Handle(), kind_ == TScrollBarKind::sbHorizontal ? SB_HORZ : SB_VERT, V, TRUE);
}

// Negative ranges become 0. The whole control re-evaluates both bars, because one bar's presence
// changes the room the other has.
void TControlScrollBar::SetRange(Integer V) {
  range_ = std::max(0, V);
  control_->UpdateScrollBars();
}

void TControlScrollBar::SetVisible(bool V) {
  visible_ = V;
  control_->UpdateScrollBars();
}

// calcRange_ becomes the largest scroll position: range minus visible length, floored at 0, and
// always 0 for a hidden bar. For example, range 500 and length 300 give 200, with nMax 500 and
// nPage 301. With nothing to scroll, nMax and nPage are 0. pageIncrement_ is the visible length,
// but at least 1.
void TControlScrollBar::Update(bool ControlSB, bool AssumeSB) {
  calcRange_ = 0;
  Integer code = kind_ == TScrollBarKind::sbHorizontal ? SB_HORZ : SB_VERT;
  if (visible_) {
    calcRange_ = range_ - ControlSize(ControlSB, AssumeSB);
    if (calcRange_ < 0) calcRange_ = 0;
  }
  pageIncrement_ = std::max(1, ControlSize(ControlSB, AssumeSB));
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  si.nMin = 0;
  if (calcRange_ > 0) {
    si.nMax = range_;
    si.nPage = static_cast<UINT>(ControlSize(ControlSB, AssumeSB) + 1);
  } else {
    si.nMax = 0;
    si.nPage = 0;
  }
  // A shrink of the range, such as a resize or a smaller content, can leave the position past the
  // new end. It is pulled back, and the children are scrolled by the same amount so they stay in
  // step with it.
  if (position_ > calcRange_) {
    Integer old = position_;
    position_ = calcRange_;
    if (kind_ == TScrollBarKind::sbHorizontal) control_->ScrollBy(old - position_, 0);
    else control_->ScrollBy(0, old - position_);
  }
  si.nPos = position_;
  si.nTrackPos = position_;
  if (control_->HandleAllocated()) SetScrollInfo(control_->Handle(), code, &si, TRUE);
}

// Every step goes through SetPosition, which clamps it, so line and page moves past either end
// stop there. Dragging the thumb moves the content live only when tracking_ is set; otherwise it
// moves on release (SB_THUMBPOSITION). Thumb positions come from the high word of wParam.
void TControlScrollBar::ScrollMessage(TWMScroll& Msg) {
  Integer inc = increment_;
  switch (Msg.ScrollCode()) {
    case SB_LINEUP:
      SetPosition(position_ - inc);
      break;
    case SB_LINEDOWN:
      SetPosition(position_ + inc);
      break;
    case SB_PAGEUP:
      SetPosition(position_ - pageIncrement_);
      break;
    case SB_PAGEDOWN:
      SetPosition(position_ + pageIncrement_);
      break;
    case SB_THUMBPOSITION:
      SetPosition(Msg.WParamHi());
      break;
    case SB_THUMBTRACK:
      if (tracking_) SetPosition(Msg.WParamHi());
      break;
    case SB_TOP:
      SetPosition(0);
      break;
    case SB_BOTTOM:
      SetPosition(calcRange_);
      break;
  }
}

// ---- TScrollingWinControl ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TScrollingWinControl)
  MESSAGE_HANDLER(WM_SIZE, WMSize)
  MESSAGE_HANDLER(WM_HSCROLL, WMHScroll)
  MESSAGE_HANDLER(WM_VSCROLL, WMVScroll)
  MESSAGE_HANDLER(CM_BIDIMODECHANGED, CMBiDiModeChanged)
END_MESSAGE_MAP

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner) : TWinControl(AOwner) {
  // Both bars belong to this control and are deleted in the destructor; autoScroll_ starts on.
  horzScrollBar_ = new TControlScrollBar(this, TScrollBarKind::sbHorizontal);
  vertScrollBar_ = new TControlScrollBar(this, TScrollBarKind::sbVertical);
  autoScroll_ = true;
}

TScrollingWinControl::~TScrollingWinControl() {
  delete horzScrollBar_;
  delete vertScrollBar_;
}

// Turning auto-scroll off zeroes both ranges so the bars disappear. Turning it on only refreshes
// the bars; ranges are measured again at the next CalcAutoRange (alignment or WM_SIZE).
void TScrollingWinControl::SetAutoScroll(bool V) {
  if (autoScroll_ == V) return;
  autoScroll_ = V;
  if (!V) {
    horzScrollBar_->range_ = 0;
    vertScrollBar_->range_ = 0;
  }
  UpdateScrollBars();
}

void TScrollingWinControl::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  // Without these class styles, a resize does not invalidate the whole window, only the newly
  // uncovered parts.
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

// UpdateScrollBars does nothing without a handle, so the bars are first set up here, once the
// window exists.
void TScrollingWinControl::CreateWnd() {
  TWinControl::CreateWnd();
  UpdateScrollBars();
}

// Moves the origin by the scroll offsets so aligned children land in scrolled coordinates, and
// stretches the rectangle to at least the range. For example, with position 40, range 600 and
// client width 300, Left becomes -40 and Right becomes 560.
void TScrollingWinControl::AdjustClientRect(TRect& Rect) {
  TWinControl::AdjustClientRect(Rect);
  Rect.Left -= horzScrollBar_->ScrollPos();
  Rect.Top -= vertScrollBar_->ScrollPos();
  Rect.Right = std::max(Rect.Right, Rect.Left + horzScrollBar_->Range());
  Rect.Bottom = std::max(Rect.Bottom, Rect.Top + vertScrollBar_->Range());
}

// Ranges are refreshed before aligning, so the adjusted client rectangle above uses current
// extents.
void TScrollingWinControl::AlignControls(TControl* AControl, TRect& ARect) {
  CalcAutoRange();
  TWinControl::AlignControls(AControl, ARect);
}

// While auto-ranging is suspended (DisableAutoRange, WM_SIZE), nothing is measured; with
// auto-scroll off, only the bars are refreshed. Otherwise the extent is the farthest right or
// bottom edge of visible alNone, alLeft or alTop children, converted to unscrolled coordinates by
// adding the scroll position, plus the margin. For example, a child at Left 250, 100 wide, while
// scrolled by 40, gives 390.
void TScrollingWinControl::CalcAutoRange() {
  if (autoRangeCount_ > 0 || !autoScroll_) {
    if (!autoScroll_) UpdateScrollBars();
    return;
  }
  Integer right = 0, bottom = 0;
  for (Integer i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (!c->Visible()) continue;
    if (c->Align() == TAlign::alNone || c->Align() == TAlign::alLeft || c->Align() == TAlign::alTop)
      right = std::max(right, c->Left() + c->Width() + horzScrollBar_->ScrollPos());
    if (c->Align() == TAlign::alNone || c->Align() == TAlign::alLeft || c->Align() == TAlign::alTop)
      bottom = std::max(bottom, c->Top() + c->Height() + vertScrollBar_->ScrollPos());
  }
  horzScrollBar_->range_ = right + horzScrollBar_->Margin();
  vertScrollBar_->range_ = bottom + vertScrollBar_->Margin();
  UpdateScrollBars();
}

// The guard stops re-entry: Update can scroll children, and ScrollBy's Realign leads back here
// through AlignControls and CalcAutoRange. Example for a 300x200 client with no bars: with ranges
// 350x180, v is false (180 ≤ 200) and h is true, and v is tested again with room for the
// horizontal bar (about 183), so it stays false. With height 190, both bars show.
void TScrollingWinControl::UpdateScrollBars() {
  if (updatingScrollBars_ || !HandleAllocated()) return;
  updatingScrollBars_ = true;
  try {
    // Whether the other bar will be there decides how much room each has.
    bool v = vertScrollBar_->Visible() && vertScrollBar_->Range() > vertScrollBar_->ControlSize(true, false);
    bool h = horzScrollBar_->Visible() && horzScrollBar_->Range() > horzScrollBar_->ControlSize(true, v);
    if (h && !v) v = vertScrollBar_->Visible() && vertScrollBar_->Range() > vertScrollBar_->ControlSize(true, true);
    vertScrollBar_->Update(true, h);
    horzScrollBar_->Update(true, v);
  } catch (...) {
    updatingScrollBars_ = false;
    throw;
  }
  updatingScrollBars_ = false;
}

// The window's pixels are shifted and the uncovered strip invalidated only when it is on screen.
// Graphic children and windowed children without a handle just have their stored positions moved.
// Children with windows are moved with SetWindowPos from their current Left and Top. Realign then
// re-runs alignment for the new offsets.
void TScrollingWinControl::ScrollBy(Integer DeltaX, Integer DeltaY) {
  bool visible = HandleAllocated() && IsWindowVisible(Handle());
  if (visible) ScrollWindowEx(Handle(), DeltaX, DeltaY, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
  for (TControl* c : controls_) {
    c->left_ += DeltaX;
    c->top_ += DeltaY;
  }
  for (TWinControl* c : winControls_) {
    if (!c->HandleAllocated()) {
      c->left_ += DeltaX;
      c->top_ += DeltaY;
    } else {
      SetWindowPos(c->Handle(), 0, c->Left() + DeltaX, c->Top() + DeltaY, c->Width(), c->Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  Realign();
}

// DisableAutoRange and EnableAutoRange nest: each disable must be paired with an enable, and
// ranges are measured again whenever the count is 0 after an enable.
void TScrollingWinControl::DisableAutoRange() { ++autoRangeCount_; }
void TScrollingWinControl::EnableAutoRange() {
  if (autoRangeCount_ > 0 && --autoRangeCount_ == 0 && autoScroll_ && !horzScrollBar_->Visible()) {}
  if (autoRangeCount_ == 0) CalcAutoRange();
}

// The control's rectangle is taken in this control's client coordinates. If it sticks out on the
// left or top, the view scrolls back by that overhang. If it sticks out past the right or bottom,
// its far edge is brought to the client edge, unless it is bigger than the view, in which case its
// near edge is aligned. For example, Left 350, 100 wide, client right 300 and position 0 give a
// new position of 150. SetPosition clamps each result.
void TScrollingWinControl::ScrollInView(TControl* AControl) {
  if (!AControl || !HandleAllocated()) return;
  if (!ContainsControl(AControl)) return;
  TPoint p = AControl->ClientToParent({0, 0}, this);
  TRect r{p.X, p.Y, p.X + AControl->Width(), p.Y + AControl->Height()};
  TRect client = ClientRect();
  if (r.Left < 0) horzScrollBar_->SetPosition(horzScrollBar_->Position() + r.Left);
  else if (r.Right > client.Right) {
    if (r.Width() > client.Right) horzScrollBar_->SetPosition(horzScrollBar_->Position() + r.Left);
    else horzScrollBar_->SetPosition(horzScrollBar_->Position() + r.Right - client.Right);
  }
  if (r.Top < 0) vertScrollBar_->SetPosition(vertScrollBar_->Position() + r.Top);
  else if (r.Bottom > client.Bottom) {
    if (r.Height() > client.Bottom) vertScrollBar_->SetPosition(vertScrollBar_->Position() + r.Top);
    else vertScrollBar_->SetPosition(vertScrollBar_->Position() + r.Bottom - client.Bottom);
  }
}

// Skipped while either side is still loading, because positions and ranges are not final then.
void TScrollingWinControl::AutoScrollInView(TControl* AControl) {
  if (AControl && !AControl->ComponentState().Contains(TComponentStateItem::csLoading) &&
      !ComponentState().Contains(TComponentStateItem::csLoading))
    ScrollInView(AControl);
}

// Auto-ranging is suspended while the inherited handler realigns, then measured once afterwards.
// The count is restored if the handler throws.
void TScrollingWinControl::WMSize(TWMSize& Message) {
  ++autoRangeCount_;
  try {
    InheritedMessage(Message);
  } catch (...) {
    --autoRangeCount_;
    throw;
  }
  --autoRangeCount_;
  if (autoScroll_) CalcAutoRange();
  else UpdateScrollBars();
}

// ScrollBar() 0 means the window's own bar sent the message; messages from a scroll-bar control go
// to the inherited handling. WMVScroll below follows the same rule.
void TScrollingWinControl::WMHScroll(TWMScroll& Message) {
  if (Message.ScrollBar() == 0 && horzScrollBar_->Visible()) horzScrollBar_->ScrollMessage(Message);
  else InheritedMessage(Message);
}

void TScrollingWinControl::WMVScroll(TWMScroll& Message) {
  if (Message.ScrollBar() == 0 && vertScrollBar_->Visible()) vertScrollBar_->ScrollMessage(Message);
  else InheritedMessage(Message);
}

void TScrollingWinControl::CMBiDiModeChanged(TMessage& Message) { InheritedMessage(Message); }


// ---- TScrollBox ---------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TScrollBox)
  MESSAGE_HANDLER(WM_NCHITTEST, WMNCHitTest)
END_MESSAGE_MAP

TCustomFrame::TCustomFrame(TComponent* AOwner) : TScrollingWinControl(AOwner) {
  // Frames start 320 x 240 and accept child controls; scroll boxes below start 185 x 41.
  controlStyle_ = {TControlStyleItem::csAcceptsControls, TControlStyleItem::csCaptureMouse,
                   TControlStyleItem::csClickEvents, TControlStyleItem::csSetCaption,
                   TControlStyleItem::csDoubleClicks};
  width_ = 320;
  height_ = 240;
}

TScrollBox::TScrollBox(TComponent* AOwner) : TScrollingWinControl(AOwner) {
  controlStyle_ = {TControlStyleItem::csAcceptsControls, TControlStyleItem::csCaptureMouse,
                   TControlStyleItem::csClickEvents, TControlStyleItem::csSetCaption,
                   TControlStyleItem::csDoubleClicks};
  width_ = 185;
  height_ = 41;
}

// The border is a window-creation style, so any change rebuilds the window.
void TScrollBox::SetBorderStyle(TBorderStyle V) {
  if (borderStyle_ == V) return;
  borderStyle_ = V;
  RecreateWnd();
}

// A single border becomes a sunken client edge when ctl3D_ is set, and a flat WS_BORDER otherwise.
void TScrollBox::CreateParams(TCreateParams& Params) {
  TScrollingWinControl::CreateParams(Params);
  if (borderStyle_ == TBorderStyle::bsSingle) {
    if (ctl3D_) Params.ExStyle |= WS_EX_CLIENTEDGE;
    else Params.Style |= WS_BORDER;
  }
}

void TScrollBox::WMNCHitTest(TWMNCHitTest& Message) { InheritedMessage(Message); }

// ---- TCustomForm ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TCustomForm)
  MESSAGE_HANDLER(WM_ACTIVATE, WMActivate)
  MESSAGE_HANDLER(WM_PAINT, WMPaint)
  MESSAGE_HANDLER(WM_CLOSE, WMClose)
  MESSAGE_HANDLER(WM_DESTROY, WMDestroy)
  MESSAGE_HANDLER(WM_SYSCOMMAND, WMSysCommand)
  MESSAGE_HANDLER(WM_MOUSEACTIVATE, WMMouseActivate)
  MESSAGE_HANDLER(WM_NEXTDLGCTL, WMNextDlgCtl)
  MESSAGE_HANDLER(CM_ACTIVATE, CMActivate)
  MESSAGE_HANDLER(CM_DEACTIVATE, CMDeactivate)
  MESSAGE_HANDLER(CM_DIALOGKEY, CMDialogKey)
  MESSAGE_HANDLER(CM_SHOWINGCHANGED, CMShowingChanged)
  MESSAGE_HANDLER(CM_RELEASE, CMRelease)
  MESSAGE_HANDLER(CM_UIACTIVATE, CMUIActivate)
END_MESSAGE_MAP

TCustomForm::TCustomForm(TComponent* AOwner, Integer) : TScrollingWinControl(AOwner) {
  // Forms start hidden at 0,0, 320 x 240, with their own colour (clBtnFace) and font rather than
  // the parent's. The canvas is bound to the form for Paint. The form is registered with Screen
  // when Screen exists.
  controlStyle_ = {TControlStyleItem::csAcceptsControls, TControlStyleItem::csCaptureMouse,
                   TControlStyleItem::csClickEvents, TControlStyleItem::csSetCaption,
                   TControlStyleItem::csDoubleClicks};
  left_ = 0;
  top_ = 0;
  width_ = 320;
  height_ = 240;
  visible_ = false;
  parentColor_ = false;
  parentFont_ = false;
  color_ = clBtnFace;
  autoScroll_ = true;
  canvas_ = new TControlCanvas;
  canvas_->SetControl(this);
  RegisterAsLiveRoot();
  if (Screen) Screen->AddForm(this);
}

// Only this constructor sets fsCreating, so only forms built through it have their stored layouts
// loaded in AfterConstruction; the two-argument form skips that.
TCustomForm::TCustomForm(TComponent* AOwner) : TCustomForm(AOwner, 0) { formState_ += TFormStateItem::fsCreating; }

TCustomForm::~TCustomForm() {
  if (Screen) Screen->RemoveForm(this);
  delete canvas_;
}

// Order: the stored layouts are read first, then OnCreate, then an activation recorded while
// reading (fsActivated, set in CMActivate) is replayed, and finally a pending fsVisible shows the
// form. fsCreating is cleared even when loading throws.
void TCustomForm::AfterConstruction() {
  TScrollingWinControl::AfterConstruction();
  if (formState_.Contains(TFormStateItem::fsCreating)) {
    // The layouts of this class and its ancestors below TForm.
    try {
      InitInheritedComponent(this, TForm::StaticClass());
    } catch (...) {
      formState_ -= TFormStateItem::fsCreating;
      throw;
    }
    formState_ -= TFormStateItem::fsCreating;
  }
  created_ = true;
  DoCreate();
  if (formState_.Contains(TFormStateItem::fsActivated)) {
    formState_ -= TFormStateItem::fsActivated;
    Activate();
  }
  if (formState_.Contains(TFormStateItem::fsVisible)) {
    formState_ -= TFormStateItem::fsVisible;
    SetVisible(true);
  }
}

// A visible form, unless it is an MDI child, is hidden first so OnHide runs and the window
// disappears. Errors from hiding are swallowed so destruction always continues to OnDestroy.
void TCustomForm::BeforeDestruction() {
  if (formStyle_ != TFormStyle::fsMDIChild && visible_ && HandleAllocated()) {
    try {
      Hide();
    } catch (...) {
    }
  }
  DoDestroy();
  if (Screen) Screen->RemoveForm(this);
  TScrollingWinControl::BeforeDestruction();
}

// Test failures (EUiTestError) always propagate. Other exceptions from OnCreate go to the
// application's handler, or are rethrown when there is no Application.
void TCustomForm::DoCreate() {
  if (!OnCreate) return;
  try {
    OnCreate(this);
  } catch (const ui::EUiTestError&) {
    throw;
  } catch (...) {
    if (Application) Application->HandleException(this);
    else throw;
  }
}

// Like DoCreate, but without an Application, other exceptions from OnDestroy are dropped so
// destruction can finish.
void TCustomForm::DoDestroy() {
  if (!OnDestroy) return;
  try {
    OnDestroy(this);
  } catch (const ui::EUiTestError&) {
    throw;
  } catch (...) {
    if (Application) Application->HandleException(this);
  }
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}
void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}
void TCustomForm::DoClose(TCloseAction& Action) {
  if (OnClose) OnClose(this, Action);
}
void TCustomForm::Activate() {
  if (OnActivate) OnActivate(this);
}
void TCustomForm::Deactivate() {
  if (OnDeactivate) OnDeactivate(this);
}
void TCustomForm::Paint() {
  if (OnPaint) OnPaint(this);
}
// The canvas holds the paint DC only for the duration of Paint and is detached and unlocked on
// both exits, so it never keeps a DC after WM_PAINT ends.
void TCustomForm::PaintWindow(HDC DC) {
  canvas_->Lock();
  canvas_->SetHandle(DC);
  auto done = [&] {
    canvas_->SetHandle(nullptr);
    canvas_->Unlock();
  };
  try {
    Paint();
  } catch (...) {
    done();
    throw;
  }
  done();
}

// Only top-level forms (no Parent and no parentWindow_) lose the child styles and get caption and
// border styles from borderStyle_. The class style is replaced outright by CS_DBLCLKS. poDefault
// and poDefaultPosOnly let the system choose the position.
void TCustomForm::CreateParams(TCreateParams& Params) {
  TScrollingWinControl::CreateParams(Params);
  if (!Parent() && !parentWindow_) {
    Params.WndParent = 0;
    Params.Style &= ~(WS_CHILD | WS_GROUP | WS_TABSTOP);
  }
  Params.WindowClass.style = CS_DBLCLKS;
  if (position_ == TPosition::poDefault || position_ == TPosition::poDefaultPosOnly) {
    Params.X = CW_USEDEFAULT;
    Params.Y = CW_USEDEFAULT;
  }
  if (!Parent() && !parentWindow_) {
    switch (borderStyle_) {
      case TFormBorderStyle::bsNone:
        Params.Style |= WS_POPUP;
        break;
      case TFormBorderStyle::bsSingle:
      case TFormBorderStyle::bsToolWindow:
        Params.Style |= WS_CAPTION | WS_BORDER;
        break;
      case TFormBorderStyle::bsSizeable:
      case TFormBorderStyle::bsSizeToolWin:
        Params.Style |= WS_CAPTION | WS_THICKFRAME;
        break;
      case TFormBorderStyle::bsDialog:
        Params.Style |= WS_POPUP | WS_CAPTION;
        Params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        Params.WindowClass.style |= CS_SAVEBITS;
        break;
    }
    if (borderStyle_ == TFormBorderStyle::bsToolWindow || borderStyle_ == TFormBorderStyle::bsSizeToolWin)
      Params.ExStyle |= WS_EX_TOOLWINDOW;
    // The minimize and maximize boxes need the system menu, and dialogs never get them.
    if (borderStyle_ != TFormBorderStyle::bsNone && borderIcons_.Contains(TBorderIcon::biSystemMenu)) {
      Params.Style |= WS_SYSMENU;
      if (borderStyle_ != TFormBorderStyle::bsDialog) {
        if (borderIcons_.Contains(TBorderIcon::biMinimize)) Params.Style |= WS_MINIMIZEBOX;
        if (borderIcons_.Contains(TBorderIcon::biMaximize)) Params.Style |= WS_MAXIMIZEBOX;
      }
    }
    if (formStyle_ == TFormStyle::fsStayOnTop) Params.ExStyle |= WS_EX_TOPMOST;
    if (alphaBlend_) Params.ExStyle |= WS_EX_LAYERED;
  }
}

// The main menu and the layered alpha need a live handle, so both are applied again on every
// window creation.
void TCustomForm::CreateWnd() {
  TScrollingWinControl::CreateWnd();
  if (auto* mm = DynCast<TMainMenu>(menu_); mm && HandleAllocated()) mm->SetWindowHandle(handle_);
  if (alphaBlend_ && HandleAllocated()) SetLayeredWindowAttributes(handle_, 0, alphaBlendValue_, LWA_ALPHA);
  if (windowState_ == TWindowState::wsMaximized && visible_) {}
}

// The menu is detached first so it never refers to a destroyed window.
void TCustomForm::DestroyWnd() {
  if (auto* mm = DynCast<TMainMenu>(menu_)) mm->SetWindowHandle(0);
  TScrollingWinControl::DestroyWnd();
}

// The old main menu is detached only if it is attached to this form's current window.
// FreeNotification makes Notification clear menu_ when the menu is freed.
void TCustomForm::SetMenu(TObject* V) {
  if (menu_ == V) return;
  if (auto* old = DynCast<TMainMenu>(menu_); old && old->WindowHandle() && old->WindowHandle() == (HandleAllocated() ? handle_ : 0))
    old->SetWindowHandle(0);
  menu_ = V;
  if (auto* c = DynCast<TComponent>(V)) c->FreeNotification(this);
  if (auto* mm = DynCast<TMainMenu>(V); mm && HandleAllocated()) mm->SetWindowHandle(handle_);
}

void TCustomForm::AlignControls(TControl* AControl, TRect& Rect) { TScrollingWinControl::AlignControls(AControl, Rect); }

void TCustomForm::UpdateShowing() { TScrollingWinControl::UpdateShowing(); }

void TCustomForm::VisibleChanging() {}

// Whether the form is a child or top-level is decided in CreateParams, so the old window is
// destroyed before reparenting and is recreated on demand.
void TCustomForm::SetParent(TWinControl* AParent) {
  if (Parent() == AParent) return;
  if (HandleAllocated()) DestroyHandle();
  TScrollingWinControl::SetParent(AParent);
}

void TCustomForm::SetClientWidthProp(Integer V) { SetClientWidth(V); }

void TCustomForm::SetClientHeightProp(Integer V) { SetClientHeight(V); }

void TCustomForm::SetPosition(TPosition V) { position_ = V; }

// While loading, the change is not applied now; the first window creation picks it up.
// SetBorderIcons below does the same.
void TCustomForm::SetBorderStyle(TFormBorderStyle V) {
  if (borderStyle_ == V) return;
  borderStyle_ = V;
  if (!ComponentState().Contains(TComponentStateItem::csLoading)) RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons V) {
  if (borderIcons_ == V) return;
  borderIcons_ = V;
  if (!ComponentState().Contains(TComponentStateItem::csLoading)) RecreateWnd();
}

// Topmost can be changed on a live window, so no recreation is needed.
void TCustomForm::SetFormStyle(TFormStyle V) {
  if (formStyle_ == V) return;
  formStyle_ = V;
  if (HandleAllocated())
    SetWindowPos(handle_, V == TFormStyle::fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The array is indexed by the state's ordinal: normal, minimise, maximise. A hidden form keeps the
// value, and CMShowingChanged applies it when shown.
void TCustomForm::SetWindowState(TWindowState V) {
  if (windowState_ == V) return;
  windowState_ = V;
  if (HandleAllocated() && Showing()) {
    static const int cmds[] = {SW_SHOWNORMAL, SW_MINIMIZE, SW_SHOWMAXIMIZED};
    ShowWindow(handle_, cmds[static_cast<int>(V)]);
  }
}

// Toggles WS_EX_LAYERED on the live window; turning it on also reapplies the stored opacity.
void TCustomForm::SetAlphaBlend(bool V) {
  if (alphaBlend_ == V) return;
  alphaBlend_ = V;
  if (HandleAllocated()) {
    LONG ex = GetWindowLongW(handle_, GWL_EXSTYLE);
    SetWindowLongW(handle_, GWL_EXSTYLE, V ? (ex | static_cast<LONG>(WS_EX_LAYERED)) : (ex & ~static_cast<LONG>(WS_EX_LAYERED)));
    if (V) SetLayeredWindowAttributes(handle_, 0, alphaBlendValue_, LWA_ALPHA);
  }
}

void TCustomForm::SetAlphaBlendValue(Byte V) {
  alphaBlendValue_ = V;
  if (alphaBlend_ && HandleAllocated()) SetLayeredWindowAttributes(handle_, 0, V, LWA_ALPHA);
}

TMonitor* TCustomForm::Monitor() { return Screen ? Screen->MonitorFromWindow(HandleAllocated() ? handle_ : 0) : nullptr; }

// Only the centring positions move the form; every other value returns unchanged. Fixed rectangles
// stand in when there is no Screen. For example, a 400x300 form on a 1920x1080 desktop goes to
// 760,390. It is then pushed inside the work area, with the right and bottom edges first and then
// the left and top, so the top-left corner wins when the form is larger than the work area.
void TCustomForm::DoPosition() {
  TRect work = Screen ? Screen->WorkAreaRect() : TRect{0, 0, 1920, 1040};
  TRect scr = Screen ? Screen->DesktopRect() : TRect{0, 0, 1920, 1080};
  Integer x = left_, y = top_;
  switch (position_) {
    case TPosition::poScreenCenter:
    case TPosition::poDesktopCenter:
      x = scr.Left + (scr.Width() - width_) / 2;
      y = scr.Top + (scr.Height() - height_) / 2;
      break;
    case TPosition::poMainFormCenter:
    case TPosition::poOwnerFormCenter: {
      TCustomForm* over = nullptr;
      // Owner-centred falls back to the main form, and to the screen when neither is usable, is
      // this form, or has no window.
      if (position_ == TPosition::poOwnerFormCenter) over = DynCast<TCustomForm>(Owner());
      if (!over && Application) over = Application->MainForm();
      if (over && over != this && over->HandleAllocated()) {
        x = over->Left() + (over->Width() - width_) / 2;
        y = over->Top() + (over->Height() - height_) / 2;
      } else {
        x = scr.Left + (scr.Width() - width_) / 2;
        y = scr.Top + (scr.Height() - height_) / 2;
      }
      break;
    }
    default:
      return;
  }
  if (x + width_ > work.Right) x = work.Right - width_;
  if (y + height_ > work.Bottom) y = work.Bottom - height_;
  x = std::max(x, work.Left);
  y = std::max(y, work.Top);
  SetBounds(x, y, width_, height_);
}

// fsShowing marks the OnShow/OnHide window: changing Visible from inside them arrives here again
// and raises. OnShow runs before positioning, so a handler may still resize the form. A minimized
// form is shown without being activated. The flag is cleared on every exit.
void TCustomForm::CMShowingChanged(TMessage&) {
  if (formState_.Contains(TFormStateItem::fsShowing))
    throw EInvalidOperation(u"Cannot change Visible in OnShow or OnHide");
  formState_ += TFormStateItem::fsShowing;
  try {
    if (showing_) {
      try {
        DoShow();
      } catch (const ui::EUiTestError&) {
        throw;
      } catch (...) {
        if (Application) Application->HandleException(this);
      }
      DoPosition();
      static const int cmds[] = {SW_SHOWNORMAL, SW_SHOWMINNOACTIVE, SW_SHOWMAXIMIZED};
      ShowWindow(handle_, cmds[static_cast<int>(windowState_)]);
    } else {
      try {
        DoHide();
      } catch (const ui::EUiTestError&) {
        throw;
      } catch (...) {
        if (Application) Application->HandleException(this);
      }
      SetWindowPos(handle_, 0, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    }
  } catch (...) {
    formState_ -= TFormStateItem::fsShowing;
    throw;
  }
  formState_ -= TFormStateItem::fsShowing;
}

// Also raises the form above its siblings when it was already visible.
void TCustomForm::Show() {
  SetVisible(true);
  BringToFront();
}

// Preconditions: the form must be hidden, enabled, not modal already and not an MDI child,
// otherwise EInvalidOperation. Any mouse capture is cancelled so a drag in another window cannot
// continue under the modal form.
TModalResult TCustomForm::ShowModal() {
  CancelDrag();
  if (visible_ || !enabled_ || formState_.Contains(TFormStateItem::fsModal) || formStyle_ == TFormStyle::fsMDIChild)
    throw EInvalidOperation(u"Cannot make a visible window modal");
  if (HWND cap = GetCapture()) SendMessageW(cap, WM_CANCELMODE, 0, 0);
  ReleaseCapture();
  if (Application) Application->ModalStarted();
  formState_ += TFormStateItem::fsModal;
  HWND activeWindow = GetActiveWindow();
  // The form belongs to the window it is modal over, unless it has an
  // owner already: the active form, else the main form. The window
  // manager then keeps it above that window.
  bool owned = false;
  // An owner is set only for a top-level form that has none. owned records that it was set here,
  // so restore removes exactly that owner.
  if (!Parent() && !parentWindow_ && !GetWindow(Handle(), GW_OWNER)) {
    HWND over = activeWindow && activeWindow != handle_ && IsWindowVisible(activeWindow) ? activeWindow : 0;
    if (!over && Application && Application->MainFormHandle() != handle_) over = Application->MainFormHandle();
    if (over) {
      SetWindowLongPtrW(handle_, GWLP_HWNDPARENT, static_cast<LONG_PTR>(over));
      owned = GetWindow(handle_, GW_OWNER) != 0;
    }
  }
  // The modal form becomes the focused form, so the form under it is deactivated, and the cursor
  // is reset to default for the duration.
  TCustomForm* savedFocused = Screen ? Screen->focusedForm_ : nullptr;
  if (Screen) Screen->focusedForm_ = this;
  TCursor savedCursor = Screen ? Screen->Cursor() : crDefault;
  if (Screen) Screen->SetCursor(crDefault);
  // Every other top-level window of the program is disabled meanwhile.
  std::vector<HWND> disabled;
  // A copy of the top-level list is walked, and only windows this loop disabled are re-enabled
  // later, so windows that were already disabled stay so.
  for (HWND t : std::vector<HWND>(ui::TopLevels())) {
    if (HandleAllocated() && t == handle_) continue;
    if (IsWindowVisible(t) && IsWindowEnabled(t)) {
      EnableWindow(t, FALSE);
      disabled.push_back(t);
    }
  }
  TModalResult result = mrNone;
  // Runs on both exits, after Hide: it brings back the cursor and the disabled windows, clears the
  // focused form, and reactivates the previous window so its form receives activation again.
  auto restore = [&] {
    if (Screen) Screen->SetCursor(savedCursor);
    for (HWND t : disabled)
      if (IsWindow(t)) EnableWindow(t, TRUE);
    // The form under the modal one is activated again, and is told so.
    if (Screen) Screen->focusedForm_ = nullptr;
    (void)savedFocused;
    if (activeWindow && IsWindow(activeWindow) && IsWindowVisible(activeWindow)) SetActiveWindow(activeWindow);
    if (owned && HandleAllocated()) SetWindowLongPtrW(handle_, GWLP_HWNDPARENT, 0);
    formState_ -= TFormStateItem::fsModal;
    if (Application) Application->ModalFinished();
  };
  try {
    Show();
    try {
      // The modal scope is entered after Show and CM_ACTIVATE is sent, so OnActivate runs. The
      // result is reset only once the form is up.
      ui::TModalScope scope(Handle());
      SendMessageW(Handle(), CM_ACTIVATE, 0, 0);
      modalResult_ = mrNone;
      do {
        if (Application) Application->HandleMessage();
        else {
          MSG msg;
          if (GetMessageW(&msg, 0, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
          } else {
            // GetMessage saw WM_QUIT: it is posted again so the outer loop also ends, and the
            // dialog ends as cancelled.
            PostQuitMessage(static_cast<int>(msg.wParam));
            modalResult_ = mrCancel;
          }
        }
        // A terminating application ends the dialog with mrCancel. Otherwise any result set by a
        // button or by Close goes through CloseModal, which may put mrNone back and keep the loop
        // running.
        if (Application && Application->Terminated()) modalResult_ = mrCancel;
        else if (modalResult_ != mrNone) CloseModal();
      } while (modalResult_ == mrNone);
      result = modalResult_;
      // The form is deactivated while it is still visible, before Hide.
      if (HandleAllocated()) SendMessageW(handle_, CM_DEACTIVATE, 0, 0);
    } catch (...) {
      Hide();
      throw;
    }
    Hide();
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return result;
}

// A refused close or caNone puts mrNone back so the dialog stays. caFree posts a release, and the
// result stands. Exceptions from the handlers also keep the dialog open and are reported.
void TCustomForm::CloseModal() {
  try {
    TCloseAction action = TCloseAction::caNone;
    if (CloseQuery()) {
      action = TCloseAction::caHide;
      DoClose(action);
    }
    switch (action) {
      case TCloseAction::caNone:
        modalResult_ = mrNone;
        break;
      case TCloseAction::caFree:
        Release();
        break;
      default:
        break;
    }
  } catch (const ui::EUiTestError&) {
    throw;
  } catch (...) {
    modalResult_ = mrNone;
    if (Application) Application->HandleException(this);
  }
}

bool TCustomForm::CloseQuery() {
  bool result = true;
  if (OnCloseQuery) OnCloseQuery(this, result);
  return result;
}

// A modal form only gets mrCancel here; the modal loop then calls CloseModal, so OnCloseQuery and
// OnClose run once, there. For other forms, closing the main form ends the application whatever
// the action except caNone; caFree releases the form.
void TCustomForm::Close() {
  if (formState_.Contains(TFormStateItem::fsModal)) {
    modalResult_ = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = TCloseAction::caHide;
  DoClose(action);
  if (action == TCloseAction::caNone) return;
  if (Application && Application->MainForm() == static_cast<TCustomForm*>(this)) Application->Terminate();
  else if (action == TCloseAction::caHide) Hide();
  else if (action == TCloseAction::caMinimize) SetWindowState(TWindowState::wsMinimized);
  else Release();
}

// Posted, so the form is not freed while one of its own handlers, such as a button click, is still
// on the stack.
void TCustomForm::Release() {
  // Freed once the messages already waiting have been handled.
  PostMessageW(Handle(), CM_RELEASE, 0, 0);
}

void TCustomForm::CMRelease(TMessage&) { Free(); }

void TCustomForm::WMClose(TWMClose&) { Close(); }
void TCustomForm::WMDestroy(TMessage& Message) { InheritedMessage(Message); }

// The low four bits of wParam are used by the system, so they are masked off. The state is
// recorded before the default handling so WindowState already matches during it.
void TCustomForm::WMSysCommand(TMessage& Message) {
  switch (Message.WParam & 0xFFF0) {
    case SC_MINIMIZE:
      windowState_ = TWindowState::wsMinimized;
      break;
    case SC_MAXIMIZE:
      windowState_ = TWindowState::wsMaximized;
      break;
    case SC_RESTORE:
      windowState_ = TWindowState::wsNormal;
      break;
  }
  InheritedMessage(Message);
}

void TCustomForm::WMShowWindow(TMessage& Message) { InheritedMessage(Message); }
void TCustomForm::WMMouseActivate(TMessage& Message) { InheritedMessage(Message); }
void TCustomForm::WMNCCreate(TMessage& Message) { InheritedMessage(Message); }
void TCustomForm::WMEraseBkgnd2(TWMEraseBkgnd& Message) { InheritedMessage(Message); }

// Set only for the duration of the inherited paint handling, and cleared on both exits.
void TCustomForm::WMPaint(TWMPaint& Message) {
  controlState_ += TControlStateItem::csCustomPaint;
  try {
    InheritedMessage(Message);
  } catch (...) {
    controlState_ -= TControlStateItem::csCustomPaint;
    throw;
  }
  controlState_ -= TControlStateItem::csCustomPaint;
}
void TCustomForm::CMIconChanged(TMessage&) {}
void TCustomForm::CMUIActivate(TMessage& Message) { InheritedMessage(Message); }

// ---- Activation and focus ---------------------------------------------------------------------

void TCustomForm::WMActivate(TWMActivate& Message) {
  // Deactivation of the focused form clears Screen's record and sends CM_DEACTIVATE, so
  // SetFocusedControl sends CM_ACTIVATE again on return.
  bool active = Message.Active() != WA_INACTIVE;
  if (!active && Screen && Screen->focusedForm_ == this) {
    // Another window takes over (a message box, another program's window,
    // another form): the form is told it is no longer the focused one, so
    // it is told again when it comes back.
    Screen->focusedForm_ = nullptr;
    Perform(CM_DEACTIVATE, 0, 0);
  }
  SetActive(active);
}

// On first activation with no active control, the first tab-order control is chosen, except at
// design time; the window focus is then set.
void TCustomForm::SetActive(bool Value) {
  active_ = Value;
  if (Value) {
    if (!activeControl_ && !ComponentState().Contains(TComponentStateItem::csDesigning))
      activeControl_ = FindNextControl(nullptr, true, true, false);
    SetWindowFocus();
  }
}

// Focus goes to the active control's window, or to the form's when there is none. CM_UIACTIVATE
// follows only when Screen agrees that this control is now the active one.
void TCustomForm::SetWindowFocus() {
  HWND focus = (activeControl_ && activeControl_->HandleAllocated()) ? activeControl_->Handle() : (HandleAllocated() ? handle_ : 0);
  if (activeControl_ && !activeControl_->HandleAllocated() && activeControl_->CanFocus()) focus = activeControl_->Handle();
  if (focus) {
    ::SetFocus(focus);
    if (Screen && Screen->ActiveControl() == activeControl_ && activeControl_)
      activeControl_->Perform(CM_UIACTIVATE, 0, 0);
  }
}

// While the form is being read, the activation is recorded in fsActivated and replayed by
// AfterConstruction.
void TCustomForm::CMActivate(TMessage&) {
  if (!ComponentState().Contains(TComponentStateItem::csReading)) Activate();
  else formState_ += TFormStateItem::fsActivated;
}

void TCustomForm::CMDeactivate(TMessage&) {
  if (!ComponentState().Contains(TComponentStateItem::csReading)) Deactivate();
}

// The control must be a different control whose parent form is this one, and focusable unless
// loading; otherwise EInvalidOperation. The window focus moves only on an active form.
void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (activeControl_ == Control) return;
  if (Control && !(Control != static_cast<TWinControl*>(this) && GetParentForm(Control) == this &&
                   (ComponentState().Contains(TComponentStateItem::csLoading) || Control->CanFocus())))
    throw EInvalidOperation(u"Cannot focus a disabled or invisible window");
  activeControl_ = Control;
  if (!ComponentState().Contains(TComponentStateItem::csLoading)) {
    if (active_) SetWindowFocus();
  }
}

// On an active form, SetActiveControl already moved the focus; an inactive one needs SetFocus too.
void TCustomForm::FocusControl(TWinControl* Control) {
  bool wasActive = active_;
  SetActiveControl(Control);
  if (!wasActive) SetFocus();
}

// Does nothing on an active form; an inactive form must be visible and enabled, otherwise it
// raises.
void TCustomForm::SetFocus() {
  if (!active_) {
    if (!(visible_ && enabled_)) throw EInvalidOperation(u"Cannot focus a disabled or invisible window");
    SetWindowFocus();
  }
}

bool TCustomForm::CanFocus() { return visible_ && enabled_; }

namespace {
// Sends a focus notification; false when the handler moved the focus on.
bool SendFocusMessage(TWinControl* c, UINT msg, Integer& count, Integer expected) {
  // Nested SetFocusedControl calls bump focusCount_, so a changed count means a handler moved
  // focus elsewhere and the outer walk must stop.
  c->Perform(msg, 0, 0);
  return count == expected;
}
}  // namespace

// The form becomes Screen's active form and moves to the front of the list, so customForms_ is
// kept most recent first. A control already in csFocusing makes a nested call return false, and
// the scoped TClear removes the flag on every return.
bool TCustomForm::SetFocusedControl(TWinControl* Control) {
  ++focusCount_;
  Integer myCount = focusCount_;
  if (Control != static_cast<TWinControl*>(this)) activeControl_ = Control;
  else activeControl_ = nullptr;
  if (Screen) {
    Screen->activeControl_ = Control;
    Screen->activeCustomForm_ = this;
    Screen->activeForm_ = DynCast<TForm>(this);
    auto& cf = Screen->customForms_;
    cf.erase(std::remove(cf.begin(), cf.end(), this), cf.end());
    cf.insert(cf.begin(), this);
  }
  if (Control->ControlState().Contains(TControlStateItem::csFocusing)) return false;
  Control->SetControlState(Control->ControlState() + TControlStateItem::csFocusing);
  struct TClear {
    TWinControl* c;
    ~TClear() { c->SetControlState(c->ControlState() - TControlStateItem::csFocusing); }
  } clear{Control};
  // A change of focused form sends CM_DEACTIVATE to the old form before CM_ACTIVATE to this one;
  // each send may abandon the walk.
  if (Screen && Screen->focusedForm_ != this) {
    if (TCustomForm* old = Screen->focusedForm_) {
      Screen->focusedForm_ = nullptr;
      if (!SendFocusMessage(old, CM_DEACTIVATE, focusCount_, myCount)) return false;
    }
    Screen->focusedForm_ = this;
    if (!SendFocusMessage(this, CM_ACTIVATE, focusCount_, myCount)) return false;
  }
  // With nothing recorded, the walk starts at the form, so the first focus sends CM_ENTER down
  // from the top.
  if (!focusedControl_) focusedControl_ = this;
  // For example, moving from Edit1 in Panel1 to Edit2 in Panel2 sends CM_EXIT to Edit1 and Panel1,
  // stopping at the form, then CM_ENTER to Panel2 and Edit2. Every scrolling ancestor then brings
  // the control into view.
  if (focusedControl_ != Control) {
    // CM_EXIT up from the control that had the focus, CM_ENTER down to the new one.
    while (focusedControl_ && !focusedControl_->ContainsControl(Control)) {
      TWinControl* leaving = focusedControl_;
      focusedControl_ = focusedControl_->Parent();
      if (!SendFocusMessage(leaving, CM_EXIT, focusCount_, myCount)) return false;
    }
    while (focusedControl_ != Control) {
      TWinControl* t = Control;
      while (t->Parent() != focusedControl_) t = t->Parent();
      focusedControl_ = t;
      if (!SendFocusMessage(t, CM_ENTER, focusCount_, myCount)) return false;
    }
    for (TWinControl* p = Control->Parent(); p; p = p->Parent())
      if (auto* s = DynCast<TScrollingWinControl>(p)) s->AutoScrollInView(Control);
    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Control));
  }
  if (Screen) Screen->UpdateLastActive();
  return true;
}

// Clears every focus reference inside the departing control. Only on removal does focusedControl_
// move up to the control's parent, so a later walk starts outside it.
void TCustomForm::DefocusControl(TWinControl* Control, bool Removing) {
  if (Removing && focusedControl_ && Control->ContainsControl(focusedControl_)) focusedControl_ = Control->Parent();
  if (activeControl_ && Control->ContainsControl(activeControl_)) SetActiveControl(nullptr);
  if (lastActiveControl_ && Control->ContainsControl(lastActiveControl_)) lastActiveControl_ = nullptr;
}

bool TCustomForm::WantChildKey(TControl*, TMessage&) { return false; }

// Order: OnShortCut, then the menu through MenuShortCutProc, then the form's action lists in
// component order; the first that handles the key ends the search.
bool TCustomForm::IsShortCut(TWMKey& Message) {
  bool handled = false;
  if (OnShortCut) OnShortCut(Message, handled);
  if (handled) return true;
  if (menu_ && MenuShortCutProc && MenuShortCutProc(menu_, Message)) return true;
  for (Integer i = 0; i < ComponentCount(); ++i)
    if (auto* list = DynCast<TCustomActionList>(Components(i)))
      if (list->IsShortCut(Message)) return true;
  return false;
}

// A nonzero LOWORD of lParam means wParam names a window, which the inherited handling deals with.
// Otherwise wParam 0 moves forward and nonzero moves back.
void TCustomForm::WMNextDlgCtl(TMessage& Message) {
  if (LOWORD(Message.LParam) != 0) {
    InheritedMessage(Message);
    return;
  }
  SelectNext(activeControl_, Message.WParam == 0, true);
  Message.Result = 0;
}

// Only when Alt is up (a negative GetKeyState means the key is down). Tab without Ctrl cycles the
// form's controls, and Shift reverses. Arrows move within the active control's parent, with Right
// and Down going forward. Without an active control, arrows return unhandled and are not passed
// on.
void TCustomForm::CMDialogKey(TCMDialogKey& Message) {
  if (GetKeyState(VK_MENU) >= 0) {
    switch (Message.CharCode()) {
      case VK_TAB:
        if (GetKeyState(VK_CONTROL) >= 0) {
          SelectNext(activeControl_, GetKeyState(VK_SHIFT) >= 0, true);
          Message.Result = 1;
          return;
        }
        break;
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN:
        if (activeControl_ && activeControl_->Parent()) {
          activeControl_->Parent()->SelectNext(activeControl_, Message.CharCode() == VK_RIGHT || Message.CharCode() == VK_DOWN,
                                                false);
          Message.Result = 1;
        }
        return;
    }
  }
  InheritedMessage(Message);
}

// The wheel goes to the focused control first; the form itself scrolls only when it has the focus.
void TCustomForm::MouseWheelHandler(TMessage& Message) {
  if (focusedControl_ && focusedControl_ != static_cast<TWinControl*>(this))
    Message.Result = focusedControl_->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
  else
    TScrollingWinControl::MouseWheelHandler(Message);
}

// An ActiveControl stored in the layout is kept only if it can take focus now, or while the form
// is hidden.
void TCustomForm::Loaded() {
  TScrollingWinControl::Loaded();
  if (activeControl_) {
    TWinControl* c = activeControl_;
    activeControl_ = nullptr;
    if (c->CanFocus() || !visible_) activeControl_ = c;
  }
}

// Drops every reference to a component being removed, so none is left pointing at a freed object.
void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  TScrollingWinControl::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  if (AComponent == activeControl_) activeControl_ = nullptr;
  if (AComponent == focusedControl_) focusedControl_ = nullptr;
  if (AComponent == lastActiveControl_) lastActiveControl_ = nullptr;
  if (AComponent == menu_) menu_ = nullptr;
}

// When this form is the root, components without a parent, such as non-visual ones, are also
// reported so they are stored with the form.
void TCustomForm::GetChildren(TGetChildProc Proc, TComponent* Root) {
  TScrollingWinControl::GetChildren(Proc, Root);
  if (Root == this)
    for (Integer i = 0; i < ComponentCount(); ++i) {
      TComponent* c = Components(i);
      if (!c->HasParent()) Proc(c);
    }
}

// ---- Pictures of windows ----------------------------------------------------------------

bool SaveWindowToPng(HWND Wnd, const String& FileName) {
  // The window is looked up again after UpdateWindow, because painting may destroy it. Only a
  // 32-bit top-level surface can be saved.
  ui::TWindow* w = ui::GetAlive(Wnd);
  if (!w) return false;
  const HWND root = ui::RootOf(Wnd);
  UpdateWindow(root);
  w = ui::GetAlive(Wnd);
  const TSurface surface = ui::WindowSurface(root);
  if (!w || surface.IsNull() || surface.Empty() || surface.BitsPerPixel() != 32) return false;
  if (Wnd == root) return surface.SaveToPng(FileName);
  // A child: its window rectangle cut out of the top-level surface.
  const TPoint at = ui::SurfacePos(w);
  // The child's rectangle is clipped to the surface. For example, a 100x50 child at -10,5 on an
  // 80x40 surface gives columns 0..80 and rows 5..40, an 80x35 picture. A fully clipped child
  // returns false.
  const Integer left = std::max<Integer>(at.X, 0), top = std::max<Integer>(at.Y, 0);
  const Integer right = std::min<Integer>(at.X + w->Rect.Width(), surface.Width());
  const Integer bottom = std::min<Integer>(at.Y + w->Rect.Height(), surface.Height());
  if (right <= left || bottom <= top) return false;
  TSurface part = TSurface::Create(right - left, bottom - top);
  if (part.IsNull()) return false;
  // Rows are copied one at a time at 4 bytes per pixel, starting left columns into each source
  // row.
  for (Integer y = top; y < bottom; ++y)
    std::memcpy(part.ScanLine(y - top), surface.ScanLine(y) + left * 4, static_cast<std::size_t>(right - left) * 4);
  return part.SaveToPng(FileName);
}
