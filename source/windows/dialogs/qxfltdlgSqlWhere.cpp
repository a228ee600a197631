// The query method: the criteria as SQL conditions, spliced into the data
// set's statement, which is reopened. Every check (fields found, values
// converted) runs before the data set is closed or its statement touched,
// so a refused criterion leaves both as they were. Operator text reaches the
// statement only inside a '...' literal with its apostrophes doubled, or as
// a checked number.
#include <memory>

#include "platform/core/FlagScope.h"
#include "platform/core/StringList.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Forms.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/dialogs/qxfltdlgSqlText.h"
#include "source/windows/foundation/QxText.h"

namespace {

using qxdialogs::LiteralText;

// Reads one element of the Patch variant as a flag; element 4 decides in BuildQueryWhere whether
// the data set is closed, and element 3 decides in ParseSQL how the clause is spliced.
bool PatchOn(const Variant& Patch, Integer Element) { return Patch.GetElement(Element).AsBoolean(); }

// The four match types that compare against typed values; fdMatchRange goes to RangeCondition
// instead, and any other type yields no condition, so Build skips that criterion.
bool IsValueKind(TqxFilterMatchType Type) {
  return Type == TqxFilterMatchType::fdMatchStart || Type == TqxFilterMatchType::fdMatchAny ||
         Type == TqxFilterMatchType::fdMatchExact || Type == TqxFilterMatchType::fdMatchEnd;
}

// Types compared as they are, never through the upper function.
bool IsCaseFreeType(TFieldType Type) {
  return (Type >= TFieldType::ftSmallint && Type <= TFieldType::ftDateTime) || Type == TFieldType::ftAutoInc ||
         Type == TFieldType::ftLargeint || Type == TFieldType::ftTimeStamp || Type == TFieldType::ftFMTBcd;
}

// These types are written as a bare number through CheckedNumber, never quoted; ftFMTBcd is not
// among them and takes the quoted exact or like path instead.
bool IsPlainNumberType(TFieldType Type) {
  switch (Type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftBoolean:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint: return true;
    default: return false;
  }
}

// For these types even an exact match is written with like, never with "=".
bool IsLongTextType(TFieldType Type) {
  return Type == TFieldType::ftBlob || Type == TFieldType::ftMemo || Type == TFieldType::ftOraBlob ||
         Type == TFieldType::ftOraClob || Type == TFieldType::ftWideMemo;
}

// The field behind a criterion without a field name: the SelectedFields
// line whose label is the criterion's, else the label itself.
String FieldNameFor(TqxFilterDialog* Dialog, const TqxFieldInfo* Criterion) {
  TStrings* selected = Dialog->SelectedFields();
  for (Integer i = 0; i < selected->Count(); ++i) {
    // Each SelectedFields line is read as "name;label". Lines with fewer than two items are
    // skipped, and labels are compared ignoring case; for example, "CUST_NO;Customer" answers
    // CUST_NO for the label "customer".
    const std::vector<String> items = qx::SplitItems(selected->Strings(i), u";");
    if (items.size() >= 2 && qxStrSameText(items[1], Criterion->DisplayLabel)) return items[0];
  }
  return Criterion->DisplayLabel;
}

// A column in the two forms conditions need: Reference for direct comparisons, and Plain inside
// the upper function call.
struct TColumn {
  String Reference;  // as written in conditions
  String Plain;      // with the table written plainly
};

TColumn ColumnOf(const TqxDBFieldInfo* Info) {
  const String& name = Info->PhysicalFieldName;
  // Names containing a blank or hyphen are wrapped in double quotes.
  const String quote = name.find_first_of(u" -") != String::npos ? String(u"\"") : String();
  const String column = quote + name + quote;
  const String& table = Info->TableName;
  if (table.empty()) return {column, column};
  const String plain = table + u"." + column;
  if (table.find(u'.') != String::npos) return {u"\"" + table + u"\"." + column, plain};
  return {plain, plain};
}

// Builds the where lines from the dialog's criteria in FieldInfo order, filling in each missing
// FieldName on the criterion itself.
class TWhereBuilder {
 public:
  explicit TWhereBuilder(TqxFilterDialog* Dialog) : d_(Dialog) {}

  // False when a criterion's field is not found (after the warning).
  bool Build(std::vector<String>& Lines) {
    bool written = false;
    for (Integer i = 0; i < d_->FieldInfo()->Count(); ++i) {
      auto* c = static_cast<TqxFieldInfo*>(d_->FieldInfo()->Items(i));
      // The found name is stored back into the criterion, so later builds skip the SelectedFields
      // lookup.
      if (c->FieldName.empty()) c->FieldName = FieldNameFor(d_, c);
      TqxDBFieldInfo* info = d_->GetDBInfoForField(c->FieldName);
      if (!info) {
        qxdialogs::Warn(u"TqxFilterDialog: Field not found (" + c->FieldName + u")");
        return false;
      }
      std::vector<String> condition;
      if (IsValueKind(c->MatchType)) condition = ValueCondition(c, info);
      else if (c->MatchType == TqxFilterMatchType::fdMatchRange) condition = RangeCondition(c, info);
      if (condition.empty()) continue;
      // A connector only between two written conditions, "not" right before
      // its own.
      if (c->NonMatching && IsValueKind(c->MatchType)) Lines.push_back(written ? u"  and not" : u"  not");
      else if (written) Lines.push_back(u" and");
      Lines.insert(Lines.end(), condition.begin(), condition.end());
      written = true;
    }
    return true;
  }

 private:
  // OnEncodeValue may rewrite Text in place; without a handler, Text comes back unchanged.
  String Encoded(const TqxDBFieldInfo* Info, String Text) {
    if (d_->OnEncodeValue) d_->OnEncodeValue(Info->FieldType, Info->LogicalFieldName, Text);
    return Text;
  }

  std::vector<String> ValueCondition(TqxFieldInfo* C, const TqxDBFieldInfo* Info) {
    const TFieldType type = Info->FieldType;
    const TColumn column = ColumnOf(Info);
    String ref = column.Reference;
    // A case-insensitive text comparison wraps the Plain form in the dialog's upper function; the
    // value is upper-cased to match further down.
    if (!C->CaseSensitive && !IsCaseFreeType(type)) ref = d_->GetSQLUpperFunction() + u"(" + column.Plain + u")";
    bool isOr = false;
    // Alternatives splits FilterValue and sets isOr when the alternatives are joined by or;
    // otherwise they are joined with and.
    const std::vector<String> alternatives = qxdialogs::Alternatives(d_, C->FilterValue, isOr);
    const String nullWord = AnsiUpperCase(d_->FieldOperators()->NullChar());
    String line = u"(";
    bool any = false;
    for (String alternative : alternatives) {
      alternative = LiteralText(alternative);
      if (any) line += isOr ? u" or " : u" and ";
      any = true;
      qxStrTrimWhitespace(alternative);
      // The null word, matched ignoring case, gives "is NULL" with no wildcard or encoding. For
      // example, start match on "smith" or the null word gives "(U(NAME) like 'SMITH%' or U(NAME)
      // is NULL)" for upper function U.
      if (AnsiUpperCase(alternative) == nullWord) {
        line += ref + u" is NULL";
        continue;
      }
      switch (C->MatchType) {
        // The wildcards are added before upper-casing and encoding, so OnEncodeValue sees the
        // pattern with its percent signs.
        case TqxFilterMatchType::fdMatchStart: alternative += u"%"; break;
        case TqxFilterMatchType::fdMatchAny: alternative = u"%" + alternative + u"%"; break;
        case TqxFilterMatchType::fdMatchEnd: alternative = u"%" + alternative; break;
        default: break;
      }
      if (!C->CaseSensitive) alternative = AnsiUpperCase(alternative);
      const String text = Encoded(Info, alternative);
      line += Condition(C, Info, ref, text);
    }
    // All alternatives form one parenthesised line; with no alternatives the line is "()".
    return {line + u")"};
  }

  String Condition(const TqxFieldInfo* C, const TqxDBFieldInfo* Info, const String& Ref, const String& Text) {
    const TFieldType type = Info->FieldType;
    // Numbers go through CheckedNumber, unquoted, whatever the match type.
    if (IsPlainNumberType(type)) return Ref + u"=" + qxdialogs::CheckedNumber(type, Text);
    if (qxdialogs::IsDateType(type)) {
      const String literal = LiteralText(qxdialogs::DateLiteral(d_, Text, type, Info->LogicalFieldName));
      // Date types other than ftDate are indented by three blanks, and the DateLiteral result
      // passes through LiteralText before quoting.
      return (type == TFieldType::ftDate ? String() : String(u"   ")) + Ref + u"='" + literal + u"'";
    }
    if (C->MatchType == TqxFilterMatchType::fdMatchExact && !IsLongTextType(type)) {
      // A decimal number reaches the server in its own notation.
      const String text = type == TFieldType::ftFMTBcd ? qxdialogs::SqlNumber(Text) : Text;
      return Ref + u"='" + text + u"'";
    }
    return Ref + u" like '" + Text + u"'";
  }

  // Range lines come from RangeLines with the column's Reference, never the upper form, and the
  // logical field name passed twice.
  std::vector<String> RangeCondition(TqxFieldInfo* C, const TqxDBFieldInfo* Info) {
    return qxdialogs::RangeLines(d_, C, Info->FieldType, Info->Size, Info->LogicalFieldName, Info->LogicalFieldName,
                                 ColumnOf(Info).Reference, u"   ", String());
  }

  TqxFilterDialog* d_;
};

}  // namespace

// Every check runs before any change, so a missing data set or field returns with the statement
// and data set untouched.
void TqxFilterDialog::BuildQueryWhere(bool ExecuteQuery, TStrings* ReturnWhereClause) {
  TDataSet* dataSet = GetPrimaryDataSet();
  if (!dataSet) return;
  std::vector<String> conditions;
  if (!TWhereBuilder(this).Build(conditions)) return;

  // The statement is read once here; a null answer still lets the data set close and the clause be
  // built.
  std::unique_ptr<TStrings, void (*)(TStrings*)> sql(qxdialogs::ReadStatement(this), [](TStrings* s) { s->Free(); });
  {
    TFlagScope skip(SkipClearFieldInfo);
    // Closing is skipped when Patch element 4 is set; SkipClearFieldInfo is raised only around the
    // close.
    if (!PatchOn(Patch, 4)) dataSet->Close();
  }
  if (sql) {
    // The first call saves the statement in FOrigSQL; later calls write the saved text back before
    // splicing, so earlier conditions are not spliced on top of each other.
    if (FOrigSQL->Count() > 0) {
      sql->Assign(FOrigSQL);
      qxdialogs::WriteStatement(this, sql.get());
    } else {
      FOrigSQL->Assign(sql.get());
    }
  }
  FSQLWhereClause->Clear();
  for (const String& line : conditions) FSQLWhereClause->Add(line);
  if (ReturnWhereClause) ReturnWhereClause->Assign(FSQLWhereClause);
  // With ExecuteQuery false the clause is returned, but the statement keeps its unspliced text.
  if (!ExecuteQuery) return;

  ParseSQL(FSQLWhereClause);
  if (OnExecuteSQL) OnExecuteSQL(Form, dataSet);
  try {
    TFlagScope skip(SkipClearFieldInfo);
    dataSet->Open();
  } catch (...) {
    if (sql) {
      std::unique_ptr<TStrings, void (*)(TStrings*)> failed(qxdialogs::ReadStatement(this),
                                                            [](TStrings* s) { s->Free(); });
      String text = u"Unable to Execute SQL:\r";
      for (Integer i = 0; failed && i < failed->Count(); ++i) text += failed->Strings(i) + u"\r";
      qxdialogs::Warn(text);
    }
    throw;
  }
}

void TqxFilterDialog::ParseSQL(TStrings* WhereClause) {
  std::unique_ptr<TStrings, void (*)(TStrings*)> sql(qxdialogs::ReadStatement(this), [](TStrings* s) { s->Free(); });
  // Nothing is written when either the statement or the clause is missing or empty.
  if (!sql || sql->Count() == 0 || !WhereClause || WhereClause->Count() == 0) return;
  if (!PatchOn(Patch, 3)) {
    qxdialogs::SpliceByLines(sql.get(), WhereClause);
  } else {
    auto joined = [](TStrings* Lines) {
      String text;
      // Lines are joined with CR LF so the token splice sees one text.
      for (Integer i = 0; i < Lines->Count(); ++i) text += (i ? u"\r\n" : u"") + Lines->Strings(i);
      return text;
    };
    const String text = qxdialogs::SpliceByTokens(joined(sql.get()), joined(WhereClause));
    sql->SetText(text);
  }
  qxdialogs::WriteStatement(this, sql.get());
}

// The data set is not reopened. A dialog being freed leaves the data set
// as it is: its filter stays in force, as a local one does.
void TqxFilterDialog::RestoreStatement() {
  // Restores only a statement that was saved; clearing FOrigSQL afterwards makes the next
  // BuildQueryWhere save afresh.
  if (FOrigSQL->Count() == 0 || ComponentState().Contains(TComponentStateItem::csDestroying)) return;
  std::unique_ptr<TStrings, void (*)(TStrings*)> sql(qxdialogs::ReadStatement(this), [](TStrings* s) { s->Free(); });
  if (sql) {
    sql->Assign(FOrigSQL);
    qxdialogs::WriteStatement(this, sql.get());
  }
  FOrigSQL->Clear();
}
