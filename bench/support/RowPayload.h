// The bytes a data set's rows hold as values (texts in UTF-16, integers 4,
// other numbers and dates 8): the yardstick of memory per row.
#pragma once

#include "platform/db/DB.h"

namespace rowpayload {

inline double PayloadBytes(TDataSet& Set) {
  double payload = 0;
  for (Set.First(); !Set.Eof(); Set.Next()) {
    for (TField* f : *Set.Fields()) {
      if (f->DataType() == TFieldType::ftWideString) payload += 2.0 * f->AsString().size();
      else payload += f->DataType() == TFieldType::ftInteger ? 4 : 8;
    }
  }
  return payload;
}

}  // namespace rowpayload
