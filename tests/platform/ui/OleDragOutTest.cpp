// Drags out of the program, headless with a test standing in for the other
// programs (the GTK tests drag to a real one): the drag loop hands the
// pointer to the other program while it is outside the program's windows,
// returns that program's effect, ends with none when it refuses, is left
// or cancelled, and goes back to the program's own targets over its
// windows. What leaves the program: its text as UTF-8, its files as URIs.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/core/CodePages.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/OleDrag.h"
#include "platform/ui/dragdrop/ExternalDrag.h"
#include "tests/support_ui/DragSource.h"
#include "tests/support_ui/ForeignData.h"
#include "tests/support_ui/OtherProgram.h"
#include "tests/support_ui/UiFixture.h"

namespace {

using testsupport::Offering;
using testsupport::Utf16Bytes;

// A target of the program's own that logs its calls.
class OwnTarget : public TInterfacedImpl<IDropTarget, &IID_IDropTarget> {
 public:
  // Names of the calls received, with an immediate repeat logged once, so several DragOver polls
  // in a row show as a single "over".
  std::vector<std::string> Calls;
  // Always answers copy, whatever the source allows, so a drop on this target ends with
  // DROPEFFECT_COPY.
  HRESULT DragEnter(IDataObject*, DWORD, POINTL, DWORD* e) override {
    Log("enter");
    *e = DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT DragOver(DWORD, POINTL, DWORD* e) override {
    Log("over");
    *e = DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT DragLeave() override {
    Log("leave");
    return S_OK;
  }
  HRESULT Drop(IDataObject*, DWORD, POINTL, DWORD* e) override {
    Log("drop");
    *e = DROPEFFECT_COPY;
    return S_OK;
  }

 private:
  void Log(const char* Call) {
    // Only a call that differs from the last entry is appended: enter, over, over, leave is logged
    // as enter, over, leave, while a second visit still logs its own enter and over.
    if (Calls.empty() || Calls.back() != Call) Calls.push_back(Call);
  }
};

using Source = testsupport::TButtonSource;

class OleDragOut : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // The two forms sit at x 0 and x 400, each 220 wide, so the point out at (1200, 100) lies over
    // neither window.
    a = newForm(200, 150);
    a->SetBounds(0, 0, 220, 180);
    b = newForm(200, 150);
    b->SetBounds(400, 0, 220, 180);
    show(a);
    show(b);
  }
  // Another program that answers and finishes so for the next drags.
  void otherProgram(DWORD Answer, DWORD Finish = DROPEFFECT_NONE, int FinishAfter = 1) {
    // Replaces seen with a fresh log on each call, so every case reads only what its own drag did;
    // the drag test expects at least FinishAfter asks for the finish.
    seen = testsupport::StandInOtherProgram(headless(), Answer, Finish, FinishAfter);
  }
  // Presses on A and drags through the steps while DoDragDrop runs.
  HRESULT drag(std::vector<std::function<void()>> Steps, DWORD Allowed, DWORD& Effect) {
    // The text has a tab and a CR LF pair; the program is expected to hand it out as UTF-8 with
    // the CR LF turned into a lone LF, as "客戶\t編號\n12".
    TComPtr<testsupport::TForeignData> text = Offering({{CF_UNICODETEXT, Utf16Bytes(u"客戶\t編號\r\n12")}});
    screenMove(a->ClientToScreen({50, 50}));
    // Moving first and pressing at the same point starts the drag at (50, 50) in A with no motion
    // between them.
    screenDown(a->ClientToScreen({50, 50}));
    whenIdle(std::move(Steps));
    // Blocks in the modal drag loop until a step releases the button or presses Escape; the steps
    // run from inside that loop.
    const HRESULT hr = DoDragDrop(text.get(), source.get(), Allowed, &Effect);
    return hr;
  }
  TForm* a = nullptr;
  TForm* b = nullptr;
  std::shared_ptr<testsupport::TOtherProgramLog> seen;
  // Recreated for each case so that Feedback holds only that drag's answers.
  TComPtr<Source> source{new Source};
  // A screen point outside both forms, where the other program takes the pointer.
  const TPoint out{1200, 100};
};

TEST_F(OleDragOut, TheOtherProgramsAnswerIsTheDragsEffect) {
  struct Case {
    const char* name;
    DWORD answer, finish;
    int finishAfter;
    bool control, escape;
    HRESULT hr;
    DWORD effect;
    // The effect the other program is offered: move by default, copy while Ctrl is held.
    DWORD suggested;
    std::vector<std::string> calls;
  };
  // Every case allows copy and move, so an answer of link masks to none: DROPEFFECT_LINK & both is
  // 0.
  const DWORD both = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  const Case cases[] = {
      {"a move it finished after a while",
       DROPEFFECT_MOVE,
       DROPEFFECT_MOVE,
       4,
       false,
       false,
       DRAGDROP_S_DROP,
       DROPEFFECT_MOVE,
       DROPEFFECT_MOVE,
       {"move", "drop"}},
      {"a copy",
       DROPEFFECT_COPY,
       DROPEFFECT_COPY,
       1,
       false,
       false,
       DRAGDROP_S_DROP,
       DROPEFFECT_COPY,
       DROPEFFECT_MOVE,
       {"move", "drop"}},
      {"Ctrl asks for a copy",
       DROPEFFECT_COPY,
       DROPEFFECT_COPY,
       1,
       true,
       false,
       DRAGDROP_S_DROP,
       DROPEFFECT_COPY,
       DROPEFFECT_COPY,
       {"move", "drop"}},
      {"refused during the drag",
       DROPEFFECT_NONE,
       DROPEFFECT_NONE,
       1,
       false,
       false,
       DRAGDROP_S_DROP,
       DROPEFFECT_NONE,
       DROPEFFECT_MOVE,
       {"move", "drop"}},
      {"refused at the drop",
       DROPEFFECT_MOVE,
       DROPEFFECT_NONE,
       1,
       false,
       false,
       DRAGDROP_S_DROP,
       DROPEFFECT_NONE,
       DROPEFFECT_MOVE,
       {"move", "drop"}},
      {"an effect the source does not allow",
       DROPEFFECT_LINK,
       DROPEFFECT_LINK,
       1,
       false,
       false,
       DRAGDROP_S_DROP,
       DROPEFFECT_NONE,
       DROPEFFECT_MOVE,
       {"move", "drop"}},
      {"escape",
       DROPEFFECT_MOVE,
       DROPEFFECT_MOVE,
       1,
       false,
       true,
       DRAGDROP_S_CANCEL,
       DROPEFFECT_NONE,
       DROPEFFECT_MOVE,
       {"move", "leave"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    otherProgram(c.answer, c.finish, c.finishAfter);
    source = TComPtr<Source>(new Source);
    if (c.control) keyDown(VK_CONTROL);
    // 0xFF is not a valid combination of effects, so a drag that never writes the effect fails the
    // check.
    DWORD effect = 0xFF;
    std::vector<std::function<void()>> steps = {[&] { screenMove(out); }, [&] { advance(50); },
                                                [&] { c.escape ? key(VK_ESCAPE) : screenUp(out); }};
    // The loop asks the other program again on each poll until it is done.
    for (int i = 1; i < c.finishAfter; ++i) steps.push_back([&] { advance(50); });
    const HRESULT hr = drag(steps, both, effect);
    // Ctrl is released after the drag so that it does not change the suggestion in the next case.
    if (c.control) keyUp(VK_CONTROL);
    // Escape ends the drag with the button still down; releasing it here lets the next case start
    // with the button up.
    if (c.escape) screenUp(out);
    EXPECT_EQ(hr, c.hr);
    EXPECT_EQ(effect, c.effect);
    EXPECT_EQ(seen->Calls, c.calls);
    EXPECT_EQ(seen->Allowed, both);
    EXPECT_EQ(seen->Suggested, c.suggested);
    // The source hears the other program's answer as a target's.
    ASSERT_FALSE(source->Feedback.empty());
    // The feedback is the answer masked with the allowed effects, so the link case sees none.
    EXPECT_EQ(source->Feedback.back(), c.answer & both);
    if (!c.escape) {
      // A cancelled drag asks for no finish, so the count is checked only for drops.
      EXPECT_GE(seen->FinishAsks, c.finishAfter);
    }
    // The text leaves the program as UTF-8 with the system's line breaks.
    ASSERT_EQ(seen->Offers.size(), 3u);
    // Only the first of the three offers is checked here; all three names are checked in the last
    // test.
    EXPECT_EQ(seen->Offers[0], (std::pair<std::string, std::string>{"text/plain;charset=utf-8", "客戶\t編號\n12"}));
    EXPECT_EQ(GetCapture(), 0u);
  }
}

TEST_F(OleDragOut, BackOverTheProgramsWindowsItsOwnTargetsTakeTheDragAgain) {
  TComPtr<OwnTarget> t(new OwnTarget);
  // B has a target of the program's own; the other program is used only while the pointer is
  // outside both forms.
  RegisterDragDrop(b->Handle(), t.get());
  const TPoint inB = b->ClientToScreen({40, 40});
  struct Case {
    const char* name;
    std::vector<TPoint> path;  // released at the last point
    DWORD effect;
    std::vector<std::string> own, other;
  };
  const Case cases[] = {
      {"out, then dropped on the program's window",
       {out, inB},
       DROPEFFECT_COPY,
       {"enter", "over", "drop"},
       {"move", "leave"}},
      {"over the program's window, out, in and out again",
       {inB, out, inB, out},
       DROPEFFECT_MOVE,
       {"enter", "over", "leave", "enter", "over", "leave"},
       {"move", "leave", "move", "drop"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t->Calls.clear();
    otherProgram(DROPEFFECT_MOVE, DROPEFFECT_MOVE);
    std::vector<std::function<void()>> steps;
    for (const TPoint& p : c.path) {
      steps.push_back([this, p] { screenMove(p); });
      // A 50 ms poll after each move makes the loop handle the pointer at every point of the path.
      steps.push_back([this] { advance(50); });
    }
    // The captured c outlives the lambda, because the steps run inside drag before the loop goes
    // on.
    steps.push_back([this, &c] { screenUp(c.path.back()); });
    DWORD effect = 0xFF;
    EXPECT_EQ(drag(steps, DROPEFFECT_COPY | DROPEFFECT_MOVE, effect), DRAGDROP_S_DROP);
    EXPECT_EQ(effect, c.effect);
    EXPECT_EQ(t->Calls, c.own);
    EXPECT_EQ(seen->Calls, c.other);
  }
  // B is left without a target for the next test.
  RevokeDragDrop(b->Handle());
}

TEST_F(OleDragOut, WithoutAnotherProgramAReleaseOutsideDropsNothing) {
  // Headless there is none, as the default back end has it.
  DWORD effect = 0xFF;
  // otherProgram is not called here, so no other program takes the pointer; the loop still returns
  // DRAGDROP_S_DROP but with no effect.
  EXPECT_EQ(drag({[&] { screenMove(out); }, [&] { screenUp(out); }}, DROPEFFECT_MOVE, effect), DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
}

TEST_F(OleDragOut, TextAndFilesLeaveTheProgramAndNothingElse) {
  // A CF_HDROP block of wide names.
  auto files = [](std::initializer_list<String> Names) {
    // pFiles set to the header size puts the names right after the header; fWide marks them as
    // UTF-16.
    DROPFILES h;
    h.pFiles = sizeof h;
    h.fWide = TRUE;
    std::string b(reinterpret_cast<const char*>(&h), sizeof h);
    for (const String& n : Names) b += Utf16Bytes(n);
    // The two extra zero bytes end the list of names.
    b.append(2, '\0');
    return b;
  };
  // Registered formats that are neither text nor files, so nothing is offered for them.
  const UINT rtf = RegisterClipboardFormatW(u"Rich Text Format"), column = RegisterClipboardFormatW(u"Grid Column");
  const std::string text = "客戶 A\nB";
  // The same UTF-8 bytes are offered under three names, with LF as the line break.
  const ui::TOutgoingOffers asText = {{"text/plain;charset=utf-8", text}, {"UTF8_STRING", text}, {"text/plain", text}};
  struct Case {
    const char* name;
    std::vector<testsupport::TOffer> offers;
    ui::TOutgoingOffers expected;
  };
  const std::vector<Case> cases = {
      {"Unicode text, its line breaks as this system's", {{CF_UNICODETEXT, Utf16Bytes(u"客戶 A\r\nB")}}, asText},
      {"ANSI text alone", {{CF_TEXT, EncodeCodePage(u"客戶 A\r\nB", CP_ACP) + '\0'}}, asText},
      {"Unicode text is preferred", {{CF_TEXT, "other"}, {CF_UNICODETEXT, Utf16Bytes(u"客戶 A\r\nB")}}, asText},
      {"empty text", {{CF_UNICODETEXT, Utf16Bytes(u"")}}, {}},
      {"text without its end",
       {{CF_UNICODETEXT, std::string("A\0B", 3)}},
       {{"text/plain;charset=utf-8", "A"}, {"UTF8_STRING", "A"}, {"text/plain", "A"}}},
      {"files as URIs, relative names left out",
       {{CF_HDROP, files({u"/tmp/客戶 資料.txt", u"notes.txt", u"/a%b#c"})}},
       {{"text/uri-list", "file:///tmp/%E5%AE%A2%E6%88%B6%20%E8%B3%87%E6%96%99.txt\r\nfile:///a%25b%23c\r\n"}}},
      {"a file list cut short", {{CF_HDROP, files({u"/x"}).substr(0, sizeof(DROPFILES) + 3)}}, {}},
      {"rich text and a column stay", {{rtf, "{\\rtf1 x}"}, {column, std::string(4, '\0')}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TComPtr<testsupport::TForeignData> d = Offering(c.offers);
    // Each case turns the data object's formats into the list of MIME-named offers that would
    // leave the program.
    EXPECT_EQ(ui::OutgoingDragOffers(d.get()), c.expected);
  }
}

}  // namespace
