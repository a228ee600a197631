// The search row's editor is a data-aware edit: typed into in place, its
// text kept as the column's search value when it loses the focus; and the
// keyboard hook's rule for a masked data-aware edit on a grid.
#include <gtest/gtest.h>

#include <algorithm>

#include "QxGridTestSupport.h"
#include "platform/ui/Mask.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/qxdbedit.h"

namespace {

using QO = TqxDBGridOption;

class QxSearchEditor : public QxGridFixture {
 protected:
  void SetUp() override {
    QxGridFixture::SetUp();
    customers(5);
    grid = makeGrid(600, 280);
    outside = new TEdit(form);
    outside->SetParent(form);
    outside->SetBounds(0, 300, 120, 22);
    show(form);
  }
  TqxDBGrid* grid = nullptr;
  TEdit* outside = nullptr;
};

}  // namespace

TEST_F(QxSearchEditor, TheSearchRowIsTypedIntoInPlaceAndLeavingKeepsTheTextAsTheColumnsSearchValue) {
  grid->SetShowSearchRow(true);
  pump();
  const TRect cell = grid->SearchCellRect(2, 0);  // the second data column
  clickAt(grid, TPoint{(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});
  TqxGridSearchEditor* editor = grid->SearchEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_NE(DynCast<TqxDBEdit>(editor), nullptr);
  ASSERT_TRUE(editor->Focused());
  EXPECT_TRUE(grid->SearchMode());
  EXPECT_EQ(editor->BoundsRect(), cell);

  imeCommit(u"客戶");
  type(u"3");
  EXPECT_EQ(editor->Text(), u"客戶3");
  // Unfocused, the edit paints its own text where the search cell is.
  outside->SetFocus();
  pump();
  EXPECT_EQ(grid->Columns(1)->SearchValue(), u"客戶3");
  EXPECT_FALSE(grid->SearchMode());
  Integer ink = 0;
  const COLORREF back = ColorToRGB(editor->Color());
  for (Integer y = 1; y < editor->ClientHeight() - 1; ++y)
    for (Integer x = 1; x < editor->ClientWidth() - 1; ++x) ink += pixel(editor, x, y) != back;
  EXPECT_GT(ink, 0);
}

TEST_F(QxSearchEditor, AMaskedDataAwareEditHandsLeftToTheGridFromItsFirstMaskCharacter) {
  // The hook lets Left and Home leave a masked library edit whose selection
  // ends after its first character; a framework masked edit keeps them.
  TKeyCounter gridKeys;
  grid->OnKeyDown = gridKeys.Event();
  auto* library = new TqxDBEdit(form);
  library->SetParent(grid);
  library->SetBounds(200, 100, 120, 22);
  library->SetEditMask(u"99-99;1;_");
  library->SetText(u"12-34");
  auto* framework = new TMaskEdit(form);
  framework->SetParent(grid);
  framework->SetBounds(200, 140, 120, 22);
  framework->SetEditMask(u"99-99;1;_");
  framework->SetText(u"12-34");
  pump();
  grid->SetFocus();  // the grid installs the hook on entry
  struct Case {
    TCustomMaskEdit* edit;
    Word key;
    bool toGrid;
  } cases[] = {
      {library, VK_LEFT, true},
      {library, VK_HOME, true},
      {framework, VK_LEFT, false},
      {framework, VK_HOME, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << StringToUtf8(c.edit->ClassName()) << " key " << c.key);
    grid->SetOptions(grid->Options() - QO::dgAlwaysShowEditor);
    c.edit->SetFocus();
    ASSERT_TRUE(c.edit->Focused());
    SendMessage(c.edit->Handle(), EM_SETSEL, 0, 1);
    gridKeys.Keys.clear();
    key(c.key);
    EXPECT_EQ(std::count(gridKeys.Keys.begin(), gridKeys.Keys.end(), c.key), c.toGrid ? 1 : 0);
  }
}
