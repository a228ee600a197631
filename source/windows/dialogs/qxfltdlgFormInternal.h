// Internal to source/windows/dialogs: helpers the filter form's files and the
// filter dialog's settings share.
#pragma once

class TCustomEdit;
class TDataSet;
class TqxFilterDialog;

namespace qxdialogs {
// The data set is a "TQuery" kind, or publishes the property the dialog
// names as its SQL property.
bool DataSetOffersSql(TqxFilterDialog* Dialog, TDataSet* DataSet);
// Empties an entry control: a date picker becomes empty, an edit's text "".
void ClearEntry(TCustomEdit* Control);
}  // namespace qxdialogs
