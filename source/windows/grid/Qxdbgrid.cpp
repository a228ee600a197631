// TqxDBGrid: construction and destruction, fixed data columns, applying
// the Selected list, the reactions it adds to the custom grid's layout and
// link, the layout-store settings and the hooks the export asks.
#include <algorithm>

#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxLists.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/grid/Qxdbgrid.h"

using QO = TqxDBGridOption;

// ---- Construction -------------------------------------------------------------------------------

// The export options' entry is checked before anything of the grid exists.
TqxDBGrid::TqxDBGrid(TComponent* AOwner) : TqxCustomDBGrid((qxgrid::CheckExportOptionsCreator(), AOwner)) {
  // When any step throws, FreePublished releases what was already made and the exception goes on.
  try {
    OrigSelected = new TStringList;
    FIniAttributes = new TqxIniAttributes(this);
    FExportOptions = qxgrid::CreateExportOptions(this);
    FDirtyIni = true;
    redrawingGrid = initialized = doneInitControls = drawingCell = false;
    SetMemoAttributes(DefaultQxMemoAttributes);
    FFixedCols = 0;
    inLinkActive = false;
    Bookmarks = new TqxBookmarkList(this);
    SelectedRecordList = new TStringList;
    GridIsLoaded = false;
    AlwaysShowControls = false;
    CurrentCustomEdit = nullptr;
    SetVirtualView(true);
    // The bounds 0 to 11 give twelve elements, which the loop fills from initial in the same
    // order.
    Patch = VarArrayCreate({0, 11}, varVariant);
    const Variant initial[12] = {Variant(false), Variant(false), Variant(0),     Variant(false),
                                 Variant(false), Variant(false), Variant(0),     Variant(0),
                                 Variant(false), Variant(true),  Variant(false), Variant(false)};
    for (Integer i = 0; i < 12; ++i) Patch.PutElement(i, initial[i]);
  } catch (...) {
    FreePublished();
    throw;
  }
}

TqxDBGrid::~TqxDBGrid() {
  // The layout is saved once here and the store then disabled, so LinkActive, reached later while
  // destroying, does not save it a second time.
  if (FIniAttributes && FIniAttributes->Enabled()) {
    SaveLayoutWhileDestroying();
    FIniAttributes->SetEnabled(false);
  }
  FreePublished();
}

void TqxDBGrid::FreePublished() {
  // Pointers are set to nil as they are freed, so the constructor's failure path and the
  // destructor can both call this.
  FDestroying = true;
  FreeAndNil(OrigSelected);
  if (Bookmarks) {
    ReleaseBookmarks();
    FreeAndNil(Bookmarks);
  }
  if (ShiftSelectMode && !ShiftSelectBookmark.Empty()) {
    ShiftSelectMode = false;
    ShiftSelectBookmark = TBookmark();
  }
  // The list is moved out and cleared before notifying, so Notification erasing entries cannot
  // change the list being walked.
  const std::vector<TComponent*> dependents = std::move(FDependentComponents);
  FDependentComponents.clear();
  for (TComponent* c : dependents) c->Notification(this, TOperation::opRemove);
  FreeAndNil(SelectedRecordList);
  FreeAndNil(FIniAttributes);
  FreeAndNil(FRichProtect);
  // The field is cleared before Release, so the grid no longer points at options being released.
  if (FExportOptions) {
    IqxExportOptions* options = FExportOptions;
    FExportOptions = nullptr;
    options->Release();
  }
}

// Stored bookmarks are values here: letting go of them is dropping them.
void TqxDBGrid::ReleaseBookmarks() {
  if (Bookmarks) Bookmarks->Clear();
}

void TqxDBGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TqxCustomDBGrid::Notification(AComponent, Operation);
  // The picker's three references are dropped together when its control is removed.
  if (Operation == TOperation::opRemove && AComponent == FDateTimePickerControl) {
    FDateTimePicker = nullptr;
    FDateTimePickerControl = nullptr;
    FPicker = nullptr;
  }
  if (Operation == TOperation::opRemove && AComponent == TempRichEdit) {
    TempRichEdit = nullptr;
    FRichEdit = nullptr;
  }
  // Any removed component leaves the dependents list, every occurrence of it.
  if (Operation == TOperation::opRemove)
    FDependentComponents.erase(std::remove(FDependentComponents.begin(), FDependentComponents.end(), AComponent),
                               FDependentComponents.end());
}

// Duplicates are not checked: a component added twice is listed twice, and RemoveDependent erases
// only the first.
void TqxDBGrid::AddDependent(TComponent* Component) {
  if (!Component) return;
  FDependentComponents.push_back(Component);
  Component->FreeNotification(this);
}

void TqxDBGrid::RemoveDependent(TComponent* Component) {
  auto it = std::find(FDependentComponents.begin(), FDependentComponents.end(), Component);
  if (it != FDependentComponents.end()) FDependentComponents.erase(it);
}

// ---- Properties ---------------------------------------------------------------------------------------

void TqxDBGrid::SetFixedCols(Integer Value) {
  // No range check here; ApplyFixedCols ignores a negative count or one that leaves no scrolling
  // column.
  FFixedCols = Value;
  LayoutModified();
}

void TqxDBGrid::SetMemoAttributes(TqxMemoAttributes Value) {
  FMemoAttributes = Value;
  RedrawGrid();
}

void TqxDBGrid::SetDisableThemes(bool Value) {
  FDisableThemes = Value;
  Invalidate();
}

void TqxDBGrid::ApplyFixedCols() {
  // The grid fixes FFixedCols plus the indicator columns: with an indicator and FFixedCols 2 it
  // fixes 3, only when that differs from the current count, is below ColCount and the data set is
  // active.
  const Integer o = XIndicatorOffset();
  TDataSet* ds = FDataLink->DataSet();
  if (o + FFixedCols == TCustomGrid::FixedCols() || !ds || !ds->Active() || o + FFixedCols >= ColCount() ||
      FFixedCols < 0)
    return;
  TCustomGrid::SetFixedCols(o + FFixedCols);
  // With dgFixedEditable and the view scrolled fully left, the selection moves to the first data
  // column.
  if (FOptions.Contains(QO::dgFixedEditable) && LeftCol() == TCustomGrid::FixedCols()) SetSelectedIndex(0);
  for (Integer c = 0; c < o + FFixedCols; ++c) SetTabStops(c, false);
}

// Columns up to and including FFixedCols get the title color: with FFixedCols 2, columns 0 to 2 do
// and column 3 on gets Color.
TColor TqxDBGrid::GetColumnColor(Integer ACol) { return ACol > FFixedCols ? Color() : FTitleColor; }

// ---- Applying Selected and the layout -----------------------------------------------------------------

void TqxDBGrid::RedrawGrid() {
  TDataSet* ds = FDataLink ? FDataLink->DataSet() : nullptr;
  // redrawingGrid stops a redraw from starting inside another one.
  if (redrawingGrid || !FSelected || !ds) return;
  ResetProportionalWidths();
  if (FOptions.Contains(QO::dgProportionalColResize)) LayoutModified();
  InitControls();
  // The flags change once the controls are back on, so the refresh that
  // EnableControls sends still finds the redraw under way.
  auto done = [&] {
    redrawingGrid = false;
    initialized = true;
  };
  try {
    TControlsOff off(ds);
    CurrentCustomEdit = nullptr;
    if (FControlInfoInDataset)
      qxRemoveStaleFieldEntries(ds, qxGetControlTypeProp(ds), qxGetLookupFieldsProp(ds), qxGetLookupLinksProp(ds));
    redrawingGrid = true;
    // Any calculated field stops Selected from being applied at run time; a designing grid applies
    // it regardless.
    bool calculated = false;
    for (Integer i = 0; i < ds->FieldCount(); ++i)
      if (ds->Fields()->Fields(i)->FieldKind() == TFieldKind::fkCalculated) calculated = true;
    const bool designing = ComponentState().Contains(TComponentStateItem::csDesigning);
    if (FSelected->Count() > 0 && (designing || !calculated)) ApplySelected();
    if (designing) {
      if (FUseTFields) DesignTimeSync();
      UpdateRowCount();
    }
  } catch (...) {
    done();
    throw;
  }
  done();
}

// Rewrites Selected from the visible fields while a designer edits the
// form; no designer exists here, so it acts only on a designing grid.
void TqxDBGrid::DesignTimeSync() {
  TDataSet* ds = FDataLink->DataSet();
  if (redrawingGrid || !FSelected || !ds || !initialized ||
      !ComponentState().Contains(TComponentStateItem::csDesigning))
    return;
  qxBuildSelectedFields(ds, FSelected);
}

void TqxDBGrid::ApplySelected() {
  // With FUseTFields, Selected is applied to the data set's fields and the layout marked modified
  // when it has entries; otherwise the display is rebuilt; without a data source or data set
  // nothing is applied.
  if (!FSelected) return;
  ResetProportionalWidths();
  if (FUseTFields) {
    TDataSet* ds = FDataLink->DataSet();
    if (!FDataLink->DataSource() || !ds) return;
    qxApplySelectedFields(ds, FSelected);
    if (FSelected->Count() > 0) LayoutModified();
  } else {
    RefreshDisplay();
  }
  UpdateCellControl();
}

void TqxDBGrid::SetColumnAttributes() {
  if (FUseTFields && !inLinkActive) DesignTimeSync();
  ApplyFixedCols();
  TqxCustomDBGrid::SetColumnAttributes();
  if (!FDataLink->Active()) return;
  // Field i sits in grid column i plus FIndicatorOffset; calculated fields with an edit control, a
  // selection check box or a Bitmap or ImageIndex control type get their tab stop back.
  for (Integer i = 0; i < FDataLink->FieldCount(); ++i) {
    TField* f = FDataLink->GetField(i);
    const Integer c = i + FIndicatorOffset;
    if (!f || f->FieldKind() != TFieldKind::fkCalculated || c >= ColCount()) continue;
    TWinControl* control = nullptr;
    String type, data;
    GetControlInfo(f->FieldName(), type, data);
    if (IsCustomEditCell(c, 1, control) || IsSelectionCheckBoxColumn(c) || type == u"Bitmap" || type == u"ImageIndex")
      SetTabStops(c, true);
  }
  UpdateCellControl();
}

void TqxDBGrid::LinkActive(bool Value) {
  // inLinkActive covers the whole call and is cleared on exit or exception; SetColumnAttributes
  // reached meanwhile skips DesignTimeSync.
  inLinkActive = true;
  try {
    if (Bookmarks) Bookmarks->LinkActive(Value);
    // After the destructor's own save the store is disabled, so this save only runs when that one
    // did not.
    if (ComponentState().Contains(TComponentStateItem::csDestroying) && FIniAttributes && FIniAttributes->Enabled())
      SaveLayoutWhileDestroying();
    if (FDateTimePickerControl) qxSetDataFieldProp(FDateTimePickerControl, String());
    TqxCustomDBGrid::LinkActive(Value);
    // Only activation redraws; a closing link is left to the base class.
    if (Value) RedrawGrid();
  } catch (...) {
    inLinkActive = false;
    throw;
  }
  inLinkActive = false;
}

void TqxDBGrid::RefreshDisplay() {
  doneInitControls = false;
  InitControls();
  LayoutModified();
  TWinControl* control = nullptr;
  // The current custom edit is kept only while the current cell still has a control and custom
  // controls should show.
  if (!IsCustomEditCell(Col(), Row(), control) || !control || !ShouldShowCustomControls()) CurrentCustomEdit = nullptr;
}

void TqxDBGrid::Loaded() {
  // The form name is kept before the base Loaded runs; SectionName puts it in front of the grid's
  // name.
  if (TCustomForm* form = GetParentForm(this)) FIniAttributes->FFormName = form->Name();
  TqxCustomDBGrid::Loaded();
  GridIsLoaded = true;
  if (!doneInitControls) RefreshDisplay();
}

void TqxDBGrid::CreateWnd() {
  TqxCustomDBGrid::CreateWnd();
  // The flag is cleared before loading, so the store is read once per grid, not on each new
  // window, and a failed read is not retried.
  if (FDirtyIni) {
    FDirtyIni = false;
    // A store that cannot be read is reported; the window is made all the
    // same, with the layout it had.
    if (FIniAttributes->Enabled()) {
      try {
        LoadFromIniFile();
      } catch (...) {
        if (Application) Application->HandleException(this);
      }
    }
  }
}

void TqxDBGrid::Paint() {
  UpdateSelectedRecordList();
  // With the vertical bar hidden, its range is set to 0 to 0 on every paint.
  if (!FShowVertScrollBar && HandleAllocated()) SetScrollRange(Handle(), SB_VERT, 0, 0, FALSE);
  TDataSet* ds = FDataLink->DataSet();
  // A control without a DataField (an unbound one) names no field to lose:
  // hiding it here would only have the paint step show it again, and the
  // grid would repaint without end.
  const String name = CurrentCustomEdit ? qxGetDataFieldProp(CurrentCustomEdit) : String();
  if (!name.empty() && CurrentCustomEdit->Visible() && ds && ds->Active()) {
    TField* f = ds->FindField(name);
    Integer line = 0;
    // The control is hidden when its field is gone, is not visible with FUseTFields, or is not in
    // the Selected list.
    if (!f || (FUseTFields ? !f->Visible() : !FindSelectedLine(name, line))) HideControls();
  }
  MakeCustomControlVisible = false;
  TqxCustomDBGrid::Paint();
}

// ---- Messages ------------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TqxDBGrid)
  MESSAGE_HANDLER(CM_CTL3DCHANGED, CMCtl3DChanged)
  MESSAGE_HANDLER(CM_DESIGNHITTEST, CMDesignHitTest)
  MESSAGE_HANDLER(WM_CHAR, WMChar)
  MESSAGE_HANDLER(WM_LBUTTONDBLCLK, WMLButtonDblClk)
  MESSAGE_HANDLER(WM_PAINT, WMPaint)
  MESSAGE_HANDLER(CM_EXIT, HandleExit)
END_MESSAGE_MAP

void TqxDBGrid::CMCtl3DChanged(TMessage& Message) {
  InheritedMessage(Message);
  if (ControlStyle().Contains(TControlStyleItem::csFramed)) RedrawGrid();
}

void TqxDBGrid::CMDesignHitTest(TMessage& Message) {
  // X and Y are the low and high words of LParam, sign-extended through SmallInt, so a point left
  // of or above the grid is negative.
  const Integer x = static_cast<SmallInt>(Message.LParam & 0xFFFF), y = static_cast<SmallInt>((Message.LParam >> 16) & 0xFFFF);
  TGridDrawInfo info;
  CalcDrawInfo(info);
  TGridState state = gsNormal;
  Integer index = -1, pos = 0, ofs = 0;
  ComputeSizingState(x, y, state, index, pos, ofs, info);
  // A point on a sizing border gives -1; otherwise 1 only on a title row over a data column with
  // the link active, else 0.
  if (state != gsNormal) {
    Message.Result = -1;
    return;
  }
  const TGridCoord cell = MouseCoord(x, y);
  Message.Result = cell.Y >= 0 && cell.Y < FTitleOffset && cell.X >= FIndicatorOffset ? 1 : 0;
  if (Message.Result == 1 && !FDataLink->Active()) Message.Result = 0;
}

// ---- Positions ------------------------------------------------------------------------------------------

TGridCoord TqxDBGrid::MouseCoord(Integer X, Integer Y) {
  TGridCoord c = TqxCustomDBGrid::MouseCoord(X, Y);
  // Right to left with fixed columns, the column becomes the first one with a nonempty rectangle
  // whose left edge lies left of X.
  if (UseRightToLeftAlignment() && FFixedCols > 0 && c.Y >= 0) {
    for (Integer col = 0; col < ColCount(); ++col) {
      const TRect r = CellRect(col, c.Y);
      if (r.Right > r.Left && r.Left < X) {
        c.X = col;
        break;
      }
    }
  }
  return c;
}

Integer TqxDBGrid::GetActiveRow() { return GridToDataRow(Row()); }
Integer TqxDBGrid::GetActiveCol() { return Col(); }
TField* TqxDBGrid::GetActiveField() { return SelectedField(); }

void TqxDBGrid::SetActiveField(const String& AFieldName) {
  if (!FDataLink->Active()) return;
  // Names are compared with qxStrSameText and the first match wins; an unknown name or an inactive
  // link changes nothing.
  for (Integer i = 0; i < FDataLink->FieldCount(); ++i)
    if (TField* f = FDataLink->GetField(i); f && qxStrSameText(f->FieldName(), AFieldName)) {
      SetSelectedIndex(i);
      return;
    }
}

void TqxDBGrid::SetActiveRow(Integer Value) {
  // Value counts data rows from 0: with one title row and FRowOffset 0, Value 2 moves to grid row
  // 3 and record 2; each part out of range is skipped, and the grid is always repainted.
  const Integer row = Value + FTitleOffset;
  if (row != Row() && row >= 0 && row < RowCount()) MoveColRow(Col(), row, false, false);
  const Integer record = Value + FRowOffset;
  if (FDataLink->Active() && record >= 0 && record < FDataLink->RecordCount()) FDataLink->SetActiveRecord(record);
  Invalidate();
}

// ---- Export notifications -----------------------------------------------------------------------------

void TqxDBGrid::DoExportField(TqxDBGrid* Grid, TField* Field, bool& Accept) {
  // Without a handler, Accept stays as the caller set it.
  if (OnExportField) OnExportField(Grid, Field, Accept);
}

void TqxDBGrid::DoExportSYLKFormat(TqxDBGrid* Grid, TField* Field, String& SYLKFormat) {
  if (OnExportSYLKFormat) OnExportSYLKFormat(Grid, Field, SYLKFormat);
}

// ---- The layout-store settings ------------------------------------------------------------------------


void TqxIniAttributes::Assign(TPersistent* Source) {
  // Six settings are copied; FFormName and Owner are not. Any other source goes to the base
  // Assign.
  if (auto* s = DynCast<TqxIniAttributes>(Source)) {
    FFileName = s->FFileName;
    FSectionName = s->FSectionName;
    FDelimiter = s->FDelimiter;
    FEnabled = s->FEnabled;
    FSaveToRegistry = s->FSaveToRegistry;
    FCheckNewFields = s->FCheckNewFields;
    return;
  }
  TPersistent::Assign(Source);
}

bool TqxIniAttributes::Designing() const {
  return Owner && Owner->ComponentState().Contains(TComponentStateItem::csDesigning);
}

String TqxIniAttributes::FileName() const {
  // An explicit name wins; without a connected qxGlobalIntl the name is empty; when its name is
  // empty too, outside the registry and design time, the program's file name without its directory
  // gets .ini: app.exe gives app.ini.
  if (!FFileName.empty()) return FFileName;
  if (!qxGlobalIntl || !qxGlobalIntl->Connected()) return String();
  String name = qxGlobalIntl->IniFileName();
  if (name.empty() && !FSaveToRegistry && !Designing()) name = ChangeFileExt(ExtractFileName(ParamStr(0)), u".ini");
  return name;
}

void TqxIniAttributes::SetFileName(const String& Value) {
  if (Value != FFileName) FFileName = Value;
}

String TqxIniAttributes::SectionName() const {
  if (!FSectionName.empty()) return FSectionName;
  // Without an explicit section, form name then grid name: MainForm and Grid1 give MainFormGrid1;
  // empty while designing or without an owner.
  return Designing() || !Owner ? String() : FFormName + Owner->Name();
}

void TqxIniAttributes::SetSectionName(const String& Value) {
  if (Value != FSectionName) FSectionName = Value;
}

void TqxIniAttributes::SetDelimiter(const String& Value) {
  if (Value != FDelimiter) FDelimiter = Value;
}

void TqxIniAttributes::SetEnabled(bool Value) {
  if (Value != FEnabled) FEnabled = Value;
}
