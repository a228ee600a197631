// Internal to gridlib/services: the text files the grid's exports write and
// read.
//
// A text file is read whole: a byte-order mark names its encoding, else
// valid UTF-8 reads as UTF-8, else the bytes are the ANSI code page (or one
// byte a character with OemBytes). A file is written whole by the caller
// (through AtomicWriteFile) from the bytes a TTextFileWriter built: in the
// encoding given, with its mark when asked; without an encoding in ANSI. No
// character is ever lost: when the code page cannot hold the text, the file
// goes in ANSI after all (for another code page given), else in UTF-8 with
// a mark, and so do ANSI bytes a reader would take for UTF-8.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "gridlib/core/VynGrid.h"

class TEncoding;

namespace gridtext {

// Walks the lines of a text without copying it: lines end at CR LF, CR or
// LF, and a last line without a break counts.
class TLineWalker {
 public:
  explicit TLineWalker(StringView Text) : text_(Text) {}
  bool Next(StringView& Line);
  Integer Count() const;

 private:
  StringView text_;
  std::size_t pos_ = 0;
};

struct TTextFile {
  String Text;
  TEncoding* Encoding = nullptr;
  bool Mark = false;
};

// The platform's file error names a file that cannot be opened.
TTextFile ReadTextFile(const String& FileName, bool OemBytes);

// One byte per character both ways: the OEM files' bytes as characters.
TEncoding* ByteEncoding();

class TCodePageTable;

class TTextFileWriter {
 public:
  TTextFileWriter(TEncoding* Encoding, bool Mark);
  ~TTextFileWriter();
  TTextFileWriter(const TTextFileWriter&) = delete;
  TTextFileWriter& operator=(const TTextFileWriter&) = delete;
  void Reserve(std::size_t Units) { bytes_.reserve(Units * 3 / 2); }
  void Add(StringView Text);
  // The file's bytes; the writer is spent afterwards.
  std::string Bytes();

 private:
  TEncoding* encoding_;
  bool mark_;
  std::unique_ptr<TCodePageTable> table_;
  std::string bytes_;
  String rest_;  // the whole text once the code page failed
};

// Holds the grid's update lock until Release or the end of the scope.
class TUpdateLock {
 public:
  explicit TUpdateLock(TVynStringGrid* Grid) : grid_(Grid) { grid_->BeginUpdate(); }
  ~TUpdateLock() { Release(); }
  void Release() {
    if (grid_) grid_->EndUpdate();
    grid_ = nullptr;
  }
  TUpdateLock(const TUpdateLock&) = delete;
  TUpdateLock& operator=(const TUpdateLock&) = delete;

 private:
  TVynStringGrid* grid_;
};

}  // namespace gridtext
