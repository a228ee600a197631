// The memo dialog: the modal form TqxMemoDlg (its layout in Qxmemo.layout)
// and qxExecuteMemoDialog, which runs it for a TqxMemoDialog component and
// is installed into the grid's seam by InitializeQxDialogs().
//
// qxExecuteMemoDialog(Form, Dialog, Editable) makes the form (owner the
// application; stay-on-top when Form is), fills the memo from the
// dialog's field (a wide memo's string with the caret at the start,
// another blob's lines, another field's text) or from its Lines when no
// field is set, and shows it modally. A read-only field makes the form
// view-only: no Cancel, a read-only memo, OK alone (centred, or right-
// aligned when a user button has a caption). Editable, OK starts disabled
// until the first change. The dialog's DoCloseDialog runs once the form
// has closed; the answer is whether it closed with OK.
//
// The text goes back while the form is still open: OK (the button,
// Ctrl+Enter or F2 in the memo) writes it from the close query, the way it
// was read (Lines without a field). When the data set refuses (a record
// that cannot be edited, a value the field rejects), the error is shown
// and the form stays open with the text, so nothing typed is lost; the
// user may try again or cancel. Esc, Cancel and the close box on a
// modified memo ask UserMessages.MemoChangesWarning (Yes leaves without
// saving, No stays). The form's key press swallows Esc.
//
// Placement: DlgLeft and DlgTop 0 keep the form centred and take only
// DlgWidth x DlgHeight; a DlgLeft or DlgTop above 0 places it at
// DlgLeft, DlgTop with that size; other values (the grid's popup uses
// DlgLeft -1) keep the layout's centred size.
#pragma once

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/grid/Qxdbgrid.h"

class TqxMemoDlg : public TForm {
  DECLARE_CLASS(TqxMemoDlg, TForm)
 public:
  explicit TqxMemoDlg(TComponent* AOwner);

  void ResizeControls(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void OKBtnClick(TObject* Sender);
  void MemoKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void MemoChange(TObject* Sender);
  void UserButton1Click(TObject* Sender);
  void UserButton2Click(TObject* Sender);
  // The form font's style becomes qxGlobalIntl.DialogFontStyle.
  void ApplyDialogFontStyle();

  // ---- Published components (made by the layout) ----
  TMemo* Memo = nullptr;
  TPanel* UserButtonPanel = nullptr;
  TButton* UserButton1 = nullptr;
  TButton* UserButton2 = nullptr;
  TPopupMenu* PopupMenu1 = nullptr;

  // ---- Fields ----
  bool OKBtnpressed = false;
  TRect posRect;
  bool changed = false;
  bool init = false;
  bool allowClose = false;
  TFont* TempFont = nullptr;
  String TempTitle;
  TqxMemoDialog* CallingComponent = nullptr;
  TButton* OKBtn = nullptr;
  TButton* CancelBtn = nullptr;

 protected:
  void KeyPress(Char& Key) override;

 private:
  friend bool qxExecuteMemoDialog(TCustomForm* Form, TqxMemoDialog* Dialog, bool Editable);
  // The text back into its source, as it was read.
  void WriteBack();
  // Where the text came from and goes back to: the field (nil: the
  // dialog's Lines) and whether the form may change it.
  TField* FField = nullptr;
  bool FEditable = false;
  bool FWrittenBack = false;
};

bool qxExecuteMemoDialog(TCustomForm* Form, TqxMemoDialog* Dialog, bool Editable);

namespace qxdialogs {
void RegisterMemoDialogClasses();
}
