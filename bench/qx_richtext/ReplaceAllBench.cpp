// Replace All through the rich edit's replace dialog: 10^4 matches in a
// document of 10^5 Chinese paragraphs, against a one-pass rebuild of the
// same text as a UTF-16 string. Each replacement's moment is taken where
// the control replaces the selection, so the counters compare the time of
// the first and of the last 1,000 replacements (a run that slows as it goes
// shows there). BM_ReplaceAllAgainstRebuild takes the two in turns, and its
// reference also lays out the paragraphs the replacements changed, once
// each, as the control must. bench/README.md gives the ratios.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/support/CpuRatios.h"
#include "bench/support/HeadlessForm.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/RichText.h"
#include "platform/ui/CommonDialogs.h"
#include "source/windows/richtext/QxRichText.h"
#include "source/windows/richtext/qxriched.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kEvery = 10;  // one paragraph in ten holds the word
const String kFind = u"舊客戶";
const String kReplace = u"新的客戶";

// The control, noting when it replaces a selection, with its replace
// dialog in reach.
class TTimedRichEdit : public TqxDBRichEdit {
 public:
  using TqxCustomRichEdit::ReplaceDialog1;
  using TqxDBRichEdit::TqxDBRichEdit;
  void SetSelText(const String& Value) override {
    TqxDBRichEdit::SetSelText(Value);
    Moments.push_back(Clock::now());
  }
  std::vector<Clock::time_point> Moments;
};

String Document(int Paragraphs) {
  String text;
  for (int i = 0; i < Paragraphs; ++i) {
    text += u"第" + IntToStr(i) + u"段 臺北市客戶資料";
    if (i % kEvery == 0) text += kFind + u"名單";
    text += u"\r\n";
  }
  return text;
}

struct TFixture {
  TForm* Form = nullptr;
  TTimedRichEdit* Edit = nullptr;
  TFixture() {
    InitializeQxRichText();
    Form = headlessform::MakeForm(600, 400);
    Edit = new TTimedRichEdit(Form);
    Edit->SetBounds(0, 0, 600, 400);
    static_cast<TControl*>(Edit)->SetParent(Form);
    Edit->HandleNeeded();
  }
};

TFixture& Fixture() {
  static TFixture f;
  return f;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_RebuildAsString(benchmark::State& state) {
  const String text = Document(static_cast<int>(state.range(0)));
  std::size_t size = 0;
  for (auto _ : state) {
    String out;
    out.reserve(text.size() + text.size() / 10);
    std::size_t from = 0;
    for (std::size_t at = text.find(kFind); at != String::npos; at = text.find(kFind, from)) {
      out.append(text, from, at - from);
      out += kReplace;
      from = at + kFind.size();
    }
    out.append(text, from, String::npos);
    size = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["chars"] = static_cast<double>(size);
}

void BM_ReplaceAll(benchmark::State& state) {
  TFixture& f = Fixture();
  const String text = Document(static_cast<int>(state.range(0)));
  double first = 0, last = 0;
  std::size_t replaced = 0;
  for (auto _ : state) {
    state.PauseTiming();
    f.Edit->Lines()->SetText(text);
    f.Edit->SetSelStart(0);
    f.Edit->Moments.clear();
    TReplaceDialog* dialog = f.Edit->ReplaceDialog1;
    dialog->SetFindText(kFind);
    dialog->SetReplaceText(kReplace);
    dialog->SetOptions(TFindOptions{frDown, frReplaceAll});
    const auto start = Clock::now();
    state.ResumeTiming();
    f.Edit->FindReplace();
    state.PauseTiming();
    const auto& m = f.Edit->Moments;
    replaced = m.size();
    if (m.size() >= 2000) {
      first = Seconds(m[999] - start);
      last = Seconds(m.back() - m[m.size() - 1001]);
    }
    state.ResumeTiming();
  }
  state.counters["replaced"] = static_cast<double>(replaced);
  state.counters["first1000_ms"] = first * 1000;
  state.counters["last1000_ms"] = last * 1000;
  state.counters["last_over_first"] = first > 0 ? last / first : 0;
}

// The reference: the text rebuilt in one pass as a UTF-16 string, and
// the paragraphs the replacements changed laid out once, as one layout of
// a document holding just those paragraphs (made beforehand) in the
// control's font and at its width.
void BM_ReplaceAllAgainstRebuild(benchmark::State& state) {
  TFixture& f = Fixture();
  const String text = Document(static_cast<int>(state.range(0)));
  gdi::rich::TCharFormat font;
  font.Face = f.Edit->DefAttributes()->Name();
  font.Size = f.Edit->DefAttributes()->Size() * 20;
  gdi::rich::TDocument changed(font);
  {
    String paragraphs;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find(u"\r\n", at);
      const String line = text.substr(at, end - at);
      const std::size_t hit = line.find(kFind);
      if (hit != String::npos) paragraphs += line.substr(0, hit) + kReplace + line.substr(hit + kFind.size()) + u"\r\n";
      at = end + 2;
    }
    changed.SetPlainText(paragraphs);
  }
  const Integer width = f.Edit->ClientWidth() * gdi::rich::kTwipsPerInch / 96;
  std::vector<double> ours, ref;
  std::size_t replaced = 0;
  const auto replaceAll = [&] {
    f.Edit->Lines()->SetText(text);
    f.Edit->SetSelStart(0);
    f.Edit->Moments.clear();
    TReplaceDialog* dialog = f.Edit->ReplaceDialog1;
    dialog->SetFindText(kFind);
    dialog->SetReplaceText(kReplace);
    dialog->SetOptions(TFindOptions{frDown, frReplaceAll});
    const double t = cpuratio::Seconds([&] { f.Edit->FindReplace(); });
    replaced = f.Edit->Moments.size();
    return t;
  };
  const auto rebuild = [&] {
    return cpuratio::Seconds([&] {
      String out;
      out.reserve(text.size() + text.size() / 10);
      std::size_t from = 0;
      for (std::size_t at = text.find(kFind); at != String::npos; at = text.find(kFind, from)) {
        out.append(text, from, at - from);
        out += kReplace;
        from = at + kFind.size();
      }
      out.append(text, from, String::npos);
      benchmark::DoNotOptimize(out.data());
      const gdi::rich::TLayout layout = gdi::rich::TLayout::Make(changed, width, width);
      benchmark::DoNotOptimize(layout.Lines.data());
    });
  };
  replaceAll();
  rebuild();
  for (auto _ : state) {
    ours.push_back(replaceAll());
    ref.push_back(rebuild());
    state.SetIterationTime(ours.back());
  }
  state.counters["replaced"] = static_cast<double>(replaced);
  state.counters["ours_ms"] = cpuratio::Median(ours) * 1e3;
  state.counters["ref_ms"] = cpuratio::Median(ref) * 1e3;
  state.counters["ratio"] = cpuratio::Median(ours) / cpuratio::Median(ref);
}

}  // namespace

// Paragraphs: 10^5 is the measure; 10^4 shows how the time grows.
BENCHMARK(BM_RebuildAsString)->Unit(benchmark::kMillisecond)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_ReplaceAllAgainstRebuild)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->Arg(10'000)
    ->Arg(100'000);
