// The grid's plain in-place editor through the real input path: the
// character rules of each kind, paste, lookup completion, validation on
// Enter and line moves, Escape, focus loss and row growth while typing.
#include <gtest/gtest.h>

#include <functional>

#include "gridlib/core/VynGridState.h"
#include "gridlib/core/VynInplaceRules.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Clipbrd.h"
#include "tests/gridlib/core/CoreFixture.h"

namespace {

// Validation at its simplest: the value offered becomes the validated
// value (Correct may rewrite it) and Refuse answers no.
class TValidatingGrid : public TProbeVynGrid {
 public:
  using TProbeVynGrid::TProbeVynGrid;
  // Makes ValidateCell answer false after the value has been recorded and rewritten.
  bool Refuse = false;
  // Raises through Abort after the value has been recorded but before FNewCellText is set.
  bool Raise = false;
  // Optional rewrite of the offered value; when it is empty the value passes through unchanged.
  std::function<String(const String&)> Correct;
  // Every value offered for validation, in order, including refused and raising ones.
  std::vector<String> Offered;
  // As the grid's own: the edit counts as validated from the first step.
  bool ValidateCell(const String& NewValue) override {
    Offered.push_back(NewValue);
    // Cleared before Abort can throw, so even a raising validation leaves the editing flag off.
    GridStateOf(*this).FEditing = false;
    if (Raise) Abort();
    // The text left here is what the editor shows after a refusal and what the cell stores after
    // an acceptance; the Enter test expects "abc" to come back as "ABC".
    GridStateOf(*this).FNewCellText = Correct ? Correct(NewValue) : NewValue;
    return !Refuse;
  }
};

// Changes the global FormatSettings, which the filtering and keypad tests read when they run.
void UseCommaDecimals() {
  FormatSettings().DecimalSeparator = u',';
  FormatSettings().ThousandSeparator = u'.';
}

void UsePointDecimals() {
  FormatSettings().DecimalSeparator = u'.';
  FormatSettings().ThousandSeparator = u',';
}

class PlainEditorTest : public CoreFixture {
 protected:
  // Replaces form and g on every call, so each loop pass or test section starts from a new 5 by 6
  // grid without scroll bars and with editing on. A maxEditLength of 0 is passed on unchanged.
  TValidatingGrid* makeEditing(Integer maxEditLength = 0) {
    form = newForm(420, 270);
    g = new TValidatingGrid(form);
    g->SetParent(form);
    g->SetBounds(0, 0, 400, 250);
    g->SetColCount(5);
    g->SetRowCount(6);
    g->SetScrollBars(TScrollStyle::ssNone);
    g->SetOptions(g->Options() + goEditing);
    g->SetMaxEditLength(maxEditLength);
    // A second control below the grid that the focus-loss tests move the focus to.
    other = new TEdit(form);
    other->SetParent(form);
    other->SetBounds(0, 252, 100, 16);
    show(form);
    pump();
    g->SetFocus();
    pump();
    return g;
  }
  // Opens the editor of cell (1, row) with F2: the caret after the text.
  TVynInplaceEdit* open(TEditorType kind, const String& text, Integer row = 1) {
    g->SetCells(1, row, text);
    g->SetDefaultEditor(kind);
    // The grid's editor state is set as well as the default editor, so F2 opens an editor of
    // exactly this kind.
    GridStateOf(*g).EditControl = kind;
    g->FocusCell(1, row);
    key(VK_F2);
    TVynInplaceEdit* e = g->NormalEdit();
    EXPECT_NE(e, nullptr);
    EXPECT_TRUE(g->EditorMode());
    return e;
  }
  // The headless platform's total count of beeps; tests compare it before and after an action.
  std::size_t beeps() { return headless().Beeps().size(); }

  TValidatingGrid* g = nullptr;
  TEdit* other = nullptr;
  TLocaleGuard locale;
};

TEST_F(PlainEditorTest, EachKindFiltersTypedCharactersUnderBothLocales) {
  using K = TEditorType;
  const struct {
    const char* name;
    K kind;
    bool commaDecimals;
    String text;
    Integer selStart, selLength;
    String typed;
    String expected;
    std::size_t beeps;
  } cases[] = {
      {"minus at the start of a number", K::edNumeric, false, u"12", 0, 0, u"-", u"-12", 0},
      {"minus inside a number beeps", K::edNumeric, false, u"12", 1, 0, u"-", u"12", 1},
      {"second minus beeps", K::edNumeric, false, u"-12", 0, 0, u"-", u"-12", 1},
      {"letters in a number beep", K::edNumeric, false, u"", 0, 0, u"1a2", u"12", 1},
      {"no sign for positive numbers", K::edPositiveNumeric, false, u"", 0, 0, u"-5", u"5", 1},
      {"one decimal point", K::edFloat, false, u"1", 1, 0, u".5.", u"1.5", 0},
      {"thousand comma dropped silently", K::edFloat, false, u"1", 1, 0, u",2", u"12", 0},
      {"letters in a float vanish", K::edFloat, false, u"1", 1, 0, u"x", u"1", 0},
      {"misplaced minus in a float beeps", K::edFloat, false, u"1", 1, 0, u"-", u"1", 1},
      {"selected minus may be retyped", K::edFloat, false, u"-1", 0, 1, u"-", u"-1", 0},
      {"point is the thousand separator", K::edFloat, true, u"1", 1, 0, u".", u"1", 0},
      {"comma decimals", K::edFloat, true, u"1", 1, 0, u",5,", u"1,5", 0},
      {"selected comma may be retyped", K::edFloat, true, u"1,5", 1, 1, u",", u"1,5", 0},
      {"upper case", K::edUpperCase, false, u"", 0, 0, u"abc\u00e4", u"ABC\u00c4", 0},
      {"capital", K::edCapital, false, u"", 0, 0, u"ab", u"AB", 0},
      {"lower case", K::edLowerCase, false, u"", 0, 0, u"ABC", u"abc", 0},
      {"mixed case", K::edMixedCase, false, u"", 0, 0, u"JOHN smith", u"John Smith", 0},
      {"password takes anything", K::edPassword, false, u"", 0, 0, u"a1-", u"a1-", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeEditing();
    // The locale is chosen after the grid is made but before the editor opens and any character is
    // filtered.
    if (c.commaDecimals) UseCommaDecimals();
    else UsePointDecimals();
    TVynInplaceEdit* e = open(c.kind, c.text);
    // The selection is placed before typing, so cases like "selected minus may be retyped" type
    // over it.
    e->SetSelStart(c.selStart);
    e->SetSelLength(c.selLength);
    const std::size_t before = beeps();
    type(c.typed);
    EXPECT_EQ(e->Text(), c.expected);
    // For example, "letters in a number beep": "1a2" typed into an empty number cell leaves "12",
    // and the one beep comes from "a".
    EXPECT_EQ(beeps() - before, c.beeps);
  }
}

TEST_F(PlainEditorTest, ValidCharactersComeFromTheListOrElseFromTheSet) {
  makeEditing();
  g->SetValidChars(u"abc");
  TVynInplaceEdit* e = open(TEditorType::edValidChars, u"");
  std::size_t before = beeps();
  type(u"abdc");
  EXPECT_EQ(e->Text(), u"abc");
  EXPECT_EQ(beeps() - before, 1u);

  makeEditing();
  TValidCharSet digits;
  // Sets bits '0' to '9' only; nothing in the list is set, so the set decides.
  for (Char c = u'0'; c <= u'9'; ++c) digits.set(c);
  g->SetValidCharSet(digits);
  e = open(TEditorType::edValidChars, u"");
  before = beeps();
  type(u"1x2\u4e2d");
  EXPECT_EQ(e->Text(), u"12");
  EXPECT_EQ(beeps() - before, 2u) << "a letter and a character above 255 beep";
}

TEST_F(PlainEditorTest, CtrlCharactersReachFloatsButBeepInNumbers) {
  // The clipboard is filled before the editor opens; Ctrl+V then pastes it in a float cell.
  Clipboard()->SetAsText(u"7");
  makeEditing();
  TVynInplaceEdit* e = open(TEditorType::edFloat, u"");
  key('V', {ssCtrl});
  EXPECT_EQ(e->Text(), u"7") << "Ctrl+V pastes in a float cell";

  makeEditing();
  e = open(TEditorType::edNumeric, u"");
  const std::size_t before = beeps();
  // In a number cell the same Ctrl+V is refused with a single beep and pastes nothing.
  key('V', {ssCtrl});
  EXPECT_EQ(e->Text(), u"");
  EXPECT_EQ(beeps() - before, 1u);
}

TEST_F(PlainEditorTest, TheKeypadDecimalKeyTypesTheLocalesSeparator) {
  makeEditing();
  UseCommaDecimals();
  g->SetExcelStyleDecimalSeparator(true);
  TVynInplaceEdit* e = open(TEditorType::edFloat, u"1");
  key(VK_DECIMAL);
  type(u"5");
  EXPECT_EQ(e->Text(), u"1,5");
  key(VK_OEM_PERIOD);
  EXPECT_EQ(e->Text(), u"1,5") << "the main point key stays a point: the thousand separator, dropped";

  g->SetExcelStyleDecimalSeparator(false);
  // Text and caret are reset so that only the keypad key decides the result.
  e->SetText(u"1");
  e->SetSelStart(1);
  key(VK_DECIMAL);
  EXPECT_EQ(e->Text(), u"1") << "without the setting the keypad types a point";
}

TEST_F(PlainEditorTest, TheLengthLimitDropsSilentlyAndNeverSplitsAPair) {
  makeEditing(5);
  TVynInplaceEdit* e = open(TEditorType::edNormal, u"abcde");
  // The editor's limit follows the grid's MaxEditLength of 5.
  EXPECT_EQ(e->LengthLimit(), 5);
  std::size_t before = beeps();
  type(u"f");
  EXPECT_EQ(e->Text(), u"abcde");
  key(VK_BACK);
  EXPECT_EQ(e->Text(), u"abcd");
  // One unit of room: the pair goes whole, the character after it fits.
  imeCommit(u"\U00020000x");
  EXPECT_EQ(e->Text(), u"abcdx");
  // No beep since the dropped "f": length drops are silent.
  EXPECT_EQ(beeps(), before);
  key(VK_BACK);
  // Two Backspaces from "abcdx" leave "abc", which gives two units of room.
  key(VK_BACK);
  imeCommit(u"\U00020000");
  EXPECT_EQ(e->Text(), u"abc\U00020000") << "two units of room take the pair";
}

TEST_F(PlainEditorTest, TypingTheLastAllowedCharacterAdvancesWithAdvanceAuto) {
  makeEditing(5);
  g->Navigation()->SetAdvanceAuto(true);
  open(TEditorType::edNormal, u"");
  type(u"abcd");
  EXPECT_TRUE(g->EditorMode());
  // The fifth character reaches the limit of 5; the editor closes and the text is stored.
  type(u"e");
  EXPECT_FALSE(g->EditorMode()) << "Enter went to the grid";
  EXPECT_EQ(g->Cells(1, 1), u"abcde");
}

TEST_F(PlainEditorTest, PasteTrimsFiltersAndRespectsTheLimit) {
  using K = TEditorType;
  const struct {
    const char* name;
    K kind;
    Integer limit;
    String text;
    Integer selStart, selLength;
    String clip;
    String expected;
    bool reported;  // OnClipboardAfterPasteCell fired
    // A caret of -1 means the caret is not checked for that case.
    Integer caret;
  } cases[] = {
      {"one line loses its line break", K::edNormal, 0, u"", 0, 0, u"abc\r\n", u"abc", true, 3},
      {"two lines keep theirs", K::edNormal, 0, u"", 0, 0, u"a\r\nb\r\n", u"a\r\nb\r\n", true, 6},
      {"Chinese lands whole", K::edNormal, 0, u"x", 1, 0, u"\u4e2d\u6587", u"x\u4e2d\u6587", true, 3},
      {"a selection is replaced and the paste selected", K::edNormal, 0, u"hello", 0, 5, u"bye", u"bye", true, 0},
      {"digits into a number", K::edNumeric, 0, u"1", 1, 0, u"23", u"123", true, 3},
      {"letters into a number change nothing", K::edNumeric, 0, u"1", 1, 0, u"2a", u"1", true, -1},
      {"a float", K::edFloat, 0, u"", 0, 0, u"1.5", u"1.5", true, 3},
      {"upper-cased", K::edUpperCase, 0, u"", 0, 0, u"abc", u"ABC", true, 3},
      {"proper case", K::edMixedCase, 0, u"", 0, 0, u"JOHN SMITH", u"John Smith", true, 10},
      {"valid characters without a list", K::edValidChars, 0, u"", 0, 0, u"1", u"", true, -1},
      {"the clipboard alone is too long", K::edNormal, 5, u"", 0, 0, u"abcdef", u"", false, -1},
      {"the result is too long", K::edNormal, 5, u"abc", 3, 0, u"def", u"abc", false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeEditing(c.limit);
    UsePointDecimals();
    Clipboard()->SetAsText(c.clip);
    TVynInplaceEdit* e = open(c.kind, c.text);
    e->SetSelStart(c.selStart);
    e->SetSelLength(c.selLength);
    std::vector<String> after;
    TObject* sender = nullptr;
    // Records the sender and the pasted value of each after-paste report.
    auto h = Handle(g->OnClipboardAfterPasteCell, [&](TObject* s, Integer, Integer, const String& v) {
      sender = s;
      after.push_back(v);
    });
    const std::size_t before = beeps();
    // Shift+Insert is the paste key used throughout.
    key(VK_INSERT, {ssShift});
    EXPECT_EQ(e->Text(), c.expected);
    EXPECT_EQ(beeps(), before) << "a refused paste says nothing";
    EXPECT_EQ(after.size(), c.reported ? 1u : 0u);
    if (c.reported) {
      EXPECT_EQ(after.front(), c.expected);
      EXPECT_EQ(sender, e);
    }
    if (c.caret >= 0) {
      EXPECT_EQ(e->SelStart(), c.caret);
    }
    // After pasting over a selection, the pasted text stays selected; for "bye" that is a length
    // of 3.
    if (c.selLength > 0) {
      EXPECT_EQ(e->SelLength(), static_cast<Integer>(c.clip.size()));
    }
  }
}

TEST_F(PlainEditorTest, PasteEventsMayRefuseOrRewriteTheText) {
  makeEditing();
  Clipboard()->SetAsText(u"abc");
  TVynInplaceEdit* e = open(TEditorType::edNormal, u"");
  bool allow = false;
  auto paste = Handle(g->OnClipboardPaste, [&](TObject* s, bool& a) {
    EXPECT_EQ(s, e);
    // The first Shift+Insert is refused here, so the editor stays empty.
    a = allow;
  });
  key(VK_INSERT, {ssShift});
  EXPECT_EQ(e->Text(), u"");
  allow = true;
  auto rewrite = Handle(g->OnClipboardBeforePasteCell, [&](TObject*, Integer c, Integer r, String& v, bool&) {
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 1);
    // Rewrites the text on its way in: "abc" from the clipboard arrives as "xyz" in cell (1, 1).
    v = u"xyz";
  });
  key(VK_INSERT, {ssShift});
  EXPECT_EQ(e->Text(), u"xyz");
  EXPECT_EQ(g->Cells(1, 1), u"xyz") << "the pasted text is written to the cell";
}

TEST_F(PlainEditorTest, CopyAndCutAskTheGridWithTheEditorAsSender) {
  makeEditing();
  Clipboard()->SetAsText(u"kept");
  TVynInplaceEdit* e = open(TEditorType::edNormal, u"hello");
  // All of "hello" is selected, so an allowed cut takes the whole text.
  e->SelectAll();
  bool allow = false;
  std::vector<TObject*> senders;
  auto copy = Handle(g->OnClipboardCopy, [&](TObject* s, bool& a) {
    senders.push_back(s);
    a = allow;
  });
  auto cut = Handle(g->OnClipboardCut, [&](TObject* s, bool& a) {
    senders.push_back(s);
    a = allow;
  });
  key('C', {ssCtrl});
  key('X', {ssCtrl});
  // Copy and cut were both refused, so the clipboard still holds "kept" and the editor still holds
  // "hello".
  EXPECT_EQ(Clipboard()->AsText(), u"kept");
  EXPECT_EQ(e->Text(), u"hello");
  allow = true;
  key('X', {ssCtrl});
  EXPECT_EQ(Clipboard()->AsText(), u"hello");
  EXPECT_EQ(e->Text(), u"");
  // Three requests, copy, a refused cut and an allowed cut, all with the editor as sender.
  EXPECT_EQ(senders, (std::vector<TObject*>{e, e, e}));
}

TEST_F(PlainEditorTest, LookupCompletesTheTypedPrefixUntilBackspace) {
  makeEditing();
  g->SetLookup(true);
  g->LookupItems()->Add(u"Apple");
  g->LookupItems()->Add(u"Apricot");
  TVynInplaceEdit* e = open(TEditorType::edNormal, u"");
  type(u"ap");
  EXPECT_EQ(e->Text(), u"apple") << "the typed part keeps its case";
  EXPECT_EQ(e->SelStart(), 2);
  // The completed part "ple" stays selected after the typed "ap".
  EXPECT_EQ(e->SelLength(), 3);
  key(VK_BACK);
  EXPECT_EQ(e->Text(), u"ap") << "Backspace does not complete again";
  type(u"r");
  // Typing after Backspace completes again, to the second item.
  EXPECT_EQ(e->Text(), u"apricot");

  g->SetLookupCaseSensitive(true);
  e->SetText(u"");
  type(u"ap");
  EXPECT_EQ(e->Text(), u"ap") << "case-sensitive lookup finds no lower-case item";
}

TEST_F(PlainEditorTest, EnterValidatesAndARefusalKeepsTheEditorOpen) {
  makeEditing();
  // Refusal together with Correct: Enter shows the upper-cased value while the editor stays open.
  g->Refuse = true;
  g->Correct = [](const String& v) { return AnsiUpperCase(v); };
  TVynInplaceEdit* e = open(TEditorType::edNormal, u"");
  // F2 entered the cell (its text recorded); a refusal must keep what the
  // edit started from.
  GridStateOf(*g).FOldCellText = u"before";
  type(u"abc");
  key(VK_RETURN);
  EXPECT_TRUE(g->EditorMode());
  EXPECT_EQ(e->Text(), u"ABC") << "the value as validation left it";
  EXPECT_EQ(e->SelLength(), 3) << "selected with EditSelectAll";
  EXPECT_EQ(GridStateOf(*g).FOldCellText, u"before");
  ASSERT_FALSE(g->Offered.empty());
  // The value offered is the typed text, before Correct rewrote it.
  EXPECT_EQ(g->Offered.front(), u"abc");

  g->Refuse = false;
  g->Offered.clear();
  // The second Enter is accepted and stores the corrected "ABC".
  key(VK_RETURN);
  EXPECT_FALSE(g->EditorMode());
  EXPECT_EQ(g->Cells(1, 1), u"ABC");
  EXPECT_FALSE(g->Offered.empty());
}

TEST_F(PlainEditorTest, UpAndDownMoveInsideMultiLineTextBeforeLeavingIt) {
  makeEditing();
  g->SetMultilineCells(true);
  // The caret starts at the end, on the second line of row 3's two lines.
  TVynInplaceEdit* e = open(TEditorType::edNormal, u"one\r\ntwo", 3);
  key(VK_UP);
  EXPECT_TRUE(g->EditorMode());
  EXPECT_EQ(g->Row(), 3);
  EXPECT_LT(e->SelStart(), 4) << "the caret went to the first line";
  EXPECT_TRUE(g->Offered.empty());
  // The second Up leaves the text from its first line: it validates and moves to row 2.
  key(VK_UP);
  EXPECT_EQ(g->Offered, (std::vector<String>{u"one\r\ntwo"})) << "leaving the text validates it";
  EXPECT_EQ(g->Row(), 2);
  EXPECT_EQ(g->Cells(1, 3), u"one\r\ntwo");

  g->Refuse = true;
  // Refused this time: Down leaves the row and the editor as they are.
  open(TEditorType::edNormal, u"x", 3);
  key(VK_DOWN);
  EXPECT_EQ(g->Row(), 3) << "a refused value keeps the cell";
  EXPECT_TRUE(g->EditorMode());
}

TEST_F(PlainEditorTest, EscapeShowsTheStartTextAndKeepsTheStoredValue) {
  makeEditing();
  // Changes only the display of cell (1, 1), from "1000" to "1,000", so stored and displayed text
  // can be told apart.
  auto displ = Handle(g->OnGetDisplText, [](TObject*, Integer c, Integer r, String& v) {
    if (c == 1 && r == 1 && v == u"1000") v = u"1,000";
  });
  open(TEditorType::edNormal, u"1000");
  // The raw cache keeps the stored value and the other cache the display text.
  EXPECT_EQ(GridStateOf(*g).FCellCacheRaw, u"1000");
  EXPECT_EQ(GridStateOf(*g).FCellCache, u"1,000");
  type(u"99");
  key(VK_ESCAPE);
  EXPECT_FALSE(g->EditorMode());
  EXPECT_EQ(g->GetCellsDirect(1, 1), u"1000") << "the stored value is not replaced by its display text";
}

TEST_F(PlainEditorTest, LosingTheFocusValidatesUnlessAltBackspaceIsHeld) {
  for (bool held : {false, true}) {
    SCOPED_TRACE(held ? "Alt+Backspace held" : "plain focus loss");
    makeEditing();
    open(TEditorType::edNormal, u"");
    type(u"abc");
    if (held) {
      // Both keys are held down across the focus change and released only after it.
      keyDown(VK_MENU);
      keyDown(VK_BACK);
    }
    other->SetFocus();
    pump();
    if (held) {
      keyUp(VK_BACK);
      keyUp(VK_MENU);
    }
    if (held) {
      EXPECT_TRUE(g->Offered.empty()) << "no validation while Alt+Backspace is held";
    } else {
      ASSERT_FALSE(g->Offered.empty());
      EXPECT_EQ(g->Offered.front(), u"abc");
      EXPECT_TRUE(other->Focused()) << "the focus stays where it went";
      EXPECT_FALSE(GridStateOf(*g).EditMode);
      EXPECT_EQ(g->Cells(1, 1), u"abc");
    }
  }
}

TEST_F(PlainEditorTest, AValidationThatRaisesOnFocusLossStillClosesTheEditor) {
  makeEditing();
  TVynInplaceEdit* e = open(TEditorType::edNormal, u"");
  type(u"abc");
  g->Raise = true;
  other->SetFocus();
  pump();
  // The raising validation was reached exactly once.
  EXPECT_EQ(g->Offered.size(), 1u);
  EXPECT_FALSE(GridStateOf(*g).EditMode);
  EXPECT_FALSE(g->EditorMode());
  // The editor is hidden even though ValidateCell raised.
  EXPECT_FALSE(e->Visible()) << "no focus left in a hidden editor";
  EXPECT_TRUE(other->Focused());
}

TEST_F(PlainEditorTest, ChangesAndDoubleClicksReachTheGridsEvents) {
  makeEditing();
  std::vector<String> changes;
  auto change = Handle(g->OnEditChange, [&](TObject* s, Integer c, Integer r, const String& v) {
    EXPECT_EQ(s, g);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 1);
    changes.push_back(v);
  });
  std::vector<TPoint> clicks;
  // The event's parameters come as row, then column; the handler swaps them into TPoint(c, r).
  auto dbl = Handle(g->OnDblClickCell, [&](TObject*, Integer r, Integer c) { clicks.push_back(TPoint(c, r)); });
  TVynInplaceEdit* e = open(TEditorType::edNormal, u"a");
  EXPECT_TRUE(changes.empty()) << "loading the editor is no change";
  type(u"b");
  // One change per typed character, with the editor's whole text and the grid as sender.
  EXPECT_EQ(changes, (std::vector<String>{u"ab"}));
  doubleClick(e, TPoint(5, 5));
  EXPECT_EQ(clicks, (std::vector<TPoint>{TPoint(1, 1)}));
}

TEST_F(PlainEditorTest, InputMethodCommitsLandWholeUnderTheKindsRule) {
  makeEditing();
  TVynInplaceEdit* e = open(TEditorType::edNormal, u"");
  imeCommit(u"\u4e2d\u6587\u5b57");
  EXPECT_EQ(e->Text(), u"\u4e2d\u6587\u5b57");
  makeEditing();
  e = open(TEditorType::edUpperCase, u"");
  // Upper-casing changes the Latin letters only; the CJK character and the surrogate pair come
  // through unchanged.
  imeCommit(u"\u4e2dab\U00020000");
  EXPECT_EQ(e->Text(), u"\u4e2dAB\U00020000");
}

TEST_F(PlainEditorTest, RowsGrowWithTypedLinesAndTheRowsOtherCells) {
  makeEditing();
  // Without word wrap only the line breaks size the row.
  g->SetWordWrap(false);
  g->SetMultilineCells(true);
  g->SizeWhileTyping()->SetHeight(true);
  std::vector<Integer> ended;
  // Records the row each time the typing grows it.
  auto end = Handle(g->OnEndRowSize, [&](TObject*, Integer r) { ended.push_back(r); });
  const Integer start = g->RowHeights(2);
  TVynInplaceEdit* e = open(TEditorType::edNormal, u"", 2);
  type(u"a");
  // Ctrl+Enter puts a line break into the cell.
  key(VK_RETURN, {ssCtrl});
  type(u"b");
  const Integer two = g->RowHeights(2);
  key(VK_RETURN, {ssCtrl});
  type(u"c");
  const Integer three = g->RowHeights(2);
  EXPECT_EQ(e->Text(), u"a\r\nb\r\nc");
  EXPECT_GT(two, start);
  EXPECT_GT(three, two);
  // Two line breaks, two resizes, both of row 2.
  EXPECT_EQ(ended, (std::vector<Integer>{2, 2}));

  // A taller cell beside the edited one: the row is sized to its contents.
  makeEditing();
  g->SetWordWrap(false);
  g->SetMultilineCells(true);
  g->SizeWhileTyping()->SetHeight(true);
  g->SetCells(3, 2, u"1\r\n2\r\n3\r\n4\r\n5");
  // Sizes the empty row 4 for five lines, only to get a reference height to compare against.
  g->SetRowHeightForLines(4, 5, 0);
  const Integer five = g->RowHeights(4);
  open(TEditorType::edNormal, u"", 2);
  type(u"a");
  key(VK_RETURN, {ssCtrl});
  // Allows 2 pixels of difference from the five-line reference height.
  EXPECT_GE(g->RowHeights(2), five - 2) << "the row fits its five-line cell, not the two typed lines";

  makeEditing();
  g->SizeWhileTyping()->SetWidth(true);
  const Integer width = g->ColWidths(1);
  open(TEditorType::edNormal, u"");
  type(u"a rather long text for a narrow column");
  EXPECT_GT(g->ColWidths(1), width) << "the column grows with the text";
}

}  // namespace

namespace {

// Reads the window style bits of the control's handle.
LONG StyleOf(TWinControl* c) { return GetWindowLongW(c->Handle(), GWL_STYLE); }

TEST_F(PlainEditorTest, TheWindowFollowsTheCellsKindAlignmentAndArea) {
  makeEditing();
  g->Brush = clYellow;
  // Right-justifies column 3 only.
  auto align = Handle(g->OnGetAlignment, [](TObject*, Integer, Integer c, TAlignment& h, TVAlignment&) {
    if (c == 3) h = TAlignment::taRightJustify;
  });
  // Merges columns 1 and 2 of row 2.
  g->MergeCells(1, 2, 2, 1);
  TVynInplaceEdit* e = open(TEditorType::edNormal, u"merged", 2);
  const TRect r = g->CellRect(1, 2);
  EXPECT_EQ(e->BoundsRect(), TRect(r.Left, r.Top, r.Right - 1, r.Bottom - 1)) << "the merged area less its lines";
  EXPECT_EQ(e->Color(), clYellow) << "the colour the cell is painted with";
  EXPECT_FALSE(e->VAlign());
  EXPECT_EQ(StyleOf(e) & ES_RIGHT, 0);
  EXPECT_NE(StyleOf(e) & ES_WANTRETURN, 0);
  EXPECT_EQ(StyleOf(e) & ES_AUTOHSCROLL, 0) << "word wrap";
  key(VK_ESCAPE);

  // The same editor object serves the next cell, so e is checked again after F2 on (3, 1).
  g->SetCells(3, 1, u"12");
  g->FocusCell(3, 1);
  key(VK_F2);
  EXPECT_TRUE(e->VAlign()) << "a right-aligned cell";
  EXPECT_NE(StyleOf(e) & ES_RIGHT, 0);
  EXPECT_EQ(e->Text(), u"12");
  key(VK_ESCAPE);

  g->SetPasswordChar(u'#');
  open(TEditorType::edPassword, u"secret", 3);
  EXPECT_NE(StyleOf(e) & ES_PASSWORD, 0);
  // A password editor is a single-line window.
  EXPECT_EQ(StyleOf(e) & ES_MULTILINE, 0);
  EXPECT_EQ(SendMessageW(e->Handle(), EM_GETPASSWORDCHAR, 0, 0), u'#');
  key(VK_ESCAPE);
  open(TEditorType::edNormal, u"plain", 4);
  EXPECT_EQ(StyleOf(e) & ES_PASSWORD, 0) << "the next plain cell shows its text";
}

TEST_F(PlainEditorTest, FocusPutsTheCaretAsTheSettingsSay) {
  for (bool selectAll : {true, false}) {
    SCOPED_TRACE(selectAll ? "EditSelectAll" : "caret at the end");
    makeEditing();
    g->Navigation()->SetEditSelectAll(selectAll);
    g->SetCells(1, 1, u"hello");
    g->FocusCell(1, 1);
    key(VK_RETURN);  // opens the editor with its text selected, then focuses it
    TVynInplaceEdit* e = g->NormalEdit();
    ASSERT_NE(e, nullptr);
    // "hello" has 5 characters, so the caret either selects all of it or sits at its end.
    EXPECT_EQ(e->SelStart(), selectAll ? 0 : 5);
    EXPECT_EQ(e->SelLength(), selectAll ? 5 : 0);
  }
}

TEST_F(PlainEditorTest, TabValidatesAndHandsTheMoveToTheGrid) {
  makeEditing();
  g->SetOptions(g->Options() + goTabs);
  open(TEditorType::edNormal, u"");
  type(u"x");
  key(VK_TAB);
  ASSERT_FALSE(g->Offered.empty());
  EXPECT_EQ(g->Offered.front(), u"x");
  EXPECT_EQ(g->Cells(1, 1), u"x");

  g->Refuse = true;
  // Refused this time: Tab leaves the column and the editor's text as they were.
  open(TEditorType::edNormal, u"y");
  key(VK_TAB);
  EXPECT_TRUE(g->EditorMode()) << "a refused value keeps the editor";
  EXPECT_EQ(g->Col(), 1);
  EXPECT_EQ(g->NormalEdit()->Text(), u"y");
}

}  // namespace

TEST_F(PlainEditorTest, ShiftlessArrowsAtTheTextsEndsWalkToTheNeighbouringCells) {
  struct Case {
    const char* Name;
    Word Key;
    bool AlwaysEdit;
    bool ControlBeside;  // a check box in the cell the walk reaches
    Integer Col;         // where the walk ends
    bool Open;           // an editor open there
  } cases[] = {
      {"right, editing on", VK_RIGHT, true, false, 2, true},
      {"right, editing off", VK_RIGHT, false, false, 2, false},
      {"left, editing on", VK_LEFT, true, false, 0, true},
      {"right onto a cell control", VK_RIGHT, true, true, 2, false},
      {"left onto a cell control", VK_LEFT, true, true, 0, false},
  };
  for (const Case& c : cases) {
    makeEditing();
    g->SetFixedCols(0);
    g->Navigation()->SetCursorWalkEditor(true);
    g->Navigation()->SetCursorWalkAlwaysEdit(c.AlwaysEdit);
    // The check box goes into the cell the walk reaches: column 2 for Right, column 0 for Left.
    if (c.ControlBeside) g->AddCheckBox(c.Key == VK_RIGHT ? 2 : 0, 1, false, false);
    TVynInplaceEdit* e = open(TEditorType::edNormal, u"abc");
    // Home puts the caret at the start, so Left starts from the text's edge.
    if (c.Key == VK_LEFT) key(VK_HOME);
    key(c.Key);
    pump();
    EXPECT_EQ(g->Col(), c.Col) << c.Name;
    EXPECT_EQ(g->Row(), 1) << c.Name;
    EXPECT_EQ(g->EditorMode() && e->Visible(), c.Open) << c.Name;
    // Walking out of the text never changes the cell's value.
    EXPECT_EQ(g->Cells(1, 1), u"abc") << c.Name;
    // Each pass deletes its form, so the next makeEditing starts from a new one.
    delete form;
    form = nullptr;
  }
}

namespace {

// The grid's own validation (a refusal reopens the editor on its cell),
// reached by a click on another cell while the editor has the focus.
TEST_F(PlainEditorTest, AClickOnAnotherCellValidatesTheEditorFirst) {
  struct Case {
    const char* name;
    const char16_t* typed;
    bool moves;
  };
  const Case cases[] = {
      {"a refused value keeps the cell and its editor", u"bad", false},
      {"an accepted value is stored as the click moves", u"ok", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TProbeVynGrid* p = shown(4, 6);
    p->SetOptions(p->Options() + goEditing);
    p->SetCells(2, 2, u"22");
    std::vector<String> offered;
    auto check = Handle(p->OnCellValidate, [&](TObject*, Integer, Integer, String& v, bool& valid) {
      offered.push_back(v);
      // Refuses only "bad"; any other value is valid.
      valid = v != u"bad";
    });
    p->SetFocus();
    p->FocusCell(2, 2);
    // Typing into the focused cell opens its editor with the typed text.
    type(c.typed);
    ASSERT_TRUE(p->EditorMode());
    const TRect r = p->CellRect(1, 1);
    // Clicks the centre of cell (1, 1).
    clickAt(p, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    EXPECT_EQ(offered, std::vector<String>{c.typed}) << "validated once, with the typed text";
    EXPECT_EQ(p->Col() == 2 && p->Row() == 2, !c.moves);
    if (!c.moves) {
      EXPECT_TRUE(p->EditorMode()) << "the refused value stays in its editor";
      ASSERT_NE(p->NormalEdit(), nullptr);
      EXPECT_EQ(p->NormalEdit()->Text(), u"bad");
    }
    key(VK_ESCAPE);
    // Escape afterwards discards a refused "bad", so the cell keeps "22"; an accepted "ok" was
    // already stored.
    EXPECT_EQ(p->GetCellsDirect(2, 2), c.moves ? String(c.typed) : String(u"22"));
    delete form;
    form = nullptr;
  }
}

}  // namespace
