// A form layout naming the advance's events loads, and the advance then
// fires the handlers the layout named.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "platform/core/Layout.h"

namespace {

// A form whose published Grid1 field and three handler methods are bound by name from the layout
// text. Each handler appends a line to Log, so the test can check the order in which the events
// fired.
class TAdvanceEventsForm : public TForm {
  DECLARE_CLASS(TAdvanceEventsForm, TForm)
 public:
  explicit TAdvanceEventsForm(TComponent* o) : TForm(o) {}
  TVynStringGrid* Grid1 = nullptr;
  std::vector<std::string> Log;
  void Advanced(TObject*, Integer OldRow, Integer OldCol, Integer& NewRow, Integer& NewCol, bool&) {
    Log.push_back("advance " + std::to_string(OldCol) + "," + std::to_string(OldRow) + ">" + std::to_string(NewCol) +
                  "," + std::to_string(NewRow));
  }
  void RowAdded(TObject*, Integer ARow) { Log.push_back("row " + std::to_string(ARow)); }
  void ColInserted(TObject*, Integer ACol) { Log.push_back("col " + std::to_string(ACol)); }
};

// Publishes the field and methods under the exact names the layout uses, such as "Grid1" and
// "Advanced", so the loader can resolve the component and the event handlers.
void PublishAdvanceEventsForm(TClassInfo& ci) {
  using C = TAdvanceEventsForm;
  TClassBuilder<C> b(ci);
  b.Field(u"Grid1", &C::Grid1);
  b.Method(u"Advanced", &C::Advanced);
  b.Method(u"RowAdded", &C::RowAdded);
  b.Method(u"ColInserted", &C::ColInserted);
}
IMPLEMENT_CLASS_WITH(TAdvanceEventsForm, TForm, PublishAdvanceEventsForm)

const char kLayout[] = R"(object AdvanceEventsForm: TAdvanceEventsForm
  ClientWidth = 400
  ClientHeight = 300
  object Grid1: TVynStringGrid
    Align = alClient
    ColCount = 3
    RowCount = 3
    OnAutoAdvance = Advanced
    OnAutoAddRow = RowAdded
    OnAutoInsertCol = ColInserted
  end
end
)";

class AdvanceLayoutTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    // Registering the class lets the layout's "TAdvanceEventsForm" type name be resolved when the
    // form loads.
    RegisterClasses({TAdvanceEventsForm::StaticClass()});
    // The static flag limits registering the layout data to the first SetUp across all tests of
    // this fixture.
    static bool registered = false;
    if (!registered) {
      // sizeof counts the array's terminating null, so subtracting one passes only the text.
      RegisterLayoutData(kLayout, sizeof kLayout - 1, u"AdvanceEventsForm.layout");
      registered = true;
    }
  }
};

TEST_F(AdvanceLayoutTest, TheAdvanceEventsLoadAndFire) {
  // In the 3 by 3 grid from the layout, the normal cells are columns 1..2 and rows 1..2.
  TAdvanceEventsForm* f = loadForm<TAdvanceEventsForm>();
  TVynStringGrid* g = f->Grid1;
  ASSERT_NE(g, nullptr);
  g->SetOptions(g->Options() + goEditing);
  g->Navigation()->SetAdvanceInsert(true);
  g->SetSelection({2, 2, 2, 2});
  // From the last cell with AdvanceInsert on, row 3 is appended, and OnAutoAddRow logs "row 3"
  // before OnAutoAdvance logs the move to (1,3).
  g->AdvanceEdit(2, 2, true, false, true, false, false);
  g->Navigation()->SetAdvanceDirection(TAdvanceDirection::adTopBottom);
  g->SetSelection({2, 3, 2, 3});
  // With rows now 1..3, (2,3) is the last cell in top-bottom order. Column 3 is inserted, and the
  // advance goes to (3,1).
  g->AdvanceEdit(2, 3, true, false, true, false, false);
  EXPECT_EQ(f->Log, (std::vector<std::string>{"row 3", "advance 2,2>1,3", "col 3", "advance 2,3>3,1"}));
  // The form was created by loadForm and is released here.
  f->Free();
}

}  // namespace
