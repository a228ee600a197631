// The lookup combo: construction, the button settings, the drop-down and
// its placement, the unit's mouse hook and the registration.
#include "source/windows/edits/qxdblook.h"

#include <algorithm>
#include <limits>

#include "platform/core/FlagScope.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/db/DataLinks.h"
#include "platform/db/Fields.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxLists.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/foundation/qxdbedit.h"

using LO = TqxDBLookupListOption;

// Publishes the three drop-down options with the defaults given to the class builder.
static void PublishDropDownGridOptions(TClassInfo& ci) {
  using O = TqxDropDownGridOptions;
  TClassBuilder<O> b(ci);
  b.Property(u"TitleLines", &O::TitleLines, &O::SetTitleLines).Default(1);
  b.Property(u"Color", &O::Color, &O::SetColor).Default(clWindow);
  b.Property(u"TitleAlignment", &O::TitleAlignment, &O::SetTitleAlignment).Default(TAlignment::taLeftJustify);
}
IMPLEMENT_CLASS_WITH(TqxDropDownGridOptions, TPersistent, PublishDropDownGridOptions)

// Only what other parts of the library reach by name is published; the
// rest stays public (the lookup dialog combo publishes it).
static void PublishLookupCombo(TClassInfo& ci) {
  using C = TqxDBCustomLookupCombo;
  TClassBuilder<C> b(ci);
  // BorderStyle and Ctl3D are published through the base classes' accessors; BorderStyle defaults
  // to bsSingle.
  b.Property(u"BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle).Default(TBorderStyle::bsSingle);
  b.Property(u"ButtonEffects", &C::ButtonEffects, &C::SetButtonEffects);
  b.Property(u"Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D);
  b.Property(u"DataField", &C::DataField, &C::SetDataField);
  b.Property(u"DataSource", &C::DataSource, &C::SetDataSource);
  b.Property(u"DisableThemes", &C::DisableThemes, &C::SetDisableThemes).Default(false);
  b.Property(u"Frame", &C::Frame, &C::SetFrame);
  b.Property(u"ReadOnly", &C::ReadOnly, &C::SetReadOnly).Default(false);
  b.Event(u"OnPerformCustomSearch", &C::OnPerformCustomSearch);
}
IMPLEMENT_CLASS_WITH(TqxDBCustomLookupCombo, TCustomEdit, PublishLookupCombo)

BEGIN_MESSAGE_MAP(TqxDBCustomLookupCombo)
  MESSAGE_HANDLER(CN_KEYDOWN, CNKeyDown)
  MESSAGE_HANDLER(WM_CHAR, WMChar)
  MESSAGE_HANDLER(WM_PASTE, WMPaste)
  MESSAGE_HANDLER(WM_CUT, WMCut)
  MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus)
  MESSAGE_HANDLER(WM_SETFOCUS, WMSetFocus)
  MESSAGE_HANDLER(WM_LBUTTONDOWN, WMLButtonDown)
  MESSAGE_HANDLER(WM_LBUTTONUP, WMLButtonUp)
  MESSAGE_HANDLER(WM_LBUTTONDBLCLK, WMLButtonDblClk)
  MESSAGE_HANDLER(CM_CANCELMODE, CMCancelMode)
  MESSAGE_HANDLER(CM_ENTER, CMEnter)
  MESSAGE_HANDLER(CM_EXIT, CMExit)
  MESSAGE_HANDLER(CM_GETDATALINK, CMGetDataLink)
  MESSAGE_HANDLER(WM_PAINT, WMPaint)
  MESSAGE_HANDLER(WM_NCPAINT, WMNCPaint)
  MESSAGE_HANDLER(WM_SIZE, WMSize)
  MESSAGE_HANDLER(WM_SETFONT, WMSetFont)
  MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd)
  MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
  MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged)
  MESSAGE_HANDLER(CM_TEXTCHANGED, CMTextChanged)
  MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter)
  MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
END_MESSAGE_MAP

void TqxDropDownGridOptions::Assign(TPersistent* Source) {
  // Another options object is copied field by field, bypassing the setters; any other source goes
  // to TPersistent::Assign.
  if (auto* other = dynamic_cast<TqxDropDownGridOptions*>(Source)) {
    FTitleLines = other->FTitleLines;
    FColor = other->FColor;
    FTitleAlignment = other->FTitleAlignment;
    return;
  }
  TPersistent::Assign(Source);
}

// ---- The unit's mouse hook -------------------------------------------------------------

namespace qxedits {

// One hook handle for the whole unit; 0 means none is installed, which makes repeated installs and
// removals do nothing.
HHOOK LookupMouseHook = 0;

// A press outside both the open grid and its combo closes the drop-down
// through a posted CM_CANCELMODE (the combo accepts the highlighted row).
LRESULT qxLookupMouseHookProc(int Code, WPARAM Message, LPARAM Info) {
  // The next hook is called first, and its result is returned on every path.
  const LRESULT result = CallNextHookEx(LookupMouseHook, Code, Message, Info);
  if (Message != WM_LBUTTONDOWN && Message != WM_NCLBUTTONDOWN) return result;
  // The hook acts only when the active control is a lookup combo whose grid exists and is visible.
  auto* combo = dynamic_cast<TqxDBCustomLookupCombo*>(Screen->ActiveControl());
  if (!combo || !combo->Grid() || !combo->Grid()->Visible()) return result;
  const auto* info = reinterpret_cast<const MOUSEHOOKSTRUCT*>(Info);
  if (!info) return result;
  RECT grid{}, edit{};
  GetWindowRect(combo->Grid()->Handle(), &grid);
  GetWindowRect(combo->Handle(), &edit);
  // The message is posted, so the combo handles it after the hook has returned.
  if (!PtInRect(&grid, info->pt) && !PtInRect(&edit, info->pt)) PostMessage(combo->Handle(), CM_CANCELMODE, 0, 0);
  return result;
}

void InstallLookupMouseHook() {
  // The hook covers only the calling thread; a second install while one exists is skipped.
  if (LookupMouseHook == 0)
    LookupMouseHook = SetWindowsHookExW(WH_MOUSE, &qxLookupMouseHookProc, 0, GetCurrentThreadId());
}

void RemoveLookupMouseHook() {
  if (LookupMouseHook == 0) return;
  UnhookWindowsHookEx(LookupMouseHook);
  LookupMouseHook = 0;
}

void RegisterLookupComboClasses() {
  // Registers the classes, then the three event signatures under their type names.
  RegisterClasses(
      {TqxDBCustomLookupCombo::StaticClass(), TqxPopupGrid::StaticClass(), TqxDropDownGridOptions::StaticClass()});
  RegisterEventTypeName(TNotifyCloseUpEvent::StaticSignature(), u"TNotifyCloseUpEvent");
  RegisterEventTypeName(TNotInListEvent::StaticSignature(), u"TNotInListEvent");
  RegisterEventTypeName(TqxPerformSearchEvent::StaticSignature(), u"TqxPerformSearchEvent");
}

}  // namespace qxedits

// ---- Construction ----------------------------------------------------------------------

TqxDBCustomLookupCombo::TqxDBCustomLookupCombo(TComponent* AOwner) : TCustomEdit(AOwner) {
  FDropDownGridOptions = new TqxDropDownGridOptions(this);
  // The picture is made with no owner, so the destructor and the constructor's catch free it.
  FPicture = new TqxDBPicture(nullptr);
  FButtonStyle = TqxComboButtonStyle::cbsDownArrow;
  FLastSearchKey.clear();
  // The field link sends data, editing, update and active changes to the combo's handlers.
  SetControlStyle(ControlStyle() + TControlStyleItem::csReplicatable);
  ExtraHeight = 0;
  FFieldLink = new TFieldDataLink();
  FFieldLink->SetControl(this);
  FFieldLink->OnDataChange = TNotifyEvent(this, &TqxDBCustomLookupCombo::DataChange);
  FFieldLink->OnEditingChange = TNotifyEvent(this, &TqxDBCustomLookupCombo::EditingChange);
  FFieldLink->OnUpdateData = TNotifyEvent(this, &TqxDBCustomLookupCombo::UpdateData);
  FFieldLink->OnActiveChange = TNotifyEvent(this, &TqxDBCustomLookupCombo::ActiveChange);

  FBtnControl = qxedits::qxMakeButtonHost(this);
  FButton = new TqxLookupComboButton(this);
  // Press mode: the button's own mouse handlers, no click.
  qxedits::qxSeatButton(FButton, FBtnControl, TNotifyEvent());

  // The grid's constructor raises EqxGridSetupError before the dialogs'
  // start-up; nothing made above outlives that (the owner frees its
  // components, the destructor below is not reached).
  try {
    FGrid = new TqxPopupGrid(this);
  } catch (...) {
    // The catch frees only the objects the combo holds directly, then rethrows.
    delete FFieldLink;
    FFieldLink = nullptr;
    delete FPicture;
    FPicture = nullptr;
    delete FDropDownGridOptions;
    FDropDownGridOptions = nullptr;
    throw;
  }
  // The grid starts at zero height, hidden, inside the combo; DropDown gives it a size and shows
  // it.
  FGrid->SetHeight(0);
  FGrid->SetParent(this);
  FGrid->SetVisible(false);
  FGrid->OnListClick = TNotifyEvent(this, &TqxDBCustomLookupCombo::GridClick);
  FGrid->SetCtl3D(Ctl3D());
  FGrid->SetPadColumnStyle(TqxPadColumnStyle::pcsPlain);
  // With empty options, DropDownHeightFor counts neither title nor row-line space until the
  // options change.
  FGrid->SetOptions(TqxDBLookupListOptions{});
  SetHeight(25);
  FDropDownCount = 8;
  // The timer starts off; once enabled it runs IncrementalSearch every 200 milliseconds.
  FTimer = new TTimer(this);
  FTimer->SetEnabled(false);
  FTimer->SetInterval(200);
  FTimer->SetOnTimer(TNotifyEvent(this, &TqxDBCustomLookupCombo::IncrementalSearch));
  FSearchDelay = 0;
  // The chained assignment sets all three flags to false.
  ChangingFromLink = InAutoDropDown = FAutoDropDown = false;
  InList = true;
  FSeqSearchOptions = TqxSeqSearchOptions{TqxSeqSearchOption::ssoEnabled};
  FOrderByDisplay = FUseTFields = FControlInfoInDataset = true;
  FFrame = new TqxEditFrame(this);
  FButtonEffects = new qxedits::TqxComboButtonEffects(this, FButton);
}

void TqxDBCustomLookupCombo::BeforeDestruction() {
  TCustomEdit::BeforeDestruction();
  // The children went with the window: the host (with the button) and the grid.
  FBtnControl = nullptr;
  FButton = nullptr;
  FGrid = nullptr;
}

TqxDBCustomLookupCombo::~TqxDBCustomLookupCombo() {
  delete FPicture;
  FPicture = nullptr;
  delete FDropDownGridOptions;
  FDropDownGridOptions = nullptr;
  delete FFrame;
  FFrame = nullptr;
  delete FButtonEffects;
  FButtonEffects = nullptr;
  delete FTimer;
  FTimer = nullptr;
  // The data-change handler is cleared before the link is freed, so the link holds no handler into
  // the combo while it goes.
  FFieldLink->OnDataChange = TNotifyEvent();
  delete FFieldLink;
  FFieldLink = nullptr;
  delete FButton;
  FButton = nullptr;
  delete FCanvas;
  FCanvas = nullptr;
  delete FGrid;
  FGrid = nullptr;
  // Removes the unit's hook; this does nothing when none is installed.
  qxedits::RemoveLookupMouseHook();
}

// ---- Button settings -------------------------------------------------------------------

bool TqxDBCustomLookupCombo::ButtonGlyphIsStored() { return FButtonStyle == TqxComboButtonStyle::cbsCustom; }

void TqxDBCustomLookupCombo::UpdateButtonGlyph() { qxedits::qxUpdateButtonGlyph(ButtonEditState()); }

void TqxDBCustomLookupCombo::SetButtonStyle(TqxComboButtonStyle Value) {
  // Unlike the picker, there is no same-value check, so the glyph is rebuilt and the button
  // repainted on every call.
  FButtonStyle = Value;
  UpdateButtonGlyph();
  FButton->Invalidate();
}

TBitmap* TqxDBCustomLookupCombo::ButtonGlyph() const { return FButton->Glyph(); }

void TqxDBCustomLookupCombo::SetButtonGlyph(TBitmap* Value) {
  FButton->SetGlyph(Value);
  Invalidate();
}

void TqxDBCustomLookupCombo::SetButtonWidth(Integer Value) {
  FButtonWidth = Value;
  // Zero stands for the library default width.
  FButton->SetWidth(Value == 0 ? qxedits::qxDefaultButtonWidth() : Value);
  LayoutButton();
}

// Visibility is read from the host itself; SetShowButton keeps no separate flag.
bool TqxDBCustomLookupCombo::ShowButton() const { return FBtnControl->Visible(); }

void TqxDBCustomLookupCombo::SetShowButton(bool Value) {
  FBtnControl->SetVisible(Value);
  SetEditRect();
  Invalidate();
}

void TqxDBCustomLookupCombo::SetButtonEffects(TqxButtonEffects* Value) { FButtonEffects->Assign(Value); }

void TqxDBCustomLookupCombo::SetFrame(TqxEditFrame* Value) { FFrame->Assign(Value); }

void TqxDBCustomLookupCombo::SetDropDownGridOptions(TqxDropDownGridOptions* Value) {
  FDropDownGridOptions->Assign(Value);
}

void TqxDBCustomLookupCombo::SetPicture(TqxDBPicture* Value) { FPicture->Assign(Value); }

void TqxDBCustomLookupCombo::SetImageList(TImageList* Value) {
  FImageList = Value;
  // FreeNotification asks the image list to tell this combo when it is freed.
  if (Value) Value->FreeNotification(this);
}

void TqxDBCustomLookupCombo::SetStyle(TqxDBLookupComboStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  // A new style takes effect by recreating the window when one exists.
  if (HandleAllocated()) RecreateWnd();
}

void TqxDBCustomLookupCombo::DrawButtonFace(TCanvas* Canvas, const TRect& R, TButtonState State,
                                            TControlState ControlState, bool& DoDefault) {
  qxedits::qxDrawEditButtonFace(this, Canvas, R, State, ControlState, DoDefault);
}

// The combo counts as dropped down only while the grid exists and is visible, so it reads false
// once BeforeDestruction has cleared FGrid.
bool TqxDBCustomLookupCombo::GetDroppedDown() const { return FGrid && FGrid->Visible(); }

// ---- The drop-down ---------------------------------------------------------------------

namespace {

bool HasOption(TqxDBLookupListOptions Options, TqxDBLookupListOption Option) { return Options.Contains(Option); }

bool VariableTrue(TDataSet* DataSet, const String& Name) {
  Variant v;
  qxGetVariable(DataSet, Name, v);
  // An unset, null or empty variable counts as false.
  return !v.IsNull() && !v.IsEmpty() && v.AsBoolean();
}

// The column line of a field: name, tab, display width, tab, label.
String ColumnLine(TField* Field) {
  // A field named Name with display width 20 and label City gives "Name", tab, "20", tab, "City".
  return Field->FieldName() + u"\t" + IntToStr(Field->DisplayWidth()) + u"\t" + Field->DisplayLabel();
}

}  // namespace

Integer TqxDBCustomLookupCombo::DropDownHeightFor(Integer Rows) {
  // Titles and row lines add space only when their options are set. With titles, one title line,
  // row lines, 8 rows, row height 16 and ExtraHeight 0 this gives (1 + 8) * 17 + 3 + 0 + 2 = 158.
  const TqxDBLookupListOptions opts = FGrid->Options();
  const Integer T = HasOption(opts, LO::loTitles) ? 1 : 0;
  const Integer L = HasOption(opts, LO::loRowLines) ? 1 : 0;
  return (T * FGrid->TitleLines() + Rows) * (FGrid->DefaultRowHeight() + L) + 3 * T + ExtraHeight + 2;
}

void TqxDBCustomLookupCombo::DropDown() {
  // TFlagScope sets the guard for the call, so a DropDown started from one of the events below
  // returns at once.
  if (InDropDownEvent) return;
  TFlagScope inEvent(InDropDownEvent);
  // When the display and value fields coincide, an active link writes the pending edit to the
  // record first; auto drop-down skips this.
  if (FGrid->DisplayFld() == FGrid->ValueFld() && !InAutoDropDown && FFieldLink->Active()) FFieldLink->UpdateRecord();
  if (OnPerformCustomSearch) {
    if (FFieldLink->Active()) FFieldLink->UpdateRecord();
    // With a custom search handler, the current text and lookup value are kept as the old values.
    OldDisplayValue = Text();
    OldLookupValue = LookupValue();
  }
  if (OnBeforeDropDown) OnBeforeDropDown(this);
  TDataSet* table = LookupTable();
  // Without a lookup table the combo warns, refreshes its button and stays closed.
  if (!table) {
    MessageDlg(u"No lookup table specified!", mtWarning, TMsgDlgButtons{mbOK}, 0);
    RefreshButton();
    return;
  }
  // The grid options are copied on every call, even when the grid is already open.
  FGrid->SetColor(FDropDownGridOptions->Color());
  FGrid->SetTitleLines(FDropDownGridOptions->TitleLines());
  FGrid->SetTitleAlignment(FDropDownGridOptions->TitleAlignment());
  // An open grid, or a combo 20 pixels wide or less, stops here.
  if (FGrid->Visible() || Width() <= 20) return;

  FGrid->FHiliteRow = -1;
  // With no chosen columns, the grid shows one column: the grid's display field for a calculated
  // data field, or else the first field of LookupField before any semicolon.
  if (FGrid->Selected()->Count() == 0) {
    Integer pos = 1;
    String first;
    qxStrNextToken(FGrid->LookupField(), u";", pos, first);
    TField* display = IsDataFieldCalculated() ? FGrid->DisplayFld() : table->FindField(first);
    if (display) FGrid->Selected()->Add(ColumnLine(display));
  }
  if (!InAutoDropDown) {
    // On a manual drop-down, a TqxQuery lookup table with a data source puts the field into edit
    // when the combo's own dataset can be modified. The grid then looks up the value either way.
    if (qxIsKindOfNamed(table, u"TqxQuery") && qxGetDataSourceProp(table) && DataSource() && DataSource()->DataSet() &&
        DataSource()->DataSet()->CanModify())
      EditField();
    FGrid->DoLookup(true);
  }
  if (FUseTFields) qxApplySelectedFields(table, FGrid->Selected());
  else FGrid->LayoutModified();
  if (OnDropDown) OnDropDown(this);
  // A drop-down count of zero still opens one row.
  FItemCount = FDropDownCount == 0 ? 1 : FDropDownCount;
  FGrid->SetHeight(DropDownHeightFor(FItemCount));
  bool hintsOff = false;
  try {
    // hintsOff records whether ShowDropDown got as far as turning hints off, so the catch restores
    // them only in that case.
    ShowDropDown(hintsOff);
  } catch (...) {
    // An error while the grid is placed or filled leaves it closed, with
    // the application's hints as they were.
    FGrid->BeAccurate = false;
    if (FGrid->Visible()) FGrid->SetVisible(false);
    if (hintsOff) Application->SetShowHint(OldShowHint);
    throw;
  }
}

// Sizes, places and shows the grid; HintsOff tells once the hints are off.
void TqxDBCustomLookupCombo::ShowDropDown(bool& HintsOff) {
  // BeAccurate is held on through placement and the first row count, then turned off.
  FGrid->BeAccurate = true;
  const TScrollStyle bars = FGrid->ScrollBars();
  // A grid with a horizontal bar has its range reset to empty before sizing.
  if ((bars == TScrollStyle::ssHorizontal || bars == TScrollStyle::ssBoth) && FGrid->HandleAllocated())
    SetScrollRange(FGrid->Handle(), SB_HORZ, 0, 0, TRUE);
  // Hints are saved, then turned off, and HintsOff is set only after both steps.
  OldShowHint = Application->ShowHint();
  Application->SetShowHint(false);
  HintsOff = true;
  PositionDropDown();
  FGrid->UpdateRowCount();
  FGrid->BeAccurate = false;
  FGrid->SetImageList(FImageList);
  ShrinkDropDown();
  // Without a LookupField the grid's display value is taken from the edit text.
  if (FGrid->LookupField().empty()) FGrid->FDisplayValue = Text();
  FGrid->SetColumnAttributes();
  FGrid->UpdateRowCount();
  FGrid->RefreshScrollBar();
  FGrid->SetVisible(true);
  // Shows the grid in place without moving, sizing, reordering or activating it.
  SetWindowPos(FGrid->Handle(), 0, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);

  FLastSearchKey = FGrid->DisplayValue();
  ::SetFocus(Handle());
  TCustomEdit::SetReadOnly(!CanEdit());
  // The whole text is selected unless this is an auto drop-down, or match-text has a partial
  // selection that does not start at 0.
  if (!InAutoDropDown && !(FShowMatchText && SelLength() > 0 && SelStart() != 0)) SelectAllText();
  ShowCaret(Handle());
  Invalidate();
  // The mouse hook goes in only once the grid is visible.
  qxedits::InstallLookupMouseHook();
}

// The grid shrinks to the records the lookup table has in its buffer, so a
// short table opens without empty rows and without a scroll bar.
void TqxDBCustomLookupCombo::ShrinkDropDown() {
  TDataSet* table = LookupTable();
  // The buffered count is the number of records in the grid link's buffer, or 0 when the link is
  // inactive.
  const Integer buffered = FGrid->DataLink()->Active() ? FGrid->DataLink()->RecordCount() : 0;
  // A TqxTable with any one of these variables true is never shrunk.
  const bool sqlTable = qxIsKindOfNamed(table, u"TqxTable") &&
                        (VariableTrue(table, u"SyncSQLByRange") || VariableTrue(table, u"isSQLBased") ||
                         VariableTrue(table, u"NarrowSearch"));
  // The grid shrinks only without a fixed height, and only when fewer records are buffered than
  // rows asked for; 3 buffered against 8 gives a 3-row grid.
  if (!HasOption(FGrid->Options(), LO::loFixedDropDownHeight) && buffered < FItemCount && !sqlTable) {
    // Text and selection are saved first and put back after the grid window is rebuilt.
    const String text = Text();
    const Integer selStart = SelStart(), selLength = SelLength();
    FItemCount = buffered;
    FGrid->SetHeight(DropDownHeightFor(FItemCount));
    {
      // SkipDataChange is held on only while the bars change and the grid's window is recreated.
      TFlagScope skipping(SkipDataChange);
      FGrid->SetShowVertScrollBar(false);
      // A horizontal bar is added when the grid is narrower than all columns except the last.
      if (FGrid->Width() < DropDownColumnsWidth(1)) FGrid->SetShowHorzScrollBar(true);
      FGrid->RecreateWnd();
      FGrid->HandleNeeded();
    }
    PositionDropDown();
    if (Text() != text) SetText(text);
    if (FShowMatchText && InAutoDropDown) {
      SetSelStart(selStart);
      SetSelLength(selLength);
    } else {
      // Outside match-text auto drop-down, the caret goes to the end of the text.
      SetSelStart(static_cast<Integer>(Text().size()));
    }
    return;
  }
  // A grid left without its vertical bar by an earlier shrink gets it back, through the same
  // recreation.
  if (!FGrid->ShowVertScrollBar()) {
    TFlagScope skipping(SkipDataChange);
    FGrid->SetShowVertScrollBar(true);
    FGrid->RecreateWnd();
    FGrid->HandleNeeded();
  }
}

void TqxDBCustomLookupCombo::PositionDropDown() {
  // Combos 20 pixels wide or less are not placed.
  if (Width() <= 20) return;
  const TPoint P = ClientToScreen(TPoint{0, 0});
  const Integer gridHeight = FGrid->Height();
  // The grid starts just below the combo, overlapping a single border by one pixel.
  Integer Y = P.Y + Height() - (BorderStyle() == TBorderStyle::bsSingle ? 1 : 0);
  TRect work;
  // Available height comes from the work area, or the screen height if that query fails.
  const Integer available =
      SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0) ? work.Bottom - work.Top : GetSystemMetrics(SM_CYSCREEN);
  // A grid that would pass the bottom opens above the combo; if that goes above 0, it returns
  // below.
  if (Y + gridHeight > available) {
    Y = P.Y - gridHeight + 1;
    if (Y < 0) Y = P.Y + Height() - 1;
  }
  // The grid-line widths of all columns plus the button width are added to the column widths.
  const Integer lines = FGrid->ColCount() * FGrid->GridLineWidth() + FButton->Width();
  Integer W = FDropDownWidth;
  if (W == 0) W = DropDownColumnsWidth(0) + lines;
  const TqxDBLookupListOptions opts = FGrid->Options();
  const Integer T = HasOption(opts, LO::loTitles) ? 1 : 0;
  const Integer L = HasOption(opts, LO::loRowLines) ? 1 : 0;
  const Integer E = HasOption(opts, LO::loRowLines) ? -2 : 0;
  Integer width, left;
  if (FDropDownAlignment == TAlignment::taRightJustify) {
    // Right alignment keeps the right edge 1 pixel past the combo's, capped by the room to the
    // screen's left. P.X 300, Width 120 and W 250 give width 250 and left 171.
    width = std::max(Width() - 4, std::min(P.X + Width() - 2, W));
    left = P.X + Width() - width + 1;
  } else {
    // Left alignment starts at the combo's left, capped by the desktop width to its right; both
    // keep at least Width - 4.
    width = std::max(Width() - 4, std::min(Screen->DesktopRect().Width() - P.X - 2, W));
    left = P.X;
  }
  Integer height = gridHeight;
  // When all columns but the last fill the width, the height is recomputed from the rows plus a
  // horizontal scroll bar.
  if (DropDownColumnsWidth(1) + lines + 1 >= width && FItemCount > 0)
    height = GetSystemMetrics(SM_CYHSCROLL) + (FGrid->DefaultRowHeight() + L) * (T + FItemCount) + E + ExtraHeight + 5;
  TCustomForm* form = GetParentForm(this);
  // Inside a stay-on-top form the grid is placed topmost, so it is not hidden behind that form.
  const HWND after = form && form->FormStyle() == TFormStyle::fsStayOnTop ? HWND_TOPMOST : HWND_TOP;
  SetWindowPos(FGrid->Handle(), after, left, Y, width, height, SWP_NOACTIVATE);
}

// Widths of any size add up without overflow; the sum is held well within
// the Integer range, so the placement's additions to it stay exact.
Integer TqxDBCustomLookupCombo::DropDownColumnsWidth(Integer SkipLast) {
  // The sum starts with room for the vertical scroll thumb plus one pixel.
  Int64 total = GetSystemMetrics(SM_CXHTHUMB) + 1;
  const bool titles = HasOption(FGrid->Options(), LO::loTitles);
  TCanvas* canvas = FGrid->Canvas();
  // Each measure assigns the given font to the grid's canvas before taking the width.
  auto measure = [&](TFont* Font, const String& Text) {
    canvas->Font()->Assign(Font);
    return canvas->TextWidth(Text);
  };
  auto column = [&](Integer Chars, const String& Title) {
    // A column's width comes from its character count; with titles it is at least its title's
    // width.
    Integer w = TqxCustomDBGrid::CharsToPixels(Chars, measure(FGrid->Font(), u"0"), FGrid->GridLineWidth());
    if (titles) w = std::max(w, measure(FGrid->TitleFont(), Title));
    total += w;
  };
  if (FUseTFields) {
    // Columns come from the grid's fields, or from the chosen lines in ColumnLine's format;
    // SkipLast leaves out that many trailing columns.
    const Integer count = FGrid->FieldCount() - SkipLast;
    for (Integer i = 0; i < count; ++i)
      if (TField* field = FGrid->Fields(i)) column(field->DisplayWidth(), field->DisplayLabel());
  } else {
    TStrings* lines = FGrid->Selected();
    const Integer count = lines->Count() - SkipLast;
    for (Integer i = 0; i < count; ++i) {
      Integer pos = 1;
      String name, width, title;
      const String line = lines->Strings(i);
      qxStrNextToken(line, u"\t", pos, name);
      qxStrNextToken(line, u"\t", pos, width);
      qxStrNextToken(line, u"\t", pos, title);
      column(StrToInt(width), title);
    }
  }
  // The sum is clamped to a quarter of the Integer range on either side.
  constexpr Int64 kLimit = std::numeric_limits<Integer>::max() / 4;
  return static_cast<Integer>(std::clamp<Int64>(total, -kLimit, kLimit));
}
