// The print and page-setup dialogs: windows of the layer (forms of
// platform/ui, as the message dialogs are), their texts from the platform's
// text table in the program's language.
//
// Both first ask the back end's dialog script for an answer (kinds
// "PrintDialog" and "PageSetupDlg"). A scripted answer's value sets the
// window's controls ("Key=Value;..."), then the answer reaches the window
// as soon as its modal loop runs; mrOk goes through OK's check, and one
// that fails it shows the check's error box and answers mrCancel. A
// scripted mrNone gives no answer: the window waits for input (tests drive
// it). Unscripted and headless they take OK with the values as they stand;
// with a display they wait for the user. Each run is logged: Caption the
// window's title, Result mrOk or mrCancel, Value the values the window
// showed ("Printer=PDF;Range=Pages;From=2;To=3;Copies=1;Collate=0;ToFile=0";
// "Paper=9;Orientation=1;Left=0.75;Top=1;Right=0.75;Bottom=1", the margins
// in the window's unit).
//
// TPrintDialog: the printer (Printer()'s Printers; choosing one sets its
// PrinterIndex on OK), the range (all pages, the selection with
// poSelection, pages From..To with poPageNums), copies (1..9999) and
// collation, print to file with poPrintToFile (disabled by
// poDisablePrintToFile). OK with a page outside MinPage..MaxPage, or From
// after To, shows an error box naming the bounds and the dialog stays
// open. Registered for layouts with RegisterDialogClasses.
//
// PageSetupDlg: the record is native-sized (lStructSize must be
// sizeof(PAGESETUPDLGW), else it answers FALSE and changes nothing). The
// window shows the paper (the paper table's names; disabled with
// PSD_DISABLEPAPER), the orientation (PSD_DISABLEORIENTATION), the four
// margins (PSD_DISABLEMARGINS) in the flags' unit (thousandths of an inch,
// or hundredths of a millimetre, also with neither flag, which is then set
// on return) and a small picture of the page. OK checks that the margins
// are numbers that leave room on the paper (else an error box, and the
// dialog stays open). Margins start from rtMargin with PSD_MARGINS, else 1 inch (25.4
// mm); paper and orientation from hDevMode when given, else the printer's.
// With PSD_ENABLEPAGESETUPHOOK the hook gets (the dialog's window,
// WM_INITDIALOG, 0, the record's address) once the window is made and
// centred on its owner (else the screen), before it is shown; its answer
// is not used (0 leaves the default processing). GetWindowRect,
// SetWindowPos and GetSystemMetrics work on that window, and it shows where
// the hook put it. On OK: rtMargin, ptPaperSize (the paper in the unit, as
// turned), the device mode (paper, orientation, their DM_ fields; a given
// block changed in place, else a new copy of the printer's) and a new names
// block (the given one freed; the device the given names name when it is an
// output, else the printer's) are written back; the caller frees the blocks
// or hands them to the member TPrinter::SetPrinter; TRUE. The printer is
// not changed. Cancel changes nothing; FALSE. Without a printer both
// dialogs show the error box "There is no default printer currently
// selected" and answer false.
#pragma once

#include "platform/graphics/Printers.h"
#include "platform/ui/Dialogs.h"

// ---- The print dialog -------------------------------------------------------------

enum class TPrintDialogOption { poPrintToFile, poPageNums, poSelection, poWarning, poHelp, poDisablePrintToFile };
DECLARE_ENUM_INFO(TPrintDialogOption)
using TPrintDialogOptions = TSet<TPrintDialogOption>;
enum class TPrintRange { prAllPages, prSelection, prPageNums };
DECLARE_ENUM_INFO(TPrintRange)

class TPrintDialog : public TCommonDialog {
  DECLARE_CLASS(TPrintDialog, TCommonDialog)
 public:
  explicit TPrintDialog(TComponent* AOwner);
  // True on OK with the values below set to the choice; false on Cancel,
  // with everything as it was.
  bool Execute() override;
  TPrintDialogOptions Options() const { return options_; }
  void SetOptions(TPrintDialogOptions V) { options_ = V; }
  Integer MinPage() const { return minPage_; }
  void SetMinPage(Integer V) { minPage_ = V; }
  Integer MaxPage() const { return maxPage_; }
  void SetMaxPage(Integer V) { maxPage_ = V; }
  Integer FromPage() const { return fromPage_; }
  void SetFromPage(Integer V) { fromPage_ = V; }
  Integer ToPage() const { return toPage_; }
  void SetToPage(Integer V) { toPage_ = V; }
  TPrintRange PrintRange() const { return printRange_; }
  void SetPrintRange(TPrintRange V) { printRange_ = V; }
  bool Collate() const { return collate_; }
  void SetCollate(bool V) { collate_ = V; }
  Integer Copies() const { return copies_; }
  void SetCopies(Integer V) { copies_ = V; }
  bool PrintToFile() const { return printToFile_; }
  void SetPrintToFile(bool V) { printToFile_ = V; }

 private:
  TPrintDialogOptions options_;
  Integer minPage_ = 0, maxPage_ = 0, fromPage_ = 0, toPage_ = 0;
  TPrintRange printRange_ = TPrintRange::prAllPages;
  bool collate_ = false;
  Integer copies_ = 0;  // 0 shows 1
  bool printToFile_ = false;
};

// ---- Page setup ---------------------------------------------------------------------

constexpr DWORD PSD_DEFAULTMINMARGINS = 0x00000000, PSD_INWININIINTLMEASURE = 0x00000000,
                PSD_MINMARGINS = 0x00000001, PSD_MARGINS = 0x00000002, PSD_INTHOUSANDTHSOFINCHES = 0x00000004,
                PSD_INHUNDREDTHSOFMILLIMETERS = 0x00000008, PSD_DISABLEMARGINS = 0x00000010,
                PSD_DISABLEPRINTER = 0x00000020, PSD_DISABLEORIENTATION = 0x00000100,
                PSD_DISABLEPAPER = 0x00000200, PSD_ENABLEPAGESETUPHOOK = 0x00002000;

using LPPAGESETUPHOOK = UINT_PTR (*)(HWND Dialog, UINT Msg, WPARAM WParam, LPARAM LParam);
using LPPAGEPAINTHOOK = UINT_PTR (*)(HWND Dialog, UINT Msg, WPARAM WParam, LPARAM LParam);

struct PAGESETUPDLGW {
  DWORD lStructSize;
  HWND hwndOwner;
  HGLOBAL hDevMode;
  HGLOBAL hDevNames;
  DWORD Flags;
  POINT ptPaperSize;
  RECT rtMinMargin;
  RECT rtMargin;
  HINSTANCE hInstance;
  LPARAM lCustData;
  LPPAGESETUPHOOK lpfnPageSetupHook;
  LPPAGEPAINTHOOK lpfnPagePaintHook;
  const Char* lpPageSetupTemplateName;
  HGLOBAL hPageSetupTemplate;
};
using LPPAGESETUPDLGW = PAGESETUPDLGW*;

BOOL PageSetupDlgW(LPPAGESETUPDLGW Record);
inline BOOL PageSetupDlg(LPPAGESETUPDLGW Record) { return PageSetupDlgW(Record); }
