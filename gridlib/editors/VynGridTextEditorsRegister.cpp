// Type information of the grid's text editors and the registration of
// their classes.
#include "gridlib/editors/VynGridEditors.h"
#include "platform/core/TypInfo.h"

namespace {

void PublishGridCombo(TClassInfo& ci) {
  using C = TGridCombo;
  TClassBuilder<C> b(ci);
  b.Event(u"OnReturnKey", &C::OnReturnKey);
  b.Method(u"SizeDropDownWidth", &C::SizeDropDownWidth);
  b.Method(u"DoChange", &C::DoChange);
}

}  // namespace

IMPLEMENT_CLASS_WITH(TGridCombo, TQYRComboBox, PublishGridCombo)
IMPLEMENT_CLASS(TGridSpin, TQyrSpinEdit)
IMPLEMENT_CLASS(TGridEditBtn, TQyrEditBtn)
IMPLEMENT_CLASS(TGridUnitEditBtn, TQyrUnitEditBtn)

namespace grideditors {

void RegisterGridTextEditorClasses() {
  RegisterClasses({TGridCombo::StaticClass(), TGridSpin::StaticClass(), TGridEditBtn::StaticClass(),
                   TGridUnitEditBtn::StaticClass()});
}

}  // namespace grideditors
