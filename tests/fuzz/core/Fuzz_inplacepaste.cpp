// The plain editor's paste and typing rules on any text: for every editor
// kind, length limit, selection and locale nothing crashes, a paste lands
// only when it fits the limit and the kind's rule holds for what landed,
// no pasted result splits a surrogate pair the inputs had whole, typed
// characters obey their kind, and lookup completion only ever extends the
// typed text.
#include <algorithm>

#include "gridlib/core/VynInplaceRules.h"
#include "gridlib/render/VynUtil.h"
#include "platform/core/Locale.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Utf16.h"
#include "tests/fuzz/render/FuzzText.h"

namespace {

using K = TEditorType;
using namespace gridcore;

// settings[0] is taken modulo the 11 kinds, so any byte picks some kind.
constexpr K kKinds[] = {K::edNormal,    K::edPassword,  K::edNumeric,   K::edPositiveNumeric,
                        K::edFloat,     K::edCapital,   K::edUpperCase, K::edLowerCase,
                        K::edMixedCase, K::edValidChars, K::edComboEdit};

// No half pair anywhere.
bool PairsWhole(StringView s) {
  // A high surrogate must be followed directly by a low one and is skipped along with it; a low
  // one met on its own fails, so a lone high at the end fails too.
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (IsHighSurrogate(s[i])) {
      if (i + 1 >= s.size() || !IsLowSurrogate(s[i + 1])) return false;
      ++i;
    } else if (IsLowSurrogate(s[i])) {
      return false;
    }
  }
  return true;
}

// Only a position strictly inside the text, between a high surrogate and its low, splits; 0 and
// the size never do.
bool Splits(StringView s, Integer at) {
  return at > 0 && at < static_cast<Integer>(s.size()) && IsHighSurrogate(s[at - 1]) && IsLowSurrogate(s[at]);
}

void CheckPaste(K kind, const String& text, const String& v, Integer start, Integer len, Integer limit,
                const String& valid) {
  TPasteResult r;
  const TPasteOutcome o = PasteText(kind, v, text, start, len, limit, valid, r);
  // Limits below 1 mean no limit, so TooLong may appear only with a positive limit.
  if (o == TPasteOutcome::TooLong) fuzz::Check(limit > 0);
  if (o != TPasteOutcome::Pasted) return;
  const String& n = r.Text;
  if (limit > 0) fuzz::Check(static_cast<Integer>(n.size()) <= limit);
  fuzz::Check(r.SelStart >= 0 && r.SelLength >= 0 && r.SelStart + r.SelLength <= static_cast<Integer>(n.size()));
  switch (kind) {
    case K::edNumeric:
    case K::edPositiveNumeric: fuzz::Check(NumberTextKind(n) == ntkInteger); break;
    case K::edFloat: fuzz::Check(NumberTextKind(n) == ntkInteger || NumberTextKind(n) == ntkDecimal); break;
    case K::edUpperCase: fuzz::Check(n == AnsiUpperCase(n)); break;
    case K::edLowerCase: fuzz::Check(n == AnsiLowerCase(n)); break;
    case K::edValidChars:
      for (Char c : n) fuzz::Check(valid.find(c) != String::npos);
      break;
    default: break;
  }
  // The selection is clamped into the text: a start of -2 becomes 0, and a negative length leaves
  // e equal to s. The whole-pairs check applies only when neither end of the replaced range cuts a
  // pair.
  const Integer s = std::clamp<Integer>(start, 0, static_cast<Integer>(text.size()));
  const Integer e = std::clamp<Integer>(s + std::max<Integer>(len, 0), s, static_cast<Integer>(text.size()));
  if (PairsWhole(text) && PairsWhole(v) && !Splits(text, s) && !Splits(text, e)) fuzz::Check(PairsWhole(n));
}

void CheckTyped(K kind, const String& text, const String& typed, Integer start, Integer len, bool ctrl,
                const String& valid) {
  // Only characters below 256 from valid enter the set; with valid empty the set is empty too.
  TValidCharSet set;
  for (Char c : valid)
    if (c < 256) set.set(c);
  for (Char original : typed) {
    Char ch = original;
    // TypedChar may rewrite ch through its reference, so the checks test ch, while the upper-case
    // check compares against the untouched original.
    const TCharVerdict v = TypedChar(kind, ch, text, start, len, ctrl, valid, set);
    fuzz::Check(!(v.Enter && v.Beep));
    if (!v.Enter) continue;
    const bool numberKey = ch == 8 || ch == 9 || ch == 13 || ch == 27 || (ch >= u'0' && ch <= u'9');
    switch (kind) {
      case K::edNumeric: fuzz::Check(numberKey || ch == u'-'); break;
      case K::edPositiveNumeric: fuzz::Check(numberKey); break;
      case K::edFloat:
        fuzz::Check(ctrl || numberKey || ch == u'-' || ch == u',' || ch == u'.');
        fuzz::Check(ch != FormatSettings().ThousandSeparator || ctrl);
        break;
      case K::edUpperCase:
      case K::edCapital: {
        const String up = AnsiUpperCase(String(1, original));
        // Only when upper-casing a non-surrogate gives exactly one unit must the accepted
        // character equal that unit.
        fuzz::Check(IsSurrogate(original) || up.size() != 1 || ch == up[0]);
        break;
      }
      case K::edValidChars:
        // With valid empty the set is also empty, so only 8 and 13 can be accepted.
        fuzz::Check(ch == 8 || ch == 13 || (valid.empty() ? ch < 256 && set.test(ch) : valid.find(ch) != String::npos));
        break;
      case K::edComboEdit: fuzz::Check(false); break;
      default: break;
    }
  }
}

}  // namespace

// Field 0: settings (kind, limit, selection start and length, Ctrl, comma
// decimals); then the editor text, the clipboard text, typed characters,
// ValidChars, and lookup items.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<String> f = fuzz::Fields(data, size, 6);
  // Padding with six NULs keeps settings[0] to settings[5] readable when field 0 is short or
  // empty.
  const String settings = f[0] + String(6, u'\0');
  const K kind = kKinds[settings[0] % std::size(kKinds)];
  // A settings[1] of 0 to 8 gives -8 to 0 (no limit), and 'A' (65) gives 57.
  const Integer limit = static_cast<Integer>(settings[1]) - 8;  // some below 1: no limit
  // Start and length run from -2 to 61: 70 % 64 = 6, and 6 - 2 = 4.
  const Integer start = static_cast<Integer>(settings[2] % 64) - 2;
  const Integer len = static_cast<Integer>(settings[3] % 64) - 2;
  const bool ctrl = settings[4] & 1;
  TLocaleGuard locale;
  if (settings[5] & 1) {
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = u'.';
  }
  const String& text = f[1];
  const String& valid = f[4];
  CheckPaste(kind, text, f[2], start, len, limit, valid);
  CheckTyped(kind, text, f[3], start, len, ctrl, valid);

  TStringList items;
  String line;
  // Lookup items are split at each newline, and the last line is always added, so an empty field
  // still gives one empty item.
  for (Char c : f[5]) {
    if (c == u'\n') {
      items.Add(line);
      line.clear();
    } else {
      line += c;
    }
  }
  items.Add(line);
  String out;
  const bool sensitive = settings[4] & 2;
  // A completion must begin with the typed text and add at most 255 units.
  if (LookupCompletion(f[3], &items, sensitive, out)) {
    fuzz::Check(out.compare(0, f[3].size(), f[3]) == 0);
    fuzz::Check(out.size() <= f[3].size() + 255);
  }
  return 0;
}
