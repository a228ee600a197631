// Keys: the key-down, character, key-up sequence with key data, Ctrl and
// Alt characters, the keypad bit, key state during dispatch, key preview,
// dialog keys and tab order, posted keys with a faked modifier, input
// method commits and where the input method shows its composition.
#include "UiTestControls.h"

namespace {

// Each test starts with a shown form holding one probe, P, which has the focus.
class KeysTest : public UiFixture {
 protected:
  TForm* f = nullptr;
  TProbe* p = nullptr;
  void SetUp() override {
    UiFixture::SetUp();
    f = newForm();
    p = Place<TProbe>(f, 10, 10, 60, 30, "P");
    show(f);
    p->SetFocus();
  }
};

TEST_F(KeysTest, CharactersFromKeysWithShiftCtrlAndCapsLock) {
  struct Case {
    Word vk;
    TShiftState shift;
    int ch;  // -1: no WM_CHAR
  };
  // Ctrl with a letter gives the letter's place in the alphabet (A 1, M 13, Z 26); Ctrl with
  // VK_OEM_4 gives 27, the same code as Escape.
  const Case cases[] = {
      {'A', {}, 'a'},          {'A', {ssShift}, 'A'}, {'A', {ssCtrl}, 1},     {'Z', {ssCtrl}, 26},
      {'M', {ssCtrl}, 13},     {'1', {ssShift}, '!'}, {VK_OEM_PERIOD, {}, '.'}, {VK_RETURN, {}, 13},
      {VK_ESCAPE, {}, 27},     {VK_F2, {}, -1},       {VK_LEFT, {}, -1},      {VK_OEM_4, {ssCtrl}, 27},
  };
  for (const auto& c : cases) {
    MessageSpy spy(p);
    key(c.vk, c.shift);
    auto chars = spy.Only({WM_CHAR});
    if (c.ch < 0) {
      EXPECT_TRUE(chars.empty()) << c.vk;
      continue;
    }
    // Exactly one character per key press; the loop below then checks its value.
    ASSERT_EQ(chars.size(), 1u) << c.vk;
    for (auto& m : spy.Messages) {
      if (m.Msg == WM_CHAR) {
        EXPECT_EQ(m.WParam, static_cast<WPARAM>(c.ch)) << c.vk;
      }
    }
  }
  // Pressing and releasing Caps Lock turns it on, which reverses Shift for letters: 'B' alone
  // gives 'B', and with Shift it gives 'b'.
  keyDown(VK_CAPITAL);
  keyUp(VK_CAPITAL);
  MessageSpy spy(p);
  key('B');
  key('B', {ssShift});
  std::vector<WPARAM> got;
  for (auto& m : spy.Messages) {
    if (m.Msg == WM_CHAR) got.push_back(m.WParam);
  }
  EXPECT_EQ(got, (std::vector<WPARAM>{'B', 'b'}));
}

TEST_F(KeysTest, KeyMessagesComeInOrderWithScanCodesKeptOnTheCharacter) {
  MessageSpy spy(p);
  key(VK_DECIMAL);
  key(VK_OEM_PERIOD);
  std::vector<UINT> seq = spy.Only({WM_KEYDOWN, WM_CHAR, WM_KEYUP});
  EXPECT_EQ(seq, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
  std::vector<bool> bit22;
  for (auto& m : spy.Messages) {
    if (m.Msg == WM_CHAR) bit22.push_back((m.LParam & (1 << 22)) != 0);
  }
  // The keypad's '.' (scan code 0x53) has bit 22; the main keyboard's (0x34) not.
  EXPECT_EQ(bit22, (std::vector<bool>{true, false}));
  for (auto& m : spy.Messages) {
    if (m.Msg == WM_KEYDOWN) {
      // Bit 31 of the key data is clear on a press and set on a release.
      EXPECT_EQ(m.LParam & 0x80000000, 0);
    }
    if (m.Msg == WM_KEYUP) {
      EXPECT_NE(m.LParam & 0x80000000, 0);
    }
  }
}

TEST_F(KeysTest, AltGivesSystemKeysAndTheAltBit) {
  MessageSpy spy(p);
  key('X', {ssAlt});
  auto sys = spy.Only({WM_SYSKEYDOWN, WM_SYSCHAR, WM_KEYDOWN, WM_CHAR});
  // Alt itself, then X, both as system keys; X gives a system character.
  EXPECT_EQ(sys, (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR}));
  for (auto& m : spy.Messages) {
    if (m.Msg == WM_SYSCHAR) {
      // The Alt context bit is set in the key data of the system character.
      EXPECT_NE(m.LParam & AltMask, 0);
    }
  }
}

TEST_F(KeysTest, KeyStateDuringDispatchAndShiftStateOfKeyDown) {
  struct TSeen : TObject {
    SHORT ctrl = 0, shift = 0;
    TShiftState st;
    void OnKey(TObject*, Word&, TShiftState s) {
      ctrl = GetKeyState(VK_CONTROL);
      shift = GetKeyState(VK_SHIFT);
      st = s;
    }
  } seen;
  p->OnKeyDown = TKeyEvent(&seen, &TSeen::OnKey);
  key('K', {ssCtrl, ssShift});
  // GetKeyState is negative while a key is down. During dispatch both Ctrl and Shift read as down;
  // after key() returns, Ctrl reads as up again.
  EXPECT_LT(seen.ctrl, 0);
  EXPECT_LT(seen.shift, 0);
  EXPECT_TRUE(seen.st.Contains(ssCtrl) && seen.st.Contains(ssShift) && !seen.st.Contains(ssAlt));
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);
  BYTE table[256] = {};
  // 0x80 marks Shift as down in the table, and SetKeyboardState makes this table the state that
  // GetKeyState reads.
  table[VK_SHIFT] = 0x80;
  SetKeyboardState(table);
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
}

TEST_F(KeysTest, PostedKeyKeepsTheKeyStateOfItsPosting) {
  struct TSeen : TObject {
    bool shift = false;
    void OnKey(TObject*, Word&, TShiftState s) { shift = s.Contains(ssShift); }
  } seen;
  p->OnKeyDown = TKeyEvent(&seen, &TSeen::OnKey);
  // Wants tabs, so the posted Tab reaches the key handler instead of moving the focus.
  p->DlgCode = DLGC_WANTTAB;
  // Save the state, mark Shift and the key pressed, post, restore.
  BYTE saved[256];
  GetKeyboardState(saved);
  BYTE faked[256];
  std::copy(saved, saved + 256, faked);
  // 0x81 sets both the down bit and the toggle bit.
  faked[VK_SHIFT] = 0x81;
  faked[VK_TAB] = 0x81;
  SetKeyboardState(faked);
  PostMessageW(p->Handle(), WM_KEYDOWN, VK_TAB, 1);
  PostMessageW(p->Handle(), WM_KEYUP, VK_TAB, 1);
  // The real state is restored before the pump, so the handler can see Shift only through the
  // state captured when the key was posted.
  SetKeyboardState(saved);
  pump();
  EXPECT_TRUE(seen.shift);
  // After dispatch the live state shows Shift as up again.
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST_F(KeysTest, KeyPreviewLetsTheFormSeeAndEatKeysFirst) {
  struct TForm1 : TObject {
    std::vector<std::string> log;
    void FormKey(TObject*, Word& k, TShiftState) {
      log.push_back("form " + std::to_string(k));
      // Setting the key to 0 eats it, so the control never sees 'E' (69).
      if (k == 'E') k = 0;
    }
    void CtlKey(TObject*, Word& k, TShiftState) { log.push_back("control " + std::to_string(k)); }
  } h;
  f->OnKeyDown = TKeyEvent(&h, &TForm1::FormKey);
  p->OnKeyDown = TKeyEvent(&h, &TForm1::CtlKey);
  key('D');
  EXPECT_EQ(h.log, (std::vector<std::string>{"control 68"}));
  f->SetKeyPreview(true);
  h.log.clear();
  key('D');
  key('E');
  // Without preview only the control saw 'D' (68); with preview the form sees each key first.
  EXPECT_EQ(h.log, (std::vector<std::string>{"form 68", "control 68", "form 69"}));
}

TEST_F(KeysTest, TabAndArrowsMoveFocusUnlessTheControlWantsThem) {
  TProbe* b = Place<TProbe>(f, 10, 50, 60, 30, "B");
  TProbe* c = Place<TProbe>(f, 10, 90, 60, 30, "C");
  c->SetTabOrder(0);  // C, P, B
  c->SetTabStop(true);
  b->SetTabStop(false);
  p->SetFocus();
  key(VK_TAB);
  // The tab order is C, P, B. From P, Tab skips B (no tab stop) and wraps to C; Shift+Tab from C
  // wraps back past B to P.
  EXPECT_EQ(f->ActiveControl(), c);  // B is skipped, order wraps
  key(VK_TAB, {ssShift});
  EXPECT_EQ(f->ActiveControl(), p);
  // A control that wants tabs keeps them.
  p->DlgCode = DLGC_WANTTAB;
  p->Log.clear();
  key(VK_TAB);
  EXPECT_EQ(f->ActiveControl(), p);
  // The control's own key handler got the Tab, code 9.
  EXPECT_EQ(p->Log.front(), "KeyDown 9");
  // Arrows move in the parent's order without looking at tab stops.
  p->DlgCode = 0;
  key(VK_DOWN);
  // Down moves from P to B even though B has no tab stop.
  EXPECT_EQ(f->ActiveControl(), b);
}

TEST_F(KeysTest, NextDialogControlMovesTheFocusAsTabDoes) {
  TProbe* b = Place<TProbe>(f, 10, 50, 60, 30, "B");
  TProbe* c = Place<TProbe>(f, 10, 90, 60, 30, "C");
  p->SetTabOrder(0);  // P, B, C
  b->SetTabOrder(1);
  c->SetTabOrder(2);
  p->SetFocus();
  p->DlgCode = DLGC_WANTTAB;  // even a control that keeps its tabs
  // wParam 0 moves to the next control and 1 to the previous one, in tab order, whatever the
  // focused control's dialog code.
  SendMessageW(f->Handle(), WM_NEXTDLGCTL, 0, 0);
  EXPECT_EQ(f->ActiveControl(), b);
  SendMessageW(f->Handle(), WM_NEXTDLGCTL, 0, 0);
  EXPECT_EQ(f->ActiveControl(), c);
  SendMessageW(f->Handle(), WM_NEXTDLGCTL, 1, 0);
  SendMessageW(f->Handle(), WM_NEXTDLGCTL, 1, 0);
  EXPECT_EQ(f->ActiveControl(), p);
  SendMessageW(f->Handle(), WM_NEXTDLGCTL, 1, 0);  // wraps
  // From P, moving to the previous control wraps round to C, the last in tab order.
  EXPECT_EQ(f->ActiveControl(), c);
}

TEST_F(KeysTest, EnterAndEscapeGoToTheFormAsDialogKeys) {
  struct TDefault : TProbe {
    explicit TDefault(TComponent* o) : TProbe(o) {}
    std::vector<Word> dialogKeys;
    void WndProc(TMessage& m) override {
      // Setting Result to 1 marks the dialog key as taken, so it goes no further.
      if (m.Msg == CM_DIALOGKEY && (m.CharCode() == VK_RETURN || m.CharCode() == VK_ESCAPE)) {
        dialogKeys.push_back(m.CharCode());
        m.Result = 1;
        return;
      }
      TProbe::WndProc(m);
    }
  };
  auto* ok = Create<TDefault>(f);
  ok->SetBounds(100, 10, 60, 30);
  ok->SetParent(f);
  p->SetFocus();
  p->Log.clear();
  key(VK_RETURN);
  key(VK_ESCAPE);
  EXPECT_EQ(ok->dialogKeys, (std::vector<Word>{VK_RETURN, VK_ESCAPE}));
  EXPECT_TRUE(p->Log.empty());  // taken before the control saw them
  p->DlgCode = DLGC_WANTALLKEYS;
  key(VK_RETURN);
  // With DLGC_WANTALLKEYS, Return goes to the control instead, so the count stays at 2.
  EXPECT_EQ(ok->dialogKeys.size(), 2u);
  EXPECT_EQ(p->Log.front(), "KeyDown 13");
}

TEST_F(KeysTest, InputMethodCommitGivesOneCharacterPerUnit) {
  struct TSeen : TObject {
    bool openDuringKey = false;
    std::vector<Word> keys;
    void OnKey(TObject* s, Word& k, TShiftState) {
      keys.push_back(k);
      openDuringKey = ImmGetOpenStatus(ImmGetContext(static_cast<TWinControl*>(s)->Handle())) != 0;
    }
  } seen;
  p->OnKeyDown = TKeyEvent(&seen, &TSeen::OnKey);
  MessageSpy spy(p);
  String text = u"中文";
  // The two halves of a surrogate pair; each unit arrives as its own WM_CHAR.
  text += static_cast<Char>(0xD840);  // a character beyond the first plane
  text += static_cast<Char>(0xDC00);
  imeCommit(text);
  std::vector<WPARAM> chars;
  for (auto& m : spy.Messages) {
    if (m.Msg == WM_CHAR) chars.push_back(m.WParam);
  }
  EXPECT_EQ(chars, (std::vector<WPARAM>{0x4E2D, 0x6587, 0xD840, 0xDC00}));
  // The commit makes one key press, reported as VK_PROCESSKEY, and the input method is open while
  // it is handled; it is closed again once the commit is done.
  EXPECT_EQ(seen.keys, (std::vector<Word>{VK_PROCESSKEY}));
  EXPECT_TRUE(seen.openDuringKey);
  EXPECT_FALSE(ImmGetOpenStatus(ImmGetContext(p->Handle())));
}

TEST_F(KeysTest, AGivenUpCompositionOpensAndClosesTheInputMethodWithNoCharacter) {
  MessageSpy spy(p);
  HIMC imc = ImmGetContext(p->Handle());
  imeStart();
  EXPECT_TRUE(ImmGetOpenStatus(imc));
  imeEnd();
  EXPECT_FALSE(ImmGetOpenStatus(imc));
  // Opening and closing the input method sends no key and no character to the control.
  EXPECT_TRUE(spy.Only({WM_CHAR, WM_KEYDOWN}).empty());
}

TEST_F(KeysTest, InputMethodWindowIsPlacedAtTheCaret) {
  // The back end learns the caret's screen rectangle whenever it moves or
  // shows, so that the input method shows its composition there.
  ASSERT_TRUE(CreateCaret(p->Handle(), nullptr, 2, 14));
  const TPoint o = p->ClientToScreen({0, 0});
  struct Case {
    Integer x, y;
  };
  for (const Case& c : {Case{5, 7}, Case{40, 12}}) {
    ASSERT_TRUE(SetCaretPos(c.x, c.y));
    // For a 2 by 14 caret at 5,7, the expected screen rectangle runs from the client origin plus
    // (5,7) to the origin plus (7,21).
    EXPECT_EQ(headless().ImeCaret(), (TRect{o.X + c.x, o.Y + c.y, o.X + c.x + 2, o.Y + c.y + 14}));
  }
  DestroyCaret();
}

TEST_F(KeysTest, VkKeyScanMapsCharactersToKeys) {
  struct Case {
    Char ch;
    SHORT code;
  };
  const Case cases[] = {{u'a', 'A'}, {u'A', 0x100 | 'A'}, {u'1', '1'}, {u'!', 0x100 | '1'},
                        {u'.', VK_OEM_PERIOD}, {u'\x01', 0x200 | 'A'}, {u'中', -1}};
  for (auto& c : cases) EXPECT_EQ(VkKeyScanW(c.ch), c.code) << static_cast<int>(c.ch);
}

}  // namespace

namespace {

// Answers CM_DIALOGCHAR for the "&" character of its caption.
class TAccelTarget : public TProbe {
  DECLARE_MESSAGE_MAP
 public:
  using TProbe::TProbe;
  int Hits = 0;

 private:
  // Counts a hit and sets Result to 1 only when IsAccel matches the character against the
  // caption's accelerator; other characters are left unanswered.
  void CMDialogChar(TMessage& m) {
    if (IsAccel(static_cast<Word>(m.WParam), Caption())) {
      ++Hits;
      m.Result = 1;
    }
  }
};
BEGIN_MESSAGE_MAP(TAccelTarget)
  MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar)
END_MESSAGE_MAP

TEST_F(KeysTest, AcceleratorCharactersReachControlsInsideContainers) {
  TBox* box = Place<TBox>(f, 10, 50, 100, 60);
  // The target sits inside box rather than directly on the form, so the search has to reach nested
  // controls.
  auto* save = Place<TAccelTarget>(box, 5, 5, 50, 20);
  save->SetCaption(u"&Save");
  p->Log.clear();
  key('S', TShiftState{ssAlt});  // Alt+S: a system character
  EXPECT_EQ(save->Hits, 1);
  // Also reaches the target, because a plain 's' matches the accelerator in its caption.
  type(u"s");  // a plain character the focused control does not take
  EXPECT_EQ(save->Hits, 2);
  type(u"x");
  // 'x' matches no accelerator, so the count stays at 2.
  EXPECT_EQ(save->Hits, 2);
}

}  // namespace
