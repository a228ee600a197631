// The button edit: its button, geometry, keys, clicks and drop-down.
#include "source/windows/edits/Qxdotdot.h"

#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/ui/Forms.h"
#include "platform/ui/NewStyleControls.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxPlatform.h"

// The names are listed in the enum's value order.
IMPLEMENT_ENUM_INFO(TqxDBLookupComboStyle, u"csDropDown", u"csDropDownList")

IMPLEMENT_CLASS(TqxComboDlgButton, qxedits::TqxEditComboButton)

// Only what other parts of the library read by name is published: the
// binding, the border, the frame, the effects and the theme switch (Ctl3D
// comes published with every windowed control).
static void PublishDotDot(TClassInfo& ci) {
  using C = TqxDBCustomCombo;
  TClassBuilder<TqxDBCustomCombo> b(ci);
  b.Property(u"DataSource", &C::DataSource, &C::SetDataSource);
  b.Property(u"DataField", &C::DataField, &C::SetDataField);
  b.Property(u"ReadOnly", &C::ReadOnly, &C::SetReadOnly).Default(false);
  // The border's default is single, matching the edit's usual border.
  b.Property(u"BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle).Default(TBorderStyle::bsSingle);
  b.Property(u"Frame", &C::Frame, &C::SetFrame);
  b.Property(u"ButtonEffects", &C::ButtonEffects, &C::SetButtonEffects);
  b.Property(u"DisableThemes", &C::DisableThemes, &C::SetDisableThemes).Default(false);
}
// The class is registered with PublishDotDot as its property publisher.
IMPLEMENT_CLASS_WITH(TqxDBCustomCombo, TqxDBCustomEdit, PublishDotDot)

BEGIN_MESSAGE_MAP(TqxDBCustomCombo)
  MESSAGE_HANDLER(WM_PAINT, WMPaint)
  MESSAGE_HANDLER(WM_SIZE, WMSize)
  MESSAGE_HANDLER(WM_SETFOCUS, WMSetFocus)
  MESSAGE_HANDLER(WM_LBUTTONDOWN, WMLButtonDown)
  MESSAGE_HANDLER(WM_LBUTTONUP, WMLButtonUp)
  MESSAGE_HANDLER(WM_LBUTTONDBLCLK, WMLButtonDblClk)
  MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged)
  MESSAGE_HANDLER(CM_ENTER, CMEnter)
  MESSAGE_HANDLER(CM_EXIT, CMExit)
END_MESSAGE_MAP

namespace {

bool OwnerLoading(TComponent* C) {
  // A component with no owner never counts as loading.
  return C->Owner() && C->Owner()->ComponentState().Contains(TComponentStateItem::csLoading);
}

// Missing effects count as not flat.
bool EffectsFlat(TqxButtonEffects* Effects) { return Effects && Effects->Flat(); }

}  // namespace

// ---- The button ------------------------------------------------------------------------

TqxDBCustomCombo* TqxComboDlgButton::ComboEdit() const { return dynamic_cast<TqxDBCustomCombo*>(Edit()); }

void TqxComboDlgButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TqxDBCustomCombo* combo = ComboEdit();
  // For a missing combo, a button other than the left one, or click mode, the base press runs as
  // usual.
  if (!combo || Button != TMouseButton::mbLeft || combo->ButtonClickMode()) {
    qxedits::TqxEditComboButton::MouseDown(Button, Shift, X, Y);
    if (combo) combo->RefreshButtonArea();
    return;
  }
  // Press mode: the press itself opens, and a second press closes.
  const bool wasOpen = combo->GetDroppedDown();
  if (wasOpen && combo->HandleAllocated() && GetFocus() != combo->Handle() && combo->CanFocus()) {
    combo->SetFocus();
    // If the combo cannot take the focus, the press does nothing more.
    if (GetFocus() != combo->Handle()) return;
  }
  qxedits::TqxEditComboButton::MouseDown(Button, Shift, X, Y);
  if (!qxIsParentTransparent(combo)) Repaint();
  // If the base press already opened the list, that press is done.
  if (!wasOpen && combo->GetDroppedDown()) return;
  if (combo->GetDroppedDown()) combo->CloseUp(true);
  else combo->DropDown();
}

void TqxComboDlgButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  qxedits::TqxEditComboButton::MouseUp(Button, Shift, X, Y);
  if (TqxDBCustomCombo* combo = ComboEdit()) combo->RefreshButtonArea();
}

// ---- Life ------------------------------------------------------------------------------

TqxDBCustomCombo::TqxDBCustomCombo(TComponent* AOwner) : TqxDBCustomEdit(AOwner) {
  FButtonStyle = TqxComboButtonStyle::cbsEllipsis;
  FAutoEnableEdit = true;

  // The host and the button are created here. The button's click goes to ButtonClick.
  FBtnControl = qxedits::qxMakeButtonHost(this);
  FButton = new TqxComboDlgButton(this);
  qxedits::qxSeatButton(FButton, FBtnControl, TNotifyEvent(this, &TqxDBCustomCombo::ButtonClick));

  FLimitEditRect = false;
  FButtonEffects = new qxedits::TqxComboButtonEffects(this, FButton);
}

TqxDBCustomCombo::~TqxDBCustomCombo() {
  // Only the effects object is freed here.
  delete FButtonEffects;
  FButtonEffects = nullptr;
  // The button and its host are owned components: the owner frees them.
  FButton = nullptr;
  FBtnControl = nullptr;
}

void TqxDBCustomCombo::Loaded() {
  // A stored width of 0 means the button takes the default width.
  if (FButtonWidth == 0) FButton->SetWidth(qxedits::qxDefaultButtonWidth());
  // The button is laid out only once the combo has a parent or an owner.
  if (Parent() || Owner()) LayoutButton();
  TqxDBCustomEdit::Loaded();
}

// ---- Properties ------------------------------------------------------------------------

void TqxDBCustomCombo::SetStyle(TqxDBLookupComboStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Invalidate();
}

void TqxDBCustomCombo::SetButtonStyle(TqxComboButtonStyle Value) {
  if (Value == FButtonStyle) return;
  FButtonStyle = Value;
  UpdateButtonGlyph();
  if (FButton) FButton->Invalidate();
}

void TqxDBCustomCombo::SetLimitEditRect(bool Value) {
  if (Value == FLimitEditRect) return;
  FLimitEditRect = Value;
  // The window style depends on this flag through CreateParams, so a live window is recreated.
  if (HandleAllocated()) RecreateWnd();
}

// The values are copied into the combo's own effects object, which is never replaced.
void TqxDBCustomCombo::SetButtonEffects(TqxButtonEffects* Value) { FButtonEffects->Assign(Value); }

void TqxDBCustomCombo::SetButtonWidth(Integer Value) {
  if (Value == FButtonWidth) return;
  FButtonWidth = Value;
  // A value of 0 gives the button the default width.
  FButton->SetWidth(Value != 0 ? Value : qxedits::qxDefaultButtonWidth());
  LayoutButton();
}

TBitmap* TqxDBCustomCombo::ButtonGlyph() const { return FButton->Glyph(); }

void TqxDBCustomCombo::SetButtonGlyph(TBitmap* Value) {
  FButton->SetGlyph(Value);
  Invalidate();
}

// The glyph is stored only with the custom button style.
bool TqxDBCustomCombo::ButtonGlyphIsStored() { return FButtonStyle == TqxComboButtonStyle::cbsCustom; }

bool TqxDBCustomCombo::GetShowButton() { return FBtnControl && FBtnControl->Visible(); }

void TqxDBCustomCombo::SetShowButton(bool Value) {
  if (!FBtnControl || Value == FBtnControl->Visible()) return;
  FBtnControl->SetVisible(Value);
  // While the owner loads, the edit rect waits for Loaded to lay things out.
  if (!OwnerLoading(this)) SetEditRect();
  Invalidate();
}

bool TqxDBCustomCombo::GetDroppedDown() { return FDroppedDown; }

Integer TqxDBCustomCombo::GetButtonWidth() { return FBtnControl ? FBtnControl->Width() : 0; }

// The value is one pixel left of the host. With no host, it is one left of the client width.
Integer TqxDBCustomCombo::GetButtonLeft() { return FBtnControl ? FBtnControl->Left() - 1 : ClientWidth() - 1; }

bool TqxDBCustomCombo::UseThemedButtonHotTrack() {
  // Flat effects turn off the themed hot tracking.
  return TqxDBCustomEdit::UseThemedButtonHotTrack() && !EffectsFlat(FButtonEffects);
}

// This class's own Style: a descendant with a Style of its own answers
// both questions itself.
bool TqxDBCustomCombo::IsTextEditable() { return FStyle != TqxDBLookupComboStyle::csDropDownList || GetDroppedDown(); }

// Unlike IsTextEditable, this ignores whether the list is open.
bool TqxDBCustomCombo::AllowsTextEdit() { return FStyle != TqxDBLookupComboStyle::csDropDownList; }

bool TqxDBCustomCombo::ButtonClickMode() { return Patch.GetElement(2).AsBoolean(); }

// ---- Button ----------------------------------------------------------------------------

void TqxDBCustomCombo::UpdateButtonGlyph() { qxedits::qxUpdateButtonGlyph(ButtonEditState()); }

void TqxDBCustomCombo::LayoutButton() {
  if (!FBtnControl || !FButton) return;
  qxedits::qxLayoutButton(this, FBtnControl, FButton, FFrame);
  // The edit rect follows every layout, so the text never runs under the button.
  SetEditRect();
}

void TqxDBCustomCombo::RefreshButtonArea() { qxedits::qxRefreshButtonArea(this, FBtnControl, FButton, FButtonEffects); }

void TqxDBCustomCombo::DrawButtonFace(TCanvas* Canvas, const TRect& R, TButtonState State, TControlState ControlState,
                                      bool& DoDefault) {
  qxedits::qxDrawEditButtonFace(this, Canvas, R, State, ControlState, DoDefault);
}

void TqxDBCustomCombo::ButtonClick(TObject*) {
  // In press mode, MouseDown does the toggling, so clicks do nothing here.
  if (!ButtonClickMode()) return;
  if (GetDroppedDown()) {
    CloseUp(true);
    return;
  }
  const bool hotTrack = UseThemedButtonHotTrack();
  // With themed hot tracking, the focus is not taken first.
  if (CanFocus() && !hotTrack) SetFocus();
  TCustomForm* form = GetParentForm(this);
  if (form && form->FormStyle() == TFormStyle::fsMDIChild) {
    // In an MDI child, the list opens only if the combo is focused or is the form's active
    // control.
    if (Focused() || form->ActiveControl() == this) DropDown();
  } else if (Focused() || hotTrack) {
    DropDown();
  }
}

// ---- Drop-down -------------------------------------------------------------------------

void TqxDBCustomCombo::DropDown() {
  // With no dialog handler, nothing opens and the flag is never set.
  if (!OnCustomDlg) return;
  FDroppedDown = true;
  Invalidate();
  // The flag goes first, so that the text's editability (and with it the
  // caret) is that of the closed edit again.
  auto restore = [this] {
    FDroppedDown = false;
    if (!IsTextEditable() && HandleAllocated()) HideCaret(Handle());
    Invalidate();
  };
  try {
    // The field edit starts before the dialog runs.
    if (FAutoEnableEdit && DataSource() && DataSource()->DataSet()) StartFieldEdit();
    OnCustomDlg(this);
  } catch (...) {
    // The flag is cleared on both the throwing path and the normal path.
    restore();
    throw;
  }
  restore();
}

void TqxDBCustomCombo::CloseUp(bool Accept) {
  // Closing without accepting does nothing at this level.
  if (Accept) SetModified(true);
}

// ---- Window and geometry ---------------------------------------------------------------

bool TqxDBCustomCombo::Border3D() { return NewStyleControls() && BorderStyle() == TBorderStyle::bsSingle && Ctl3D(); }

void TqxDBCustomCombo::CreateParams(TCreateParams& Params) {
  TqxDBCustomEdit::CreateParams(Params);
  // WS_CLIPCHILDREN keeps the edit from painting over the button host.
  Params.Style &= ~static_cast<DWORD>(ES_WANTRETURN | ES_AUTOVSCROLL);
  Params.Style |= WS_CLIPCHILDREN;
  // EM_SETRECTNP is processed only by multiline edit controls, so a limited or right-to-left rect
  // needs ES_MULTILINE.
  if (UseRightToLeftReading() || FLimitEditRect) Params.Style |= ES_MULTILINE;
}

void TqxDBCustomCombo::SetEditRect() {
  if (!HandleAllocated()) return;
  TRect r{};
  // The bottom edge sits one pixel below the client area.
  r.Bottom = ClientHeight() + 1;
  if (UseRightToLeftReading()) r.Right = ClientWidth();
  else if (GetShowButton()) r.Right = FBtnControl->Left() - 2;
  else r.Right = ClientWidth() - 2;
  const bool borderless = BorderStyle() == TBorderStyle::bsNone;
  // An effective frame sets the rect itself. Borderless edits get an inset of 1 pixel in an
  // inspector and 2 pixels elsewhere.
  if (FFrame->IsFrameEffective()) {
    FFrame->GetEditRectForFrame(r);
  } else if (borderless && qxParentIsInspector(this)) {
    r.Left = 1;
    r.Top = 1;
  } else if (borderless) {
    r.Left = 2;
    r.Top = 2;
  }
  SendMessageW(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

// ---- Keys ------------------------------------------------------------------------------

bool TqxDBCustomCombo::HandleDropDownKey(Word Key, TShiftState Shift) {
  const bool alt = Shift.Contains(ssAlt);
  // Alt with Up or Down, or F4 without Alt, toggles the list.
  const bool toggle = ((Key == VK_UP || Key == VK_DOWN) && alt) || (Key == VK_F4 && !alt);
  if (toggle) {
    if (GetDroppedDown()) CloseUp(true);
    else DropDown();
    return true;
  }
  // Enter and Escape close an open list. Only Enter accepts.
  if ((Key == VK_RETURN || Key == VK_ESCAPE) && !alt && GetDroppedDown()) {
    CloseUp(Key == VK_RETURN);
    return true;
  }
  return false;
}

void TqxDBCustomCombo::KeyDown(Word& Key, TShiftState Shift) {
  if (GetKeyState(VK_MENU) < 0) Shift = Shift + ssAlt;
  if (HandleDropDownKey(Key, Shift)) Key = 0;
  TqxDBCustomEdit::KeyDown(Key, Shift);
  // Typing keys are swallowed after the base handling when the text cannot be edited.
  if (Key != 0 && qxIsTypingKey(Key) && !IsTextEditable()) Key = 0;
}

void TqxDBCustomCombo::KeyPress(Char& Key) {
  // Tab is dropped in a masked edit.
  if (Key == u'\t' && IsMasked()) {
    Key = 0;
    return;
  }
  TqxDBCustomEdit::KeyPress(Key);
}

// ---- Mouse in the text -----------------------------------------------------------------

void TqxDBCustomCombo::FireMouseDown(TMessage& Message) {
  // The coordinates are read as signed values, so negative positions survive.
  MouseDown(TMouseButton::mbLeft, KeysToShiftState(static_cast<Word>(Message.WParam)),
            static_cast<SmallInt>(LOWORD(Message.LParam)), static_cast<SmallInt>(HIWORD(Message.LParam)));
}

void TqxDBCustomCombo::HandleTextClick(TMessage& Message) {
  // Inside a grid (or with the themed face) the click toggles at once.
  if (!qxIsKindOfNamed(Parent(), u"TqxCustomDBGrid") && !UseThemedButtonHotTrack()) {
    if (CanFocus()) SetFocus();
    if (!GetDroppedDown() && !Focused()) {
      FireMouseDown(Message);
      return;
    }
  }
  if (GetDroppedDown()) CloseUp(true);
  else DropDown();
  // The click is marked so the click events follow.
  if (ControlStyle().Contains(TControlStyleItem::csClickEvents))
    SetControlState(ControlState() + TControlStateItem::csClicked);
  FireMouseDown(Message);
}

void TqxDBCustomCombo::WMLButtonDown(TMessage& Message) {
  // The editable styles click normally and place the caret.
  if (AllowsTextEdit()) InheritedMessage(Message);
  else HandleTextClick(Message);
}

void TqxDBCustomCombo::WMLButtonDblClk(TMessage& Message) {
  if (AllowsTextEdit()) InheritedMessage(Message);
  else HandleTextClick(Message);
}

void TqxDBCustomCombo::WMLButtonUp(TMessage& Message) {
  // In list style, the mouse capture is released before the base handler runs.
  if (!AllowsTextEdit()) SetMouseCapture(false);
  InheritedMessage(Message);
}

// ---- Other messages --------------------------------------------------------------------

void TqxDBCustomCombo::WMPaint(TMessage& Message) {
  InheritedMessage(Message);
  if (!FButton) return;
  FButton->Invalidate();
  // The button repaints after the edit, at once, except in an inspector.
  if (!qxParentIsInspector(this)) FButton->Update();
}

void TqxDBCustomCombo::WMSize(TMessage& Message) {
  InheritedMessage(Message);
  LayoutButton();
}

void TqxDBCustomCombo::WMSetFocus(TMessage& Message) {
  InheritedMessage(Message);
  Invalidate();
}

void TqxDBCustomCombo::CMEnabledChanged(TMessage& Message) {
  InheritedMessage(Message);
  if (FButton) FButton->SetEnabled(Enabled());
}

void TqxDBCustomCombo::CMEnter(TMessage& Message) {
  InheritedMessage(Message);
  // Flat effects change how the button looks with focus, so it is laid out and repainted on enter
  // and exit.
  if (EffectsFlat(FButtonEffects)) {
    LayoutButton();
    FButton->Invalidate();
  }
}

void TqxDBCustomCombo::CMExit(TMessage& Message) {
  InheritedMessage(Message);
  if (EffectsFlat(FButtonEffects)) FButton->Invalidate();
}

// ---- Registration ----------------------------------------------------------------------

void RegisterDotDotClasses() { RegisterClass(TqxDBCustomCombo::StaticClass()); }
