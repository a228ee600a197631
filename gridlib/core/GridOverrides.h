// Internal to gridlib: whether a grid's class overrides some of the string
// grid's virtual members.
//
// A reader of many cells (a sort, a filter, a save, an export) may skip the
// calls it would make per cell to virtuals such as GetDisplText while they
// are the string grid's own: every real program derives its grid class, so
// the question is which virtuals the class replaces, not which class it is.
// Each fast path lists the virtuals it skips; a grid whose class overrides
// one of them takes the path that calls them.
//
// C++ has no portable test for an override, so the answer reads the
// virtual tables as the Itanium C++ ABI lays them out (GCC and Clang on
// Linux, the platforms this program builds for): a pointer to a virtual
// member holds its slot, and the object's table holds the function it
// resolves to there. The string grid's own table is noted while its
// constructor runs, when every object is of that class. A member that is
// not virtual, or a grid class that reaches the string grid through a
// secondary base, counts as overridden.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstring>
#include <initializer_list>

#if defined(_MSC_VER)
#error "The grid's override test reads Itanium C++ ABI virtual tables"
#endif

class TVynStringGrid;

namespace gridcore {

// The byte offset of a virtual member's slot in the primary virtual table,
// or -1 when the member is not virtual there.
template <class M>
std::ptrdiff_t VirtualSlot(M Member) {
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

namespace detail {
extern std::atomic<const char*> gOwnTable;
bool SameSlots(const char* Own, const char* Mine, std::initializer_list<std::ptrdiff_t> Slots);
}  // namespace detail

// True when Grid's class resolves every one of Slots (VirtualSlot's
// answers) to the string grid's own function: always for a grid of the
// string grid class itself, which is answered at once.
inline bool OverridesNone(const TVynStringGrid& Grid, std::initializer_list<std::ptrdiff_t> Slots) {
  const char* mine = nullptr;
  std::memcpy(&mine, static_cast<const void*>(&Grid), sizeof mine);
  const char* own = detail::gOwnTable.load(std::memory_order_relaxed);
  return mine == own || (own && detail::SameSlots(own, mine, Slots));
}

// Notes the string grid's own table (from its constructor).
void NoteOwnVirtuals(const TVynStringGrid& Grid);

}  // namespace gridcore
