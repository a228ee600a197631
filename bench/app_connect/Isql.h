// isql-fb as the yardstick of the connect benchmarks: recorded statements
// written as a script and timed in one isql-fb run.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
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

inline std::string WriteScript(const std::string& text) {
  char tmpl[] = "/tmp/ferrowick-upkeep-XXXXXX";
  const int fd = mkstemp(tmpl);
  if (fd < 0) throw std::runtime_error("cannot write an isql script");
  close(fd);
  std::ofstream(tmpl, std::ios::binary) << text;
  return tmpl;
}

// Wall seconds of one isql-fb run of the script file, output discarded.
inline double RunIsql(const fbtest::TempDatabase& db, const std::string& script) {
  std::vector<std::string> args = {"isql-fb", "-q", "-bail", "-ch", "UTF8", "-user", StringToUtf8(fbtest::User()),
                                   "-password", StringToUtf8(fbtest::Password()), "-i", script,
                                   StringToUtf8(db.Database())};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto t0 = Clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, "/usr/bin/isql-fb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start isql-fb");
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("isql-fb failed");
  return seconds;
}

}  // namespace isqlbench
