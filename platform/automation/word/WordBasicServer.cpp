/*
 * Implements the "Word.Basic" dispatch object, which opens files, splices files in and prints.
 * Load picks a reader by the file's leading bytes, not its name: a compound file is refused, a zip
 * goes to ReadDocxRich, RTF goes to the RTF reader, and anything else is decoded as plain text.
 * TWordBasicObj keeps its open documents as a stack whose last entry is the active one. Every
 * command except FileExit works on that entry through Active(). FilePrint derives the printed area
 * from the document's last section, or from default margins, and puts the printer's orientation
 * back afterwards.
 */
#include "platform/automation/word/WordBasicServer.h"

#include <memory>
#include <vector>

#include "platform/automation/AutoObject.h"
#include "platform/automation/package/PackageError.h"
#include "platform/automation/word/Docx.h"
#include "platform/automation/word/DocxRich.h"
#include "platform/core/Encoding.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Printers.h"

namespace fw::automation {

using namespace fw::word;
namespace rich = gdi::rich;

namespace {

constexpr const char16_t* kProgID = u"Word.Basic";
// The margins of a document that names none: 1 inch above and below,
// 1.25 inches at the sides.
constexpr Integer kDefaultVertical = 1440, kDefaultSide = 1800;

// Errors name "Word.Basic" as their source.
[[noreturn]] void Raise(const String& message) { throw EOleException(message, DISP_E_EXCEPTION, kProgID); }
String Quoted(const String& s) { return u"\"" + s + u"\""; }

// A file read by its content.
struct TLoaded {
  // The document's text and formats in the rich text engine's model.
  rich::TDocument Text;
  // The page and margins; only an OOXML document sets them.
  TRichSection Section;
  // The file's last paragraph has its end: every RTF and OOXML document,
  // plain text ending with a line end.
  bool Ended = true;
};

// A buffer shorter than the signature compares unequal, so it never matches.
bool StartsWith(const std::string& b, std::string_view sig) { return b.compare(0, sig.size(), sig) == 0; }

// Fills into, or raises an EOleException naming the path. Reading and memory failures become
// "Cannot open" messages.
void Load(const String& path, TLoaded& into) {
  std::shared_ptr<const std::string> bytes;
  try {
    bytes = ReadDocumentFile(path);
  } catch (const fw::package::TPackageError& e) {
    Raise(u"Cannot open " + Quoted(path) + u": " + Utf8ToString(e.Reason));
  }
  const std::string& b = *bytes;
  try {
    // The compound file signature is refused with its own message, which names the formats that
    // are read.
    if (StartsWith(b, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
      Raise(Quoted(path) +
            u" is not a document this server can read: it is a compound file (a legacy .doc or .dot); "
            u"RTF, OOXML word documents (.docx, .dotx, .docm, .dotm) and plain text are read");
    } else if (StartsWith(b, "PK\x03\x04") || StartsWith(b, "PK\x05\x06")) {
      ReadDocxRich(bytes, into.Text, into.Section);
    } else {
      std::string_view text(b);
      // A UTF-8 byte-order mark is stripped only when RTF follows it; otherwise the plain-text
      // path decodes the mark itself.
      if (text.starts_with("\xEF\xBB\xBF") && rich::IsRtf(text.substr(3))) text.remove_prefix(3);
      if (rich::IsRtf(text)) {
        rich::ReadRtf(into.Text, text);
      } else {
        // The string lists' rule; a final line end ends the last line
        // rather than starting another.
        TEncoding* encoding = nullptr;
        // mark is the count of leading byte-order-mark bytes to skip; text still spans the whole
        // buffer here.
        const Integer mark = TEncoding::GetBufferEncoding(reinterpret_cast<const Byte*>(b.data()), b.size(), encoding);
        String plain = encoding->Decode(text.substr(static_cast<std::size_t>(mark)));
        // "a\r\nb\r\n" becomes "a\r\nb", "a\n" becomes "a", and "a" stays "a" with Ended false.
        into.Ended = plain.ends_with(u"\n") || plain.ends_with(u"\r");
        if (plain.ends_with(u"\r\n")) plain.resize(plain.size() - 2);
        else if (into.Ended) plain.pop_back();
        into.Text.SetPlainText(plain);
      }
    }
  } catch (const fw::package::TPackageError& e) {
    Raise(u"Cannot open " + Quoted(path) + u": " + Utf8ToString(e.Reason));
  } catch (const std::bad_alloc&) {
    Raise(u"Cannot open " + Quoted(path) + u": out of memory");
  }
}

// One open document: its full path, the text read, and where InsertFile and StartOfDocument work.
struct TOpenDocument {
  String FileName;
  TLoaded Loaded;
  Integer Point = 0;  // the insertion point
};

class TWordBasicObj : public TAutoObject {
 public:
  String TypeName() const override { return kProgID; }

  // The file is read before anything is stored, so a failing open leaves the stack as it was.
  // Opening the same file twice gives two entries.
  Variant FileOpen(TArgs& a) {
    auto doc = std::make_unique<TOpenDocument>();
    doc->FileName = ExpandFileName(NormalizePath(a.Str(0)));
    Load(doc->FileName, doc->Loaded);
    docs_.push_back(std::move(doc));
    return Variant();
  }
  // Active() comes first, so "No document is open" is raised before any file is read. A failing
  // read leaves the document untouched.
  Variant InsertFile(TArgs& a) {
    TOpenDocument& doc = Active();
    TLoaded fragment;
    Load(ExpandFileName(NormalizePath(a.Str(0))), fragment);
    // The file's paragraphs come whole: the text after the point starts a
    // paragraph of its own after a file whose last paragraph ended.
    if (fragment.Ended) fragment.Text.Replace(fragment.Text.Length(), fragment.Text.Length(), u"\r");
    // For example, an ended fragment "ab" becomes "ab\r". It is inserted at point 0, and the point
    // moves to 3, after the paragraph mark.
    doc.Loaded.Text.Insert(doc.Point, doc.Point, fragment.Text);
    doc.Point += fragment.Text.Length();
    return Variant();
  }
  Variant StartOfDocument(TArgs&) {
    Active().Point = 0;
    return Variant();
  }
  Variant AppMinimize(TArgs&) { return Variant(); }
  // Prints only the active document. Its section, when given, sets the orientation and the printed
  // area, both in twips.
  Variant FilePrint(TArgs&) {
    const TOpenDocument& doc = Active();
    TPrinter& printer = *Printer();
    const TRichSection& s = doc.Loaded.Section;
    const TPrinterOrientation was = printer.Orientation();
    // A document without a section prints portrait.
    const bool landscape = s.Given && s.PageWidth > s.PageHeight;
    if (landscape != (was == TPrinterOrientation::poLandscape))
      printer.SetOrientation(landscape ? TPrinterOrientation::poLandscape : TPrinterOrientation::poPortrait);
    try {
      const TPoint dpi = rich::DeviceResolution(printer.Handle());
      // Device pixels to twips. 4800 pixels at 600 dpi give 8 inches, that is 11520 twips.
      const Integer pageWidth = printer.PageWidth() * rich::kTwipsPerInch / dpi.X;
      const Integer pageHeight = printer.PageHeight() * rich::kTwipsPerInch / dpi.Y;
      TRect area{kDefaultSide, kDefaultVertical, pageWidth - kDefaultSide, pageHeight - kDefaultVertical};
      if (s.Given) {
        // The section's margins are measured in from its own page's edges.
        const TRect section{s.Left, s.Top, s.PageWidth - s.Right, s.PageHeight - s.Bottom};
        // Margins that leave no room are the document's fault, not the
        // printer's: the default margins serve instead.
        if (section.Right - section.Left >= rich::kTwipsPerInch / 4 &&
            section.Bottom - section.Top >= rich::kTwipsPerInch / 4)
          area = section;
      }
      // The print job is titled with the file's name without its folder.
      rich::PrintDocument(printer, doc.Loaded.Text, ExtractFileName(doc.FileName), area);
    } catch (...) {
      // The orientation is restored whether printing fails or succeeds, then the error goes on.
      if (printer.Orientation() != was) printer.SetOrientation(was);
      throw;
    }
    if (printer.Orientation() != was) printer.SetOrientation(was);
    return Variant();
  }
  // Drops the active document without saving; the one opened before it becomes active.
  Variant FileClose(TArgs&) {
    Active();
    docs_.pop_back();
    return Variant();
  }
  // After this, CheckConnected makes every later call raise RPC_E_DISCONNECTED.
  Variant FileExit(TArgs&) {
    docs_.clear();
    exited_ = true;
    return Variant();
  }

  // The optional parameters named here, such as Select, Background and Save, are accepted but none
  // of the methods reads them.
  static std::span<const TMember> Table() {
    using T = TWordBasicObj;
    static const TMember kMembers[] = {
        {u"FileOpen", 1, 1, {u"Name"}, &Getter<T, &T::FileOpen>, nullptr, false},
        {u"InsertFile", 1, 1, {u"Name"}, &Getter<T, &T::InsertFile>, nullptr, false},
        {u"StartOfDocument", 0, 1, {u"Select"}, &Getter<T, &T::StartOfDocument>, nullptr, false},
        {u"AppMinimize", 0, 2, {u"Window", u"State"}, &Getter<T, &T::AppMinimize>, nullptr, false},
        {u"FilePrint", 0, 1, {u"Background"}, &Getter<T, &T::FilePrint>, nullptr, false},
        {u"FileClose", 0, 1, {u"Save"}, &Getter<T, &T::FileClose>, nullptr, false},
        {u"FileExit", 0, 1, {u"Save"}, &Getter<T, &T::FileExit>, nullptr, false},
    };
    return kMembers;
  }

 protected:
  std::span<const TMember> Members() const override { return Table(); }
  void CheckConnected() const override {
    if (exited_) OleSysError(RPC_E_DISCONNECTED);
  }

 private:
  // The active document is the most recently opened one still open.
  TOpenDocument& Active() {
    if (docs_.empty()) Raise(u"No document is open");
    return *docs_.back();
  }
  // Open documents, the active one last.
  std::vector<std::unique_ptr<TOpenDocument>> docs_;
  bool exited_ = false;
};

}  // namespace

// Each creation makes a fresh object with no documents; no running instance is shared.
TOleServer WordBasicServer() {
  return TOleServer{[]() -> IDispatchPtr { return std::make_shared<TWordBasicObj>(); }, nullptr, nullptr};
}

}  // namespace fw::automation
