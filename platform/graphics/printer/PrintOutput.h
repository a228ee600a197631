// Internal to platform/graphics: the printer object's outputs and the files
// they write. An output gives the printer DC each page to draw on and
// writes each page when it ends; files go to temporaries beside their
// targets (TAtomicFile) and are renamed into place when the document is
// complete.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/AtomicFile.h"
#include "platform/graphics/Printers.h"

namespace gdi::print {

struct TPageSpec {
  Integer Width = 0, Height = 0;  // the paper in pixels
  int DpiX = 300, DpiY = 300;
  Integer OffsetX = 0, OffsetY = 0;  // the printable area's corner on it
};

// What a document is written to; the printer makes one per document.
class TOutput {
 public:
  virtual ~TOutput() = default;
  // A page begins: the DC gets what it draws on.
  virtual void BeginPage(HDC dc) = 0;
  // The page is complete: it is written and the DC let go of it.
  virtual void EndPage(HDC dc) = 0;
  // The document is complete: its files are put in place. Returns the file
  // or folder written (empty for none).
  virtual String Finish() = 0;
  // Drops everything written so far; never raises.
  virtual void Discard() noexcept = 0;
};

// Where an output goes: a named target, or a name made from the job title
// in the user's documents folder that takes nothing existing.
struct TTarget {
  String Path;   // the file or folder; empty: the default place
  String Title;  // the job title, for the default place
};

std::unique_ptr<TOutput> NewPdfOutput(const TTarget& target, const TPageSpec& page);
std::unique_ptr<TOutput> NewPngOutput(const TTarget& target, const TPageSpec& page);
std::unique_ptr<TOutput> NewRecordingOutput(std::vector<std::vector<TGdiRecord>>& pages);

// The page's pixels: a white page of the size `page` describes (EPrinter when it is
// too large to hold).
TSurface NewPage(const TPageSpec& page);
// "A page of <w> x <h> pixels is too large to print" (EPrinter).
[[noreturn]] void RaisePageTooLarge(const TPageSpec& page);
void ClearPage(const TSurface& page);

// The user's documents folder, ending in '/'.
String DocumentsFolder();
// The job title as a file name (no folder, no extension).
String TitleFileName(const String& title);

// "The printer cannot write "<name>": <reason>".
[[noreturn]] void RaiseCannotWrite(const String& name, const String& reason);
// The same when file failed (its reason, else the one given).
void CheckWritten(const TAtomicFile& file, const String& name, const String& reason = String());

}  // namespace gdi::print
