// The page-setup dialog of a rich edit: the platform's page-setup dialog
// over the rich edit's margins and the printer's device mode.
//
// The dialog works on copies: a names block and a copy of the printer's
// device mode. OK hands both to the printer (which takes the device mode
// over; the names block is freed here) and the margins, paper and
// orientation to the rich edit; Cancel or a failure frees both copies and
// changes nothing. Margins travel in thousandths of an inch for inches and
// hundredths of a millimetre for centimetres, both the margin times 1000.
#include <cstring>

#include "platform/core/SysRoutines.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/Printers.h"
#include "platform/ui/Forms.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/Windows.h"
#include "source/windows/richtext/qxrich.h"

IMPLEMENT_CLASS(TqxPageSetupDialog, TCommonDialog)

namespace {

// Centred across the screen, a third of the free height from the top; not
// activated, resized or reordered. The message goes on to the default
// processing.
UINT_PTR PageSetupHook(HWND Dialog, UINT Msg, WPARAM WParam, LPARAM LParam) {
  (void)WParam;
  (void)LParam;
  if (Msg == WM_INITDIALOG) {
    RECT r{};
    GetWindowRect(Dialog, &r);
    const int width = r.Width(), height = r.Height();
    SetWindowPos(Dialog, 0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 3,
                 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOZORDER);
  }
  return 0;
}

// A copy of a movable block in new movable memory (0 when it cannot be had).
HGLOBAL CopyBlock(HGLOBAL Source) {
  const std::size_t size = GlobalSize(Source);
  if (size == 0) return 0;
  HGLOBAL copy = GlobalAlloc(GHND, size);
  if (!copy) return 0;
  const void* from = GlobalLock(Source);
  void* to = GlobalLock(copy);
  if (from && to) std::memcpy(to, from, size);
  GlobalUnlock(copy);
  GlobalUnlock(Source);
  return copy;
}

void FreeBlock(HGLOBAL& Block) {
  if (Block) GlobalFree(Block);
  Block = 0;
}

}  // namespace

bool TqxPageSetupDialog::Execute() {
  PAGESETUPDLGW psd{};
  psd.lStructSize = sizeof psd;
  psd.hwndOwner = Application ? Application->Handle() : 0;
  psd.hInstance = HInstance;

  TPrinter* printer = Printer();
  String device, driver, port;
  THandle mode = 0;
  printer->GetPrinter(device, driver, port, mode);
  if (mode != 0) {
    psd.hDevNames = MakeDevNames(driver, device, port);
    psd.hDevMode = CopyBlock(reinterpret_cast<HGLOBAL>(mode));
  }

  const bool printerWidth = RichEdit1->EffectiveEditWidth() == TqxRichEditWidth::rewPrinterSize;
  psd.Flags = PSD_MARGINS | PSD_ENABLEPAGESETUPHOOK;
  if (!printerWidth) psd.Flags |= PSD_DISABLEPAPER;
  psd.Flags |= RichEdit1->MeasurementUnits() == TqxMeasurementUnits::muInches ? PSD_INTHOUSANDTHSOFINCHES
                                                                              : PSD_INHUNDREDTHSOFMILLIMETERS;
  TqxPrintMargins* margins = RichEdit1->PrintMargins();
  psd.rtMargin.Left = static_cast<LONG>(Trunc(margins->Left() * 1000));
  psd.rtMargin.Top = static_cast<LONG>(Trunc(margins->Top() * 1000));
  psd.rtMargin.Right = static_cast<LONG>(Trunc(margins->Right() * 1000));
  psd.rtMargin.Bottom = static_cast<LONG>(Trunc(margins->Bottom() * 1000));
  if (printerWidth && psd.hDevMode) {
    if (auto* dm = static_cast<DEVMODEW*>(GlobalLock(psd.hDevMode))) {
      dm->dmPaperSize = static_cast<short>(RichEdit1->PrintPageSize());
      dm->dmFields |= DM_PAPERSIZE;
      GlobalUnlock(psd.hDevMode);
    }
  }
  psd.lpfnPageSetupHook = &PageSetupHook;

  bool ok = false;
  try {
    ok = PageSetupDlg(&psd) != 0;
    if (!ok) {
      FreeBlock(psd.hDevMode);
      FreeBlock(psd.hDevNames);
      return false;
    }
    short paper = static_cast<short>(RichEdit1->PrintPageSize());
    bool landscape = false;
    if (auto* dm = static_cast<DEVMODEW*>(GlobalLock(psd.hDevMode))) {
      paper = dm->dmPaperSize;
      landscape = dm->dmOrientation == DMORIENT_LANDSCAPE;
      GlobalUnlock(psd.hDevMode);
    }
    String newDriver, newDevice, newPort;
    ReadDevNames(psd.hDevNames, newDriver, newDevice, newPort);
    printer->SetPrinter(newDevice, newDriver, newPort, reinterpret_cast<THandle>(psd.hDevMode));
    psd.hDevMode = 0;  // the printer's now
    FreeBlock(psd.hDevNames);
    printer->SetOrientation(landscape ? TPrinterOrientation::poLandscape : TPrinterOrientation::poPortrait);
    // The margins change only once the printer took the choice.
    margins->SetLeft(psd.rtMargin.Left / 1000.0);
    margins->SetRight(psd.rtMargin.Right / 1000.0);
    margins->SetTop(psd.rtMargin.Top / 1000.0);
    margins->SetBottom(psd.rtMargin.Bottom / 1000.0);
    RichEdit1->SetPrintPageSize(paper);
    RichEdit1->UpdatePrinter();
  } catch (...) {
    FreeBlock(psd.hDevMode);
    FreeBlock(psd.hDevNames);
    throw;
  }
  return true;
}
