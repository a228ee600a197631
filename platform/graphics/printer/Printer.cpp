// The printer object: its page and DC, the output setting, documents and
// their pages, and DeviceCapabilities.
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "platform/core/FileUtils.h"
#include "platform/core/Shell.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/GdiText.h"
#include "platform/graphics/gdi/PrinterDc.h"
#include "platform/graphics/printer/PrintOutput.h"

IMPLEMENT_ENUM_INFO(TPrinterOrientation, u"poPortrait", u"poLandscape")
IMPLEMENT_CLASS(EPrinter, Exception)
IMPLEMENT_CLASS(TPrinter, TObject)

namespace {

using namespace gdi::print;

// The outputs in the order of Printers.
enum TOutputKind : Integer { okPdf, okPng, okRecording };
// The index of each name is its TOutputKind, and kOutputCount must equal the number of names. The
// same table fills Printers, names the device in the device mode block, is matched by SetPrinter
// and DeviceCapabilities, and is returned by GetPrinter.
const char16_t* const kOutputNames[] = {u"PDF", u"PNG", u"Recording"};
constexpr Integer kOutputCount = 3;

// One parse of "kind" or "kind:path", taken from SetPrinterOutput or else from the
// FERROWICK_PRINTER variable. An empty Path means the default place.
struct TOutputSetting {
  Integer Kind = okPdf;
  String Path;
  bool None = false;  // no printer at all
  String Error;       // a setting that does not parse; the others are unused
};

// "kind" or "kind:path"; false for anything else.
bool ParseOutput(const String& text, TOutputSetting& out) {
  // Without a colon, find gives npos, so substr takes the whole text as the kind and the path
  // stays empty. Only the kind is trimmed and lowercased: " PNG :/tmp/out" gives the kind "png"
  // and the normalized path of "/tmp/out".
  const auto colon = text.find(u':');
  const String kind = LowerCase(Trim(text.substr(0, colon)));
  const String path = colon == String::npos ? String() : NormalizePath(text.substr(colon + 1));
  // recording and none take no path, so "recording:x" fails. On failure out is left as it was,
  // because only a matching branch writes to it.
  if (kind == u"pdf") out.Kind = okPdf;
  else if (kind == u"png") out.Kind = okPng;
  else if (kind == u"recording" && path.empty()) out.Kind = okRecording;
  else if (kind == u"none" && path.empty()) out.None = true;
  else return false;
  out.Path = path;
  return true;
}

String OutputSyntax(const String& text) {
  return u"printer output \"" + text + u"\" (use pdf, pdf:FILE, png, png:FOLDER, recording or none)";
}

// Guards calledSetting only; the landscape angle is an atomic of its own.
std::mutex settingMutex;
std::optional<TOutputSetting> calledSetting;
std::atomic<int> landscapeAngle{90};

// A setting from SetPrinterOutput wins, and it is copied out under the lock. Otherwise the
// environment is read on every call, so a changed variable counts from the next call. An unset or
// empty variable gives PDF to the default place. A value that does not parse leaves the defaults
// and fills Error, which BeginDoc raises only while no PrinterIndex is chosen.
TOutputSetting CurrentSetting() {
  {
    std::lock_guard lock(settingMutex);
    if (calledSetting) return *calledSetting;
  }
  TOutputSetting s;
  const char* env = std::getenv("FERROWICK_PRINTER");
  if (env && *env && !ParseOutput(Utf8ToString(env), s))
    s.Error = u"FERROWICK_PRINTER: unknown " + OutputSyntax(Utf8ToString(env));
  return s;
}

// Holds the printer that Printer() makes on first use and that SetPrinter swaps.
std::unique_ptr<TPrinter>& PrinterSlot() {
  static std::unique_ptr<TPrinter> printer;
  return printer;
}

[[noreturn]] void RaisePrinting() { throw EPrinter(u"Printing in progress"); }

// With the setting "none": Printers is empty and nothing prints.
void CheckHasPrinter() {
  if (CurrentSetting().None) throw EPrinter(u"There is no default printer currently selected");
}

}  // namespace

// The printer's state. Paper sizes are in tenths of a millimetre; pixel values are at dpiX by
// dpiY.
struct TPrinter::TImpl {
  TPrinterOrientation orientation = TPrinterOrientation::poPortrait;
  short paper = DMPAPER_A4;
  Integer paperWidth = 2100, paperHeight = 2970;  // 0.1 mm, portrait
  short copies = 1;
  HGLOBAL devMode = 0;
  int dpiX = 300, dpiY = 300;
  // -1 means follow the setting's kind; 0 to kOutputCount - 1 is a kind chosen by SetPrinterIndex
  // or SetPrinter.
  Integer index = -1;
  String port;  // the file or folder the member SetPrinter named
  // Printable-area corners in pixels, one per output kind, never negative (SetPrintableOffset
  // clamps them).
  TPoint offsets[kOutputCount] = {};
  TPageSpec applied;  // what the DC reports
  std::unique_ptr<TStringList> fonts;
  String title;
  HDC dc = nullptr;
  std::unique_ptr<TCanvas> canvas;
  std::unique_ptr<TStringList> printers;
  // aborted outlives the document: Finished leaves it as it is, and BeginDoc clears it.
  bool printing = false, aborted = false;
  Integer pageNumber = 0;
  std::unique_ptr<TOutput> output;
  // While this is set, NewPage skips the output and EndDoc raises it.
  String failure;  // why the document's pages go nowhere
  bool openWhenDone = false;
  std::vector<std::vector<TGdiRecord>> recorded;

  // The output in use: PrinterIndex's, else the setting's.
  Integer Kind() const { return index >= 0 ? index : CurrentSetting().Kind; }

  // Converts the paper from tenths of a millimetre to pixels at the resolution, swapping the sides
  // in landscape. A4 at 300 dpi: 2100 * 300 / 254 = 2480.3 gives 2480 across, and 2970 * 300 / 254
  // = 3507.9 gives 3508 down.
  TPageSpec Page() const {
    const bool landscape = orientation == TPrinterOrientation::poLandscape;
    const Integer across = landscape ? paperHeight : paperWidth, down = landscape ? paperWidth : paperHeight;
    TPageSpec p;
    p.Width = static_cast<Integer>(std::lround(across * dpiX / 254.0));
    p.Height = static_cast<Integer>(std::lround(down * dpiY / 254.0));
    p.DpiX = dpiX;
    p.DpiY = dpiY;
    // The printable area keeps at least a pixel each way.
    const TPoint off = CurrentSetting().None ? TPoint{} : offsets[Kind()];
    // A width of 2480 caps the offset at 1239, leaving a PageWidth of 2480 - 2478 = 2. An odd
    // width of 5 caps it at 2, leaving 1.
    p.OffsetX = std::min<Integer>(off.X, (p.Width - 1) / 2);
    p.OffsetY = std::min<Integer>(off.Y, (p.Height - 1) / 2);
    return p;
  }

  // The DC follows a setting changed behind the printer's back (another
  // default output with other offsets).
  void Sync() {
    // Only a difference in one of the six values resets the DC and refreshes the canvas.
    const TPageSpec p = Page();
    if (p.Width != applied.Width || p.Height != applied.Height || p.DpiX != applied.DpiX || p.DpiY != applied.DpiY ||
        p.OffsetX != applied.OffsetX || p.OffsetY != applied.OffsetY)
      PageChanged();
  }

  void PageChanged() {
    const TPageSpec p = Page();
    // Stored before the DC is resized, so that Sync compares against what the DC now reports.
    applied = p;
    gdi::SetPrinterDCPage(dc, p.Width, p.Height, p.DpiX, p.DpiY, p.OffsetX, p.OffsetY);
    // The canvas's font keeps its size in points at the new resolution.
    TFont* font = canvas->Font();
    // Read before SetPixelsPerInch, so that SetSize recomputes the pixel height from the old point
    // size.
    const Integer size = font->Size();
    font->SetPixelsPerInch(dpiY);
    font->SetSize(size);
    canvas->Refresh();
  }

  // The device mode block as the printer stands (made when there is none).
  void WriteDevMode() {
    // GHND gives a movable, zeroed block. If allocation or locking fails, nothing is written.
    if (!devMode) devMode = GlobalAlloc(GHND, sizeof(DEVMODEW));
    auto* dm = devMode ? static_cast<DEVMODEW*>(GlobalLock(devMode)) : nullptr;
    if (!dm) return;
    *dm = DEVMODEW{};
    // Under the setting none the device name is left empty. Otherwise it is cut to CCHDEVICENAME -
    // 1 characters, and the zeroed record supplies its terminator.
    const String name = CurrentSetting().None ? String() : String(kOutputNames[Kind()]);
    std::copy_n(name.data(), std::min<std::size_t>(name.size(), CCHDEVICENAME - 1), dm->dmDeviceName);
    dm->dmSize = sizeof(DEVMODEW);
    dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES;
    dm->dmOrientation = orientation == TPrinterOrientation::poLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    dm->dmPaperSize = paper;
    dm->dmPaperLength = static_cast<short>(paperHeight);
    dm->dmPaperWidth = static_cast<short>(paperWidth);
    dm->dmCopies = copies;
    GlobalUnlock(devMode);
  }

  // Takes the paper, orientation and copies the block asks for, then
  // writes it back whole. A block too small for the record is rewritten.
  void ReadDevMode() {
    // A block smaller than DEVMODEW, or one that cannot be locked, is freed. WriteDevMode then
    // allocates a fresh one from the current state.
    auto* dm = devMode && GlobalSize(devMode) >= sizeof(DEVMODEW) ? static_cast<DEVMODEW*>(GlobalLock(devMode))
                                                                     : nullptr;
    if (dm) {
      // A paper code that FindPaperSize knows wins, and its own width and height replace any the
      // block gives. Otherwise both dimensions must be flagged and positive, or the paper stays as
      // it was.
      const TPaperSize* known = (dm->dmFields & DM_PAPERSIZE) ? FindPaperSize(dm->dmPaperSize) : nullptr;
      if (known) {
        paper = known->Code;
        paperWidth = known->Width;
        paperHeight = known->Height;
      } else if ((dm->dmFields & DM_PAPERLENGTH) && (dm->dmFields & DM_PAPERWIDTH) && dm->dmPaperLength > 0 &&
                 dm->dmPaperWidth > 0) {
        // A size of its own: the code stays as given (DMPAPER_USER and the like).
        if (dm->dmFields & DM_PAPERSIZE) paper = dm->dmPaperSize;
        paperWidth = dm->dmPaperWidth;
        paperHeight = dm->dmPaperLength;
      }
      // Orientation values other than these two are ignored, as are copies of zero or less.
      if (dm->dmFields & DM_ORIENTATION) {
        if (dm->dmOrientation == DMORIENT_LANDSCAPE) orientation = TPrinterOrientation::poLandscape;
        else if (dm->dmOrientation == DMORIENT_PORTRAIT) orientation = TPrinterOrientation::poPortrait;
      }
      if ((dm->dmFields & DM_COPIES) && dm->dmCopies > 0) copies = dm->dmCopies;
      GlobalUnlock(devMode);
    } else if (devMode) {
      GlobalFree(devMode);
      devMode = 0;
    }
    // Writes the merged state back and applies it to the DC, so the block and the page agree even
    // when the block asked for nothing.
    WriteDevMode();
    PageChanged();
  }

  void CheckPrinting() const {
    if (!printing) throw EPrinter(u"Printer is not currently printing");
  }

  // The page's drawing goes nowhere from now on.
  void Detach() { gdi::AttachPrinterDCSurface(dc, TSurface()); }

  // Leaves printing set; callers follow this with Finished.
  void Drop() {
    if (output) output->Discard();
    output.reset();
    Detach();
  }

  // Releases the output without Discard. This is reached either after Finish succeeded or after
  // Drop already discarded the output. aborted and the recorded pages are left as they are.
  void Finished() {
    output.reset();
    Detach();
    printing = false;
    pageNumber = 0;
    failure.clear();
  }

  // A failure of a page: the document is dropped; the message stays for
  // EndDoc.
  void Failed(const String& message) {
    // The recorded pages are cleared too, so RecordedPages never shows part of a failed document.
    Drop();
    recorded.clear();
    failure = message.empty() ? String(u"The printer's output failed") : message;
  }
};

// The DC is made at the page size before the canvas is bound to it, and PageChanged needs the
// canvas, so this order matters. PageChanged then applies the offsets and the font's resolution.
TPrinter::TPrinter() : impl_(std::make_unique<TImpl>()) {
  TImpl& m = *impl_;
  const TPageSpec p = m.Page();
  m.dc = gdi::CreatePrinterDC(p.Width, p.Height, p.DpiX, p.DpiY);
  m.canvas = std::make_unique<TCanvas>();
  m.canvas->SetHandle(m.dc);
  m.PageChanged();
  m.printers = std::make_unique<TStringList>();
  for (const char16_t* name : kOutputNames) m.printers->Add(name);
}

TPrinter::~TPrinter() {
  TImpl& m = *impl_;
  // A document still open when the printer goes has its output discarded.
  if (m.printing) m.Drop();
  // This may be a block that SetPrinter adopted; it is freed here either way.
  if (m.devMode) GlobalFree(m.devMode);
  m.canvas.reset();  // lets go of the DC first
  DeleteDC(m.dc);
}

// Raises before changing anything when a document is open, when there is no printer, or when the
// setting does not parse and no kind was chosen. An explicit PrinterIndex ignores a bad setting.
void TPrinter::BeginDoc() {
  TImpl& m = *impl_;
  if (m.printing) RaisePrinting();
  CheckHasPrinter();
  const TOutputSetting s = CurrentSetting();
  if (m.index < 0 && !s.Error.empty()) throw EPrinter(s.Error);
  const Integer kind = m.Kind();
  // Applies any change of setting before the page spec is handed to the output.
  m.Sync();
  TTarget target;
  // The port from SetPrinter wins. Otherwise the setting's path counts only when the output is the
  // setting's kind. With the setting "png:/out" and PrinterIndex 0, the PDF goes to the default
  // place.
  if (!m.port.empty()) target.Path = m.port;
  else if (m.index < 0 || m.index == s.Kind) target.Path = s.Path;
  target.Title = m.title;
  m.recorded.clear();
  switch (kind) {
    case okPdf: m.output = NewPdfOutput(target, m.Page()); break;
    case okPng: m.output = NewPngOutput(target, m.Page()); break;
    default: m.output = NewRecordingOutput(m.recorded); break;
  }
  // Only a PDF in the default place is opened once it is written.
  m.openWhenDone = kind == okPdf && target.Path.empty();
  m.printing = true;
  m.aborted = false;
  m.pageNumber = 1;
  m.failure.clear();
  // The first page begins here; NewPage and EndDoc each end a page.
  m.output->BeginPage(m.dc);
  m.canvas->Refresh();
}

// After a failure the pages still count and drawing goes nowhere, so a caller's loop runs on. Only
// the first failure is raised here, and EndDoc raises it again.
void TPrinter::NewPage() {
  TImpl& m = *impl_;
  m.CheckPrinting();
  if (m.failure.empty()) {
    try {
      m.output->EndPage(m.dc);
      m.output->BeginPage(m.dc);
    } catch (const Exception& e) {
      m.Failed(e.Message);
      throw;
    } catch (...) {
      m.Failed(String());
      throw;
    }
  }
  ++m.pageNumber;
  m.canvas->Refresh();
}

void TPrinter::EndDoc() {
  TImpl& m = *impl_;
  m.CheckPrinting();
  // A document whose page failed ends without Finish and raises the stored message.
  if (!m.failure.empty()) {
    const String failure = m.failure;
    m.Finished();
    throw EPrinter(failure);
  }
  String written;
  try {
    m.output->EndPage(m.dc);
    written = m.output->Finish();
  } catch (...) {
    m.Drop();
    m.recorded.clear();
    m.Finished();
    throw;
  }
  m.Finished();
  // Opened only when a file was written and a desktop can show it.
  if (m.openWhenDone && !written.empty() && DesktopDisplayAvailable())
    ShellExecute(0, u"open", written, String(), String(), SW_SHOWNORMAL);
}

// Unlike a failure, nothing is raised later. Aborted stays true until the next BeginDoc.
void TPrinter::Abort() {
  TImpl& m = *impl_;
  m.CheckPrinting();
  m.Drop();
  m.recorded.clear();
  m.Finished();
  m.aborted = true;
}

TCanvas* TPrinter::Canvas() {
  CheckHasPrinter();
  // While printing, the page geometry is frozen. Otherwise the DC is first brought up to the
  // current setting.
  if (!impl_->printing) impl_->Sync();
  return impl_->canvas.get();
}

HDC TPrinter::Handle() {
  CheckHasPrinter();
  if (!impl_->printing) impl_->Sync();
  return impl_->dc;
}

// Always returns the same list object, emptied under the setting none and refilled with the three
// names otherwise, so a held pointer follows the setting.
TStrings* TPrinter::Printers() {
  TStringList& list = *impl_->printers;
  const bool none = CurrentSetting().None;
  if (none && list.Count() > 0) list.Clear();
  if (!none && list.Count() == 0)
    for (const char16_t* name : kOutputNames) list.Add(name);
  return &list;
}

Integer TPrinter::PrinterIndex() {
  if (CurrentSetting().None) return -1;
  return impl_->Kind();
}

// -1 returns to following the setting and is allowed even without a printer. Choosing another kind
// forgets the port SetPrinter gave; choosing the same kind keeps it.
void TPrinter::SetPrinterIndex(Integer Value) {
  TImpl& m = *impl_;
  if (m.printing) RaisePrinting();
  if (Value != -1) CheckHasPrinter();
  if (Value < -1 || Value >= kOutputCount) throw EPrinter(u"Printer index out of range");
  if (Value != m.index) m.port.clear();
  m.index = Value;
  // The device mode as a caller may have changed it.
  m.ReadDevMode();
}

TPrinterOrientation TPrinter::Orientation() const {
  CheckHasPrinter();
  return impl_->orientation;
}

void TPrinter::SetOrientation(TPrinterOrientation Value) {
  TImpl& m = *impl_;
  if (m.printing) RaisePrinting();
  CheckHasPrinter();
  // An unchanged orientation leaves the block and the DC untouched. The block is rewritten only
  // when one exists.
  if (Value == m.orientation) return;
  m.orientation = Value;
  if (m.devMode) m.WriteDevMode();
  m.PageChanged();
}

// The printable width, with the corner offset taken off both sides: 2480 pixels with an offset of
// 50 give 2380.
Integer TPrinter::PageWidth() const {
  CheckHasPrinter();
  const TPageSpec p = impl_->Page();
  return p.Width - 2 * p.OffsetX;
}

Integer TPrinter::PageHeight() const {
  CheckHasPrinter();
  const TPageSpec p = impl_->Page();
  return p.Height - 2 * p.OffsetY;
}
const String& TPrinter::Title() const { return impl_->title; }
void TPrinter::SetTitle(const String& Value) { impl_->title = Value; }
bool TPrinter::Printing() const { return impl_->printing; }
bool TPrinter::Aborted() const { return impl_->aborted; }
Integer TPrinter::PageNumber() const { return impl_->pageNumber; }

// The port follows the same rule as in BeginDoc. A device mode block is made on demand and stays
// the printer's; SetPrinterIndex and SetPrinter read edits to it back.
void TPrinter::GetPrinter(String& ADevice, String& ADriver, String& APort, THandle& ADeviceMode) {
  CheckHasPrinter();
  TImpl& m = *impl_;
  const TOutputSetting s = CurrentSetting();
  ADevice = kOutputNames[m.Kind()];
  ADriver = u"Ferrowick";
  if (!m.port.empty()) APort = m.port;
  else APort = (m.index < 0 || m.index == s.Kind) ? s.Path : String();
  if (!m.devMode) m.WriteDevMode();
  ADeviceMode = m.devMode;
}

// The driver name is ignored, and the device is matched without regard to case; an unknown name
// raises. The port is always replaced, and an empty one clears it. A new handle is adopted and the
// old one freed, so the printer owns and frees the block passed in; passing the current handle
// frees nothing.
void TPrinter::SetPrinter(const String& ADevice, const String&, const String& APort, THandle ADeviceMode) {
  TImpl& m = *impl_;
  if (m.printing) RaisePrinting();
  CheckHasPrinter();
  Integer found = -1;
  for (Integer i = 0; i < kOutputCount; ++i)
    if (SameText(ADevice, kOutputNames[i])) found = i;
  if (found < 0) throw EPrinter(u"Printer index out of range");
  m.index = found;
  m.port = APort.empty() ? String() : NormalizePath(APort);
  if (ADeviceMode && ADeviceMode != m.devMode) {
    if (m.devMode) GlobalFree(m.devMode);
    m.devMode = ADeviceMode;
  }
  m.ReadDevMode();
}

// Built on first use and kept. Duplicates are dropped before sorting.
TStrings* TPrinter::Fonts() {
  TImpl& m = *impl_;
  if (!m.fonts) {
    // The screen's list (the configuration's Windows face names included),
    // so that faces chosen on screen print and a WYSIWYG font list keeps
    // them.
    m.fonts = std::make_unique<TStringList>();
    for (const String& name : FontFamilyNames())
      if (m.fonts->IndexOf(name) < 0) m.fonts->Add(name);
    m.fonts->Sort();
  }
  return m.fonts.get();
}

void TPrinter::SetPrintableOffset(Integer Index, Integer OffsetX, Integer OffsetY) {
  TImpl& m = *impl_;
  if (m.printing) RaisePrinting();
  if (Index < 0 || Index >= kOutputCount) throw EPrinter(u"Printer index out of range");
  // Negative offsets become 0. Sync redraws only when the changed kind is the one in use.
  m.offsets[Index] = TPoint{std::max<Integer>(OffsetX, 0), std::max<Integer>(OffsetY, 0)};
  m.Sync();
}

// Applied even when the values are unchanged.
void TPrinter::SetResolution(Integer DpiX, Integer DpiY) {
  if (impl_->printing) RaisePrinting();
  if (DpiX < 1 || DpiY < 1) throw EPrinter(u"Invalid printer resolution " + IntToStr(DpiX) + u" x " + IntToStr(DpiY));
  impl_->dpiX = DpiX;
  impl_->dpiY = DpiY;
  impl_->PageChanged();
}

const std::vector<std::vector<TGdiRecord>>& TPrinter::RecordedPages() const { return impl_->recorded; }

TPrinter* Printer() {
  auto& slot = PrinterSlot();
  if (!slot) slot = std::make_unique<TPrinter>();
  return slot.get();
}

// The slot takes NewPrinter. It may be null, in which case Printer() makes a fresh one. The old
// printer is released, not destroyed, and the caller owns it.
TPrinter* SetPrinter(TPrinter* NewPrinter) {
  auto& slot = PrinterSlot();
  TPrinter* old = slot.release();
  slot.reset(NewPrinter);
  return old;
}

// An empty value returns to the environment variable. A value that does not parse raises and keeps
// the previous setting.
void SetPrinterOutput(const String& Output) {
  std::lock_guard lock(settingMutex);
  if (Output.empty()) {
    calledSetting.reset();
    return;
  }
  TOutputSetting s;
  if (!ParseOutput(Output, s)) throw EPrinter(u"Unknown " + OutputSyntax(Output));
  calledSetting = s;
}

// Answers only DC_ORIENTATION, and only for one of the three names, matched without regard to
// case. Every other device or capability gives -1.
int DeviceCapabilities(const String& Device, const String&, WORD Capability, void*, const void*) {
  bool known = false;
  for (const char16_t* name : kOutputNames) known = known || SameText(Device, name);
  if (!known || Capability != DC_ORIENTATION) return -1;
  return landscapeAngle.load();
}

void SetPrinterLandscapeAngle(int Degrees) {
  // Other values are ignored.
  if (Degrees == 90 || Degrees == 270) landscapeAngle.store(Degrees);
}

