// Draws the library's edits and small controls headless and writes into
// the folder given (default "."):
//   qxedits-frames.png       one row per frame style (box, sunken, raised,
//                            etched, bump, single): the edit focused on
//                            the left, unfocused (bottom border only) on
//                            the right;
//   qxedits-transparent.png  transparent framed edits over a hatched panel,
//                            unfocused and focused;
//   qxedits-error.png        an edit whose regular expression wants digits
//                            in the error colours after Chinese typed in,
//                            above one whose picture was filled;
//   qxedits-right.png        a formatted amount right-aligned while
//                            unfocused, left while focused, and right while
//                            focused with right-aligned editing;
//   qxedits-menuitems.png    title-menu items classic (top) and themed
//                            under a 6.0 profile (bottom): plain, selected,
//                            checked with an image (themed: on the orange
//                            square), a hot menu-bar item;
//   qxedits-trackicon.png    a ruler's left-indent marker on a strip;
//   qxedits-spin.png         spin edits with flat buttons (top) and with a
//                            frame (bottom), unfocused;
//   qxedits-combobuttons.png combo buttons classic (top) and themed
//                            (bottom): the ellipsis, the drop-down arrow,
//                            a four-cell glyph up, pressed, latched down
//                            and disabled, then the arrow disabled.
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/FileUtils.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/Qxdbspin.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/foundation/qxTrackIcon.h"
#include "source/windows/foundation/qxcombobutton.h"
#include "source/windows/foundation/qxdbedit.h"
#include "source/windows/foundation/qxmenuitem.h"
#include "tools/support/SampleSheets.h"

namespace {

using toolsupport::NewForm;
using toolsupport::NewShot;
using toolsupport::Save;

// A hatched panel for the transparent edits to stand on.
class THatch : public TCustomControl {
 public:
  explicit THatch(TComponent* AOwner) : TCustomControl(AOwner) {}

 protected:
  void Paint() override {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(TColor(0xF0E6DC));
    c->FillRect(ClientRect());
    c->Pen()->SetColor(TColor(0xC08040));
    for (Integer x = -ClientHeight(); x < ClientWidth(); x += 8) {
      c->MoveTo(x, 0);
      c->LineTo(x + ClientHeight(), ClientHeight());
    }
  }
};

void Pump(TForm* f) {
  Application->ProcessMessages();
  f->Update();
  Application->ProcessMessages();
}

// The form's client area as the screen shows it.
void Grab(TForm* f, TBitmap& shot, Integer atX = 0, Integer atY = 0, const TRect* part = nullptr) {
  Pump(f);
  const TRect r = part ? *part : f->ClientRect();
  HDC dc = GetDC(f->Handle());
  BitBlt(shot.Canvas()->Handle(), atX, atY, r.Width(), r.Height(), dc, r.Left, r.Top, SRCCOPY);
  ReleaseDC(f->Handle(), dc);
}

TClientDataSet* Customers(TComponent* owner, TDataSource* source) {
  auto* cds = new TClientDataSet(owner);
  cds->FieldDefs()->Add(u"NAME", TFieldType::ftWideString, 30);
  cds->FieldDefs()->Add(u"AMOUNT", TFieldType::ftFloat, 0);
  cds->FieldDefs()->Add(u"PHONE", TFieldType::ftString, 20);
  cds->CreateDataSet();
  cds->AppendRecord({Variant(String(u"臺灣貿易股份有限公司")), Variant(1234567.5), Variant(String())});
  static_cast<TFloatField*>(cds->FieldByName(u"AMOUNT"))->SetDisplayFormat(u"#,##0.00");
  source->SetDataSet(cds);
  return cds;
}

TqxDBEdit* Edit(TForm* f, TDataSource* s, const String& field, Integer x, Integer y, Integer w = 220) {
  auto* e = new TqxDBEdit(f);
  e->SetParent(f);
  e->SetBounds(x, y, w, 24);
  e->SetDataSource(s);
  e->SetDataField(field);
  return e;
}

bool Frames(const std::string& file) {
  TForm* f = NewForm(480, 6 * 34 + 10);
  auto* source = new TDataSource(f);
  Customers(f, source);
  std::vector<TqxDBEdit*> focusedOnes, others;
  for (Integer i = 0; i < 6; ++i) {
    for (bool left : {true, false}) {
      TqxDBEdit* e = Edit(f, source, u"NAME", left ? 10 : 250, 10 + i * 34);
      e->Frame()->SetEnabled(true);
      e->Frame()->SetFocusStyle(static_cast<TqxEditFocusStyle>(i));
      e->Frame()->SetNonFocusStyle(static_cast<TqxEditFocusStyle>(i));
      (left ? focusedOnes : others).push_back(e);
    }
  }
  f->Show();
  std::unique_ptr<TBitmap> shot(NewShot(f->ClientWidth(), f->ClientHeight()));
  Grab(f, *shot);
  for (TqxDBEdit* e : focusedOnes) {
    e->SetFocus();
    const TRect r{e->Left() - 4, e->Top() - 4, e->Left() + e->Width() + 4, e->Top() + e->Height() + 4};
    Grab(f, *shot, r.Left, r.Top, &r);
  }
  f->Free();
  return Save(*shot, file);
}

bool Transparent(const std::string& file) {
  TForm* f = NewForm(480, 90);
  auto* hatch = new THatch(f);
  hatch->SetParent(f);
  hatch->SetBounds(0, 0, 480, 44);
  auto* source = new TDataSource(f);
  Customers(f, source);
  TqxDBEdit* a = Edit(f, source, u"NAME", 10, 10);
  TqxDBEdit* b = Edit(f, source, u"NAME", 250, 10);
  for (TqxDBEdit* e : {a, b}) {
    e->SetParent(hatch);
    e->Frame()->SetEnabled(true);
    e->Frame()->SetTransparent(true);
  }
  auto* other = new TEdit(f);
  other->SetParent(f);
  other->SetBounds(10, 54, 100, 24);
  f->Show();
  b->SetFocus();
  std::unique_ptr<TBitmap> shot(NewShot(f->ClientWidth(), f->ClientHeight()));
  Grab(f, *shot);
  f->Free();
  return Save(*shot, file);
}

bool Errors(const std::string& file) {
  qxGlobalIntl->ValidationFeedback()->SetErrorForeColor(clWhite);
  qxGlobalIntl->ValidationFeedback()->SetErrorBackColor(TColor(0x3030C0));
  TForm* f = NewForm(480, 90);
  auto* source = new TDataSource(f);
  Customers(f, source);
  TqxDBEdit* digits = Edit(f, source, u"PHONE", 10, 10);
  digits->RegexMask()->SetMask(u"[0-9]*");
  TqxDBEdit* phone = Edit(f, source, u"PHONE", 10, 50);
  phone->Picture()->SetPictureMask(u"##-####-####");
  phone->Picture()->SetAutoFill(true);
  f->Show();
  phone->SetFocus();
  for (Char c : String(u"0223456789")) SendMessageW(phone->Handle(), WM_CHAR, c, 0);
  phone->Perform(CM_EXIT, 0, 0);  // shows the filled text without posting it
  digits->SetFocus();
  for (Char c : String(u"電話")) SendMessageW(digits->Handle(), WM_CHAR, c, 0);
  std::unique_ptr<TBitmap> shot(NewShot(f->ClientWidth(), f->ClientHeight()));
  Grab(f, *shot);
  source->DataSet()->Cancel();
  f->Free();
  return Save(*shot, file);
}

bool RightAligned(const std::string& file) {
  TForm* f = NewForm(480, 120);
  auto* source = new TDataSource(f);
  Customers(f, source);
  TqxDBEdit* unfocused = Edit(f, source, u"AMOUNT", 10, 10);
  TqxDBEdit* focused = Edit(f, source, u"AMOUNT", 10, 48);
  TqxDBEdit* rightEditing = Edit(f, source, u"AMOUNT", 10, 86);
  rightEditing->SetEditAlignment(TqxEditAlignment::eaRightAlignEditing);
  auto* other = new TEdit(f);
  other->SetParent(f);
  other->SetBounds(250, 10, 100, 24);
  f->Show();
  other->SetFocus();
  std::unique_ptr<TBitmap> shot(NewShot(f->ClientWidth(), f->ClientHeight()));
  Grab(f, *shot);
  for (TqxDBEdit* e : {focused, rightEditing}) {
    e->SetFocus();
    e->SetSelLength(0);
    const TRect r{e->Left(), e->Top(), e->Left() + e->Width(), e->Top() + e->Height()};
    Grab(f, *shot, r.Left, r.Top, &r);
  }
  (void)unfocused;
  f->Free();
  return Save(*shot, file);
}

bool MenuItems(const std::string& file) {
  constexpr Integer kW = 220, kH = 24;
  TComponent owner(nullptr);
  auto* menu = new TPopupMenu(&owner);
  auto* images = new TImageList(&owner);
  images->SetWidth(16);
  images->SetHeight(16);
  TBitmap glyph;
  glyph.SetSize(16, 16);
  glyph.Canvas()->Brush()->SetColor(clWhite);
  glyph.Canvas()->FillRect(TRect{0, 0, 16, 16});
  glyph.Canvas()->Brush()->SetColor(TColor(0x2060C0));
  glyph.Canvas()->FillRect(TRect{3, 3, 13, 13});
  images->AddMasked(&glyph, clWhite);
  menu->SetImages(images);
  auto item = [&](const String& caption, bool checked, bool image) {
    auto* i = new TqxMenuItem(&owner);
    i->SetCaption(caption);
    i->SetChecked(checked);
    if (image) i->SetImageIndex(0);
    menu->Items()->Add(i);
    return i;
  };
  struct Row {
    TqxMenuItem* Item;
    TOwnerDrawState State;
    bool TopLevel;
  };
  const std::vector<Row> rows = {
      {item(u"依名稱排序", false, false), {}, false},
      {item(u"篩選…", false, false), {TOwnerDrawStateItem::odSelected}, false},
      {item(u"遞增排序", true, true), {TOwnerDrawStateItem::odChecked}, false},
      {item(u"顯示全部", true, false), {TOwnerDrawStateItem::odChecked}, false},
      {item(u"檔案", false, false), {TOwnerDrawStateItem::odHotLight}, true},
  };
  std::unique_ptr<TBitmap> shot(NewShot(kW, kH * static_cast<Integer>(rows.size()) * 2 + 8));
  for (int themed = 0; themed < 2; ++themed) {
    TSystemProfileGuard profile;
    if (themed) {
      SetThemeScheme(TThemeScheme::NormalColor);
      SystemProfile().MajorVersion = 6;
      SystemProfile().MinorVersion = 0;
    }
    for (size_t n = 0; n < rows.size(); ++n) {
      const Integer top = themed * (kH * static_cast<Integer>(rows.size()) + 8) + static_cast<Integer>(n) * kH;
      rows[n].Item->AdvancedDrawItem(shot->Canvas(), TRect{0, top, kW, top + kH}, rows[n].State, rows[n].TopLevel);
    }
    SetThemeScheme(std::nullopt);
  }
  return Save(*shot, file);
}

bool TrackIcon(const std::string& file) {
  TForm* f = NewForm(200, 40);
  f->SetColor(clWhite);
  auto* icon = new TqxTrackIcon(f);
  icon->SetParent(f);
  icon->SetBitmapName(u"QXLEFT");
  icon->SetLeft(60);
  icon->SetTop(12);
  f->Show();
  std::unique_ptr<TBitmap> shot(NewShot(f->ClientWidth(), f->ClientHeight()));
  Grab(f, *shot);
  f->Free();
  return Save(*shot, file);
}

bool SpinEdits(const std::string& file) {
  TForm* f = NewForm(260, 84);
  auto* flat = new TqxDBSpinEdit(f);
  flat->SetParent(f);
  flat->SetBounds(10, 10, 120, 24);
  flat->ButtonEffects()->SetFlat(true);
  flat->SetValue(42);
  auto* framed = new TqxDBSpinEdit(f);
  framed->SetParent(f);
  framed->SetBounds(10, 48, 120, 24);
  framed->Frame()->SetEnabled(true);
  framed->SetValue(1234.5);
  auto* other = new TEdit(f);
  other->SetParent(f);
  other->SetBounds(150, 10, 100, 24);
  f->Show();
  other->SetFocus();
  std::unique_ptr<TBitmap> shot(NewShot(f->ClientWidth(), f->ClientHeight()));
  Grab(f, *shot);
  f->Free();
  return Save(*shot, file);
}

// The editors' buttons set the ellipsis flag before they paint; so does this.
class TEllipsisButton : public TqxComboButton {
 public:
  explicit TEllipsisButton(TComponent* AOwner) : TqxComboButton(AOwner) { FEllipsis = true; }
};

// A glyph strip of Cells square cells on the olive transparent colour, a
// differently coloured diamond in each.
TBitmap* Strip(Integer Cells, Integer Side, const std::vector<TColor>& Colors) {
  auto* b = new TBitmap;
  b->SetSize(Cells * Side, Side);
  b->Canvas()->Brush()->SetColor(clOlive);
  b->Canvas()->FillRect(TRect{0, 0, Cells * Side, Side});
  for (Integer c = 0; c < Cells; ++c) {
    b->Canvas()->Brush()->SetColor(Colors[static_cast<size_t>(c) % Colors.size()]);
    b->Canvas()->Pen()->SetColor(clBlack);
    const Integer x = c * Side, m = Side / 2;
    b->Canvas()->Polygon({{x + m, 1}, {x + Side - 2, m}, {x + m, Side - 2}, {x + 1, m}});
  }
  return b;
}

bool ComboButtons(const std::string& file) {
  constexpr Integer kW = 23, kH = 22, kStep = 34, kRow = kH + 20;
  std::unique_ptr<TBitmap> shot(NewShot(7 * kStep + 10, 2 * kRow));
  // The classic ellipsis has no face of its own: its editor hands it a
  // glyph of three dots.
  std::unique_ptr<TBitmap> dots(new TBitmap);
  dots->SetSize(11, 11);
  dots->Canvas()->Brush()->SetColor(clOlive);
  dots->Canvas()->FillRect(TRect{0, 0, 11, 11});
  dots->Canvas()->Brush()->SetColor(clBlack);
  for (Integer x : {1, 5, 9}) dots->Canvas()->FillRect(TRect{x, 7, x + 2, 9});
  std::unique_ptr<TBitmap> arrow(new TBitmap);
  arrow->LoadFromResourceName(HInstance, u"QXDROPDOWN");
  // In colour, so that its disabled face is embossed from the black
  // triangle: a monochrome strip's is embossed from its white pixels.
  arrow->SetPixelFormat(TPixelFormat::pf24bit);
  std::unique_ptr<TBitmap> strip(Strip(4, 16, {TColor(0x2060C0), clGray, TColor(0x00A000), TColor(0xC06000)}));
  for (int themed = 0; themed < 2; ++themed) {
    if (themed) SetThemeScheme(TThemeScheme::NormalColor);
    TForm* f = NewForm(shot->Width(), kRow);
    Integer left = 10;
    auto add = [&](TqxComboButton* b, TBitmap* glyph) {
      b->SetParent(f);
      b->SetBounds(left, 10, kW, kH);
      // Themed, the ellipsis and the arrow are drawn by the theme.
      if (glyph && (!themed || glyph == strip.get())) b->SetGlyph(glyph);
      left += kStep;
      return b;
    };
    add(new TEllipsisButton(f), dots.get());
    add(new TqxComboButton(f), arrow.get());
    add(new TqxComboButton(f), strip.get());
    TqxComboButton* pressed = add(new TqxComboButton(f), strip.get());
    TqxComboButton* latched = add(new TqxComboButton(f), strip.get());
    latched->SetGroupIndex(1);
    latched->SetDown(true);
    add(new TqxComboButton(f), strip.get())->SetEnabled(false);
    add(new TqxComboButton(f), arrow.get())->SetEnabled(false);
    f->Show();
    pressed->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    Grab(f, *shot, 0, themed * kRow);
    pressed->Perform(WM_LBUTTONUP, 0, MAKELPARAM(-5 & 0xFFFF, -5 & 0xFFFF));  // released outside: no click
    f->Free();
    if (themed) SetThemeScheme(std::nullopt);
  }
  return Save(*shot, file);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("FERROWICK_UI", "headless", 1);
  const std::string folder = argc > 1 ? argv[1] : ".";
  RegisterUiClasses();
  Application->Initialize();
  InitializeQxIntl();
  SetProgramFolder(Utf8ToString(FERROWICK_QXREGEX_FOLDER));
  const std::pair<std::function<bool(const std::string&)>, const char*> scenes[] = {
      {&Frames, "/qxedits-frames.png"},         {&Transparent, "/qxedits-transparent.png"},
      {&Errors, "/qxedits-error.png"},          {&RightAligned, "/qxedits-right.png"},
      {&MenuItems, "/qxedits-menuitems.png"},   {&TrackIcon, "/qxedits-trackicon.png"},
      {&SpinEdits, "/qxedits-spin.png"},        {&ComboButtons, "/qxedits-combobuttons.png"}};
  bool ok = true;
  for (const auto& [draw, name] : scenes) {
    const std::string file = folder + name;
    const bool written = draw(file);
    (written ? std::cout : std::cerr) << (written ? "wrote " : "qx-edits-sample: could not write ") << file << "\n";
    ok = ok && written;
  }
  FinalizeQxIntl();
  return ok ? 0 : 1;
}
