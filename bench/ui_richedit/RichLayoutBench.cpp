// Laying out a loaded document: a 1 MB RTF document of Chinese text with
// mixed runs, indents, bullets and numbers loaded through Lines and laid out
// 600 pixels wide (one measuring EM_FORMATRANGE over the whole text),
// against Pango laying out the same plain text at the same width, one
// layout per paragraph, in the font the document's text mostly has.
// The two in turns (CompareAlternatelyFrom), processor time; "ratio" is
// ours against Pango's.
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

#include "bench/support/ChineseRtf.h"
#include "bench/support/CpuRatios.h"
#include "platform/core/Streams.h"
#include "platform/graphics/text/TextEngine.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/RichEdit.h"

namespace {

constexpr int kWidthPixels = 600;

struct TLayoutFixture {
  TForm* Form = TForm::CreateNew<TForm>(Application);
  TRichEdit* Edit = new TRichEdit(Form);
  std::string Rtf = chinesertf::MakeRtf();
  std::vector<std::string> Paragraphs;  // the plain text's, UTF-8
  TLayoutFixture() {
    Load();
    const String text = Edit->Text();
    std::size_t at = 0;
    while (at <= text.size()) {
      const std::size_t end = std::min(text.find(u"\r\n", at), text.size());
      Paragraphs.push_back(StringToUtf8(text.substr(at, end - at)));
      at = end + 2;
    }
  }
  void Load() {
    TMemoryStream s;
    s.WriteBuffer(Rtf.data(), static_cast<Integer>(Rtf.size()));
    s.SetPosition(0);
    Edit->Lines()->LoadFromStream(&s);
  }
};

TLayoutFixture& LayoutFixture() {
  static TLayoutFixture f;
  return f;
}

// The whole text laid out 600 pixels wide at 96 dpi: one measuring call
// from the start (it lays out to the end), then the layout let go.
LRESULT LayOut(TRichEdit* Edit, HDC Dc) {
  FORMATRANGE fr;
  fr.hdc = fr.hdcTarget = Dc;
  fr.rc = RECT{0, 0, kWidthPixels * 1440 / 96, 1440 * 10};
  fr.rcPage = fr.rc;
  fr.chrg = CHARRANGE{0, -1};
  const LRESULT next = Edit->Perform(EM_FORMATRANGE, 0, reinterpret_cast<LPARAM>(&fr));
  Edit->Perform(EM_FORMATRANGE, 0, 0);
  return next;
}

// Pango's layout in the document's main font, 600 pixels wide.
PangoLayout* PangoLayoutFor() {
  LOGFONTW lf;
  lf.lfHeight = -13;  // 10 points at 96 dpi
  lf.lfCharSet = CHINESEBIG5_CHARSET;
  const char16_t face[] = u"PMingLiU";
  std::copy(face, face + 8, lf.lfFaceName);
  PangoLayout* layout;
  {
    std::lock_guard<std::mutex> g(gdi::text::EngineLock());
    auto font = gdi::text::FontFor(lf, -13, true);
    layout = pango_layout_new(font->context);
    pango_layout_set_font_description(layout, font->desc);
  }
  pango_layout_set_width(layout, kWidthPixels * PANGO_SCALE);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  return layout;
}

// Ours in turns with Pango (each load starts untimed from an empty edit:
// the same text again would not be read).
void RichLoadAndLayOut(benchmark::State& state) {
  TLayoutFixture& f = LayoutFixture();
  HDC dc = CreateCompatibleDC(nullptr);
  PangoLayout* layout = PangoLayoutFor();
  long lines = 0;
  cpuratio::CompareAlternatelyFrom(
      state, [&] { f.Edit->Clear(); },
      [&] {
        f.Load();
        benchmark::DoNotOptimize(LayOut(f.Edit, dc));
      },
      [] {},
      [&] {
        lines = 0;
        for (const std::string& p : f.Paragraphs) {
          pango_layout_set_text(layout, p.data(), static_cast<int>(p.size()));
          lines += pango_layout_get_line_count(layout);
        }
      });
  g_object_unref(layout);
  DeleteDC(dc);
  state.counters["MB"] = static_cast<double>(f.Rtf.size()) / 1e6;
  state.counters["lines"] = static_cast<double>(lines);
}

BENCHMARK(RichLoadAndLayOut)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
