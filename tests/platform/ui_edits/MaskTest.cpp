// TMaskEdit: a table of masks typed into, EditText against Text, the
// locale's separators, masks that make no sense, validation on leaving,
// Escape, EditCanModify, deleting, pasting.
#include "EditsFixture.h"
#include "platform/core/Locale.h"
#include "platform/ui/Mask.h"

namespace {

// Fixture for the mask tests; it adds only the helper below to the shared edits fixture.
class MaskTest : public EditsFixture {
 protected:
  // Builds a mask edit at fixed geometry, applies the mask, then shows the form, focuses the edit
  // and pumps messages, so later key and IME input reaches a focused window. The caller frees the
  // edit when it needs to.
  TMaskEdit* masked(const String& mask) {
    TMaskEdit* e = make<TMaskEdit>(10, 10, 200, 21);
    e->SetEditMask(mask);
    show(form);
    e->SetFocus();
    pump();
    return e;
  }
};

TEST_F(MaskTest, TableOfMasksTyped) {
  // One row of the table: the mask, the characters typed from Home, the expected EditText (blanks
  // shown with the mask's blank character) and Text (the saved value), and how many beeps the
  // typing should cause.
  struct TCase {
    const char16_t* mask;
    const char16_t* typed;
    const char16_t* editText;
    const char16_t* text;
    int beeps;
  };
  // Example from the first two rows: "000;1;_" typed "12" leaves the third place blank, so
  // EditText shows "12_" while Text, saved with literals, shows that blank as a space, "12 ". With
  // save field 0 Text drops the blank, giving "12". In the last row, "1234" into "00" fills both
  // places and each of the two extra characters beeps once.
  const TCase cases[] = {
      {u"000;1;_", u"12", u"12_", u"12 ", 0},
      {u"000;0;_", u"12", u"12_", u"12", 0},
      {u"(999) 000-0000;1;_", u"5551234567", u"(555) 123-4567", u"(555) 123-4567", 0},
      {u"(999) 000-0000;0;_", u"5551234567", u"(555) 123-4567", u"5551234567", 0},
      {u"(999) 000-0000;0;*", u"555", u"(555) ***-****", u"555", 0},
      {u"!90:00;1;_", u"0930", u"09:30", u"09:30", 0},
      {u"!90:00;1; ", u"9", u"9 :  ", u"9 :  ", 0},
      {u">LLL;0;_", u"abc", u"ABC", u"ABC", 0},
      {u"<LLL;0;_", u"ABC", u"abc", u"abc", 0},
      {u">L<ll;0;_", u"aBC", u"Abc", u"Abc", 0},
      {u">L<>ll;0;_", u"aBc", u"ABc", u"ABc", 0},
      {u"LL;0;_", u"a1b", u"ab", u"ab", 1},
      {u"00;0;_", u"1x2", u"12", u"12", 1},
      {u"###;0;_", u"+-1", u"+-1", u"+-1", 0},
      {u"AAA;0;_", u"a1_", u"a1_", u"a1", 1},
      {u"CCC;0;_", u"a-!", u"a-!", u"a-!", 0},
      {u"\\(000\\);1;_", u"123", u"(123)", u"(123)", 0},
      {u"00\\:00;1;_", u"1234", u"12:34", u"12:34", 0},
      {u"0_0;1;_", u"12", u"1 2", u"1 2", 0},
      {u"L0;1;_", u"中5", u"中5", u"中5", 0},
      {u"00;0;_", u"1234", u"12", u"12", 2},
  };
  // Each row gets a fresh edit, so no case inherits another's text or caret.
  for (const TCase& c : cases) {
    // The trace names the mask and the typed text so that a failing row can be told apart.
    SCOPED_TRACE(std::string(StringToUtf8(c.mask)) + " typing " + StringToUtf8(c.typed));
    TMaskEdit* e = masked(c.mask);
    // The baseline is taken after the edit is built and focused, so only beeps caused by the
    // typing are counted.
    std::size_t beeps = headless().Beeps().size();
    key(VK_HOME);
    // The whole string is committed through the IME path, which also carries the non-ASCII letter
    // of the "L0" row.
    imeCommit(c.typed);
    EXPECT_EQ(e->EditText(), c.editText);
    EXPECT_EQ(e->Text(), c.text);
    EXPECT_EQ(static_cast<int>(headless().Beeps().size() - beeps), c.beeps);
    // Freed so that the next row's edit starts from the same form.
    e->Free();
  }
}

TEST_F(MaskTest, LocaleSeparatorsInMasks) {
  // The guard is held for the whole test while the global separators are changed.
  TLocaleGuard guard;
  FormatSettings().TimeSeparator = u'.';
  FormatSettings().DateSeparator = u'-';
  // ':' in a mask stands for the locale's time separator, so typing "1245" yields "12.45" rather
  // than "12:45".
  TMaskEdit* e = masked(u"!90:00;1;_");
  key(VK_HOME);
  type(u"1245");
  EXPECT_EQ(e->Text(), u"12.45");
  // '/' likewise stands for the date separator, so text using '-' fits the literals as they stand.
  e->SetEditMask(u"00/00/0000;1;_");
  e->SetText(u"01-02-2024");
  EXPECT_EQ(e->EditText(), u"01-02-2024");
  // FormatMaskText follows the same locale rule as the edit.
  EXPECT_EQ(FormatMaskText(u"00/00;0;_", u"0102"), u"01-02");
}

// The caret in a masked edit is a one-character selection over the place the next character goes
// to.
TEST_F(MaskTest, TypingStepsOverLiteralsAndTheCursorIsOneCharacter) {
  TMaskEdit* e = masked(u"(999) 000-0000;1;_");
  HWND h = e->Handle();
  key(VK_HOME);
  EXPECT_EQ(sel(h), std::make_pair(1, 2)) << "the first position that takes a character";
  type(u"555");
  // "(555" fills indexes 0 to 3; ")" at 4 and the space at 5 are literals, so the caret skips to
  // 6.
  EXPECT_EQ(sel(h), std::make_pair(6, 7)) << "after the literals \") \"";
  type(u"1");
  // After "1" is typed at 6 the caret sits at (7,8); one Left brings it back to 6.
  key(VK_LEFT);
  EXPECT_EQ(sel(h), std::make_pair(6, 7));
  key(VK_LEFT);
  EXPECT_EQ(sel(h), std::make_pair(3, 4)) << "back over the literals";
  key(VK_END);
  // End leaves an empty selection just past the last of the 14 characters.
  EXPECT_EQ(sel(h), std::make_pair(14, 14));
  // A literal typed where one stands steps over it.
  e->SetText(u"");
  key(VK_HOME);
  // Selects index 0, which holds the literal "(", and then types that same literal there.
  SendMessageW(h, EM_SETSEL, 0, 1);
  type(u"(");
  EXPECT_EQ(sel(h), std::make_pair(1, 2));
}

TEST_F(MaskTest, EditTextAgainstTextAndSetText) {
  // With save field 0, Text holds only the characters typed, while EditText shows every literal
  // and blank.
  TMaskEdit* e = masked(u"(999) 000-0000;0;_");
  e->SetText(u"5551234");
  EXPECT_EQ(e->EditText(), u"(555) 123-4___");
  EXPECT_EQ(e->Text(), u"5551234");
  // The new mask keeps EditText; Text now includes the literals and shows the blanks as spaces.
  e->SetEditMask(u"(999) 000-0000;1;_");
  EXPECT_EQ(e->EditText(), u"(555) 123-4___") << "the value kept through the new mask";
  EXPECT_EQ(e->Text(), u"(555) 123-4   ");
  e->SetText(u"(555) 123-4567");
  EXPECT_EQ(e->Text(), u"(555) 123-4567");
  // Right-aligned optional characters with "!".
  e->SetEditMask(u"!999;0;_");
  // With "!" the optional places fill from the right, so "7" lands in the last of the three
  // places.
  e->SetText(u"7");
  EXPECT_EQ(e->EditText(), u"__7");
  EXPECT_EQ(e->Text(), u"7");
  // The two empty places come out as spaces in the formatted result.
  EXPECT_EQ(FormatMaskText(u"!999;0;_", u"42"), u" 42");
  EXPECT_EQ(FormatMaskText(u"(000);0;_", u"12x"), u"(12 )") << "a character that does not fit is a blank";
  // No mask: Text is the window's text.
  e->SetEditMask(u"");
  EXPECT_FALSE(e->IsMasked());
  EXPECT_EQ(e->Text(), u"7") << "the value stays without the mask";
}

TEST_F(MaskTest, MasksThatMakeNoSenseNeverFail) {
  // Each malformed mask is driven through SetText, typing, Backspace, Delete and End; the test
  // passes as long as none of this throws or crashes, apart from the length check below.
  for (const char16_t* mask : {u"\\", u";;;", u"", u"!", u"<>", u";1;", u"0;", u"0;1;", u"\\;", u"><<>!!",
                               u"00;0", u"LL;;", u";0;_", u"\\\\\\"}) {
    SCOPED_TRACE(StringToUtf8(mask));
    TMaskEdit* e = masked(mask);
    e->SetText(u"x1;");
    key(VK_HOME);
    type(u"a1");
    key(VK_BACK);
    key(VK_DELETE);
    key(VK_END);
    // Read only to exercise Text on a malformed mask; its value is not checked.
    String t = e->Text();
    // For a masked edit EditText must be exactly MaskGetMaxChars long; for an unmasked one the
    // size is compared with itself, so nothing is asserted there.
    EXPECT_EQ(static_cast<Integer>(e->EditText().size()), e->IsMasked() ? MaskGetMaxChars(mask) : static_cast<Integer>(e->EditText().size()));
    (void)FormatMaskText(mask, u"abc");
    e->Free();
  }
  // A lone backslash escapes nothing and gives no places, while "\\;" turns the semicolon into a
  // one-character literal.
  EXPECT_EQ(MaskGetMaxChars(u"\\"), 0);
  EXPECT_EQ(MaskGetMaxChars(u"\\;"), 1);
  // An empty blank field falls back to '_'.
  EXPECT_EQ(MaskGetMaskBlank(u"0;1;"), u'_');
  EXPECT_EQ(MaskGetMaskBlank(u"0;1;*"), u'*');
  EXPECT_FALSE(MaskGetMaskSave(u"0;0"));
  // The save flag is false only for an explicit "0"; an empty save field counts as saving.
  EXPECT_TRUE(MaskGetMaskSave(u"0;;"));
}

TEST_F(MaskTest, ValidateEditRaisesForAModifiedIncompleteText) {
  TMaskEdit* e = masked(u"000-00;1;_");
  // ValidateEdit is quiet on an untouched edit, even though every place is blank.
  e->ValidateEdit();  // untouched: no error
  key(VK_HOME);
  type(u"12");
  // The baseline is taken so that exactly one beep can be tied to the failed validation.
  std::size_t beeps = headless().Beeps().size();
  try {
    e->ValidateEdit();
    FAIL() << "no exception";
  } catch (const EDBEditError& err) {
    EXPECT_EQ(err.Message, u"Invalid input value.  Use escape key to abandon changes");
  }
  EXPECT_EQ(headless().Beeps().size(), beeps + 1);
  // After "12", index 2 is the first required place still blank, so the caret is moved there.
  EXPECT_EQ(sel(e->Handle()), std::make_pair(2, 3)) << "the caret on the first missing position";
  // "3" goes to index 2, the caret steps over the '-' at 3, and "45" fill indexes 4 and 5.
  type(u"345");
  e->ValidateEdit();
  EXPECT_EQ(e->Text(), u"123-45");
  // Optional positions may stay blank.
  e->SetEditMask(u"099;1;_");
  e->SetText(u"");
  key(VK_HOME);
  type(u"5");
  e->ValidateEdit();
}

TEST_F(MaskTest, LeavingWithAnIncompleteTextShowsTheErrorAndKeepsTheFocus) {
  // The mask edit is focused by the helper, so the click on the other edit tries to take the focus
  // from it.
  TMaskEdit* e = masked(u"000;1;_");
  TEdit* other = make<TEdit>(10, 60, 100, 21);
  key(VK_HOME);
  type(u"1");
  click(other);
  EXPECT_TRUE(e->Focused());
  bool shown = false;
  // The error is reported as a dialog rather than an exception, so the dialog log is searched for
  // its message.
  for (auto& d : dialogLog())
    if (d.Text.find(u"Invalid input value.  Use escape key to abandon changes") != String::npos) shown = true;
  EXPECT_TRUE(shown);
  // Escape abandons the changes; then the focus may go.
  key(VK_ESCAPE);
  // Escape brings back the text the edit had on entry, here all blanks, and clears Modified.
  EXPECT_EQ(e->EditText(), u"___");
  EXPECT_FALSE(e->Modified());
  advance(1000);
  click(other);
  EXPECT_TRUE(other->Focused());
}

// The text is set before the edit is focused, so "123" is the text of focus entry that Escape
// returns to.
TEST_F(MaskTest, EscapeRestoresTheTextOfFocusEntry) {
  TMaskEdit* e = make<TMaskEdit>(10, 10, 100, 21);
  e->SetEditMask(u"000;1;_");
  e->SetText(u"123");
  show(form);
  e->SetFocus();
  key(VK_HOME);
  // Typing at Home overwrites index 0, giving "923" rather than inserting a character.
  type(u"9");
  EXPECT_EQ(e->Text(), u"923");
  key(VK_ESCAPE);
  EXPECT_EQ(e->Text(), u"123");
  EXPECT_FALSE(e->Modified());
}

// Test double whose EditCanModify counts each call and answers with Allow.
class TLockedMask : public TMaskEdit {
 public:
  explicit TLockedMask(TComponent* o) : TMaskEdit(o) {}
  bool Allow = false;
  Integer Asked = 0;

 protected:
  bool EditCanModify() override {
    ++Asked;
    return Allow;
  }
};

// While Allow is false, both the typed "1" and Delete are refused: each asks once, which makes the
// two calls counted, and the text stays blank.
TEST_F(MaskTest, EditCanModifyIsAskedBeforeKeysChangeTheText) {
  auto* e = make<TLockedMask>(10, 10, 100, 21);
  e->SetEditMask(u"000;1;_");
  show(form);
  e->SetFocus();
  key(VK_HOME);
  type(u"1");
  key(VK_DELETE);
  EXPECT_EQ(e->EditText(), u"___");
  EXPECT_EQ(e->Asked, 2);
  e->Allow = true;
  // Once allowed, "12" fills two places and Backspace blanks the "2", leaving "1__".
  type(u"12");
  key(VK_BACK);
  EXPECT_EQ(e->EditText(), u"1__");
}

TEST_F(MaskTest, BackspaceDeleteAndSelectionBlankPositions) {
  TMaskEdit* e = masked(u"00-00;1;_");
  HWND h = e->Handle();
  e->SetText(u"12-34");
  key(VK_END);
  // From End, Backspace blanks the "4" at index 4.
  key(VK_BACK);
  EXPECT_EQ(e->EditText(), u"12-3_");
  key(VK_BACK);
  // The first press blanks the "3"; the second steps back over the '-' at index 2 and blanks the
  // "2".
  key(VK_BACK);
  EXPECT_EQ(e->EditText(), u"1_-__") << "backspace steps over the literal";
  SendMessageW(h, EM_SETSEL, 0, 5);
  // Delete over the whole text blanks every place but keeps the literal.
  key(VK_DELETE);
  EXPECT_EQ(e->EditText(), u"__-__");
  e->SetText(u"12-34");
  // Selects indexes 1 to 3, the "2-3": these are blanked, and the "9" is then typed at index 1.
  SendMessageW(h, EM_SETSEL, 1, 4);
  type(u"9");
  EXPECT_EQ(e->EditText(), u"19-_4") << "a wider selection is blanked, then typed into";
}

// An edit text set longer than the mask leaves the caret past the mask's
// positions: Left and Backspace step back onto the mask's last position.
TEST_F(MaskTest, CaretPastTheMaskStepsBackOntoIt) {
  // "00-0" has four characters, so the ten-character text set below leaves the caret at 9, well
  // past the mask.
  TMaskEdit* e = masked(u"00-0;1;_");
  HWND h = e->Handle();
  for (Word k : {VK_LEFT, VK_BACK}) {
    // The trace names the key whose loop pass failed.
    SCOPED_TRACE(k);
    // Reset on every pass, because the first key may already have changed the text or the caret.
    e->SetEditText(u"12-3456789");
    SendMessageW(h, EM_SETSEL, 9, 9);
    key(k);
    EXPECT_EQ(e->EditText().substr(0, 3), u"12-");
    DWORD start = 0, end = 0;
    SendMessageW(h, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // Both keys land on index 3, the mask's last place.
    EXPECT_EQ(start, 3u);
  }
}

TEST_F(MaskTest, PasteAndCutGoThroughTheMask) {
  TMaskEdit* e = masked(u"(999) 000-0000;0;_");
  HWND h = e->Handle();
  // The 'x' fits no digit place and takes none, so the ten digits around it fill the ten places.
  setClipboardText(u"555x1234567");
  SendMessageW(h, EM_SETSEL, 1, 2);
  e->PasteFromClipboard();
  EXPECT_EQ(e->Text(), u"5551234567");
  EXPECT_TRUE(e->Modified());
  // Selects indexes 6 to 8, the "123" after "(555) "; cutting copies them and blanks their places.
  SendMessageW(h, EM_SETSEL, 6, 9);
  e->CutToClipboard();
  EXPECT_EQ(clipboardText(), u"123");
  EXPECT_EQ(e->EditText(), u"(555) ___-4567");
}

}  // namespace
