// What the fuzz targets that drive the library's controls headless share:
// the libraries started once for the process, the log of whatever reaches
// the application's exception handler, keys put on the input queue, the
// queue emptied after a step, and a client data set under the older table
// class's name, for which the key combo and the search edit take their
// table paths.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Forms.h"
#include "platform/ui/headless/Headless.h"
#include "platform/ui/winsys/Backend.h"
#include "platform/ui/winsys/WindowCore.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/edits/QxEdits.h"
#include "source/windows/foundation/Qxintl.h"
#include "tests/support_ui/QueuedKey.h"

namespace fuzzqx {

class TTable : public TClientDataSet {
  DECLARE_CLASS(TTable, TClientDataSet)
 public:
  explicit TTable(TComponent* AOwner) : TClientDataSet(AOwner) {}
};
// Inline: both targets share one replay program.
inline IMPLEMENT_CLASS(TTable, TClientDataSet)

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

using testsupport::QueueKey;

// A key pressed and released, with a modifier held around it.
inline void Press(Word Vk, Word Modifier = 0) {
  using K = ui::TInputEvent::Kind;
  if (Modifier) QueueKey(K::KeyDown, Modifier);
  QueueKey(K::KeyDown, Vk);
  QueueKey(K::KeyUp, Vk);
  if (Modifier) QueueKey(K::KeyUp, Modifier);
}

inline void Pump() {
  for (int i = 0; i < 4; ++i) Application->ProcessMessages();
}

}  // namespace fuzzqx
