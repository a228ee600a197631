// The library's start-up and close-down.
#include "source/windows/richtext/QxRichText.h"

#include "source/windows/grid/QxGridFactory.h"
#include "source/windows/richtext/qxriched.h"

namespace qxrichtext {
namespace {

bool started = false;

}  // namespace
}  // namespace qxrichtext

void InitializeQxRichText() {
  using namespace qxrichtext;
  if (started) return;
  started = true;
  RegisterQxRichEditClasses();
  SetQxGridRichEditCreator(&MakeGridRichEdit);
}

void FinalizeQxRichText() {
  using namespace qxrichtext;
  if (!started) return;
  started = false;
  SetQxGridRichEditCreator(nullptr);
}
