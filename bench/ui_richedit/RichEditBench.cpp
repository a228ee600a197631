// The rich edit with its writer: loading and saving a 1 MB RTF document of
// Chinese text with formatting (bold, colours, sizes, sub- and
// superscript, paragraphs) through Lines, against loading and saving the
// same characters as plain text through the same control, in turns.
// Processor time; the "ratio" counter is each RTF case against its
// plain-text reference.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/CpuRatios.h"
#include "platform/core/Encoding.h"
#include "platform/core/Streams.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

namespace {

const char16_t kWords[] = u"客戶資料匯出匯入輔助工具台北市中正區重慶南路一段電話號碼地址聯絡人備註";

// About a megabyte of RTF: paragraphs of runs in turn plain, bold,
// coloured, larger and raised or lowered, the characters as \uN?.
std::string MakeRtf() {
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg950\\deff0{\\fonttbl{\\f0\\fcharset136 PMingLiU;}{\\f1\\fcharset0 Arial;}}"
      "{\\colortbl ;\\red200\\green0\\blue0;\\red0\\green0\\blue160;}\r\n";
  static const char* kRuns[] = {"\\plain\\f0 ", "\\plain\\f0\\b ", "\\plain\\f0\\cf1 ", "\\plain\\f1\\fs28 ",
                                "\\plain\\f0\\up4 ", "\\plain\\f0\\dn4\\cf2 "};
  std::size_t w = 0, run = 0;
  while (rtf.size() < 1000000) {
    rtf += "\\pard ";
    for (int r = 0; r < 8; ++r) {
      rtf += kRuns[run++ % std::size(kRuns)];
      for (int c = 0; c < 12; ++c) {
        rtf += "\\u" + std::to_string(static_cast<int>(kWords[w++ % (std::size(kWords) - 1)])) + "?";
        if (c == 5) rtf += " AB12 ";
      }
    }
    rtf += "\\par\r\n";
  }
  return rtf + "}";
}

struct TFixture {
  TForm* Form = TForm::CreateNew<TForm>(Application);
  TRichEdit* Edit = new TRichEdit(Form);
  std::string Rtf = MakeRtf();
  std::string Plain;  // the same characters, UTF-16 with its mark
  TFixture() {
    TMemoryStream s;
    s.WriteBuffer(Rtf.data(), static_cast<Integer>(Rtf.size()));
    s.SetPosition(0);
    Edit->Lines()->LoadFromStream(&s);
    const String text = Edit->Text();
    Plain = TEncoding::Unicode()->PreambleBytes() + TEncoding::Unicode()->Encode(text);
  }
};

TFixture& Fixture() {
  static TFixture f;
  return f;
}

void Load(TRichEdit* Edit, const std::string& Bytes) {
  TMemoryStream s;
  s.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
  s.SetPosition(0);
  Edit->Lines()->LoadFromStream(&s);
}

Int64 Save(TRichEdit* Edit) {
  TMemoryStream s;
  Edit->Lines()->SaveToStream(&s, TEncoding::Unicode());
  return s.Size();
}

// The RTF load and the plain load in turns (CompareAlternatelyFrom), each
// into an edit of its own, emptied untimed before (the same text again would
// not be read): "ratio" is RTF against plain.
void RtfLoadAgainstPlain(benchmark::State& state) {
  TFixture& f = Fixture();
  TRichEdit* rtf = new TRichEdit(f.Form);
  TRichEdit* plain = new TRichEdit(f.Form);
  plain->SetPlainText(true);
  cpuratio::CompareAlternatelyFrom(
      state, [&] { rtf->Clear(); }, [&] { Load(rtf, f.Rtf); }, [&] { plain->Clear(); }, [&] { Load(plain, f.Plain); });
  state.counters["MB"] = static_cast<double>(f.Rtf.size()) / 1e6;
  delete rtf;
  delete plain;
}

// The RTF save and the plain save in turns (CompareAlternately), each on an
// edit of its own holding the document: "ratio" is RTF against plain.
void RtfSaveAgainstPlain(benchmark::State& state) {
  TFixture& f = Fixture();
  TRichEdit* rtf = new TRichEdit(f.Form);
  TRichEdit* plain = new TRichEdit(f.Form);
  plain->SetPlainText(true);
  Load(rtf, f.Rtf);
  Load(plain, f.Plain);
  Int64 bytes = 0;
  cpuratio::CompareAlternately(
      state, [&] { bytes = Save(rtf); }, [&] { Save(plain); });
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
  delete rtf;
  delete plain;
}

BENCHMARK(RtfLoadAgainstPlain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(RtfSaveAgainstPlain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
