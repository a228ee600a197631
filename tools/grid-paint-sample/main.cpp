// Writes grid-cell-types.png, grid-looks.png and grid-text.png: small
// string grids under captions that say what to look for (the text sheet
// includes one grid read right to left).
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "gridlib/core/VynGrid.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdButtons.h"
#include "tools/grids-sample/GridsSample.h"
#include "tools/support/StringGridUnits.h"

namespace {

using Maker = std::function<void(TVynStringGrid*)>;
// A caption shown above a grid and the function that sets that grid up.
struct Panel {
  String Caption;
  Maker Make;
};

// Each label is kCaption - 4 pixels tall, leaving a gap between the caption and the grid.
constexpr int kCaption = 18;

// The sample's handlers: column 2 has a filter.
class TSampleEvents : public TObject {
 public:
  // Only column 2 gets a filter entry; the list for every other column stays empty. Sorted hooks
  // this handler to its grid.
  void Filter(TObject*, Integer Column, TStrings* List) {
    if (Column == 2) List->Add(u"x");
  }
};

void Base(TVynStringGrid* g, int cols, int rows, int width = 70) {
  g->SetColCount(cols);
  g->SetRowCount(rows);
  g->SetDefaultColWidth(width);
  g->SetDefaultRowHeight(22);
  g->SetScrollBars(TScrollStyle::ssNone);
  g->SetColor(clWhite);
}

// Every cell type in one control style, a row each.
void CellTypes(TVynStringGrid* g, TGridControlStyle style) {
  // Row 0 holds the column headings, and rows 1 to 12 take one cell type each, in the order of
  // names. Column 1 shows the "on" case and column 2 the "off / disabled" case.
  Base(g, 3, 13, 90);
  g->ControlLook()->SetControlStyle(style);
  g->SetColWidths(0, 80);
  const char16_t* names[] = {u"check",  u"data check", u"radio",  u"radio btn", u"progress", u"xp progress",
                             u"pie",    u"rating",     u"shape",  u"button",    u"comment",  u"range"};
  for (int r = 1; r <= 12; ++r) g->SetCells(0, r, names[r - 1]);
  g->SetCells(1, 0, u"on");
  g->SetCells(2, 0, u"off / disabled");
  g->AddCheckBox(1, 1, true, false);
  g->AddCheckBox(2, 1, false, false);
  // The "data check" row gives its box a true last argument and puts Y in the cell text.
  g->AddCheckBox(1, 2, false, true);
  g->SetCells(1, 2, u"Y");
  // Both radio cells of row 3 use this same two-entry list.
  auto* opts = new TStringList;
  opts->Add(u"A");
  opts->Add(u"B");
  g->AddRadio(1, 3, 1, 0, opts);
  // The second radio is given -1 where the first has 0, and its cell text is B.
  g->AddRadio(2, 3, 1, -1, opts);
  g->SetCells(2, 3, u"B");
  g->AddRadioButton(1, 4, true);
  g->AddRadioButton(2, 4, false);
  g->AddProgress(1, 5, clNavy, clWhite);
  g->SetCells(1, 5, u"60");
  g->AddProgress(2, 5, clNavy, clWhite);
  // This progress cell holds text that is not a number, so the sheet shows how that case draws.
  g->SetCells(2, 5, u"not a number");
  g->AddVynProgress(1, 6, 0, 10);
  g->SetCells(1, 6, u"7");
  // Row 6 pairs an ordinary case (0 and 10 with value 7) with one whose two numbers are equal (5
  // and 5 with value 5).
  g->AddVynProgress(2, 6, 5, 5);
  g->SetCells(2, 6, u"5");
  g->AddProgressPie(1, 7, clRed, 30);
  g->AddProgressPie(2, 7, clGreen, 80);
  g->AddRating(1, 8, 5, clYellow, clSilver);
  g->SetCells(1, 8, u"3.26");
  g->AddRating(2, 8, 5, clYellow, clSilver);
  // The second rating holds "x" where the first holds 3.26, so the sheet shows a fractional value
  // beside one that is not a number.
  g->SetCells(2, 8, u"x");
  g->AddShape(1, 9, TCellShape::csCircle, clLime, clGreen, haLeft, vaCenter);
  g->AddShape(2, 9, TCellShape::csStar, clYellow, clOlive, haLeft, vaCenter);
  g->AddButton(1, 10, 60, 18, u"Go", haLeft, vaCenter);
  g->AddButton(2, 10, 60, 18, u"Push", haLeft, vaCenter);
  // Only the second button is put in its pushed state.
  g->PushButton(2, 10, true);
  g->AddComment(1, 11, u"note");
  g->SetCells(1, 11, u"red mark");
  g->AddRangeIndicator(1, 12, 10, clRed, clGreen, true);
  g->SetCells(1, 12, u"6");
  g->AddRangeIndicator(2, 12, 10, clRed, clGreen, true);
  // A positive value (6) and a negative one (-4) against the same 10.
  g->SetCells(2, 12, u"-4");
}

void Looks(TVynStringGrid* g, TGridLook look) {
  Base(g, 4, 5, 60);
  g->SetLook(look);
  g->SetCells(1, 0, u"Header");
  g->SetCells(0, 1, u"Row");
  g->SetCells(1, 1, u"cell");
  g->SetCells(2, 2, u"cell");
}

void Styles(TVynStringGrid* g, TVynGridStyle style) {
  Base(g, 4, 5, 60);
  g->SetStyle(style);
  g->SetCells(1, 0, u"Header");
  g->SetCells(1, 1, u"cell");
  // A selection gives each style's selection colours something to show on.
  g->SetSelection(TGridRect{1, 2, 2, 3});
}

void Nodes(TVynStringGrid* g, TNodeType type, bool contract) {
  Base(g, 3, 8, 80);
  g->CellNode()->SetNodeType(type);
  for (int r = 1; r < 8; ++r) g->SetCells(1, r, u"item " + IntToStr(r));
  g->AddNode(1, 4);
  g->AddNode(2, 2);
  g->AddNode(5, 3);
  // Row 5 gets the last node added, so contracting it is the "last node contracted" case.
  if (contract) g->ContractNode(5);
}

void Chinese(TVynStringGrid* g) {
  Base(g, 3, 7, 150);
  g->SetCells(1, 0, u"客戶名稱");
  g->SetCells(2, 0, u"說明");
  g->SetCells(1, 1, u"台北市信義區客戶");
  g->SetCells(1, 2, u"<b>粗體</b> 與 <font color=\"clRed\">紅字</font> <a href=\"x\">連結</a>");
  g->SetCells(1, 3, u"{\\rtf1\\ansi\\ansicpg950{\\fonttbl{\\f0\\fcharset136 Noto Sans CJK TC;}}"
                    u"{\\colortbl;\\red0\\green0\\blue255;}\\f0 \\'ab\\'c8\\'a4\\'e1 {\\b\\cf1 bold} plain}");
  g->SetRowHeights(3, 40);  // rich text draws whole lines only
  g->SetCells(1, 4, u"https://example.com/客戶");
  g->SetCells(1, 5, u"mispelled word");
  // 0 and 9 match the start and length of the nine-letter first word, "mispelled".
  g->AddMarker(1, 5, 0, 9);
  g->SetCells(1, 6, u"comment here");
  g->AddComment(1, 6, u"note");
  g->SetCells(2, 1, u"plain");
  g->SetCells(2, 2, u"markup");
  g->SetCells(2, 3, u"rich text (Big5)");
  g->SetCells(2, 4, u"link without scheme");
  g->SetCells(2, 5, u"error underline");
  g->SetCells(2, 6, u"comment mark");
  // This turns on link display for the whole grid, which the row 4 link case depends on.
  g->SetURLShow(true);
}

void Sorted(TVynStringGrid* g) {
  Base(g, 4, 6, 80);
  g->SetCells(1, 0, u"Sorted");
  g->SetCells(2, 0, u"Filtered");
  g->SetCells(3, 0, u"Plain");
  // r * 7 % 5 gives 2, 4, 1, 3, 0 for rows 1 to 5, so the column starts out of order.
  for (int r = 1; r < 6; ++r) g->SetCells(1, r, IntToStr(r * 7 % 5));
  g->SortSettings()->SetShow(true);
  g->SortSettings()->SetColumn(1);
  g->SortSettings()->SetHeaderColor(static_cast<TColor>(0xFCE1CB));
  g->SortSettings()->SetHeaderColorTo(static_cast<TColor>(0xE0A57D));
  // The events object is static so that it outlives the grid that points to it through
  // OnGetColumnFilter.
  static TSampleEvents events;
  g->OnGetColumnFilter = TGetColumnFilterEvent(&events, &TSampleEvents::Filter);
  g->Bands()->SetPrimaryColor(static_cast<TColor>(0xE0F0FF));
  g->Bands()->SetActive(true);
}

void Background(TVynStringGrid* g) {
  Base(g, 3, 3, 60);
  g->BackGround()->SetDisplay(TBackGroundDisplay::bdGradientVert);
  g->BackGround()->SetCells(TBackGroundCells::bcNormal);
  g->BackGround()->SetColor(clWhite);
  g->BackGround()->SetColorTo(static_cast<TColor>(0xE0A57D));
  g->SetCells(1, 1, u"over the gradient");
}

// The same kinds of cell read right to left: the columns run from the
// right, left-aligned text sits at each cell's right edge.
void RightToLeft(TVynStringGrid* g) {
  // Amounts are r * 1250, and only odd rows get a checked box (rows 1 and 3).
  Base(g, 4, 5, 95);
  g->SetBiDiMode(TBiDiMode::bdRightToLeft);
  g->SetCells(1, 0, u"客戶名稱");
  g->SetCells(2, 0, u"金額");
  g->SetCells(3, 0, u"核准");
  const char16_t* names[] = {u"台北客戶", u"高雄客戶", u"台中客戶", u"新竹客戶"};
  for (int r = 1; r < 5; ++r) {
    g->SetCells(0, r, IntToStr(r));
    g->SetCells(1, r, names[r - 1]);
    g->SetCells(2, r, IntToStr(r * 1250));
    g->AddCheckBox(3, r, r % 2 == 1, false);
  }
  g->SortSettings()->SetShow(true);
  g->SortSettings()->SetColumn(1);
  // The sorted header's colours, as in the left to right sheet, so that the
  // mark's light edges show.
  g->SortSettings()->SetHeaderColor(static_cast<TColor>(0xFCE1CB));
  g->SortSettings()->SetHeaderColorTo(static_cast<TColor>(0xE0A57D));
}

bool WriteSheet(const std::string& file, const std::vector<Panel>& panels, int columns, int w, int h) {
  TForm* f = TForm::CreateNew<TForm>(Application);
  // The row count rounds up: 22 looks panels in 5 columns give (22 + 4) / 5 = 5 rows.
  const int rows = (static_cast<int>(panels.size()) + columns - 1) / columns;
  f->SetClientWidth(columns * (w + 10) + 10);
  f->SetClientHeight(rows * (h + kCaption + 10) + 10);
  f->SetColor(clBtnFace);
  int i = 0;
  for (const Panel& p : panels) {
    // Panels fill each row left to right, each spaced by its size plus 10.
    const int x = 10 + (i % columns) * (w + 10), y = 10 + (i / columns) * (h + kCaption + 10);
    auto* label = new TLabel(f);
    label->SetParent(f);
    label->SetBounds(x, y, w, kCaption - 4);
    label->SetCaption(p.Caption);
    auto* g = new TVynStringGrid(f);
    g->SetParent(f);
    g->SetBounds(x, y + kCaption, w, h);
    p.Make(g);
    ++i;
  }
  f->Show();
  // WritePicture handles pending messages before it copies, so the grids drawn above appear.
  const bool ok = gridssample::WritePicture(f, file);
  // The form is freed whether or not the picture was written.
  f->Free();
  if (!ok) std::cerr << "grid-paint-sample: could not write " << file << "\n";
  else std::cout << "wrote " << file << "\n";
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (!getenv("FERROWICK_UI")) setenv("FERROWICK_UI", "headless", 1);
  const std::string folder = argc > 1 ? argv[1] : ".";
  // units lives for the whole of main, so it covers all three sheets.
  toolsupport::TStringGridUnits units;
  std::vector<Panel> types;
  const std::pair<const char16_t*, TGridControlStyle> styles[] = {
      {u"csClassic", TGridControlStyle::csClassic}, {u"csFlat", TGridControlStyle::csFlat},
      {u"csWinXP", TGridControlStyle::csWinXP},     {u"csTesker", TGridControlStyle::csTesker},
      {u"csZUV", TGridControlStyle::csZUV},         {u"csGlyph (no glyphs)", TGridControlStyle::csGlyph},
      {u"csTheme", TGridControlStyle::csTheme}};
  // The style is captured by value, so each panel keeps its own style after the loop moves on.
  for (const auto& [name, style] : styles) types.push_back({name, [style](TVynStringGrid* g) { CellTypes(g, style); }});
  std::vector<Panel> looks;
  const char16_t* lookNames[] = {u"glStandard", u"glSoft",  u"glClassic", u"glZUV",       u"glXP",
                                 u"glListView", u"glVista", u"glWin7",    u"glOffice2007"};
  for (int l = 0; l < 9; ++l)
    looks.push_back({lookNames[l], [l](TVynStringGrid* g) { Looks(g, static_cast<TGridLook>(l)); }});
  const char16_t* styleNames[] = {u"gsOffice2003Blue", u"gsOffice2003Silver", u"gsOffice2003Olive",
                                  u"gsOffice2003Classic", u"gsOffice2007Luna", u"gsOffice2007Obsidian",
                                  u"gsWindowsXP", u"gsWhidbey", u"gsCustom", u"gsOffice2007Silver",
                                  u"gsWindowsVista", u"gsWindows7", u"gsTerminal"};
  for (int s = 0; s < 13; ++s)
    looks.push_back({styleNames[s], [s](TVynStringGrid* g) { Styles(g, static_cast<TVynGridStyle>(s)); }});
  std::vector<Panel> text = {
      {u"Traditional Chinese: plain, markup, rich, link", Chinese},
      {u"Sort and filter marks, bands", Sorted},
      {u"Background gradient", Background},
      {u"Right to left: columns from the right, text at each cell's right edge", RightToLeft},
  };
  const std::pair<const char16_t*, TNodeType> nodes[] = {{u"cnFlat", TNodeType::cnFlat},
                                                         {u"cn3D", TNodeType::cn3D},
                                                         {u"cnGlyph (no glyphs)", TNodeType::cnGlyph},
                                                         {u"cnLeaf", TNodeType::cnLeaf},
                                                         {u"cnXP", TNodeType::cnXP}};
  for (const auto& [name, type] : nodes) {
    text.push_back({String(name) + u", expanded", [type](TVynStringGrid* g) { Nodes(g, type, false); }});
    // Each node type adds two panels, so the text sheet has 4 + 10 = 14 panels: 5 rows of 3.
    text.push_back({String(name) + u", last node contracted", [type](TVynStringGrid* g) { Nodes(g, type, true); }});
  }
  bool ok = WriteSheet(folder + "/grid-cell-types.png", types, 4, 280, 300);
  // WriteSheet comes before && ok, so every sheet is written even after an earlier one fails, and
  // ok still keeps that failure.
  ok = WriteSheet(folder + "/grid-looks.png", looks, 5, 250, 118) && ok;
  ok = WriteSheet(folder + "/grid-text.png", text, 3, 420, 180) && ok;
  return ok ? 0 : 1;
}
