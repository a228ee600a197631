// A data link that counts the changes of the whole set (a new order, rows
// fetched, controls turned back on) its data source hands the controls: what
// a grid redraws itself for. Scrolls, record and state changes are not
// counted. Header only.
//
//   testsupport::TChangeCounter changes;
//   changes.SetDataSource(source);
//   changes.Changes = 0;  ...  EXPECT_EQ(changes.Changes, 1);
#pragma once

#include "platform/db/DataLinks.h"

namespace testsupport {

class TChangeCounter : public TDataLink {
 public:
  int Changes = 0;

 protected:
  void DataEvent(TDataEvent Event, NativeInt Info) override {
    if (Event == TDataEvent::deDataSetChange || Event == TDataEvent::deLayoutChange) ++Changes;
    TDataLink::DataEvent(Event, Info);
  }
};

}  // namespace testsupport
