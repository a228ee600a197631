// TVynStringGrid: construction, destruction, window creation, loading,
// copying, the form's resize chain and the editor factory.
#include "gridlib/core/VynGrid.h"

#include <vector>

#include "gridlib/core/GridOverrides.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/core/VynHintWindow.h"
#include "gridlib/render/VynVersion.h"
#include "gridlib/render/VynXPVS.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Windows.h"

namespace {

// Made on first use and shared by every grid while no factory is set through SetGridEditorFactory.
TGridEditorFactory& DefaultFactory() {
  static TGridEditorFactory f;
  return f;
}
// Shared by all grids: a factory set here is used by every grid whose editors are made afterwards,
// and nil falls back to the default factory; only the pointer is kept, and nothing here frees it.
TGridEditorFactory* gFactory = nullptr;
// One cursor for all grids: it stays crDefault until the first grid is constructed, and every
// later construction sets it to crHandPoint again.
TCursor gLinkCursor = crDefault;

}  // namespace

void SetGridEditorFactory(TGridEditorFactory* Factory) { gFactory = Factory; }
TCursor VynGridLinkCursor() { return gLinkCursor; }

// Read when editors are made, so changing the factory later leaves the editors of existing grids
// as they are.
TGridEditorFactory* TVynStringGrid::EditorFactoryUsed() const { return gFactory ? gFactory : &DefaultFactory(); }

bool TVynStringGrid::Destroying() const { return ComponentState().Contains(TComponentStateItem::csDestroying); }

// ---- Construction ---------------------------------------------------------------------

TVynStringGrid::TVynStringGrid(TComponent* AOwner) : TBaseGrid(AOwner), FState(std::make_unique<TVynGridState>()) {
  // Must run first in the body: while the string grid's own constructor runs, the object's virtual
  // table is the string grid's, so this is the table that OverridesNone later compares a derived
  // grid's table against.
  gridcore::NoteOwnVirtuals(*this);
  // At design time the editors, both rich edits, the companions and the move button are not made,
  // and the owner form's OnResize is left alone; later code tests these objects for nil.
  const bool designing = ComponentState().Contains(TComponentStateItem::csDesigning);
  // Every column shown (before anything asks the mapping).
  St().FVisibleCol.fill(true);
  // The mapping is built from the flags just set, so it starts with every column shown.
  RebuildColumnMap();
  // Accept child controls
  SetControlStyle(ControlStyle() + TControlStyleItem::csAcceptsControls);
  // The footer panels and their settings
  St().FFooterPanel = new TFooterPanel(this);
  St().FSearchPanel = new TSearchPanel(this);
  St().FSearchFooter = new TSearchFooter(this);
  // Changes to the search footer settings and clicks and edits in the search panel are routed back
  // into grid methods, so the panel stays a view of the grid's search state.
  St().FSearchFooter->OnChange = TNotifyEvent(this, &TVynStringGrid::UpdateSearchFooter);
  St().FSearchPanel->OnEditChange = TNotifyEvent(this, &TVynStringGrid::SearchPanelEditChange);
  St().FSearchPanel->OnBackwardClick = TNotifyEvent(this, &TVynStringGrid::SearchPanelBackwardClick);
  St().FSearchPanel->OnForwardClick = TNotifyEvent(this, &TVynStringGrid::SearchPanelForwardClick);
  St().FSearchPanel->OnExitClick = TNotifyEvent(this, &TVynStringGrid::SearchPanelCloseClick);
  St().FSearchPanel->OnHighlightClick = TNotifyEvent(this, &TVynStringGrid::SearchPanelHighlightClick);
  St().FFloatingFooter = new TFloatingFooter(this);
  St().FPrintSettings = new TPrintSettings(this);
  St().FHTMLSettings = new THTMLSettings;
  St().FSortSettings = new TSortSettings(this);
  St().FDragDropSettings = new TDragDropSettings(this);
  St().FDragScrollOptions = new TDragScrollOptions;
  St().FControlLook = new TControlLook(this);
  St().FNavigation = new TNavigation;
  St().FNavigation->OnChange = TNotifyEvent(this, &TVynStringGrid::SpareHookB);
  St().FColumnSize = new TColumnSize(this);
  St().FCellNode = new TCellNode(this);
  St().FBands = new TBands(this);
  St().FSizeWhileTyping = new TSizeWhileTyping;
  St().FMouseActions = new TMouseActions(this);
  St().FMouseActions->OnChange = TNotifyEvent(this, &TVynStringGrid::SpareHookA);
  St().FGrouping = new TGrouping;
  St().FColumnHeaders = new TStringList;
  // An edit of the column or row header list goes to its change handler.
  St().FColumnHeaders->OnChange = TNotifyEvent(this, &TVynStringGrid::ColumnHeadersListChanged);
  // Column sizes and the fixed cells' font
  St().FOrigColSizes = new TIntList(0, 0);
  St().FFixedFont = new TFont;
  // Both fonts are bold, and a change to either repaints the whole grid through AppearanceChanged.
  St().FFixedFont->SetName(u"Tahoma");
  St().FFixedFont->SetStyle(TFontStyles{TFontStyle::fsBold});
  St().FFixedFont->OnChange = TNotifyEvent(this, &TVynStringGrid::AppearanceChanged);
  St().FActiveCellFont = new TFont;
  // Only at design time is the active cell font named Tahoma; at run time it keeps TFont's default
  // name but is still bold.
  if (designing) St().FActiveCellFont->SetName(u"Tahoma");
  St().FActiveCellFont->SetStyle(TFontStyles{TFontStyle::fsBold});
  St().FActiveCellFont->OnChange = TNotifyEvent(this, &TVynStringGrid::AppearanceChanged);
  // Header lists and the sort list
  St().FRowHeaders = new TStringList;
  St().FRowHeaders->OnChange = TNotifyEvent(this, &TVynStringGrid::RowHeadersListChanged);
  St().Sortlist = new TStringList;
  St().FLookupItems = new TStringList;
  St().FRowSelect = new TList;
  St().FColSelect = new TList;
  St().FSortIndexes = new TSortIndexList(0, 0);
  St().FSortRowXRef = new TIntList(0, 0);
  St().FUnSortRowXRef = new TIntList(0, 0);
  St().FMergedColumns = new TIntList(0, 0);
  // Changes to the merged column list go to MergedColumnsChanged.
  St().FMergedColumns->SetOnChange(TImageChangeEvent(this, &TVynStringGrid::MergedColumnsChanged));
  St().FSelectedCells = new TCellKeyList;
  St().FSelectedRows = new TIntList(0, 0);
  St().FModifiedRows = new TIntList(0, 0);
  St().FRowIndicator = new TBitmap;
  St().FBackGround = new TBackGround(this);
  // The window of the scroll and sizing hints, owned by the grid.
  St().FScrollHintWnd = Create<THTMLHintWindow>(this);
  // Cell controls and progress looks
  St().FControlList = new TControlList;
  St().FProgressAppearance = new TGridProgressAppearance;
  St().FProgressAppearance->OnChange = TNotifyEvent(this, &TVynStringGrid::AppearanceChanged);
  // Default counts and size
  SetRowCount(10);
  SetWidth(400);
  SetHeight(250);
  // Hidden rows and the filter
  St().FGridItems = new TGridItems;
  St().FFilter = new TFilter(this);
  // Auto sizing starts off; with false, SetAutoSizeProp only stores the flag and sizes no columns.
  SetAutoSizeProp(false);
  St().FBalloonSettings = new TBalloonSettings;
  St().FBalloonSettings->OnEnableChange = TNotifyEvent(this, &TVynStringGrid::BalloonEnableChanged);
  St().FShowModified = new TShowModified;
  St().FShowModified->OnChange = TNotifyEvent(this, &TVynStringGrid::ShowModifiedChanged);
  // Follow the owner form.
  if (auto* form = DynCast<TForm>(AOwner); form && !designing) {
    St().FOnResize = form->OnResize;
    // Records whether there was a handler to chain to, since FormResize calls the kept handler
    // only when this is set.
    St().ResizeAssigned = static_cast<bool>(St().FOnResize);
    form->OnResize = TNotifyEvent(this, &TVynStringGrid::FormResize);
    St().PrevSizeX = form->Width();
    St().PrevSizeY = form->Height();
  }
  // Row heights and gradient colours
  SetDefaultRowHeight(22);
  St().FFixedRowHeight = DefaultRowHeight();
  // clBtnFace is a system colour, so it is resolved to its RGB value now.
  St().FZUVGradTo = static_cast<TColor>(ColorToRGB(clBtnFace));
  St().FScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
  // The version profile.
  St().FIsWinXP = CheckWin32Version(5, 1);
  St().FIsWin7 = CheckWin32Version(6, 1);
  St().FIsWinVista = IsVistaOrLater();
  // dwFileVersionMS holds the major version in its high word. A 6.10 library gives 0x0006000A;
  // shifted right by 16 and masked, that is 6, which is above 5, so FIsComCtl6 is true. A 5.82
  // library gives 5 and false.
  St().FIsComCtl6 = ((static_cast<Cardinal>(GetFileVersionNumber(u"COMCTL32.DLL")) >> 16) & 0xFF) > 5;
  // No old wheel driver exists here.
  UINT lines = 3;
  // lines starts at 3 but is copied only when the call succeeds; on failure wheelscrl keeps the
  // value the state already had.
  if (SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) St().wheelscrl = static_cast<Integer>(lines);
  St().wheelmsg = WM_MOUSEWHEEL;
  // Notifiers and column order lists
  St().FNotifierList = new TList;
  St().FColumnOrder = new TIntList(0, 0);
  St().FIgnoreColumns = new TIntList(0, 0);
  St().FFilterDropDown = new TFilterDropDown;
  St().FFilterList = new TStringList;
  // The list is sorted, and duplicates are ignored, so adding a value it already holds leaves it
  // unchanged.
  St().FFilterList->SetDuplicates(TDuplicates::dupIgnore);
  St().FFilterList->SetSorted(true);
  St().FOldLeftCol = LeftCol();
  St().FOldTopRow = TopRow();
  // The in-place editors
  if (!designing) CreateEditors();
  // The hidden rich edit that rich-text cells are read, measured and drawn
  // through.
  if (!designing) St().FRichEdit = new TVynRichEdit(this);
  // The form-control edit, the fixed-cell edit and the filter list.
  if (!designing) CreateCompanions();
  if (!designing) CreateMoveButton();
  // The rich edit rich-text cells are edited in.
  if (!designing) {
    // Selection changes in the in-place rich edit reach OnRichEditSelectionChange through
    // RichEditSelChange.
    St().FInplaceRichEdit = new TVynRichEdit(this);
    St().FInplaceRichEdit->OnSelectionChange = TNotifyEvent(this, &TVynStringGrid::RichEditSelChange);
  }
  // The link cursor
  gLinkCursor = crHandPoint;
  // The cell model: the shared row check box, the picture cache that
  // measuring draws markup with, every column shown.
  St().FCellGraphic = new TCellGraphic;
  // The shared row check box above lies in no cell slot, so the destructor frees it directly,
  // along with this cache.
  St().FImageCache = new THTMLPictureCache;
}

void TVynStringGrid::CreateEditors() {
  // The four arrow windows are made before the editors.
  St().ArwU = new TArrowWindow(this, TArrowDirection::arrUp);
  St().ArwD = new TArrowWindow(this, TArrowDirection::arrDown);
  St().ArwL = new TArrowWindow(this, TArrowDirection::arrLeft);
  St().ArwR = new TArrowWindow(this, TArrowDirection::arrRight);
  // The factory is read once here, so every editor of this grid comes from the same factory.
  TGridEditorFactory* f = EditorFactoryUsed();
  TGridEditorSettings s;
  s.IsWinXP = St().FIsWinXP;
  // The Vista look needs both a Vista or later system and a common controls library whose major
  // version is above 5.
  s.IsVista = IsVistaOrLater() && St().FIsComCtl6;
  s.Enabled = false;
  St().EditCombo = f->CreateEditCombo(this, s);
  // This only sets EditorEnabled; the track bar and the calculator share it, while the other
  // pickers get default settings.
  TGridEditorSettings dropDown;
  dropDown.EditorEnabled = true;
  St().EditTrackBar = f->CreateEditTrackBar(this, dropDown);
  St().EditMemo = f->CreateEditMemo(this, TGridEditorSettings{});
  St().EditCalculator = f->CreateEditCalculator(this, dropDown);
  St().EditTimePicker = f->CreateEditTimePicker(this, TGridEditorSettings{});
  St().EditDetailPicker = f->CreateEditDetailPicker(this, TGridEditorSettings{});
  St().EditGridPicker = f->CreateEditGridPicker(this, TGridEditorSettings{});
  St().EditColorPicker = f->CreateEditColorPicker(this, TGridEditorSettings{});
  St().EditImagePicker = f->CreateEditImagePicker(this, TGridEditorSettings{});
  // The editors are styled for tsWindowsXP before FStyle records that style.
  ApplyStyleToEditors(TZUVStyle::tsWindowsXP);
  St().FStyle = TZUVStyle::tsWindowsXP;
  St().EditMode = false;
  St().EditControl = TEditorType::edNormal;
  // The spin editor starts disabled and borderless, with the XP flag the grid found.
  TGridEditorSettings spin;
  spin.Enabled = false;
  spin.Border = false;
  spin.IsWinXP = St().FIsWinXP;
  St().EditSpin = f->CreateEditSpin(this, spin);
  // Without date pickers, EditDate and EditDateTime stay nil; CreateWnd and the editor loops check
  // them for nil.
  if (VynGridDatePickersAvailable()) {
    TGridEditorSettings date;
    date.Enabled = false;
    St().EditDate = f->CreateEditDate(this, date);
    St().EditDateTime = f->CreateEditDateTime(this, date);
  }
  TGridEditorSettings disabled;
  disabled.Enabled = false;
  St().EditCheck = f->CreateEditCheck(this, disabled);
  // One settings object serves both buttons. EditBtn gets the XP flag the grid found; then IsWinXP
  // is cleared, so UnitEditBtn gets the same disabled, borderless "..." settings without the XP
  // flag.
  TGridEditorSettings button;
  button.Enabled = false;
  button.Caption = u"...";
  button.Border = false;
  button.IsWinXP = St().FIsWinXP;
  St().EditBtn = f->CreateEditBtn(this, button);
  button.IsWinXP = false;
  St().UnitEditBtn = f->CreateUnitEditBtn(this, button);
  // The grid button shares the plain disabled settings used for the check editor.
  St().GridButton = f->CreateGridButton(this, disabled);
  St().FComboControl = f->CreateComboControl(this, TGridEditorSettings{});
  // Both scroll bars start hidden; CreateWnd parents them to the grid and makes them vertical.
  St().FScrollBar = new TScrollBar(this);
  St().FScrollBar->SetVisible(false);
  St().FPaintScrollBar = new TScrollBar(this);
  St().FPaintScrollBar->SetVisible(false);
}

void TVynStringGrid::FreeEditors() {
  // The editors, arrows, scroll bars and panels are components the grid
  // owns: the component layer has freed them before this destructor runs
  // (an editor freed earlier by its user has told the grid through its
  // removal notification).
  for (TWinControl** e :
       {&St().EditCombo, &St().EditSpin, &St().EditTrackBar, &St().EditMemo, &St().EditCalculator, &St().EditTimePicker,
        &St().EditDetailPicker, &St().EditGridPicker, &St().EditColorPicker, &St().EditImagePicker, &St().EditDate,
        &St().EditDateTime, &St().EditCheck, &St().EditBtn, &St().UnitEditBtn, &St().GridButton, &St().FComboControl})
    *e = nullptr;
  // Only the pointers are cleared, so nothing later in the destructor reaches through them.
  St().FScrollBar = St().FPaintScrollBar = nullptr;
  St().FRichEdit = nullptr;
  St().FInplaceRichEdit = nullptr;
  St().FDesignMenu = nullptr;
  St().ArwU = St().ArwD = St().ArwL = St().ArwR = nullptr;
  St().MoveButton = nullptr;
  St().FFooterPanel = nullptr;
  St().FSearchPanel = nullptr;
}

// ---- Destruction ----------------------------------------------------------------------

void TVynStringGrid::RestoreFormResize() {
  // Nothing was installed when the owner is not a form or at design time, which matches the
  // constructor's test.
  auto* form = DynCast<TForm>(Owner());
  if (!form || ComponentState().Contains(TComponentStateItem::csDesigning)) return;
  const TNotifyEvent mine(this, &TVynStringGrid::FormResize);
  // This grid is still the form's handler, so the handler it kept goes back on the form.
  if (form->OnResize == mine) {
    form->OnResize = St().FOnResize;
    return;
  }
  // Another grid installed itself after this one: it keeps this grid's
  // handler and takes over what this grid kept.
  for (Integer i = 0; i < form->ComponentCount(); ++i) {
    // Example: grid A installs first and keeps the form's handler H, then grid B installs and
    // keeps A's FormResize. When A goes, the form's handler is B's, so the loop finds B holding
    // A's FormResize and hands it H, which leaves the chain form, B, H. If no grid holds it,
    // nothing changes.
    auto* other = DynCast<TVynStringGrid>(form->Components(i));
    if (other && other != this && other->St().FOnResize == mine) {
      other->St().FOnResize = St().FOnResize;
      other->St().ResizeAssigned = static_cast<bool>(St().FOnResize);
      return;
    }
  }
}

TVynStringGrid::~TVynStringGrid() {
  // Give the form its OnResize back
  RestoreFormResize();
  // The kept handler is dropped once it has been handed back.
  St().FOnResize = nullptr;
  // A store that cannot be written must not end the program from a
  // destructor: the widths are then simply not kept.
  try {
    // The widths are saved only when FColumnSize asks for it and a save service is set.
    if (St().FColumnSize->Save() && GridServices().SaveColSizes) GridServices().SaveColSizes(this);
  } catch (...) {
  }
  // The cell records go with the base grid, which frees every record
  // this grid made exactly once, wherever it lies (beyond the counts too),
  // at a cost that follows the records rather than the cells.
  St().FClearTextOnly = false;
  // Unregister the notifiers, free the editors
  for (Integer i = 0; i < St().FNotifierList->Count(); ++i)
    RemoveFreeNotification(static_cast<TGridChangeNotifier*>(St().FNotifierList->Items(i)));
  // The notifiers above stop reporting their removal to this grid before their list is freed.
  // FreeEditors then clears every pointer to the owned controls.
  FreeEditors();
  RouteLinkControl(nullptr);
  // The window goes after this destructor, where WM_DESTROY no longer
  // reaches this class.
  BalloonDone();
  RevokeOleDropTarget(true);
  // The records (and so the graphics) go with the base grid, each once,
  // also those kept with hidden rows; the shared row check box lives in no
  // slot.
  if (St().FCellGraphic) St().FCellGraphic->Free();
  St().FCellGraphic = nullptr;
  if (St().FImageCache) St().FImageCache->Free();
  St().FImageCache = nullptr;
  St().FContainer = nullptr;
  // Every settings object, list, font and bitmap the constructor made is freed here, each once;
  // nil entries are skipped.
  for (TObject* o : std::initializer_list<TObject*>{
           St().FSearchFooter,    St().FFloatingFooter,     St().FPrintSettings,     St().FHTMLSettings,
           St().FSortSettings,    St().FDragDropSettings,   St().FDragScrollOptions, St().FControlLook,
           St().FNavigation,      St().FColumnSize,         St().FCellNode,          St().FBands,
           St().FSizeWhileTyping, St().FMouseActions,       St().FGrouping,          St().FColumnHeaders,
           St().FOrigColSizes,    St().FFixedFont,          St().FActiveCellFont,    St().FRowHeaders,
           St().Sortlist,         St().FLookupItems,        St().FRowSelect,         St().FColSelect,
           St().FSortIndexes,     St().FSortRowXRef,        St().FUnSortRowXRef,     St().FMergedColumns,
           St().FSelectedRows,    St().FModifiedRows,       St().FRowIndicator,      St().FBackGround,
           St().FControlList,     St().FProgressAppearance, St().FGridItems,         St().FFilter,
           St().FBalloonSettings, St().FShowModified,       St().FNotifierList,      St().FColumnOrder,
           St().FIgnoreColumns,   St().FFilterDropDown,     St().FFilterList})
    if (o) o->Free();
  // Unlike the objects above, the selected cell list is released with delete.
  delete St().FSelectedCells;
  // FOldCursor is set by Loaded and SetCursor. It is put back through TControl::SetCursor so that
  // the grid's own SetCursor does not overwrite it on the way.
  if (St().FLoaded) TControl::SetCursor(St().FOldCursor);
}

// ---- Window -------------------------------------------------------------------------

void TVynStringGrid::CreateWnd() {
  // No window is made for a grid that is being destroyed.
  if (Destroying()) return;
  TBaseGrid::CreateWnd();
  // Everything below parents controls to the grid or reads its handle, so it runs only once the
  // grid has a parent.
  if (!Parent()) return;
  // The date editors take the grid as parent once it has a window (the
  // editors exist at run time only).
  for (TWinControl* date : {St().EditDate, St().EditDateTime})
    if (date) date->SetParent(this);
  // FScrollBar exists only when the editors were made, which happens at run time only, and the
  // paint scroll bar is made together with it.
  if (St().FScrollBar) {
    for (TScrollBar* b : {St().FScrollBar, St().FPaintScrollBar}) {
      b->SetVisible(false);
      b->SetParent(this);
      b->SetTabStop(false);
      b->SetKind(TScrollBarKind::sbVertical);
      b->SetCtl3D(false);
    }
  }
  St().FFooterPanel->SetParent(this);
  // Each panel follows its settings' visibility: a hidden search panel gets height 0 and a shown
  // one gets height 32.
  St().FFooterPanel->SetVisible(St().FFloatingFooter->Visible());
  St().FSearchPanel->SetParent(this);
  St().FSearchPanel->SetVisible(St().FSearchFooter->Visible());
  St().FSearchPanel->SetHeight(St().FSearchFooter->Visible() ? 32 : 0);
  // The widths are loaded again each time the window is made, as well as in Loaded.
  if (St().FColumnSize->Save())
    if (const auto& load = RequiredGridServices(u"the column widths' store").LoadColSizes) load(this);
  if (St().FRichEdit) {
    St().FRichEdit->SetVisible(false);
    St().FRichEdit->SetBorderStyle(TBorderStyle::bsNone);
    St().FRichEdit->SetBounds(0, 0, 0, 0);
    St().FRichEdit->SetParent(this);
    // WS_EX_TRANSPARENT can be set only on an existing handle; if the rich edit has none yet, the
    // style is not applied here.
    if (St().FRichEdit->HandleAllocated())
      SetWindowLongW(St().FRichEdit->Handle(), GWL_EXSTYLE,
                     GetWindowLongW(St().FRichEdit->Handle(), GWL_EXSTYLE) | WS_EX_TRANSPARENT);
  }
  if (St().FInplaceRichEdit) {
    St().FInplaceRichEdit->SetVisible(false);
    St().FInplaceRichEdit->SetParent(this);
  }
  // A timer on the grid's window that fires every 500 ms. Its id is kept so that DestroyWnd can
  // kill it, and each new window starts a new timer.
  St().FGridTimerID = static_cast<Integer>(SetTimer(Handle(), 111, 500, nullptr));
  // A drop target asked for before there was a window (or kept over a new
  // one) is registered now.
  if (St().FDragDropSettings->OleDropTarget() && !ComponentState().Contains(TComponentStateItem::csDesigning))
    if (const auto& set = GridServices().SetOleDropTarget) set(this, true);
  // The XP flag also needs an active theme, and IsThemeActive is checked for presence before it is
  // called. The flag is only ever cleared here, so once a window is made without a theme it stays
  // false.
  St().FIsWinXP = St().FIsWinXP && VynXPVS::IsThemeActive && VynXPVS::IsThemeActive();
  // Balloons are set up for each window and torn down in DestroyWnd.
  if (St().FBalloonSettings->Enable()) BalloonInit();
  if (!ComponentState().Contains(TComponentStateItem::csLoading)) InitFlatScrollBars();
}

void TVynStringGrid::DestroyWnd() {
  // The timer is killed only while a handle exists; the id is cleared either way, so a second
  // DestroyWnd does not kill it again.
  if (HandleAllocated() && St().FGridTimerID) KillTimer(Handle(), St().FGridTimerID);
  St().FGridTimerID = 0;
  BalloonDone();
  TBaseGrid::DestroyWnd();
}

// ---- Loading and copying -----------------------------------------------------------------

void TVynStringGrid::Loaded() {
  TBaseGrid::Loaded();
  // The cursor set during loading is remembered, so the destructor can put it back.
  St().FOldCursor = Cursor();
  ShowColumnHeaders();
  ShowRowHeaders();
  // Columns are sized here with 4 as the second argument, against the 10 that SetAutoSizeProp
  // passes when auto size is turned on after loading.
  if (St().FAutoSize) AutoSizeColumns(true, 4);
  if (St().FColumnSize->Save())
    if (const auto& load = RequiredGridServices(u"the column widths' store").LoadColSizes) load(this);
  // The counts and heights found after loading become the minimums and FMaxRowCount. For example,
  // a grid loaded with 1 fixed row and 25 rows gets FFixedRowsMin 1 and FMaxRowCount 25;
  // FMinColWidth is always 10.
  St().FFixedRowsMin = FixedRows();
  St().FFixedColsMin = FixedCols();
  St().FMinRowHeight = DefaultRowHeight();
  St().FMinColWidth = 10;
  St().FMaxRowCount = RowCount();
  // FLoaded gates the cursor restore in the destructor.
  St().FLoaded = true;
  if (St().FOleDropTargetAssigned) CopyOleAcceptFlags();
  if (St().FBalloonSettings->Enable()) BalloonInit();
  // goAlwaysShowEditor is moved out of Options into the navigation's AlwaysEdit, so the base grid
  // does not act on it.
  if (Options().Contains(goAlwaysShowEditor)) {
    St().FNavigation->SetAlwaysEdit(true);
    SetOptions(Options() - goAlwaysShowEditor);
  }
  // At run time, a theme control style with no active theme falls back to classic; at design time
  // the chosen style is kept.
  const bool xpAvailable = St().FIsWinXP && VynXPVS::IsThemeActive && VynXPVS::IsThemeActive();
  if (!xpAvailable && St().FControlLook->ControlStyle() == TGridControlStyle::csTheme &&
      !ComponentState().Contains(TComponentStateItem::csDesigning))
    St().FControlLook->SetControlStyle(TGridControlStyle::csClassic);
  St().FSearchFooter->SetAutoThemeAdapt(AutoThemeAdapt());
  UpdateScrollBarsAlways(false);
  // The original widths and the identity column order come from the grid as loaded: with 4
  // columns, FColumnOrder becomes 0, 1, 2, 3.
  InitOrigColSizes();
  SetColumnOrder();
  // Follow the system theme
  if (AutoThemeAdapt()) ApplySystemTheme();
}

void TVynStringGrid::InitOrigColSizes() {
  St().FOrigColSizes->Clear();
  for (Integer c = 0; c < ColCount(); ++c) St().FOrigColSizes->Add(ColWidths(c));
  // FOldSize is the grid width that the original widths belong to.
  St().FOldSize = Width();
}

void TVynStringGrid::SetColumnOrder() {
  // The order is reset to the identity, so any earlier reordering is lost.
  St().FColumnOrder->Clear();
  for (Integer c = 0; c < ColCount(); ++c) St().FColumnOrder->Add(c);
}

void TVynStringGrid::Assign(TPersistent* Source) {
  // Only another string grid can be copied; any other source, nil included, leaves this grid
  // unchanged and raises nothing.
  auto* s = DynCast<TVynStringGrid>(Source);
  if (!s) return;
  SetFont(s->Font());
  SetActiveCellColor(s->ActiveCellColor());
  SetActiveCellColorTo(s->ActiveCellColorTo());
  SetActiveCellFont(s->ActiveCellFont());
  SetActiveCellShow(s->ActiveCellShow());
  SetActiveRowShow(s->ActiveRowShow());
  SetAlign(s->Align());
  St().FFilterDropDown->Assign(s->St().FFilterDropDown);
  SetAnchorHint(s->AnchorHint());
  SetAutoNumAlign(s->AutoNumAlign());
  St().FAutoSize = s->St().FAutoSize;
  SetAutoThemeAdapt(s->AutoThemeAdapt());
  SetAutoFilterUpdate(s->AutoFilterUpdate());
  St().FMouseActions->Assign(s->St().FMouseActions);
  St().FNavigation->Assign(s->St().FNavigation);
  St().FGrouping->Assign(s->St().FGrouping);
  St().FSearchFooter->Assign(s->St().FSearchFooter);
  St().FPrintSettings->Assign(s->St().FPrintSettings);
  St().FFilter->Assign(s->St().FFilter);
  St().FHTMLSettings->Assign(s->St().FHTMLSettings);
  St().FBands->Assign(s->St().FBands);
  St().FCellNode->Assign(s->St().FCellNode);
  St().FSortSettings->Assign(s->St().FSortSettings);
  St().FDragScrollOptions->Assign(s->St().FDragScrollOptions);
  St().FDragDropSettings->Assign(s->St().FDragDropSettings);
  St().FProgressAppearance->Assign(s->St().FProgressAppearance);
  St().FColumnSize->Assign(s->St().FColumnSize);
  SetFixedRowAlways(s->FixedRowAlways());
  // The counts are set before the widths and heights, so every index the loops below write exists;
  // the fixed counts follow the totals.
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
  // Per-column widths and per-row heights are copied after the default sizes, so they take
  // precedence over them.
  for (Integer c = 0; c < s->ColCount(); ++c) SetColWidths(c, s->ColWidths(c));
  SetColumnHeaders(s->ColumnHeaders());
  for (Integer r = 0; r < s->RowCount(); ++r) SetRowHeights(r, s->RowHeights(r));
  SetScrollProportional(s->ScrollProportional());
  SetScrollSynch(s->ScrollSynch());
  SetScrollHints(s->ScrollHints());
  St().FScrollBarAlways = s->St().FScrollBarAlways;
  SetScrollBars(s->ScrollBars());
  SetScrollColor(s->ScrollColor());
  SetScrollType(s->ScrollType());
  SetScrollWidth(s->ScrollWidth());
  // The cells go last, through the AssignCells service, onto a grid already sized to the source's
  // counts.
  AssignCells(Source);
}

void TVynStringGrid::AssignCells(TPersistent* Source) {
  if (const auto& assign = RequiredGridServices(u"a copy of another grid's cells").AssignCells) assign(this, Source);
}

// ---- Repainting, sizing --------------------------------------------------------------------

void TVynStringGrid::Invalidate() {
  // FEditChange swallows one repaint: the first Invalidate after it is set only clears it, and the
  // next one repaints.
  if (St().FEditChange) {
    St().FEditChange = false;
    return;
  }
  TBaseGrid::Invalidate();
  // The floating footer is a separate panel, so it is repainted along with the grid unless the
  // form is loading or the footer is hidden.
  if (!ComponentState().Contains(TComponentStateItem::csLoading) && St().FFloatingFooter &&
      St().FFloatingFooter->Visible())
    St().FFooterPanel->Invalidate();
}

void TVynStringGrid::Resize() {
  TBaseGrid::Resize();  // fires the grid's OnResize
  // A gradient background spans the whole grid, so a size change repaints it; a ColorTo of clNone
  // means there is no gradient end and no extra repaint.
  if (St().FBackGround &&
      (St().FBackGround->Display() == TBackGroundDisplay::bdGradientHorz ||
       St().FBackGround->Display() == TBackGroundDisplay::bdGradientVert) &&
      St().FBackGround->ColorTo() != clNone)
    Invalidate();
  UpdateScrollBarsAlways(false);
  // At design time every resize repaints the grid.
  if (ComponentState().Contains(TComponentStateItem::csDesigning)) Invalidate();
}

void TVynStringGrid::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // With FIntegralHeight set, outside an update, and with a positive row height (so the modulo
  // never divides by zero), the height is trimmed by what is left after whole default rows. That
  // count allows for the horizontal scroll bar when columns overflow and for a 2-pixel single
  // border. Example: height 250, no scroll bar, single border, row height 22: (250 - 0 - 2) mod 22
  // = 6, so the height becomes 250 + 2 - 6 = 246.
  if (St().FIntegralHeight && St().FUpdateCount == 0 && DefaultRowHeight() > 0) {
    const Integer s = VisibleColCount() + FixedCols() < ColCount() ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    const Integer b = BorderStyle() == TBorderStyle::bsSingle ? 2 : 0;
    AHeight = AHeight + b - ((AHeight - s - b) % DefaultRowHeight());
  }
  TBaseGrid::SetBounds(ALeft, ATop, AWidth, AHeight);
  // The XP border can be painted only once the parent has a window.
  if (Parent() && Parent()->HandleAllocated()) PaintXPBorder();
}

void TVynStringGrid::SetIntegralHeight(bool Value) {
  St().FIntegralHeight = Value;
  // Applies the current bounds again, so the new setting takes effect at once.
  SetBounds(Left(), Top(), Width(), Height());
}

void TVynStringGrid::UpdateScrollBarsAlways(bool HideWhenFitting) {
  if (!HandleAllocated()) return;
  // Rows fit when the visible and fixed rows cover RowCount: 8 visible plus 1 fixed fits 9 rows
  // but not 10. Nothing is done without a window.
  const bool rowsFit = VisibleRowCount() + FixedRows() >= RowCount();
  const bool colsFit = VisibleColCount() + FixedCols() >= ColCount();
  if (St().FScrollBarAlways != TScrollBarAlways::saNone) {
    const bool vert =
        St().FScrollBarAlways == TScrollBarAlways::saVert || St().FScrollBarAlways == TScrollBarAlways::saBoth;
    const bool horz =
        St().FScrollBarAlways == TScrollBarAlways::saHorz || St().FScrollBarAlways == TScrollBarAlways::saBoth;
    // Where the content fits, the bar is shown or hidden as the setting asks and then disabled;
    // where it does not fit, the bar is only enabled.
    if (rowsFit) ShowScrollBar(Handle(), SB_VERT, vert);
    if (colsFit) ShowScrollBar(Handle(), SB_HORZ, horz);
    EnableScrollBar(Handle(), SB_VERT, rowsFit ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
    EnableScrollBar(Handle(), SB_HORZ, colsFit ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
  } else if (HideWhenFitting) {
    // With saNone, bars are hidden only when the caller asks, and only in the directions where the
    // content fits.
    if (rowsFit) ShowScrollBar(Handle(), SB_VERT, false);
    if (colsFit) ShowScrollBar(Handle(), SB_HORZ, false);
  }
}

void TVynStringGrid::SetScrollBarAlways(TScrollBarAlways V) {
  St().FScrollBarAlways = V;
  // Passing true makes a switch back to saNone hide the bars that are no longer needed.
  UpdateScrollBarsAlways(true);
}

// ---- The form -------------------------------------------------------------------------------

void TVynStringGrid::FormResize(TObject* Sender) {
  // Nothing follows the form while the grid is being destroyed or at design time, and the kept
  // handler is then not called either.
  if (Destroying() || ComponentState().Contains(TComponentStateItem::csDesigning)) return;
  if (auto* form = DynCast<TForm>(Sender); form && SizeWithForm()) {
    // The grid keeps its margin to the form's edges. With PrevSizeX 600, grid width 400 and the
    // form widened to 650, w is 650 + 400 - 600 = 450. A result of 0 or less in either direction
    // changes nothing and keeps the previous form size as the reference.
    const Integer w = form->Width() + Width() - St().PrevSizeX;
    const Integer h = form->Height() + Height() - St().PrevSizeY;
    if (w > 0 && h > 0) {
      SetWidth(w);
      SetHeight(h);
      St().PrevSizeX = form->Width();
      St().PrevSizeY = form->Height();
    }
  }
  if (St().ResizeAssigned && St().FOnResize) {
    try {
      St().FOnResize(Sender);
    } catch (...) {
      // The form's own handler failing must not stop the grid following it.
    }
  }
  // A bad stretch column index is the caller's error: it leaves the resize.
  StretchColumn(St().FColumnSize->StretchColumn());
}

TCustomForm* TVynStringGrid::GetParentCustomForm(TControl* Control) {
  // The walk starts at the control itself, so a form passed in answers itself; the result is nil
  // when no ancestor is a form.
  for (TControl* c = Control; c; c = c->Parent())
    if (auto* f = DynCast<TCustomForm>(c)) return f;
  return nullptr;
}

Integer TVynStringGrid::GetFileVersionNumber(const String& FileName) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSize(FileName, &handle);
  // The result is -1 when the file has no version resource, when the resource cannot be read, when
  // the root block is missing or too short, or when its signature differs. Otherwise it is
  // dwFileVersionMS, which packs the major version in the high word and the minor version in the
  // low word.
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

String TVynStringGrid::GetVersionString() const { return VersionNrText(GetVersionNr()) + u" Nov, 2009"; }

void TVynStringGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TBaseGrid::Notification(AComponent, Operation);
  // Only removals matter: the removed component leaves the notifier list, and every editor, menu,
  // image list, container, checker and rich edit pointer that refers to it is set to nil.
  if (Operation != TOperation::opRemove) return;
  if (St().FNotifierList) St().FNotifierList->Remove(AComponent);
  for (TWinControl** e :
       {&St().EditCombo, &St().EditSpin, &St().EditTrackBar, &St().EditMemo, &St().EditCalculator, &St().EditTimePicker,
        &St().EditDetailPicker, &St().EditGridPicker, &St().EditColorPicker, &St().EditImagePicker, &St().EditDate,
        &St().EditDateTime, &St().EditCheck, &St().EditBtn, &St().UnitEditBtn, &St().GridButton, &St().FComboControl})
    if (*e == AComponent) *e = nullptr;
  // The menu and the image list are cleared through their setters, so those setters' side effects
  // run.
  if (AComponent == FixedDropDownMenu()) SetFixedDropDownMenu(nullptr);
  if (AComponent == GridImages()) SetGridImages(nullptr);
  if (AComponent == St().FContainer) St().FContainer = nullptr;
  if (AComponent == St().FCellChecker) St().FCellChecker = nullptr;
  if (AComponent == St().FRichEdit) St().FRichEdit = nullptr;
  if (AComponent == St().FInplaceRichEdit) St().FInplaceRichEdit = nullptr;
  if (AComponent == St().FDesignMenu) St().FDesignMenu = nullptr;
  ForgetLinkComponent(AComponent);
}

void TVynStringGrid::RegisterNotifier(TGridChangeNotifier* ANotifier) {
  // Nil and a notifier already registered are ignored, so each is held once; FreeNotification
  // makes its removal reach Notification, which drops it from the list.
  if (!ANotifier || St().FNotifierList->IndexOf(ANotifier) >= 0) return;
  St().FNotifierList->Add(ANotifier);
  FreeNotification(ANotifier);
}

void TVynStringGrid::UnRegisterNotifier(TGridChangeNotifier* ANotifier) {
  // The free notification is removed only for a notifier that was in the list.
  if (St().FNotifierList->Remove(ANotifier) >= 0) RemoveFreeNotification(ANotifier);
}

// ---- Property writers ----------------------------------------------------------------------------

void TVynStringGrid::SetLookColor(TColor& Field, TColor V) {
  // Writing the value already held does not repaint.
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
  // System colours are resolved to RGB when stored and clNone stays clNone; this setter repaints
  // even when the value is unchanged.
  Field = V == clNone ? clNone : static_cast<TColor>(ColorToRGB(V));
  Invalidate();
}

void TVynStringGrid::SetFixedFont(TFont* V) {
  St().FFixedFont->Assign(V);
  Invalidate();
}

void TVynStringGrid::SetLookupItems(TStrings* V) {
  // Nil leaves the list as it is.
  if (V) St().FLookupItems->Assign(V);
}

void TVynStringGrid::SetFlat(bool V) {
  St().FFlat = V;
  // While loading, the flag is stored without a repaint.
  if (!ComponentState().Contains(TComponentStateItem::csLoading)) Invalidate();
}

void TVynStringGrid::SetAutoSizeProp(bool V) {
  St().FAutoSize = V;
  // Turning auto size on sizes the columns at once unless the form is loading; in that case Loaded
  // sizes them.
  if (V && !ComponentState().Contains(TComponentStateItem::csLoading)) AutoSizeColumns(true, 10);
}

void TVynStringGrid::SetVAlignment(TVAlignment V) {
  St().FVAlignment = V;
  // vtaTop maps to DT_TOP, vtaBottom to DT_BOTTOM, and any other value to DT_VCENTER.
  St().FVAlign = V == vtaTop ? DT_TOP : V == vtaBottom ? DT_BOTTOM : DT_VCENTER;
  // During an update no repaint is asked for.
  if (St().FUpdateCount == 0) Invalidate();
}

void TVynStringGrid::SetWordWrap(bool V) {
  TBaseGrid::SetWordWrap(V);
  // FWordWrapEx follows the base grid's word wrap on every write.
  St().FWordWrapEx = V;
  if (St().FUpdateCount == 0) Invalidate();
}

void TVynStringGrid::SetSelection(const TGridRect& Value) {
  TCustomGrid::SetSelection(Value);
  if (ActiveCellShow()) {
    InvalidateRow(0);
    InvalidateCol(0);
  }
}

void TVynStringGrid::SetCursor(TCursor Value) {
  // TControl's setter is called directly, and the value is kept in FOldCursor, the cursor the
  // destructor restores.
  TControl::SetCursor(Value);
  St().FOldCursor = Value;
}

// ---- Change handlers -----------------------------------------------------------------------------

void TVynStringGrid::AppearanceChanged(TObject*) { Invalidate(); }

// Fits TImageChangeEvent, so a cell's integer list can repaint only that cell when it changes.
void TVynStringGrid::IntListCellChanged(TObject*, Integer ACol, Integer ARow) { RepaintCell(ACol, ARow); }

void TVynStringGrid::RichEditSelChange(TObject*) {
  // Fires only when a handler is set.
  if (OnRichEditSelectionChange) OnRichEditSelectionChange(this);
}

// The modified marks are drawn in column 0.
void TVynStringGrid::ShowModifiedChanged(TObject*) { RepaintCol(0); }

void TVynStringGrid::BalloonEnableChanged(TObject*) {
  // While loading, the change is ignored here because Loaded starts the balloons if they are
  // enabled.
  if (ComponentState().Contains(TComponentStateItem::csLoading)) return;
  if (St().FBalloonSettings->Enable()) BalloonInit();
  else BalloonDone();
}
