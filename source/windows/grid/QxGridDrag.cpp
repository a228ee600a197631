// TqxCustomDBGrid: moving columns by their titles, and what follows any
// column move or column sizing.
//
// TitleDrag runs its own message loop while the grid holds the mouse
// capture. Until the pointer is more than 2 pixels from the press nothing
// happens, and a release there is an ordinary title click. Then a picture
// of the title (a group title with the titles of its columns below it)
// follows the pointer, two arrows mark where the column would land, and
// timer 1 steps the view a column every 100 ms while the pointer stays
// near an edge moving that way. The release moves the column, or the
// whole group; a grouped column only moves inside its own group, and a
// plain column dropped on a group lands before it (moving left) or after
// it (moving right). The loop takes timer 1 of the grid itself: the
// platform grid's handler would kill a timer 1 running outside its own
// states. Everything else is dispatched; a quit message is posted again.
//
// However the loop ends (a release, a lost capture, WM_CANCELMODE, an
// error) the timer is killed, the picture's last place repainted, the
// picture freed, the drag canvas given up, the orientation set back and
// the capture released.
//
// While dragging a grouped column the view steps right only while the
// group's last column is not fully in view, and left only while the
// group's first column lies left of LeftCol: the drag reaches every column
// of its group and no further.
#include <algorithm>
#include <cstdlib>

#include "platform/db/DB.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/grid/Qxdbigrd.h"

namespace {
constexpr UINT_PTR kDragTimer = 1;
constexpr UINT kDragInterval = 100;
constexpr Integer kArrowRight = 0, kArrowLeft = 1;

// A raised frame: highlight on the top and left edges, black on the right
// and bottom ones.
void RaisedFrame(TCanvas* C, const TRect& R) {
  C->Pen()->SetStyle(TPenStyle::psSolid);
  C->Pen()->SetMode(TPenMode::pmCopy);
  C->Pen()->SetWidth(1);
  C->Pen()->SetColor(clBtnHighlight);
  C->MoveTo(R.Left, R.Bottom - 1);
  C->LineTo(R.Left, R.Top);
  C->LineTo(R.Right - 1, R.Top);
  C->Pen()->SetColor(clBlack);
  C->LineTo(R.Right - 1, R.Bottom - 1);
  C->LineTo(R.Left - 1, R.Bottom - 1);
}
}  // namespace

// The state of one title drag, from the press to the end of the loop.
class TqxTitleDrag {
 public:
  TqxTitleDrag(TqxCustomDBGrid& Grid, Integer X, Integer Y) : g(Grid), x0(X), y0(Y) {}
  TqxTitleDrag(const TqxTitleDrag&) = delete;
  TqxTitleDrag& operator=(const TqxTitleDrag&) = delete;
  ~TqxTitleDrag() { Finish(); }

  void Run() {
    handle = g.Handle();
    g.ClickedOnGroupName = g.ClickedOnGroupChild = g.SkipTitleButtonClick = false;
    rightLimit = g.Width();
    g.SetMouseCapture(true);
    while (GetCapture() == handle) {
      MSG msg{};
      const BOOL got = GetMessageW(&msg, 0, 0, 0);
      if (got == 0) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return;
      }
      if (got < 0) return;
      TakePointer();
      if (msg.message == WM_MOUSEMOVE && msg.hwnd == handle) {
        Moved();
      } else if (msg.message == WM_TIMER && msg.hwnd == handle && msg.wParam == kDragTimer) {
        Tick();
      } else if (msg.message == WM_LBUTTONUP && msg.hwnd == handle) {
        if (!pending) Drop();
        ReleaseCapture();
        DispatchMessageW(&msg);
      } else {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
  }

 private:
  // The pointer in client coordinates, kept inside the client area.
  void TakePointer() {
    POINT s{};
    GetCursorPos(&s);
    const TPoint c = g.ScreenToClient(TPoint{s.X, s.Y});
    p.X = std::clamp<Integer>(c.X, 0, g.ClientWidth());
    p.Y = std::clamp<Integer>(c.Y, 0, g.ClientHeight());
  }

  String GroupOf(Integer ACol) const {
    if (ACol < g.FIndicatorOffset || ACol >= g.ColCount()) return String();
    return g.ColumnByName(g.FieldName(ACol))->GroupName();
  }

  // The first and last column of ACol's group (all its columns).
  void GroupExtent(Integer ACol, Integer& First, Integer& Last) { g.GroupNameCellRect(ACol, 0, First, Last, false); }

  void Moved() {
    if (pending) {
      if (std::abs(p.X - x0) <= 2 && std::abs(p.Y - y0) <= 2) return;
      Start();
    }
    PaintPicture();
    if (p.X > lastX) direction = 1;
    else if (p.X < lastX) direction = 2;
    lastX = p.X;
    MarkerStep(false);
  }

  void Start() {
    g.TitleClickColumn = -1;
    g.TitleClickRow = -1;
    g.TitleClickGroupTitle = false;
    g.InvalidateTitles();
    g.SkipTitleButtonClick = true;
    const TGridCoord c = g.MouseCoord(x0, y0);
    from = c.X;
    const TRect r = g.DragTitleCellRect(from, p.X, p.Y);
    if (r.Top == 0 && !GroupOf(from).empty()) g.ClickedOnGroupName = true;
    else if (r.Top > 0) g.ClickedOnGroupChild = true;
    imageTop = r.Top - g.TCustomGrid::CellRect(from, 0).Top;
    Integer w = std::max<Integer>(r.Width(), g.ColWidths(from));
    Integer cap = g.Width() - 10;
    if (g.FShowVertScrollBar) cap -= GetSystemMetrics(SM_CXHTHUMB) - 1;
    if (g.FOptions.Contains(TqxDBGridOption::dgIndicator)) cap -= g.ColWidths(0) + 2;
    w = std::max<Integer>(1, std::min(w, cap));
    const Integer h = std::max<Integer>(1, r.Height());
    grabOffset = x0 - r.Left;
    source = TRect{0, imageTop, w, imageTop + h};
    DrawPicture(w, h);
    direction = 0;
    lastX = x0;
    lastPainted = TRect{};
    SetTimer(handle, kDragTimer, kDragInterval, nullptr);
    timer = true;
    rightLimit = g.Width();
    if (ShowsHorzBar()) rightLimit -= GetSystemMetrics(SM_CXHTHUMB);
    pending = false;
    lastDrop = -1;
  }

  bool ShowsHorzBar() {
    const TScrollStyle bars = g.ScrollBars();
    if (bars != TScrollStyle::ssHorizontal && bars != TScrollStyle::ssBoth) return false;
    Integer total = 0;
    for (Integer i = 0; i < g.ColCount(); ++i) total += g.ColWidths(i);
    return total > g.Width();
  }

  // The title drawn by the grid's own cell drawing into the picture.
  void DrawPicture(Integer W, Integer H) {
    g.CaptureTitleBitmap = new TBitmap();
    g.CaptureTitleBitmap->SetWidth(W);
    g.CaptureTitleBitmap->SetHeight(imageTop + H);
    TCanvas* c = g.CaptureTitleBitmap->Canvas();
    g.UseDragCanvas = true;
    if (g.ClickedOnGroupName) {
      const Integer half = H / 2;
      g.DrawCell(from, 0, TRect{0, 0, W, half}, TGridDrawState{gdFixed});
      RaisedFrame(c, TRect{0, 0, W, half});
      Integer first = from, last = from;
      GroupExtent(from, first, last);
      Integer x = 0;
      for (Integer col = first; col <= last; ++col) {
        const TRect cell{x, half, x + g.ColWidths(col), H};
        g.DrawCell(col, 0, cell, TGridDrawState{gdFixed});
        RaisedFrame(c, cell);
        x = cell.Right;
      }
    } else {
      g.DrawCell(from, 0, source, TGridDrawState{gdFixed});
    }
    g.UseDragCanvas = false;
    RaisedFrame(c, source);
  }

  TRect PictureRect() const {
    const Integer top = imageTop + g.FDragVertOffset;
    return TRect{p.X - grabOffset, top, p.X - grabOffset + source.Width(), top + source.Height()};
  }

  // Only what the picture uncovered is repainted, then the picture goes on
  // top at its new place.
  void PaintPicture() {
    const TRect screen = PictureRect();
    if (lastPainted.Width() > 0) {
      const RECT last = lastPainted;
      ::InvalidateRect(handle, &last, FALSE);
    }
    const RECT now = screen;
    ::ValidateRect(handle, &now);
    UpdateWindow(handle);
    CopyPicture(screen);
  }

  void CopyPicture(const TRect& Screen) {
    g.TCustomControl::Canvas()->CopyRect(Screen, g.CaptureTitleBitmap->Canvas(), source);
    lastPainted = Screen;
  }

  // Where the column would land: the title under the pointer, the last
  // column when the pointer is right of it, never a fixed column. For the
  // arrows only, a group counts as one place (a grouped column stays in
  // its group).
  Integer DropColumn(bool ForMarker) {
    TGridDrawInfo info;
    g.CalcDrawInfo(info);
    const Integer last = g.ColCount() - 1;
    const TRect lastRect = g.TCustomGrid::CellRect(last, 0);
    const bool lastInView = lastRect.Right > lastRect.Left;
    const bool pastLast = g.UseRightToLeftAlignment() ? lastRect.Right < g.ClientWidth() - p.X : p.X > lastRect.Right;
    Integer t = 0;
    if (lastInView && pastLast) {
      t = last;
    } else {
      t = std::max(std::min(g.MouseCoord(p.X, 0).X, last), g.TCustomGrid::FixedCols());
    }
    if (!ForMarker) return t;
    if (g.ClickedOnGroupChild) {
      Integer first = from, end = from;
      GroupExtent(from, first, end);
      return std::clamp(t, first, end);
    }
    if (!GroupOf(t).empty()) {
      Integer first = t, end = t;
      g.GroupNameCellRect(t, 0, first, end, true);
      t = from > t ? first : end;
    }
    return t;
  }

  void MarkerStep(bool Forced) {
    TOrientation mirrored(g);
    const Integer t = DropColumn(true);
    if (t == lastDrop && !Forced) return;
    const bool indicator = g.FOptions.Contains(TqxDBGridOption::dgIndicator);
    RECT titles{0, 0, g.ClientWidth(), g.RowHeights(0)};
    if (indicator) {
      if (g.UseRightToLeftAlignment()) titles.Right -= g.ColWidths(0);
      else titles.Left += g.ColWidths(0);
    }
    ::InvalidateRect(handle, &titles, FALSE);
    const RECT picture = lastPainted;
    ::ValidateRect(handle, &picture);
    UpdateWindow(handle);
    if (g.ClickedOnGroupName && !GroupOf(from).empty() && GroupOf(t) == GroupOf(from)) return;
    lastDrop = t;
    TImageList* arrows = qxArrowImageList();
    if (!arrows || t == from) return;
    const TRect cell = g.TCustomGrid::CellRect(t, 0);
    if (cell.Right <= cell.Left) return;
    const Integer top = g.ClickedOnGroupChild ? g.TitleCellRect(from, 0).Top : 0;
    TCanvas* c = g.TCustomControl::Canvas();
    const Integer w = arrows->Width();
    if (t < from) {
      if (t >= g.FIndicatorOffset) arrows->Draw(c, cell.Left - w, top, kArrowRight);
      arrows->Draw(c, cell.Left + 1, top, kArrowLeft);
      return;
    }
    TGridDrawInfo info;
    g.CalcDrawInfo(info);
    if (t > info.Horz.LastFullVisibleCell + 1) {
      arrows->Draw(c, g.ClientWidth() - w, top, kArrowRight);
      return;
    }
    arrows->Draw(c, std::min<Integer>(cell.Right, g.ClientWidth()) - w, top, kArrowRight);
    arrows->Draw(c, cell.Right, top, kArrowLeft);
  }

  // Timer 1: one column towards the edge the pointer is pushing.
  void Tick() {
    if (!g.CaptureTitleBitmap) return;
    const Integer left = g.LeftCol();
    Integer first = from, end = from;
    if (g.ClickedOnGroupChild) GroupExtent(from, first, end);
    TGridDrawInfo info;
    g.CalcDrawInfo(info);
    Integer step = 0;
    if (p.X > rightLimit - 10 && direction == 1 && left + g.VisibleColCount() < g.ColCount()) {
      if (!g.ClickedOnGroupChild || end > info.Horz.LastFullVisibleCell) step = 1;
    } else if (p.X - 10 < g.TCustomGrid::CellRect(left, 0).Left && direction == 2 && left > g.TCustomGrid::FixedCols()) {
      if (!g.ClickedOnGroupChild || first < left) step = -1;
    }
    if (step == 0) return;
    g.SetLeftCol(left + step);
    const TRect screen = PictureRect();
    const RECT now = screen;
    ::ValidateRect(handle, &now);
    UpdateWindow(handle);
    CopyPicture(screen);
    MarkerStep(true);
  }

  void Drop() {
    StopShowing();
    const Integer t = DropColumn(false);
    g.TitleClickColumn = -1;
    if (t != from) {
      TOrientation mirrored(g);
      if (g.ClickedOnGroupName || g.ClickedOnGroupChild) MoveGroup(t);
      else if (GroupOf(t).empty()) g.MoveColumn(from, t);
      else PlaceNextToGroup(t);
    }
    g.InvalidateTitles();
  }

  void MoveGroup(Integer T) {
    if (g.ClickedOnGroupChild) {
      const Integer under = g.MouseCoord(p.X, 0).X;
      if (under >= g.FIndicatorOffset && GroupOf(under) == GroupOf(from)) g.MoveColumn(from, T);
      return;
    }
    Integer first = from, last = from;
    GroupExtent(from, first, last);
    if (T > from && T > last) {
      for (Integer c = last, to = T; c >= first; --c, --to) g.MoveColumn(c, to);
    } else if (T < from && T < first) {
      for (Integer c = first, to = T; c <= last; ++c, ++to) g.MoveColumn(c, to);
    }
  }

  void PlaceNextToGroup(Integer T) {
    Integer first = T, last = T;
    GroupExtent(T, first, last);
    const Integer to = from > T ? first : last;
    g.MoveColumn(from, to);
    TGridDrawInfo info;
    g.CalcDrawInfo(info);
    if (to < g.LeftCol()) g.SetLeftCol(std::max(to, g.TCustomGrid::FixedCols()));
    else if (to > info.Horz.LastFullVisibleCell) g.SetLeftCol(g.LeftCol() + (to - info.Horz.LastFullVisibleCell));
  }

  // The timer stops and the picture goes, its last place repainted.
  void StopShowing() {
    if (timer && g.HandleAllocated()) KillTimer(handle, kDragTimer);
    timer = false;
    if (lastPainted.Width() > 0 && g.HandleAllocated()) {
      const RECT last = lastPainted;
      ::InvalidateRect(handle, &last, FALSE);
    }
    lastPainted = TRect{};
    FreeAndNil(g.CaptureTitleBitmap);
  }

  void Finish() {
    // A grid destroyed by a message the loop dispatched took its window,
    // its timer and the picture with it.
    if (!IsWindow(handle)) return;
    StopShowing();
    g.UseDragCanvas = false;
    if (g.HandleAllocated() && GetCapture() == handle) ReleaseCapture();
  }

  // The canvas mapped right to left for the arrows and the drop, set back
  // when the scope ends.
  class TOrientation {
   public:
    explicit TOrientation(TqxCustomDBGrid& G) : grid(G), on(G.UseRightToLeftAlignment()) {
      if (on) grid.ChangeGridOrientation(true);
    }
    ~TOrientation() {
      if (on) grid.ChangeGridOrientation(false);
    }
    TOrientation(const TOrientation&) = delete;
    TOrientation& operator=(const TOrientation&) = delete;

   private:
    TqxCustomDBGrid& grid;
    bool on;
  };

  TqxCustomDBGrid& g;
  HWND handle = 0;
  Integer x0, y0;
  TPoint p{};
  bool pending = true;
  bool timer = false;
  Integer from = -1, lastDrop = -1, direction = 0, lastX = 0, grabOffset = 0, imageTop = 0, rightLimit = 0;
  TRect source{}, lastPainted{};
};

void TqxCustomDBGrid::TitleDrag(Integer X, Integer Y) {
  if (!HandleAllocated()) return;
  TqxTitleDrag drag(*this, X, Y);
  drag.Run();
}

void TqxCustomDBGrid::ColumnWasMoved(Integer FromIndex, Integer ToIndex) {
  TCustomGrid::ColumnWasMoved(FromIndex, ToIndex);
  const Integer from = FromIndex - FIndicatorOffset, to = ToIndex - FIndicatorOffset;
  if (!FUseTFields) {
    if (from >= 0 && to >= 0 && from < FSelected->Count() && to < FSelected->Count()) {
      const String line = FSelected->Strings(from);
      FSelected->Delete(from);
      FSelected->Insert(to, line);
    }
    LayoutModified();
  } else if (FDataLink->Active() && FDataLink->FieldCount() > 0) {
    TField* moved = FDataLink->GetField(from);
    TField* target = FDataLink->GetField(to);
    if (moved && target) moved->SetIndex(target->Index());
  }
  InvalidateFooter();
  if (OnColumnMoved) OnColumnMoved(this, from, to);
}

void TqxCustomDBGrid::ColumnWidthsUpdated() {
  FHintFitSizes.clear();
  TCustomGrid::ColumnWidthsUpdated();
  if (FUpdatingColWidths != 0 || !FUpdateFields || !FDataLink->Active() || !HandleAllocated()) return;
  ++FUpdateLock;
  try {
    FPaintCanvas->Font()->Assign(Font());
    const Integer cw = std::max<Integer>(1, FPaintCanvas->TextWidth(u"0"));
    auto characters = [cw](Integer Pixels) { return (Pixels - 4 + std::max<Integer>(0, cw / 2 - 3)) / cw; };
    const Integer columns = ColCount() - FIndicatorOffset;
    if (FUseTFields) {
      for (Integer i = 0; i < std::min(columns, FDataLink->FieldCount()); ++i)
        if (TField* f = FDataLink->GetField(i)) f->SetDisplayWidth(characters(ColWidths(i + FIndicatorOffset)));
    } else {
      for (Integer i = 0; i < std::min(columns, FSelected->Count()); ++i) {
        const String line = FSelected->Strings(i);
        std::vector<String> tokens;
        Integer pos = 1;
        String token;
        while (tokens.size() < 5 && pos > 0) {
          qxStrNextToken(line, u"\t", pos, token);
          tokens.push_back(token);
        }
        if (tokens.empty()) continue;
        tokens.resize(std::max<std::size_t>(tokens.size(), 3));
        String rebuilt = tokens[0] + u"\t" + IntToStr(characters(ColWidths(i + FIndicatorOffset))) + u"\t" + tokens[2];
        if (tokens.size() >= 4) rebuilt += u"\t" + tokens[3];
        if (tokens.size() >= 5) rebuilt += u"\t" + tokens[4];
        FSelected->SetStrings(i, rebuilt);
      }
    }
  } catch (...) {
    --FUpdateLock;
    throw;
  }
  --FUpdateLock;
  LayoutModified();
}
