// Lookup completion in the plain in-place editor: typing 100 characters
// into an open editor with 10,000 lookup items (the last one the only item
// the typed text matches, so every key scans the whole list and completes),
// against typing the same characters with lookup off plus a plain
// upper-cased prefix scan of the same list per character. Keys go to the
// editor's window as key-down, character and key-up messages. The two run
// in turns (CompareAlternatelyFrom); prints "ratio" (processor time).
#include <benchmark/benchmark.h>

#include "bench/gridcore/GridUnits.h"
#include "bench/support/CpuRatios.h"
#include "gridlib/core/VynGrid.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"

namespace {

constexpr int kItems = 10000, kTyped = 100;

String Typed() {
  String s;
  for (int i = 0; i < kTyped; ++i) s += static_cast<Char>(u'a' + i % 26);
  return s;
}

// A shown grid with its plain editor open on cell (1, 1) and the items.
TVynStringGrid* EditingGrid() {
  static TVynStringGrid* g = [] {
    TVynStringGrid* grid = NewScreenGrid(5, 10);
    grid->SetOptions(grid->Options() + goEditing);
    for (int i = 0; i < kItems - 1; ++i) grid->LookupItems()->Add(u"Item " + IntToStr(i) + String(100, u'x'));
    grid->LookupItems()->Add(Typed() + u"tail");
    grid->SetFocus();
    SendMessageW(grid->Handle(), WM_KEYDOWN, VK_F2, 0);
    return grid;
  }();
  return g;
}

void TypeAll(TVynInplaceEdit* e) {
  e->SetText(String());
  const HWND h = e->Handle();
  for (Char c : Typed()) {
    const WPARAM vk = static_cast<WPARAM>(c - u'a' + 'A');
    SendMessageW(h, WM_KEYDOWN, vk, 0);
    SendMessageW(h, WM_CHAR, c, 0);
    SendMessageW(h, WM_KEYUP, vk, 0);
  }
}

// The reference's own work per character: the first item whose upper-cased
// start equals the upper-cased text typed so far.
Integer PrefixScan(TStrings* items, const String& typed) {
  const String p = AnsiUpperCase(typed);
  for (Integer i = 0; i < items->Count(); ++i) {
    const String item = items->Strings(i);
    if (item.size() >= p.size() && AnsiUpperCase(StringView(item).substr(0, p.size())) == p) return i;
  }
  return -1;
}

// Both sides type into the same editor: ours with lookup on, the reference
// with it off and the scan after.
void BM_TypingWithLookup(benchmark::State& state) {
  TVynStringGrid* g = EditingGrid();
  TVynInplaceEdit* e = g->NormalEdit();
  const String typed = Typed();
  String completed;
  cpuratio::CompareAlternatelyFrom(
      state, [&] { g->SetLookup(true); },
      [&] {
        TypeAll(e);
        completed = e->Text();
      },
      [&] { g->SetLookup(false); },
      [&] {
        TypeAll(e);
        Integer found = 0;
        for (int n = 1; n <= kTyped; ++n) found += PrefixScan(g->LookupItems(), typed.substr(0, n));
        benchmark::DoNotOptimize(found);
      });
  if (completed != typed + u"tail") state.SkipWithError("the typed text was not completed");
}

}  // namespace

BENCHMARK(BM_TypingWithLookup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
