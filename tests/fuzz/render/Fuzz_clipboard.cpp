// The "HTML Format" clipboard document around any fragment: the four
// offsets of its header point at the document, the fragment and the end of
// the UTF-8 block the clipboard receives.
#include <cstring>
#include <string>

#include "gridlib/render/VynUtil.h"
#include "tests/fuzz/render/FuzzText.h"

namespace {

std::size_t Number(const std::string& doc, const char* label) {
  const std::size_t at = doc.find(label);
  fuzz::Check(at != std::string::npos);
  std::size_t v = 0, i = at + std::strlen(label);
  fuzz::Check(i + 8 <= doc.size());
  for (; i < doc.size() && doc[i] >= '0' && doc[i] <= '9'; ++i) v = v * 10 + static_cast<std::size_t>(doc[i] - '0');
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const String fragment = fuzz::Fields(data, size, 1)[0];
  String doc = fragment;
  MakeClipboardHTML(doc);
  const std::string bytes = StringToUtf8(doc);
  const std::size_t startHTML = Number(bytes, "StartHTML:"), endHTML = Number(bytes, "EndHTML:");
  const std::size_t startFragment = Number(bytes, "StartFragment:"), endFragment = Number(bytes, "EndFragment:");
  fuzz::Check(endHTML == bytes.size());
  fuzz::Check(startHTML < startFragment && startFragment <= endFragment && endFragment <= endHTML);
  fuzz::Check(bytes.compare(startHTML, 9, "<!DOCTYPE") == 0);
  fuzz::Check(bytes.substr(startFragment, endFragment - startFragment) == StringToUtf8(fragment));
  fuzz::Check(bytes.compare(endFragment, 18, "<!--EndFragment-->") == 0);
  return 0;
}
