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

#include "platform/core/Locale.h"
#include "platform/db/FieldDefs.h"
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
  // A text read as a number, date or time once, kept while the field type
  // and the locale's settings hold (a text that does not read is read, and
  // raises, again each time).
  struct TRead {
    bool Done = false;
    TFieldType Type{};
    unsigned Generation = 0;
    long double Value = 0;
  };
  // What a criterion's value text reads as, kept while its key holds.
  struct TParsedValue {
    String Text;
    bool CaseSensitive = false;
    String OrWord, AndWord, NullWord;
    bool Read = false;
    String OperatorWord;
    bool IsOr = false;
    std::vector<String> Alternatives;  // upper-cased unless CaseSensitive
    std::vector<char> IsNullWord;      // the alternative is the null word
    std::vector<TRead> Values;
  };
  // A criterion's range bounds, read once while their key holds.
  struct TParsedRange {
    String Min, Max;
    bool CaseSensitive = false;
    Char Pad = 0;
    Integer Chars = -1;
    bool Read = false;
    String TextMin, TextMax;  // upper-cased unless CaseSensitive, the maximum padded
    TRead Lo, Hi;
  };
  // What a data set's class decides, found once per data set.
  struct TClassTraits {
    const void* Class = nullptr;
    bool HasFilterFieldMethod = false;
    bool OlderEngine = false;
    bool TypedParams = false;  // the ADO and InterBase kinds
  };
  TParsedValue& Parsed(Integer Index, const TqxFieldInfo* Info);
  TParsedRange& ParsedRange(Integer Index, const TqxFieldInfo* Info, TField* Field);
  long double ReadAs(TRead& Read, TFieldType Type, const String& Text);
  bool SameValue(TFieldType Type, TParsedValue& Value, std::size_t Index, const String& V);
  void CheckLocale();
  const TClassTraits& Traits();
  // The field a criterion's name found in a data set, kept while both live.
  struct TFoundField {
    TDataSet* DataSet = nullptr;
    String Name;
    TField* Field = nullptr;
  };
  TField* CriterionField(Integer Index, TqxFieldInfo* Info);
  TField* Remember(TFoundField& Found, TField* Field);
  bool Check(Integer Index, const TqxFieldInfo* Info, TField* Field);
  bool MatchMemo(TField* Field, const TqxFieldInfo* Info, const TParsedValue& Value);
  bool MatchValue(TField* Field, const TqxFieldInfo* Info, TParsedValue& Value);
  bool InRange(Integer Index, TField* Field, const TqxFieldInfo* Info);
  String ValueText(TField* Field);
  TParam* ValueOf(TField* Field);
  TParam* FieldParam(TField* Field);
  void SetInstalledOn(TDataSet* ADataSet);

  TParams* FParams = nullptr;
  TParam* FFilterParam = nullptr;
  String FMemoBuffer;
  std::vector<TParsedValue> FParsed;
  std::vector<TParsedRange> FRanges;
  std::vector<TFoundField> FFields;
  // The locale's settings the kept readings were made under.
  TFormatSettings FLocale;
  unsigned FGeneration = 1;
  TClassTraits FTraits;
  TDataSet* FInstalledOn = nullptr;
};
