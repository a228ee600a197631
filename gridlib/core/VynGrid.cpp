// TVynStringGrid: construction, destruction, window creation, loading,
// copying, the form's resize chain and the editor factory.
#include "gridlib/core/VynGrid.h"

#include <vector>

#include "gridlib/core/GridOverrides.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/core/VynHintWindow.h"
#include "gridlib/render/VynVersion.h"
#include "gridlib/render/VynXPVS.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Windows.h"

namespace {

TGridEditorFactory& DefaultFactory() {
  static TGridEditorFactory f;
  return f;
}
TGridEditorFactory* gFactory = nullptr;
TCursor gLinkCursor = crDefault;

}  // namespace

void SetGridEditorFactory(TGridEditorFactory* Factory) { gFactory = Factory; }
TCursor VynGridLinkCursor() { return gLinkCursor; }

TGridEditorFactory* TVynStringGrid::EditorFactoryUsed() const { return gFactory ? gFactory : &DefaultFactory(); }

bool TVynStringGrid::Destroying() const { return ComponentState().Contains(TComponentStateItem::csDestroying); }

// ---- Construction ---------------------------------------------------------------------

TVynStringGrid::TVynStringGrid(TComponent* AOwner) : TBaseGrid(AOwner) {
  gridcore::NoteOwnVirtuals(*this);
  const bool designing = ComponentState().Contains(TComponentStateItem::csDesigning);
  // Every column shown (before anything asks the mapping).
  FVisibleCol.fill(true);
  RebuildColumnMap();
  // 1. accept child controls
  SetControlStyle(ControlStyle() + TControlStyleItem::csAcceptsControls);
  // 2. the footer panels and their settings
  FFooterPanel = new TFooterPanel(this);
  FSearchPanel = new TSearchPanel(this);
  FSearchFooter = new TSearchFooter(this);
  FSearchFooter->OnChange = TNotifyEvent(this, &TVynStringGrid::UpdateSearchFooter);
  FSearchPanel->OnEditChange = TNotifyEvent(this, &TVynStringGrid::SearchPanelEditChange);
  FSearchPanel->OnBackwardClick = TNotifyEvent(this, &TVynStringGrid::SearchPanelBackwardClick);
  FSearchPanel->OnForwardClick = TNotifyEvent(this, &TVynStringGrid::SearchPanelForwardClick);
  FSearchPanel->OnExitClick = TNotifyEvent(this, &TVynStringGrid::SearchPanelCloseClick);
  FSearchPanel->OnHighlightClick = TNotifyEvent(this, &TVynStringGrid::SearchPanelHighlightClick);
  FFloatingFooter = new TFloatingFooter(this);
  FPrintSettings = new TPrintSettings(this);
  FHTMLSettings = new THTMLSettings;
  FSortSettings = new TSortSettings(this);
  FDragDropSettings = new TDragDropSettings(this);
  FDragScrollOptions = new TDragScrollOptions;
  FControlLook = new TControlLook(this);
  FNavigation = new TNavigation;
  FNavigation->OnChange = TNotifyEvent(this, &TVynStringGrid::SpareHookB);
  FColumnSize = new TColumnSize(this);
  FCellNode = new TCellNode(this);
  FBands = new TBands(this);
  FSizeWhileTyping = new TSizeWhileTyping;
  FMouseActions = new TMouseActions(this);
  FMouseActions->OnChange = TNotifyEvent(this, &TVynStringGrid::SpareHookA);
  FGrouping = new TGrouping;
  FColumnHeaders = new TStringList;
  FColumnHeaders->OnChange = TNotifyEvent(this, &TVynStringGrid::ColumnHeadersListChanged);
  // 4. column sizes and the fixed cells' font
  FOrigColSizes = new TIntList(0, 0);
  FFixedFont = new TFont;
  FFixedFont->SetName(u"Tahoma");
  FFixedFont->SetStyle(TFontStyles{TFontStyle::fsBold});
  FFixedFont->OnChange = TNotifyEvent(this, &TVynStringGrid::AppearanceChanged);
  FActiveCellFont = new TFont;
  if (designing) FActiveCellFont->SetName(u"Tahoma");
  FActiveCellFont->SetStyle(TFontStyles{TFontStyle::fsBold});
  FActiveCellFont->OnChange = TNotifyEvent(this, &TVynStringGrid::AppearanceChanged);
  // 5. header lists and the sort list
  FRowHeaders = new TStringList;
  FRowHeaders->OnChange = TNotifyEvent(this, &TVynStringGrid::RowHeadersListChanged);
  Sortlist = new TStringList;
  FLookupItems = new TStringList;
  FRowSelect = new TList;
  FColSelect = new TList;
  FSortIndexes = new TSortIndexList(0, 0);
  FSortRowXRef = new TIntList(0, 0);
  FUnSortRowXRef = new TIntList(0, 0);
  FMergedColumns = new TIntList(0, 0);
  FMergedColumns->SetOnChange(TImageChangeEvent(this, &TVynStringGrid::MergedColumnsChanged));
  FSelectedCells = new TCellKeyList;
  FSelectedRows = new TIntList(0, 0);
  FModifiedRows = new TIntList(0, 0);
  FRowIndicator = new TBitmap;
  FBackGround = new TBackGround(this);
  // The window of the scroll and sizing hints, owned by the grid.
  FScrollHintWnd = Create<THTMLHintWindow>(this);
  // 6. cell controls and progress looks
  FControlList = new TControlList;
  FProgressAppearance = new TGridProgressAppearance;
  FProgressAppearance->OnChange = TNotifyEvent(this, &TVynStringGrid::AppearanceChanged);
  // 7. default counts and size
  SetRowCount(10);
  SetWidth(400);
  SetHeight(250);
  // 8. hidden rows and the filter
  FGridItems = new TGridItems;
  FFilter = new TFilter(this);
  SetAutoSizeProp(false);
  FBalloonSettings = new TBalloonSettings;
  FBalloonSettings->OnEnableChange = TNotifyEvent(this, &TVynStringGrid::BalloonEnableChanged);
  FShowModified = new TShowModified;
  FShowModified->OnChange = TNotifyEvent(this, &TVynStringGrid::ShowModifiedChanged);
  // 9. Follow the owner form.
  if (auto* form = DynCast<TForm>(AOwner); form && !designing) {
    FOnResize = form->OnResize;
    ResizeAssigned = static_cast<bool>(FOnResize);
    form->OnResize = TNotifyEvent(this, &TVynStringGrid::FormResize);
    PrevSizeX = form->Width();
    PrevSizeY = form->Height();
  }
  // 11. row heights and gradient colours
  SetDefaultRowHeight(22);
  FFixedRowHeight = DefaultRowHeight();
  FZUVGradTo = static_cast<TColor>(ColorToRGB(clBtnFace));
  FScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
  // 12. The version profile.
  FIsWinXP = CheckWin32Version(5, 1);
  FIsWin7 = CheckWin32Version(6, 1);
  FIsWinVista = IsVistaOrLater();
  FIsComCtl6 = ((static_cast<Cardinal>(GetFileVersionNumber(u"COMCTL32.DLL")) >> 16) & 0xFF) > 5;
  // 13. No old wheel driver exists here.
  UINT lines = 3;
  if (SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) wheelscrl = static_cast<Integer>(lines);
  wheelmsg = WM_MOUSEWHEEL;
  // 14. notifiers and column order lists
  FNotifierList = new TList;
  FColumnOrder = new TIntList(0, 0);
  FIgnoreColumns = new TIntList(0, 0);
  FFilterDropDown = new TFilterDropDown;
  FFilterList = new TStringList;
  FFilterList->SetDuplicates(TDuplicates::dupIgnore);
  FFilterList->SetSorted(true);
  FOldLeftCol = LeftCol();
  FOldTopRow = TopRow();
  // 15. the in-place editors
  if (!designing) CreateEditors();
  // The hidden rich edit that rich-text cells are read, measured and drawn
  // through.
  if (!designing) FRichEdit = new TVynRichEdit(this);
  // The form-control edit, the fixed-cell edit and the filter list.
  if (!designing) CreateCompanions();
  if (!designing) CreateMoveButton();
  // The rich edit rich-text cells are edited in.
  if (!designing) {
    FInplaceRichEdit = new TVynRichEdit(this);
    FInplaceRichEdit->OnSelectionChange = TNotifyEvent(this, &TVynStringGrid::RichEditSelChange);
  }
  // 16. the link cursor
  gLinkCursor = crHandPoint;
  // The cell model: the shared row check box, the picture cache that
  // measuring draws markup with, every column shown.
  FCellGraphic = new TCellGraphic;
  FImageCache = new THTMLPictureCache;
}

void TVynStringGrid::CreateEditors() {
  ArwU = new TArrowWindow(this, TArrowDirection::arrUp);
  ArwD = new TArrowWindow(this, TArrowDirection::arrDown);
  ArwL = new TArrowWindow(this, TArrowDirection::arrLeft);
  ArwR = new TArrowWindow(this, TArrowDirection::arrRight);
  TGridEditorFactory* f = EditorFactoryUsed();
  TGridEditorSettings s;
  s.IsWinXP = FIsWinXP;
  s.IsVista = IsVistaOrLater() && FIsComCtl6;
  s.Enabled = false;
  EditCombo = f->CreateEditCombo(this, s);
  TGridEditorSettings dropDown;
  dropDown.EditorEnabled = true;
  EditTrackBar = f->CreateEditTrackBar(this, dropDown);
  EditMemo = f->CreateEditMemo(this, TGridEditorSettings{});
  EditCalculator = f->CreateEditCalculator(this, dropDown);
  EditTimePicker = f->CreateEditTimePicker(this, TGridEditorSettings{});
  EditDetailPicker = f->CreateEditDetailPicker(this, TGridEditorSettings{});
  EditGridPicker = f->CreateEditGridPicker(this, TGridEditorSettings{});
  EditColorPicker = f->CreateEditColorPicker(this, TGridEditorSettings{});
  EditImagePicker = f->CreateEditImagePicker(this, TGridEditorSettings{});
  ApplyStyleToEditors(TZUVStyle::tsWindowsXP);
  FStyle = TZUVStyle::tsWindowsXP;
  EditMode = false;
  EditControl = TEditorType::edNormal;
  TGridEditorSettings spin;
  spin.Enabled = false;
  spin.Border = false;
  spin.IsWinXP = FIsWinXP;
  EditSpin = f->CreateEditSpin(this, spin);
  if (VynGridDatePickersAvailable()) {
    TGridEditorSettings date;
    date.Enabled = false;
    EditDate = f->CreateEditDate(this, date);
    EditDateTime = f->CreateEditDateTime(this, date);
  }
  TGridEditorSettings disabled;
  disabled.Enabled = false;
  EditCheck = f->CreateEditCheck(this, disabled);
  TGridEditorSettings button;
  button.Enabled = false;
  button.Caption = u"...";
  button.Border = false;
  button.IsWinXP = FIsWinXP;
  EditBtn = f->CreateEditBtn(this, button);
  button.IsWinXP = false;
  UnitEditBtn = f->CreateUnitEditBtn(this, button);
  GridButton = f->CreateGridButton(this, disabled);
  FComboControl = f->CreateComboControl(this, TGridEditorSettings{});
  FScrollBar = new TScrollBar(this);
  FScrollBar->SetVisible(false);
  FPaintScrollBar = new TScrollBar(this);
  FPaintScrollBar->SetVisible(false);
}

void TVynStringGrid::FreeEditors() {
  // The editors, arrows, scroll bars and panels are components the grid
  // owns: the component layer has freed them before this destructor runs
  // (an editor freed earlier by its user has told the grid through its
  // removal notification).
  for (TWinControl** e : {&EditCombo, &EditSpin, &EditTrackBar, &EditMemo, &EditCalculator, &EditTimePicker,
                          &EditDetailPicker, &EditGridPicker, &EditColorPicker, &EditImagePicker, &EditDate,
                          &EditDateTime, &EditCheck, &EditBtn, &UnitEditBtn, &GridButton, &FComboControl})
    *e = nullptr;
  FScrollBar = FPaintScrollBar = nullptr;
  FRichEdit = nullptr;
  FInplaceRichEdit = nullptr;
  FDesignMenu = nullptr;
  ArwU = ArwD = ArwL = ArwR = nullptr;
  MoveButton = nullptr;
  FFooterPanel = nullptr;
  FSearchPanel = nullptr;
}

// ---- Destruction ----------------------------------------------------------------------

void TVynStringGrid::RestoreFormResize() {
  auto* form = DynCast<TForm>(Owner());
  if (!form || ComponentState().Contains(TComponentStateItem::csDesigning)) return;
  const TNotifyEvent mine(this, &TVynStringGrid::FormResize);
  if (form->OnResize == mine) {
    form->OnResize = FOnResize;
    return;
  }
  // Another grid installed itself after this one: it keeps this grid's
  // handler and takes over what this grid kept.
  for (Integer i = 0; i < form->ComponentCount(); ++i) {
    auto* other = DynCast<TVynStringGrid>(form->Components(i));
    if (other && other != this && other->FOnResize == mine) {
      other->FOnResize = FOnResize;
      other->ResizeAssigned = static_cast<bool>(FOnResize);
      return;
    }
  }
}

TVynStringGrid::~TVynStringGrid() {
  // 1. give the form its OnResize back
  RestoreFormResize();
  FOnResize = nullptr;
  // 2. A store that cannot be written must not end the program from a
  // destructor: the widths are then simply not kept.
  try {
    if (FColumnSize->Save() && GridServices().SaveColSizes) GridServices().SaveColSizes(this);
  } catch (...) {
  }
  // 3. The cell records go with the base grid, which frees every record
  // this grid made exactly once, wherever it lies (beyond the counts too),
  // at a cost that follows the records rather than the cells.
  FClearTextOnly = false;
  // 4. unregister the notifiers, free the editors
  for (Integer i = 0; i < FNotifierList->Count(); ++i)
    RemoveFreeNotification(static_cast<TGridChangeNotifier*>(FNotifierList->Items(i)));
  FreeEditors();
  RouteLinkControl(nullptr);
  // The window goes after this destructor, where WM_DESTROY no longer
  // reaches this class.
  BalloonDone();
  RevokeOleDropTarget(true);
  // The records (and so the graphics) go with the base grid, each once,
  // also those kept with hidden rows; the shared row check box lives in no
  // slot.
  if (FCellGraphic) FCellGraphic->Free();
  FCellGraphic = nullptr;
  if (FImageCache) FImageCache->Free();
  FImageCache = nullptr;
  FContainer = nullptr;
  for (TObject* o : std::initializer_list<TObject*>{
           FSearchFooter, FFloatingFooter, FPrintSettings, FHTMLSettings, FSortSettings, FDragDropSettings,
           FDragScrollOptions, FControlLook, FNavigation, FColumnSize, FCellNode, FBands, FSizeWhileTyping,
           FMouseActions, FGrouping, FColumnHeaders, FOrigColSizes, FFixedFont, FActiveCellFont, FRowHeaders,
           Sortlist, FLookupItems, FRowSelect, FColSelect, FSortIndexes, FSortRowXRef, FUnSortRowXRef,
           FMergedColumns, FSelectedRows, FModifiedRows, FRowIndicator, FBackGround, FControlList,
           FProgressAppearance, FGridItems, FFilter, FBalloonSettings, FShowModified, FNotifierList, FColumnOrder,
           FIgnoreColumns, FFilterDropDown, FFilterList})
    if (o) o->Free();
  delete FSelectedCells;
  if (FLoaded) TControl::SetCursor(FOldCursor);
}

// ---- Window -------------------------------------------------------------------------

void TVynStringGrid::CreateWnd() {
  if (Destroying()) return;
  TBaseGrid::CreateWnd();
  if (!Parent()) return;
  // The date editors take the grid as parent once it has a window (the
  // editors exist at run time only).
  for (TWinControl* date : {EditDate, EditDateTime})
    if (date) date->SetParent(this);
  if (FScrollBar) {
    for (TScrollBar* b : {FScrollBar, FPaintScrollBar}) {
      b->SetVisible(false);
      b->SetParent(this);
      b->SetTabStop(false);
      b->SetKind(TScrollBarKind::sbVertical);
      b->SetCtl3D(false);
    }
  }
  FFooterPanel->SetParent(this);
  FFooterPanel->SetVisible(FFloatingFooter->Visible());
  FSearchPanel->SetParent(this);
  FSearchPanel->SetVisible(FSearchFooter->Visible());
  FSearchPanel->SetHeight(FSearchFooter->Visible() ? 32 : 0);
  if (FColumnSize->Save())
    if (const auto& load = RequiredGridServices(u"the column widths' store").LoadColSizes) load(this);
  if (FRichEdit) {
    FRichEdit->SetVisible(false);
    FRichEdit->SetBorderStyle(TBorderStyle::bsNone);
    FRichEdit->SetBounds(0, 0, 0, 0);
    FRichEdit->SetParent(this);
    if (FRichEdit->HandleAllocated())
      SetWindowLongW(FRichEdit->Handle(), GWL_EXSTYLE,
                     GetWindowLongW(FRichEdit->Handle(), GWL_EXSTYLE) | WS_EX_TRANSPARENT);
  }
  if (FInplaceRichEdit) {
    FInplaceRichEdit->SetVisible(false);
    FInplaceRichEdit->SetParent(this);
  }
  FGridTimerID = static_cast<Integer>(SetTimer(Handle(), 111, 500, nullptr));
  // A drop target asked for before there was a window (or kept over a new
  // one) is registered now.
  if (FDragDropSettings->OleDropTarget() && !ComponentState().Contains(TComponentStateItem::csDesigning))
    if (const auto& set = GridServices().SetOleDropTarget) set(this, true);
  FIsWinXP = FIsWinXP && VynXPVS::IsThemeActive && VynXPVS::IsThemeActive();
  if (FBalloonSettings->Enable()) BalloonInit();
  if (!ComponentState().Contains(TComponentStateItem::csLoading)) InitFlatScrollBars();
}

void TVynStringGrid::DestroyWnd() {
  if (HandleAllocated() && FGridTimerID) KillTimer(Handle(), FGridTimerID);
  FGridTimerID = 0;
  BalloonDone();
  TBaseGrid::DestroyWnd();
}

// ---- Loading and copying -----------------------------------------------------------------

void TVynStringGrid::Loaded() {
  TBaseGrid::Loaded();
  FOldCursor = Cursor();
  ShowColumnHeaders();
  ShowRowHeaders();
  if (FAutoSize) AutoSizeColumns(true, 4);
  if (FColumnSize->Save())
    if (const auto& load = RequiredGridServices(u"the column widths' store").LoadColSizes) load(this);
  FFixedRowsMin = FixedRows();
  FFixedColsMin = FixedCols();
  FMinRowHeight = DefaultRowHeight();
  FMinColWidth = 10;
  FMaxRowCount = RowCount();
  FLoaded = true;
  if (FOleDropTargetAssigned) CopyOleAcceptFlags();
  if (FBalloonSettings->Enable()) BalloonInit();
  if (Options().Contains(goAlwaysShowEditor)) {
    FNavigation->SetAlwaysEdit(true);
    SetOptions(Options() - goAlwaysShowEditor);
  }
  const bool xpAvailable = FIsWinXP && VynXPVS::IsThemeActive && VynXPVS::IsThemeActive();
  if (!xpAvailable && FControlLook->ControlStyle() == TGridControlStyle::csTheme &&
      !ComponentState().Contains(TComponentStateItem::csDesigning))
    FControlLook->SetControlStyle(TGridControlStyle::csClassic);
  FSearchFooter->SetAutoThemeAdapt(AutoThemeAdapt());
  UpdateScrollBarsAlways(false);
  InitOrigColSizes();
  SetColumnOrder();
  // 7. follow the system theme
  if (AutoThemeAdapt()) ApplySystemTheme();
}

void TVynStringGrid::InitOrigColSizes() {
  FOrigColSizes->Clear();
  for (Integer c = 0; c < ColCount(); ++c) FOrigColSizes->Add(ColWidths(c));
  FOldSize = Width();
}

void TVynStringGrid::SetColumnOrder() {
  FColumnOrder->Clear();
  for (Integer c = 0; c < ColCount(); ++c) FColumnOrder->Add(c);
}

void TVynStringGrid::Assign(TPersistent* Source) {
  auto* s = DynCast<TVynStringGrid>(Source);
  if (!s) return;
  SetFont(s->Font());
  SetActiveCellColor(s->ActiveCellColor());
  SetActiveCellColorTo(s->ActiveCellColorTo());
  SetActiveCellFont(s->ActiveCellFont());
  SetActiveCellShow(s->ActiveCellShow());
  SetActiveRowShow(s->ActiveRowShow());
  SetAlign(s->Align());
  FFilterDropDown->Assign(s->FFilterDropDown);
  SetAnchorHint(s->AnchorHint());
  SetAutoNumAlign(s->AutoNumAlign());
  FAutoSize = s->FAutoSize;
  SetAutoThemeAdapt(s->AutoThemeAdapt());
  SetAutoFilterUpdate(s->AutoFilterUpdate());
  FMouseActions->Assign(s->FMouseActions);
  FNavigation->Assign(s->FNavigation);
  FGrouping->Assign(s->FGrouping);
  FSearchFooter->Assign(s->FSearchFooter);
  FPrintSettings->Assign(s->FPrintSettings);
  FFilter->Assign(s->FFilter);
  FHTMLSettings->Assign(s->FHTMLSettings);
  FBands->Assign(s->FBands);
  FCellNode->Assign(s->FCellNode);
  FSortSettings->Assign(s->FSortSettings);
  FDragScrollOptions->Assign(s->FDragScrollOptions);
  FDragDropSettings->Assign(s->FDragDropSettings);
  FProgressAppearance->Assign(s->FProgressAppearance);
  FColumnSize->Assign(s->FColumnSize);
  SetFixedRowAlways(s->FixedRowAlways());
  SetColCount(s->ColCount());
  SetRowCount(s->RowCount());
  SetFixedRows(s->FixedRows());
  SetFixedCols(s->FixedCols());
  SetDefaultColWidth(s->DefaultColWidth());
  SetDefaultRowHeight(s->DefaultRowHeight());
  SetFixedRowHeight(s->FixedRowHeight());
  SetFixedColWidth(s->FixedColWidth());
  SetInvalidEntryTitle(s->InvalidEntryTitle());
  SetInvalidEntryIcon(s->InvalidEntryIcon());
  SetInvalidEntryText(s->InvalidEntryText());
  SetOptions(s->Options());
  for (Integer c = 0; c < s->ColCount(); ++c) SetColWidths(c, s->ColWidths(c));
  SetColumnHeaders(s->ColumnHeaders());
  for (Integer r = 0; r < s->RowCount(); ++r) SetRowHeights(r, s->RowHeights(r));
  SetScrollProportional(s->ScrollProportional());
  SetScrollSynch(s->ScrollSynch());
  SetScrollHints(s->ScrollHints());
  FScrollBarAlways = s->FScrollBarAlways;
  SetScrollBars(s->ScrollBars());
  SetScrollColor(s->ScrollColor());
  SetScrollType(s->ScrollType());
  SetScrollWidth(s->ScrollWidth());
  AssignCells(Source);
}

void TVynStringGrid::AssignCells(TPersistent* Source) {
  if (const auto& assign = RequiredGridServices(u"a copy of another grid's cells").AssignCells) assign(this, Source);
}

// ---- Repainting, sizing --------------------------------------------------------------------

void TVynStringGrid::Invalidate() {
  if (FEditChange) {
    FEditChange = false;
    return;
  }
  TBaseGrid::Invalidate();
  if (!ComponentState().Contains(TComponentStateItem::csLoading) && FFloatingFooter && FFloatingFooter->Visible())
    FFooterPanel->Invalidate();
}

void TVynStringGrid::Resize() {
  TBaseGrid::Resize();  // fires the grid's OnResize
  if (FBackGround && (FBackGround->Display() == TBackGroundDisplay::bdGradientHorz ||
                      FBackGround->Display() == TBackGroundDisplay::bdGradientVert) &&
      FBackGround->ColorTo() != clNone)
    Invalidate();
  UpdateScrollBarsAlways(false);
  if (ComponentState().Contains(TComponentStateItem::csDesigning)) Invalidate();
}

void TVynStringGrid::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  if (FIntegralHeight && FUpdateCount == 0 && DefaultRowHeight() > 0) {
    const Integer s = VisibleColCount() + FixedCols() < ColCount() ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    const Integer b = BorderStyle() == TBorderStyle::bsSingle ? 2 : 0;
    AHeight = AHeight + b - ((AHeight - s - b) % DefaultRowHeight());
  }
  TBaseGrid::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (Parent() && Parent()->HandleAllocated()) PaintXPBorder();
}

void TVynStringGrid::SetIntegralHeight(bool Value) {
  FIntegralHeight = Value;
  SetBounds(Left(), Top(), Width(), Height());
}

void TVynStringGrid::UpdateScrollBarsAlways(bool HideWhenFitting) {
  if (!HandleAllocated()) return;
  const bool rowsFit = VisibleRowCount() + FixedRows() >= RowCount();
  const bool colsFit = VisibleColCount() + FixedCols() >= ColCount();
  if (FScrollBarAlways != TScrollBarAlways::saNone) {
    const bool vert = FScrollBarAlways == TScrollBarAlways::saVert || FScrollBarAlways == TScrollBarAlways::saBoth;
    const bool horz = FScrollBarAlways == TScrollBarAlways::saHorz || FScrollBarAlways == TScrollBarAlways::saBoth;
    if (rowsFit) ShowScrollBar(Handle(), SB_VERT, vert);
    if (colsFit) ShowScrollBar(Handle(), SB_HORZ, horz);
    EnableScrollBar(Handle(), SB_VERT, rowsFit ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
    EnableScrollBar(Handle(), SB_HORZ, colsFit ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
  } else if (HideWhenFitting) {
    if (rowsFit) ShowScrollBar(Handle(), SB_VERT, false);
    if (colsFit) ShowScrollBar(Handle(), SB_HORZ, false);
  }
}

void TVynStringGrid::SetScrollBarAlways(TScrollBarAlways V) {
  FScrollBarAlways = V;
  UpdateScrollBarsAlways(true);
}

// ---- The form -------------------------------------------------------------------------------

void TVynStringGrid::FormResize(TObject* Sender) {
  if (Destroying() || ComponentState().Contains(TComponentStateItem::csDesigning)) return;
  if (auto* form = DynCast<TForm>(Sender); form && SizeWithForm()) {
    const Integer w = form->Width() + Width() - PrevSizeX;
    const Integer h = form->Height() + Height() - PrevSizeY;
    if (w > 0 && h > 0) {
      SetWidth(w);
      SetHeight(h);
      PrevSizeX = form->Width();
      PrevSizeY = form->Height();
    }
  }
  if (ResizeAssigned && FOnResize) {
    try {
      FOnResize(Sender);
    } catch (...) {
      // The form's own handler failing must not stop the grid following it.
    }
  }
  // A bad stretch column index is the caller's error: it leaves the resize.
  StretchColumn(FColumnSize->StretchColumn());
}

TCustomForm* TVynStringGrid::GetParentCustomForm(TControl* Control) {
  for (TControl* c = Control; c; c = c->Parent())
    if (auto* f = DynCast<TCustomForm>(c)) return f;
  return nullptr;
}

Integer TVynStringGrid::GetFileVersionNumber(const String& FileName) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSize(FileName, &handle);
  if (size == 0) return -1;
  std::vector<unsigned char> data(size);
  if (!GetFileVersionInfo(FileName, handle, size, data.data())) return -1;
  void* info = nullptr;
  UINT len = 0;
  if (!VerQueryValue(data.data(), u"\\", &info, &len) || !info || len < sizeof(VS_FIXEDFILEINFO)) return -1;
  const auto* ffi = static_cast<const VS_FIXEDFILEINFO*>(info);
  if (ffi->dwSignature != 0xFEEF04BD) return -1;
  return static_cast<Integer>(ffi->dwFileVersionMS);
}

String TVynStringGrid::GetVersionString() const {
  return VersionNrText(GetVersionNr()) + u" Nov, 2009";
}

void TVynStringGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TBaseGrid::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  if (FNotifierList) FNotifierList->Remove(AComponent);
  for (TWinControl** e : {&EditCombo, &EditSpin, &EditTrackBar, &EditMemo, &EditCalculator, &EditTimePicker,
                          &EditDetailPicker, &EditGridPicker, &EditColorPicker, &EditImagePicker, &EditDate,
                          &EditDateTime, &EditCheck, &EditBtn, &UnitEditBtn, &GridButton, &FComboControl})
    if (*e == AComponent) *e = nullptr;
  if (AComponent == FixedDropDownMenu()) SetFixedDropDownMenu(nullptr);
  if (AComponent == GridImages()) SetGridImages(nullptr);
  if (AComponent == FContainer) FContainer = nullptr;
  if (AComponent == FCellChecker) FCellChecker = nullptr;
  if (AComponent == FRichEdit) FRichEdit = nullptr;
  if (AComponent == FInplaceRichEdit) FInplaceRichEdit = nullptr;
  if (AComponent == FDesignMenu) FDesignMenu = nullptr;
  ForgetLinkComponent(AComponent);
}

void TVynStringGrid::RegisterNotifier(TGridChangeNotifier* ANotifier) {
  if (!ANotifier || FNotifierList->IndexOf(ANotifier) >= 0) return;
  FNotifierList->Add(ANotifier);
  FreeNotification(ANotifier);
}

void TVynStringGrid::UnRegisterNotifier(TGridChangeNotifier* ANotifier) {
  if (FNotifierList->Remove(ANotifier) >= 0) RemoveFreeNotification(ANotifier);
}

// ---- Property writers ----------------------------------------------------------------------------

void TVynStringGrid::SetLookColor(TColor& Field, TColor V) {
  if (Field == V) return;
  Field = V;
  Invalidate();
}

void TVynStringGrid::SetLookFlag(bool& Field, bool V) {
  if (Field == V) return;
  Field = V;
  Invalidate();
}

void TVynStringGrid::SetRGBColor(TColor& Field, TColor V) {
  Field = V == clNone ? clNone : static_cast<TColor>(ColorToRGB(V));
  Invalidate();
}

void TVynStringGrid::SetFixedFont(TFont* V) {
  FFixedFont->Assign(V);
  Invalidate();
}

void TVynStringGrid::SetLookupItems(TStrings* V) {
  if (V) FLookupItems->Assign(V);
}

void TVynStringGrid::SetFlat(bool V) {
  FFlat = V;
  if (!ComponentState().Contains(TComponentStateItem::csLoading)) Invalidate();
}

void TVynStringGrid::SetAutoSizeProp(bool V) {
  FAutoSize = V;
  if (V && !ComponentState().Contains(TComponentStateItem::csLoading)) AutoSizeColumns(true, 10);
}

void TVynStringGrid::SetVAlignment(TVAlignment V) {
  FVAlignment = V;
  FVAlign = V == vtaTop ? DT_TOP : V == vtaBottom ? DT_BOTTOM : DT_VCENTER;
  if (FUpdateCount == 0) Invalidate();
}

void TVynStringGrid::SetWordWrap(bool V) {
  TBaseGrid::SetWordWrap(V);
  FWordWrapEx = V;
  if (FUpdateCount == 0) Invalidate();
}

void TVynStringGrid::SetSelection(const TGridRect& Value) {
  TCustomGrid::SetSelection(Value);
  if (ActiveCellShow()) {
    InvalidateRow(0);
    InvalidateCol(0);
  }
}

void TVynStringGrid::SetCursor(TCursor Value) {
  TControl::SetCursor(Value);
  FOldCursor = Value;
}

// ---- Change handlers -----------------------------------------------------------------------------

void TVynStringGrid::AppearanceChanged(TObject*) { Invalidate(); }

void TVynStringGrid::IntListCellChanged(TObject*, Integer ACol, Integer ARow) { RepaintCell(ACol, ARow); }

void TVynStringGrid::RichEditSelChange(TObject*) {
  if (OnRichEditSelectionChange) OnRichEditSelectionChange(this);
}

// The modified marks are drawn in column 0.
void TVynStringGrid::ShowModifiedChanged(TObject*) { RepaintCol(0); }

void TVynStringGrid::BalloonEnableChanged(TObject*) {
  if (ComponentState().Contains(TComponentStateItem::csLoading)) return;
  if (FBalloonSettings->Enable()) BalloonInit();
  else BalloonDone();
}
