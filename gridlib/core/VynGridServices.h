// The process-wide table through which the grid's core reaches the
// services library (searching, filtering, the clipboard) without depending
// on it. The services library installs its entries at its start. Every
// entry takes the grid first, then the arguments of the grid member it
// serves, and answers what that member answers; an entry left empty gives
// the member's default, written beside it.
//
// A program chooses once: InstallGridServices() (the services library) or,
// linking the core alone, GridServicesDeclined(). Until it has chosen, the
// calls only the services library answers (the clipboard keys and the
// selection's resize handle, the search footer, the column widths' store,
// another grid's cells copied in) raise EGridServicesMissing naming
// InstallGridServices(), where they would otherwise do nothing in silence.
// The other entries (searching while typing, filtering, dragging) keep
// their defaults either way. The unit's last stop (FinalizeVynGrid)
// forgets the choice with the table.
#pragma once

#include <functional>

#include "platform/core/System.h"

#include "platform/core/Exceptions.h"

class TVynStringGrid;
class TObject;
class TPersistent;
class TQYRDropSource;
struct TMessage;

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
  // The column widths under ColumnSize, saved from the destructor and
  // loaded at window creation and after loading, each under ColumnSize.Save
  // (default: nothing is saved or loaded).
  std::function<void(TVynStringGrid* Grid)> SaveColSizes;
  std::function<void(TVynStringGrid* Grid)> LoadColSizes;
  // ---- Filtering and searching ----
  // MatchFilter's answer for a displayed row (default: true, every row
  // passes).
  std::function<bool(TVynStringGrid* Grid, Integer ARow)> MatchFilter;
  // The FilterActive writer (default: the value is stored, no row moves).
  std::function<void(TVynStringGrid* Grid, bool Value)> SetFilterActive;
  // The search footer panel's edit and buttons (default: nothing).
  std::function<void(TVynStringGrid* Grid, TObject* Sender)> SearchPanelEditChange;
  std::function<void(TVynStringGrid* Grid, TObject* Sender)> SearchPanelBackwardClick;
  std::function<void(TVynStringGrid* Grid, TObject* Sender)> SearchPanelForwardClick;
  std::function<void(TVynStringGrid* Grid, TObject* Sender)> SearchPanelCloseClick;
  std::function<void(TVynStringGrid* Grid, TObject* Sender)> SearchPanelHighlightClick;
  // HandleDialogChar's step for the footer buttons' accelerators: sets
  // Message.Result to 1 when a button took the character (default: 0).
  std::function<void(TVynStringGrid* Grid, TMessage& Message)> HandleDialogChar;
  // ---- Drag and drop ----
  // The OleDropTarget writer outside design time, also run when the window
  // is made (true) and when it goes (false): true makes the grid's drop
  // target once, keeps it in the grid and registers it for the window when
  // there is one, recording whether that succeeded; false revokes a
  // recorded registration and lets the target go (default: nothing; the
  // value is only stored).
  std::function<void(TVynStringGrid* Grid, bool Value)> SetOleDropTarget;
};

DECLARE_EXCEPTION(EGridServicesMissing, Exception)

// Installs the table (copied); an empty table restores the defaults. Either
// way the program has chosen.
void SetGridServices(const TGridServices& Services);
const TGridServices& GridServices();
// The table for a call only the services library answers; raises
// EGridServicesMissing naming What and InstallGridServices() while the
// program has not chosen.
const TGridServices& RequiredGridServices(const char16_t* What);
// The program links the grid's core alone: every service call takes its
// default (the empty table) from now on.
void GridServicesDeclined();
// Forgets the table and the choice (the unit's last stop).
void ForgetGridServices();
