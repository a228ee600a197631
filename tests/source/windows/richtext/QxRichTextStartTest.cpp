// The library's start-up: the classes by name and their starting values.
#include <gtest/gtest.h>

#include "platform/core/Object.h"
#include "tests/source/windows/richtext/QxRichTextTestSupport.h"

namespace {

using QxRichTextStartTest = QxRichTextFixture;

// Opens the numbering style, which has no property of its own, and the
// focused colour kept while the frame's non-focus colour shows.
class TOpenRichEdit : public TqxDBRichEdit {
 public:
  using TqxCustomRichEdit::FNumberingStyle;
  using TqxCustomRichEdit::LastColor;
  using TqxDBRichEdit::TqxDBRichEdit;
};

// GetClass finds the class by its registered name, and InheritsFrom checks both ancestors by name.
TEST_F(QxRichTextStartTest, TheRecordViewFindsTheBoundRichEditByNameAndItDescendsFromThePlatformRichEdit) {
  TClass c = GetClass(u"TqxDBRichEdit");
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->InheritsFrom(StringView(u"TqxCustomRichEdit")));
  EXPECT_TRUE(c->InheritsFrom(StringView(u"TCustomRichEdit")));
}

TEST_F(QxRichTextStartTest, ABoundRichEditStartsWithThePatchSwitchesAndItsDefaults) {
  // TOpenRichEdit is used so the protected LastColor and FNumberingStyle can be read.
  auto* e = new TOpenRichEdit(form);
  EXPECT_EQ(e->MSVersion(), 3);
  EXPECT_EQ(e->RichEditVersion(), 2);
  EXPECT_EQ(e->GutterWidth(), 3);
  EXPECT_TRUE(e->HideSelection());
  EXPECT_TRUE(e->AutoDisplay());
  EXPECT_TRUE(e->WordWrap());
  EXPECT_EQ(e->EditorCaption(), u"Edit Rich Text");
  EXPECT_EQ(e->PrintPageSize(), 1);
  EXPECT_EQ(e->PrintMargins()->Left(), 1.0);
  EXPECT_EQ(e->PrintHeader()->VertMargin(), 0.5);
  EXPECT_EQ(e->HighlightColor(), clYellow);
  EXPECT_EQ(e->LastColor, qxRichNoColor);
  EXPECT_EQ(e->FNumberingStyle, 0x0200);
  EXPECT_TRUE(e->OleOptions().Contains(TqxRichEditOleOption::reoAdjustPopupMenu));
  EXPECT_FALSE(e->PopupOptions().Contains(TqxRichEditPopupOption::rpoPopupBold));
  EXPECT_TRUE(e->PopupOptions().Contains(TqxRichEditPopupOption::rpoPopupMSWordSpellCheck));
  EXPECT_FALSE(e->EditorOptions().Contains(TqxRichEditOption::reoShowSaveAs));
  EXPECT_TRUE(e->EditorOptions().Contains(TqxRichEditOption::reoShowMainMenuIcons));
  // Patch is a variant array with high bound 11, that is, indices up to 11. Element 11 starts as
  // the integer 3 and element 0 starts as false.
  ASSERT_TRUE(VarIsArray(e->Patch));
  EXPECT_EQ(VarArrayHighBound(e->Patch, 1), 11);
  EXPECT_EQ(e->Patch.GetElement(11).AsInteger(), 3);
  EXPECT_FALSE(e->Patch.GetElement(0).AsBoolean());
}

}  // namespace
