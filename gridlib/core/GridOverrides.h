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

#include <cstddef>
#include <initializer_list>

#include "platform/core/VirtualTables.h"

class TVynStringGrid;

namespace gridcore {

// The byte offset of a virtual member's slot in the primary virtual table,
// or -1 when the member is not virtual there.
template <class M>
std::ptrdiff_t VirtualSlot(M Member) {
  return fw::vtables::Slot(Member);
}

namespace detail {
extern fw::vtables::TOwnTable gOwnTable;
}  // namespace detail

inline bool OverridesNone(const TVynStringGrid& Grid, std::initializer_list<std::ptrdiff_t> Slots) {
  return detail::gOwnTable.OverridesNone(&Grid, Slots);
}

void NoteOwnVirtuals(const TVynStringGrid& Grid);

}  // namespace gridcore
