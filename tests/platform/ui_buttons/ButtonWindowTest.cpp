// The standard button window's BM_ messages as a program sends them (a
// click and the pushed state, told to the parent), and a themed push
// button drawn hot while the pointer is over it and normal again when it
// leaves.
#include <gtest/gtest.h>

#include "platform/graphics/Themes.h"
#include "platform/ui/StdButtons.h"
#include "platform/ui/buttons/ButtonWindow.h"
#include "tests/platform/ui_buttons/ButtonsFixture.h"

namespace {

class ButtonWindowTest : public ButtonsFixture {
 protected:
  // Registers the button class before any raw BUTTON window is made, and shows a 300 x 200 form to
  // be their parent.
  void SetUp() override {
    ButtonsFixture::SetUp();
    ui::RegisterButtonClass();
    form = newForm(300, 200);
    show(form);
  }
  HWND make(DWORD style) {
    // A raw visible BUTTON child of the form, 90 x 24 at (10,10), of the given BS_ type.
    return CreateWindowExW(0, u"BUTTON", u"button", WS_CHILD | WS_VISIBLE | style, 10, 10, 90, 24, form->Handle(), 0,
                           0, nullptr);
  }
  // The notification codes the parent heard from the button.
  static std::vector<Word> codes(const MessageSpy& spy, HWND button) {
    std::vector<Word> out;
    for (auto& m : spy.Messages)
      if (m.Msg == WM_COMMAND && static_cast<HWND>(m.LParam) == button) out.push_back(HIWORD(m.WParam));
    return out;
  }
  TForm* form = nullptr;
};

TEST_F(ButtonWindowTest, BM_CLICKClicksAsTheMouseWouldButNotAGroupBoxOrADisabledButton) {
  struct TCase {
    const char* name;
    DWORD style;
    bool enabled;
    std::vector<Word> heard;
    LRESULT check;
  };
  // A BS_CHECKBOX button is expected to notify but leave its check alone. A group box and a
  // disabled button are expected neither to notify nor to change.
  const TCase cases[] = {
      {"push button", BS_PUSHBUTTON, true, {BN_CLICKED}, BST_UNCHECKED},
      {"automatic check box", BS_AUTOCHECKBOX, true, {BN_CLICKED}, BST_CHECKED},
      {"automatic radio button", BS_AUTORADIOBUTTON, true, {BN_CLICKED}, BST_CHECKED},
      {"check box left to its owner", BS_CHECKBOX, true, {BN_CLICKED}, BST_UNCHECKED},
      {"group box", BS_GROUPBOX, true, {}, BST_UNCHECKED},
      {"disabled push button", BS_PUSHBUTTON, false, {}, BST_UNCHECKED},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    HWND h = make(c.style);
    EnableWindow(h, c.enabled ? TRUE : FALSE);
    // The spy is made after the button is created and enabled, so only what BM_CLICK causes is
    // recorded.
    MessageSpy spy(form);
    EXPECT_EQ(SendMessageW(h, BM_CLICK, 0, 0), 0);
    EXPECT_EQ(codes(spy, h), c.heard);
    EXPECT_EQ(SendMessageW(h, BM_GETCHECK, 0, 0), c.check);
    DestroyWindow(h);
  }
}

TEST_F(ButtonWindowTest, ThePushedStateIsSetReadAndToldToTheParent) {
  HWND h = make(BS_AUTOCHECKBOX);
  MessageSpy spy(form);
  EXPECT_EQ(SendMessageW(h, BM_GETSTATE, 0, 0), BST_UNCHECKED);
  SendMessageW(h, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessageW(h, BM_SETSTATE, TRUE, 0), 0);
  EXPECT_EQ(SendMessageW(h, BM_GETSTATE, 0, 0), BST_CHECKED | BST_PUSHED);
  // The pushed state is set a second time without changing. Because only one BN_HILITE is
  // expected, an unchanged state must send no notification.
  SendMessageW(h, BM_SETSTATE, TRUE, 0);
  SetFocus(h);
  // Focus adds BST_FOCUS to the state bits without clearing the pushed or checked bits.
  EXPECT_EQ(SendMessageW(h, BM_GETSTATE, 0, 0), BST_CHECKED | BST_PUSHED | BST_FOCUS);
  SendMessageW(h, BM_SETSTATE, FALSE, 0);
  EXPECT_EQ(SendMessageW(h, BM_GETSTATE, 0, 0), BST_CHECKED | BST_FOCUS);
  EXPECT_EQ(codes(spy, h), (std::vector<Word>{BN_HILITE, BN_UNHILITE})) << "once per change";
  // BM_SETSTATE touches only the pushed bit, so the check set earlier is kept.
  EXPECT_EQ(SendMessageW(h, BM_GETCHECK, 0, 0), BST_CHECKED) << "pushing is no click";
}

// With themes on, the theme's push button of the state shown.
class ThemedButtonWindowTest : public ButtonWindowTest {
 protected:
  void SetUp() override {
    ButtonWindowTest::SetUp();
    // Themes are on for each test in this class, and TearDown turns them off before the base class
    // tears down.
    SetThemeScheme(TThemeScheme::NormalColor);
  }
  void TearDown() override {
    SetThemeScheme(std::nullopt);
    ButtonWindowTest::TearDown();
  }
  // The corner and edge pixels of the theme's push button of that state,
  // drawn alone on the button face.
  std::vector<COLORREF> expected(int state, Integer w, Integer h) {
    TBitmap b;
    b.SetSize(w, h);
    TRect r{0, 0, w, h};
    b.Canvas()->Brush()->SetColor(clBtnFace);
    b.Canvas()->FillRect(r);
    // Theme data is opened on the form's handle, so the reference does not depend on the button
    // being drawn.
    HTHEME t = OpenThemeData(form->Handle(), u"button");
    DrawThemeBackground(t, b.Canvas()->Handle(), BP_PUSHBUTTON, state, &r, nullptr);
    CloseThemeData(t);
    std::vector<COLORREF> out;
    for (TPoint p : points(w, h)) out.push_back(ColorToRGB(b.Canvas()->Pixels(p.X, p.Y)) & 0xFFFFFF);
    return out;
  }
  std::vector<COLORREF> shown(TControl* c) {
    std::vector<COLORREF> out;
    for (TPoint p : points(c->Width(), c->Height())) out.push_back(pixel(c, p.X, p.Y));
    return out;
  }
  static std::vector<TPoint> points(Integer w, Integer h) {
    // For 80 x 26 the points are (1,1), (78,24), (40,1), (1,13) and (40,24): the inner corners and
    // three edge midpoints.
    return {{1, 1}, {w - 2, h - 2}, {w / 2, 1}, {1, h / 2}, {w / 2, h - 2}};
  }
};

TEST_F(ThemedButtonWindowTest, APushButtonIsHotWhileThePointerIsOverIt) {
  auto* b = put<TButton>(form, Bounds(20, 20, 80, 26));
  auto* other = put<TButton>(form, Bounds(150, 20, 80, 26));
  // Focus moves to the other button so the tested one is drawn neither focused nor default.
  other->SetFocus();
  pump();
  ASSERT_TRUE(IsThemeActive());
  // If the hot and normal pictures were equal, the hot check below would prove nothing, so this
  // guard stops the test early.
  ASSERT_NE(expected(PBS_HOT, 80, 26), expected(PBS_NORMAL, 80, 26));
  EXPECT_EQ(shown(b), expected(PBS_NORMAL, 80, 26));
  // (10,10) lies inside the button. (5,150) on the form lies below both buttons, which span y 20
  // to 45.
  mouseMove(b, {10, 10});
  EXPECT_EQ(shown(b), expected(PBS_HOT, 80, 26));
  mouseMove(form, {5, 150});
  EXPECT_EQ(shown(b), expected(PBS_NORMAL, 80, 26)) << "normal again when the pointer has left";
}

}  // namespace
