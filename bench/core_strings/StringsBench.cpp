// Number text routines against std::to_chars / std::from_chars on the same
// values, 10^6 per iteration.
#include <benchmark/benchmark.h>

#include <charconv>
#include <random>
#include <string>
#include <vector>

#include "platform/core/SysUtils.h"

namespace {

// Values per timed iteration; each benchmark converts all of them.
constexpr std::size_t kCount = 1000000;

const std::vector<double>& Values() {
  static const std::vector<double> values = [] {
    // A fixed seed gives the same values in every run, so the platform routines and their
    // references see identical input.
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-6, 9);
    std::vector<double> v(kCount);
    // Each value is a mantissa in [-1, 1) times a power of ten from 1e-6 to 1e9, so magnitudes
    // stay below 1e9; for example, 0.5 with exponent 3 gives 500.
    for (double& d : v) d = mantissa(rng) * std::pow(10.0, exponent(rng));
    return v;
  }();
  return values;
}

// The values as the texts FloatToStr gives (ASCII and UTF-16 forms).
const std::vector<std::string>& AsciiTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> t;
    t.reserve(kCount);
    // The parse inputs are FloatToStr's own output, so StrToFloat and from_chars both read text in
    // the form the platform writes.
    for (double d : Values()) t.push_back(StringToUtf8(FloatToStr(d)));
    return t;
  }();
  return texts;
}

const std::vector<String>& Texts() {
  static const std::vector<String> texts = [] {
    std::vector<String> t;
    t.reserve(kCount);
    // These are made from the ASCII texts, so the UTF-16 parser and the ASCII parser receive the
    // same characters.
    for (const std::string& s : AsciiTexts()) t.push_back(Utf8ToString(s));
    return t;
  }();
  return texts;
}

void BM_FloatToStr(benchmark::State& state) {
  // The value table is built before the timed loop, so its one-time generation is not measured.
  const auto& values = Values();
  for (auto _ : state)
    for (double d : values) benchmark::DoNotOptimize(FloatToStr(d));
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_ToChars_General15(benchmark::State& state) {
  const auto& values = Values();
  char buf[64];
  for (auto _ : state)
    for (double d : values) {
      // General format with 15 significant digits is the reference for FloatToStr; a std::string
      // is built so both sides pay for producing a string.
      auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
      benchmark::DoNotOptimize(std::string(buf, r.ptr));
    }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_FormatFixed2(benchmark::State& state) {
  const auto& values = Values();
  for (auto _ : state)
    for (double d : values) benchmark::DoNotOptimize(Format(u"%.2f", {d}));
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_ToChars_Fixed2(benchmark::State& state) {
  const auto& values = Values();
  // Fixed notation writes every integer digit, and a double can need over 300 of them, so 400
  // bytes covers any value.
  char buf[400];
  for (auto _ : state)
    for (double d : values) {
      auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, 2);
      benchmark::DoNotOptimize(std::string(buf, r.ptr));
    }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_FormatInteger(benchmark::State& state) {
  const auto& values = Values();
  for (auto _ : state)
    for (double d : values) benchmark::DoNotOptimize(Format(u"%d", {static_cast<int>(d)}));
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_ToChars_Integer(benchmark::State& state) {
  const auto& values = Values();
  char buf[32];
  for (auto _ : state)
    for (double d : values) {
      auto r = std::to_chars(buf, buf + sizeof buf, static_cast<int>(d));
      benchmark::DoNotOptimize(std::string(buf, r.ptr));
    }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_StrToFloat(benchmark::State& state) {
  const auto& texts = Texts();
  for (auto _ : state)
    for (const String& s : texts) benchmark::DoNotOptimize(StrToFloat(s));
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_FromChars(benchmark::State& state) {
  const auto& texts = AsciiTexts();
  for (auto _ : state)
    for (const std::string& s : texts) {
      // Starts at 0 for each text, so no earlier value carries over.
      double d = 0;
      std::from_chars(s.data(), s.data() + s.size(), d);
      benchmark::DoNotOptimize(d);
    }
  state.SetItemsProcessed(state.iterations() * kCount);
}

}  // namespace

// Each platform benchmark is registered just before its standard-library reference, so the results
// appear in pairs.
BENCHMARK(BM_FloatToStr)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToChars_General15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatFixed2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToChars_Fixed2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatInteger)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToChars_Integer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrToFloat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromChars)->Unit(benchmark::kMillisecond);
