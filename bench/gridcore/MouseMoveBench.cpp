// The string grid's mouse movement and cell hints: a sweep of mouse moves
// over a screen of markup cells with anchors against, for each point, one
// markup hit test of the cell under the pointer plus the platform string
// grid's own move handling (the hit test with the grid's parameters:
// words wrap unless EnhTextSize is set); the same sweep at 10^6 rows (the
// view near the end) against 10^2 rows; and a hint request over a 10 KB
// markup cell with HintShowLargeText against measuring that whole text
// with the markup renderer as the grid measures a cell.
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "bench/gridcore/GridUnits.h"
#include "bench/support/CpuRatios.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/render/QyrHTMLE.h"
#include "platform/core/SysUtils.h"
#include "platform/grids/Grids.h"
#include "platform/ui/Forms.h"

namespace {

constexpr int kCols = 8;
constexpr int kMoves = 400;

String AnchorCell(int r, int c) {
  return u"<a href=\"go:" + IntToStr(r) + u"\">row " + IntToStr(r) + u"</a> and <b>col</b> " + IntToStr(c);
}

// One grid per row count, its view's cells holding markup with anchors.
TVynStringGrid* MarkupGrid(int rows) {
  static std::map<int, TVynStringGrid*> grids;
  if (auto it = grids.find(rows); it != grids.end()) return it->second;
  TVynStringGrid* g = NewScreenGrid(kCols, rows);
  g->SetScrollBars(TScrollStyle::ssNone);
  g->SetDefaultColWidth(120);
  const int top = rows > 100 ? rows - 40 : 1;
  for (int r = top; r < std::min(rows, top + 40); ++r)
    for (int c = 1; c < kCols; ++c) g->SetCells(c, r, AnchorCell(r, c));
  g->SetTopRow(top);
  Application->ProcessMessages();
  return grids[rows] = g;
}

// The same screen in the platform's string grid.
TStringGrid* PlatformGrid() {
  static TStringGrid* g = [] {
    StartGridUnits();
    TForm* f = TForm::CreateNew<TForm>(Application);
    f->SetClientWidth(1024);
    f->SetClientHeight(768);
    f->Show();
    auto* p = new TStringGrid(f);
    p->SetParent(f);
    p->SetBorderStyle(TBorderStyle::bsNone);
    p->SetBounds(0, 0, 1024, 768);
    p->SetColCount(kCols);
    p->SetRowCount(100);
    p->SetDefaultColWidth(120);
    p->SetScrollBars(TScrollStyle::ssNone);
    for (int r = 1; r < 40; ++r)
      for (int c = 1; c < kCols; ++c) p->SetCells(c, r, AnchorCell(r, c));
    Application->ProcessMessages();
    return p;
  }();
  return g;
}

// A diagonal sweep across the normal cells, crossing anchors and plain text.
std::vector<TPoint> Sweep() {
  std::vector<TPoint> pts;
  for (int i = 0; i < kMoves; ++i) pts.push_back({130 + (i * 37) % 830, 30 + (i * 23) % 700});
  return pts;
}

void MoveOver(TWinControl* g, const std::vector<TPoint>& pts) {
  for (const TPoint& p : pts) g->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(p.X, p.Y));
}

// What the move must do at least: find the anchor under the pointer.
void HitTestAndPlatformMove(TStringGrid* g, const std::vector<TPoint>& pts) {
  TDrawMarkupParams p;
  for (const TPoint& pt : pts) {
    Integer c = -1, r = -1;
    g->MouseToCell(pt.X, pt.Y, c, r);
    if (c >= 0 && r >= 0) {
      p.Text = g->Cells(c, r);
      p.R = g->CellRect(c, r);
      p.XPos = pt.X;
      p.YPos = pt.Y;
      p.CheckHotSpot = true;
      // The grid's hit test wraps words unless EnhTextSize is set.
      p.WordWrap = true;
      p.AnchorVal.clear();
      DrawMarkup(g->Canvas(), p);
      benchmark::DoNotOptimize(p.AnchorVal);
    }
    g->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(pt.X, pt.Y));
  }
}

void BM_MouseMoveOverMarkup(benchmark::State& state) {
  TVynStringGrid* g = MarkupGrid(100);
  TStringGrid* ref = PlatformGrid();
  const std::vector<TPoint> pts = Sweep();
  cpuratio::CompareAlternately(
      state, [&] { MoveOver(g, pts); }, [&] { HitTestAndPlatformMove(ref, pts); });
  state.counters["moves"] = kMoves;
}

void BM_MouseMoveMillionRows(benchmark::State& state) {
  TVynStringGrid* big = MarkupGrid(1000000);
  TVynStringGrid* small = MarkupGrid(100);
  const std::vector<TPoint> pts = Sweep();
  cpuratio::CompareAlternately(
      state, [&] { MoveOver(big, pts); }, [&] { MoveOver(small, pts); });
}

// About 10 KB of markup: formatted runs and anchors.
String LargeMarkup() {
  String s;
  for (int i = 0; s.size() < 10240; ++i)
    s += u"<b>Customer " + IntToStr(i) + u"</b> lives at <i>" + IntToStr(i * 7) + u" Long Street</i>, see <a href=\"c:" +
         IntToStr(i) + u"\">card</a>. ";
  return s;
}

void BM_CellHintLargeText(benchmark::State& state) {
  TVynStringGrid* g = NewScreenGrid(4, 10);
  g->SetHintShowLargeText(true);
  const String text = LargeMarkup();
  g->SetCells(1, 1, text);
  Application->ProcessMessages();
  const TRect R = g->CellRect(1, 1);
  THintInfo info;
  info.HintControl = g;
  info.CursorPos = {R.Left + 3, R.Top + 3};
  TDrawMarkupParams m;
  m.Text = text;
  // The whole text on one unbounded line, words wrapping as the grid
  // measures a cell (EnhTextSize off): what tells whether it fits.
  m.R = TRect{0, 0, 65535, 65535};
  m.WordWrap = true;
  m.CheckHeight = true;
  cpuratio::CompareAlternately(
      state,
      [&] {
        info.HintStr.clear();
        g->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
        benchmark::DoNotOptimize(info.HintStr);
      },
      [&] {
        DrawMarkup(g->Canvas(), m);
        benchmark::DoNotOptimize(m.XSize);
      });
  state.counters["text_bytes"] = static_cast<double>(text.size() * 2);
}

}  // namespace

BENCHMARK(BM_MouseMoveOverMarkup)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MouseMoveMillionRows)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CellHintLargeText)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
