// Runs every seed and every kept regression input of the fuzz targets
// through its target (FuzzTarget.h), so the ordinary test build covers what
// the fuzzers found without clang or libFuzzer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "FuzzTarget.h"

namespace fs = std::filesystem;

namespace {

struct TTarget {
  std::string Name;
  TFuzzFunction Run;
};

void PrintTo(const TTarget& t, std::ostream* os) { *os << t.Name; }

std::vector<TTarget>& Targets() {
  static std::vector<TTarget> targets;
  return targets;
}

const char* const kFolders[] = {"corpus", "regressions"};

// The groups of these targets: the folders of tests/fuzz without a build
// file of their own (those replay their seeds themselves).
std::vector<fs::path> Groups() {
  std::vector<fs::path> groups;
  for (const auto& e : fs::directory_iterator(FERROWICK_FUZZ_DIR))
    if (e.is_directory() && !fs::exists(e.path() / "CMakeLists.txt")) groups.push_back(e.path());
  return groups;
}

// The files of <group>/<folder>/<target>/ in every group, sorted.
std::vector<fs::path> InputsOf(const std::string& target, const std::string& folder) {
  std::vector<fs::path> files;
  for (const fs::path& group : Groups()) {
    const fs::path dir = group / folder / target;
    if (!fs::is_directory(dir)) continue;
    for (const auto& f : fs::recursive_directory_iterator(dir))
      if (f.is_regular_file()) files.push_back(f.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FuzzReplay : public ::testing::TestWithParam<TTarget> {};

TEST_P(FuzzReplay, EverySeedAndKeptInputIsReadSafely) {
  const TTarget& target = GetParam();
  EXPECT_FALSE(InputsOf(target.Name, "corpus").empty()) << "the target has no seeds";
  for (const char* folder : kFolders) {
    for (const fs::path& file : InputsOf(target.Name, folder)) {
      SCOPED_TRACE(file.string());
      const std::vector<std::uint8_t> bytes = ReadBytes(file);
      try {
        target.Run(bytes.data(), bytes.size());
      } catch (const TFuzzFailure& e) {
        ADD_FAILURE() << e.what();
      } catch (const std::exception& e) {
        ADD_FAILURE() << "an exception escaped (" << typeid(e).name() << "): " << e.what();
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(Targets()),
                         [](const ::testing::TestParamInfo<TTarget>& info) { return info.param.Name; });

TEST(FuzzCorpora, EveryInputFolderBelongsToATarget) {
  std::set<std::string> names;
  for (const TTarget& t : Targets()) EXPECT_TRUE(names.insert(t.Name).second) << "two targets named " << t.Name;
  for (const fs::path& group : Groups()) {
    for (const char* folder : kFolders) {
      const fs::path dir = group / folder;
      if (!fs::is_directory(dir)) continue;
      for (const auto& sub : fs::directory_iterator(dir))
        EXPECT_TRUE(sub.is_directory() && names.count(sub.path().filename().string()))
            << sub.path() << " is no target's input folder";
    }
  }
}

}  // namespace

bool RegisterFuzzTarget(const char* Name, TFuzzFunction Run) {
  Targets().push_back({Name, Run});
  return true;
}
