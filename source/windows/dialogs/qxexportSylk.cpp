// The export's SYLK sheet: fonts, number formats, column widths, the title
// rows (multi-line and grouped titles) and typed cells. Two records can
// only be finished after the last row (the row count of the bounds record
// and the font records), so the text is completed at the end. A value
// never breaks its record: every CR and LF inside it becomes a blank, and
// a cut never leaves half of a doubled ";".
#include <cmath>

#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Utf16.h"
#include "source/windows/dialogs/qxexportRun.h"
#include "source/windows/edits/Qxdbcomb.h"

namespace qxdialogs {
namespace {

const String kCrLf = u"\r\n";

// Alignment letters for a SYLK format record: right is "R", center is "C", and anything else is
// "L".
String SylkAlign(TAlignment Alignment) {
  switch (Alignment) {
    case TAlignment::taRightJustify: return u"R";
    case TAlignment::taCenter: return u"C";
    default: return u"L";
  }
}

// The size is the point size times 20. For example, Arial 10 bold italic gives
// "P;FArial;M200;SBI". Style letters always come in the order B, I, U, S.
String FontRecord(TFont* Font) {
  String style;
  const TFontStyles s = Font->Style();
  if (s.Contains(TFontStyle::fsBold)) style += u'B';
  if (s.Contains(TFontStyle::fsItalic)) style += u'I';
  if (s.Contains(TFontStyle::fsUnderline)) style += u'U';
  if (s.Contains(TFontStyle::fsStrikeOut)) style += u'S';
  return u"P;F" + Font->Name() + u";M" + IntToStr(Font->Size() * 20) + (style.empty() ? String() : u";S" + style);
}

// Fonts are told apart by their whole record text, and a font's index is its position in R.Fonts;
// a font not seen before is appended. The index is the number written after "M" in the format
// records.
Integer FontIndex(TqxExportRun& R, TFont* Font) {
  const String record = FontRecord(Font);
  for (std::size_t k = 0; k < R.Fonts.size(); ++k)
    if (R.Fonts[k] == record) return static_cast<Integer>(k);
  R.Fonts.push_back(record);
  return static_cast<Integer>(R.Fonts.size() - 1);
}

// These are the default number formats per field type; DoExportSYLKFormat may replace them.
String DefaultFormat(TFieldType Type) {
  switch (Type) {
    case TFieldType::ftCurrency: return u"\"$\"#,##0.00_);;[Red]\\(\"$\"#,##0.00\\)";
    case TFieldType::ftDate: return u"m/d/yyyy";
    case TFieldType::ftTime: return u"h:mm\\ AM/PM";
    case TFieldType::ftDateTime:
    case TFieldType::ftTimeStamp: return u"m/d/yyyy\\ h:mm\\ AM/PM";
    default: return u"General";
  }
}

// Only these types get a "P<n>" reference to a number format in their cell's format record.
bool IsFormatted(TFieldType T) {
  using F = TFieldType;
  return T == F::ftFloat || T == F::ftCurrency || T == F::ftBCD || T == F::ftDate || T == F::ftTime ||
         T == F::ftDateTime || T == F::ftTimeStamp || T == F::ftFMTBcd;
}

// A float in the general form, with a decimal point whatever the locale.
String GeneralFloat(double Value) {
  // FloatToStr uses the locale's decimal separator, so each occurrence is replaced; under a comma
  // locale, "1,5" becomes "1.5".
  String s = FloatToStr(Value);
  const Char sep = FormatSettings().DecimalSeparator;
  if (sep != u'.')
    for (Char& c : s)
      if (c == sep) c = u'.';
  return s;
}

// An optional minus and digits only.
bool IsPlainInteger(const String& Text) {
  // A lone "-" and the empty text are not integers, and a "+" sign or group separators also fail;
  // "007" passes.
  std::size_t k = !Text.empty() && Text[0] == u'-' ? 1 : 0;
  if (k == Text.size()) return false;
  for (; k < Text.size(); ++k)
    if (Text[k] < u'0' || Text[k] > u'9') return false;
  return true;
}

// Line breaks made blanks (a CR LF pair one blank), cut to 255 units; a cut
// inside a doubled ";" drops its first half too.
String SylkText(const String& Text) {
  // The CR LF pairs are replaced first, so that a pair turns into one blank rather than two.
  String s = qxReplaceText(Text, u"\r\n", u" ");
  for (Char& c : s)
    if (c == u'\r' || c == u'\n') c = u' ';
  if (s.size() <= 255) return s;
  s = String(LeftUnits(s, 255));
  // Callers pass text whose semicolons are already doubled, so an odd run of trailing semicolons
  // means the cut split a pair. For example, three trailing ";" lose one, leaving a complete pair.
  std::size_t semis = 0;
  while (semis < s.size() && s[s.size() - 1 - semis] == u';') ++semis;
  if (semis % 2 == 1) s.pop_back();
  return s;
}

// The format record is always written. The value record follows when Always is set or the line is
// not empty, and filler cells use Always to write an empty quoted text.
String TitleCell(const String& Frame, const String& Line, bool Always) {
  return Frame + kCrLf + (Always || !Line.empty() ? u"C;K\"" + Line + u"\"" + kCrLf : String());
}

// The title rows 1 .. TitleLines.
String TitleRows(TqxExportRun& R) {
  TqxDBGrid* g = R.Grid;
  const Integer tl = g->TitleLines(), h = tl / 2;
  const bool recordNo = R.Opts.Contains(TqxExportSaveOption::esoShowRecordNo);
  // A ";" inside SYLK text must be doubled.
  auto doubled = [](const String& s) { return qxReplaceText(s, u";", u";;"); };
  String out;
  for (Integer r = 0; r < tl; ++r) {
    const String y = IntToStr(r + 1);
    Integer col = recordNo ? 2 : 1;
    if (recordNo)
      out += r == 0 ? u"F;SLRTM0;FG0C;Y1;X1" + kCrLf + u"C;K\"#\"" + kCrLf : u"F;SLRBM0;FG0C;Y" + y + u";X1" + kCrLf;
    for (Integer i = 0; i < R.FieldCount();) {
      if (!R.Exported[i]) {
        ++i;
        continue;
      }
      const String group = R.Columns[i]->GroupName();
      Integer first = 0, last = 0;
      if (!group.empty()) R.GroupExtent(i, first, last);
      // "after" is computed the same way as in the HTML header: the data column after the group,
      // and at least i + 1.
      const Integer after = std::max(i + 1, last - g->XIndicatorOffset() + 1);
      if (!group.empty() && r == 0) {
        const Integer count = R.ExportedBetween(first, last);
        if (count > 0) {
          out += TitleCell(u"F;SLTM0;FG0C;Y1;X" + IntToStr(col++), qxTitleLine(doubled(group), 1), true);
          // The following exported columns of the group get empty cells with a top border, so the
          // group reads as one band.
          for (Integer k = 1; k < count; ++k) out += TitleCell(u"F;STM0;FG0C;X" + IntToStr(col++), String(), true);
        }
        i = after;
        continue;
      }
      // TitleAttributes fills the scratch font, and its font index becomes this cell's "M" number.
      const TAlignment alignment = R.TitleAttributes(i);
      const String m = IntToStr(FontIndex(R, R.Font.get()));
      const String label = doubled(R.Columns[i]->DisplayLabel());
      const String bottom = r + 1 == tl ? u"B" : u"";
      if (group.empty()) {
        // An ungrouped label gets a top border only in row 1, and is passed row number r + 1 as
        // its line.
        out += TitleCell(u"F;SLR" + String(r == 0 ? u"T" : u"") + bottom + u"M" + m + u";FG0" + SylkAlign(alignment) +
                             u";Y" + y + u";X" + IntToStr(col++),
                         qxTitleLine(label, r + 1), false);
      } else if (r < h) {
        // The group band gets a bottom border on its last row.
        const String b = r + 1 >= h ? u"B" : u"";
        const Integer count = R.ExportedBetween(first, last);
        out += TitleCell(u"F;SL" + b + u"M0;FG0C;Y" + y + u";X" + IntToStr(col++), qxTitleLine(doubled(group), r + 1),
                         true);
        for (Integer k = 1; k < count; ++k)
          out += TitleCell(u"F;S" + b + u"M0;FG0C;X" + IntToStr(col++), String(), true);
        i = after;
        continue;
      } else {
        // The first label row of a grouped column (r equal to h) gets the top border, and label
        // lines are counted from there. With a single title line, h is 0, so row 1 shows the group
        // name and the label never appears.
        out += TitleCell(u"F;SLR" + String(r - 1 < h ? u"T" : u"") + bottom + u"M" + m + u";FG0" +
                             SylkAlign(alignment) + u";Y" + y + u";X" + IntToStr(col++),
                         qxTitleLine(label, r + 1 - h), false);
      }
      ++i;
    }
  }
  return out;
}

// Name, size and style are exactly the parts a font record carries; colour is not compared.
bool SameFont(TFont* A, TFont* B) {
  return A->Name() == B->Name() && A->Size() == B->Size() && A->Style() == B->Style();
}

}  // namespace
}  // namespace qxdialogs

String TqxExportOptions::WriteSYLKHeader() {
  qxdialogs::TqxExportRun& r = *FRun;
  TqxDBGrid* g = r.Grid;
  using O = TqxExportSaveOption;
  using qxdialogs::kCrLf;
  // The title font is registered first and the grid font second, so they hold indexes 0 and 1, or
  // both 0 when their records are the same. The record-number cells rely on that order.
  r.Font->Assign(g->TitleFont());
  qxdialogs::FontIndex(r, r.Font.get());
  r.Font->Assign(g->Font());
  qxdialogs::FontIndex(r, r.Font.get());
  String out = u"ID;PK7K 3000;N;E" + kCrLf;
  // Number format 0 is always "General". Each field's format, after the export event, is looked up
  // in the list or appended to it, and Formats[i] keeps its index, so the "P;P" records below are
  // written in the same order as those indexes.
  r.NumberFormats = {u"General"};
  for (Integer i = 0; i < r.FieldCount(); ++i) {
    TField* f = r.Fields[i];
    if (!f) continue;
    String format = qxdialogs::DefaultFormat(f->DataType());
    g->DoExportSYLKFormat(g, f, format);
    std::size_t k = 0;
    while (k < r.NumberFormats.size() && r.NumberFormats[k] != format) ++k;
    if (k == r.NumberFormats.size()) r.NumberFormats.push_back(format);
    r.Formats[i] = static_cast<Integer>(k);
  }
  for (const String& format : r.NumberFormats) out += u"P;P" + format + kCrLf;
  // The bounds record is left without its row count; SYLKCompleted finds it by its "B;Y;" text and
  // inserts the count and the font records there.
  out += u"B;Y;X" + IntToStr(r.FieldCount() + RecordNoColumns()) + kCrLf;
  if (UseA1SYLKReference) out += u"O;L" + kCrLf;
  out += u"F;G;M255" + kCrLf;
  Integer col = 1;
  // The record-number column, when shown, is column 1 with width 10, so the field columns start at
  // 2.
  if (FOptions.Contains(O::esoShowRecordNo)) out += u"F;W1 1 10" + kCrLf, ++col;
  for (Integer i = 0; i < r.FieldCount(); ++i) {
    if (!r.Exported[i]) continue;
    // The width is the field's display width with best fit, and the column's otherwise.
    const Integer width =
        FOptions.Contains(O::esoBestColFit) ? r.Fields[i]->DisplayWidth() : r.Columns[i]->DisplayWidth();
    const String c = IntToStr(col++);
    out += u"F;W" + c + u" " + c + u" " + IntToStr(width) + kCrLf;
  }
  if (FOptions.Contains(O::esoShowHeader)) out += qxdialogs::TitleRows(r);
  return out + kCrLf;
}

String TqxExportOptions::WriteSYLKRecord() {
  qxdialogs::TqxExportRun& r = *FRun;
  TqxDBGrid* g = r.Grid;
  using O = TqxExportSaveOption;
  using F = TFieldType;
  using qxdialogs::kCrLf;
  // Data rows follow the TitleLines title rows when the header is shown.
  const String y = IntToStr(r.RecordNo + (FOptions.Contains(O::esoShowHeader) ? g->TitleLines() : 0));
  String out;
  Integer col = 1;
  if (FOptions.Contains(O::esoShowRecordNo)) {
    // The record number uses font 1 only when the grid font differs from the title font, and that
    // is exactly when WriteSYLKHeader registered a second font.
    const bool differ = !qxdialogs::SameFont(g->TitleFont(), g->Font());
    out += u"F;SLRTBM" + String(differ ? u"1" : u"0") + u";FG0L;Y" + y + u";X1" + kCrLf + u"C;K" +
           IntToStr(r.RecordNo) + kCrLf;
    ++col;
  }
  for (Integer i = 0; i < r.FieldCount(); ++i) {
    if (!r.Exported[i]) continue;
    TField* f = r.Fields[i];
    r.Font->Assign(g->Font());
    r.Brush->SetColor(g->Color());
    // The font and brush are reset for each cell before the event runs; FontIndex may add a new
    // font, which SYLKCompleted writes later.
    if (FOptions.Contains(O::esoDynamicColors)) g->DoCalcCellColors(f, {}, false, r.Font.get(), r.Brush.get());
    const String m = IntToStr(qxdialogs::FontIndex(r, r.Font.get()));
    const F t = f->DataType();
    out += u"F;" + (qxdialogs::IsFormatted(t) ? u"P" + IntToStr(r.Formats[i]) + u";" : String()) + u"SLTRBM" + m +
           u";FG0" + qxdialogs::SylkAlign(f->Alignment()) + u";Y" + y + u";X" + IntToStr(col++) + kCrLf;
    // The displayed text is doubled once here, before any branch uses it.
    const String text = qxReplaceText(g->GetFieldValue(i), u";", u";;");
    String value;
    // A null value is written as an empty quoted text, whatever its type.
    if (f->IsNull()) {
      value = u"\"\"";
    } else if (t == F::ftSmallint || t == F::ftInteger || t == F::ftWord || t == F::ftLargeint) {
      // A combo with a map list and controls exported shows its mapped text; any other combo
      // writes the stored number. Without a combo, the displayed text is used only when it is a
      // plain integer, so a display like "1,234" is written as 1234.
      const TqxDBComboBox* combo = r.ComboOf(i);
      const String number = t == F::ftLargeint ? IntToStr(f->AsLargeInt()) : IntToStr(f->AsInteger());
      // A value the map list lacks shows as nothing: written as an empty
      // text (a bare "C;K" is no value at all).
      if (combo && combo->MapList() && FOptions.Contains(O::esoAddControls))
        value = text.empty() ? String(u"\"\"") : QuoteField(text);
      else if (combo)
        value = number;
      else
        value = qxdialogs::IsPlainInteger(text) ? text : number;
    } else if (t == F::ftBoolean) {
      value = QuoteField(f->AsBoolean() ? u"TRUE" : u"FALSE");
    } else if (t == F::ftFloat || t == F::ftCurrency || t == F::ftBCD || t == F::ftFMTBcd) {
      // Numbers are written from the field's value, not from its displayed text.
      value = qxdialogs::GeneralFloat(f->AsFloat());
    } else if (t == F::ftDate) {
      // A date keeps only the whole part of its date-time value (45000.75 gives 45000), and a time
      // keeps only the fraction (45000.75 gives 0.75).
      value = IntToStr(static_cast<Integer>(std::trunc(f->AsDateTime())));
    } else if (t == F::ftTime) {
      const double d = f->AsDateTime();
      value = qxdialogs::GeneralFloat(d - std::trunc(d));
    } else if (t == F::ftDateTime || t == F::ftTimeStamp) {
      value = qxdialogs::GeneralFloat(f->AsDateTime());
    } else {
      // Any other type is written as text, made single-line and cut to 255 units.
      const String s = qxdialogs::SylkText(text);
      value = s.empty() ? String(u"\"\"") : QuoteField(s);
    }
    out += u"C;K" + value + kCrLf;
  }
  return out;
}

// Runs once the last record is known: the row count is the record count plus the title rows when
// shown. For example, 10 records under 2 title lines give "B;Y12;". All collected font records are
// inserted just before the bounds record. A text without "B;Y;" is returned unchanged.
String TqxExportOptions::SYLKCompleted(const String& Text) const {
  const qxdialogs::TqxExportRun& r = *FRun;
  const std::size_t at = Text.find(u"B;Y;");
  if (at == String::npos) return Text;
  const Integer rows = r.RecordNo + (FOptions.Contains(TqxExportSaveOption::esoShowHeader) ? r.Grid->TitleLines() : 0);
  String fonts;
  for (const String& f : r.Fonts) fonts += f + qxdialogs::kCrLf;
  return Text.substr(0, at) + fonts + u"B;Y" + IntToStr(rows) + u";" + Text.substr(at + 4);
}
