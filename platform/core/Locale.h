// Locale settings: one process-wide object, read at every call by the string,
// number and date routines, never cached by them. Tests change it freely
// (FormatSettings() returns a mutable reference; TLocaleGuard restores it).
// Defaults are Taiwan Traditional Chinese, from a fixed table, never from the
// host's locale.
#pragma once

#include <array>

#include "platform/core/System.h"

struct TFormatSettings {
  Char DecimalSeparator = u'.';
  Char ThousandSeparator = u',';
  Char DateSeparator = u'/';
  Char TimeSeparator = u':';
  Char ListSeparator = u',';
  String ShortDateFormat = u"yyyy/M/d";
  String LongDateFormat = u"yyyy'年'M'月'd'日'";
  // Twelve-hour clock with the morning/afternoon marker in front, written
  // with the formatter's "AMPM" token (which shows TimeAMString or
  // TimePMString). The host's "tt" spelling would mean "LongTimeFormat"
  // to the formatter and cannot be used here.
  String ShortTimeFormat = u"AMPM hh:mm";
  String LongTimeFormat = u"AMPM hh:mm:ss";
  String TimeAMString = u"上午";
  String TimePMString = u"下午";
  std::array<String, 12> ShortMonthNames{u"一月", u"二月", u"三月", u"四月", u"五月", u"六月",
                                         u"七月", u"八月", u"九月", u"十月", u"十一月", u"十二月"};
  std::array<String, 12> LongMonthNames{u"一月", u"二月", u"三月", u"四月", u"五月", u"六月",
                                        u"七月", u"八月", u"九月", u"十月", u"十一月", u"十二月"};
  // Index 0 is Sunday, as the framework's day-name arrays.
  std::array<String, 7> ShortDayNames{u"週日", u"週一", u"週二", u"週三", u"週四", u"週五", u"週六"};
  std::array<String, 7> LongDayNames{u"星期日", u"星期一", u"星期二", u"星期三", u"星期四", u"星期五", u"星期六"};
  String CurrencyString = u"NT$";
  Byte CurrencyFormat = 0;      // 0 = "$1"
  Byte NegCurrFormat = 1;       // 1 = "-$1"
  Byte CurrencyDecimals = 2;
  Word TwoDigitYearCenturyWindow = 50;
  Integer FirstDayOfWeek = 6;   // 0 = Monday ... 6 = Sunday
  String TrueBoolStr = u"True";
  String FalseBoolStr = u"False";
  Cardinal AnsiCodePage = 950;  // Big5
  Cardinal OemCodePage = 950;
  String CollationLocale = u"zh_TW";
};

// The process-wide settings object.
TFormatSettings& FormatSettings();

// Restores the settings on scope exit (tests).
class TLocaleGuard {
 public:
  TLocaleGuard() : saved_(FormatSettings()) {}
  ~TLocaleGuard() { FormatSettings() = saved_; }
  TLocaleGuard(const TLocaleGuard&) = delete;
  TLocaleGuard& operator=(const TLocaleGuard&) = delete;

 private:
  TFormatSettings saved_;
};
