// Draws the library's drop-down edits headless on a newer (6.1) system
// profile and writes their pictures into the folder given (default "."):
//   qx-combos-buttonedit.png   the button edit with its ellipsis, its
//                              drop-down arrow and a custom glyph (rows):
//                              classic, classic flat, themed and themed flat
//                              (columns), the first one focused;
//   qx-combos-combobox-open.png  a combo box open over its form: the most
//                              recent block on top (two newest entries,
//                              parted by lines), two columns (code, city);
//   qx-combos-ownerdrawn-open.png  an owner-drawn combo box open: a colour
//                              swatch before each item, drawn by its
//                              OnDrawItem, the chosen one in the edit;
//   qx-combos-lookup-open.png  a lookup combo open over Chinese customer
//                              names, with titles and column lines;
//   qx-combos-lookup-faces.png lookup combos closed: list style themed (the
//                              push-button face), list style with themes
//                              disabled (the filled edit), edit style, and a
//                              focused list-style one.
// An open drop-down lives on the desktop, so those pictures are the screen
// around the form: the form's and the drop-down's windows where they stand.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "platform/core/SysRoutines.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/PngImage.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/edits/QxEdits.h"
#include "source/windows/edits/Qxdbcomb.h"
#include "source/windows/edits/Qxdotdot.h"
#include "source/windows/edits/qxdblook.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/grid/QxGrid.h"

namespace {

using BS = TqxComboButtonStyle;
using LookStyle = TqxDBLookupComboStyle;
using LO = TqxDBLookupListOption;

TForm* NewForm(Integer Width, Integer Height) {
  TForm* f = TForm::CreateNew<TForm>(Application);
  f->SetBounds(40, 40, Width, Height);
  f->SetClientWidth(Width);
  f->SetClientHeight(Height);
  f->SetColor(clBtnFace);
  return f;
}

TEdit* Rest(TForm* Form, Integer Top) {
  auto* e = new TEdit(Form);
  e->SetParent(Form);
  e->SetBounds(8, Top, 60, 22);
  return e;
}

void Pump() {
  for (int i = 0; i < 3; ++i) Application->ProcessMessages();
}

bool Report(const String& File, bool Written) {
  std::cout << (Written ? "wrote " : "could not write ") << StringToUtf8(File) << "\n";
  return Written;
}

bool ShootForm(TForm* Form, const String& File) {
  Pump();
  Form->Update();
  return Report(File, SaveWindowToPng(Form->Handle(), File));
}

// The screen around the top-level windows given, each copied from its own
// device context where it stands, the later ones over the earlier; the
// rest a desktop grey. The first window is a form: its client area only
// (the caption is the window manager's); the others are drop-downs, taken
// whole with their borders.
bool ShootScreen(const std::vector<HWND>& Windows, const String& File) {
  Pump();
  std::vector<TRect> places;
  for (std::size_t i = 0; i < Windows.size(); ++i) {
    const HWND w = Windows[i];
    UpdateWindow(w);
    RECT r{};
    if (i == 0) {
      GetClientRect(w, &r);
      POINT at{0, 0};
      ClientToScreen(w, &at);
      OffsetRect(&r, at.X, at.Y);
    } else {
      GetWindowRect(w, &r);
    }
    if (r.Right <= r.Left || r.Bottom <= r.Top) return Report(File, false);
    places.push_back(TRect{r.Left, r.Top, r.Right, r.Bottom});
  }
  if (places.empty()) return Report(File, false);
  TRect all = places[0];
  for (const TRect& r : places) {
    all.Left = std::min(all.Left, r.Left);
    all.Top = std::min(all.Top, r.Top);
    all.Right = std::max(all.Right, r.Right);
    all.Bottom = std::max(all.Bottom, r.Bottom);
  }
  const Integer margin = 8;
  TBitmap sheet;
  sheet.SetSize(all.Width() + 2 * margin, all.Height() + 2 * margin);
  sheet.Canvas()->Brush()->SetColor(RGB(0x70, 0x80, 0x90));
  sheet.Canvas()->FillRect(TRect{0, 0, sheet.Width(), sheet.Height()});
  for (std::size_t i = 0; i < Windows.size(); ++i) {
    const HWND w = Windows[i];
    HDC src = i == 0 ? GetDC(w) : GetWindowDC(w);
    if (!src) return Report(File, false);
    const TRect& r = places[i];
    BitBlt(sheet.Canvas()->Handle(), r.Left - all.Left + margin, r.Top - all.Top + margin, r.Width(), r.Height(), src,
           0, 0, SRCCOPY);
    ReleaseDC(w, src);
  }
  TPngImage png;
  png.Assign(&sheet);
  png.SaveToFile(File);
  return Report(File, true);
}

// A nine-pixel square glyph: a navy dot on white.
TBitmap* CustomGlyph() {
  auto* b = new TBitmap;
  b->SetSize(9, 9);
  b->Canvas()->Brush()->SetColor(clWhite);
  b->Canvas()->FillRect(TRect{0, 0, 9, 9});
  b->Canvas()->Brush()->SetColor(clNavy);
  b->Canvas()->FillRect(TRect{2, 2, 7, 7});
  return b;
}

// Whatever a dialog shows: nothing here.
struct TNoDialog : TObject {
  void Run(TObject*) {}
};

bool ButtonEdits(const String& Folder) {
  static const char16_t* const kTexts[] = {u"客戶名稱", u"臺北市", u"廠商"};
  const BS styles[] = {BS::cbsEllipsis, BS::cbsDownArrow, BS::cbsCustom};
  TBitmap* glyph = CustomGlyph();
  TNoDialog dialog;
  TForm* form = NewForm(4 * 170 + 24, 3 * 34 + 60);
  TqxDBCustomCombo* focused = nullptr;
  for (Integer column = 0; column < 4; ++column) {
    const bool themed = column >= 2, flat = column % 2 == 1;
    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetBounds(8 + column * 170, 6, 160, 16);
    label->SetCaption(String(themed ? u"themed" : u"classic") + (flat ? u", flat" : u""));
    for (Integer row = 0; row < 3; ++row) {
      auto* c = new TqxDBCustomCombo(form);
      c->SetParent(form);
      c->SetBounds(8 + column * 170, 26 + row * 34, 160, 22);
      c->SetButtonStyle(styles[row]);
      if (styles[row] == BS::cbsCustom) c->SetButtonGlyph(glyph);
      c->ButtonEffects()->SetFlat(flat);
      c->SetDisableThemes(!themed);
      c->SetText(kTexts[row]);
      c->OnCustomDlg = TNotifyEvent(&dialog, &TNoDialog::Run);
      if (!focused) focused = c;
    }
  }
  TEdit* rest = Rest(form, 3 * 34 + 30);
  form->Show();
  rest->SetFocus();
  focused->SetFocus();
  const bool ok = ShootForm(form, Folder + u"/qx-combos-buttonedit.png");
  form->Free();
  delete glyph;
  return ok;
}

bool ComboBoxOpen(const String& Folder) {
  TForm* form = NewForm(300, 120);
  auto* c = new TqxDBComboBox(form);
  c->SetParent(form);
  c->SetBounds(10, 10, 200, 22);
  for (const char16_t* line :
       {u"臺北市\tTPE", u"臺中市\tTXG", u"高雄市\tKHH", u"花蓮縣\tHUA", u"臺東縣\tTTT", u"嘉義市\tCYI"})
    c->Items()->Add(line);
  c->SetTwoColumnDisplay(true);
  c->SetColumn1Width(110);
  c->HistoryList()->SetEnabled(true);
  c->HistoryList()->SetMRUEnabled(true);
  c->HistoryList()->SetMRUMaxSize(2);
  c->AddItem(u"HUA", true);
  c->AddItem(u"KHH", true);
  c->AddItem(u"TXG", true);
  c->SetText(u"KHH");
  Rest(form, 60);
  form->Show();
  c->SetFocus();
  c->DropDown();
  SendMessageW(c->Handle(), WM_KEYDOWN, VK_DOWN, 0);
  Pump();
  bool ok = c->DroppedDown();
  ok = ShootScreen({form->Handle(), c->Listbox()->Handle()}, Folder + u"/qx-combos-combobox-open.png") && ok;
  c->CloseUp(false);
  form->Free();
  return ok;
}

// A colour swatch and the item's text.
struct TSwatches : TObject {
  void Draw(TWinControl* Control, Integer Index, TRect Rect, TOwnerDrawState State) {
    static const TColor kColours[] = {clRed, clGreen, clBlue, clYellow, clFuchsia, clTeal};
    auto* c = static_cast<TqxDBCustomComboBox*>(Control);
    TCanvas* canvas = c->Canvas();
    TStrings* items = c->Listbox()->Items();
    if (!canvas || Index < 0 || Index >= items->Count()) return;
    canvas->FillRect(Rect);
    TColor text = canvas->Font()->Color();
    canvas->Brush()->SetColor(kColours[Index % 6]);
    canvas->Pen()->SetColor(clBlack);
    canvas->Rectangle(TRect{Rect.Left + 3, Rect.Top + 2, Rect.Left + 21, Rect.Bottom - 2});
    canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    canvas->Font()->SetColor(State.Contains(TOwnerDrawStateItem::odSelected) ? clHighlightText : text);
    canvas->TextOut(Rect.Left + 26, Rect.Top + 1, items->Strings(Index));
    canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
  }
};

bool OwnerDrawnOpen(const String& Folder) {
  TSwatches swatches;
  TForm* form = NewForm(300, 120);
  auto* c = new TqxDBComboBox(form);
  c->SetParent(form);
  c->SetBounds(10, 10, 200, 22);
  c->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
  c->SetItemHeight(20);
  for (const char16_t* line : {u"紅色", u"綠色", u"藍色", u"黃色", u"洋紅", u"青色"}) c->Items()->Add(line);
  c->OnDrawItem = TDrawItemEvent(&swatches, &TSwatches::Draw);
  Rest(form, 60);
  form->Show();
  c->SetFocus();
  c->StepToItem(2);
  c->DropDown();
  Pump();
  bool ok = c->DroppedDown();
  ok = ShootScreen({form->Handle(), c->Listbox()->Handle()}, Folder + u"/qx-combos-ownerdrawn-open.png") && ok;
  c->CloseUp(false);
  form->Free();
  return ok;
}

TClientDataSet* Customers(TComponent* Owner, Integer Rows) {
  static const char16_t* const kSurnames[] = {u"王", u"李", u"張", u"劉", u"陳", u"楊", u"黃"};
  static const char16_t* const kGiven[] = {u"志明", u"淑芬", u"家豪", u"美玲", u"建宏", u"怡君", u"俊傑", u"雅婷"};
  static const char16_t* const kCities[] = {u"臺北", u"臺中", u"高雄", u"花蓮"};
  auto* t = new TClientDataSet(Owner);
  t->FieldDefs()->Add(u"CUST_NO", TFieldType::ftInteger, 0);
  t->FieldDefs()->Add(u"NAME", TFieldType::ftString, 20);
  t->FieldDefs()->Add(u"CITY", TFieldType::ftString, 10);
  t->CreateDataSet();
  t->SetLogChanges(false);
  for (Integer i = 0; i < Rows; ++i)
    t->AppendRecord(
        {Variant(1001 + i), Variant(String(kSurnames[i % 7]) + kGiven[i % 8]), Variant(String(kCities[i % 4]))});
  t->First();
  t->FieldByName(u"CUST_NO")->SetDisplayLabel(u"客戶編號");
  t->FieldByName(u"NAME")->SetDisplayLabel(u"客戶名稱");
  t->FieldByName(u"CITY")->SetDisplayLabel(u"城市");
  return t;
}

TqxDBCustomLookupCombo* Lookup(TForm* Form, TDataSet* Table, Integer Left, Integer Top,
                               TqxDBLookupListOptions Options) {
  auto* c = new TqxDBCustomLookupCombo(Form);
  c->SetParent(Form);
  c->SetBounds(Left, Top, 220, 25);
  c->Selected()->Add(u"NAME\t10\t客戶名稱");
  c->Selected()->Add(u"CITY\t6\t城市");
  c->SetLookupTable(Table);
  c->SetLookupField(u"CUST_NO");
  c->SetOptions(Options);
  return c;
}

bool LookupOpen(const String& Folder) {
  TForm* form = NewForm(300, 120);
  TClientDataSet* table = Customers(form, 30);
  TqxDBCustomLookupCombo* c = Lookup(form, table, 10, 10, {LO::loTitles, LO::loColLines, LO::loRowLines});
  c->SetValue(u"1004");
  Rest(form, 60);
  form->Show();
  c->SetFocus();
  c->DropDown();
  Pump();
  bool ok = c->Grid()->Visible();
  ok = ShootScreen({form->Handle(), c->Grid()->Handle()}, Folder + u"/qx-combos-lookup-open.png") && ok;
  c->CloseUp(false);
  form->Free();
  return ok;
}

bool LookupFaces(const String& Folder) {
  TForm* form = NewForm(260, 4 * 34 + 60);
  TClientDataSet* table = Customers(form, 30);
  struct Face {
    LookStyle Style;
    bool DisableThemes;
  };
  const Face faces[] = {{LookStyle::csDropDownList, false},
                        {LookStyle::csDropDownList, true},
                        {LookStyle::csDropDown, false},
                        {LookStyle::csDropDownList, false}};
  TqxDBCustomLookupCombo* last = nullptr;
  for (Integer i = 0; i < 4; ++i) {
    TqxDBCustomLookupCombo* c = Lookup(form, table, 10, 10 + i * 34, {LO::loTitles, LO::loColLines});
    c->SetStyle(faces[i].Style);
    c->SetDisableThemes(faces[i].DisableThemes);
    c->SetValue(IntToStr(1001 + i * 3));
    last = c;
  }
  TEdit* rest = Rest(form, 4 * 34 + 20);
  form->Show();
  rest->SetFocus();
  last->SetFocus();
  const bool ok = ShootForm(form, Folder + u"/qx-combos-lookup-faces.png");
  form->Free();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("FERROWICK_UI", "headless", 1);
  const String folder = Utf8ToString(argc > 1 ? argv[1] : ".");
  RegisterUiClasses();
  RegisterDBClasses();
  Application->Initialize();
  InitializeQxDialogs();
  InitializeQxIntl();
  RegisterQxGridClasses();
  InitializeQxEdits();
  // The newer system with its themes: the list-style lookup combo's
  // push-button face needs both.
  SystemProfile().MajorVersion = 6;
  SystemProfile().MinorVersion = 1;
  SetThemeScheme(TThemeScheme::NormalColor);
  bool ok = ButtonEdits(folder);
  ok = ComboBoxOpen(folder) && ok;
  ok = OwnerDrawnOpen(folder) && ok;
  ok = LookupOpen(folder) && ok;
  ok = LookupFaces(folder) && ok;
  FinalizeQxEdits();
  FinalizeQxIntl();
  FinalizeQxDialogs();
  if (!ok) std::cerr << "qx-combos-sample: a picture could not be written\n";
  return ok ? 0 : 1;
}
