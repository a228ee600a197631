// The rich edit's view is laid out again only where the text changed: after
// each step of a table of edits made through the input path (typing, Enter,
// Backspace joining paragraphs, a paste of several paragraphs, character
// and paragraph formats, undo and redo) its lines, positions, hit tests
// and painted pixels are those of a second rich edit that loaded the same
// text afresh, so the part of the window that was not repainted still
// shows what a full repaint would.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "platform/core/SysUtils.h"
#include "platform/ui/Clipbrd.h"
#include "tests/platform/ui_richedit/RichEditFormFixture.h"

namespace {

class RichEditLiveLayoutTest : public RichEditFormFixture {
 protected:
  void SetUp() override {
    RichEditFormFixture::SetUp();
    form->SetBounds(0, 0, 520, 420);
    edited = make(240, 380);
    fresh = make(240, 380);
    fresh->SetLeft(260);
    String text;
    for (int i = 0; i < 9; ++i) {
      text += u"Line " + IntToStr(i) + u" 客戶資料";
      if (i % 3 == 0) text += u" and words enough to wrap it onto more lines";
      text += u"\r\n";
    }
    edited->SetText(text + u"end");
    show(form);
    edited->SetFocus();
    pump();
  }

  void selectIn(Integer from, Integer to) {
    CHARRANGE cr{from, to};
    edited->Perform(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
  }
  Integer lineIndex(TRichEdit* r, Integer line) { return static_cast<Integer>(r->Perform(EM_LINEINDEX, line, 0)); }

  // The edited control against one that loaded its text afresh: lines,
  // positions both ways, and the painted client area, pixel by pixel.
  void expectSameAsFresh(const std::string& when) {
    load(fresh, rtfOf(edited));
    pump();
    // The pixels first, as the edit left them: what it did not repaint
    // must already show what the fresh control paints whole.
    HideCaret(edited->Handle());
    Integer differ = 0;
    for (Integer y = 0; y < 380; ++y)
      for (Integer x = 0; x < 240; ++x) differ += pixel(edited, x, y) != pixel(fresh, x, y) ? 1 : 0;
    EXPECT_EQ(differ, 0) << when << ": pixels painted differently";
    ShowCaret(edited->Handle());
    const Integer lines = static_cast<Integer>(edited->Perform(EM_GETLINECOUNT, 0, 0));
    ASSERT_EQ(lines, fresh->Perform(EM_GETLINECOUNT, 0, 0)) << when;
    for (Integer i = 0; i < lines; ++i) {
      ASSERT_EQ(lineIndex(edited, i), lineIndex(fresh, i)) << when << ": line " << i;
      ASSERT_EQ(edited->Perform(EM_LINELENGTH, lineIndex(edited, i), 0),
                fresh->Perform(EM_LINELENGTH, lineIndex(fresh, i), 0))
          << when << ": line " << i;
    }
    const auto pointOf = [](TRichEdit* r, Integer pos) {
      POINTL pt{};
      r->Perform(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&pt), pos);
      return std::pair<Integer, Integer>(pt.x, pt.y);
    };
    for (Integer pos = 0; pos <= edited->GetTextLen(); ++pos)
      ASSERT_EQ(pointOf(edited, pos), pointOf(fresh, pos)) << when << ": position " << pos;
    for (Integer y = 0; y < 380; y += 7)
      for (Integer x = 0; x < 240; x += 23) {
        POINTL pt{x, y};
        ASSERT_EQ(edited->Perform(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&pt)),
                  fresh->Perform(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&pt)))
            << when << ": point " << x << "," << y;
      }
  }

  TRichEdit* edited = nullptr;
  TRichEdit* fresh = nullptr;
};

TEST_F(RichEditLiveLayoutTest, AfterEachEditTheViewIsThatOfTheSameTextLoadedAfresh) {
  const auto startOf = [&](Integer line) { return lineIndex(edited, line); };
  // Where each edit happens is selected (and painted) first, so that the
  // edit's own repaint is all that is pending when pixels are compared;
  // an edit that leaves a selection collapses it.
  struct Step {
    const char* Name;
    std::function<void()> Place, Do;
  };
  const auto at = [&](Integer line, Integer offset) {
    return [=, this] { selectIn(lineIndex(edited, line) + offset, lineIndex(edited, line) + offset); };
  };
  const auto collapse = [&] { selectIn(0, 0); };
  const Step steps[] = {
      {"typing in a wrapped paragraph", at(1, 3), [&] { type(u"字字 typed"); }},
      {"typing that wraps a line once more", at(4, 2), [&] { type(u" a few more words to wrap"); }},
      {"Enter", at(5, 4), [&] { key(VK_RETURN); }},
      {"Backspace joining two paragraphs", at(8, 0), [&] { key(VK_BACK); key(VK_BACK); }},
      {"a paste of several paragraphs", at(2, 2),
       [&] {
         Clipboard()->SetAsText(u"pasted one\r\npasted two 貼上\r\npasted three");
         key('V', {ssCtrl});
       }},
      {"a larger bold format over a paragraph break", [&] { selectIn(startOf(3) + 1, startOf(6) + 2); },
       [&] {
         CHARFORMAT2W cf{};
         cf.cbSize = sizeof cf;
         cf.dwMask = CFM_SIZE | CFM_BOLD;
         cf.dwEffects = CFE_BOLD;
         cf.yHeight = 360;
         edited->Perform(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
         collapse();
       }},
      {"numbering on three paragraphs, then off on the middle one", collapse,
       [&] {
         PARAFORMAT2 pf{};
         pf.cbSize = sizeof pf;
         pf.dwMask = PFM_NUMBERING;
         pf.wNumbering = 2;
         selectIn(startOf(1), startOf(7));
         edited->Perform(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
         pf.wNumbering = 0;
         selectIn(startOf(3), startOf(3));
         edited->Perform(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
       }},
      {"undo twice", [] {}, [&] { key('Z', {ssCtrl}); key('Z', {ssCtrl}); collapse(); }},
      {"redo", [] {}, [&] { key('Y', {ssCtrl}); collapse(); }},
      {"a selection across paragraphs deleted", [&] { selectIn(startOf(2) + 1, startOf(9)); }, [&] { key(VK_DELETE); }},
  };
  expectSameAsFresh("at first");
  ASSERT_GT(edited->Perform(EM_GETLINECOUNT, 0, 0), 10) << "lines wrap";
  for (const Step& s : steps) {
    s.Place();
    pump();
    s.Do();
    pump();
    expectSameAsFresh(s.Name);
  }
}

}  // namespace
