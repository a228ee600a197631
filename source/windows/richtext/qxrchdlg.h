// The paragraph dialog of a TqxCustomRichEdit (run by its
// ExecuteParagraphDialog): alignment, indents and spacing of the
// selection's paragraphs, lengths in the edit's measurement unit.
//
// - Left shows where the lines after the first begin, First line the first
//   line relative to them (negative for a hanging indent), Right the right
//   indent; all snapped to the unit's grid (1/8 inch, 1/20 cm), spacing
//   before and after to 1/100.
// - Line spacing offers single, 1.5 lines, double, at least, exactly and
//   multiple; At holds the length (at least, exactly) or the number of
//   lines (multiple). Choosing a rule empties At, then at least and exactly
//   propose 1/6 inch and multiple "1"; typing into At under single, 1.5 or
//   double switches to multiple.
// - A control of version 1 has no spacing: Before and After show "0", At
//   is empty, all three and the rule disabled.
// - OK checks Left, First line, Right, Before, After, then At: the first
//   that is no length (a unit suffix alone included) takes the focus and
//   the dialog stays open; an empty field is 0, an empty At under multiple
//   single spacing. The offset never exceeds Left.
#pragma once

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdButtons.h"
#include "platform/ui/StdCtrls.h"

class TqxCustomRichEdit;
class TqxDBComboBox;

class TqxRichParagraphDialog : public TForm {
  DECLARE_CLASS(TqxRichParagraphDialog, TForm)
 public:
  explicit TqxRichParagraphDialog(TComponent* AOwner) : TForm(AOwner) {}

  void OKBtnClick(TObject* Sender);
  void LineSpacingComboBoxChange(TObject* Sender);
  void WithinParagraphEditKeyPress(TObject* Sender, Char& Key);

  // ---- Published components (made by the layout) ----
  TButton* OKBtn = nullptr;
  TButton* CancelBtn = nullptr;
  TPanel* Panel1 = nullptr;
  TLabel* Label4 = nullptr;
  TqxDBComboBox* AlignmentCombo = nullptr;
  TLabel* GroupBox1 = nullptr;
  TLabel* Label1 = nullptr;
  TEdit* LeftEdit = nullptr;
  TLabel* Label2 = nullptr;
  TEdit* RightEdit = nullptr;
  TLabel* Label3 = nullptr;
  TEdit* FirstLineEdit = nullptr;
  TLabel* SpacingGroup = nullptr;
  TLabel* BeforeParagraphLabel = nullptr;
  TEdit* BeforeParagraphEdit = nullptr;
  TLabel* AfterParagraphLabel = nullptr;
  TEdit* AfterParagraphEdit = nullptr;
  TLabel* WithinParagraphLabel = nullptr;
  TComboBox* LineSpacingComboBox = nullptr;
  TLabel* WithinParagraphAt = nullptr;
  TEdit* WithinParagraphEdit = nullptr;

  // The rich edit being formatted.
  TqxCustomRichEdit* RichEdit = nullptr;
  // The lengths OK read (twips), in the order checked: Left, First line,
  // Right, Before, After, At.
  Integer Lengths[6] = {};
};
