// TEditLink: the base of application-written cell editors. A cell whose
// editor kind is edCustom is edited through the link in the grid's
// EditLink: the descendant makes its control in CreateEditor, answers it
// from GetEditControl, moves values with GetEditorValue/SetEditorValue and
// wires its control's key-down and exit events to EditKeyDown and EditExit
// (the base class wires nothing).
//
// EditStyle esInplace puts the control over the cell; esPopup puts it in a
// borderless stay-on-top form named "gridform", owned by the application,
// made on first use and reused afterwards. Making one frees whatever other
// application component is called "gridform" (possibly another link's
// pop-up); every link watches its own form's freeing and makes a new one
// on its next use, so no link ever keeps a freed form.
//
// In place, SetFocus(true) routes the control's window procedure through
// the grid so that, with goTabs, WM_GETDLGCODE answers that the control
// wants every key; RestoreWinProc puts the control's procedure back. A
// control freed while routed is forgotten by the grid, never called.
//
// A link whose GetEditControl answers nil opens nothing: SetFocus, the
// start character and RestoreWinProc skip it.
//
// EditKeyDown ends the edit on Tab, Enter, Escape, Page Up/Down, End and
// the arrows unless the matching Want... flag keeps the key in the editor
// (Home never ends it). Escape first puts back the text the cell had when
// the edit began. A refused validation reopens the editor on the next key.
#pragma once

#include "platform/core/Components.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Controls.h"

class TVynStringGrid;
class TForm;

enum class TEditStyle { esInplace, esPopup };
DECLARE_ENUM_INFO(TEditStyle)
constexpr TEditStyle esInplace = TEditStyle::esInplace, esPopup = TEditStyle::esPopup;

class TEditLink : public TComponent {
  DECLARE_CLASS(TEditLink, TComponent)
 public:
  explicit TEditLink(TComponent* AOwner);
  // A pop-up form that outlives its link (it belongs to the application) is
  // hidden and no longer reports its deactivation to the freed link.
  ~TEditLink() override;

  // ---- What a descendant overrides (base behaviour in the comments) ----
  // Ends or continues the edit for the navigation keys (see above).
  virtual void EditKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  // The control that takes the focus and the typed characters (nil).
  virtual TWinControl* GetEditControl() { return nullptr; }
  // Makes the control on AParent, the pop-up form or the grid (nothing).
  virtual void CreateEditor(TWinControl* AParent) { (void)AParent; }
  // Frees the control after a pop-up edit (nothing).
  virtual void DestroyEditor() {}
  // True: shows, enables and focuses the control (routed in place);
  // False: the grid takes the focus.
  virtual void SetFocus(bool Value);
  // Places the control at R less the grid line on the right and bottom.
  virtual void SetRect(TRect R);
  virtual void SetVisible(bool Value);
  virtual void SetProperties() {}
  virtual void SetCellProps(TColor AColor, TFont* AFont) {
    (void)AColor;
    (void)AFont;
  }
  virtual String GetEditorValue() { return String(); }
  virtual void SetEditorValue(const String& Value) { (void)Value; }

  // ---- Fixed operations ----
  // The exit handler an application gives its control.
  void EditExit(TObject* Sender);
  // The pop-up form's OnDeactivate.
  void FormExit(TObject* Sender);
  // The pop-up form for esPopup, else the grid.
  TWinControl* GetParent();
  // The current cell's stored text, and a value stored into it.
  String GetCellValue();
  void SetCellValue(const String& Value);
  // Stores the editor's value, closes the edit and restores the control.
  void HideEditor();
  // In place: the control's own window procedure back, its window hidden.
  void RestoreWinProc();

  TVynStringGrid* Grid() const { return FOwner; }
  TForm* PopupForm() const { return FPopupForm; }
  // Column (real) and row being edited.
  TPoint EditCell{};

  // ---- Published ----
  bool WantKeyLeftRight() const { return FWantKeyLeftRight; }
  void SetWantKeyLeftRight(bool V) { FWantKeyLeftRight = V; }
  bool WantKeyUpDown() const { return FWantKeyUpDown; }
  void SetWantKeyUpDown(bool V) { FWantKeyUpDown = V; }
  bool WantKeyHomeEnd() const { return FWantKeyHomeEnd; }
  void SetWantKeyHomeEnd(bool V) { FWantKeyHomeEnd = V; }
  bool WantKeyPriorNext() const { return FWantKeyPriorNext; }
  void SetWantKeyPriorNext(bool V) { FWantKeyPriorNext = V; }
  bool WantKeyReturn() const { return FWantKeyReturn; }
  void SetWantKeyReturn(bool V) { FWantKeyReturn = V; }
  bool WantKeyEscape() const { return FWantKeyEscape; }
  void SetWantKeyEscape(bool V) { FWantKeyEscape = V; }
  TEditStyle EditStyle() const { return FEditStyle; }
  void SetEditStyle(TEditStyle V) { FEditStyle = V; }
  Integer PopupWidth() const { return FPopupWidth; }
  void SetPopupWidth(Integer V) { FPopupWidth = V; }
  Integer PopupHeight() const { return FPopupHeight; }
  void SetPopupHeight(Integer V) { FPopupHeight = V; }
  bool AutoPopupWidth() const { return FAutoPopupWidth; }
  void SetAutoPopupWidth(bool V) { FAutoPopupWidth = V; }
  Integer PopupLeft() const { return FPopupLeft; }
  void SetPopupLeft(Integer V) { FPopupLeft = V; }
  Integer PopupTop() const { return FPopupTop; }
  void SetPopupTop(Integer V) { FPopupTop = V; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TVynStringGrid;
  // Keys that end an edit unless a Want... flag keeps them.
  bool EndsEdit(Word Key) const;
  void SetGrid(TVynStringGrid* AGrid);
  void SetPopupFormRef(TForm* AForm);

  TVynStringGrid* FOwner = nullptr;
  TForm* FPopupForm = nullptr;
  bool FForcedExit = false;
  bool FWantKeyLeftRight = false, FWantKeyUpDown = false, FWantKeyHomeEnd = false, FWantKeyPriorNext = false,
       FWantKeyReturn = false, FWantKeyEscape = false;
  TEditStyle FEditStyle = esInplace;
  Integer FPopupWidth = 0, FPopupHeight = 0;
  bool FAutoPopupWidth = false;
  Integer FPopupLeft = -1, FPopupTop = -1;
};
