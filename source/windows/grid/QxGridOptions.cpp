// TqxCustomDBGrid: the property setters whose effect goes beyond storing
// (Options first of all, which drives the platform grid's options), the
// canvas the grid paints on, the event dispatchers, the small cell queries,
// the hint window, and the framework hooks Loaded, Notification and
// CreateEditor.
#include <algorithm>

#include "platform/core/FlagScope.h"
#include "platform/core/SysUtils.h"
#include "platform/dbctrls/DBGrids.h"
#include "source/windows/foundation/QxFieldChecks.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/grid/Qxdbgrid.h"

using QO = TqxDBGridOption;

namespace qxgrid {
namespace {

// The platform grid options each grid option turns on.
struct TOptionMapping {
  QO Option;
  TGridOptions Grid;
};
// Each entry adds its platform options when its grid option is in the set; for example dgColLines
// alone yields goFixedVertLine and goVertLine. Options that depend on other options are handled in
// GridOptionsOf instead.
const TOptionMapping kOptionMap[] = {
    {QO::dgColLines, TGridOptions{goFixedVertLine, goVertLine}},
    {QO::dgRowLines, TGridOptions{goHorzLine}},
    {QO::dgColumnResize, TGridOptions{goColSizing, goColMoving}},
    {QO::dgRowResize, TGridOptions{goRowSizing}},
    {QO::dgTabs, TGridOptions{goTabs}},
    {QO::dgRowSelect, TGridOptions{goRowSelect}},
    {QO::dgAlwaysShowEditor, TGridOptions{goAlwaysShowEditor}},
};

// A change of any of these rebuilds the layout.
const TqxDBGridOptions kLayoutOptions{QO::dgEditing,     QO::dgAlwaysShowEditor, QO::dgTitles,
                                      QO::dgIndicator,   QO::dgColLines,         QO::dgRowLines,
                                      QO::dgRowSelect,   QO::dgAlwaysShowSelection, QO::dgPerfectRowFit,
                                      QO::dgShowFooter,  QO::dgProportionalColResize};

// Builds the platform grid's option set from the grid options. Every table row whose option is
// present adds its platform options, then two conditional rules follow. For {dgEditing,
// dgColLines} the result is goFixedVertLine, goVertLine, goFixedHorzLine and goEditing.
TGridOptions GridOptionsOf(TqxDBGridOptions Value) {
  TGridOptions g;
  for (const TOptionMapping& m : kOptionMap)
    if (Value.Contains(m.Option)) g += m.Grid;
  // The fixed horizontal line is on by default and only dgRowLinesDisableFixed turns it off, so
  // even an empty option set yields goFixedHorzLine.
  if (!Value.Contains(QO::dgRowLinesDisableFixed)) g += goFixedHorzLine;
  // Row selection wins over editing: with both dgEditing and dgRowSelect the platform grid gets
  // goRowSelect but not goEditing.
  if (Value.Contains(QO::dgEditing) && !Value.Contains(QO::dgRowSelect)) g += goEditing;
  return g;
}

}  // namespace
}  // namespace qxgrid

using namespace qxgrid;

// ---- Options and properties ---------------------------------------------------------------------

void TqxCustomDBGrid::SetOptions(TqxDBGridOptions Value) {
  // An unchanged set returns early, so neither the platform options nor the layout are touched.
  if (Value == FOptions) return;
  // The platform options are pushed before FOptions is replaced, so anything reached from inside
  // TCustomGrid::SetOptions still reads the old grid options.
  TCustomGrid::SetOptions(GridOptionsOf(Value));
  // XOR of the two bit patterns gives the options that flipped in either direction; e.g. going
  // from {dgTitles} to {dgTitles, dgWordWrap} leaves only dgWordWrap in changed.
  const TqxDBGridOptions changed = TqxDBGridOptions::FromInt(Value.ToInt() ^ FOptions.ToInt());
  if (changed.Contains(QO::dgWordWrap)) {
    // An open in-place editor follows the new word-wrap setting at once, but only if it is a
    // TqxInplaceEdit; other editor types are left as they are.
    if (auto* editor = DynCast<TqxInplaceEdit>(InplaceEditor())) editor->SetWordWrap(Value.Contains(QO::dgWordWrap));
    Invalidate();
  }
  FOptions = Value;
  // Runs after FOptions is stored, so the proportional widths are recomputed with the indicator
  // column's new presence or absence.
  if (changed.Contains(QO::dgIndicator)) ResetProportionalWidths();
  // Only options in kLayoutOptions trigger a rebuild; toggling dgWordWrap or dgTabs alone does
  // not.
  if (!(changed * kLayoutOptions).Empty()) LayoutModified();
}

void TqxCustomDBGrid::SetTitleFont(TFont* Value) {
  // Copies Value's attributes into the grid's own title font rather than keeping the pointer.
  FTitleFont->Assign(Value);
  LayoutModified();
}

void TqxCustomDBGrid::SetIndicatorIconColor(TColor Value) {
  FIndicatorIconColor = Value;
  // Repaints only the current row rather than the whole grid; while a TRowRepaintHold is alive the
  // repaint is deferred (see InvalidateCurrentRow).
  InvalidateCurrentRow();
}

void TqxCustomDBGrid::SetTitleAlignment(TAlignment Value) {
  if (Value == FTitleAlignment) return;
  FTitleAlignment = Value;
  LayoutModified();
}

void TqxCustomDBGrid::SetTitleLines(Integer Value) {
  // Zero or negative line counts are ignored and the old value is kept.
  if (Value <= 0 || Value == FTitleLines) return;
  FTitleLines = Value;
  LayoutModified();
}

void TqxCustomDBGrid::SetRowHeightPercent(Integer Value) {
  // A zero or negative value resets the stored percent to 100 and returns without a relayout and
  // without touching MinRowHeightPercent.
  if (Value <= 0) {
    FRowHeightPercent = 100;
    return;
  }
  const bool changed = Value != FRowHeightPercent;
  FRowHeightPercent = Value;
  // MinRowHeightPercent is set even when the value is unchanged; only the relayout depends on the
  // change.
  MinRowHeightPercent = Value;
  if (changed) LayoutModified();
}

void TqxCustomDBGrid::SetShowHorzScrollBar(bool Value) {
  // Proportional column resizing suppresses the horizontal scroll bar even when Value is true; the
  // requested value is still stored in FShowHorzScrollBar.
  TCustomGrid::SetScrollBars(Value && !IsProportionalColResize() ? TScrollStyle::ssHorizontal
                                                                   : TScrollStyle::ssNone);
  FShowHorzScrollBar = Value;
}

void TqxCustomDBGrid::SetShowVertScrollBar(bool Value) {
  // Stored before RefreshScrollBar so that the refresh reads the new setting.
  FShowVertScrollBar = Value;
  RefreshScrollBar();
  if (UseRightToLeftAlignment() && FIndicatorButton)
    FIndicatorButton->SetBounds(FIndicatorButton->Left(), FIndicatorButton->Top(), FIndicatorButton->Width(),
                                FIndicatorButton->Height());
  Invalidate();
}

// These four setters copy the list contents into the grid's own string lists instead of keeping
// Value.
void TqxCustomDBGrid::SetSelected(TStrings* Value) { FSelected->Assign(Value); }
void TqxCustomDBGrid::SetControlType(TStrings* Value) { FControlType->Assign(Value); }
void TqxCustomDBGrid::SetPictureMasks(TStrings* Value) { FPictureMasks->Assign(Value); }
void TqxCustomDBGrid::SetRegexMasks(TStrings* Value) { FRegexMasks->Assign(Value); }

void TqxCustomDBGrid::SetIndicatorButton(TqxIButton* Value) {
  if (Value == FIndicatorButton) return;
  FIndicatorButton = Value;
  // FreeNotification lets Notification clear FIndicatorButton when the button is destroyed; a null
  // Value simply detaches the button.
  if (Value) Value->FreeNotification(this);
  LayoutModified();
}

void TqxCustomDBGrid::SetImageList(TImageList* Value) {
  FImageList = Value;
  // As with the indicator button, registration lets Notification clear the pointer when the image
  // list goes away.
  if (Value) Value->FreeNotification(this);
  Invalidate();
}

void TqxCustomDBGrid::SetTitleImageList(TImageList* Value) {
  FTitleImageList = Value;
  if (Value) Value->FreeNotification(this);
  Invalidate();
}

void TqxCustomDBGrid::SetLineStyle(TqxGridLineStyle Value) {
  FLineStyle = Value;
  Invalidate();
}

void TqxCustomDBGrid::SetHideAllLines(bool Value) {
  FHideAllLines = Value;
  Invalidate();
}

void TqxCustomDBGrid::SetPadColumnStyle(TqxPadColumnStyle Value) {
  FPadColumnStyle = Value;
  Invalidate();
}

void TqxCustomDBGrid::SetPaintOptions(TqxGridPaintOptions* Value) {
  // A null argument leaves the current paint options unchanged; otherwise each setting is copied
  // individually through the setters of FPaintOptions.
  if (!Value) return;
  FPaintOptions->SetAlternatingRowRegions(Value->AlternatingRowRegions());
  FPaintOptions->SetAlternatingRowColor(Value->AlternatingRowColor());
  FPaintOptions->SetActiveRecordColor(Value->ActiveRecordColor());
  FPaintOptions->SetBackgroundOptions(Value->BackgroundOptions());
  FPaintOptions->SetBackgroundDrawStyle(Value->BackgroundDrawStyle());
  FPaintOptions->SetBackgroundBitmap(Value->BackgroundBitmap());
  FPaintOptions->SetFastRecordScrolling(Value->FastRecordScrolling());
}

void TqxCustomDBGrid::SetDisableThemesInTitle(bool Value) {
  FDisableThemesInTitle = Value;
  Invalidate();
}

void TqxCustomDBGrid::SetDefaultDrawing(bool Value) {
  if (Value == FDefaultDrawing) return;
  FDefaultDrawing = Value;
  Invalidate();
}

void TqxCustomDBGrid::SetTitleColor(TColor Value) {
  // Title, footer and footer-cell colours go through LayoutModified rather than a plain
  // Invalidate.
  if (Value == FTitleColor) return;
  FTitleColor = Value;
  LayoutModified();
}

void TqxCustomDBGrid::SetFooterColor(TColor Value) {
  if (Value == FFooterColor) return;
  FFooterColor = Value;
  LayoutModified();
}

void TqxCustomDBGrid::SetFooterCellColor(TColor Value) {
  if (Value == FFooterCellColor) return;
  FFooterCellColor = Value;
  LayoutModified();
}

void TqxCustomDBGrid::SetFooterHeight(Integer Value) {
  // Negative heights are clamped to 0 before the equality check, so setting -5 when the height is
  // already 0 does nothing.
  Value = std::max(0, Value);
  if (Value == FFooterHeight) return;
  FFooterHeight = Value;
  LayoutModified();
}

// ---- The canvas --------------------------------------------------------------------------------------

TCanvas* TqxCustomDBGrid::Canvas() {
  // Precedence: the title capture bitmap while dragging, then the control's own canvas under
  // alternate buffering, otherwise the off-screen FPaintCanvas that Paint later copies to the
  // window.
  if (UseDragCanvas && CaptureTitleBitmap) return CaptureTitleBitmap->Canvas();
  if (UseAlternatePaintBuffering()) return TCustomControl::Canvas();
  return FPaintCanvas;
}

bool TqxCustomDBGrid::UseAlternatePaintBuffering() {
  // The global intl object, when present, can force buffering for every grid through its paint
  // style.
  const bool dynamic = qxGlobalIntl && qxGlobalIntl->GridPaintStyle() == TqxGridPaintStyle::gpsDynamicDeviceContext;
  // Alternate buffering is never used during a csPaintCopy paint, so such paints always go through
  // FPaintCanvas.
  return (AlternatePaintBuffering || UseRightToLeftAlignment() || dynamic) &&
         !ControlState().Contains(TControlStateItem::csPaintCopy);
}

// ---- Event dispatchers ------------------------------------------------------------------------------

void TqxCustomDBGrid::DoCalcTitleImage(TField* Field, TqxTitleImageAttributes& Attributes) {
  if (OnCalcTitleImage) OnCalcTitleImage(this, Field, Attributes);
}

void TqxCustomDBGrid::DoDrawTitleCell(TCanvas* ACanvas, TField* Field, bool& DefaultDrawing, const TRect& Rect) {
  if (OnDrawTitleCell) OnDrawTitleCell(this, ACanvas, Field, Rect, DefaultDrawing);
}

void TqxCustomDBGrid::DoDrawGroupHeaderCell(TCanvas* ACanvas, const String& GroupHeaderName, bool& DefaultDrawing,
                                            const TRect& Rect) {
  if (OnDrawGroupHeaderCell) OnDrawGroupHeaderCell(this, ACanvas, GroupHeaderName, Rect, DefaultDrawing);
}

void TqxCustomDBGrid::DoCalcTitleAttributes(const String& AFieldName, TFont* AFont, TBrush* ABrush,
                                            TAlignment& FTitleAlignment) {
  const TColor before = ABrush->Color();
  if (OnCalcTitleAttributes) OnCalcTitleAttributes(this, AFieldName, AFont, ABrush, FTitleAlignment);
  // ChangedBrushColor records whether the handler altered the brush colour; because it compares
  // before and after, a handler that assigns the same colour counts as no change.
  ChangedBrushColor = ABrush->Color() != before;
}

void TqxCustomDBGrid::DoCalcCellColors(TField* Field, TGridDrawState State, bool Highlight, TFont* AFont,
                                       TBrush* ABrush) {
  if (OnCalcCellColors) OnCalcCellColors(this, Field, State, Highlight, AFont, ABrush);
}

void TqxCustomDBGrid::DoCalcCellColorsDetect(TField* Field, TGridDrawState State, bool Highlight, TFont* AFont,
                                             TBrush* ABrush) {
  const TColor before = ABrush->Color();
  DoCalcCellColors(Field, State, Highlight, AFont, ABrush);
  // IsWhiteBackground is true only when the resolved RGB, with the top byte masked away, is pure
  // white; ColorToRGB first turns system colours into RGB.
  IsWhiteBackground = (ColorToRGB(ABrush->Color()) & 0xFFFFFF) == 0xFFFFFF;
  ChangedBrushColor = ABrush->Color() != before;
}

void TqxCustomDBGrid::DoValidationError(TField* Field, const String& Text) {
  // Without the global intl object, validation errors are not reported here.
  if (qxGlobalIntl) qxGlobalIntl->ValidationErrorUsingMask(this, Field, Text);
}

void TqxCustomDBGrid::DoDrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State) {
  if (OnDrawDataCell) OnDrawDataCell(this, Rect, Field, State);
}

// ---- Cell queries -----------------------------------------------------------------------------------

Integer TqxCustomDBGrid::GridToDataColumn(Integer ACol) const {
  // With the indicator column shown, grid column 1 is data column 0 and grid column 0 maps to -1.
  return FOptions.Contains(QO::dgIndicator) ? ACol - 1 : ACol;
}

// With titles shown, grid row 1 is the first data row and the title row maps to -1.
Integer TqxCustomDBGrid::GridToDataRow(Integer ARow) const { return FOptions.Contains(QO::dgTitles) ? ARow - 1 : ARow; }

bool TqxCustomDBGrid::IsDataCell(Integer ACol, Integer ARow) const {
  const Integer c = GridToDataColumn(ACol);
  // A cell is data only with a dataset attached, a data column inside the link's field range and a
  // row below the titles; e.g. with indicator and titles, (0,1) and (3,0) are not data cells.
  return FDataLink->DataSet() && c >= 0 && c < FDataLink->FieldCount() && GridToDataRow(ARow) >= 0;
}

bool TqxCustomDBGrid::IsMemoField(Integer ACol, Integer ARow) {
  // Title rows are never memo cells.
  if (GridToDataRow(ARow) < 0) return false;
  auto* blob = DynCast<TBlobField>(FDataLink->GetField(GridToDataColumn(ACol)));
  if (!blob) return false;
  const TFieldType t = blob->DataType();
  // Only blob fields qualify: memo, Oracle blob or clob, wide memo, or any blob that
  // qxIsRichTextField accepts.
  return t == TFieldType::ftMemo || t == TFieldType::ftOraBlob || t == TFieldType::ftOraClob ||
         t == TFieldType::ftWideMemo || qxIsRichTextField(blob, true);
}

bool TqxCustomDBGrid::IsCheckBox(Integer ACol, Integer ARow, String& CheckBoxOn, String& CheckBoxOff) {
  if (!IsDataCell(ACol, ARow)) return false;
  TField* f = FDataLink->GetField(GridToDataColumn(ACol));
  if (!f) return false;
  // Each FControlType entry is semicolon-separated: field name, control type, on text, off text.
  // The first entry with at least four parts that names this field with type CheckBox wins; e.g.
  // "Paid;CheckBox;Y;N" gives on "Y" and off "N".
  for (Integer i = 0; i < FControlType->Count(); ++i) {
    const std::vector<String> parts = qx::SplitItems(FControlType->Strings(i), u";");
    if (parts.size() >= 4 && parts[0] == f->FieldName() && parts[1] == u"CheckBox") {
      CheckBoxOn = parts[2];
      CheckBoxOff = parts[3];
      return true;
    }
  }
  return false;
}

TRect TqxCustomDBGrid::GetTitleImageRect(Integer ACol) {
  TImageList* images = EffectiveTitleImageList();
  const TRect title = TitleCellRect(ACol, 0, false);
  const Integer w = images->Width(), h = images->Height();
  const Integer top = (title.Top + title.Bottom - h) / 2;
  // The image sits 3 pixels in from the title cell's right edge and is centred vertically; e.g. a
  // title from Top 0 to Bottom 20 with 16-pixel images gives top 2 and a rect 16 high.
  return TRect{title.Right - 3 - w, top, title.Right - 3, top + h};
}

// Base-grid defaults: the column colour is the grid colour, and there are no cell controls,
// selected rows or controls to hide.
TColor TqxCustomDBGrid::GetColumnColor(Integer) { return Color(); }
bool TqxCustomDBGrid::HasCellControl(Integer, Integer) { return false; }
void TqxCustomDBGrid::UpdateSelectedRecordList() {}
void TqxCustomDBGrid::HideControls() {}
bool TqxCustomDBGrid::IsRowSelected(Integer) { return false; }
bool TqxCustomDBGrid::IsSelected() { return false; }

void TqxCustomDBGrid::InvalidateFooter() {
  // Without a window handle there is nothing to invalidate; the FALSE argument leaves the
  // background unerased.
  if (!HandleAllocated()) return;
  const TRect r = GetFooterRect();
  ::InvalidateRect(Handle(), &r, FALSE);
}

// ---- The cell hint window ---------------------------------------------------------------------------

IMPLEMENT_CLASS(TqxGridHintWindow, THintWindow)

void TqxGridHintWindow::Paint() {
  // The text is inset one pixel from the left and two from the top of the client area.
  TRect r = ClientRect();
  r.Left += 1;
  r.Top += 2;
  Canvas()->Font()->SetColor(clInfoText);
  Integer flags = WordWrap ? qxdtWordWrap : 0;
  // Maps the alignment to the numeric code that qxDrawCellText takes here: 1 right, 2 centre, 0
  // left.
  Integer alignment = Alignment == TAlignment::taRightJustify ? 1 : Alignment == TAlignment::taCenter ? 2 : 0;
  auto* grid = DynCast<TqxCustomDBGrid>(Owner());
  // In a right-to-left grid, a field whose alignment may be changed is drawn right-aligned with a
  // one-pixel right inset.
  if (Field && grid && grid->UseRightToLeftAlignment() && OkToChangeFieldAlignment(Field, Field->Alignment())) {
    r.Right -= 1;
    alignment = 1;
  }
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(ClientRect());
  // qxdtKeepBackground is passed because the client area was just filled with the window colour.
  qxDrawCellText(Canvas(), r, 0, 0, Caption(), alignment, flags | qxdtKeepBackground);
}

void TqxCustomDBGrid::CreateHintWindow(TField* AField) {
  // The grid is the window's owner, which is how Paint finds the grid through Owner().
  HintWindow = new TqxGridHintWindow(this);
  HintWindow->SetColor(clInfoBk);
  HintWindow->Canvas()->Brush()->SetColor(clInfoBk);
  HintWindow->Canvas()->Font()->Assign(Font());
  HintWindow->Canvas()->Font()->SetColor(clInfoText);
  HintWindow->Canvas()->Pen()->SetColor(clBlack);
  HintWindow->Field = AField;
}

void TqxCustomDBGrid::DoCreateHintWindow(TqxGridHintWindow* AHintWindow, TField* AField, TRect R, bool& WordWrap,
                                         Integer& MaxWidth, Integer& MaxHeight, bool& DoDefault) {
  if (OnCreateHintWindow) OnCreateHintWindow(this, AHintWindow, AField, R, WordWrap, MaxWidth, MaxHeight, DoDefault);
}

void TqxCustomDBGrid::FreeHintWindow() {
  HintTimerCount = 0;
  if (HintWindow) {
    TFlagScope skip(SkipErase);
    // HintWindow is cleared before Free, so nothing reached during destruction finds the dying
    // window through the grid. The TFlagScope on SkipErase spans the free.
    TqxGridHintWindow* w = HintWindow;
    HintWindow = nullptr;
    w->Free();
  }
  if (HintTimer) HintTimer->SetEnabled(false);
}

void TqxCustomDBGrid::ClearURLPaint() {
  URLLinkActive = false;
  // A negative row means no link was active, so the cursor is not restored.
  if (URLLinkActiveRow >= 0) {
    SetCursor(FSavedCursor);
    if (IsDataCell(URLLinkActiveCol, URLLinkActiveRow) && HandleAllocated())
      InvalidateCell(URLLinkActiveCol, URLLinkActiveRow);
  }
  // Both coordinates are reset to -1 even when nothing was active.
  URLLinkActiveRow = -1;
  URLLinkActiveCol = -1;
}

// ---- Ditto: a field takes the neighbouring record's value ------------------------------------------------

// Copies the prior (or next) record's text of the field into it.
bool TqxCustomDBGrid::DittoField(TField* Field, TqxDittoDirection Direction) {
  if (!Field) return false;
  const TqxDittoOptions options = FDittoAttributes->Options();
  if (options.Contains(TqxDittoOption::qxdoSkipReadOnlyFields) &&
      (Field->ReadOnly() || ColumnByName(Field->FieldName())->ReadOnly()))
    return false;
  if (options.Contains(TqxDittoOption::qxdoSkipBlobFields) && DynCast<TBlobField>(Field)) return false;
  String value;
  bool found = false;
  // Direction chooses the order: qxDittoPrior tries only the prior record and qxDittoNext only the
  // next. Any other direction tries the prior record first and falls back to the next.
  if (Direction != TqxDittoDirection::qxDittoNext) found = GetPriorRecordText(Field->FieldName(), value);
  if (!found && Direction != TqxDittoDirection::qxDittoPrior) found = GetNextRecordText(Field->FieldName(), value);
  if (!found) return false;
  bool allow = true;
  // The handler can change the value to be written or veto it by clearing allow.
  if (OnDitto) OnDitto(this, FDataLink->DataSet(), Field, value, allow);
  if (!allow) return false;
  // Returns true even when the cell cannot be modified and nothing was written.
  if (CanModifyCell()) Field->SetAsString(value);
  return true;
}

// ---- Framework hooks -----------------------------------------------------------------------------------

void TqxCustomDBGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomGrid::Notification(AComponent, Operation);
  // Only removals matter, and none are handled while the grid itself is being destroyed.
  if (Operation != TOperation::opRemove || FDestroying) return;
  // Losing the data source detaches the grid through SetDataSource rather than just clearing a
  // pointer.
  if (FDataLink && AComponent == FDataLink->DataSource()) SetDataSource(nullptr);
  if (AComponent == FIndicatorButton) FIndicatorButton = nullptr;
  if (AComponent == FImageList) FImageList = nullptr;
  if (AComponent == FTitleImageList) FTitleImageList = nullptr;
}

void TqxCustomDBGrid::Loaded() {
  TCustomGrid::Loaded();
  // Rebuilds the layout once, after all streamed properties are in place.
  LayoutModified();
  // Blend bitmaps for a background picture are built here only when the grid already has a parent.
  if (Parent() && FPaintOptions->HasPicture()) FPaintOptions->InitBlendBitmaps(true);
}
