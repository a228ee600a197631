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

#include "platform/core/AsciiCase.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Threads.h"

extern char** environ;

namespace {
std::mutex handlerMutex;
TShellExecuteHandler customHandler;

bool SameAscii(const String& a, const char16_t* b) {
  String bb(b);
  if (a.size() != bb.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fw::AsciiLower(a[i]) != bb[i]) return false;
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

// The opener's answer from how it ended.
HINSTANCE AnswerOf(int status) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return 42;
  // xdg-open's status 2: the file does not exist.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 2) return SE_ERR_FNF;
  return SE_ERR_NOASSOC;
}

// Starts the desktop's opener on Target: 0 with its process in Pid, or the
// failure to start it.
HINSTANCE StartOpener(const String& Target, const String& Directory, pid_t& Pid) {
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
  Pid = 0;
  int rc = posix_spawnp(&Pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return rc == ENOENT ? SE_ERR_NOASSOC : (rc == ENOMEM ? SE_ERR_OOM : SE_ERR_ACCESSDENIED);
  return 0;
}

// Waits in the background for the opener to end (which reaps it) and
// queues its answer for the main thread.
void AwaitInBackground(pid_t pid, TShellAnswer answer) {
  std::thread([pid, answer = std::move(answer)]() mutable {
    int status = 0;
    pid_t done;
    while ((done = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (!answer) return;
    const HINSTANCE result = done == pid ? AnswerOf(status) : SE_ERR_NOASSOC;
    TThread::Queue(nullptr, [answer = std::move(answer), result] { answer(result); });
  }).detach();
}

}  // namespace

HINSTANCE ShellExecuteThen(HWND Wnd, const String& Operation, const String& File, const String& Parameters,
                           const String& Directory, Integer ShowCmd, TShellAnswer Answer) {
  if (File.empty()) return SE_ERR_FNF;
  if (File[0] == u'-') return SE_ERR_ACCESSDENIED;
  if (!Operation.empty() && !SameAscii(Operation, u"open") && !SameAscii(Operation, u"explore")) return SE_ERR_NOASSOC;
  // A bare "www." address is a web page to the desktop shell; the opener
  // would take it for a file name.
  const String target = SameAscii(File.substr(0, 4), u"www.") ? u"http://" + File : File;
  TShellExecuteRequest r{Wnd, Operation, target, Parameters, Directory, ShowCmd};
  TShellExecuteHandler h;
  {
    std::lock_guard lock(handlerMutex);
    h = customHandler;
  }
  if (h) {
    const HINSTANCE result = h(r);
    if (result > 32 && Answer) TThread::Queue(nullptr, [Answer, result] { Answer(result); });
    return result;
  }
  pid_t pid = 0;
  if (const HINSTANCE failed = StartOpener(target, Directory, pid)) return failed;
  AwaitInBackground(pid, std::move(Answer));
  return 42;
}

HINSTANCE ShellExecute(HWND Wnd, const String& Operation, const String& File, const String& Parameters,
                       const String& Directory, Integer ShowCmd) {
  return ShellExecuteThen(Wnd, Operation, File, Parameters, Directory, ShowCmd, nullptr);
}

HINSTANCE RunDesktopOpener(const String& Target, const String& Directory, std::optional<Cardinal> LimitMs) {
  pid_t pid = 0;
  if (const HINSTANCE failed = StartOpener(Target, Directory, pid)) return failed;
  const std::optional<int> status = WaitForChild(pid, LimitMs);
  if (!status) {
    if (LimitMs) AwaitInBackground(pid, nullptr);
    return 42;
  }
  return AnswerOf(*status);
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
