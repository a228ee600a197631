// The export's HTML table: upper-case markup of the table era, written
// exactly as it always was (letter case, spacing, the quoted and unquoted
// attributes), in the grid's fonts, colours, alignment and widths. Texts
// that come from the data (cells, footer values, combo items and values,
// link targets) are escaped; labels, group names, the title and the file
// name are the programmer's and go out as they stand.
#include <cmath>
#include <iterator>

#include "platform/core/SysUtils.h"
#include "platform/graphics/Colors.h"
#include "platform/ui/Forms.h"
#include "source/windows/dialogs/qxexportRun.h"
#include "source/windows/edits/Qxdbcomb.h"

namespace qxdialogs {

// ColorToRGB yields a COLORREF, whose low byte is red, then green, then blue, so the three bytes
// are written in that order as two upper-case hex digits each; for example, a COLORREF of 0x0000FF
// (red) gives "FF0000".
String HtmlColor(TColor Colour) {
  const COLORREF rgb = ColorToRGB(Colour);
  static const char16_t kHex[] = u"0123456789ABCDEF";
  String out;
  for (const unsigned part : {rgb & 0xFFu, (rgb >> 8) & 0xFFu, (rgb >> 16) & 0xFFu}) {
    out += kHex[part >> 4];
    out += kHex[part & 15];
  }
  return out;
}

String HtmlBgColor(TColor Colour) { return u"BGCOLOR=#" + HtmlColor(Colour); }

namespace {

const String kCrLf = u"\r\n";

// Left justification, and any alignment not named here, gives "left".
String HtmlAlign(TAlignment Alignment) {
  switch (Alignment) {
    case TAlignment::taRightJustify: return u"right";
    case TAlignment::taCenter: return u"center";
    default: return u"left";
  }
}

// The size is the font's point size, and the font name goes into the quoted attribute as it
// stands.
String HtmlFontStyle(TFont* Font) {
  return u"STYLE=\"font-family: " + Font->Name() + u";font-size: " + IntToStr(Font->Size()) + u" pt;color:#" +
         HtmlColor(Font->Color()) + u";\"";
}

// Italic is the innermost tag and strike-out the outermost, so a bold italic text becomes
// "<B><I>text</I></B>". The text is not escaped; callers pass either programmer's labels or
// content that is already escaped or markup.
String HtmlStyledText(const String& Text, TFont* Font) {
  const TFontStyles s = Font->Style();
  String out = Text;
  if (s.Contains(TFontStyle::fsItalic)) out = u"<I>" + out + u"</I>";
  if (s.Contains(TFontStyle::fsBold)) out = u"<B>" + out + u"</B>";
  if (s.Contains(TFontStyle::fsUnderline)) out = u"<U>" + out + u"</U>";
  if (s.Contains(TFontStyle::fsStrikeOut)) out = u"<STRIKE>" + out + u"</STRIKE>";
  return out;
}

// The tags HtmlStyledText puts around a text, outermost first.
struct TStyleTag {
  TFontStyle Style;
  const char16_t *Open, *Close;
};
// The order must stay the reverse of the wrapping in HtmlStyledText, so that AppendStyledCellText
// produces the same nesting without building the intermediate strings.
constexpr TStyleTag kStyleTags[] = {{TFontStyle::fsStrikeOut, u"<STRIKE>", u"</STRIKE>"},
                                    {TFontStyle::fsUnderline, u"<U>", u"</U>"},
                                    {TFontStyle::fsBold, u"<B>", u"</B>"},
                                    {TFontStyle::fsItalic, u"<I>", u"</I>"}};

// Appends HtmlStyledText of a plain cell's content: the text without its
// trailing blanks, "&", "<" and ">" escaped and each CR LF a line break,
// or a non-breaking space when nothing is left.
void AppendStyledCellText(String& Out, StringView Text, TFont* Font) {
  // The opening tags are appended outermost first here, and the closing tags in reverse at the
  // end, so the nesting matches HtmlStyledText.
  const TFontStyles s = Font->Style();
  for (const TStyleTag& t : kStyleTags)
    if (s.Contains(t.Style)) Out += t.Open;
  std::size_t end = Text.size();
  while (end > 0 && Text[end - 1] <= u' ') --end;
  // An empty value still gets its style tags around the "&nbsp;", and the copy loop below then
  // appends nothing.
  if (end == 0) Out += u"&nbsp;";
  std::size_t from = 0;
  for (std::size_t i = 0; i < end; ++i) {
    const Char c = Text[i];
    const char16_t* with;
    std::size_t skip = 1;
    if (c == u'&') with = u"&amp;";
    else if (c == u'<') with = u"&lt;";
    else if (c == u'>') with = u"&gt;";
    else if (c == u'\r' && i + 1 < end && Text[i + 1] == u'\n') with = u"<BR>", skip = 2;
    else continue;
    // The run of ordinary characters since the last replacement is appended in one piece. For
    // "a<b", "a" is appended first, then "&lt;", and from becomes 2, so the final append adds "b".
    Out.append(Text.data() + from, i - from);
    Out += with;
    from = i + skip;
    // For a CR LF pair, skip is 2, so i moves onto the LF and the loop's ++i steps past it.
    i += skip - 1;
  }
  Out.append(Text.data() + from, end - from);
  for (auto t = std::rbegin(kStyleTags); t != std::rend(kStyleTags); ++t)
    if (s.Contains(t->Style)) Out += t->Close;
}

// Name, size and colour: the style is not compared.
bool FontDiffers(TFont* A, TFont* B) {
  return A->Name() != B->Name() || A->Size() != B->Size() || A->Color() != B->Color();
}

// Data text made inert: "&", "<", ">" and, in attribute values, '"'.
String Escaped(const String& Text, bool Attribute = false) {
  // The output is at least as long as the input, so reserving its size avoids the first
  // reallocations.
  String out;
  out.reserve(Text.size());
  for (const Char c : Text) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"':
        // Outside attribute values a double quote is harmless and is kept as is.
        if (Attribute) out += u"&quot;";
        else out += c;
        break;
      default: out += c;
    }
  }
  return out;
}

bool IsMemo(TField* Field) {
  const TFieldType t = Field->DataType();
  return t == TFieldType::ftMemo || t == TFieldType::ftFmtMemo || t == TFieldType::ftWideMemo;
}

// The scratch font is compared after TitleAttributes has filled it. A STYLE attribute, with its
// leading blank, is added only when the title event left a font that differs from the grid's title
// font, which the row already states.
String Extra(TqxExportRun& R) {
  return FontDiffers(R.Font.get(), R.Grid->TitleFont()) ? u" " + HtmlFontStyle(R.Font.get()) : String();
}

// The header takes two rows. An ungrouped column's title spans both rows (RowSpan 2). A grouped
// column gets one cell in the first row, spanning the group's exported columns, and its own label
// in the second row.
String HeaderRows(TqxExportRun& R) {
  TqxDBGrid* g = R.Grid;
  const String rowStart =
      u"<TR " + HtmlFontStyle(g->TitleFont()) + u" ALIGN=" + HtmlAlign(g->TitleAlignment()) + u">" + kCrLf;
  String out = rowStart;
  if (R.Opts.Contains(TqxExportSaveOption::esoShowRecordNo))
    out += u"<TD ALIGN=\"CENTER\" " + HtmlFontStyle(g->TitleFont()) + u" SCOPE=\"col\" bgcolor=#" +
           HtmlColor(g->TitleColor()) + u" RowSpan=\"2\">" + HtmlStyledText(u"#", g->TitleFont()) + u"</TD>" + kCrLf;
  bool grouped = false;
  for (Integer i = 0; i < R.FieldCount();) {
    if (!R.Exported[i]) {
      ++i;
      continue;
    }
    // TitleAttributes must come before Extra and before the brush is read, because it sets the
    // scratch font and brush that both use.
    const TAlignment alignment = R.TitleAttributes(i);
    const String extra = Extra(R);
    const String group = R.Columns[i]->GroupName();
    if (!group.empty()) {
      Integer first = 0, last = 0;
      // First and Last are grid columns. The group cell takes its colour and font from the title
      // event of the group's first exported column.
      R.GroupExtent(i, first, last);
      const Integer count = R.ExportedBetween(first, last);
      // A group with no exported columns writes no cell, but its columns are still skipped below.
      if (count > 0) {
        out += u"<TD" + extra + u" SCOPE=\"col\" bgcolor=#" + HtmlColor(R.Brush->Color()) +
               u" ALIGN=CENTER ColSpan=\"" + IntToStr(count) + u"\">" + HtmlStyledText(group, R.Font.get()) + u"</TD>" +
               kCrLf;
        grouped = true;
      }
      // Last is a grid column, so subtracting the indicator offset gives its data column, and one
      // more gives the column after the group. For example, last 5 with an offset of 1 continues
      // at data column 5. The max keeps the loop moving even if the group ends before i.
      i = std::max(i + 1, last - g->XIndicatorOffset() + 1);
      continue;
    }
    out += u"<TD" + extra + u" ALIGN=\"" + HtmlAlign(alignment) + u"\" SCOPE=\"col\" bgcolor=#" +
           HtmlColor(R.Brush->Color()) + u" RowSpan=\"2\">" +
           HtmlStyledText(qxReplaceText(R.Columns[i]->DisplayLabel(), u"~", u"<BR>"), R.Font.get()) + u"</TD>" + kCrLf;
    ++i;
  }
  out += u"</TR>" + kCrLf;
  // Without any group, the second row stays empty, but it is still written so that the RowSpan 2
  // cells of the first row have a row to span.
  if (!grouped) return out + u"<TR></TR>" + kCrLf;
  out += rowStart;
  // The second row holds, in order, the labels of the exported grouped columns, each with its own
  // title attributes again.
  for (Integer i = 0; i < R.FieldCount(); ++i) {
    if (!R.Exported[i] || R.Columns[i]->GroupName().empty()) continue;
    const TAlignment alignment = R.TitleAttributes(i);
    out += u"<TD" + Extra(R) + u" ALIGN=\"" + HtmlAlign(alignment) + u"\" SCOPE=\"col\" bgcolor=#" +
           HtmlColor(R.Brush->Color()) + u" >" +
           HtmlStyledText(qxReplaceText(R.Columns[i]->DisplayLabel(), u"~", u"<BR>"), R.Font.get()) + u"</TD>" + kCrLf;
  }
  return out + u"</TR>" + kCrLf;
}

// One cell is written per exported field, plus a blank cell under the record number. An empty
// footer value gets a bare "&nbsp;" cell with no font or colour. Other values use the field's
// alignment and are escaped.
String Footer(TqxExportRun& R) {
  TqxDBGrid* g = R.Grid;
  String out = u"<TFOOT " + HtmlFontStyle(g->TitleFont()) + u" " + HtmlBgColor(g->FooterColor()) + u">" + kCrLf;
  if (R.Opts.Contains(TqxExportSaveOption::esoShowRecordNo)) out += u"<TD>&nbsp;</TD>" + kCrLf;
  for (Integer i = 0; i < R.FieldCount(); ++i) {
    if (!R.Exported[i]) continue;
    const String value = R.Columns[i]->FooterValue();
    if (value.empty()) {
      out += u"<TD>&nbsp;</TD>" + kCrLf;
      continue;
    }
    out += u"<TD ALIGN=" + HtmlAlign(R.Fields[i]->Alignment()) + u" " + HtmlFontStyle(g->Font()) + u" " +
           HtmlBgColor(g->FooterCellColor()) + u">" + Escaped(value) + u"</TD>" + kCrLf;
  }
  return out + u"</TFOOT>" + kCrLf;
}

// The cell's content before its links and line breaks.
String CellContent(TqxExportRun& R, Integer I, const String& Text) {
  // Controls are built only with esoAddControls; otherwise the text is escaped, or becomes
  // "&nbsp;" when it is empty.
  if (R.Opts.Contains(TqxExportSaveOption::esoAddControls)) {
    const String& type = R.ControlTypes[I];
    if (type == u"CheckBox") {
      String on, off;
      // The box is checked only when the cell is a checkbox and the text equals its "on" value; in
      // every other case it is written unchecked.
      const bool box = R.Grid->IsCheckBox(R.GridCol(I), R.Grid->TitleOffset(), on, off);
      return box && Text == on ? String(u"<input align=\"middle\" type=\"checkbox\" checked >")
                               : String(u"<INPUT ALIGN=\"middle\" TYPE=\"checkbox\" >");
    }
    if (TqxDBComboBox* combo = R.ComboOf(I)) {
      // The select's name carries the record number.
      String out = u"<Select Name=\"qxCombo" + IntToStr(R.RecordNo) + u"\">" + kCrLf;
      TStrings* items = combo->Items();
      for (Integer k = 0; k < items->Count(); ++k) {
        const String entry = items->Strings(k);
        String display = entry, value = entry;
        if (combo->MapList()) {
          // With a map list, each item is "display<tab>value"; an item without a tab gets an empty
          // value. The displayed text is compared case-insensitively to mark the selected option.
          const std::size_t tab = entry.find(u'\t');
          display = entry.substr(0, tab);
          value = tab == String::npos ? String() : entry.substr(tab + 1);
        }
        out += u"<Option Value=\"" + Escaped(value, true) + u"\"" +
               (SameText(Text, display) ? String(u" selected") : String()) + u">" + Escaped(display) + kCrLf;
      }
      return out + u"</Select>" + kCrLf;
    }
  }
  return Text.empty() ? String(u"&nbsp;") : Escaped(Text);
}

// A target shown as itself that reads as a mail address gets "MailTo:".
String LinkTarget(const String& Display, const String& Target) {
  if (!SameText(Display, Target)) return Target;
  const std::size_t at = Target.find(u'@', 1);
  if (at == String::npos) return Target;
  const std::size_t dot = Target.find(u'.');
  if (dot == String::npos || dot < at) return Target;
  if (UpperCase(Target).find(u"MAILTO:") != String::npos) return Target;
  return u"MailTo:" + Target;
}

}  // namespace
}  // namespace qxdialogs

using qxdialogs::kCrLf;

// Everything before the first record is written here. The title uses the file name unescaped, then
// the table opens with its border, text direction and, unless the grid is transparent, the grid
// colour as background. Next come the THEAD with the optional title row and header rows, then the
// footer, and the text ends with an open TBODY.
String TqxExportOptions::WriteHTMLHeader() {
  qxdialogs::TqxExportRun& r = *FRun;
  TqxDBGrid* g = r.Grid;
  using O = TqxExportSaveOption;
  String out =
      u"<HTML>\r\n<HEAD>\r\n<TITLE>" + FileName() + u"</TITLE>" + kCrLf + u"</HEAD>" + kCrLf + u"<BODY>" + kCrLf;
  out += u"<TABLE ALIGN=Center BORDER=\"" + IntToStr(FHTMLBorderWidth) + u"\" CELLPADDING=\"1\" CELLSPACING=\"0\"" +
         (g->BiDiMode() == TBiDiMode::bdLeftToRight ? u" dir=\"LTR\"" : u" dir=\"RTL\"") +
         (FOptions.Contains(O::esoTransparentGrid) ? String(u">") : u" " + qxdialogs::HtmlBgColor(g->Color()) + u">") +
         kCrLf + u"<THEAD>" + kCrLf;
  // The title row needs both esoShowHeader and esoShowTitle. Its colspan counts every field of the
  // link, exported or not, plus the record-number columns.
  if (FOptions.Contains(O::esoShowHeader) && FOptions.Contains(O::esoShowTitle))
    out += u"<TR " + qxdialogs::HtmlFontStyle(g->TitleFont()) + u" " + qxdialogs::HtmlBgColor(g->TitleColor()) + u">" +
           kCrLf + u"<TH colspan=\"" + IntToStr(r.FieldCount() + RecordNoColumns()) + u"\" scope=\"colgroup\">" +
           FTitleName + u"</TH>" + kCrLf + u"</TR>" + kCrLf;
  if (FOptions.Contains(O::esoShowHeader)) out += qxdialogs::HeaderRows(r);
  out += u"</THEAD>" + kCrLf;
  // The footer is written only when both the export option and the grid's dgShowFooter are set. It
  // comes after THEAD and before TBODY.
  if (FOptions.Contains(O::esoShowFooter) && g->Options().Contains(TqxDBGridOption::dgShowFooter))
    out += qxdialogs::Footer(r);
  return out + u"<TBODY>" + kCrLf;
}

// One table row is appended for the current record. The per-run parts are built on the first call,
// when CellStarts is still empty.
void TqxExportOptions::WriteHTMLRecord(String& Out) {
  qxdialogs::TqxExportRun& r = *FRun;
  TqxDBGrid* g = r.Grid;
  using O = TqxExportSaveOption;
  if (r.CellStarts.empty()) {
    // What stays the same for every record of the run.
    r.RowStyle = u"<TR VALIGN=\"TOP\" " + qxdialogs::HtmlFontStyle(g->Font()) + u">" + kCrLf;
    // The factor scales pixel widths to the requested output width in twips: pixels divided by
    // pixels per inch gives inches, and 1440 twips make an inch. For example, 960 px at 96 ppi is
    // 14400 twips; asking for 7200 gives a factor of 0.5, so a 200 px column is written as
    // WIDTH="100".
    double factor = 1;
    if (FOutputWidthinTwips != 0 && r.TotalWidth > 0)
      factor = FOutputWidthinTwips / (static_cast<double>(r.TotalWidth) / Screen->PixelsPerInch() * 1440);
    r.CellStarts.resize(r.Fields.size());
    r.CellWidths.resize(r.Fields.size());
    for (Integer i = 0; i < r.FieldCount(); ++i) {
      if (!r.Exported[i]) continue;
      TField* f = r.Fields[i];
      const String& type = r.ControlTypes[i];
      r.CellStarts[i] = u"<TD NOWRAP";
      // Checkbox cells get no ALIGN.
      if (type != u"CheckBox") r.CellStarts[i] += u" ALIGN=\"" + qxdialogs::HtmlAlign(f->Alignment()) + u"\"";
      String width;
      // Without best fit, every width is scaled and truncated. With best fit, rich edits and memos
      // shown in the grid keep their unscaled pixel width, and all others get "0*".
      if (!FOptions.Contains(O::esoBestColFit))
        width = IntToStr(static_cast<Integer>(std::trunc(r.ColWidth(i) * factor)));
      else if (type == u"RichEdit" ||
               (qxdialogs::IsMemo(f) && g->MemoAttributes().Contains(TqxMemoAttribute::mGridShow)))
        width = IntToStr(r.ColWidth(i));
      else width = u"0*";
      // The width part closes the TD's opening tag, so any font or colour attributes must be
      // appended between the cell start and the width.
      r.CellWidths[i] = u" WIDTH=\"" + width + u"\" SCOPE=\"row\">";
    }
  }
  Out += r.RowStyle;
  if (FOptions.Contains(O::esoShowRecordNo))
    Out += u"<TD WIDTH=\"0*\" NOWRAP ALIGN=\"right\" scope=\"row\" " + qxdialogs::HtmlFontStyle(g->TitleFont()) + u" " +
           qxdialogs::HtmlBgColor(g->TitleColor()) + u">" + IntToStr(r.RecordNo) + u"</TD>" + kCrLf;
  const bool dynamic = FOptions.Contains(O::esoDynamicColors);
  // With alternating colours, even record numbers get the alternate colour.
  const bool alternate = FOptions.Contains(O::esoShowAlternating) && r.RecordNo % 2 == 0;
  const bool controls = FOptions.Contains(O::esoAddControls), links = FOptions.Contains(O::esoEmbedURL);
  for (Integer i = 0; i < r.FieldCount(); ++i) {
    if (!r.Exported[i]) continue;
    TField* f = r.Fields[i];
    const String& type = r.ControlTypes[i];
    const String value = g->GetFieldValue(i);
    // Most cells are their text alone, made inert as it is appended; a
    // control or a link is made whole first.
    const bool plain = !(controls && (type == u"CheckBox" || r.ComboOf(i))) && !(links && type == u"URL-Link");
    String content;
    if (!plain) {
      content = qxdialogs::CellContent(r, i, TrimRight(value));
      if (type == u"URL-Link" && links) {
        String display, target;
        g->GetURLLink(f->AsString(), display, target);
        // The link's target is escaped as an attribute value, and the displayed content is the
        // cell's own built content.
        content = u"<A href=\"" + qxdialogs::Escaped(qxdialogs::LinkTarget(display, target), true) + u"\">" + content +
                  u"</A>";
      }
      // Every CR LF in the built content becomes "<BR>".
      if (content.find(u'\r') != String::npos) content = qxReplaceText(content, kCrLf, u"<BR>");
    }
    Out += r.CellStarts[i];
    // The scratch font and brush only where the grid's event may change
    // them: otherwise the cell has the grid's font and its row's colour.
    TFont* font = g->Font();
    TColor colour = alternate ? g->PaintOptions()->AlternatingRowColor() : g->Color();
    if (dynamic) {
      // The scratch font and brush are reset for each cell, so one cell's event result never
      // carries over to the next.
      r.Font->Assign(g->Font());
      r.Brush->SetColor(colour);
      g->DoCalcCellColors(f, {}, false, r.Font.get(), r.Brush.get());
      font = r.Font.get();
      colour = r.Brush->Color();
      // A font attribute is added only when the event's font differs from the grid font already
      // set on the row.
      if (qxdialogs::FontDiffers(font, g->Font())) Out += u" " + qxdialogs::HtmlFontStyle(font);
    }
    // A background is written only when the colour differs from the grid colour.
    if (colour != g->Color()) Out += u" " + qxdialogs::HtmlBgColor(colour);
    Out += r.CellWidths[i];
    if (plain) {
      // The plain path trims, escapes and styles the value in one pass; the built content of a
      // control or link is only wrapped in style tags.
      qxdialogs::AppendStyledCellText(Out, value, font);
    } else {
      Out += qxdialogs::HtmlStyledText(content, font);
    }
    Out += u"</TD>";
    Out += kCrLf;
  }
  Out += u"</TR>";
  Out += kCrLf;
}
