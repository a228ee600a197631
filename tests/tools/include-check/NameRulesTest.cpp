// The namespace and file-prefix rules on a small tree whose document holds
// its own tables: which namespaces a folder may open, which class a file's
// name lets it extend, and tables that would switch a rule off unseen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tools/include-check/NameRules.h"

namespace {

// tools is checked, yet the table has no row for tools/prog; its files may then open any
// namespace, as the tools/prog/Main.cpp case shows.
const std::vector<std::string> kChecked = {"lib", "app", "grid", "tools"};

// A row names a folder in backticks, and every backticked name in the second cell is one of its
// namespaces; the prose around them ("older:", "the server") is skipped, so lib allows lib and
// old, and app allows app and app::srv.
constexpr const char* kNamespaceTable =
    "| Library | Namespace |\n"
    "| --- | --- |\n"
    "| `lib` | `lib` (older: `old`) |\n"
    "| `lib/deep` | `deep` |\n"
    "| `app` | `app`, the server `app::srv` |\n";

// grid is split in two: files starting with Grid extend TCustom, files starting with GridPub
// extend TPub, and the longer prefix wins for a GridPub file.
constexpr const char* kPrefixTable =
    "| Folder | Files | Extend |\n"
    "| --- | --- | --- |\n"
    "| `grid` | `Grid*` | `TCustom` |\n"
    "| `grid` | `GridPub*` | `TPub` |\n";

// The folders of the tables: lib, lib/deep and app build libraries (app a
// program too), grid is a plain folder with one file of each prefix, and the
// program under tools keeps a small library of its own for its test.
void WriteTree(const testsupport::TempFolder& Dir) {
  for (const char* keep : {"lib/deep/.keep", "app/.keep", "tools/prog/.keep"}) Dir.Write(keep, "");
  Dir.Write("lib/CMakeLists.txt", "ferrowick_library(lib PUBLIC core)\n");
  Dir.Write("lib/deep/CMakeLists.txt", "ferrowick_library(deep PUBLIC lib)\n");
  Dir.Write("app/CMakeLists.txt", "ferrowick_library(app_lib PUBLIC lib)\nadd_executable(App main.cpp)\n");
  // tools/prog calls add_library beside add_executable yet needs no row, since the fixture case in
  // the last test expects no problems; tools/both, calling ferrowick_library beside
  // add_executable, does need one.
  Dir.Write("tools/prog/CMakeLists.txt", "add_library(prog_scenes STATIC Scenes.cpp)\nadd_executable(prog main.cpp)\n");
  // One empty file per prefix, so each prefix row has a file to match; a row whose prefix matches
  // nothing is a problem.
  Dir.Write("grid/GridLines.cpp", "");
  Dir.Write("grid/GridPubInput.cpp", "");
}

struct TCase {
  const char* File;
  const char* Text;
  const char* Problem;  // nullptr: allowed
};

class NameRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteTree(dir_);
    WriteDoc(std::string("# Architecture\n\nThe namespaces:\n\n") + kNamespaceTable + "\nThe grid's files:\n\n" +
             kPrefixTable + "\nMore text.\n");
  }
  // Overwrites the document, so a later call replaces the fixture's tables.
  void WriteDoc(const std::string& Text) { dir_.Write("docs/architecture.md", Text); }
  std::vector<std::string> Check() { return includecheck::CheckNames(dir_.Path(), kChecked); }

  // Writes every case and expects exactly their problems.
  void ExpectProblems(const std::vector<TCase>& Cases) {
    std::vector<std::string> want;
    for (const TCase& c : Cases) {
      dir_.Write(c.File, c.Text);
      if (c.Problem) want.push_back(c.Problem);
    }
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Check(), want);
  }

  testsupport::TempFolder dir_{"ferrowick-name-rules"};
};

TEST_F(NameRulesTest, AFolderOpensOnlyItsOwnNamespacesAtTheTop) {
  ExpectProblems({
      {"lib/A.h", "#pragma once\nnamespace lib {\nint a;\n}  // namespace lib\n", nullptr},
      {"lib/B.cpp", "namespace lib::inner {\n}\n", nullptr},
      {"lib/C.cpp", "namespace old {\nnamespace anything {\n}\n}\n", nullptr},
      {"lib/D.cpp", "namespace {\nnamespace helpers {\n}\n}\n", nullptr},
      {"lib/E.cpp", "namespace fs = std::filesystem;\nusing namespace std;\ninline namespace lib {}\n", nullptr},
      {"tools/prog/Main.cpp", "namespace prog {\n}\n", nullptr},
      {"app/Server.cpp", "namespace app::srv::detail {\n}\n", nullptr},
      {"app/Search.h", "#pragma once\n\nnamespace app_search {\n}\n",
       "app/Search.h:3: namespace app_search is not one of app's (app, app::srv; docs/architecture.md)"},
      {"lib/Near.cpp", "namespace libx {}\n",
       "lib/Near.cpp:1: namespace libx is not one of lib's (lib, old; docs/architecture.md)"},
      {"lib/Near2.cpp", "namespace lib2::lib {}\n",
       "lib/Near2.cpp:1: namespace lib2::lib is not one of lib's (lib, old; docs/architecture.md)"},
      // The deepest folder of the table decides.
      {"lib/deep/Inner.cpp", "namespace deep {}\nnamespace lib {}\n",
       "lib/deep/Inner.cpp:2: namespace lib is not one of lib/deep's (deep; docs/architecture.md)"},
      // Only at the top: a body's braces are counted.
      {"lib/Body.cpp", "void f() {\n  struct S {\n  };\n}\nnamespace body {\n}\n",
       "lib/Body.cpp:5: namespace body is not one of lib's (lib, old; docs/architecture.md)"},
  });
}

TEST_F(NameRulesTest, AHeaderMayOpenANamespaceNamedExactlyLikeItself) {
  // Only a header may use its own name: Consts.h may open Consts while Consts.cpp may not, and
  // Table.h may not open table because the case differs.
  ExpectProblems({
      {"lib/Consts.h", "#pragma once\nnamespace Consts {\ninline int A = 1;\n}\n", nullptr},
      {"lib/Consts.cpp", "namespace Consts {\n}\n",
       "lib/Consts.cpp:1: namespace Consts is not one of lib's (lib, old; docs/architecture.md)"},
      {"lib/Table.h", "namespace table {\n}\n",
       "lib/Table.h:1: namespace table is not one of lib's (lib, old; docs/architecture.md)"},
  });
}

TEST_F(NameRulesTest, BracesAndNamesInCommentsLiteralsAndDirectivesCountForNothing) {
  // Each line would open a namespace or a brace if it were code; the real
  // namespace after them is still seen at the top, on its own line.
  ExpectProblems({{"lib/Noise.cpp",
                   "// namespace c1 {\n"
                   "/* namespace c2 {\n"
                   "   { */\n"
                   "const char* s = \"namespace s1 { \\\" {\";\n"
                   "const char16_t* u = u\"{\";\n"
                   "const char* r = R\"x(a \" namespace r1 {\n"
                   " )\" { )x\";\n"
                   "#define OPEN(NS) namespace NS { \\\n"
                   "  {\n"
                   "struct K { int n = 1'000; };\n"
                   "char c = '{', q = '\\'';\n"
                   "namespace wrong {\n"
                   "}\n",
                   "lib/Noise.cpp:12: namespace wrong is not one of lib's (lib, old; docs/architecture.md)"}});
}

TEST_F(NameRulesTest, AFileExtendsOnlyTheClassItsNameStartsWith) {
  ExpectProblems({
      // A base call inside a body is no definition.
      {"grid/GridLines.cpp", "void TCustom::Paint() {\n  TPub::Paint();\n}\n", nullptr},
      {"grid/GridBad.cpp",
       "// TPub::Show() is the published grid's.\nint TCustom::A() { return 0; }\n\nvoid\nTPub::Show(int a) {}\n"
       "void TPub::Hide() {}\n",
       "grid/GridBad.cpp:5: defines TPub::Show, but a Grid* file extends TCustom and TPub's members go in GridPub* "
       "files (docs/architecture.md)"},
      // The longest prefix decides; a nested class belongs to its outer one.
      {"grid/GridPubInput.cpp", "void TPub::KeyDown() {}\nTCustom::TScope::TScope() {}\n",
       "grid/GridPubInput.cpp:2: defines TCustom::TScope::TScope, but a GridPub* file extends TPub and TCustom's "
       "members go in Grid* files (docs/architecture.md)"},
      // A qualified return type is no definition of that class's member.
      {"grid/GridPubState.cpp", "TCustom::TState TPub::State() const { return {}; }\nTPub::~TPub() {}\n", nullptr},
      // Other classes, and files with neither prefix, are free.
      {"grid/GridEditor.cpp", "void TEdit::Key() {}\n", nullptr},
      {"grid/Unit.cpp", "void TPub::A() {}\nvoid TCustom::B() {}\n", nullptr},
  });
}

TEST_F(NameRulesTest, ATableThatCannotBeReadIsAProblem) {
  const struct {
    std::string Doc;
    const char* Problem;  // the start of the one problem
  } cases[] = {
      {std::string("no tables at all\n") + kPrefixTable, "docs/architecture.md:1: no namespace table"},
      {std::string(kNamespaceTable) + "\n", "docs/architecture.md:1: no file-prefix table"},
      {std::string(kNamespaceTable) + "| `gone` | `gone` |\n\n" + kPrefixTable,
       "docs/architecture.md:6: names gone, which is no folder"},
      {std::string(kNamespaceTable) + "| `lib/deep` | none |\n\n" + kPrefixTable,
       "docs/architecture.md:6: a namespace row reads"},
      {std::string(kNamespaceTable) + "\n" + kPrefixTable + "| `grid` | `Grid` | `TCustom` |\n",
       "docs/architecture.md:11: a file-prefix row reads"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Doc);
    // All cases share the fixture's tree; only the document changes between them.
    WriteDoc(c.Doc);
    const std::vector<std::string> problems = Check();
    // Exactly one problem per broken document, so an unreadable table must not also set off the
    // folder checks.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind(c.Problem, 0), 0u) << problems[0];
  }
}

TEST_F(NameRulesTest, EveryLibraryFolderHasItsNamespaceRowAndTheGridItsPrefixRows) {
  // The leading newline keeps the prefix table apart from the namespace table before it.
  const std::string prefixes = std::string("\n") + kPrefixTable;
  const struct {
    const char* Name;
    std::string Doc;                                         // empty: the fixture's document
    std::vector<std::pair<const char*, const char*>> Files;  // written into the tree
    std::vector<std::string> Problems;
  } cases[] = {
      {"the fixture keeps every rule", "", {}, {}},
      {"a deleted row of a nested library",
       "| Library | Namespace |\n| --- | --- |\n| `lib` | `lib` (older: `old`) |\n| `app` | `app`, the server "
       "`app::srv` |\n" +
           prefixes,
       {},
       {"lib/deep: library folder has no row in the namespace table (docs/architecture.md)"}},
      {"a deleted row of a top library",
       "| Library | Namespace |\n| --- | --- |\n| `lib` | `lib` (older: `old`) |\n| `lib/deep` | `deep` |\n" + prefixes,
       {},
       {"app: library folder has no row in the namespace table (docs/architecture.md)"}},
      {"new library folders without a row",
       "",
       {{"lib/newlib/CMakeLists.txt", "# A new floor.\nferrowick_library(newlib PUBLIC lib)\n"},
        {"plugin/CMakeLists.txt", "Add_Library (Plugin SHARED Plugin.cpp)\n"},
        {"tools/shared/CMakeLists.txt", "ferrowick_library(shared PUBLIC lib)\n"}},
       {"lib/newlib: library folder has no row in the namespace table (docs/architecture.md)",
        "plugin: library folder has no row in the namespace table (docs/architecture.md)",
        "tools/shared: library folder has no row in the namespace table (docs/architecture.md)"}},
      {"folders that build no library need no row",
       "",
       {{"tools/CMakeLists.txt",
         "# Each sub-folder is a program: add_library(x) is not called here.\nadd_subdirectory(prog)\n"},
        {"tools/other/CMakeLists.txt", "add_executable(other main.cpp)\n"},
        {"lib/gen/CMakeLists.txt", "set(my_add_library 1)\nferrowick_library_sources(x)\n"}},
       {}},
      {"a program folder holding a library of the tree's kind is a library folder",
       "",
       {{"tools/both/CMakeLists.txt", "ferrowick_library(both_lib PUBLIC lib)\nadd_executable(both main.cpp)\n"}},
       {"tools/both: library folder has no row in the namespace table (docs/architecture.md)"}},
      {"a deleted prefix row leaves its folder one",
       std::string(kNamespaceTable) +
           "\n| Folder | Files | Extend |\n| --- | --- | --- |\n| `grid` | `Grid*` | `TCustom` |\n",
       {},
       {"docs/architecture.md:9: grid has one row in the file-prefix table; a folder split by its files' names needs a "
        "row for each class"}},
      {"every prefix row deleted",
       std::string(kNamespaceTable) + "\n| Folder | Files | Extend |\n| --- | --- | --- |\n\nMore text.\n",
       {},
       {"docs/architecture.md:7: the file-prefix table has no rows"}},
      {"a prefix row whose files are gone",
       std::string(kNamespaceTable) + prefixes + "| `grid` | `GridOld*` | `TOld` |\n",
       {},
       {"docs/architecture.md:11: no file under grid starts with GridOld"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh tree per case, so the files written for one case cannot reach the next.
    testsupport::TempFolder tree{"ferrowick-name-rules"};
    WriteTree(tree);
    tree.Write("docs/architecture.md", c.Doc.empty() ? std::string(kNamespaceTable) + prefixes : c.Doc);
    // Add_Library with odd case and a space before the parenthesis still marks plugin as a library
    // folder, while add_library inside a CMake comment, a variable named my_add_library and
    // ferrowick_library_sources do not mark theirs.
    for (const auto& [file, text] : c.Files) tree.Write(file, text);
    // plugin joins the checked folders here, and every case expects its problems in this order.
    EXPECT_EQ(includecheck::CheckNames(tree.Path(), {"lib", "app", "grid", "tools", "plugin"}), c.Problems);
  }
}

}  // namespace
