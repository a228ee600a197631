// Pages of drawing calls printed to a PDF file: every call the printer's DC
// takes (pens, brushes and mix modes, lines, shapes, fills, frames,
// inverting calls, raster operations, pictures, reads of the page, text,
// clips, mapping modes, saved states) in any order and with any arguments,
// over a few pages. Whatever the calls, the document ends as a complete
// PDF holding its pages.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include "../FuzzTarget.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Printers.h"

namespace {

// Coordinates around the page (24 dots per inch: 198 x 281 pixels), some
// far outside it.
int Coord(TFuzzInput& in) {
  // Reads three bytes. The first two give v in -512..511: a signed byte times 4, plus 0..3. A
  // third byte of 0xFF scales v by 4096, far off the page; any other byte shifts it by 100. For
  // example, bytes 0x05, 0x02, 0x00 give v = 22 and return 122.
  const int v = static_cast<std::int8_t>(in.Byte()) * 4 + in.Byte() % 4;
  return in.Byte() == 0xFF ? v * 4096 : v + 100;
}

// One byte picks one of seven COLORREF values, which are laid out as 0x00BBGGRR.
COLORREF Colour(TFuzzInput& in) {
  static const COLORREF kColours[] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x808080, 0x00FFFF};
  return kColours[in.Byte() % 7];
}

// A picture of up to 4 x 4 pixels at 1, 8 or 32 bits, either way up.
void Picture(HDC dc, TFuzzInput& in, bool stretch) {
  static const DWORD kRops[] = {SRCCOPY, SRCAND, SRCINVERT, SRCPAINT, NOTSRCCOPY, MERGECOPY, PATINVERT, BLACKNESS};
  // Width and height stay in 1..4, so the 16-entry pixel buffer below is large enough.
  const int w = in.Byte() % 4 + 1, h = in.Byte() % 4 + 1;
  static const int kDepths[] = {1, 8, 32};
  const int bits = kDepths[in.Byte() % 3];
  // The header sits directly before a 256-entry palette so the block can be read as a BITMAPINFO.
  // Value-initialising leaves biCompression and biClrUsed at zero.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
  } info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = w;
  // A positive height makes the rows bottom-up; a negative height makes them top-down.
  info.header.biHeight = in.Byte() % 2 ? h : -h;
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(bits);
  // Each palette entry is derived from its index, with every byte truncated. For example, i = 10
  // gives blue 70, green 130 and red 290 mod 256 = 34.
  for (int i = 0; i < 256; ++i)
    info.colours[i] = RGBQUAD{static_cast<BYTE>(i * 7), static_cast<BYTE>(i * 13), static_cast<BYTE>(i * 29), 0};
  // The buffer holds 64 bytes. That is exactly a 4 x 4 picture at 32 bits, and 1- and 8-bit rows
  // padded to four bytes use only 16 of them.
  std::uint32_t pixels[4 * 4];
  // The first byte is copied into three channels and the second is XORed in. For example, bytes
  // 0x12 and 0x03 give 0x121211.
  for (auto& p : pixels) p = static_cast<std::uint32_t>(in.Byte()) * 0x010101u ^ in.Byte();
  const auto* bmi = reinterpret_cast<const BITMAPINFO*>(&info);
  // The raster op is read before the branch, so both picture kinds consume the same bytes.
  // SetDIBitsToDevice takes no raster op, so it ignores this value.
  const DWORD rop = kRops[in.Byte() % 8];
  // Destination sizes of Coord minus 100 can be negative, which mirrors the picture.
  if (stretch)
    StretchDIBits(dc, Coord(in), Coord(in), Coord(in) - 100, Coord(in) - 100, 0, 0, w, h, pixels, bmi, DIB_RGB_COLORS,
                  rop);
  else SetDIBitsToDevice(dc, Coord(in), Coord(in), w, h, 0, 0, 0, h, pixels, bmi, DIB_RGB_COLORS);
}

void Pen(HDC dc, TFuzzInput& in) {
  const int style = in.Byte() % 8;  // PS_SOLID .. PS_INSIDEFRAME, PS_USERSTYLE
  const int width = in.Byte() % 6;
  HPEN pen;
  // Style 7 makes a cosmetic user-styled pen. It uses one to three of the dash lengths, and the
  // first length may be zero.
  if (style == 7) {
    const DWORD dashes[3] = {DWORD(in.Byte() % 5), DWORD(in.Byte() % 5 + 1), 2};
    LOGBRUSH lb{BS_SOLID, Colour(in), 0};
    pen = ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &lb, in.Byte() % 3 + 1, dashes);
  } else if (in.Byte() % 4 == 0) {
    LOGBRUSH lb{BS_SOLID, Colour(in), 0};
    const DWORD caps[] = {PS_ENDCAP_ROUND, PS_ENDCAP_SQUARE, PS_ENDCAP_FLAT};
    pen = ExtCreatePen(PS_GEOMETRIC | DWORD(style % 5) | caps[in.Byte() % 3], DWORD(width + 1), &lb, 0, nullptr);
  } else {
    pen = CreatePen(style, width, Colour(in));
  }
  // The pen that was selected before is deleted. If creation fails, the current pen stays
  // selected.
  if (pen) DeleteObject(SelectObject(dc, pen));
}

void Brush(HDC dc, TFuzzInput& in) {
  HBRUSH brush = nullptr;
  switch (in.Byte() % 4) {
    case 0: brush = CreateSolidBrush(Colour(in)); break;
    case 1: brush = CreateHatchBrush(in.Byte() % 6, Colour(in)); break;
    case 2: {
      // Monochrome bitmap rows are word-aligned, so each 8-pixel row takes one WORD.
      const WORD rows[8] = {0x55, 0xAA, 0x0F, 0xF0, 0x33, 0xCC, 0x00, 0xFF};
      HBITMAP bits = CreateBitmap(8, 8, 1, 1, rows);
      brush = CreatePatternBrush(bits);
      DeleteObject(bits);
      break;
    }
    // Selecting the stock null brush deletes nothing, so the previous brush is returned to no one.
    default: SelectObject(dc, GetStockObject(NULL_BRUSH)); return;
  }
  if (brush) DeleteObject(SelectObject(dc, brush));
}

void Call(HDC dc, TFuzzInput& in, TPrinter& printer, int& pages) {
  // r lives outside the lambda, so the pointer it returns stays valid for the whole call.
  RECT r{};
  auto rect = [&] {
    r = RECT{Coord(in), Coord(in), Coord(in), Coord(in)};
    return &r;
  };
  POINT pts[6];
  switch (in.Byte() % 26) {
    case 0: SetROP2(dc, in.Byte() % 16 + 1); break;
    case 1: Pen(dc, in); break;
    case 2: Brush(dc, in); break;
    case 3: SetBkMode(dc, in.Byte() % 2 ? OPAQUE : TRANSPARENT), SetBkColor(dc, Colour(in)); break;
    case 4: MoveToEx(dc, Coord(in), Coord(in), nullptr), LineTo(dc, Coord(in), Coord(in)); break;
    case 5: Rectangle(dc, Coord(in), Coord(in), Coord(in), Coord(in)); break;
    case 6: Ellipse(dc, Coord(in), Coord(in), Coord(in), Coord(in)); break;
    case 7: RoundRect(dc, Coord(in), Coord(in), Coord(in), Coord(in), Coord(in) - 100, Coord(in) - 100); break;
    case 8:
    case 9: {
      // n is 2..6, which fits the six points in pts.
      const int n = in.Byte() % 5 + 2;
      for (int i = 0; i < n; ++i) pts[i] = POINT{Coord(in), Coord(in)};
      SetPolyFillMode(dc, in.Byte() % 2 ? WINDING : ALTERNATE);
      if (in.Byte() % 2) Polygon(dc, pts, n);
      else Polyline(dc, pts, n);
      break;
    }
    // Fills with whatever brush is current, which may be the null brush.
    case 10: FillRect(dc, rect(), static_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH))); break;
    case 11: FrameRect(dc, rect(), static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); break;
    case 12: InvertRect(dc, rect()); break;
    case 13: DrawFocusRect(dc, rect()); break;
    case 14: {
      static const DWORD kRops[] = {PATCOPY, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS, 0x000F0001, 0x00AA0029};
      PatBlt(dc, Coord(in), Coord(in), Coord(in) - 100, Coord(in) - 100, kRops[in.Byte() % 7]);
      break;
    }
    case 15: Picture(dc, in, true); break;
    case 16: Picture(dc, in, false); break;
    case 17: {
      const std::u16string text = in.Byte() % 2 ? u"客戶 A1" : u"Text\twith tab";
      SetTextColor(dc, Colour(in));
      if (in.Byte() % 2) {
        ExtTextOutW(dc, Coord(in), Coord(in), in.Byte() % 2 ? ETO_OPAQUE | ETO_CLIPPED : 0, rect(), text.c_str(),
                    static_cast<UINT>(text.size()), nullptr);
      } else {
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), rect(), in.Byte() % 2 ? DT_CENTER : DT_WORDBREAK);
      }
      break;
    }
    case 18: IntersectClipRect(dc, Coord(in), Coord(in), Coord(in), Coord(in)); break;
    case 19: SelectClipRgn(dc, nullptr); break;
    case 20: SetMapMode(dc, in.Byte() % 2 ? MM_LOMETRIC : MM_TEXT); break;
    case 21: SetPixel(dc, Coord(in), Coord(in), Colour(in)), GetPixel(dc, Coord(in), Coord(in)); break;
    case 22:
      ExtFloodFill(dc, Coord(in), Coord(in), Colour(in), in.Byte() % 2 ? FLOODFILLSURFACE : FLOODFILLBORDER);
      break;
    case 23:
      // The counter starts at 1, so this adds at most two pages and the document has three pages
      // at most.
      if (pages < 3) {
        printer.NewPage();
        ++pages;
      }
      break;
    case 24: DrawEdge(dc, rect(), EDGE_SUNKEN, BF_RECT | (in.Byte() % 2 ? BF_MIDDLE : 0)); break;
    case 25:
      // The page read back and written again elsewhere.
      BitBlt(dc, Coord(in), Coord(in), Coord(in) % 64, Coord(in) % 64, dc, Coord(in), Coord(in),
             in.Byte() % 2 ? SRCCOPY : SRCINVERT);
      break;
  }
}

String Pdf() {
  static const String file = FuzzFolder() + u"page.pdf";
  return file;
}

}  // namespace

FERROWICK_FUZZ_TARGET() {
  // The printer is created only once per process, at 24 dots per inch, with its output sent to the
  // PDF path. Every input reuses it.
  static TPrinter* printer = [] {
    auto* p = new TPrinter();
    p->SetResolution(24, 24);
    SetPrinterOutput(u"pdf:" + Pdf());
    return p;
  }();
  TFuzzInput in(Data, Size);
  printer->BeginDoc();
  HDC dc = printer->Handle();
  // The state saved here is restored after the calls. That undoes any objects, clips and mapping
  // modes the calls left behind before the document ends.
  const int saved = SaveDC(dc);
  int pages = 1;
  // At most 200 calls run per input.
  for (int calls = 0; calls < 200 && !in.Empty(); ++calls) Call(dc, in, *printer, pages);
  RestoreDC(dc, saved);
  SelectClipRgn(dc, nullptr);
  printer->EndDoc();
  std::ifstream file(StringToUtf8(Pdf()), std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The file must begin with "%PDF-" and have "%%EOF" within its last 16 bytes. rfind starting at
  // 0 tests only the prefix.
  if (pdf.rfind("%PDF-", 0) != 0 || pdf.find("%%EOF", pdf.size() > 16 ? pdf.size() - 16 : 0) == std::string::npos)
    FuzzFail("the PDF is not complete");
  int written = 0;
  // "/Type /Page" also matches the page tree's "/Type /Pages". Comparing 12 characters leaves that
  // node out, so only page objects are counted.
  for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    written += pdf.compare(at, 12, "/Type /Pages") != 0;
  // The count must equal the pages this input started.
  if (written != pages) FuzzFail("the PDF holds " + std::to_string(written) + " pages of " + std::to_string(pages));
}
