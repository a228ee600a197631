// Data packets: binary and XML files and streams, Data and XMLData copies,
// the language packets of the platform, and damaged input.
#include <cmath>
#include <cstring>
#include <functional>
#include <fstream>
#include <iterator>
#include <limits>

#include <zlib.h>

#include "CdsSupport.h"
#include "platform/core/CodePages.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Streams.h"

using namespace cdstest;

namespace {

struct TTypeCase {
  const char16_t* name;
  TFieldType type;
  Integer size;
};

// One row per field type under test, plus a name with a space in it; the sizes are passed straight
// to FieldDefs()->Add, and only the sized types (texts, fixed chars, BCD, FMTBcd, bytes, varbytes)
// get a nonzero one.
const TTypeCase kTypes[] = {
    {u"S", TFieldType::ftString, 10},       {u"W", TFieldType::ftWideString, 20},
    {u"FC", TFieldType::ftFixedChar, 5},     {u"FW", TFieldType::ftFixedWideChar, 5},
    {u"SI", TFieldType::ftSmallint, 0},      {u"I", TFieldType::ftInteger, 0},
    {u"WO", TFieldType::ftWord, 0},          {u"AI", TFieldType::ftAutoInc, 0},
    {u"LI", TFieldType::ftLargeint, 0},      {u"SH", TFieldType::ftShortint, 0},
    {u"BY", TFieldType::ftByte, 0},          {u"LW", TFieldType::ftLongWord, 0},
    {u"F", TFieldType::ftFloat, 0},          {u"SG", TFieldType::ftSingle, 0},
    {u"C", TFieldType::ftCurrency, 0},       {u"BCD", TFieldType::ftBCD, 2},
    {u"FMT", TFieldType::ftFMTBcd, 4},       {u"B", TFieldType::ftBoolean, 0},
    {u"D", TFieldType::ftDate, 0},           {u"T", TFieldType::ftTime, 0},
    {u"DT", TFieldType::ftDateTime, 0},      {u"TS", TFieldType::ftTimeStamp, 0},
    {u"BYT", TFieldType::ftBytes, 4},        {u"VB", TFieldType::ftVarBytes, 8},
    {u"BL", TFieldType::ftBlob, 0},          {u"M", TFieldType::ftMemo, 0},
    {u"WM", TFieldType::ftWideMemo, 0},      {u"G", TFieldType::ftGraphic, 0},
    {u"with space", TFieldType::ftInteger, 0},
};

// Returns 256 bytes holding every byte value once, 0 to 255 in order, so a blob carries zero bytes
// and high bytes alike.
TBytes AllBytes() {
  TBytes b(256);
  for (int i = 0; i < 256; ++i) b[static_cast<std::size_t>(i)] = static_cast<Byte>(i);
  return b;
}

// Builds a set with one field per kTypes entry and five records: one filled near the limits of
// each type, one all NULL, one with empty but non-NULL values, one with range extremes and NaN,
// and one with +infinity. BCD and FMTBcd also get precisions of 10 and 18 here, because kTypes
// holds only a size.
std::unique_ptr<TClientDataSet> AllTypes() {
  auto cds = std::make_unique<TClientDataSet>(nullptr);
  for (const TTypeCase& t : kTypes) {
    TFieldDef* d = cds->FieldDefs()->Add(t.name, t.type, t.size);
    if (t.type == TFieldType::ftBCD) d->SetPrecision(10);
    if (t.type == TFieldType::ftFMTBcd) d->SetPrecision(18);
  }
  cds->CreateDataSet();
  // Mixes CJK, an emoji outside the BMP (a surrogate pair in UTF-16), the five XML special
  // characters, a tab and CR LF, so XML escaping and line-end handling are both exercised.
  const String text = u"中文 \U0001F600 <&\"'>\ttab\r\nline";
  auto set = [&](const char16_t* n, const Variant& v) { cds->FieldByName(n)->SetValue(v); };
  // First record: the extremes of each integer width (e.g. -32768 for Smallint, 255 for Byte),
  // quoting characters in S, and padded fixed-width texts.
  cds->Append();
  set(u"S", u"ab'c\"<>&");
  set(u"W", u"繁體简体 \U0001F600");
  set(u"FC", u"ab   ");
  set(u"FW", u"字  ");
  set(u"SI", -32768);
  set(u"I", INT32_MIN);
  set(u"WO", 65535);
  set(u"AI", 7);
  set(u"LI", static_cast<long long>(INT64_MAX));
  set(u"SH", -5);
  set(u"BY", 255);
  set(u"LW", static_cast<long long>(4294967295LL));
  set(u"F", 0.1);
  set(u"SG", 1e300);
  set(u"C", -1234.5678);
  // Set through Currency rather than a Variant double, so the stored BCD value is exact and
  // ExpectSameData can compare it with AsCurrency.
  cds->FieldByName(u"BCD")->SetAsCurrency(Currency::FromRaw(-123456789));
  set(u"FMT", 12345.6789);
  set(u"B", true);
  set(u"D", Variant::FromDateTime(EncodeDate(1899, 12, 29)));
  set(u"T", Variant::FromDateTime(EncodeTime(23, 59, 59, 999)));
  set(u"DT", Variant::FromDateTime(EncodeDateTime(1850, 2, 3, 4, 5, 6, 7)));
  set(u"TS", Variant::FromDateTime(EncodeDateTime(2024, 2, 29, 12, 0, 0, 1)));
  // The static_casts here are unchecked, so each cast type must match the field class the set
  // creates for the kTypes entry of that name.
  static_cast<TBinaryField*>(cds->FieldByName(u"BYT"))->SetAsBytes(TBytes{0, 1, 2, 255});
  static_cast<TBinaryField*>(cds->FieldByName(u"VB"))->SetAsBytes(TBytes{9});
  static_cast<TBlobField*>(cds->FieldByName(u"BL"))->SetAsBytes(AllBytes());
  set(u"M", text);
  set(u"WM", text);
  static_cast<TBlobField*>(cds->FieldByName(u"G"))->SetAsBytes(TBytes{0x89, 'P', 'N', 'G', 0});
  set(u"with space", 42);
  cds->Post();
  cds->Append();  // every field NULL
  cds->Post();
  cds->Append();  // empty texts and blobs are not NULL
  set(u"S", u"");
  set(u"W", u"");
  // A zero-length TBytes, so the blob is present but empty, which the XML and binary forms must
  // keep apart from NULL.
  static_cast<TBlobField*>(cds->FieldByName(u"BL"))->SetAsBytes(TBytes(std::size_t(0)));
  set(u"F", 0.0);
  set(u"B", false);
  cds->Post();
  cds->Append();  // the ends of the ranges: every digit of the largest amount, the calendar's last moments
  // The largest raw Currency value, so every digit of the amount has to survive the text and
  // binary forms.
  cds->FieldByName(u"C")->SetAsCurrency(Currency::FromRaw(INT64_MAX));
  set(u"DT", Variant::FromDateTime(EncodeDateTime(1, 1, 1, 23, 59, 59, 999)));
  set(u"TS", Variant::FromDateTime(EncodeDateTime(9999, 12, 31, 23, 59, 59, 999)));
  set(u"F", std::numeric_limits<double>::quiet_NaN());
  set(u"SG", -std::numeric_limits<double>::infinity());
  cds->Post();
  // +infinity gets a record of its own, since the record before already holds NaN in F.
  cds->Append();
  set(u"F", std::numeric_limits<double>::infinity());
  cds->Post();
  return cds;
}

// Field by field, record by record, with the definitions.
void ExpectSameData(TClientDataSet* a, TClientDataSet* b) {
  // ASSERT rather than EXPECT: the index loop below reads b's definitions at a's indices, so
  // unequal counts must stop the comparison.
  ASSERT_EQ(a->FieldDefs()->Count(), b->FieldDefs()->Count());
  for (Integer i = 0; i < a->FieldDefs()->Count(); ++i) {
    TFieldDef* x = a->FieldDefs()->Items(i);
    TFieldDef* y = b->FieldDefs()->Items(i);
    SCOPED_TRACE(U8(x->Name()));
    EXPECT_EQ(x->Name(), y->Name());
    EXPECT_EQ(x->DataType(), y->DataType());
    EXPECT_EQ(x->Size(), y->Size());
    // Precision is compared only for the two BCD types, the only ones AllTypes sets it on.
    if (x->DataType() == TFieldType::ftBCD || x->DataType() == TFieldType::ftFMTBcd) {
      EXPECT_EQ(x->Precision(), y->Precision());
    }
  }
  // Both sets are walked in step from First, so equal counts and the same record order are
  // required for the pairs to line up.
  ASSERT_EQ(a->RecordCount(), b->RecordCount());
  a->First();
  b->First();
  while (!a->Eof()) {
    for (Integer i = 0; i < a->FieldCount(); ++i) {
      TField* f = a->Fields()->Fields(i);
      // g is found by name, so a missing field in b shows up as a failure on that name.
      TField* g = b->FieldByName(f->FieldName());
      SCOPED_TRACE(U8(f->FieldName()) + " of record " + std::to_string(a->RecNo()));
      // NULL state must match before values are read; NULL fields are then skipped, since their
      // values carry nothing to compare.
      ASSERT_EQ(f->IsNull(), g->IsNull());
      if (f->IsNull()) continue;
      auto* blob = DynCast<TBlobField>(f);
      // Memo fields are also TBlobField here, so they are excluded and fall through to the string
      // comparison at the end, which compares text rather than raw bytes.
      if (blob && !DynCast<TMemoField>(f)) {
        EXPECT_EQ(blob->AsBytes().ToVector(), static_cast<TBlobField*>(g)->AsBytes().ToVector());
      } else if (auto* bin = DynCast<TBinaryField>(f)) {
        EXPECT_EQ(bin->AsBytes().ToVector(), static_cast<TBinaryField*>(g)->AsBytes().ToVector());
      } else if (DynCast<TDateTimeField>(f)) {
        // Date-times are compared as exact doubles, so a form that loses even a millisecond fails.
        EXPECT_EQ(f->AsDateTime(), g->AsDateTime());
      } else if (DynCast<TFloatField>(f) || DynCast<TFMTBCDField>(f)) {
        // NaN never equals itself, so a NaN in a is matched by requiring NaN in b; FMTBcd values
        // are compared through AsFloat as well.
        if (std::isnan(f->AsFloat()))
          EXPECT_TRUE(std::isnan(g->AsFloat()));
        else
          EXPECT_EQ(f->AsFloat(), g->AsFloat());
      } else if (DynCast<TBCDField>(f)) {
        EXPECT_EQ(f->AsCurrency(), g->AsCurrency());
      } else {
        // Every remaining type is compared by its text, converted to UTF-8 so gtest prints
        // readable values on failure.
        EXPECT_EQ(U8(f->AsString()), U8(g->AsString()));
      }
    }
    a->Next();
    b->Next();
  }
}

// Reads the whole file in binary mode; a file that cannot be opened yields an empty vector rather
// than an error.
std::vector<Byte> ReadFileBytes(const String& name) {
  std::ifstream in(U8(name), std::ios::binary);
  return std::vector<Byte>(std::istreambuf_iterator<char>(in), {});
}

// Binary mode, so the bytes land unchanged; no CR LF translation happens, which the XML packets
// with "\r\n" rely on.
void WriteFileBytes(const String& name, const std::string& bytes) {
  std::ofstream out(U8(name), std::ios::binary);
  out << bytes;
}

// The checksum a binary packet ends with: zip's CRC-32, as zlib computes it.
std::uint32_t Crc32(const Byte* p, std::size_t n) {
  // crc32_z(0, nullptr, 0) yields zlib's starting value, so this is the plain CRC-32 of the n
  // bytes at p.
  return static_cast<std::uint32_t>(crc32_z(crc32_z(0, nullptr, 0), p, n));
}

}  // namespace

TEST(CdsPackets, EveryFieldTypeRoundTripsThroughEachForm) {
  testsupport::TempFolder dir("ferrowick-cds");
  auto src = AllTypes();
  // Each way copies a into b through one form: a file on disk, a stream or the in-memory Data or
  // XMLData property.
  struct Way {
    const char* name;
    std::function<void(TClientDataSet*, TClientDataSet*)> copy;
  } ways[] = {
      {"binary file", [&](TClientDataSet* a, TClientDataSet* b) {
         // The .cds extension makes SaveToFile write the binary form, as
         // FormatChosenByNameOrArgumentAndReadByContent checks.
         a->SaveToFile(dir.File(u"all.cds"));
         b->LoadFromFile(dir.File(u"all.cds"));
       }},
      {"XML file", [&](TClientDataSet* a, TClientDataSet* b) {
         a->SaveToFile(dir.File(u"all.xml"));
         b->LoadFromFile(dir.File(u"all.xml"));
       }},
      {"XML stream", [&](TClientDataSet* a, TClientDataSet* b) {
         TMemoryStream ms;
         // SaveToStream leaves the position at the end, so the stream is rewound before it is read
         // back.
         a->SaveToStream(&ms, TDataPacketFormat::dfXMLUTF8);
         ms.SetPosition(0);
         b->LoadFromStream(&ms);
       }},
      {"Data", [&](TClientDataSet* a, TClientDataSet* b) { b->SetData(a->Data()); }},
      {"XMLData", [&](TClientDataSet* a, TClientDataSet* b) { b->SetXMLData(a->XMLData()); }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    // A fresh destination per way, so no definitions or rows left by an earlier way can mask a
    // loss.
    TClientDataSet dst(nullptr);
    w.copy(src.get(), &dst);
    // ExpectSameData assumes an open set, so an inactive result stops here with a clear failure.
    ASSERT_TRUE(dst.Active());
    ExpectSameData(src.get(), &dst);
  }
}

// A field name that is no XML name travels as a generated attribute name
// with the real one beside it; either way the names come back unchanged.
TEST(CdsPackets, FieldNamesOfAnyCharactersRoundTripThroughXml) {
  // Names that are not XML names: a leading digit, a colon, a combining mark or middle dot first,
  // a noncharacter, an emoji, a decomposed accent, and names such as RowState that the row element
  // itself uses as an attribute.
  const String names[] = {u"PLAIN",  u"中文名",  u"with space", u"1st",       u"a:b",      u"x.y-z",
                          u"\u2B43", u"\u00D7", u"\u00B7x",     u"x\u00B7",   u"\u0300x",  u"FIELD1",
                          u"xmlish", u"RowState", u"\uFDD0",     u"\U0001F600", u"e\u0301"};
  TClientDataSet src(nullptr);
  for (const String& n : names) src.FieldDefs()->Add(n, TFieldType::ftInteger);
  src.CreateDataSet();
  std::vector<Variant> row;
  // Column i gets the value i, so each value read back tells which column it came from and any
  // reordering shows.
  for (std::size_t i = 0; i < std::size(names); ++i) row.push_back(static_cast<int>(i));
  src.AppendRecord(row);
  TClientDataSet dst(nullptr);
  dst.SetXMLData(src.XMLData());
  ASSERT_EQ(dst.FieldCount(), static_cast<Integer>(std::size(names)));
  for (std::size_t i = 0; i < std::size(names); ++i) {
    // The streamed index tells which name failed, since several of them print badly.
    EXPECT_EQ(dst.Fields()->Fields(static_cast<Integer>(i))->FieldName(), names[i]) << i;
    EXPECT_EQ(dst.Fields()->Fields(static_cast<Integer>(i))->AsInteger(), static_cast<Integer>(i));
  }
}

TEST(CdsPackets, FormatChosenByNameOrArgumentAndReadByContent) {
  testsupport::TempFolder dir("ferrowick-cds");
  auto cds = MakeCds();
  cds->AppendRecord({1, u"甲", u"X", 1.5});
  cds->SaveToFile(dir.File(u"a.cds"));
  // The upper-case .XML extension still selects XML, so the extension is matched without regard to
  // case.
  cds->SaveToFile(dir.File(u"a.XML"));
  // An explicit format overrides the extension: b.cds is written as XML.
  cds->SaveToFile(dir.File(u"b.cds"), TDataPacketFormat::dfXML);
  // Takes the first five bytes of the file; each file written here is longer than that.
  auto head = [&](const char16_t* f) {
    std::vector<Byte> b = ReadFileBytes(dir.File(f));
    return std::string(b.begin(), b.begin() + 5);
  };
  // Binary packets begin with the four-byte magic, so only four bytes are compared.
  EXPECT_EQ(head(u"a.cds").substr(0, 4), "FWCD");
  EXPECT_EQ(head(u"a.XML"), "<?xml");
  EXPECT_EQ(head(u"b.cds"), "<?xml");
  // Loading picks the form from the content, so b.cds is read as XML despite its name.
  for (const char16_t* f : {u"a.cds", u"a.XML", u"b.cds"}) {
    TClientDataSet other(nullptr);
    other.LoadFromFile(dir.File(f));
    EXPECT_EQ(other.FieldByName(u"NAME")->AsString(), u"甲");
  }
  // Neither a name argument nor a FileName is set on cds, so SaveToFile throws.
  EXPECT_THROW(cds->SaveToFile(), EDBClient);  // no name at all
}

TEST(CdsPackets, ReadsThePlatformsLanguagePackets) {
  testsupport::TempFolder dir("ferrowick-cds");
  // As the platform writes them: no encoding declaration, rows appended
  // without merging (RowState 4 and a change log), one row modified after
  // saving (original 1 + modification 8) and one deleted (2).
  const std::string xml =
      "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
      "<FIELD attrname=\"FORM_NAME\" fieldtype=\"string.uni\" WIDTH=\"60\"/>"
      "<FIELD attrname=\"COMPONENT_NAME\" fieldtype=\"string.uni\" WIDTH=\"60\"/>"
      "<FIELD attrname=\"COMPONENT_CAPTION\" fieldtype=\"string.uni\" WIDTH=\"200\"/>"
      "<FIELD attrname=\"COMPONENT_HINT\" fieldtype=\"string.uni\" WIDTH=\"200\"/>"
      "</FIELDS><PARAMS CHANGE_LOG=\"1 0 4 2 0 4 3 1 8\" LCID=\"1028\"/></METADATA><ROWDATA>"
      "<ROW RowState=\"4\" FORM_NAME=\"TFormFerrowick\" COMPONENT_NAME=\"SpeedButton1\" "
      "COMPONENT_CAPTION=\"所有資料\" COMPONENT_HINT=\"\"/>"
      "<ROW RowState=\"4\" FORM_NAME=\"TFormFerrowick\" COMPONENT_NAME=\"SpeedButton5\" "
      "COMPONENT_CAPTION=\"&#36039;&#26009;&#22238;&#23384;\" COMPONENT_HINT=\"資料存檔只針對&#10;商品\"/>"
      "<ROW RowState=\"1\" FORM_NAME=\"TFormSearchData\" COMPONENT_NAME=\"Label1\" COMPONENT_CAPTION=\"舊\"/>"
      "<ROW RowState=\"8\" COMPONENT_CAPTION=\"搜尋欄位選擇\"/>"
      "<ROW RowState=\"2\" FORM_NAME=\"TGone\" COMPONENT_NAME=\"X\"/>"
      "</ROWDATA></DATAPACKET>\r\n";
  // Written byte for byte as UTF-8; the declaration names no encoding.
  WriteFileBytes(dir.File(u"lang_zhtw.xml"), xml);
  // The same packet in the ANSI code page (Big5) without a declaration of it.
  String text = Utf8ToString(xml);
  // The same text converted to code page 950, so the reader has to tell the two encodings apart
  // without a declaration.
  WriteFileBytes(dir.File(u"lang_big5.xml"), EncodeCodePage(text, 950));

  for (const char16_t* f : {u"lang_zhtw.xml", u"lang_big5.xml"}) {
    SCOPED_TRACE(U8(f));
    TClientDataSet lang(nullptr);
    lang.LoadFromFile(dir.File(f));
    ASSERT_EQ(lang.FieldCount(), 4);
    EXPECT_EQ(lang.FieldDefs()->Items(0)->DataType(), TFieldType::ftWideString);
    // WIDTH counts bytes for string.uni fields: 60 bytes is 30 UTF-16 units, and 200 bytes gives
    // 100.
    EXPECT_EQ(lang.FieldByName(u"FORM_NAME")->Size(), 30);
    EXPECT_EQ(lang.FieldByName(u"COMPONENT_CAPTION")->Size(), 100);
    // Of the five ROW elements, the deleted one (RowState 2) is dropped, and the original (1) and
    // its modification (8) make a single row, so 2 + 1 = 3 rows.
    EXPECT_EQ(lang.RecordCount(), 3);
    // The loaded change log does not remain as pending changes.
    EXPECT_EQ(lang.ChangeCount(), 0);
    // The third caption is the modification's value, not the original's 舊, and the second is
    // decoded from numeric character references.
    EXPECT_EQ(Column(&lang, u"COMPONENT_CAPTION"),
              (std::vector<std::string>{"所有資料", "資料回存", "搜尋欄位選擇"}));
    // Locate on two fields at once, moving to the second row, whose hint is read next.
    EXPECT_TRUE(lang.Locate(u"FORM_NAME;COMPONENT_NAME", VarArrayOf({u"TFormFerrowick", u"SpeedButton5"}), {}));
    // The &#10; reference inside the attribute must decode to a real newline.
    EXPECT_EQ(lang.FieldByName(u"COMPONENT_HINT")->AsString(), u"資料存檔只針對\n商品");
    // An attribute left out is NULL.
    lang.Last();
    // The last row is the merged one; neither its original nor its modification gives
    // COMPONENT_HINT.
    EXPECT_TRUE(lang.FieldByName(u"COMPONENT_HINT")->IsNull());
  }
}

// Files already saved are read back only while the checksum stays zip's
// CRC-32: packets of every length modulo eight, short and long, end with it.
TEST(CdsPackets, ABinaryPacketEndsWithTheZipChecksumOfWhatPrecedesIt) {
  // Lengths 0 to 9 cover every remainder modulo eight; 15, 64, 255 and 100000 add longer bodies.
  for (std::size_t textLength : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 15u, 64u, 255u, 100000u}) {
    SCOPED_TRACE(textLength);
    TClientDataSet cds(nullptr);
    cds.FieldDefs()->Add(u"ID", TFieldType::ftInteger);
    cds.FieldDefs()->Add(u"NOTE", TFieldType::ftWideMemo);
    cds.CreateDataSet();
    // Each character is one UTF-16 unit, so the memo body grows by two bytes per unit of
    // textLength.
    cds.AppendRecord({1, String(textLength, u'\u5B57')});
    TBytes b = VariantToBytes(cds.Data());
    ASSERT_GT(b.Length(), 4);
    // The last four bytes are the checksum and everything before them is what it covers.
    const std::size_t body = static_cast<std::size_t>(b.Length()) - 4;
    std::uint32_t stored;
    // The stored value is read in host byte order and compared with the CRC of the body.
    std::memcpy(&stored, b.Data() + body, 4);
    EXPECT_EQ(stored, Crc32(b.Data(), body));
  }
}

TEST(CdsPackets, DamagedInputRaisesAndLeavesTheSetAsItWas) {
  auto good = MakeCds();
  good->AppendRecord({1, u"Ann", u"X", 1.0});
  TBytes b = VariantToBytes(good->Data());
  std::string bin(reinterpret_cast<const char*>(b.Data()), b.Length());
  // Rewrites the trailing checksum after a change, so the damaged packet gets past the checksum
  // check and reaches the parser's other checks.
  auto recrc = [](std::string s) {
    std::uint32_t c = Crc32(reinterpret_cast<const Byte*>(s.data()), s.size() - 4);
    std::memcpy(s.data() + s.size() - 4, &c, 4);
    return s;
  };
  // The text length of the NAME value, made huge but with a good checksum.
  std::string hugeText = bin;
  {
    // The value "Ann" in UTF-16LE; the four bytes before it are overwritten as its text length.
    std::size_t at = hugeText.find(std::string("A\0n\0n\0", 6));
    ASSERT_NE(at, std::string::npos);
    // Close to INT32_MAX, far more than the packet holds.
    std::uint32_t big = 0x7FFFFFF0u;
    std::memcpy(hugeText.data() + at - 4, &big, 4);
    hugeText = recrc(hugeText);
  }
  std::string badType = bin;
  // In the binary layout a field's type follows its UTF-16 name, so the byte just after "ID" is
  // its type, set to 200.
  badType[bin.find(std::string("I\0D\0", 4)) + 4] = char(200);
  badType = recrc(badType);
  std::string flipped = bin;
  // Changed without recrc, so the checksum no longer matches.
  flipped[flipped.size() / 2] ^= 0x40;
  std::string version = bin;
  // Byte 4 follows the four-byte magic and is the version field, where withFields writes 1.
  version[4] = 9;
  version = recrc(version);
  // The size of the NAME field (wide text, after its name and type) made
  // negative, or so large that its XML width in bytes would not fit.
  auto nameSized = [&](std::int32_t size) {
    std::string b = bin;
    std::size_t at = b.find(std::string("N\0A\0M\0E\0", 8));
    std::memcpy(b.data() + at + 8 + 2, &size, 4);
    return recrc(b);
  };
  // Checks that NAME is present before nameSized's results are built for the cases below.
  ASSERT_NE(bin.find(std::string("N\0A\0M\0E\0", 8)), std::string::npos);
  // A date-and-time value beyond the calendar, or not a number.
  std::vector<std::string> badDates;
  {
    TClientDataSet dated(nullptr);
    dated.FieldDefs()->Add(u"AT", TFieldType::ftDateTime);
    dated.CreateDataSet();
    // A date-time with an unlikely bit pattern, so searching for its 8 raw bytes finds the value
    // in the packet.
    const double good = 45000.25;
    dated.AppendRecord({Variant::FromDateTime(good)});
    TBytes db = VariantToBytes(dated.Data());
    const std::string packet(reinterpret_cast<const char*>(db.Data()), db.Length());
    const std::size_t at = packet.find(std::string(reinterpret_cast<const char*>(&good), 8));
    ASSERT_NE(at, std::string::npos);
    // Just past each end of the calendar, and NaN, written over the good value and re-checksummed.
    for (double bad : {MaxDateTime + 1, MinDateTime - 1, std::numeric_limits<double>::quiet_NaN()}) {
      std::string b = packet;
      std::memcpy(b.data() + at, &bad, 8);
      badDates.push_back(recrc(b));
    }
  }
  // Binary packets with integer fields of the given names and no rows.
  auto withFields = [&](const std::vector<String>& names) {
    // Magic "FWCD" followed by version 1 as four little-endian bytes.
    std::string b("FWCD\1\0\0\0", 8);
    auto put = [&](const void* p, std::size_t n) { b.append(static_cast<const char*>(p), n); };
    const std::uint32_t count = static_cast<std::uint32_t>(names.size());
    put(&count, 4);
    for (const String& n : names) {
      // Each field is a 2-byte name length in UTF-16 units, the name, then a 2-byte type code.
      const std::uint16_t len = static_cast<std::uint16_t>(n.size()), type = 3;  // ftInteger
      put(&len, 2);
      put(n.data(), n.size() * 2);
      put(&type, 2);
      b.append(9, '\0');  // size, precision, attributes
    }
    // A 4-byte parameter count, an 8-byte row count and 4 bytes that recrc fills with the
    // checksum.
    b.append(4 + 8 + 4, '\0');  // no parameters, no rows, the checksum
    return recrc(b);
  };
  std::vector<String> tooMany;
  // 1025 distinct one-character CJK names, more fields than the reader accepts.
  for (int i = 0; i < 1025; ++i) tooMany.push_back(String(1, static_cast<Char>(0x4E00 + i)));
  std::string tooManyXml;
  for (int i = 0; i < 1025; ++i) tooManyXml += "<FIELD attrname=\"F" + std::to_string(i) + "\" fieldtype=\"i4\"/>";
  // No fields and nearly 2^63 rows: rows without fields carry no bytes.
  const std::string rowsWithoutFields =
      recrc(std::string("FWCD\1\0\0\0\0\0\0\0\0\0\0\0", 16) + std::string(7, '\xFF') + '\x7F' + std::string(4, '\0'));
  const std::string fields =
      "<FIELDS><FIELD attrname=\"ID\" fieldtype=\"i4\"/></FIELDS>";
  // Wraps metadata and rows in a minimal DATAPACKET; the DTD cases drop its first 21 characters,
  // the declaration, so the DOCTYPE fits between a new declaration and the root.
  auto packet = [&](const std::string& meta, const std::string& rows) {
    return "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA>" + meta +
           "</METADATA><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>";
  };

  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"garbage", "hello, world"},
      {"binary cut short", bin.substr(0, bin.size() - 9)},
      {"binary byte changed", flipped},
      {"binary version", version},
      {"binary length beyond the data", hugeText},
      {"binary unknown field type", badType},
      {"binary more fields than a packet may have", withFields(tooMany)},
      {"XML more fields than a packet may have", packet("<FIELDS>" + tooManyXml + "</FIELDS>", "")},
      {"binary names the field definitions take for one", withFields({u"T", String(u"\0T", 2)})},
      {"binary negative field size", nameSized(-20)},
      {"binary field size beyond any width", nameSized(0x40000000)},
      {"XML wide text width beyond any size",
       packet("<FIELDS><FIELD attrname=\"W\" fieldtype=\"string.uni\" WIDTH=\"2147483647\"/></FIELDS>", "")},
      {"binary date after the calendar", badDates[0]},
      {"binary date before the calendar", badDates[1]},
      {"binary date that is no number", badDates[2]},
      {"binary magic only", "FWCD"},
      {"binary rows without fields", rowsWithoutFields},
      {"XML rows without fields", packet("<FIELDS/>", "<ROW/><ROW/>")},
      {"XML not well-formed", packet(fields, "<ROW ID=\"1/>")},
      {"XML wrong root", "<?xml version=\"1.0\"?><TABLE/>"},
      {"XML no fields", "<?xml version=\"1.0\"?><DATAPACKET/>"},
      {"XML bad integer", packet(fields, "<ROW ID=\"x1\"/>")},
      {"XML integer out of range", packet(fields, "<ROW ID=\"99999999999\"/>")},
      {"XML bad date", packet("<FIELDS><FIELD attrname=\"D\" fieldtype=\"date\"/></FIELDS>", "<ROW D=\"20241345\"/>")},
      {"XML wide memo of an odd number of bytes",
       packet("<FIELDS><FIELD attrname=\"M\" fieldtype=\"bin.hex\" SUBTYPE=\"WideText\"/></FIELDS>",
              "<ROW M=\"QUJD\"/>")},
      {"XML bad base64",
       packet("<FIELDS><FIELD attrname=\"B\" fieldtype=\"bin.hex\" SUBTYPE=\"Binary\"/></FIELDS>", "<ROW B=\"@@\"/>")},
      {"XML unknown type", packet("<FIELDS><FIELD attrname=\"A\" fieldtype=\"i16\"/></FIELDS>", "")},
      {"XML field without name", packet("<FIELDS><FIELD fieldtype=\"i4\"/></FIELDS>", "")},
      {"XML duplicate field", packet("<FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/><FIELD attrname=\"a\" "
                                     "fieldtype=\"i4\"/></FIELDS>", "")},
      {"XML nested data set",
       packet("<FIELDS><FIELD attrname=\"N\" fieldtype=\"nested\"><FIELDS/></FIELD></FIELDS>", "")},
      {"XML undefined entity", packet(fields, "<ROW ID=\"&ent;\"/>")},
      {"XML internal entities (DTD)",
       "<?xml version=\"1.0\"?><!DOCTYPE DATAPACKET [<!ENTITY a \"1\"><!ENTITY b \"&a;&a;&a;&a;\">]>" +
           packet(fields, "<ROW ID=\"&b;\"/>").substr(21)},
      {"XML external entity",
       "<?xml version=\"1.0\"?><!DOCTYPE DATAPACKET [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>" +
           packet(fields, "<ROW ID=\"&x;\"/>").substr(21)},
  };
  // Every case must raise EDatabaseError from all three entry points: a file, a stream and
  // SetData.
  testsupport::TempFolder dir("ferrowick-cds");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh set with two rows and the cursor on the last, so after the failed loads the fields,
    // the rows and the cursor position can all be checked.
    auto cds = MakeCds();
    cds->AppendRecord({5, u"Kept", u"Y", 2.0});
    cds->AppendRecord({6, u"Rows", u"Y", 3.0});
    cds->Last();
    // Written to bad.cds whatever the content, so the XML cases also show that the content, not
    // the name, decides the form.
    WriteFileBytes(dir.File(u"bad.cds"), c.bytes);
    EXPECT_THROW(cds->LoadFromFile(dir.File(u"bad.cds")), EDatabaseError);
    TMemoryStream ms;
    ms.WriteBuffer(c.bytes.data(), static_cast<Integer>(c.bytes.size()));
    ms.SetPosition(0);
    EXPECT_THROW(cds->LoadFromStream(&ms), EDatabaseError);
    EXPECT_THROW(cds->SetData(BytesToVariant(TBytes(reinterpret_cast<const Byte*>(c.bytes.data()), c.bytes.size()))),
                 EDatabaseError);
    ASSERT_TRUE(cds->Active());
    EXPECT_EQ(cds->FieldCount(), 4);
    EXPECT_EQ(Ids(cds.get()), (std::vector<int>{5, 6}));
    // The cursor is still on ID 6, so a failed load leaves the current record where it was.
    EXPECT_EQ(cds->FieldByName(u"ID")->AsInteger(), 6);
  }
  // A missing file is the stream's error, and the set stays too.
  auto cds = MakeCds();
  cds->AppendRecord({5, u"Kept", u"Y", 2.0});
  // A missing file raises EFOpenError from the file stream rather than EDatabaseError, and the row
  // is kept.
  EXPECT_THROW(cds->LoadFromFile(dir.File(u"nope.cds")), EFOpenError);
  EXPECT_EQ(Ids(cds.get()), (std::vector<int>{5}));
}

// Rows of a set without fields carry nothing; a packet holding them could
// not be read back (see the damaged-input cases), so none are written.
TEST(CdsPackets, ASetWithoutFieldsIsSavedWithoutRows) {
  for (TDataPacketFormat format : {TDataPacketFormat::dfBinary, TDataPacketFormat::dfXML}) {
    TClientDataSet cds(nullptr);
    // No field definitions at all, yet CreateDataSet opens the set.
    cds.CreateDataSet();
    cds.AppendRecord({});
    cds.AppendRecord({});
    // Both rows are counted before saving, so the zero count after loading comes from the packet.
    ASSERT_EQ(cds.RecordCount(), 2);
    TMemoryStream ms;
    cds.SaveToStream(&ms, format);
    ms.SetPosition(0);
    TClientDataSet back(nullptr);
    back.LoadFromStream(&ms);
    EXPECT_EQ(back.FieldCount(), 0);
    EXPECT_EQ(back.RecordCount(), 0);
  }
}

TEST(CdsPackets, XmlRefusesTextItCannotCarry) {
  auto cds = MakeCds();
  // U+0007 is not allowed in XML 1.0 text, so XMLData must refuse it instead of writing it.
  cds->AppendRecord({1, String(u"bell\u0007"), u"X", 1.0});
  EXPECT_THROW(cds->XMLData(), EDBClient);
  // The binary packet carries anything.
  TClientDataSet copy(nullptr);
  copy.SetData(cds->Data());
  EXPECT_EQ(copy.FieldByName(u"NAME")->AsString(), u"bell\u0007");
}

TEST(CdsPackets, CopiesHoldRowsAsTheyStandWithoutTheChangeLog) {
  auto src = MakeCds();
  src->AppendRecord({1, u"Ann", u"X", 1.0});
  src->AppendRecord({2, u"Bob", u"X", 2.0});
  src->AppendRecord({3, u"Cy", u"X", 3.0});
  // Merged, so the three rows are the base and the changes below count from zero.
  src->MergeChangeLog();
  // From here the set is navigated in NAME order, which Ids(src) reflects later.
  src->SetIndexFieldNames(u"NAME");
  src->Locate(u"ID", 2, {});
  src->Delete();
  src->AppendRecord({4, u"Abe", u"X", 4.0});
  src->Locate(u"ID", 1, {});
  src->Edit();
  src->FieldByName(u"NAME")->SetAsString(u"Zed");
  src->Post();
  src->Locate(u"ID", 3, {});
  src->Edit();
  src->FieldByName(u"CITY")->SetAsString(u"pending");  // not posted yet
  // Three logged changes: the delete of Bob, the append of Abe and the edit of Ann to Zed; the
  // CITY edit is not yet posted.
  ASSERT_EQ(src->ChangeCount(), 3);

  TClientDataSet fill(nullptr);
  // Reading Data posts the pending edit, which adds a fourth change to src's log.
  fill.SetData(src->Data());  // posts the pending edit first
  EXPECT_EQ(src->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(src->ChangeCount(), 4);
  EXPECT_EQ(fill.ChangeCount(), 0);
  // Rows in the order they were added (1, 3, 4, with 2 deleted), not in src's NAME order.
  EXPECT_EQ(Ids(&fill), (std::vector<int>{1, 3, 4}));  // the order the rows were added in
  EXPECT_EQ(Column(&fill, u"NAME"), (std::vector<std::string>{"Zed", "Cy", "Abe"}));
  EXPECT_EQ(Column(&fill, u"CITY"), (std::vector<std::string>{"X", "pending", "X"}));
  // The source keeps its log and order.
  EXPECT_EQ(Ids(src.get()), (std::vector<int>{4, 3, 1}));
  src->CancelUpdates();
  // With all four changes undone the rows are Ann, Bob and Cy again, so NAME order gives 1, 2, 3.
  EXPECT_EQ(Ids(src.get()), (std::vector<int>{1, 2, 3}));

  TClientDataSet viaXml(nullptr);
  viaXml.SetXMLData(fill.XMLData());
  EXPECT_EQ(Column(&viaXml, u"NAME"), (std::vector<std::string>{"Zed", "Cy", "Abe"}));
  // Null data closes and empties.
  viaXml.SetData(Null());
  EXPECT_FALSE(viaXml.Active());
  EXPECT_EQ(viaXml.StoredRowCount(), 0);
  // With the data gone and no FileName set, Open has nothing to load and throws.
  EXPECT_THROW(viaXml.Open(), EDatabaseError);
}

TEST(CdsPackets, FileNameLoadsAtOpenAndSavesChangesAtClose) {
  testsupport::TempFolder dir("ferrowick-cds");
  TClientDataSet cds(nullptr);
  cds.FieldDefs()->Add(u"ID", TFieldType::ftInteger);
  cds.FieldDefs()->Add(u"NAME", TFieldType::ftWideString, 10);
  cds.SetFileName(dir.File(u"brief.xml"));
  // The file is absent, so Open creates an empty set from the FieldDefs.
  cds.Open();  // no file yet: empty, from the definitions
  EXPECT_TRUE(cds.IsEmpty());
  cds.AppendRecord({1, u"一"});
  // Close writes the rows to FileName, XML by the .xml extension, then drops them from memory.
  cds.Close();
  EXPECT_EQ(cds.StoredRowCount(), 0);
  EXPECT_EQ(ReadFileBytes(dir.File(u"brief.xml"))[0], '<');
  // The second Open reads the file written by Close.
  cds.Open();
  EXPECT_EQ(Column(&cds, u"NAME"), (std::vector<std::string>{"一"}));
  cds.Close();
}

// A set made from its field definitions alone stores the same columns
// whether CreateDataSet makes it or Open with a FileName whose file is not
// there yet: the file each leaves behind gives a fresh set the definitions
// it was made from, a read-only one included.
TEST(CdsPackets, SetsMadeFromDefinitionsGiveTheSameDefinitionsBack) {
  testsupport::TempFolder dir("ferrowick-cds");
  // Sums up each definition as "name type size.precision", plus flags for required and read-only.
  auto describe = [](TClientDataSet& cds) {
    std::vector<std::string> r;
    for (Integer i = 0; i < cds.FieldDefs()->Count(); ++i) {
      TFieldDef* d = cds.FieldDefs()->Items(i);
      r.push_back(U8(d->Name() + u" " + FieldTypeName(d->DataType()) + u" " + IntToStr(d->Size()) + u"." +
                     IntToStr(d->Precision())) +
                  (d->Required() ? " required" : "") +
                  (d->Attributes().Contains(TFieldAttribute::faReadonly) ? " read-only" : ""));
    }
    return r;
  };
  // Sizes and precisions as given below: NAME keeps its 12, and PRICE's size 2 and precision 10
  // read as "2.10".
  const std::vector<std::string> expected = {"ID Integer 0.0 required", "NAME WideString 12.0 read-only",
                                             "PRICE BCD 2.10"};
  struct Case {
    const char* what;
    bool byOpen;
    const char16_t* file;
  } cases[] = {
      {"CreateDataSet, saved as XML", false, u"made.xml"},
      {"CreateDataSet, saved as binary", false, u"made.cds"},
      {"Open with no file yet, closed to XML", true, u"opened.xml"},
      {"Open with no file yet, closed to binary", true, u"opened.cds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const String path = dir.File(c.file);
    TClientDataSet made(nullptr);
    // The fourth argument marks ID as required, which the expected " required" checks.
    made.FieldDefs()->Add(u"ID", TFieldType::ftInteger, 0, true);
    TFieldDef* name = made.FieldDefs()->Add(u"NAME", TFieldType::ftWideString, 12);
    name->SetAttributes(name->Attributes() + TFieldAttribute::faReadonly);
    made.FieldDefs()->Add(u"PRICE", TFieldType::ftBCD, 2)->SetPrecision(10);
    if (c.byOpen) {
      made.SetFileName(path);
      made.Open();
      // Close writes the empty set to FileName, so this path also leaves a file.
      made.Close();  // writes the file
    } else {
      made.CreateDataSet();
      made.SaveToFile(path);
    }
    ASSERT_TRUE(FileExists(path));

    TClientDataSet loaded(nullptr);
    loaded.LoadFromFile(path);
    EXPECT_EQ(describe(loaded), expected);
    // The field's ReadOnly comes from the faReadonly attribute restored from the file, and ID,
    // which lacks it, stays writable.
    EXPECT_TRUE(loaded.FieldByName(u"NAME")->ReadOnly());
    EXPECT_FALSE(loaded.FieldByName(u"ID")->ReadOnly());
  }
}
