// What an activated popup (a drop-down's window) needs of the window layer:
// the class's drop shadow at each showing, the sizing loop kept within the
// window's constraints, the popup closing on a press outside every window
// of the program, the owner's caption left active, no exit for the
// owner's focused control, and custom controls and forms painting into
// the DC that WM_PAINT carries.
#include "UiTestControls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace {

// A borderless form owned by another's window, as a drop-down's window is.
class TOwnedPopup : public TForm {
 public:
  TOwnedPopup(TComponent* AOwner, Integer Dummy) : TForm(AOwner, Dummy) {}
  HWND OwnerWindow = 0;

 protected:
  void CreateParams(TCreateParams& Params) override {
    TForm::CreateParams(Params);
    Params.WndParent = OwnerWindow;
  }
};

class PopupActivationTest : public UiFixture {
 protected:
  TForm* owner = nullptr;
  TOwnedPopup* popup = nullptr;
  TEdit* edit = nullptr;
  void SetUp() override {
    UiFixture::SetUp();
    owner = newForm(300, 200);
    edit = new TEdit(owner);
    edit->SetParent(owner);
    edit->SetBounds(10, 10, 100, 21);
    show(owner);
    edit->SetFocus();
    pump();
    popup = TForm::CreateNew<TOwnedPopup>(owner);
    popup->OwnerWindow = owner->Handle();
    popup->SetBorderStyle(TFormBorderStyle::bsNone);
    popup->SetBounds(200, 200, 120, 80);
  }
  const ui::THeadlessBackend::TWindowInfo* info(TCustomForm* f) { return headless().WindowInfo(f->Handle()); }
};

TEST_F(PopupActivationTest, TheClassStyleInForceAtEachShowingDecidesTheShadow) {
  HWND h = popup->Handle();
  const DWORD style = GetClassLongW(h, GCL_STYLE);
  ASSERT_FALSE(style & CS_DROPSHADOW);
  popup->Show();
  EXPECT_FALSE(info(popup)->Params.DropShadow);
  popup->Hide();
  EXPECT_EQ(SetClassLongW(h, GCL_STYLE, static_cast<LONG>(style | CS_DROPSHADOW)), style);
  popup->Show();
  EXPECT_TRUE(info(popup)->Params.DropShadow);
  popup->Hide();
  SetClassLong(h, GCL_STYLE, static_cast<LONG>(style));
  popup->Show();
  EXPECT_FALSE(info(popup)->Params.DropShadow);
}

TEST_F(PopupActivationTest, TheSizingLoopKeepsWithinTheWindowsConstraints) {
  popup->Constraints()->SetMinWidth(80);
  popup->Constraints()->SetMinHeight(50);
  popup->Constraints()->SetMaxWidth(300);
  popup->Show();
  pump();
  MINMAXINFO mmi;
  mmi.ptMinTrackSize = {8, 8};
  mmi.ptMaxTrackSize = {1000, 1000};
  SendMessageW(popup->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  EXPECT_EQ(mmi.ptMinTrackSize, (TPoint{80, 50}));
  EXPECT_EQ(mmi.ptMaxTrackSize, (TPoint{300, 1000}));
  const TPoint corner{200 + 118, 200 + 78};
  // The drag of the corner down to nothing stops at the minimum...
  whenIdle({[&] {
              screenMove({corner.X - 500, corner.Y - 500});
            },
            [&] {
              screenUp({corner.X - 500, corner.Y - 500});
            }});
  SendMessageW(popup->Handle(), WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, PointToLParam(corner));
  EXPECT_EQ(popup->Width(), 80);
  EXPECT_EQ(popup->Height(), 50);
  // ... and the drag outwards at the maximum.
  const TPoint c2{200 + 79, 200 + 49};
  whenIdle({[&] { screenMove({c2.X + 500, c2.Y + 40}); }, [&] { screenUp({c2.X + 500, c2.Y + 40}); }});
  SendMessageW(popup->Handle(), WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, PointToLParam(c2));
  EXPECT_EQ(popup->Width(), 300);
  EXPECT_EQ(popup->Height(), 90);
}

TEST_F(PopupActivationTest, APressOutsideEveryWindowDeactivatesAnActivatedPopupInFavourOfItsOwner) {
  popup->Show();
  pump();
  ASSERT_EQ(GetActiveWindow(), popup->Handle());
  MessageSpy spy(popup);
  screenDown({1900, 900});
  screenUp({1900, 900});
  EXPECT_EQ(GetActiveWindow(), owner->Handle());
  const auto activations = spy.Only({WM_ACTIVATE});
  ASSERT_FALSE(activations.empty());
  // A press inside the popup keeps it active; with a decorated window
  // active a press outside changes nothing.
  SetActiveWindow(popup->Handle());
  screenDown({260, 240});
  screenUp({260, 240});
  EXPECT_EQ(GetActiveWindow(), popup->Handle());
  SetActiveWindow(owner->Handle());
  screenDown({1900, 900});
  EXPECT_EQ(GetActiveWindow(), owner->Handle());
}

TEST_F(PopupActivationTest, ThePopupTakingTheActivationSendsNoExitToTheOwnersFocusedControl) {
  MessageSpy spy(edit);
  popup->Show();
  pump();
  ASSERT_EQ(GetActiveWindow(), popup->Handle());
  EXPECT_TRUE(spy.Only({CM_EXIT}).empty());
  EXPECT_FALSE(spy.Only({WM_KILLFOCUS}).empty());
  popup->Hide();
  pump();
  EXPECT_TRUE(edit->Focused());
  EXPECT_TRUE(spy.Only({CM_EXIT}).empty());
}

TEST_F(PopupActivationTest, WmNcActivateDecidesWhetherTheCaptionShowsActive) {
  WINDOWINFO wi;
  ASSERT_TRUE(GetWindowInfo(owner->Handle(), &wi));
  EXPECT_EQ(wi.dwWindowStatus, WS_ACTIVECAPTION);
  popup->Show();
  pump();
  GetWindowInfo(owner->Handle(), &wi);
  EXPECT_EQ(wi.dwWindowStatus, 0u) << "the activation went to the popup";
  SendMessageW(owner->Handle(), WM_NCACTIVATE, TRUE, 0);
  GetWindowInfo(owner->Handle(), &wi);
  EXPECT_EQ(wi.dwWindowStatus, WS_ACTIVECAPTION);
  EXPECT_EQ(GetActiveWindow(), popup->Handle()) << "the activation stays with the popup";
}

TEST_F(PopupActivationTest, CustomControlsAndFormsPaintIntoAGivenDc) {
  auto* probe = Create<TProbe>(owner);
  probe->SetParent(owner);
  probe->SetBounds(10, 50, 40, 20);
  probe->Fill = RGB(255, 0, 0);
  pump();
  HDC screen = GetDC(0);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 40, 20);
  ReleaseDC(0, screen);
  HGDIOBJ old = SelectObject(mem, bmp);
  SendMessageW(probe->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(mem), 0);
  EXPECT_EQ(GetPixel(mem, 20, 10), RGB(255, 0, 0));
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  // A form with no graphic children paints itself through OnPaint too.
  TForm* f = newForm(100, 60);
  struct TPainter : TObject {
    void Paint(TObject* s) {
      TCanvas* c = static_cast<TCustomForm*>(s)->Canvas();
      c->Brush()->SetColor(clNavy);
      c->FillRect({10, 10, 20, 20});
    }
  } painter;
  f->OnPaint = TNotifyEvent(&painter, &TPainter::Paint);
  show(f);
  EXPECT_EQ(pixel(f, 15, 15), ColorToRGB(clNavy));
}

}  // namespace
