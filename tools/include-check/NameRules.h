// The naming rules of the tree that docs/architecture.md writes down as
// tables, checked at every build by ferrowick-include-check from the text of
// that file, so that the document and the check cannot drift apart.
//
// Namespaces: the table headed "| Library | Namespace |" gives each library
// folder the names its code may open (every name in backticks in the second
// column, the older ones included). Only namespaces opened outside any other
// are checked: anything nested in an allowed one is allowed (`gdi::text`,
// `fb::detail`), and so is a qualified name below one (`namespace ui::menus`).
// Anonymous namespaces are always allowed, as is a header's namespace named
// exactly like the header itself (DBConsts.h opening `DBConsts`: a unit whose
// classic code qualifies its names by the unit). A file belongs to the
// deepest folder of the table that holds it; folders the table does not name
// (the programs under tools/) choose their own.
//
// File prefixes: the table headed "| Folder | Files | Extend |" says which
// class a file of a folder extends by the start of its name (`QxGrid*` extends
// `TqxCustomDBGrid`). A file whose name starts with one of the folder's
// prefixes (the longest that fits) may define no member of a class that the
// folder's other rows name (a member of a nested class counts for its outer
// class); members of other classes are its own business. A definition is a
// qualified name followed by "(" outside every brace, so base calls in bodies
// and qualified return types are none; a file is reported once, at its first.
//
// Neither table can lose a row unseen. Every library folder under the
// checked folders needs a namespace row of its own: a folder whose
// CMakeLists.txt calls ferrowick_library, or add_library with no
// add_executable (a program's folder may keep a library for its test and is
// no library folder; app, with both ferrowick_library and the program, is
// one); commands are read case-blind, comments skipped. A folder that the
// file-prefix table names needs at least two rows, each row's prefix must
// start a file's name in its folder, and the table must have a row. A
// library folder without its row is reported as
// "folder: library folder has no row in the namespace table (...)".
//
// Both read code the way a compiler would see its braces: comments, string
// and character literals (raw strings and digit separators included) and
// preprocessor lines are skipped, so a brace or a name inside them counts for
// nothing. A missing table, an empty row or a row whose folder does not exist
// is a problem itself, so that a slip in the document cannot switch a rule
// off.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace includecheck {

// Every problem with the two tables' rules under Root's Folders, one line
// each ("path:line: what"), paths relative to Root; the tables are read from
// Root/docs/architecture.md. Empty when the tree keeps the rules.
std::vector<std::string> CheckNames(const std::filesystem::path& Root, const std::vector<std::string>& Folders);

}  // namespace includecheck
