#include "source/windows/edits/QxEdits.h"

namespace qxedits {
namespace {

bool started = false;

}  // namespace
}  // namespace qxedits

void InitializeQxEdits() {
  using namespace qxedits;
  if (started) return;
  started = true;
}

void FinalizeQxEdits() {
  using namespace qxedits;
  if (!started) return;
  started = false;
}
