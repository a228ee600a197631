/*
 * Makes the data-aware grid's date/time picker entry: the grid owns a new TqxDBDateTimePicker, and
 * a companion component owned by that picker answers IqxGridDateTimePicker by forwarding each call
 * to it.
 */
#include "source/windows/edits/qxgridpicker.h"

#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/grid/QxGridFactory.h"
#include "source/windows/grid/Qxdbgrid.h"

namespace qxedits {
namespace {

class TGridPickerEntry : public TComponent, public IqxGridDateTimePicker {
 public:
  explicit TGridPickerEntry(TqxDBDateTimePicker* Picker) : TComponent(Picker), FPicker(Picker) {}
  TWinControl* Control() override { return FPicker; }
  TqxDBCustomDateTimePicker* Picker() override { return FPicker; }
  void SetReadOnly(bool Value) override { FPicker->SetReadOnly(Value); }

 private:
  TqxDBDateTimePicker* FPicker;
};

}  // namespace

IqxGridDateTimePicker* MakeGridDateTimePicker(TqxDBGrid* Grid) {
  // The caller gets only the interface; both objects go through component ownership, the picker
  // with the grid and the entry with the picker.
  return new TGridPickerEntry(new TqxDBDateTimePicker(Grid));
}

}  // namespace qxedits
