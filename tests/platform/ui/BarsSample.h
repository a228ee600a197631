// A small form from its layout with a tool bar (images, captions beside
// them, a check button held down, a disabled button, a text button), a
// paint box drawing a page, and a status bar with four panels: the window
// layer's tests load it headless and under GTK.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Layout.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"

// The form class the layout names. The layout fills the component pointers by name through the
// published fields, and the handlers record into Clicked and Paints for the tests to inspect.
class TBarsForm : public TForm {
  DECLARE_CLASS(TBarsForm, TForm)
 public:
  explicit TBarsForm(TComponent* o) : TForm(o) {}
  TToolBar* ToolBar1 = nullptr;
  TToolButton* PrintButton = nullptr;
  TToolButton* Separator1 = nullptr;
  TToolButton* BoldButton = nullptr;
  TToolButton* SpellButton = nullptr;
  TToolButton* CloseButton = nullptr;
  TPaintBox* PaintBox1 = nullptr;
  TStatusBar* StatusBar1 = nullptr;
  TImageList* ImageList1 = nullptr;
  // The names of the buttons whose click handler ran, in order.
  std::vector<String> Clicked;
  // The number of times the paint box's handler has run.
  int Paints = 0;

  // All four buttons with an OnClick share this handler, so the sender's name tells them apart.
  void ToolButtonClick(TObject* Sender) { Clicked.push_back(static_cast<TComponent*>(Sender)->Name()); }
  // A page: white with a black frame and grey lines of text.
  void PaintBox1Paint(TObject*) {
    ++Paints;
    TCanvas* c = PaintBox1->Canvas();
    // Fills the whole box with the brush as it is on entry; the tests read this as cream at (3,
    // 3), outside the page.
    c->FillRect(TRect{0, 0, PaintBox1->Width(), PaintBox1->Height()});
    // Inset 10 horizontally and 8 vertically: the layout's 200 × 136 box gives {10, 8, 190, 128},
    // so (10, 8) lies on the black frame.
    const TRect page{10, 8, PaintBox1->Width() - 10, PaintBox1->Height() - 8};
    c->Brush()->SetColor(clWhite);
    c->Pen()->SetColor(clBlack);
    c->Rectangle(page);
    c->Brush()->SetColor(clGray);
    // Bars 3 pixels high every 8 pixels, from y = 18 while y + 3 < 120: 18, 26, … 114. Rows where
    // y is a multiple of 3 end 30 short instead of 10, so (15, 12) above the first bar is white.
    for (Integer y = page.Top + 10; y + 3 < page.Bottom - 8; y += 8)
      c->FillRect(TRect{page.Left + 10, y, page.Right - (y % 3 == 0 ? 30 : 10), y + 3});
  }
};

// Publishes the fields and handlers under the names the layout uses; a name missing here leaves
// the layout's reference to it unresolved.
inline void PublishBarsForm(TClassInfo& ci) {
  TClassBuilder<TBarsForm> b(ci);
  b.Field(u"ToolBar1", &TBarsForm::ToolBar1);
  b.Field(u"PrintButton", &TBarsForm::PrintButton);
  b.Field(u"Separator1", &TBarsForm::Separator1);
  b.Field(u"BoldButton", &TBarsForm::BoldButton);
  b.Field(u"SpellButton", &TBarsForm::SpellButton);
  b.Field(u"CloseButton", &TBarsForm::CloseButton);
  b.Field(u"PaintBox1", &TBarsForm::PaintBox1);
  b.Field(u"StatusBar1", &TBarsForm::StatusBar1);
  b.Field(u"ImageList1", &TBarsForm::ImageList1);
  b.Method(u"ToolButtonClick", &TBarsForm::ToolButtonClick);
  b.Method(u"PaintBox1Paint", &TBarsForm::PaintBox1Paint);
}

IMPLEMENT_CLASS_WITH(TBarsForm, TForm, PublishBarsForm)

inline constexpr char kBarsLayout[] = R"(object BarsForm: TBarsForm
  Left = 120
  Top = 100
  Caption = '工具列'
  ClientWidth = 360
  ClientHeight = 200
  Color = clBtnFace
  ShowHint = True
  object ToolBar1: TToolBar
    Height = 26
    AllowTextButtons = True
    DrawingStyle = dsGradient
    Images = ImageList1
    List = True
    ShowCaptions = True
    object PrintButton: TToolButton
      Caption = '&Print'
      Hint = 'Print|Prints the text'
      ImageIndex = 1
      OnClick = ToolButtonClick
    end
    object Separator1: TToolButton
      Width = 12
      Style = tbsDivider
    end
    object BoldButton: TToolButton
      Caption = '&Bold'
      Down = True
      ImageIndex = 0
      Style = tbsCheck
      OnClick = ToolButtonClick
    end
    object SpellButton: TToolButton
      Caption = '&Spell'
      Enabled = False
      ImageIndex = 2
      OnClick = ToolButtonClick
    end
    object CloseButton: TToolButton
      Caption = '&Close'
      Style = tbsTextButton
      OnClick = ToolButtonClick
    end
  end
  object PaintBox1: TPaintBox
    Left = 16
    Top = 36
    Width = 200
    Height = 136
    Color = clCream
    OnPaint = PaintBox1Paint
  end
  object StatusBar1: TStatusBar
    Panels = <
      item
        Text = '就緒 Ready'
        Width = 220
      end
      item
        Alignment = taCenter
        Text = 'CAP'
        Width = 44
      end
      item
        Bevel = pbRaised
        Text = 'NUM'
        Width = 44
      end
      item
        Bevel = pbNone
        Width = 18
      end>
  end
  object ImageList1: TImageList
  end
end
)";

// Registers the form's class and layout (once) and makes the form, its
// image list filled: a bold "B" square, a printer, a spelling tick.
inline TBarsForm* MakeBarsForm() {
  // Tests call this repeatedly, but the layout and class are registered only once per process.
  static bool registered = false;
  if (!registered) {
    // sizeof - 1 leaves out the terminating NUL of the literal.
    RegisterLayoutData(kBarsLayout, sizeof(kBarsLayout) - 1, u"BarsForm.layout");
    RegisterClasses({TBarsForm::StaticClass()});
    registered = true;
  }
  TBarsForm* f = nullptr;
  Application->CreateForm(f);
  // The images are added in this order, so image 0 (used by BoldButton) is blue, 1 (PrintButton)
  // grey and 2 (SpellButton) green.
  const TColor fills[] = {static_cast<TColor>(RGB(40, 60, 160)), static_cast<TColor>(RGB(90, 90, 90)),
                          static_cast<TColor>(RGB(20, 140, 40))};
  for (TColor fill : fills) {
    TBitmap bmp;
    bmp.SetSize(16, 16);
    TCanvas* c = bmp.Canvas();
    // Fuchsia is the mask colour passed to AddMasked, so the 2- to 3-pixel border around each
    // square drawn here is transparent.
    c->Brush()->SetColor(clFuchsia);
    c->FillRect(TRect{0, 0, 16, 16});
    c->Brush()->SetColor(fill);
    c->FillRect(TRect{2, 3, 14, 13});
    c->Brush()->SetColor(clWhite);
    c->FillRect(TRect{5, 6, 11, 10});
    f->ImageList1->AddMasked(&bmp, clFuchsia);
  }
  return f;
}
