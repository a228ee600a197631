// The temporary folder and unique names in it, and the global-memory calls
// the program exports under their C names.
#include <dlfcn.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "platform/core/FileUtils.h"
#include "platform/core/TempFiles.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own folder and points TMPDIR at it. SetUp keeps the previous value so that
// TearDown can restore it, or unset TMPDIR when there was none, and later tests see the
// environment as before.
class TempFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = ::getenv("TMPDIR");
    saved_ = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("TMPDIR", dir_.Path().c_str(), 1);
  }
  void TearDown() override {
    if (saved_) ::setenv("TMPDIR", saved_->c_str(), 1);
    else ::unsetenv("TMPDIR");
  }
  // The expected temporary path is the folder with one trailing delimiter.
  std::string Folder() const { return dir_.Path() + "/"; }

  testsupport::TempFolder dir_{"ferrowick-tempfiles"};
  std::optional<std::string> saved_;
};

TEST_F(TempFiles, TheTemporaryFolderIsTmpdirWithItsDelimiterOrSaysWhatItNeeds) {
  Char buf[260];
  // On success the return value is the length written, not counting the terminating zero.
  const DWORD n = GetTempPathW(260, buf);
  EXPECT_EQ(String(buf, n), Utf8ToString(Folder()));
  EXPECT_EQ(n, Folder().size());

  // Too small a buffer: the size needed with the zero, nothing written.
  Char small[4] = {u'x', u'x', u'x', u'x'};
  // The needed size counts the terminating zero, one more than the length returned on success, and
  // the small buffer keeps its x's.
  EXPECT_EQ(GetTempPathW(4, small), Folder().size() + 1);
  EXPECT_EQ(small[0], u'x');

  ::setenv("TMPDIR", (dir_.Path() + "/missing").c_str(), 1);
  // When TMPDIR names a folder that does not exist, the path falls back to /tmp/.
  EXPECT_EQ(String(buf, GetTempPathW(260, buf)), u"/tmp/");
}

TEST_F(TempFiles, ANewNameIsCreatedEmptyAndNeverGivenTwice) {
  const String folder = Utf8ToString(dir_.Path());
  Char name[260];
  std::set<String> names;
  for (int i = 0; i < 20; ++i) {
    // Only the first three characters of the prefix are used. With number 0 a free number is
    // chosen and the file is created, and the name ends in that number as four upper-case hex
    // digits, which the next lines compare with the return value.
    const UINT number = GetTempFileNameW(folder.c_str(), u"_QXextra", 0, name);
    ASSERT_NE(number, 0u);
    const std::string path = StringToUtf8(name);
    EXPECT_TRUE(std::regex_match(path, std::regex(Folder() + "_QX[0-9A-F]{4}\\.tmp"))) << path;
    EXPECT_EQ(std::stoul(path.substr(Folder().size() + 3, 4), nullptr, 16), number);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::file_size(path), 0u);
    names.insert(String(name));
  }
  // Twenty calls give twenty distinct names, because a number already taken by a created file is
  // not handed out again.
  EXPECT_EQ(names.size(), 20u);
}

TEST_F(TempFiles, ThreadsTakingNamesAtOnceGetDistinctFiles) {
  // Four threads take 100 names each in one folder; 400 distinct names means every call succeeded
  // and no two created the same file.
  const String folder = Utf8ToString(dir_.Path());
  std::vector<std::vector<String>> got(4);
  std::vector<std::thread> threads;
  for (auto& mine : got)
    threads.emplace_back([&folder, &mine] {
      Char name[260];
      for (int i = 0; i < 100; ++i)
        if (GetTempFileNameW(folder.c_str(), u"thr", 0, name)) mine.emplace_back(name);
    });
  for (auto& t : threads) t.join();
  std::set<String> all;
  for (auto& mine : got) all.insert(mine.begin(), mine.end());
  EXPECT_EQ(all.size(), 400u);
}

TEST_F(TempFiles, AGivenNumberOnlyMakesTheNameAndFailuresSayWhy) {
  const String folder = Utf8ToString(dir_.Path());
  Char name[260];
  // A nonzero number is used as given, cut to its low 16 bits (0x12345 gives 0x2345), and only
  // builds the name: no file is created. The folder's trailing delimiter is not doubled in the
  // result.
  EXPECT_EQ(GetTempFileNameW((folder + u"/").c_str(), u"ab", 0x12345, name), 0x2345u);
  EXPECT_EQ(String(name), Utf8ToString(Folder()) + u"ab2345.tmp");
  EXPECT_FALSE(fs::exists(StringToUtf8(name)));

  struct Case {
    const char* Label;
    String Folder;
    Integer Error;
  };
  const Case cases[] = {
      {"missing folder", folder + u"/nowhere", ERROR_PATH_NOT_FOUND},
      {"name past 260 characters", folder + u"/" + String(300, u'd'), ERROR_BUFFER_OVERFLOW},
  };
  for (const Case& c : cases) {
    // The last error is cleared first, so the check sees the value set by this failing call: a
    // missing folder and a name too long for 260 characters each return 0 with their own error.
    SetLastError(0);
    EXPECT_EQ(GetTempFileNameW(c.Folder.c_str(), u"_QX", 0, name), 0u) << c.Label;
    EXPECT_EQ(GetLastError(), c.Error) << c.Label;
  }
}

// A converter loaded by path calls these by their plain names: the program
// must export them, and they must be the program's own blocks.
TEST(GlobalMemoryExports, TheProgramExportsTheCallsUnderTheirCNames) {
  using Alloc = std::uintptr_t (*)(std::uint32_t, std::size_t);
  using Lock = void* (*)(std::uintptr_t);
  using Unlock = std::int32_t (*)(std::uintptr_t);
  using Size = std::size_t (*)(std::uintptr_t);
  using Free = std::uintptr_t (*)(std::uintptr_t);
  using ReAlloc = std::uintptr_t (*)(std::uintptr_t, std::size_t, std::uint32_t);
  // dlsym with RTLD_DEFAULT searches the global symbols, so each lookup succeeds only when the
  // program exports that name.
  auto alloc = reinterpret_cast<Alloc>(dlsym(RTLD_DEFAULT, "GlobalAlloc"));
  auto lock = reinterpret_cast<Lock>(dlsym(RTLD_DEFAULT, "GlobalLock"));
  auto unlock = reinterpret_cast<Unlock>(dlsym(RTLD_DEFAULT, "GlobalUnlock"));
  auto size = reinterpret_cast<Size>(dlsym(RTLD_DEFAULT, "GlobalSize"));
  auto free = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "GlobalFree"));
  auto realloc = reinterpret_cast<ReAlloc>(dlsym(RTLD_DEFAULT, "GlobalReAlloc"));
  ASSERT_TRUE(alloc && lock && unlock && size && free && realloc);

  // GMEM_ZEROINIT starts the block zeroed, which the check of its last byte relies on.
  const std::uintptr_t h = alloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
  ASSERT_NE(h, 0u);
  char* p = static_cast<char*>(lock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[15], 0);
  p[0] = 'x';
  // GlobalLock raises the lock count to two, so the exported unlock still reports the block as
  // locked (nonzero) after one call and 0 after the second.
  EXPECT_NE(unlock(GlobalLock(h) ? h : 0), 0);  // still locked once
  EXPECT_EQ(unlock(h), 0);
  // A handle from the exported call is known to the program's own GlobalSize, so both go through
  // one handle table.
  EXPECT_EQ(GlobalSize(h), 16u);  // the program's own table
  // Growing to 40000 bytes keeps the byte written earlier.
  const std::uintptr_t grown = realloc(h, 40000, GMEM_MOVEABLE | GMEM_ZEROINIT);
  ASSERT_NE(grown, 0u);
  EXPECT_EQ(size(grown), 40000u);
  EXPECT_EQ(static_cast<char*>(GlobalLock(grown))[0], 'x');
  GlobalUnlock(grown);
  // Freeing returns 0 on success; afterwards the size reads 0, and a second free gives the handle
  // back as its failure result.
  EXPECT_EQ(free(grown), 0u);
  EXPECT_EQ(size(grown), 0u);
  EXPECT_EQ(free(grown), grown);  // unknown now
}

}  // namespace
