// The list window's vertical scroll bar follows its items and its size
// through its whole life: shown once the items no longer fit wholly, hidden
// again when they do, however often (a combo box's pop-up list is made
// empty, filled at each drop-down and sized after that).
#include "EditsFixture.h"
#include "platform/core/SysUtils.h"

namespace {

class ListBoxScrollBarTest : public EditsFixture {
 protected:
  static bool hasBar(TListBox* l) { return (GetWindowLongW(l->Handle(), GWL_STYLE) & WS_VSCROLL) != 0; }
};

TEST_F(ListBoxScrollBarTest, TheBarComesAndGoesWithTheItemsAndTheHeight) {
  TListBox* l = make<TListBox>(10, 10, 150, 124);
  show(form);
  l->HandleNeeded();
  const Integer h = static_cast<Integer>(SendMessageW(l->Handle(), LB_GETITEMHEIGHT, 0, 0));
  ASSERT_GT(h, 0);
  EXPECT_FALSE(hasBar(l)) << "empty";
  const Integer fit = l->ClientHeight() / h;  // items wholly shown
  for (Integer i = 0; i < fit; ++i) l->Items()->Add(u"客戶" + IntToStr(i));
  EXPECT_FALSE(hasBar(l)) << "every item wholly shown";
  l->Items()->Add(u"廠商");
  EXPECT_TRUE(hasBar(l)) << "one item more, shown in part at most";
  l->Items()->Clear();
  EXPECT_FALSE(hasBar(l)) << "cleared";
  for (Integer i = 0; i < fit + 3; ++i) l->Items()->Add(u"客服" + IntToStr(i));
  EXPECT_TRUE(hasBar(l)) << "filled again";
  l->SetHeight(h * (fit + 3) + (l->Height() - l->ClientHeight()));
  EXPECT_FALSE(hasBar(l)) << "made tall enough";
  l->SetHeight(h * 2);
  EXPECT_TRUE(hasBar(l)) << "made short again";
}

}  // namespace
