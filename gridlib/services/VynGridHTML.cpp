// TVynStringGrid: the grid as an HTML table (the text of the HTML file and
// of the clipboard's HTML copy).
//
// The text is a style block of the distinct cell looks (".c<n>", numbered
// in order of first use) followed by one table line per row; merged areas
// are written once at their base cell with their spans, covered cells are
// skipped. The HTML mode writes the traditional upper-case, unquoted forms
// byte for byte. The XHTML mode writes the same table as well-formed XML:
// lower-case names, every attribute quoted with a value, empty elements
// closed, and only character references besides XML's own entities.
//
// Pictures (only when asked for) go to dir + "images/img<n>.jpg", n
// counting from 1 over the whole text; JPEG pictures are copied as they
// are, every other picture is drawn on a white bitmap and compressed.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "gridlib/core/GridOverrides.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/render/QyrHTMLE.h"
#include "gridlib/render/VynUtil.h"
#include "gridlib/services/VynGridHTMLWriter.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Utf8Out.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/ImgList.h"
#include "platform/graphics/Jpeg.h"

// The literal pieces of one markup mode.
struct THTMLForms {
  StringView Table, TableEnd, Row, RowEnd, Cell, CellEnd, Br, Empty;
  StringView ColSpan, RowSpan, NoWrap, HeaderWidth, BodyWidth, Quote;
  StringView ImgStart, ImgEnd, HrefStart, HrefEnd, TableWidth, Summary;
};

constexpr THTMLForms kHTML{u"<TABLE BORDER=", u"</TABLE>", u"<TR>", u"</TR>", u"<TD class=\"c", u"</td>",
                           u"<br>", u"&nbsp;", u" COLSPAN=\"", u" ROWSPAN=\"", u" nowrap", u" WIDTH=",
                           u" width=", u"", u"<img src= \"file://", u"\">", u"<a href=", u">",
                           u" WIDTH=\"", u"SUMMARY=\""};
constexpr THTMLForms kXHTML{u"<table border=", u"</table>", u"<tr>", u"</tr>", u"<td class=\"c", u"</td>",
                            u"<br />", u"&#160;", u" colspan=\"", u" rowspan=\"", u" nowrap=\"nowrap\"",
                            u" width=\"", u" width=\"", u"\"", u"<img src=\"file://", u"\" />",
                            u"<a href=\"", u"\">", u" width=\"", u"summary=\""};

namespace {

constexpr TColor kNoBackground = TColor(0x7FFFFFFF);
const StringView kCRLF = u"\r\n";
// The body goes to a sink in pieces of about this size.
constexpr std::size_t kSinkPiece = std::size_t(1) << 16;

String Num(Integer V) { return IntToStr(V); }

// Whether the shared entity encoder writes a named entity for C (the
// Latin-1 letters and signs it knows, and the euro sign).
bool HasNamedEntity(Char C) {
  static const std::array<bool, 257> named = [] {
    std::array<bool, 257> t{};
    for (Char c = 0x80; c <= 0x100; ++c) {
      const Char ch = c == 0x100 ? Char(0x20AC) : c;
      t[c] = EncodeMarkupEntities(StringView(&ch, 1)).size() > 1;
    }
    return t;
  }();
  if (C >= 0x80 && C <= 0xFF) return named[C];
  return C == 0x20AC && named[0x100];
}

// The entity encoding of XML: the markup characters by XML's own names, the
// characters the HTML encoder would name by number (a named entity is
// undefined in an XML document).
String EncodeXMLEntities(StringView S) {
  String out;
  out.reserve(S.size());
  for (Char c : S) {
    switch (c) {
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'&': out += u"&amp;"; break;
      case u'"': out += u"&quot;"; break;
      default:
        if (HasNamedEntity(c)) out += u"&#" + Num(c) + u";";
        else out += c;
    }
  }
  return out;
}

// Every occurrence of C replaced by With.
String ReplaceChar(StringView S, Char C, StringView With) {
  return StringReplace(S, StringView(&C, 1), With, TReplaceFlags{TReplaceFlag::rfReplaceAll});
}

bool Holds(StringView S, StringView Sub) { return S.find(Sub) != StringView::npos; }

}  // namespace

THTMLTableWriter::THTMLTableWriter(TVynStringGrid& Grid, const String& Dir, bool Pictures)
    : G(Grid),
      S(*Grid.HTMLSettings()),
      F(Grid.HTMLSettings()->XHTML() ? kXHTML : kHTML),
      FDir(Dir),
      FPictures(Pictures),
      FStartCol(Grid.SaveFixedCells() ? 0 : Grid.FixedCols()),
      FStartRow(Grid.SaveFixedCells() ? 0 : Grid.FixedRows()) {
  // A body cell's look (GetVisualProperties without selection or printing)
  // then follows its column alone: the events, banding, the active cell's
  // marks, the disjunct cell selection, the text-driven alignment and the
  // always-fixed rules are what read the row or the cell's text.
  using gridcore::VirtualSlot;
  using V = TVynStringGrid;
  const bool ownLooks = gridcore::OverridesNone(
      Grid, {VirtualSlot(&V::GetVisualProperties), VirtualSlot(&V::GetCellColor),
             VirtualSlot(&V::GetCellAlignmentEvent), VirtualSlot(&V::GetCellWordWrap), VirtualSlot(&V::IsFixed),
             VirtualSlot(&V::IsFixedCellEvent), VirtualSlot(&V::GetCellType)});
  FColumnLooks = ownLooks && !Grid.OnGetCellColor && !Grid.OnGetCellGradient && !Grid.OnGetAlignment &&
                 !Grid.OnGetWordWrap && !Grid.OnIsFixedCell && !Grid.ActiveCellShow() && !Grid.Bands()->Active() &&
                 !Grid.AutoNumAlign() && !Grid.MouseActions()->DisjunctCellSelect() && !Grid.FixedRowAlways() &&
                 !Grid.FixedColAlways();
}

char* THTMLBody::Room(std::size_t N) {
  if (capacity_ - size_ < N || !bytes_) {
    capacity_ = std::max({capacity_ * 2, size_ + N, std::size_t(4096)});
    auto grown = std::make_unique_for_overwrite<char[]>(capacity_);
    if (size_) std::memcpy(grown.get(), bytes_.get(), size_);
    bytes_ = std::move(grown);
  }
  return bytes_.get() + size_;
}

void THTMLBody::AppendBytes(std::string_view B) {
  std::memcpy(Room(B.size()), B.data(), B.size());
  size_ += B.size();
}

void THTMLBody::AppendUtf8(StringView S) {
  char* at = Room(S.size() * 3);
  size_ += static_cast<std::size_t>(WriteUtf8(at, S) - at);
}

bool THTMLBody::AppendPlainText(StringView S) {
  if (!utf8_) return false;
  bool shown = false;
  for (const Char c : S) {
    if (c == u'\r') return false;
    shown |= c > u' ';
  }
  if (shown) AppendUtf8(S);
  return shown;
}

String THTMLTableWriter::Text() {
  Body();
  // The body moves up in its own buffer rather than being copied once more.
  String& text = FBody.Text();
  text.insert(0, Head());
  return std::move(text);
}

String THTMLTableWriter::Stream(const std::function<void(std::string_view)>& Sink) {
  FBody.SetUtf8(true);
  StreamBody(Sink);
  return Head();
}

bool THTMLTableWriter::HeadFirst(String& Head, bool& BodyAscii) {
  // Then every body cell is its column's look (or a fixed or footer row's,
  // a row or two) and its text goes in as UTF-8 with line breaks marked: a
  // text has a byte beyond ASCII exactly when it has such a character.
  if (!FColumnLooks || G.FHasCellProps || S.ConvertSpecialChars() || S.NonBreakingText() || G.URLShow()) return false;
  const Integer firstRow = G.FixedRows() > 0 && G.SaveFixedCells() ? 1 : FStartRow;
  bool textsAscii = true;
  for (Integer r = firstRow; r < G.RowCount() && textsAscii; ++r) {
    for (Integer c = FStartCol; c < G.ColCount(); ++c) {
      const String* text = FReader.StoredSaved(G.DisplayToRealCol(c), r);
      if (!text) return false;
      if (!std::all_of(text->begin(), text->end(), [](Char ch) { return ch < 0x80; })) {
        textsAscii = false;
        break;
      }
    }
  }
  FBody.SetUtf8(true);
  BodyStart();
  // The declarations in the order the body first uses them: the fixed rows,
  // one row of column looks, the footers.
  const Integer footers = G.RowCount() - G.FixedFooters();
  bool columns = false;
  for (Integer r = firstRow; r < G.RowCount(); ++r) {
    const bool byColumn = r >= G.FixedRows() && r < footers;
    if (byColumn && columns) {
      r = footers - 1;
      continue;
    }
    for (Integer c = FStartCol; c < G.ColCount(); ++c) {
      bool wrap = false;
      BodyCellStyle(c, G.DisplayToRealCol(c), r, wrap);
    }
    columns = columns || byColumn;
  }
  const auto ascii = [](std::string_view b) {
    return std::all_of(b.begin(), b.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
  };
  const auto asciiText = [](StringView t) {
    return std::all_of(t.begin(), t.end(), [](Char ch) { return ch < 0x80; });
  };
  BodyAscii = textsAscii && ascii(FBody.Bytes()) && asciiText(S.SuffixTag());
  Head = this->Head();
  return true;
}

void THTMLTableWriter::StreamBody(const std::function<void(std::string_view)>& Sink) {
  FSink = &Sink;
  FBody.SetUtf8(true);
  Body();
  Sink(FBody.Bytes());
  FBody.Clear();
  FSink = nullptr;
}

void THTMLTableWriter::BodyStart() {
  if (FStarted) return;
  FStarted = true;
  (FBody += TableStart()) += kCRLF;
  if (G.FixedRows() > 0 && G.SaveFixedCells()) {
    HeaderRow();
    FHeaderRow = true;
  }
}

void THTMLTableWriter::BodyRows() {
  const Integer firstRow = FHeaderRow ? 1 : FStartRow;
  G.ExportNotification(TGridExportState::esExportStart, -1);
  try {
    for (Integer r = firstRow; r < G.RowCount(); ++r) {
      BodyRow(r);
      if (FSink && FBody.Bytes().size() >= kSinkPiece) {
        (*FSink)(FBody.Bytes());
        FBody.Clear();
      }
    }
  } catch (...) {
    // A picture that cannot be written ends the export; a progress display
    // still closes.
    G.ExportNotification(TGridExportState::esExportDone, -1);
    throw;
  }
  G.ExportNotification(TGridExportState::esExportDone, -1);
  String end(F.TableEnd);
  if (!S.SuffixTag().empty()) end += S.SuffixTag();
  if (S.XHTML()) end += u"</html>";
  (FBody += end) += kCRLF;
}

String THTMLTableWriter::Head() const {
  String out = HeaderText() + u"<style>\r\n";
  for (std::size_t i = 0; i < FStyles.size(); ++i)
    out += u".c" + Num(static_cast<Integer>(i)) + u" {" + FStyles[i] + u"}\r\n";
  out += u"</style>\r\n";
  return out;
}

String THTMLTableWriter::HeaderText() const {
  String h;
  if (S.XHTML()) {
    h = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"\r\n"
        u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\r\n"
        u"<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">\r\n";
  }
  return h + S.PrefixTag();
}

String THTMLTableWriter::TableStart() const {
  const bool x = S.XHTML();
  String t = String(F.Table) + u"\"" + Num(S.BorderSize()) + u"\" " + (x ? u"cellspacing" : u"CELLSPACING") +
             u"=\"" + Num(S.CellSpacing()) + u"\" " + (x ? u"cellpadding" : u"CELLPADDING") + u"=\"" +
             Num(S.CellPadding()) + u"\" ";
  if (!S.Summary().empty()) t += String(F.Summary) + S.Summary() + u"\" ";
  if (!S.TableStyle().empty()) t += u" " + S.TableStyle() + u" ";
  return t + String(F.TableWidth) + Num(S.Width()) + u"%\">";
}

void THTMLTableWriter::HeaderRow() {
  FBody += F.Row;
  String text;
  for (Integer c = FStartCol; c < G.ColCount(); ++c) {
    const Integer rc = G.DisplayToRealCol(c);
    Integer bc, br;
    if (!G.ResolveBaseCell(rc, 0, bc, br)) continue;
    G.SaveCell(rc, 0, text);
    // Encoded as the body is; in XHTML always, as the document is XML.
    if (S.XHTML()) text = EncodeXMLEntities(text);
    else if (S.ConvertSpecialChars()) text = EncodeMarkupEntities(text);
    String shown = MakeLinks(S.XHTML() ? ReplaceChar(text, u'\r', F.Br) : CRToBR(text));
    if (shown.empty()) shown = F.Empty;
    bool wrap = false;
    const Integer style = CellStyle(c, 0, true, wrap);
    CellToHTML(rc, 0, style, wrap, Width(c, true), shown);
  }
  (FBody += F.RowEnd) += kCRLF;
}

void THTMLTableWriter::BodyRow(Integer ARow) {
  G.ExportNotification(TGridExportState::esExportNewRow, ARow);
  FBody += F.Row;
  const bool pictures = FPictures && S.ExportImages();
  // Without a cell record no cell is merged or covered.
  const bool records = G.FHasCellProps;
  const auto width = [this](Integer c) { return FHeaderRow ? String() : Width(c - FStartCol, false); };
  for (Integer c = FStartCol; c < G.ColCount(); ++c) {
    const Integer rc = G.DisplayToRealCol(c);
    Integer bc, br;
    if (records && !G.ResolveBaseCell(rc, ARow, bc, br)) continue;
    const String& raw = FReader.Saved(rc, ARow);
    bool wrap = false;
    const Integer style = BodyCellStyle(c, rc, ARow, wrap);
    if (pictures && G.GetCellGraphic(rc, ARow)) {
      // The text stays apart from the pictures placed around it.
      const String own = raw;
      CellToHTML(rc, ARow, style, wrap, width(c), Content(rc, ARow, own, BodyText(own)));
      continue;
    }
    if (!records || G.CellSpan(rc, ARow) == TPoint{0, 0}) {
      // Without spans the tag follows the column and the look alone.
      if (static_cast<std::size_t>(c) >= FCellTags.size()) FCellTags.resize(static_cast<std::size_t>(c) + 1);
      TCellTag& tag = FCellTags[static_cast<std::size_t>(c)];
      if (tag.Style != style || tag.WordWrap != wrap || tag.Text.empty()) {
        tag.Text = StartTag({0, 0}, style, wrap, width(c));
        tag.Utf8 = StringToUtf8(tag.Text);
        tag.Style = style;
        tag.WordWrap = wrap;
      }
      FBody.Append(tag.Text, tag.Utf8);
    } else {
      CellStart(rc, ARow, style, wrap, width(c));
    }
    AppendBodyText(raw);
    FBody += F.CellEnd;
  }
  (FBody += F.RowEnd) += kCRLF;
}

// ---- Looks ----

Integer THTMLTableWriter::CellStyle(Integer ACol, Integer ARow, bool Header, bool& WordWrap) {
  if (!Header && ACol >= G.FixedCols() && ARow >= G.FixedRows()) FBrush->SetColor(kNoBackground);
  WordWrap = G.WordWrap();  // the cell's own flag and the event may change it
  TGridDrawState state{};
  TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
  TAlignment ha = TAlignment::taLeftJustify;
  TVAlignment va = TVAlignment::vtaTop;
  TCellGradientDirection gd{};
  G.GetVisualProperties(ACol, ARow, state, false, false, true, FBrush.get(), colorTo, mirror, mirrorTo,
                        FFont.get(), ha, va, WordWrap, gd);
  if (Header) FBrush->SetColor(G.FixedColor());
  // Neighbouring cells mostly look alike: the last look's class is reused
  // without writing its declaration again.
  const TCellLook look{FBrush->Color(), FFont->Color(), FFont->Size(), FFont->Style(), ha, va};
  if (FLastStyle >= 0 && look == FLastLook && FFont->Name() == FLastFontName) return FLastStyle;
  CellStyleToCSS(ha, va);
  const auto [it, added] = FStyleIndex.try_emplace(FCss, static_cast<Integer>(FStyles.size()));
  if (added) FStyles.push_back(FCss);
  FLastLook = look;
  FLastFontName = FFont->Name();
  return FLastStyle = it->second;
}

Integer THTMLTableWriter::BodyCellStyle(Integer ACol, Integer RCol, Integer ARow, bool& WordWrap) {
  // The fixed rows and the footers take other looks; a cell record its own.
  const bool byColumn = FColumnLooks && ARow >= G.FixedRows() && ARow < G.RowCount() - G.FixedFooters() &&
                        !G.HasCellProperties(RCol, ARow);
  if (!byColumn) return CellStyle(ACol, ARow, false, WordWrap);
  if (static_cast<std::size_t>(ACol) >= FColumnLook.size()) FColumnLook.resize(static_cast<std::size_t>(ACol) + 1);
  TColumnLook& look = FColumnLook[static_cast<std::size_t>(ACol)];
  if (look.Style < 0) look.Style = CellStyle(ACol, ARow, false, look.WordWrap);
  WordWrap = look.WordWrap;
  return look.Style;
}

// Into FCss, reused from cell to cell: most cells share a few looks.
void THTMLTableWriter::CellStyleToCSS(TAlignment HAlign, TVAlignment VAlign) {
  // System colours are resolved: a style sheet knows nothing of them.
  const auto colored = [](TColor c) { return c != kNoBackground && c != clNone; };
  const auto hex = [](TColor c) { return ColorToHTMLHex(static_cast<TColor>(ColorToRGB(c))); };
  FCss.clear();
  if (S.SaveColor() && colored(FBrush->Color())) (FCss += u"background-color: #") += hex(FBrush->Color()) += u';';
  if (S.SaveColor() && colored(FFont->Color())) (FCss += u"color: #") += hex(FFont->Color()) += u';';
  ((FCss += u"font-size:") += Num(FFont->Size())) += u"pt;";
  if (FFont->Style().Contains(TFontStyle::fsItalic)) FCss += u"font-style: italic;";
  if (FFont->Style().Contains(TFontStyle::fsBold)) FCss += u"font-weight: bold;";
  ((FCss += u"font-family: ") += FFont->Name()) += u';';
  if (HAlign == TAlignment::taRightJustify) FCss += u"text-align: right;";
  if (HAlign == TAlignment::taCenter) FCss += u"text-align: center;";
  static constexpr StringView kVertical[] = {u"vertical-align: top", u"vertical-align: middle",
                                             u"vertical-align: bottom"};
  FCss += kVertical[static_cast<int>(VAlign)];
}

String THTMLTableWriter::Width(Integer Index, bool Header) const {
  TIntList* widths = S.ColWidths();
  if (Index < 0 || Index >= widths->Count()) return String();
  return String(Header ? F.HeaderWidth : F.BodyWidth) + Num(widths->Items(Index)) + String(F.Quote);
}

// ---- Texts ----

String THTMLTableWriter::MakeLinks(const String& T) const {
  if (!G.URLShow() || Holds(T, u"</")) return T;
  String shown;
  if (const std::size_t p = T.find(u"://"); p != String::npos) shown = T.substr(p + 3, 255);
  else if (const std::size_t m = T.find(u"mailto:"); m != String::npos) shown = T.substr(m + 7);
  else return T;
  if (G.URLFull()) shown = T;
  return String(F.HrefStart) + T + String(F.HrefEnd) + shown + u"</a>";
}

String THTMLTableWriter::BodyText(const String& Raw) const {
  const bool x = S.XHTML();
  String t = Raw;
  if (S.ConvertSpecialChars()) t = x ? EncodeXMLEntities(t) : EncodeMarkupEntities(t);
  if (S.NonBreakingText()) t = x ? ReplaceChar(t, u' ', F.Empty) : SpacesToNbsp(t);
  if (Holds(t, u"\r")) t = x ? ReplaceChar(t, u'\r', F.Br) : CRToBR(t);
  if (G.URLShow()) t = MakeLinks(t);
  if (Trim(t).empty()) t = F.Empty;
  return t;
}

void THTMLTableWriter::AppendBodyText(const String& Raw) {
  if (S.ConvertSpecialChars() || S.NonBreakingText() || G.URLShow()) {
    FBody += BodyText(Raw);
    return;
  }
  if (FBody.AppendPlainText(Raw)) return;
  // Only line breaks change: a CR becomes the break element. A text of
  // blanks alone (a line break is none) is the empty cell's mark.
  const bool blank = std::all_of(Raw.begin(), Raw.end(), [](Char c) { return c <= u' ' && c != u'\r'; });
  if (blank) {
    FBody += F.Empty;
    return;
  }
  std::size_t from = 0;
  const StringView raw(Raw);
  for (std::size_t cr = Raw.find(u'\r'); cr != String::npos; cr = Raw.find(u'\r', from)) {
    FBody += raw.substr(from, cr - from);
    FBody += F.Br;
    from = cr + 1;
  }
  FBody += raw.substr(from);
}

void THTMLTableWriter::CellToHTML(Integer RCol, Integer ARow, Integer Style, bool WordWrap,
                                  const String& WidthAttr, const String& Content) {
  CellStart(RCol, ARow, Style, WordWrap, WidthAttr);
  (FBody += Content) += F.CellEnd;
}

void THTMLTableWriter::CellStart(Integer RCol, Integer ARow, Integer Style, bool WordWrap, const String& WidthAttr) {
  FBody += StartTag(G.CellSpan(RCol, ARow), Style, WordWrap, WidthAttr);
}

String THTMLTableWriter::StartTag(TPoint Span, Integer Style, bool WordWrap, const String& WidthAttr) const {
  String tag = ((String(F.Cell) += Num(Style)) += u'"');
  if (Span.X > 0) ((tag += F.ColSpan) += Num(Span.X + 1)) += u'"';
  if (Span.Y > 0) ((tag += F.RowSpan) += Num(Span.Y + 1)) += u'"';
  if (!WordWrap) tag += F.NoWrap;
  return (tag += WidthAttr) += u'>';
}

// ---- Pictures ----

String THTMLTableWriter::Content(Integer RCol, Integer ARow, const String& Raw, const String& Text) {
  TCellGraphic* g = FPictures && S.ExportImages() ? G.GetCellGraphic(RCol, ARow) : nullptr;
  if (!g) return Text;
  TCustomImageList* images = G.GridImages();
  switch (g->CellType()) {
    case TCellType::ctBitmap:
      if (auto* b = DynCast<TBitmap>(g->CellBitmap())) return Text + ExportCellImage(b);
      break;
    case TCellType::ctImageList:
      if (images && g->CellIndex() >= 0 && g->CellIndex() < images->Count())
        return ImageListPicture(g->CellIndex()) + Text;
      break;
    case TCellType::ctDataImage:
      if (images) {
        const Integer i = StrToIntDef(Trim(Raw), -1);
        return i >= 0 && i < images->Count() ? ImageListPicture(i) : String(F.Empty);
      }
      break;
    case TCellType::ctImages:
      if (auto* list = DynCast<TIntList>(g->CellBitmap()); list && images) {
        String pictures;
        for (Integer i = 0; i < list->Count(); ++i)
          if (list->Items(i) >= 0 && list->Items(i) < images->Count()) pictures += ImageListPicture(list->Items(i));
        return pictures + Text;
      }
      break;
    case TCellType::ctPicture:
    case TCellType::ctInterface:
      if (auto* pic = DynCast<TPicture>(g->CellBitmap()); pic && pic->Graphic())
        return Text + ExportCellImage(pic->Graphic());
      break;
    default: break;
  }
  return Text;
}

String THTMLTableWriter::ImageListPicture(Integer Index) {
  TBitmap bmp;
  G.GridImages()->GetBitmap(Index, &bmp);
  return ExportCellImage(&bmp);
}

// Writes the picture as the next numbered file; its image markup. An
// empty picture writes nothing.
String THTMLTableWriter::ExportCellImage(TGraphic* Graphic) {
  if (Graphic->Empty() || Graphic->Width() <= 0 || Graphic->Height() <= 0) return String();
  const String folder = FDir + u"images";
  if (!DirectoryExists(folder) && !ForceDirectories(folder)) throw Exception(u"Cannot create " + folder);
  const String name = folder + u"/img" + Num(FPictureNo) + u".jpg";
  if (auto* jpeg = DynCast<TJPEGImage>(Graphic)) {
    jpeg->SaveToFile(name);
  } else {
    TBitmap bmp;
    bmp.SetSize(Graphic->Width(), Graphic->Height());
    bmp.Canvas()->Brush()->SetColor(clWhite);
    bmp.Canvas()->FillRect(Rect(0, 0, Graphic->Width(), Graphic->Height()));
    bmp.Canvas()->Draw(0, 0, Graphic);
    TJPEGImage compressed;
    compressed.Assign(&bmp);
    compressed.SaveToFile(name);
  }
  ++FPictureNo;
  return String(F.ImgStart) + name + String(F.ImgEnd);
}

String TVynStringGrid::SaveToHTMLString(const String& dir) { return HTMLText(dir, true); }

String TVynStringGrid::HTMLText(const String& dir, bool Pictures) {
  return THTMLTableWriter(*this, dir, Pictures).Text();
}
