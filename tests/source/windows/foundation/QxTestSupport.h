// Shared helpers of the foundation's tests: string lists made and read as
// vectors, objects freed at scope exit, and a window fixture whose fresh
// Application also gets the library's global settings object.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/core/Locale.h"
#include "platform/core/StringList.h"
#include "platform/db/DBClient.h"
#include "source/windows/foundation/Qxintl.h"
#include "tests/support_ui/UiFixture.h"

namespace qxtest {

struct FreeObject {
  void operator()(TObject* o) const {
    if (o) o->Free();
  }
};
template <class T>
using Owned = std::unique_ptr<T, FreeObject>;

template <class T, class... A>
Owned<T> Make(A&&... args) {
  return Owned<T>(Create<T>(std::forward<A>(args)...));
}

inline Owned<TStringList> List(std::initializer_list<String> lines) {
  auto l = Make<TStringList>();
  for (const String& s : lines) l->Add(s);
  return l;
}

inline std::vector<String> Lines(const TStrings* l) {
  std::vector<String> v;
  for (Integer i = 0; l && i < l->Count(); ++i) v.push_back(l->Strings(i));
  return v;
}

struct FieldSpec {
  String Name;
  TFieldType Type = TFieldType::ftString;
  Integer Size = 0;
};

// A day-first locale: "dd/MM/yyyy", "/" and ":", "." decimals and ","
// thousands, a 24-hour long time. Put it back with a TLocaleGuard.
inline void DayFirstLocale() {
  TFormatSettings& fs = FormatSettings();
  fs.DateSeparator = u'/';
  fs.TimeSeparator = u':';
  fs.DecimalSeparator = u'.';
  fs.ThousandSeparator = u',';
  fs.ShortDateFormat = u"dd/MM/yyyy";
  fs.LongTimeFormat = u"hh:nn:ss";
}

// An open client data set with those fields and rows, owned by Owner.
inline TClientDataSet* MakeDataSet(TComponent* Owner, std::initializer_list<FieldSpec> Fields,
                                   std::initializer_list<std::vector<Variant>> Rows = {}) {
  auto* cds = new TClientDataSet(Owner);
  for (const FieldSpec& f : Fields) cds->FieldDefs()->Add(f.Name, f.Type, f.Size);
  cds->CreateDataSet();
  for (const auto& row : Rows) cds->AppendRecord(row);
  cds->First();
  return cds;
}

}  // namespace qxtest

// A fresh Application and Screen per test, with qxGlobalIntl made as the
// program makes it at start.
class QxFixture : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    InitializeQxIntl();
  }
};
