// A form layout naming the cell model's events and picture container loads,
// and the grid then fires the handlers the layout named.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "gridlib/render/PictureContainer.h"
#include "platform/core/Layout.h"
#include "platform/ui/ExtCtrls.h"

namespace {

// Test form whose handlers either append to Log, set an out-parameter, or do nothing. The test can
// then check which events the layout wired to the grid by looking at the log entries and their
// order, or at the returned values.
class TCellEventsForm : public TForm {
  DECLARE_CLASS(TCellEventsForm, TForm)
 public:
  explicit TCellEventsForm(TComponent* o) : TForm(o) {}
  TVynStringGrid* Grid1 = nullptr;
  TPictureContainer* Pictures1 = nullptr;
  std::vector<std::string> Log;
  void CheckChanged(TObject*, Integer, Integer, bool State) { Log.push_back(State ? "check on" : "check off"); }
  // Clears Allow on every call, so the test can expect RatingChange to report the change as
  // refused.
  void RatingChanged(TObject*, Integer, Integer, double&, bool& Allow) { Allow = false; }
  void RowUpdated(TObject*, Integer, Integer NewRow) { Log.push_back("row " + std::to_string(NewRow)); }
  void CanAdd(TObject*, bool&) {}
  void CanInsert(TObject*, Integer, bool&) {}
  void RowInserted(TObject*, Integer) { Log.push_back("inserted"); }
  void RowDeleted(TObject*, Integer) {}
  // Returns a fixed 42 so that the test can see ColumnCustomCalc hand back the handler's result.
  void GroupCalc(TObject*, Integer, Integer, Integer, double& Res) { Res = 42; }
  void Gradient(TObject*, Integer, Integer, TColor&, TColor&, TColor&, TColor&, TCellGradientDirection&) {}
  void RowSelect(TObject*, Integer, bool, bool&) {}
  void RowSelected(TObject*, Integer) {}
};

// Publishes the fields and methods under the same names that kLayout uses for Grid1, Pictures1 and
// the event values.
void PublishCellEventsForm(TClassInfo& ci) {
  using C = TCellEventsForm;
  TClassBuilder<C> b(ci);
  b.Field(u"Grid1", &C::Grid1);
  b.Field(u"Pictures1", &C::Pictures1);
  b.Method(u"CheckChanged", &C::CheckChanged);
  b.Method(u"RatingChanged", &C::RatingChanged);
  b.Method(u"RowUpdated", &C::RowUpdated);
  b.Method(u"CanAdd", &C::CanAdd);
  b.Method(u"CanInsert", &C::CanInsert);
  b.Method(u"RowInserted", &C::RowInserted);
  b.Method(u"RowDeleted", &C::RowDeleted);
  b.Method(u"GroupCalc", &C::GroupCalc);
  b.Method(u"Gradient", &C::Gradient);
  b.Method(u"RowSelect", &C::RowSelect);
  b.Method(u"RowSelected", &C::RowSelected);
}
IMPLEMENT_CLASS_WITH(TCellEventsForm, TForm, PublishCellEventsForm)

const char kLayout[] = R"(object CellEventsForm: TCellEventsForm
  ClientWidth = 400
  ClientHeight = 300
  object Pictures1: TPictureContainer
  end
  object Grid1: TVynStringGrid
    Align = alClient
    PictureContainer = Pictures1
    OnCheckBoxChange = CheckChanged
    OnRatingChange = RatingChanged
    OnRowUpdate = RowUpdated
    OnCanAddRow = CanAdd
    OnCanInsertRow = CanInsert
    OnAutoInsertRow = RowInserted
    OnAutoDeleteRow = RowDeleted
    OnGroupCalc = GroupCalc
    OnGetCellGradient = Gradient
    OnRowDisjunctSelect = RowSelect
    OnRowDisjunctSelected = RowSelected
  end
end
)";

class CellModelLayoutTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    RegisterClasses({TCellEventsForm::StaticClass(), TPictureContainer::StaticClass()});
    // SetUp runs before every test, so this function-level static keeps the layout data from being
    // registered more than once per process, while the class registration above is repeated each
    // time.
    static bool registered = false;
    if (!registered) {
      // The size passed is sizeof minus one, which leaves out the terminating NUL of the raw
      // string literal.
      RegisterLayoutData(kLayout, sizeof kLayout - 1, u"CellEventsForm.layout");
      registered = true;
    }
  }
};

TEST_F(CellModelLayoutTest, TheEventsAndThePictureContainerLoadAndFire) {
  TCellEventsForm* f = loadForm<TCellEventsForm>();
  TVynStringGrid* g = f->Grid1;
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->PictureContainer(), f->Pictures1);
  // Each of these calls should reach one logging handler. Toggling the unchecked box adds "check
  // on", SetRow(3) adds "row 3", and AutoInsertRow adds "inserted". The log comparison below
  // depends on this order.
  g->AddCheckBox(1, 1, false, false);
  g->ToggleCheckBox(1, 1);
  g->SetRow(3);
  g->AutoInsertRow(2);
  double rate = 3;
  EXPECT_FALSE(g->RatingChange(1, 1, rate));
  EXPECT_EQ(g->ColumnCustomCalc(1, 1, 2), 42.0);
  EXPECT_EQ(f->Log, (std::vector<std::string>{"check on", "row 3", "inserted"}));
  // A container freed first is forgotten.
  f->Pictures1->Free();
  EXPECT_EQ(g->PictureContainer(), nullptr);
  f->Free();
}

}  // namespace
