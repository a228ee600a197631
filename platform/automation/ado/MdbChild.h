// Internal to platform/automation: what the desktop database reader's child
// process does (MdbChild.cpp, the one file that speaks to mdbtools).
#pragma once

#include <cstdint>
#include <string>

namespace fw::ado {

// Opens the database file with mdbtools and runs the query, writing its
// result to the file Fd (QueryResult.h) and giving "W"; or giving the
// failure's bytes. An empty query only opens the file and reads its list of
// tables: "K" when that works. At most MaxValues values (fields x records)
// are read, and no more than MaxBytes written. Runs in a child: it leaves
// mdbtools' memory as it is.
std::string ReadDatabase(const std::string& Path, const std::string& Query, std::int64_t MaxValues,
                         std::int64_t MaxBytes, int Fd);

}  // namespace fw::ado
