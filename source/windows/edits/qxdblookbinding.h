// What the lookup combo's binding files share: the duplicate-source
// message, the ";"-separated name lists of lookup fields and links, the
// bracket around a library table's searches, and the close-up whose error
// is being reported.
#pragma once

#include <vector>

#include "platform/core/System.h"

class TDataSet;
class TqxDBCustomLookupCombo;

namespace qxedits {

// The combo whose open drop-down failed to close up (a raising OnNotInList
// or write): the error box that reports it takes the focus, and that focus
// loss is no leaving that closes up (and asks OnNotInList) again. Cleared
// when the combo has the focus back.
extern TqxDBCustomLookupCombo* ReportedCloseUp;

// EInvalidOperation's message for a data source on the lookup table.
extern const char16_t* const SDuplicateLookupSource;

// The names of a ";"-separated list, empty ones left out.
std::vector<String> SplitNames(const String& Names);
// The data set's LookupLinks entry for the field, as pairs (own field,
// lookup-table field): the first names of the pairs, or the second ones.
std::vector<String> LinkNames(TDataSet* DataSet, const String& FieldName, bool Second);
bool DataSetInEdit(TDataSet* DataSet);

// Brackets a search of a library table ("TqxTable" kind) with its
// "INFINDRECORDCOUNT_INC" and "_DEC" requests, so that the table's own
// data-change handling leaves the search alone; other data sets are not
// asked. The second request goes on every exit.
class TFindRecordCount {
 public:
  explicit TFindRecordCount(TDataSet* Table);
  ~TFindRecordCount();
  TFindRecordCount(const TFindRecordCount&) = delete;
  TFindRecordCount& operator=(const TFindRecordCount&) = delete;

 private:
  TDataSet* table_;
};

}  // namespace qxedits
