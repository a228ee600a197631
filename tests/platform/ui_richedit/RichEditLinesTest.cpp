// The rich edit's text, positions and lines: EM_GETTEXTRANGE, the line
// messages over display lines with word wrap and over paragraphs without,
// EM_GETLINE's declared size, hit tests between positions and points, the
// text limit, the selection's kind and its visibility, and the window
// classes and libraries that all reach the same control.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/DynLib.h"
#include "tests/platform/ui_richedit/RichEditFormFixture.h"

namespace {

class RichEditLinesTest : public RichEditFormFixture {
 protected:
  // These tests default to a narrow, windowless control, 120 pixels wide, so that long paragraphs
  // wrap.
  TRichEdit* make(Integer w = 120, Integer h = 200) { return RichEditFormFixture::make(w, h, false); }

  static Integer msg(TRichEdit* r, UINT m, WPARAM w = 0, LPARAM l = 0) {
    return static_cast<Integer>(r->Perform(m, w, l));
  }

  // Copies the range into a buffer prefilled with '#' and keeps as many units as the message
  // returns. Ranges must therefore stay under 256 units.
  static String range(TRichEdit* r, LONG from, LONG to) {
    std::vector<Char> buf(256, u'#');
    TEXTRANGEW tr;
    tr.chrg = {from, to};
    tr.lpstrText = buf.data();
    const Integer n = msg(r, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&tr));
    return String(buf.data(), static_cast<std::size_t>(n));
  }

  // EM_GETLINE into a buffer that says it holds Room units.
  static String line(TRichEdit* r, Integer index, WORD room = 200) {
    // Eight spare units past Room are checked for '#'. The first WORD holds Room, as EM_GETLINE
    // reads its size from there.
    std::vector<Char> buf(static_cast<std::size_t>(room) + 8, u'#');
    *reinterpret_cast<WORD*>(buf.data()) = room;
    const Integer n = msg(r, EM_GETLINE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf.data()));
    // For room 0, unit 0 still holds the size word, so checking starts at 1.
    for (std::size_t i = std::max<std::size_t>(room, 1); i < buf.size(); ++i) {
      EXPECT_EQ(buf[i], u'#') << "written beyond the declared size";
    }
    return String(buf.data(), static_cast<std::size_t>(n));
  }
};

// The first paragraph is 35 characters and its break counts as one, so "short" begins at 36.
constexpr const Char* kText = u"alpha beta gamma delta epsilon zeta\r\nshort";

TEST_F(RichEditLinesTest, LinesAreDisplayLinesWithWordWrapAndParagraphsWithout) {
  for (bool windowed : kWindowed)
    for (bool wrap : {true, false}) {
      SCOPED_TRACE(std::string(windowed ? "window" : "no window") + (wrap ? ", wrap" : ", no wrap"));
      TRichEdit* r = make();
      r->SetWordWrap(wrap);
      // With a window, the handle exists before the text is set, so the text is laid out through
      // the window.
      if (windowed) r->HandleNeeded();
      r->SetText(kText);
      const Integer count = msg(r, EM_GETLINECOUNT);
      if (wrap) {
        EXPECT_GT(count, 2) << "the long paragraph wraps in 120 pixels";
      } else {
        EXPECT_EQ(count, 2);
      }
      // The line table agrees with itself: each line starts where the one
      // before ended (past its break), every position finds its line.
      Integer expectStart = 0;
      for (Integer i = 0; i < count; ++i) {
        const Integer start = msg(r, EM_LINEINDEX, static_cast<WPARAM>(i));
        const Integer length = msg(r, EM_LINELENGTH, static_cast<WPARAM>(start));
        EXPECT_EQ(msg(r, EM_LINEFROMCHAR, static_cast<WPARAM>(start)), i);
        // The end of a wrapped line is the next line's start.
        EXPECT_EQ(msg(r, EM_EXLINEFROMCHAR, 0, start + std::max(0, length - 1)), i);
        if (i > 0) {
          EXPECT_GE(start, expectStart);
        }
        expectStart = start + length;
        // EM_GETLINE: the line's text, and a CR when a paragraph break ends it.
        const String text = line(r, i);
        EXPECT_EQ(text.substr(0, static_cast<std::size_t>(length)), range(r, start, start + length)) << i;
        // A break ends the line when the next line starts past this line's end. EM_GETLINE then
        // returns one unit more, a CR.
        const bool breakEnds = i + 1 < count && msg(r, EM_LINEINDEX, static_cast<WPARAM>(i + 1)) > start + length;
        EXPECT_EQ(text.size(), static_cast<std::size_t>(length + (breakEnds ? 1 : 0))) << i;
        if (breakEnds) {
          EXPECT_EQ(text.back(), u'\r') << i;
        }
      }
      // An index past the last line gives -1.
      EXPECT_EQ(msg(r, EM_LINEINDEX, static_cast<WPARAM>(count)), -1) << "past the last line";
      EXPECT_EQ(msg(r, EM_LINEINDEX, static_cast<WPARAM>(count - 1)), 36) << "the last line is the second paragraph";
      EXPECT_EQ(line(r, count - 1), u"short");
      EXPECT_EQ(msg(r, EM_LINEFROMCHAR, 1000), count - 1) << "a position past the end is clamped";
    }
}

TEST_F(RichEditLinesTest, GetLineWritesNoMoreThanItsFirstWordAllows) {
  TRichEdit* r = make(300);
  r->SetWordWrap(false);
  const String longLine(10000, u'寫');
  r->SetText(longLine + u"\r\nend");
  struct Case {
    WORD room;
    std::size_t expected;
  };
  // The copy never exceeds the room. Any room of 10001 or more gets the whole line with its CR.
  const Case cases[] = {{0, 0}, {1, 1}, {5, 5}, {10000, 10000}, {10001, 10001}, {20000, 10001}};
  for (const Case& c : cases) {
    const String got = line(r, 0, c.room);
    EXPECT_EQ(got.size(), c.expected) << c.room;
    if (c.expected == 10001) {
      EXPECT_EQ(got, longLine + u"\r") << "the whole line with its break";
    }
  }
  // A line index that does not exist gives an empty copy.
  EXPECT_EQ(line(r, 5), u"") << "no such line";
  // A null buffer gives 0.
  EXPECT_EQ(msg(r, EM_GETLINE, 0, 0), 0) << "no buffer";
}

TEST_F(RichEditLinesTest, TextRangesCountABreakAsOneCarriageReturn) {
  struct Case {
    LONG from, to;
    String text;
  };
  // The text reads as "ab\rcd\rx", positions 0 to 7. A to of -1 means the end, a negative from
  // starts at 0, a to past the end is cut to the end, and a reversed pair such as 5..2 gives the
  // range 2 to 5.
  const Case cases[] = {
      {0, 2, u"ab"},       {0, 3, u"ab\r"}, {1, 5, u"b\rcd"}, {0, -1, u"ab\rcd\rx"},
      {3, 1000, u"cd\rx"}, {-7, 1, u"a"},   {5, 2, u"\rcd"},  {4, 4, u""},
  };
  for (bool windowed : kWindowed) {
    TRichEdit* r = make();
    if (windowed) r->HandleNeeded();
    r->SetText(u"ab\r\ncd\r\nx");
    for (const Case& c : cases) {
      EXPECT_EQ(range(r, c.from, c.to), c.text) << c.from << ".." << c.to;
    }
  }
}

TEST_F(RichEditLinesTest, PositionsAndPointsFindEachOther) {
  TRichEdit* r = make(200);
  // The form is shown so that positions and points come from a real layout.
  show(form);
  r->SetText(u"first line\r\nsecond line\r\n第三行");
  // "first line" is 0 to 9 with its break at 10, "second line" is 11 to 21 with its break at 22,
  // and the last line is 23 to 25, so 26 is the end.
  for (Integer pos : {0, 3, 10, 11, 17, 23, 25}) {
    POINTL pt;
    r->Perform(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&pt), pos);
    // A point a little inside the character's cell finds it again.
    POINTL inside{pt.x + 1, pt.y + 2};
    EXPECT_EQ(msg(r, EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&inside)), pos) << pos;
  }
  POINTL second, first;
  r->Perform(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&first), 0);
  r->Perform(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&second), 11);
  // Two line starts share x, and the later line lies lower.
  EXPECT_EQ(second.x, first.x);
  EXPECT_GT(second.y, first.y);
  POINTL last;
  r->Perform(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&last), 10000);
  POINTL end;
  r->Perform(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&end), 26);
  EXPECT_EQ(last.x, end.x) << "a position past the end is the end";
  POINTL far{5000, 5000};
  // A point far past the text finds the end position, 26.
  EXPECT_EQ(msg(r, EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&far)), 26);
}

TEST_F(RichEditLinesTest, TheTextLimitCutsTypingAndReplacing) {
  for (bool windowed : kWindowed) {
    TRichEdit* r = make();
    if (windowed) r->HandleNeeded();
    r->SetText(u"1234");
    r->SetMaxLength(6);
    EXPECT_EQ(msg(r, EM_GETLIMITTEXT), 6);
    select(r, 4, 4);
    // The 5 units fit into only 2 units of room below the limit of 6.
    r->SetSelText(u"56789");
    EXPECT_EQ(r->Text(), u"123456");
    select(r, 0, 2);
    // Replacing "12" frees 2 units, so only "ab" of "abcd" fits: 6 - 6 + 2 = 2.
    r->SetSelText(u"abcd");
    EXPECT_EQ(r->Text(), u"ab3456") << "the selection's room and no more";
    // A limit of 0 removes the limit.
    r->SetMaxLength(0);
    select(r, 6, 6);
    r->SetSelText(String(100, u'x'));
    EXPECT_EQ(r->Text().size(), 106u) << "no limit";
  }
}

TEST_F(RichEditLinesTest, TypingStopsAtTheLimit) {
  TRichEdit* r = make();
  show(form);
  r->SetFocus();
  r->SetMaxLength(3);
  type(u"abcde");
  EXPECT_EQ(r->Text(), u"abc");
  key(VK_BACK);
  // After Backspace there is room for one unit, so only 中 goes in.
  type(u"中文");
  EXPECT_EQ(r->Text(), u"ab中");
}

TEST_F(RichEditLinesTest, SelectionTypeTellsTextFromObjects) {
  // Two pictures with text around them: "a" pic "bc" pic.
  const char* rtf = R"({\rtf1 a{\pict\wmetafile8\picw10\pich10 0100}bc{\pict\wmetafile8\picw10\pich10 0100}})";
  struct Case {
    Integer from, to;
    LRESULT type;
  };
  // The positions are a 0, picture 1, b 2, c 3, picture 4. 1..2 is the first picture alone, and
  // 1..5 holds both pictures and "bc".
  const Case cases[] = {
      {2, 2, SEL_EMPTY},
      {0, 1, SEL_TEXT},
      {2, 4, SEL_TEXT | SEL_MULTICHAR},
      {1, 2, SEL_OBJECT},
      {1, 3, SEL_OBJECT | SEL_TEXT},
      {1, 5, SEL_OBJECT | SEL_MULTIOBJECT | SEL_TEXT | SEL_MULTICHAR},
  };
  for (bool windowed : kWindowed) {
    TRichEdit* r = make();
    if (windowed) r->HandleNeeded();
    load(r, rtf);
    // Each picture reads back as one U+FFFC.
    ASSERT_EQ(range(r, 0, -1), String(u"a\uFFFCbc\uFFFC"));
    for (const Case& c : cases) {
      select(r, c.from, c.to);
      EXPECT_EQ(r->Perform(EM_SELECTIONTYPE, 0, 0), c.type) << c.from << ".." << c.to;
    }
  }
}

TEST_F(RichEditLinesTest, HideSelectionOverridesUntilTheFocusMoves) {
  TRichEdit* r = make(200, 60);
  auto* other = new TRichEdit(form);
  other->SetParent(form);
  other->SetBounds(10, 200, 100, 40);
  show(form);
  // Ten spaces and an x. The selection covers the spaces, so pixel 4,4 is inside it.
  r->SetText(u"          x");
  select(r, 0, 10);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  // Pumps messages first, so the answer reflects the repaint and not a stale screen.
  auto shown = [&] {
    pump();
    return pixel(r, 4, 4) == highlight;
  };
  other->SetFocus();
  EXPECT_FALSE(shown()) << "without the focus the selection is hidden";
  r->Perform(EM_HIDESELECTION, FALSE, 0);
  EXPECT_TRUE(shown()) << "shown on request";
  r->SetFocus();
  EXPECT_TRUE(shown());
  r->Perform(EM_HIDESELECTION, TRUE, 0);
  EXPECT_FALSE(shown()) << "hidden on request while focused";
  other->SetFocus();
  r->SetFocus();
  EXPECT_TRUE(shown()) << "the focus coming back ends the request";
}

TEST_F(RichEditLinesTest, EveryClassNameIsTheSameControlAndRecordsItsName) {
  for (const Char* name : {RICHEDIT_CLASS10A, RICHEDIT_CLASSA, RICHEDIT_CLASSW, MSFTEDIT_CLASS}) {
    // Each class name, with either old or new spelling, makes a control that counts two lines in
    // "one\r\ntwo" and reports the name it was created with.
    HWND wnd = CreateWindowExW(0, name, u"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 50, form->Handle(), 0, 0, nullptr);
    ASSERT_TRUE(wnd);
    SendMessageW(wnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"one\r\ntwo"));
    EXPECT_EQ(SendMessageW(wnd, EM_GETLINECOUNT, 0, 0), 2);
    Char cls[64] = {};
    GetClassNameW(wnd, cls, 64);
    EXPECT_EQ(String(cls), String(name));
    DestroyWindow(wnd);
  }
}

TEST_F(RichEditLinesTest, TheLibrariesAreBuiltInAndOneCanBeTakenAway) {
  TRichEdit* r = make();
  r->HandleNeeded();  // the classes and libraries are there once a rich edit is
  for (const Char* lib : {u"RICHED20.DLL", u"MSFTEDIT.DLL", u"msftedit"}) {
    HMODULE h = LoadLibrary(lib);
    // Here any handle of 32 or more counts as a load that worked, and "msftedit" without its
    // extension loads too.
    EXPECT_GE(reinterpret_cast<UINT_PTR>(h), 32u);
    FreeLibrary(h);
  }
  // Unregistering MSFTEDIT.DLL makes its loads fail while RICHED20.DLL still loads.
  // RegisterRichEditLibraries brings it back.
  UnregisterBuiltinModule(u"MSFTEDIT.DLL");
  EXPECT_EQ(LoadLibrary(u"MSFTEDIT.DLL"), HMODULE(0));
  EXPECT_GE(reinterpret_cast<UINT_PTR>(LoadLibrary(u"RICHED20.DLL")), 32u) << "the other stays";
  RegisterRichEditLibraries();
  EXPECT_GE(reinterpret_cast<UINT_PTR>(LoadLibrary(u"MSFTEDIT.DLL")), 32u);
}

}  // namespace
