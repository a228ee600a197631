/*
 * Reads and writes the grid exports' text files whole. Reading takes the encoding from a
 * byte-order mark, else from the caller, else from the platform's guess. TTextFileWriter encodes
 * through a per-character code-page table until a character is missing, then keeps the whole text
 * as a string, and Bytes picks ANSI or UTF-8 with a mark for it.
 */
#include "gridlib/services/GridTextFiles.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/CodePages.h"
#include "platform/core/Encoding.h"
#include "platform/core/Streams.h"

namespace gridservices {

namespace {

constexpr Cardinal kLatin1 = 28591;  // one byte per character, both ways

bool IsUnicodeEncoding(TEncoding* Encoding) {
  const Cardinal cp = Encoding->CodePage();
  // Encodings on these code pages skip the per-character table in the writer and are encoded
  // directly.
  return cp == CP_UTF8 || cp == 1200 || cp == 1201;
}

std::string Utf8WithMark(StringView Text) { return TEncoding::UTF8()->PreambleBytes() + TEncoding::UTF8()->Encode(Text); }

// A reader takes a file without a mark for UTF-8 when its bytes are valid
// UTF-8: ANSI bytes that happen to be go as UTF-8 with a mark instead.
std::string AnsiOrUtf8(std::string Bytes) {
  // Pure ASCII reads the same either way, so it stays as it is, without a mark.
  const bool ascii = std::all_of(Bytes.begin(), Bytes.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; });
  if (ascii || !TEncoding::IsValidUtf8(Bytes)) return Bytes;
  return Utf8WithMark(TEncoding::Default()->Decode(Bytes));
}

}  // namespace

bool TLineWalker::Next(StringView& Line) {
  if (pos_ >= text_.size()) return false;
  // For example, "a\r\nb" gives "a" and then "b": the LF right after a CR is skipped below, so CR
  // LF counts as one break.
  const std::size_t end = text_.find_first_of(u"\r\n", pos_);
  if (end == StringView::npos) {
    Line = text_.substr(pos_);
    pos_ = text_.size();
    return true;
  }
  Line = text_.substr(pos_, end - pos_);
  pos_ = end + 1;
  if (text_[end] == u'\r' && pos_ < text_.size() && text_[pos_] == u'\n') ++pos_;
  return true;
}

Integer TLineWalker::Count() const {
  TLineWalker w(text_);
  Integer n = 0;
  for (StringView l; w.Next(l);) ++n;
  return n;
}

TEncoding* ByteEncoding() { return TEncoding::GetEncoding(kLatin1); }

TTextFile ReadTextFile(const String& FileName, bool OemBytes) {
  std::string bytes;
  {
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    bytes.resize(static_cast<std::size_t>(stream.Size()));
    if (!bytes.empty()) stream.ReadBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
  }
  return DecodeTextBytes(bytes, OemBytes ? ByteEncoding() : nullptr);
}

TTextFile DecodeTextBytes(std::string_view Bytes, TEncoding* WithoutMark) {
  TTextFile file;
  TEncoding* e = nullptr;
  const Integer mark = TEncoding::GetBufferEncoding(reinterpret_cast<const Byte*>(Bytes.data()), Bytes.size(), e);
  // A mark always wins; WithoutMark replaces the guessed encoding only when no mark was found.
  if (mark == 0 && WithoutMark) e = WithoutMark;
  file.Encoding = e;
  file.Mark = mark > 0;
  file.Text = e->Decode(Bytes.substr(static_cast<std::size_t>(mark)));
  return file;
}

TTextFileWriter::TTextFileWriter(TEncoding* Encoding, bool Mark)
    : encoding_(Encoding ? Encoding : TEncoding::Default()), mark_(Encoding && Mark) {
  if (!IsUnicodeEncoding(encoding_)) table_ = std::make_unique<TCodePageTable>(encoding_);
}

TTextFileWriter::~TTextFileWriter() = default;

void TTextFileWriter::Add(StringView Text) {
  if (!table_) {
    bytes_ += encoding_->Encode(Text);
  } else if (rest_.empty()) {
    const std::size_t size = bytes_.size();
    if (!table_->Append(Text, bytes_)) {
      // Drops the partial bytes of this text and decodes the earlier bytes again, so rest_ holds
      // all text so far; later Adds only append to it.
      bytes_.resize(size);
      rest_ = encoding_->Decode(bytes_);
      rest_ += Text;
    }
  } else {
    rest_ += Text;
  }
}

void TTextFileWriter::AddLines(StringView Text) {
  TLineWalker lines(Text);
  for (StringView line; lines.Next(line);) {
    Add(line);
    Add(u"\r\n");
  }
}

std::string TTextFileWriter::Bytes() {
  if (!rest_.empty()) {
    bytes_.clear();
    // Another code page that failed is retried in ANSI; when ANSI fails too, the text goes as
    // UTF-8 with a mark.
    if (encoding_ != TEncoding::Default() && TCodePageTable(TEncoding::Default()).Append(rest_, bytes_))
      return AnsiOrUtf8(std::move(bytes_));
    return Utf8WithMark(rest_);
  }
  if (mark_) return encoding_->PreambleBytes() + bytes_;
  return encoding_ == TEncoding::Default() ? AnsiOrUtf8(std::move(bytes_)) : std::move(bytes_);
}

}  // namespace gridservices
