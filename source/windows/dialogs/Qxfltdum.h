// The filter dialog's hidden helper form: it carries the record-filter
// handler that tests a data set's record against the dialog's criteria.
//
// - Made without a layout and without a window (every grid's filter dialog
//   makes one). The memo buffer is allocated at the first memo match and
//   grows with the longest memo met, so whole texts are matched.
// - A criterion's value text is read once (its alternatives kept with its
//   text, case flag and operator words) and read again only when one of
//   these changes; the results are those of reading it at every record.
// - A criterion whose field is found neither by name nor by display label
//   restricts nothing. A value that does not convert to its field's type
//   raises EConvertError from inside the record filter.
// - The form knows the data set it filters (a free notification); freed
//   while its handler is still that data set's record filter, it takes the
//   handler off, and the data set filters again without it.
#pragma once

#include <vector>

#include "platform/ui/Forms.h"

class TDataSet;
class TField;
class TParam;
class TParams;
class TStringStream;
class TCustomRichEdit;
class TqxFilterDialog;
class TqxFieldInfo;

class TqxDummyForm : public TForm {
  DECLARE_CLASS(TqxDummyForm, TForm)
 public:
  // Through TForm::CreateNew (no layout).
  TqxDummyForm(TComponent* AOwner, Integer Dummy);
  ~TqxDummyForm() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // The record filter: Accept when every criterion accepts the record.
  void OnFilterEvent(TDataSet* ADataSet, bool& Accept);
  // Criterion Index of the dialog against DataSet's current record.
  bool CheckFilterField(Integer Index);
  // The field's current value as a parameter (the data set's published
  // "qxFilterField" answers it when the class has one). A missing field
  // raises EDatabaseError "Field '%s' not found". A null value gives an
  // empty parameter.
  TParam* GetFilterField(const String& AFieldName);
  // Value is empty and Token is the null word (any letter case).
  static bool IsNullValue(const String& Token, const String& Value, const String& NullStr);

  // Makes this form's handler the record filter of ADataSet ("OnFilter" by
  // name when its class publishes one, else OnFilterRecord).
  void InstallFilterHandler(TDataSet* ADataSet);
  // Takes any record-filter handler off ADataSet.
  static void ClearFilterHandler(TDataSet* ADataSet);
  // ADataSet's class publishes an "OnFilter" event.
  static bool HasOnFilterEvent(TDataSet* ADataSet);

  TqxFilterDialog* DlgComponent = nullptr;
  // The data set whose record is being tested.
  TDataSet* DataSet = nullptr;
  // Made on demand by the rich-text conversion; freed with the form.
  TStringStream* MemoryStream = nullptr;
  TCustomRichEdit* TempRichEdit = nullptr;

 private:
  // What a criterion's value text reads as, kept while its key holds.
  struct TParsedValue {
    String Text;
    bool CaseSensitive = false;
    String OrWord, AndWord;
    bool Read = false;
    String OperatorWord;
    bool IsOr = false;
    std::vector<String> Alternatives;  // upper-cased unless CaseSensitive
  };
  // What a data set's class decides, found once per data set.
  struct TClassTraits {
    const void* Class = nullptr;
    bool HasFilterFieldMethod = false;
    bool OlderEngine = false;
    bool TypedParams = false;  // the ADO and InterBase kinds
  };
  const TParsedValue& Parsed(Integer Index, const TqxFieldInfo* Info);
  const TClassTraits& Traits();
  TField* CriterionField(TqxFieldInfo* Info);
  bool Check(Integer Index, const TqxFieldInfo* Info, TField* Field);
  bool MatchMemo(TField* Field, const TqxFieldInfo* Info, const TParsedValue& Value);
  bool MatchValue(TField* Field, const TqxFieldInfo* Info, const TParsedValue& Value);
  bool InRange(TField* Field, const TqxFieldInfo* Info);
  String ValueText(TField* Field);
  TParam* ValueOf(TField* Field);
  TParam* FieldParam(TField* Field);
  void SetInstalledOn(TDataSet* ADataSet);

  TParams* FParams = nullptr;
  TParam* FFilterParam = nullptr;
  String FMemoBuffer;
  std::vector<TParsedValue> FParsed;
  TClassTraits FTraits;
  TDataSet* FInstalledOn = nullptr;
};
