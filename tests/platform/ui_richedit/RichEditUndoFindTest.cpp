// The rich edit's history (undo and redo of many steps, their grouping,
// the limit, what empties it) and find (EM_FINDTEXT, EM_FINDTEXTW,
// EM_FINDTEXTEXW both ways, with case and whole words).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/Clipbrd.h"
#include "tests/platform/ui_richedit/RichEditFixture.h"

namespace {

class RichEditUndoFindTest : public RichEditFixture {
 protected:
  // A nonzero result means a step was taken; the counting loops below stop on the first false.
  bool undo() { return edit->Perform(EM_UNDO, 0, 0) != 0; }
  bool redo() { return edit->Perform(EM_REDO, 0, 0) != 0; }

  // The same FINDTEXTW record serves EM_FINDTEXT and EM_FINDTEXTW; the direction, case and
  // whole-word flags go in wParam.
  LRESULT find(UINT msg, const Char* text, CHARRANGE range, WPARAM flags) {
    FINDTEXTW ft;
    ft.chrg = range;
    ft.lpstrText = text;
    return edit->Perform(msg, flags, reinterpret_cast<LPARAM>(&ft));
  }
};

TEST_F(RichEditUndoFindTest, EachKindOfChangeIsOneStepTakenBackInTurn) {
  edit->Lines()->SetText(u"one two");
  key(VK_END, {ssCtrl});
  struct Step {
    const char* what;
    std::function<void()> act;
    const char16_t* after;
  };
  const std::vector<Step> steps = {
      {"typing", [&] { type(u" three"); }, u"one two three"},
      {"a delete", [&] {
         select(0, 4);
         key(VK_DELETE);
       },
       u"two three"},
      {"a paste", [&] {
         Clipboard()->SetAsText(u"甲乙");
         key(VK_END, {ssCtrl});
         key('V', {ssCtrl});
       },
       u"two three甲乙"},
      {"a format change", [&] {
         select(0, 3);
         edit->SelAttributes()->SetStyle({TFontStyle::fsBold});
       },
       u"two three甲乙"},
      {"a replacement that can be undone", [&] {
         // In "two three甲乙", positions 4 to 9 are "three", so the replacement gives "two 3甲乙".
         select(4, 9);
         edit->Perform(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"3"));
       },
       u"two 3甲乙"},
  };
  // texts[0] is the starting text and texts[i + 1] is the text after step i, so undoing step i
  // must give texts[i] and redoing it texts[i + 1].
  std::vector<String> texts{edit->Text()};
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(edit->Text(), String(s.after)) << s.what;
    texts.push_back(edit->Text());
  }
  select(0, 1);
  EXPECT_TRUE(edit->SelAttributes()->Style().Contains(TFontStyle::fsBold));
  // i-- > 0 runs i from size - 1 down to 0 without the unsigned index wrapping.
  for (std::size_t i = steps.size(); i-- > 0;) {
    EXPECT_TRUE(undo()) << steps[i].what;
    EXPECT_EQ(edit->Text(), texts[i]) << "undoing " << steps[i].what;
  }
  select(0, 1);
  EXPECT_FALSE(edit->SelAttributes()->Style().Contains(TFontStyle::fsBold)) << "the format came back too";
  // The starting Lines()->SetText left nothing to undo beyond the five steps.
  EXPECT_FALSE(undo());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_TRUE(redo()) << steps[i].what;
    EXPECT_EQ(edit->Text(), texts[i + 1]) << "redoing " << steps[i].what;
  }
  EXPECT_FALSE(redo());
}

TEST_F(RichEditUndoFindTest, UndoGivesBackFormatsParagraphsAndObjectsAsTheyWere) {
  load(
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\qc\\li720 {\\b Bold} text\\par"
      "\\pard\\fi-360\\li360 {\\pict\\pngblip\\picw1\\pich1 89504e470d0a1a0a}after\\par last}");
  // The whole saved RTF is compared, so fonts, alignment, indents and the picture must all come
  // back, not just the text.
  const std::string before = saved();
  struct Case {
    const char* what;
    Integer from, to;
    const char16_t* text;
  };
  // Positions: "Bold text" 0–8, break 9, picture 10, "after" 11–15, break 16, "last" 17–20.
  const Case cases[] = {
      {"all of it replaced", 0, -1, u"x"},
      {"across the break", 2, 12, u""},
      {"the picture deleted", 10, 11, u""},
      {"a break typed into the first paragraph", 2, 2, u"\r"},
  };
  for (const Case& c : cases) {
    select(c.from, c.to);
    edit->Perform(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(c.text));
    ASSERT_NE(saved(), before) << c.what;
    EXPECT_TRUE(undo()) << c.what;
    EXPECT_EQ(saved(), before) << c.what;
    // A redo followed by an undo must land on the same RTF again.
    EXPECT_TRUE(redo()) << c.what;
    EXPECT_TRUE(undo()) << c.what;
    EXPECT_EQ(saved(), before) << c.what << " after a redo";
  }
  // A paragraph format of the last paragraph comes back too.
  select(18, 19);
  PARAFORMAT2 pf;
  pf.dwMask = PFM_ALIGNMENT;
  pf.wAlignment = PFA_CENTER;
  EXPECT_TRUE(edit->Perform(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
  ASSERT_NE(saved(), before);
  EXPECT_TRUE(undo());
  EXPECT_EQ(saved(), before) << "the last paragraph's alignment";
}

TEST_F(RichEditUndoFindTest, GroupingStopsAtACaretMoveAndOnRequest) {
  edit->Lines()->SetText(u"");
  type(u"ab");
  // The explicit stop and the caret moving left and right each split the typing, so three undos
  // remove ef, then cd, then ab.
  edit->Perform(EM_STOPGROUPTYPING, 0, 0);
  type(u"cd");
  key(VK_LEFT);
  key(VK_RIGHT);
  type(u"ef");
  EXPECT_EQ(edit->Perform(EM_GETUNDONAME, 0, 0), UID_TYPING);
  const char16_t* back[] = {u"abcd", u"ab", u""};
  for (const char16_t* t : back) {
    EXPECT_TRUE(undo());
    EXPECT_EQ(edit->Text(), String(t));
  }
}

TEST_F(RichEditUndoFindTest, TheLimitKeepsTheNewestSteps) {
  struct Case {
    WPARAM limit;
    LRESULT answer;
    int undoable;
  };
  // Limit 2 keeps two of the four separated steps, 0 keeps none, and 100 keeps all four; a limit
  // of -5 passed as WPARAM answers 0.
  const Case cases[] = {{2, 2, 2}, {0, 0, 0}, {static_cast<WPARAM>(-5), 0, 0}, {100, 100, 4}};
  for (const Case& c : cases) {
    edit->Lines()->SetText(u"");
    EXPECT_EQ(edit->Perform(EM_SETUNDOLIMIT, c.limit, 0), c.answer);
    for (const char16_t* t : {u"a", u"b", u"c", u"d"}) {
      edit->Perform(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(t));
      edit->Perform(EM_STOPGROUPTYPING, 0, 0);
    }
    int undone = 0;
    while (undo()) ++undone;
    EXPECT_EQ(undone, c.undoable) << c.limit;
  }
}

TEST_F(RichEditUndoFindTest, LoadingTheWholeTextOrChangingItWithoutUndoEmptiesTheHistory) {
  struct Case {
    const char* what;
    std::function<void()> act;
  };
  // Each case starts from an undoable typed step, so a false EM_CANUNDO afterwards shows that act
  // emptied the history.
  const Case cases[] = {
      {"a stream of the whole text", [&] { load("{\\rtf1 new}"); }},
      {"WM_SETTEXT", [&] { edit->SetText(u"new"); }},
      {"EM_REPLACESEL without undo", [&] { edit->Perform(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"x")); }},
      {"EM_EMPTYUNDOBUFFER", [&] { edit->Perform(EM_EMPTYUNDOBUFFER, 0, 0); }},
      {"a line set by the program", [&] { edit->Lines()->Add(u"more"); }},
  };
  for (const Case& c : cases) {
    edit->Lines()->SetText(u"base");
    key(VK_END, {ssCtrl});
    type(u"typed");
    ASSERT_TRUE(edit->Perform(EM_CANUNDO, 0, 0)) << c.what;
    c.act();
    // The text is taken after act, so a failed undo must leave exactly this text.
    const String text = edit->Text();
    EXPECT_FALSE(edit->Perform(EM_CANUNDO, 0, 0)) << c.what;
    EXPECT_FALSE(undo()) << c.what;
    EXPECT_EQ(edit->Text(), text) << c.what;
  }
}

TEST_F(RichEditUndoFindTest, FindLooksBothWaysWithCaseAndWholeWords) {
  // Positions: "Hello world, helloworld" 0..23, break 23, "中文字典 WORLD" 24..33.
  edit->Lines()->SetText(u"Hello world, helloworld\r\n中文字典 WORLD");
  struct Case {
    const char16_t* text;
    CHARRANGE range;
    WPARAM flags;
    LRESULT at;
  };
  const Case cases[] = {
      {u"hello", {0, -1}, FR_DOWN, 0},
      {u"hello", {0, -1}, FR_DOWN | FR_MATCHCASE, 13},
      {u"hello", {1, -1}, FR_DOWN | FR_WHOLEWORD, -1},
      {u"world", {0, -1}, FR_DOWN | FR_WHOLEWORD, 6},
      {u"world", {7, -1}, FR_DOWN | FR_WHOLEWORD, 29},
      {u"world", {7, -1}, FR_DOWN | FR_WHOLEWORD | FR_MATCHCASE, -1},
      {u"world", {-1, 0}, 0, 29},
      {u"world", {28, 0}, 0, 18},
      {u"world", {22, 0}, 0, 6},
      {u"文字", {0, -1}, FR_DOWN | FR_WHOLEWORD, 25},
      {u"字", {30, 0}, FR_WHOLEWORD, 26},
      {u"helloworld\r\n中", {0, -1}, FR_DOWN, 13},
      {u"helloworld\n中", {0, -1}, FR_DOWN, 13},
      {u"hello", {0, 4}, FR_DOWN, -1},
      {u"", {0, -1}, FR_DOWN, -1},
      {u"absent", {0, -1}, FR_DOWN, -1},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(find(EM_FINDTEXTW, c.text, c.range, c.flags), c.at) << "case " << i;
    EXPECT_EQ(find(EM_FINDTEXT, c.text, c.range, c.flags), c.at) << "case " << i << ": EM_FINDTEXT takes the same record";
  }
}

TEST_F(RichEditUndoFindTest, FindTextExTellsTheMatchAndLatinLettersContinueWords) {
  edit->Lines()->SetText(u"café Straße cafébar");
  FINDTEXTEXW ft;
  ft.chrg = {0, -1};
  ft.lpstrText = u"CAFÉ";
  // The match ignores case; chrgText reports its span, 0 to 4.
  EXPECT_EQ(edit->Perform(EM_FINDTEXTEXW, FR_DOWN, reinterpret_cast<LPARAM>(&ft)), 0);
  EXPECT_EQ(ft.chrgText.cpMin, 0);
  EXPECT_EQ(ft.chrgText.cpMax, 4);
  ft.chrg = {1, -1};
  // From 1 the next "café" starts at 12 inside cafébar, and the following b makes it part of a
  // word.
  EXPECT_EQ(edit->Perform(EM_FINDTEXTEXW, FR_DOWN | FR_WHOLEWORD, reinterpret_cast<LPARAM>(&ft)), -1)
      << "é continues cafébar's word";
  // On a miss, both ends of chrgText are set to -1.
  EXPECT_EQ(ft.chrgText.cpMin, -1);
  EXPECT_EQ(ft.chrgText.cpMax, -1);
  ft.lpstrText = u"stra";
  EXPECT_EQ(edit->Perform(EM_FINDTEXTEX, FR_DOWN, reinterpret_cast<LPARAM>(&ft)), 5);
  // lParam 0 passes no record, and the answer is -1.
  EXPECT_EQ(edit->Perform(EM_FINDTEXTW, FR_DOWN, 0), -1) << "no record";
}

}  // namespace
