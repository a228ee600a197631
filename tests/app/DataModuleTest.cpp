// The data module against real morvek databases: connection settings and
// language packets at creation, the first connect with its upkeep, seeded
// rows and system parameters, the orphaned stock-change rows, LoadParam,
// CDS_Query, and what an unreachable database does.
#include "DataModuleFixture.h"

namespace {

using namespace morvektest;

// Each test gets a program folder of its own and a headless dialog log; modules come from
// MakeModule or ModuleFor, and the database is read back through Rows and Scalar on connections of
// their own, apart from the module's.
class DataModuleTest : public DataModuleFixture {};

// ---- Connection settings ----------------------------------------------------------------------

TEST_F(DataModuleTest, WithoutConfigFileTheDefaultsFollowTheDesignTimeLines) {
  // No dbconfig.txt is written here, so the design-time list stays; its Database line is built
  // from the program folder, which differs per test, so the expected text is built from
  // folder_->Folder() as well.
  TSimpleDataMod* m = MakeModule();
  // Making the module must not connect; the connect waits for the first database action.
  EXPECT_FALSE(m->SQLConnection1->Connected());
  // Lines gives the whole list in order, so a line added, dropped or moved fails this check, not
  // only a changed value.
  EXPECT_EQ(Lines(m->SQLConnection1->Params()),
            (std::vector<String>{
                u"DriverPackageLoader=TDBXDynalinkDriverLoader,DbxCommonDriver140.bpl",
                u"VendorLib=fbclient.DLL",
                u"drivername=FIREBIRD",
                u"blobsize=-1",
                u"commitretain=False",
                u"Database=localhost:" + folder_->Folder() + u"data/morvek.fdb",
                u"localecode=0000",
                u"password=tallowfen",
                u"rolename=RoleName",
                u"sqldialect=3",
                u"isolationlevel=ReadCommitted",
                u"user_name=sysdba",
                u"waitonlocks=True",
                u"trim char=False",
                u"servercharset=UTF8",
            }));
  // A missing config file is not an error: the dialog log stays empty.
  EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(DataModuleTest, ConfigFileReplacesTheWholeList) {
  // The expected list holds a blank line, a non-ASCII path and a value with a quote and a second
  // '=', so the reader must keep every line as written and decode the text, not just split it.
  const std::vector<String> expected = {u"Database=localhost:/srv/資料/morvek.fdb", u"user_name=sysdba",
                                        u"password=o'k=1", u"", u"servercharset=UTF8"};
  // Builds UTF-16 little-endian by hand: each code unit goes out low byte first, so 'D' (0x0044)
  // becomes the bytes 44 00.
  auto utf16le = [](const String& s) {
    std::string b;
    for (Char c : s) {
      b += static_cast<char>(c & 0xFF);
      b += static_cast<char>(c >> 8);
    }
    return b;
  };
  String text;
  // Every line ends in CR LF, the last one too, so each file ends with a line break.
  for (const String& l : expected) text += l + u"\r\n";
  // Four encodings of the same text; each must give exactly the expected list.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"UTF-8 with mark", "\xEF\xBB\xBF" + Utf8(text)},
      {"UTF-8 without mark", Utf8(text)},
      {"UTF-16 with mark", "\xFF\xFE" + utf16le(text)},
      {"line feeds only", "\xEF\xBB\xBF" + Utf8(StringReplace(text, u"\r\n", u"\n", {TReplaceFlag::rfReplaceAll}))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same file is overwritten per case; the module reads it at creation, so each module sees
    // only its case's bytes.
    folder_->Write("dbconfig.txt", c.bytes);
    TSimpleDataMod* m = MakeModule();
    EXPECT_EQ(Lines(m->SQLConnection1->Params()), expected);
    EXPECT_TRUE(ErrorBoxes().empty());
    // Freed here so that only this case's module was made from this case's file; a module left
    // alone is freed with the application at teardown.
    m->Free();
  }
}

// A file that is not a list of settings is reported in the error box; the
// list keeps the layout's lines and the module is made all the same.
TEST_F(DataModuleTest, MalformedConfigFileIsReportedAndStartUpGoesOn) {
  // Each case is one way the file can fail to be a list of settings.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"a line without '='", "Database=x\r\njust some words\r\n"},
      {"a line with no name", "Database=x\r\n=sysdba\r\n"},
      {"bytes that are no UTF-8 after the mark", "\xEF\xBB\xBF" "Database=\xC3\x28\r\n"},
      {"a binary file", std::string("\x00\x01\x02\x03", 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The log is reset per case so that the single box asserted below belongs to this case.
    headless().Reset();
    folder_->Write("dbconfig.txt", c.bytes);
    TSimpleDataMod* m = MakeModule();
    ASSERT_NE(m, nullptr);
    // After a bad file only the two driver lines are left: no Database line, no user or password.
    EXPECT_EQ(Lines(m->SQLConnection1->Params()),
              (std::vector<String>{u"DriverPackageLoader=TDBXDynalinkDriverLoader,DbxCommonDriver140.bpl",
                                   u"VendorLib=fbclient.DLL"}));
    const auto boxes = ErrorBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The box names the file by its full path in the program folder.
    EXPECT_NE(boxes[0].find(folder_->Folder() + u"dbconfig.txt"), String::npos) << Utf8(boxes[0]);
    // The first database action fails; nothing has connected.
    EXPECT_ANY_THROW(m->LoadParam(u"corp_email"));
    // The failed action leaves the connection closed.
    EXPECT_FALSE(m->SQLConnection1->Connected());
    m->Free();
  }
}

// ---- Language packets -----------------------------------------------------------------------------

TEST_F(DataModuleTest, LanguagePacketsAreLoadedWhenPresent) {
  {
    // With neither lang_src nor lang in the program folder, neither packet data set is opened.
    TSimpleDataMod* m = MakeModule();
    EXPECT_FALSE(m->CDS_LANG_SRC->Active());
    EXPECT_FALSE(m->CDS_LANG->Active());
    m->Free();
  }
  {
    // An empty lang_src folder is enough: CDS_LANG_SRC is opened empty with its four fields, while
    // CDS_LANG, with no lang folder, stays closed.
    folder_->MakeFolder("lang_src");
    TSimpleDataMod* m = MakeModule();
    ASSERT_TRUE(m->CDS_LANG_SRC->Active());
    EXPECT_TRUE(m->CDS_LANG_SRC->IsEmpty());
    const struct {
      const char16_t* name;
      Integer size;
    } fields[] = {{u"FORM_NAME", 30}, {u"COMPONENT_NAME", 30}, {u"COMPONENT_CAPTION", 100}, {u"COMPONENT_HINT", 100}};
    // Exactly four fields, so an extra field also fails.
    ASSERT_EQ(m->CDS_LANG_SRC->Fields()->Count(), 4);
    for (Integer i = 0; i < 4; ++i) {
      TField* f = m->CDS_LANG_SRC->Fields()->Fields(i);
      EXPECT_EQ(f->FieldName(), fields[i].name);
      EXPECT_EQ(f->DataType(), TFieldType::ftWideString);
      EXPECT_EQ(f->Size(), fields[i].size);
    }
    EXPECT_FALSE(m->CDS_LANG->Active());
    m->Free();
  }
  {
    // The packets the program ships.
    auto copy = [&](const std::string& rel) {
      // Copies a packet from the source tree to the same relative path under the program folder.
      folder_->Write(rel, Utf8(morvektest::ReadSourceFile("app/packets/" + rel)));
    };
    copy("lang_src/lang_zhtw.xml");
    copy("lang/lang_zhcn.xml");
    TSimpleDataMod* m = MakeModule();
    // Both data sets, loaded from the shipped packets, must be open, hold rows and carry the same
    // four fields.
    for (TClientDataSet* cds : {m->CDS_LANG_SRC, m->CDS_LANG}) {
      ASSERT_TRUE(cds->Active());
      EXPECT_GT(cds->RecordCount(), 0);
      for (const char16_t* name : {u"FORM_NAME", u"COMPONENT_NAME", u"COMPONENT_CAPTION", u"COMPONENT_HINT"})
        EXPECT_NE(cds->FindField(name), nullptr) << Utf8(name);
    }
    // The same component gives two different captions in the two data sets, which shows each was
    // filled from its own file.
    ASSERT_TRUE(m->CDS_LANG_SRC->Locate(u"COMPONENT_NAME", Variant(String(u"SpeedButton3")), {}));
    EXPECT_EQ(m->CDS_LANG_SRC->FieldByName(u"COMPONENT_CAPTION")->AsString(), u"匯出至Excel");
    ASSERT_TRUE(m->CDS_LANG->Locate(u"COMPONENT_NAME", Variant(String(u"SpeedButton3")), {}));
    EXPECT_EQ(m->CDS_LANG->FieldByName(u"COMPONENT_CAPTION")->AsString(), u"导出至Excel");
    EXPECT_TRUE(ErrorBoxes().empty());
  }
}

// Both packets are broken, yet one box names both paths: the packet errors are gathered into a
// single report.
TEST_F(DataModuleTest, BadLanguagePacketIsReportedByNameAndTheSettingsAreStillMade) {
  // A packet cut off after its opening tags.
  folder_->Write("lang_src/lang_zhtw.xml", "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>");
  folder_->Write("lang/lang_zhcn.xml", "not a packet at all");
  TSimpleDataMod* m = MakeModule();
  ASSERT_NE(m, nullptr);
  const auto boxes = ErrorBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(folder_->Folder() + u"lang_src/lang_zhtw.xml"), String::npos) << Utf8(boxes[0]);
  EXPECT_NE(boxes[0].find(folder_->Folder() + u"lang/lang_zhcn.xml"), String::npos) << Utf8(boxes[0]);
  // The bad translated packet leaves CDS_LANG closed.
  EXPECT_FALSE(m->CDS_LANG->Active());
  // The connection settings are still made: the default Database line is in place.
  EXPECT_EQ(m->SQLConnection1->Params()->Values(u"Database"),
            u"localhost:" + folder_->Folder() + u"data/morvek.fdb");
}

// ---- The first connect ----------------------------------------------------------------------------

// Tables the upkeep creates, by its steps.
const std::vector<String> kUpkeepTables = {
    u"PRODUCT_PLACE",   u"STORY_PURCHASE",  u"STORY_CUSTSALE",  u"STK_MEMO_GROUP",  u"STK_MEMO",
    u"LOGIN_STORY",     u"CUSTOMER_FREI",   u"PSALE_DETAIL",    u"PSALE_MASTER",    u"PSALE_NUM",
    u"PSALE_TEMP",      u"PTSALE_MASTER",   u"PTSALE_DETAIL",   u"PTSALE_NUM",      u"PTSALE_TEMP",
    u"PAYMENT_CLASS",   u"CUSTORDER_PLUS",  u"CUSTSALE_PLUS",   u"CUSTSALEBK_PLUS", u"PROD_CONITEM",
    u"PROD_CON",        u"ASMPROD_MASTER",  u"ASMPROD_TARSUB",  u"ASMPROD_SRCSUB",  u"ASMPROD_NUM",
    u"OPENPROD_MASTER", u"OPENPROD_TARSUB", u"OPENPROD_SRCSUB", u"OPENPROD_NUM",    u"PROD_BOM",
    u"PROD_WORK",       u"POS_MASTER",      u"POSBK_MASTER",    u"POS_MASTERD",     u"POS_DETAIL",
    u"POSBK_DETAIL",    u"POS_DETAILD",     u"POS_DETAIL_DET",  u"POSBK_DETAIL_DET", u"POS_CHECKOUT",
    u"POSBK_CHECKOUT",  u"POS_CHECKOUTD",   u"FIXBILL_MASTER",  u"FIXBILL_DETAIL",  u"FIXBILL_NUM",
    u"CUSTOMER_CONT",   u"SUPPLIER_CONT",   u"PRODUCT_FORBOOK", u"PROJ_ITEM",       u"CUSTOMER_DO",
    u"CUSTSALE_POINT",
};

// Rows the upkeep seeds, each in kParamColumns' order joined by "|" as Rows gives them.
const std::vector<String> kSeededParams = {
    u"基本設定|v_name_modify|14|單據品名修改|0|原則:0,可修改 1,不可修改|N|service@morvek.com.tw",
    u"基本設定|prod_managment|15|生管系統啟用|1|原則:0,是 1,否|N|service@morvek.com.tw",
    u"基本設定|fix_managment|16|維修系統啟用|1|原則:0,是 1,否|N|service@morvek.com.tw",
    u"會計設定|inventories|21|存貨|1130|原則:0,可修改 1,不可修改|Y|service@morvek.com.tw",
    u"會計設定|Cost_of_sales|22|銷貨成本|5103|原則:0,可修改 1,不可修改|N|service@morvek.com.tw",
    u"基本設定|Point_Open|18|點數系統|0|原則:0,關閉 1,啟用|N|service@morvek.com.tw",
    u"基本設定|Rate_of_Point|17|點數比|1|Profit*Rate_of_Point|N|service@morvek.com.tw",
};

// The sample database's own company parameters (app/BaseSamples.sql).
const std::vector<String> kSampleParams = {
    u"公司資料|corp_title|1|公司名稱|墨維克貿易股份有限公司||N|service@morvek.com.tw",
    u"公司資料|corp_addr|2|公司地址|台北市中山區南京東路二段88號5樓||N|service@morvek.com.tw",
    u"公司資料|corp_tel|3|公司電話|02-2567-1234||N|service@morvek.com.tw",
    u"公司資料|corp_fax|4|公司傳真|02-2567-1235||N|service@morvek.com.tw",
    u"公司資料|corp_email|5|公司電子郵件|service@morvek.com.tw||N|service@morvek.com.tw",
    u"公司資料|corp_idno|6|統一編號|53912343||N|service@morvek.com.tw",
};

// Ends in a space so a WHERE or ORDER BY clause can be appended.
const String kParamColumns =
    u"SELECT PARAM_TYPE, PARAM_ID, ORD_SEQ, PARAM_NAME, PARAM_VALUE, PARAM_REMARK, READONLY_YN, WUID FROM PARAM_DEFINE ";
// Ends in a space, like kParamColumns, for an appended clause.
const String kMenuColumns =
    u"SELECT ITEM_NO, ITEM_NAME, PARENT_NO, LINK_MODULE, SEQ, U_YN, FILE_NAME, DEF_ACT, WINFORMNAME, WINFILENAME, "
    u"MAINFLAG FROM SYS_MENU ";

TEST_F(DataModuleTest, FirstConnectBuildsTheCatalogueAndSeedsTheRows) {
  auto db = morvektest::CreateBaseDatabase();
  TSimpleDataMod* m = ModuleFor(*db);
  // The first LoadParam connects, runs the after-connect work, then reads.
  EXPECT_EQ(m->LoadParam(u"inventories"), u"1130");
  EXPECT_TRUE(m->SQLConnection1->Connected());

  // Each upkeep table must exist once by its stored name.
  for (const String& t : kUpkeepTables)
    EXPECT_EQ(Scalar(*db, u"SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '" + t + u"'"), u"1")
        << Utf8(t);
  // Counts every non-system trigger in the database, so a trigger gained or lost anywhere changes
  // the total.
  EXPECT_EQ(Scalar(*db, u"SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$SYSTEM_FLAG = 0"), u"20");
  // Five named indexes on the sales master tables must all be there.
  EXPECT_EQ(Scalar(*db, u"SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN ('IX_CUSTSALE_MASTER0', "
                       u"'IX_CUSTSALE_MASTER1', 'IX_CUSTSALE_MASTER2', 'IX_CUSTSALEBK_MASTER1', 'IX_CUSTSALEBK_MASTER2')"),
            u"5");

  // The bill kind YA points at the repair bill tables.
  EXPECT_EQ(Rows(*db, u"SELECT MAINFLAG, FLAG, NAME, MAINTABLE, DETAILTABLE FROM BILL_FLAGITEM WHERE FLAG = 'YA'"),
            (std::vector<String>{u"BC|YA|維修單|FIXBILL_MASTER|FIXBILL_DETAIL"}));
  // The sample company's rows come first (ORD_SEQ 1 to 6), then the seeded ones.
  EXPECT_EQ(Rows(*db, kParamColumns + u"ORDER BY CAST(ORD_SEQ AS INTEGER)"),
            (std::vector<String>{kSampleParams[0], kSampleParams[1], kSampleParams[2], kSampleParams[3],
                                 kSampleParams[4], kSampleParams[5], kSeededParams[0], kSeededParams[1],
                                 kSeededParams[2], kSeededParams[6], kSeededParams[5], kSeededParams[3],
                                 kSeededParams[4]}));
  // The menu rows from 129 on are the ones the upkeep adds, with NULL columns shown as <null>.
  EXPECT_EQ(Rows(*db, kMenuColumns + u"WHERE ITEM_NO >= 129 ORDER BY ITEM_NO"),
            (std::vector<String>{
                u"129|關聯項目|1|prod_conitem|10|Y|<null>|<null>|FormProdConItem|<null>|Z0",
                u"130|拆解加工|14|openwork|10|Y|<null>|<null>|FormOpenWork|<null>|AI",
                u"131|組合加工|14|asmwork|11|Y|<null>|<null>|FormAsmWork|<null>|AJ",
                u"132|維修單據|11|fixbill|1|Y|<null>|<null>|FormFixBill|<null>|YA",
                u"133|專案基本資料維護|2|project|6|Y|<null>|<null>|FormProject|<null>|Z1",
            }));
  // ITEM_NO is text here; STARTING WITH '100201' matches just the two added reports.
  EXPECT_EQ(Rows(*db, u"SELECT ITEM_NO, ITEM_NAME, PARENT_NO, LINK_MODULE, SEQ, U_YN FROM REPORT_MENU "
                      u"WHERE ITEM_NO STARTING WITH '100201' ORDER BY ITEM_NO"),
            (std::vector<String>{u"1002010|專案別應收帳款統計表|1002||10|Y", u"1002011|單據餘額未收分析表|1002||11|Y"}));

  // Seeded parameters reach the variables at the same connect.
  EXPECT_EQ(inventories, u"1130");
  // The module's global variables are set from the rows at this same connect.
  EXPECT_EQ(Cost_of_sales, u"5103");
  EXPECT_EQ(Rate_of_Point, 1.0);
  EXPECT_EQ(two_decimal_format, u"#,##0.00");
  // wuid is taken from the corp_email row.
  EXPECT_EQ(m->wuid(), u"service@morvek.com.tw") << "the sample company's corp_email";
  EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(DataModuleTest, SeedingKeepsRowsThatExistAndAddsOnlyTheMissing) {
  auto db = morvektest::CreateBaseDatabase();
  // Rows already on file under the keys the seeding uses, each with values the seeding would not
  // write.
  db->RunScript(
      u"INSERT INTO PARAM_DEFINE (PARAM_TYPE, PARAM_ID, ORD_SEQ, PARAM_NAME, PARAM_VALUE, PARAM_REMARK, READONLY_YN, "
      u"WUID) VALUES ('自訂', 'Rate_of_Point', '99', '點數比', '2.5', '', 'Y', 'x@y');"
      u"INSERT INTO SYS_MENU (ITEM_NO, ITEM_NAME, PARENT_NO, SEQ, U_YN) VALUES (131, '我的組合', 7, 1, 'N');"
      u"INSERT INTO REPORT_MENU (ITEM_NO, ITEM_NAME) VALUES ('1002011', '舊報表');");
  TSimpleDataMod* m = ModuleFor(*db);
  // Opening the connection alone runs the after-connect work.
  m->SQLConnection1->Open();
  // The existing row is kept as it was, every column untouched.
  EXPECT_EQ(Rows(*db, kParamColumns + u"WHERE PARAM_ID = 'Rate_of_Point'"),
            (std::vector<String>{u"自訂|Rate_of_Point|99|點數比|2.5||Y|x@y"}));
  // The variable takes the kept value, not the seeded 1.
  EXPECT_EQ(Rate_of_Point, 2.5);
  EXPECT_EQ(Scalar(*db, u"SELECT ITEM_NAME || '|' || PARENT_NO FROM SYS_MENU WHERE ITEM_NO = 131"), u"我的組合|7");
  EXPECT_EQ(Scalar(*db, u"SELECT ITEM_NAME FROM REPORT_MENU WHERE ITEM_NO = '1002011'"), u"舊報表");
  // 13 rows: the six sample rows plus seven under the seeded keys, one of them the Rate_of_Point
  // row inserted above.
  EXPECT_EQ(Scalar(*db, u"SELECT COUNT(*) FROM PARAM_DEFINE"), u"13") << "six of the samples, seven seeded";
  // Still one row for each of 129 to 133, the kept 131 among them.
  EXPECT_EQ(Scalar(*db, u"SELECT COUNT(*) FROM SYS_MENU WHERE ITEM_NO BETWEEN 129 AND 133"), u"5");

  // A second connect adds nothing: every probe finds its row.
  const auto before = Rows(*db, u"SELECT 'P', COUNT(*) FROM PARAM_DEFINE UNION ALL SELECT 'M', COUNT(*) FROM SYS_MENU "
                                u"UNION ALL SELECT 'R', COUNT(*) FROM REPORT_MENU "
                                u"UNION ALL SELECT 'B', COUNT(*) FROM BILL_FLAGITEM");
  // Closing and reopening runs the after-connect work a second time on the same database.
  m->SQLConnection1->Close();
  m->SQLConnection1->Open();
  // The counts of all four seeded tables must match those from before the reconnect.
  EXPECT_EQ(Rows(*db, u"SELECT 'P', COUNT(*) FROM PARAM_DEFINE UNION ALL SELECT 'M', COUNT(*) FROM SYS_MENU "
                      u"UNION ALL SELECT 'R', COUNT(*) FROM REPORT_MENU "
                      u"UNION ALL SELECT 'B', COUNT(*) FROM BILL_FLAGITEM"),
            before);
}

TEST_F(DataModuleTest, WorkOrderMenuFollowsTheBrenmoorFolder) {
  auto db = morvektest::CreateBaseDatabase(false);
  TSimpleDataMod* m = ModuleFor(*db);
  m->SQLConnection1->Open();
  // Without a brenmoor folder none of the work-order menu rows are added.
  EXPECT_EQ(Scalar(*db, u"SELECT COUNT(*) FROM SYS_MENU WHERE ITEM_NO BETWEEN 134 AND 143"), u"0");

  // The folder is made only after the first connect, so the check is made again at each connect,
  // not once at creation.
  folder_->MakeFolder("brenmoor");
  m->SQLConnection1->Close();
  m->SQLConnection1->Open();
  // Item 134 is the group under the root (parent 0); the other nine hang under it.
  EXPECT_EQ(Rows(*db, kMenuColumns + u"WHERE ITEM_NO >= 134 ORDER BY ITEM_NO"),
            (std::vector<String>{
                u"134|輸出工程|0||4|Y|<null>|<null>|<null>|<null>|<null>",
                u"135|工程報價單據|134|custworkquote|1|Y|<null>|<null>|FormCustWorkQuote|<null>|IA",
                u"136|工單資料維護|134|custworkorder|2|Y|<null>|<null>|FormCustWorkOrder|<null>|IB",
                u"137|外包工單維護|134|outsourceorder|3|Y|<null>|<null>|FormOutSourceOrder|<null>|IC",
                u"138|施工單據維護|134|construction|4|Y|<null>|<null>|FormConstruction|<null>|ID",
                u"139|機台資料維護|134|machineryitem|11|Y|<null>|<null>|FormMachinery|<null>|IK",
                u"140|材質資料維護|134|materialitem|12|Y|<null>|<null>|FormMaterial|<null>|IL",
                u"141|護膜種類維護|134|protectoritem|13|Y|<null>|<null>|FormProtector|<null>|IM",
                u"142|加工方式維護|134|workprocess|14|Y|<null>|<null>|FormWorkProcess|<null>|IN",
                u"143|業務工單維護|134|salesworkerorder|5|Y|<null>|<null>|FormSalesWorkOrder|<null>|IE",
            }));
}

// ---- System parameters ----------------------------------------------------------------------------

// One database; each case sets the parameter rows, reconnects and reads the
// variables. The cases run in order: an out-of-range decimals value keeps
// the format the case before it left.
TEST_F(DataModuleTest, ParameterVariablesAndFormatsFollowTheRows) {
  auto db = morvektest::CreateBaseDatabase(false);
  TSimpleDataMod* m = ModuleFor(*db);
  // A null value removes the row only; an empty text inserts SQL NULL; quotes in a value are
  // doubled for the literal.
  auto set = [&](const String& id, const String* value) {
    db->RunScript(u"DELETE FROM PARAM_DEFINE WHERE PARAM_ID = '" + id + u"';");
    if (value)
      db->RunScript(u"INSERT INTO PARAM_DEFINE (PARAM_ID, PARAM_VALUE) VALUES ('" + id + u"', " +
                    (value->empty() ? String(u"NULL") : u"'" + StringReplace(*value, u"'", u"''", {TReplaceFlag::rfReplaceAll}) + u"'") +
                    u");");
  };
  // The parameters are read at each connect, so a close and open picks up the new rows.
  auto reconnect = [&] {
    m->SQLConnection1->Close();
    m->SQLConnection1->Open();
  };
  // The marker text for "no row"; it is compared as a value, so it must never be a real test
  // value.
  const String absent = u"<absent>";
  const struct {
    const char16_t* priceDot;  // <absent>: no row
    const char16_t* inTax;
    const char16_t* ratePoint;
    Integer wantPriceDot;
    const char16_t* wantPriceFormat;
    double wantTax;
    // Row by row: "2" sets the format to two decimals; "7" sets price_dot but leaves the
    // two-decimal format; texts that are not numbers give 0, the whole-number format, tax 0.05 and
    // rate 1; NULLs give the same fallbacks for tax and rate; "-1" keeps the five-decimal format
    // of the case before.
    double wantRate;
  } cases[] = {
      {u"2", u"<absent>", u"<absent>", 2, u"#,##0.00", 0.05, 1.0},
      {u"7", u"0.1", u"2.5", 7, u"#,##0.00", 0.1, 2.5},         // 7: the format stays
      {u"abc", u"ten", u"x", 0, u"#,##0", 0.05, 1.0},           // no numbers: the fallbacks
      {u"5", u"", u"", 5, u"#,##0.00000", 0.05, 1.0},           // NULL values
      {u"-1", u"0", u"0", -1, u"#,##0.00000", 0.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(String(u"price_dot ") + c.priceDot));
    // Each case sets all three rows before the single reconnect.
    for (auto [id, v] : {std::pair{u"price_dot", c.priceDot}, {u"in_tax", c.inTax}, {u"Rate_of_Point", c.ratePoint}}) {
      const String value = v;
      set(id, value == absent ? nullptr : &value);
    }
    reconnect();
    EXPECT_EQ(price_dot, c.wantPriceDot);
    EXPECT_EQ(price_format, c.wantPriceFormat);
    EXPECT_DOUBLE_EQ(in_tax, c.wantTax);
    // sal_tax must follow in_tax in every case.
    EXPECT_DOUBLE_EQ(sal_tax, c.wantTax);
    EXPECT_DOUBLE_EQ(Rate_of_Point, c.wantRate);
  }

  // The other formats, texts with quotes, and wuid.
  const String title = u"O'Neil 貿易 \"股份\" 有限公司";
  // A value with a quote checks the module reads quoted text back unchanged.
  const String mail = u"it's@example.com";
  const String three = u"3", one = u"1", four = u"4";
  set(u"cost_dot", &three);
  set(u"account_amtdot", &one);
  set(u"sal_totdot", &four);
  set(u"corp_title", &title);
  set(u"corp_email", &mail);
  // One reconnect for all five rows set above.
  reconnect();
  // Each decimals row gives a format with that many zeros after the point: 3 gives #,##0.000.
  EXPECT_EQ(cost_format, u"#,##0.000");
  EXPECT_EQ(account_amt_format, u"#,##0.0");
  EXPECT_EQ(sal_tot_format, u"#,##0.0000");
  EXPECT_EQ(corp_title, title);
  // wuid follows the corp_email row, here a value with a quote.
  EXPECT_EQ(m->wuid(), mail);
}

TEST_F(DataModuleTest, LoadParamTakesTheIdAsAValue) {
  auto db = morvektest::CreateBaseDatabase(false);
  // Three stored rows: an id with a quote, an empty value and a NULL value.
  db->RunScript(u"INSERT INTO PARAM_DEFINE (PARAM_ID, PARAM_VALUE) VALUES ('it''s', 'quoted');"
                u"INSERT INTO PARAM_DEFINE (PARAM_ID, PARAM_VALUE) VALUES ('empty', '');"
                u"INSERT INTO PARAM_DEFINE (PARAM_ID, PARAM_VALUE) VALUES ('null', NULL);");
  TSimpleDataMod* m = ModuleFor(*db);
  const struct {
    const char16_t* id;
    const char16_t* value;
  } cases[] = {
      {u"it's", u"quoted"},
      {u"empty", u""},
      {u"null", u""},
      {u"no such id", u""},
      {u"x' OR '1'='1", u""},
      {u"an id far longer than any parameter id that the table could ever hold in its column", u""},
      {nullptr, u""},  // longer than any text column can be
  };
  for (const auto& c : cases) {
    // A null case stands for an id of 9000 characters, built here.
    const String id = c.id ? String(c.id) : String(9000, u'x');
    // Each id is used as a value, not as SQL text: the quote id finds its row, the OR text finds
    // none, and every id with no row, a NULL value or a size no column holds gives an empty
    // result.
    EXPECT_EQ(m->LoadParam(id), c.value) << Utf8(id.substr(0, 40));
  }
}

// ---- Orphaned stock-change rows ---------------------------------------------------------------

TEST_F(DataModuleTest, OrphanedStockChangesGoEvenWhenTheMasterHoldsANullBillId) {
  // Each pass uses a fresh database, so the passes do not share rows.
  for (bool nullInMaster : {false, true}) {
    SCOPED_TRACE(nullInMaster ? "a NULL bill id in the master" : "no NULL in the master");
    auto db = morvektest::CreateBaseDatabase(false);
    // A master table without the key, as some databases of the family have.
    db->RunScript(u"DROP TABLE CHGQTY_MASTER;"
                  u"CREATE TABLE CHGQTY_MASTER (MASTERBILLID VARCHAR(20), FLAG_ID VARCHAR(2));"
                  u"INSERT INTO CHGQTY_MASTER (MASTERBILLID) VALUES ('B1');");
    // In SQL, a value NOT IN a list that holds a NULL is never true; this pass checks the orphans
    // still go when the master holds one.
    if (nullInMaster) db->RunScript(u"INSERT INTO CHGQTY_MASTER (MASTERBILLID) VALUES (NULL);");
    // B1 is on file; B2 and B3 of kind EB are not and must go; the EA row and the row with no bill
    // id must stay.
    db->RunScript(u"INSERT INTO PROD_CHGDATA (MASTERBILLID, FLAG_ID, PROD_ID) VALUES ('B1', 'EB', 'kept: bill on file');"
                  u"INSERT INTO PROD_CHGDATA (MASTERBILLID, FLAG_ID, PROD_ID) VALUES ('B2', 'EB', 'orphan');"
                  u"INSERT INTO PROD_CHGDATA (MASTERBILLID, FLAG_ID, PROD_ID) VALUES ('B3', 'EB', 'orphan');"
                  u"INSERT INTO PROD_CHGDATA (MASTERBILLID, FLAG_ID, PROD_ID) VALUES ('B2', 'EA', 'kept: other kind');"
                  u"INSERT INTO PROD_CHGDATA (MASTERBILLID, FLAG_ID, PROD_ID) VALUES (NULL, 'EB', 'kept: no bill id');");
    TSimpleDataMod* m = ModuleFor(*db);
    m->SQLConnection1->Open();
    // Ordered by PROD_ID, so the three kept rows come in alphabetical order.
    EXPECT_EQ(Rows(*db, u"SELECT PROD_ID FROM PROD_CHGDATA ORDER BY PROD_ID"),
              (std::vector<String>{u"kept: bill on file", u"kept: no bill id", u"kept: other kind"}));
    m->Free();
  }
}

// ---- Failures -------------------------------------------------------------------------------------

TEST_F(DataModuleTest, UnreachableDatabaseFailsEachTimeUntilItCanBeReached) {
  auto db = morvektest::CreateBaseDatabase(false);
  // The config points at a file that is never created in the program folder, while db is made for
  // later.
  const String missing = u"localhost:" + folder_->Folder() + u"data/morvek.fdb";
  folder_->Write("dbconfig.txt", ConfigFor(missing));
  TSimpleDataMod* m = MakeModule();

  // As the main window's first listing does it: the driver's error goes to
  // the error box.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    try {
      m->LoadParam(u"corp_email");
      ADD_FAILURE() << "connected to a missing database";
    } catch (...) {
      // The exception goes to the application's handler, which logs it as an error box.
      Application->HandleException(m);
    }
    EXPECT_FALSE(m->SQLConnection1->Connected());
    const auto boxes = ErrorBoxes();
    ASSERT_EQ(boxes.size(), static_cast<std::size_t>(attempt));
    // The newest box holds the missing database's path.
    EXPECT_NE(boxes.back().find(folder_->Folder() + u"data/morvek.fdb"), String::npos) << Utf8(boxes.back());
  }

  // The database appears: the next action connects and does the whole work.
  m->SQLConnection1->Params()->SetValues(u"Database", db->Database());
  // Point_Open is a seeded row, so reading 0 shows the upkeep and seeding ran on this later
  // connect.
  EXPECT_EQ(m->LoadParam(u"Point_Open"), u"0");
  EXPECT_TRUE(m->SQLConnection1->Connected());
}

// A statement of the upkeep fails: the error reaches the opener, the
// connection stays open, nothing is seeded or loaded for that connect; the
// next connect picks the upkeep up where it stopped and does the rest.
TEST_F(DataModuleTest, FailedUpkeepSkipsTheSeedingAndTheNextConnectCompletesIt) {
  auto db = morvektest::CreateBaseDatabase(false);
  // An index on CUSTOMER takes a name the upkeep needs for PSALE_DETAIL, so that step fails.
  db->RunScript(u"INSERT INTO PARAM_DEFINE (PARAM_ID, PARAM_VALUE) VALUES ('price_dot', '3');"
                // Another table's index holds a name the upkeep needs for a new table.
                u"CREATE INDEX IX_PSALE_DETAIL3 ON CUSTOMER (CORP_NAME);");
  TSimpleDataMod* m = ModuleFor(*db);
  // A value no row gives, to see whether the parameters were loaded.
  price_dot = -42;
  // The upkeep's error comes out of Open, yet the connection is left open.
  EXPECT_THROW(m->SQLConnection1->Open(), EDatabaseError);
  EXPECT_TRUE(m->SQLConnection1->Connected());
  EXPECT_EQ(price_dot, -42);  // the parameters were not loaded
  // Only the one row inserted above: the seeding was skipped.
  EXPECT_EQ(Scalar(*db, u"SELECT COUNT(*) FROM PARAM_DEFINE"), u"1");
  EXPECT_EQ(Scalar(*db, u"SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN ('CUSTOMER_FREI', "
                       u"'PSALE_DETAIL', 'PAYMENT_CLASS')"),
            u"1");  // the table before the failing one, not the failing one, nothing after it

  // With the blocking index gone the upkeep can finish.
  db->RunScript(u"DROP INDEX IX_PSALE_DETAIL3;");
  m->SQLConnection1->Close();
  m->SQLConnection1->Open();
  // The next connect loads the parameters: price_dot takes its row's 3.
  EXPECT_EQ(price_dot, 3);
  // Eight rows: the price_dot row plus the seven seeded.
  EXPECT_EQ(Scalar(*db, u"SELECT COUNT(*) FROM PARAM_DEFINE"), u"8");
  for (const String& t : kUpkeepTables)
    EXPECT_EQ(Scalar(*db, u"SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '" + t + u"'"), u"1")
        << Utf8(t);
  // The table that failed has all six of its indexes now.
  EXPECT_EQ(Scalar(*db, u"SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$RELATION_NAME = 'PSALE_DETAIL' "
                       u"AND RDB$INDEX_NAME STARTING WITH 'IX_PSALE_DETAIL'"),
            u"6");
}

// ---- CDS_Query --------------------------------------------------------------------------------------

TEST_F(DataModuleTest, CdsQueryCopiesTheResultAndLeavesTheTargetOnErrors) {
  auto db = morvektest::CreateBaseDatabase();
  TSimpleDataMod* m = ModuleFor(*db);
  // The target is owned by the module, so it goes with it.
  auto* target = new TClientDataSet(m);
  // CDS_Query fills the target with the statement's result on the module's connection.
  m->CDS_Query(target, u"select CORP_ID, CORP_NAME from CUSTOMER order by CORP_ID");
  ASSERT_TRUE(target->Active());
  // The row count and first CORP_ID match a direct read of CUSTOMER.
  EXPECT_EQ(target->RecordCount(), StrToInt(Scalar(*db, u"select count(*) from CUSTOMER")));
  EXPECT_EQ(target->Fields()->Fields(0)->AsString(), Scalar(*db, u"select first 1 CORP_ID from CUSTOMER order by 1"));

  const Integer rows = target->RecordCount();
  // A bad statement throws to the caller rather than showing a box.
  EXPECT_ANY_THROW(m->CDS_Query(target, u"select NO_SUCH_COLUMN from CUSTOMER"));
  EXPECT_TRUE(target->Active());
  // The target stays open with the rows of the earlier query.
  EXPECT_EQ(target->RecordCount(), rows);
  EXPECT_TRUE(ErrorBoxes().empty());
}

}  // namespace
