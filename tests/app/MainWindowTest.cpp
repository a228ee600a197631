// The main window itself, its start and its listing, against real
// Firebird databases: the layout as the operator sees it, the form made
// after the data module becoming the main form, the show handler's listing
// and company row in normal and full mode and with the database out of
// reach, and the list-all rule for columns.
#include <gtest/gtest.h>

#include <memory>

#include "MainWindowFixture.h"
#include "platform/core/SysUtils.h"
#include "platform/db/SqlExpr.h"
#include "platform/graphics/GdiText.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace {

using morvektest::MainWindowFixture;
using morvektest::Utf8;

class MainWindowTest : public MainWindowFixture {
 protected:
  // The width Text takes in Control's font.
  static Integer MeasuredWidth(TControl* Control, const String& Text) {
    std::unique_ptr<TBitmap> b(new TBitmap);
    b->Canvas()->Font()->Assign(Control->Font());
    return b->Canvas()->TextWidth(Text);
  }
  // The columns (in Control's client coordinates) of the pixels inside
  // Inner that differ from Background: first and last, -1 when none.
  std::pair<Integer, Integer> InkedColumns(TControl* Control, const TRect& Inner, COLORREF Background) {
    std::pair<Integer, Integer> ink{-1, -1};
    for (Integer x = Inner.Left; x < Inner.Right; ++x)
      for (Integer y = Inner.Top; y < Inner.Bottom; ++y)
        if (pixel(Control, x, y) != Background) {
          if (ink.first < 0) ink.first = x;
          ink.second = x;
          break;
        }
    return ink;
  }
};

TEST_F(MainWindowTest, TheWindowIsLaidOutAsDesigned) {
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  EXPECT_EQ(f->Caption(), u"客戶資料匯出匯入輔助工具");
  EXPECT_EQ(f->ClientWidth(), 714);
  EXPECT_EQ(f->ClientHeight(), 416);
  EXPECT_EQ(f->Position(), TPosition::poDesktopCenter);
  const TRect desk = Screen->DesktopRect();
  EXPECT_EQ(f->Left(), desk.Left + (desk.Width() - f->Width()) / 2);
  EXPECT_EQ(f->Top(), desk.Top + (desk.Height() - f->Height()) / 2);
  EXPECT_EQ(f->Font()->Name(), u"新細明體");
  EXPECT_EQ(f->Font()->Height(), -13);
  EXPECT_EQ(f->Font()->Charset(), CHINESEBIG5_CHARSET);
  EXPECT_EQ(ResolveFontFamily(f->Font()->Name()), u"Noto Serif CJK TC");

  // The two button rows and the list between them.
  EXPECT_EQ(f->Panel1->Align(), TAlign::alTop);
  EXPECT_EQ(f->Panel1->Height(), 41);
  EXPECT_EQ(f->Panel4->Align(), TAlign::alBottom);
  EXPECT_EQ(f->Panel4->Height(), 72);
  EXPECT_EQ(f->Panel2->Align(), TAlign::alClient);
  EXPECT_EQ(f->Panel2->BoundsRect(), TRect(0, 41, 714, 416 - 72));
  EXPECT_EQ(f->DBGrid1->Parent(), f->Panel2);
  EXPECT_EQ(f->DBGrid1->Align(), TAlign::alClient);
  EXPECT_EQ(f->DBGrid1->DataSource(), f->DataSource1);
  EXPECT_EQ(f->DBGrid1->Options(), DefaultDBGridOptions);
  EXPECT_EQ(f->ProgressBar1->Align(), TAlign::alBottom);
  EXPECT_EQ(f->ProgressBar1->Top() + f->ProgressBar1->Height(), f->Panel4->ClientHeight() - 1)
      << "along the bottom edge, inside the panel's bevel";

  const struct {
    TControl* Control;
    const char16_t* Caption;
    TWinControl* Parent;
    bool Enabled;
  } captions[] = {
      {f->SpeedButton1, u"所有資料", f->Panel1, true},
      {f->SpeedButton2, u"條件篩選", f->Panel1, true},
      {f->SpeedButton3, u"匯出至Excel", f->Panel1, true},
      {f->SpeedButton7, u"列印標籤信封", f->Panel1, true},
      {f->SpeedButton4, u"匯入從Excel", f->Panel4, true},
      {f->SpeedButton6, u"資料檢測", f->Panel4, true},
      {f->SpeedButton5, u"資料回存", f->Panel4, true},
      {f->Label1, u"分類代號未建檔", f->Panel4, true},
      {f->Label2, u"客戶代號已建檔", f->Panel4, true},
  };
  for (const auto& c : captions) {
    SCOPED_TRACE(Utf8(c.Control->Name()));
    EXPECT_EQ(c.Control->Caption(), c.Caption);
    EXPECT_EQ(c.Control->Parent(), c.Parent);
    EXPECT_TRUE(c.Control->Visible());
    EXPECT_EQ(c.Control->Enabled(), c.Enabled);
  }
  EXPECT_EQ(f->SpeedButton5->Hint(), u"資料存檔只針對商品未建檔資料匯入");
  EXPECT_TRUE(f->SpeedButton5->ShowHint());
  EXPECT_EQ(f->Shape1->Brush()->Color(), clRed);
  EXPECT_EQ(f->Shape2->Brush()->Color(), clFuchsia);
  EXPECT_EQ(f->Shape1->Width(), f->Shape1->Height()) << "a square";
  EXPECT_EQ(f->Shape2->Width(), f->Shape2->Height()) << "a square";
  EXPECT_FALSE(f->CheckBox1->Visible());
  EXPECT_EQ(f->CheckBox1->Caption(), u"Full Mode");
  EXPECT_FALSE(f->CheckBox1->Checked());
  EXPECT_FALSE(f->Memo1->Visible());
  EXPECT_EQ(f->Memo1->Parent(), f->Panel2);
  EXPECT_EQ(f->Memo1->Lines()->Text(), u"Memo1\r\n");

  std::vector<String> entries;
  for (Integer i = 0; i < f->PopupMenu1->Items()->Count(); ++i) {
    TMenuItem* item = f->PopupMenu1->Items()->Items(i);
    entries.push_back(item->Name() + u" " + item->Caption());
  }
  EXPECT_EQ(entries, (std::vector<String>{u"N4 大宗郵件", u"N1 郵遞標籤", u"N2 郵寄信封一", u"N5 郵寄信封二",
                                          u"N3 回郵信封"}));
  EXPECT_TRUE(Dialogs().empty());

  // For a person to look at: the window listing the sample customers.
  EXPECT_TRUE(screenshot(f, u"" FERROWICK_SHOT_DIR "/main-window.png"));
}

// Each caption is drawn in the CJK face (its ideographs take a full em,
// 13 pixels, which no fallback box does) and whole: its ink spans about
// the measured width and stays off the control's edges.
TEST_F(MainWindowTest, CaptionsAreDrawnWholeInTheChineseFace) {
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  const struct {
    TControl* Control;
    Integer Ideographs;  // the width of the rest is measured in the font
    const char16_t* Rest;
  } cases[] = {
      {f->SpeedButton1, 4, u""},      {f->SpeedButton2, 4, u""}, {f->SpeedButton3, 3, u"Excel"},
      {f->SpeedButton7, 6, u""},      {f->SpeedButton4, 3, u"Excel"}, {f->SpeedButton6, 4, u""},
      {f->SpeedButton5, 4, u""},      {f->Label1, 7, u""},       {f->Label2, 7, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.Control->Name()));
    const String caption = c.Control->Caption();
    const Integer measured = MeasuredWidth(c.Control, caption);
    EXPECT_EQ(measured, 13 * c.Ideographs + MeasuredWidth(c.Control, c.Rest));
    // Inside the buttons' bevels; a label has none.
    const bool button = c.Control->InheritsFrom(u"TSpeedButton");
    const Integer edge = button ? 2 : 0;
    const TRect inner(edge, edge, c.Control->Width() - edge, c.Control->Height() - edge);
    const auto [first, last] = InkedColumns(c.Control, inner, ColorToRGB(clBtnFace));
    ASSERT_GE(first, 0) << "nothing drawn";
    EXPECT_NEAR(last + 1 - first, measured, 2);
    if (button) {
      EXPECT_GT(first, inner.Left);
      EXPECT_LT(last, inner.Right - 1);
    } else {
      EXPECT_LE(f->Panel4->ClientWidth(), 714);
      EXPECT_LE(c.Control->Left() + last, f->Panel4->ClientWidth());
    }
  }
}

TEST_F(MainWindowTest, TheWindowMadeAfterTheDataModuleIsTheMainForm) {
  TFormFerrowick* f = MakeWindow(SampleDatabase());
  EXPECT_EQ(Application->MainForm(), f);
  EXPECT_EQ(f->Owner(), Application);
  EXPECT_EQ(SimpleDataMod->Owner(), Application);
  EXPECT_FALSE(SimpleDataMod->SQLConnection1->Connected()) << "nothing connects before the window shows";
  EXPECT_EQ(f->SQLData->SQLConnection(), SimpleDataMod->SQLConnection1);
  EXPECT_EQ(f->SQLQuery1->SQLConnection(), SimpleDataMod->SQLConnection1);
  EXPECT_EQ(f->SQLQuery2->SQLConnection(), SimpleDataMod->SQLConnection1);
}

// ---- Start and listing ----------------------------------------------------------------------------

const std::vector<String> kSampleCodes{u"C0001", u"C0002", u"C0003", u"C0004"};

TEST_F(MainWindowTest, ShowingListsTheCustomersInCodeOrderAndAddsTheCompanyRow) {
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  EXPECT_EQ(f->CDS_DataMaster->CommandText(), u"SELECT * FROM CUSTOMER ORDER BY CORP_ID ");
  EXPECT_EQ(Column(f->CDS_DataMaster, u"CORP_ID"), kSampleCodes);
  EXPECT_EQ(Column(f->CDS_DataMaster, u"CORP_SNAME"),
            (std::vector<String>{u"台北文具", u"高雄海產", u"光明國中", u"新竹精密"}));
  EXPECT_EQ(f->DBGrid1->RowCount(), 1 + 4);

  // The print header: its fields in order, and the company row.
  std::vector<String> fields;
  for (Integer i = 0; i < f->CDS->FieldCount(); ++i) {
    TField* fd = f->CDS->Fields()->Fields(i);
    fields.push_back(fd->FieldName() + u":" + IntToStr(fd->DataType() == TFieldType::ftString ? fd->Size() : -1));
  }
  std::vector<String> want;
  for (const char16_t* n : {u"CORP_TITLE", u"CORP_ADDR", u"CORP_TEL", u"CORP_FAX", u"CORP_EMAIL", u"CORP_IDNO"})
    want.push_back(String(n) + u":50");
  for (Integer i = 1; i <= 12; ++i) want.push_back(u"SField_" + IntToStr(i) + u":50");
  for (Integer i = 1; i <= 12; ++i) want.push_back(u"DField_" + IntToStr(i) + u":-1");
  EXPECT_EQ(fields, want);
  for (Integer i = 1; i <= 12; ++i)
    EXPECT_EQ(f->CDS->FieldByName(u"DField_" + IntToStr(i))->DataType(), TFieldType::ftFloat);
  ASSERT_EQ(f->CDS->RecordCount(), 1);
  std::vector<String> company;
  for (const char16_t* n : {u"CORP_TITLE", u"CORP_ADDR", u"CORP_TEL", u"CORP_FAX", u"CORP_EMAIL", u"CORP_IDNO"})
    company.push_back(f->CDS->FieldByName(n)->AsString());
  EXPECT_EQ(company, (std::vector<String>{u"墨維克貿易股份有限公司", u"台北市中山區南京東路二段88號5樓",
                                          u"02-2567-1234", u"02-2567-1235", u"service@morvek.com.tw",
                                          u"53912343"}));
  EXPECT_TRUE(Dialogs().empty());
}

// The list-all rule over the list's fields: the seven audit columns are
// hidden; a field wider than 40 characters gets its display width in
// pixels; narrower ones and the integers keep the grid's default, even
// where the default is the wider.
TEST_F(MainWindowTest, ListAllHidesTheAuditColumnsAndWidensOnlyFieldsAboveFortyCharacters) {
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  TDBGrid* g = f->DBGrid1;
  ASSERT_EQ(g->FieldCount(), 33);
  const struct {
    const char16_t* Field;
    bool Visible;
    Integer Width;  // 0: the grid's default
  } cases[] = {
      {u"CORP_ID", true, 60},       {u"CORP_NAME", true, 300},    {u"CORP_SNAME", true, 150},
      {u"CORP_ZIPCODE", true, 0},   {u"CLASS_ID", true, 0},       {u"TAX_FLAG", true, 0},
      {u"CORP_ADDRESS", true, 300}, {u"PRICE_NO", true, 0},       {u"CLOSEACC_DAY", true, 0},
      {u"HISTPRICE_YN", true, 0},   {u"CHG_DATETIME", false, 60}, {u"CHG_USER", false, 0},
      {u"CHG_HOST", false, 60},     {u"CR_DATETIME", false, 60},  {u"CR_USER", false, 0},
      {u"CR_HOST", false, 60},      {u"WUID", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.Field));
    TColumn* column = nullptr;
    for (Integer i = 0; i < g->FieldCount(); ++i)
      if (g->Fields(i)->FieldName() == c.Field) column = g->Columns()->Items(i);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->Visible(), c.Visible);
    if (!c.Visible) continue;  // a hidden column's width is never read
    if (c.Width) {
      EXPECT_EQ(column->Width(), c.Width);
    } else {
      EXPECT_FALSE(column->IsWidthStored());
      EXPECT_EQ(column->Width(), column->DefaultWidth());
    }
  }
  const TColumn* zip = g->Columns()->Items(5);
  EXPECT_GT(zip->Width(), 60) << "size 30 keeps a default wider than a size-60 column";
  Integer shown = 0;
  for (Integer i = 0; i < g->FieldCount(); ++i) shown += g->Columns()->Items(i)->Visible() ? 1 : 0;
  EXPECT_EQ(shown, 26);
  EXPECT_EQ(g->Fields(32)->DisplayLabel(), u"WUID") << "no label: the name shows";
  EXPECT_EQ(g->Fields(0)->DisplayLabel(), u"客戶編號");
}

// After the upkeep CUSTOMER has columns the list does not name; the list
// still has its 33 fields, in its order.
TEST_F(MainWindowTest, ColumnsTheUpkeepAddedToCustomerAreNotListed) {
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  EXPECT_EQ(morvektest::Scalar(SampleDatabase(), u"SELECT COUNT(*) FROM RDB$RELATION_FIELDS "
                                                u"WHERE RDB$RELATION_NAME = 'CUSTOMER' "
                                                u"AND RDB$FIELD_NAME IN ('PAYMENT_CLASSID', 'PAYMENT_CLASSNAME')"),
            u"2");
  EXPECT_EQ(f->CDS_DataMaster->FieldCount(), 33);
  ASSERT_EQ(f->DBGrid1->FieldCount(), 33);
  for (Integer i = 0; i < 33; ++i) EXPECT_EQ(f->DBGrid1->Fields(i), f->CDS_DataMaster->Fields()->Fields(i));
  EXPECT_EQ(f->CDS_DataMaster->FindField(u"PAYMENT_CLASSID"), nullptr);
}

TEST_F(MainWindowTest, ASecondListAllDiscardsAppendedAndEditedRows) {
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  TClientDataSet* list = f->CDS_DataMaster;
  list->First();
  list->Edit();
  list->FieldByName(u"CORP_NAME")->SetAsString(u"改過的名稱");
  list->FieldByName(u"CHG_USER")->SetAsString(u"*");
  list->Post();
  list->Append();
  list->FieldByName(u"CORP_ID")->SetAsString(u"Z9999");
  list->Post();
  ASSERT_EQ(list->RecordCount(), 5);

  click(f->SpeedButton1);
  EXPECT_EQ(Column(list, u"CORP_ID"), kSampleCodes);
  list->First();
  EXPECT_EQ(list->FieldByName(u"CORP_NAME")->AsString(), u"台北文具股份有限公司");
  EXPECT_TRUE(list->FieldByName(u"CHG_USER")->AsString() != u"*");
  EXPECT_TRUE(Dialogs().empty());
}

// Full mode: the list stays closed, the company reads connect (and the
// after-connect work runs inside the first), and list-all still works.
TEST_F(MainWindowTest, FullModeOpensWithAClosedListAndTheCompanyReadConnects) {
  auto db = morvektest::CreateBaseDatabase();
  folder_->Write("dravik.txt", "");
  TFormFerrowick* f = MakeWindow(*db);
  EXPECT_TRUE(f->CheckBox1->Checked());
  show(f);
  EXPECT_FALSE(f->CDS_DataMaster->Active());
  EXPECT_TRUE(SimpleDataMod->SQLConnection1->Connected());
  EXPECT_EQ(morvektest::Scalar(*db, u"SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PSALE_MASTER'"),
            u"1");
  EXPECT_EQ(SimpleDataMod->wuid(), u"service@morvek.com.tw") << "the parameters were loaded";
  ASSERT_EQ(f->CDS->RecordCount(), 1);
  EXPECT_EQ(f->CDS->FieldByName(u"CORP_TITLE")->AsString(), u"墨維克貿易股份有限公司");

  click(f->SpeedButton1);
  EXPECT_EQ(Column(f->CDS_DataMaster, u"CORP_ID"), kSampleCodes);
  EXPECT_TRUE(f->CheckBox1->Checked()) << "fixed for the run";
  EXPECT_TRUE(Dialogs().empty());
}

// The database cannot be reached when the window shows: one error box with
// the driver's text, the window open with an empty list and no company
// row. Once the database is there, list-all connects and lists.
TEST_F(MainWindowTest, AnUnreachableDatabaseAtShowLeavesAnEmptyListAndListAllTriesAgain) {
  const String nowhere = u"localhost:" + folder_->Folder() + u"nowhere/morvek.fdb";
  TFormFerrowick* f = MakeWindow(nowhere);
  show(f);
  ASSERT_EQ(dialogLog().size(), 1u);
  EXPECT_NE(dialogLog()[0].Text.find(folder_->Folder() + u"nowhere/morvek.fdb"), String::npos)
      << Utf8(dialogLog()[0].Text);
  EXPECT_TRUE(f->Visible());
  EXPECT_FALSE(f->CDS_DataMaster->Active());
  EXPECT_EQ(f->CDS->RecordCount(), 0);
  EXPECT_FALSE(SimpleDataMod->SQLConnection1->Connected());

  SimpleDataMod->SQLConnection1->Params()->SetValues(u"Database", SampleDatabase().Database());
  click(f->SpeedButton1);
  EXPECT_EQ(Column(f->CDS_DataMaster, u"CORP_ID"), kSampleCodes);
  EXPECT_EQ(dialogLog().size(), 1u);
}

// A listing whose statement fails: the error box, and the list closed.
TEST_F(MainWindowTest, AListingThatFailsLeavesTheListClosed) {
  auto db = morvektest::CreateBaseDatabase();
  TFormFerrowick* f = ShowWindow(*db);
  ASSERT_TRUE(f->CDS_DataMaster->Active());
  SimpleDataMod->SQLConnection1->Close();
  db->RunScript(u"ALTER TABLE CUSTOMER ALTER COLUMN CORP_SNAME TO SHORT_NAME;");
  SimpleDataMod->SQLConnection1->Open();
  click(f->SpeedButton1);
  ASSERT_EQ(dialogLog().size(), 1u);
  EXPECT_NE(dialogLog()[0].Text.find(u"CORP_SNAME"), String::npos) << Utf8(dialogLog()[0].Text);
  EXPECT_FALSE(f->CDS_DataMaster->Active());
  EXPECT_EQ(f->DBGrid1->RowCount(), 2) << "the title and one blank row";
}

}  // namespace
