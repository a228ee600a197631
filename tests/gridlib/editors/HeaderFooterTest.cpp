// The header and footer strips of the drop-down window, their buttons and
// settings, the footer's grip, and the button list.
#include <gmock/gmock.h>

#include "EditorsFixture.h"
#include "platform/graphics/ImgList.h"

namespace {

// Tests the drop-down window's header and footer strips by reading pixels back from the painted
// controls, and tests the button control, the appearance objects and the list that holds a strip's
// buttons. Most tests make a picker with opened(), change its DropDownHeader or DropDownFooter
// settings, and only then call open(). When a setting changes after opening, the test hides the
// window and opens it again. count() finds caption ink as well as proving there is none. Loops
// that open a window in every pass end with DropAllWindows(), so each case starts without a window
// left over from the case before.
class HeaderFooterTest : public EditorsFixture {
 protected:
  // A picker whose window shows a header (and a footer when asked), open.
  TEditPicker* opened(bool Footer = true, Integer Border = 1) {
    TEditPicker* p = onForm();
    // The footer switch and the window's border width are set before any open() so the window's
    // first paint already uses them. A border width of 0 is what makes the header draw a full
    // frame.
    p->DropDownFooter()->SetVisible(Footer);
    p->SetDropDownBorderWidth(Border);
    return p;
  }
  void open(TEditPicker* p) {
    p->ShowDropDown();
    pump();
  }
  // Pixels of a colour in a column range of a control.
  Integer count(TControl* c, Integer fromX, Integer toX, COLORREF colour) {
    // The range is half-open, [fromX, toX), over every row. So count(h, L - 2, L, 0) checks
    // exactly the two columns before L. Callers pass colour 0 to count caption ink.
    Integer n = 0;
    for (Integer x = fromX; x < toX; ++x)
      for (Integer y = 0; y < c->Height(); ++y)
        if (pixel(c, x, y) == colour) ++n;
    return n;
  }
};

TEST_F(HeaderFooterTest, TheHeaderFillsItsBackgroundAndFramesItselfOnlyWithoutAWindowBorder) {
  struct Case {
    const char* Name;
    TColor Color;
    Integer WindowBorder;
    bool FullFrame;
  };
  // The first two rows differ only in the window border and so in whether the header frames all
  // four sides. With clNone the strip is not filled, and the centre pixel is expected to show the
  // window's white background.
  const Case cases[] = {
      {"solid, inside a border: the bottom line only", 0x00FF00, 1, false},
      {"solid, no window border: a full frame", 0x00FF00, 0, true},
      {"no colour: the window's background shows", clNone, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // No footer, so the only strip is the header.
    TEditPicker* p = opened(false, c.WindowBorder);
    p->DropDownHeader()->SetColor(c.Color);
    // ColorTo is clNone so the fill is flat, and the centre pixel can be compared with Color
    // exactly.
    p->DropDownHeader()->SetColorTo(clNone);
    p->DropDownHeader()->SetBorderColor(0x0000FF);
    p->DropDownHeader()->SetBorderWidth(2);
    open(p);
    TVynHeader* h = p->DropDownForm()->Header();
    ASSERT_NE(h, nullptr);
    const Integer w = h->Width(), hh = h->Height();
    // The bottom line, two pixels wide; the other sides only as a frame.
    EXPECT_EQ(pixel(h, w / 2, hh - 1), 0x0000FFu);
    // Reads the three pixels at d = 0, 1, 2 from the left edge at mid height (vertical) or from
    // the top edge at mid width. Any one that matches the border colour counts as a frame on that
    // side.
    auto frame = [&](bool vertical) {
      Integer n = 0;
      for (Integer d = 0; d < 3; ++d) n += pixel(h, vertical ? d : w / 2, vertical ? hh / 2 : d) == 0x0000FFu;
      return n;
    };
    EXPECT_EQ(frame(true) > 0, c.FullFrame);
    EXPECT_EQ(frame(false) > 0, c.FullFrame);
    // The inner line one pixel in, lighter.
    EXPECT_EQ(pixel(h, w / 2, hh - 3), BlendColor(0x0000FF, clWhite, 20));
    // A header with no colour leaves the window's background showing, which this test expects to
    // be white.
    const COLORREF background = c.Color == clNone ? 0xFFFFFFu : static_cast<COLORREF>(c.Color);
    EXPECT_EQ(pixel(h, w / 2, hh / 2), background);
    // Closes the window so the next case's picker opens its own.
    DropAllWindows();
  }
}

TEST_F(HeaderFooterTest, ButtonsStandRightToLeftTouchingAndTheCaptionStopsBeforeThem) {
  TEditPicker* p = opened(false);
  // With 400 pixels of width there is room for three buttons and a long run of caption.
  p->SetDropDownWidth(400);
  p->DropDownHeader()->SetColorTo(clNone);
  p->DropDownHeader()->SetColor(0xFFFFFF);
  String words;
  // Eighty characters of "W " make the caption longer than the space left of the buttons, so it
  // has to be cut short.
  for (Integer i = 0; i < 40; ++i) words += u"W ";
  p->DropDownHeader()->SetCaption(words);
  // With no border line, every dark pixel that count() finds belongs to the caption.
  p->DropDownHeader()->SetBorderColor(clNone);
  for (const char16_t* caption : {u"One", u"Two", u"Three"}) p->DropDownHeader()->Buttons()->Add()->SetCaption(caption);
  open(p);
  TVynHeader* h = p->DropDownForm()->Header();
  ASSERT_EQ(h->ButtonList()->Count(), 3);
  auto* b0 = static_cast<TVynButton*>(h->ButtonList()->Items(0));
  auto* b1 = static_cast<TVynButton*>(h->ButtonList()->Items(1));
  auto* b2 = static_cast<TVynButton*>(h->ButtonList()->Items(2));
  const TRect area = h->ButtonArea();
  // Item 0 sits at the area's right edge, and each later item touches the left side of the one
  // before it with no gap. So b2, the last one added, is the leftmost.
  EXPECT_EQ(b0->Left() + b0->Width(), area.Right);
  EXPECT_EQ(b1->Left() + b1->Width(), b0->Left());
  EXPECT_EQ(b2->Left() + b2->Width(), b1->Left());
  // Each button's Tag holds its index in the list.
  EXPECT_EQ(b0->Tag(), 0);
  EXPECT_EQ(b2->Tag(), 2);
  EXPECT_EQ(Text(b2->Caption()), "Three");
  // The caption's text: some ink left of the leftmost button, none in the
  // two pixels before it.
  EXPECT_GT(count(h, 0, b2->Left() - 2, 0), 0);
  EXPECT_EQ(count(h, b2->Left() - 2, b2->Left(), 0), 0);
  // Left alignment puts them left to right from the area's left.
  p->HideDropDown(false);
  p->DropDownHeader()->SetButtonAlignment(TButtonAlignment::baLeft);
  open(p);
  EXPECT_EQ(static_cast<TVynButton*>(h->ButtonList()->Items(0))->Left(), area.Left);
}

TEST_F(HeaderFooterTest, AButtonHigherThanTheAreaIsCutToItAndItemSizesWin) {
  TEditPicker* p = opened(false);
  // The item's height of 40 is more than the button area allows, but its width of 33 fits.
  THeaderButton* big = p->DropDownHeader()->Buttons()->Add();
  big->SetCaption(u"Big");
  big->SetHeight(40);
  big->SetWidth(33);
  open(p);
  TVynHeader* h = p->DropDownForm()->Header();
  auto* b = static_cast<TVynButton*>(h->ButtonList()->Items(0));
  EXPECT_EQ(b->Height(), h->ButtonArea().Height());
  EXPECT_EQ(b->Width(), 33);
}

TEST_F(HeaderFooterTest, FooterButtonsWithAModalResultCloseTheWindowAcceptedOrCancelled) {
  struct Case {
    TModalResult Result;
    bool Closes, Cancelled;
  };
  // mrOk, mrYes and mrYesToAll close the window and accept. mrCancel, mrNo and mrIgnore close it
  // and cancel. mrRetry and mrNone leave it open.
  const Case cases[] = {{mrOk, true, false},    {mrCancel, true, true},   {mrYes, true, false},
                        {mrNo, true, true},     {mrIgnore, true, true},   {mrRetry, false, false},
                        {mrNone, false, false}, {mrYesToAll, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Result);
    TEditPicker* p = opened();
    // The text is "old" when the window opens. END followed by typing "new" makes it "oldnew".
    // Accepting keeps that, and cancelling restores "old".
    p->SetText(u"old");
    TFooterButton* fb = p->DropDownFooter()->Buttons()->Add();
    fb->SetCaption(u"Go");
    fb->SetModalResult(c.Result);
    std::vector<Integer> clicks;
    std::vector<bool> ups;
    // The event receives the picker as sender and the button's index in the footer, which here is
    // always 0.
    auto fc = OnEvent(p->OnDropDownFooterButtonClick, [&](TObject* s, Integer i) {
      EXPECT_EQ(s, p);
      clicks.push_back(i);
    });
    auto du = OnEvent(p->OnDropUp, [&](TObject*, bool cancelled) { ups.push_back(cancelled); });
    open(p);
    key(VK_END);
    type(u"new");
    auto* b = static_cast<TVynButton*>(p->DropDownForm()->Footer()->ButtonList()->Items(0));
    click(b);
    EXPECT_EQ(clicks, std::vector<Integer>{0});
    EXPECT_EQ(p->DroppedDown(), !c.Closes);
    if (c.Closes) {
      // Closing fires OnDropUp exactly once, with the cancelled flag from the table.
      EXPECT_EQ(ups, std::vector<bool>{c.Cancelled});
      EXPECT_EQ(Text(p->Text()), c.Cancelled ? "old" : "oldnew");
    }
    DropAllWindows();
  }
}

TEST_F(HeaderFooterTest, TheGripIsDrawnOnlyWithBothSwitchesAndTheCursorShowsItOnlyOverIt) {
  struct Case {
    bool Grip, Sizeable;
  };
  for (const Case& c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(std::to_string(c.Grip) + std::to_string(c.Sizeable));
    TEditPicker* p = opened();
    p->DropDownFooter()->SetSizeGrip(c.Grip);
    p->SetDropDownSizeable(c.Sizeable);
    p->DropDownFooter()->SetBorderColor(0x0000FF);
    open(p);
    TVynFooter* f = p->DropDownForm()->Footer();
    // x0 is 17 pixels in from the client's right edge, and y0 is the client height. So the two
    // probes land at (ClientWidth - 5, ClientHeight - 5) and (ClientWidth - 3, ClientHeight - 3),
    // inside the grip's corner.
    const Integer x0 = f->ClientWidth() - 1 - 16, y0 = f->ClientHeight();
    const bool shown = c.Grip && c.Sizeable;
    EXPECT_EQ(f->GripShown(), shown);
    EXPECT_EQ(pixel(f, x0 + 12, y0 - 5) == 0x0000FFu, shown);
    EXPECT_EQ(pixel(f, x0 + 14, y0 - 3) == 0xFFFFFFu, shown);
    // The grip takes room from the button area: its right edge is 14 pixels in with the grip and 2
    // pixels in without it.
    EXPECT_EQ(f->ButtonArea().Right, f->ClientWidth() - (shown ? 14 : 2));
    // Four pixels in from the footer's bottom-right corner is over the grip, so the sizing cursor
    // shows only when the grip is drawn.
    mouseMove(f, TPoint{f->Width() - 4, f->Height() - 4});
    EXPECT_EQ(Screen->Cursor(), shown ? crSizeNWSE : crDefault);
    mouseMove(f, TPoint{4, 4});
    EXPECT_EQ(Screen->Cursor(), crDefault);
    DropAllWindows();
  }
}

TEST_F(HeaderFooterTest, TheHeaderAsksForItsTextAtEveryPaintAndADrawingHandlerTakesOver) {
  TEditPicker* p = opened(false);
  p->DropDownHeader()->SetCaption(u"<b>Caption</b>");
  p->DropDownHeader()->SetBorderColor(clNone);
  p->DropDownHeader()->SetColorTo(clNone);
  p->DropDownHeader()->SetColor(0xFFFFFF);
  String answer = u"Given";
  Integer asked = 0;
  // The handler checks that it receives the raw caption on every call, counts the calls and
  // replaces the text with answer.
  auto gt = OnEvent(p->OnGetHeaderText, [&](TObject*, String& s) {
    EXPECT_EQ(Text(s), "<b>Caption</b>");
    ++asked;
    s = answer;
  });
  open(p);
  TVynHeader* h = p->DropDownForm()->Header();
  const Integer first = asked;
  EXPECT_GT(first, 0);
  const Integer ink = count(h, 0, h->Width(), 0);
  EXPECT_GT(ink, 0);
  // Clearing answer and repainting proves the header asks again at every paint, and that an empty
  // answer leaves no ink.
  answer.clear();
  h->Repaint();
  EXPECT_GT(asked, first);
  EXPECT_EQ(count(h, 0, h->Width(), 0), 0) << "an empty answer draws no caption";
  // A drawing handler paints instead of the strip.
  p->HideDropDown(false);
  // The sender is the header control. Filling the whole rect covers the corner and the bottom row
  // as well. The header's own border is clNone, so the blue pixels at both probes can only come
  // from the handler.
  auto dh = OnEvent(p->OnDrawHeader, [&](TObject* s, TCanvas* c, TRect r) {
    EXPECT_EQ(s, h);
    c->Brush()->SetColor(0x0000FF);
    c->FillRect(r);
  });
  open(p);
  EXPECT_EQ(pixel(h, 3, 3), 0x0000FFu);
  EXPECT_EQ(pixel(h, h->Width() / 2, h->Height() - 1), 0x0000FFu);
}

TEST_F(HeaderFooterTest, TheButtonFaceFollowsTheStateTable) {
  TForm* f = newForm(200, 100);
  f->SetColor(0xFFFFFF);
  TVynButtonAppearance a;
  // Color and ColorTo are equal, so the face has no gradient. Each state has its own colour, so
  // one pixel at the centre tells which state was drawn.
  a.SetColor(0x000010);
  a.SetColorTo(0x000010);
  a.SetColorHot(0x002000);
  a.SetColorDown(0x300000);
  a.SetColorChecked(0x404040);
  a.SetColorDisabled(0x005050);
  auto* b = new TVynButton(f);
  b->SetParent(f);
  b->SetBounds(10, 10, 60, 30);
  b->SetAppearance(&a);
  show(f);
  auto face = [&] {
    b->Repaint();
    return pixel(b, 30, 15);
  };
  EXPECT_EQ(face(), 0x000010u) << "normal";
  mouseMove(b, TPoint{30, 15});
  EXPECT_EQ(face(), 0x002000u) << "hot";
  mouseDown(b, TPoint{30, 15});
  EXPECT_EQ(b->State(), TVynButtonState::absDown);
  EXPECT_EQ(face(), 0x300000u) << "pressed with the mouse over it";
  mouseUp(b, TPoint{30, 15});
  // Moving the mouse off the button clears the hot state, so the later checks see the checked and
  // disabled colours and not the hot one.
  mouseMove(f, TPoint{150, 80});
  // Only a check-style button can stay down, and a down button is drawn in ColorChecked.
  b->SetStyle(TVynButtonStyle::tasCheck);
  b->SetDown(true);
  EXPECT_EQ(face(), 0x404040u) << "down";
  b->SetDown(false);
  b->SetEnabled(false);
  EXPECT_EQ(face(), 0x005050u) << "disabled";
  EXPECT_EQ(b->State(), TVynButtonState::absDisabled);
  // Enabling the button again returns it to absUp and the normal colour.
  b->SetEnabled(true);
  EXPECT_EQ(face(), 0x000010u);
  EXPECT_EQ(b->State(), TVynButtonState::absUp);
}

TEST_F(HeaderFooterTest, GroupedButtonsReleaseEachOtherAndAllowAllUpLetsTheLastOneUp) {
  TForm* f = newForm(200, 100);
  TVynButtonAppearance a;
  TVynButton* b[2];
  for (Integer i = 0; i < 2; ++i) {
    b[i] = new TVynButton(f);
    b[i]->SetParent(f);
    b[i]->SetBounds(10 + 70 * i, 10, 60, 30);
    b[i]->SetAppearance(&a);
    // Both buttons share group 1, so pressing one releases the other.
    b[i]->SetGroupIndex(1);
  }
  show(f);
  click(b[0]);
  EXPECT_TRUE(b[0]->Down());
  EXPECT_EQ(b[0]->State(), TVynButtonState::absExclusive);
  click(b[1]);
  EXPECT_TRUE(b[1]->Down());
  EXPECT_FALSE(b[0]->Down());
  // Without AllowAllUp, clicking the one button that is down leaves it down.
  click(b[1]);
  EXPECT_TRUE(b[1]->Down()) << "the last one stays down";
  b[1]->SetAllowAllUp(true);
  click(b[1]);
  EXPECT_FALSE(b[1]->Down());
  // An ungrouped push button is never down; a check button toggles.
  auto* plainButton = new TVynButton(f);
  plainButton->SetParent(f);
  plainButton->SetBounds(10, 50, 60, 30);
  // A push button with no group ignores SetDown(true).
  plainButton->SetDown(true);
  EXPECT_FALSE(plainButton->Down());
  plainButton->SetStyle(TVynButtonStyle::tasCheck);
  click(plainButton);
  EXPECT_TRUE(plainButton->Down());
  click(plainButton);
  EXPECT_FALSE(plainButton->Down());
}

TEST_F(HeaderFooterTest, KeyboardClicksAndAcceleratorsClickWithoutOnClick) {
  TForm* f = newForm(200, 100);
  TVynButtonAppearance a;
  auto* b = new TVynButton(f);
  b->SetParent(f);
  b->SetBounds(10, 10, 60, 30);
  b->SetAppearance(&a);
  b->SetCaption(u"&Go");
  // Any click copies mrYes into the form's ModalResult. The tests reset it to mrNone between
  // checks so that each way of clicking shows on its own.
  b->SetModalResult(mrYes);
  b->SetTabStop(true);
  Integer clicks = 0;
  auto oc = OnEvent(b->OnClick, [&](TObject*) { ++clicks; });
  show(f);
  click(b);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(f->ModalResult(), mrYes);
  f->SetModalResult(mrNone);
  b->SetFocus();
  // After both Enter and Space the click count is still 1. So the keys set the form's modal result
  // without running OnClick.
  key(VK_RETURN);
  key(VK_SPACE);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(f->ModalResult(), mrYes);
  f->SetModalResult(mrNone);
  // CM_DIALOGCHAR returns 1 when the character matches the "&G" accelerator and clicks the button.
  // For any other character it returns 0 and does nothing.
  EXPECT_EQ(b->Perform(CM_DIALOGCHAR, 'G', 0), 1);
  EXPECT_EQ(f->ModalResult(), mrYes);
  EXPECT_EQ(b->Perform(CM_DIALOGCHAR, 'X', 0), 0);
  EXPECT_EQ(clicks, 1);
}

TEST_F(HeaderFooterTest, AssignCopiesEverythingOfTheSameClassAndAssignColorsOnlyTheLook) {
  THeaderAppearance a(nullptr), b(nullptr);
  a.SetVisible(false);
  a.SetHeight(30);
  a.SetBorderWidth(2);
  a.SetBorderColor(0x123456);
  a.SetColor(0x010203);
  a.SetColorTo(clNone);
  a.SetGradientDirection(TGradientDirection::gdHorizontal);
  a.SetCaption(u"Cap");
  a.Font()->SetName(u"Arial");
  a.SetImageIndex(3);
  a.SetButtonAlignment(TButtonAlignment::baLeft);
  a.Buttons()->Add()->SetCaption(u"B1");
  Integer changes = 0;
  // b's change event is counted so the test can show that Assign fires none.
  auto ch = OnEvent(b.OnChange, [&](TObject*) { ++changes; });
  b.Assign(&a);
  EXPECT_FALSE(b.Visible());
  EXPECT_EQ(b.Height(), 30);
  EXPECT_EQ(b.BorderWidth(), 2);
  EXPECT_EQ(b.BorderColor(), 0x123456);
  EXPECT_EQ(b.Color(), 0x010203);
  EXPECT_EQ(b.ColorTo(), clNone);
  EXPECT_EQ(b.GradientDirection(), TGradientDirection::gdHorizontal);
  EXPECT_EQ(Text(b.Caption()), "Cap");
  EXPECT_EQ(Text(b.Font()->Name()), "Arial");
  EXPECT_EQ(b.ImageIndex(), 3);
  EXPECT_EQ(b.ButtonAlignment(), TButtonAlignment::baLeft);
  ASSERT_EQ(b.Buttons()->Count(), 1);
  EXPECT_EQ(Text(b.Buttons()->Items(0)->Caption()), "B1");
  EXPECT_EQ(changes, 0);
  // AssignColors: the colours, the font and the direction only.
  THeaderAppearance c(nullptr);
  c.AssignColors(&a);
  EXPECT_EQ(c.Color(), 0x010203);
  EXPECT_EQ(c.BorderColor(), 0x123456);
  EXPECT_EQ(Text(c.Font()->Name()), "Arial");
  EXPECT_EQ(c.GradientDirection(), TGradientDirection::gdHorizontal);
  EXPECT_TRUE(c.Visible());
  EXPECT_EQ(c.Height(), 22);
  EXPECT_TRUE(c.Caption().empty());
  EXPECT_EQ(c.Buttons()->Count(), 0);
  // The footer's own switch; another class is the platform's error.
  TFooterAppearance f1(nullptr), f2(nullptr);
  f1.SetSizeGrip(false);
  f1.Buttons()->Add()->SetModalResult(mrOk);
  f2.Assign(&f1);
  EXPECT_FALSE(f2.SizeGrip());
  EXPECT_EQ(f2.Buttons()->Items(0)->ModalResult(), mrOk);
  // Assigning from a footer to a header is a different class, and it throws.
  EXPECT_ANY_THROW(c.Assign(&f1));
}

TEST_F(HeaderFooterTest, ButtonColoursChangeThroughTheirSettersAndAssignLeavesTheFont) {
  TVynButtonAppearance a, b;
  // The checked colours default to shaded values, not to plain constants.
  EXPECT_EQ(a.ColorChecked(), ShadeColor(0xF5F0E1, -10, -10, 0));
  EXPECT_EQ(a.ColorCheckedTo(), ShadeColor(0xF9D2B2, -10, -10, 0));
  EXPECT_EQ(Text(a.Font()->Name()), "Tahoma");
  Integer changes = 0;
  auto ch = OnEvent(b.OnChange, [&](TObject*) { ++changes; });
  // Setting a value that is already held fires no change event.
  b.SetColorHot(b.ColorHot());
  EXPECT_EQ(changes, 0) << "an unchanged value tells nothing";
  a.SetColorHot(0x111111);
  a.SetColorDown(0x222222);
  a.SetGradient(TGradientDirection::gdHorizontal);
  a.Font()->SetName(u"Arial");
  // Assign fires three change events, matching the three values that differ: hot colour, down
  // colour and gradient. The font name is not copied, so b keeps Tahoma.
  b.Assign(&a);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(b.ColorHot(), 0x111111);
  EXPECT_EQ(b.Gradient(), TGradientDirection::gdHorizontal);
  EXPECT_EQ(Text(b.Font()->Name()), "Tahoma");
}

TEST_F(HeaderFooterTest, TheButtonListRaisesForAnyIndexOutsideIt) {
  TDbgList l;
  int a = 1, b = 2;
  l.Add(&a);
  TList other;
  other.Add(&b);
  other.Add(&a);
  // AssignList replaces what the list held, so the count becomes 2 and the first item comes from
  // other.
  l.AssignList(&other);
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l.Items(0), &b);
  // The cases cover the index equal to the count, one past it, and negative indices. Each must
  // raise the same message.
  for (Integer i : {2, 3, -1, -100}) {
    SCOPED_TRACE(i);
    try {
      l.Items(i);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(Text(e.Message), "Index out of bounds in list read access");
    }
  }
}

TEST_F(HeaderFooterTest, AButtonForgetsItsImageListWhenTheListIsFreed) {
  TForm* f = newForm(200, 100);
  TForm* other = newForm(50, 50);
  // The image list belongs to the other form, so freeing that form frees the list.
  auto* images = new TImageList(other);
  TVynButtonAppearance a;
  auto* b = new TVynButton(f);
  b->SetParent(f);
  b->SetAppearance(&a);
  b->SetImages(images);
  b->SetImageIndex(0);
  show(f);
  other->Free();
  EXPECT_EQ(b->Images(), nullptr);
  // Repainting after the list is gone exercises the paint path with no images.
  b->Repaint();
}

}  // namespace
