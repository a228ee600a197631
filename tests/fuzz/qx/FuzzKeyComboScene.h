// What the key combo's and the search edit's fuzz targets share: the
// libraries started once for the process (headless), the queue emptied
// after a step, and a client data set under the older table class's name,
// for which both controls take their table paths.
#pragma once

#include <cstdlib>

#include "platform/db/DBClient.h"
#include "platform/ui/Forms.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/edits/QxEdits.h"
#include "source/windows/foundation/Qxintl.h"

namespace fuzzkeycombo {

class TTable : public TClientDataSet {
  DECLARE_CLASS(TTable, TClientDataSet)
 public:
  explicit TTable(TComponent* AOwner) : TClientDataSet(AOwner) {}
};
// Inline: both targets share one replay program.
inline IMPLEMENT_CLASS(TTable, TClientDataSet)

inline bool Start() {
  setenv("FERROWICK_UI", "headless", 0);
  RegisterUiClasses();
  RegisterDBClasses();
  InitializeQxDialogs();
  InitializeQxIntl();
  InitializeQxEdits();
  return true;
}

inline void Pump() {
  for (int i = 0; i < 4; ++i) Application->ProcessMessages();
}

}  // namespace fuzzkeycombo
