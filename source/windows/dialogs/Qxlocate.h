// The locate routine: moves a data set to the first (or next) record whose
// field matches a value, and the text test of one record. The locate
// dialog itself is built on these.
//
// qxLocateValue(FromBeginning, DataSet, FieldName, SearchValue, MatchType,
// CaseSensitive, UseLocateMethod):
// - pending changes are posted or cancelled first (CheckBrowseMode); a
//   field the data set lacks gives the warning "Field X not found." and
//   False;
// - FromBeginning tests the first record itself; otherwise the search
//   starts after the current record;
// - an indexed library table ("TqxTable", tested by name) may answer
//   through its FindKey / FindNearest variables; on those paths the data
//   set stays where they leave it;
// - from the first record, exact and start searches on a data field hand
//   over to the data set's own Locate when UseLocateMethod is set (or, for
//   classes named "TCustomADODataSet", by qxGlobalIntl's
//   ADO.UseLocateWhenFindingValue);
// - otherwise a scan: memo fields compare a copy of at most 255 units of
//   the search text (rich text as its stored text, until a plain-text
//   conversion exists) and an empty search never matches them; exact
//   searches on floating-point fields compare numbers (a search text that
//   is not a number matches nothing);
// - a find resynchronises the data set centred on the record; a miss puts
//   it back on the record current on entry. The hourglass cursor and any
//   controls disabled for the scan are restored on every exit, also when
//   the data set raises.
//
// qxLocateMatch(FieldText, SearchText, MatchType, CaseSensitive): the text
// test. Without CaseSensitive the field text is upper-cased (the caller has
// already upper-cased SearchText). Exact: equal texts (two empty texts
// match); start and anywhere: an empty search never matches.
#pragma once

#include "platform/core/System.h"
#include "source/windows/foundation/QxIndexes.h"

class TDataSet;

bool qxLocateValue(bool FromBeginning, TDataSet* DataSet, const String& FieldName, const String& SearchValue,
                   TqxLocateMatchType MatchType, bool CaseSensitive, bool UseLocateMethod);
bool qxLocateMatch(const String& FieldText, const String& SearchText, TqxLocateMatchType MatchType,
                   bool CaseSensitive);
