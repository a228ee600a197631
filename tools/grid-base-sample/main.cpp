// Writes two pictures for a person to look at, drawn headless.
// grid-base.png: eight string grids, one per selection style (plain, Vista,
// Windows 7, Office 2007), the upper row drawn as focused and the lower as
// unfocused, each with a fixed row and column, grid lines, two merged areas
// and a selection three cells wide.
// cell-model.png: six string grids, each under a caption that says what to
// look for: hidden columns and rows (the texts name their real cells),
// bands, fixed cells in the classic and the XP look (its gradient), a grid
// grouped on a column with coloured headers and summary rows, and a
// disjunct row selection (the cells still show the base grid's centred
// text).
// grid-ops.png: the floating footer in its three styles, the search footer
// (its glyphs, gradient and enabled buttons) and columns merged in runs.
// Headless unless FERROWICK_UI names another back end (gtk under Xvfb).
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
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

// The selection style is for descendants (the looks set it).
class TSampleGrid : public TVynStringGrid {
 public:
  explicit TSampleGrid(TComponent* AOwner) : TVynStringGrid(AOwner) {}
  using TBaseGrid::SetSelectionStyle;
};

constexpr int kW = 300, kH = 160;

// A white grid of cols x rows cells of one size, without scroll bars.
void Shape(TVynStringGrid* g, int cols, int rows, int colWidth, int rowHeight) {
  g->SetColCount(cols);
  g->SetRowCount(rows);
  g->SetDefaultColWidth(colWidth);
  g->SetDefaultRowHeight(rowHeight);
  g->SetScrollBars(TScrollStyle::ssNone);
  g->SetColor(clWhite);
}

void Fill(TSampleGrid* g, TGridSelectionStyle style, bool focused) {
  Shape(g, 5, 7, 58, 20);
  for (int c = 1; c < 5; ++c) g->SetCells(c, 0, u"Col " + IntToStr(c));
  for (int r = 1; r < 7; ++r) g->SetCells(0, r, u"Row " + IntToStr(r));
  for (int r = 1; r < 7; ++r)
    for (int c = 1; c < 5; ++c) g->SetCells(c, r, IntToStr(r * 10 + c));
  g->MergeCells(3, 1, 2, 2);
  g->SetCells(3, 1, u"合併 2x2");
  g->MergeCells(1, 5, 3, 1);
  g->SetCells(1, 5, u"merged 3x1");
  g->GetCellProperties(4, 4)->SetBrushColor(static_cast<TColor>(0xC0E0FF));
  g->SetSelectionStyle(style);
  g->SetSelection({1, 3, 3, 3});
  TGridOptions o = g->Options();
  if (focused) o += goDrawFocusSelected;
  g->SetOptions(o);
}

constexpr int kPanelW = 330, kPanelH = 190, kCaption = 20;

// Cell texts "c<col>r<row>" so that hidden ones are missed at a glance.
void FillNamed(TVynStringGrid* g, int cols, int rows) {
  Shape(g, cols, rows, 54, 20);
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r) g->SetCells(c, r, u"c" + IntToStr(c) + u"r" + IntToStr(r));
}

void Hidden(TVynStringGrid* g) {
  FillNamed(g, 8, 10);
  g->HideColumns(2, 3);
  g->HideRows(3, 5);
}

void Bands(TVynStringGrid* g) {
  FillNamed(g, 6, 9);
  g->Bands()->SetPrimaryColor(static_cast<TColor>(0xE0F0FF));
  g->Bands()->SetSecondaryColor(clWhite);
  g->Bands()->SetActive(true);
}

void Looks(TVynStringGrid* g, TGridLook look) {
  FillNamed(g, 6, 9);
  g->SetLook(look);
  g->SetFixedRightCols(1);
  g->SetFixedFooters(1);
}

void Grouped(TVynStringGrid* g) {
  Shape(g, 4, 7, 80, 18);
  const char16_t* rows[][3] = {{u"North", u"Ann", u"12"}, {u"North", u"Bob", u"7"}, {u"South", u"Cho", u"5"},
                               {u"South", u"Dee", u"9"}, {u"West", u"Eve", u"3"}, {u"West", u"Fay", u"4"}};
  g->SetCells(1, 0, u"Region");
  g->SetCells(2, 0, u"Name");
  g->SetCells(3, 0, u"Amount");
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 3; ++c) g->SetCells(c + 1, r + 1, rows[r][c]);
  g->Grouping()->SetSummary(true);
  g->Grouping()->SetHeaderColor(static_cast<TColor>(0xF0D0B0));
  g->Grouping()->SetSummaryColor(static_cast<TColor>(0xC0F0C0));
  g->Grouping()->SetShowGroupCount(true);
  g->Group(1);
  g->GroupSum(2);
}

void Disjunct(TVynStringGrid* g) {
  FillNamed(g, 6, 9);
  g->MouseActions()->SetDisjunctRowSelect(true);
  for (int r : {2, 3, 6}) g->SetRowSelect(r, true);
}

TForm* BaseForm() {
  TForm* f = TForm::CreateNew<TForm>(Application);
  f->SetClientWidth(4 * (kW + 10) + 10);
  f->SetClientHeight(2 * (kH + 10) + 10);
  f->SetColor(clBtnFace);
  const TGridSelectionStyle styles[] = {TGridSelectionStyle::ssDefault, TGridSelectionStyle::ssVista,
                                        TGridSelectionStyle::ssWin7, TGridSelectionStyle::ssOffice2007};
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 4; ++i) {
      auto* g = new TSampleGrid(f);
      g->SetParent(f);
      g->SetBounds(10 + i * (kW + 10), 10 + row * (kH + 10), kW, kH);
      Fill(g, styles[i], row == 0);
    }
  return f;
}

using Panel = std::pair<const char16_t*, std::function<void(TVynStringGrid*)>>;

// The panels in rows of Columns, each grid W x H under its caption.
TForm* PanelForm(const std::vector<Panel>& Panels, int Columns, int W, int H) {
  TForm* f = TForm::CreateNew<TForm>(Application);
  const int rows = (static_cast<int>(Panels.size()) + Columns - 1) / Columns;
  f->SetClientWidth(Columns * (W + 10) + 10);
  f->SetClientHeight(rows * (H + kCaption + 10) + 10);
  f->SetColor(clBtnFace);
  int i = 0;
  for (const auto& [caption, make] : Panels) {
    const int x = 10 + (i % Columns) * (W + 10), y = 10 + (i / Columns) * (H + kCaption + 10);
    auto* label = new TLabel(f);
    label->SetParent(f);
    label->SetBounds(x, y, W, kCaption - 4);
    label->SetCaption(caption);
    auto* g = new TVynStringGrid(f);
    g->SetParent(f);
    g->SetBounds(x, y + kCaption, W, H);
    make(g);
    ++i;
  }
  return f;
}

TForm* CellModelForm() {
  return PanelForm({{u"Hidden columns 2-3, rows 3-5", Hidden},
                    {u"Bands", Bands},
                    {u"Fixed cells, classic look", [](TVynStringGrid* g) { Looks(g, TGridLook::glClassic); }},
                    {u"Fixed cells, XP look (gradient)", [](TVynStringGrid* g) { Looks(g, TGridLook::glXP); }},
                    {u"Grouped on Region, sums in the summaries", Grouped},
                    {u"Disjunct rows 2, 3 and 6 selected", Disjunct}},
                   3, kPanelW, kPanelH);
}

void OpsBase(TVynStringGrid* g) {
  g->SetColCount(5);
  g->SetRowCount(8);
  g->SetDefaultColWidth(90);
  g->SetDefaultRowHeight(20);
  g->SetScrollBars(TScrollStyle::ssNone);
  g->SetColor(clWhite);
  const char16_t* heads[] = {u"", u"Region", u"City", u"Amount", u"Note"};
  for (int c = 0; c < 5; ++c) g->SetCells(c, 0, heads[c]);
  const char16_t* regions[] = {u"North", u"North", u"North", u"South", u"South", u"East"};
  const char16_t* cities[] = {u"Oslo", u"Oslo", u"Bergen", u"Rome", u"Rome", u"台北"};
  for (int r = 1; r <= 6; ++r) {
    g->SetCells(0, r, IntToStr(r));
    g->SetCells(1, r, regions[r - 1]);
    g->SetCells(2, r, cities[r - 1]);
    g->SetCells(3, r, IntToStr(r * 125));
  }
  g->SetRow(3);
}

void LastRow(TVynStringGrid* g) {
  OpsBase(g);
  g->SetCells(0, 7, u"Σ");
  g->SetCells(3, 7, u"2625");
  g->SetCells(1, 7, u"Total");
  g->FloatingFooter()->SetColor(static_cast<TColor>(0xE0F0FF));
  g->FloatingFooter()->SetBorderColor(clNavy);
  g->FloatingFooter()->SetVisible(true);
}

void ColumnPreview(TVynStringGrid* g) {
  OpsBase(g);
  g->FloatingFooter()->SetFooterStyle(TFooterStyle::fsColumnPreview);
  g->FloatingFooter()->SetColumn(2);
  g->FloatingFooter()->SetVisible(true);
}

void CustomPreview(TVynStringGrid* g) {
  OpsBase(g);
  g->FloatingFooter()->SetFooterStyle(TFooterStyle::fsCustomPreview);
  g->FloatingFooter()->SetCustomTemplate(u"Row 3: <b><#2></b> in <i><#1></i>, <font color=\"#C00000\"><#3></font>");
  g->FloatingFooter()->SetVisible(true);
}

void Search(TVynStringGrid* g) {
  OpsBase(g);
  g->SearchFooter()->SetColor(clWhite);
  g->SearchFooter()->SetColorTo(static_cast<TColor>(0xE0A57D));
  g->SearchFooter()->SetVisible(true);
}

void SearchTyped(TVynStringGrid* g) {
  Search(g);
  g->SearchFooter()->SetShowHighLight(false);
  // The panel's children come with its window; text enables the buttons.
  g->HandleNeeded();
  g->SearchPanel()->HandleNeeded();
  if (g->SearchPanel()->EditControl) g->SearchPanel()->EditControl->SetText(u"Rome");
}

void Merged(TVynStringGrid* g) {
  OpsBase(g);
  g->MergedColumns()->Add(1);
  g->MergedColumns()->Add(2);
}


TForm* OpsForm() {
  return PanelForm({{u"Floating footer: last row as fixed cells, navy border", LastRow},
                    {u"Floating footer: column 2 of the current row (3)", ColumnPreview},
                    {u"Floating footer: template filled from row 3", CustomPreview},
                    {u"Search footer: white to blue, buttons disabled", Search},
                    {u"Search footer, highlight hidden: check box moved left", SearchTyped},
                    {u"Columns 1 and 2 merged in runs, 2 inside 1", Merged}},
                   2, 520, 190);
}

// Shows the form, writes what it paints to folder/name and frees it.
bool WritePicture(TForm* f, const std::string& folder, const char* name) {
  f->Show();
  const bool ok = gridssample::WritePicture(f, folder + "/" + name);
  f->Free();
  if (ok) std::cout << "wrote " << name << " to " << folder << "\n";
  else std::cerr << "grid-base-sample: could not write " << folder << "/" << name << "\n";
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (!getenv("FERROWICK_UI")) setenv("FERROWICK_UI", "headless", 1);
  const std::string folder = argc > 1 ? argv[1] : ".";
  toolsupport::TStringGridUnits units;
  bool ok = WritePicture(BaseForm(), folder, "grid-base.png");
  ok = WritePicture(CellModelForm(), folder, "cell-model.png") && ok;
  ok = WritePicture(OpsForm(), folder, "grid-ops.png") && ok;
  return ok ? 0 : 1;
}
