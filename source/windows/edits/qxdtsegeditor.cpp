// The segment editor: keys against the current segment of a picker's text.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/AsciiCase.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Locale.h"
#include "platform/ui/Windows.h"
#include "source/windows/edits/qxdtsegments.h"
#include "source/windows/edits/qxdtsegwalk.h"

namespace qxedits {
namespace {

// Years 1 through 9999. This is checked before any cast to Word, so a negative or oversized
// Integer never wraps into a year that looks valid.
bool InYearRange(Integer y) { return y >= 1 && y <= 9999; }

// Returns 0 for a year or month out of range, so 0 means "no length". ComposeOnce clamps only when
// the length is above 0. In PartsDate, std::min(day, 0) gives a day that then fails to encode.
Integer MonthLength(Integer y, Integer m) {
  if (!InYearRange(y) || m < 1 || m > 12) return 0;
  return DaysInAMonth(static_cast<Word>(y), static_cast<Word>(m));
}

// The range checks come before the Word casts so nothing wraps. Day 31 in a 30-day month still
// reaches TryEncodeDate, which returns false for it.
bool EncodeParts(Integer y, Integer m, Integer d, TDateTime& out) {
  if (!InYearRange(y) || m < 1 || m > 12 || d < 1 || d > 31) return false;
  return TryEncodeDate(static_cast<Word>(y), static_cast<Word>(m), static_cast<Word>(d), out);
}

// The next leap year after y (a century that is not leap is skipped).
Integer NextLeapYear(Integer y) {
  // Rounds down to a multiple of 4 and steps one past it, so the result is always after y. For
  // example, 2023 gives 2024 and 2024 gives 2028.
  Integer n = y / 4 * 4 + 4;
  // For example, 2097 gives 2100, which is not leap and becomes 2104. 2397 gives 2400, which
  // stays.
  if (n % 100 == 0 && n % 400 != 0) n += 4;
  return n;
}

// Compares against the characters '0'..'9', which are also the top-row digit key codes. Translate
// maps numpad digits onto these first.
bool IsDigitKey(Word key) { return key >= u'0' && key <= u'9'; }
// 65..90 are 'A'..'Z'. Any code above 128 also counts as a letter, so such keys reach the month,
// weekday and AM/PM name matching.
bool IsLetterKey(Word key) { return (key >= 65 && key <= 90) || key > 128; }

// VkKeyScan of ch. The platform's keyboard layout is fixed, so the answers
// for the few characters a picker asks about at every key are kept.
SHORT KeyScan(Char ch) {
  // A character of 0 marks an unused slot. So 0 is never looked up here and never stored.
  struct Known {
    Char ch = 0;
    SHORT scan = -1;
  };
  // Eight entries per thread, so no locking is needed. next keeps growing and picks the slot to
  // overwrite.
  thread_local std::array<Known, 8> known;
  thread_local std::size_t next = 0;
  for (const Known& k : known)
    if (k.ch == ch && ch != 0) return k.scan;
  const SHORT scan = VkKeyScan(ch);
  // Once all eight slots are full, next++ % 8 overwrites them in turn, the oldest first.
  if (ch != 0) known[next++ % known.size()] = Known{ch, scan};
  return scan;
}

// Whether Key with Shift types the character ch on the keyboard.
bool KeyTypes(Word key, TShiftState shift, Char ch) {
  // VkKeyScan gives the virtual key in the low byte and the shift state in the high byte. A result
  // of -1 means no key types ch.
  const SHORT scan = KeyScan(ch);
  if (scan == -1) return false;
  // Only the Shift bit 0x100 must match exactly; other high-byte bits are not looked at. A key
  // that types ch only with Shift does not match when pressed without Shift.
  return (scan & 0xFF) == key && ((scan & 0x100) != 0) == shift.Contains(ssShift);
}

// A non-finite value, or one outside MinDateTime up to (but not including) MaxDateTime + 1, gives
// 0. So does any Exception from TimeOf. Callers read 0 as "no time of day" and cannot tell it
// apart from midnight.
TDateTime TimeOfSafe(TDateTime v) {
  if (!std::isfinite(v) || v < MinDateTime || v >= MaxDateTime + 1) return 0;
  try {
    return TimeOf(v);
  } catch (const Exception&) {
    return 0;
  }
}

}  // namespace

// The editing state across a call into the host: storing a value makes the
// control select its segment again, which may come back into an editor;
// none of that moves the segment or ends a digit entry of this one.
class TKeepState {
 public:
  // Takes the snapshot at construction. Whatever the host does to FPos, FInDigitEdit or
  // CurrentDigitEditDateTime inside the guarded scope is undone.
  explicit TKeepState(TqxDTSegmentEditor& e)
      : e_(e), pos_(e.FPos), inDigitEdit_(e.FInDigitEdit), pending_(e.CurrentDigitEditDateTime) {}
  // The destructor also runs when the guarded call throws, so the state comes back on the
  // exception path too.
  ~TKeepState() {
    e_.FPos = pos_;
    e_.FInDigitEdit = inDigitEdit_;
    e_.CurrentDigitEditDateTime = pending_;
  }
  // Copying is deleted because two copies would each write the snapshot back when destroyed.
  TKeepState(const TKeepState&) = delete;
  TKeepState& operator=(const TKeepState&) = delete;

 private:
  TqxDTSegmentEditor& e_;
  Integer pos_;
  bool inDigitEdit_;
  TDateTime pending_;
};

// The working state of one key: the value's parts, the effective range and
// the current segment.
class TEditRun {
 public:
  // The TqxDTSegmentEditor forwarders at the end build a fresh run for each call. So advances_ and
  // the compose record last only one call. It holds references to the editor's host and model and
  // must not outlive them.
  explicit TEditRun(TqxDTSegmentEditor& e) : ed(e), host(e.host_), model(e.model_) {}

  void KeyDown(Word& key, TShiftState shift);
  void CommitDigitEdit();
  void SelectSegment(TDateTime value);
  void Compose(Integer y, Integer m, Integer d, Integer h, Integer n, Integer s, Integer ms);
  void ClickAt(Integer x, TDateTime value, const std::function<Integer(StringView)>& width);

 private:
  // Plain integers with no validation. They can hold values such as day 31 in February until a
  // compose or PartsDate clamps the day.
  struct Parts {
    Integer year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    bool operator==(const Parts&) const = default;
  };

  bool Decode(TDateTime v, Parts& p) const;
  void ComposeOnce(Integer y, Integer m, Integer d, Integer h, Integer n, Integer s, Integer ms);
  bool ReadParts();
  // Composes from the working parts p, so any segment changes written into p take effect only
  // through this call or Compose.
  void ComposeParts() { Compose(p.year, p.month, p.day, p.hour, p.minute, p.second, p.msec); }
  TDateTime PartsDate(const Parts& q) const;
  void SetPartsDate(TDateTime date);
  bool Locate(Integer index, TDateTime value, TqxDTSegment& seg) const {
    return model.LocateSegment(index, value, seg);
  }
  bool LocateCurrent();
  // Truncated to whole days, so every range check here works by day and ignores the time of day on
  // MinDate or MaxDate.
  TDateTime MinDay() const { return std::trunc(ed.EffectiveMin()); }
  TDateTime MaxDay() const { return std::trunc(ed.EffectiveMax()); }
  bool InRange(TDateTime date) const { return date >= MinDay() && date <= MaxDay(); }
  bool StoreValue(TDateTime value);
  // Re-rendering the text can call back into the editor. TKeepState keeps FPos, the digit-entry
  // flag and the pending value as they were.
  void Refresh() {
    TKeepState keep(ed);
    host.RefreshText();
  }
  Integer Visible();
  void Select() { SelectSegment(host.GetDateTime()); }
  // A completed digit moves on to the next segment (which is then
  // selected). Asked twice for one digit, with nothing changed between.
  bool AdvancesAfterDigit() {
    // Caches the answer in advances_ as 0 or 1. It is true only with the AutoAdvance option, when
    // no digit entry is left open (the digit finished its segment), and when the current segment
    // is not the last visible one.
    if (advances_ < 0)
      advances_ =
          ed.FSettings.Options.Contains(TqxDTOption::qxDTOAutoAdvance) && !ed.FInDigitEdit && ed.FPos < Visible();
    return advances_ != 0;
  }

  void FillEmpty(Word key);
  Word Translate(Word key, TShiftState shift) const;
  void Dispatch(Word& key, bool wasInDigitEdit);
  void ClearValue();
  void NextSegment();
  void HomeEnd(bool end);
  void UpDown(bool up);
  void SpinDatePart(TokenClass cls, Integer step, bool clamp);
  void WeekBounds(TDateTime date, TDateTime& first, TDateTime& last) const;
  void TypeMonthLetter(Char letter);
  void TypeWeekdayLetter(Char letter);
  Integer TypeAmPmLetter(Integer hour, Char letter) const;
  Integer AdjustHourForAmPm(Integer current, Integer typed) const;
  Integer TypeDigit(Integer digit);
  bool ValidValue(TokenClass cls, Integer value, Parts& q) const;
  bool Before(TokenClass a, TokenClass b) const;
  Integer Minute(Integer step) const;

  TqxDTSegmentEditor& ed;
  IqxDTSegmentHost& host;
  const TqxDTFormatModel& model;
  Parts p;
  TqxDTSegment seg;
  TokenClass cls = TokenClass::None;
  // Whether a completed digit advances, once asked (-1: not yet).
  int advances_ = -1;
  // The last compose of this key: its parts and the value it left. The same
  // parts again, with that value still there, would store nothing new (a
  // digit composes, then the advance and the end of the key compose the
  // same parts once more; between them only the text is rendered again
  // from that value and a segment selected, which a compose leaves as they
  // are).
  Parts composed_;
  // The value the host held right after the last compose. It can differ from the parts asked for
  // if the host refused or adjusted them.
  TDateTime composedValue_ = 0;
  // The first compose of a run always goes ahead, even when the asked parts equal the zeroed
  // composed_.
  bool haveComposed_ = false;
};

// Splits v through TDTValueParts. On failure it returns false before writing, so q keeps its old
// contents.
bool TEditRun::Decode(TDateTime v, Parts& q) const {
  TDTValueParts vp;
  if (!vp.Decode(v)) return false;
  q.year = vp.year;
  q.month = vp.month;
  q.day = vp.day;
  q.hour = vp.hour;
  q.minute = vp.minute;
  q.second = vp.second;
  q.msec = vp.msec;
  return true;
}

// Reloads p from the host's current value. On a decode failure p is left unchanged.
bool TEditRun::ReadParts() { return Decode(host.GetDateTime(), p); }

// When FPos names no segment, cls becomes None. The switches in HomeEnd, UpDown and Dispatch then
// fall through to their defaults.
bool TEditRun::LocateCurrent() {
  const bool found = Locate(ed.FPos, host.GetDateTime(), seg);
  cls = found ? ClassOf(seg.Token) : TokenClass::None;
  return found;
}

// The day is cut to the month's length first; for example, 2023-02-31 encodes as 2023-02-28. A
// year or month out of range gives length 0 and a failed encode. The result is then -1e9, which
// callers detect with "< -1e8".
TDateTime TEditRun::PartsDate(const Parts& q) const {
  TDateTime d = 0;
  if (!EncodeParts(q.year, q.month, std::min(q.day, MonthLength(q.year, q.month)), d)) return -1e9;
  return d;
}

// Replaces only the year, month and day of p; the time parts stay. A date that does not decode
// leaves p as it was.
void TEditRun::SetPartsDate(TDateTime date) {
  Parts q;
  if (!Decode(date, q)) return;
  p.year = q.year;
  p.month = q.month;
  p.day = q.day;
}

// Stores through the control's rules; a value they refuse is taken back.
bool TEditRun::StoreValue(TDateTime value) {
  // The guard covers both the attempt and the rollback, so FPos and the digit entry survive
  // whatever either SetDateTime call does.
  TKeepState keep(ed);
  // The value to go back to is read before the attempt.
  const TDateTime old = host.GetDateTime();
  try {
    host.SetDateTime(value);
    return true;
  } catch (const Exception&) {
    // The rollback can throw as well; that is swallowed. Refresh then re-renders from whatever
    // value the host now holds.
    try {
      host.SetDateTime(old);
    } catch (const Exception&) {
    }
    Refresh();
    return false;
  }
}

// The count of segments the current text and value show. It can be lower than GetSegmentCount when
// the text stops early.
Integer TEditRun::Visible() { return model.GetVisibleSegmentCount(host.GetTextLength(), host.GetDateTime()); }

void TEditRun::SelectSegment(TDateTime value) {
  // A read-only control gets its whole text selected instead of a segment.
  if (!host.CanModify()) {
    host.SetSelection(0, host.GetTextLength());
  } else if (host.IsCalendarDown()) {
    host.SetSelection(0, 0);
  } else {
    // A segment the text does not show (the hidden midnight time of the
    // short-date-long-time form) selects no further than the text's end.
    TqxDTSegment s;
    // If FPos names no segment, the selection is left as it is.
    if (Locate(ed.FPos, value, s)) {
      const Integer size = host.GetTextLength();
      const Integer start = std::min(s.Start, size);
      // Example: with text length 10, a segment at 11 of length 8 selects (10, 0), an empty
      // selection at the end. A segment at 8 of length 8 selects (8, 2).
      host.SetSelection(start, std::min(s.Length, size - start));
    }
  }
  host.ShowCaret(true);
  host.ShowCaret(false);
}

void TEditRun::Compose(Integer y, Integer m, Integer d, Integer h, Integer n, Integer s, Integer ms) {
  const Parts asked{y, m, d, h, n, s, ms};
  // Skips the store when the same parts are asked again and the host still holds the value the
  // last compose left.
  if (haveComposed_ && asked == composed_ && host.GetDateTime() == composedValue_) return;
  ComposeOnce(y, m, d, h, n, s, ms);
  composed_ = asked;
  // Records what the host actually holds after the compose, not what was asked for.
  composedValue_ = host.GetDateTime();
  haveComposed_ = true;
}

void TEditRun::ComposeOnce(Integer y, Integer m, Integer d, Integer h, Integer n, Integer s, Integer ms) {
  // The day is cut to the month's length before encoding; for example, April 31 becomes April 30.
  // A length of 0 (bad year or month) leaves the day for the encoder to reject.
  const Integer len = MonthLength(y, m);
  if (len > 0 && d > len) d = len;
  // Time kinds store only the time through SetTime, and the date parts are ignored. Negative parts
  // are refused before the Word casts. On refusal, Refresh shows the stored value again.
  if (model.IsTimeKind()) {
    TDateTime t = 0;
    if (h < 0 || n < 0 || s < 0 || ms < 0 ||
        !TryEncodeTime(static_cast<Word>(h), static_cast<Word>(n), static_cast<Word>(s), static_cast<Word>(ms), t)) {
      Refresh();
      return;
    }
    try {
      TKeepState keep(ed);
      host.SetTime(t);
    } catch (const Exception&) {
      Refresh();
    }
    return;
  }
  TDateTime value = 0;
  // Bounds are checked before the casts. std::max(·, 0) only keeps the casts from wrapping: a year
  // below 1 still fails InYearRange. The range test uses the whole day, so any time on MaxDay is
  // accepted.
  if (h < 0 || n < 0 || s < 0 || ms < 0 || h > 23 || n > 59 || s > 59 || ms > 999 ||
      !TryEncodeDateTime(static_cast<Word>(std::max(y, 0)), static_cast<Word>(std::max(m, 0)),
                         static_cast<Word>(std::max(d, 0)), static_cast<Word>(h), static_cast<Word>(n),
                         static_cast<Word>(s), static_cast<Word>(ms), value) ||
      !InYearRange(y) || !InRange(std::trunc(value))) {
    Refresh();
    return;
  }
  StoreValue(value);
}

// ---- key down ----

void TEditRun::KeyDown(Word& key, TShiftState shift) {
  // Ctrl combinations and key 0 are left entirely to the host.
  if (key == 0 || shift.Contains(ssCtrl)) return;
  // While the calendar is dropped down, only the final switch runs, and it swallows the navigation
  // keys.
  if (!host.IsCalendarDown()) {
    const bool alt = shift.Contains(ssAlt);
    // The editing keys are Back, Space, Delete, Right, the codes 48 through 111 and any code above
    // 145.
    const bool editingKey = key == VK_BACK || key == VK_SPACE || key == VK_DELETE || key == VK_RIGHT ||
                            (key >= 48 && key <= 111) || key > 145;
    if (editingKey && !alt) {
      const Integer size = host.GetTextLength();
      // Empty text: the picker is filled first only when the value has no date (day 0), or, for
      // time kinds, no time of day.
      if (size == 0) {
        const TDateTime v = host.GetDateTime();
        const bool empty = model.IsTimeKind() ? TimeOfSafe(v) == 0 : std::trunc(v) == 0;
        if (empty) FillEmpty(key);
      } else {
        Integer start = 0, length = 0;
        host.GetSelection(start, length);
        // When the whole text is selected, the key applies to the first segment and not to the
        // selection as a whole.
        if (start == 0 && length >= size) {
          ed.FPos = 1;
          Select();
        }
      }
    }
    // Alt combinations go no further than the fill and selection step above. The key reaches the
    // host unchanged.
    if (alt) return;
    // Translated before classifying, so +, -, separators and numpad digits count as Up, Down,
    // Right and digits.
    key = Translate(key, shift);
    const bool letter = IsLetterKey(key), digit = IsDigitKey(key);
    const bool editing = key == VK_DELETE || key == VK_BACK || key == VK_UP || key == VK_DOWN || key == VK_HOME ||
                         key == VK_END || letter || digit;
    bool wasInDigitEdit = false;
    if (editing) {
      host.SetIsCleared(false);
      // Shift+Home and Shift+End select the whole text and are consumed without changing the
      // value.
      if (shift.Contains(ssShift) && (key == VK_END || key == VK_HOME)) {
        host.SetSelection(0, host.GetTextLength());
        key = 0;
        return;
      }
      // Delete during an open digit entry is swallowed. Back is not, and it reaches the host's own
      // handling through the final switch.
      if (key == VK_DELETE && ed.FInDigitEdit) {
        key = 0;
        return;
      }
      // The entry flag is dropped before dispatch. TypeDigit sets it again when a digit opens an
      // entry. wasInDigitEdit lets Dispatch put it back for a refused key.
      if (letter || digit) {
        wasInDigitEdit = ed.FInDigitEdit;
        ed.FInDigitEdit = false;
      }
      // Stepping or jumping on an empty date first stores today, so there are parts to move.
      if ((key == VK_END || key == VK_HOME || key == VK_UP || key == VK_DOWN) && !model.IsTimeKind() &&
          std::trunc(host.GetDateTime()) == 0)
        StoreValue(std::trunc(host.Now()));
      // A value that does not decode consumes the key without any change.
      if (!ReadParts()) {
        key = 0;
        return;
      }
      LocateCurrent();
      host.EditField();
    }
    // The value before dispatch, used for the midnight check after the compose.
    const TDateTime previous = host.GetDateTime();
    Dispatch(key, wasInDigitEdit);
    const bool composes = key == VK_UP || key == VK_DOWN || key == VK_HOME || key == VK_END || IsLetterKey(key);
    // Dispatch sets key to 0 for a refused key. A compose follows for navigation, for letters and
    // for a digit that finished its segment (FInDigitEdit false again). Delete and Back skip the
    // compose and only clear the pending value and mark the edit.
    if (key != 0 && (composes || key == VK_DELETE || key == VK_BACK || (IsDigitKey(key) && !ed.FInDigitEdit))) {
      if (key != VK_DELETE && key != VK_BACK) {
        ComposeParts();
        // In the default date-time form, a time that has just become midnight may no longer be
        // shown. So FPos falls back to the last visible segment.
        if (model.IsDateTimeKind() && model.IsDefaultDateTimeForm() && TimeOfSafe(previous) != 0 && p.hour == 0 &&
            p.minute == 0 && p.second == 0) {
          ed.FPos = Visible();
          Select();
        }
      }
      // The composed value is now stored, so no pending digit-entry value remains.
      ed.CurrentDigitEditDateTime = 0;
      host.SetEditModified(true);
    }
  }
  // Navigation keys are always consumed here. Delete and Back are consumed unless a digit entry is
  // open. Other keys reach the host as they are now.
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END: key = 0; break;
    case VK_DELETE:
    case VK_BACK:
      if (!ed.FInDigitEdit) key = 0;
      break;
    default: break;
  }
}

// The first key into an empty picker gives it a value to edit.
void TEditRun::FillEmpty(Word key) {
  host.EditField();
  TDateTime value = 0;
  const TDateTime now = host.Now();
  if (model.IsTimeKind()) {
    // A digit into an empty time starts from midnight, so the typed digit is not mixed with the
    // current time. Any other key starts from the current time of day.
    const bool digit = (key >= u'0' && key <= u'9') || (key >= VK_NUMPAD0 && key <= VK_NUMPAD9);
    value = digit ? 0 : TimeOfSafe(now);
  } else {
    const TDateTime today = std::trunc(now);
    // A MinDate or MaxDate of 0 counts as unset. When today lies outside a set bound, the bound
    // itself is used, time of day included.
    if (ed.FSettings.MinDate != 0 && today < std::trunc(ed.FSettings.MinDate)) {
      value = ed.FSettings.MinDate;
    } else if (ed.FSettings.MaxDate != 0 && today > std::trunc(ed.FSettings.MaxDate)) {
      value = ed.FSettings.MaxDate;
    } else if (ed.FSettings.AutoFillDateAndTime) {
      // Date-only displays and the default form get today at midnight; other formats get the
      // current moment.
      value = model.IsDateOnlyDisplay() || model.IsDefaultDateTimeForm() ? today : now;
    } else {
      value = today;
      // A format with no 'd' anywhere starts on the first of this month.
      if (model.GetExpandedDisplayFormat().find(u'd') == String::npos) {
        Parts q;
        if (Decode(today, q)) EncodeParts(q.year, q.month, 1, value);
      }
    }
  }
  StoreValue(value);
  // The text is rebuilt from the value the host kept, which may differ from value if the store was
  // refused.
  host.SetText(model.FormatValue(host.GetDateTime()));
  host.SetEditModified(true);
  ed.FPos = 1;
  Select();
}

Word TEditRun::Translate(Word key, TShiftState shift) const {
  // '+' and '=' are checked before the separators, so a '-' date separator always means Down,
  // never Right.
  if (key == VK_ADD || KeyTypes(key, shift, u'+') || KeyTypes(key, shift, u'=')) return VK_UP;
  if (key == VK_SUBTRACT || KeyTypes(key, shift, u'-')) return VK_DOWN;
  const TFormatSettings& fs = FormatSettings();
  // A separator moves to the next segment only without AutoAdvance, or while a digit entry is open
  // and needs closing.
  const bool separatorsMove = !ed.FSettings.Options.Contains(TqxDTOption::qxDTOAutoAdvance) || ed.FInDigitEdit;
  if (fs.DateSeparator == u'/' && separatorsMove && (key == VK_DIVIDE || KeyTypes(key, shift, u'/'))) return VK_RIGHT;
  // Numpad digits become '0'..'9', so IsDigitKey and TypeDigit see one form.
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return static_cast<Word>(u'0' + (key - VK_NUMPAD0));
  if (separatorsMove && (KeyTypes(key, shift, fs.DateSeparator) || KeyTypes(key, shift, fs.TimeSeparator)))
    return VK_RIGHT;
  return key;
}

void TEditRun::Dispatch(Word& key, bool wasInDigitEdit) {
  switch (key) {
    case VK_BACK:
    case VK_DELETE:
      // Back and Delete clear the value only when no digit entry is open.
      if (!ed.FInDigitEdit) ClearValue();
      return;
    case VK_SPACE:
    case VK_RIGHT: NextSegment(); return;
    case VK_LEFT:
      // Left closes any digit entry first. The new position is held within 1 and the visible
      // count.
      CommitDigitEdit();
      ed.FPos = std::max(1, std::min(ed.FPos - 1, Visible()));
      Select();
      return;
    case VK_END:
    case VK_HOME:
      // Closing an entry may store a new value. So p and the segment are read again before jumping
      // or stepping from them.
      if (ed.FInDigitEdit) {
        CommitDigitEdit();
        ReadParts();
        LocateCurrent();
      }
      HomeEnd(key == VK_END);
      return;
    case VK_UP:
    case VK_DOWN:
      if (ed.FInDigitEdit) {
        CommitDigitEdit();
        ReadParts();
        LocateCurrent();
      }
      UpDown(key == VK_UP);
      return;
    case VK_F2: Select(); return;
    default: break;
  }
  if (IsLetterKey(key)) {
    const Char letter = static_cast<Char>(key);
    // Letters act only on named months (tokens of three or more characters), day names and AM/PM.
    // Elsewhere the key is consumed and the entry flag restored.
    if (cls == TokenClass::Month && seg.Token.size() >= 3) {
      TypeMonthLetter(letter);
    } else if (cls == TokenClass::DayName) {
      TypeWeekdayLetter(letter);
    } else if (cls == TokenClass::AmPm) {
      p.hour = TypeAmPmLetter(p.hour, letter);
    } else {
      key = 0;
      ed.FInDigitEdit = wasInDigitEdit;
    }
    return;
  }
  if (!IsDigitKey(key)) return;
  // TypeDigit returns the segment's value so far, or -1 for a refused digit, which beeps.
  const Integer value = TypeDigit(key - u'0');
  if (value < 0) {
    host.Beep();
    ed.FInDigitEdit = wasInDigitEdit;
    key = 0;
    return;
  }
  switch (cls) {
    case TokenClass::Day: p.day = value; break;
    case TokenClass::Month: p.month = value; break;
    case TokenClass::Year:
      // A "yy" year is completed with the editor's Epoch setting.
      p.year = seg.Token == u"yy" ? qxCompleteTwoDigitYear(value, ed.FSettings.Epoch) : value;
      break;
    case TokenClass::Hour: p.hour = AdjustHourForAmPm(p.hour, value); break;
    case TokenClass::Minute: p.minute = value; break;
    case TokenClass::Second: p.second = value; break;
    default: break;
  }
  // When the digit advances, the parts are composed before moving. The next segment is then
  // selected in the stored value's text.
  if (AdvancesAfterDigit()) {
    ComposeParts();
    ++ed.FPos;
    Select();
  }
  if (!ed.FInDigitEdit) return;
  // Entry still open: a time kind adopts the partial value at once through AdoptDateTime. Date
  // kinds keep it in CurrentDigitEditDateTime, which ClickAt stores later.
  if (model.IsTimeKind()) {
    TDateTime t = 0;
    if (p.hour >= 0 && p.hour < 24 && p.minute >= 0 && p.minute < 60 && p.second >= 0 && p.second < 60 &&
        TryEncodeTime(static_cast<Word>(p.hour), static_cast<Word>(p.minute), static_cast<Word>(p.second),
                      static_cast<Word>(p.msec), t)) {
      const TDateTime v = host.GetDateTime();
      const TDateTime day = std::isfinite(v) ? std::trunc(v) : 0;
      // The time is applied with the day's sign, so a negative day number gets it subtracted.
      host.AdoptDateTime(day + (day < 0 ? -t : t));
    }
    return;
  }
  // During an entry, years of 99 and below are completed with Epoch before testing the date.
  const Integer year = p.year <= 99 ? qxCompleteTwoDigitYear(p.year, ed.FSettings.Epoch) : p.year;
  TDateTime date = 0;
  // A pending value is recorded only for a full date that encodes and lies in range; otherwise the
  // earlier one stays. If the time fails to encode, t stays 0.
  if (p.month != 0 && p.day != 0 && EncodeParts(year, p.month, p.day, date) && InRange(date)) {
    TDateTime t = 0;
    TryEncodeTime(static_cast<Word>(p.hour), static_cast<Word>(p.minute), static_cast<Word>(p.second),
                  static_cast<Word>(p.msec), t);
    ed.CurrentDigitEditDateTime = date + (date < 0 ? -t : t);
  }
}

void TEditRun::ClearValue() {
  const TDateTime v = host.GetDateTime();
  const TDateTime day = std::isfinite(v) ? std::trunc(v) : 0;
  // The time field of a date-time control keeps the date, drops the time, empties the text and
  // marks the picker cleared.
  if (model.IsTimeKind() && model.IsDateTimeField()) {
    StoreValue(day);
    host.SetText(String());
    host.ShowCaret(true);
    ed.FPos = 1;
    host.SetIsCleared(true);
  } else if (model.IsDateOnlyDisplay()) {
    try {
      TKeepState keep(ed);
      host.SetDate(0);
    } catch (const Exception&) {
    }
    host.ShowCaret(true);
    ed.FPos = 1;
  } else if (model.IsDefaultDateTimeForm() && model.AllSegmentsShown(host.GetText(), v) && IsTimeClass(cls)) {
    StoreValue(day);
    ed.FPos = Visible();
    Select();
  } else {
    // Any other case stores 0, empties the text and marks the picker cleared.
    StoreValue(0);
    host.SetText(String());
    host.ShowCaret(true);
    ed.FPos = 1;
    host.SetIsCleared(true);
  }
}

// Space and Right: the next segment; in the short-date-long-time form a
// hidden midnight time gets the current time of day to be edited.
void TEditRun::NextSegment() {
  const Integer count = model.GetSegmentCount();
  // FPos is checked against every segment, including ones the text does not show; the move itself
  // is held to the visible count.
  if (ed.FPos < count) {
    CommitDigitEdit();
    if (model.IsDefaultDateTimeForm() && Visible() >= ed.FPos) {
      TqxDTSegment next;
      const TDateTime v = host.GetDateTime();
      // The next segment ends beyond the text, so it is hidden. The value gets the current time of
      // day on its own date, or on today if it has none.
      if (Locate(ed.FPos + 1, v, next) && host.GetTextLength() < next.Start + next.Length) {
        host.EditField();
        const TDateTime now = host.Now();
        const TDateTime day = std::trunc(v) == 0 ? std::trunc(now) : std::trunc(v);
        const TDateTime t = TimeOfSafe(now);
        StoreValue(day + (day < 0 ? -t : t));
        host.SetEditModified(true);
      }
    }
    ed.FPos = std::max(1, std::min(ed.FPos + 1, Visible()));
    Select();
  } else if (ed.FPos == count && ed.FInDigitEdit) {
    CommitDigitEdit();
    Select();
  }
}

void TEditRun::HomeEnd(bool end) {
  // If a bound does not decode, its parts stay 0. The composes that follow in KeyDown refuse what
  // lies out of range.
  Parts mx, mn;
  Decode(ed.EffectiveMax(), mx);
  Decode(ed.EffectiveMin(), mn);
  switch (cls) {
    case TokenClass::AmPm:
      if (end && p.hour < 12) p.hour += 12;
      if (!end && p.hour > 11) p.hour -= 12;
      break;
    case TokenClass::Day:
      // End takes the month's last day, or MaxDate's day when p is in MaxDate's month. Home takes
      // day 1, or MinDate's day in MinDate's month.
      if (end) p.day = (p.year == mx.year && p.month == mx.month) ? mx.day : MonthLength(p.year, p.month);
      else p.day = (p.year == mn.year && p.month == mn.month) ? mn.day : 1;
      break;
    case TokenClass::DayName: {
      TDateTime first = 0, last = 0;
      WeekBounds(PartsDate(p), first, last);
      // The week's first or last day, held inside the range.
      SetPartsDate(end ? std::min(last, MaxDay()) : std::max(first, MinDay()));
      break;
    }
    case TokenClass::Hour: p.hour = end ? 23 : 0; break;
    case TokenClass::Month:
      if (end) p.month = p.year == mx.year ? mx.month - (mx.day < p.day ? 1 : 0) : 12;
      else p.month = p.year == mn.year ? mn.month + (p.day < mn.day ? 1 : 0) : 1;
      break;
    case TokenClass::Minute: p.minute = end ? 59 : 0; break;
    case TokenClass::Second: p.second = end ? 59 : 0; break;
    case TokenClass::Year:
      // The year steps one back from the maximum when p's month and day fall after the maximum's;
      // Home steps one forward the same way.
      if (end) p.year = mx.year - ((mx.month < p.month || (mx.month == p.month && mx.day < p.day)) ? 1 : 0);
      else p.year = mn.year + ((p.month < mn.month || (p.month == mn.month && p.day < mn.day)) ? 1 : 0);
      break;
    default: break;
  }
}

// The minute stepped by the interval, which counts as 1..60 whatever was
// stored, so that a stored 0 divides by nothing and a stored 90 never
// gives a negative minute.
Integer TEditRun::Minute(Integer step) const {
  const Integer interval = std::clamp(ed.FSettings.MinutesInterval, 1, 60);
  const Integer m = p.minute;
  if (step > 0) {
    // Example: with interval 15, minute 50 gives 5, which rounding turns into 0.
    Integer next = (m + interval) % 60;
    if (ed.FSettings.RoundMinutes) next -= next % interval;
    return next;
  }
  // Example: with interval 15 and rounding, 7 gives 0. Without rounding, or when 0 is already a
  // multiple, 0 gives 45.
  if (ed.FSettings.RoundMinutes && m % interval != 0) return m - m % interval;
  return ((m + 60 - interval) % 60 + 60) % 60;
}

void TEditRun::UpDown(bool up) {
  const Integer step = up ? 1 : -1;
  switch (cls) {
    // Switches between the hour and the same hour twelve apart.
    case TokenClass::AmPm: p.hour = p.hour < 12 ? p.hour + 12 : p.hour - 12; break;
    case TokenClass::Day:
    case TokenClass::DayName:
    case TokenClass::Month:
    case TokenClass::Year: SpinDatePart(cls, step, true); break;
    // Steps of one that wrap: hour 23 up gives 0, and second 0 down gives 59.
    case TokenClass::Hour: p.hour = (p.hour + 24 + step) % 24; break;
    case TokenClass::Minute: p.minute = Minute(step); break;
    case TokenClass::Second: p.second = (p.second + 60 + step) % 60; break;
    default: break;
  }
}

// ---- date parts ----

void TEditRun::WeekBounds(TDateTime date, TDateTime& first, TDateTime& last) const {
  Integer setting = ed.FSettings.FirstDayOfWeek;
  // A setting outside 0..6 falls back to the system's FormatSettings. The clamp holds that value
  // to 0..6 as well.
  if (setting < 0 || setting > 6) setting = FormatSettings().FirstDayOfWeek;
  setting = std::clamp(setting, 0, 6);
  // 0 = Monday .. 6 = Sunday, as DayOfWeek's 2 .. 7, 1.
  const Integer firstDow = (setting + 1) % 7 + 1;
  Integer dow = 1;
  try {
    // If DayOfWeek throws, the date is treated as day 1.
    dow = DayOfWeek(date);
  } catch (const Exception&) {
  }
  // Example: with dow 4 and firstDow 2, the week starts two days before date.
  first = date - (dow - firstDow + 7) % 7;
  last = first + 6;
}

void TEditRun::SpinDatePart(TokenClass c, Integer step, bool clamp) {
  const TDateTime day = PartsDate(p);
  // The parts do not encode (the -1e9 result), so nothing moves.
  if (day < -1e8) return;
  if (c == TokenClass::DayName) {
    TDateTime first = 0, last = 0;
    WeekBounds(day, first, last);
    TDateTime next = day + step;
    // Weekday steps wrap inside the week, last to first and first to last. The result is then held
    // inside the range.
    if (step > 0 && day == last) next = first;
    if (step < 0 && day == first) next = last;
    SetPartsDate(std::clamp(next, MinDay(), std::max(MinDay(), MaxDay())));
    return;
  }
  if (c == TokenClass::Day) {
    const TDateTime candidate = day + step;
    if (day > 0 ? candidate > MaxDay() : candidate < MinDay()) return;
    if (!clamp) {
      // Without clamping, the day moves only when the new day stays inside the range.
      if (step > 0 ? candidate <= MaxDay() : candidate >= MinDay()) SetPartsDate(candidate);
      return;
    }
    if (step > 0) {
      Parts q;
      // Upward, the day is taken from the next calendar day, but the month is kept. For example,
      // January 31 becomes January 1.
      if (Decode(candidate, q)) p.day = q.day;
    } else {
      const Integer length = MonthLength(p.year, p.month);
      const Integer back = std::abs(step) % std::max(length, 1);
      // Downward, the day wraps inside the month; for example, day 1 in a 31-day month becomes 31.
      p.day = p.day - back > 0 ? p.day - back : length + p.day - back;
    }
    const TDateTime result = PartsDate(p);
    // A day that lands outside the range becomes the nearer bound.
    if (result < MinDay()) SetPartsDate(MinDay());
    else if (result > MaxDay()) SetPartsDate(MaxDay());
    return;
  }
  // Months and years: a move by whole months, the day cut to the target
  // month; a move outside the years 1..9999 changes nothing.
  const Integer months = c == TokenClass::Year ? 12 * step : step;
  // Example: 2023-11 plus 3 gives 24289, which is year 2024, month 2.
  const Integer index = p.year * 12 + (p.month - 1) + months;
  const Integer year = index / 12, month = index % 12 + 1;
  if (!InYearRange(year)) return;
  Parts moved = p;
  moved.year = year;
  moved.month = month;
  // The day is cut to the target month; for example, January 31 moved to February 2023 becomes
  // February 28.
  moved.day = std::min(p.day, MonthLength(year, month));
  const TDateTime result = PartsDate(moved);
  const bool within = step > 0 ? result <= MaxDay() : result >= MinDay();
  if (!clamp) {
    if (within) p = moved;
    return;
  }
  // With clamping, a move past the range lands on that bound's date.
  if (!within) {
    SetPartsDate(step > 0 ? MaxDay() : MinDay());
    return;
  }
  // Only the field being spun is copied. The day is cut again to fit the result.
  if (c == TokenClass::Year) p.year = moved.year;
  else p.month = moved.month;
  p.day = std::min(p.day, MonthLength(p.year, p.month));
}

// Month names are tried after the current month first, then from January;
// a month that cannot hold the day is passed over unless no other matches.
void TEditRun::TypeMonthLetter(Char letter) {
  const TFormatSettings& fs = FormatSettings();
  const auto& names = seg.Token.size() == 3 ? fs.ShortMonthNames : fs.LongMonthNames;
  const Integer current = p.month;
  // The second pass runs only when the first changed nothing, and it drops the check that the
  // month can hold the day.
  for (int pass = 0; pass < 2 && p.month == current; ++pass) {
    for (Integer k = 1; k < 12; ++k) {
      // Tries the eleven other months, starting after the current one; for example, month 11 tries
      // 12, 1, 2 and so on.
      const Integer m = (current - 1 + k) % 12 + 1;
      const String& name = names[m - 1];
      if (name.empty() || name[0] != letter) continue;
      if (pass == 0 && MonthLength(p.year, m) < p.day) continue;
      const Parts before = p;
      // An unclamped spin, so a month outside the range is skipped.
      SpinDatePart(TokenClass::Month, m - current, false);
      // A match in a later month ends the search whether or not it moved. An earlier month ends it
      // only if p changed.
      if (m > current) break;
      if (p.year != before.year || p.month != before.month || p.day != before.day) break;
    }
  }
}

void TEditRun::TypeWeekdayLetter(Char letter) {
  const TFormatSettings& fs = FormatSettings();
  const auto& names = seg.Token.size() == 3 ? fs.ShortDayNames : fs.LongDayNames;
  const TDateTime day = PartsDate(p);
  if (day < -1e8) return;
  TDateTime first = 0, last = 0;
  WeekBounds(day, first, last);
  auto matches = [&](TDateTime d) {
    Integer dow = 1;
    try {
      dow = DayOfWeek(d);
    } catch (const Exception&) {
      return false;
    }
    const String& name = names[dow - 1];
    return !name.empty() && name[0] == letter;
  };
  // Searches the rest of the week first, but not past the maximum. It then wraps to the week's
  // start, up to the current day.
  for (TDateTime d = day + 1; d <= last; d += 1) {
    if (!matches(d)) continue;
    if (d <= MaxDay()) {
      SetPartsDate(d);
      return;
    }
    break;
  }
  for (TDateTime d = first; d < day; d += 1) {
    if (matches(d) && InRange(d)) {
      SetPartsDate(d);
      return;
    }
  }
}

Integer TEditRun::TypeAmPmLetter(Integer hour, Char letter) const {
  const Char upper = fw::AsciiUpper(letter);
  // Tokens that are not four characters long only understand 'A' and 'P'.
  if (seg.Token.size() != 4) {
    if (hour < 12 && upper == u'P') return hour + 12;
    if (hour >= 12 && upper == u'A') return hour - 12;
    return hour;
  }
  const TFormatSettings& fs = FormatSettings();
  if (fs.TimeAMString.empty() || fs.TimePMString.empty()) return hour;
  const Char am = fw::AsciiUpper(fs.TimeAMString[0]), pm = fw::AsciiUpper(fs.TimePMString[0]);
  // When the locale's AM and PM strings start with the same letter, that letter switches between
  // the two.
  if (am == pm) return hour < 12 ? hour + 12 : hour - 12;
  if (upper == pm && hour < 12) return hour + 12;
  if (upper == am && hour >= 12) return hour - 12;
  return hour;
}

Integer TEditRun::AdjustHourForAmPm(Integer current, Integer typed) const {
  // Example on a twelve-hour clock: typing 12 in the morning gives 0, and typing 3 in the
  // afternoon gives 15.
  if (!seg.TwelveHour) return typed;
  if (typed == 12 && current < 12) return 0;
  if (typed < 12 && current >= 12) return typed + 12;
  return typed;
}

// Whether the day, month or year named first comes before the other in the
// format.
bool TEditRun::Before(TokenClass a, TokenClass b) const {
  const TDateTime v = host.GetDateTime();
  Integer ia = 0, ib = 0;
  // Walks the segments from 1 until both classes are found or Locate fails. Either one missing
  // gives false.
  for (Integer k = 1; ia == 0 || ib == 0; ++k) {
    TqxDTSegment s;
    if (!Locate(k, v, s)) break;
    const TokenClass c = ClassOf(s.Token);
    if (c == a && ia == 0) ia = k;
    if (c == b && ib == 0) ib = k;
  }
  return ia != 0 && ib != 0 && ia < ib;
}

bool TEditRun::ValidValue(TokenClass c, Integer value, Parts& q) const {
  switch (c) {
    case TokenClass::Day: {
      if (value < 1 || value > 31) return false;
      // A day too big for the month, when the day comes before the month in the format, moves to
      // the first month that holds it; for example, 31 picks January.
      if (value > MonthLength(q.year, q.month) && Before(TokenClass::Day, TokenClass::Month))
        for (Integer m = 1; m <= 12; ++m)
          if (MonthLength(q.year, m) >= value) {
            q.month = m;
            break;
          }
      // Day 29 of February in a non-leap year moves to the next leap year when the day comes
      // before the year in the format.
      if (value == 29 && q.month == 2 && InYearRange(q.year) && !IsLeapYear(static_cast<Word>(q.year)) &&
          Before(TokenClass::Day, TokenClass::Year))
        q.year = NextLeapYear(q.year);
      q.day = value;
      return MonthLength(q.year, q.month) >= value && InRange(PartsDate(q));
    }
    case TokenClass::Month: {
      if (value < 1 || value > 12) return false;
      // Month 2 with day 29 in a non-leap year moves to the next leap year when the month comes
      // before the year in the format.
      if (q.day == 29 && value == 2 && InYearRange(q.year) && !IsLeapYear(static_cast<Word>(q.year)) &&
          Before(TokenClass::Month, TokenClass::Year))
        q.year = NextLeapYear(q.year);
      q.month = value;
      q.day = std::min(q.day, MonthLength(q.year, q.month));
      return InYearRange(q.year) && InRange(PartsDate(q));
    }
    // A twelve-hour segment takes 0 through 12.
    case TokenClass::Hour: return value >= 0 && (seg.TwelveHour ? value <= 12 : value < 24);
    case TokenClass::Minute:
    case TokenClass::Second: return value >= 0 && value < 60;
    case TokenClass::Year: {
      const Integer year = seg.Token == u"yy" ? qxCompleteTwoDigitYear(value, ed.FSettings.Epoch) : value;
      TDateTime date = 0;
      if (!EncodeParts(year, q.month, q.day, date)) return false;
      // A "yy" year must only fall inside the range. A full year must be nonzero and not before
      // MinDay, and is tested against MaxDate only when MaxDate is set.
      if (seg.Token == u"yy") return InRange(date);
      return year != 0 && date >= MinDay() && (ed.FSettings.MaxDate == 0 || date <= std::trunc(ed.FSettings.MaxDate));
    }
    default: return false;
  }
}

// A digit typed into the current segment: the segment's value so far, or
// -1 when the digit is refused.
Integer TEditRun::TypeDigit(Integer digit) {
  // Named months, day names, AM/PM and unknown segments take no digits.
  if (cls == TokenClass::None || cls == TokenClass::AmPm || cls == TokenClass::DayName ||
      (cls == TokenClass::Month && seg.Token.size() > 2))
    return -1;
  const String text = host.GetText();
  Integer selStart = 0, selLength = 0;
  host.GetSelection(selStart, selLength);
  // Holds the selection inside the text, so the substr and ReplaceText calls below stay in bounds.
  selStart = std::clamp(selStart, 0, static_cast<Integer>(text.size()));
  selLength = std::clamp(selLength, 0, static_cast<Integer>(text.size()) - selStart);
  const Integer start = std::min(seg.Start, static_cast<Integer>(text.size()));
  auto digitAt = [&](Integer i) {
    return i >= 0 && i < static_cast<Integer>(text.size()) && text[i] >= u'0' && text[i] <= u'9' ? text[i] - u'0' : -1;
  };
  // ValidValue works on a copy, so p changes only when the value is accepted, along with any month
  // or year ValidValue moved.
  auto accept = [&](Integer value) {
    Parts q = p;
    if (!ValidValue(cls, value, q)) return false;
    p = q;
    return true;
  };
  if (seg.Token == u"yyyy") {
    // The count of year digits already typed, taken as how far the caret is past the segment start
    // (at most 3).
    const Integer typed = std::clamp(selStart - start, 0, 3);
    if (typed == 3) {
      Integer year = 0;
      for (Integer i = 0; i < 3; ++i) {
        const Integer d = digitAt(start + i);
        if (d < 0) return -1;
        year = year * 10 + d;
      }
      // Example: "202" in the text plus the digit 4 gives 2024. An all-zero year falls back to the
      // year of the old value.
      year = year * 10 + digit;
      if (year == 0) {
        Parts old;
        if (!Decode(host.GetOldDateTime(), old)) return -1;
        year = old.year;
      }
      if (!accept(year)) return -1;
      p.year = year;
      ComposeParts();
      Select();
      return year;
    }
    String typedText = text.substr(start, typed);
    for (Char c : typedText)
      if (c < u'0' || c > u'9') return -1;
    typedText.push_back(static_cast<Char>(u'0' + digit));
    Integer number = 0;
    for (Char c : typedText) number = number * 10 + (c - u'0');
    const Integer end = std::max(start + typed, selStart + selLength);
    const Integer from = start + typed;
    // Writes the new digit at the caret, over any selection, and keeps the entry open with the
    // number so far.
    host.ReplaceText(from, std::min(end, static_cast<Integer>(text.size())) - from, typedText.substr(typed));
    host.ShowCaret(true);
    ed.FInDigitEdit = true;
    return number;
  }
  if (selStart == start + 1) {
    const Integer first = digitAt(start);
    // Second digit of a two-digit segment; for example, '1' in the text then 2 gives 12.
    const Integer value = first < 0 ? -1 : first * 10 + digit;
    if (value < 0 || !accept(value)) return -1;
    switch (cls) {
      case TokenClass::Day: p.day = value; break;
      case TokenClass::Month: p.month = value; break;
      case TokenClass::Year: p.year = qxCompleteTwoDigitYear(value, ed.FSettings.Epoch); break;
      case TokenClass::Hour: p.hour = AdjustHourForAmPm(p.hour, value); break;
      case TokenClass::Minute: p.minute = value; break;
      case TokenClass::Second: p.second = value; break;
      default: break;
    }
    ComposeParts();
    Refresh();
    if (!AdvancesAfterDigit()) Select();
    return value;
  }
  // A first digit that could still start a two-digit value opens an entry: day 3 or less, month 1
  // or less, hour 2 or less (1 or less on a twelve-hour clock), minute or second 5 or less. Years
  // always open one.
  Integer threshold = 9;
  switch (cls) {
    case TokenClass::Day: threshold = 3; break;
    case TokenClass::Month: threshold = 1; break;
    case TokenClass::Hour: threshold = seg.TwelveHour ? 1 : 2; break;
    case TokenClass::Minute:
    case TokenClass::Second: threshold = 5; break;
    default: break;
  }
  if (cls == TokenClass::Year || digit <= threshold) {
    if (cls == TokenClass::Year) {
      TDateTime last = 0;
      // A first year digit is refused when the last day of the decade it starts ends before
      // MinDate.
      const Integer decadeEnd = qxCompleteTwoDigitYear(digit * 10, ed.FSettings.Epoch) + 9;
      if (ed.FSettings.MinDate != 0 && EncodeParts(decadeEnd, 12, 31, last) && last < std::trunc(ed.FSettings.MinDate))
        return -1;
    }
    host.ReplaceText(selStart, selLength, String(1, static_cast<Char>(u'0' + digit)));
    host.ShowCaret(true);
    ed.FInDigitEdit = true;
    return digit;
  }
  if (!accept(digit)) return -1;
  // A larger digit finishes the segment at once; for example, day 4 shows as "04" in a
  // two-character token.
  String shown = seg.Token.size() == 2 ? String(u"0") : String();
  shown.push_back(static_cast<Char>(u'0' + digit));
  const Integer end = std::min(start + seg.Length, static_cast<Integer>(text.size()));
  host.SetText(text.substr(0, start) + shown + text.substr(end));
  if (!AdvancesAfterDigit()) host.SetSelection(start, static_cast<Integer>(shown.size()));
  return digit;
}

// ---- digit entry, click ----

void TEditRun::CommitDigitEdit() {
  // Nothing is done while the calendar is dropped down or no entry is open. Otherwise the flag is
  // dropped before anything else.
  if (host.IsCalendarDown() || !ed.FInDigitEdit) return;
  ed.FInDigitEdit = false;
  if (!ReadParts() || !LocateCurrent()) return;
  const bool numeric = cls == TokenClass::Day || cls == TokenClass::Hour || cls == TokenClass::Minute ||
                       cls == TokenClass::Second || cls == TokenClass::Year ||
                       (cls == TokenClass::Month && seg.Token.size() <= 2);
  if (numeric) {
    const String text = host.GetText();
    Integer caret = 0, length = 0;
    host.GetSelection(caret, length);
    const Integer start = seg.Start;
    auto digitAt = [&](Integer i) {
      return i >= 0 && i < static_cast<Integer>(text.size()) && text[i] >= u'0' && text[i] <= u'9' ? text[i] - u'0'
                                                                                                   : -1;
    };
    // One digit typed into a two-digit segment: that digit becomes the value. A lone 0 for a day
    // or month is ignored.
    if (seg.Token != u"yyyy" && caret != start) {
      const Integer d = digitAt(start);
      if (d >= 0) {
        switch (cls) {
          case TokenClass::Day:
            if (d != 0) p.day = d;
            break;
          case TokenClass::Month:
            if (d != 0) p.month = d;
            break;
          case TokenClass::Hour: p.hour = AdjustHourForAmPm(p.hour, d); break;
          case TokenClass::Year: p.year = qxCompleteTwoDigitYear(d, ed.FSettings.Epoch); break;
          case TokenClass::Minute: p.minute = d; break;
          case TokenClass::Second: p.second = d; break;
          default: break;
        }
        ComposeParts();
      }
    } else {
      // For "yyyy" (or a caret still at the start), the digits before the caret decide the year.
      // One or two digits are completed with Epoch, three are taken literally unless 0, and none
      // give Epoch's completion of 0.
      const Integer typed = caret - start;
      Integer number = 0;
      bool digits = typed >= 0 && typed <= 3;
      for (Integer i = 0; digits && i < typed; ++i) {
        const Integer d = digitAt(start + i);
        if (d < 0) digits = false;
        else number = number * 10 + d;
      }
      if (digits) {
        if (typed == 1 || typed == 2) {
          p.year = qxCompleteTwoDigitYear(number, ed.FSettings.Epoch);
        } else if (typed == 3) {
          if (number != 0) p.year = number;
        } else if (cls == TokenClass::Year) {
          p.year = qxCompleteTwoDigitYear(0, ed.FSettings.Epoch);
        } else if (cls == TokenClass::Minute) {
          p.minute = 0;
        } else if (cls == TokenClass::Second) {
          p.second = 0;
        }
        ComposeParts();
      }
    }
  }
  // Re-rendering, selecting and marking the edit run even when the segment was not numeric.
  Refresh();
  Select();
  host.SetEditModified(true);
}

void TEditRun::ClickAt(Integer x, TDateTime value, const std::function<Integer(StringView)>& width) {
  // A pending value from an unfinished date entry is stored first. Otherwise any open entry is
  // closed from its digits.
  if (ed.CurrentDigitEditDateTime != 0) {
    StoreValue(ed.CurrentDigitEditDateTime);
    ed.CurrentDigitEditDateTime = 0;
    ed.FInDigitEdit = false;
    Refresh();
  } else if (ed.FInDigitEdit) {
    CommitDigitEdit();
  }
  // With the calendar dropped down, the value passed in decides the segments instead of the stored
  // one.
  const TDateTime shown = host.IsCalendarDown() ? value : host.GetDateTime();
  const String text = host.GetText();
  const bool form = model.IsDefaultDateTimeForm();
  for (Integer k = 1;; ++k) {
    TqxDTSegment s;
    if (!Locate(k, shown, s)) break;
    // Stops at the first segment that reaches the text's end, or whose own text measures wider
    // than x with width. In the default form it also stops at a segment as long as the whole text.
    // If nothing matches, FPos stays.
    if (s.Start + s.Length >= static_cast<Integer>(text.size()) || width(s.Text) > x ||
        (form && s.Text.size() >= text.size())) {
      ed.FPos = k;
      break;
    }
  }
  SelectSegment(shown);
}

}  // namespace qxedits

using qxedits::TEditRun;

// Each call builds a new TEditRun, so nothing from one call's run carries into the next.
void TqxDTSegmentEditor::KeyDown(Word& Key, TShiftState Shift) { TEditRun(*this).KeyDown(Key, Shift); }
void TqxDTSegmentEditor::CommitDigitEdit() { TEditRun(*this).CommitDigitEdit(); }
void TqxDTSegmentEditor::SelectSegment(TDateTime Value) { TEditRun(*this).SelectSegment(Value); }
void TqxDTSegmentEditor::SelectSegment() { SelectSegment(host_.GetDateTime()); }
void TqxDTSegmentEditor::ComposeDateTime(Integer Year, Integer Month, Integer Day, Integer Hour, Integer Minute,
                                         Integer Second, Integer MSec) {
  TEditRun(*this).Compose(Year, Month, Day, Hour, Minute, Second, MSec);
}
void TqxDTSegmentEditor::ClickAt(Integer X, TDateTime Value, const std::function<Integer(StringView)>& TextWidth) {
  TEditRun(*this).ClickAt(X, Value, TextWidth);
}
void TqxDTSegmentEditor::SetSettings(const TqxDTEditSettings& Value) {
  FSettings = Value;
  // A pending value is one within the range: the control writes it as it
  // stands when the entry is left unfinished.
  const TDateTime day = std::trunc(CurrentDigitEditDateTime);
  if (day < std::trunc(EffectiveMin()) || day > std::trunc(EffectiveMax())) CurrentDigitEditDateTime = 0;
}
// A MinDate of 0 counts as unset, giving the lower bound 1899-12-31.
TDateTime TqxDTSegmentEditor::EffectiveMin() const {
  return FSettings.MinDate != 0 ? FSettings.MinDate : EncodeDate(1899, 12, 31);
}
// A MaxDate of 0 counts as unset, giving the upper bound 9999-12-31.
TDateTime TqxDTSegmentEditor::EffectiveMax() const {
  return FSettings.MaxDate != 0 ? FSettings.MaxDate : EncodeDate(9999, 12, 31);
}
