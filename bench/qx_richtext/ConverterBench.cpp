// Export through a text converter: 10 MB of RTF handed to the test
// converter (tests/source/windows/richtext/converters, built here as
// libqxconv_bench.so) in 16384-byte pieces, its child process included,
// against writing the same RTF to a file. Wall time (the child's work is
// not this thread's); bench/README.md gives the ratio of the medians.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>

#include "bench/support/HeadlessForm.h"
#include "platform/core/Registry.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "source/windows/richtext/QxRichText.h"
#include "source/windows/richtext/qxriched.h"

namespace fs = std::filesystem;

namespace {

struct TFixture {
  std::string Folder;
  TForm* Form = nullptr;
  TqxDBRichEdit* Edit = nullptr;
  TFixture() {
    char tmpl[] = "/tmp/ferrowick-convbench-XXXXXX";
    Folder = mkdtemp(tmpl);
    setenv("FERROWICK_CONFIG_DIR", Folder.c_str(), 1);
    ReloadRegistryHives();
    InitializeQxRichText();
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    reg.OpenKey(u"\\Software\\Microsoft\\Shared Tools\\Text Converters\\Export\\Bench", true);
    reg.WriteString(u"Name", u"Bench");
    reg.WriteString(u"Path", Utf8ToString(QXCONV_BENCH_LIBRARY));
    reg.WriteString(u"Extensions", u"txt");
    Form = headlessform::MakeForm(400, 300);
    Edit = new TqxDBRichEdit(Form);
    static_cast<TControl*>(Edit)->SetParent(Form);
    // About 10 MB of RTF: numbered lines of Chinese and Latin text.
    String text;
    for (int i = 0; text.size() < 4'000'000; ++i)
      text += u"第" + IntToStr(i) + u"行 客戶資料匯出 export line with some Latin words\r\n";
    Edit->Lines()->SetText(text);
  }
  ~TFixture() {
    FinalizeQxRichText();
    fs::remove_all(Folder);
  }
};

TFixture& Fixture() {
  static TFixture f;
  return f;
}

void BM_WriteRtfToFile(benchmark::State& state) {
  TFixture& f = Fixture();
  const String file = Utf8ToString(f.Folder + "/reference.rtf");
  Int64 bytes = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    TFileStream out(file, fmCreate);
    f.Edit->Lines()->SaveToStream(&out);
    bytes = out.Size();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_ExportThroughConverter(benchmark::State& state) {
  TFixture& f = Fixture();
  const String file = Utf8ToString(f.Folder + "/exported.rtf");
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    f.Edit->Export(u"Bench", file);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
  }
  state.counters["MB"] = static_cast<double>(fs::file_size(StringToUtf8(file))) / 1e6;
}

}  // namespace

BENCHMARK(BM_WriteRtfToFile)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ExportThroughConverter)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
