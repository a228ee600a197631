// The rich edit's history of changes: each step keeps the characters it
// replaced, undone and redone by putting them back.
#include "platform/ui/richedit/RichEditUndo.h"

#include <algorithm>

#include "platform/ui/richedit/RichEditOps.h"

namespace ui {

using gdi::rich::TDocument;

namespace {

// The formats of the paragraphs [From, To) touches.
std::vector<gdi::rich::TParaFormat> ParasOf(const TDocument& Doc, Integer From, Integer To) {
  std::vector<gdi::rich::TParaFormat> out;
  // Both ends count, so even an empty range yields one format; Swap puts them back in this order,
  // starting from the paragraph at From.
  for (Integer p = Doc.ParagraphOf(From), last = Doc.ParagraphOf(To); p <= last; ++p)
    out.push_back(Doc.ParagraphFormat(p));
  return out;
}

}  // namespace

void TRichEditHistory::Begin(const TDocument& Doc, TUndoKind Kind, Integer From, Integer To, Integer SelMin,
                             Integer SelMax) {
  // A document changed outside the history empties it, so old steps are never applied to other
  // text. With a limit of 0 no step opens, and End then does nothing.
  if (!Fits(Doc)) Clear();
  open_ = limit_ > 0;
  if (!open_) return;
  const Integer n = Doc.Length();
  // From is clamped to [0, n] and To to [From, n]; for example From 7 and To 3 in a 5-character
  // text both become 5.
  From = std::clamp(From, 0, n);
  To = std::clamp(To, From, n);
  lengthBefore_ = n;
  versionBefore_ = Doc.Version();
  // Typing joins only when the last kept step is typing, grouping was not stopped, nothing is
  // selected and the caret sits exactly where that typing ended.
  joining_ = Kind == TUndoKind::Typing && grouping_ && !undo_.empty() && undo_.back().Kind == TUndoKind::Typing &&
             From == To && From == typingAt_;
  // A joined step keeps its Before: the new characters land after what it covers, so at End only
  // its ToAfter grows.
  if (joining_) return;
  pending_ = TStep();
  pending_.Kind = Kind;
  pending_.Before = Doc.Copy(From, To);
  pending_.Paras = ParasOf(Doc, From, To);
  pending_.SelMin = SelMin;
  pending_.SelMax = SelMax;
  pending_.From = From;
  pending_.To = To;
}

void TRichEditHistory::End(const TDocument& Doc, Integer SelMin, Integer SelMax) {
  if (!open_) return;
  open_ = false;
  if (Doc.Version() == versionBefore_) return;  // nothing changed
  // For a new step ToAfter = To + grown; replacing [2, 5) with one character in a 10-character
  // text gives grown = -2 and ToAfter 3. A joined step adds grown to its own ToAfter.
  const Integer grown = Doc.Length() - lengthBefore_;
  TStep& s = joining_ ? undo_.back() : pending_;
  s.ToAfter = (joining_ ? s.ToAfter : s.To) + grown;
  s.SelMinAfter = SelMin;
  s.SelMaxAfter = SelMax;
  // Only a typing step lets the next typing join it; typingAt_ takes the selection's end, where
  // the caret stands after the insertion.
  grouping_ = s.Kind == TUndoKind::Typing;
  typingAt_ = SelMax;
  if (!joining_) {
    undo_.push_back(std::move(pending_));
    // A new step makes every redo step stale.
    redo_.clear();
    while (static_cast<Integer>(undo_.size()) > limit_) undo_.pop_front();
  }
  // Fits holds from here until a change made without Begin and End moves the version on.
  version_ = Doc.Version();
}

const TRichEditHistory::TStep* TRichEditHistory::NextUndo(const TDocument& Doc) const {
  return Fits(Doc) && !undo_.empty() ? &undo_.back() : nullptr;
}

const TRichEditHistory::TStep* TRichEditHistory::NextRedo(const TDocument& Doc) const {
  return Fits(Doc) && !redo_.empty() ? &redo_.back() : nullptr;
}

bool TRichEditHistory::CanUndo(const TDocument& Doc) const { return NextUndo(Doc) != nullptr; }
bool TRichEditHistory::CanRedo(const TDocument& Doc) const { return NextRedo(Doc) != nullptr; }

bool TRichEditHistory::Swap(TDocument& Doc, std::deque<TStep>& From, std::deque<TStep>& To, Integer& SelMin,
                            Integer& SelMax) {
  // The steps no longer fit the text, so they are dropped rather than applied.
  if (!Fits(Doc)) {
    Clear();
    return false;
  }
  if (From.empty()) return false;
  TStep s = std::move(From.back());
  From.pop_back();
  // The step the other way: what stands there now.
  TStep back;
  back.Kind = s.Kind;
  // The reverse step keeps [From, ToAfter) as it stands now, with To and ToAfter and the two
  // selections swapped, so taking it back restores this state.
  back.Before = Doc.Copy(s.From, s.ToAfter);
  back.Paras = ParasOf(Doc, s.From, s.ToAfter);
  back.From = s.From;
  back.To = s.ToAfter;
  back.ToAfter = s.To;
  back.SelMin = s.SelMinAfter;
  back.SelMax = s.SelMaxAfter;
  back.SelMinAfter = s.SelMin;
  back.SelMaxAfter = s.SelMax;
  // The kept characters replace what the step produced.
  Doc.Insert(s.From, s.ToAfter, s.Before);
  // The paragraphs get their formats back, the last one's too.
  const Integer first = Doc.ParagraphOf(s.From);
  for (std::size_t i = 0; i < s.Paras.size(); ++i) {
    const Integer p = first + static_cast<Integer>(i);
    // The text may now hold fewer paragraphs than formats were kept; the surplus formats are
    // skipped.
    if (p >= Doc.ParagraphCount()) break;
    if (!(Doc.ParagraphFormat(p) == s.Paras[i])) {
      const Integer at = Doc.ParagraphStart(p);
      Doc.ApplyParaFormat(at, at, s.Paras[i], gdi::rich::kAllParaFields);
    }
  }
  SelMin = s.SelMin;
  SelMax = s.SelMax;
  To.push_back(std::move(back));
  while (static_cast<Integer>(To.size()) > limit_) To.pop_front();
  version_ = Doc.Version();
  // Typing after an undo or redo starts a step of its own.
  grouping_ = false;
  return true;
}

bool TRichEditHistory::Undo(TDocument& Doc, Integer& SelMin, Integer& SelMax) {
  return Swap(Doc, undo_, redo_, SelMin, SelMax);
}

bool TRichEditHistory::Redo(TDocument& Doc, Integer& SelMin, Integer& SelMax) {
  return Swap(Doc, redo_, undo_, SelMin, SelMax);
}

void TRichEditHistory::Clear() {
  undo_.clear();
  redo_.clear();
  open_ = false;
  grouping_ = false;
  typingAt_ = -1;
  version_ = -1;
}

Integer TRichEditHistory::SetLimit(Integer Limit) {
  limit_ = std::max<Integer>(0, Limit);
  while (static_cast<Integer>(undo_.size()) > limit_) undo_.pop_front();
  while (static_cast<Integer>(redo_.size()) > limit_) redo_.pop_front();
  return limit_;
}

// ---- The window's messages ----

namespace richedit {

bool BeginChange(TRichWindow& R, TUndoKind Kind, Integer From, Integer To, bool Ask) {
  // A refused change returns before Begin, so the caller must not call EndChange. With Ask false
  // the parent is not asked.
  if (Ask && !MayChange(R, From, To)) return false;
  TRichEditState& s = *R.S;
  s.History.Begin(s.Doc, Kind, From, To, s.SelMin, s.SelMax);
  return true;
}

void EndChange(TRichWindow& R) {
  TRichEditState& s = *R.S;
  s.History.End(s.Doc, s.SelMin, s.SelMax);
}

namespace {

LRESULT UndoOrRedo(TRichWindow& R, bool Undoing) {
  TRichEditState& s = *R.S;
  const TRichEditHistory::TStep* step = Undoing ? s.History.NextUndo(s.Doc) : s.History.NextRedo(s.Doc);
  if (ReadOnly(R) || !step) return FALSE;
  // The parent is asked about [From, ToAfter), the characters the step will replace. Touches is
  // set when the characters it brings back are protected, so putting back protected text asks even
  // when the current range is unprotected.
  const bool bringsBack = step->Before.Length() > 0 && step->Before.IsProtected(0, step->Before.Length());
  if (!MayChange(R, step->From, step->ToAfter, bringsBack)) return FALSE;
  if (!(Undoing ? RichEditUndo(s) : RichEditRedo(s))) return FALSE;
  Edited(R);
  return TRUE;
}

}  // namespace

LRESULT WMUndo(TRichWindow& R, const TWindowMessage&) { return UndoOrRedo(R, true); }
LRESULT EMRedo(TRichWindow& R, const TWindowMessage&) { return UndoOrRedo(R, false); }

LRESULT EMCanUndo(TRichWindow& R, const TWindowMessage&) { return R.S->History.CanUndo(R.S->Doc) ? TRUE : FALSE; }
LRESULT EMCanRedo(TRichWindow& R, const TWindowMessage&) { return R.S->History.CanRedo(R.S->Doc) ? TRUE : FALSE; }

LRESULT EMEmptyUndoBuffer(TRichWindow& R, const TWindowMessage&) {
  R.S->History.Clear();
  return 0;
}

LRESULT EMStopGroupTyping(TRichWindow& R, const TWindowMessage&) {
  R.S->History.StopGrouping();
  return 0;
}

LRESULT EMSetUndoLimit(TRichWindow& R, const TWindowMessage& M) {
  // A negative wParam becomes 0, which keeps no steps; the answer is the limit now in force.
  return R.S->History.SetLimit(std::max<Integer>(0, M.WParamInt()));
}

LRESULT EMGetUndoName(TRichWindow& R, const TWindowMessage& M) {
  const TRichEditState& s = *R.S;
  const TRichEditHistory::TStep* step = M.Msg == EM_GETUNDONAME ? s.History.NextUndo(s.Doc) : s.History.NextRedo(s.Doc);
  // The kind's numeric value is the UID_ code; with no fitting step the answer is UID_UNKNOWN.
  return step ? static_cast<LRESULT>(step->Kind) : UID_UNKNOWN;
}

}  // namespace richedit
}  // namespace ui
