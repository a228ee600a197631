// TMemo: Lines as a list of the text's lines, a hidden memo filled line by
// line and copied whole, Enter and Tab, caret position, word wrap.
#include "EditsFixture.h"
#include "platform/core/SysUtils.h"

namespace {

// Uses the shared edits fixture as it stands.
class MemoTest : public EditsFixture {};

TEST_F(MemoTest, LinesCountAddInsertDeleteAndPutAsLinesOfTheText) {
  TMemo* m = make<TMemo>(10, 10, 200, 100);
  // Lines is a view of the memo's text, so every change below is checked through Text as well.
  TStrings* lines = m->Lines();
  EXPECT_EQ(lines->Count(), 0);
  lines->Add(u"first");
  lines->Add(u"second");
  // Each Add appends the line followed by CRLF.
  EXPECT_EQ(m->Text(), u"first\r\nsecond\r\n");
  EXPECT_EQ(lines->Count(), 2) << "the empty line after the last break is no line";
  lines->Insert(1, u"middle");
  lines->Insert(0, u"top");
  EXPECT_EQ(lines->Text(), u"top\r\nfirst\r\nmiddle\r\nsecond\r\n");
  lines->Delete(2);
  // After the two inserts the order is top, first, middle, second; Delete(2) removes "middle",
  // leaving three lines.
  lines->SetStrings(0, u"TOP");
  EXPECT_EQ(lines->Strings(0), u"TOP");
  EXPECT_EQ(lines->Strings(2), u"second");
  EXPECT_EQ(lines->Count(), 3);
  EXPECT_EQ(lines->Strings(7), u"") << "past the end: nothing";
  lines->Insert(9, u"far");
  EXPECT_EQ(lines->Count(), 3) << "past the end: nothing";
  // A text without a final break: the last line counts, and a line added
  // after it goes on a new line.
  m->SetText(u"a\r\nb");
  EXPECT_EQ(lines->Count(), 2);
  lines->Add(u"c");
  EXPECT_EQ(m->Text(), u"a\r\nb\r\nc");
  lines->Delete(2);
  // Deleting the last line removes "c" but keeps the break before it.
  EXPECT_EQ(m->Text(), u"a\r\nb\r\n") << "the last line is emptied";
  // Text set through Lines takes any line break.
  lines->SetText(u"x\ny\rz");
  EXPECT_EQ(m->Text(), u"x\r\ny\r\nz");
  lines->Clear();
  EXPECT_EQ(lines->Count(), 0);
  EXPECT_TRUE(m->Text().empty());
  // A line holding a break is two lines; positions follow the lines added.
  lines->Add(u"p\r\nq");
  lines->Insert(0, u"first");
  lines->Add(u"last");
  EXPECT_EQ(m->Text(), u"first\r\np\r\nq\r\nlast\r\n");
  EXPECT_EQ(lines->Count(), 4);
  HWND h = m->Handle();
  EXPECT_EQ(SendMessageW(h, EM_LINEINDEX, 1, 0), 7);
  EXPECT_EQ(SendMessageW(h, EM_LINEINDEX, 3, 0), 13);
  EXPECT_EQ(SendMessageW(h, EM_LINEFROMCHAR, 14, 0), 3);
  // 19 is the full text length: 13 plus "last" plus its break.
  EXPECT_EQ(m->SelStart(), 19) << "the caret after the last line added";
}

TEST_F(MemoTest, LinesChangeFiresOnChange) {
  TMemo* m = make<TMemo>(10, 10, 200, 100);
  TCounter changes;
  m->OnChange = changes.Event();
  // Each Add fires OnChange once.
  m->Lines()->Add(u"one");
  m->Lines()->Add(u"two");
  EXPECT_EQ(changes.Count, 2);
  m->Lines()->BeginUpdate();
  m->Lines()->Add(u"three");
  m->Lines()->EndUpdate();
  // Only at least one more change is required for the update block, whether it fires inside it or
  // at EndUpdate.
  EXPECT_GE(changes.Count, 3);
  changes.Count = 0;
  m->Lines()->SetText(u"new");
  // Replacing the whole text fires once, not once per line.
  EXPECT_EQ(changes.Count, 1);
}

TEST_F(MemoTest, HiddenMemoFilledLineByLineCopiesItsWholeText) {
  show(form);
  TMemo* m = make<TMemo>(0, 0, 100, 50);
  // The memo is hidden before the lines are added, so the text is built with no visible window.
  m->SetVisible(false);
  m->Clear();
  String expected;
  for (int i = 0; i < 2000; ++i) {
    // Each line mixes a control character, tabs and CJK letters, and no line has the same number.
    String line = u"\u007F" + IntToStr(i) + u"\t名稱\t";
    m->Lines()->Add(line);
    expected += line + u"\r\n";
  }
  EXPECT_EQ(m->Lines()->Count(), 2000);
  EXPECT_EQ(m->Lines()->Strings(1234), u"\u007F1234\t名稱\t");
  m->SelectAll();
  // SelLength counts UTF-16 units and must cover every line and its CRLF.
  EXPECT_EQ(m->SelLength(), static_cast<Integer>(expected.size()));
  m->CopyToClipboard();
  EXPECT_EQ(clipboardText(), expected);
  EXPECT_EQ(m->Text(), expected);
}

TEST_F(MemoTest, EnterAndTabFollowWantReturnsAndWantTabs) {
  TMemo* m = make<TMemo>(10, 10, 200, 100);
  TEdit* next = make<TEdit>(10, 120, 100, 21);
  show(form);
  m->SetFocus();
  type(u"a");
  // By default Return inserts a line break.
  key(VK_RETURN);
  type(u"b");
  EXPECT_EQ(m->Text(), u"a\r\nb");
  // By default Tab moves the focus to the next control.
  key(VK_TAB);
  EXPECT_TRUE(next->Focused()) << "Tab moves on without WantTabs";
  m->SetFocus();
  m->SetWantTabs(true);
  m->SetWantReturns(false);
  // Ctrl+End puts the caret after the last character before the two keys.
  key(VK_END, {ssCtrl});
  key(VK_TAB);
  key(VK_RETURN);
  // With WantTabs the Tab is inserted; with WantReturns off Return adds nothing, and the focus
  // stays.
  EXPECT_EQ(m->Text(), u"a\r\nb\t");
  EXPECT_TRUE(m->Focused());
}

TEST_F(MemoTest, CaretPosIsColumnAndLine) {
  TMemo* m = make<TMemo>(10, 10, 300, 100);
  m->SetText(u"one\r\ntwo\r\nthree");
  m->SetCaretPos({3, 2});
  EXPECT_EQ(m->CaretPos(), (TPoint{3, 2}));
  EXPECT_EQ(m->SelStart(), 13);
  m->SetSelStart(5);
  EXPECT_EQ(m->CaretPos(), (TPoint{0, 1}));
}

TEST_F(MemoTest, WordWrapOffKeepsLongLinesWhole) {
  TMemo* m = make<TMemo>(10, 10, 60, 100);
  m->SetText(u"a rather long line of words");
  HWND h = m->Handle();
  // Word wrap is on by default here, so the 60-pixel width breaks the text over several lines.
  EXPECT_GT(SendMessageW(h, EM_GETLINECOUNT, 0, 0), 1);
  m->SetWordWrap(false);
  // The handle is fetched again because turning wrap off recreates the window.
  EXPECT_EQ(SendMessageW(m->Handle(), EM_GETLINECOUNT, 0, 0), 1);
  EXPECT_EQ(m->Text(), u"a rather long line of words") << "kept through the new window";
}

TEST_F(MemoTest, ScrollMessagesMoveTheFirstShownLine) {
  TMemo* m = make<TMemo>(10, 10, 200, 100);
  String text;
  for (int i = 0; i < 40; ++i) text += u"line " + IntToStr(i) + u"\r\n";
  m->SetText(text);
  show(form);
  HWND h = m->Handle();
  auto top = [&] { return static_cast<Integer>(SendMessageW(h, EM_GETFIRSTVISIBLELINE, 0, 0)); };
  Integer last = static_cast<Integer>(SendMessageW(h, EM_GETLINECOUNT, 0, 0)) - 1;
  // The lines per page are measured rather than assumed, and the table's page steps are built from
  // this value.
  SendMessageW(h, WM_VSCROLL, SB_PAGEDOWN, 0);
  Integer page = top();
  ASSERT_GT(page, 1);
  ASSERT_LT(page, 10);
  SendMessageW(h, WM_VSCROLL, SB_TOP, 0);
  struct TStep {
    const char* name;
    UINT msg;
    WPARAM w;
    LPARAM l;
    LRESULT result;
    Integer top;
  };
  // Each step gives the message, the result expected back and the first shown line expected after
  // it. EM_SCROLL answers with the lines moved in the low word and TRUE in the high word, or FALSE
  // for a kind it does not take.
  const TStep steps[] = {
      {"line down", WM_VSCROLL, SB_LINEDOWN, 0, 0, 1},
      {"line up", WM_VSCROLL, SB_LINEUP, 0, 0, 0},
      {"line up at the top", WM_VSCROLL, SB_LINEUP, 0, 0, 0},
      {"thumb", WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7), 0, 0, 7},
      {"page up", WM_VSCROLL, SB_PAGEUP, 0, 0, 7 - page},
      {"bottom", WM_VSCROLL, SB_BOTTOM, 0, 0, last},
      {"top", WM_VSCROLL, SB_TOP, 0, 0, 0},
      {"EM_SCROLL line", EM_SCROLL, SB_LINEDOWN, 0, MAKELRESULT(1, TRUE), 1},
      {"EM_SCROLL page", EM_SCROLL, SB_PAGEDOWN, 0, MAKELRESULT(static_cast<Word>(page), TRUE), 1 + page},
      {"EM_SCROLL page back", EM_SCROLL, SB_PAGEUP, 0, MAKELRESULT(static_cast<Word>(-page), TRUE), 1},
      {"EM_SCROLL line up", EM_SCROLL, SB_LINEUP, 0, MAKELRESULT(static_cast<Word>(-1), TRUE), 0},
      {"EM_SCROLL of no known kind", EM_SCROLL, SB_TOP, 0, FALSE, 0},
      {"EM_LINESCROLL down", EM_LINESCROLL, 0, 5, TRUE, 5},
      {"EM_LINESCROLL beyond the top", EM_LINESCROLL, 0, -100, TRUE, 0},
  };
  for (const TStep& s : steps) {
    EXPECT_EQ(SendMessageW(h, s.msg, s.w, s.l), s.result) << s.name;
    EXPECT_EQ(top(), s.top) << s.name;
  }
  UINT lines = 0;
  // The wheel steps are checked against the system's lines-per-notch setting.
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  ASSERT_GT(lines, 0u);
  wheel(m, -1);
  EXPECT_EQ(top(), static_cast<Integer>(lines)) << "a notch towards the user scrolls down";
  wheel(m, 1);
  EXPECT_EQ(top(), 0);
}

TEST_F(MemoTest, HorizontalScrollingMovesLongLinesUnlessTheyWrap) {
  for (bool wrap : {false, true}) {
    SCOPED_TRACE(wrap ? "wrapping" : "not wrapping");
    TMemo* m = make<TMemo>(10, 10, 100, 100);
    m->SetWordWrap(wrap);
    m->SetText(String(80, u'x'));
    show(form);
    HWND h = m->Handle();
    // The x of the first character is read as a signed short, since scrolling right makes it
    // negative.
    auto x0 = [&] { return static_cast<SHORT>(LOWORD(SendMessageW(h, EM_POSFROMCHAR, 0, 0))); };
    SHORT start = x0();
    SendMessageW(h, WM_HSCROLL, SB_LINERIGHT, 0);
    SHORT afterLine = x0();
    SendMessageW(h, EM_LINESCROLL, 2, 0);
    SHORT afterColumns = x0();
    // A wrapped memo has no horizontal scroll, so neither message moves the text.
    if (wrap) {
      EXPECT_EQ(afterLine, start);
      EXPECT_EQ(afterColumns, start);
    } else {
      EXPECT_LT(afterLine, start);
      EXPECT_LT(afterColumns, afterLine);
    }
    // SB_LEFT returns to the starting position whether or not the text scrolled.
    SendMessageW(h, WM_HSCROLL, SB_LEFT, 0);
    EXPECT_EQ(x0(), start);
    m->Free();
  }
}

}  // namespace
