/*
 * Holds a Word document body as a tree of TNode and edits it in place. Positions count characters
 * across the whole body, with every paragraph and table row adding one character for its end mark.
 * Anchors, which pair a paragraph with an offset, convert to and from these positions. Each edit
 * first calls Count to check the document limits and only then changes the tree, so a rejected
 * edit leaves the document as it was. Live ranges are held weakly and moved by Shift and Split as
 * text and paragraphs are added. Complete must run once the body is built, before any edit.
 */
#include "platform/automation/word/Document.h"

#include <algorithm>

#include "platform/automation/package/Package.h"
#include "platform/automation/package/Xml.h"
#include "platform/automation/word/DocumentLimits.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Utf16.h"

// One shared instance, made on first use; Count reads the limits from it for every edit.
TDocumentLimits& DocumentLimits() {
  static TDocumentLimits limits;
  return limits;
}

namespace fw::word {

using namespace package;

namespace {

using TNodePtr = std::unique_ptr<TNode>;

TNodePtr Make(TNodeKind kind) { return std::make_unique<TNode>(kind); }

// Kinds whose children are walked as blocks; a paragraph is not one of them, so walkers take it as
// a single leaf.
bool IsBlockContainer(TNodeKind k) {
  return k == TNodeKind::Body || k == TNodeKind::Table || k == TNodeKind::Row || k == TNodeKind::Cell ||
         k == TNodeKind::Group;
}

// Zero-width nodes after the last one that takes place (a section's
// settings and bookmark ends after the last paragraph) do not count when
// asking what a container ends with.
const TNode* LastSolid(const TNode& n) {
  // Kept nodes count as zero-width here too. The result is null when a container holds only such
  // nodes.
  for (auto it = n.Children.rbegin(); it != n.Children.rend(); ++it)
    if ((*it)->Kind != TNodeKind::Kept && (*it)->Kind != TNodeKind::Props && (*it)->Kind != TNodeKind::BookmarkStart &&
        (*it)->Kind != TNodeKind::BookmarkEnd)
      return it->get();
  return nullptr;
}

// A copy of a start tag for the second half of a split element: identities
// that must stay unique in a document are dropped.
std::string SplitTag(const std::string& raw) {
  // An empty tag stays empty rather than being copied.
  if (raw.empty()) return raw;
  return DropTagAttr(DropTagAttr(raw, "paraId"), "textId");
}

// The children's total, without the node's own end mark.
std::int64_t Sum(const TNode& n) {
  std::int64_t s = 0;
  for (const auto& c : n.Children) s += c->Length();
  return s;
}

// Example: "inserting text: the limit of 1000 characters per document is exceeded".
String Limit(const char16_t* what, std::int64_t n, const char16_t* unit) {
  return String(what) + u": the limit of " + IntToStr(n) + u" " + unit + u" is exceeded";
}

// Moves what lies at Offset and after in From (a paragraph, run or group)
// into To, copying From's properties; an element that spans the offset is
// split in two.
void SplitInto(TNode& from, TNode& to, std::int64_t offset) {
  // Children that stay in From are gathered here; moved ones go straight to To.
  std::vector<TNodePtr> keep;
  std::int64_t c = 0;
  for (auto& ch : from.Children) {
    // Properties are copied to To and also kept in From, so both halves keep the same formatting.
    if (ch->Kind == TNodeKind::Props) {
      auto copy = Make(TNodeKind::Props);
      copy->Raw = ch->Raw;
      to.Children.push_back(std::move(copy));
      keep.push_back(std::move(ch));
      continue;
    }
    const std::int64_t len = ch->Length();
    // The element strictly spans the offset. Example: text "hello" starting at c = 2 with offset 4
    // keeps "he" and moves "llo".
    if (len > 0 && c < offset && c + len > offset) {
      TNodePtr second;
      if (ch->Kind == TNodeKind::Text) {
        second = Make(TNodeKind::Text);
        second->Text = ch->Text.substr(static_cast<std::size_t>(offset - c));
        ch->Text.resize(static_cast<std::size_t>(offset - c));
      } else {
        // A spanning run or group gets a sibling of the same kind, with the same closing and its
        // tag without identities, and is split recursively at the offset inside it.
        second = Make(ch->Kind);
        second->Raw = SplitTag(ch->Raw);
        second->Close = ch->Close;
        SplitInto(*ch, *second, offset - c);
      }
      keep.push_back(std::move(ch));
      to.Children.push_back(std::move(second));
    } else {
      // What takes no place stays before the offset, and a bookmark's end
      // at it stays with what it ends.
      const bool stays =
          len == 0 ? c < offset || (c == offset && ch->Kind == TNodeKind::BookmarkEnd) : c + len <= offset;
      (stays ? keep : to.Children).push_back(std::move(ch));
    }
    // Zero-width elements add nothing, so several can sit at the same position.
    c += len;
  }
  // Replaces the original vector, whose moved-from slots are now empty.
  from.Children = std::move(keep);
}

// The pieces of a text to insert: runs of characters, tabs, line breaks and
// paragraph marks.
struct TPiece {
  TNodeKind Kind;  // Text, Tab, Break or Paragraph
  String Text;
};

// Tab becomes Tab, vertical tab becomes Break, and CR, LF and CRLF each become one Paragraph.
// Other characters are joined into Text pieces. Example: "a\r\nb" gives Text "a", Paragraph, Text
// "b".
std::vector<TPiece> Pieces(StringView text) {
  std::vector<TPiece> out;
  auto add = [&](TNodeKind k) { out.push_back({k, String()}); };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\t') {
      add(TNodeKind::Tab);
    } else if (c == u'\v') {
      add(TNodeKind::Break);
    } else if (c == u'\r' || c == u'\n') {
      // CRLF is consumed as a single paragraph mark.
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      add(TNodeKind::Paragraph);
    } else {
      // A code point above 0xFFFF takes two UTF-16 units; together with the loop's own step, i
      // moves past both.
      const char32_t cp = CodePointAt(text, i);
      const std::size_t units = cp > 0xFFFF ? 2 : 1;
      // Characters not allowed in XML, and surrogates, are skipped and add nothing.
      if (XmlChar(cp) && !IsSurrogate(cp)) {
        if (out.empty() || out.back().Kind != TNodeKind::Text) add(TNodeKind::Text);
        out.back().Text.append(text.substr(i, units));
      }
      i += units - 1;
    }
  }
  return out;
}

// A place of one character in a paragraph: the run item (or the element
// outside runs) and the container and index of the element holding it at
// the paragraph's level.
struct TLeaf {
  // With a null Run, Item is unused and Host with HostIndex names the element itself.
  TNode* Run = nullptr;  // null: an element outside runs
  std::size_t Item = 0;
  TNode* Host = nullptr;
  std::size_t HostIndex = 0;
  // Start is the character's offset within the paragraph and Len the length of the leaf.
  std::int64_t Start = 0, Len = 0;
};

// Groups are walked into, so a leaf's Host may be a group rather than the paragraph. Each run
// child with length becomes one leaf. Any other element with length becomes one whole leaf.
// Zero-width nodes such as properties and bookmarks give none. Pos accumulates offsets across the
// calls.
void Leaves(TNode& container, std::int64_t& pos, std::vector<TLeaf>& out) {
  for (std::size_t i = 0; i < container.Children.size(); ++i) {
    TNode& ch = *container.Children[i];
    if (ch.Kind == TNodeKind::Run) {
      for (std::size_t j = 0; j < ch.Children.size(); ++j) {
        const std::int64_t len = ch.Children[j]->Length();
        if (len == 0) continue;
        out.push_back({&ch, j, &container, i, pos, len});
        pos += len;
      }
    } else if (ch.Kind == TNodeKind::Group) {
      Leaves(ch, pos, out);
    } else if (const std::int64_t len = ch.Length(); len > 0) {
      out.push_back({nullptr, 0, &container, i, pos, len});
      pos += len;
    }
  }
}

// Puts Item into a run's text node at a character offset, joining texts.
void IntoText(TNode& run, std::size_t index, std::int64_t offset, TNodePtr item) {
  // A text item is merged into the string. Any other item goes before the text at offset 0, after
  // it at the end, and in the middle the text is cut around it. Example: "abcd" at offset 2 with a
  // Tab gives "ab", Tab, "cd".
  TNode& text = *run.Children[index];
  auto at = run.Children.begin() + static_cast<std::ptrdiff_t>(index);
  if (item->Kind == TNodeKind::Text) {
    text.Text.insert(static_cast<std::size_t>(offset), item->Text);
  } else if (offset == 0) {
    run.Children.insert(at, std::move(item));
  } else if (offset == static_cast<std::int64_t>(text.Text.size())) {
    run.Children.insert(at + 1, std::move(item));
  } else {
    auto rest = Make(TNodeKind::Text);
    rest->Text = text.Text.substr(static_cast<std::size_t>(offset));
    text.Text.resize(static_cast<std::size_t>(offset));
    // The earlier iterator is invalidated by the insert, so the returned one is used to place the
    // rest.
    at = run.Children.insert(at + 1, std::move(item));
    run.Children.insert(at + 1, std::move(rest));
  }
}

// Adds the length of everything before target in document order and returns true on reaching it,
// leaving c at target's start. If target is absent, c ends as the whole length.
bool FindPosition(const TNode& n, const TNode* target, std::int64_t& c) {
  if (&n == target) return true;
  if (n.Kind == TNodeKind::Paragraph || !IsBlockContainer(n.Kind)) {
    c += n.Length();
    return false;
  }
  for (const auto& ch : n.Children)
    if (FindPosition(*ch, target, c)) return true;
  // A row's end mark follows all of its cells.
  if (n.Kind == TNodeKind::Row) c += 1;
  return false;
}

// 0 found, 1 not yet, 2 a row's end mark.
int FindAnchor(TNode& n, std::int64_t pos, std::int64_t& c, TAnchor& out) {
  // Returns 0 when the position is found, 1 when it is not reached yet, and 2 when it falls on a
  // row's end mark.
  if (n.Kind == TNodeKind::Paragraph) {
    const std::int64_t len = n.Length();
    // The paragraph's range includes its own mark, so the largest offset found is Length() - 1.
    if (pos < c + len) {
      out = {&n, pos - c};
      return 0;
    }
    c += len;
    return 1;
  }
  if (!IsBlockContainer(n.Kind)) {
    c += n.Length();
    return 1;
  }
  for (auto& ch : n.Children)
    if (int r = FindAnchor(*ch, pos, c, out); r != 1) return r;
  if (n.Kind == TNodeKind::Row) {
    // Example: a row whose one cell holds "ab" covers positions 0 to 2 with the paragraph, and its
    // end mark sits at 3.
    if (pos == c) return 2;
    c += 1;
  }
  return 1;
}

// Name is matched with SameText. Found holds the bookmark's anchor once it is seen.
struct TBookmarkSearch {
  StringView Name;
  bool Pending = false;  // found between blocks: the next paragraph's start
  std::optional<TAnchor> Found;
};

// Off counts the paragraph's characters before the bookmark start, going into groups; every other
// child adds its whole length.
void SearchInline(TNode& container, TNode* para, std::int64_t& off, TBookmarkSearch& s) {
  for (auto& ch : container.Children) {
    if (s.Found) return;
    if (ch->Kind == TNodeKind::BookmarkStart && SameText(ch->Text, s.Name)) {
      s.Found = TAnchor{para, off};
      return;
    }
    if (ch->Kind == TNodeKind::Group) SearchInline(*ch, para, off, s);
    else off += ch->Length();
  }
}

// Walks the blocks in document order and stops as soon as a bookmark is found.
void SearchBlocks(TNode& n, TBookmarkSearch& s) {
  for (auto& ch : n.Children) {
    if (s.Found) return;
    if (ch->Kind == TNodeKind::Paragraph) {
      // A bookmark started between blocks anchors at the start of the next paragraph, even one
      // inside a later table.
      if (s.Pending) {
        s.Found = TAnchor{ch.get(), 0};
        return;
      }
      std::int64_t off = 0;
      SearchInline(*ch, ch.get(), off, s);
    } else if (ch->Kind == TNodeKind::BookmarkStart) {
      if (SameText(ch->Text, s.Name)) s.Pending = true;
    } else if (IsBlockContainer(ch->Kind)) {
      SearchBlocks(*ch, s);
    }
  }
}

// Returns the container that directly holds para. The number of tables passed on the way, for
// example 1 for a cell of a top-level table, is written to depth when it is given.
TNode* FindParent(TNode& n, const TNode& para, int tables, int* depth) {
  for (auto& ch : n.Children) {
    if (ch.get() == &para) {
      if (depth) *depth = tables;
      return &n;
    }
    if (ch->Kind != TNodeKind::Paragraph && IsBlockContainer(ch->Kind))
      if (TNode* p = FindParent(*ch, para, tables + (ch->Kind == TNodeKind::Table), depth)) return p;
  }
  return nullptr;
}

// Every cell (and the body) ends with a paragraph.
void EndWithParagraphs(TNode& n) {
  if (n.Kind == TNodeKind::Body || n.Kind == TNodeKind::Cell) {
    const TNode* last = LastSolid(n);
    if (!last || last->Kind != TNodeKind::Paragraph) {
      // After the last element that takes place; with none, a body's
      // paragraph goes before its section settings, a cell's after its
      // properties.
      std::size_t at = n.Kind == TNodeKind::Body ? 0 : n.Children.size();
      // The index just after the last element that takes place; 'at' keeps its default when last
      // is null.
      for (std::size_t i = 0; i < n.Children.size(); ++i)
        if (n.Children[i].get() == last) at = i + 1;
      // Example: a body of a table and then its section settings gets its paragraph between the
      // two.
      n.Children.insert(n.Children.begin() + static_cast<std::ptrdiff_t>(at), Make(TNodeKind::Paragraph));
    }
  }
  for (auto& ch : n.Children)
    if (ch->Kind != TNodeKind::Paragraph && IsBlockContainer(ch->Kind)) EndWithParagraphs(*ch);
}

// What splitting a paragraph adds, as counted against the limits: the new
// paragraph, its copied properties, and the second halves of the run and
// the groups the split goes through (a bound: the halves are few).
constexpr std::int64_t kSplitElements = 8;

// Counts the node and all of its descendants, so Elements includes the body itself.
std::int64_t CountNodes(const TNode& n) {
  std::int64_t s = 1;
  for (const auto& c : n.Children) s += CountNodes(*c);
  return s;
}

// The text width of the page the section settings give, in twentieths of a point.
std::int64_t TextWidth(const TNode& body) {
  // The defaults match the section settings MakeNew writes. Each section found overrides them, so
  // the last one wins.
  std::int64_t page = 11906, left = 1134, right = 1134;
  for (const auto& ch : body.Children) {
    if (ch->Kind != TNodeKind::Kept) continue;
    TTagScanner tags(ch->Raw);
    TTag t;
    if (!tags.Next(t) || t.Local != "sectPr") continue;
    // Only plain digit strings under 9 characters are read, so stoll cannot overflow; signs,
    // decimals and empty values keep the value already held.
    auto number = [](const std::optional<std::string>& v, std::int64_t& out) {
      if (v && !v->empty() && v->size() < 9 && v->find_first_not_of("0123456789") == std::string::npos)
        out = std::stoll(*v);
    };
    while (tags.Next(t)) {
      if (t.Closing) continue;
      const std::string_view tag = std::string_view(ch->Raw).substr(t.Begin, t.End - t.Begin);
      if (t.Local == "pgSz") number(TagAttr(tag, "w"), page);
      if (t.Local == "pgMar") {
        number(TagAttr(tag, "left"), left);
        number(TagAttr(tag, "right"), right);
      }
    }
  }
  // Example: a 12240 page with margins of 1440 gives 9360; any result below 1440 becomes 1440.
  return std::max<std::int64_t>(page - left - right, 1440);
}

// Elements of a paragraph's properties that come after its alignment.
bool AfterAlignment(std::string_view local) {
  // SetAlignment puts a new alignment before the first of these, keeping the properties in order.
  static constexpr std::string_view kAfter[] = {"textDirection", "textAlignment", "textboxTightWrap",
                                                "outlineLvl",    "divId",         "cnfStyle",
                                                "rPr",           "sectPr",        "pPrChange"};
  return std::find(std::begin(kAfter), std::end(kAfter), local) != std::end(kAfter);
}

}  // namespace

// Text counts UTF-16 units; properties, kept XML and bookmarks take no place.
std::int64_t TNode::Length() const {
  switch (Kind) {
    case TNodeKind::Text: return static_cast<std::int64_t>(Text.size());
    case TNodeKind::Tab:
    case TNodeKind::Break:
    case TNodeKind::Char: return 1;
    case TNodeKind::Props:
    case TNodeKind::Kept:
    case TNodeKind::BookmarkStart:
    case TNodeKind::BookmarkEnd: return 0;
    case TNodeKind::Paragraph:
    case TNodeKind::Row: return Sum(*this) + 1;
    default: return Sum(*this);
  }
}

namespace {
// The element a node made here is written as: a container or an empty one.
struct TElementName {
  // Empty marks elements written as a single self-closing tag.
  TNodeKind Kind;
  const char* Name;
  bool Empty;
};
constexpr TElementName kElementNames[] = {{TNodeKind::Paragraph, "p", false}, {TNodeKind::Table, "tbl", false},
                                          {TNodeKind::Row, "tr", false},      {TNodeKind::Cell, "tc", false},
                                          {TNodeKind::Run, "r", false},       {TNodeKind::Tab, "tab", true},
                                          {TNodeKind::Break, "br", true}};
// Kinds without a fixed element, such as Body, Group or Text, give null.
const TElementName* ElementName(TNodeKind kind) {
  for (const TElementName& e : kElementNames)
    if (e.Kind == kind) return &e;
  return nullptr;
}
}  // namespace

// Example: with the prefix "w:", Tab gives "<w:tab/>" and Paragraph gives "<w:p>"; other kinds
// give an empty string.
std::string DefaultOpen(const TDocument& Doc, TNodeKind Kind) {
  const TElementName* e = ElementName(Kind);
  return e ? '<' + Doc.Prefix + e->Name + (e->Empty ? "/>" : ">") : std::string();
}

// Self-closing elements and unknown kinds get no closing tag.
std::string DefaultClose(const TDocument& Doc, TNodeKind Kind) {
  const TElementName* e = ElementName(Kind);
  return e && !e->Empty ? "</" + Doc.Prefix + e->Name + '>' : std::string();
}

TDocument::TDocument() : Body(Make(TNodeKind::Body)) {}
TDocument::~TDocument() = default;

// A blank document: one empty paragraph followed by page settings.
std::shared_ptr<TDocument> TDocument::MakeNew() {
  auto d = std::make_shared<TDocument>();
  d->Head = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") +
            "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><w:body>";
  d->Tail = "</w:body></w:document>";
  d->Body->Children.push_back(Make(TNodeKind::Paragraph));
  auto section = Make(TNodeKind::Kept);
  section->Raw =
      "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1134\" w:right=\"1134\" w:bottom=\"1134\" "
      "w:left=\"1134\" w:header=\"567\" w:footer=\"567\" w:gutter=\"0\"/></w:sectPr>";
  d->Body->Children.push_back(std::move(section));
  d->Complete();
  return d;
}

// The missing end paragraphs are added before counting, so they are included in the totals. The
// body then holds a paragraph, and the selection starts at position 0.
void TDocument::Complete() {
  EndWithParagraphs(*Body);
  Elements = CountNodes(*Body);
  Characters = Body->Length();
  const TAnchor start = AnchorAt(0);
  Selection = Track(start, start);
}

// A paragraph no longer in the tree yields the whole length plus the offset.
std::int64_t TDocument::PositionOf(const TAnchor& At) const {
  std::int64_t c = 0;
  FindPosition(*Body, At.Para, c);
  return c + At.Offset;
}

TAnchor TDocument::AnchorAt(std::int64_t Position) const {
  TAnchor a;
  std::int64_t c = 0;
  // A negative position is reported as lying outside the document.
  const int r = Position < 0 ? 1 : FindAnchor(*Body, Position, c, a);
  if (r == 2) throw TDocumentError{u"position " + IntToStr(Position) + u" is the end mark of a table row"};
  if (r == 1)
    throw TDocumentError{u"position " + IntToStr(Position) +
                         u" lies outside the document, whose last paragraph mark is at " + IntToStr(Characters - 1)};
  return a;
}

// Only weak pointers are kept and expired ones are pruned here. A range is moved by Shift and
// Split only while its caller still holds it.
std::shared_ptr<TLiveRange> TDocument::Track(TAnchor Start, TAnchor End) {
  ranges_.erase(std::remove_if(ranges_.begin(), ranges_.end(), [](const auto& w) { return w.expired(); }),
                ranges_.end());
  auto r = std::make_shared<TLiveRange>(TLiveRange{Start, End});
  ranges_.push_back(r);
  return r;
}

std::optional<TAnchor> TDocument::Bookmark(StringView Name) const {
  TBookmarkSearch s{Name, false, std::nullopt};
  SearchBlocks(*Body, s);
  // A bookmark at the end of the body, with no paragraph after it, anchors on the last line.
  if (!s.Found && s.Pending) return LastLine();
  return s.Found;
}

// Needs a paragraph directly in the body, as Complete ensures.
TAnchor TDocument::LastLine() const {
  TNode* last = nullptr;
  for (auto& ch : Body->Children)
    if (ch->Kind == TNodeKind::Paragraph) last = ch.get();
  std::vector<TLeaf> leaves;
  std::int64_t pos = 0;
  Leaves(*last, pos, leaves);
  std::int64_t line = 0;
  // The anchor goes just after the last line break, or to offset 0 if there is none.
  for (const TLeaf& l : leaves)
    if (l.Run && l.Run->Children[l.Item]->Kind == TNodeKind::Break) line = l.Start + 1;
  return {last, line};
}

// Both limits are checked before either total changes, and callers call this before touching the
// tree.
void TDocument::Count(std::int64_t AddElements, std::int64_t AddCharacters, const char16_t* What) {
  const TDocumentLimits& l = DocumentLimits();
  if (Characters + AddCharacters > l.Characters)
    throw TDocumentError{Limit(What, l.Characters, u"characters per document")};
  if (Elements + AddElements > l.Elements) throw TDocumentError{Limit(What, l.Elements, u"elements per document")};
  Elements += AddElements;
  Characters += AddCharacters;
}

// A paragraph removed since a range was made is no longer found.
TNode* TDocument::ParentOf(const TNode& Para, int* TableDepth) const {
  TNode* p = FindParent(*Body, Para, 0, TableDepth);
  if (!p) throw TDocumentError{u"the range's paragraph is no longer in the document"};
  return p;
}

// Anchors at or after Offset move, so one at the insertion point ends after the new text. Example:
// inserting 2 characters at 3 moves 3 to 5 and leaves 2.
void TDocument::Shift(const TNode& Para, std::int64_t Offset, std::int64_t By) {
  for (auto& w : ranges_) {
    auto r = w.lock();
    if (!r) continue;
    for (TAnchor* a : {&r->Start, &r->End})
      if (a->Para == &Para && a->Offset >= Offset) a->Offset += By;
  }
}

// Parent must directly hold Para. The totals are not updated here; callers count beforehand.
TNode* TDocument::Split(TNode& Parent, TNode& Para, std::int64_t Offset) {
  auto second = Make(TNodeKind::Paragraph);
  second->Raw = SplitTag(Para.Raw);
  second->Close = Para.Close;
  SplitInto(Para, *second, Offset);
  TNode* p2 = second.get();
  auto it =
      std::find_if(Parent.Children.begin(), Parent.Children.end(), [&](const auto& c) { return c.get() == &Para; });
  // The second half goes right after the first.
  Parent.Children.insert(it + 1, std::move(second));
  // Example: a split at 4 moves an anchor at 6 to offset 2 of the new paragraph.
  for (auto& w : ranges_) {
    auto r = w.lock();
    if (!r) continue;
    for (TAnchor* a : {&r->Start, &r->End})
      if (a->Para == &Para && a->Offset >= Offset) *a = {p2, a->Offset - Offset};
  }
  return p2;
}

// New content goes into the run of the character before the offset, taking its formatting. Failing
// that, it goes at the start of the run of the character at the offset. Otherwise a new run is
// made.
void TDocument::InsertInline(TNode& Para, std::int64_t Offset, std::unique_ptr<TNode> Item) {
  std::vector<TLeaf> leaves;
  std::int64_t pos = 0;
  Leaves(Para, pos, leaves);
  const TLeaf* before = nullptr;  // holds the character before the offset
  const TLeaf* at = nullptr;      // holds the character at it
  for (const TLeaf& l : leaves) {
    // Leaves do not overlap, so at most one ends at or spans the offset. At offset 0 there is
    // none.
    if (l.Start < Offset && Offset <= l.Start + l.Len) before = &l;
    if (l.Start == Offset && !at) at = &l;
  }
  auto isText = [](const TLeaf& l) { return l.Run->Children[l.Item]->Kind == TNodeKind::Text; };
  auto into = [&](TNode& host, std::size_t index) {
    host.Children.insert(host.Children.begin() + static_cast<std::ptrdiff_t>(index), std::move(Item));
  };
  // The offset may fall at the end of that text, which IntoText treats as appending.
  if (before && before->Run) {
    if (isText(*before)) IntoText(*before->Run, before->Item, Offset - before->Start, std::move(Item));
    else into(*before->Run, before->Item + 1);
    return;
  }
  if (at && at->Run) {
    if (isText(*at)) IntoText(*at->Run, at->Item, 0, std::move(Item));
    else into(*at->Run, at->Item);
    return;
  }
  // A new run wraps the item. It goes before the element at the offset, after the element before
  // it, or at the paragraph's end.
  auto run = Make(TNodeKind::Run);
  run->Children.push_back(std::move(Item));
  Item = std::move(run);
  if (at) into(*at->Host, at->HostIndex);
  else if (before) into(*before->Host, before->HostIndex + 1);
  else into(Para, Para.Children.size());
}

// All limits are checked before anything changes, so a rejected insert leaves the document
// untouched.
void TDocument::InsertText(TAnchor At, StringView Text, TNode* Parent) {
  const std::vector<TPiece> pieces = Pieces(Text);
  std::int64_t chars = 0;
  // Each tab, break or paragraph mark is one character.
  for (const TPiece& p : pieces) chars += p.Kind == TNodeKind::Text ? static_cast<std::int64_t>(p.Text.size()) : 1;
  // At most a run, an item and the second half of a split text per piece.
  std::int64_t elements = 3 * static_cast<std::int64_t>(pieces.size());
  // Each paragraph mark also costs a split.
  for (const TPiece& p : pieces)
    if (p.Kind == TNodeKind::Paragraph) elements += kSplitElements;
  Count(elements, chars, u"inserting text");
  TNode* para = At.Para;
  std::int64_t k = At.Offset;
  for (const TPiece& p : pieces) {
    if (p.Kind == TNodeKind::Paragraph) {
      // Looked up once: every half made by a split has the same parent.
      if (!Parent) Parent = ParentOf(*para);
      // Text after the mark continues at the start of the new paragraph.
      para = Split(*Parent, *para, k);
      k = 0;
      continue;
    }
    auto item = Make(p.Kind);
    item->Text = p.Text;
    const std::int64_t len = item->Length();
    InsertInline(*para, k, std::move(item));
    // Moves live anchors, including the selection, past the inserted item.
    Shift(*para, k, len);
    k += len;
  }
}

// The new end mark is one character.
void TDocument::InsertParagraph(TAnchor At) {
  Count(kSplitElements, 1, u"TypeParagraph");
  Split(*ParentOf(*At.Para), *At.Para, At.Offset);
}

TNode* TDocument::AddParagraphAtEnd() {
  TNode* last = nullptr;
  for (auto& ch : Body->Children)
    if (ch->Kind == TNodeKind::Paragraph) last = ch.get();
  Count(kSplitElements, 1, u"Paragraphs.Add");
  // Splitting at the mark moves no characters. The new paragraph after the last gets copies of its
  // properties and any zero-width nodes at the end.
  return Split(*Body, *last, last->Length() - 1);
}

TNode* TDocument::AddTable(TAnchor At, std::int64_t Rows, std::int64_t Columns) {
  const TDocumentLimits& l = DocumentLimits();
  if (Rows < 1 || Columns < 1)
    throw TDocumentError{u"Tables.Add: a table of " + IntToStr(Rows) + u" x " + IntToStr(Columns) +
                         u" cells cannot be made; it needs a row and a column at least"};
  // Dividing instead of multiplying avoids overflow. Example: a limit of 100 with 7 columns allows
  // 14 rows, which is 98 cells.
  if (Rows > l.CellsPerTable / Columns) throw TDocumentError{Limit(u"Tables.Add", l.CellsPerTable, u"cells per table")};
  int depth = 0;
  TNode* parent = ParentOf(*At.Para, &depth);
  // The new table is one level deeper than the tables around the paragraph.
  if (depth + 1 > l.TableNesting)
    throw TDocumentError{Limit(u"Tables.Add", l.TableNesting, u"tables inside table cells")};
  // A table, its properties, grid, rows and cells with their paragraphs,
  // and the second half of a split paragraph.
  Count(3 + Rows * (1 + 2 * Columns) + kSplitElements, Rows * (Columns + 1) + (At.Offset > 0 ? 1 : 0), u"Tables.Add");

  // Example of the totals checked above: 2 rows by 3 columns need 3 + 2 × 7 + 8 = 25 elements and
  // 2 × 4 = 8 characters, plus one when the paragraph is split.
  const std::string& w = Prefix;
  // Columns share the text width. Example: 9638 over 3 columns gives 3212 each.
  const std::int64_t width = std::max<std::int64_t>(TextWidth(*Body) / Columns, 1);
  auto table = Make(TNodeKind::Table);
  auto props = Make(TNodeKind::Props);
  std::string borders;
  // Strict documents name the side borders start and end.
  for (const char* side : {"top", Strict ? "start" : "left", "bottom", Strict ? "end" : "right", "insideH", "insideV"})
    borders +=
        '<' + w + side + ' ' + w + "val=\"single\" " + w + "sz=\"4\" " + w + "space=\"0\" " + w + "color=\"auto\"/>";
  props->Raw = '<' + w + "tblPr><" + w + "tblW " + w + "w=\"0\" " + w + "type=\"auto\"/><" + w + "tblBorders>" +
               borders + "</" + w + "tblBorders></" + w + "tblPr>";
  table->Children.push_back(std::move(props));
  auto grid = Make(TNodeKind::Kept);
  grid->Raw = '<' + w + "tblGrid>";
  const std::string column = '<' + w + "gridCol " + w + "w=\"" + std::to_string(width) + "\"/>";
  for (std::int64_t c = 0; c < Columns; ++c) grid->Raw += column;
  grid->Raw += "</" + w + "tblGrid>";
  table->Children.push_back(std::move(grid));
  // Room for the rows plus the properties and grid.
  table->Children.reserve(static_cast<std::size_t>(Rows) + 2);
  for (std::int64_t r = 0; r < Rows; ++r) {
    auto row = Make(TNodeKind::Row);
    row->Children.reserve(static_cast<std::size_t>(Columns));
    for (std::int64_t c = 0; c < Columns; ++c) {
      auto cell = Make(TNodeKind::Cell);
      cell->Children.push_back(Make(TNodeKind::Paragraph));
      row->Children.push_back(std::move(cell));
    }
    table->Children.push_back(std::move(row));
  }
  TNode* made = table.get();
  // At offset 0 the table goes before the paragraph. Otherwise the paragraph is split and the
  // table goes between the halves.
  TNode* before = At.Offset == 0 ? At.Para : Split(*parent, *At.Para, At.Offset);
  auto it =
      std::find_if(parent->Children.begin(), parent->Children.end(), [&](const auto& c) { return c.get() == before; });
  parent->Children.insert(it, std::move(table));
  return made;
}

// Alignment must be 0, 1 or 2, which index the value names.
void TDocument::SetAlignment(TNode& Para, int Alignment) {
  static constexpr const char* kTransitional[] = {"left", "center", "right"};
  static constexpr const char* kStrict[] = {"start", "center", "end"};
  const std::string jc =
      '<' + Prefix + "jc " + Prefix + "val=\"" + (Strict ? kStrict : kTransitional)[Alignment] + "\"/>";
  // Without properties as the first child, a new one holding only the alignment is added and
  // counted as one element.
  if (Para.Children.empty() || Para.Children.front()->Kind != TNodeKind::Props) {
    Count(1, 0, u"ParagraphFormat.Alignment");
    auto props = Make(TNodeKind::Props);
    props->Raw = '<' + Prefix + "pPr>" + jc + "</" + Prefix + "pPr>";
    Para.Children.insert(Para.Children.begin(), std::move(props));
    return;
  }
  std::string& raw = Para.Children.front()->Raw;
  TTagScanner tags(raw);
  TTag t;
  if (!tags.Next(t)) return;
  // A self-closing properties tag is opened up. Example: "<w:pPr/>" becomes "<w:pPr><w:jc
  // .../></w:pPr>".
  if (t.SelfClosing) {
    std::string open = raw.substr(0, t.End - 2);
    while (!open.empty() && open.back() == ' ') open.pop_back();
    raw = open + '>' + jc + "</" + std::string(t.QName) + '>' + raw.substr(t.End);
    return;
  }
  // An existing alignment is replaced. Otherwise the new one goes before the first child that must
  // follow it, or before the closing tag at depth 0.
  while (tags.Next(t)) {
    if (t.Depth == 0 && t.Closing) {
      raw.insert(t.Begin, jc);
      return;
    }
    if (t.Depth != 1 || t.Closing) continue;
    if (t.Local == "jc") {
      std::size_t end = t.End;
      if (!t.SelfClosing) {
        TTag e;
        // Skips to the alignment element's own closing tag.
        while (tags.Next(e) && !(e.Closing && e.Depth == 1)) {
        }
        end = e.End;
      }
      raw.replace(t.Begin, end - t.Begin, jc);
      return;
    }
    if (AfterAlignment(t.Local)) {
      raw.insert(t.Begin, jc);
      return;
    }
  }
}

// Missing properties or alignment, and every other value, read as 0.
int TDocument::Alignment(const TNode& Para) const {
  if (Para.Children.empty() || Para.Children.front()->Kind != TNodeKind::Props) return 0;
  const std::string& raw = Para.Children.front()->Raw;
  TTagScanner tags(raw);
  TTag t;
  while (tags.Next(t)) {
    if (t.Depth != 1 || t.Closing || t.Local != "jc") continue;
    const auto v = TagAttr(std::string_view(raw).substr(t.Begin, t.End - t.Begin), "val");
    // "right" and "end" both read as 2, matching the transitional and strict names.
    if (v == "center") return 1;
    if (v == "right" || v == "end") return 2;
    return 0;
  }
  return 0;
}

// The last paragraph in the cell, searched from the end.
TNode& TDocument::CellParagraph(TNode& Cell) {
  for (auto it = Cell.Children.rbegin(); it != Cell.Children.rend(); ++it)
    if ((*it)->Kind == TNodeKind::Paragraph) return **it;
  // A cell with no paragraph gets one, counted as one element and one character for its mark.
  Count(1, 1, u"a cell's paragraph");
  Cell.Children.push_back(Make(TNodeKind::Paragraph));
  return *Cell.Children.back();
}

// Collects depth first in document order, including paragraphs inside tables, but does not look
// inside paragraphs.
void TDocument::Paragraphs(TNode& Node, std::vector<TNode*>& Out) {
  for (auto& ch : Node.Children) {
    if (ch->Kind == TNodeKind::Paragraph) Out.push_back(ch.get());
    else if (IsBlockContainer(ch->Kind)) Paragraphs(*ch, Out);
  }
}

}  // namespace fw::word
