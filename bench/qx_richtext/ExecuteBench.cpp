// Opening the rich edit's editor window on a 1 MB RTF document of Chinese
// text (bench/support/ChineseRtf.h): Execute on a shown rich edit up to
// the window shown and drawn (closed, unchanged, at the first moment its
// modal loop waits; making, showing, closing and freeing it all counted),
// against loading the same RTF into a bare rich edit of the editor's size
// and laying it all out at that width, in turns (CompareAlternatelyFrom).
// Processor time of the thread; "ratio" is Execute against the reference.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/qx_richtext/EditorWindowStep.h"
#include "bench/support/ChineseRtf.h"
#include "bench/support/CpuRatios.h"
#include "bench/support/HeadlessForm.h"
#include "platform/core/Streams.h"
#include "platform/ui/Forms.h"
#include "platform/ui/RichEdit.h"
#include "source/windows/edits/QxEdits.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/richtext/QxRichText.h"
#include "source/windows/richtext/qxrich.h"
#include "source/windows/richtext/qxriched.h"

namespace {

struct TExecuteFixture {
  TForm* Form = nullptr;
  TqxDBRichEdit* Caller = nullptr;
  std::string Rtf = chinesertf::MakeRtf();

  TExecuteFixture() {
    InitializeQxIntl();
    InitializeQxEdits();
    InitializeQxRichText();
    Form = headlessform::MakeForm(600, 400);
    Caller = new TqxDBRichEdit(Form);
    static_cast<TControl*>(Caller)->SetParent(Form);
    Caller->SetBounds(0, 0, 500, 300);
    Load(Caller);
  }
  void Load(TCustomRichEdit* Edit) const {
    TMemoryStream s;
    s.WriteBuffer(Rtf.data(), static_cast<Integer>(Rtf.size()));
    s.SetPosition(0);
    Edit->Lines()->LoadFromStream(&s);
  }
};

TExecuteFixture& Fixture() {
  static TExecuteFixture f;
  return f;
}

// Execute until the editor window is up, then cancelled; false when it was
// not shown. Editor gets the size of the window's rich edit.
bool ExecuteOnce(TExecuteFixture& f, TRect& Editor) {
  bool shown = false;
  editorwindow::WhenUp([&](TqxRichEditForm* w) {
    shown = w->Visible();
    if (w->RichEdit1) Editor = w->RichEdit1->ClientRect();
    w->SetModalResult(mrCancel);
  });
  f.Caller->Execute();
  return shown;
}

// Execute in turns with the reference: the same RTF into a bare rich edit
// as wide as the editor's (learnt from a first, untimed Execute), laid out
// to the end by one measuring call at the edit's width; each load starts
// untimed from an empty edit (the same text again would not be read).
void Execute(benchmark::State& state) {
  TExecuteFixture& f = Fixture();
  TRect editor;
  if (!ExecuteOnce(f, editor)) {
    state.SkipWithError("the editor window was not shown");
    return;
  }
  auto* edit = new TRichEdit(f.Form);
  edit->SetParent(f.Form);
  const Integer width = editor.Width() > 0 ? editor.Width() : 600;
  edit->SetBounds(0, 0, width, 300);
  HDC dc = CreateCompatibleDC(nullptr);
  bool shown = true;
  cpuratio::CompareAlternatelyFrom(
      state, [] {}, [&] { shown = ExecuteOnce(f, editor) && shown; },
      [&] {
        edit->Clear();
        Application->ProcessMessages();
      },
      [&] {
        f.Load(edit);
        FORMATRANGE fr;
        fr.hdc = fr.hdcTarget = dc;
        fr.rc = RECT{0, 0, width * 1440 / 96, 1440 * 10};
        fr.rcPage = fr.rc;
        fr.chrg = CHARRANGE{0, -1};
        benchmark::DoNotOptimize(edit->Perform(EM_FORMATRANGE, 0, reinterpret_cast<LPARAM>(&fr)));
        edit->Perform(EM_FORMATRANGE, 0, 0);
        Application->ProcessMessages();
      });
  DeleteDC(dc);
  edit->Free();
  if (!shown) state.SkipWithError("the editor window was not shown");
  state.counters["MB"] = static_cast<double>(f.Rtf.size()) / 1e6;
  state.counters["edit width"] = width;
}

BENCHMARK(Execute)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
