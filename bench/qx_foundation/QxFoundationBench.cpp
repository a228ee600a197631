// The data-aware library's hot routines against references doing the same
// work in the same run: the bilinear stretch against Cairo's, Colorize
// against one table pass, the grid's blend bitmaps against a stretch and
// four table passes, walking selected-fields lines against a plain find
// loop, sorting by a field that needs a new index against choosing an
// equivalent existing one, and a picture mask of nested repetitions against
// a plain one of as many items. Each case runs ours and its reference in
// turns and prints their "ratio" (of processor time).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <array>
#include <chrono>
#include <memory>
#include <random>

#include "bench/support/CpuRatios.h"
#include "bench/support/RowPayload.h"
#include "platform/core/StringList.h"
#include "platform/db/DBClient.h"
#include "platform/db/MemCursor.h"
#include "platform/db/Provider.h"
#include "platform/grids/Grids.h"
#include "source/windows/foundation/QxIndexes.h"
#include "source/windows/foundation/QxPict.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/grid/qxbitmap.h"
#include "source/windows/grid/qxpaintoptions.h"

namespace {

using Clock = std::chrono::steady_clock;
using cpuratio::ThreadCpu;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// A picture with some structure in every channel.
TqxBitmap* Picture(Integer w, Integer h) {
  auto* b = Create<TqxBitmap>();
  b->LoadBlank(w, h);
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x)
      b->Pixels[y][x] = TqxColor{static_cast<Byte>(x * 7), static_cast<Byte>(y * 3), static_cast<Byte>(x ^ y)};
  return b;
}

// ---- The bilinear stretch ----------------------------------------------------------------------

constexpr Integer kSource = 1000, kTarget = 1414;

// The reference: the same pixels as a Cairo image (RGB24: one 32-bit word
// per pixel) painted scaled with the bilinear filter.
class CairoStretch {
 public:
  explicit CairoStretch(TqxBitmap* b)
      : src_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSource, kSource)),
        dst_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kTarget, kTarget)) {
    cairo_surface_flush(src_);
    unsigned char* data = cairo_image_surface_get_data(src_);
    const int stride = cairo_image_surface_get_stride(src_);
    for (Integer y = 0; y < kSource; ++y)
      for (Integer x = 0; x < kSource; ++x) {
        const TqxColor c = b->Pixels[y][x];
        reinterpret_cast<std::uint32_t*>(data + y * stride)[x] = (c.r << 16) | (c.g << 8) | c.b;
      }
    cairo_surface_mark_dirty(src_);
  }
  ~CairoStretch() {
    cairo_surface_destroy(dst_);
    cairo_surface_destroy(src_);
  }
  void Run() {
    cairo_t* cr = cairo_create(dst_);
    cairo_scale(cr, static_cast<double>(kTarget) / kSource, static_cast<double>(kTarget) / kSource);
    cairo_set_source_surface(cr, src_, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(dst_);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(dst_)[8]);
  }

 private:
  cairo_surface_t* src_;
  cairo_surface_t* dst_;
};

void BM_SmoothStretchDraw(benchmark::State& state) {
  TFreePtr<TqxBitmap> b(Picture(kSource, kSource));
  CairoStretch cairo(b.get());
  auto* target = Create<TBitmap>();
  target->SetPixelFormat(TPixelFormat::pf32bit);
  target->SetSize(kTarget, kTarget);
  cpuratio::CompareAlternately(
      state,
      [&] {
        b->SmoothStretchDraw(target->Canvas(), TRect{0, 0, kTarget, kTarget});
        benchmark::DoNotOptimize(target->Canvas()->Handle());
      },
      [&] { cairo.Run(); });
  target->Free();
}
BENCHMARK(BM_SmoothStretchDraw)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// ---- Colorize -------------------------------------------------------------------------------------

constexpr Integer kScreenW = 1920, kScreenH = 1080;

// One pass of Table over every byte of B's pixels.
void TablePass(TqxBitmap* b, const std::array<Byte, 256>& Table) {
  for (Integer y = 0; y < kScreenH; ++y) {
    Byte* p = reinterpret_cast<Byte*>(b->Pixels[y]);
    for (Integer i = 0; i < kScreenW * 3; ++i) p[i] = Table[p[i]];
  }
  benchmark::DoNotOptimize(b->Bits());
}

// Colorize in turns with one table pass over a picture of the same size.
void BM_Colorize(benchmark::State& state) {
  TFreePtr<TqxBitmap> b(Picture(kScreenW, kScreenH));
  TFreePtr<TqxBitmap> reference(Picture(kScreenW, kScreenH));
  std::array<Byte, 256> table{};
  for (int v = 0; v < 256; ++v) table[static_cast<std::size_t>(v)] = static_cast<Byte>(std::min(255, v + 40));
  cpuratio::CompareAlternately(
      state,
      [&] {
        b->Colorize(0xFF, 0xFF * 2, 0x80);
        benchmark::DoNotOptimize(b->Bits());
      },
      [&] { TablePass(reference.get(), table); });
}
BENCHMARK(BM_Colorize)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// ---- The grid's blend bitmaps ---------------------------------------------------------------------

// InitBlendBitmaps in turns with the reference: the picture stretched over
// the grid by the platform, then four table passes over a grid-sized 24-bit
// picture.
void BM_InitBlendBitmaps(benchmark::State& state) {
  TFreePtr<TqxBitmap> picture(Picture(800, 600));
  auto* grid = new TDrawGrid(nullptr);
  grid->SetBounds(0, 0, kScreenW, kScreenH);
  grid->SetRowHeights(0, 24);
  auto* paint = Create<TBitmap>();
  auto* options = new TqxGridPaintOptions(grid, paint);
  auto* holder = Create<TPicture>();
  holder->SetGraphic(picture.get());
  options->SetBackgroundBitmap(holder);
  holder->Free();
  options->SetBackgroundDrawStyle(TqxBackgroundDrawStyle::bdsStretch);
  options->SetAlternatingRowColor(TColor(0x80FFFF));
  options->SetActiveRecordColor(clSkyBlue);
  options->SetBackgroundOptions({TqxBackgroundOption::coFillDataCells, TqxBackgroundOption::coBlendFixedRow,
                                 TqxBackgroundOption::coBlendFixedColumn, TqxBackgroundOption::coBlendActiveRecord,
                                 TqxBackgroundOption::coBlendAlternatingRow});
  options->Column1Color = clBtnFace;
  options->Row1Color = clBtnFace;
  options->InitBlendBitmaps(true);  // the blend bitmaps exist, as after the grid's first paint

  TFreePtr<TqxBitmap> work(Picture(kScreenW, kScreenH));
  auto* refPaint = Create<TBitmap>();
  refPaint->SetSize(kScreenW, kScreenH);
  std::array<Byte, 256> table{};
  for (int v = 0; v < 256; ++v) table[static_cast<std::size_t>(v)] = static_cast<Byte>(std::max(0, v - 60));
  cpuratio::CompareAlternately(
      state, [&] { options->InitBlendBitmaps(true); },
      [&] {
        HDC dc = refPaint->Canvas()->Handle();
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchBlt(dc, 0, 0, kScreenW, kScreenH, picture->Canvas()->Handle(), 0, 0, 800, 600, SRCCOPY);
        for (int pass = 0; pass < 4; ++pass) TablePass(work.get(), table);
      });
  refPaint->Free();
  delete options;
  paint->Free();
  grid->Free();
}
BENCHMARK(BM_InitBlendBitmaps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// ---- Selected-fields lines ------------------------------------------------------------------------

std::vector<String> SelectedLines() {
  std::vector<String> lines;
  for (int i = 0; i < 100000; ++i)
    lines.push_back(u"FIELD_" + IntToStr(i) + u"\t" + IntToStr(8 + i % 30) + u"\t客戶~名稱 " + IntToStr(i) +
                    u"\t" + (i % 2 ? u"T" : u"F") + u"\tGroup" + IntToStr(i % 7));
  return lines;
}

// qxStrNextToken over every line in turns with a plain find loop making
// the same items.
void BM_NextTokenWalk(benchmark::State& state) {
  const std::vector<String> lines = SelectedLines();
  std::size_t total = 0;
  String token;
  cpuratio::CompareAlternately(
      state,
      [&] {
        for (const String& line : lines) {
          Integer pos = 1;
          while (pos > 0) {
            qxStrNextToken(line, u"\t", pos, token);
            total += token.size();
          }
        }
        benchmark::DoNotOptimize(total);
      },
      [&] {
        for (const String& line : lines) {
          const std::u16string_view view(line);
          std::size_t start = 0;
          for (;;) {
            const std::size_t k = view.find(u'\t', start);
            const String item(
                view.substr(start, k == std::u16string_view::npos ? std::u16string_view::npos : k - start));
            total += item.size();
            if (k == std::u16string_view::npos) break;
            start = k + 1;
          }
        }
        benchmark::DoNotOptimize(total);
      });
}
BENCHMARK(BM_NextTokenWalk)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// ---- Sorting by a field -------------------------------------------------------------------------------

// 100,000 customer-like rows in a client data set fed by a provider.
TClientDataSet* Customers() {
  static std::unique_ptr<TComponent> owner;
  if (owner) return static_cast<TClientDataSet*>(owner->FindComponent(u"Customers"));
  owner = std::make_unique<TComponent>(nullptr);
  auto* source = new TMemDataSet(owner.get());
  rowpayload::AddCustomerRows(*source, 100000);
  auto* provider = new TDataSetProvider(owner.get());
  provider->SetName(u"Provider");
  provider->SetDataSet(source);
  auto* cds = new TClientDataSet(owner.get());
  cds->SetName(u"Customers");
  cds->SetProviderName(u"Provider");
  cds->Open();
  source->EmptyDataSet();
  return cds;
}

// Removes the index definition of that name, if any.
void DropIndex(TClientDataSet* cds, StringView name) {
  const Integer i = cds->IndexDefs()->IndexOf(name);
  if (i >= 0) cds->IndexDefs()->Delete(i);
}

// The routine creating its "k7k" index and choosing it, against choosing an
// equivalent index already defined, timed in turns within each iteration so
// that a busy machine slows both alike. The time shown is the routine's;
// "ratio" is its processor time over the reference's.
void BM_SortByFieldCreatingIndex(benchmark::State& state) {
  TClientDataSet* cds = Customers();
  double ours = 0, reference = 0;
  for (auto _ : state) {
    cds->SetIndexName(u"");
    DropIndex(cds, u"k7kADDRESS");
    cds->IndexDefs()->Add(u"sameAsK7k", u"ADDRESS", {TIndexOption::ixDescending, TIndexOption::ixCaseInsensitive});
    double c0 = ThreadCpu();
    cds->SetIndexName(u"sameAsK7k");
    reference += ThreadCpu() - c0;
    cds->SetIndexName(u"");
    DropIndex(cds, u"sameAsK7k");
    const Clock::time_point t0 = Clock::now();
    c0 = ThreadCpu();
    qxSortByField(cds, u"ADDRESS", true, true);
    ours += ThreadCpu() - c0;
    state.SetIterationTime(Seconds(t0));
  }
  cds->SetIndexName(u"");
  DropIndex(cds, u"k7kADDRESS");
  state.counters["reference_ms"] = 1000 * reference / static_cast<double>(state.iterations());
  state.counters["ratio"] = reference > 0 ? ours / reference : 0;
}
BENCHMARK(BM_SortByFieldCreatingIndex)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- Picture masks ---------------------------------------------------------------------------------

// Text of Length characters repeating Unit.
String Repeated(const char16_t* Unit, std::size_t Length) {
  String s;
  while (s.size() < Length) s += Unit;
  s.resize(Length);
  return s;
}

// One match of Picture against Text, the validator made for it, as an edit
// checks a value.
void MatchPicture(const String& Picture, const String& Text) {
  TqxPictureValidator validator(Picture, false);
  String text = Text;
  benchmark::DoNotOptimize(validator.Picture(text, false));
}

// A 200-character picture of repetitions nested 193 deep inside a group
// tried at every character of a 100-character text (letters the innermost
// item takes, digits it does not), in turns with a plain picture of 200
// letter and digit places against the same text. Argument 1: the innermost
// item is a group that turns a letter's case and back at every try.
void BM_PictureNestedRepetitions(benchmark::State& state) {
  const String nested =
      state.range(0) == 0 ? u"*{" + String(193, u'*') + u"~x,!}" : u"*{" + String(189, u'*') + u"{&x,~y,#}z,@}";
  const String text = Repeated(state.range(0) == 0 ? u"abcde1" : u"1234a", 100);
  const String plain = Repeated(state.range(0) == 0 ? u"&&&&&#" : u"####&", 200);
  cpuratio::CompareAlternately(
      state, [&] { MatchPicture(nested, text); }, [&] { MatchPicture(plain, text); });
}
BENCHMARK(BM_PictureNestedRepetitions)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
