// Progress and track bars: positions stay inside the range whatever order
// Min, Max and Position come in (Max below Min included), the track bar's
// keys, page steps of 0, thumb dragging and channel clicks, OnChange only on
// a change, and the progress bar's filled part.
#include "MenuTestSupport.h"
#include "platform/ui/ComCtrls.h"

namespace {

class ComCtrlsTest : public FormFixture {};

struct TStep {
  char what;  // 'n' Min, 'x' Max, 'p' Position
  Integer value;
  Integer expected;  // Position afterwards
};

template <class Bar>
void Apply(Bar* bar, const std::vector<TStep>& steps) {
  for (const TStep& s : steps) {
    if (s.what == 'n') bar->SetMin(s.value);
    else if (s.what == 'x') bar->SetMax(s.value);
    else bar->SetPosition(s.value);
    EXPECT_EQ(bar->Position(), s.expected) << s.what << " " << s.value;
  }
}

const std::vector<std::vector<TStep>> kRangeCases = {
    // Position outside the range.
    {{'p', 5, 5}, {'p', 500, -1}, {'p', -3, -2}},
    // Max below Min: the range is empty at Min, nothing raises; raising Max again frees it.
    {{'x', 10, 0}, {'p', 7, 7}, {'n', 50, 50}, {'p', 60, 50}, {'x', 100, 50}, {'p', 80, 80}},
    // Min raised past the position drags it along.
    {{'x', 10, 0}, {'p', 3, 3}, {'n', 5, 5}, {'x', 4, 5}},
};

TEST_F(ComCtrlsTest, BarsKeepThePositionInsideTheRange) {
  for (std::size_t i = 0; i < kRangeCases.size(); ++i) {
    SCOPED_TRACE(i);
    auto steps = kRangeCases[i];
    // The first table's -1/-2 stand for "the bar's Max/Min".
    auto* pb = new TProgressBar(form);
    pb->SetParent(form);
    for (auto& s : steps) {
      if (s.expected == -1) s.expected = pb->Max();
      if (s.expected == -2) s.expected = pb->Min();
    }
    Apply(pb, steps);
    auto* tb = new TTrackBar(form);
    tb->SetParent(form);
    steps = kRangeCases[i];
    for (auto& s : steps) {
      if (s.expected == -1) s.expected = tb->Max();
      if (s.expected == -2) s.expected = tb->Min();
    }
    Apply(tb, steps);
  }
}

TEST_F(ComCtrlsTest, ProgressBarStepsWrapAndStepByClamps) {
  auto* pb = new TProgressBar(form);
  pb->SetParent(form);
  pb->SetMax(25);
  pb->SetStep(10);
  std::vector<Integer> seen;
  for (int i = 0; i < 4; ++i) {
    pb->StepIt();
    seen.push_back(pb->Position());
  }
  EXPECT_EQ(seen, (std::vector<Integer>{10, 20, 5, 15}));
  pb->StepBy(100);
  EXPECT_EQ(pb->Position(), 25);
  pb->StepBy(-100);
  EXPECT_EQ(pb->Position(), 0);
  // An empty range (Max below Min) steps nowhere.
  pb->SetMin(30);
  pb->StepIt();
  EXPECT_EQ(pb->Position(), 30);
}

TEST_F(ComCtrlsTest, ProgressBarFillsItsShareOfTheBar) {
  auto* pb = new TProgressBar(form);
  pb->SetParent(form);
  pb->SetBounds(10, 60, 202, 20);
  pb->SetSmooth(true);
  pb->SetBarColor(clRed);
  pb->SetBackgroundColor(clWhite);
  pb->SetMax(200);
  pb->SetPosition(100);
  show(form);
  EXPECT_EQ(pixel(pb, 50, 10), RGB(255, 0, 0));
  EXPECT_EQ(pixel(pb, 99, 10), RGB(255, 0, 0));
  EXPECT_EQ(pixel(pb, 103, 10), RGB(255, 255, 255));
  pb->SetPosition(200);
  EXPECT_EQ(pixel(pb, 199, 10), RGB(255, 0, 0));
}

struct TChanges : TObject {
  std::vector<Integer> seen;
  void Change(TObject* s) { seen.push_back(static_cast<TTrackBar*>(s)->Position()); }
};

TEST_F(ComCtrlsTest, TrackBarKeysMoveByLinesAndPagesAndPageSizeZeroStays) {
  struct TCase {
    Integer pageSize, lineSize;
    std::vector<Word> keys;
    std::vector<Integer> changes;
  };
  const TCase cases[] = {
      {2, 1, {VK_RIGHT, VK_RIGHT, VK_LEFT, VK_NEXT, VK_PRIOR}, {6, 7, 6, 8, 6}},
      {2, 1, {VK_END, VK_RIGHT, VK_HOME, VK_UP}, {10, 0}},  // no change: no OnChange
      {0, 0, {VK_NEXT, VK_PRIOR, VK_RIGHT, VK_LEFT}, {}},
      {3, 1, {VK_DOWN, VK_NEXT, VK_NEXT}, {6, 9, 10}},
  };
  for (const TCase& c : cases) {
    auto* tb = new TTrackBar(form);
    tb->SetParent(form);
    tb->SetBounds(100, 60, 150, 45);
    tb->SetPosition(5);
    tb->SetPageSize(c.pageSize);
    tb->SetLineSize(c.lineSize);
    TChanges ch;
    tb->OnChange = TNotifyEvent(&ch, &TChanges::Change);
    tb->SetFocus();
    for (Word k : c.keys) key(k);
    EXPECT_EQ(ch.seen, c.changes);
    tb->OnChange = TNotifyEvent();
    tb->Free();
  }
}

TEST_F(ComCtrlsTest, TrackBarThumbFollowsADragAndAChannelClickStepsAPage) {
  auto* tb = new TTrackBar(form);
  tb->SetParent(form);
  tb->SetBounds(100, 60, 200, 45);
  tb->SetMax(20);
  tb->SetPageSize(5);
  show(form);
  TChanges ch;
  tb->OnChange = TNotifyEvent(&ch, &TChanges::Change);
  TRect t = tb->ThumbRect();
  TPoint mid{(t.Left + t.Right) / 2, (t.Top + t.Bottom) / 2};
  drag(tb, mid, {mid.X + 1000, mid.Y});
  EXPECT_EQ(tb->Position(), 20);
  drag(tb, {(tb->ThumbRect().Left + tb->ThumbRect().Right) / 2, mid.Y}, {-50, mid.Y});
  EXPECT_EQ(tb->Position(), 0);
  ASSERT_FALSE(ch.seen.empty());
  EXPECT_EQ(ch.seen.back(), 0);
  // A click on the channel right of the thumb: one page towards it.
  clickAt(tb, {tb->ChannelRect().Right - 3, mid.Y});
  EXPECT_EQ(tb->Position(), 5);
  tb->OnChange = TNotifyEvent();
}

}  // namespace
