// A form whose layout holds a string grid, a data grid with declared
// columns and a navigator: everything loads as declared, and every grid
// descends from TCustomGrid by name.
#include <gtest/gtest.h>

#include "DBGridFixture.h"
#include "platform/core/Layout.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"

namespace {

// The layout text instantiates this form, and its objects and event handlers bind to these members
// through the names published below.
class TDataForm : public TForm {
  DECLARE_CLASS(TDataForm, TForm)
 public:
  explicit TDataForm(TComponent* o) : TForm(o) {}
  TDataSource* DataSource1 = nullptr;
  TStringGrid* StringGrid1 = nullptr;
  TDBGrid* DBGrid1 = nullptr;
  TDBNavigator* DBNavigator1 = nullptr;
  // Field name of every cell the grid paints through OnDrawColumnCell.
  std::vector<String> Drawn;
  // Number of OnSelectCell calls from the string grid.
  Integer Selects = 0;
  void DBGrid1DrawColumnCell(TObject*, const TRect&, Integer, TColumn* Column, TGridDrawState) {
    Drawn.push_back(Column->FieldName());
  }
  void StringGrid1SelectCell(TObject*, Integer, Integer, bool&) { ++Selects; }
};

// These strings must match the object names and event values in kLayout, because the layout binds
// to the members by these names.
void PublishDataForm(TClassInfo& ci) {
  TClassBuilder<TDataForm> b(ci);
  b.Field(u"DataSource1", &TDataForm::DataSource1);
  b.Field(u"StringGrid1", &TDataForm::StringGrid1);
  b.Field(u"DBGrid1", &TDataForm::DBGrid1);
  b.Field(u"DBNavigator1", &TDataForm::DBNavigator1);
  b.Method(u"DBGrid1DrawColumnCell", &TDataForm::DBGrid1DrawColumnCell);
  b.Method(u"StringGrid1SelectCell", &TDataForm::StringGrid1SelectCell);
}

IMPLEMENT_CLASS_WITH(TDataForm, TForm, PublishDataForm)

const char kLayout[] = R"(object DataForm: TDataForm
  ClientWidth = 600
  ClientHeight = 400
  object DataSource1: TDataSource
  end
  object StringGrid1: TStringGrid
    Width = 300
    Height = 100
    ColCount = 3
    ColWidths = (50 60 70)
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goEditing]
    TabOrder = 0
    OnSelectCell = StringGrid1SelectCell
  end
  object DBGrid1: TDBGrid
    Top = 110
    Width = 500
    Height = 200
    DataSource = DataSource1
    Options = [dgEditing, dgTitles, dgIndicator, dgColLines, dgRowLines, dgTabs, dgConfirmDelete, dgCancelOnExit]
    ReadOnly = True
    FixedColor = clInfoBk
    TabOrder = 1
    Columns = <
      item
        FieldName = 'NAME'
        Width = 120
      end
      item
        FieldName = 'CODE'
        Visible = False
      end
      item
        FieldName = 'QTY'
      end>
    OnDrawColumnCell = DBGrid1DrawColumnCell
  end
  object DBNavigator1: TDBNavigator
    Top = 320
    DataSource = DataSource1
    VisibleButtons = [nbFirst, nbPrior, nbNext, nbLast]
    ConfirmDelete = False
    Visible = False
  end
end
)";

// Class registration runs on every SetUp, but the layout text is registered only once per process,
// guarded by the static flag.
class DataLayoutTest : public DBGridFixture {
 protected:
  void SetUp() override {
    DBGridFixture::SetUp();
    RegisterDBClasses();
    RegisterClasses({TDataForm::StaticClass()});
    static bool registered = false;
    if (!registered) {
      // The length leaves out the terminating NUL of the raw string.
      RegisterLayoutData(kLayout, sizeof kLayout - 1, u"DataForm.layout");
      registered = true;
    }
  }
};

TEST_F(DataLayoutTest, GridsAndNavigatorLoadAsDeclared) {
  TDataForm* f = loadForm<TDataForm>();
  EXPECT_EQ(f->StringGrid1->ColWidths(2), 70);
  EXPECT_TRUE(f->StringGrid1->Options().Contains(goEditing));
  TDBGrid* g = f->DBGrid1;
  EXPECT_EQ(g->DataSource(), f->DataSource1);
  EXPECT_TRUE(g->ReadOnly());
  EXPECT_FALSE(g->Options().Contains(TDBGridOption::dgColumnResize));
  EXPECT_EQ(g->FixedColor(), clInfoBk);
  // The declared Columns mark the collection customized rather than built from the data set's
  // fields.
  EXPECT_EQ(g->Columns()->State(), TDBGridColumnsState::csCustomized);
  ASSERT_EQ(g->Columns()->Count(), 3);
  EXPECT_EQ(g->Columns()->Items(0)->Width(), 120);
  EXPECT_FALSE(g->Columns()->Items(1)->Visible());
  EXPECT_FALSE(f->DBNavigator1->ConfirmDelete());
  EXPECT_FALSE(f->DBNavigator1->Buttons(TNavigateBtn::nbInsert)->Visible());
  // Bound to a data set later, the declared columns find their fields.
  source = f->DataSource1;
  customers(4);
  EXPECT_EQ(g->Fields(0), cds->FieldByName(u"NAME"));
  EXPECT_EQ(g->Fields(1), cds->FieldByName(u"CODE"));
  // One indicator column plus NAME and QTY; CODE is declared but not Visible.
  EXPECT_EQ(g->ColCount(), 1 + 2);
  EXPECT_EQ(g->Columns()->Count(), 3) << "declared columns stay as declared";
  show(f);
  // Four records times two visible columns gives 8 draws, none of them for the hidden CODE.
  EXPECT_EQ(f->Drawn.size(), 8u);
  EXPECT_EQ(std::count(f->Drawn.begin(), f->Drawn.end(), u"CODE"), 0);
  // Moving the string grid to column 2 fires OnSelectCell once.
  f->StringGrid1->SetCol(2);
  EXPECT_EQ(f->Selects, 1);
  // nbLast moves to the fourth and last record.
  f->DBNavigator1->BtnClick(TNavigateBtn::nbLast);
  EXPECT_EQ(code(), u"C004");
}

// GetClass and InheritsFrom work on class names, so each grid class must be registered under its
// name.
TEST_F(DataLayoutTest, EveryGridDescendsFromTCustomGridByName) {
  for (const char16_t* name : {u"TDrawGrid", u"TStringGrid", u"TCustomDBGrid", u"TDBGrid"}) {
    TClass c = GetClass(name);
    ASSERT_NE(c, nullptr) << Narrow(name);
    EXPECT_TRUE(c->InheritsFrom(u"TCustomGrid")) << Narrow(name);
  }
  EXPECT_TRUE(GetClass(u"TDBNavigator")->InheritsFrom(u"TCustomPanel"));
  // Pins the enum names at two fixed ordinals and the integer value of the default option set.
  EXPECT_EQ(GetEnumName(TypeInfo<TDBGridOption>(), 11), u"dgCancelOnExit");
  EXPECT_EQ(GetEnumName(TypeInfo<TNavigateBtn>(), 9), u"nbRefresh");
  EXPECT_EQ(DefaultDBGridOptions.ToInt(), 0xCFDu);
}

}  // namespace
