// Rich text found by its content in every kind of BLOB field: the text blobs
// by their text, the binary ones by their first bytes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "QxTestSupport.h"
#include "platform/core/Streams.h"
#include "platform/db/DB.h"
#include "source/windows/foundation/QxFieldChecks.h"

using qxtest::Make;

namespace {

// A data set whose blob streams carry a text blob's characters as UTF-16LE
// code units, as the fields' byte contract has it, and count how often
// they are opened.
class TUnicodeBlobDataSet : public TClientDataSet {
  DECLARE_CLASS(TUnicodeBlobDataSet, TClientDataSet)
 public:
  using TClientDataSet::TClientDataSet;
  TStream* CreateBlobStream(TField* Field, TBlobStreamMode Mode) override {
    ++Opened;
    auto* blob = DynCast<TBlobField>(Field);
    if (!Unicode || !blob || !IsTextBlob(blob->DataType())) return TClientDataSet::CreateBlobStream(Field, Mode);
    auto* s = new TMemoryStream();
    const String text = blob->AsString();
    for (Char c : text) {
      const Byte units[2] = {static_cast<Byte>(c & 0xFF), static_cast<Byte>(c >> 8)};
      s->Write(units, 2);
    }
    s->SetPosition(0);
    return s;
  }
  static bool IsTextBlob(TFieldType T) {
    return T == TFieldType::ftMemo || T == TFieldType::ftFmtMemo || T == TFieldType::ftWideMemo ||
           T == TFieldType::ftOraClob;
  }
  bool Unicode = true;
  Integer Opened = 0;
};
IMPLEMENT_CLASS(TUnicodeBlobDataSet, TClientDataSet)

}  // namespace

TEST(QxBlobRichText, EveryTextBlobIsTestedByItsTextAndBinaryOnesByTheirFirstBytes) {
  using T = TFieldType;
  struct Kind {
    TFieldType Type;
    TClass FieldClass;
    bool Text;
  } kinds[] = {
      {T::ftMemo, TMemoField::StaticClass(), true},         {T::ftFmtMemo, TMemoField::StaticClass(), true},
      {T::ftOraClob, TMemoField::StaticClass(), true},      {T::ftWideMemo, TWideMemoField::StaticClass(), true},
      {T::ftBlob, TBlobField::StaticClass(), false},        {T::ftOraBlob, TBlobField::StaticClass(), false},
      {T::ftTypedBinary, TBlobField::StaticClass(), false}, {T::ftGraphic, TGraphicField::StaticClass(), false},
  };
  // A value, and whether it holds rich text. Binary values are stored as
  // their bytes (one per character of the text below).
  struct Value {
    const char* what;
    String value;
    bool rich;
  } values[] = {
      {"rich text", u"{\\rtf1\\ansi x}", true},
      {"the marker alone", u"{\\rtf", true},
      {"one short", u"{\\rt", false},
      {"upper-case marker", u"{\\RTF1 x}", false},
      {"a blank before it", u" {\\rtf1 x}", false},
      {"plain text", u"plain text", false},
      {"empty (null)", u"", false},
  };
  auto owner = Make<TComponent>(nullptr);
  for (const Kind& k : kinds) {
    SCOPED_TRACE(StringToUtf8(FieldTypeName(k.Type)));
    auto* ds = new TUnicodeBlobDataSet(owner.get());
    ds->FieldDefs()->Add(u"B", k.Type);
    ds->CreateDataSet();
    TField* field = ds->FieldByName(u"B");
    ASSERT_TRUE(field->ClassType() == k.FieldClass) << StringToUtf8(field->ClassName());
    for (const Value& v : values) {
      SCOPED_TRACE(v.what);
      ds->Append();
      field->SetAsString(v.value);
      ds->Post();
      ds->Opened = 0;
      EXPECT_EQ(qxBlobHoldsRichText(field), v.rich);
      EXPECT_EQ(qxIsRichTextField(field, true), v.rich);
      EXPECT_FALSE(qxIsRichTextField(field, false));
      EXPECT_EQ(ds->Opened, k.Text ? 0 : 2) << "only binary blobs are read through a blob stream";
    }
  }
}

TEST(QxBlobRichText, ABinaryBlobIsReadAsBytesAndNeverAsText) {
  auto owner = Make<TComponent>(nullptr);
  auto* ds = new TUnicodeBlobDataSet(owner.get());
  ds->FieldDefs()->Add(u"MEMO", TFieldType::ftMemo);
  ds->FieldDefs()->Add(u"BIN", TFieldType::ftBlob);
  ds->CreateDataSet();
  auto* memo = DynCast<TBlobField>(ds->FieldByName(u"MEMO"));
  auto* bin = DynCast<TBlobField>(ds->FieldByName(u"BIN"));
  const char16_t utf16[] = u"{\\rtf1 x}";
  std::vector<Byte> units;
  for (Char c : StringView(utf16)) {
    units.push_back(static_cast<Byte>(c & 0xFF));
    units.push_back(static_cast<Byte>(c >> 8));
  }
  ds->Append();
  bin->SetAsBytes(TBytes(std::move(units)));
  memo->SetAsString(u"{\\rtf1 中文}");
  ds->Post();
  EXPECT_FALSE(qxBlobHoldsRichText(bin)) << "UTF-16 bytes in a binary blob are not its marker";
  EXPECT_TRUE(qxBlobHoldsRichText(memo));
  ds->Unicode = false;  // the data set's own streams: the same answers
  EXPECT_FALSE(qxBlobHoldsRichText(bin));
  EXPECT_TRUE(qxBlobHoldsRichText(memo));

  // A field that is no BLOB, nil, and a BLOB field without a data set.
  EXPECT_FALSE(qxBlobHoldsRichText(nullptr));
  auto loose = Make<TMemoField>(nullptr);
  EXPECT_FALSE(qxBlobHoldsRichText(loose.get()));
  auto* other = new TUnicodeBlobDataSet(owner.get());
  other->FieldDefs()->Add(u"S", TFieldType::ftWideString, 20);
  other->CreateDataSet();
  other->AppendRecord({Variant(u"{\\rtf1 x}")});
  EXPECT_FALSE(qxBlobHoldsRichText(other->FieldByName(u"S")));
}
