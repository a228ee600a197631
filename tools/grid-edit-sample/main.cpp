// Works the string grid's editors as an operator does, every key and
// character posted to the focused window as the window layer queues input,
// and writes into the folder given (default "."), <ui> being the back end
// (headless, or gtk under Xvfb):
//   grid-edit-plain-<ui>.png     the plain editor over the Name cell of
//                                row 2 after typing, its last word selected
//                                with Shift+Left; the PIN column beside it
//                                drawn as password characters;
//   grid-edit-password-<ui>.png  the editor of a PIN cell: what was typed
//                                shows as password characters;
//   grid-edit-lookup-<ui>.png    "ap" typed over a lookup list completes to
//                                "apple", the completed part selected;
//   grid-edit-balloon-<ui>.png   a quantity refused on Enter: the editor
//                                stays open under the invalid-entry balloon;
//   grid-edit-link-<ui>.png      a custom link's pop-up list opened by F2,
//                                its top left corner on the cell;
//   grid-edit-control-<ui>.png   a markup cell with the edit of its first
//                                form control open over the control;
//   grid-edit-rich-<ui>.png      a rich-text cell in its rich edit, a typed
//                                exponent raised to superscript.
// Windows of their own (the balloon, the pop-up form) show over the form
// where they stand on the screen: headless they are drawn over the form's
// picture, under GTK the picture is what the X server shows in the form's
// client rectangle (read through the test support's X driver).
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridEditLink.h"
#include "gridlib/core/VynGridRichEdit.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Windows.h"
#include "platform/ui/headless/Headless.h"  // the layer's input queue
#include "tests/support_gtk/ServerPicture.h"
#include "tools/grids-sample/GridsSample.h"
#include "tools/support/StringGridUnits.h"

namespace {

// ---- Input through the window layer's queue, as a back end hands it on ----

using Kind = ui::TInputEvent::Kind;

void Key(Kind What, Word Vk) {
  ui::TInputEvent e;
  e.What = What;
  e.Vk = Vk;
  e.Scan = static_cast<Byte>(MapVirtualKeyW(Vk, MAPVK_VK_TO_VSC));
  e.Extended = Vk == VK_LEFT || Vk == VK_RIGHT || Vk == VK_UP || Vk == VK_DOWN || Vk == VK_HOME || Vk == VK_END;
  ui::EnqueueInput(e);
}

void Press(Word Vk, Word Modifier = 0) {
  if (Modifier) Key(Kind::KeyDown, Modifier);
  Key(Kind::KeyDown, Vk);
  Key(Kind::KeyUp, Vk);
  if (Modifier) Key(Kind::KeyUp, Modifier);
  Application->ProcessMessages();
}

// Keys for what the keyboard has, committed characters for the rest (the
// Chinese an input method hands on).
void Type(const String& Text) {
  for (Char ch : Text) {
    const SHORT scan = VkKeyScanW(ch);
    if (scan == -1) {
      ui::TInputEvent e;
      e.What = Kind::Char;
      e.Unit = ch;
      ui::EnqueueInput(e);
    } else {
      Press(static_cast<Word>(scan & 0xFF), (scan & 0x100) ? VK_SHIFT : 0);
    }
    Application->ProcessMessages();
  }
}

// A click on the middle of a cell makes it current.
void Click(TVynStringGrid* g, Integer Col, Integer Row) {
  const TRect r = g->CellRect(Col, Row);
  ui::TInputEvent e;
  e.Pos = g->ClientToScreen(TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  for (Kind k : {Kind::MouseMove, Kind::MouseDown, Kind::MouseUp}) {
    e.What = k;
    ui::EnqueueInput(e);
  }
  Application->ProcessMessages();
}

// ---- The scenes' form: a caption over one grid ----

constexpr int kW = 446, kH = 166, kCaption = 20, kBelow = 90;

struct Scene {
  TForm* Form;
  TVynStringGrid* Grid;
};

// A shown form with a caption and a focused grid of customers; room is left
// below the grid for what opens under a cell.
Scene Customers(const char16_t* Caption) {
  TForm* f = TForm::CreateNew<TForm>(Application);
  f->SetBounds(80, 60, 0, 0);
  f->SetClientWidth(kW + 160);
  f->SetClientHeight(kCaption + kH + kBelow + 20);
  f->SetColor(clBtnFace);
  auto* label = new TLabel(f);
  label->SetParent(f);
  label->SetBounds(10, 10, kW, kCaption - 4);
  label->SetCaption(Caption);
  auto* g = new TVynStringGrid(f);
  g->SetParent(f);
  g->SetBounds(10, 10 + kCaption, kW, kH);
  g->SetColCount(4);
  g->SetRowCount(7);
  g->SetDefaultColWidth(100);
  g->SetColWidths(0, 40);
  g->SetColWidths(1, 140);
  g->SetDefaultRowHeight(22);
  g->SetScrollBars(TScrollStyle::ssNone);
  g->SetColor(clWhite);
  g->SetOptions(g->Options() + goEditing);
  const char16_t* heads[] = {u"", u"Name", u"City", u"Qty"};
  const char16_t* names[] = {u"Ann Berg", u"大同貿易", u"Cho Lee", u"Dee Moss", u"Eve Park", u"Fay Quinn"};
  const char16_t* cities[] = {u"Oslo", u"臺北", u"Rome", u"Lyon", u"Graz", u"Pisa"};
  for (int c = 0; c < 4; ++c) g->SetCells(c, 0, heads[c]);
  for (int r = 1; r < 7; ++r) {
    g->SetCells(0, r, IntToStr(r));
    g->SetCells(1, r, names[r - 1]);
    g->SetCells(2, r, cities[r - 1]);
    g->SetCells(3, r, IntToStr(r * 12));
  }
  f->Show();
  Application->ProcessMessages();
  g->SetFocus();
  Application->ProcessMessages();
  return {f, g};
}

// ---- The picture ----

// The form's client area with the visible top-level windows over it (a
// balloon, a pop-up form) drawn where they stand, the lowest first.
bool WriteLayerPicture(TForm* Form, const std::string& FileName) {
  Application->ProcessMessages();
  TBitmap shot;
  return gridssample::WritePictureWithPopUps(Form, shot, FileName);
}

bool WritePicture(TForm* Form, const std::string& FileName, const std::string& Ui) {
  return Ui == "gtk" ? gtktest::WriteServerPicture(Form, Utf8ToString(FileName)) : WriteLayerPicture(Form, FileName);
}

// ---- The scenes ----

// Column 3 holds PINs: drawn and edited as password characters.
struct TPins : TObject {
  void IsPassword(TObject*, Integer ARow, Integer ACol, bool& IsPassword) { IsPassword = ACol == 3 && ARow > 0; }
  void Editor(TObject*, Integer ACol, Integer, TEditorType& AEditor) {
    if (ACol == 3) AEditor = TEditorType::edPassword;
  }
};

void UsePins(TVynStringGrid* g) {
  static TPins Pins;
  g->SetCells(3, 0, u"PIN");
  for (int r = 1; r < 7; ++r) g->SetCells(3, r, IntToStr(1000 + r * 137));
  g->OnIsPasswordCell = TIsPasswordCellEvent(&Pins, &TPins::IsPassword);
  g->OnGetEditorType = TGetEditorTypeEvent(&Pins, &TPins::Editor);
  g->Invalidate();
}

Scene Plain() {
  Scene s = Customers(u"Typed into Name (row 2), \"Ltd\" selected; the PIN column as password");
  UsePins(s.Grid);
  Click(s.Grid, 1, 2);
  Type(u"大同 Trading Ltd");
  for (int i = 0; i < 3; ++i) Press(VK_LEFT, VK_SHIFT);
  return s;
}

Scene Password() {
  Scene s = Customers(u"The PIN of row 3 being typed: password characters");
  UsePins(s.Grid);
  Click(s.Grid, 3, 3);
  Type(u"471108");
  return s;
}

Scene Lookup() {
  Scene s = Customers(u"Lookup: \"ap\" typed in City completes to \"apple\"");
  for (const char16_t* item : {u"Apple", u"Apricot", u"Banana", u"Cherry"}) s.Grid->LookupItems()->Add(item);
  s.Grid->SetLookup(true);
  Click(s.Grid, 2, 2);
  Type(u"ap");
  return s;
}

// Quantities are whole numbers.
struct TQuantities : TObject {
  void Validate(TObject*, Integer ACol, Integer, String& Value, bool& Valid) {
    Integer n;
    Valid = ACol != 3 || TryStrToInt(Value, n);
  }
};

Scene Balloon() {
  static TQuantities check;
  Scene s = Customers(u"\"12x\" entered as a quantity: refused, the balloon under the editor");
  s.Grid->SetInvalidEntryTitle(u"Invalid quantity");
  s.Grid->SetInvalidEntryText(u"A quantity is a whole number.");
  s.Grid->OnCellValidate = TCellValidateEvent(&check, &TQuantities::Validate);
  Click(s.Grid, 3, 2);
  Type(u"12x");
  Press(VK_RETURN);
  return s;
}

// A pop-up list of the cities; the chosen one goes into the cell.
class TCityLink : public TEditLink {
 public:
  using TEditLink::TEditLink;
  TWinControl* GetEditControl() override { return FList; }
  void CreateEditor(TWinControl* AParent) override {
    if (FList) return;
    FList = new TListBox(AParent);
    // Made small: the pop-up form's scroll range counts the list at the size
    // it is made with, before the grid fits it to the form.
    FList->SetBounds(0, 0, 8, 8);
    FList->SetParent(AParent);
    for (const char16_t* c : {u"Oslo", u"臺北", u"Rome", u"Lyon", u"Graz", u"Pisa", u"高雄"}) FList->Items()->Add(c);
  }
  void DestroyEditor() override {
    if (FList) FList->Free();
    FList = nullptr;
  }
  String GetEditorValue() override {
    return FList && FList->ItemIndex() >= 0 ? FList->Items()->Strings(FList->ItemIndex()) : String();
  }
  void SetEditorValue(const String& Value) override {
    if (FList) FList->SetItemIndex(FList->Items()->IndexOf(Value));
  }

 private:
  TListBox* FList = nullptr;
};

Scene Link() {
  Scene s = Customers(u"City of row 3: F2 opens the link's pop-up list at the cell");
  auto* link = new TCityLink(s.Form);
  link->SetEditStyle(esPopup);
  link->SetPopupWidth(120);
  link->SetPopupHeight(130);
  s.Grid->SetEditLink(link);
  s.Grid->SetDefaultEditor(TEditorType::edCustom);
  Click(s.Grid, 2, 3);
  Press(VK_F2);
  return s;
}

Scene Control() {
  Scene s = Customers(u"A markup cell: the edit of its first form control open, \"-X\" typed");
  s.Grid->SetRowHeights(2, 30);
  s.Grid->SetColWidths(1, 200);
  s.Grid->SetCells(1, 2,
                   u"Code <CONTROL TYPE=\"EDIT\" ID=\"code\" VALUE=\"C1002\" WIDTH=\"70\"> "
                   u"PIN <CONTROL TYPE=\"PASSWORD\" ID=\"pin\" VALUE=\"4711\" WIDTH=\"50\">");
  Click(s.Grid, 1, 2);
  s.Grid->FocusNextCellControl(1, 2, String());
  Press(VK_END);
  Type(u"-X");
  return s;
}

Scene Rich() {
  Scene s = Customers(u"A rich-text cell in edit: \"x 10\" typed, the 10 raised to superscript");
  s.Grid->SetColWidths(1, 200);
  s.Grid->SetCells(1, 2, u"{\\rtf1 H{\\sub 2}O and {\\b bold} }");
  s.Grid->SetDefaultEditor(TEditorType::edRichEdit);
  Click(s.Grid, 1, 2);
  Press(VK_F2);
  Press(VK_END);
  Type(u"x 10");
  Press(VK_LEFT, VK_SHIFT);
  Press(VK_LEFT, VK_SHIFT);
  if (TVynRichEdit* r = s.Grid->InplaceRichEdit()) r->SelSuperscript();
  Press(VK_END);
  return s;
}

struct Entry {
  const char* Name;
  Scene (*Make)();
};

// Writes one scene and frees it with the pop-up forms its links left.
bool Write(const Entry& E, const std::string& Folder, const std::string& Ui) {
  Scene s = E.Make();
  const std::string name = std::string("grid-edit-") + E.Name + "-" + Ui + ".png";
  const bool ok = WritePicture(s.Form, Folder + "/" + name, Ui);
  // Escape ends each edit without storing it: a refused value left in the
  // editor would be validated again as the form goes.
  Press(VK_ESCAPE);
  s.Form->Free();
  while (TComponent* f = Application->FindComponent(u"gridform")) f->Free();
  Application->ProcessMessages();
  if (ok) std::cout << "wrote " << name << " to " << Folder << "\n";
  else std::cerr << "grid-edit-sample: could not write " << Folder << "/" << name << "\n";
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (!getenv("FERROWICK_UI")) setenv("FERROWICK_UI", "headless", 1);
  const std::string ui = getenv("FERROWICK_UI");
  const std::string folder = argc > 1 ? argv[1] : ".";
  toolsupport::TStringGridUnits units;
  const Entry scenes[] = {{"plain", Plain},     {"password", Password}, {"lookup", Lookup}, {"balloon", Balloon},
                          {"link", Link},       {"control", Control},   {"rich", Rich}};
  bool ok = true;
  for (const Entry& e : scenes) ok = Write(e, folder, ui) && ok;
  return ok ? 0 : 1;
}
