/*
 * Builds the on-screen scenes that the samples and their checks picture, and saves a form's
 * picture as PNG. Each builder makes a form owned by Application, adds its controls, shows it and
 * handles pending messages before it returns the form with its controls, so callers get the
 * controls without searching. The string scene pairs a range-selecting grid with an editing grid
 * whose editor stays open; the customer scene draws a data-bound list in colours picked by each
 * record's mark; the navigator scene sets a navigator with a data source beside one without.
 * WritePicture copies the form's client area. WritePictureWithPopUps also lays every other visible
 * top-level window over it.
 */
#include "tools/grids-sample/GridsSample.h"

#include <vector>

#include "platform/core/SysUtils.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Graphics.h"

namespace gridssample {

const char16_t* const kEditorText = u"臺北市信義區松仁路";

namespace {

// The sizes set the client area, not the outer window, so a picture taken with ClientWidth and
// ClientHeight has exactly these dimensions.
TForm* NewForm(Integer Width, Integer Height) {
  TForm* f = TForm::CreateNew<TForm>(Application);
  f->SetClientWidth(Width);
  f->SetClientHeight(Height);
  return f;
}

// Four columns by six rows: row 0 holds the titles and rows 1 to 5 the data. For example, row 5
// reads 5, C005, its name and 60 (5 * 12). The parent is set only after the contents are filled
// in.
TStringGrid* NewStringGrid(TForm* f, Integer Left) {
  auto* g = new TStringGrid(f);
  g->SetBounds(Left, 8, 300, 180);
  g->SetColCount(4);
  g->SetRowCount(6);
  g->SetDefaultColWidth(70);
  g->SetScrollBars(TScrollStyle::ssNone);
  const char16_t* titles[] = {u"", u"代號", u"名稱", u"數量"};
  for (Integer c = 0; c < 4; ++c) g->SetCells(c, 0, titles[c]);
  for (Integer r = 1; r < 6; ++r) {
    g->SetCells(0, r, IntToStr(r));
    g->SetCells(1, r, u"C00" + IntToStr(r));
    g->SetCells(2, r, u"客戶 " + IntToStr(r));
    g->SetCells(3, r, IntToStr(r * 12));
  }
  g->SetParent(f);
  return g;
}

// The list's drawing: the row's mark picks the text colour; the current
// cell is white on the highlight colour.
class TListPainter : public TComponent {
 public:
  // Grid starts as nullptr, and the caller must set it before the grid draws, because
  // DrawColumnCell uses it without a check.
  explicit TListPainter(TComponent* AOwner) : TComponent(AOwner) {}
  TDBGrid* Grid = nullptr;
  void DrawColumnCell(TObject*, const TRect& Rect, Integer DataCol, TColumn* Column, TGridDrawState State) {
    TCanvas* c = Grid->Canvas();
    // CHG_USER of the record being drawn is the mark: "*" gives red text, "#" gives fuchsia and
    // anything else gives black. The selected-cell branch below then overrides the colour for the
    // current cell.
    const String mark = Grid->DataSource()->DataSet()->FieldByName(u"CHG_USER")->AsString();
    c->Font()->SetColor(mark == u"*" ? clRed : mark == u"#" ? clFuchsia : clBlack);
    if (State.Contains(TGridDrawStateItem::gdSelected)) {
      c->Brush()->SetColor(clHighlight);
      c->Font()->SetColor(clWhite);
    }
    // The default drawing paints with the font and brush set above, so the colours have to be
    // chosen before this call.
    Grid->DefaultDrawColumnCell(Rect, DataCol, Column, State);
  }
};

}  // namespace

StringScene BuildStringScene() {
  TForm* f = NewForm(624, 196);
  // The two grids sit side by side: the second starts at 316, which is 8 + 300 + 8, past the first
  // grid's width.
  TStringGrid* sel = NewStringGrid(f, 8);
  sel->SetOptions(sel->Options() + TGridOption::goRangeSelect);
  TStringGrid* edit = NewStringGrid(f, 316);
  edit->SetOptions(edit->Options() + TGridOption::goEditing);
  edit->SetCells(1, 1, kEditorText);
  edit->SetColWidths(1, 150);
  f->Show();
  // The form is shown and its messages handled before the focus and editor calls, which then act
  // on a visible form.
  Application->ProcessMessages();
  // The editor opens in its grid, then the focus goes to the other one:
  // an open editor stays open without the focus.
  edit->SetFocus();
  edit->SetEditorMode(true);
  sel->SetFocus();
  // A multi-cell selection only holds in this grid because goRangeSelect was added to its options
  // above.
  sel->SetSelection({1, 1, 2, 3});
  Application->ProcessMessages();
  return {f, sel, edit};
}

CustomerScene BuildCustomerScene() {
  TForm* f = NewForm(600, 160);
  auto* cds = new TClientDataSet(f);
  struct {
    const char16_t* Name;
    TFieldType Type;
    Integer Size;
  } fields[] = {{u"CORP_ID", TFieldType::ftWideString, 8},       {u"CORP_NAME", TFieldType::ftWideString, 20},
                {u"CLASS_ID", TFieldType::ftWideString, 6},      {u"CHG_DATETIME", TFieldType::ftDateTime, 0},
                {u"CHG_USER", TFieldType::ftWideString, 10},     {u"CHG_HOST", TFieldType::ftWideString, 20},
                {u"CR_DATETIME", TFieldType::ftDateTime, 0},     {u"CR_USER", TFieldType::ftWideString, 10},
                {u"CR_HOST", TFieldType::ftWideString, 20},      {u"WUID", TFieldType::ftWideString, 20},
                {u"ADDRESS", TFieldType::ftWideString, 30}};
  // The date-time fields are added with size 0; the text fields get their maximum lengths.
  for (auto& d : fields) cds->FieldDefs()->Add(d.Name, d.Type, d.Size);
  cds->CreateDataSet();
  struct {
    const char16_t *Id, *Name, *Class, *Mark, *Address;
  } rows[] = {{u"A001", u"甲商事股份有限公司", u"01", u"", u"臺北市中正區"},
              {u"A002", u"乙企業有限公司", u"02", u"*", u"新北市板橋區"},
              {u"A003", u"丙國際貿易", u"01", u"#", u"臺中市西屯區"},
              {u"A004", u"丁實業", u"03", u"", u"高雄市前鎮區"},
              {u"A005", u"戊科技", u"02", u"*", u"臺南市東區"}};
  // The values follow the field order, eleven for eleven fields. Mark goes into the fifth field,
  // CHG_USER, which TListPainter reads. The empty Variants leave the dates, users, hosts and WUID
  // blank.
  for (auto& r : rows)
    cds->AppendRecord({Variant(String(r.Id)), Variant(String(r.Name)), Variant(String(r.Class)), Variant(),
                       Variant(String(r.Mark)), Variant(), Variant(), Variant(), Variant(), Variant(),
                       Variant(String(r.Address))});
  // Moves back to the first record after the appends, so the list starts at A001.
  cds->First();
  auto* src = new TDataSource(f);
  src->SetDataSet(cds);
  auto* grid = new TDBGrid(f);
  grid->SetBounds(8, 8, 584, 144);
  grid->SetParent(f);
  grid->SetDataSource(src);
  auto* painter = new TListPainter(f);
  painter->Grid = grid;
  // The handler is bound to the painter, which the form owns, so it lasts as long as the grid.
  grid->OnDrawColumnCell = TDrawColumnCellEvent(painter, &TListPainter::DrawColumnCell);
  // The audit columns are hidden, the others shown.
  for (Integer i = 0; i < grid->Columns()->Count(); ++i) {
    TColumn* c = grid->Columns()->Items(i);
    const String n = c->Field()->FieldName();
    // This hides every CHG_ and CR_ column and WUID. Only CORP_ID, CORP_NAME, CLASS_ID and ADDRESS
    // stay visible.
    c->SetVisible(!(n.starts_with(u"CHG_") || n.starts_with(u"CR_") || n == u"WUID"));
  }
  f->Show();
  grid->SetFocus();
  grid->SetSelectedIndex(1);
  Application->ProcessMessages();
  return {f, cds, grid};
}

NavigatorScene BuildNavigatorScene() {
  TForm* f = NewForm(256, 74);
  auto* cds = new TClientDataSet(f);
  cds->FieldDefs()->Add(u"CODE", TFieldType::ftWideString, 8);
  cds->CreateDataSet();
  for (const char16_t* code : {u"A", u"B", u"C"}) cds->AppendRecord({Variant(String(code))});
  // With three records, record 2 is neither the first nor the last.
  cds->SetRecNo(2);
  auto* src = new TDataSource(f);
  src->SetDataSet(cds);
  auto* on = new TDBNavigator(f);
  on->SetBounds(8, 8, 240, 25);
  on->SetParent(f);
  on->SetDataSource(src);
  // This navigator gets no data source, which sets it against the connected one above.
  auto* off = new TDBNavigator(f);
  off->SetBounds(8, 41, 240, 25);
  off->SetParent(f);
  f->Show();
  Application->ProcessMessages();
  return {f, on, off};
}

bool WritePicture(TForm* Form, const std::string& FileName) {
  // Pending paint messages are handled first, so the copy shows the latest drawing.
  Application->ProcessMessages();
  TBitmap shot;
  shot.SetPixelFormat(TPixelFormat::pf32bit);
  shot.SetSize(Form->ClientWidth(), Form->ClientHeight());
  // What the window shows, its child windows (the open editor) included.
  HDC screen = GetDC(Form->Handle());
  BitBlt(shot.Canvas()->Handle(), 0, 0, shot.Width(), shot.Height(), screen, 0, 0, SRCCOPY);
  ReleaseDC(Form->Handle(), screen);
  return SaveBitmapToPng(shot.Handle(), Utf8ToString(FileName));
}

namespace {
// A visible top-level window and its rectangle in screen coordinates.
struct Shown {
  HWND Wnd;
  RECT Rect;
};

// Only visible windows whose rectangle can be read are kept. Returning TRUE keeps EnumWindows
// going through every window.
BOOL CollectTopLevel(HWND Wnd, LPARAM Into) {
  RECT r;
  if (IsWindowVisible(Wnd) && GetWindowRect(Wnd, &r)) reinterpret_cast<std::vector<Shown>*>(Into)->push_back({Wnd, r});
  return TRUE;
}
}  // namespace

bool WritePictureWithPopUps(TForm* Form, TBitmap& Shot, const std::string& FileName) {
  Application->ProcessMessages();
  Shot.SetPixelFormat(TPixelFormat::pf32bit);
  Shot.SetSize(Form->ClientWidth(), Form->ClientHeight());
  HDC dc = GetDC(Form->Handle());
  BitBlt(Shot.Canvas()->Handle(), 0, 0, Shot.Width(), Shot.Height(), dc, 0, 0, SRCCOPY);
  ReleaseDC(Form->Handle(), dc);
  std::vector<Shown> windows;
  // The windows are walked from the end of the enumeration, so those listed first are copied last
  // and end up on top.
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&windows));
  // Screen rectangles become picture coordinates by subtracting the client origin. For example, a
  // pop-up at screen x 500 over a client origin at 400 lands at x 100.
  const TPoint origin = Form->ClientToScreen(TPoint{0, 0});
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if (it->Wnd == Form->Handle()) continue;
    const int w = it->Rect.Right - it->Rect.Left, h = it->Rect.Bottom - it->Rect.Top;
    // GetWindowDC covers the whole window, frame included, matching the size of the GetWindowRect
    // rectangle.
    HDC from = GetWindowDC(it->Wnd);
    BitBlt(Shot.Canvas()->Handle(), it->Rect.Left - origin.X, it->Rect.Top - origin.Y, w, h, from, 0, 0, SRCCOPY);
    ReleaseDC(it->Wnd, from);
  }
  // An empty FileName only fills Shot and returns true, leaving the bitmap for the caller.
  return FileName.empty() || SaveBitmapToPng(Shot.Handle(), Utf8ToString(FileName));
}

}  // namespace gridssample
