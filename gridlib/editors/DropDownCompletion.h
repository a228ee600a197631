// Internal to gridlib/editors: the completion of typed text the multi-column
// and the detail pickers share. The text before the caret is looked up at
// the start of a list of entries (upper-cased unless MatchCase); the first
// match completes the text with the entry's further characters (at most
// 255 units, never half a surrogate pair) and selects them; with no match
// a typed start cuts the text at the caret.
#pragma once

#include <vector>

#include "gridlib/editors/VynDropDown.h"

namespace grideditors {

class TTypedCompletion {
 public:
  // Runs one completion on Edit's text over Entries. Index becomes the
  // matching entry's (left as it is when nothing matches). The compared
  // forms are kept between calls while Entries' size and MatchCase stay;
  // call Reset when the entries changed.
  void Run(TVynCustomDropDown* Edit, const std::vector<String>& Entries, bool MatchCase, Integer& Index);
  void Reset() {
    FKeys.clear();
    FLastKey.clear();
  }

 private:
  std::vector<String> FKeys;
  bool FMatchCase = false;
  // The last key looked up and where its first match stood (the size of
  // the list when there was none): a key that extends it cannot match
  // before that place, so typing on scans the list about once.
  String FLastKey;
  std::size_t FLastMatch = 0;
};

}  // namespace grideditors
