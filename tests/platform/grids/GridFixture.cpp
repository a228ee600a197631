/*
 * Implements the probe editor and probe grid, which append each hook call to the grid's Log before
 * running the base behaviour, and the fixture helpers tests use to build grids, find cell centres
 * and filter the log.
 */
#include "GridFixture.h"

#include "platform/core/SysUtils.h"

IMPLEMENT_CLASS(TProbeEdit, TInplaceEdit)
IMPLEMENT_CLASS(TProbeGrid, TStringGrid)

std::string Narrow(const String& s) { return StringToUtf8(s); }

// Logs only when the owning grid is a TProbeGrid.
void TProbeEdit::LoadCellContents() {
  if (auto* g = DynCast<TProbeGrid>(Grid())) g->Log.push_back("LoadCellContents");
  TInplaceEdit::LoadCellContents();
}

void TProbeEdit::PlaceEditWindow() {
  if (auto* g = DynCast<TProbeGrid>(Grid())) g->Log.push_back("PlaceEditWindow");
  TInplaceEdit::PlaceEditWindow();
}

// The entry is logged before CheckText runs, so a refused text is still recorded; a throw skips
// the store.
void TProbeGrid::SetEditText(Integer ACol, Integer ARow, const String& Value) {
  Log.push_back("SetEditText " + std::to_string(ACol) + "," + std::to_string(ARow) + " " + Narrow(Value));
  if (CheckText) CheckText(Value);
  TStringGrid::SetEditText(ACol, ARow, Value);
}

void GridFixture::SetUp() {
  UiFixture::SetUp();
  RegisterGridClasses();
  form = newForm(700, 500);
}

TProbeGrid* GridFixture::makeGrid(Integer width, Integer height, Integer cols, Integer rows) {
  auto* g = new TProbeGrid(form);
  g->SetBorderStyle(TBorderStyle::bsNone);
  g->SetBounds(0, 0, width, height);
  g->SetColCount(cols);
  g->SetRowCount(rows);
  g->SetParent(form);
  return g;
}

TPoint GridFixture::centre(TCustomGrid* g, Integer col, Integer row) {
  TRect r = g->CellRect(col, row);
  // Integer midpoint; for example {65,25,129,49} gives (97,37).
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// Matches by prefix, so "Allow" selects every "Allow c,r" entry.
std::vector<std::string> GridFixture::only(const std::vector<std::string>& log, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& s : log)
    if (s.compare(0, prefix.size(), prefix) == 0) out.push_back(s);
  return out;
}
