// Replacing a file through TAtomicFile: the target changes only at Commit,
// keeps its permission bits and its symbolic link; a full disk, a writer
// that gives up and a process that dies before the commit all leave the old
// file whole and no temporary file behind it (the dead process excepted);
// new files commit under a free name, closed files commit later.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AtomicFile.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

unsigned ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Runs Check in a forked child and gives back what it reports: "" when all
// held, else what did not. The child ends with _exit, as a crash would:
// nothing of the parent's runs in it twice.
std::string InChild(const std::function<std::string()>& Check) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    const std::string said = Check();
    if (!said.empty()) (void)!::write(fds[1], said.data(), said.size());
    ::_exit(said.empty() ? 0 : 1);
  }
  ::close(fds[1]);
  std::string said;
  char buf[256];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) return "the child died by signal " + std::to_string(WTERMSIG(status)) + " " + said;
  return WEXITSTATUS(status) == 0 ? std::string() : said.empty() ? "the child failed" : said;
}

TEST(AtomicFile, TheTargetChangesOnlyAtCommitAndKeepsItsModeAndItsLink) {
  struct Case {
    const char* Label;
    const char* Old;   // nullptr: no file yet
    bool ThroughLink;  // the name given is a link to the file
    unsigned Mode;     // of the old file
    const char* Name;  // what is written, relative to the folder
  } cases[] = {
      {"a new file", nullptr, false, 0, "new.bin"},
      {"a new file in new folders", nullptr, false, 0, "a/b/new.bin"},
      {"an old file", "old bytes", false, 0640, "file.bin"},
      {"an old file through a link", "old bytes", true, 0600, "link.bin"},
      {"a link to no file yet", nullptr, true, 0, "dangling.bin"},
  };
  const mode_t mask = ::umask(022);
  for (const auto& c : cases) {
    testsupport::TempFolder dir("ferrowick-atomic");
    const std::string name = dir.File(c.Name);
    std::string file = name;
    if (c.ThroughLink) {
      file = dir.File("real.bin");
      fs::create_symlink("real.bin", name);
    }
    if (c.Old) {
      dir.Write(fs::path(file).filename().string(), c.Old);
      ::chmod(file.c_str(), c.Mode);
    }
    {
      TAtomicFile out(Utf8ToString(name));
      ASSERT_TRUE(out.Ok()) << c.Label << ": " << StringToUtf8(out.Reason());
      EXPECT_TRUE(out.Write("new "));
      // A writer that seeks in the descriptor (as a zip archive's does).
      ASSERT_EQ(::write(out.Handle(), "bytes", 5), 5);
      ASSERT_EQ(::lseek(out.Handle(), 0, SEEK_SET), 0);
      EXPECT_TRUE(out.Write("NEW"));
      ASSERT_EQ(::lseek(out.Handle(), 0, SEEK_END), 9);
      EXPECT_EQ(fs::path(out.TempPath()).parent_path(), fs::path(file).parent_path()) << c.Label;
      EXPECT_EQ(dir.Read(fs::relative(file, dir.Path()).string()), c.Old ? c.Old : "") << c.Label;
      out.Commit();
      EXPECT_FALSE(fs::exists(out.TempPath())) << c.Label;
    }
    EXPECT_EQ(dir.Read(fs::relative(file, dir.Path()).string()), "NEW bytes") << c.Label;
    EXPECT_EQ(fs::is_symlink(name), c.ThroughLink) << c.Label;
    EXPECT_EQ(ModeOf(file), c.Old ? c.Mode : 0644u) << c.Label;
    for (const auto& e : fs::recursive_directory_iterator(dir.Path()))
      EXPECT_FALSE(e.path().filename().string().starts_with(".")) << c.Label << ": " << e.path();
  }
  ::umask(mask);
}

TEST(AtomicFile, AFailureLeavesTheOldFileWholeAndNoTemporaryFile) {
  struct Case {
    const char* Label;
    std::function<void(TAtomicFile&)> Spoil;  // after the first bytes
    const char* Reason;                       // nullptr: no commit at all
  } cases[] = {
      {"the writer gives up before Commit", [](TAtomicFile&) {}, nullptr},
      {"the descriptor is taken away under the writer", [](TAtomicFile& f) { ::close(f.Handle()); },
       "Bad file descriptor"},
  };
  for (const auto& c : cases) {
    testsupport::TempFolder dir("ferrowick-atomic");
    dir.Write("kept.txt", "old");
    String reason;
    {
      TAtomicFile out(Utf8ToString(dir.File("kept.txt")));
      out.Write("new");
      c.Spoil(out);
      if (c.Reason) {
        EXPECT_FALSE(out.Write("more")) << c.Label;
        EXPECT_FALSE(out.TryCommit(reason)) << c.Label;
        EXPECT_EQ(StringToUtf8(reason), c.Reason) << c.Label;
        EXPECT_FALSE(fs::exists(out.TempPath())) << c.Label;
      }
    }
    EXPECT_EQ(dir.Read("kept.txt"), "old") << c.Label;
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"kept.txt"}) << c.Label;
  }

  // A folder that cannot be made is named in the reason; nothing raises
  // before Commit.
  testsupport::TempFolder dir("ferrowick-atomic");
  dir.Write("plain", "a file, not a folder");
  TAtomicFile out(Utf8ToString(dir.File("plain/x.txt")));
  EXPECT_FALSE(out.Ok());
  EXPECT_EQ(out.Handle(), -1);
  EXPECT_FALSE(out.Write("x"));
  try {
    out.Commit();
    ADD_FAILURE() << "no exception";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message, u"Cannot write file \"" + dir.File(u"plain/x.txt") + u"\": cannot create folder \"" +
                             dir.File(u"plain") + u"\": Not a directory");
  }
}

// The disk fills while the new file is written: on a small file system of
// its own (a tmpfs of 64 KiB, mounted in a mount namespace of the child's
// own, which needs the right to mount), and under a file size limit (the
// same failure of write(2) the kernel gives any process).
TEST(AtomicFile, AFullDiskLeavesTheOldFileWhole) {
  struct Case {
    const char* Label;
    std::function<std::string(const std::string& Folder)> Fill;  // "" once the disk is small; else why not
    const char* Reason;
  } cases[] = {
      {"a full tmpfs",
       [](const std::string& folder) -> std::string {
         if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
             ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
           return "skip: no right to mount a tmpfs";
         return "";
       },
       "No space left on device"},
      {"a file size limit",
       [](const std::string&) -> std::string {
         ::signal(SIGXFSZ, SIG_IGN);
         struct rlimit r {};
         r.rlim_cur = r.rlim_max = 64 * 1024;
         return ::setrlimit(RLIMIT_FSIZE, &r) == 0 ? "" : "cannot set the limit";
       },
       "File too large"},
  };
  for (const auto& c : cases) {
    testsupport::TempFolder dir("ferrowick-atomic");
    const std::string folder = dir.File("disk");
    fs::create_directory(folder);
    std::string said = InChild([&]() -> std::string {
      if (std::string why = c.Fill(folder); !why.empty()) return why;
      const std::string target = folder + "/book.bin";
      const std::string old(20000, 'o');
      AtomicWriteFile(Utf8ToString(target), old);
      const std::string big(1 << 20, 'n');
      String reason;
      if (TryAtomicWriteFile(Utf8ToString(target), big, reason)) return "the big file was written";
      if (StringToUtf8(reason) != c.Reason) return "reason: " + StringToUtf8(reason);
      // Through the streaming form, in pieces, as a PDF surface writes.
      TAtomicFile out(Utf8ToString(target));
      bool failed = false;
      for (int i = 0; i < 64 && !failed; ++i) failed = !out.Write(std::string(16384, 'p'));
      if (!failed) return "every piece was written";
      if (out.TryCommit(reason) || StringToUtf8(reason) != c.Reason) return "commit: " + StringToUtf8(reason);
      std::string now;
      if (ReadWholeFile(Utf8ToString(target), now, reason) != TReadFileResult::Ok || now != old)
        return "the old file changed";
      if (Entries(folder) != std::vector<std::string>{"book.bin"}) return "a temporary file was left";
      return "";
    });
    if (said.starts_with("skip:")) {
      std::printf("[ note ] %s: %s\n", c.Label, said.c_str());
      continue;
    }
    EXPECT_EQ(said, "") << c.Label;
  }
}

TEST(AtomicFile, AProcessThatDiesBeforeTheCommitLeavesTheOldFile) {
  testsupport::TempFolder dir("ferrowick-atomic");
  const std::string target = dir.Write("list.txt", "old list");
  const std::string said = InChild([&]() -> std::string {
    TAtomicFile out(Utf8ToString(target));
    out.Write("half of the new li");
    ::_exit(0);  // no destructor, no commit: as a crash between write and rename
  });
  EXPECT_EQ(said, "");
  EXPECT_EQ(dir.Read("list.txt"), "old list");
  // Only the dead process's temporary file is beside it; the next write
  // goes through all the same.
  const std::vector<std::string> left = Entries(dir.Path());
  ASSERT_EQ(left.size(), 2u);
  EXPECT_TRUE(left[0].starts_with(".list.txt.") && left[0].ends_with(".tmp")) << left[0];
  AtomicWriteFile(Utf8ToString(target), "new list");
  EXPECT_EQ(dir.Read("list.txt"), "new list");
}

}  // namespace

namespace {

// New files never take the place of existing ones: the first free name of
// "<stem> (n)<ext>" is taken, whatever is there already.
TEST(AtomicFile, ANewFileTakesTheFirstFreeNameAndReplacesNothing) {
  testsupport::TempFolder dir("ferrowick-atomic");
  dir.Write("report.pdf", "old");
  dir.Write("report (2).pdf", "older");
  fs::create_directory(dir.File("report (1).pdf"));
  struct TCase {
    const char* Target;
    const char* Taken;
  } cases[] = {
      {"report.pdf", "report (3).pdf"},
      {"report.pdf", "report (4).pdf"},
      {"fresh.pdf", "fresh.pdf"},
      {"plain", "plain"},
      {"plain", "plain (1)"},
      {"v1.2 客戶.png", "v1.2 客戶.png"},
      {"v1.2 客戶.png", "v1.2 客戶 (1).png"},
  };
  for (const TCase& c : cases) {
    TAtomicFile f(Utf8ToString(dir.File(c.Target)));
    f.Write(c.Taken);
    String taken, reason;
    ASSERT_TRUE(f.TryCommitNew(taken, reason)) << StringToUtf8(reason);
    EXPECT_EQ(StringToUtf8(taken), dir.File(c.Taken));
    EXPECT_EQ(dir.Read(c.Taken), c.Taken);
    EXPECT_FALSE(f.TryCommitNew(taken, reason));  // once only
  }
  EXPECT_EQ(dir.Read("report.pdf"), "old");
  EXPECT_EQ(dir.Read("report (2).pdf"), "older");
  EXPECT_EQ(Entries(dir.Path()).size(), 10u);  // no temporary file
}

// Files closed before their commit hold no descriptor, keep their bytes
// (written through the descriptor or by name) and go when not committed.
TEST(AtomicFile, ClosedFilesCommitLaterOrLeaveNothing) {
  testsupport::TempFolder dir("ferrowick-atomic");
  std::vector<std::unique_ptr<TAtomicFile>> pages;
  for (int i = 0; i < 3; ++i) {
    auto f = std::make_unique<TAtomicFile>(Utf8ToString(dir.File("page" + std::to_string(i))));
    if (i == 0) {
      f->Write("by descriptor");
    } else {
      std::FILE* by = std::fopen(f->TempPath().c_str(), "wb");
      std::fputs("by name", by);
      std::fclose(by);
    }
    EXPECT_TRUE(f->Close());
    EXPECT_EQ(f->Handle(), -1);
    EXPECT_FALSE(f->Write("more"));
    pages.push_back(std::move(f));
  }
  EXPECT_TRUE(Entries(dir.Path()).size() == 3 && Entries(dir.Path())[0][0] == '.');
  String reason;
  EXPECT_TRUE(pages[0]->TryCommit(reason));
  EXPECT_TRUE(pages[1]->TryCommit(reason));
  pages.clear();  // the third is given up
  EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"page0", "page1"}));
  EXPECT_EQ(dir.Read("page0"), "by descriptor");
  EXPECT_EQ(dir.Read("page1"), "by name");
}

}  // namespace
