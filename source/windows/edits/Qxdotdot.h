// TqxDBCustomCombo: the data-aware edit with one embedded button at its
// right edge (left edge when reading right to left) showing an ellipsis, a
// drop-down arrow or a custom glyph. Dropping it down runs the program's
// own OnCustomDlg; descendants (the combo box) replace the drop-down with a
// list through the five slots it introduces.
//
// What callers and descendants rely on:
// - The button drops the edit down, as do F4 and Alt+Up/Down (each toggles:
//   an open edit closes accepting) and, in csDropDownList, a click in the
//   text. Alt+F4 is never taken; Up/Down without Alt, and Enter/Escape
//   while closed, go on to the edit base. Without OnCustomDlg nothing opens
//   and DroppedDown stays False.
// - Patch[2] of the edit base picks the button's mode: True (the default)
//   opens on the button's click (a release over it), False opens on its
//   press, and a second press while open closes accepting.
// - DropDown puts the data set into edit state first when AutoEnableEdit
//   is set (nothing when editing is forbidden). Whatever the data set or
//   the handler raises travels on, after DroppedDown is False again, the
//   edit repainted and the caret hidden where the text is not editable.
// - CloseUp(True) marks the edit modified; CloseUp(False) changes nothing.
// - In csDropDownList a typing key is dropped while the edit is closed.
// - ButtonWidth 0 gives max(system vertical scroll-bar width, 15); the host
//   starts max(scroll-bar width + 4, 17) wide. With BorderStyle bsNone the
//   button reaches one pixel above its host.
// - The "QXDROPDOWN" glyph replaces the arrow face of cbsDownArrow under
//   flat or transparent effects while the edit is idle.
//
// TqxDBLookupComboStyle is the Style of this edit and of the lookup combo.
#pragma once

#include "platform/ui/StdCtrls.h"
#include "source/windows/edits/qxbuttonhost.h"
#include "source/windows/foundation/qxcombobutton.h"
#include "source/windows/foundation/qxdbedit.h"

class TBitmap;

// csDropDownList keeps the text from being typed into while closed.
enum class TqxDBLookupComboStyle : Byte { csDropDown, csDropDownList };
DECLARE_ENUM_INFO(TqxDBLookupComboStyle)

class TqxDBCustomCombo;

// The button edit's embedded button: the shared button with the two modes
// of Patch[2]. In press mode its own mouse-down opens and closes the edit.
class TqxComboDlgButton : public qxedits::TqxEditComboButton {
  DECLARE_CLASS(TqxComboDlgButton, qxedits::TqxEditComboButton)
 public:
  explicit TqxComboDlgButton(TComponent* AOwner) : qxedits::TqxEditComboButton(AOwner) {}

  // The button edit two parents up; nil before the button sits in its host.
  TqxDBCustomCombo* ComboEdit() const;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
};

class TqxDBCustomCombo : public TqxDBCustomEdit, public qxedits::IqxButtonEdit {
  DECLARE_CLASS(TqxDBCustomCombo, TqxDBCustomEdit)
  DECLARE_MESSAGE_MAP
 public:
  explicit TqxDBCustomCombo(TComponent* AOwner);
  ~TqxDBCustomCombo() override;

  // ---- Introduced virtual operations, in slot order ----
  // The stored specifier of ButtonGlyph: only a custom glyph is stored.
  virtual bool ButtonGlyphIsStored();
  virtual void DrawButtonFace(TCanvas* Canvas, const TRect& R, TButtonState State, TControlState ControlState,
                              bool& DoDefault);
  // Here: an accepted close marks the edit modified.
  virtual void CloseUp(bool Accept);
  // False makes clicks in the text open and close the drop-down.
  virtual bool AllowsTextEdit();
  // Here: runs OnCustomDlg.
  virtual void DropDown();

  // ---- Overrides of the edit base ----
  bool UseThemedButtonHotTrack() override;
  bool IsTextEditable() override;
  bool GetShowButton() override;
  void SetShowButton(bool Value) override;
  bool GetDroppedDown() override;
  // The host's width, and its left edge minus 1.
  Integer GetButtonWidth() override;
  Integer GetButtonLeft() override;
  void SetEditRect() override;

  // ---- Button ----
  void LayoutButton();
  void UpdateButtonGlyph();
  // With flat or transparent effects the parent repaints under the host;
  // the button repaints in every case.
  void RefreshButtonArea();
  // The button's click: opens (click mode) or closes accepting.
  void ButtonClick(TObject* Sender);

  // ---- Public properties ----
  TNotifyEvent OnCustomDlg;
  TqxDBLookupComboStyle Style() const { return FStyle; }
  void SetStyle(TqxDBLookupComboStyle Value);
  TqxComboButtonStyle ButtonStyle() const { return FButtonStyle; }
  void SetButtonStyle(TqxComboButtonStyle Value);
  bool LimitEditRect() const { return FLimitEditRect; }
  void SetLimitEditRect(bool Value);
  TqxButtonEffects* ButtonEffects() const { return FButtonEffects; }
  void SetButtonEffects(TqxButtonEffects* Value);
  Integer ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(Integer Value);
  bool AutoEnableEdit() const { return FAutoEnableEdit; }
  void SetAutoEnableEdit(bool Value) { FAutoEnableEdit = Value; }
  TqxComboButton* Button() const { return FButton; }
  // The button's host window.
  qxedits::TBtnWinControl* BtnControl() const { return FBtnControl; }
  TBitmap* ButtonGlyph() const;
  void SetButtonGlyph(TBitmap* Value);
  bool ShowButton() { return GetShowButton(); }
  bool DroppedDown() { return GetDroppedDown(); }
  TqxEditFrame* Frame() const { return FFrame; }
  void SetFrame(TqxEditFrame* Value) { FFrame->Assign(Value); }

  // ---- The button edit's side (qxbuttonhost.h) ----
  template <class TEdit>
  friend qxedits::TqxButtonEditState qxedits::qxButtonEditStateOf(TEdit& Edit);
  qxedits::TqxButtonEditState ButtonEditState() override { return qxedits::qxButtonEditStateOf(*this); }
  void ButtonEditDrawFace(TCanvas* Canvas, const TRect& R, TButtonState State, TControlState ControlState,
                          bool& DoDefault) override {
    DrawButtonFace(Canvas, R, State, ControlState, DoDefault);
  }

  // Patch[2]: True opens on the button's click, False on its press.
  bool ButtonClickMode();

 protected:
  // ---- Fields, in declaration order ----
  qxedits::TBtnWinControl* FBtnControl = nullptr;
  TqxComboButton* FButton = nullptr;
  // (FOnCustomDlg is OnCustomDlg above; the mouse-in-button flag and
  // SkipUpdate are the button edit side's, qxbuttonhost.h.)
  TqxDBLookupComboStyle FStyle = TqxDBLookupComboStyle::csDropDown;
  TqxComboButtonStyle FButtonStyle = TqxComboButtonStyle::cbsEllipsis;
  bool FDroppedDown = false;
  bool FLimitEditRect = false;
  TqxButtonEffects* FButtonEffects = nullptr;
  Integer FButtonWidth = 0;
  bool FAutoEnableEdit = true;

  void Loaded() override;
  // The edit base's styles less ES_WANTRETURN and ES_AUTOVSCROLL, plus
  // WS_CLIPCHILDREN, plus ES_MULTILINE when reading right to left or with
  // LimitEditRect.
  void CreateParams(TCreateParams& Params) override;
  // Alt from the key state; the drop-down keys; the edit base; a typing
  // key dropped when the text is not editable.
  void KeyDown(Word& Key, TShiftState Shift) override;
  // Tab is dropped under an edit mask.
  void KeyPress(Char& Key) override;
  // Alt+Up/Down and F4 toggle; Enter and Escape close while open. True
  // when the key was taken.
  bool HandleDropDownKey(Word Key, TShiftState Shift);
  // A press in the text of a list-style edit: focus (outside a grid), then
  // toggle, then the mouse-down event.
  void HandleTextClick(TMessage& Message);

  void WMPaint(TMessage& Message);
  void WMSize(TMessage& Message);
  void WMSetFocus(TMessage& Message);
  void WMLButtonDown(TMessage& Message);
  void WMLButtonUp(TMessage& Message);
  void WMLButtonDblClk(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMEnter(TMessage& Message);
  void CMExit(TMessage& Message);

 private:
  // The mouse-down event with the message's keys and point.
  void FireMouseDown(TMessage& Message);
  bool Border3D();
};

// Registers TqxDBCustomCombo and its published names with RTTI.
void RegisterDotDotClasses();
