// Runs a piece of work in a child process, so that its peak resident memory
// is the child's own high-water mark: its wall time, that peak and whether
// it succeeded.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>

namespace benchsupport {

struct TChildRun {
  double Seconds = 0;
  double PeakMb = 0;
  bool Ok = false;
};

inline TChildRun InChild(const std::function<bool()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) _exit(f() ? 0 : 1);
  int status = 0;
  struct rusage ru {};
  wait4(pid, &status, 0, &ru);
  TChildRun r;
  r.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  r.PeakMb = ru.ru_maxrss / 1024.0;
  r.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

}  // namespace benchsupport
