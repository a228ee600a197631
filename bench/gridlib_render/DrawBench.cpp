// The markup renderer and the gradients against plain drawing measured in
// the same run, in processor time:
// - DrawMarkup over 1,000 typical cell texts, measuring only, against
//   DrawText with DT_CALCRECT of the same runs in the same fonts; drawing
//   into 120 x 22 cells against DrawText measuring and then drawing the same
//   runs at the same places. Aim: at most 2x.
// - DrawMarkup measuring 10^3, 10^5 and 10^6 characters with word wrap:
//   nanoseconds per character, and at 10^6 the ratio to 10^3. Aim: at most
//   1.5.
// - DrawMirrorGradient (128 steps, mirrored) and DrawSelectionGradient in a
//   100 x 22 cell against the same bands filled with FillRect from a colour
//   table on the same canvas (aim: at most 2x); also against one FillRect of
//   the cell (no aim).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/CpuRatios.h"
#include "gridlib/render/GridRenderUnits.h"
#include "gridlib/render/MarkupLayout.h"
#include "gridlib/render/VynUtil.h"
#include "platform/core/SysUtils.h"

namespace {

const UINT kRunFlags = DT_SINGLELINE | DT_BOTTOM | DT_EXPANDTABS | DT_EXTERNALLEADING | DT_NOPREFIX | DT_END_ELLIPSIS;

// The typical cell texts: plain, bold and coloured, an anchor, entities, two
// lines, Latin and Chinese.
std::vector<String> CellTexts() {
  const char16_t* shapes[] = {
      u"Customer %d",
      u"<B>Total</B> <FONT color=\"clRed\">%d</FONT>",
      u"<A href=\"cust:%d\">Open record %d</A>",
      u"Fish &amp; chips &lt;%d&gt;",
      u"First line %d<BR>second line",
      u"客戶名稱 %d 台北市",
      u"<B>訂單</B> %d 件 <FONT color=\"#0000FF\">已出貨</FONT>",
  };
  std::vector<String> v;
  for (int i = 0; i < 1000; ++i) {
    String s = shapes[i % 7];
    const std::size_t d = s.find(u"%d");
    s.replace(d, 2, IntToStr(i * 37 % 10000));
    const std::size_t d2 = s.find(u"%d");
    if (d2 != String::npos) s.replace(d2, 2, IntToStr(i));
    v.push_back(s);
  }
  return v;
}

// The runs the renderer forms for a text, with their fonts and places.
struct TRun {
  String Text;
  render::TMarkupFont Font;
  TRect R;
};

class RecordingDevice : public render::TMarkupDevice {
 public:
  RecordingDevice(TCanvas* C, bool Draws) : c_(C), draws_(Draws) {}
  std::vector<TRun> Runs;  // the runs measured, or the runs drawn
  Integer DpiX() override { return 96; }
  Integer DpiY() override { return 96; }
  void SetFont(const render::TMarkupFont& F) override {
    font_ = F;
    Apply(c_, F);
  }
  Integer TextHeight(StringView T) override { return c_->TextHeight(String(T)); }
  TSize MeasureRun(StringView T, const TRect& R, UINT Flags) override {
    TRect r = R;
    c_->TextExtent(String());
    DrawTextW(c_->Handle(), T.data(), static_cast<int>(T.size()), &r, Flags | DT_CALCRECT);
    if (!draws_) Runs.push_back({String(T), font_, R});
    return {r.Width(), r.Height()};
  }
  void DrawRun(StringView T, const TRect& R, UINT, TColor, TColor) override {
    if (draws_) Runs.push_back({String(T), font_, R});
  }
  void FillRect(const TRect&, TColor) override {}
  void Line(Integer, Integer, Integer, Integer, TColor, Integer) override {}
  void Polyline(const std::vector<TPoint>&, TColor) override {}
  void FocusRect(const TRect&) override {}
  Integer PenWidth() override { return 1; }
  TCanvas* Canvas() override { return nullptr; }
  bool ThemesActive() override { return false; }
  static void Apply(TCanvas* C, const render::TMarkupFont& F) {
    C->Font()->SetName(F.Name);
    if (F.Height) C->Font()->SetHeight(F.Height);
    else C->Font()->SetSize(F.Size);
    C->Font()->SetStyle(F.Style);
    C->Font()->SetColor(F.Color);
  }

 private:
  TCanvas* c_;
  bool draws_;
  render::TMarkupFont font_;
};

struct Sheet {
  std::unique_ptr<TBitmap> Bitmap{new TBitmap};
  Sheet() {
    InitGridRenderUnits();
    Bitmap->SetSize(200, 60);
    C()->Font()->SetName(u"Tahoma");
  }
  TCanvas* C() const { return Bitmap->Canvas(); }
};

// The runs of each text as measuring measures them, or as drawing draws
// them (with their fonts and places).
std::vector<std::vector<TRun>> RunsOf(TCanvas* C, const std::vector<String>& Texts, bool Drawing) {
  std::vector<std::vector<TRun>> all;
  for (const String& t : Texts) {
    RecordingDevice d(C, Drawing);
    render::TMarkupEntry e;
    e.Font.Name = u"Tahoma";
    e.Font.Height = C->Font()->Height();
    e.Font.Color = clBlack;
    TDrawMarkupParams p;
    p.Text = t;
    p.R = Rect(0, 0, 120, 22);
    p.CheckHeight = !Drawing;
    render::LayoutMarkup(d, e, p);
    all.push_back(d.Runs);
  }
  return all;
}

void BM_DrawMarkupCellsMeasure(benchmark::State& state) {
  Sheet s;
  const auto texts = CellTexts();
  const auto runs = RunsOf(s.C(), texts, false);
  TCanvas* c = s.C();
  cpuratio::CompareAlternately(
      state,
      [&] {
        for (const String& t : texts) {
          TDrawMarkupParams p;
          p.Text = t;
          p.R = Rect(0, 0, 120, 22);
          p.CheckHeight = true;
          DrawMarkup(c, p);
          benchmark::DoNotOptimize(p.XSize);
        }
      },
      [&] {
        for (const auto& text : runs)
          for (const TRun& r : text) {
            RecordingDevice::Apply(c, r.Font);
            TRect calc = r.R;
            c->TextExtent(String());
            DrawTextW(c->Handle(), r.Text.c_str(), static_cast<int>(r.Text.size()), &calc, kRunFlags | DT_CALCRECT);
            benchmark::DoNotOptimize(calc.Right);
          }
      });
}
BENCHMARK(BM_DrawMarkupCellsMeasure)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

void BM_DrawMarkupCellsDraw(benchmark::State& state) {
  Sheet s;
  const auto texts = CellTexts();
  const auto runs = RunsOf(s.C(), texts, true);
  TCanvas* c = s.C();
  cpuratio::CompareAlternately(
      state,
      [&] {
        for (const String& t : texts) {
          TDrawMarkupParams p;
          p.Text = t;
          p.R = Rect(0, 0, 120, 22);
          DrawMarkup(c, p);
        }
      },
      [&] {
        for (const auto& text : runs) {
          for (const TRun& r : text) {
            RecordingDevice::Apply(c, r.Font);
            TRect calc = r.R;
            TRect at = r.R;
            HDC dc = c->Handle();
            c->TextExtent(String());
            DrawTextW(dc, r.Text.c_str(), static_cast<int>(r.Text.size()), &calc, kRunFlags | DT_CALCRECT);
            SetBkMode(dc, TRANSPARENT);
            DrawTextW(dc, r.Text.c_str(), static_cast<int>(r.Text.size()), &at, kRunFlags);
          }
        }
      });
}
BENCHMARK(BM_DrawMarkupCellsDraw)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

// A long text of words and Chinese phrases with some tags.
String LongText(std::size_t Chars) {
  const String piece = u"Some words <B>in bold</B> and 中文的句子，還有標點。 more text ";
  String s;
  s.reserve(Chars + piece.size());
  while (s.size() < Chars) s += piece;
  s.resize(Chars);
  return s;
}

void BM_DrawMarkupLong(benchmark::State& state) {
  Sheet s;
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  const String text = LongText(n);
  TCanvas* c = s.C();
  double total = 0;
  for (auto _ : state) {
    const double t = cpuratio::Seconds([&] {
      TDrawMarkupParams p;
      p.Text = text;
      p.R = Rect(0, 0, 300, 100);
      p.CheckHeight = true;
      p.WordWrap = true;
      DrawMarkup(c, p);
      benchmark::DoNotOptimize(p.YSize);
    });
    total += t;
    state.SetIterationTime(t);
  }
  const double perChar = total / static_cast<double>(state.iterations()) / static_cast<double>(n);
  state.counters["ns_per_char"] = perChar * 1e9;
  // The ratio of the time per character to that at 10^3.
  cpuratio::PerIteration()["markup-" + std::to_string(n)] = perChar;
  if (n != 1000) {
    auto it = cpuratio::PerIteration().find("markup-1000");
    if (it != cpuratio::PerIteration().end()) state.counters["ratio"] = perChar / it->second;
  }
}
BENCHMARK(BM_DrawMarkupLong)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// ---- Gradients ----

// The bands a gradient shows, with their colours, for the reference.
struct TBand {
  TRect R;
  TColor Color;
};
std::vector<TBand> Bands(TColor From, TColor To, Integer Steps, const TRect& R) {
  std::vector<TBand> out;
  const double size = static_cast<double>(R.Height()) / Steps;
  auto part = [](TColor c, int shift) { return static_cast<Integer>((ColorToRGB(c) >> shift) & 0xFF); };
  for (Integer n = 0; n < Steps; ++n) {
    const Integer start = static_cast<Integer>(Round(n * size));
    if (n + 1 < Steps && static_cast<Integer>(Round((n + 1) * size)) == start) continue;
    auto comp = [&](int shift) {
      return part(From, shift) + static_cast<Integer>(Round(double(n) * (part(To, shift) - part(From, shift)) / Steps));
    };
    out.push_back({Rect(R.Left, R.Top + start, R.Right, R.Top + start + static_cast<Integer>(Round(size)) + 1),
                   static_cast<TColor>(comp(0) | (comp(8) << 8) | (comp(16) << 16))});
  }
  return out;
}

void FillBands(TCanvas* C, const std::vector<TBand>& Bands) {
  for (const TBand& b : Bands) {
    C->Brush()->SetColor(b.Color);
    C->FillRect(b.R);
  }
}

const TRect kCell = Rect(0, 0, 100, 22);

void BM_MirrorGradient(benchmark::State& state) {
  Sheet s;
  TCanvas* c = s.C();
  std::vector<TBand> bands = Bands(0xF6E4D9, 0xE8CBB8, 128, Rect(0, 0, 100, 11));
  const auto lower = Bands(0xDDB896, 0xF0DBC8, 128, Rect(0, 11, 100, 22));
  bands.insert(bands.end(), lower.begin(), lower.end());
  const bool againstOneFill = state.range(0) == 1;
  cpuratio::CompareAlternately(
      state,
      [&] {
        for (int i = 0; i < 100; ++i)
          DrawMirrorGradient(c, kCell, 0xF6E4D9, 0xE8CBB8, 0xDDB896, 0xF0DBC8, true, clNone, false, true);
      },
      [&] {
        for (int i = 0; i < 100; ++i) {
          if (againstOneFill) {
            c->Brush()->SetColor(0xF6E4D9);
            c->FillRect(kCell);
          } else {
            FillBands(c, bands);
          }
        }
      });
}
BENCHMARK(BM_MirrorGradient)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_SelectionGradient(benchmark::State& state) {
  Sheet s;
  TCanvas* c = s.C();
  // The inside (0, 2, 97, 18) of ends 0: two 16-step halves.
  std::vector<TBand> bands = Bands(0xFDF5E6, 0xFAE8C4, 16, Rect(2, 2, 97, 10));
  const auto lower = Bands(0xF7DDA5, 0xFBEBCB, 16, Rect(2, 10, 97, 18));
  bands.insert(bands.end(), lower.begin(), lower.end());
  const bool againstOneFill = state.range(0) == 1;
  cpuratio::CompareAlternately(
      state,
      [&] {
        for (int i = 0; i < 100; ++i)
          DrawSelectionGradient(c, 0xFDF5E6, 0xFAE8C4, 0xF7DDA5, 0xFBEBCB, 0xFFFFFF, 0xF5E9D3, 0xD8A465, 0xE8C9A0,
                                0xF0E0C8, kCell, 0);
      },
      [&] {
        for (int i = 0; i < 100; ++i) {
          if (againstOneFill) {
            c->Brush()->SetColor(0xFDF5E6);
            c->FillRect(kCell);
          } else {
            FillBands(c, bands);
          }
        }
      });
}
BENCHMARK(BM_SelectionGradient)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
