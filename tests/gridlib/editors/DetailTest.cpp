// The detail picker: the exact IndexOf, the choice through ItemIndex, keys
// and clicks in the open list, Escape, type-ahead on the virtual clock,
// completion in the edit, and the drawing of items (picture over index,
// empty notes, the ellipsis, notes as markup).
#include <gmock/gmock.h>

#include "EditorsFixture.h"
#include "gridlib/editors/VynDetailDropDown.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/ImgList.h"

namespace {

// Exercises the detail picker through the editors fixture. Each case builds a focused picker with
// picker(), drives it with key, keyDown/keyUp, type and clickAt, and checks ItemIndex, Text and
// the open list reached through Selector(). Type-ahead timing comes from advance on the fixture's
// clock. Errors raised by handlers are read back from dialogLog. The drawing cases either read
// panel pixels after opening the list at fixed sizes, or call OnDrawItem on a recording DC and
// inspect the captured DrawTextW arguments.
struct FormAccess : TVynCustomDropDown {
  // Naming DropDownForm through the derived struct lets the pointer-to-member to the protected
  // method be formed, and it is then called on D.
  static TDropDownForm* Of(TVynCustomDropDown* D) { return (D->*&FormAccess::DropDownForm)(); }
};

class DetailTest : public EditorsFixture {
 protected:
  // The default captions give indices 0 to 3, with two A-words so that a prefix has to pick
  // between them.
  TVynDetailDropDown* picker(std::initializer_list<const char16_t*> Captions = {u"Apple", u"Abacus", u"Banana",
                                                                                u"Cherry"}) {
    TVynDetailDropDown* p = onForm<TVynDetailDropDown>();
    for (const char16_t* c : Captions) p->Items()->Add()->SetCaption(c);
    // Focus and a pump come first so that later key and type calls reach this picker.
    p->SetFocus();
    pump();
    return p;
  }
  static std::string text(TVynDetailDropDown* p) { return Text(p->Text()); }
  // A solid bitmap of that colour and size.
  static std::unique_ptr<TBitmap> solid(TColor Color, Integer W = 16, Integer H = 16) {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(W, H);
    b->Canvas()->Brush()->SetColor(Color);
    b->Canvas()->FillRect(TRect{0, 0, W, H});
    return b;
  }
};

TEST_F(DetailTest, IndexOfIsExactAndItemIndexWritesTheCaptionOrClearsIt) {
  TVynDetailDropDown* p = picker();
  EXPECT_EQ(p->Items()->IndexOf(u"Banana"), 2);
  EXPECT_EQ(p->Items()->IndexOf(u"banana"), -1) << "letter case counts";
  EXPECT_EQ(p->Items()->IndexOf(u"Ban"), -1);
  std::vector<Integer> selects;
  // sel keeps the handler subscribed for the test; each OnSelect records the index current at that
  // moment.
  auto sel = OnEvent(p->OnSelect, [&](TObject*) { selects.push_back(p->ItemIndex()); });
  struct Case {
    Integer Value, Index;
    std::string Text;
  } cases[] = {{2, 2, "Banana"}, {2, 2, "Banana"}, {4, 2, "Banana"}, {-1, -1, ""}, {0, 0, "Apple"}};
  for (const Case& c : cases) {
    p->SetItemIndex(c.Value);
    EXPECT_EQ(p->ItemIndex(), c.Index) << c.Value;
    EXPECT_EQ(text(p), c.Text) << c.Value;
  }
  EXPECT_EQ(selects, (std::vector<Integer>{2, -1, 0})) << "only changes fire";
  // After the last case the whole five-letter "Apple" is selected.
  EXPECT_EQ(p->SelLength(), 5) << "the caption is selected";
}

TEST_F(DetailTest, DownMovesTheChoiceOpenAClickChoosesAndClosesAndEscapeRestores) {
  TVynDetailDropDown* p = picker();
  p->SetItemIndex(1);
  // The open list starts on the picker's current choice, 1.
  p->ShowDropDown();
  TVynCustomItemSelector* l = p->Selector();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->Items()->Count(), 4);
  EXPECT_EQ(l->ItemIndex(), 1);
  // Down in the open list moves both the list and the picker and writes the caption, while the
  // list stays open.
  key(VK_DOWN);
  EXPECT_TRUE(p->DroppedDown());
  EXPECT_EQ(l->ItemIndex(), 2);
  EXPECT_EQ(p->ItemIndex(), 2);
  EXPECT_EQ(text(p), "Banana");
  // Escape goes back to index 1, held from the opening, not to the 2 reached by Down.
  key(VK_ESCAPE);
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_EQ(p->ItemIndex(), 1) << "the choice of the opening";
  EXPECT_EQ(text(p), "Abacus");
  // A click on an item chooses it and closes.
  p->ShowDropDown();
  TRect r;
  l->SelectorPanel()->GetItemRect(3, r);
  // The click lands 5 px inside item 3's rect, so it hits the item and not its edge.
  clickAt(l->SelectorPanel(), TPoint{r.Left + 5, r.Top + 5});
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_EQ(p->ItemIndex(), 3);
  EXPECT_EQ(text(p), "Cherry");
  // Closed, Up and Down step the choice itself.
  key(VK_UP);
  EXPECT_EQ(p->ItemIndex(), 2);
  key(VK_DOWN);
  key(VK_DOWN);
  EXPECT_EQ(p->ItemIndex(), 3) << "the last stays";
}

TEST_F(DetailTest, TwoQuickLettersFindTheItemAndTheSearchRestartsAfter500Ms) {
  // Trace: A finds Apple at 0. V 100 ms later makes "AV", which finds Avocado at 3.
  TVynDetailDropDown* p = picker({u"Apple", u"Abacus", u"Banana", u"Avocado"});
  p->ShowDropDown();
  keyDown('A');
  keyUp('A');
  EXPECT_EQ(p->ItemIndex(), 0);
  advance(100);
  keyDown('V');
  keyUp('V');
  EXPECT_EQ(p->ItemIndex(), 3) << "AV within 500 ms";
  EXPECT_TRUE(p->DroppedDown()) << "type-ahead does not close";
  // B comes 450 ms after V and 550 ms after A, and must find Banana on its own rather than extend
  // "AV".
  advance(450);
  keyDown('B');
  keyUp('B');
  EXPECT_EQ(p->ItemIndex(), 2) << "B alone after the restart";
}

// An OnSelect that raises while the list moves (a key, a letter, a click):
// the error reaches the error box, whose activation closes the window as a
// cancel, and the list shows the picker's choice afterwards.
TEST_F(DetailTest, AnOnSelectThatRaisesLeavesTheListOnThePickersChoice) {
  TVynDetailDropDown* p = picker();
  // Letters go to the list alone.
  p->SetEditorEnabled(false);
  TVynCustomItemSelector* l = p->Selector();
  ASSERT_NE(l, nullptr);
  bool refusing = false;
  auto sel = OnEvent(p->OnSelect, [&](TObject*) {
    if (refusing) throw Exception(u"choice refused");
  });
  struct Case {
    const char* What;
    std::function<void()> Do;
  };
  const Case cases[] = {
      {"Down in the open list", [&] { key(VK_DOWN); }},
      {"a letter in the open list",
       [&] {
         keyDown('C');
         keyUp('C');
       }},
      {"a click on an item",
       [&] {
         TRect r;
         l->SelectorPanel()->GetItemRect(3, r);
         clickAt(l->SelectorPanel(), TPoint{r.Left + 5, r.Top + 5});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // refusing is reset first, so the SetItemIndex(0) of the setup raises nothing and only the
    // action below does.
    refusing = false;
    p->SetItemIndex(0);
    p->ShowDropDown();
    ASSERT_EQ(l->ItemIndex(), 0);
    refusing = true;
    // A new dialog entry beyond base shows that the raised error reached the error box.
    const size_t base = dialogLog().size();
    c.Do();
    ASSERT_GT(dialogLog().size(), base);
    EXPECT_THAT(Text(dialogLog().back().Text), ::testing::HasSubstr("choice refused"));
    EXPECT_FALSE(p->DroppedDown());
    // Whichever index survives, the list, the picker's index and its text must agree.
    EXPECT_EQ(l->ItemIndex(), p->ItemIndex());
    ASSERT_GE(p->ItemIndex(), 0);
    EXPECT_EQ(p->Text(), p->Items()->Items(p->ItemIndex())->Caption());
    // 600 ms passes the type-ahead pause, so a letter from one case cannot join the next one's
    // search.
    advance(600);
  }
}

// A letter whose choice raises still lets the search text clear itself:
// the next letter after the pause searches alone.
TEST_F(DetailTest, ALetterWhoseChoiceRaisesDoesNotStickToTheNextSearch) {
  TVynDetailDropDown* p = picker();
  p->SetEditorEnabled(false);
  bool refusing = true;
  auto sel = OnEvent(p->OnSelect, [&](TObject*) {
    if (refusing) throw Exception(u"choice refused");
  });
  p->ShowDropDown();
  const size_t base = dialogLog().size();
  keyDown('B');
  keyUp('B');
  ASSERT_GT(dialogLog().size(), base);
  refusing = false;
  advance(600);
  // Even though the choice for B raised, the search text is empty once the pause has passed.
  EXPECT_TRUE(p->Embedding()->CurSearch().empty());
  p->ShowDropDown();
  keyDown('C');
  keyUp('C');
  // "BC" would match no caption, so Cherry at 3 proves C was searched alone.
  EXPECT_EQ(p->ItemIndex(), 3) << "C alone, not BC";
  EXPECT_EQ(text(p), "Cherry");
}

TEST_F(DetailTest, TypingCompletesFromTheCaptionsAndEnterTakesAnExactCaption) {
  TVynDetailDropDown* p = picker();
  // "ab" matches only Abacus. The text reads "abacus" with the completed tail selected, start 2
  // and length 4.
  type(u"ab");
  EXPECT_EQ(text(p), "abacus");
  EXPECT_EQ(p->SelStart(), 2);
  EXPECT_EQ(p->SelLength(), 4);
  EXPECT_EQ(p->ItemIndex(), 1);
  // x replaces the selected tail, leaving "abx", which completes to nothing.
  type(u"x");
  EXPECT_EQ(text(p), "abx");
  // Three Backspaces empty the edit before the Enter checks.
  key(VK_BACK);
  key(VK_BACK);
  key(VK_BACK);
  p->SetText(u"Cherry");
  key(VK_RETURN);
  EXPECT_EQ(p->ItemIndex(), 3);
  // Setting index 0 writes Apple, and "cherry" is then typed over it. Enter finds no exact,
  // case-sensitive match, so index 0 stays.
  p->SetText(u"cherry");
  p->SetItemIndex(0);
  p->SetText(u"cherry");
  key(VK_RETURN);
  EXPECT_EQ(p->ItemIndex(), 0) << "Enter looks the text up exactly";
}

// Completion reads the captions as they are when typed: a renamed, an
// added, a moved and a removed item count at once.
TEST_F(DetailTest, CompletionFollowsTheItemsAsTheyChange) {
  TVynDetailDropDown* p = picker();
  // The first completion establishes that Banana at 2 is found before the items change.
  type(u"b");
  ASSERT_EQ(text(p), "banana");
  struct Case {
    const char* What;
    std::function<void()> Change;
    const char16_t* Typed;
    std::string Text;
    Integer Index;
  };
  // Trace: Banana renamed at 2. Date appended at 4, then moved to 0. Deleting index 0 removes
  // Date, so Apple returns to 0.
  const Case cases[] = {
      {"a caption renamed", [&] { p->Items()->Items(2)->SetCaption(u"Blueberry"); }, u"b", "blueberry", 2},
      {"an item added", [&] { p->Items()->Add()->SetCaption(u"Date"); }, u"d", "date", 4},
      {"an item moved", [&] { p->Items()->Items(4)->SetIndex(0); }, u"d", "date", 0},
      {"an item removed", [&] { p->Items()->Delete(0); }, u"a", "apple", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    c.Change();
    // The edit is cleared each round so completion starts from the typed letter alone.
    p->SetText(u"");
    type(c.Typed);
    EXPECT_EQ(text(p), c.Text);
    EXPECT_EQ(p->ItemIndex(), c.Index);
  }
}

TEST_F(DetailTest, ANarrowWindowGivesItemsNoNegativeWidth) {
  TVynDetailDropDown* p = picker();
  p->SetDropDownWidth(1);
  // Both fields start at -1 so the handler must write each of them.
  TSize z{-1, -1};
  ASSERT_TRUE(p->Selector()->OnItemSize);
  // With a drop-down width of 1, the item width computed here must be 0 rather than negative.
  p->Selector()->OnItemSize(p->Selector(), z);
  EXPECT_EQ(z.cx, 0);
  EXPECT_EQ(z.cy, 22);
  // An item height of 0 or less opens and pages without failing.
  for (Integer h : {0, -4}) {
    p->SetItemHeight(h);
    p->SetDropDownWidth(0);
    p->ShowDropDown();
    pump();
    key(VK_NEXT);
    key(VK_PRIOR);
    p->HideDropDown(true);
  }
}

// The items as the list draws them.
class DetailDrawTest : public DetailTest {
 protected:
  // Fixed item height and list size give item rects large enough to sample pixels from.
  TVynDetailDropDown* open(TVynDetailDropDown* p) {
    p->SetItemHeight(40);
    p->SetDropDownWidth(220);
    p->SetDropDownHeight(200);
    p->ShowDropDown();
    pump();
    return p;
  }
  TRect itemRect(TVynDetailDropDown* p, Integer i) {
    TRect r;
    p->Selector()->SelectorPanel()->GetItemRect(i, r);
    return r;
  }
  // Whether any pixel of the panel in R has colour C.
  bool hasColour(TVynDetailDropDown* p, const TRect& R, COLORREF C) {
    TControl* panel = p->Selector()->SelectorPanel();
    // Scans row by row and returns at the first matching pixel.
    for (Integer y = R.Top; y < R.Bottom; ++y)
      for (Integer x = R.Left; x < R.Right; ++x)
        if (pixel(panel, x, y) == C) return true;
    return false;
  }
};

TEST_F(DetailDrawTest, AnItemsOwnPictureWinsOverItsImageIndex) {
  TVynDetailDropDown* p = picker({u"picture", u"index"});
  auto* images = new TImageList(nullptr);
  // TColor is BGR, so 0xFF0000 is blue, matching the RGB(0,0,255) checked in pic1.
  auto blue = solid(0xFF0000);
  images->Add(blue.get(), nullptr);
  p->SetImages(images);
  // Drawn transparent with its bottom-left colour: a white frame.
  auto red = solid(0xFFFFFF);
  // 0x0000FF is red in TColor. Only the inner 2..14 square is filled, so the bottom-left pixel
  // stays white.
  red->Canvas()->Brush()->SetColor(0x0000FF);
  red->Canvas()->FillRect(TRect{2, 2, 14, 14});
  p->Items()->Items(0)->Image()->SetGraphic(red.get());
  p->Items()->Items(0)->SetImageIndex(0);
  p->Items()->Items(1)->SetImageIndex(0);
  open(p);
  const TRect r0 = itemRect(p, 0), r1 = itemRect(p, 1);
  // The picture is looked for in the leftmost 24 px of each item.
  const TRect pic0{r0.Left, r0.Top, r0.Left + 24, r0.Bottom}, pic1{r1.Left, r1.Top, r1.Left + 24, r1.Bottom};
  EXPECT_TRUE(hasColour(p, pic0, RGB(255, 0, 0)));
  // No blue in item 0 means its image index was ignored because it has its own picture.
  EXPECT_FALSE(hasColour(p, pic0, RGB(0, 0, 255)));
  EXPECT_TRUE(hasColour(p, pic1, RGB(0, 0, 255)));
  // The list is closed and the windows dropped before the image list is deleted.
  p->HideDropDown(true);
  DropAllWindows();
  delete images;
}

TEST_F(DetailDrawTest, NotesAreDrawnAsMarkupUnderTheCaptionAndEmptyNotesDrawNothing) {
  TVynDetailDropDown* p = picker({u"with notes", u"without"});
  p->Items()->Items(0)->SetNotes(u"plain <font color=\"#00C000\">GREENGREEN</font>");
  open(p);
  const TRect r0 = itemRect(p, 0), r1 = itemRect(p, 1);
  EXPECT_TRUE(hasColour(p, r0, RGB(0, 0xC0, 0))) << "the coloured run of the notes";
  // Without notes the lower half holds no ink.
  const TRect lower1{r1.Left, r1.Top + 22, r1.Right, r1.Bottom - 2};
  bool ink = false;
  TControl* panel = p->Selector()->SelectorPanel();
  // The background colour is taken 3 px in from the item's bottom-right corner.
  const COLORREF back = pixel(panel, r1.Right - 3, r1.Bottom - 3);
  for (Integer y = lower1.Top; y < lower1.Bottom && !ink; ++y)
    for (Integer x = lower1.Left + 4; x < lower1.Right - 4 && !ink; ++x) ink = pixel(panel, x, y) != back;
  EXPECT_FALSE(ink);
}

TEST_F(DetailDrawTest, ALongCaptionIsCutWithAnEllipsisAndAHandlerTakesOverEveryItem) {
  TVynDetailDropDown* p = picker({u"A caption far too long to be shown whole in the narrow list"});
  p->SetItemHeight(40);
  p->SetDropDownWidth(120);
  // The recording DC captures GDI calls, so text calls can be checked without reading pixels.
  HDC rec = CreateRecordingDC(200, 60, true);
  TCanvas c;
  c.SetHandle(rec);
  p->ShowDropDown();
  ASSERT_TRUE(p->Selector()->OnDrawItem);
  // Item 0 is drawn straight into a 100 px wide rect, narrower than its caption.
  p->Selector()->OnDrawItem(p->Selector(), &c, TRect{0, 0, 100, 40}, 0);
  std::vector<TGdiRecord> texts;
  for (const TGdiRecord& r : GetRecordedCalls(rec))
    if (r.Call == "DrawTextW") texts.push_back(r);
  ASSERT_EQ(texts.size(), 1u) << "no notes, no second text";
  // Args[4] carries the flags, Args[0] and Args[2] the sides: 4 and 96 sit 4 px inside the 0..100
  // rect.
  EXPECT_TRUE(static_cast<UINT>(texts[0].Args[4]) & DT_END_ELLIPSIS);
  EXPECT_EQ(texts[0].Args[0], 4);
  EXPECT_EQ(texts[0].Args[2], 96);
  // A handler draws instead.
  ClearRecordedCalls(rec);
  Integer calls = 0;
  // Once OnDrawSelectedImage is assigned, the handler runs once and no GDI call is recorded, so it
  // replaces the built-in drawing.
  auto draw = OnEvent(p->OnDrawSelectedImage, [&](TObject*, TCanvas*, TRect) { ++calls; });
  p->Selector()->OnDrawItem(p->Selector(), &c, TRect{0, 0, 100, 40}, 0);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(GetRecordedCalls(rec).empty());
  // The canvas lets go of the handle before the DC is deleted, so it never holds a freed DC.
  c.SetHandle(nullptr);
  DeleteDC(rec);
}

}  // namespace
