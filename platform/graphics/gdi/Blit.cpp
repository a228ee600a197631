// Block transfers: ternary raster operations, BitBlt and StretchBlt with the
// four stretch modes and the monochrome conversions, and the transfers from
// device-independent bits.
#include <algorithm>
#include <array>
#include <utility>

#include "platform/graphics/gdi/Blit.h"
#include "platform/graphics/gdi/VectorPage.h"

namespace gdi {

namespace {

// A ternary operation with its code known at compile time, so that only the
// terms it needs remain; four pixels at a time through vector types.
template <int R>
void Rop3T(std::uint32_t* d, const std::uint32_t* s, const std::uint32_t* p, Integer n) {
  constexpr std::uint32_t m0 = (R & 1) ? ~0u : 0u, m1 = (R & 2) ? ~0u : 0u, m2 = (R & 4) ? ~0u : 0u,
                          m3 = (R & 8) ? ~0u : 0u, m4 = (R & 16) ? ~0u : 0u, m5 = (R & 32) ? ~0u : 0u,
                          m6 = (R & 64) ? ~0u : 0u, m7 = (R & 128) ? ~0u : 0u;
  auto eval = [](auto dd, auto ss, auto pp) {
    auto ns = ~ss, nd = ~dd;
    auto f0 = (m0 & ns & nd) | (m1 & ns & dd) | (m2 & ss & nd) | (m3 & ss & dd);
    auto f1 = (m4 & ns & nd) | (m5 & ns & dd) | (m6 & ss & nd) | (m7 & ss & dd);
    return ((pp & f1) | (~pp & f0)) & 0xFFFFFFu;
  };
  using V = std::uint32_t __attribute__((vector_size(16)));
  Integer i = 0;
  for (; i + 4 <= n; i += 4) {
    V dd, ss, pp;
    std::memcpy(&dd, d + i, sizeof dd);
    std::memcpy(&ss, s + i, sizeof ss);
    std::memcpy(&pp, p + i, sizeof pp);
    V r = eval(dd, ss, pp);
    std::memcpy(d + i, &r, sizeof r);
  }
  for (; i < n; ++i) d[i] = eval(d[i], s[i], p[i]);
}

using Rop3Fn = void (*)(std::uint32_t*, const std::uint32_t*, const std::uint32_t*, Integer);
template <std::size_t... I>
constexpr std::array<Rop3Fn, 256> MakeRop3Table(std::index_sequence<I...>) {
  return {&Rop3T<static_cast<int>(I)>...};
}
constexpr std::array<Rop3Fn, 256> kRop3 = MakeRop3Table(std::make_index_sequence<256>());

}  // namespace

// Every ternary operation is its truth table: bit (P*4 + S*2 + D) of the
// code is the result for those inputs. Common codes get plain loops; any
// other is evaluated as p ? f1(s, d) : f0(s, d), each a sum of minterms.
void Rop3Row(Byte rop, std::uint32_t* d, const std::uint32_t* s, const std::uint32_t* p, Integer n) {
  switch (rop) {
    case 0xCC: std::copy(s, s + n, d); return;                                   // SRCCOPY
    case 0xEE: for (Integer i = 0; i < n; ++i) d[i] |= s[i]; return;             // SRCPAINT
    case 0x88: for (Integer i = 0; i < n; ++i) d[i] &= s[i]; return;             // SRCAND
    case 0x66: for (Integer i = 0; i < n; ++i) d[i] ^= s[i]; return;             // SRCINVERT
    case 0x44: for (Integer i = 0; i < n; ++i) d[i] = s[i] & ~d[i]; break;       // SRCERASE
    case 0x33: for (Integer i = 0; i < n; ++i) d[i] = ~s[i]; break;              // NOTSRCCOPY
    case 0x22: for (Integer i = 0; i < n; ++i) d[i] &= ~s[i]; return;            // DSna
    case 0xF0: std::copy(p, p + n, d); return;                                   // PATCOPY
    case 0x5A: for (Integer i = 0; i < n; ++i) d[i] ^= p[i]; return;             // PATINVERT
    case 0x55: for (Integer i = 0; i < n; ++i) d[i] = ~d[i]; break;              // DSTINVERT
    case 0x00: std::fill(d, d + n, 0u); return;                                  // BLACKNESS
    case 0xFF: std::fill(d, d + n, 0xFFFFFFu); return;                           // WHITENESS
    case 0xAA: return;                                                           // D
    default: kRop3[rop](d, s, p, n); return;
  }
  for (Integer i = 0; i < n; ++i) d[i] &= 0xFFFFFF;
}

namespace {

bool UsesSource(Byte rop) { return ((rop >> 2) & 0x33) != (rop & 0x33); }
bool UsesPattern(Byte rop) { return ((rop >> 4) & 0x0F) != (rop & 0x0F); }

// Destination column -> source column (relative to the source rectangle).
// Growing and same-size maps sample pixel centres; shrinking maps give the
// range of source pixels each destination pixel stands for.
struct AxisMap {
  std::vector<Integer> first, count;
};

AxisMap MakeAxis(Integer dn, Integer sn, bool flip) {
  AxisMap m;
  m.first.resize(static_cast<std::size_t>(dn));
  m.count.resize(static_cast<std::size_t>(dn));
  for (Integer i = 0; i < dn; ++i) {
    Integer j, c = 1;
    if (sn > dn) {
      std::int64_t a = static_cast<std::int64_t>(i) * sn / dn, b = static_cast<std::int64_t>(i + 1) * sn / dn;
      j = static_cast<Integer>(a);
      c = static_cast<Integer>(std::max<std::int64_t>(b - a, 1));
    } else {
      j = static_cast<Integer>((2 * static_cast<std::int64_t>(i) + 1) * sn / (2 * static_cast<std::int64_t>(dn)));
    }
    if (flip) j = sn - j - c;
    m.first[static_cast<std::size_t>(i)] = j;
    m.count[static_cast<std::size_t>(i)] = c;
  }
  return m;
}

}  // namespace

bool BlitCore(DcObj& dst, const TRect& dstRect, bool dstMirrorX, bool dstMirrorY, const BlitSource* src, Byte rop) {
  TRect D = dstRect;
  if (D.Width() <= 0 || D.Height() <= 0) return true;
  if (dst.vectors && VectorBlit(dst, D, dstMirrorX, dstMirrorY, src, rop)) return true;
  bool useS = UsesSource(rop) && src;
  bool useP = UsesPattern(rop);
  if (UsesSource(rop) && !src) return false;
  TSurfaceData* ds = dst.Surface();
  if (!ds) return true;
  const Region& clip = dst.EffectiveClip();
  TPoint o = dst.Origin();
  TRect SD{D.Left + o.X, D.Top + o.Y, D.Right + o.X, D.Bottom + o.Y};  // destination in surface units
  const TRect& cb = clip.Bounds();
  TRect lockArea{std::max(SD.Left, cb.Left), std::max(SD.Top, cb.Top), std::min(SD.Right, cb.Right), std::min(SD.Bottom, cb.Bottom)};
  if (lockArea.Left >= lockArea.Right || lockArea.Top >= lockArea.Bottom) return true;
  RasterPatch patch(dst, lockArea);  // outlives the pixel lock below

  BrushInk ink = MakeBrushInk(dst, dst.st.brush.get());
  if (useP && ink.hollow) {
    // A hollow brush gives an all-zero pattern.
    ink.hollow = false;
    ink.brush = nullptr;
    ink.solid = 0;
  }

  Integer SW = 0, SH = 0;
  AxisMap xm, ym;
  bool dstMono = ds->bpp == 1;
  std::vector<std::uint32_t> snapshot;  // source copy when it overlaps the destination
  TRect snapRect{};
  if (useS) {
    const TRect& S = src->rect;
    SW = S.Width();
    SH = S.Height();
    if (SW <= 0 || SH <= 0) return false;
    bool flipX = dstMirrorX != src->mirrorX, flipY = dstMirrorY != src->mirrorY;
    xm = MakeAxis(D.Width(), SW, flipX);
    ym = MakeAxis(D.Height(), SH, flipY);
    // Plain copy between 32-bit pixels: row moves.
    bool plain = rop == 0xCC && SW == D.Width() && SH == D.Height() && !flipX && !flipY && ds->bpp == 32 &&
                 !ds->bitfields && src->surface->bpp == 32 && !src->surface->bitfields;
    if (src->surface == ds) {
      TRect inter{std::max(S.Left, SD.Left), std::max(S.Top, SD.Top), std::min(S.Right, SD.Right), std::min(S.Bottom, SD.Bottom)};
      bool overlap = inter.Left < inter.Right && inter.Top < inter.Bottom;
      if (overlap && !(plain && clip.Rects().size() == 1)) {
        // Work from a copy of the source so the transfer acts as a move.
        snapRect = TRect{std::max(S.Left, 0), std::max(S.Top, 0), std::min(S.Right, ds->width), std::min(S.Bottom, ds->height)};
        if (snapRect.Left < snapRect.Right && snapRect.Top < snapRect.Bottom) {
          snapshot.resize(static_cast<std::size_t>(snapRect.Width()) * snapRect.Height());
          for (Integer y = snapRect.Top; y < snapRect.Bottom; ++y)
            ReadRow(*ds, y, snapRect.Left, snapRect.Width(),
                    snapshot.data() + static_cast<std::size_t>(y - snapRect.Top) * snapRect.Width());
        }
        plain = false;
      }
    }
    if (plain) {
      TSurfaceData* ss = src->surface;
      Integer dy0 = lockArea.Top, dy1 = lockArea.Bottom;
      bool upward = ss == ds && S.Top < SD.Top;  // copy bottom rows first
      for (Integer k = 0; k < dy1 - dy0; ++k) {
        Integer y = upward ? dy1 - 1 - k : dy0 + k;
        Integer sy = S.Top + (y - SD.Top);
        if (sy < 0 || sy >= ss->height) continue;
        clip.ForSpan(y, lockArea.Left, lockArea.Right, [&](Integer a, Integer b) {
          Integer sx0 = S.Left + (a - SD.Left), sx1 = S.Left + (b - SD.Left);
          Integer ca = std::max(sx0, 0), cb2 = std::min(sx1, ss->width);
          if (ca >= cb2) return;
          std::memmove(ds->Row32(y) + a + (ca - sx0), ss->Row32(sy) + ca, static_cast<std::size_t>(cb2 - ca) * 4);
        });
      }
      return true;
    }
  }

  PixelLock lock(ds, lockArea);
  std::vector<std::uint32_t> pat, sbuf, keep, rowBuf;
  std::vector<Byte> valid;
  TSurfaceData* ss = useS ? src->surface : nullptr;
  std::uint32_t monoFg = PenPixel(dst, dst.st.textColor), monoBg = PenPixel(dst, dst.st.bkColor);
  std::uint32_t srcBk = useS ? SwapRB(src->bkColor) : 0;
  bool monoSrc = useS && ss->bpp == 1 && !src->dib;  // bits take the text and background colours
  bool toMono = useS && dstMono && !src->dib && ss->bpp != 1;  // colours compare with the source background
  // Converts raw source colours of one run for this destination.
  auto convert = [&](std::uint32_t* v, Integer n) {
    if (monoSrc) {
      for (Integer i = 0; i < n; ++i) v[i] = v[i] ? (dstMono ? 0xFFFFFF : monoBg) : (dstMono ? 0 : monoFg);
    } else if (toMono) {
      for (Integer i = 0; i < n; ++i) v[i] = v[i] == srcBk ? 0xFFFFFF : 0;
    }
  };
  // Source row sy (surface coordinates) as converted 32-bit colours for
  // columns [rowX0, rowX1); direct pointer when no conversion is needed.
  Integer rowX0 = 0, rowX1 = 0, cachedRow = INT32_MIN;
  const std::uint32_t* rowPtr = nullptr;  // indexed by source x
  bool directSrc = useS && ss->bpp == 32 && !ss->bitfields && snapshot.empty() && !toMono;
  if (useS) {
    rowX0 = std::max(src->rect.Left, 0);
    rowX1 = std::min(src->rect.Right, ss->width);
  }
  auto loadRow = [&](Integer sy) -> const std::uint32_t* {
    if (sy == cachedRow) return rowPtr;
    cachedRow = sy;
    if (sy < 0 || sy >= ss->height || rowX0 >= rowX1) return rowPtr = nullptr;
    if (directSrc) return rowPtr = ss->Row32(sy);
    rowBuf.resize(static_cast<std::size_t>(rowX1 - rowX0));
    if (!snapshot.empty() && sy >= snapRect.Top && sy < snapRect.Bottom) {
      for (Integer x = rowX0; x < rowX1; ++x) {
        std::uint32_t v = 0;
        if (x >= snapRect.Left && x < snapRect.Right) v = snapshot[static_cast<std::size_t>(sy - snapRect.Top) * snapRect.Width() + (x - snapRect.Left)];
        else ReadRow(*ss, sy, x, 1, &v);
        rowBuf[static_cast<std::size_t>(x - rowX0)] = v;
      }
      if (monoSrc)  // the copy holds colours; back to bits
        for (auto& v : rowBuf) v = v == (ss->colors.size() > 1 ? (ss->colors[1] & 0xFFFFFF) : 0xFFFFFFu) ? 1 : 0;
    } else if (monoSrc) {
      for (Integer x = rowX0; x < rowX1; ++x) rowBuf[static_cast<std::size_t>(x - rowX0)] = static_cast<std::uint32_t>(ReadIndex(*ss, x, sy));
    } else {
      ReadRow(*ss, sy, rowX0, rowX1 - rowX0, rowBuf.data());
    }
    convert(rowBuf.data(), rowX1 - rowX0);
    return rowPtr = rowBuf.data() - rowX0;
  };
  // Destination column -> absolute source column (or -1 without one).
  std::vector<Integer> colMap;
  bool anyWide = false, allInside = true;
  if (useS) {
    colMap.resize(static_cast<std::size_t>(D.Width()));
    for (Integer i = 0; i < D.Width(); ++i) {
      Integer sx = src->rect.Left + xm.first[static_cast<std::size_t>(i)];
      if (xm.count[static_cast<std::size_t>(i)] > 1) anyWide = true;
      if (sx < 0 || sx >= ss->width) {
        sx = -1;
        allInside = false;
      }
      colMap[static_cast<std::size_t>(i)] = sx;
    }
  }
  // One pixel combined from a block (shrinking), by the stretch mode.
  int mode = dst.st.stretchMode;
  auto block = [&](Integer sx0, Integer sxc, Integer sy0, Integer syc, std::uint32_t& out) -> bool {
    std::uint32_t andv = 0xFFFFFF, orv = 0, r = 0, g = 0, bl = 0, cnt = 0, first = 0;
    for (Integer yy = 0; yy < syc; ++yy) {
      const std::uint32_t* row = loadRow(src->rect.Top + sy0 + yy);
      if (!row) continue;
      for (Integer xx = 0; xx < sxc; ++xx) {
        Integer x = src->rect.Left + sx0 + xx;
        if (x < rowX0 || x >= rowX1) continue;
        std::uint32_t v = row[x] & 0xFFFFFF;
        if (!cnt) first = v;
        andv &= v;
        orv |= v;
        r += (v >> 16) & 0xFF;
        g += (v >> 8) & 0xFF;
        bl += v & 0xFF;
        ++cnt;
      }
    }
    if (!cnt) return false;
    switch (mode) {
      case BLACKONWHITE: out = andv; break;
      case WHITEONBLACK: out = orv; break;
      case HALFTONE: out = (((r + cnt / 2) / cnt) << 16) | (((g + cnt / 2) / cnt) << 8) | ((bl + cnt / 2) / cnt); break;
      default: out = first; break;
    }
    return true;
  };
  bool gaps = useP && !ink.opaque && ink.brush && ink.brush->style == BS_HATCHED;
  bool oneRect = clip.Rects().size() == 1;
  bool contiguous = useS && SW == D.Width() && !(dstMirrorX != src->mirrorX);
  Integer lastSrc = -1;  // source row of the previous destination row (plain copies)
  bool solidP = !useP || ink.IsSolid();
  if (solidP) pat.assign(static_cast<std::size_t>(lockArea.Width()), ink.solid);
  for (Integer y = lockArea.Top; y < lockArea.Bottom; ++y) {
    Integer dyi = y - SD.Top;
    Integer sy0 = 0, syc = 1;
    const std::uint32_t* srow = nullptr;
    if (useS) {
      sy0 = ym.first[static_cast<std::size_t>(dyi)];
      syc = ym.count[static_cast<std::size_t>(dyi)];
      if (syc == 1) srow = loadRow(src->rect.Top + sy0);
    }
    clip.ForSpan(y, lockArea.Left, lockArea.Right, [&](Integer a, Integer b) {
      Integer n = b - a;
      std::uint32_t* row = lock.Row(y) + a;
      const Integer* cols = useS ? colMap.data() + (a - SD.Left) : nullptr;
      bool plainSource = useS && syc == 1 && !anyWide && srow && allInside;
      // Plain stretch copies gather straight into the destination; a row
      // that repeats the previous one's source is copied from it.
      if (rop == 0xCC && plainSource && !gaps) {
        if (oneRect && lastSrc == sy0 && y > lockArea.Top) {
          std::memcpy(row, lock.Row(y - 1) + a, static_cast<std::size_t>(n) * 4);
        } else {
          for (Integer i = 0; i < n; ++i) row[i] = srow[cols[i]] & 0xFFFFFF;
        }
        lastSrc = sy0;
        return;
      }
      lastSrc = -1;
      const std::uint32_t* p = solidP ? pat.data() : nullptr;
      if (!solidP) {
        pat.resize(static_cast<std::size_t>(std::max<Integer>(n, lockArea.Width())));
        for (Integer i = 0; i < n; ++i) {
          std::uint32_t c = 0;
          pat[static_cast<std::size_t>(i)] = ink.Sample(a + i, y, c) ? c : 0;
        }
        p = pat.data();
      }
      sbuf.resize(static_cast<std::size_t>(n));
      if (plainSource && !gaps) {
        // Every pixel has a source: contiguous runs are used in place.
        const std::uint32_t* sp;
        if (contiguous) {
          sp = srow + cols[0];
        } else {
          for (Integer i = 0; i < n; ++i) sbuf[static_cast<std::size_t>(i)] = srow[cols[i]];
          sp = sbuf.data();
        }
        Rop3Row(rop, row, sp, p, n);
        return;
      }
      bool anyInvalid = false;
      if (useS) {
        valid.assign(static_cast<std::size_t>(n), 1);
        for (Integer i = 0; i < n; ++i) {
          Integer dxi = a + i - SD.Left;
          Integer sxc = xm.count[static_cast<std::size_t>(dxi)];
          bool ok;
          std::uint32_t v = 0;
          if (sxc == 1 && syc == 1) {
            Integer sx = cols[i];
            ok = srow && sx >= rowX0 && sx < rowX1;
            if (ok) v = srow[sx] & 0xFFFFFF;
          } else {
            ok = block(xm.first[static_cast<std::size_t>(dxi)], sxc, sy0, syc, v);
            if (syc > 1) cachedRow = INT32_MIN;  // block() moved the row cache
          }
          sbuf[static_cast<std::size_t>(i)] = v;
          if (!ok) {
            valid[static_cast<std::size_t>(i)] = 0;
            anyInvalid = true;
          }
        }
        if (syc > 1) srow = nullptr;
      } else {
        std::fill(sbuf.begin(), sbuf.end(), 0u);
      }
      if (anyInvalid || gaps) keep.assign(row, row + n);
      Rop3Row(rop, row, sbuf.data(), p, n);
      if (anyInvalid || gaps)
        for (Integer i = 0; i < n; ++i) {
          std::uint32_t c;
          // Pixels with no source, and transparent hatch gaps, stay as they were.
          if ((useS && !valid[static_cast<std::size_t>(i)]) || (gaps && !ink.Sample(a + i, y, c)))
            row[i] = keep[static_cast<std::size_t>(i)];
        }
    });
  }
  return true;
}

}  // namespace gdi

using namespace gdi;

namespace {

Integer C(std::int64_t v) { return ClampCoord(v); }

// Maps a logical rectangle given as origin and extent; reports mirroring.
TRect MapExtent(const DcObj& d, int x, int y, int w, int h, bool& mx, bool& my) {
  TPoint a = MapEdge(d, C(x), C(y)), b = MapEdge(d, C(static_cast<std::int64_t>(x) + w), C(static_cast<std::int64_t>(y) + h));
  mx = b.X < a.X;
  my = b.Y < a.Y;
  // A right-to-left layout mirrors bitmaps too, unless asked to keep them.
  if ((d.st.layout & LAYOUT_RTL) && (d.st.layout & LAYOUT_BITMAPORIENTATIONPRESERVED)) mx = !mx;
  return TRect{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

BOOL DoStretch(HDC dest, int x, int y, int w, int h, HDC srcDc, int xs, int ys, int ws, int hs, DWORD rop,
               const char* name) {
  auto d = GetDc(dest);
  if (!d) return FALSE;
  Byte code = static_cast<Byte>((rop >> 16) & 0xFF);
  std::shared_ptr<DcObj> s;
  if (UsesSource(code)) {
    s = GetDc(srcDc);
    if (!s) return FALSE;
  }
  const bool noDraw = RecordCall(*d, name, {x, y, w, h, xs, ys, ws, hs, static_cast<Integer>(rop)});
  if (noDraw && (!d->meta || !s)) return TRUE;
  bool mx, my;
  TRect D = MapExtent(*d, x, y, w, h, mx, my);
  if (!s) return BlitCore(*d, D, mx, my, nullptr, code) ? TRUE : FALSE;
  TSurfaceData* ss = s->Surface();
  if (!ss) return noDraw ? TRUE : FALSE;
  BlitSource src;
  src.surface = ss;
  bool smx, smy;
  TRect S = MapExtent(*s, xs, ys, ws, hs, smx, smy);
  TPoint so = s->Origin();
  src.rect = TRect{S.Left + so.X, S.Top + so.Y, S.Right + so.X, S.Bottom + so.Y};
  src.mirrorX = smx;
  src.mirrorY = smy;
  src.bkColor = s->st.bkColor;
  // Reading a vector page's pixels: the page so far, rendered there.
  if (s->vectors) s->vectors->Render(src.rect);
  if (noDraw) {
    MetaNotePixels(*d, *ss, src.rect, smx, smy);
    return TRUE;
  }
  return BlitCore(*d, D, mx, my, &src, code) ? TRUE : FALSE;
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
  return DoStretch(dest, x, y, width, height, src, xSrc, ySrc, width, height, rop, "BitBlt");
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop) {
  return DoStretch(dest, x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight, rop, "StretchBlt");
}
