// Internal to tests/source/windows: the locate form as the headless and the
// GTK tests drive it: a field chosen from the keyboard, and the Traditional
// Chinese texts a program's settings component gives it.
#pragma once

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/ui/StdCtrls.h"
#include "source/windows/dialogs/Qxlocate.h"
#include "source/windows/foundation/Qxintl.h"

namespace qxlocatetest {

// The field list focused and opened from the keyboard, the arrow keys to
// the item Label, Enter (Ui: a fixture with key()). Inside a modal step the
// keys are handled once the step returns, so the presses are counted from
// the list as it stands.
template <class Ui>
void PickField(Ui& ui, TqxLocateDlg* Form, const String& Label) {
  TComboBox* list = Form->FieldNameComboBox;
  const Integer want = list->Items()->IndexOf(Label);
  ASSERT_GE(want, 0) << StringToUtf8(Label);
  list->SetFocus();
  ui.key(VK_DOWN, {ssAlt});
  const Integer from = list->ItemIndex();
  if (from < 0) ui.key(VK_DOWN);  // the first press selects the first item
  for (Integer i = std::max<Integer>(from, 0); i < want; ++i) ui.key(VK_DOWN);
  for (Integer i = from; i > want; --i) ui.key(VK_UP);
  ui.key(VK_RETURN);
}

// The locate form's texts in Traditional Chinese on a settings component
// (connected by the caller, as a program's layout does).
inline void SetChineseLocateTexts(TqxIntl* Intl) {
  TqxLocateDialogIntl* t = Intl->LocateDialog();
  t->SetFieldValueLabel(u"搜尋值(&V)");
  t->SetSearchTypeLabel(u"搜尋方式(&S)");
  t->SetCaseSensitiveLabel(u"區分大小寫(&C)");
  t->SetMatchExactLabel(u"完全相符(&E)");
  t->SetMatchStartLabel(u"開頭相符(&P)");
  t->SetMatchAnyLabel(u"任意位置相符(&A)");
  t->SetFieldsLabel(u"欄位(&F)");
  t->SetBtnFirst(u"第一筆(&R)");
  t->SetBtnNext(u"下一筆(&N)");
  t->SetBtnCancel(u"取消");
  t->SetBtnClose(u"關閉");
  t->SetFieldValueHint(u"輸入要尋找的值");
  Intl->UserMessages()->SetLocateNoMatches(u"找不到相符的資料");
  Intl->UserMessages()->SetLocateNoMoreMatches(u"沒有其他相符的資料");
}

}  // namespace qxlocatetest
