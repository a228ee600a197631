// The export to a workbook, driven from the button with the save dialog
// scripted: the clipboard text exactly, the file naming rule, the question
// before a file is replaced, the workbook the spreadsheet server saves read
// back through the server, the call order and each step's failure with the
// recording fake, and the window as the export leaves it on every path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "ExportFixture.h"
#include "MainWindowFixture.h"
#include "platform/automation/Automation.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Dialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support_automation/FakeAutomation.h"

namespace {

namespace fs = std::filesystem;
using morvektest::MainWindowFixture;
using morvektest::Utf8;
using namespace exportfixture;

class ExportTest : public MainWindowFixture {
 protected:
  void TearDown() override {
    DropRunningOleServers();
    MainWindowFixture::TearDown();
  }

  // Clicks "匯出至Excel" with the save dialog answering Chosen (empty:
  // cancelled).
  void Export(TFormFerrowick* F, const String& Chosen) {
    if (Chosen.empty()) answerNext(mrCancel, u"SaveDialog");
    else answerNext(mrOk, u"SaveDialog", Chosen);
    click(F->SpeedButton3);
  }

  // The window as every export must leave it: the cursor back, the list's
  // controls enabled, no memo left beside the layout's own.
  void ExpectRestored(TFormFerrowick* F) {
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_FALSE(F->CDS_DataMaster->ControlsDisabled());
    Integer memos = 0;
    for (Integer i = 0; i < F->ComponentCount(); ++i) memos += F->Components(i)->InheritsFrom(u"TMemo") ? 1 : 0;
    EXPECT_EQ(memos, 1) << "only Memo1 of the layout";
  }

  // The cells of the first sheet of a workbook, as the server reads them
  // back; Sheets gets the sheet names.
  static std::vector<std::vector<String>> ReadBack(const String& File, std::vector<String>* Sheets = nullptr) {
    Variant xl = CreateOleObject(u"Excel.Application");
    Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {File});
    Variant sheets = book.OlePropertyGet(u"Sheets");
    if (Sheets)
      for (Integer i = 1; i <= sheets.OlePropertyGet(u"Count").AsInteger(); ++i)
        Sheets->push_back(book.OlePropertyGet(u"Sheets", {i}).OlePropertyGet(u"Name").AsString());
    Variant sheet = book.OlePropertyGet(u"Sheets", {1});
    const String address = sheet.OlePropertyGet(u"UsedRange").OlePropertyGet(u"Address").AsString();
    Variant values = sheet.OlePropertyGet(u"Range", {address}).OlePropertyGet(u"Value");
    std::vector<std::vector<String>> rows;
    for (Integer r = 1; r <= VarArrayHighBound(values, 1); ++r) {
      rows.emplace_back();
      for (Integer c = 1; c <= VarArrayHighBound(values, 2); ++c) rows.back().push_back(VarToStr(values.GetElement(r, c)));
    }
    book.OleProcedure(u"Close", {}, {{u"SaveChanges", false}});
    xl.OleProcedure(u"Quit");
    return rows;
  }

  String Out(const char* Name) const { return Utf8ToString(out_.File(Name)); }

  testsupport::TempFolder out_{"ferrowick-export"};
};

TEST_F(ExportTest, TheClipboardCarriesTheLabelsAndEveryRecordWithoutSplittingValues) {
  auto db = morvektest::CreateBaseDatabase(false);
  db->RunScript(kFixture);
  TFormFerrowick* f = ShowWindow(*db);
  TFakeAutomation fake(u"Excel.Application");
  f->CDS_DataMaster->First();
  Export(f, Out("customers"));

  String want = Line(kLabels);
  for (const auto& values : kFixtureValues) want += Line(values);
  EXPECT_EQ(Clipboard()->AsText(), want);
  EXPECT_TRUE(f->CDS_DataMaster->Eof()) << "the list is left on its last record";
  EXPECT_EQ(f->CDS_DataMaster->RecNo(), 2);
  ExpectRestored(f);
  EXPECT_EQ(Dialogs(), (std::vector<String>{u"SaveDialog: Microsoft Excel文件|*.xls|Microsoft Word文件|*.doc"}));
}

// The name the workbook is saved as, from the name chosen.
TEST_F(ExportTest, TheChosenNameGetsXlsUnlessItHoldsXlsAnywhere) {
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  fs::create_directories(out_.File("old.xls.d"));
  const struct {
    const char* Chosen;  // in the output folder; "" cancels
    const char* Saved;   // "" nothing saved
  } cases[] = {
      {"report", "report.xls"},
      {"report.doc", "report.doc.xls"},
      {"book.xlsx", "book.xlsx"},
      {"REPORT.XLS", "REPORT.XLS.xls"},
      {"old.xls.d/report", "old.xls.d/report"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Chosen);
    TFakeAutomation fake(u"Excel.Application");
    Export(f, *c.Chosen ? Out(c.Chosen) : String());
    if (*c.Saved) {
      ASSERT_FALSE(fake.Log().empty());
      EXPECT_EQ(fake.Log().back(), u"ActiveWorkbook.SaveAs(\"" + Out(c.Saved) + u"\")");
    } else {
      EXPECT_TRUE(fake.Log().empty()) << "a cancelled dialog does nothing";
    }
    ExpectRestored(f);
  }
  EXPECT_EQ(dialogLog().size(), std::size(cases)) << "the save dialogs only";
}

// An existing file is replaced only after a Yes to a question naming it.
TEST_F(ExportTest, AnExistingFileIsReplacedOnlyAfterAYes) {
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  const String file = Out("customers.xls");
  out_.Write("customers.xls", "an older file");
  {
    TFakeAutomation fake(u"Excel.Application");
    answerNext(mrNo, u"MessageDlg");
    Export(f, file);
    EXPECT_TRUE(fake.Log().empty());
  }
  EXPECT_EQ(out_.Read("customers.xls"), "an older file");
  ASSERT_EQ(dialogLog().size(), 2u);
  EXPECT_EQ(dialogLog()[1].Kind, u"MessageDlg");
  EXPECT_NE(dialogLog()[1].Text.find(file), String::npos) << Utf8(dialogLog()[1].Text);
  ExpectRestored(f);

  answerNext(mrYes, u"MessageDlg");
  Export(f, file);
  EXPECT_EQ(out_.Read("customers.xls").substr(0, 2), "PK") << "now the exported workbook";
  EXPECT_EQ(dialogLog().size(), 4u);
}

// The real server's workbook, read back: one sheet named "Sheet1", the
// labels, then every value as it was pasted (prefixes, Chinese, leading
// zeros, line breaks inside cells; the integers as numbers).
TEST_F(ExportTest, TheSavedWorkbookHoldsTheLabelsAndEveryValue) {
  auto db = morvektest::CreateBaseDatabase(false);
  db->RunScript(kFixture);
  TFormFerrowick* f = ShowWindow(*db);
  Export(f, Out("customers"));
  ASSERT_TRUE(Dialogs().size() == 1) << Utf8(Dialogs().back());
  ASSERT_TRUE(fs::exists(out_.File("customers.xls")));

  std::vector<String> sheets;
  const auto rows = ReadBack(Out("customers.xls"), &sheets);
  EXPECT_EQ(sheets, std::vector<String>{u"Sheet1"});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], kLabels);
  for (std::size_t r = 0; r < kFixtureValues.size(); ++r) {
    SCOPED_TRACE(r);
    std::vector<String> want = kFixtureValues[r];
    want.resize(kLabels.size());  // nothing right of the values
    EXPECT_EQ(rows[r + 1], want);
  }
  ExpectRestored(f);
}

TEST_F(ExportTest, AnEmptyListGivesTheLabelsInASavedNamedSheet) {
  auto db = morvektest::CreateBaseDatabase(false);
  TFormFerrowick* f = ShowWindow(*db);
  ASSERT_TRUE(f->CDS_DataMaster->Active() && f->CDS_DataMaster->IsEmpty());
  Export(f, Out("empty"));
  EXPECT_EQ(Clipboard()->AsText(), Line(kLabels));
  std::vector<String> sheets;
  EXPECT_EQ(ReadBack(Out("empty.xls"), &sheets), std::vector<std::vector<String>>{kLabels});
  EXPECT_EQ(sheets, std::vector<String>{u"Sheet1"});
  ExpectRestored(f);
}

// The calls in order, then each step failing: whether a save was still
// attempted (only once a workbook exists), the error shown (the step's own,
// never the save's) and the window restored.
TEST_F(ExportTest, TheCallsComeInOrderAndEachFailureShowsItsOwnError) {
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  const String file = Out("customers.xls");
  const std::vector<String> calls{u"CreateOleObject",
                                  u"Visible := True",
                                  u"WorkBooks",
                                  u"WorkBooks.Add(-4167)",
                                  u"WorkBooks(1)",
                                  u"WorkBooks(1).WorkSheets(1)",
                                  u"WorkBooks(1).WorkSheets(1).Name := \"Sheet1\"",
                                  u"Workbooks(1)",
                                  u"Workbooks(1).WorkSheets(1)",
                                  u"Workbooks(1).WorkSheets(1).Paste",
                                  u"ActiveWorkbook",
                                  u"ActiveWorkbook.SaveAs(\"" + file + u"\")"};
  {
    TFakeAutomation fake(u"Excel.Application");
    Export(f, file);
    EXPECT_EQ(fake.Log(), calls);
    EXPECT_EQ(dialogLog().size(), 1u);
  }

  const struct {
    const char* Step;
    String Path;  // the failing call ("" the server cannot be made)
    bool Saved;
  } cases[] = {
      {"create", u"", false},
      {"Add", u"WorkBooks.Add(-4167)", false},
      {"Name", u"WorkBooks(1).WorkSheets(1).Name", true},
      {"Paste", u"Workbooks(1).WorkSheets(1).Paste", true},
      {"SaveAs", calls.back(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Step);
    headless().Reset();
    const String failure = u"the " + Utf8ToString(c.Step) + u" step failed";
    std::optional<TFakeAutomation> fake;
    std::optional<TOleServerGuard> noServer;
    if (!c.Path.empty()) {
      fake.emplace(u"Excel.Application");
      fake->Raise(c.Path, {u"EOleException", DISP_E_EXCEPTION, failure});
      // A save after the failure fails too: its error must not be the one shown.
      if (c.Path != calls.back())
        fake->Raise(u"ActiveWorkbook.SaveAs(\"" + file + u"\")", {u"EOleException", DISP_E_EXCEPTION, u"save failed"});
    } else {
      noServer.emplace(u"Excel.Application", std::nullopt);
    }
    Export(f, file);
    ASSERT_EQ(dialogLog().size(), 2u);
    const String shown = dialogLog()[1].Text;
    if (!c.Path.empty()) {
      EXPECT_EQ(shown, failure + u".");
      const bool saved = std::find(fake->Log().begin(), fake->Log().end(), calls.back()) != fake->Log().end();
      EXPECT_EQ(saved, c.Saved);
    } else {
      EXPECT_NE(shown.find(u"Invalid class string"), String::npos) << Utf8(shown);
    }
    ExpectRestored(f);
  }
}

// The real server cannot write where it is told: its error names the file
// and the reason, and nothing is left behind, no temporary file either.
TEST_F(ExportTest, AFolderThatCannotBeWrittenGivesTheServersErrorAndNoFile) {
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  fs::create_directories(out_.File("taken.xls"));  // a folder where the workbook would go
  const struct {
    const char* Chosen;
    const char16_t* Reason;
  } cases[] = {
      {"missing/customers.xls", u"No such file or directory"},
      {"taken.xls", u"directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Chosen);
    headless().Reset();
    Export(f, Out(c.Chosen));
    ASSERT_EQ(dialogLog().size(), 2u);
    const String shown = dialogLog()[1].Text;
    EXPECT_NE(shown.find(Out(c.Chosen)), String::npos) << Utf8(shown);
    EXPECT_NE(shown.find(c.Reason), String::npos) << Utf8(shown);
    ExpectRestored(f);
  }
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(out_.Path())) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"taken.xls"});
  EXPECT_TRUE(fs::is_empty(out_.File("taken.xls")));
}

// Full mode before any listing: the list is closed, the first record move
// raises the data framework's error, and no server is started.
TEST_F(ExportTest, AClosedListStopsAtItsFirstRecordWithoutTheServer) {
  folder_->Write("dravik.txt", "");
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  ASSERT_FALSE(f->CDS_DataMaster->Active());
  TFakeAutomation fake(u"Excel.Application");
  Export(f, Out("customers"));
  ASSERT_EQ(dialogLog().size(), 2u);
  EXPECT_NE(dialogLog()[1].Text.find(u"closed"), String::npos) << Utf8(dialogLog()[1].Text);
  EXPECT_TRUE(fake.Log().empty());
  ExpectRestored(f);
}

// A number too large for PRICE_NO, typed into the grid and not yet posted:
// the export shows the conversion error, the record stays in edit, and
// nothing reaches the server.
TEST_F(ExportTest, AnEditThatCannotBePostedStopsTheExportWithItsError) {
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  TClientDataSet* list = f->CDS_DataMaster;
  TypeUnpostableNumber(f);
  TFakeAutomation fake(u"Excel.Application");
  Export(f, Out("customers"));
  ASSERT_EQ(dialogLog().size(), 2u);
  EXPECT_NE(dialogLog()[1].Text.find(u"99999999999"), String::npos) << Utf8(dialogLog()[1].Text);
  EXPECT_EQ(list->State(), TDataSetState::dsEdit);
  EXPECT_TRUE(fake.Log().empty());
  ExpectRestored(f);
}

}  // namespace
