// Client data sets reading through a provider from Firebird and writing
// their changes back, through the server and embedded.
#include <functional>
#include <type_traits>

#include "CdsSupport.h"
#include "platform/core/StringList.h"
#include "platform/db/SqlExpr.h"
#include "tests/support/FbTestDatabase.h"

using namespace cdstest;

namespace {

using RemoteMode = std::integral_constant<fbtest::Access, fbtest::Access::Remote>;
using EmbeddedMode = std::integral_constant<fbtest::Access, fbtest::Access::Embedded>;

// Names the typed-test instances by access mode, so each test shows as Remote or Embedded; the
// index argument is not used.
struct ModeNames {
  template <class T>
  static std::string GetName(int) {
    return T::value == fbtest::Access::Remote ? "Remote" : "Embedded";
  }
};

// Bound to the provider's OnUpdateError in SetUp, it records each failed row's message and leaves
// the response as passed in, so tests can count and read the resolver's errors.
struct TErrors : TObject {
  std::vector<String> Messages;
  void OnError(TObject*, TDataSet*, EUpdateError* E, TUpdateKind, TResolverResponse&) {
    Messages.push_back(E->Message);
  }
};

// The tool's chain: SQLData (TSQLDataSet) -> dspData -> CDS, on one owner.
template <class Mode>
class CdsFirebird : public fbtest::DatabaseTest<Mode::value> {
 protected:
  using Base = fbtest::DatabaseTest<Mode::value>;

  void SetUp() override {
    Base::SetUp();
    // Without a database there is nothing to script, so the chain is not built and TearDown finds
    // owner still null.
    if (this->HasFatalFailure()) return;
    // recreate makes both tables anew, so every test starts from the same three customers and one
    // class.
    Base::Db().RunScript(
        u"recreate table CUSTOMER (CORP_ID varchar(20) not null primary key, CORP_NAME varchar(100), "
        u"PRICE_NO integer, AMT numeric(15,2), NOTE blob sub_type text, PIC blob sub_type binary);"
        u"recreate table CUST_CLASS (CLASS_ID varchar(10) not null primary key, CLASS_NAME varchar(50));"
        u"insert into CUSTOMER values ('A001', '甲公司', 1, 12.34, '備註', null);"
        u"insert into CUSTOMER values ('A002', 'O''Brien', null, null, null, x'00FF10');"
        u"insert into CUSTOMER values ('A003', '乙', 3, -1.5, null, null);"
        u"insert into CUST_CLASS values ('C1', 'One');");
    // Every component below is created with this owner, so TearDown's single Free releases the
    // whole chain.
    owner = new TComponent(nullptr);
    conn = new TSQLConnection(owner);
    conn->SetName(u"SQLConnection1");
    conn->SetLoginPrompt(false);
    conn->Params()->Add(u"Database=" + Base::Db().Database());
    for (const auto& [name, value] : fbtest::LoginParams()) conn->Params()->Add(name + u"=" + value);
    data = new TSQLDataSet(owner);
    data->SetName(u"SQLData");
    data->SetSQLConnection(conn);
    data->SetMaxBlobSize(-1);
    data->SetCommandText(u"select * from CUSTOMER");
    prov = new TDataSetProvider(owner);
    prov->SetName(u"dspData");
    prov->SetDataSet(data);
    // poAllowCommandText lets the client's CommandText replace the SQL set above, which every test
    // relies on; without it Open fails, as the first test checks.
    prov->SetOptions({TProviderOption::poAllowCommandText, TProviderOption::poUseQuoteChar});
    prov->OnUpdateError = TResolverErrorEvent(&errors, &TErrors::OnError);
    cds = new TClientDataSet(owner);
    cds->SetName(u"CDS_DataMaster");
    // The client finds its provider by this name, the one given to the provider on the same owner.
    cds->SetProviderName(u"dspData");
  }
  void TearDown() override {
    if (owner) owner->Free();
    owner = nullptr;
  }

  // What another attachment sees: "ID|NAME|PRICE_NO" per row, by ID.
  std::vector<std::string> Outside() {
    auto att = Base::Db().Attach();
    // A separate attachment and transaction, committed right after the query, shows only what was
    // committed; the coalesce calls turn a NULL name into <null> and a NULL price into -1.
    fb::Transaction tr = att->StartTransaction();
    fb::ResultSet rs = att->Execute(
        tr, u"select CORP_ID, coalesce(CORP_NAME, '<null>'), coalesce(PRICE_NO, -1) from CUSTOMER order by 1");
    tr.Commit();
    std::vector<std::string> r;
    for (auto& row : rs.Rows)
      r.push_back(U8(row[0].AsText()) + "|" + U8(row[1].AsText()) + "|" + std::to_string(row[2].AsInt64()));
    return r;
  }
  void RunOutside(const String& sql) { Base::Db().RunScript(sql); }
  // ASSERT_TRUE inside this void helper ends only the helper, so the caller carries on after a
  // failed Locate.
  void Rename(const char16_t* id, const String& name) {
    ASSERT_TRUE(cds->Locate(u"CORP_ID", id, {}));
    cds->Edit();
    cds->FieldByName(u"CORP_NAME")->SetAsString(name);
    cds->Post();
  }

  TComponent* owner = nullptr;
  TSQLConnection* conn = nullptr;
  TSQLDataSet* data = nullptr;
  TDataSetProvider* prov = nullptr;
  TClientDataSet* cds = nullptr;
  TErrors errors;
};

using Modes = ::testing::Types<RemoteMode, EmbeddedMode>;
// Every TYPED_TEST below runs once through the server and once embedded.
TYPED_TEST_SUITE(CdsFirebird, Modes, ModeNames);

}  // namespace

TYPED_TEST(CdsFirebird, FetchesTypesSizesNullsAndBlobs) {
  auto* cds = this->cds;
  cds->SetCommandText(u"SELECT * FROM CUSTOMER ORDER BY CORP_ID ");
  cds->Open();
  // The provider opens the source for the fetch and closes it again, leaving the client holding
  // the rows.
  EXPECT_FALSE(this->data->Active());
  ASSERT_EQ(cds->RecordCount(), 3);
  EXPECT_EQ(cds->FieldByName(u"CORP_ID")->Size(), 60);  // 3 x the declared characters
  // The declared characters come through the provider, for editors to limit the text by.
  EXPECT_EQ(cds->FieldByName(u"CORP_ID")->CharLength(), 20);
  EXPECT_EQ(cds->FieldByName(u"CORP_NAME")->CharLength(), 100);
  // The display width follows the byte size, 100 characters × 3 = 300, not the character count.
  EXPECT_EQ(cds->FieldByName(u"CORP_NAME")->DisplayWidth(), 300);
  EXPECT_EQ(cds->FieldByName(u"CORP_NAME")->DataType(), TFieldType::ftWideString);
  EXPECT_EQ(Column(cds, u"CORP_NAME"), (std::vector<std::string>{"甲公司", "O'Brien", "乙"}));
  EXPECT_EQ(Column(cds, u"PRICE_NO"), (std::vector<std::string>{"1", "<null>", "3"}));
  cds->First();
  EXPECT_EQ(cds->FieldByName(u"NOTE")->AsString(), u"備註");
  EXPECT_DOUBLE_EQ(cds->FieldByName(u"AMT")->AsFloat(), 12.34);
  cds->Next();
  EXPECT_EQ(static_cast<TBlobField*>(cds->FieldByName(u"PIC"))->AsBytes().ToVector(),
            (std::vector<Byte>{0x00, 0xFF, 0x10}));

  // The copy the tool hands over as XML keeps the rows and the sizes.
  TClientDataSet target(nullptr);
  // Only the XML travels, so the sizes must be carried in the packet itself.
  target.SetXMLData(cds->XMLData());
  EXPECT_EQ(Column(&target, u"CORP_NAME"), (std::vector<std::string>{"甲公司", "O'Brien", "乙"}));
  EXPECT_EQ(target.FieldByName(u"CORP_ID")->Size(), 60);

  // A statement the server refuses raises and leaves the set closed.
  cds->Close();
  cds->SetCommandText(u"select * from NO_SUCH_TABLE");
  EXPECT_THROW(cds->Open(), EDatabaseError);
  EXPECT_FALSE(cds->Active());
  // Without poAllowCommandText a command text is refused.
  this->prov->SetOptions({});
  cds->SetCommandText(u"select * from CUSTOMER");
  try {
    cds->Open();
    FAIL() << "opened";
  } catch (const EDatabaseError& e) {
    // The provider prefixes the message with its own name.
    EXPECT_EQ(e.Message, u"dspData: CommandText changes are not allowed");
  }
}

TYPED_TEST(CdsFirebird, PacketsParamsAndRefresh) {
  // set term keeps the semicolons inside the block part of it; padding to five digits makes keys
  // B00000 to B02499 sort as text in numeric order.
  this->RunOutside(
      u"set term ^ ;"
      u"execute block as declare i integer = 0; begin while (i < 2500) do begin "
      u"insert into CUSTOMER (CORP_ID, CORP_NAME, PRICE_NO) values ('B' || lpad(:i, 5, '0'), 'n', :i); "
      u"i = i + 1; end end^"
      u"set term ; ^");
  auto* cds = this->cds;
  // Open fetches only the first 1000 rows; Last pulls in the remaining packets until all 2500 are
  // there.
  cds->SetPacketRecords(1000);
  cds->SetCommandText(u"select CORP_ID, PRICE_NO from CUSTOMER where CORP_ID starting with :P order by CORP_ID");
  // The parameter narrows the result to the B rows, leaving out A001 to A003.
  cds->Params()->CreateParam(TFieldType::ftWideString, u"P", TParamType::ptInput)->SetAsString(u"B");
  cds->Open();
  EXPECT_EQ(cds->RecordCount(), 1000);
  cds->Last();
  EXPECT_EQ(cds->RecordCount(), 2500);
  EXPECT_EQ(cds->FieldByName(u"CORP_ID")->AsString(), u"B02499");

  // Refresh reads anew what others changed.
  cds->SetPacketRecords(-1);
  this->RunOutside(u"delete from CUSTOMER where CORP_ID starting with 'B01';");
  cds->Refresh();
  EXPECT_EQ(cds->RecordCount(), 1500);
}

TYPED_TEST(CdsFirebird, ApplyUpdatesInsertsUpdatesAndDeletesWithQuotesHarmless) {
  auto* cds = this->cds;
  cds->SetCommandText(u"select * from CUSTOMER");
  cds->Open();
  // The new name is SQL text; it must arrive verbatim as a value, with the table untouched, as
  // Outside shows below.
  this->Rename(u"A001", u"x'); delete from CUSTOMER; --");
  ASSERT_TRUE(cds->Locate(u"CORP_ID", u"A002", {}));
  cds->Edit();
  cds->FieldByName(u"PRICE_NO")->SetAsInteger(20);  // its old value is NULL
  cds->Post();
  cds->Locate(u"CORP_ID", u"A003", {});
  cds->Delete();
  cds->Append();
  cds->FieldByName(u"CORP_ID")->SetAsString(u"Z\"9");
  cds->FieldByName(u"CORP_NAME")->SetAsString(u"新 \U0001F600");
  static_cast<TBlobField*>(cds->FieldByName(u"PIC"))->SetAsBytes(TBytes{1, 2, 3});
  cds->Post();
  // One change per step: the edits of A001 and A002, the delete of A003 and the insert.
  EXPECT_EQ(cds->ChangeCount(), 4);
  // ApplyUpdates returns the number of rows that failed; here none, and no error is reported.
  EXPECT_EQ(cds->ApplyUpdates(0), 0);
  EXPECT_TRUE(this->errors.Messages.empty());
  EXPECT_EQ(cds->ChangeCount(), 0);
  // A003 is gone, and the new row's unset PRICE_NO reads as -1; the double quote and the character
  // outside the basic plane come back unchanged.
  EXPECT_EQ(this->Outside(), (std::vector<std::string>{"A001|x'); delete from CUSTOMER; --|1", "A002|O'Brien|20",
                                                      "Z\"9|新 \U0001F600|-1"}));
  // The changes are merged: a refresh shows the same.
  cds->Refresh();
  EXPECT_EQ(cds->RecordCount(), 3);
}

TYPED_TEST(CdsFirebird, FailingStatementRollsBackAndIsReported) {
  auto* cds = this->cds;
  cds->SetCommandText(u"select * from CUSTOMER");
  cds->Open();
  const auto before = this->Outside();
  this->Rename(u"A001", u"changed");
  // This insert fails on the primary key when applied, placed between two good updates.
  cds->Append();  // a key that is on file already
  cds->FieldByName(u"CORP_ID")->SetAsString(u"A002");
  cds->Post();
  this->Rename(u"A003", u"also changed");
  ASSERT_EQ(cds->ChangeCount(), 3);

  // With no errors allowed, the single failure ends the apply, which reports 1.
  EXPECT_EQ(cds->ApplyUpdates(0), 1);
  ASSERT_EQ(this->errors.Messages.size(), 1u);
  EXPECT_NE(U8(this->errors.Messages[0]).find("PRIMARY or UNIQUE KEY"), std::string::npos)
      << U8(this->errors.Messages[0]);
  EXPECT_EQ(this->Outside(), before);  // the first update went back too
  // All three changes stay in the log, none merged, so they can be applied again.
  EXPECT_EQ(cds->ChangeCount(), 3);
  EXPECT_FALSE(this->conn->InTransaction());

  // Allowing errors: the good rows are written, the bad one stays logged.
  EXPECT_EQ(cds->ApplyUpdates(-1), 1);
  EXPECT_EQ(cds->ChangeCount(), 1);
  // A002 keeps its stored name and its NULL price, which Outside shows as -1.
  EXPECT_EQ(this->Outside(), (std::vector<std::string>{"A001|changed|1", "A002|O'Brien|-1", "A003|also changed|3"}));
  // The logged insert is told apart from the stored A002 by its NULL name.
  cds->Locate(u"CORP_ID;CORP_NAME", VarArrayOf({u"A002", Null()}), {});
  EXPECT_EQ(cds->UpdateStatus(), TUpdateStatus::usInserted);
}

TYPED_TEST(CdsFirebird, WhereModesAgainstAnotherUsersChange) {
  auto* cds = this->cds;
  cds->SetCommandText(u"select * from CUSTOMER");
  cds->Open();
  // Another user changes PRICE_NO, so the value the client read no longer matches the row.
  this->RunOutside(u"update CUSTOMER set PRICE_NO = 99 where CORP_ID = 'A001';");
  this->Rename(u"A001", u"mine");
  // All columns in the WHERE: the other user's change makes it miss.
  EXPECT_EQ(cds->ApplyUpdates(0), 1);
  ASSERT_EQ(this->errors.Messages.size(), 1u);
  EXPECT_EQ(this->errors.Messages[0], u"Record not found or changed by another user");
  // Changed columns (and the key): PRICE_NO was not changed here, so it is found.
  this->prov->SetUpdateMode(TUpdateMode::upWhereChanged);
  EXPECT_EQ(cds->ApplyUpdates(0), 0);
  // The client's name and the other user's price are both kept.
  EXPECT_EQ(this->Outside()[0], "A001|mine|99");

  // Key only: a row deleted meanwhile is not there at all.
  this->prov->SetUpdateMode(TUpdateMode::upWhereKeyOnly);
  this->RunOutside(u"delete from CUSTOMER where CORP_ID = 'A003';");
  // The client still holds A003 and edits it, but the key-only WHERE finds no row to update.
  this->Rename(u"A003", u"gone");
  EXPECT_EQ(cds->ApplyUpdates(0), 1);
  EXPECT_EQ(this->errors.Messages.back(), u"Record not found or changed by another user");

  // A result of two tables has no single table to write to.
  cds->CancelUpdates();
  cds->Close();
  // The join on 1 = 1 pairs each customer with the single class, giving three rows drawn from two
  // tables.
  cds->SetCommandText(u"select c.CORP_ID, k.CLASS_NAME from CUSTOMER c join CUST_CLASS k on 1 = 1");
  cds->Open();
  cds->Edit();
  cds->FieldByName(u"CLASS_NAME")->SetAsString(u"x");
  cds->Post();
  // The edit succeeds locally; only the apply, which needs one table to update, raises, and the
  // change stays logged.
  EXPECT_THROW(cds->ApplyUpdates(0), EDatabaseError);
  EXPECT_EQ(cds->ChangeCount(), 1);
}

TYPED_TEST(CdsFirebird, ASearchIgnoringCaseSeesEveryChangeMadeSinceTheLastOne) {
  // Each step changes the set, then searches the names ignoring case for
  // the start of a name: the customer found ("" for none). The first
  // search before any change is where the set begins to keep its
  // upper-cased names.
  auto* cds = this->cds;
  cds->SetCommandText(u"select CORP_ID, CORP_NAME, PRICE_NO from CUSTOMER order by CORP_ID");
  cds->Open();
  // ASSERT_TRUE here leaves only the lambda, so a failed Locate skips the edit but not the step's
  // search.
  const auto rename = [cds](const char16_t* id, const char16_t* name, Integer price) {
    ASSERT_TRUE(cds->Locate(u"CORP_ID", id, {}));
    cds->Edit();
    cds->FieldByName(u"CORP_NAME")->SetAsString(name);
    cds->FieldByName(u"PRICE_NO")->SetAsInteger(price);
    cds->Post();
  };
  // Each step runs Make, then searches from the first record; Found is the matching CORP_ID, or
  // empty for no match.
  const struct {
    const char* Change;
    std::function<void()> Make;
    const char16_t* Searched;
    const char16_t* Found;
  } steps[] = {
      {"none", [] {}, u"o'b", u"A002"},
      {"a name edited", [&] { rename(u"A002", u"Obama", 9); }, u"o'b", u""},
      {"the edited name", [] {}, u"OBAMA", u"A002"},
      {"a row appended",
       [cds] {
         // The values follow the select's column order: CORP_ID, CORP_NAME, PRICE_NO.
         cds->AppendRecord({Variant(u"A004"), Variant(u"obi"), Variant(0)});
       },
       u"OBI", u"A004"},
      {"ordered by price", [cds] { cds->SetIndexFieldNames(u"PRICE_NO"); }, u"ob", u"A004"},
      {"a filter",
       [cds] {
         // Under the price order A004 (price 0) precedes A002 (Obama, 9), so "ob" found A004; the
         // filter hides A004 and the search falls to A002.
         cds->SetFilter(u"CORP_ID <> 'A004'");
         cds->SetFiltered(true);
       },
       u"ob", u"A002"},
      {"the filter off, a row deleted",
       [cds] {
         // After the delete no name starts with obi, since A002 is now Obama.
         cds->SetFiltered(false);
         ASSERT_TRUE(cds->Locate(u"CORP_ID", u"A004", {}));
         cds->Delete();
       },
       u"obi", u""},
      {"the changes cancelled", [cds] { cds->CancelUpdates(); }, u"OBA", u""},
      {"the original name again", [] {}, u"o'brien", u"A002"},
      {"refreshed after another user's change",
       [this, cds] {
         // Cancelling restored O'Brien, so OBA found nothing; after this outside change and the
         // refresh, the search must see A003's new name Oberon.
         this->RunOutside(u"update CUSTOMER set CORP_NAME = 'Oberon' where CORP_ID = 'A003';");
         cds->Refresh();
       },
       u"obe", u"A003"},
      {"closed and opened after another user's change",
       [this, cds] {
         // Reopening reads A001 anew as oz, which the case-insensitive search finds as OZ.
         this->RunOutside(u"update CUSTOMER set CORP_NAME = 'oz' where CORP_ID = 'A001';");
         cds->Close();
         cds->Open();
       },
       u"OZ", u"A001"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.Change);
    s.Make();
    cds->First();
    const bool found =
        cds->Locate(u"CORP_NAME", Variant(s.Searched), {TLocateOption::loCaseInsensitive, TLocateOption::loPartialKey});
    // A miss yields an empty String, compared with the step's empty Found.
    EXPECT_EQ(found ? cds->FieldByName(u"CORP_ID")->AsString() : String(), s.Found);
  }
}
