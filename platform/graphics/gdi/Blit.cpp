// Block transfers: ternary raster operations, BitBlt and StretchBlt with the
// four stretch modes and the monochrome conversions, and the transfers from
// device-independent bits.
#include <algorithm>

#include "platform/graphics/gdi/Blit.h"

namespace gdi {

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
    default: {
      auto m = [rop](int bit) -> std::uint32_t { return ((rop >> bit) & 1) ? 0xFFFFFFFFu : 0u; };
      const std::uint32_t m0 = m(0), m1 = m(1), m2 = m(2), m3 = m(3), m4 = m(4), m5 = m(5), m6 = m(6), m7 = m(7);
      for (Integer i = 0; i < n; ++i) {
        std::uint32_t dd = d[i], ss = s[i], pp = p[i];
        std::uint32_t ns = ~ss, nd = ~dd;
        std::uint32_t f0 = (m0 & ns & nd) | (m1 & ns & dd) | (m2 & ss & nd) | (m3 & ss & dd);
        std::uint32_t f1 = (m4 & ns & nd) | (m5 & ns & dd) | (m6 & ss & nd) | (m7 & ss & dd);
        d[i] = (pp & f1) | (~pp & f0);
      }
      break;
    }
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
  std::vector<std::uint32_t> srow, pat, sbuf, keep;
  std::vector<Byte> valid;
  TSurfaceData* ss = useS ? src->surface : nullptr;
  std::uint32_t monoFg = PenPixel(dst, dst.st.textColor), monoBg = PenPixel(dst, dst.st.bkColor);
  std::uint32_t srcBk = useS ? SwapRB(src->bkColor) : 0;
  // One source pixel converted for this destination.
  auto srcPixel = [&](Integer x, Integer y, std::uint32_t& out) -> bool {
    if (x < 0 || y < 0 || x >= ss->width || y >= ss->height) return false;
    if (!snapshot.empty() && x >= snapRect.Left && x < snapRect.Right && y >= snapRect.Top && y < snapRect.Bottom) {
      out = snapshot[static_cast<std::size_t>(y - snapRect.Top) * snapRect.Width() + (x - snapRect.Left)];
      if (ss->bpp == 1 && !src->dib) out = out ? (dstMono ? 0xFFFFFF : monoBg) : (dstMono ? 0 : monoFg);
      else if (dstMono && !src->dib && ss->bpp != 1) out = out == srcBk ? 0xFFFFFF : 0;
      return true;
    }
    if (ss->bpp == 1 && !src->dib) {
      // Monochrome to colour: 0 bits take the text colour, 1 bits the background.
      Integer bit = ReadIndex(*ss, x, y);
      out = dstMono ? (bit ? 0xFFFFFF : 0) : (bit ? monoBg : monoFg);
      return true;
    }
    ReadRow(*ss, y, x, 1, &out);
    // Colour to monochrome: the source background colour becomes 1 (white).
    if (dstMono && !src->dib) out = out == srcBk ? 0xFFFFFF : 0;
    return true;
  };
  int mode = dst.st.stretchMode;
  for (Integer y = lockArea.Top; y < lockArea.Bottom; ++y) {
    Integer dyi = y - SD.Top;
    clip.ForSpan(y, lockArea.Left, lockArea.Right, [&](Integer a, Integer b) {
      Integer n = b - a;
      std::uint32_t* row = lock.Row(y) + a;
      pat.assign(static_cast<std::size_t>(n), ink.solid);
      if (useP && !ink.IsSolid())
        for (Integer i = 0; i < n; ++i) {
          std::uint32_t c = 0;
          pat[static_cast<std::size_t>(i)] = ink.Sample(a + i, y, c) ? c : 0;
        }
      sbuf.assign(static_cast<std::size_t>(n), 0);
      valid.assign(static_cast<std::size_t>(n), 1);
      bool anyInvalid = false;
      if (useS) {
        Integer sy0 = ym.first[static_cast<std::size_t>(dyi)], syc = ym.count[static_cast<std::size_t>(dyi)];
        for (Integer i = 0; i < n; ++i) {
          Integer dxi = a + i - SD.Left;
          Integer sx0 = xm.first[static_cast<std::size_t>(dxi)], sxc = xm.count[static_cast<std::size_t>(dxi)];
          std::uint32_t acc = 0;
          bool ok = false;
          if (sxc == 1 && syc == 1) {
            ok = srcPixel(src->rect.Left + sx0, src->rect.Top + sy0, acc);
          } else {
            // Shrinking: combine the block the way the stretch mode says.
            std::uint32_t andv = 0xFFFFFF, orv = 0, r = 0, g = 0, bl = 0, cnt = 0;
            std::uint32_t first = 0;
            for (Integer yy = 0; yy < syc; ++yy)
              for (Integer xx = 0; xx < sxc; ++xx) {
                std::uint32_t v;
                if (!srcPixel(src->rect.Left + sx0 + xx, src->rect.Top + sy0 + yy, v)) continue;
                if (!cnt) first = v;
                andv &= v;
                orv |= v;
                r += (v >> 16) & 0xFF;
                g += (v >> 8) & 0xFF;
                bl += v & 0xFF;
                ++cnt;
              }
            if (cnt) {
              ok = true;
              switch (mode) {
                case BLACKONWHITE: acc = andv; break;
                case WHITEONBLACK: acc = orv; break;
                case HALFTONE: acc = (((r + cnt / 2) / cnt) << 16) | (((g + cnt / 2) / cnt) << 8) | ((bl + cnt / 2) / cnt); break;
                default: acc = first; break;
              }
            }
          }
          if (ok) sbuf[static_cast<std::size_t>(i)] = acc;
          else {
            valid[static_cast<std::size_t>(i)] = 0;
            anyInvalid = true;
          }
        }
      }
      bool gaps = useP && !ink.opaque && ink.brush && ink.brush->style == BS_HATCHED;
      if (anyInvalid || gaps) keep.assign(row, row + n);
      Rop3Row(rop, row, sbuf.data(), pat.data(), n);
      if (anyInvalid || gaps)
        for (Integer i = 0; i < n; ++i) {
          std::uint32_t c;
          // Pixels with no source, and transparent hatch gaps, stay as they were.
          if (!valid[static_cast<std::size_t>(i)] || (gaps && !ink.Sample(a + i, y, c))) row[i] = keep[static_cast<std::size_t>(i)];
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
  if (RecordCall(*d, name, {x, y, w, h, xs, ys, ws, hs, static_cast<Integer>(rop)})) return TRUE;
  bool mx, my;
  TRect D = MapExtent(*d, x, y, w, h, mx, my);
  if (!s) return BlitCore(*d, D, mx, my, nullptr, code) ? TRUE : FALSE;
  TSurfaceData* ss = s->Surface();
  if (!ss) return FALSE;
  BlitSource src;
  src.surface = ss;
  bool smx, smy;
  TRect S = MapExtent(*s, xs, ys, ws, hs, smx, smy);
  TPoint so = s->Origin();
  src.rect = TRect{S.Left + so.X, S.Top + so.Y, S.Right + so.X, S.Bottom + so.Y};
  src.mirrorX = smx;
  src.mirrorY = smy;
  src.bkColor = s->st.bkColor;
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
