// The word-processor server's reader: a ~5 MB .docx (its text part: Chinese
// and Latin runs, bold and coloured, indented and numbered paragraphs, a
// table every 50 paragraphs) read into a rich text document, against
// libxml2's reader walking the same inflated text part (every node, its
// name and its text), in the same run. Counters: ratio (ours / reference),
// both times, the text part's size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "bench/support/Reported.h"
#include "platform/automation/package/Package.h"
#include "platform/automation/word/Docx.h"
#include "platform/automation/word/DocxRich.h"
#include "platform/graphics/RichText.h"
#include "tests/support_automation/DocumentFiles.h"

namespace {

using Clock = std::chrono::steady_clock;

// Appends items until the text reaches bytes, so the result runs past bytes by up to one item.
// Item i is a table when i % 50 == 49 and a paragraph otherwise; for example, i = 49, 99 and 149
// are tables.
std::string Body(std::size_t bytes) {
  std::string body;
  for (int i = 0; body.size() < bytes; ++i) {
    // A 3 by 4 table stands in for the paragraph: the continue skips the paragraph code. Each
    // cell's text ends in its row and column digits, so r = 1 and c = 2 gives "12".
    if (i % 50 == 49) {
      body += "<w:tbl>";
      for (int r = 0; r < 3; ++r) {
        body += "<w:tr>";
        for (int c = 0; c < 4; ++c)
          body += "<w:tc><w:p><w:r><w:t>格" + std::to_string(r) + std::to_string(c) + "</w:t></w:r></w:p></w:tc>";
        body += "</w:tr>";
      }
      body += "</w:tbl>";
      continue;
    }
    body += "<w:p><w:pPr>";
    // Every seventh paragraph (i = 0, 7, 14 …) refers to numId 1, which the numbering part built
    // in Docx() defines.
    if (i % 7 == 0) body += "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>";
    // The left indent cycles 0, 360, 720 and 1080 as i % 4 goes 0 to 3.
    body += "<w:ind w:left=\"" + std::to_string(360 * (i % 4)) + "\"/><w:spacing w:after=\"120\"/></w:pPr>";
    body += "<w:r><w:rPr><w:b/><w:rFonts w:eastAsia=\"Noto Sans CJK TC\"/></w:rPr><w:t>客戶名稱第" + std::to_string(i) +
            "號：臺北市中正區</w:t></w:r>";
    body += "<w:r><w:t xml:space=\"preserve\"> customer record with some Latin text and an address, </w:t></w:r>";
    body += "<w:r><w:rPr><w:color w:val=\"C00000\"/><w:i/></w:rPr><w:t>金額 12,345.67</w:t></w:r></w:p>";
  }
  return body;
}

std::shared_ptr<std::string> Docx() {
  // Built once, on the first call, and then returned to every later caller and iteration.
  static const std::shared_ptr<std::string> bytes = [] {
    const std::string numbering =
        "<w:numbering xmlns:w=\"" + std::string(kWordNs) +
        "\"><w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"decimal\"/><w:lvlText "
        "w:val=\"%1.\"/></w:lvl></w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
        "</w:numbering>";
    // 5u << 20 is 5,242,880 bytes, the least size of the document body text that Body produces.
    TParts parts = DocumentParts(Body(5u << 20));
    // The relationship points the document at numbering.xml, which lets the reader find the
    // numbering definition that numId 1 refers to.
    parts.emplace_back("word/_rels/document.xml.rels",
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                       "<Relationship Id=\"rN\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                       "relationships/numbering\" Target=\"numbering.xml\"/></Relationships>");
    parts.emplace_back("word/numbering.xml", numbering);
    return std::make_shared<std::string>(ZipParts(parts));
  }();
  return bytes;
}

// libxml2's reader over the inflated text part: every node, its local name
// and its text.
std::size_t Walk(const std::shared_ptr<std::string>& bytes) {
  // The reference time includes opening the package and inflating the text part, just as
  // ReadDocxRich has to.
  fw::package::TZipPackage src(bytes, fw::word::DocumentPackageLimits);
  const std::string xml = src.ReadPart("word/document.xml");
  std::size_t at = 0, seen = 0;
  fw::package::TXmlReader r("word/document.xml",
                            [&](char* buffer, int size) {
                              const std::size_t n =
                                  std::min<std::size_t>(static_cast<std::size_t>(size), xml.size() - at);
                              std::memcpy(buffer, xml.data() + at, n);
                              at += n;
                              return static_cast<int>(n);
                            },
                            {});
  while (r.Next()) seen += r.Node() == fw::package::TXmlReader::Text ? r.Value().size() : r.Local().size();
  // The summed lengths are returned so that DoNotOptimize keeps the whole walk.
  return seen;
}

void BM_DocxIntoRichText(benchmark::State& state) {
  const auto bytes = Docx();
  double ours = 0, reference = 0;
  int n = 0;
  // Each iteration times the reference walk first and then ours over the same bytes.
  for (auto _ : state) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(Walk(bytes));
    auto t1 = Clock::now();
    gdi::rich::TDocument doc;
    fw::word::TRichSection section;
    fw::word::ReadDocxRich(bytes, doc, section);
    benchmark::DoNotOptimize(doc.Length());
    auto t2 = Clock::now();
    reference += std::chrono::duration<double>(t1 - t0).count();
    ours += std::chrono::duration<double>(t2 - t1).count();
    // With UseManualTime only our read's time is reported as the iteration time; the reference
    // time shows up only in the ratio and ref_ms.
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    ++n;
  }
  // The time and size counters are set only when SetRatio returns true.
  if (!benchsupport::SetRatio(state, "ratio", ours, reference)) return;
  // n equals the iteration count (5, from Iterations), so this is the mean in milliseconds.
  state.counters["ours_ms"] = 1000 * ours / n;
  state.counters["ref_ms"] = 1000 * reference / n;
  fw::package::TZipPackage src(bytes, fw::word::DocumentPackageLimits);
  // The part is read again after the timed loop, only to report its inflated size in MB (1,048,576
  // bytes each).
  state.counters["part_MB"] = static_cast<double>(src.ReadPart("word/document.xml").size()) / 1048576.0;
}

}  // namespace

BENCHMARK(benchsupport::Reported<BM_DocxIntoRichText>)
    ->Name("DocxIntoRichText/5MB")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
