// Draws the drop-down framework headless and writes into the folder given
// (default "."):
//   dropdown-styles.png     the edit and its drop button in each of the 13
//                           styles (a row each), classic on the left and
//                           themed on the right, each normal, hot (the
//                           mouse over the button), pressed and disabled;
//   dropdown-windows.png    three open windows below their edits: header and
//                           footer gradients (vertical, horizontal, a
//                           style's), images and markup captions, header
//                           buttons normal, disabled and hot, a footer
//                           button held down, and the footer's grip;
//   dropdown-selectors.png  item selectors in the four layouts (caption
//                           left, right, top, bottom) with colour boxes,
//                           pictures and image-list images, one item hot and
//                           one selected, in the three selection presets
//                           (Office 2007, Vista, Windows 7: a row each);
//   dropdown-typed.png      typed edits with prefixes and suffixes (money,
//                           float, numeric, hex, upper case) after typing,
//                           in the point-decimal locale (left) and the
//                           comma-decimal one (right).
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "gridlib/editors/VynDropDown.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImgList.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "tools/support/SampleSheets.h"
#include "tools/support/StringGridUnits.h"

namespace {

using namespace toolsupport;

// A picker whose window holds a list of a few lines.
class TSamplePicker : public TVynCustomDropDown {
 public:
  explicit TSamplePicker(TComponent* AOwner) : TVynCustomDropDown(AOwner), List(new TListBox(this)) {
    List->SetBounds(0, 0, 180, 90);
    SetControl(List);
  }
  // The window takes the list's own size at each opening (it fills the
  // window while open).
  void UpdateDropDownSize() override {
    List->SetAlign(TAlign::alNone);
    List->SetBounds(0, 0, 180, 90);
    TVynCustomDropDown::UpdateDropDownSize();
  }
  void Fill() {
    for (const char16_t* s : {u"臺北市", u"新北市", u"桃園市", u"臺中市", u"高雄市"}) List->Items()->Add(s);
  }
  using TVynCustomDropDown::DoHideDropDown;
  using TVynCustomDropDown::DropDownButton;
  using TVynCustomDropDown::DropDownFooter;
  using TVynCustomDropDown::DropDownForm;
  using TVynCustomDropDown::DropDownHeader;
  using TVynCustomDropDown::SetDropDownColor;
  using TVynCustomDropDown::SetDropDownColorTo;
  using TVynCustomDropDown::SetDropDownGradient;
  using TVynCustomDropDown::SetDropDownWidth;
  using TVynCustomDropDown::SetEditType;
  using TVynCustomDropDown::SetImages;
  using TVynCustomDropDown::SetPrecision;
  using TVynCustomDropDown::SetPrefix;
  using TVynCustomDropDown::SetSigned;
  using TVynCustomDropDown::SetSuffix;
  TListBox* List;
};

// Four small glyphs: a red disc, a green square, a blue diamond, an orange
// triangle, on fuchsia (transparent).
TCustomImageList* Glyphs(TComponent* Owner) {
  auto* list = new TCustomImageList(16, 16);
  (void)Owner;
  const TColor colours[] = {0x2020D0, 0x20A020, 0xD06020, 0x2090F0};
  for (Integer i = 0; i < 4; ++i) {
    TBitmap b;
    b.SetSize(16, 16);
    b.Canvas()->Brush()->SetColor(clFuchsia);
    b.Canvas()->FillRect(TRect{0, 0, 16, 16});
    b.Canvas()->Brush()->SetColor(colours[i]);
    b.Canvas()->Pen()->SetColor(colours[i]);
    switch (i) {
      case 0: b.Canvas()->Ellipse(1, 1, 15, 15); break;
      case 1: b.Canvas()->FillRect(TRect{2, 2, 14, 14}); break;
      case 2: {
        b.Canvas()->Polygon({{8, 1}, {15, 8}, {8, 15}, {1, 8}});
        break;
      }
      default: {
        b.Canvas()->Polygon({{8, 2}, {15, 14}, {1, 14}});
        break;
      }
    }
    list->AddMasked(&b, clFuchsia);
  }
  return list;
}

// ---- The styles ----

bool Styles(const std::string& file) {
  constexpr Integer kW = 130, kH = 21, kRow = 27, kCol = 140, kLabel = 130, kGap = 24;
  const char* states[] = {"normal", "hot", "pressed", "disabled"};
  const Integer styles = 13;
  const Integer half = kLabel + 4 * kCol;
  std::unique_ptr<TBitmap> shot(NewShot(2 * half + kGap, 24 + styles * kRow + 4));
  for (int themed = 0; themed < 2; ++themed) {
    SetThemeScheme(themed ? TThemeScheme::NormalColor : TThemeScheme::Off);
    const Integer left = themed * (half + kGap);
    Label(*shot, left, 2, themed ? u"themed" : u"classic");
    for (Integer s = 0; s < 4; ++s) Label(*shot, left + kLabel + s * kCol, 2, Utf8ToString(states[s]));
    TForm* f = NewForm(4 * kCol + 10, styles * kRow + 10);
    f->SetLeft(0);
    f->SetTop(0);
    std::vector<TSamplePicker*> edits;
    for (Integer r = 0; r < styles; ++r)
      for (Integer s = 0; s < 4; ++s) {
        auto* p = new TSamplePicker(f);
        p->SetParent(f);
        p->SetBounds(5 + s * kCol, 5 + r * kRow, kW, kH);
        p->SetComponentStyle(static_cast<TZUVStyle>(r));
        p->SetText(u"Item " + IntToStr(r + 1));
        if (s == 3) p->SetEnabled(false);
        edits.push_back(p);
      }
    f->Show();
    Pump();
    for (Integer r = 0; r < styles; ++r) {
      Label(*shot, left, 24 + r * kRow + 4, GetEnumName(TypeInfo<TZUVStyle>(), r).substr(2));
      for (Integer s = 0; s < 4; ++s) {
        TSamplePicker* p = edits[static_cast<std::size_t>(r * 4 + s)];
        TWinControl* b = p->DropDownButton();
        const TPoint over = b->ClientToScreen(TPoint{b->Width() / 2, b->Height() / 2});
        if (s == 1 || s == 2) MouseMove(over);
        if (s == 2) MouseDown(over);
        GrabClient(f, p->BoundsRect(), *shot, TPoint{left + kLabel + s * kCol, 24 + r * kRow});
        if (s == 2) {
          // The button reports any release of the left button, also away
          // from it: the window it opens is closed again before the next
          // row's press.
          MouseMove(TPoint{900, 900});
          MouseUp(TPoint{900, 900});
          if (p->DroppedDown()) p->DoHideDropDown(true);
          Pump();
        }
        if (s == 1) MouseMove(TPoint{900, 900});
      }
    }
    f->Free();
  }
  SetThemeScheme(TThemeScheme::Off);
  return Save(*shot, file);
}

// ---- The open windows ----

bool Windows(const std::string& file) {
  SetThemeScheme(TThemeScheme::Off);
  std::unique_ptr<TCustomImageList> glyphs(Glyphs(nullptr));
  struct Scene {
    const char16_t* Header;
    TColor Color, ColorTo;
    TGradientDirection Direction;
    bool Styled;  // the Office 2007 Luna style instead of the colours
  };
  const Scene scenes[] = {
      {u"<b>Choose</b> a <font color=\"clRed\">city</font>", 0xF0D0B0, 0xFFFFFF, TGradientDirection::gdVertical, false},
      {u"<i>Horizontal</i> gradient", 0xC0F0C0, 0x408040, TGradientDirection::gdHorizontal, false},
      {u"Office 2007 <b>Luna</b>", clNone, clNone, TGradientDirection::gdVertical, true},
  };
  constexpr Integer kCell = 250, kHeight = 220;
  std::unique_ptr<TBitmap> shot(NewShot(3 * kCell, kHeight));
  for (Integer i = 0; i < 3; ++i) {
    const Scene& sc = scenes[i];
    TForm* f = NewForm(kCell - 10, 40);
    f->SetBorderStyle(TFormBorderStyle::bsNone);
    f->SetLeft(100);
    f->SetTop(100);
    auto* p = new TSamplePicker(f);
    p->SetParent(f);
    p->SetBounds(5, 8, 200, 21);
    p->SetImages(glyphs.get());
    p->SetText(u"桃園市");
    p->SetDropDownWidth(220);
    if (sc.Styled) p->SetComponentStyle(TZUVStyle::tsOffice2007Luna);
    THeaderAppearance* h = p->DropDownHeader();
    h->SetCaption(sc.Header);
    h->SetImageIndex(i);
    if (!sc.Styled) {
      h->SetColor(sc.Color);
      h->SetColorTo(sc.ColorTo);
      h->SetGradientDirection(sc.Direction);
      p->SetDropDownColor(0xFFFFFF);
    }
    THeaderButton* b1 = h->Buttons()->Add();
    b1->SetImageIndex(3);
    THeaderButton* b2 = h->Buttons()->Add();
    b2->SetCaption(u"Off");
    b2->SetEnabled(false);
    TFooterAppearance* foot = p->DropDownFooter();
    foot->SetVisible(true);
    foot->SetCaption(u"5 <u>cities</u>");
    if (!sc.Styled) {
      foot->SetColor(sc.ColorTo);
      foot->SetColorTo(sc.Color);
      foot->SetGradientDirection(sc.Direction);
    }
    TFooterButton* ok = foot->Buttons()->Add();
    ok->SetCaption(u"OK");
    ok->SetModalResult(mrOk);
    TFooterButton* cancel = foot->Buttons()->Add();
    cancel->SetCaption(u"Cancel");
    cancel->SetModalResult(mrCancel);
    p->Fill();
    f->Show();
    p->SetFocus();
    p->ShowDropDown();
    Pump();
    TDropDownForm* w = p->DropDownForm();
    // The first header button hot; in the last scene the footer's first
    // button held down.
    auto* hb = static_cast<TControl*>(w->Header()->ButtonList()->Items(0));
    MouseMove(hb->ClientToScreen(TPoint{4, 4}));
    TControl* held = nullptr;
    if (i == 2) {
      held = static_cast<TControl*>(w->Footer()->ButtonList()->Items(1));
      MouseMove(held->ClientToScreen(TPoint{4, 4}));
      MouseDown(held->ClientToScreen(TPoint{4, 4}));
    }
    const TPoint origin{f->Left() - 5, f->Top() - 5};
    GrabWindow(f->Handle(), *shot, origin, TPoint{i * kCell, 0});
    GrabWindow(w->Handle(), *shot, origin, TPoint{i * kCell, 0});
    if (held) {
      MouseMove(TPoint{5, 900});
      MouseUp(TPoint{5, 900});
    }
    if (p->DroppedDown()) p->HideDropDown(true);
    f->Free();
  }
  return Save(*shot, file);
}

// ---- The selectors ----

bool Selectors(const std::string& file) {
  SetThemeScheme(TThemeScheme::Off);
  std::unique_ptr<TCustomImageList> glyphs(Glyphs(nullptr));
  std::unique_ptr<TBitmap> picture(new TBitmap);
  picture->SetSize(24, 16);
  for (Integer x = 0; x < 24; ++x) {
    picture->Canvas()->Pen()->SetColor(TColor(RGB(255 - x * 10, 40 + x * 8, 120)));
    picture->Canvas()->MoveTo(x, 0);
    picture->Canvas()->LineTo(x, 16);
  }
  const TItemLayout layouts[] = {TItemLayout::ilCaptionLeft, TItemLayout::ilCaptionRight, TItemLayout::ilCaptionTop,
                                 TItemLayout::ilCaptionBottom};
  const TSelectionColorStyle presets[] = {TSelectionColorStyle::scOffice2007, TSelectionColorStyle::scWindowsVista,
                                          TSelectionColorStyle::scWindows7};
  constexpr Integer kW = 250, kH = 200;
  std::unique_ptr<TBitmap> shot(NewShot(4 * kW, 3 * kH));
  for (Integer row = 0; row < 3; ++row)
    for (Integer col = 0; col < 4; ++col) {
      TForm* f = NewForm(kW, kH);
      f->SetLeft(50);
      f->SetTop(50);
      auto* s = new TVynCustomItemSelector(f);
      s->SetParent(f);
      s->SetBounds(4, 4, kW - 8, kH - 8);
      s->SetColor(clWhite);
      // Colour boxes for the first two layouts, pictures and images for
      // the others.
      const bool colours = col < 2;
      s->SetSelectorType(colours ? TSelectorType::stColor : TSelectorType::stImage);
      s->SetItemLayout(layouts[col]);
      s->SetColumns(col < 2 ? 2 : 3);
      s->SetImages(glyphs.get());
      s->ItemAppearance()->SetColorStyle(presets[row]);
      const char16_t* names[] = {u"Red", u"<b>Green</b>", u"Blue", u"Gold", u"紫色", u"Grey"};
      const TColor cols[] = {clRed, clGreen, clBlue, 0x00C0FF, 0x800080, clGray};
      s->Items()->BeginUpdate();
      for (Integer i = 0; i < 6; ++i) {
        TSelectorItem* item = s->Items()->Add();
        item->SetCaption(names[i]);
        if (colours) item->SetColor(cols[i]);
        else if (i % 2 == 0) item->Image()->SetBitmap(picture.get());
        else item->SetImageIndex(i % 4);
      }
      s->Items()->EndUpdate();
      s->UpdateSelectorPanel();
      s->SetItemIndex(1);
      f->Show();
      Pump();
      TRect hot;
      s->SelectorPanel()->GetItemRect(3, hot);
      MouseMove(s->SelectorPanel()->ClientToScreen(TPoint{hot.Left + hot.Width() / 2, hot.Top + hot.Height() / 2}));
      GrabClient(f, f->ClientRect(), *shot, TPoint{col * kW, row * kH});
      MouseMove(TPoint{900, 900});
      f->Free();
    }
  return Save(*shot, file);
}

// ---- The typed values ----

bool Typed(const std::string& file) {
  SetThemeScheme(TThemeScheme::Off);
  struct Field {
    const char16_t* Name;
    TDropDownEditType Type;
    SmallInt Precision;
    const char16_t* Prefix;
    const char16_t* Suffix;
    const char16_t* Keys;  // "." stands for the locale's decimal separator
  };
  const Field fields[] = {
      {u"money", TDropDownEditType::etMoney, 2, u"NT$ ", u"", u"1234567.5"},
      {u"float", TDropDownEditType::etFloat, 3, u"", u" kg", u"-42.125"},
      {u"numeric", TDropDownEditType::etNumeric, 0, u"No. ", u"", u"007a12"},
      {u"hex", TDropDownEditType::etHex, 0, u"0x", u"", u"ffa0zz"},
      {u"upper case", TDropDownEditType::etUppercase, 0, u"[", u"]", u"abc def"},
      {u"money, leaving", TDropDownEditType::etMoney, 2, u"", u" 元", u"98765"},
  };
  constexpr Integer kRow = 30, kW = 330;
  std::unique_ptr<TBitmap> shot(NewShot(2 * kW, 20 + 6 * kRow));
  for (int comma = 0; comma < 2; ++comma) {
    TLocaleGuard locale;
    if (comma) {
      FormatSettings().DecimalSeparator = u',';
      FormatSettings().ThousandSeparator = u'.';
    }
    Label(*shot, comma * kW + 4, 2, comma ? u"decimal comma" : u"decimal point");
    TForm* f = NewForm(kW, 6 * kRow + 10);
    std::vector<TSamplePicker*> edits;
    for (Integer i = 0; i < 6; ++i) {
      auto* p = new TSamplePicker(f);
      p->SetParent(f);
      p->SetBounds(100, 5 + i * kRow, 200, 21);
      p->SetEditType(fields[i].Type);
      p->SetPrecision(fields[i].Precision);
      p->SetSigned(true);
      p->SetPrefix(fields[i].Prefix);
      p->SetSuffix(fields[i].Suffix);
      // The text framed by them (an empty value: 0 for the numbers).
      p->SetText(u"");
      edits.push_back(p);
    }
    auto* other = new TEdit(f);
    other->SetParent(f);
    other->SetBounds(305, 5, 20, 21);
    f->Show();
    Pump();
    for (Integer i = 0; i < 6; ++i) {
      TSamplePicker* p = edits[static_cast<std::size_t>(i)];
      p->SetFocus();
      for (const char16_t* k = fields[i].Keys; *k; ++k) {
        const Char c = *k == u'.' ? FormatSettings().DecimalSeparator : *k;
        SendMessageW(p->Handle(), WM_CHAR, c, 0);
      }
      // The last one is left, and formats itself.
      if (i == 5) other->SetFocus();
      Pump();
      Label(*shot, comma * kW + 4, 20 + i * kRow + 4, fields[i].Name);
    }
    GrabClient(f, TRect{100, 0, 310, 6 * kRow + 5}, *shot, TPoint{comma * kW + 110, 15});
    f->Free();
  }
  return Save(*shot, file);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("FERROWICK_UI", "headless", 0);
  const std::string folder = argc > 1 ? argv[1] : ".";
  toolsupport::TStringGridUnits grid;
  toolsupport::TGridEditorUnits editors;
  bool ok = true;
  ok = Styles(folder + "/dropdown-styles.png") && ok;
  ok = Windows(folder + "/dropdown-windows.png") && ok;
  ok = Selectors(folder + "/dropdown-selectors.png") && ok;
  ok = Typed(folder + "/dropdown-typed.png") && ok;
  if (!ok) std::cerr << "dropdown-sample: a picture could not be written\n";
  return ok ? 0 : 1;
}
