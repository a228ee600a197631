// The include rule of the tree, checked at every build by
// ferrowick-include-check: a header whose first line reads
//
//   // Internal to <folder>: what it is
//
// (<folder> relative to the repository root, such as platform/ui or
// gridlib/render, ending at the first space or colon, so that a remark in
// brackets may follow it) may be included only by files inside that
// folder, its sub-folders included. A first line that starts with "// Internal" in any
// other form, or a marker whose folder does not hold the header, is a
// problem too, so that a mistyped marker cannot switch the rule off.
//
// Only the files under the checked folders are read as includers (the
// libraries, the program, the tools); tests and benchmarks look inside the
// libraries on purpose and are not checked. Quoted includes resolve from the
// repository root first (the tree's "folder/Header.h" form), then from the
// including file's folder; angle-bracket includes are system headers.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace includecheck {

// Every problem under Root's Folders, one line each ("path:line: what"),
// paths relative to Root; empty when the tree keeps the rule.
std::vector<std::string> CheckIncludes(const std::filesystem::path& Root, const std::vector<std::string>& Folders);

}  // namespace includecheck
