/*
 * Writes a workbook model out as an OOXML zip package through an atomic file. WriteXlsx first runs
 * TPlan::Collect, which gives shared-string indices to new texts and notes which date styles are
 * needed. Then either WriteNew builds every part from scratch, or WriteEdited walks the source
 * package's entries in order: it copies untouched entries and rewrites only the content types,
 * workbook relationships, workbook part, styles, shared strings and changed sheets. Sheet bodies
 * and shared-string lists are not built in memory; TSheetDataGenerator and TSharedStringsGenerator
 * append them piece by piece and hold references to the plan and the sheets.
 */
#include "platform/automation/workbook/Writer.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/automation/package/Xml.h"
#include "platform/automation/package/ZipOut.h"
#include "platform/automation/workbook/CellRef.h"
#include "platform/automation/workbook/CellText.h"
#include "platform/automation/workbook/Readers.h"
#include "platform/automation/workbook/XlsxPackage.h"
#include "platform/core/AsciiCase.h"
#include "platform/core/AtomicFile.h"

namespace fw::xl {

using namespace package;

namespace {

// Every failure raised in this file reaches the caller as a TWorkbookError carrying the reason
// text.
[[noreturn]] void Fail(std::string reason) { throw TWorkbookError{std::move(reason)}; }

// Prepended to each part built from scratch; copied and spliced parts keep their own declaration.
constexpr const char* kXmlDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// The namespace set used for generated markup. WriteEdited switches to kStrict when the source
// workbook part mentions the strict main namespace; WriteNew always uses the transitional set.
struct TNamespaces {
  const char* Main;
  const char* Rel;       // relationships namespace of attributes (r:id)
  const char* RelType;   // prefix of relationship types
};
constexpr TNamespaces kTransitional{"http://schemas.openxmlformats.org/spreadsheetml/2006/main",
                                    "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
                                    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"};
constexpr TNamespaces kStrict{"http://purl.oclc.org/ooxml/spreadsheetml/main",
                              "http://purl.oclc.org/ooxml/officeDocument/relationships",
                              "http://purl.oclc.org/ooxml/officeDocument/relationships/"};
constexpr const char* kPackageRels = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kSheetType = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
constexpr const char* kSstType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";

// Lowers each character with AsciiLower; part names are compared in this form so that entries
// differing only in case match.
std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = fw::AsciiLower(c);
  return r;
}

// Returns the prefix with its colon, e.g. "x:sheetData" gives "x:", and an empty string for an
// unprefixed name, so generated tags carry the same prefix as the element they replace.
std::string PrefixOf(std::string_view qname) {
  auto c = qname.find(':');
  return c == std::string_view::npos ? std::string() : std::string(qname.substr(0, c + 1));
}

// Writes the shortest round-trip text of the double through std::to_chars; if the conversion fails
// nothing is appended, because the end pointer then falls back to the buffer start.
void AppendNumber(std::string& out, double v) {
  char buf[32];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, ec == std::errc() ? p : buf);
}

// ---- What a save writes ---------------------------------------------------------

struct TPlan {
  // What a save decides before writing: Collect fills the string tables and date needs,
  // WriteEdited adds the namespace set, date xf indices, new part names and relationship ids, and
  // the generators only read it.
  TWorkbook& Book;
  // Changed to kStrict only by WriteEdited.
  const TNamespaces* Ns = &kTransitional;
  std::vector<std::uint32_t> SstIndex;   // pool index -> shared string index (new strings)
  std::vector<std::uint32_t> NewStrings; // pool indices of the appended shared strings, in order
  std::uint64_t NewRefs = 0;        // shared-string references of the generated sheets
  std::uint64_t NewStringRefs = 0;  // of those, references to appended strings
  // The defaults match the cellXfs of NewStyles, where index 1 has format 14 and index 2 format
  // 22; WriteEdited replaces them with indices found in, or appended to, the source styles.
  std::uint32_t DateXf = 1, DateTimeXf = 2;
  bool NeedDateXf = false, NeedDateTimeXf = false;
  // Both maps are filled only by WriteEdited, for sheets without a relationship id, and are keyed
  // by the sheet's address.
  std::map<const TSheet*, std::string> NewParts;  // sheets made here -> part name
  std::map<const TSheet*, std::string> NewRelIds;

  explicit TPlan(TWorkbook& b) : Book(b) {}

  // A sheet's XML is produced from the model when there is no source package, when the sheet was
  // changed, or when it is new (no relationship id); other sheets are copied.
  bool Generated(const TSheet& s) const { return !Book.Source || s.Dirty || s.RelId.empty(); }

  // Original strings keep their position in the source table, and new ones take the index Collect
  // gave them. Example: with 5 original strings, the first distinct new text gets 5, so Sst
  // returns 5 for its pool index.
  std::uint32_t Sst(std::uint32_t pool) const { return pool < Book.OrigSharedStrings ? pool : SstIndex[pool]; }

  // The two date marker styles map onto the chosen xf indices; any other style value is written as
  // the xf index itself.
  std::uint32_t StyleOf(const TCell& c) const {
    if (c.Style == kDateStyle) return DateXf;
    if (c.Style == kDateTimeStyle) return DateTimeXf;
    return c.Style;
  }

  // Checks texts and gathers the new shared strings of the generated sheets.
  void Collect() {
    // Sized to the whole pool so that any pool index can be looked up; entries for strings that no
    // generated sheet references stay 0.
    SstIndex.assign(Book.Strings.size(), 0);
    // Texts equal in content share one new index, even when they sit at different pool indices.
    std::unordered_map<StringView, std::uint32_t> seen;
    // New shared strings are numbered after the original table.
    std::uint32_t next = static_cast<std::uint32_t>(Book.OrigSharedStrings);
    for (const auto& sp : Book.Sheets) {
      if (!Generated(*sp)) continue;
      for (const auto& [row, data] : sp->Rows) {
        for (const TCell& c : data.Cells) {
          if (c.Style == kDateStyle) NeedDateXf = true;
          if (c.Style == kDateTimeStyle) NeedDateTimeXf = true;
          if (c.Kind != TCellKind::Text) continue;
          // Pool indices below OrigSharedStrings are the source's own shared strings, so they only
          // count as references.
          if (c.Str < Book.OrigSharedStrings) {
            ++NewRefs;
            continue;
          }
          const String& s = Book.Strings[c.Str];
          // The length is checked before the formula test, so a too-long text also fails the save
          // when it is a formula result that would be written inline.
          if (s.size() > kMaxCellText)
            Fail("a text of " + std::to_string(s.size()) + " characters in cell " + CellRefText(row, c.Col) +
                 " of sheet \"" + StringToUtf8(sp->Name) + "\" is longer than a cell holds (32767)");
          if (sp->Formulas.count((std::uint64_t(row) << 32) | c.Col)) continue;  // written inline
          // NewRefs counts every shared-string reference of the generated sheets; NewStringRefs
          // counts only those to appended strings, which is what WriteEdited adds to an existing
          // count.
          ++NewRefs;
          ++NewStringRefs;
          // The first occurrence fixes the index and is queued in NewStrings. For example, texts
          // "a", "b", "a" in pool slots 7, 8, 9 with 5 original strings give SstIndex 5, 6, 5 and
          // NewStrings {7, 8}.
          auto [it, added] = seen.emplace(StringView(s), next);
          if (added) {
            NewStrings.push_back(c.Str);
            ++next;
          }
          SstIndex[c.Str] = it->second;
        }
      }
    }
  }
};

// ---- Generated parts --------------------------------------------------------------

class TSheetDataGenerator : public TGenerator {
 public:
  // head and tail are the part text around sheetData, and prefix is the namespace prefix (empty
  // for new sheets) put on every generated tag.
  TSheetDataGenerator(const TPlan& plan, const TSheet& sheet, std::string head, std::string tail, std::string prefix)
      : plan_(plan), sheet_(sheet), head_(std::move(head)), tail_(std::move(tail)), p_(std::move(prefix)) {}
  // Returns to the first stage and the first row, so the body can be produced again from the
  // start.
  void Reset() override {
    stage_ = 0;
    it_ = sheet_.Rows.begin();
  }
  // A small state machine. Stage 0 writes the head and the opening sheetData tag, stage 1 writes
  // up to 64 rows per call, stage 2 closes sheetData and writes the tail, and stage 3 returns
  // false to mark the end. Each call appends to out rather than replacing it.
  bool More(std::string& out) override {
    switch (stage_) {
      case 0:
        out += head_;
        out += '<' + p_ + "sheetData>";
        stage_ = 1;
        return true;
      case 1:
        // The batch size bounds how much text one call appends; a sheet with no rows reaches stage
        // 2 on its first stage-1 call.
        for (int n = 0; n < 64 && it_ != sheet_.Rows.end(); ++n, ++it_) Row(out, it_->first, it_->second);
        if (it_ == sheet_.Rows.end()) stage_ = 2;
        return true;
      case 2:
        out += "</" + p_ + "sheetData>";
        out += tail_;
        stage_ = 3;
        return true;
      default: return false;
    }
  }

 private:
  // Row attributes are copied from data.Attrs as stored, and a row with no cells becomes a
  // self-closing element.
  void Row(std::string& out, std::int32_t r, const TRowData& data) {
    std::string rt = std::to_string(r);
    out += '<' + p_ + "row r=\"" + rt + '"' + data.Attrs;
    if (data.Cells.empty()) {
      out += "/>";
      return;
    }
    out += '>';
    for (const TCell& c : data.Cells) {
      out += '<' + p_ + "c r=\"";
      AppendColumnLetters(out, static_cast<std::int32_t>(c.Col));
      out += rt;
      out += '"';
      std::uint32_t style = plan_.StyleOf(c);
      // Style 0 is the default and is left out.
      if (style) out += " s=\"" + std::to_string(style) + '"';
      // Formulas are keyed by the row in the high 32 bits and the column in the low 32, the same
      // key that Collect uses.
      auto f = sheet_.Formulas.find((std::uint64_t(r) << 32) | c.Col);
      const std::string* formula = f == sheet_.Formulas.end() ? nullptr : &f->second;
      switch (c.Kind) {
        // A text with a formula is written inline as a str value; without a formula it is an index
        // into the shared strings.
        case TCellKind::Text: out += formula ? " t=\"str\"" : " t=\"s\""; break;
        case TCellKind::Boolean: out += " t=\"b\""; break;
        case TCellKind::Error: out += " t=\"e\""; break;
        default: break;
      }
      // A blank cell without a formula has no content; with a formula it still gets its formula
      // but no value element.
      if (c.Kind == TCellKind::Blank && !formula) {
        out += "/>";
        continue;
      }
      out += '>';
      if (formula) out += PrefixFormula(*formula);
      if (c.Kind != TCellKind::Blank) {
        out += '<' + p_ + "v>";
        switch (c.Kind) {
          case TCellKind::Number:
          case TCellKind::Date: AppendNumber(out, c.Num); break;
          case TCellKind::Text:
            // Inline text goes through AppendCellText; otherwise the pool index is mapped to its
            // shared-string index by TPlan::Sst.
            if (formula) AppendCellText(out, plan_.Book.Strings[c.Str]);
            else out += std::to_string(plan_.Sst(c.Str));
            break;
          case TCellKind::Boolean: out += c.Bool ? '1' : '0'; break;
          // Error codes for which ErrorText gives null are written as #VALUE!.
          case TCellKind::Error: out += ErrorText(c.Err) ? ErrorText(c.Err) : "#VALUE!"; break;
          default: break;
        }
        out += "</" + p_ + "v>";
      }
      out += "</" + p_ + "c>";
    }
    out += "</" + p_ + "row>";
  }
  // With no prefix the stored formula text is written as it is. Otherwise its first character and
  // last three characters are dropped, and the rest is closed with a prefixed f tag.
  std::string PrefixFormula(const std::string& f) const {
    if (p_.empty()) return f;
    return '<' + p_ + f.substr(1, f.size() - 4) + "</" + p_ + "f>";
  }

  // Held by reference, so the plan and the sheet must stay alive and unchanged while the generator
  // runs.
  const TPlan& plan_;
  const TSheet& sheet_;
  std::string head_, tail_, p_;
  int stage_ = 0;
  // Set only by Reset, which therefore has to run before More reaches stage 1.
  std::map<std::int32_t, TRowData>::const_iterator it_;
};

class TSharedStringsGenerator : public TGenerator {
 public:
  // For a new table, head is an sst start tag carrying the counts and tail is its end tag. For an
  // existing table, head is the part up to its closing tag, so the new items follow the old ones.
  TSharedStringsGenerator(const TPlan& plan, std::string head, std::string tail, std::string prefix)
      : plan_(plan), head_(std::move(head)), tail_(std::move(tail)), p_(std::move(prefix)) {}
  void Reset() override { stage_ = 0, next_ = 0; }
  // Uses the same stages as the sheet generator, with up to 256 strings per call; each string is
  // an si with xml:space="preserve", so leading and trailing spaces are kept.
  bool More(std::string& out) override {
    switch (stage_) {
      case 0: out += head_; stage_ = 1; return true;
      case 1:
        for (int n = 0; n < 256 && next_ < plan_.NewStrings.size(); ++n, ++next_) {
          out += '<' + p_ + "si><" + p_ + "t xml:space=\"preserve\">";
          AppendCellText(out, plan_.Book.Strings[plan_.NewStrings[next_]]);
          out += "</" + p_ + "t></" + p_ + "si>";
        }
        if (next_ == plan_.NewStrings.size()) stage_ = 2;
        return true;
      case 2: out += tail_; stage_ = 3; return true;
      default: return false;
    }
  }

 private:
  const TPlan& plan_;
  std::string head_, tail_, p_;
  int stage_ = 0;
  // Position in plan.NewStrings; this order is also the order in which Collect gave out indices,
  // so item k lands at index OrigSharedStrings + k.
  std::size_t next_ = 0;
};

// ---- New workbooks ---------------------------------------------------------------

std::string NewSheetHead(const TPlan& plan, const TSheet& sheet, bool active) {
  // The dimension is a single reference when the used range has at most one cell, e.g. "A1", and a
  // range such as "B2:D5" otherwise.
  TCellRect u = sheet.UsedRange();
  std::string ref = CellRefText(u.Top, u.Left);
  if (u.Cells() > 1) ref += ":" + CellRefText(u.Bottom, u.Right);
  // The active cell is both the selection and its only range.
  std::string cell = CellRefText(sheet.ActiveRow, sheet.ActiveCol);
  // Elements are unprefixed in the chosen main namespace; only the active sheet gets tabSelected.
  return std::string(kXmlDecl) + "<worksheet xmlns=\"" + plan.Ns->Main + "\" xmlns:r=\"" + plan.Ns->Rel +
         "\"><dimension ref=\"" + ref + "\"/><sheetViews><sheetView " + (active ? "tabSelected=\"1\" " : "") +
         "workbookViewId=\"0\"><selection activeCell=\"" + cell + "\" sqref=\"" + cell +
         "\"/></sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
}
constexpr const char* kNewSheetTail = "</worksheet>";

// A minimal stylesheet with three cell formats: 0 plain, 1 with built-in number format 14 and 2
// with format 22. These match the DateXf and DateTimeXf defaults of TPlan.
std::string NewStyles() {
  return std::string(kXmlDecl) + "<styleSheet xmlns=\"" + kTransitional.Main +
         "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
         "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/>"
         "</fill></fills><borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
         "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
         "<cellXfs count=\"3\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
         "<xf numFmtId=\"14\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
         "<xf numFmtId=\"22\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs>"
         "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>";
}

// count is the number of shared-string references and unique the number of si items written after
// the head.
std::string SstHead(std::size_t count, std::size_t unique) {
  return std::string(kXmlDecl) + "<sst xmlns=\"" + kTransitional.Main + "\" count=\"" + std::to_string(count) +
         "\" uniqueCount=\"" + std::to_string(unique) + "\">";
}

// Parts are numbered by sheet position: sheet i becomes worksheets/sheet(i+1).xml with
// relationship rId(i+1) and sheetId i+1, and styles and shared strings take the next two ids. With
// three sheets, styles is rId4 and sharedStrings rId5. The shared-strings part is written even
// when it holds no strings.
void WriteNew(TPlan& plan, TZipOut& zip) {
  TWorkbook& book = plan.Book;
  std::string types = std::string(kXmlDecl) +
                      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                      "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                      "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
                      "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"" + kSstType + "\"/>";
  std::string sheets, rels = std::string(kXmlDecl) + "<Relationships xmlns=\"" + kPackageRels + "\">";
  for (std::size_t i = 0; i < book.Sheets.size(); ++i) {
    std::string n = std::to_string(i + 1);
    types += "<Override PartName=\"/xl/worksheets/sheet" + n + ".xml\" ContentType=\"" + kSheetType + "\"/>";
    rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + kTransitional.RelType +
            "worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
    sheets += "<sheet name=\"";
    // Sheet names are written with AppendCellText, the same way cell texts are.
    AppendCellText(sheets, book.Sheets[i]->Name);
    sheets += "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
  }
  std::string k = std::to_string(book.Sheets.size());
  rels += "<Relationship Id=\"rId" + std::to_string(book.Sheets.size() + 1) + "\" Type=\"" + kTransitional.RelType +
          "styles\" Target=\"styles.xml\"/><Relationship Id=\"rId" + std::to_string(book.Sheets.size() + 2) +
          "\" Type=\"" + kTransitional.RelType + "sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
  types += "</Types>";
  zip.AddText("[Content_Types].xml", types);
  zip.AddText("_rels/.rels", std::string(kXmlDecl) + "<Relationships xmlns=\"" + kPackageRels +
                                 "\"><Relationship Id=\"rId1\" Type=\"" + kTransitional.RelType +
                                 "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
  // activeTab is the zero-based index into book.Sheets; date1904 is written only when the book
  // uses that epoch.
  zip.AddText("xl/workbook.xml", std::string(kXmlDecl) + "<workbook xmlns=\"" + kTransitional.Main + "\" xmlns:r=\"" +
                                     kTransitional.Rel + "\"><workbookPr" + (book.Date1904 ? " date1904=\"1\"" : "") +
                                     "/><bookViews><workbookView activeTab=\"" + std::to_string(book.ActiveSheet) +
                                     "\"/></bookViews><sheets>" + sheets + "</sheets></workbook>");
  zip.AddText("xl/_rels/workbook.xml.rels", rels);
  zip.AddText("xl/styles.xml", NewStyles());
  zip.AddGenerated("xl/sharedStrings.xml",
                   std::make_unique<TSharedStringsGenerator>(plan, SstHead(plan.NewRefs, plan.NewStrings.size()),
                                                             "</sst>", ""));
  for (std::size_t i = 0; i < book.Sheets.size(); ++i) {
    const TSheet& s = *book.Sheets[i];
    // Sheets are added after the fixed parts, in model order.
    zip.AddGenerated("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml",
                     std::make_unique<TSheetDataGenerator>(plan, s, NewSheetHead(plan, s, int(i) == book.ActiveSheet),
                                                           kNewSheetTail, ""));
  }
}

// ---- Edited workbooks ---------------------------------------------------------------

struct TElement {
  TTag Start, End;  // End == Start for an empty element
  bool Found = false;
};

// The first element of that local name at that depth.
TElement FindElement(std::string_view xml, std::string_view local, int depth) {
  TElement e;
  // ScanTags stops when the callback returns false. The search ends at once on a self-closing
  // match; otherwise it goes on to the first closing tag of the same name at the same depth. Depth
  // 0 is the root element and 1 its children.
  ScanTags(xml, [&](const TTag& t) {
    if (!e.Found) {
      if (!t.Closing && t.Depth == depth && t.Local == local) {
        e.Start = e.End = t;
        e.Found = true;
        return !t.SelfClosing;
      }
      return true;
    }
    if (t.Closing && t.Depth == depth && t.Local == local) {
      e.End = t;
      return false;
    }
    return true;
  });
  return e;
}

// Returns the part text before sheetData, where a dimension element that comes first is replaced
// by the model's used range. The text after sheetData goes into tail and the sheetData prefix into
// prefix; the rest of the part is kept byte for byte.
std::string SplicedSheetHead(const std::string& xml, const TSheet& sheet, std::string& tail, std::string& prefix) {
  TElement data = FindElement(xml, "sheetData", 1);
  if (!data.Found) Fail("part " + sheet.PartName + " has no sheetData");
  prefix = PrefixOf(data.Start.QName);
  TElement dim = FindElement(xml, "dimension", 1);
  TCellRect u = sheet.UsedRange();
  std::string ref = CellRefText(u.Top, u.Left);
  if (u.Cells() > 1) ref += ":" + CellRefText(u.Bottom, u.Right);
  std::string head;
  // A dimension placed after sheetData is left as it is, because only the head is rebuilt.
  if (dim.Found && dim.Start.Begin < data.Start.Begin) {
    head = xml.substr(0, dim.Start.Begin) + '<' + prefix + "dimension ref=\"" + ref + "\"/>" +
           xml.substr(dim.End.End, data.Start.Begin - dim.End.End);
  } else {
    head = xml.substr(0, data.Start.Begin);
  }
  // For a self-closing sheetData, End is the start tag itself, so the tail starts right after it.
  tail = xml.substr(data.End.End);
  return head;
}

// First decides the namespace set, new part names, relationship ids and date styles. It then walks
// the source entries in their stored order, rewriting or copying each one, and last adds the new
// sheets and, when needed, a new shared-strings part.
void WriteEdited(TPlan& plan, TZipOut& zip) {
  TWorkbook& book = plan.Book;
  TXlsxPackage& src = *book.Source;
  std::string workbookXml = src.ReadPart(src.WorkbookPart);
  // Strict files get strict namespaces and relationship types in the markup added below.
  if (workbookXml.find("http://purl.oclc.org/ooxml/spreadsheetml/main") != std::string::npos) plan.Ns = &kStrict;

  // Parts made here: new sheets, and the shared strings when the file has none.
  std::string calcChain;
  // The calculation chain is dropped from the package; its target is kept so that its entry can be
  // skipped and its references removed.
  for (const auto& r : src.WorkbookRelations)
    if (r.Type == "calcChain") calcChain = r.Target;
  std::vector<std::string> addedTypes, addedRels;
  std::string sstPart = src.SharedStringsPart;
  // A new shared-strings part is made only when the source has none and the generated sheets use
  // new texts.
  bool newSst = sstPart.empty() && !plan.NewStrings.empty();
  std::set<std::string> relIds;
  for (const auto& r : src.WorkbookRelations) relIds.insert(r.Id);
  // Returns the lowest unused rIdN and reserves it by inserting it, so existing rId1, rId2 and
  // rId4 give rId3 and then rId5.
  auto freshRelId = [&relIds] {
    for (int n = 1;; ++n) {
      std::string id = "rId" + std::to_string(n);
      if (relIds.insert(id).second) return id;
    }
  };
  // Returns the lowest free stemN.xml, checked against the source entries and, ignoring case,
  // against names already chosen in this save.
  auto freshPart = [&src, &plan](const std::string& stem) {
    for (int n = 1;; ++n) {
      std::string p = stem + std::to_string(n) + ".xml";
      bool taken = src.Has(p);
      for (const auto& [s, name] : plan.NewParts) taken = taken || Lower(name) == Lower(p);
      if (!taken) return p;
    }
  };
  // The folder of the workbook part with its slash, e.g. "xl/" for "xl/workbook.xml"; added parts
  // go under it and are targeted by absolute paths.
  std::string wbDir = src.WorkbookPart.substr(0, src.WorkbookPart.rfind('/') + 1);
  for (const auto& sp : book.Sheets) {
    if (!sp->RelId.empty()) continue;
    std::string part = freshPart(wbDir + "worksheets/sheet");
    plan.NewParts[sp.get()] = part;
    plan.NewRelIds[sp.get()] = freshRelId();
    addedTypes.push_back("<Override PartName=\"/" + part + "\" ContentType=\"" + kSheetType + "\"/>");
    addedRels.push_back("<Relationship Id=\"" + plan.NewRelIds[sp.get()] + "\" Type=\"" + plan.Ns->RelType +
                        "worksheet\" Target=\"/" + part + "\"/>");
  }
  if (newSst) {
    sstPart = wbDir + "sharedStrings.xml";
    // If an entry of that name exists without being the registered shared-strings part, a numbered
    // name is chosen instead.
    if (src.Has(sstPart)) sstPart = freshPart(wbDir + "sharedStrings");
    addedTypes.push_back("<Override PartName=\"/" + sstPart + "\" ContentType=\"" + kSstType + "\"/>");
    addedRels.push_back("<Relationship Id=\"" + freshRelId() + "\" Type=\"" + plan.Ns->RelType +
                        "sharedStrings\" Target=\"/" + sstPart + "\"/>");
  }
  // Content types and workbook relationships are rewritten only when parts are added or the
  // calculation chain is dropped.
  bool packageChanged = !addedTypes.empty() || !calcChain.empty();

  // Date styles: an existing cell style with the format, else one appended.
  std::string stylesXml;
  // The styles part is read only when the generated sheets hold date cells.
  if ((plan.NeedDateXf || plan.NeedDateTimeXf)) {
    if (src.StylesPart.empty()) Fail("the workbook has no styles part for a date format");
    stylesXml = src.ReadPart(src.StylesPart);
    TElement xfs = FindElement(stylesXml, "cellXfs", 1);
    if (!xfs.Found || xfs.Start.SelfClosing) Fail("part " + src.StylesPart + " has no cell styles");
    std::uint32_t count = 0;
    long long found14 = -1, found22 = -1;
    std::string p = PrefixOf(xfs.Start.QName);
    // Direct children of cellXfs are at depth 0 of the slice, and their position is their xf
    // index; the first xf with numFmtId 14 and the first with 22 are remembered.
    ScanTags(std::string_view(stylesXml).substr(xfs.Start.End, xfs.End.Begin - xfs.Start.End), [&](const TTag& t) {
      if (!t.Closing && t.Depth == 0 && t.Local == "xf") {
        // Tag offsets are relative to the slice, so xfs.Start.End is added to find the tag in the
        // whole part.
        auto id = TagAttr(std::string_view(stylesXml).substr(xfs.Start.End + t.Begin, t.End - t.Begin), "numFmtId");
        if (id == "14" && found14 < 0) found14 = count;
        if (id == "22" && found22 < 0) found22 = count;
        ++count;
      }
      return true;
    });
    std::string added;
    // Uses the found index, or else appends a new xf at the current count and raises count. For
    // example, with 5 xfs and none of format 22, DateTimeXf becomes 5 and count 6.
    auto ensure = [&](long long found, bool need, const char* fmt, std::uint32_t& xf) {
      if (!need) return;
      if (found >= 0) {
        xf = static_cast<std::uint32_t>(found);
        return;
      }
      xf = count++;
      added += '<' + p + "xf numFmtId=\"" + fmt + "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>";
    };
    ensure(found14, plan.NeedDateXf, "14", plan.DateXf);
    ensure(found22, plan.NeedDateTimeXf, "22", plan.DateTimeXf);
    // When every needed format already exists, the part is left untouched and gets copied.
    if (added.empty()) {
      stylesXml.clear();
    } else {
      // The count attribute of cellXfs is set to the new total, and the new xfs go just before its
      // closing tag.
      std::string start = SetTagAttr(std::string_view(stylesXml).substr(xfs.Start.Begin, xfs.Start.End - xfs.Start.Begin),
                                     "count", std::to_string(count));
      stylesXml = stylesXml.substr(0, xfs.Start.Begin) + start +
                  stylesXml.substr(xfs.Start.End, xfs.End.Begin - xfs.Start.End) + added + stylesXml.substr(xfs.End.Begin);
    }
  }

  // Walk the original entries in order.
  std::string lowCalc = Lower(calcChain);
  // Source sheets that were changed, keyed by their lowered part name so that entries match
  // whatever their case.
  std::map<std::string, const TSheet*> dirtyByPart;
  for (const auto& sp : book.Sheets)
    if (!sp->RelId.empty() && sp->Dirty) dirtyByPart[Lower(sp->PartName)] = sp.get();
  for (std::size_t i = 0; i < src.Names.size(); ++i) {
    const std::string& name = src.Names[i];
    std::string low = Lower(name);
    // The calculation chain entry is not written.
    if (!lowCalc.empty() && low == lowCalc) continue;
    if (low == "[content_types].xml" && packageChanged) {
      std::string xml = src.ReadPart(name);
      TElement root = FindElement(xml, "Types", 0);
      if (!root.Found || root.Start.SelfClosing) Fail("part [Content_Types].xml is damaged");
      std::string out = xml.substr(0, root.End.Begin);
      if (!calcChain.empty()) {
        std::string cut;
        std::size_t last = 0;
        // Override elements naming the calculation chain are removed by copying only the text
        // around them.
        ScanTags(out, [&](const TTag& t) {
          if (!t.Closing && t.Local == "Override") {
            auto part = TagAttr(std::string_view(out).substr(t.Begin, t.End - t.Begin), "PartName");
            // PartName is resolved and lowered before it is compared with the chain target.
            if (part && Lower(ResolveTarget("", *part)) == lowCalc) {
              cut += out.substr(last, t.Begin - last);
              last = t.End;
            }
          }
          return true;
        });
        out = cut + out.substr(last);
      }
      for (const auto& t : addedTypes) out += t;
      // Added overrides go just before the closing Types tag.
      zip.AddText(name, out + xml.substr(root.End.Begin));
    } else if (low == Lower(src.WorkbookRels) && packageChanged) {
      std::string xml = src.ReadPart(name);
      TElement root = FindElement(xml, "Relationships", 0);
      if (!root.Found || root.Start.SelfClosing) Fail("part " + name + " is damaged");
      std::string out, body = xml.substr(0, root.End.Begin);
      std::size_t last = 0;
      ScanTags(body, [&](const TTag& t) {
        if (!t.Closing && t.Local == "Relationship") {
          auto type = TagAttr(std::string_view(body).substr(t.Begin, t.End - t.Begin), "Type");
          // Relationship types are matched on their last path segment, which is the same in both
          // namespace sets.
          if (type && type->substr(type->rfind('/') + 1) == "calcChain") {
            out += body.substr(last, t.Begin - last);
            last = t.End;
          }
        }
        return true;
      });
      out += body.substr(last);
      // New relationships come last, before the closing tag.
      for (const auto& r : addedRels) out += r;
      zip.AddText(name, out + xml.substr(root.End.Begin));
    } else if (low == Lower(src.WorkbookPart) && book.WorkbookPartDirty) {
      zip.AddText(name, [&] {
        // The <sheets> element is made again from the model, keeping each
        // original <sheet> element (renamed where it was); the first view
        // records the active sheet; sheet-local names follow their sheets.
        std::map<std::string, std::string> rawById;
        std::vector<std::string> origOrder;
        TElement sheetsEl = FindElement(workbookXml, "sheets", 1);
        if (!sheetsEl.Found) Fail("part " + name + " has no sheets");
        std::string p = PrefixOf(sheetsEl.Start.QName);
        ScanTags(workbookXml, [&](const TTag& t) {
          // Only sheet elements inside the sheets element, at depth 2, count.
          if (!t.Closing && t.Depth == 2 && t.Local == "sheet" && t.Begin > sheetsEl.Start.Begin &&
              t.End <= sheetsEl.End.End) {
            std::string raw = workbookXml.substr(t.Begin, t.End - t.Begin);
            auto id = TagAttr(raw, "id");
            if (id) {
              rawById[*id] = raw;
              origOrder.push_back(*id);
            }
          }
          return true;
        });
        // New sheets get sheetIds after the largest existing one; a missing or unreadable sheetId
        // counts as 0.
        long long maxId = 0;
        for (auto& [id, raw] : rawById) {
          long long v = 0;
          auto s = TagAttr(raw, "sheetId");
          if (s) std::from_chars(s->data(), s->data() + s->size(), v);
          maxId = std::max(maxId, v);
        }
        std::string sheets = '<' + p + "sheets>";
        std::map<std::string, int> newIndex;
        for (std::size_t k = 0; k < book.Sheets.size(); ++k) {
          const TSheet& s = *book.Sheets[k];
          std::string utf8 = StringToUtf8(s.Name);
          // Existing sheets keep their original element but follow the model's order; newIndex
          // records each one's new position.
          if (!s.RelId.empty()) {
            newIndex[s.RelId] = static_cast<int>(k);
            std::string raw = rawById[s.RelId];
            // A one-character placeholder is set as the name and then replaced by the name as
            // AppendCellText writes it, so renamed sheets are written the same way as new ones.
            sheets += s.Renamed ? SetTagAttr(raw, "name", "\x01") : raw;
            if (s.Renamed) {
              std::string esc;
              AppendCellText(esc, s.Name);
              // rfind finds the placeholder in the element just appended.
              sheets.replace(sheets.rfind('\x01'), 1, esc);
            }
          } else {
            sheets += '<' + p + "sheet name=\"";
            AppendCellText(sheets, s.Name);
            // The r prefix is declared on the element itself, so r:id has a bound prefix whatever
            // the root declares.
            sheets += "\" sheetId=\"" + std::to_string(++maxId) + "\" xmlns:r=\"" + plan.Ns->Rel + "\" r:id=\"" +
                      plan.NewRelIds[&s] + "\"/>";
          }
        }
        sheets += "</" + p + "sheets>";
        std::string out = workbookXml.substr(0, sheetsEl.Start.Begin) + sheets + workbookXml.substr(sheetsEl.End.End);
        // Active tab.
        TElement view = FindElement(out, "workbookView", 2);
        std::string tab = std::to_string(book.ActiveSheet);
        if (view.Found) {
          out = out.substr(0, view.Start.Begin) +
                SetTagAttr(std::string_view(out).substr(view.Start.Begin, view.Start.End - view.Start.Begin),
                           "activeTab", tab) +
                out.substr(view.Start.End);
        } else {
          TElement s2 = FindElement(out, "sheets", 1);
          out.insert(s2.Start.Begin, '<' + p + "bookViews><" + p + "workbookView activeTab=\"" + tab + "\"/></" + p +
                                         "bookViews>");
        }
        // Sheet-local defined names.
        std::string fixed;
        std::size_t last = 0;
        // localSheetId is an index in the original sheet order; it is mapped to the relationship
        // id and then to the model position. With sheets A, B, C reordered to C, A, B, a name
        // local to A moves from 0 to 1. Names whose index is out of range, or whose sheet is gone,
        // keep their value.
        ScanTags(out, [&](const TTag& t) {
          if (!t.Closing && t.Local == "definedName") {
            std::string raw = out.substr(t.Begin, t.End - t.Begin);
            auto local = TagAttr(raw, "localSheetId");
            long long old = -1;
            if (local) std::from_chars(local->data(), local->data() + local->size(), old);
            if (old >= 0 && static_cast<std::size_t>(old) < origOrder.size()) {
              auto it = newIndex.find(origOrder[static_cast<std::size_t>(old)]);
              if (it != newIndex.end() && it->second != old) {
                fixed += out.substr(last, t.Begin - last) + SetTagAttr(raw, "localSheetId", std::to_string(it->second));
                last = t.End;
              }
            }
          }
          return true;
        });
        return fixed + out.substr(last);
      }());
    } else if (!stylesXml.empty() && low == Lower(src.StylesPart)) {
      zip.AddText(name, stylesXml);
    } else if (!sstPart.empty() && !newSst && low == Lower(sstPart) && !plan.NewStrings.empty()) {
      std::string xml = src.ReadPart(name);
      TElement root = FindElement(xml, "sst", 0);
      if (!root.Found) Fail("part " + name + " is damaged");
      std::string start = xml.substr(root.Start.Begin, root.Start.End - root.Start.Begin);
      // For example, 10 original strings and 3 new ones give uniqueCount 13.
      std::size_t unique = book.OrigSharedStrings + plan.NewStrings.size();
      start = SetTagAttr(start, "uniqueCount", std::to_string(unique));
      // The total of references: the file's, plus those of the appended strings.
      if (auto count = TagAttr(start, "count")) {
        // A count that cannot be read is taken as 0; a missing count attribute stays missing.
        unsigned long long was = 0;
        std::from_chars(count->data(), count->data() + count->size(), was);
        start = SetTagAttr(start, "count", std::to_string(was + plan.NewStringRefs));
      }
      // A self-closing root is opened here and closed in the tail, so the new si items fit
      // between.
      if (root.Start.SelfClosing) start.replace(start.size() - 2, 2, ">");
      std::string p = PrefixOf(root.Start.QName);
      std::string head = xml.substr(0, root.Start.Begin) + start +
                         (root.Start.SelfClosing ? "" : xml.substr(root.Start.End, root.End.Begin - root.Start.End));
      std::string tail = root.Start.SelfClosing ? "</" + std::string(root.Start.QName) + ">" + xml.substr(root.Start.End)
                                                : xml.substr(root.End.Begin);
      // The generator writes the head, then the new si items, then the tail.
      zip.AddGenerated(name, std::make_unique<TSharedStringsGenerator>(plan, head, tail, p));
    } else if (auto d = dirtyByPart.find(low); d != dirtyByPart.end()) {
      std::string xml = src.ReadPart(name);
      std::string tail, prefix;
      std::string head = SplicedSheetHead(xml, *d->second, tail, prefix);
      zip.AddGenerated(name, std::make_unique<TSheetDataGenerator>(plan, *d->second, head, tail, prefix));
    } else {
      // Every other entry is copied by its index in the source.
      zip.AddCopy(name, src, static_cast<long long>(i));
    }
  }
  // New sheet parts are added after all the original entries, under the names chosen above.
  for (const auto& [sheet, part] : plan.NewParts) {
    bool active = book.Sheets[static_cast<std::size_t>(book.ActiveSheet)].get() == sheet;
    zip.AddGenerated(part, std::make_unique<TSheetDataGenerator>(plan, *sheet, NewSheetHead(plan, *sheet, active),
                                                                 kNewSheetTail, ""));
  }
  // The new shared-strings part comes last, with its counts taken from Collect.
  if (newSst)
    zip.AddGenerated(sstPart, std::make_unique<TSharedStringsGenerator>(
                                  plan, std::string(kXmlDecl) + "<sst xmlns=\"" + plan.Ns->Main + "\" count=\"" +
                                            std::to_string(plan.NewRefs) + "\" uniqueCount=\"" +
                                            std::to_string(plan.NewStrings.size()) + "\">",
                                  "</sst>", ""));
}

}  // namespace

void WriteXlsx(TWorkbook& book, const std::string& path,
               const std::function<void(const std::string& tempPath)>& afterTemp) {
  // Collect must run first, because the generators and the count attributes use the SstIndex,
  // NewStrings and reference totals it fills.
  TPlan plan(book);
  plan.Collect();
  // Folders are not created, so the target's folder must already exist.
  TAtomicFile file(Utf8ToString(path), /*MakeFolders=*/false);
  if (!file.Ok()) Fail(StringToUtf8(file.Reason()));
  {
    TZipOut zip(file);
    // A book with no source, or with a source opened read-only from BIFF, is written as a new
    // workbook.
    if (book.Source && !book.ReadOnlyBiff) WriteEdited(plan, zip);
    else WriteNew(plan, zip);
    // The zip is closed and destroyed before afterTemp and the commit run, so the temporary file
    // is complete by then.
    zip.Close();
  }
  if (afterTemp) afterTemp(file.TempPath());
  String reason;
  // A failed commit raises TWorkbookError with the reason the commit reported.
  if (!file.TryCommit(reason)) Fail(StringToUtf8(reason));
}

}  // namespace fw::xl
