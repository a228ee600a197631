#include "platform/ui/clipboard/ClipboardFormats.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/SysRoutines.h"
#include "platform/ui/Clipbrd.h"

namespace ui {

namespace {

// The decimal number after "Name:" in the header; -1 when there is none.
long long HeaderNumber(std::string_view block, std::string_view name) {
  const std::size_t at = block.find(name);
  if (at == std::string_view::npos) return -1;
  std::size_t p = at + name.size();
  long long v = 0;
  bool any = false;
  while (p < block.size() && block[p] >= '0' && block[p] <= '9' && v < (1LL << 40)) {
    v = v * 10 + (block[p++] - '0');
    any = true;
  }
  return any ? v : -1;
}

}  // namespace

bool GetClipboardBytes(HWND wnd, UINT format, std::string& bytes) {
  if (!OpenClipboard(wnd)) return false;
  const HGLOBAL block = GetClipboardData(format);
  const char* p = block ? static_cast<const char*>(GlobalLock(block)) : nullptr;
  if (p) {
    const std::size_t size = GlobalSize(block);
    bytes.assign(p, std::find(p, p + size, '\0'));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return p != nullptr;
}

std::string ClipboardHtmlDocument(std::string_view block) {
  const long long start = HeaderNumber(block, "StartHTML:"), end = HeaderNumber(block, "EndHTML:");
  if (start < 0 || end < start || end > static_cast<long long>(block.size())) return std::string(block);
  return std::string(block.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

}  // namespace ui
