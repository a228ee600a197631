// The query method's names: which property of the data set holds its
// statement, and the SQL function that upper-cases a column.
#include "platform/core/TypInfo.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/foundation/QxByName.h"

// Client data sets and their kin keep their statement in CommandText; every
// other data set in SQL, unless the program names the property.
void TqxFilterDialog::GetSQLPropertyName(String& Name) {
  if (!SQLPropertyName.empty()) {
    Name = SQLPropertyName;
    return;
  }
  TDataSet* dataSet = GetPrimaryDataSet();
  const TClass cls = dataSet ? dataSet->ClassType() : nullptr;
  if (qxClassIsNamed(cls, u"TClientDataSet") || qxClassIsNamed(cls, u"TADODataSet") ||
      qxClassIsNamed(cls, u"TSimpleDataSet"))
    Name = u"CommandText";
  else
    Name = u"SQL";
}

String TqxFilterDialog::GetSQLUpperFunction() { return SQLUpperString.empty() ? String(u"Upper") : SQLUpperString; }

String TqxSQLTablesCollectionItem::GetDisplayName() {
  const String& shown = !TableAliasName.empty() ? TableAliasName : TableName;
  return IntToStr(Index()) + u" - " + (shown.empty() ? String(u"<Unassigned>") : shown);
}
