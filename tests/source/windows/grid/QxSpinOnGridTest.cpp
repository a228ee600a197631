// A data-aware spin edit placed on a data-aware grid: Up and Down with the
// whole text selected are the grid's, Alt with them (or a caret inside the
// text) spins the edit's value.
#include <gtest/gtest.h>

#include "QxGridTestSupport.h"
#include "source/windows/foundation/Qxdbspin.h"

namespace {

class QxSpinOnGrid : public QxGridFixture {
 protected:
  void SetUp() override {
    QxGridFixture::SetUp();
    customers(5);
    grid = makeGrid(600, 280);
    spin = new TqxDBSpinEdit(form);
    spin->SetParent(grid);
    spin->SetBounds(200, 100, 120, 22);
    spin->SetDataSource(source);
    spin->SetDataField(u"AMOUNT");
    show(form);
  }

  TqxDBGrid* grid = nullptr;
  TqxDBSpinEdit* spin = nullptr;
};

}  // namespace

TEST_F(QxSpinOnGrid, DownWithTheWholeTextSelectedGoesToTheGridAndAltDownSpins) {
  struct Case {
    const char* What;
    bool WholeSelected;
    TShiftState Shift;
    bool Spins;
  } cases[] = {
      {"whole text: the grid's", true, {}, false},
      {"Alt with the whole text: spins", true, {ssAlt}, true},
      {"caret inside the text: spins", false, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    cds->First();
    spin->SetFocus();
    ASSERT_TRUE(spin->Focused());
    const double before = spin->Value();
    if (c.WholeSelected) spin->SelectAll();
    else SendMessage(spin->Handle(), EM_SETSEL, 1, 1);
    key(VK_DOWN, c.Shift);
    if (c.Spins) {
      EXPECT_TRUE(spin->Focused());
      EXPECT_DOUBLE_EQ(spin->Value(), before - 1);
      spin->DataLink()->Reset();
      cds->Cancel();
    } else {
      EXPECT_TRUE(grid->Focused());
      EXPECT_EQ(cds->RecNo(), 2) << "the grid moved on";
    }
  }
}
