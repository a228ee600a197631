// TqxCustomDBGrid: construction and destruction, the images all grids
// share, the title font, the keyboard hook's bookkeeping and the small
// companion objects (line colours, ditto settings, the indicator button).
#include <algorithm>

#include "platform/core/SysUtils.h"
#include "source/windows/grid/Qxdbigrd.h"

using QO = TqxDBGridOption;

namespace qxgrid {
namespace {

// The images every grid draws from: built by the first grid, freed with
// the last (a plain count: grids live on the user-interface thread only).
struct SharedImages {
  // Filled from five resource bitmaps in the order listed, so each image's index is its place in
  // that list.
  TImageList* Indicators = nullptr;
  TImageList* Arrows = nullptr;
  // Counts AddImageReference calls not yet matched by ReleaseImageReference; both lists exist only
  // while it is above zero.
  Integer References = 0;
};
SharedImages& Images() {
  // A function-local static is built on first use, so no grid depends on the order in which
  // statics in other files are initialised.
  static SharedImages images;
  return images;
}

TImageList* titleImages = nullptr;

// The grids alive, so that a grid going away can tell whether another one
// still needs the keyboard hook.
std::vector<TqxCustomDBGrid*>& LiveGrids() {
  // A grid is added only at the end of a constructor that succeeded, and removed in its
  // destructor.
  static std::vector<TqxCustomDBGrid*> grids;
  return grids;
}
// Zero means no hook is installed; InstallKeyboardHook and RemoveKeyboardHook keep it that way.
HHOOK keyboardHook = 0;

// A list of bitmaps added with white transparent, sized by the first one.
TImageList* BuildList(std::initializer_list<const char16_t*> Names) {
  // Stays null until the first bitmap loads, so an empty name list returns nullptr.
  TImageList* list = nullptr;
  // One bitmap is reused: each LoadFromResourceName replaces its contents before AddMasked adds
  // it.
  auto* bmp = new TBitmap;
  try {
    for (const char16_t* name : Names) {
      bmp->LoadFromResourceName(HInstance, name);
      if (!list) {
        // Every slot takes the first bitmap's size; if that bitmap were 11 by 16, each later image
        // would go into an 11 by 16 slot.
        list = new TImageList(bmp->Width(), bmp->Height());
        list->SetBkColor(clWhite);
      }
      list->AddMasked(bmp, clWhite);
    }
  } catch (...) {
    delete bmp;
    delete list;
    throw;
  }
  delete bmp;
  return list;
}

}  // namespace
}  // namespace qxgrid

using namespace qxgrid;

IMPLEMENT_CLASS(TqxCustomDrawGridCellInfo, TObject)

TImageList* qxSharedTitleImageList() { return titleImages; }
TImageList* qxIndicatorImageList() { return Images().Indicators; }
TImageList* qxArrowImageList() { return Images().Arrows; }
HHOOK qxGridKeyboardHook() { return keyboardHook; }

// BrushCopy paints the copy back onto Bitmap with the brush colour wherever the copy has OldColor.
// The copy is taken first so the source is not the canvas being drawn on.
void qxReplaceBitmapColor(TBitmap* Bitmap, TColor NewColor, TColor OldColor) {
  auto* copy = new TBitmap;
  try {
    copy->Assign(Bitmap);
    const TRect r{0, 0, Bitmap->Width(), Bitmap->Height()};
    Bitmap->Canvas()->Brush()->SetColor(NewColor);
    Bitmap->Canvas()->BrushCopy(r, copy, r, OldColor);
  } catch (...) {
    delete copy;
    throw;
  }
  delete copy;
}

// ---- Shared images ---------------------------------------------------------------------

void TqxCustomDBGrid::AddImageReference() {
  SharedImages& s = Images();
  // Only the first reference builds the lists; the deletes clear anything left over before
  // rebuilding.
  if (s.References == 0) {
    delete s.Indicators;
    s.Indicators = nullptr;
    delete s.Arrows;
    s.Arrows = nullptr;
    s.Indicators =
        BuildList({u"QXDBGARROW", u"QXDBEDIT", u"QXDBINSERT", u"QXDBMULTISELECT", u"QXDBMULTIARROW"});
    // If the arrows fail, the indicators are freed too, so the next AddImageReference finds both
    // lists unset and tries again.
    try {
      s.Arrows = BuildList({u"QXRIGHT", u"QXLEFT"});
    } catch (...) {
      delete s.Indicators;
      s.Indicators = nullptr;
      throw;
    }
  }
  // The count rises only after both lists exist; a throw above leaves it unchanged.
  ++s.References;
}

void TqxCustomDBGrid::ReleaseImageReference() {
  SharedImages& s = Images();
  // A release without a matching add is ignored, so the count never goes below zero.
  if (s.References <= 0) return;
  if (--s.References == 0) {
    delete s.Indicators;
    s.Indicators = nullptr;
    delete s.Arrows;
    s.Arrows = nullptr;
  }
}

TImageList* TqxCustomDBGrid::EffectiveTitleImageList() {
  // A list set on the grid wins; otherwise one shared empty 16 by 16 list is made on first demand.
  if (FTitleImageList) return FTitleImageList;
  if (!titleImages) titleImages = new TImageList(16, 16);
  return titleImages;
}

// ---- Construction --------------------------------------------------------------------------

// The dialogs' entries are checked before anything of the grid exists.
TqxCustomDBGrid::TqxCustomDBGrid(TComponent* AOwner)
    : TCustomGrid((CheckCustomGridCreators(), AOwner)) {
  // The reference is taken before the try block, so the catch's FreeOwned releases it.
  AddImageReference();
  NoteOwnVirtuals();
  try {
    DrawCellInfo = new TqxCustomDrawGridCellInfo;
    TempLastCol = -1;
    FSizingIndex = -1;

    // Only the base grid's default drawing is turned off; FDefaultDrawing, set further down, is
    // the grid's own flag.
    TCustomGrid::SetDefaultDrawing(false);
    FShowHorzScrollBar = true;
    FLineStyle = TqxGridLineStyle::glsDynamic;
    FAcquireFocus = true;
    FIndicatorColor = TIndicatorColorType::icBlack;
    FIndicatorIconColor = clBlack;
    FTitleOffset = 1;
    FIndicatorOffset = 1;
    FUpdateFields = true;
    FOptions = DefaultQxDBGridOptions;
    FKeyOptions = DefaultQxDBGridKeyOptions;

    TCustomGrid::SetScrollBars(TScrollStyle::ssHorizontal);
    TCustomGrid::SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing,
                                         goColMoving, goEditing, goTabs});
    SetRowCount(2);
    SetColCount(2);

    FDataLink = new TqxGridDataLink(this);

    SetColor(clWindow);
    SetParentColor(false);
    FTitleFont = new TFont;
    // Any later change to the title font goes through TitleFontChanged.
    FTitleFont->OnChange = TNotifyEvent(this, &TqxCustomDBGrid::TitleFontChanged);
    FTitleColor = FFooterColor = FFooterCellColor = clBtnFace;
    SetSaveCellExtents(false);
    FUserChange = true;
    FDefaultDrawing = true;
    HideEditor();

    FTitleAlignment = TAlignment::taLeftJustify;
    FRowHeightPercent = 100;
    MinRowHeightPercent = 100;
    FTitleLines = 1;
    SetShowVertScrollBar(true);
    InUpdateRowCount = false;
    TitleClickColumn = -1;
    TitleClickGroupTitle = false;

    FSelected = new TSelectedLines;
    SetUseTFields(true);
    FIndicatorWidth = 11;
    FDragVertOffset = 15;

    FControlType = new TStringList;
    FControlInfoInDataset = true;
    FPictureMasks = new TStringList;
    FRegexMasks = new TStringList;
    FPictureMaskFromDataSet = true;

    FDummyColumn = new TqxColumn(this, String());
    FPadColumnStyle = TqxPadColumnStyle::pcsPadHeaderAndData;
    FPaintBitmap = new TBitmap;
    // The canvas belongs to FPaintBitmap; FreeOwned clears this pointer before it frees the
    // bitmap.
    FPaintCanvas = FPaintBitmap->Canvas();
    FEditControlOptions = TqxEditControlOptions{TqxEditControlOption::ecoSearchOwnerForm};
    FPaintOptions = new TqxGridPaintOptions(this, FPaintBitmap);

    FLineColors = new TqxGridLineColors(this);

    titleLastMouseX = -1;
    titleLastMouseY = -1;
    FDittoAttributes = new TqxDittoAttributes;
    FTitleMenuAttributes = CreateTitleMenuAttributes(this);
    FormGridFilterTypes = CreateFormGridFilterTypes(this);
    FormGridFilterTypes->SetGrid(this);
  } catch (...) {
    // Undoes what the try block had made before the throw; the grid was never added to LiveGrids.
    FreeOwned();
    throw;
  }
  // Registered last, so only fully built grids are counted when deciding whether the hook stays.
  LiveGrids().push_back(this);
}

TqxCustomDBGrid::~TqxCustomDBGrid() {
  auto& live = LiveGrids();
  // Removed before FreeOwned, so its none_of check looks only at the other grids.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  FreeOwned();
}

// Everything the grid made, in the order it lets go of it; also what a
// failed construction undoes.
void TqxCustomDBGrid::FreeOwned() {
  // Set first, so code reached while the members below are freed can see that the grid is going
  // away.
  FDestroying = true;
  if (FormGridFilterTypes) {
    // The field is cleared before Free, so anything reached during the free sees null, not a dying
    // object; the menu and the button are handled the same way.
    TComponent* form = FormGridFilterTypes->Component();
    FormGridFilterTypes = nullptr;
    form->Free();
  }
  // The hook stays while another grid still has the focus: it forwards
  // that grid's keys.
  if (keyboardHook &&
      std::none_of(LiveGrids().begin(), LiveGrids().end(), [](TqxCustomDBGrid* g) { return g->FFocused; }))
    RemoveKeyboardHook();
  FreeAndNil(FDittoAttributes);
  if (FTitleMenuAttributes) {
    TPersistent* menu = FTitleMenuAttributes->Persistent();
    FTitleMenuAttributes = nullptr;
    menu->Free();
  }
  FreeAndNil(DrawCellInfo);
  // The flag makes this grid give back its shared-image reference at most once.
  if (!FImageReleased) {
    FImageReleased = true;
    ReleaseImageReference();
  }
  FCacheColInfo.clear();
  if (FIndicatorButton) {
    TqxIButton* b = FIndicatorButton;
    FIndicatorButton = nullptr;
    b->Free();
  }
  FreeAndNil(FSelected);
  delete FDataLink;
  FDataLink = nullptr;
  FreeAndNil(FTitleFont);
  for (TqxColumn* c : ColItems) delete c;
  ColItems.clear();
  for (TqxColumn* c : SavedColItems) delete c;
  SavedColItems.clear();
  ColumnsChanged();
  FreeAndNil(CaptureTitleBitmap);
  FreeAndNil(FControlType);
  FreeAndNil(FPictureMasks);
  FreeAndNil(FRegexMasks);
  ClearLastBookmarks();
  FreeAndNil(FPaintOptions);
  ResetProportionalWidths();
  delete FDummyColumn;
  FDummyColumn = nullptr;
  // Cleared before FPaintBitmap, its owner, is freed.
  FPaintCanvas = nullptr;
  FreeAndNil(FPaintBitmap);
  FreeAndNil(FLineColors);
}

void TqxCustomDBGrid::ClearLastBookmarks() {
  LastBookmark = TBookmark();
  LastMasterBookmark = TBookmark();
}

// ---- Title font ----------------------------------------------------------------------------

void TqxCustomDBGrid::TitleFontChanged(TObject*) {
  // Hint sizes were measured with the old font.
  FHintFitSizes.clear();
  // A direct change to the title font detaches the grid from its parent's font. This is skipped
  // while loading, and when CMParentFontChanged copies the font in itself.
  if (!FSelfChangingTitleFont && !ComponentState().Contains(TComponentStateItem::csLoading)) SetParentFont(false);
  // The layout is redone only when titles are shown.
  if (FOptions.Contains(QO::dgTitles)) LayoutModified();
}

void TqxCustomDBGrid::CMParentFontChanged(TMessage& Message) {
  InheritedMessage(Message);
  if (!ParentFont()) return;
  // The flag keeps TitleFontChanged from clearing ParentFont. It is reset on both the normal and
  // the throwing path.
  FSelfChangingTitleFont = true;
  try {
    FTitleFont->Assign(Font());
  } catch (...) {
    FSelfChangingTitleFont = false;
    throw;
  }
  FSelfChangingTitleFont = false;
  LayoutModified();
}

void TqxCustomDBGrid::CMFontChanged(TMessage& Message) {
  FHintFitSizes.clear();
  InheritedMessage(Message);
  LayoutModified();
}

// ---- Keyboard hook ---------------------------------------------------------------------------

void TqxCustomDBGrid::InstallKeyboardHook() {
  // Hooks keyboard messages of the current thread only; a second call while a hook is set does
  // nothing.
  if (!keyboardHook)
    keyboardHook = SetWindowsHookEx(WH_KEYBOARD, &qxGridKeyboardHookProc, HInstance, GetCurrentThreadId());
}

void TqxCustomDBGrid::RemoveKeyboardHook() {
  if (!keyboardHook) return;
  UnhookWindowsHookEx(keyboardHook);
  keyboardHook = 0;
}

// ---- Line colours, ditto settings ----------------------------------------------------------


void TqxGridLineColors::Assign(TPersistent* Source) {
  // All five colours are copied, then Changed runs once, giving a single repaint.
  if (auto* s = DynCast<TqxGridLineColors>(Source)) {
    FDataColor = s->FDataColor;
    FHighlightColor = s->FHighlightColor;
    FShadowColor = s->FShadowColor;
    FFixedColor = s->FFixedColor;
    FGroupingColor = s->FGroupingColor;
    Changed();
    return;
  }
  TPersistent::Assign(Source);
}

void TqxGridLineColors::Changed() {
  // Without a grid, the setters only store their value.
  if (FGrid) FGrid->Invalidate();
}

void TqxGridLineColors::SetDataColor(TColor Value) {
  FDataColor = Value;
  Changed();
}
void TqxGridLineColors::SetHighlightColor(TColor Value) {
  FHighlightColor = Value;
  Changed();
}
void TqxGridLineColors::SetShadowColor(TColor Value) {
  FShadowColor = Value;
  Changed();
}
void TqxGridLineColors::SetFixedColor(TColor Value) {
  FFixedColor = Value;
  Changed();
}
void TqxGridLineColors::SetGroupingColor(TColor Value) {
  FGroupingColor = Value;
  Changed();
}


void TqxDittoAttributes::Assign(TPersistent* Source) {
  // Unlike the line colours, copying ditto settings calls nothing afterwards.
  if (auto* s = DynCast<TqxDittoAttributes>(Source)) {
    FDittoDirection = s->FDittoDirection;
    FShortCutDittoField = s->FShortCutDittoField;
    FShortCutDittoRecord = s->FShortCutDittoRecord;
    FOptions = s->FOptions;
    return;
  }
  TPersistent::Assign(Source);
}

// ---- Indicator button ------------------------------------------------------------------------

IMPLEMENT_CLASS(TqxIButton, TSpeedButton)

void TqxIButton::Loaded() {
  TSpeedButton::Loaded();
  if (auto* g = DynCast<TqxCustomDBGrid>(Parent())) {
    // A button parented to a grid registers itself; a button 12 wide gives an indicator width of
    // 11.
    g->FIndicatorButton = this;
    g->FIndicatorWidth = Width() - 1;
  }
}

void TqxIButton::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // Left and top are kept at zero or less; under right-to-left the button goes to the right edge:
  // client width 500 and width 12 give left 489.
  if (ALeft > 0) ALeft = 0;
  if (ATop > 0) ATop = 0;
  auto* g = DynCast<TqxCustomDBGrid>(Parent());
  if (g && g->UseRightToLeftAlignment()) ALeft = g->ClientWidth() - AWidth + 1;
  // Taken before the base SetBounds changes Width and Height.
  const bool resized = AWidth != Width() || AHeight != Height();
  TSpeedButton::SetBounds(ALeft, ATop, AWidth, AHeight);
  // Only a real resize outside loading updates the grid; while loading, Loaded sets the width.
  if (g && resized && !ComponentState().Contains(TComponentStateItem::csLoading)) {
    g->FIndicatorWidth = Width() - 1;
    g->LayoutModified();
  }
}

void TqxIButton::Paint() { TSpeedButton::Paint(); }
