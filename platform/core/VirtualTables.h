// Whether an object's class overrides some virtual members of a base class.
// C++ has no portable test for an override, so this reads the virtual
// tables as the Itanium C++ ABI lays them out (GCC and Clang on Linux, the
// platforms this program builds for): a pointer to a virtual member holds
// its slot, and an object's table holds the function it resolves to there.
// A base notes its own table while its constructor runs (every object is of
// the base class then); a later object resolves a member as the base does
// when both tables hold the same function in the member's slot. A member
// that is not virtual in the primary table never counts as the base's own,
// so a caller falls back to its general path.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstring>
#include <initializer_list>

#if defined(_MSC_VER)
#error "The override test reads Itanium C++ ABI virtual tables"
#endif

namespace fw::vtables {

// The byte offset of a virtual member's slot in the primary virtual table,
// or -1 when the member is not virtual there.
template <class M>
std::ptrdiff_t Slot(M Member) {
  struct {
    std::ptrdiff_t ptr, adj;
  } rep;
  static_assert(sizeof(rep) == sizeof(Member));
  std::memcpy(&rep, &Member, sizeof rep);
#if defined(__arm__) || defined(__aarch64__)
  // ARM's variant keeps the virtual flag in the adjustment's low bit.
  return (rep.adj & 1) && (rep.adj >> 1) == 0 ? rep.ptr : -1;
#else
  return (rep.ptr & 1) && rep.adj == 0 ? rep.ptr - 1 : -1;
#endif
}

// The primary virtual table of a polymorphic object.
inline const char* TableOf(const void* Object) {
  const char* table = nullptr;
  std::memcpy(&table, Object, sizeof table);
  return table;
}

// Whether two tables hold the same function in a slot (false for -1).
inline bool SameSlot(const char* A, const char* B, std::ptrdiff_t Slot) {
  if (Slot < 0) return false;
  void* fa = nullptr;
  void* fb = nullptr;
  std::memcpy(&fa, A + Slot, sizeof fa);
  std::memcpy(&fb, B + Slot, sizeof fb);
  return fa == fb;
}

// A base class's own table, noted by the base's constructor, and the test
// of a later object against it. Until a base object has been made, every
// object counts as overriding.
class TOwnTable {
 public:
  void Note(const void* Object) { table_.store(TableOf(Object), std::memory_order_relaxed); }

  // Whether Object resolves every member of Slots as the base does.
  bool OverridesNone(const void* Object, std::initializer_list<std::ptrdiff_t> Slots) const {
    const char* own = table_.load(std::memory_order_relaxed);
    if (!own) return false;
    const char* mine = TableOf(Object);
    if (mine == own) return true;
    for (std::ptrdiff_t slot : Slots)
      if (!SameSlot(own, mine, slot)) return false;
    return true;
  }

 private:
  std::atomic<const char*> table_{nullptr};
};

}  // namespace fw::vtables
