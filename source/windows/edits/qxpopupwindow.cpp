/*
 * Sets up the create parameters for the edits' drop-down windows, moves a created popup onto the
 * desktop, and tests whether a left press seen by a mouse hook falls outside both the popup and
 * its edit.
 */
#include "source/windows/edits/qxpopupwindow.h"

void qxPopupWindowParams(TCreateParams& Params) {
  Params.Style |= WS_BORDER;
  // This replaces the extended style rather than adding to it, so any extended style set earlier
  // is dropped.
  Params.ExStyle = WS_EX_TOOLWINDOW;
  Params.WindowClass.style = CS_SAVEBITS;
}

void qxMoveToDesktop(TWinControl* Popup) {
  ::SetParent(Popup->Handle(), 0);
  CallWindowProc(Popup->DefWndProc(), Popup->Handle(), WM_SETFOCUS, 0, 0);
}

bool qxPressOutside(WPARAM Message, LPARAM Info, HWND Edit, HWND Popup) {
  if (Message != WM_LBUTTONDOWN && Message != WM_NCLBUTTONDOWN) return false;
  const auto* info = reinterpret_cast<const MOUSEHOOKSTRUCT*>(Info);
  if (!info) return false;
  RECT popup{}, edit{};
  GetWindowRect(Popup, &popup);
  GetWindowRect(Edit, &edit);
  return !PtInRect(&popup, info->pt) && !PtInRect(&edit, info->pt);
}
