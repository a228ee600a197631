// A field's Origin: published, empty by default, written only when set, and
// read back from a stream and from a layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "platform/core/Filer.h"
#include "platform/core/Layout.h"
#include "platform/core/Streams.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"

namespace {

// The bytes of Field written as one record, and a field of the same class
// read back from them.
struct TStreamed {
  std::string bytes;
  TField* copy;
};

TStreamed WriteAndRead(TField* Field) {
  TMemoryStream ms;
  WriteComponent(ms, Field);
  TStreamed r;
  r.bytes.assign(static_cast<const char*>(ms.Memory()), static_cast<std::size_t>(ms.Size()));
  ms.SetPosition(0);
  r.copy = static_cast<TField*>(ReadComponent(ms, nullptr));
  return r;
}

}  // namespace

TEST(FieldOrigin, DefaultSetAndStreamedByEveryFieldClass) {
  RegisterDBClasses();
  ASSERT_TRUE(IsPublishedProp(TField::StaticClass(), u"Origin"));
  const char16_t* classes[] = {u"TStringField",   u"TWideStringField", u"TIntegerField", u"TFloatField",
                               u"TDateTimeField", u"TMemoField",       u"TBlobField"};
  const char16_t* origins[] = {u"CUSTOMER.NAME", u"\"Order Lines\".\"Unit Price\"", u"客戶.名稱"};
  for (const char16_t* cls : classes) {
    SCOPED_TRACE(StringToUtf8(cls));
    TClass c = FindClass(cls);
    ASSERT_NE(c, nullptr);
    auto* f = static_cast<TField*>(c->Factory(nullptr));
    f->SetName(u"Field1");
    f->SetFieldName(u"NAME");
    EXPECT_EQ(f->Origin(), u"");
    TStreamed empty = WriteAndRead(f);
    EXPECT_EQ(empty.bytes.find("Origin"), std::string::npos);  // an empty Origin is not written
    EXPECT_EQ(empty.copy->Origin(), u"");
    empty.copy->Free();
    for (const char16_t* origin : origins) {
      SetStrProp(f, u"Origin", origin);
      EXPECT_EQ(f->Origin(), origin);
      TStreamed set = WriteAndRead(f);
      ASSERT_EQ(set.copy->ClassType(), c);
      EXPECT_EQ(StringToUtf8(set.copy->Origin()), StringToUtf8(origin));
      EXPECT_EQ(set.copy->FieldName(), u"NAME");
      set.copy->Free();
    }
    f->Free();
  }
}

TEST(FieldOrigin, ReadFromALayout) {
  RegisterDBClasses();
  RegisterClientDataSetClasses();
  constexpr const char* kLayout = R"(object OriginModule: TDataModule
  object Cds: TClientDataSet
    object CdsID: TIntegerField
      FieldName = 'ID'
    end
    object CdsNAME: TWideStringField
      FieldName = 'NAME'
      Origin = 'c.NAME'
      Size = 20
    end
  end
end
)";
  auto* mod = new TDataModule(nullptr);
  ReadLayout(mod, kLayout, u"OriginModule.layout");
  auto* cds = static_cast<TClientDataSet*>(mod->FindComponent(u"Cds"));
  ASSERT_NE(cds, nullptr);
  ASSERT_EQ(cds->Fields()->Count(), 2);
  EXPECT_EQ(cds->Fields()->Fields(0)->Origin(), u"");
  EXPECT_EQ(cds->Fields()->Fields(1)->Origin(), u"c.NAME");
  EXPECT_EQ(GetStrProp(cds->Fields()->Fields(1), u"Origin"), u"c.NAME");
  // An open set keeps what the layout gave.
  cds->CreateDataSet();
  EXPECT_EQ(cds->FieldByName(u"NAME")->Origin(), u"c.NAME");
  mod->Free();
}
