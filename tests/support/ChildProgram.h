// A program a test runs as a child process, while the test goes on (to
// look at the windows it shows, to press its keys):
//   - its environment is the test's with the changes given (a value, or
//     none to remove the variable);
//   - its standard output and error go to files in a folder the test owns,
//     its input is /dev/null;
//   - it is bounded in time: timeout(1) kills it after Seconds, so that a
//     program that waits for ever fails the test instead of hanging it;
//   - a child still running when the object goes is killed and reaped.
//
//   ChildProgram p({program, "--flag"}, {{"FERROWICK_UI", std::nullopt}}, folder);
//   while (p.Running()) ...;
//   EXPECT_EQ(p.Wait(), 0) << p.Out() << p.Err();
#pragma once

#include <sys/types.h>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// Whether a program of that name is on the PATH (an executable file).
bool OnPath(const std::string& Program);

class ChildProgram {
 public:
  struct EnvChange {
    std::string Name;
    std::optional<std::string> Value;  // nullopt: removed
  };
  // Starts Command (program path, then its arguments); throws
  // std::runtime_error when it cannot be started.
  ChildProgram(const std::vector<std::string>& Command, const std::vector<EnvChange>& Env,
               const std::filesystem::path& Folder, int Seconds = 300);
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  // True while the child has not ended (does not wait).
  bool Running();
  // Waits for the end: the program's exit status; 128 + n when a signal n
  // ended it (139: a segmentation fault), 124 when the time bound did.
  int Wait();
  std::string Out() const;
  std::string Err() const;

 private:
  void Reaped(int status);
  pid_t pid_ = -1;
  int status_ = -1;
  std::filesystem::path out_, err_;
};

}  // namespace testsupport
