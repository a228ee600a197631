// The history list's stored registry bytes: any bytes load without fault
// and never past the buffer, and what the list then saves reads back as
// the same entries (when they are well-formed text).
#include "platform/core/StringList.h"
#include "source/windows/foundation/qxhistorylist.h"
#include "tests/fuzz/render/FuzzText.h"

using fuzz::Check;

namespace {
// A lone surrogate has no exact form in any byte encoding but UTF-16.
bool WellFormed(const String& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] >= 0xD800 && s[i] <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      ++i;
    } else if (s[i] >= 0xD800 && s[i] <= 0xDFFF) {
      return false;
    }
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> copy(data, data + size);  // the stream reads exactly this block
  TqxHistoryList history;
  auto* stream = new TPointerStream(copy.data(), static_cast<Int64>(copy.size()));
  history.LoadFromStream(stream);
  stream->Free();
  std::vector<String> loaded;
  bool exact = true;
  for (Integer i = 0; i < history.List()->Count(); ++i) {
    loaded.push_back(history.List()->Strings(i));
    exact = exact && WellFormed(loaded.back());
  }

  auto* saved = Create<TMemoryStream>();
  history.SaveToStream(saved);
  saved->SetPosition(0);
  TqxHistoryList again;
  again.LoadFromStream(saved);
  saved->Free();
  if (!exact) return 0;
  Check(again.List()->Count() == static_cast<Integer>(loaded.size()));
  for (Integer i = 0; i < again.List()->Count() && i < static_cast<Integer>(loaded.size()); ++i)
    Check(again.List()->Strings(i) == loaded[static_cast<size_t>(i)]);
  return 0;
}
