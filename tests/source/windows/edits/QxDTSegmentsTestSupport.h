// A segment editor on plain values: the host double keeps the value, the
// text, the selection and the flags a picker keeps in its window, stores a
// value with the picker's range rules (the rejected value shown, then
// EDateTimeError) and counts beeps. Shared by the tests and the fuzz target.
#pragma once

#include <cmath>

#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Locale.h"
#include "source/windows/edits/qxdtsegments.h"

namespace qxtest {

// Day-first English: "dd/mm/yyyy", "hh:nn:ss", AM/PM, English names, weeks
// from Monday.
inline void EnglishDayFirst() {
  TFormatSettings& fs = FormatSettings();
  fs.DateSeparator = u'/';
  fs.TimeSeparator = u':';
  fs.ShortDateFormat = u"dd/mm/yyyy";
  fs.LongDateFormat = u"dddd, d mmmm yyyy";
  fs.ShortTimeFormat = u"hh:nn";
  fs.LongTimeFormat = u"hh:nn:ss";
  fs.TimeAMString = u"AM";
  fs.TimePMString = u"PM";
  fs.ShortMonthNames = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  fs.LongMonthNames = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                       u"July",    u"August",   u"September", u"October", u"November", u"December"};
  fs.ShortDayNames = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  fs.LongDayNames = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
  fs.FirstDayOfWeek = 0;
}

// The editor with its editing state and settings in reach of a test.
class TDTEditorProbe : public TqxDTSegmentEditor {
 public:
  using TqxDTSegmentEditor::CurrentDigitEditDateTime;
  using TqxDTSegmentEditor::FInDigitEdit;
  using TqxDTSegmentEditor::FPos;
  using TqxDTSegmentEditor::FSettings;
  using TqxDTSegmentEditor::TqxDTSegmentEditor;
};

class TDTHostDouble : public IqxDTSegmentHost {
 public:
  TqxDTFormatModel model;
  TDTEditorProbe editor{*this, model};
  TDateTime value = 0, old = 0, now = 0;
  String text;
  Integer selStart = 0, selLength = 0;
  bool modified = false, cleared = false, canModify = true, calendarDown = false, caret = false;
  int beeps = 0, editFieldCalls = 0, errors = 0;

  // Shows Value as a picker does on entering: its text, segment 1 selected.
  void Show(TDateTime Value) {
    value = old = Value;
    text = model.FormatValue(Value);
    editor.FPos = 1;
    editor.SelectSegment(Value);
  }
  void Key(Word key, TShiftState shift = {}) { editor.KeyDown(key, shift); }

  TDateTime GetDateTime() override { return value; }
  void SetDateTime(TDateTime v) override {
    const bool wasModified = modified;
    if (v == 0 && !model.Bound) cleared = false;
    else if (v == value && value != 0) return;
    if (v == 0) {
      value = 0;
      if (!model.IsTimeKind()) {
        if (!text.empty()) SetText(String());
        return;
      }
    }
    String error;
    if (v != 0 && (std::trunc(v) != 0 || !model.IsTimeKind())) {
      if (editor.Settings().MaxDate != 0 && std::trunc(v) > editor.Settings().MaxDate) error = u"Date exceeds maximum";
      if (editor.Settings().MinDate != 0 && v < editor.Settings().MinDate) error = u"Date is less than minimum";
    }
    value = v;
    if (text != model.FormatValue(v)) SetText(model.FormatValue(v));
    editor.SelectSegment(v);
    modified = wasModified;
    if (!error.empty()) {
      ++errors;
      throw EDateTimeError(error);
    }
  }
  void SetDate(TDateTime v) override {
    if (model.IsTimeKind()) return;
    if (v == 0) {
      cleared = false;
      SetDateTime(0);
      return;
    }
    try {
      SetDateTime(std::trunc(v) + (value - std::trunc(value)));
    } catch (const Exception&) {
      SetDateTime(value);
    }
  }
  void SetTime(TDateTime v) override {
    if (model.IsDateKind()) return;
    const TDateTime day = std::trunc(value);
    const TDateTime t = v - std::trunc(v);
    SetDateTime(day + (day < 0 ? -t : t));
  }
  void AdoptDateTime(TDateTime v) override { value = v; }
  TDateTime GetOldDateTime() override { return old; }
  String GetText() override { return text; }
  Integer GetTextLength() override { return static_cast<Integer>(text.size()); }
  // As an edit window does, a new text puts the caret at its start.
  void SetText(const String& t) override {
    text = t;
    selStart = selLength = 0;
  }
  void GetSelection(Integer& s, Integer& l) override {
    s = selStart;
    l = selLength;
  }
  void SetSelection(Integer s, Integer l) override {
    selStart = s;
    selLength = l;
  }
  void ReplaceText(Integer s, Integer l, const String& t) override {
    SetText(text.substr(0, s) + t + text.substr(s + l));
    SetSelection(s + static_cast<Integer>(t.size()), 0);
  }
  void ShowCaret(bool shown) override { caret = shown; }
  void RefreshText() override {
    if (modified || value != 0 || model.IsTimeKind())
      SetText(cleared && value == 0 && !model.IsTimeKind() ? String() : model.FormatValue(value));
    else SetText(String());
  }
  bool GetModified() override { return modified; }
  void SetEditModified(bool v) override { modified = v; }
  bool GetIsCleared() override { return cleared; }
  void SetIsCleared(bool v) override { cleared = v; }
  bool CanModify() override { return canModify; }
  void EditField() override { ++editFieldCalls; }
  bool IsCalendarDown() override { return calendarDown; }
  void Beep() override { ++beeps; }
  TDateTime Now() override { return now; }
};

}  // namespace qxtest
