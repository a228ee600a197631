// A press on a cell whose text is an anchor, for any text (cells come from
// imported sheets): plain text shown as a link, or the text as the target
// of a markup link. Whatever the text, the press ends in one of three ways:
// the current cell jumps to a cell inside the grid (only for a "CELL://"
// reference), the desktop opener is asked once with the anchor as its one
// argument (never one beginning with "-"), or nothing happens; no
// exception reaches the message loop.
#include <cstdlib>
#include <vector>

#include "../FuzzTarget.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/render/GridRenderUnits.h"
#include "platform/core/Shell.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Windows.h"
#include "tests/fuzz/render/FuzzText.h"

namespace {

constexpr Integer kCols = 6, kRows = 8;

struct TAnchorRig : public TObject {
  TForm* Form = nullptr;
  TVynStringGrid* Grid = nullptr;
  std::vector<TShellExecuteRequest> Opened;
  Integer Errors = 0;
  bool Decline = false;
  void Error(TObject*, Exception*) { ++Errors; }
  void AnchorClick(TObject*, Integer, Integer, const String&, bool& AutoHandle) {
    if (Decline) AutoHandle = false;
  }
};

TAnchorRig* Rig() {
  static TAnchorRig* rig = [] {
    auto* r = new TAnchorRig;
    r->Form = TForm::CreateNew<TForm>(Application);
    r->Form->SetBounds(0, 0, 520, 320);
    r->Grid = new TVynStringGrid(r->Form);
    r->Grid->SetParent(r->Form);
    r->Grid->SetBounds(0, 0, 500, 300);
    r->Grid->SetColCount(kCols);
    r->Grid->SetRowCount(kRows);
    r->Grid->SetColWidths(1, 200);
    r->Grid->SetScrollBars(TScrollStyle::ssNone);
    r->Grid->OnAnchorClick = TAnchorClickEvent(r, &TAnchorRig::AnchorClick);
    r->Form->Show();
    Application->OnException = TExceptionEvent(r, &TAnchorRig::Error);
    SetShellExecuteHandler([r](const TShellExecuteRequest& q) -> HINSTANCE {
      r->Opened.push_back(q);
      return static_cast<HINSTANCE>(42);
    });
    return r;
  }();
  return rig;
}

void Press(TVynStringGrid* g, TPoint at) {
  const LPARAM lp = MAKELPARAM(at.X, at.Y);
  SendMessage(g->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, lp);
  SendMessage(g->Handle(), WM_LBUTTONUP, 0, lp);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("FERROWICK_UI", "headless", 0);
  Application->Initialize();
  InitGridRenderUnits();
  InitializeVynGrid();
  GridServicesDeclined();  // the grid's core alone
  return 0;
}

// Field 0: the mode (bit 0: markup link, bit 1: the handler declines);
// field 1: the anchor text.
FERROWICK_FUZZ_TARGET() {
  std::vector<String> f = fuzz::Fields(Data, Size, 2);
  const unsigned mode = f[0].empty() ? 0 : f[0][0];
  const String& anchor = f[1];
  TAnchorRig* rig = Rig();
  TVynStringGrid* g = rig->Grid;
  const bool markup = mode & 1;
  rig->Decline = mode & 2;
  rig->Opened.clear();
  rig->Errors = 0;
  g->SetURLShow(!markup);
  g->SetCells(1, 1, markup ? u"<a href=\"" + anchor + u"\">link</a>" : anchor);
  g->SetCol(1);
  g->SetRow(1);
  const TRect cr = g->CellRect(1, 1);
  Press(g, markup ? TPoint{cr.Left + 8, cr.Top + 8} : TPoint{(cr.Left + cr.Right) / 2, (cr.Top + cr.Bottom) / 2});

  if (rig->Errors != 0) FuzzFail("an exception reached the message loop");
  if (rig->Opened.size() > 1) FuzzFail("the opener was asked more than once");
  const bool jumped = g->Col() != 1 || g->Row() != 1;
  if (jumped && g->Col() >= g->ColCount()) FuzzFail("jumped past the columns");
  if (jumped && g->Row() >= g->RowCount()) FuzzFail("jumped past the rows");
  if (jumped && !rig->Opened.empty()) FuzzFail("both jumped and opened");
  if (rig->Decline && (jumped || !rig->Opened.empty())) FuzzFail("a declined anchor was followed");
  for (const TShellExecuteRequest& q : rig->Opened) {
    if (q.File.empty() || q.File[0] == u'-') FuzzFail("the opener got an option-like or empty argument");
    if (!q.Parameters.empty()) FuzzFail("the opener got a second argument");
    if (UpperCase(q.File).find(u"CELL://") != String::npos) FuzzFail("a cell reference went to the opener");
  }
}
