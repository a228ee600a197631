/*
 * Builds and shows the read-only summary grid of filter criteria. PublishFilterDialogView names
 * the layout's grid, cancel button and show handler so the layout can bind them. AfterConstruction
 * scales the widths to the form's pixel density, hooks the grid's draw and enter events, and makes
 * an OK button centred below the grid. qxShowFilterDialogView fills a header row and one row per
 * criterion through SummaryCells, shows the form modally, and frees it whether or not an exception
 * is raised.
 */
#include "source/windows/dialogs/Qxfltvw.h"

#include "platform/core/SysRoutines.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/foundation/Qxintl.h"

namespace qxdialogs {
namespace {

// OKBtn is not published here because AfterConstruction makes it in code.
void PublishFilterDialogView(TClassInfo& ci) {
  using F = TqxFilterDialogView;
  TClassBuilder<F> b(ci);
  b.Field(u"StringGrid1", &F::StringGrid1);
  b.Field(u"CancelBtn", &F::CancelBtn);
  b.Method(u"FormShow", &F::FormShow);
}

// Strips accelerator markers, so "By &Range" becomes "By Range".
String NoAccel(const String& Caption) { return qxStrRemoveChar(Caption, u'&'); }

// The search-type and value cells of one criterion; false for a kind the
// summary does not show.
bool SummaryCells(TqxFilterDialog* Dialog, const TqxFieldInfo* Info, String& Search, String& Value) {
  const TqxFilterDialogIntl* t = qxGlobalIntl->FilterDialog();
  using M = TqxFilterMatchType;
  switch (Info->MatchType) {
    case M::fdMatchStart: Search = t->MatchStartLabel(); break;
    case M::fdMatchAny: Search = t->MatchAnyLabel(); break;
    case M::fdMatchExact: Search = t->MatchExactLabel(); break;
    case M::fdMatchRange: {
      Search = NoAccel(t->ByRangeLabel());
      // With MinValue "10" and MaxValue "20" the text is ">=10, <=20"; with only MaxValue "20" it
      // is "<=20".
      if (!Info->MinValue.empty()) Value = u">=" + Info->MinValue;
      if (!Info->MinValue.empty() && !Info->MaxValue.empty()) Value += u", ";
      if (!Info->MaxValue.empty()) Value += u"<=" + Info->MaxValue;
      return true;
    }
    // A false result makes the caller skip the row, which leaves it blank.
    default: return false;
  }
  Search = NoAccel(Search);
  Value = Info->FilterValue;
  // The not-text is put in front of the value, and the value is put in parentheses when
  // qxGetFilterOperator finds an operator word in it.
  if (Info->NonMatching) {
    bool isOr = false, isAnd = false;
    String word;
    qxGetFilterOperator(Info->FilterValue, Dialog->FieldOperators(), isOr, isAnd, word);
    Value = t->ViewSummaryNotText() + (word.empty() ? u" " + Value : u" (" + Value + u")");
  }
  return true;
}

}  // namespace
}  // namespace qxdialogs

IMPLEMENT_CLASS_WITH(TqxFilterDialogView, TForm, qxdialogs::PublishFilterDialogView)

TqxFilterDialogView::TqxFilterDialogView(TComponent* AOwner) : TForm(AOwner) {}

void TqxFilterDialogView::AfterConstruction() {
  TForm::AfterConstruction();
  const Integer ppi = PixelsPerInch();
  // Sizes are given for 96 pixels per inch and scaled with MulDiv, so at 144 ppi the width of 489
  // becomes 733.
  SetWidth(MulDiv(489, ppi, 96));
  StringGrid1->SetWidth(MulDiv(464, ppi, 96));
  const Integer widths[] = {120, 140, 197};
  for (Integer i = 0; i < 3; ++i) StringGrid1->SetColWidths(i, MulDiv(widths[i], ppi, 96));
  StringGrid1->OnDrawCell = TGridDrawCellEvent(this, &TqxFilterDialogView::StringGrid1DrawCell);
  StringGrid1->OnEnter = TNotifyEvent(this, &TqxFilterDialogView::StringGrid1Enter);
  OKBtn = qxCreateDialogButton(this, TBitBtnKind::bkOK);
  OKBtn->SetParent(this);
  OKBtn->SetTabOrder(0);
  // Places the button 9 scaled pixels below the grid's bottom edge.
  OKBtn->SetTop(StringGrid1->Top() + StringGrid1->Height() + MulDiv(9, Screen->PixelsPerInch(), 96));
  OKBtn->SetLeft((ClientWidth() - OKBtn->Width()) / 2);
  OKBtn->Show();
  // The client area ends 9 scaled pixels below the button, so its height follows the grid and the
  // button.
  SetClientHeight(OKBtn->Top() + OKBtn->Height() + MulDiv(9, ppi, 96));
}

void TqxFilterDialogView::FormShow(TObject*) { Font()->SetStyle(qxGlobalIntl->DialogFontStyle()); }

void TqxFilterDialogView::StringGrid1DrawCell(TObject*, Integer ACol, Integer ARow, TRect& Rect, TGridDrawState State) {
  // Fixed header cells keep the grid's default drawing.
  if (State.Contains(TGridDrawStateItem::gdFixed)) return;
  TCanvas* canvas = StringGrid1->Canvas();
  canvas->Brush()->SetColor(clWhite);
  canvas->Font()->SetColor(clBlack);
  // TextRect clips to the cell; the text is inset 2 pixels.
  canvas->TextRect(Rect, Rect.Left + 2, Rect.Top + 2, StringGrid1->Cells(ACol, ARow));
}

// The editor is made once and kept read-only, so no cell can be edited.
void TqxFilterDialogView::StringGrid1Enter(TObject*) {
  StringGrid1->SetOptions(StringGrid1->Options() + TGridOption::goEditing);
  StringGrid1->SetEditorMode(true);
  if (TInplaceEdit* editor = StringGrid1->InplaceEditor()) editor->SetReadOnly(true);
  // Editor mode and goEditing are switched off again once the editor is read-only, so the grid
  // goes back to plain selection.
  StringGrid1->SetEditorMode(false);
  StringGrid1->SetOptions(StringGrid1->Options() - TGridOption::goEditing);
}

void qxShowFilterDialogView(TqxFilterDialog* Dialog, TList* AFieldInfo) {
  auto* view = Create<TqxFilterDialogView>(Application);
  try {
    const TqxFilterDialogIntl* t = qxGlobalIntl->FilterDialog();
    TStringGrid* grid = view->StringGrid1;
    // One header row plus one row per criterion, so row i+1 always belongs to list item i, even
    // when that row stays empty.
    grid->SetRowCount(AFieldInfo->Count() + 1);
    grid->SetCells(0, 0, t->SummaryFieldLabel());
    grid->SetCells(1, 0, t->SummarySearchLabel());
    grid->SetCells(2, 0, t->SummaryValueLabel());
    for (Integer i = 0; i < AFieldInfo->Count(); ++i) {
      auto* info = static_cast<TqxFieldInfo*>(AFieldInfo->Items(i));
      String search, value;
      if (!qxdialogs::SummaryCells(Dialog, info, search, value)) continue;
      grid->SetCells(0, i + 1, info->DisplayLabel);
      grid->SetCells(1, i + 1, search);
      grid->SetCells(2, i + 1, value);
    }
    if (!t->SummaryCaption().empty()) view->SetCaption(t->SummaryCaption());
    view->ShowModal();
  } catch (...) {
    view->Free();
    throw;
  }
  view->Free();
}
