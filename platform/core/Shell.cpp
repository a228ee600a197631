#include "platform/core/Shell.h"

#include <spawn.h>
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

HINSTANCE SpawnOpener(const TShellExecuteRequest& r) {
  std::string program = "xdg-open";
  std::string target = StringToUtf8(r.File);
  char* argv[] = {program.data(), target.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  std::string dir = StringToUtf8(NormalizePath(r.Directory));
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return rc == ENOENT ? SE_ERR_NOASSOC : (rc == ENOMEM ? SE_ERR_OOM : SE_ERR_ACCESSDENIED);
  // The opener hands over to the application and ends; reap it without
  // making the caller wait.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return 42;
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
  return h ? h(r) : SpawnOpener(r);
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
