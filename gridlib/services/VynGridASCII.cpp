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

#include "gridlib/core/VynGrid.h"
#include "gridlib/render/VynUtil.h"
#include "gridlib/services/GridTextFiles.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Encoding.h"
#include "platform/core/FileUtils.h"
#include "platform/ui/Forms.h"

using namespace gridtext;

namespace {

struct TAsciiColumn {
  Integer Source;     // the real column written
  std::size_t Width;  // its longest line
};

// Brings Text to Width by the alignment: right-justified texts get spaces
// in front, centred ones a space on both sides per step, left ones nothing.
void AlignText(String& Text, std::size_t Width, TAlignment Align) {
  if (Text.size() >= Width) return;
  const std::size_t missing = Width - Text.size();
  if (Align == TAlignment::taRightJustify) {
    Text.insert(0, missing, u' ');
  } else if (Align == TAlignment::taCenter) {
    const std::size_t steps = (missing + 1) / 2;
    Text.insert(0, steps, u' ');
    Text.append(steps, u' ');
  }
}

// The first line of S: up to its first CR.
std::size_t FirstLineLength(const String& S) {
  const std::size_t cr = S.find(u'\r');
  return cr == String::npos ? S.size() : cr;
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
  // lines go on the extra lines at the column's start.
  void AddCell(String Text, std::size_t Width, TAlignment Align, bool Multi) {
    const std::size_t offset = line_.size();
    String first = CutFirstLine(Text, Multi);
    AlignText(first, Width, Align);
    line_ += first;
    if (first.size() <= Width) line_.append(Width - first.size() + 1, u' ');
    for (std::size_t i = 0; !Text.empty(); ++i) {
      if (i == used_) {
        if (i == extra_.size()) extra_.emplace_back();
        extra_[i].clear();
        ++used_;
      }
      String piece = CutFirstLine(Text, true);
      AlignText(piece, Width, Align);
      if (extra_[i].size() < offset) extra_[i].append(offset - extra_[i].size(), u' ');
      extra_[i] += piece;
    }
  }
  void EndRow(TTextFileWriter& File) {
    File.Add(line_);
    File.Add(u"\r\n");
    for (std::size_t i = 0; i < used_; ++i) {
      File.Add(extra_[i]);
      File.Add(u"\r\n");
    }
  }

 private:
  String line_;
  std::vector<String> extra_;  // reused from row to row
  std::size_t used_ = 0;       // extra lines of the current row
};

}  // namespace

void TVynStringGrid::SaveToASCII(const String& FileName, bool Unicode) { WriteASCII(FileName, false, Unicode); }

void TVynStringGrid::AppendToASCII(const String& FileName, bool Unicode) { WriteASCII(FileName, true, Unicode); }

void TVynStringGrid::WriteASCII(const String& FileName, bool Append, bool Unicode) {
  TBusyCursor busy;
  TTextFile old;
  if (Append && FileExists(FileName)) old = ReadTextFile(FileName, false);
  TTextFileWriter file(Unicode ? TEncoding::Unicode() : old.Encoding, Unicode || old.Mark);
  TLineWalker oldLines(old.Text);
  for (StringView line; oldLines.Next(line);) {
    file.Add(line);
    file.Add(u"\r\n");
  }

  const Integer hidden = SaveHiddenCells() ? NumHiddenColumns() : 0;
  const Integer startCol = SaveFixedCells() ? 0 : FixedCols();
  const Integer startRow = SaveFixedCells() ? 0 : FixedRows();
  const bool multi = MultilineCells();
  bool started = false;
  TUpdateLock lock(this);
  // Hidden columns take part as columns beyond the shown ones.
  if (hidden) SetColCount(ColCount() + hidden);
  try {
    std::vector<TAsciiColumn> columns;
    String cell;
    for (Integer c = startCol; c < ColCount(); ++c) {
      const Integer source = SaveHiddenCells() ? c : DisplayToRealCol(c);
      std::size_t width = 0;
      if (multi) {
        width = static_cast<std::size_t>(MaxColumnTextLength(source));
      } else {
        for (Integer r = 0; r < RowCount(); ++r) {
          SaveCell(source, r, cell);
          width = std::max(width, FirstLineLength(cell));
        }
      }
      columns.push_back({source, width});
    }
    ExportNotification(TGridExportState::esExportStart, -1);
    started = true;
    TAsciiRows rows;
    for (Integer r = startRow; r < RowCount(); ++r) {
      ExportNotification(TGridExportState::esExportNewRow, r);
      rows.StartRow();
      for (const TAsciiColumn& col : columns) {
        SaveCell(col.Source, r, cell);
        const auto align = static_cast<TAlignment>(GetCellAlignment(col.Source, r) & 0xFF);
        rows.AddCell(cell, col.Width, align, multi);
      }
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
