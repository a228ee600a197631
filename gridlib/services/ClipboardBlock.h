// Internal to gridlib/services: the clipboard's blocks: a movable block
// made of bytes for the clipboard to take, and the reading of a private
// cell block's header, before the block is placed.
#pragma once

#include <limits>
#include <string_view>

#include "platform/core/Streams.h"
#include "platform/core/SysRoutines.h"

// A movable block holding Bytes (with a terminating NUL when NulEnded),
// for the clipboard to own once stored; the caller frees it when storing
// fails. EOutOfMemory when no block can be had.
HGLOBAL NewClipboardBlock(std::string_view Bytes, bool NulEnded);

struct TCellBlockHeader {
  Integer Cols = 0;
  Integer Rows = 0;
  Integer ID = 0;  // the window of the grid that copied it
};

// The highest count a paste grows the grid to.
constexpr Int64 kMaxClipboardGrowth = std::numeric_limits<Integer>::max();

// Reads the header record (TGridPropIO) at the stream's position. Raises
// EReadError for a record that does not parse, and EReadError "Invalid cell
// stream header" when its counts are not positive or more cells than the
// bytes after it could hold (one record per cell), as the stream's load.
TCellBlockHeader ReadCellBlockHeader(TStream* Stream);
