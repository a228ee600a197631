// The title menu's actions: a filter item (prompted or a relative date),
// Clear Filter and Group By.
#include "platform/core/DateUtils.h"
#include "platform/db/DB.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/dialogs/qxgridfilter.h"
#include "source/windows/dialogs/qxinputstring.h"
#include "source/windows/dialogs/qxinputstring2.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/grid/Qxdbigrd.h"

namespace {

using MT = TqxFilterMatchType;

// The criterion a prompted item makes: its match kind and whether it
// selects the records that do not match. Tags 3 to 5 make ranges.
struct TPromptedItem {
  Integer Tag;
  MT Kind;
  bool NonMatching;
};
constexpr TPromptedItem kPrompted[] = {
    {1, MT::fdMatchExact, false}, {2, MT::fdMatchExact, true},   {3, MT::fdMatchRange, false},
    {4, MT::fdMatchRange, false}, {5, MT::fdMatchRange, false},  {11, MT::fdMatchExact, false},
    {12, MT::fdMatchExact, true}, {13, MT::fdMatchStart, false}, {14, MT::fdMatchStart, true},
    {15, MT::fdMatchAny, false},  {16, MT::fdMatchAny, true},    {17, MT::fdMatchEnd, false},
    {18, MT::fdMatchEnd, true}};

const TPromptedItem* PromptedItem(Integer Tag) {
  for (const TPromptedItem& item : kPrompted)
    if (item.Tag == Tag) return &item;
  return nullptr;
}

// The prompt's values from the column's criterion p when p has the shape
// the item makes: a maximum for "less than", a minimum for "greater than",
// both bounds for "between", else the value.
void Prefill(const TqxFieldInfo* p, const TPromptedItem& Item, String& Value1, String& Value2) {
  if (!p || p->MatchType != Item.Kind) return;
  if (Item.Kind != MT::fdMatchRange) {
    if (p->NonMatching == Item.NonMatching) Value1 = p->FilterValue;
    return;
  }
  const bool hasMin = !p->MinValue.empty(), hasMax = !p->MaxValue.empty();
  if (Item.Tag == 3 && !hasMin && hasMax) Value1 = p->MaxValue;
  if (Item.Tag == 4 && hasMin && !hasMax) Value1 = p->MinValue;
  if (Item.Tag == 5 && (hasMin || hasMax)) {
    Value1 = p->MinValue;
    Value2 = p->MaxValue;
  }
}

// The caption of the prompt: the item's caption without "&", in lower case,
// without its trailing dots.
String PromptCaption(TMenuItem* Item) {
  String caption = AnsiLowerCase(qxStrRemoveChar(Item->Caption(), u'&'));
  qxStrTrimRightChars(caption, u".");
  return caption;
}

// The first and last day a relative-date item (111 to 125) stands for,
// from Today; weeks run from Sunday (day 1) to Saturday.
void RelativeDates(Integer Tag, TDateTime Today, TDateTime& First, TDateTime& Last) {
  Word y = 0, m = 0, d = 0;
  DecodeDate(Today, y, m, d);
  const TDateTime weekStart = Today - DayOfWeek(Today) + 1;
  const TDateTime month = EncodeDate(y, m, 1);
  const TDateTime quarter = EncodeDate(y, static_cast<Word>((m - 1) / 3 * 3 + 1), 1);
  // Step -1, 0 or 1: next (111, 114...), this, last.
  const Integer step = 1 - (Tag - 111) % 3;
  switch ((Tag - 111) / 3) {
    case 0: First = Last = Today + step; break;
    case 1:
      First = weekStart + 7 * step;
      Last = First + 6;
      break;
    case 2:
      First = IncMonth(month, step);
      Last = IncMonth(First, 1) - 1;
      break;
    case 3:
      First = IncMonth(quarter, 3 * step);
      Last = IncMonth(First, 3) - 1;
      break;
    default:
      First = EncodeDate(static_cast<Word>(y + step), 1, 1);
      Last = EncodeDate(static_cast<Word>(y + step), 12, 31);
  }
}

}  // namespace

TqxFieldInfo* TqxFormGridFilterTypes::NewCriterion(const String& FieldName) {
  RemoveCriterion(FieldName);
  TqxFieldInfo* info = FFilterDialog->AddFieldInfo();
  info->FieldName = FieldName;
  info->DisplayLabel = FieldName;
  return info;
}

void TqxFormGridFilterTypes::FilterMenuItemClick(TObject* Sender) {
  auto* item = DynCast<TMenuItem>(Sender);
  const String name = GetColumnFieldName();
  if (!item || name.empty()) return;
  TField* field = GetColumnField();
  const Integer tag = static_cast<Integer>(item->Tag());
  if (tag >= 111 && tag <= 125) {
    ApplyRelativeDate(field, tag);
    return;
  }
  const TPromptedItem* kind = PromptedItem(tag);
  if (!kind) return;
  String value1, value2;
  Prefill(static_cast<TqxFieldInfo*>(FindItem(name)), *kind, value1, value2);
  const String caption = PromptCaption(item);
  if (tag == 5) {
    auto* column = DynCast<TqxColumn>(FColumn);
    if (!qxInputFilterRange(this, field, column->DisplayLabel() + u" " + caption, u"Smallest", u"Largest", value1,
                            value2))
      return;
  } else if (!qxInputFilterValue(this, field, caption, value1)) {
    return;
  }
  TqxFieldInfo* info = NewCriterion(name);
  info->MatchType = kind->Kind;
  info->NonMatching = kind->NonMatching;
  if (kind->Kind != MT::fdMatchRange) {
    info->FilterValue = value1;
  } else {
    // "Less than" gives the maximum, "greater than" the minimum; ranges
    // include their bounds.
    info->MinValue = tag == 3 ? String() : value1;
    info->MaxValue = tag == 3 ? value1 : tag == 5 ? value2 : String();
  }
  FFilterDialog->ApplyFilter();
}

void TqxFormGridFilterTypes::ApplyRelativeDate(TField* Field, Integer Tag) {
  TDateTime first = 0, last = 0;
  RelativeDates(Tag, Date(), first, last);
  TqxFieldInfo* info = NewCriterion(GetColumnFieldName());
  info->Tag = Tag;
  // One day of a date-time field is a range, so that every time of that
  // day matches and not only its midnight.
  const bool oneDay = Tag <= 113;
  const bool withTime =
      Field && (Field->DataType() == TFieldType::ftDateTime || Field->DataType() == TFieldType::ftTimeStamp);
  if (oneDay && !withTime) {
    info->MatchType = MT::fdMatchExact;
    info->FilterValue = DateToStr(first);
  } else {
    info->MatchType = MT::fdMatchRange;
    info->MinValue = DateToStr(first);
    info->MaxValue = DateToStr(last);
  }
  FFilterDialog->ApplyFilter();
}

void TqxFormGridFilterTypes::ClearFilter1Click(TObject*) {
  RemoveCriterion(GetColumnFieldName());
  FFilterDialog->ApplyFilter();
}

void TqxFormGridFilterTypes::GroupBy1Click(TObject*) {
  auto* grid = DynCast<TqxCustomDBGrid>(FGrid);
  const String name = GetColumnFieldName();
  if (!grid || name.empty()) return;
  if (grid->OnBeforeGroup) {
    bool doDefault = true;
    grid->OnBeforeGroup(grid, name, doDefault);
    if (!doDefault) return;
  }
  grid->SetGroupFieldName(name);
  grid->ColumnByName(name)->SetIndex(0);
  // A grid showing its data set's fields with an empty selected-fields list
  // has no layout to apply: applying it would hide every field.
  if (!grid->UseTFields() || grid->Selected()->Count() > 0) grid->ApplySelected();
  SortAscending(grid->GroupFieldName());
  grid->Invalidate();
}
