// ferrowick-include-check ROOT STAMP FOLDER...
//
// Reads every header and source under ROOT's FOLDERs and fails (exit 1,
// each problem on standard error) when one includes a header internal to
// another folder or a header's internal marker is malformed
// (IncludeRules.h), or when one breaks the namespace table or the file-prefix
// table of ROOT/docs/architecture.md (NameRules.h). On success it writes
// STAMP, which the build keeps as the check's output.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/include-check/IncludeRules.h"
#include "tools/include-check/NameRules.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: ferrowick-include-check ROOT STAMP FOLDER...\n");
    return 2;
  }
  const std::vector<std::string> folders(argv + 3, argv + argc);
  std::remove(argv[2]);
  std::vector<std::string> problems = includecheck::CheckIncludes(argv[1], folders);
  for (std::string& p : includecheck::CheckNames(argv[1], folders)) problems.push_back(std::move(p));
  for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
  if (!problems.empty()) {
    std::fprintf(stderr,
                 "ferrowick-include-check: %zu problem(s) with the include, namespace or file-prefix rules "
                 "(docs/architecture.md)\n",
                 problems.size());
    return 1;
  }
  std::ofstream(argv[2]) << "ok\n";
  return 0;
}
