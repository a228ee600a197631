// Pastes of what another program put on the clipboard: text (as the
// toolkit hands it over, or as raw Unicode blocks), rich text and the
// grid's private cell block, under random clipboard settings, into the
// whole grid or a selection (the smart steps included); and the text's
// dimensions.
//
// What must hold: only the readers' own errors escape (EVynGridError, and
// for a damaged cell block EReadError or the list index error of a short
// size list), the grid grows no further than the input could ask, no cell
// past the grid is written, the update lock is released, and cells of plain
// text copy from the grid and paste into another grid as they were.
#include <cstdlib>
#include <string>

#include "../FuzzTarget.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/services/GridServicesInstall.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/clipboard/ClipboardBackend.h"

namespace {

constexpr Integer kSide = 4;

void Put(std::uint8_t Kind, std::string Bytes) {
  ui::TExternalClipboard ext;
  ui::TExternalClipboard::TItem item;
  switch (Kind % 4) {
    case 0: ext.AddUtf8Text(Bytes); break;
    case 1:
      item.Format = CF_UNICODETEXT;
      item.Bytes = std::move(Bytes);
      ext.Items.push_back(item);
      break;
    case 2:
      item.Name = u"Rich Text Format";
      item.Bytes = std::move(Bytes);
      ext.Items.push_back(item);
      ext.AddUtf8Text("plain");
      break;
    default:
      item.Name = u"TVynStringGrid Cells";
      item.Bytes = std::move(Bytes);
      ext.Items.push_back(item);
      break;
  }
  ui::HeadlessClipboard()->PutExternal(ext);
}

void MakeGrid(TVynStringGrid& g) {
  g.SetFixedCols(0);
  g.SetFixedRows(0);
  g.SetColCount(kSide);
  g.SetRowCount(kSide);
  g.SetOptions(g.Options() + goEditing);
}

void Settle(TVynStringGrid& g, std::uint8_t Flags) {
  TNavigation* n = g.Navigation();
  n->SetAllowClipboardRowGrow(Flags & 1);
  n->SetAllowClipboardColGrow(Flags & 2);
  n->SetClipboardPasteAction((Flags & 4) ? TClipboardPasteAction::paInsert : TClipboardPasteAction::paReplace);
  n->SetAllowSmartClipboard(Flags & 8);
  n->SetAllowRTFClipboard(Flags & 16);
  n->SetAllowFmtClipboard(Flags & 32);
  n->SetAllowClipboardAlways(Flags & 64);
  g.SetExcelClipboardFormat(Flags & 128);
}

bool Plain(const String& s) {
  return s.find_first_of(u"\r\n\t\"\x0B") == String::npos && !s.starts_with(u"|\\") && s.find(u"{\\") == String::npos &&
         s.find(u"</") == String::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("FERROWICK_UI", "headless", 0);
  InitializeVynGrid();
  InstallGridServices();
  return 0;
}

FERROWICK_FUZZ_TARGET() {
  if (Size < 4) return;
  const std::uint8_t flags = Data[0], kind = Data[1], sel = Data[2], how = Data[3];
  std::string bytes(reinterpret_cast<const char*>(Data) + 4, Size - 4);

  TVynStringGrid g(nullptr);
  MakeGrid(g);
  Settle(g, flags);
  for (Integer r = 0; r < kSide; ++r)
    for (Integer c = 0; c < kSide; ++c) g.SetCells(c, r, IntToStr(r * kSide + c));

  if (how & 1) {
    const TPoint d = g.GetTextDimensions(Utf8ToString(bytes));
    if (d.X < 1) FuzzFail("a text of no columns");
  }
  Put(kind, bytes);
  try {
    if (how & 2) {
      g.PasteFromClipboard();
    } else {
      const Integer l = sel % kSide, t = (sel >> 2) % kSide;
      const Integer r = std::max(l, Integer((sel >> 4) % kSide)), b = std::max(t, Integer((sel >> 6) % kSide));
      g.SetSelection(TGridRect{l, t, r, b});
      g.PasteSelectionFromClipboard();
    }
  } catch (EVynGridError&) {
  } catch (EReadError&) {
  } catch (EStringListError&) {
  }
  if (g.UpdateCount() != 0) FuzzFail("the update lock is held");
  // Each pasted cell takes a byte at least: the grid grows by no more.
  const Integer bound = kSide + Integer(Size) + 1;
  if (g.ColCount() > bound || g.RowCount() > bound * kSide) FuzzFail("the grid grew past the input");
  for (Integer r = 0; r <= g.RowCount(); ++r)
    if (!g.Cells(g.ColCount(), r).empty()) FuzzFail("a cell written past the last column");
  for (Integer c = 0; c <= g.ColCount(); ++c)
    if (!g.Cells(c, g.RowCount()).empty()) FuzzFail("a cell written past the last row");

  // Plain cells travel through the clipboard as they are.
  for (Integer r = 0; r < g.RowCount(); ++r)
    for (Integer c = 0; c < g.ColCount(); ++c)
      if (!Plain(g.Cells(c, r))) return;
  g.Navigation()->SetAllowRTFClipboard(false);
  g.Navigation()->SetAllowFmtClipboard(false);
  g.CopyToClipBoard();
  TVynStringGrid back(nullptr);
  MakeGrid(back);
  back.SetColCount(1);
  back.SetRowCount(1);
  back.PasteFromClipboard();
  for (Integer r = 0; r < g.RowCount(); ++r)
    for (Integer c = 0; c < g.ColCount(); ++c)
      if (back.Cells(c, r) != g.Cells(c, r)) FuzzFail("a plain cell changed on its way through the clipboard");
}
