// The memo picker: the edit line that shows MemoText (Latin, Chinese and
// surrogate-pair lines against the edit's width), text typed or set on the
// edit, the memo in the window (opening, accepting, cancelling) and the keys
// that stay in the memo or go on to the edit.
#include <gmock/gmock.h>

#include "EditorsFixture.h"
#include "gridlib/editors/VynMemoDropDown.h"
#include "platform/core/Filer.h"
#include "platform/core/Layout.h"
#include "platform/core/Utf16.h"
#include "platform/ui/Menus.h"

namespace {

class MemoDropDownTest : public EditorsFixture {
 protected:
  TVynMemoDropDown* picker(Integer Width = 200) {
    auto* p = onForm<TVynMemoDropDown>();
    p->SetWidth(Width);
    p->SetFocus();
    pump();
    return p;
  }
  static void setLines(TVynMemoDropDown* p, std::initializer_list<String> lines) {
    TStringList l;
    for (const String& s : lines) l.Add(s);
    p->SetMemoText(&l);
  }
  // The width of a text in the edit's font on its window, as the picker
  // measures it.
  static Integer width(TVynMemoDropDown* p, const String& s) {
    HDC dc = GetWindowDC(p->Handle());
    TCanvas c;
    c.SetHandle(dc);
    c.Font()->Assign(p->Font());
    const Integer w = GetTextSize(&c, s).cx;
    c.SetHandle(nullptr);
    ReleaseDC(p->Handle(), dc);
    return w;
  }
  static std::string shown(TVynMemoDropDown* p) { return Text(p->GetText()); }
  static std::string memoText(TVynMemoDropDown* p) { return Text(p->MemoText()->Text()); }
};

// What a shortened line must be: the longest prefix (whole characters) that
// is narrower than the edit together with "...".
void ExpectLongestFittingPrefix(TVynMemoDropDown* p, const String& line,
                                Integer (*measure)(TVynMemoDropDown*, const String&)) {
  const String got = p->GetText();
  const Integer limit = p->EditRect().Width();
  ASSERT_GE(got.size(), 3u);
  ASSERT_EQ(got.substr(got.size() - 3), u"...");
  const String prefix = got.substr(0, got.size() - 3);
  ASSERT_EQ(line.compare(0, prefix.size(), prefix), 0) << "a prefix of the line";
  EXPECT_FALSE(!prefix.empty() && IsHighSurrogate(prefix.back())) << "a surrogate pair split";
  EXPECT_LT(measure(p, got), limit);
  // One character more no longer fits.
  const std::size_t next = prefix.size() + (IsSurrogatePairAt(line, prefix.size()) ? 2 : 1);
  EXPECT_GE(measure(p, line.substr(0, next) + u"..."), limit);
}

TEST_F(MemoDropDownTest, TheEditLineShowsTheFirstLineShortenedToTheEdit) {
  // Extension B ideographs: every character a surrogate pair.
  String pairs;
  for (char32_t c = 0x20000; c < 0x20000 + 40; ++c) pairs += String{HighSurrogateOf(c), LowSurrogateOf(c)};
  const String chinese = u"客戶資料匯出匯入輔助工具的備註說明很長很長很長很長很長很長很長";
  const String latin = u"The quick brown fox jumps over the lazy dog and keeps on running far away";
  TVynMemoDropDown* p = picker();
  ASSERT_GT(p->EditRect().Width(), 100);

  struct Case {
    const char* Name;
    std::vector<String> Lines;
    const char* Shown;  // nullptr: the longest fitting prefix with "..."
  } cases[] = {
      {"no lines", {}, ""},
      {"one short line", {u"Short"}, "Short"},
      {"two short lines", {u"First", u"Second"}, "First..."},
      {"an empty first line of two", {u"", u"Second"}, "..."},
      {"one short Chinese line", {u"備註"}, "備註"},
      {"Chinese lines", {u"第一行", u"第二行", u"第三行"}, "第一行..."},
      {"a long Latin line", {latin}, nullptr},
      {"a long Latin line of two", {latin, u"more"}, nullptr},
      {"a long Chinese line", {chinese}, nullptr},
      {"a long line of surrogate pairs", {pairs}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TStringList l;
    for (const String& s : c.Lines) l.Add(s);
    p->SetMemoText(&l);
    EXPECT_EQ(p->MemoText()->Count(), static_cast<Integer>(c.Lines.size()));
    if (c.Shown) EXPECT_EQ(shown(p), c.Shown);
    else ExpectLongestFittingPrefix(p, c.Lines[0], &width);
  }
}

TEST_F(MemoDropDownTest, ALineExactlyAsWideAsTheEditOrTooNarrowForTheEllipsisStaysWhole) {
  TVynMemoDropDown* p = picker();
  const String line = u"Exactly as wide";
  const Integer w = width(p, line);
  // The edit sized so that its text rectangle is as wide as the line.
  p->SetWidth(p->Width() + w - p->EditRect().Width());
  ASSERT_EQ(p->EditRect().Width(), w);
  setLines(p, {line, u"second"});
  EXPECT_EQ(shown(p), Text(line)) << "no ellipsis, nothing cut";
  // A little wider: the ellipsis follows.
  p->SetWidth(p->Width() + 1);
  setLines(p, {line, u"second"});
  EXPECT_EQ(shown(p), Text(line) + "...");
  // So narrow that not even "..." fits.
  p->SetWidth(p->Width() - p->EditRect().Width() + width(p, u"...") - 1);
  ASSERT_LT(p->EditRect().Width(), width(p, u"..."));
  setLines(p, {line});
  EXPECT_EQ(shown(p), Text(line));
}

TEST_F(MemoDropDownTest, AVeryLongLineIsCutAsItsBeginningIs) {
  TVynMemoDropDown* p = picker();
  String line;
  for (Integer i = 0; i < 20000; ++i) line += (i % 7 == 0) ? u'字' : static_cast<Char>(u'a' + i % 26);
  setLines(p, {line.substr(0, 300)});
  const std::string fromBeginning = shown(p);
  setLines(p, {line, u"second"});
  EXPECT_EQ(shown(p), fromBeginning);
  ExpectLongestFittingPrefix(p, line, &width);
}

TEST_F(MemoDropDownTest, WithoutAWindowTheFirstLineIsShownWhole) {
  form = newForm(300, 200);
  auto* p = new TVynMemoDropDown(form);
  setLines(p, {u"A first line far wider than any edit could ever be", u"second"});
  EXPECT_FALSE(p->HandleAllocated());
  EXPECT_EQ(shown(p), "A first line far wider than any edit could ever be...");
  // With a parent the window is made and measured against.
  p->SetParent(form);
  setLines(p, {u"A first line far wider than any edit could ever be", u"second"});
  EXPECT_TRUE(p->HandleAllocated());
  EXPECT_LT(p->GetText().size(), 40u);
}

TEST_F(MemoDropDownTest, TextSetOrTypedOnTheEditBecomesMemoText) {
  TVynMemoDropDown* p = picker();
  Integer changes = 0;
  auto probe = OnEvent(p->OnChange, [&](TObject*) { ++changes; });
  // Set with line breaks (as the grid fills its memo cells): the lines, and
  // the edit shows the first.
  p->SetText(u"Line one\r\nLine two\nLine three");
  EXPECT_EQ(p->MemoText()->Count(), 3);
  EXPECT_EQ(Text(p->MemoText()->Strings(2)), "Line three");
  EXPECT_EQ(shown(p), "Line one...");
  EXPECT_GE(changes, 1);
  // Typed over the selection: the typed line replaces MemoText.
  p->SelectAll();
  type(u"Typed");
  EXPECT_EQ(memoText(p), "Typed\r\n");
  EXPECT_EQ(shown(p), "Typed");
  // A line typed past the edge stays as typed: no "..." enters the value.
  const String more = u" and typed on well past the right edge of this edit, character by character";
  type(more);
  EXPECT_EQ(p->MemoText()->Count(), 1);
  EXPECT_EQ(Text(p->MemoText()->Strings(0)), "Typed" + Text(more));
  EXPECT_EQ(shown(p), "Typed" + Text(more));
  // Chinese through the input method.
  p->SelectAll();
  imeCommit(u"中文備註");
  EXPECT_EQ(Text(p->MemoText()->Strings(0)), "中文備註");
}

TEST_F(MemoDropDownTest, TheMemoTakesMemoTextWhenOpenedAndGivesItBackWhenAccepted) {
  TVynMemoDropDown* p = picker();
  setLines(p, {u"alpha", u"beta"});
  Integer memoChanges = 0;
  auto probe = OnEvent(p->OnMemoChange, [&](TObject*) { ++memoChanges; });
  key(VK_F4);
  ASSERT_TRUE(p->DroppedDown());
  ASSERT_NE(p->Memo(), nullptr);
  EXPECT_TRUE(p->Memo()->Focused());
  EXPECT_EQ(Text(p->Memo()->Lines()->Text()), "alpha\r\nbeta\r\n");
  EXPECT_FALSE(p->DropDownForm()->CancelOnDeActivate());
  // The window as wide as the edit, the memo 100 high between the header
  // and the footer.
  EXPECT_EQ(p->DropDownForm()->Width(), p->Width());
  EXPECT_EQ(p->Memo()->Height(), 100);
  // Enter and the arrows stay in the memo: a third line.
  memoChanges = 0;
  key(VK_END, {ssCtrl});
  type(u"gamma");
  key(VK_RETURN);
  key(VK_UP);
  key(VK_DOWN);
  type(u"delta");
  EXPECT_TRUE(p->DroppedDown());
  EXPECT_GT(memoChanges, 0);
  EXPECT_EQ(memoText(p), "alpha\r\nbeta\r\n") << "MemoText waits for the closing";
  // F4 goes on to the edit and closes accepted.
  key(VK_F4);
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_EQ(memoText(p), "alpha\r\nbeta\r\ngamma\r\ndelta\r\n");
  EXPECT_EQ(shown(p), "alpha...");
  EXPECT_TRUE(p->Focused());
}

TEST_F(MemoDropDownTest, EscapeAndAltUpOrDownInTheMemoDiscardItsEdits) {
  const struct {
    const char* Name;
    Word Key;
    TShiftState Shift;
  } cases[] = {{"Escape", VK_ESCAPE, {}}, {"Alt+Down", VK_DOWN, {ssAlt}}, {"Alt+Up", VK_UP, {ssAlt}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TVynMemoDropDown* p = picker();
    setLines(p, {u"kept", u"as it was"});
    Integer dropUps = 0;
    bool cancelled = false;
    auto probe = OnEvent(p->OnDropUp, [&](TObject*, bool Cancel) {
      ++dropUps;
      cancelled = Cancel;
    });
    key(VK_DOWN, {ssAlt});
    ASSERT_TRUE(p->DroppedDown());
    type(u"lost ");
    EXPECT_THAT(Text(p->Memo()->Lines()->Text()), ::testing::HasSubstr("lost"));
    key(c.Key, c.Shift);
    EXPECT_FALSE(p->DroppedDown());
    EXPECT_FALSE(p->DropDownForm()->Visible());
    EXPECT_EQ(dropUps, 1) << "closed once, not reopened";
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(memoText(p), "kept\r\nas it was\r\n");
    EXPECT_EQ(Text(p->Memo()->Lines()->Text()), "kept\r\nas it was\r\n");
    EXPECT_EQ(shown(p), "kept...");
    // Opened again: the working copy starts from MemoText.
    key(VK_F4);
    EXPECT_EQ(Text(p->Memo()->Lines()->Strings(0)), "kept");
    DropAllWindows();
  }
}

TEST_F(MemoDropDownTest, AClickElsewhereKeepsTheMemosEdits) {
  TVynMemoDropDown* p = picker();
  setLines(p, {u"first", u"second"});
  p->ShowDropDown();
  EXPECT_FALSE(p->DropDownForm()->CancelOnDeActivate());
  key(VK_END, {ssCtrl});
  type(u"third");
  clickAt(form, TPoint{300, 250});
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_EQ(memoText(p), "first\r\nsecond\r\nthird\r\n");
  EXPECT_EQ(shown(p), "first...");
}

TEST_F(MemoDropDownTest, OnlyAltEscapeAndF4KeysGoOnFromTheMemoToTheEdit) {
  TVynMemoDropDown* p = picker();
  setLines(p, {u"one", u"two"});
  key(VK_F4);
  ASSERT_TRUE(p->Memo()->Focused());
  struct Case {
    const char* Name;
    Word Key;
    TShiftState Shift;
    bool ReachesEdit;
  } cases[] = {
      {"a letter", 'K', {}, false},     {"Enter", VK_RETURN, {}, false}, {"Tab", VK_TAB, {}, false},
      {"Left", VK_LEFT, {}, false},     {"Up", VK_UP, {}, false},        {"Down", VK_DOWN, {}, false},
      {"Ctrl+A", 'A', {ssCtrl}, false}, {"Alt+K", 'K', {ssAlt}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(p->DroppedDown());
    MessageSpy spy(p);
    key(c.Key, c.Shift);
    bool down = false, up = false;
    for (const auto& m : spy.Messages) {
      if (m.Msg == WM_KEYDOWN && m.WParam == c.Key && m.LParam == 0) down = true;
      if (m.Msg == WM_KEYUP && m.WParam == c.Key && m.LParam == 0) up = true;
    }
    EXPECT_EQ(down, c.ReachesEdit);
    EXPECT_EQ(up, c.ReachesEdit);
  }
  // Ctrl+A selects all of the memo, and types nothing.
  p->Memo()->SetSelStart(2);
  p->Memo()->SetSelLength(0);
  const std::string before = Text(p->Memo()->Lines()->Text());
  key('A', {ssCtrl});
  EXPECT_EQ(p->Memo()->SelStart(), 0);
  EXPECT_EQ(p->Memo()->SelLength(), GetWindowTextLengthW(p->Memo()->Handle()));
  EXPECT_EQ(Text(p->Memo()->Lines()->Text()), before);
  {
    MessageSpy spy(p);
    key(VK_F4);
    EXPECT_THAT(spy.Only({WM_KEYDOWN}), ::testing::ElementsAre(WM_KEYDOWN));
  }
  EXPECT_FALSE(p->DroppedDown());
}

TEST_F(MemoDropDownTest, TheMemoSettingsApplyAtTheNextOpeningAndReadOnlyAtOnce) {
  TVynMemoDropDown* p = picker();
  auto* menu = new TPopupMenu(form);
  p->SetMemoScrollBars(TScrollStyle::ssVertical);
  p->SetMemoPopup(menu);
  EXPECT_EQ(p->Memo()->ScrollBars(), TScrollStyle::ssNone);
  EXPECT_EQ(p->Memo()->PopupMenu(), nullptr);
  p->ShowDropDown();
  EXPECT_EQ(p->Memo()->ScrollBars(), TScrollStyle::ssVertical);
  EXPECT_EQ(p->Memo()->PopupMenu(), menu);
  EXPECT_FALSE(p->Memo()->ReadOnly());
  p->SetMemoReadOnly(true);
  EXPECT_TRUE(p->Memo()->ReadOnly());
  type(u"x");
  EXPECT_EQ(Text(p->Memo()->Lines()->Text()), "");
  p->HideDropDown(false);
  // Closed, the setting waits for the next opening.
  p->SetMemoReadOnly(false);
  EXPECT_TRUE(p->Memo()->ReadOnly());
  p->ShowDropDown();
  EXPECT_FALSE(p->Memo()->ReadOnly());
  p->HideDropDown(false);
  // A freed pop-up menu is forgotten.
  menu->Free();
  EXPECT_EQ(p->MemoPopup(), nullptr);
  p->ShowDropDown();
  EXPECT_EQ(p->Memo()->PopupMenu(), nullptr);
}

TEST_F(MemoDropDownTest, ALayoutSetsTheMemoPickersProperties) {
  form = newForm(300, 200);
  const char* layout = R"(object Host: TForm
  object Memo1: TVynMemoDropDown
    Left = 10
    Top = 10
    Width = 180
    Height = 21
    MemoText.Strings = (
      'From the layout'
      'second line')
    MemoScrollBars = ssBoth
    MemoReadOnly = True
  end
end
)";
  ReadLayout(form, layout, u"Host.layout");
  auto* p = DynCast<TVynMemoDropDown>(form->FindComponent(u"Memo1"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(memoText(p), "From the layout\r\nsecond line\r\n");
  EXPECT_EQ(p->MemoScrollBars(), TScrollStyle::ssBoth);
  EXPECT_TRUE(p->MemoReadOnly());
  EXPECT_TRUE(p->EditorEnabled());
}

}  // namespace
