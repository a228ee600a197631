// TCustomGrid: keys, characters, the mouse (selecting, sizing, moving),
// timer 1, focus, and the messages that carry them.
#include <algorithm>

#include "platform/grids/Grids.h"
#include "platform/ui/Forms.h"

namespace {
// Timer 1 ticks every 60 ms while selecting or moving, and scrolls the view one cell per tick
// while the pointer is outside it.
constexpr UINT_PTR kScrollTimer = 1;
constexpr UINT kScrollInterval = 60;
}  // namespace

BEGIN_MESSAGE_MAP(TCustomGrid)
  MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode)
  MESSAGE_HANDLER(WM_CHAR, WMChar)
  MESSAGE_HANDLER(WM_COMMAND, WMCommand)
  MESSAGE_HANDLER(WM_HSCROLL, WMHScroll)
  MESSAGE_HANDLER(WM_VSCROLL, WMVScroll)
  MESSAGE_HANDLER(WM_SIZE, WMSize)
  MESSAGE_HANDLER(WM_TIMER, WMTimer)
  MESSAGE_HANDLER(WM_SETCURSOR, WMSetCursor)
  MESSAGE_HANDLER(WM_SETFOCUS, WMSetFocus)
  MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus)
  MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd)
  MESSAGE_HANDLER(WM_CANCELMODE, WMCancelMode)
  MESSAGE_HANDLER(WM_CAPTURECHANGED, WMCaptureChanged)
  MESSAGE_HANDLER(WM_LBUTTONUP, WMLButtonUp)
  MESSAGE_HANDLER(CM_CANCELMODE, CMCancelMode)
  MESSAGE_HANDLER(CM_DESIGNHITTEST, CMDesignHitTest)
  MESSAGE_HANDLER(CM_CTL3DCHANGED, CMCtl3DChanged)
END_MESSAGE_MAP

// ---- Keys ------------------------------------------------------------------------------------

bool TCustomGrid::GridAcceptsKey(Word, TShiftState) { return true; }

// The inherited handler runs first and may set Key to 0 to consume it, and GridAcceptsKey can
// refuse a key.
void TCustomGrid::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key == 0 || !GridAcceptsKey(Key, Shift)) return;
  if (Key == VK_F2) {
    SetEditorMode(true);
    if (inplaceEdit_ && inplaceEdit_->Visible()) inplaceEdit_->Deselect();
    return;
  }
  if (Key == VK_ESCAPE) {
    // Escape restores the text the editor was loaded with and sends it to the cell through
    // UpdateText. With goAlwaysShowEditor the editor stays open with its text selected; otherwise
    // it is hidden.
    if (editorMode_ && editorLoaded_ && inplaceEdit_) {
      inplaceEdit_->SetText(loadedText_);
      UpdateText();
      if (options_.Contains(goAlwaysShowEditor)) inplaceEdit_->SelectAll();
      else HideEditor();
    }
    return;
  }
  TGridDrawInfo info;
  CalcDrawInfo(info);
  const Integer pageRows = std::max(1, info.Vert.LastFullVisibleCell - info.Vert.FirstGridCell + 1);
  const bool ctrl = Shift.Contains(ssCtrl), rowSelect = options_.Contains(goRowSelect);
  // The new current cell and the new view are worked out separately. Ctrl+Up/Down and, with
  // goRowSelect, Left/Right move only the view, while PgUp/PgDn move both by the number of wholly
  // shown rows.
  TGridCoord cur = current_, view = topLeft_;
  switch (Key) {
    case VK_UP:
      if (ctrl) --view.Y;
      else --cur.Y;
      break;
    case VK_DOWN:
      if (ctrl) ++view.Y;
      else ++cur.Y;
      break;
    case VK_LEFT:
      if (rowSelect) --view.X;
      else --cur.X;
      break;
    case VK_RIGHT:
      if (rowSelect) ++view.X;
      else ++cur.X;
      break;
    case VK_PRIOR:
      // Ctrl+PgUp and Ctrl+PgDn go to the first or last wholly shown row without scrolling.
      if (ctrl) {
        cur.Y = info.Vert.FirstGridCell;
      } else {
        cur.Y -= pageRows;
        view.Y -= pageRows;
      }
      break;
    case VK_NEXT:
      if (ctrl) {
        cur.Y = info.Vert.LastFullVisibleCell;
      } else {
        cur.Y += pageRows;
        view.Y += pageRows;
      }
      break;
    case VK_HOME:
      if (ctrl) cur = {fixedCols_, fixedRows_};
      else if (rowSelect) cur.Y = fixedRows_;
      else cur.X = fixedCols_;
      break;
    case VK_END:
      if (ctrl) cur = {colCount_ - 1, rowCount_ - 1};
      else if (rowSelect) cur.Y = rowCount_ - 1;
      else cur.X = colCount_ - 1;
      break;
    case VK_TAB: {
      // With goTabs off or Alt held, the method returns with Key unchanged.
      if (!options_.Contains(goTabs) || Shift.Contains(ssAlt)) return;
      // The next (previous) column that is a tab stop, wrapping rows.
      const Integer step = Shift.Contains(ssShift) ? -1 : 1;
      TGridCoord c = cur;
      bool found = false;
      // Steps one column at a time, wrapping to the first scrolling column of the next row and
      // from the last row to the first scrolling row, and backwards likewise. Tab stops depend on
      // the column only, so 2 * colCount steps try every column. With four columns and one fixed,
      // Tab at column 3 of row 2 goes to column 1 of row 3 if that column is a stop.
      for (Integer n = 0; n < 2 * colCount_ && !found; ++n) {
        c.X += step;
        if (c.X >= colCount_) {
          c.X = fixedCols_;
          if (++c.Y >= rowCount_) c.Y = fixedRows_;
        } else if (c.X < fixedCols_) {
          c.X = colCount_ - 1;
          if (--c.Y < fixedRows_) c.Y = rowCount_ - 1;
        }
        found = TabStops(c.X);
      }
      if (!found) return;
      cur = c;
      Shift -= ssShift;  // Shift+Tab walks back; it does not keep the anchor
      break;
    }
    default:
      return;
  }
  // The current cell is held within the scrolling cells, so Up at the first scrolling row stays
  // there.
  cur.X = std::clamp(cur.X, fixedCols_, colCount_ - 1);
  cur.Y = std::clamp(cur.Y, fixedRows_, rowCount_ - 1);
  // Shift with goRangeSelect passes false, the same rule MouseDown uses. Tab has cleared ssShift
  // above, so it always passes true.
  if (!(cur == current_)) FocusCell(cur.X, cur.Y, !(Shift.Contains(ssShift) && options_.Contains(goRangeSelect)));
  if (!(view == TGridCoord{info.Horz.FirstGridCell, info.Vert.FirstGridCell})) MoveTopLeft(view.X, view.Y);
}

void TCustomGrid::KeyPress(Char& Key) {
  TCustomControl::KeyPress(Key);
  // Enter toggles the editor unless it is always shown, and is set to 0 so that nothing else
  // handles it.
  if (Key == u'\r' && !options_.Contains(goAlwaysShowEditor)) {
    if (editorMode_) HideEditor();
    else ShowEditor();
    Key = 0;
  }
}

void TCustomGrid::WMGetDlgCode(TWMGetDlgCode& Message) {
  // Tells the dialog manager which keys the grid keeps, so dialog navigation leaves them alone:
  // arrows always, Tab with goTabs and characters with goEditing.
  Message.Result = DLGC_WANTARROWS;
  if (options_.Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
  if (options_.Contains(goEditing)) Message.Result |= DLGC_WANTCHARS;
}

// Typed characters open the editor with the character, and go on to an
// open editor in the order they came, so that an input method's commit of
// several characters lands whole.
void TCustomGrid::WMChar(TWMKey& Message) {
  const Char ch = static_cast<Char>(Message.CharCode());
  // Backspace (8) and printable characters (32 and up) are taken only with goEditing. The editor
  // is shown when it is closed, not loaded, or loaded for another cell; without a visible loaded
  // editor the character goes to the inherited handling.
  if (options_.Contains(goEditing) && (ch == 8 || ch >= 32)) {
    if (!editorMode_ || !editorLoaded_ || inplaceCol_ != current_.X || inplaceRow_ != current_.Y) ShowEditor();
    if (inplaceEdit_ && editorLoaded_ && inplaceEdit_->Visible()) {
      SendMessageW(inplaceEdit_->Handle(), WM_CHAR, Message.WParam, Message.LParam);
      return;
    }
  }
  InheritedMessage(Message);
}

// EN_CHANGE of the editor: the editor's own Change first (through the
// reflected command), then the text goes to the cell it was loaded for.
void TCustomGrid::WMCommand(TWMCommand& Message) {
  InheritedMessage(Message);
  if (inplaceEdit_ && inplaceEdit_->HandleAllocated() && Message.Ctl() == inplaceEdit_->Handle() &&
      Message.NotifyCode() == EN_CHANGE)
    UpdateText();
}

bool TCustomGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  // The row moves one down only when the inherited handler leaves the wheel unhandled, and it
  // stops at the last row. The wheel counts as handled either way.
  if (!TCustomControl::DoMouseWheelDown(Shift, MousePos) && current_.Y < rowCount_ - 1) SetRow(current_.Y + 1);
  return true;
}

bool TCustomGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  // Works like the downward wheel, but stops at the first scrolling row.
  if (!TCustomControl::DoMouseWheelUp(Shift, MousePos) && current_.Y > fixedRows_) SetRow(current_.Y - 1);
  return true;
}

// ---- Focus ------------------------------------------------------------------------------------

void TCustomGrid::WMSetFocus(TWMSetFocus& Message) {
  InheritedMessage(Message);
  // Focus coming back from the in-place editor needs nothing. Otherwise the selection is
  // repainted, and the editor is shown with goAlwaysShowEditor or updated if it is open.
  const bool fromEditor = inplaceEdit_ && inplaceEdit_->HandleAllocated() && Message.FocusedWnd() == inplaceEdit_->Handle();
  if (fromEditor) return;
  InvalidateSelection();
  if (options_.Contains(goAlwaysShowEditor)) ShowEditor();
  else if (editorMode_) UpdateEdit(false);
}

void TCustomGrid::WMKillFocus(TWMKillFocus& Message) {
  InheritedMessage(Message);
  InvalidateSelection();
}

// Reports the background as erased so that Windows never erases it; the grid's invalidations
// likewise pass FALSE for erasing.
void TCustomGrid::WMEraseBkgnd(TWMEraseBkgnd& Message) { Message.Result = 1; }

// ---- Mouse --------------------------------------------------------------------------------------

void TCustomGrid::ComputeSizingState(Integer X, Integer Y, TGridState& State, Integer& Index, Integer& SizingPos,
                                     Integer& SizingOfs, TGridDrawInfo& FixedInfo) {
  // Column borders count only inside the fixed rows, and row borders only inside the fixed
  // columns. Columns are tried first, so a point on both sizes the column.
  State = gsNormal;
  Index = -1;
  // A point p is on the border B behind a cell when B - d <= p <= B +
  // max(lw, 7) - d.
  auto hit = [](const TGridAxisDrawInfo& a, Integer p, Integer& index, Integer& border) {
    const Integer lw = a.EffectiveLineWidth, d = lw <= 6 ? (7 - lw) / 2 : 0, w = std::max(lw, 7);
    auto test = [&](Integer i, Integer pos) {
      const Integer b = pos + a.GetExtent(i);
      if (b - d <= p && p <= b + w - d) {
        index = i;
        border = b;
        return true;
      }
      return false;
    };
    Integer pos = 0;
    // Fixed cells are tested before the shown scrolling cells; the first border hit wins, and the
    // cell before it is the one sized.
    for (Integer i = 0; i < a.FixedCellCount; ++i) {
      if (test(i, pos)) return true;
      pos += a.GetExtent(i) + lw;
    }
    pos = a.FixedBoundary;
    for (Integer i = a.FirstGridCell; i < a.GridCellCount && pos < a.GridExtent; ++i) {
      if (test(i, pos)) return true;
      pos += a.GetExtent(i) + lw;
    }
    return false;
  };
  const Integer x = MirrorX(X);
  Integer border = 0;
  if (options_.Contains(goColSizing) && Y >= 0 && Y < FixedInfo.Vert.FixedBoundary && hit(FixedInfo.Horz, x, Index, border)) {
    State = gsColSizing;
    SizingPos = border;
    SizingOfs = border - x;
  } else if (options_.Contains(goRowSizing) && x >= 0 && x < FixedInfo.Horz.FixedBoundary &&
             hit(FixedInfo.Vert, Y, Index, border)) {
    State = gsRowSizing;
    SizingPos = border;
    SizingOfs = border - Y;
  }
}

void TCustomGrid::DrawSizingLine(const TGridDrawInfo& DrawInfo) { DrawSizingLineAt(DrawInfo, gridState_, sizingPos_); }

// Draws with an XOR pen, so drawing the same line twice restores the pixels, and callers erase at
// the old position before drawing at the new one. In right-to-left layout on a canvas not already
// mirrored, the orientation is switched for the drawing, since positions come through MirrorX.
void TCustomGrid::DrawSizingLineAt(const TGridDrawInfo& DrawInfo, TGridState State, Integer Pos) {
  TCanvas* c = Canvas();
  TPen saved;
  saved.Assign(c->Pen());
  const bool mirror = UseRightToLeftAlignment() && !canvasMirrored_;
  if (mirror) ChangeGridOrientation(true);
  c->Pen()->SetStyle(TPenStyle::psDot);
  c->Pen()->SetMode(TPenMode::pmXor);
  c->Pen()->SetColor(clWhite);
  c->Pen()->SetWidth(1);
  if (State == gsRowSizing) {
    c->MoveTo(0, Pos);
    c->LineTo(DrawInfo.Horz.GridBoundary, Pos);
  } else {
    c->MoveTo(Pos, 0);
    c->LineTo(Pos, DrawInfo.Vert.GridBoundary);
  }
  c->SetPen(&saved);
  if (mirror) ChangeGridOrientation(false);
}

// The drop place of a move: an inverted bar at the boundary where the
// moved row or column would land. Drawing it twice removes it.
void TCustomGrid::DrawMoveMarker() {
  // With no move under way, or with the target off screen, nothing is drawn and markerShown_ stays
  // as it was.
  if (moveIndex_ < 0) return;
  TGridDrawInfo info;
  CalcDrawInfo(info);
  const bool cols = gridState_ == gsColMoving;
  const TGridAxisDrawInfo& a = cols ? info.Horz : info.Vert;
  const Integer start = CellStart(a, movePos_);
  if (start < 0) return;
  // Moving forward, the bar goes after the target cell; moving back, before it. A target at 83
  // with width 30 puts it at 113, covering 112 to 115. Only columns are mirrored in right-to-left
  // layout.
  const Integer edge = movePos_ > moveIndex_ ? start + a.GetExtent(movePos_) : start;
  TRect r = cols ? TRect{edge - 1, 0, edge + 2, info.Vert.GridBoundary} : TRect{0, edge - 1, info.Horz.GridBoundary, edge + 2};
  if (cols && UseRightToLeftAlignment()) r = TRect{ClientWidth() - r.Right, r.Top, ClientWidth() - r.Left, r.Bottom};
  // DSTINVERT makes a second draw at the same place remove the bar, and markerShown_ flips with
  // each draw to keep track.
  PatBlt(Canvas()->Handle(), r.Left, r.Top, r.Width(), r.Height(), DSTINVERT);
  markerShown_ = !markerShown_;
}

void TCustomGrid::StopTimer() {
  if (timerRunning_ && HandleAllocated()) KillTimer(Handle(), kScrollTimer);
  // The flag is cleared even without a window, so a second call does nothing.
  timerRunning_ = false;
}

// Ends selecting, sizing or moving without applying it: the line or marker
// is erased, the timer stops and the capture goes.
void TCustomGrid::CancelMode() {
  // The line or marker is erased while gridState_ and the positions still describe it, since
  // drawing reads them. The capture is released only when a state was under way.
  const TGridState state = gridState_;
  if (state == gsColSizing || state == gsRowSizing) {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    if (HandleAllocated()) DrawSizingLine(info);
  } else if ((state == gsColMoving || state == gsRowMoving) && markerShown_ && HandleAllocated()) {
    DrawMoveMarker();
  }
  gridState_ = gsNormal;
  markerShown_ = false;
  moveIndex_ = -1;
  StopTimer();
  if (state != gsNormal && MouseCapture()) SetMouseCapture(false);
}

void TCustomGrid::WMCancelMode(TWMCancelMode& Message) {
  CancelMode();
  InheritedMessage(Message);
}

void TCustomGrid::CMCancelMode(TMessage& Message) {
  CancelMode();
  InheritedMessage(Message);
}

// Losing the capture ends any state, except the release that ends it the
// ordinary way (the button-up releases the capture before MouseUp runs).
void TCustomGrid::WMCaptureChanged(TMessage& Message) {
  // LParam names the window gaining the capture; only a capture taken by another window, outside a
  // button-up, cancels.
  if (!inButtonUp_ && static_cast<HWND>(Message.LParam) != (HandleAllocated() ? Handle() : HWND(0))) CancelMode();
  InheritedMessage(Message);
}

void TCustomGrid::WMLButtonUp(TWMMouse& Message) {
  // Covers the inherited handling that calls MouseUp, and is cleared on the exception path too.
  inButtonUp_ = true;
  try {
    InheritedMessage(Message);
  } catch (...) {
    inButtonUp_ = false;
    throw;
  }
  inButtonUp_ = false;
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // wasActive lets a click on the current cell open the editor only when the grid or its editor
  // already had focus. If focus cannot be taken, the capture is released and the click goes no
  // further.
  const bool wasActive = HandleAllocated() && (Focused() || (inplaceEdit_ && inplaceEdit_->Focused()));
  if (!ComponentState().Contains(TComponentStateItem::csDesigning) && (CanFocus() || !GetParentForm(this))) {
    if (!wasActive) SetFocus();
    if (!Focused() && !(inplaceEdit_ && inplaceEdit_->Focused())) {
      SetMouseCapture(false);
      return;
    }
  }
  if (Button == TMouseButton::mbLeft && Shift.Contains(ssDouble)) {
    DblClick();
  } else if (Button == TMouseButton::mbLeft && gridState_ == gsNormal) {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    TGridState state = gsNormal;
    Integer index = -1, pos = 0, ofs = 0;
    ComputeSizingState(X, Y, state, index, pos, ofs, info);
    // A border wins over the cell under it. sizingStart_ is the border less the cell's size, so
    // the new size is the line position less sizingStart_: border 51 for width 30 gives 21, and a
    // release at 71 sizes the cell to 50.
    if (state == gsColSizing || state == gsRowSizing) {
      gridState_ = state;
      sizingIndex_ = index;
      sizingPos_ = pos;
      sizingOfs_ = ofs;
      sizingStart_ = pos - (state == gsColSizing ? ColWidths(index) : RowHeights(index));
      DrawSizingLine(info);
    } else {
      const TGridCoord cell = MouseCoord(X, Y);
      if (cell.X >= 0 && cell.Y >= 0) {
        // A column moves from a header in the fixed rows over a scrolling column, and a row from a
        // header in the fixed columns; fixed cells never move.
        const bool moveCol = options_.Contains(goColMoving) && cell.Y < fixedRows_ && cell.X >= fixedCols_;
        const bool moveRow = options_.Contains(goRowMoving) && cell.X < fixedCols_ && cell.Y >= fixedRows_;
        if (moveCol || moveRow) {
          gridState_ = moveCol ? gsColMoving : gsRowMoving;
          moveIndex_ = movePos_ = moveCol ? cell.X : cell.Y;
          markerShown_ = false;
          DrawMoveMarker();
          SetTimer(Handle(), kScrollTimer, kScrollInterval, nullptr);
          timerRunning_ = true;
        } else if (cell.X >= fixedCols_ && cell.Y >= fixedRows_) {
          if (options_.Contains(goEditing) && cell == current_ && wasActive) {
            ShowEditor();
          } else {
            gridState_ = gsSelecting;
            SetTimer(Handle(), kScrollTimer, kScrollInterval, nullptr);
            timerRunning_ = true;
            try {
              // If FocusCell throws, the state, the timer and the capture are ended before the
              // exception goes on.
              FocusCell(cell.X, cell.Y, !(Shift.Contains(ssShift) && options_.Contains(goRangeSelect)));
            } catch (...) {
              CancelMode();
              throw;
            }
          }
        }
      }
    }
  }
  // The inherited MouseDown runs after the grid's state is set, on every path except the early
  // focus return.
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  switch (gridState_) {
    case gsSelecting: {
      const TGridCoord cell = MouseCoord(X, Y);
      // The selection follows only onto scrolling cells; without goRangeSelect the current cell
      // just moves.
      if (cell.X >= fixedCols_ && cell.Y >= fixedRows_ && !(cell == current_)) {
        try {
          FocusCell(cell.X, cell.Y, !options_.Contains(goRangeSelect));
        } catch (...) {
          CancelMode();
          throw;
        }
      }
      break;
    }
    case gsColSizing:
    case gsRowSizing: {
      TGridDrawInfo info;
      CalcDrawInfo(info);
      DrawSizingLine(info);
      // The line is erased at the old place first; the new place is the pointer plus the offset
      // kept from the press.
      sizingPos_ = (gridState_ == gsColSizing ? MirrorX(X) : Y) + sizingOfs_;
      DrawSizingLine(info);
      break;
    }
    case gsColMoving:
    case gsRowMoving: {
      const TGridCoord cell = MouseCoord(X, Y);
      const bool cols = gridState_ == gsColMoving;
      const Integer target = cols ? cell.X : cell.Y;
      // Only scrolling cells are targets; a pointer off the grid gives -1 and leaves the marker
      // where it is.
      if (target >= (cols ? fixedCols_ : fixedRows_) && target != movePos_) {
        if (markerShown_) DrawMoveMarker();
        movePos_ = target;
        DrawMoveMarker();
      }
      break;
    }
    default:
      break;
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  const TGridState state = gridState_;
  switch (state) {
    case gsSelecting:
      MouseMove(Shift, X, Y);
      StopTimer();
      gridState_ = gsNormal;
      break;
    case gsColSizing:
    case gsRowSizing: {
      TGridDrawInfo info;
      CalcDrawInfo(info);
      DrawSizingLine(info);
      gridState_ = gsNormal;
      const Integer size = sizingPos_ - sizingStart_;
      // A size of 1 pixel or less is ignored, and the cell keeps its size.
      if (size > 1) {
        if (state == gsColSizing) SetColWidths(sizingIndex_, size);
        else SetRowHeights(sizingIndex_, size);
      }
      break;
    }
    case gsColMoving:
    case gsRowMoving: {
      if (markerShown_) DrawMoveMarker();
      StopTimer();
      gridState_ = gsNormal;
      const Integer from = moveIndex_, to = movePos_;
      // moveIndex_ is reset first, so any DrawMoveMarker reached during MoveColumn or MoveRow
      // draws nothing. Dropping on the starting cell moves nothing.
      moveIndex_ = -1;
      if (from >= 0 && to >= 0 && from != to) {
        if (state == gsColMoving) MoveColumn(from, to);
        else MoveRow(from, to);
      }
      break;
    }
    default:
      break;
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

// The timer carries no mouse position, so the pointer is read from the screen. Inside the fixed
// cells means back and at or past FullVisBoundary means forward. Column moves drop the vertical
// directions and row moves the horizontal ones.
TGridScrollDirection TCustomGrid::PointerDirections() {
  POINT p{};
  GetCursorPos(&p);
  const TPoint c = ScreenToClient(TPoint{p.X, p.Y});
  TGridDrawInfo info;
  CalcDrawInfo(info);
  const Integer x = MirrorX(c.X);
  TGridScrollDirection d;
  if (x < info.Horz.FixedBoundary) d += sdLeft;
  else if (x >= info.Horz.FullVisBoundary) d += sdRight;
  if (c.Y < info.Vert.FixedBoundary) d += sdUp;
  else if (c.Y >= info.Vert.FullVisBoundary) d += sdDown;
  if (gridState_ == gsColMoving) d = d - TGridScrollDirection{sdUp, sdDown};
  if (gridState_ == gsRowMoving) d = d - TGridScrollDirection{sdLeft, sdRight};
  return d;
}

void TCustomGrid::WMTimer(TMessage& Message) {
  if (Message.TimerID() != kScrollTimer) {
    InheritedMessage(Message);
    return;
  }
  const TGridState s = gridState_;
  // A tick that arrives after the state ended kills the timer.
  if (s != gsSelecting && s != gsColMoving && s != gsRowMoving) {
    if (HandleAllocated()) KillTimer(Handle(), kScrollTimer);
    timerRunning_ = false;
    return;
  }
  const TGridScrollDirection d = PointerDirections();
  if (!d.Empty()) TimedScroll(d);
}

void TCustomGrid::TimedScroll(TGridScrollDirection Direction) {
  const TGridState s = gridState_;
  if (s != gsSelecting && s != gsColMoving && s != gsRowMoving) return;
  TGridDrawInfo info;
  CalcDrawInfo(info);
  TGridCoord view = topLeft_;
  if (Direction.Contains(sdLeft)) --view.X;
  else if (Direction.Contains(sdRight)) ++view.X;
  if (Direction.Contains(sdUp)) --view.Y;
  else if (Direction.Contains(sdDown)) ++view.Y;
  const bool marker = markerShown_;
  // The marker is erased before the view scrolls, since ScrollPixels moves pixels and would carry
  // the bar along. Update repaints the uncovered part before the marker is drawn again.
  if (marker) DrawMoveMarker();
  const TGridCoord before = topLeft_;
  MoveTopLeft(view.X, view.Y);
  if (!(topLeft_ == before)) Update();
  CalcDrawInfo(info);
  // The cell at the edge the view moved towards comes along.
  TGridCoord cell = s == gsSelecting ? current_ : TGridCoord{movePos_, movePos_};
  // For a move only the moved axis's coordinate is read, so movePos_ fills both. On an axis that
  // scrolled, the cell goes to the edge it scrolled towards, using the layout after the move: the
  // new first cell going back, the last wholly shown one going forward.
  if (topLeft_.X != before.X) cell.X = Direction.Contains(sdLeft) ? topLeft_.X : info.Horz.LastFullVisibleCell;
  if (topLeft_.Y != before.Y) cell.Y = Direction.Contains(sdUp) ? topLeft_.Y : info.Vert.LastFullVisibleCell;
  if (s == gsSelecting) {
    if (!(cell == current_)) {
      try {
        MoveCurrent(cell.X, cell.Y, !options_.Contains(goRangeSelect), false, true);
      } catch (...) {
        CancelMode();
        throw;
      }
    }
  } else {
    movePos_ = s == gsColMoving ? cell.X : cell.Y;
    // Cleared because the bar was erased above, so this draw leaves it shown.
    markerShown_ = false;
    DrawMoveMarker();
  }
}

void TCustomGrid::WMSetCursor(TWMSetCursor& Message) {
  // The split cursors show over a sizing border when idle and anywhere during a sizing drag;
  // Result 1 keeps the default cursor from replacing them.
  if (Message.HitTest() == HTCLIENT && HandleAllocated() && Message.CursorWnd() == Handle()) {
    TGridState state = gridState_;
    if (state == gsNormal) {
      POINT p{};
      GetCursorPos(&p);
      const TPoint c = ScreenToClient(TPoint{p.X, p.Y});
      TGridDrawInfo info;
      CalcDrawInfo(info);
      Integer index = -1, pos = 0, ofs = 0;
      ComputeSizingState(c.X, c.Y, state, index, pos, ofs, info);
    }
    if (state == gsColSizing || state == gsRowSizing) {
      ::SetCursor(Screen->Cursors(state == gsColSizing ? crHSplit : crVSplit));
      Message.Result = 1;
      return;
    }
  }
  InheritedMessage(Message);
}

void TCustomGrid::CMDesignHitTest(TMessage& Message) {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  TGridState state = gsNormal;
  Integer index = -1, pos = 0, ofs = 0;
  const TPoint p = LParamToPoint(Message.LParam);
  ComputeSizingState(p.X, p.Y, state, index, pos, ofs, info);
  // At design time, a Result of 1 on a sizing border lets the grid take the mouse, so rows and
  // columns can be sized in the designer.
  Message.Result = state == gsColSizing || state == gsRowSizing ? 1 : 0;
}
