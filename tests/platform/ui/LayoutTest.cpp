// Forms from their layouts: classes made by name, published properties
// and events set, fields wired; and the round trip a user makes: a modal
// form from its layout, Chinese typed through the input method, a timer
// firing on the clock, a button's modal result closing it, its pixels.
#include "UiTestControls.h"
#include "platform/core/Layout.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/ExtCtrls.h"
#include "tests/support/TempFolder.h"

namespace {

// A probe that, when clicked, hands its ModalResult to its parent form unless the value is mrNone;
// setting the form's modal result is what ends ShowModal below.
class TLayoutButton : public TProbe {
  DECLARE_CLASS(TLayoutButton, TProbe)
 public:
  explicit TLayoutButton(TComponent* o) : TProbe(o) {}
  TModalResult ModalResult = mrNone;

 protected:
  void Click() override {
    TProbe::Click();
    if (ModalResult != mrNone)
      if (TCustomForm* f = GetParentForm(this)) f->SetModalResult(ModalResult);
  }
};

// The class the layout makes: its published fields receive the components the layout names, and
// its published methods are the handlers named in the layout's On... lines.
class TFormSample : public TForm {
  DECLARE_CLASS(TFormSample, TForm)
 public:
  explicit TFormSample(TComponent* o) : TForm(o) {}
  TProbe* Probe1 = nullptr;
  TLayoutButton* OkButton = nullptr;
  TTimer* Timer1 = nullptr;
  TSwatch* Swatch1 = nullptr;
  std::vector<std::string> Log;
  String Typed;
  Integer Ticks = 0;

  // Logs whether Probe1 was already wired when OnCreate ran; the test expects that it was.
  void FormCreate(TObject*) { Log.push_back(Probe1 ? "create with Probe1" : "create without Probe1"); }
  void FormActivate(TObject*) { Log.push_back("activate"); }
  void Probe1KeyPress(TObject*, Char& Key) { Typed += Key; }
  void Timer1Timer(TObject*) {
    ++Ticks;
    // Disabled after its first tick, so Ticks stays at 1 however long the clock runs.
    Timer1->SetEnabled(false);
  }
};

// The getter and setter that the published ModalResult property goes through.
TModalResult GetResult(TLayoutButton* b) { return b->ModalResult; }
void SetResult(TLayoutButton* b, TModalResult v) { b->ModalResult = v; }

void PublishButton(TClassInfo& ci) {
  TClassBuilder<TLayoutButton> b(ci);
  // The default of 0 is mrNone.
  b.Property(u"ModalResult", &GetResult, &SetResult).Default(0);
}

void PublishSample(TClassInfo& ci) {
  TClassBuilder<TFormSample> b(ci);
  // Each field is set to the component the layout creates under the same name.
  b.Field(u"Probe1", &TFormSample::Probe1);
  b.Field(u"OkButton", &TFormSample::OkButton);
  b.Field(u"Timer1", &TFormSample::Timer1);
  b.Field(u"Swatch1", &TFormSample::Swatch1);
  // These names are matched against the event values in the layout; OnCreate = FormCreate binds to
  // this method.
  b.Method(u"FormCreate", &TFormSample::FormCreate);
  b.Method(u"FormActivate", &TFormSample::FormActivate);
  b.Method(u"Probe1KeyPress", &TFormSample::Probe1KeyPress);
  b.Method(u"Timer1Timer", &TFormSample::Timer1Timer);
}

IMPLEMENT_CLASS_WITH(TLayoutButton, TProbe, PublishButton)
IMPLEMENT_CLASS_WITH(TFormSample, TForm, PublishSample)

const char kLayout[] = R"(object FormSample: TFormSample
  Left = 100
  Top = 80
  Caption = '客戶搜尋'
  ClientWidth = 320
  ClientHeight = 200
  Color = clWhite
  Position = poScreenCenter
  OnCreate = FormCreate
  OnActivate = FormActivate
  object Probe1: TProbe
    Left = 10
    Top = 10
    Width = 80
    Height = 30
    TabOrder = 1
    Cursor = crHandPoint
    Hint = 'Keyword|Type a keyword'
    ShowHint = True
    OnKeyPress = Probe1KeyPress
  end
  object OkButton: TLayoutButton
    Left = 230
    Top = 160
    Width = 80
    Height = 30
    Anchors = [akRight, akBottom]
    TabOrder = 0
    ModalResult = 1
  end
  object Swatch1: TSwatch
    Left = 100
    Top = 10
    Width = 20
    Height = 20
  end
  object Timer1: TTimer
    Interval = 250
    OnTimer = Timer1Timer
  end
end
)";

class LayoutTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // Registered so that the class names in the layout can be made by name.
    RegisterClasses({TProbe::StaticClass(), TLayoutButton::StaticClass(), TSwatch::StaticClass(),
                     TFormSample::StaticClass()});
    // Every test runs SetUp, but only the first one in the process registers the layout data.
    static bool registered = false;
    if (!registered) {
      // sizeof minus one leaves out the terminating NUL.
      RegisterLayoutData(kLayout, sizeof(kLayout) - 1, u"FormSample.layout");
      registered = true;
    }
  }
};

TEST_F(LayoutTest, FormIsBuiltFromItsLayout) {
  TFormSample* f = loadForm<TFormSample>();
  ASSERT_NE(f->Probe1, nullptr);
  ASSERT_NE(f->OkButton, nullptr);
  EXPECT_EQ(f->Log, (std::vector<std::string>{"create with Probe1"}));
  EXPECT_EQ(f->Caption(), u"客戶搜尋");
  EXPECT_EQ(f->ClientWidth(), 320);
  EXPECT_EQ(f->ClientHeight(), 200);
  EXPECT_EQ(f->Probe1->Parent(), f);
  EXPECT_EQ(f->Probe1->Cursor(), crHandPoint);
  EXPECT_EQ(f->Probe1->Hint(), u"Keyword|Type a keyword");
  EXPECT_EQ(f->OkButton->TabOrder(), 0);
  EXPECT_EQ(f->Probe1->TabOrder(), 1);
  EXPECT_EQ(f->Timer1->Interval(), 250u);
  // The first form created becomes the main form.
  EXPECT_EQ(Application->MainForm(), f);
  EXPECT_EQ(GetEnumProp(f, u"Position"), u"poScreenCenter");
  // Centred on the screen when shown.
  show(f);
  RECT r;
  GetWindowRect(f->Handle(), &r);
  // Centred on a 1920 by 1080 screen.
  EXPECT_EQ(r.Left, (1920 - f->Width()) / 2);
  EXPECT_EQ(r.Top, (1080 - f->Height()) / 2);
  // Anchored to the right and bottom: follows a resize.
  f->SetClientWidth(420);
  f->SetClientHeight(260);
  // Before the resize, the button sat 10 px from the right edge (320-230-80) and 10 px from the
  // bottom (200-160-30); with a 420 by 260 client area the same gaps give left 330 and top 220.
  EXPECT_EQ(f->OkButton->Left(), 330);
  EXPECT_EQ(f->OkButton->Top(), 220);
}

TEST_F(LayoutTest, ModalFormFromItsLayoutTakesChineseTimerAndModalResult) {
  TForm* main = newForm();
  show(main);
  TFormSample* f = nullptr;
  // Creates the form from its registered layout and stores it in f.
  Application->CreateForm(f);
  // These steps run inside the modal loop: type through the input method, let 250 ms pass so the
  // timer fires once, then click OK, whose ModalResult of 1 is mrOk.
  whenModal(f, {[&] {
                  f->Probe1->SetFocus();
                  imeCommit(u"新細明體");
                },
                [&] { advance(250); },
                [&] { click(f->OkButton); }});
  f->Swatch1->Fill = RGB(12, 34, 56);
  EXPECT_EQ(f->ShowModal(), mrOk);
  EXPECT_EQ(f->Typed, u"新細明體");
  EXPECT_EQ(f->Ticks, 1);
  // The form and its controls painted as expected while it was up.
  show(f);
  // White, from the layout's Color = clWhite.
  EXPECT_EQ(pixel(f, 5, 100), RGB(255, 255, 255));
  EXPECT_EQ(pixel(f->Probe1, 3, 3), RGB(0, 128, 255));
  EXPECT_EQ(pixel(f->Swatch1, 3, 3), RGB(12, 34, 56));
  testsupport::TempFolder dir("ferrowick-ui-layout");
  EXPECT_TRUE(screenshot(f, dir.File(u"layout.png")));
}

TEST_F(LayoutTest, HintOfTheControlUnderThePointerShowsAfterThePause) {
  TFormSample* f = loadForm<TFormSample>();
  show(f);
  struct THint : TObject {
    String shown;
    String longHint;
    void OnShowHint(String& s, bool& can, THintInfo& info) {
      shown = s;
      can = true;
      (void)info;
    }
    void OnHint(TObject*) { longHint = Application->Hint(); }
  } h;
  Application->OnShowHint = TShowHintEvent(&h, &THint::OnShowHint);
  Application->OnHint = TNotifyEvent(&h, &THint::OnHint);
  mouseMove(f->Probe1, {5, 5});
  mouseMove(f->Probe1, {6, 6});
  // The hint splits at '|', and the long part after it becomes Application->Hint as soon as the
  // pointer moves over the control.
  EXPECT_EQ(h.longHint, u"Type a keyword");
  // With the pointer resting on Probe1, nothing shows 10 ms before HintPause; 10 ms after it, the
  // hint shows.
  advance(Application->HintPause() - 10);
  EXPECT_TRUE(h.shown.empty());
  advance(20);
  // The short part before '|' is what the hint window shows.
  EXPECT_EQ(h.shown, u"Keyword");
  ASSERT_NE(Application->HintWindow(), nullptr);
  THintWindow* hintWnd = Application->HintWindow();
  HWND hw = hintWnd->Handle();
  EXPECT_TRUE(IsWindowVisible(hw));
  // Sized for its text, below the pointer, and showing the text.
  TRect one = hintWnd->CalcHintRect(1000, u"Keyword", nullptr);
  TRect two = hintWnd->CalcHintRect(1000, u"Keyword Keyword", nullptr);
  EXPECT_GT(two.Width(), one.Width());
  // The window is as wide as CalcHintRect gives for its text; a longer text gives a wider
  // rectangle.
  EXPECT_EQ(hintWnd->Width(), one.Width());
  RECT hr;
  GetWindowRect(hw, &hr);
  EXPECT_GT(hr.Top, f->Probe1->ClientToScreen({6, 6}).Y);
  int inked = 0;
  for (int y = 0; y < hintWnd->ClientHeight(); ++y)
    for (int x = 0; x < hintWnd->ClientWidth(); ++x) inked += pixel(hintWnd, x, y) == ColorToRGB(clInfoText);
  // Counts pixels in the hint text colour; more than five means the text was drawn.
  EXPECT_GT(inked, 5);
  EXPECT_NE(GetActiveWindow(), hw);  // never activated
  advance(Application->HintHidePause() + 10);
  // Hidden once HintHidePause has passed.
  EXPECT_FALSE(IsWindowVisible(hw));
}

}  // namespace

namespace {

class TFramedForm : public TForm {
  DECLARE_CLASS(TFramedForm, TForm)
 public:
  explicit TFramedForm(TComponent* o) : TForm(o) {}
  TFrame* Frame1 = nullptr;
};
void PublishFramedForm(TClassInfo& ci) {
  TClassBuilder<TFramedForm> b(ci);
  b.Field(u"Frame1", &TFramedForm::Frame1);
}
IMPLEMENT_CLASS_WITH(TFramedForm, TForm, PublishFramedForm)

const char kFramedLayout[] = R"(object FramedForm: TFramedForm
  ClientWidth = 300
  ClientHeight = 200
  object Frame1: TFrame
    Left = 10
    Top = 10
    Width = 200
    Height = 100
    object Probe1: TProbe
      Left = 5
      Top = 5
      Width = 50
      Height = 20
    end
  end
end
)";

class FrameLayoutTest : public UiFixture {};

// What a frame holds is the frame's: found by name in the frame, placed in
// it, and freed with it.
TEST_F(FrameLayoutTest, AFrameOwnsWhatIsPlacedInIt) {
  RegisterClasses({TFramedForm::StaticClass(), TProbe::StaticClass()});
  auto* f = new TFramedForm(Application);
  ReadLayout(f, kFramedLayout, u"FramedForm.layout");
  ASSERT_NE(f->Frame1, nullptr);
  EXPECT_TRUE(f->Frame1->InheritsFrom(u"TCustomFrame"));
  TComponent* probe = f->Frame1->FindComponent(u"Probe1");
  ASSERT_NE(probe, nullptr);
  // Probe1 belongs to the frame, so the form's own search does not find it.
  EXPECT_EQ(f->FindComponent(u"Probe1"), nullptr);
  EXPECT_EQ(static_cast<TControl*>(probe)->Parent(), f->Frame1);
  show(f);
  EXPECT_TRUE(static_cast<TWinControl*>(probe)->HandleAllocated());
  f->Frame1->Free();
  // Frame1 was the form's only component, so freeing it leaves none.
  EXPECT_EQ(f->ComponentCount(), 0);
  f->Free();
}

}  // namespace
