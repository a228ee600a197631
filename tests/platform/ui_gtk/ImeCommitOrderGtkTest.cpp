// The toolkit's own input method committing on a key press, as the X server
// delivers the keys: the committing key arrives as VK_PROCESSKEY, then the
// characters, then the release of that key with its own virtual key. The
// headless fixture's imeCommit sends the same order (ImeCommitOrderTest).
// A commit of the input method's own, after the key or without one, comes
// in the same order with VK_PROCESSKEY pressed and released around it.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/ui/StdCtrls.h"
#include "tests/support_gtk/GtkFixture.h"

namespace {

// An edit noting its key and character messages as "down 229", "char E9",
// "up 69".
class TKeyNotingEdit : public TEdit {
 public:
  explicit TKeyNotingEdit(TComponent* AOwner) : TEdit(AOwner) {}
  std::vector<std::string> Seen;
  String TextAtRelease;

 protected:
  void WndProc(TMessage& Message) override {
    const char* what = Message.Msg == WM_KEYDOWN ? "down %u"
                       : Message.Msg == WM_CHAR  ? "char %X"
                       : Message.Msg == WM_KEYUP ? "up %u"
                                                 : nullptr;
    if (what) {
      char buf[32];
      std::snprintf(buf, sizeof buf, what, static_cast<unsigned>(Message.WParam));
      Seen.push_back(buf);
    }
    TEdit::WndProc(Message);
    if (Message.Msg == WM_KEYUP) TextAtRelease = Text();
  }
};

class ImeCommitOrderGtkTest : public GtkFixture {
 protected:
  static TKeyNotingEdit* focusedEdit(TForm* f) {
    auto* e = new TKeyNotingEdit(f);
    e->SetParent(f);
    e->SetBounds(10, 10, 200, 24);
    e->SetFocus();
    return e;
  }
};

TEST_F(ImeCommitOrderGtkTest, ADeadKeyCompositionCommitsBetweenTheProcessKeyAndTheRelease) {
  TForm* f = showPlainForm(240, 80, u"輸入法");
  TKeyNotingEdit* e = focusedEdit(f);
  ASSERT_TRUE(pumpUntil([&] { return e->Focused(); }));
  putKey(f, GDK_KEY_dead_acute, true);
  putKey(f, GDK_KEY_dead_acute, false);
  putKey(f, GDK_KEY_e, true);
  putKey(f, GDK_KEY_e, false);
  ASSERT_TRUE(pumpUntil([&] { return !e->Seen.empty() && e->Seen.back().rfind("up", 0) == 0; }))
      << (e->Seen.empty() ? std::string("nothing") : e->Seen.back());
  EXPECT_EQ(e->Seen, (std::vector<std::string>{"down 229", "char E9", "up 69"}));
  EXPECT_EQ(e->Text(), u"\u00E9");
  EXPECT_EQ(e->TextAtRelease, u"\u00E9") << "the release finds the committed text";
}

TEST_F(ImeCommitOrderGtkTest, ACommitOfItsOwnComesBetweenAProcessKeyPressAndItsRelease) {
  TForm* f = showPlainForm(240, 80, u"輸入法");
  TKeyNotingEdit* e = focusedEdit(f);
  ASSERT_TRUE(pumpUntil([&] { return e->Focused(); }));
  GtkIMContext* im = gtk().ImContext(f->Handle());
  ASSERT_NE(im, nullptr);
  // Nothing typed: no key either.
  g_signal_emit_by_name(im, "commit", "");
  g_signal_emit_by_name(im, "preedit-start");
  g_signal_emit_by_name(im, "commit", "張家\xF0\xA0\x80\x80");
  g_signal_emit_by_name(im, "preedit-end");
  ASSERT_TRUE(pumpUntil([&] { return !e->Seen.empty() && e->Seen.back().rfind("up", 0) == 0; }))
      << (e->Seen.empty() ? std::string("nothing") : e->Seen.back());
  EXPECT_EQ(e->Seen,
            (std::vector<std::string>{"down 229", "char 5F35", "char 5BB6", "char D840", "char DC00", "up 229"}));
  EXPECT_EQ(e->TextAtRelease, u"張家\U00020000") << "the release finds the whole commit";
}

}  // namespace
