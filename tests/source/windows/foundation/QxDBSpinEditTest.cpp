// The spin pair and the data-aware spin edit: the pair's geometry and
// auto-repeat on the virtual clock, the value read from and written to the
// text per field class, date and time steps by the part under the caret,
// keys, typing filter, exit clamping and the pair's placement.
#include <gtest/gtest.h>

#include <cmath>

#include "QxTestSupport.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Layout.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DB.h"
#include "platform/db/DataLinks.h"
#include "platform/db/Fields.h"
#include "platform/grids/Grids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/NewStyleControls.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/Qxdbspin.h"

namespace {

// The data-aware grid is a library above this one; the edit knows it only
// by its class name.
class TqxCustomDBGrid : public TStringGrid {
  // Only the class is registered under this name; the grid adds no behaviour of its own beyond the
  // string grid it derives from, so any difference the edit shows inside it comes from the name
  // alone.
  DECLARE_CLASS(TqxCustomDBGrid, TStringGrid)
 public:
  explicit TqxCustomDBGrid(TComponent* AOwner) : TStringGrid(AOwner) {}
};
IMPLEMENT_CLASS(TqxCustomDBGrid, TStringGrid)

struct TStepLog : TObject {
  // Records each handler call in order; the tests compare the whole vector, so both a missing call
  // and a reordered one fail.
  std::vector<String> Events;
  bool RaiseAfter = false;
  void BeforeUp(TObject*) { Events.push_back(u"before up"); }
  void AfterUp(TObject*) {
    Events.push_back(u"after up");
    // The entry is pushed before the throw, so an After event that fails still shows up in the
    // log.
    if (RaiseAfter) throw Exception(u"步進失敗");
  }
  void BeforeDown(TObject*) { Events.push_back(u"before down"); }
  void AfterDown(TObject*) { Events.push_back(u"after down"); }
};

}  // namespace

class QxDBSpinEditTest : public QxFixture {
 protected:
  // The separators and formats are pinned so the texts in the cases read one way: "1,234.50" has a
  // comma for thousands, and "29/02/2024" is day first.
  void SetUp() override {
    QxFixture::SetUp();
    TFormatSettings& fs = FormatSettings();
    fs.DateSeparator = u'/';
    fs.TimeSeparator = u':';
    fs.DecimalSeparator = u'.';
    fs.ThousandSeparator = u',';
    fs.ShortDateFormat = u"dd/MM/yyyy";
    fs.LongTimeFormat = u"hh:nn:ss";
    fs.TimeAMString = u"AM";
    fs.TimePMString = u"PM";
    form = newForm(400, 300);
    // A second focusable control: moving the focus here makes a spin edit exit, which is when it
    // clamps its typed value.
    other = new TEdit(form);
    other->SetParent(form);
    other->SetBounds(10, 250, 100, 24);
  }
  void TearDown() override {
    // The placement test switches new-style controls off for some cases, and the setting is
    // global, so it is put back here for the tests that follow.
    SetNewStyleControls(true);
    QxFixture::TearDown();
  }

  // Each edit is owned by the form and is 150 by 24 at the given top; the parent may be a grid,
  // and several edits in one test are kept apart by giving each its own top.
  TqxDBSpinEdit* spin(TWinControl* parent = nullptr, Integer top = 10) {
    auto* e = new TqxDBSpinEdit(form);
    e->SetParent(parent ? parent : form);
    e->SetBounds(10, top, 150, 24);
    return e;
  }
  TDataSource* source(TDataSet* ds) {
    auto* s = new TDataSource(form);
    s->SetDataSet(ds);
    return s;
  }
  // The beep list only grows, so tests take this count before an action and compare the difference
  // after it.
  size_t beeps() { return headless().Beeps().size(); }

  TLocaleGuard locale;
  TForm* form = nullptr;
  TEdit* other = nullptr;
  TStepLog log;
};

// ---- The pair -------------------------------------------------------------------------------------

TEST_F(QxDBSpinEditTest, ThePairSplitsItsHeightWithOnePixelOfOverlapAndIsAtLeast15Wide) {
  auto* pair = new TqxSpinButton(form);
  pair->SetParent(form);
  // Before any SetBounds the pair is 20 by 25.
  EXPECT_EQ(pair->Width(), 20);
  EXPECT_EQ(pair->Height(), 25);
  struct Case {
    Integer W, H, Width, UpH, DownTop, DownH;
  } cases[] = {{20, 25, 20, 12, 11, 14}, {8, 25, 15, 12, 11, 14}, {16, 40, 16, 20, 19, 21}, {15, 17, 15, 8, 7, 10}};
  for (const Case& c : cases) {
    pair->SetBounds(0, 0, c.W, c.H);
    EXPECT_EQ(pair->Width(), c.Width);
    EXPECT_EQ(pair->UpButton()->Width(), c.Width);
    EXPECT_EQ(pair->UpButton()->Top(), 0);
    EXPECT_EQ(pair->UpButton()->Height(), c.UpH) << c.H;
    EXPECT_EQ(pair->DownButton()->Top(), c.DownTop) << c.H;
    EXPECT_EQ(pair->DownButton()->Height(), c.DownH) << c.H;
  }
  // The pair asks its dialog for arrow keys and for nothing else.
  EXPECT_EQ(SendMessage(pair->Handle(), WM_GETDLGCODE, 0, 0), LRESULT(DLGC_WANTARROWS));
  EXPECT_FALSE(pair->UpGlyph()->Empty()) << "the library's arrow is loaded without themes";
}

// The repeat runs on the test's virtual clock: the first step comes after 400 ms and each later
// step after 100 ms.
TEST_F(QxDBSpinEditTest, AHeldHalfRepeatsOnTheClockOnlyWhileThePointerIsOverIt) {
  TqxDBSpinEdit* e = spin();
  show(form);
  TqxTimerSpeedButton* up = e->Button()->UpButton();
  const TPoint inside{up->Width() / 2, up->Height() / 2};
  mouseDown(up, inside);
  EXPECT_EQ(e->Value(), 0.0) << "a press alone does not step";
  advance(399);
  EXPECT_EQ(e->Value(), 0.0);
  advance(1);
  EXPECT_EQ(e->Value(), 1.0) << "the first repeat at 400 ms";
  // Two ticks of 100 ms after the first repeat give 1 + 2 = 3.
  advance(100);
  advance(100);
  EXPECT_EQ(e->Value(), 3.0) << "then every 100 ms";
  // The pointer moves 30 pixels above the up half. The timer goes on ticking, but no tick steps
  // while the pointer is off the half.
  mouseMove(up, {up->Width() / 2, -30});
  advance(300);
  EXPECT_EQ(e->Value(), 3.0) << "none while off the half";
  EXPECT_TRUE(up->RepeatTimer()->Enabled()) << "the timer keeps running";
  mouseMove(up, inside);
  advance(100);
  EXPECT_EQ(e->Value(), 4.0) << "resumed on return";
  // Releasing over the half adds one step (4 to 5), stops the timer and releases the mouse
  // capture; the following 1000 ms then add nothing.
  mouseUp(up, inside);
  EXPECT_EQ(e->Value(), 5.0) << "one more on release";
  EXPECT_FALSE(up->RepeatTimer()->Enabled());
  advance(1000);
  EXPECT_EQ(e->Value(), 5.0);
  EXPECT_EQ(GetCapture(), HWND(0));
}

TEST_F(QxDBSpinEditTest, AClickThatRaisesDuringTheRepeatStopsIt) {
  TqxDBSpinEdit* e = spin();
  e->AfterUpClick = TNotifyEvent(&log, &TStepLog::AfterUp);
  show(form);
  TqxTimerSpeedButton* up = e->Button()->UpButton();
  mouseDown(up, {5, 5});
  // The raise is switched on only after the press, so it comes from the first repeat tick at 400
  // ms. That tick has already stepped to 1, then the timer stops and the message reaches the error
  // box with a period appended.
  log.RaiseAfter = true;
  advance(400);
  EXPECT_FALSE(up->RepeatTimer()->Enabled());
  EXPECT_EQ(e->Value(), 1.0);
  ASSERT_FALSE(dialogLog().empty()) << "the error reached the error box";
  EXPECT_EQ(dialogLog().back().Text, u"步進失敗.");
  advance(500);
  EXPECT_EQ(e->Value(), 1.0) << "no step after the error";
  log.RaiseAfter = false;
  // Releasing away from the half after the error adds no step.
  mouseUp(up, {up->Width() + 20, 5});
  EXPECT_EQ(e->Value(), 1.0);
}

TEST_F(QxDBSpinEditTest, APairOutsideASpinEditStillClicksAndPaints) {
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(200, 10, 100, 100);
  auto* pair = new TqxSpinButton(form);
  pair->SetParent(panel);
  // Flat is set so the hover tracking and the raised edge drawn on hover can be checked without
  // any edit around the pair.
  pair->SetFlat(true);
  Integer ups = 0;
  struct Up : TObject {
    Integer* N;
    TObject* Sender = nullptr;
    void On(TObject* S) {
      ++*N;
      Sender = S;
    }
  } handler;
  handler.N = &ups;
  // The handler records the sender as well as counting, so the test can show that the pair itself,
  // and not a half, is passed to the event.
  pair->OnUpClick = TNotifyEvent(&handler, &Up::On);
  show(form);
  click(pair->UpButton());
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(handler.Sender, pair) << "the pair is the sender";
  // Its own hover tracking and painting read no edit.
  mouseMove(pair->DownButton(), {3, 3});
  EXPECT_TRUE(pair->DownButton()->MouseInControl);
  // Moving onto the panel, away from the pair, clears the hover flag on the down half.
  mouseMove(panel, {90, 90});
  EXPECT_FALSE(pair->DownButton()->MouseInControl);
  pump();
  EXPECT_EQ(pixel(pair->DownButton(), 1, 1), GetSysColor(COLOR_BTNHIGHLIGHT)) << "the raised edge of a pair without effects";
}

// SkipUpdate on the edit stops its halves from painting. The test shows this by filling the pair's
// window yellow directly and checking that a repaint leaves the yellow in place.
TEST_F(QxDBSpinEditTest, HalvesDoNotPaintWhileTheEditSuppressesUpdates) {
  TqxDBSpinEdit* e = spin();
  e->SetColor(clYellow);
  show(form);
  pump();
  TqxTimerSpeedButton* up = e->Button()->UpButton();
  // The face colour is taken before anything is suppressed, to confirm that the half normally
  // paints over the edit's yellow.
  const COLORREF face = pixel(up, 2, 2);
  EXPECT_NE(face, RGB(255, 255, 0));
  e->SkipUpdate = true;
  // Paint the edit's yellow under the half, then ask the half to paint.
  HDC dc = GetDC(e->Button()->Handle());
  TRect r{0, 0, e->Button()->Width(), e->Button()->Height()};
  HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
  FillRect(dc, &r, yellow);
  DeleteObject(yellow);
  ReleaseDC(e->Button()->Handle(), dc);
  up->Repaint();
  EXPECT_EQ(pixel(up, 2, 2), RGB(255, 255, 0)) << "nothing painted over the suppressed half";
  e->SkipUpdate = false;
  up->Repaint();
  EXPECT_NE(pixel(up, 2, 2), RGB(255, 255, 0));
}

// Flat or Transparent effects take WS_CLIPCHILDREN off the edit, so the edit's own painting also
// covers the pair's area.
TEST_F(QxDBSpinEditTest, FlatOrTransparentButtonEffectsLetTheEditPaintBeneathThePair) {
  TqxDBSpinEdit* e = spin();
  show(form);
  auto clips = [&] { return (GetWindowLongPtr(e->Handle(), GWL_STYLE) & WS_CLIPCHILDREN) != 0; };
  EXPECT_TRUE(clips());
  e->ButtonEffects()->SetFlat(true);
  EXPECT_FALSE(clips());
  EXPECT_TRUE(e->Button()->Flat()) << "the pair's Flat, written by name";
  e->ButtonEffects()->SetFlat(false);
  EXPECT_TRUE(clips());
  e->ButtonEffects()->SetTransparent(true);
  EXPECT_FALSE(clips());
  EXPECT_TRUE(e->Button()->Flat()) << "Transparent writes Flat too";
  // Recreating the window checks that the style given at window creation also leaves the flag out,
  // and not only the live style change.
  e->RecreateWnd();
  pump();
  EXPECT_FALSE(clips()) << "a new window is made without it";
}

// ---- The value ------------------------------------------------------------------------------------

TEST_F(QxDBSpinEditTest, TheLimitRuleClampsOnlyWhenALimitIsSet) {
  // MinValue and MaxValue both 0 mean no limit, so -5 and 1e9 pass through unchanged; equal limits
  // of 1 pin every value to 1. With Min above Max (10..5), a value below Min gets Min and any
  // other value above Max gets Max: 12 gives 5, while 3 and 7 give 10.
  TqxDBSpinEdit* e = spin();
  struct Case {
    double Min, Max, In, Out;
  } cases[] = {{0, 0, -5, -5}, {0, 0, 1e9, 1e9}, {1, 1, 7, 1}, {1, 1, -7, 1},
               {0, 100, 150, 100}, {0, 100, -1, 0}, {10, 5, 12, 5}, {10, 5, 3, 10}, {10, 5, 7, 10}};
  for (const Case& c : cases) {
    e->SetMinValue(c.Min);
    e->SetMaxValue(c.Max);
    EXPECT_EQ(e->CheckValue(c.In), c.Out) << c.Min << ".." << c.Max << " " << c.In;
  }
}

TEST_F(QxDBSpinEditTest, TheValueIsReadFromTheTextByFieldClassAndUnboundKind) {
  TClientDataSet* cds = qxtest::MakeDataSet(
      form, {{u"數量", TFieldType::ftInteger}, {u"金額", TFieldType::ftFloat}, {u"日期", TFieldType::ftDate},
             {u"時間", TFieldType::ftTime}, {u"時刻", TFieldType::ftDateTime}},
      {{3, 2.5, EncodeDate(2024, 1, 31), EncodeTime(13, 5, 0, 0), EncodeDate(2024, 1, 31) + 0.5}});
  // With this display format, text carrying thousands commas is read back: "1,234.50" gives
  // 1234.5.
  static_cast<TNumericField*>(cds->FieldByName(u"金額"))->SetDisplayFormat(u"#,##0.00");
  TDataSource* s = source(cds);
  using K = TqxEditDataType;
  struct Case {
    const char16_t* Field;
    K Kind;
    const char16_t* Text;
    double Value;
  } cases[] = {
      {u"數量", K::qxDefault, u"42", 42},
      {u"數量", K::qxDefault, u"abc", -1},
      {u"金額", K::qxDefault, u"1,234.50", 1234.5},
      {u"日期", K::qxDefault, u"29/02/2024", EncodeDate(2024, 2, 29)},
      {u"日期", K::qxDefault, u"31/02/2024", -1},
      {u"時間", K::qxDefault, u"13:05:00", EncodeTime(13, 5, 0, 0)},
      {u"時刻", K::qxDefault, u"31/01/2024 12:00:00", EncodeDate(2024, 1, 31) + 0.5},
      {u"時刻", K::qxDefault, u"31/01/2024", EncodeDate(2024, 1, 31)},
      {u"", K::qxDefault, u"-2.25", -2.25},
      {u"", K::qxDefault, u"", -1},
      {u"", K::qxDefault, u"12..5", -1},
      {u"", K::qxEdtDate, u"01/03/2024", EncodeDate(2024, 3, 1)},
      {u"", K::qxEdtTime, u"06:30:00", EncodeTime(6, 30, 0, 0)},
      {u"", K::qxEdtDateTime, u"01/03/2024 xyz", EncodeDate(2024, 3, 1)},
      {u"", K::qxEdtDateTime, u"垃圾", -1},
  };
  for (const Case& c : cases) {
    TqxDBSpinEdit* e = spin();
    // The limits -1 and 1e12 leave every valid case unclamped, and -1 is the value these cases
    // expect from text that does not parse, such as "abc", "31/02/2024", "12..5" or the empty
    // string.
    e->SetMinValue(-1);
    e->SetMaxValue(1e12);
    // An empty field name keeps the edit unbound, so UnboundDataType alone picks how the text is
    // read.
    if (*c.Field) {
      e->SetDataSource(s);
      e->SetDataField(c.Field);
    }
    e->SetUnboundDataType(c.Kind);
    e->SetText(c.Text);
    EXPECT_DOUBLE_EQ(e->Value(), c.Value) << StringToUtf8(String(c.Field)) << " " << StringToUtf8(String(c.Text));
    // Each case frees its edit, so no field link or kind carries over into the next case.
    e->Free();
  }
}

// An integer field drops the fraction toward zero (7.9 gives 7, -7.9 gives -7). A float field uses
// its display format when it has one. An unbound date-time always writes the time, even at
// midnight, and a time of 0.75 day is 18:00:00.
TEST_F(QxDBSpinEditTest, TheValueIsWrittenAsTextByFieldClassAndUnboundKind) {
  TClientDataSet* cds = qxtest::MakeDataSet(
      form, {{u"數量", TFieldType::ftInteger}, {u"金額", TFieldType::ftFloat}, {u"比率", TFieldType::ftFloat}},
      {{3, 2.5, 0.5}});
  static_cast<TNumericField*>(cds->FieldByName(u"金額"))->SetDisplayFormat(u"#,##0.00");
  TDataSource* s = source(cds);
  using K = TqxEditDataType;
  const TDateTime day = EncodeDate(2024, 3, 1);
  struct Case {
    const char16_t* Field;
    K Kind;
    double Value;
    const char16_t* Text;
  } cases[] = {
      {u"數量", K::qxDefault, 7.9, u"7"},
      {u"數量", K::qxDefault, -7.9, u"-7"},
      {u"金額", K::qxDefault, 1234.5, u"1,234.50"},
      {u"比率", K::qxDefault, 0.25, u"0.25"},
      {u"", K::qxDefault, 2.5, u"2.5"},
      {u"", K::qxEdtDate, day, u"01/03/2024"},
      {u"", K::qxEdtTime, 0.75, u"18:00:00"},
      {u"", K::qxEdtDateTime, day, u"01/03/2024 00:00:00"},
      {u"", K::qxEdtDateTime, day + 0.5, u"01/03/2024 12:00:00"},
  };
  for (const Case& c : cases) {
    TqxDBSpinEdit* e = spin();
    if (*c.Field) {
      e->SetDataSource(s);
      e->SetDataField(c.Field);
    }
    e->SetUnboundDataType(c.Kind);
    // The flag is cleared first, so the true value seen after SetValue comes from the write
    // itself.
    e->SetModified(false);
    e->SetValue(c.Value);
    EXPECT_EQ(e->Text(), String(c.Text)) << StringToUtf8(String(c.Field)) << " " << c.Value;
    EXPECT_TRUE(e->Modified());
    e->Free();
  }
}

// The caret offsets land in the parts of "dd/MM/yyyy hh:nn:ss": 1 is in the day, 4 in the month, 8
// in the year, 12 in the hour. For a time alone, 4 is in the minutes and 7 in the seconds.
TEST_F(QxDBSpinEditTest, AStepMovesTheDateOrTimePartUnderTheCaret) {
  struct Case {
    const char* What;
    TqxEditDataType Kind;
    const char16_t* Text;
    Integer Caret;
    bool Up;
    const char16_t* Result;
  } cases[] = {
      {"day wraps within the month", TqxEditDataType::qxEdtDate, u"31/01/2024", 1, true, u"01/01/2024"},
      {"day down wraps to the month's end", TqxEditDataType::qxEdtDate, u"01/02/2024", 1, false, u"29/02/2024"},
      {"month into a leap February", TqxEditDataType::qxEdtDate, u"31/01/2024", 4, true, u"29/02/2024"},
      {"month into a common February", TqxEditDataType::qxEdtDate, u"31/01/2023", 4, true, u"28/02/2023"},
      {"month down from January", TqxEditDataType::qxEdtDate, u"15/01/2024", 4, false, u"15/12/2024"},
      {"year from 29 February", TqxEditDataType::qxEdtDate, u"29/02/2024", 8, true, u"28/02/2025"},
      {"hour wraps within the day", TqxEditDataType::qxEdtDateTime, u"31/01/2024 23:15:00", 12, true,
       u"31/01/2024 00:15:00"},
      {"minute down", TqxEditDataType::qxEdtTime, u"10:00:30", 4, false, u"10:59:30"},
      {"second up", TqxEditDataType::qxEdtTime, u"10:00:59", 7, true, u"10:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TqxDBSpinEdit* e = spin();
    e->SetUnboundDataType(c.Kind);
    show(form);
    e->SetText(c.Text);
    e->SetFocus();
    // The step reads the part from SelStart, so the caret is placed with an empty selection after
    // the edit is shown and focused.
    e->SetSelStart(c.Caret);
    e->SetSelLength(0);
    if (c.Up) e->UpClick(e);
    else e->DownClick(e);
    EXPECT_EQ(e->Text(), String(c.Result));
    EXPECT_GT(e->SelLength(), 0) << "the spun part is selected again";
    e->Free();
  }
}

TEST_F(QxDBSpinEditTest, AnEmptyDateEditWhoseLimitLiesBeyondTheCalendarIsNotStepped) {
  TqxDBSpinEdit* e = spin();
  e->SetUnboundDataType(TqxEditDataType::qxEdtDate);
  // These limits lie beyond the range the date parts can hold. Stepping an empty edit must neither
  // throw nor fill the text, while SetValue with such a value raises EConvertError.
  e->SetMinValue(1e9);
  e->SetMaxValue(2e9);
  show(form);
  e->SetText(String());
  EXPECT_NO_THROW(e->UpClick(e));
  EXPECT_NO_THROW(e->DownClick(e));
  EXPECT_EQ(e->Text(), u"");
  EXPECT_THROW(e->SetValue(1e9), EConvertError) << "writing such a value is refused plainly";
  // Nor is a date stepped to where such limits would carry it.
  e->SetMinValue(0);
  e->SetMaxValue(0);
  e->SetText(u"31/01/2024");
  e->SetMinValue(-1e9);
  e->SetMaxValue(-1e9);
  EXPECT_NO_THROW(e->UpClick(e));
  EXPECT_EQ(e->Text(), u"31/01/2024");
}

TEST_F(QxDBSpinEditTest, TheAmPmPartMovesTwelveHoursWithoutTouchingTheDate) {
  FormatSettings().LongTimeFormat = u"hh:nn:ss AMPM";
  TqxDBSpinEdit* e = spin();
  e->SetUnboundDataType(TqxEditDataType::qxEdtDateTime);
  show(form);
  e->SetValue(EncodeDate(2024, 1, 31) + EncodeTime(21, 30, 0, 0));
  const String text = e->Text();
  ASSERT_NE(text.find(u"PM"), String::npos) << StringToUtf8(text);
  e->SetFocus();
  // The caret offset is one past the start of "PM", which puts it inside that part.
  e->SetSelStart(static_cast<Integer>(text.find(u"PM")) + 1);
  e->SetSelLength(0);
  e->UpClick(e);
  // 21:30 becomes 09:30 on the same 31 January, not on the next day.
  EXPECT_DOUBLE_EQ(e->Value(), EncodeDate(2024, 1, 31) + EncodeTime(9, 30, 0, 0));
}

TEST_F(QxDBSpinEditTest, NumericStepsFireTheirEventsAndAReadOnlyStepOnlyBeeps) {
  TqxDBSpinEdit* e = spin();
  // With a step of 2.5, up, up, down from 0 gives 2.5 + 2.5 - 2.5 = 2.5.
  e->SetIncrement(2.5);
  e->BeforeUpClick = TNotifyEvent(&log, &TStepLog::BeforeUp);
  e->AfterUpClick = TNotifyEvent(&log, &TStepLog::AfterUp);
  e->BeforeDownClick = TNotifyEvent(&log, &TStepLog::BeforeDown);
  e->AfterDownClick = TNotifyEvent(&log, &TStepLog::AfterDown);
  show(form);
  other->SetFocus();
  // The first step is made while the other edit has the focus, to show that a step moves the focus
  // to the spin edit.
  e->UpClick(e);
  EXPECT_TRUE(e->Focused()) << "a step takes the focus";
  e->UpClick(e);
  e->DownClick(e);
  EXPECT_EQ(e->Text(), u"2.5");
  EXPECT_TRUE(log.Events == (std::vector<String>{u"before up", u"after up", u"before up", u"after up",
                                                u"before down", u"after down"}));

  TClientDataSet* cds = qxtest::MakeDataSet(form, {{u"數量", TFieldType::ftInteger}}, {{5}});
  TqxDBSpinEdit* bound = spin(nullptr, 60);
  bound->SetDataSource(source(cds));
  bound->SetDataField(u"數量");
  bound->AfterUpClick = TNotifyEvent(&log, &TStepLog::AfterUp);
  // The edit is bound and read-only, so the step is refused with one beep, the field's 5 stays,
  // and the assigned After handler still runs.
  bound->SetReadOnly(true);
  log.Events.clear();
  const size_t before = beeps();
  bound->UpClick(bound);
  EXPECT_EQ(beeps() - before, 1u);
  EXPECT_EQ(bound->Text(), u"5");
  EXPECT_TRUE(log.Events == std::vector<String>{u"after up"}) << "the After event fires after the refusal too";
}

// ---- Keys, typing and leaving -----------------------------------------------------------------------

TEST_F(QxDBSpinEditTest, TheTypingFilterFollowsTheValueKindAndEditorEnabled) {
  TClientDataSet* cds = qxtest::MakeDataSet(form, {{u"日期", TFieldType::ftDate}}, {{EncodeDate(2024, 3, 5)}});
  TqxDBSpinEdit* numeric = spin();
  TqxDBSpinEdit* date = spin(nullptr, 50);
  date->SetUnboundDataType(TqxEditDataType::qxEdtDate);
  date->SetText(String());
  TqxDBSpinEdit* bound = spin(nullptr, 90);
  bound->SetDataSource(source(cds));
  bound->SetDataField(u"日期");
  show(form);
  // The data set is put in edit state so the bound date edit takes the typed text.
  cds->Edit();
  struct Case {
    TqxDBSpinEdit* Edit;
    bool EditorEnabled;
    const char16_t* Typed;
    const char16_t* Text;
    size_t Beeps;
  } cases[] = {
      {numeric, true, u"-12.5", u"-12.5", 0}, {numeric, true, u"1/2", u"12", 1},
      {numeric, false, u"12", u"", 2},        {date, true, u"3/4", u"3/4", 0},
      {bound, true, u"7/3/2024", u"7/3/2024", 0},
  };
  for (const Case& c : cases) {
    c.Edit->SetEditorEnabled(c.EditorEnabled);
    c.Edit->SetFocus();
    c.Edit->SetText(String());
    const size_t before = beeps();
    type(c.Typed);
    EXPECT_EQ(c.Edit->Text(), String(c.Text)) << StringToUtf8(String(c.Typed));
    EXPECT_EQ(beeps() - before, c.Beeps) << StringToUtf8(String(c.Typed));
  }
  // With the editor disabled, Backspace and Delete are refused with a beep each and the text
  // stays; IsValidChar still passes Enter (13) but not Backspace (8).
  numeric->SetEditorEnabled(false);
  numeric->SetFocus();
  numeric->SetText(u"15");
  const size_t before = beeps();
  key(VK_BACK);
  key(VK_DELETE);
  EXPECT_EQ(numeric->Text(), u"15");
  EXPECT_EQ(beeps() - before, 2u);
  EXPECT_TRUE(numeric->IsValidChar(13)) << "Enter passes";
  EXPECT_FALSE(numeric->IsValidChar(8));
}

// Inside the data-aware grid, Up and Down leave an edit whose whole text is selected unstepped (0
// stays 0), which leaves those keys to the grid. Alt with the key still steps, and so does a
// partial selection; the plain edit steps either way.
TEST_F(QxDBSpinEditTest, UpAndDownSpinUnlessTheWholeTextIsSelectedInADataAwareGrid) {
  auto* grid = new TqxCustomDBGrid(form);
  grid->SetParent(form);
  grid->SetBounds(180, 10, 200, 200);
  TqxDBSpinEdit* plain = spin();
  TqxDBSpinEdit* inGrid = spin(grid, 2);
  inGrid->SetBounds(2, 2, 120, 22);
  show(form);
  struct Case {
    TqxDBSpinEdit* Edit;
    bool WholeSelected;
    Word Key;
    TShiftState Shift;
    double Value;
  } cases[] = {
      {plain, true, VK_UP, {}, 1},
      {plain, true, VK_DOWN, {}, -1},
      {inGrid, false, VK_UP, {}, 1},
      {inGrid, true, VK_DOWN, {}, 0},
      {inGrid, true, VK_DOWN, {TShiftStateItem::ssAlt}, -1},
  };
  for (const Case& c : cases) {
    c.Edit->SetFocus();
    c.Edit->SetText(u"0");
    if (c.WholeSelected) c.Edit->SelectAll();
    else c.Edit->SetSelStart(1);
    key(c.Key, c.Shift);
    EXPECT_EQ(c.Edit->Value(), c.Value) << (c.Edit == plain ? "plain " : "grid ") << c.WholeSelected;
  }
}

TEST_F(QxDBSpinEditTest, LeavingClampsTheTypedValueAndMarksItModified) {
  TqxDBSpinEdit* e = spin();
  e->SetMinValue(0);
  e->SetMaxValue(100);
  show(form);
  e->SetFocus();
  e->SetText(String());
  type(u"150");
  // The flag is cleared after typing, so Modified seen after leaving comes only from the clamp of
  // 150 to 100.
  e->SetModified(false);
  other->SetFocus();
  EXPECT_EQ(e->Text(), u"100");
  EXPECT_TRUE(e->Modified());
  e->SetFocus();
  e->SetText(u"50");
  e->SetModified(false);
  other->SetFocus();
  // A value already within the limits is not rewritten, so the flag stays false.
  EXPECT_FALSE(e->Modified()) << "a value within the limits is left alone";
}

TEST_F(QxDBSpinEditTest, PasteAndCutNeedAnEditableEditor) {
  TqxDBSpinEdit* e = spin();
  e->SetReadOnly(false);
  show(form);
  e->SetFocus();
  e->SetText(u"12");
  struct Case {
    bool EditorEnabled;
    char Key;
    const char16_t* Text;
  } cases[] = {{false, 'X', u"12"}, {true, 'X', u""}, {false, 'V', u""}, {true, 'V', u"12"}};
  for (const Case& c : cases) {
    e->SetEditorEnabled(c.EditorEnabled);
    e->SelectAll();
    key(c.Key, {TShiftStateItem::ssCtrl});
    EXPECT_EQ(e->Text(), String(c.Text)) << c.Key << " " << c.EditorEnabled;
  }
}

TEST_F(QxDBSpinEditTest, ThePairIsPlacedByTheBorderAndFrameTable) {
  struct Case {
    const char* What;
    bool NewStyle;
    TBorderStyle Border;
    bool Frame;
    bool InGrid;
    Integer DLeft, Top, DHeight;  // Left = Width - pair width - DLeft; Height = base - DHeight
    bool FromClient;              // the height counts from ClientHeight (else Height)
  } cases[] = {
      {"new style, 3D border", true, TBorderStyle::bsSingle, false, false, 4, 0, 3, false},
      {"frame", true, TBorderStyle::bsNone, true, false, 2, 1, 3, true},
      {"plain", false, TBorderStyle::bsSingle, false, false, 1, 1, 2, true},
      {"plain in a grid", true, TBorderStyle::bsNone, false, true, 0, 0, 0, true},
  };
  auto* grid = new TqxCustomDBGrid(form);
  grid->SetParent(form);
  grid->SetBounds(180, 10, 200, 200);
  show(form);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // NewStyleControls is global and read when each case's edit is placed, so it is set before
    // that edit is made.
    SetNewStyleControls(c.NewStyle);
    TqxDBSpinEdit* e = spin(c.InGrid ? grid : nullptr, 60);
    e->SetBorderStyle(c.Border);
    e->Frame()->SetEnabled(c.Frame);
    e->SetBounds(2, 2, 120, 30);
    // Pending messages are processed before the pair's bounds are read, so the checks see the
    // placement that follows SetBounds.
    pump();
    TqxSpinButton* pair = e->Button();
    EXPECT_EQ(pair->Left(), e->Width() - pair->Width() - c.DLeft);
    EXPECT_EQ(pair->Top(), c.Top);
    EXPECT_EQ(pair->Height(), (c.FromClient ? e->ClientHeight() : e->Height()) - c.DHeight);
    e->Free();
  }
}

TEST_F(QxDBSpinEditTest, APageSpinnerPinnedAtOneWorksFromALayout) {
  auto* e = new TqxDBSpinEdit(form);
  e->SetParent(form);
  // Equal limits of 1 pin the value, so an up step from the initial text writes "1" and a down
  // step keeps 1.
  e->SetMinValue(1);
  e->SetMaxValue(1);
  show(form);
  e->UpClick(e);
  EXPECT_EQ(e->Text(), u"1");
  e->DownClick(e);
  EXPECT_EQ(e->Value(), 1.0);

  // From a layout: the published limits and effects, and an unbound date
  // edit's "0" cleared on loading.
  TForm* f = newForm();
  ReadLayout(f, R"(object Form1: TForm
  object Page: TqxDBSpinEdit
    Left = 10
    Top = 100
    Width = 80
    Height = 24
    MinValue = 1
    MaxValue = 1
    ButtonEffects.Flat = True
  end
  object Day: TqxDBSpinEdit
    Left = 10
    Top = 140
    UnboundDataType = qxEdtDate
  end
end
)", u"spin.layout");
  auto* loaded = DynCast<TqxDBSpinEdit>(f->FindComponent(u"Page"));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->MinValue(), 1.0);
  // Loading does not clamp the text to MinValue 1, so the numeric edit still shows 0 until the
  // first step writes "1".
  EXPECT_EQ(loaded->Text(), u"0") << "a numeric edit keeps its 0";
  EXPECT_TRUE(loaded->ButtonEffects()->Flat());
  // The published ButtonEffects.Flat from the layout reaches the pair's own Flat.
  EXPECT_TRUE(loaded->Button()->Flat()) << "the effects write the pair's Flat";
  show(f);
  loaded->UpClick(loaded);
  EXPECT_EQ(loaded->Text(), u"1");
  auto* day = DynCast<TqxDBSpinEdit>(f->FindComponent(u"Day"));
  ASSERT_TRUE(day);
  EXPECT_EQ(day->Text(), u"");
}
