// The main window's customer list, built as that window builds it: from a
// layout (connection, SQL data set, provider, client data set with
// persistent fields, data source, data grid and an invisible navigator),
// against a real Firebird table, with the platform's classes only. The
// audit columns hidden after the first listing stay hidden when the list is
// filtered and opened again.
#include <gtest/gtest.h>

#include <set>

#include "DBGridFixture.h"
#include "platform/core/Layout.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/db/Provider.h"
#include "platform/db/SqlExpr.h"
#include "tests/support/FbTestDatabase.h"

namespace {

// A form class that the layout creates by name; the test relies on the layout filling the four
// component pointers and wiring OnDrawColumnCell to the handler.
class TListForm : public TForm {
  DECLARE_CLASS(TListForm, TForm)
 public:
  explicit TListForm(TComponent* o) : TForm(o) {}
  TSQLConnection* SQLConnection1 = nullptr;
  TClientDataSet* CDS_DataMaster = nullptr;
  TDBGrid* DBGrid1 = nullptr;
  TDBNavigator* DBNavigator1 = nullptr;
  // Counts the cells drawn through the handler; the test sets it to zero before a repaint.
  Integer Draws = 0;
  void DBGrid1DrawColumnCell(TObject*, const TRect& Rect, Integer DataCol, TColumn* Column, TGridDrawState State) {
    ++Draws;
    // Hands each cell to the grid's default drawing, so the text still shows while the count goes
    // up.
    DBGrid1->DefaultDrawColumnCell(Rect, DataCol, Column, State);
  }
};

// Publishes the fields and the handler under the names the layout uses, which lets reading the
// layout fill the pointers and bind the event by name.
void PublishListForm(TClassInfo& ci) {
  TClassBuilder<TListForm> b(ci);
  b.Field(u"SQLConnection1", &TListForm::SQLConnection1);
  b.Field(u"CDS_DataMaster", &TListForm::CDS_DataMaster);
  b.Field(u"DBGrid1", &TListForm::DBGrid1);
  b.Field(u"DBNavigator1", &TListForm::DBNavigator1);
  b.Method(u"DBGrid1DrawColumnCell", &TListForm::DBGrid1DrawColumnCell);
}

IMPLEMENT_CLASS_WITH(TListForm, TForm, PublishListForm)

const char kLayout[] = R"(object ListForm: TListForm
  ClientWidth = 640
  ClientHeight = 300
  object SQLConnection1: TSQLConnection
    DriverName = 'Firebird'
    LoginPrompt = False
  end
  object SQLDataSet1: TSQLDataSet
    MaxBlobSize = -1
    SQLConnection = SQLConnection1
  end
  object DataSetProvider1: TDataSetProvider
    DataSet = SQLDataSet1
    Options = [poAllowCommandText]
  end
  object CDS_DataMaster: TClientDataSet
    ProviderName = 'DataSetProvider1'
    object CDS_DataMasterCORP_ID: TWideStringField
      FieldName = 'CORP_ID'
      Size = 20
    end
    object CDS_DataMasterCORP_NAME: TWideStringField
      FieldName = 'CORP_NAME'
      Size = 100
    end
    object CDS_DataMasterCLASS_ID: TWideStringField
      FieldName = 'CLASS_ID'
      Size = 10
    end
    object CDS_DataMasterCHG_DATETIME: TSQLTimeStampField
      FieldName = 'CHG_DATETIME'
    end
    object CDS_DataMasterCHG_USER: TWideStringField
      FieldName = 'CHG_USER'
      Size = 20
    end
    object CDS_DataMasterCHG_HOST: TWideStringField
      FieldName = 'CHG_HOST'
      Size = 40
    end
    object CDS_DataMasterCR_DATETIME: TSQLTimeStampField
      FieldName = 'CR_DATETIME'
    end
    object CDS_DataMasterCR_USER: TWideStringField
      FieldName = 'CR_USER'
      Size = 20
    end
    object CDS_DataMasterCR_HOST: TWideStringField
      FieldName = 'CR_HOST'
      Size = 40
    end
    object CDS_DataMasterWUID: TWideStringField
      FieldName = 'WUID'
      Size = 40
    end
    object CDS_DataMasterADDRESS: TWideStringField
      FieldName = 'ADDRESS'
      Size = 300
    end
  end
  object DataSource1: TDataSource
    DataSet = CDS_DataMaster
  end
  object DBGrid1: TDBGrid
    Left = 0
    Top = 0
    Width = 640
    Height = 260
    DataSource = DataSource1
    TabOrder = 0
    OnDrawColumnCell = DBGrid1DrawColumnCell
  end
  object DBNavigator1: TDBNavigator
    Left = 0
    Top = 270
    Width = 240
    Height = 25
    DataSource = DataSource1
    VisibleButtons = [nbFirst, nbPrior, nbNext, nbLast]
    Visible = False
    TabOrder = 1
  end
end
)";

class FirebirdListTest : public DBGridFixture {};

// The listing's rule: the seven audit columns are hidden, every other one
// shown, and a field wider than 40 characters sets its column's width in
// pixels to that display width.
void ShowListColumns(TDBGrid* grid, TClientDataSet* list) {
  // Names are lowered before the lookup, so a field name in any letter case matches.
  static const std::set<String> audit{u"chg_datetime", u"chg_user", u"chg_host", u"cr_datetime",
                                      u"cr_user",      u"cr_host",  u"wuid"};
  // Column i is paired with field i of the set; the test checks that pairing after the first open.
  for (Integer i = 0; i < grid->Columns()->Count(); ++i) {
    TColumn* c = grid->Columns()->Items(i);
    if (audit.count(LowerCase(c->Field()->FieldName()))) {
      c->SetVisible(false);
    } else {
      c->SetVisible(true);
      // Here only ADDRESS, of size 300, is wider than 40, so its column becomes 300 pixels wide;
      // narrower fields keep their width.
      if (list->Fields()->Fields(i)->DisplayWidth() > 40) c->SetWidth(list->Fields()->Fields(i)->DisplayWidth());
    }
  }
}

TEST_F(FirebirdListTest, TheCustomerListHidesItsAuditColumnsAcrossAFilteredReopen) {
  fbtest::TempDatabase db(fbtest::Access::Remote);
  db.RunScript(
      u"create table CUSTOMER (CORP_ID varchar(20) not null primary key, CORP_NAME varchar(100), "
      u"CLASS_ID varchar(10), CHG_DATETIME timestamp, CHG_USER varchar(20), CHG_HOST varchar(40), "
      u"CR_DATETIME timestamp, CR_USER varchar(20), CR_HOST varchar(40), WUID varchar(40), ADDRESS varchar(300));"
      u"insert into CUSTOMER (CORP_ID, CORP_NAME, CHG_USER) values ('A001', '甲公司', '*');"
      u"insert into CUSTOMER (CORP_ID, CORP_NAME, CHG_USER) values ('A002', '乙公司', '#');"
      u"insert into CUSTOMER (CORP_ID, CORP_NAME, ADDRESS) values ('A003', '丙公司', '台北市');");
  // Every class that the layout names, and the form class itself, is registered before CreateForm
  // reads the layout.
  RegisterDBClasses();
  RegisterClientDataSetClasses();
  RegisterSqlClasses();
  RegisterDBControlClasses();
  RegisterClasses({TListForm::StaticClass()});
  // The size leaves out the array's closing null byte.
  RegisterLayoutData(kLayout, sizeof kLayout - 1, u"ListForm.layout");
  TListForm* f = nullptr;
  // CreateForm stores the new form in f; the pointers used below are filled from the layout.
  Application->CreateForm(f);
  // The layout holds only the driver, so the database and the login are set here from the
  // temporary database.
  f->SQLConnection1->Params()->SetValues(u"Database", db.Database());
  for (const auto& [name, value] : fbtest::LoginParams()) f->SQLConnection1->Params()->SetValues(name, value);
  TClientDataSet* list = f->CDS_DataMaster;
  TDBGrid* grid = f->DBGrid1;
  EXPECT_TRUE(grid->InheritsFrom(u"TCustomGrid"));
  EXPECT_FALSE(f->DBNavigator1->Visible());
  EXPECT_EQ(f->DBNavigator1->VisibleButtons(), (TButtonSet{TNavigateBtn::nbFirst, TNavigateBtn::nbPrior,
                                                           TNavigateBtn::nbNext, TNavigateBtn::nbLast}));
  show(f);

  // List all.
  list->Close();
  // The command text goes to the closed client set; the layout's poAllowCommandText lets the
  // provider pass it on to the SQL data set.
  list->SetCommandText(u"SELECT * FROM CUSTOMER ORDER BY CORP_ID ");
  list->Open();
  // Columns are adjusted only here, after the first open.
  ShowListColumns(grid, list);
  // The eleven persistent fields give eleven columns.
  ASSERT_EQ(grid->FieldCount(), 11);
  Integer hidden = 0;
  for (Integer i = 0; i < grid->FieldCount(); ++i) {
    EXPECT_EQ(grid->Fields(i), grid->Columns()->Items(i)->Field());
    EXPECT_EQ(grid->Fields(i), list->Fields()->Fields(i));
    hidden += grid->Columns()->Items(i)->Visible() ? 0 : 1;
  }
  EXPECT_EQ(hidden, 7);
  // The indicator column plus the four shown columns: CORP_ID, CORP_NAME, CLASS_ID and ADDRESS.
  EXPECT_EQ(grid->ColCount(), 1 + 4);
  EXPECT_EQ(grid->Columns()->Items(10)->Width(), 300) << "a text column of size 300 is 300 pixels wide";
  // The title row plus the three customers.
  EXPECT_EQ(grid->RowCount(), 1 + 3);
  f->Draws = 0;
  grid->InvalidateGrid();
  pump();
  // Three rows times four visible columns gives twelve calls; hidden columns are not drawn.
  EXPECT_EQ(f->Draws, 3 * 4) << "the visible cells of three rows, through the layout's handler";

  // Filter: the list is opened again; nothing hides the audit columns anew.
  list->Close();
  // Names all eleven columns in the persistent fields' order and keeps only A001 and A003.
  list->SetCommandText(u"select CORP_ID,CORP_NAME,CLASS_ID,CHG_DATETIME,CHG_USER,CHG_HOST,CR_DATETIME,CR_USER,"
                       u"CR_HOST,WUID,ADDRESS from CUSTOMER where CORP_ID in ('A001','A003') order by CORP_ID");
  list->Open();
  EXPECT_EQ(grid->RowCount(), 1 + 2);
  ASSERT_EQ(grid->FieldCount(), 11);
  hidden = 0;
  for (Integer i = 0; i < grid->FieldCount(); ++i) hidden += grid->Columns()->Items(i)->Visible() ? 0 : 1;
  // The audit columns are still hidden although ShowListColumns did not run again after the
  // reopen.
  EXPECT_EQ(hidden, 7);
  // After the open the first column, CORP_ID, is current.
  EXPECT_EQ(grid->SelectedField()->FieldName(), u"CORP_ID");
  // The navigator is invisible, but calling its button directly still moves the set: nbLast goes
  // to A003, the last of the two rows.
  f->DBNavigator1->BtnClick(TNavigateBtn::nbLast);
  EXPECT_EQ(list->FieldByName(u"CORP_NAME")->AsString(), u"丙公司");
  EXPECT_EQ(grid->Row(), 2);
}

}  // namespace
