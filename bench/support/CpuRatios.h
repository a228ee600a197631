// Ratios of processor time between cases of one benchmark program: a case
// records its time per iteration under a key, and a later case prints its
// "ratio" counter against an earlier one's.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace cpuratio {

// Processor time of this thread: on a shared machine it scatters far less
// than wall time, so the printed ratios are taken from it.
inline double ThreadCpu() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Processor seconds per iteration of the cases run so far (in the order
// registered).
inline std::map<std::string, double>& PerIteration() {
  static std::map<std::string, double> times;
  return times;
}

// Records this case's time under Key and, when the Reference case (another
// one) ran before, prints the ratio of the two.
inline void Record(benchmark::State& state, const std::string& Key, double Seconds,
                   const std::string& Reference = {}) {
  const double per = Seconds / static_cast<double>(state.iterations());
  PerIteration()[Key] = per;
  if (Reference.empty() || Reference == Key) return;
  auto it = PerIteration().find(Reference);
  if (it != PerIteration().end() && it->second > 0) state.counters["ratio"] = per / it->second;
}

// Sets the counter Name to the ratio of the time per iteration recorded
// under Key to the one recorded under Reference, when both ran: a second
// ratio beside "ratio" (against another program's grid, or a raw drawing).
inline void CompareTo(benchmark::State& state, const std::string& Key, const std::string& Reference,
                      const char* Name) {
  const auto& times = PerIteration();
  auto a = times.find(Key), b = times.find(Reference);
  if (a != times.end() && b != times.end() && b->second > 0) state.counters[Name] = a->second / b->second;
}

// Processor seconds one call of F takes.
template <class F>
double Seconds(F&& f) {
  const double t0 = ThreadCpu();
  f();
  return ThreadCpu() - t0;
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Minor page faults of this thread so far.
inline long PageFaults() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return u.ru_minflt;
}

// Ours and the reference, alternately, once per iteration (the case uses
// manual time: ours), after one untimed round of each: the first round of a
// side is the one whose fresh allocations fault their pages in, and that
// side would depend on the order (the reference mostly reuses the blocks
// ours has just freed). Their medians as ours_ms and ref_ms, their ratio,
// and the page faults of each side per timed round.
// In CompareAlternatelyFrom, ReadyOurs and ReadyRef run untimed before each
// call of their side: the state a side starts from (the page a move starts
// at), when making it is no part of the work compared.
template <class ReadyOurs, class Ours, class ReadyRef, class Ref>
void CompareAlternatelyFrom(benchmark::State& state, ReadyOurs readyOurs, Ours ours, ReadyRef readyRef, Ref ref) {
  std::vector<double> o, r;
  long faultsOurs = 0, faultsRef = 0;
  readyOurs();
  ours();
  readyRef();
  ref();
  for (auto _ : state) {
    readyOurs();
    const long f0 = PageFaults();
    o.push_back(Seconds(ours));
    const long f1 = PageFaults();
    readyRef();
    const long f2 = PageFaults();
    r.push_back(Seconds(ref));
    faultsOurs += f1 - f0;
    faultsRef += PageFaults() - f2;
    state.SetIterationTime(o.back());
  }
  state.counters["ours_ms"] = Median(o) * 1e3;
  state.counters["ref_ms"] = Median(r) * 1e3;
  state.counters["ratio"] = Median(o) / Median(r);
  state.counters["faults_ours"] = static_cast<double>(faultsOurs) / static_cast<double>(o.size());
  state.counters["faults_ref"] = static_cast<double>(faultsRef) / static_cast<double>(r.size());
}

// The same without steps before the calls.
template <class Ours, class Ref>
void CompareAlternately(benchmark::State& state, Ours ours, Ref ref) {
  CompareAlternatelyFrom(
      state, [] {}, ours, [] {}, ref);
}

}  // namespace cpuratio
