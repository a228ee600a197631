// A data-aware edit placed on a data-aware grid: the keys it hands to the
// grid when the grid always shows its editor, and the whole text selected
// on entering such a grid.
#include <gtest/gtest.h>

#include "QxGridTestSupport.h"
#include "source/windows/foundation/qxdbedit.h"

namespace {

using QO = TqxDBGridOption;

class QxEditOnGrid : public QxGridFixture {
 protected:
  void SetUp() override {
    QxGridFixture::SetUp();
    customers(5);
    grid = makeGrid(600, 280);
    edit = new TqxDBEdit(form);
    edit->SetParent(grid);
    edit->SetBounds(200, 100, 120, 22);
    edit->SetDataSource(source);
    edit->SetDataField(u"CITY");  // two characters
    show(form);
    base = grid->Options() - QO::dgAlwaysShowEditor;
  }

  TqxDBGrid* grid = nullptr;
  TqxDBEdit* edit = nullptr;
  TqxDBGridOptions base;
};

}  // namespace

TEST_F(QxEditOnGrid, CaretKeysGoToTheGridOnlyWhenItAlwaysShowsItsEditor) {
  struct Case {
    const char* what;
    bool alwaysShow;
    Integer selStart, selEnd;
    Word key;
    TShiftState shift;
    bool toGrid;
  } cases[] = {
      {"Ctrl+Left, editor always shown", true, 1, 1, VK_LEFT, {ssCtrl}, true},
      {"Ctrl+Left otherwise moves in the edit", false, 1, 1, VK_LEFT, {ssCtrl}, false},
      {"Ctrl+Home, editor always shown", true, 1, 1, VK_HOME, {ssCtrl}, true},
      {"Ctrl+End otherwise moves in the edit", false, 1, 1, VK_END, {ssCtrl}, false},
      {"Left in the middle of the text", true, 1, 1, VK_LEFT, {}, false},
      {"Right in the middle of the text", true, 1, 1, VK_RIGHT, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    grid->SetOptions(c.alwaysShow ? base + QO::dgAlwaysShowEditor : base);
    grid->HideEditor();
    edit->SetFocus();
    ASSERT_TRUE(edit->Focused());
    SendMessage(edit->Handle(), EM_SETSEL, c.selStart, c.selEnd);
    key(c.key, c.shift);
    EXPECT_EQ(edit->Focused(), !c.toGrid);
  }
}

TEST_F(QxEditOnGrid, EnteringTheEditSelectsItsTextOnlyInAGridThatAlwaysShowsItsEditor) {
  edit->SetAutoSelect(false);
  for (bool alwaysShow : {false, true}) {
    SCOPED_TRACE(alwaysShow ? "always shown" : "not always shown");
    grid->SetOptions(alwaysShow ? base + QO::dgAlwaysShowEditor : base);
    grid->HideEditor();
    grid->SetFocus();
    SendMessage(edit->Handle(), EM_SETSEL, 1, 1);
    edit->SetFocus();
    ASSERT_TRUE(edit->Focused());
    EXPECT_EQ(edit->SelLength(), alwaysShow ? 2 : 0);
  }
}
