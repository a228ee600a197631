// What every benchmark program reports the same way: failures and ratios.
#pragma once

#include <benchmark/benchmark.h>

#include <exception>
#include <string>

namespace benchsupport {

// Runs a benchmark body; an exception it raises (the server gone, a
// connection refused) is reported as that benchmark's failure and the program
// goes on with the next benchmark. Registered as
//   BENCHMARK(benchsupport::Reported<Body>)->Name("Body")...
template <void (*Body)(benchmark::State&)>
void Reported(benchmark::State& state) {
  try {
    Body(state);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

// Sets the counter `name` to ours / reference. A reference that is not above
// zero (a time net of a start-up cost that scatters more than the work
// itself) gives no honest ratio: the benchmark is reported as failed with
// the figures instead, and false returned.
inline bool SetRatio(benchmark::State& state, const char* name, double ours, double reference) {
  if (reference > 0 && ours >= 0) {
    state.counters[name] = ours / reference;
    return true;
  }
  const std::string why = std::string("no ") + name + ": reference " + std::to_string(reference) + ", ours " +
                          std::to_string(ours);
  state.SkipWithError(why.c_str());
  return false;
}

}  // namespace benchsupport
