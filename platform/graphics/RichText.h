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
// inside a paragraph (RTF \line) is one character, kLineBreakChar; an
// object kept from RTF (a \pict or \object group) is one character,
// kAnchorChar, that takes no room and is not drawn. Plain text (PlainText)
// gives paragraph and line breaks as CR LF and leaves anchors out.
//
// Reading RTF never fails; whatever cannot be understood is left out:
//  - groups keep their character and paragraph state; \rtf1, \ansi,
//    \ansicpgN, \deffN, \uc, \fonttbl (\fcharsetN mapped to a code page:
//    136 Big5 950, 134 936, 128 932, 129 949, 0 1252, 1 the platform's
//    ANSI code page, 2 symbols as U+F0xx, the other Windows character
//    sets to theirs; \cpgN overrides), \colortbl (an empty entry is the
//    automatic colour);
//  - \pard \par \line \tab \plain \b \i \ul (and its dotted, double and word
//    forms) \ulnone \strike \fN \fsN \cfN \cbN \highlightN \super \sub
//    \nosupersub \upN \dnN \ql \qc \qr \qj \liN \riN \fiN (indents
//    clamped to +-kMaxIndent); \uN with \ucN; \'hh bytes
//    (consecutive ones decoded together in the current font's code page,
//    so a Big5 pair is one character; what decodes to nothing is U+FFFD);
//    \\ \{ \} \~ (no-break space) \_ (non-breaking hyphen) and the quote,
//    dash and bullet symbols; \- is dropped;
//  - \* groups and the destinations without text (headers, footers,
//    notes, style sheet, information...) are skipped, a field shows its
//    result; \pict and \object groups become anchors holding their bytes
//    as read from the control word to the closing brace, behind the
//    group's own "{" (a character above U+00FF, possible only in text
//    input, as UTF-8); a picture or object whose group never closes is
//    left out, so an anchor written back never swallows what follows it;
//    \binN skips N bytes within the input;
//    table cells are separated by a tab and rows end paragraphs;
//  - unknown control words are ignored; a missing closing brace ends the
//    text, and reading stops at the brace that closes the outermost group;
//  - groups nested deeper than kMaxRtfDepth are read flat; numbers are
//    clamped: sizes to kMinFontTwips..kMaxFontTwips, offsets to +-kMaxOffset,
//    colour components to 0..255; a font or colour index that the tables
//    do not hold takes the default;
//  - a final \par with nothing after it ends the document rather than
//    starting an empty paragraph;
//  - control characters other than tab and line break are dropped, and
//    an unpaired surrogate becomes U+FFFD.
// Properties RTF does not set come from the document's default format.
//
// Layout. Lines break where they would grow wider than the wrapping width:
// after blanks and tabs, and between characters where TextBreakAllowed
// allows it (so Chinese wraps); a word wider than the line breaks between
// characters; a line break character ends its line. Widths are measured at
// a fixed resolution in twips, never on the device drawn on, so a text
// breaks the same on the screen, at 192 dpi and on a print DC. A line is as
// high as the tallest font on it (raised and lowered text included); an
// empty paragraph as high as its end mark's font. Tabs stop every
// kDefaultTabTwips. Super- and subscript text is two thirds of its size,
// raised by a third of the size or lowered by a fifth.
//
// Drawing puts each line at its place converted to device units with the
// DC's resolution (96 dpi when it reports none), on the baseline of its
// fonts, in the DC's MM_TEXT units, and every character where the layout
// put it (not where the device font's own advances would), so a line never
// runs past the width it was laid out in. The background is never filled: text
// is drawn over what is there, except behind runs with a background colour.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Sets.h"
#include "platform/graphics/Gdi.h"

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
  friend bool operator==(const TCharFormat&, const TCharFormat&) = default;
};

// The fields of a format, for asking which agree over a range and for
// changing some of them.
enum class TFormatField { Face, CharSet, Size, Bold, Italic, Underline, StrikeOut, Color, BackColor, Offset, Script };
using TFormatFields = TSet<TFormatField>;
constexpr TFormatFields kAllFormatFields = TFormatFields::FromInt((1u << 11) - 1);

// Base with the Fields of F (the size and offset clamped to their ranges).
TCharFormat MergeFormat(const TCharFormat& Base, const TCharFormat& F, TFormatFields Fields);

// The tables as RTF gave them (kept for writing the text back).
struct TFontEntry {
  Integer Number = 0;  // \fN
  String Name;
  Byte CharSet = DEFAULT_CHARSET;
  Cardinal CodePage = 0;  // what its bytes decode with
};
struct TColorEntry {
  bool Auto = true;
  COLORREF Color = 0;
};

// A picture or OLE object group as read, at a position of its paragraph
// (where the paragraph's text holds kAnchorChar).
struct TAnchor {
  Integer Pos = 0;
  std::string Bytes;
};

struct TRun {
  Integer Length = 0;
  Integer Format = 0;  // index into the document's formats
};

struct TParagraph {
  String Text;
  std::vector<TRun> Runs;  // cover Text exactly, no empty runs
  Integer EndFormat = 0;   // the format of the paragraph's end mark
  TParaAlign Align = TParaAlign::Left;
  // Twips: from the left and the right edge, and the first line's
  // further indent (negative: hanging).
  Integer LeftIndent = 0, RightIndent = 0, FirstIndent = 0;
  std::vector<TAnchor> Anchors;  // in position order
};

struct TDocumentAccess;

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
  // Changes with every change of the text or its formats.
  Integer Version() const { return version_; }

  Integer ParagraphCount() const { return static_cast<Integer>(paras_.size()); }
  const TParagraph& Paragraph(Integer I) const { return paras_[static_cast<std::size_t>(I)]; }
  Integer ParagraphStart(Integer I) const;
  // The paragraph holding a position (a break belongs to the paragraph it
  // ends); positions are clamped into the document.
  Integer ParagraphOf(Integer Pos) const;
  // A paragraph's text as plain text (anchors left out, line breaks CR LF).
  String ParagraphPlainText(Integer I) const;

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

  // Replaces [From, To) with plain text in the format typing at From would
  // get; CR, LF and CR LF in it break paragraphs (the new paragraphs take
  // the alignment and indents of the one they split). Anchors in the range
  // go.
  void Replace(Integer From, Integer To, StringView Text);

  const std::vector<TFontEntry>& Fonts() const { return fonts_; }
  const std::vector<TColorEntry>& Colors() const { return colors_; }

 private:
  friend struct TDocumentAccess;
  Integer AddFormat(const TCharFormat& F);
  void Changed();
  void EnsureStarts() const;
  void SplitRunAt(TParagraph& P, Integer At);
  void Normalise(TParagraph& P);

  TCharFormat defaults_;
  std::vector<TParagraph> paras_;
  std::vector<TCharFormat> formats_;  // formats_[0] is the default
  std::vector<TFontEntry> fonts_;
  std::vector<TColorEntry> colors_;
  mutable std::vector<Integer> starts_;  // paragraph starts, when valid
  mutable bool startsValid_ = false;
  Integer version_ = 0;
};

// Reading. IsRtf: the text begins, after blanks, with "{\rtf".
bool IsRtf(StringView Text);
bool IsRtf(std::string_view Bytes);
// Replaces the document's text and tables with what the RTF holds (its
// default format stays). Bytes: bytes above 0x7F outside control words are
// text in the current font's code page; Text: characters above 0x7F are
// taken as they are.
void ReadRtf(TDocument& Into, std::string_view Bytes);
void ReadRtf(TDocument& Into, StringView Text);

// ---- Writing ----

// The document as RTF in ASCII only (but for binary data inside a picture
// or object, which goes back as read), so it survives any 8-bit path:
// \ansicpg of the platform's ANSI code page, a font table of the faces
// and character sets the text uses, a colour table (its first entry the
// automatic colour), every paragraph with its alignment and indents, each
// run as \plain and what its format has beyond the document's default
// format, characters outside printable ASCII as \uN with "?" for readers
// without Unicode, and every anchor's bytes back as they were read.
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
  std::vector<TPiece> Pieces;
  // Twips from the line's start to each of its characters and to its end
  // (End - Start + 1 values): drawing places every character there, a
  // justified line's spread included.
  std::vector<Integer> Xs;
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
// 1440). Links (in position order) are drawn underlined in LinkColor.
void DrawLines(HDC Dc, const TDocument& Doc, const TLayout& Layout, std::size_t First, std::size_t Last, TPoint Origin,
               const std::vector<TLinkRange>& Links = {}, COLORREF LinkColor = RGB(0, 0, 255));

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
