// The include rule on a small tree: who may include an internal header,
// and markers that would switch the rule off unseen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tools/include-check/IncludeRules.h"

namespace {

// These are the top folders handed to CheckIncludes; tests is not among them, and the first case
// table expects no problem from tests/a/Test.cpp including the internal header.
const std::vector<std::string> kChecked = {"lib", "app"};

// A tree with one internal header, lib/a/Inner.h, and the files to check.
class IncludeCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The first line "Internal to lib/a:" is the marker that makes Inner.h internal, and Public.h,
    // sitting inside lib/a, includes it without a problem, so SetUp alone adds nothing to any
    // expected list.
    dir_.Write("lib/a/Inner.h", "// Internal to lib/a: the library's parts.\n#pragma once\n");
    dir_.Write("lib/a/Public.h", "// What the library offers.\n#pragma once\n#include \"lib/a/Inner.h\"\n");
  }
  // Each call checks the whole temporary tree, so every file written by SetUp and by the test
  // before the call is checked.
  std::vector<std::string> Check() { return includecheck::CheckIncludes(dir_.Path(), kChecked); }
  testsupport::TempFolder dir_{"ferrowick-include-check"};
};

TEST_F(IncludeCheckTest, OnlyFilesInsideTheNamedFolderIncludeAnInternalHeader) {
  const struct {
    const char* File;
    const char* Text;
    const char* Problem;  // nullptr: allowed
  } cases[] = {
      {"lib/a/Unit.cpp", "#include \"lib/a/Inner.h\"\n", nullptr},
      {"lib/a/sub/Deep.cpp", "#include \"lib/a/Inner.h\"\n", nullptr},
      {"lib/a/Near.cpp", "#include \"Inner.h\"\n", nullptr},
      {"lib/b/Uses.cpp", "#include \"lib/a/Public.h\"\n", nullptr},
      {"lib/b/System.cpp", "#include <lib/a/Inner.h>\n", nullptr},
      {"tests/a/Test.cpp", "#include \"lib/a/Inner.h\"\n", nullptr},
      {"lib/b/Other.cpp", "// one\n  #  include   \"lib/a/Inner.h\"  // two\n",
       "lib/b/Other.cpp:2: includes lib/a/Inner.h, internal to lib/a"},
      {"lib/ab/Prefix.h", "#pragma once\n#include \"lib/a/Inner.h\"\n",
       "lib/ab/Prefix.h:2: includes lib/a/Inner.h, internal to lib/a"},
      {"app/Main.cpp", "#include \"../lib/a/Inner.h\"\n", "app/Main.cpp:1: includes lib/a/Inner.h, internal to lib/a"},
  };
  std::vector<std::string> want;
  for (const auto& c : cases) {
    dir_.Write(c.File, c.Text);
    if (c.Problem) want.push_back(c.Problem);
  }
  // The expected list is sorted before the comparison, so Check has to return its problems in
  // sorted order.
  std::sort(want.begin(), want.end());
  EXPECT_EQ(Check(), want);
}

// The marker sits on a header's first line. A parenthesis after the folder and a trailing slash
// still read; loose wording, a bare "Internal to", words in place of a path, a folder that does
// not exist, or another header's folder (lib/a from lib/c) each give one problem.
TEST_F(IncludeCheckTest, AMarkerThatCannotBeReadOrNamesAnotherFolderIsAProblem) {
  const struct {
    const char* File;
    const char* FirstLine;
    bool Problem;
  } cases[] = {
      {"lib/c/Remark.h", "// Internal to lib/c (and its back ends): parts.", false},
      {"lib/c/Slash.h", "// Internal to lib/c/: parts.", false},
      {"lib/c/Plain.h", "// Nothing internal here.", false},
      {"lib/c/Loose.h", "// Internals of the c library.", true},
      {"lib/c/Bare.h", "// Internal to", true},
      {"lib/c/Words.h", "// Internal to the c library: parts.", true},
      {"lib/c/Missing.h", "// Internal to lib/zz: parts.", true},
      {"lib/c/Elsewhere.h", "// Internal to lib/a: parts.", true},
  };
  std::vector<std::string> want;
  for (const auto& c : cases) {
    dir_.Write(c.File, std::string(c.FirstLine) + "\n#pragma once\n");
    if (c.Problem) want.push_back(c.File);
  }
  std::vector<std::string> got;
  // Only the part before the first ':' is compared, so the message wording is not pinned, but a
  // file with two problems would appear twice and fail the comparison.
  for (const std::string& p : Check()) got.push_back(p.substr(0, p.find(':')));
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
}

}  // namespace
