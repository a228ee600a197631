// Dates, times and display-formatted numbers read back from typed text, the
// date or time part under a caret, and the splitting of a typed path.
//
// Every routine reads the platform's locale settings at each call
// (ShortDateFormat, DateSeparator, TimeSeparator, TimeAMString, TimePMString,
// ShortMonthNames, DecimalSeparator, ThousandSeparator, CurrencyString).
// Positions are 1-based; a caret position is 0-based (the characters before
// the caret). Dates are days since 1899-12-30, times fractions of a day.
//
// Scanning rules callers rely on:
// - A number is up to four significant digits (a fifth stays in the text),
//   or three characters equal, in the locale's case, to a short month name
//   of exactly three characters (a month name of another length never
//   matches; so the Taiwan names "一月" do not scan).
// - A two-digit year falls in the century window of the pivot: year + the
//   pivot's century, plus 100 when that is below the pivot (pivot 1950:
//   00..49 are 2000..2049, 50..99 are 1950..1999). A date without a year
//   takes the current year of the platform clock.
// - The AM/PM marker (TimeAMString/"AM", TimePMString/"PM") is read after
//   the time only, never in front of it as the Taiwan formats write it.
// - Scans answer False and conversions 0 on bad text; nothing raises except
//   qxProcessPath's directory changes (EInOutError).
#pragma once

#include "platform/core/System.h"

class TCustomEdit;

// Date orders and parts, as the lookups answer them.
constexpr Byte qxdoMDY = 0, qxdoDMY = 1, qxdoYMD = 2;
constexpr Byte qxdpDay = 0, qxdpMonth = 1, qxdpYear = 2, qxdpHour = 3, qxdpMinute = 4, qxdpSecond = 5,
               qxdpAmPm = 6;

// The first of D, M, Y (either case) in Format decides: D day-month-year,
// Y year-month-day, M or none month-day-year.
Byte qxGetDateOrder(StringView Format);

// Scanner steps: each may move Pos past blanks even when it fails.
// Skips blanks (not TABs); True when text remains after them.
bool qxScanBlanks(StringView S, Integer& Pos);
bool qxScanNumber(StringView S, Integer& Pos, Word& N);
bool qxScanChar(StringView S, Integer& Pos, Char Ch);
// False for an empty Symbol; compared in the locale's case.
bool qxScanString(StringView S, Integer& Pos, StringView Symbol);
// Two or three numbers with DateSeparator, by the locale's date order, then
// trailing blanks; True when they make a valid date.
bool qxScanDate(StringView S, Integer& Pos, TDateTime& Date, Integer Pivot);
bool qxScanDateDefaultPivot(StringView S, Integer& Pos, TDateTime& Date);
// Hour, minutes, optional seconds with TimeSeparator, then an optional AM/PM
// marker (hour 1..12 with it), then blanks.
bool qxScanTime(StringView S, Integer& Pos, TDateTime& Time);

// Whole-text tests and conversions (scanning from position 1).
bool qxTryScanDate(StringView S, TDateTime& Date);  // the rest of the text is not looked at
bool qxTryScanDateWithPivot(StringView S, TDateTime& Date, Integer Pivot);
bool qxIsDateText(StringView S);
bool qxIsTimeText(StringView S);
bool qxIsDateTimeText(StringView S);
TDateTime qxTextToDate(StringView S);
TDateTime qxTextToTime(StringView S);
TDateTime qxTextToDateTime(StringView S);
// Digits only, a leading "-" allowed when more follows; empty is True.
bool qxIsIntegerText(StringView S);
// Empty is True; otherwise the locale's TryStrToFloat.
bool qxIsFloatText(StringView S);
// Reads a number shown with a display format: thousands separators,
// currency, blanks and ")" are dropped, "(" and a leading "-" negate, an
// exponent is kept. A positive value whose text DisplayFormat gives only
// for its negative (a negative section without a minus, "0.00;0.00CR") is
// read as negative. Empty text is 0 and True.
bool qxTryDisplayTextToFloat(StringView S, Extended& Value, StringView DisplayFormat);

// Calendar.
Word qxCurrentYear();
bool qxIsLeapYear(Word Year);
// Year 1..9999, month 1..12, day within the month.
bool qxTryEncodeDate(Word Year, Word Month, Word Day, TDateTime& Date);
// Hours 0..23, minutes and seconds 0..59, milliseconds 0..999.
bool qxTryEncodeTime(Word Hour, Word Min, Word Sec, Word MSec, TDateTime& Time);
Word qxNextDayOfMonth(Word Year, Word Month, Word Day);  // 1 after the last day
Word qxPrevDayOfMonth(Word Year, Word Month, Word Day);  // the last day before 1

// The date or time part (qxdp...) under the caret of a date, time or
// date-time text.
Byte qxGetDateTimePartAtPos(Integer CaretPos, StringView S, bool TimeOnly);
Byte qxGetTimePartAtPos(Integer CaretPos, StringView S);
// Selects the text of Part in the edit; a time part of a text without a
// date selects nothing at position 0 (unless TimeOnly).
void qxSelectDateTimePart(Byte Part, TCustomEdit* Edit, bool TimeOnly);

// Splits a path typed into a file dialog into its folder and file parts,
// changing the current directory while it works and restoring it on every
// exit. Paths use '/' ('\' reads as '/'); there are no drives, so Drive
// ends #0. A file part that names no existing file and has no wildcard is
// taken as a folder: it is entered and appended to DirPart, and FilePart
// ends empty. A folder that cannot be entered raises EInOutError.
void qxProcessPath(const String& EditText, Char& Drive, String& DirPart, String& FilePart);
bool qxDirectoryExists(const String& Path);
