// Internal to platform/automation: what the desktop database reader's child
// process does (MdbChild.cpp, the one file that speaks to mdbtools).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fw::ado {

// Opens the database file with mdbtools and runs the query, writing its
// result to the file Fd (QueryResult.h) and giving "W"; or giving the
// failure's bytes. An empty query only opens the file and reads its list of
// tables: "K" when that works. At most MaxValues values (fields x records)
// are read, and no more than MaxBytes written. Runs in a child: it leaves
// mdbtools' memory as it is.
std::string ReadDatabase(const std::string& Path, const std::string& Query, std::int64_t MaxValues,
                         std::int64_t MaxBytes, int Fd);

// The child's decoding of values run in process, on pages (its fuzz
// target's road: a child's coverage never reaches the fuzzer). File is a
// database image whose header page mdbtools opens; no query runs. Each row
// stands for one fetch: its page of File becomes the page buffer (zeros for
// a page past the end) and each column's value lies where the row says, as
// mdbtools leaves a fetched row; long values are looked up in File's
// pages. Gives the result's bytes (QueryResult.h) within MaxValues and
// MaxBytes, or the failure's, as ReadDatabase would write them.
struct TPageColumn {
  std::string Name;
  std::uint8_t Type = 0;  // mdbtools' column type
  int Scale = 0, Precision = 0;
};
struct TPageRow {
  struct TPlace {
    int Start = 0, Length = 0;
  };
  std::uint32_t Page = 0;
  std::vector<TPlace> Values;  // by column; a missing one is Null
};
std::string DecodeRows(const std::string& File, const std::vector<TPageColumn>& Columns,
                       const std::vector<TPageRow>& Rows, std::int64_t MaxValues, std::int64_t MaxBytes);

}  // namespace fw::ado
