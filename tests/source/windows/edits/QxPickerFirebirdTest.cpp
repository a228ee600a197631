// Pickers over a real Firebird table through an SQL data set, a provider
// and a client data set: a DATE typed by keys, a TIMESTAMP's day picked
// from the drop-down and its time stepped by a second picker showing only
// the time, a TIME stepped and another cut. After ApplyUpdates a fresh
// query reads back each new value with the part that was not edited kept,
// and NULL where the value was cut. Two-digit hours and minutes typed into
// time pickers (TIME fields, a TIMESTAMP shown as a time) are written when
// the focus leaves.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "platform/db/SqlExpr.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/edits/qxpopupcalendar.h"
#include "tests/source/windows/edits/QxMonthCalendarTestSupport.h"
#include "tests/support/FbTestDatabase.h"

namespace {

class QxPickerFirebird : public QxMonthCalendarFixture {
 protected:
  void SetUp() override {
    QxMonthCalendarFixture::SetUp();
    FormatSettings().ShortTimeFormat = u"hh:nn";
  }
  TqxDBDateTimePicker* picker(const String& Field, Integer Top, const String& Format = String()) {
    auto* p = new TqxDBDateTimePicker(form);
    p->SetBounds(10, Top, 200, 22);
    p->SetParent(form);
    p->SetDataSource(source);
    p->SetDataField(Field);
    if (!Format.empty()) p->SetDisplayFormat(Format);
    return p;
  }
  // Posts the record and applies the changes to the table, without errors.
  void applyUpdates() {
    cds->Post();
    ASSERT_EQ(cds->ApplyUpdates(0), 0);
    EXPECT_EQ(errorBoxes(), 0);
  }
  // The query on a connection of its own, open.
  TSQLDataSet* freshQuery(const String& Database, const String& Sql) {
    auto* connection = new TSQLConnection(form);
    connection->SetDriverName(u"Firebird");
    connection->SetLoginPrompt(false);
    connection->Params()->SetValues(u"Database", Database);
    for (const auto& [name, value] : fbtest::LoginParams()) connection->Params()->SetValues(name, value);
    auto* fresh = new TSQLDataSet(form);
    fresh->SetSQLConnection(connection);
    fresh->SetCommandText(Sql);
    fresh->Open();
    return fresh;
  }
  static std::string stamp(TField* F) {
    return F->IsNull() ? "NULL" : StringToUtf8(FormatDateTime(u"yyyy-mm-dd hh:nn:ss", F->AsDateTime()));
  }
};

TEST_F(QxPickerFirebird, ValuesTypedPickedSteppedAndCutAreAppliedAndReadBackWithTheOtherPartKept) {
  fbtest::TempDatabase db(fbtest::Access::Remote);
  db.RunScript(
      u"create table VISIT (ID integer not null primary key, NAME varchar(40), "
      u"  VDATE date, VTIME time, VSTAMP timestamp);"
      u"insert into VISIT values (1, '王小明', '2024-03-05', '08:15:00', '2024-03-05 14:45:30');"
      u"insert into VISIT values (2, '陳美玲', '2024-03-10', '09:00:00', '2024-03-11 07:05:00');");
  const String sql = u"select ID, NAME, VDATE, VTIME, VSTAMP from VISIT order by ID";
  providerSet(db.Database(), sql, 100);
  cds->FieldByName(u"NAME")->SetDisplayLabel(u"姓名");
  cds->FieldByName(u"VDATE")->SetDisplayLabel(u"日期");
  cds->FieldByName(u"VTIME")->SetDisplayLabel(u"時間");
  cds->FieldByName(u"VSTAMP")->SetDisplayLabel(u"時戳");
  TqxDBDateTimePicker* date = picker(u"VDATE", 10);
  TqxDBDateTimePicker* time = picker(u"VTIME", 40);
  TqxDBDateTimePicker* stampPicker = picker(u"VSTAMP", 70);
  TqxDBDateTimePicker* clock = picker(u"VSTAMP", 100, u"hh:nn");
  auto* other = new TEdit(form);
  other->SetBounds(10, 360, 100, 22);
  other->SetParent(form);
  show(form);
  EXPECT_EQ(date->Text(), u"05/03/2024");
  EXPECT_EQ(time->Text(), u"08:15");
  EXPECT_EQ(stampPicker->Text(), u"05/03/2024 14:45:30");
  EXPECT_EQ(clock->Text(), u"14:45");

  // The first record: the date typed by keys, the time stamp's day picked
  // from the calendar and its minutes stepped by the time-only picker, the
  // time cut.
  date->SetFocus();
  key(VK_HOME, {TShiftStateItem::ssShift});
  type(u"17042024");
  EXPECT_EQ(date->Text(), u"17/04/2024");
  stampPicker->SetFocus();
  key(VK_F4);
  ASSERT_TRUE(stampPicker->Calendar() && stampPicker->Calendar()->Visible());
  clickAt(stampPicker->Calendar(), dayAt(stampPicker->Calendar(), 2024, 3, 20));
  pump();
  EXPECT_EQ(stampPicker->Text(), u"20/03/2024 14:45:30");
  clock->SetFocus();
  pump();
  EXPECT_EQ(clock->Text(), u"14:45");
  key(VK_RIGHT);
  key(VK_UP);
  EXPECT_EQ(clock->Text(), u"14:46");
  time->SetFocus();
  time->CutToClipboard();
  EXPECT_EQ(time->Text(), u"");
  other->SetFocus();
  pump();

  // The second record: the time stepped by an hour.
  cds->Next();
  EXPECT_EQ(time->Text(), u"09:00");
  time->SetFocus();
  key(VK_UP);
  EXPECT_EQ(time->Text(), u"10:00");
  other->SetFocus();
  pump();
  ASSERT_NO_FATAL_FAILURE(applyUpdates());

  TSQLDataSet* fresh = freshQuery(db.Database(), sql);
  struct Row {
    const char* date;
    const char* time;
    const char* stamp;
  };
  const Row want[] = {
      {"2024-04-17 00:00:00", "NULL", "2024-03-20 14:46:30"},
      {"2024-03-10 00:00:00", "10:00:00", "2024-03-11 07:05:00"},
  };
  for (const Row& r : want) {
    SCOPED_TRACE(fresh->FieldByName(u"ID")->AsInteger());
    EXPECT_EQ(stamp(fresh->FieldByName(u"VDATE")), r.date);
    TField* t = fresh->FieldByName(u"VTIME");
    EXPECT_EQ(t->IsNull() ? "NULL" : StringToUtf8(FormatDateTime(u"hh:nn:ss", t->AsDateTime())), r.time);
    EXPECT_EQ(stamp(fresh->FieldByName(u"VSTAMP")), r.stamp);
    EXPECT_EQ(fresh->FieldByName(u"NAME")->AsString(),
              fresh->FieldByName(u"ID")->AsInteger() == 1 ? u"王小明" : u"陳美玲");
    fresh->Next();
  }
}

TEST_F(QxPickerFirebird, TwoDigitTimesTypedIntoTimePickersAreWrittenOnLeavingAndReadBack) {
  fbtest::TempDatabase db(fbtest::Access::Remote);
  db.RunScript(
      u"create table SHIFT (ID integer not null primary key, NAME varchar(40), "
      u"  STARTS time, ENDS time, SEEN timestamp);"
      u"insert into SHIFT values (1, '林志強', '08:15:00', '09:30:00', '2024-03-05 14:45:30');");
  const String sql = u"select ID, NAME, STARTS, ENDS, SEEN from SHIFT order by ID";
  providerSet(db.Database(), sql, 100);
  cds->FieldByName(u"NAME")->SetDisplayLabel(u"姓名");
  auto* other = new TEdit(form);
  other->SetBounds(10, 360, 100, 22);
  other->SetParent(form);
  struct Case {
    const char16_t* field;
    const char16_t* format;
    const char16_t* keys;  // {r}: Right
    const char16_t* shown;
    const char* stored;
  };
  const Case cases[] = {
      {u"STARTS", u"hh:nn", u"2345", u"23:45", "23:45:00"},
      {u"ENDS", u"hh:nn am/pm", u"12", u"12:30 am", "00:30:00"},
      // A time-only display of a time stamp keeps the day and the seconds.
      {u"SEEN", u"hh:nn", u"{r}10", u"14:10", "2024-03-05 14:10:30"},
  };
  Integer top = 10;
  std::vector<TqxDBDateTimePicker*> pickers;
  for (const Case& c : cases) {
    pickers.push_back(picker(c.field, top, c.format));
    top += 30;
  }
  show(form);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(StringToUtf8(c.field));
    pickers[i]->SetFocus();
    String keys = c.keys;
    if (keys.rfind(u"{r}", 0) == 0) {
      key(VK_RIGHT);
      keys = keys.substr(3);
    }
    type(keys);
    EXPECT_EQ(pickers[i]->Text(), c.shown);
    other->SetFocus();
    pump();
  }
  ASSERT_NO_FATAL_FAILURE(applyUpdates());

  TSQLDataSet* fresh = freshQuery(db.Database(), sql);
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.field));
    TField* f = fresh->FieldByName(c.field);
    EXPECT_EQ(
        f->DataType() == TFieldType::ftTime ? StringToUtf8(FormatDateTime(u"hh:nn:ss", f->AsDateTime())) : stamp(f),
        c.stored);
  }
  EXPECT_EQ(fresh->FieldByName(u"NAME")->AsString(), u"林志強");
}

}  // namespace
