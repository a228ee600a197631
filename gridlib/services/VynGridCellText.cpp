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
#include <cmath>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/render/VynUtil.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Components.h"
#include "platform/core/Encoding.h"
#include "platform/core/StringList.h"
#include "platform/core/Streams.h"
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

// Tells whether a component was freed while the caller let messages run.
class TFreeWatch : public TComponent {
 public:
  explicit TFreeWatch(TComponent* Watched) : TComponent(nullptr), watched_(Watched) { Watched->FreeNotification(this); }
  ~TFreeWatch() override {
    if (watched_) watched_->RemoveFreeNotification(this);
  }
  bool Freed() const { return watched_ == nullptr; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    if (AComponent == watched_ && Operation == TOperation::opRemove) watched_ = nullptr;
    TComponent::Notification(AComponent, Operation);
  }

 private:
  TComponent* watched_;
};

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
  String s;
  for (Integer r = SaveStartRow(); r <= SaveEndRow(); ++r) {
    ExportNotification(TGridExportState::esExportNewRow, r);
    for (Integer c = SaveStartCol(); c <= SaveEndCol() + h; ++c) {
      SaveCell(c, r, s);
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
  line(IntToStr(SaveColCount()) + u"," + IntToStr(SaveRowCount()));
  for (Integer c = 0; c < ColCount(); ++c) line(u"cw " + IntToStr(c) + u"," + IntToStr(ColWidths(c)));
  ExportNotification(TGridExportState::esExportStart, -1);
  String s;
  for (Integer r = SaveStartRow(); r <= SaveEndRow(); ++r) {
    ExportNotification(TGridExportState::esExportNewRow, r);
    for (Integer c = SaveStartCol(); c <= SaveEndCol(); ++c) {
      SaveCell(c, r, s);
      if (!s.empty()) line(IntToStr(c - SaveStartCol()) + u"," + IntToStr(r - SaveStartRow()) + u"," + EncodeCellText(s));
    }
  }
  ExportNotification(TGridExportState::esExportDone, -1);
  // UTF-16 little-endian, no mark.
  std::string bytes(out.size() * 2, '\0');
  for (std::size_t i = 0; i < out.size(); ++i) {
    bytes[2 * i] = static_cast<char>(out[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(out[i] >> 8);
  }
  Stream->WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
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

  TFreeWatch* watch = Create<TFreeWatch>(this);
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
        LoadCell(col, row, DecodeLineBreaks(text, MultilineCells()));
      progress.Send(double(row) / MaxOf(1, RowCount() - 1) * 100);
      Application->ProcessMessages();
      if (watch->Freed()) {
        // The grid is gone: nothing of it may be touched any more.
        watch->Free();
        return;
      }
    }
  } catch (...) {
    if (!watch->Freed()) EndUpdate();
    watch->Free();
    throw;
  }
  watch->Free();
  EndUpdate();
  CellsChanged(TGridRect{0, 0, ColCount(), RowCount()});
  BulkChangeDone();
}

void TVynStringGrid::LoadFromStream(TStream* Stream) {
  // A line: 2-byte characters up to a CR, which is dropped with the
  // character after it; the end of the stream ends a line too.
  const Int64 size = Stream->Size();
  auto readLine = [&]() {
    String out;
    Char ch;
    while (Stream->Position() + 2 <= size) {
      Stream->ReadBuffer(&ch, 2);
      if (ch == kCR) {
        if (Stream->Position() + 2 <= size) Stream->ReadBuffer(&ch, 2);
        break;
      }
      out += ch;
    }
    return out;
  };
  auto atEnd = [&] { return Stream->Position() + 2 > size; };
  if (atEnd()) return;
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
  while (!atEnd()) {
    const Int64 mark = Stream->Position();
    String line = readLine();
    if (line.starts_with(u"cw")) {
      line.erase(0, std::min<std::size_t>(3, line.size()));
      const Integer col = StrToInt(CutAtDelimiter(line, u","));
      const Integer width = StrToInt(line);
      if (col >= 0 && col < ColCount()) SetColWidths(col, width);
      continue;
    }
    const String c = CutAtDelimiter(line, u",");
    if (c.empty()) {
      Stream->SetPosition(mark);
      break;
    }
    const String r = CutAtDelimiter(line, u",");
    if (r.empty()) {
      Stream->SetPosition(mark);
      break;
    }
    const Integer col = StrToInt(c) + SaveStartCol(), row = StrToInt(r) + SaveStartRow();
    if (col >= 0 && row >= 0 && col < ColCount() && row < RowCount())
      LoadCell(col, row, DecodeLineBreaks(line, MultilineCells()));
  }
  CellsChanged(TGridRect{0, 0, ColCount(), RowCount()});
  BulkChangeDone();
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
