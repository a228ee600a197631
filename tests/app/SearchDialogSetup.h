// The search dialog made the way the main window's filter makes it, for a
// test or a benchmark that drives the dialog itself: over the window's
// customer list (the search source set on it), connected to the data
// module's database, on the CUSTOMER table in CORP_ID order. The dialog is
// made, not shown; the select list is the caller's (SearchSelectList gives
// the filter's own).
#pragma once

#include "app/FrmFerrowick.h"
#include "app/FrmSearch.h"
#include "app/FrmSimpleDataMod.h"

namespace morvektest {

// The main list's field names joined by ",", then a blank: the filter's
// select list.
inline String SearchSelectList(TFormFerrowick* W) {
  String fields;
  for (Integer i = 0; i < W->CDS_DataMaster->FieldCount(); ++i)
    fields += (i ? u"," : u"") + W->CDS_DataMaster->Fields()->Fields(i)->FieldName();
  return fields + u" ";
}

// A dialog over the window's list, set up in the filter's order.
inline TFormSearchData* MakeSearchDialog(TFormFerrowick* W, const String& SelectField) {
  W->DS_Search->SetDataSet(W->CDS_DataMaster);
  TFormSearchData::init();
  TFormSearchData* d = FormSearchData;
  d->SQLDataSet1->SetSQLConnection(SimpleDataMod->SQLConnection1);
  d->DS = W->DS_Search;
  d->sTableName = u"CUSTOMER";
  d->TB = W->CDS_DataMaster;
  d->sSelectField = SelectField;
  d->sSQLString = u" ORDER BY CORP_ID";
  return d;
}

}  // namespace morvektest
