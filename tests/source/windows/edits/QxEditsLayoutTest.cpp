// The pickers and the month calendar as a form's layout places them: three
// pickers bound to a date, a time and a date-and-time field with Chinese
// names and labels (calendar settings, a minutes interval and a frame read
// from the layout), an unbound picker and a calendar asking its form for
// bold days. Edited through the input path and left, the fields hold what
// was typed, picked and stepped.
#include <gtest/gtest.h>

#include "platform/core/Layout.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/edits/qxcalendaroptions.h"
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/edits/qxpopupcalendar.h"
#include "tests/source/windows/edits/QxMonthCalendarTestSupport.h"

namespace {

class TPickerForm : public TForm {
  DECLARE_CLASS(TPickerForm, TForm)
 public:
  explicit TPickerForm(TComponent* o) : TForm(o) {}
  Integer PickerAsked = 0, CalendarAsked = 0;
  // Both mark the 1st and the 15th of every month.
  void PickerBoldDay(TObject*, TDate, Integer, Integer Day, Integer, bool& Accept) {
    ++PickerAsked;
    Accept = Day == 1 || Day == 15;
  }
  void CalendarBoldDay(TObject*, TDate, Integer, Integer Day, Integer, bool& Accept) {
    ++CalendarAsked;
    Accept = Day == 1 || Day == 15;
  }
};

void PublishPickerForm(TClassInfo& ci) {
  TClassBuilder<TPickerForm> b(ci);
  b.Method(u"PickerBoldDay", &TPickerForm::PickerBoldDay);
  b.Method(u"CalendarBoldDay", &TPickerForm::CalendarBoldDay);
}
IMPLEMENT_CLASS_WITH(TPickerForm, TForm, PublishPickerForm)

const char kPickerLayout[] = R"(object PickerForm: TPickerForm
  ClientWidth = 520
  ClientHeight = 420
  object DataSource1: TDataSource
  end
  object DatePicker: TqxDBDateTimePicker
    Left = 10
    Top = 10
    Width = 160
    DataSource = DataSource1
    DataField = '日期'
    DisplayFormat = 'dd mmm yyyy'
    CalendarAttributes.Options = [mdoDayState, mdoWeekNumbers]
    CalendarAttributes.Colors.TitleBackColor = clMaroon
    CalendarAttributes.PopupYearOptions.ShowEditYear = True
    Frame.Enabled = True
    Frame.NonFocusStyle = efsFrameSunken
    OnCalcBoldDay = PickerBoldDay
  end
  object TimePicker: TqxDBDateTimePicker
    Left = 10
    Top = 40
    Width = 160
    DataSource = DataSource1
    DataField = '時間'
    Interval.MinutesInterval = 15
  end
  object StampPicker: TqxDBDateTimePicker
    Left = 10
    Top = 70
    Width = 200
    DataSource = DataSource1
    DataField = '日期時間'
  end
  object FreePicker: TqxDBDateTimePicker
    Left = 10
    Top = 100
    Width = 160
    UnboundDataType = qxDTEdtDate
    Date = 45352.0
  end
  object Calendar1: TqxMonthCalendar
    Left = 240
    Top = 10
    Options = [mdoDayState]
    OnCalcBoldDay = CalendarBoldDay
  end
  object Plain: TEdit
    Left = 10
    Top = 380
    Width = 100
  end
end
)";

class QxEditsLayout : public QxMonthCalendarFixture {
 protected:
  void SetUp() override {
    QxMonthCalendarFixture::SetUp();
    TFormatSettings& s = FormatSettings();
    s.ShortMonthNames = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                         u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
    s.ShortTimeFormat = u"hh:nn";
    RegisterClass(TPickerForm::StaticClass());
  }
};

}  // namespace

TEST_F(QxEditsLayout, PickersAndACalendarPlacedByALayoutEditThroughTheInputPathAndPostTheirFields) {
  auto* f = new TPickerForm(Application);
  ReadLayout(f, kPickerLayout, u"PickerForm.layout");
  auto* datePicker = find<TqxDBDateTimePicker>(f, u"DatePicker");
  auto* timePicker = find<TqxDBDateTimePicker>(f, u"TimePicker");
  auto* stampPicker = find<TqxDBDateTimePicker>(f, u"StampPicker");
  auto* freePicker = find<TqxDBDateTimePicker>(f, u"FreePicker");
  auto* calendar = find<TqxMonthCalendar>(f, u"Calendar1");
  auto* plain = find<TEdit>(f, u"Plain");
  auto* source = find<TDataSource>(f, u"DataSource1");
  ASSERT_TRUE(datePicker && timePicker && stampPicker && freePicker && calendar && plain && source);

  // What the layout set.
  EXPECT_EQ(datePicker->CalendarAttributes()->Options(),
            (TqxMonthOptions{TqxMonthOption::mdoDayState, TqxMonthOption::mdoWeekNumbers}));
  EXPECT_EQ(datePicker->CalendarAttributes()->Colors()->TitleBackColor(), clMaroon);
  EXPECT_TRUE(datePicker->Frame()->Enabled());
  EXPECT_EQ(timePicker->Interval()->MinutesInterval(), 15);
  EXPECT_EQ(datePicker->DataSource(), source);

  const TDateTime day5 = day(2024, 3, 5);
  auto* data = qxtest::MakeDataSet(f,
                                   {{u"編號", TFieldType::ftInteger},
                                    {u"日期", TFieldType::ftDate},
                                    {u"時間", TFieldType::ftTime},
                                    {u"日期時間", TFieldType::ftDateTime}},
                                   {{1, day5, EncodeTime(8, 10, 0, 0), day5 + EncodeTime(14, 45, 30, 0)}});
  const char16_t* const labels[] = {u"編號", u"交貨日", u"到達時間", u"登記時刻"};
  for (Integer i = 0; i < 4; ++i) data->Fields()->Fields(i)->SetDisplayLabel(labels[i]);
  source->SetDataSet(data);
  f->Show();
  pump();
  EXPECT_EQ(datePicker->Text(), u"05 Mar 2024");
  EXPECT_EQ(timePicker->Text(), u"08:10");
  EXPECT_EQ(stampPicker->Text(), u"05/03/2024 14:45:30");
  EXPECT_EQ(freePicker->Text(), u"01/03/2024");
  EXPECT_GT(f->CalendarAsked, 0) << "the calendar asked its form for bold days";

  // The date: the day typed (the picker moves on to the month), a month
  // letter, the year stepped; then the drop-down and a day clicked in it.
  datePicker->SetFocus();
  type(u"17");
  type(u"J");
  EXPECT_EQ(datePicker->Text(), u"17 Jun 2024");
  key(VK_RIGHT);
  key(VK_UP);
  EXPECT_EQ(datePicker->Text(), u"17 Jun 2025");
  key(VK_F4);
  ASSERT_NE(datePicker->Calendar(), nullptr);
  ASSERT_TRUE(datePicker->Calendar()->Visible());
  EXPECT_GT(f->PickerAsked, 0) << "the drop-down's calendar asked the picker's handler";
  clickAt(datePicker->Calendar(), dayAt(datePicker->Calendar(), 2025, 6, 21));
  pump();
  EXPECT_FALSE(datePicker->Calendar() && datePicker->Calendar()->Visible());
  EXPECT_EQ(datePicker->Text(), u"21 Jun 2025");
  plain->SetFocus();
  pump();
  EXPECT_EQ(text(data->FieldByName(u"日期")->AsDateTime()), "2025-06-21");

  // The time: the minutes stepped twice by the interval (no rounding).
  timePicker->SetFocus();
  key(VK_RIGHT);
  key(VK_UP);
  key(VK_UP);
  EXPECT_EQ(timePicker->Text(), u"08:40");
  plain->SetFocus();
  pump();
  EXPECT_EQ(StringToUtf8(FormatDateTime(u"hh:nn:ss", data->FieldByName(u"時間")->AsDateTime())), "08:40:00");

  // The date and time: a drop-down moved through and cancelled by Esc
  // changes nothing; the hour stepped keeps the date and the seconds.
  stampPicker->SetFocus();
  key(VK_F4);
  ASSERT_TRUE(stampPicker->Calendar() && stampPicker->Calendar()->Visible());
  key(VK_RIGHT);
  key(VK_ESCAPE);
  EXPECT_EQ(stampPicker->Text(), u"05/03/2024 14:45:30");
  for (int i = 0; i < 3; ++i) key(VK_RIGHT);
  key(VK_UP);
  EXPECT_EQ(stampPicker->Text(), u"05/03/2024 15:45:30");
  plain->SetFocus();
  pump();
  EXPECT_DOUBLE_EQ(data->FieldByName(u"日期時間")->AsDateTime(), day5 + EncodeTime(15, 45, 30, 0));

  // The unbound picker: Cut empties it and hands its text to the clipboard.
  freePicker->SetFocus();
  freePicker->CutToClipboard();  // the edit menu's Cut
  EXPECT_EQ(freePicker->Text(), u"");
  EXPECT_EQ(Clipboard()->AsText(), u"01/03/2024");
  plain->SetFocus();
  pump();
  EXPECT_EQ(freePicker->Text(), u"");

  data->Post();
  EXPECT_EQ(text(data->FieldByName(u"日期")->AsDateTime()), "2025-06-21");
  EXPECT_EQ(errorBoxes(), 0);
  f->Free();
}
