// The drop-down framework's hot paths, each against a reference measured in
// the same run (processor time, ratios through CpuRatios.h):
//  - the item selector's layout (UpdateItemsPosition) with plain and markup
//    captions at 10^2, 10^3 and 10^4 items: the time per item against the
//    time per item at 10^2 (aim: at most 1.5x at 10^4);
//  - a paint of the visible part of a 10^4-item selector scrolled to its
//    middle, against the same at 10^2 items (aim: at most 1.2x);
//  - one LookupItem over 10^4 markup captions, against a scan of the same
//    captions already plain and upper-cased with a plain prefix test (aim:
//    at most 3x);
//  - opening the drop-down (DoShowDropDown) with header, footer and a
//    selector of 100 items up to its first paint, against showing a plain
//    borderless form of the same size holding the same selector (aim: at
//    most 1.5x);
//  - 1,000 keystrokes into an etMoney edit, regrouping each time, against
//    the same into an etString edit (aim: at most 2x).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/gridlib_editors/EditorUnits.h"
#include "bench/support/CpuRatios.h"
#include "gridlib/editors/VynDropDown.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"

namespace {

String Caption(Integer i, bool Markup) {
  const String n = IntToStr(100000 + i).substr(1);
  return Markup ? u"<b>Item</b> <font color=\"clRed\">" + n + u"</font> <i>of the list</i>"
                : u"Item " + n + u" of the list";
}

// A container on a shown form with Count items.
TVynCustomItemSelector* Selector(TForm*& Form, Integer Count, bool Markup, Integer Width = 220, Integer Height = 300) {
  Form = TForm::CreateNew<TForm>(Application);
  Form->SetBounds(0, 0, Width + 40, Height + 40);
  auto* s = new TVynCustomItemSelector(Form);
  s->SetParent(Form);
  s->SetBounds(10, 10, Width, Height);
  s->Items()->BeginUpdate();
  for (Integer i = 0; i < Count; ++i) s->Items()->Add()->SetCaption(Caption(i, Markup));
  s->Items()->EndUpdate();
  Form->Show();
  Application->ProcessMessages();
  return s;
}

std::string Key(const char* What, bool Markup, Integer Count) {
  return std::string(What) + (Markup ? "/markup/" : "/plain/") + std::to_string(Count);
}

// ---- Layout ----

void BM_SelectorLayout(benchmark::State& state) {
  StartEditorUnits();
  const bool markup = state.range(0) != 0;
  const auto count = static_cast<Integer>(state.range(1));
  TForm* form = nullptr;
  TVynCustomItemSelector* s = Selector(form, count, markup);
  TCustomItemSelector* panel = s->SelectorPanel();
  double cpu = 0;
  for (auto _ : state) cpu += cpuratio::Seconds([&] { panel->UpdateItemsPosition(); });
  // Per item: the ratio is of the time per item against that at 10^2.
  cpuratio::Record(state, Key("layout", markup, count), cpu / count, Key("layout", markup, 100));
  state.counters["us_per_item"] = cpu / count / static_cast<double>(state.iterations()) * 1e6;
  form->Free();
}
BENCHMARK(BM_SelectorLayout)
    ->ArgsProduct({{0, 1}, {100, 1000, 10000}})
    ->ArgNames({"markup", "items"})
    ->Unit(benchmark::kMillisecond);

// ---- Paint ----

void BM_SelectorPaint(benchmark::State& state) {
  StartEditorUnits();
  const auto count = static_cast<Integer>(state.range(0));
  TForm* form = nullptr;
  TVynCustomItemSelector* s = Selector(form, count, false);
  s->ScrollItemInView(count / 2);
  Application->ProcessMessages();
  const HWND h = s->SelectorPanel()->Handle();
  double cpu = 0;
  for (auto _ : state) {
    cpu += cpuratio::Seconds([&] {
      s->SelectorPanel()->Invalidate();
      UpdateWindow(h);
    });
  }
  cpuratio::Record(state, "paint/" + std::to_string(count), cpu, "paint/100");
  form->Free();
}
BENCHMARK(BM_SelectorPaint)->Arg(100)->Arg(10000)->ArgName("items");

// ---- Type-ahead ----

void BM_LookupItem(benchmark::State& state) {
  StartEditorUnits();
  constexpr Integer count = 10000;
  TForm* form = nullptr;
  TVynCustomItemSelector* s = Selector(form, count, true);
  // The last item: the whole list is compared.
  const String wanted = u"ITEM 09999";
  std::vector<String> plain;
  for (Integer i = 0; i < count; ++i) plain.push_back(AnsiUpperCase(Caption(i, false)));
  Integer found = -1;
  cpuratio::CompareAlternately(
      state, [&] { benchmark::DoNotOptimize(s->LookupItem(wanted)); },
      [&] {
        for (Integer i = 0; i < count; ++i)
          if (plain[static_cast<std::size_t>(i)].compare(0, wanted.size(), wanted) == 0) {
            found = i;
            break;
          }
        benchmark::DoNotOptimize(found);
      });
  if (s->ItemIndex() != count - 1) state.SkipWithError("the lookup did not find the last item");
  form->Free();
}
BENCHMARK(BM_LookupItem)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- Opening ----

class TBenchDropDown : public TVynCustomDropDown {
 public:
  explicit TBenchDropDown(TComponent* AOwner) : TVynCustomDropDown(AOwner) {
    List = new TVynCustomItemSelector(this);
    List->SetBounds(0, 0, 220, 300);
    SetControl(List);
    List->SetParent(DropDownForm());
    for (Integer i = 0; i < 100; ++i) List->Items()->Add()->SetCaption(::Caption(i, false));
    DropDownHeader()->SetVisible(true);
    DropDownFooter()->SetVisible(true);
  }
  using TVynCustomDropDown::DoHideDropDown;
  using TVynCustomDropDown::DoShowDropDown;
  using TVynCustomDropDown::DropDownForm;
  TVynCustomItemSelector* List;
};

void BM_Opening(benchmark::State& state) {
  StartEditorUnits();
  TForm* form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(0, 0, 400, 200);
  auto* d = new TBenchDropDown(form);
  d->SetParent(form);
  d->SetBounds(10, 10, 200, 21);
  form->Show();
  d->SetFocus();
  Application->ProcessMessages();
  d->DoShowDropDown();
  const TRect bounds = d->DropDownForm()->BoundsRect();
  d->DoHideDropDown(false);
  Application->ProcessMessages();

  TForm* plain = TForm::CreateNew<TForm>(Application);
  plain->SetBorderStyle(TFormBorderStyle::bsNone);
  plain->SetBoundsRect(bounds);
  auto* list = new TVynCustomItemSelector(plain);
  list->SetParent(plain);
  list->SetAlign(TAlign::alClient);
  for (Integer i = 0; i < 100; ++i) list->Items()->Add()->SetCaption(Caption(i, false));

  std::vector<double> ours, ref;
  for (auto _ : state) {
    ours.push_back(cpuratio::Seconds([&] {
      d->DoShowDropDown();
      UpdateWindow(d->DropDownForm()->Handle());
    }));
    if (!d->DroppedDown() || !d->DropDownForm()->Visible()) {
      state.SkipWithError("the drop-down did not open");
      break;
    }
    d->DoHideDropDown(false);
    Application->ProcessMessages();
    ref.push_back(cpuratio::Seconds([&] {
      plain->Show();
      UpdateWindow(plain->Handle());
    }));
    plain->Hide();
    Application->ProcessMessages();
    state.SetIterationTime(ours.back());
  }
  state.counters["ours_ms"] = cpuratio::Median(ours) * 1e3;
  state.counters["ref_ms"] = cpuratio::Median(ref) * 1e3;
  state.counters["ratio"] = cpuratio::Median(ours) / cpuratio::Median(ref);
  plain->Free();
  form->Free();
}
BENCHMARK(BM_Opening)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- Typing ----

class TTypingDropDown : public TVynCustomDropDown {
 public:
  explicit TTypingDropDown(TComponent* AOwner) : TVynCustomDropDown(AOwner) {}
  using TVynCustomDropDown::SetEditType;
  using TVynCustomDropDown::SetPrecision;
  using TVynCustomDropDown::SetTextDirect;
};

void BM_TypingMoney(benchmark::State& state) {
  StartEditorUnits();
  TForm* form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(0, 0, 400, 200);
  TTypingDropDown* edits[2];
  for (int i = 0; i < 2; ++i) {
    edits[i] = new TTypingDropDown(form);
    edits[i]->SetParent(form);
    edits[i]->SetBounds(10, 10 + 30 * i, 300, 21);
    edits[i]->SetPrecision(2);
  }
  edits[0]->SetEditType(TDropDownEditType::etMoney);
  edits[1]->SetEditType(TDropDownEditType::etString);
  form->Show();
  Application->ProcessMessages();
  // A hundred numbers of ten keys each, every one into an emptied edit.
  static const char16_t keys[] = u"12345678.9";
  String typed;
  const auto type = [&](TTypingDropDown* e) {
    e->SetFocus();
    const HWND h = e->Handle();
    for (int n = 0; n < 100; ++n) {
      e->SetTextDirect(u"");
      for (int k = 0; k < 10; ++k) SendMessageW(h, WM_CHAR, keys[k], 0);
    }
    if (e == edits[0]) typed = e->Text();
  };
  cpuratio::CompareAlternately(
      state, [&] { type(edits[0]); }, [&] { type(edits[1]); });
  if (typed != u"12,345,678.9") state.SkipWithError(("the money edit did not regroup: " + StringToUtf8(typed)).c_str());
  form->Free();
}
BENCHMARK(BM_TypingMoney)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
