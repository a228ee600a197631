// What the lookup combo's binding files share: the duplicate-source
// message, the ";"-separated name lists of lookup fields and links, and the
// scope that keeps a parent grid's embedded controls while the combo puts
// the data set into edit state.
#pragma once

#include <vector>

#include "platform/core/System.h"

class TDataSet;
class TWinControl;

namespace qxdblook {

// EInvalidOperation's message for a data source on the lookup table.
extern const char16_t* const SDuplicateLookupSource;

// The names of a ";"-separated list, empty ones left out.
std::vector<String> SplitNames(const String& Names);
// The data set's LookupLinks entry for the field, as pairs (own field,
// lookup-table field): the first names of the pairs, or the second ones.
std::vector<String> LinkNames(TDataSet* DataSet, const String& FieldName, bool Second);
bool DataSetInEdit(TDataSet* DataSet);

}  // namespace qxdblook
