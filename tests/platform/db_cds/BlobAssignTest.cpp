// A blob field assigned a string list stores what the list saves: a binary
// blob the bytes, a memo those bytes read back as text, so no character of
// a plain list is lost whatever the code page.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Encoding.h"
#include "platform/core/Streams.h"
#include "platform/core/StringList.h"
#include "platform/db/DBClient.h"
#include "platform/db/Fields.h"

namespace {

// A list that saves fixed bytes, as a rich edit's lines save their RTF.
class TSavedAs : public TStringList {
 public:
  explicit TSavedAs(std::string Bytes) : bytes_(std::move(Bytes)) { Add(u"shown text"); }
  void SaveToStream(TStream* Stream, TEncoding*) override {
    Stream->WriteBuffer(bytes_.data(), static_cast<Integer>(bytes_.size()));
  }

 private:
  std::string bytes_;
};

TEST(BlobAssign, EachBlobKindStoresWhatTheListSaves) {
  TClientDataSet cds(nullptr);
  cds.FieldDefs()->Add(u"BL", TFieldType::ftBlob);
  cds.FieldDefs()->Add(u"WM", TFieldType::ftWideMemo);
  cds.FieldDefs()->Add(u"M", TFieldType::ftMemo);
  cds.CreateDataSet();
  cds.Append();
  auto* bl = static_cast<TBlobField*>(cds.FieldByName(u"BL"));
  auto* wm = static_cast<TBlobField*>(cds.FieldByName(u"WM"));
  auto* m = static_cast<TBlobField*>(cds.FieldByName(u"M"));

  TStringList plain;
  plain.Add(u"臺北市");
  plain.Add(u"Ünïcödé");
  wm->Assign(&plain);
  EXPECT_EQ(wm->AsString(), u"臺北市\r\nÜnïcödé\r\n");
  bl->Assign(&plain);
  const TBytes saved = bl->AsBytes();
  const std::string bytes(reinterpret_cast<const char*>(saved.Data()), saved.Length());
  EXPECT_EQ(bytes, "\xEF\xBB\xBF" + StringToUtf8(u"臺北市\r\nÜnïcödé\r\n")) << "UTF-8 with its mark";

  // A text whose ANSI bytes also read as UTF-8 ("\xC3\xA9" is "é" there)
  // still comes back as the list's text.
  const String ansi = TEncoding::Default()->Decode("\xC3\xA9\xC3\xA9");
  if (TEncoding::Default() != TEncoding::UTF8() && TEncoding::Default()->CanHold(ansi) &&
      TEncoding::Default()->Encode(ansi) == "\xC3\xA9\xC3\xA9") {
    TStringList tricky;
    tricky.Add(ansi);
    wm->Assign(&tricky);
    EXPECT_EQ(wm->AsString(), ansi + u"\r\n");
  }

  const std::string rtf = "{\\rtf1 {\\b \\u33274?}}";
  TSavedAs rich(rtf);
  for (TBlobField* f : {bl, wm, m}) {
    f->Assign(&rich);
    EXPECT_EQ(StringToUtf8(f->AsString()), rtf) << StringToUtf8(f->FieldName());
  }
  const TBytes raw = bl->AsBytes();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw.Data()), raw.Length()), rtf);
}

}  // namespace
