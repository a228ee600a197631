// Rich text: a document of paragraphs holding runs of UTF-16 text, each run
// with a character format, read from RTF or plain text, laid out in twips
// (1440 per inch) and drawn through the text output of this layer
// (CreateFontIndirectW and ExtTextOutW), so the project's font mapping
// applies and a recording DC records every run. The rich edit control
// (platform/ui, "RICHEDIT20W") keeps its text in one of these.
//
// Positions. The characters of a document are numbered from 0: the text of
// each paragraph, then one character for the break to the next paragraph
// (the last paragraph has none). Length() counts them all. A line break
// inside a paragraph (RTF \line) is one character, kLineBreakChar; a
// picture or object (a \pict or \object group) is one character,
// kAnchorChar, with its TAnchor in the paragraph. Plain text (PlainText)
// gives paragraph and line breaks as CR LF and leaves objects out.
//
// Reading RTF never fails; whatever cannot be understood is left out:
//  - groups keep their character and paragraph state; \rtf1, \ansi,
//    \ansicpgN, \deffN, \uc, \fonttbl (\fcharsetN mapped to a code page:
//    136 Big5 950, 134 936, 128 932, 129 949, 0 1252, 1 the platform's
//    ANSI code page, 2 symbols through the Symbol font's table (\'b7 is
//    U+2022; bytes it lacks as U+F0xx), the other Windows character sets
//    to theirs; \cpgN overrides; \fprqN the pitch), \colortbl (an empty
//    entry is the automatic colour);
//  - \pard \par \line \tab \plain \b \i \ul (and its dotted, double and word
//    forms) \ulnone \strike \protect \fN \fsN \cfN \cbN \highlightN \super
//    \sub \nosupersub \upN \dnN \ql \qc \qr \qj \liN \riN \fiN (indents
//    clamped to +-kMaxIndent) \sbN \saN \slN with \slmultN (the line
//    rules) \txN \pagebb; \page ends the paragraph and starts the next on
//    a new page; \uN with \ucN; \'hh bytes (consecutive ones decoded
//    together in the current font's code page, so a Big5 pair is one
//    character; what decodes to nothing is U+FFFD); \\ \{ \} \~ (no-break
//    space) \_ (non-breaking hyphen) and the quote, dash and bullet
//    symbols; \- is dropped;
//  - \loch, \hich and \dbch name the kind of characters that follows
//    (low-ANSI, high-ANSI, double-byte); the associated words \ab \ai \aul
//    (and its dotted, double and word forms) \aulnone \astrike \afN \afsN
//    \acfN \aupN \adnN give the kind named last its own properties, and a
//    plain word after a kind is that kind's too (\dbch\f2 names the
//    double-byte font). Characters of a double-byte script (CJK, kana,
//    hangul, full-width forms) take the double-byte kind's properties,
//    other characters those of the kind named last; bytes decode in the
//    code page of that kind's font. Without a kind named, or after \rtlch
//    (right-to-left text's), an associated word does nothing; \plain and
//    the end of the group forget them all;
//  - bullets and numbers from \pn groups (\pnlvlblt, \pnlvlbody,
//    \pnlvlcont, \pndec \pnlcltr \pnucltr \pnlcrm \pnucrm, \pnstartN,
//    \pnindentN, \pntxtb and \pntxta giving the style); \pntext, the
//    fallback of other readers, is skipped; a paragraph of a list (\lsN)
//    without a \pn group takes the kind and start of its list's first
//    level (\listtable, \listoverridetable);
//  - \* groups and the destinations without text (headers, footers,
//    notes, style sheet, information...) are skipped, a field shows its
//    result; \pict and \object groups become anchors holding their bytes
//    as read from the control word to the closing brace, behind the
//    group's own "{" (a character above U+00FF, possible only in text
//    input, as UTF-8), and what they describe (TObjectInfo); a picture or
//    object whose group never closes is left out, so an anchor written
//    back never swallows what follows it, and so is an \object without
//    \objdata; \binN skips N bytes within the input;
//    table cells are separated by a tab and rows end paragraphs;
//  - unknown control words are ignored; a missing closing brace ends the
//    text, and reading stops at the brace that closes the outermost group;
//  - groups nested deeper than kMaxRtfDepth are read flat; numbers are
//    clamped: sizes to kMinFontTwips..kMaxFontTwips, offsets to +-kMaxOffset,
//    colour components to 0..255, paragraph formats as ClampedParaFormat,
//    picture sizes and scales as TObjectInfo; a font or colour index that
//    the tables do not hold takes the default;
//  - a final \par with nothing after it ends the document rather than
//    starting an empty paragraph;
//  - control characters other than tab and line break are dropped, and
//    an unpaired surrogate or a \uN beyond 16 bits becomes U+FFFD.
// Properties RTF does not set come from the document's default format.
//
// Layout. Lines break where they would grow wider than the room between
// the paragraph's indents: after blanks and tabs, on either side of an
// object, and between characters where TextBreakAllowed allows it (so
// Chinese wraps); a word wider than the line breaks between characters; a
// line break character ends its line. Widths are measured at a fixed
// resolution in twips, never on the device drawn on, so a text breaks the
// same on the screen, at 192 dpi and on a print DC. A line is as high as
// the tallest font or object on it (raised and lowered text included; an
// object stands on the baseline); an empty paragraph as high as its end
// mark's font. The line rule sets a line's room from that height, the
// extra (or, exactly ruled, the lack) above the text; space before and
// after a paragraph belongs to its first and last line. The first line
// starts at the left indent plus the first-line indent, the others at the
// left indent (never left of the layout's edge). Tabs stop at the
// paragraph's stops, then every kDefaultTabTwips after the last of them,
// measured from the layout's left; on a first line with a hanging indent
// the indent is a stop too. A bullet or number stands at the first line's
// start, the text after it at the left indent when the marker fits before
// it, else at the next tab stop after the marker and NumberingTab; the
// count runs along consecutive paragraphs numbered alike. Justified lines
// but a paragraph's last (or one a line break ends) spread the spare width
// evenly over the places they could break after their last tab (after
// blanks, between CJK characters). Super- and subscript text is two
// thirds of its size, raised by a third of the size or lowered by a fifth.
//
// Drawing puts each line at its place converted to device units with the
// DC's resolution (96 dpi when it reports none), on the baseline of its
// fonts, in the DC's MM_TEXT units, and every character where the layout
// put it (not where the device font's own advances would), so a line never
// runs past the width it was laid out in. The background is never filled: text
// is drawn over what is there, except behind runs with a background colour.
// Pictures that decode are drawn through the platform's pictures in their
// boxes; other pictures and objects as a frame of the box.
#pragma once

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Sets.h"
#include "platform/graphics/Gdi.h"

class TGraphic;
class TPrinter;

namespace gdi::rich {

constexpr Integer kTwipsPerInch = 1440;
constexpr Integer kMinFontTwips = 20;     // 1 point
constexpr Integer kMaxFontTwips = 32760;  // 1638 points
constexpr Integer kMaxOffset = 32760;     // raised or lowered text, twips
constexpr Integer kDefaultTabTwips = 720;
constexpr Integer kMaxRtfDepth = 256;
constexpr Integer kMaxIndent = 31680;  // 22 inches, twips
constexpr Char kAnchorChar = 0xFFFC;
constexpr Char kLineBreakChar = 0x000B;
constexpr Integer kMaxTabs = 32;
constexpr Integer kMaxSpacing = 31680;      // space before, after and between lines, twips
constexpr Integer kMaxObjectTwips = 31680;  // a picture's or object's side, 22 inches
constexpr Integer kMaxScale = 1000;         // picture scales, percent (at least 1)

enum class TParaAlign : Byte { Left, Center, Right, Justify };
enum class TScript : Byte { Normal, Super, Sub };

// A character format. The face is a Windows face name (empty: the default
// font); sizes and the offset are twips, a positive offset raises the text.
// An automatic colour draws in the system's window text colour; an
// automatic background draws none.
struct TCharFormat {
  String Face;
  Byte CharSet = DEFAULT_CHARSET;
  Integer Size = 200;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  bool AutoColor = true;
  COLORREF Color = 0;
  bool AutoBackColor = true;
  COLORREF BackColor = 0;
  Integer Offset = 0;
  TScript Script = TScript::Normal;
  // Text the user may not change without the owner's consent (the control
  // asks before every change that touches it).
  bool Protected = false;
  // The font's pitch (DEFAULT_PITCH, FIXED_PITCH or VARIABLE_PITCH).
  Byte Pitch = DEFAULT_PITCH;
  friend bool operator==(const TCharFormat&, const TCharFormat&) = default;
};

// The fields of a format, for asking which agree over a range and for
// changing some of them.
enum class TFormatField {
  Face,
  CharSet,
  Size,
  Bold,
  Italic,
  Underline,
  StrikeOut,
  Color,
  BackColor,
  Offset,
  Script,
  Protected,
  Pitch
};
using TFormatFields = TSet<TFormatField>;
constexpr TFormatFields kAllFormatFields = TFormatFields::FromInt((1u << 13) - 1);

// ---- Paragraph formats ----

// Numbering kinds, valued as the rich edit control's numbering codes: a
// bullet, arabic numbers, letters, roman numbers, or a sequence of
// characters counting up from the character NumberingStart names.
enum class TNumbering : Byte { None, Bullet, Arabic, LowerLetter, UpperLetter, LowerRoman, UpperRoman, CharSequence };
// What surrounds a number (the control's numbering styles): "1)", "(1)",
// "1.", "1", or no marker at all while the count goes on.
constexpr Word kNumberParen = 0x000, kNumberParens = 0x100, kNumberPeriod = 0x200, kNumberPlain = 0x300,
               kNumberNone = 0x400;

// Line spacing: single, one and a half, double, at least LineSpacing
// twips, exactly LineSpacing twips, or LineSpacing / 20 lines.
enum class TLineRule : Byte { Single, OneAndHalf, Double, AtLeast, Exactly, Multiple };

// A paragraph's format. Indents are twips: from the left edge to the
// paragraph's lines, from the right edge, and the first line's further
// indent (negative: hanging, where a bullet or number stands). Tabs are
// twips from the left edge, ascending, at most kMaxTabs (none: every
// kDefaultTabTwips). PageBreakBefore: page formatting starts a new page
// with this paragraph.
struct TParaFormat {
  TParaAlign Align = TParaAlign::Left;
  Integer LeftIndent = 0, RightIndent = 0, FirstIndent = 0;
  Integer SpaceBefore = 0, SpaceAfter = 0;
  TLineRule LineRule = TLineRule::Single;
  Integer LineSpacing = 0;
  TNumbering Numbering = TNumbering::None;
  Integer NumberingStart = 1;
  Word NumberingStyle = kNumberPeriod;
  Integer NumberingTab = 0;  // twips from the marker to the text, at least
  bool PageBreakBefore = false;
  std::vector<Integer> Tabs;
  friend bool operator==(const TParaFormat&, const TParaFormat&) = default;
};

enum class TParaField {
  Align,
  LeftIndent,
  RightIndent,
  FirstIndent,
  SpaceBefore,
  SpaceAfter,
  LineSpacing,  // the rule with its value
  Numbering,
  NumberingStart,
  NumberingStyle,
  NumberingTab,
  PageBreakBefore,
  Tabs
};
using TParaFields = TSet<TParaField>;
constexpr TParaFields kAllParaFields = TParaFields::FromInt((1u << 13) - 1);

// F with every value in its range: indents to +-kMaxIndent, spacing to
// 0..kMaxSpacing, tabs sorted, without duplicates or positions outside
// 1..kMaxIndent, cut to kMaxTabs; a multiple of 1, 1.5 or 2 lines is that
// rule, and a line rule that needs a value and has none is single.
TParaFormat ClampedParaFormat(TParaFormat F);
// Base with the Fields of F, clamped.
TParaFormat MergeParaFormat(const TParaFormat& Base, const TParaFormat& F, TParaFields Fields);

// The marker of the Ordinal-th paragraph (from 0) of a run of numbered
// paragraphs: "\u2022" for a bullet, the number in its kind and style
// ("3.", "(c)", "iv)", "IV"), empty for none or kNumberNone.
String MarkerText(const TParaFormat& F, Integer Ordinal);

// Base with the Fields of F (the size and offset clamped to their ranges).
TCharFormat MergeFormat(const TCharFormat& Base, const TCharFormat& F, TFormatFields Fields);

// The tables as RTF gave them (kept for writing the text back).
struct TFontEntry {
  Integer Number = 0;  // \fN
  String Name;
  Byte CharSet = DEFAULT_CHARSET;
  Byte Pitch = DEFAULT_PITCH;  // \fprqN
  Cardinal CodePage = 0;  // what its bytes decode with
};
struct TColorEntry {
  bool Auto = true;
  COLORREF Color = 0;
};

// ---- Pictures and objects ----

// The data kinds of a picture: a device-independent bitmap, a Windows
// bitmap, PNG, JPEG, a Windows metafile, an enhanced metafile.
enum class TPictureKind : Byte { None, Dib, Bitmap, Png, Jpeg, Metafile, EnhMetafile };

// What a picture or object group says about itself. Sizes are twips and
// clamped to kMaxObjectTwips, scales to 1..kMaxScale percent.
struct TObjectInfo {
  bool IsObject = false;                 // an \object group, else a \pict
  TPictureKind Picture = TPictureKind::None;  // the \pict's, or the object's \result picture's
  Integer PicWidth = 0, PicHeight = 0;   // \picw \pich: pixels for bitmaps, 0.01 mm for metafiles
  Integer GoalWidth = 0, GoalHeight = 0; // \picwgoal \pichgoal (0: not given)
  Integer ScaleX = 100, ScaleY = 100;    // \picscalex \picscaley
  Integer ObjWidth = 0, ObjHeight = 0;   // \objw \objh
  String ClassName;                      // \objclass
  Integer BitsPerPixel = 0, WidthBytes = 0;  // a Windows bitmap's \wbmbitspixel \wbmwidthbytes
  bool HasData = false;                  // an object's \objdata holds bytes
};

// A picture or OLE object, at a position of its paragraph (where the
// paragraph's text holds kAnchorChar): its group's bytes as read, written
// back as they are, and what they describe.
struct TAnchor {
  Integer Pos = 0;
  std::string Bytes;
  TObjectInfo Info;
  // The picture's data (hex or \binN decoded; an object's \result
  // picture's), and an object's \objdata bytes.
  std::string PictureData() const;
  std::string ObjectData() const;
  // The picture decoded through the platform's pictures (a bitmap, PNG or
  // JPEG), made on first use and kept; nullptr for metafiles and data that
  // does not decode, which are drawn as a frame.
  const TGraphic* Picture() const;
  // The size it is drawn at, twips: an object's \objw x \objh when
  // given, else the picture's goal size, else its \picw x \pich (pixels
  // at 96 dpi, or 0.01 mm for metafiles), else the decoded picture's
  // pixels, else an inch square; scaled, each side 1..kMaxObjectTwips.
  TSize Extent() const;

 private:
  mutable std::shared_ptr<TGraphic> picture_;
  mutable bool decoded_ = false;
};

// An anchor from a group's bytes ("{\pict ...}" or "{\object ...}"), its
// information read from them.
TAnchor ParseAnchor(std::string Bytes);
// A picture group holding Data (written as hex) with its sizes: pixels
// (\picw \pich) and the size it is shown at in twips (\picwgoal \pichgoal).
TAnchor MakePictureAnchor(TPictureKind Kind, std::string_view Data, Integer PixelWidth, Integer PixelHeight,
                          Integer GoalWidth, Integer GoalHeight);

struct TRun {
  Integer Length = 0;
  Integer Format = 0;  // index into the document's formats
};

struct TParagraph {
  String Text;
  std::vector<TRun> Runs;  // cover Text exactly, no empty runs
  Integer EndFormat = 0;   // the format of the paragraph's end mark
  Integer Para = 0;        // index into the document's paragraph formats
  std::vector<TAnchor> Anchors;  // in position order
};

struct TDocumentAccess;

// Running sums over a sequence of values (not negative) that grows and
// shrinks anywhere: the values kept in chunks of a few hundred with running
// sums over the chunks' counts and totals, so that reading a sum, finding
// where a sum is reached, changing a value and inserting or erasing a few
// values cost about the same at any length. The document's paragraph
// starts and the live layout's line counts and heights live in these.
class TRunningSums {
 public:
  void Assign(const std::vector<Integer>& Values);
  std::size_t Size() const { return size_; }
  Integer Total() const { return total_; }
  // The sum of the first Count values (all of them past the end).
  Integer Sum(std::size_t Count) const;
  // How many leading values add up to at most Limit.
  std::size_t CountWithin(Integer Limit) const;
  // Value I grows by Delta.
  void Add(std::size_t I, Integer Delta);
  // Count zeros before value At (At = Size(): at the end), and Count
  // values from At on taken out.
  void Insert(std::size_t At, std::size_t Count);
  void Erase(std::size_t At, std::size_t Count);

 private:
  static constexpr std::size_t kChunk = 128;
  // The chunk holding value I (or the end) and I's place in it.
  std::pair<std::size_t, std::size_t> Locate(std::size_t I) const;
  // The running sums over the chunks made again (empty chunks dropped,
  // and everything chunked afresh when the chunks have grown small).
  void Rechunk();
  std::vector<std::vector<Integer>> chunks_;
  std::vector<Integer> counts_, sums_;  // Fenwick trees over the chunks
  std::size_t size_ = 0;
  Integer total_ = 0;
};

// A paragraph held behind a pointer, so that adding or removing paragraphs
// moves pointers rather than paragraphs; copied whole. Made empty it holds
// none (a free place of a TGapSequence).
// A sequence with a gap of free places where it was last changed, so that
// inserting or erasing near the last change moves only the items between
// the two places, whatever the length; items are found by index as in a
// vector. The free places hold default-made items.
template <class T>
class TGapSequence {
 public:
  std::size_t size() const { return items_.size() - gap_; }
  bool empty() const { return size() == 0; }
  T& operator[](std::size_t I) { return items_[I < at_ ? I : I + gap_]; }
  const T& operator[](std::size_t I) const { return items_[I < at_ ? I : I + gap_]; }
  void clear() {
    items_.clear();
    at_ = gap_ = 0;
  }
  void push_back(T Item) { insert(size(), &Item, 1); }
  // Count items from Items moved in before index At.
  void insert(std::size_t At, T* Items, std::size_t Count) {
    MoveGap(At);
    if (gap_ < Count) {
      // Room for these and as many again as a fraction of the length.
      const std::size_t more = Count - gap_ + size() / 16 + 16;
      std::vector<T> room(more);
      items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at_ + gap_), std::make_move_iterator(room.begin()),
                    std::make_move_iterator(room.end()));
      gap_ += more;
    }
    for (std::size_t i = 0; i < Count; ++i) items_[at_ + i] = std::move(Items[i]);
    at_ += Count;
    gap_ -= Count;
  }
  void erase(std::size_t At, std::size_t Count) {
    MoveGap(At);
    for (std::size_t i = 0; i < Count; ++i) items_[at_ + gap_ + i] = T();
    gap_ += Count;
  }

 private:
  // The gap moved to start before index At.
  void MoveGap(std::size_t At) {
    if (At < at_)
      std::move_backward(items_.begin() + static_cast<std::ptrdiff_t>(At),
                         items_.begin() + static_cast<std::ptrdiff_t>(at_),
                         items_.begin() + static_cast<std::ptrdiff_t>(at_ + gap_));
    else if (At > at_)
      std::move(items_.begin() + static_cast<std::ptrdiff_t>(at_ + gap_),
                items_.begin() + static_cast<std::ptrdiff_t>(At + gap_), items_.begin() + static_cast<std::ptrdiff_t>(at_));
    at_ = At;
  }
  std::vector<T> items_;
  std::size_t at_ = 0, gap_ = 0;
};

class TParagraphBox {
 public:
  TParagraphBox() = default;
  explicit TParagraphBox(TParagraph P) : p_(std::make_unique<TParagraph>(std::move(P))) {}
  TParagraphBox(const TParagraphBox& B) : p_(B.p_ ? std::make_unique<TParagraph>(*B.p_) : nullptr) {}
  TParagraphBox(TParagraphBox&&) noexcept = default;
  TParagraphBox& operator=(const TParagraphBox& B) {
    if (this != &B) p_ = B.p_ ? std::make_unique<TParagraph>(*B.p_) : nullptr;
    return *this;
  }
  TParagraphBox& operator=(TParagraphBox&&) noexcept = default;
  TParagraph& operator*() const { return *p_; }
  TParagraph* operator->() const { return p_.get(); }

 private:
  std::unique_ptr<TParagraph> p_;
};

// The document. Paragraph starts live in an index (TRunningSums) that a
// change of length inside paragraphs, and adding or removing a few
// paragraphs, update at a cost that hardly grows with the document; the
// paragraphs themselves are held behind pointers. Positions are clamped
// into the document everywhere.
class TDocument {
 public:
  explicit TDocument(const TCharFormat& Defaults = TCharFormat());

  // The format of an empty document and of plain text loaded into it, and
  // the base that RTF changes. Setting it changes no text.
  const TCharFormat& DefaultFormat() const { return defaults_; }
  void SetDefaultFormat(const TCharFormat& F);

  // One empty paragraph in the default format; the tables are emptied.
  void Clear();
  // CR, LF and CR LF end paragraphs; other control characters but tab are
  // dropped.
  void SetPlainText(StringView Text);

  Integer Length() const;
  String PlainText() const;
  // Changes with every change of the text or its formats, to a value no
  // other document has had (so a copy's version never matches another's
  // layout).
  Integer Version() const { return version_; }

  // What a change did to the paragraphs: Removed of them from First on
  // were replaced by Added (a change inside paragraphs replaces them by
  // themselves). Kept for the last kJournalSize changes, so a layout can
  // lay out again only what changed.
  struct TParaChange {
    Integer Before = 0;  // the version the change started from
    Integer First = 0, Removed = 0, Added = 0;
  };
  static constexpr std::size_t kJournalSize = 64;
  // The changes that lead from Version to this one, in order; false when
  // they are not known (too old, another document's version, or a change
  // of everything, such as reading or clearing).
  bool ChangesSince(Integer Version, std::vector<TParaChange>& Out) const;
  // While kept, the journal holds every change rather than the last
  // kJournalSize, so a batch of edits whose layout waits for the batch's
  // end lays out only what they changed; let go, it keeps the last
  // kJournalSize again.
  void KeepJournal(bool Keep);

  Integer ParagraphCount() const { return static_cast<Integer>(paras_.size()); }
  const TParagraph& Paragraph(Integer I) const { return *paras_[static_cast<std::size_t>(I)]; }
  Integer ParagraphStart(Integer I) const;
  // The paragraph holding a position (a break belongs to the paragraph it
  // ends); positions are clamped into the document.
  Integer ParagraphOf(Integer Pos) const;
  // A paragraph's text as plain text (anchors left out, line breaks CR LF).
  String ParagraphPlainText(Integer I) const;
  // The character at Pos: a paragraph break reads as CR; 0 at the end.
  Char CharAt(Integer Pos) const;
  // The word around Pos: the run of characters above blank holding it (or
  // ending at it), else [Pos, Pos). A paragraph break ends a word.
  std::pair<Integer, Integer> WordRange(Integer Pos) const;

  Integer FormatCount() const { return static_cast<Integer>(formats_.size()); }
  const TCharFormat& Format(Integer Index) const { return formats_[static_cast<std::size_t>(Index)]; }
  // The format of the character at Pos (a break: its paragraph's end mark).
  const TCharFormat& FormatOfChar(Integer Pos) const;
  // What typing at Pos would get: the character before it, or at the start
  // of a paragraph the paragraph's first character (its end mark when it
  // is empty).
  TCharFormat FormatAt(Integer Pos) const;
  // The format of the first character of [From, To) and the fields every
  // character there shares (an empty range: FormatAt(From), all fields).
  TCharFormat RangeFormat(Integer From, Integer To, TFormatFields& Same) const;
  // Sets Fields of every character of [From, To) (breaks included) to
  // those of F.
  void ApplyFormat(Integer From, Integer To, const TCharFormat& F, TFormatFields Fields);

  // Protection: whether a change of [From, To) touches protected text. A
  // range does when one of its characters (a break: its end mark) is
  // protected; an insertion at a point does when what typing there would
  // get is protected.
  bool IsProtected(Integer From, Integer To) const;

  // Paragraph formats, pooled like character formats.
  Integer ParaFormatCount() const { return static_cast<Integer>(paraFormats_.size()); }
  const TParaFormat& ParaFormat(Integer Index) const { return paraFormats_[static_cast<std::size_t>(Index)]; }
  const TParaFormat& ParagraphFormat(Integer I) const { return ParaFormat(Paragraph(I).Para); }
  // The format of the first paragraph [From, To) touches and the fields
  // every paragraph it touches shares.
  TParaFormat RangeParaFormat(Integer From, Integer To, TParaFields& Same) const;
  // Sets Fields of every paragraph [From, To) touches to those of F.
  void ApplyParaFormat(Integer From, Integer To, const TParaFormat& F, TParaFields Fields);
  // Each paragraph [From, To) touches gets Change(its format), clamped
  // (called once for each distinct format).
  void ChangeParaFormat(Integer From, Integer To, const std::function<TParaFormat(const TParaFormat&)>& Change);
  // The place of a numbered paragraph in its run of paragraphs numbered
  // alike (0 for the first), and its marker (MarkerText).
  Integer NumberOf(Integer Para) const;
  String Marker(Integer Para) const;

  // Replaces [From, To) with plain text in the format of the character at
  // From when the range starts with one (a break excepted), else in the
  // format typing at From would get; CR, LF and CR LF in it break
  // paragraphs (the new paragraphs take the format of the one they split,
  // but for a page break before it, which stays with the first). Anchors
  // in the range go.
  void Replace(Integer From, Integer To, StringView Text);
  // Replaces [From, To) with one picture or object character holding A,
  // in the format typing at From would get.
  void InsertObject(Integer From, Integer To, TAnchor A);

  // Characters [From, To) as a document of their own: their paragraphs,
  // formats, anchors and tables, the default format the same. A range
  // ending inside a paragraph ends the copy's last paragraph there.
  TDocument Copy(Integer From, Integer To) const;
  // Replaces [From, To) with Fragment's text, formats and objects. The
  // fragment's first paragraph joins the text before From, its last the
  // text after To; every paragraph the fragment ends keeps its own
  // format, and the last takes the format of the paragraph it joins. A
  // fragment of one paragraph is inserted as text with its formats.
  void Insert(Integer From, Integer To, const TDocument& Fragment);

  const std::vector<TFontEntry>& Fonts() const { return fonts_; }
  const std::vector<TColorEntry>& Colors() const { return colors_; }

 private:
  friend struct TDocumentAccess;
  Integer AddFormat(const TCharFormat& F);
  Integer AddParaFormat(const TParaFormat& F);
  // Every change ends here: the version moves on and the journal records
  // the paragraphs touched (First < 0: everything).
  void Changed(Integer First = -1, Integer Removed = 0, Integer Added = 0);
  void Reindex();
  void Resized(Integer Para, Integer Delta);
  void SplitRunAt(TParagraph& P, Integer At);
  void Normalise(TParagraph& P);
  void Splice(Integer P1, Integer P2, std::vector<TParagraph>&& Made);

  TCharFormat defaults_;
  TGapSequence<TParagraphBox> paras_;
  std::vector<TCharFormat> formats_;      // formats_[0] is the default
  std::vector<TParaFormat> paraFormats_;  // paraFormats_[0] is the default
  std::vector<TFontEntry> fonts_;
  std::vector<TColorEntry> colors_;
  // The paragraph-start index: the paragraphs' lengths (text and break).
  TRunningSums starts_;
  // Paragraphs the reader made, taken in by TDocumentAccess::Changed.
  std::vector<TParagraph> read_;
  Integer version_ = 0;
  std::vector<TParaChange> journal_;  // the latest last, at most kJournalSize unless kept
  bool keepJournal_ = false;
};

// The paragraphs that Changes (ChangesSince's, in order) leave to be
// looked at again, ascending and numbered as after the last of them: those
// each change added, followed through the changes after it. Structural is
// called, in order, for each change that adds or removes paragraphs, so
// that what is kept for each paragraph can follow. Changes inside
// paragraphs cost no more than noting them, however many there are.
std::vector<Integer> ChangedParagraphs(const std::vector<TDocument::TParaChange>& Changes,
                                       const std::function<void(const TDocument::TParaChange&)>& Structural);

// Reading. IsRtf: the text begins, after blanks, with "{\rtf".
bool IsRtf(StringView Text);
bool IsRtf(std::string_view Bytes);
// Replaces the document's text and tables with what the RTF holds (its
// default format stays). Bytes: bytes above 0x7F outside control words are
// text in the current font's code page; Text: characters above 0x7F are
// taken as they are.
void ReadRtf(TDocument& Into, std::string_view Bytes);
void ReadRtf(TDocument& Into, StringView Text);
// The plain text of rich text as ReadRtf and then PlainText give it, on
// every input, well-formed or not (paragraph and line breaks as CR LF,
// pictures and objects left out), read without making a document: no
// format is made, the font table is read for its code pages only, colour
// and list tables and numbering are read as a document reads them but
// kept nowhere, and pictures and objects are read only as far as it takes
// to pass them over.
String RtfPlainText(StringView Text);

// ---- Writing ----

// The document as RTF in ASCII only (but for binary data inside a picture
// or object, which goes back as read), so it survives any 8-bit path:
// \ansicpg of the platform's ANSI code page, a font table of the faces,
// character sets and pitches the text uses, a colour table (its first
// entry the automatic colour), every paragraph with its format after
// \pard (numbering as a \pn group behind a \pntext fallback; a page break
// before it as the \page ending the paragraph before, or \pagebb for the
// first), each run as \plain and what its format has beyond the
// document's default format (the background as \highlightN), characters
// outside printable ASCII as \uN with "?" for readers without Unicode,
// and every anchor's bytes back as they were read.
// Reading what this writes into a document with the same default format
// gives the same paragraphs, formats and anchors. Sizes and offsets are
// written in half points, so a format set outside RTF in other units
// comes back rounded to them.
// (The plain-text writer is TDocument::PlainText.)
std::string WriteRtf(const TDocument& Doc);

// Same text, paragraph properties, anchors and the format of every
// character and end mark (format indices may differ).
bool SameDocument(const TDocument& A, const TDocument& B);

// ---- Layout ----

// Text of one format drawn in one piece; X is twips from the line's left.
struct TPiece {
  Integer Start = 0, End = 0;  // document positions
  Integer X = 0;
  Integer Width = 0;
  Integer Format = 0;
  friend bool operator==(const TPiece&, const TPiece&) = default;
};

// A paragraph's bullet or number, drawn on its first line's baseline in the
// room before the text (the hanging indent when there is one).
struct TMarker {
  String Text;     // empty: none
  Integer X = 0;   // twips from the layout's left
  Integer Format = 0;
  friend bool operator==(const TMarker&, const TMarker&) = default;
};

// A picture or object on a line: a box standing on the baseline.
struct TBox {
  Integer Pos = 0;    // the document position of its character
  Integer Anchor = 0; // index into its paragraph's anchors
  Integer X = 0;      // twips from the line's left
  Integer Width = 0, Height = 0;
  friend bool operator==(const TBox&, const TBox&) = default;
};

struct TLine {
  Integer Para = 0;
  Integer Start = 0, End = 0;  // document positions on the line, its break left out
  Integer Top = 0;             // twips from the layout's top
  Integer Height = 0;          // its whole room: spacing included
  Integer TextTop = 0;         // from Top to the top of its text
  Integer TextHeight = 0;      // the text's own height (the caret's)
  Integer Ascent = 0;          // from Top to the baseline
  Integer Left = 0;            // twips from the layout's left (indent and alignment)
  Integer Width = 0;           // without trailing blanks
  bool PageBreak = false;      // a page break comes before it: it starts a page
  TMarker Marker;              // on a paragraph's first line
  std::vector<TPiece> Pieces;
  std::vector<TBox> Boxes;
  // Twips from the line's start to each of its characters and to its end
  // (End - Start + 1 values): drawing places every character there, a
  // justified line's spread included.
  std::vector<Integer> Xs;
  friend bool operator==(const TLine&, const TLine&) = default;
};

struct TLayout {
  // Characters [From, To) (To -1: the end) of the document; the paragraph
  // holding From starts a line at From. WrapWidth <= 0 breaks lines only at
  // breaks. Centred, right-aligned and justified lines align within
  // AlignWidth (the wrapping width when that is larger).
  static TLayout Make(const TDocument& Doc, Integer WrapWidth, Integer AlignWidth, Integer From = 0, Integer To = -1);

  // Caret and hit tests (twips from the layout's top-left; the alignment
  // and a justified line's spread count). The line holding Pos: at the end
  // of a wrapped line, the next one; 0 for no lines.
  std::size_t LineOf(Integer Pos) const;
  // The caret's top at Pos (the top of its line's text).
  TPoint CaretPoint(Integer Pos) const;
  // The position nearest to P: the line at its height (the first or the
  // last beyond them), the boundary nearest to its X there, never between
  // the halves of a surrogate pair.
  Integer PositionAt(const TDocument& Doc, TPoint P) const;

  std::vector<TLine> Lines;
  Integer From = 0, To = 0;  // the characters laid out
  Integer Height() const { return Lines.empty() ? 0 : Lines.back().Top + Lines.back().Height; }
  Integer Width() const;  // the widest line
};

// A layout of a whole document (TLayout::Make(Doc, WrapWidth, AlignWidth))
// kept up to date as the document changes, at a cost that does not grow
// with the document: Update lays out again only the paragraphs the
// changes since its last call touched (from the document's journal) and
// those whose bullet numbers they moved; the other paragraphs keep their
// lines, which are found and placed through running sums of the lines and
// heights before them. A change of document or widths, or changes the
// journal no longer holds, lay out everything. Every answer is the one the
// full layout gives: Line(I) is its Lines[I], field for field. The
// document must stay alive while the layout answers, which it does for
// the document as it was at the last Update.
class TLiveLayout {
 public:
  void Update(const TDocument& Doc, Integer WrapWidth, Integer AlignWidth);
  // The band of the layout the last Update changed, twips from its top:
  // [ChangedTop, ChangedBottom); empty when nothing changed, running to
  // the old or new height (whichever is larger) when the heights of the
  // lines after the change moved.
  Integer ChangedTop() const { return changedTop_; }
  Integer ChangedBottom() const { return changedBottom_; }

  std::size_t LineCount() const;
  TLine Line(std::size_t I) const;
  // As TLayout's: the line holding Pos, the caret's top, the position
  // nearest to P.
  std::size_t LineOf(Integer Pos) const;
  TPoint CaretPoint(Integer Pos) const;
  Integer PositionAt(TPoint P) const;
  // The first line whose bottom lies below Y, and the first whose top is
  // at or below Y (LineCount() when there is none).
  std::size_t FirstEndingBelow(Integer Y) const;
  std::size_t FirstStartingAt(Integer Y) const;
  // Lines [First, Last) as a layout of their own (positions and tops as
  // here), for drawing.
  TLayout Slice(std::size_t First, std::size_t Last) const;
  Integer Height() const;
  Integer Width() const;

  // A paragraph's lines: positions from its start, tops from its top.
  struct TParaLines {
    std::vector<TLine> Lines;
    Integer Height = 0, Width = 0;
    Integer Number = 0;  // its place in a numbered list (TDocument::NumberOf)
  };

 private:
  void LayAll();
  void LayChanged(std::vector<Integer>& Dirty);
  void Uncount(const TParaLines& P);
  std::size_t ParagraphOfLine(std::size_t I) const;
  std::size_t ParagraphBelow(Integer Y) const;
  TLine Absolute(std::size_t Para, std::size_t K) const;

  const TDocument* doc_ = nullptr;
  Integer version_ = -1, wrap_ = -1, align_ = -1;
  TGapSequence<std::unique_ptr<TParaLines>> paras_;
  // Running sums over the paragraphs: their line counts and heights.
  TRunningSums lineSums_, heightSums_;
  // How many paragraphs are of each width (the widest answers Width()).
  std::map<Integer, Integer> widths_;
  Integer changedTop_ = 0, changedBottom_ = 0;
  bool heightsMoved_ = false;
};

// ---- Pages ----

// The lines of a page that starts with line First: the whole lines whose
// bottom lies within Height twips of First's top, ending before a line that
// a page break starts. A page takes at least one line, drawn clipped when
// it is taller than the page, so counting pages always advances. Returns
// the index after the page's last line (First itself only when First is
// past the lines).
std::size_t PageEnd(const TLayout& Layout, std::size_t First, Integer Height);

// ---- Drawing ----

// A range of document positions drawn as a link: underlined in the link
// colour whatever its format says.
struct TLinkRange {
  Integer Start = 0, End = 0;
};

// Lines [First, Last) of a layout, the layout's top-left corner at Origin
// (twips of the DC's device space: device units = twips * resolution /
// 1440). Links (in position order, not overlapping) are drawn underlined
// in LinkColor, the system's hot-light colour unless said otherwise.
constexpr COLORREF kSystemLinkColor = 0xFF000000;
void DrawLines(HDC Dc, const TDocument& Doc, const TLayout& Layout, std::size_t First, std::size_t Last, TPoint Origin,
               const std::vector<TLinkRange>& Links = {}, COLORREF LinkColor = kSystemLinkColor);

// One page of a layout that starts with its first line (PageEnd from 0 in
// Rect's height), drawn from Rect's top-left corner when Draw is set and
// clipped to Rect (twips as above). Returns the first character of the next
// page's first line (Layout.To when the page holds the rest).
Integer FormatRange(HDC Dc, const TDocument& Doc, const TLayout& Layout, const TRect& Rect, bool Draw);

// ---- Printing ----

// Prints Doc on Printer as one document titled Title: the text laid out
// once, wrapped at Rect's width (twips from the page's top-left corner; an
// empty Rect: the whole page), cut into pages as PageEnd cuts them and each
// page drawn clipped to Rect, in MM_TEXT whatever mapping mode the
// printer's DC had (it is put back). A new printer page begins only before
// a page that is drawn, so none is left empty. A failure, whether raised by
// the printer or while drawing, drops the document (Printer.Abort) and
// passes on. Returns the number of pages printed.
Integer PrintDocument(TPrinter& Printer, const TDocument& Doc, const String& Title, const TRect& Rect);

// The horizontal and vertical resolution a DC reports (96 for none).
TPoint DeviceResolution(HDC Dc);

}  // namespace gdi::rich
