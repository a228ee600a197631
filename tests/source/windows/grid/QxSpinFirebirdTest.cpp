// Data-aware spin edits over a real Firebird row read through an SQL data
// set, a provider and a client data set: a TIMESTAMP, a DATE, a
// NUMERIC(15,2) and a BIGINT column stepped by keys and by clicks on the
// up and down halves, posted, applied and read back by another attachment.
#include <gtest/gtest.h>

#include <string>

#include "QxGridTestSupport.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/Qxdbspin.h"
#include "tests/support/FbTestDatabase.h"

namespace {

class QxSpinFirebird : public QxGridFixture {
 protected:
  void SetUp() override {
    QxGridFixture::SetUp();
    ASSERT_TRUE(error_.empty()) << error_;
    TFormatSettings& fs = FormatSettings();
    fs.DateSeparator = u'/';
    fs.TimeSeparator = u':';
    fs.DecimalSeparator = u'.';
    fs.ShortDateFormat = u"dd/MM/yyyy";
    fs.LongTimeFormat = u"hh:nn:ss";
  }
  static void SetUpTestSuite() try {
    error_.clear();
    db_ = new fbtest::TempDatabase(fbtest::Access::Remote);
    db_->RunScript(
        u"create table ACCOUNT (ID integer not null primary key, OPENED timestamp, PAID date, "
        u"AMOUNT numeric(15,2), UNITS bigint, NOTE varchar(10));"
        u"insert into ACCOUNT values (1, '2024-01-31 09:30:00', '2023-01-31', 1234.50, 7, '臺北');");
  } catch (const std::exception& e) {
    error_ = std::string("no test database: ") + e.what();
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }

  TqxDBSpinEdit* spinOn(const String& Field, Integer Top) {
    auto* e = new TqxDBSpinEdit(form);
    e->SetParent(form);
    e->SetBounds(10, Top, 180, 24);
    e->SetDataSource(source);
    e->SetDataField(Field);
    return e;
  }
  // Focuses the edit with the caret at the start of its text.
  void caretAtStart(TqxDBSpinEdit* e) {
    e->SetFocus();
    e->SetSelStart(0);
    e->SetSelLength(0);
  }

  static inline fbtest::TempDatabase* db_ = nullptr;
  static inline std::string error_;
  TLocaleGuard locale;
};

}  // namespace

TEST_F(QxSpinFirebird, SteppedColumnsArePostedAppliedAndReadBack) {
  providerSet(db_->Database(), u"select ID, OPENED, PAID, AMOUNT, UNITS from ACCOUNT", -1);
  TqxDBSpinEdit* opened = spinOn(u"OPENED", 10);
  TqxDBSpinEdit* paid = spinOn(u"PAID", 40);
  TqxDBSpinEdit* amount = spinOn(u"AMOUNT", 70);
  TqxDBSpinEdit* units = spinOn(u"UNITS", 100);
  auto* other = new TEdit(form);
  other->SetParent(form);
  other->SetBounds(10, 140, 100, 24);
  show(form);

  // The timestamp's day wraps within January; the date's month takes
  // February's last day.
  caretAtStart(opened);
  key(VK_UP);
  EXPECT_EQ(opened->Text(), u"01/01/2024 09:30:00");
  caretAtStart(paid);
  paid->SetSelStart(4);
  TqxTimerSpeedButton* up = paid->Button()->UpButton();
  click(up);
  EXPECT_EQ(paid->Text(), u"28/02/2023");
  // Numbers step by the increment, by key and by the down half.
  amount->SetIncrement(0.25);
  caretAtStart(amount);
  key(VK_UP);
  key(VK_UP);
  EXPECT_EQ(amount->Value(), 1235.0);
  caretAtStart(units);
  click(units->Button()->DownButton());
  EXPECT_EQ(units->Text(), u"6");
  other->SetFocus();
  ASSERT_EQ(cds->State(), TDataSetState::dsEdit);
  cds->Post();
  ASSERT_EQ(cds->ApplyUpdates(0), 0);

  auto att = db_->Attach();
  fb::Transaction tr = att->StartTransaction();
  fb::ResultSet rs = att->Execute(
      tr, u"select cast(OPENED as varchar(30)), cast(PAID as varchar(12)), cast(AMOUNT as varchar(20)), cast(UNITS as varchar(20)) "
          u"from ACCOUNT where ID = 1",
      {});
  tr.Commit();
  ASSERT_EQ(rs.Rows.size(), 1u);
  EXPECT_EQ(rs.Rows[0][0].AsText().substr(0, 19), u"2024-01-01 09:30:00");
  EXPECT_EQ(rs.Rows[0][1].AsText(), u"2023-02-28");
  EXPECT_EQ(rs.Rows[0][2].AsText(), u"1235.00");
  EXPECT_EQ(rs.Rows[0][3].AsText(), u"6");
}
