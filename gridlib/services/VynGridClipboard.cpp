// The grid's copies, cuts and pastes: the text every copy leaves, the top
// cell's rich text and the private block beside it, and the choice of what a
// paste takes. The selection paste's smart steps live in VynGridSmartPaste.cpp.
#include <algorithm>
#include <cstring>

#include "gridlib/core/CellTextReader.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/services/ClipboardBlock.h"
#include "gridlib/services/ServiceParts.h"
#include "platform/core/CodePages.h"
#include "platform/core/Streams.h"
#include "platform/core/SysRoutines.h"
#include "platform/ui/Clipbrd.h"

namespace {

// The rich text format is registered by this name on both copy and paste, so the two sides agree
// on one format id.
constexpr const Char* kRichTextFormat = u"Rich Text Format";

bool Holds(const String& S, StringView Part) { return S.find(Part) != String::npos; }

// Whether ClipboardCellText leaves a saved text as it is: no wide text,
// line break, markup to strip or rich text.
bool CopiedAsStored(const String& S, bool KeepTags) {
  // The scan stops at the first marker found. "|\\" anywhere counts as wide text and "{\\" as rich
  // text, while ClipboardCellText decodes "|\\" only at the start, so this test refuses more texts
  // than are changed. An empty text holds no marker and counts as stored.
  for (std::size_t i = 0; i < S.size(); ++i) {
    const Char c = S[i];
    if (c == u'\r') return false;
    if (i + 1 < S.size() && (c == u'|' || c == u'{') && S[i + 1] == u'\\') return false;
    if (!KeepTags && c == u'<' && i + 1 < S.size() && S[i + 1] == u'/') return false;
  }
  return true;
}

// Each line break (CR LF, a lone CR or a lone LF) as one LF.
String QuotedLineBreaks(StringView S) {
  String out;
  out.reserve(S.size());
  // For example, "a\r\nb\rc\nd" becomes "a\nb\nc\nd": a CR LF pair takes one LF and skips its LF,
  // and a lone LF passes through the plain branch unchanged.
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (S[i] != u'\r') {
      out += S[i];
      continue;
    }
    out += u'\n';
    if (i + 1 < S.size() && S[i + 1] == u'\n') ++i;
  }
  return out;
}

// The window a clipboard call names: the grid's own once it has one. No
// window is made for a copy.
HWND ClipboardWindow(TVynStringGrid* Grid) { return Grid->HandleAllocated() ? Grid->Handle() : 0; }

}  // namespace

// Each entry is a capture-free lambda that forwards to the grid's own selection method.
void InstallClipboardServices(TGridServices& Services) {
  Services.CopySelectionToClipboard = [](TVynStringGrid* Grid) { Grid->CopySelectionToClipboard(); };
  Services.CutSelectionToClipboard = [](TVynStringGrid* Grid) { Grid->CutSelectionToClipboard(); };
  Services.PasteSelectionFromClipboard = [](TVynStringGrid* Grid) { Grid->PasteSelectionFromClipboard(); };
}

// ---- Copying ----------------------------------------------------------------------------------

// One taken cell as the clipboard text holds it.
String TVynStringGrid::ClipboardCellText(Integer RealCol, Integer ARow) {
  // SaveCell gives the stored form; wide text is decoded first, so the tests below see characters
  // and not the encoding.
  String s;
  SaveCell(RealCol, ARow, s);
  if (s.starts_with(u"|\\")) s = DecodeUnicodeText(s);
  // One LF per line break inside the quotes, as spreadsheet programs
  // write it; the paste turns it back into CR LF.
  if (Holds(s, u"\r")) s = u"\"" + QuotedLineBreaks(s) + u"\"";
  // When tags are not kept, the cell's plain text replaces everything built so far, the quoting
  // above included. Rich text is rendered only when the grid has a rich edit to render it with;
  // otherwise the markup stays.
  if (!St().FNavigation->CopyHTMLTagsToClipboard() && Holds(s, u"</")) {
    s = GetCellPlainText(RealCol, ARow);
  } else if (Holds(s, u"{\\") && St().FRichEdit) {
    CellToRich(RealCol, ARow, St().FRichEdit);
    s = St().FRichEdit->Text();
  }
  // LinesToQuotedCell reshapes s in place, only for the spreadsheet format and only when the text
  // spans more than one line.
  if (ExcelClipboardFormat() && LineCount(s, MultilineCells()) > 1) LinesToQuotedCell(s);
  return s;
}

void TVynStringGrid::CopyFunc(const TRect& R, bool Disjunct) {
  // The copied top-left is kept for a later paste: PasteCellBlock passes it on only when the
  // block's ID matches this grid's window.
  St().FClipTopLeft = TPoint{R.Left, R.Top};
  ExportNotification(TGridExportState::esExportStart, -1);
  // For example, with RowCount 10, one fixed row and one footer, the copy counts as whole when Top
  // <= 1 and Bottom >= 8.
  const bool whole = R.Top <= FixedRows() && R.Bottom >= RowCount() - St().FFixedFooters - 1;
  for (Integer r = R.Top; r <= R.Bottom; ++r)
    ExportNotification(whole ? TGridExportState::esExportNewRow : TGridExportState::esExportSelRow, r);

  // Row marks filter only when column marks are off; with both on, columns are filtered and every
  // row is taken.
  const bool rowsByMark =
      St().FMouseActions->DisjunctRowSelect() && Disjunct && !St().FMouseActions->DisjunctColSelect();
  const bool colsByMark = St().FMouseActions->DisjunctColSelect() && Disjunct;
  String text;
  TCellTextReader reader(*this);
  for (Integer r = R.Top; r <= R.Bottom; ++r) {
    ExportNotification(TGridExportState::esExportNewRow, r);
    // Row flags are looked up by real row when row selection is persistent, and by shown row
    // otherwise.
    if (rowsByMark && !GetRowSelect(St().FMouseActions->RowSelectPersistent() ? DisplayToRealRow(r) : r)) continue;
    bool any = false;
    for (Integer x = R.Left; x <= R.Right; ++x) {
      if (colsByMark && !GetColSelect(x)) continue;
      const Integer rc = DisplayToRealCol(x);
      const String* stored = reader.StoredSaved(rc, r);
      // Fast path: a stored text that ClipboardCellText would leave unchanged goes in as it is.
      if (stored && CopiedAsStored(*stored, St().FNavigation->CopyHTMLTagsToClipboard())) text += *stored;
      else text += ClipboardCellText(rc, r);
      text += u'\t';
      any = true;
    }
    // Each cell is followed by a tab. For a range of more than one row, the row's last tab becomes
    // CR LF: 2×2 cells give "a\tb\r\nc\td\r\n", while one row gives "a\tb\t". A row whose cells
    // were all filtered out adds nothing.
    if (any && R.Top < R.Bottom) {
      text.pop_back();
      text += u"\r\n";
    }
  }
  // The text goes first; the rich text and the private block are then added next to it without
  // emptying the clipboard.
  Clipboard()->SetAsText(text);
  // The top-left cell's own rich text: R holds shown columns.
  if (St().FNavigation->AllowRTFClipboard()) CopyRTFToClipboard(DisplayToRealCol(R.Left), R.Top);
  if (St().FNavigation->AllowFmtClipboard()) CopyBinToClipboard(R);
  ExportNotification(TGridExportState::esExportDone, -1);
}

void TVynStringGrid::CopyRTFToClipboard(Integer ACol, Integer ARow) {
  const String s = GetCell(ACol, ARow);
  if (!Holds(s, u"{\\")) return;
  // The block is encoded in the ANSI code page. If the clipboard cannot be opened, it never took
  // the block, so the block is freed here.
  const HGLOBAL block = NewClipboardBlock(EncodeCodePage(s, GetACP()), true);
  if (!OpenClipboard(ClipboardWindow(this))) {
    GlobalFree(block);
    return;
  }
  SetClipboardData(RegisterClipboardFormat(kRichTextFormat), block);
  CloseClipboard();
}

void TVynStringGrid::CopyBinToClipboard(const TRect& R) {
  TMemoryStream stream;
  // The rectangle's binary form is copied into a global block. If Open raises, the block is freed
  // before the error goes on.
  SaveRectToBinStream(R, &stream);
  const HGLOBAL block = NewClipboardBlock(
      std::string_view(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size())), false);
  // Added beside the text: the clipboard object opens it, and the block goes
  // in through the plain call, which empties nothing.
  TClipboard clipboard;
  try {
    clipboard.Open();
  } catch (...) {
    GlobalFree(block);
    throw;
  }
  SetClipboardData(VynGridClipboardFormat(), block);
  clipboard.Close();
}

TRect TVynStringGrid::ClipboardSaveRect() const {
  return TRect{SaveStartCol(), SaveStartRow(), SaveEndCol(), SaveEndRow()};
}

void TVynStringGrid::CopyToClipBoard() {
  // This copies the save range, not the selection. Recording coCopy tells a later paste which
  // operation the rows came from.
  CopyFunc(ClipboardSaveRect(), false);
  St().FClipLastOp = TClipOperation::coCopy;
}

void TVynStringGrid::CopySelectionToClipboard() {
  // Merged cells are widened first. Without disjunct marks, or with the formatted clipboard on,
  // the plain selection rectangle is taken; otherwise the save range is taken and filtered by the
  // marks.
  ExtendSelectionToMerged();
  const bool marks = St().FMouseActions->DisjunctRowSelect() || St().FMouseActions->DisjunctColSelect();
  if (!marks || St().FNavigation->AllowFmtClipboard()) {
    const TGridRect s = Selection();
    CopyFunc(TRect{s.Left, s.Top, s.Right, s.Bottom}, false);
  } else {
    CopyFunc(ClipboardSaveRect(), true);
  }
  St().FClipLastOp = TClipOperation::coCopy;
}

// Only the two corner cells are checked. For example, a selection (3,2)-(5,4) whose bottom-right
// corner lies in a merge based at (5,4) with span (1,2) grows to Right = 6 and Bottom = 6. The
// selection is set only when a corner was merged.
void TVynStringGrid::ExtendSelectionToMerged() {
  TGridRect n = Selection();
  bool merged = false;
  if (IsMergedCell(n.Left, n.Top)) {
    const TPoint base = BaseCell(n.Left, n.Top);
    n.Left = std::min(n.Left, base.X);
    n.Top = std::min(n.Top, base.Y);
    merged = true;
  }
  if (IsMergedCell(n.Right, n.Bottom)) {
    const TPoint base = BaseCell(n.Right, n.Bottom);
    const TPoint span = CellSpan(base.X, base.Y);
    n.Right = std::max(n.Right, base.X + span.X);
    n.Bottom = std::max(n.Bottom, base.Y + span.Y);
    merged = true;
  }
  if (merged) SetSelection(n);
}

// ---- Cutting ----------------------------------------------------------------------------------

// The cut cells' report: real columns, as every bulk change gives them.
void TVynStringGrid::ReportClipboardChange(TRect R) {
  // An inverted rectangle reports nothing. Columns are turned from shown to real; rows pass as
  // they are.
  if (R.Right < R.Left || R.Bottom < R.Top) return;
  CellsChanged(TGridRect{DisplayToRealCol(R.Left), R.Top, DisplayToRealCol(R.Right), R.Bottom});
}

void TVynStringGrid::CutToClipboard() {
  const TRect R = ClipboardSaveRect();
  // Cells are copied before they are cleared. Only editable cells are emptied unless clearing is
  // always allowed, and one report covers the whole range inside the update scope.
  CopyFunc(R, false);
  {
    TUpdateScope lock(this);
    for (Integer r = R.Top; r <= R.Bottom; ++r)
      for (Integer x = R.Left; x <= R.Right; ++x) {
        const Integer rc = DisplayToRealCol(x);
        if (IsEditable(rc, r) || St().FNavigation->AllowClipboardAlways()) SetCell(rc, r, String());
      }
    if (St().FShowModified->Enabled())
      for (Integer r = R.Top; r <= R.Bottom; ++r) SetRowModified(r, true);
    ReportClipboardChange(R);
  }
  St().FClipLastOp = TClipOperation::coCut;
}

void TVynStringGrid::CutSelectionToClipboard() {
  // The copy runs first, so the clipboard holds the cells before any of them is cleared. Disjunct
  // marks then clear every marked row, or every marked column, across the whole grid; otherwise
  // the selected rectangle is cleared.
  CopySelectionToClipboard();
  {
    TUpdateScope lock(this);
    if (St().FMouseActions->DisjunctRowSelect()) {
      const bool persistent = St().FMouseActions->RowSelectPersistent();
      for (Integer r = FixedRows(); r < RowCount(); ++r) {
        if (!GetRowSelect(persistent ? DisplayToRealRow(r) : r)) continue;
        ClearRows(r, 1);
        if (St().FShowModified->Enabled()) SetRowModified(r, true);
      }
    } else if (St().FMouseActions->DisjunctColSelect()) {
      for (Integer x = FixedCols(); x < ColCount(); ++x)
        if (GetColSelect(x)) ClearCols(x, 1);
    } else {
      CutSelectedRect();
    }
  }
  St().FClipLastOp = TClipOperation::coCut;
  // A repaint is forced only when hidden columns exist.
  if (NumHiddenColumns() > 0) Invalidate();
}

void TVynStringGrid::CutSelectedRect() {
  const TGridRect s = Selection();
  // Every cleared cell is registered with its old text inside one sequence, so a single undo
  // brings back the whole cut.
  if (FUndoRedo) FUndoRedo->StartSequence();
  for (Integer x = s.Left; x <= s.Right; ++x) {
    const Integer rc = RealColIndex(x);
    for (Integer r = s.Top; r <= s.Bottom; ++r) {
      if (!IsEditable(rc, r) && !St().FNavigation->AllowClipboardAlways()) continue;
      if (FUndoRedo) FUndoRedo->RegisterChange(rc, r, GetCell(rc, r), String());
      SetCell(rc, r, String());
    }
  }
  if (St().FShowModified->Enabled())
    for (Integer r = s.Top; r <= s.Bottom; ++r) SetRowModified(r, true);
  if (FUndoRedo) FUndoRedo->StopSequence();
  if (St().FNavigation->AllowFmtClipboard()) FreeCellProperties(s.Left, s.Top, s.Right, s.Bottom);
  ReportClipboardChange(TRect{s.Left, s.Top, s.Right, s.Bottom});
}

// ---- Pasting ----------------------------------------------------------------------------------

// The private block: its bytes copied out of the clipboard, which is closed
// again before anything reads them.
Integer TVynStringGrid::PasteCellBlock(Integer ACol, Integer ARow, Integer& Cols, Integer& Rows) {
  TMemoryStream stream;
  {
    // BeforePaste runs with the clipboard open. A missing or unlockable block closes the clipboard
    // and returns 0, leaving Cols and Rows untouched.
    TClipboard clipboard;
    clipboard.Open();
    BeforePaste();
    const HGLOBAL block = GetClipboardData(VynGridClipboardFormat());
    const void* p = block ? GlobalLock(block) : nullptr;
    if (!p) {
      clipboard.Close();
      return 0;
    }
    stream.Write(p, static_cast<Integer>(GlobalSize(block)));
    GlobalUnlock(block);
    clipboard.Close();
  }
  stream.SetPosition(0);
  // The header is checked before the grid grows: a block from outside may
  // announce any size.
  const TCellBlockHeader header = ReadCellBlockHeader(&stream);
  const bool grows = St().FNavigation->AllowClipboardRowGrow() || St().FNavigation->AllowClipboardColGrow() ||
                     St().FNavigation->ClipboardPasteAction() == TClipboardPasteAction::paInsert;
  if (grows) {
    // The sums are formed in 64 bits, so an announced size cannot wrap. For example, ACol 5 with
    // 10 columns gives right = 15, and ColCount becomes 15, so the last pasted column, 14, exists.
    const Int64 right = Int64(ACol) + header.Cols, bottom = Int64(ARow) + header.Rows;
    if (right > kMaxClipboardGrowth || bottom > kMaxClipboardGrowth)
      throw EVynGridError(u"The clipboard's cell block is too large");
    if (ColCount() <= right && St().FNavigation->AllowClipboardColGrow()) SetColCount(static_cast<Integer>(right));
    if (RowCount() <= bottom && St().FNavigation->AllowClipboardRowGrow()) SetRowCount(static_cast<Integer>(bottom));
  }
  // Cols and Rows report the grid's size after any growth, not the block's size.
  Cols = ColCount();
  Rows = RowCount();
  // In insert mode, header.Rows rows are inserted at ARow first, so the block lands on new rows
  // and the rows below move down.
  if (St().FNavigation->ClipboardPasteAction() == TClipboardPasteAction::paInsert) InsertRows(ARow, header.Rows, true);
  // Reading the header advanced the stream, so it is rewound and the loader gets the whole block.
  stream.SetPosition(0);
  LoadAtPointFromBinStream(TPoint{ACol, ARow}, &stream);
  const TRect R{ACol, ARow, ACol + header.Cols - 1, ARow + header.Rows - 1};
  // The ID matches this grid's window only when the block came from this grid; any other source
  // passes (-1,-1) instead of the copied top-left.
  const bool own = header.ID == static_cast<Integer>(ClipboardWindow(this));
  MarkRowsModified(own ? St().FClipTopLeft : TPoint{-1, -1}, R, St().FClipLastOp);
  AfterPaste();
  // The result is the block's cell count, not the number of cells actually written.
  return header.Cols * header.Rows;
}

// The rich text block, read within its size up to the first NUL: a block
// from another program need not hold one.
String TVynStringGrid::ClipboardRichText() {
  TClipboard clipboard;
  clipboard.Open();
  String text;
  const HGLOBAL block = GetClipboardData(RegisterClipboardFormat(kRichTextFormat));
  if (const auto* p = block ? static_cast<const char*>(GlobalLock(block)) : nullptr) {
    const std::size_t size = GlobalSize(block);
    // For example, a 100-byte block with a NUL at offset 40 decodes 40 bytes; a block without a
    // NUL decodes all 100. With no block, the result is empty.
    const std::size_t len = std::find(p, p + size, '\0') - p;
    text = DecodeCodePage(std::string_view(p, len), GetACP());
    GlobalUnlock(block);
  }
  clipboard.Close();
  return text;
}

Integer TVynStringGrid::PasteFunc(Integer ACol, Integer ARow, Integer& Cols, Integer& Rows) {
  // The private block wins over rich text, and rich text wins over plain text. Rich text goes only
  // into the target cell, reports one cell and returns 0 even when it was written. Empty text
  // returns 0 without setting Cols or Rows.
  if (UseFormattedClipboard() && IsClipboardFormatAvailable(VynGridClipboardFormat()))
    return PasteCellBlock(ACol, ARow, Cols, Rows);
  if (St().FNavigation->AllowRTFClipboard() && IsClipboardFormatAvailable(RegisterClipboardFormat(kRichTextFormat))) {
    const String text = ClipboardRichText();
    if (IsEditable(DisplayToRealCol(ACol), ARow)) PasteInCell(ACol, ARow, text);
    Cols = 1;
    Rows = 1;
    return 0;
  }
  if (!IsClipboardFormatAvailable(CF_TEXT)) return 0;
  const String text = Clipboard()->AsText();
  return text.empty() ? 0 : PasteText(ACol, ARow, text, Cols, Rows);
}

void TVynStringGrid::PasteFromClipboard() {
  // The paste lands at the save range's start inside one update scope; the reported size is
  // discarded, and BulkChangeDone follows the import notifications.
  TUpdateScope lock(this);
  ImportNotification(TGridImportState::isImportStart, -1);
  St().FPasteAll = true;
  Integer cols = 0, rows = 0;
  PasteFunc(SaveStartCol(), SaveStartRow(), cols, rows);
  ImportNotification(TGridImportState::isImportDone, -1);
  BulkChangeDone();
}
