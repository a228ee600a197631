// TVynStringGrid: aligned plain text, the grid's columns padded with spaces
// for people to read in a monospaced view.
//
// Each written column is as wide as its longest text line and followed by
// one space; a cell is aligned in it as GetCellAlignment says (a centred
// text grows by a space on both sides, so it may end one past the width and
// take the separating space). Widths count UTF-16 units, as the fixed-width
// export does, and have no upper bound. With MultilineCells a cell's
// further lines go on extra lines below the row, each starting where the
// cell's column starts on the row's own line; without it only the first
// line is written and only first lines count for the width.
//
// The file is written whole through a temporary file (see GridTextFiles.h
// for its encoding); an error during the export still saves the lines
// collected before it, then propagates.
#include <algorithm>
#include <exception>
#include <vector>

#include "gridlib/core/CellTextReader.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/services/GridTextFiles.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Encoding.h"
#include "platform/core/FileUtils.h"
#include "platform/ui/Forms.h"

using namespace gridservices;

namespace {

struct TAsciiColumn {
  Integer Source;     // the real column written
  std::size_t Width;  // its longest line
};

// Appends Piece brought to Width by the alignment: right-justified pieces
// get spaces in front, centred ones a space on both sides per step, left
// ones nothing. Returns the aligned length.
std::size_t AppendAligned(String& Out, StringView Piece, std::size_t Width, TAlignment Align) {
  std::size_t before = 0, after = 0;
  if (Piece.size() < Width) {
    const std::size_t missing = Width - Piece.size();
    if (Align == TAlignment::taRightJustify) {
      before = missing;
    } else if (Align == TAlignment::taCenter) {
      before = after = (missing + 1) / 2;
    }
  }
  Out.append(before, u' ');
  Out.append(Piece);
  Out.append(after, u' ');
  return before + Piece.size() + after;
}

// Cuts the first line off Text: up to its first CR, which goes with one LF
// right after it (the breaks CutFirstLine knows).
StringView CutLine(StringView& Text) {
  const std::size_t cr = Text.find(u'\r');
  if (cr == StringView::npos) {
    const StringView line = Text;
    Text = StringView();
    return line;
  }
  const StringView line = Text.substr(0, cr);
  Text.remove_prefix(cr + 1);
  if (!Text.empty() && Text.front() == u'\n') Text.remove_prefix(1);
  return line;
}

// Collects the lines of the rows: the row's own line and the extra lines
// its multi-line cells fill.
class TAsciiRows {
 public:
  void StartRow() {
    line_.clear();
    used_ = 0;
  }
  // Appends one cell at the end of the row's line; with Multi its further
  // lines go on the extra lines, from the column's start on the row's line.
  void AddCell(StringView Text, std::size_t Width, TAlignment Align, bool Multi) {
    const std::size_t offset = line_.size();
    const std::size_t length = AppendAligned(line_, CutLine(Text), Width, Align);
    if (length <= Width) line_.append(Width - length + 1, u' ');
    for (std::size_t i = 0; Multi && !Text.empty(); ++i) {
      if (i == used_) {
        if (i == extra_.size()) extra_.emplace_back();
        extra_[i].clear();
        ++used_;
      }
      if (extra_[i].size() < offset) extra_[i].append(offset - extra_[i].size(), u' ');
      AppendAligned(extra_[i], CutLine(Text), Width, Align);
    }
  }
  // Ends the row's lines with CR LF and hands them to the file.
  void EndRow(TTextFileWriter& File) {
    line_ += u"\r\n";
    File.Add(line_);
    for (std::size_t i = 0; i < used_; ++i) {
      extra_[i] += u"\r\n";
      File.Add(extra_[i]);
    }
  }
  std::size_t LineSize() const { return line_.size(); }

 private:
  String line_;
  std::vector<String> extra_;  // reused from row to row
  std::size_t used_ = 0;       // extra lines of the current row
};

// The longest first line of a column's saved texts over every row.
std::size_t FirstLineWidth(TVynStringGrid& Grid, Integer Source) {
  std::size_t width = 0;
  TCellTextReader reader(Grid);
  for (Integer r = 0; r < Grid.RowCount(); ++r) {
    StringView text = reader.Saved(Source, r);
    width = std::max(width, CutLine(text).size());
  }
  return width;
}

}  // namespace

void TVynStringGrid::SaveToASCII(const String& FileName, bool Unicode) { WriteASCII(FileName, false, Unicode); }

void TVynStringGrid::AppendToASCII(const String& FileName, bool Unicode) { WriteASCII(FileName, true, Unicode); }

void TVynStringGrid::WriteASCII(const String& FileName, bool Append, bool Unicode) {
  TBusyCursor busy;
  TTextFile old;
  if (Append && FileExists(FileName)) old = ReadTextFile(FileName, false);
  TTextFileWriter file(Unicode ? TEncoding::Unicode() : old.Encoding, Unicode || old.Mark);
  file.AddLines(old.Text);

  const Integer hidden = SaveHiddenCells() ? NumHiddenColumns() : 0;
  const Integer startCol = SaveFixedCells() ? 0 : FixedCols();
  const Integer startRow = SaveFixedCells() ? 0 : FixedRows();
  const bool multi = MultilineCells();
  bool started = false;
  TUpdateScope lock(this);
  // Hidden columns take part as columns beyond the shown ones.
  if (hidden) SetColCount(ColCount() + hidden);
  try {
    std::vector<TAsciiColumn> columns;
    for (Integer c = startCol; c < ColCount(); ++c) {
      const Integer source = SaveHiddenCells() ? c : DisplayToRealCol(c);
      columns.push_back(
          {source, multi ? static_cast<std::size_t>(MaxColumnTextLength(source)) : FirstLineWidth(*this, source)});
    }
    ExportNotification(TGridExportState::esExportStart, -1);
    started = true;
    TAsciiRows rows;
    TCellTextReader reader(*this);
    for (Integer r = startRow; r < RowCount(); ++r) {
      ExportNotification(TGridExportState::esExportNewRow, r);
      rows.StartRow();
      for (const TAsciiColumn& col : columns) {
        const String& cell = reader.Saved(col.Source, r);
        const auto align = static_cast<TAlignment>(GetCellAlignment(col.Source, r) & 0xFF);
        rows.AddCell(cell, col.Width, align, multi);
      }
      // The first row tells what the rest will take.
      if (r == startRow) file.Reserve((rows.LineSize() + 16) * std::size_t(RowCount() - r));
      rows.EndRow(file);
    }
  } catch (...) {
    if (hidden) SetColCount(ColCount() - hidden);
    if (started) ExportNotification(TGridExportState::esExportDone, -1);
    lock.Release();
    // The export's own error is the one the caller hears of.
    String reason;
    TryAtomicWriteFile(NormalizePath(FileName), file.Bytes(), reason);
    throw;
  }
  if (hidden) SetColCount(ColCount() - hidden);
  ExportNotification(TGridExportState::esExportDone, -1);
  lock.Release();
  AtomicWriteFile(NormalizePath(FileName), file.Bytes());
}
