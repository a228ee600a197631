// What a SAX handler of the workbook reader sees of a part, as text, so
// that the fast reader and libxml2 can be compared on the same bytes: each
// start tag with its attributes (qualified name, local name, value), each
// end tag, and the text between tags joined (the parsers may hand it over
// in pieces).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/package/Xml.h"

namespace xmlevents {

class TRecorder : public fw::package::TSaxHandler {
 public:
  void Start(std::string_view local, const TAttr* attrs, int count) override {
    std::string e = "<" + std::string(local);
    for (int i = 0; i < count; ++i)
      e += " " + std::string(attrs[i].Qualified) + "|" + std::string(attrs[i].Local) + "=[" +
           std::string(attrs[i].Value) + "]";
    Add(e);
  }
  void End(std::string_view local) override { Add("</" + std::string(local)); }
  void Text(std::string_view text) override {
    if (!Events.empty() && Events.back().rfind("#", 0) == 0) Events.back() += text;
    else Events.push_back("#" + std::string(text));
  }
  std::vector<std::string> Events;

 private:
  void Add(std::string e) { Events.push_back(std::move(e)); }
};

// How a reader took a document.
struct TOutcome {
  bool Declined = false;            // the fast reader left it to libxml2
  std::string Error;                // the reason raised, if any
  std::vector<std::string> Events;  // what the handler saw
};

// Reads doc with the fast reader (Fast) or libxml2, the bytes handed over
// Chunk at a time.
inline TOutcome Read(const std::string& doc, bool Fast, std::size_t Chunk) {
  std::size_t at = 0;
  auto pull = [&](char* buffer, int size) {
    const std::size_t n = std::min({doc.size() - at, Chunk, static_cast<std::size_t>(size)});
    doc.copy(buffer, n, at);
    at += n;
    return static_cast<int>(n);
  };
  TRecorder recorder;
  TOutcome out;
  try {
    if (Fast) out.Declined = !fw::package::ParseSaxFast("part.xml", pull, nullptr, recorder);
    else fw::package::ParseSax("part.xml", pull, nullptr, recorder);
  } catch (const fw::package::TPackageError& e) {
    out.Error = e.Reason;
  }
  out.Events = std::move(recorder.Events);
  return out;
}

}  // namespace xmlevents
