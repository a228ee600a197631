// Internal to platform/ui: the rich edit window's handlers for undo and
// redo, find, the clipboard and drops, the streams, protection and links,
// and OLE, each subject in a file of its own (RichEditUndo.cpp,
// RichEditFind.cpp, RichEditClipboard.cpp, RichEditStreams.cpp,
// RichEditNotify.cpp, RichEditOle.cpp); the window's table lists them.
#pragma once

#include <vector>

#include "platform/ui/richedit/RichEditWindow.h"

namespace ui::richedit {

// ---- Protection (RichEditNotify.cpp) ----
// Whether a change of [From, To) may go ahead: one touching protected
// characters (Touches: it brings some back, whatever the range holds)
// asks the parent first (EN_PROTECTED with the message being handled,
// under ENM_PROTECTED), and a non-zero answer refuses it.
bool MayChange(TRichWindow& R, Integer From, Integer To, bool Touches = false);

// ---- Links (RichEditNotify.cpp) ----
// The links detected in the text (EM_AUTOURLDETECT on) are kept up to date
// at the cost of what changed: the paragraphs a change touched are looked
// at again (a paste's or a load's, what it brought), the others keep theirs.
// The link holding a position: true, with its range in Link.
bool LinkAt(TRichEditState& S, Integer Pos, CHARRANGE& Link);
// The links of the paragraphs holding [From, To), in order, as painting
// draws them (underlined in LinkColor).
std::vector<gdi::rich::TLinkRange> LinkRanges(TRichEditState& S, Integer From, Integer To);
COLORREF LinkColor();
// Mouse messages over a link, before their handlers: EN_LINK (with
// ENM_LINK), whose non-zero answer takes the message; WM_SETCURSOR shows
// the hand. True when the message was taken, its answer in Result.
bool LinkMessage(TRichWindow& R, const TWindowMessage& M, LRESULT& Result);
LRESULT EMAutoUrlDetect(TRichWindow& R, const TWindowMessage& M);
LRESULT EMGetAutoUrlDetect(TRichWindow& R, const TWindowMessage& M);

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

// ---- The clipboard and drags (RichEditClipboard.cpp, RichEditDrag.cpp) ----
// The registered "Rich Text Format".
UINT RtfClipboardFormat();
// The selection's text and RTF as a data object (empty without one).
TComPtr<IDataObject> SelectionData(const TRichEditState& S);
// Data dropped at a position (with the drop's effect): RTF or text goes in
// as a step of undo; a move of the control's own drag takes the dragged
// text away first. False when nothing went in.
bool DropData(TRichWindow& R, IDataObject* Data, Integer At, DWORD Effect);
LRESULT WMCopy(TRichWindow& R, const TWindowMessage& M);
LRESULT WMCut(TRichWindow& R, const TWindowMessage& M);
LRESULT WMPaste(TRichWindow& R, const TWindowMessage& M);
LRESULT EMPasteSpecial(TRichWindow& R, const TWindowMessage& M);
LRESULT EMCanPaste(TRichWindow& R, const TWindowMessage& M);
// EN_SAVECLIPBOARD, the drop target revoked.
LRESULT WMDestroy(TRichWindow& R, const TWindowMessage& M);
// WM_CREATE: the window becomes a drop target.
LRESULT WMCreate(TRichWindow& R, const TWindowMessage& M);
void DropTargetGone(TRichWindow& R);
// The left button's part in drags, called first by the window's mouse
// handlers: a press inside the selection waits to see whether it drags; a
// move beyond the drag distance runs the drag; a release without one puts
// the caret there. True when the message was taken.
bool DragPress(TRichWindow& R, const TWindowMessage& M);
bool DragMove(TRichWindow& R, const TWindowMessage& M);
bool DragRelease(TRichWindow& R, const TWindowMessage& M);

// ---- OLE objects (RichEditOle.cpp) ----
// The positions of the object characters in [From, To).
std::vector<Integer> ObjectPositions(const gdi::rich::TDocument& Doc, Integer From, Integer To);
// EM_GETOLEINTERFACE (always an interface), EM_SETOLECALLBACK.
LRESULT EMGetOleInterface(TRichWindow& R, const TWindowMessage& M);
LRESULT EMSetOleCallback(TRichWindow& R, const TWindowMessage& M);
// The callback's context menu; without a callback WM_CONTEXTMENU follows.
LRESULT WMRButtonUp(TRichWindow& R, const TWindowMessage& M);

// ---- Streams (RichEditStreams.cpp) ----
LRESULT EMStreamIn(TRichWindow& R, const TWindowMessage& M);
LRESULT EMStreamOut(TRichWindow& R, const TWindowMessage& M);

}  // namespace ui::richedit
