// What a drop from another program becomes: its offered targets and bytes
// turned into the formats the program's drop targets read; and what the
// program's own drags offer other programs.
#include <cctype>
#include <cstring>
#include <optional>

#include "platform/core/CodePages.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/dragdrop/ExternalDrag.h"

namespace ui {

namespace {

// Gives the value 0 to 15 of one hex digit in either case, or -1 when the character is not one,
// which PercentDecode reads as "not an escape".
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Turns each "%XY" with two hex digits into the single byte XY, so "a%20b" becomes "a b". A "%"
// without two hex digits after it, as in "%zz" or a trailing "%4", is copied as it stands. Decoded
// bytes are kept raw, so a UTF-8 name stays UTF-8.
std::string PercentDecode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      const int hi = HexValue(s[i + 1]), lo = HexValue(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(s[i]);
  }
  return out;
}

// The URIs of a text/uri-list: one a line, "#" lines are comments.
std::vector<std::string> UriLines(std::string_view list) {
  std::vector<std::string> uris;
  std::size_t i = 0;
  while (i < list.size()) {
    std::size_t e = list.find_first_of("\r\n", i);
    if (e == std::string_view::npos) e = list.size();
    // CR and LF each end a line, so a CR LF pair leaves an empty line between them, which the
    // empty check drops. Trailing NULs are trimmed so that a NUL-terminated block does not add a
    // stray URI.
    std::string_view line = list.substr(i, e - i);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\0')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (!line.empty() && line.front() != '#') uris.emplace_back(line);
    i = e + 1;
  }
  return uris;
}

// Only s is lowered, so the prefix must be given in lower case.
bool StartsNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// The local path of a "file:" URI (empty for another host or scheme).
std::string LocalFilePath(std::string_view uri) {
  if (!StartsNoCase(uri, "file:")) return {};
  std::string_view rest = uri.substr(5);
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return {};
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost") return {};
    rest.remove_prefix(slash);
  }
  // Anything but an absolute path, including "file:" with nothing after it, counts as not local.
  if (rest.empty() || rest.front() != '/') return {};
  // A query or fragment is not part of a file name.
  const std::size_t cut = rest.find_first_of("?#");
  if (cut != std::string_view::npos) rest = rest.substr(0, cut);
  return PercentDecode(rest);
}

// Fills in only the name, so the item's format is known by its registered name.
void AddNamed(TExternalClipboard& c, const char16_t* name, std::string bytes) {
  TExternalClipboard::TItem item;
  item.Name = name;
  item.Bytes = std::move(bytes);
  c.Items.push_back(std::move(item));
}

}  // namespace

const std::vector<std::string>& ExternalDropTargets() {
  static const std::vector<std::string> targets = {"text/uri-list", "text/rtf", "text/richtext",
                                                   "text/plain;charset=utf-8", "UTF8_STRING", "text/plain"};
  return targets;
}

TExternalClipboard ExternalDropFormats(const std::vector<std::pair<std::string, std::string>>& Offered) {
  TExternalClipboard c;
  auto find = [&](std::string_view target) -> const std::string* {
    for (const auto& o : Offered)
      if (o.first == target) return &o.second;
    return nullptr;
  };
  // Takes the first plain text found in this order, or null when none is offered.
  const std::string* text = nullptr;
  for (const char* t : {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain"})
    if ((text = find(t))) break;
  if (const std::string* list = find("text/uri-list")) {
    const std::vector<std::string> uris = UriLines(*list);
    // A list of nothing but comments adds nothing; the drop then falls through to rich text and
    // plain text.
    if (!uris.empty()) {
      std::vector<std::string> paths;
      for (const std::string& u : uris) {
        std::string p = LocalFilePath(u);
        // The first URI that is not a local file stops the scan, so the count check below fails
        // and the drop is treated as a link.
        if (p.empty()) break;
        paths.push_back(std::move(p));
      }
      if (paths.size() == uris.size()) {
        // Files only: CF_HDROP with wide names, and no text at all.
        std::u16string names;
        for (const std::string& p : paths) {
          names += Utf8ToString(p);
          names.push_back(u'\0');
        }
        // An extra NUL after the last name ends the list, as CF_HDROP readers expect.
        names.push_back(u'\0');
        DROPFILES header;
        // The names start right after the header.
        header.pFiles = sizeof(DROPFILES);
        header.fWide = TRUE;
        std::string block(reinterpret_cast<const char*>(&header), sizeof header);
        block.append(reinterpret_cast<const char*>(names.data()), names.size() * sizeof(char16_t));
        TExternalClipboard::TItem item;
        item.Format = CF_HDROP;
        item.Bytes = std::move(block);
        c.Items.push_back(std::move(item));
        return c;
      }
      // A link: its address in the ANSI code page, and text.
      std::string ansi = EncodeCodePage(Utf8ToString(uris.front()), CP_ACP);
      ansi.push_back('\0');
      AddNamed(c, u"UniformResourceLocator", std::move(ansi));
      c.AddUtf8Text(text ? *text : uris.front());
      // Clears the text so that it is not added a second time at the end.
      text = nullptr;
    }
  }
  // text/rtf is taken over text/richtext when both are offered.
  for (const char* t : {"text/rtf", "text/richtext"})
    if (const std::string* rtf = find(t)) {
      AddNamed(c, u"Rich Text Format", *rtf);
      break;
    }
  if (text) c.AddUtf8Text(*text);
  return c;
}

bool ExternalDropIsFiles(const TExternalClipboard& Data) {
  for (const auto& item : Data.Items)
    if (item.Format == CF_HDROP) return true;
  return false;
}

namespace {

// A format's whole block, or nothing when the data object has none.
std::optional<std::string> DataBlock(IDataObject* Data, CLIPFORMAT Format) {
  // Only S_OK counts as success, and only a global-memory medium is read. GlobalSize can be larger
  // than the bytes written, so readers stop at the first NUL.
  FORMATETC fe{Format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM m;
  if (Data->GetData(&fe, &m) != S_OK) return std::nullopt;
  std::optional<std::string> bytes;
  if (m.tymed == TYMED_HGLOBAL && m.hGlobal) {
    const void* p = GlobalLock(m.hGlobal);
    if (p) bytes.emplace(static_cast<const char*>(p), GlobalSize(m.hGlobal));
    GlobalUnlock(m.hGlobal);
  }
  // The medium is released even when it could not be read.
  ReleaseStgMedium(&m);
  return bytes;
}

// UTF-16 units up to the first NUL or the block's end.
String WideUpToNul(std::string_view b, std::size_t At) {
  String s;
  // Reads little-endian pairs: bytes 'A',0,'B',0,0,0 give "AB". A lone odd byte at the end is
  // ignored.
  for (std::size_t i = At; i + 1 < b.size(); i += 2) {
    const Char c = static_cast<Char>(static_cast<unsigned char>(b[i]) | static_cast<unsigned char>(b[i + 1]) << 8);
    if (!c) break;
    s.push_back(c);
  }
  return s;
}

// The names of a CF_HDROP block; the list ends at an empty name, the
// block's end, or a name that runs past it.
std::vector<String> DropNames(std::string_view b) {
  std::vector<String> names;
  DROPFILES h;
  if (b.size() < sizeof h) return names;
  std::memcpy(&h, b.data(), sizeof h);
  for (std::size_t at = h.pFiles; at < b.size();) {
    String name;
    std::size_t next;
    if (h.fWide) {
      name = WideUpToNul(b, at);
      // When no NUL is found before the block ends, next goes past the end and the check below
      // stops the list.
      next = at + (name.size() + 1) * 2;
    } else {
      const std::size_t end = b.find('\0', at);
      if (end == std::string_view::npos) break;
      name = DecodeCodePage(b.substr(at, end - at), CP_ACP);
      next = end + 1;
    }
    // An empty name is the list's closing double NUL.
    if (name.empty() || next > b.size()) break;
    names.push_back(std::move(name));
    at = next;
  }
  return names;
}

std::string FileUri(const std::string& Path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : Path) {
    if (std::isalnum(c) || std::strchr("-._~/", c)) {
      uri.push_back(static_cast<char>(c));
    } else {
      uri.push_back('%');
      uri.push_back(kHex[c >> 4]);
      uri.push_back(kHex[c & 15]);
    }
  }
  return uri;
}

}  // namespace

TOutgoingOffers OutgoingDragOffers(IDataObject* Data) {
  TOutgoingOffers offers;
  if (!Data) return offers;
  String text;
  // ANSI text is read only when the object has no Unicode block at all; an empty Unicode block
  // offers no text.
  if (auto w = DataBlock(Data, CF_UNICODETEXT)) {
    text = WideUpToNul(*w, 0);
  } else if (auto a = DataBlock(Data, CF_TEXT)) {
    // When there is no NUL, find returns npos and substr keeps the whole block.
    text = DecodeCodePage(std::string_view(*a).substr(0, a->find('\0')), CP_ACP);
  }
  if (!text.empty()) {
    const std::string utf8 = SystemClipboardText(text);
    for (const char* t : {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain"}) offers.emplace_back(t, utf8);
  }
  if (auto files = DataBlock(Data, CF_HDROP)) {
    std::string list;
    for (const String& name : DropNames(*files))
      if (name.front() == u'/') list += FileUri(StringToUtf8(name)) + "\r\n";
    if (!list.empty()) offers.emplace_back("text/uri-list", std::move(list));
  }
  return offers;
}

}  // namespace ui
