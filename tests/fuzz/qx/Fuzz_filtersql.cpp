// Operator text and statements through the filter dialog's query method.
// The input is a selector byte (the field and the match kind), a value, a
// second bound, then a statement. The condition built for the value holds
// it only inside '...' literals: with every literal emptied, the condition
// is exactly the template of its kind (or the value is refused with a
// conversion error). Spliced into the statement by either method, every
// word of the statement stays in its order and everything else added is a
// word of the template or of the condition.
#include <cstdlib>
#include <set>
#include <string>

#include "../FuzzTarget.h"
#include "FuzzFilterText.h"
#include "platform/core/StringList.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Forms.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/dialogs/qxfltdlgSqlText.h"
#include "source/windows/foundation/Qxintl.h"

namespace {

class TOpenDialog : public TqxFilterDialog {
 public:
  using TqxFilterDialog::BuildQueryWhere;
  using TqxFilterDialog::TqxFilterDialog;
};

// The condition of one criterion is "(" + conditions joined by " or " or
// " and " + ")", each condition one of Shapes, "#" standing for a number.
bool MatchesTemplate(const String& Line, const std::vector<String>& Shapes) {
  if (Line.size() < 2 || Line.front() != u'(' || Line.back() != u')') return false;
  String rest = Line.substr(1, Line.size() - 2);
  for (bool first = true;; first = false) {
    if (!first) {
      if (rest.rfind(u" or ", 0) == 0) rest.erase(0, 4);
      else if (rest.rfind(u" and ", 0) == 0) rest.erase(0, 5);
      else return rest.empty();
    }
    bool matched = false;
    for (const String& shape : Shapes) {
      const std::size_t hash = shape.find(u'#');
      if (hash == String::npos) {
        if (rest.rfind(shape, 0) == 0) {
          rest.erase(0, shape.size());
          matched = true;
          break;
        }
        continue;
      }
      if (rest.rfind(shape.substr(0, hash), 0) != 0) continue;
      std::size_t i = hash;
      while (i < rest.size() && (rest[i] == u'-' || rest[i] == u'.' || rest[i] == u'E' || rest[i] == u'+' ||
                                 (rest[i] >= u'0' && rest[i] <= u'9')))
        ++i;
      if (i == hash) continue;
      rest.erase(0, i);
      matched = true;
      break;
    }
    if (!matched) return false;
  }
}

// The words of SQL text; Whole tells whether they run to its end (no
// unclosed quote).
std::vector<String> Words(StringView S, bool* Whole = nullptr) {
  std::vector<String> words;
  Integer pos = 1, start = 0;
  String word;
  for (;;) {
    qxdialogs::NextSqlWord(S, pos, word, start);
    if (word.empty()) {
      if (Whole) *Whole = pos > static_cast<Integer>(S.size());
      return words;
    }
    words.push_back(word);
  }
}

// The statement's words all appear in order; every other word is allowed.
void CheckSpliced(StringView Statement, StringView Spliced, const std::set<String>& Allowed) {
  const std::vector<String> before = Words(Statement), after = Words(Spliced);
  std::size_t k = 0;
  for (const String& w : after) {
    if (k < before.size() && w == before[k]) ++k;
    else if (!Allowed.count(w)) FuzzFail("a word not of the statement nor of the conditions: " + StringToUtf8(w));
  }
  if (k != before.size()) FuzzFail("a word of the statement lost");
}

struct TKind {
  const char16_t* Field;
  TqxFilterMatchType Match;
  std::vector<String> Shapes;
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
    cds->SetName(u"Set1");
    cds->FieldDefs()->Add(u"NAME", TFieldType::ftString, 20);
    cds->FieldDefs()->Add(u"AMOUNT", TFieldType::ftInteger, 0);
    cds->FieldDefs()->Add(u"PRICE", TFieldType::ftFloat, 0);
    cds->FieldDefs()->Add(u"OPENED", TFieldType::ftDate, 0);
    cds->CreateDataSet();
    auto* source = new TDataSource(f);
    source->SetName(u"Source1");
    source->SetDataSet(cds);
    return f;
  }();
  static const TKind kinds[] = {
      {u"NAME", TqxFilterMatchType::fdMatchStart, {u"Upper(NAME) like ''", u"Upper(NAME) is NULL"}},
      {u"NAME", TqxFilterMatchType::fdMatchExact, {u"Upper(NAME)=''", u"Upper(NAME) is NULL"}},
      {u"NAME", TqxFilterMatchType::fdMatchEnd, {u"NAME like ''", u"NAME is NULL"}},
      {u"AMOUNT", TqxFilterMatchType::fdMatchExact, {u"AMOUNT=#", u"AMOUNT is NULL"}},
      {u"PRICE", TqxFilterMatchType::fdMatchExact, {u"PRICE=#", u"PRICE is NULL"}},
      {u"OPENED", TqxFilterMatchType::fdMatchExact, {u"OPENED=''", u"OPENED is NULL"}},
  };
  TFuzzInput in(Data, Size);
  const std::uint8_t selector = in.Byte();
  const String value = Utf8ToString(in.Part());
  const String bound = Utf8ToString(in.Part());
  const String statement = Utf8ToString(in.Rest());
  const TKind& kind = kinds[selector % std::size(kinds)];
  const bool caseSensitive = selector & 0x80;

  auto* source = static_cast<TDataSource*>(form->FindComponent(u"Source1"));
  auto* d = new TOpenDialog(form);
  d->SetDataSource(source);
  d->SetFilterMethod(TqxFilterMethod::fdByQueryModify);
  d->FieldsFetchMethod = TqxFilterFieldsFetchType::fmUseTFields;
  d->FetchDBFieldInfo();
  TqxFieldInfo* c = d->AddFieldInfo();
  c->FieldName = kind.Field;
  c->MatchType = kind.Match;
  c->FilterValue = value;
  c->CaseSensitive = caseSensitive;
  auto* lines = Create<TStringList>();
  bool refused = false;
  try {
    d->BuildQueryWhere(false, lines);
  } catch (const EConvertError&) {
    refused = true;
  }
  source->DataSet()->Open();
  std::vector<String> shapes = kind.Shapes;
  if (caseSensitive || kind.Field != String(u"NAME")) {
    for (String& s : shapes)
      if (s.rfind(u"Upper(NAME)", 0) == 0) s = u"NAME" + s.substr(11);
  }
  if (kind.Match == TqxFilterMatchType::fdMatchEnd && !caseSensitive)
    for (String& s : shapes)
      if (s.rfind(u"NAME", 0) == 0) s = u"Upper(NAME)" + s.substr(4);
  if (!refused) {
    if (lines->Count() != 1) FuzzFail("one criterion, one line");
    if (!MatchesTemplate(WithoutLiterals(lines->Strings(0)), shapes))
      FuzzFail("outside its literals the condition is not the template: " + StringToUtf8(lines->Strings(0)));
  }

  // A range on the text field: its bounds stay in their literals too.
  d->ClearFilter();
  TqxFieldInfo* r = d->AddFieldInfo();
  r->FieldName = u"NAME";
  r->MatchType = TqxFilterMatchType::fdMatchRange;
  r->MinValue = value;
  r->MaxValue = bound;
  lines->Clear();
  d->BuildQueryWhere(false, lines);
  source->DataSet()->Open();
  for (Integer i = 0; i < lines->Count(); ++i) {
    const String l = WithoutLiterals(lines->Strings(i));
    if (l != u"   NAME >= ''" && l != u"   NAME <= ''" && l != u" and")
      FuzzFail("a range line not of the template: " + StringToUtf8(lines->Strings(i)));
  }

  // The conditions spliced into the statement, by lines and by tokens.
  if (!refused && lines->Count() > 0 && statement.size() < 2000) {
    std::set<String> allowed{u"WHERE", u"AND", u"(", u")"};
    String conditions;
    for (Integer i = 0; i < lines->Count(); ++i) {
      for (const String& w : Words(lines->Strings(i))) allowed.insert(w);
      conditions += (i ? u"\r\n" : u"") + lines->Strings(i);
    }
    // Only a statement whose quotes close is read to its end.
    bool whole = false;
    Words(statement, &whole);
    if (whole) {
      auto* sql = Create<TStringList>();
      sql->SetText(statement);
      String joined;
      for (Integer i = 0; i < sql->Count(); ++i) joined += (i ? u"\r\n" : u"") + sql->Strings(i);
      qxdialogs::SpliceByLines(sql, lines);
      String spliced;
      for (Integer i = 0; i < sql->Count(); ++i) spliced += sql->Strings(i) + u"\r\n";
      CheckSpliced(joined, spliced, allowed);
      CheckSpliced(joined, qxdialogs::SpliceByTokens(joined, conditions), allowed);
      sql->Free();
    }
  }
  lines->Free();
  d->Free();
}
