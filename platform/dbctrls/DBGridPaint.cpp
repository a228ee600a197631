// TCustomDBGrid: drawing titles, the indicator and data cells. Each data
// cell is drawn with its row made the link's active record.
#include "Resources_dbctrls.h"
#include "platform/dbctrls/DBGrids.h"

using DBO = TDBGridOption;

namespace {
// Order matters: DrawIndicator picks index 0 while browsing, 1 in dsEdit and 2 in dsInsert.
const char16_t* const kIndicatorImages[] = {u"DBGRIDCURRENT", u"DBGRIDEDIT", u"DBGRIDINSERT"};
}  // namespace

// The label is the bound field's DisplayLabel, else the column's FieldName, and is empty when
// ColumnAt finds no column; TextRect fills the cell with the brush and clips the text.
void TCustomDBGrid::DrawTitle(Integer ACol, const TRect& Rect) {
  TCanvas* c = Canvas();
  c->Brush()->SetColor(FixedColor());
  c->Font()->Assign(Font());
  String text;
  if (TColumn* column = ColumnAt(ACol)) text = column->Field() ? column->Field()->DisplayLabel() : column->FieldName();
  c->TextRect(Rect, Rect.Left + 2, Rect.Top + 2, text);
  // The raised edge is drawn only when Ctl3D is on and both line options are set.
  if (Ctl3D() && options_.Contains(DBO::dgColLines) && options_.Contains(DBO::dgRowLines)) {
    RECT edge = Rect;
    DrawEdge(c->Handle(), &edge, BDR_RAISEDINNER, BF_RECT);
  }
}

void TCustomDBGrid::DrawIndicator(Integer ARow, const TRect& Rect) {
  TCanvas* c = Canvas();
  c->Brush()->SetColor(FixedColor());
  c->FillRect(Rect);
  if (Ctl3D() && ARow >= titleOffset_) {
    RECT edge = Rect;
    DrawEdge(c->Handle(), &edge, BDR_RAISEDINNER, BF_RECT);
  }
  TDataSet* ds = DataSet();
  // Only the current data row gets an image; the title row's indicator cell stays a plain fixed
  // cell.
  if (!ds || ARow != Row() || ARow < titleOffset_) return;
  const TDataSetState st = ds->State();
  const std::size_t which = st == TDataSetState::dsEdit ? 1 : st == TDataSetState::dsInsert ? 2 : 0;
  // The bitmaps are loaded once, on the first image drawn, after registering the resources they
  // are loaded from by name; white is drawn as transparent.
  if (indicators_.empty()) {
    RegisterResources_dbctrls();
    for (const char16_t* name : kIndicatorImages) {
      auto* b = new TBitmap;
      b->LoadFromResourceName(HInstance, name);
      b->SetTransparent(true);
      b->SetTransparentColor(clWhite);
      indicators_.push_back(b);
    }
  }
  TBitmap* image = indicators_[which];
  // The image is centred in the cell: a 12-pixel-wide cell with a 10-pixel image puts it at Left +
  // 1.
  c->Draw(Rect.Left + (Rect.Width() - image->Width()) / 2, Rect.Top + (Rect.Height() - image->Height()) / 2, image);
}

void TCustomDBGrid::DefaultDrawColumnCell(const TRect& Rect, Integer, TColumn* Column, TGridDrawState) {
  TCanvas* c = Canvas();
  TField* f = Column ? Column->Field() : nullptr;
  const String text = f ? f->DisplayText() : String();
  Integer x = Rect.Left + 2;
  // With Rect 0..100 and text 30 wide, right alignment gives x = 68 and centre gives x = 35; with
  // no field the text is empty but TextRect still fills the cell.
  if (f && f->Alignment() != TAlignment::taLeftJustify) {
    const Integer w = c->TextWidth(text);
    x = f->Alignment() == TAlignment::taRightJustify ? Rect.Right - 2 - w : (Rect.Left + Rect.Right - w) / 2;
  }
  c->TextRect(Rect, x, Rect.Top + 2, text);
}

void TCustomDBGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState) {
  if (ARow < titleOffset_) {
    if (ACol < indicatorOffset_) DrawIndicator(ARow, ARect);
    else DrawTitle(ACol, ARect);
    return;
  }
  if (ACol < indicatorOffset_) {
    DrawIndicator(ARow, ARect);
    return;
  }
  TCanvas* c = Canvas();
  const Integer dataRow = ARow - titleOffset_;
  TColumn* column = ColumnAt(ACol);
  // Rows past the buffered records, a closed link or an unresolved column get only the background
  // colour.
  if (!dataLink_->Active() || !column || dataRow >= dataLink_->RecordCount()) {
    c->Brush()->SetColor(Color());
    c->FillRect(ARect);
    return;
  }
  const bool focused = HandleAllocated() && (Focused() || (InplaceEditor() && InplaceEditor()->Focused()));
  const bool rowSelect = options_.Contains(DBO::dgRowSelect);
  TGridDrawState state;
  // The selection and focus state is worked out here; the state passed in is not used.
  if (ARow == Row() && (ACol == Col() || rowSelect)) state += gdSelected;
  if (focused) state += gdFocused;
  const bool highlight =
      state.Contains(gdSelected) && (focused || options_.Contains(DBO::dgAlwaysShowSelection));
  c->Font()->Assign(Font());
  c->Brush()->SetColor(highlight ? clHighlight : Color());
  if (highlight) c->Font()->SetColor(clHighlightText);
  // The link's active record becomes this row so that the field values and OnDrawColumnCell read
  // it, and it is restored on both the normal and the exception path.
  const Integer saved = dataLink_->ActiveRecord();
  dataLink_->SetActiveRecord(dataRow);
  try {
    if (defaultDrawing_) DefaultDrawColumnCell(ARect, column->Index(), column, state);
    if (OnDrawColumnCell) OnDrawColumnCell(this, ARect, column->Index(), column, state);
  } catch (...) {
    dataLink_->SetActiveRecord(saved);
    throw;
  }
  dataLink_->SetActiveRecord(saved);
  // The focus rectangle marks only the current cell of a focused grid that is not in row-select
  // mode.
  if (defaultDrawing_ && focused && !rowSelect && ARow == Row() && ACol == Col() && IsActiveControl())
    c->DrawFocusRect(ARect);
}
