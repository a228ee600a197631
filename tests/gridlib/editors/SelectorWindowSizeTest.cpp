// The window of the pickers that show an item list (the image picker and
// the colour picker's list): opened by a click on the drop button, it is at
// least as wide as the edit unless the picker asks for a width, and wide
// enough that the list needs no horizontal scroll bar, its vertical one
// included.
#include <gtest/gtest.h>

#include "EditorsFixture.h"
#include "gridlib/editors/VynColorPickerDropDown.h"
#include "gridlib/editors/VynImagePickerDropDown.h"

namespace {

// The list in the picker's window (made at the first opening).
TVynCustomItemSelector* ListOf(TVynCustomDropDown* P) {
  if (auto* c = DynCast<TVynColorPickerDropDown>(P)) return c->ItemSelector();
  if (auto* i = DynCast<TVynImagePickerDropDown>(P)) return i->ItemSelector();
  return nullptr;
}

class SelectorWindowSizeTest : public EditorsFixture {
 protected:
  // The colour picker's sixteen named colours in its list, or Images image
  // items with captions, the edit that wide.
  TVynCustomDropDown* make(Integer Images, Integer EditWidth, Integer AskedWidth, Integer AskedHeight) {
    const auto sized = [&](auto* P) {
      P->SetWidth(EditWidth);
      if (AskedWidth > 0) P->SetDropDownWidth(AskedWidth);
      if (AskedHeight > 0) P->SetDropDownHeight(AskedHeight);
      return P;
    };
    if (Images == 0) {
      auto* c = onForm<TVynColorPickerDropDown>();
      c->AddDefaultColors();
      c->SetColorSelectionStyle(TColorSelectionStyle::csList);
      return sized(c);
    }
    auto* i = onForm<TVynImagePickerDropDown>();
    const char16_t* captions[] = {u"Red circle", u"Blue square", u"Green star", u"臺北市", u"高雄市"};
    for (Integer k = 0; k < Images; ++k) i->Items()->Add()->SetCaption(captions[k % 5]);
    return sized(i);
  }
};

TEST_F(SelectorWindowSizeTest, TheListWindowIsAtLeastTheEditsWidthAndNeverScrollsSideways) {
  struct {
    const char* Name;
    Integer Images;  // 0: the colour picker
    Integer EditWidth, AskedWidth, AskedHeight;
  } cases[] = {
      {"sixteen colours, scrolling", 0, 200, 0, 0},      {"three images, short captions", 3, 200, 0, 0},
      {"twenty images, scrolling", 20, 200, 0, 120},     {"an edit narrower than the colours", 0, 40, 0, 0},
      {"an edit narrower than the images", 3, 40, 0, 0}, {"a width the colour picker asks for", 0, 200, 150, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TVynCustomDropDown* p = make(c.Images, c.EditWidth, c.AskedWidth, c.AskedHeight);
    clickButton(p);
    ASSERT_TRUE(p->DroppedDown());
    TVynCustomItemSelector* list = ListOf(p);
    ASSERT_NE(list, nullptr);
    TCustomForm* window = list->Parent() ? GetParentForm(list) : nullptr;
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(list->HorzScrollBar()->IsScrollBarVisible())
        << "the list " << list->ClientWidth() << " wide, its items " << list->SelectorPanel()->Width();
    EXPECT_GE(list->ClientWidth(), list->SelectorPanel()->Width());
    if (c.AskedWidth > 0) {
      const Integer bar = list->VertScrollBar()->IsScrollBarVisible() ? GetSystemMetrics(SM_CXVSCROLL) : 0;
      EXPECT_EQ(window->Width(), c.AskedWidth + bar);
    } else {
      EXPECT_GE(window->Width(), c.EditWidth);
    }
    key(VK_ESCAPE);
    ASSERT_FALSE(p->DroppedDown());
    delete form;
    form = nullptr;
  }
}

}  // namespace
