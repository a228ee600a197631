#include "platform/core/Shell.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/FileUtils.h"

extern char** environ;

namespace {
std::mutex handlerMutex;
TShellExecuteHandler customHandler;

bool SameAscii(const String& a, const char16_t* b) {
  String bb(b);
  if (a.size() != bb.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    Char x = a[i] >= u'A' && a[i] <= u'Z' ? Char(a[i] + 32) : a[i];
    if (x != bb[i]) return false;
  }
  return true;
}

// The child's wait status once it ends within LimitMs (none: however long
// it takes); nothing while it still runs at the limit, or when its end
// cannot be told.
std::optional<int> WaitForChild(pid_t pid, std::optional<Cardinal> limitMs) {
  if (limitMs) {
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
      pollfd p{fd, POLLIN, 0};
      int ready;
      while ((ready = ::poll(&p, 1, static_cast<int>(*limitMs))) < 0 && errno == EINTR) {
      }
      ::close(fd);
      if (ready == 0) return std::nullopt;
    }
  }
  int status = 0;
  pid_t done;
  while ((done = ::waitpid(pid, &status, limitMs ? WNOHANG : 0)) < 0 && errno == EINTR) {
  }
  if (done == pid) return status;
  return std::nullopt;
}

}  // namespace

HINSTANCE ShellExecute(HWND Wnd, const String& Operation, const String& File, const String& Parameters,
                       const String& Directory, Integer ShowCmd) {
  if (File.empty()) return SE_ERR_FNF;
  if (File[0] == u'-') return SE_ERR_ACCESSDENIED;
  if (!Operation.empty() && !SameAscii(Operation, u"open") && !SameAscii(Operation, u"explore")) return SE_ERR_NOASSOC;
  TShellExecuteRequest r{Wnd, Operation, File, Parameters, Directory, ShowCmd};
  TShellExecuteHandler h;
  {
    std::lock_guard lock(handlerMutex);
    h = customHandler;
  }
  return h ? h(r) : RunDesktopOpener(File, Directory, kOpenerAnswerMs);
}

HINSTANCE RunDesktopOpener(const String& Target, const String& Directory, std::optional<Cardinal> LimitMs) {
  std::string program = "xdg-open";
  std::string target = StringToUtf8(Target);
  char* argv[] = {program.data(), target.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  std::string dir = StringToUtf8(NormalizePath(Directory));
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  // What the opener prints goes nowhere: its answer is how it ends.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return rc == ENOENT ? SE_ERR_NOASSOC : (rc == ENOMEM ? SE_ERR_OOM : SE_ERR_ACCESSDENIED);
  const std::optional<int> status = WaitForChild(pid, LimitMs);
  if (!status) {
    if (LimitMs)
      std::thread([pid] {
        int ignored = 0;
        while (::waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
        }
      }).detach();
    return 42;
  }
  if (WIFEXITED(*status) && WEXITSTATUS(*status) == 0) return 42;
  // xdg-open's status 2: the file does not exist.
  if (WIFEXITED(*status) && WEXITSTATUS(*status) == 2) return SE_ERR_FNF;
  return SE_ERR_NOASSOC;
}

bool DesktopDisplayAvailable() {
  const char* ui = std::getenv("FERROWICK_UI");
  if (ui && std::string(ui) == "headless") return false;
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

TShellExecuteHandler SetShellExecuteHandler(TShellExecuteHandler Handler) {
  std::lock_guard lock(handlerMutex);
  TShellExecuteHandler old = std::move(customHandler);
  customHandler = std::move(Handler);
  return old;
}
