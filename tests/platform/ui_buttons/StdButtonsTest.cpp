/*
 * Drives standard controls on forms built by the fixture: buttons that end a modal form by their
 * ModalResult or by Enter and Esc, check boxes, radio buttons, labels with accelerators, and
 * scroll bars. Each test places controls with put and acts through the fixture's click, key and
 * mouse helpers. It then checks both the control's properties and what its window reports through
 * messages or pixels.
 */
#include <gtest/gtest.h>

#include "platform/ui/StdButtons.h"
#include "tests/platform/ui_buttons/ButtonsFixture.h"

namespace {

class StdButtonsTest : public ButtonsFixture {};

TEST_F(StdButtonsTest, ButtonModalResultClosesItsModalForm) {
  TForm* f = newForm(200, 100);
  auto* ok = put<TButton>(f, Bounds(10, 10, 75, 25));
  ok->SetCaption(u"OK");
  ok->SetModalResult(mrOk);
  int clicks = 0;
  ok->OnClick = counter(clicks);
  // whenModal runs the click once ShowModal's loop is running. The button's mrOk ends that loop,
  // so ShowModal returns it after exactly one OnClick and leaves the form hidden.
  whenModal(f, {[&] { click(ok); }});
  EXPECT_EQ(f->ShowModal(), mrOk);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(f->Visible());
}

TEST_F(StdButtonsTest, EnterAndEscapeReachTheDefaultAndCancelButtons) {
  struct Case {
    Word key;
    bool focusOther;  // an ordinary button has the focus
    TModalResult want;
  };
  // In the first two cases the check box holds the focus, so Enter and Esc go to the default and
  // cancel buttons. In the third, the focused ordinary button answers Enter with its own mrRetry.
  const Case cases[] = {
      {VK_RETURN, false, mrOk},     // the default button answers Enter
      {VK_ESCAPE, false, mrCancel}, // the cancel button answers Esc
      {VK_RETURN, true, mrRetry},   // a focused button takes Enter itself
  };
  for (const Case& c : cases) {
    TForm* f = newForm(300, 100);
    auto* ok = put<TButton>(f, Bounds(10, 10, 75, 25));
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    auto* cancel = put<TButton>(f, Bounds(90, 10, 75, 25));
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    auto* other = put<TButton>(f, Bounds(170, 10, 75, 25));
    other->SetModalResult(mrRetry);
    auto* box = put<TCheckBox>(f, Bounds(10, 50, 90, 17));
    whenModal(f, {[&] {
      if (c.focusOther) other->SetFocus();
      else box->SetFocus();
      key(c.key);
    }});
    EXPECT_EQ(f->ShowModal(), c.want) << "key " << c.key;
    EXPECT_EQ(other->Active(), c.focusOther);
    f->Free();
  }
}

TEST_F(StdButtonsTest, CheckBoxCyclesThroughItsStates) {
  TForm* f = newForm();
  auto* box = put<TCheckBox>(f, Bounds(10, 10, 120, 17));
  box->SetCaption(u"Full &Mode");
  show(f);
  int clicks = 0;
  box->OnClick = counter(clicks);
  using S = TCheckBoxState;
  struct Case {
    bool allowGrayed;
    std::vector<S> after;  // the state after each click from cbUnchecked
  };
  // Without AllowGrayed clicks toggle between checked and unchecked; with it the cycle runs
  // unchecked, grayed, checked, then back to unchecked.
  const Case cases[] = {{false, {S::cbChecked, S::cbUnchecked, S::cbChecked}},
                        {true, {S::cbGrayed, S::cbChecked, S::cbUnchecked}}};
  for (const Case& c : cases) {
    box->SetState(S::cbUnchecked);
    box->SetAllowGrayed(c.allowGrayed);
    clicks = 0;
    for (S want : c.after) {
      click(box);
      EXPECT_EQ(box->State(), want);
      // The cast compares the enum with the window's answer directly, so cbUnchecked, cbChecked
      // and cbGrayed must equal BST_UNCHECKED, BST_CHECKED and BST_INDETERMINATE.
      EXPECT_EQ(SendMessageW(box->Handle(), BM_GETCHECK, 0, 0), static_cast<LRESULT>(want));
    }
    EXPECT_EQ(clicks, static_cast<int>(c.after.size()));
  }
  // Space toggles the focused box; a program's change fires OnClick too.
  box->SetState(S::cbUnchecked);
  box->SetAllowGrayed(false);
  box->SetFocus();
  key(VK_SPACE);
  EXPECT_TRUE(box->Checked());
  clicks = 0;
  box->SetCheckedProp(false);
  EXPECT_EQ(clicks, 1);
  // Pressing and leaving the box before release changes nothing.
  mouseDown(box, {5, 8});
  mouseMove(box, {300, 8});
  mouseUp(box, {300, 8});
  EXPECT_FALSE(box->Checked());
}

TEST_F(StdButtonsTest, RadioButtonsOfOneParentAreExclusive) {
  TForm* f = newForm();
  auto* a = put<TRadioButton>(f, Bounds(10, 10, 100, 17));
  auto* b = put<TRadioButton>(f, Bounds(10, 30, 100, 17));
  auto* group = put<TGroupBox>(f, Bounds(120, 10, 150, 80));
  auto* c = put<TRadioButton>(group, Bounds(10, 20, 100, 17));
  show(f);
  a->SetCheckedProp(true);
  c->SetCheckedProp(true);
  // a and b share the form as parent while c sits in the group box, so clicking b unchecks only a.
  click(b);
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(b->Checked());
  EXPECT_TRUE(c->Checked()) << "another parent's radio button keeps its check";
  EXPECT_EQ(SendMessageW(a->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_TRUE(b->TabStop());
  EXPECT_FALSE(a->TabStop());
}

TEST_F(StdButtonsTest, LabelAccelFocusesItsControlAndAutoSizeFollowsText) {
  TForm* f = newForm();
  auto* lbl = put<TLabel>(f, Bounds(10, 10, 10, 10));
  auto* box = put<TCheckBox>(f, Bounds(10, 40, 100, 17));
  auto* other = put<TButton>(f, Bounds(10, 70, 75, 25));
  lbl->SetCaption(u"&Keyword");
  lbl->SetFocusControl(box);
  show(f);
  other->SetFocus();
  EXPECT_GT(lbl->Width(), 20);
  Integer oneLine = lbl->Height();
  // Alt+K matches the &K accelerator and moves the focus from other to the label's FocusControl.
  key('K', {ssAlt});
  EXPECT_TRUE(box->Focused());
  lbl->SetCaption(u"&Keyword\r\nsecond line");
  EXPECT_EQ(lbl->Height(), oneLine) << "single-line labels do not grow";
  lbl->SetWordWrap(true);
  EXPECT_GT(lbl->Height(), oneLine);
  box->Free();
  EXPECT_EQ(lbl->FocusControl(), nullptr);
}

TEST_F(StdButtonsTest, TextIsDrawnInTheFontColour) {
  TForm* f = newForm();
  auto* lbl = put<TLabel>(f, Bounds(10, 10, 10, 10));
  lbl->SetCaption(u"WWWW");
  auto* group = put<TGroupBox>(f, Bounds(10, 40, 150, 60));
  group->SetCaption(u"WWWW");
  auto* box = put<TCheckBox>(f, Bounds(10, 110, 100, 17));
  box->SetCaption(u"WWWW");
  for (TControl* c : std::initializer_list<TControl*>{lbl, group, box}) c->Font()->SetColor(clRed);
  show(f);
  for (TControl* c : std::initializer_list<TControl*>{lbl, group, box}) {
    bool red = false;
    // Only the top rows are scanned, at most 17 and never past the control's height.
    for (Integer y = 0; y < std::min<Integer>(c->Height(), 17); ++y)
      for (Integer x = 0; x < c->Width(); ++x) red |= pixel(c, x, y) == RGB(255, 0, 0);
    EXPECT_TRUE(red) << StringToUtf8(c->ClassName());
  }
}

TEST_F(StdButtonsTest, ScrollBarValuesStayClamped) {
  TForm* f = newForm();
  auto* bar = put<TScrollBar>(f, Bounds(0, 0, 200, 17));
  struct Case {
    Integer page, min, max, pos;
    Integer wantMin, wantMax, wantPos, wantPage;
  };
  // With page 20 over 0..100 the highest position is 100 - 20 + 1 = 81. A page of 500 over 0..9 is
  // cut to the ten values of the range, leaving position 0. Max below Min is raised to Min, and
  // -100 is clamped up to Min -50.
  const Case cases[] = {
      {0, 0, 100, 50, 0, 100, 50, 0},     // plain
      {0, 0, 100, 150, 0, 100, 100, 0},   // past the end
      {0, 10, 5, 7, 10, 10, 10, 0},       // Max below Min
      {20, 0, 100, 95, 0, 100, 81, 20},   // page limits the position
      {500, 0, 9, 3, 0, 9, 0, 10},        // page larger than the range
      {0, -50, -10, -100, -50, -10, -50, 0},
  };
  show(f);
  for (const Case& c : cases) {
    // Each case starts from range 0..100 at position 0 and sets the page before the range, so the
    // page limit applies to the new range.
    bar->SetParams(0, 0, 100);
    bar->SetPageSize(c.page);
    bar->SetParams(c.pos, c.min, c.max);
    EXPECT_EQ(bar->Min(), c.wantMin);
    EXPECT_EQ(bar->Max(), c.wantMax);
    EXPECT_EQ(bar->Position(), c.wantPos);
    EXPECT_EQ(bar->PageSize(), c.wantPage);
    EXPECT_EQ(GetScrollPos(bar->Handle(), SB_HORZ), c.wantPos);
  }
}

TEST_F(StdButtonsTest, ScrollBarMessagesMoveThePositionThroughOnScroll) {
  TForm* f = newForm();
  auto* bar = put<TScrollBar>(f, Bounds(0, 0, 200, 17));
  bar->SetParams(50, 0, 100);
  bar->SetSmallChange(2);
  bar->SetLargeChange(10);
  show(f);
  std::vector<TScrollCode> codes;
  int changes = 0;
  bar->OnScroll = fn<TScrollEvent>([&](TObject*, TScrollCode code, Integer& pos) {
    codes.push_back(code);
    if (code == TScrollCode::scBottom) pos = 90;  // the handler may change where it goes
  });
  bar->OnChange = counter(changes);
  struct Case {
    int code;
    Integer want;
  };
  // From 50, a line down adds SmallChange 2 and a page up subtracts LargeChange 10. Top goes to
  // Min 0, bottom takes the handler's 90, and end-scroll keeps 90.
  const Case cases[] = {{SB_LINEDOWN, 52}, {SB_LINEUP, 50}, {SB_PAGEUP, 40}, {SB_PAGEDOWN, 50},
                        {SB_TOP, 0},       {SB_BOTTOM, 90}, {SB_ENDSCROLL, 90}};
  for (const Case& c : cases) {
    SendMessageW(bar->Handle(), WM_HSCROLL, MAKEWPARAM(static_cast<Word>(c.code), 0), 0);
    EXPECT_EQ(bar->Position(), c.want) << c.code;
  }
  EXPECT_EQ(codes.size(), 7u);
  // There are seven OnScroll calls but six OnChange calls, since SB_ENDSCROLL leaves the position
  // at 90.
  EXPECT_EQ(changes, 6);
}

TEST_F(StdButtonsTest, AScrollBarPaintsIntoADcAsItsWindowShowsIt) {
  // PaintTo hands the bar a DC in WM_PAINT: it draws there what its window
  // shows, with or without a window, at its current position.
  auto painted = [](TScrollBar* bar) {
    HDC dc = CreateCompatibleDC(nullptr);
    // A memory DC with a 32-bit bitmap the bar's size receives the drawing, which is read back
    // pixel by pixel.
    HBITMAP bm = CreateBitmap(bar->Width(), bar->Height(), 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    bar->PaintTo(dc, 0, 0);
    std::vector<COLORREF> out;
    for (Integer y = 0; y < bar->Height(); ++y)
      for (Integer x = 0; x < bar->Width(); ++x) out.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
    return out;
  };
  TForm* f = newForm(300, 100);
  auto* bar = put<TScrollBar>(f, Bounds(0, 0, 200, 17));
  bar->SetPageSize(10);
  bar->SetParams(50, 0, 100);
  // This bar is owned by the form but given no parent. PaintTo must still draw the same pixels as
  // the shown bar with equal settings.
  auto* hidden = new TScrollBar(f);  // never gets a window
  hidden->SetBounds(0, 0, 200, 17);
  hidden->SetPageSize(10);
  hidden->SetParams(50, 0, 100);
  show(f);
  std::vector<COLORREF> shown;
  for (Integer y = 0; y < bar->Height(); ++y)
    for (Integer x = 0; x < bar->Width(); ++x) shown.push_back(pixel(bar, x, y));
  EXPECT_EQ(painted(bar), shown);
  EXPECT_FALSE(hidden->HandleAllocated());
  EXPECT_EQ(painted(hidden), shown);
  bar->SetPosition(0);
  EXPECT_NE(painted(bar), shown) << "the thumb moved";
}

}  // namespace
