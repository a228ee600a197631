/*
 * Binds the link to its control and two events, has each new source notify the control when it is
 * freed, and drops the source when it is removed.
 */
#include "platform/dbctrls/FieldControlLink.h"

namespace dbctrls {

TControlFieldLink::TControlFieldLink(TComponent* Control, TNotifyEvent OnData, TNotifyEvent OnUpdate) {
  SetControl(Control);
  OnDataChange = OnData;
  OnUpdateData = OnUpdate;
}

void TControlFieldLink::Attach(TDataSource* Value) {
  if (Value == DataSource()) return;
  SetDataSource(Value);
  if (Value) Value->FreeNotification(Control());
}

void TControlFieldLink::Removed(TComponent* AComponent, TOperation Operation) {
  if (Operation == TOperation::opRemove && AComponent == DataSource()) SetDataSource(nullptr);
}

}  // namespace dbctrls
