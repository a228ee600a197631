// Shared helpers of the client data set tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/DateUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/db/MemCursor.h"
#include "platform/db/Provider.h"
#include "tests/support/TempFolder.h"

namespace cdstest {

inline std::string U8(const String& s) { return StringToUtf8(s); }

// ID integer, NAME wide string(20), CITY string(10), AMOUNT float.
inline std::unique_ptr<TClientDataSet> MakeCds(TComponent* owner = nullptr) {
  auto cds = std::make_unique<TClientDataSet>(owner);
  cds->FieldDefs()->Add(u"ID", TFieldType::ftInteger);
  cds->FieldDefs()->Add(u"NAME", TFieldType::ftWideString, 20);
  cds->FieldDefs()->Add(u"CITY", TFieldType::ftString, 10);
  cds->FieldDefs()->Add(u"AMOUNT", TFieldType::ftFloat);
  cds->CreateDataSet();
  return cds;
}

// The values of one field over the records, in the set's order.
inline std::vector<std::string> Column(TDataSet* ds, const char16_t* field) {
  std::vector<std::string> r;
  TBookmark keep = ds->GetBookmark();
  ds->DisableControls();
  ds->First();
  while (!ds->Eof()) {
    TField* f = ds->FieldByName(field);
    r.push_back(f->IsNull() ? "<null>" : U8(f->AsString()));
    ds->Next();
  }
  if (!keep.Empty() && ds->BookmarkValid(keep)) ds->GotoBookmark(keep);
  ds->EnableControls();
  return r;
}

inline std::vector<int> Ids(TDataSet* ds) {
  std::vector<int> r;
  for (const std::string& s : Column(ds, u"ID")) r.push_back(std::stoi(s));
  return r;
}

}  // namespace cdstest
