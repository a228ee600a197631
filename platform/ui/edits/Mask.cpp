// Edit masks and TCustomMaskEdit.
#include "platform/ui/Mask.h"

#include <algorithm>

#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Utf16.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Forms.h"
#include "platform/ui/clipboard/ClipboardText.h"

// Turns edit mask strings into a list of literal, required and optional positions, and uses that
// list to convert between a plain value and a mask-shaped edit text that holds the literals and
// blank characters. TCustomMaskEdit stores the edit text in its base edit control and re-parses
// editMask_ on each call. It intercepts arrow, Home/End, delete and character keys, plus cut,
// clear and paste, so that typing only fills non-literal positions. When focus arrives, oldValue_
// records the text so Escape can restore it. Exit or Enter runs validation, and maskState_'s
// msReEnter flag makes the refocus after a failed check keep that recorded value.
IMPLEMENT_CLASS(EDBEditError, Exception)

namespace {

enum class TPosKind { Literal, Required, Optional };
enum class TCase { None, Upper, Lower };

struct TMaskPos {
  TPosKind Kind = TPosKind::Literal;
  Char Ch = 0;  // the literal, or the mask character
  TCase Case = TCase::None;
};

// One mask after parsing. Pos holds one entry per edit text character, literals included. Save
// says whether those literals belong to the value Text returns. Blank fills unfilled positions in
// the edit text.
struct TParsedMask {
  std::vector<TMaskPos> Pos;
  bool Reverse = false;
  bool Save = true;
  Char Blank = DefaultBlank;
  bool Masked() const { return !Pos.empty(); }
  Integer Size() const { return static_cast<Integer>(Pos.size()); }
  bool Literal(Integer i) const { return Pos[static_cast<std::size_t>(i)].Kind == TPosKind::Literal; }
};

// Reads directives and positions up to the first field separator. The save field comes after it,
// then the blank field. When a field is missing, its default stays.
TParsedMask Parse(const TEditMask& m) {
  TParsedMask out;
  const TFormatSettings& fs = FormatSettings();
  std::size_t i = 0, n = m.size();
  TCase cs = TCase::None;
  for (; i < n; ++i) {
    Char c = m[i];
    if (c == MaskFieldSeparator) break;
    TMaskPos p;
    // Case directives apply to every position that follows them, escaped literals included, until
    // another case directive changes them.
    p.Case = cs;
    switch (c) {
      case mDirLiteral:
        if (i + 1 >= n) continue;  // a trailing escape escapes nothing
        p.Ch = m[++i];
        break;
      case mDirReverse:
        out.Reverse = true;
        continue;
      case mDirUpperCase:
        cs = TCase::Upper;
        continue;
      case mDirLowerCase:
        // A lower-case directive followed directly by an upper-case one cancels case conversion
        // instead of setting lower case.
        if (i + 1 < n && m[i + 1] == mDirUpperCase) {
          cs = TCase::None;
          ++i;
        } else {
          cs = TCase::Lower;
        }
        continue;
      case mMskTimeSeparator: p.Ch = fs.TimeSeparator; break;
      case mMskDateSeparator: p.Ch = fs.DateSeparator; break;
      case mMskSpace: p.Ch = u' '; break;
      case mMskAlpha:
      case mMskAlphaNum:
      case mMskAscii:
      case mMskNumeric:
        p.Kind = TPosKind::Required;
        p.Ch = c;
        break;
      case mMskAlphaOpt:
      case mMskAlphaNumOpt:
      case mMskAsciiOpt:
      case mMskNumericOpt:
      case mMskNumSymOpt:
        p.Kind = TPosKind::Optional;
        p.Ch = c;
        break;
      default:
        p.Ch = c;
        break;
    }
    out.Pos.push_back(p);
  }
  // The save field, then the blank field.
  if (i < n) {
    ++i;
    // Any save field character other than MaskNoSave keeps Save true. Only the field's first
    // character is read, and the loop below skips the rest.
    if (i < n && m[i] != MaskFieldSeparator) out.Save = m[i] != MaskNoSave;
    while (i < n && m[i] != MaskFieldSeparator) ++i;
    if (i < n) {
      ++i;
      if (i < n) out.Blank = m[i];
    }
  }
  return out;
}

// ASCII letters are tested directly. Lone surrogate halves are rejected, and the listed ranges are
// accepted outright. Any other character counts as a letter when its upper and lower case forms
// differ or it lies in the 0xC0 to 0x24F range.
bool IsLetter(Char c) {
  if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return true;
  if (c < 0x80) return false;
  if (IsSurrogate(c)) return false;
  if ((c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x3040 && c <= 0x30FF) ||
      (c >= 0xAC00 && c <= 0xD7AF))
    return true;
  if (c == 0xD7 || c == 0xF7) return false;
  String s(1, c);
  return AnsiUpperCase(s) != AnsiLowerCase(s) || (c >= 0xC0 && c <= 0x24F);
}
bool IsDigit(Char c) { return c >= u'0' && c <= u'9'; }

// The character as a position takes it (case converted), or 0 when it
// does not fit.
Char Fit(const TMaskPos& p, Char c) {
  // Control characters never fit, whatever the position. Case conversion happens before the class
  // test, so a lower-case letter typed at an upper-case position is stored converted.
  if (c < 32) return 0;
  if (p.Case == TCase::Upper) c = AnsiUpperCase(String(1, c))[0];
  else if (p.Case == TCase::Lower) c = AnsiLowerCase(String(1, c))[0];
  switch (p.Ch) {
    case mMskNumeric:
    case mMskNumericOpt: return IsDigit(c) ? c : 0;
    case mMskNumSymOpt: return IsDigit(c) || c == u'+' || c == u'-' ? c : 0;
    case mMskAlpha:
    case mMskAlphaOpt: return IsLetter(c) ? c : 0;
    case mMskAlphaNum:
    case mMskAlphaNumOpt: return IsLetter(c) || IsDigit(c) ? c : 0;
    // Literals, the ASCII classes and any other mask character accept every character not below
    // 32.
    default: return c;
  }
}

// The edit text for a value as Text gives it.
String EditFromText(const TParsedMask& m, const String& v) {
  Integer n = m.Size();
  // Unfilled positions start as Blank. The loop below overwrites the literal positions, so the
  // value only fills the rest.
  String out(static_cast<std::size_t>(n), m.Blank);
  auto place = [&](Integer i, Char c) {
    const TMaskPos& p = m.Pos[static_cast<std::size_t>(i)];
    // Spaces and blanks in the value leave the position blank, and characters that do not fit are
    // dropped, so the value cannot shift later characters.
    if (c == u' ' || c == m.Blank) return;
    if (Char f = Fit(p, c)) out[static_cast<std::size_t>(i)] = f;
  };
  for (Integer i = 0; i < n; ++i)
    if (m.Literal(i)) out[static_cast<std::size_t>(i)] = m.Pos[static_cast<std::size_t>(i)].Ch;
  Integer len = static_cast<Integer>(v.size());
  if (m.Save) {
    // With Save the value lines up position for position, literals included. Reverse right-aligns
    // a short value: n=5, len=3 gives shift 2, so positions 2 to 4 read v[0] to v[2].
    Integer shift = (m.Reverse && len < n) ? n - len : 0;
    for (Integer i = 0; i < n; ++i) {
      Integer k = i - shift;
      if (m.Literal(i) || k < 0 || k >= len) continue;
      place(i, v[static_cast<std::size_t>(k)]);
    }
    return out;
  }
  // Without Save the value holds only typed characters, so they go into the non-literal slots in
  // order. Slots {0,1,3,4} with "abc" fill 0, 1 and 3; reversed, they fill 4, 3 and 1 with c, b
  // and a.
  std::vector<Integer> slots;
  for (Integer i = 0; i < n; ++i)
    if (!m.Literal(i)) slots.push_back(i);
  Integer s = static_cast<Integer>(slots.size());
  if (m.Reverse) {
    // Right-aligned: the value's last character in the last position.
    for (Integer k = 0; k < std::min(s, len); ++k)
      place(slots[static_cast<std::size_t>(s - 1 - k)], v[static_cast<std::size_t>(len - 1 - k)]);
  } else {
    for (Integer k = 0; k < std::min(s, len); ++k) place(slots[static_cast<std::size_t>(k)], v[static_cast<std::size_t>(k)]);
  }
  return out;
}

// Inverse of EditFromText. Blanks become spaces. With Save the edit text is padded to the mask
// size and kept whole, literals included.
String TextFromEdit(const TParsedMask& m, const String& e) {
  Integer n = m.Size();
  String out;
  if (m.Save) {
    out = e;
    if (static_cast<Integer>(out.size()) < n) out.resize(static_cast<std::size_t>(n), m.Blank);
    for (Integer i = 0; i < static_cast<Integer>(out.size()) && i < n; ++i)
      if (!m.Literal(i) && out[static_cast<std::size_t>(i)] == m.Blank) out[static_cast<std::size_t>(i)] = u' ';
    return out;
  }
  // Without Save only non-literal positions are collected. Trailing spaces are trimmed, or leading
  // ones for Reverse, so a right-aligned value comes back without its padding.
  for (Integer i = 0; i < n; ++i) {
    if (m.Literal(i)) continue;
    Char c = i < static_cast<Integer>(e.size()) ? e[static_cast<std::size_t>(i)] : m.Blank;
    out += c == m.Blank ? u' ' : c;
  }
  if (m.Reverse) {
    std::size_t f = out.find_first_not_of(u' ');
    out.erase(0, f == String::npos ? out.size() : f);
  } else {
    std::size_t l = out.find_last_not_of(u' ');
    out.resize(l == String::npos ? 0 : l + 1);
  }
  return out;
}

}  // namespace

bool MaskGetMaskSave(const TEditMask& EditMask) { return Parse(EditMask).Save; }
Char MaskGetMaskBlank(const TEditMask& EditMask) { return Parse(EditMask).Blank; }
// Counts every position, literals included, so it equals the edit text length.
Integer MaskGetMaxChars(const TEditMask& EditMask) { return Parse(EditMask).Size(); }

String FormatMaskText(const TEditMask& EditMask, const String& Value) {
  TParsedMask m = Parse(EditMask);
  if (!m.Masked()) return Value;
  // Formatting for display shows unfilled positions as spaces, whatever blank character the mask
  // names.
  m.Blank = u' ';
  return EditFromText(m, Value);
}

// ---- TCustomMaskEdit -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TCustomMaskEdit)
  MESSAGE_HANDLER(CM_ENTER, CMEnter)
  MESSAGE_HANDLER(CM_EXIT, CMExit)
  MESSAGE_HANDLER(WM_CUT, WMCut)
  MESSAGE_HANDLER(WM_PASTE, WMPaste)
  MESSAGE_HANDLER(WM_CLEAR, WMClear)
  MESSAGE_HANDLER(WM_SETFOCUS, WMSetFocus)
  MESSAGE_HANDLER(WM_LBUTTONUP, WMLButtonUp)
END_MESSAGE_MAP

TCustomMaskEdit::TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

// Converts the current value to the new mask, sets maxChars_, the msMasked state and the max
// length, then writes the edit text. The Modified flag is saved and restored, so changing the mask
// does not count as an edit.
void TCustomMaskEdit::SetEditMask(const TEditMask& V) {
  if (V == editMask_) return;
  // The value goes over to the new mask: the characters typed (without the
  // old mask's literals), or the whole text when there was no mask.
  TParsedMask old = Parse(editMask_);
  String oldText = GetText();
  if (old.Masked()) {
    // Forcing Save off extracts only the typed characters, so the old mask's literals do not spill
    // into the new positions.
    old.Save = false;
    oldText = TextFromEdit(old, EditText());
  }
  editMask_ = V;
  TParsedMask m = Parse(editMask_);
  maxChars_ = m.Size();
  if (m.Masked()) maskState_ += TMaskedStateItem::msMasked;
  else maskState_ -= TMaskedStateItem::msMasked;
  DoSetMaxLength(maxLength_);
  String edit = oldText;
  if (m.Masked()) {
    TParsedMask taking = m;
    // Between two masks the typed characters go into the new mask's slots in order. Unmasked text
    // keeps the new mask's own Save rule.
    if (old.Masked()) taking.Save = false;
    edit = EditFromText(taking, oldText);
  }
  bool modified = Modified();
  SetEditText(edit);
  SetModified(modified);
}

TMaskedText TCustomMaskEdit::EditText() { return TCustomEdit::GetText(); }

void TCustomMaskEdit::SetEditText(const TMaskedText& V) {
  // Setting an equal text is skipped. Otherwise the caret is reshaped into the one-character
  // selection the masked editor uses.
  if (EditText() == V) return;
  SetTextBuf(V.c_str());
  CheckCursor();
}

String TCustomMaskEdit::GetText() {
  if (!IsMasked()) return TCustomEdit::GetText();
  return TextFromEdit(Parse(editMask_), EditText());
}

void TCustomMaskEdit::SetText(const String& V) {
  if (!IsMasked()) {
    TCustomEdit::SetText(V);
    return;
  }
  SetEditText(EditFromText(Parse(editMask_), V));
}

bool TCustomMaskEdit::EditCanModify() { return true; }

// Restores the text recorded by CMEnter, but only when something was changed since.
void TCustomMaskEdit::Reset() {
  if (!Modified()) return;
  SetEditText(oldValue_);
  SetModified(false);
}

// Returns false and sets Pos to the first failing non-literal position. A required position fails
// when blank or when its character does not fit, and an optional one fails only when a non-blank
// character does not fit. Positions past Value's end count as blank.
bool TCustomMaskEdit::Validate(const String& Value, Integer& Pos) {
  TParsedMask m = Parse(editMask_);
  for (Integer i = 0; i < m.Size(); ++i) {
    const TMaskPos& p = m.Pos[static_cast<std::size_t>(i)];
    if (p.Kind == TPosKind::Literal) continue;
    Char c = i < static_cast<Integer>(Value.size()) ? Value[static_cast<std::size_t>(i)] : m.Blank;
    bool blank = c == m.Blank || c == u' ';
    if ((p.Kind == TPosKind::Required && (blank || !Fit(p, c))) || (!blank && !Fit(p, c))) {
      Pos = i;
      return false;
    }
  }
  Pos = 0;
  return true;
}

void TCustomMaskEdit::ValidateError() {
  MessageBeep(0);
  // Throws, so callers stop at this call.
  throw EDBEditError(u"Invalid input value.  Use escape key to abandon changes");
}

void TCustomMaskEdit::ValidateEdit() {
  String s = EditText();
  // Validation runs only for masked, modified text.
  if (!IsMasked() || !Modified()) return;
  Integer pos = 0;
  if (Validate(s, pos)) return;
  if (!ComponentState().Contains(TComponentStateItem::csDesigning)) {
    // msReEnter tells CMEnter that the next focus arrival is this refocus, so oldValue_ survives
    // and Escape still restores the value from before editing.
    maskState_ += TMaskedStateItem::msReEnter;
    SetFocus();
  }
  SetCursor(pos);
  ValidateError();
}

void TCustomMaskEdit::DoSetMaxLength(Integer Value) {
  // A masked edit's length limit is the count of mask positions, whatever Value asks for.
  if (IsMasked()) TCustomEdit::DoSetMaxLength(maxChars_);
  else TCustomEdit::DoSetMaxLength(Value);
}

void TCustomMaskEdit::GetSel(Integer& Start, Integer& Stop) {
  DWORD s = 0, e = 0;
  SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  Start = static_cast<Integer>(s);
  Stop = static_cast<Integer>(e);
}

void TCustomMaskEdit::SetSel(Integer Start, Integer Stop) {
  // Start may be greater than Stop. Shift+Home relies on this to keep the selection anchored at
  // its old end.
  SendMessageW(Handle(), EM_SETSEL, static_cast<WPARAM>(Start), Stop);
}

void TCustomMaskEdit::SetCursor(Integer Pos) {
  if (!HandleAllocated()) return;
  Integer len = static_cast<Integer>(EditText().size());
  Pos = std::clamp(Pos, 0, len);
  settingCursor_ = true;
  // A caret inside the text is shown as a one-character selection over the position that typing
  // replaces. At the end of the text it is an empty selection.
  if (Pos < len) SetSel(Pos, Pos + 1);
  else SetSel(Pos, Pos);
  settingCursor_ = false;
}

void TCustomMaskEdit::CheckCursor() {
  if (!HandleAllocated() || !IsMasked()) return;
  Integer s = 0, e = 0;
  GetSel(s, e);
  // Only an empty caret is reshaped, so selections the user made are left alone.
  if (s == e) SetCursor(s);
}

void TCustomMaskEdit::ReplacePositions(Integer Start, const String& Chars) {
  SetSel(Start, Start + static_cast<Integer>(Chars.size()));
  // The range is exactly as long as Chars, so the text keeps its length. The TRUE argument lets
  // the replacement be undone.
  SendMessageW(handle_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Chars.c_str()));
}

void TCustomMaskEdit::ArrowKeys(Word Key, TShiftState Shift) {
  // Ctrl and Shift arrows are left to the base edit control's own selection handling.
  if (Shift.Contains(ssCtrl) || Shift.Contains(ssShift)) return;
  TParsedMask m = Parse(editMask_);
  Integer s = 0, e = 0;
  GetSel(s, e);
  Integer n = m.Size();
  if (Key == VK_LEFT) {
    // The caret may stand past the mask's positions (an edit text set
    // longer than the mask): it steps back onto the last one.
    Integer p = std::min((e - s > 1) ? s : s - 1, n - 1);
    while (p >= 0 && m.Literal(p)) --p;
    // No non-literal position before the caret, so the first one in the mask is chosen instead.
    if (p < 0) {
      p = 0;
      while (p < n && m.Literal(p)) ++p;
    }
    SetCursor(p);
  } else {
    // From a wider selection the step goes to the position after its end. Otherwise it goes to the
    // one after the caret.
    Integer p = (e - s > 1) ? e - 1 : s;
    ++p;
    while (p < n && m.Literal(p)) ++p;
    SetCursor(p);
  }
}

void TCustomMaskEdit::HomeEndKeys(Word Key, TShiftState Shift) {
  TParsedMask m = Parse(editMask_);
  Integer s = 0, e = 0;
  GetSel(s, e);
  Integer n = m.Size();
  if (Shift.Contains(ssShift)) {
    // Shift extends from the current selection's far end toward the start or the end of the mask.
    if (Key == VK_HOME) SetSel(e, 0);
    else SetSel(s, n);
    return;
  }
  if (Key == VK_HOME) {
    Integer p = 0;
    while (p < n && m.Literal(p)) ++p;
    SetCursor(p);
  } else {
    SetCursor(n);
  }
}

void TCustomMaskEdit::DeleteKeys(Word Key) {
  if (ReadOnly()) return;
  TParsedMask m = Parse(editMask_);
  String text = EditText();
  // Only positions that exist in both the mask and the text can be blanked.
  Integer n = std::min<Integer>(m.Size(), static_cast<Integer>(text.size()));
  Integer s = 0, e = 0;
  GetSel(s, e);
  // A one-character selection is the caret as SetCursor shows it, so it counts as no selection.
  // Backspace picks the nearest non-literal before it, and Delete picks the nearest at or after
  // it.
  if (e - s <= 1) {
    if (Key == VK_BACK) {
      Integer p = std::min(s, n) - 1;
      while (p >= 0 && m.Literal(p)) --p;
      if (p < 0) return;
      s = p;
      e = p + 1;
    } else {
      Integer p = s;
      while (p < n && m.Literal(p)) ++p;
      if (p >= n) return;
      s = p;
      e = p + 1;
    }
  }
  e = std::min(e, n);
  if (s >= e) return;
  // Literals in the range are copied back unchanged, and only typed positions turn to Blank, so
  // the text keeps its shape.
  String blanks = text.substr(static_cast<std::size_t>(s), static_cast<std::size_t>(e - s));
  for (Integer i = s; i < e; ++i)
    if (!m.Literal(i)) blanks[static_cast<std::size_t>(i - s)] = m.Blank;
  ReplacePositions(s, blanks);
  SetCursor(s);
}

void TCustomMaskEdit::CharKey(Char C) {
  TParsedMask m = Parse(editMask_);
  Integer n = m.Size();
  String text = EditText();
  Integer s = 0, e = 0;
  GetSel(s, e);
  // A text that lost its shape (set as it is) gets the mask's shape back.
  if (static_cast<Integer>(text.size()) != n) {
    SetEditText(EditFromText(m, TextFromEdit(m, text)));
    // Rewriting the text moves the caret, so the selection read earlier is put back.
    SetSel(s, e);
  }
  if (e - s > 1) {
    // A wider selection is blanked first; typing goes to its start.
    DeleteKeys(VK_DELETE);
  }
  Integer p = s;
  // Typing a literal steps over it.
  if (p < n && m.Literal(p) && m.Pos[static_cast<std::size_t>(p)].Ch == C) {
    ++p;
    while (p < n && m.Literal(p)) ++p;
    SetCursor(p);
    return;
  }
  while (p < n && m.Literal(p)) ++p;
  // Beeps when the caret is past every non-literal position, which means the mask is full.
  if (p >= n) {
    MessageBeep(0);
    return;
  }
  Char f = Fit(m.Pos[static_cast<std::size_t>(p)], C);
  if (!f) {
    MessageBeep(0);
    return;
  }
  // Overwrites one position, then moves the caret past any literals that follow.
  ReplacePositions(p, String(1, f));
  ++p;
  while (p < n && m.Literal(p)) ++p;
  SetCursor(p);
}

void TCustomMaskEdit::KeyDown(Word& Key, TShiftState Shift) {
  // settingCursor_ is true only while SetCursor is selecting, and then the base handler is
  // skipped.
  if (!settingCursor_) TCustomEdit::KeyDown(Key, Shift);
  if (!IsMasked() || Key == 0 || Shift.Contains(ssAlt)) return;
  switch (Key) {
    case VK_LEFT:
    case VK_RIGHT:
      ArrowKeys(Key, Shift);
      // Setting Key to 0 keeps the base control from moving the caret again. Ctrl and Shift arrows
      // keep their key for the base handling.
      if (!Shift.Contains(ssShift) && !Shift.Contains(ssCtrl)) Key = 0;
      return;
    case VK_UP:
    case VK_DOWN:
      Key = 0;
      return;
    case VK_HOME:
    case VK_END:
      HomeEndKeys(Key, Shift);
      Key = 0;
      return;
    case VK_DELETE:
    case VK_BACK:
      // Shift+Delete falls through to the base handling with its key kept.
      if (Key == VK_DELETE && Shift.Contains(ssShift)) break;
      if (EditCanModify()) DeleteKeys(Key);
      Key = 0;
      return;
    default:
      break;
  }
  CheckCursor();
}

void TCustomMaskEdit::KeyUp(Word& Key, TShiftState Shift) {
  // Ctrl+arrow moves are left to the base control. Afterwards the resulting empty caret is
  // reshaped.
  if (IsMasked() && Key != 0 && (Key == VK_LEFT || Key == VK_RIGHT) && Shift.Contains(ssCtrl)) CheckCursor();
  TCustomEdit::KeyUp(Key, Shift);
}

void TCustomMaskEdit::KeyPress(Char& Key) {
  TCustomEdit::KeyPress(Key);
  // The base handler runs first and may clear Key. The control codes listed here are passed on
  // untouched.
  if (!IsMasked() || Key == 0 || Key == 3 || Key == 22 || Key == 24) return;
  Char c = Key;
  // Clearing Key stops the base control from inserting the character itself, since CharKey places
  // it.
  Key = 0;
  if (c == 27) {
    Reset();
    return;
  }
  if (!EditCanModify() || ReadOnly()) return;
  if (c == 8) return;  // (Backspace was done on its key-down)
  if (c == 13) {
    ValidateEdit();
    return;
  }
  if (c < 32) return;
  // Only printable characters reach CharKey. Other control codes are swallowed.
  CharKey(c);
}

void TCustomMaskEdit::CMEnter(TCMEnter& Message) {
  if (IsMasked() && !ComponentState().Contains(TComponentStateItem::csDesigning)) {
    // On a refocus after failed validation, the recorded value and the inherited enter handling
    // are both skipped.
    if (!maskState_.Contains(TMaskedStateItem::msReEnter)) {
      oldValue_ = EditText();
      InheritedMessage(Message);
    }
    maskState_ -= TMaskedStateItem::msReEnter;
    CheckCursor();
    return;
  }
  InheritedMessage(Message);
}

void TCustomMaskEdit::CMExit(TCMExit& Message) {
  if (IsMasked() && !ComponentState().Contains(TComponentStateItem::csDesigning)) {
    // When validation throws, the inherited exit handling below is not reached.
    ValidateEdit();
    CheckCursor();
  }
  InheritedMessage(Message);
}

void TCustomMaskEdit::WMCut(TMessage& Message) {
  if (!IsMasked() || ReadOnly()) {
    InheritedMessage(Message);
    return;
  }
  // The selection is copied first, then blanked position by position instead of being removed.
  CopyToClipboard();
  DeleteKeys(VK_DELETE);
}

void TCustomMaskEdit::WMClear(TMessage& Message) {
  if (!IsMasked() || ReadOnly()) {
    InheritedMessage(Message);
    return;
  }
  DeleteKeys(VK_DELETE);
}

void TCustomMaskEdit::WMPaste(TMessage& Message) {
  if (!IsMasked() || ReadOnly()) {
    InheritedMessage(Message);
    return;
  }
  String value;
  if (!ui::GetClipboardText(handle_, value)) return;
  TParsedMask m = Parse(editMask_);
  Integer n = m.Size();
  Integer s = 0, e = 0;
  GetSel(s, e);
  String text = EditText();
  // A text whose length differs from the mask is reshaped first, so every index below is within
  // the text.
  if (static_cast<Integer>(text.size()) != n) text = EditFromText(m, TextFromEdit(m, text));
  // The selection is blanked, then the clipboard's characters go into the
  // positions from its start as if typed (those that do not fit are left out).
  for (Integer i = s; i < std::min(e, n); ++i)
    if (!m.Literal(i)) text[static_cast<std::size_t>(i)] = m.Blank;
  Integer p = s;
  for (Char c : value) {
    // A clipboard character equal to the literal at the current position steps over it. Characters
    // that fit no position are skipped without moving p.
    if (p < n && m.Literal(p) && m.Pos[static_cast<std::size_t>(p)].Ch == c) {
      ++p;
      continue;
    }
    while (p < n && m.Literal(p)) ++p;
    if (p >= n) break;
    if (Char f = Fit(m.Pos[static_cast<std::size_t>(p)], c)) {
      text[static_cast<std::size_t>(p)] = f;
      ++p;
    }
  }
  while (p < n && m.Literal(p)) ++p;
  // Everything from the selection start to the end is replaced, since pasting can change positions
  // past the selection.
  Integer start = std::min(s, n);
  ReplacePositions(start, text.substr(static_cast<std::size_t>(start)));
  SetCursor(p);
}

void TCustomMaskEdit::WMSetFocus(TMessage& Message) {
  InheritedMessage(Message);
  // The base focus handling can leave an empty caret, which is reshaped here.
  if (IsMasked()) CheckCursor();
}

void TCustomMaskEdit::WMLButtonUp(TWMMouse& Message) {
  InheritedMessage(Message);
  // Clicking places an empty caret, which becomes the one-character selection.
  if (IsMasked()) CheckCursor();
}
