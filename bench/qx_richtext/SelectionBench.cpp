// A selection change in the rich edit's editor window: the caret moved
// between two neighbouring paragraphs in the middle of the document, one
// bold, centred and with tab stops, the other plain, so that every move
// changes the command states (buttons, combos) and the ruler's markers;
// the messages it leaves (the ruler's and the bars' drawing) handled
// before the clock stops. A document of 10^5 Chinese paragraphs against
// the same at 10^2. Processor time of the thread; "ratio" is the large
// document against the small one.
#include <benchmark/benchmark.h>

#include <iterator>
#include <string>

#include "bench/qx_richtext/EditorWindowStep.h"
#include "bench/support/CpuRatios.h"
#include "bench/support/HeadlessForm.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Forms.h"
#include "source/windows/edits/QxEdits.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/richtext/QxRichText.h"
#include "source/windows/richtext/qxrich.h"
#include "source/windows/richtext/qxriched.h"

namespace {

// Every paragraph the same length, so that paragraph I starts at I * kStep
// (a paragraph break is one character in the control).
constexpr char16_t kParagraph[] = u"客戶資料的說明文字，台北市中正區重慶南路一段。";
constexpr Integer kStep = static_cast<Integer>(std::size(kParagraph) - 1) + 1;

// A shown rich edit of Count paragraphs, the middle one formatted.
TqxDBRichEdit* MakeCaller(Integer Count) {
  static bool started = [] {
    InitializeQxIntl();
    InitializeQxEdits();
    InitializeQxRichText();
    return true;
  }();
  (void)started;
  TForm* form = headlessform::MakeForm(600, 400);
  auto* e = new TqxDBRichEdit(form);
  static_cast<TControl*>(e)->SetParent(form);
  e->SetBounds(0, 0, 500, 300);
  String text;
  text.reserve(static_cast<std::size_t>(Count * kStep));
  for (Integer i = 0; i < Count; ++i) text += (i > 0 ? u"\r\n" : u"") + String(kParagraph);
  e->Lines()->SetText(text);
  const Integer mid = Count / 2;
  e->SetSelStart(mid * kStep);
  e->SetSelLength(kStep - 1);
  e->SetBold(true);
  const Integer tabs[] = {720, 1440, 2880};
  e->SetParaFormat(
      {TqxRichEditParaOption::rpoAlignment, TqxRichEditParaOption::rpoTabs, TqxRichEditParaOption::rpoLeftIndent},
      u"Center", false, 0, 0, 360, 3, tabs);
  e->SetSelStart(0);
  return e;
}

void SelectionChange(benchmark::State& state) {
  const Integer count = static_cast<Integer>(state.range(0));
  TqxDBRichEdit* caller = MakeCaller(count);
  const Integer formatted = (count / 2) * kStep + 3, plain = (count / 2 + 1) * kStep + 3;
  double seconds = 0;
  std::string fault = "the editor window was not shown";
  editorwindow::WhenUp([&](TqxRichEditForm* w) {
    TqxDBRichEdit* edit = w->RichEdit1;
    fault.clear();
    // Once untimed: the page around the two paragraphs is laid out and
    // shown, and the states are seen to follow the caret.
    edit->SetSelStart(plain);
    Application->ProcessMessages();
    edit->SetSelStart(formatted);
    Application->ProcessMessages();
    if (!w->BoldButton->Down()) fault = "the bold button does not follow the caret";
    bool onFormatted = true;
    for (auto _ : state) {
      onFormatted = !onFormatted;
      seconds += cpuratio::Seconds([&] {
        edit->SetSelStart(onFormatted ? formatted : plain);
        Application->ProcessMessages();
      });
    }
    if (w->BoldButton->Down() != onFormatted) fault = "the bold button does not follow the caret";
    w->SetModalResult(mrCancel);
  });
  caller->Execute();
  if (!fault.empty()) state.SkipWithError(fault.c_str());
  static_cast<TCustomForm*>(caller->Owner())->Free();
  state.counters["paragraphs"] = static_cast<double>(count);
  cpuratio::Record(state, "selection " + std::to_string(count), seconds,
                   count == 100000 ? "selection 100" : std::string());
}

BENCHMARK(SelectionChange)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond)->Iterations(400);

}  // namespace
