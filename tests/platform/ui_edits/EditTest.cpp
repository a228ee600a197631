// TEdit and the standard edit window: typing, change events, selection,
// limits, password and read-only edits, letter case, undo, clipboard keys,
// paste without the clipboard (EM_REPLACESEL), caret and mouse, the line
// and position queries, the formatting rectangle and margins, balloons.
#include "EditsFixture.h"
#include "platform/core/Locale.h"
#include "platform/ui/edits/EditWindow.h"

namespace {

class EditTest : public EditsFixture {
 protected:
  // The text is set only when not empty. The edit is then shown, focused and pumped, so keys sent
  // next reach it.
  TEdit* edit(const String& text = String()) {
    TEdit* e = make<TEdit>(10, 10, 200, 31);
    if (!text.empty()) e->SetText(text);
    show(form);
    e->SetFocus();
    pump();
    return e;
  }
};

TEST_F(EditTest, TypedTextChangesAndMarksModified) {
  TEdit* e = edit();
  // Source and Event tie the counter to this edit. Seen is compared with the text after each
  // change, and Count with the number of changes.
  TCounter changes;
  changes.Source = e;
  e->OnChange = changes.Event();
  EXPECT_FALSE(e->Modified());
  type(u"ab");
  // An IME commit of two characters gives two changes, one per character, and leaves the caret
  // after the 4th character.
  imeCommit(u"中文");
  EXPECT_EQ(e->Text(), u"ab中文");
  EXPECT_EQ(changes.Seen, (std::vector<String>{u"a", u"ab", u"ab中", u"ab中文"}));
  EXPECT_TRUE(e->Modified());
  EXPECT_EQ(sel(e->Handle()), std::make_pair(4, 4));
  // Backspace, then Home and Delete, remove one character each: 4 + 2 = 6 changes.
  key(VK_BACK);
  EXPECT_EQ(e->Text(), u"ab中");
  key(VK_HOME);
  key(VK_DELETE);
  EXPECT_EQ(e->Text(), u"b中");
  EXPECT_EQ(changes.Count, 6);
}

TEST_F(EditTest, TextSetFromCodeChangesOnceAndClearsModified) {
  struct TCase {
    const char* name;
    bool multi;
    bool window;
  };
  // Cases cover a single-line edit, a memo, and an edit whose text is set before any window
  // exists.
  for (TCase c : {TCase{"single-line", false, true}, TCase{"multi-line", true, true}, TCase{"no window", false, false}}) {
    SCOPED_TRACE(c.name);
    TCustomEdit* e = c.multi ? static_cast<TCustomEdit*>(make<TMemo>(0, 0, 100, 60)) : make<TEdit>(0, 0, 100, 20);
    if (c.window) e->HandleNeeded();
    TCounter changes;
    changes.Source = e;
    e->OnChange = changes.Event();
    // Marked modified first, so the test shows that SetText clears the flag.
    if (c.window) SendMessageW(e->Handle(), EM_SETMODIFY, TRUE, 0);
    e->SetText(u"set");
    EXPECT_EQ(changes.Seen, std::vector<String>{u"set"});
    EXPECT_FALSE(e->Modified());
    e->SetText(u"set");
    EXPECT_EQ(changes.Count, 1) << "the same text again is no change";
    // Freed so the next case starts with a fresh edit.
    e->Free();
  }
}

TEST_F(EditTest, SelectionMessages) {
  TEdit* e = edit(u"abcdef");
  HWND h = e->Handle();
  struct TCase {
    LPARAM start, end;
    std::pair<Integer, Integer> want;
  };
  // Reversed ends are ordered (4,2 gives 2,4). An end of -1 or past the text reaches the end (2,99
  // gives 2,6). A start of -1 keeps the caret (-1,0 after 2,6 gives 6,6), and 9,9 clamps to 6,6.
  for (TCase c : {TCase{1, 3, {1, 3}}, TCase{4, 2, {2, 4}}, TCase{0, -1, {0, 6}}, TCase{2, 99, {2, 6}},
                  TCase{-1, 0, {6, 6}}, TCase{9, 9, {6, 6}}}) {
    SendMessageW(h, EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
    EXPECT_EQ(sel(h), c.want) << c.start << "," << c.end;
  }
  // EM_SETSEL -1 drops the selection and keeps the caret where it was.
  SendMessageW(h, EM_SETSEL, 5, 1);
  // The earlier 5,1 left the caret at the end argument, 1, so dropping the selection gives (1,1).
  SendMessageW(h, EM_SETSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(sel(h), std::make_pair(1, 1));
  // EM_GETSEL packs the start in the low word and the end in the high word.
  EXPECT_EQ(SendMessageW(h, EM_GETSEL, 0, 0), MAKELRESULT(1, 1));
  // Start 2 and length 3 select "cde". Replacing it with "X" gives "ab" + "X" + "f".
  e->SetSelStart(2);
  e->SetSelLength(3);
  EXPECT_EQ(e->SelText(), u"cde");
  e->SetSelText(u"X");
  EXPECT_EQ(e->Text(), u"abXf");
  e->SelectAll();
  EXPECT_EQ(e->SelLength(), 4);
  // Shift with the arrow keys selects from the caret.
  key(VK_END);
  // End puts the caret at 4, and two Shift+Left steps stretch the selection back to 2.
  key(VK_LEFT, {ssShift});
  key(VK_LEFT, {ssShift});
  EXPECT_EQ(sel(h), std::make_pair(2, 4));
  key(VK_LEFT);
  EXPECT_EQ(sel(h), std::make_pair(2, 2)) << "an arrow without Shift leaves the selection at its start";
}

TEST_F(EditTest, WordMovesAndDoubleClickSelectWords) {
  TEdit* e = edit(u"alpha beta, gamma");
  HWND h = e->Handle();
  key(VK_HOME);
  // In "alpha beta, gamma", Ctrl+Right goes from 0 to the start of "beta" at 6, then stops at the
  // comma at 10.
  key(VK_RIGHT, {ssCtrl});
  EXPECT_EQ(sel(h).first, 6);
  key(VK_RIGHT, {ssCtrl});
  EXPECT_EQ(sel(h).first, 10);
  key(VK_END);
  // From the end (17), Ctrl+Shift+Left selects back to the start of "gamma" at 12.
  key(VK_LEFT, {ssCtrl, ssShift});
  EXPECT_EQ(sel(h), std::make_pair(12, 17));
  LRESULT pos = SendMessageW(h, EM_POSFROMCHAR, 7, 0);
  // The point lies inside character 7, within "beta". The double click selects the word without
  // the comma after it.
  doubleClick(e, {GET_X_LPARAM(pos) + 1, GET_Y_LPARAM(pos) + 3});
  EXPECT_EQ(e->SelText(), u"beta");
}

TEST_F(EditTest, MaxLengthLimitsTypingAndPasteButNotCode) {
  TEdit* e = edit(u"abc");
  e->SetMaxLength(5);
  HWND h = e->Handle();
  MessageSpy spy(form);
  key(VK_END);
  // "abc" has room for only two more of the 5: "abcxy".
  type(u"xyz");
  EXPECT_EQ(e->Text(), u"abcxy");
  setClipboardText(u"123");
  // With "b" selected the room is 5 - 5 + 1 = 1, so only "1" of "123" replaces it.
  SendMessageW(h, EM_SETSEL, 1, 2);
  e->PasteFromClipboard();
  EXPECT_EQ(e->Text(), u"a1cxy") << "a paste is cut to the room left";
  // The cut paste is reported to the parent as EN_MAXTEXT.
  bool maxText = false;
  for (auto& m : spy.Messages)
    if (m.Msg == WM_COMMAND && HIWORD(m.WParam) == EN_MAXTEXT) maxText = true;
  EXPECT_TRUE(maxText);
  // Text set from code is not held to the limit.
  e->SetText(u"longer than five");
  EXPECT_EQ(e->Text(), u"longer than five");
  // 0 removes the limit, so typing goes on past 16 characters.
  e->SetMaxLength(0);
  key(VK_END);
  type(u"!");
  EXPECT_EQ(e->Text(), u"longer than five!");
}

TEST_F(EditTest, PasswordReadOnlyAndCase) {
  TEdit* pw = edit(u"secret");
  pw->SetPasswordChar(u'*');
  HWND h = pw->Handle();
  EXPECT_EQ(SendMessageW(h, EM_GETPASSWORDCHAR, 0, 0), u'*');
  setClipboardText(u"kept");
  pw->SelectAll();
  // Copy and cut both do nothing on a password edit, so the clipboard and the text stay as they
  // were.
  pw->CopyToClipboard();
  pw->CutToClipboard();
  EXPECT_EQ(clipboardText(), u"kept") << "a password is never copied";
  EXPECT_EQ(pw->Text(), u"secret");

  pw->SetPasswordChar(0);
  // Read-only refuses typing, Backspace and paste alike.
  pw->SetReadOnly(true);
  key(VK_END);
  type(u"x");
  key(VK_BACK);
  pw->PasteFromClipboard();
  EXPECT_EQ(pw->Text(), u"secret");
  // The caret sits at the end after End, so the replaced empty selection appends "!".
  pw->SetSelText(u"!");
  EXPECT_EQ(pw->Text(), u"secret!") << "code may still replace the selection";
  pw->SetReadOnly(false);

  pw->SetCharCase(TEditCharCase::ecUpperCase);
  EXPECT_EQ(pw->Text(), u"SECRET!") << "the window made again converts its text";
  pw->SetFocus();
  key(VK_END);
  // Letters typed into an upper-case edit are converted as they arrive.
  type(u"ab");
  EXPECT_EQ(pw->Text(), u"SECRET!AB");
  pw->SetCharCase(TEditCharCase::ecLowerCase);
  EXPECT_EQ(pw->Text(), u"secret!ab");
}

TEST_F(EditTest, NumbersOnlyRefusesOtherCharactersWithABeep) {
  TEdit* e = edit();
  e->SetNumbersOnly(true);
  // Beeps are counted from here, so earlier beeps don't count. Only the 'a' of "1a2" beeps.
  std::size_t beeps = headless().Beeps().size();
  type(u"1a2");
  EXPECT_EQ(e->Text(), u"12");
  EXPECT_EQ(headless().Beeps().size(), beeps + 1);
}

TEST_F(EditTest, UndoTakesBackTypedRunThenRedoes) {
  TEdit* e = edit(u"start");
  key(VK_END);
  type(u" one");
  EXPECT_TRUE(e->CanUndo());
  // The typed run " one" is undone as one step.
  key('Z', {ssCtrl});
  EXPECT_EQ(e->Text(), u"start");
  e->Undo();
  EXPECT_EQ(e->Text(), u"start one") << "a second undo redoes";
  e->SelectAll();
  key(VK_DELETE);
  e->Undo();
  EXPECT_EQ(e->Text(), u"start one");
  // SetText clears the undo history. Typing then creates one, and ClearUndo removes it.
  e->SetText(u"new");
  EXPECT_FALSE(e->CanUndo()) << "text set as a whole cannot be undone";
  type(u"x");
  e->ClearUndo();
  EXPECT_FALSE(e->CanUndo());
}

TEST_F(EditTest, ClipboardKeysCutCopyPasteAndClear) {
  TEdit* e = edit(u"hello world");
  HWND h = e->Handle();
  // Ctrl+C copies "hello" and Ctrl+X cuts it. Ctrl+V at the end gives " worldhello".
  SendMessageW(h, EM_SETSEL, 0, 5);
  key('C', {ssCtrl});
  EXPECT_EQ(clipboardText(), u"hello");
  key('X', {ssCtrl});
  EXPECT_EQ(e->Text(), u" world");
  key(VK_END);
  key('V', {ssCtrl});
  EXPECT_EQ(e->Text(), u" worldhello");
  SendMessageW(h, EM_SETSEL, 0, 6);
  // Shift+Delete cuts " world", leaving "hello" with the caret at 0. Two Shift+Insert pastes then
  // give " world worldhello".
  key(VK_DELETE, {ssShift});
  EXPECT_EQ(clipboardText(), u" world");
  key(VK_INSERT, {ssShift});
  key(VK_INSERT, {ssShift});
  EXPECT_EQ(e->Text(), u" world worldhello");
  SendMessageW(h, EM_SETSEL, 0, 1);
  // Ctrl+Insert copies the single selected space.
  key(VK_INSERT, {ssCtrl});
  EXPECT_EQ(clipboardText(), u" ");
  SendMessageW(h, EM_SETSEL, 0, 6);
  // ClearSelection deletes " world" without touching the clipboard, which still holds " ".
  e->ClearSelection();
  EXPECT_EQ(e->Text(), u" worldhello");
  EXPECT_EQ(clipboardText(), u" ");
}

TEST_F(EditTest, PasteReadsUnicodeTextAndSingleLineTakesTheFirstLine) {
  TLocaleGuard guard;
  FormatSettings().AnsiCodePage = 950;
  TEdit* e = edit();
  // What Big5 cannot hold still arrives.
  setClipboardText(u"中文 한글\r\nsecond line");
  e->PasteFromClipboard();
  // A single-line edit keeps the text up to the first line break.
  EXPECT_EQ(e->Text(), u"中文 한글");
  TMemo* m = make<TMemo>(10, 50, 200, 100);
  // A memo takes every line, line break included.
  m->PasteFromClipboard();
  EXPECT_EQ(m->Text(), u"中文 한글\r\nsecond line");
}

TEST_F(EditTest, ReplaceSelectionPastesWithoutTouchingTheClipboard) {
  TEdit* e = edit(u"ab");
  setClipboardText(u"on the clipboard");
  // An unchanged sequence number afterwards shows the clipboard was never written.
  DWORD seq = GetClipboardSequenceNumber();
  SendMessageW(e->Handle(), EM_SETSEL, 1, 1);
  String scratch = u"two\r\nlines";
  // wParam TRUE makes the change undoable. The single-line edit keeps only "two", giving "a" +
  // "two" + "b" with the caret at 1 + 3 = 4.
  SendMessageW(e->Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(scratch.c_str()));
  EXPECT_EQ(e->Text(), u"atwob");
  EXPECT_EQ(sel(e->Handle()), std::make_pair(4, 4));
  EXPECT_TRUE(e->Modified());
  EXPECT_EQ(GetClipboardSequenceNumber(), seq);
  EXPECT_EQ(clipboardText(), u"on the clipboard");
  e->Undo();
  EXPECT_EQ(e->Text(), u"ab");
}

TEST_F(EditTest, MouseClickPlacesCaretAndDragSelects) {
  TEdit* e = edit(u"abcdefgh");
  HWND h = e->Handle();
  LRESULT p2 = SendMessageW(h, EM_POSFROMCHAR, 2, 0);
  LRESULT p6 = SendMessageW(h, EM_POSFROMCHAR, 6, 0);
  // One pixel right of a character's left edge lands before that character, so a click at a places
  // the caret at 2.
  TPoint a{GET_X_LPARAM(p2) + 1, GET_Y_LPARAM(p2) + 4}, b{GET_X_LPARAM(p6) + 1, GET_Y_LPARAM(p6) + 4};
  clickAt(e, a);
  EXPECT_EQ(sel(h), std::make_pair(2, 2));
  advance(1000);  // (no double click)
  // Dragging from a to b selects 2..6.
  drag(e, a, b);
  EXPECT_EQ(sel(h), std::make_pair(2, 6));
  EXPECT_EQ(GetCapture(), 0u) << "the mouse is let go";
  advance(1000);
  clickAt(e, a);
  advance(1000);
  // Shift+click extends from the caret at 2 to 6.
  clickAt(e, b, {ssShift});
  EXPECT_EQ(sel(h), std::make_pair(2, 6));
}

TEST_F(EditTest, PositionQueriesFollowTheFormattingRectangleAndMargins) {
  TEdit* e = edit(u"abc");
  HWND h = e->Handle();
  // Left 7 and top 3. EM_SETRECTNP sets the rectangle without repainting.
  RECT r{7, 3, 150, 20};
  SendMessageW(h, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
  SendMessageW(h, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(4, 4));
  EXPECT_EQ(SendMessageW(h, EM_GETMARGINS, 0, 0), MAKELRESULT(4, 4));
  RECT got{};
  SendMessageW(h, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&got));
  // EM_GETRECT returns the rectangle as set, not reduced by the margins.
  EXPECT_EQ(got, r);
  LRESULT p0 = SendMessageW(h, EM_POSFROMCHAR, 0, 0);
  // The first character starts at rectangle left plus left margin, 7 + 4 = 11, on the rectangle's
  // top, 3.
  EXPECT_EQ(GET_X_LPARAM(p0), 11);
  EXPECT_EQ(GET_Y_LPARAM(p0), 3);
  LRESULT p1 = SendMessageW(h, EM_POSFROMCHAR, 1, 0);
  EXPECT_GT(GET_X_LPARAM(p1), 11);
  EXPECT_EQ(SendMessageW(h, EM_POSFROMCHAR, 3, 0), -1) << "past the last character";
  // Character from a point: the nearer edge of a character wins.
  EXPECT_EQ(LOWORD(SendMessageW(h, EM_CHARFROMPOS, 0, MAKELPARAM(static_cast<Word>(GET_X_LPARAM(p1) + 1), 5))), 1);
  EXPECT_EQ(LOWORD(SendMessageW(h, EM_CHARFROMPOS, 0, MAKELPARAM(2, 5))), 0);
  EXPECT_EQ(LOWORD(SendMessageW(h, EM_CHARFROMPOS, 0, MAKELPARAM(140, 5))), 3);
  EXPECT_EQ(SendMessageW(h, EM_CHARFROMPOS, 0, MAKELPARAM(5, 500)), -1) << "outside the client area";
  // Passing no rectangle makes the client area the formatting rectangle again.
  SendMessageW(h, EM_SETRECTNP, 0, 0);
  SendMessageW(h, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&got));
  EXPECT_EQ(got.Left, 0) << "no rectangle: the client area";
}

TEST_F(EditTest, LineQueriesOfAWrappingEdit) {
  // At 90 pixels wide, six copies of "word " wrap over several shown lines.
  TMemo* m = make<TMemo>(10, 10, 90, 120);
  show(form);
  String word = u"word ";
  String text = word + word + word + word + word + word + u"\r\nshort";
  m->SetText(text);
  HWND h = m->Handle();
  Integer lines = static_cast<Integer>(SendMessageW(h, EM_GETLINECOUNT, 0, 0));
  EXPECT_GT(lines, 2) << "the long line wraps";
  EXPECT_EQ(m->Lines()->Count(), 2) << "Lines are the text's lines";
  // Every shown line starts where the one before ended.
  Integer total = 0;
  // EM_LINELENGTH takes a character index and gives the length of its shown line, so total walks
  // from line start to line start. The CRLF before "short" belongs to no line's length, so 2 is
  // added on stepping past the last wrapped line.
  for (Integer v = 0; v < lines; ++v) {
    EXPECT_EQ(SendMessageW(h, EM_LINEINDEX, static_cast<WPARAM>(v), 0), total) << v;
    total += static_cast<Integer>(SendMessageW(h, EM_LINELENGTH, static_cast<WPARAM>(total), 0));
    if (v + 1 == lines - 1) total += 2;  // the line break before "short"
  }
  // One past the last shown line gives -1.
  EXPECT_EQ(SendMessageW(h, EM_LINEINDEX, static_cast<WPARAM>(lines), 0), -1);
  EXPECT_EQ(SendMessageW(h, EM_LINEFROMCHAR, static_cast<WPARAM>(text.size()), 0), lines - 1);
  EXPECT_EQ(SendMessageW(h, EM_LINEFROMCHAR, 0, 0), 0);
  // EM_GETLINE reads the buffer's size from its first element, 15 here. It returns the count
  // copied, without a terminator.
  Char buf[16] = {15};
  LRESULT n = SendMessageW(h, EM_GETLINE, static_cast<WPARAM>(lines - 1), reinterpret_cast<LPARAM>(buf));
  EXPECT_EQ(String(buf, static_cast<std::size_t>(n)), u"short");
  // Down from the first line moves to the second shown line.
  m->SetFocus();
  SendMessageW(h, EM_SETSEL, 0, 0);
  key(VK_DOWN);
  EXPECT_EQ(SendMessageW(h, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 1);
}

TEST_F(EditTest, EditColoursComeFromTheControl) {
  TEdit* e = edit(u"");
  e->SetColor(clRed);
  e->Invalidate();
  pump();
  // An empty edit shows its own Color at (20, 8), and read-only keeps it.
  EXPECT_EQ(pixel(e, 20, 8), RGB(255, 0, 0));
  e->SetReadOnly(true);
  e->Invalidate();
  pump();
  EXPECT_EQ(pixel(e, 20, 8), RGB(255, 0, 0));
}

TEST_F(EditTest, SelectedTextShowsHighlightedWhileFocused) {
  TEdit* e = edit(u"WWWW");
  e->SelectAll();
  pump();
  LRESULT p1 = SendMessageW(e->Handle(), EM_POSFROMCHAR, 1, 0);
  // One pixel below the top of character 1's left edge lies inside the selected text. The system
  // colour is masked to its RGB bits before comparing.
  TPoint in{GET_X_LPARAM(p1), GET_Y_LPARAM(p1) + 1};
  EXPECT_EQ(pixel(e, in.X, in.Y), GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF);
  TEdit* other = make<TEdit>(10, 60, 100, 21);
  other->SetFocus();
  pump();
  EXPECT_NE(pixel(e, in.X, in.Y), GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF) << "hidden while unfocused";
}

TEST_F(EditTest, AutoSelectOnEnterForSingleLineOnly) {
  TEdit* a = make<TEdit>(10, 10, 100, 21);
  TEdit* b = make<TEdit>(10, 40, 100, 21);
  TMemo* m = make<TMemo>(10, 70, 100, 60);
  b->SetText(u"tabbed");
  m->SetText(u"memo");
  show(form);
  a->SetFocus();
  pump();
  key(VK_TAB);
  EXPECT_TRUE(b->Focused());
  // Tabbing into b selects all 6 characters of "tabbed". With AutoSelect off, the caret at 1 stays
  // on refocus, and a memo never selects on entry.
  EXPECT_EQ(b->SelLength(), 6);
  b->SetAutoSelect(false);
  SendMessageW(b->Handle(), EM_SETSEL, 1, 1);
  a->SetFocus();
  b->SetFocus();
  EXPECT_EQ(b->SelLength(), 0);
  m->SetFocus();
  EXPECT_EQ(m->SelLength(), 0);
}

TEST_F(EditTest, AutoSizeHeightFollowsTheFont) {
  // Selects the font into a screen DC to read tmHeight, then puts the old object back and releases
  // the DC.
  auto fontHeight = [](TFont* f) {
    TEXTMETRICW tm;
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, f->Handle());
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    return static_cast<Integer>(tm.tmHeight);
  };
  TEdit* e = make<TEdit>(0, 0, 300, 50);
  e->SetText(u"WWWW");
  e->HandleNeeded();
  // An auto-sized edit is the font's height plus 8 pixels.
  EXPECT_EQ(e->Height(), fontHeight(e->Font()) + 8);
  // A larger font of the form reaches the edit: its height and the text's
  // width follow.
  Integer before = e->Height();
  // The x of character 3 grows with the font, so it shows the text was laid out again.
  auto textEnd = [&] { return GET_X_LPARAM(SendMessageW(e->Handle(), EM_POSFROMCHAR, 3, 0)); };
  Integer widthBefore = textEnd();
  form->Font()->SetSize(20);
  // A larger font set on the form reaches the edit.
  EXPECT_EQ(e->Font()->Size(), 20);
  EXPECT_EQ(e->Height(), fontHeight(e->Font()) + 8);
  EXPECT_GT(e->Height(), before);
  EXPECT_GT(textEnd(), widthBefore);
  // With AutoSize off, the height can be set freely.
  e->SetAutoSize(false);
  e->SetHeight(50);
  EXPECT_EQ(e->Height(), 50);
}

TEST_F(EditTest, TextIsDrawnInTheControlsFontColour) {
  TEdit* e = edit(u"WWWW");
  e->Font()->SetColor(clRed);
  SendMessageW(e->Handle(), EM_SETSEL, 0, 0);
  pump();
  bool red = false;
  // Scans the first 40 columns of every row for pure red. The selection is empty, so no highlight
  // covers the text.
  for (Integer y = 0; y < e->ClientHeight() && !red; ++y)
    for (Integer x = 0; x < 40 && !red; ++x) red = pixel(e, x, y) == RGB(255, 0, 0);
  EXPECT_TRUE(red);
}

TEST_F(EditTest, BalloonTipShowsUnderTheEditUntilTyping) {
  TEdit* e = edit(u"12");
  EDITBALLOONTIP tip;
  tip.pszTitle = u"Invalid";
  tip.pszText = u"輸入關鍵字後按 Enter 尋找";
  tip.ttiIcon = TTI_ERROR;
  HWND active = GetActiveWindow();
  ASSERT_TRUE(SendMessageW(e->Handle(), EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip)));
  // Returns the edit's balloon window, or 0 when none is shown.
  HWND b = ui::EditBalloonWindow(e->Handle());
  ASSERT_NE(b, 0u);
  EXPECT_TRUE(IsWindowVisible(b));
  EXPECT_EQ(GetClassNameOf(b), ui::EDIT_BALLOON_CLASS);
  EXPECT_EQ(GetWindowTextOf(b), tip.pszText);
  EXPECT_EQ(ui::EditBalloonTitle(b), u"Invalid");
  EXPECT_EQ(ui::EditBalloonIcon(b), TTI_ERROR);
  EXPECT_EQ(GetActiveWindow(), active) << "never activated";
  EXPECT_TRUE(e->Focused());
  RECT br, er;
  GetWindowRect(b, &br);
  GetWindowRect(e->Handle(), &er);
  // The balloon's top is not above the edit's top.
  EXPECT_GE(br.Top, er.Top);
  // End moves the caret without changing the text, yet closes the balloon.
  key(VK_END);
  EXPECT_FALSE(IsWindow(b)) << "keys hide it";
  SendMessageW(e->Handle(), EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip));
  b = ui::EditBalloonWindow(e->Handle());
  // Typing closes the balloon and still enters the character.
  type(u"3");
  EXPECT_FALSE(IsWindow(b));
  EXPECT_EQ(e->Text(), u"123");
  // Losing the focus hides it too; a missing text shows nothing.
  SendMessageW(e->Handle(), EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip));
  b = ui::EditBalloonWindow(e->Handle());
  TEdit* other = make<TEdit>(10, 60, 100, 21);
  other->SetFocus();
  EXPECT_FALSE(IsWindow(b));
  // A balloon without text is refused.
  tip.pszText = nullptr;
  EXPECT_FALSE(SendMessageW(e->Handle(), EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip)));
}

TEST_F(EditTest, TheLimitReadsBackAsSetWithZeroForNoLimit) {
  TEdit* e = edit();
  HWND h = e->Handle();
  struct TCase {
    WPARAM set;
    LRESULT want;
  };
  // 0 and -1 both read back as the same largest limit, 0x7FFFFFFE. Other values read back as set.
  for (TCase c : {TCase{5, 5}, TCase{0, 0x7FFFFFFE}, TCase{100000, 100000}, TCase{static_cast<WPARAM>(-1), 0x7FFFFFFE}}) {
    SendMessageW(h, EM_LIMITTEXT, c.set, 0);
    EXPECT_EQ(SendMessageW(h, EM_GETLIMITTEXT, 0, 0), c.want) << c.set;
  }
  // A plain EDIT window created directly, with no limit set.
  HWND plain = CreateWindowExW(0, u"EDIT", u"", WS_CHILD, 0, 0, 50, 20, form->Handle(), 0, 0, nullptr);
  EXPECT_EQ(SendMessageW(plain, EM_GETLIMITTEXT, 0, 0), 32767) << "a plain edit's";
}

TEST_F(EditTest, HorizontalScrollingMovesASingleLine) {
  TEdit* e = edit(String(80, u'x'));
  HWND h = e->Handle();
  // Read as SHORT, so the position keeps its sign once the first character scrolls off to the
  // left.
  auto x0 = [&] { return static_cast<SHORT>(LOWORD(SendMessageW(h, EM_POSFROMCHAR, 0, 0))); };
  auto first = [&] { return SendMessageW(h, EM_GETFIRSTVISIBLELINE, 0, 0); };
  auto scroll = [&](Word code, Word pos = 0) { SendMessageW(h, WM_HSCROLL, MAKEWPARAM(code, pos), 0); };
  scroll(SB_LEFT);
  SHORT start = x0();
  EXPECT_EQ(first(), 0);
  scroll(SB_LINELEFT);
  EXPECT_EQ(x0(), start) << "not before the start";
  // One line right moves the text left, so x0 falls.
  scroll(SB_LINERIGHT);
  SHORT oneLine = x0();
  EXPECT_LT(oneLine, start);
  scroll(SB_PAGERIGHT);
  // A page moves the text by more than 50 pixels, and the first shown character moves past index
  // 5.
  EXPECT_LT(x0(), oneLine - 50) << "a page is about the width of the edit";
  EXPECT_GT(first(), 5) << "the first character shown";
  // Page left returns to the one-line position, and a line left then returns to the start.
  scroll(SB_PAGELEFT);
  EXPECT_EQ(x0(), oneLine);
  scroll(SB_LINELEFT);
  EXPECT_EQ(x0(), start);
  // The thumb position moves the text by 100 pixels: x0 = start - 100.
  scroll(SB_THUMBPOSITION, 100);
  EXPECT_EQ(x0(), start - 100);
  scroll(SB_LEFT);
  EXPECT_EQ(x0(), start);
  // The line scrolls of a memo do nothing on a single line.
  EXPECT_FALSE(SendMessageW(h, EM_SCROLL, SB_LINEDOWN, 0));
  EXPECT_FALSE(SendMessageW(h, EM_LINESCROLL, 3, 1));
  EXPECT_EQ(x0(), start);
}

TEST_F(EditTest, ASingleLineEditPassesTheWheelToItsParent) {
  for (DWORD style : {DWORD(0), DWORD(ES_MULTILINE)}) {
    HWND h = CreateWindowExW(0, u"EDIT", u"text", WS_CHILD | WS_VISIBLE | style, 0, 0, 80, 40, form->Handle(), 0, 0,
                             nullptr);
    MessageSpy spy(form);
    SendMessageW(h, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<Word>(-WHEEL_DELTA)), 0);
    // The single-line edit passes the wheel to its parent once; the multi-line one keeps it.
    EXPECT_EQ(spy.Only({WM_MOUSEWHEEL}).size(), style ? 0u : 1u) << "multi-line " << style;
    DestroyWindow(h);
  }
}

TEST_F(EditTest, BalloonTipHiddenOnRequest) {
  TEdit* e = edit(u"12");
  EDITBALLOONTIP tip;
  tip.pszText = u"text";
  ASSERT_TRUE(SendMessageW(e->Handle(), EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip)));
  HWND b = ui::EditBalloonWindow(e->Handle());
  ASSERT_TRUE(IsWindow(b));
  // Hiding destroys the window, and the lookup then gives 0.
  EXPECT_TRUE(SendMessageW(e->Handle(), EM_HIDEBALLOONTIP, 0, 0));
  EXPECT_FALSE(IsWindow(b));
  EXPECT_EQ(ui::EditBalloonWindow(e->Handle()), 0u);
  EXPECT_TRUE(SendMessageW(e->Handle(), EM_HIDEBALLOONTIP, 0, 0)) << "none shown";
}

}  // namespace

TEST_F(EditTest, TheRightAligningExtendedStyleAlignsTextAsTheRightStyleDoes) {
  enum Where { Left, Centre, Right };
  struct Case {
    const char* Name;
    DWORD Style, ExStyle;
    Where At;
  } cases[] = {
      {"left", 0, 0, Left},
      {"right style", ES_RIGHT, 0, Right},
      {"right extended style", 0, WS_EX_RIGHT, Right},
      {"right extended style, multi-line", ES_MULTILINE, WS_EX_RIGHT, Right},
      {"centred wins", ES_CENTER, WS_EX_RIGHT, Centre},
  };
  for (const Case& c : cases) {
    TEdit* e = edit(u"abc");
    HWND h = e->Handle();
    // The style bits are ORed onto the live window, so the window is not made again.
    SetWindowLongW(h, GWL_STYLE, GetWindowLongW(h, GWL_STYLE) | static_cast<LONG>(c.Style));
    SetWindowLongW(h, GWL_EXSTYLE, GetWindowLongW(h, GWL_EXSTYLE) | static_cast<LONG>(c.ExStyle));
    const Integer first = GET_X_LPARAM(SendMessageW(h, EM_POSFROMCHAR, 0, 0));
    const Integer half = e->ClientWidth() / 2;
    // The first character's x sorts the case: under 10 is left, under half the client width is
    // centre, anything else is right. ES_CENTER together with WS_EX_RIGHT comes out centred.
    const Where at = first < 10 ? Left : first < half ? Centre : Right;
    EXPECT_EQ(at, c.At) << c.Name << " (first character at " << first << ")";
    // Freed so each case starts from a fresh edit with only its own style bits.
    e->Free();
  }
}
