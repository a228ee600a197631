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

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gridlib/core/VynGrid.h"
#include "platform/core/Encoding.h"

namespace gridservices {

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
// A file's bytes by their mark; without one, in WithoutMark, or as guessed
// from the bytes (valid UTF-8 as UTF-8, else ANSI) when that is nil.
TTextFile DecodeTextBytes(std::string_view Bytes, TEncoding* WithoutMark);

// One byte per character both ways: the OEM files' bytes as characters.
TEncoding* ByteEncoding();

// A code page's bytes for each character, each converted once (the code
// pages of text files are stateless: a character's bytes do not depend on
// its neighbours).
class TCodePageTable {
 public:
  explicit TCodePageTable(TEncoding* Encoding) : encoding_(Encoding), table_(0x10000) {}
  // Appends one character's bytes; false (Bytes unchanged) when the code
  // page lacks it.
  bool Put(Char Ch, std::string& Bytes) {
    if (Ch < 0x80) {
      Bytes += static_cast<char>(Ch);
      return true;
    }
    TEntry& t = table_[Ch];
    if (t.Count == 0) {
      const String one(1, Ch);
      if (!encoding_->CanHold(one)) return false;
      const std::string b = encoding_->Encode(one);
      if (b.empty() || b.size() > sizeof t.Byte) return false;
      t.Count = static_cast<std::uint8_t>(b.size());
      std::copy(b.begin(), b.end(), t.Byte);
    }
    Bytes.append(t.Byte, t.Count);
    return true;
  }
  // Appends Text's bytes; false when the code page lacks a character (Bytes
  // then holds a part of Text's).
  bool Append(StringView Text, std::string& Bytes) {
    for (Char ch : Text)
      if (!Put(ch, Bytes)) return false;
    return true;
  }

 private:
  struct TEntry {
    std::uint8_t Count = 0;  // 0: not converted yet
    char Byte[4];
  };
  TEncoding* encoding_;
  std::vector<TEntry> table_;
};

class TTextFileWriter {
 public:
  TTextFileWriter(TEncoding* Encoding, bool Mark);
  ~TTextFileWriter();
  TTextFileWriter(const TTextFileWriter&) = delete;
  TTextFileWriter& operator=(const TTextFileWriter&) = delete;
  void Reserve(std::size_t Units) { bytes_.reserve(Units * 3 / 2); }
  void Add(StringView Text);
  // Each line of Text (see TLineWalker) ended with CR LF: an appended
  // file's old lines.
  void AddLines(StringView Text);
  // The file's bytes; the writer is spent afterwards.
  std::string Bytes();

 private:
  TEncoding* encoding_;
  bool mark_;
  std::unique_ptr<TCodePageTable> table_;
  std::string bytes_;
  String rest_;  // the whole text once the code page failed
};

// Percent of Done in Total, halves to even; 100 when Total is 0.
inline Integer Percent(Integer Done, Integer Total) {
  if (Total <= 0) return 100;
  return static_cast<Integer>(std::nearbyint(100.0 * Done / Total));
}

// Sends OnFileProgress values, each only when it differs from the last
// one sent.
class TProgressSender {
 public:
  TProgressSender(TVynStringGrid* Grid, const TGridProgressEvent& Event) : grid_(Grid), event_(Event) {}
  bool Active() const { return static_cast<bool>(event_); }
  void Send(Integer Value) {
    if (!event_ || Value == last_) return;
    last_ = Value;
    event_(grid_, static_cast<SmallInt>(Value));
  }

 private:
  TVynStringGrid* grid_;
  TGridProgressEvent event_;
  Integer last_ = -1;
};

}  // namespace gridservices
