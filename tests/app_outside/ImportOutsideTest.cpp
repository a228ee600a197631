// The operator's way round through LibreOffice: the sample list exported by
// "匯出至Excel", three rows added by LibreOffice Calc (tools/lo-append-rows.py
// over python3-uno, saved as .xlsx and as legacy .xls), and each of those
// workbooks imported, checked and saved by the window: the row already on
// file is not appended, the check colours the new customer of an unknown
// class red, the other new one black and every listed customer fuchsia, and
// the save writes exactly the two new customers with their account rows,
// the progress bar moving. Pictures of the checked list and of the saved
// one go to the test's build folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/graphics/GdiText.h"
#include "tests/app/TransferFixture.h"
#include "tests/app/CalcEdit.h"
#include "tests/support/LibreOffice.h"

namespace {

using morvektest::TPaintedPositions;

class ImportOutsideTest : public morvektest::TransferFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    TransferFixture::SetUp();
    lotest::SkipOrFailWithoutSoffice();
    SetTextAntialiasing(false);  // glyphs in their own colour, for the marks
  }
  void TearDown() override {
    SetTextAntialiasing(true);
    TransferFixture::TearDown();
  }

  // The window's export of its list, edited by LibreOffice: the edited
  // workbook of the given extension.
  String ExportAndEdit(TFormFerrowick* F, const std::string& Extension) {
    answerNext(mrOk, u"SaveDialog", Utf8ToString(out_.File("customers")));
    click(F->SpeedButton3);
    EXPECT_EQ(morvektest::EditInCalc(out_, out_.File("customers.xls")), "");
    return Utf8ToString(out_.File("edited." + Extension));
  }

  String Mark(TFormFerrowick* F, const String& Code) {
    TClientDataSet* list = F->CDS_DataMaster;
    EXPECT_TRUE(list->Locate(u"CORP_ID", Code, {})) << StringToUtf8(Code);
    return list->FieldByName(u"CHG_USER")->AsString();
  }

  // The audit time the fixture's clock gives, in the locale's separators.
  static String Time() { return FormatDateTime(u"yyyy/mm/dd hh:nn:ss", EncodeDateTime(2026, 3, 4, 5, 6, 7, 0)); }

  testsupport::TempFolder out_{"ferrowick-import-outside"};
};

TEST_P(ImportOutsideTest, AWorkbookEditedInLibreOfficeIsImportedCheckedAndSaved) {
  const std::string ext = GetParam();
  auto db = morvektest::CreateBaseDatabase();
  TFormFerrowick* f = ShowWindow(*db);  // its first connect brings the schema up to date
  const auto before = Rows(*db, u"SELECT * FROM CUSTOMER ORDER BY CORP_ID");
  const String book = ExportAndEdit(f, ext);
  ASSERT_TRUE(std::filesystem::exists(StringToUtf8(book)));

  Import(f, book);
  EXPECT_EQ(dialogLog().back().Kind, u"OpenDialog") << StringToUtf8(dialogLog().back().Text);
  EXPECT_EQ(Column(f->CDS_DataMaster, u"CORP_ID"),
            (std::vector<String>{u"C0001", u"C0002", u"C0003", u"C0004", u"N101", u"N102"}));

  Check(f);
  const struct {
    const char16_t* Code;
    const char16_t* Mark;
    COLORREF Text;
  } marks[] = {
      {u"C0001", u"#", RGB(255, 0, 255)}, {u"C0002", u"#", RGB(255, 0, 255)}, {u"C0003", u"#", RGB(255, 0, 255)},
      {u"C0004", u"#", RGB(255, 0, 255)}, {u"N101", u"*", RGB(255, 0, 0)},     {u"N102", u"", RGB(0, 0, 0)},
  };
  f->CDS_DataMaster->First();  // the selected cell is the first row's code
  f->DBGrid1->InvalidateGrid();
  pump();
  for (std::size_t i = 0; i < std::size(marks); ++i) {
    SCOPED_TRACE(StringToUtf8(marks[i].Code));
    EXPECT_EQ(CellColours(f->DBGrid1, 2, Integer(i) + 1), (std::set<COLORREF>{ColorToRGB(clWindow), marks[i].Text}));
  }
  for (const auto& m : marks) EXPECT_EQ(Mark(f, m.Code), m.Mark) << StringToUtf8(m.Code);
  EXPECT_TRUE(screenshot(f, Utf8ToString(FERROWICK_SHOT_DIR "/import-checked-" + ext + ".png")));

  TPaintedPositions painted(f->ProgressBar1);
  Save(f);
  EXPECT_EQ(dialogLog().back().Text, u"資料匯入完成..!");
  EXPECT_EQ(painted.Positions, (std::vector<Integer>{1, 2, 3, 4, 5, 6})) << "the bar is painted at each customer";
  EXPECT_TRUE(screenshot(f, Utf8ToString(FERROWICK_SHOT_DIR "/import-saved-" + ext + ".png")));

  EXPECT_EQ(Rows(*db, u"SELECT * FROM CUSTOMER WHERE CORP_ID STARTING WITH 'C' ORDER BY CORP_ID"), before)
      << "customers on file are unchanged";
  EXPECT_EQ(Rows(*db, u"SELECT CORP_ID, CORP_NAME, CLASS_ID, EMPLOYEE_ID, PRICE_NO, CLOSEACC_DAY, CHG_USER, CR_USER, "
                      u"CHG_HOST, CR_DATETIME FROM CUSTOMER WHERE CORP_ID STARTING WITH 'N' ORDER BY CORP_ID"),
            (std::vector<std::vector<String>>{
                {u"N101", u"北辰貿易有限公司", u"Z99", u"E002", u"2", u"20", u"qimport", u"qimport", u"127.0.0.1",
                 Time()},
                {u"N102", u"南港精機股份有限公司", u"A01", u"E001", u"1", u"25", u"qimport", u"qimport", u"127.0.0.1",
                 Time()}}));
  EXPECT_EQ(Rows(*db, u"SELECT CORP_ID, COUNT(*) FROM CUSTOMER_ACCOUNTS WHERE CORP_ID STARTING WITH 'N' GROUP BY CORP_ID "
                      u"ORDER BY CORP_ID"),
            (std::vector<std::vector<String>>{{u"N101", u"1"}, {u"N102", u"1"}}));
}

INSTANTIATE_TEST_SUITE_P(BothWorkbookKinds, ImportOutsideTest, ::testing::Values("xlsx", "xls"),
                         [](const auto& Info) { return std::string(Info.param); });

}  // namespace
