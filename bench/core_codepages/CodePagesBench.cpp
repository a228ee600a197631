// Big5 to UTF-16: DecodeCodePage against a bare iconv call over the same
// 10 MB text, both measured in the same run.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <bit>
#include <string>
#include <vector>

#include "platform/core/CodePages.h"

namespace {

// About 10 MB of Big5: rows of common characters with ASCII between, as a
// customer export would hold.
const std::string& Big5Text() {
  // Pairs run through lead bytes 0xA4 to 0xC5 with trail bytes 0x40 to 0x7E and then 0xA1 to 0xFE.
  // After every 24 characters an ASCII line end is added.
  static const std::string text = [] {
    std::string s;
    const std::size_t target = 10u << 20;
    s.reserve(target + 256);
    unsigned lead = 0xA4, trail = 0x40;
    unsigned n = 0;
    while (s.size() < target) {
      s += static_cast<char>(lead);
      s += static_cast<char>(trail);
      // Trail bytes jump from 0x7E to 0xA1. After 0xFE the trail wraps to 0x40 and the lead
      // advances, going back to 0xA4 after 0xC5.
      if (++trail == 0x7F) trail = 0xA1;
      if (trail == 0xFF) {
        trail = 0x40;
        if (++lead == 0xC6) lead = 0xA4;
      }
      if (++n % 24 == 0) s += "\tA-10023, 0912-345-678\r\n";
    }
    return s;
  }();
  return text;
}

// Matches the output byte order to how char16_t is stored in memory, so iconv's output can be read
// directly from the vector.
const char* NativeUtf16() { return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE"; }

void BM_DecodeCodePage(benchmark::State& state) {
  const std::string& in = Big5Text();
  for (auto _ : state) {
    String out = DecodeCodePage(in, 950);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(in.size()));
}

void BM_BareIconv(benchmark::State& state) {
  const std::string& in = Big5Text();
  iconv_t cd = iconv_open(NativeUtf16(), "CP950");
  // Leaves one UTF-16 unit per input byte.
  std::vector<char16_t> out(in.size());
  for (auto _ : state) {
    // Resets the conversion state so that every iteration starts from the initial shift state.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char* dst = reinterpret_cast<char*>(out.data());
    std::size_t dstLeft = out.size() * sizeof(char16_t);
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) state.SkipWithError("iconv failed");
    benchmark::DoNotOptimize(out.data());
  }
  iconv_close(cd);
  // Throughput is counted in Big5 input bytes, the same as in BM_DecodeCodePage.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(in.size()));
}

}  // namespace

BENCHMARK(BM_DecodeCodePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareIconv)->Unit(benchmark::kMillisecond);
