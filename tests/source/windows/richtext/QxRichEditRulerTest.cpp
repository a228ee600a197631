// The editor's ruler: its scale painted in inches and centimetres, its
// width from the printer's page, the markers placed from the paragraph's
// indents, and a marker dragged by the mouse writing the indents, snapped
// to the ticks and kept 48 pixels from the right marker.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/SysRoutines.h"
#include "source/windows/foundation/qxTrackIcon.h"
#include "tests/source/windows/richtext/QxRichEditPrintSupport.h"

namespace {

class QxRichEditRulerTest : public QxRichEditPrintFixture {
 protected:
  // A rich edit 400 wide at 96 pixels per inch and a ruler 500 x 25 below
  // it measuring it, with its three markers placed as the editor window
  // places them.
  TqxRulerPanel* ruler(TqxMeasurementUnits Units, TqxRichEditWidth Width = TqxRichEditWidth::rewWindowSize) {
    richEdit = edit(u"尺規的段落");
    richEdit->ScreenPixelsPerInch = 96;
    richEdit->SetMeasurementUnits(Units);
    richEdit->SetEditWidth(Width);
    richEdit->SetGutterWidth(6);
    auto* r = new TqxRulerPanel(form);
    r->SetParent(form);
    r->SetBevelOuter(TBevelCut::bvNone);
    r->SetBounds(10, 220, 500, 25);
    r->RichEdit = richEdit;
    r->RulerRect = TRect{6, 4, r->Width() - 6, r->Height() - 4};
    auto marker = [&](const char16_t* Bitmap) {
      auto* m = new TqxTrackIcon(form);
      m->SetParent(r);
      m->SetBitmapName(Bitmap);
      m->OnEndDrag = TNotifyEvent(r, &TqxRulerPanel::UpdateRulerProp);
      const Integer hw = m->Width() / 2;
      m->SetMinValue(r->RulerRect.Left - hw);
      m->SetMaxValue(r->RulerRect.Right - hw);
      return m;
    };
    r->LeftDragButton = marker(u"qxRulerUp");
    r->RightDragButton = marker(u"qxRulerUp");
    r->FirstLineDragButton = marker(u"qxRulerDown");
    const Integer hw = r->LeftDragButton->Width() / 2;
    r->LeftDragButton->SetLeft(r->LeftDragButton->MinValue());
    r->LeftDragButton->SetTop(r->RulerRect.Bottom - r->LeftDragButton->Height() + 4);
    r->RightDragButton->SetLeft(r->RulerRect.Right - hw);
    r->RightDragButton->SetTop(r->LeftDragButton->Top());
    r->FirstLineDragButton->SetLeft(r->RulerRect.Left - hw + 10);
    r->FirstLineDragButton->SetTop(r->RulerRect.Top - 2);
    show(form);
    return r;
  }
  // The marker dragged by the mouse from its place to Left in the ruler.
  void drag(TqxRulerPanel* r, TqxTrackIcon* m, Integer Left) {
    const TPoint press{r->Left() + m->Left() + 2, r->Top() + m->Top() + 2};
    const TPoint to{press.X + Left - m->Left(), press.Y};
    whenIdle({[&] {
                mouseMove(form, {(press.X + to.X) / 2, press.Y});
              },
              [&] { mouseMove(form, to); }, [&] { mouseUp(form, to); }});
    mouseDown(form, press);
    pump();
  }
  // Black or not at a point of the painted ruler.
  bool black(TqxRulerPanel* r, Integer x, Integer y) { return pixel(r, x, y) == COLORREF(0); }

  richtest::TOpenRichEdit* richEdit = nullptr;
};

TEST_F(QxRichEditRulerTest, TheScaleShowsEightTicksAnInchOrFourACentimetreTheMiddleOneLonger) {
  // The scale runs from x 6 (RulerRect.Left), top 4, bottom 21. A middle
  // tick runs from y 11 to 15, the others from 12 to 13.
  struct Tick {
    Integer X;
    bool Long;
  };
  struct Case {
    const char* Name;
    TqxMeasurementUnits Units;
    std::vector<Tick> Ticks;
    std::vector<Integer> Blank;  // columns without a tick
  } cases[] = {
      // 96 pixels an inch: eighths 12 pixels apart, the half inch at 48.
      {"inches",
       TqxMeasurementUnits::muInches,
       {{6 + 12, false}, {6 + 24, false}, {6 + 48, true}, {6 + 96 + 84, false}, {6 + 288 + 48, true}},
       {6 + 6, 6 + 18, 6 + 30}},
      // 96 / 2.537 pixels a centimetre: quarters at 9.46, 18.92, 28.38.
      {"centimetres",
       TqxMeasurementUnits::muCentimeters,
       {{6 + 9, false}, {6 + 19, true}, {6 + 28, false}, {6 + 38 + 19, true}},
       {6 + 12, 6 + 24, 6 + 48}},
  };
  for (const Case& c : cases) {
    TqxRulerPanel* r = ruler(c.Units);
    pump();
    // With FERROWICK_SHOT_DIR set, the form with the ruler as a PNG there.
    if (const char* dir = std::getenv("FERROWICK_SHOT_DIR")) {
      EXPECT_TRUE(screenshot(form, Utf8ToString(std::string(dir) + "/ruler-" + c.Name + ".png")));
    }
    EXPECT_EQ(pixel(r, 6 + 30, 18), COLORREF(0xFFFFFF)) << c.Name << ": the white scale";
    EXPECT_TRUE(black(r, 100, 5)) << c.Name << ": the black line along its top";
    for (const Tick& t : c.Ticks) {
      EXPECT_TRUE(black(r, t.X, 12)) << c.Name << " at " << t.X;
      EXPECT_TRUE(black(r, t.X, 13)) << c.Name << " at " << t.X;
      EXPECT_FALSE(black(r, t.X, 10)) << c.Name << " at " << t.X;
      EXPECT_EQ(black(r, t.X, 11), t.Long) << c.Name << " at " << t.X;
      EXPECT_EQ(black(r, t.X, 15), t.Long) << c.Name << " at " << t.X;
      EXPECT_FALSE(black(r, t.X, 16)) << c.Name << " at " << t.X;
    }
    for (Integer x : c.Blank) EXPECT_FALSE(black(r, x, 12)) << c.Name << " at " << x;
    delete r;
  }
}

TEST_F(QxRichEditRulerTest, TheScaleIsFramedAndEndsWithTheWindowsOrThePrintersWidth) {
  // Window width 400: (400 - 12) / 96 = 4.04 inches, so the last tick is
  // at 3 7/8 inches (x 378) and none follows at 4 1/8 (x 402).
  TqxRulerPanel* r = ruler(TqxMeasurementUnits::muInches);
  pump();
  EXPECT_TRUE(black(r, 6 + 372, 12));
  EXPECT_FALSE(black(r, 6 + 396, 12));
  // The frame: black inside the top-left edge, the button shadow outside it.
  EXPECT_TRUE(black(r, 6, 10)) << "the left black line";
  EXPECT_TRUE(black(r, 50, 5)) << "the top black line";
  EXPECT_EQ(pixel(r, 5, 10), ColorToRGB(clBtnShadow));
  EXPECT_EQ(pixel(r, 50, 4), ColorToRGB(clBtnShadow));
  EXPECT_EQ(pixel(r, 50, 22), ColorToRGB(clBtnHighlight));
  delete r;

  // The printer's A4 at 100 pixels an inch (827 pixels, 8.269 inches) less
  // one-inch margins: 6.27 inches, so 6 1/4 (x 606) is the last tick, also
  // on a panel wider than that.
  r = ruler(TqxMeasurementUnits::muInches, TqxRichEditWidth::rewPrinterSize);
  r->SetWidth(700);
  pump();
  EXPECT_TRUE(black(r, 6 + 600, 12));
  EXPECT_FALSE(black(r, 6 + 612, 12));
  delete r;
}

TEST_F(QxRichEditRulerTest, UpdateSizeTakesThePrintableWidthOfThePaperInTheRichEditsUnits) {
  struct Case {
    const char* Name;
    TqxMeasurementUnits Units;
    short Paper;
    double Margin;
    Integer Width;
  } cases[] = {
      // A4: 8.269 inches less the margins, times 96, plus 12.
      {"A4, one-inch margins", TqxMeasurementUnits::muInches, DMPAPER_A4, 1.0, 614},
      {"A4, one-centimetre margins", TqxMeasurementUnits::muCentimeters, DMPAPER_A4, 1.0, 730},
      {"Letter, one-inch margins", TqxMeasurementUnits::muInches, DMPAPER_LETTER, 1.0, 636},
      {"Letter, half-inch margins", TqxMeasurementUnits::muInches, DMPAPER_LETTER, 0.5, 732},
  };
  for (const Case& c : cases) {
    TqxRulerPanel* r = ruler(c.Units, TqxRichEditWidth::rewPrinterSize);
    richEdit->SetPrintPageSize(c.Paper);
    richEdit->UpdatePrinter();
    richEdit->PrintMargins()->SetLeft(c.Margin);
    richEdit->PrintMargins()->SetRight(c.Margin);
    r->UpdateSize(richEdit);
    EXPECT_EQ(r->Width(), c.Width) << c.Name;
    EXPECT_EQ(r->RulerRect, (TRect{6, 4, c.Width - 6, 21})) << c.Name;
    for (TqxTrackIcon* m : {r->LeftDragButton, r->RightDragButton, r->FirstLineDragButton})
      EXPECT_EQ(m->MaxValue(), c.Width - 6 - m->Width() / 2) << c.Name;
    delete r;
  }
}

TEST_F(QxRichEditRulerTest, TheMarkersFollowTheParagraphIndents) {
  using O = TqxRichEditParaOption;
  TqxRulerPanel* r = ruler(TqxMeasurementUnits::muInches);
  // First line at half an inch (48 pixels), the next lines a quarter inch
  // further (offset 24), the right indent one inch (96).
  richEdit->SetParaFormat({O::rpoLeftIndent, O::rpoFirstLineIndent, O::rpoRightIndent}, String(), false, 360, 1440,
                          720);
  r->UpdateDragIcons();
  const Integer hw = r->LeftDragButton->Width() / 2;
  EXPECT_EQ(r->FirstLineDragButton->Left(), 6 + 48 - hw);
  EXPECT_EQ(r->LeftDragButton->Left(), 6 + 48 + 24 - hw);
  EXPECT_EQ(r->RightDragButton->Left(), 500 - 96 - r->RightDragButton->Width());
  EXPECT_GT(r->LeftDragButton->MinValue(), 0) << "a limit of 0 would mean none";
}

TEST_F(QxRichEditRulerTest, ADraggedMarkerSnapsToATickKeepsItsDistanceAndWritesTheIndents) {
  // Markers are 9 wide (half 4); their minimum is 2. At 96 pixels an inch
  // a ruler pixel is 15 twips.
  struct Case {
    const char* Name;
    TqxMeasurementUnits Units;
    Integer LeftAt, RightAt;  // the left and the right marker before the drag
    const char* Dragged;      // "left", "right" or "first"
    Integer To;
    Integer Landed;  // the dragged marker's place after the drop
    LONG Start, Offset, Right;
  } cases[] = {
      // Centre 104 is 1.08 inches: down to 1 inch, placed at 96 + 1.
      {"left marker, inches", TqxMeasurementUnits::muInches, 2, 490, "left", 100, 97, 0, (97 - 2) * 15, 0},
      // Centre 104 is 2.75 cm: down to 2.5 cm (94.6 pixels), placed at 96.
      {"left marker, centimetres", TqxMeasurementUnits::muCentimeters, 2, 490, "left", 100, 96, 0, (96 - 2) * 15, 0},
      // The left marker 48 pixels short of the right one (at 205 after
      // snapping) at most.
      {"left marker against the right one", TqxMeasurementUnits::muInches, 2, 200, "left", 190, 205 - 48, 0,
       (205 - 48 - 2) * 15, 0},
      // Centre 224 is 2.33 inches, down to 2.25 (217); the left marker is
      // at 205 (2.125 inches), so the right one goes back to 205 + 48. The
      // right indent is the distance to the edit's width less its gutter
      // (400 + 4 - 6 - 4).
      {"right marker too near the left one", TqxMeasurementUnits::muInches, 200, 490, "right", 220, 253, 0, 0,
       (394 - 253) * 15},
      // The first-line marker no further than 48 short of the right one
      // (at 301 after snapping): 253.
      {"first-line marker against the right one", TqxMeasurementUnits::muInches, 2, 300, "first", 280, 253,
       (253 - 2) * 15, -(253 - 2) * 15, 0},
  };
  for (const Case& c : cases) {
    TqxRulerPanel* r = ruler(c.Units);
    r->LeftDragButton->SetLeft(c.LeftAt);
    r->RightDragButton->SetLeft(c.RightAt);
    r->FirstLineDragButton->SetLeft(2);
    TqxTrackIcon* m = std::string(c.Dragged) == "left"    ? r->LeftDragButton
                      : std::string(c.Dragged) == "right" ? r->RightDragButton
                                                          : r->FirstLineDragButton;
    drag(r, m, c.To);
    EXPECT_EQ(m->Left(), c.Landed) << c.Name;
    const PARAFORMAT2 f = [&] {
      PARAFORMAT2 p;
      richEdit->GetParaFormat(p);
      return p;
    }();
    EXPECT_EQ(f.dxStartIndent, c.Start) << c.Name;
    EXPECT_EQ(f.dxOffset, c.Offset) << c.Name;
    EXPECT_EQ(f.dxRightIndent, c.Right) << c.Name;
    delete r;
  }
}

}  // namespace
