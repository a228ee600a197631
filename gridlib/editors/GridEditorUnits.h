// Start-up and shut-down of the string grid library's editors: the
// registration of their classes (with their published properties) for
// layouts and streaming, and the library's editor factory, which the
// string grid asks for its special editors and for the drop-down header
// and footer settings of ControlLook (so that every grid made after the
// start-up has them). The program calls the start-up after the grid's
// (InitializeVynGrid) and its services, before the first form, and the
// shut-down before the grid's. Both are counted: only the first start-up
// and the last shut-down act; a shut-down without a start-up does nothing,
// and a start-up after the last shut-down starts again. Nothing relies on
// static constructors.
#pragma once

#include "gridlib/core/VynGridTypes.h"

// The editors library's factory (VynGridEditorFactory.cpp): every special
// editor of the grid, owned by the grid, parented to it (the date editors
// get it as parent when the grid's window is made), hidden, with the
// settings the grid passes; and the two appearance objects of ControlLook.
class TGridEditorsFactory : public TGridEditorFactory {
 public:
  // The text editors.
  TWinControl* CreateEditCombo(TVynStringGrid* Grid, const TGridEditorSettings& S) override;
  TWinControl* CreateEditSpin(TVynStringGrid* Grid, const TGridEditorSettings& S) override;
  TWinControl* CreateEditBtn(TVynStringGrid* Grid, const TGridEditorSettings& S) override;
  TWinControl* CreateUnitEditBtn(TVynStringGrid* Grid, const TGridEditorSettings& S) override;
  // ---- The drop-down editors.
  TWinControl* CreateEditTrackBar(TVynStringGrid* Grid, const TGridEditorSettings& S) override;
  TWinControl* CreateEditMemo(TVynStringGrid* Grid, const TGridEditorSettings& S) override;
  TWinControl* CreateEditCalculator(TVynStringGrid* Grid, const TGridEditorSettings& S) override;
  TWinControl* CreateEditTimePicker(TVynStringGrid* Grid, const TGridEditorSettings& S) override;
  TWinControl* CreateEditDetailPicker(TVynStringGrid* Grid, const TGridEditorSettings& S) override;
  TWinControl* CreateEditGridPicker(TVynStringGrid* Grid, const TGridEditorSettings& S) override;
  TWinControl* CreateEditColorPicker(TVynStringGrid* Grid, const TGridEditorSettings& S) override;
  TWinControl* CreateEditImagePicker(TVynStringGrid* Grid, const TGridEditorSettings& S) override;
  // ---- The check box, the button, the date editors and the form controls' combo.
  // The date editors disabled and without a parent.
  TWinControl* CreateEditDate(TVynStringGrid* Grid, const TGridEditorSettings& S) override;
  TWinControl* CreateEditDateTime(TVynStringGrid* Grid, const TGridEditorSettings& S) override;
  TWinControl* CreateEditCheck(TVynStringGrid* Grid, const TGridEditorSettings& S) override;
  TWinControl* CreateGridButton(TVynStringGrid* Grid, const TGridEditorSettings& S) override;
  TWinControl* CreateComboControl(TVynStringGrid* Grid, const TGridEditorSettings& S) override;
  TPersistent* CreateDropDownHeader(TComponent* Owner) override;
  TPersistent* CreateDropDownFooter(TComponent* Owner) override;
};

void InitGridEditorUnits();
void FinalizeGridEditorUnits();
// True between the first start-up and the last shut-down.
bool GridEditorUnitsStarted();
