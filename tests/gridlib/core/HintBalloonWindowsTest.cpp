// The markup hint window (sizes, the monitor clamp, wide text, the frame),
// the application's hint window class, the balloon tool tip's life, the
// picture of a selection, the version and the modified marks' repaint.
#include <gtest/gtest.h>

#include <memory>

#include "CoreFixture.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/core/VynHintWindow.h"
#include "gridlib/render/VynUtil.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"

namespace {

// Fixture that makes one markup hint window only when first asked. TearDown frees it and puts back
// the global hint window class and hint font name, which some tests change. Monitor is the monitor
// nearest the screen origin; WindowRect is a control's window in screen coordinates.
class HintBalloonWindowsTest : public CoreFixture {
 protected:
  void TearDown() override {
    if (hint_) hint_->Free();
    hint_ = nullptr;
    // SetUseHTMLHints replaces the application-wide class, so it is put back before the next test.
    HintWindowClass = THintWindow::StaticClass();
    SetVynHintFontName(String());
    CoreFixture::TearDown();
  }
  THTMLHintWindow* hint() {
    // No owner, so the fixture frees it in TearDown.
    if (!hint_) hint_ = Create<THTMLHintWindow>(nullptr);
    return hint_;
  }
  static TRect Monitor() {
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    GetMonitorInfo(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTONEAREST), &mi);
    return mi.rcMonitor;
  }
  static TRect WindowRect(TWinControl* c) {
    RECT r{};
    GetWindowRect(c->Handle(), &r);
    return r;
  }
  // The balloon tool tip's delay of one kind.
  static LRESULT Delay(HWND Tip, int Which) { return SendMessage(Tip, TTM_GETDELAYTIME, Which, 0); }

 private:
  THTMLHintWindow* hint_ = nullptr;
};

// ---- The markup hint window -----------------------------------------------------------------------

TEST_F(HintBalloonWindowsTest, AHintIsSizedToItsTextWithTheExtrasOfItsKind) {
  struct Case {
    const char* name;
    String text;
    Integer extra;
  } cases[] = {
      {"markup", u"<b>Overdue</b> since <i>March</i>", 16},
      {"wide", EncodeUnicodeText(u"客戶資料 overdue"), 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TRect calc = hint()->CalcHintRect(1008, c.text, nullptr);
    // The measure starts at the origin. Right and Bottom are the text's width and height.
    EXPECT_EQ(calc.Left, 0);
    EXPECT_EQ(calc.Top, 0);
    EXPECT_GT(calc.Right, 20);
    EXPECT_GT(calc.Bottom, 5);
    // A one-pixel rectangle: the window opens at its top-left and takes the measured size plus the
    // extras. For text 100 wide, a markup hint is 116 wide.
    hint()->ActivateHint(TRect{100, 120, 101, 121}, c.text);
    EXPECT_EQ(hint()->TextWidth(), calc.Right);
    EXPECT_EQ(hint()->TextHeight(), calc.Bottom);
    EXPECT_EQ(WindowRect(hint()), (TRect{100, 120, 100 + calc.Right + c.extra, 120 + calc.Bottom + 4}));
    EXPECT_TRUE(IsWindowVisible(hint()->Handle()));
    EXPECT_NE(GetWindowLongW(hint()->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(GetWindowLongW(hint()->Handle(), GWL_STYLE) & WS_BORDER, 0) << "the paint draws the frame";
  }
}

TEST_F(HintBalloonWindowsTest, AWideHintIsDecodedAndMeasuredAsOneLine) {
  const String oneLine = EncodeUnicodeText(u"客戶");
  const Integer lineHeight = hint()->CalcHintRect(1008, oneLine, nullptr).Bottom;
  // The line break stays in the wide caption.
  hint()->ActivateHint(TRect{10, 10, 10, 10}, EncodeUnicodeText(u"客戶\r\n資料"));
  EXPECT_EQ(hint()->WideCaption(), u"客戶\r\n資料");
  // It is still measured at one line's height.
  EXPECT_EQ(hint()->TextHeight(), lineHeight);
  // An odd trailing unit is dropped, nothing past the end read.
  hint()->ActivateHint(TRect{10, 10, 10, 10}, u"|\\" + String(1, Char(0x5B)) + String(1, Char(0xA2)) + u"Z");
  EXPECT_EQ(hint()->WideCaption().size(), 1u);
  // The next markup hint forgets the wide text.
  hint()->ActivateHint(TRect{10, 10, 10, 10}, u"plain");
  EXPECT_TRUE(hint()->WideCaption().empty());
}

TEST_F(HintBalloonWindowsTest, AWideHintIsMeasuredInTheHintFontName) {
  const String text = EncodeUnicodeText(u"Wide hint WWW");
  SetVynHintFontName(u"Tahoma");
  const Integer tahoma = hint()->CalcHintRect(1008, text, nullptr).Right;
  SetVynHintFontName(u"Courier New");
  const Integer courier = hint()->CalcHintRect(1008, text, nullptr).Right;
  // The name is read when wide text is measured, so a different font gives a different width.
  EXPECT_NE(tahoma, courier);
}

TEST_F(HintBalloonWindowsTest, AHintStaysTwoPixelsInsideTheMonitor) {
  const TRect m = Monitor();
  const TRect size = hint()->CalcHintRect(1008, u"A hint near an edge", nullptr);
  // The same extras as for a markup hint: 16 wide and 4 high.
  const Integer w = size.Right + 16, h = size.Bottom + 4;
  struct Case {
    const char* name;
    TPoint at;
    TRect expected;
  } cases[] = {
      {"inside", {200, 200}, {200, 200, 200 + w, 200 + h}},
      {"right edge", {m.Right - 10, 200}, {m.Right - 2 - w, 200, m.Right - 2, 200 + h}},
      {"bottom edge", {200, m.Bottom - 3}, {200, m.Bottom - 2 - h, 200 + w, m.Bottom - 2}},
      {"corner", {m.Right - 1, m.Bottom - 1}, {m.Right - 2 - w, m.Bottom - 2 - h, m.Right - 2, m.Bottom - 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hint()->ActivateHint(TRect{c.at.X, c.at.Y, c.at.X, c.at.Y}, u"A hint near an edge");
    EXPECT_EQ(WindowRect(hint()), c.expected);
  }
}

TEST_F(HintBalloonWindowsTest, TheHintIsPaintedInAThreeDFrameWithItsMarkup) {
  hint()->SetColor(clInfoBk);
  hint()->ActivateHint(TRect{50, 50, 50, 50}, u"<b>WWW</b>");
  pump();
  const Integer w = hint()->ClientWidth(), h = hint()->ClientHeight();
  // The left and top edges are drawn in the light colour, and the right and bottom edges in the
  // dark shadow.
  EXPECT_EQ(pixel(hint(), 0, h / 2), static_cast<COLORREF>(ColorToRGB(cl3DLight)));
  EXPECT_EQ(pixel(hint(), w / 2, 0), static_cast<COLORREF>(ColorToRGB(cl3DLight)));
  EXPECT_EQ(pixel(hint(), w - 1, h / 2), static_cast<COLORREF>(ColorToRGB(cl3DDkShadow)));
  EXPECT_EQ(pixel(hint(), w / 2, h - 1), static_cast<COLORREF>(ColorToRGB(cl3DDkShadow)));
  EXPECT_EQ(pixel(hint(), 2, 2), static_cast<COLORREF>(ColorToRGB(clInfoBk)));
  // Counts pixels unlike the background, leaving out the frame rows and 4 pixels at each side.
  // More than 20 shows the bold text was drawn.
  Integer ink = 0;
  for (Integer y = 1; y < h - 1; ++y)
    for (Integer x = 4; x < w - 4; ++x) ink += pixel(hint(), x, y) != static_cast<COLORREF>(ColorToRGB(clInfoBk));
  EXPECT_GT(ink, 20);
}

TEST_F(HintBalloonWindowsTest, UseHTMLHintsChoosesTheApplicationsHintWindowClass) {
  TProbeVynGrid* g = makeGrid();
  g->SetUseHTMLHints(true);
  EXPECT_TRUE(g->UseHTMLHints());
  // The setting is global: the application's hint window class changes, not just the grid's own.
  EXPECT_EQ(HintWindowClass, THTMLHintWindow::StaticClass());
  // A control's hint now shows in the markup hint window.
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(0, 0, 100, 100);
  panel->SetHint(u"<b>bold</b> hint");
  panel->SetShowHint(true);
  // With the grid hidden, only the panel's hint can be the one found.
  g->SetVisible(false);
  show(form);
  mouseMove(panel, TPoint{20, 20});
  // Waits past the application's hint pause, so the hint can open.
  advance(Application->HintPause() + 50);
  THTMLHintWindow* shown = nullptr;
  // Walks the top-level windows and keeps any visible one that is a markup hint window.
  EnumWindows(
      [](HWND w, LPARAM into) -> BOOL {
        if (auto* h = DynCast<THTMLHintWindow>(FindControl(w)); h && IsWindowVisible(w))
          *reinterpret_cast<THTMLHintWindow**>(into) = h;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&shown));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Caption(), u"<b>bold</b> hint");
  g->SetUseHTMLHints(false);
  // Switching the setting off brings back the default class.
  EXPECT_EQ(HintWindowClass, THintWindow::StaticClass());
}

TEST_F(HintBalloonWindowsTest, TheGridsScrollHintWindowIsAMarkupHintWindowItOwns) {
  TProbeVynGrid* g = makeGrid();
  // The grid makes this window itself and owns it. It is not shown until activated.
  ASSERT_NE(GridStateOf(*g).FScrollHintWnd, nullptr);
  EXPECT_EQ(GridStateOf(*g).FScrollHintWnd->Owner(), g);
  EXPECT_FALSE(GridStateOf(*g).FScrollHintWnd->HandleAllocated() &&
               IsWindowVisible(GridStateOf(*g).FScrollHintWnd->Handle()));
  GridStateOf(*g).FScrollHintWnd->ActivateHint(TRect{40, 40, 40, 40}, u"cw=<b>85</b>");
  EXPECT_GT(GridStateOf(*g).FScrollHintWnd->TextWidth(), 0);
  EXPECT_TRUE(IsWindowVisible(GridStateOf(*g).FScrollHintWnd->Handle()));
}

// ---- The balloon tool tip ---------------------------------------------------------------------------

TEST_F(HintBalloonWindowsTest, TheBalloonFollowsEnableWithTheCurrentDelays) {
  TProbeVynGrid* g = makeGrid();
  // The grid has no window yet, so no tool tip is made until the form shows.
  g->Balloon()->SetEnable(true);  // before the window: made with it
  EXPECT_EQ(GridStateOf(*g).FHToolTip, HWND(0));
  show(form);
  HWND first = GridStateOf(*g).FHToolTip;
  ASSERT_NE(first, HWND(0));
  EXPECT_TRUE(g->Balloon()->Created);
  // The balloon is made with one tool registered, and it has the balloon style.
  EXPECT_EQ(SendMessage(first, TTM_GETTOOLCOUNT, 0, 0), 1);
  EXPECT_NE(GetWindowLongW(first, GWL_STYLE) & TTS_BALLOON, 0);
  // Delays left at -1 keep the tool tip's own.
  EXPECT_EQ(Delay(first, TTDT_INITIAL), 500);
  EXPECT_EQ(Delay(first, TTDT_AUTOPOP), 5000);
  g->Balloon()->SetInitialDelay(700);
  g->Balloon()->SetAutoHideDelay(3000);
  // Disabling destroys the tool tip window and clears the handle.
  g->Balloon()->SetEnable(false);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(GridStateOf(*g).FHToolTip, HWND(0));
  EXPECT_FALSE(g->Balloon()->Created);
  // The new window shows the delays set while the first one lived.
  g->Balloon()->SetEnable(true);
  ASSERT_NE(GridStateOf(*g).FHToolTip, HWND(0));
  EXPECT_EQ(Delay(GridStateOf(*g).FHToolTip, TTDT_INITIAL), 700);
  EXPECT_EQ(Delay(GridStateOf(*g).FHToolTip, TTDT_RESHOW), 100);
  EXPECT_EQ(Delay(GridStateOf(*g).FHToolTip, TTDT_AUTOPOP), 3000);
  // Enabling again makes no second one.
  HWND second = GridStateOf(*g).FHToolTip;
  g->Balloon()->SetEnable(true);
  EXPECT_EQ(GridStateOf(*g).FHToolTip, second);
}

TEST_F(HintBalloonWindowsTest, WhileLoadingEnableWaitsForLoaded) {
  TProbeVynGrid* g = makeGrid();
  show(form);
  g->Loading();
  // While loading, enabling makes no tool tip. Loaded makes it, with its tool.
  g->Balloon()->SetEnable(true);
  EXPECT_EQ(GridStateOf(*g).FHToolTip, HWND(0));
  g->Loaded();
  ASSERT_NE(GridStateOf(*g).FHToolTip, HWND(0));
  EXPECT_EQ(SendMessage(GridStateOf(*g).FHToolTip, TTM_GETTOOLCOUNT, 0, 0), 1);
}

TEST_F(HintBalloonWindowsTest, TransparencyMakesTheBalloonLayered) {
  struct Case {
    Byte transparency;
    bool layered;
    Byte alpha;
  } cases[] = {{0, false, 0}, {55, true, 200}, {255, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.transparency);
    TProbeVynGrid* g = makeGrid();
    show(form);
    g->Balloon()->SetTransparency(c.transparency);
    g->Balloon()->SetEnable(true);
    ASSERT_NE(GridStateOf(*g).FHToolTip, HWND(0));
    EXPECT_EQ((GetWindowLongW(GridStateOf(*g).FHToolTip, GWL_EXSTYLE) & WS_EX_LAYERED) != 0, c.layered);
    if (c.layered) {
      BYTE alpha = 0;
      DWORD flags = 0;
      ASSERT_TRUE(GetLayeredWindowAttributes(GridStateOf(*g).FHToolTip, nullptr, &alpha, &flags));
      EXPECT_EQ(alpha, c.alpha);
      EXPECT_NE(flags & LWA_ALPHA, 0u);
    }
    form->Free();
    form = nullptr;
  }
}

TEST_F(HintBalloonWindowsTest, TheBalloonGoesWithTheGridsWindowAndComesBackWithIt) {
  TProbeVynGrid* g = makeGrid();
  g->Balloon()->SetEnable(true);
  show(form);
  HWND tip = GridStateOf(*g).FHToolTip;
  ASSERT_TRUE(IsWindow(tip));
  // Losing the parent destroys the grid's window, and the tool tip goes with it.
  g->SetParent(nullptr);  // the window goes
  EXPECT_FALSE(IsWindow(tip));
  EXPECT_FALSE(g->Balloon()->Created);
  g->SetParent(form);
  // A new window for the grid makes a new tool tip, with its tool.
  g->HandleNeeded();
  ASSERT_NE(GridStateOf(*g).FHToolTip, HWND(0));
  EXPECT_TRUE(IsWindow(GridStateOf(*g).FHToolTip));
  EXPECT_EQ(SendMessage(GridStateOf(*g).FHToolTip, TTM_GETTOOLCOUNT, 0, 0), 1);
  // Freeing the grid takes the tool tip along.
  tip = GridStateOf(*g).FHToolTip;
  g->Free();
  EXPECT_FALSE(IsWindow(tip));
}

// ---- The picture of a selection --------------------------------------------------------------------

TEST_F(HintBalloonWindowsTest, SelectionToFormHoldsTheCellsOnePixelLargerOnATranslucentForm) {
  TProbeVynGrid* g = shown(5, 6, 400, 200);
  // The fixed lines are drawn red, so the picture's first column or row is all red only where the
  // range starts at a fixed cell.
  g->SetGridFixedLineColor(clRed);
  for (Integer c = 0; c < 5; ++c)
    for (Integer r = 0; r < 6; ++r) g->SetCells(c, r, u"W" + IntToStr(c) + IntToStr(r));
  repaint(g);
  struct Case {
    const char* name;
    TGridRect range;
    Integer fromCol, toCol, fromRow, toRow;
    bool redLeft, redTop;
  } cases[] = {
      {"one cell", {1, 1, 1, 1}, 1, 1, 1, 1, false, false},
      {"from the fixed cells", {0, 0, 2, 1}, 0, 2, 0, 1, true, true},
      {"right to left", {3, 2, 1, 2}, 1, 3, 2, 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // a is the top-left cell of the range and b the bottom-right.
    const TRect a = g->CellRect(c.fromCol, c.fromRow), b = g->CellRect(c.toCol, c.toRow);
    TFreePtr<TForm> f(g->SelectionToForm(c.range));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Owner(), g);
    EXPECT_FALSE(f->Visible());
    EXPECT_EQ(f->BorderStyle(), TFormBorderStyle::bsNone);
    EXPECT_EQ(f->FormStyle(), TFormStyle::fsStayOnTop);
    EXPECT_TRUE(f->AlphaBlend());
    EXPECT_EQ(f->AlphaBlendValue(), 192);
    // One pixel more than the cells cover: a.Left 64 and b.Right 256 give 193.
    EXPECT_EQ(f->ClientWidth(), b.Right - a.Left + 1);
    EXPECT_EQ(f->ClientHeight(), b.Bottom - a.Top + 1);
    ASSERT_EQ(f->ComponentCount(), 1);
    auto* image = DynCast<TImage>(f->Components(0));
    ASSERT_NE(image, nullptr);
    TCanvas* pic = image->Picture()->Bitmap()->Canvas();
    // The form's only component is an image the size of its client area.
    EXPECT_EQ(image->Picture()->Bitmap()->Width(), f->ClientWidth());
    // Inside, the grid's own pixels one pixel in from the corner cell.
    for (TPoint p : {TPoint{3, 4}, TPoint{10, 8}})
      EXPECT_EQ(static_cast<COLORREF>(ColorToRGB(pic->Pixels(p.X, p.Y))), pixel(g, a.Left + 1 + p.X, a.Top + 1 + p.Y));
    // Whether the picture's first column, or its first row, is red from end to end.
    auto allRed = [&](bool vertical) {
      const Integer n = vertical ? f->ClientHeight() : f->ClientWidth();
      for (Integer i = 0; i < n; ++i)
        if (ColorToRGB(vertical ? pic->Pixels(0, i) : pic->Pixels(i, 0)) != ColorToRGB(clRed)) return false;
      return true;
    };
    EXPECT_EQ(allRed(true), c.redLeft);
    EXPECT_EQ(allRed(false), c.redTop);
  }
}

TEST_F(HintBalloonWindowsTest, SelectionToFormShowsAnOpenEditorsText) {
  TProbeVynGrid* g = shown(5, 6, 400, 200);
  g->SetOptions(g->Options() + goEditing);
  // A click on (2,2) with editing on opens the cell's editor, and the typed text stays in it.
  clickAt(g, TPoint{g->CellRect(2, 2).Left + 5, g->CellRect(2, 2).Top + 5});
  type(u"WWWW");
  pump();
  ASSERT_TRUE(g->EditorMode());
  const TRect cell = g->CellRect(2, 2);
  TFreePtr<TForm> f(g->SelectionToForm(TGridRect{2, 2, 2, 2}));
  TCanvas* pic = DynCast<TImage>(f->Components(0))->Picture()->Bitmap()->Canvas();
  Integer dark = 0;
  for (Integer y = 0; y < cell.Height() - 2; ++y)
    for (Integer x = 0; x < cell.Width() - 2; ++x) {
      const COLORREF p = ColorToRGB(pic->Pixels(x, y));
      // A pixel counts as dark when each channel is below 0x60. More than 20 of them show the
      // editor's text is in the picture.
      dark += GetRValue(p) < 0x60 && GetGValue(p) < 0x60 && GetBValue(p) < 0x60;
    }
  EXPECT_GT(dark, 20);
}

// ---- Version and modified marks --------------------------------------------------------------------

class TVersionedGrid : public TVynStringGrid {
 public:
  using TVynStringGrid::TVynStringGrid;
  // A fixed number. Only the string's leading parts follow it; the text after them stays the same.
  Integer GetVersionNr() const override { return 0x01020304; }
};

TEST_F(HintBalloonWindowsTest, TheVersionStringFollowsTheVersionNumberAndNamesTheDate) {
  TProbeVynGrid* g = makeGrid();
  EXPECT_EQ(g->GetVersionString(), u"5.0.2.0 Nov, 2009");
  // The string is built from GetVersionNr, so a descendant's override changes it.
  const TVynStringGrid* descendant = Create<TVersionedGrid>(form);
  EXPECT_EQ(descendant->GetVersionString(), u"1.2.3.4 Nov, 2009");
}

TEST_F(HintBalloonWindowsTest, ChangingShowModifiedRepaintsOnlyColumnZero) {
  TProbeVynGrid* g = shown(5, 6, 400, 200);
  // Only the cells drawn after the change are kept.
  g->Contents.clear();
  g->ShowModified()->SetColor(clLime);
  pump();
  ASSERT_FALSE(g->Contents.empty());
  // Every cell redrawn is in column 0.
  for (const auto& d : g->Contents) EXPECT_EQ(d.Col, 0) << d.Row;
}

}  // namespace
