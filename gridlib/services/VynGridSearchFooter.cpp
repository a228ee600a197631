// TVynStringGrid: the search footer's handlers. Typing in the footer's edit
// finds from the top as the user types (AutoSearch), the find buttons and
// Enter step from the last match, the highlight button marks every
// occurrence, and the edit turns red while nothing is found.
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/services/GridFilterService.h"
#include "platform/ui/Controls.h"

namespace {

using F = TFindParameters;
// The edit background shown while the typed text has no match; a successful or empty search
// restores clWindow.
constexpr TColor kNotFoundColor = static_cast<TColor>(0x0000FF);

}  // namespace

// Every search starts from fnAutoGoto, then adds the options the panel and footer switch on.
// AllOptions is true only for the type-ahead search; the step buttons pass false and so never add
// fixed cells, hidden rows or left-to-right order. A valid SearchColumn is also stored in FFindCol
// for Find to read.
TFindParams TGridFilterService::FooterParams(TVynStringGrid* Grid, bool AllOptions) {
  TSearchFooter* f = Grid->SearchFooter();
  TSearchPanel* p = Grid->SearchPanel();
  TFindParams params{F::fnAutoGoto};
  if (p->HiliteButton && p->HiliteButton->Down()) params += F::fnIgnoreHTMLTags;
  if (p->MatchCase && p->MatchCase->Checked()) params += F::fnMatchCase;
  if (f->SearchActiveColumnOnly()) params += F::fnFindInCurrentCol;
  if (f->SearchMatchStart()) params += F::fnMatchStart;
  if (AllOptions) {
    if (f->SearchFixedCells()) params += F::fnIncludeFixed;
    if (f->SearchHiddenRows()) params += F::fnIncludeHiddenRows;
    if (f->SearchDirection() == TSearchDirection::sdLeftRight) params += F::fnDirectionLeftRight;
  }
  if (f->SearchColumn() >= 0 && f->SearchColumn() < Grid->ColCount()) {
    GridStateOf(*Grid).FFindCol = f->SearchColumn();
    params += F::fnFindInPresetCol;
  }
  return params;
}

void TGridFilterService::SetEditColor(TVynStringGrid* Grid, TColor Color) {
  TRetEdit* e = Grid->SearchPanel()->EditControl;
  e->SetColor(Color);
  // Changing the width by one pixel and back leaves the size as it was, but passes the edit
  // through a size change after its colour is set.
  e->SetWidth(e->Width() + 1);
  e->SetWidth(e->Width() - 1);
}

// Runs when the current row is one of the last two visible rows and the grid has more rows than
// fit. For example, with TopRow 1 and 10 visible rows, any row above 9 moves TopRow to 3.
void TGridFilterService::KeepRowAboveFooter(TVynStringGrid* Grid) {
  const Integer visible = Grid->VisibleRowCount();
  if (Grid->Row() > Grid->TopRow() + visible - 2 && Grid->RowCount() > visible + Grid->FixedRows())
    Grid->SetTopRow(Grid->TopRow() + 2);
}

void TGridFilterService::SearchPanelEditChange(TVynStringGrid* Grid, TObject*) {
  TSearchPanel* p = Grid->SearchPanel();
  if (!p->EditControl) return;
  const String text = p->EditControl->Text();
  bool defaultSearch = true;
  // The handler can clear defaultSearch to stop the built-in search; KeepRowAboveFooter still runs
  // afterwards.
  if (Grid->OnSearchEditChange) Grid->OnSearchEditChange(Grid, text, defaultSearch);
  if (defaultSearch && Grid->SearchFooter()->AutoSearch()) {
    const TFindParams params = FooterParams(Grid, true);
    const bool highlight = p->HiliteButton && p->HiliteButton->Down();
    const bool matchCase = p->MatchCase && p->MatchCase->Checked();
    if (!text.empty()) {
      // Starting at (-1, -1) searches from the top, so each keystroke finds the first match again.
      // An X of -1 in the result means no match.
      const TPoint at = Grid->Find(TPoint{-1, -1}, text, params);
      // Stored so that the next step continues from this match.
      GridStateOf(*Grid).FSearchCell = at;
      Grid->SearchFooterAction(text, at.X, at.Y, TSearchAction::saFindFirst);
      if (at.X == -1) {
        SetEditColor(Grid, kNotFoundColor);
        Grid->UnHilightInGrid(false);
      } else {
        SetEditColor(Grid, clWindow);
        Grid->ScrollInView(Grid->Col(), Grid->Row());
        // Old highlights are cleared before the text is highlighted again, so marks from the
        // shorter text typed earlier do not stay.
        Grid->UnHilightInGrid(false);
        if (highlight) Grid->HilightInGrid(false, matchCase, text);
      }
    } else {
      SetEditColor(Grid, clWindow);
      Grid->UnHilightInGrid(false);
    }
  }
  KeepRowAboveFooter(Grid);
}

void TGridFilterService::SearchPanelStep(TVynStringGrid* Grid, bool Backward) {
  TSearchPanel* p = Grid->SearchPanel();
  TSearchFooter* f = Grid->SearchFooter();
  if (!p->EditControl) return;
  const String text = p->EditControl->Text();
  if (!f->AutoSearch()) {
    // Without AutoSearch nothing resets the start cell as the user types, so new text restarts the
    // search from the top here, and LastSearch records the text for the next comparison.
    if (text != f->LastSearch()) GridStateOf(*Grid).FSearchCell = TPoint{-1, -1};
    f->SetLastSearch(text);
  }
  TFindParams params = FooterParams(Grid, false);
  if (Backward) params += F::fnBackward;
  // Searches from the last match, and the result becomes the next starting point, so repeated
  // clicks walk through the matches in turn.
  const TPoint at = Grid->Find(GridStateOf(*Grid).FSearchCell, text, params);
  GridStateOf(*Grid).FSearchCell = at;
  if (at.X != -1) Grid->ScrollInView(Grid->Col(), Grid->Row());
  Grid->SearchFooterAction(text, at.X, at.Y, Backward ? TSearchAction::saFindPrevious : TSearchAction::saFindNext);
  p->Invalidate();
  KeepRowAboveFooter(Grid);
}

void TGridFilterService::SearchPanelBackwardClick(TVynStringGrid* Grid, TObject*) { SearchPanelStep(Grid, true); }

void TGridFilterService::SearchPanelForwardClick(TVynStringGrid* Grid, TObject*) { SearchPanelStep(Grid, false); }

void TGridFilterService::SearchPanelCloseClick(TVynStringGrid* Grid, TObject*) {
  if (Grid->OnSearchFooterClose) Grid->OnSearchFooterClose(Grid);
  Grid->SearchFooter()->SetVisible(false);
}

void TGridFilterService::SearchPanelHighlightClick(TVynStringGrid* Grid, TObject*) {
  TSearchPanel* p = Grid->SearchPanel();
  if (!p->HiliteButton || !p->EditControl) return;
  if (p->HiliteButton->Down())
    Grid->HilightInGrid(false, p->MatchCase && p->MatchCase->Checked(), p->EditControl->Text());
  else Grid->UnHilightInGrid(false);
}

// Looks for the key as the accelerator in the captions of the forward, backward and highlight
// buttons, in that order. Only the first visible, enabled match runs, and Result = 1 marks the
// message as handled.
void TGridFilterService::HandleDialogChar(TVynStringGrid* Grid, TMessage& Message) {
  TSearchPanel* p = Grid->SearchPanel();
  if (!Grid->SearchFooter()->Visible() || !p->ForwardButton) return;
  const Word key = static_cast<Word>(Message.WParam);
  const struct {
    TVynGridButton* Button;
    void (*Run)(TVynStringGrid*, TObject*);
  } buttons[] = {{p->ForwardButton, &SearchPanelForwardClick},
                 {p->BackwardButton, &SearchPanelBackwardClick},
                 {p->HiliteButton, &SearchPanelHighlightClick}};
  for (const auto& b : buttons) {
    if (!IsAccel(key, b.Button->Caption()) || !b.Button->Visible() || !b.Button->Enabled()) continue;
    b.Run(Grid, b.Button);
    Message.Result = 1;
    return;
  }
}
