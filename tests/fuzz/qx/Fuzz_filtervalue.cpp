// A filter criterion's value text with any operator words, applied through
// the filter dialog's record filter to a small client data set. The input
// is a selector byte (match kind, field), a flags byte (case), then the
// or-, and- and null-words, the value, the minimum and the maximum, one per
// line.
//
// What must hold: the chosen operator word is one of the two words (or
// none); the alternatives come to an end, and a value without an operator
// word is one alternative. Applying either filters or raises the
// conversion error, which only a number, date or time field may raise; the
// data set stays open and its records can be walked. The non-matching
// records of a value criterion are exactly the others; a range ignores the
// non-matching flag.
#include <set>
#include <string>

#include "../FuzzTarget.h"
#include "platform/core/DateUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Forms.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/edits/QxEdits.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/grid/QxGrid.h"

namespace {

using MT = TqxFilterMatchType;

const char16_t* const kFields[] = {u"NAME", u"WNAME", u"QTY", u"PRICE", u"DAY", u"STAMP", u"AT", u"NOTE"};

struct TSetting {
  TClientDataSet* Table = nullptr;
  TqxFilterDialog* Dialog = nullptr;
};

TSetting Start() {
  setenv("FERROWICK_UI", "headless", 0);
  RegisterUiClasses();
  RegisterDBClasses();
  InitializeQxDialogs();
  InitializeQxIntl();
  RegisterQxGridClasses();
  InitializeQxEdits();
  TSetting s;
  auto* form = new TForm(Application, 0);
  s.Table = new TClientDataSet(form);
  auto* defs = s.Table->FieldDefs();
  defs->Add(u"ID", TFieldType::ftInteger, 0);
  defs->Add(u"NAME", TFieldType::ftString, 10);
  defs->Add(u"WNAME", TFieldType::ftWideString, 12);
  defs->Add(u"QTY", TFieldType::ftInteger, 0);
  defs->Add(u"PRICE", TFieldType::ftFloat, 0);
  defs->Add(u"DAY", TFieldType::ftDate, 0);
  defs->Add(u"STAMP", TFieldType::ftDateTime, 0);
  defs->Add(u"AT", TFieldType::ftTime, 0);
  defs->Add(u"NOTE", TFieldType::ftMemo, 0);
  s.Table->CreateDataSet();
  s.Table->SetLogChanges(false);
  const Variant null = Null();
  const String rtf = u"{\\rtf1\\ansi Hello {\\b World}\\par 臺北\\par}";
  const std::vector<std::vector<Variant>> rows = {
      {1, u"Smith", u"臺北市", 5, 1.5, Variant::FromDateTime(EncodeDate(2024, 3, 5)),
       Variant::FromDateTime(EncodeDate(2024, 3, 5) + EncodeTime(10, 30, 0, 0)),
       Variant::FromDateTime(EncodeTime(10, 30, 0, 0)), u"alpha beta"},
      {2, u"jones or", u"\"高雄\"", -3, 0.0001, Variant::FromDateTime(EncodeDate(1999, 12, 31)),
       Variant::FromDateTime(EncodeDate(2000, 1, 1)), Variant::FromDateTime(0.0), Variant(rtf)},
      {3, null, null, null, null, null, null, null, null},
      {4, u"", u"", 0, -2.25, Variant::FromDateTime(EncodeDate(2100, 1, 31)),
       Variant::FromDateTime(EncodeDate(2024, 3, 6) + EncodeTime(23, 59, 59, 0)),
       Variant::FromDateTime(EncodeTime(23, 59, 59, 0)), Variant(String(40000, u'x') + u" null")},
      {5, u"a b  c", u"A|B", 123456, 1e10, Variant::FromDateTime(EncodeDate(2024, 2, 29)),
       Variant::FromDateTime(EncodeDate(2024, 2, 29) + EncodeTime(12, 0, 0, 0)),
       Variant::FromDateTime(EncodeTime(12, 0, 0, 0)), u"臺北 or 高雄"},
  };
  for (const auto& r : rows) s.Table->AppendRecord(r);
  s.Table->First();
  auto* source = new TDataSource(form);
  source->SetDataSet(s.Table);
  s.Dialog = new TqxFilterDialog(form);
  s.Dialog->SetDataSource(source);
  return s;
}

String Text(std::string_view Bytes, std::size_t Limit) { return Utf8ToString(std::string(Bytes.substr(0, Limit))); }

// The IDs the data set shows, walking it; the count must agree.
std::set<int> Shown(TDataSet* Table) {
  if (!Table->Active()) FuzzFail("the data set closed");
  std::set<int> ids;
  Table->First();
  while (!Table->Eof()) {
    ids.insert(Table->FieldByName(u"ID")->AsInteger());
    Table->Next();
  }
  if (static_cast<Integer>(ids.size()) != Table->RecordCount()) FuzzFail("the walk and the record count differ");
  return ids;
}

// Applies the one criterion; false when the conversion error came.
bool Apply(TSetting& s, std::set<int>& Ids) {
  try {
    s.Dialog->ApplyFilter();
  } catch (const EConvertError&) {
    Shown(s.Table);
    return false;
  }
  Ids = Shown(s.Table);
  return true;
}

}  // namespace

FERROWICK_FUZZ_TARGET() {
  static TSetting s = Start();
  TFuzzInput in(Data, Size);
  const std::uint8_t selector = in.Byte();
  const std::uint8_t flags = in.Byte();
  const String orWord = Text(in.Part(), 12), andWord = Text(in.Part(), 12), nullWord = Text(in.Part(), 12);
  const String value = Text(in.Part(), 3000), lo = Text(in.Part(), 64), hi = Text(in.Part(), 64);
  // Equal words are warned about in a message box; they are the setters'
  // business, not the syntax's.
  String words[] = {orWord, andWord, nullWord};
  for (String& w : words) qxStrTrimWhitespace(w);
  if (qxStrSameText(words[0], words[1]) || qxStrSameText(words[0], words[2]) || qxStrSameText(words[1], words[2]))
    return;
  TqxFieldOperators* ops = s.Dialog->FieldOperators();
  ops->SetOrChar(orWord);
  ops->SetAndChar(andWord);
  ops->SetNullChar(nullWord);

  bool isOr = false, isAnd = false;
  String word;
  qxGetFilterOperator(value, ops, isOr, isAnd, word);
  if (isOr && isAnd) FuzzFail("both modes");
  if (isOr != (!word.empty() && word == ops->OrChar()) || isAnd != (!word.empty() && !isOr && word == ops->AndChar()))
    FuzzFail("the operator word is neither word");
  Integer position = 1;
  std::size_t count = 0;
  do {
    String alternative;
    qxNextFilterAlternative(value, word, position, alternative);
    if (++count > value.size() + 2) FuzzFail("the alternatives never end");
  } while (position != -1);
  if (word.empty() && count != 1) FuzzFail("a value without an operator word is one alternative");

  const MT kind = static_cast<MT>(selector % 5);
  const String field = kFields[(selector / 5) % 8];
  const bool textField = field == u"NAME" || field == u"WNAME" || field == u"NOTE";
  s.Dialog->ClearFilter();
  TqxFieldInfo* info = s.Dialog->AddFieldInfo();
  info->FieldName = field;
  info->MatchType = kind;
  info->FilterValue = value;
  info->MinValue = lo;
  info->MaxValue = hi;
  info->CaseSensitive = flags & 1;
  std::set<int> kept, others;
  const bool applied = Apply(s, kept);
  if (!applied && textField) FuzzFail("a text field raised");
  info->NonMatching = true;
  const bool appliedOthers = Apply(s, others);
  if (!appliedOthers && textField) FuzzFail("a text field raised");
  if (!applied || !appliedOthers) return;
  if (kind == MT::fdMatchRange) {
    if (kept != others) FuzzFail("the non-matching flag changed a range");
    return;
  }
  for (int id : kept)
    if (others.count(id)) FuzzFail("a record both matches and does not");
  if (kept.size() + others.size() != 5) FuzzFail("a record neither matches nor does not");
}
