// Internal to platform/ui: the rich edit window ("RICHEDIT20W") and the
// state it works on. A window made on its own keeps a state of its own; a
// TCustomRichEdit owns its state and lends it to each window it makes, so
// the text outlives the window, and answers the same messages from it
// while it has no window.
#pragma once

#include <functional>
#include <memory>

#include "platform/graphics/RichText.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/WindowMessageTable.h"
#include "platform/ui/richedit/RichEditOpsState.h"
#include "platform/ui/richedit/RichEditUndo.h"

namespace ui {

// The text limit of a control that set none.
constexpr Integer kRichEditNoLimit = 0x7FFFFFF0;

struct TRichEditState {
  gdi::rich::TDocument Doc;
  Integer SelMin = 0, SelMax = 0;
  DWORD EventMask = 0;
  // A window's own state takes its default format from WM_SETFONT; a
  // control sets it from its font.
  bool FollowsWindowFont = true;
  // Loading takes every text as plain text (a control's PlainText).
  bool PlainText = false;
  // The format EM_SETCHARFORMAT gave an empty selection inside text: what
  // typing there gets, as long as neither the text nor the selection moves.
  bool HasInsertion = false;
  Integer InsertionVersion = -1;
  gdi::rich::TCharFormat Insertion;
  // The text RichEditLoadText last read, with the document's version and
  // default format right after: the same text again into an unchanged
  // document reads nothing (a grid loads its cell on every paint).
  String LoadedText;
  Integer LoadedVersion = -1;
  gdi::rich::TCharFormat LoadedDefaults;
  // The last layout EM_FORMATRANGE made, kept for the next call on the
  // same text and rectangle, also past the call with lParam 0 that ends a
  // run of calls (it is one document's size).
  struct TFormatCache {
    bool Valid = false;
    Integer Version = 0, Wrap = 0, Align = 0, From = 0, To = 0;
    gdi::rich::TLayout Layout;
  } Cache;
  // Editing. The caret is at SelMin when CaretAtStart, else at SelMax;
  // keys with Shift move it and keep the other end.
  bool CaretAtStart = false;
  // A high surrogate typed, waiting for its low half.
  Char PendingHigh = 0;
  // Undo and redo (RichEditUndo.h).
  TRichEditHistory History;
  // Links, OLE and drags (RichEditOpsState.h).
  TRichEditOps Ops;
  // EM_SETRECT's formatting rectangle (client coordinates), when set.
  bool HasRect = false;
  TRect Rect{};
  bool Tracking = false;  // the left button selects
  // Edited since the text was last loaded (EM_GETMODIFY).
  bool Modified = false;
  bool Focused = false;
  // The layout the caret, the mouse and painting use, brought up to date
  // with each change at the cost of what changed; the band its updates
  // changed since an edit last repainted it (twips, empty when Top >=
  // Bottom).
  struct TViewLayout {
    gdi::rich::TLiveLayout Layout;
    Integer DamageTop = 0, DamageBottom = 0;
  } View;
  // Redrawing off (WM_SETREDRAW 0): a batch of edits under way, such as a
  // Replace All. Its edits tell their changes (EN_CHANGE) as ever, but the
  // view (layout, scrolling, caret, scroll bars, repainting) waits for
  // redrawing to come back on and then lays out each paragraph they
  // changed once; the document keeps its journal of changes meanwhile.
  bool Deferring = false;
  // The view's scroll position, pixels of the screen from the layout's
  // top-left corner.
  Integer ScrollX = 0, ScrollY = 0;
  // What the scroll bars were last told (range, page, position), so they
  // are set again only when it changes.
  struct TBars {
    Integer VMax = -1, VPage = -1, VPos = -1, HMax = -1, HPage = -1, HPos = -1;
    DWORD Style = 0;
    // The bars the window was made with (WS_VSCROLL, WS_HSCROLL): the
    // style loses a bar while it is hidden.
    DWORD Want = 0;
    bool Setting = false;  // while they are set (showing one resizes the client area)
  } Bars;
  // EM_EXLIMITTEXT: what typing, pasting and EM_REPLACESEL may grow the
  // text to.
  Integer TextLimit = kRichEditNoLimit;
  // EM_SETTYPOGRAPHYOPTIONS' options (kept and answered).
  DWORD Typography = TO_SIMPLELINEBREAK;
  // EM_SETBKGNDCOLOR: the system's window colour, or Background.
  bool SysBackground = true;
  COLORREF Background = 0;
  // EM_HIDESELECTION until the focus moves: 0 the style's rule, 1 hidden,
  // 2 shown.
  Byte SelectionOverride = 0;
  // The class the window was made as ("RICHEDIT20W", "RICHEDIT50W", ...).
  String ClassName;
};

// ---- Editing the state (no window needed) ----

// The plain text of positions [From, To): breaks as CR LF, anchors left out.
String RichEditRangeText(const gdi::rich::TDocument& Doc, Integer From, Integer To);
// Selects from Anchor to Caret (clamped).
void RichEditSelect(TRichEditState& State, Integer Anchor, Integer Caret);
Integer RichEditCaret(const TRichEditState& State);
// Replaces the selection with Text (CR, LF, CR LF break paragraphs) in the
// format typing there gets, as a step of undo of the kind given (a run of
// typing is one step; Unknown with CanUndo false keeps no step); the
// caret goes after it. Nothing selected and nothing to insert changes
// nothing.
void RichEditReplaceSelection(TRichEditState& State, StringView Text, TUndoKind Kind, bool CanUndo = true);
// One step of undo or redo, the selection as it was then; false when
// there is none.
bool RichEditUndo(TRichEditState& State);
// Before the objects of [From, To) go: the OLE callback's DeleteObject
// for each.
void RichEditObjectsLeaving(TRichEditState& State, Integer From, Integer To);
// After objects arrived in [From, To) (read from RTF, pasted, dropped): the
// OLE callback's GetNewStorage for each that has no storage yet.
void RichEditObjectsArrived(TRichEditState& State, Integer From, Integer To);
bool RichEditRedo(TRichEditState& State);
// EM_STREAMOUT's bytes for a format (SF_RTF: the writer's ASCII; SF_TEXT:
// the ANSI code page; SF_TEXT | SF_UNICODE: UTF-16 little-endian), the
// selection only with SFF_SELECTION.
std::string RichEditStreamOut(const TRichEditState& State, WPARAM Format);
// EM_STREAMIN: SF_RTF reads rich text when the bytes begin so and plain
// text (UTF-8 when valid, else the ANSI code page) otherwise; SF_TEXT the
// ANSI code page, with SF_UNICODE UTF-16 little-endian. The whole text is
// replaced, or with SFF_SELECTION the selection (by the text read).
void RichEditStreamIn(TRichEditState& State, std::string_view Bytes, WPARAM Format);

// What a control without a window stands for: its word wrap, its client
// rectangle and where its notifications go.
struct TRichEditHost {
  bool WordWrap = true;
  TRect Client{};
  std::function<LRESULT(NMHDR&)> Notify;  // answers as the parent would
};

// Handles the document's messages as the window would (text, selection,
// formats, event mask, size requests, format ranges, replacing the
// selection, undo, modify flag, streams, the formatting rectangle); false
// (nothing done) for others.
bool RichEditMessage(const std::shared_ptr<TRichEditState>& State, const TRichEditHost& Host, TMessage& Message);

// Reads Text, rich when it begins so (and the state is not plain text
// only), else plain, into the document;
// nothing when it is the text last read and the document has not changed
// since (then the result would be the same).
void RichEditLoadText(TRichEditState& State, StringView Text);

// After the text or its formats changed (Replaced: all of it, the
// selection goes to the start): the selection kept inside the text.
void RichEditTextChanged(TRichEditState& State, bool Replaced);

// ---- The window's handlers, shared by the files of this folder ----

namespace richedit {

// What a handler works on: the state, and the window or (without one)
// the host that stands for it.
struct TRichWindow {
  std::shared_ptr<TRichEditState> S;
  HWND Wnd = 0;
  const TRichEditHost* Host = nullptr;  // set when there is no window
  const TWindowMessage* Current = nullptr;  // the message being handled
};

// Lines wrap at the formatting rectangle's width (no ES_AUTOHSCROLL).
bool Wraps(const TRichWindow& R);
// EM_SETRECT's rectangle, else the client area.
TRect FormatRect(const TRichWindow& R);
DWORD Style(const TRichWindow& R);
bool ReadOnly(const TRichWindow& R);
// A WM_NOTIFY to the parent (the host's handler without a window), and
// its answer.
LRESULT Notify(const TRichWindow& R, NMHDR& H);
TPoint ScreenDpi();
Integer ToTwips(Integer Pixels, Integer Dpi);
// Twips to pixels, rounded up: room for all of it.
Integer ToPixelsUp(Integer Twips, Integer Dpi);
// After the text or its formats changed without editing (Replaced: all of
// it): the selection kept inside the text, a repaint.
void Changed(TRichWindow& R, bool Replaced);
// What typing at the caret would get.
gdi::rich::TCharFormat TypingFormat(const TRichEditState& S);
// The layout the caret, the mouse, the line messages and painting use,
// up to date with the text and the width.
const gdi::rich::TLiveLayout& View(TRichWindow& R);
// Client pixels of a layout point (twips), and back.
TPoint ToClient(TRichWindow& R, TPoint Twips);
TPoint ToLayout(TRichWindow& R, TPoint Client);
void UpdateCaret(TRichWindow& R);
// After an edit: repaint, the caret, EN_CHANGE.
void Edited(TRichWindow& R);
void Replace(TRichWindow& R, StringView Text, bool Typing);
void MoveTo(TRichWindow& R, Integer Caret, bool Extend);

// The characters of [From, To) as units, one per position: a paragraph
// break as CR, a line break as VT, an object as U+FFFC.
String UnitsOf(const gdi::rich::TDocument& D, Integer From, Integer To);
// How many of Wanted new units the text limit leaves room for when they
// replace the selection.
Integer RoomFor(const TRichEditState& S, Integer Wanted);
// EM_SELECTIONTYPE's answer for the state's selection.
WORD SelectionType(const TRichEditState& S);
// The scroll position kept inside the text and the scroll bars the style
// asks for told of it (a window that is shown; no window: nothing).
void SyncScrollBars(TRichWindow& R);
// Scrolls so that the caret's line shows.
void ScrollCaretIntoView(TRichWindow& R);

// ---- Handlers listed in the window's table, by file ----
// RichEditFormats.cpp: character and paragraph formats, the background.
LRESULT EMGetCharFormat(TRichWindow& R, const TWindowMessage& M);
LRESULT EMSetCharFormat(TRichWindow& R, const TWindowMessage& M);
LRESULT EMGetParaFormat(TRichWindow& R, const TWindowMessage& M);
LRESULT EMSetParaFormat(TRichWindow& R, const TWindowMessage& M);
// RichEditLines.cpp: text ranges, lines, positions, the limit, the
// selection's kind and visibility.
LRESULT EMGetTextRange(TRichWindow& R, const TWindowMessage& M);
LRESULT EMGetTextLengthEx(TRichWindow& R, const TWindowMessage& M);
LRESULT EMGetLineCount(TRichWindow& R, const TWindowMessage& M);
LRESULT EMGetLine(TRichWindow& R, const TWindowMessage& M);
LRESULT EMLineIndex(TRichWindow& R, const TWindowMessage& M);
LRESULT EMLineLength(TRichWindow& R, const TWindowMessage& M);
LRESULT EMLineFromChar(TRichWindow& R, const TWindowMessage& M);
LRESULT EMCharFromPos(TRichWindow& R, const TWindowMessage& M);
LRESULT EMPosFromChar(TRichWindow& R, const TWindowMessage& M);
LRESULT EMExLimitText(TRichWindow& R, const TWindowMessage& M);
LRESULT EMGetLimitText(TRichWindow& R, const TWindowMessage& M);
LRESULT EMHideSelection(TRichWindow& R, const TWindowMessage& M);
LRESULT EMSelectionType(TRichWindow& R, const TWindowMessage& M);
// RichEditScroll.cpp.
LRESULT WMVScroll(TRichWindow& R, const TWindowMessage& M);
LRESULT WMHScroll(TRichWindow& R, const TWindowMessage& M);
LRESULT WMMouseWheel(TRichWindow& R, const TWindowMessage& M);
LRESULT EMScrollCaret(TRichWindow& R, const TWindowMessage& M);

}  // namespace richedit

// While it lives, the next rich edit window made works on State.
class TRichEditCreation {
 public:
  explicit TRichEditCreation(std::shared_ptr<TRichEditState> State);
  ~TRichEditCreation();
  TRichEditCreation(const TRichEditCreation&) = delete;
  TRichEditCreation& operator=(const TRichEditCreation&) = delete;
};

// A face as a document's default format keeps it: the platform's default
// face (what a font is before anyone names one, a Windows name this system
// only maps to a family of its own through the text layer's table, as
// every control's default font is drawn) becomes the family it is drawn
// with, so a new document shows, offers and saves a face the system has;
// any other face stays as it is.
String RichEditDefaultFace(const String& Face);

// The default format of a logical font at a resolution (its height in
// pixels at Dpi).
gdi::rich::TCharFormat FormatOfLogFont(const LOGFONTW& Font, Integer Dpi);

LRESULT RichEditWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Registers "RICHEDIT", "RICHEDIT20A", "RICHEDIT20W" and "RICHEDIT50W"
// (once), and the libraries (RegisterRichEditLibraries, RichEdit.h).
void RegisterRichEditClass();

}  // namespace ui
