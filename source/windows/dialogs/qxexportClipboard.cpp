// The export on the clipboard: the Unicode text beside "HTML Format" (UTF-8,
// as that format is defined, with its offsets counted in UTF-8 bytes) or
// beside CF_SYLK (the ANSI code page). A block that cannot be allocated
// shows "Global Alloc failed!" and places nothing; the clipboard is closed
// on every exit.
#include <cstring>

#include "platform/core/CodePages.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Utf8Out.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Dialogs.h"
#include "source/windows/dialogs/qxexportRun.h"

namespace {

// A zeroed block of Size bytes; nil, with the error shown, when there is no
// memory for it.
HGLOBAL NewBlock(std::size_t Size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, Size);
  if (!block) MessageDlg(u"Global Alloc failed!", mtError, TMsgDlgButtons{mbOK}, 0);
  return block;
}

// Text as Unicode text and Block under Format (the block is the
// clipboard's, or freed on failure).
void PlaceOnClipboard(const String& Text, UINT Format, HGLOBAL Block) {
  TClipboard* clipboard = Clipboard();
  clipboard->Open();
  try {
    clipboard->SetAsText(Text);
    clipboard->SetAsHandle(static_cast<Word>(Format), Block);
    Block = 0;
  } catch (...) {
    clipboard->Close();
    if (Block) GlobalFree(Block);
    throw;
  }
  clipboard->Close();
}

// Text as Unicode text and Bytes (with a terminating zero) under Format.
void PlaceOnClipboard(const String& Text, UINT Format, const std::string& Bytes) {
  HGLOBAL block = NewBlock(Bytes.size() + 1);
  if (!block) return;
  if (void* p = GlobalLock(block)) {
    std::memcpy(p, Bytes.data(), Bytes.size());
    GlobalUnlock(block);
  }
  PlaceOnClipboard(Text, Format, block);
}

const char16_t* const kStartMarker = u"<!--StartFragment-->";

// The lead's ten-digit field Name set to Value; answers where its digits
// stand (npos when it is missing).
std::size_t SetField(String& Text, const String& Name, std::size_t Value) {
  const String field = Name + u":0000000000";
  const std::size_t at = Text.find(field);
  if (at == String::npos) return at;
  Text.replace(at + Name.size() + 1, 10, qxZeroPad(static_cast<Integer>(Value), 10));
  return at + Name.size() + 1;
}

}  // namespace

namespace qxdialogs {

String HtmlClipboardLead() {
  return u"Version:0.9\r\nStartHTML:0000000000\r\nEndHTML:0000000000\r\nStartFragment:0000000000\r\n"
         u"EndFragment:0000000000\r\nStartSelection:0000000000\r\nEndSelection:0000000000\r\n" +
         String(kStartMarker) + u"\r\n";
}

}  // namespace qxdialogs

void TqxExportOptions::CopyHTMLToClipboard() {
  if (!FRun->HtmlLead) {
    const String& body = FRun->Text;
    const String text = u"Version:0.9\r\nStartHTML:0\r\nEndHTML:" + IntToStr(StringToUtf8(body).size()) +
                        u"\r\nStartFragment:0\r\nEndFragment:0\r\nStartSelection:0\r\nEndSelection:0\r\n" + body;
    PlaceOnClipboard(text, RegisterClipboardFormat(u"HTML Format"), StringToUtf8(text));
    return;
  }
  // The run's text already begins with the lead (the document was written
  // after it); only the end marker is added, and the whole converted once.
  // Every offset is in UTF-8 bytes; the lead and the markers are ASCII, so
  // the lead's fields stand at the same places in both.
  String& text = FRun->Text;
  const std::size_t leadSize = qxdialogs::HtmlClipboardLead().size();
  const std::size_t headerSize = leadSize - std::char_traits<char16_t>::length(kStartMarker) - 2;
  const String endMarker = u"<!--EndFragment-->";
  text += endMarker;
  // The UTF-8 form is written straight into the clipboard's block.
  const std::size_t size = Utf8Length(text);
  HGLOBAL block = NewBlock(size + 1);
  if (!block) return;
  char* bytes = static_cast<char*>(GlobalLock(block));
  if (bytes) WriteUtf8(bytes, text);
  const std::size_t endFragment = size - endMarker.size();
  const std::size_t startFragment = headerSize + std::char_traits<char16_t>::length(kStartMarker);
  auto set = [&](const char16_t* Name, std::size_t Value) {
    const std::size_t at = SetField(text, Name, Value);
    if (at != String::npos && bytes)
      for (std::size_t i = 0; i < 10; ++i) bytes[at + i] = static_cast<char>(text[at + i]);
  };
  set(u"StartHTML", headerSize);
  set(u"EndHTML", size);
  set(u"StartFragment", startFragment);
  set(u"EndFragment", endFragment);
  set(u"StartSelection", startFragment);
  set(u"EndSelection", endFragment);
  if (bytes) GlobalUnlock(block);
  PlaceOnClipboard(text, RegisterClipboardFormat(u"HTML Format"), block);
}

void TqxExportOptions::CopySYLKToClipboard() {
  const String& text = FRun->Text;
  PlaceOnClipboard(text, CF_SYLK, EncodeCodePage(text, CP_ACP));
}
