// Internal to platform/dbctrls: the data link of a control over one field
// (the check box, the image). It names the control in its errors, tells
// the control of data changes and updates, follows a data source's removal
// and lets go of a source that is freed.
#pragma once

#include "platform/db/DataLinks.h"

namespace dbctrls {

class TControlFieldLink : public TFieldDataLink {
 public:
  TControlFieldLink(TComponent* Control, TNotifyEvent OnData, TNotifyEvent OnUpdate);
  // A new source; the control hears when it is freed.
  void Attach(TDataSource* Value);
  // For the control's Notification: a removed source is let go.
  void Removed(TComponent* AComponent, TOperation Operation);
};

}  // namespace dbctrls
