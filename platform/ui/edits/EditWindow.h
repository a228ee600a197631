// Internal to platform/ui (tests may include it for the few look-ups below):
// the standard edit window ("EDIT"), the list window ("LISTBOX", and the
// combo box's drop-down list "ComboLBox") and the combo box window
// ("COMBOBOX"), the controls' own behaviour that the framework classes of
// StdCtrls.h reach through their default handler.
#pragma once

#include "platform/ui/Windows.h"

namespace ui {

// The window procedures of the classes.
LRESULT EditWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Registers the window classes (once).
void RegisterEditClass();
void RegisterListBoxClass();
void RegisterComboBoxClass();

// ---- Hard lines of a multi-line edit --------------------------------------
// The text's lines as separated by CR LF (not the lines word wrap shows).
// These act like the edit messages they stand for (the edit is notified
// with EN_UPDATE and EN_CHANGE, marked modified, the caret follows the new
// text) but cost only the line concerned, so that a memo of many lines
// fills in linear time. All answer 0/false/empty for a window that is not
// an edit.
Integer EditHardLineCount(HWND wnd);
String EditHardLine(HWND wnd, Integer index);
Integer EditHardLineLength(HWND wnd, Integer index);
// Inserts a line before line `index` (index == count appends a line).
bool EditInsertHardLine(HWND wnd, Integer index, StringView text);
// Removes line `index` with its line break (the last line is emptied).
bool EditDeleteHardLine(HWND wnd, Integer index);
// Replaces the text of line `index`.
bool EditReplaceHardLine(HWND wnd, Integer index, StringView text);

// ---- Balloon tips of edits -------------------------------------------------
// The balloon window an edit shows (EM_SHOWBALLOONTIP), or 0.
HWND EditBalloonWindow(HWND edit);
// Title and icon (TTI_) of a balloon window.
String EditBalloonTitle(HWND balloon);
int EditBalloonIcon(HWND balloon);
// The class name of balloon windows.
inline constexpr const Char* EDIT_BALLOON_CLASS = u"EditBalloonTip";
// Shows a balloon pointing at a screen point under a window (used by the
// edit; the window is its owner and the balloon goes with it).
HWND ShowBalloonTip(HWND owner, TPoint screenTip, const String& title, const String& text, int icon);
void HideBalloonTip(HWND balloon);

// ---- Combo boxes ----------------------------------------------------------
// The drop-down list window of a combo box (made with the combo box).
HWND ComboListWindow(HWND combo);
// A list window working as a combo box's list: it reports to the combo box
// instead of notifying a parent; a drop-down (popup) list also follows the
// mouse without taking the focus and closes on clicks.
void AttachComboList(HWND list, HWND combo, bool popup);
// The list tells its combo box that it was clicked (inside: an item was
// chosen; outside: the drop-down is dismissed) or lost the mouse.
void ComboListDismiss(HWND combo, bool accept);
// The list's current item changed by keys or the mouse.
void ComboListSelChanged(HWND combo);

}  // namespace ui
