// A sheet to draw menu items on, for tests that probe their look by pixel:
// a popup menu the items belong to (freed with the sheet), an optional
// image list of one 16 x 16 lime image, and a white bitmap of Width x
// Height each drawing starts from.
//
//   MenuItemSheet sheet(200, 24);
//   TMenuItem* i = sheet.Item<TMenuItem>(u"排序");
//   sheet.GiveImages();
//   sheet.Draw([&](TCanvas* c, TRect r) { i->DrawStandard(c, r, {}); });
//   EXPECT_EQ(sheet.At(9, 12), clLime);
#pragma once

#include <memory>

#include "platform/graphics/Graphics.h"
#include "platform/ui/Menus.h"

class MenuItemSheet {
 public:
  MenuItemSheet(Integer AWidth, Integer AHeight)
      : Width(AWidth), Height(AHeight), owner_(std::make_unique<TComponent>(nullptr)) {
    Menu = new TPopupMenu(owner_.get());
    Bitmap.SetSize(AWidth, AHeight);
  }

  template <class T>
  T* Item(const String& Caption) {
    auto* i = new T(owner_.get());
    i->SetCaption(Caption);
    Menu->Items()->Add(i);
    return i;
  }
  // Gives the menu an image list holding one 16 x 16 lime image.
  void GiveImages() {
    auto* images = new TImageList(owner_.get());
    images->SetWidth(16);
    images->SetHeight(16);
    TBitmap lime;
    lime.SetSize(16, 16);
    lime.Canvas()->Brush()->SetColor(clLime);
    lime.Canvas()->FillRect(TRect{0, 0, 16, 16});
    images->AddMasked(&lime, clNone);
    Menu->SetImages(images);
  }
  // Clears the bitmap to white, then draws on the whole of it.
  template <class F>
  void Draw(F&& Drawing) {
    Bitmap.Canvas()->Brush()->SetColor(clWhite);
    Bitmap.Canvas()->FillRect(TRect{0, 0, Width, Height});
    Drawing(Bitmap.Canvas(), TRect{0, 0, Width, Height});
  }
  TColor At(Integer X, Integer Y) { return Bitmap.Canvas()->Pixels(X, Y); }
  // Pixels of that colour in the columns [X0, X1).
  Integer Count(Integer X0, Integer X1, TColor Colour) {
    Integer n = 0;
    for (Integer x = X0; x < X1; ++x)
      for (Integer y = 0; y < Height; ++y) n += At(x, y) == Colour;
    return n;
  }

  const Integer Width, Height;
  TPopupMenu* Menu = nullptr;
  TBitmap Bitmap;

 private:
  std::unique_ptr<TComponent> owner_;
};
