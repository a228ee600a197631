// The track-bar picker: its settings and the track bar's clamping, the
// text and the position each way, Up and Down at the bounds, the drag on
// the edit against PageSize, and the track bar in the window.
#include <gmock/gmock.h>
#include <climits>

#include "EditorsFixture.h"
#include "gridlib/editors/VynTrackBarDropDown.h"
#include "platform/core/Layout.h"
#include "platform/ui/ComCtrls.h"

namespace {

class TrackBarDropDownTest : public EditorsFixture {
 protected:
  // Places a fresh track-bar drop-down on the fixture's form, focuses it and pumps messages, so
  // that key(), type() and the mouse helpers reach this control.
  TVynTrackBarDropDown* picker() {
    auto* p = onForm<TVynTrackBarDropDown>();
    p->SetFocus();
    pump();
    return p;
  }
  static std::string shown(TVynTrackBarDropDown* p) { return Text(p->GetText()); }
};

TEST_F(TrackBarDropDownTest, ANewPickerShowsZeroAndTakesNoTyping) {
  TVynTrackBarDropDown* p = picker();
  EXPECT_EQ(p->Min(), 0);
  EXPECT_EQ(p->Max(), 10);
  EXPECT_EQ(p->Position(), 0);
  EXPECT_EQ(p->PageSize(), 2);
  EXPECT_EQ(p->Frequency(), 1);
  EXPECT_FALSE(p->EditorEnabled());
  EXPECT_TRUE(p->DropDownEnabled());
  EXPECT_TRUE(p->ForceShadow());
  EXPECT_FALSE(p->DropDownHeader()->Visible());
  EXPECT_FALSE(p->DropDownFooter()->Visible());
  EXPECT_EQ(shown(p), "0");
  // The editor is disabled by default, as checked above, so typing "7" changes neither the text
  // nor the position.
  type(u"7");
  EXPECT_EQ(shown(p), "0");
  EXPECT_EQ(p->Position(), 0);
}

TEST_F(TrackBarDropDownTest, TheTrackBarsClampingWinsAndEveryMoveIsShownAndTold) {
  TVynTrackBarDropDown* p = picker();
  std::vector<std::string> told;
  auto probe = OnEvent(p->OnTrackChange, [&](TObject*) { told.push_back(shown(p)); });
  struct Step {
    const char* Name;
    std::function<void()> Do;
    Integer Min, Max, Position;
    const char* Shown;
    bool Told;
  };
  // All steps share one picker, and each starts from the state the previous one left. For example,
  // "Max below Min" starts at Min 4, Max 6, position 6 and expects the position to fall back to
  // Min, 4.
  const Step steps[] = {
      {"within the range", [&] { p->SetPosition(7); }, 0, 10, 7, "7", true},
      {"above Max", [&] { p->SetPosition(15); }, 0, 10, 10, "10", true},
      {"below Min", [&] { p->SetPosition(-3); }, 0, 10, 0, "0", true},
      {"the same position again", [&] { p->SetPosition(0); }, 0, 10, 0, "0", false},
      {"Min above the position drags it up", [&] { p->SetMin(4); }, 4, 10, 4, "4", true},
      {"Max below the position drags it down", [&] { p->SetPosition(9), p->SetMax(6); }, 4, 6, 6, "6", true},
      {"Max below Min: the position is Min", [&] { p->SetMax(2); }, 4, 2, 4, "4", true},
      {"negative ranges", [&] { p->SetMin(-20), p->SetMax(-10), p->SetPosition(-15); }, -20, -10, -15, "-15", true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Name);
    // Cleared per step so that Told reflects only this step's events. Setting 0 when the position
    // is already 0 must raise none.
    told.clear();
    s.Do();
    EXPECT_EQ(p->Min(), s.Min);
    EXPECT_EQ(p->Max(), s.Max);
    EXPECT_EQ(p->Position(), s.Position);
    EXPECT_EQ(p->TrackBar()->Position(), s.Position);
    EXPECT_EQ(shown(p), s.Shown);
    EXPECT_EQ(!told.empty(), s.Told);
    if (!told.empty()) {
      // The handler records the text it sees, so a match shows the edit was updated before
      // OnTrackChange fired.
      EXPECT_EQ(told.back(), s.Shown) << "the text is written before the event";
    }
  }
  p->SetFrequency(3);
  p->SetPageSize(5);
  EXPECT_EQ(p->TrackBar()->Frequency(), 3);
  EXPECT_EQ(p->TrackBar()->PageSize(), 5);
}

TEST_F(TrackBarDropDownTest, AnIntegerTextMovesThePositionAndAnyOtherTextLeavesIt) {
  TVynTrackBarDropDown* p = picker();
  p->SetPosition(3);
  struct Case {
    const char* Text;
    Integer Position;
    const char* Shown;
  } cases[] = {
      {"7", 7, "7"},    {"-2", 0, "0"},  // clamped by the track bar, and shown so
      {"12", 10, "10"}, {"abc", 10, "abc"}, {"4.5", 10, "4.5"}, {"99999999999", 10, "99999999999"},
      {"", 0, "0"},  // the numeric edit's empty text is "0"
      {"5", 5, "5"},
  };
  // Cases run in order on one picker. Text that is not read as an integer stays in the edit and
  // keeps the previous position, which is 10 after "12". An empty text resets both to 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    p->SetText(Str(c.Text));
    EXPECT_EQ(p->Position(), c.Position);
    EXPECT_EQ(shown(p), c.Shown);
  }
  // Typed with the editor enabled: a digit moves it, an emptied edit does not.
  p->SetEditorEnabled(true);
  p->SelectAll();
  type(u"8");
  EXPECT_EQ(p->Position(), 8);
  // Backspace after typing "8" empties the edit but keeps the position at 8, unlike SetText("")
  // above, which gives 0.
  key(VK_BACK);
  EXPECT_EQ(shown(p), "");
  EXPECT_EQ(p->Position(), 8);
}

TEST_F(TrackBarDropDownTest, UpAndDownStepByFrequencyWithinTheRangeWhileTheEditorIsDisabled) {
  struct Case {
    const char* Name;
    Integer Min, Max, Frequency, From;
    Word Key;
    Integer To;
  } cases[] = {
      {"Up lowers", 0, 10, 1, 5, VK_UP, 4},
      {"Down raises", 0, 10, 1, 5, VK_DOWN, 6},
      {"Up at Min stays", 0, 10, 1, 0, VK_UP, 0},
      {"Down at Max stays", 0, 10, 1, 10, VK_DOWN, 10},
      {"Up by 3", 0, 10, 3, 5, VK_UP, 2},
      {"Up by 3 past Min stays", 0, 10, 3, 2, VK_UP, 2},
      {"Down by 3 onto Max", 0, 10, 3, 7, VK_DOWN, 10},
      {"Down by 3 past Max stays", 0, 10, 3, 8, VK_DOWN, 8},
      {"Down near the integer limit stays", INT_MIN, INT_MAX, 2, INT_MAX - 1, VK_DOWN, INT_MAX - 1},
      {"Up near the integer limit stays", INT_MIN, INT_MAX, 2, INT_MIN + 1, VK_UP, INT_MIN + 1},
      {"a huge step down", INT_MIN, INT_MAX, INT_MAX, 0, VK_DOWN, INT_MAX},
      {"a huge step up", INT_MIN, INT_MAX, INT_MAX, 0, VK_UP, -INT_MAX},
  };
  // Up lowers the position and Down raises it, by Frequency. A step that would pass a bound leaves
  // the position where it was instead of clamping. For example, 2 up by 3 stays 2, and INT_MAX-1
  // down by 2 stays put. A step of INT_MAX from 0 lands exactly on INT_MAX or on -INT_MAX, which
  // equals INT_MIN+1 and so lies in range.
  TVynTrackBarDropDown* p = picker();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    p->SetMin(c.Min);
    p->SetMax(c.Max);
    p->SetFrequency(c.Frequency);
    p->SetPosition(c.From);
    // Min and Max are set before the position, so From lies within the new range and must be taken
    // unchanged.
    ASSERT_EQ(p->Position(), c.From);
    key(c.Key);
    EXPECT_EQ(p->Position(), c.To);
    EXPECT_EQ(shown(p), std::to_string(c.To));
    EXPECT_FALSE(p->DroppedDown());
  }
  // The editor enabled: the keys are the edit's.
  p->SetMin(0);
  p->SetMax(10);
  p->SetFrequency(1);
  p->SetPosition(5);
  p->SetEditorEnabled(true);
  // With the editor enabled, Up and Down belong to the edit and must not step the position, so it
  // stays 5.
  key(VK_DOWN);
  key(VK_UP);
  EXPECT_EQ(p->Position(), 5);
  // With Alt they open the window and step nothing.
  p->SetEditorEnabled(false);
  key(VK_DOWN, {ssAlt});
  EXPECT_TRUE(p->DroppedDown());
  EXPECT_EQ(p->Position(), 5);
}

TEST_F(TrackBarDropDownTest, ADragMovesByTheDistanceDivPageSizeAndLosesShortMoves) {
  struct Case {
    const char* Name;
    Integer PageSize;
    std::vector<Integer> Moves;  // x offsets from the press, one mouse move each
    Integer To;                  // from 5
  } cases[] = {
      {"5 pixels right, page 2", 2, {5}, 7},
      {"6 pixels left, page 2", 2, {-6}, 2},
      {"5 pixels left truncates toward zero", 2, {-5}, 3},
      {"1 pixel at a time never moves", 2, {1, 2, 3, 4, 5, 6}, 5},
      {"two moves of 5, page 3", 3, {5, 10}, 7},
      {"page 1 moves by the pixel", 1, {1, 2, -1}, 4},
      {"past Max is clamped", 1, {40}, 10},
      {"a negative page reverses", -2, {4}, 3},
      {"page 0 moves nothing", 0, {3, 30, -30}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new picker per case gives the default range 0..10, which the "past Max" case relies on:
    // 5+40 clamps to 10.
    TVynTrackBarDropDown* p = picker();
    p->SetPageSize(c.PageSize);
    p->SetPosition(5);
    const TPoint press{60, 10};
    mouseDown(p, press);
    EXPECT_TRUE(p->MouseDragging());
    // Each move counts from the previous pointer position, and each delta is divided by PageSize
    // with truncation toward zero. For example, {5, 10} with page 3 gives two deltas of 5, each
    // 5/3=1, so 5 → 7. {1, 2, -1} with page 1 gives 1, 1, -3, so 5 → 4. A page of -2 turns +4 into
    // -2, and page 0 adds nothing.
    for (Integer dx : c.Moves) mouseMove(p, TPoint{press.X + dx, press.Y});
    // Releasing at the last move's point adds no further delta.
    mouseUp(p, TPoint{press.X + c.Moves.back(), press.Y});
    EXPECT_FALSE(p->MouseDragging());
    EXPECT_EQ(p->Position(), c.To);
    EXPECT_EQ(shown(p), std::to_string(c.To));
    // Moves after the release move nothing.
    mouseMove(p, TPoint{press.X + 50, press.Y});
    EXPECT_EQ(p->Position(), c.To);
    DropAllWindows();
  }
}

TEST_F(TrackBarDropDownTest, NoDragWithTheEditorEnabledOrTheDropDownDisabled) {
  for (bool editor : {true, false}) {
    SCOPED_TRACE(editor ? "editor enabled" : "drop-down disabled");
    TVynTrackBarDropDown* p = picker();
    p->SetPosition(5);
    if (editor) p->SetEditorEnabled(true);
    else p->SetDropDownEnabled(false);
    // Neither state may start a drag, so the position stays 5.
    drag(p, TPoint{60, 10}, TPoint{80, 10}, 2);
    EXPECT_FALSE(p->MouseDragging());
    EXPECT_EQ(p->Position(), 5);
    DropAllWindows();
  }
}

TEST_F(TrackBarDropDownTest, TheTrackBarInTheWindowSetsThePositionAndEscapePutsItBack) {
  TVynTrackBarDropDown* p = picker();
  p->SetPosition(3);
  p->SetWidth(240);
  Integer told = 0;
  auto probe = OnEvent(p->OnTrackChange, [&](TObject*) { ++told; });
  key(VK_F4);
  ASSERT_TRUE(p->DroppedDown());
  TTrackBar* bar = p->TrackBar();
  EXPECT_EQ(p->DropDownForm()->Visible(), true);
  EXPECT_EQ(bar->Parent(), p->DropDownForm());
  EXPECT_EQ(p->DropDownForm()->Width(), 240) << "as wide as the edit";
  // The drop-down form matches the edit's width, and the track bar fills it less the border on
  // each side.
  EXPECT_EQ(bar->Width(), 240 - 2 * p->DropDownBorderWidth()) << "the track bar fills the window";
  EXPECT_FALSE(p->DropDownForm()->CancelOnDeActivate());
  EXPECT_EQ(bar->Position(), 3);
  // A press on the channel right of the thumb moves it by a page.
  const TRect thumb = bar->ThumbRect();
  // A click 20 pixels right of the thumb pages by the default PageSize of 2, so 3 → 5, with
  // exactly one OnTrackChange.
  clickAt(bar, TPoint{thumb.Right + 20, (thumb.Top + thumb.Bottom) / 2});
  EXPECT_EQ(p->Position(), 5);
  EXPECT_EQ(shown(p), "5");
  EXPECT_EQ(told, 1);
  // Escape: the text of the opening, and so the position, come back.
  key(VK_ESCAPE);
  EXPECT_FALSE(p->DroppedDown());
  // Escape restores the text from the opening, and the position follows it back to 3.
  EXPECT_EQ(shown(p), "3");
  EXPECT_EQ(p->Position(), 3);
  // Keys in the track bar move it once: by its line size for the arrows,
  // by a page for PgUp and PgDn (Up and Down do not also step the edit).
  key(VK_F4);
  ASSERT_TRUE(p->TrackBar()->Focused());
  const struct {
    Word Key;
    Integer To;
  } moves[] = {{VK_DOWN, 4}, {VK_RIGHT, 5}, {VK_UP, 4}, {VK_LEFT, 3}, {VK_NEXT, 5}, {VK_PRIOR, 3}};
  for (const auto& m : moves) {
    key(m.Key);
    EXPECT_EQ(p->Position(), m.To) << "key " << m.Key;
    EXPECT_EQ(shown(p), std::to_string(m.To));
  }
  EXPECT_TRUE(p->DroppedDown());
  key(VK_ESCAPE);
  // Accepted with Enter the new position stays.
  key(VK_F4);
  // The same page click from 3 gives 5, and Enter keeps it instead of restoring.
  clickAt(p->TrackBar(), TPoint{p->TrackBar()->ThumbRect().Right + 20, p->TrackBar()->ThumbRect().Top + 5});
  key(VK_RETURN);
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_EQ(p->Position(), 5);
  EXPECT_EQ(shown(p), "5");
}

TEST_F(TrackBarDropDownTest, ALayoutLoadsTheRangeBeforeThePosition) {
  struct Case {
    const char* Properties;
    Integer Min, Max, Position;
  } cases[] = {
      {"Max = 20\n    Position = 15\n", 0, 20, 15},
      {"Position = 15\n", 0, 10, 10},
      {"Min = -5\n    Position = -3\n    Frequency = 2\n    PageSize = 4\n", -5, 10, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Properties);
    form = newForm(300, 200);
    // Wraps the case's properties in a layout object named Track1 inside a form object. Each case
    // reads into a new 300 x 200 form.
    const std::string layout =
        std::string("object Host: TForm\n  object Track1: TVynTrackBarDropDown\n    ") + c.Properties + "  end\nend\n";
    ReadLayout(form, layout, u"Host.layout");
    // A missing component or one of another type gives null, and the ASSERT then stops this case.
    auto* p = DynCast<TVynTrackBarDropDown>(form->FindComponent(u"Track1"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Min(), c.Min);
    EXPECT_EQ(p->Max(), c.Max);
    // "Position = 15" alone is clamped by the default Max of 10, while after "Max = 20" it is kept
    // as 15.
    EXPECT_EQ(p->Position(), c.Position);
    EXPECT_EQ(shown(p), std::to_string(c.Position));
    DropAllWindows();
  }
}

}  // namespace
