// The string grid library's flat combo box: TQYRCustomCombo and its
// published form TQYRComboBox, a platform combo box (TCustomComboBox) that
// paints itself flat. It stands alone on forms and is the base of the
// grid's combo cell editor and of the markup COMBO control.
//
// What it promises:
//  - Flat (on after construction) turns the 3D look off and paints the box
//    with a flat drop button: themed ("combobox" drop-down part) when
//    IsWinXP and a visual style is in force, else the classic combo button
//    drawn flat. The platform paints the rest into the same device context;
//    the button area is kept out of its painting.
//  - The borders are redrawn after the non-client paint, after each flat
//    paint, on focus entry and exit (not at design time), and when the
//    mouse enters or leaves an enabled box. With FocusBorder on, a hot or
//    focused box shows a sunken one-pixel edge, a button-face frame and a
//    frame in its own colour; otherwise two frames in the parent's colour
//    (one with IsWinXP on version 6 common controls). The classic look
//    adds a raised edge round the button, etched with Etched.
//  - IsVista, or Flat off, leaves all painting to the platform: the box
//    then paints exactly as a platform combo box.
//  - A flat box that is disabled shows its parent's colour; enabling it
//    gives back its own colour and ParentColor.
//  - ButtonWidth starts at the system's vertical scroll bar width plus 4
//    and takes only values from 14 to 32 (others are ignored silently).
//    DropWidth above 0 sets the dropped list's width; 0 leaves it to the
//    platform.
//  - AutoFocus focuses the box when the mouse enters it.
//  - Version reads "1.2.0.1" (GetVersionNr, one byte a part, major first);
//    writing it does nothing.
//
// Descendants (the grid's combo editor, the markup form control) override
// the platform box's virtuals and call the protected handlers below.
#pragma once

#include "platform/ui/StdCtrls.h"

class TQYRCustomCombo : public TCustomComboBox {
  DECLARE_CLASS(TQYRCustomCombo, TCustomComboBox)
  DECLARE_MESSAGE_MAP
 public:
  explicit TQYRCustomCombo(TComponent* AOwner);

  bool AutoFocus() const { return FAutoFocus; }
  void SetAutoFocus(bool Value) { FAutoFocus = Value; }
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  bool Etched() const { return FEtched; }
  void SetEtched(bool Value);
  Integer ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(Integer Value);
  bool FocusBorder() const { return FFocusBorder; }
  void SetFocusBorder(bool Value);
  Integer DropWidth() const { return FDropWidth; }
  void SetDropWidth(Integer Value);
  bool IsWinXP() const { return FIsWinXP; }
  void SetIsWinXP(bool Value);
  bool IsVista() const { return FIsVista; }
  void SetIsVista(bool Value);
  // The mouse is over the box.
  bool MouseInControl() const { return FMouseInControl; }

  virtual Integer GetVersionNr() const { return 0x01020001; }
  String Version() const;
  void SetVersion(const String&) {}

 protected:
  void CreateWnd() override;
  void DropDown() override;
  void CloseUp() override;
  // The flat borders on the window's whole-window device context.
  void DrawBorders();
  // The button area (right ButtonWidth pixels of the client), repainted
  // without erasing.
  void InvalidateButton();

  void WMPaint(TWMPaint& Message);
  void WMNCPaint(TWMNCPaint& Message);
  void CMEnter(TCMEnter& Message);
  void CMExit(TCMExit& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);

  bool FAutoFocus = false;
  bool FFlat = true;
  bool FEtched = false;
  TColor FOldColor = clWindow;
  bool FOldParentColor = false;
  Integer FButtonWidth;
  bool FFocusBorder = false;
  bool FMouseInControl = false;
  Integer FDropWidth = 0;
  bool FIsWinXP = false;
  bool FIsVista = false;

 private:
  void PaintFlat(HDC DC);
  // The colour kept while the flat box is disabled.
  bool FColorKept = false;
};

class TQYRComboBox : public TQYRCustomCombo {
  DECLARE_CLASS(TQYRComboBox, TQYRCustomCombo)
 public:
  explicit TQYRComboBox(TComponent* AOwner) : TQYRCustomCombo(AOwner) {}
};
