// Internal to platform/automation: the word-processing document as the
// document server holds it (docs/automation.md, "The document server").
//
// The body is a tree of nodes read from the document's text part: the
// paragraphs, tables, rows, cells, runs, texts, tabs, line breaks and
// bookmarks the server works on, and every other element kept as it was
// read (properties, pictures, fields, content controls, section settings),
// so that writing the document back loses nothing of it. Elements that
// hold paragraph content (a hyperlink, a content control) are groups: kept
// tags around parsed children. What lies outside the body (the document's
// start tag with its namespaces, a page background) is kept as bytes.
//
// Positions count characters as the word processor does: a text's
// characters, one for a tab, a line break, a picture or any other kept
// element that shows in the text, one for the mark ending each paragraph
// (a cell's last paragraph mark is the cell's end mark), one for each
// table row's end mark; properties and bookmarks take no place. A place
// the server can work at is an anchor: a paragraph and a count of its
// characters before the place (0 to the length of its text). Ranges and the
// selection are anchors kept current as the document changes: text or a
// paragraph mark inserted at or before a range's place moves it along.
//
// Every change checks the limits (DocumentLimits.h) first and raises
// TDocumentError, which the server turns into its own error, leaving the
// document as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/System.h"

namespace fw::package {
struct TZipPackage;
}

namespace fw::word {

// A reason a change cannot be made, whole ("Tables.Add: ...").
struct TDocumentError {
  String Message;
};

enum class TNodeKind : std::uint8_t {
  Body,       // the body's blocks
  Paragraph,  // inline children; its mark counts one
  Table,      // rows (and kept elements)
  Row,        // cells (and kept elements); its end mark counts one
  Cell,       // blocks
  Group,      // kept tags around parsed children, blocks or inline
  Run,        // run items
  Text,       // characters
  Tab,        // one character
  Break,      // one character that starts a line
  Char,       // one character kept as it was read (a picture, a symbol, a field character)
  Props,      // the properties of its container (first child), kept as read; copied when it splits
  Kept,       // an element kept as it was read that takes no place (proofing marks, section settings)
  BookmarkStart,
  BookmarkEnd,
};

struct TNode {
  explicit TNode(TNodeKind Kind) : Kind(Kind) {}
  TNodeKind Kind;
  // Containers read from the file: the start and end tags; leaves kept as
  // read: the whole element. Empty for what the server made (written with
  // the default tags).
  std::string Raw, Close;
  String Text;  // Text: the characters; BookmarkStart: the name
  std::vector<std::unique_ptr<TNode>> Children;

  std::int64_t Length() const;
};

struct TAnchor {
  TNode* Para = nullptr;
  std::int64_t Offset = 0;
};

// A range of the document, kept current. The selection is one whose ends
// are always equal.
struct TLiveRange {
  TAnchor Start, End;
};

class TDocument {
 public:
  // An empty shell (the reader fills it, then calls Complete).
  TDocument();
  // A new document: one empty paragraph on an A4 page.
  static std::shared_ptr<TDocument> MakeNew();
  ~TDocument();
  TDocument(const TDocument&) = delete;
  TDocument& operator=(const TDocument&) = delete;

  // ---- As read or made -------------------------------------------------------
  std::string Prefix = "w:";  // of the main namespace, with its colon ("" when it is the default one)
  bool Strict = false;        // strict conformance: alignments written "start" and "end"
  std::string Head, Tail;     // the text part's bytes before and after the body's blocks
  std::unique_ptr<TNode> Body;
  std::shared_ptr<package::TZipPackage> Source;  // the package read, or null for a new document
  std::string MainPart = "word/document.xml";
  std::int64_t Elements = 0;    // nodes held
  std::int64_t Characters = 0;  // the length

  // ---- The server's state ----------------------------------------------------------
  String FileName;  // full path; empty until saved
  bool Open = true;
  bool SavedSinceShown = false;
  bool ShowSpellingErrors = true;
  std::shared_ptr<TLiveRange> Selection;

  // Readies a document read from a file: repairs it as the word processor
  // does (a body, and each cell, ends with a paragraph), counts what it
  // holds and puts the selection at its start.
  void Complete();

  // ---- Positions ---------------------------------------------------------------------
  std::int64_t PositionOf(const TAnchor& At) const;
  // The anchor of a position: in a paragraph, at or before its mark.
  // Raises for the end mark of a table row and past the last paragraph mark.
  TAnchor AnchorAt(std::int64_t Position) const;
  std::shared_ptr<TLiveRange> Track(TAnchor Start, TAnchor End);
  // Where the bookmark starts (names ignore case), or nothing.
  std::optional<TAnchor> Bookmark(StringView Name) const;
  // The start of the document's last line: its last paragraph, after the
  // last line break in it.
  TAnchor LastLine() const;

  // ---- Changes ---------------------------------------------------------------------
  // Inserts text at an anchor: TAB a tab, VT a line break, CR LF, CR or LF
  // a new paragraph (with the paragraph's properties); other control
  // characters, U+FFFE, U+FFFF and lone surrogates are dropped. The text
  // takes the run properties of the character before it. Parent, when
  // known, holds the anchor's paragraph (spares a search).
  void InsertText(TAnchor At, StringView Text, TNode* Parent = nullptr);
  // A paragraph mark at the anchor.
  void InsertParagraph(TAnchor At);
  // A new empty paragraph after the last one of the body.
  TNode* AddParagraphAtEnd();
  // A table of empty cells at the anchor: before the anchor's paragraph
  // when the anchor is at its start, else splitting it there.
  TNode* AddTable(TAnchor At, std::int64_t Rows, std::int64_t Columns);
  // 0 left, 1 centre, 2 right; the paragraph's own alignment (none read: 0).
  void SetAlignment(TNode& Para, int Alignment);
  int Alignment(const TNode& Para) const;

  // A cell's last paragraph, made when it has none.
  TNode& CellParagraph(TNode& Cell);
  // Every paragraph in a node, in order (inside nested tables too).
  static void Paragraphs(TNode& Node, std::vector<TNode*>& Out);

 private:
  TNode* ParentOf(const TNode& Para, int* TableDepth = nullptr) const;
  TNode* Split(TNode& Parent, TNode& Para, std::int64_t Offset);
  void InsertInline(TNode& Para, std::int64_t Offset, std::unique_ptr<TNode> Item);
  void Shift(const TNode& Para, std::int64_t Offset, std::int64_t By);
  void Count(std::int64_t AddElements, std::int64_t AddCharacters, const char16_t* What);
  std::vector<std::weak_ptr<TLiveRange>> ranges_;
};

// Writes the element start tag of a node made here: "<w:p>" and the like.
std::string DefaultOpen(const TDocument& Doc, TNodeKind Kind);
std::string DefaultClose(const TDocument& Doc, TNodeKind Kind);

}  // namespace fw::word
