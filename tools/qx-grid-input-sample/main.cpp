// Works the data-aware grid as an operator does, every key, click, notch
// and input-method character posted to its window as the window layer
// queues them, and writes into the folder given (default "."):
//   qxgrid-input-picks.png    the grid as the search dialog sets it after
//                             three wheel notches, a Ctrl+click, a
//                             Shift+click, Down and Space: three records
//                             picked, the current one after them;
//   qxgrid-input-picture.png  the cell editor on a telephone cell whose
//                             picture "##-####-####" filled in the dashes
//                             of the digits typed;
//   qxgrid-input-error.png    the cell editor in the error colours (white
//                             on red) for Chinese text typed into a cell
//                             whose regular expression wants digits;
//   qxgrid-input-chinese.png  the cell editor holding a Chinese name
//                             committed through the input method;
//   qxgrid-input-lines.png    six grids with a fixed column and the code
//                             and name grouped under one Chinese title:
//                             single, 3D and dynamic lines on white (top)
//                             and on a light yellow (bottom);
//   qxgrid-input-pressed.png  the city title held down by the mouse;
//   qxgrid-input-hint.png     the hint over a narrow name cell showing its
//                             long Chinese text whole;
//   qxgrid-input-sizing.png   the line of a fixed column's border being
//                             dragged 40 pixels right;
//   qxgrid-input-drag.png     the code's title dragged over the city's, its
//                             picture under the pointer and the two drop
//                             arrows at the city's right border (where a column
//                             moved right lands).
// With FERROWICK_UI=gtk it opens the editable grid (the masks in place) in
// a real window for a person to try, until the window is closed.
#include <cstdlib>
#include <initializer_list>
#include <iostream>
#include <string>
#include <utility>

#include "platform/core/FileUtils.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Windows.h"
#include "platform/ui/headless/Headless.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/grid/QxGrid.h"
#include "source/windows/grid/Qxdbgrid.h"
#include "tools/grids-sample/GridsSample.h"

namespace {

using QO = TqxDBGridOption;

// Forty customers: code, name, city and telephone, titled in Chinese.
TClientDataSet* Customers(TComponent* Owner, TDataSource* Source) {
  static const char16_t* const kCities[] = {u"臺北", u"臺中", u"高雄", u"花蓮"};
  static const char16_t* const kNames[] = {u"大同", u"光華", u"永和", u"信義", u"中正", u"建國"};
  struct Def {
    const char16_t* Name;
    TFieldType Type;
    Integer Size;
    const char16_t* Title;
  };
  const Def defs[] = {{u"CORP_ID", TFieldType::ftString, 10, u"客戶編號"},
                      {u"CORP_NAME", TFieldType::ftWideString, 30, u"客戶名稱"},
                      {u"CITY", TFieldType::ftWideString, 10, u"城市"},
                      {u"PHONE", TFieldType::ftString, 14, u"電話"}};
  auto* cds = new TClientDataSet(Owner);
  for (const Def& d : defs) cds->FieldDefs()->Add(d.Name, d.Type, d.Size);
  cds->CreateDataSet();
  for (const Def& d : defs) cds->FieldByName(d.Name)->SetDisplayLabel(d.Title);
  for (Integer i = 0; i < 40; ++i)
    cds->AppendRecord({Variant(u"C" + IntToStr(1001 + i)), Variant(String(kNames[i % 6]) + u"貿易有限公司" + IntToStr(i + 1)),
                       Variant(String(kCities[i % 4])),
                       Variant(u"02-2" + IntToStr(345000 + i * 37).substr(0, 3) + u"-" + IntToStr(1000 + i * 7))});
  cds->First();
  Source->SetDataSet(cds);
  return cds;
}

struct Scene {
  TForm* Form;
  TqxDBGrid* Grid;
  TClientDataSet* Data;
};

Scene NewScene(const String& Caption) {
  auto* f = TForm::CreateNew<TForm>(Application);
  f->SetCaption(Caption);
  f->SetClientWidth(600);
  f->SetClientHeight(280);
  auto* source = new TDataSource(f);
  TClientDataSet* cds = Customers(f, source);
  auto* g = new TqxDBGrid(f);
  g->SetParent(f);
  g->SetAlign(TAlign::alClient);
  g->SetDataSource(source);
  f->Show();
  g->Columns(0)->SetDisplayWidth(8);
  g->Columns(1)->SetDisplayWidth(26);
  g->Columns(2)->SetDisplayWidth(6);
  g->Columns(3)->SetDisplayWidth(14);
  g->SetFocus();
  return {f, g, cds};
}

// ---- Input through the queue, handled before the next step ------------------------------------

// Holds a modifier key (0 for none) down in the key-state table, or lets
// it go.
void Hold(Word Modifier, bool Down) {
  if (!Modifier) return;
  BYTE state[256];
  GetKeyboardState(state);
  state[Modifier] = Down ? 0x80 : 0;
  SetKeyboardState(state);
}

// Posts the messages to a window as the layer queues input, with a
// modifier held around them, and handles them.
void Post(HWND To, std::initializer_list<std::pair<UINT, WPARAM>> Messages, LPARAM Data, Word Modifier = 0) {
  Hold(Modifier, true);
  for (const auto& [msg, w] : Messages) PostMessage(To, msg, w, Data);
  Application->ProcessMessages();
  Hold(Modifier, false);
}

void Press(Word Vk, Word Modifier = 0) {
  Post(GetFocus(), {{WM_KEYDOWN, Vk}, {WM_KEYUP, Vk}}, 1, Modifier);
}

// Characters as an input method commits them, inside an open composition.
void Commit(const String& Text) {
  HIMC context = ImmGetContext(GetFocus());
  ImmSetOpenStatus(context, TRUE);
  for (Char ch : Text) Post(GetFocus(), {{WM_CHAR, ch}}, 1);
  ImmSetOpenStatus(context, FALSE);
  ImmReleaseContext(GetFocus(), context);
}

// A click on the middle of a cell.
void Click(TqxDBGrid* g, Integer Col, Integer Row, Word Modifier = 0) {
  const TRect r = g->CellRect(Col, Row);
  const LPARAM at = MAKELPARAM((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  const WPARAM keys = Modifier == VK_CONTROL ? MK_CONTROL : Modifier == VK_SHIFT ? MK_SHIFT : 0;
  Post(g->Handle(), {{WM_LBUTTONDOWN, keys | MK_LBUTTON}, {WM_LBUTTONUP, keys}}, at, Modifier);
}

void Notches(TqxDBGrid* g, Integer Count) {
  const TPoint middle = g->ClientToScreen({g->ClientWidth() / 2, g->ClientHeight() / 2});
  for (Integer i = 0; i < Count; ++i)
    Post(g->Handle(), {{WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA))}}, MAKELPARAM(middle.X, middle.Y));
}

// The editor open on a field's cell of the current record, its text
// selected so that typing replaces it.
void OpenEditor(const Scene& s, const String& Field) {
  s.Grid->SetSelectedIndex(s.Data->FieldByName(Field)->Index());
  Press(VK_F2);
  Press('A', VK_CONTROL);
}

// ---- The scenes -----------------------------------------------------------------------------

TForm* Picks() {
  Scene s = NewScene(u"資料查詢擷取");
  s.Grid->SetReadOnly(true);
  s.Grid->SetTitleButtons(true);
  s.Grid->SetOptions(s.Grid->Options() + TqxDBGridOptions{QO::dgRowSelect, QO::dgMultiSelect});
  Notches(s.Grid, 3);
  Click(s.Grid, 2, s.Grid->Row() + 1, VK_CONTROL);
  Click(s.Grid, 2, s.Grid->Row() + 3, VK_SHIFT);
  Press(VK_DOWN);
  Press(VK_SPACE);
  Press(VK_DOWN);
  return s.Form;
}

Scene Editable(const String& Caption) {
  Scene s = NewScene(Caption);
  s.Grid->SetPictureMask(u"PHONE", u"##-####-####");
  s.Grid->SetRegex(u"CITY", u"[0-9]+", true, u"只能輸入數字");
  return s;
}

TForm* PictureScene() {
  Scene s = Editable(u"電話格式");
  Press(VK_DOWN);
  Press(VK_DOWN);
  OpenEditor(s, u"PHONE");
  Commit(u"0223456789");
  return s.Form;
}

TForm* ErrorScene() {
  qxGlobalIntl->ValidationFeedback()->SetErrorForeColor(clWhite);
  qxGlobalIntl->ValidationFeedback()->SetErrorBackColor(TColor(0x3030C0));
  Scene s = Editable(u"輸入錯誤");
  Press(VK_DOWN);
  OpenEditor(s, u"CITY");
  Commit(u"臺北市");
  return s.Form;
}

TForm* ChineseScene() {
  Scene s = Editable(u"中文輸入");
  Click(s.Grid, 2, 3);
  OpenEditor(s, u"CORP_NAME");
  Commit(u"臺灣玉山科技股份有限公司");
  return s.Form;
}


// ---- Lines, the pressed title and the hint ---------------------------------------------------

// A grid of the customers at Left, Top on F: the first data column fixed,
// the code and the name grouped under one title.
TqxDBGrid* LinesGrid(TForm* F, TDataSource* Source, Integer Left, Integer Top, TqxGridLineStyle Style,
                     TColor Colour) {
  auto* g = new TqxDBGrid(F);
  g->SetBounds(Left, Top, 396, 196);
  g->SetParent(F);
  g->SetUseTFields(false);
  g->SetDataSource(Source);
  TStringList selected;
  for (const char16_t* line : {u"CORP_ID\t6\t編號\tF\t客戶", u"CORP_NAME\t14\t名稱\tF\t客戶", u"CITY\t5\t城市",
                               u"PHONE\t12\t電話"})
    selected.Add(line);
  g->SetSelected(&selected);
  g->SetTitleLines(2);
  g->SetFixedCols(1);
  g->SetLineStyle(Style);
  g->SetColor(Colour);
  return g;
}

TForm* LinesScene() {
  auto* f = TForm::CreateNew<TForm>(Application);
  f->SetCaption(u"格線樣式");
  f->SetClientWidth(1200);
  f->SetClientHeight(400);
  auto* source = new TDataSource(f);
  Customers(f, source);
  const TqxGridLineStyle styles[] = {TqxGridLineStyle::glsSingle, TqxGridLineStyle::gls3D,
                                     TqxGridLineStyle::glsDynamic};
  const TColor colours[] = {clWhite, TColor(0xD8F8FF)};
  for (Integer y = 0; y < 2; ++y)
    for (Integer x = 0; x < 3; ++x) LinesGrid(f, source, 2 + x * 400, 2 + y * 200, styles[x], colours[y]);
  f->Show();
  return f;
}

// The city title pressed and held (the picture is taken before the release).
TForm* PressedScene() {
  Scene s = NewScene(u"標題按下");
  s.Grid->SetTitleButtons(true);
  s.Grid->SetOptions(s.Grid->Options() - TqxDBGridOptions{QO::dgColumnResize});
  const TRect t = s.Grid->CellRect(3, 0);
  Post(s.Grid->Handle(), {{WM_LBUTTONDOWN, MK_LBUTTON}}, MAKELPARAM((t.Left + t.Right) / 2, (t.Top + t.Bottom) / 2));
  return s.Form;
}

// The grid's hint window, kept when the grid makes it.
struct HintCatcher : TObject {
  TqxGridHintWindow* Window = nullptr;
  void Created(TObject*, TqxGridHintWindow* W, TField*, TRect, bool&, Integer&, Integer&, bool&) { Window = W; }
};
HintCatcher gHint;

TForm* HintScene() {
  Scene s = NewScene(u"儲存格提示");
  s.Grid->SetOptions(s.Grid->Options() + TqxDBGridOptions{QO::dgShowCellHint});
  s.Grid->OnCreateHintWindow = TqxCreateGridHintWindowEvent(&gHint, &HintCatcher::Created);
  s.Grid->Columns(1)->SetDisplayWidth(10);
  s.Data->SetRecNo(3);
  s.Data->Edit();
  s.Data->FieldByName(u"CORP_NAME")->SetAsString(u"臺灣玉山科技股份有限公司台北市信義區松仁路一百號");
  s.Data->Post();
  s.Data->First();
  const TRect r = s.Grid->CellRect(2, 3);
  Post(s.Grid->Handle(), {{WM_MOUSEMOVE, 0}}, MAKELPARAM((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  return s.Form;
}

// The form's client area with the hint window, when one shows, drawn over
// it where it stands on the screen.
bool WriteWithHint(TForm* F, const std::string& File) {
  if (!gHint.Window || !gHint.Window->HandleAllocated() || !IsWindowVisible(gHint.Window->Handle()))
    return gridssample::WritePicture(F, File);
  Application->ProcessMessages();
  TBitmap shot;
  shot.SetPixelFormat(TPixelFormat::pf32bit);
  shot.SetSize(F->ClientWidth(), F->ClientHeight());
  HDC form = GetDC(F->Handle());
  BitBlt(shot.Canvas()->Handle(), 0, 0, shot.Width(), shot.Height(), form, 0, 0, SRCCOPY);
  ReleaseDC(F->Handle(), form);
  RECT wr;
  GetWindowRect(gHint.Window->Handle(), &wr);
  const TPoint at = F->ScreenToClient({wr.Left, wr.Top});
  HDC hint = GetWindowDC(gHint.Window->Handle());
  BitBlt(shot.Canvas()->Handle(), at.X, at.Y, wr.Right - wr.Left, wr.Bottom - wr.Top, hint, 0, 0, SRCCOPY);
  ReleaseDC(gHint.Window->Handle(), hint);
  return SaveBitmapToPng(shot.Handle(), Utf8ToString(File));
}

// ---- Sizing and dragging through the window layer's input queue ----------------------------

using Kind = ui::TInputEvent::Kind;

void Input(Kind What, TControl* C, TPoint At) {
  ui::TInputEvent e;
  e.What = What;
  e.Pos = C->ClientToScreen(At);
  ui::EnqueueInput(e);
}

// The fixed code column's border held and moved 40 pixels right.
TForm* SizingScene() {
  Scene s = NewScene(u"固定欄寬");
  s.Grid->SetFixedCols(1);
  s.Grid->SetOptions(s.Grid->Options() + TqxDBGridOptions{QO::dgFixedResizable});
  Application->ProcessMessages();
  const TRect t = s.Grid->CellRect(1, 0);
  const Integer y = t.Top + 5;
  Input(Kind::MouseMove, s.Grid, {t.Right, y});
  Input(Kind::MouseDown, s.Grid, {t.Right, y});
  for (Integer dx = 10; dx <= 40; dx += 10) Input(Kind::MouseMove, s.Grid, {t.Right + dx, y});
  Application->ProcessMessages();
  return s.Form;
}

// The title drag runs its own loop: the moves, the picture and the release
// are its idle steps.
bool DragPicture(const std::string& File) {
  Scene s = NewScene(u"拖曳欄位");
  s.Grid->SetTitleButtons(true);
  Application->ProcessMessages();
  const TRect from = s.Grid->CellRect(1, 0), over = s.Grid->CellRect(3, 0);
  const TPoint press{(from.Left + from.Right) / 2, (from.Top + from.Bottom) / 2};
  const TPoint drop{over.Left + 12, press.Y + 4};
  bool written = false;
  ui::THeadlessBackend* back = ui::HeadlessBackend();
  back->WhenIdle(nullptr, [&] { Input(Kind::MouseMove, s.Grid, {press.X + 20, press.Y}); });
  back->WhenIdle(nullptr, [&] { Input(Kind::MouseMove, s.Grid, drop); });
  back->WhenIdle(nullptr, [&] { written = gridssample::WritePicture(s.Form, File); });
  back->WhenIdle(nullptr, [&] { Input(Kind::MouseUp, s.Grid, drop); });
  Input(Kind::MouseMove, s.Grid, press);
  Input(Kind::MouseDown, s.Grid, press);
  Application->ProcessMessages();
  s.Form->Free();
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  const char* ui = std::getenv("FERROWICK_UI");
  const bool real = ui && std::string(ui) == "gtk";
  if (!real) setenv("FERROWICK_UI", "headless", 1);
  const std::string folder = argc > 1 ? argv[1] : ".";
  RegisterUiClasses();
  Application->Initialize();
  InitializeQxDialogs();
  InitializeQxIntl();
  RegisterQxGridClasses();
  SetProgramFolder(Utf8ToString(FERROWICK_QXREGEX_FOLDER));

  bool ok = true;
  if (real) {
    Editable(u"客戶資料 — 試用");
    Application->Run();
  } else {
    const std::pair<TForm* (*)(), const char*> scenes[] = {{&Picks, "/qxgrid-input-picks.png"},
                                                           {&PictureScene, "/qxgrid-input-picture.png"},
                                                           {&ErrorScene, "/qxgrid-input-error.png"},
                                                           {&ChineseScene, "/qxgrid-input-chinese.png"},
                                                           {&LinesScene, "/qxgrid-input-lines.png"},
                                                           {&PressedScene, "/qxgrid-input-pressed.png"},
                                                           {&HintScene, "/qxgrid-input-hint.png"},
                                                           {&SizingScene, "/qxgrid-input-sizing.png"}};
    for (const auto& [make, name] : scenes) {
      TForm* f = make();
      const std::string file = folder + name;
      const bool written = WriteWithHint(f, file);
      (written ? std::cout : std::cerr) << (written ? "wrote " : "qx-grid-input-sample: could not write ") << file << "\n";
      ok = ok && written;
      gHint.Window = nullptr;
      f->Free();
    }
    const std::string drag = folder + "/qxgrid-input-drag.png";
    const bool dragged = DragPicture(drag);
    (dragged ? std::cout : std::cerr) << (dragged ? "wrote " : "qx-grid-input-sample: could not write ") << drag << "\n";
    ok = ok && dragged;
  }
  FinalizeQxIntl();
  FinalizeQxDialogs();
  return ok ? 0 : 1;
}
