// The rich edit's printing on the recording printer: page ranges and the
// events' page numbers, the count of pages, failing events, the header and
// footer geometry, the print area from the margins and offsets, the
// printer-width edit rectangle, the paper handed to the printer, no printer;
// then a Chinese document printed to PDF and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics/Metafile.h"
#include "source/windows/richtext/qxrichedPrintInternal.h"
#include "tests/source/windows/richtext/QxRichEditPrintSupport.h"
#include "tests/support/PrintedPages.h"
#include "tests/support/TempFolder.h"

using testsupport::CommandOutput;

namespace {

class QxRichEditPrintTest : public QxRichEditPrintFixture {};

// Prints E with every page's header and footer numbers noted.
struct TNoted {
  std::vector<Integer> headers, footers;
};

TEST_F(QxRichEditPrintTest, ARangeInTheMiddlePrintsOnlyItsSheetsWithTheirNumbersAndResetsTheSlots) {
  auto* e = edit(NumberedParagraphs(400));
  TNoted noted;
  e->OnPrintHeader = on([&](TRect, Integer p, String&, String&, String&, bool&) { noted.headers.push_back(p); });
  e->OnPrintFooter = on([&](TRect, Integer p, String&, String&, String&, bool&) { noted.footers.push_back(p); });
  e->Print(u"whole");
  const auto whole = sheets();
  const Integer total = e->TotalPages;
  ASSERT_GE(total, 5);
  ASSERT_EQ(static_cast<Integer>(whole.size()), total);
  EXPECT_EQ(noted.headers.size(), whole.size());

  noted = {};
  e->Patch.PutElement(8, 2);
  e->Patch.PutElement(9, 3);
  e->Print(u"range");
  // Exactly the two sheets: no blank one after the range.
  ASSERT_EQ(sheets().size(), 2u);
  EXPECT_EQ(texts(sheets()[0]), texts(whole[1]));
  EXPECT_EQ(texts(sheets()[1]), texts(whole[2]));
  EXPECT_EQ(noted.headers, (std::vector<Integer>{2, 3}));
  EXPECT_EQ(noted.footers, (std::vector<Integer>{2, 3}));
  EXPECT_EQ(patch(e, 8), 0);
  EXPECT_EQ(patch(e, 9), 0);
  EXPECT_FALSE(printer->Printing());

  // Open ranges on either side.
  struct Case {
    Integer first, last;
    std::vector<Integer> pages;
  };
  for (const Case& c : {Case{total - 1, 0, {total - 1, total}}, Case{0, 2, {1, 2}}, Case{total + 3, 0, {}}}) {
    noted = {};
    e->Patch.PutElement(8, c.first);
    e->Patch.PutElement(9, c.last);
    e->Print(u"open");
    EXPECT_EQ(noted.headers, c.pages) << c.first << ".." << c.last;
    if (!c.pages.empty()) {
      ASSERT_EQ(sheets().size(), c.pages.size());
      EXPECT_EQ(texts(sheets().back()), texts(whole[c.pages.back() - 1]));
    }
  }
}

TEST_F(QxRichEditPrintTest, TotalPagesCountsEveryPageWithAndWithoutParagraphBreaks) {
  // One paragraph of Chinese without breaks that spans several pages, and
  // the same amount split into paragraphs: the count is the sheets printed.
  String run;
  for (int i = 0; i < 160; ++i) run += u"客戶資料的說明文字，列印預覽測試。";
  for (const String& text : {run, NumberedParagraphs(150), String(u"一頁")}) {
    auto* e = edit(text);
    e->Print(u"count");
    EXPECT_EQ(e->TotalPages, static_cast<Integer>(sheets().size())) << StringToUtf8(text.substr(0, 8));
    e->Free();
  }
  // A page-long text: the count stops where the text ends.
  auto* e = edit(String());
  e->Print(u"empty");
  EXPECT_EQ(e->TotalPages, 0);
}

TEST_F(QxRichEditPrintTest, AFailingFooterDropsTheJobAndAFailingHeaderSkipsItsPage) {
  auto* e = edit(NumberedParagraphs(150));
  e->Print(u"whole");
  const auto whole = sheets();
  ASSERT_GE(whole.size(), 3u);

  HDC dc = printer->Handle();
  SetMapMode(dc, MM_LOMETRIC);
  e->Patch.PutElement(8, 1);
  e->OnPrintFooter = on([](TRect, Integer p, String&, String&, String&, bool&) {
    if (p == 2) throw EInvalidOperation(u"footer failed");
  });
  EXPECT_THROW(e->Print(u"footer"), EInvalidOperation);
  EXPECT_FALSE(printer->Printing());
  EXPECT_TRUE(printer->Aborted());
  EXPECT_TRUE(sheets().empty());
  EXPECT_EQ(GetMapMode(dc), MM_LOMETRIC) << "the mapping mode is put back";
  EXPECT_EQ(patch(e, 8), 0);
  SetMapMode(dc, MM_TEXT);
  // The printer is usable again.
  e->OnPrintFooter = nullptr;
  e->Print(u"again");
  EXPECT_EQ(sheets().size(), whole.size());

  e->OnPrintHeader = on([](TRect, Integer p, String&, String&, String&, bool&) {
    if (p == 2) throw EInvalidOperation(u"header failed");
  });
  e->Print(u"header");
  ASSERT_EQ(sheets().size(), whole.size() - 1);
  EXPECT_EQ(texts(sheets()[0]), texts(whole[0]));
  EXPECT_EQ(texts(sheets()[1]), texts(whole[2]));
}

TEST_F(QxRichEditPrintTest, HeaderAndFooterTextsLieInTheirRectanglesWithTheSeparators) {
  auto* e = edit(NumberedParagraphs(10));
  TqxRTFHeaderFooter* h = e->PrintHeader();
  h->SetLeftText(u"左");
  h->SetCenterText(u"中間標題");
  h->SetRightText(u"右邊");
  h->SetLineSeparator(true);
  h->Font()->SetName(u"Arial");
  h->Font()->SetSize(12);
  TqxRTFHeaderFooter* f = e->PrintFooter();
  f->SetLeftText(u"footer left");
  f->SetCenterText(u"頁尾");
  f->SetRightText(u"R");
  f->SetLineSeparator(true);
  f->SetVertMargin(0.75);
  e->PrintMargins()->SetLeft(1.5);
  e->PrintMargins()->SetRight(0.5);
  e->PrintMargins()->SetTop(1.25);
  TRect header, footer;
  e->OnPrintHeader = on([&](TRect r, Integer, String&, String&, String&, bool&) { header = r; });
  e->OnPrintFooter = on([&](TRect r, Integer, String&, String&, String&, bool&) { footer = r; });
  e->Print(u"geometry");
  ASSERT_EQ(sheets().size(), 1u);
  const auto& sheet = sheets()[0];

  // At 100 pixels per inch, without offsets: the margins give the sides,
  // the header's top is its margin, the footer ends its margin above the
  // paper's foot and starts half an inch above that.
  const Integer width = GetDeviceCaps(printer->Handle(), PHYSICALWIDTH);
  const Integer height = GetDeviceCaps(printer->Handle(), PHYSICALHEIGHT);
  const Integer right = (width * 1440 / 100 - 720) * 100 / 1440;
  EXPECT_EQ(header, (TRect{150, 50, right, 125}));
  EXPECT_EQ(footer, (TRect{150, height - 75 - 50, right, height - 75}));

  TCanvas* c = printer->Canvas();
  c->Font()->Assign(h->Font());
  const TGdiRecord* l = textCall(sheet, u"左");
  const TGdiRecord* m = textCall(sheet, u"中間標題");
  const TGdiRecord* r = textCall(sheet, u"右邊");
  ASSERT_TRUE(l && m && r);
  EXPECT_EQ(l->Args.at(0), 150);
  EXPECT_EQ(l->Args.at(1), 50);
  EXPECT_EQ(r->Args.at(0), right - c->TextWidth(u"右邊"));
  // Centred between the rectangle's edges, not on the paper.
  EXPECT_EQ(m->Args.at(0), 150 + (right - 150 - c->TextWidth(u"中間標題")) / 2);
  const Integer headerLine = 50 + c->TextHeight(u"H") + 28 * 100 / 1440;
  c->Font()->Assign(f->Font());
  const Integer fh = c->TextHeight(u"H");
  const TGdiRecord* fl = textCall(sheet, u"footer left");
  ASSERT_TRUE(fl);
  EXPECT_EQ(fl->Args.at(1), footer.Bottom - fh);
  const TGdiRecord* fr = textCall(sheet, u"R");
  ASSERT_TRUE(fr);
  EXPECT_EQ(fr->Args.at(0), right - c->TextWidth(u"R"));
  // The two separators: lines across the rectangle.
  std::vector<std::pair<Integer, Integer>> lines;  // (y, length)
  TPoint at;
  for (const TGdiRecord& rec : sheet) {
    if (rec.Call == "MoveToEx") at = {rec.Args.at(0), rec.Args.at(1)};
    if (rec.Call == "LineTo" && rec.Args.at(1) == at.Y) lines.push_back({at.Y, rec.Args.at(0) - at.X});
  }
  const std::vector<std::pair<Integer, Integer>> want{{headerLine, right - 150},
                                                      {footer.Bottom - fh - 28 * 100 / 1440, right - 150}};
  EXPECT_EQ(lines, want);
}

TEST_F(QxRichEditPrintTest, AHeaderThatTakesOverDrawsItsOwnAndTheDefaultsAreLeftOut) {
  auto* e = edit(u"本文");
  e->PrintHeader()->SetLeftText(u"預設頁首");
  e->PrintHeader()->SetLineSeparator(true);
  e->PrintFooter()->SetCenterText(u"頁尾 old");
  e->OnPrintHeader = on([&](TRect r, Integer, String&, String&, String&, bool& d) {
    d = false;
    printer->Canvas()->TextOut(r.Left, r.Top, u"自己的頁首");
  });
  e->OnPrintFooter = on([](TRect, Integer p, String&, String& c, String&, bool&) {
    c = Utf8ToString("第 " + std::to_string(p) + " 頁");
  });
  e->Print(u"own");
  ASSERT_EQ(sheets().size(), 1u);
  EXPECT_TRUE(shows(sheets()[0], "自己的頁首"));
  EXPECT_FALSE(shows(sheets()[0], "預設頁首"));
  EXPECT_TRUE(shows(sheets()[0], "第 1 頁"));
  EXPECT_FALSE(shows(sheets()[0], "old"));
  for (const TGdiRecord& r : sheets()[0]) EXPECT_NE(r.Call, "LineTo") << "no separator without the default";
}

TEST_F(QxRichEditPrintTest, ThePrintAreaTakesTheMarginsLessTheOffsetsAndNeverTurnsNegative) {
  auto* e = edit(u"x");
  const Integer index = printer->Printers()->IndexOf(u"Recording");
  ASSERT_GE(index, 0);
  const Integer w = GetDeviceCaps(printer->Handle(), PHYSICALWIDTH);
  const Integer h = GetDeviceCaps(printer->Handle(), PHYSICALHEIGHT);
  const Integer tw = w * 1440 / 100, th = h * 1440 / 100;  // the paper in twips
  struct Case {
    const char* name;
    TqxMeasurementUnits units;
    double left, top, right, bottom;
    Integer offX, offY;
    TRect want;
  };
  const Case cases[] = {
      {"an inch each", TqxMeasurementUnits::muInches, 1, 1, 1, 1, 0, 0, {1440, 1440, tw - 1440, th - 1440}},
      {"centimetres", TqxMeasurementUnits::muCentimeters, 2.537, 2.537, 2.537, 2.537, 0, 0,
       {1440, 1440, tw - 1440, th - 1440}},
      {"offsets taken off", TqxMeasurementUnits::muInches, 1, 1, 1, 1, 10, 20,
       {1440 - 144, 1440 - 288, tw - 1440 - 144, th - 1440 - 288}},
      {"zero margins with offsets start at 0", TqxMeasurementUnits::muInches, 0, 0, 0, 0, 10, 20,
       {0, 0, (w - 20) * 1440 / 100, (h - 40) * 1440 / 100}},
      {"wider than the page: right equals left", TqxMeasurementUnits::muInches, 5, 1, 5, 1, 0, 0,
       {7200, 1440, 7200, th - 1440}},
      {"taller than the page: bottom equals top", TqxMeasurementUnits::muInches, 1, 8, 1, 8, 0, 0,
       {1440, 11520, tw - 1440, 11520}},
      {"a margin beyond the paper stays on it", TqxMeasurementUnits::muInches, 20, 30, 0, 0, 0, 0,
       {tw, th, tw, th}},
  };
  for (const Case& c : cases) {
    printer->SetPrintableOffset(index, c.offX, c.offY);
    printer->SetPrinterIndex(index);
    e->SetMeasurementUnits(c.units);
    e->PrintMargins()->SetLeft(c.left);
    e->PrintMargins()->SetTop(c.top);
    e->PrintMargins()->SetRight(c.right);
    e->PrintMargins()->SetBottom(c.bottom);
    const TRect r = e->GetPrinterRect();
    EXPECT_EQ(r, c.want) << c.name << ": " << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
    EXPECT_LE(r.Left, r.Right) << c.name;
    EXPECT_LE(r.Top, r.Bottom) << c.name;
  }
}

TEST_F(QxRichEditPrintTest, PrinterWidthWrapsAtThePrintableWidthAndThePaperGoesToThePrinter) {
  auto* e = edit(NumberedParagraphs(3));
  e->SetGutterWidth(6);
  e->SetEditWidth(TqxRichEditWidth::rewPrinterSize);
  ASSERT_EQ(e->EffectiveEditWidth(), TqxRichEditWidth::rewPrinterSize);
  const Integer screen = e->ScreenPixelsPerInch;
  auto rect = [&] {
    RECT r{};
    e->Perform(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    return TRect{r.Left, r.Top, r.Right, r.Bottom};
  };
  const Integer w = GetDeviceCaps(printer->Handle(), PHYSICALWIDTH);
  EXPECT_EQ(rect(), (TRect{6, 0, static_cast<Integer>(std::lround((w / 100.0 - 2) * screen)) + 10,
                           printer->PageHeight() * screen / 100}));
  // Legal paper (8.5 x 14 inches) through the page size: the printer's page
  // and the edit rectangle follow.
  e->SetPrintPageSize(DMPAPER_LEGAL);
  EXPECT_EQ(printer->PageWidth(), 850);
  EXPECT_EQ(printer->PageHeight(), 1400);
  EXPECT_EQ(rect(), (TRect{6, 0, static_cast<Integer>(std::lround((8.5 - 2) * screen)) + 10, 14 * screen}));
  String device, driver, port;
  THandle mode = 0;
  printer->GetPrinter(device, driver, port, mode);
  ASSERT_NE(mode, 0);
  auto* dm = static_cast<DEVMODEW*>(GlobalLock(reinterpret_cast<HGLOBAL>(mode)));
  EXPECT_EQ(dm->dmPaperSize, DMPAPER_LEGAL);
  EXPECT_TRUE(dm->dmFields & DM_PAPERSIZE);
  GlobalUnlock(reinterpret_cast<HGLOBAL>(mode));
  // The window's width again.
  e->SetEditWidth(TqxRichEditWidth::rewWindowSize);
  EXPECT_EQ(rect().Right, e->ClientWidth() - 2);
}

TEST_F(QxRichEditPrintTest, WithoutAPrinterTheWindowWidthHoldsAndPrintingRaises) {
  auto* e = edit(u"沒有印表機");
  SetPrinterOutput(u"none");
  printer->SetPrinterIndex(-1);
  e->SetEditWidth(TqxRichEditWidth::rewPrinterSize);
  EXPECT_EQ(e->EffectiveEditWidth(), TqxRichEditWidth::rewWindowSize);
  RECT r{};
  e->Perform(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.Right, e->ClientWidth() - 2);
  e->Patch.PutElement(8, 2);
  try {
    e->Print(u"none");
    ADD_FAILURE() << "no failure";
  } catch (const EPrinter& x) {
    EXPECT_EQ(x.Message, u"There is no default printer currently selected");
  }
  EXPECT_EQ(patch(e, 8), 0);
  EXPECT_THROW(e->PrintPreview(), EPrinter);
}

// ---- To PDF ----

// A printed page of rich text is text and lines in the PDF: it reads back,
// holds no picture, and rendered at the printer's resolution it is the PNG
// output's page within the glyphs' antialiasing.
TEST_F(QxRichEditPrintTest, ARichTextPageIsTextAndLinesInThePdfAndRendersAsItsPngPage) {
  testsupport::TempFolder dir;
  auto* e = edit(NumberedParagraphs(40));
  e->PrintHeader()->SetCenterText(u"客戶資料報表");
  e->PrintHeader()->SetLineSeparator(true);
  e->PrintFooter()->SetRightText(u"機密文件");
  e->PrintFooter()->SetLineSeparator(true);
  SetPrinterOutput(Utf8ToString("png:" + dir.File("pages")));
  printer->SetPrinterIndex(-1);
  e->Print(u"客戶");
  const std::string pdf = dir.File("page.pdf");
  SetPrinterOutput(Utf8ToString("pdf:" + pdf));
  printer->SetPrinterIndex(-1);
  e->Print(u"客戶");
  const std::string text = CommandOutput("pdftotext -enc UTF-8 '" + pdf + "' -");
  for (const char* want : {"第1段：客戶資料的說明文字", "第40段", "客戶資料報表", "機密文件"})
    EXPECT_NE(text.find(want), std::string::npos) << want;
  EXPECT_TRUE(testsupport::ListedImages(pdf).empty());
  testsupport::KeepToLookAt(pdf, "rich-text-page.pdf");
  const auto rendered =
      testsupport::TPagePicture::Rendered(pdf, 1, GetDeviceCaps(printer->Handle(), LOGPIXELSX), dir.File("rendered"));
  const auto png = testsupport::TPagePicture::FromPng(dir.File("pages/page-001.png"));
  ASSERT_GT(png.Width, 0);
  // Lines and fills on their pixels; glyphs, antialiased by the renderer
  // and not on the PNG page, within a few of their edges' pixels.
  const int ink = testsupport::DarkPixels(png);
  ASSERT_GT(ink, 1000);
  EXPECT_LT(testsupport::UnmatchedPixels(rendered, png), ink / 20);
}

// The header's and the footer's fonts are screen fonts: on a printer of
// another resolution their texts keep the fonts' point sizes (a Height in
// screen pixels taken as printer pixels prints 8 points at 2.6 on 300 dpi).
TEST_F(QxRichEditPrintTest, HeaderAndFooterTextsPrintAtTheirFontsPointSizesOnAnyPrinter) {
  struct Case {
    Integer dpi, headerSize, footerSize;
  };
  for (const Case& c : {Case{300, 8, 12}, Case{600, 8, 10}, Case{72, 14, 8}}) {
    testsupport::TempFolder dir;
    const std::string pdf = dir.File("sizes.pdf");
    printer->SetResolution(c.dpi, c.dpi);
    SetPrinterOutput(Utf8ToString("pdf:" + pdf));
    printer->SetPrinterIndex(-1);
    auto* e = edit(u"本文");
    e->PrintHeader()->SetCenterText(u"客戶資料報表");
    e->PrintHeader()->Font()->SetSize(c.headerSize);
    e->PrintFooter()->SetRightText(u"機密文件");
    e->PrintFooter()->Font()->SetSize(c.footerSize);
    e->Print(u"sizes");
    Integer header = 0, footer = 0;
    for (const testsupport::TPrintedText& t : testsupport::PrintedTexts(pdf)) {
      if (t.Text == "客戶資料報表") header = t.Size;
      if (t.Text == "機密文件") footer = t.Size;
    }
    EXPECT_EQ(header, c.headerSize) << c.dpi << " dpi";
    EXPECT_EQ(footer, c.footerSize) << c.dpi << " dpi";
  }
}

TEST_F(QxRichEditPrintTest, AChineseDocumentPrintsToAPdfWithItsHeaderFooterAndSeparators) {
  testsupport::TempFolder dir;
  const std::string pdf = dir.File("客戶.pdf");
  SetPrinterOutput(Utf8ToString("pdf:" + pdf));
  printer->SetPrinterIndex(-1);
  auto* e = edit(NumberedParagraphs(120));
  e->PrintHeader()->SetCenterText(u"客戶資料報表");
  e->PrintHeader()->SetLineSeparator(true);
  e->PrintFooter()->SetRightText(u"機密文件");
  e->PrintFooter()->SetLineSeparator(true);
  TRect header, footer;
  e->OnPrintHeader = on([&](TRect r, Integer, String&, String&, String&, bool&) { header = r; });
  e->OnPrintFooter = on([&](TRect r, Integer, String&, String&, String&, bool&) { footer = r; });
  e->Print(u"客戶");
  ASSERT_GE(e->TotalPages, 2);
  const std::string pages = CommandOutput("pdfinfo '" + pdf + "' | sed -n 's/^Pages: *//p'");
  EXPECT_EQ(pages, std::to_string(e->TotalPages) + "\n");
  const std::string text = CommandOutput("pdftotext -enc UTF-8 '" + pdf + "' -");
  for (const char* want : {"第1段：客戶資料的說明文字", "第120段", "客戶資料報表", "機密文件"})
    EXPECT_NE(text.find(want), std::string::npos) << want;

  // The separators as the page shows them: a dark row across the header's
  // and the footer's width, where the texts' heights put them.
  CommandOutput("pdftoppm -r 100 -f 1 -l 1 -gray '" + pdf + "' '" + dir.File("page") + "'");
  std::string pgm;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    if (entry.path().extension() == ".pgm") pgm = dir.Read(entry.path().filename().string());
  // "P5", width, height, 255, then a byte per pixel.
  std::istringstream pgmHeader(pgm);
  std::string magic;
  int pw = 0, ph = 0, maxval = 0;
  pgmHeader >> magic >> pw >> ph >> maxval;
  ASSERT_EQ(magic, "P5");
  const std::size_t start = static_cast<std::size_t>(pgmHeader.tellg()) + 1;
  ASSERT_EQ(pgm.size(), start + static_cast<std::size_t>(pw) * ph);
  auto gray = [&](Integer x, Integer y) { return static_cast<unsigned char>(pgm[start + y * pw + x]); };
  TCanvas* c = printer->Canvas();
  c->Font()->Assign(e->PrintHeader()->Font());
  const Integer hy = header.Top + c->TextHeight(u"H") + 28 * 100 / 1440;
  const Integer fy = footer.Bottom - c->TextHeight(u"H") - 28 * 100 / 1440;
  // The darkest of three rows about y (the picture may place a one-pixel
  // line half a pixel off).
  auto darkRow = [&](Integer y) {
    Integer most = 0;
    for (Integer yy = y - 1; yy <= y + 1; ++yy) {
      Integer dark = 0;
      for (Integer x = header.Left; x < header.Right; ++x)
        if (gray(x, yy) < 128) ++dark;
      most = std::max(most, dark);
    }
    return most;
  };
  EXPECT_GT(darkRow(hy), (header.Right - header.Left) * 9 / 10) << hy;
  EXPECT_GT(darkRow(fy), (header.Right - header.Left) * 9 / 10) << fy;
  EXPECT_LT(darkRow(hy - 4), (header.Right - header.Left) / 2) << "a line, not a block";
}

}  // namespace
