// A save whose database server is ended while the save still checks the
// customers on file listed before the new ones, for the tests that drive the
// save headless and in a real window alike.
//
// The database, on a private server, holds the sample rows and many more
// customers on file (F00001 on), listed after the samples and before any
// customer appended to the list. The hook on the list ends the server (as a
// service stop ends it: it ends its attachments first) from a thread of its
// own once the save reaches a given customer on file, so that the save goes
// on checking while the server goes; at a later customer on file the save
// waits for the server's end, so that the server is gone before the save
// reaches any new customer. The hook's owner joins the thread when it goes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/PlatformTexts.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DB.h"
#include "tests/app/MorvekDatabase.h"
#include "tests/support/FbPrivateServer.h"

namespace morvektest {

// The code of the customer on file of that number (from 1).
inline String OnFileCode(Integer Number) { return Format(u"F%.5d", {Number}); }

// Database File on Server with the base schema, the sample rows and Count
// customers more on file; its attach string.
inline String DatabaseWithCustomersOnFile(fbtest::PrivateServer& Server, const std::string& File, Integer Count) {
  const String database = Server.CreateDatabase(File);
  fbtest::RunScript(database, BaseSchemaScript());
  fbtest::RunScript(database, BaseSamplesScript());
  fbtest::RunScript(database, u"SET TERM ^ ;\nEXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= " +
                                  IntToStr(Count) +
                                  u") DO BEGIN INSERT INTO CUSTOMER (CORP_ID, CORP_NAME) "
                                  u"VALUES ('F' || LPAD(:I, 5, '0'), '在檔客戶' || :I); I = I + 1; END END^\n"
                                  u"SET TERM ; ^\n");
  return database;
}

// Count new customers N0001 on appended to the list, each with a name; their
// codes.
inline std::vector<String> AppendNewCustomers(TDataSet* List, Integer Count) {
  std::vector<String> codes;
  for (Integer i = 1; i <= Count; ++i) {
    codes.push_back(Format(u"N%.4d", {i}));
    List->Append();
    List->FieldByName(u"CORP_ID")->SetAsString(codes.back());
    List->FieldByName(u"CORP_NAME")->SetAsString(u"新客戶 " + codes.back());
    List->Post();
  }
  return codes;
}

// The new customers on file with their account row, in code order.
inline std::vector<String> NewCustomersWithAccounts(const String& Database) {
  return Rows(Database,
              u"SELECT C.CORP_ID FROM CUSTOMER C JOIN CUSTOMER_ACCOUNTS A ON A.CORP_ID = C.CORP_ID "
              u"WHERE C.CORP_ID STARTING 'N' ORDER BY 1");
}

// Whether the text of the save's box gives as its first reason, at the
// customer on file it stopped at, the lost link ("第 n 筆 (客戶編號 F...): "
// and the lost-connection line), and names no cursor anywhere.
inline testing::AssertionResult FirstReasonIsTheLostLinkAtACustomerOnFile(const String& Box) {
  const String first = Box.substr(0, Box.find(u"\r\n"));
  const String reason = String(u"): ") + PlatformText(TPlatformText::DbConnectionLost);
  const bool onFile = first.rfind(u"第 ", 0) == 0 && first.find(u" 筆 (客戶編號 F") != String::npos;
  const bool lostLink =
      first.size() > reason.size() && first.compare(first.size() - reason.size(), reason.size(), reason) == 0;
  if (onFile && lostLink && Box.find(u"cursor") == String::npos) return testing::AssertionSuccess();
  return testing::AssertionFailure() << StringToUtf8(Box);
}

// Ends Server once the save moves the list to the customer At, and waits
// for its end when the save moves on to Last.
class TEndServerWhileChecking : public TObject {
 public:
  TEndServerWhileChecking(fbtest::PrivateServer& Server, TDataSet* List, String At, String Last)
      : server_(Server), list_(List), code_(List->FieldByName(u"CORP_ID")), at_(std::move(At)), last_(std::move(Last)) {
    list_->AfterScroll = TDataSetNotifyEvent(this, &TEndServerWhileChecking::AfterScroll);
  }
  ~TEndServerWhileChecking() override {
    list_->AfterScroll = TDataSetNotifyEvent();
    if (stopper_.joinable()) stopper_.join();
  }
  TEndServerWhileChecking(const TEndServerWhileChecking&) = delete;
  TEndServerWhileChecking& operator=(const TEndServerWhileChecking&) = delete;

  // Whether the save reached At.
  bool Reached() const { return reached_; }

 private:
  void AfterScroll(TDataSet*) {
    const String code = code_->AsString();
    if (code == at_ && !reached_) {
      reached_ = true;
      stopper_ = std::thread([server = &server_] { server->Stop(fbtest::PrivateServer::StopKind::Terminate); });
    }
    if (code == last_ && stopper_.joinable()) stopper_.join();
  }

  fbtest::PrivateServer& server_;
  TDataSet* list_;
  TField* code_;
  String at_, last_;
  bool reached_ = false;
  std::thread stopper_;
};

}  // namespace morvektest
