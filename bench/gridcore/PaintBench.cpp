// The string grid's cell painting: one full paint of a 1024 x 768 grid of
// six-character texts (look glStandard, no graphics) at 10^6 rows with the
// view at the top, the middle and the end against the same screen at 10^2
// rows, the same screen against its cells drawn straight through Cairo and
// Pango, and a mixed screen (look glXP, a check-box column, a node column
// with tree lines, Chinese markup, progress bars) against the plain one;
// the paint at 10^6 rows with 10^4 of them hidden and the disjunct row
// selection on against the same paint without hidden rows; a screen of
// rich-text cells against the same texts as plain cells; and measuring
// 10^4 plain cells against DrawText with DT_CALCRECT of the same texts.
#include <benchmark/benchmark.h>

#include <map>
#include <tuple>

#include "bench/gridcore/GridUnits.h"
#include "bench/support/CpuRatios.h"
#include "bench/support/RawGridPainter.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/render/GridRenderUnits.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"

namespace {

constexpr int kCols = 16;

enum class Screen { Plain, Mixed, Hidden, Rich, RichAsPlain };

// About 200 characters in bold and coloured runs, Chinese included; as
// rich text or as its plain characters.
String RichText(int r, bool rich) {
  String plain;
  for (int i = 0; plain.size() < 190; ++i) plain += u"客戶資料 row " + IntToStr(r) + u" part " + IntToStr(i) + u" ";
  if (!rich) return plain;
  return u"{\\rtf1\\ansi{\\colortbl;\\red200\\green0\\blue0;}{\\b " + plain.substr(0, 60) + u"}{\\cf1 " +
         plain.substr(60, 70) + u"}" + plain.substr(130) + u"}";
}

// One grid per (rows, first row of the view, screen), made once.
TVynStringGrid* Grid(int rows, int top, Screen screen) {
  static std::map<std::tuple<int, int, Screen>, TVynStringGrid*> grids;
  auto it = grids.find({rows, top, screen});
  if (it != grids.end()) return it->second;
  TVynStringGrid* g = NewScreenGrid(kCols, rows);
  g->SetScrollBars(TScrollStyle::ssNone);
  // The hidden-rows screen is the plain one with rows hidden, so it keeps
  // the plain look: only the hidden rows and the selection may differ.
  const bool plainLook = screen == Screen::Plain || screen == Screen::Hidden;
  g->SetLook(plainLook ? TGridLook::glStandard : TGridLook::glXP);
  const int first = std::max(1, top);
  for (int r = first; r < std::min(rows, first + 40); ++r)
    for (int c = 0; c < kCols; ++c) g->SetCells(c, r, u"cell" + IntToStr((r + c) % 90 + 10));
  if (screen == Screen::Mixed) {
    for (int r = first; r < std::min(rows, first + 40); ++r) {
      g->AddCheckBox(2, r, r % 2 == 0, false);
      g->SetCells(3, r, u"<b>客戶</b> 資料 " + IntToStr(r % 100));
      g->AddProgress(4, r, clNavy, clWhite);
      g->SetCells(4, r, IntToStr(r % 100));
    }
    for (int r = first; r + 5 < std::min(rows, first + 40); r += 6) g->AddNode(r, 5);
  }
  if (screen == Screen::Rich || screen == Screen::RichAsPlain) {
    // 100 cells: ten columns of ten tall rows.
    g->SetDefaultRowHeight(60);
    g->SetDefaultColWidth(100);
    for (int r = first; r < first + 10; ++r)
      for (int c = 1; c <= 10; ++c) g->SetCells(c, r, RichText(r * 10 + c, screen == Screen::Rich));
  }
  if (screen == Screen::Hidden) {
    // 10^4 rows hidden, spread below the view.
    g->MouseActions()->SetDisjunctRowSelect(true);
    g->MouseActions()->SetRowSelectPersistent(true);
    for (int i = 0; i < 10000; ++i) g->HideRow(rows - 2 - i * 50);
  }
  g->SetTopRow(first);
  Application->ProcessMessages();
  return grids[{rows, top, screen}] = g;
}

void Paint(TVynStringGrid* g) {
  g->Invalidate();
  g->Update();
}

void Compare(benchmark::State& state, TVynStringGrid* ours, TVynStringGrid* reference) {
  cpuratio::CompareAlternately(
      state, [&] { Paint(ours); }, [&] { Paint(reference); });
}

// 10^6 rows, the view at the top (0), the middle (1) or the end (2),
// against 10^2 rows.
void BM_PaintMillionRows(benchmark::State& state) {
  const int tops[] = {1, 500000, 999960};
  Compare(state, Grid(1000000, tops[state.range(0)], Screen::Plain), Grid(100, 1, Screen::Plain));
}

// The plain screen at 10^2 rows against the same visible cells and texts
// drawn straight through Cairo and Pango.
void BM_PaintVsRaw(benchmark::State& state) {
  TVynStringGrid* g = Grid(100, 1, Screen::Plain);
  const rawgrid::Scene scene = rawgrid::SceneOf(g);
  rawgrid::RawPainter raw(scene);
  cpuratio::CompareAlternately(
      state, [&] { Paint(g); }, [&] { raw.Paint(); });
  state.counters["cells"] = static_cast<double>(scene.Cells.size());
}

void BM_PaintMixedScreen(benchmark::State& state) {
  Compare(state, Grid(100, 1, Screen::Mixed), Grid(100, 1, Screen::Plain));
}

void BM_PaintHiddenRows(benchmark::State& state) {
  Compare(state, Grid(1000000, 1, Screen::Hidden), Grid(1000000, 1, Screen::Plain));
}

void BM_PaintRichTextCells(benchmark::State& state) {
  Compare(state, Grid(100, 1, Screen::Rich), Grid(100, 1, Screen::RichAsPlain));
}

// CalcCellTextSize of 10^4 plain cells against DrawText with DT_CALCRECT.
void BM_MeasureCells(benchmark::State& state) {
  TVynStringGrid* g = Grid(10001, 1, Screen::Plain);
  static bool filled = false;
  if (!filled) {
    filled = true;
    for (int r = 1; r <= 10000; ++r) g->SetCells(1, r, u"客戶 cell " + IntToStr(r));
  }
  HDC dc = g->Canvas()->Handle();
  SelectObject(dc, g->Font()->Handle());
  cpuratio::CompareAlternately(
      state,
      [&] {
        for (int r = 1; r <= 10000; ++r) benchmark::DoNotOptimize(g->CalcCellTextSize(1, 1, r, false, false));
      },
      [&] {
        for (int r = 1; r <= 10000; ++r) {
          const String t = g->Cells(1, r);
          RECT rc{0, 0, 1000, 0};
          DrawTextW(dc, t.data(), static_cast<int>(t.size()), &rc, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
          benchmark::DoNotOptimize(rc);
        }
      });
}

// A 1 KB RTF document loaded into the grid's rich edit, laid out and drawn
// (DrawRichTextCell), against DrawText of its plain text in the same
// rectangle.
void BM_RichEditAlone(benchmark::State& state) {
  TVynStringGrid* g = Grid(100, 1, Screen::RichAsPlain);
  String rtf = u"{\\rtf1\\ansi{\\colortbl;\\red200\\green0\\blue0;}", plain;
  for (int i = 0; rtf.size() < 1000; ++i) {
    const String part = u"客戶資料 paragraph " + IntToStr(i) + u" with words ";
    rtf += i % 2 ? u"{\\b " + part + u"}" : u"{\\cf1 " + part + u"}";
    plain += part;
  }
  rtf += u"}";
  g->SetCells(1, 0, rtf);
  const TRect R = Rect(0, 0, 600, 400);
  TCanvas* C = g->Canvas();
  cpuratio::CompareAlternately(
      state, [&] { g->DrawRichTextCell(1, 0, R, C); },
      [&] {
        RECT rc = R;
        DrawTextW(C->Handle(), plain.data(), static_cast<int>(plain.size()), &rc, DT_WORDBREAK | DT_NOPREFIX);
      });
}

}  // namespace

BENCHMARK(BM_RichEditAlone)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintHiddenRows)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintRichTextCells)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureCells)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintMillionRows)->DenseRange(0, 2)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintVsRaw)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintMixedScreen)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
