/*
 * Builds minimal word-processing packages from body XML, and turns a read document into lines.
 * DocumentLines reads the file, then Lines walks the body: paragraphs become Inline text, tables
 * become Rows, and each cell's text comes from CellText, which calls Lines again on the cell.
 * Groups are looked through at every level, so their contents count as their parent's.
 */
#include "tests/support_automation/DocumentFiles.h"

#include <memory>

#include "platform/automation/word/Docx.h"
#include "platform/core/SysUtils.h"

using namespace fw::word;

// The content types, the package relationship and the main part come first, in that order, and
// Extra follows unchanged; a part in Extra with a name already used is added, not replaced.
TParts DocumentParts(const std::string& BodyXml, const TParts& Extra) {
  TParts p;
  p.emplace_back(
      "[Content_Types].xml",
      "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
      "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>");
  p.emplace_back("_rels/.rels",
                 "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                 "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                 "officeDocument\" Target=\"word/document.xml\"/></Relationships>");
  p.emplace_back("word/document.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document xmlns:w=\"" +
                                          std::string(kWordNs) + "\"><w:body>" + BodyXml + "</w:body></w:document>");
  p.insert(p.end(), Extra.begin(), Extra.end());
  return p;
}

namespace {

// Joins a paragraph's text, descending into runs and groups; child kinds not listed here add
// nothing.
String Inline(const TNode& n) {
  String s;
  for (const auto& c : n.Children) {
    switch (c->Kind) {
      case TNodeKind::Text: s += c->Text; break;
      case TNodeKind::Tab: s += u'\t'; break;
      case TNodeKind::Break: s += u'\v'; break;
      case TNodeKind::Char: s += u'\xFFFC'; break;
      case TNodeKind::Run:
      case TNodeKind::Group: s += Inline(*c); break;
      default: break;
    }
  }
  return s;
}

void Lines(const TDocument& doc, const TNode& n, std::vector<String>& out);

String CellText(const TDocument& doc, const TNode& cell) {
  std::vector<String> lines;
  Lines(doc, cell, lines);
  String s;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A line starting with "[" is braced, as a row of a nested table is: a cell holding paragraph
    // "a" and a one-cell table "b" gives "a¶{[b]}".
    if (i) s += u"¶";
    s += lines[i].starts_with(u"[") ? u"{" + lines[i] + u"}" : lines[i];
  }
  return s;
}

// Groups are searched recursively for rows, and children of a row that are not cells are skipped.
void Rows(const TDocument& doc, const TNode& n, std::vector<String>& out) {
  for (const auto& c : n.Children) {
    if (c->Kind == TNodeKind::Group) {
      Rows(doc, *c, out);
      continue;
    }
    if (c->Kind != TNodeKind::Row) continue;
    String row = u"[";
    bool first = true;
    for (const auto& cell : c->Children) {
      if (cell->Kind != TNodeKind::Cell) continue;
      if (!first) row += u"|";
      first = false;
      row += CellText(doc, *cell);
    }
    out.push_back(row + u"]");
  }
}

void Lines(const TDocument& doc, const TNode& n, std::vector<String>& out) {
  for (const auto& c : n.Children) {
    if (c->Kind == TNodeKind::Paragraph) {
      // Alignment 1 adds "^" and 2 adds ">"; any other value adds no prefix.
      const int a = doc.Alignment(*c);
      out.push_back((a == 1 ? u"^" : a == 2 ? u">" : u"") + Inline(*c));
    } else if (c->Kind == TNodeKind::Table) {
      Rows(doc, *c, out);
    } else if (c->Kind == TNodeKind::Group) {
      Lines(doc, *c, out);
    }
  }
}

}  // namespace

std::vector<String> DocumentLines(const String& FileName) {
  // The whole file is read into memory and shared with the package before the document is parsed.
  auto doc = ReadDocx(OpenDocxPackage(std::make_shared<std::string>(ReadBytes(FileName))));
  std::vector<String> out;
  Lines(*doc, *doc->Body, out);
  return out;
}
