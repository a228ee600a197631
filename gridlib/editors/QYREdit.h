// The string grid library's edits with an embedded button: TQyrEditBtn (a
// platform edit with a push button at its right edge), TQyrUnitEditBtn (the
// same with a unit text after the value, chosen from a popup menu of
// units), the button container TQyrEditButton and its hot-tracking speed
// button TVynSpeedButton. They stand alone on forms and are the bases of
// the grid's edit-with-button and unit cell editors.
//
// What they promise:
//  - The text never runs under the button: the edit is multi-line (one line
//    of text, for its formatting rectangle) and its text rectangle starts 1
//    pixel in with a border (3 without) and ends 5 pixels left of the
//    button, or 8 plus UnitSpace when a unit space is kept. It is set again
//    after the window is made and after every size change.
//  - A height below the minimum (the font's text height plus a quarter of
//    the smaller of it and the system font's) is raised to it; otherwise
//    the button is placed at the right edge (inside the 3D border with the
//    framework's new-style controls).
//  - The button fires OnClickBtn (Sender: the button control) on a release
//    of the left mouse button after a press on it, then gives the focus to
//    the edit (or to the button control when the edit cannot take it and
//    the button has a tab stop). F4 fires OnClickBtn with the edit as
//    Sender, unless Ctrl or Alt is held.
//  - The text is one line, as in a single-line edit: Enter types nothing
//    and a paste takes the clipboard's text up to its first line break.
//  - EditorEnabled off drops typed characters, the Delete key, paste and
//    cut silently; ReadOnly also stops paste and cut.
//  - Focus entry selects the whole text (AutoSelect) unless a left press
//    brought the focus.
//  - The unit edit paints UnitID in the space kept left of the button. Its
//    button (or F4) fires OnClickBtn with the unit edit as Sender, then
//    shows a popup menu of Units below the edit's right part; choosing an
//    item makes it the UnitID. Units copies the list it is given (nil is
//    ignored).
//  - TVynSpeedButton paints the themed push button (IsWinXP under a visual
//    style), a flat edge (Flat) or the classic button frame, then its glyph
//    and caption centred, both one pixel right and down while pressed; Hot
//    follows the mouse.
//
// The grid's editors subclass TQyrEditBtn and TQyrUnitEditBtn: they
// override DoClickBtn, KeyDown, KeyPress and Change, and handle WM_CHAR,
// WM_PASTE and WM_CUT through HandleCharMessage, HandlePasteMessage and
// HandleCutMessage (each the "inherited" of theirs).
#pragma once

#include "platform/core/StringList.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/StdCtrls.h"

// ---- TVynSpeedButton -------------------------------------------------------------------------

class TVynSpeedButton : public TSpeedButton {
  DECLARE_CLASS(TVynSpeedButton, TSpeedButton)
  DECLARE_MESSAGE_MAP
 public:
  explicit TVynSpeedButton(TComponent* AOwner);

  bool IsWinXP() const { return FIsWinXP; }
  void SetIsWinXP(bool Value);
  // The flat edge in place of the classic frame (the button's own setting,
  // not the platform speed button's).
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  bool Hot() const { return FHot; }

 protected:
  void Paint() override;
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);

  bool FIsWinXP = false;
  bool FFlat = false;
  bool FHot = false;
};

// ---- TQyrEditButton --------------------------------------------------------------------------

class TQyrEditButton : public TWinControl {
  DECLARE_CLASS(TQyrEditButton, TWinControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TQyrEditButton(TComponent* AOwner);
  void Notification(TComponent* AComponent, TOperation Operation) override;

  TVynSpeedButton* Button() const { return FButton; }
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* Value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  TBitmap* Glyph() const { return FButton->Glyph(); }
  void SetGlyph(TBitmap* Value) { FButton->SetGlyph(Value); }
  String ButtonCaption() const { return FButton->Caption(); }
  void SetButtonCaption(const String& Value) { FButton->SetCaption(Value); }
  TNumGlyphs NumGlyphs() const { return FButton->NumGlyphs(); }
  void SetNumGlyphs(TNumGlyphs Value) { FButton->SetNumGlyphs(Value); }

  TNotifyEvent OnClick;

 protected:
  void ButtonMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  void WMSize(TWMSize& Message);
  void CMEnabledChanged(TMessage& Message);

  TVynSpeedButton* FButton;
  TWinControl* FFocusControl = nullptr;
  bool FFlat = false;
};

// ---- TQyrEditBtn -------------------------------------------------------------------------------

class TQyrEditBtn : public TCustomEdit {
  DECLARE_CLASS(TQyrEditBtn, TCustomEdit)
  DECLARE_MESSAGE_MAP
 public:
  explicit TQyrEditBtn(TComponent* AOwner);

  TQyrEditButton* Button() const { return FButton; }
  bool RightAlign() const { return FRightAlign; }
  void SetRightAlign(bool Value);
  bool EditorEnabled() const { return FEditorEnabled; }
  void SetEditorEnabled(bool Value) { FEditorEnabled = Value; }
  Integer ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(Integer Value);
  bool IsWinXP() const { return FIsWinXP; }
  void SetIsWinXP(bool Value);
  TBitmap* Glyph() const { return FButton->Glyph(); }
  void SetGlyph(TBitmap* Value) { FButton->SetGlyph(Value); }
  String ButtonCaption() const { return FButton->ButtonCaption(); }
  void SetButtonCaption(const String& Value) { FButton->SetButtonCaption(Value); }
  // The formatting rectangle last set in the window (client coordinates).
  TRect EditRect() const { return FEditRect; }

  TNotifyEvent OnClickBtn;

 protected:
  // Fires OnClickBtn with Sender.
  virtual void DoClickBtn(TObject* Sender);
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  // Enter (and Ctrl+Enter) reach the key-press event but never the window:
  // the text stays one line.
  void KeyPress(Char& Key) override;
  // Sets the text rectangle (without redraw) from the border, the button
  // and the unit space.
  void SetEditRect();
  // The font's text height plus a quarter of the smaller of it and the
  // system font's.
  Integer GetMinHeight();
  void ButtonClicked(TObject* Sender);

  void HandleCharMessage(TWMChar& Message);
  void HandlePasteMessage(TMessage& Message);
  void HandleCutMessage(TMessage& Message);
  void WMSize(TWMSize& Message);
  void CMEnter(TCMEnter& Message);

  Integer FUnitSize = 0;
  bool FRightAlign = false;
  TQyrEditButton* FButton;
  bool FEditorEnabled = true;
  Integer FButtonWidth = 18;
  bool FIsWinXP = false;

 private:
  TRect FEditRect;
};

// ---- TQyrUnitEditBtn ---------------------------------------------------------------------------

class TQyrUnitEditBtn : public TQyrEditBtn {
  DECLARE_CLASS(TQyrUnitEditBtn, TQyrEditBtn)
  DECLARE_MESSAGE_MAP
 public:
  explicit TQyrUnitEditBtn(TComponent* AOwner);
  ~TQyrUnitEditBtn() override;

  const String& UnitID() const { return FUnitID; }
  void SetUnitID(const String& Value);
  TStrings* Units() const { return FUnits; }
  void SetUnits(TStrings* Value);
  Integer UnitSpace() const { return FUnitSize; }
  void SetUnitSpace(Integer Value);

 protected:
  // OnClickBtn (Sender: the unit edit), then the menu of units.
  void DoClickBtn(TObject* Sender) override;
  void WMPaint(TWMPaint& Message);
  // A chosen unit's command (posted by the menu to the edit's window).
  void HandleMenuCommand(TWMCommand& Message);

  String FUnitID;
  TStringList* FUnits;
};

namespace grideditors {
// Registers the flat combo box's and the button edits' classes with their
// published properties (GridEditorUnits.cpp).
void RegisterStandAloneEditorClasses();
}  // namespace grideditors
