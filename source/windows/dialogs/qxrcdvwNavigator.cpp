// The record view's navigator: the dialog's own navigator lent to the form,
// or a new one made for it, and its return.
#include "platform/ui/ExtCtrls.h"
#include "source/windows/dialogs/qxDBNavigator.h"
#include "source/windows/dialogs/qxrcdvw.h"
#include "source/windows/dialogs/qxrcdvwLayout.h"

namespace qxdialogs {

TqxDBNavigator* PlaceRecordViewNavigator(TqxRecordViewDialog* Dialog, TPanel* Panel) {
  TqxDBNavigator* nav = Dialog->Navigator();
  if (nav) {
    nav->SetParent(Panel);
    nav->Show();
  } else {
    nav = Create<TqxDBNavigator>(Panel);
    nav->SetParent(Panel);
    nav->SetAutosizeStyle(TqxNavAutoSizeStyle::asNone);
    nav->SetShowHint(true);
    nav->SetFlat(Dialog->NavigatorFlat);
    // The buttons exist before the first paint, so that the layout knows
    // the width they need.
    if (nav->Buttons()->Count() == 0) nav->Buttons()->CreateDefaultButtons();
    nav->SetVisibleButtons(Dialog->NavigatorButtons);
    nav->SetWidth(nav->GetButtonsWidth() + 2 * nav->GetBevelCount());
  }
  nav->SetLeft(8);
  nav->SetTop(8);
  nav->SetHeight(25);
  nav->SetDataSource(Dialog->DataSource());
  nav->SetTabOrder(0);
  if (nav->Flat()) {
    nav->SetTop(1);
    Panel->SetHeight(nav->Height() + 2);
  }
  return nav;
}

void FitRecordViewNavigator(TqxRecordViewForm* Form) {
  if (Form->Navigator && Form->NavigatorPanel) Form->Navigator->SetWidth(Form->NavigatorPanel->Width() - 10);
}

Integer RecordViewNavigatorWidth(TqxRecordViewForm* Form) { return Form->Navigator ? Form->Navigator->Width() : 0; }

void ReturnRecordViewNavigator(TqxDBNavigator* Navigator, TWinControl* Parent) {
  Navigator->Hide();
  Navigator->SetParent(Parent);
}

}  // namespace qxdialogs
