// Internal to platform/ui: the rich edit window's handlers for undo and
// redo, find, the clipboard and drops, the streams, protection and links,
// and OLE, each subject in a file of its own (RichEditUndo.cpp,
// RichEditFind.cpp, RichEditClipboard.cpp, RichEditStreams.cpp,
// RichEditNotify.cpp, RichEditOle.cpp); the window's table lists them.
#pragma once

#include "platform/ui/richedit/RichEditWindow.h"

namespace ui::richedit {

// ---- Protection (RichEditNotify.cpp) ----
// Whether a change of [From, To) may go ahead: one touching protected
// characters asks the parent first (EN_PROTECTED with the message being
// handled, under ENM_PROTECTED), and a non-zero answer refuses it.
bool MayChange(TRichWindow& R, Integer From, Integer To);

// ---- Undo (RichEditUndo.cpp) ----
// Around a change of [From, To) other than replacing the selection (a
// format, a stream, a drop): asks when Ask (MayChange) and keeps the step
// for undo. False: refused, nothing to end.
bool BeginChange(TRichWindow& R, TUndoKind Kind, Integer From, Integer To, bool Ask = true);
// After it: the step kept with the selection it left, the text modified.
void EndChange(TRichWindow& R);

LRESULT WMUndo(TRichWindow& R, const TWindowMessage& M);
LRESULT EMRedo(TRichWindow& R, const TWindowMessage& M);
LRESULT EMCanUndo(TRichWindow& R, const TWindowMessage& M);
LRESULT EMCanRedo(TRichWindow& R, const TWindowMessage& M);
LRESULT EMEmptyUndoBuffer(TRichWindow& R, const TWindowMessage& M);
LRESULT EMStopGroupTyping(TRichWindow& R, const TWindowMessage& M);
LRESULT EMSetUndoLimit(TRichWindow& R, const TWindowMessage& M);
// EM_GETUNDONAME and EM_GETREDONAME.
LRESULT EMGetUndoName(TRichWindow& R, const TWindowMessage& M);

// ---- Find (RichEditFind.cpp) ----
// EM_FINDTEXT and EM_FINDTEXTW.
LRESULT EMFindText(TRichWindow& R, const TWindowMessage& M);
// EM_FINDTEXTEX and EM_FINDTEXTEXW.
LRESULT EMFindTextEx(TRichWindow& R, const TWindowMessage& M);

// ---- Streams (RichEditStreams.cpp) ----
LRESULT EMStreamIn(TRichWindow& R, const TWindowMessage& M);
LRESULT EMStreamOut(TRichWindow& R, const TWindowMessage& M);

}  // namespace ui::richedit
