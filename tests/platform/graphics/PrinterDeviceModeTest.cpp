// The printer's device mode and what follows it: paper codes and sizes,
// orientation, the block read back on PrinterIndex, the member SetPrinter,
// device names blocks, printable offsets, the font list and the setting
// without a printer.
#include <cairo.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiText.h"
#include "platform/graphics/Printers.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

namespace {

using testsupport::ScopedEnv;

// Changes the printer's device mode in place, then hands it back as
// UpdatePrinter-style callers do (PrinterIndex set to itself).
void EditDevMode(TPrinter& p, const std::function<void(DEVMODEW&)>& edit) {
  String device, driver, port;
  THandle mode = 0;
  p.GetPrinter(device, driver, port, mode);
  ASSERT_NE(mode, 0u);
  auto* dm = static_cast<DEVMODEW*>(GlobalLock(mode));
  ASSERT_NE(dm, nullptr);
  edit(*dm);
  GlobalUnlock(mode);
  p.SetPrinterIndex(p.PrinterIndex());
}

DEVMODEW ReadDevMode(TPrinter& p) {
  String device, driver, port;
  THandle mode = 0;
  p.GetPrinter(device, driver, port, mode);
  DEVMODEW copy;
  if (auto* dm = static_cast<DEVMODEW*>(GlobalLock(mode))) {
    copy = *dm;
    GlobalUnlock(mode);
  }
  return copy;
}

class PrinterDeviceModeTest : public ::testing::Test {
 protected:
  PrinterDeviceModeTest() {
    SetPrinterOutput(u"recording");
    printer->SetResolution(kDpi, kDpi);
  }
  ~PrinterDeviceModeTest() override { SetPrinterOutput(String()); }
  int Caps(int index) { return GetDeviceCaps(printer->Handle(), index); }
  static constexpr int kDpi = 100;
  ScopedEnv ui{"FERROWICK_UI", "headless"};
  testsupport::TempFolder dir{"ferrowick-devmode"};
  std::unique_ptr<TPrinter> printer = std::make_unique<TPrinter>();
};

TEST_F(PrinterDeviceModeTest, ThePaperCodeSetsThePageAndTheOrientationTurnsIt) {
  // At 100 pixels per inch; sizes from the paper table in 0.1 mm.
  struct TCase {
    short Code;
    int Width, Height;
  } cases[] = {
      {DMPAPER_LETTER, 850, 1100}, {DMPAPER_LEGAL, 850, 1400}, {DMPAPER_EXECUTIVE, 725, 1050},
      {DMPAPER_A3, 1169, 1654},    {DMPAPER_A4, 827, 1169},    {DMPAPER_A5, 583, 827},
      {DMPAPER_B4, 1012, 1433},    {DMPAPER_B5, 717, 1012},
  };
  // A4 portrait is where a printer starts.
  EXPECT_EQ(ReadDevMode(*printer).dmPaperSize, DMPAPER_A4);
  EXPECT_EQ(Caps(PHYSICALWIDTH), 827);
  for (const TCase& c : cases)
    for (short orient : {DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE}) {
      EditDevMode(*printer, [&](DEVMODEW& dm) {
        dm.dmFields |= DM_PAPERSIZE | DM_ORIENTATION;
        dm.dmPaperSize = c.Code;
        dm.dmOrientation = orient;
      });
      const bool landscape = orient == DMORIENT_LANDSCAPE;
      EXPECT_EQ(printer->Orientation(),
                landscape ? TPrinterOrientation::poLandscape : TPrinterOrientation::poPortrait);
      EXPECT_EQ(Caps(PHYSICALWIDTH), landscape ? c.Height : c.Width) << c.Code;
      EXPECT_EQ(Caps(PHYSICALHEIGHT), landscape ? c.Width : c.Height) << c.Code;
      EXPECT_EQ(Caps(HORZRES), landscape ? c.Height : c.Width) << c.Code;
      EXPECT_EQ(printer->PageWidth(), Caps(HORZRES));
      EXPECT_EQ(printer->PageHeight(), Caps(VERTRES));
      // The block is rewritten whole: the sizes of the code, portrait.
      const DEVMODEW dm = ReadDevMode(*printer);
      EXPECT_EQ(dm.dmPaperSize, c.Code);
      EXPECT_EQ(dm.dmPaperWidth, FindPaperSize(c.Code)->Width);
      EXPECT_EQ(dm.dmPaperLength, FindPaperSize(c.Code)->Height);
      EXPECT_EQ(dm.dmSize, sizeof(DEVMODEW));
    }
}

TEST_F(PrinterDeviceModeTest, AnUnknownCodeKeepsTheSizeUnlessTheBlockGivesOne) {
  EditDevMode(*printer, [](DEVMODEW& dm) {
    dm.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
    dm.dmPaperSize = DMPAPER_LETTER;
    dm.dmOrientation = DMORIENT_PORTRAIT;
  });
  // An unknown code with the lengths the block already holds: the size
  // stays Letter, the code is kept as the caller's own.
  EditDevMode(*printer, [](DEVMODEW& dm) { dm.dmPaperSize = 999; });
  EXPECT_EQ(Caps(PHYSICALWIDTH), 850);
  EXPECT_EQ(Caps(PHYSICALHEIGHT), 1100);
  EXPECT_EQ(ReadDevMode(*printer).dmPaperSize, 999);
  // Without the length fields the size stays too.
  EditDevMode(*printer, [](DEVMODEW& dm) {
    dm.dmFields = DM_PAPERSIZE;
    dm.dmPaperSize = 999;
    dm.dmPaperWidth = 1000;
    dm.dmPaperLength = 1000;
  });
  EXPECT_EQ(Caps(PHYSICALWIDTH), 850);
  // A size of its own (a user code with both lengths) is taken as given.
  EditDevMode(*printer, [](DEVMODEW& dm) {
    dm.dmFields = DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
    dm.dmPaperSize = 256;
    dm.dmPaperWidth = 1016;   // 4 inches
    dm.dmPaperLength = 1524;  // 6 inches
  });
  EXPECT_EQ(Caps(PHYSICALWIDTH), 400);
  EXPECT_EQ(Caps(PHYSICALHEIGHT), 600);
  // A known code wins over stale lengths: A4 again.
  EditDevMode(*printer, [](DEVMODEW& dm) {
    dm.dmFields |= DM_PAPERSIZE;
    dm.dmPaperSize = DMPAPER_A4;
  });
  EXPECT_EQ(Caps(PHYSICALWIDTH), 827);
  // Fields not named in dmFields are not read.
  EditDevMode(*printer, [](DEVMODEW& dm) {
    dm.dmFields = 0;
    dm.dmPaperSize = DMPAPER_A3;
    dm.dmOrientation = DMORIENT_LANDSCAPE;
  });
  EXPECT_EQ(Caps(PHYSICALWIDTH), 827);
  EXPECT_EQ(printer->Orientation(), TPrinterOrientation::poPortrait);
}

TEST_F(PrinterDeviceModeTest, TheBlockFollowsTheOrientationAndIsReadOnlyWhenTheIndexIsSet) {
  String device, driver, port;
  THandle mode = 0;
  printer->GetPrinter(device, driver, port, mode);
  EXPECT_EQ(device, u"Recording");
  THandle again = 0;
  printer->GetPrinter(device, driver, port, again);
  EXPECT_EQ(again, mode);  // the one block the printer keeps
  EXPECT_EQ(String(ReadDevMode(*printer).dmDeviceName), u"Recording");

  printer->SetOrientation(TPrinterOrientation::poLandscape);
  EXPECT_EQ(ReadDevMode(*printer).dmOrientation, DMORIENT_LANDSCAPE);
  // A change to the block does nothing until PrinterIndex is set.
  auto* dm = static_cast<DEVMODEW*>(GlobalLock(mode));
  dm->dmOrientation = DMORIENT_PORTRAIT;
  dm->dmPaperSize = DMPAPER_A5;
  GlobalUnlock(mode);
  EXPECT_EQ(printer->Orientation(), TPrinterOrientation::poLandscape);
  EXPECT_EQ(Caps(PHYSICALWIDTH), 1169);
  printer->SetPrinterIndex(printer->PrinterIndex());
  EXPECT_EQ(printer->Orientation(), TPrinterOrientation::poPortrait);
  EXPECT_EQ(Caps(PHYSICALWIDTH), 583);
  // Another output keeps the paper and names itself in the block.
  printer->SetPrinterIndex(1);
  EXPECT_EQ(Caps(PHYSICALWIDTH), 583);
  EXPECT_EQ(String(ReadDevMode(*printer).dmDeviceName), u"PNG");
  // Copies are kept in the block.
  EditDevMode(*printer, [](DEVMODEW& m) {
    m.dmFields |= DM_COPIES;
    m.dmCopies = 3;
  });
  EXPECT_EQ(ReadDevMode(*printer).dmCopies, 3);
}

TEST_F(PrinterDeviceModeTest, TheMemberSetPrinterSelectsByNameWritesToThePortAndTakesTheBlockOver) {
  String device, driver, port;
  THandle old = 0;
  printer->GetPrinter(device, driver, port, old);
  HGLOBAL mine = GlobalAlloc(GHND, sizeof(DEVMODEW));
  auto* dm = static_cast<DEVMODEW*>(GlobalLock(mine));
  *dm = DEVMODEW{};
  dm->dmSize = sizeof(DEVMODEW);
  dm->dmFields = DM_PAPERSIZE | DM_ORIENTATION;
  dm->dmPaperSize = DMPAPER_LETTER;
  dm->dmOrientation = DMORIENT_LANDSCAPE;
  GlobalUnlock(mine);
  const String folder = Utf8ToString(dir.File("pages"));
  printer->SetPrinter(u"png", u"Ferrowick", folder, mine);
  EXPECT_EQ(printer->PrinterIndex(), 1);
  EXPECT_EQ(GlobalSize(old), 0u);  // the printer's own block is freed
  THandle now = 0;
  printer->GetPrinter(device, driver, port, now);
  EXPECT_EQ(now, mine);
  EXPECT_EQ(device, u"PNG");
  EXPECT_EQ(port, folder);
  EXPECT_EQ(printer->Orientation(), TPrinterOrientation::poLandscape);
  // The page is written to the port, Letter landscape.
  printer->BeginDoc();
  printer->EndDoc();
  cairo_surface_t* png = cairo_image_surface_create_from_png(dir.File("pages/page-001.png").c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 1100);
  EXPECT_EQ(cairo_image_surface_get_height(png), 850);
  cairo_surface_destroy(png);
  // Without a block the printer keeps its own; the port goes with another
  // index.
  printer->SetPrinter(u"Recording", String(), String(), 0);
  printer->GetPrinter(device, driver, port, now);
  EXPECT_EQ(now, mine);
  EXPECT_TRUE(port.empty());
  EXPECT_THROW(printer->SetPrinter(u"Fax", String(), String(), 0), EPrinter);
  EXPECT_EQ(printer->PrinterIndex(), 2);
}

TEST_F(PrinterDeviceModeTest, APdfPageTakesThePaperOfTheDeviceMode) {
  const std::string pdf = dir.File("legal.pdf");
  SetPrinterOutput(Utf8ToString("pdf:" + pdf));
  EditDevMode(*printer, [](DEVMODEW& dm) {
    dm.dmFields |= DM_PAPERSIZE | DM_ORIENTATION;
    dm.dmPaperSize = DMPAPER_LEGAL;
    dm.dmOrientation = DMORIENT_LANDSCAPE;
  });
  printer->BeginDoc();
  printer->EndDoc();
  // 14 x 8.5 inches: 1400 x 850 pixels at 100 per inch, 1008 x 612 points.
  const std::string info = testsupport::CommandOutput("pdfinfo '" + pdf + "'");
  EXPECT_NE(info.find("1008 x 612 pts"), std::string::npos) << info;
}

TEST_F(PrinterDeviceModeTest, DeviceNamesBlocksHoldOffsetsInCharactersThenTheNames) {
  HGLOBAL names = MakeDevNames(u"Ferrowick", u"PDF", u"/tmp/客戶.pdf");
  ASSERT_NE(names, 0u);
  const auto* head = static_cast<const DEVNAMES*>(GlobalLock(names));
  const auto* text = reinterpret_cast<const Char*>(head);
  EXPECT_EQ(head->wDriverOffset, 4);
  EXPECT_EQ(head->wDeviceOffset, 4 + 10);
  EXPECT_EQ(head->wOutputOffset, 4 + 10 + 4);
  EXPECT_EQ(head->wDefault, 0);
  EXPECT_EQ(String(text + head->wDeviceOffset), u"PDF");
  EXPECT_EQ(GlobalSize(names), (4 + 10 + 4 + 12) * sizeof(Char));
  GlobalUnlock(names);
  String driver, device, output;
  EXPECT_TRUE(ReadDevNames(names, driver, device, output));
  EXPECT_EQ(driver, u"Ferrowick");
  EXPECT_EQ(device, u"PDF");
  EXPECT_EQ(output, u"/tmp/客戶.pdf");
  // Offsets into the header or past the end, and a name without its zero,
  // make a block unreadable.
  for (WORD bad : {WORD{2}, WORD{200}}) {
    auto* h = static_cast<DEVNAMES*>(GlobalLock(names));
    h->wOutputOffset = bad;
    GlobalUnlock(names);
    EXPECT_FALSE(ReadDevNames(names, driver, device, output)) << bad;
    EXPECT_TRUE(device.empty());
  }
  GlobalFree(names);
  HGLOBAL unterminated = GlobalAlloc(GHND, 6 * sizeof(Char));
  auto* h = static_cast<DEVNAMES*>(GlobalLock(unterminated));
  *h = DEVNAMES{4, 4, 4, 0};
  reinterpret_cast<Char*>(h)[4] = u'A';
  reinterpret_cast<Char*>(h)[5] = u'B';
  GlobalUnlock(unterminated);
  EXPECT_FALSE(ReadDevNames(unterminated, driver, device, output));
  GlobalFree(unterminated);
  EXPECT_FALSE(ReadDevNames(0, driver, device, output));
}

TEST_F(PrinterDeviceModeTest, PrintableOffsetsShrinkTheAreaAndMoveTheDrawingOnThePaper) {
  printer->SetPrintableOffset(1, 25, 40);
  // Another output keeps no offset.
  EXPECT_EQ(Caps(PHYSICALOFFSETX), 0);
  printer->SetPrinterIndex(1);
  struct TCase {
    int Index, Value;
  } cases[] = {{PHYSICALOFFSETX, 25}, {PHYSICALOFFSETY, 40}, {PHYSICALWIDTH, 827}, {PHYSICALHEIGHT, 1169},
               {HORZRES, 827 - 50},   {VERTRES, 1169 - 80}};
  for (const TCase& c : cases) EXPECT_EQ(Caps(c.Index), c.Value) << c.Index;
  EXPECT_EQ(printer->PageWidth(), 777);
  printer->SetOrientation(TPrinterOrientation::poLandscape);
  EXPECT_EQ(Caps(HORZRES), 1169 - 50);
  printer->SetOrientation(TPrinterOrientation::poPortrait);
  // What is drawn at (0, 0) lands at the offset on the written page.
  SetPrinterOutput(Utf8ToString("png:" + dir.File("offset")));
  printer->SetPrinterIndex(-1);
  printer->BeginDoc();
  HDC dc = printer->Handle();
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RECT r{0, 0, 10, 10};
  FillRect(dc, &r, black);
  printer->EndDoc();
  cairo_surface_t* png = cairo_image_surface_create_from_png(dir.File("offset/page-001.png").c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 827);
  const int stride = cairo_image_surface_get_stride(png);
  auto pixel = [&](int x, int y) {
    cairo_surface_flush(png);
    const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(png) + y * stride);
    return row[x] & 0xFFFFFFu;
  };
  EXPECT_EQ(pixel(25, 40), 0u);
  EXPECT_EQ(pixel(34, 49), 0u);
  EXPECT_EQ(pixel(24, 40), 0xFFFFFFu);
  EXPECT_EQ(pixel(25, 39), 0xFFFFFFu);
  EXPECT_EQ(pixel(5, 5), 0xFFFFFFu);
  cairo_surface_destroy(png);
  EXPECT_THROW(printer->SetPrintableOffset(3, 1, 1), EPrinter);
}

TEST_F(PrinterDeviceModeTest, FontsStartAsTheScreensFamiliesAndMayBeSet) {
  TStrings* fonts = printer->Fonts();
  ASSERT_GT(fonts->Count(), 0);
  // The screen's list: its families sorted as a sorted string list sorts
  // them, each once; the installed ones and the Windows face names the font
  // configuration maps, so a WYSIWYG font list (faces on screen and printer
  // alike) keeps "Tahoma" and "MS Sans Serif".
  TStringList screen;
  screen.SetDuplicates(TDuplicates::dupIgnore);
  screen.SetSorted(true);
  for (const String& name : FontFamilyNames()) screen.Add(name);
  ASSERT_EQ(fonts->Count(), screen.Count());
  for (Integer i = 0; i < fonts->Count(); ++i) EXPECT_EQ(fonts->Strings(i), screen.Strings(i)) << i;
  for (const char16_t* face : {u"Tahoma", u"MS Sans Serif", u"Times New Roman", u"細明體"})
    EXPECT_GE(fonts->IndexOf(face), 0) << StringToUtf8(face);
  LOGFONTW lf{};
  const String face = fonts->Strings(0);
  std::copy(face.begin(), face.end(), lf.lfFaceName);
  auto found = [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM flag) {
    *reinterpret_cast<bool*>(flag) = true;
    return 1;
  };
  bool known = false;
  EnumFontFamiliesExW(printer->Handle(), &lf, found, reinterpret_cast<LPARAM>(&known), 0);
  EXPECT_TRUE(known);
  fonts->Clear();
  fonts->Add(u"Arial");
  EXPECT_EQ(printer->Fonts()->Count(), 1);
}

TEST_F(PrinterDeviceModeTest, WithoutAPrinterTheListIsEmptyAndPrinterOperationsRaise) {
  for (const char* where : {"call", "environment"}) {
    std::unique_ptr<ScopedEnv> env;
    if (std::string(where) == "call") SetPrinterOutput(u"None");
    else {
      SetPrinterOutput(String());
      env = std::make_unique<ScopedEnv>("FERROWICK_PRINTER", "none");
    }
    TPrinter p;
    EXPECT_EQ(p.Printers()->Count(), 0) << where;
    EXPECT_EQ(p.PrinterIndex(), -1) << where;
    String device, driver, port;
    THandle mode = 0;
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"BeginDoc", [&] { p.BeginDoc(); }},
        {"Canvas", [&] { p.Canvas(); }},
        {"Handle", [&] { p.Handle(); }},
        {"GetPrinter", [&] { p.GetPrinter(device, driver, port, mode); }},
        {"SetPrinter", [&] { p.SetPrinter(u"PDF", String(), String(), 0); }},
        {"SetPrinterIndex", [&] { p.SetPrinterIndex(0); }},
        {"Orientation", [&] { (void)p.Orientation(); }},
        {"SetOrientation", [&] { p.SetOrientation(TPrinterOrientation::poLandscape); }},
        {"PageWidth", [&] { (void)p.PageWidth(); }},
        {"PageHeight", [&] { (void)p.PageHeight(); }},
    };
    for (const auto& [name, run] : operations) {
      try {
        run();
        ADD_FAILURE() << name << " did not raise (" << where << ")";
      } catch (const EPrinter& e) {
        EXPECT_EQ(e.Message, u"There is no default printer currently selected") << name;
      }
    }
    EXPECT_FALSE(p.Printing());
    p.SetPrinterIndex(-1);  // the default output is no printer: nothing to refuse
  }
  // A printer again: the list comes back.
  SetPrinterOutput(u"recording");
  EXPECT_EQ(printer->Printers()->Count(), 3);
  EXPECT_EQ(printer->PrinterIndex(), 2);
}

}  // namespace
