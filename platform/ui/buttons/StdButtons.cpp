/*
 * Implements the standard controls. The push, check and radio buttons subclass the native BUTTON
 * window and react to its reflected commands. The group box and label paint themselves. The scroll
 * bar drives its own window's scroll bar. Properties that are fixed by window styles take effect
 * through CreateParams, so changing them calls RecreateWnd, and the CreateWnd overrides push the
 * cached check state into each new window. The clicksDisabled_ flag lets state be copied from an
 * action without running Click. Radio buttons sharing a parent uncheck each other, and a push
 * button's default frame follows focus through CM_FOCUSCHANGED.
 */
#include "platform/ui/StdButtons.h"

#include <algorithm>

#include "platform/graphics/TextLineHeight.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/buttons/ButtonWindow.h"

// ---- TButtonControl -------------------------------------------------------------

BEGIN_MESSAGE_MAP(TButtonControl)
  MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd)
  MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
END_MESSAGE_MAP

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {
  // The button window class is registered before any window can be created from it.
  ui::RegisterButtonClass();
  controlStyle_ = TControlStyle{TControlStyleItem::csSetCaption, TControlStyleItem::csDoubleClicks};
  color_ = clBtnFace;
  parentColor_ = false;
}

void TButtonControl::SetWordWrap(bool V) {
  if (wordWrap_ == V) return;
  wordWrap_ = V;
  // BS_MULTILINE is a creation style, so the window must be recreated for the change to show.
  if (HandleAllocated()) RecreateWnd();
}

void TButtonControl::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, u"BUTTON");
  if (wordWrap_) Params.Style |= BS_MULTILINE;
}

void TButtonControl::ActionChange(TObject* Sender, bool CheckDefaults) {
  TWinControl::ActionChange(Sender, CheckDefaults);
  if (auto* a = DynCast<TCustomAction>(Sender)) {
    // When checking defaults, an already checked control is left alone. Otherwise it copies the
    // action's Checked value with clicks suppressed, and the previous flag is restored so that
    // nested changes keep their setting.
    if (!CheckDefaults || !GetChecked()) {
      bool saved = clicksDisabled_;
      clicksDisabled_ = true;
      SetChecked(a->Checked());
      clicksDisabled_ = saved;
    }
  }
}

// The button window paints its whole area itself.
void TButtonControl::WMEraseBkgnd(TWMEraseBkgnd& Message) { Message.Result = 1; }

// The button window hears of the pointer leaving too: a themed button drawn
// hot under the pointer is drawn normal again.
void TButtonControl::CMMouseLeave(TMessage& Message) {
  InheritedMessage(Message);
  // After the inherited handling, the message also goes to the default handler, so the window
  // itself sees the leave.
  DefaultHandler(Message);
}

// ---- TCustomButton -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(TCustomButton)
  MESSAGE_HANDLER(CN_COMMAND, CNCommand)
  MESSAGE_HANDLER(CM_DIALOGKEY, CMDialogKey)
  MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar)
  MESSAGE_HANDLER(CM_FOCUSCHANGED, CMFocusChanged)
  MESSAGE_HANDLER(CN_CTLCOLORBTN, CNCtlColorBtn)
END_MESSAGE_MAP

TCustomButton::TCustomButton(TComponent* AOwner) : TButtonControl(AOwner) {
  SetBounds(0, 0, 75, 25);
  tabStop_ = true;
}

void TCustomButton::Click() {
  // The parent form receives this button's modal result before the click handlers run.
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(modalResult_);
  TButtonControl::Click();
}

void TCustomButton::SetDefault(bool V) {
  default_ = V;
  if (HandleAllocated())
    if (TCustomForm* form = GetParentForm(this))
      form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->ActiveControl()));
}

void TCustomButton::CreateParams(TCreateParams& Params) {
  TButtonControl::CreateParams(Params);
  // The initial frame depends on default_; afterwards SetButtonStyle switches it on the live
  // window.
  Params.Style |= (default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}

void TCustomButton::CreateWnd() {
  TButtonControl::CreateWnd();
  // active_ starts out matching the style the window was created with.
  active_ = default_;
}

void TCustomButton::SetButtonStyle(bool ADefault) {
  if (ADefault == active_ && HandleAllocated() &&
      ((GetWindowLongW(handle_, GWL_STYLE) & 0xF) == (ADefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON)))
    return;
  active_ = ADefault;
  if (HandleAllocated()) SendMessageW(handle_, BM_SETSTYLE, ADefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, 1);
}

void TCustomButton::CNCommand(TWMCommand& Message) {
  // Click runs only for the native click notification, which arrives reflected as CN_COMMAND.
  if (Message.NotifyCode() == BN_CLICKED) Click();
}

void TCustomButton::CMDialogKey(TCMDialogKey& Message) {
  Word key = Message.CharCode();
  // Enter triggers the button that currently shows the default frame, and Escape triggers the
  // Cancel button. Either works only with no modifier keys held and only if the button can take
  // focus.
  if (((key == VK_RETURN && active_) || (key == VK_ESCAPE && cancel_)) &&
      KeyDataToShiftState(Message.KeyData()).Empty() && CanFocus()) {
    Click();
    Message.Result = 1;
  } else {
    InheritedMessage(Message);
  }
}

void TCustomButton::CMDialogChar(TCMDialogChar& Message) {
  if (IsAccel(Message.CharCode(), Caption()) && CanFocus()) {
    Click();
    Message.Result = 1;
  } else {
    InheritedMessage(Message);
  }
}

// The default frame follows the focus: a focused button shows it, and the
// Default button shows it while no other button has the focus.
void TCustomButton::CMFocusChanged(TMessage& Message) {
  auto* sender = reinterpret_cast<TWinControl*>(Message.LParam);
  // When another button gains focus, only that button shows the frame. When focus moves to a
  // non-button or to nothing, the frame returns to the Default button.
  if (sender && DynCast<TCustomButton>(static_cast<TObject*>(sender))) SetButtonStyle(sender == this);
  else SetButtonStyle(default_);
  InheritedMessage(Message);
}

void TCustomButton::CNCtlColorBtn(TMessage& Message) {
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  // Supplies the text colour and background brush the native button uses for its face.
  SetTextColor(dc, ColorToRGB(clBtnText));
  Message.Result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

// ---- TCustomCheckBox ---------------------------------------------------------------

BEGIN_MESSAGE_MAP(TCustomCheckBox)
  MESSAGE_HANDLER(CN_COMMAND, CNCommand)
  MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar)
END_MESSAGE_MAP

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
  SetBounds(0, 0, 97, 17);
  tabStop_ = true;
  parentColor_ = true;
}

void TCustomCheckBox::SetAlignment(TLeftRight V) {
  if (alignment_ == V) return;
  alignment_ = V;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomCheckBox::SetState(TCheckBoxState V) {
  if (state_ == V) return;
  state_ = V;
  // Without a handle the state is only cached; CreateWnd sends it later.
  if (HandleAllocated()) SendMessageW(handle_, BM_SETCHECK, static_cast<WPARAM>(state_), 0);
  // Programmatic changes also fire Click, unless clicksDisabled_ suppresses it.
  if (!clicksDisabled_) Click();
}

void TCustomCheckBox::SetChecked(bool V) { SetState(V ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked); }

void TCustomCheckBox::Toggle() {
  switch (state_) {
    case TCheckBoxState::cbUnchecked:
      // The cycle is unchecked, then grayed (only if AllowGrayed), then checked, then back to
      // unchecked.
      SetState(allowGrayed_ ? TCheckBoxState::cbGrayed : TCheckBoxState::cbChecked);
      break;
    case TCheckBoxState::cbChecked: SetState(TCheckBoxState::cbUnchecked); break;
    case TCheckBoxState::cbGrayed: SetState(TCheckBoxState::cbChecked); break;
  }
}

void TCustomCheckBox::CreateParams(TCreateParams& Params) {
  TButtonControl::CreateParams(Params);
  // BS_3STATE does not toggle on its own, so Toggle on BN_CLICKED is the only thing that changes
  // the check.
  Params.Style |= BS_3STATE;
  if (alignment_ == TAlignment::taLeftJustify) Params.Style |= BS_LEFTTEXT;
}

void TCustomCheckBox::CreateWnd() {
  TButtonControl::CreateWnd();
  SendMessageW(handle_, BM_SETCHECK, static_cast<WPARAM>(state_), 0);
}

void TCustomCheckBox::CNCommand(TWMCommand& Message) {
  if (Message.NotifyCode() == BN_CLICKED) Toggle();
}

void TCustomCheckBox::CMDialogChar(TCMDialogChar& Message) {
  if (IsAccel(Message.CharCode(), Caption()) && CanFocus()) {
    SetFocus();
    // The control toggles only if focus actually moved to it.
    if (Focused()) Toggle();
    Message.Result = 1;
  } else {
    InheritedMessage(Message);
  }
}

// ---- TRadioButton -------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TRadioButton)
  MESSAGE_HANDLER(CN_COMMAND, CNCommand)
  MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar)
END_MESSAGE_MAP

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
  SetBounds(0, 0, 113, 17);
  parentColor_ = true;
}

void TRadioButton::SetAlignment(TLeftRight V) {
  if (alignment_ == V) return;
  alignment_ = V;
  if (HandleAllocated()) RecreateWnd();
}

void TRadioButton::SetChecked(bool V) {
  if (checked_ == V) return;
  checked_ = V;
  // Only the checked radio button is a tab stop.
  SetTabStop(V);
  if (HandleAllocated()) SendMessageW(handle_, BM_SETCHECK, V ? BST_CHECKED : BST_UNCHECKED, 0);
  if (V) {
    if (TWinControl* p = Parent())
      for (Integer i = 0; i < p->ControlCount(); ++i)
        if (auto* r = DynCast<TRadioButton>(p->Controls(i)); r && r != this) r->SetChecked(false);
    if (!clicksDisabled_) Click();
  }
}

void TRadioButton::CreateParams(TCreateParams& Params) {
  TButtonControl::CreateParams(Params);
  // BS_RADIOBUTTON is not automatic, so the check changes only through SetChecked from BN_CLICKED.
  Params.Style |= BS_RADIOBUTTON;
  if (alignment_ == TAlignment::taLeftJustify) Params.Style |= BS_LEFTTEXT;
}

void TRadioButton::CreateWnd() {
  TButtonControl::CreateWnd();
  SendMessageW(handle_, BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::CNCommand(TWMCommand& Message) {
  if (Message.NotifyCode() == BN_CLICKED) SetChecked(true);
  else if (Message.NotifyCode() == BN_DOUBLECLICKED) DblClick();
}

void TRadioButton::CMDialogChar(TCMDialogChar& Message) {
  if (IsAccel(Message.CharCode(), Caption()) && CanFocus()) {
    SetFocus();
    if (Focused()) SetChecked(true);
    Message.Result = 1;
  } else {
    InheritedMessage(Message);
  }
}

// ---- TCustomGroupBox -------------------------------------------------------------

BEGIN_MESSAGE_MAP(TCustomGroupBox)
  MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar)
  MESSAGE_HANDLER(CM_TEXTCHANGED, CMTextChanged)
END_MESSAGE_MAP

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
  // csAcceptsControls lets child controls be placed inside the box.
  controlStyle_ = TControlStyle{TControlStyleItem::csAcceptsControls, TControlStyleItem::csCaptureMouse,
                                TControlStyleItem::csClickEvents, TControlStyleItem::csSetCaption,
                                TControlStyleItem::csDoubleClicks, TControlStyleItem::csParentBackground};
  SetBounds(0, 0, 185, 105);
}

void TCustomGroupBox::AdjustClientRect(TRect& Rect) {
  TCustomControl::AdjustClientRect(Rect);
  // The top is inset by the caption's line height, and the other sides by 2 for the etched frame.
  // For example, {0,0,185,105} with a caption height of 15 becomes {2,15,183,103}. The bottom is
  // clamped so the rectangle never inverts.
  Integer h = ui::CaptionHeight(ui::ControlFont(this), Caption());
  Rect.Top += h;
  Rect.Left += 2;
  Rect.Right -= 2;
  Rect.Bottom -= 2;
  if (Rect.Bottom < Rect.Top) Rect.Bottom = Rect.Top;
}

void TCustomGroupBox::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  // Without these class styles, resizing does not force a full repaint of the window.
  Params.WindowClass.style &= ~UINT(CS_HREDRAW | CS_VREDRAW);
}

void TCustomGroupBox::Paint() {
  HDC dc = PaintDC();
  if (!dc) return;
  TRect client{0, 0, width_, height_};
  HBRUSH bg = CreateSolidBrush(ColorToRGB(color_));
  FillRect(dc, &client, bg);
  DeleteObject(bg);
  HFONT font = ui::ControlFont(this);
  HGDIOBJ old = SelectObject(dc, font);
  String text = Caption();
  // The caption's band: its full line, fallback faces included.
  const Integer band = ui::CaptionHeight(font, text);
  TRect frame = client;
  // The frame starts half a band down, so its top line runs through the middle of the caption.
  frame.Top += band / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  if (!text.empty()) {
    UINT f = DT_SINGLELINE | DT_LEFT | DT_TOP;
    if (UseRightToLeftReading()) f |= DT_RTLREADING;
    RECT calc{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &calc, f | DT_CALCRECT);
    // The caption box sits 8 px from the near edge and is 4 px wider than the text. For example,
    // with width_ 185 and text 40 wide it is {8,0,52,band}, or {133,0,177,band} when
    // right-to-left. Filling the box hides the frame line behind the text.
    TRect t = UseRightToLeftAlignment() ? TRect{width_ - 8 - calc.Width() - 4, 0, width_ - 8, band}
                                        : TRect{8, 0, 8 + calc.Width() + 4, band};
    HBRUSH b = CreateSolidBrush(ColorToRGB(color_));
    FillRect(dc, &t, b);
    DeleteObject(b);
    t.Left += 2;
    ui::DrawStateText(dc, text, t, f, enabled_, ColorToRGB(font_->Color()));
  }
  SelectObject(dc, old);
}

void TCustomGroupBox::CMDialogChar(TCMDialogChar& Message) {
  if (IsAccel(Message.CharCode(), Caption()) && CanFocus()) {
    // An accelerator on the box moves focus to its first child.
    SelectFirst();
    Message.Result = 1;
  } else {
    InheritedMessage(Message);
  }
}

void TCustomGroupBox::CMTextChanged(TMessage& Message) {
  InheritedMessage(Message);
  Invalidate();
  // The client area depends on the caption's height, so children are laid out again.
  Realign();
}

// ---- TCustomLabel --------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TCustomLabel)
  MESSAGE_HANDLER(CM_TEXTCHANGED, CMTextChanged)
  MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
  MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar)
END_MESSAGE_MAP

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  controlStyle_ += TControlStyleItem::csOpaque;
  controlStyle_ += TControlStyleItem::csReplicatable;
  controlStyle_ += TControlStyleItem::csSetCaption;
  SetBounds(0, 0, 65, 17);
  autoSize_ = true;
}

UINT TCustomLabel::DrawTextFlags() {
  UINT f = DT_EXPANDTABS;
  switch (alignment_) {
    case TAlignment::taLeftJustify: f |= DT_LEFT; break;
    case TAlignment::taRightJustify: f |= DT_RIGHT; break;
    case TAlignment::taCenter: f |= DT_CENTER; break;
  }
  if (wordWrap_) f |= DT_WORDBREAK;
  else f |= DT_SINGLELINE;
  // Without ShowAccelChar, an ampersand is drawn literally.
  if (!showAccelChar_) f |= DT_NOPREFIX;
  if (UseRightToLeftReading()) f |= DT_RTLREADING;
  return f;
}

void TCustomLabel::AdjustBounds() {
  // Sizing is skipped while loading; Loaded calls it once all properties are in.
  if (ComponentState().Contains(TComponentStateItem::csLoading) || !autoSize_) return;
  String text = Caption();
  // An empty caption, or a lone "&" that draws nothing when prefixes are on, is measured as one
  // space, so the label keeps a line's height.
  if (text.empty() || (showAccelChar_ && text == u"&")) text.assign(1, u' ');
  HDC dc = GetDC(0);
  HGDIOBJ old = SelectObject(dc, ui::ControlFont(this));
  // A wrapping label is measured at its current width. A single line starts at width 0, which
  // DT_CALCRECT widens to fit.
  RECT r{0, 0, wordWrap_ ? width_ : 0, 0};
  UINT f = (DrawTextFlags() & ~UINT(DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, f);
  // One line is as tall as it needs with every face it is drawn from.
  if (f & DT_SINGLELINE)
    r.Bottom = std::max<Integer>(r.Bottom, GetTextLineHeightW(dc, text.c_str(), static_cast<int>(text.size())));
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  Integer x = left_;
  // The aligned edge stays put. For example, with right alignment, left 10, width 65 and new text
  // 40 wide, x becomes 35.
  if (alignment_ == TAlignment::taRightJustify) x = left_ + width_ - r.Right;
  else if (alignment_ == TAlignment::taCenter) x = left_ + (width_ - r.Right) / 2;
  SetBounds(x, top_, r.Right, r.Bottom);
}

void TCustomLabel::Paint() {
  HDC dc = PaintDC();
  if (!dc) return;
  TRect client{0, 0, width_, height_};
  if (!Transparent()) {
    HBRUSH b = CreateSolidBrush(ColorToRGB(color_));
    FillRect(dc, &client, b);
    DeleteObject(b);
  }
  String text = Caption();
  if (text.empty()) return;
  HGDIOBJ old = SelectObject(dc, ui::ControlFont(this));
  UINT f = DrawTextFlags();
  TRect r = client;
  if (layout_ != TTextLayout::tlTop) {
    RECT calc{0, 0, width_, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &calc, (f & ~UINT(DT_CENTER | DT_RIGHT)) | DT_CALCRECT);
    Integer h = calc.Bottom;
    // For example, with height 17 and text 13 tall, tlBottom puts the top at 4 and tlCenter puts
    // it at 2.
    if (layout_ == TTextLayout::tlBottom) r.Top = r.Bottom - h;
    else r.Top = (r.Bottom - h) / 2;
  }
  ui::DrawStateText(dc, text, r, f, enabled_, ColorToRGB(font_->Color()));
  SelectObject(dc, old);
}

void TCustomLabel::SetAlignment(TAlignment V) {
  if (alignment_ == V) return;
  alignment_ = V;
  Invalidate();
}

void TCustomLabel::SetAutoSize(bool V) {
  if (autoSize_ == V) return;
  autoSize_ = V;
  AdjustBounds();
}

void TCustomLabel::SetLayout(TTextLayout V) {
  if (layout_ == V) return;
  layout_ = V;
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool V) {
  if (wordWrap_ == V) return;
  wordWrap_ = V;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetTransparent(bool V) {
  if (Transparent() == V) return;
  // Transparency is stored only as the absence of csOpaque.
  if (V) controlStyle_ -= TControlStyleItem::csOpaque;
  else controlStyle_ += TControlStyleItem::csOpaque;
  Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* V) {
  if (focusControl_ == V) return;
  if (focusControl_) focusControl_->RemoveFreeNotification(this);
  focusControl_ = V;
  // The free notification lets Notification clear focusControl_ if that control is destroyed.
  if (V) V->FreeNotification(this);
}

void TCustomLabel::SetShowAccelChar(bool V) {
  if (showAccelChar_ == V) return;
  showAccelChar_ = V;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == focusControl_) focusControl_ = nullptr;
}

void TCustomLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustBounds();
}

void TCustomLabel::CMTextChanged(TMessage& Message) {
  InheritedMessage(Message);
  Invalidate();
  AdjustBounds();
}

void TCustomLabel::CMFontChanged(TMessage& Message) {
  InheritedMessage(Message);
  AdjustBounds();
}

void TCustomLabel::CMDialogChar(TCMDialogChar& Message) {
  if (focusControl_ && enabled_ && showAccelChar_ && IsAccel(Message.CharCode(), Caption()) &&
      focusControl_->CanFocus()) {
    focusControl_->SetFocus();
    Message.Result = 1;
  } else {
    InheritedMessage(Message);
  }
}

// ---- TScrollBar ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TScrollBar)
  MESSAGE_HANDLER(WM_PAINT, WMPaint)
  MESSAGE_HANDLER(WM_HSCROLL, WMScroll)
  MESSAGE_HANDLER(WM_VSCROLL, WMScroll)
  MESSAGE_HANDLER(CN_HSCROLL, CNScroll)
  MESSAGE_HANDLER(CN_VSCROLL, CNScroll)
END_MESSAGE_MAP

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
  // The default height is the system height of a horizontal scroll bar.
  SetBounds(0, 0, 121, GetSystemMetrics(SM_CYHSCROLL));
  tabStop_ = true;
  controlStyle_ = TControlStyle{TControlStyleItem::csFramed, TControlStyleItem::csDoubleClicks,
                                TControlStyleItem::csOpaque};
}

void TScrollBar::SetKind(TScrollBarKind V) {
  if (kind_ == V) return;
  kind_ = V;
  // Switching kind swaps width and height, except while loading, when the streamed bounds already
  // fit.
  if (!ComponentState().Contains(TComponentStateItem::csLoading)) SetBounds(left_, top_, height_, width_);
  if (HandleAllocated()) RecreateWnd();
}

void TScrollBar::SetPageSize(Integer V) {
  if (V < 0) V = 0;
  pageSize_ = V;
  SetParams(position_, min_, max_);
}

void TScrollBar::SetParams(Integer APosition, Integer AMin, Integer AMax) {
  // An inverted range collapses to one value, and the page is cut to the span. hi is the last
  // position at which a whole page still fits. For example, min 0, max 100 and page 10 give a span
  // of 101 and hi 91, so the position is clamped to 0..91.
  if (AMax < AMin) AMax = AMin;
  Integer span = AMax - AMin + 1;
  if (pageSize_ > span) pageSize_ = span;
  Integer hi = AMax - std::max<Integer>(pageSize_ - 1, 0);
  APosition = std::clamp(APosition, AMin, std::max(AMin, hi));
  bool changed = APosition != position_;
  min_ = AMin;
  max_ = AMax;
  position_ = APosition;
  UpdateBar();
  // Change fires only when the position actually moved, and after the bar is updated.
  if (changed) Change();
}

void TScrollBar::UpdateBar() {
  if (!HandleAllocated()) return;
  SCROLLINFO si;
  // SIF_DISABLENOSCROLL shows a disabled bar instead of hiding it when there is nothing to scroll.
  si.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
  si.nMin = min_;
  si.nMax = max_;
  si.nPage = static_cast<UINT>(pageSize_);
  si.nPos = position_;
  SetScrollInfo(handle_, kind_ == TScrollBarKind::sbHorizontal ? SB_HORZ : SB_VERT, &si, TRUE);
}

void TScrollBar::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  // This is the window's own frame scroll bar, not a separate scroll bar control.
  Params.Style |= kind_ == TScrollBarKind::sbHorizontal ? WS_HSCROLL : WS_VSCROLL;
}

void TScrollBar::CreateWnd() {
  TWinControl::CreateWnd();
  UpdateBar();
}

void TScrollBar::Change() {
  if (OnChange) OnChange(this);
}

void TScrollBar::Scroll(TScrollCode ScrollCode, Integer& ScrollPos) {
  if (OnScroll) OnScroll(this, ScrollCode, ScrollPos);
}

void TScrollBar::DoScroll(TWMScroll& Message) {
  Integer code = Message.ScrollCode();
  // Codes outside the known range are ignored.
  if (code < 0 || code > SB_ENDSCROLL) return;
  auto sc = static_cast<TScrollCode>(code);
  Integer pos = position_;
  // A page of zero counts as 1 here, so hi is max_.
  Integer page = pageSize_ > 0 ? pageSize_ : 1;
  Integer hi = max_ - std::max<Integer>(page - 1, 0);
  switch (code) {
    case SB_LINEUP: pos -= smallChange_; break;
    case SB_LINEDOWN: pos += smallChange_; break;
    case SB_PAGEUP: pos -= largeChange_; break;
    case SB_PAGEDOWN: pos += largeChange_; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      SCROLLINFO si;
      si.fMask = SIF_TRACKPOS;
      // The track position from GetScrollInfo holds the full range; the message's position is used
      // only if that call fails.
      if (HandleAllocated() && GetScrollInfo(handle_, kind_ == TScrollBarKind::sbHorizontal ? SB_HORZ : SB_VERT, &si))
        pos = si.nTrackPos;
      else
        pos = Message.ScrollPos();
      break;
    }
    case SB_TOP: pos = min_; break;
    case SB_BOTTOM: pos = max_; break;
    default: break;
  }
  // Every result is clamped, so SB_BOTTOM also ends at hi. The OnScroll handler may still change
  // pos through its reference before SetPosition applies it.
  pos = std::clamp(pos, min_, std::max(min_, hi));
  Scroll(sc, pos);
  SetPosition(pos);
}

// The bar of this window reports to the window itself; a bar of another
// window comes reflected.
void TScrollBar::WMScroll(TWMScroll& Message) {
  if (Message.ScrollBar() == 0) DoScroll(Message);
  else InheritedMessage(Message);
}

void TScrollBar::CNScroll(TWMScroll& Message) { DoScroll(Message); }

void TScrollBar::WMPaint(TWMPaint& Message) {
  if (!Message.DC()) {
    InheritedMessage(Message);  // the window draws its bar in its frame
    return;
  }
  // With a DC supplied, the bar is drawn into that DC from the cached values.
  SCROLLINFO si;
  si.nMin = min_;
  si.nMax = max_;
  si.nPage = static_cast<UINT>(pageSize_);
  si.nPos = position_;
  const RECT r{0, 0, width_, height_};
  DrawScrollBar(Message.DC(), r, kind_ == TScrollBarKind::sbVertical, si, Enabled());
}
