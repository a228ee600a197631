// TVynStringGrid: filtering in stacked levels, narrowing as the user types,
// the column filter list's choice and the incremental search, with the
// service table's entries of filtering and searching.
//
// A filter level is the set of rows one ApplyFilter hid (HideRowList); the
// level count goes up by one per application and down by one per removal,
// switching FilterActive off included, so RemoveLastFilter always takes back
// the newest level still shown as hidden. Every removal puts back the
// FixedRows the grid had before its first level.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "gridlib/core/CellTextReader.h"
#include "gridlib/core/GridOverrides.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/QyrHTMLE.h"
#include "gridlib/render/VynUtil.h"
#include "gridlib/services/GridFilterService.h"
#include "gridlib/services/ServiceParts.h"
#include "platform/core/SysUtils.h"

// One condition of the filter, read once for a pass over many rows.
struct TFilterPassItem {
  Integer Col;
  TFilterCells Data;
  String Prefix, Suffix, Condition;
  // The whole-row condition, folded once.
  String UpperCondition;
  bool CaseSensitive;
  // The text to test is the stored one, where it lies (see MatchInPlace).
  bool InPlace;
  // ... and it is read straight from the store, no cell record asked.
  bool Direct;
  TFilterOperation Op;
};

namespace {

// A condition as the pass reads it.
TFilterPassItem PassItem(TFilterData* F) {
  TFilterPassItem item{F->Column(), F->Data(),          F->Prefix(), F->Suffix(), F->Condition(),
                       String(),    F->CaseSensitive(), false,       false,       F->Operation()};
  if (item.Data == TFilterCells::fcRow) item.UpperCondition = AnsiUpperCase(item.Condition);
  return item;
}

// Where the condition's text is read. It is the stored one for a plain or,
// with nothing changing displayed texts, a virtual cell, with no prefix or
// suffix to take off; NoRecords: no cell has a record, nor can one come
// while the item is used, so that a virtual cell's displayed text is the
// stored one of that very cell (no merged area to lead elsewhere).
void DecideReads(TFilterPassItem& Item, const TCellTextReader& Reader, bool NoRecords) {
  const bool stored =
      Item.Data == TFilterCells::fcNormal || (Item.Data == TFilterCells::fcVirtual && Reader.DisplayIsStored());
  Item.InPlace = stored && Item.Col >= 0 && Item.Prefix.empty() && Item.Suffix.empty();
  Item.Direct = Item.InPlace && (Item.Data == TFilterCells::fcNormal || NoRecords);
}

}  // namespace

struct TFilterPass {
  // NoRecords as DecideReads takes it.
  TFilterPass(TVynStringGrid* G, bool NoRecords) : Reader(*G) {
    TFilter* filter = G->Filter();
    for (Integer i = 0; i < filter->Count(); ++i) {
      Items.push_back(PassItem(filter->Items(i)));
      DecideReads(Items.back(), Reader, NoRecords);
    }
  }
  std::vector<TFilterPassItem> Items;
  TCellTextReader Reader;
};

// Before prefix and suffix are taken off.
String TGridFilterService::FilterText(TVynStringGrid* G, const TFilterPassItem& F, Integer ARow) {
  const Integer col = F.Col;
  String text;
  switch (F.Data) {
    case TFilterCells::fcVirtual: text = G->GetCell(col, ARow); break;
    case TFilterCells::fcNormal:
      if (col >= 0) text = G->GetCellsDirect(col, ARow);
      break;
    case TFilterCells::fcStripHTML: text = G->GetCellPlainText(col, ARow); break;
    case TFilterCells::fcCalculated: G->GetCalcCellText(col, ARow, text); break;
    case TFilterCells::fcRow:
      // The row's cells as the lines of one text.
      for (Integer c = 0; c < G->ColCount(); ++c) {
        text += G->GetCellsDirect(c, ARow);
        text += u"\r\n";
      }
      break;
  }
  // Only a text that starts with the mark is encoded.
  if (text.starts_with(u"|\\")) text = DecodeUnicodeText(text);
  return text;
}

namespace {

bool MatchOne(const TFilterPassItem& F, String Text) {
  if (F.Data == TFilterCells::fcRow) return AnsiUpperCase(Text).find(F.UpperCondition) != String::npos;
  const String& prefix = F.Prefix;
  if (!prefix.empty() && Text.compare(0, prefix.size(), prefix) == 0) Text.erase(0, prefix.size());
  const String& suffix = F.Suffix;
  if (!suffix.empty()) {
    const std::size_t at = Text.find(suffix);
    if (at != String::npos && at + suffix.size() == Text.size()) Text.resize(at);
  }
  const String& condition = F.Condition;
  if (condition.empty()) return true;
  try {
    return MatchCondition(condition, Text, F.CaseSensitive);
  } catch (const std::exception&) {
    return false;  // a condition the matcher cannot evaluate matches nothing
  }
}

// Tests a condition on the stored text where it lies, when that is the
// text MatchOne would test (the item's InPlace, and no encoded wide text).
// False when the text must be made first.
bool MatchInPlace(TVynStringGrid* G, TCellTextReader& Reader, const TFilterPassItem& F, Integer ARow, bool& Match) {
  if (!F.InPlace) return false;
  const String& text = F.Direct ? G->CellsRef(F.Col, ARow) : Reader.Cell(F.Col, ARow);
  if (text.starts_with(u"|\\")) return false;
  try {
    Match = F.Condition.empty() || MatchCondition(F.Condition, text, F.CaseSensitive);
  } catch (const std::exception&) {
    Match = false;  // as MatchOne
  }
  return true;
}

bool Combine(TFilterOperation Op, bool Result, bool Match) {
  switch (Op) {
    case TFilterOperation::foSHORT:
    case TFilterOperation::foNONE: return Match;
    case TFilterOperation::foAND: return Result && Match;
    case TFilterOperation::foXOR: return Result != Match;
    case TFilterOperation::foOR: return Result || Match;
  }
  return Match;
}

void SingleCondition(TFilter* Filter, const String& ACondition, Integer AColumn) {
  Filter->Clear();
  TFilterData* f = Filter->Add();
  if (AColumn == -1) {
    f->SetData(TFilterCells::fcRow);
    f->SetCondition(ACondition);
  } else {
    f->SetData(TFilterCells::fcNormal);
    f->SetCondition(u"*" + ACondition + u"*");
  }
  f->SetCaseSensitive(false);
  f->SetColumn(static_cast<SmallInt>(AColumn));
}

bool IsOneLonger(const String& Longer, const String& Shorter) {
  return Longer.size() == Shorter.size() + 1 && Longer.compare(0, Shorter.size(), Shorter) == 0;
}

}  // namespace

// ---- Filtering ----------------------------------------------------------------------------------------

bool TGridFilterService::Turn(TVynStringGrid* Grid, TCellTextReader& Reader, const TFilterPassItem& F, Integer ARow,
                              bool& Result) {
  bool match = false;
  if (!MatchInPlace(Grid, Reader, F, ARow, match)) match = MatchOne(F, FilterText(Grid, F, ARow));
  Result = Combine(F.Op, Result, match);
  return F.Op != TFilterOperation::foSHORT || match;
}

bool TGridFilterService::MatchRow(TVynStringGrid* Grid, TFilterPass& Pass, Integer ARow) {
  bool result = true;
  for (const TFilterPassItem& f : Pass.Items)
    if (!Turn(Grid, Pass.Reader, f, ARow, result)) break;
  if (Grid->OnCustomFilter) Grid->OnCustomFilter(Grid, ARow, result);
  return result;
}

bool TGridFilterService::MatchFilter(TVynStringGrid* Grid, Integer ARow) {
  // One row: each condition read as its turn comes, nothing kept.
  TCellTextReader reader(*Grid);
  TFilter* filter = Grid->Filter();
  bool result = true;
  for (Integer i = 0; i < filter->Count(); ++i) {
    TFilterPassItem item = PassItem(filter->Items(i));
    DecideReads(item, reader, false);
    if (!Turn(Grid, reader, item, ARow, result)) break;
  }
  if (Grid->OnCustomFilter) Grid->OnCustomFilter(Grid, ARow, result);
  return result;
}

bool TGridFilterService::OwnMatch(TVynStringGrid* Grid) {
  using TMatch = bool (*)(TVynStringGrid*, Integer);
  const TMatch* installed = GridServices().MatchFilter.target<TMatch>();
  return gridcore::OverridesNone(*Grid, {gridcore::VirtualSlot(&TVynStringGrid::MatchFilter)}) && installed &&
         *installed == &TGridFilterService::MatchFilter;
}

void TVynStringGrid::ApplyFilter() {
  // The fixed rows to come back are those the grid had before its first
  // level. A level that hid every normal row left the platform grid no
  // room for them (it lowers FixedRows); the rows that were fixed still
  // stay out of the next level, and come back fixed.
  if (St().FFilterLevel == 0 || St().FFilterFixedRows < 0) St().FFilterFixedRows = FixedRows();
  const Integer first = std::max(FixedRows(), St().FFilterFixedRows);
  const Integer last = RowCount() - St().FFixedFooters - 1;
  const Integer total = last - first + 1;
  // The rows ascend, each once: they go to the level as they are.
  std::vector<Integer> failing;
  // While MatchFilter is the grid's own, the conditions are read once for
  // the pass instead of once per row.
  std::unique_ptr<TFilterPass> pass;
  // A record can only come from a handler called on the way.
  if (TGridFilterService::OwnMatch(this))
    pass = std::make_unique<TFilterPass>(this, !FHasCellProps && !OnCustomFilter && !OnFilterProgress);
  Integer percent = 0;
  for (Integer r = first; r <= last; ++r) {
    if (!(pass ? TGridFilterService::MatchRow(this, *pass, r) : MatchFilter(r))) failing.push_back(r);
    if (OnFilterProgress && total > 0) {
      // Rounded half to even, as the platform's Round.
      percent = static_cast<Integer>(std::nearbyint((r - first + 1) * 100.0 / total));
      OnFilterProgress(this, percent);
    }
  }
  // A handler may have taken rows away meanwhile.
  while (!failing.empty() && failing.back() >= RowCount()) failing.pop_back();
  HideAscendingRows(std::move(failing));
  if (OnFilterProgress) OnFilterProgress(this, percent);
}

void TVynStringGrid::FilterRow(Integer ARow) {
  if (!MatchFilter(ARow)) HideRow(RealRowIndex(ARow));
}

bool TVynStringGrid::RemoveLastFilter() {
  if (St().FFilterLevel == 0) return false;
  UnHideRowList();
  TGridFilterService::RestoreFixedRows(this);
  if (St().FSelHidden) UnHideSelection();
  CalcFooter(-1);
  --St().FFilterLevel;
  return St().FFilterLevel > 1;
}

void TGridFilterService::RestoreFixedRows(TVynStringGrid* Grid) {
  const Integer fixed = GridStateOf(*Grid).FFilterFixedRows;
  if (fixed >= 0 && fixed < Grid->RowCount()) Grid->SetFixedRows(fixed);
}

void TVynStringGrid::RemoveAllFilters() {
  while (St().FFilterLevel >= 1) RemoveLastFilter();
}

void TVynStringGrid::NarrowDown(const String& ACondition, Integer AColumn) {
  if (IsOneLonger(ACondition, St().FLastNarrowDown)) {
    SingleCondition(St().FFilter, ACondition, AColumn);
    ApplyFilter();
  } else if (!ACondition.empty() && IsOneLonger(St().FLastNarrowDown, ACondition)) {
    RemoveLastFilter();
  } else {
    RemoveAllFilters();
    if (!ACondition.empty()) {
      SingleCondition(St().FFilter, ACondition, AColumn);
      ApplyFilter();
    }
  }
  St().FLastNarrowDown = ACondition;
}

void TGridFilterService::SetFilterActive(TVynStringGrid* Grid, bool Value) {
  if (Value != GridStateOf(*Grid).FFilterActive) {
    GridStateOf(*Grid).FFilterActive = Value;
    if (Value) {
      TUpdateScope lock(Grid);
      Grid->ApplyFilter();
      GridStateOf(*Grid).FSelHidden = false;
    } else {
      Grid->UnHideRowList();
      RestoreFixedRows(Grid);
      if (GridStateOf(*Grid).FSelHidden) Grid->UnHideSelection();
      if (GridStateOf(*Grid).FFilterLevel > 0) --GridStateOf(*Grid).FFilterLevel;
    }
  }
  Grid->CalcFooter(-1);
}

// ---- The column filter list's choice ---------------------------------------------------------------

void TGridFilterService::FilterDropDownSelect(TVynStringGrid* Grid, TObject*, Integer ItemIndex) {
  struct TResetOpenColumn {
    TVynStringGrid* G;
    ~TResetOpenColumn() { GridStateOf(*G).FFilterCol = -1; }
  } reset{Grid};
  if (Grid->Showing() && Grid->CanFocus()) Grid->SetFocus();
  const Integer col = GridStateOf(*Grid).FFilterCol;
  TDropList* list = Grid->DropList();
  const Integer listed = list ? list->Items()->Count() : 0;
  if (col < 0 || col >= Grid->ColCount() || ItemIndex < 0 || ItemIndex >= listed) return;
  Grid->GetColumnFilterList(col);
  // The list may have changed since it was shown; an entry it lost is no
  // choice.
  if (ItemIndex >= Grid->FilterList()->Count()) return;
  const String entry = Grid->FilterList()->Strings(ItemIndex);
  const std::size_t eq = entry.find(u'=');
  const String friendly = eq == String::npos ? entry : entry.substr(0, eq);
  if (Grid->AutoFilterUpdate()) Grid->SetFilterActive(false);
  String condition = eq == String::npos ? entry : entry.substr(eq + 1);
  if (condition == Grid->FilterDropDownClear()) condition.clear();
  if (Grid->OnFilterSelect) Grid->OnFilterSelect(Grid, col, ItemIndex, friendly, condition);
  Grid->Filter()->ColumnFilter(col)->SetCondition(condition);
  if (!Grid->AutoFilterUpdate()) return;
  Grid->SetFixedRowAlways(true);
  Grid->SetFilterActive(true);
  if (Grid->RowCount() != Grid->FixedRows() && Grid->RowCount() != 1) Grid->SetRow(Grid->FixedRows());
  Grid->FilterDone();
}

// ---- The incremental search -----------------------------------------------------------------------

Integer TVynStringGrid::Search(const String& S) {
  if (RowCount() < 2) return -1;
  Integer col = FixedCols();
  if (St().FSortSettings->Show()) {
    if (St().FSortSettings->IndexShow())
      col = St().FSortIndexes->Count() > 0 ? St().FSortIndexes->GetSortColumn(0) : FixedCols();
    else col = St().FSortSettings->Column();
  }
  if (col == -1) return -1;
  for (Integer r = FixedRows(); r < RowCount(); ++r) {
    String text = GetCellPlainText(col, r);
    if (text.size() > S.size()) text.resize(S.size());
    if (AnsiUpperCase(text) == S) return r;
  }
  return -1;
}

// ---- The service table ------------------------------------------------------------------------------

void InstallFilterServices(TGridServices& Services) {
  using S = TGridFilterService;
  Services.Search = [](TVynStringGrid* Grid, const String& UpperText) { return Grid->Search(UpperText); };
  Services.FilterDropDownSelect = &S::FilterDropDownSelect;
  Services.MatchFilter = &S::MatchFilter;
  Services.SetFilterActive = &S::SetFilterActive;
  Services.SearchPanelEditChange = &S::SearchPanelEditChange;
  Services.SearchPanelBackwardClick = &S::SearchPanelBackwardClick;
  Services.SearchPanelForwardClick = &S::SearchPanelForwardClick;
  Services.SearchPanelCloseClick = &S::SearchPanelCloseClick;
  Services.SearchPanelHighlightClick = &S::SearchPanelHighlightClick;
  Services.HandleDialogChar = &S::HandleDialogChar;
}
