// What the data-aware library's window targets share: the headless start of
// the libraries (once a program), and the log of whatever reaches the
// application's exception handler.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/db/DB.h"
#include "platform/ui/Forms.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/edits/QxEdits.h"
#include "source/windows/foundation/Qxintl.h"

namespace fuzzqx {

// The headless back end, the classes, the dialogs', settings' and edits'
// start-ups, as the program starts them. Answers true for a static's use.
inline bool StartLibraries() {
  setenv("FERROWICK_UI", "headless", 0);
  RegisterUiClasses();
  RegisterDBClasses();
  InitializeQxDialogs();
  InitializeQxIntl();
  InitializeQxEdits();
  return true;
}

// The first error that reached the application, as "Class: message".
class TExceptionLog : public TObject {
 public:
  void Record(TObject*, Exception* E) { Note(StringToUtf8(E->ClassName() + u": " + E->Message)); }
  void Note(const std::string& What) {
    if (Unexpected.empty()) Unexpected = What;
  }
  std::string Unexpected;
};

}  // namespace fuzzqx
