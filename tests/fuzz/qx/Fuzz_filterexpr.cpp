// Operator text through the filter dialog's Filter expression, fed to the
// data set's own evaluator. The input is a selector byte (the field, the
// match kind, LIKE, case), a value, a second bound, then ignored bytes. The
// value either is refused with a conversion error before the data set
// closes, or becomes an expression that holds it only inside '...'
// literals and that the data set accepts (or rejects through the dialog's
// warning, answering false); the data set is open afterwards either way.
#include <cstdlib>

#include "../FuzzTarget.h"
#include "FuzzFilterText.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Forms.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/foundation/Qxintl.h"

namespace {

class TOpenDialog : public TqxFilterDialog {
 public:
  using TqxFilterDialog::BuildFilterText;
  using TqxFilterDialog::TqxFilterDialog;
};

}  // namespace

FERROWICK_FUZZ_TARGET() {
  static TForm* form = [] {
    setenv("FERROWICK_UI", "headless", 0);
    RegisterUiClasses();
    RegisterDBClasses();
    InitializeQxDialogs();
    InitializeQxIntl();
    auto* f = new TForm(Application, 0);
    auto* cds = new TClientDataSet(f);
    cds->FieldDefs()->Add(u"NAME", TFieldType::ftString, 8);
    cds->FieldDefs()->Add(u"AMOUNT", TFieldType::ftInteger, 0);
    cds->FieldDefs()->Add(u"PRICE", TFieldType::ftFloat, 0);
    cds->FieldDefs()->Add(u"OPENED", TFieldType::ftDate, 0);
    cds->CreateDataSet();
    cds->AppendRecord({Variant(u"it's"), Variant(5), Variant(1.5), Variant(TDateTime(41000))});
    cds->AppendRecord({Variant(u"王"), Variant(7), Variant(-2.0), Variant(TDateTime(41001))});
    auto* source = new TDataSource(f);
    source->SetName(u"Source1");
    source->SetDataSet(cds);
    return f;
  }();
  static const char16_t* const fields[] = {u"NAME", u"AMOUNT", u"PRICE", u"OPENED"};
  static const TqxFilterMatchType matches[] = {TqxFilterMatchType::fdMatchStart, TqxFilterMatchType::fdMatchAny,
                                               TqxFilterMatchType::fdMatchExact, TqxFilterMatchType::fdMatchEnd,
                                               TqxFilterMatchType::fdMatchRange};
  TFuzzInput in(Data, Size);
  const std::uint8_t selector = in.Byte();
  const String value = Utf8ToString(in.Part());
  const String bound = Utf8ToString(in.Part());

  auto* source = static_cast<TDataSource*>(form->FindComponent(u"Source1"));
  TDataSet* set = source->DataSet();
  auto* d = new TOpenDialog(form);
  d->SetDataSource(source);
  d->FilterPropertyOptions()->DatasetFilterType = TqxDatasetFilterType::fdUseFilterProp;
  d->FilterPropertyOptions()->UseLikeOperator = selector & 0x20;
  d->FilterPropertyOptions()->LikeSupportsUpperKeyword = selector & 0x40;
  d->FilterPropertyOptions()->UseBracketsAroundFields = !(selector & 0x80);
  d->QueryFormatDateMode = TqxQueryFormatDateMode::qfdYearMonthDay;
  TqxFieldInfo* c = d->AddFieldInfo();
  c->FieldName = fields[selector % 4];
  c->MatchType = matches[(selector / 4) % 5];
  c->FilterValue = value;
  c->MinValue = value;
  c->MaxValue = bound;
  c->NonMatching = selector & 0x10;
  bool refused = false;
  try {
    d->BuildFilterText();
  } catch (const EConvertError&) {
    refused = true;
  }
  if (!set->Active()) FuzzFail("the data set is left closed");
  if (refused && !set->Filter().empty()) FuzzFail("a refused value set a filter");
  const String expression = WithoutLiterals(set->Filter());
  // Outside its literals the expression holds the field, operators and
  // numbers only.
  for (Char ch : expression) {
    const bool ok = (ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') ||
                    StringView(u" ()[]=<>'-.+%*_").find(ch) != StringView::npos;
    if (!ok) FuzzFail("a character of the value outside a literal: " + StringToUtf8(set->Filter()));
  }
  for (const char16_t* word : {u"select", u"drop", u";"})
    if (expression.find(word) != String::npos) FuzzFail("value text outside a literal");
  set->SetFiltered(false);
  set->SetFilter(String());
  d->Free();
}
