// The headless input-method commit arrives in the order the GTK back end
// delivers a commit made by a key: the key pressed as VK_PROCESSKEY, one
// WM_CHAR per UTF-16 unit, then the release of the key that committed. A
// control that searches on the release sees the committed text, headless
// as under GTK (the GTK suite pins the toolkit's side of the same order).
#include "UiTestControls.h"
#include "platform/ui/StdCtrls.h"

namespace {

class ImeCommitOrderTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    f = newForm();
    p = Place<TProbe>(f, 10, 10, 60, 30, "P");
    show(f);
    p->SetFocus();
  }
  // The key and character messages the control saw, as "down 229",
  // "char 4E2D", "up 32".
  static std::vector<std::string> keyMessages(const MessageSpy& spy) {
    std::vector<std::string> out;
    char buf[32];
    for (const auto& m : spy.Messages) {
      const char* what = m.Msg == WM_KEYDOWN ? "down %u"
                         : m.Msg == WM_CHAR  ? "char %X"
                         : m.Msg == WM_KEYUP ? "up %u"
                                             : nullptr;
      if (!what) continue;
      std::snprintf(buf, sizeof buf, what, static_cast<unsigned>(m.WParam));
      out.push_back(buf);
    }
    return out;
  }
  TForm* f = nullptr;
  TProbe* p = nullptr;
};

TEST_F(ImeCommitOrderTest, TheCharactersComeBetweenTheProcessKeyAndTheReleaseOfTheCommittingKey) {
  struct Case {
    const char* name;
    String text;
    Word key;  // 0: the default
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"default key", u"中文", 0, {"down 229", "char 4E2D", "char 6587", "up 229"}},
      {"committed by Space", u"客戶", VK_SPACE, {"down 229", "char 5BA2", "char 6236", "up 32"}},
      {"committed by a digit", u"廠", '1', {"down 229", "char 5EE0", "up 49"}},
      {"beyond the first plane", u"\U00020000", VK_RETURN, {"down 229", "char D840", "char DC00", "up 13"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageSpy spy(p);
    if (c.key) imeCommit(c.text, c.key);
    else imeCommit(c.text);
    EXPECT_EQ(keyMessages(spy), c.want);
  }
}

TEST_F(ImeCommitOrderTest, AtTheReleaseTheControlHoldsTheCommittedTextAndTheMethodIsClosed) {
  auto* e = Place<TEdit>(f, 10, 50, 120, 24, "E");
  e->SetFocus();
  struct TAtRelease : TObject {
    String text;
    bool open = true;
    void Up(TObject* s, Word&, TShiftState) {
      auto* edit = static_cast<TEdit*>(s);
      text = edit->Text();
      open = ImmGetOpenStatus(ImmGetContext(edit->Handle())) != 0;
    }
  } seen;
  e->OnKeyUp = TKeyEvent(&seen, &TAtRelease::Up);
  imeCommit(u"客服", VK_SPACE);
  EXPECT_EQ(seen.text, u"客服");
  EXPECT_FALSE(seen.open);
}

}  // namespace
