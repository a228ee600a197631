// The locate dialog over a Firebird table read through a provider: an
// operator types a Chinese name through the input method and finds the
// customer; names mixing Chinese and Latin letters are found with and
// without regard to case; a text blob holding rich text is found by what
// it says.
#include <gtest/gtest.h>

#include <functional>

#include "platform/db/DBClient.h"
#include "platform/db/Provider.h"
#include "platform/db/SqlExpr.h"
#include "platform/ui/StdButtons.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/dialogs/Qxlocate.h"
#include "QxLocateTestSupport.h"
#include "tests/source/windows/grid/QxGridTestSupport.h"
#include "tests/support/FbTestDatabase.h"

namespace {

using MT = TqxLocateMatchType;

struct Shown : TObject {
  std::function<void(TqxLocateDlg*)> run;
  void Init(TqxLocateDlg* f) {
    if (auto r = std::exchange(run, nullptr)) r(f);
  }
};

class QxLocateFirebird : public QxGridFixture {
 protected:
  static void SetUpTestSuite() {
    db_ = new fbtest::TempDatabase(fbtest::Access::Remote);
    db_->RunScript(
        u"create table CUSTOMER (ID integer not null primary key, NAME varchar(40), CITY varchar(20), "
        u"NOTE blob sub_type text);"
        u"insert into CUSTOMER values (1, '王小明', '臺北', '老客戶');"
        u"insert into CUSTOMER values (2, 'Amy 王', '高雄', '{\\rtf1\\ansi\\u39640?\\u38596?\\u20998?\\u24215? "
        u"{\\b Branch}\\par}');"
        u"insert into CUSTOMER values (3, '李美麗', '臺中', null);"
        u"insert into CUSTOMER values (4, 'amy 李', '花蓮', '高雄分店 plain');"
        u"insert into CUSTOMER values (5, '王美麗', '臺北', '');");
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }

  // The table through an SQL data set and a provider into a client data
  // set, open, with Chinese labels.
  void SetUp() override {
    QxGridFixture::SetUp();
    RegisterSqlClasses();
    RegisterClientDataSetClasses();
    auto* connection = new TSQLConnection(form);
    connection->SetLoginPrompt(false);
    fbtest::SetLoginParams(connection->Params(), db_->Database());
    auto* feed = new TSQLDataSet(form);
    feed->SetSQLConnection(connection);
    feed->SetCommandText(u"select ID, NAME, CITY, NOTE from CUSTOMER order by ID");
    auto* provider = new TDataSetProvider(form);
    provider->SetName(u"Provider1");
    provider->SetDataSet(feed);
    cds = new TClientDataSet(form);
    cds->SetProviderName(u"Provider1");
    cds->Open();
    const char16_t* labels[] = {u"編號", u"客戶名稱", u"城市", u"備註"};
    for (Integer i = 0; i < 4; ++i) cds->Fields()->Fields(i)->SetDisplayLabel(labels[i]);
    source->SetDataSet(cds);
    dialog = new TqxLocateDialog(form);
    dialog->SetDataSource(source);
    dialog->OnInitDialog = TqxOnInitLocateDlgEvent(&shown, &Shown::Init);
    show(form);
  }
  Integer id() { return cds->FieldByName(u"ID")->AsInteger(); }

  static fbtest::TempDatabase* db_;
  TqxLocateDialog* dialog = nullptr;
  Shown shown;
};
fbtest::TempDatabase* QxLocateFirebird::db_ = nullptr;

TEST_F(QxLocateFirebird, AnOperatorFindsAChineseNameTypedThroughTheInputMethod) {
  shown.run = [this](TqxLocateDlg* f) {
    whenModal(f, {[this, f] {
                    // The list is first: the name field, then the value.
                    qxlocatetest::PickField(*this, f, u"客戶名稱");
                  },
                  [this, f] {
                    EXPECT_TRUE(f->SearchValue->Focused());
                    imeCommit(u"王美", VK_SPACE);
                  },
                  [this, f] {
                    EXPECT_EQ(f->SearchValue->Text(), u"王美");
                    key(VK_RETURN);  // Next, the default button
                  }});
  };
  cds->First();
  EXPECT_TRUE(dialog->Execute());
  EXPECT_EQ(id(), 5);
  EXPECT_EQ(dialog->SearchField(), u"NAME");
  EXPECT_EQ(dialog->FieldValue(), u"王美");
}

TEST_F(QxLocateFirebird, NamesAndRichTextMemosAreFoundWithAndWithoutCase) {
  const struct {
    const char16_t *field, *value;
    MT match;
    bool caseSensitive;
    Integer first, next;  // 0: none
  } cases[] = {
      {u"NAME", u"amy", MT::mtPartialMatchStart, false, 2, 4},
      {u"NAME", u"amy", MT::mtPartialMatchStart, true, 4, 0},
      {u"NAME", u"AMY 王", MT::mtExactMatch, false, 2, 0},
      {u"NAME", u"美麗", MT::mtPartialMatchAny, true, 3, 5},
      {u"CITY", u"臺北", MT::mtExactMatch, true, 1, 5},
      {u"NOTE", u"高雄分店", MT::mtPartialMatchStart, true, 2, 4},  // the first as rich text
      {u"NOTE", u"branch", MT::mtPartialMatchAny, false, 2, 0},
      {u"NOTE", u"rtf1", MT::mtPartialMatchAny, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(String(c.field) + u" " + c.value));
    dialog->SetSearchField(c.field);
    dialog->SetFieldValue(c.value);
    dialog->SetMatchType(c.match);
    dialog->SetCaseSensitive(c.caseSensitive);
    dialog->SetShowMessages(false);
    cds->Last();
    EXPECT_EQ(dialog->FindFirst(), c.first != 0);
    EXPECT_EQ(id(), c.first ? c.first : 5);
    if (!c.first) continue;
    EXPECT_EQ(dialog->FindNext(), c.next != 0);
    EXPECT_EQ(id(), c.next ? c.next : c.first);
  }
}

}  // namespace
