// The HTML text of a string grid, assembled in one pass: the body of
// TVynStringGrid::HTMLText, which the HTML file, SaveToHTMLString and the
// clipboard copy share (tests drive it directly for the clipboard's form).
//
// Text() answers the whole text: the XHTML prologue when XHTML is set, the
// prefix tag, a style block with one ".c<n>" class per distinct cell look
// (numbered in order of first use), then the table, one line per row, and
// the suffix tag. Merged areas are written once with their spans; covered
// cells are skipped. The export notifications go out for the body rows;
// the done notification goes out also when a picture fails.
//
// Stream() writes the same text in two parts: the body (the table, from
// its start tag to the suffix) goes to Sink as UTF-8 in pieces of whole
// rows of about 64 KB (a lone surrogate as U+FFFD, as StringToUtf8 writes
// it), and the answer is what goes before it (prologue, prefix, style
// block), known only once the body is done. The writer then holds one such
// piece of the body, built in UTF-8 as it is made. HeadFirst and
// StreamBody give the text before the body first, where it can be known.
//
// With Pictures, cells with a picture write it to Dir + "images/img<n>.jpg"
// (n from 1; the folder is created, else the base exception "Cannot create
// " + Dir + "images"; a codec's failure raises its own error). Without,
// every cell is written as its text and no file is touched.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gridlib/core/CellTextReader.h"
#include "gridlib/core/VynGridTypes.h"

struct THTMLForms;

// The body as it is made: UTF-16 text, or UTF-8 bytes with each piece
// encoded as it is appended (into a buffer of its own, grown without
// filling).
class THTMLBody {
 public:
  THTMLBody& operator+=(StringView S) {
    if (utf8_) AppendUtf8(S);
    else text_ += S;
    return *this;
  }
  THTMLBody& operator+=(Char C) { return *this += StringView(&C, 1); }
  // A piece whose UTF-8 form is at hand.
  void Append(StringView Text, std::string_view Utf8) {
    if (utf8_) AppendBytes(Utf8);
    else text_ += Text;
  }
  // Appends S when it is what the body takes of most cell texts as they
  // are: without a CR and not blank alone, while the body is UTF-8. False,
  // nothing appended, otherwise.
  bool AppendPlainText(StringView S);
  void SetUtf8(bool Value) { utf8_ = Value; }
  String& Text() { return text_; }
  std::string_view Bytes() const { return {bytes_.get(), size_}; }
  void Clear() {
    text_.clear();
    size_ = 0;
  }

 private:
  void AppendUtf8(StringView S);
  void AppendBytes(std::string_view B);
  // Room for N more bytes at the end.
  char* Room(std::size_t N);
  bool utf8_ = false;
  String text_;
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0, capacity_ = 0;
};

class THTMLTableWriter {
 public:
  THTMLTableWriter(TVynStringGrid& Grid, const String& Dir, bool Pictures);
  String Text();
  String Stream(const std::function<void(std::string_view)>& Sink);
  // The text before the body, known before the body is made where every
  // body cell's look follows its column alone, no cell has a record and the
  // cell texts go in as they are (no entities, links or non-breaking
  // spaces): the table's start and header row are then made, every
  // declaration worked out, and BodyAscii tells whether every byte of the
  // body will be ASCII. Then StreamBody writes the body to Sink as UTF-8.
  // Nothing made and false where the head cannot be known so, or where a
  // save handler would have to be asked for a text to know BodyAscii;
  // Stream then.
  bool HeadFirst(String& Head, bool& BodyAscii);
  void StreamBody(const std::function<void(std::string_view)>& Sink);

 private:
  // The table's start tag and header row into FBody, once.
  void BodyStart();
  // The rest of the table into FBody (handed to the sink in pieces of about
  // 64 KB when there is one).
  void BodyRows();
  void Body() {
    BodyStart();
    BodyRows();
  }
  String Head() const;
  String HeaderText() const;
  String TableStart() const;
  void HeaderRow();
  void BodyRow(Integer ARow);
  // The cell's look in FFont and FBrush; the index of its declaration.
  Integer CellStyle(Integer ACol, Integer ARow, bool Header, bool& WordWrap);
  // CellStyle of a body cell (RCol its real column): worked out once per
  // column for the cells whose look nothing but their column decides.
  Integer BodyCellStyle(Integer ACol, Integer RCol, Integer ARow, bool& WordWrap);
  void CellStyleToCSS(TAlignment HAlign, TVAlignment VAlign);
  String Width(Integer Index, bool Header) const;
  String MakeLinks(const String& S) const;
  String BodyText(const String& S) const;
  // Appends BodyText(S) to the body, in one pass where no setting needs
  // the steps one by one.
  void AppendBodyText(const String& S);
  // Appends the cell's markup to the body.
  void CellToHTML(Integer RCol, Integer ARow, Integer Style, bool WordWrap, const String& WidthAttr,
                  const String& Content);
  // The cell's start tag with its attributes.
  void CellStart(Integer RCol, Integer ARow, Integer Style, bool WordWrap, const String& WidthAttr);
  String StartTag(TPoint Span, Integer Style, bool WordWrap, const String& WidthAttr) const;
  String Content(Integer RCol, Integer ARow, const String& Raw, const String& Text);
  String ImageListPicture(Integer Index);
  String ExportCellImage(TGraphic* Graphic);

  TVynStringGrid& G;
  THTMLSettings& S;
  const THTMLForms& F;
  String FDir;
  bool FPictures;
  Integer FStartCol, FStartRow;
  bool FHeaderRow = false;
  Integer FPictureNo = 1;
  std::vector<String> FStyles;
  std::unordered_map<String, Integer> FStyleIndex;
  THTMLBody FBody;
  bool FStarted = false;
  String FCss;
  const std::function<void(std::string_view)>* FSink = nullptr;
  TCellTextReader FReader{G};
  // What a declaration is made of, the font name aside.
  struct TCellLook {
    TColor Brush, FontColor;
    Integer Size;
    TFontStyles Style;
    TAlignment HAlign;
    TVAlignment VAlign;
    bool operator==(const TCellLook&) const = default;
  };
  TCellLook FLastLook{};
  // Whether no event, derived class or row-wise setting can make a cell's
  // look differ from its column's (a cell record still can, cell by cell),
  // and each column's look once known: its declaration's index (-1 until
  // then) and word wrap.
  bool FColumnLooks = false;
  struct TColumnLook {
    Integer Style = -1;
    bool WordWrap = false;
  };
  std::vector<TColumnLook> FColumnLook;
  // Each body column's start tag as last written for a cell without spans
  // (its width is the column's): the look it was made for, its text and
  // its UTF-8 form, reused while the look stays.
  struct TCellTag {
    Integer Style = -1;
    bool WordWrap = false;
    String Text;
    std::string Utf8;
  };
  std::vector<TCellTag> FCellTags;
  String FLastFontName;
  Integer FLastStyle = -1;
  std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
  std::unique_ptr<TBrush> FBrush = std::make_unique<TBrush>();
};
