// Scanning and rewriting UTF-16 text eight units at a time, for the
// library's single-pass text transforms. Internal to the library.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/core/System.h"

namespace textscan {

// Eight units; comparisons give all-ones lanes where they hold.
using V8 = short __attribute__((vector_size(16)));

inline V8 Load(const Char* p) {
  V8 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void Store(Char* p, V8 v) { std::memcpy(p, &v, sizeof v); }
inline V8 Splat(Char c) { return V8{} + static_cast<short>(c); }
inline bool Any(V8 m) {
  std::uint64_t a, b;
  std::memcpy(&a, &m, 8);
  std::memcpy(&b, reinterpret_cast<const char*>(&m) + 8, 8);
  return (a | b) != 0;
}

// The first position from From on whose unit Hit (scalar) or HitLanes (eight
// lanes, all-ones where a unit is wanted) selects; npos when none. Blocks in
// which no lane is selected are skipped whole.
template <class Lanes, class Unit>
std::size_t FindFirst(StringView S, std::size_t From, Lanes HitLanes, Unit Hit) {
  const Char* p = S.data();
  std::size_t i = From;
  for (; i + 8 <= S.size(); i += 8)
    if (Any(HitLanes(Load(p + i)))) break;
  for (; i < S.size(); ++i)
    if (Hit(p[i])) return i;
  return StringView::npos;
}

inline std::size_t FindEither(StringView S, std::size_t From, Char A, Char B) {
  const V8 a = Splat(A), b = Splat(B);
  return FindFirst(
      S, From, [&](V8 v) { return (v == a) | (v == b); }, [&](Char c) { return c == A || c == B; });
}

// In place: every From[k] becomes To[k] (no target is another's source).
inline void ReplaceUnits(Char* P, std::size_t N, const Char (&From)[3], const Char (&To)[3]) {
  const V8 f0 = Splat(From[0]), f1 = Splat(From[1]), f2 = Splat(From[2]);
  const V8 t0 = Splat(To[0]), t1 = Splat(To[1]), t2 = Splat(To[2]);
  std::size_t i = 0;
  for (; i + 8 <= N; i += 8) {
    V8 v = Load(P + i);
    const V8 m0 = v == f0, m1 = v == f1, m2 = v == f2;
    v = (v & ~(m0 | m1 | m2)) | (t0 & m0) | (t1 & m1) | (t2 & m2);
    Store(P + i, v);
  }
  for (; i < N; ++i) {
    for (int k = 0; k < 3; ++k)
      if (P[i] == From[k]) {
        P[i] = To[k];
        break;
      }
  }
}

}  // namespace textscan
