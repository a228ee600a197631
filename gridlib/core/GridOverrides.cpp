#include "gridlib/core/GridOverrides.h"

#include <algorithm>

namespace gridcore {

namespace detail {

std::atomic<const char*> gOwnTable{nullptr};

bool SameSlots(const char* Own, const char* Mine, std::initializer_list<std::ptrdiff_t> Slots) {
  return std::all_of(Slots.begin(), Slots.end(), [&](std::ptrdiff_t s) {
    if (s < 0) return false;
    void* own = nullptr;
    void* mine = nullptr;
    std::memcpy(&own, Own + s, sizeof own);
    std::memcpy(&mine, Mine + s, sizeof mine);
    return own == mine;
  });
}

}  // namespace detail

void NoteOwnVirtuals(const TVynStringGrid& Grid) {
  const char* table = nullptr;
  std::memcpy(&table, static_cast<const void*>(&Grid), sizeof table);
  detail::gOwnTable.store(table, std::memory_order_relaxed);
}

}  // namespace gridcore
