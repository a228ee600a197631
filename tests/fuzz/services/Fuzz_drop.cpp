// Data objects of other programs dropped on the grid: formats of any bytes
// (texts, rich text, links, file lists, columns and unknown formats) moved
// over and dropped at a cell, a fixed cell or outside the cells, under
// random drop settings. Whatever the input: only a file load's own error
// escapes, files load only from the fuzz folder (the file-drop event
// refuses every other name), the counts grow no more than the input could
// fill (a loaded file's counts are its reader's target's to check), nothing of a move within the grid is touched, and
// the arrows are hidden after every drop and leave.
//
// The input: a settings byte, a point byte, then offers split at 0x1F
// bytes, each a format byte and the format's bytes.
#include <cstring>
#include <string>
#include <vector>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/GridRenderUnits.h"
#include "gridlib/render/VynObj.h"
#include "gridlib/render/qyrdd.h"
#include "gridlib/services/GridServicesInstall.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/support_ui/ForeignData.h"

namespace {

constexpr Integer kCols = 4, kRows = 6;

struct TDropRig : public TObject {
  TForm* Form = nullptr;
  TVynStringGrid* Grid = nullptr;
  bool Loading = false;
  void File(TObject*, Integer, Integer, const String& Name, bool& Allow) {
    const String folder = FuzzFolder();
    Allow = Name.compare(0, folder.size(), folder) == 0 && Name.find(u"..") == String::npos;
  }
  void Drop(TObject*, Integer ARow, Integer ACol, const String&, bool&) {
    if (ARow == -1 && ACol == -1) Loading = true;
  }
};

TDropRig* Rig() {
  static TDropRig* rig = [] {
    auto* r = new TDropRig;
    r->Form = TForm::CreateNew<TForm>(Application);
    r->Form->SetBounds(0, 0, 420, 260);
    r->Grid = new TVynStringGrid(r->Form);
    r->Grid->SetParent(r->Form);
    r->Grid->SetBounds(0, 0, 400, 200);
    r->Grid->SetScrollBars(TScrollStyle::ssNone);
    r->Grid->OnOleDropFile = decltype(r->Grid->OnOleDropFile)(r, &TDropRig::File);
    r->Grid->OnOleDrop = decltype(r->Grid->OnOleDrop)(r, &TDropRig::Drop);
    r->Form->Show();
    r->Grid->DragDropSettings()->SetOleDropTarget(true);
    return r;
  }();
  return rig;
}

void Reset(TVynStringGrid* g, std::uint8_t flags) {
  g->SetFixedRows(0);
  g->SetFixedCols(0);
  g->SetColCount(kCols);
  g->SetRowCount(kRows);
  g->SetFixedRows(1);
  g->SetFixedCols(1);
  g->SetTopRow(1);
  g->SetLeftCol(1);
  for (Integer c = 0; c < kCols; ++c)
    for (Integer r = 0; r < kRows; ++r) g->SetCells(c, r, u"x");
  TDragDropSettings* dd = g->DragDropSettings();
  g->SetOptions((flags & 1) ? g->Options() + goRowSelect : g->Options() - goRowSelect);
  dd->SetOleEntireRows(flags & 2);
  dd->SetOleInsertRows(flags & 4);
  dd->SetOleRemoveRows(flags & 8);
  g->SetFixedRowAlways(flags & 16);
  dd->SetOleDropRTF(flags & 32);
  g->MouseActions()->SetDisjunctRowSelect(flags & 64);
  GridStateOf(*g).FGridDropTarget->SetAcceptCols(flags & 128);
  GridStateOf(*g).FDropSelection = TGridRect{1, 2, 2, 3};
}

UINT FormatOf(std::uint8_t b) {
  switch (b % 7) {
    case 0: return CF_UNICODETEXT;
    case 1: return CF_TEXT;
    case 2: return CF_HDROP;
    case 3: return RTFDropFormat();
    case 4: return ColumnDropFormat();
    case 5: return URLDropFormat();
    default: return RegisterClipboardFormat(u"x-unknown");
  }
}

// A file list naming a file of the fuzz folder holding Bytes (".csv" or
// ".xls" by the first byte), or the bytes themselves as the list.
std::string FileList(std::string_view Bytes) {
  if (Bytes.empty() || Bytes[0] % 3 == 0) return std::string(Bytes);
  const String name = FuzzFile(Bytes[0] % 3 == 1 ? u"drop.csv" : u"drop.xls", Bytes.substr(1));
  DROPFILES h;
  h.pFiles = sizeof h;
  h.fWide = 1;
  std::string b(reinterpret_cast<const char*>(&h), sizeof h);
  b.append(reinterpret_cast<const char*>(name.c_str()), (name.size() + 1) * 2);
  b.append(2, '\0');
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("FERROWICK_UI", "headless", 0);
  Application->Initialize();
  InitGridRenderUnits();
  InitializeVynGrid();
  InstallGridServices();
  return 0;
}

FERROWICK_FUZZ_TARGET() {
  TFuzzInput in(Data, Size);
  const std::uint8_t flags = in.Byte(), where = in.Byte();
  TDropRig* rig = Rig();
  TVynStringGrid* g = rig->Grid;
  Reset(g, flags);
  TComPtr<testsupport::TForeignData> d(new testsupport::TForeignData);
  while (!in.Empty()) {
    const std::string_view part = in.Part('\x1F');
    if (part.empty()) continue;
    const UINT format = FormatOf(static_cast<std::uint8_t>(part[0]));
    const std::string_view bytes = part.substr(1);
    d->Offers.push_back({format, format == CF_HDROP ? FileList(bytes) : std::string(bytes)});
  }
  // A cell (fixed ones included) or a point below the cells.
  const Integer col = where % 5, row = (where / 5) % 8;
  const TRect cell = g->CellRect(std::min(col, kCols - 1), std::min(row, kRows - 1));
  const TPoint client = row >= kRows ? TPoint{20, cell.Bottom + 15 * (row - kRows + 1)}
                                     : TPoint{(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2};
  const TPoint p = g->ClientToScreen(client);
  const POINTL pt{p.X, p.Y};
  IDropTarget* t = GridStateOf(*g).FGridDropTarget;
  rig->Loading = false;
  DWORD e = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  t->DragEnter(d.get(), 0, pt, &e);
  e = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  t->DragOver(0, pt, &e);
  // A drag the target refused ends with a leave, as the drag loop ends it;
  // the drop of a refused drag still must change nothing.
  const bool refused = e == DROPEFFECT_NONE;
  if (where & 0x80) {
    t->DragLeave();
  } else {
    e = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    try {
      t->Drop(d.get(), 0, pt, &e);
    } catch (const Exception&) {
      // Only a file's loader may raise.
      if (!rig->Loading) FuzzFail("a drop raised outside a file load");
    }
    if (refused) t->DragLeave();
    if (GridStateOf(*g).ArwL->Visible() || GridStateOf(*g).ArwD->Visible()) FuzzFail("an arrow stayed after the drop");
  }
  if (where & 0x80 &&
      (GridStateOf(*g).ArwL->Visible() || GridStateOf(*g).ArwD->Visible() || GridStateOf(*g).ArwU->Visible()))
    FuzzFail("an arrow stayed after the leave");
  // A loaded file sizes the grid as its own reader's target checks.
  const Integer bound = static_cast<Integer>(Size) + 2;
  if (!rig->Loading && (g->RowCount() > kRows + bound || g->ColCount() > kCols + bound))
    FuzzFail("the grid grew past the input");
  if (GridStateOf(*g).FDropSelection.Top != 2 || GridStateOf(*g).FDropSelection.Bottom != 3)
    FuzzFail("the dragged rows of no drag moved");
}
