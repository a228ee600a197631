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
#include "platform/graphics/gdi/PrinterDc.h"
#include "platform/graphics/printer/PrintOutput.h"

IMPLEMENT_ENUM_INFO(TPrinterOrientation, u"poPortrait", u"poLandscape")
IMPLEMENT_CLASS(EPrinter, Exception)
IMPLEMENT_CLASS(TPrinter, TObject)

namespace {

using namespace gdi::print;

// The outputs in the order of Printers.
enum TOutputKind : Integer { okPdf, okPng, okRecording };
const char16_t* const kOutputNames[] = {u"PDF", u"PNG", u"Recording"};
constexpr Integer kOutputCount = 3;

struct TOutputSetting {
  Integer Kind = okPdf;
  String Path;
  String Error;  // a setting that does not parse; the others are unused
};

// "kind" or "kind:path"; false for anything else.
bool ParseOutput(const String& text, TOutputSetting& out) {
  const auto colon = text.find(u':');
  const String kind = LowerCase(Trim(text.substr(0, colon)));
  const String path = colon == String::npos ? String() : NormalizePath(text.substr(colon + 1));
  if (kind == u"pdf") out.Kind = okPdf;
  else if (kind == u"png") out.Kind = okPng;
  else if (kind == u"recording" && path.empty()) out.Kind = okRecording;
  else return false;
  out.Path = path;
  return true;
}

String OutputSyntax(const String& text) {
  return u"printer output \"" + text + u"\" (use pdf, pdf:FILE, png, png:FOLDER or recording)";
}

std::mutex settingMutex;
std::optional<TOutputSetting> calledSetting;
std::atomic<int> landscapeAngle{90};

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

std::unique_ptr<TPrinter>& PrinterSlot() {
  static std::unique_ptr<TPrinter> printer;
  return printer;
}

[[noreturn]] void RaisePrinting() { throw EPrinter(u"Printing in progress"); }

}  // namespace

struct TPrinter::TImpl {
  TPrinterOrientation orientation = TPrinterOrientation::poPortrait;
  int dpiX = 300, dpiY = 300;
  Integer index = -1;
  String title;
  HDC dc = nullptr;
  std::unique_ptr<TCanvas> canvas;
  std::unique_ptr<TStringList> printers;
  bool printing = false, aborted = false;
  Integer pageNumber = 0;
  std::unique_ptr<TOutput> output;
  String failure;  // why the document's pages go nowhere
  bool openWhenDone = false;
  std::vector<std::vector<TGdiRecord>> recorded;

  TPageSpec Page() const {
    const bool landscape = orientation == TPrinterOrientation::poLandscape;
    const double widthMm = landscape ? 297 : 210, heightMm = landscape ? 210 : 297;
    TPageSpec p;
    p.Width = static_cast<Integer>(std::lround(widthMm * dpiX / 25.4));
    p.Height = static_cast<Integer>(std::lround(heightMm * dpiY / 25.4));
    p.DpiX = dpiX;
    p.DpiY = dpiY;
    return p;
  }

  void PageChanged() {
    const TPageSpec p = Page();
    gdi::SetPrinterDCPage(dc, p.Width, p.Height, p.DpiX, p.DpiY);
    // The canvas's font keeps its size in points at the new resolution.
    TFont* font = canvas->Font();
    const Integer size = font->Size();
    font->SetPixelsPerInch(dpiY);
    font->SetSize(size);
    canvas->Refresh();
  }

  void CheckPrinting() const {
    if (!printing) throw EPrinter(u"Printer is not currently printing");
  }

  // The page's drawing goes nowhere from now on.
  void Detach() {
    gdi::SetPrinterDCTextLayer(dc, nullptr);
    gdi::AttachPrinterDCSurface(dc, TSurface());
  }

  void Drop() {
    if (output) output->Discard();
    output.reset();
    Detach();
  }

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
    Drop();
    recorded.clear();
    failure = message.empty() ? String(u"The printer's output failed") : message;
  }
};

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
  if (m.printing) m.Drop();
  m.canvas.reset();  // lets go of the DC first
  DeleteDC(m.dc);
}

void TPrinter::BeginDoc() {
  TImpl& m = *impl_;
  if (m.printing) RaisePrinting();
  const TOutputSetting s = CurrentSetting();
  if (m.index < 0 && !s.Error.empty()) throw EPrinter(s.Error);
  const Integer kind = m.index >= 0 ? m.index : s.Kind;
  TTarget target;
  if (m.index < 0 || m.index == s.Kind) target.Path = s.Path;
  target.Title = m.title;
  m.recorded.clear();
  switch (kind) {
    case okPdf: m.output = NewPdfOutput(target, m.Page()); break;
    case okPng: m.output = NewPngOutput(target, m.Page()); break;
    default: m.output = NewRecordingOutput(m.recorded); break;
  }
  m.openWhenDone = kind == okPdf && target.Path.empty();
  m.printing = true;
  m.aborted = false;
  m.pageNumber = 1;
  m.failure.clear();
  m.output->BeginPage(m.dc);
  m.canvas->Refresh();
}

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
  if (m.openWhenDone && !written.empty() && DesktopDisplayAvailable())
    ShellExecute(0, u"open", written, String(), String(), SW_SHOWNORMAL);
}

void TPrinter::Abort() {
  TImpl& m = *impl_;
  m.CheckPrinting();
  m.Drop();
  m.recorded.clear();
  m.Finished();
  m.aborted = true;
}

TCanvas* TPrinter::Canvas() { return impl_->canvas.get(); }
HDC TPrinter::Handle() { return impl_->dc; }
TStrings* TPrinter::Printers() { return impl_->printers.get(); }

Integer TPrinter::PrinterIndex() {
  if (impl_->index >= 0) return impl_->index;
  return CurrentSetting().Kind;
}

void TPrinter::SetPrinterIndex(Integer Value) {
  if (impl_->printing) RaisePrinting();
  if (Value < -1 || Value >= kOutputCount) throw EPrinter(u"Printer index out of range");
  impl_->index = Value;
}

TPrinterOrientation TPrinter::Orientation() const { return impl_->orientation; }

void TPrinter::SetOrientation(TPrinterOrientation Value) {
  if (impl_->printing) RaisePrinting();
  if (Value == impl_->orientation) return;
  impl_->orientation = Value;
  impl_->PageChanged();
}

Integer TPrinter::PageWidth() const { return impl_->Page().Width; }
Integer TPrinter::PageHeight() const { return impl_->Page().Height; }
const String& TPrinter::Title() const { return impl_->title; }
void TPrinter::SetTitle(const String& Value) { impl_->title = Value; }
bool TPrinter::Printing() const { return impl_->printing; }
bool TPrinter::Aborted() const { return impl_->aborted; }
Integer TPrinter::PageNumber() const { return impl_->pageNumber; }

void TPrinter::GetPrinter(String& ADevice, String& ADriver, String& APort, THandle& ADeviceMode) {
  const Integer kind = PrinterIndex();
  const TOutputSetting s = CurrentSetting();
  ADevice = kOutputNames[kind];
  ADriver = u"Ferrowick";
  APort = (impl_->index < 0 || impl_->index == s.Kind) ? s.Path : String();
  ADeviceMode = 0;
}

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

TPrinter* SetPrinter(TPrinter* NewPrinter) {
  auto& slot = PrinterSlot();
  TPrinter* old = slot.release();
  slot.reset(NewPrinter);
  return old;
}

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

int DeviceCapabilities(const String& Device, const String&, WORD Capability, void*, const void*) {
  bool known = false;
  for (const char16_t* name : kOutputNames) known = known || SameText(Device, name);
  if (!known || Capability != DC_ORIENTATION) return -1;
  return landscapeAngle.load();
}

void SetPrinterLandscapeAngle(int Degrees) {
  if (Degrees == 90 || Degrees == 270) landscapeAngle.store(Degrees);
}

void TPrinter::SetPrinter(const String&, const String&, const String&, THandle) {}
TStrings* TPrinter::Fonts() { return impl_->printers.get(); }
void TPrinter::SetPrintableOffset(Integer, Integer, Integer) {}
