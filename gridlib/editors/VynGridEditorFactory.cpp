// The library's editor factory: each special editor made as the grid's
// constructor asks, owned by the grid, hidden until an edit shows it.
#include "gridlib/core/VynGrid.h"
#include "gridlib/editors/DropDownParts.h"
#include "gridlib/editors/GridEditorUnits.h"
#include "gridlib/editors/VynGridEditors.h"

namespace {

// Owned and parented by the grid, hidden, enabled as the grid says.
template <class T>
T* Hidden(T* C, TVynStringGrid* Grid, const TGridEditorSettings& S) {
  C->SetVisible(false);
  C->SetParent(Grid);
  C->SetEnabled(S.Enabled);
  return C;
}

}  // namespace

// ---- The text editors ----------------------------------------------------------------------

TWinControl* TGridEditorsFactory::CreateEditCombo(TVynStringGrid* Grid, const TGridEditorSettings& S) {
  auto* c = Hidden(new TGridCombo(Grid), Grid, S);
  c->SetIsWinXP(S.IsWinXP);
  c->SetIsVista(S.IsVista);
  return c;
}

TWinControl* TGridEditorsFactory::CreateEditSpin(TVynStringGrid* Grid, const TGridEditorSettings& S) {
  auto* c = Hidden(new TGridSpin(Grid), Grid, S);
  if (!S.Border) c->SetBorderStyle(TBorderStyle::bsNone);
  c->SetIsWinXP(S.IsWinXP);
  return c;
}

TWinControl* TGridEditorsFactory::CreateEditBtn(TVynStringGrid* Grid, const TGridEditorSettings& S) {
  auto* c = Hidden(new TGridEditBtn(Grid), Grid, S);
  c->SetButtonCaption(S.Caption);
  if (!S.Border) c->SetBorderStyle(TBorderStyle::bsNone);
  c->SetIsWinXP(S.IsWinXP);
  return c;
}

TWinControl* TGridEditorsFactory::CreateUnitEditBtn(TVynStringGrid* Grid, const TGridEditorSettings& S) {
  auto* c = Hidden(new TGridUnitEditBtn(Grid), Grid, S);
  c->SetButtonCaption(S.Caption);
  if (!S.Border) c->SetBorderStyle(TBorderStyle::bsNone);
  c->SetIsWinXP(S.IsWinXP);
  return c;
}

// ---- The drop-down editors -----------------------------------------------------------------

// The track bar and the calculator take typing as the grid says; the
// colour picker starts with the default colours; the colour and image
// pickers report each choice to the grid as it is made. (Hidden is used on
// the window control alone: the pickers' own types need not reach it.)
TWinControl* TGridEditorsFactory::CreateEditTrackBar(TVynStringGrid* Grid, const TGridEditorSettings& S) {
  auto* c = new TGridTrackbarDropDown(Grid);
  Hidden<TWinControl>(c, Grid, S);
  c->SetEditorEnabled(S.EditorEnabled);
  return c;
}

TWinControl* TGridEditorsFactory::CreateEditMemo(TVynStringGrid* Grid, const TGridEditorSettings& S) {
  return Hidden<TWinControl>(new TGridMemoDropDown(Grid), Grid, S);
}

TWinControl* TGridEditorsFactory::CreateEditCalculator(TVynStringGrid* Grid, const TGridEditorSettings& S) {
  auto* c = new TGridCalculatorDropDown(Grid);
  Hidden<TWinControl>(c, Grid, S);
  c->SetEditorEnabled(S.EditorEnabled);
  return c;
}

TWinControl* TGridEditorsFactory::CreateEditTimePicker(TVynStringGrid* Grid, const TGridEditorSettings& S) {
  return Hidden<TWinControl>(new TGridTimepickerDropDown(Grid), Grid, S);
}

TWinControl* TGridEditorsFactory::CreateEditDetailPicker(TVynStringGrid* Grid, const TGridEditorSettings& S) {
  return Hidden<TWinControl>(new TGridDetailPickerDropDown(Grid), Grid, S);
}

TWinControl* TGridEditorsFactory::CreateEditGridPicker(TVynStringGrid* Grid, const TGridEditorSettings& S) {
  return Hidden<TWinControl>(new TGridGridDropDown(Grid), Grid, S);
}

TWinControl* TGridEditorsFactory::CreateEditColorPicker(TVynStringGrid* Grid, const TGridEditorSettings& S) {
  auto* c = new TGridColorDropDown(Grid);
  Hidden<TWinControl>(c, Grid, S);
  c->AddDefaultColors();
  c->OnSelect = TNotifyEvent(Grid, &TVynStringGrid::ColorSelect);
  return c;
}

TWinControl* TGridEditorsFactory::CreateEditImagePicker(TVynStringGrid* Grid, const TGridEditorSettings& S) {
  auto* c = new TGridImageDropDown(Grid);
  Hidden<TWinControl>(c, Grid, S);
  c->OnSelect = TNotifyEvent(Grid, &TVynStringGrid::ImageSelect);
  return c;
}

// ---- The check box, the button, the date editors and the form controls' combo -------------

// The date editors get the grid as parent when the grid's window is made.
TWinControl* TGridEditorsFactory::CreateEditDate(TVynStringGrid* Grid, const TGridEditorSettings& S) {
  auto* c = new TGridDatePicker(Grid);
  c->SetVisible(false);
  c->SetEnabled(S.Enabled);
  c->OnCloseUp = TNotifyEvent(Grid, &TVynStringGrid::DatePickerCloseUp);
  c->OnDropDown = TNotifyEvent(Grid, &TVynStringGrid::DatePickerDropDown);
  return c;
}

TWinControl* TGridEditorsFactory::CreateEditDateTime(TVynStringGrid* Grid, const TGridEditorSettings& S) {
  auto* c = new TGridDateTimePicker(Grid);
  c->SetVisible(false);
  c->SetEnabled(S.Enabled);
  c->OnCloseUp = TNotifyEvent(Grid, &TVynStringGrid::DatePickerCloseUp);
  c->OnTimeChange = TNotifyEvent(Grid, &TVynStringGrid::DatePickerTimeChange);
  return c;
}

TWinControl* TGridEditorsFactory::CreateEditCheck(TVynStringGrid* Grid, const TGridEditorSettings& S) {
  return Hidden(new TGridCheckBox(Grid), Grid, S);
}

TWinControl* TGridEditorsFactory::CreateGridButton(TVynStringGrid* Grid, const TGridEditorSettings& S) {
  return Hidden(new TGridButton(Grid), Grid, S);
}

TWinControl* TGridEditorsFactory::CreateComboControl(TVynStringGrid* Grid, const TGridEditorSettings& S) {
  return Hidden(new TControlCombo(Grid), Grid, S);
}

// ---- ControlLook's drop-down appearances ---------------------------------------------------

TPersistent* TGridEditorsFactory::CreateDropDownHeader(TComponent* Owner) { return new THeaderAppearance(Owner); }

TPersistent* TGridEditorsFactory::CreateDropDownFooter(TComponent* Owner) { return new TFooterAppearance(Owner); }
