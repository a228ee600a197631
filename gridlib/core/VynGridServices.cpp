/*
 * Keeps the process-wide services table, together with whether the program has chosen one, in a
 * function-local static that exists from first use. SetGridServices copies a table in and records
 * the choice, RequiredGridServices throws until that choice is made, and ForgetGridServices resets
 * both.
 */
#include "gridlib/core/VynGridServices.h"

#include "platform/core/TypInfo.h"

IMPLEMENT_CLASS(EGridServicesMissing, Exception)

namespace {
struct TState {
  TGridServices Table;
  bool Chosen = false;
};
TState& State() {
  static TState state;
  return state;
}
}  // namespace

void SetGridServices(const TGridServices& Services) {
  State().Table = Services;
  State().Chosen = true;
}

const TGridServices& GridServices() { return State().Table; }

const TGridServices& RequiredGridServices(const char16_t* What) {
  if (!State().Chosen)
    throw EGridServicesMissing(String(u"The string grid cannot answer ") + What +
                               u": call InstallGridServices() at program start, after InitializeVynGrid() "
                               u"(or GridServicesDeclined() in a program without the grid's services)");
  return State().Table;
}

void GridServicesDeclined() { SetGridServices(TGridServices{}); }

void ForgetGridServices() { State() = TState{}; }
