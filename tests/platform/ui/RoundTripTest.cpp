// A user's round trip through a real form: built from its layout, Chinese
// typed into an edit through the input method, a timer firing on the
// clock and repainting, the modal form closed by its OK button's modal
// result, and the pixels the user would see.
#include "UiTestControls.h"
#include "platform/core/Layout.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdButtons.h"
#include "platform/ui/StdCtrls.h"

namespace {

// Form type named by the layout's header line. Loading the layout is expected to fill the pointer
// fields, which the test asserts are non-null after CreateForm, and to hook the two handlers named
// in it.
class TSearchForm : public TForm {
  DECLARE_CLASS(TSearchForm, TForm)
 public:
  explicit TSearchForm(TComponent* o) : TForm(o) {}
  TEdit* KeywordEdit = nullptr;
  TButton* OkButton = nullptr;
  TButton* CancelButton = nullptr;
  TShape* Signal = nullptr;
  TTimer* BlinkTimer = nullptr;
  // Ticks counts timer firings (expected 1) and Changes counts OnChange calls (expected one per
  // committed character).
  Integer Ticks = 0;
  Integer Changes = 0;

  void KeywordEditChange(TObject*) { ++Changes; }
  // Fires at most once: it turns Signal from the layout's clRed to lime, so a later repaint shows
  // it ran, then disables the timer so further clock advances add no ticks.
  void BlinkTimerTimer(TObject*) {
    ++Ticks;
    Signal->Brush()->SetColor(clLime);
    BlinkTimer->SetEnabled(false);
  }
};

// The strings given here must match the object names and the OnChange and OnTimer values written
// in kSearchLayout.
void PublishSearchForm(TClassInfo& ci) {
  TClassBuilder<TSearchForm> b(ci);
  b.Field(u"KeywordEdit", &TSearchForm::KeywordEdit);
  b.Field(u"OkButton", &TSearchForm::OkButton);
  b.Field(u"CancelButton", &TSearchForm::CancelButton);
  b.Field(u"Signal", &TSearchForm::Signal);
  b.Field(u"BlinkTimer", &TSearchForm::BlinkTimer);
  b.Method(u"KeywordEditChange", &TSearchForm::KeywordEditChange);
  b.Method(u"BlinkTimerTimer", &TSearchForm::BlinkTimerTimer);
}
IMPLEMENT_CLASS_WITH(TSearchForm, TForm, PublishSearchForm)

const char kSearchLayout[] = R"(object SearchForm: TSearchForm
  Caption = '客戶搜尋'
  ClientWidth = 320
  ClientHeight = 140
  Color = clBtnFace
  Position = poMainFormCenter
  object KeywordEdit: TEdit
    Left = 10
    Top = 10
    Width = 200
    Height = 24
    TabOrder = 0
    OnChange = KeywordEditChange
  end
  object Signal: TShape
    Left = 230
    Top = 10
    Width = 24
    Height = 24
    Brush.Color = clRed
    Pen.Color = clBlack
  end
  object OkButton: TButton
    Left = 150
    Top = 100
    Width = 75
    Height = 25
    Caption = '確定'
    Default = True
    ModalResult = 1
    TabOrder = 1
  end
  object CancelButton: TButton
    Left = 235
    Top = 100
    Width = 75
    Height = 25
    Caption = '取消'
    Cancel = True
    ModalResult = 2
    TabOrder = 2
  end
  object BlinkTimer: TTimer
    Interval = 500
    OnTimer = BlinkTimerTimer
  end
end
)";

class RoundTripTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    RegisterClass(TSearchForm::StaticClass());
    // The function-local static makes the layout data register once per test process, while the
    // class is registered in every SetUp.
    static bool registered = false;
    if (!registered) {
      // sizeof minus one leaves out the array's terminating NUL.
      RegisterLayoutData(kSearchLayout, sizeof(kSearchLayout) - 1, u"SearchForm.layout");
      registered = true;
    }
  }
  // Pixels inside a control's client area that are not the colour given.
  int inkedPixels(TControl* c, COLORREF background) {
    // Counts every client pixel unlike the background, so an empty edit sampled against its own
    // background gives 0.
    int n = 0;
    for (int y = 0; y < c->ClientHeight(); ++y)
      for (int x = 0; x < c->ClientWidth(); ++x) n += pixel(c, x, y) != background;
    return n;
  }
};

TEST_F(RoundTripTest, LayoutFormTakesChineseTimerAndClosesWithItsButton) {
  // The shown main form is where activation must return once the modal form closes, as the last
  // assertion checks.
  TForm* main = newForm(600, 400);
  show(main);
  TSearchForm* f = nullptr;
  Application->CreateForm(f);
  ASSERT_NE(f->KeywordEdit, nullptr);
  ASSERT_NE(f->OkButton, nullptr);
  EXPECT_EQ(f->OkButton->ModalResult(), mrOk);
  EXPECT_TRUE(f->OkButton->Default());

  COLORREF signalBefore = 0, signalAfter = 0, face = 0, editBack = 0;
  int editInkBefore = 0, editInkAfter = 0;
  bool editFocused = false;
  // ShowModal below does not return until the form closes, so the input and pixel samples are
  // scheduled through whenModal to run in its loop, in the order listed: type, advance the clock
  // by the timer's 500 ms Interval, then sample and click OK.
  whenModal(f, {[&] {
                  // The first control in tab order has the focus; the input
                  // method commits the characters.
                  editFocused = GetFocus() == f->KeywordEdit->Handle();
                  // The edit's own background, taken before typing, is the reference both ink
                  // counts compare against.
                  editBack = pixel(f->KeywordEdit, 3, 3);
                  editInkBefore = inkedPixels(f->KeywordEdit, editBack);
                  signalBefore = pixel(f->Signal, 12, 12);
                  // Four characters committed, one OnChange each, which gives Changes == 4.
                  imeCommit(u"新細明體");
                },
                [&] { advance(500); },
                [&] {
                  // Lets the due timer message and the paint it causes run before Signal is
                  // sampled.
                  pump();
                  signalAfter = pixel(f->Signal, 12, 12);
                  // The point (5, 60) lies left of the edit (x from 10) and between the edit's
                  // bottom (34) and the buttons' top (100), so it shows the form's own clBtnFace.
                  face = pixel(f, 5, 60);
                  editInkAfter = inkedPixels(f->KeywordEdit, editBack);
                  // OK carries ModalResult 1, which ends ShowModal with mrOk.
                  click(f->OkButton);
                }});
  EXPECT_EQ(f->ShowModal(), mrOk);
  EXPECT_TRUE(editFocused);
  EXPECT_EQ(f->KeywordEdit->Text(), u"新細明體");
  EXPECT_EQ(f->Changes, 4);  // one change per committed character
  EXPECT_EQ(f->Ticks, 1);
  EXPECT_EQ(editBack, ColorToRGB(clWindow));
  EXPECT_EQ(editInkBefore, 0);
  EXPECT_GT(editInkAfter, 20);  // the characters are drawn
  EXPECT_EQ(signalBefore, RGB(255, 0, 0));
  EXPECT_EQ(signalAfter, RGB(0, 255, 0));  // repainted after the timer
  EXPECT_EQ(face, ColorToRGB(clBtnFace));
  EXPECT_FALSE(f->Visible());
  EXPECT_EQ(GetActiveWindow(), main->Handle());
}

// Enter reaches the Default button (mrOk) and Escape the Cancel button (mrCancel).
TEST_F(RoundTripTest, EnterAndEscapeCloseThroughTheDefaultAndCancelButtons) {
  TForm* main = newForm(600, 400);
  show(main);
  TSearchForm* f = nullptr;
  Application->CreateForm(f);
  struct Case {
    Word key;
    TModalResult want;
  };
  // The same form is shown modally for each case and not recreated, so its edit keeps the text
  // from before.
  for (const Case& c : {Case{VK_RETURN, mrOk}, Case{VK_ESCAPE, mrCancel}}) {
    whenModal(f, {[&] {
      imeCommit(u"王");
      key(c.key);
    }});
    EXPECT_EQ(f->ShowModal(), c.want) << c.key;
  }
  // One character committed per showing, kept across both, gives two.
  EXPECT_EQ(f->KeywordEdit->Text(), u"王王");
}

}  // namespace
