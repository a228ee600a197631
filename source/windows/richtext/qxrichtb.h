// The tab-stop dialog of a TqxCustomRichEdit (run by its
// ExecuteTabDialog): the selection's paragraph tab stops as a sorted list
// of lengths in the edit's measurement unit.
//
// - Set adds the typed position as typed (a unit suffix of either unit may
//   follow the number, which is always taken in the edit's unit) when it
//   lies in 0..31680 twips and the list has no entry of the same text; it
//   goes before the first greater entry and the edit is cleared. Anything
//   else (not a number, a suffix alone, out of range, a duplicate) changes
//   nothing.
// - Clear removes the selected entries, Clear All every one.
// - While the position edit has the focus OK is not the default button;
//   Enter there runs Set when it holds text, else closes with OK.
// - OK with text in the edit needs a valid length (-31680..31680 twips; a
//   suffix alone is not one): then Set runs and the dialog closes;
//   otherwise the focus goes to the edit and the dialog stays open.
// - On OK the first 32 entries become the paragraph's tab stops.
#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/StdButtons.h"
#include "platform/ui/StdCtrls.h"

class TqxCustomRichEdit;

class TqxRichTabDialog : public TForm {
  DECLARE_CLASS(TqxRichTabDialog, TForm)
 public:
  explicit TqxRichTabDialog(TComponent* AOwner) : TForm(AOwner) {}

  void OKButtonClick(TObject* Sender);
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void Button4Click(TObject* Sender);
  void Edit1Enter(TObject* Sender);
  void Edit1Exit(TObject* Sender);
  void Edit1KeyPress(TObject* Sender, Char& Key);

  // ---- Published components (made by the layout) ----
  TButton* OKButton = nullptr;
  TGroupBox* GroupBox1 = nullptr;
  TEdit* Edit1 = nullptr;
  TListBox* ListBox1 = nullptr;
  TButton* Button1 = nullptr;
  TButton* Button2 = nullptr;
  TButton* Button3 = nullptr;
  TButton* Button4 = nullptr;

  // The rich edit being formatted.
  TqxCustomRichEdit* richedit = nullptr;
};
