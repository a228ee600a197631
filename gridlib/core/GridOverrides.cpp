#include "gridlib/core/GridOverrides.h"

#include <algorithm>
#include <atomic>

namespace gridcore {

namespace {

const char* VirtualTable(const void* Object) {
  const char* table = nullptr;
  std::memcpy(&table, Object, sizeof table);
  return table;
}

bool SameSlot(const char* A, const char* B, std::ptrdiff_t Slot) {
  if (Slot < 0) return false;
  void* fa = nullptr;
  void* fb = nullptr;
  std::memcpy(&fa, A + Slot, sizeof fa);
  std::memcpy(&fb, B + Slot, sizeof fb);
  return fa == fb;
}

std::atomic<const char*> gOwnTable{nullptr};

}  // namespace

void NoteOwnVirtuals(const TVynStringGrid& Grid) { gOwnTable.store(VirtualTable(&Grid), std::memory_order_relaxed); }

bool OverridesNone(const TVynStringGrid& Grid, std::initializer_list<std::ptrdiff_t> Slots) {
  const char* own = gOwnTable.load(std::memory_order_relaxed);
  const char* mine = VirtualTable(&Grid);
  if (mine == own) return true;
  return own && std::all_of(Slots.begin(), Slots.end(), [&](std::ptrdiff_t s) { return SameSlot(own, mine, s); });
}

}  // namespace gridcore
