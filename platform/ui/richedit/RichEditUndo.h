// Internal to platform/ui: the rich edit's history of changes for undo and
// redo. A step keeps the characters a change replaced, with their formats
// and objects and the formats of the paragraphs they were in, so undoing
// puts them back and redoing puts back what undo took away. A
// run of typing at one place is one step until the caret moves or
// grouping is stopped; every other change is a step of its own. The
// oldest steps go beyond the limit (100 at first; 0 keeps none). A change
// made without the history (the whole text loaded, lines set by a
// program) empties it, since its steps would no longer fit the text.
#pragma once

#include <deque>

#include <vector>

#include "platform/graphics/RichText.h"

namespace ui {

// What a step was, as EM_GETUNDONAME tells it (UID_*).
enum class TUndoKind : int { Unknown = 0, Typing = 1, Delete = 2, DragDrop = 3, Cut = 4, Paste = 5 };

class TRichEditHistory {
 public:
  struct TStep {
    TUndoKind Kind = TUndoKind::Unknown;
    // What [From, To) held before it, and the formats of its paragraphs.
    gdi::rich::TDocument Before;
    std::vector<gdi::rich::TParaFormat> Paras;
    Integer SelMin = 0, SelMax = 0;   // the selection before it
    Integer SelMinAfter = 0, SelMaxAfter = 0;
    // The characters it changes: [From, To) before it, [From, ToAfter)
    // after it.
    Integer From = 0, To = 0, ToAfter = 0;
  };

  // Before a change of [From, To) of Doc: keeps what it changes.
  // Typing joins the step before while it goes on where that ended.
  void Begin(const gdi::rich::TDocument& Doc, TUndoKind Kind, Integer From, Integer To, Integer SelMin,
             Integer SelMax);
  // After it, with the selection it left.
  void End(const gdi::rich::TDocument& Doc, Integer SelMin, Integer SelMax);

  bool CanUndo(const gdi::rich::TDocument& Doc) const;
  bool CanRedo(const gdi::rich::TDocument& Doc) const;
  // The step Undo or Redo would take back or make again (nullptr: none).
  const TStep* NextUndo(const gdi::rich::TDocument& Doc) const;
  const TStep* NextRedo(const gdi::rich::TDocument& Doc) const;
  // Undoes or redoes one step; the selection it restores in SelMin and
  // SelMax. False when there is none.
  bool Undo(gdi::rich::TDocument& Doc, Integer& SelMin, Integer& SelMax);
  bool Redo(gdi::rich::TDocument& Doc, Integer& SelMin, Integer& SelMax);

  void Clear();
  // The next typing starts a step of its own.
  void StopGrouping() { grouping_ = false; }
  // Answers the limit now in force.
  Integer SetLimit(Integer Limit);
  Integer Limit() const { return limit_; }

 private:
  // The steps fit the document only while nothing else changed it.
  bool Fits(const gdi::rich::TDocument& Doc) const { return Doc.Version() == version_; }
  // Takes the last step of From back, its way back onto To.
  bool Swap(gdi::rich::TDocument& Doc, std::deque<TStep>& From, std::deque<TStep>& To, Integer& SelMin,
            Integer& SelMax);

  std::deque<TStep> undo_, redo_;
  TStep pending_;
  bool open_ = false;      // Begin without End
  bool joining_ = false;   // the pending step adds to the last one
  bool grouping_ = false;  // typing may join the last step
  Integer typingAt_ = -1;  // where the last typing ended
  Integer lengthBefore_ = 0, versionBefore_ = 0;  // the document at Begin
  Integer version_ = -1;   // the document's version after the last step
  Integer limit_ = 100;
};

}  // namespace ui
