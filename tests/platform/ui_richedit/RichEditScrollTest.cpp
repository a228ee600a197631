// Scrolling a rich edit's text inside its window: the scroll bars by
// ScrollBars and HideScrollBars, WM_VSCROLL and WM_HSCROLL, the wheel, the
// caret kept in view and EM_SCROLLCARET; painting the background in the
// EM_SETBKGNDCOLOR colour and not at all under WS_EX_TRANSPARENT; printing
// the text in PageRect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SysUtils.h"
#include "platform/graphics/Printers.h"
#include "tests/platform/ui_richedit/RichEditFormFixture.h"

namespace {

class RichEditScrollTest : public RichEditFormFixture {
 protected:
  // A rich edit of 30 short paragraphs, far more than 100 pixels hold.
  TRichEdit* make(TScrollStyle bars = TScrollStyle::ssVertical, bool hideBars = true) {
    // The 30 lines plus "last" make 31 paragraphs in a client only 100 pixels tall, so there is
    // always something to scroll.
    TRichEdit* r = RichEditFormFixture::make(200, 100, false);
    r->SetScrollBars(bars);
    r->SetHideScrollBars(hideBars);
    String text;
    for (int i = 0; i < 30; ++i) text += u"line " + IntToStr(i) + u"\r\n";
    r->SetText(text + u"last");
    // Showing the form creates the window, so scroll bars, positions and painting can be read.
    show(form);
    return r;
  }

  // The client y of a position's top.
  static Integer yOf(TRichEdit* r, Integer pos) {
    POINTL pt;
    r->Perform(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&pt), pos);
    return pt.y;
  }
  static Integer xOf(TRichEdit* r, Integer pos) {
    POINTL pt;
    r->Perform(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&pt), pos);
    return pt.x;
  }
  static Integer lineStart(TRichEdit* r, Integer line) {
    return static_cast<Integer>(r->Perform(EM_LINEINDEX, static_cast<WPARAM>(line), 0));
  }
  // SIF_ALL reads range, page, position and track position together; the tests compare nPos with
  // pixel offsets.
  static SCROLLINFO bar(TRichEdit* r, int which = SB_VERT) {
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    GetScrollInfo(r->Handle(), which, &si);
    return si;
  }
  // The window style bit tells whether the bar is shown at the moment, whatever the scroll range
  // says.
  static bool hasBar(TRichEdit* r, DWORD bit = WS_VSCROLL) {
    return (static_cast<DWORD>(GetWindowLongW(r->Handle(), GWL_STYLE)) & bit) != 0;
  }
  // The high word is the thumb position, which only SB_THUMBPOSITION and SB_THUMBTRACK use.
  static void vscroll(TRichEdit* r, Word code, Word pos = 0) { r->Perform(WM_VSCROLL, MAKEWPARAM(code, pos), 0); }
};

TEST_F(RichEditScrollTest, ScrollCodesMoveTheViewByLinesPagesAndToTheEnds) {
  TRichEdit* r = make();
  const Integer top = yOf(r, 0), lineHeight = yOf(r, lineStart(r, 1)) - top;
  const Integer third = yOf(r, lineStart(r, 3)) - top;
  ASSERT_GT(lineHeight, 0);
  vscroll(r, SB_LINEDOWN);
  EXPECT_EQ(yOf(r, lineStart(r, 1)), top) << "the second line at the top";
  // The bar's position is in pixels, so one line down gives exactly lineHeight.
  EXPECT_EQ(bar(r).nPos, lineHeight);
  vscroll(r, SB_LINEDOWN);
  vscroll(r, SB_LINEUP);
  EXPECT_EQ(yOf(r, lineStart(r, 1)), top);
  vscroll(r, SB_PAGEDOWN);
  // One page is the client height, measured from the top that one line down reached.
  EXPECT_EQ(yOf(r, lineStart(r, 1)), top - r->ClientHeight());
  vscroll(r, SB_BOTTOM);
  const Integer last = r->Perform(EM_GETLINECOUNT, 0, 0) - 1;
  const Integer lastTop = yOf(r, lineStart(r, last));
  EXPECT_LT(lastTop, r->ClientHeight());
  // At the bottom the last line is inside the client and its bottom reaches the client's lower
  // edge, allowing one pixel.
  EXPECT_GE(lastTop + lineHeight, r->ClientHeight() - 1) << "the text's end at the bottom, no further";
  vscroll(r, SB_PAGEDOWN);
  EXPECT_EQ(yOf(r, lineStart(r, last)), lastTop) << "nothing past the end";
  vscroll(r, SB_THUMBPOSITION, static_cast<Word>(third));
  EXPECT_EQ(yOf(r, lineStart(r, 3)), top);
  vscroll(r, SB_TOP);
  EXPECT_EQ(yOf(r, 0), top);
  EXPECT_EQ(bar(r).nPos, 0);
}

TEST_F(RichEditScrollTest, TheWheelScrollsThreeLinesANotch) {
  TRichEdit* r = make();
  const Integer top = yOf(r, 0);
  wheel(r, -1);
  EXPECT_EQ(yOf(r, lineStart(r, 3)), top);
  wheel(r, 1);
  EXPECT_EQ(yOf(r, 0), top);
}

TEST_F(RichEditScrollTest, TheCaretIsKeptInView) {
  TRichEdit* r = make();
  r->SetFocus();
  // Ctrl+End moves the caret to the end of the text, which must scroll it into view.
  key(VK_END, TShiftState{TShiftStateItem::ssCtrl});
  const Integer end = r->SelStart();
  EXPECT_GT(yOf(r, end), 0);
  EXPECT_LE(yOf(r, end), r->ClientHeight());
  EXPECT_GT(bar(r).nPos, 0);
  key(VK_HOME, TShiftState{TShiftStateItem::ssCtrl});
  EXPECT_EQ(bar(r).nPos, 0);
  // Typing at the end of the text scrolls to it.
  vscroll(r, SB_TOP);
  r->SetSelStart(end);
  // Moving the selection through SetSelStart leaves the view where it was.
  EXPECT_EQ(bar(r).nPos, 0) << "setting the selection does not scroll";
  r->Perform(EM_SCROLLCARET, 0, 0);
  EXPECT_GT(bar(r).nPos, 0) << "EM_SCROLLCARET does";
  vscroll(r, SB_TOP);
  type(u"!");
  EXPECT_LE(yOf(r, end), r->ClientHeight());
  EXPECT_GT(bar(r).nPos, 0);
}

TEST_F(RichEditScrollTest, HorizontalScrollingWithoutWordWrap) {
  TRichEdit* r = make(TScrollStyle::ssBoth);
  r->SetWordWrap(false);
  // With word wrap off, 200 characters make one line far wider than the 200-pixel client.
  r->SetText(String(200, u'w') + u"\r\nshort");
  r->SetFocus();
  key(VK_END);
  EXPECT_GT(bar(r, SB_HORZ).nPos, 0);
  EXPECT_LE(xOf(r, 200), r->ClientWidth());
  r->Perform(WM_HSCROLL, MAKEWPARAM(SB_LEFT, 0), 0);
  EXPECT_EQ(xOf(r, 0), 0);
  r->Perform(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
  // One line right moves the text left, so the first character starts left of the client.
  EXPECT_LT(xOf(r, 0), 0);
}

TEST_F(RichEditScrollTest, BarsHideWithNothingToScrollUnlessDisabledNoScroll) {
  struct Case {
    bool hideBars;
    bool barForShortText;
  };
  // HideScrollBars on means no ES_DISABLENOSCROLL, and the bar disappears for short text. Off
  // means the style is set and the bar stays, disabled.
  const Case cases[] = {{true, false}, {false, true}};
  for (const Case& c : cases) {
    TRichEdit* r = make(TScrollStyle::ssVertical, c.hideBars);
    EXPECT_EQ((GetWindowLongW(r->Handle(), GWL_STYLE) & ES_DISABLENOSCROLL) != 0, !c.hideBars);
    EXPECT_TRUE(hasBar(r)) << "long text";
    r->SetText(u"short");
    pump();
    EXPECT_EQ(hasBar(r), c.barForShortText) << c.hideBars;
    const SCROLLINFO si = bar(r);
    if (c.barForShortText) {
      // The range fits inside one page, so the bar is shown but cannot move anything.
      EXPECT_LE(si.nMax - si.nMin + 1, static_cast<int>(si.nPage)) << "shown, with nothing to scroll";
    }
    // Long text again brings the bar back either way.
    String text;
    for (int i = 0; i < 30; ++i) text += u"again\r\n";
    r->SetText(text);
    pump();
    EXPECT_TRUE(hasBar(r));
  }
  TRichEdit* none = make(TScrollStyle::ssNone);
  vscroll(none, SB_PAGEDOWN);
  EXPECT_FALSE(hasBar(none)) << "no bars asked for";
  EXPECT_LT(yOf(none, lineStart(none, 1)), 0) << "the text scrolls all the same";
}

TEST_F(RichEditScrollTest, TheBackgroundIsTheSetColourOrLeftAloneWhenTransparent) {
  form->SetColor(clYellow);
  TRichEdit* r = make(TScrollStyle::ssNone);
  r->SetText(u"");
  pump();
  // The text is empty, so the point at (150, 80) shows only the background, which is the system
  // window colour by default.
  EXPECT_EQ(pixel(r, 150, 80), GetSysColor(COLOR_WINDOW));
  // A wParam of 0 tells the control to use the colour in lParam instead of the system colour.
  r->Perform(EM_SETBKGNDCOLOR, 0, RGB(0, 0, 255));
  pump();
  EXPECT_EQ(pixel(r, 150, 80), RGB(0, 0, 255));
  r->SetColor(clLime);
  pump();
  // SetColor, set after EM_SETBKGNDCOLOR, takes over the background.
  EXPECT_EQ(pixel(r, 150, 80), ColorToRGB(clLime)) << "the control's colour";
  // Transparent, over a parent that paints beneath its children.
  SetWindowLongW(r->Handle(), GWL_EXSTYLE, GetWindowLongW(r->Handle(), GWL_EXSTYLE) | WS_EX_TRANSPARENT);
  // The form must paint beneath its children, so WS_CLIPCHILDREN is cleared. Otherwise the area
  // under a transparent control would not show the yellow.
  SetWindowLongW(form->Handle(), GWL_STYLE, GetWindowLongW(form->Handle(), GWL_STYLE) & ~WS_CLIPCHILDREN);
  RedrawWindow(form->Handle(), nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  pump();
  EXPECT_EQ(pixel(r, 150, 80), ColorToRGB(clYellow)) << "the parent shows through";
}

}  // namespace

namespace {

// Print: the control's text on the process's printer (a recording one at
// 100 pixels per inch here), the page from PageRect in printer pixels.
class RichEditPrintTest : public RichEditFormFixture {
 protected:
  void SetUp() override {
    RichEditFormFixture::SetUp();
    SetPrinterOutput(u"recording");
    auto* p = new TPrinter;
    p->SetResolution(100, 100);
    // SetPrinter returns the printer it replaces, which TearDown puts back.
    saved = SetPrinter(p);
  }
  void TearDown() override {
    // Putting the saved printer back returns the test's own printer, which is deleted here.
    delete SetPrinter(saved);
    SetPrinterOutput(String());
    RichEditFormFixture::TearDown();
  }
  // The baselines of the texts drawn on each page.
  static std::vector<std::vector<Integer>> baselines() {
    std::vector<std::vector<Integer>> out;
    for (const auto& page : Printer()->RecordedPages()) {
      out.emplace_back();
      // The second recorded argument of each ExtTextOutW call is kept as the text's baseline.
      for (const TGdiRecord& r : page)
        if (r.Call == "ExtTextOutW") out.back().push_back(r.Args.at(1));
    }
    return out;
  }
  TPrinter* saved = nullptr;
};

TEST_F(RichEditPrintTest, PrintFillsPagesOfPageRectOrTheWholePage) {
  TRichEdit* r = make(300, 200, false);
  r->SetText(u"one\r\ntwo\r\nthree\r\nfour\r\nfive");
  // PageRect is empty by default, and printing then fills the whole page.
  EXPECT_EQ(r->PageRect(), TRect{}) << "empty unless set";
  r->Print(u"Whole page");
  EXPECT_EQ(Printer()->Title(), u"Whole page");
  ASSERT_EQ(baselines().size(), 1u);
  // All five lines fit on one page.
  EXPECT_EQ(baselines()[0].size(), 5u);
  // Half an inch down, room for about two lines of 10 points.
  r->SetPageRect(TRect{100, 50, 500, 50 + 2 * 16});
  r->Print(u"Small pages");
  const auto pages = baselines();
  // Five lines at two per page make three pages, the last with one line.
  ASSERT_EQ(pages.size(), 3u) << "two lines, two lines, one line";
  EXPECT_EQ(pages[2].size(), 1u);
  for (const auto& page : pages)
    for (Integer y : page) {
      // Every baseline falls inside the rect's vertical span.
      EXPECT_GT(y, 50);
      EXPECT_LE(y, 50 + 2 * 16);
    }
  // The job has ended by the time Print returns.
  EXPECT_FALSE(Printer()->Printing());
}

}  // namespace
