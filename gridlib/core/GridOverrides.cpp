#include "gridlib/core/GridOverrides.h"

#include <algorithm>

namespace gridcore {

namespace detail {

std::atomic<const char*> gOwnTable{nullptr};

bool SameSlots(const char* Own, const char* Mine, std::initializer_list<std::ptrdiff_t> Slots) {
  return std::all_of(Slots.begin(), Slots.end(), [&](std::ptrdiff_t s) { return fw::vtables::SameSlot(Own, Mine, s); });
}

}  // namespace detail

void NoteOwnVirtuals(const TVynStringGrid& Grid) {
  detail::gOwnTable.store(fw::vtables::TableOf(&Grid), std::memory_order_relaxed);
}

}  // namespace gridcore
