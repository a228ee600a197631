/*
 * Exercises the component streaming layer: WriteComponent turns a component's published properties
 * into a tagged binary record, ReadComponent rebuilds them, and the ten-byte extended floats it
 * uses are converted to and from doubles. A few small component, persistent and collection-item
 * classes publish properties of every kind, and a static object registers them so the reader can
 * create them by name. Save and Load wrap the two calls over a memory stream, while Record, Prop
 * and Ident build records byte by byte so exact layouts, damaged values and truncations can be fed
 * to the reader. One test registers an ident map for the cursor type and removes it again before
 * it ends, since the map is global.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/Collections.h"
#include "platform/core/ColorIdents.h"
#include "platform/core/Components.h"
#include "platform/core/Filer.h"
#include "platform/core/StringList.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"

namespace {

using Bytes = std::vector<Byte>;

// ---- Classes streamed by the tests ------------------------------------------------

enum class TFlAlign { flLeft, flRight, flCenter };
// Each value is streamed by the name given here, in declaration order, so flCenter is written as
// the ident "flCenter".
DECLARE_ENUM_INFO(TFlAlign)
IMPLEMENT_ENUM_INFO(TFlAlign, u"flLeft", u"flRight", u"flCenter")

enum class TFlStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
// A set of these is written as a list of member names ended by a zero byte, as
// NamesForEnumerationsSetsAndColours spells out.
DECLARE_ENUM_INFO(TFlStyle)
IMPLEMENT_ENUM_INFO(TFlStyle, u"fsBold", u"fsItalic", u"fsUnderline", u"fsStrikeOut")
using TFlStyles = TSet<TFlStyle>;

// A named integer type with no idents of its own; IdentMapsOfOtherTypes registers and removes a
// map on it, which switches Cursor between being written by name and as a plain integer.
PTypeInfo CursorType() { return NamedIntegerTypeInfo(u"TFlCursor"); }

// A record as the grid streams its cells: no defaults, so every ordinal is
// written.
class TFlCell : public TComponent {
  DECLARE_CLASS(TFlCell, TComponent)
 public:
  explicit TFlCell(TComponent* AOwner) : TComponent(AOwner) {}
  // Published without a default, so even a zero is written; in RecordLayout, Row 300 becomes tag
  // 0x03 followed by 0x2C 0x01.
  Word Col = 0, Row = 0;
  String Cell;
  // Also has no default: false is still written, as the single tag byte 0x08 with no payload.
  bool HasProp = false;
};
void PublishCell(TClassInfo& ci) {
  TClassBuilder<TFlCell> b(ci);
  b.Property(u"Col", &TFlCell::Col);
  b.Property(u"Row", &TFlCell::Row);
  b.Property(u"Cell", &TFlCell::Cell);
  b.Property(u"HasProp", &TFlCell::HasProp);
}
IMPLEMENT_CLASS_WITH(TFlCell, TComponent, PublishCell)

class TFlFont : public TPersistent {
  DECLARE_CLASS(TFlFont, TPersistent)
 public:
  String Name;
  Integer Size = 0;
  Integer Color = 0;
  TFlStyles Style;
};
void PublishFont(TClassInfo& ci) {
  TClassBuilder<TFlFont> b(ci);
  b.Property(u"Name", &TFlFont::Name);
  // With a default of 0 an unset size is left out; Name has no default, but an empty string is
  // omitted anyway.
  b.Property(u"Size", &TFlFont::Size).Default(0);
  // The colour type makes the writer look for a colour name first; 0x123456 has none and goes out
  // as a four-byte integer.
  b.Property(u"Color", &TFlFont::Color).Type(TypeInfoColor()).Default(0);
  b.Property(u"Style", &TFlFont::Style).Default(TFlStyles{});
}
IMPLEMENT_CLASS_WITH(TFlFont, TPersistent, PublishFont)

class TFlItem : public TCollectionItem {
  DECLARE_CLASS(TFlItem, TCollectionItem)
 public:
  explicit TFlItem(TCollection* C) : TCollectionItem(C) {}
  String FieldName;
  Integer Width = 0;
};
void PublishItem(TClassInfo& ci) {
  TClassBuilder<TFlItem> b(ci);
  b.Property(u"FieldName", &TFlItem::FieldName);
  b.Property(u"Width", &TFlItem::Width).Default(0);
}
IMPLEMENT_COLLECTION_ITEM(TFlItem, TCollectionItem, PublishItem)

// A record with a property of every kind, most with defaults.
class TFlRecord : public TComponent {
  DECLARE_CLASS(TFlRecord, TComponent)
 public:
  explicit TFlRecord(TComponent* AOwner) : TComponent(AOwner) {
    Font = new TFlFont;
    Lines = new TStringList;
    // The collection is owned by this record and makes TFlItem items, which lets the reader
    // rebuild Items from the stream.
    Items = new TOwnedCollection(this, TFlItem::StaticClass());
  }
  // Font, Lines and Items are created in the constructor and freed here, so each record owns its
  // three sub-objects.
  ~TFlRecord() override {
    Font->Free();
    Lines->Free();
    Items->Free();
  }
  // Published as a method below; an event read from a stream calls it, and the count lets
  // ReferencesAndEvents see the call.
  void Handler(TObject*) { ++handled; }
  // Its parameters differ from TNotifyEvent, so naming it as the OnThing value must fail with an
  // invalid property value.
  void OtherHandler(TObject*, Integer) {}

  Word Col = 0;
  ShortInt Tiny = 0;
  SmallInt Small = 0;
  Integer Wide = 0;
  Cardinal Unsigned = 0;
  Int64 Big = 0;
  bool Flag = false;
  TFlAlign Align = TFlAlign::flLeft;
  TFlStyles Styles;
  double Ratio = 0;
  float Single = 0;
  Currency Money;
  TDateTime When = 0;
  String Text;
  Char Ch = 0;
  Variant Any;
  // Starts at the same value as its published default, so a fresh record writes no Color.
  Integer Color = 0x1FFFFFFF;
  Integer Cursor = 0;
  TFlFont* Font;
  TStringList* Lines;
  TCollection* Items;
  // A non-owning pointer; when written it becomes the target's name, qualified by its owner's name
  // when the target lies outside the saved root.
  TComponent* Ref = nullptr;
  TNotifyEvent OnThing;
  Bytes Blob;
  String Extra;
  // Not published: it only counts handler calls for the tests.
  int handled = 0;

 protected:
  // Adds two properties that have no entry in the published list; the last argument of each call
  // tells the writer whether to store it, so both vanish while empty.
  void DefineProperties(TFiler* Filer) override {
    Filer->DefineBinaryProperty(
        u"Blob",
        [this](TStream* s) {
          // The stream handed to this lambda holds only this property's data, so its Size gives
          // the blob length; the buffer is sized before ReadBuffer fills it.
          Blob.assign(static_cast<std::size_t>(s->Size()), 0);
          s->ReadBuffer(Blob.data(), static_cast<Integer>(Blob.size()));
        },
        [this](TStream* s) { s->WriteBuffer(Blob.data(), static_cast<Integer>(Blob.size())); }, !Blob.empty());
    // Extra goes through the filer's own reader and writer as a string value.
    Filer->DefineProperty(
        u"Extra", [this](TReader* r) { Extra = r->ReadString(); }, [this](TWriter* w) { w->WriteString(Extra); },
        !Extra.empty());
  }
};
void PublishRecord(TClassInfo& ci) {
  TClassBuilder<TFlRecord> b(ci);
  // No default: Col appears in every saved record, which DefaultsAndEmptyValuesAreLeftOut relies
  // on.
  b.Property(u"Col", &TFlRecord::Col);
  b.Property(u"Tiny", &TFlRecord::Tiny).Default(0);
  b.Property(u"Small", &TFlRecord::Small).Default(0);
  b.Property(u"Wide", &TFlRecord::Wide).Default(0);
  b.Property(u"Unsigned", &TFlRecord::Unsigned).Default(0);
  b.Property(u"Big", &TFlRecord::Big).Default(0);
  b.Property(u"Flag", &TFlRecord::Flag).Default(false);
  b.Property(u"Align", &TFlRecord::Align).Default(TFlAlign::flLeft);
  b.Property(u"Styles", &TFlRecord::Styles).Default(TFlStyles{});
  // Ratio, Single, Money, When, Text, Any and the object properties get no default call; they are
  // still left out when zero or empty, as the defaults test shows.
  b.Property(u"Ratio", &TFlRecord::Ratio);
  b.Property(u"Single", &TFlRecord::Single);
  b.Property(u"Money", &TFlRecord::Money);
  b.Property(u"When", &TFlRecord::When).Type(TypeInfoDateTime());
  b.Property(u"Text", &TFlRecord::Text);
  b.Property(u"Ch", &TFlRecord::Ch).Default(0);
  b.Property(u"Any", &TFlRecord::Any);
  // The colour type plus this default mean 0x1FFFFFFF is omitted, while 0 is written by name.
  b.Property(u"Color", &TFlRecord::Color).Type(TypeInfoColor()).Default(0x1FFFFFFF);
  // Without a registered map the cursor is written with an integer tag; with one, as an ident.
  b.Property(u"Cursor", &TFlRecord::Cursor).Type(CursorType()).Default(0);
  // Sub-object properties are streamed as dotted paths such as Font.Size or Lines.Strings inside
  // the same record.
  b.Property(u"Font", &TFlRecord::Font);
  b.Property(u"Lines", &TFlRecord::Lines);
  // Items is written even when empty, as the defaults test checks.
  b.Property(u"Items", &TFlRecord::Items);
  b.Property(u"Ref", &TFlRecord::Ref);
  // An event is written as the name of a method and resolved by that name on read, so only the
  // methods published below can be found.
  b.Event(u"OnThing", &TFlRecord::OnThing);
  b.Method(u"Handler", &TFlRecord::Handler);
  b.Method(u"OtherHandler", &TFlRecord::OtherHandler);
}
IMPLEMENT_CLASS_WITH(TFlRecord, TComponent, PublishRecord)

// A component that writes the components it owns as its children.
class TFlParent : public TComponent {
  DECLARE_CLASS(TFlParent, TComponent)
 public:
  explicit TFlParent(TComponent* AOwner) : TComponent(AOwner) {}
  // Hands every owned component to the writer in index order, which writes each as a child record;
  // the reader creates them under the instance being loaded.
  void GetChildren(TGetChildProc Proc, TComponent*) override {
    for (Integer i = 0; i < ComponentCount(); ++i) Proc(Components(i));
  }
};
IMPLEMENT_CLASS(TFlParent, TComponent)

struct Registered {
  // Registration lets the reader create these classes from their streamed names, which
  // ReadComponent with no instance and the child records need.
  Registered() { RegisterClasses({TFlCell::StaticClass(), TFlRecord::StaticClass(), TFlParent::StaticClass()}); }
};
// Constructed at namespace scope, so registration happens before any test runs.
const Registered registered;

// ---- Helpers ------------------------------------------------------------------------------

Bytes Save(TComponent* c) {
  TMemoryStream ms;
  WriteComponent(ms, c);
  // Copies Size() bytes from the stream's buffer, so tests can inspect and edit the record freely.
  const auto* p = static_cast<const Byte*>(ms.Memory());
  return Bytes(p, p + ms.Size());
}

void Load(const Bytes& b, TComponent* into) {
  TMemoryStream ms;
  ms.WriteBuffer(b.data(), static_cast<Integer>(b.size()));
  // Rewinds after writing; without it ReadComponent would start at the end and fail with a read
  // error.
  ms.SetPosition(0);
  ReadComponent(ms, into);
}

void Append(Bytes& b, std::string_view s) { b.insert(b.end(), s.begin(), s.end()); }
// Writes a one-byte length before the characters, the form the stream uses for class, component
// and property names.
void AppendStr(Bytes& b, std::string_view s) {
  b.push_back(static_cast<Byte>(s.size()));
  Append(b, s);
}

// A record header followed by the given property bytes and the two ends.
Bytes Record(std::string_view cls, const Bytes& props) {
  // Builds "TPF0", the class name, an empty component name as a single zero byte, the given
  // properties and two zero bytes ending the record.
  Bytes b;
  Append(b, "TPF0");
  AppendStr(b, cls);
  b.push_back(0);
  b.insert(b.end(), props.begin(), props.end());
  b.push_back(0);
  b.push_back(0);
  return b;
}

// The offset of the value written for a property, or npos.
std::size_t ValueOffset(const Bytes& b, std::string_view name) {
  // The key is the name with its length byte; the returned index is the tag byte after the first
  // match.
  Bytes key{static_cast<Byte>(name.size())};
  Append(key, name);
  auto it = std::search(b.begin(), b.end(), key.begin(), key.end());
  return it == b.end() ? std::string::npos : static_cast<std::size_t>(it - b.begin()) + key.size();
}

template <class F>
std::string ReadErrorOf(F f) {
  try {
    f();
  } catch (EReadError& e) {
    return StringToUtf8(e.Message);
  } catch (std::exception& e) {
    return std::string("unexpected exception: ") + e.what();
  }
  return "no exception";
}

// Declared ahead because RecordsFollowEachOther and ReferenceToAComponentOfALiveRoot use them
// before their definitions.
Bytes Ident(std::string_view s);
Bytes operator+(Bytes a, const Bytes& b);

// ---- Extended numbers -------------------------------------------------------------------

TEST(FilerExtended, EveryDoubleConvertsExactly) {
  // Includes -0.0, subnormals down to DBL_TRUE_MIN and both infinities; bytes are compared with
  // memcmp, so the sign of zero counts.
  const double values[] = {0.0,        -0.0,    1.0,     -1.5,    0.1,      3.141592653589793,
                           1e308,      DBL_MAX, DBL_MIN, -DBL_MIN, DBL_TRUE_MIN, 3 * DBL_TRUE_MIN,
                           DBL_MIN / 3, 12345678.9, -1e-300, std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
  for (double v : values) {
    Byte e[10];
    DoubleToExtended(v, e);
    // Starting from 1234 shows that ExtendedToDouble wrote the result.
    double back = 1234;
    EXPECT_TRUE(ExtendedToDouble(e, back)) << v;
    EXPECT_EQ(0, std::memcmp(&v, &back, sizeof v)) << v << " came back as " << back;
  }
  Byte e[10];
  // For NaN only being NaN is checked, not its bits.
  DoubleToExtended(std::numeric_limits<double>::quiet_NaN(), e);
  double back = 0;
  ExtendedToDouble(e, back);
  EXPECT_TRUE(std::isnan(back));
}

TEST(FilerExtended, ByteLayout) {
  Byte e[10];
  // Bytes 0 to 7 hold the 64-bit mantissa little-endian with its top bit explicit, and bytes 8 and
  // 9 hold the sign and a 15-bit exponent biased by 0x3FFF; 1.0 is mantissa 0x8000000000000000
  // with exponent 0x3FFF, and -2.0 raises the exponent to 0x4000 and sets the sign bit, giving
  // 0x00 0xC0.
  DoubleToExtended(1.0, e);
  EXPECT_EQ(Bytes(e, e + 10), (Bytes{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}));
  DoubleToExtended(-2.0, e);
  EXPECT_EQ(Bytes(e, e + 10), (Bytes{0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}));
}

TEST(FilerExtended, WiderValuesRoundToNearestEven) {
  struct Case {
    UInt64 mantissa;
    unsigned exponent;
    double expect;
    bool inRange;
  };
  // A double keeps 53 of the 64 mantissa bits, so the low 11 are dropped and 0x400 is exactly half
  // a unit: ...0400 ties and stays at the even 1.0, ...0401 rounds up by 2^-52, and ...0C00 ties
  // with an odd last kept bit, so it rounds up to 1+2^-51.
  const Case cases[] = {
      {0x8000000000000400ull, 0x3FFF, 1.0, true},                         // exactly half: to even
      {0x8000000000000401ull, 0x3FFF, 1.0 + std::ldexp(1.0, -52), true},  // above half: up
      {0x8000000000000C00ull, 0x3FFF, 1.0 + std::ldexp(1.0, -51), true},  // half, odd: up
      {0xFFFFFFFFFFFFFFFFull, 0x3FFF, 2.0, true},                         // carries into the exponent
      {0x8000000000000000ull, 0x7FFE, std::numeric_limits<double>::infinity(), false},
      {0x8000000000000000ull, 0x0001, 0.0, true},                         // far below the smallest double
  };
  for (const Case& c : cases) {
    Byte e[10];
    // Lays the case out as in ByteLayout: mantissa little-endian, then the exponent's low and high
    // bytes.
    for (int i = 0; i < 8; ++i) e[i] = static_cast<Byte>(c.mantissa >> (8 * i));
    e[8] = static_cast<Byte>(c.exponent);
    e[9] = static_cast<Byte>(c.exponent >> 8);
    double v = 0;
    // The return value tells whether the value fitted; the out-of-range case still yields
    // infinity.
    EXPECT_EQ(c.inRange, ExtendedToDouble(e, v)) << std::hex << c.mantissa;
    EXPECT_EQ(c.expect, v) << std::hex << c.mantissa;
  }
}

// ---- Writing ------------------------------------------------------------------------------

TEST(FilerWrite, RecordLayout) {
  TFlCell cell(nullptr);
  cell.Col = 5;
  cell.Row = 300;
  cell.Cell = u"ab";
  // Expected bytes: tag 0x02 carries one byte, 0x03 two bytes little-endian (300 = 0x012C), 0x06 a
  // length-prefixed string, and 0x08 stands alone for false.
  Bytes expect;
  Append(expect, "TPF0");
  AppendStr(expect, "TFlCell");
  expect.push_back(0);  // empty name
  AppendStr(expect, "Col");
  expect.insert(expect.end(), {0x02, 5});
  AppendStr(expect, "Row");
  expect.insert(expect.end(), {0x03, 0x2C, 0x01});
  AppendStr(expect, "Cell");
  expect.insert(expect.end(), {0x06, 2, 'a', 'b'});
  AppendStr(expect, "HasProp");
  expect.push_back(0x08);
  expect.insert(expect.end(), {0, 0});
  EXPECT_EQ(Save(&cell), expect);

  // An empty text is left out; Booleans and integers without default are not.
  cell.Cell.clear();
  Bytes b = Save(&cell);
  EXPECT_EQ(ValueOffset(b, "Cell"), std::string::npos);
  EXPECT_NE(ValueOffset(b, "HasProp"), std::string::npos);
}

TEST(FilerWrite, IntegersTakeTheSmallestTag) {
  struct Case {
    Int64 value;
    Byte tag;
    int size;
  };
  // Each boundary is checked on both sides: 127 and -128 fit one byte, 128 and -129 need two,
  // 32768 and -32769 need four, and only values beyond 32 bits take the eight-byte tag 0x13.
  const Case cases[] = {{1, 0x02, 1},           {-128, 0x02, 1},        {127, 0x02, 1},
                        {128, 0x03, 2},         {-129, 0x03, 2},        {32767, 0x03, 2},
                        {32768, 0x04, 4},       {-32769, 0x04, 4},      {INT32_MAX, 0x04, 4},
                        {INT32_MIN, 0x04, 4},   {Int64(INT32_MAX) + 1, 0x13, 8}};
  for (const Case& c : cases) {
    TFlRecord rec(nullptr);
    rec.Big = c.value;
    Bytes b = Save(&rec);
    std::size_t at = ValueOffset(b, "Big");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(b[at], c.tag) << c.value;
    Int64 v = 0;
    // Reassembles the little-endian payload of the given size.
    for (int i = 0; i < c.size; ++i) v |= Int64(b[at + 1 + i]) << (8 * i);
    // Sign-extends the payload: -129 stored as 0x7F 0xFF gives v = 0xFF7F, and shifting up 48 bits
    // and back down gives -129.
    if (c.size < 8) v = (v << (64 - 8 * c.size)) >> (64 - 8 * c.size);
    EXPECT_EQ(v, c.value);
    TFlRecord back(nullptr);
    Load(b, &back);
    EXPECT_EQ(back.Big, c.value);
  }
}

TEST(FilerWrite, StringForms) {
  struct Case {
    String text;
    Byte tag;
  };
  // The tag depends on length and content: 255 ASCII characters take the short form 0x06 and 300
  // take 0x0C; non-ASCII text takes UTF-8 (0x14) when that is shorter than UTF-16 (0x12), e.g.
  // "café" is 5 bytes against 8 and four CJK characters 12 against 8; the surrogate pair is 4
  // bytes both ways and is expected as 0x12.
  const Case cases[] = {
      {u"plain", 0x06},
      {String(255, u'x'), 0x06},
      {String(300, u'a'), 0x0C},
      {u"caf\u00E9", 0x14},
      {u"\u5BA2\u6236\u641C\u5C0B", 0x12},                   // 客戶搜尋
      {u"\u5BA2" + String(300, u'a'), 0x14},                 // mostly ASCII: UTF-8 is shorter
      {u"\U0001F600", 0x12},                                  // a surrogate pair
  };
  for (const Case& c : cases) {
    TFlRecord rec(nullptr);
    rec.Text = c.text;
    Bytes b = Save(&rec);
    std::size_t at = ValueOffset(b, "Text");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(b[at], c.tag) << StringToUtf8(c.text);
    TFlRecord back(nullptr);
    Load(b, &back);
    EXPECT_EQ(back.Text, c.text);
  }
}

TEST(FilerWrite, DefaultsAndEmptyValuesAreLeftOut) {
  TFlRecord rec(nullptr);
  // A fresh record has every value at its default or empty; Tag and Name, which TFlRecord does not
  // publish itself, must be absent too.
  Bytes b = Save(&rec);
  for (const char* name : {"Tiny", "Small", "Wide", "Unsigned", "Big", "Flag", "Align", "Styles", "Ratio",
                           "Single", "Money", "When", "Text", "Ch", "Any", "Color", "Cursor", "Font.Name",
                           "Font.Size", "Lines.Strings", "Ref", "OnThing", "Blob", "Extra", "Tag", "Name"})
    EXPECT_EQ(ValueOffset(b, name), std::string::npos) << name;
  EXPECT_NE(ValueOffset(b, "Col"), std::string::npos);   // no default: always written
  EXPECT_NE(ValueOffset(b, "Items"), std::string::npos);  // the (empty) collection
}

TEST(FilerWrite, NamesForEnumerationsSetsAndColours) {
  TFlRecord rec(nullptr);
  rec.Align = TFlAlign::flCenter;
  rec.Styles = TFlStyles{TFlStyle::fsBold, TFlStyle::fsUnderline};
  rec.Color = static_cast<Integer>(0xFF00000F);
  rec.Font->Color = 0x123456;
  Bytes b = Save(&rec);

  // Enumeration and colour names use the ident tag 0x07 with a length-prefixed name; a set uses
  // 0x0B and a zero-ended list of names.
  Bytes align{0x07};
  AppendStr(align, "flCenter");
  EXPECT_TRUE(std::equal(align.begin(), align.end(), b.begin() + ValueOffset(b, "Align")));
  Bytes styles{0x0B};
  AppendStr(styles, "fsBold");
  AppendStr(styles, "fsUnderline");
  styles.push_back(0);
  EXPECT_TRUE(std::equal(styles.begin(), styles.end(), b.begin() + ValueOffset(b, "Styles")));
  Bytes color{0x07};
  AppendStr(color, "clBtnFace");
  EXPECT_TRUE(std::equal(color.begin(), color.end(), b.begin() + ValueOffset(b, "Color")));
  // A colour without a name is an integer.
  EXPECT_EQ(b[ValueOffset(b, "Font.Color")], 0x04);

  rec.Color = 0;  // clBlack: not the default (clNone), so written by name
  b = Save(&rec);
  Bytes black{0x07};
  AppendStr(black, "clBlack");
  EXPECT_TRUE(std::equal(black.begin(), black.end(), b.begin() + ValueOffset(b, "Color")));
}

// ---- Round trips ----------------------------------------------------------------------------

TEST(FilerRoundTrip, EveryValueKind) {
  TFlRecord owner(nullptr);
  owner.SetName(u"Owner1");
  auto* target = new TFlCell(&owner);
  target->SetName(u"Target");
  auto* rec = new TFlRecord(&owner);
  rec->SetName(u"Rec");
  // Every integer field holds an extreme of its range, so a wrong size or sign in the chosen tag
  // would show up after loading.
  rec->Col = 65535;
  rec->Tiny = -128;
  rec->Small = -32768;
  rec->Wide = INT32_MIN;
  rec->Unsigned = 0xFFFFFFFFu;
  rec->Big = INT64_MIN;
  rec->Flag = true;
  rec->Align = TFlAlign::flRight;
  rec->Styles = TFlStyles{TFlStyle::fsItalic, TFlStyle::fsStrikeOut};
  rec->Ratio = -1.0 / 3;
  rec->Single = 2.5f;
  rec->Money = Currency::FromRaw(-123456789);
  rec->When = 45000.75;
  rec->Text = u"\u5BA2\u6236 and 'quotes'";
  rec->Ch = u'\u00E9';
  // A variant array of mixed kinds streams as a list of values.
  rec->Any = VarArrayOf({Variant(1), Variant(u"two"s), Variant(3.5), Variant(true)});
  rec->Color = 0x00C0FFEE;
  rec->Font->Name = u"\u65B0\u7D30\u660E\u9AD4";
  rec->Font->Size = 15;
  rec->Font->Style = TFlStyles{TFlStyle::fsBold};
  rec->Lines->Add(u"select *");
  // An empty line between two others checks that empty strings inside a list survive.
  rec->Lines->Add(String());
  rec->Lines->Add(u"from CUSTOMER");
  auto* item = static_cast<TFlItem*>(rec->Items->Add());
  item->FieldName = u"CUST_NO";
  item->Width = 80;
  static_cast<TFlItem*>(rec->Items->Add())->FieldName = u"CORP_NAME";
  rec->Ref = target;  // owned by another component: written as Owner1.Target
  rec->Blob = {0, 1, 2, 255, 0x80};
  rec->Extra = u"extra";
  Bytes b = Save(rec);

  TFlRecord back(nullptr);
  back.Items->Add();  // replaced by the stream's items
  // This line must be gone after loading, as the exact Text checked below shows.
  back.Lines->Add(u"old line");
  Load(b, &back);
  EXPECT_EQ(back.Name(), u"Rec");
  EXPECT_EQ(back.Col, 65535);
  EXPECT_EQ(back.Tiny, -128);
  EXPECT_EQ(back.Small, -32768);
  EXPECT_EQ(back.Wide, INT32_MIN);
  EXPECT_EQ(back.Unsigned, 0xFFFFFFFFu);
  EXPECT_EQ(back.Big, INT64_MIN);
  EXPECT_TRUE(back.Flag);
  EXPECT_EQ(back.Align, TFlAlign::flRight);
  EXPECT_EQ(back.Styles, (TFlStyles{TFlStyle::fsItalic, TFlStyle::fsStrikeOut}));
  EXPECT_EQ(back.Ratio, -1.0 / 3);
  EXPECT_EQ(back.Single, 2.5f);
  EXPECT_EQ(back.Money, Currency::FromRaw(-123456789));
  EXPECT_EQ(back.When, 45000.75);
  EXPECT_EQ(back.Text, rec->Text);
  EXPECT_EQ(back.Ch, u'\u00E9');
  ASSERT_TRUE(back.Any.IsArray());
  EXPECT_EQ(back.Any.GetElement(0).AsInteger(), 1);
  EXPECT_EQ(back.Any.GetElement(1).AsString(), u"two");
  EXPECT_EQ(back.Any.GetElement(2).AsDouble(), 3.5);
  EXPECT_TRUE(back.Any.GetElement(3).AsBoolean());
  EXPECT_EQ(back.Color, 0x00C0FFEE);
  EXPECT_EQ(back.Font->Name, rec->Font->Name);
  EXPECT_EQ(back.Font->Size, 15);
  EXPECT_EQ(back.Font->Style, TFlStyles{TFlStyle::fsBold});
  // The string list's Text joins lines with CR LF, including after the last line.
  EXPECT_EQ(back.Lines->Text(), u"select *\r\n\r\nfrom CUSTOMER\r\n");
  ASSERT_EQ(back.Items->Count(), 2);
  EXPECT_EQ(static_cast<TFlItem*>(back.Items->Items(0))->FieldName, u"CUST_NO");
  EXPECT_EQ(static_cast<TFlItem*>(back.Items->Items(0))->Width, 80);
  EXPECT_EQ(static_cast<TFlItem*>(back.Items->Items(1))->FieldName, u"CORP_NAME");
  EXPECT_EQ(back.Ref, nullptr);  // Owner1 is not a live root: the reference stays nil
  EXPECT_EQ(back.Blob, rec->Blob);
  EXPECT_EQ(back.Extra, u"extra");
  // The loading and reading states are cleared once ReadComponent returns.
  EXPECT_FALSE(back.ComponentState().Contains(TComponentStateItem::csLoading));
  EXPECT_FALSE(back.ComponentState().Contains(TComponentStateItem::csReading));
}

TEST(FilerRoundTrip, VariantValues) {
  // Covers each variant kind the writer handles plus a nested array; arrays are only checked to
  // come back as arrays.
  const Variant values[] = {Null(), Variant(-5), Variant(100000), Variant(1LL << 40), Variant(2.5),
                            Variant(0.25f), Variant(Currency::FromRaw(12345)), Variant::FromDateTime(45000.5),
                            Variant(false), Variant(u"\u5BA2"s), VarArrayOf({Variant(1), VarArrayOf({Variant(2)})})};
  for (const Variant& v : values) {
    TFlRecord rec(nullptr);
    rec.Any = v;
    TFlRecord back(nullptr);
    Load(Save(&rec), &back);
    EXPECT_TRUE(VarSameValue(back.Any, v) || (v.IsArray() && back.Any.IsArray())) << StringToUtf8(VarToStr(v));
    // Integers come back in the smallest kind that holds them.
    const bool integer = VarIsOrdinal(v) && VarType(v) != varBoolean;
    if (!v.IsArray() && !integer) {
      EXPECT_EQ(VarType(back.Any), VarType(v)) << StringToUtf8(VarToStr(v));
    }
  }
  // Null cannot be an element of a list: its tag ends the list.
  TFlRecord rec(nullptr);
  rec.Any = VarArrayOf({Variant(1), Null()});
  // Saving fails with EWriteError instead of writing a list the reader would cut short.
  EXPECT_THROW(Save(&rec), EWriteError);
}

TEST(FilerRoundTrip, ReferencesAndEvents) {
  // Both inside the root: the reference names a sibling, the event a method
  // of the root.
  TFlRecord root(nullptr);
  auto* child = new TFlCell(&root);
  child->SetName(u"Child");
  root.Ref = child;
  root.OnThing = MakeEvent<&TFlRecord::Handler>(&root);
  Bytes b = Save(&root);
  // A reference inside the root is written as an ident (0x07) naming the sibling.
  EXPECT_EQ(b[ValueOffset(b, "Ref")], 0x07);

  TFlRecord back(nullptr);
  // The reader looks names up among the components of the record being loaded, so a child named
  // Child must exist before Load.
  auto* backChild = new TFlCell(&back);
  backChild->SetName(u"Child");
  Load(b, &back);
  EXPECT_EQ(back.Ref, backChild);
  ASSERT_TRUE(back.OnThing.Assigned());
  back.OnThing(&back);
  EXPECT_EQ(back.handled, 1);

  // Without a component of that name the reference stays nil.
  TFlRecord lonely(nullptr);
  Load(b, &lonely);
  EXPECT_EQ(lonely.Ref, nullptr);
  // The event still resolves, because Handler is a published method of TFlRecord itself, whatever
  // children exist.
  EXPECT_TRUE(lonely.OnThing.Assigned());
}

TEST(FilerRoundTrip, ChildComponents) {
  TFlParent parent(nullptr);
  parent.SetName(u"Parent");
  auto* a = new TFlCell(&parent);
  a->SetName(u"A");
  a->Col = 1;
  auto* r = new TFlRecord(&parent);
  r->SetName(u"R");
  // r refers to its sibling a inside the parent, so after reading, br->Ref must point at the newly
  // made A.
  r->Ref = a;
  Bytes b = Save(&parent);

  TFlParent back(nullptr);
  Load(b, &back);
  ASSERT_EQ(back.ComponentCount(), 2);
  auto* ba = dynamic_cast<TFlCell*>(back.FindComponent(u"A"));
  auto* br = dynamic_cast<TFlRecord*>(back.FindComponent(u"R"));
  ASSERT_TRUE(ba && br);
  EXPECT_EQ(ba->Col, 1);
  EXPECT_EQ(br->Ref, ba);

  // A child of an unknown class fails the read and leaves no children.
  Bytes bad = b;
  // The first length-prefixed "TFlCell" is child A's class name; at is just past it, so at-2 is
  // one of its letters.
  std::size_t at = ValueOffset(bad, "TFlCell");
  ASSERT_NE(at, std::string::npos);
  bad[at - 2] = 'X';  // "TFlCelX"... the class name is damaged
  TFlParent none(nullptr);
  EXPECT_NE(ReadErrorOf([&] { Load(bad, &none); }), "no exception");
  EXPECT_EQ(none.ComponentCount(), 0);
}

TEST(FilerRoundTrip, IdentMapsOfOtherTypes) {
  static const TIdentMapEntry cursors[] = {{0, u"crDefault"}, {-21, u"crHandPoint"}, {-11, u"crHourGlass"}};
  // The map is global for this type; it is removed before the test ends so no other test sees it.
  RegisterIntegerConsts(CursorType(), cursors);
  TFlRecord rec(nullptr);
  rec.Cursor = -21;
  Bytes b = Save(&rec);
  Bytes named{0x07};
  AppendStr(named, "crHandPoint");
  EXPECT_TRUE(std::equal(named.begin(), named.end(), b.begin() + ValueOffset(b, "Cursor")));
  TFlRecord back(nullptr);
  Load(b, &back);
  EXPECT_EQ(back.Cursor, -21);

  Integer v = 0;
  // Ident lookup ignores case: "CRHOURGLASS" finds -11.
  EXPECT_TRUE(FindIdentToInt(CursorType())(u"CRHOURGLASS", v));
  EXPECT_EQ(v, -11);

  UnRegisterIntegerConsts(CursorType());
  EXPECT_FALSE(FindIntToIdent(CursorType()));
  b = Save(&rec);
  // Without the map, -21 fits one byte, so it takes tag 0x02.
  EXPECT_EQ(b[ValueOffset(b, "Cursor")], 0x02);
  TFlRecord other(nullptr);
  // The named value saved earlier no longer reads.
  EXPECT_NE(ReadErrorOf([&] { Load(Record("TFlRecord", named), &other); }), "no exception");
}

// A stream that is not a memory stream, read through the reader's own
// buffer; it hands out at most a few bytes per call, as pipes do.
class TFlTrickleStream : public TStream {
 public:
  explicit TFlTrickleStream(Bytes b) : b_(std::move(b)) {}
  Integer Read(void* Buffer, Integer Count) override {
    // At most 7 bytes per call; n is clamped at 0, so a position at or past the end reads nothing.
    Integer n = std::min<Integer>({Count, 7, static_cast<Integer>(b_.size() - pos_)});
    std::memcpy(Buffer, b_.data() + pos_, static_cast<std::size_t>(std::max(n, 0)));
    pos_ += std::max(n, 0);
    return std::max(n, 0);
  }
  // Writes return 0; this stream is only read.
  Integer Write(const void*, Integer) override { return 0; }
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override {
    // The new position is measured from the start, the current position or the end, as Origin
    // selects.
    Int64 base = Origin == TSeekOrigin::soBeginning ? 0 : Origin == TSeekOrigin::soCurrent ? pos_ : Int64(b_.size());
    pos_ = static_cast<Integer>(base + Offset);
    return pos_;
  }

 private:
  Bytes b_;
  Integer pos_ = 0;
};

TEST(FilerStream, RecordsFollowEachOther) {
  TFlCell a(nullptr), b(nullptr);
  a.Col = 1;
  a.Cell = String(300, u'a');
  b.Col = 2;
  b.Cell = u"second";
  Bytes first = Save(&a);
  Bytes both = first + Save(&b);
  TMemoryStream mem;
  mem.WriteBuffer(both.data(), static_cast<Integer>(both.size()));
  TFlTrickleStream trickle(both);
  // The same reads run on a memory stream and on the trickle stream, whose small reads go through
  // the reader's buffer.
  for (TStream* s : {static_cast<TStream*>(&mem), static_cast<TStream*>(&trickle)}) {
    s->SetPosition(0);
    TFlCell r(nullptr);
    ReadComponent(*s, &r);
    // The reader must stop exactly at the end of the first record, so the second ReadComponent
    // starts at its signature.
    EXPECT_EQ(s->Position(), Int64(first.size()));
    EXPECT_EQ(r.Cell, a.Cell);
    // Reads into the same r; Col and Cell are overwritten by the second record.
    ReadComponent(*s, &r);
    EXPECT_EQ(s->Position(), Int64(both.size()));
    EXPECT_EQ(r.Cell, u"second");
    EXPECT_EQ(r.Col, 2);

    // Without an instance the record's class is made.
    s->SetPosition(0);
    // Relies on TFlCell being registered; the caller owns and frees the made component.
    TComponent* made = ReadComponent(*s, nullptr);
    ASSERT_NE(dynamic_cast<TFlCell*>(made), nullptr);
    EXPECT_EQ(static_cast<TFlCell*>(made)->Col, 1);
    made->Free();
  }
}

TEST(FilerRoundTrip, ReferenceToAComponentOfALiveRoot) {
  // A TDataModule with no owner counts as a live root, unlike Owner1 in EveryValueKind, so a
  // reference to its component is resolved on read.
  auto* live = Create<TDataModule>(nullptr);
  live->SetName(u"FlLiveRoot");
  auto* target = new TFlCell(live);
  target->SetName(u"Target");
  TFlRecord rec(nullptr);
  rec.Ref = target;
  Bytes b = Save(&rec);
  Bytes name = Ident("FlLiveRoot.Target");
  EXPECT_TRUE(std::equal(name.begin(), name.end(), b.begin() + ValueOffset(b, "Ref")));
  TFlRecord back(nullptr);
  Load(b, &back);
  EXPECT_EQ(back.Ref, target);
  // Both references are cleared before the module and its Target are freed, so neither record
  // holds a dangling pointer.
  back.Ref = nullptr;
  rec.Ref = nullptr;
  live->Free();
}

// ---- Damaged input ------------------------------------------------------------------------

Bytes Prop(std::string_view name, Bytes value) {
  // One property: its length-prefixed name, then the value bytes exactly as given.
  Bytes b;
  AppendStr(b, name);
  b.insert(b.end(), value.begin(), value.end());
  return b;
}
Bytes Ident(std::string_view s) {
  // The ident tag 0x07 followed by a length-prefixed name.
  Bytes b{0x07};
  AppendStr(b, s);
  return b;
}
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(FilerRead, AnyIntegerTagWithinThePropertysRange) {
  struct Case {
    const char* prop;
    Bytes value;
    bool ok;
  };
  // Any integer tag is accepted if the value fits the target: 1000 (0x03E8) and 65535 fit a Word,
  // 65536 and -1 do not; 128 overflows a ShortInt; 0x7FFFFFFF fits an Integer but 0x80000000 does
  // not; a Cardinal takes 0xFFFFFFFF but not -1; a float takes an integer but not the reverse.
  const Case cases[] = {
      {"Col", {0x04, 0xE8, 0x03, 0, 0}, true},               // 1000 as 32 bits into a Word
      {"Col", {0x04, 0xFF, 0xFF, 0, 0}, true},               // 65535
      {"Col", {0x04, 0x00, 0x00, 0x01, 0}, false},           // 65536
      {"Col", {0x02, 0xFF}, false},                          // -1
      {"Tiny", {0x03, 0x80, 0x00}, false},                   // 128 into a ShortInt
      {"Wide", {0x13, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}, true},
      {"Wide", {0x13, 0x00, 0x00, 0x00, 0x80, 0, 0, 0, 0}, false},
      {"Unsigned", {0x13, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}, true},
      {"Unsigned", {0x02, 0xFF}, false},
      {"Ratio", {0x02, 0x07}, true},                         // an integer for a float
      {"Wide", {0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}, false},  // a float for an integer
      {"Single", {0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x43}, false},  // 2^255: beyond a Single
  };
  for (const Case& c : cases) {
    TFlRecord rec(nullptr);
    std::string err = ReadErrorOf([&] { Load(Record("TFlRecord", Prop(c.prop, c.value)), &rec); });
    EXPECT_EQ(err == "no exception", c.ok) << c.prop << ": " << err;
  }
  TFlRecord rec(nullptr);
  // Two properties in one record, to check the values actually stored.
  Load(Record("TFlRecord", Prop("Col", {0x04, 0xE8, 0x03, 0, 0}) + Prop("Ratio", {0x02, 0x07})), &rec);
  EXPECT_EQ(rec.Col, 1000);
  EXPECT_EQ(rec.Ratio, 7.0);
}

TEST(FilerRead, DamagedInputRaisesAndKeepsWhatWasRead) {
  // A valid Wide = 42 precedes each damaged property, so each case can check that values read
  // before the error stay set and that the loading state is cleared anyway.
  const Bytes good = Prop("Wide", {0x02, 42});
  struct Case {
    const char* what;
    Bytes props;
    const char* message;  // part of the message
  };
  // Messages are matched as substrings. The list bomb is 5000 bytes of 0x01, each opening a list
  // as in the Lines.Strings case; "123" is refused by the Name setter; the last case's exponent
  // 0x7FFE means 2^16383, beyond any double.
  const Case cases[] = {
      {"unknown property", Prop("Nope", {0x02, 1}), "Property Nope does not exist"},
      {"unknown nested property", Prop("Font.Nope", {0x02, 1}), "Property Nope does not exist"},
      {"path through a non-object", Prop("Wide.Nope", {0x02, 1}), "Property Wide does not exist"},
      {"unknown tag", Prop("Wide", {0x30, 1}), "Invalid stream format"},
      {"unknown enumeration ident", Prop("Align", Ident("flNowhere")), "Invalid property value"},
      {"unknown colour ident", Prop("Color", Ident("clNowhere")), "Invalid property value"},
      {"ident without map", Prop("Wide", Ident("clRed")), "Invalid property value"},
      {"unknown set member", Prop("Styles", Bytes{0x0B, 6, 'f', 's', 'B', 'o', 'l', 'd', 3, 'f', 's', 'X', 0}),
       "Invalid property value"},
      {"string for an integer", Prop("Wide", {0x06, 1, '1'}), "Invalid property value"},
      {"wrong kind for a Boolean", Prop("Flag", {0x02, 1}), "Invalid property value"},
      {"long string beyond the end", Prop("Text", {0x0C, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}), "Stream read error"},
      {"UTF-8 string beyond the end", Prop("Text", {0x14, 0x00, 0x00, 0x00, 0xF0}), "Stream read error"},
      {"wide string beyond the end", Prop("Text", {0x12, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 0}), "Stream read error"},
      {"short string beyond the end", Prop("Text", {0x06, 200, 'a'}), "Stream read error"},
      {"binary beyond the end", Prop("Blob", {0x0A, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2}), "Stream read error"},
      {"binary of another kind", Prop("Blob", {0x06, 1, 'a'}), "Invalid property value"},
      {"list without end", Prop("Lines.Strings", {0x01, 0x06, 1, 'a'}), "Stream read error"},
      {"list bomb", Prop("Any", Bytes(5000, 0x01)), "Invalid stream format"},
      {"two-character Char", Prop("Ch", {0x06, 2, 'a', 'b'}), "Invalid property value"},
      {"event of another signature", Prop("OnThing", Ident("OtherHandler")), "Invalid property value"},
      {"event without method", Prop("OnThing", Ident("Nowhere")), "Method Nowhere not found"},
      {"value the setter refuses", Prop("Name", {0x06, 3, '1', '2', '3'}), "is not a valid component name"},
      {"extended beyond a double", Prop("Ratio", {0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x7F}), "Value must be"},
  };
  for (const Case& c : cases) {
    TFlRecord rec(nullptr);
    std::string err = ReadErrorOf([&] { Load(Record("TFlRecord", good + c.props), &rec); });
    EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
    EXPECT_EQ(rec.Wide, 42) << c.what;
    EXPECT_FALSE(rec.ComponentState().Contains(TComponentStateItem::csLoading)) << c.what;
  }
}

TEST(FilerRead, MessagesNameTheProperty) {
  TFlRecord rec(nullptr);
  rec.SetName(u"Rec");
  Bytes b = Record("TFlRecord", Prop("Font.Size", Ident("big")));
  // 4 bytes of "TPF0", 1 length byte and 9 bytes of "TFlRecord" put the name's length byte at
  // index 14; it becomes 3 and "Rec" is inserted after it.
  b[4 + 1 + 9] = 3;  // the record names itself "Rec"... replace the empty name
  b.insert(b.begin() + 4 + 1 + 9 + 1, {'R', 'e', 'c'});
  // The message joins the record's name and the dotted property path.
  EXPECT_EQ(ReadErrorOf([&] { Load(b, &rec); }), "Error reading Rec.Font.Size: Invalid property value");
}

TEST(FilerRead, EveryTruncationRaisesReadError) {
  TFlRecord rec(nullptr);
  rec.SetName(u"Whole");
  rec.Col = 9;
  rec.Text = u"\u5BA2\u6236";
  rec.Ratio = 0.5;
  rec.Styles = TFlStyles{TFlStyle::fsBold};
  rec.Lines->Add(u"line");
  rec.Items->Add();
  rec.Blob.assign(1500, 7);  // longer than the read-ahead buffer
  rec.Any = VarArrayOf({Variant(1), Variant(u"x"s)});
  const Bytes b = Save(&rec);
  // Any of these three forms counts as a read error for a cut-off input.
  auto isReadError = [](const std::string& err) {
    return err == "Stream read error" || err == "Invalid stream format" ||
           err.find(": Stream read error") != std::string::npos;
  };
  // Every prefix from empty to one byte short is read, both from memory and through the trickle
  // stream.
  for (std::size_t n = 0; n < b.size(); ++n) {
    const Bytes cut(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n));
    TFlRecord back(nullptr);
    std::string err = ReadErrorOf([&] { Load(cut, &back); });
    EXPECT_TRUE(isReadError(err)) << n << ": " << err;
    TFlTrickleStream trickle(cut);
    TFlRecord back2(nullptr);
    err = ReadErrorOf([&] { ReadComponent(trickle, &back2); });
    EXPECT_TRUE(isReadError(err)) << n << " (buffered): " << err;
  }
  TFlTrickleStream whole(b);
  TFlRecord back(nullptr);
  // The uncut stream reads fully and leaves the position exactly at its end.
  ReadComponent(whole, &back);
  EXPECT_EQ(back.Blob, rec.Blob);
  EXPECT_EQ(whole.Position(), Int64(b.size()));
}

TEST(FilerRead, SignatureIsChecked) {
  Bytes b = Record("TFlCell", {});
  // Replaces the last byte of the "TPF0" signature.
  b[3] = '1';
  TFlCell cell(nullptr);
  EXPECT_EQ(ReadErrorOf([&] { Load(b, &cell); }), "Invalid stream format");
}

}  // namespace
