// The rich edit's editor window, TqxRichEditForm (its layout in
// qxrich.layout), and the page-setup dialog of a rich edit,
// TqxPageSetupDialog.
//
// What callers rely on:
// - TqxCustomRichEdit::Execute makes the window (owner the application),
//   sets OrigRichEdit, RichEdit1 and RulerPanel, shows it modally and frees
//   it; everything the window does to the text it does to RichEdit1. The
//   caller's control is touched only for its events, options and its two
//   user buttons, which go back to their parents, hidden, when it closes.
// - ShowModal answers mrOK when the text is to be copied back (Save and
//   Exit, a Yes to the closing question, or any close with
//   reoNoConfirmation on the caller), else mrCancel.
// - The command states (buttons down, combos, enabling) follow the
//   selection after every command, on every selection change, when the
//   Edit menu opens and at show. A font name the list lacks shows in red
//   until the list drops down.
// - Ctrl+Z undoes exactly once: the Edit menu item holds the shortcut and
//   only refreshes on the press; the release with Control undoes.
// - A layout step that fails shows "Error in resize", with painting of the
//   rich edit switched on again first.
// - TqxPageSetupDialog::Execute runs the platform's page-setup dialog on
//   the rich edit's margins (thousandths of an inch or hundredths of a
//   millimetre by its units) and the printer's device mode; OK hands
//   margins, paper, orientation and device to the rich edit and the
//   printer, Cancel changes nothing and frees both blocks.
#pragma once

#include "platform/graphics/Graphics.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "source/windows/richtext/qxriched.h"

class TBevel;
class TImageList;
class TOpenDialog;
class TPanel;
class TPrintDialog;
class TSaveDialog;
class TSpeedButton;
class TStatusBar;
class TWinControl;
class TqxDBComboBox;

class TqxRichEditForm : public TForm {
  DECLARE_CLASS(TqxRichEditForm, TForm)
  DECLARE_MESSAGE_MAP
 public:
  explicit TqxRichEditForm(TComponent* AOwner);
  ~TqxRichEditForm() override;

  // ---- Handlers wired by name (the layout's events) ----
  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormResize(TObject* Sender);
  void FormKeyPress(TObject* Sender, Char& Key);
  void FormKeyUp(TObject* Sender, Word& Key, TShiftState Shift);
  void RichEdit1SelectionChange(TObject* Sender);

  // File menu and its buttons.
  void Load1Click(TObject* Sender);
  void SaveAs1Click(TObject* Sender);
  void SaveExit1Click(TObject* Sender);
  void PrintPreview1Click(TObject* Sender);
  void Print1Click(TObject* Sender);
  void PageSetup1Click(TObject* Sender);
  void Exit1Click(TObject* Sender);
  void NewButtonClick(TObject* Sender);
  // Edit menu.
  void Edit1Click(TObject* Sender);
  void Undo1Click(TObject* Sender);
  void Redo1Click(TObject* Sender);
  void Cut1Click(TObject* Sender);
  void Copy1Click(TObject* Sender);
  void Paste1Click(TObject* Sender);
  void Clear1Click(TObject* Sender);
  void SelectAll1Click(TObject* Sender);
  void Find1Click(TObject* Sender);
  void FindNext1Click(TObject* Sender);
  void Replace1Click(TObject* Sender);
  // View, Insert, Format and Tools menus.
  void Toolbar1Click(TObject* Sender);
  void FormatBar1Click(TObject* Sender);
  void StatusBar1Click(TObject* Sender);
  void Ruler1Click(TObject* Sender);
  void InsertObject1Click(TObject* Sender);
  void Font1Click(TObject* Sender);
  void BulletStyle1Click(TObject* Sender);
  void Paragraph1Click(TObject* Sender);
  void Tabs1Click(TObject* Sender);
  void Spelling1Click(TObject* Sender);
  // Format bar.
  void BoldButtonMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  void BoldButtonClick(TObject* Sender);
  void ItalicButtonClick(TObject* Sender);
  void UnderlineButtonClick(TObject* Sender);
  void ColorButtonClick(TObject* Sender);
  void LeftButtonClick(TObject* Sender);
  void CenterButtonClick(TObject* Sender);
  void RightButtonClick(TObject* Sender);
  void JustifyButtonClick(TObject* Sender);
  void BulletButtonClick(TObject* Sender);
  void NumberingButtonClick(TObject* Sender);
  void HighlightButtonClick(TObject* Sender);
  void FontNameComboDropDown(TObject* Sender);
  // The name and size taken from the combo's text (after a close-up with
  // a selection). A size that is no whole number raises EConvertError and
  // leaves the selection's size alone.
  void FontNameComboCloseUp(TObject* Sender);
  void FontSizeComboCloseUp(TObject* Sender);
  // The combos' OnCloseUp: the two above when the list closed with a
  // selection.
  void FontNameComboCloseUp(TqxDBComboBox* Sender, bool Select);
  void FontSizeComboCloseUp(TqxDBComboBox* Sender, bool Select);
  // A colour of PopupMenu1 chosen: the selection takes the item's Tag.
  void ColorItemClick(TObject* Sender);

  // ---- The window's own operations ----
  // Command states: buttons, combos, enabling, the ruler's markers.
  void UpdateCommandStates();
  // Status panels 1 and 2 from the Caps Lock and Num Lock states.
  void UpdateLockIndicators();
  // Texts and hints from the library's language settings.
  void ApplyIntlTexts();
  // FormResize's steps; also run after a bar is shown or hidden.
  void LayoutWindow();

  // ---- Published components (made by the layout) ----
  TBevel* ToolBarBevel = nullptr;
  TPanel* Toolbar = nullptr;
  TSpeedButton* NewButton = nullptr;
  TBevel* Bevel5 = nullptr;
  TSpeedButton* LoadButton1 = nullptr;
  TSpeedButton* SaveAsButton = nullptr;
  TSpeedButton* PrintButton = nullptr;
  TSpeedButton* PrintPreviewButton = nullptr;
  TBevel* Bevel1 = nullptr;
  TSpeedButton* FindButton = nullptr;
  TSpeedButton* SpellButton = nullptr;
  TBevel* ToolbarBevel1 = nullptr;
  TSpeedButton* CutButton = nullptr;
  TSpeedButton* CopyButton = nullptr;
  TSpeedButton* PasteButton = nullptr;
  TBevel* Bevel2 = nullptr;
  TSpeedButton* UndoButton = nullptr;
  TSpeedButton* RedoButton = nullptr;
  TBevel* UserButtonBevel = nullptr;
  TBevel* FormatBarBevel = nullptr;
  TPanel* FormatBar = nullptr;
  TqxDBComboBox* FontNameCombo = nullptr;
  TqxDBComboBox* FontSizeCombo = nullptr;
  TSpeedButton* BoldButton = nullptr;
  TSpeedButton* ItalicButton = nullptr;
  TSpeedButton* UnderlineButton = nullptr;
  TSpeedButton* ColorButton = nullptr;
  TBevel* Bevel3 = nullptr;
  TSpeedButton* LeftButton = nullptr;
  TSpeedButton* CenterButton = nullptr;
  TSpeedButton* RightButton = nullptr;
  TSpeedButton* JustifyButton = nullptr;
  TBevel* Bevel4 = nullptr;
  TSpeedButton* BulletButton = nullptr;
  TSpeedButton* NumberingButton = nullptr;
  TSpeedButton* HighlightButton = nullptr;
  TBevel* RulerBevel = nullptr;
  TStatusBar* StatusBar = nullptr;
  TMainMenu* MainMenu1 = nullptr;
  TMenuItem* File1 = nullptr;
  TMenuItem* Load1 = nullptr;
  TMenuItem* SaveAs1 = nullptr;
  TMenuItem* SaveExit1 = nullptr;
  TMenuItem* FileSep1 = nullptr;
  TMenuItem* PrintPreview1 = nullptr;
  TMenuItem* Print1 = nullptr;
  TMenuItem* PageSetup1 = nullptr;
  TMenuItem* FileSep2 = nullptr;
  TMenuItem* Exit1 = nullptr;
  TMenuItem* Edit1 = nullptr;
  TMenuItem* Undo1 = nullptr;
  TMenuItem* Redo1 = nullptr;
  TMenuItem* Cut1 = nullptr;
  TMenuItem* Copy1 = nullptr;
  TMenuItem* Paste1 = nullptr;
  TMenuItem* Clear1 = nullptr;
  TMenuItem* SelectAll1 = nullptr;
  TMenuItem* Find1 = nullptr;
  TMenuItem* FindNext1 = nullptr;
  TMenuItem* Replace1 = nullptr;
  TMenuItem* View1 = nullptr;
  TMenuItem* Toolbar1 = nullptr;
  TMenuItem* FormatBar1 = nullptr;
  TMenuItem* StatusBar1 = nullptr;
  TMenuItem* Ruler1 = nullptr;
  TMenuItem* OptionsSep = nullptr;
  TMenuItem* Options1 = nullptr;
  TMenuItem* Insert1 = nullptr;
  TMenuItem* DateandTime1 = nullptr;
  TMenuItem* InsertObject1 = nullptr;
  TMenuItem* Format1 = nullptr;
  TMenuItem* Font1 = nullptr;
  TMenuItem* BulletStyle1 = nullptr;
  TMenuItem* Paragraph1 = nullptr;
  TMenuItem* Tabs1 = nullptr;
  TMenuItem* Help1 = nullptr;
  TMenuItem* Tools1 = nullptr;
  TMenuItem* Spelling1 = nullptr;
  TPopupMenu* PopupMenu1 = nullptr;
  TImageList* ImageList1 = nullptr;
  TPrintDialog* PrintDialog1 = nullptr;
  TOpenDialog* OpenDialog1 = nullptr;
  TSaveDialog* SaveDialog1 = nullptr;

  // ---- Fields ----
  bool tempDown = false;              // a toggle button's state before the click being handled
  TNotifyEvent OrigOnHint;            // the application's hint handler while the window is open
  TWinControl* OldParent1 = nullptr;  // former parents of the caller's user buttons
  TWinControl* OldParent2 = nullptr;
  TqxCustomRichEdit* OrigRichEdit = nullptr;  // the caller's rich edit (set by Execute)
  TqxDBRichEdit* RichEdit1 = nullptr;         // the edited copy (made by Execute, named "RichEdit1")
  TqxRulerPanel* RulerPanel = nullptr;        // the ruler (made by Execute)

 protected:
  // After the window's own handling, a menu command with notification code
  // 0 clicks the item of PopupMenu1 holding that command identifier.
  void WMCommand(TMessage& Message);
  // The colour menu's owner-drawn items (WM_MEASUREITEM, WM_DRAWITEM).
  void WMMeasureItem(TMessage& Message);
  void WMDrawItem(TMessage& Message);

 private:
  // The application's hint text into status panel 0.
  void ShowHint(TObject* Sender);
  // One of the four menu events of OrigRichEdit; answers DoDefault.
  bool RunMenuEvent(const TqxRTFNotifyEvent& Event);
  // The application's hint handler and the caller's user buttons go back
  // where they were; what is already back is left alone. Run on closing,
  // and on destruction for a window freed without closing (a failure
  // while showing), before the tool bar frees its children.
  void GiveBack();
  bool HintTaken = false;      // the application's hint handler is ours until GiveBack
  TCanvas* FCanvas = nullptr;  // scratch canvas of the colour menu's drawing
};

// The page-setup dialog of one rich edit (created for one Execute). The
// paper is offered only in printer-width layout, starting from the rich
// edit's PrintPageSize; the dialog sits centred across the screen at a
// third of the free height. Without a printer Execute raises EPrinter.
class TqxPageSetupDialog : public TCommonDialog {
  DECLARE_CLASS(TqxPageSetupDialog, TCommonDialog)
 public:
  explicit TqxPageSetupDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
  bool Execute() override;

  TqxCustomRichEdit* RichEdit1 = nullptr;  // the rich edit whose margins and page are set
};

namespace qxrichtext {
// Registers the editor window's class with its published components and
// handlers (InitializeQxRichText calls it).
void RegisterEditorFormClasses();
}  // namespace qxrichtext
