// The windows the drop-down edits show under themselves (the combo box's
// list, the date/time picker's calendar): a framework child of its edit
// whose window lives on the desktop, so it can reach beyond the form, and
// the press outside that closes it.
//
// - qxPopupWindowParams: a bordered tool window that saves the bits under
//   it (window style plus WS_BORDER, extended style exactly
//   WS_EX_TOOLWINDOW, class style CS_SAVEBITS).
// - qxMoveToDesktop, called once the window exists: the window's parent
//   becomes the desktop and its own window procedure is told once that it
//   has the focus, so it draws its focused look while the edit keeps the
//   keyboard.
// - qxPressOutside: a left-button press (client or frame) at a point in
//   neither window, as a thread mouse hook sees it.
#pragma once

#include "platform/ui/Controls.h"

void qxPopupWindowParams(TCreateParams& Params);
void qxMoveToDesktop(TWinControl* Popup);
bool qxPressOutside(WPARAM Message, LPARAM Info, HWND Edit, HWND Popup);
