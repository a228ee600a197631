// The data-aware grid answering input on a 1024 x 768 window (about 40 rows
// by 10 columns) over client data sets of 10^2, 10^4 and 10^6 records with
// ten customer-like fields, every key and notch through the window layer's
// input queue and repainted before the next:
//   - keys: 200 x Down, 50 x PgDn, Ctrl+End, Ctrl+Home, in bursts from the
//     first record that fit in 10^2 records (so every size makes the same
//     moves); "ratio" against the same keys at 10^2, "vs_platform" against
//     the platform's data grid taking the same keys over the same set;
//   - 400 wheel notches down, in bursts of 50, compared the same way;
//   - the cell editor's picture check: Picture on a telephone mask in turns
//     with qxRegexMatch of the equivalent anchored expression ("ratio"), and
//     "*&" over letters of 10^2 and 10^4 characters, whose "per_char" ratio
//     compares the cost of a character at 10^4 with one at 10^2;
//   - mouse moves over 1000 cells whose text fits (10^4 records), and 1000
//     moves inside one cell, with dgShowCellHint against the same moves with
//     the option off, taken alternately; "cells" is the number of cells
//     whose text fits, walked in turn;
//   - a full paint with dynamic lines, a fixed column and a grouped title
//     pair against the same paint with HideAllLines, alternately;
//   - one step (8 pixels) of a title drag against one full paint of the
//     same grid, alternately.
// Ratios are of processor time (bench/support/CpuRatios.h).
#include <string>
#include <utility>
#include <vector>

#include "bench/support/CpuRatios.h"
#include "bench/support/QxGridSets.h"
#include "platform/core/FileUtils.h"
#include "platform/core/StringList.h"
#include "platform/ui/headless/Headless.h"
#include "platform/ui/winsys/Backend.h"
#include "source/windows/foundation/QxPict.h"
#include "source/windows/foundation/QxRegexBinding.h"

using cpuratio::CompareTo;
using cpuratio::Record;
using cpuratio::ThreadCpu;

namespace {

using namespace qxgridsets;

// ---- Input through the queue ----------------------------------------------------------------

using K = ui::TInputEvent::Kind;

void Put(K What, Word Vk) {
  ui::TInputEvent e;
  e.What = What;
  e.Vk = Vk;
  ui::EnqueueInput(e);
}

// One key (with Ctrl when asked), handled, then the grid repainted.
void Key(TCustomGrid* g, Word Vk, bool Ctrl = false) {
  if (Ctrl) Put(K::KeyDown, VK_CONTROL);
  Put(K::KeyDown, Vk);
  Put(K::KeyUp, Vk);
  if (Ctrl) Put(K::KeyUp, VK_CONTROL);
  Application->ProcessMessages();
  g->Update();
}

void Notch(TCustomGrid* g) {
  ui::TInputEvent e;
  e.What = K::Wheel;
  e.Delta = -120;
  e.Pos = g->ClientToScreen({kWidth / 2, kHeight / 2});
  ui::EnqueueInput(e);
  Application->ProcessMessages();
  g->Update();
}

// The keys and notches of one iteration, in bursts that each start from
// the first record (put there untimed): every burst stays inside 10^2
// records, so each size makes exactly the same moves and repaints.
struct Burst {
  int Count;
  void (*Step)(TCustomGrid*);
};

void Down(TCustomGrid* g) { Key(g, VK_DOWN); }
void PageDown(TCustomGrid* g) { Key(g, VK_NEXT); }
void EndAndHome(TCustomGrid* g) {
  Key(g, VK_END, true);
  Key(g, VK_HOME, true);
}

// 200 x Down as 4 x 50; 50 x PgDn as 25 x 2 (two pages of about 44 rows);
// Ctrl+End and Ctrl+Home once.
const std::vector<std::pair<int, Burst>> kKeys = {{4, {50, &Down}}, {25, {2, &PageDown}}, {1, {1, &EndAndHome}}};
// 400 notches as 8 x 50.
const std::vector<std::pair<int, Burst>> kWheel = {{8, {50, &Notch}}};

std::string Name(const std::string& prefix, const char* what, int records) {
  return prefix + what + "/" + std::to_string(records);
}

// Also prints each kind of burst's share of the time ("share_0", ...), to
// tell which keys a ratio comes from.
void Sequence(benchmark::State& state, Bound& b, const std::string& prefix, const char* what,
              const std::vector<std::pair<int, Burst>>& bursts) {
  const int records = static_cast<int>(state.range(0));
  TClientDataSet* cds = Use(b, records);
  std::vector<double> spent(bursts.size());
  for (auto _ : state) {
    for (std::size_t k = 0; k < bursts.size(); ++k)
      for (int r = 0; r < bursts[k].first; ++r) {
        cds->First();
        b.Grid->Update();
        const Burst one = bursts[k].second;
        spent[k] += cpuratio::Seconds([&] {
          for (int i = 0; i < one.Count; ++i) one.Step(b.Grid);
        });
        if (cds->RecNo() == 1 && one.Step != &EndAndHome) {
          state.SkipWithError("the input did not reach the grid");
          return;
        }
      }
  }
  double total = 0;
  for (double t : spent) total += t;
  if (bursts.size() > 1)
    for (std::size_t k = 0; k < spent.size(); ++k) state.counters["share_" + std::to_string(k)] = spent[k] / total;
  const std::string key = Name(prefix, what, records);
  Record(state, key, total, Name(prefix, what, 100));
  if (prefix == "qx-") CompareTo(state, key, Name("db-", what, records), "vs_platform");
}

void BM_PlatformKeys(benchmark::State& state) { Sequence(state, PlatformBound(), "db-", "keys", kKeys); }
void BM_QxKeys(benchmark::State& state) { Sequence(state, QxBound(), "qx-", "keys", kKeys); }
void BM_PlatformWheel(benchmark::State& state) { Sequence(state, PlatformBound(), "db-", "wheel", kWheel); }
void BM_QxWheel(benchmark::State& state) { Sequence(state, QxBound(), "qx-", "wheel", kWheel); }

// ---- Hover and hints -------------------------------------------------------------------------

void MouseAt(TCustomGrid* g, K What, TPoint Client) {
  ui::TInputEvent e;
  e.What = What;
  e.Pos = g->ClientToScreen(Client);
  ui::EnqueueInput(e);
}

void MoveTo(TCustomGrid* g, TPoint Client) {
  MouseAt(g, K::MouseMove, Client);
  Application->ProcessMessages();
  g->Update();
}

// Counts the moves that reach the grid and the hint windows it makes: a
// cell whose text fits makes none.
struct HintCount : TObject {
  int Made = 0;
  long Moves = 0;
  void Created(TObject*, TqxGridHintWindow*, TField*, TRect, bool&, Integer&, Integer&, bool&) { ++Made; }
  void Moved(TObject*, TShiftState, Integer, Integer) { ++Moves; }
};

TPoint Centre(TqxDBGrid* g, Integer Col, Integer Row) {
  const TRect r = g->CellRect(Col, Row);
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// The centres of the data cells whose text fits, found by moving over every
// cell once with the hints on.
std::vector<TPoint> FittingCells(TqxDBGrid* g, HintCount& Count) {
  std::vector<TPoint> cells;
  for (Integer row = g->TitleOffset(); row < g->RowCount(); ++row)
    for (Integer col = g->IndicatorOffset(); col < g->ColCount(); ++col) {
      const TRect r = g->CellRect(col, row);
      if (r.Bottom >= kHeight || r.Right >= kWidth || r.Right <= r.Left) continue;
      const int before = Count.Made;
      MoveTo(g, Centre(g, col, row));
      if (Count.Made == before) cells.push_back(Centre(g, col, row));
    }
  return cells;
}

// Case 0: 1000 moves, each to the next cell whose text fits; case 1: 1000
// moves of a pixel to and fro inside one such cell.
void BM_HintMoves(benchmark::State& state) {
  Bound& b = QxBound();
  Use(b, 10000);
  auto* g = static_cast<TqxDBGrid*>(b.Grid);
  HintCount count;
  g->OnCreateHintWindow = TqxCreateGridHintWindowEvent(&count, &HintCount::Created);
  g->OnMouseMove = TMouseMoveEvent(&count, &HintCount::Moved);
  // The windows of the other cases lie at the same place on the screen.
  b.Form->BringToFront();
  Application->ProcessMessages();
  const TqxDBGridOptions off = g->Options() - TqxDBGridOptions{TqxDBGridOption::dgShowCellHint};
  const TqxDBGridOptions on = off + TqxDBGridOptions{TqxDBGridOption::dgShowCellHint};
  g->SetOptions(on);
  std::vector<TPoint> cells = FittingCells(g, count);
  std::vector<TPoint> moves;
  if (state.range(0) == 0) {
    for (int i = 0; !cells.empty() && i < 1000; ++i) moves.push_back(cells[static_cast<std::size_t>(i) % cells.size()]);
  } else if (!cells.empty()) {
    for (int i = 0; i < 1000; ++i) moves.push_back({cells[0].X + (i % 4) - 2, cells[0].Y + (i % 2)});
  }
  const int made = count.Made;
  count.Moves = 0;
  // Ours (the hints on) and the reference (off) alternately, the option
  // set and the grid repainted untimed, after one untimed round of each.
  const auto sweep = [&] {
    for (const TPoint& p : moves) MoveTo(g, p);
  };
  const auto with = [&](TqxDBGridOptions options) {
    g->SetOptions(options);
    g->Update();
    return cpuratio::Seconds(sweep);
  };
  if (cells.size() < 2) {
    state.SkipWithError("no cells whose text fits");
  } else {
    std::vector<double> ours, ref;
    with(on);
    with(off);
    for (auto _ : state) {
      ours.push_back(with(on));
      ref.push_back(with(off));
      state.SetIterationTime(ours.back());
    }
    state.counters["ours_ms"] = cpuratio::Median(ours) * 1e3;
    state.counters["ref_ms"] = cpuratio::Median(ref) * 1e3;
    state.counters["ratio"] = cpuratio::Median(ours) / cpuratio::Median(ref);
    if (count.Made != made) state.SkipWithError("a moved-over text did not fit");
    // Every timed and untimed sweep of both sides.
    if (count.Moves < static_cast<long>(moves.size()) * 2 * (state.iterations() + 1))
      state.SkipWithError("the moves did not reach the grid");
  }
  state.counters["cells"] = static_cast<double>(cells.size());
  g->SetOptions(off);
  g->OnCreateHintWindow = nullptr;
  g->OnMouseMove = nullptr;
}

// ---- Lines -------------------------------------------------------------------------------------

// A grid of its own over 10^4 records: the first data column fixed and the
// code and the name grouped under one title, dynamic lines on white.
void BM_LinesPaint(benchmark::State& state) {
  static Bound lined = [] {
    Bound b = MakeBound<TqxDBGrid>();
    auto* g = static_cast<TqxDBGrid*>(b.Grid);
    g->SetUseTFields(false);
    TStringList selected;
    for (const char16_t* line : {u"ID\t7\t編號", u"CODE\t8\t代碼\tF\t客戶", u"NAME\t16\t名稱\tF\t客戶",
                                 u"ADDRESS\t22\t地址", u"PHONE\t11\t電話", u"CITY\t5\t城市", u"CONTACT\t7\t聯絡人",
                                 u"AMOUNT\t10\t金額", u"JOINED\t10\t日期", u"NOTE\t10\t備註"})
      selected.Add(line);
    g->SetSelected(&selected);
    g->SetTitleLines(2);
    g->SetFixedCols(1);
    g->SetLineStyle(TqxGridLineStyle::glsDynamic);
    return b;
  }();
  auto* g = static_cast<TqxDBGrid*>(lined.Grid);
  QxBound().Source->SetDataSet(nullptr);
  PlatformBound().Source->SetDataSet(nullptr);
  lined.Form->Show();
  lined.Source->SetDataSet(SetOf(10000));
  g->Update();
  const auto paint = [g](bool hide) {
    return [g, hide] {
      g->SetHideAllLines(hide);
      for (int i = 0; i < 10; ++i) {
        g->Invalidate();
        g->Update();
      }
    };
  };
  cpuratio::CompareAlternately(state, paint(false), paint(true));
  g->SetHideAllLines(false);
  lined.Source->SetDataSet(nullptr);
  // Out of the way of the input of the cases after it.
  lined.Form->Hide();
}

// ---- Title drag ------------------------------------------------------------------------------

// Seconds per step of a title drag of Steps moves of 8 pixels to and fro
// in the middle of the grid (no scrolling), each handled by the drag's own
// loop: the moves and the release are idle steps of that loop, the time
// taken from the step after the first move (the picture made) to the step
// after the last. False when the grid moved no column back into place or
// the loop did not take the moves.
bool DragSteps(TCustomGrid* g, int Steps, double& PerStep) {
  // Pressed 10 pixels off the last press, so that the press is never the
  // second of a double click.
  static int turn = 0;
  const TRect t = g->CellRect(4, 0);
  const TPoint press{(t.Left + t.Right) / 2 - 10 * (turn++ % 2), (t.Top + t.Bottom) / 2};
  const TPoint a{press.X + 40, press.Y}, b{press.X + 48, press.Y};
  ui::THeadlessBackend* back = ui::HeadlessBackend();
  double t0 = 0, t1 = 0;
  int taken = 0;
  back->WhenIdle(nullptr, [&] { MouseAt(g, K::MouseMove, a); });
  back->WhenIdle(nullptr, [&] {
    t0 = ThreadCpu();
    MouseAt(g, K::MouseMove, b);
  });
  for (int i = 1; i < Steps; ++i)
    back->WhenIdle(nullptr, [&, i] {
      ++taken;
      MouseAt(g, K::MouseMove, i % 2 ? a : b);
    });
  back->WhenIdle(nullptr, [&] {
    t1 = ThreadCpu();
    ++taken;
    // Released where it was pressed: no column moves.
    MouseAt(g, K::MouseMove, press);
  });
  back->WhenIdle(nullptr, [&] { MouseAt(g, K::MouseUp, press); });
  MouseAt(g, K::MouseMove, press);
  MouseAt(g, K::MouseDown, press);
  Application->ProcessMessages();
  g->Update();
  PerStep = (t1 - t0) / Steps;
  return taken == Steps && back->PendingSteps() == 0;
}

void BM_TitleDragStep(benchmark::State& state) {
  Bound& b = QxBound();
  Use(b, 100);
  auto* g = static_cast<TqxDBGrid*>(b.Grid);
  g->SetTitleButtons(true);
  b.Form->BringToFront();
  Application->ProcessMessages();
  std::vector<String> before;
  for (Integer c = 1; c < g->ColCount(); ++c) before.push_back(g->FieldName(c));
  constexpr int kSteps = 40, kPaints = 10;
  std::vector<double> ours, ref;
  bool fine = true;
  const auto paint = [&] {
    const double t0 = ThreadCpu();
    for (int i = 0; i < kPaints; ++i) {
      g->Invalidate();
      g->Update();
    }
    return (ThreadCpu() - t0) / kPaints;
  };
  double step = 0;
  fine = DragSteps(g, kSteps, step) && fine;
  paint();
  for (auto _ : state) {
    fine = DragSteps(g, kSteps, step) && fine;
    ours.push_back(step);
    ref.push_back(paint());
    state.SetIterationTime(step);
  }
  std::vector<String> after;
  for (Integer c = 1; c < g->ColCount(); ++c) after.push_back(g->FieldName(c));
  g->SetTitleButtons(false);
  if (!fine || before != after) {
    state.SkipWithError("the drag loop did not take the steps, or moved a column");
    return;
  }
  state.counters["ours_ms"] = cpuratio::Median(ours) * 1e3;
  state.counters["ref_ms"] = cpuratio::Median(ref) * 1e3;
  state.counters["ratio"] = cpuratio::Median(ours) / cpuratio::Median(ref);
}

// ---- The picture against the regular expression ---------------------------------------------

bool RegexReady() {
  static const bool ready = [] {
    SetProgramFolder(Utf8ToString(FERROWICK_QXREGEX_FOLDER));
    return qxRegexMatch(u"[0-9]", false, u"1");
  }();
  return ready;
}

// A picture and its anchored expression over one text (the library matches
// the whole text).
struct MaskCase {
  const char* Name;
  const char16_t* Picture;
  const char16_t* Expression;
  String Text;
};

MaskCase Mask(int which) {
  if (which == 0) return {"phone", u"##-####-####", u"[0-9]{2}-[0-9]{4}-[0-9]{4}", u"02-2345-6789"};
  const int n = which == 1 ? 100 : 10000;
  String text;
  for (int i = 0; i < n; ++i) text += static_cast<Char>(u'A' + i % 26);
  return {which == 1 ? "letters-100" : "letters-10000", u"*&", u"[A-Za-z]*", text};
}

// Picture in turns with qxRegexMatch of the same text, Calls of each per
// timed round (one call of the short texts takes microseconds).
void BM_Picture(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const MaskCase m = Mask(which);
  if (!RegexReady()) {
    state.SkipWithError("libQXREGEX.so not found");
    return;
  }
  const int calls = which == 2 ? 10 : 1000;
  TqxPictureValidator v(m.Picture, false);
  bool all = true, regexAll = true;
  cpuratio::CompareAlternately(
      state,
      [&] {
        for (int i = 0; i < calls; ++i) {
          String s = m.Text;
          all = v.Picture(s, false) == prComplete && all;
        }
      },
      [&] {
        for (int i = 0; i < calls; ++i) regexAll = qxRegexMatch(m.Expression, false, m.Text) && regexAll;
      });
  // The cost of a character at 10^4 against one at 10^2.
  static double perCharAt100 = 0;
  const double perChar = state.counters["ours_ms"] / calls / static_cast<double>(m.Text.size());
  if (which == 1) perCharAt100 = perChar;
  if (which == 2 && perCharAt100 > 0) state.counters["per_char"] = perChar / perCharAt100;
  if (!all) state.SkipWithError("the picture refused its text");
  if (!regexAll) state.SkipWithError("the expression refused its text");
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : {100, 10000, 1000000}) b->Arg(n);
  // Three rounds each: one round is under a second, and the machine is shared.
  b->Unit(benchmark::kMillisecond)->Iterations(3);
}

}  // namespace

BENCHMARK(BM_PlatformKeys)->Apply(Sizes);
BENCHMARK(BM_QxKeys)->Apply(Sizes);
BENCHMARK(BM_PlatformWheel)->Apply(Sizes);
BENCHMARK(BM_QxWheel)->Apply(Sizes);
BENCHMARK(BM_HintMoves)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_LinesPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_TitleDragStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_Picture)->Arg(0)->Arg(1)->Arg(2)->Iterations(20)->UseManualTime()->Unit(benchmark::kMicrosecond);
