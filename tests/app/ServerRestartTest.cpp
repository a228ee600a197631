// The tool while its database server goes away and comes back, on a
// Firebird server of the suite's own that the tests stop and start: the
// operator's error text, "所有資料", the search dialog and the save, each
// working again once the server is back, through a new connection with
// its after-connect work.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "SearchDialogFixture.h"
#include "app/FrmSimpleDataMod.h"
#include "platform/core/PlatformTexts.h"
#include "platform/db/SqlExpr.h"
#include "platform/ui/Buttons.h"
#include "tests/app/ServerEndedWhileChecking.h"
#include "tests/support/FbPrivateServer.h"

using namespace morvektest;

namespace {

using fbtest::PrivateServer;

const std::vector<String> kSampleCodes{u"C0001", u"C0002", u"C0003", u"C0004"};

// Stops the server when the list reaches a record (as the save walks it),
// once.
struct TStopAtRecord : TObject {
  PrivateServer* Server = nullptr;
  TField* Code = nullptr;
  String At;
  bool Done = false;
  void AfterScroll(TDataSet*) {
    if (Done || Code->AsString() != At) return;
    Done = true;
    Server->Stop(PrivateServer::StopKind::Kill);
  }
};

class ServerRestartTest : public SearchDialogFixture {
 public:
  static void SetUpTestSuite() {
    server_ = std::make_unique<PrivateServer>();
    database_ = server_->CreateDatabase("morvek.fdb");
    fbtest::RunScript(database_, BaseSchemaScript());
    fbtest::RunScript(database_, BaseSamplesScript());
  }
  static void TearDownTestSuite() {
    server_.reset();
    SearchDialogFixture::TearDownTestSuite();
  }

 protected:
  void SetUp() override {
    SearchDialogFixture::SetUp();
    if (!server_->Running()) server_->Start();
    // The program runs in its language.
    SelectPlatformLanguage(TPlatformLanguage::TraditionalChinese);
  }
  void TearDown() override {
    SelectPlatformLanguage(TPlatformLanguage::English);
    SearchDialogFixture::TearDown();
  }

  // The last box's text, and whether it opens with the lost-connection
  // sentence and keeps the server's text below.
  String LastBox() { return dialogLog().empty() ? String() : dialogLog().back().Text; }
  static bool SaysLinkLost(const String& Text) {
    const String line = PlatformText(TPlatformText::DbConnectionLost);
    const std::size_t at = Text.find(line);
    return at != String::npos && Text.find(u"\r\n", at + line.size()) == at + line.size() &&
           at + line.size() + 2 < Text.size();
  }

  static inline std::unique_ptr<PrivateServer> server_;
  static inline String database_;
};

// "所有資料" with the server gone: the box says the link is lost and what
// to do, the server's text below; the list is closed. Once the server is
// back the same button lists again, through a new connection whose
// after-connect work read the parameters anew.
TEST_F(ServerRestartTest, ListAllListsAgainOnceTheServerIsBack) {
  TFormFerrowick* w = MakeWindow(database_);
  show(w);
  ASSERT_EQ(Codes(w->CDS_DataMaster), kSampleCodes);
  ASSERT_TRUE(dialogLog().empty());

  server_->Stop(PrivateServer::StopKind::Kill);
  click(w->SpeedButton1);
  ASSERT_EQ(dialogLog().size(), 1u);
  EXPECT_TRUE(SaysLinkLost(LastBox())) << Utf8(LastBox());
  EXPECT_FALSE(w->CDS_DataMaster->Active());
  EXPECT_FALSE(SimpleDataMod->SQLConnection1->Connected());
  click(w->SpeedButton1);  // still gone: told again, nothing else
  EXPECT_EQ(dialogLog().size(), 2u);

  server_->Start();
  fbtest::RunScript(database_, u"UPDATE PARAM_DEFINE SET PARAM_VALUE = 'after@restart' WHERE PARAM_ID = 'corp_email';");
  click(w->SpeedButton1);
  EXPECT_EQ(Codes(w->CDS_DataMaster), kSampleCodes);
  EXPECT_EQ(dialogLog().size(), 2u) << Utf8(LastBox());
  EXPECT_EQ(SimpleDataMod->wuid(), u"after@restart") << "the new connection ran the after-connect work";
  EXPECT_EQ(Screen->Cursor(), crDefault);
}

// The search dialog open while the server goes: its search reports the
// lost link (the rows it showed go with the connection); with the server
// back it searches again, and "確定&Y" lists the result.
TEST_F(ServerRestartTest, TheSearchDialogSearchesAgainOnceTheServerIsBack) {
  TFormFerrowick* w = MakeWindow(database_);
  show(w);
  std::vector<String> before, after;
  Integer boxes = 0;
  bool shownDuring = true;
  // A click inside a step runs once the step is over.
  whenIdle({[&] {
              inputs(FormSearchData, u"CORP_NAME", 2, u"台");
              click(FormSearchData->SpeedButton1);
            },
            [&] {
              before = Codes(FormSearchData->DS->DataSet());
              server_->Stop(PrivateServer::StopKind::Terminate);
              click(FormSearchData->SpeedButton1);
            },
            [&] {
              boxes = static_cast<Integer>(dialogLog().size());
              shownDuring = FormSearchData->CDS_Query->Active();
              server_->Start();
              click(FormSearchData->SpeedButton1);  // the same condition again
            },
            [&] {
              after = Codes(FormSearchData->DS->DataSet());
              click(FormSearchData->BTCMDOK);
            }});
  click(w->SpeedButton2);
  EXPECT_EQ(before, (std::vector<String>{u"C0001", u"C0003"}));
  EXPECT_EQ(boxes, 1);
  EXPECT_TRUE(SaysLinkLost(dialogLog().at(0).Text)) << Utf8(dialogLog().at(0).Text);
  EXPECT_FALSE(shownDuring) << "the rows went with the connection";
  EXPECT_EQ(after, before);
  EXPECT_EQ(Codes(w->CDS_DataMaster), before);
  EXPECT_EQ(dialogLog().size(), 1u);
}

// A save the lost link cuts off keeps nothing (its one transaction goes
// with the connection) and says so, naming the record it stopped at; the
// list keeps its rows, and the save once the server is back writes them
// all, each with its account row.
TEST_F(ServerRestartTest, ASaveCutOffKeepsNothingAndTheNextSaveWritesEveryCustomer) {
  TFormFerrowick* w = MakeWindow(database_);
  show(w);
  const std::vector<String> added{u"R001", u"R002", u"R003", u"R004"};
  for (const String& code : added) {
    w->CDS_DataMaster->Append();
    w->CDS_DataMaster->FieldByName(u"CORP_ID")->SetAsString(code);
    w->CDS_DataMaster->FieldByName(u"CORP_NAME")->SetAsString(u"重連客戶 " + code);
    w->CDS_DataMaster->Post();
  }
  TFreePtr<TStopAtRecord> stop(new TStopAtRecord);
  stop->Server = server_.get();
  stop->Code = w->CDS_DataMaster->FieldByName(u"CORP_ID");
  stop->At = u"R003";
  w->CDS_DataMaster->AfterScroll = TDataSetNotifyEvent(stop.get(), &TStopAtRecord::AfterScroll);

  click(w->SpeedButton5);
  w->CDS_DataMaster->AfterScroll = TDataSetNotifyEvent();
  ASSERT_TRUE(stop->Done);
  ASSERT_EQ(dialogLog().size(), 1u);
  const String box = LastBox();
  EXPECT_NE(box.find(u"(客戶編號 R003)"), String::npos) << Utf8(box);
  EXPECT_TRUE(SaysLinkLost(box)) << Utf8(box);
  EXPECT_NE(box.find(u"本次回存未寫入任何資料"), String::npos) << Utf8(box);
  EXPECT_FALSE(SimpleDataMod->SQLConnection1->Connected());
  EXPECT_FALSE(SimpleDataMod->SQLConnection1->InTransaction());
  EXPECT_EQ(Screen->Cursor(), crDefault);

  server_->Start();
  EXPECT_TRUE(Rows(database_, u"SELECT CORP_ID FROM CUSTOMER WHERE CORP_ID STARTING 'R'").empty());
  answerNext(mrOk, u"MessageDlg");
  click(w->SpeedButton5);
  EXPECT_EQ(LastBox(), u"資料匯入完成..!");
  EXPECT_EQ(Rows(database_,
                 u"SELECT C.CORP_ID FROM CUSTOMER C JOIN CUSTOMER_ACCOUNTS A ON A.CORP_ID = C.CORP_ID "
                 u"WHERE C.CORP_ID STARTING 'R' ORDER BY 1"),
            added);
}

// A lost link in the middle of a save of 2,000 new customers: the box says
// exactly which customers are on file (every one before the first the save
// wrote) and which are not (that one and the ones written after it, none
// kept), and where the next save carries on; the database agrees once the
// server is back, and the next save writes them all.
TEST_F(ServerRestartTest, ALinkLostInTheMiddleOfALargeSaveSaysWhichCustomersAreOnFile) {
  TFormFerrowick* w = MakeWindow(database_);
  show(w);
  const std::vector<String> listed = Codes(w->CDS_DataMaster);
  ASSERT_FALSE(listed.empty());
  std::vector<String> added;
  auto append = [&](const String& Code) {
    w->CDS_DataMaster->Append();
    w->CDS_DataMaster->FieldByName(u"CORP_ID")->SetAsString(Code);
    w->CDS_DataMaster->FieldByName(u"CORP_NAME")->SetAsString(u"大量回存 " + Code);
    w->CDS_DataMaster->Post();
  };
  for (Integer i = 1; i <= 2000; ++i) {
    added.push_back(Format(u"M%.4d", {i}));
    append(added.back());
    // A customer on file among the new ones: the save passes it by.
    if (i == 1000) append(listed.front());
  }
  TFreePtr<TStopAtRecord> stop(new TStopAtRecord);
  stop->Server = server_.get();
  stop->Code = w->CDS_DataMaster->FieldByName(u"CORP_ID");
  stop->At = u"M1500";
  w->CDS_DataMaster->AfterScroll = TDataSetNotifyEvent(stop.get(), &TStopAtRecord::AfterScroll);

  click(w->SpeedButton5);
  w->CDS_DataMaster->AfterScroll = TDataSetNotifyEvent();
  ASSERT_TRUE(stop->Done);
  ASSERT_EQ(dialogLog().size(), 1u);
  const String box = LastBox();
  const String first = u"第 " + IntToStr(static_cast<Integer>(listed.size()) + 1) + u" 筆 (客戶編號 M0001)";
  const struct {
    const char* What;
    String Said;
  } said[] = {
      {"where it stopped", u"(客戶編號 M1500)"},
      {"on file", first + u" 之前的客戶都已在檔中"},
      {"not on file", u"自" + first + u" 起，本次寫入的 1499 位客戶都不在檔中"},
      {"where the next save carries on", u"下次回存由" + first + u" 起繼續"},
  };
  for (const auto& s : said) EXPECT_NE(box.find(s.Said), String::npos) << s.What << "\n" << Utf8(box);
  EXPECT_TRUE(SaysLinkLost(box)) << Utf8(box);

  server_->Start();
  EXPECT_TRUE(Rows(database_, u"SELECT CORP_ID FROM CUSTOMER WHERE CORP_ID STARTING 'M'").empty())
      << "none of the customers written is on file";
  const std::vector<String> onFile = Rows(database_, u"SELECT CORP_ID FROM CUSTOMER ORDER BY 1");
  for (const String& code : listed)
    EXPECT_NE(std::find(onFile.begin(), onFile.end(), code), onFile.end()) << Utf8(code);
  answerNext(mrOk, u"MessageDlg");
  click(w->SpeedButton5);
  EXPECT_EQ(LastBox(), u"資料匯入完成..!");
  EXPECT_EQ(Rows(database_,
                 u"SELECT C.CORP_ID FROM CUSTOMER C JOIN CUSTOMER_ACCOUNTS A ON A.CORP_ID = C.CORP_ID "
                 u"WHERE C.CORP_ID STARTING 'M' ORDER BY 1"),
            added);
}

// The server ended (as a service stop ends it) while the save still checks
// the customers on file listed before the new ones: the box's first reason,
// at the customer it stopped at, is the lost link, not a cursor the server
// kept open; nothing is written, and once the server is back the next save
// writes every new customer.
TEST_F(ServerRestartTest, AServerEndedWhileTheSaveChecksCustomersOnFileIsTheReasonGiven) {
  const String database = DatabaseWithCustomersOnFile(*server_, "onfile.fdb", 3000);
  TFormFerrowick* w = MakeWindow(database);
  show(w);
  ASSERT_EQ(w->CDS_DataMaster->RecordCount(), 3004);
  const std::vector<String> added = AppendNewCustomers(w->CDS_DataMaster, 20);
  {
    TEndServerWhileChecking end(*server_, w->CDS_DataMaster, OnFileCode(100), OnFileCode(3000));
    click(w->SpeedButton5);
    ASSERT_TRUE(end.Reached());
  }

  ASSERT_EQ(dialogLog().size(), 1u);
  const String box = LastBox();
  EXPECT_TRUE(FirstReasonIsTheLostLinkAtACustomerOnFile(box));
  EXPECT_NE(box.find(u"本次回存未寫入任何資料"), String::npos) << Utf8(box);
  EXPECT_FALSE(SimpleDataMod->SQLConnection1->Connected());
  EXPECT_EQ(Screen->Cursor(), crDefault);

  server_->Start();
  EXPECT_TRUE(Rows(database, u"SELECT CORP_ID FROM CUSTOMER WHERE CORP_ID STARTING 'N'").empty());
  answerNext(mrOk, u"MessageDlg");
  click(w->SpeedButton5);
  EXPECT_EQ(LastBox(), u"資料匯入完成..!");
  EXPECT_EQ(NewCustomersWithAccounts(database), added);
}

// The link lost while the save commits: the server may have committed or
// not, and the box says so of the customers written instead of saying
// nothing was kept. A commit that holds customer K0001 takes seconds (the
// server busy in a commit trigger), and the server is stopped during it.
TEST_F(ServerRestartTest, ALinkLostWhileCommittingSaysTheSaveMayOrMayNotBeOnFile) {
  fbtest::RunScript(database_,
                    u"SET TERM ^ ;\n"
                    u"CREATE TRIGGER SLOW_COMMIT ON TRANSACTION COMMIT AS\n"
                    u"DECLARE T TIMESTAMP;\n"
                    u"BEGIN\n"
                    u"  IF (EXISTS (SELECT 1 FROM CUSTOMER WHERE CORP_ID = 'K0001')) THEN BEGIN\n"
                    u"    T = CAST('NOW' AS TIMESTAMP);\n"
                    u"    WHILE (DATEDIFF(MILLISECOND FROM T TO CAST('NOW' AS TIMESTAMP)) < 6000) DO T = T;\n"
                    u"  END\n"
                    u"END^\n"
                    u"SET TERM ; ^\n");
  TFormFerrowick* w = MakeWindow(database_);
  show(w);
  const Integer listed = w->CDS_DataMaster->RecordCount();
  for (const String code : {u"K0001", u"K0002"}) {
    w->CDS_DataMaster->Append();
    w->CDS_DataMaster->FieldByName(u"CORP_ID")->SetAsString(code);
    w->CDS_DataMaster->FieldByName(u"CORP_NAME")->SetAsString(u"提交中斷 " + code);
    w->CDS_DataMaster->Post();
  }
  // Stopped a while after the last customer is reached: its writes take
  // milliseconds, the commit seconds.
  std::thread stopper;
  struct TStopLater : TObject {
    std::thread* Thread = nullptr;
    PrivateServer* Server = nullptr;
    TField* Code = nullptr;
    void AfterScroll(TDataSet*) {
      if (Thread->joinable() || Code->AsString() != u"K0002") return;
      *Thread = std::thread([server = Server] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        server->Stop(PrivateServer::StopKind::Kill);
      });
    }
  };
  TFreePtr<TStopLater> stop(new TStopLater);
  stop->Thread = &stopper;
  stop->Server = server_.get();
  stop->Code = w->CDS_DataMaster->FieldByName(u"CORP_ID");
  w->CDS_DataMaster->AfterScroll = TDataSetNotifyEvent(stop.get(), &TStopLater::AfterScroll);
  click(w->SpeedButton5);
  w->CDS_DataMaster->AfterScroll = TDataSetNotifyEvent();
  ASSERT_TRUE(stopper.joinable());
  stopper.join();

  ASSERT_EQ(dialogLog().size(), 1u);
  const String box = LastBox();
  const String first = u"第 " + IntToStr(listed + 1) + u" 筆 (客戶編號 K0001)";
  EXPECT_EQ(box.find(u"本次回存未寫入任何資料"), String::npos) << "nothing kept is not known\n" << Utf8(box);
  EXPECT_NE(box.find(u"提交時連線中斷，無法得知本次回存是否已存檔"), String::npos) << Utf8(box);
  EXPECT_NE(box.find(u"自" + first + u" 起，本次寫入的 2 位客戶可能在檔中，也可能不在"), String::npos) << Utf8(box);

  server_->Start();
  const std::vector<String> kept = Rows(database_, u"SELECT CORP_ID FROM CUSTOMER WHERE CORP_ID STARTING 'K'");
  EXPECT_TRUE(kept.empty() || kept.size() == 2u) << "all or nothing";
  fbtest::RunScript(database_,
                    u"DROP TRIGGER SLOW_COMMIT;\nDELETE FROM CUSTOMER_ACCOUNTS WHERE CORP_ID STARTING 'K';\n"
                    u"DELETE FROM CUSTOMER WHERE CORP_ID STARTING 'K';\n");
}

}  // namespace
