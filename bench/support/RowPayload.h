// The rows the in-memory data set benchmarks measure, and the bytes a data
// set's rows hold as values (texts in UTF-16, integers 4, other numbers and
// dates 8): the yardstick of memory per row.
#pragma once

#include <random>

#include "platform/core/SysUtils.h"
#include "platform/db/DB.h"
#include "platform/db/MemCursor.h"

namespace rowpayload {

// Defines the fields of a customer-like row (an integer, four texts of 7..25
// characters, a float, a date) on an unopened Set and appends Rows of them,
// the same rows on every call.
inline void AddCustomerRows(TMemDataSet& Set, int Rows) {
  Set.FieldDefs()->Add(u"ID", TFieldType::ftInteger);
  Set.FieldDefs()->Add(u"CODE", TFieldType::ftWideString, 10);
  Set.FieldDefs()->Add(u"NAME", TFieldType::ftWideString, 40);
  Set.FieldDefs()->Add(u"ADDRESS", TFieldType::ftWideString, 60);
  Set.FieldDefs()->Add(u"PHONE", TFieldType::ftWideString, 20);
  Set.FieldDefs()->Add(u"AMOUNT", TFieldType::ftFloat);
  Set.FieldDefs()->Add(u"JOINED", TFieldType::ftDate);
  std::mt19937 rng(7);
  for (int i = 0; i < Rows; ++i) {
    String code = u"C" + IntToStr(100000 + i);
    String name = u"客戶名稱 " + IntToStr(rng() % 100000);
    String addr = u"台北市中正區重慶南路一段 " + IntToStr(rng() % 1000) + u" 號";
    String phone = u"02-" + IntToStr(20000000 + rng() % 9999999);
    Set.AppendRow({i, code, name, addr, phone, (rng() % 100000) / 100.0,
                   Variant::FromDateTime(36526 + static_cast<double>(rng() % 8000))});
  }
}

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
