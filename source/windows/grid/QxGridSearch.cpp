// The search row's editor: opened on a column's search cell, it keeps what
// was typed as that column's SearchValue when it closes.
#include "source/windows/grid/Qxdbigrd.h"

IMPLEMENT_CLASS(TqxGridSearchEditor, TqxDBEdit)

TqxGridSearchEditor::TqxGridSearchEditor(TComponent* AOwner) : TqxDBEdit(AOwner) {}

// After the edit's own exit handling, the text goes into the SearchValue of the column whose
// FieldName matches, and search mode ends; when the owner is not a TqxCustomDBGrid, only the base
// exit runs.
void TqxGridSearchEditor::DoExit() {
  TqxDBEdit::DoExit();
  if (auto* grid = DynCast<TqxCustomDBGrid>(Owner())) {
    if (TqxColumn* column = grid->ColumnByName(FieldName)) column->SetSearchValue(Text());
    grid->SetSearchMode(false);
  }
}

TqxGridSearchEditor* TqxCustomDBGrid::CreateSearchEditor() { return Create<TqxGridSearchEditor>(this); }

void TqxCustomDBGrid::ShowSearchEditor(Integer DataCol) {
  // An editor still open on another column first stores its text into that column, found by the
  // index it kept, so moving to a new search cell keeps what was typed there.
  if (FSearchMode && FSearchEditor) {
    Columns(FSearchEditor->Column)->SetSearchValue(FSearchEditor->Text());
    FSearchMode = false;
  }
  MoveCol(DataCol);
  // The editor is made only once, hidden, borderless and parented on the grid; later calls reuse
  // it.
  if (!FSearchEditor) {
    FSearchEditor = CreateSearchEditor();
    FSearchEditor->SetVisible(false);
    FSearchEditor->SetParent(this);
    FSearchEditor->SetBorderStyle(TBorderStyle::bsNone);
  }
  TqxColumn* column = Columns(DataCol);
  FSearchEditor->FieldName = column->FieldName();
  FSearchEditor->Column = DataCol;
  // DataCol counts data columns, so the grid column adds FIndicatorOffset: with an indicator
  // column, data column 2 is grid column 3.
  FSearchEditor->SetBoundsRect(SearchCellRect(DataCol + FIndicatorOffset, 0));
  FSearchEditor->SetVisible(true);
  FSearchEditor->SetText(column->SearchValue());
  FSearchEditor->SetFocus();
  FSearchEditor->SelectAll();
  FSearchMode = true;
}
