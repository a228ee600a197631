// Label and envelope printing from the main window, driven as the operator
// drives it: a mouse button released on "列印標籤信封" opens the menu at the
// pointer, an entry is clicked. A stand-in previewer (previewer/) in the
// program folder records what ShowPreview would read; the stop paths are
// seen in the dialog log, the files and GetModuleHandle.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <memory>

#include "MainWindowFixture.h"
#include "platform/core/DynLib.h"
#include "platform/core/IniFiles.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Gdi.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Menus.h"

#if !defined(FERROWICK_TEST_PREVIEWERS) || !defined(FERROWICK_RPTPREVIEW)
#error "FERROWICK_TEST_PREVIEWERS and FERROWICK_RPTPREVIEW must name the stand-in previewers' folder and the previewer"
#endif

namespace {

namespace fs = std::filesystem;
using morvektest::MainWindowFixture;
using morvektest::Utf8;

class PrintTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // The previewer finds the program folder through the variable, as the
    // real one does.
    ::setenv("FERROWICK_PROGRAM_DIR", folder_->Path().c_str(), 1);
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    ::unsetenv("FERROWICK_PROGRAM_DIR");
  }

  // Copies a stand-in previewer ("recording", "throwing", "noexport"), or
  // the project's own ("real"), into the program folder.
  void InstallPreviewer(const std::string& Kind) {
    const fs::path library =
        Kind == "real" ? fs::path(FERROWICK_RPTPREVIEW) : fs::path(FERROWICK_TEST_PREVIEWERS) / Kind / "libRptPreview.so";
    fs::copy_file(library, folder_->Path() / "libRptPreview.so", fs::copy_options::overwrite_existing);
  }
  // The text of a PDF of the program folder, laid out as on the page.
  std::string PdfText(const std::string& Name) const {
    const fs::path text = folder_->Path() / (Name + ".txt");
    const std::string cmd = "pdftotext -layout '" + (folder_->Path() / Name).string() + "' '" + text.string() + "'";
    if (std::system(cmd.c_str()) != 0) return std::string();
    std::ifstream in(text, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Releases Button on "列印標籤信封" and, while the menu is open, records
  // where its first entry is and clicks entry Index (-1: Escape).
  RECT Choose(TFormFerrowick* F, Integer Index, TMouseButton Button = TMouseButton::mbLeft) {
    RECT first{};
    const TPoint at{F->SpeedButton7->Width() / 3, F->SpeedButton7->Height() / 2};
    whenIdle({[&] {
      HMENU menu = F->PopupMenu1->Handle();
      GetMenuItemRect(0, menu, 0, &first);
      if (Index < 0) {
        key(VK_ESCAPE);
        return;
      }
      RECT r{};
      GetMenuItemRect(0, menu, static_cast<UINT>(Index), &r);
      const TPoint p{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
      screenMove(p);
      screenDown(p);
      screenUp(p);
    }});
    mouseMove(F->SpeedButton7, at);
    mouseDown(F->SpeedButton7, at, Button);
    mouseUp(F->SpeedButton7, at, Button);
    pump();
    return first;
  }

  bool Seen(const std::string& Name) const { return fs::exists(folder_->Path() / "seen" / Name); }
  // A client data set loaded from a file of the program folder.
  std::unique_ptr<TClientDataSet> LoadSet(const std::string& Name) {
    auto cds = std::make_unique<TClientDataSet>(nullptr);
    cds->LoadFromFile(Utf8ToString((folder_->Path() / Name).string()));
    return cds;
  }
  static bool Loaded() { return GetModuleHandle(u"RptPreview.DLL") != 0; }
};

TEST_F(PrintTest, TheMenuOpensAtThePointerForTheLeftAndTheRightButton) {
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  for (TMouseButton button : {TMouseButton::mbLeft, TMouseButton::mbRight}) {
    SCOPED_TRACE(button == TMouseButton::mbLeft ? "left" : "right");
    const RECT first = Choose(f, -1, button);
    const TPoint pointer = Mouse->CursorPos();
    const TRect bounds = f->SpeedButton7->BoundsRect();
    EXPECT_TRUE(PtInRect(&bounds, f->SpeedButton7->Parent()->ScreenToClient(pointer)));
    EXPECT_NEAR(first.Left, pointer.X, 4) << "the menu's corner at the pointer";
    EXPECT_NEAR(first.Top, pointer.Y, 4);
    EXPECT_GT(first.Bottom, first.Top) << "the menu was open";
  }
  EXPECT_TRUE(Dialogs().empty());
}

// Each entry, clicked in the open menu, hands over its template.
TEST_F(PrintTest, EachEntryHandsOverItsTemplate) {
  InstallPreviewer("recording");
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  const struct {
    Integer Index;
    const char16_t* Caption;
    const char16_t* Template;
  } cases[] = {
      {0, u"大宗郵件", u"MutiCustPrint0.rtm"}, {1, u"郵遞標籤", u"MutiCustPrint1.rtm"},
      {2, u"郵寄信封一", u"MutiCustPrint2.rtm"}, {3, u"郵寄信封二", u"MutiCustPrint3.rtm"},
      {4, u"回郵信封", u"MutiCustPrint4.rtm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.Caption));
    EXPECT_EQ(f->PopupMenu1->Items()->Items(c.Index)->Caption(), c.Caption);
    fs::remove_all(folder_->Path() / "seen");
    Choose(f, c.Index);
    ASSERT_TRUE(Seen("rpttemp.ini"));
    TIniFile ini(Utf8ToString((folder_->Path() / "seen" / "rpttemp.ini").string()));
    EXPECT_EQ(ini.ReadString(u"rpttemp", u"path", u""), folder_->Folder() + u"rtm/" + c.Template);
    EXPECT_FALSE(Loaded());
  }
  EXPECT_TRUE(Dialogs().empty());
}

// What the previewer reads: the ini's three keys beside what was there
// before, every list row as it stands in memory (an edit typed into the
// grid, a mark, an appended row that was never saved), and one company
// row with the parameters as they are now.
TEST_F(PrintTest, TheHandOverCarriesTheListAsItStandsAndTheCompanyAsItIsNow) {
  auto db = morvektest::CreateBaseDatabase();
  InstallPreviewer("recording");
  folder_->Write("rpttemp.ini", "[printer]\r\nname=Label writer\r\n[rpttemp]\r\npath=old\r\nkeep=yes\r\n");
  TFormFerrowick* f = ShowWindow(*db);
  TClientDataSet* list = f->CDS_DataMaster;

  // An edit typed into the name cell of the first row.
  list->First();
  f->DBGrid1->SetSelectedIndex(1);
  key(VK_F2);
  key('A', {ssCtrl});
  imeCommit(u"台北文具行");
  key(VK_RETURN);
  ASSERT_EQ(list->FieldByName(u"CORP_NAME")->AsString(), u"台北文具行");
  // A mark, and an appended row.
  list->SetRecNo(2);
  list->Edit();
  list->FieldByName(u"CHG_USER")->SetAsString(u"#");
  list->Post();
  list->Append();
  list->FieldByName(u"CORP_ID")->SetAsString(u"A0001");
  list->FieldByName(u"CORP_NAME")->SetAsString(u"未存檔客戶");
  list->Post();
  // The company's telephone changes after the window showed.
  db->RunScript(u"UPDATE PARAM_DEFINE SET PARAM_VALUE = '02-2567-9999' WHERE PARAM_ID = 'corp_tel';");

  Choose(f, 1);
  EXPECT_TRUE(Dialogs().empty());
  ASSERT_TRUE(Seen("temp.cds") && Seen("temp2.cds"));

  TIniFile ini(Utf8ToString((folder_->Path() / "seen" / "rpttemp.ini").string()));
  EXPECT_EQ(ini.ReadString(u"rpttemp", u"path", u""), folder_->Folder() + u"rtm/MutiCustPrint1.rtm");
  EXPECT_EQ(ini.ReadString(u"rpttemp", u"tempfile", u""), folder_->Folder() + u"temp.cds");
  EXPECT_EQ(ini.ReadString(u"rpttemp", u"tempfile2", u""), folder_->Folder() + u"temp2.cds");
  EXPECT_EQ(ini.ReadString(u"rpttemp", u"keep", u""), u"yes");
  EXPECT_EQ(ini.ReadString(u"printer", u"name", u""), u"Label writer");

  auto customers = LoadSet("seen/temp.cds");
  ASSERT_GE(customers->FieldCount(), 33);
  for (Integer i = 0; i < 33; ++i)
    EXPECT_EQ(customers->Fields()->Fields(i)->FieldName(), list->Fields()->Fields(i)->FieldName()) << i;
  std::vector<String> rows;
  for (customers->First(); !customers->Eof(); customers->Next())
    rows.push_back(customers->FieldByName(u"CORP_ID")->AsString() + u" " +
                   customers->FieldByName(u"CORP_NAME")->AsString() + u" " +
                   customers->FieldByName(u"CHG_USER")->AsString());
  EXPECT_EQ(rows, (std::vector<String>{u"C0001 台北文具行 ", u"C0002 高雄海產行 #", u"C0003 台中市立光明國民中學 ",
                                       u"C0004 新竹精密機械有限公司 ", u"A0001 未存檔客戶 "}));

  auto company = LoadSet("seen/temp2.cds");
  ASSERT_EQ(company->RecordCount(), 1);
  EXPECT_EQ(company->FieldCount(), 30);
  EXPECT_EQ(company->FieldByName(u"CORP_TITLE")->AsString(), u"墨維克貿易股份有限公司");
  EXPECT_EQ(company->FieldByName(u"CORP_TEL")->AsString(), u"02-2567-9999");
  EXPECT_EQ(company->FieldByName(u"CORP_IDNO")->AsString(), u"53912343");
  EXPECT_EQ(company->FieldByName(u"SField_1")->AsString(), u"");
  EXPECT_FALSE(Loaded());
  // The files stay in the program folder.
  EXPECT_TRUE(fs::exists(folder_->Path() / "temp.cds") && fs::exists(folder_->Path() / "temp2.cds"));
}

// Where a print stops, what the operator sees, and that the library is
// never left loaded.
TEST_F(PrintTest, StopPathsReportWhatStoppedThemAndNeverLeaveTheLibraryLoaded) {
  auto empty = morvektest::CreateBaseDatabase(false);
  const struct {
    const char* Name;
    const char* Previewer;  // "" none
    bool EmptyDatabase;
    bool FullMode;
    const char* InTheWay;  // a folder where this file would go
    const char16_t* Box;   // the one dialog's text, or "" for none
    bool Written;          // the three files are there
    bool Called;           // ShowPreview ran
  } cases[] = {
      {"empty list", "recording", true, false, "", u"條件內無資料!", false, false},
      {"closed list", "recording", false, true, "", u"條件內無資料!", false, false},
      {"no library", "", false, false, "", u"Unable to Load DLL.", true, false},
      {"no ShowPreview", "noexport", false, false, "", u"", true, false},
      {"ShowPreview raises", "throwing", false, false, "", u"the preview failed.", true, false},
      {"the previewer reports a failure", "failing", false, false, "", u"列印失敗：there is no layout for the template",
       true, true},
      {"nothing opened the PDF", "unopened", false, false, "", u"MutiCustPrint1.pdf」，但沒有程式可以開啟它。", true,
       true},
      {"ini cannot be written", "recording", false, false, "rpttemp.ini", u"rpttemp.ini", false, false},
      {"data cannot be written", "recording", false, false, "temp2.cds", u"temp2.cds", false, false},
      {"all well", "recording", false, false, "", u"", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const char* n : {"libRptPreview.so", "rpttemp.ini", "temp.cds", "temp2.cds", "dravik.txt", "seen"})
      fs::remove_all(folder_->Path() / n);
    if (*c.Previewer) InstallPreviewer(c.Previewer);
    if (c.FullMode) folder_->Write("dravik.txt", "");
    if (*c.InTheWay) fs::create_directories(folder_->Path() / c.InTheWay);
    TFormFerrowick* f = ShowWindow(c.EmptyDatabase ? *empty : SampleDatabase());
    ASSERT_TRUE(Dialogs().empty());

    Choose(f, 1);
    const String box = String(c.Box);
    if (box.empty()) {
      EXPECT_TRUE(Dialogs().empty()) << Utf8(Dialogs().front());
    } else {
      ASSERT_EQ(dialogLog().size(), 1u);
      EXPECT_NE(dialogLog()[0].Text.find(box), String::npos) << Utf8(dialogLog()[0].Text);
      if (box == u"條件內無資料!") {
        EXPECT_EQ(dialogLog()[0].Caption, u"Warning");
      }
    }
    EXPECT_EQ(fs::is_regular_file(folder_->Path() / "temp.cds") && fs::is_regular_file(folder_->Path() / "temp2.cds"),
              c.Written);
    EXPECT_EQ(Seen("calls.txt"), c.Called);
    EXPECT_FALSE(Loaded());
    // The company row was refreshed all the same.
    EXPECT_EQ(f->CDS->RecordCount(), 1);
    EXPECT_EQ(f->CDS->FieldByName(u"CORP_TITLE")->AsString(), c.EmptyDatabase ? u"" : u"墨維克貿易股份有限公司");
    Application->DestroyComponents();
    headless().Reset();
  }
}

// Called straight, a print without a loadable library raises the window's
// own exception class, which the error box then shows.
TEST_F(PrintTest, AMissingLibraryRaisesEDLLLoadError) {
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  try {
    f->N1Click(f->N1);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.ClassName(), u"EDLLLoadError");
    EXPECT_EQ(e.Message, u"Unable to Load DLL");
    EXPECT_TRUE(e.InheritsFrom(u"Exception"));
  }
  EXPECT_FALSE(Loaded());
}

// The database was out of reach at show, so no company row was added; the
// first print afterwards still hands over exactly one.
TEST_F(PrintTest, AfterAnUnreachableStartThePrintHandsOverOneCompanyRow) {
  InstallPreviewer("recording");
  TFormFerrowick* f = MakeWindow(u"localhost:" + folder_->Folder() + u"nowhere/morvek.fdb");
  show(f);
  ASSERT_EQ(dialogLog().size(), 1u);
  ASSERT_EQ(f->CDS->RecordCount(), 0);
  SimpleDataMod->SQLConnection1->Params()->SetValues(u"Database", SampleDatabase().Database());
  click(f->SpeedButton1);
  Choose(f, 1);
  EXPECT_EQ(dialogLog().size(), 1u);
  auto company = LoadSet("seen/temp2.cds");
  ASSERT_EQ(company->RecordCount(), 1);
  EXPECT_EQ(company->FieldByName(u"CORP_ADDR")->AsString(), u"台北市中山區南京東路二段88號5樓");
  EXPECT_EQ(LoadSet("seen/temp.cds")->RecordCount(), 4);
}

// A number too large for PRICE_NO (the editor takes only digits there)
// cannot be posted: the print shows the conversion error, the record stays
// in edit, and nothing is handed over.
TEST_F(PrintTest, AnEditThatCannotBePostedStopsThePrintWithItsError) {
  InstallPreviewer("recording");
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  TClientDataSet* list = f->CDS_DataMaster;
  TypeUnpostableNumber(f);
  Choose(f, 1);
  ASSERT_EQ(dialogLog().size(), 1u);
  EXPECT_NE(dialogLog()[0].Text.find(u"99999999999"), String::npos) << Utf8(dialogLog()[0].Text);
  EXPECT_EQ(list->State(), TDataSetState::dsEdit);
  EXPECT_FALSE(fs::exists(folder_->Path() / "temp.cds"));
  EXPECT_FALSE(Seen("calls.txt"));
  EXPECT_FALSE(Loaded());
}

// The project's previewer on the sample database: the labels' PDF in the
// program folder holds the customers in list order, and the return
// envelopes carry the sample company's address.
TEST_F(PrintTest, TheProjectsPreviewerWritesTheLabelsAndEnvelopesAsPdf) {
  InstallPreviewer("real");
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  Choose(f, 1);  // 郵遞標籤
  Choose(f, 4);  // 回郵信封
  EXPECT_TRUE(Dialogs().empty());
  EXPECT_FALSE(Loaded());

  const std::string labels = PdfText("MutiCustPrint1.pdf");
  std::vector<std::size_t> at;
  for (const char* name : {"台北文具股份有限公司", "高雄海產行", "台中市立光明國民中學", "新竹精密機械有限公司"})
    at.push_back(labels.find(name));
  for (std::size_t i = 0; i < at.size(); ++i) EXPECT_NE(at[i], std::string::npos) << i << "\n" << labels;
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << labels;

  const std::string envelopes = PdfText("MutiCustPrint4.pdf");
  EXPECT_NE(envelopes.find("台北市中山區南京東路二段88號5樓"), std::string::npos) << envelopes;
  EXPECT_NE(envelopes.find("墨維克貿易股份有限公司"), std::string::npos) << envelopes;
}

}  // namespace
