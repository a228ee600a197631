// Editing a rich edit's state: the selection and caret, replacing the
// selection as a step of undo, undo and redo, the text of a range. No window is needed; the window's handlers call these.
#include <algorithm>

#include "platform/core/CodePages.h"
#include "platform/core/Encoding.h"
#include "platform/ui/richedit/RichEditWindow.h"

namespace ui {

using gdi::rich::kAnchorChar;
using gdi::rich::kLineBreakChar;
using gdi::rich::TDocument;

// Clamps the range and walks the paragraphs from the one holding From. Anchor characters are
// dropped, and line breaks and paragraph breaks both become CR LF. For example, with paragraphs
// "ab" and "cd" starting at 0 and 3, the range [1, 4) reads "b", then the break because 0 + 2 < 4,
// then "c".
String RichEditRangeText(const TDocument& Doc, Integer From, Integer To) {
  const Integer n = Doc.Length();
  From = std::clamp(From, 0, n);
  To = std::clamp(To, From, n);
  String out;
  for (Integer p = Doc.ParagraphOf(From); p < Doc.ParagraphCount(); ++p) {
    const Integer start = Doc.ParagraphStart(p);
    if (start >= To && p > Doc.ParagraphOf(From)) break;
    const String& text = Doc.Paragraph(p).Text;
    const Integer a = std::max(From - start, 0), b = std::min<Integer>(To - start, static_cast<Integer>(text.size()));
    for (Integer i = a; i < b; ++i) {
      const Char c = text[static_cast<std::size_t>(i)];
      if (c == kAnchorChar) continue;
      if (c == kLineBreakChar) out += u"\r\n";
      else out += c;
    }
    // The break after it, when the range holds it.
    if (p + 1 < Doc.ParagraphCount() && start + static_cast<Integer>(text.size()) < To) out += u"\r\n";
  }
  return out;
}

// Any pending typing format is dropped, since it belongs to the old caret position.
void RichEditSelect(TRichEditState& State, Integer Anchor, Integer Caret) {
  const Integer n = State.Doc.Length();
  Anchor = std::clamp(Anchor, 0, n);
  Caret = std::clamp(Caret, 0, n);
  State.SelMin = std::min(Anchor, Caret);
  State.SelMax = std::max(Anchor, Caret);
  State.CaretAtStart = Caret < Anchor;
  State.HasInsertion = false;
}

Integer RichEditCaret(const TRichEditState& State) { return State.CaretAtStart ? State.SelMin : State.SelMax; }

// Empty text over an empty selection changes nothing and records no undo step. The end of the new
// text is taken from the change in document length rather than from Text's size. For example, a
// length of 10 with a selection of [2, 5) gives before = 7; inserting "xy" makes the length 9, so
// end = 2 + 2 = 4. The insertion format counts only while the document version is unchanged.
// Without undo, the history is cleared, because its steps hold positions the new text has shifted.
void RichEditReplaceSelection(TRichEditState& State, StringView Text, TUndoKind Kind, bool CanUndo) {
  TRichEditState& s = State;
  if (Text.empty() && s.SelMin == s.SelMax) return;
  if (CanUndo) s.History.Begin(s.Doc, Kind, s.SelMin, s.SelMax, s.SelMin, s.SelMax);
  const bool typing = Kind == TUndoKind::Typing;
  const bool insertion = s.HasInsertion && s.InsertionVersion == s.Doc.Version();
  const gdi::rich::TCharFormat format = s.Insertion;
  const Integer before = s.Doc.Length() - (s.SelMax - s.SelMin);
  RichEditObjectsLeaving(s, s.SelMin, s.SelMax);
  s.Doc.Replace(s.SelMin, s.SelMax, Text);
  const Integer end = s.SelMin + (s.Doc.Length() - before);
  // A format chosen at the caret is what the typed text gets.
  if (insertion && end > s.SelMin) s.Doc.ApplyFormat(s.SelMin, end, format, gdi::rich::kAllFormatFields);
  s.SelMin = s.SelMax = end;
  s.CaretAtStart = false;
  s.HasInsertion = false;
  if (insertion && typing) {
    // Typing goes on in that format.
    s.HasInsertion = true;
    s.Insertion = format;
    s.InsertionVersion = s.Doc.Version();
  }
  if (CanUndo) s.History.End(s.Doc, s.SelMin, s.SelMax);
  else s.History.Clear();
  s.Modified = true;
}

namespace {

// The selection History returns is clamped to the current length, and the caret is placed at its
// end.
bool UndoOrRedo(TRichEditState& State, bool Undoing) {
  Integer selMin = 0, selMax = 0;
  if (!(Undoing ? State.History.Undo(State.Doc, selMin, selMax) : State.History.Redo(State.Doc, selMin, selMax)))
    return false;
  const Integer n = State.Doc.Length();
  State.SelMin = std::clamp(selMin, 0, n);
  State.SelMax = std::clamp(selMax, State.SelMin, n);
  State.CaretAtStart = false;
  State.HasInsertion = false;
  State.Modified = true;
  return true;
}

}  // namespace

bool RichEditUndo(TRichEditState& State) { return UndoOrRedo(State, true); }
bool RichEditRedo(TRichEditState& State) { return UndoOrRedo(State, false); }

}  // namespace ui
