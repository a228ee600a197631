// Automation objects by ProgID: CreateOleObject and GetActiveOleObject over a
// registry of servers, the COM start-up calls, and what tests need to swap
// servers and drop running instances.
//
// - CreateOleObject always makes a new instance; ProgIDs ignore case. An
//   unknown ProgID raises EOleSysError "Invalid class string"
//   (CO_E_CLASSSTRING). "Excel.Application" is built in: a spreadsheet
//   server over real workbook files; so are "Word.Application", a
//   word-processing server over real .docx files, "Microsoft.XMLDOM", an
//   XML document read by libxml2, and "ADODB.Connection" and
//   "ADODB.RecordSet", desktop database files read by mdbtools (see
//   docs/automation.md).
// - GetActiveOleObject gives the first instance of that ProgID still
//   running; with none it raises EOleSysError "Operation unavailable"
//   (MK_E_UNAVAILABLE).
// - An instance ends when the program lets go of its last reference,
//   unless it was made visible and not quit: then it runs on until Quit,
//   DropRunningOleServers or program exit, and nothing is written at exit.
// - OleInitialize, OleUninitialize, CoInitialize and CoUninitialize come
//   with platform/ui/OleDrag.h: they do nothing and return S_OK.
//
// Member and argument names of the servers ignore case; a member answers
// alike read as a property or called as a method; errors are EOleError
// ("Method 'X' not supported by automation object"), EOleSysError with the
// DISP_E_* and RPC_E_DISCONNECTED codes, and EOleException for a server's
// own failures (Source is the ProgID).
#pragma once

#include <functional>
#include <optional>

#include "platform/core/OleErrors.h"
#include "platform/core/Variant.h"
#include "platform/ui/OleDrag.h"

Variant CreateOleObject(const String& ClassName);
Variant GetActiveOleObject(const String& ClassName);

// A server as the registry knows it.
struct TOleServer {
  std::function<IDispatchPtr()> Create;  // a new instance
  std::function<IDispatchPtr()> Active;  // the first running instance, or null (optional)
  std::function<void()> DropRunning;     // ends every running instance (optional)
};

// Registers (or replaces) the server of a ProgID.
void RegisterOleServer(const String& ProgID, TOleServer Server);

// Swaps the server of a ProgID, or removes it (nullopt), for the guard's
// lifetime; the previous registration comes back at its end.
class TOleServerGuard {
 public:
  TOleServerGuard(const String& ProgID, std::optional<TOleServer> Server);
  ~TOleServerGuard();
  TOleServerGuard(const TOleServerGuard&) = delete;
  TOleServerGuard& operator=(const TOleServerGuard&) = delete;

 private:
  String progID_;
  std::optional<TOleServer> previous_;
};

// Ends every running instance of every server without writing anything
// (between tests).
void DropRunningOleServers();

// The error the servers raise for a member they do not have.
[[noreturn]] void RaiseMemberNotSupported(StringView Name);

// Runs after a workbook's or a document's temporary file is complete and
// before it replaces the target (tests inject save failures here); an empty
// function removes it.
void SetWorkbookSaveHook(std::function<void(const String& TempFile)> Hook);
