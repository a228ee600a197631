// Layout text (the description of a form's components) read into a root
// with a property of every kind, children of its own class at any depth,
// references and events. A layout either reads or raises EReadError; a
// failed read frees the children it made and leaves nothing loading, and no
// reference stays pending once the root is gone.
#include <string_view>

#include "../FuzzRecord.h"
#include "../FuzzTarget.h"
#include "platform/core/Layout.h"

FERROWICK_FUZZ_TARGET() {
  RegisterFuzzRecord();
  const std::string_view text(reinterpret_cast<const char*>(Data), Size);
  {
    TFzRecord root(nullptr);
    try {
      ReadLayout(&root, text, u"fuzz.layout");
    } catch (const EReadError&) {
      if (root.ComponentCount() != 0) FuzzFail("a failed read left components it made");
    }
    if (root.ComponentState().Contains(TComponentStateItem::csLoading) ||
        root.ComponentState().Contains(TComponentStateItem::csReading))
      FuzzFail("the root is still loading after the read");
  }
  if (PendingLayoutReferences() != 0) FuzzFail("a reference of a freed root is still pending");
}
