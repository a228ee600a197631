// Canvases and fonts of controls: painting through the control canvas
// (window and graphic controls, the form's OnPaint), drawing outside
// painting, and fonts following the parent's until set.
#include "UiTestControls.h"
#include "platform/core/Layout.h"
#include "platform/core/TypInfo.h"

namespace {

// A window control that fills its client area with Fill and draws a black line along the top row.
// Fill is public so a test can change it before a repaint.
class TCanvasPainter : public TCustomControl {
 public:
  explicit TCanvasPainter(TComponent* o) : TCustomControl(o) {}
  TColor Fill = clLime;

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(Fill);
    Canvas()->FillRect(ClientRect());
    Canvas()->Pen()->SetColor(clBlack);
    Canvas()->MoveTo(0, 0);
    Canvas()->LineTo(10, 0);
  }
};

// A control without its own window that fills its client area with fuchsia.
class TGraphicPainter : public TGraphicControl {
 public:
  explicit TGraphicPainter(TComponent* o) : TGraphicControl(o) {}

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(clFuchsia);
    Canvas()->FillRect(ClientRect());
  }
};

class CanvasTest : public UiFixture {};

TEST_F(CanvasTest, ControlsPaintThroughTheirCanvas) {
  TForm* f = newForm(200, 120);
  auto* w = Create<TCanvasPainter>(f);
  w->SetBounds(10, 10, 50, 30);
  w->SetParent(f);
  auto* g = Create<TGraphicPainter>(f);
  g->SetBounds(100, 10, 20, 20);
  g->SetParent(f);
  struct TOnPaint : TObject {
    void Paint(TObject* s) {
      TCanvas* c = static_cast<TCustomForm*>(s)->Canvas();
      c->Brush()->SetColor(clNavy);
      c->FillRect({150, 80, 160, 90});
    }
  } op;
  // The handler object lives on the stack for the whole test, and the form paints while the test
  // runs.
  f->OnPaint = TNotifyEvent(&op, &TOnPaint::Paint);
  show(f);
  EXPECT_EQ(pixel(w, 20, 20), ColorToRGB(clLime));
  EXPECT_EQ(pixel(w, 5, 0), ColorToRGB(clBlack));
  EXPECT_EQ(pixel(w, 10, 0), ColorToRGB(clLime));  // the line's last pixel is left out
  EXPECT_EQ(pixel(g, 0, 0), ColorToRGB(clFuchsia));
  EXPECT_EQ(pixel(g, 19, 19), ColorToRGB(clFuchsia));
  // One pixel to the left of the graphic control at x = 100, so only the form's own background
  // shows there.
  EXPECT_EQ(pixel(f, 99, 15), ColorToRGB(clBtnFace));
  EXPECT_EQ(pixel(f, 155, 85), ColorToRGB(clNavy));
}

TEST_F(CanvasTest, DrawingOutsidePaintingGoesStraightToTheWindow) {
  TForm* f = newForm(200, 120);
  auto* w = Create<TCanvasPainter>(f);
  w->SetBounds(10, 10, 50, 30);
  w->SetParent(f);
  show(f);
  // A window control's canvas outside WM_PAINT.
  w->Canvas()->Brush()->SetColor(clRed);
  w->Canvas()->FillRect({0, 0, 5, 5});
  // Each draw outside painting is followed by FreeDeviceContexts before its pixels are read.
  FreeDeviceContexts();
  EXPECT_EQ(pixel(w, 2, 2), ColorToRGB(clRed));
  // Clipped to the control: drawing past its edge leaves the form alone.
  w->Canvas()->FillRect({40, 20, 80, 60});
  FreeDeviceContexts();
  EXPECT_EQ(pixel(f, 65, 35), ColorToRGB(clBtnFace));
}

// A control reading its own pixels outside painting (a colour picked
// under the mouse) gets what the window shows: its paint, a child window
// over it, and what was drawn outside painting; a point outside reads
// nothing.
TEST_F(CanvasTest, PixelsOfAControlsCanvasReadWhatTheWindowShows) {
  TForm* f = newForm(200, 120);
  auto* w = Create<TCanvasPainter>(f);
  w->SetBounds(10, 10, 60, 40);
  w->SetParent(f);
  // The child covers the parent's area from (30, 20) to (40, 30), so (35, 25) falls on it.
  auto* child = Create<TCanvasPainter>(f);
  child->Fill = clNavy;
  child->SetBounds(30, 20, 10, 10);
  child->SetParent(w);
  show(f);
  TCanvas* c = w->Canvas();
  EXPECT_EQ(c->Pixels(20, 10), clLime);
  EXPECT_EQ(c->Pixels(5, 0), clBlack);
  EXPECT_EQ(c->Pixels(35, 25), clNavy);  // the child's pixels, as shown
  c->SetPixels(50, 30, clRed);
  EXPECT_EQ(c->Pixels(50, 30), clRed);
  // Both points lie outside the control's 60-pixel width (0 to 59): one to the left, one just past
  // the right edge.
  EXPECT_EQ(c->Pixels(-1, 5), static_cast<TColor>(CLR_INVALID));
  EXPECT_EQ(c->Pixels(60, 5), static_cast<TColor>(CLR_INVALID));
  // After a repaint it reads the new look.
  w->Fill = clYellow;
  w->Invalidate();
  pump();
  // The repaint drew over the red pixel, so the canvas reads the new fill.
  EXPECT_EQ(c->Pixels(50, 30), clYellow);
  FreeDeviceContexts();
}

TEST_F(CanvasTest, FontsFollowTheParentUntilSet) {
  TForm* f = newForm();
  TBox* box = Place<TBox>(f, 0, 0, 150, 100);
  TProbe* inner = Place<TProbe>(box, 5, 5, 50, 20);
  TProbe* own = Place<TProbe>(box, 5, 35, 50, 20);
  own->Font()->SetName(u"Arial");
  EXPECT_FALSE(own->ParentFont());
  f->Font()->SetName(u"新細明體");
  f->Font()->SetHeight(-15);
  EXPECT_EQ(box->Font()->Name(), u"新細明體");
  EXPECT_EQ(inner->Font()->Name(), u"新細明體");
  EXPECT_EQ(inner->Font()->Height(), -15);
  EXPECT_TRUE(inner->ParentFont());
  EXPECT_EQ(own->Font()->Name(), u"Arial");
  // Setting ParentFont back makes the control take its parent's font again, replacing Arial.
  own->SetParentFont(true);
  EXPECT_EQ(own->Font()->Name(), u"新細明體");
  // Colours follow the same way.
  box->SetColor(clYellow);
  EXPECT_EQ(inner->Color(), clYellow);
  inner->SetColor(clAqua);
  box->SetColor(clGreen);
  // Once inner has a colour of its own, ParentColor is false and the box's later colour no longer
  // reaches it.
  EXPECT_EQ(inner->Color(), clAqua);
  EXPECT_FALSE(inner->ParentColor());
}

// A form class the font layout can name; Probe1 is published so the layout's child is assigned to
// it.
class TFontForm : public TForm {
  DECLARE_CLASS(TFontForm, TForm)
 public:
  explicit TFontForm(TComponent* o) : TForm(o) {}
  TProbe* Probe1 = nullptr;
};
void PublishFontForm(TClassInfo& ci) {
  TClassBuilder<TFontForm> b(ci);
  b.Field(u"Probe1", &TFontForm::Probe1);
}
IMPLEMENT_CLASS_WITH(TFontForm, TForm, PublishFontForm)

const char kFontLayout[] = R"(object FontForm: TFontForm
  Font.Name = '新細明體'
  Font.Height = -15
  object Probe1: TProbe
    Left = 8
    Top = 8
    Width = 60
    Height = 20
  end
end
)";

TEST_F(CanvasTest, LayoutSetsTheFormFontAndChildrenTakeIt) {
  // Registering the classes is repeated on every run, while the layout data is registered only
  // once through the static guard.
  RegisterClasses({TProbe::StaticClass(), TFontForm::StaticClass()});
  static bool registered = false;
  if (!registered) {
    RegisterLayoutData(kFontLayout, sizeof(kFontLayout) - 1, u"FontForm.layout");
    registered = true;
  }
  TFontForm* f = loadForm<TFontForm>();
  EXPECT_EQ(f->Font()->Name(), u"新細明體");
  EXPECT_EQ(f->Probe1->Font()->Name(), u"新細明體");
  EXPECT_EQ(f->Probe1->Font()->Height(), -15);
}

TEST_F(CanvasTest, DrawTextFlagsFollowTheControlsReadingOrder) {
  struct Case {
    TBiDiMode mode;
    Integer flags, want;
  };
  // Left to right leaves the flags as they are. Right to left swaps LEFT and RIGHT, leaves CENTER,
  // and adds RTLREADING. NoAlign and ReadingOnly add RTLREADING but keep the alignment.
  const Case cases[] = {
      {TBiDiMode::bdLeftToRight, DT_LEFT | DT_WORDBREAK, DT_LEFT | DT_WORDBREAK},
      {TBiDiMode::bdLeftToRight, DT_RIGHT, DT_RIGHT},
      {TBiDiMode::bdRightToLeft, DT_LEFT | DT_WORDBREAK, DT_RIGHT | DT_WORDBREAK | DT_RTLREADING},
      {TBiDiMode::bdRightToLeft, DT_RIGHT, DT_LEFT | DT_RTLREADING},
      {TBiDiMode::bdRightToLeft, DT_CENTER, DT_CENTER | DT_RTLREADING},
      {TBiDiMode::bdRightToLeftNoAlign, DT_LEFT, DT_LEFT | DT_RTLREADING},
      {TBiDiMode::bdRightToLeftReadingOnly, DT_RIGHT, DT_RIGHT | DT_RTLREADING},
  };
  TForm* f = newForm();
  auto* c = new TCanvasPainter(f);
  c->SetParent(f);
  for (const Case& k : cases) {
    c->SetBiDiMode(k.mode);
    EXPECT_EQ(c->DrawTextBiDiModeFlags(k.flags), k.want) << static_cast<int>(k.mode) << " " << k.flags;
  }
}

}  // namespace
