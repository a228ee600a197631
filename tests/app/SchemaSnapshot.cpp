/*
 * Reads a Firebird database's user metadata from its system tables into a TSchemaPicture and turns
 * two such pictures into text lines that tests can compare with expected listings. TakePicture
 * runs all its queries in one transaction, so the picture reflects a single state of the database.
 * Changes relies on the text formats TakePicture writes: each index and trigger line starts with
 * "ON <table> ", and the table name is cut out of it at offset 3. ListingLines turns an expected
 * listing file's text into lines of the same form.
 */
#include "SchemaSnapshot.h"

#include <algorithm>
#include <set>

#include "platform/core/SysUtils.h"

namespace morvektest {

namespace {

// Null becomes the empty string, and trailing blanks are trimmed so that names padded to their
// column width compare equal to plain names.
String Text(const fb::Value& v) { return v.IsNull() ? String() : TrimRight(v.AsText()); }
// Null counts as 0, so a missing flag reads as off.
Int64 Int(const fb::Value& v) { return v.IsNull() ? 0 : v.AsInt64(); }

// Only the CHAR and VARCHAR spellings carry the length. Any code not handled here comes out as
// "TYPE n", so an unknown type still shows up and still compares.
String TypeName(Int64 type, Int64 length) {
  switch (type) {
    case 7: return u"SMALLINT";
    case 8: return u"INTEGER";
    case 10: return u"FLOAT";
    case 12: return u"DATE";
    case 13: return u"TIME";
    case 14: return u"CHAR(" + IntToStr(length) + u")";
    case 16: return u"BIGINT";
    case 23: return u"BOOLEAN";
    case 27: return u"DOUBLE PRECISION";
    case 35: return u"TIMESTAMP";
    case 37: return u"VARCHAR(" + IntToStr(length) + u")";
    case 261: return u"BLOB";
  }
  return u"TYPE " + IntToStr(type);
}

// Codes outside 1..6 fall back to "TYPE n" in the same way as TypeName.
String TriggerKind(Int64 type) {
  switch (type) {
    case 1: return u"BEFORE INSERT";
    case 2: return u"AFTER INSERT";
    case 3: return u"BEFORE UPDATE";
    case 4: return u"AFTER UPDATE";
    case 5: return u"BEFORE DELETE";
    case 6: return u"AFTER DELETE";
  }
  return u"TYPE " + IntToStr(type);
}

// {"A", "B"} gives "A, B"; an empty vector gives the empty string, so a caller's parentheses would
// read "()".
String Join(const std::vector<String>& names) {
  String s;
  for (const String& n : names) s += (s.empty() ? u"" : u", ") + n;
  return s;
}

// "NAME TYPE..." -> NAME
String ColumnName(const String& line) { return line.substr(0, line.find(u' ')); }
// A line with no space has no type part and yields the empty string.
String ColumnRest(const String& line) {
  const auto p = line.find(u' ');
  return p == String::npos ? String() : line.substr(p + 1);
}

}  // namespace

TSchemaPicture TakePicture(fb::Attachment& att) {
  TSchemaPicture p;
  fb::Transaction tr = att.StartTransaction();

  for (const fb::Row& r : att.Execute(tr,
                                      u"SELECT RDB$RELATION_NAME, RDB$FORMAT FROM RDB$RELATIONS "
                                      u"WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")
                              .Rows) {
    // operator[] creates the entry, so every user table gets a picture even if no later query adds
    // columns, a key or indexes to it.
    p.Tables[Text(r[0])].Format = static_cast<Integer>(Int(r[1]));
  }
  for (const fb::Row& r :
       att.Execute(tr,
                   u"SELECT RF.RDB$RELATION_NAME, RF.RDB$FIELD_NAME, F.RDB$FIELD_TYPE, F.RDB$CHARACTER_LENGTH, "
                   u"COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), RF.RDB$DESCRIPTION "
                   u"FROM RDB$RELATION_FIELDS RF "
                   u"JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                   u"JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                   u"WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 "
                   u"ORDER BY RF.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION")
           .Rows) {
    // The query orders rows by field position, so Columns keeps the table's column order.
    TTablePicture& t = p.Tables[Text(r[0])];
    const String name = Text(r[1]);
    // The COALESCE order lets the column's own null flag win over its domain's. Example: "CORP_ID
    // VARCHAR(20) NOT NULL".
    t.Columns.push_back(name + u" " + TypeName(Int(r[2]), Int(r[3])) + (Int(r[4]) ? u" NOT NULL" : u""));
    if (!r[5].IsNull()) t.Descriptions[name] = r[5].AsText();
  }
  for (const fb::Row& r :
       att.Execute(tr,
                   u"SELECT RC.RDB$RELATION_NAME, S.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS RC "
                   u"JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                   u"WHERE RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                   u"ORDER BY RC.RDB$RELATION_NAME, S.RDB$FIELD_POSITION")
           .Rows) {
    // Segments are ordered by field position, so a two-column key keeps its declared order, and
    // Changes compares it as a sequence.
    p.Tables[Text(r[0])].Key.push_back(Text(r[1]));
  }

  // Collects one index across its several segment rows before it is formatted.
  struct Ix {
    String table;
    std::vector<String> columns;
    bool unique = false, descending = false, inactive = false;
  };
  std::map<String, Ix> indexes;
  for (const fb::Row& r :
       att.Execute(tr,
                   u"SELECT I.RDB$INDEX_NAME, I.RDB$RELATION_NAME, COALESCE(I.RDB$UNIQUE_FLAG, 0), "
                   u"COALESCE(I.RDB$INDEX_TYPE, 0), COALESCE(I.RDB$INDEX_INACTIVE, 0), S.RDB$FIELD_NAME "
                   u"FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                   u"WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 AND NOT EXISTS (SELECT 1 FROM "
                   u"RDB$RELATION_CONSTRAINTS RC WHERE RC.RDB$INDEX_NAME = I.RDB$INDEX_NAME) "
                   u"ORDER BY I.RDB$RELATION_NAME, I.RDB$INDEX_ID, S.RDB$FIELD_POSITION")
           .Rows) {
    const String name = Text(r[0]);
    Ix& ix = indexes[name];
    // Only the first segment row of an index sets its attributes and registers it in TableIndexes.
    // Rows come ordered by table and then index id, so each table's list follows index id order.
    // Later rows only append columns.
    if (ix.columns.empty()) {
      ix.table = Text(r[1]);
      ix.unique = Int(r[2]) != 0;
      ix.descending = Int(r[3]) != 0;
      ix.inactive = Int(r[4]) != 0;
      p.TableIndexes[ix.table].push_back(name);
    }
    ix.columns.push_back(Text(r[5]));
  }
  for (const auto& [name, ix] : indexes) {
    // Example: "ON CUSTOMER (CORP_ID, NAME) UNIQUE". The leading "ON " is what Changes strips to
    // find the table.
    p.Indexes[name] = u"ON " + ix.table + u" (" + Join(ix.columns) + u")" + (ix.unique ? u" UNIQUE" : u"") +
                      (ix.descending ? u" DESCENDING" : u"") + (ix.inactive ? u" INACTIVE" : u"");
  }

  for (const fb::Row& r :
       att.Execute(tr,
                   u"SELECT RDB$TRIGGER_NAME, RDB$RELATION_NAME, RDB$TRIGGER_TYPE, RDB$TRIGGER_SEQUENCE, "
                   u"COALESCE(RDB$TRIGGER_INACTIVE, 0), RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS "
                   u"WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")
           .Rows) {
    const String name = Text(r[0]);
    p.Triggers[name] = u"ON " + Text(r[1]) + u" " + TriggerKind(Int(r[2])) + u" POSITION " + IntToStr(Int(r[3])) +
                       (Int(r[4]) ? u" INACTIVE" : u" ACTIVE");
    // The source is kept apart from the header line, so a body-only edit is still seen as a
    // change.
    p.TriggerSources[name] = r[5].IsNull() ? String() : r[5].AsText();
  }
  // Commits the read-only transaction once every query has been read.
  tr.Commit();
  return p;
}

std::vector<String> Changes(const TSchemaPicture& before, const TSchemaPicture& after) {
  std::vector<String> out;
  // Triggers by table, so that they join their table's lines.
  std::map<String, std::vector<String>> triggersOf;
  std::set<String> tables;
  // "ON CUSTOMER AFTER INSERT ..." gives "CUSTOMER". Dropped triggers are grouped under their old
  // table, so they are listed with it.
  for (const auto& [name, line] : after.Triggers) triggersOf[line.substr(3, line.find(u' ', 3) - 3)].push_back(name);
  for (const auto& [name, line] : before.Triggers) {
    if (!after.Triggers.count(name)) triggersOf[line.substr(3, line.find(u' ', 3) - 3)].push_back(name);
  }
  for (const auto& [t, _] : after.Tables) tables.insert(t);
  for (const auto& [t, _] : before.Tables) tables.insert(t);
  // The set yields name order, and it also includes tables known only through triggers, so their
  // trigger lines are not lost.
  for (const auto& [t, _] : triggersOf) tables.insert(t);

  for (const String& table : tables) {
    auto a = after.Tables.find(table);
    auto b = before.Tables.find(table);
    auto indexesOf = [&](const TSchemaPicture& p) {
      auto it = p.TableIndexes.find(table);
      return it == p.TableIndexes.end() ? std::vector<String>() : it->second;
    };
    // A dropped table yields a single line. Its dropped triggers still follow from triggersOf.
    if (a == after.Tables.end()) {
      if (b != before.Tables.end()) out.push_back(u"- TABLE " + table);
    } else if (b == before.Tables.end()) {
      out.push_back(u"TABLE " + table);
      for (const String& c : a->second.Columns) out.push_back(u"  COLUMN " + c);
      if (!a->second.Key.empty()) out.push_back(u"  PRIMARY KEY (" + Join(a->second.Key) + u")");
      for (const String& ix : indexesOf(after)) {
        const String& line = after.Indexes.at(ix);
        // Cutting at the space after the table name drops "ON T", giving lines like "  INDEX IX
        // (A, B) UNIQUE".
        out.push_back(u"  INDEX " + ix + line.substr(line.find(u' ', 3)));
      }
      // Descriptions in column order.
      for (const String& c : a->second.Columns) {
        auto d = a->second.Descriptions.find(ColumnName(c));
        if (d != a->second.Descriptions.end()) out.push_back(u"  DESCRIPTION " + d->first + u" " + d->second);
      }
    } else {
      const TTablePicture& ta = a->second;
      const TTablePicture& tb = b->second;
      std::map<String, String> old;
      // Maps each old column name to its type text. Matched entries are erased below, so what
      // remains afterwards are the dropped columns, listed in name order.
      for (const String& c : tb.Columns) old[ColumnName(c)] = ColumnRest(c);
      bool visible = false;
      for (const String& c : ta.Columns) {
        auto o = old.find(ColumnName(c));
        if (o == old.end()) {
          out.push_back(u"+ COLUMN " + table + u"." + c);
          visible = true;
        } else {
          // Compares only the type and NOT NULL text; a column that merely moved position is not
          // reported.
          if (o->second != ColumnRest(c)) {
            out.push_back(u"~ COLUMN " + table + u"." + c);
            visible = true;
          }
          old.erase(o);
        }
      }
      for (const auto& [name, _] : old) {
        out.push_back(u"- COLUMN " + table + u"." + name);
        visible = true;
      }
      for (const auto& [col, text] : ta.Descriptions) {
        auto o = tb.Descriptions.find(col);
        if (o == tb.Descriptions.end() || o->second != text) {
          out.push_back(String(o == tb.Descriptions.end() ? u"+" : u"~") + u" DESCRIPTION " + table + u"." + col +
                        u" " + text);
        }
      }
      if (ta.Key != tb.Key) out.push_back(u"~ PRIMARY KEY " + table + u" (" + Join(ta.Key) + u")");
      // Example: the format goes from 3 to 4 while every column line matches. That yields "~
      // FORMAT T"; the line is skipped whenever a column line already explains the change.
      if (!visible && ta.Format != tb.Format) out.push_back(u"~ FORMAT " + table);
    }
    // Indexes of a table that existed before.
    if (b != before.Tables.end()) {
      for (const String& ix : indexesOf(after)) {
        auto o = before.Indexes.find(ix);
        if (o == before.Indexes.end()) {
          out.push_back(u"+ INDEX " + ix + u" " + after.Indexes.at(ix));
        } else if (o->second != after.Indexes.at(ix)) {
          out.push_back(u"~ INDEX " + ix + u" " + after.Indexes.at(ix));
        }
      }
      for (const String& ix : indexesOf(before)) {
        if (!after.Indexes.count(ix)) out.push_back(u"- INDEX " + ix);
      }
    }
    auto tg = triggersOf.find(table);
    if (tg != triggersOf.end()) {
      std::vector<String> names = tg->second;
      // Sorting gives a stable order, whatever order the after and before loops added names in.
      std::sort(names.begin(), names.end());
      for (const String& g : names) {
        auto na = after.Triggers.find(g);
        auto nb = before.Triggers.find(g);
        if (na == after.Triggers.end()) {
          out.push_back(u"- TRIGGER " + g);
        } else if (nb == before.Triggers.end()) {
          out.push_back(u"TRIGGER " + g + u" " + na->second);
        } else if (nb->second != na->second || before.TriggerSources.at(g) != after.TriggerSources.at(g)) {
          out.push_back(u"~ TRIGGER " + g + u" " + na->second);
        }
      }
    }
  }
  return out;
}

std::vector<String> ListingLines(const String& text) {
  std::vector<String> out;
  std::size_t start = 0;
  // Using <= lets a last line with no newline still be read. After that line, start becomes size +
  // 1 and the loop ends. Example: "A\n\n# c\nB" gives {"A", "B"}.
  while (start <= text.size()) {
    std::size_t end = text.find(u'\n', start);
    if (end == String::npos) end = text.size();
    String line = TrimRight(StringView(text).substr(start, end - start));
    start = end + 1;
    // Trim guards line[0] against an empty line. Only a "#" in the first column marks a comment,
    // so an indented "#" line is kept.
    if (Trim(line).empty() || line[0] == u'#') continue;
    out.push_back(line);
  }
  return out;
}

}  // namespace morvektest
