// Binary component streaming of cell-like records against an encoder and a
// decoder written by hand for the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/core/ColorIdents.h"
#include "platform/core/Components.h"
#include "platform/core/Filer.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"

namespace {

// Records per timed iteration, and the number written into the shared stream that both read
// benchmarks parse.
constexpr int kRecords = 100000;

// The cell record of the grid's binary cell stream.
class TBenchCell : public TComponent {
  DECLARE_CLASS(TBenchCell, TComponent)
 public:
  explicit TBenchCell(TComponent* AOwner) : TComponent(AOwner) {}
  Word Col = 0, Row = 0;
  String Cell;
  bool HasProp = false;
  Integer Color = 0;
};
void PublishCell(TClassInfo& ci) {
  TClassBuilder<TBenchCell> b(ci);
  b.Property(u"Col", &TBenchCell::Col);
  b.Property(u"Row", &TBenchCell::Row);
  b.Property(u"Cell", &TBenchCell::Cell);
  b.Property(u"HasProp", &TBenchCell::HasProp);
  // Color gets the color type info rather than a plain integer; HandWrite mirrors this by writing
  // an identifier when ColorToIdent finds one and the number otherwise.
  b.Property(u"Color", &TBenchCell::Color).Type(TypeInfoColor());
}
IMPLEMENT_CLASS_WITH(TBenchCell, TComponent, PublishCell)

String CellText(int i) { return u"R" + IntToStr(i / 20) + u"C" + IntToStr(i % 20); }
// Every third index gets one fixed value and the rest get distinct ones; for example, i = 4 gives
// 0x00102034.
Integer CellColor(int i) { return i % 3 == 0 ? static_cast<Integer>(0xFF000005) : 0x00102030 + i; }

// Every field comes from the index: i = 45 gives Col 5, Row 2, Cell "R2C5", HasProp true (45 is
// odd) and the fixed color (45 is a multiple of 3).
void Fill(TBenchCell& c, int i) {
  c.Col = static_cast<Word>(i % 20);
  c.Row = static_cast<Word>(i / 20);
  c.Cell = CellText(i);
  c.HasProp = (i & 1) != 0;
  c.Color = CellColor(i);
}

// ---- The same bytes by hand -----------------------------------------------------------

void PutStr(std::vector<Byte>& out, std::string_view s) {
  // The length is one byte, so s must be shorter than 256 bytes.
  out.push_back(static_cast<Byte>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}
void PutInt(std::vector<Byte>& out, Int64 v) {
  int n;
  // The narrowest of three widths that holds v is chosen: 300 misses the first range and fits the
  // second, so it is written as tag 0x03, then 0x2C 0x01, low byte first.
  if (v >= -128 && v <= 127) {
    out.push_back(0x02);
    n = 1;
  } else if (v >= -32768 && v <= 32767) {
    out.push_back(0x03);
    n = 2;
  } else {
    out.push_back(0x04);
    n = 4;
  }
  // Shifting the unsigned form writes a negative value as two's-complement bytes; for example, -1
  // becomes the single byte 0xFF after its tag.
  for (int k = 0; k < n; ++k) out.push_back(static_cast<Byte>(static_cast<UInt64>(v) >> (8 * k)));
}

void HandWrite(std::vector<Byte>& out, const TBenchCell& c) {
  out.insert(out.end(), {'T', 'P', 'F', '0'});
  PutStr(out, "TBenchCell");
  out.push_back(0);
  PutStr(out, "Col");
  PutInt(out, c.Col);
  PutStr(out, "Row");
  PutInt(out, c.Row);
  // An empty Cell is left out of the record, so HandRead then leaves c.Cell as it was.
  if (!c.Cell.empty()) {
    PutStr(out, "Cell");
    std::string u = StringToUtf8(c.Cell);
    out.push_back(0x06);
    PutStr(out, u);
  }
  PutStr(out, "HasProp");
  out.push_back(c.HasProp ? 0x09 : 0x08);
  PutStr(out, "Color");
  String name;
  if (ColorToIdent(c.Color, name)) {
    out.push_back(0x07);
    PutStr(out, StringToUtf8(name));
  } else {
    PutInt(out, c.Color);
  }
  // Two zero bytes close the record; HandRead's property loop stops at the first and then skips
  // both.
  out.push_back(0);
  out.push_back(0);
}

// Reads what HandWrite wrote (names checked, as a reader must).
std::size_t HandRead(const Byte* p, TBenchCell& c) {
  const Byte* start = p;
  auto name = [&](std::string_view want) {
    std::size_t n = *p++;
    if (n != want.size() || std::memcmp(p, want.data(), n) != 0) throw EReadError(u"bad name");
    p += n;
  };
  auto integer = [&]() -> Int64 {
    Byte tag = *p++;
    Int64 v;
    if (tag == 0x02) {
      v = static_cast<int8_t>(p[0]);
      p += 1;
    } else if (tag == 0x03) {
      // The bytes are combined low byte first and sign-extended through the cast, so 0x2C 0x01
      // gives 300 and 0xFF 0xFF gives -1.
      v = static_cast<int16_t>(p[0] | (p[1] << 8));
      p += 2;
    } else {
      v = static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<UInt64>(p[3]) << 24));
      p += 4;
    }
    return v;
  };
  // Skips the four signature bytes that HandWrite puts first.
  p += 4;
  name("TBenchCell");
  // Skips the zero byte written after the class name.
  p += 1;
  // Each property starts with its length byte; a zero there ends the list and is not consumed
  // until the final skip.
  while (*p) {
    std::size_t n = *p;
    std::string_view prop(reinterpret_cast<const char*>(p + 1), n);
    p += n + 1;
    if (prop == "Col") {
      c.Col = static_cast<Word>(integer());
    } else if (prop == "Row") {
      c.Row = static_cast<Word>(integer());
    } else if (prop == "Cell") {
      ++p;
      std::size_t len = *p++;
      c.Cell = Utf8ToString(std::string_view(reinterpret_cast<const char*>(p), len));
      p += len;
    } else if (prop == "HasProp") {
      c.HasProp = *p++ == 0x09;
    } else if (prop == "Color") {
      if (*p == 0x07) {
        ++p;
        std::size_t len = *p++;
        IdentToColor(Utf8ToString(std::string_view(reinterpret_cast<const char*>(p), len)), c.Color);
        p += len;
      } else {
        c.Color = static_cast<Integer>(integer());
      }
    }
  }
  // Steps over both closing zero bytes, so the returned count covers the whole record.
  p += 2;
  return static_cast<std::size_t>(p - start);
}

// ---- Benchmarks ----------------------------------------------------------------------------

void BM_WriteComponent(benchmark::State& state) {
  // One cell is reused and refilled for every record, so the loop measures serialisation rather
  // than component creation.
  TBenchCell c(nullptr);
  for (auto _ : state) {
    TMemoryStream ms;
    for (int i = 0; i < kRecords; ++i) {
      Fill(c, i);
      WriteComponent(ms, &c);
    }
    benchmark::DoNotOptimize(ms.Memory());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_WriteComponent)->Unit(benchmark::kMillisecond);

void BM_WriteByHand(benchmark::State& state) {
  TBenchCell c(nullptr);
  for (auto _ : state) {
    TMemoryStream ms;
    std::vector<Byte> rec;
    for (int i = 0; i < kRecords; ++i) {
      Fill(c, i);
      rec.clear();
      HandWrite(rec, c);
      ms.WriteBuffer(rec.data(), static_cast<Integer>(rec.size()));
    }
    benchmark::DoNotOptimize(ms.Memory());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_WriteByHand)->Unit(benchmark::kMillisecond);

TMemoryStream* Written() {
  // Built once on first use and kept for the whole process, so both read benchmarks parse the same
  // bytes and the writing stays outside their timing.
  static TMemoryStream* ms = [] {
    auto* s = new TMemoryStream;
    TBenchCell c(nullptr);
    for (int i = 0; i < kRecords; ++i) {
      Fill(c, i);
      WriteComponent(*s, &c);
    }
    return s;
  }();
  return ms;
}

void BM_ReadComponent(benchmark::State& state) {
  TMemoryStream* ms = Written();
  TBenchCell c(nullptr);
  for (auto _ : state) {
    // Rewinds the shared stream, since the previous pass left it at the end.
    ms->SetPosition(0);
    while (ms->Size() - ms->Position() >= 2) ReadComponent(*ms, &c);
    benchmark::DoNotOptimize(c.Cell);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ReadComponent)->Unit(benchmark::kMillisecond);

void BM_ReadByHand(benchmark::State& state) {
  TMemoryStream* ms = Written();
  TBenchCell c(nullptr);
  for (auto _ : state) {
    // As the grid reads: record by record from the stream.
    ms->SetPosition(0);
    // Each record must fit in these 512 bytes, because HandRead parses only from the start of the
    // buffer.
    std::vector<Byte> rec(512);
    while (ms->Size() - ms->Position() >= 2) {
      Int64 pos = ms->Position();
      // The read may also take bytes of the following records; HandRead stops at the end of the
      // first one.
      Integer got = ms->Read(rec.data(), static_cast<Integer>(rec.size()));
      std::size_t used = HandRead(rec.data(), c);
      (void)got;
      // Moves the position back to just after the parsed record, so the next read starts at that
      // record's successor.
      ms->SetPosition(pos + static_cast<Int64>(used));
    }
    benchmark::DoNotOptimize(c.Cell);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ReadByHand)->Unit(benchmark::kMillisecond);

}  // namespace
