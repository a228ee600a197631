/*
 * Keeps per-field settings as text lines in string lists published by a component or its data set.
 * Selected fields use TAB-separated name, width, label, a "T"/"F" flag in item 3 and an optional
 * fifth item. Control types use ';'-separated name, type and a control name or parameters. Picture
 * masks and regular-expression masks use TABs. Each setter finds a field's line through FindLine
 * on its first item, then rewrites, adds or deletes it, storing flags as "T" or "F".
 * qxPictureMaskSource and qxControlInfoSource choose whether a component's lists live on itself or
 * on its data set, and the field-name helpers look up names and labels.
 */
#include "source/windows/foundation/QxLists.h"

#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DB.h"
#include "platform/ui/Forms.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/QxText.h"

using qx::Item;
using qx::SplitItems;

namespace {

constexpr StringView kTab = u"\t";
constexpr StringView kSemicolon = u";";

// Readers compare against "T", so any other stored text reads as false.
String Flag(bool Value) { return Value ? u"T" : u"F"; }

[[noreturn]] void BadIndex(Integer Index) {
  // The message carries the index, e.g. "List index out of bounds (7)".
  throw EStringListError(u"List index out of bounds (" + IntToStr(Index) + u")");
}

void CheckIndex(TStrings* List, Integer Index) {
  if (Index < 0 || Index >= List->Count()) BadIndex(Index);
}

// The first line whose first item, after Fold, equals Fold(FieldName).
template <class F>
Integer FindLine(TStrings* List, StringView Separator, const String& FieldName, F Fold) {
  // Nil list gives -1. The scan is linear and the first match wins: with Lower, "city" finds a
  // line starting "City".
  if (!List) return -1;
  const String key = Fold(FieldName);
  for (Integer i = 0; i < List->Count(); ++i)
    if (Fold(Item(SplitItems(List->Strings(i), Separator), 0)) == key) return i;
  return -1;
}

String Upper(StringView S) { return UpperCase(S); }
String Lower(StringView S) { return LowerCase(S); }

bool IsEditLineType(const String& Type) { return qxIsEditControlType(Type) || Type == u"RichEdit"; }

// The data set's list is used only when the component's flag points there and the data set
// publishes one. Otherwise the component's own list is returned, which may be nil.
TStrings* ControlTypeListOf(TObject* SettingsComponent, TField* Field) {
  TDataSet* dataSet = Field->DataSet();
  if (qxGetControlInfoInDataSet(SettingsComponent) && dataSet) {
    if (TStrings* list = qxGetControlTypeProp(dataSet)) return list;
  }
  return qxGetControlTypeProp(SettingsComponent);
}

// The selected-fields line in its written form.
String SelectedLine(const std::vector<String>& Items) {
  // Needs at least five items, which callers ensure by resizing. The fifth is written only when
  // non-empty, so a four-item line gains no trailing TAB.
  String line = Items[0] + u'\t' + Items[1] + u'\t' + Items[2] + u'\t' + Items[3];
  if (!Items[4].empty()) line += u'\t' + Items[4];
  return line;
}

}  // namespace

// ---- Selected fields ------------------------------------------------------------------------

bool qxFindSelectedEntry(TStrings* List, const String& FieldName, Integer& Index) {
  // Names compare upper-cased, so letter case is ignored.
  const Integer i = FindLine(List, kTab, FieldName, Upper);
  if (i < 0) return false;
  Index = i;
  return true;
}

String qxGetSelectedAttribute(TStrings* List, const String& FieldName, Integer Kind) {
  Integer index = -1;
  if (!qxFindSelectedEntry(List, FieldName, index)) return String();
  const std::vector<String> items = SplitItems(List->Strings(index), kTab);
  // A blank read-only item reads as "F", which is also what the setter writes for it.
  if (Kind == qxsaReadOnly && Item(items, 3).empty()) return u"F";
  // Any negative kind gives an empty text.
  return Kind >= 0 ? Item(items, static_cast<std::size_t>(Kind)) : String();
}

void qxSetGridSelectedAttribute(IqxSelectedColumnInfo* Grid, TStrings* List, const String& FieldName,
                                const String& Value, Integer Kind, Integer Index) {
  if (!List) return;
  // Index -1 means the field is looked up by name.
  if (Index == -1) {
    if (Grid && Kind == qxsaAddRemove) {
      // Found with "F", the line is deleted. Found with any other value, it falls through to the
      // rewrite below.
      if (qxFindSelectedEntry(List, FieldName, Index)) {
        if (Value == u"F") {
          List->Delete(Index);
          return;
        }
      } else {
        // Not found, only "T" adds a line, built from the grid's width, label and read-only state
        // for the column, without a fifth item.
        if (Value == u"T") {
          const TqxSelectedColumn column = Grid->SelectedColumnInfo(FieldName);
          List->Add(FieldName + u'\t' + IntToStr(column.DisplayWidth) + u'\t' + column.DisplayLabel + u'\t' +
                    Flag(column.ReadOnly));
        }
        return;
      }
    } else if (!qxFindSelectedEntry(List, FieldName, Index)) {
      return;
    }
  }
  // An explicit Index out of range raises EStringListError naming it.
  CheckIndex(List, Index);
  if (Kind == qxsaMove) {
    // Value holds the target position as text, and StrToInt raises on a non-number. "0" moves the
    // line to the top.
    const Integer target = StrToInt(Value);
    if (target != Index) List->Move(Index, target);
    return;
  }
  if (Kind < qxsaWidth || Kind > qxsaAddRemove) return;
  std::vector<String> items = SplitItems(List->Strings(Index), kTab);
  // Padding to five items lets a short line take any item. A blank read-only item becomes "F", so
  // every rewritten line carries the flag.
  items.resize(5);
  if (items[3].empty()) items[3] = u"F";
  // Only kinds up to qxsaGroup set an item. The others just rewrite the line in its normalised
  // form.
  if (Kind <= qxsaGroup) items[static_cast<std::size_t>(Kind)] = Value;
  List->SetStrings(Index, SelectedLine(items));
}

void qxSetSelectedAttribute(TStrings* List, const String& FieldName, const String& Value, Integer Kind,
                            Integer Index) {
  qxSetGridSelectedAttribute(nullptr, List, FieldName, Value, Kind, Index);
}

// Lists visible fields in field order as name, width and label. No read-only item is written.
void qxBuildSelectedFields(TDataSet* DataSet, TStrings* List) {
  List->Clear();
  for (Integer i = 0; i < DataSet->FieldCount(); ++i) {
    TField* f = DataSet->Fields()->Fields(i);
    if (f->Visible())
      List->Add(f->FieldName() + u'\t' + IntToStr(f->DisplayWidth()) + u'\t' + f->DisplayLabel());
  }
}

void qxApplySelectedFields(TDataSet* DataSet, TStrings* List) {
  TControlsOff off(DataSet);
  // Every field is hidden first, so only fields named in the list end up visible.
  for (Integer i = 0; i < DataSet->FieldCount(); ++i) DataSet->Fields()->Fields(i)->SetVisible(false);
  for (Integer n = 0; List && n < List->Count(); ++n) {
    const String line = List->Strings(n);
    const std::vector<String> items = SplitItems(line, kTab);
    // An item past the line's last raises the string list's index error,
    // as reading it from a list of the line's items does.
    const auto item = [&](std::size_t k) -> String {
      if (k < items.size()) return items[k];
      TStringList list;
      qxStrSplit(line, kTab, &list);
      return list.Strings(static_cast<Integer>(k));
    };
    if (qxHasFieldNamed(DataSet, items[0])) {
      TField* field = DataSet->FieldByName(items[0]);
      // A missing width or label item raises the list's index error, and a non-numeric width
      // raises from StrToInt.
      const Integer width = StrToInt(item(1));
      const String title = item(2);
      field->SetDisplayWidth(width);
      field->SetDisplayLabel(title);
      // The line number becomes the field's Index. A line naming an unknown field is skipped but
      // still takes up a position.
      field->SetIndex(n);
      field->SetVisible(true);
    }
  }
}

// ---- Control types ------------------------------------------------------------------------------

void qxGetControlInfo(TObject* Component, const String& FieldName, String& ControlType, String& Parameters) {
  // Both outputs start empty, so an unmatched field returns empties.
  ControlType.clear();
  Parameters.clear();
  TStrings* list = qxGetControlTypeProp(Component);
  for (Integer i = 0; list && i < list->Count(); ++i) {
    const String line = list->Strings(i);
    const std::vector<String> items = SplitItems(line, kSemicolon);
    // The name is compared exactly, with case kept, unlike the setter. The loop never stops early,
    // so the last matching line wins.
    if (items[0] != FieldName) continue;
    ControlType = Item(items, 1);
    Parameters.clear();
    if (items.size() >= 3) {
      // Parameters are everything after the second ';', including semicolons, cut to 255
      // characters: "City;Combo;a;b" gives "a;b".
      const std::size_t second = line.find(u';', line.find(u';') + 1);
      Parameters = line.substr(second + 1, 255);
    }
  }
}

void qxSetControlType(TObject* Component, const String& FieldName, const String& ControlType,
                      const String& Parameters) {
  TStrings* list = qxGetControlTypeProp(Component);
  if (!list) return;
  // The lookup is lower-cased, so "city" updates a "City" line.
  const Integer i = FindLine(list, kSemicolon, FieldName, Lower);
  if (i < 0) {
    // A field with no line is always added, even with an empty or "field" type.
    list->Add(FieldName + u';' + ControlType + u';' + Parameters);
    return;
  }
  const String lowered = LowerCase(ControlType);
  // An empty type, or "field" in any case, deletes the field's line.
  if (lowered == u"field" || lowered.empty()) {
    list->Delete(i);
    return;
  }
  // The stored spelling of the name is kept when the line is rewritten.
  const String stored = Item(SplitItems(list->Strings(i), kSemicolon), 0);
  list->SetStrings(i, stored + u';' + ControlType + u';' + Parameters);
}

bool qxIsEditControlType(const String& ControlType) {
  for (StringView type : {u"CustomEdit", u"LookupCombo", u"Combo", u"RichEdit"})
    if (qxStrSameText(ControlType, type)) return true;
  return false;
}

bool qxFindFieldControl(TObject* SettingsComponent, TComponent* Owner, TField* Field, TWinControl*& Control) {
  if (!Owner || !Field) return false;
  TStrings* list = ControlTypeListOf(SettingsComponent, Field);
  for (Integer i = 0; list && i < list->Count(); ++i) {
    const std::vector<String> items = SplitItems(list->Strings(i), kSemicolon);
    // The first line for the field, ignoring case, whose type is edit-like decides the answer.
    // Lines of other types are skipped.
    if (items.size() < 2 || !qxStrSameText(items[0], Field->FieldName()) || !IsEditLineType(items[1])) continue;
    // A missing control name, an unknown one, or a component that is not windowed gives false.
    // Control is then left unchanged.
    if (items.size() < 3 || items[2].empty()) return false;
    auto* found = DynCast<TWinControl>(Owner->FindComponent(items[2]));
    if (!found) return false;
    Control = found;
    return true;
  }
  return false;
}

void qxClearControlTypes(TComponent* Grid) {
  // The list comes from wherever the grid's control info lives.
  TStrings* list = qxGetControlTypeProp(qxControlInfoSource(Grid, nullptr));
  if (!list) return;
  TComponent* form = qxOwnerFormOrFrame(Grid);
  for (Integer i = 0; i < list->Count(); ++i) {
    const std::vector<String> items = SplitItems(list->Strings(i), kSemicolon);
    // Edit-like lines naming a windowed control on the grid's form or frame get that control
    // detached from its data source and field. Without a form, nothing is detached, but the list
    // is still emptied.
    if (items.size() < 2 || !IsEditLineType(items[1]) || !form) continue;
    const String name = Item(items, 2);
    auto* control = name.empty() ? nullptr : DynCast<TWinControl>(form->FindComponent(name));
    if (!control) continue;
    qxSetDataSourceProp(control, nullptr);
    qxSetDataFieldProp(control, String());
  }
  list->Clear();
}

void qxRemoveStaleFieldEntries(TDataSet* DataSet, TStrings* A, TStrings* B, TStrings* C) {
  auto stale = [&](TStrings* list, Integer i) {
    return !qxHasFieldNamed(DataSet, Item(SplitItems(list->Strings(i), kSemicolon), 0));
  };
  // Walks backwards so that deleting a line does not shift lines not yet visited. B is kept in
  // step with A: deleting A's line i also deletes B's line i when B has one.
  for (Integer i = A ? A->Count() - 1 : -1; i >= 0; --i) {
    if (!stale(A, i)) continue;
    A->Delete(i);
    if (B && i < B->Count()) B->Delete(i);
  }
  // C is pruned on its own, independent of A and B.
  for (Integer i = C ? C->Count() - 1 : -1; i >= 0; --i)
    if (stale(C, i)) C->Delete(i);
}

// ---- Picture masks ---------------------------------------------------------------------------------

void qxGetPictureMask(TObject* Component, const String& FieldName, bool UseTable, String& Mask, bool& AutoFill,
                      bool& UsePictureMask) {
  // With no stored line the mask is empty and both flags are true.
  Mask.clear();
  AutoFill = true;
  UsePictureMask = true;
  TStrings* list = qxGetPictureMasksProp(Component);
  const Integer i = FindLine(list, kTab, FieldName, Lower);
  if (i >= 0) {
    const std::vector<String> items = SplitItems(list->Strings(i), kTab);
    Mask = Item(items, 1);
    AutoFill = Item(items, 2) == u"T";
    UsePictureMask = Item(items, 3) == u"T";
  }
  // With UseTable on a library table, the table's picture for the field replaces the stored mask.
  if (!UseTable || !qxIsKindOfNamed(Component, u"TqxTable")) return;
  Variant picture;
  qxGetVariableWithParams(Component, u"GetDBPicture", Variant(FieldName), picture);
  const String tablePicture = VarToStr(picture);
  if (tablePicture.empty()) return;
  // The stored line goes through qxSetPictureMask, which puts the table's picture in place of the
  // empty mask for that field, or deletes the line when it finds none. UsePictureMask is not
  // rewritten.
  if (!Mask.empty())
    qxSetPictureMask(Component, FieldName, String(), AutoFill, UsePictureMask, true, true, false);
  Mask = tablePicture;
}

void qxSetPictureMask(TObject* Component, const String& FieldName, const String& Mask, bool AutoFill,
                      bool UsePictureMask, bool SetMask, bool SetAutoFill, bool SetUsePictureMask) {
  TStrings* list = qxGetPictureMasksProp(Component);
  if (!list) return;
  String mask = Mask;
  if (qxIsKindOfNamed(Component, u"TqxTable")) {
    // On a library table, the table's picture replaces the given mask whenever it has one.
    const String tablePicture = qxGetDBPicture(Component, FieldName);
    if (!tablePicture.empty()) mask = tablePicture;
  }
  const Integer i = FindLine(list, kTab, FieldName, Lower);
  if (i < 0) {
    // With no line and an empty mask, nothing is added.
    if (!mask.empty()) list->Add(FieldName + u'\t' + mask + u'\t' + Flag(AutoFill) + u'\t' + Flag(UsePictureMask));
    return;
  }
  const std::vector<String> items = SplitItems(list->Strings(i), kTab);
  // Each Set flag chooses between the argument and the stored item. The name is rewritten in the
  // caller's spelling, and an empty resulting mask deletes the line.
  const String newMask = SetMask ? mask : Item(items, 1);
  const bool autoFill = SetAutoFill ? AutoFill : Item(items, 2) == u"T";
  const bool usePicture = SetUsePictureMask ? UsePictureMask : Item(items, 3) == u"T";
  if (newMask.empty()) list->Delete(i);
  else list->SetStrings(i, FieldName + u'\t' + newMask + u'\t' + Flag(autoFill) + u'\t' + Flag(usePicture));
}

String qxGetDBPicture(TObject* DataSet, const String& FieldName) {
  // Empty unless the object is a library table with that field. The picture comes from the table's
  // GetDBPicture with the field name as parameter.
  if (!qxIsKindOfNamed(DataSet, u"TqxTable") || !qxHasFieldNamed(DataSet, FieldName)) return String();
  Variant picture;
  qxGetVariableWithParams(DataSet, u"GetDBPicture", Variant(FieldName), picture);
  return VarToStr(picture);
}

void qxNotifyDesignerModified(TComponent*) {}

// ---- Regular expressions ------------------------------------------------------------------------------

void qxGetRegexMask(TObject* Grid, const String& FieldName, String& Expression, bool& CaseSensitive,
                    String& ErrorMessage) {
  Expression.clear();
  ErrorMessage.clear();
  // Defaults are an empty expression and message with case sensitivity on.
  CaseSensitive = true;
  TStrings* list = qxGetRegexMasksProp(Grid);
  const Integer i = FindLine(list, kTab, FieldName, Lower);
  if (i < 0) return;
  const String line = list->Strings(i);
  const std::vector<String> items = SplitItems(line, kTab);
  Expression = Item(items, 1);
  CaseSensitive = Item(items, 2) == u"T";
  // The message is the rest of the line: it may hold TABs of its own.
  std::size_t at = String::npos;
  // Finds the third TAB: "Code\t^[0-9]+$\tT\tDigits\tonly" gives the message "Digits\tonly". Fewer
  // than three TABs leave the message empty.
  for (std::size_t from = 0, tab = 0; tab < 3; ++tab, from = at + 1)
    if ((at = line.find(u'\t', from)) == String::npos) return;
  ErrorMessage = line.substr(at + 1);
}

void qxSetRegexMask(TObject* Grid, const String& FieldName, const String& Expression, bool CaseSensitive,
                    const String& ErrorMessage) {
  TStrings* list = qxGetRegexMasksProp(Grid);
  if (!list) return;
  // The line is rebuilt in full. An empty expression deletes the line, or never adds one, whatever
  // the message.
  const String line = FieldName + u'\t' + Expression + u'\t' + Flag(CaseSensitive) + u'\t' + ErrorMessage;
  const Integer i = FindLine(list, kTab, FieldName, Lower);
  if (i < 0) {
    if (!Expression.empty()) list->Add(line);
  } else if (Expression.empty()) {
    list->Delete(i);
  } else {
    list->SetStrings(i, line);
  }
}

// ---- Where the lists live ---------------------------------------------------------------------------

namespace {
template <class FlagFn, class ListFn>
TObject* ListSource(TObject* Component, TDataSet* DataSet, FlagFn InDataSet, ListFn ListOf) {
  // Without a given data set, the component's DataSource supplies one.
  if (!DataSet) {
    TDataSource* source = qxGetDataSourceProp(Component);
    DataSet = source ? source->DataSet() : nullptr;
  }
  // The data set is chosen only when the component's flag says so and the data set publishes the
  // list. Otherwise the component is returned, even without a list.
  if (DataSet && InDataSet(Component) && ListOf(DataSet)) return DataSet;
  return Component;
}
}  // namespace

TObject* qxPictureMaskSource(TObject* Component, TDataSet* DataSet) {
  return ListSource(Component, DataSet, qxGetPictureMaskFromDataSet, qxGetPictureMasksProp);
}

TObject* qxControlInfoSource(TObject* Component, TDataSet* DataSet) {
  return ListSource(Component, DataSet, qxGetControlInfoInDataSet, qxGetControlTypeProp);
}

// ---- Field names --------------------------------------------------------------------------------------

bool qxHasFieldNamed(TObject* DataSet, const String& Name) {
  auto* ds = DynCast<TDataSet>(DataSet);
  if (!ds) return false;
  // A name equal but for ASCII case is also the same text to FindField, so
  // the data set's name index answers first: nothing found is no field;
  // a field found of that name is the answer; only a field found by another
  // likeness (the collation's) needs the walk.
  TField* found = ds->FindField(Name);
  if (!found) return false;
  const String key = UpperCase(Name);
  if (UpperCase(found->FieldName()) == key) return true;
  // Compares upper-cased names. True when any field's name equals Name apart from ASCII case.
  for (Integer i = 0; i < ds->FieldCount(); ++i)
    if (UpperCase(ds->Fields()->Fields(i)->FieldName()) == key) return true;
  return false;
}

String qxFieldNameByDisplayLabel(TDataSet* DataSet, const String& Text) {
  if (!DataSet) return String();
  // '~' counts as a blank on both sides and case is ignored: label "First~Name" matches "first
  // name". The first field in field order wins.
  const String text = qxStrReplaceChar(Text, u'~', u' ');
  for (Integer i = 0; i < DataSet->FieldCount(); ++i) {
    TField* f = DataSet->Fields()->Fields(i);
    if (qxStrSameText(qxStrReplaceChar(f->DisplayLabel(), u'~', u' '), text)) return f->FieldName();
  }
  return String();
}

Integer qxIndexOfTextCI(TStrings* List, const String& Text) {
  // The first case-insensitive match. A nil list or no match gives -1.
  for (Integer i = 0; List && i < List->Count(); ++i)
    if (qxStrSameText(List->Strings(i), Text)) return i;
  return -1;
}
