// Internal to gridlib/services: the bodies of the grid members that reach
// filtering and searching through the service table, shared by the filter,
// find and search footer files. A friend of the grid, so the bodies keep
// the grid's own state without widening its public face.
#pragma once

#include "gridlib/core/VynGridTypes.h"

class TCellTextReader;
struct TFilterPass;
struct TFilterPassItem;

struct TGridFilterService {
  static bool MatchFilter(TVynStringGrid* Grid, Integer ARow);
  // MatchFilter with the conditions read once for a pass over many rows
  // (a handler changing them during the pass is not seen).
  static bool MatchRow(TVynStringGrid* Grid, TFilterPass& Pass, Integer ARow);
  // Whether the grid's MatchFilter is this one: its own class, the
  // service installed.
  static bool OwnMatch(TVynStringGrid* Grid);
  static void SetFilterActive(TVynStringGrid* Grid, bool Value);
  static void FilterDropDownSelect(TVynStringGrid* Grid, TObject* Sender, Integer ItemIndex);
  static void SearchPanelEditChange(TVynStringGrid* Grid, TObject* Sender);
  static void SearchPanelBackwardClick(TVynStringGrid* Grid, TObject* Sender);
  static void SearchPanelForwardClick(TVynStringGrid* Grid, TObject* Sender);
  static void SearchPanelCloseClick(TVynStringGrid* Grid, TObject* Sender);
  static void SearchPanelHighlightClick(TVynStringGrid* Grid, TObject* Sender);
  static void HandleDialogChar(TVynStringGrid* Grid, TMessage& Message);
  // After a level came back: the FixedRows from before the first level,
  // once the rows shown leave room for them.
  static void RestoreFixedRows(TVynStringGrid* Grid);

 private:
  // One condition's turn in a row: its match combined into Result; false
  // when a short circuit ends the row.
  static bool Turn(TVynStringGrid* Grid, TCellTextReader& Reader, const TFilterPassItem& F, Integer ARow, bool& Result);
  // The text a filter condition tests in a displayed row.
  static String FilterText(TVynStringGrid* Grid, const TFilterPassItem& F, Integer ARow);
  // The forward and backward buttons share every step but the direction.
  static void SearchPanelStep(TVynStringGrid* Grid, bool Backward);
  // After each footer find: the current row kept above the footer.
  static void KeepRowAboveFooter(TVynStringGrid* Grid);
  // The edit's colour, with the grow-and-shrink that makes it repaint.
  static void SetEditColor(TVynStringGrid* Grid, TColor Color);
  static TFindParams FooterParams(TVynStringGrid* Grid, bool AllOptions);
};
