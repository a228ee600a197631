// The date/time picker's data binding, focus handling and clipboard.
#include <cmath>

#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DB.h"
#include "platform/db/DataLinks.h"
#include "platform/db/Fields.h"
#include "platform/ui/Windows.h"
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxScanners.h"

namespace {

using DS = TDataSetState;

// True only for a calculated or lookup field. WriteFieldData writes such a field even when the
// data link is not editing. A null Field gives false.
bool IsCalculatedOrLookup(TField* Field) {
  return Field && (Field->FieldKind() == TFieldKind::fkCalculated || Field->FieldKind() == TFieldKind::fkLookup);
}

// std::trunc rounds toward zero. For -2.25, WholeDay gives -2 and DayFraction gives 0.25. Callers
// therefore subtract the fraction from a negative day and add it to a positive one to rebuild
// -2.25.
TDateTime WholeDay(TDateTime Value) { return std::trunc(Value); }
TDateTime DayFraction(TDateTime Value) { return std::fabs(Value - std::trunc(Value)); }

}  // namespace

// ---- Binding ---------------------------------------------------------------------------

void TqxDBCustomDateTimePicker::DataChange(TObject*) {
  TField* field = Field();
  // Without a field the alignment goes back to left. An unresolved binding also gets its text
  // redrawn, and a focused window gets its caret back.
  if (!field) {
    FAlignment = TAlignment::taLeftJustify;
    if (IsUnresolvedBinding()) {
      RefreshText();
      if (FFocused && HandleAllocated()) ShowCaret(Handle());
    }
    return;
  }
  if (field->Alignment() != FAlignment) {
    SetText(String());
    FAlignment = field->Alignment();
  }
  TDataSet* dataSet = FDataLink->DataSet();
  // A link without a data set counts as inactive, so neither selection branch below runs.
  const DS state = dataSet ? dataSet->State() : DS::dsInactive;
  if (field->IsNull()) {
    SetDateTime(0);
    SetText(String());
    if (HandleAllocated()) ShowCaret(Handle());
    // A null value selects everything only in browse or insert state.
    if (state == DS::dsBrowse || state == DS::dsInsert) {
      FEditor->SetPos(1);
      SelectAll();
    }
  } else {
    FDateTime = field->AsDateTime();
    SetText(GetDisplayText(FDateTime));
    // A non-null value selects everything only in browse state, so a selection made while editing
    // is kept.
    if (state == DS::dsBrowse) {
      FEditor->SetPos(1);
      SelectAll();
    }
    Invalidate();
  }
  // A null field always reaches here with empty text, so the text ends as GetDisplayText(0).
  if (Text().empty()) {
    SetText(GetDisplayText(field->IsNull() ? 0 : field->AsDateTime()));
    if (HandleAllocated()) ShowCaret(Handle());
  }
}

void TqxDBCustomDateTimePicker::WriteFieldData(TObject*) {
  TField* field = Field();
  // Nothing is written without a field, for a read-only edit, or for an unmodified one.
  if (!field || TCustomEdit::ReadOnly() || !Modified()) return;
  if (!FDataLink->Editing() && !IsCalculatedOrLookup(field)) return;
  // A nonzero pending value from the segment editor wins over FDateTime.
  if (const TDateTime pending = FEditor->TakePendingDateTime(); pending != 0) FDateTime = pending;
  TDateTime value = FDateTime;
  // A date-only display keeps the field's time of day. With the field at 45000.75 and FDateTime
  // 45010.3, stored is 0.75 and the field gets 45010.75. A zero day marks the value cleared.
  if (IsDateOnlyDisplay()) {
    SetDateTime(FDateTime);
    TDateTime stored = field->IsNull() ? 0 : DayFraction(field->AsDateTime());
    value = WholeDay(FDateTime);
    if (value != 0) value = value < 0 ? value - stored : value + stored;
    if (value == 0) FIsCleared = true;
  } else if (IsTimeKind()) {
    TDateTime day = field->IsNull() ? 0 : WholeDay(field->AsDateTime());
    value = day < 0 ? day - DayFraction(FDateTime) : day + DayFraction(FDateTime);
    if (value == 0 && Text().empty()) field->Clear();
    else field->SetAsDateTime(value);
    return;
  }
  // A zero value clears the field only after an explicit clear (Cut, or a date-only zero day).
  // Otherwise the field is left as it was.
  if (value != 0) field->SetAsDateTime(value);
  else if (FIsCleared) field->Clear();
}

void TqxDBCustomDateTimePicker::Change() {
  // TqxPopupCalendar::Change raises this flag around its SetDate, so a date chosen in the calendar
  // marks the picker modified.
  if (SetModifiedInChangeEvent) SetModified(true);
  TCustomEdit::Change();
  if (FDataLink) FDataLink->Modified();
  if (GetTextLen() > 0) return;
  // Emptying the text keeps only the part the picker does not show. With 45010.75, a time kind
  // keeps 45010 and a date kind keeps 0.75.
  FDateTime = IsTimeKind() ? WholeDay(FDateTime) : DayFraction(FDateTime);
}

// ---- Focus -----------------------------------------------------------------------------

void TqxDBCustomDateTimePicker::CMEnter(TMessage&) {
  SetEditRect();
  // Only the first CMEnter of a visit resets the data link and redraws a non-left alignment.
  // CMExit undoes both.
  if (!FFocused) {
    FFocused = true;
    if (FAlignment != TAlignment::taLeftJustify) Invalidate();
    if (Field()) FDataLink->Reset();
  }
  if (qxParentIsGrid(this)) FEditor->SetPos(1);
  TField* field = Field();
  if (field && field->IsNull()) {
    SetText(String());
  } else {
    // FOldDateTime is the value at entry, which the segment editor reads through GetOldDateTime.
    FOldDateTime = FDateTime;
    SetText(GetDisplayText(FDateTime));
    SelectSegment(FDateTime);
  }
  DoEnter();
  if (FDateTime != 0 && !Text().empty()) {
    Invalidate();
    // ButtonClick holds SkipDrawSetFocus while it focuses the picker, so a click on the button
    // does not select the whole text.
    if (!SkipDrawSetFocus) SelectAll();
  }
  if (!field) SetModified(false);
  if (FButtonEffects->Flat()) RefreshButtonArea();
  // While focused, a transparent picker's window drops WS_EX_TRANSPARENT. CMExit recreates the
  // window with transparency.
  if (isTransparentEffective()) {
    FFrame->CreateTransparent = false;
    if (HandleAllocated())
      SetWindowLong(Handle(), GWL_EXSTYLE, GetWindowLong(Handle(), GWL_EXSTYLE) & ~WS_EX_TRANSPARENT);
    Invalidate();
  }
  if (FFrame->Enabled()) Invalidate();
}

void TqxDBCustomDateTimePicker::WMSetFocus(TMessage& Message) {
  InheritedMessage(Message);
  TField* field = Field();
  // The caret is hidden except in a grid, on a null field, on empty text, or during a digit entry.
  if (!qxParentIsGrid(this) && (!field || !field->IsNull()) && !Text().empty() && !FEditor->InDigitEdit() &&
      HandleAllocated())
    HideCaret(Handle());
}

void TqxDBCustomDateTimePicker::CMExit(TMessage&) {
  // A pending digit entry is committed before Modified is tested, so UpdateRecord sees its value.
  CommitDigitEdit();
  if (Modified()) UpdateRecord();
  DoExit();
  // The calendar is destroyed through a posted message. DropDownWndProc destroys it only if focus
  // has not come back by then.
  if (HandleAllocated()) PostMessage(Handle(), qxdbdatetimepicker::DestroyCalendarMessage(), 0, 0);
  if (FFocused) {
    FFocused = false;
    if (FAlignment != TAlignment::taLeftJustify) Invalidate();
    if (Field()) FDataLink->Reset();
  }
  if (FButtonEffects->Flat() || FButtonEffects->Transparent()) RefreshButtonArea();
  if (isTransparentEffective()) {
    FFrame->CreateTransparent = true;
    RecreateWnd();
    SetEditRect();
  }
  if (FFrame->Enabled()) {
    Invalidate();
    qxInvalidateTransparentControl(this, true);
  }
  FEditor->TakePendingDateTime();  // dropped: a pending value ends with the visit
}

void TqxDBCustomDateTimePicker::WMKillFocus(TMessage& Message) {
  InheritedMessage(Message);
  // CloseUp returns at once when the calendar is not down.
  CloseUp(true);
}

// ---- Clipboard -------------------------------------------------------------------------

void TqxDBCustomDateTimePicker::WMCut(TMessage& Message) {
  EditField();
  InheritedMessage(Message);
  // The default cut has already run, so without CanModify the text may change while the value
  // stays.
  if (!CanModify()) return;
  SetDateTime(0);
  SetText(String());
  Repaint();
  if (HandleAllocated()) ShowCaret(Handle());
  FEditor->SetPos(1);
  // FIsCleared lets WriteFieldData clear the field for the zero value.
  FIsCleared = true;
  SetEditModified(true);
}

// A paste either gives a value within the range or changes nothing: the
// value, the text, FIsCleared and Modified come back when the text does not
// read or reads outside the limits.
void TqxDBCustomDateTimePicker::WMPaste(TMessage& Message) {
  const String oldText = Text();
  const TDateTime oldValue = FDateTime;
  const bool oldCleared = FIsCleared;
  const bool oldModified = Modified();
  if (!CanModify()) return;
  EditField();
  // Selecting everything makes the pasted text replace the whole text rather than a part.
  SelectAll();
  InheritedMessage(Message);
  bool stored = false;
  try {
    const String pasted = Text();
    TDateTime value = 0;
    if (IsTimeKind()) {
      // A time that reads as 0 counts as unreadable.
      value = qxTextToTime(pasted);
      if (value != 0) {
        SetDateTime(value);
        stored = true;
      }
    } else {
      value = qxTextToDateTime(pasted);
      // A text whose date part reads as zero is tried again as a date alone. Only a nonzero day is
      // stored.
      if (WholeDay(value) == 0) value = qxTextToDate(pasted);
      if (WholeDay(value) != 0) {
        SetDateTime(value);
        stored = true;
      }
    }
  } catch (const Exception&) {
    FDateTime = oldValue;
    FIsCleared = oldCleared;
    SetText(oldText);
    RefreshText();
    SelectSegment(FDateTime);
    SetModified(oldModified);
    return;
  }
  if (!stored) {
    // The default paste's own text change may have dropped part of the
    // value; an unreadable text leaves the value as it was.
    FDateTime = oldValue;
    FIsCleared = oldCleared;
  }
  RefreshText();
  SelectSegment(FDateTime);
  if (stored) SetEditModified(true);
  else SetModified(oldModified);
}

// ---- Messages --------------------------------------------------------------------------

void TqxDBCustomDateTimePicker::CMGetDataLink(TMessage& Message) {
  // The data link's address goes back in Result.
  Message.Result = reinterpret_cast<LRESULT>(FDataLink);
}

void TqxDBCustomDateTimePicker::CMCancelMode(TMessage& Message) {
  // LParam carries the control that caused the cancel. The mouse hook posts 0, which closes the
  // drop-down with its value accepted.
  auto* sender = reinterpret_cast<TControl*>(Message.LParam);
  // A press in the picker's own edit cancels other controls' modes, not
  // its own drop-down.
  if (sender == this) return;
  const bool fromOwnParts = sender && (sender == reinterpret_cast<TControl*>(FCalendar) || sender == FButton);
  // A press on the calendar or the button keeps the drop-down open and only finishes a digit
  // entry.
  if (fromOwnParts) CommitDigitEdit();
  else CloseUp(true);
}

void TqxDBCustomDateTimePicker::WndProc(TMessage& Message) {
  // The calendar-destroy message and keys while the calendar is down are handled first. Everything
  // else goes to the edit.
  if (DropDownWndProc(Message)) return;
  TCustomEdit::WndProc(Message);
}
