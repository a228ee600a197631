// A recording automation server for call-order and failure tests.
//
//   TFakeAutomation fake(u"Excel.Application");     // registered for this scope
//   fake.Answer(u"WorkBooks.Count", 1);              // scripted results
//   fake.AnswerInTurn(u"Eof", {false, true});        // ... changing from call to call
//   fake.Raise(u"WorkBooks(1).Save", {u"EOleException", DISP_E_EXCEPTION, u"disk full"});
//   ... code under test calls CreateOleObject(u"excel.application") ...
//   EXPECT_EQ(fake.Log(), (std::vector<String>{u"CreateOleObject", u"WorkBooks.Add(-4167)", ...}));
//
// Every call is logged as a path from the application with its arguments:
// `WorkBooks.Add(-4167)`, `WorkBooks(1).WorkSheets(1).Name := "Sheet1"`,
// `WorkBooks(1).Close(SaveChanges := False)`. Texts are quoted, Booleans
// True/False, omitted arguments left out, arrays shown by their bounds.
// A read or call answers from the script (a value, an array, or any
// dispatch object); unscripted, it answers a child fake whose path is the
// call, so chains work, and writes and procedures are only logged. In
// strict mode an unscripted read or call raises as the real server does
// ("Method 'X' not supported by automation object"); writes still log.
// Scripted paths match the logged text ignoring case.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/automation/Automation.h"

struct TFakeError {
  String ClassName;  // "EOleError", "EOleSysError" or "EOleException"
  HRESULT Code = E_FAIL;
  String Message;
};

class TFakeAutomation {
 public:
  explicit TFakeAutomation(const String& progID, bool strict = false);
  ~TFakeAutomation();

  void Answer(const String& path, const Variant& value);
  // Successive reads or calls answer the values in turn; the last repeats.
  void AnswerInTurn(const String& path, std::vector<Variant> values);
  void Raise(const String& path, TFakeError error);
  // Whether GetActiveOleObject finds a running instance (default: no).
  void SetRunning(bool running);

  const std::vector<String>& Log() const;
  String LogText() const;  // one call per line

  struct TState;

 private:
  std::shared_ptr<TState> state_;
  std::unique_ptr<TOleServerGuard> guard_;
};

