// Internal to platform/graphics: the printer object's outputs and the files
// they write. An output gives the printer DC each page to draw on and
// writes each page when it ends; files go to temporaries beside their
// targets and are renamed into place when the document is complete.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Printers.h"

namespace gdi::print {

struct TPageSpec {
  Integer Width = 0, Height = 0;  // pixels
  int DpiX = 300, DpiY = 300;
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
  String Path;        // the file or folder; empty: the default place
  String Title;       // the job title, for the default place
};

std::unique_ptr<TOutput> NewPdfOutput(const TTarget& target, const TPageSpec& page);
std::unique_ptr<TOutput> NewPngOutput(const TTarget& target, const TPageSpec& page);
std::unique_ptr<TOutput> NewRecordingOutput(std::vector<std::vector<TGdiRecord>>& pages);

// The page's pixels: a white page of the spec's size (EPrinter when it is
// too large to hold).
TSurface NewPage(const TPageSpec& page);
void ClearPage(const TSurface& page);

// The user's documents folder, ending in '/'.
String DocumentsFolder();
// The job title as a file name (no folder, no extension).
String TitleFileName(const String& title);

// A file written as a temporary in its target's folder (made when
// missing) and renamed over the target by Commit. The temporary goes when
// the object does unless committed.
class TOutputFile {
 public:
  // Raises EPrinter naming target when the temporary cannot be made.
  explicit TOutputFile(const String& target);
  ~TOutputFile();
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  // For writers that write the temporary by its name: the descriptor goes.
  const std::string& WriteByName();
  // Writes all bytes through the descriptor; false with the errno kept on
  // failure.
  bool Write(const void* data, std::size_t size);
  // The temporary is complete and on the disk. Raises EPrinter naming the
  // target.
  void Close();
  // Renames the temporary to the target (replace: over an existing file;
  // else the first of "<name> (1)<ext>", "<name> (2)<ext>" ... that does
  // not exist). Returns the name taken; raises EPrinter naming the target.
  String Commit(bool replace);
  // Raises EPrinter naming the target with the reason of the last failed
  // write (or reason when there was none).
  [[noreturn]] void Fail(const String& reason) const;
  const String& Target() const { return target_; }

 private:
  String target_;
  std::string temp_;
  int fd_ = -1;
  int error_ = 0;
  bool closed_ = false;
  bool committed_ = false;
};

// "The printer cannot write "<name>": <reason>".
[[noreturn]] void RaiseCannotWrite(const String& name, const String& reason);

}  // namespace gdi::print
