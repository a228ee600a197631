// Internal to gridlib/render: scanning and rewriting UTF-16 text eight
// units at a time, for the library's single-pass text transforms.
//
// A transform reads a block of eight units (fewer at the end of the text,
// padded with zeros), finds the units that matter in it as a bit mask, and
// stores whole blocks into a TSink, advancing its cursor only over the
// units it keeps: text between the units that matter costs one store per
// block, with no branch per character.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/System.h"

namespace textscan {

// Eight units; comparisons give all-ones lanes where they hold.
using V8 = short __attribute__((vector_size(16)));
// The same lanes read as unsigned (logical shifts, unsigned comparisons).
using U8 = unsigned short __attribute__((vector_size(16)));

inline V8 Load(const Char* p) {
  V8 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void Store(Char* p, V8 v) { std::memcpy(p, &v, sizeof v); }
inline V8 Splat(Char c) { return V8{} + static_cast<short>(c); }

// The eight units of S from I on, padded with zero units past its end
// (LoadAt; LoadTail when fewer than eight are left). Near the end of a text
// the block is put together in registers: assembling it in memory would
// make the processor wait for the partial stores before loading it.
[[gnu::noinline]] inline V8 LoadTail(StringView S, std::size_t I) {
  const std::size_t rest = S.size() - I;
  V8 v{};
  if (rest == 0) return v;
#if defined(__SSE2__)
  if (S.size() >= 8) {
    // The last eight units, moved down.
    unsigned __int128 x;
    std::memcpy(&x, S.data() + S.size() - 8, sizeof x);
    x >>= 16 * (8 - rest);
    const __m128i lo = _mm_cvtsi64_si128(static_cast<long long>(x)), hi = _mm_cvtsi64_si128(static_cast<long long>(x >> 64));
    return reinterpret_cast<V8>(_mm_unpacklo_epi64(lo, hi));
  }
  // A text shorter than a block: each unit into its lane (the last one
  // repeated past the end, then cleared).
  const Char* p = S.data() + I;
  const std::size_t l = rest - 1;
  __m128i x = _mm_cvtsi32_si128(p[0]);
  x = _mm_insert_epi16(x, p[std::min<std::size_t>(1, l)], 1);
  x = _mm_insert_epi16(x, p[std::min<std::size_t>(2, l)], 2);
  x = _mm_insert_epi16(x, p[std::min<std::size_t>(3, l)], 3);
  x = _mm_insert_epi16(x, p[std::min<std::size_t>(4, l)], 4);
  x = _mm_insert_epi16(x, p[std::min<std::size_t>(5, l)], 5);
  x = _mm_insert_epi16(x, p[std::min<std::size_t>(6, l)], 6);
  const V8 lanes = {0, 1, 2, 3, 4, 5, 6, 7};
  return reinterpret_cast<V8>(x) & (lanes < Splat(static_cast<Char>(rest)));
#else
  std::memcpy(&v, S.data() + I, rest * sizeof(Char));
  return v;
#endif
}

inline V8 LoadAt(StringView S, std::size_t I) { return S.size() - I >= 8 ? Load(S.data() + I) : LoadTail(S, I); }

// Two bits per lane (bits 2k and 2k+1 for lane k), set where lane k of M is
// all-ones; Lane() turns the lowest set bit back into the lane.
inline unsigned Bits(V8 m) {
#if defined(__SSE2__)
  return static_cast<unsigned>(_mm_movemask_epi8(reinterpret_cast<__m128i>(m)));
#else
  unsigned b = 0;
  for (int k = 0; k < 8; ++k) b |= (m[k] ? 3u : 0u) << (2 * k);
  return b;
#endif
}
inline std::size_t Lane(unsigned bits) { return static_cast<std::size_t>(__builtin_ctz(bits)) / 2; }

// One bit per lane of two blocks: lane k of A is bit k, lane k of B bit
// 8 + k.
inline unsigned Bits16(V8 a, V8 b) {
#if defined(__SSE2__)
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_packs_epi16(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b))));
#else
  unsigned r = 0;
  for (int k = 0; k < 8; ++k) r |= (a[k] ? 1u : 0u) << k | (b[k] ? 1u : 0u) << (8 + k);
  return r;
#endif
}

// The units of S from Base to Base + 64 that Hit (eight lanes, all-ones
// where a unit is wanted) selects, as a bit per unit (bit k for Base + k).
// Past the end of S the lanes are zero units. Transforms walk the text a
// window at a time and its marked units through the mask: where each load
// goes then never waits on what the text held.
template <class Lanes>
std::uint64_t Window(StringView S, std::size_t Base, Lanes Hit) {
  std::uint64_t m = 0;
  if (Base + 64 <= S.size()) {
    const Char* p = S.data() + Base;
    for (int k = 0; k < 4; ++k)
      m |= std::uint64_t(Bits16(Hit(Load(p + 16 * k)), Hit(Load(p + 16 * k + 8)))) << (16 * k);
    return m;
  }
  auto block = [&](std::size_t at) { return at < S.size() ? Hit(LoadAt(S, at)) : V8{}; };
  for (int k = 0; k < 4; ++k)
    m |= std::uint64_t(Bits16(block(Base + 16 * k), block(Base + 16 * k + 8))) << (16 * k);
  return m;
}
// Two masks of one window (Window with HitA and with HitB), from one load
// of each block.
template <class LanesA, class LanesB>
void Window2(StringView S, std::size_t Base, LanesA HitA, LanesB HitB, std::uint64_t& A, std::uint64_t& B) {
  A = B = 0;
  auto block = [&](std::size_t at) { return at + 8 <= S.size() ? Load(S.data() + at) : at < S.size() ? LoadAt(S, at) : V8{}; };
  for (int k = 0; k < 4; ++k) {
    const V8 lo = block(Base + 16 * k), hi = block(Base + 16 * k + 8);
    A |= std::uint64_t(Bits16(HitA(lo), HitA(hi))) << (16 * k);
    B |= std::uint64_t(Bits16(HitB(lo), HitB(hi))) << (16 * k);
  }
}
// The bits of a window's mask above bit K.
inline std::uint64_t Above(std::uint64_t m, unsigned k) { return m & ((~std::uint64_t(0) << k) << 1); }

// A byte per lane: ASCII units as themselves, every other unit as a byte
// outside ASCII or zero, so that a byte string compares equal to an ASCII
// name exactly when the units do.
inline std::uint64_t PackBytes(V8 v) {
#if defined(__SSE2__)
  const __m128i x = reinterpret_cast<__m128i>(v);
  return static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(x, x)));
#else
  std::uint64_t r = 0;
  for (int k = 0; k < 8; ++k) {
    const std::uint64_t u = static_cast<unsigned short>(v[k]);
    r |= (u < 0x80 ? u : 0xFF) << (8 * k);
  }
  return r;
#endif
}

// The first position from From on whose unit Hit (scalar) or HitLanes (eight
// lanes, all-ones where a unit is wanted) selects; npos when none. Blocks in
// which no lane is selected are skipped whole.
template <class Lanes, class Unit>
std::size_t FindFirst(StringView S, std::size_t From, Lanes HitLanes, Unit Hit) {
  const Char* p = S.data();
  std::size_t i = From;
  for (; i + 8 <= S.size(); i += 8)
    if (const unsigned bits = Bits(HitLanes(Load(p + i)))) return i + Lane(bits);
  for (; i < S.size(); ++i)
    if (Hit(p[i])) return i;
  return StringView::npos;
}

inline std::size_t FindEither(StringView S, std::size_t From, Char A, Char B) {
  const V8 a = Splat(A), b = Splat(B);
  return FindFirst(
      S, From, [&](V8 v) { return (v == a) | (v == b); }, [&](Char c) { return c == A || c == B; });
}

// A transform's result, gathered in a local buffer and appended to the
// string a few thousand units at a time. A step may store up to kStep
// units past the cursor (whole blocks, of which it keeps only some), which
// a string could take only after zero-filling its whole length first.
// The cursor is the caller's own variable (stores through it could alias a
// member, which the compiler would then reload after every store): start
// with Begin(), pass it through Room() before each step, end with Finish().
class TSink {
 public:
  static constexpr std::size_t kSize = 4096;  // units gathered before they are appended
  static constexpr std::size_t kStep = 32;

  explicit TSink(String& Out) : out_(Out) {}
  TSink(const TSink&) = delete;
  TSink& operator=(const TSink&) = delete;

  Char* Begin() { return buf_; }
  Char* Room(Char* W) {
    if (W <= buf_ + kSize) return W;
    Flush(W);
    return buf_;
  }
  // Drops the last unit kept.
  Char* Unput(Char* W) {
    if (W > buf_) return W - 1;
    out_.pop_back();
    return W;
  }
  void Finish(Char* W) { Flush(W); }

 private:
  void Flush(Char* W) { out_.append(buf_, static_cast<std::size_t>(W - buf_)); }
  String& out_;
  alignas(16) Char buf_[kSize + kStep];
};

// Copies S[From, To) to the cursor W of Sink; returns the new cursor.
inline Char* CopyRun(StringView S, std::size_t From, std::size_t To, TSink& Sink, Char* W) {
  if (From >= To) return W;
  for (; To - From > 8; From += 8) {
    W = Sink.Room(W);
    Store(W, Load(S.data() + From));
    W += 8;
  }
  // Most runs between the units a transform rewrites end in one block.
  W = Sink.Room(W);
  Store(W, LoadAt(S, From));
  return W + (To - From);
}

// In place: every From[k] among the N units at P becomes To[k] (no target
// is another's source).
inline void ReplaceUnits(Char* P, std::size_t N, const Char (&From)[3], const Char (&To)[3]) {
  // The lanes are made once, into locals: the stores could otherwise alias
  // the arrays and have them read again at every block.
  const V8 f0 = Splat(From[0]), f1 = Splat(From[1]), f2 = Splat(From[2]);
  const V8 t0 = Splat(To[0]), t1 = Splat(To[1]), t2 = Splat(To[2]);
  auto replace = [&](V8 v) {
    const V8 m0 = v == f0, m1 = v == f1, m2 = v == f2;
    return (v & ~(m0 | m1 | m2)) | (t0 & m0) | (t1 & m1) | (t2 & m2);
  };
  std::size_t i = 0;
  for (; i + 8 <= N; i += 8) Store(P + i, replace(Load(P + i)));
  for (; i < N; ++i) {
    for (int k = 0; k < 3; ++k)
      if (P[i] == From[k]) {
        P[i] = To[k];
        break;
      }
  }
}

}  // namespace textscan
