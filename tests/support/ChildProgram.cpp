/*
 * Starts a command under timeout(1) with posix_spawnp, giving it the test's environment with the
 * requested changes applied and sending its standard output and error to two files in the given
 * folder. Running polls without blocking and Wait blocks. Both pass a reaped status to Reaped,
 * which records the exit code and sets the pid to -1, so the destructor kills and waits only for a
 * child that has not been reaped yet. Out and Err read whichever of the files exist when they are
 * called.
 */
#include "tests/support/ChildProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace testsupport {
namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

bool OnPath(const std::string& Program) {
  const char* path = std::getenv("PATH");
  const std::string all = path ? path : "";
  // Empty PATH entries are skipped by the end > at test. For "/a::/b" only /a and /b are checked,
  // and an unset PATH checks nothing.
  for (std::size_t at = 0; at <= all.size();) {
    std::size_t end = all.find(':', at);
    if (end == std::string::npos) end = all.size();
    if (end > at && ::access((all.substr(at, end - at) + "/" + Program).c_str(), X_OK) == 0) return true;
    at = end + 1;
  }
  return false;
}

ChildProgram::ChildProgram(const std::vector<std::string>& command, const std::vector<EnvChange>& env,
                           const std::filesystem::path& folder, int seconds)
    : out_(folder / "child-out.txt"), err_(folder / "child-err.txt") {
  std::vector<std::string> args{"timeout", std::to_string(seconds)};
  args.insert(args.end(), command.begin(), command.end());
  std::map<std::string, std::string> vars;
  // The environment goes into a map so that each change replaces or removes a variable by name;
  // the map also hands the child its variables sorted by name.
  for (char** e = environ; *e; ++e) {
    const std::string s = *e;
    const auto eq = s.find('=');
    if (eq != std::string::npos) vars[s.substr(0, eq)] = s.substr(eq + 1);
  }
  for (const EnvChange& c : env) {
    if (c.Value) vars[c.Name] = *c.Value;
    else vars.erase(c.Name);
  }
  std::vector<std::string> envStrings;
  for (const auto& [name, value] : vars) envStrings.push_back(name + "=" + value);
  std::vector<char*> argv, envp;
  // These pointers point into args and envStrings, which must stay alive and unchanged until
  // posix_spawnp returns.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int rc = posix_spawnp(&pid_, "timeout", &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // With pid_ at -1, Running reports false and Wait returns status_, which is still -1.
  if (rc != 0) {
    pid_ = -1;
    throw std::runtime_error("cannot start " + command.front());
  }
}

ChildProgram::~ChildProgram() {
  // A pid of -1 means the child was never started or has already been reaped; signalling it then
  // could hit an unrelated process.
  if (pid_ <= 0) return;
  // timeout(1) leads a process group of its own: the program goes too.
  ::kill(-pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
}

void ChildProgram::Reaped(int status) {
  pid_ = -1;
  // A normal exit gives its code, so 124 when timeout fired. A signal gives 128 plus its number,
  // so SIGKILL gives 137. Anything else gives -1.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

bool ChildProgram::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  // waitpid returns 0 while the child runs; an error (-1) is also reported as still running.
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
  Reaped(status);
  return false;
}

int ChildProgram::Wait() {
  if (pid_ > 0) {
    int status = 0;
    // If waitpid fails, status_ keeps its old value (-1 when nothing was ever reaped).
    if (::waitpid(pid_, &status, 0) == pid_) Reaped(status);
  }
  return status_;
}

std::string ChildProgram::Out() const { return ReadFile(out_); }
std::string ChildProgram::Err() const { return ReadFile(err_); }

}  // namespace testsupport
