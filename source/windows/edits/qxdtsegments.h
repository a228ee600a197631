// The date/time picker's text model and segment editor, without a window.
//
// TqxDTFormatModel answers which display format applies to a value kind,
// how that format reads as tokens, which tokens are editable segments and
// where each segment lies in the rendered text. It renders every token
// exactly as FormatDateTime does, so the text it locates up to a segment is
// a prefix of the formatter's text and a segment's start and length select
// exactly that token's characters. Quoted text ('...' or "...", an
// unterminated quote running to the end) is one literal of its shown length,
// without the quotes. Formatter tokens that are no segments (milliseconds
// "z", an upper-case "C" or "T" that the case-sensitive expansion leaves, a
// run of five or more "d" not expanded) count at their rendered length. The
// short-date-long-time form ("c") always has its time segments; the
// formatter drops the time at midnight, which GetVisibleSegmentCount and
// AllSegmentsShown account for. The inputs are plain members the owner sets
// before each use; the locale is read from FormatSettings() at every call.
//
// TqxDTSegmentEditor runs a picker's keys against the current segment
// (FPos): arrows move between segments or step a segment's value, Home and
// End set it to its extreme, digits are typed one or more at a time, letters
// pick month names, day names and am/pm, Delete clears. It owns the current
// segment and the digit entry (a control asks it and keeps no copy), holds
// the settings (the range, Epoch, the minute interval, the options) as one
// value the control sets when a property behind them changes, and
// reaches the control through IqxDTSegmentHost: the text, the selection and
// the value live there, and a composed value is stored with the control's
// own SetDateTime/SetTime rules; while a time segment's entry lasts, the
// value follows each digit at once and the text keeps the digits as typed
// (a first "2" of an hour stays "2", so "3" after it gives 23). A composed
// value outside the range is never stored (the old value is shown again); a
// year outside 1..9999 is never encoded; an invalid digit beeps (Beep) and
// changes nothing. Nothing in the editor raises for any format, value, range
// or key.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/System.h"
#include "platform/db/FieldDefs.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Controls.h"

// The kind of value an unbound picker edits.
enum class TqxDTEditDataType { qxDTEdtDateTime, qxDTEdtDate, qxDTEdtTime };
DECLARE_ENUM_INFO(TqxDTEditDataType)

// qxDTOAutoAdvance: a completed segment moves the editing to the next one.
enum class TqxDTOption { qxDTOAutoAdvance };
DECLARE_ENUM_INFO(TqxDTOption)
using TqxDTOptions = TSet<TqxDTOption>;

// A two-digit year yy completed with the pivot Epoch: yy at or above
// Epoch mod 100 falls in Epoch's century, below it in the next one
// (Epoch 1950: 50..99 give 1950..1999, 00..49 give 2000..2049). Years of
// three or more digits are returned unchanged.
Integer qxCompleteTwoDigitYear(Integer Year, Integer Epoch);

// A segment found by LocateSegment: its start in the text (characters
// before it), its length, its token ("dd", "mmm", "yyyy", "am/pm", ...) and
// the rendered text up to and including it.
struct TqxDTSegment {
  Integer Start = 0;
  Integer Length = 0;
  String Token;
  String Text;
  bool TwelveHour = false;  // an hour shown 1..12 (its format has an am/pm)
};

namespace qxedits {
struct TDTItem;
class TEditRun;
class TKeepState;
}  // namespace qxedits

class TqxDTFormatModel {
 public:
  // Inputs, set by the owner before use.
  String DisplayFormat;  // the explicit format, '' for none
  TDTDateFormat DateFormat = TDTDateFormat::dfShort;
  TqxDTEditDataType UnboundDataType = TqxDTEditDataType::qxDTEdtDateTime;
  bool Bound = false;  // a field is attached
  TFieldType FieldType = TFieldType::ftUnknown;
  String FieldDisplayFormat;       // the field's "DisplayFormat" ('' when none)
  bool BindingUnresolved = false;  // unbound, but a data source or field name set

  // Value kinds, derived from the inputs at every call.
  TqxDTEditDataType Kind() const;
  bool IsTimeKind() const;
  bool IsDateKind() const;
  bool IsDateTimeKind() const;  // neither date nor time kind
  bool IsDateOnlyDisplay() const;
  // The field is a date-and-time field (ftDateTime or ftTimeStamp).
  bool IsDateTimeField() const;

  String GetEffectiveDisplayFormat(bool UseDefault) const;
  // The effective format with "c", "dddddd", "ddddd", "tt" and "t" replaced
  // by the locale's formats (quoted text left as it stands).
  String GetExpandedDisplayFormat() const;

  // Reads the token at the 1-based Pos of Format and leaves Pos on its last
  // character. Answers the token, or '' for a literal (a quoted section is
  // one literal). A "m"/"mm" run right after an hour (one separator between
  // allowed) is the minute token "n"/"nn".
  static String ReadFormatToken(StringView Format, Integer& Pos);

  // Segments of Format (expanded first) for the current value kind.
  Integer GetSegmentCount(StringView Format) const;
  Integer GetSegmentCount() const;  // of the effective format
  static bool FormatHasDatePart(StringView Format);
  static bool FormatHasTimePart(StringView Format);
  static bool FormatHasAmPm(StringView Format);

  // Segment Index (1-based) of the effective format for Value. False, with
  // an empty Text, when the format ends before it.
  bool LocateSegment(Integer Index, TDateTime Value, TqxDTSegment& Segment) const;

  // The short-date-long-time form and its hidden time part at midnight.
  bool IsDefaultDateTimeForm() const;
  bool AllSegmentsShown(StringView Text, TDateTime Value) const;
  Integer GetVisibleSegmentCount(StringView Text, TDateTime Value) const;
  Integer GetVisibleSegmentCount(Integer TextLength, TDateTime Value) const;  // of a text that long

  // The text of Value: '' for an unresolved binding or an empty date;
  // otherwise FormatDateTime with the effective format (dfLong without a
  // format and without a time of day: LongDateFormat).
  String FormatValue(TDateTime Value) const;

 private:
  String EffectiveFormatFor(bool UseDefault, TqxDTEditDataType Kind) const;
  StringView EffectiveFormatView(bool UseDefault, TqxDTEditDataType Kind, String& Scratch) const;
  bool LocateIn(const std::vector<qxedits::TDTItem>& Items, TqxDTEditDataType Kind, Integer Index, TDateTime Value,
                TqxDTSegment& Segment) const;
};

// What the segment editor needs of its control. The picker implements it
// over its window; tests implement it over plain values.
class IqxDTSegmentHost {
 public:
  virtual ~IqxDTSegmentHost() = default;
  // The value and its storing with the control's rules: SetDateTime raises
  // EDateTimeError for a value outside the range (having shown it), SetDate
  // and SetTime keep the other part of the value.
  virtual TDateTime GetDateTime() = 0;
  virtual void SetDateTime(TDateTime Value) = 0;
  virtual void SetDate(TDateTime Value) = 0;
  virtual void SetTime(TDateTime Value) = 0;
  // Takes Value as the value at once, neither rendered nor checked: the
  // time of an unfinished entry, whose typed digit stays in the text for
  // the next digit to complete.
  virtual void AdoptDateTime(TDateTime Value) = 0;
  // The value when the focus arrived (a "yyyy" entry of 0 takes its year).
  virtual TDateTime GetOldDateTime() = 0;
  // The edit's text, its selection (0-based start, length) and its caret.
  virtual String GetText() = 0;
  virtual Integer GetTextLength() = 0;
  virtual void SetText(const String& Text) = 0;
  virtual void GetSelection(Integer& Start, Integer& Length) = 0;
  virtual void SetSelection(Integer Start, Integer Length) = 0;
  // Text in place of the Length characters at Start, the caret after it:
  // to anyone watching, SetText of the whole new text then that selection.
  virtual void ReplaceText(Integer Start, Integer Length, const String& Text) = 0;
  virtual void ShowCaret(bool Shown) = 0;
  // The text again from the value, as the control renders it (an unchanged
  // text is left as it is).
  virtual void RefreshText() = 0;
  virtual bool GetModified() = 0;
  virtual void SetEditModified(bool Value) = 0;
  virtual bool GetIsCleared() = 0;
  virtual void SetIsCleared(bool Value) = 0;
  virtual bool CanModify() = 0;
  virtual void EditField() = 0;
  virtual bool IsCalendarDown() = 0;
  virtual void Beep() = 0;
  virtual TDateTime Now() = 0;
};

// The editor's settings, one value the control hands over whenever one of
// its properties behind them changes: the range (0 = no limit), the pivot
// of two-digit years, the minute step (stepped with MinutesInterval clamped
// to 1..60), the options, the first day of the week (0 = Monday .. 6 =
// Sunday, 7 = the locale's) and whether an empty value is filled with the
// time of day too.
struct TqxDTEditSettings {
  TDateTime MinDate = 0;
  TDateTime MaxDate = 0;
  Integer Epoch = 1950;
  Integer MinutesInterval = 1;
  bool RoundMinutes = false;
  TqxDTOptions Options{TqxDTOption::qxDTOAutoAdvance};
  Integer FirstDayOfWeek = 7;
  bool AutoFillDateAndTime = false;
};

class TqxDTSegmentEditor {
 public:
  TqxDTSegmentEditor(IqxDTSegmentHost& Host, const TqxDTFormatModel& Model) : host_(Host), model_(Model) {}

  const TqxDTEditSettings& Settings() const { return FSettings; }
  // Takes effect from the next key on: a digit entry under way is bounded
  // by the new range from its next digit, and the value it would give is
  // forgotten when the new range leaves it out.
  void SetSettings(const TqxDTEditSettings& Value);

  // The current segment, 1-based.
  Integer Pos() const { return FPos; }
  void SetPos(Integer Value) { FPos = Value; }
  // A multi-digit entry into the current segment is under way.
  bool InDigitEdit() const { return FInDigitEdit; }
  // Ends a digit entry without applying its digits.
  void DropDigitEdit() { FInDigitEdit = false; }
  // The value the unfinished entry would give (0 when none), forgotten
  // once taken.
  TDateTime TakePendingDateTime() {
    const TDateTime pending = CurrentDigitEditDateTime;
    CurrentDigitEditDateTime = 0;
    return pending;
  }

  // The editing steps of a key down, after the control's own (drop-down
  // keys, grid hand-back, required field, read-only). Key becomes 0 when
  // used; digits and letters stay for the key press to swallow.
  void KeyDown(Word& Key, TShiftState Shift);
  // Ends a digit entry and applies its digits (nothing while the calendar
  // is down).
  void CommitDigitEdit();
  // Selects segment FPos of Value (the whole text when the control cannot
  // be modified, nothing at 0 while the calendar is down).
  void SelectSegment(TDateTime Value);
  void SelectSegment();  // of the current value
  // Stores the parts as a value when its day lies within the range;
  // otherwise shows the old value again. Never raises.
  void ComposeDateTime(Integer Year, Integer Month, Integer Day, Integer Hour, Integer Minute, Integer Second,
                       Integer MSec);
  // A left press at X: a pending digit entry is adopted or committed, and
  // the segment under X becomes current and selected. TextWidth measures
  // text in the control's font. Value: the value shown (the calendar's
  // while it is down).
  void ClickAt(Integer X, TDateTime Value, const std::function<Integer(StringView)>& TextWidth);
  // The effective range (31 December 1899 .. 31 December 9999 without
  // limits).
  TDateTime EffectiveMin() const;
  TDateTime EffectiveMax() const;

 protected:
  // The editing state: the current segment, the digit entry and the value
  // it would give.
  Integer FPos = 1;
  bool FInDigitEdit = false;
  TDateTime CurrentDigitEditDateTime = 0;
  TqxDTEditSettings FSettings;

 private:
  friend class qxedits::TEditRun;
  friend class qxedits::TKeepState;
  IqxDTSegmentHost& host_;
  const TqxDTFormatModel& model_;
};
