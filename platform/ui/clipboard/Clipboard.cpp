// The program's clipboard store and the Win32-shaped clipboard calls.
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/core/CodePages.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/clipboard/ClipboardBackend.h"
#include "platform/ui/clipboard/ClipboardText.h"

namespace ui {
namespace {

struct TEntry {
  UINT Format = 0;
  HGLOBAL Data = 0;
};

// The blocks on the clipboard belong to the store until they are replaced,
// emptied or the process ends.
struct TStore {
  // The global-memory table is made first, so that it outlives the store
  // and the blocks can still be freed when the store goes at exit.
  TStore() { GlobalSize(0); }
  ~TStore() { FreeAll(); }
  TStore(const TStore&) = delete;
  TStore& operator=(const TStore&) = delete;

  void FreeDerived() {
    for (auto& d : Derived) GlobalFree(d.second);
    Derived.clear();
  }
  void FreeAll() {
    FreeDerived();
    for (auto& e : Entries)
      if (e.Data) GlobalFree(e.Data);
    Entries.clear();
  }

  std::vector<TEntry> Entries;       // formats as set, in order
  std::map<UINT, HGLOBAL> Derived;   // text formats made on request
  bool Open = false;
  HWND OpenWindow = 0;
  HWND Owner = 0;
  bool ChangedWhileOpen = false;
  DWORD Sequence = 1;
  std::map<UINT, String> Names;      // registered formats: number -> name
};

TStore& S() {
  static TStore s;
  return s;
}

std::unique_ptr<IClipboardBackend>& BackendSlot() {
  static std::unique_ptr<IClipboardBackend> b;
  return b;
}

bool IsTextFormat(UINT f) { return f == CF_TEXT || f == CF_OEMTEXT || f == CF_UNICODETEXT; }

TEntry* Find(UINT format) {
  for (auto& e : S().Entries)
    if (e.Format == format) return &e;
  return nullptr;
}

// The text format the derived ones are made from: Unicode first.
UINT TextSource() {
  for (UINT f : {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT})
    if (TEntry* e = Find(f); e && e->Data) return f;
  return 0;
}

// Text formats that are not set but can be made.
std::vector<UINT> DerivableFormats() {
  std::vector<UINT> out;
  if (!TextSource()) return out;
  for (UINT f : {CF_TEXT, CF_OEMTEXT, CF_UNICODETEXT})
    if (!Find(f)) out.push_back(f);
  return out;
}

HGLOBAL MakeDerived(UINT format) {
  UINT src = TextSource();
  if (!src) return 0;
  String text = ReadTextBlock(Find(src)->Data, src);
  return MakeTextBlock(text, format);
}

// Takes what another program put on the system clipboard, when anything.
void PollExternal() {
  TStore& s = S();
  if (s.Open) return;
  TExternalClipboard ext;
  if (!ClipboardBackend().TakeExternal(ext)) return;
  s.FreeAll();
  s.Owner = 0;
  for (auto& item : ext.Items) {
    UINT f = item.Format ? item.Format : RegisterClipboardFormat(item.Name);
    if (!f || Find(f)) continue;
    bool text = IsTextFormat(f);
    std::size_t unit = f == CF_UNICODETEXT ? 2 : 1;
    std::size_t size = item.Bytes.size();
    if (text) {
      // Whole characters and a terminating NUL.
      size -= size % unit;
      size += unit;
    }
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!h) continue;
    auto* p = static_cast<char*>(GlobalLock(h));
    std::memcpy(p, item.Bytes.data(), std::min(size, item.Bytes.size()));
    GlobalUnlock(h);
    s.Entries.push_back({f, h});
  }
  ++s.Sequence;
}

}  // namespace

// ---- Text blocks -------------------------------------------------------------------------

String ReadTextBlock(HGLOBAL block, UINT format) {
  std::size_t size = GlobalSize(block);
  const auto* p = static_cast<const char*>(GlobalLock(block));
  if (!p) return String();
  String out;
  if (format == CF_UNICODETEXT) {
    std::size_t units = size / 2, n = 0;
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    // Find the NUL without reading past the block.
    while (n < units && (u[2 * n] | u[2 * n + 1])) ++n;
    out.resize(n);
    std::memcpy(out.data(), p, n * 2);
  } else {
    std::size_t n = 0;
    while (n < size && p[n]) ++n;
    out = DecodeCodePage(std::string_view(p, n), format == CF_OEMTEXT ? CP_OEMCP : CP_ACP);
  }
  GlobalUnlock(block);
  return out;
}

HGLOBAL MakeTextBlock(StringView text, UINT format) {
  if (format == CF_UNICODETEXT) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, (text.size() + 1) * 2);
    if (!h) return 0;
    auto* p = static_cast<Char*>(GlobalLock(h));
    std::copy(text.begin(), text.end(), p);
    p[text.size()] = 0;
    GlobalUnlock(h);
    return h;
  }
  std::string bytes = EncodeCodePage(text, format == CF_OEMTEXT ? CP_OEMCP : CP_ACP);
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes.size() + 1);
  if (!h) return 0;
  auto* p = static_cast<char*>(GlobalLock(h));
  std::memcpy(p, bytes.data(), bytes.size());
  p[bytes.size()] = 0;
  GlobalUnlock(h);
  return h;
}

bool GetClipboardText(HWND wnd, String& text) {
  text.clear();
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) return false;
  if (!OpenClipboard(wnd)) return false;
  HGLOBAL h = GetClipboardData(CF_UNICODETEXT);
  if (h) text = ReadTextBlock(h, CF_UNICODETEXT);
  CloseClipboard();
  return h != 0;
}

bool SetClipboardTextBlock(HWND wnd, HGLOBAL block) {
  if (!OpenClipboard(wnd)) {
    GlobalFree(block);
    return false;
  }
  EmptyClipboard();
  bool ok = SetClipboardData(CF_UNICODETEXT, block) != 0;
  if (!ok) GlobalFree(block);
  CloseClipboard();
  return ok;
}

// ---- Back ends ---------------------------------------------------------------------------

namespace {

// One past the closing quote of a quoted field opening at Text[At], or npos
// when no quote closes it as a field closes: followed by a tab, a line
// break or the end. A doubled quote inside is a quote of the field.
std::size_t QuotedFieldEnd(const String& Text, std::size_t At) {
  for (std::size_t j = At + 1; j < Text.size(); ++j) {
    if (Text[j] != u'"') continue;
    if (j + 1 < Text.size() && Text[j + 1] == u'"') {
      ++j;
      continue;
    }
    const bool closes = j + 1 == Text.size() || Text[j + 1] == u'\t' || Text[j + 1] == u'\r' || Text[j + 1] == u'\n';
    return closes ? j + 1 : String::npos;
  }
  return String::npos;
}

}  // namespace

void TExternalClipboard::AddUtf8Text(std::string_view Utf8) {
  String raw = Utf8ToString(Utf8), text;
  text.reserve(raw.size());
  bool fieldStart = true;
  std::size_t quotedEnd = 0;  // one past the quoted field being read
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const Char c = raw[i];
    const bool lineEnd = c == u'\r' || c == u'\n';
    if (lineEnd && c == u'\r' && i + 1 < raw.size() && raw[i + 1] == u'\n') ++i;
    if (i < quotedEnd) {
      text += lineEnd ? u'\n' : c;
      continue;
    }
    if (fieldStart && c == u'"') {
      const std::size_t end = QuotedFieldEnd(raw, i);
      if (end != String::npos) quotedEnd = end;
    }
    if (lineEnd) text += u"\r\n";
    else text += c;
    fieldStart = lineEnd || c == u'\t';
  }
  TItem item;
  item.Format = CF_UNICODETEXT;
  item.Bytes.assign(reinterpret_cast<const char*>(text.data()), text.size() * 2);
  Items.push_back(std::move(item));
}

std::string SystemClipboardText(StringView Text) {
  std::string utf8 = StringToUtf8(Text), out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i)
    if (!(utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')) out += utf8[i];
  return out;
}

IClipboardBackend& ClipboardBackend() {
  auto& b = BackendSlot();
  if (!b) b = std::make_unique<THeadlessClipboard>();
  return *b;
}

void SetClipboardBackend(std::unique_ptr<IClipboardBackend> Backend) { BackendSlot() = std::move(Backend); }

THeadlessClipboard* HeadlessClipboard() { return dynamic_cast<THeadlessClipboard*>(&ClipboardBackend()); }

bool THeadlessClipboard::TakeExternal(TExternalClipboard& Content) {
  if (!pending_) return false;
  pending_ = false;
  Content = std::move(external_);
  external_ = {};
  return true;
}

void THeadlessClipboard::PutExternal(TExternalClipboard Content) {
  external_ = std::move(Content);
  pending_ = true;
}

void THeadlessClipboard::PutExternalText(const String& Text) {
  TExternalClipboard c;
  TExternalClipboard::TItem item;
  item.Format = CF_UNICODETEXT;
  item.Bytes.assign(reinterpret_cast<const char*>(Text.data()), Text.size() * 2);
  c.Items.push_back(std::move(item));
  PutExternal(std::move(c));
}

void ResetClipboard() {
  TStore& s = S();
  s.FreeAll();
  s.Open = false;
  s.OpenWindow = 0;
  s.Owner = 0;
  s.ChangedWhileOpen = false;
  ++s.Sequence;
  TExternalClipboard drop;
  ClipboardBackend().TakeExternal(drop);
}

}  // namespace ui

using namespace ui;

// ---- The calls -----------------------------------------------------------------------------

BOOL OpenClipboard(HWND newOwner) {
  TStore& s = S();
  if (s.Open) return s.OpenWindow == newOwner ? TRUE : FALSE;
  if (newOwner && !IsWindow(newOwner)) return FALSE;
  PollExternal();
  s.Open = true;
  s.OpenWindow = newOwner;
  s.ChangedWhileOpen = false;
  return TRUE;
}

BOOL CloseClipboard() {
  TStore& s = S();
  if (!s.Open) return FALSE;
  s.Open = false;
  s.OpenWindow = 0;
  if (s.ChangedWhileOpen) {
    s.ChangedWhileOpen = false;
    ClipboardBackend().Changed();
  }
  return TRUE;
}

BOOL EmptyClipboard() {
  TStore& s = S();
  if (!s.Open) return FALSE;
  s.FreeAll();
  s.Owner = s.OpenWindow;
  s.ChangedWhileOpen = true;
  ++s.Sequence;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE mem) {
  TStore& s = S();
  if (!s.Open || !format || !mem) return 0;
  if (!GlobalLock(mem)) return 0;  // not a global block
  GlobalUnlock(mem);
  if (TEntry* e = Find(format)) {
    if (e->Data && e->Data != mem) GlobalFree(e->Data);
    e->Data = mem;
  } else {
    s.Entries.push_back({format, mem});
  }
  // Derived text may now come from another source.
  if (IsTextFormat(format)) s.FreeDerived();
  s.ChangedWhileOpen = true;
  ++s.Sequence;
  return mem;
}

HANDLE GetClipboardData(UINT format) {
  TStore& s = S();
  if (!s.Open) return 0;
  if (TEntry* e = Find(format)) return e->Data;
  if (!IsTextFormat(format) || !TextSource()) return 0;
  auto it = s.Derived.find(format);
  if (it != s.Derived.end()) return it->second;
  HGLOBAL h = MakeDerived(format);
  if (h) s.Derived[format] = h;
  return h;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  PollExternal();
  if (Find(format)) return TRUE;
  return IsTextFormat(format) && TextSource() ? TRUE : FALSE;
}

UINT EnumClipboardFormats(UINT format) {
  TStore& s = S();
  if (!s.Open) return 0;
  std::vector<UINT> all;
  for (auto& e : s.Entries) all.push_back(e.Format);
  for (UINT f : DerivableFormats()) all.push_back(f);
  if (format == 0) return all.empty() ? 0 : all.front();
  auto it = std::find(all.begin(), all.end(), format);
  if (it == all.end() || ++it == all.end()) return 0;
  return *it;
}

int CountClipboardFormats() {
  PollExternal();
  return static_cast<int>(S().Entries.size() + DerivableFormats().size());
}

UINT RegisterClipboardFormat(const String& name) {
  if (name.empty()) return 0;
  UINT id = RegisterWindowMessage(name);
  if (id) S().Names.emplace(id, name);
  return id;
}

UINT RegisterClipboardFormatW(LPCWSTR name) { return name ? RegisterClipboardFormat(String(name)) : 0; }

String ClipboardFormatName(UINT format) {
  auto it = S().Names.find(format);
  return it == S().Names.end() ? String() : it->second;
}

int GetClipboardFormatNameW(UINT format, LPWSTR name, int maxCount) {
  String n = ClipboardFormatName(format);
  if (n.empty() || !name || maxCount <= 0) return 0;
  int count = std::min<int>(static_cast<int>(n.size()), maxCount - 1);
  std::copy_n(n.data(), count, name);
  name[count] = 0;
  return count;
}

HWND GetClipboardOwner() { return S().Owner; }
HWND GetOpenClipboardWindow() { return S().Open ? S().OpenWindow : 0; }

DWORD GetClipboardSequenceNumber() {
  PollExternal();
  return S().Sequence;
}

int GetPriorityClipboardFormat(const UINT* formats, int count) {
  if (CountClipboardFormats() == 0) return 0;
  for (int i = 0; formats && i < count; ++i)
    if (IsClipboardFormatAvailable(formats[i])) return static_cast<int>(formats[i]);
  return -1;
}
