// The filter dialog's settings that have behaviour of their own: the
// operator words and FilterMethod.
#include "platform/db/DB.h"
#include "platform/ui/Dialogs.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/dialogs/qxfltdlgFormInternal.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxText.h"

namespace {

void SetWord(TqxFieldOperators* Operators, String& Word, const String& Value) {
  if (Value != Word) {
    String trimmed = Value;
    qxStrTrimWhitespace(trimmed);
    Word = trimmed;
  }
  const String& o = Operators->OrChar();
  const String& a = Operators->AndChar();
  const String& n = Operators->NullChar();
  if (qxStrSameText(o, a) || qxStrSameText(o, n) || qxStrSameText(a, n))
    MessageDlg(u"Operators do not have a unique value.", TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK}, 0);
}

}  // namespace

void TqxFieldOperators::SetOrChar(const String& Value) { SetWord(this, FOrChar, Value); }
void TqxFieldOperators::SetAndChar(const String& Value) { SetWord(this, FAndChar, Value); }
void TqxFieldOperators::SetNullChar(const String& Value) { SetWord(this, FNullChar, Value); }

// The published property is a subrange of the enumeration: the value the
// subrange lacks is out of range. The SQL rewrite needs a data set that
// carries its statement in a property.
void TqxFilterDialog::SetFilterMethod(TqxFilterMethod Value) {
  if (Value == TqxFilterMethod::fdByQueryParams) throw ERangeError(u"Range check error");
  TDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
  if (!dataSet || Value == TqxFilterMethod::fdByFilter || qxdialogs::DataSetOffersSql(this, dataSet) ||
      qxIsKindOfNamed(dataSet, u"TSimpleDataSet")) {
    FFilterMethod = Value;
    return;
  }
  MessageDlg(u"Invalid FilterMethod for Dataset. \rOnly fdByFilter is supported for this type of Dataset",
             TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK}, 0);
  FFilterMethod = TqxFilterMethod::fdByFilter;
}
