// The window system (platform/ui/winsys) sits below the framework's control
// classes: none of its files reaches a framework header, directly or
// through the headers of platform/ui it includes. A framework header is
// Controls.h or any header of platform/ui that includes it, however deep.
// The check reads the sources' include lines, so it holds for every build.
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = FERROWICK_SOURCE_DIR;
const std::string kFrameworkRoot = "platform/ui/Controls.h";

// The headers of platform/ui a file includes by their repository path.
std::vector<std::string> UiIncludes(const std::string& file) {
  static const std::regex include(R"(^\s*#\s*include\s*"(platform/ui/[^"]+)\")");
  std::vector<std::string> out;
  std::ifstream in(kRoot / file);
  std::string line;
  std::smatch m;
  while (std::getline(in, line))
    if (std::regex_search(line, m, include)) out.push_back(m[1]);
  return out;
}

// The chain of includes from `file` to a header in `targets`, or nothing.
std::optional<std::vector<std::string>> ChainTo(const std::string& file, const std::set<std::string>& targets) {
  std::map<std::string, std::string> cameFrom{{file, ""}};
  std::vector<std::string> todo{file};
  while (!todo.empty()) {
    std::string at = todo.back();
    todo.pop_back();
    for (const std::string& next : UiIncludes(at)) {
      if (cameFrom.count(next)) continue;
      cameFrom[next] = at;
      if (targets.count(next)) {
        std::vector<std::string> chain{next};
        for (std::string p = at; !p.empty(); p = cameFrom[p]) chain.insert(chain.begin(), p);
        return chain;
      }
      todo.push_back(next);
    }
  }
  return std::nullopt;
}

std::set<std::string> FrameworkHeaders() {
  std::set<std::string> out{kFrameworkRoot};
  for (const auto& e : fs::directory_iterator(kRoot / "platform/ui")) {
    if (e.path().extension() != ".h") continue;
    std::string h = "platform/ui/" + e.path().filename().string();
    if (ChainTo(h, {kFrameworkRoot})) out.insert(h);
  }
  return out;
}

std::string Joined(const std::vector<std::string>& chain) {
  std::string s;
  for (const auto& c : chain) s += (s.empty() ? "" : " -> ") + c;
  return s;
}

TEST(WinsysIncludes, TheFrameworkHeadersAreKnownByWhatTheyInclude) {
  std::set<std::string> framework = FrameworkHeaders();
  for (const char* h : {"platform/ui/Controls.h", "platform/ui/StdCtrls.h", "platform/ui/Forms.h",
                        "platform/ui/Menus.h"})
    EXPECT_TRUE(framework.count(h)) << h;
  for (const char* h : {"platform/ui/Windows.h", "platform/ui/MenuApi.h", "platform/ui/WindowMessageTable.h"})
    EXPECT_FALSE(framework.count(h)) << h;
}

TEST(WinsysIncludes, NoFileOfTheWindowSystemReachesAFrameworkHeader) {
  std::set<std::string> framework = FrameworkHeaders();
  int files = 0;
  for (const auto& e : fs::directory_iterator(kRoot / "platform/ui/winsys")) {
    std::string ext = e.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    ++files;
    std::string file = "platform/ui/winsys/" + e.path().filename().string();
    if (auto chain = ChainTo(file, framework)) ADD_FAILURE() << Joined(*chain);
  }
  EXPECT_GT(files, 0) << "no sources found under " << (kRoot / "platform/ui/winsys");
}

}  // namespace
