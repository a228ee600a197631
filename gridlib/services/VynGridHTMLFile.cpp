// TVynStringGrid: the HTML file and the clipboard's HTML copy.
//
// The file is written whole through a temporary file renamed over the
// target, so a failed save leaves the old file as it was. Its bytes are the
// text itself when every character is ASCII; any other text goes as UTF-8
// with a byte-order mark, which browsers and spreadsheet programs honour
// and which the XHTML declaration states. The ANSI code page is never
// written: nothing in an HTML file would tell a reader which one it was.
// An appended file is read by its mark, else as ANSI (the form earlier
// exports left), and written back whole by the same rule.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/VynUtil.h"
#include "gridlib/services/ClipboardBlock.h"
#include "gridlib/services/GridTextFiles.h"
#include "gridlib/services/VynGridHTMLWriter.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Encoding.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Shell.h"
#include "platform/core/StringList.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/Utf16.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Forms.h"

namespace {

constexpr const Char* kHtmlFormat = u"HTML Format";

bool IsAscii(StringView Text) {
  return std::all_of(Text.begin(), Text.end(), [](Char ch) { return ch < 0x80; });
}

// Text as the file's bytes, a piece at a time (ASCII as it is, else UTF-8),
// so that no copy of a whole text is held. False when the file failed.
bool WriteTextBytes(TAtomicFile& File, StringView Text, bool Ascii) {
  constexpr std::size_t kPiece = 1 << 16;
  std::string bytes;
  for (std::size_t at = 0; at < Text.size();) {
    std::size_t n = std::min(kPiece, Text.size() - at);
    // A surrogate pair stays within one piece.
    if (at + n < Text.size() && IsHighSurrogate(Text[at + n - 1])) --n;
    const StringView piece = Text.substr(at, n);
    bytes = Ascii ? std::string(piece.begin(), piece.end()) : StringToUtf8(piece);
    if (!File.Write(bytes)) return false;
    at += n;
  }
  return true;
}

// The table's body as it is made, row by row, kept in a temporary file as
// UTF-8 (the same bytes as ASCII while it is ASCII) until the text before
// it is known, so that the export holds no copy of its whole text.
class TBodySpill {
 public:
  TBodySpill() : file_(std::tmpfile()) {
    // Rows go out in pieces as large as the copy back reads.
    if (file_) std::setvbuf(file_, nullptr, _IOFBF, kPiece);
  }
  ~TBodySpill() {
    if (file_) std::fclose(file_);
  }
  TBodySpill(const TBodySpill&) = delete;
  TBodySpill& operator=(const TBodySpill&) = delete;
  // A row's UTF-8 bytes.
  void Add(std::string_view Bytes) {
    if (!ok_) return;
    if (ascii_) {
      // No early exit: the loop runs many bytes at a time.
      unsigned char high = 0;
      for (const char c : Bytes) high |= static_cast<unsigned char>(c);
      ascii_ = (high & 0x80) == 0;
    }
    ok_ = std::fwrite(Bytes.data(), 1, Bytes.size(), file_) == Bytes.size();
  }
  bool Ok() const { return ok_; }
  bool Ascii() const { return ascii_; }
  // The body's bytes onto the end of File.
  bool CopyTo(TAtomicFile& File) {
    if (!ok_ || std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0) return false;
    // Within the kernel where the file systems allow it (no copy through
    // this process), else read back a piece at a time.
    loff_t from = 0;
    for (;;) {
      const ssize_t n = File.Ok() ? copy_file_range(fileno(file_), &from, File.Handle(), nullptr, kPiece * 64, 0) : -1;
      if (n == 0) return true;
      if (n > 0) continue;
      if (from > 0 || !File.Ok() || (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP))
        return false;
      break;
    }
    std::string piece(kPiece, '\0');
    for (;;) {
      const std::size_t n = std::fread(piece.data(), 1, piece.size(), file_);
      if (n > 0 && !File.Write(std::string_view(piece.data(), n))) return false;
      if (n < piece.size()) return !std::ferror(file_);
    }
  }

 private:
  static constexpr std::size_t kPiece = std::size_t(1) << 16;
  std::FILE* file_;
  bool ok_ = file_ != nullptr, ascii_ = true;
};

// The lines of a header or footer file, each ended by CR LF, read as any
// text file is; nothing when no file is named or it cannot be read.
String FileLines(const String& FileName) {
  if (FileName.empty()) return String();
  std::string bytes;
  String reason;
  if (ReadWholeFile(NormalizePath(FileName), bytes, reason) != TReadFileResult::Ok) return String();
  TStringList lines;
  lines.SetText(gridservices::DecodeTextBytes(bytes, nullptr).Text);
  String text;
  for (Integer i = 0; i < lines.Count(); ++i) text += lines.Strings(i) + u"\r\n";
  return text;
}

void OpenWithShell(const String& FileName) {
  const HWND owner = Application && Application->Handle() ? Application->Handle() : 0;
  ShellExecute(owner, u"open", NormalizePath(FileName), String(), String(), SW_SHOWNORMAL);
}

// Closes the clipboard object at the end of the scope.
class TClipboardOpen {
 public:
  explicit TClipboardOpen(TClipboard* Clipboard) : clipboard_(Clipboard) { clipboard_->Open(); }
  ~TClipboardOpen() { clipboard_->Close(); }
  TClipboardOpen(const TClipboardOpen&) = delete;
  TClipboardOpen& operator=(const TClipboardOpen&) = delete;

 private:
  TClipboard* clipboard_;
};

}  // namespace

// ---- The HTML file -----------------------------------------------------------------------------

void TVynStringGrid::SaveToHTML(const String& FileName, bool Show) {
  WriteHTML(FileName, false);
  // AutoPreview has opened it already: one save, one window.
  if (Show && !St().FHTMLSettings->AutoPreview()) OpenWithShell(FileName);
}

void TVynStringGrid::AppendToHTML(const String& FileName) { WriteHTML(FileName, true); }

void TVynStringGrid::WriteHTML(const String& FileName, bool Append) {
  const String path = NormalizePath(FileName);
  String text;
  if (Append) {
    std::string old;
    String reason;
    const TReadFileResult read = ReadWholeFile(path, old, reason);
    // A file that exists but cannot be read is not replaced by a new one.
    if (read == TReadFileResult::Failed) throw EVynGridError(u"Cannot Create file " + FileName);
    if (read == TReadFileResult::Ok) text = gridservices::DecodeTextBytes(old, TEncoding::Default()).Text;
  }
  // Made before the export, so a file that cannot be written costs no
  // pictures and no notifications.
  TAtomicFile file(path);
  if (!file.Ok()) throw EVynGridError(u"Cannot Create file " + FileName);
  text += FileLines(St().FHTMLSettings->HeaderFile());
  String dir = ExtractFilePath(FileName);
  std::replace(dir.begin(), dir.end(), u'\\', u'/');
  THTMLTableWriter writer(*this, dir, true);
  String head;
  bool bodyAscii = false;
  String reason;
  const auto failed = [&FileName] { throw EVynGridError(u"Cannot Create file " + FileName); };
  if (writer.HeadFirst(head, bodyAscii)) {
    // The style block is known before the table: the table goes straight
    // into the file after it.
    text += head;
    const String footer = FileLines(St().FHTMLSettings->FooterFile());
    const bool ascii = bodyAscii && IsAscii(text) && IsAscii(footer);
    if ((!ascii && !file.Write(TEncoding::UTF8()->PreambleBytes())) || !WriteTextBytes(file, text, ascii)) failed();
    writer.StreamBody([&file](std::string_view rows) { file.Write(rows); });
    if (!file.Ok() || !WriteTextBytes(file, footer, ascii) || !file.TryCommit(reason)) failed();
  } else {
    // The table goes out row by row; the text before it (an appended file,
    // the header file, the style block) is known when the table is done.
    TBodySpill body;
    text += writer.Stream([&body](std::string_view rows) { body.Add(rows); });
    const String footer = FileLines(St().FHTMLSettings->FooterFile());
    // Every byte ASCII: the file is the text itself; else UTF-8 with a mark.
    const bool ascii = body.Ascii() && IsAscii(text) && IsAscii(footer);
    if (!body.Ok() || (!ascii && !file.Write(TEncoding::UTF8()->PreambleBytes())) ||
        !WriteTextBytes(file, text, ascii) || !body.CopyTo(file) || !WriteTextBytes(file, footer, ascii) ||
        !file.TryCommit(reason))
      failed();
  }
  if (St().FHTMLSettings->AutoPreview()) OpenWithShell(FileName);
}

// ---- The clipboard's HTML copy -----------------------------------------------------------------

void TVynStringGrid::CopyToClipBoardAsHTML() {
  String doc = HTMLText(String(), false);
  MakeClipboardHTML(doc);
  const HGLOBAL block = NewClipboardBlock(TEncoding::UTF8()->Encode(doc), true);
  const UINT format = RegisterClipboardFormat(kHtmlFormat);
  bool stored = false;
  try {
    TClipboardOpen open(Clipboard());
    // The first setting empties the clipboard; the text goes beside it.
    Clipboard()->SetAsHandle(format, block);
    stored = GetClipboardData(format) == block;
    if (!stored) throw EClipboardException(u"Cannot put the HTML on the clipboard");
    Clipboard()->SetAsText(doc);
  } catch (...) {
    if (!stored) GlobalFree(block);
    throw;
  }
}
