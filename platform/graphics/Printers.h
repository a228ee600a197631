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
// "pdf". A setting is "pdf", "pdf:FILE", "png", "png:FOLDER",
// "recording" or "none" (no printer, below; the kind in any letter case). Without a file or folder the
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
// The page is A4 (210 x 297 mm) unless the device mode names another
// paper (below), at 300 pixels per inch unless SetResolution says
// otherwise; poLandscape swaps its sides. The printer DC (Handle,
// Canvas) reports a raster printer: LOGPIXELSX/Y the resolution,
// HORZRES/VERTRES and PHYSICALWIDTH/HEIGHT the page in pixels,
// PHYSICALOFFSETX/Y 0 (unless SetPrintableOffset, below), HORZSIZE/VERTSIZE
// the page in millimetres, TECHNOLOGY DT_RASPRINTER. Drawing on it follows
// the GDI rules of the screen; the fixed mapping modes (MM_LOMETRIC)
// measure at the printer's resolution, so under MM_LOMETRIC the clip box
// of a page is (0, 0, 2100, -2970). The DC and its state last across pages
// and documents. Between documents it measures text as on a page and draws
// nothing. The canvas's font measures its Size at the printer's
// resolution and keeps it: a screen font assigned to it comes over at its
// point size (TFont::Assign).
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
// Device modes. The printer keeps one DEVMODEW in a movable global block
// (GetPrinter hands out its handle; the block stays the printer's). Setting
// PrinterIndex, to itself included, reads the block back: DM_PAPERSIZE
// picks a size from the paper table (an unknown code keeps the current
// size unless DM_PAPERLENGTH and DM_PAPERWIDTH give one), DM_ORIENTATION
// the orientation. The page size and the DC's device caps follow. Changes
// made through Orientation are written to the block. A4 portrait is the
// start. The member SetPrinter picks the output by device name (any letter
// case), writes to Port when it names a file or folder, and takes a given
// block over (freeing its own).
//
// Printable offsets (SetPrintableOffset, per output, in device pixels):
// PHYSICALOFFSETX/Y answer them and HORZRES/VERTRES shrink by twice each;
// the DC's origin is the printable area's corner, so what is drawn at (0, 0)
// lands at the offset on the written page. 0 by default.
//
// Fonts: the families the output prints; by default the screen's list
// (FontFamilyNames: the Windows face names of the font configuration and
// the installed families), each once, sorted. The list is the printer's and
// may be changed (tests).
//
// No printer: the setting "none" (SetPrinterOutput or FERROWICK_PRINTER)
// leaves Printers empty and PrinterIndex -1; BeginDoc, Canvas, Handle,
// GetPrinter, the member SetPrinter, SetPrinterIndex other than -1,
// Orientation and its setter, PageWidth and PageHeight raise EPrinter
// "There is no default printer currently selected".
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/graphics/Graphics.h"

class TStrings;

// ---- Device modes ------------------------------------------------------------

constexpr DWORD DM_ORIENTATION = 0x00000001, DM_PAPERSIZE = 0x00000002, DM_PAPERLENGTH = 0x00000004,
                DM_PAPERWIDTH = 0x00000008, DM_COPIES = 0x00000100;
constexpr short DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2;
constexpr short DMPAPER_LETTER = 1, DMPAPER_LEGAL = 5, DMPAPER_EXECUTIVE = 7, DMPAPER_A3 = 8, DMPAPER_A4 = 9,
                DMPAPER_A5 = 11, DMPAPER_B4 = 12, DMPAPER_B5 = 13;
constexpr int CCHDEVICENAME = 32;

// The device mode's leading members in their Win32 order; lengths in
// tenths of a millimetre, the sizes portrait.
struct DEVMODEW {
  Char dmDeviceName[CCHDEVICENAME] = {};
  WORD dmSpecVersion = 0x0401;
  WORD dmDriverVersion = 0;
  WORD dmSize = 0;  // sizeof(DEVMODEW)
  WORD dmDriverExtra = 0;
  DWORD dmFields = 0;
  short dmOrientation = DMORIENT_PORTRAIT;
  short dmPaperSize = DMPAPER_A4;
  short dmPaperLength = 0;
  short dmPaperWidth = 0;
  short dmScale = 100;
  short dmCopies = 1;
  short dmDefaultSource = 0;
  short dmPrintQuality = 0;
};

// The device names block of the common dialogs: four 16-bit words (the
// offsets of the driver, device and output names in characters from the
// block's start, and a default flag), then the three names, each ending
// in a zero character.
struct DEVNAMES {
  WORD wDriverOffset;
  WORD wDeviceOffset;
  WORD wOutputOffset;
  WORD wDefault;
};
// A new movable block of that layout (0 when it cannot be made).
HGLOBAL MakeDevNames(const String& Driver, const String& Device, const String& Output);
// The three names of a block; false (names empty) for 0 or a block whose
// offsets point outside it.
bool ReadDevNames(HGLOBAL Block, String& Driver, String& Device, String& Output);

// The paper table: a code's size in tenths of a millimetre, portrait.
struct TPaperSize {
  short Code;
  const Char* Name;
  Integer Width, Height;
};
const std::vector<TPaperSize>& PaperSizes();
// The entry of Code, or nullptr for an unknown code.
const TPaperSize* FindPaperSize(short Code);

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
  // folder the setting (or the member SetPrinter) names, empty for the
  // default place; the device mode's movable block, which stays the
  // printer's (lock it to read or change it, then set PrinterIndex to
  // itself so that the printer takes the change).
  void GetPrinter(String& ADevice, String& ADriver, String& APort, THandle& ADeviceMode);
  // Selects the output named ADevice (EPrinter "Printer index out of
  // range" for another name); APort, when not empty, is the file or folder
  // it writes to. A non-zero ADeviceMode is taken over (the printer frees
  // it later) and read back as PrinterIndex does. ADriver is not read.
  void SetPrinter(const String& ADevice, const String& ADriver, const String& APort, THandle ADeviceMode);
  // The font families the output prints (see above).
  TStrings* Fonts();
  // The printable area's offset from the paper's corner for output Index
  // of Printers, in device pixels (negative values are taken as 0).
  void SetPrintableOffset(Integer Index, Integer OffsetX, Integer OffsetY);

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
