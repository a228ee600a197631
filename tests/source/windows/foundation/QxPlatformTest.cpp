// Drawing routines seen through the recording DC and pixels, window and key
// routines through the headless window layer, themes, versions and the
// small integer routines.
#include <gtest/gtest.h>

#include <array>

#include "QxTestSupport.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/QxPlatform.h"

namespace {

// A canvas on a recording DC that also draws.
class RecordingCanvas {
 public:
  // The canvas is created first and then handed the recording DC as its handle, so every drawing
  // call made through the canvas is both recorded and drawn onto the DC's pixels.
  RecordingCanvas(Integer w = 200, Integer h = 100) : dc_(CreateRecordingDC(w, h, true)) {
    canvas_ = Create<TCanvas>();
    canvas_->SetHandle(dc_);
  }
  // The canvas is freed before the DC is deleted, so the canvas is released while the handle it
  // holds still exists.
  ~RecordingCanvas() {
    canvas_->Free();
    DeleteDC(dc_);
  }
  TCanvas* operator->() const { return canvas_; }
  TCanvas* get() const { return canvas_; }
  HDC dc() const { return dc_; }
  // The recorded calls named Call, as "Call(args)" texts.
  std::vector<TGdiRecord> Calls(const std::string& call) const {
    // Records are filtered in recording order, so index 0 of the result is the first call of that
    // name and later indexes follow it.
    std::vector<TGdiRecord> out;
    for (const TGdiRecord& r : GetRecordedCalls(dc_))
      if (r.Call == call) out.push_back(r);
    return out;
  }
  // Dropping the records lets a test check only the calls made after this point while the pixels
  // drawn so far stay on the DC.
  void Clear() { ClearRecordedCalls(dc_); }

 private:
  HDC dc_;
  TCanvas* canvas_;
};

// The drawing DrawText call (not a measurement).
TGdiRecord DrawnText(const RecordingCanvas& c) {
  // Argument 4 of a DrawTextW record is the format; a call carrying DT_CALCRECT only measures, so
  // it is skipped. With no drawing call an empty record comes back, whose empty Args fail the size
  // assertion in the caller.
  for (const TGdiRecord& r : c.Calls("DrawTextW"))
    if (!(r.Args[4] & DT_CALCRECT)) return r;
  return {};
}

// A windowed control that notes the state of Shift whenever a key comes.
class TKeyProbe : public TCustomControl {
  DECLARE_CLASS(TKeyProbe, TCustomControl)
 public:
  explicit TKeyProbe(TComponent* AOwner) : TCustomControl(AOwner) {}
  std::vector<std::pair<UINT, bool>> Seen;  // message, Shift held

 protected:
  // Shift is read with GetKeyState's 0x80 bit while each key message is handled, before the base
  // class sees it, so the state noted is the one current at delivery rather than at posting.
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_KEYDOWN || Message.Msg == WM_KEYUP)
      Seen.emplace_back(Message.Msg, (GetKeyState(VK_SHIFT) & 0x80) != 0);
    TCustomControl::WndProc(Message);
  }
};
IMPLEMENT_CLASS(TKeyProbe, TCustomControl)

// Panels publishing DisableThemes.
class TThemedPanel : public TPanel {
  DECLARE_CLASS(TThemedPanel, TPanel)
 public:
  explicit TThemedPanel(TComponent* AOwner) : TPanel(AOwner) {}
  // The field is published below, so it shows in the class's property information; the plain
  // TPanel objects in the tests stand for parents that have no such property.
  bool DisableThemes = false;
};
void PublishThemedPanel(TClassInfo& ci) {
  TClassBuilder<TThemedPanel> b(ci);
  b.Property(u"DisableThemes", &TThemedPanel::DisableThemes);
}
IMPLEMENT_CLASS_WITH(TThemedPanel, TPanel, PublishThemedPanel)

class ThemeScheme {
 public:
  // Setting the scheme in the constructor and clearing it to nullopt in the destructor keeps a
  // scheme from leaking into later tests, even when an expectation fails.
  explicit ThemeScheme(TThemeScheme s) { SetThemeScheme(s); }
  ~ThemeScheme() { SetThemeScheme(std::nullopt); }
};

}  // namespace

// Each case draws one text into the cell and checks the drawing DrawText call. With cell
// {10,20,110,80}, Left 2 and Top 1, left alignment gives {12,21,110,79}: left moved by Left, top
// by Top, bottom drawn in by Top. Right alignment moves the right edge instead, to 108. Centred,
// Left 5 gives a left edge of 12 but Left 3 gives 10.
TEST(QxDrawing, CellTextMapsAlignmentAndFlagsOntoDrawText) {
  constexpr UINT kBase = DT_NOPREFIX | DT_EXPANDTABS;
  struct Case {
    TRect Cell;
    Integer Left, Top, Alignment, Flags;
    TRect TextRect;
    UINT Format;
  } cases[] = {
      {{10, 20, 110, 80}, 2, 1, 0, 0, {12, 21, 110, 79}, DT_LEFT | kBase},
      {{10, 20, 110, 80}, 2, 1, 1, 0, {12, 21, 108, 79}, DT_RIGHT | kBase},
      {{10, 20, 110, 80}, 5, 1, 2, 0, {12, 21, 110, 79}, DT_CENTER | kBase},
      {{10, 20, 110, 80}, 3, 1, 2, 0, {10, 21, 110, 79}, DT_CENTER | kBase},
      {{10, 20, 110, 80}, 2, 1, 0, qxdtShowPrefix, {12, 21, 110, 79}, DT_EXPANDTABS},
      {{10, 20, 110, 80}, 2, 1, 0, qxdtWordWrap, {12, 21, 110, 79}, DT_WORDBREAK | kBase},
      // One text line high: word wrap is dropped.
      {{10, 20, 110, 36}, 2, 1, 0, qxdtWordWrap, {12, 21, 110, 35}, kBase},
      {{10, 20, 110, 80}, 2, 1, 0, qxdtWordWrap | qxdtEndEllipsis, {12, 21, 110, 79}, DT_END_ELLIPSIS | kBase},
      {{10, 20, 110, 80}, 2, 1, 1, qxdtVCenter, {12, 21, 108, 79}, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | kBase},
  };
  // A fresh canvas per case keeps earlier records out of DrawnText's search.
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    qxDrawCellText(canvas.get(), c.Cell, c.Left, c.Top, u"客戶 Name", c.Alignment, c.Flags);
    const TGdiRecord text = DrawnText(canvas);
    ASSERT_EQ(text.Args.size(), 5u);
    EXPECT_EQ((TRect{text.Args[0], text.Args[1], text.Args[2], text.Args[3]}), c.TextRect)
        << "alignment " << c.Alignment << " flags " << c.Flags;
    EXPECT_EQ(static_cast<UINT>(text.Args[4]), c.Format) << "alignment " << c.Alignment << " flags " << c.Flags;
    EXPECT_EQ(text.Text, u"客戶 Name");
    // The background mode is the one recorded at the DrawText call, so text drawing leaves
    // whatever is under it.
    EXPECT_EQ(text.BkMode, TRANSPARENT);
  }
}

// The one-line test answers as a blank measured by DrawText would, for
// several fonts, with and without the external leading, around the limit.
TEST(QxDrawing, OneLineTestAgreesWithAMeasuredBlank) {
  struct Font {
    const char16_t* Name;
    Integer Height;
    bool Bold;
  } fonts[] = {{u"Tahoma", 8, false}, {u"Tahoma", 14, true}, {u"新細明體", 12, false}, {u"Arial", 20, false}};
  for (const Font& f : fonts) {
    RecordingCanvas canvas;
    canvas->Font()->SetName(f.Name);
    canvas->Font()->SetSize(f.Height);
    if (f.Bold) canvas->Font()->SetStyle({TFontStyle::fsBold});
    // Measuring once through the canvas puts its font into use on the DC before the raw DC calls
    // below read metrics from it.
    canvas->TextHeight(u"x");
    HDC dc = canvas->Handle();
    for (UINT format : {UINT(DT_WORDBREAK | DT_NOPREFIX), UINT(DT_WORDBREAK | DT_EXTERNALLEADING)}) {
      // A rectangle 100 wide and 0 high; DT_CALCRECT widens its bottom to the height of one line
      // of a blank in the current font.
      RECT blank{0, 0, 100, 0};
      DrawTextW(dc, u" ", 1, &blank, format | DT_CALCRECT);
      // For example, a blank 13 high with a system border of 1 gives a limit of 13 + 2 + 3 = 18,
      // so heights 16 to 18 count as one line and 19 and 20 do not.
      const Integer limit = (blank.Bottom - blank.Top) + 2 * GetSystemMetrics(SM_CYBORDER) + 3;
      for (Integer h = limit - 2; h <= limit + 2; ++h)
        EXPECT_EQ(qxFitsOneLine(dc, TRect{0, 0, 100, h}, format), h <= limit)
            << StringToUtf8(f.Name) << " " << f.Height << " height " << h << " format " << format;
    }
  }
}

// The recording DC starts white. A solid yellow brush fills the whole cell in one FillRect, and
// (58,6) lies inside the cell, right of the text. With a clear brush and qxdtKeepBackground
// nothing is filled, (58,31) stays white, and the brush comes back solid.
TEST(QxDrawing, CellTextFillsTheCellUnlessAskedToKeepTheBackground) {
  RecordingCanvas canvas;
  canvas->Brush()->SetColor(clYellow);
  qxDrawCellText(canvas.get(), {5, 5, 60, 25}, 2, 2, u"x", 0, 0);
  ASSERT_EQ(canvas.Calls("FillRect").size(), 1u);
  EXPECT_EQ(canvas.Calls("FillRect")[0].ToString(), "FillRect(5,5,60,25)");
  EXPECT_EQ(GetPixel(canvas.dc(), 58, 6), ColorToRGB(clYellow));
  canvas.Clear();
  canvas->Brush()->SetStyle(TBrushStyle::bsClear);
  qxDrawCellText(canvas.get(), {5, 30, 60, 50}, 2, 2, u"x", 0, qxdtKeepBackground);
  EXPECT_TRUE(canvas.Calls("FillRect").empty());
  EXPECT_EQ(canvas->Brush()->Style(), TBrushStyle::bsSolid);
  EXPECT_EQ(GetPixel(canvas.dc(), 58, 31), 0xFFFFFFu);
}

// Right alignment with Left 2 in a cell 60 wide puts the text's right edge at 58. Ink past column
// 57 would reach into the last two columns, and ink no further than column 40 would mean the text
// was not pushed right.
TEST(QxDrawing, RightAlignedTextInkEndsBeforeTheLastTwoColumns) {
  RecordingCanvas canvas(100, 30);
  canvas->Brush()->SetColor(clWhite);
  canvas->Font()->SetColor(clBlack);
  qxDrawCellText(canvas.get(), {0, 0, 60, 20}, 2, 2, u"WWW", 1, 0);
  Integer rightmost = -1;
  for (Integer x = 0; x < 60; ++x)
    for (Integer y = 0; y < 20; ++y)
      if (GetPixel(canvas.dc(), x, y) != 0xFFFFFFu) rightmost = std::max(rightmost, x);
  EXPECT_GT(rightmost, 40);
  EXPECT_LE(rightmost, 57);
}

// In the table a down button moves every dot one pixel right and down, from (3,7) to (4,8), with
// dots 4 apart. NoEdge drops DrawEdge but keeps the dots. NoFill with csPaintCopy records a
// different flag value from the plain down case.
TEST(QxDrawing, ButtonEdgeFlagsAndDotsFollowStateAndPaintCopy) {
  const TControlState copy{TControlStateItem::csPaintCopy};
  struct Case {
    TButtonState State;
    bool NoEdge, NoFill;
    TControlState Paint;
    std::string Edge;  // empty: no edge
    std::vector<std::string> Dots;
  } cases[] = {
      {TButtonState::bsUp, false, false, {}, "DrawEdge(0,0,16,16,5,2063)",
       {"PatBlt(3,7,2,2,66)", "PatBlt(7,7,2,2,66)", "PatBlt(11,7,2,2,66)"}},
      {TButtonState::bsDown, false, false, {}, "DrawEdge(0,0,16,16,5,18447)",
       {"PatBlt(4,8,2,2,66)", "PatBlt(8,8,2,2,66)", "PatBlt(12,8,2,2,66)"}},
      {TButtonState::bsDown, false, true, copy, "DrawEdge(0,0,16,16,5,15)",
       {"PatBlt(4,8,2,2,66)", "PatBlt(8,8,2,2,66)", "PatBlt(12,8,2,2,66)"}},
      {TButtonState::bsUp, true, false, {}, "",
       {"PatBlt(3,7,2,2,66)", "PatBlt(7,7,2,2,66)", "PatBlt(11,7,2,2,66)"}},
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    qxDrawButtonEdge(canvas.get(), {0, 0, 16, 16}, c.State, c.NoEdge, c.NoFill, c.Paint);
    const auto edges = canvas.Calls("DrawEdge");
    EXPECT_EQ(edges.empty() ? std::string() : edges[0].ToString(), c.Edge);
    std::vector<std::string> dots;
    for (const TGdiRecord& r : canvas.Calls("PatBlt")) dots.push_back(r.ToString());
    EXPECT_EQ(dots, c.Dots);
  }
  // A tiny button still gets dots of one pixel.
  RecordingCanvas small;
  qxDrawButtonEdge(small.get(), {0, 0, 4, 4}, TButtonState::bsUp, true, false, {});
  EXPECT_EQ(small.Calls("PatBlt").at(1).ToString(), "PatBlt(1,1,1,1,66)");
}

// In the table pressing shows only when the button is enabled and not painted as a copy: pressed
// with csPaintCopy records the same state as unpressed. Disabled records the same state with or
// without the copy flag.
TEST(QxDrawing, ComboButtonStatesFollowPressedEnabledAndPaintCopy) {
  const TControlState copy{TControlStateItem::csPaintCopy};
  struct Case {
    bool Pressed, Enabled;
    TControlState Paint;
    Integer State;
  } cases[] = {{false, true, {}, 0x5},   {true, true, {}, 0x4205}, {true, true, copy, 0x5},
               {true, false, {}, 0x105}, {false, false, copy, 0x105}};
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    qxDrawComboButton(canvas.get(), {1, 2, 18, 20}, c.Pressed, c.Enabled, c.Paint);
    ASSERT_EQ(canvas.Calls("DrawFrameControl").size(), 1u);
    EXPECT_EQ(canvas.Calls("DrawFrameControl")[0].ToString(),
              "DrawFrameControl(1,2,18,20,3," + std::to_string(c.State) + ")");
  }
}

// Brush style, pen colour and text colour are set to unusual values first, so a routine that
// changed any of them without restoring would be caught. Under LAYOUT_RTL the recorded focus
// rectangle has its left and right swapped.
TEST(QxDrawing, FocusFrameRestoresTheCanvasAndMirrorsOnRightToLeft) {
  for (bool rtl : {false, true}) {
    RecordingCanvas canvas;
    if (rtl) SetLayout(canvas.dc(), LAYOUT_RTL);
    canvas->Brush()->SetStyle(TBrushStyle::bsDiagCross);
    canvas->Pen()->SetColor(clRed);
    SetTextColor(canvas->Handle(), RGB(1, 2, 3));
    qxDrawFocusFrame(canvas.get(), {10, 10, 50, 30});
    EXPECT_EQ(canvas->Brush()->Style(), TBrushStyle::bsDiagCross);
    EXPECT_EQ(canvas->Pen()->Color(), clRed);
    EXPECT_EQ(GetTextColor(canvas->Handle()), RGB(1, 2, 3));
    const auto outline = canvas.Calls("Rectangle");
    ASSERT_EQ(outline.size(), 1u);
    // The outline is drawn in the highlight colour with a null brush, so only its border is inked.
    EXPECT_EQ(outline[0].PenColor, ColorToRGB(clHighlight));
    EXPECT_EQ(outline[0].BrushStyle, BS_NULL);
    const auto focus = canvas.Calls("DrawFocusRect");
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0].ToString(), rtl ? "DrawFocusRect(50,10,10,30)" : "DrawFocusRect(10,10,50,30)");
    EXPECT_EQ(focus[0].TextColor, ColorToRGB(clHighlight));
  }
}

TEST(QxDrawing, ThemedElementDrawsOnlyWithThemesOn) {
  // The optional holds exactly one scheme for the lambda's run; its destructor resets the scheme
  // before the next call.
  auto countInk = [](bool themed) {
    std::optional<ThemeScheme> scheme;
    if (themed) scheme.emplace(TThemeScheme::NormalColor);
    else scheme.emplace(TThemeScheme::Off);
    RecordingCanvas canvas(60, 40);
    qxDrawThemedElement(false, true, {10, 10, 40, 30}, canvas.get());
    Integer ink = 0, outside = 0;
    for (Integer x = 0; x < 60; ++x)
      for (Integer y = 0; y < 40; ++y) {
        if (GetPixel(canvas.dc(), x, y) == 0xFFFFFFu) continue;
        // The element's rectangle {10,10,40,30} grown by 3 on each side gives x 7 to 42 and y 7 to
        // 32; ink anywhere else is counted as outside.
        const bool inGrown = x >= 7 && x < 43 && y >= 7 && y < 33;
        (inGrown ? ink : outside)++;
      }
    EXPECT_EQ(outside, 0);
    return ink;
  };
  EXPECT_EQ(countInk(false), 0);
  EXPECT_GT(countInk(true), 0);
}

TEST(QxIntegers, SmallRoutines) {
  EXPECT_EQ(qxRectWidth({3, 4, 10, 20}), 7);
  EXPECT_EQ(qxRectHeight({3, 4, 10, 20}), 16);
  EXPECT_EQ(qxMin(3, -2), -2);
  EXPECT_EQ(qxMax(3, -2), 3);
  EXPECT_EQ(qxClamp(-5, 0, 10), 0);
  EXPECT_EQ(qxClamp(15, 0, 10), 10);
  EXPECT_EQ(qxClamp(7, 0, 10), 7);
  // The expectations agree with value x ppi / 96 rounded down: 77 x 120 / 96 = 96.25 gives 96, 27
  // x 120 / 96 = 33.75 gives 33, and 10 x 144 / 96 = 15.
  EXPECT_EQ(qxScaleByPPI(77, 120), 96);
  EXPECT_EQ(qxScaleByPPI(27, 120), 33);
  EXPECT_EQ(qxScaleByPPI(10, 144), 15);
  EXPECT_TRUE(qxHighBit(0x80));
  EXPECT_FALSE(qxHighBit(0x7F));
  // 0x181 has bit 0x80 set, so bits above the low byte do not hide it.
  EXPECT_TRUE(qxHighBit(0x181));
}

TEST(QxKeys, TypingKeysAreEditingAndCharacterKeys) {
  // Each failing key code is streamed into the message, so a failure names the key at fault.
  for (Word k : {8, 32, 46, 48, 57, 65, 90, 96, 105, 111, 146, 186, 222}) EXPECT_TRUE(qxIsTypingKey(k)) << k;
  for (Word k : {9, 13, 27, 33, 37, 38, 39, 40, 45, 112, 123, 144, 145}) EXPECT_FALSE(qxIsTypingKey(k)) << k;
}

TEST(QxVersions, VistaAndCommonControlsFollowTheProfile) {
  // The guard restores the profile afterwards, so the changes made by the cases stay in this test.
  TSystemProfileGuard guard;
  // The default profile: Windows XP with comctl32 6.0.
  EXPECT_FALSE(qxIsVistaOrLater());
  EXPECT_FALSE(qxIsComCtl582OrLater());
  EXPECT_TRUE(qxIsComCtl471OrLater());
  struct Case {
    DWORD Major, Minor;
    Word ComCtlMajor, ComCtlMinor;
    bool Vista, ComCtl582, ComCtl471;
  } cases[] = {{6, 1, 6, 10, true, true, true},   {6, 0, 5, 82, true, true, true},    {6, 0, 5, 81, true, false, true},
               {5, 1, 6, 0, false, false, true},  {4, 0, 6, 0, false, false, true},   {10, 0, 6, 10, true, true, true},
               {5, 1, 4, 71, false, false, true}, {5, 1, 4, 70, false, false, false}, {6, 1, 4, 72, true, false, true},
               {6, 1, 3, 90, true, false, false}, {5, 0, 5, 0, false, false, true}};
  for (const Case& c : cases) {
    SystemProfile().MajorVersion = c.Major;
    SystemProfile().MinorVersion = c.Minor;
    // Only the comctl32.dll entry is changed; other modules in the profile keep their versions.
    for (TModuleVersion& m : SystemProfile().Modules)
      if (m.Name == u"comctl32.dll") {
        m.Major = c.ComCtlMajor;
        m.Minor = c.ComCtlMinor;
      }
    const std::string at = std::to_string(c.Major) + "." + std::to_string(c.Minor) + " comctl " +
                           std::to_string(c.ComCtlMajor) + "." + std::to_string(c.ComCtlMinor);
    EXPECT_EQ(qxIsVistaOrLater(), c.Vista) << at;
    EXPECT_EQ(qxIsComCtl582OrLater(), c.ComCtl582) << at;
    EXPECT_EQ(qxIsComCtl471OrLater(), c.ComCtl471) << at;
  }
}

class QxWindows : public QxFixture {};

TEST_F(QxWindows, PostedKeysCarryTheExtraKeyAndTheTableComesBack) {
  TForm* form = newForm();
  auto* probe = new TKeyProbe(form);
  probe->SetParent(form);
  probe->SetBounds(10, 10, 50, 20);
  show(form);
  std::array<BYTE, 256> before{};
  // Snapshots of the whole 256-byte key table taken around the post show that posting leaves it
  // exactly as it was.
  GetKeyboardState(before.data());
  qxPostKeyWithShift(probe->Handle(), 'A', VK_SHIFT);
  std::array<BYTE, 256> after{};
  GetKeyboardState(after.data());
  EXPECT_EQ(after, before);
  pump();
  // Both messages saw Shift held while they were handled, yet after pumping Shift is no longer
  // down.
  EXPECT_EQ(probe->Seen, (std::vector<std::pair<UINT, bool>>{{WM_KEYDOWN, true}, {WM_KEYUP, true}}));
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x80);
}

TEST_F(QxWindows, LButtonUpGoesToTheControlHoldingTheButton) {
  TForm* form = newForm();
  auto* left = new TPanel(form);
  left->SetParent(form);
  left->SetBounds(0, 0, 100, 100);
  auto* right = new TPanel(form);
  right->SetParent(form);
  right->SetBounds(120, 0, 100, 100);
  show(form);
  // Called before any button is held.
  qxPostLButtonUp();  // nothing held: nothing posted
  MessageSpy spy(right);
  mouseDown(right, {10, 10});
  EXPECT_TRUE(right->ControlState().Contains(TControlStateItem::csLButtonDown));
  // Clearing the spy keeps the mouse-down's own messages out of the count, so only what
  // qxPostLButtonUp caused is checked.
  spy.Clear();
  qxPostLButtonUp();
  pump();
  EXPECT_EQ(spy.Only({WM_LBUTTONUP}).size(), 1u);
  EXPECT_FALSE(right->ControlState().Contains(TControlStateItem::csLButtonDown));
}

TEST_F(QxWindows, ThemesActiveReadsDisableThemesUpToTheGrandparent) {
  // The chain is outer (publishes) > middle (plain) > inner (publishes) > leaf (plain). With
  // themes on, a null control answers true.
  ThemeScheme on(TThemeScheme::NormalColor);
  TForm* form = newForm();
  auto* outer = new TThemedPanel(form);
  outer->SetParent(form);
  auto* middle = new TPanel(form);
  middle->SetParent(outer);
  auto* inner = new TThemedPanel(form);
  inner->SetParent(middle);
  auto* leaf = new TPanel(form);
  leaf->SetParent(inner);
  EXPECT_TRUE(qxThemesActive(nullptr));
  EXPECT_TRUE(qxThemesActive(leaf));
  outer->DisableThemes = true;
  EXPECT_FALSE(qxThemesActive(middle));  // the parent publishes it
  // Although outer still disables themes, leaf answers true: its parent inner publishes the
  // property as false.
  EXPECT_TRUE(qxThemesActive(leaf));     // the parent (inner) publishes it, False
  inner->DisableThemes = true;
  EXPECT_FALSE(qxThemesActive(leaf));
  // A control's own DisableThemes counts too: inner answers false for itself.
  EXPECT_FALSE(qxThemesActive(inner));
  // With the scheme off, leaf answers false though no control disables themes; this guard is
  // destroyed before the one above, and both leave the scheme cleared.
  ThemeScheme off(TThemeScheme::Off);
  inner->DisableThemes = false;
  EXPECT_FALSE(qxThemesActive(leaf));
}

TEST_F(QxWindows, OwnersDesigningClipChildrenAndChildrenOutsideTheClient) {
  TForm* form = newForm(200, 100);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(0, 0, 100, 50);
  auto* edit = new TEdit(panel);
  edit->SetParent(panel);
  edit->SetBounds(10, 10, 50, 20);
  show(form);
  EXPECT_EQ(qxOwnerForm(edit), form);
  EXPECT_EQ(qxOwnerForm(form), form);
  EXPECT_EQ(qxOwnerFormOrFrame(edit), form);
  EXPECT_EQ(qxOwnerForm(nullptr), nullptr);
  // An owner-less component has no form above it, so the lookup ends in nullptr.
  auto loose = qxtest::Make<TComponent>(nullptr);
  EXPECT_EQ(qxOwnerForm(loose.get()), nullptr);
  EXPECT_FALSE(qxIsDesigning(edit));
  // Marking only the form as designing is enough for qxIsDesigning to answer true for the edit
  // placed inside it.
  form->SetDesigning(true, false);
  EXPECT_TRUE(qxIsDesigning(edit));

  SetWindowLong(panel->Handle(), GWL_STYLE, GetWindowLong(panel->Handle(), GWL_STYLE) | WS_CLIPCHILDREN);
  qxClearClipChildren(panel);
  EXPECT_EQ(GetWindowLong(panel->Handle(), GWL_STYLE) & WS_CLIPCHILDREN, 0);

  EXPECT_FALSE(qxHasChildOutsideClient(panel));
  // A left of -5 puts part of the edit beyond the panel's client area; once the edit is hidden it
  // no longer counts.
  edit->SetLeft(-5);
  EXPECT_TRUE(qxHasChildOutsideClient(panel));
  edit->SetVisible(false);
  EXPECT_FALSE(qxHasChildOutsideClient(panel));
  EXPECT_FALSE(qxHasChildOutsideClient(nullptr));
  TRect work;
  qxGetWorkArea(work);
  EXPECT_EQ(work, Screen->WorkAreaRect());
}
