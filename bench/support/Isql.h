// isql-fb as the yardstick of the database benchmarks: statements written
// as a script and timed in one isql-fb run.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/FbTestDatabase.h"

extern char** environ;

namespace isqlbench {

using Clock = std::chrono::steady_clock;

// The recorded statements as an isql-fb script ("^" ends each statement, so
// trigger bodies pass as they are).
inline std::string IsqlScript(const std::vector<String>& statements) {
  std::string s = "SET TERM ^ ;\n";
  for (const String& sql : statements) s += StringToUtf8(sql) + "\n^\n";
  s += "SET TERM ; ^\nCOMMIT;\n";
  return s;
}

// A new file in the system's temporary folder holding text; the caller
// removes it.
inline std::string WriteScript(const std::string& text) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "ferrowick-isql-XXXXXX").string();
  const int fd = mkstemp(tmpl.data());
  if (fd < 0) throw std::runtime_error("cannot write an isql script");
  close(fd);
  std::ofstream(tmpl, std::ios::binary) << text;
  return tmpl;
}

// Wall and processor time (for isql-fb its user and system time).
struct Times {
  double wall = 0, cpu = 0;
};

// Processor time of this process, all threads: on a shared machine it
// scatters far less than wall time.
inline double ProcessCpu() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Wall and processor time of this process since construction.
class Stopwatch {
 public:
  Stopwatch() : wall_(Clock::now()), cpu_(ProcessCpu()) {}
  Times Elapsed() const { return {std::chrono::duration<double>(Clock::now() - wall_).count(), ProcessCpu() - cpu_}; }

 private:
  Clock::time_point wall_;
  double cpu_;
};

// One run of the isql-fb found on the PATH with the script file, output
// discarded; with Bail the run stops at the first failing statement.
inline Times RunIsqlTimes(const fbtest::TempDatabase& db, const std::string& script, bool Bail) {
  std::vector<std::string> args = {"isql-fb", "-q"};
  if (Bail) args.push_back("-bail");
  for (std::string a : {std::string("-ch"), std::string("UTF8"), std::string("-user"), StringToUtf8(fbtest::User()),
                        std::string("-password"), StringToUtf8(fbtest::Password()), std::string("-i"), script,
                        StringToUtf8(db.Database())})
    args.push_back(std::move(a));
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto t0 = Clock::now();
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "isql-fb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start isql-fb (is it on the PATH?)");
  int status = 0;
  rusage usage{};
  // Only a reaped child's times are its own: a wait cut short by a signal is
  // waited again, and a wait that fails has no times to give.
  pid_t waited;
  while ((waited = wait4(pid, &status, 0, &usage)) < 0 && errno == EINTR) {
  }
  if (waited != pid) throw std::runtime_error("cannot wait for isql-fb");
  Times t;
  t.wall = std::chrono::duration<double>(Clock::now() - t0).count();
  auto seconds = [](const timeval& tv) { return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) * 1e-6; };
  t.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("isql-fb failed");
  return t;
}

// Wall seconds of one isql-fb run that stops at the first failure.
inline double RunIsql(const fbtest::TempDatabase& db, const std::string& script) {
  return RunIsqlTimes(db, script, true).wall;
}

}  // namespace isqlbench
