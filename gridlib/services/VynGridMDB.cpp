// TVynStringGrid: the result of a query on a desktop database file, through
// the "ADODB.Connection" and "ADODB.RecordSet" automation servers.
//
// Unlike the other loads it changes no cursor and sends no notification;
// the grid is not cleared first. Three things are sounder than pasting
// texts together: the record set and the connection are closed whichever
// call fails (then the failure is raised), the table name is quoted as the
// query language quotes names, and a file name that would end the
// connection string's value early travels between braces.
#include "gridlib/core/VynGrid.h"
#include "platform/automation/Automation.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Utf16.h"

namespace {

// "Name" with its double quotes doubled: the query language's quoted name,
// which holds blanks, brackets and quotes alike. Empty when the name cannot
// be quoted: empty, or holding a NUL (the statement would end there) or
// half a surrogate pair (it would name another table).
String QuotedTableName(StringView Table) {
  if (Table.empty()) return String();
  String q = u"\"";
  for (std::size_t i = 0; i < Table.size(); ++i) {
    const Char c = Table[i];
    if (c == u'\0') return String();
    if (IsSurrogate(c)) {
      if (!IsSurrogatePairAt(Table, i)) return String();
      q += c;
      q += Table[++i];
      continue;
    }
    if (c == u'"') q += u'"';
    q += c;
  }
  return q + u"\"";
}

// The connection string's value: as it is, or between braces (with "}"
// doubled) when ";", braces or blanks at either end would change it.
String ConnectionValue(const String& Value) {
  const bool plain =
      Value.find_first_of(u";{}") == String::npos && (Value.empty() || (Value.front() != u' ' && Value.back() != u' '));
  if (plain) return Value;
  String v = u"{";
  for (Char c : Value) {
    v += c;
    if (c == u'}') v += u'}';
  }
  return v + u"}";
}

// Closes an automation object without letting a failure of its own hide
// the caller's.
void CloseQuietly(Variant& Object) {
  try {
    Object.OleProcedure(u"Close");
  } catch (Exception&) {
  }
}

}  // namespace

void TVynStringGrid::LoadFromMDBTable(const String& Filename, const String& Table) {
  const String quoted = QuotedTableName(Table);
  if (quoted.empty()) throw EVynGridError(u"Table name \"" + Table + u"\" cannot be quoted");
  LoadFromMDBSQL(Filename, u"SELECT * FROM " + quoted);
}

void TVynStringGrid::LoadFromMDBSQL(const String& Filename, const String& SQL) {
  Variant connection = CreateOleObject(u"ADODB.Connection");
  Variant records;
  bool connectionOpen = false, recordsOpen = false;
  BeginUpdate();
  try {
    connection.OleProcedure(u"Open", {u"Driver={Microsoft Access Driver (*.mdb)};DBQ=" + ConnectionValue(Filename)});
    connectionOpen = true;
    records = CreateOleObject(u"ADODB.RecordSet");
    records.OlePropertySet(u"ActiveConnection", connection);
    records.OleProcedure(u"Open", {SQL});
    recordsOpen = true;

    Variant fields = records.OlePropertyGet(u"Fields");
    const Integer n = fields.OlePropertyGet(u"Count").AsInteger();
    const Integer fixedCols = FixedCols(), fixedRows = FixedRows();
    SetColCount(fixedCols + n);
    // Each field once: its object answers the current record's value.
    std::vector<Variant> field;
    for (Integer i = 0; i < n; ++i) field.push_back(records.OlePropertyGet(u"Fields", {i}));
    if (fixedRows > 0)
      for (Integer i = 0; i < n; ++i)
        SetCells(fixedCols + i, fixedRows - 1, VarToStr(field[std::size_t(i)].OlePropertyGet(u"Name")));
    const Integer count = records.OlePropertyGet(u"RecordCount").AsInteger();
    if (count > 0) SetRowCount(fixedRows + count);
    for (Integer r = fixedRows; !records.OlePropertyGet(u"Eof").AsBoolean(); ++r) {
      if (r >= RowCount()) SetRowCount(r + 1);
      for (Integer i = 0; i < n; ++i) {
        Variant& f = field[std::size_t(i)];
        if (f.OlePropertyGet(u"ActualSize").AsInteger() <= 0) {
          LoadCell(fixedCols + i, r, String());
          continue;
        }
        const Variant v = f.OlePropertyGet(u"Value");
        // A text is stored as it is, without a copy.
        if (const String* text = VarStringPtr(v)) LoadCell(fixedCols + i, r, *text);
        else LoadCell(fixedCols + i, r, VarToStr(v));
      }
      records.OleProcedure(u"MoveNext");
    }
    recordsOpen = false;
    records.OleProcedure(u"Close");
    connectionOpen = false;
    connection.OleProcedure(u"Close");
  } catch (...) {
    if (recordsOpen) CloseQuietly(records);
    if (connectionOpen) CloseQuietly(connection);
    EndUpdate();
    throw;
  }
  EndUpdate();
}
