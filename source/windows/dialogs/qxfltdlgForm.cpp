// The filter form: construction, the field list, the form's own criteria and
// the taking over of one field's entries.
#include <memory>

#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdButtons.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/dialogs/Qxfltvw.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/dialogs/qxfltdlgFormInternal.h"
#include "source/windows/edits/Qxdbcomb.h"
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxFieldChecks.h"
#include "source/windows/foundation/QxLists.h"
#include "source/windows/foundation/QxScanners.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/foundation/qxdbedit.h"

namespace qxdialogs {
namespace {

// Makes each control and handler reachable by name through the form's class info; a renamed member
// must be renamed here too.
void PublishFilterDlg(TClassInfo& ci) {
  using F = TqxFilterDlg;
  TClassBuilder<F> b(ci);
  b.Field(u"FieldListPanel", &F::FieldListPanel);
  b.Field(u"FieldsLabelPanel", &F::FieldsLabelPanel);
  b.Field(u"FieldsLbl", &F::FieldsLbl);
  b.Field(u"FieldTabSet", &F::FieldTabSet);
  b.Field(u"FieldsListBox", &F::FieldsListBox);
  b.Field(u"FieldOrderPanel", &F::FieldOrderPanel);
  b.Field(u"FieldOrder", &F::FieldOrder);
  b.Field(u"FieldCriteriaPanel", &F::FieldCriteriaPanel);
  b.Field(u"CriteriaLabelPanel", &F::CriteriaLabelPanel);
  b.Field(u"FieldCriteria", &F::FieldCriteria);
  b.Field(u"SelectNotebook", &F::SelectNotebook);
  b.Field(u"TabSheet1", &F::TabSheet1);
  b.Field(u"TabSheet2", &F::TabSheet2);
  b.Field(u"ButtonPanel", &F::ButtonPanel);
  b.Field(u"ViewButton", &F::ViewButton);
  b.Field(u"ClearSearchButton", &F::ClearSearchButton);
  b.Field(u"FieldValueLbl", &F::FieldValueLbl);
  b.Field(u"FilterValueEdit", &F::FilterValueEdit);
  b.Field(u"FilterValueCombo", &F::FilterValueCombo);
  b.Field(u"FilterValueClearButton", &F::FilterValueClearButton);
  b.Field(u"MatchTypeGroup", &F::MatchTypeGroup);
  b.Field(u"Panel1", &F::Panel1);
  b.Field(u"CaseSensitive", &F::CaseSensitive);
  b.Field(u"Nonmatching", &F::Nonmatching);
  b.Field(u"StartingRangeLbl", &F::StartingRangeLbl);
  b.Field(u"MinValueEdit", &F::MinValueEdit);
  b.Field(u"MinDateEdit", &F::MinDateEdit);
  b.Field(u"MinValueClearButton", &F::MinValueClearButton);
  b.Field(u"EndingRangeLbl", &F::EndingRangeLbl);
  b.Field(u"MaxValueEdit", &F::MaxValueEdit);
  b.Field(u"MaxDateEdit", &F::MaxDateEdit);
  b.Field(u"MaxValueClearButton", &F::MaxValueClearButton);
  b.Field(u"OKCancelPanel", &F::OKCancelPanel);
  b.Method(u"FormShow", &F::FormShow);
  b.Method(u"FormActivate", &F::FormActivate);
  b.Method(u"FormCloseQuery", &F::FormCloseQuery);
  b.Method(u"FormKeyDown", &F::FormKeyDown);
  b.Method(u"FieldsListBoxClick", &F::FieldsListBoxClick);
  b.Method(u"FieldOrderClick", &F::FieldOrderClick);
  b.Method(u"FieldTabSetChanging", &F::FieldTabSetChanging);
  b.Method(u"FieldTabSetChange", &F::FieldTabSetChange);
  b.Method(u"ValueRangeTabSetChange", &F::ValueRangeTabSetChange);
  b.Method(u"MatchTypeGroupClick", &F::MatchTypeGroupClick);
  b.Method(u"ClearSearchButtonClick", &F::ClearSearchButtonClick);
  b.Method(u"ViewButtonClick", &F::ViewButtonClick);
  b.Method(u"FieldCriteriaPanelResize", &F::FieldCriteriaPanelResize);
  b.Method(u"EntryChange", &F::EntryChange);
  b.Method(u"FilterValueClearButtonClick", &F::FilterValueClearButtonClick);
  b.Method(u"MinValueClearButtonClick", &F::MinValueClearButtonClick);
  b.Method(u"MaxValueClearButtonClick", &F::MaxValueClearButtonClick);
}

// Labels compare ignoring case, "~" reading as a blank on both sides.
bool SameLabel(StringView A, StringView B) {
  // Example: "First~Name" and "first name" match.
  return qxStrSameText(qxStrReplaceChar(A, u'~', u' '), qxStrReplaceChar(B, u'~', u' '));
}

// Radio item of the search type <-> match type: 0 exact, 1 start, 2 anywhere.
constexpr TqxFilterMatchType kItemMatch[] = {TqxFilterMatchType::fdMatchExact, TqxFilterMatchType::fdMatchStart,
                                             TqxFilterMatchType::fdMatchAny};

// Range and none have no radio item and give -1; callers fall back to the default match type.
Integer ItemOfMatch(TqxFilterMatchType Match) {
  for (Integer i = 0; i < 3; ++i)
    if (kItemMatch[i] == Match) return i;
  return -1;
}

bool IsDateTimeType(TFieldType Type) { return Type == TFieldType::ftDateTime || Type == TFieldType::ftTimeStamp; }

// Date and time texts as the platform writes them (the pickers' bounds,
// DateTimeToStr) and as the record filter reads them: under a locale that
// puts its AM/PM marker before the time the library's scanners refuse
// them, and a bound the pickers made would keep the user on the field.
bool PlatformReads(TFieldType Type, const String& Text) {
  // Only date, time and date-time types can pass here; any other type gives false, leaving the
  // decision to the other checks.
  TDateTime value = 0;
  if (Type == TFieldType::ftDate) return TryStrToDate(Text, value);
  if (Type == TFieldType::ftTime) return TryStrToTime(Text, value);
  // A date-time field also accepts a date alone.
  if (IsDateTimeType(Type)) return TryStrToDateTime(Text, value) || TryStrToDate(Text, value);
  return false;
}

}  // namespace

// True for a TQuery, or when GetSQLPropertyName gives a name that the data set has as a property;
// an empty name gives false.
bool DataSetOffersSql(TqxFilterDialog* Dialog, TDataSet* DataSet) {
  if (!DataSet) return false;
  if (qxIsKindOfNamed(DataSet, u"TQuery")) return true;
  String name;
  Dialog->GetSQLPropertyName(name);
  return !name.empty() && GetPropInfo(DataSet, name) != nullptr;
}

void ClearEntry(TCustomEdit* Control) {
  // A date picker is cleared through its own call; any other edit gets empty text.
  if (auto* picker = DynCast<TqxDBCustomDateTimePicker>(Control)) picker->ClearDateTime();
  else Control->SetText(String());
}

void RegisterFilterFormClasses() {
  // The library's UI and grid classes are registered before the form and the summary view.
  RegisterUiClasses();
  RegisterGridClasses();
  RegisterClasses({TqxFilterDlg::StaticClass(), TqxFilterDialogView::StaticClass()});
}

}  // namespace qxdialogs

using namespace qxdialogs;

IMPLEMENT_CLASS_WITH(TqxFilterDlg, TForm, qxdialogs::PublishFilterDlg)

TqxFilterDlg::TqxFilterDlg(TComponent* AOwner, TqxFilterDialog* ADlgComponent) : TForm(AOwner) {
  // The list must exist before AfterConstruction, which copies the dialog's criteria into it.
  FieldInfo = new TList;
  DlgComponent = ADlgComponent;
  // A form made with new is as whole as one made with Create<>.
  try {
    // AfterConstruction guards itself with FConstructed, so a second call from Create<> does
    // nothing.
    AfterConstruction();
  } catch (...) {
    // On failure, the list and any criteria already copied are freed and FieldInfo is nulled so
    // the destructor skips it; the exception then goes on.
    for (Integer i = 0; i < FieldInfo->Count(); ++i) static_cast<TqxFieldInfo*>(FieldInfo->Items(i))->Free();
    delete FieldInfo;
    FieldInfo = nullptr;
    throw;
  }
}

TqxFilterDlg* TqxFilterDlg::CreateDlg(TComponent* AOwner, TqxFilterDialog* ADlgComponent) {
  return Create<TqxFilterDlg>(AOwner, ADlgComponent);
}

void TqxFilterDlg::AfterConstruction() {
  if (FConstructed) return;
  FConstructed = true;
  TForm::AfterConstruction();
  // DlgDataSet must be set before CopyList, which finds each copy's field name in it.
  DlgDataSet = DlgComponent->DataSource() ? DlgComponent->DataSource()->DataSet() : nullptr;
  // The form edits its own copy; the dialog's criteria change only when ExecuteDialog takes this
  // list over after OK.
  CopyList(DlgComponent->FieldInfo(), FieldInfo);
  // -1 means no field shown yet, so the first SelectField takes nothing over.
  LastItemIndex = -1;
  FormActivated = false;
  // The dialog's field list is rebuilt before RefreshFieldList reads it.
  DlgComponent->InitFields();
  FilterValueCombo->SetShowButton(false);
  MinDateEdit->SetUnboundDataType(TqxDTEditDataType::qxDTEdtDate);
  MaxDateEdit->SetUnboundDataType(TqxDTEditDataType::qxDTEdtDate);
  FilterValueEditControl = FilterValueEdit;
  MinValueEditControl = MinValueEdit;
  MaxValueEditControl = MaxValueEdit;
  const Integer ppi = PixelsPerInch();
  OKBtn = qxCreateDialogButton(this, TBitBtnKind::bkOK);
  CancelBtn = qxCreateDialogButton(this, TBitBtnKind::bkCancel);
  // Positions are given at 96 pixels per inch and scaled with MulDiv; at 192 ppi the left edge
  // becomes 14 and the tops 44 and 124.
  const Integer tops[] = {22, 62};
  TButton* buttons[] = {OKBtn, CancelBtn};
  for (Integer i = 0; i < 2; ++i) {
    buttons[i]->SetParent(OKCancelPanel);
    buttons[i]->SetLeft(MulDiv(7, ppi, 96));
    buttons[i]->SetTop(MulDiv(tops[i], ppi, 96));
    buttons[i]->SetTabOrder(2 + i);
    buttons[i]->Show();
  }
  OKBtn->SetDefault(true);
  OKBtn->SetEnabled(false);
}

TqxFilterDlg::~TqxFilterDlg() {
  // FieldInfo is null only after a failed construction, which already freed it.
  if (!FieldInfo) return;
  for (Integer i = 0; i < FieldInfo->Count(); ++i) static_cast<TqxFieldInfo*>(FieldInfo->Items(i))->Free();
  delete FieldInfo;
}

void TqxFilterDlg::CopyList(TList* FromList, TList* ToList) {
  // ToList owns its criteria: the old ones are freed, and every source criterion is copied field
  // by field into a new object.
  for (Integer i = 0; i < ToList->Count(); ++i) static_cast<TqxFieldInfo*>(ToList->Items(i))->Free();
  ToList->Clear();
  for (Integer i = 0; i < FromList->Count(); ++i) {
    auto* from = static_cast<TqxFieldInfo*>(FromList->Items(i));
    // This writes into the source: an empty label is filled from its field name before copying.
    if (from->DisplayLabel.empty()) from->DisplayLabel = from->FieldName;
    auto* to = new TqxFieldInfo;
    to->DisplayLabel = from->DisplayLabel;
    to->MatchType = from->MatchType;
    to->FilterValue = from->FilterValue;
    to->MinValue = from->MinValue;
    to->MaxValue = from->MaxValue;
    to->CaseSensitive = from->CaseSensitive;
    to->NonMatching = from->NonMatching;
    to->Tag = from->Tag;
    // The field name is looked up again from the label in DlgDataSet rather than copied, so it can
    // come out empty.
    to->FieldName = qxFieldNameByDisplayLabel(DlgDataSet, to->DisplayLabel);
    ToList->Add(to);
  }
}

// ---- The field list --------------------------------------------------------------------------------------

void TqxFilterDlg::RefreshFieldList(bool ShowAll) {
  TStrings* items = FieldsListBox->Items();
  items->BeginUpdate();
  items->Clear();
  // Item 0 of FieldOrder sorts the list; otherwise fields appear in the order they are offered.
  FieldsListBox->SetSorted(FieldOrder->ItemIndex() == 0);
  auto offer = [&](const String& Label) {
    TqxFieldInfo* info = nullptr;
    const String text = qxStrReplaceChar(Label, u'~', u' ');
    // "~" shows as a blank and a label appears once; with ShowAll false, only fields that have a
    // criterion are listed.
    if ((ShowAll || GetFilterField(Label, info)) && items->IndexOf(text) < 0) items->Add(text);
  };
  TStrings* selected = DlgComponent->SelectedFields();
  // SelectedFields lines read "name;label". A non-empty label overrides the dialog's DisplayLabel,
  // so "CUST_NO;Customer" lists "Customer". Names with no field information are skipped.
  if (selected->Count() > 0) {
    for (Integer i = 0; i < selected->Count(); ++i) {
      const String line = selected->Strings(i);
      Integer pos = 1;
      String name, label;
      qxStrNextToken(line, u";", pos, name);
      qxStrNextToken(line, u";", pos, label);
      TqxDBFieldInfo* db = DlgComponent->GetDBInfoForField(name);
      if (!db) continue;
      if (!label.empty()) db->DisplayLabel = label;
      offer(db->DisplayLabel);
    }
  } else {
    TList* all = DlgComponent->AllFields();
    for (Integer i = 0; i < all->Count(); ++i) {
      auto* db = static_cast<TqxDBFieldInfo*>(all->Items(i));
      // Without a selection, every field of a non-binary type is offered.
      if (qxIsNonBinaryFieldType(db->FieldType)) offer(db->DisplayLabel);
    }
  }
  items->EndUpdate();
}

String TqxFilterDlg::SelectedLabel() {
  const Integer i = FieldsListBox->ItemIndex();
  // Empty when no item is selected.
  return i >= 0 ? FieldsListBox->Items()->Strings(i) : String();
}

// ---- The form's criteria -----------------------------------------------------------------------------------

bool TqxFilterDlg::GetFilterField(const String& ADisplayLabel, TqxFieldInfo*& FldInfo) {
  for (Integer i = 0; i < FieldInfo->Count(); ++i) {
    auto* info = static_cast<TqxFieldInfo*>(FieldInfo->Items(i));
    // The first criterion whose label matches wins; FldInfo is null on a miss.
    if (SameLabel(info->DisplayLabel, ADisplayLabel)) {
      FldInfo = info;
      return true;
    }
  }
  FldInfo = nullptr;
  return false;
}

void TqxFilterDlg::SetFilterfield(const String& ADisplayLabel, TqxFilterMatchType AMatchType,
                                  const String& AFilterValue, const String& AMinValue, const String& AMaxValue,
                                  bool ACaseSensitive, bool ANonMatching) {
  // Merges one field's entries into the form's criteria and sets FilterChanged on every real
  // change. A range updates only the bounds, and a value kind only the value and the two flags.
  const bool range = AMatchType == TqxFilterMatchType::fdMatchRange;
  TqxFieldInfo* info = nullptr;
  if (GetFilterField(ADisplayLabel, info)) {
    // An empty entry of the criterion's kind removes the existing criterion.
    if ((!range && AFilterValue.empty()) || (range && AMinValue.empty() && AMaxValue.empty())) {
      FieldInfo->Remove(info);
      info->Free();
      FilterChanged = true;
      return;
    }
    if (info->MatchType != AMatchType) FilterChanged = true;
    info->MatchType = AMatchType;
    if (range) {
      if (info->MinValue != AMinValue || info->MaxValue != AMaxValue) FilterChanged = true;
      info->MinValue = AMinValue;
      info->MaxValue = AMaxValue;
    } else {
      if (info->FilterValue != AFilterValue || info->CaseSensitive != ACaseSensitive ||
          info->NonMatching != ANonMatching)
        FilterChanged = true;
      info->FilterValue = AFilterValue;
      info->CaseSensitive = ACaseSensitive;
      info->NonMatching = ANonMatching;
    }
    return;
  }
  // A new criterion is made only when some entry was given.
  if (AFilterValue.empty() && AMinValue.empty() && AMaxValue.empty()) return;
  info = new TqxFieldInfo;
  info->DisplayLabel = ADisplayLabel;
  info->MatchType = AMatchType;
  if (range) {
    info->MinValue = AMinValue;
    info->MaxValue = AMaxValue;
  } else {
    info->FilterValue = AFilterValue;
    info->CaseSensitive = ACaseSensitive;
    info->NonMatching = ANonMatching;
  }
  FieldInfo->Add(info);
  FilterChanged = true;
}

// ---- Types and checks --------------------------------------------------------------------------------------

TFieldType TqxFilterDlg::GetFieldType(const String& Label) {
  // Lookup order: a data set field found by the label's field name, or by the label itself; then
  // field information by that name; then by label; then the SelectedFields line with exactly this
  // label. ftUnknown is the result when all of these fail.
  String name = qxFieldNameByDisplayLabel(DlgDataSet, Label);
  if (name.empty()) name = Label;
  if (DlgDataSet)
    if (TField* field = DlgDataSet->FindField(name)) return field->DataType();
  if (TqxDBFieldInfo* db = DlgComponent->GetDBInfoForField(name)) return db->FieldType;
  TList* all = DlgComponent->AllFields();
  for (Integer i = 0; i < all->Count(); ++i) {
    auto* db = static_cast<TqxDBFieldInfo*>(all->Items(i));
    if (SameLabel(db->DisplayLabel, Label)) return db->FieldType;
  }
  TStrings* selected = DlgComponent->SelectedFields();
  for (Integer i = 0; i < selected->Count(); ++i) {
    Integer pos = 1;
    String field, label;
    qxStrNextToken(selected->Strings(i), u";", pos, field);
    qxStrNextToken(selected->Strings(i), u";", pos, label);
    // This compares the label exactly, unlike SameLabel; the first line with the label decides.
    if (label != Label) continue;
    if (TqxDBFieldInfo* db = DlgComponent->GetDBInfoForField(field)) return db->FieldType;
    break;
  }
  return TFieldType::ftUnknown;
}

bool TqxFilterDlg::IsRangeType(TFieldType Type) {
  using T = TFieldType;
  // The range test depends on the declaration order of TFieldType.
  if (Type >= T::ftSmallint && Type <= T::ftDate) return true;
  switch (Type) {
    case T::ftDateTime:
    case T::ftAutoInc:
    case T::ftLargeint:
    case T::ftTimeStamp:
    case T::ftFMTBcd: return true;
    // A time field takes a range only under the query method.
    case T::ftTime: return DlgComponent->FilterMethod() == TqxFilterMethod::fdByQueryModify;
    default: return false;
  }
}

bool TqxFilterDlg::IsValidFilterValue(const String& Text) {
  // Empty text, or no field shown, counts as valid.
  if (Text.empty() || LastItemIndex < 0) return true;
  const TFieldType type = GetFieldType(FieldsListBox->Items()->Strings(LastItemIndex));
  const TqxFieldOperators* words = DlgComponent->FieldOperators();
  Integer pos = 1;
  // Each piece split at the Or character is trimmed and must be the null word, valid text for the
  // type, or readable by the platform. The loop depends on qxStrNextToken bringing pos down to
  // zero after the last piece.
  while (pos > 0) {
    String piece;
    qxStrNextToken(Text, words->OrChar(), pos, piece);
    qxStrTrimWhitespace(piece);
    if (!qxStrSameText(piece, words->NullChar()) && !qxIsValidTextForType(type, piece) && !PlatformReads(type, piece))
      return false;
  }
  return true;
}

bool TqxFilterDlg::IsValidRangeValue(const String& Text) {
  if (Text.empty() || LastItemIndex < 0) return true;
  const String label = FieldsListBox->Items()->Strings(LastItemIndex);
  String name = qxFieldNameByDisplayLabel(DlgDataSet, label);
  if (name.empty()) name = label;
  // A data set field is checked by its own rules; otherwise the check goes by type, and ftUnknown
  // accepts any text.
  if (DlgDataSet)
    if (TField* field = DlgDataSet->FindField(name))
      return qxIsValidFieldText(field, Text) || PlatformReads(field->DataType(), Text);
  const TFieldType type = GetFieldType(label);
  return type == TFieldType::ftUnknown || qxIsValidTextForType(type, Text) || PlatformReads(type, Text);
}

// ---- Taking over one field's entries -------------------------------------------------------------------------

String TqxFilterDlg::RangeText(TCustomEdit* Control, bool IsMax, TFieldType Type) {
  auto* picker = DynCast<TqxDBCustomDateTimePicker>(Control);
  // A plain edit gives its text; a picker holding zero gives empty text.
  if (!picker) return Control->Text();
  const TDateTime value = picker->DateTime();
  if (value == 0) return String();
  // The value has a time when it has a fractional part.
  const bool hasTime = value != static_cast<double>(static_cast<long long>(value));
  // The minimum includes its time only for a date-time field whose value has a time; otherwise it
  // is the date alone.
  if (!IsMax) return hasTime && IsDateTimeType(Type) ? DateTimeToStr(value) : DateToStr(value);
  // The maximum also keeps its time when the picker's text shows a time separator, so a maximum at
  // midnight still carries its time.
  const bool timeShown = hasTime || Pos(String(1, FormatSettings().TimeSeparator), picker->Text()) > 0;
  return timeShown && IsDateTimeType(Type) ? DateToStr(value) + u" " + TimeToStr(value) : DateToStr(value);
}

void TqxFilterDlg::LoadRangeText(TCustomEdit* Control, const String& Text) {
  auto* picker = DynCast<TqxDBCustomDateTimePicker>(Control);
  if (!picker) {
    Control->SetText(Text);
    return;
  }
  TDateTime value = 0;
  // Date-time text is tried before date-only text; text that reads as neither clears the picker.
  if (qxIsDateTimeText(Text)) value = qxTextToDateTime(Text);
  else if (qxIsDateText(Text)) value = qxTextToDate(Text);
  if (value == 0) picker->ClearDateTime();
  else picker->SetDateTime(value);
}

void TqxFilterDlg::RefuseAt(TTabSheet* Page, TCustomEdit* Control) {
  // Brings the user back to the bad entry: shows its page, selects its text, focuses it when
  // possible, and sets the list back to the field being left.
  SelectNotebook->SetActivePage(Page);
  Control->SelectAll();
  if (Control->CanFocus()) Control->SetFocus();
  FieldsListBox->SetItemIndex(LastItemIndex);
}

bool TqxFilterDlg::TakeOverEntries() {
  // An index past the end of the list takes nothing over and reports success.
  if (LastItemIndex >= FieldsListBox->Items()->Count()) return true;
  const String label = FieldsListBox->Items()->Strings(LastItemIndex);
  const TFieldType type = GetFieldType(label);
  const bool onValuePage = SelectNotebook->ActivePage() == TabSheet1;
  const bool mappedCombo = FilterValueEditControl == FilterValueCombo && FilterValueCombo->MapList();
  // Only range types are checked. A mapped combo on the value page is skipped once the form is
  // active, because its text is display text and not the value.
  if (!(FormActivated && onValuePage && mappedCombo) && IsRangeType(type) &&
      !IsValidFilterValue(FilterValueEditControl->Text())) {
    RefuseAt(TabSheet1, FilterValueEditControl);
    return false;
  }
  // Both bounds are read and checked whichever page is shown.
  const String minText = RangeText(MinValueEditControl, false, type);
  const String maxText = RangeText(MaxValueEditControl, true, type);
  if (!IsValidRangeValue(minText)) {
    RefuseAt(TabSheet2, MinValueEditControl);
    return false;
  }
  if (!IsValidRangeValue(maxText)) {
    RefuseAt(TabSheet2, MaxValueEditControl);
    return false;
  }
  // Entries are stored only once the form is active; before that, fields can be shown without
  // being recorded.
  if (FormActivated) {
    const bool caseOn = CaseSensitive->Checked(), nonMatching = Nonmatching->Checked();
    if (onValuePage) {
      const Integer item = MatchTypeGroup->ItemIndex();
      // A radio item outside 0..2 falls back to DefaultMatchType.
      const TqxFilterMatchType match = item >= 0 && item < 3 ? kItemMatch[item] : DlgComponent->DefaultMatchType;
      const String value =
          mappedCombo ? FilterValueCombo->GetComboValue(FilterValueCombo->Text()) : FilterValueEditControl->Text();
      SetFilterfield(label, match, value, minText, maxText, caseOn, nonMatching);
    } else {
      // On the range page the criterion becomes a range; SetFilterfield then stores only the
      // bounds.
      SetFilterfield(label, TqxFilterMatchType::fdMatchRange, FilterValueEditControl->Text(), minText, maxText, caseOn,
                     nonMatching);
    }
  }
  ClearSearchButton->SetEnabled(FieldInfo->Count() > 0);
  return true;
}

void TqxFilterDlg::ShowFieldEntries(bool FieldChanged) {
  // Records the shown field so the next TakeOverEntries knows whose entries it is taking.
  LastItemIndex = FieldsListBox->ItemIndex();
  const String label = SelectedLabel();
  const TFieldType type = GetFieldType(label);
  // The range controls: date pickers for date types.
  const bool pickers = !DlgComponent->Options().Contains(TqxFilterDialogOption::fdDisableDateTimePicker) &&
                       (type == TFieldType::ftDate || IsDateTimeType(type));
  // Pickers are used unless the option disables them: date-time pickers for date-time types, date
  // pickers for dates.
  if (pickers) {
    const auto kind = IsDateTimeType(type) ? TqxDTEditDataType::qxDTEdtDateTime : TqxDTEditDataType::qxDTEdtDate;
    MinDateEdit->SetUnboundDataType(kind);
    MaxDateEdit->SetUnboundDataType(kind);
  }
  // The unused controls are hidden but keep their old text.
  MinValueEditControl = pickers ? static_cast<TCustomEdit*>(MinDateEdit) : MinValueEdit;
  MaxValueEditControl = pickers ? static_cast<TCustomEdit*>(MaxDateEdit) : MaxValueEdit;
  MinDateEdit->SetVisible(pickers);
  MaxDateEdit->SetVisible(pickers);
  MinValueEdit->SetVisible(!pickers);
  MaxValueEdit->SetVisible(!pickers);
  StartingRangeLbl->SetFocusControl(MinValueEditControl);
  EndingRangeLbl->SetFocusControl(MaxValueEditControl);

  TqxFieldInfo* info = nullptr;
  GetFilterField(label, info);
  const TqxFilterMatchType match = info ? info->MatchType : TqxFilterMatchType::fdMatchNone;
  // A field with no criterion starts with the fdCaseSensitive option's setting.
  CaseSensitive->SetCheckedProp(info ? info->CaseSensitive
                                     : DlgComponent->Options().Contains(TqxFilterDialogOption::fdCaseSensitive));
  Nonmatching->SetCheckedProp(info && info->NonMatching);

  if (FieldChanged && DlgComponent->OnSelectField) {
    // With no label, the first list item's field name is passed to the handler.
    String name = qxFieldNameByDisplayLabel(DlgDataSet, label.empty() ? FieldsListBox->Items()->Strings(0) : label);
    if (name.empty()) name = label;
    String mask;
    // The list is freed by the deleter, even when the handler raises.
    std::unique_ptr<TStringList, void (*)(TStringList*)> list(Create<TStringList>(), [](TStringList* l) { l->Free(); });
    DlgComponent->DoSelectField(name, mask, list.get());
    FilterValueEdit->Picture()->SetPictureMask(mask);
    FilterValueCombo->Picture()->SetPictureMask(mask);
    FilterValueCombo->Items()->Assign(list.get());
    // The combo's button and match text are turned on only when the handler supplied items.
    if (list->Count() > 0) {
      FilterValueCombo->SetShowButton(true);
      FilterValueCombo->SetShowMatchText(true);
    }
  }

  // The value control is chosen before the text is loaded, so the text goes into the control in
  // use.
  UpdateValueControl();
  Integer item = ItemOfMatch(match);
  // Range and none, or an item past the radio group's count, show the default match type's item.
  if (item < 0 || item >= MatchTypeGroup->Items()->Count()) item = ItemOfMatch(DlgComponent->DefaultMatchType);
  MatchTypeGroup->SetItemIndex(item);

  // A field with no criterion gets all three entries cleared.
  if (match == TqxFilterMatchType::fdMatchNone) {
    ClearEntry(FilterValueEditControl);
    ClearEntry(MinValueEditControl);
    ClearEntry(MaxValueEditControl);
  } else if (match == TqxFilterMatchType::fdMatchRange) {
    LoadRangeText(MinValueEditControl, info->MinValue);
    LoadRangeText(MaxValueEditControl, info->MaxValue);
    // For a range, the value entry is cleared only when the field changed; the same holds for the
    // bounds of a value criterion.
    if (FieldChanged) ClearEntry(FilterValueEditControl);
  } else {
    // A mapped combo shows the display text for the stored value.
    if (FilterValueEditControl == FilterValueCombo && FilterValueCombo->MapList())
      FilterValueCombo->SetText(FilterValueCombo->GetComboDisplay(info->FilterValue));
    else FilterValueEditControl->SetText(info->FilterValue);
    if (FieldChanged) {
      ClearEntry(MinValueEditControl);
      ClearEntry(MaxValueEditControl);
    }
  }
  FieldCriteria->SetCaption(label);
  UpdateTabVisibility();
  LockSearchType(type);
}

void TqxFilterDlg::LockSearchType(TFieldType Type) {
  using T = TFieldType;
  const bool query = DlgComponent->FilterMethod() == TqxFilterMethod::fdByQueryModify;
  const bool onFilter = DlgComponent->FilterPropertyOptions()->DatasetFilterType == TqxDatasetFilterType::fdUseOnFilter;
  const bool memo =
      Type == T::ftBlob || Type == T::ftMemo || Type == T::ftOraBlob || Type == T::ftOraClob || Type == T::ftWideMemo;
  // A range-type field outside TTable, under the query method or any filter type other than
  // OnFilter alone, is locked to item 0 (exact), with case sensitivity disabled.
  if (!qxIsKindOfNamed(DlgDataSet, u"TTable") && IsRangeType(Type) && (query || !onFilter)) {
    MatchTypeGroup->SetItemIndex(0);
    MatchTypeGroup->SetEnabled(false);
    CaseSensitive->SetEnabled(false);
  } else if (query && memo && DataSetOffersSql(DlgComponent, DlgDataSet)) {
    CaseSensitive->SetCheckedProp(true);
    CaseSensitive->SetEnabled(false);
    MatchTypeGroup->SetEnabled(true);
  } else {
    MatchTypeGroup->SetEnabled(true);
    CaseSensitive->SetEnabled(true);
  }
}

bool TqxFilterDlg::SelectField(bool FieldChanged) {
  // The field being left is taken over first; on invalid entries the result is false, and RefuseAt
  // has already moved the selection back.
  if (LastItemIndex >= 0 && !TakeOverEntries()) return false;
  if (FieldsListBox->ItemIndex() >= 0) ShowFieldEntries(FieldChanged);
  return true;
}

// ---- Pages, controls and buttons ---------------------------------------------------------------------------

void TqxFilterDlg::SelectPage() {
  // With an empty list, no page and no item is chosen.
  if (FieldsListBox->Items()->Count() == 0) return;
  const TqxDefaultFilterBy by = DlgComponent->DefaultFilterBy;
  if (!DlgComponent->Options().Contains(TqxFilterDialogOption::fdShowValueRangeTab))
    SelectNotebook->SetActivePage(by == TqxDefaultFilterBy::fdFilterByRange ? TabSheet2 : TabSheet1);
  // With no selection, the first field is selected.
  if (FieldsListBox->ItemIndex() < 0) FieldsListBox->SetItemIndex(0);
  const String label = SelectedLabel();
  TqxFieldInfo* info = nullptr;
  bool range;
  // A field's existing criterion decides the page. Without one, fdSmartFilter picks the range page
  // for range types other than boolean, and any other setting follows DefaultFilterBy.
  if (GetFilterField(label, info)) {
    range = info->MatchType == TqxFilterMatchType::fdMatchRange;
  } else if (by == TqxDefaultFilterBy::fdSmartFilter) {
    const TFieldType type = GetFieldType(label);
    range = IsRangeType(type) && type != TFieldType::ftBoolean;
  } else {
    range = by == TqxDefaultFilterBy::fdFilterByRange;
  }
  SelectNotebook->SetActivePage(range ? TabSheet2 : TabSheet1);
}

void TqxFilterDlg::SelectFocus() {
  // Falls back to the plain edit when no value control has been chosen yet.
  if (!FilterValueEditControl) FilterValueEditControl = FilterValueEdit;
  TCustomEdit* control = SelectNotebook->ActivePage() == TabSheet1 ? FilterValueEditControl : MinValueEditControl;
  if (control->CanFocus()) control->SetFocus();
  control->SelectAll();
  // Resets the screen cursor to the default.
  Screen->SetCursor(crDefault);
}

void TqxFilterDlg::UpdateButtons() {
  const bool value = !FilterValueEditControl->Text().empty();
  const bool min = !MinValueEditControl->Text().empty();
  const bool max = !MaxValueEditControl->Text().empty();
  FilterValueClearButton->SetEnabled(value);
  MinValueClearButton->SetEnabled(min);
  MaxValueClearButton->SetEnabled(max);
  // Clear-search is enabled while any criterion exists or any entry has text.
  ClearSearchButton->SetEnabled(FieldInfo->Count() > 0 || value || min || max);
}

void TqxFilterDlg::UpdateValueControl() {
  // The combo is used when it has items, except for the anywhere search (item 2), which always
  // uses the plain edit.
  TCustomEdit* incoming = MatchTypeGroup->ItemIndex() != 2 && FilterValueCombo->Items()->Count() > 0
                              ? static_cast<TCustomEdit*>(FilterValueCombo)
                              : FilterValueEdit;
  // Only a real switch hands the text over: the hidden control's text is stale.
  if (FilterValueEditControl && FilterValueEditControl != incoming) incoming->SetText(FilterValueEditControl->Text());
  FilterValueEditControl = incoming;
  FilterValueCombo->SetVisible(incoming == FilterValueCombo);
  FilterValueEdit->SetVisible(incoming == FilterValueEdit);
  // The anywhere search turns the picture mask off on both value controls.
  const bool mask = MatchTypeGroup->ItemIndex() != 2;
  FilterValueEdit->SetUsePictureMask(mask);
  FilterValueCombo->SetUsePictureMask(mask);
  FieldValueLbl->SetFocusControl(incoming);
}

void TqxFilterDlg::UpdateTabVisibility() {
  // Without fdShowValueRangeTab, both tabs are hidden and SelectPage chooses the page.
  const bool both = DlgComponent->Options().Contains(TqxFilterDialogOption::fdShowValueRangeTab);
  TabSheet1->SetTabVisible(both);
  TabSheet2->SetTabVisible(both);
}
