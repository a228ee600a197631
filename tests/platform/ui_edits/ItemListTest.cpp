// The list box and the combo box share one item list: the same steps give
// the same items and selection on both, before the window exists (the
// control keeps them), once the window has them, and in the window itself.
#include <string>

#include "EditsFixture.h"

namespace {

class ItemListTest : public EditsFixture {};

enum class Step { InsertAtTop, AddToSorted, DeleteFirst, DeleteSelected, SortKept, ReplaceSelected, Clear };

struct Case {
  const char* what;
  std::vector<const char16_t*> items;
  Integer selected;
  Step step;
  Integer wantIndex;
  const char16_t* wantText;  // the selected item's text afterwards ("" none)
};

const Case kCases[] = {
    {"an item inserted above the selected one", {u"a", u"b"}, 1, Step::InsertAtTop, 2, u"b"},
    {"an item added above it in a sorted control", {u"b", u"c"}, 1, Step::AddToSorted, 2, u"c"},
    {"an item deleted above it", {u"a", u"b", u"c"}, 2, Step::DeleteFirst, 1, u"c"},
    {"the selected item deleted", {u"a", u"b"}, 1, Step::DeleteSelected, -1, u""},
    {"the items sorted", {u"c", u"b", u"a"}, 0, Step::SortKept, 2, u"c"},
    {"the selected item's text replaced", {u"a", u"b"}, 1, Step::ReplaceSelected, 1, u"B2"},
    {"the items cleared", {u"a", u"b"}, 0, Step::Clear, -1, u""},
};

// Runs one case on a control (a list box or a combo box); the window is
// made first (Windowed), or only after the step, which must then carry
// the selection into it.
template <class T>
void RunCase(TForm* form, const Case& c, bool windowed) {
  SCOPED_TRACE(std::string(c.what) + (windowed ? ", in the window" : ", before the window"));
  T* control = new T(form);
  control->SetParent(form);
  TObject tag;
  if (c.step == Step::AddToSorted) control->SetSorted(true);
  for (const char16_t* s : c.items) control->Items()->Add(s);
  control->Items()->SetObjects(c.selected, &tag);
  control->SetItemIndex(c.selected);
  if (windowed) control->HandleNeeded();
  ASSERT_EQ(control->HandleAllocated(), windowed);
  switch (c.step) {
    case Step::InsertAtTop: control->Items()->Insert(0, u"z"); break;
    case Step::AddToSorted: control->Items()->Add(u"a"); break;
    case Step::DeleteFirst: control->Items()->Delete(0); break;
    case Step::DeleteSelected: control->Items()->Delete(c.selected); break;
    case Step::SortKept: control->SetSorted(true); break;
    case Step::ReplaceSelected: control->Items()->SetStrings(c.selected, u"B2"); break;
    case Step::Clear: control->Items()->Clear(); break;
  }
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "after the step" : "once the window exists");
    EXPECT_EQ(control->ItemIndex(), c.wantIndex);
    if (c.wantIndex >= 0) {
      EXPECT_EQ(control->Items()->Strings(c.wantIndex), c.wantText);
      EXPECT_EQ(control->Items()->Objects(c.wantIndex), &tag) << "the item keeps its object";
    }
    control->HandleNeeded();
  }
  control->Free();
}

TEST_F(ItemListTest, SelectionFollowsItsItemAlikeInListAndComboBoxes) {
  for (const Case& c : kCases)
    for (bool windowed : {false, true}) {
      {
        SCOPED_TRACE("list box");
        RunCase<TListBox>(form, c, windowed);
      }
      {
        SCOPED_TRACE("combo box");
        RunCase<TComboBox>(form, c, windowed);
      }
    }
}

}  // namespace
