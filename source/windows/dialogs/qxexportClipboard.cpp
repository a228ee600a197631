// The export on the clipboard: the Unicode text beside "HTML Format" (UTF-8,
// as that format is defined, with its offsets counted in UTF-8 bytes) or
// beside CF_SYLK (the ANSI code page). A block that cannot be allocated
// shows "Global Alloc failed!" and places nothing; the clipboard is closed
// on every exit.
#include <cstring>

#include "platform/core/CodePages.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Dialogs.h"
#include "source/windows/dialogs/qxexportRun.h"

namespace {

// Text as Unicode text and Bytes (with a terminating zero) under Format.
void PlaceOnClipboard(const String& Text, UINT Format, const std::string& Bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, Bytes.size() + 1);
  if (!block) {
    MessageDlg(u"Global Alloc failed!", mtError, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  if (void* p = GlobalLock(block)) {
    std::memcpy(p, Bytes.data(), Bytes.size());
    GlobalUnlock(block);
  }
  TClipboard* clipboard = Clipboard();
  clipboard->Open();
  try {
    clipboard->SetAsText(Text);
    clipboard->SetAsHandle(static_cast<Word>(Format), block);
    block = 0;
  } catch (...) {
    clipboard->Close();
    if (block) GlobalFree(block);
    throw;
  }
  clipboard->Close();
}

// The header's ten-digit field Name set to Value.
void SetField(String& Text, const String& Name, std::size_t Value) {
  const std::size_t at = Text.find(Name + u":0000000000");
  if (at != String::npos) Text.replace(at + Name.size() + 1, 10, qxZeroPad(static_cast<Integer>(Value), 10));
}

}  // namespace

void TqxExportOptions::CopyHTMLToClipboard() {
  const String& body = FRun->Text;
  if (UseOldClipboardSaving) {
    const String text = u"Version:0.9\r\nStartHTML:0\r\nEndHTML:" + IntToStr(StringToUtf8(body).size()) +
                        u"\r\nStartFragment:0\r\nEndFragment:0\r\nStartSelection:0\r\nEndSelection:0\r\n" + body;
    PlaceOnClipboard(text, RegisterClipboardFormat(u"HTML Format"), StringToUtf8(text));
    return;
  }
  const String startMarker = u"<!--StartFragment-->", endMarker = u"<!--EndFragment-->";
  String text =
      u"Version:0.9\r\nStartHTML:0000000000\r\nEndHTML:0000000000\r\nStartFragment:0000000000\r\n"
      u"EndFragment:0000000000\r\nStartSelection:0000000000\r\nEndSelection:0000000000\r\n";
  const std::size_t header = text.size();
  // Every offset in UTF-8 bytes: the header is ASCII, the rest counted once.
  const std::size_t bodyBytes = StringToUtf8(body).size();
  const std::size_t startFragment = header + startMarker.size();
  const std::size_t endFragment = startFragment + 2 + bodyBytes;
  const std::size_t end = endFragment + endMarker.size();
  SetField(text, u"StartHTML", header);
  SetField(text, u"EndHTML", end);
  SetField(text, u"StartFragment", startFragment);
  SetField(text, u"EndFragment", endFragment);
  SetField(text, u"StartSelection", startFragment);
  SetField(text, u"EndSelection", endFragment);
  text += startMarker + u"\r\n" + body + endMarker;
  PlaceOnClipboard(text, RegisterClipboardFormat(u"HTML Format"), StringToUtf8(text));
}

void TqxExportOptions::CopySYLKToClipboard() {
  const String& text = FRun->Text;
  PlaceOnClipboard(text, CF_SYLK, EncodeCodePage(text, CP_ACP));
}
