// The plain editor's character, paste and lookup rules.
#include "gridlib/core/VynInplaceRules.h"

#include <algorithm>

#include "gridlib/render/VynUtil.h"
#include "platform/core/Locale.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Utf16.h"

namespace gridcore {

namespace {

using K = TEditorType;

// Backspace, Tab, Enter and Escape as character codes.
constexpr Char BS = 8, TAB = 9, CR = 13, ESC = 27;

bool IsDigit09(Char C) { return C >= u'0' && C <= u'9'; }

// Backspace, Tab, Enter, Escape and the digits: what the number kinds take.
bool IsNumberKey(Char C) { return C == BS || C == TAB || C == CR || C == ESC || IsDigit09(C); }

// Pulls the selection inside the text, so the checks below never index past it. For example, a
// text of length 5 with SelStart 7 and SelLength 3 becomes SelStart 5 and SelLength 0. SelStart is
// clamped first, so the upper bound n - SelStart is never negative.
void Clamp(StringView Text, Integer& SelStart, Integer& SelLength) {
  const Integer n = static_cast<Integer>(Text.size());
  SelStart = std::clamp(SelStart, 0, n);
  SelLength = std::clamp(SelLength, 0, n - SelStart);
}

// True when C survives replacing the selection. For example, with "1.5" and the "." selected
// (SelStart 1, SelLength 1), it returns false, so a typed separator may replace that one.
bool HasOutside(StringView Text, Char C, Integer SelStart, Integer SelLength) {
  for (Integer i = 0; i < static_cast<Integer>(Text.size()); ++i)
    if (Text[i] == C && (i < SelStart || i >= SelStart + SelLength)) return true;
  return false;
}

// Entered is the verdict's default. Beeped and Dropped both refuse, differ only in the beep, and
// pass MayAdvance through.
TCharVerdict Entered() { return {}; }
TCharVerdict Beeped(bool MayAdvance = true) { return {false, true, MayAdvance, false}; }
TCharVerdict Dropped(bool MayAdvance = true) { return {false, false, MayAdvance, false}; }

// The decimal separator is tested before the thousand separator and the minus sign. So when the
// locale uses ',' for decimals, ',' is taken as a decimal separator, not refused. A ',' or '.'
// that is neither separator falls through to the range check.
TCharVerdict FloatChar(Char Ch, StringView Text, Integer SelStart, Integer SelLength, bool Ctrl) {
  const bool candidate = IsNumberKey(Ch) || Ch == u',' || Ch == u'-' || Ch == u'.';
  // Ctrl lets the clipboard shortcuts through.
  if (!candidate) return Ctrl ? Entered() : Dropped();
  const TFormatSettings& fs = FormatSettings();
  if (Ch == fs.DecimalSeparator) {
    return HasOutside(Text, Ch, SelStart, SelLength) ? Dropped(false) : Entered();
  }
  // The thousand separator is never typed into a float cell.
  if (Ch == fs.ThousandSeparator) return Dropped(false);
  // A minus is entered at the start of a text with no minus, or over a selection that holds one.
  // For example, with "-5" fully selected, typing '-' replaces it.
  if (Ch == u'-') {
    const StringView sel = Text.substr(SelStart, SelLength);
    const bool atStart = SelStart == 0 && Text.find(u'-') == StringView::npos;
    return atStart || sel.find(u'-') != StringView::npos ? Entered() : Beeped(false);
  }
  // A character that makes the text a number no double holds (a zero
  // after the "1E20" a large value shows) is refused like a second
  // decimal separator.
  if (Ch >= 32 && FloatTextOutOfRange(ReplacedSelection(Text, SelStart, SelLength, StringView(&Ch, 1))))
    return Dropped(false);
  return Entered();
}

// Backspace and Enter always pass. A non-empty ValidChars overrides the set, and without it any
// character from 256 up is refused with a beep.
TCharVerdict ValidChar(Char Ch, StringView ValidChars, const TValidCharSet& Set) {
  if (Ch == BS || Ch == CR) return Entered();
  const bool ok = ValidChars.empty() ? Ch < 256 && Set.test(Ch) : ValidChars.find(Ch) != StringView::npos;
  return ok ? Entered() : Beeped();
}

// Surrogate halves and characters whose mapping is not exactly one character keep their original
// value.
Char MapOne(Char Ch, String (*Map)(StringView)) {
  if (IsSurrogate(Ch)) return Ch;
  const String s = Map(StringView(&Ch, 1));
  return s.size() == 1 ? s[0] : Ch;
}

}  // namespace

// These are the kinds TypedChar handles by case; any other kind falls to its default and is
// dropped silently.
bool HasCharRule(TEditorType Kind) {
  switch (Kind) {
    case K::edNormal:
    case K::edPassword:
    case K::edNumeric:
    case K::edPositiveNumeric:
    case K::edFloat:
    case K::edCapital:
    case K::edUpperCase:
    case K::edLowerCase:
    case K::edMixedCase:
    case K::edValidChars: return true;
    default: return false;
  }
}

bool IsTextKind(TEditorType Kind) {
  switch (Kind) {
    case K::edNormal:
    case K::edCapital:
    case K::edMixedCase:
    case K::edLowerCase:
    case K::edUpperCase:
    case K::edValidChars: return true;
    default: return false;
  }
}

// Ch is in and out: the upper and lower case kinds rewrite it in place. edMixedCase leaves Ch
// alone and is the only kind whose verdict sets the last flag.
TCharVerdict TypedChar(TEditorType Kind, Char& Ch, StringView Text, Integer SelStart, Integer SelLength, bool Ctrl,
                       StringView ValidChars, const TValidCharSet& ValidCharSet) {
  Clamp(Text, SelStart, SelLength);
  switch (Kind) {
    case K::edNormal:
    case K::edPassword: return Entered();
    case K::edNumeric:
      if (IsNumberKey(Ch)) return Entered();
      if (Ch == u'-' && SelStart == 0 && Text.find(u'-') == StringView::npos) return Entered();
      return Beeped();
    case K::edPositiveNumeric: return IsNumberKey(Ch) ? Entered() : Beeped();
    case K::edFloat: return FloatChar(Ch, Text, SelStart, SelLength, Ctrl);
    case K::edCapital:
    case K::edUpperCase: Ch = MapOne(Ch, &AnsiUpperCase); return Entered();
    case K::edLowerCase: Ch = MapOne(Ch, &AnsiLowerCase); return Entered();
    case K::edMixedCase: return {true, false, true, true};
    case K::edValidChars: return ValidChar(Ch, ValidChars, ValidCharSet);
    default: return Dropped();
  }
}

// V is taken by value, so trimming it stays local. Out is written only when the outcome is Pasted.
// The case kinds recase the whole resulting text, not just the pasted part.
TPasteOutcome PasteText(TEditorType Kind, String V, StringView Text, Integer SelStart, Integer SelLength,
                        Integer LengthLimit, StringView ValidChars, TPasteResult& Out) {
  Clamp(Text, SelStart, SelLength);
  if (LengthLimit > 0 && static_cast<Integer>(V.size()) > LengthLimit) return TPasteOutcome::TooLong;
  // One line pasted from a spreadsheet arrives with its line break.
  const std::size_t br = V.find(u"\r\n");
  // Only a line break that is both the first "\r\n" and the very end is cut. "12\r\n" becomes
  // "12", but "a\r\nb\r\n" stays whole.
  if (br != String::npos && br + 2 == V.size()) V.resize(br);
  String n = ReplacedSelection(Text, SelStart, SelLength, V);
  if (LengthLimit > 0 && static_cast<Integer>(n.size()) > LengthLimit) return TPasteOutcome::TooLong;
  switch (Kind) {
    case K::edNumeric:
    case K::edPositiveNumeric:
      if (NumberTextKind(n) != ntkInteger) return TPasteOutcome::WrongKind;
      break;
    case K::edFloat: {
      const Integer kind = NumberTextKind(n);
      if ((kind != ntkInteger && kind != ntkDecimal) || FloatTextOutOfRange(n)) return TPasteOutcome::WrongKind;
      break;
    }
    case K::edMixedCase: n = ProperCase(n); break;
    case K::edLowerCase: n = AnsiLowerCase(n); break;
    case K::edUpperCase: n = AnsiUpperCase(n); break;
    case K::edValidChars:
      for (Char c : n)
        if (ValidChars.find(c) == StringView::npos) return TPasteOutcome::WrongKind;
      break;
    default: break;
  }
  Out.Text = std::move(n);
  const Integer len = static_cast<Integer>(V.size());
  // After a paste over a selection, the pasted part is selected. Otherwise the caret goes after
  // it: pasting "xy" into "ab" at 1 gives "axyb" with SelStart 3.
  if (SelLength > 0) {
    Out.SelStart = SelStart;
    Out.SelLength = len;
  } else {
    Out.SelStart = SelStart + len;
    Out.SelLength = 0;
  }
  return TPasteOutcome::Pasted;
}

// The first item in list order whose start matches wins. Out keeps the typed text's own case and
// takes only the rest from the item. For example, case-insensitive "ab" against "Apple", "Abacus"
// gives "abacus". An item equal to the typed text returns true with Out unchanged from Typed.
bool LookupCompletion(StringView Typed, TStrings* Items, bool CaseSensitive, String& Out) {
  if (Typed.empty() || !Items) return false;
  const std::size_t n = Typed.size();
  String prefix(Typed);
  if (!CaseSensitive) CharUpperBuff(prefix.data(), static_cast<DWORD>(n));
  String head;  // reused: no allocation per item
  for (Integer i = 0; i < Items->Count(); ++i) {
    const String& item = Items->Strings(i);
    if (item.size() < n) continue;
    if (CaseSensitive) {
      if (StringView(item).substr(0, n) != StringView(prefix)) continue;
    } else {
      head.assign(item, 0, n);
      CharUpperBuff(head.data(), static_cast<DWORD>(n));
      if (head != prefix) continue;
    }
    // At most 255 characters are added past the typed text.
    std::size_t more = std::min<std::size_t>(item.size() - n, 255);
    // The cut keeps a pair whole.
    if (more > 0 && more < item.size() - n && IsHighSurrogate(item[n + more - 1])) --more;
    Out.assign(Typed);
    Out.append(item, n, more);
    return true;
  }
  return false;
}

}  // namespace gridcore
