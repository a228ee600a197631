// Find and replace over Chinese text through the control's find and
// replace dialogs: the buttons are pressed as the dialogs press them (the
// action flag set alone, then the event), and "No more matches found" is
// read from the dialog log.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/ui/CommonDialogs.h"
#include "tests/source/windows/richtext/QxRichEditShownFixture.h"

namespace {

// Adds helpers that drive the find and replace dialogs as their own buttons would, and that count
// the "No more matches found" messages in the dialog log.
class QxRichEditFindTest : public QxRichEditShownFixture {
 protected:
  // Calls the TCustomRichEdit version of Text explicitly, so the result is the control's plain
  // text.
  static String text(TqxCustomRichEdit* e) { return e->TCustomRichEdit::Text(); }

  // A button of a dialog: the three action flags cleared, the one pressed
  // set, then the dialog's event.
  static void press(TFindDialog* Dialog, TFindOption Action) {
    // The options are copied and all three action flags cleared first, so the handler sees exactly
    // one action flag, whatever an earlier press left set.
    TFindOptions o = Dialog->Options();
    o.Exclude(frFindNext);
    o.Exclude(frReplace);
    o.Exclude(frReplaceAll);
    o.Include(Action);
    Dialog->SetOptions(o);
    // Find Next fires OnFind, while Replace and Replace All fire OnReplace. Only a TReplaceDialog
    // has OnReplace, so any other Action needs Dialog to be a replace dialog; the static_cast does
    // not check this.
    if (Action == frFindNext) {
      Dialog->OnFind(Dialog);
    } else {
      auto* r = static_cast<TReplaceDialog*>(Dialog);
      r->OnReplace(r);
    }
  }
  // Turns one option on or off and leaves the dialog's other options as they were.
  static void setOption(TFindDialog* Dialog, TFindOption Option, bool On) {
    TFindOptions o = Dialog->Options();
    if (On)
      o.Include(Option);
    else
      o.Exclude(Option);
    Dialog->SetOptions(o);
  }
  // Counts every matching log entry since the test began, not just the latest ones, so tests
  // compare counts taken before and after a press.
  Integer noMoreMatches() {
    return static_cast<Integer>(std::count_if(dialogLog().begin(), dialogLog().end(), [](const auto& r) {
      return r.Text == u"No more matches found";
    }));
  }
};

// Checks that the control builds its three dialogs with the expected options and that their find,
// close and replace handlers are set.
TEST_F(QxRichEditFindTest, DialogsAreMadeWithTheirOptionsAndHandlers) {
  auto* e = edit(u"文");
  ASSERT_NE(e->FindDialog1, nullptr);
  ASSERT_NE(e->ReplaceDialog1, nullptr);
  ASSERT_NE(e->FontDialog1, nullptr);
  EXPECT_EQ(e->FindDialog1->Options(), (TFindOptions{frHideUpDown, frReplace, frReplaceAll}));
  EXPECT_EQ(e->FindDialog1->Owner(), e);
  EXPECT_EQ(e->FontDialog1->Device(), fdBoth);
  EXPECT_EQ(e->FontDialog1->MinFontSize(), 0);
  EXPECT_EQ(e->FontDialog1->MaxFontSize(), 0);
  EXPECT_TRUE(static_cast<bool>(e->FindDialog1->OnFind));
  EXPECT_TRUE(static_cast<bool>(e->FindDialog1->OnClose));
  EXPECT_TRUE(static_cast<bool>(e->ReplaceDialog1->OnReplace));
  EXPECT_TRUE(static_cast<bool>(e->ReplaceDialog1->OnFind));
}

// The matches of 臺北 lie at 0, 3 and 6, and the run starts from the caret at 4.
TEST_F(QxRichEditFindTest, FindNextRunsToTheEndWrapsOnceAndStopsWhereTheRunBegan) {
  //                 0 1 2 3 4 5 6
  auto* e = edit(u"臺北市臺北縣臺北");
  e->SetSelStart(4);
  ASSERT_TRUE(e->ExecuteFindDialog());
  EXPECT_EQ(e->FindDialog1->FindText(), u"");
  e->FindDialog1->SetFindText(u"臺北");
  std::vector<Integer> found;
  for (Integer i = 0; i < 4; ++i) {
    press(e->FindDialog1, frFindNext);
    // Once the message has been logged, noMoreMatches stays nonzero, so -1 marks the press that
    // ended the run.
    found.push_back(noMoreMatches() ? -1 : e->SelStart());
  }
  // From 4: 6, then wrapped 0 and 3; 6 again lies beyond where the run
  // began, so the fourth press ends it.
  EXPECT_EQ(found, (std::vector<Integer>{6, 0, 3, -1}));
  EXPECT_EQ(e->SelLength(), 2);
  EXPECT_EQ(e->LastSearchText, u"臺北");
  EXPECT_TRUE(e->CanFindNext());
  EXPECT_EQ(noMoreMatches(), 1);
  EXPECT_EQ(dialogLog().back().Kind, u"MessageDlg");
  // The next run starts at the caret again.
  EXPECT_FALSE(e->InResetToStart);
  // After the run ends, the start position becomes the last match, 3. The next press therefore
  // finds 6 without any message.
  EXPECT_EQ(e->StartingFindPos, 3);
  press(e->FindDialog1, frFindNext);
  EXPECT_EQ(e->SelStart(), 6);
}

// Each case runs one Replace All and expects exactly one end message. Replacement text is never
// searched again: in 中文中文 with the caret at 1, the match at 2 becomes 中中 and the wrap then
// replaces 0, giving 中中文中中文.
TEST_F(QxRichEditFindTest, ReplaceAllReplacesEveryMatchOnceAndEnds) {
  struct Case {
    const char* name;
    const char16_t* text;
    Integer caret, selected;
    const char16_t *find, *replace, *want;
  };
  const Case cases[] = {
      {"from the middle, wrapping", u"中文中文中文", 3, 0, u"中", u"漢", u"漢文漢文漢文"},
      {"adjacent matches", u"謝謝你謝謝", 0, 0, u"謝", u"谢", u"谢谢你谢谢"},
      {"adjacent, from the middle", u"謝謝你謝謝", 2, 0, u"謝", u"谢", u"谢谢你谢谢"},
      {"the replacement holds the search text", u"中文中文", 1, 0, u"中", u"中中", u"中中文中中文"},
      {"the same, the first match selected", u"中文中", 0, 1, u"中", u"中國", u"中國文中國"},
      {"the same, at the very start", u"中", 0, 1, u"中", u"中文", u"中文"},
      {"a shorter replacement after the wrap", u"台北台北台北", 2, 2, u"台北", u"北", u"北北北"},
      {"nothing to replace", u"中文", 0, 0, u"英", u"美", u"中文"},
      {"an empty search text", u"中文", 0, 0, u"", u"美", u"中文"},
  };
  for (const Case& c : cases) {
    auto* e = edit(c.text);
    e->SetSelStart(c.caret);
    e->SetSelLength(c.selected);
    ASSERT_TRUE(e->ExecuteReplaceDialog()) << c.name;
    e->ReplaceDialog1->SetFindText(c.find);
    e->ReplaceDialog1->SetReplaceText(c.replace);
    const Integer before = noMoreMatches();
    press(e->ReplaceDialog1, frReplaceAll);
    EXPECT_EQ(text(e), c.want) << c.name;
    // A difference is used because the log keeps the messages of earlier cases.
    EXPECT_EQ(noMoreMatches() - before, 1) << c.name;
    // Each case frees its control, so the next edit() call starts from a new one.
    e->Free();
  }
}

// A document of three runs, each a text and its style: "-" regular, "B"
// bold, "I" italic.
struct TStyledRun {
  const char16_t* text;
  char style;
};

// Builds a minimal RTF document with each run in its own group: 'B' adds \b, 'I' adds \i, and any
// other style stays plain. For example, {u"a", 'B'} adds {\b a}.
String RtfOf(std::initializer_list<TStyledRun> Runs) {
  String rtf = u"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}";
  for (const TStyledRun& r : Runs)
    rtf += String(r.style == 'B' ? u"{\\b " : r.style == 'I' ? u"{\\i " : u"{") + r.text + u"}";
  return rtf + u"}";
}

// The style of every character, as the runs above spell it.
std::string StylesOf(TqxCustomRichEdit* E) {
  // Selects one character at a time and reads its attributes, so the caller's selection is lost.
  // Bold wins over italic when both are set.
  std::string out;
  const Integer n = E->GetTextLen();
  for (Integer i = 0; i < n; ++i) {
    E->SetSelStart(i);
    E->SetSelLength(1);
    const TFontStyles s = E->SelAttributes()->Style();
    out += s.Contains(TFontStyle::fsBold) ? 'B' : s.Contains(TFontStyle::fsItalic) ? 'I' : '-';
  }
  return out;
}

// The replacement takes the format of the first character it replaces. Replacing bold 北市 with 市 in
// 住址：台北市信義區 gives 住址：台市信義區 with styles ---BBIII. Replacing "to Bo", which starts in the regular
// run, gives ten regular characters before "ld Street".
TEST_F(QxRichEditFindTest, AReplacementTakesTheFormatOfTheTextItReplaces) {
  const String chinese = RtfOf({{u"住址：", '-'}, {u"台北市", 'B'}, {u"信義區", 'I'}});
  const String latin = RtfOf({{u"Ship to ", '-'}, {u"Bold Street", 'B'}, {u" now", 'I'}});
  struct Case {
    const char* name;
    const String& document;
    const char16_t *find, *replace, *want;
    const char* styles;
  };
  const Case cases[] = {
      {"Chinese, a run's start, longer", chinese, u"台北", u"臺北市", u"住址：臺北市市信義區", "---BBBBIII"},
      {"Chinese, a run's middle, longer", chinese, u"北", u"北部", u"住址：台北部市信義區", "---BBBBIII"},
      {"Chinese, a run's end, shorter", chinese, u"北市", u"市", u"住址：台市信義區", "---BBIII"},
      {"Chinese, a whole run, shorter", chinese, u"台北市", u"北", u"住址：北信義區", "---BIII"},
      {"Chinese, the italic run after it", chinese, u"信義", u"大安", u"住址：台北市大安區", "---BBBIII"},
      {"Latin, a run's start, longer", latin, u"Bold", u"BOLDER", u"Ship to BOLDER Street now",
       "--------BBBBBBBBBBBBBIIII"},
      {"Latin, a run's middle, shorter", latin, u"Str", u"S", u"Ship to Bold Seet now", "--------BBBBBBBBBIIII"},
      {"Latin, a run's end, longer", latin, u"reet", u"REETS", u"Ship to Bold StREETS now", "--------BBBBBBBBBBBBIIII"},
      {"across two runs: the first character's", latin, u"to Bo", u"TO BO", u"Ship TO BOld Street now",
       "----------BBBBBBBBBIIII"},
  };
  for (const Case& c : cases) {
    auto* e = edit(c.document);
    e->SetSelStart(0);
    ASSERT_TRUE(e->ExecuteReplaceDialog()) << c.name;
    e->ReplaceDialog1->SetFindText(c.find);
    e->ReplaceDialog1->SetReplaceText(c.replace);
    press(e->ReplaceDialog1, frReplaceAll);
    EXPECT_EQ(text(e), c.want) << c.name;
    EXPECT_EQ(StylesOf(e), c.styles) << c.name;
    // The replace dialog is closed before its owner is freed.
    e->ReplaceDialog1->CloseDialog();
    e->Free();
  }
}

// Where each line of the control starts, as its line messages tell (its
// lines wrap at its width).
std::vector<Integer> LineStarts(TqxCustomRichEdit* E) {
  // EM_LINEINDEX gives the character index where each line starts, and wrapped lines count as
  // lines. Two equal lists therefore mean the same layout.
  std::vector<Integer> starts;
  const auto lines = static_cast<Integer>(E->Perform(EM_GETLINECOUNT, 0, 0));
  for (Integer i = 0; i < lines; ++i) starts.push_back(static_cast<Integer>(E->Perform(EM_LINEINDEX, i, 0)));
  return starts;
}

// Counts a control's OnChange.
struct TChanges : TObject {
  // Counts each OnChange the control raises.
  Integer Count = 0;
  void Changed(TObject*) { ++Count; }
};

TEST_F(QxRichEditFindTest, ReplaceAllEndsAsReplacingOneByOneAndAsAFreshLoadLaysOut) {
  // Long paragraphs wrap at the control's width; numbered ones count on
  // from each other; replacements lengthen, shorten and break paragraphs.
  String wrapped = u"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}";
  // Every third paragraph (0, 3, 6, 9) carries a decimal numbering group, and the others are
  // plain.
  for (int i = 0; i < 12; ++i) {
    wrapped += i % 3 == 0 ? u"\\pard{\\*\\pn\\pnlvlbody\\pndec\\pntxta .}" : u"\\pard ";
    wrapped += u"第" + IntToStr(i) +
               u"段 客戶{\\b 舊地址}在臺北市信義區，舊地址與新地址並列；Old address here，"
               u"客戶的舊地址也在臺北市大安區；Old address there\\par ";
  }
  wrapped += u"}";
  struct Case {
    const char* name;
    Integer caret;
    const char16_t *find, *replace;
  };
  const Case cases[] = {
      {"longer, from the start", 0, u"舊地址", u"原來登記的舊地址與電話"},
      {"shorter, from the middle, wrapping", 200, u"舊地址", u"址"},
      {"removed", 0, u"Old address here", u""},
      {"a break in the replacement splits the paragraphs, from the middle", 300, u"；", u"\r\n"},
  };
  // The loaded text is kept so each case can show that its replacements changed something.
  auto* loaded = edit(wrapped);
  const String original = text(loaded);
  loaded->Free();
  for (const Case& c : cases) {
    TChanges changesAll, changesSingle;
    // Both copies start from the same RTF and caret. In one-by-one mode, Replace is pressed until
    // a new end message shows that the run is over.
    const auto replaceAll = [&](bool OneByOne) {
      auto* e = edit(wrapped);
      e->OnChange = TNotifyEvent(OneByOne ? &changesSingle : &changesAll, &TChanges::Changed);
      e->SetSelStart(c.caret);
      e->ExecuteReplaceDialog();
      e->ReplaceDialog1->SetFindText(c.find);
      e->ReplaceDialog1->SetReplaceText(c.replace);
      const Integer before = noMoreMatches();
      if (!OneByOne) press(e->ReplaceDialog1, frReplaceAll);
      while (OneByOne && noMoreMatches() == before) press(e->ReplaceDialog1, frReplace);
      // (Left open: closing it shows the selection as before, which makes
      // the window, and its layout, anew.)
      return e;
    };
    auto* all = replaceAll(false);
    auto* single = replaceAll(true);
    // A third control loads the RTF that Replace All produced, giving the layout a fresh load
    // makes.
    auto* fresh = edit(all->GetRTFText());
    EXPECT_NE(text(all), original) << c.name;
    EXPECT_EQ(text(all), text(single)) << c.name;
    EXPECT_EQ(all->GetRTFText(), single->GetRTFText()) << c.name;
    EXPECT_EQ(all->SelStart(), single->SelStart()) << c.name;
    EXPECT_GT(changesAll.Count, 0) << c.name;
    // Equal counts mean Replace All raises one change per replacement, as single replacements do.
    EXPECT_EQ(changesAll.Count, changesSingle.Count) << c.name << ": a change told for each replacement";
    EXPECT_GT(LineStarts(fresh).size(), 12u) << c.name;
    EXPECT_EQ(LineStarts(all), LineStarts(fresh)) << c.name;
    EXPECT_EQ(LineStarts(single), LineStarts(fresh)) << c.name;
    // Undo finds the same record after either.
    EXPECT_EQ(all->CanUndo(), single->CanUndo()) << c.name;
    // One Undo on each control must leave the same text.
    all->Undo();
    single->Undo();
    EXPECT_EQ(text(all), text(single)) << c.name;
    all->Free();
    single->Free();
    fresh->Free();
  }
}

// 春 occurs at 0 and 2, and the caret starts at 0 with nothing selected.
TEST_F(QxRichEditFindTest, ReplaceNeedsTheMatchSelectedAtTheCaretThenSelectsTheNext) {
  auto* e = edit(u"春夏春冬");
  e->SetSelStart(0);
  ASSERT_TRUE(e->ExecuteReplaceDialog());
  e->ReplaceDialog1->SetFindText(u"春");
  e->ReplaceDialog1->SetReplaceText(u"秋");
  // Nothing selected: the first Replace only finds.
  press(e->ReplaceDialog1, frReplace);
  EXPECT_EQ(text(e), u"春夏春冬");
  // With nothing selected, the first Replace only moves the selection to the match at 2.
  EXPECT_EQ(e->SelStart(), 2);
  EXPECT_EQ(e->SelLength(), 1);
  press(e->ReplaceDialog1, frReplace);
  EXPECT_EQ(text(e), u"春夏秋冬");
  EXPECT_EQ(e->SelStart(), 0) << "wrapped to the first one";
  press(e->ReplaceDialog1, frReplace);
  EXPECT_EQ(text(e), u"秋夏秋冬");
  EXPECT_EQ(noMoreMatches(), 1);
  EXPECT_TRUE(e->Modified());
}

// A selection that lies within one line becomes the search text. One that crosses the line break
// (2 to 4 covers 行 and \r\n), or an empty one, leaves LastSearchText in place.
TEST_F(QxRichEditFindTest, TheSearchTextIsTheSelectionUnlessItSpansALineBreak) {
  auto* e = edit(u"第一行\r\n第二行");
  e->LastSearchText = u"上次";
  struct Case {
    const char* name;
    Integer start, length;
    const char16_t* want;
  };
  const Case cases[] = {
      {"one line", 0, 2, u"第一"},
      {"across the break", 2, 3, u"上次"},
      {"nothing selected", 1, 0, u"上次"},
  };
  for (const Case& c : cases) {
    e->SetSelStart(c.start);
    e->SetSelLength(c.length);
    e->ExecuteFindDialog();
    EXPECT_EQ(e->FindDialog1->FindText(), c.want) << c.name;
    // The run's start is the selection start in every case.
    EXPECT_EQ(e->StartingFindPos, c.start) << c.name;
    e->ExecuteReplaceDialog();
    EXPECT_EQ(e->ReplaceDialog1->FindText(), c.want) << c.name;
  }
}

// apple occurs at 0 (as Apple), 13 (inside pineapple) and 19. Since the caret is at the end, each
// search wraps to the start.
TEST_F(QxRichEditFindTest, CaseAndWholeWordComeFromTheFindDialogBesideChineseText) {
  //                0123456789012345678901
  auto* e = edit(u"Apple 蘋果 pineapple apple");
  struct Case {
    const char* name;
    bool matchCase, wholeWord, fromReplaceDialog;
    Integer want;
  };
  const Case cases[] = {
      {"any case", false, false, false, 0},
      {"match case", true, false, false, 13},
      {"whole word", false, true, false, 0},
      {"both", true, true, false, 19},
      {"the replace dialog's Find Next, the find dialog's settings", true, true, true, 19},
  };
  for (const Case& c : cases) {
    e->SetSelStart(e->GetTextLen());
    e->ExecuteFindDialog();
    setOption(e->FindDialog1, frMatchCase, c.matchCase);
    setOption(e->FindDialog1, frWholeWord, c.wholeWord);
    TFindDialog* pressed = e->FindDialog1;
    // The replace dialog's own case and whole-word boxes are cleared. A result of 19 shows that
    // the search uses the find dialog's settings, and the search text is carried over to the find
    // dialog.
    if (c.fromReplaceDialog) {
      e->ExecuteReplaceDialog();
      // Its own boxes are not what the search takes.
      setOption(e->ReplaceDialog1, frMatchCase, false);
      setOption(e->ReplaceDialog1, frWholeWord, false);
      pressed = e->ReplaceDialog1;
    }
    pressed->SetFindText(u"apple");
    press(pressed, frFindNext);
    EXPECT_EQ(e->SelStart(), c.want) << c.name;
    EXPECT_EQ(e->FindDialog1->FindText(), u"apple") << c.name;
  }
}

// With an empty search text, the caret stays at 1, one end message is logged, and FindReplaceText
// returns false without changing the text.
TEST_F(QxRichEditFindTest, AnEmptySearchTextFindsNothing) {
  auto* e = edit(u"空白");
  e->SetSelStart(1);
  e->ExecuteFindDialog();
  e->FindDialog1->SetFindText(u"");
  press(e->FindDialog1, frFindNext);
  EXPECT_EQ(e->SelStart(), 1);
  EXPECT_EQ(e->SelLength(), 0);
  EXPECT_EQ(noMoreMatches(), 1);
  EXPECT_FALSE(e->FindReplaceText(u"", u"滿", {}));
  EXPECT_EQ(text(e), u"空白");
}

// While either dialog is open the selection is shown, and the caller's HideSelection value comes
// back only when the last open dialog closes.
TEST_F(QxRichEditFindTest, TheSelectionShowsWhileTheDialogsAreUpAndHidesAgainAfter) {
  auto* e = edit(u"隱藏選取");
  for (bool hidden : {true, false}) {
    e->SetHideSelection(hidden);
    e->SetSelStart(1);
    e->SetSelLength(2);
    e->ExecuteFindDialog();
    EXPECT_FALSE(e->HideSelection());
    EXPECT_EQ(e->SelStart(), 1);
    EXPECT_EQ(e->SelLength(), 2);
    e->FindDialog1->CloseDialog();
    EXPECT_EQ(e->HideSelection(), hidden);
    // Both up, and Find opened again: what it was is kept until the last
    // one closes.
    e->ExecuteFindDialog();
    e->ExecuteReplaceDialog();
    e->ExecuteFindDialog();
    e->FindDialog1->CloseDialog();
    EXPECT_FALSE(e->HideSelection());
    e->ReplaceDialog1->CloseDialog();
    EXPECT_EQ(e->HideSelection(), hidden);
  }
}

TEST_F(QxRichEditFindTest, TheDialogWindowsDriveTheRunWithChineseFromTheInputMethod) {
  auto* e = edit(u"客戶資料與客戶名單");
  e->SetSelStart(0);
  ASSERT_TRUE(e->ExecuteReplaceDialog());
  // pump lets the dialog window appear before keys and input method text are sent to it.
  pump();
  TForm* window = e->ReplaceDialog1->Form();
  ASSERT_NE(window, nullptr);
  imeCommit(u"客戶");
  // Tab moves from the find box to the replace box.
  key(VK_TAB);
  imeCommit(u"顧客");
  click(static_cast<TControl*>(window->FindComponent(u"ReplaceAllButton")));
  EXPECT_EQ(text(e), u"顧客資料與顧客名單");
  EXPECT_EQ(noMoreMatches(), 1);
  EXPECT_EQ(e->LastSearchText, u"客戶");
  e->ReplaceDialog1->CloseDialog();

  // Enter in the find dialog is Find Next.
  e->SetSelStart(0);
  ASSERT_TRUE(e->ExecuteFindDialog());
  pump();
  EXPECT_EQ(e->FindDialog1->FindText(), u"客戶") << "the last search text";
  imeCommit(u"名單");
  key(VK_RETURN);
  // 名單 starts at 7 in 客戶資料與客戶名單.
  EXPECT_EQ(e->SelStart(), 7);
  EXPECT_EQ(e->SelLength(), 2);
}

// From the caret at 1, the next 一 is at 2. It becomes 壹貳, and the caret ends just after the
// replacement at 4.
TEST_F(QxRichEditFindTest, FindReplaceTextReplacesTheNextMatchFromTheCaret) {
  auto* e = edit(u"一二一二");
  e->SetSelStart(1);
  EXPECT_TRUE(e->FindReplaceText(u"一", u"壹貳", {}));
  EXPECT_EQ(text(e), u"一二壹貳二");
  EXPECT_EQ(e->SelStart(), 4);
  EXPECT_EQ(e->SelLength(), 0);
  // No 一 lies after 4, and this call does not wrap back to the one at 0, so it returns false.
  EXPECT_FALSE(e->FindReplaceText(u"一", u"壹", {}));
  EXPECT_EQ(text(e), u"一二壹貳二");
}

}  // namespace
