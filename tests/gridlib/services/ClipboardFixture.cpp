/*
 * A probe grid records every modified-row call (with the copy's corner and rectangle) and every
 * change report, then passes each on to the file probe grid, so tests can inspect what a paste or
 * cut reported. The fixture starts each test with an empty clipboard after the grid unit has
 * started once per process. makeClipGrid builds editable grids with no fixed rows or columns on
 * the form. PutExternal and NamedBlock write and read the clipboard from outside the grid, and
 * LockCells marks chosen cells fixed through the grid's fixed-cell event.
 */
#include "ClipboardFixture.h"

#include "platform/core/SysRoutines.h"
#include "platform/core/SysUtils.h"

IMPLEMENT_CLASS(TClipProbeGrid, TFileProbeGrid)

void TClipProbeGrid::MarkRowsModified(const TPoint& TopLeft, const TRect& R, TClipOperation Op) {
  Marks.push_back({TopLeft, R});
  TFileProbeGrid::MarkRowsModified(TopLeft, R, Op);
}

void TClipProbeGrid::CellsChanged(TGridRect R) {
  Changed.push_back(R);
  TFileProbeGrid::CellsChanged(R);
}

void ClipboardFixture::SetUp() {
  ServicesFixture::SetUp();
  // The unit start registers the private clipboard format (once a process).
  static const bool started = (InitializeVynGrid(), true);
  (void)started;
  // Emptying the clipboard keeps one test's copy from being pasted in the next test.
  Clipboard()->Clear();
}

TClipProbeGrid* ClipboardFixture::makeClipGrid(Integer cols, Integer rows,
                                               const std::vector<std::vector<String>>& cells) {
  auto* g = new TClipProbeGrid(form);
  g->SetParent(form);
  g->SetColCount(cols);
  g->SetRowCount(rows);
  // With no fixed rows or columns, cell (0, 0) is the first editable cell, which matches the
  // cells' indexes below.
  g->SetFixedCols(0);
  g->SetFixedRows(0);
  g->SetOptions(g->Options() + goEditing);
  for (std::size_t r = 0; r < cells.size(); ++r)
    for (std::size_t c = 0; c < cells[r].size(); ++c)
      g->SetCells(static_cast<Integer>(c), static_cast<Integer>(r), cells[r][c]);
  return g;
}

void ClipboardFixture::PutExternal(const std::string& Utf8Text,
                                   const std::vector<std::pair<String, std::string>>& Named) {
  ui::TExternalClipboard ext;
  // An empty string adds no text item at all, so a paste then sees only the named blocks.
  if (!Utf8Text.empty()) ext.AddUtf8Text(Utf8Text);
  for (const auto& [name, bytes] : Named) {
    ui::TExternalClipboard::TItem item;
    item.Name = name;
    item.Bytes = bytes;
    ext.Items.push_back(item);
  }
  ui::HeadlessClipboard()->PutExternal(ext);
}

std::string ClipboardFixture::NamedBlock(const String& Name) {
  const UINT format = RegisterClipboardFormat(Name);
  // If the clipboard cannot be opened, the answer is "", the same as when the format is absent.
  if (!OpenClipboard(0)) return {};
  std::string out;
  if (HGLOBAL h = GetClipboardData(format)) {
    // The whole global block is copied, GlobalSize bytes long, so a trailing NUL written after the
    // text shows in the result.
    out.assign(static_cast<const char*>(GlobalLock(h)), GlobalSize(h));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return out;
}

std::string ClipboardFixture::AsUtf8(const String& s) { return StringToUtf8(s); }

std::unique_ptr<TClipHandler<TIsFixedCellEvent>> ClipboardFixture::LockCells(TVynStringGrid* g,
                                                                             std::vector<TPoint> Cells) {
  // The lambda holds its own copy of Cells. The returned handler must outlive any event that can
  // still fire, because the event points at it.
  return OnEvent(g->OnIsFixedCell, [Cells](TObject*, Integer r, Integer c, bool& fixed) {
    for (const TPoint& p : Cells)
      if (p.X == c && p.Y == r) fixed = true;
  });
}
