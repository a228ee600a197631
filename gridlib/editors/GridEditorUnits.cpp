/*
 * Counts start-ups and shut-downs so that only the first start-up registers every editor class and
 * installs the factory. Only the last shut-down removes the factory again.
 */
#include "gridlib/editors/GridEditorUnits.h"

#include "gridlib/editors/DropDownParts.h"
#include "gridlib/editors/QYREdit.h"
#include "gridlib/editors/VynCalculatorDropdown.h"
#include "gridlib/editors/VynDateTimePicker.h"
#include "gridlib/editors/VynGridEditors.h"
#include "gridlib/editors/VynTimePickerDropDown.h"
#include "gridlib/editors/qyrspin.h"

namespace {
// The nesting count of start-ups not yet matched by a shut-down.
Integer gStarts = 0;

// A function-local static, made on first use rather than by a static constructor.
TGridEditorsFactory& Factory() {
  static TGridEditorsFactory factory;
  return factory;
}
}  // namespace

void InitGridEditorUnits() {
  // Later start-ups only raise the count.
  if (gStarts++ > 0) return;
  grideditors::RegisterDropDownClasses();
  grideditors::RegisterListPickerClasses();
  grideditors::RegisterImageAndColorPickers();
  grideditors::RegisterTimePickerClasses();
  grideditors::RegisterStandAloneEditorClasses();
  grideditors::RegisterSpinEditClasses();
  grideditors::RegisterCalculatorClasses();
  grideditors::RegisterMemoAndTrackBarClasses();
  grideditors::RegisterDateTimePickerClasses();
  grideditors::RegisterGridTextEditorClasses();
  grideditors::RegisterGridControlEditorClasses();
  grideditors::RegisterGridDropDownEditorClasses();
  SetGridEditorFactory(&Factory());
}

void FinalizeGridEditorUnits() {
  // A count of zero is left at zero, so an unmatched shut-down does nothing.
  if (gStarts == 0 || --gStarts > 0) return;
  SetGridEditorFactory(nullptr);
}

bool GridEditorUnitsStarted() { return gStarts > 0; }
