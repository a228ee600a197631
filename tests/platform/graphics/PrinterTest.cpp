// The printer object: its DC's device caps, the recording, PNG and PDF
// outputs (read back with cairo and poppler's tools), orientation, new
// pages, aborts and failures, the output setting, the default place in the
// documents folder, and DeviceCapabilities.
#include <cairo.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <tuple>

#include "platform/core/Shell.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiText.h"
#include "platform/graphics/Printers.h"
#include "tests/support/PrintedPages.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CommandOutput;
using testsupport::DifferingPixels;
using testsupport::ListedImages;
using testsupport::ScopedEnv;
using testsupport::TListedImage;
using testsupport::TPagePicture;
using testsupport::UnmatchedPixels;

// The names in a folder, sorted.
std::set<std::string> Listing(const std::string& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) names.insert(e.path().filename().string());
  return names;
}

// Pixels of a PNG file as 0xRRGGBB.
struct TImage {
  int Width = 0, Height = 0;
  std::vector<std::uint32_t> Pixels;
  std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x] & 0xFFFFFFu; }
  static TImage FromPng(const std::string& file) {
    TImage im;
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
      im.Width = cairo_image_surface_get_width(s);
      im.Height = cairo_image_surface_get_height(s);
      const int stride = cairo_image_surface_get_stride(s);
      const unsigned char* data = cairo_image_surface_get_data(s);
      for (int y = 0; y < im.Height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        im.Pixels.insert(im.Pixels.end(), row, row + im.Width);
      }
    }
    cairo_surface_destroy(s);
    return im;
  }
};

bool Dark(std::uint32_t c) { return ((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)) < 3 * 128; }

// How many dark pixels of a have no dark pixel of b within two pixels.
int DarkWithoutMatch(const TImage& a, const TImage& b) {
  int missing = 0;
  for (int y = 0; y < a.Height; ++y)
    for (int x = 0; x < a.Width; ++x) {
      if (!Dark(a.At(x, y))) continue;
      bool found = false;
      for (int dy = -2; dy <= 2 && !found; ++dy)
        for (int dx = -2; dx <= 2 && !found; ++dx) {
          const int u = x + dx, v = y + dy;
          found = u >= 0 && v >= 0 && u < b.Width && v < b.Height && Dark(b.At(u, v));
        }
      missing += !found;
    }
  return missing;
}

int DarkCount(const TImage& a) {
  int n = 0;
  for (std::uint32_t p : a.Pixels) n += Dark(p & 0xFFFFFFu);
  return n;
}

// A field of pdfinfo's report.
std::string InfoField(const std::string& info, const std::string& name) {
  std::size_t at = info.find(name + ":");
  if (at == std::string::npos) return {};
  std::size_t b = info.find_first_not_of(' ', at + name.size() + 1), e = info.find('\n', b);
  return info.substr(b, e - b);
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

constexpr COLORREF kBlue = 0xFF0000;  // 0x00BBGGRR
const String kText = u"Customer 客戶資料 A001";
const String kRotated = u"Rotated upward";

// A font of Size points under MM_LOMETRIC, turned by escapement tenths of
// a degree.
HFONT LometricFont(int points, int escapement = 0) {
  LOGFONTW lf;
  lf.lfHeight = -static_cast<LONG>(std::lround(points * 254.0 / 72));
  lf.lfEscapement = lf.lfOrientation = escapement;
  const String face = u"Arial";
  std::copy(face.begin(), face.end(), lf.lfFaceName);
  return CreateFontIndirectW(&lf);
}

// The test picture of four coloured squares (red, green / blue, black) at
// (x, y), w x h logical units.
void DrawPicture(HDC dc, int x, int y, int w, int h) {
  // Bottom-up rows: blue, black below red, green.
  const std::uint32_t bits[4] = {0x0000FF, 0x000000, 0xFF0000, 0x00FF00};
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = 2;
  bi.bmiHeader.biHeight = 2;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  StretchDIBits(dc, x, y, w, h, 0, 0, 2, 2, bits, &bi, DIB_RGB_COLORS, SRCCOPY);
}

// The test page in 0.1 mm: a line, a blue box, a text, a text turned by 90
// degrees and a picture of four coloured squares (red, green / blue,
// black) stretched over 4 x 4 cm. Returns the DC's mapping mode to MM_TEXT.
void DrawTestPage(HDC dc) {
  SetMapMode(dc, MM_LOMETRIC);
  HPEN pen = CreatePen(PS_SOLID, 5, 0);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  MoveToEx(dc, 100, -100, nullptr);
  LineTo(dc, 2000, -100);
  HBRUSH blue = CreateSolidBrush(kBlue);
  HGDIOBJ oldBrush = SelectObject(dc, blue);
  Rectangle(dc, 100, -200, 600, -500);
  HFONT font = LometricFont(14);
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  TextOutW(dc, 100, -600, kText.c_str(), static_cast<int>(kText.size()));
  HFONT turned = LometricFont(14, 900);
  SelectObject(dc, turned);
  TextOutW(dc, 1500, -1800, kRotated.c_str(), static_cast<int>(kRotated.size()));
  SelectObject(dc, oldFont);
  DrawPicture(dc, 700, -700, 400, -400);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(blue);
  DeleteObject(font);
  DeleteObject(turned);
  SetMapMode(dc, MM_TEXT);
}

// A page of what printed grids and reports draw, in device pixels: fills,
// frames, rectangles with thin and thick pens, a dotted line with opaque
// gaps, horizontal, vertical and slanted lines, a hatched fill, an ellipse,
// a round rectangle, a triangle, a sunken edge, opaque text, a fill under a
// clip, and the test picture (twice when asked).
void DrawShapesPage(HDC dc, bool pictureTwice) {
  HBRUSH grey = CreateSolidBrush(0xC0C0C0), red = CreateSolidBrush(0x0000FF);
  HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, 0x008000);
  HPEN thin = CreatePen(PS_SOLID, 1, 0), thick = CreatePen(PS_SOLID, 5, 0x800000), dotted = CreatePen(PS_DOT, 1, 0);
  RECT cell{40, 40, 240, 80};
  FillRect(dc, &cell, grey);
  FrameRect(dc, &cell, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HGDIOBJ oldPen = SelectObject(dc, thin), oldBrush = SelectObject(dc, red);
  Rectangle(dc, 260, 40, 400, 80);
  SelectObject(dc, thick);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 420, 40, 560, 80);
  SelectObject(dc, thin);
  for (int y : {100, 120}) {
    MoveToEx(dc, 40, y, nullptr);
    LineTo(dc, 560, y);
  }
  MoveToEx(dc, 300, 100, nullptr);
  LineTo(dc, 300, 200);
  LineTo(dc, 560, 260);
  SelectObject(dc, dotted);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, 0x00FFFF);
  MoveToEx(dc, 40, 140, nullptr);
  LineTo(dc, 280, 140);
  SetBkMode(dc, TRANSPARENT);
  SelectObject(dc, thin);
  SelectObject(dc, hatch);
  Rectangle(dc, 40, 160, 280, 240);
  SelectObject(dc, red);
  Ellipse(dc, 40, 280, 200, 380);
  RoundRect(dc, 220, 280, 380, 380, 40, 30);
  const POINT triangle[3] = {{400, 380}, {560, 380}, {480, 280}};
  Polygon(dc, triangle, 3);
  RECT edge{40, 400, 280, 440};
  DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, 0xC0FFC0);
  RECT opaque{300, 400, 560, 440};
  ExtTextOutW(dc, 300, 405, ETO_OPAQUE, &opaque, kText.c_str(), static_cast<UINT>(kText.size()), nullptr);
  SetBkMode(dc, TRANSPARENT);
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, 40, 460, 140, 500);
  RECT clipped{0, 450, 300, 520};
  FillRect(dc, &clipped, red);
  RestoreDC(dc, saved);
  DrawPicture(dc, 40, 540, 160, 160);
  if (pictureTwice) DrawPicture(dc, 300, 540, 80, 80);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  for (HGDIOBJ o : std::initializer_list<HGDIOBJ>{grey, red, hatch, thin, thick, dotted}) DeleteObject(o);
}

// A printer of the test's own, at a low resolution that keeps pages small;
// the output setting and the landscape angle go back to their defaults.
class PrinterTest : public ::testing::Test {
 protected:
  PrinterTest() { printer->SetResolution(kDpi, kDpi); }
  ~PrinterTest() override {
    SetPrinterOutput(String());
    SetPrinterLandscapeAngle(90);
  }
  void Output(const std::string& setting) { SetPrinterOutput(Utf8ToString(setting)); }
  // Prints the test page, then an empty page when pages is 2.
  void PrintTestPages(int pages = 1) {
    printer->SetTitle(u"Test page");
    printer->BeginDoc();
    DrawTestPage(printer->Handle());
    for (int i = 1; i < pages; ++i) printer->NewPage();
    printer->EndDoc();
  }
  static constexpr int kDpi = 100;
  testsupport::TempFolder dir{"ferrowick-printer"};
  ScopedEnv ui{"FERROWICK_UI", "headless"};
  std::unique_ptr<TPrinter> printer = std::make_unique<TPrinter>();
};

TEST_F(PrinterTest, TheDcReportsARasterPrinterPageThatOrientationTurns) {
  TPrinter p;
  HDC dc = p.Handle();
  struct TCase {
    int Index, Portrait, Landscape;
  } cases[] = {
      {LOGPIXELSX, 300, 300},
      {LOGPIXELSY, 300, 300},
      {HORZRES, 2480, 3508},
      {VERTRES, 3508, 2480},
      {PHYSICALWIDTH, 2480, 3508},
      {PHYSICALHEIGHT, 3508, 2480},
      {PHYSICALOFFSETX, 0, 0},
      {PHYSICALOFFSETY, 0, 0},
      {HORZSIZE, 210, 297},
      {VERTSIZE, 297, 210},
      {TECHNOLOGY, DT_RASPRINTER, DT_RASPRINTER},
  };
  for (TPrinterOrientation o : {TPrinterOrientation::poPortrait, TPrinterOrientation::poLandscape}) {
    p.SetOrientation(o);
    const bool portrait = o == TPrinterOrientation::poPortrait;
    for (const TCase& c : cases) EXPECT_EQ(GetDeviceCaps(dc, c.Index), portrait ? c.Portrait : c.Landscape) << c.Index;
    EXPECT_EQ(p.PageWidth(), GetDeviceCaps(dc, HORZRES));
    EXPECT_EQ(p.PageHeight(), GetDeviceCaps(dc, VERTRES));
  }
  p.SetOrientation(TPrinterOrientation::poPortrait);
  p.SetResolution(600, 150);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 150);
  EXPECT_EQ(p.PageWidth(), 4961);
  EXPECT_EQ(p.PageHeight(), 1754);
  EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 210);
  EXPECT_THROW(p.SetResolution(0, 300), EPrinter);
  // Between documents the DC measures as it does on a page (text is laid
  // out before printing starts), and draws nothing.
  Output("recording");
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SIZE idle{}, printing{};
  EXPECT_TRUE(GetTextExtentPoint32W(dc, kText.c_str(), static_cast<int>(kText.size()), &idle));
  EXPECT_GT(idle.cx, 0);
  EXPECT_TRUE(Rectangle(dc, 0, 0, 10, 10));
  p.BeginDoc();
  GetTextExtentPoint32W(dc, kText.c_str(), static_cast<int>(kText.size()), &printing);
  p.EndDoc();
  EXPECT_EQ(idle, printing);
  EXPECT_TRUE(p.RecordedPages().at(0).empty());
  // The DC takes no other resolution than its printer's.
  EXPECT_FALSE(SetDCResolution(dc, 96, 96));
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
}

// The page engine reads the page from the clip box under MM_LOMETRIC: page
// bottom = clip bottom, a negative number, as Win32 maps the corners.
TEST_F(PrinterTest, ThePagesClipBoxUnderMmLometricRunsDownwardFromZero) {
  for (int dpi : {300, 600, 150}) {
    TPrinter p;
    p.SetResolution(dpi, dpi);
    HDC dc = p.Handle();
    SetMapMode(dc, MM_LOMETRIC);
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 2100, -2970})) << dpi;
    EXPECT_EQ(p.Canvas()->ClipRect(), (TRect{0, 0, 2100, -2970})) << dpi;
    SetMapMode(dc, MM_TEXT);
  }
}

TEST_F(PrinterTest, TheRecordingOutputKeepsEachPagesCallsInLogicalUnits) {
  Output("recording");
  printer->SetResolution(300, 300);
  printer->BeginDoc();
  EXPECT_TRUE(printer->Printing());
  EXPECT_EQ(printer->PageNumber(), 1);
  DrawTestPage(printer->Handle());
  printer->NewPage();
  EXPECT_EQ(printer->PageNumber(), 2);
  printer->Canvas()->TextOut(10, 20, u"two");
  printer->EndDoc();
  EXPECT_FALSE(printer->Printing());
  EXPECT_EQ(printer->PageNumber(), 0);

  const auto& pages = printer->RecordedPages();
  ASSERT_EQ(pages.size(), 2u);
  std::vector<std::string> calls;
  for (const TGdiRecord& r : pages[0]) calls.push_back(r.ToString());
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "MoveToEx(100,-100)",
                       "LineTo(2000,-100)",
                       "Rectangle(100,-200,600,-500)",
                       "ExtTextOutW(100,-600,0,\"" + StringToUtf8(kText) + "\")",
                       "ExtTextOutW(1500,-1800,0,\"" + StringToUtf8(kRotated) + "\")",
                       "StretchDIBits(700,-700,400,-400,0,0,2,2," + std::to_string(SRCCOPY) + ")",
                   }));
  EXPECT_EQ(pages[0][2].BrushColor, kBlue);
  EXPECT_EQ(pages[0][0].ClipBox, (RECT{0, 0, 2100, -2970}));
  ASSERT_FALSE(pages[1].empty());
  EXPECT_EQ(pages[1][0].ToString(), "ExtTextOutW(10,20,0,\"two\")");
  // Nothing is written anywhere.
  EXPECT_TRUE(Listing(dir.Path()).empty());
}

// What the printer DC draws is what a memory DC of the page's size and
// resolution draws; the PNG output holds exactly those pixels.
TEST_F(PrinterTest, PngPagesHoldWhatAMemoryDcOfThePageDraws) {
  Output("png:" + dir.File("pages"));
  PrintTestPages(2);
  EXPECT_EQ(Listing(dir.File("pages")), (std::set<std::string>{"page-001.png", "page-002.png"}));
  const TImage page = TImage::FromPng(dir.File("pages/page-001.png"));
  ASSERT_EQ(page.Width, 827);
  ASSERT_EQ(page.Height, 1169);

  HDC mem = CreateCompatibleDC(nullptr);
  SetDCResolution(mem, kDpi, kDpi);
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = page.Width;
  bi.bmiHeader.biHeight = -page.Height;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, bmp);
  PatBlt(mem, 0, 0, page.Width, page.Height, WHITENESS);
  DrawTestPage(mem);
  GdiFlush();
  int differ = 0;
  const auto* px = static_cast<const std::uint32_t*>(bits);
  for (std::size_t i = 0; i < page.Pixels.size(); ++i) differ += (px[i] & 0xFFFFFFu) != (page.Pixels[i] & 0xFFFFFFu);
  EXPECT_EQ(differ, 0);
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);

  // Where the calls put them: the box at 1-6 cm by 2-5 cm, the picture's
  // squares at 7-11 cm by 7-11 cm (0.1 mm at 100 dpi: x 0.3937).
  auto at = [&](double mmX, double mmY) { return page.At(int(mmX * kDpi / 25.4), int(mmY * kDpi / 25.4)); };
  EXPECT_EQ(at(35, 35), 0x0000FFu);  // the blue box
  EXPECT_EQ(at(80, 80), 0xFF0000u);  // red
  EXPECT_EQ(at(100, 80), 0x00FF00u);
  EXPECT_EQ(at(80, 100), 0x0000FFu);
  EXPECT_EQ(at(100, 100), 0x000000u);
  const TImage second = TImage::FromPng(dir.File("pages/page-002.png"));
  EXPECT_EQ(DarkCount(second), 0);
}

TEST_F(PrinterTest, PdfPagesKeepTextAsTextAndRenderAsThePngPages) {
  Output("png:" + dir.File("pages"));
  PrintTestPages(2);
  Output("pdf:" + dir.File("out/test.pdf"));
  PrintTestPages(2);
  const std::string pdf = dir.File("out/test.pdf");
  EXPECT_EQ(Listing(dir.File("out")), (std::set<std::string>{"test.pdf"}));

  const std::string info = CommandOutput("pdfinfo " + Quoted(pdf));
  EXPECT_EQ(InfoField(info, "Pages"), "2");
  EXPECT_EQ(InfoField(info, "Page size"), "595.44 x 841.68 pts (A4)");
  EXPECT_EQ(InfoField(info, "Title"), "Test page");
  const std::string text = CommandOutput("pdftotext -enc UTF-8 " + Quoted(pdf) + " -");
  EXPECT_NE(text.find(StringToUtf8(kText)), std::string::npos) << text;
  EXPECT_NE(text.find("Rotated"), std::string::npos) << text;
  // The page's pictures are images in it (two header lines, then a line
  // each).
  const std::string images = CommandOutput("pdfimages -list " + Quoted(pdf));
  EXPECT_GE(std::count(images.begin(), images.end(), '\n'), 3) << images;

  CommandOutput("pdftoppm -r " + std::to_string(kDpi) + " -png " + Quoted(pdf) + " " + Quoted(dir.File("ppm")));
  const TImage rendered = TImage::FromPng(dir.File("ppm-1.png"));
  const TImage png = TImage::FromPng(dir.File("pages/page-001.png"));
  ASSERT_EQ(rendered.Width, png.Width);
  ASSERT_EQ(rendered.Height, png.Height);
  // Within antialiasing: the dark pixels of each have dark pixels of the
  // other close by, and the fills have their colours.
  const int dark = DarkCount(png);
  ASSERT_GT(dark, 1000);
  EXPECT_LT(DarkWithoutMatch(png, rendered), dark / 50);
  EXPECT_LT(DarkWithoutMatch(rendered, png), dark / 50);
  for (auto [x, y] : {std::pair{137, 137}, {315, 315}, {393, 315}, {315, 393}, {393, 393}}) {
    const std::uint32_t a = png.At(x, y), b = rendered.At(x, y);
    for (int shift : {0, 8, 16}) EXPECT_NEAR(int(a >> shift & 0xFF), int(b >> shift & 0xFF), 8) << x << "," << y;
  }
  // The turned text reads upward: taller than wide.
  int top = png.Height, bottom = 0, left = png.Width, right = 0;
  for (int y = 300; y < png.Height; ++y)
    for (int x = 500; x < png.Width; ++x)
      if (Dark(rendered.At(x, y))) {
        top = std::min(top, y), bottom = std::max(bottom, y);
        left = std::min(left, x), right = std::max(right, x);
      }
  EXPECT_GT(bottom - top, 3 * (right - left));
}

// Lines, frames and fills are vectors: the only images are the pictures
// drawn, each once in the file however often the pages show it, and the
// page rendered at the printer's resolution is the PNG output's page but
// for the glyphs' antialiasing.
TEST_F(PrinterTest, PdfPagesAreVectorsWithEachPictureOnceAndRenderAsThePngPages) {
  auto print = [&] {
    printer->BeginDoc();
    DrawShapesPage(printer->Handle(), true);
    printer->NewPage();
    DrawShapesPage(printer->Handle(), false);
    printer->EndDoc();
  };
  Output("png:" + dir.File("pages"));
  print();
  Output("pdf:" + dir.File("shapes.pdf"));
  print();
  const std::string pdf = dir.File("shapes.pdf");
  const std::vector<TListedImage> images = ListedImages(pdf);
  ASSERT_FALSE(images.empty());
  for (const TListedImage& im : images) {
    EXPECT_EQ(im.Width, 2) << im.Page;
    EXPECT_EQ(im.Height, 2) << im.Page;
    EXPECT_EQ(im.Object, images[0].Object) << im.Page;
  }
  EXPECT_NE(CommandOutput("pdftotext -enc UTF-8 '" + pdf + "' -").find(StringToUtf8(kText)), std::string::npos);

  for (int page : {1, 2}) {
    SCOPED_TRACE(page);
    const TPagePicture rendered = TPagePicture::Rendered(pdf, page, kDpi, dir.File("rendered"));
    const TPagePicture png = TPagePicture::FromPng(dir.File("pages/page-00" + std::to_string(page) + ".png"));
    ASSERT_EQ(rendered.Width, png.Width);
    ASSERT_EQ(rendered.Height, png.Height);
    // Lines, frames, fills, the edge and the pictures, which lie on whole
    // pixels, exactly; curves, slants and glyphs within the renderer's
    // antialiasing, but for the hatch's single pixels, which it smooths.
    for (auto [x0, y0, x1, y1] :
         {std::array{0, 30, 827, 150}, {30, 390, 290, 450}, {30, 450, 310, 530}, {30, 530, 460, 720}})
      EXPECT_EQ(DifferingPixels(rendered, png, x0, y0, x1, y1), 0) << x0 << "," << y0;
    EXPECT_LT(UnmatchedPixels(rendered, png, 40, 160, 280, 240), 50);
    // Thin lines and frames keep their pixels exactly.
    for (auto [x, y] : {std::pair{40, 40}, {239, 79}, {100, 100}, {559, 120}, {300, 150}, {260, 60}, {399, 79}})
      EXPECT_EQ(rendered.At(x, y), png.At(x, y)) << x << "," << y;
  }
}

// A call that mixes with the page (inverting, an XOR pen, a focus
// rectangle) becomes a picture of its own area holding the page beneath
// as it was, never one of the page; a pixel set is a square of its colour.
TEST_F(PrinterTest, CallsThatMixWithThePageBecomePicturesOfTheirAreasOnly) {
  auto print = [&] {
    printer->BeginDoc();
    HDC dc = printer->Handle();
    RECT black{100, 100, 300, 300}, invert{200, 200, 400, 400}, focus{450, 100, 550, 150};
    FillRect(dc, &black, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    InvertRect(dc, &invert);
    HPEN white = CreatePen(PS_SOLID, 1, 0xFFFFFF);
    HGDIOBJ old = SelectObject(dc, white);
    SetROP2(dc, R2_XORPEN);
    MoveToEx(dc, 50, 150, nullptr);
    LineTo(dc, 350, 150);
    SetROP2(dc, R2_COPYPEN);
    SelectObject(dc, old);
    DeleteObject(white);
    DrawFocusRect(dc, &focus);
    SetPixel(dc, 600, 600, 0x0000FF);  // a pixel of its own colour is no picture
    printer->EndDoc();
  };
  Output("png:" + dir.File("pages"));
  print();
  Output("pdf:" + dir.File("mixed.pdf"));
  print();
  std::vector<std::pair<int, int>> sizes;
  for (const TListedImage& im : ListedImages(dir.File("mixed.pdf"))) sizes.push_back({im.Width, im.Height});
  EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{200, 200}, {301, 1}, {100, 50}}));
  const TPagePicture rendered = TPagePicture::Rendered(dir.File("mixed.pdf"), 1, kDpi, dir.File("rendered"));
  const TPagePicture png = TPagePicture::FromPng(dir.File("pages/page-001.png"));
  ASSERT_EQ(rendered.Pixels.size(), png.Pixels.size());
  EXPECT_EQ(UnmatchedPixels(rendered, png, 450, 100, 550, 150), 0);  // but the focus checkerboard
  for (auto [x, y, c] : {std::tuple{150, 250, 0x000000u},
                         {250, 250, 0xFFFFFFu},
                         {350, 350, 0x000000u},
                         {150, 150, 0xFFFFFFu},
                         {320, 150, 0x000000u},
                         {600, 600, 0xFF0000u}})
    EXPECT_EQ(png.At(x, y), c) << x << "," << y;
}

TEST_F(PrinterTest, LandscapeSwapsThePagesSides) {
  printer->SetOrientation(TPrinterOrientation::poLandscape);
  Output("pdf:" + dir.File("wide.pdf"));
  PrintTestPages();
  EXPECT_EQ(InfoField(CommandOutput("pdfinfo " + Quoted(dir.File("wide.pdf"))), "Page size"),
            "841.68 x 595.44 pts (A4)");
  Output("png:" + dir.File("wide"));
  PrintTestPages();
  const TImage page = TImage::FromPng(dir.File("wide/page-001.png"));
  EXPECT_EQ(page.Width, 1169);
  EXPECT_EQ(page.Height, 827);
  printer->BeginDoc();
  EXPECT_THROW(printer->SetOrientation(TPrinterOrientation::poPortrait), EPrinter);
  EXPECT_THROW(printer->SetResolution(300, 300), EPrinter);
  EXPECT_THROW(printer->BeginDoc(), EPrinter);
  printer->Abort();
}

TEST_F(PrinterTest, AbortKeepsNothingOfTheDocument) {
  struct TCase {
    const char* Setting;
    const char* Written;  // under the folder
  } cases[] = {{"pdf:%s/a.pdf", "a.pdf"}, {"png:%s/pages", "pages"}, {"recording", nullptr}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Setting);
    std::string setting = c.Setting;
    if (auto at = setting.find("%s"); at != std::string::npos) setting.replace(at, 2, dir.Path());
    Output(setting);
    printer->BeginDoc();
    DrawTestPage(printer->Handle());
    printer->NewPage();
    DrawTestPage(printer->Handle());
    printer->Abort();
    EXPECT_TRUE(printer->Aborted());
    EXPECT_FALSE(printer->Printing());
    EXPECT_TRUE(printer->RecordedPages().empty());
    if (c.Written) {
      const std::set<std::string> left = Listing(dir.Path());
      EXPECT_TRUE(left.empty() || left == std::set<std::string>{"pages"}) << *left.begin();
      EXPECT_TRUE(Listing(dir.File("pages")).empty());
    }
    EXPECT_THROW(printer->EndDoc(), EPrinter);
    EXPECT_THROW(printer->NewPage(), EPrinter);
    printer->BeginDoc();
    EXPECT_FALSE(printer->Aborted());
    printer->Abort();
  }
}

TEST_F(PrinterTest, FilesThatCannotBeWrittenRaiseNamingThemAndLeaveNoTemporaries) {
  dir.Write("plain", "a file, not a folder");
  fs::create_directory(dir.File("taken.pdf"));
  // A folder under a file cannot be made.
  Output("pdf:" + dir.File("plain/a.pdf"));
  try {
    printer->BeginDoc();
    ADD_FAILURE() << "no error";
  } catch (const EPrinter& e) {
    EXPECT_NE(e.Message.find(Utf8ToString(dir.File("plain/a.pdf"))), String::npos) << StringToUtf8(e.Message);
  }
  EXPECT_FALSE(printer->Printing());
  // A folder in the target's place: the document is complete, its rename
  // fails at EndDoc.
  Output("pdf:" + dir.File("taken.pdf"));
  printer->BeginDoc();
  DrawTestPage(printer->Handle());
  try {
    printer->EndDoc();
    ADD_FAILURE() << "no error";
  } catch (const EPrinter& e) {
    EXPECT_NE(e.Message.find(Utf8ToString(dir.File("taken.pdf"))), String::npos) << StringToUtf8(e.Message);
  }
  EXPECT_FALSE(printer->Printing());
  EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"plain", "taken.pdf"}));
  // A page file in the place of a folder of pages: the first page fails.
  Output("png:" + dir.File("plain"));
  printer->BeginDoc();
  EXPECT_THROW(printer->NewPage(), EPrinter);
  EXPECT_THROW(printer->EndDoc(), EPrinter);
  EXPECT_FALSE(printer->Printing());
  EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"plain", "taken.pdf"}));
}

// A PDF into a folder that takes no file (a folder of the kernel's, which
// nobody may write, root included) fails as the document begins; one whose
// writing stops midway (the file size the process may write runs out)
// fails at the page that overflows. Either way the message names the file
// and the system's reason, and nothing is left under the chosen name or
// beside it.
TEST_F(PrinterTest, APdfThatCannotBeWrittenFailsNamingItAndLeavesNoPartialFile) {
  struct TCase {
    std::string Folder;
    rlim_t Limit;  // bytes the process may write to a file; RLIM_INFINITY for any
    const char* Reason;
  } cases[] = {
      {"/proc", RLIM_INFINITY, nullptr},
      {dir.File("full"), 2048, "File too large"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Folder);
    fs::create_directories(dir.File("full"));
    const std::string pdf = c.Folder + "/客戶清單.pdf";
    Output("pdf:" + pdf);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    auto* oldSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit limit{c.Limit, old.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
    String message;
    try {
      printer->BeginDoc();
      for (int page = 0; page < 3; ++page) {
        DrawShapesPage(printer->Handle(), true);
        printer->NewPage();
      }
      printer->EndDoc();
    } catch (const EPrinter& e) {
      message = e.Message;
      // A failed page leaves the document to be ended, which raises again.
      if (printer->Printing()) {
        EXPECT_THROW(printer->EndDoc(), EPrinter);
      }
    }
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldSignal);
    const std::string text = StringToUtf8(message);
    EXPECT_EQ(text.rfind("The printer cannot write \"" + pdf + "\": ", 0), 0u) << text;
    if (c.Reason) {
      EXPECT_NE(text.find(c.Reason), std::string::npos) << text;
    }
    EXPECT_FALSE(printer->Printing());
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_TRUE(Listing(dir.File("full")).empty());
  }
}

TEST_F(PrinterTest, TheSettingChoosesTheOutputFromTheCallOrTheEnvironment) {
  ScopedEnv env("FERROWICK_PRINTER", "PNG:" + dir.File("env"));
  EXPECT_EQ(printer->Printers()->Count(), 3);
  EXPECT_EQ(printer->Printers()->Strings(printer->PrinterIndex()), u"PNG");
  String device, driver, port;
  THandle mode = 1;
  printer->GetPrinter(device, driver, port, mode);
  EXPECT_EQ(device, u"PNG");
  EXPECT_EQ(driver, u"Ferrowick");
  EXPECT_EQ(port, Utf8ToString(dir.File("env")));
  EXPECT_NE(mode, 0u);  // the device mode the printer keeps
  PrintTestPages();
  EXPECT_EQ(Listing(dir.File("env")), (std::set<std::string>{"page-001.png"}));

  // The call wins over the environment; an empty setting gives it back.
  Output("Recording");
  EXPECT_EQ(printer->Printers()->Strings(printer->PrinterIndex()), u"Recording");
  PrintTestPages();
  EXPECT_EQ(printer->RecordedPages().size(), 1u);
  SetPrinterOutput(String());
  EXPECT_EQ(printer->Printers()->Strings(printer->PrinterIndex()), u"PNG");

  // Choosing an output by index writes it to its default place.
  printer->SetPrinterIndex(2);
  printer->GetPrinter(device, driver, port, mode);
  EXPECT_EQ(device, u"Recording");
  EXPECT_THROW(printer->SetPrinterIndex(3), EPrinter);
  EXPECT_THROW(printer->SetPrinterIndex(-2), EPrinter);
  printer->SetPrinterIndex(-1);

  for (const char16_t* bad : {u"fax", u"recording:x", u":a.pdf"}) EXPECT_THROW(SetPrinterOutput(bad), EPrinter);
  ScopedEnv wrong("FERROWICK_PRINTER", "plotter:/tmp/x");
  try {
    printer->BeginDoc();
    ADD_FAILURE() << "no error";
  } catch (const EPrinter& e) {
    EXPECT_NE(e.Message.find(u"plotter:/tmp/x"), String::npos) << StringToUtf8(e.Message);
  }
  EXPECT_FALSE(printer->Printing());
}

// Without a file named, the PDF goes to the documents folder under the job
// title, never over an existing file, and is opened when there is a
// display.
TEST_F(PrinterTest, TheDefaultPdfGoesToTheDocumentsFolderAndOpensWithADisplay) {
  fs::create_directories(dir.File("home/文件"));
  dir.Write("config/user-dirs.dirs", "# xdg\nXDG_DOCUMENTS_DIR=\"$HOME/文件\"\n");
  ScopedEnv home("HOME", dir.File("home")), config("XDG_CONFIG_HOME", dir.File("config")),
      docs("XDG_DOCUMENTS_DIR", std::nullopt), display("DISPLAY", ":99"), printerEnv("FERROWICK_PRINTER", "pdf"),
      desktop("FERROWICK_UI", std::nullopt);
  std::vector<String> opened;
  TShellExecuteHandler old = SetShellExecuteHandler([&](const TShellExecuteRequest& r) -> HINSTANCE {
    opened.push_back(r.Operation + u" " + r.File);
    return HINSTANCE(42);
  });
  const String folder = Utf8ToString(dir.File("home/文件/"));
  printer->SetTitle(u"客戶/清單");
  for (int i = 0; i < 2; ++i) {
    printer->BeginDoc();
    DrawTestPage(printer->Handle());
    printer->EndDoc();
  }
  EXPECT_EQ(Listing(dir.File("home/文件")), (std::set<std::string>{"客戶_清單.pdf", "客戶_清單 (1).pdf"}));
  {
    ScopedEnv headless("FERROWICK_UI", "headless");
    printer->BeginDoc();
    printer->EndDoc();
  }
  EXPECT_EQ(opened,
            (std::vector<String>{u"open " + folder + u"客戶_清單.pdf", u"open " + folder + u"客戶_清單 (1).pdf"}));
  EXPECT_EQ(Listing(dir.File("home/文件")).size(), 3u);

  // Without the documents folder, the home folder; an empty title is
  // "Untitled".
  fs::remove_all(dir.File("home/文件"));
  printer->SetTitle(String());
  printer->BeginDoc();
  printer->EndDoc();
  EXPECT_EQ(Listing(dir.File("home")), (std::set<std::string>{"Untitled.pdf"}));
  EXPECT_EQ(opened.size(), 3u);
  SetShellExecuteHandler(old);
}

TEST_F(PrinterTest, DeviceCapabilitiesAnswerTheLandscapeAngle) {
  EXPECT_EQ(DeviceCapabilities(u"PDF", String(), DC_ORIENTATION, nullptr, nullptr), 90);
  SetPrinterLandscapeAngle(270);
  EXPECT_EQ(DeviceCapabilities(u"png", String(), DC_ORIENTATION, nullptr, nullptr), 270);
  SetPrinterLandscapeAngle(45);  // not an angle a printer turns by
  EXPECT_EQ(DeviceCapabilities(u"Recording", String(), DC_ORIENTATION, nullptr, nullptr), 270);
  EXPECT_EQ(DeviceCapabilities(u"Fax", String(), DC_ORIENTATION, nullptr, nullptr), -1);
  EXPECT_EQ(DeviceCapabilities(u"PDF", String(), 1, nullptr, nullptr), -1);
}

TEST_F(PrinterTest, ThePrinterOfTheProcessCanBeReplaced) {
  TPrinter* first = Printer();
  EXPECT_EQ(Printer(), first);
  TPrinter* mine = new TPrinter;
  EXPECT_EQ(SetPrinter(mine), first);
  EXPECT_EQ(Printer(), mine);
  std::unique_ptr<TPrinter> back(SetPrinter(first));
  EXPECT_EQ(back.get(), mine);
  EXPECT_EQ(Printer(), first);
}

}  // namespace
