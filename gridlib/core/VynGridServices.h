// The process-wide table through which the grid's core reaches the
// services library (searching, filtering, the clipboard) without depending
// on it. The services library installs its entries at its start. Every
// entry takes the grid first, then the arguments of the grid member it
// serves, and answers what that member answers; an entry left empty gives
// the member's default, written beside it.
#pragma once

#include <functional>

#include "platform/core/System.h"

class TVynStringGrid;
class TObject;
class TPersistent;
class TQYRDropSource;

struct TGridServices {
  // The first row at or after the current one whose text matches the
  // upper-cased typed text, or -1 (default: -1, nothing matches).
  std::function<Integer(TVynStringGrid* Grid, const String& UpperText)> Search;
  // The choice made in the filter drop-down list (default: nothing beyond
  // the list's own hiding).
  std::function<void(TVynStringGrid* Grid, TObject* Sender, Integer ItemIndex)> FilterDropDownSelect;
  // The clipboard keys and the selection's resize handle (default:
  // nothing; the clipboard is left as it was).
  std::function<void(TVynStringGrid* Grid)> CopySelectionToClipboard;
  std::function<void(TVynStringGrid* Grid)> CutSelectionToClipboard;
  std::function<void(TVynStringGrid* Grid)> PasteSelectionFromClipboard;
  // The drop source of a drag started in the grid, owned by the caller
  // (default: the rendering library's TQYRDropSource, which moves no
  // picture).
  std::function<TQYRDropSource*(TVynStringGrid* Grid)> CreateDropSource;

  // ---- Cell streams and cell text files ----
  // Another grid's cells copied in (default: nothing is copied).
  std::function<void(TVynStringGrid* Grid, TPersistent* Source)> AssignCells;
  // ---- Clipboard ----
  // ---- Settings persistence ----
  // ---- Filtering and searching ----
  // ---- Drag and drop ----
};

// Installs the table (copied); an empty table restores the defaults.
void SetGridServices(const TGridServices& Services);
const TGridServices& GridServices();
