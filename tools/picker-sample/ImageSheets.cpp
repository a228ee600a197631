// image-picker.png: the image picker closed (the chosen picture centred on
// its face) and open, its list in two layouts: captions right of the
// pictures in one column (an item hot, one chosen), and captions below the
// pictures in three columns, with a Chinese caption.
#include <memory>

#include "Sheets.h"
#include "gridlib/editors/VynImagePickerDropDown.h"

namespace {

// A 24 x 24 picture: a coloured disc on white, or a square.
void Glyph(TPicture* Picture, TColor Color, bool Disc) {
  TBitmap b;
  b.SetPixelFormat(TPixelFormat::pf24bit);
  b.SetSize(24, 24);
  b.Canvas()->Brush()->SetColor(clWhite);
  b.Canvas()->FillRect(TRect{0, 0, 24, 24});
  b.Canvas()->Brush()->SetColor(Color);
  b.Canvas()->Pen()->SetColor(Color);
  if (Disc) b.Canvas()->Ellipse(2, 2, 22, 22);
  else b.Canvas()->FillRect(TRect{3, 3, 21, 21});
  Picture->SetGraphic(&b);
}

}  // namespace

bool ImageSheets(const std::string& Folder) {
  using namespace toolsupport;
  struct Scene {
    const char16_t* Title;
    TItemLayout Layout;
    Integer Columns;
  };
  const Scene scenes[] = {{u"caption right, one column", TItemLayout::ilCaptionRight, 1},
                          {u"caption below, three columns", TItemLayout::ilCaptionBottom, 3}};
  const struct {
    const char16_t* Caption;
    TColor Color;
    bool Disc;
  } items[] = {{u"Red disc", 0x2020D0, true},           {u"<b>Green</b> square", 0x20A020, false},
               {u"Blue disc", 0xD06020, true},          {u"橘色方塊", 0x2090F0, false},
               {u"<i>Purple</i> disc", 0x802080, true}, {u"Grey square", 0x808080, false}};
  constexpr Integer kCell = 300, kHeight = 330;
  std::unique_ptr<TBitmap> shot(NewShot(2 * kCell, kHeight));
  for (Integer i = 0; i < 2; ++i) {
    const Scene& sc = scenes[i];
    TForm* f = NewForm(kCell - 20, 40);
    f->SetBorderStyle(TFormBorderStyle::bsNone);
    f->SetLeft(100);
    f->SetTop(100);
    auto* p = new TVynImagePickerDropDown(f);
    p->SetParent(f);
    p->SetBounds(5, 8, 120, 30);
    p->SetLayout(sc.Layout);
    p->SetColumns(sc.Columns);
    for (const auto& it : items) {
      TImageItem* item = p->Items()->Add();
      item->SetCaption(it.Caption);
      Glyph(item->Image(), it.Color, it.Disc);
    }
    p->SetItemIndex(i == 0 ? 2 : 3);
    f->Show();
    p->SetFocus();
    p->ShowDropDown();
    Pump();
    // The item after the chosen one hot under the mouse.
    TCustomItemSelector* panel = p->ItemSelector()->SelectorPanel();
    TRect r;
    panel->GetItemRect(p->ItemIndex() + 1, r);
    MouseMove(panel->ClientToScreen(TPoint{r.Left + 5, r.Top + 5}));
    Label(*shot, i * kCell + 4, 4, sc.Title);
    const TPoint origin{f->Left() - 5, f->Top() - 24};
    GrabWindow(f->Handle(), *shot, origin, TPoint{i * kCell, 0});
    GrabWindow(p->DropDownForm()->Handle(), *shot, origin, TPoint{i * kCell, 0});
    p->HideDropDown(true);
    f->Free();
    Pump();
  }
  return Save(*shot, Folder + "/image-picker.png");
}
