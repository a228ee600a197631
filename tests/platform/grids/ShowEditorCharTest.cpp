// Opening the editor with a typed character for a descendant that handles
// WM_CHAR itself: the character replaces the text when the editor may show,
// follows an editor already open, and goes nowhere when the editor may not.
#include <gtest/gtest.h>

#include "GridFixture.h"
#include "platform/core/SysUtils.h"

namespace {

// A string grid whose editor may be refused, counting the characters its
// KeyPress sees.
class TGateGrid : public TStringGrid {
 public:
  explicit TGateGrid(TComponent* AOwner) : TStringGrid(AOwner) {}
  bool Refuse = false;
  bool DigitsOnly = false;
  Integer KeyPresses = 0;
  void KeyPress(Char& Key) override {
    ++KeyPresses;
    TStringGrid::KeyPress(Key);
  }

 protected:
  bool CanShowEditor() override { return !Refuse && TStringGrid::CanShowEditor(); }
  bool AcceptsEditorKey(Char Key) override { return !DigitsOnly || (Key >= u'0' && Key <= u'9'); }
};

class ShowEditorCharTest : public GridFixture {
 protected:
  TGateGrid* grid() {
    auto* g = new TGateGrid(form);
    g->SetBounds(0, 0, 300, 150);
    g->SetParent(form);
    g->SetOptions(g->Options() + goEditing);
    g->SetCells(1, 1, u"old");
    show(form);
    g->SetFocus();
    return g;
  }
  static bool open(TCustomGrid* g) { return g->InplaceEditor() && g->InplaceEditor()->Visible(); }
};

TEST_F(ShowEditorCharTest, TheCharacterReplacesTheTextOrFollowsAnOpenEditor) {
  struct {
    const char* what;
    bool digitsOnly;
    std::u16string typed;
    const char16_t* text;
  } cases[] = {
      {"one character replaces the loaded text, caret after it", false, u"x", u"x"},
      {"the next characters follow in order", false, u"中文字", u"中文字"},
      {"the editor's own character rule still applies", true, u"a7b8", u"78"},
  };
  for (auto& c : cases) {
    TGateGrid* g = grid();
    g->DigitsOnly = c.digitsOnly;
    for (Char ch : c.typed) g->ShowEditorChar(ch);
    ASSERT_TRUE(open(g)) << c.what;
    EXPECT_TRUE(g->EditorMode()) << c.what;
    EXPECT_EQ(g->InplaceEditor()->Text(), c.text) << c.what;
    EXPECT_EQ(g->InplaceEditor()->SelStart(), static_cast<Integer>(std::u16string(c.text).size())) << c.what;
    EXPECT_EQ(g->InplaceEditor()->SelLength(), 0) << c.what;
    // Once each, through the editor, which hands its characters to the
    // grid's KeyPress first.
    EXPECT_EQ(g->KeyPresses, static_cast<Integer>(c.typed.size())) << c.what;
    g->Free();
  }
}

TEST_F(ShowEditorCharTest, ARefusedEditorTakesNothingAndNoKeyPressSeesTheCharacter) {
  TGateGrid* g = grid();
  g->Refuse = true;
  g->ShowEditorChar(u'x');
  EXPECT_TRUE(g->EditorMode());
  EXPECT_FALSE(open(g));
  EXPECT_EQ(g->KeyPresses, 0);
  EXPECT_EQ(g->Cells(1, 1), u"old");
  // The same character through the grid's own WM_CHAR reaches KeyPress.
  SendMessageW(g->Handle(), WM_CHAR, u'x', 0);
  EXPECT_EQ(g->KeyPresses, 1);
}

}  // namespace
