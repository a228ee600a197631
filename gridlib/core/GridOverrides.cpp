/*
 * Keeps the one table of the string grid's own virtuals, noted by each grid's constructor.
 */
#include "gridlib/core/GridOverrides.h"

namespace gridcore {

namespace detail {

fw::vtables::TOwnTable gOwnTable;

}  // namespace detail

void NoteOwnVirtuals(const TVynStringGrid& Grid) { detail::gOwnTable.Note(&Grid); }

}  // namespace gridcore
