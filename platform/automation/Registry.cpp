/*
 * Keeps one process-wide map from upper-cased ProgID to server entry, filled with the built-in
 * servers on first use and guarded by a single mutex. Callers look up a copy of an entry under the
 * lock and run its Create or Active after the lock is released. RegisterOleServer replaces an
 * entry for good, while TOleServerGuard swaps one for a scope and then restores it or erases it.
 * DropRunningOleServers collects every DropRunning hook under the lock and runs the hooks only
 * after releasing it.
 */
#include <map>
#include <mutex>

#include "platform/automation/Automation.h"
#include "platform/automation/ExcelServer.h"
#include "platform/automation/XmlDomServer.h"
#include "platform/automation/ado/AdoServer.h"
#include "platform/automation/word/WordBasicServer.h"
#include "platform/automation/word/WordServer.h"
#include "platform/core/SysUtils.h"

namespace {

// Keys are upper-cased both here and on every lookup, so any casing of a ProgID finds the same
// entry.
struct TRegistry {
  std::mutex Lock;
  std::map<String, TOleServer> Servers;  // by upper-cased ProgID
  TRegistry() {
    Servers[u"EXCEL.APPLICATION"] = fw::automation::ExcelServer();
    Servers[u"MICROSOFT.XMLDOM"] = fw::automation::XmlDomServer();
    Servers[u"ADODB.CONNECTION"] = fw::automation::AdoConnectionServer();
    Servers[u"ADODB.RECORDSET"] = fw::automation::AdoRecordSetServer();
    Servers[u"WORD.APPLICATION"] = fw::automation::WordServer();
    Servers[u"WORD.BASIC"] = fw::automation::WordBasicServer();
  }
};

TRegistry& Registry() {
  // A function-local static is built on the first call, and that construction is thread-safe, so
  // the built-ins are registered exactly once.
  static TRegistry r;
  return r;
}

// Returns a copy of the entry so that the caller runs Create or Active without holding the lock; a
// server that itself reaches the registry therefore cannot deadlock on the non-recursive mutex.
std::optional<TOleServer> Lookup(const String& progID) {
  TRegistry& r = Registry();
  std::lock_guard<std::mutex> g(r.Lock);
  auto it = r.Servers.find(UpperCase(progID));
  if (it == r.Servers.end()) return std::nullopt;
  return it->second;
}

}  // namespace

Variant CreateOleObject(const String& ClassName) {
  auto server = Lookup(ClassName);
  // An unknown ProgID, an entry without Create and a Create that answers null all raise
  // CO_E_CLASSSTRING.
  if (!server || !server->Create) OleSysError(CO_E_CLASSSTRING);
  IDispatchPtr obj = server->Create();
  if (!obj) OleSysError(CO_E_CLASSSTRING);
  return Variant(std::move(obj));
}

Variant GetActiveOleObject(const String& ClassName) {
  auto server = Lookup(ClassName);
  if (!server) OleSysError(CO_E_CLASSSTRING);
  // An entry without Active, such as the XML document server, fails with MK_E_UNAVAILABLE, just as
  // when no instance runs.
  IDispatchPtr obj = server->Active ? server->Active() : nullptr;
  if (!obj) OleSysError(MK_E_UNAVAILABLE);
  return Variant(std::move(obj));
}

void RegisterOleServer(const String& ProgID, TOleServer Server) {
  TRegistry& r = Registry();
  std::lock_guard<std::mutex> g(r.Lock);
  r.Servers[UpperCase(ProgID)] = std::move(Server);
}

// The previous entry is moved out and kept; with a nullopt Server the ProgID is unregistered for
// the guard's scope.
TOleServerGuard::TOleServerGuard(const String& ProgID, std::optional<TOleServer> Server) : progID_(UpperCase(ProgID)) {
  TRegistry& r = Registry();
  std::lock_guard<std::mutex> g(r.Lock);
  auto it = r.Servers.find(progID_);
  if (it != r.Servers.end()) {
    previous_ = std::move(it->second);
    r.Servers.erase(it);
  }
  if (Server) r.Servers[progID_] = std::move(*Server);
}

TOleServerGuard::~TOleServerGuard() {
  TRegistry& r = Registry();
  std::lock_guard<std::mutex> g(r.Lock);
  // With no previous entry, the ProgID is erased, so no trace of the guard's server remains.
  if (previous_) r.Servers[progID_] = std::move(*previous_);
  else r.Servers.erase(progID_);
}

void DropRunningOleServers() {
  // Hooks are copied out under the lock and called after it is released, so a hook may use the
  // registry itself.
  std::vector<std::function<void()>> drops;
  {
    TRegistry& r = Registry();
    std::lock_guard<std::mutex> g(r.Lock);
    for (auto& [id, s] : r.Servers)
      if (s.DropRunning) drops.push_back(s.DropRunning);
  }
  // The built-in servers' instances, also while a test has swapped them out.
  drops.push_back(fw::automation::ExcelServer().DropRunning);
  drops.push_back(fw::automation::WordServer().DropRunning);
  // Registered hooks run first, then the built-ins' hooks.
  for (auto& d : drops) d();
}
