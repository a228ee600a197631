// TClipboard and the program's Clipboard().
#include <cstring>

#include "platform/ui/Clipbrd.h"
#include "platform/ui/clipboard/ClipboardText.h"

IMPLEMENT_CLASS(EClipboardException, Exception)
IMPLEMENT_CLASS(TClipboard, TPersistent)

namespace {
TClipboard*& Instance() {
  static TClipboard* c = nullptr;
  return c;
}
}  // namespace

TClipboard::TClipboard() = default;

TClipboard::~TClipboard() {
  if (openRefCount_ > 0) CloseClipboard();
}

void TClipboard::Open() {
  if (openRefCount_ == 0) {
    if (!OpenClipboard(0)) throw EClipboardException(u"Cannot open clipboard");
    emptied_ = false;
  }
  ++openRefCount_;
}

void TClipboard::Close() {
  if (openRefCount_ == 0) return;
  if (--openRefCount_ == 0) CloseClipboard();
}

void TClipboard::Clear() {
  Open();
  try {
    EmptyClipboard();
  } catch (...) {
    Close();
    throw;
  }
  Close();
}

void TClipboard::Adding() {
  if (openRefCount_ != 0 && !emptied_) {
    Clear();
    emptied_ = true;
  }
}

bool TClipboard::HasFormat(Word Format) { return IsClipboardFormatAvailable(Format) != FALSE; }

Integer TClipboard::FormatCount() { return CountClipboardFormats(); }

Word TClipboard::Formats(Integer Index) {
  Open();
  UINT f = 0;
  try {
    f = EnumClipboardFormats(0);
    while (f && Index > 0) {
      f = EnumClipboardFormats(f);
      --Index;
    }
  } catch (...) {
    Close();
    throw;
  }
  Close();
  return static_cast<Word>(f);
}

void TClipboard::SetBuffer(Word Format, const void* Buffer, Integer Size) {
  Open();
  try {
    Adding();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<std::size_t>(std::max(0, Size)));
    if (!h) throw EOutOfMemory(u"Out of memory");
    void* p = GlobalLock(h);
    if (Size > 0 && Buffer) std::memcpy(p, Buffer, static_cast<std::size_t>(Size));
    GlobalUnlock(h);
    if (!SetClipboardData(Format, h)) GlobalFree(h);
  } catch (...) {
    Close();
    throw;
  }
  Close();
}

String TClipboard::AsText() {
  Open();
  String text;
  try {
    if (HGLOBAL h = GetClipboardData(CF_UNICODETEXT)) text = ui::ReadTextBlock(h, CF_UNICODETEXT);
  } catch (...) {
    Close();
    throw;
  }
  Close();
  return text;
}

void TClipboard::SetAsText(const String& Value) {
  SetBuffer(CF_UNICODETEXT, Value.c_str(), static_cast<Integer>((Value.size() + 1) * sizeof(Char)));
}

Integer TClipboard::GetTextBuf(Char* Buffer, Integer BufSize) {
  if (!Buffer || BufSize <= 0) return 0;
  String text = AsText();
  Integer n = std::min<Integer>(static_cast<Integer>(text.size()), BufSize - 1);
  std::copy_n(text.data(), n, Buffer);
  Buffer[n] = 0;
  return n;
}

void TClipboard::SetTextBuf(const Char* Buffer) { SetAsText(Buffer ? String(Buffer) : String()); }

HANDLE TClipboard::GetAsHandle(Word Format) {
  Open();
  HANDLE h = 0;
  try {
    h = GetClipboardData(Format);
  } catch (...) {
    Close();
    throw;
  }
  Close();
  return h;
}

void TClipboard::SetAsHandle(Word Format, HANDLE Value) {
  Open();
  try {
    Adding();
    SetClipboardData(Format, Value);
  } catch (...) {
    Close();
    throw;
  }
  Close();
}

TClipboard* Clipboard() {
  TClipboard*& c = Instance();
  if (!c) c = new TClipboard();
  return c;
}

TClipboard* SetClipboard(TClipboard* NewClipboard) {
  TClipboard*& c = Instance();
  TClipboard* old = c;
  c = NewClipboard;
  return old;
}
