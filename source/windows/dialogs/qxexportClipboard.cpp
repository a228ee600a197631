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
  String header =
      u"Version:0.9\r\nStartHTML:0000000000\r\nEndHTML:0000000000\r\nStartFragment:0000000000\r\n"
      u"EndFragment:0000000000\r\nStartSelection:0000000000\r\nEndSelection:0000000000\r\n";
  // Every offset in UTF-8 bytes; the header and the markers are ASCII, the
  // body is converted once.
  const std::string bodyBytes = StringToUtf8(body);
  const std::size_t startFragment = header.size() + startMarker.size();
  const std::size_t endFragment = startFragment + 2 + bodyBytes.size();
  SetField(header, u"StartHTML", header.size());
  SetField(header, u"EndHTML", endFragment + endMarker.size());
  SetField(header, u"StartFragment", startFragment);
  SetField(header, u"EndFragment", endFragment);
  SetField(header, u"StartSelection", startFragment);
  SetField(header, u"EndSelection", endFragment);
  const String lead = header + startMarker + u"\r\n";
  std::string bytes = StringToUtf8(lead);
  bytes.reserve(bytes.size() + bodyBytes.size() + endMarker.size());
  bytes += bodyBytes;
  bytes += StringToUtf8(endMarker);
  // The document is wrapped where it lies: it is the run's last use.
  String& text = FRun->Text;
  text.insert(0, lead);
  text += endMarker;
  PlaceOnClipboard(text, RegisterClipboardFormat(u"HTML Format"), bytes);
}

void TqxExportOptions::CopySYLKToClipboard() {
  const String& text = FRun->Text;
  PlaceOnClipboard(text, CF_SYLK, EncodeCodePage(text, CP_ACP));
}
