// The framework's grid controls. So far only the cell coordinate and the
// cell rectangle that the grid libraries pass around.
#pragma once

#include "platform/core/System.h"

// A cell: column X, row Y.
struct TGridCoord {
  Integer X = 0, Y = 0;
  friend constexpr bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

// A block of cells, corners inclusive: columns Left..Right, rows Top..Bottom.
struct TGridRect {
  Integer Left = 0, Top = 0, Right = 0, Bottom = 0;
  constexpr TGridCoord TopLeft() const { return {Left, Top}; }
  constexpr TGridCoord BottomRight() const { return {Right, Bottom}; }
  friend constexpr bool operator==(const TGridRect&, const TGridRect&) = default;
};
