// TVynStringGrid: its message handlers, the update lock, focus entry and
// exit, scaling and the grid timer.
#include "Resources_gridlib.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/QyrHTMLE.h"
#include "gridlib/render/VynUtil.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Icons.h"
#include "platform/ui/Windows.h"

// Routes window and control messages to the grid's handlers and implements the nested redraw lock,
// focus entry and exit, the grid timer, paint suppression, resizing with column-width sync, mouse
// cursors, character input, font scaling and vetoes on sizing. BeginUpdate and EndUpdate share
// FUpdateCount in the grid state: while it is above zero, redraw is switched off and WM_PAINT only
// validates the window. The timer tick drives the incremental-search reset, hover-to-select and
// blinking cells. The mouse-move code sets FMouseSelectMode and Invokedchange, which
// HandleSetCursor and HandleCursorChanged read to choose and keep the cursor.
BEGIN_MESSAGE_MAP(TVynStringGrid)
  MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus)
  MESSAGE_HANDLER(WM_SETFOCUS, HandleSetFocus)
  MESSAGE_HANDLER(WM_TIMER, HandleTimerMessage)
  MESSAGE_HANDLER(WM_PAINT, HandlePaintMessage)
  MESSAGE_HANDLER(WM_ERASEBKGND, HandleEraseBackground)
  MESSAGE_HANDLER(WM_SIZE, HandleSizeMessage)
  MESSAGE_HANDLER(WM_SETCURSOR, HandleSetCursor)
  MESSAGE_HANDLER(WM_CHAR, HandleCharMessage)
  MESSAGE_HANDLER(CM_DIALOGCHAR, HandleDialogChar)
  MESSAGE_HANDLER(CM_COLORCHANGED, HandleColorChanged)
  MESSAGE_HANDLER(CM_CURSORCHANGED, HandleCursorChanged)
  MESSAGE_HANDLER(WM_NCPAINT, HandleFramePaint)
  MESSAGE_HANDLER(WM_NOTIFY, HandleNotifyMessage)
  MESSAGE_HANDLER(CM_DESIGNHITTEST, HandleDesignHitTest)
  MESSAGE_HANDLER(WM_COMMAND, HandleCommandMessage)
  // keys
  MESSAGE_HANDLER(WM_KEYDOWN, HandleKeyDownMessage)
  MESSAGE_HANDLER(WM_KEYUP, HandleKeyUpMessage)

  // mouse buttons
  MESSAGE_HANDLER(WM_LBUTTONDOWN, HandleLeftButtonDown)
  MESSAGE_HANDLER(WM_LBUTTONUP, HandleLeftButtonUp)

  // mouse movement and hints
  MESSAGE_HANDLER(CM_MOUSELEAVE, HandleMouseLeave)
  MESSAGE_HANDLER(CM_HINTSHOW, HandleHintShow)

  // double and right clicks
  MESSAGE_HANDLER(WM_LBUTTONDBLCLK, HandleLeftDoubleClick)
  MESSAGE_HANDLER(WM_RBUTTONDOWN, HandleRightButtonDown)
  MESSAGE_HANDLER(WM_RBUTTONUP, HandleRightButtonUp)

  // scrolling
  MESSAGE_HANDLER(WM_HSCROLL, HandleHorzScroll)
  MESSAGE_HANDLER(WM_VSCROLL, HandleVertScroll)
  MESSAGE_HANDLER(WM_GETDLGCODE, HandleGetDialogCode)

  // wheel and panning

END_MESSAGE_MAP

// ---- Update lock ------------------------------------------------------------------------------

void TVynStringGrid::BeginUpdate() {
  // The counter nests, so every BeginUpdate needs a matching EndUpdate. Redraw is switched off on
  // each call, not only the first, and only while the control is visible and has a window.
  ++St().FUpdateCount;
  if (Visible() && HandleAllocated()) SendMessage(Handle(), WM_SETREDRAW, 0, 0);
}

void TVynStringGrid::EndUpdate() {
  // An unmatched EndUpdate leaves the count at 0 instead of going negative, and then still
  // re-enables redraw below.
  if (St().FUpdateCount > 0) --St().FUpdateCount;
  // Only the outermost EndUpdate goes on to repaint, and a grid being destroyed is not touched.
  if (St().FUpdateCount != 0 || Destroying()) return;
  // Redraw is switched back on whenever a window exists, even a hidden one, but invalidation
  // happens only when the grid is visible.
  if (HandleAllocated()) SendMessage(Handle(), WM_SETREDRAW, 1, 0);
  if (Visible() && HandleAllocated()) {
    ::InvalidateRect(Handle(), nullptr, FALSE);
    // The non-client frame lies outside the client area invalidated above, so it is painted
    // separately.
    PaintXPBorder();
  }
}

// Starts an update in the constructor. Release ends it once: FGrid is nulled, so a second Release
// does nothing. AGrid must not be null.
TUpdateScope::TUpdateScope(TVynStringGrid* AGrid) : FGrid(AGrid) { FGrid->BeginUpdate(); }

void TUpdateScope::Release() {
  if (FGrid) FGrid->EndUpdate();
  FGrid = nullptr;
}

// This is not a flag. Two calls with true need two calls with false before redraw resumes.
void TVynStringGrid::SetLockUpdate(bool Value) {
  if (Value) BeginUpdate();
  else EndUpdate();
}

// Clears the fixed-edge sizing flags and the leave block, then drops the hovered fixed cell and
// repaints it without its hover look.
void TVynStringGrid::ResetFixedCellHighlight() {
  St().FSizeFixed = false;
  St().FSizeFixedR = false;
  St().FNoMouseLeave = false;
  // A hover position of -1,-1 means no cell is hovered, so there is nothing to repaint.
  if (HoverFixedCells() != THoverFixedCells::hfNone && !(St().FHoverFixedX == -1 && St().FHoverFixedY == -1)) {
    // The position is copied before the reset so that RepaintCell draws the cell as no longer
    // hovered.
    const Integer c = St().FHoverFixedX, r = St().FHoverFixedY;
    St().FHoverFixedX = -1;
    St().FHoverFixedY = -1;
    RepaintCell(c, r);
  }
}

// ---- Focus ------------------------------------------------------------------------------------

void TVynStringGrid::DoEnter() {
  // FBlockFocus skips the whole entry, including CellEntered.
  if (St().FBlockFocus) return;
  try {
    TBaseGrid::DoEnter();
    // When editing is possible, the current cell is passed through AllowSelectCell on entry.
    if (Options().Contains(goEditing) || St().FMouseActions->RangeSelectAndEdit()) AllowSelectCell(Col(), Row());
  } catch (...) {
    CellEntered(Col(), Row());
    throw;
  }
  CellEntered(Col(), Row());
}

void TVynStringGrid::DoExit() {
  // FBlockKill also suppresses the exit processing that WMKillFocus would otherwise trigger.
  if (!St().FBlockKill) TBaseGrid::DoExit();
}

void TVynStringGrid::WMKillFocus(TWMKillFocus& Message) {
  if (St().FBlockKill) {
    // With FBlockKill set, the focus loss is answered with 1 and never reaches the base handler.
    Message.Result = 1;
    return;
  }
  InheritedMessage(Message);
  // A merged current cell is repainted so that its focus drawing goes away.
  if (IsMergedCell(Col(), Row())) RepaintCell(Col(), Row());
  // A held Ctrl is cleared here because the key-up will now go to another window. The cell drawn
  // for it is repainted.
  if (St().FCtrlDown) {
    St().FCtrlDown = false;
    RepaintCell(St().FCtrlXY.X, St().FCtrlXY.Y);
  }
}

void TVynStringGrid::HandleSetFocus(TWMSetFocus& Message) {
  // During a focus change the grid makes itself, the message is dropped, and not even the base
  // handler sees it.
  if (St().InvokedFocusChange) return;
  InheritedMessage(Message);
  // A checkbox cell gets no editor reopening and no HideSelection.
  if (HasCheckBox(RealCol(), Row())) return;
  if (St().EditMode && St().EditControl == TEditorType::edRichEdit && St().EditCtrl && St().EditCtrl->Visible())
    HideInplaceEdit();
  TInplaceEdit* plain = InplaceEditor();
  if (plain) {
    // The WParam of WM_SETFOCUS is the window that lost focus. When that is the plain editor,
    // focus is returning from it, so the editor is not reopened.
    const bool fromEditor = plain->HandleAllocated() && static_cast<HWND>(Message.WParam) == plain->Handle();
    // The editor is reopened only in AlwaysEdit mode with the normal editor type, when no row or
    // column is being moved and the cell is visible and clickable. That path returns before
    // HideSelection.
    if (!fromEditor && GridState() != gsRowMoving && GridState() != gsColMoving && St().FNavigation->AlwaysEdit() &&
        St().EditControl == TEditorType::edNormal && CanReopenOnFocus()) {
      ShowInplaceEdit();
      Message.Result = 0;
      return;
    }
  } else if (St().FNavigation->AlwaysEdit() && CanReopenOnFocus() && !St().FMouseActions->DirectEdit() &&
             !St().FControlLook->DropDownAlwaysVisible() && HasComboBox(RealCol(), Row())) {
    ShowInplaceEdit();
  }
  // A grid whose only row or only column is a permanent fixed one shows no selection.
  if ((RowCount() == 1 && FixedRowAlways()) || (ColCount() == 1 && FixedColAlways())) HideSelection();
}

// CanClickCell may clear allow to veto. The visible range is inclusive: LeftCol 2 and
// VisibleColCount 5 accept columns 2 to 6.
bool TVynStringGrid::CanReopenOnFocus() {
  bool allow = true;
  CanClickCell(RealCol(), Row(), allow);
  return allow && Col() >= LeftCol() && Col() <= LeftCol() + VisibleColCount() - 1 && Row() >= TopRow() &&
         Row() <= TopRow() + VisibleRowCount() - 1;
}

// ---- Timer ------------------------------------------------------------------------------------

void TVynStringGrid::HandleTimerMessage(TMessage& Message) {
  // Other timers, and everything while the grid timer ID is 0, go to the base handler.
  if (static_cast<Integer>(Message.WParam) != St().FGridTimerID || St().FGridTimerID == 0) {
    InheritedMessage(Message);
    return;
  }
  ++St().FTimerTicks;
  // SearchTics counts ticks. When it reaches 4, the typed incremental-search prefix is dropped and
  // counting starts again.
  if (St().FNavigation->AutoGotoIncremental()) {
    ++St().SearchTics;
    if (St().SearchTics >= 4) {
      St().SearchInc.clear();
      St().SearchTics = 0;
    }
  }
  // Hovering makes the data cell under the cursor current and focuses the grid, but only when the
  // grid is the window under the cursor. This never happens at design time.
  if (Hovering() && !ComponentState().Contains(TComponentStateItem::csDesigning)) {
    POINT pt{};
    GetCursorPos(&pt);
    if (WindowFromPoint(pt) == Handle()) {
      const TPoint p = ScreenToClient(pt);
      const TRect cr = ClientRect();
      if (p.X >= cr.Left && p.X < cr.Right && p.Y >= cr.Top && p.Y < cr.Bottom) {
        Integer c = -1, r = -1;
        MouseToCell(p.X, p.Y, c, r);
        // Fixed columns and rows are excluded, so hovering over headers never moves the current
        // cell.
        if (c >= FixedCols() && c < ColCount() && r >= FixedRows() && r < RowCount()) {
          if (CanFocus()) SetFocus();
          SetRow(r);
          SetCol(c);
        }
      }
    }
  }
  // The blink phase flips on each tick, so a full on-off cycle takes two timer ticks.
  if (EnableBlink()) {
    St().FGridBlink = !St().FGridBlink;
    RepaintBlinkingCells();
  }
}

// Repaints each cell whose stored text contains the <BLI tag, where a positive UpperPos result
// counts as a match. It scans the visible data cells, the fixed rows across the visible columns,
// and the fixed columns across the visible rows; the top-left fixed corner is not scanned.
void TVynStringGrid::RepaintBlinkingCells() {
  auto check = [this](Integer c, Integer r) {
    if (UpperPos(u"<BLI", GetCellsDirect(c, r)) > 0) RepaintCell(c, r);
  };
  // This includes one row past the visible count, clamped to the grid. For example, TopRow 10,
  // VisibleRowCount 20 and RowCount 25 give min(30, 24) = 24.
  const Integer lastRow = std::min(TopRow() + VisibleRowCount(), RowCount() - 1);
  const Integer lastCol = std::min(LeftCol() + VisibleColCount(), ColCount() - 1);
  for (Integer r = TopRow(); r <= lastRow; ++r)
    for (Integer c = LeftCol(); c <= lastCol; ++c) check(c, r);
  for (Integer r = 0; r < FixedRows(); ++r)
    for (Integer c = LeftCol(); c <= lastCol; ++c) check(c, r);
  for (Integer c = 0; c < FixedCols(); ++c)
    for (Integer r = TopRow(); r <= lastRow; ++r) check(c, r);
}

// ---- Painting ------------------------------------------------------------------------------------

void TVynStringGrid::HandlePaintMessage(TWMPaint& Message) {
  // While the update lock is held, nothing is drawn.
  if (St().FUpdateCount > 0) {
    // Validated so that the suppressed paint does not come straight back.
    ValidateRect(Handle(), nullptr);
    Message.Result = 0;
  } else {
    // The platform paints directly or, with DoubleBuffered, through a
    // memory bitmap copied to the window.
    InheritedMessage(Message);
  }
  // The first paint of a grid that is not a tab stop updates the proportional vertical scroll
  // once. It runs even while locked, and FPaintCount stops it from repeating.
  if (!TabStop() && St().FPaintCount == 0) {
    St().FPaintCount = 1;
    UpdateVertScrollProportional();
  }
}

// The background is never erased. Result 0 reports that no erase was done.
void TVynStringGrid::HandleEraseBackground(TWMEraseBkgnd& Message) { Message.Result = 0; }

// ---- Sizing ---------------------------------------------------------------------------------------

void TVynStringGrid::HandleSizeMessage(TWMSize& Message) {
  // A visible search panel is aligned to the bottom again on every size change.
  if (St().FSearchPanel && St().FSearchPanel->Visible()) St().FSearchPanel->SetAlign(TAlign::alBottom);
  // Without column size settings, the size change gets only base handling, with no stretch and no
  // scroll-bar update.
  if (!St().FColumnSize) {
    InheritedMessage(Message);
    return;
  }
  // For WM_SIZE, the low word of LParam is the new client width.
  const Integer newWidth = LOWORD(static_cast<DWORD>(Message.LParam));
  // FOldSize above 0 guards the division. A single border adds 2 to the width. For example,
  // FOldSize 400 and a new width of 598 give 600/400 = 1.5, so an original width of 80 becomes
  // 120.
  if (St().FOldSize > 0 && St().FColumnSize->SynchWithGrid()) {
    // The editor is closed because the column widths change under it.
    HideEditor();
    const double factor = BorderStyle() == TBorderStyle::bsSingle ? double(newWidth + 2) / St().FOldSize
                                                                  : double(newWidth) / St().FOldSize;
    const bool normalOnly = St().FColumnSize->SynchNormalCellsOnly();
    // Normal cells only means the left fixed columns and the right fixed columns keep their
    // widths.
    const Integer from = normalOnly ? FixedCols() : 0;
    const Integer to = normalOnly ? ColCount() - 1 - FixedRightCols() : ColCount() - 1;
    // Widths are scaled from FOrigColSizes rather than the current widths, so repeated resizes do
    // not compound rounding. Columns beyond that list are left alone.
    for (Integer c = from; c <= to && c < St().FOrigColSizes->Count(); ++c)
      SetColWidths(c, static_cast<Integer>(St().FOrigColSizes->Items(c) * factor));
  }
  // A stretched resize ends with the grid's OnResize.
  if (StretchOnSize(newWidth)) {
    // A stretched resize skips the base handling and BarsAfterSize.
    if (OnResize) OnResize(this);
    return;
  }
  // The base resize, then the scroll bars
  InheritedMessage(Message);
  BarsAfterSize();
}

// ---- Cursor -----------------------------------------------------------------------------------------

namespace {

// The grid's own cursors (resources/gridlib, embedded in this library): one
// per select mode that has one, and the cell selector's.
constexpr struct {
  // Pairs of mode and cursor resource ID, searched linearly by HandleSetCursor. msAll and msResize
  // share one cursor.
  TMouseSelectMode Mode;
  Word Cursor;
} kSelectCursors[] = {
    {TMouseSelectMode::msColumn, 8011},
    {TMouseSelectMode::msRow, 8010},
    {TMouseSelectMode::msAll, 8012},
    {TMouseSelectMode::msResize, 8012},
};
constexpr Word kCellSelectorCursor = 8014;

// Registers the resources itself for a grid made without the unit start.
void SetGridCursor(Word Id) {
  // Resources are registered on every cursor change.
  RegisterResources_gridlib();
  ::SetCursor(LoadCursor(HInstance, MAKEINTRESOURCE(Id)));
}

}  // namespace

void TVynStringGrid::HandleSetCursor(TWMSetCursor& Message) {
  const bool sizing = GridState() == gsRowSizing || GridState() == gsColSizing;
  // Select-mode cursors are not used during row or column sizing. A mode with no entry in the
  // table sets no cursor, yet still reports 1.
  if (St().FMouseSelectMode != TMouseSelectMode::msNormal && !sizing) {
    for (const auto& c : kSelectCursors)
      if (c.Mode == St().FMouseSelectMode) SetGridCursor(c.Cursor);
    Message.Result = 1;
  } else if (St().FCellSelectorMode) {
    SetGridCursor(kCellSelectorCursor);
    Message.Result = 1;
  } else {
    InheritedMessage(Message);
  }
  // The fixed-edge split cursors override whatever was set above. If both flags are set, the
  // vertical split wins because it is set last.
  if (St().FSizeFixed || St().FSizingFixed) ::SetCursor(Screen->Cursors(crHSplit));
  if (St().FSizeFixedR || St().FSizingFixedR) ::SetCursor(Screen->Cursors(crVSplit));
}

void TVynStringGrid::HandleCursorChanged(TMessage& Message) {
  InheritedMessage(Message);
  // A cursor change the grid did not make itself resets the select mode. Invokedchange is a
  // one-shot flag, set by SetSelectMode, FollowLinks and MouseMove before their own changes.
  if (!St().Invokedchange) St().FMouseSelectMode = TMouseSelectMode::msNormal;
  St().Invokedchange = false;
}

void TVynStringGrid::HandleColorChanged(TMessage& Message) {
  InheritedMessage(Message);
  // The floating footer is repainted so that it picks up the new color.
  if (St().FFloatingFooter->Visible()) St().FFloatingFooter->Invalidate();
}

// ---- Characters ---------------------------------------------------------------------------------------

void TVynStringGrid::HandleCharMessage(TWMKey& Message) {
  // Cell data is read by real column, so hidden columns do not shift it.
  const Integer realCol = RealColIndex(Col());
  const String cell = GetCellsDirect(realCol, Row());
  // Keys of a cell with form controls go to those controls.
  if (CellTextKind(cell, EnableHTML()) == ctkMarkup && HasMarkupControl(cell)) {
    Message.Result = 1;
    return;
  }
  // Edit on double click only
  if (St().FMouseActions->EditOnDblClickOnly()) {
    // A typed key turns editing on for a clickable cell, even in double-click-only mode.
    bool allow = true;
    CanClickCell(realCol, Row(), allow);
    if (allow) SetOptions(Options() + goEditing);
  }
  Char ch = static_cast<Char>(Message.WParam);
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  // Clipboard shortcuts are the key-down handler's.
  if (St().FNavigation->AllowClipboardShortCuts() && ctrl && (ch == 3 || ch == 22 || ch == 24)) {
    Message.WParam = 0;
    return;
  }
  // Typing over a range selection presses the cell, then edits it.
  if (RangeSelectTyping(Message, ch)) return;
  // Normal typing.
  if (ch == u'.' && ExcelStyleDecimalSeparator() && (Message.LParam & (1 << 22)))
    ch = FormatSettings().DecimalSeparator;
  bool ranPlatform = false;
  // Enter in a cell with a control, with AdvanceOnEnter on, goes to the base handler first.
  // ranPlatform keeps it from being sent a second time at the end.
  if (HasCellControl(realCol, Row()) && ch == 13 && St().FNavigation->AdvanceOnEnter()) {
    InheritedMessage(Message);
    ranPlatform = true;
  }
  // Editable input is backspace or any character from 32 up to 0xF8F8. Tab is excluded.
  if (Options().Contains(goEditing) && ch != 9 && (ch == 8 || (ch >= 32 && ch <= 0xF8F8))) {
    // OnKeyPress may change ch. Setting it to 0 cancels the edit, and a cell with a control never
    // opens the editor.
    if (OnKeyPress) OnKeyPress(this, ch);
    if (ch == 0 || HasCellControl(realCol, Row())) return;
    OpenEditorWithChar(ch, Message.LParam);
    return;
  }
  // Everything else reaches the base handler, with the decimal separator replacement applied.
  if (!ranPlatform) {
    Message.WParam = ch;
    InheritedMessage(Message);
  }
}

void TVynStringGrid::OpenEditorWithChar(Char Ch, LPARAM KeyData) {
  // An open special editor takes the character behind those before it.
  if (St().FSpecialEditor && St().EditCtrl && St().EditCtrl->HandleAllocated()) {
    PostMessageW(St().EditCtrl->Handle(), WM_CHAR, Ch, KeyData);
    return;
  }
  // The plain editor opens with the character; a special editor gets it
  // posted once it has the focus.
  St().FStartEditChar = Ch;
  ShowEditorChar(Ch);
  St().FStartEditChar = 0;
}

void TVynStringGrid::HandleDialogChar(TMessage& Message) {
  // Accelerators of the search footer's buttons; otherwise the character
  // goes no further.
  Message.Result = 0;
  // Without a registered step, Result stays 0.
  if (const auto& step = GridServices().HandleDialogChar) step(this, Message);
}

// ---- Scaling ------------------------------------------------------------------------------------------

void TVynStringGrid::ApplyScale(Integer M, Integer D) {
  TBaseGrid::ApplyScale(M, D);
  // Equal factors leave the fonts alone. Otherwise the sizes scale by M/D; for example, size 10
  // with M 144 and D 96 becomes 15.
  if (M == D) return;
  St().FFixedFont->SetSize(MulDiv(St().FFixedFont->Size(), M, D));
  St().FActiveCellFont->SetSize(MulDiv(St().FActiveCellFont->Size(), M, D));
}

// ---- Sizing state -------------------------------------------------------------------------------------

void TVynStringGrid::ComputeSizingState(Integer X, Integer Y, TGridState& State, Integer& Index, Integer& SizingPos,
                                        Integer& SizingOfs, TGridDrawInfo& FixedInfo) {
  // The base result can then be vetoed. The column is probed 6 pixels left of the cursor, so an
  // edge is credited to the column it ends. For example, with column 2 ending at x=100, a cursor
  // at 100 probes x=94 and asks about column 2.
  TBaseGrid::ComputeSizingState(X, Y, State, Index, SizingPos, SizingOfs, FixedInfo);
  Integer c = -1, r = -1;
  MouseToCell(X - 6, Y, c, r);
  if (r >= 0 && r < FixedRows() && c >= 0 && OnColumnSize) {
    bool allow = true;
    OnColumnSize(this, c, allow);
    if (!allow) {
      // A column veto cancels the sizing and also clears the fixed-column sizing flag.
      State = gsNormal;
      St().FSizeFixed = false;
    }
  }
  // Rows use the same veto, probed 6 pixels above the cursor and only in the fixed columns.
  MouseToCell(X, Y - 6, c, r);
  if (c >= 0 && c < FixedCols() && r >= 0 && OnRowSize) {
    bool allow = true;
    OnRowSize(this, r, allow);
    if (!allow) State = gsNormal;
  }
}
