// Drags out of the program on a real X server: the X server's test
// extension presses on a form of ours and moves the pointer onto
// tools/dnd-target, run as a child, while DoDragDrop runs; once the pointer
// leaves our windows the drag is an X drag source, the other program reads
// the text we offer, and its answer is DoDragDrop's effect. A refusal,
// Escape, a release over the desktop and a program that went end with no
// effect; back over our windows our own targets take the drag again.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/ui/Clipbrd.h"
#include "platform/ui/OleDrag.h"
#include "tests/support/TempFolder.h"
#include "tests/support_gtk/DndTarget.h"
#include "tests/support_gtk/FakeInput.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/TimedSteps.h"
#include "tests/support_gtk/XPointer.h"
#include "tests/support_ui/DragSource.h"
#include "tests/support_ui/ForeignData.h"
#include "tests/support_ui/UiFixture.h"

namespace {

// X key symbols.
constexpr unsigned long kEscape = 0xff1b, kControl = 0xffe3;

// A target of our own form: takes copies, logs enters and drops.
class OwnTarget : public TInterfacedImpl<IDropTarget, &IID_IDropTarget> {
 public:
  int Enters = 0, Drops = 0;
  HRESULT DragEnter(IDataObject*, DWORD, POINTL, DWORD* e) override {
    ++Enters;
    *e = DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT DragOver(DWORD, POINTL, DWORD* e) override {
    *e = DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT DragLeave() override { return S_OK; }
  HRESULT Drop(IDataObject*, DWORD, POINTL, DWORD* e) override {
    ++Drops;
    *e = DROPEFFECT_COPY;
    return S_OK;
  }
};

class GtkDragOutTest : public GtkFixture {
 protected:
  void SetUp() override {
    GtkFixture::SetUp();
    if (IsSkipped()) return;
    form = showPlainForm(320, 220, u"drag from here");
  }
  // Starts tools/dnd-target with its arguments and waits for its window.
  void startTarget(const std::vector<std::string>& Args) {
    target.emplace(FERROWICK_DND_TARGET, 600, 100, Args, folder.Path());
    ASSERT_TRUE(saw("ready")) << target->Err();
    pumpUntil([] { return false; }, 5);
  }
  bool saw(const std::string& Line) {
    return pumpWithin([&] { return has(Line) || !target->Running(); }, 20000) && has(Line);
  }
  bool has(const std::string& Line) const { return target && target->Has(Line); }
  std::string out() const { return target ? target->Out() : std::string(); }
  // Moves the pointer from A to B in steps.
  void moves(gtktest::TTimedSteps& s, TPoint A, TPoint B, int Steps = 12) {
    for (int i = 1; i <= Steps; ++i)
      s.Then([=] { gtktest::FakePointerMove(A.X + (B.X - A.X) * i / Steps, A.Y + (B.Y - A.Y) * i / Steps); });
  }
  // Presses on the form, then runs DoDragDrop with the text while the
  // steps move the pointer (they end with the release).
  HRESULT drag(gtktest::TTimedSteps& s, DWORD& Effect, DWORD Allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE) {
    gtktest::FakePointerMove(start.X, start.Y);
    gtktest::FakeLeftButton(true);
    pumpUntil([] { return (GetKeyState(VK_LBUTTON) & 0x8000) != 0; });
    TComPtr<testsupport::TForeignData> text =
        testsupport::Offering({{CF_UNICODETEXT, testsupport::Utf16Bytes(u"客戶\t編號\r\n12")}});
    s.Start();
    const HRESULT hr = DoDragDrop(text.get(), source.get(), Allowed, &Effect);
    pumpUntil([&] { return s.Over(); });
    return hr;
  }
  TForm* form = nullptr;
  const TPoint start{200, 200}, onTarget{700, 150}, desktop{1500, 800};
  TComPtr<testsupport::TButtonSource> source{new testsupport::TButtonSource};
  gtktest::XPointer keys;
  testsupport::TempFolder folder{"ferrowick-gtk-drag-out"};
  std::optional<gtktest::TDndTarget> target;
};

TEST_F(GtkDragOutTest, TheOtherProgramReadsTheTextAndItsAnswerIsTheEffect) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool control, escape;
    DWORD answered;  // during the drag
    HRESULT hr;
    DWORD effect;
    const char* landed;  // a line the other program wrote, or none
  };
  const std::string data = "data text/plain;charset=utf-8 客戶\\t編號\\n12";
  const Case cases[] = {
      {"a move", {"answer=move"}, false, false, DROPEFFECT_MOVE, DRAGDROP_S_DROP, DROPEFFECT_MOVE, "finish ok move"},
      {"a copy", {"answer=copy"}, false, false, DROPEFFECT_COPY, DRAGDROP_S_DROP, DROPEFFECT_COPY, "finish ok copy"},
      {"refused during the drag", {"answer=none"}, false, false, 0, DRAGDROP_S_DROP, DROPEFFECT_NONE, nullptr},
      {"refused at the drop",
       {"answer=fail"},
       false,
       false,
       DROPEFFECT_MOVE,
       DRAGDROP_S_DROP,
       DROPEFFECT_NONE,
       "finish failed move"},
      {"escape", {"answer=move"}, false, true, DROPEFFECT_MOVE, DRAGDROP_S_CANCEL, DROPEFFECT_NONE, nullptr},
      {"a text editor",
       {"editor"},
       false,
       false,
       DROPEFFECT_MOVE,
       DRAGDROP_S_DROP,
       DROPEFFECT_MOVE,
       "text 客戶\\t編號\\n12"},
      {"a text editor, Ctrl held",
       {"editor"},
       true,
       false,
       DROPEFFECT_COPY,
       DRAGDROP_S_DROP,
       DROPEFFECT_COPY,
       "text 客戶\\t編號\\n12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startTarget(c.args);
    const bool editor = c.args[0] == "editor";
    gtktest::TTimedSteps s;
    moves(s, start, onTarget);
    if (c.control) s.Then([&] { keys.KeyDown(kControl); });
    // The other program has seen the drag and its answer has reached the
    // drag's source.
    if (!editor) s.Until([&] { return has("targets"); });
    moves(s, onTarget, {onTarget.X + 10, onTarget.Y + 5}, 4);
    if (c.answered) s.Until([&] { return !source->Feedback.empty() && source->Feedback.back() == c.answered; });
    if (c.escape) s.Then([&] { keys.Key(kEscape); });
    s.Finally([&] { gtktest::FakeLeftButton(false); });
    if (c.control) s.Finally([&] { keys.KeyUp(kControl); });
    DWORD effect = 0xFF;
    const HRESULT hr = drag(s, effect);
    EXPECT_TRUE(s.Done()) << out();
    EXPECT_EQ(hr, c.hr) << out();
    EXPECT_EQ(effect, c.effect) << out();
    if (!editor) {
      // Only the text leaves the program.
      EXPECT_TRUE(has("targets text/plain;charset=utf-8 UTF8_STRING text/plain\n")) << out();
      EXPECT_EQ(has(data), c.landed != nullptr) << out();
    }
    if (c.landed) {
      EXPECT_TRUE(saw(c.landed)) << out();
    }
    target.reset();
  }
}

TEST_F(GtkDragOutTest, NothingTakesADragReleasedOverTheDesktopOrOnAProgramThatWent) {
  struct Case {
    const char* name;
    bool killed;
    TPoint release;
  };
  const Case cases[] = {{"the desktop", false, desktop}, {"a program that went", true, onTarget}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startTarget({"answer=move"});
    gtktest::TTimedSteps s;
    moves(s, start, onTarget);
    s.Until([&] { return has("targets"); });
    if (c.killed) s.Then([&] { target.reset(); });
    moves(s, onTarget, c.release, 6);
    s.Then([] {});  // a poll with the pointer at rest
    s.Finally([&] { gtktest::FakeLeftButton(false); });
    DWORD effect = 0xFF;
    EXPECT_EQ(drag(s, effect), DRAGDROP_S_DROP);
    EXPECT_TRUE(s.Done());
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    ASSERT_FALSE(source->Feedback.empty());
    EXPECT_EQ(source->Feedback.back(), DROPEFFECT_NONE);
    EXPECT_FALSE(has("data")) << out();
    target.reset();
  }
}

TEST_F(GtkDragOutTest, BackOverOurWindowOurTargetTakesTheDrag) {
  TComPtr<OwnTarget> own(new OwnTarget);
  ASSERT_EQ(RegisterDragDrop(form->Handle(), own.get()), S_OK);
  startTarget({"answer=move"});
  gtktest::TTimedSteps s;
  moves(s, start, onTarget);
  s.Until([&] { return has("targets"); });
  moves(s, onTarget, {250, 220});
  s.Finally([&] { gtktest::FakeLeftButton(false); });
  DWORD effect = 0xFF;
  EXPECT_EQ(drag(s, effect), DRAGDROP_S_DROP);
  EXPECT_TRUE(s.Done());
  EXPECT_EQ(effect, DROPEFFECT_COPY);
  EXPECT_EQ(own->Enters, 2);
  EXPECT_EQ(own->Drops, 1);
  EXPECT_FALSE(has("data")) << out();
  RevokeDragDrop(form->Handle());
}

}  // namespace
