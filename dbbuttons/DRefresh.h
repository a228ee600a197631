// The refresh behind the data-aware refresh button: re-reads a data set and
// keeps the operator on the record he was on.
#pragma once

class TDataSet;

// Nothing for no data set. Otherwise the data set's Refresh. A data set in
// browse state that re-read its rows as new records (the current record's
// bookmark no longer valid: a client data set fetching anew from its
// provider, a query run again) is moved back to the record it stood on, found
// by its key fields (those whose provider flags hold pfInKey, else every
// non-blob data field); when that record is gone, to the record that was
// before it, else the one after it; when none is found it stays where the
// refresh left it. The result tells whether the record had to be found again
// that way.
bool RefreshDataSet(TDataSet* DataSet);
