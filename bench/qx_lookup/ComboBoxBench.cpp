// The data-aware combo box with 10^4 items (the customers' Chinese names of
// LookupData.h, made in memory), against its references in the same run,
// alternately, in processor time ("ratio"; the aim in "aim"):
//  - ApplyList (0) and F4's DropDown until the list is painted (1), with
//    10^2 history entries and a most-recent block of 5 on top, against
//    filling a TListBox with the same strings the list ends with, the
//    list shown (second argument 0) or hidden with its window made, as the
//    combo's list is while ApplyList fills it (1). Aim 1.5.
//  - ShowMatchText: the first character of a name near the start, the
//    middle or the end, or found nowhere, committed by the input method
//    into the closed combo, completed, against an upper-cased prefix scan
//    of the same strings for that character. Aim 1.5.
#include <string>

#include "bench/qx_lookup/LookupBench.h"
#include "bench/qx_lookup/LookupData.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/edits/Qxdbcomb.h"

namespace {

using namespace lookupbench;

constexpr int kItems = 10000, kHistory = 100;

// A combo box of kItems names on a form of its own, focused, closed.
struct BoxForm {
  TForm* Form = nullptr;
  TqxDBComboBox* Box = nullptr;

  explicit BoxForm(bool History) {
    Start();
    Form = headlessform::MakeForm(640, 480);
    Box = new TqxDBComboBox(Form);
    Box->SetBounds(10, 10, 200, 22);
    Box->SetParent(Form);
    Box->Items()->BeginUpdate();
    for (int i = 0; i < kItems; ++i) Box->Items()->Add(lookupdata::NameOf(i));
    Box->Items()->EndUpdate();
    if (History) {
      TqxHistoryList* h = Box->HistoryList();
      h->SetEnabled(true);
      h->SetMRUEnabled(true);
      h->SetMRUMaxSize(5);
      for (int i = 0; i < kHistory; ++i) h->List()->Add(u"常用客戶" + IntToStr(i));
    }
    Application->ProcessMessages();
    Box->SetFocus();
    Application->ProcessMessages();
  }
  ~BoxForm() {
    Form->Free();
    Application->ProcessMessages();
  }
  BoxForm(const BoxForm&) = delete;
  BoxForm& operator=(const BoxForm&) = delete;
};

void BM_ComboList(benchmark::State& state) {
  const bool dropDown = state.range(0) != 0;
  const bool hidden = state.range(1) != 0;
  BoxForm f(true);
  f.Box->ApplyList();
  // The reference list holds what the combo's list ends with.
  std::vector<String> strings;
  TStrings* listed = f.Box->Listbox()->Items();
  for (Integer i = 0; i < listed->Count(); ++i) strings.push_back(listed->Strings(i));
  auto* plain = new TListBox(f.Form);
  plain->SetBounds(300, 10, 200, 200);
  plain->SetParent(f.Form);
  if (hidden) {
    plain->SetVisible(false);
    plain->HandleNeeded();
  }
  Application->ProcessMessages();
  bool shown = true;
  Alternate(state,
            {[&] {
               if (f.Box->DroppedDown()) Key(VK_ESCAPE);
             },
             [&] {
               if (!dropDown) return f.Box->ApplyList();
               Key(VK_F4);
               f.Box->Listbox()->Update();
               shown = shown && f.Box->DroppedDown();
             }},
            {[] {},
             [&] {
               TStrings* items = plain->Items();
               items->Clear();
               for (const String& s : strings) items->Add(s);
             }});
  if (f.Box->DroppedDown()) Key(VK_ESCAPE);
  if (!shown) return state.SkipWithError("the list did not drop down");
  if (static_cast<std::size_t>(plain->Items()->Count()) != strings.size())
    return state.SkipWithError("the reference list was not filled");
  state.counters["entries"] = static_cast<double>(strings.size());
  state.counters["aim"] = 1.5;
  state.SetLabel(std::string(dropDown ? "DropDown" : "ApplyList") + (hidden ? "/hidden" : ""));
}

void BM_ComboMatch(benchmark::State& state) {
  const auto where = static_cast<lookupdata::Where>(state.range(0));
  const String typed = lookupdata::Searched(where, kItems, 1);
  // The first name beginning with that character.
  const String expected =
      where == lookupdata::kNowhere ? typed : lookupdata::NameOf(lookupdata::RowAt(where, kItems) / 1000 * 1000);
  BoxForm f(false);
  f.Box->SetShowMatchText(true);
  std::vector<String> strings;
  for (int i = 0; i < kItems; ++i) strings.push_back(lookupdata::NameOf(i));
  bool completed = true;
  Integer found = -1;
  // Each commit goes into an empty edit: a commit that leaves the text as
  // it was searches nothing.
  Alternate(state,
            {[&] { f.Box->SetText(String()); },
             [&] {
               Commit(typed);
               completed = completed && f.Box->Text() == expected;
             }},
            {[] {},
             [&] {
               const String key = AnsiUpperCase(typed);
               found = -1;
               for (std::size_t i = 0; i < strings.size(); ++i)
                 if (AnsiUpperCase(strings[i]).starts_with(key)) {
                   found = static_cast<Integer>(i);
                   break;
                 }
               benchmark::DoNotOptimize(found);
             }});
  if (!completed) return state.SkipWithError("the text was not completed with the first matching name");
  state.counters["aim"] = 1.5;
  state.SetLabel(lookupdata::kWhereNames[where]);
}

}  // namespace

BENCHMARK(BM_ComboList)->ArgsProduct({{0, 1}, {0, 1}})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComboMatch)
    ->DenseRange(lookupdata::kStart, lookupdata::kNowhere)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
