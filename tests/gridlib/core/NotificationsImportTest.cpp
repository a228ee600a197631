// Change notifications and the worksheet import's road: a hidden grid made
// from a layout, filled through LoadCell and read back.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "platform/core/Layout.h"
#include "platform/core/SysUtils.h"

namespace {

class NotificationsTest : public CoreFixture {};

// Appends its name and the rectangle's Left and Top to the shared log, so the log shows both the
// call order and what each listener received. log must be set before the grid notifies, because it
// is dereferenced without a check.
class TRecordingNotifier : public TGridChangeNotifier {
  DECLARE_CLASS(TRecordingNotifier, TGridChangeNotifier)
 public:
  using TGridChangeNotifier::TGridChangeNotifier;
  std::vector<std::string>* log = nullptr;
  std::string name;
  void NotifyCellsChanged(TGridRect R) override {
    log->push_back(name + " " + std::to_string(R.Left) + "," + std::to_string(R.Top));
    // R arrives by value and is changed only after logging, so if the next listener ever logged 99
    // its rectangle would have come from this one.
    R.Left = 99;  // must not reach the next listener
  }
};
IMPLEMENT_CLASS(TRecordingNotifier, TGridChangeNotifier)

TEST_F(NotificationsTest, TheEventThenEachNotifierInRegistrationOrderEachWithItsOwnRectangle) {
  TProbeVynGrid* g = makeGrid();
  std::vector<std::string> log;
  // A plain handler for OnCellsChanged that writes into the same log, so the event's place in the
  // order can be checked against the notifiers.
  struct H : TObject {
    std::vector<std::string>* log;
    void On(TObject*, TGridRect R) { log->push_back("event " + std::to_string(R.Left)); }
  } h;
  h.log = &log;
  g->OnCellsChanged = TCellsChangedEvent(&h, &H::On);
  auto* a = new TRecordingNotifier(form);
  auto* b = new TRecordingNotifier(form);
  a->log = b->log = &log;
  a->name = "A";
  b->name = "B";
  g->RegisterNotifier(a);
  g->RegisterNotifier(b);
  // Registering a a second time adds nothing: the count stays at two and A is logged once per
  // change.
  g->RegisterNotifier(a);
  EXPECT_EQ(g->NotifierCount(), 2);
  g->CellsChanged({1, 2, 3, 4});
  // The event comes first, then the notifiers in registration order. From {1, 2, 3, 4}, Left is 1
  // and Top is 2, which gives "A 1,2".
  EXPECT_EQ(log, (std::vector<std::string>{"event 1", "A 1,2", "B 1,2"}));
  // Freeing a notifier takes it off the grid's list without any UnRegisterNotifier call.
  a->Free();
  EXPECT_EQ(g->NotifierCount(), 1) << "a freed notifier is forgotten";
  log.clear();
  g->CellsChanged({5, 6, 7, 8});
  EXPECT_EQ(log, (std::vector<std::string>{"event 5", "B 5,6"}));
  g->UnRegisterNotifier(a);  // not registered: nothing
  g->UnRegisterNotifier(b);
  EXPECT_EQ(g->NotifierCount(), 0);
}

TEST_F(NotificationsTest, AValidatedCellAndABulkChangeRecalculateTheFooter) {
  TProbeVynGrid* g = makeGrid(3, 5);
  g->FloatingFooter()->SetVisible(true);
  g->GetCellProperties(1, 4)->SetCalcType(TColumnCalcType::acCOUNT);
  // The footer cell is emptied before each trigger, so the expected "3" can only come from a new
  // calculation.
  g->SetCells(1, 4, u"");
  // Validating one cell is enough to trigger the footer's COUNT again.
  g->CellValidated(1, 2);
  EXPECT_EQ(g->Cells(1, 4), u"3");
  g->SetCells(1, 4, u"");
  // BulkChangeDone alone also recalculates the emptied footer.
  g->BulkChangeDone();
  EXPECT_EQ(g->Cells(1, 4), u"3");
}

// The main window's import: a hidden grid filling a panel.
class TImportForm : public TForm {
  DECLARE_CLASS(TImportForm, TForm)
 public:
  explicit TImportForm(TComponent* o) : TForm(o) {}
  TVynStringGrid* VynStringGrid1 = nullptr;
  TPanel* Panel1 = nullptr;
};
// Publishes the two fields by name so the layout loader can set them to the objects it creates;
// each name must match an object name in kImportLayout.
void PublishImportForm(TClassInfo& ci) {
  TClassBuilder<TImportForm> b(ci);
  b.Field(u"VynStringGrid1", &TImportForm::VynStringGrid1);
  b.Field(u"Panel1", &TImportForm::Panel1);
}
IMPLEMENT_CLASS_WITH(TImportForm, TForm, PublishImportForm)

const char kImportLayout[] = R"(object ImportForm: TImportForm
  ClientWidth = 640
  ClientHeight = 480
  object Panel1: TPanel
    Align = alClient
    object VynStringGrid1: TVynStringGrid
      Visible = False
      Align = alClient
      ColCount = 5
      FixedCols = 0
      RowCount = 2
      OemConvert = False
      MultilineCells = False
    end
  end
end
)";

class ImportRoadTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    RegisterClasses({TImportForm::StaticClass()});
    // SetUp runs for every test, but the layout data is registered once per process; the class
    // registration above is repeated each time.
    static bool registered = false;
    if (!registered) {
      // The size minus one leaves out the literal's terminating null.
      RegisterLayoutData(kImportLayout, sizeof kImportLayout - 1, u"ImportForm.layout");
      registered = true;
    }
  }
};

TEST_F(ImportRoadTest, AHiddenGridIsFilledThroughLoadCellAndReadThroughCells) {
  TImportForm* f = loadForm<TImportForm>();
  TVynStringGrid* g = f->VynStringGrid1;
  ASSERT_NE(g, nullptr);
  EXPECT_FALSE(g->Visible());
  show(f);
  g->BeginUpdate();
  g->SetColCount(33);
  // As a loader does: one row past the end, then the count grows.
  for (Integer r = 0; r < 4; ++r) {
    // From r = 1 on, row r lies one past the current count. For example, at r = 1 RowCount is 1,
    // yet row 1 must still read "r1c1" after SetRowCount(2).
    for (Integer c = 0; c < 33; ++c) g->LoadCell(c, r, u"r" + IntToStr(r) + u"c" + IntToStr(c));
    g->SetRowCount(r + 1);
  }
  // Columns 0 to 32 and rows 0 to 3: every cell that was loaded.
  g->CellsChanged({0, 0, 32, 3});
  g->BulkChangeDone();
  g->EndUpdate();
  EXPECT_EQ(g->RowCount(), 4);
  EXPECT_EQ(g->Cells(0, 0), u"r0c0");
  EXPECT_EQ(g->Cells(32, 3), u"r3c32");
  // After EndUpdate there must be no lock left from BeginUpdate.
  EXPECT_FALSE(g->LockUpdate());
  auto* copy = new TVynStringGrid(f);
  // Assign must carry over the grown dimensions, 33 by 4, not the layout's 5 by 2.
  copy->Assign(g);
  EXPECT_EQ(copy->ColCount(), 33);
  EXPECT_EQ(copy->RowCount(), 4);
  copy->Free();
  f->Free();
}

}  // namespace
