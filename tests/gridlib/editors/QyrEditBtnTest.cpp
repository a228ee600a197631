// The edits with an embedded button on their own: F4 and the button, the
// text rectangle beside the button and the unit space, the gated input,
// the selection on entry, and the unit edit's menu of units.
#include "EditorsFixture.h"
#include "gridlib/editors/QYREdit.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/MenuApi.h"

namespace {

// Records OnClickBtn's senders.
class TClickLog : public TObject {
 public:
  // Each click appends its sender in order, so a test can check both how many clicks came and
  // which object was passed as sender.
  void Clicked(TObject* Sender) { Senders.push_back(Sender); }
  std::vector<TObject*> Senders;
};

// Every test here works with classic drawing, because themes are switched off in SetUp, and
// TearDown hands the scheme back before the fixture's own teardown.
class QyrEditBtnTest : public EditorsFixture {
 protected:
  void SetUp() override {
    EditorsFixture::SetUp();
    SetThemeScheme(TThemeScheme::Off);
    // All tests share one 400 by 300 form. The plain edit at top 250 stays clear of the button
    // edits placed at tops 10 and 40, and serves as somewhere for the focus to go.
    form = newForm(400, 300);
    other = new TEdit(form);
    other->SetParent(form);
    other->SetBounds(10, 250, 100, 21);
  }
  void TearDown() override {
    SetThemeScheme(std::nullopt);
    EditorsFixture::TearDown();
  }
  // The edit is owned by the form and wired to the shared log. T defaults to the plain button
  // edit, and the unit edit is passed explicitly where needed.
  template <class T = TQyrEditBtn>
  T* edit(Integer Top, Integer Width = 150) {
    auto* e = new T(form);
    e->SetParent(form);
    e->SetBounds(10, Top, Width, 21);
    e->OnClickBtn = TNotifyEvent(&log, &TClickLog::Clicked);
    return e;
  }
  // EM_GETRECT returns the formatting rectangle the edit lays its text in, in client coordinates.
  // Its Right is what the layout tests compare with the button's Left.
  RECT windowRect(TQyrEditBtn* E) {
    RECT r{};
    SendMessageW(E->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    return r;
  }
  TClickLog log;
  TEdit* other = nullptr;
};

TEST_F(QyrEditBtnTest, F4ClicksTheButtonWithTheEditAsSenderUnlessCtrlOrAltIsHeld) {
  TQyrEditBtn* e = edit(10);
  show(form);
  e->SetFocus();
  struct Case {
    TShiftState Shift;
    bool Fires;
  };
  // Alt+F4 last: the form's system keys close it too.
  for (const Case& k : {Case{{}, true}, Case{{ssCtrl}, false}, Case{{ssShift}, true}, Case{{ssCtrl, ssAlt}, false},
                        Case{{ssAlt}, false}}) {
    // The log is cleared before each key, so an empty log or a single entry belongs to this case
    // alone.
    log.Senders.clear();
    // The key goes to the focused edit with the case's modifiers held. Shift alone still fires,
    // while Ctrl, Alt or both suppress it.
    key(VK_F4, k.Shift);
    if (k.Fires) {
      ASSERT_EQ(log.Senders.size(), 1u);
      EXPECT_EQ(log.Senders[0], e);
    } else {
      EXPECT_TRUE(log.Senders.empty());
    }
  }
}

TEST_F(QyrEditBtnTest, ThePressedAndReleasedButtonFiresWithItselfAsSenderAndFocusesTheEdit) {
  TQyrEditBtn* e = edit(10);
  show(form);
  other->SetFocus();
  TVynSpeedButton* s = e->Button()->Button();
  mouseDown(s, TPoint{4, 4});
  EXPECT_TRUE(log.Senders.empty()) << "a press alone clicks nothing";
  mouseUp(s, TPoint{4, 4});
  ASSERT_EQ(log.Senders.size(), 1u);
  // A mouse click reports the button container as sender, whereas F4 in the test above reports the
  // edit itself.
  EXPECT_EQ(log.Senders[0], e->Button());
  EXPECT_TRUE(e->Focused());
  // The right button clicks nothing.
  click(s, {}, TMouseButton::mbRight);
  // The count stays at 1, the left click from before.
  EXPECT_EQ(log.Senders.size(), 1u);
}

TEST_F(QyrEditBtnTest, TheTextNeverRunsUnderTheButtonWithOrWithoutBorderAndUnitSpace) {
  struct Case {
    TBorderStyle Border;
    bool Unit;
    Integer Width;
  };
  for (const Case& k : {Case{TBorderStyle::bsSingle, false, 150}, Case{TBorderStyle::bsNone, false, 150},
                        Case{TBorderStyle::bsSingle, true, 150}, Case{TBorderStyle::bsNone, true, 90},
                        Case{TBorderStyle::bsSingle, true, 30}}) {
    // Each case builds a fresh edit at the same place and frees it at the end of the loop, so no
    // case inherits another's window or size.
    TQyrEditBtn* e = k.Unit ? edit<TQyrUnitEditBtn>(10, k.Width) : edit(10, k.Width);
    e->SetBorderStyle(k.Border);
    show(form);
    const std::string what = std::string(k.Border == TBorderStyle::bsNone ? "no border" : "border") +
                             (k.Unit ? ", unit space" : "") + ", width " + std::to_string(k.Width);
    const RECT r = windowRect(e);
    // The text starts 3 pixels in without a border and 1 pixel in with one. Top and left both use
    // this inset.
    const Integer inset = k.Border == TBorderStyle::bsNone ? 3 : 1;
    const Integer bw = e->Button()->Width();
    EXPECT_EQ(r.Left, inset) << what;
    EXPECT_EQ(r.Top, inset) << what;
    // The rectangle's bottom lies one pixel below the client area.
    EXPECT_EQ(r.Bottom, e->ClientHeight() + 1) << what;
    // 5 left of the button, or 8 plus the unit space of 20.
    const Integer wanted = e->ClientWidth() - bw - (k.Unit ? 28 : 5);
    // The max covers a rectangle that would turn negative. With width 30, unit space and the
    // default 18 pixel button, the client width minus 18 minus 28 is below 1, so Right collapses
    // to the inset of 1.
    EXPECT_EQ(r.Right, std::max(inset, wanted)) << what;
    EXPECT_LT(r.Right, e->Button()->Left()) << what;
    // Wider, then narrower: the rectangle follows every size change.
    e->SetWidth(k.Width + 40);
    // The extra 40 pixels keep even the 30 wide case above the inset. The expected Right is
    // therefore the formula itself with no clamp, which shows the rectangle is recomputed on
    // resize.
    EXPECT_EQ(windowRect(e).Right, e->ClientWidth() - bw - (k.Unit ? 28 : 5)) << what;
    EXPECT_LT(windowRect(e).Right, e->Button()->Left()) << what;
    // The button sits at the right edge, inside the border.
    EXPECT_EQ(e->Button()->Left(), e->Width() - bw - (k.Border == TBorderStyle::bsNone ? 1 : 5)) << what;
    // The edit is destroyed before the next case creates another at the same place.
    e->Free();
  }
}

TEST_F(QyrEditBtnTest, AHeightBelowTheMinimumIsRaisedAndTheButtonFillsTheRest) {
  TQyrEditBtn* e = edit(10);
  show(form);
  // Asking for 5 pixels is refused. The test reads back the raised height rather than assuming the
  // minimum's value.
  e->SetHeight(5);
  EXPECT_GT(e->Height(), 5);
  const Integer minimum = e->Height();
  e->SetHeight(minimum + 10);
  EXPECT_EQ(e->Height(), minimum + 10);
  EXPECT_EQ(e->Button()->Top(), 0);
  // Inside the edit, the button container is 5 pixels shorter than the edit and starts at the top.
  EXPECT_EQ(e->Button()->Height(), e->Height() - 5);
  // The speed button always fills its container.
  EXPECT_EQ(e->Button()->Button()->Width(), e->Button()->Width());
  EXPECT_EQ(e->Button()->Button()->Height(), e->Button()->Height());
  // A 30 pixel button moves both its own Left and the text rectangle's Right to 35 from the right
  // edge: 30 for the button plus the 5 pixel gap.
  e->SetButtonWidth(30);
  EXPECT_EQ(e->Button()->Width(), 30);
  EXPECT_EQ(e->Button()->Left(), e->Width() - 35);
  EXPECT_EQ(windowRect(e).Right, e->ClientWidth() - 35);
}

TEST_F(QyrEditBtnTest, EditorEnabledGatesTypingDeletePasteAndCutAndReadOnlyGatesPasteAndCut) {
  TQyrEditBtn* e = edit(10);
  show(form);
  struct Case {
    bool EditorEnabled, ReadOnly;
    bool Typed, Deleted, Pasted, Cut;
  };
  // Three cases are covered. With everything allowed, all four actions change the text. With the
  // editor disabled, none do. With the edit read-only, none do either.
  for (const Case& k : {Case{true, false, true, true, true, true}, Case{false, false, false, false, false, false},
                        Case{true, true, false, false, false, false}}) {
    const std::string what = "editor " + std::to_string(k.EditorEnabled) + ", read-only " + std::to_string(k.ReadOnly);
    e->SetEditorEnabled(k.EditorEnabled);
    e->SetReadOnly(k.ReadOnly);
    // Every action starts from "abc" with a set caret or selection, so one action's result cannot
    // leak into the next check.
    e->SetText(u"abc");
    e->SetFocus();
    e->SetSelStart(3);
    e->SetSelLength(0);
    type(u"x");
    EXPECT_EQ(Text(e->Text()) == "abcx", k.Typed) << what << ": " << Text(e->Text());
    e->SetText(u"abc");
    e->SetSelStart(0);
    e->SetSelLength(0);
    key(VK_DELETE);
    EXPECT_EQ(Text(e->Text()) == "bc", k.Deleted) << what << ": " << Text(e->Text());
    e->SetText(u"abc");
    // The clipboard holds non-ASCII characters, so the paste checks also cover text beyond ASCII.
    Clipboard()->SetAsText(u"中文");
    e->SetSelStart(3);
    e->SetSelLength(0);
    // Ctrl+V goes through the key handling, while PasteFromClipboard below sends only the paste
    // message. Both paths must agree with the case's expected outcome.
    key('V', {ssCtrl});
    EXPECT_EQ(Text(e->Text()) == "abc中文", k.Pasted) << what << ": " << Text(e->Text());
    // A paste or cut from elsewhere (a menu) is the window message alone.
    e->SetText(u"abc");
    e->SetSelStart(3);
    e->PasteFromClipboard();
    EXPECT_EQ(Text(e->Text()) == "abc中文", k.Pasted) << what << ": " << Text(e->Text());
    e->SetText(u"abc");
    e->SetSelStart(0);
    e->SetSelLength(2);
    key('X', {ssCtrl});
    // Cutting the first two characters of "abc" leaves "c".
    EXPECT_EQ(Text(e->Text()) == "c", k.Cut) << what << ": " << Text(e->Text());
    e->SetText(u"abc");
    e->SetSelStart(0);
    e->SetSelLength(2);
    e->CutToClipboard();
    EXPECT_EQ(Text(e->Text()) == "c", k.Cut) << what << ": " << Text(e->Text());
  }
}

// Records the characters OnKeyPress sees.
class TKeyLog : public TObject {
 public:
  // The log keeps every character in order. This shows Enter reached OnKeyPress even though it
  // never appears in the text.
  void Pressed(TObject*, Char& Key) { Keys.push_back(Key); }
  std::vector<Char> Keys;
};

TEST_F(QyrEditBtnTest, TheTextStaysOneLineWhateverIsTypedOrPasted) {
  TQyrEditBtn* e = edit(10);
  TKeyLog keys;
  e->OnKeyPress = TKeyPressEvent(&keys, &TKeyLog::Pressed);
  show(form);
  e->SetFocus();
  type(u"ab");
  // Neither Enter nor Ctrl+Enter adds anything: the text after typing "c" is plain "abc".
  key(VK_RETURN);
  key(VK_RETURN, {ssCtrl});
  type(u"c");
  EXPECT_EQ(Text(e->Text()), "abc");
  EXPECT_NE(std::find(keys.Keys.begin(), keys.Keys.end(), Char(VK_RETURN)), keys.Keys.end())
      << "the key-press event still sees Enter";
  struct Case {
    const char16_t* Clip;
    const char* Shown;
  };
  // A paste keeps only the clipboard text before its first line break. "\r\nx" therefore adds
  // nothing, and a surrogate pair before "x" is kept whole.
  for (const Case& k : {Case{u"12\r\n", "ab12"}, Case{u"12\r\n34", "ab12"}, Case{u"中文\n第二", "ab中文"},
                        Case{u"\r\nx", "ab"}, Case{u"𝄞x", "ab𝄞x"}}) {
    e->SetText(u"ab");
    e->SetSelStart(2);
    Clipboard()->SetAsText(k.Clip);
    key('V', {ssCtrl});
    EXPECT_EQ(Text(e->Text()), k.Shown) << Text(k.Clip);
    // After each paste the caret sits at the end of the text, right after the inserted part.
    EXPECT_EQ(e->SelStart(), static_cast<Integer>(e->Text().size())) << Text(k.Clip);
  }
  // A paste replaces the selection, within MaxLength.
  e->SetText(u"abcd");
  // The selection covers "bc" (start 1, length 2). "XY" replaces it, and the "Z" after the line
  // break is dropped, giving "aXYd".
  e->SetSelStart(1);
  e->SetSelLength(2);
  Clipboard()->SetAsText(u"XY\r\nZ");
  e->PasteFromClipboard();
  EXPECT_EQ(Text(e->Text()), "aXYd");
  // With MaxLength 5 and four characters present, only "1" of "12345" fits, giving "aXYd1".
  e->SetMaxLength(5);
  e->SetSelStart(4);
  e->SetSelLength(0);
  Clipboard()->SetAsText(u"12345");
  e->PasteFromClipboard();
  EXPECT_EQ(Text(e->Text()), "aXYd1");
}

TEST_F(QyrEditBtnTest, EnteringSelectsTheWholeTextUnlessALeftPressBroughtTheFocus) {
  TQyrEditBtn* e = edit(10);
  e->SetText(u"hello");
  show(form);
  other->SetFocus();
  // Tab moves from the other edit to this one, and entering by keyboard selects all 5 characters.
  key(VK_TAB);
  ASSERT_TRUE(e->Focused());
  EXPECT_EQ(e->SelStart(), 0);
  EXPECT_EQ(e->SelLength(), 5);
  other->SetFocus();
  // A left click brings the focus without selecting anything.
  clickAt(e, TPoint{8, 10});
  ASSERT_TRUE(e->Focused());
  EXPECT_EQ(e->SelLength(), 0);
  other->SetFocus();
  // With AutoSelect off, entering by Tab selects nothing either.
  e->SetAutoSelect(false);
  key(VK_TAB);
  ASSERT_TRUE(e->Focused());
  EXPECT_EQ(e->SelLength(), 0);
}

TEST_F(QyrEditBtnTest, TheUnitMenuOffersTheUnitsAndTheChosenOneIsShownAfterTheValue) {
  auto* u = edit<TQyrUnitEditBtn>(10);
  EXPECT_TRUE(u->RightAlign());
  EXPECT_EQ(u->UnitSpace(), 20);
  TStringList units;
  units.Add(u"kg");
  units.Add(u"g");
  // The list is copied in, and nullptr is ignored. Clearing the source list afterwards therefore
  // leaves the edit with its two units.
  u->SetUnits(&units);
  u->SetUnits(nullptr);  // ignored
  units.Clear();         // copied, not shared
  ASSERT_EQ(u->Units()->Count(), 2);
  u->SetText(u"12");
  show(form);
  // The unit's place: left of the button, UnitSpace wide.
  const Integer right = u->ClientWidth() - u->Button()->Width() - 3;
  // The count covers pixels whose red part is below 128, from row 2 down, inside the unit area.
  // Zero means nothing dark is drawn where the unit goes.
  auto unitInk = [&] {
    u->Repaint();
    pump();
    Integer dark = 0;
    for (Integer y = 2; y < u->ClientHeight(); ++y)
      for (Integer x = right - 20; x < right; ++x)
        if (GetRValue(pixel(u, x, y)) < 128) ++dark;
    return dark;
  };
  EXPECT_EQ(unitInk(), 0);

  // The menu tells its owner, the edit's window, that it opens.
  MessageSpy spy(u);
  // This receives the popup window's top-left corner, in screen coordinates.
  POINT menuAt{};
  std::vector<std::string> offered;
  // The queued code has to run while the menu is open. It finds the menu through the
  // WM_INITMENUPOPUP the edit received, records each item, then presses and releases on the second
  // item.
  whenIdle({[&] {
    HMENU menu = 0;
    // The menu handle arrives in wParam. The last such message is taken.
    for (const SpiedMessage& m : spy.Messages)
      if (m.Msg == WM_INITMENUPOPUP) menu = reinterpret_cast<HMENU>(m.WParam);
    ASSERT_NE(menu, HMENU{});
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      Char text[16] = {};
      // Each item becomes its text plus its command ID, for example "kg=1".
      GetMenuStringW(menu, static_cast<UINT>(i), text, 16, MF_BYPOSITION);
      offered.push_back(Text(String(text)) + "=" + std::to_string(GetMenuItemID(menu, i)));
    }
    RECT r{};
    GetWindowRect(MenuWindowOf(menu), &r);
    menuAt = {r.Left, r.Top};
    // Index 1 is the second item, "g". Its centre is moved to, pressed and released in screen
    // coordinates, which chooses it.
    GetMenuItemRect(0, menu, 1, &r);
    const TPoint p{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    screenMove(p);
    screenDown(p);
    screenUp(p);
  }});
  // Clicking the speed button opens the menu. Its OnClickBtn sender is the unit edit itself.
  click(u->Button()->Button());
  pump();
  ASSERT_EQ(log.Senders.size(), 1u);
  EXPECT_EQ(log.Senders[0], u) << "the unit edit is the sender";
  // Command IDs start at 1, so ID n stands for the unit at position n minus 1.
  EXPECT_EQ(offered, (std::vector<std::string>{"kg=1", "g=2"}));
  // The menu opens 15 pixels left of the client's right edge, at the client's bottom, converted to
  // screen coordinates.
  const TPoint wanted = u->ClientToScreen(TPoint{u->ClientWidth() - 15, u->ClientHeight()});
  EXPECT_EQ(menuAt.X, wanted.X);
  EXPECT_EQ(menuAt.Y, wanted.Y);
  EXPECT_EQ(Text(u->UnitID()), "g");
  // Choosing a unit leaves the value's text untouched, while the unit is now drawn beside it.
  EXPECT_EQ(Text(u->Text()), "12");
  EXPECT_GT(unitInk(), 0);

  // Commands out of range, or with the edit-change code, change nothing.
  for (WPARAM w : {MAKEWPARAM(0, 0), MAKEWPARAM(3, 0), MAKEWPARAM(1, 768)}) {
    SendMessageW(u->Handle(), WM_COMMAND, w, 0);
    EXPECT_EQ(Text(u->UnitID()), "g") << "command " << LOWORD(w) << " code " << HIWORD(w);
  }
  // ID 1 with code 0 picks the first unit, "kg".
  SendMessageW(u->Handle(), WM_COMMAND, MAKEWPARAM(1, 0), 0);
  EXPECT_EQ(Text(u->UnitID()), "kg");
}

TEST_F(QyrEditBtnTest, ThePublishedSettingsKeepTheirDefaults) {
  TQyrEditBtn* e = edit(10);
  auto* u = edit<TQyrUnitEditBtn>(40);
  EXPECT_FALSE(e->RightAlign());
  EXPECT_TRUE(e->EditorEnabled());
  EXPECT_TRUE(e->AutoSelect());
  EXPECT_EQ(e->BorderStyle(), TBorderStyle::bsSingle);
  EXPECT_EQ(e->Button()->Width(), 18);
  EXPECT_EQ(e->Button()->Height(), 18);
  EXPECT_EQ(e->Button()->FocusControl(), e);
  // A button made on its own, with no owner, keeps 20 by 25 and one glyph, unlike the 18 by 18
  // read from inside the edit.
  TQyrEditButton alone(nullptr);
  EXPECT_EQ(alone.Width(), 20);
  EXPECT_EQ(alone.Height(), 25);
  EXPECT_EQ(alone.NumGlyphs(), 1);
  // Layouts find the classes and read and write their settings by name.
  for (const char16_t* name :
       {u"TQYRCustomCombo", u"TQYRComboBox", u"TQyrEditBtn", u"TQyrEditButton", u"TQyrUnitEditBtn", u"TVynSpeedButton"})
    EXPECT_NE(GetClass(name), nullptr) << Text(name);
  // The unit is set by its published name, the way a layout would.
  SetStrProp(u, u"UnitID", u"cm");
  EXPECT_EQ(Text(u->UnitID()), "cm");
  show(form);
  // The plain edit's window lacks ES_RIGHT, while the unit edit, right-aligned by default, has it.
  EXPECT_FALSE(GetWindowLongW(e->Handle(), GWL_STYLE) & ES_RIGHT);
  EXPECT_TRUE(GetWindowLongW(u->Handle(), GWL_STYLE) & ES_RIGHT);
  // Ordinal 1 is true for the boolean property.
  SetOrdProp(e, u"RightAlign", 1);
  EXPECT_TRUE(e->RightAlign());
  // A new window of the right alignment, still multi-line for its text
  // rectangle.
  EXPECT_TRUE(GetWindowLongW(e->Handle(), GWL_STYLE) & ES_RIGHT);
  EXPECT_TRUE(GetWindowLongW(e->Handle(), GWL_STYLE) & ES_MULTILINE);
  // The caption is likewise written through its published name.
  SetStrProp(e, u"ButtonCaption", u"...");
  EXPECT_EQ(Text(e->ButtonCaption()), "...");
}

}  // namespace
