// A Firebird server of one test's own, to stop and start while the code
// under test holds a connection to it.
//
// It is the installed server program, run as a child of the test on a free
// port of its own, with a folder of its own for everything it writes: its
// configuration, a security database made for it (SYSDBA with the project's
// password, fbtest::Password()), its lock and temporary files and the
// databases the test creates. Nothing is shared with the server that
// tools/start-firebird.sh runs on port 3050, so stopping this one disturbs
// no other test. The child is killed with the test process if that ends
// first, and by the destructor otherwise; the folder goes with the object.
//
//   fbtest::PrivateServer server;
//   const String db = server.CreateDatabase("shop.fdb");  // "localhost/<port>:<folder>/shop.fdb"
//   ... connect, work ...
//   server.Stop(fbtest::PrivateServer::StopKind::Kill);
//   ... the connection fails ...
//   server.Start();
//
// Raises std::runtime_error when the server cannot be set up or does not
// answer within its time; a test fails then, it is never skipped.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/core/System.h"
#include "tests/support/TempFolder.h"

namespace fbtest {

class PrivateServer {
 public:
  // How the server goes away: Terminate asks it to end (SIGTERM, as a
  // service stop does: it closes its attachments), Kill ends it at once
  // (SIGKILL, as a crash or a pulled cable: the client finds a dead link).
  enum class StopKind { Terminate, Kill };

  PrivateServer();  // set up and started
  ~PrivateServer();
  PrivateServer(const PrivateServer&) = delete;
  PrivateServer& operator=(const PrivateServer&) = delete;

  int Port() const { return port_; }
  // The attach string of a database file in the server's folder.
  String Database(const std::string& FileName) const;
  // Creates that database (UTF8, dialect 3) and returns its attach string.
  String CreateDatabase(const std::string& FileName) const;

  // Stops the server and waits until its process has ended.
  void Stop(StopKind How);
  // Starts it again (on the same port) and waits until it takes a login.
  void Start();
  bool Running() const { return pid_ > 0; }

 private:
  // The variables that give the server and its tools the folder's
  // configuration, lock and temporary files.
  std::vector<std::string> Environment() const;
  void WaitUntilAnswering();

  testsupport::TempFolder folder_;
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace fbtest
