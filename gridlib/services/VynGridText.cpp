// TVynStringGrid: delimited and fixed-width text files.
//
// Files are read whole and walked line by line with an index (lines end at
// CR LF, CR or LF; a last line without a break counts), and written whole
// through a temporary file renamed over the target. Text files carry a
// byte-order mark, else valid UTF-8, else the ANSI code page; a write
// without Unicode is ANSI unless ANSI cannot hold the text, which then goes
// out as UTF-8 with a mark. With OemConvert every character of a line is
// one byte of the OEM code page, so those files are read and written byte
// for character.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "gridlib/core/CellTextReader.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/VynUtil.h"
#include "gridlib/services/GridTextFiles.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/CodePages.h"
#include "platform/core/Encoding.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"

using namespace gridservices;

namespace {

constexpr Char kQuote = u'"';
constexpr Char kVT = 11;

bool HasLineBreak(StringView S) { return S.find_first_of(u"\r\n") != StringView::npos; }

// Every line break (CR LF, a lone CR, a lone LF) becomes Code.
void BreaksTo(String& S, Char Code) {
  String out;
  out.reserve(S.size());
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (S[i] == u'\r') {
      out += Code;
      if (i + 1 < S.size() && S[i + 1] == u'\n') ++i;
    } else if (S[i] == u'\n') {
      out += Code;
    } else {
      out += S[i];
    }
  }
  S.swap(out);
}

struct TDelimitedOptions {
  Char Separator;
  bool AlwaysQuotes, QuoteEmptyCells, JavaCSV, OemConvert;
};

// Appends one field of a delimited line. A line break never stays raw in
// it: it goes as "~" with JavaCSV, else as character 11 inside double
// quotes.
void AppendDelimitedField(String& Line, const String& Text, const TDelimitedOptions& o) {
  // Most cells need none of the rules below.
  if (!Text.empty() && !o.AlwaysQuotes && !o.OemConvert && std::none_of(Text.begin(), Text.end(), [&](Char ch) {
        return ch == kQuote || ch == u'\r' || ch == u'\n' || ch == o.Separator;
      })) {
    Line += Text;
    return;
  }
  String s = DoubleQuotes(Text);
  if (o.OemConvert) StringToOem(s);
  bool quoted = false;
  if (o.AlwaysQuotes || (s.find(kQuote) != String::npos && s.find(o.Separator) == String::npos)) {
    s = kQuote + s + kQuote;
    quoted = true;
  }
  if (s.empty()) {
    if (o.JavaCSV) s = u"^";
    else if (o.QuoteEmptyCells) s = u"\"\"";
  }
  // Breaks are encoded whatever MultilineCells says.
  if (s.find(o.Separator) != String::npos || HasLineBreak(s)) {
    if (o.JavaCSV) {
      BreaksTo(s, u'~');
    } else {
      BreaksTo(s, kVT);
      if (!quoted) s = kQuote + s + kQuote;
    }
  }
  Line += s;
}

// The separator a delimited file most likely uses, from its first two
// lines; 0 when none of the candidates occurs.
Char GuessSeparator(StringView L1, StringView L2) {
  static constexpr Char kCandidates[] = {u',', u';', u'#', u'\t', u'|', u'@', u'*', u'-', u'+', u'&'};
  Char sep = 0;
  Integer best = 0;
  for (Char ch : kCandidates) {  // separators not doubled, equal in both lines
    const Integer x = SingleCharCount(ch, L1), y = SingleCharCount(ch, L2);
    if (x == y && x > best) sep = ch, best = x;
  }
  if (best == 0)
    for (Char ch : kCandidates) {  // any occurrences, equal in both lines
      const Integer x = CharCount(ch, L1), y = CharCount(ch, L2);
      if (x == y && x > best) sep = ch, best = x;
    }
  if (best == 0)
    for (Char ch : kCandidates) {  // the most occurrences in either line
      const Integer x = CharCount(ch, L1), y = CharCount(ch, L2);
      if (x > best || y > best) sep = ch, best = std::max(x, y);
    }
  return sep;
}

void DecodeField(String& Field, bool JavaCSV) {
  if (JavaCSV) TildeToCRLF(Field);
  else VTToCRLF(Field);
}

}  // namespace

// ---- Delimited export --------------------------------------------------------------------------

void TVynStringGrid::SaveToCSV(const String& FileName, bool Unicode) { WriteCSV(FileName, false, Unicode); }

void TVynStringGrid::AppendToCSV(const String& FileName, bool Unicode) { WriteCSV(FileName, true, Unicode); }

void TVynStringGrid::WriteCSV(const String& FileName, bool Append, bool Unicode) {
  const Integer hidden = SaveHiddenCells() ? NumHiddenColumns() : 0;
  const TDelimitedOptions options{Delimiter() ? Delimiter() : u',', AlwaysQuotes(), QuoteEmptyCells(), JavaCSV(),
                                  OemConvert()};
  TTextFile old;
  if (Append && FileExists(FileName)) old = ReadTextFile(FileName, OemConvert());
  TEncoding* encoding = old.Encoding;
  bool mark = old.Mark;
  if (Unicode) {
    encoding = TEncoding::Unicode();
    mark = true;
  } else if (OemConvert()) {
    encoding = ByteEncoding();
    mark = false;
  }
  TTextFileWriter file(encoding, mark);
  file.AddLines(old.Text);
  TProgressSender progress(this, OnFileProgress);
  {
    TUpdateScope lock(this);
    ExportNotification(TGridExportState::esExportStart, -1);
    String line;
    TCellTextReader reader(*this);
    for (Integer r = SaveStartRow(); r <= SaveEndRow(); ++r) {
      ExportNotification(TGridExportState::esExportNewRow, r);
      line.clear();
      for (Integer j = SaveStartCol(); j <= SaveEndCol() + hidden; ++j) {
        if (j > SaveStartCol()) line += options.Separator;
        AppendDelimitedField(line, reader.Saved(SaveHiddenCells() ? j : DisplayToRealCol(j), r), options);
      }
      line += u"\r\n";
      // The first row tells what the rest will take.
      if (r == SaveStartRow()) file.Reserve((line.size() + 16) * std::size_t(SaveEndRow() - r + 1));
      file.Add(line);
      // A grid of one row has no divisor: it is done at once.
      if (progress.Active()) progress.Send(Percent(r, RowCount() - 1));
    }
    ExportNotification(TGridExportState::esExportDone, -1);
  }
  AtomicWriteFile(NormalizePath(FileName), file.Bytes());
}

// ---- Delimited import --------------------------------------------------------------------------

void TVynStringGrid::LoadFromCSV(const String& FileName, Integer MaxRows) { ReadCSV(FileName, false, MaxRows); }

void TVynStringGrid::InsertFromCSV(const String& FileName, Integer MaxRows) { ReadCSV(FileName, true, MaxRows); }

void TVynStringGrid::ReadCSV(const String& FileName, bool Insert, Integer MaxRows) {
  const Integer startCol = SaveFixedCells() ? 0 : FixedCols();
  const Integer startRow = SaveFixedCells() ? 0 : FixedRows();
  const String text = ReadTextFile(FileName, OemConvert()).Text;
  if (text.empty()) throw Exception(u"File is empty");

  TUpdateScope lock(this);
  Integer r = startRow;
  // With Insert under a visible floating footer the new rows take the
  // footer's place and its texts go below them.
  std::vector<String> footer;
  if (Insert) {
    r = RowCount();
    if (FloatingFooter()->Visible()) {
      for (Integer c = 0; c < AllColCount(); ++c) {
        footer.push_back(GetCellsDirect(c, r - 1));
        SetCellsDirect(c, r - 1, String());
      }
      --r;
    }
  }

  TLineWalker lines(text);
  StringView line1, line2;
  lines.Next(line1);
  lines.Next(line2);
  const Char sep = Delimiter() ? Delimiter() : GuessSeparator(line1, line2);

  TProgressSender progress(this, OnFileProgress);
  Integer counted = 0;
  if (progress.Active()) {
    const Integer total = TLineWalker(text).Count();
    counted = LoadFirstRow() ? total : total - 1;
    SetRowCount(total + (Insert ? RowCount() : startRow + FixedFooters()));
  }
  lines = TLineWalker(text);
  StringView line;
  if (!LoadFirstRow()) lines.Next(line);
  const Integer hidden = SaveHiddenCells() ? NumHiddenColumns() : 0;
  const bool java = JavaCSV();

  ImportNotification(TGridImportState::isImportStart, -1);
  Integer read = 0;
  String oem, field;
  while ((MaxRows <= 0 || read < MaxRows) && lines.Next(line)) {
    ++read;
    if (OemConvert()) {
      oem.assign(line);
      OemToString(oem);
      line = oem;
    }
    if (r >= RowCount() - FixedFooters()) SetRowCount(r + 1000);
    ImportNotification(TGridImportState::isImportNewRow, r);
    Integer c = startCol;
    auto store = [&](String& f) {
      DecodeField(f, java);
      LoadCell(c, r, f);
      ++c;
    };
    std::size_t pos = 0, p;
    while (sep && (p = line.find(sep, pos)) != StringView::npos) {
      if (line[pos] == kQuote) {
        ++pos;  // the opening quote
        Integer q = 0;
        SingleCharPos(kQuote, line.substr(pos), q);
        if (q > 0) {
          field = UndoubleChar(kQuote, line.substr(pos, static_cast<std::size_t>(q) - 1));
          pos += static_cast<std::size_t>(q);
        } else {
          field.clear();  // no closing quote
        }
        p = line.find(sep, pos);
      } else {
        field = UndoubleChar(kQuote, line.substr(pos, p - pos));
      }
      store(field);
      if (p != StringView::npos) pos = p + 1;
    }
    StringView rest = line.substr(pos);
    if (!rest.empty()) {
      if (rest.front() == kQuote) rest.remove_prefix(1);
      if (!rest.empty() && rest.back() == kQuote) rest.remove_suffix(1);
      field = UndoubleChar(kQuote, rest);
      store(field);
    }
    // Columns only grow; hidden columns lie beyond the shown ones.
    if (c - hidden > ColCount()) SetColCount(c - hidden);
    ++r;
    if (progress.Active() && counted > 0) progress.Send(Percent(read, counted));
  }
  ImportNotification(TGridImportState::isImportDone, -1);

  SetRowCount(r + FixedFooters());
  St().FMaxRowCount = RowCount();
  for (Integer c = 0; c < static_cast<Integer>(footer.size()); ++c) SetCellsDirect(c, RowCount() - 1, footer[c]);
  lock.Release();
  CellsChanged({0, 0, ColCount(), RowCount()});
  BulkChangeDone();
}

// ---- Fixed width ----------------------------------------------------------------------------------

void TVynStringGrid::SaveToFixed(const String& FileName, TIntList* positions) {
  const Integer hidden = SaveHiddenCells() ? NumHiddenColumns() : 0;
  // Hidden columns take part as columns beyond the shown ones.
  if (hidden) SetColCount(ColCount() + hidden);
  TTextFileWriter file(nullptr, false);
  try {
    for (Integer j = SaveStartCol(); j <= SaveEndCol(); ++j)
      if (positions->Count() <= j - SaveStartCol())
        positions->Add(MaxColumnTextLength(SaveHiddenCells() ? j : DisplayToRealCol(j)) + 1);
    TUpdateScope lock(this);
    ExportNotification(TGridExportState::esExportStart, -1);
    String line;
    TCellTextReader reader(*this);
    for (Integer r = SaveStartRow(); r <= SaveEndRow(); ++r) {
      ExportNotification(TGridExportState::esExportNewRow, r);
      line.clear();
      for (Integer j = SaveStartCol(); j <= SaveEndCol(); ++j) {
        const String& saved = reader.Saved(SaveHiddenCells() ? j : DisplayToRealCol(j), r);
        const std::size_t width = static_cast<std::size_t>(std::max(0, positions->Items(j - SaveStartCol())));
        const StringView cell = StringView(saved).substr(0, width);
        line += cell;
        line.append(width - cell.size(), u' ');
      }
      line += u"\r\n";
      file.Add(line);
    }
    ExportNotification(TGridExportState::esExportDone, -1);
  } catch (...) {
    if (hidden) SetColCount(ColCount() - hidden);
    throw;
  }
  if (hidden) SetColCount(ColCount() - hidden);
  String reason;
  if (!TryAtomicWriteFile(NormalizePath(FileName), file.Bytes(), reason))
    throw EVynGridError(u"Cannot Create file " + FileName);
}

void TVynStringGrid::LoadFromFixed(const String& FileName, TIntList* positions, bool DoTrim, Integer MaxRows) {
  if (!positions || positions->Count() < 2)
    throw EVynGridError(u"A fixed-width load needs at least two field positions");
  String text;
  try {
    text = ReadTextFile(FileName, false).Text;
  } catch (EStreamError&) {
    throw EVynGridError(u"File " + FileName + u" not found");
  }
  TUpdateScope lock(this);
  SetColCount(FixedCols() + positions->Count() - 1);
  positions->Sort([](Integer a, Integer b) { return a < b ? -1 : a > b ? 1 : 0; });

  TLineWalker lines(text);
  StringView line;
  bool more = lines.Next(line);
  Integer r = SaveStartRow(), read = 0;
  ImportNotification(TGridImportState::isImportStart, -1);
  while (more) {
    ImportNotification(TGridImportState::isImportNewRow, r);
    Integer c = SaveStartCol();
    for (Integer k = 1; k < positions->Count(); ++k) {
      const Integer from = positions->Items(k - 1);
      String field = Copy(line, from, positions->Items(k) - std::max(from, 1));
      if (DoTrim) field = Trim(field);
      LoadCell(c, r, field);
      ++c;
    }
    ++read;
    // MaxRows 0 still reads one line.
    if (MaxRows != -1 && read >= MaxRows) break;
    more = lines.Next(line);
    if (more && r + 1 >= RowCount()) SetRowCount(r + 2);
    ++r;
  }
  ImportNotification(TGridImportState::isImportDone, -1);
  lock.Release();
  CellsChanged({0, 0, ColCount(), RowCount()});
  BulkChangeDone();
}
