#include "tests/support/FbPrivateServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <firebird/Interface.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/db/fb/FbClient.h"
#include "tests/support/FbTestDatabase.h"

namespace fbtest {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Where the installed Firebird keeps its parts, as its client library
// knows them.
std::string InstalledDirectory(unsigned Which) {
  Firebird::IConfigManager* config = Firebird::fb_get_master_interface()->getConfigManager();
  const char* dir = Which == ~0u ? config->getRootDirectory() : config->getDirectory(Which);
  if (!dir || !*dir) throw std::runtime_error("the Firebird client library names no installation folder");
  return dir;
}

// The first of Names found in the installation's folder Which, on the
// PATH or in the system's program folders (the server lives in sbin, which
// a user's PATH may lack).
std::string FindProgram(const std::vector<std::string>& Names, unsigned Which) {
  std::vector<std::string> dirs{InstalledDirectory(Which)};
  if (const char* path = std::getenv("PATH"))
    for (std::string rest = path; !rest.empty();) {
      const std::size_t colon = rest.find(':');
      dirs.push_back(rest.substr(0, colon));
      rest = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
    }
  for (const char* system : {"/usr/sbin", "/usr/bin", "/sbin", "/bin"}) dirs.emplace_back(system);
  for (const std::string& name : Names)
    for (const std::string& dir : dirs) {
      const std::string p = dir + "/" + name;
      if (!dir.empty() && ::access(p.c_str(), X_OK) == 0) return p;
    }
  throw std::runtime_error("the Firebird program " + Names.front() + " is not installed");
}

int FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) throw std::runtime_error("no socket for a free port");
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  const bool ok = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0;
  ::close(s);
  if (!ok) throw std::runtime_error("no free port");
  return ntohs(a.sin_port);
}

bool PortOpen(int Port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(Port));
  const bool open = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return open;
}

// Starts Argv as a child that dies with this process; its output goes to
// Log. Only what may be called between fork and exec runs in the child.
pid_t Launch(const std::vector<std::string>& Argv, const std::vector<std::string>& Env, const std::string& Log) {
  // The test's environment with Env's variables replacing any of the same
  // names (the first of a name is the one a program reads).
  std::vector<std::string> env(Env);
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    const std::string name = var.substr(0, var.find('=') + 1);
    bool replaced = false;
    for (const std::string& mine : Env) replaced = replaced || mine.compare(0, name.size(), name) == 0;
    if (!replaced) env.push_back(var);
  }
  std::vector<char*> argv, envp;
  std::vector<std::string> args = Argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("cannot start " + Argv.front());
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(Log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (in < 0 || out < 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  return pid;
}

// Runs Argv with the environment Env (NAME=value strings) added, output to
// Log; the exit status, or -1 when it could not run.
int RunToEnd(const std::vector<std::string>& Argv, const std::vector<std::string>& Env, const std::string& Log) {
  const pid_t pid = Launch(Argv, Env, Log);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

PrivateServer::PrivateServer() : folder_("ferrowick-fbserver"), port_(FreePort()) {
  // The installation's parts the server reads (plugins, character sets,
  // messages...) are linked in; the configuration is the folder's own.
  const fs::path root = InstalledDirectory(~0u);
  for (const fs::directory_entry& e : fs::directory_iterator(root)) {
    const std::string name = e.path().filename().string();
    if (name == "firebird.conf" || name == "databases.conf") continue;
    fs::create_symlink(e.path(), folder_.File(name));
  }
  // Its own security database for every use (logins and mappings): the
  // installation's is the shared server's, and two engines that do not
  // share their locks must never open one file.
  folder_.Write("firebird.conf", "RemoteServicePort = " + std::to_string(port_) +
                                     "\nRemoteBindAddress = 127.0.0.1\nServerMode = Super\nSecurityDatabase = " +
                                     folder_.File("security.fdb") + "\n");
  folder_.Write("databases.conf", "security.db = " + folder_.File("security.fdb") + "\n");
  fs::create_directories(folder_.File("lock"));
  fs::create_directories(folder_.File("tmp"));
  // The security database, made by the embedded engine under the folder's
  // configuration: SYSDBA with the project's password.
  const std::string script =
      folder_.Write("security.sql", "create database '" + folder_.File("security.fdb") + "' user 'SYSDBA';\n" +
                                        "create or alter user SYSDBA password '" + StringToUtf8(Password()) +
                                        "' using plugin Srp;\ncommit;\n");
  const std::string isql = FindProgram({"isql-fb", "isql"}, Firebird::IConfigManager::DIR_BIN);
  if (RunToEnd({isql, "-q", "-i", script}, Environment(), folder_.File("security.log")) != 0)
    throw std::runtime_error("the private server's security database cannot be made: " + folder_.Read("security.log"));
  Start();
  // A database of the server's own, attached to see that it answers.
  CreateDatabase("probe.fdb");
}

PrivateServer::~PrivateServer() {
  try {
    if (Running()) Stop(StopKind::Kill);
  } catch (...) {
  }
}

String PrivateServer::Database(const std::string& FileName) const {
  return Utf8ToString("localhost/" + std::to_string(port_) + ":" + folder_.File(FileName));
}

String PrivateServer::CreateDatabase(const std::string& FileName) const {
  const String db = Database(FileName);
  fb::Attachment att;
  att.Create(db, LoginParams());
  att.Detach();
  return db;
}

void PrivateServer::Start() {
  if (Running()) return;
  const std::string server = FindProgram({"firebird", "fbserver"}, Firebird::IConfigManager::DIR_SBIN);
  pid_ = Launch({server, "-p", std::to_string(port_)}, Environment(), folder_.File("server.log"));
  WaitUntilAnswering();
}

std::vector<std::string> PrivateServer::Environment() const {
  return {"FIREBIRD=" + folder_.Path(), "FIREBIRD_LOCK=" + folder_.File("lock"), "FIREBIRD_TMP=" + folder_.File("tmp")};
}

void PrivateServer::WaitUntilAnswering() {
  const auto until = Clock::now() + std::chrono::seconds(60);
  bool probed = fs::exists(folder_.File("probe.fdb"));
  for (;;) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      throw std::runtime_error("the private server ended at its start: " + folder_.Read("server.log"));
    }
    if (PortOpen(port_)) {
      if (!probed) return;
      try {
        fb::Attachment att;
        att.Attach(Database("probe.fdb"), LoginParams());
        att.Detach();
        return;
      } catch (const fb::Error&) {
      }
    }
    if (Clock::now() > until) throw std::runtime_error("the private server does not answer on its port");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void PrivateServer::Stop(StopKind How) {
  if (!Running()) return;
  ::kill(pid_, How == StopKind::Kill ? SIGKILL : SIGTERM);
  const auto until = Clock::now() + std::chrono::seconds(30);
  int status = 0;
  while (::waitpid(pid_, &status, WNOHANG) != pid_) {
    if (Clock::now() > until) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  pid_ = -1;
}

}  // namespace fbtest
