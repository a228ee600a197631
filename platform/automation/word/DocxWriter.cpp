/*
 * Saves a word-processing document as a zip package through an atomic file. A document read from a
 * package keeps every part it had, in the stored order: each part is copied as it was, except the
 * main part, which TDocumentGenerator writes anew from the node tree. A new document gets the
 * minimal parts of WriteNewParts and a generated main part. The generator hands the zip writer the
 * main part one chunk per call: the head, then one body block or up to 64 table rows, then the
 * tail. The package is committed only after the zip has been closed.
 */
#include "platform/automation/word/Docx.h"

#include "platform/automation/package/Package.h"
#include "platform/automation/package/Xml.h"
#include "platform/automation/package/ZipOut.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Utf16.h"

namespace fw::word {

using namespace package;

namespace {

// Every failure here leaves as TPackageError, the error the servers turn into their own messages.
[[noreturn]] void Fail(std::string reason) { throw TPackageError{std::move(reason)}; }

// A text in pieces small enough for any XML reader's limit on one text
// node (libxml2's is ten million bytes), never between a surrogate pair.
constexpr std::size_t kTextPiece = 1 << 16;

// Writes the text as one or more w:t elements (with the document's prefix), each of at most
// kTextPiece UTF-16 units. The do-while means an empty text still gives one empty element. For
// example, 70000 units give a piece of 65536 and one of 4464, or 65535 and 4465 when unit 65535
// starts a surrogate pair.
void AppendText(std::string& out, const TDocument& doc, StringView text) {
  std::size_t from = 0;
  do {
    std::size_t to = std::min(text.size(), from + kTextPiece);
    // A high surrogate (below 0xDC00) as a piece's last unit is moved to the next piece, so the
    // pair is never split.
    if (to < text.size() && IsSurrogate(text[to - 1]) && text[to - 1] < 0xDC00) --to;
    out += '<' + doc.Prefix + "t xml:space=\"preserve\">";
    for (std::size_t i = from; i < to; ++i) {
      const char32_t c = CodePointAt(text, i);
      // A code point above 0xFFFF took two units, so the low surrogate is skipped.
      if (c > 0xFFFF) ++i;
      switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        // A carriage return goes out as a character reference, because XML readers turn a literal
        // one into a line feed.
        case '\r': out += "&#13;"; break;
        default:
          // Characters XML cannot carry, and surrogates left unpaired, are dropped and not
          // written.
          if (XmlChar(c) && !IsSurrogate(c)) AppendUtf8(out, c);
          break;
      }
    }
    out += "</" + doc.Prefix + "t>";
    from = to;
  } while (from < text.size());
}

// Writes a node as its markup: the node's own Raw and Close where it kept them, else the kind's
// default tags.
void Write(std::string& out, const TDocument& doc, const TNode& n) {
  switch (n.Kind) {
    case TNodeKind::Text: AppendText(out, doc, n.Text); return;
    case TNodeKind::Tab:
    // Tabs and breaks are single elements: Raw, or the default opening markup, with no children or
    // close.
    case TNodeKind::Break: out += n.Raw.empty() ? DefaultOpen(doc, n.Kind) : n.Raw; return;
    case TNodeKind::Char:
    case TNodeKind::Props:
    case TNodeKind::Kept:
    case TNodeKind::BookmarkStart:
    // These kinds are written verbatim from Raw, even when it is empty.
    case TNodeKind::BookmarkEnd: out += n.Raw; return;
    default: break;
  }
  // Any other kind is a container: open, each child in order, then close.
  out += n.Raw.empty() ? DefaultOpen(doc, n.Kind) : n.Raw;
  for (const auto& c : n.Children) Write(out, doc, *c);
  out += n.Close.empty() ? DefaultClose(doc, n.Kind) : n.Close;
}

// The main part, a block of the body (or a few rows of a table) at a time.
class TDocumentGenerator : public TGenerator {
 public:
  explicit TDocumentGenerator(const TDocument& doc) : doc_(doc) {}
  // Rewinds to the head, so the whole part can be generated again from the start.
  void Reset() override {
    started_ = false;
    block_ = 0;
    row_ = 0;
  }
  // Appends the next chunk and returns true, or returns false once the tail has gone out. block_
  // equal to the block count means the tail is next; one past it means the part is done.
  bool More(std::string& out) override {
    if (!started_) {
      out += doc_.Head;
      started_ = true;
      return true;
    }
    const auto& blocks = doc_.Body->Children;
    if (block_ >= blocks.size()) {
      if (block_ > blocks.size()) return false;
      out += doc_.Tail;
      ++block_;
      return true;
    }
    const TNode& b = *blocks[block_];
    if (b.Kind != TNodeKind::Table) {
      Write(out, doc_, b);
      ++block_;
      return true;
    }
    // A table's opening markup goes out before its first chunk of rows only.
    if (row_ == 0) out += b.Raw.empty() ? DefaultOpen(doc_, b.Kind) : b.Raw;
    // At most 64 rows per call; row_ carries over between calls. A table of 150 rows takes three
    // calls: 64, 64 and 22 rows.
    for (int n = 0; n < 64 && row_ < b.Children.size(); ++n) Write(out, doc_, *b.Children[row_++]);
    // Also true for a table with no rows, which then gets its open and close in a single call.
    if (row_ == b.Children.size()) {
      out += b.Close.empty() ? DefaultClose(doc_, b.Kind) : b.Close;
      row_ = 0;
      ++block_;
    }
    return true;
  }

 private:
  const TDocument& doc_;
  bool started_ = false;
  std::size_t block_ = 0, row_ = 0;
};

constexpr const char* kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* kMainNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kRelTypes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr const char* kPackageRels = "http://schemas.openxmlformats.org/package/2006/relationships";

// The parts of a new document besides its text: content types, the
// package's and the document's relationships, and styles whose defaults
// mark the text as Traditional Chinese where it is East Asian.
void WriteNewParts(TZipOut& zip) {
  // Only rels and xml have default content types; the two parts written here get overrides.
  zip.AddText(
      "[Content_Types].xml",
      std::string(kDecl) +
          "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/word/document.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
          "<Override PartName=\"/word/styles.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
          "</Types>");
  zip.AddText("_rels/.rels", std::string(kDecl) + "<Relationships xmlns=\"" + kPackageRels +
                                 "\"><Relationship Id=\"rId1\" Type=\"" + kRelTypes +
                                 "officeDocument\" Target=\"word/document.xml\"/></Relationships>");
  zip.AddText("word/_rels/document.xml.rels", std::string(kDecl) + "<Relationships xmlns=\"" + kPackageRels +
                                                  "\"><Relationship Id=\"rId1\" Type=\"" + kRelTypes +
                                                  "styles\" Target=\"styles.xml\"/></Relationships>");
  // w:sz is in half-points, so 24 makes 12-point text by default.
  zip.AddText("word/styles.xml",
              std::string(kDecl) + "<w:styles xmlns:w=\"" + kMainNs +
                  "\"><w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/>"
                  "<w:lang w:val=\"en-US\" w:eastAsia=\"zh-TW\" w:bidi=\"ar-SA\"/></w:rPr></w:rPrDefault>"
                  "<w:pPrDefault/></w:docDefaults>"
                  "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
                  "</w:style><w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\">"
                  "<w:name w:val=\"Normal Table\"/><w:tblPr><w:tblInd w:w=\"0\" w:type=\"dxa\"/><w:tblCellMar>"
                  "<w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"108\" w:type=\"dxa\"/>"
                  "<w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar>"
                  "</w:tblPr></w:style></w:styles>");
}

}  // namespace

// AfterTemp, when given, sees the finished temporary file before it replaces Path; a failing
// commit raises with the file's reason.
void WriteDocx(TDocument& Doc, const std::string& Path, const std::function<void(const std::string&)>& AfterTemp) {
  TAtomicFile file(Utf8ToString(Path), /*MakeFolders=*/false);
  if (!file.Ok()) Fail(StringToUtf8(file.Reason()));
  {
    TZipOut zip(file);
    if (Doc.Source) {
      TZipPackage& src = *Doc.Source;
      for (std::size_t i = 0; i < src.Names.size(); ++i) {
        // The source's part index lets the zip copy that part straight from the source package.
        if (src.Names[i] == Doc.MainPart) zip.AddGenerated(Doc.MainPart, std::make_unique<TDocumentGenerator>(Doc));
        else zip.AddCopy(src.Names[i], src, static_cast<long long>(i));
      }
    } else {
      WriteNewParts(zip);
      zip.AddGenerated(Doc.MainPart, std::make_unique<TDocumentGenerator>(Doc));
    }
    // The zip is closed, and the writer destroyed at the end of the block, before the temporary
    // file is handed on or committed.
    zip.Close();
  }
  if (AfterTemp) AfterTemp(file.TempPath());
  String reason;
  if (!file.TryCommit(reason)) Fail(StringToUtf8(reason));
}

}  // namespace fw::word
