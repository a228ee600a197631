// Internal to platform/ui: text in clipboard blocks, shared by the
// clipboard and the controls that copy and paste.
#pragma once

#include "platform/core/SysRoutines.h"
#include "platform/core/System.h"

namespace ui {

// The text of a block of a text format (CF_UNICODETEXT, CF_TEXT through
// the ANSI code page, CF_OEMTEXT through the OEM code page), up to the
// block's size or its first NUL.
String ReadTextBlock(HGLOBAL block, UINT format);
// A new movable block holding the text in that format with a NUL.
HGLOBAL MakeTextBlock(StringView text, UINT format);
// The Unicode text on the clipboard, opened and closed here for the window;
// false when there is no text or another window holds the clipboard.
bool GetClipboardText(HWND wnd, String& text);
// Replaces the clipboard's content with a CF_UNICODETEXT block the caller
// has filled, the clipboard opened for the window; the clipboard takes the
// block over (it is freed when the clipboard is held elsewhere).
bool SetClipboardTextBlock(HWND wnd, HGLOBAL block);

}  // namespace ui
