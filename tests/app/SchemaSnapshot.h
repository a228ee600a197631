// A picture of a database's own metadata, read straight from the system
// tables (tables with their columns, keys and descriptions, indexes in
// creation order, triggers), and the difference between two pictures as
// text lines, one object per line, for comparing with expected listings.
#pragma once

#include <map>
#include <vector>

#include "platform/db/fb/FbClient.h"

namespace morvektest {

struct TTablePicture {
  std::vector<String> Columns;  // "NAME TYPE[ NOT NULL]" by position
  std::vector<String> Key;      // primary key columns
  std::map<String, String> Descriptions;
  Integer Format = 0;           // the table's format version
};

struct TSchemaPicture {
  std::map<String, TTablePicture> Tables;
  // Indexes other than constraint indexes: name -> "ON T (A, B)"; and each
  // table's indexes by creation order.
  std::map<String, String> Indexes;
  std::map<String, std::vector<String>> TableIndexes;
  // name -> "ON T AFTER INSERT POSITION 1 ACTIVE"; and its source text.
  std::map<String, String> Triggers;
  std::map<String, String> TriggerSources;
};

TSchemaPicture TakePicture(fb::Attachment& att);

// What after has that before had not, or has otherwise:
//   "TABLE T" followed by its "  COLUMN ...", "  PRIMARY KEY (...)",
//     "  INDEX ...", "  DESCRIPTION C text" lines, for a new table;
//   "+ COLUMN T.C TYPE", "~ COLUMN T.C TYPE", "+ DESCRIPTION T.C text",
//   "~ FORMAT T" (changed without a visible column change),
//   "+ INDEX I ON T (...)", "~ INDEX ...", "- INDEX ...",
//   "TRIGGER G ON T ...", "~ TRIGGER G ON T ..." (definition or text changed),
//   "- TABLE T", "- COLUMN T.C", "- TRIGGER G".
// Tables come in name order; the lines of one table stay together.
std::vector<String> Changes(const TSchemaPicture& before, const TSchemaPicture& after);

// Lines of a text (a UTF-8 file's contents), without blank lines and lines
// starting with "#".
std::vector<String> ListingLines(const String& text);

}  // namespace morvektest
