// TRecordScope moves a data link's active record to a buffered record (left
// where it is when Record lies outside the buffer) and puts the record of
// the scope's start back on every exit, unless the link has closed
// meanwhile. The data-aware grid and the lookup list use it to read another
// row's fields without moving the data set.
#pragma once

#include "platform/db/DataLinks.h"

namespace qxgrid {

class TRecordScope {
 public:
  TRecordScope(TDataLink* Link, Integer Record) : link_(Link), saved_(Link->ActiveRecord()) {
    if (Record >= 0 && Record < Link->RecordCount()) Link->SetActiveRecord(Record);
  }
  ~TRecordScope() {
    if (link_->Active()) link_->SetActiveRecord(saved_);
  }
  TRecordScope(const TRecordScope&) = delete;
  TRecordScope& operator=(const TRecordScope&) = delete;

 private:
  TDataLink* link_;
  Integer saved_;
};

}  // namespace qxgrid
