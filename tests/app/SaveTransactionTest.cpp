// The save's transaction on real Firebird databases: one transaction for
// the whole save with a savepoint per customer. A customer that fails is
// undone with its account row (and whatever triggers wrote for it), the
// customers before it stay, none after it is written, and a commit the
// server refuses leaves nothing of the save and says so.
#include <gtest/gtest.h>

#include "TransferFixture.h"
#include "platform/db/SqlExpr.h"

namespace {

using morvektest::TransferFixture;
using morvektest::Utf8;

using TRows = std::vector<std::vector<String>>;

// Every insert and update of CUSTOMER is logged with its transaction, so a
// test sees which transaction wrote what (and that an undone customer's log
// row is undone with it).
const String kWriteLog =
    u"CREATE TABLE WRITE_LOG (CORP_ID VARCHAR(20), TX BIGINT);\n"
    u"SET TERM ^ ;\n"
    u"CREATE TRIGGER LOG_CUSTOMER_WRITES FOR CUSTOMER AFTER INSERT OR UPDATE AS\n"
    u"BEGIN\n"
    u"  INSERT INTO WRITE_LOG (CORP_ID, TX) VALUES (NEW.CORP_ID, CURRENT_TRANSACTION);\n"
    u"END^\n"
    u"SET TERM ; ^\n";

// A transaction that holds customer Code cannot commit.
String CommitRefusedWhileHolding(const String& Code) {
  return u"CREATE EXCEPTION COMMIT_REFUSED 'commit refused';\n"
         u"SET TERM ^ ;\n"
         u"CREATE TRIGGER REFUSE_COMMIT ON TRANSACTION COMMIT AS\n"
         u"BEGIN\n"
         u"  IF (EXISTS (SELECT 1 FROM CUSTOMER WHERE CORP_ID = '" +
         Code +
         u"')) THEN EXCEPTION COMMIT_REFUSED;\n"
         u"END^\n"
         u"SET TERM ; ^\n";
}

class SaveTransactionTest : public TransferFixture {
 protected:
  String LastDialog() { return dialogLog().empty() ? String() : dialogLog().back().Text; }

  // Imports new customers N001..N00<Count> into the list of the samples.
  void ImportNew(TFormFerrowick* F, int Count) {
    morvektest::TSheet sheet{Titles()};
    for (int i = 1; i <= Count; ++i) sheet.push_back(Row({{u"CORP_ID", u"N00" + IntToStr(i)}}));
    Import(F, Workbook("new.xlsx", sheet));
  }

  TRows NewCodes(const fbtest::TempDatabase& Db, const String& Table) {
    return Rows(Db, u"SELECT CORP_ID FROM " + Table + u" WHERE CORP_ID STARTING 'N' ORDER BY 1");
  }
  Integer TransactionsLogged(const fbtest::TempDatabase& Db, const String& Codes) {
    return Count(Db, u"SELECT COUNT(DISTINCT TX) FROM WRITE_LOG WHERE CORP_ID IN (" + Codes + u")");
  }
};

// The third of five new customers fails, in its customer insert or in its
// account insert: the two before it are kept whole, it leaves nothing, the
// two after it are not written, and all that was written came from one
// transaction. A second save after the mend writes the other three, again
// in one transaction.
TEST_F(SaveTransactionTest, ACustomerFailingMidwayIsUndoneWholeAndTheOnesBeforeItAreKept) {
  const struct {
    const char* Failing;
    String Setup, Mend;
    TRows AccountsLeft;
  } cases[] = {
      {"in its customer insert",
       u"CREATE EXCEPTION REFUSED 'customer refused';\n"
       u"SET TERM ^ ;\n"
       u"CREATE TRIGGER REFUSE_N003 FOR CUSTOMER BEFORE INSERT AS\n"
       u"BEGIN\n"
       u"  IF (NEW.CORP_ID = 'N003') THEN EXCEPTION REFUSED;\n"
       u"END^\n"
       u"SET TERM ; ^\n",
       u"DROP TRIGGER REFUSE_N003;", TRows{{u"N001"}, {u"N002"}}},
      {"in its account insert", u"INSERT INTO CUSTOMER_ACCOUNTS (CORP_ID, NOTPAY) VALUES ('N003', 5);",
       u"DELETE FROM CUSTOMER_ACCOUNTS WHERE CORP_ID = 'N003';", TRows{{u"N001"}, {u"N002"}, {u"N003"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Failing);
    auto db = morvektest::CreateBaseDatabase();
    db->RunScript(kWriteLog + c.Setup);
    TFormFerrowick* f = ShowWindow(*db);
    ImportNew(f, 5);
    click(f->SpeedButton5);

    EXPECT_NE(LastDialog().find(u"第 7 筆 (客戶編號 N003): "), String::npos) << Utf8(LastDialog());
    EXPECT_EQ(LastDialog().find(u"本次回存未寫入任何資料"), String::npos) << Utf8(LastDialog());
    EXPECT_EQ(NewCodes(*db, u"CUSTOMER"), (TRows{{u"N001"}, {u"N002"}}));
    EXPECT_EQ(NewCodes(*db, u"CUSTOMER_ACCOUNTS"), c.AccountsLeft);
    EXPECT_EQ(NewCodes(*db, u"WRITE_LOG"), (TRows{{u"N001"}, {u"N002"}})) << "the undone customer's trigger work";
    EXPECT_EQ(TransactionsLogged(*db, u"'N001','N002'"), 1);
    EXPECT_EQ(f->CDS_DataMaster->FieldByName(u"CORP_ID")->AsString(), u"N003") << "the list stays on it";
    EXPECT_FALSE(SimpleDataMod->SQLConnection1->InTransaction());

    db->RunScript(c.Mend);
    Save(f);
    EXPECT_EQ(LastDialog(), u"資料匯入完成..!");
    EXPECT_EQ(NewCodes(*db, u"CUSTOMER"), (TRows{{u"N001"}, {u"N002"}, {u"N003"}, {u"N004"}, {u"N005"}}));
    EXPECT_EQ(Count(*db, u"SELECT COUNT(*) FROM CUSTOMER_ACCOUNTS WHERE CORP_ID STARTING 'N'"), 5);
    EXPECT_EQ(TransactionsLogged(*db, u"'N003','N004','N005'"), 1);
    EXPECT_EQ(TransactionsLogged(*db, u"'N001','N003'"), 2) << "the second save's own transaction";
    Application->DestroyComponents();
    headless().Reset();
  }
}

// Full mode: updates and inserts of every row go into one transaction; a
// row whose e-mail row cannot be written is undone with its customer and
// account rows, the rows around it are kept.
TEST_F(SaveTransactionTest, FullModeWritesEveryRowInOneTransactionAndUndoesAFailingRowWhole) {
  auto db = morvektest::CreateBaseDatabase();
  db->RunScript(kWriteLog + u"INSERT INTO CUSTOMER2 (CORP_ID, EMAIL) VALUES ('F002', 'blocks');");
  TFormFerrowick* f = ShowWindow(*db);
  f->CheckBox1->SetCheckedProp(true);
  Import(f, Workbook("full.xlsx", {{u"C0001", u"新名"}, {u"F001", u"一"}, {u"F002", u"二"}, {u"F003", u"三"}}));
  Save(f);
  EXPECT_EQ(LastDialog().rfind(u"資料轉入完成..!\r\n共 1 列未能轉入，第一列：第 3 列 (客戶編號 F002): ", 0), 0u)
      << Utf8(LastDialog());
  EXPECT_EQ(Rows(*db, u"SELECT CORP_ID FROM CUSTOMER WHERE CORP_ID STARTING 'F' ORDER BY 1"),
            (TRows{{u"F001"}, {u"F003"}}));
  EXPECT_EQ(Rows(*db, u"SELECT CORP_ID FROM CUSTOMER_ACCOUNTS WHERE CORP_ID STARTING 'F' ORDER BY 1"),
            (TRows{{u"F001"}, {u"F003"}}));
  EXPECT_EQ(Rows(*db, u"SELECT CORP_ID, EMAIL FROM CUSTOMER2 WHERE CORP_ID STARTING 'F' ORDER BY 1"),
            (TRows{{u"F001", u""}, {u"F002", u"blocks"}, {u"F003", u""}}));
  EXPECT_EQ(Rows(*db, u"SELECT CORP_NAME FROM CUSTOMER WHERE CORP_ID = 'C0001'"), (TRows{{u"新名"}}));
  EXPECT_EQ(Rows(*db, u"SELECT CORP_ID FROM WRITE_LOG ORDER BY 1"), (TRows{{u"C0001"}, {u"F001"}, {u"F003"}}));
  EXPECT_EQ(Count(*db, u"SELECT COUNT(DISTINCT TX) FROM WRITE_LOG"), 1);
  EXPECT_FALSE(SimpleDataMod->SQLConnection1->InTransaction());
}

// The server refuses the save's commit: nothing of the save is on file, the
// operator is told so (with the failing customer when there was one) and
// gets no closing message.
TEST_F(SaveTransactionTest, ARefusedCommitKeepsNothingAndSaysSo) {
  const struct {
    const char* Name;
    bool FullMode;
    String Setup;
    const char16_t* Named;  // the failing customer the message names, if any
  } cases[] = {
      {"normal save", false, String(), nullptr},
      {"normal save stopped by a failing customer", false,
       u"INSERT INTO CUSTOMER_ACCOUNTS (CORP_ID, NOTPAY) VALUES ('N003', 5);", u"第 7 筆 (客戶編號 N003): "},
      {"full-mode save", true, String(), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto db = morvektest::CreateBaseDatabase();
    db->RunScript(CommitRefusedWhileHolding(u"N002") + c.Setup);
    TFormFerrowick* f = ShowWindow(*db);
    f->CheckBox1->SetCheckedProp(c.FullMode);
    if (c.FullMode) Import(f, Workbook("full.xlsx", {{u"N001", u"一"}, {u"N002", u"二"}, {u"N003", u"三"}}));
    else ImportNew(f, 3);
    click(f->SpeedButton5);

    const String text = LastDialog();
    EXPECT_NE(text.find(u"本次回存未寫入任何資料："), String::npos) << Utf8(text);
    EXPECT_NE(text.find(u"commit refused"), String::npos) << Utf8(text);
    if (c.Named) {
      EXPECT_EQ(text.rfind(c.Named, 0), 0u) << Utf8(text);
    }
    EXPECT_EQ(text.find(u"資料轉入完成"), String::npos) << Utf8(text);
    for (const auto& d : dialogLog()) EXPECT_NE(d.Text, u"資料匯入完成..!");
    EXPECT_EQ(NewCodes(*db, u"CUSTOMER"), TRows{});
    EXPECT_EQ(Count(*db, u"SELECT COUNT(*) FROM CUSTOMER_ACCOUNTS WHERE NOTPAY = 0 AND CORP_ID STARTING 'N'"), 0);
    EXPECT_FALSE(SimpleDataMod->SQLConnection1->InTransaction());
    EXPECT_EQ(Screen->Cursor(), crDefault);
    Application->DestroyComponents();
    headless().Reset();
  }
}

}  // namespace
