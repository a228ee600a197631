// TVynStringGrid: the grid as a simple XML document, and XML documents
// read back into the grid.
//
// The export's bytes follow the encoding its declaration names
// (XMLEncoding), so every reader decodes them as written; a character that
// encoding cannot hold goes as a numeric character reference, and so does
// CR, which a parser would otherwise fold into the following LF. "&" is
// written "$amp;" (the grid's own files rely on it); the import turns only
// that back, after the parser has decoded the document's entities.
// An encoding the platform does not know, or a tag name the encoding cannot
// hold, stops the export before anything is written; the file is replaced
// whole or not at all.
//
// The import walks the "Microsoft.XMLDOM" tree (the platform's own server's
// in place, any other server's through its members): attributes and elements
// holding one child become cells, elements holding several descend a level
// (a new row with LevelToRow), elements holding nothing take no column. A
// cell that would fall above row 0 is not stored.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gridlib/core/CellTextReader.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/services/GridTextFiles.h"
#include "platform/automation/Automation.h"
#include "platform/automation/XmlDomNodes.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/CodePages.h"
#include "platform/core/Encoding.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Utf16.h"

using namespace gridservices;

namespace {

// ---- Encodings by name ------------------------------------------------------------------------

struct TCharsetName {
  const char16_t* Name;
  Cardinal CodePage;
};

constexpr TCharsetName kCharsets[] = {
    {u"UTF-8", 65001},     {u"UTF8", 65001},      {u"UTF-16", 1200},     {u"US-ASCII", 20127},
    {u"ASCII", 20127},     {u"LATIN1", 28591},    {u"BIG5", 950},        {u"GBK", 936},
    {u"GB2312", 936},      {u"GB18030", 54936},   {u"SHIFT_JIS", 932},   {u"EUC-KR", 949},
};

// The digits after Prefix, or 0 when Name is not Prefix and digits.
Cardinal NumberAfter(const String& Name, StringView Prefix) {
  if (Name.size() <= Prefix.size() || Name.size() > Prefix.size() + 5 || !Name.starts_with(Prefix)) return 0;
  Cardinal n = 0;
  for (std::size_t i = Prefix.size(); i < Name.size(); ++i) {
    if (Name[i] < u'0' || Name[i] > u'9') return 0;
    n = n * 10 + (Name[i] - u'0');
  }
  return n;
}

// Whether a code page writes ASCII as ASCII (the markup is written byte
// for character); a code page the platform cannot convert does not.
bool KeepsAscii(Cardinal CodePage) {
  if (CodePage == CP_UTF8 || CodePage == 1200) return true;
  String ascii = u"\t\n\r";
  for (Char ch = 0x20; ch < 0x7F; ++ch) ascii += ch;
  const Char probe = u'A';
  return WideCharToMultiByte(CodePage, 0, &probe, 1, nullptr, 0, nullptr, nullptr) > 0 &&
         EncodeCodePage(ascii, CodePage) == StringToUtf8(ascii);
}

// The code page of an encoding name as XML declarations write them
// ("ISO-8859-1", "windows-1252", "UTF-8", "Big5" ...; case ignored); 0 for a
// name not known here, or a code page the platform cannot convert or that
// does not write ASCII as ASCII.
Cardinal CodePageOfCharset(const String& Encoding) {
  const String name = UpperCase(Encoding);
  Cardinal cp = 0;
  for (const TCharsetName& c : kCharsets)
    if (name == c.Name) cp = c.CodePage;
  if (const Cardinal part = NumberAfter(name, u"ISO-8859-"); part >= 1 && part <= 16) cp = 28590 + part;
  if (!cp) cp = NumberAfter(name, u"WINDOWS-");
  if (!cp) cp = NumberAfter(name, u"CP");
  if (!cp) cp = NumberAfter(name, u"IBM");
  if (cp < 2) return 0;  // 0 and 1 stand for the locale's code pages
  return KeepsAscii(cp) ? cp : 0;
}

// ---- The export's bytes -----------------------------------------------------------------------

// Builds the document's bytes in one encoding: UTF-8 and UTF-16 (with its
// mark) hold every character; a code page writes the ones it lacks as
// character references.
class TXmlBytes {
 public:
  explicit TXmlBytes(Cardinal CodePage) : encoding_(TEncoding::GetEncoding(CodePage)) {
    const Cardinal cp = encoding_->CodePage();
    if (cp != CP_UTF8 && cp != 1200) table_ = std::make_unique<TCodePageTable>(encoding_);
  }
  // Whether a name goes into the document as it is.
  bool Holds(StringView Name) {
    if (!table_) return true;
    std::string scratch;
    return table_->Append(Name, scratch);
  }
  // Markup of names Holds has accepted.
  void Markup(StringView Text) {
    for (Char ch : Text) Put(ch);
  }
  // A cell's text: "&" as "$amp;", the markup characters as entities, CR
  // as a reference.
  void Text(StringView Text) {
    for (std::size_t i = 0; i < Text.size(); ++i) {
      const Char ch = Text[i];
      switch (ch) {
        case u'&': Ascii("$amp;"); break;
        case u'>': Ascii("&gt;"); break;
        case u'<': Ascii("&lt;"); break;
        case u'"': Ascii("&quot;"); break;
        case u'\r': Ascii("&#13;"); break;
        default:
          if (IsSurrogatePairAt(Text, i)) {
            Pair(ch, Text[i + 1]);
            ++i;
          } else if (IsSurrogate(ch)) {
            Put(0xFFFD);  // half a character: no reader can take it
          } else {
            Put(ch);
          }
      }
    }
  }
  std::string Bytes() {
    if (table_) return std::move(bytes_);
    // UTF-16 needs its mark to be told from UTF-8; UTF-8 goes without.
    const std::string mark = encoding_->CodePage() == 1200 ? encoding_->PreambleBytes() : std::string();
    return mark + encoding_->Encode(units_);
  }

 private:
  void Ascii(const char* Text) {
    for (; *Text; ++Text) Put(static_cast<Char>(*Text));
  }
  void Put(Char Ch) {
    if (!table_)
      units_ += Ch;
    else if (!table_->Put(Ch, bytes_))
      Reference(Ch);
  }
  void Pair(Char High, Char Low) {
    if (!table_) {
      units_ += High;
      units_ += Low;
      return;
    }
    Reference(ConvertToUtf32(High, Low));
  }
  void Reference(unsigned CodePoint) { bytes_ += "&#" + std::to_string(CodePoint) + ";"; }

  TEncoding* encoding_;
  std::unique_ptr<TCodePageTable> table_;
  std::string bytes_;  // with a code page
  String units_;       // with UTF-8 or UTF-16, encoded at the end
};

// The field tags of Count columns: FieldDescr's entries while it has them,
// then "FIELD" + the column's place in the save range.
std::vector<String> FieldTags(TStrings* FieldDescr, Integer Count) {
  std::vector<String> tags;
  for (Integer i = 0; i < Count; ++i)
    tags.push_back(FieldDescr && i < FieldDescr->Count() ? FieldDescr->Strings(i) : u"FIELD" + IntToStr(i));
  return tags;
}

// ---- The import's walk ------------------------------------------------------------------------

String ImportedText(String Text) {
  if (Text.find(u'$') == String::npos) return Text;
  return StringReplace(Text, u"$amp;", u"&", TReplaceFlags{TReplaceFlag::rfReplaceAll});
}

Integer NodeCount(const Variant& List) { return List.OlePropertyGet(u"length").AsInteger(); }

Variant NodeItem(const Variant& List, Integer I) { return List.OlePropertyGet(u"item", {I}); }

// An element's attribute list; an empty Variant for the other nodes.
Variant AttributesOf(const Variant& Node) {
  Variant a = Node.OlePropertyGet(u"attributes");
  return a.VType() == varDispatch && a.AsDispatch() ? a : Variant();
}

// The document through the server's late-bound members: each list read
// once, its items by index.
struct TLateBoundNodes {
  using TNode = Variant;
  struct TKids {
    Variant List;
    Integer Count;
  };
  TKids Kids(const Variant& Node) const {
    Variant list = Node.OlePropertyGet(u"childNodes");
    const Integer n = NodeCount(list);
    return {std::move(list), n};
  }
  Variant Kid(const TKids& Kids, Integer I) const { return NodeItem(Kids.List, I); }
  String Name(const Variant& Node) const { return Node.OlePropertyGet(u"nodeName").AsString(); }
  String Text(const Variant& Node) const { return Node.OlePropertyGet(u"text").AsString(); }
  // -1 for a node without an attribute list.
  Integer AttributeCount(const Variant& Node) const {
    const Variant attrs = AttributesOf(Node);
    return VarIsEmpty(attrs) ? -1 : NodeCount(attrs);
  }
  template <class F>
  Integer ForEachAttribute(const Variant& Node, F&& Each) const {
    const Variant attrs = AttributesOf(Node);
    if (VarIsEmpty(attrs)) return -1;
    const Integer n = NodeCount(attrs);
    for (Integer i = 0; i < n; ++i) {
      const Variant a = NodeItem(attrs, i);
      const String name = a.OlePropertyGet(u"nodeName").AsString();
      Each(name, a.OlePropertyGet(u"text").AsString());
    }
    return n;
  }
};

// The platform server's own tree, read in place: children walked in order
// along their siblings.
struct TTreeNodes {
  const TXmlDomNodes& Tree;
  using TNode = TXmlDomNodes::TNode;
  struct TKids {
    Integer Count;
    mutable TNode At;
    mutable Integer AtIndex;
  };
  TKids Kids(TNode Node) const {
    const TNode first = Tree.FirstChild(Node);
    Integer n = 0;
    for (TNode c = first; c; c = Tree.NextChild(c)) ++n;
    return {n, first, 0};
  }
  // Items are asked for in order.
  TNode Kid(const TKids& Kids, Integer I) const {
    for (; Kids.AtIndex < I; ++Kids.AtIndex) Kids.At = Tree.NextChild(Kids.At);
    return Kids.At;
  }
  String Name(TNode Node) const { return Tree.Name(Node); }
  String Text(TNode Node) const { return Tree.Text(Node); }
  Integer AttributeCount(TNode Node) const {
    return Tree.ForEachAttribute(Node, [](const String&, const String&) {});
  }
  template <class F>
  Integer ForEachAttribute(TNode Node, F&& Each) const {
    return Tree.ForEachAttribute(Node, Each);
  }
};

// One import: the counters of the walk over the document's tree, and the
// grid's side (Sink(col, row, name, text) stores a cell by name and text at
// a column and a row; the name is a function, asked for only when wanted).
template <class TNodes, class TSink>
class TXmlCellWalker {
 public:
  using TNode = typename TNodes::TNode;
  TXmlCellWalker(const TNodes& Nodes, bool LevelToRow, bool QuoteEmptyCells, TSink& Sink)
      : nodes_(Nodes), levelToRow_(LevelToRow), quoteEmpty_(QuoteEmptyCells), sink_(Sink) {}

  // The document element's children, each a record (or a level).
  void Walk(const TNode& Root) {
    const auto children = nodes_.Kids(Root);
    for (Integer i = 0; i < children.Count; ++i) {
      const TNode child = nodes_.Kid(children, i);
      col_ = 0;
      colReset_ = 1;
      if (levelToRow_ && i == 0 && nodes_.AttributeCount(child) <= 0) row_ = -1;
      XMLNodeToCells(child);
      if (!levelToRow_) ++row_;
    }
  }

 private:
  void XMLNodeToCells(const TNode& Node) {
    const bool advanced = StoreAttributes(Node);
    const auto children = nodes_.Kids(Node);
    const Integer n = children.Count;
    if (n > 1) {
      if (levelToRow_ && !advanced) ++row_;
      ++colReset_;
      for (Integer i = 0; i < n; ++i) XMLNodeToCells(nodes_.Kid(children, i));
    } else if (n == 1) {
      String text = ImportedText(nodes_.Text(Node));
      if (quoteEmpty_ && text == u"\"\"") text.clear();
      Store([&] { return nodes_.Name(Node); }, text);
    }
  }

  // Each attribute a cell; with LevelToRow a node with attributes then
  // moves on to a new row. Answers whether it did.
  bool StoreAttributes(const TNode& Node) {
    const Integer n = nodes_.ForEachAttribute(
        Node, [&](const String& Name, const String& Text) { Store([&] { return Name; }, ImportedText(Text)); });
    if (!levelToRow_ || n <= 0) return false;
    ++row_;
    col_ = colReset_;
    return true;
  }

  template <class FName>
  void Store(const FName& Name, const String& Text) {
    sink_(col_, row_, Name, Text);
    ++col_;
  }

  const TNodes& nodes_;
  bool levelToRow_, quoteEmpty_;
  TSink& sink_;
  Integer row_ = 0, col_ = 0, colReset_ = 1;
};

}  // namespace

// ---- Export -----------------------------------------------------------------------------------

void TVynStringGrid::SaveToXML(const String& FileName, const String& ListDescr, const String& RecordDescr,
                               TStrings* FieldDescr, bool ExportEmptyCells) {
  const Cardinal cp = CodePageOfCharset(XMLEncoding());
  if (!cp) throw EVynGridError(u"Unknown XML encoding \"" + XMLEncoding() + u"\"");
  TXmlBytes xml(cp);
  const std::vector<String> tags = FieldTags(FieldDescr, std::max(0, SaveEndCol() - SaveStartCol() + 1));
  for (const String* tag : {&ListDescr, &RecordDescr})
    if (!xml.Holds(*tag)) throw EVynGridError(u"The XML tag " + *tag + u" cannot be written in " + XMLEncoding());
  for (const String& tag : tags)
    if (!xml.Holds(tag)) throw EVynGridError(u"The XML tag " + tag + u" cannot be written in " + XMLEncoding());

  xml.Markup(u"<?xml version=\"1.0\" encoding=\"" + XMLEncoding() + u"\" ?>\r\n<" + ListDescr + u">\r\n");
  TProgressSender progress(this, OnFileProgress);
  ExportNotification(TGridExportState::esExportStart, -1);
  TCellTextReader reader(*this);
  for (Integer r = SaveStartRow(); r <= SaveEndRow(); ++r) {
    ExportNotification(TGridExportState::esExportNewRow, r);
    xml.Markup(u"<" + RecordDescr + u">\r\n");
    for (Integer c = SaveStartCol(); c <= SaveEndCol(); ++c) {
      const Integer rc = DisplayToRealCol(c);
      Integer bc, br;
      if (!ResolveBaseCell(rc, r, bc, br)) continue;
      const String& cell = reader.Saved(rc, r);
      if (cell.empty() && !ExportEmptyCells) continue;
      const String& tag = tags[static_cast<std::size_t>(c - SaveStartCol())];
      xml.Markup(u"<" + tag + u">");
      xml.Text(cell.empty() && QuoteEmptyCells() ? StringView(u"\"\"") : StringView(cell));
      xml.Markup(u"</" + tag + u">\r\n");
    }
    xml.Markup(u"</" + RecordDescr + u">\r\n");
    if (progress.Active()) progress.Send(Percent(r, std::max(1, SaveEndRow() - SaveStartRow())));
  }
  xml.Markup(u"</" + ListDescr + u">\r\n");
  ExportNotification(TGridExportState::esExportDone, -1);
  String reason;
  if (!TryAtomicWriteFile(NormalizePath(FileName), xml.Bytes(), reason))
    throw EVynGridError(u"Cannot Create file " + FileName);
}

// ---- Import -----------------------------------------------------------------------------------

void TVynStringGrid::LoadFromXML(const String& FileName, bool LevelToRow) {
  if (!FileExists(NormalizePath(FileName))) throw Exception(u"XML file not found");
  Variant doc;
  try {
    doc = CreateOleObject(u"Microsoft.XMLDOM");
  } catch (Exception&) {
    throw Exception(u"XMLDOM server component not found");
  }
  doc.OleFunction(u"load", {NormalizePath(FileName)});
  const Variant error = doc.OlePropertyGet(u"parseError");
  if (const Integer code = error.OlePropertyGet(u"errorCode").AsInteger(); code != 0)
    throw Exception(u"XMLDOM Parsing error " + IntToStr(code) + u" on line " +
                    IntToStr(error.OlePropertyGet(u"line").AsInteger()));

  const Integer startCol = SaveFixedCells() ? 0 : FixedCols();
  const Integer startRow = FixedRows();
  TUpdateScope lock(this);
  SetColCount(FixedCols() + 1);
  SetRowCount(FixedRows() + 1);
  auto store = [&](Integer Col, Integer Row, const auto& Name, const String& Text) {
    const Integer c = startCol + Col, r = startRow + Row;
    if (r < 0) return;
    if (c >= ColCount()) SetColCount(c + 1);
    if (r >= RowCount()) SetRowCount(r + 1);
    if (SaveFixedCells() && GetCellsDirect(c, 0).empty()) LoadCell(c, 0, Name());
    LoadCell(c, r, Text);
  };
  try {
    // The platform's own server hands its tree over as it is; any other
    // server is walked through its members.
    if (const TXmlDomNodes* tree = XmlDomNodesOf(doc)) {
      const TTreeNodes nodes{*tree};
      if (const TXmlDomNodes::TNode root = tree->DocumentElement())
        TXmlCellWalker(nodes, LevelToRow, QuoteEmptyCells(), store).Walk(root);
    } else {
      const TLateBoundNodes nodes;
      TXmlCellWalker(nodes, LevelToRow, QuoteEmptyCells(), store).Walk(doc.OlePropertyGet(u"documentElement"));
    }
  } catch (...) {
    lock.Release();
    BulkChangeDone();
    throw;
  }
  lock.Release();
  BulkChangeDone();
}
