// TNameIndex: a list of names looked up ignoring case as AnsiSameText
// compares them (TAnsiTextMatch), answering the first position whose name
// matches, exactly as a walk of the list from its start would, in less than
// a walk's time for the common names.
//
// Names made of ASCII letters, digits, "_" and "$" (the names of fields,
// parameters and database objects) are found through a hash of their ASCII
// upper-case form while the collation tells such names apart (see
// SysUtils.h, AnsiSameText); the other names of the list are still compared
// one by one, since the collation may take one of them for such a name. Any
// other name looked up, or a collation that reads digits as numbers or
// ignores punctuation, walks the list. The collation is read at each look-up,
// so a change of locale between look-ups changes no answer.
//
// The index holds its own copies of the names: the owner makes it again
// (Clear, then Add in list order) after any change of the list or of a
// name.
#pragma once

#include <unordered_map>
#include <vector>

#include "platform/core/System.h"

class TNameIndex {
 public:
  void Clear();
  // The next position's name.
  void Add(StringView Name);
  Integer Count() const { return static_cast<Integer>(names_.size()); }
  // The first position whose name matches Name, or -1.
  Integer Find(StringView Name) const;

 private:
  std::vector<String> names_;
  // Plain names by their ASCII upper-case form: the first position of each.
  std::unordered_map<String, Integer> plain_;
  // The positions of the other names, ascending.
  std::vector<Integer> others_;
};
