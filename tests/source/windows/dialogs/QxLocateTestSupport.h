// Internal to tests/source/windows/dialogs: the locate form's field chosen
// as a user chooses it.
#pragma once

#include <algorithm>

#include "platform/ui/StdCtrls.h"
#include "source/windows/dialogs/Qxlocate.h"
#include "tests/support_ui/UiFixture.h"

namespace qxlocatetest {

// The field list focused and opened from the keyboard, the arrow keys to
// the item Label, Enter. Inside a modal step the keys are handled once the
// step returns, so the presses are counted from the list as it stands.
inline void PickField(UiFixture& Ui, TqxLocateDlg* Form, const String& Label) {
  TComboBox* list = Form->FieldNameComboBox;
  const Integer want = list->Items()->IndexOf(Label);
  ASSERT_GE(want, 0) << StringToUtf8(Label);
  list->SetFocus();
  Ui.key(VK_DOWN, {ssAlt});
  const Integer from = list->ItemIndex();
  if (from < 0) Ui.key(VK_DOWN);  // the first press selects the first item
  for (Integer i = std::max<Integer>(from, 0); i < want; ++i) Ui.key(VK_DOWN);
  for (Integer i = from; i > want; --i) Ui.key(VK_UP);
  Ui.key(VK_RETURN);
}

}  // namespace qxlocatetest
