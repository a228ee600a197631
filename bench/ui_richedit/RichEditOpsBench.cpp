// The rich edit's find and typing:
// - EM_FINDTEXTW over five million Chinese characters (the match at the
//   very end), with case against a plain UTF-16 search of the same text,
//   and without case against the same search over an upper-cased copy
//   made beforehand;
// - one character typed at the end and in the middle of a document of
//   100,000 paragraphs, from WM_CHAR to the painted window (EN_CHANGE and
//   OnChange included), against the same in a document of 100 paragraphs;
//   likewise Enter with Backspace, a paste of paragraphs with its undo, and
//   a paragraph numbered and unnumbered, in the middle;
// - one character typed in the middle of 100,000 paragraphs holding links,
//   with link detection on against the same with it off.
// Processor time; "ratio" is each case against its reference (the finds in
// turns with theirs, CompareAlternately).
#include "bench/support/HeadlessForm.h"  // first: the headless back end

#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/CpuRatios.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

namespace {

const char16_t kWords[] = u"客戶資料匯出匯入輔助工具台北市中正區重慶南路一段電話號碼地址聯絡人備註";
constexpr StringView kNeedle = u"目標Zq";

// Paragraphs of Chinese text (a few Latin letters among it), Count
// characters in all, the needle at the very end.
String ChineseText(std::size_t Count, std::size_t Paragraph) {
  String text;
  text.reserve(Count + Count / Paragraph * 2 + kNeedle.size());
  std::size_t w = 0;
  while (text.size() < Count) {
    for (std::size_t i = 0; i < Paragraph; ++i) text += i % 97 == 50 ? u'A' : kWords[w++ % (std::size(kWords) - 1)];
    text += u"\r\n";
  }
  return text + String(kNeedle);
}

struct TFindFixture {
  TForm* Form = headlessform::MakeForm(400, 300);
  TRichEdit* Edit = new TRichEdit(Form);
  String Text = ChineseText(5000000, 2000);
  // What the document holds, a break as one CR (as positions count).
  String Plain, Folded, FoldedNeedle;
  TFindFixture() {
    Edit->SetParent(Form);
    Edit->Lines()->SetText(Text);
    Plain = Text;
    for (std::size_t at; (at = Plain.find(u"\r\n")) != String::npos;) Plain.erase(at + 1, 1);
    Folded = AnsiUpperCase(Plain);
    FoldedNeedle = AnsiUpperCase(String(kNeedle));
  }
};

TFindFixture& Find() {
  static TFindFixture f;
  return f;
}

LRESULT FindText(TRichEdit* Edit, StringView What, WPARAM Flags) {
  const String what(What);
  FINDTEXTW ft;
  ft.chrg = {0, -1};
  ft.lpstrText = what.c_str();
  return Edit->Perform(EM_FINDTEXTW, Flags, reinterpret_cast<LPARAM>(&ft));
}

// EM_FINDTEXTW in turns with the plain search (without case: over the
// upper-cased copy made beforehand).
void RunFind(benchmark::State& state, bool MatchCase) {
  TFindFixture& f = Find();
  Int64 found = 0, searched = 0;
  const StringView hay = MatchCase ? StringView(f.Plain) : StringView(f.Folded);
  const StringView needle = MatchCase ? kNeedle : StringView(f.FoldedNeedle);
  cpuratio::CompareAlternately(
      state, [&] { found = FindText(f.Edit, kNeedle, FR_DOWN | (MatchCase ? FR_MATCHCASE : 0)); },
      [&] { searched = static_cast<Int64>(hay.find(needle)); });
  benchmark::DoNotOptimize(searched);
  if (found != static_cast<Int64>(f.Plain.size() - kNeedle.size())) state.SkipWithError("the needle was not found");
}

void FindWithCase(benchmark::State& state) { RunFind(state, true); }
void FindWithoutCase(benchmark::State& state) { RunFind(state, false); }

BENCHMARK(FindWithCase)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(FindWithoutCase)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// ---- Typing ----

struct TTypingFixture : TObject {
  TForm* Form = headlessform::MakeForm(600, 400);
  TRichEdit* Edit = new TRichEdit(Form);
  Integer Changes = 0;
  void Changed(TObject*) { ++Changes; }
  // With Links, one paragraph in ten ends in a web address; with Detect,
  // the control detects links.
  explicit TTypingFixture(std::size_t Paragraphs, bool Links = false, bool Detect = false) {
    Edit->SetParent(Form);
    Edit->SetBounds(0, 0, 600, 400);
    Edit->OnChange = TNotifyEvent(this, &TTypingFixture::Changed);
    if (Detect) Edit->Perform(EM_AUTOURLDETECT, TRUE, 0);
    String text;
    for (std::size_t p = 0; p < Paragraphs; ++p) {
      text += u"第" + IntToStr(static_cast<Integer>(p)) + u"段 客戶資料 customer data";
      if (Links && p % 10 == 0) text += u" http://example.com/c/" + IntToStr(static_cast<Integer>(p));
      text += u"\r\n";
    }
    Edit->Lines()->SetText(text);
    Edit->SetFocus();
    Application->ProcessMessages();
  }
};

TTypingFixture& Typing(bool Large) {
  static TTypingFixture small(100), large(100000);
  return Large ? large : small;
}

void RunTyping(benchmark::State& state, bool Large, bool Middle) {
  TTypingFixture& f = Typing(Large);
  const HWND wnd = f.Edit->Handle();
  const Integer at = Middle ? f.Edit->GetTextLen() / 2 : -1;
  CHARRANGE cr{at, at};
  f.Edit->Perform(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
  if (!Middle) f.Edit->Perform(EM_SETSEL, -1, -1);
  f.Edit->Perform(EM_SCROLLCARET, 0, 0);
  UpdateWindow(wnd);
  const Integer changes = f.Changes;
  double seconds = 0;
  for (auto _ : state) {
    seconds += cpuratio::Seconds([&] {
      SendMessageW(wnd, WM_CHAR, u'字', 0);
      UpdateWindow(wnd);
    });
  }
  if (f.Changes - changes != static_cast<Integer>(state.iterations())) state.SkipWithError("OnChange did not follow");
  std::string key = std::string(Middle ? "middle " : "end ") + (Large ? "large" : "small");
  cpuratio::Record(state, key, seconds, Large ? std::string(Middle ? "middle small" : "end small") : std::string());
}

void TypeAtEndOf100(benchmark::State& state) { RunTyping(state, false, false); }
void TypeAtEndOf100000(benchmark::State& state) { RunTyping(state, true, false); }
void TypeInMiddleOf100(benchmark::State& state) { RunTyping(state, false, true); }
void TypeInMiddleOf100000(benchmark::State& state) { RunTyping(state, true, true); }

// Edits that add, join or reformat paragraphs in the middle, each undone
// in the same pass so the document stays as it was: Enter and Backspace, a
// paste of three paragraphs and its undo, numbering the caret's paragraph
// and taking it off again.
void RunEdit(benchmark::State& state, bool Large, const char* Name, void (*Edit)(TRichEdit*, HWND)) {
  TTypingFixture& f = Typing(Large);
  const HWND wnd = f.Edit->Handle();
  const Integer at = f.Edit->GetTextLen() / 2;
  CHARRANGE cr{at, at};
  f.Edit->Perform(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
  f.Edit->Perform(EM_SCROLLCARET, 0, 0);
  UpdateWindow(wnd);
  double seconds = 0;
  for (auto _ : state) {
    seconds += cpuratio::Seconds([&] {
      Edit(f.Edit, wnd);
      UpdateWindow(wnd);
    });
  }
  const std::string key = std::string(Name) + (Large ? " large" : " small");
  cpuratio::Record(state, key, seconds, Large ? std::string(Name) + " small" : std::string());
}

void EnterAndBackspace(TRichEdit*, HWND Wnd) {
  SendMessageW(Wnd, WM_CHAR, u'\r', 0);
  SendMessageW(Wnd, WM_CHAR, 8, 0);
}
void PasteAndUndo(TRichEdit* Edit, HWND Wnd) {
  Edit->Perform(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"貼上 one\r\n貼上 two\r\n貼上 three"));
  SendMessageW(Wnd, WM_UNDO, 0, 0);
}
void NumberAndBack(TRichEdit* Edit, HWND) {
  PARAFORMAT2 pf{};
  pf.cbSize = sizeof pf;
  pf.dwMask = PFM_NUMBERING;
  pf.wNumbering = 2;
  Edit->Perform(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
  pf.wNumbering = 0;
  Edit->Perform(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
}

void EnterIn100(benchmark::State& state) { RunEdit(state, false, "enter", EnterAndBackspace); }
void EnterIn100000(benchmark::State& state) { RunEdit(state, true, "enter", EnterAndBackspace); }
void PasteIn100(benchmark::State& state) { RunEdit(state, false, "paste", PasteAndUndo); }
void PasteIn100000(benchmark::State& state) { RunEdit(state, true, "paste", PasteAndUndo); }
void NumberIn100(benchmark::State& state) { RunEdit(state, false, "number", NumberAndBack); }
void NumberIn100000(benchmark::State& state) { RunEdit(state, true, "number", NumberAndBack); }

// One character typed in the middle of 100,000 paragraphs that hold 10,000
// links, with link detection on against the same with it off, in turns
// (each keystroke painted: the links shown are drawn).
void TypeWithLinksDetected(benchmark::State& state) {
  static TTypingFixture on(100000, true, true), off(100000, true, false);
  for (TTypingFixture* f : {&on, &off}) {
    const Integer at = f->Edit->GetTextLen() / 2;
    CHARRANGE cr{at, at};
    f->Edit->Perform(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
    f->Edit->Perform(EM_SCROLLCARET, 0, 0);
    UpdateWindow(f->Edit->Handle());
  }
  const auto keystroke = [](TTypingFixture& f) {
    return [&f] {
      SendMessageW(f.Edit->Handle(), WM_CHAR, u'字', 0);
      UpdateWindow(f.Edit->Handle());
    };
  };
  cpuratio::CompareAlternately(state, keystroke(on), keystroke(off));
}

BENCHMARK(TypeAtEndOf100)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(TypeAtEndOf100000)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(TypeInMiddleOf100)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(TypeInMiddleOf100000)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(EnterIn100)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(EnterIn100000)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(PasteIn100)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(PasteIn100000)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(NumberIn100)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(NumberIn100000)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(TypeWithLinksDetected)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(200);

}  // namespace
