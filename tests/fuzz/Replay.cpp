// Runs every seed (corpus/<target>/) and every kept input that once broke a
// target (regressions/<target>/) of one folder of tests/fuzz through its
// target, so the ordinary test build covers what the fuzzers found without
// clang or libFuzzer. A target reports a broken invariant by an exception
// (FuzzFail) or by aborting; an abort names the input before the program
// ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "FuzzTarget.h"
#include "Replay.h"

namespace fs = std::filesystem;

namespace {

struct TTarget {
  std::string Name;
  TFuzzEntry Run;
  TFuzzInit Init;
};

void PrintTo(const TTarget& t, std::ostream* os) { *os << t.Name; }

std::vector<TTarget>& Targets() {
  static std::vector<TTarget> targets;
  return targets;
}

const char* const kFolders[] = {"corpus", "regressions"};
const fs::path kGroup = kFuzzFolder;

// The files of <folder>/<target>/, sorted.
std::vector<fs::path> InputsOf(const std::string& target, const char* folder) {
  std::vector<fs::path> files;
  const fs::path dir = kGroup / folder / target;
  if (fs::is_directory(dir))
    for (const auto& f : fs::recursive_directory_iterator(dir))
      if (f.is_regular_file()) files.push_back(f.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The input being replayed, for the abort handler (which may only write).
char currentInput[4096];

extern "C" void NameInputAndAbort(int) {
  const char prefix[] = "\nfuzz target aborted on ";
  (void)!write(2, prefix, sizeof prefix - 1);
  (void)!write(2, currentInput, std::strlen(currentInput));
  (void)!write(2, "\n", 1);
  std::signal(SIGABRT, SIG_DFL);
  std::raise(SIGABRT);
}

class FuzzReplay : public ::testing::TestWithParam<TTarget> {};

TEST_P(FuzzReplay, EverySeedAndKeptInputIsReadSafely) {
  const TTarget& target = GetParam();
  EXPECT_FALSE(InputsOf(target.Name, "corpus").empty()) << "the target has no seeds";
  if (target.Init) {
    int argc = 1;
    char name[] = "replay";
    char* args[] = {name, nullptr};
    char** argv = args;
    target.Init(&argc, &argv);
  }
  const auto previous = std::signal(SIGABRT, NameInputAndAbort);
  for (const char* folder : kFolders) {
    for (const fs::path& file : InputsOf(target.Name, folder)) {
      SCOPED_TRACE(file.string());
      const std::string path = file.string();
      std::snprintf(currentInput, sizeof currentInput, "%s", path.c_str());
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
  std::signal(SIGABRT, previous);
}

// Test names carry the folder: several folders have a target of one name.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(Targets()),
                         [](const ::testing::TestParamInfo<TTarget>& info) {
                           return kGroup.filename().string() + "_" + info.param.Name;
                         });

class FuzzCorpora : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzCorpora, EveryInputFolderBelongsToATarget) {
  std::set<std::string> names;
  for (const TTarget& t : Targets()) names.insert(t.Name);
  for (const char* folder : kFolders) {
    const fs::path dir = kGroup / folder;
    if (!fs::is_directory(dir)) continue;
    for (const auto& sub : fs::directory_iterator(dir))
      EXPECT_TRUE(sub.is_directory() && names.count(sub.path().filename().string()))
          << sub.path() << " is no target's input folder";
  }
}

INSTANTIATE_TEST_SUITE_P(Folder, FuzzCorpora, ::testing::Values(kGroup.filename().string()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace

bool RegisterFuzzTarget(const char* Name, TFuzzEntry Run, TFuzzInit Init) {
  Targets().push_back({Name, Run, Init});
  return true;
}
