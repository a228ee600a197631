// The read-only summary of a list of criteria (TqxFieldInfo), shown
// modally: one row per criterion with the field's label, the search type
// and the value or range; a match kind the form does not offer (match at
// end, keyword) leaves its row empty. No cell can be edited; every data
// cell draws its whole text, clipped to the cell. The window's texts come
// from qxGlobalIntl.FilterDialog (SummaryCaption, when not empty, replaces
// the caption "Show Search Summary").
#pragma once

#include "platform/core/Lists.h"
#include "platform/grids/Grids.h"
#include "platform/ui/Forms.h"

class TButton;
class TqxFilterDialog;

// Layout "TQXFILTERDIALOGVIEW"; the OK button is made in code.
class TqxFilterDialogView : public TForm {
  DECLARE_CLASS(TqxFilterDialogView, TForm)
 public:
  explicit TqxFilterDialogView(TComponent* AOwner);
  void AfterConstruction() override;

  void FormShow(TObject* Sender);
  void StringGrid1DrawCell(TObject* Sender, Integer ACol, Integer ARow, TRect& Rect, TGridDrawState State);
  void StringGrid1Enter(TObject* Sender);

  TStringGrid* StringGrid1 = nullptr;
  TButton* CancelBtn = nullptr;
  TButton* OKBtn = nullptr;
};

void qxShowFilterDialogView(TqxFilterDialog* Dialog, TList* AFieldInfo);
