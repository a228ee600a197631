// Internal to platform/ui: the clipboard's rich text and HTML blocks as a
// back end hands them to other programs.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/System.h"
#include "platform/ui/Windows.h"

namespace ui {

// The bytes of a format's block, up to its size or its first NUL, the
// clipboard opened and closed here for the window; false when there is no
// such block or another window holds the clipboard.
bool GetClipboardBytes(HWND wnd, UINT format, std::string& bytes);
// The document of a clipboard HTML block: the bytes from its StartHTML to
// its EndHTML offset (header numbers in bytes), cut to the block. A block
// without those numbers, or with numbers that do not fit it, is taken whole.
std::string ClipboardHtmlDocument(std::string_view block);

}  // namespace ui
