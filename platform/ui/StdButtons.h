// The framework's standard buttons and static controls: TButton (Default,
// Cancel, ModalResult), TCheckBox (two or three states), TRadioButton,
// TGroupBox, TLabel and TScrollBar. Buttons, check boxes and radio buttons
// are windows of the standard "BUTTON" class; the label is a graphic
// control; the scroll bar is a window whose whole area is its bar.
#pragma once

#include "platform/ui/Forms.h"

enum class TTextLayout { tlTop, tlCenter, tlBottom };
DECLARE_ENUM_INFO(TTextLayout)
enum class TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
DECLARE_ENUM_INFO(TCheckBoxState)
using TLeftRight = TAlignment;  // taLeftJustify or taRightJustify

// ---- Buttons ---------------------------------------------------------------

class TButtonControl : public TWinControl {
  DECLARE_CLASS(TButtonControl, TWinControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TButtonControl(TComponent* AOwner);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool V);

 protected:
  virtual bool GetChecked() { return false; }
  virtual void SetChecked(bool) {}
  // True while a change made by the program must not fire OnClick.
  bool ClicksDisabled() const { return clicksDisabled_; }
  void SetClicksDisabled(bool V) { clicksDisabled_ = V; }
  void CreateParams(TCreateParams& Params) override;
  void ActionChange(TObject* Sender, bool CheckDefaults) override;
  void WMEraseBkgnd(TWMEraseBkgnd& Message);
  void CMMouseLeave(TMessage& Message);
  bool clicksDisabled_ = false;
  bool wordWrap_ = false;
};

class TCustomButton : public TButtonControl {
  DECLARE_CLASS(TCustomButton, TButtonControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TCustomButton(TComponent* AOwner);
  // Sets the parent form's ModalResult to this button's, then OnClick.
  void Click() override;
  // Enter clicks the default button unless another button has the focus.
  bool Default() const { return default_; }
  void SetDefault(bool V);
  // Esc clicks a cancel button.
  bool Cancel() const { return cancel_; }
  void SetCancel(bool V) { cancel_ = V; }
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult V) { modalResult_ = V; }
  // The button shows the default frame (it answers Enter now).
  bool Active() const { return active_; }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  virtual void SetButtonStyle(bool ADefault);
  void CNCommand(TWMCommand& Message);
  void CMDialogKey(TCMDialogKey& Message);
  void CMDialogChar(TCMDialogChar& Message);
  void CMFocusChanged(TMessage& Message);
  void CNCtlColorBtn(TMessage& Message);
  bool default_ = false;
  bool cancel_ = false;
  bool active_ = false;
  TModalResult modalResult_ = mrNone;
};

class TButton : public TCustomButton {
  DECLARE_CLASS(TButton, TCustomButton)
 public:
  explicit TButton(TComponent* AOwner) : TCustomButton(AOwner) {}
};

// ---- Check boxes and radio buttons --------------------------------------------

class TCustomCheckBox : public TButtonControl {
  DECLARE_CLASS(TCustomCheckBox, TButtonControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TCustomCheckBox(TComponent* AOwner);
  // taRightJustify: box at the left, text right of it (the usual look).
  TLeftRight Alignment() const { return alignment_; }
  void SetAlignment(TLeftRight V);
  bool AllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool V) { allowGrayed_ = V; }
  // Setting a new state fires OnClick (as a click by the user does).
  TCheckBoxState State() const { return state_; }
  void SetState(TCheckBoxState V);
  bool Checked() { return GetChecked(); }
  void SetCheckedProp(bool V) { SetChecked(V); }

 protected:
  bool GetChecked() override { return state_ == TCheckBoxState::cbChecked; }
  void SetChecked(bool V) override;
  // The user's click: unchecked -> (grayed when allowed) -> checked -> unchecked.
  virtual void Toggle();
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void CNCommand(TWMCommand& Message);
  void CMDialogChar(TCMDialogChar& Message);
  TLeftRight alignment_ = TAlignment::taRightJustify;
  bool allowGrayed_ = false;
  TCheckBoxState state_ = TCheckBoxState::cbUnchecked;
};

class TCheckBox : public TCustomCheckBox {
  DECLARE_CLASS(TCheckBox, TCustomCheckBox)
 public:
  explicit TCheckBox(TComponent* AOwner) : TCustomCheckBox(AOwner) {}
};

class TRadioButton : public TButtonControl {
  DECLARE_CLASS(TRadioButton, TButtonControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TRadioButton(TComponent* AOwner);
  TLeftRight Alignment() const { return alignment_; }
  void SetAlignment(TLeftRight V);
  // Checking one unchecks the other radio buttons of the same parent and
  // fires OnClick.
  bool Checked() { return checked_; }
  void SetCheckedProp(bool V) { SetChecked(V); }

 protected:
  bool GetChecked() override { return checked_; }
  void SetChecked(bool V) override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void CNCommand(TWMCommand& Message);
  void CMDialogChar(TCMDialogChar& Message);
  TLeftRight alignment_ = TAlignment::taRightJustify;
  bool checked_ = false;
};

// ---- Group box --------------------------------------------------------------------

class TCustomGroupBox : public TCustomControl {
  DECLARE_CLASS(TCustomGroupBox, TCustomControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TCustomGroupBox(TComponent* AOwner);

 protected:
  void AdjustClientRect(TRect& Rect) override;
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void CMDialogChar(TCMDialogChar& Message);
  void CMTextChanged(TMessage& Message);
};

class TGroupBox : public TCustomGroupBox {
  DECLARE_CLASS(TGroupBox, TCustomGroupBox)
 public:
  explicit TGroupBox(TComponent* AOwner) : TCustomGroupBox(AOwner) {}
};

// ---- Label --------------------------------------------------------------------

class TCustomLabel : public TGraphicControl {
  DECLARE_CLASS(TCustomLabel, TGraphicControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TCustomLabel(TComponent* AOwner);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment V);
  // AutoSize (on by default) fits the bounds to the text; with WordWrap the
  // width is kept and the height follows the wrapped lines.
  void SetAutoSize(bool V) override;
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout V);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool V);
  // Transparent: no background is painted.
  bool Transparent() const { return !controlStyle_.Contains(TControlStyleItem::csOpaque); }
  void SetTransparent(bool V);
  // The control the label's accelerator ("&x") focuses.
  TWinControl* FocusControl() const { return focusControl_; }
  void SetFocusControl(TWinControl* V);
  // "&" marks the accelerator and is not shown (on by default).
  bool ShowAccelChar() const { return showAccelChar_; }
  void SetShowAccelChar(bool V);
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;

 protected:
  // The DrawText flags for the label's settings (without DT_CALCRECT).
  virtual UINT DrawTextFlags();
  virtual void AdjustBounds();
  void Paint() override;
  void CMTextChanged(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMDialogChar(TCMDialogChar& Message);
  TAlignment alignment_ = TAlignment::taLeftJustify;
  TTextLayout layout_ = TTextLayout::tlTop;
  bool wordWrap_ = false;
  bool showAccelChar_ = true;
  TWinControl* focusControl_ = nullptr;
};

class TLabel : public TCustomLabel {
  DECLARE_CLASS(TLabel, TCustomLabel)
 public:
  explicit TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}
};

// ---- Scroll bar ---------------------------------------------------------------

enum class TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
DECLARE_ENUM_INFO(TScrollCode)
using TScrollEvent = TEvent<void(TObject* Sender, TScrollCode ScrollCode, Integer& ScrollPos)>;

class TScrollBar : public TWinControl {
  DECLARE_CLASS(TScrollBar, TWinControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TScrollBar(TComponent* AOwner);
  TScrollBarKind Kind() const { return kind_; }
  void SetKind(TScrollBarKind V);
  Integer Min() const { return min_; }
  Integer Max() const { return max_; }
  Integer Position() const { return position_; }
  Integer PageSize() const { return pageSize_; }
  void SetMin(Integer V) { SetParams(position_, V, max_); }
  void SetMax(Integer V) { SetParams(position_, min_, V); }
  void SetPosition(Integer V) { SetParams(V, min_, max_); }
  void SetPageSize(Integer V);
  // Out-of-range values are clamped, never refused: Max below Min becomes
  // Min, PageSize stays within the range, Position within Min and
  // Max - PageSize + 1. OnChange fires when Position changes.
  void SetParams(Integer APosition, Integer AMin, Integer AMax);
  TScrollBarInc SmallChange() const { return smallChange_; }
  void SetSmallChange(TScrollBarInc V) { smallChange_ = V; }
  TScrollBarInc LargeChange() const { return largeChange_; }
  void SetLargeChange(TScrollBarInc V) { largeChange_ = V; }
  TNotifyEvent OnChange;
  TScrollEvent OnScroll;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  virtual void Change();
  virtual void Scroll(TScrollCode ScrollCode, Integer& ScrollPos);
  void DoScroll(TWMScroll& Message);
  void WMScroll(TWMScroll& Message);
  void CNScroll(TWMScroll& Message);
  // A DC carried by WM_PAINT (PaintTo) gets the bar drawn from the
  // control's own range, page and position, with or without a window.
  void WMPaint(TWMPaint& Message);
  void UpdateBar();
  TScrollBarKind kind_ = TScrollBarKind::sbHorizontal;
  Integer min_ = 0, max_ = 100, position_ = 0, pageSize_ = 0;
  TScrollBarInc smallChange_ = 1, largeChange_ = 1;
};

// Registers the classes of this header, of Buttons.h, ExtCtrls.h,
// ComCtrls.h, Menus.h and Dialogs.h with the class registry and installs
// the menus' and dialogs' hooks into the window layer. Calling it again does
// nothing.
void RegisterStdButtonClasses();
