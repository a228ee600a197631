// Clipboard text from other programs: the bytes the toolkit hands over (a
// C string said to be UTF-8, as GTK gives another program's text) made into
// the clipboard's Unicode text, read by the program, and offered back to
// other programs. No display is needed: the headless clipboard stands in
// for the system's.
//
// What the program reads has every line break as CR LF, except a lone LF
// inside a quoted field of tab-separated text, and no half surrogate pair; the text formats made from it end within their blocks;
// offered back, it is UTF-8 without a CR before LF, and taken in again it
// reads as it was (a copy between two instances of the program is stable).
#include <cstring>
#include <string>

#include "../FuzzTarget.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/Utf16.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/clipboard/ClipboardBackend.h"

namespace {

// What the program reads after another program put Utf8 on the clipboard.
String Taken(std::string_view Utf8) {
  ui::TExternalClipboard content;
  content.AddUtf8Text(Utf8);
  ui::THeadlessClipboard* clip = ui::HeadlessClipboard();
  if (!clip) FuzzFail("the headless clipboard is not in use");
  clip->PutExternal(std::move(content));
  return Clipboard()->AsText();
}

void CheckText(const String& t) {
  for (std::size_t i = 0; i < t.size(); ++i) {
    const Char c = t[i];
    if (c == u'\r' && (i + 1 == t.size() || t[i + 1] != u'\n')) FuzzFail("a CR without LF");
    if (c == u'\n' && (i == 0 || t[i - 1] != u'\r')) {
      // Only a quoted field keeps a lone LF: its line holds its quote.
      const std::size_t line = t.rfind(u"\r\n", i);
      const std::size_t from = line == String::npos ? 0 : line + 2;
      if (t.find(u'"', from) >= i) FuzzFail("an LF without CR outside a quoted field");
    }
    if (IsSurrogatePairAt(t, i)) ++i;
    else if (IsSurrogate(c)) FuzzFail("half a surrogate pair");
  }
}

// A text format on offer gives a block that ends with its NUL.
void CheckBlock(UINT Format, std::size_t Unit) {
  if (!OpenClipboard(0)) FuzzFail("the clipboard does not open");
  if (IsClipboardFormatAvailable(Format)) {
    HANDLE h = GetClipboardData(Format);
    if (!h) FuzzFail("a text format on offer gives no block");
    const std::size_t size = GlobalSize(h);
    const char* p = static_cast<const char*>(GlobalLock(h));
    if (!p || size < Unit || std::memcmp(p + size - Unit, "\0\0", Unit) != 0) FuzzFail("a text block without its NUL");
    GlobalUnlock(h);
  }
  CloseClipboard();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("FERROWICK_UI", "headless", 0);
  return 0;
}

FERROWICK_FUZZ_TARGET() {
  // GTK hands the text over as a C string.
  std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
  bytes = bytes.substr(0, bytes.find('\0'));
  const String text = Taken(bytes);
  CheckText(text);
  CheckBlock(CF_UNICODETEXT, 2);
  CheckBlock(CF_TEXT, 1);
  CheckBlock(CF_OEMTEXT, 1);
  const std::string offered = ui::SystemClipboardText(text);
  if (offered.find("\r\n") != std::string::npos) FuzzFail("a CR LF offered to other programs");
  if (StringToUtf8(Utf8ToString(offered)) != offered) FuzzFail("the text offered is no UTF-8");
  if (Taken(offered) != text) FuzzFail("the text offered back does not read as it was");
}
