// The framework's printer object over the platform's print outputs.
//
// Printer() is the process's printer, made on first use; SetPrinter puts
// another in its place and hands the previous one to the caller. Its
// outputs (Printers, chosen by PrinterIndex) are:
//
//   "PDF"        a PDF file. Text stays text (viewers search and select it,
//                pdftotext reads it), in the fonts of the project's font
//                configuration; everything else is the page's picture at
//                the printer's resolution, embedded as an image under the
//                text. Text that later drawing covers stays visible there.
//   "PNG"        one PNG file per page at the printer's resolution,
//                page-001.png, page-002.png, ... in a folder.
//   "Recording"  no file: every call made on a page's DC, logged in logical
//                units with its state (RecordedPages).
//
// PrinterIndex -1 (the start) is the default output: the platform setting
// SetPrinterOutput, else the environment variable FERROWICK_PRINTER, else
// "pdf". A setting is "pdf", "pdf:FILE", "png", "png:FOLDER" or
// "recording" (the kind in any letter case). Without a file or folder the
// output goes to the user's documents folder (XDG_DOCUMENTS_DIR, from the
// environment or the user-dirs file, else the home folder) and is named
// after the job title ("Untitled" when empty; '/' and control characters
// become '_'): a PDF "<Title>.pdf", or a new folder "<Title>" for PNG
// pages; an existing file or folder is never overwritten, a number is
// added instead ("<Title> (1).pdf"). A PDF written to the documents folder
// is opened with the desktop's opener (ShellExecute "open") when there is a
// display (DesktopDisplayAvailable); nothing is opened headless, or for a
// file or folder the setting names (an existing file there is replaced;
// missing folders are made). Switching PrinterIndex to another output
// writes it to its default place.
//
// The page is A4 (210 x 297 mm) at 300 pixels per inch unless
// SetResolution says otherwise; poLandscape swaps its sides. The printer
// DC (Handle, Canvas) reports a raster printer: LOGPIXELSX/Y the
// resolution, HORZRES/VERTRES and PHYSICALWIDTH/HEIGHT the page in pixels,
// PHYSICALOFFSETX/Y 0, HORZSIZE/VERTSIZE the page in millimetres,
// TECHNOLOGY DT_RASPRINTER. Drawing on it follows the GDI rules of the
// screen; the fixed mapping modes (MM_LOMETRIC) measure at the printer's
// resolution, so under MM_LOMETRIC the clip box of a page is (0, 0, 2100,
// -2970). The DC and its state last across pages and documents. Between
// documents it measures text as on a page and draws nothing. The canvas's
// font measures its Size at the printer's resolution.
//
// A document: BeginDoc (PageNumber 1), NewPage (the next page), EndDoc
// (the output is put in place). Abort drops the document: nothing of it is
// kept, Aborted stays true until the next BeginDoc. Pages are written as
// they end, one at a time, so memory stays flat in the page count; files
// are written as temporaries beside their targets and renamed by EndDoc,
// so a target never holds half a document, and EndDoc and Abort remove the
// temporaries on every path.
//
// Failures raise EPrinter: "Printing in progress" (BeginDoc, or changing
// PrinterIndex, Orientation or the resolution, while printing), "Printer is
// not currently printing" (NewPage, EndDoc, Abort), "Printer index out of
// range", a malformed output setting naming it, and a file that cannot be
// written naming the file and the system's reason. After a failed page the
// document is dropped as by Abort; the drawing goes nowhere until EndDoc,
// which raises the same failure again, or Abort.
//
// Room for later (none of it built): device modes (GetPrinter answers 0),
// paper sizes and a print dialog belong to this object.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/graphics/Graphics.h"

class TStrings;

enum class TPrinterOrientation { poPortrait, poLandscape };
DECLARE_ENUM_INFO(TPrinterOrientation)

DECLARE_EXCEPTION(EPrinter, Exception)

class TPrinter : public TObject {
  DECLARE_CLASS(TPrinter, TObject)
 public:
  TPrinter();
  ~TPrinter() override;  // drops a document still printing, as Abort
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  void BeginDoc();
  void NewPage();
  void EndDoc();
  void Abort();

  TCanvas* Canvas();
  HDC Handle();
  // The outputs' names; the list belongs to the printer.
  TStrings* Printers();
  Integer PrinterIndex();
  void SetPrinterIndex(Integer Value);  // -1: the default output
  TPrinterOrientation Orientation() const;
  void SetOrientation(TPrinterOrientation Value);
  // The page in device pixels.
  Integer PageWidth() const;
  Integer PageHeight() const;
  // The job title: the name of the default output's file, the PDF's title.
  const String& Title() const;
  void SetTitle(const String& Value);
  bool Printing() const;
  bool Aborted() const;
  Integer PageNumber() const;  // 0 when not printing
  // Device: the output's name; driver "Ferrowick"; port: the file or
  // folder the setting names (empty for the default place); no device mode.
  void GetPrinter(String& ADevice, String& ADriver, String& APort, THandle& ADeviceMode);

  // LOGPIXELSX/Y of the printer DC (300 each by default); values below 1
  // are refused.
  void SetResolution(Integer DpiX, Integer DpiY);
  // The recording output's pages of the current or last document, each the
  // calls of one page in order (empty after Abort).
  const std::vector<std::vector<TGdiRecord>>& RecordedPages() const;

  struct TImpl;

 private:
  std::unique_ptr<TImpl> impl_;
};

// The process's printer (made on first use).
TPrinter* Printer();
// Puts NewPrinter in its place (nullptr: a new one is made on next use)
// and returns the previous one, which the caller then owns.
TPrinter* SetPrinter(TPrinter* NewPrinter);

// The default output, as FERROWICK_PRINTER takes it; an empty text goes
// back to the environment variable (else "pdf"). Raises EPrinter for
// anything else.
void SetPrinterOutput(const String& Output);

// DeviceCapabilities of the outputs: DC_ORIENTATION answers the angle by
// which landscape turns the portrait page (90 unless SetPrinterLandscapeAngle
// said 270); other capabilities, and devices that are not outputs, answer
// -1. Port, Output and DevMode are not read.
constexpr WORD DC_ORIENTATION = 17;
int DeviceCapabilities(const String& Device, const String& Port, WORD Capability, void* Output, const void* DevMode);
// 90 or 270 (tests of rotated printing); other values are ignored.
void SetPrinterLandscapeAngle(int Degrees);
