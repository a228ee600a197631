// The main window's way back in: a worksheet imported into the list, the
// check's marks, and the save of new customers with their account rows, in
// normal and full mode, against real Firebird databases and workbooks
// written by the spreadsheet server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "TransferFixture.h"
#include "gridlib/core/VynGrid.h"
#include "platform/db/DBClient.h"
#include "platform/grids/Grids.h"
#include "platform/ui/ComCtrls.h"

namespace {

using morvektest::TPaintedPositions;
using morvektest::TransferFixture;
using morvektest::TSheet;
using morvektest::Utf8;

// Codes of the sample database's list in list order; a test that expects the list to be unchanged
// compares Codes(f) against this.
const std::vector<String> kSamples{u"C0001", u"C0002", u"C0003", u"C0004"};

// Helpers on TransferFixture that read the window's list and the dialog log; each test builds its
// own window and workbooks.
class ImportSaveTest : public TransferFixture {
 protected:
  // The list's values of a field for the listed codes, in list order.
  std::vector<String> Codes(TFormFerrowick* F) { return Column(F->CDS_DataMaster, u"CORP_ID"); }
  // Walks the list from First to Eof and returns the field of the first record whose CORP_ID
  // equals Code exactly, with no trimming, so a code kept with spaces must be asked for with them.
  // It moves the list's cursor, leaving it on the match or at Eof.
  String FieldOf(TFormFerrowick* F, const String& Code, const String& Field) {
    for (F->CDS_DataMaster->First(); !F->CDS_DataMaster->Eof(); F->CDS_DataMaster->Next())
      if (F->CDS_DataMaster->FieldByName(u"CORP_ID")->AsString() == Code)
        return F->CDS_DataMaster->FieldByName(Field)->AsString();
    // No record matched; this differs from an empty field, so a missing record fails the
    // comparison instead of passing as blank.
    return u"<none>";
  }
  // Empty when nothing was shown yet, so assertions can stream it before checking the log's size.
  String LastDialog() { return dialogLog().empty() ? String() : dialogLog().back().Text; }
};

// ---- Import -------------------------------------------------------------------------------------

TEST_F(ImportSaveTest, TheNoAnswerACancelledDialogAndAMissingFileChangeNothing) {
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  // One new code; in every case below it must stay out of the list.
  const String book = Workbook("new.xlsx", {Titles(), Row({{u"CORP_ID", u"N001"}})});
  // Each case queues its answers before the click: No to the question; Yes then a cancelled open
  // dialog; Yes then a name that does not exist.
  const struct {
    const char* Name;
    std::function<void()> Answer;
  } cases[] = {
      {"No", [&] { answerNext(mrNo, u"MessageDlg"); }},
      {"cancelled dialog", [&] {
         answerNext(mrYes, u"MessageDlg");
         answerNext(mrCancel, u"OpenDialog");
       }},
      {"missing file", [&] {
         answerNext(mrYes, u"MessageDlg");
         answerNext(mrOk, u"OpenDialog", book + u".gone");
       }},
  };
  // The same window is reused, so each case must also leave the grid hidden and the cursor
  // restored for the next one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Answer();
    click(f->SpeedButton4);
    EXPECT_EQ(Codes(f), kSamples);
    EXPECT_FALSE(f->VynStringGrid1->Visible());
    EXPECT_EQ(Screen->Cursor(), crDefault);
  }
  // The last logged dialog is still the open dialog, so a missing file raises no message box.
  EXPECT_EQ(dialogLog().back().Kind, u"OpenDialog") << "nothing shown after the dialogs";
  // The workbook entry lists .xlsx too, as spreadsheet programs save them.
  EXPECT_EQ(dialogLog().back().Text, u"Microsoft Excel文件|*.xls;*.xlsx|Microsoft Word文件|*.doc|所有檔案|*.*");
}

// Codes are trimmed and lose one leading apostrophe or U+007F before the
// look-up; other text cells lose the prefix but keep their spaces; a code
// appended earlier in the same sheet is found too.
TEST_F(ImportSaveTest, OnlyUnlistedCodesAreAppendedWithTheTextPrefixRemoved) {
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  // Traced: 'C0001 loses its apostrophe and is found; U+007F N001 is new and appended; " N002 "
  // trims to N002, is not found and is appended; " 'N001" trims, loses the apostrophe, and matches
  // the N001 appended two rows earlier; C0002 is found.
  const String book = Workbook("mixed.xlsx", {Titles(),
                                              Row({{u"CORP_ID", u"'C0001"}, {u"CORP_NAME", u"已在清單"}}),
                                              Row({{u"CORP_ID", u"\x7f" u"N001"}, {u"CORP_NAME", u"'新客戶 "},
                                                   {u"CLASS_ID", u"\x7f" u"A01"}, {u"PRICE_NO", u"3"}}),
                                              Row({{u"CORP_ID", u" N002 "}, {u"CORP_NAME", u"O'Brien 商行"}}),
                                              Row({{u"CORP_ID", u" 'N001"}, {u"CORP_NAME", u"重複"}}),
                                              Row({{u"CORP_ID", u"C0002"}})});
  Import(f, book);
  EXPECT_EQ(dialogLog().back().Kind, u"OpenDialog") << Utf8(LastDialog());
  // The appended code is stored untrimmed: trimming applies only to the look-up.
  EXPECT_EQ(Codes(f), (std::vector<String>{u"C0001", u"C0002", u"C0003", u"C0004", u"N001", u" N002 "}));
  EXPECT_EQ(FieldOf(f, u"N001", u"CORP_NAME"), u"新客戶 ");
  EXPECT_EQ(FieldOf(f, u"N001", u"CLASS_ID"), u"A01");
  EXPECT_EQ(FieldOf(f, u"N001", u"PRICE_NO"), u"3");
  EXPECT_EQ(FieldOf(f, u" N002 ", u"CORP_NAME"), u"O'Brien 商行");
  // The sheet's 已在清單 for C0001 did not replace the name from the database.
  EXPECT_EQ(FieldOf(f, u"C0001", u"CORP_NAME"), u"台北文具股份有限公司") << "listed rows are not touched";
  EXPECT_FALSE(f->VynStringGrid1->Visible());
  EXPECT_EQ(Screen->Cursor(), crDefault);
}

// The current record follows the last sheet row: the found C0002 after the first import, the
// appended N002 after the second.
TEST_F(ImportSaveTest, TheListEndsOnTheLastSheetRowsRecordFoundOrAppended) {
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  Import(f, Workbook("a.xlsx", {Titles(), Row({{u"CORP_ID", u"N001"}}), Row({{u"CORP_ID", u"C0002"}})}));
  EXPECT_EQ(f->CDS_DataMaster->FieldByName(u"CORP_ID")->AsString(), u"C0002");
  Import(f, Workbook("b.xlsx", {Titles(), Row({{u"CORP_ID", u"C0002"}}), Row({{u"CORP_ID", u"N002"}})}));
  EXPECT_EQ(f->CDS_DataMaster->FieldByName(u"CORP_ID")->AsString(), u"N002");
}

// The failures end the import with the tool's message; the rows appended
// before stay, the row being filled is cancelled.
TEST_F(ImportSaveTest, AFailureStopsTheImportWithItsMessageAndCancelsTheRowBeingFilled) {
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  // N001 converts; N002's PRICE_NO 兩 fails; N003 is never reached.
  Import(f, Workbook("bad.xlsx", {Titles(), Row({{u"CORP_ID", u"N001"}, {u"PRICE_NO", u"2"}}),
                                  Row({{u"CORP_ID", u"N002"}, {u"PRICE_NO", u"兩"}}),
                                  Row({{u"CORP_ID", u"N003"}})}));
  EXPECT_EQ(dialogLog().back().Kind, u"MessageBox");
  EXPECT_EQ(LastDialog().rfind(u"EConvertError error raised, with message : ", 0), 0u) << Utf8(LastDialog());
  // The four samples plus N001 only: the half-filled N002 is gone.
  EXPECT_EQ(Codes(f), (std::vector<String>{u"C0001", u"C0002", u"C0003", u"C0004", u"N001"}));
  // Browse, not insert: the failed row was cancelled instead of being left open.
  EXPECT_EQ(f->CDS_DataMaster->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Screen->Cursor(), crDefault);

  // An apostrophe in a number cell stays and fails the conversion.
  Import(f, Workbook("quoted.xlsx", {Titles(), Row({{u"CORP_ID", u"N004"}, {u"CLOSEACC_DAY", u"'25"}})}));
  EXPECT_EQ(LastDialog().rfind(u"EConvertError error raised", 0), 0u) << Utf8(LastDialog());

  // The workbook's only sheet is named Other, so the sheet the import looks for is missing.
  Import(f, Workbook("other.xlsx", {Titles(), Row({{u"CORP_ID", u"N005"}})}, u"Other"));
  EXPECT_EQ(LastDialog(), u"EVynGridError error raised, with message : Excel worksheet Sheet1 not found");
  // Neither of the two later failures added a row.
  EXPECT_EQ(Codes(f).size(), 5u);
}

// A legacy workbook that libfreexl reads past a buffer on: in a sanitizer
// build its reader process dies by the library's fault, otherwise the
// library refuses the file. Either way the operator gets the box naming the
// file and why, and nothing is written or appended.
TEST_F(ImportSaveTest, AWorkbookTheLegacyReaderFailsOnIsRefusedWithItsReasonAndNothingIsWritten) {
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  // The bytes are read from the source tree and written to the test folder, so the check after the
  // import can compare both the file and its folder with their state before it.
  std::ifstream in(FERROWICK_SOURCE_DIR "/tests/platform/automation/data/hostile/freexl-overread.xls", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // An empty read means the data file was not found, which would make the rest test nothing.
  ASSERT_FALSE(bytes.empty());
  const String file = Utf8ToString(files_.Write("overread.xls", bytes));
  // Snapshot of the folder's file names, taken before and after, to catch any file written beside
  // the workbook.
  auto names = [&] {
    std::set<std::string> n;
    for (const auto& e : std::filesystem::directory_iterator(files_.Path())) n.insert(e.path().filename().string());
    return n;
  };
  const auto folderBefore = names();
  Import(f, file);
  EXPECT_EQ(dialogLog().back().Kind, u"MessageBox");
  // rfind at position 0 checks only that the message starts with this text; the reason after
  // libfreexl may differ between builds.
  EXPECT_EQ(LastDialog().rfind(u"EOleException error raised, with message : Workbook \"" + file +
                                   u"\" cannot be opened: libfreexl",
                               0),
            0u)
      << Utf8(LastDialog());
  EXPECT_EQ(Codes(f), kSamples);
  EXPECT_EQ(f->CDS_DataMaster->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(files_.Read("overread.xls"), bytes) << "the workbook is left as it was";
  EXPECT_EQ(names(), folderBefore) << "nothing is written beside it";
  EXPECT_EQ(Screen->Cursor(), crDefault);
}

// A narrower and shorter sheet after a wide one: no field of the new rows
// comes from the earlier workbook.
TEST_F(ImportSaveTest, ASmallerSheetLeavesNoCellOfTheEarlierOne) {
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  // Both rows are listed codes, so nothing is appended, but the wide sheet still fills the grid's
  // cells.
  Import(f, Workbook("wide.xlsx", {Titles(), Row({{u"CORP_ID", u"C0001"}, {u"CORP_TEL", u"舊電話"}, {u"WUID", u"w"}}),
                                   Row({{u"CORP_ID", u"C0002"}, {u"CORP_NAME", u"舊名稱"}})}));
  ASSERT_EQ(Codes(f), kSamples);
  // No titles row from Titles(): just two field names and one new row.
  Import(f, Workbook("narrow.xlsx", {{u"CORP_ID", u"CORP_NAME"}, {u"N001", u"新名稱"}}));
  EXPECT_EQ(dialogLog().back().Kind, u"OpenDialog") << Utf8(LastDialog());
  EXPECT_EQ(FieldOf(f, u"N001", u"CORP_NAME"), u"新名稱");
  // The wide sheet had 舊電話 in this column; the narrow one has none.
  EXPECT_EQ(FieldOf(f, u"N001", u"CORP_TEL"), u"");
  EXPECT_EQ(FieldOf(f, u"N001", u"WUID"), u"");
  TStringGrid* store = f->VynStringGrid1;
  // Row index 2 existed only in the wide sheet and must now be cleared.
  EXPECT_EQ(store->Cells(0, 2), u"") << "the wide sheet's third row";
}

TEST_F(ImportSaveTest, FullModeShowsTheSheetOverTheListAndAppendsNothing) {
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  // Checking CheckBox1 switches the import to full mode.
  f->CheckBox1->SetCheckedProp(true);
  // No titles row: in full mode every sheet row is data, as FixedRows 0 and RowCount 2 show below.
  Import(f, Workbook("full.xlsx", {{u"N001", u"全模式"}, {u"N002", u"第二列"}}));
  EXPECT_TRUE(f->VynStringGrid1->Visible());
  EXPECT_EQ(f->VynStringGrid1->Parent(), f->Panel2);
  // The sheet grid lies over the list grid inside Panel2, at the same bounds.
  EXPECT_EQ(f->VynStringGrid1->BoundsRect(), f->DBGrid1->BoundsRect());
  EXPECT_EQ(f->VynStringGrid1->FixedRows(), 0);
  EXPECT_EQ(f->VynStringGrid1->RowCount(), 2);
  EXPECT_EQ(f->VynStringGrid1->Cells(1, 0), u"全模式");
  EXPECT_EQ(Codes(f), kSamples);
  // Lets the window paint before the screenshot.
  pump();
  EXPECT_TRUE(screenshot(f, u"" FERROWICK_SHOT_DIR "/main-window-full-mode.png"));
}

// ---- Check --------------------------------------------------------------------------------------

TEST_F(ImportSaveTest, TheCheckMarksUnknownClassesAndCodesOnFileWithValuesBound) {
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  // Too long for the column, so the check must bind it as a parameter without failing.
  const String longCode = u"N0123456789012345678901";  // longer than the column
  // The apostrophes in O'NEW and Z'9 would break a statement built from text; bound values keep
  // them.
  Import(f, Workbook("check.xlsx", {Titles(), Row({{u"CORP_ID", u"O'NEW"}, {u"CLASS_ID", u"Z'9"}}),
                                    Row({{u"CORP_ID", u"N002"}, {u"CLASS_ID", u"A02"}}),
                                    Row({{u"CORP_ID", longCode}, {u"CLASS_ID", u"B01"}, {u"CHG_USER", u"x"}})}));
  // Four samples plus the three appended rows.
  ASSERT_EQ(Codes(f).size(), 7u) << Utf8(LastDialog());
  Check(f);
  // The four codes on file get #, O'NEW with the class Z'9 gets *, N002 gets nothing, and the long
  // code keeps its imported x.
  EXPECT_EQ(Column(f->CDS_DataMaster, u"CHG_USER"),
            (std::vector<String>{u"#", u"#", u"#", u"#", u"*", u"", u"x"}));
  EXPECT_EQ(Screen->Cursor(), crDefault);
  // The check ends without a message.
  EXPECT_EQ(dialogLog().back().Kind, u"OpenDialog") << "no closing message";
}

// ---- Save, normal mode --------------------------------------------------------------------------

TEST_F(ImportSaveTest, TheSaveInsertsTheNewCustomersWithTheirAccountRowsAndAuditValues) {
  auto db = morvektest::CreateBaseDatabase();
  TFormFerrowick* f = ShowWindow(*db);
  // N001 leaves PRICE_NO and CLOSEACC_DAY empty, which are saved as 0 and 31 below; C0003 is
  // already on file.
  Import(f, Workbook("new.xlsx", {Titles(),
                                  Row({{u"CORP_ID", u"N001"}, {u"CORP_NAME", u"O'Brien 商行"}, {u"CLASS_ID", u"Z9"},
                                       {u"PRICE_NO", u""}, {u"CLOSEACC_DAY", u""}}),
                                  Row({{u"CORP_ID", u"N002"}, {u"CORP_NAME", u"好客戶"}, {u"CLASS_ID", u"A01"},
                                       {u"PRICE_NO", u"2"}, {u"CLOSEACC_DAY", u"20"}}),
                                  Row({{u"CORP_ID", u"C0003"}})}));
  Check(f);
  // Records every position ProgressBar1 paints while the save runs.
  TPaintedPositions painted(f->ProgressBar1);
  Save(f);
  EXPECT_EQ(LastDialog(), u"資料匯入完成..!");
  EXPECT_EQ(dialogLog().back().Kind, u"MessageDlg");
  EXPECT_EQ(Screen->Cursor(), crDefault);

  // The audit time every saved row must carry, in the format it is read back in.
  const String time = FormatDateTime(u"yyyy/mm/dd hh:nn:ss", EncodeDateTime(2026, 3, 4, 5, 6, 7, 0));
  EXPECT_EQ(Rows(*db, u"SELECT CORP_ID, CORP_NAME, CLASS_ID, PRICE_NO, CLOSEACC_DAY, CHG_DATETIME, CHG_USER, "
                      u"CHG_HOST, CR_DATETIME, CR_USER, CR_HOST, WUID FROM CUSTOMER WHERE CORP_ID STARTING 'N' "
                      u"ORDER BY CORP_ID"),
            (std::vector<std::vector<String>>{
                {u"N001", u"O'Brien 商行", u"Z9", u"0", u"31", time, u"qimport", u"127.0.0.1", time, u"qimport",
                 u"127.0.0.1", u"service@morvek.com.tw"},
                {u"N002", u"好客戶", u"A01", u"2", u"20", time, u"qimport", u"127.0.0.1", time, u"qimport",
                 u"127.0.0.1", u"service@morvek.com.tw"}}));
  EXPECT_EQ(Rows(*db, u"SELECT CORP_ID, BEFORE_NOTPAY, BEFORE_ADVPAY, NOTPAY, ADVPAY, CHG_DATETIME, CR_USER, WUID "
                      u"FROM CUSTOMER_ACCOUNTS WHERE CORP_ID STARTING 'N' ORDER BY CORP_ID"),
            (std::vector<std::vector<String>>{
                {u"N001", u"0", u"0", u"0", u"0", time, u"qimport", u"service@morvek.com.tw"},
                {u"N002", u"0", u"0", u"0", u"0", time, u"qimport", u"service@morvek.com.tw"}}));
  // Four samples plus N001 and N002: C0003 was not inserted again.
  EXPECT_EQ(Count(*db, u"SELECT COUNT(*) FROM CUSTOMER"), 6);
  EXPECT_EQ(Rows(*db, u"SELECT CORP_NAME FROM CUSTOMER WHERE CORP_ID = 'C0003'")[0][0], u"台中市立光明國民中學");

  // Every record's position reached the screen while the save ran.
  EXPECT_EQ(painted.Positions, (std::vector<Integer>{1, 2, 3, 4, 5, 6}));
  // The bar is not reset when the save ends.
  EXPECT_EQ(f->ProgressBar1->Position(), 6) << "kept after the save";
}

// A customer whose account row cannot be written is rolled back; the save
// stops there and names it; a second save after the mend carries on.
TEST_F(ImportSaveTest, AFailingCustomerIsRolledBackNamedAndASecondSaveCarriesOn) {
  auto db = morvektest::CreateBaseDatabase();
  // An account row for N002 already exists, so writing N002's account row fails.
  db->RunScript(u"INSERT INTO CUSTOMER_ACCOUNTS (CORP_ID, NOTPAY) VALUES ('N002', 5);");
  TFormFerrowick* f = ShowWindow(*db);
  Import(f, Workbook("new.xlsx", {Titles(), Row({{u"CORP_ID", u"N001"}}), Row({{u"CORP_ID", u"N002"}}),
                                  Row({{u"CORP_ID", u"N003"}})}));
  // Clicked directly, since this save ends in an error instead of the closing message.
  click(f->SpeedButton5);
  ASSERT_FALSE(dialogLog().empty());
  // N002 is the sixth record: four samples, then N001, then N002.
  EXPECT_NE(dialogLog().back().Text.find(u"第 6 筆 (客戶編號 N002): "), String::npos) << Utf8(LastDialog());
  EXPECT_NE(dialogLog().back().Kind, u"MessageDlg") << "no closing message";
  // N001 was committed before the failure; N002 was rolled back and N003 never reached.
  EXPECT_EQ(Rows(*db, u"SELECT CORP_ID FROM CUSTOMER WHERE CORP_ID STARTING 'N' ORDER BY 1"),
            (std::vector<std::vector<String>>{{u"N001"}}));
  // No customer is left without its account row: N002's customer row went back with its failed
  // account row.
  EXPECT_EQ(Count(*db, u"SELECT COUNT(*) FROM CUSTOMER C WHERE NOT EXISTS "
                       u"(SELECT 1 FROM CUSTOMER_ACCOUNTS A WHERE A.CORP_ID = C.CORP_ID)"),
            0);
  // The list stays on the failing record.
  EXPECT_EQ(f->CDS_DataMaster->FieldByName(u"CORP_ID")->AsString(), u"N002");
  // The rollback left no transaction open.
  EXPECT_FALSE(SimpleDataMod->SQLConnection1->InTransaction());
  EXPECT_EQ(Screen->Cursor(), crDefault);

  // Once the blocking account row is removed, the second save adds N002 and N003, and N001 appears
  // only once.
  db->RunScript(u"DELETE FROM CUSTOMER_ACCOUNTS WHERE CORP_ID = 'N002';");
  Save(f);
  EXPECT_EQ(LastDialog(), u"資料匯入完成..!");
  EXPECT_EQ(Rows(*db, u"SELECT CORP_ID FROM CUSTOMER WHERE CORP_ID STARTING 'N' ORDER BY 1"),
            (std::vector<std::vector<String>>{{u"N001"}, {u"N002"}, {u"N003"}}));
}

TEST_F(ImportSaveTest, ARecordWithAnEmptyCodeStopsTheSaveNamingIt) {
  auto db = morvektest::CreateBaseDatabase();
  TFormFerrowick* f = ShowWindow(*db);
  // A record added straight to the list with a name but no code.
  f->CDS_DataMaster->Append();
  f->CDS_DataMaster->FieldByName(u"CORP_NAME")->SetAsString(u"沒有編號");
  f->CDS_DataMaster->Post();
  click(f->SpeedButton5);
  EXPECT_NE(LastDialog().find(u"客戶編號空白"), String::npos) << Utf8(LastDialog());
  // Still the four samples: nothing was inserted.
  EXPECT_EQ(Count(*db, u"SELECT COUNT(*) FROM CUSTOMER"), 4);
}

// ---- Save, full mode ----------------------------------------------------------------------------

TEST_F(ImportSaveTest, FullModeUpdatesCustomersOnFileInsertsTheOthersAndReportsFailedRows) {
  auto db = morvektest::CreateBaseDatabase();
  // C0001's old e-mail is updated below, while the existing CUSTOMER2 row for F003 makes F003's
  // row fail.
  db->RunScript(u"INSERT INTO CUSTOMER2 (CORP_ID, EMAIL) VALUES ('C0001', 'old@x');"
                u"INSERT INTO CUSTOMER2 (CORP_ID, EMAIL) VALUES ('F003', 'blocks');");
  TFormFerrowick* f = ShowWindow(*db);
  // Full mode: the save works from the sheet's rows, not from the list.
  f->CheckBox1->SetCheckedProp(true);
  // Columns: 0 code, 1 name, 2 class, 3 class name, 4 boss, 5 tel, 6 phone,
  // 7 fax, 8 e-mail, 9 address, 10 employee, 11 -, 12 zip code.
  const TSheet sheet{
      {u"C0001", u"O'Brien 新名", u"A01", u"批發", u"老闆", u"02-1", u"02-2", u"02-3", u"new@x", u"地址", u"E001",
       u"", u"10491"},
      {u"LONGCODE1234567", u"長編號", u"A02", u"零售", u"", u"", u"", u"", u"long@x", u"", u"E002", u"", u""},
      {u"", u"", u"", u""},
      {u"F003", u"會失敗", u"A01", u"", u"", u"", u"", u"", u"f@x", u"", u"E404", u"", u""},
      {u"", u"沒有編號", u"A01"},
  };
  // Row 3 is blank and row 5 has no code; F003 in row 4 fails.
  Import(f, Workbook("full.xlsx", sheet));
  TPaintedPositions painted(f->ProgressBar1);
  // Both runs report the same outcome, so a second run updates what the first inserted instead of
  // failing on it.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    click(f->SpeedButton5);
    EXPECT_EQ(dialogLog().back().Kind, u"MessageBox");
    const String text = LastDialog();
    // Two rows fail, row 4 first and the codeless row 5 second; the blank row 3 is not counted.
    EXPECT_EQ(text.rfind(u"資料轉入完成..!\r\n共 2 列未能轉入，第一列：第 4 列 (客戶編號 F003): ", 0), 0u)
        << Utf8(text);
    EXPECT_EQ(Screen->Cursor(), crDefault);
  }
  // Each run counts 1 to 5, one step per sheet row, and the bar is reset to 0 before the second
  // run.
  EXPECT_EQ(painted.Positions, (std::vector<Integer>{1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5}));

  // The name also fills CORP_SNAME; the tel 02-1 goes to CORP_TEL and CONT_MOBILE, the phone to
  // CONT_PHONE and the fax to CORP_FAX.
  EXPECT_EQ(Rows(*db, u"SELECT CORP_NAME, CORP_SNAME, CORP_TEL, CORP_FAX, CORP_ZIPCODE, CORP_ADDRESS, BOSS, "
                      u"CONT_PHONE, CONT_MOBILE, CLASS_ID FROM CUSTOMER WHERE CORP_ID = 'C0001'")[0],
            (std::vector<String>{u"O'Brien 新名", u"O'Brien 新名", u"02-1", u"02-3", u"10491", u"地址", u"老闆",
                                 u"02-2", u"02-1", u"A01"}));
  EXPECT_EQ(Rows(*db, u"SELECT EMAIL FROM CUSTOMER2 WHERE CORP_ID = 'C0001'")[0][0], u"new@x");
  // The long code is probed as it is written: the second run updated it.
  EXPECT_EQ(Rows(*db, u"SELECT CORP_ID, PARANT_CORP, EMPLOYEE_ID, EMPLOYEE_NAME, TAX_FLAG, PRICE_NO, "
                      u"HISTPRICE_YN, CLOSEACC_DAY, CR_USER FROM CUSTOMER WHERE CORP_ID STARTING 'LONG'"),
            (std::vector<std::vector<String>>{
                {u"LONGCODE12", u"LONGCODE12", u"E002", u"陳美玲", u"1", u"1", u"Y", u"31", u"qimport"}}));
  // The long code's e-mail went to CUSTOMER2 under the shortened code.
  EXPECT_EQ(Rows(*db, u"SELECT EMAIL FROM CUSTOMER2 WHERE CORP_ID = 'LONGCODE12'")[0][0], u"long@x");
  // Exactly one account row after two runs: the second run added none.
  EXPECT_EQ(Count(*db, u"SELECT COUNT(*) FROM CUSTOMER_ACCOUNTS WHERE CORP_ID = 'LONGCODE12'"), 1);
  // The failed row left nothing behind.
  EXPECT_EQ(Count(*db, u"SELECT COUNT(*) FROM CUSTOMER WHERE CORP_ID = 'F003'"), 0);
  // F003's account row went back with its customer row.
  EXPECT_EQ(Count(*db, u"SELECT COUNT(*) FROM CUSTOMER_ACCOUNTS WHERE CORP_ID = 'F003'"), 0);
  // Four samples plus LONGCODE12; F003 and the rows without a code added nothing.
  EXPECT_EQ(Count(*db, u"SELECT COUNT(*) FROM CUSTOMER"), 5);
}

}  // namespace
