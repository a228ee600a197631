// The edits' typing and clipboard: picture typing, starting the field's
// edit, the character filter, the current date or time on a blank, paste,
// cut and clear, and the keys an edit placed in a grid hands to the grid.
#include <algorithm>

#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/db/DataLinks.h"
#include "platform/db/Fields.h"
#include "platform/grids/Grids.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxPict.h"
#include "source/windows/foundation/QxRegexBinding.h"
#include "source/windows/foundation/QxScanners.h"
#include "source/windows/foundation/qxdbedit.h"

namespace {

Integer Length(const String& S) { return static_cast<Integer>(S.size()); }

// Returns false for a control with no parent; otherwise the parent's class is matched by name
// through qxIsKindOfNamed.
bool ParentNamed(TControl* C, StringView Name) { return C->Parent() && qxIsKindOfNamed(C->Parent(), Name); }

// Counts every occurrence of C, for example two for "12/05/" with '/'.
Integer CountOf(const String& S, Char C) {
  Integer n = 0;
  for (Char ch : S) n += ch == C ? 1 : 0;
  return n;
}

// At least two separators and not ending with one.
bool IsComplete(const String& S, Char Separator) {
  // With '/' as separator, "12/05/2024" counts two and ends in '4', so it is complete; "12/05/"
  // ends in the separator and is not; an empty string counts zero and is never complete.
  return CountOf(S, Separator) >= 2 && (S.empty() || S.back() != Separator);
}

// Pads only values below ten: 7 gives "07" and 12 stays "12".
String TwoDigits(Integer V) { return (V < 10 ? u"0" : u"") + IntToStr(V); }

}  // namespace

// ---- Picture typing -----------------------------------------------------------------------------

String TqxCustomMaskEdit::GetTextAfterKey(Char K) {
  String text = Text();
  // Clamping keeps the erase and substr calls in range if the edit reports a caret beyond the
  // text.
  Integer start = std::min(SelStart(), Length(text));
  // The selected count is cut so that start plus selected never passes the text's end.
  Integer selected = std::min(SelLength(), Length(text) - start);
  // Key 8 is backspace: it removes the selection, or else the character before the caret. For
  // "abc" with the caret at 2 and nothing selected the result is "ac"; with the caret at 0 the
  // text comes back unchanged.
  if (K == 8) {
    if (text.empty()) return text;
    if (selected > 0) return text.erase(start, selected);
    return start > 0 ? text.erase(start - 1, 1) : text;
  }
  // The whole rest: a complete match writes this text back, so a cut tail
  // would be lost.
  return text.substr(0, start) + K + text.substr(start + selected);
}

void TqxCustomMaskEdit::KeyPress(Char& Key) {
  TCustomMaskEdit::KeyPress(Key);
  // Reset on every press and set only where this method writes the text itself; the data-aware
  // KeyPress reads it right after this call returns.
  ModifiedInKeyPress = false;
  // valid gates the picture step, invalid picks what the validation display shows, and rejected
  // skips that display when the key was refused.
  bool valid = true, invalid = false, rejected = false;
  // A candidate counts as too long only if a maximum is set and the text would both pass it and
  // grow. With MaxLength 5, typing over one selected character of a five-character text still
  // gives five and passes. A too-long key returns with Key untouched.
  auto tooLong = [this](const String& P) {
    return MaxLength() > 0 && Length(P) > MaxLength() && Length(P) > Length(Text());
  };
  if (!FRegexMask->Mask().empty()) {
    String p = GetTextAfterKey(Key);
    if (tooLong(p)) return;
    // The regex is tried against the whole text as it would stand after the key. A mismatch never
    // refuses the key; it only marks the display invalid.
    valid = qxRegexMatch(FRegexMask->Mask(), !FRegexMask->CaseSensitive(), p);
    StartFieldEdit();
    invalid = !valid;
  }
  if (valid && HasPictureMask()) {
    // Backspace keeps Key, so the edit itself deletes. The display is judged on the text that
    // would result, and an empty result is shown as valid.
    if (Key == 8) {
      StartFieldEdit();
      if (TCustomEdit::ReadOnly()) return;
      String p = GetTextAfterKey(8);
      if (p.empty())
        DoRefreshValidationDisplay(true);
      else
        DoRefreshValidationDisplay(p);
      return;
    }
    // Other control characters pass untouched, except Enter, which is dropped when returns are not
    // wanted.
    if (Key < 32) {
      if (!FWantReturns && Key == 13) Key = 0;
      return;
    }
    String p = GetTextAfterKey(Key);
    if (tooLong(p)) return;
    bool autoFill = FqxPicture->AutoFill();
    TqxPictureValidator validator(FqxPicture->PictureMask(), autoFill);
    TqxPicResult r = validator.Picture(p, autoFill);
    // The caret, length and selection are captured before any SetText, so the caret arithmetic
    // below works from the text as it was before the key.
    Integer s0 = SelStart(), l0 = Length(Text()), n0 = SelLength();
    if (autoFill && !Patch.GetElement(0).AsBoolean() && r == prError) {
      // A blank stands in for the literal the picture expects there; the
      // typed character then follows the literals the validator wrote.
      String spaced = GetTextAfterKey(u' ');
      // When the retry also fails, p and r keep the first attempt's values.
      TqxPicResult retry = validator.Picture(spaced, autoFill);
      if (retry != prError) {
        p = spaced + Key;
        r = validator.Picture(p, autoFill);
      }
    }
    // SetModifiedInChangeEvent stays true only while SetText runs, and it is reset even if SetText
    // throws, before the exception is passed on.
    auto put = [this](const String& Value) {
      SetModifiedInChangeEvent = true;
      try {
        SetText(Value);
      } catch (...) {
        SetModifiedInChangeEvent = false;
        throw;
      }
      SetModifiedInChangeEvent = false;
    };
    if (r == prComplete) {
      StartFieldEdit();
      if (!TCustomEdit::ReadOnly()) {
        put(p);
        // With the whole text selected (or an empty text) the caret goes to the end; if the text
        // grew it moves by the growth; otherwise it moves one past the old start. For example,
        // caret 2 in a four-character text that becomes six characters lands at 4.
        SetSelStart(n0 == l0 ? Length(p) : Length(p) > l0 ? s0 + (Length(p) - l0) : s0 + 1);
        SetSelLength(0);
        // The text is already written, so the key is consumed to stop the edit inserting it a
        // second time.
        Key = 0;
        ModifiedInKeyPress = true;
      }
    } else if (r == prIncomplete) {
      StartFieldEdit();
      if (!TCustomEdit::ReadOnly()) {
        Integer grown = Length(p) - l0;
        put(p);
        // For example, with the caret at 3 in "123" and nothing selected, a result "123-4" gives a
        // growth of 2, so the caret lands at 5.
        SetSelStart(n0 == l0 ? Length(p) : n0 > 0 ? s0 + 1 : s0 + grown);
        Key = 0;
        invalid = true;
        ModifiedInKeyPress = true;
        Perform(EM_SCROLLCARET, 0, 0);
      }
    } else if (r == prError) {
      // If text remains after the selection, as with the caret at 1 in "12", the key is let
      // through and shown as invalid; at the end it is dropped with a beep.
      if (l0 > s0 + n0) {
        invalid = true;  // an insertion inside the text: allowed, shown as invalid
      } else {
        Key = 0;
        MessageBeep(0);
        rejected = true;
      }
    }
  }
  if ((HasPictureMask() || !FRegexMask->Mask().empty()) && !rejected && !TCustomEdit::ReadOnly())
    DoRefreshValidationDisplay(!invalid);
  if (!FWantReturns && Key == 13) Key = 0;
}

void TqxCustomMaskEdit::KeyUp(Word& Key, TShiftState Shift) {
  TCustomMaskEdit::KeyUp(Key, Shift);
  // Delete removes text without a KeyPress, so the display is refreshed here through the String
  // overload.
  if (Key == VK_DELETE) DoRefreshValidationDisplay(String());
}

// ---- Data-aware typing ----------------------------------------------------------------------------

void TqxDBCustomEdit::KeyPress(Char& Key) {
  // The grid sees the key first and may change or clear it before anything below runs.
  if (auto* grid = DynCast<TCustomGrid>(Parent())) grid->KeyPress(Key);
  if (Key == 9) {
    Key = 0;
    return;
  }
  TDataSource* source = DataSource();
  TField* field = Field();
  // Only keys that would change the text are checked here: printable characters, backspace, and
  // Enter when returns are wanted.
  if (Key >= 32 || Key == 8 || (Key == 13 && FWantReturns)) {
    // A bound source that neither auto-edits nor is already editing or inserting swallows the key.
    if (source && !source->AutoEdit() && source->State() != TDataSetState::dsEdit &&
        source->State() != TDataSetState::dsInsert) {
      Key = 0;
      return;
    }
    // A forbidden edit clears the key but carries on, so the switch below still sees Key 0.
    if (source && IsEditForbidden()) Key = 0;
    if (!source) {
      if (ReadOnly()) return;
      SetReadOnly(false);
    }
    // For calculated or lookup fields the dataset is put into edit only when the field is writable
    // and the dataset can be modified, and the inner window's read-only state is lifted.
    if (source && !ReadOnly() && field && qxIsCalcOrLookupField(field)) {
      TDataSet* ds = field->DataSet();
      if (field->ReadOnly() || !ds || !ds->CanModify()) return;
      ds->Edit();
      if (TCustomEdit::ReadOnly()) TCustomEdit::SetReadOnly(false);
    }
  }
  // A blank fills in the current date or time only when the picture is not auto-filling;
  // Ctrl+Space falls through to normal typing.
  if ((!FqxPicture->AutoFill() || !HasPictureMask()) && FAutoFillDate && Key == u' ') {
    StartFieldEdit();
    if (!(GetKeyState(VK_CONTROL) & 0x8000) && AutoFillDateTimePart(Key)) {
      DoRefreshValidationDisplay(String());
      return;
    }
  }
  // The key is saved so that a masked edit's swallowed key can be restored; the switch then still
  // starts the dataset edit, and eaten clears the key again at the end.
  Char saved = Key;
  TqxCustomMaskEdit::KeyPress(Key);
  bool eaten = false;
  // Key 0 together with ModifiedInKeyPress means the picture step already wrote the text.
  if (Key == 0 && ModifiedInKeyPress) {
    SetEditModified(true);
  } else if (IsMasked() && Key == 0 && saved != 0) {
    Key = saved;
    eaten = true;
  }
  String mapped;
  // Character filtering runs only when GetFieldMapText returns false, a field is bound and the key
  // is printable.
  if (!GetFieldMapText(String(), mapped) && !Patch.GetElement(4).AsBoolean() && field && Key >= 32) {
    bool integer = DynCast<TIntegerField>(field), floating = DynCast<TFloatField>(field);
    // Numeric fields with a display format take only signs and digits; float fields also take E, e
    // and the locale's decimal separator. A space typed into an integer field beeps and is
    // dropped.
    if ((integer || floating) && !GetEffectiveDisplayFormat().empty()) {
      bool ok = Key == u'+' || Key == u'-' || (Key >= u'0' && Key <= u'9');
      if (floating) ok = ok || Key == u'E' || Key == u'e' || Key == FormatSettings().DecimalSeparator;
      if (!ok) {
        MessageBeep(0);
        Key = 0;
      }
    } else if (!field->IsValidChar(Key)) {
      MessageBeep(0);
      Key = 0;
    }
    // Nor a number no numeric field holds: a zero typed after the "1E20"
    // a large value shows would make the field refuse the text on posting.
    if (Key >= 32 && DynCast<TNumericField>(field) && FloatTextOutOfRange(GetTextAfterKey(Key))) {
      MessageBeep(0);
      Key = 0;
    }
  }
  bool inQxGrid = ParentNamed(this, u"TqxCustomDBGrid");
  switch (Key) {
    // Tab is swallowed only inside a TqxCustomDBGrid, which then keeps the key from reaching the
    // grid a second time.
    case 9:
      if (inQxGrid) Key = 0;
      break;
    case 13:
      // Enter that may not edit is swallowed only inside a qx grid; otherwise it starts the
      // dataset edit and marks the text modified.
      if (IsEditForbidden() || !FWantReturns) {
        if (inQxGrid) Key = 0;
      } else {
        FDataLink->Edit();
        SetEditModified(true);
      }
      break;
    case 27:
      // Escape resets and repaints the edit, consumes the key, and inside a qx grid hands focus
      // back to the grid.
      Reset();
      Invalidate();
      Key = 0;
      if (inQxGrid) Parent()->SetFocus();
      break;
    default:
      // Backspace, 22 (Ctrl+V), 24 (Ctrl+X) and printable keys start the dataset edit before the
      // text changes; if the text cannot be edited the key is then dropped.
      if (Key == 8 || Key == 22 || Key == 24 || Key >= 32) {
        FDataLink->Edit();
        SetEditModified(true);
        if (!IsTextEditable()) Key = 0;
      }
  }
  if (eaten) Key = 0;
}

// ---- The current date or time on a blank ------------------------------------------------------

bool TqxDBCustomEdit::AutoFillDateTimePart(Char& Key) {
  bool isDate = IsDateEdit(), isTime = IsTimeEdit(), isDateTime = IsDateTimeEdit();
  String text = Text();
  // Filling happens only in date, time or date-time edits, with the caret at the end or all text
  // selected.
  if (TCustomEdit::ReadOnly() || !(isDate || isTime || isDateTime) ||
      !(SelStart() >= Length(text) || IsAllSelected()))
    return false;
  if (ReadOnly()) {
    MessageBeep(0);
    return false;
  }
  const TFormatSettings& fs = FormatSettings();
  // With everything selected the value is built from nothing; otherwise it is appended to the
  // existing text.
  String s = IsAllSelected() ? String() : text;
  TDateTime now = Now();
  Word year, month, day, hour, minute, second, msec;
  DecodeDate(now, year, month, day);
  DecodeTime(now, hour, minute, second, msec);
  // The key is cleared before the forbidden check, so a forbidden edit still consumes the blank.
  Key = 0;
  if (IsEditForbidden()) return true;
  FDataLink->Edit();
  auto finish = [this](const String& S) {
    SetText(S);
    SetSelStart(Length(S));
    SetEditModified(true);
  };
  Char ds = fs.DateSeparator, ts = fs.TimeSeparator;
  bool dateComplete = IsComplete(s, ds);
  Byte part;
  if (isTime) {
    part = qxGetTimePartAtPos(SelStart(), s);
  } else if (IsAllSelected()) {
    // A fresh value starts with the first part in the short date order: day for DMY, year for YMD,
    // and month otherwise.
    Byte order = qxGetDateOrder(fs.ShortDateFormat);
    part = order == qxdoDMY ? qxdpDay : order == qxdoYMD ? qxdpYear : qxdpMonth;
  } else if (!dateComplete && (s.empty() || s.back() != ds)) {
    SetText(s + ds);
    SetSelStart(Length(s) + 1);
    return true;
  } else {
    part = qxGetDateTimePartAtPos(SelStart(), s, false);
  }
  // Once the date is complete, any date part (all compare at or below qxdpYear) moves on to the
  // hour.
  if ((dateComplete || isTime) && part <= qxdpYear) part = qxdpHour;
  String lowerFormat = LowerCase(fs.ShortDateFormat);
  auto dateSeparatorAfter = [&] {
    // A separator follows a date part unless the text already ends in one or already holds two;
    // "12/05/" plus "2024" gets none.
    if ((s.empty() || s.back() != ds) && CountOf(s, ds) < 2) s += ds;
  };
  if (part == qxdpDay || part == qxdpMonth || part == qxdpYear) {
    // Padding follows the format: "dd" or "mm" in the lower-cased short date format gives two
    // digits. The year is written in full only when the format itself contains "yyyy", so 2024
    // with "d/M/yy" gives "24".
    if (part == qxdpDay)
      s += lowerFormat.find(u"dd") != String::npos ? TwoDigits(day) : IntToStr(day);
    else if (part == qxdpMonth)
      s += lowerFormat.find(u"mm") != String::npos ? TwoDigits(month) : IntToStr(month);
    else
      s += fs.ShortDateFormat.find(u"yyyy") != String::npos ? IntToStr(year) : TwoDigits(year % 100);
    dateSeparatorAfter();
    finish(s);
    return true;
  }
  // A pure date edit stops after its date parts: the blank is consumed and the text is left as it
  // is.
  if (isDate) return true;
  String am = fs.TimeAMString, pm = fs.TimePMString;
  String upper = UpperCase(s);
  // With an AM string set, a value containing the first letter of either the AM or the PM string
  // is taken as finished; without one, a time with two separators is.
  bool marker = am.empty() ? IsComplete(s, ts)
                           : (upper.find(UpperCase(am.substr(0, 1))) != String::npos ||
                              (!pm.empty() && upper.find(UpperCase(pm.substr(0, 1))) != String::npos));
  if (marker) return true;
  if (part == qxdpSecond && IsComplete(s, ts)) part = qxdpAmPm;
  // A date-time value gets a blank before its hour: "12/05/2024" becomes "12/05/2024 ".
  if (part == qxdpHour && !isTime && (s.empty() || s.back() != u' ')) {
    SetText(s + u' ');
    SetSelStart(Length(s) + 1);
    return true;
  }
  // Minutes need a time separator before them, so a first blank adds only the separator.
  if (part == qxdpMinute && (s.empty() || s.back() != ts)) {
    SetText(s + ts);
    SetSelStart(Length(s) + 1);
    return true;
  }
  switch (part) {
    case qxdpHour:
      // In 12-hour mode hour 0 shows as 12 and hour 13 as 1; the hour is never padded.
      s += IntToStr(am.empty() ? hour : (hour % 12 == 0 ? 12 : hour % 12));
      s += ts;
      break;
    case qxdpMinute:
      s += TwoDigits(minute) + ts;
      break;
    case qxdpSecond:
      s += TwoDigits(second);
      break;
    case qxdpAmPm:
      if (s.empty() || s.back() != u' ') s += u' ';
      s += hour < 12 ? u"AM" : u"PM";
      break;
  }
  finish(s);
  return true;
}

// ---- Clipboard --------------------------------------------------------------------------------------

void TqxDBCustomEdit::WMPaste(TMessage& Message) {
  // The old text and caret are kept so the caret can be placed again after ApplyMask reformats the
  // text.
  String oldText = Text();
  Integer oldStart = SelStart();
  if (!DataSource()) {
    if (ReadOnly()) return;
    SetReadOnly(false);
  }
  if (IsEditForbidden()) return;
  StartFieldEdit();
  // A borderless, non-wrapping, non-password edit is a multi-line window (see CreateParams), so
  // the clipboard is read here to stop line breaks from entering it.
  bool firstLineOnly = BorderStyle() == TBorderStyle::bsNone && !FWordWrap && PasswordChar() == 0;
  // When the edit is not single-line, the clipboard is not read; clip stays empty, find returns
  // npos, and the normal paste runs.
  String clip = firstLineOnly ? Clipboard()->AsText() : String();
  size_t cr = clip.find(u'\r');
  if (firstLineOnly && cr != String::npos) {
    // The first line goes in as a paste would put it (selection replaced,
    // undo kept); the user's clipboard is never cut down.
    SetSelText(clip.substr(0, cr));
  } else {
    TqxCustomMaskEdit::WMPaste(Message);
  }
  SetEditModified(true);
  ApplyMask();
  // If the mask left the caret at 0, it moves by the text's growth: an old text of 4 with the
  // caret at 4 that grows to 10 puts the caret at 10.
  if (SelStart() == 0) SetSelStart(Length(Text()) + oldStart - Length(oldText));
  DoRefreshValidationDisplay(String());
}

void TqxDBCustomEdit::WMCut(TMessage& Message) {
  // A forbidden edit returns before the default handler runs, so the text is left as it was.
  if (IsEditForbidden()) return;
  StartFieldEdit();
  TqxCustomMaskEdit::WMCut(Message);
  SetEditModified(true);
  DoRefreshValidationDisplay(String());
}

void TqxDBCustomEdit::WMClear(TMessage& Message) {
  if (IsEditForbidden()) return;
  StartFieldEdit();
  DefaultHandler(Message);
  SetEditModified(true);
}

// ---- Keys inside a grid -------------------------------------------------------------------------

bool TqxCustomMaskEdit::ParentDBGridHasOption(StringView Option) {
  TWinControl* grid = Parent();
  if (!grid || !qxIsKindOfNamed(grid, u"TqxDBGrid")) return false;
  // The grid's Options set is read through RTTI by name, and the option's ordinal picks a bit in
  // the ordinal value.
  PPropInfo info = GetPropInfo(grid, u"Options");
  if (!info || !info->PropType || info->PropType->Kind != TTypeKind::tkSet) return false;
  Integer ordinal = GetEnumValue(info->PropType->CompType, Option);
  // Only ordinals from 0 to 63 fit the 64-bit shift; any other value counts as not set.
  if (ordinal < 0 || ordinal >= 64) return false;
  return (static_cast<UInt64>(GetOrdProp(grid, info)) >> ordinal) & 1;
}

void TqxDBCustomEdit::KeyDown(Word& Key, TShiftState Shift) {
  auto* grid = DynCast<TCustomGrid>(Parent());
  bool eventRan = false;
  // eventRan stops the grid's OnKeyDown from running twice for one key.
  auto runGridEvent = [&] {
    eventRan = true;
    if (grid->OnKeyDown) grid->OnKeyDown(grid, Key, Shift);
  };
  // A memo field with only part of its text selected keeps every key for itself.
  if (grid && !(IsMemoField() && !IsAllSelected())) {
    const Integer length = Length(Text()), start = SelStart(), selected = SelLength();
    const bool alwaysShow = ParentDBGridHasOption(u"dgAlwaysShowEditor");
    const bool inspector = qxIsKindOfNamed(grid, u"TqxDataInspector");
    const bool ctrl = Shift.Contains(ssCtrl);
    // The caret counts as at the start when it is at 0 with nothing selected, with everything
    // selected, or with one character of a masked text selected. It counts as at the end when the
    // selection ends at the text's end and is empty or covers all of it.
    const bool atStart = start == 0 && (selected == 0 || selected == length || (IsMasked() && selected == 1));
    const bool atEnd = start + selected == length && (selected == 0 || start == 0);
    bool pass = false;
    switch (Key) {
      case VK_ESCAPE: pass = !Modified(); break;
      case VK_PRIOR: case VK_NEXT: case VK_UP: case VK_DOWN: pass = !Shift.Contains(ssAlt); break;
      // Left and Right leave the edit only under dgAlwaysShowEditor, never in an inspector, and
      // only with Ctrl or at a boundary. In "abc" with the caret at 0, Left goes to the grid.
      case VK_LEFT: pass = !inspector && alwaysShow && (ctrl || atStart); break;
      case VK_RIGHT: pass = !inspector && alwaysShow && (ctrl || atEnd); break;
      case VK_HOME: pass = alwaysShow && (ctrl || atStart); break;
      case VK_END: pass = alwaysShow && (ctrl || atEnd); break;
      case VK_INSERT: pass = !Shift.Contains(ssShift); break;
      case VK_DELETE: pass = ctrl; break;
      // If the grid's handler leaves F2 alone, EM_SETSEL with -1 removes the selection and the
      // caret is placed; the base KeyDown is then skipped.
      case VK_F2:
        runGridEvent();
        if (Key == VK_F2) {
          if (IsTextEditable()) {
            SendMessage(Handle(), EM_SETSEL, WPARAM(-1), 0);
            SetSelLength(0);
          }
          return;
        }
        break;
    }
    // When the text cannot be edited, navigation keys always go to the grid.
    if (!IsTextEditable() && (Key == VK_END || Key == VK_HOME || Key == VK_LEFT || Key == VK_RIGHT)) pass = true;
    if (pass) {
      if (grid->Visible()) grid->SetFocus();
      // The key is forwarded only if the grid really took focus, but it is cleared either way.
      if (grid->Focused()) grid->KeyDown(Key, Shift);
      Key = 0;
      return;
    }
    TWinControl* active = Screen ? Screen->ActiveControl() : nullptr;
    // Return and Tab reach the grid's event only while this edit is the screen's active control.
    if (Key != 0 && !eventRan && !((Key == VK_RETURN || Key == VK_TAB) && active != this)) runGridEvent();
  }
  if (Key == 0) return;
  TqxCustomMaskEdit::KeyDown(Key, Shift);
  // Delete and Shift+Insert change the text, so the dataset edit starts first, or the key is
  // dropped when editing is forbidden.
  if (Key == VK_DELETE || (Key == VK_INSERT && Shift.Contains(ssShift))) {
    if (!DataSource()) {
      if (!ReadOnly()) SetReadOnly(false);
    } else if (IsEditForbidden()) {
      Key = 0;
    } else {
      FDataLink->Edit();
      SetEditModified(true);
    }
  }
}

void TqxDBCustomEdit::CNKeyDown(TWMKey& Message) {
  if (ComponentState().Contains(TComponentStateItem::csDesigning)) {
    InheritedMessage(Message);
    return;
  }
  const Word key = Message.CharCode();
  const bool ctrl = GetKeyState(VK_CONTROL) & 0x8000;
  if (FWantReturns && key == VK_RETURN && !ctrl) return;  // the window makes its own line break
  // Enter always goes to the grid, and Tab does only when the grid has goTabs. Result 1 marks the
  // message handled.
  if (auto* grid = DynCast<TCustomGrid>(Parent());
      grid && (key == VK_RETURN || (key == VK_TAB && grid->Options().Contains(TGridOption::goTabs)))) {
    grid->SetFocus();
    if (grid->Focused()) {
      Word k = key;
      grid->KeyDown(k, KeyDataToShiftState(Message.KeyData()));
    }
    Message.Result = 1;
    return;
  }
  // In a multi-line window, Enter or Escape is offered to the parent when the text is unmodified
  // or Enter is not wanted. A nonzero reply from the parent ends the handling.
  if (!Patch.GetElement(3).AsBoolean() && (!Modified() || (!FWantReturns && key == VK_RETURN)) &&
      (key == VK_RETURN || key == VK_ESCAPE) && HandleAllocated() &&
      (GetWindowLong(Handle(), GWL_STYLE) & ES_MULTILINE) && Parent() && Parent()->HandleAllocated() &&
      SendMessage(Parent()->Handle(), Message.Msg, Message.WParam, Message.LParam) != 0) {
    Message.Result = 1;
    return;
  }
  InheritedMessage(Message);
}
