/*
 * Exercises the path, file, folder, search, program-folder and shell-open helpers, using a
 * temporary folder and the process environment. The Files fixture holds a TempFolder member, so
 * each TEST_F gets its own folder, and keeps that folder's path in dir, which ends with a
 * delimiter and prefixes every name the tests use. Find drives FindFirst, FindNext and FindClose
 * over that folder and keeps names in the order the search returns them. EnvGuard saves one
 * environment variable and restores it afterwards. The shell tests swap in a recording handler
 * through SetShellExecuteHandler and put the previous handler back.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Shell.h"
#include "tests/support/TempFolder.h"

namespace {
// Creates or truncates the file and writes bytes, none by default, so tests get files of a known
// size. A failing ASSERT_NE inside a void helper only returns from Touch, and the calling test
// keeps running.
void Touch(const String& name, const std::string& bytes = "") {
  std::FILE* f = std::fopen(StringToUtf8(name).c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

class Files : public ::testing::Test {
 protected:
  // FindFirst returns 0 for a first hit, and the loop calls FindNext until it returns nonzero.
  // FindClose runs even when nothing was found. Names keep the search's order, so the expected
  // vectors in the tests also pin that order.
  std::vector<String> Find(const String& mask, Integer attr) {
    std::vector<String> names;
    TSearchRec r;
    for (Integer rc = FindFirst(dir + mask, attr, r); rc == 0; rc = FindNext(r)) names.push_back(r.Name);
    FindClose(r);
    return names;
  }
  // folder is declared before dir, so it is built first and dir can read its path during member
  // initialization.
  testsupport::TempFolder folder{"ferrowick-files"};
  const String dir = folder.Folder();
};

// Records whether a variable was set, and its value, at construction. The destructor sets the
// variable back, or unsets it if it was absent, so the test's setenv and unsetenv calls are undone
// when the guard leaves scope.
struct EnvGuard {
  explicit EnvGuard(const char* n) : name(n) {
    // The value is copied into a std::string because the pointer getenv returns may be invalidated
    // by a later setenv on the same name.
    if (const char* v = std::getenv(n)) old = v, had = true;
  }
  ~EnvGuard() {
    if (had) ::setenv(name, old.c_str(), 1);
    else ::unsetenv(name);
  }
  // Points at the caller's text, which in every use here is a string literal, so it is still valid
  // in the destructor.
  const char* name;
  std::string old;
  bool had = false;
};
}  // namespace

// ExtractFilePath keeps the trailing delimiter, while ExtractFileDir drops it unless the directory
// is only the root ("/" or "//"). Both slash kinds count as delimiters. The extension comes from
// the last component only, so "a.b/noext" has none. No name has a drive, so ExtractFileDrive is
// empty for every row.
TEST(Paths, SplittingAndJoining) {
  struct Case {
    String name, path, dir, file, ext;
  };
  const Case cases[] = {
      {u"/a/b/c.txt", u"/a/b/", u"/a/b", u"c.txt", u".txt"},
      {u"data\\morvek.fdb", u"data\\", u"data", u"morvek.fdb", u".fdb"},
      {u"/x.tar.gz", u"/", u"/", u"x.tar.gz", u".gz"},
      {u"a.b/noext", u"a.b/", u"a.b", u"noext", u""},
      {u"plain", u"", u"", u"plain", u""},
      {u"dir/", u"dir/", u"dir", u"", u""},
      {u"/", u"/", u"/", u"", u""},
      {u"//srv", u"//", u"//", u"srv", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractFilePath(c.name), c.path) << StringToUtf8(c.name);
    EXPECT_EQ(ExtractFileDir(c.name), c.dir) << StringToUtf8(c.name);
    EXPECT_EQ(ExtractFileName(c.name), c.file) << StringToUtf8(c.name);
    EXPECT_EQ(ExtractFileExt(c.name), c.ext) << StringToUtf8(c.name);
    EXPECT_EQ(ExtractFileDrive(c.name), u"");
  }
  // Only a dot in the file-name part counts as an extension. With none, the new extension is
  // appended, and an empty new extension strips the old one.
  EXPECT_EQ(ChangeFileExt(u"a.b/c.txt", u".ini"), u"a.b/c.ini");
  EXPECT_EQ(ChangeFileExt(u"a.b/c", u".ini"), u"a.b/c.ini");
  EXPECT_EQ(ChangeFileExt(u"c.txt", u""), u"c");
  EXPECT_EQ(IncludeTrailingPathDelimiter(u"/a"), u"/a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter(u"a\\"), u"a\\");
  EXPECT_EQ(ExcludeTrailingPathDelimiter(u"/a/"), u"/a");
  EXPECT_EQ(ExcludeTrailingPathDelimiter(u"/a"), u"/a");
  // Backslashes become forward slashes.
  EXPECT_EQ(NormalizePath(u"rtm\\MutiCustPrint0.rtm"), u"rtm/MutiCustPrint0.rtm");
  // The index is 1-based: position 2 of "a\\b" is the backslash. Position 4 is past the end and
  // yields false rather than failing.
  EXPECT_TRUE(IsPathDelimiter(u"a\\b", 2));
  EXPECT_FALSE(IsPathDelimiter(u"a\\b", 4));
}

// Resolves "." and "..", collapses doubled slashes, keeps a trailing slash and stops ".." at the
// root. A relative name is made absolute against the current folder, with backslashes turned into
// slashes. An empty name stays empty instead of becoming the current folder.
TEST(Paths, ExpandFileName) {
  String cwd = IncludeTrailingPathDelimiter(GetCurrentDir());
  EXPECT_EQ(ExpandFileName(u"/a/./b/../c"), u"/a/c");
  EXPECT_EQ(ExpandFileName(u"/a//b/"), u"/a/b/");
  EXPECT_EQ(ExpandFileName(u"/.."), u"/");
  EXPECT_EQ(ExpandFileName(u"x\\y.txt"), cwd + u"x/y.txt");
  EXPECT_EQ(ExpandFileName(u""), u"");
}

// Matching ignores case, also for non-ASCII letters (É against é). "*" matches any run, even an
// empty one, and "?" matches exactly one character. "*.*" matches a name without a dot, and an
// empty mask matches nothing. "*abd" against "abcabd" needs the matcher to retry after its partial
// match at the first "ab".
TEST(Paths, MaskMatching) {
  struct Case {
    String name, mask;
    bool match;
  };
  const Case cases[] = {
      {u"readme.TXT", u"*.txt", true},  {u"a.txt", u"?.TXT", true},     {u"ab.txt", u"?.txt", false},
      {u"noext", u"*.*", true},         {u"a.b.c", u"*.c", true},       {u"abc", u"a*c*", true},
      {u"abc", u"a*d", false},          {u"", u"*", true},              {u"x", u"", false},
      {u"客戶.txt", u"客*.TXT", true},   {u"aXbXc", u"a*b*c", true},     {u"abcabd", u"*abd", true},
      {u"ÉTÉ.txt", u"été.*", true},      {u"a.txt", u"b.txt", false},    {u"abc", u"abc?", false},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << StringToUtf8(c.name + u" " + c.mask);
}

// FileExists and DirectoryExists each reject the other kind. ForceDirectories accepts mixed
// delimiters and a path that already exists. It returns false when a file stands in the path and
// throws EInOutError for an empty name. CreateDir fails on an existing folder, and RemoveDir
// removes only empty folders.
TEST_F(Files, ExistenceAndFolders) {
  Touch(dir + u"f.txt", "12345");
  EXPECT_TRUE(FileExists(dir + u"f.txt"));
  EXPECT_FALSE(FileExists(dir));  // a folder is not a file
  EXPECT_TRUE(DirectoryExists(dir));
  EXPECT_FALSE(DirectoryExists(dir + u"f.txt"));
  EXPECT_FALSE(FileExists(u""));

  EXPECT_TRUE(ForceDirectories(dir + u"x\\y/z"));
  EXPECT_TRUE(DirectoryExists(dir + u"x/y/z"));
  EXPECT_TRUE(ForceDirectories(dir + u"x/y/z/"));  // already there
  EXPECT_FALSE(ForceDirectories(dir + u"f.txt/sub"));
  EXPECT_THROW(ForceDirectories(u""), EInOutError);
  EXPECT_FALSE(CreateDir(dir + u"x"));
  EXPECT_FALSE(RemoveDir(dir + u"x"));  // not empty
  EXPECT_TRUE(RemoveDir(dir + u"x/y/z"));

  EXPECT_FALSE(DeleteFile(dir + u"x"));  // folders are not deleted as files
  EXPECT_TRUE(DirectoryExists(dir + u"x"));
  Touch(dir + u"g.txt");
  // The refused rename leaves the source in place and sets the last error to the value the test
  // expects.
  EXPECT_FALSE(RenameFile(dir + u"f.txt", dir + u"g.txt"));  // never over an existing file
  EXPECT_EQ(GetLastError(), 183);
  EXPECT_TRUE(FileExists(dir + u"f.txt"));
  EXPECT_TRUE(RenameFile(dir + u"f.txt", dir + u"h.txt"));
  EXPECT_TRUE(DeleteFile(dir + u"h.txt"));
  // A second delete fails with ERROR_FILE_NOT_FOUND, whose SysErrorMessage text is checked.
  // FileAge returns -1 both for a missing file and for a folder.
  EXPECT_FALSE(DeleteFile(dir + u"h.txt"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(SysErrorMessage(GetLastError()), u"The system cannot find the file specified.");
  EXPECT_EQ(FileAge(dir + u"h.txt"), -1);
  EXPECT_EQ(FileAge(dir), -1);
}

// The delimiter is added before comparing because dir carries one. SetCurrentDir reports failure
// by returning false, while ChDir throws EInOutError with the system message. The original folder
// is set back at the end so later relative names resolve as before.
TEST_F(Files, CurrentFolder) {
  String before = GetCurrentDir();
  EXPECT_TRUE(SetCurrentDir(dir));
  EXPECT_EQ(IncludeTrailingPathDelimiter(GetCurrentDir()), dir);
  EXPECT_FALSE(SetCurrentDir(dir + u"none"));
  try {
    ChDir(dir + u"none");
    FAIL();
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message, u"The system cannot find the file specified.");
  }
  EXPECT_TRUE(SetCurrentDir(before));
}

// With attr 0 only plain files match. faHidden adds dot-names, faDirectory adds folders that match
// the mask, and faAnyFile also adds "." and "..". Masks ignore case. Expected lists are in
// code-unit order: "." before "A" before "b".
TEST_F(Files, FindFirstMasksAndAttributes) {
  Touch(dir + u"b.txt", "123");
  Touch(dir + u"A.TXT");
  Touch(dir + u".hidden.txt");
  Touch(dir + u"c.dat");
  ASSERT_TRUE(CreateDir(dir + u"sub"));
  ASSERT_TRUE(CreateDir(dir + u"sub.txt"));

  EXPECT_EQ(Find(u"*.txt", 0), (std::vector<String>{u"A.TXT", u"b.txt"}));
  EXPECT_EQ(Find(u"*.txt", faHidden), (std::vector<String>{u".hidden.txt", u"A.TXT", u"b.txt"}));
  EXPECT_EQ(Find(u"*.TXT", faDirectory), (std::vector<String>{u"A.TXT", u"b.txt", u"sub.txt"}));
  EXPECT_EQ(Find(u"*", faAnyFile),
            (std::vector<String>{u".", u"..", u".hidden.txt", u"A.TXT", u"b.txt", u"c.dat", u"sub", u"sub.txt"}));
  EXPECT_EQ(Find(u"?.dat", faAnyFile), (std::vector<String>{u"c.dat"}));

  TSearchRec r;
  // A mask without wildcards finds the file regardless of case but reports the name as stored,
  // with Size from its contents. After that single hit, FindNext returns ERROR_NO_MORE_FILES.
  ASSERT_EQ(FindFirst(dir + u"B.txt", faAnyFile, r), 0);
  EXPECT_EQ(r.Name, u"b.txt");
  EXPECT_EQ(r.Size, 3);
  EXPECT_EQ(r.Attr & faDirectory, 0);
  EXPECT_EQ(FindNext(r), ERROR_NO_MORE_FILES);
  FindClose(r);
  // Finding a folder by its exact name needs faDirectory, and the entry then carries the directory
  // attribute.
  ASSERT_EQ(FindFirst(dir + u"sub", faDirectory, r), 0);
  EXPECT_NE(r.Attr & faDirectory, 0);
  FindClose(r);

  // No match gives ERROR_FILE_NOT_FOUND, while a missing folder inside the mask gives
  // ERROR_PATH_NOT_FOUND.
  EXPECT_EQ(FindFirst(dir + u"*.none", faAnyFile, r), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FindFirst(dir + u"missing/*.*", faAnyFile, r), ERROR_PATH_NOT_FOUND);
  FindClose(r);  // harmless after a failed search
}

// Sets the access and modification times to a local wall-clock moment through mktime; tm_isdst -1
// lets the C library decide on daylight time. FileAge, converted back by FileDateToDateTime, must
// give the same local date and time. tm_mon counts from 0, so 4 matches EncodeDateTime's month 5.
// The seconds are even because DOS times count in two-second steps.
TEST_F(Files, FileTimesAreLocalDosTimes) {
  String name = dir + u"t.txt";
  Touch(name);
  std::tm tm{};
  tm.tm_year = 2020 - 1900;
  tm.tm_mon = 4;
  tm.tm_mday = 6;
  tm.tm_hour = 7;
  tm.tm_min = 8;
  tm.tm_sec = 10;
  tm.tm_isdst = -1;
  struct timeval tv[2] = {{std::mktime(&tm), 0}, {std::mktime(&tm), 0}};
  ASSERT_EQ(::utimes(StringToUtf8(name).c_str(), tv), 0);
  TDateTime expected = EncodeDateTime(2020, 5, 6, 7, 8, 10, 0);
  EXPECT_NEAR(FileDateToDateTime(FileAge(name)), expected, 1e-9);
  TSearchRec r;
  ASSERT_EQ(FindFirst(name, 0, r), 0);
  // A search record carries the same DOS time as FileAge, plus its TDateTime form in TimeStamp.
  EXPECT_EQ(r.Time, FileAge(name));
  EXPECT_NEAR(r.TimeStamp, expected, 1e-9);
  FindClose(r);
}

// ProgramFolder defaults to the folder of ParamStr(0), the test binary. FERROWICK_PROGRAM_DIR
// overrides that, SetProgramFolder overrides both, and an empty SetProgramFolder falls back to the
// environment again. Each result ends with a delimiter.
TEST(ProgramFolders, OverridesEnvironmentAndDefaults) {
  EnvGuard p("FERROWICK_PROGRAM_DIR"), c("FERROWICK_CONFIG_DIR"), x("XDG_CONFIG_HOME"), h("HOME");
  ::unsetenv("FERROWICK_PROGRAM_DIR");
  String exe = ParamStr(0);
  EXPECT_EQ(ExtractFileName(exe), u"test_platform_core");
  EXPECT_EQ(ProgramFolder(), ExtractFilePath(exe));
  ::setenv("FERROWICK_PROGRAM_DIR", "/opt/fw", 1);
  EXPECT_EQ(ProgramFolder(), u"/opt/fw/");
  SetProgramFolder(u"/tests/here");
  EXPECT_EQ(ProgramFolder(), u"/tests/here/");
  SetProgramFolder(u"");
  EXPECT_EQ(ProgramFolder(), u"/opt/fw/");

  ::unsetenv("FERROWICK_CONFIG_DIR");
  ::setenv("XDG_CONFIG_HOME", "/xdg", 1);
  // Without FERROWICK_CONFIG_DIR, an absolute XDG_CONFIG_HOME gives its "ferrowick/" subfolder.
  // Otherwise HOME's ".config/ferrowick/" is used. FERROWICK_CONFIG_DIR beats both, and
  // SetUserConfigFolder beats all of them.
  EXPECT_EQ(UserConfigFolder(), u"/xdg/ferrowick/");
  ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
  ::setenv("HOME", "/home/op", 1);
  EXPECT_EQ(UserConfigFolder(), u"/home/op/.config/ferrowick/");
  ::setenv("FERROWICK_CONFIG_DIR", "/cfg", 1);
  EXPECT_EQ(UserConfigFolder(), u"/cfg/");
  SetUserConfigFolder(u"/tmp/x");
  EXPECT_EQ(UserConfigFolder(), u"/tmp/x/");
  // Clearing the override lets later code read the environment again.
  SetUserConfigFolder(u"");
  EXPECT_GE(ParamCount(), 0);
}

// The recorder returns 42, which is above 32 and comes back as success. Requests turned away
// before reaching the handler get error codes instead: a file starting with "-" gets
// SE_ERR_ACCESSDENIED, an empty file SE_ERR_FNF, and the "print" verb SE_ERR_NOASSOC. Only the two
// accepted calls are recorded. Their window, file, parameters and folder arrive unchanged,
// including the space in the web address.
TEST(Shell, RecorderSeesAcceptedRequestsOnly) {
  std::vector<TShellExecuteRequest> seen;
  auto old = SetShellExecuteHandler([&](const TShellExecuteRequest& r) -> HINSTANCE {
    seen.push_back(r);
    return 42;
  });
  EXPECT_GT(ShellExecute(7, u"open", u"https://example.com/a b", u"", u"", SW_SHOWNORMAL), HINSTANCE(32));
  EXPECT_GT(ShellExecute(0, u"", u"report.html", u"-x", u"/tmp", SW_SHOW), HINSTANCE(32));
  EXPECT_EQ(ShellExecute(0, u"open", u"-rf", u"", u"", SW_SHOW), HINSTANCE(SE_ERR_ACCESSDENIED));
  EXPECT_EQ(ShellExecute(0, u"open", u"", u"", u"", SW_SHOW), HINSTANCE(SE_ERR_FNF));
  EXPECT_EQ(ShellExecute(0, u"print", u"a.pdf", u"", u"", SW_SHOW), HINSTANCE(SE_ERR_NOASSOC));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].Wnd, HWND(7));
  EXPECT_EQ(seen[0].File, u"https://example.com/a b");
  EXPECT_EQ(seen[1].Parameters, u"-x");
  EXPECT_EQ(seen[1].Directory, u"/tmp");
  SetShellExecuteHandler(old);
}

// A bare "www." address reaches the opener as a web address; anything else,
// a name merely containing "www." included, goes as it stands.
TEST(Shell, AWwwAddressOpensAsAWebPage) {
  struct TCase {
    const char16_t* Given;
    const char16_t* Opened;
  } const cases[] = {
      {u"www.example.com", u"http://www.example.com"},
      {u"WWW.Example.com/a?b=1", u"http://WWW.Example.com/a?b=1"},
      {u"http://www.example.com", u"http://www.example.com"},
      {u"wwwx.example.com", u"wwwx.example.com"},
      {u"www", u"www"},
      {u"notes/www.txt", u"notes/www.txt"},
  };
  // Each case installs its own recorder and restores the old handler before asserting, so a
  // failing ASSERT_EQ that returns from the test still leaves the previous handler in place. The
  // verb is written "OPEN", so verb matching ignores case.
  for (const TCase& c : cases) {
    std::vector<TShellExecuteRequest> seen;
    auto old = SetShellExecuteHandler([&](const TShellExecuteRequest& r) -> HINSTANCE {
      seen.push_back(r);
      return 42;
    });
    EXPECT_GT(ShellExecute(0, u"OPEN", c.Given, u"", u"", SW_SHOWNORMAL), HINSTANCE(32));
    SetShellExecuteHandler(old);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].File, String(c.Opened)) << StringToUtf8(c.Given);
  }
}

// The desktop's opener as the only xdg-open on the path (a script): how it
// ends is the answer; it gets the target as its one argument in the
// directory asked for; one still running at the limit counts as opening.
TEST(Shell, TheOpenersEndIsTheAnswer) {
  testsupport::TempFolder bin("ferrowick-opener");
  const std::string opener = bin.File("xdg-open"), log = bin.File("seen.log"), go = bin.File("go");
  // PATH is narrowed to the temporary folder so only the test's script can be found as xdg-open.
  // The guard restores the real PATH when the test ends.
  EnvGuard path("PATH");
  const std::string systemPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", bin.Path().c_str(), 1);
  // The cases map endings to results: exit 0 is success, exit 2 gives SE_ERR_FNF, and exits 3 and
  // 4, death by a signal and a missing opener all give SE_ERR_NOASSOC.
  const struct {
    const char* Name;
    const char* Script;  // nullptr: there is no opener
    HINSTANCE Want;      // 42 for any success
  } cases[] = {
      {"opened", "exit 0", 42},
      {"nothing to open it with", "exit 3", SE_ERR_NOASSOC},
      {"failed", "exit 4", SE_ERR_NOASSOC},
      {"no such file", "exit 2", SE_ERR_FNF},
      {"killed", "kill -9 $$", SE_ERR_NOASSOC},
      {"no opener", nullptr, SE_ERR_NOASSOC},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Removing the script first makes the last case run with no opener at all.
    std::remove(opener.c_str());
    if (c.Script) {
      std::FILE* f = std::fopen(opener.c_str(), "w");
      // The script logs its argument count, first argument and working folder, prints chatter on
      // stdout and stderr to check that output does not change the answer, then runs the case's
      // ending.
      std::fprintf(f, "#!/bin/sh\necho \"$# $1 $PWD\" > '%s'\necho chatter; echo chatter >&2\n%s\n", log.c_str(),
                   c.Script);
      std::fclose(f);
      ::chmod(opener.c_str(), 0700);
    }
    // The target has a space and must arrive as one argument, run in the bin folder. The last
    // argument is the limit.
    const HINSTANCE r = RunDesktopOpener(u"/srv/a b.xlsx", Utf8ToString(bin.Path()), 5000);
    if (c.Want > 32) EXPECT_GT(r, HINSTANCE(32));
    else EXPECT_EQ(r, c.Want);
  }
  // Every scripted run writes the same line, so the last writer, the killed case, is what gets
  // read back: one argument, the target intact, and PWD equal to bin.
  std::FILE* seen = std::fopen(log.c_str(), "r");
  ASSERT_NE(seen, nullptr);
  char line[512] = {};
  ASSERT_NE(std::fgets(line, sizeof line, seen), nullptr);
  std::fclose(seen);
  EXPECT_EQ(std::string(line), "1 /srv/a b.xlsx " + bin.Path() + "\n");

  // Still running at the limit (it waits for a file the test makes after
  // the answer, and is reaped in the background then). It gives up after
  // ten seconds: the folder and the file go with the test, and an opener
  // that missed the file must not be left running. (The system's path
  // again, after this folder, for its sleep.)
  ::setenv("PATH", (bin.Path() + ":" + systemPath).c_str(), 1);
  // This opener waits for the go file for up to 200 steps of 0.05 seconds, then exits 3. With a
  // limit of 50, RunDesktopOpener must answer before the script ends and count it as opening,
  // despite the exit 3 that otherwise means no association.
  std::FILE* f = std::fopen(opener.c_str(), "w");
  std::fprintf(f, "#!/bin/sh\ni=0\nwhile [ ! -e '%s' ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\nexit 3\n",
               go.c_str());
  std::fclose(f);
  ::chmod(opener.c_str(), 0700);
  EXPECT_GT(RunDesktopOpener(u"/srv/a.pdf", String(), 50), HINSTANCE(32));
  std::fclose(std::fopen(go.c_str(), "w"));
}
