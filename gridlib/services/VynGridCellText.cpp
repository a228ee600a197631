// TVynStringGrid: the cell text file and stream (a count line, a "cw" line
// per column width, a "column,row,text" line per non-empty cell), the copy
// of one grid's cells into another through the stream, and the number in a
// cell.
//
// A text holding a CR or an LF travels with CR as character 9, LF as 8 and
// NUL as 1, so no cell line is ever split; the reader decodes whenever
// character 8 is present. The file load bounds its counts before anything
// changes, skips cell and width lines whose numbers do not read and cells
// outside the grid, and stops at once, touching nothing, when the grid is
// freed while it lets pending messages run.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "gridlib/core/CellTextReader.h"
#include "gridlib/core/GridOverrides.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/render/VynUtil.h"
#include "gridlib/services/ServiceParts.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Components.h"
#include "platform/core/Encoding.h"
#include "platform/core/FreeWatch.h"
#include "platform/core/Streams.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"

namespace {

constexpr Char kCR = 13, kLF = 10;

// Line breaks made single characters whenever the text has any (the
// library's encoder only looks for CR, which lets a lone LF split the line).
String EncodeCellText(StringView S) {
  if (S.find_first_of(u"\r\n") == StringView::npos) return String(S);
  String out(S);
  for (Char& ch : out) {
    if (ch == kCR) ch = 9;
    else if (ch == kLF) ch = 8;
    else if (ch == 0) ch = 1;
  }
  return out;
}

// Sends Progress when it differs from the last value sent.
class TProgress {
 public:
  explicit TProgress(TVynStringGrid* Grid) : grid_(Grid) {}
  void Send(double Value) {
    if (!grid_->OnFileProgress) return;
    const Integer p = static_cast<Integer>(std::clamp(std::nearbyint(Value), -32768.0, 32767.0));
    if (p == last_) return;
    last_ = p;
    grid_->OnFileProgress(grid_, static_cast<SmallInt>(p));
  }

 private:
  TVynStringGrid* grid_;
  Integer last_ = -1;
};

bool ReadInt(const String& Text, Integer& Value) { return TryStrToInt(Text, Value); }

// Appends the decimal form of Value without a temporary string.
void AppendInt(String& Out, Integer Value) {
  Char buf[12];
  Char* end = buf + 12;
  Char* p = end;
  UInt64 v = Value < 0 ? UInt64(-Int64(Value)) : UInt64(Value);
  do {
    *--p = static_cast<Char>(u'0' + v % 10);
    v /= 10;
  } while (v);
  if (Value < 0) *--p = u'-';
  Out.append(p, end);
}

// A number of the stream: plain decimal digits are read in place, any
// other form through the platform's conversion (which raises for text
// that is no number).
Integer StreamInt(StringView Text) {
  const bool minus = !Text.empty() && Text[0] == u'-';
  const std::size_t from = minus ? 1 : 0;
  if (Text.size() > from && Text.size() - from <= 9) {
    Integer v = 0;
    std::size_t i = from;
    for (; i < Text.size() && Text[i] >= u'0' && Text[i] <= u'9'; ++i) v = v * 10 + (Text[i] - u'0');
    if (i == Text.size()) return minus ? -v : v;
  }
  return StrToInt(String(Text));
}

// Appends Text with its line breaks encoded (see EncodeCellText).
void AppendCellText(String& Out, StringView Text) {
  if (Text.find_first_of(u"\r\n") == StringView::npos) Out.append(Text);
  else Out += EncodeCellText(Text);
}

// The store column of a file's column: without SaveHiddenCells a file
// holds the shown columns in their shown places, with it every column at
// its own index.
Integer FileColumn(const TVynStringGrid& Grid, Integer Col) {
  return Grid.SaveHiddenCells() ? Col : Grid.DisplayToRealCol(Col);
}

// "a,b" into two integers; false when either does not read.
bool ReadPair(String Text, Integer& A, Integer& B) {
  if (Text.find(u',') == String::npos) return false;
  const String first = CutAtDelimiter(Text, u",");
  return ReadInt(first, A) && ReadInt(Text, B);
}

}  // namespace

// ---- Saving -----------------------------------------------------------------------------------

void TVynStringGrid::SaveToFile(const String& FileName, bool Unicode) {
  TStringList lines;
  const Integer h = SaveHiddenCells() ? NumHiddenColumns() : 0;
  lines.Add(IntToStr(SaveColCount() + h) + u"," + IntToStr(SaveRowCount()));
  for (Integer c = SaveStartCol(); c <= SaveEndCol() + h; ++c)
    lines.Add(u"cw " + IntToStr(c) + u"," + IntToStr(c < ColCount() ? ColWidths(c) : DefaultColWidth()));
  ExportNotification(TGridExportState::esExportStart, -1);
  TProgress progress(this);
  TCellTextReader reader(*this);
  for (Integer r = SaveStartRow(); r <= SaveEndRow(); ++r) {
    ExportNotification(TGridExportState::esExportNewRow, r);
    for (Integer c = SaveStartCol(); c <= SaveEndCol() + h; ++c) {
      const String& s = reader.Saved(FileColumn(*this, c), r);
      if (!s.empty()) lines.Add(IntToStr(c) + u"," + IntToStr(r) + u"," + EncodeCellText(s));
    }
    progress.Send(double(r) / MaxOf(1, SaveRowCount() - 1) * 100);
  }
  ExportNotification(TGridExportState::esExportDone, -1);
  TMemoryStream ms;
  lines.SaveToStream(&ms, Unicode ? TEncoding::Unicode() : nullptr);
  AtomicWriteFile(FileName, std::string_view(static_cast<const char*>(ms.Memory()), static_cast<std::size_t>(ms.Size())));
}

void TVynStringGrid::SaveToStream(TStream* Stream) {
  String out;
  auto line = [&out](const String& s) {
    out += s;
    out += u"\r\n";
  };
  const Integer h = SaveHiddenCells() ? NumHiddenColumns() : 0;
  line(IntToStr(SaveColCount() + h) + u"," + IntToStr(SaveRowCount()));
  for (Integer c = 0; c < ColCount(); ++c) line(u"cw " + IntToStr(c) + u"," + IntToStr(ColWidths(c)));
  ExportNotification(TGridExportState::esExportStart, -1);
  TCellTextReader reader(*this);
  for (Integer r = SaveStartRow(); r <= SaveEndRow(); ++r) {
    ExportNotification(TGridExportState::esExportNewRow, r);
    for (Integer c = SaveStartCol(); c <= SaveEndCol() + h; ++c) {
      const String& s = reader.Saved(FileColumn(*this, c), r);
      if (s.empty()) continue;
      AppendInt(out, c - SaveStartCol());
      out += u',';
      AppendInt(out, r - SaveStartRow());
      out += u',';
      AppendCellText(out, s);
      out += u"\r\n";
    }
  }
  ExportNotification(TGridExportState::esExportDone, -1);
  // UTF-16 little-endian, no mark.
  if constexpr (std::endian::native != std::endian::little)
    for (Char& ch : out) ch = static_cast<Char>((ch >> 8) | (ch << 8));
  Stream->WriteBuffer(out.data(), static_cast<Integer>(out.size() * 2));
}

// ---- Loading ----------------------------------------------------------------------------------

void TVynStringGrid::LoadFromFile(const String& FileName) {
  TStringList lines;
  lines.LoadFromFile(FileName);
  const String corrupt = u"File contains no data or corrupt file " + FileName;
  const Integer startCol = SaveFixedCells() ? 0 : FixedCols();
  const Integer startRow = SaveFixedCells() ? 0 : FixedRows();
  if (lines.Count() == 0 || lines.Strings(0).empty()) throw EVynGridError(corrupt);
  Integer cols = 0, rows = 0;
  if (!ReadPair(lines.Strings(0), cols, rows) || cols < 0 || rows < 0 || cols > MaxCellTextCols - startCol ||
      rows > MaxCellTextRows - startRow || startCol + cols == 0 || rows + startRow == 0)
    throw EVynGridError(corrupt);

  TFreeWatch<TComponent> watch(this);
  BeginUpdate();
  try {
    SetColCount(startCol + cols);
    SetRowCount(rows + startRow);
    TProgress progress(this);
    for (Integer i = 1; i < lines.Count(); ++i) {
      String line = lines.Strings(i);
      Integer col = 0, row = 0;
      if (line.starts_with(u"cw")) {
        Integer width = 0;
        if (ReadPair(line.substr(std::min<std::size_t>(3, line.size())), col, width) && col >= 0 && col < ColCount())
          SetColWidths(col, width);
        continue;
      }
      String text = line;
      const String c = CutAtDelimiter(text, u",");
      const String r = CutAtDelimiter(text, u",");
      if (!ReadInt(c, col) || !ReadInt(r, row)) continue;
      if (col >= 0 && row >= 0 && col < ColCount() && row < RowCount())
        LoadCell(FileColumn(*this, col), row, DecodeLineBreaks(text, MultilineCells()));
      progress.Send(double(row) / MaxOf(1, RowCount() - 1) * 100);
      if (Application) Application->ProcessMessages();
      // The grid is gone: nothing of it may be touched any more.
      if (!watch.Watched()) return;
    }
  } catch (...) {
    if (watch.Watched()) EndUpdate();
    throw;
  }
  EndUpdate();
  CellsChanged(TGridRect{0, 0, ColCount(), RowCount()});
  BulkChangeDone();
}

void TVynStringGrid::LoadFromStream(TStream* Stream) {
  // The rest of the stream read once; the stream is put back after the
  // last line taken.
  const Int64 start = Stream->Position();
  const Int64 left = std::max<Int64>(0, Stream->Size() - start) / 2;
  // A memory stream is read where it lies (little-endian units at an even
  // place) while no load handler could write to it; any other stream into
  // one buffer.
  String own;
  StringView text;
  auto* memory = DynCast<TCustomMemoryStream>(Stream);
  const char* at = memory ? static_cast<const char*>(memory->Memory()) + start : nullptr;
  if (std::endian::native == std::endian::little && at && !OnLoadCell &&
      reinterpret_cast<std::uintptr_t>(at) % alignof(Char) == 0) {
    text = StringView(reinterpret_cast<const Char*>(at), static_cast<std::size_t>(left));
  } else {
    own.assign(static_cast<std::size_t>(left), u'\0');
    if (left > 0) Stream->ReadBuffer(own.data(), static_cast<Integer>(left * 2));
    text = own;
  }
  std::size_t pos = 0;
  // A line: characters up to a CR, which is dropped with the character
  // after it; the end of the stream ends a line too.
  auto readLine = [&]() {
    const std::size_t cr = text.find(kCR, pos);
    const std::size_t end = cr == StringView::npos ? text.size() : cr;
    String line(text.substr(pos, end - pos));
    pos = cr == StringView::npos ? text.size() : std::min(text.size(), cr + 2);
    return line;
  };
  struct TPutBack {
    TStream* Stream;
    const Int64& Start;
    const std::size_t& Pos;
    ~TPutBack() { Stream->SetPosition(Start + static_cast<Int64>(Pos) * 2); }
  } putBack{Stream, start, pos};
  if (pos >= text.size()) return;
  TUpdateScope lock(this);
  String first = readLine();
  if (!first.empty()) {
    const String a = CutAtDelimiter(first, u",");
    const Integer cols = StrToInt(a) + SaveStartCol(), rows = StrToInt(first) + SaveStartRow();
    if (cols < 0 || rows < 0 || cols > MaxCellTextCols || rows > MaxCellTextRows)
      throw EConvertError(u"Cell count out of range: " + IntToStr(cols) + u"," + IntToStr(rows));
    SetColCount(cols);
    SetRowCount(rows);
  }
  String value;
  while (pos < text.size()) {
    const std::size_t mark = pos;
    const std::size_t cr = text.find(kCR, pos);
    const std::size_t end = cr == StringView::npos ? text.size() : cr;
    const StringView line = text.substr(pos, end - pos);
    pos = cr == StringView::npos ? text.size() : std::min(text.size(), cr + 2);
    if (line.starts_with(u"cw")) {
      const StringView rest = line.substr(std::min<std::size_t>(3, line.size()));
      const std::size_t comma = rest.find(u',');
      const Integer col = StreamInt(comma == StringView::npos ? StringView() : rest.substr(0, comma));
      const Integer width = StreamInt(comma == StringView::npos ? rest : rest.substr(comma + 1));
      if (col >= 0 && col < ColCount()) SetColWidths(col, width);
      continue;
    }
    // An empty column or row part ends the grid's lines.
    const std::size_t c1 = line.find(u',');
    const std::size_t c2 = c1 == StringView::npos ? StringView::npos : line.find(u',', c1 + 1);
    if (c1 == StringView::npos || c1 == 0 || c2 == StringView::npos || c2 == c1 + 1) {
      pos = mark;
      break;
    }
    const Integer col = StreamInt(line.substr(0, c1)) + SaveStartCol();
    const Integer row = StreamInt(line.substr(c1 + 1, c2 - c1 - 1)) + SaveStartRow();
    if (col >= 0 && row >= 0 && col < ColCount() && row < RowCount()) {
      // A line holds no CR: without character 8 nothing is decoded, and the
      // text goes through one buffer reused from cell to cell.
      const StringView text = line.substr(c2 + 1);
      if (text.find(Char(8)) == StringView::npos) {
        value.assign(text);
        LoadCell(FileColumn(*this, col), row, value);
      } else {
        LoadCell(FileColumn(*this, col), row, DecodeLineBreaks(text, MultilineCells()));
      }
    }
  }
  CellsChanged(TGridRect{0, 0, ColCount(), RowCount()});
  BulkChangeDone();
}

// ---- A grid's cells into another -------------------------------------------------------

bool CopyCellTexts(TVynStringGrid& From, TVynStringGrid& To) {
  // The stream's way notifies From's export steps; the reader below decides
  // for itself how each text is saved, and To is loaded as the stream
  // would load it.
  if (&From == &To || !gridcore::OverridesNone(From, {gridcore::VirtualSlot(&TVynStringGrid::ExportNotification)}) ||
      From.OnSaveCell || To.OnLoadCell)
    return false;
  // The count line, as the stream's reader takes it.
  TUpdateScope lock(&To);
  const Integer h = From.SaveHiddenCells() ? From.NumHiddenColumns() : 0;
  const Integer cols = From.SaveColCount() + h + To.SaveStartCol(), rows = From.SaveRowCount() + To.SaveStartRow();
  if (cols < 0 || rows < 0 || cols > TVynStringGrid::MaxCellTextCols || rows > TVynStringGrid::MaxCellTextRows)
    throw EConvertError(u"Cell count out of range: " + IntToStr(cols) + u"," + IntToStr(rows));
  To.SetColCount(cols);
  To.SetRowCount(rows);
  for (Integer c = 0; c < From.ColCount(); ++c)
    if (c < To.ColCount()) To.SetColWidths(c, From.ColWidths(c));
  // Each non-empty text as the stream carries it: line breaks encoded when
  // it has any, decoded again when it holds character 8.
  TCellTextReader reader(From);
  String value;
  for (Integer r = From.SaveStartRow(); r <= From.SaveEndRow(); ++r) {
    for (Integer c = From.SaveStartCol(); c <= From.SaveEndCol() + h; ++c) {
      const String& s = reader.Saved(FileColumn(From, c), r);
      if (s.empty()) continue;
      const Integer col = c - From.SaveStartCol() + To.SaveStartCol();
      const Integer row = r - From.SaveStartRow() + To.SaveStartRow();
      if (col < 0 || row < 0 || col >= To.ColCount() || row >= To.RowCount()) continue;
      value.clear();
      AppendCellText(value, s);
      if (value.find(Char(8)) == String::npos) To.LoadCell(FileColumn(To, col), row, value);
      else To.LoadCell(FileColumn(To, col), row, DecodeLineBreaks(value, To.MultilineCells()));
    }
  }
  To.CellsChanged(TGridRect{0, 0, To.ColCount(), To.RowCount()});
  To.BulkChangeDone();
  return true;
}

// ---- Numbers -----------------------------------------------------------------------

double TVynStringGrid::CellToReal(Integer ACol, Integer ARow) {
  const String text = Cells(ACol, ARow);
  if (text.empty()) return 0;
  double value = 0;
  Integer code = 0;
  Val(NormalizeNumberText(text), value, code);
  if (code != 0)
    throw EVynGridError(u"Error at position: " + IntToStr(code) + u" in Cell [" + IntToStr(ACol) + u", " +
                        IntToStr(ARow) + u"].");
  return value;
}
