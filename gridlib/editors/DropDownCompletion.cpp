/*
 * Completes the text before the caret against cached compared forms of the entries. The forms are
 * rebuilt only when the entry count or MatchCase changes. A key that extends the previous key
 * resumes the scan at the previous match. A match replaces the text with the typed part plus at
 * most 255 units of the entry's rest and selects that added tail.
 */
#include "gridlib/editors/DropDownCompletion.h"

#include <algorithm>

#include "platform/core/Utf16.h"

namespace grideditors {

void TTypedCompletion::Run(TVynCustomDropDown* Edit, const std::vector<String>& Entries, bool MatchCase,
                           Integer& Index) {
  // The edit's whole text: the caret counts in it.
  const String text = Edit->TCustomMaskEdit::GetText();
  // A negative SelStart gives 0 and one past the text gives its length, so substr below never
  // throws.
  const std::size_t caret = std::min<std::size_t>(std::max<Integer>(0, Edit->SelStart()), text.size());
  const String typed = text.substr(0, caret);
  if (Entries.empty()) return;
  const String key = MatchCaseText(typed, MatchCase);
  if (!key.empty()) {
    // An entry list changed at the same count keeps the stale forms until Reset is called.
    if (FKeys.size() != Entries.size() || FMatchCase != MatchCase) {
      FKeys.clear();
      FKeys.reserve(Entries.size());
      for (const String& s : Entries) FKeys.push_back(MatchCaseText(s, MatchCase));
      FMatchCase = MatchCase;
      FLastKey.clear();
    }
    // For example, "AB" first matched at 4, so "ABC" cannot match before 4 and the scan starts
    // there.
    const bool extends =
        !FLastKey.empty() && key.size() >= FLastKey.size() && key.compare(0, FLastKey.size(), FLastKey) == 0;
    std::size_t i = extends ? FLastMatch : 0;
    for (; i < FKeys.size(); ++i) {
      const String& entry = FKeys[i];
      if (entry.size() >= key.size() && entry.compare(0, key.size(), key) == 0) break;
    }
    FLastKey = key;
    FLastMatch = i;
    if (i < FKeys.size()) {
      // The upper-case form may differ in length from the entry itself.
      const String& original = Entries[i];
      // A key longer than the entry itself leaves no rest to append.
      const StringView rest = key.size() <= original.size() ? StringView(original).substr(key.size()) : StringView();
      const String completed = text.substr(0, key.size()) + String(LeftUnits(rest, 255));
      Index = static_cast<Integer>(i);
      Edit->SetText(completed);
      // From the end back to the typed length: the next key replaces the
      // completed part.
      if (Edit->HandleAllocated())
        SendMessageW(Edit->Handle(), EM_SETSEL, completed.size(), static_cast<LPARAM>(key.size()));
      return;
    }
  }
  // With no match, or an empty key, the text is cut at the caret and the caret is put at its end.
  if (!typed.empty()) {
    if (typed != text) Edit->SetTextBuf(typed.c_str());
    Edit->SetSelStart(static_cast<Integer>(typed.size()));
  }
}

}  // namespace grideditors
