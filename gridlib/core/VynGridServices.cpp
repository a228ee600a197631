#include "gridlib/core/VynGridServices.h"

namespace {
TGridServices& Table() {
  static TGridServices table;
  return table;
}
}  // namespace

void SetGridServices(const TGridServices& Services) { Table() = Services; }

const TGridServices& GridServices() { return Table(); }
