// The heap a loaded rich text document holds, without a window: 10^5
// paragraphs of Chinese text in mixed runs, some indented, some bulleted
// or numbered, read from RTF into the engine's document, against the same
// text held as one UTF-16 string. Counters: "heap_ratio" is the document's
// bytes over the text's, "bytes_per_paragraph" what the document holds
// beyond three times the text, per paragraph, and "aim" the document's
// bytes over three times the text plus 200 bytes a paragraph (at most 1
// meets the aim).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/HeapCount.h"
#include "platform/graphics/RichText.h"

namespace {

using namespace gdi::rich;

const char16_t kText[] = u"客戶資料匯出匯入輔助工具台北市中正區重慶南路一段電話號碼地址聯絡人備註";
constexpr int kParagraphs = 100000;

std::string MakeRtf() {
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg950\\deff0{\\fonttbl{\\f0\\fcharset136 PMingLiU;}{\\f1\\fcharset0 Arial;}}"
      "{\\colortbl ;\\red200\\green0\\blue0;}\r\n";
  static const char* kRuns[] = {"\\plain\\f0 ", "\\plain\\f0\\b ", "\\plain\\f0\\cf1 ", "\\plain\\f1\\fs28 "};
  static const char* kParas[] = {"\\pard ", "\\pard\\li720\\fi-360 ",
                                 "\\pard{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}\\li360\\fi-360 ",
                                 "\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}\\li360\\fi-360\\sa120 "};
  std::size_t w = 0;
  for (int p = 0; p < kParagraphs; ++p) {
    rtf += kParas[p % std::size(kParas)];
    for (int r = 0; r < 3; ++r) {
      rtf += kRuns[(p + r) % std::size(kRuns)];
      for (int c = 0; c < 10; ++c)
        rtf += "\\u" + std::to_string(static_cast<int>(kText[w++ % (std::size(kText) - 1)])) + "?";
      rtf += " ab ";
    }
    rtf += "\\par\r\n";
  }
  return rtf + "}";
}

void DocumentHeap(benchmark::State& state) {
  const std::string rtf = MakeRtf();
  double documentBytes = 0, textBytes = 0;
  Integer paragraphs = 0;
  for (auto _ : state) {
    const std::size_t before = heapcount::liveBytes.load();
    auto* doc = new TDocument();
    ReadRtf(*doc, std::string_view(rtf));
    documentBytes = static_cast<double>(heapcount::liveBytes.load() - before);
    paragraphs = doc->ParagraphCount();
    // The reference: the same characters in one string, breaks as CR LF.
    const std::size_t beforeText = heapcount::liveBytes.load();
    auto* text = new String(doc->PlainText());
    text->shrink_to_fit();
    textBytes = static_cast<double>(heapcount::liveBytes.load() - beforeText);
    delete text;
    delete doc;
  }
  state.counters["paragraphs"] = paragraphs;
  state.counters["heap_ratio"] = documentBytes / textBytes;
  state.counters["bytes_per_paragraph"] = (documentBytes - 3 * textBytes) / paragraphs;
  state.counters["aim"] = documentBytes / (3 * textBytes + 200.0 * paragraphs);
  if (!heapcount::kCounting) state.SkipWithError("the sanitizer's allocator counts nothing");
}

BENCHMARK(DocumentHeap)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
