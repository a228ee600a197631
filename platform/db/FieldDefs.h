// Basic types of the data framework (field types, exceptions, bookmarks) and
// the field definitions of a data set (TFieldDefs / TFieldDef).
#pragma once

#include "platform/core/Collections.h"
#include "platform/core/Components.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Sets.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Variant.h"

class TDataSet;
class TField;
class TComponent;

// Field data types in the framework's order: code tests subranges of it
// (ftSmallint..ftCurrency and so on), so never reorder.
enum class TFieldType {
  ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate,
  ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo, ftParadoxOle,
  ftDBaseOle, ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT, ftArray, ftReference,
  ftDataSet, ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid, ftTimeStamp, ftFMTBcd,
  ftFixedWideChar, ftWideMemo, ftOraTimeStamp, ftOraInterval, ftLongWord, ftShortint, ftByte, ftExtended,
  ftConnection, ftParams, ftStream, ftTimeStampOffset, ftObject, ftSingle
};
DECLARE_ENUM_INFO(TFieldType)
// "String", "Integer", ... (the framework's FieldTypeNames).
String FieldTypeName(TFieldType t);

// Blob types are the blob subrange of TFieldType.
using TBlobType = TFieldType;
bool IsBlobType(TFieldType t);      // ftBlob..ftTypedBinary, ftOraBlob, ftOraClob, ftWideMemo
bool IsStringType(TFieldType t);    // ftString, ftFixedChar, ftWideString, ftFixedWideChar, ftGuid

// The names of a ";"-separated list (fields of a key or an index, parameter
// names), each trimmed, empty ones dropped: " A; ;B;" gives {"A", "B"}.
std::vector<String> SplitNameList(StringView Names);

enum class TFieldAttribute { faHiddenCol, faReadonly, faRequired, faLink, faUnNamed, faFixed };
DECLARE_ENUM_INFO(TFieldAttribute)
using TFieldAttributes = TSet<TFieldAttribute>;

// ---- Exceptions -------------------------------------------------------------

DECLARE_EXCEPTION(EDatabaseError, Exception)

// Errors of the in-memory client data set engine, with the engine's code.
class EDBClient : public EDatabaseError {
  DECLARE_CLASS(EDBClient, EDatabaseError)
 public:
  EDBClient() = default;
  EDBClient(const String& Msg, Integer AErrorCode) : EDatabaseError(Msg), ErrorCode(AErrorCode) {}
  Integer ErrorCode = 0;
};

// Errors reported by the SQL server: Message holds the server's text,
// SQLCode its SQLCODE (e.g. -803) and ErrorCode its own error number
// (e.g. the Firebird status code 335544665).
class TDBXError : public EDatabaseError {
  DECLARE_CLASS(TDBXError, EDatabaseError)
 public:
  TDBXError() = default;
  TDBXError(const String& Msg, Integer ASQLCode, Integer AErrorCode)
      : EDatabaseError(Msg), SQLCode(ASQLCode), ErrorCode(AErrorCode) {}
  Integer SQLCode = 0;
  Integer ErrorCode = 0;
};

// Raises EDatabaseError with Message, prefixed "Name: " when Component has a
// name (the framework's DatabaseError / DatabaseErrorFmt).
[[noreturn]] void DatabaseError(const String& Message, TComponent* Component = nullptr);
[[noreturn]] void DatabaseErrorFmt(const String& Format, std::initializer_list<TVarRec> Args,
                                   TComponent* Component = nullptr);

// ---- Bookmarks and record ids -------------------------------------------------

// A stable id of one record of a data set, given by the data set's cursor.
// Ids are never reused within the lifetime of the data set object.
using TRecordId = Int64;
constexpr TRecordId NoRecordId = -1;

// A bookmark: shared, reference-counted bytes holding the data set's identity
// and the record id. Copies share storage; an empty bookmark means "none".
using TBookmark = TBytes;
using TBookmarkStr = TBytes;

// Binary data travels in Variants as a shared byte block (varUnknown holding a
// TBlobData), so that copies of large blobs stay cheap. Text blobs (memo)
// travel as strings.
class TBlobData : public IUnknownLike {
 public:
  explicit TBlobData(TBytes b) : Bytes(std::move(b)) {}
  TBytes Bytes;
};
Variant BytesToVariant(const TBytes& Bytes);
// The bytes of a value: a TBlobData, a varByte array, or a string (its UTF-16
// code units, little-endian). Null/Empty give no bytes.
TBytes VariantToBytes(const Variant& V);

// ---- Field definitions ----------------------------------------------------------

class TFieldDefs;

class TFieldDef : public TCollectionItem {
  DECLARE_CLASS(TFieldDef, TCollectionItem)
 public:
  explicit TFieldDef(TCollection* Collection);

  const String& Name() const { return name_; }
  void SetName(const String& Value);
  TFieldType DataType() const { return dataType_; }
  void SetDataType(TFieldType Value);
  // Characters of text types, bytes of binary types, decimals of BCD types.
  Integer Size() const { return size_; }
  void SetSize(Integer Value);
  Integer Precision() const { return precision_; }
  void SetPrecision(Integer Value);
  // Declared characters of a text column when they differ from Size (a
  // UTF-8 column of n characters reported with Size 3n); 0: Size.
  Integer CharLength() const { return charLength_ > 0 ? charLength_ : size_; }
  void SetCharLength(Integer Value) { charLength_ = Value; }
  TFieldAttributes Attributes() const { return attributes_; }
  void SetAttributes(TFieldAttributes Value);
  bool Required() const { return attributes_.Contains(TFieldAttribute::faRequired); }
  void SetRequired(bool Value);
  // 1-based position among the definitions.
  Integer FieldNo() const { return Index() + 1; }
  TFieldDefs* FieldDefs() const;
  // The field class made for this type (nullptr for unsupported types).
  TClass FieldClass() const;
  // Makes a field of FieldClass owned by Owner, bound to the data set of the
  // collection. Raises "Field '%s' is of an unknown type" for unsupported types.
  TField* CreateField(TComponent* Owner);

  void Assign(TPersistent* Source) override;

 protected:
  String GetDisplayName() override { return name_; }

 private:
  friend class TFieldDefs;
  // A name the collection has found free.
  void SetFreeName(const String& Value) {
    name_ = Value;
    Changed(false);
  }

  String name_;
  TFieldType dataType_ = TFieldType::ftUnknown;
  Integer size_ = 0;
  Integer precision_ = 0;
  Integer charLength_ = 0;
  TFieldAttributes attributes_;
};

class TFieldDefs : public TOwnedCollection {
  DECLARE_CLASS(TFieldDefs, TOwnedCollection)
 public:
  explicit TFieldDefs(TPersistent* AOwner);

  TDataSet* DataSet() const { return dataSet_; }
  TFieldDef* Items(Integer Index) const { return static_cast<TFieldDef*>(GetItem(Index)); }
  TFieldDef* operator[](Integer Index) const { return Items(Index); }
  TFieldDef* AddFieldDef() { return static_cast<TFieldDef*>(TCollection::Add()); }
  // Adds a definition named Name, which the caller has found free (no
  // IndexOf match): a data set filling its definitions from a source.
  TFieldDef* AddFieldDef(const String& FreeName);
  // Adds a definition; a duplicate name raises "Duplicate field name '%s'",
  // an empty one "Field name missing".
  TFieldDef* Add(const String& Name, TFieldType DataType, Integer Size = 0, bool Required = false);
  // -1 / nullptr when absent (names compared without letter case).
  Integer IndexOf(StringView Name) const;
  TFieldDef* FindDef(StringView Name) const;
  // Raises "Field '%s' not found" when absent.
  TFieldDef* Find(StringView Name) const;
  // Reads the definitions from the data set's source without opening it.
  void Update();
  bool Updated() const { return updated_; }
  void SetUpdated(bool Value) { updated_ = Value; }

 protected:
  // The collection's change notice keeps its name beside Update() above.
  using TCollection::Update;

 private:
  friend class TDataSet;
  TDataSet* dataSet_ = nullptr;
  bool updated_ = false;
};

// Default field class for a data type (TStringField for ftString, ...),
// nullptr when the type has none.
TClass DefaultFieldClass(TFieldType t);
