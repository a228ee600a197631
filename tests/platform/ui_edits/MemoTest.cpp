// TMemo: Lines as a list of the text's lines, a hidden memo filled line by
// line and copied whole, Enter and Tab, caret position, word wrap.
#include "EditsFixture.h"
#include "platform/core/SysUtils.h"

namespace {

class MemoTest : public EditsFixture {};

TEST_F(MemoTest, LinesCountAddInsertDeleteAndPutAsLinesOfTheText) {
  TMemo* m = make<TMemo>(10, 10, 200, 100);
  TStrings* lines = m->Lines();
  EXPECT_EQ(lines->Count(), 0);
  lines->Add(u"first");
  lines->Add(u"second");
  EXPECT_EQ(m->Text(), u"first\r\nsecond\r\n");
  EXPECT_EQ(lines->Count(), 2) << "the empty line after the last break is no line";
  lines->Insert(1, u"middle");
  lines->Insert(0, u"top");
  EXPECT_EQ(lines->Text(), u"top\r\nfirst\r\nmiddle\r\nsecond\r\n");
  lines->Delete(2);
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
  EXPECT_EQ(m->SelStart(), 19) << "the caret after the last line added";
}

TEST_F(MemoTest, LinesChangeFiresOnChange) {
  TMemo* m = make<TMemo>(10, 10, 200, 100);
  TCounter changes;
  m->OnChange = changes.Event();
  m->Lines()->Add(u"one");
  m->Lines()->Add(u"two");
  EXPECT_EQ(changes.Count, 2);
  m->Lines()->BeginUpdate();
  m->Lines()->Add(u"three");
  m->Lines()->EndUpdate();
  EXPECT_GE(changes.Count, 3);
  changes.Count = 0;
  m->Lines()->SetText(u"new");
  EXPECT_EQ(changes.Count, 1);
}

TEST_F(MemoTest, HiddenMemoFilledLineByLineCopiesItsWholeText) {
  show(form);
  TMemo* m = make<TMemo>(0, 0, 100, 50);
  m->SetVisible(false);
  m->Clear();
  String expected;
  for (int i = 0; i < 2000; ++i) {
    String line = u"\u007F" + IntToStr(i) + u"\t名稱\t";
    m->Lines()->Add(line);
    expected += line + u"\r\n";
  }
  EXPECT_EQ(m->Lines()->Count(), 2000);
  EXPECT_EQ(m->Lines()->Strings(1234), u"\u007F1234\t名稱\t");
  m->SelectAll();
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
  key(VK_RETURN);
  type(u"b");
  EXPECT_EQ(m->Text(), u"a\r\nb");
  key(VK_TAB);
  EXPECT_TRUE(next->Focused()) << "Tab moves on without WantTabs";
  m->SetFocus();
  m->SetWantTabs(true);
  m->SetWantReturns(false);
  key(VK_END, {ssCtrl});
  key(VK_TAB);
  key(VK_RETURN);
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
  EXPECT_GT(SendMessageW(h, EM_GETLINECOUNT, 0, 0), 1);
  m->SetWordWrap(false);
  EXPECT_EQ(SendMessageW(m->Handle(), EM_GETLINECOUNT, 0, 0), 1);
  EXPECT_EQ(m->Text(), u"a rather long line of words") << "kept through the new window";
}

}  // namespace
