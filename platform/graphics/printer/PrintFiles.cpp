// The printer's files: the documents folder, names made from job titles,
// failures, and page pixels.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/printer/PrintOutput.h"

namespace gdi::print {

namespace {

// Only a value starting with '/' is accepted; an unset, empty or relative value gives an empty
// String.
String EnvFolder(const char* name) {
  const char* v = std::getenv(name);
  return v && *v == '/' ? Utf8ToString(v) : String();
}

// HOME first, then the user's password entry, then "/"; the result always ends with a delimiter.
String HomeFolder() {
  String home = EnvFolder("HOME");
  if (home.empty())
    if (struct passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = Utf8ToString(pw->pw_dir);
  return IncludeTrailingPathDelimiter(home.empty() ? String(u"/") : home);
}

// XDG_DOCUMENTS_DIR of the user-dirs file: "$HOME/..." or an absolute path
// in double quotes.
String UserDirsDocuments(const String& home) {
  String config = EnvFolder("XDG_CONFIG_HOME");
  if (config.empty()) config = home + u".config";
  std::ifstream in(StringToUtf8(IncludeTrailingPathDelimiter(config) + u"user-dirs.dirs"));
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    // Only the first line starting with the key counts; a missing file, a missing key or an
    // unclosed quote gives an empty String.
    if (line.rfind(key, 0) != 0) continue;
    std::size_t end = line.find('"', key.size());
    if (end == std::string::npos) return String();
    std::string value = line.substr(key.size(), end - key.size());
    if (value.rfind("$HOME", 0) == 0)
      return home + Utf8ToString(value.substr(value.size() > 5 && value[5] == '/' ? 6 : 5));
    return value.rfind('/', 0) == 0 ? Utf8ToString(value) : String();
  }
  return String();
}

}  // namespace

void RaiseCannotWrite(const String& name, const String& reason) {
  throw EPrinter(u"The printer cannot write \"" + name + u"\": " + reason);
}

void CheckWritten(const TAtomicFile& file, const String& name, const String& reason) {
  // A failed file reports its own reason in preference to the reason passed in.
  if (!file.Ok() || !reason.empty()) RaiseCannotWrite(name, file.Ok() ? reason : file.Reason());
}

String DocumentsFolder() {
  const String home = HomeFolder();
  String docs = EnvFolder("XDG_DOCUMENTS_DIR");
  if (docs.empty()) docs = UserDirsDocuments(home);
  // A documents folder found either way is used only if it exists; otherwise files go to the home
  // folder.
  if (!docs.empty() && DirectoryExists(docs)) return IncludeTrailingPathDelimiter(docs);
  return home;
}

String TitleFileName(const String& title) {
  String name;
  // Control characters, DEL and both slashes become '_', so "Q1/Q2 report" becomes "Q1_Q2 report".
  for (Char c : Trim(title)) name.push_back(c < 0x20 || c == u'/' || c == u'\\' || c == 0x7F ? u'_' : c);
  if (name.empty()) name = u"Untitled";
  if (name[0] == u'.') name[0] = u'_';  // not a hidden file
  // File names hold 255 bytes; room is left for a number and an extension.
  while (StringToUtf8(name).size() > 200) {
    name.pop_back();
    // Dropping a trailing high surrogate as well keeps the name from ending in half a surrogate
    // pair.
    if (!name.empty() && name.back() >= 0xD800 && name.back() <= 0xDBFF) name.pop_back();
  }
  return name;
}

void RaisePageTooLarge(const TPageSpec& page) {
  throw EPrinter(u"A page of " + IntToStr(page.Width) + u" x " + IntToStr(page.Height) +
                 u" pixels is too large to print");
}

TSurface NewPage(const TPageSpec& page) {
  TSurface s = TSurface::Create(page.Width, page.Height);
  // A null or empty surface is reported as a page too large to print.
  if (s.IsNull() || s.Empty()) RaisePageTooLarge(page);
  ClearPage(s);
  return s;
}

void ClearPage(const TSurface& page) {
  for (Integer y = 0; y < page.Height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(page.ScanLine(y));
    // Only Width() words of each row are set, to 0x00FFFFFF, white.
    std::fill(row, row + page.Width(), 0xFFFFFFu);
  }
}

}  // namespace gdi::print
