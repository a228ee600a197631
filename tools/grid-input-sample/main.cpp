// Works the string grid as an operator does, every move, press, notch and
// key posted as the window layer queues input, and writes into the folder
// given (default "."), <ui> being the back end (headless, or gtk under
// Xvfb):
//   grid-input-scrollhint-<ui>.png  the vertical thumb dragged: the "Row : "
//                                   hint beside the bar;
//   grid-input-sizinghint-<ui>.png  a column border dragged 40 pixels right
//                                   in the header: the line and "cw=" hint;
//   grid-input-markuphint-<ui>.png  the hint of a cut-off markup cell;
//   grid-input-widehint-<ui>.png    the hint of a cut-off wide-encoded
//                                   (Chinese) cell, one line;
//   grid-input-balloon-<ui>.png     the balloon of a cell the pointer rests on;
//   grid-input-filterlist-<ui>.png  a header's filter button pressed: the
//                                   list of the column's values;
//   grid-input-columnmove-<ui>.png  a header dragged two columns right: the
//                                   moving button, the picture and arrows;
//   grid-input-pan-<ui>.png         the wheel button pressed and the pointer
//                                   moved down: the pan mark and its cursor;
//   grid-input-zoom-<ui>.png        two Ctrl+wheel notches up;
//   grid-input-hoverfixed-<ui>.png  the pointer over a header cell.
// Headless, the pictures are the form's window with the top-level windows
// over it drawn where they stand and the cursor at the pointer; under GTK
// they are read from the X server's screen.
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "gridlib/core/VynGrid.h"
#include "gridlib/render/VynUtil.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Icons.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Windows.h"
#include "platform/ui/headless/Headless.h"  // the layer's input queue
#include "tests/support_gtk/ServerPicture.h"
#include "tools/grids-sample/GridsSample.h"
#include "tools/support/StringGridUnits.h"

namespace {

using Kind = ui::TInputEvent::Kind;

// ---- Time and input ----

// Lets Ms milliseconds pass: the virtual clock headless, the real one
// under a display; timers due meanwhile fire.
void Wait(UInt64 Ms) {
  if (ui::THeadlessBackend* h = ui::HeadlessBackend()) {
    for (UInt64 done = 0; done < Ms; done += 10) {
      h->VirtualClock().Advance(10);
      Application->ProcessMessages();
    }
    return;
  }
  for (UInt64 done = 0; done < Ms; done += 10) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  Application->ProcessMessages();
}

void Post(Kind What, TPoint Screen, Integer Button = 0, Integer Delta = 0) {
  ui::TInputEvent e;
  e.What = What;
  e.Pos = Screen;
  e.Button = Button;
  e.Delta = Delta;
  ui::EnqueueInput(e);
  Application->ProcessMessages();
}

void Key(Kind What, Word Vk) {
  ui::TInputEvent e;
  e.What = What;
  e.Vk = Vk;
  e.Scan = static_cast<Byte>(MapVirtualKeyW(Vk, MAPVK_VK_TO_VSC));
  ui::EnqueueInput(e);
  Application->ProcessMessages();
}

TPoint At(TVynStringGrid* G, TPoint Client) { return G->ClientToScreen(Client); }

// The pointer moved in Steps from From to To (client points of the grid).
void MoveAlong(TVynStringGrid* G, TPoint From, TPoint To, Integer Steps = 6) {
  for (Integer i = 1; i <= Steps; ++i)
    Post(Kind::MouseMove, At(G, TPoint{From.X + (To.X - From.X) * i / Steps, From.Y + (To.Y - From.Y) * i / Steps}));
}

TPoint Middle(const TRect& R) { return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

// ---- The scenes' form: a caption over one grid ----

constexpr int kW = 420, kH = 180, kCaption = 20, kAround = 120;

struct Scene {
  TForm* Form;
  TVynStringGrid* Grid;
};

// A shown form with a caption and a grid of customers with a title row and
// a number column; room is left right of and below the grid for pop-ups.
Scene Customers(const char16_t* Caption, Integer Rows = 12) {
  TForm* f = TForm::CreateNew<TForm>(Application);
  f->SetBounds(80, 60, 0, 0);
  f->SetClientWidth(kW + 20 + kAround);
  f->SetClientHeight(kCaption + kH + 20 + kAround);
  f->SetColor(clBtnFace);
  auto* label = new TLabel(f);
  label->SetParent(f);
  label->SetBounds(10, 6, kW + kAround, kCaption - 4);
  label->SetCaption(Caption);
  auto* g = new TVynStringGrid(f);
  g->SetParent(f);
  g->SetBounds(10, 10 + kCaption, kW, kH);
  g->SetColCount(5);
  g->SetRowCount(Rows);
  g->SetDefaultColWidth(90);
  g->SetColWidths(0, 36);
  g->SetColWidths(1, 120);
  g->SetColor(clWhite);
  const char16_t* heads[] = {u"", u"Name", u"City", u"Qty", u"Code"};
  const char16_t* names[] = {u"Ann Berg", u"大同貿易", u"Cho Lee", u"Dee Moss", u"Eve Park", u"Fay Quinn"};
  const char16_t* cities[] = {u"Oslo", u"臺北", u"Rome", u"Lyon", u"Graz", u"Pisa"};
  for (int c = 0; c < 5; ++c) g->SetCells(c, 0, heads[c]);
  for (int r = 1; r < Rows; ++r) {
    g->SetCells(0, r, IntToStr(r));
    g->SetCells(1, r, names[(r - 1) % 6]);
    g->SetCells(2, r, cities[(r - 1) % 6]);
    g->SetCells(3, r, IntToStr(r * 12));
    g->SetCells(4, r, u"C" + IntToStr(1000 + r));
  }
  f->Show();
  Application->ProcessMessages();
  g->SetFocus();
  Application->ProcessMessages();
  return {f, g};
}

// ---- The picture ----

// The form's client area and what stands over it.
bool WritePicture(TForm* Form, const std::string& FileName) {
  Application->ProcessMessages();
  // Under a display the server's own picture, pop-ups and cursor included.
  if (!ui::HeadlessBackend()) return gtktest::WriteServerPicture(Form, Utf8ToString(FileName));
  TBitmap shot;
  shot.SetPixelFormat(TPixelFormat::pf32bit);
  shot.SetSize(Form->ClientWidth(), Form->ClientHeight());
  const TPoint origin = Form->ClientToScreen(TPoint{0, 0});
  if (!gridssample::WritePictureWithPopUps(Form, shot, std::string())) return false;
  // The cursor where the pointer is (a display draws it itself).
  POINT p{};
  GetCursorPos(&p);
  if (HCURSOR c = GetCursor())
    DrawIconEx(shot.Canvas()->Handle(), p.X - origin.X, p.Y - origin.Y, reinterpret_cast<HICON>(c), 0, 0, 0, 0,
               DI_NORMAL);
  return SaveBitmapToPng(shot.Handle(), Utf8ToString(FileName));
}

// ---- The scenes ----
// Each leaves its input unfinished (a button held, a hint up) for the
// picture; Finish lets go afterwards.

struct Held {
  TPoint Screen{};
  Integer Button = -1;
};
Held held;

Scene ScrollHint() {
  Scene s = Customers(u"The vertical thumb dragged: the row hint beside the bar", 200);
  s.Grid->SetScrollBars(TScrollStyle::ssBoth);
  s.Grid->SetScrollHints(TScrollHintType::shVertical);
  // The pointer on the thumb, half way down the bar, and the track position
  // the bar reports while the thumb is dragged there: the hint stands
  // beside the pointer.
  const TPoint thumb{s.Grid->ClientWidth() + GetSystemMetrics(SM_CXVSCROLL) / 2, s.Grid->ClientHeight() / 2};
  Post(Kind::MouseMove, At(s.Grid, thumb));
  SendMessage(s.Grid->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 60), 0);
  Application->ProcessMessages();
  return s;
}

Scene SizingHint() {
  Scene s = Customers(u"The border of Name dragged 40 pixels right: the sizing line and hint");
  s.Grid->SetOptions(s.Grid->Options() + goColSizing);
  s.Grid->SetHintShowSizing(true);
  const TRect r = s.Grid->CellRect(1, 0);
  const TPoint from{r.Right - 1, (r.Top + r.Bottom) / 2};
  Post(Kind::MouseMove, At(s.Grid, from));
  Post(Kind::MouseDown, At(s.Grid, from));
  MoveAlong(s.Grid, from, TPoint{from.X + 40, from.Y});
  held = {At(s.Grid, TPoint{from.X + 40, from.Y}), 0};
  return s;
}

// The pointer rests on cell (1, 3), whose text is cut off, until its hint
// shows.
Scene CellHint(const char16_t* Caption, const String& Text) {
  Scene s = Customers(Caption);
  s.Grid->SetUseHTMLHints(true);
  s.Grid->SetShowHint(true);
  s.Grid->SetHintShowCells(true);
  s.Grid->SetHintShowLargeText(true);
  s.Grid->SetCells(1, 3, Text);
  // The grid's own hint: what shows where cells give none.
  s.Grid->SetHint(Text);
  const TPoint p = Middle(s.Grid->CellRect(1, 3));
  Post(Kind::MouseMove, At(s.Grid, TPoint{p.X - 4, p.Y}));
  Post(Kind::MouseMove, At(s.Grid, p));
  Wait(Application->HintPause() + 200);
  return s;
}

Scene MarkupHint() {
  return CellHint(u"A cut-off markup cell: its hint",
                  u"<b>Overdue</b> since <i>March</i>: <font color=\"clRed\">3 invoices</font> open");
}

Scene WideHint() {
  return CellHint(u"A cut-off wide-encoded cell: its hint on one line",
                  EncodeUnicodeText(u"大同貿易股份有限公司 臺北市信義區松仁路 100 號"));
}

Scene Balloon() {
  Scene s = Customers(u"The pointer resting on Qty of row 2: its balloon");
  s.Grid->Balloon()->SetInitialDelay(100);
  s.Grid->Balloon()->SetEnable(true);
  s.Grid->AddBalloon(3, 2, u"Quantity", u"24 boxes ordered on 4 March", TBalloonIcon::biInfo);
  const TPoint p = Middle(s.Grid->CellRect(3, 2));
  Post(Kind::MouseMove, At(s.Grid, TPoint{p.X - 3, p.Y}));
  Post(Kind::MouseMove, At(s.Grid, p));
  Wait(600);
  return s;
}

Scene FilterList() {
  Scene s = Customers(u"The filter button of City pressed: the column's values");
  s.Grid->SetFilterDropDownAuto(true);
  s.Grid->Invalidate();
  Application->ProcessMessages();
  const TRect r = s.Grid->CellRect(2, 0);
  const TPoint p{r.Right - 8, (r.Top + r.Bottom) / 2};
  Post(Kind::MouseMove, At(s.Grid, p));
  Post(Kind::MouseDown, At(s.Grid, p));
  Post(Kind::MouseUp, At(s.Grid, p));
  Wait(50);
  return s;
}

Scene ColumnMove() {
  Scene s = Customers(u"The header of Name dragged over Qty: button, picture and arrows");
  s.Grid->SetOptions(s.Grid->Options() + goColMoving);
  s.Grid->SetEnhRowColMove(true);
  const TPoint from = Middle(s.Grid->CellRect(1, 0));
  const TPoint to = Middle(s.Grid->CellRect(3, 0));
  Post(Kind::MouseMove, At(s.Grid, from));
  Post(Kind::MouseDown, At(s.Grid, from));
  MoveAlong(s.Grid, from, to, 8);
  held = {At(s.Grid, to), 0};
  return s;
}

Scene Pan() {
  Scene s = Customers(u"The wheel button pressed, the pointer moved down: panning", 200);
  s.Grid->SetIntelliPan(TIntelliPan::ipBoth);
  const TPoint p = Middle(s.Grid->ClientRect());
  Post(Kind::MouseMove, At(s.Grid, p));
  Post(Kind::MouseDown, At(s.Grid, p), 2);
  Post(Kind::MouseUp, At(s.Grid, p), 2);
  MoveAlong(s.Grid, p, TPoint{p.X, p.Y + 40}, 4);
  Wait(60);
  held = {At(s.Grid, TPoint{p.X, p.Y + 40}), -2};
  return s;
}

Scene Zoom() {
  Scene s = Customers(u"Two Ctrl+wheel notches up: the grid zoomed");
  s.Grid->SetIntelliZoom(true);
  const TPoint p = Middle(s.Grid->CellRect(2, 3));
  Post(Kind::MouseMove, At(s.Grid, p));
  Key(Kind::KeyDown, VK_CONTROL);
  Post(Kind::Wheel, At(s.Grid, p), 0, 120);
  Post(Kind::Wheel, At(s.Grid, p), 0, 120);
  Key(Kind::KeyUp, VK_CONTROL);
  return s;
}

Scene HoverFixed() {
  Scene s = Customers(u"The pointer over the header of City: its hover look");
  // The hover gradient belongs to the themed looks; the classic one keeps
  // its headers as they are.
  s.Grid->SetLook(TGridLook::glOffice2007);
  s.Grid->SetHoverFixedCells(THoverFixedCells::hfAll);
  const TPoint p = Middle(s.Grid->CellRect(2, 0));
  Post(Kind::MouseMove, At(s.Grid, TPoint{p.X - 5, p.Y}));
  Post(Kind::MouseMove, At(s.Grid, p));
  Wait(50);
  return s;
}

// Lets go of what a scene held and closes what it opened.
void Finish(const Scene& S) {
  if (held.Button >= 0) Post(Kind::MouseUp, held.Screen, held.Button);
  if (held.Button == -2) Post(Kind::MouseDown, held.Screen, 0), Post(Kind::MouseUp, held.Screen, 0);
  held = {};
  Key(Kind::KeyDown, VK_ESCAPE);
  Key(Kind::KeyUp, VK_ESCAPE);
  Application->CancelHint();
  S.Form->Free();
  Application->ProcessMessages();
}

struct Entry {
  const char* Name;
  Scene (*Make)();
};

bool Write(const Entry& E, const std::string& Folder, const std::string& Ui) {
  Scene s = E.Make();
  const std::string name = std::string("grid-input-") + E.Name + "-" + Ui + ".png";
  const bool ok = WritePicture(s.Form, Folder + "/" + name);
  Finish(s);
  if (ok) std::cout << "wrote " << name << " to " << Folder << "\n";
  else std::cerr << "grid-input-sample: could not write " << Folder << "/" << name << "\n";
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (!getenv("FERROWICK_UI")) setenv("FERROWICK_UI", "headless", 1);
  const std::string ui = getenv("FERROWICK_UI");
  const std::string folder = argc > 1 ? argv[1] : ".";
  toolsupport::TStringGridUnits units;
  const Entry scenes[] = {{"scrollhint", ScrollHint}, {"sizinghint", SizingHint}, {"markuphint", MarkupHint},
                          {"widehint", WideHint},     {"balloon", Balloon},       {"filterlist", FilterList},
                          {"columnmove", ColumnMove}, {"pan", Pan},               {"zoom", Zoom},
                          {"hoverfixed", HoverFixed}};
  bool ok = true;
  for (const Entry& e : scenes) ok = Write(e, folder, ui) && ok;
  return ok ? 0 : 1;
}
