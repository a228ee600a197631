// The plain in-place editor's text rules, free of any window so that tests
// and the fuzzer reach them directly: what each editor kind does with a
// typed character, what a paste turns the text into, and lookup
// completion. Positions count UTF-16 code units; selections outside the
// text are clamped to it.
//
// - TypedChar: the verdict for one typed character. The kinds without a
//   rule (the special kinds) enter nothing. Upper- and lower-casing map a
//   single unit and leave surrogate halves as they are. The float kind
//   drops a character that makes the text a number no double holds.
// - PasteText: the text after pasting V over the selection, or false when
//   the paste is refused (too long for a positive limit, or not of the
//   kind; for the float kind also a number no double holds). One trailing
//   CR LF is trimmed first. A refused paste never splits a surrogate pair
//   because nothing of it lands.
// - LookupCompletion: the first item that begins with the typed prefix
//   (upper-cased unless case-sensitive; an empty prefix matches nothing)
//   completes it with at most 255 of the item's further characters.
#pragma once

#include "gridlib/core/BaseGrid.h"
#include "gridlib/core/VynInplaceEdit.h"

namespace gridcore {

struct TCharVerdict {
  // Entered (possibly changed by the rule), else dropped.
  bool Enter = true;
  // Dropped with MessageBeep(0).
  bool Beep = false;
  // Auto advance may follow.
  bool MayAdvance = true;
  // edMixedCase: the whole text goes to proper case once entered.
  bool ProperCase = false;
};

// The kinds whose characters the plain editor filters (and enters).
bool HasCharRule(TEditorType Kind);
// The kinds for which Enter with LineFeedOnEnter breaks the line.
bool IsTextKind(TEditorType Kind);

TCharVerdict TypedChar(TEditorType Kind, Char& Ch, StringView Text, Integer SelStart, Integer SelLength, bool Ctrl,
                       StringView ValidChars, const TValidCharSet& ValidCharSet);

struct TPasteResult {
  String Text;
  Integer SelStart = 0, SelLength = 0;
};
// TooLong: nothing happens; WrongKind: the text stays as it was.
enum class TPasteOutcome { Pasted, TooLong, WrongKind };
TPasteOutcome PasteText(TEditorType Kind, String V, StringView Text, Integer SelStart, Integer SelLength,
                        Integer LengthLimit, StringView ValidChars, TPasteResult& Out);

// Items' text beginning with Prefix: true with Out set to Typed (the text
// before the caret as typed) followed by the item's characters after
// Prefix's length.
bool LookupCompletion(StringView Typed, TStrings* Items, bool CaseSensitive, String& Out);

}  // namespace gridcore
