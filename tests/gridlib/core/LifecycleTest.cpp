// Construction, the editor factory, loading, copying, the form's resize
// chain, the version probes and freeing.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/Layout.h"
#include "platform/core/SysRoutines.h"

namespace {

// Tests that run a TVynStringGrid through its life: the values it holds after construction, the
// calls its constructor makes on an installed editor factory, the version flags it reads from the
// system profile, Loaded, Assign and freeing. Most tests build grids with the CoreFixture helpers
// makeGrid and newForm. A factory is installed with SetGridEditorFactory only around the
// construction it should see and cleared right after. The resize-chain tests put grids on a form
// that has its own OnResize handler, built in code or read from a layout, and check that the
// handler keeps running and is the form's OnResize again once the grids are freed.
class LifecycleTest : public CoreFixture {};

TEST_F(LifecycleTest, ANewGridHoldsItsStartValues) {
  TForm* f = newForm(500, 400);
  auto* g = new TVynStringGrid(f);
  EXPECT_EQ(g->RowCount(), 10);
  EXPECT_EQ(g->ColCount(), 5);
  EXPECT_EQ(g->Width(), 400);
  EXPECT_EQ(g->Height(), 250);
  EXPECT_EQ(g->DefaultRowHeight(), 22);
  EXPECT_EQ(g->FixedRowHeight(), 22);
  EXPECT_EQ(g->Look(), TGridLook::glXP);
  EXPECT_EQ(g->CheckTrue(), u"Y");
  EXPECT_EQ(g->CheckFalse(), u"N");
  EXPECT_EQ(g->FloatFormat(), u"%.2f");
  EXPECT_EQ(g->XMLEncoding(), u"ISO-8859-1");
  EXPECT_EQ(g->FilterDropDownClear(), u"(All)");
  EXPECT_EQ(g->SelectionColor(), static_cast<TColor>(0xEACAB6));
  EXPECT_EQ(g->ActiveCellColor(), clGray);
  EXPECT_EQ(g->GridLineWidth(), 1);
  EXPECT_EQ(g->TCustomGrid::GridLineWidth(), 0) << "the platform's own lines take no room";
  EXPECT_FALSE(g->TCustomGrid::DefaultDrawing());
  EXPECT_TRUE(g->SaveFixedCells());
  EXPECT_TRUE(g->QuoteEmptyCells());
  EXPECT_EQ(g->FixedFont()->Name(), u"Tahoma");
  // The grid stores WM_MOUSEWHEEL as its wheel message.
  EXPECT_EQ(GridStateOf(*g).wheelmsg, static_cast<UINT>(WM_MOUSEWHEEL));
  EXPECT_EQ(VynGridLinkCursor(), crHandPoint);
  EXPECT_EQ(g->GetVersionNr(), 0x05000200);
  EXPECT_EQ(g->GetVersionString(), u"5.0.2.0 Nov, 2009");
  EXPECT_EQ(g->GetCellType(1, 1), TCellType::ctEmpty);
  EXPECT_EQ(g->GetCellGraphic(1, 1), nullptr);
  EXPECT_EQ(GridStateOf(*g).EditCombo, nullptr) << "the default factory makes no editor";
  // The arrow object exists even though the default factory creates no editors.
  EXPECT_NE(GridStateOf(*g).ArwU, nullptr);
}

// Records what the constructor asks for, in order.
class TRecordingFactory : public TGridEditorFactory {
 public:
  // One entry per factory call, in the order the constructor makes them.
  std::vector<std::string> log;
  // An entry is the editor name plus " disabled" when Enabled is false, " noborder" when Border is
  // false, " caption" when Caption is non-empty and " editor" when EditorEnabled is true, so a
  // spin edit with Enabled and Border off logs "spin disabled noborder". The hidden TPanel it
  // returns is owned and parented by the grid.
  TWinControl* make(const char* name, TVynStringGrid* g, const TGridEditorSettings& s) {
    log.push_back(std::string(name) + (s.Enabled ? "" : " disabled") + (s.Border ? "" : " noborder") +
                  (s.Caption.empty() ? "" : " caption") + (s.EditorEnabled ? " editor" : ""));
    auto* p = new TPanel(g);
    p->SetVisible(false);
    p->SetParent(g);
    return p;
  }
// Defines one override per factory operation, each forwarding to make with its log name.
#define REC(Op, Name) \
  TWinControl* Op(TVynStringGrid* g, const TGridEditorSettings& s) override { return make(Name, g, s); }
  REC(CreateEditCombo, "combo")
  REC(CreateEditTrackBar, "trackbar")
  REC(CreateEditMemo, "memo")
  REC(CreateEditCalculator, "calculator")
  REC(CreateEditTimePicker, "time")
  REC(CreateEditDetailPicker, "detail")
  REC(CreateEditGridPicker, "grid")
  REC(CreateEditColorPicker, "colour")
  REC(CreateEditImagePicker, "image")
  REC(CreateEditSpin, "spin")
  REC(CreateEditDate, "date")
  REC(CreateEditDateTime, "datetime")
  REC(CreateEditCheck, "check")
  REC(CreateEditBtn, "button edit")
  REC(CreateUnitEditBtn, "unit edit")
  REC(CreateGridButton, "button")
  REC(CreateComboControl, "combo control")
#undef REC
};

TEST_F(LifecycleTest, TheFactoryMakesTheEditorsInOrderWithTheirSettings) {
  TRecordingFactory factory;
  SetGridEditorFactory(&factory);
  TProbeVynGrid* g = makeGrid();
  // The factory is a local object, so leaving it installed would leave the global pointing at it
  // after this test returns.
  SetGridEditorFactory(nullptr);
  // The two date editors are only asked for when VynGridDatePickersAvailable is true, and they
  // come right after the spin edit.
  const std::vector<std::string> dates = VynGridDatePickersAvailable()
                                             ? std::vector<std::string>{"date disabled", "datetime disabled"}
                                             : std::vector<std::string>{};
  std::vector<std::string> expected{
      "combo disabled", "trackbar editor", "memo",  "calculator editor",     "time", "detail",
      "grid",           "colour",          "image", "spin disabled noborder"};
  expected.insert(expected.end(), dates.begin(), dates.end());
  for (const char* s : {"check disabled", "button edit disabled noborder caption",
                        "unit edit disabled noborder caption", "button disabled", "combo control"})
    expected.push_back(s);
  EXPECT_EQ(factory.log, expected);
  EXPECT_NE(GridStateOf(*g).EditSpin, nullptr);
  // The editors are owned by the grid, not by the factory.
  EXPECT_EQ(GridStateOf(*g).EditSpin->Owner(), g);
  form->Free();  // the grid's editors go with it
}

TEST_F(LifecycleTest, NoDatePickersWithoutTheCommonControlsVersion) {
  // The flag is taken at the unit start; the constructor only asks it.
  TRecordingFactory factory;
  SetGridEditorFactory(&factory);
  makeGrid();
  SetGridEditorFactory(nullptr);
  // The date entry is looked up by name because its presence depends on the date-picker flag.
  const bool hasDate = std::find(factory.log.begin(), factory.log.end(), "date disabled") != factory.log.end();
  EXPECT_EQ(hasDate, VynGridDatePickersAvailable());
}

TEST_F(LifecycleTest, VersionProbesReadTheProfile) {
  TSystemProfileGuard guard;
  // Version 6.1 sets both FIsWinXP and FIsWin7.
  SystemProfile().MajorVersion = 6;
  SystemProfile().MinorVersion = 1;
  for (TModuleVersion& m : SystemProfile().Modules)
    if (m.Name == u"comctl32.dll") m.Major = 5;
  TProbeVynGrid* g = makeGrid();
  EXPECT_TRUE(GridStateOf(*g).FIsWinXP);
  EXPECT_TRUE(GridStateOf(*g).FIsWin7);
  EXPECT_FALSE(GridStateOf(*g).FIsComCtl6);
  EXPECT_EQ(TVynStringGrid::GetFileVersionNumber(u"no-such-module.dll"), -1);
  // Major 5 with minor 0 comes back as 0x50000, with the major above the low 16 bits; an unknown
  // module gives -1.
  EXPECT_EQ(TVynStringGrid::GetFileVersionNumber(u"comctl32.dll"), 0x50000);
  // An unreadable version counts as version 6.
  std::erase_if(SystemProfile().Modules, [](const TModuleVersion& m) { return m.Name == u"comctl32.dll"; });
  EXPECT_TRUE(GridStateOf(*makeGrid()).FIsComCtl6);
}

TEST_F(LifecycleTest, IntegralHeightTrimsToWholeRows) {
  TProbeVynGrid* g = makeGrid(3, 30);
  g->SetIntegralHeight(true);
  // Asking for 250 gives 246: the part below the last whole row is cut off.
  g->SetHeight(250);
  EXPECT_EQ(g->Height(), 246);
}

TEST_F(LifecycleTest, LoadedTurnsAlwaysShowEditorIntoAlwaysEdit) {
  TProbeVynGrid* g = makeGrid();
  g->SetOptions(g->Options() + goEditing + goAlwaysShowEditor);
  // Loaded moves goAlwaysShowEditor out of Options into Navigation's AlwaysEdit, sets FLoaded and
  // records the current row count, 10, as FMaxRowCount.
  g->Loaded();
  EXPECT_FALSE(g->Options().Contains(goAlwaysShowEditor));
  EXPECT_TRUE(g->Navigation()->AlwaysEdit());
  EXPECT_TRUE(GridStateOf(*g).FLoaded);
  EXPECT_EQ(GridStateOf(*g).FMaxRowCount, 10);
}

TEST_F(LifecycleTest, AssignCopiesFromAGridAndIgnoresAnythingElse) {
  TProbeVynGrid* a = makeGrid(7, 12);
  // Kept so the first grid's form can be freed at the end of the test.
  TForm* f1 = form;
  a->SetFixedRows(2);
  a->SetColWidths(3, 99);
  a->MouseActions()->SetDirectEdit(true);
  a->SetActiveCellShow(true);
  a->ColumnHeaders()->Add(u"h");
  TProbeVynGrid* b = makeGrid();
  TStringList other;
  // Assigning anything but a grid leaves the grid as it was, shown by the column count staying 5.
  b->Assign(&other);
  EXPECT_EQ(b->ColCount(), 5);
  b->Assign(a);
  EXPECT_EQ(b->ColCount(), 7);
  EXPECT_EQ(b->RowCount(), 12);
  EXPECT_EQ(b->FixedRows(), 2);
  EXPECT_EQ(b->ColWidths(3), 99);
  EXPECT_TRUE(b->MouseActions()->DirectEdit());
  EXPECT_TRUE(b->ActiveCellShow());
  // The column header added to the source shows up in row 0 of the copy.
  EXPECT_EQ(b->Cells(0, 0), u"h");
  f1->Free();
}

// A form whose own OnResize counts.
class TResizeForm : public TForm {
  // Counts the calls of its own OnResize handler, and exposes the children a layout can fill in.
  DECLARE_CLASS(TResizeForm, TForm)
 public:
  explicit TResizeForm(TComponent* o) : TForm(o) {}
  Integer Resizes = 0;
  TVynStringGrid* Grid1 = nullptr;
  TPanel* Panel1 = nullptr;
  void FormResize(TObject*) { ++Resizes; }
};

// Publishes the fields and the handler by name, so reading a layout can bind Grid1, Panel1 and
// "OnResize = FormResize".
void PublishResizeForm(TClassInfo& ci) {
  TClassBuilder<TResizeForm> b(ci);
  b.Field(u"Grid1", &TResizeForm::Grid1);
  b.Field(u"Panel1", &TResizeForm::Panel1);
  b.Method(u"FormResize", &TResizeForm::FormResize);
}
IMPLEMENT_CLASS_WITH(TResizeForm, TForm, PublishResizeForm)

struct OrderCase {
  const char* name;
  bool firstGoesFirst;
};
// Lets gtest print a case by its name.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }
class ResizeChainTest : public LifecycleTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ResizeChainTest, TwoGridsFreedInEitherOrderLeaveTheFormsHandler) {
  auto* f = new TResizeForm(Application);
  f->OnResize = TNotifyEvent(f, &TResizeForm::FormResize);
  auto* g1 = new TVynStringGrid(f);
  auto* g2 = new TVynStringGrid(f);
  show(f);
  // Showing the form may already have resized it, so the count starts over here.
  f->Resizes = 0;
  // Each width change is expected to call the form's handler exactly once while the grids are on
  // the form.
  f->SetWidth(f->Width() + 10);
  EXPECT_EQ(f->Resizes, 1) << "the form's handler still runs";
  if (GetParam().firstGoesFirst) {
    g1->Free();
    f->SetWidth(f->Width() + 10);
    EXPECT_EQ(f->Resizes, 2);
    g2->Free();
  } else {
    g2->Free();
    f->SetWidth(f->Width() + 10);
    EXPECT_EQ(f->Resizes, 2);
    g1->Free();
  }
  // With both grids freed, OnResize is again the form's own handler, whatever the order.
  EXPECT_EQ(f->OnResize, TNotifyEvent(f, &TResizeForm::FormResize));
  f->SetWidth(f->Width() + 10);
  EXPECT_EQ(f->Resizes, 3);
  f->Free();
}

// Each instantiation is named by its case name, creation_order or reverse_order.
INSTANTIATE_TEST_SUITE_P(Orders, ResizeChainTest,
                         ::testing::Values(OrderCase{"creation_order", true}, OrderCase{"reverse_order", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Grid1 sits inside Panel1; the grid properties set here are checked after loading.
const char kResizeLayout[] = R"(object ResizeForm: TResizeForm
  ClientWidth = 400
  ClientHeight = 300
  OnResize = FormResize
  object Panel1: TPanel
    Align = alClient
    object Grid1: TVynStringGrid
      Visible = False
      Align = alClient
      ColCount = 33
      RowCount = 2
      FixedCols = 0
      SearchFooter.FindNextCaption = 'Next'
      MouseActions.DirectEdit = True
      SortSettings.Column = 2
      MultilineCells = True
      OemConvert = True
    end
  end
end
)";

class LayoutLifecycleTest : public LifecycleTest {
 protected:
  // Classes are registered on every SetUp, but the layout data only on the first, guarded by the
  // function-local static; sizeof minus one leaves out the terminating NUL.
  void SetUp() override {
    LifecycleTest::SetUp();
    RegisterClasses({TResizeForm::StaticClass()});
    static bool registered = false;
    if (!registered) {
      RegisterLayoutData(kResizeLayout, sizeof kResizeLayout - 1, u"ResizeForm.layout");
      registered = true;
    }
  }
};

TEST_F(LayoutLifecycleTest, AGridOnALayoutFormKeepsTheFormsOwnResizeHandler) {
  TResizeForm* f = loadForm<TResizeForm>();
  ASSERT_NE(f->Grid1, nullptr);
  // The values from the layout reach the grid, nested properties such as SearchFooter and
  // SortSettings included.
  EXPECT_EQ(f->Grid1->ColCount(), 33);
  EXPECT_EQ(f->Grid1->SearchFooter()->FindNextCaption(), u"Next");
  EXPECT_TRUE(f->Grid1->MouseActions()->DirectEdit());
  EXPECT_EQ(f->Grid1->SortSettings()->Column(), 2);
  EXPECT_TRUE(f->Grid1->MultilineCells());
  const Integer before = f->Resizes;
  f->SetWidth(f->Width() + 20);
  EXPECT_EQ(f->Resizes, before + 1) << "the grid calls the handler the layout set";
  f->Grid1->Free();
  // Freeing the grid leaves the handler the layout assigned in place.
  EXPECT_EQ(f->OnResize, TNotifyEvent(f, &TResizeForm::FormResize));
}

TEST_F(LayoutLifecycleTest, AnUnknownGridPropertyFailsNamingFileLineAndProperty) {
  const char bad[] = R"(object ResizeForm: TResizeForm
  object Grid1: TVynStringGrid
    NoSuchThing = 3
  end
end
)";
  // The form is freed after the check whether ReadLayout raises or not.
  auto* f = new TResizeForm(Application);
  try {
    ReadLayout(f, bad, u"Bad.layout");
    ADD_FAILURE() << "no error";
  } catch (Exception& e) {
    const std::string m = Text(e.Message);
    EXPECT_NE(m.find("Bad.layout(3)"), std::string::npos) << m;
    EXPECT_NE(m.find("NoSuchThing"), std::string::npos) << m;
  }
  f->Free();
}

}  // namespace
