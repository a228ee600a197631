// Binary component streaming: TFiler, TReader and TWriter, the value tags
// of the binary record layout, defined (unpublished) properties and the
// ident maps of integer types.
//
// A record is "TPF0", the class name and the component name as short
// strings, the stored properties (name as a short string, then the value),
// 0, the child records, 0. Property names of nested objects are dotted
// paths ("CellProperties.FontName"). Values carry one of the TValueType tags
// below; integers take the smallest of vaInt8/vaInt16/vaInt32 (vaInt64
// beyond), enumerations and named integers (colours) are idents, sets are
// their member names, references are "Name" or "Owner.Name", strings take
// vaString/vaLString/vaUTF8String when their UTF-8 form is shorter than twice
// their length in characters, vaWString otherwise.
//
// A property equal to its default is not written; neither are empty
// strings, zero floats, Empty variants, nil references and unassigned events.
//
// Reading trusts nothing: every length is checked against the bytes left
// before anything is allocated, and a truncated record, an unknown tag,
// property or ident, a value outside the property's range or one its setter
// refuses raises EReadError. What was read before the error stays set.
//
//   TMemoryStream ms;
//   WriteComponent(ms, record);
//   ms.SetPosition(0);
//   ReadComponent(ms, otherRecord);
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Persistent.h"
#include "platform/core/TypInfo.h"

class TStream;
class TComponent;
class TCollection;
class TReader;
class TWriter;

enum class TValueType : Byte {
  vaNull, vaList, vaInt8, vaInt16, vaInt32, vaExtended, vaString, vaIdent, vaFalse, vaTrue,
  vaBinary, vaSet, vaLString, vaNil, vaCollection, vaSingle, vaCurrency, vaDate, vaWString,
  vaInt64, vaUTF8String
};

using TReaderProc = std::function<void(TReader* Reader)>;
using TWriterProc = std::function<void(TWriter* Writer)>;
using TStreamProc = std::function<void(TStream* Stream)>;

// ---- Ident maps of integer types -------------------------------------------

// Integer types whose values have names (TColor: clRed, clBtnFace...) are
// streamed as those names. Each type registers a pair of conversions; the
// colour names are registered by the core itself, later layers add theirs
// (character sets, cursors) at start-up.
using TIdentToInt = std::function<bool(const String& Ident, Integer& Int)>;
using TIntToIdent = std::function<bool(Integer Int, String& Ident)>;

struct TIdentMapEntry {
  Integer Value;
  const char16_t* Name;
};
// Table look-ups for writing the conversions: names compare without regard
// to case; a value with several names gives the first.
bool IdentToInt(const String& Ident, Integer& Int, std::span<const TIdentMapEntry> Map);
bool IntToIdent(Integer Int, String& Ident, std::span<const TIdentMapEntry> Map);

// Registering a type again replaces its conversions.
void RegisterIntegerConsts(PTypeInfo IntegerType, TIdentToInt IdentToIntFn, TIntToIdent IntToIdentFn);
// The table form: the entries must stay valid (a static array).
void RegisterIntegerConsts(PTypeInfo IntegerType, std::span<const TIdentMapEntry> Map);
void UnRegisterIntegerConsts(PTypeInfo IntegerType);
// The conversions of a type; empty functions when it has none.
TIdentToInt FindIdentToInt(PTypeInfo IntegerType);
TIntToIdent FindIntToIdent(PTypeInfo IntegerType);

// ---- 80-bit extended numbers ----------------------------------------------

// The 10-byte extended format (64-bit mantissa with its integer bit, 15-bit
// exponent, sign; little-endian). Every double converts exactly.
void DoubleToExtended(double Value, Byte (&Bytes)[10]);
// Rounds to the nearest double. False when a finite value lies beyond the
// range of a double (Value is then infinite).
bool ExtendedToDouble(const Byte (&Bytes)[10], double& Value);

// ---- Filers -----------------------------------------------------------------

class TFiler : public TObject {
  DECLARE_CLASS(TFiler, TObject)
 public:
  explicit TFiler(TStream* Stream) : stream_(Stream) {}

  // Declares a property a class streams itself (from DefineProperties).
  // Writing: when HasData, the name and whatever WriteData writes. Reading:
  // ReadData runs when the property read has this name.
  virtual void DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc WriteData,
                              bool HasData) = 0;
  // The same for a block of bytes, stored as vaBinary: WriteData writes the
  // bytes into the stream it is given, ReadData reads them from a stream
  // positioned at their start.
  virtual void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData,
                                    bool HasData) = 0;
  virtual void FlushBuffer() = 0;

  TStream* Stream() const { return stream_; }
  // The component whose record is being read or written; names of
  // references and events are looked up from LookupRoot.
  TComponent* Root() const { return root_; }
  virtual void SetRoot(TComponent* Value) { root_ = lookupRoot_ = Value; }
  TComponent* LookupRoot() const { return lookupRoot_; }
  void SetLookupRoot(TComponent* Value) { lookupRoot_ = Value; }

 protected:
  // The instance's DefineProperties, and the "Strings" list of string lists.
  void DefinePropertiesOf(TPersistent* Instance);

  TStream* stream_;
  TComponent* root_ = nullptr;
  TComponent* lookupRoot_ = nullptr;
};

// A reference or event read by name, set once the whole record is read.
struct TReaderFixup {
  TPersistent* Instance = nullptr;
  PPropInfo Prop = nullptr;
  String Name;  // "Comp", "Root.Comp", or a method name
  bool IsMethod = false;
};

class TReader : public TFiler {
  DECLARE_CLASS(TReader, TFiler)
 public:
  // Reads from the stream's position; BufSize bytes are read ahead.
  explicit TReader(TStream* Stream, Integer BufSize = 4096);
  // Puts the stream back at the first byte not read.
  ~TReader() override;

  void DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) override;
  void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData,
                            bool HasData) override;
  void FlushBuffer() override;

  // ---- Values ----
  void Read(void* Buffer, Integer Count);  // EReadError "Stream read error" when short
  Int64 BytesLeft() const { return end_ - Pos(); }
  TValueType NextValue();                  // the next tag, not consumed
  TValueType ReadValue();
  void CheckValue(TValueType Value);       // reads a tag; another raises EReadError
  bool EndOfList();                        // the next byte is 0 (not consumed)
  void ReadListBegin();
  void ReadListEnd();
  void ReadSignature();                    // "TPF0", else EReadError "Invalid stream format"
  String ReadStr();                        // a short string (UTF-8) without a tag
  String ReadString();                     // any string form
  String ReadIdent();                      // vaIdent; also vaFalse/vaTrue/vaNil/vaNull by name
  Integer ReadInteger();                   // vaInt8/16/32
  Int64 ReadInt64();                       // any integer tag
  bool ReadBoolean();
  Char ReadChar();                         // a one-character string
  Extended ReadFloat();                    // any float tag or an integer
  Single ReadSingle();
  Currency ReadCurrency();
  TDateTime ReadDate();
  Variant ReadVariant();
  // The items after a vaCollection tag: replaces the collection's items.
  void ReadCollection(TCollection* Collection);

  // ---- Records ----
  // Reads one record into Root (which is created from the record's class,
  // without an owner, when nullptr): name, properties, children; then sets
  // the references and events and calls Loaded on the root and each child.
  // On an error, children made by this read are freed; the root keeps what
  // was read.
  TComponent* ReadRootComponent(TComponent* Root);
  // One property: its name, then its value.
  void ReadProperty(TPersistent* Instance);
  // The value of the property at Path (dotted through object properties)
  // of Instance, read from the stream.
  void ReadPropertyValue(TPersistent* Instance, const String& Path);
  // The value of one published property.
  void ReadPropValue(TPersistent* Instance, PPropInfo Prop);

  // References and events read so far, not yet set.
  std::vector<TReaderFixup>& Fixups() { return fixups_; }
  TComponent* Owner() const { return owner_; }
  void SetOwner(TComponent* Value) { owner_ = Value; }
  TComponent* Parent() const { return parent_; }
  void SetParent(TComponent* Value) { parent_ = Value; }
  const String& PropName() const { return propName_; }

  // A component's properties and children, as TComponent::ReadState reads
  // them (the reader calls ReadState for each component it reads).
  virtual void ReadComponentData(TComponent* Instance);

 private:
  Int64 Pos() const { return bufStart_ + bufPos_; }
  void Fill(std::size_t need);
  Byte ReadByte();
  void Need(Int64 count);  // raises unless count bytes are left
  // The next len bytes (consumed): in place, or copied into spill.
  const Byte* Peek(std::size_t len, std::string& spill);
  String ReadUtf8(std::size_t len);
  String ReadAnsi(std::size_t len);
  Int64 ReadIntValue(TValueType t);
  double ReadFloatValue(TValueType t);
  Int64 ReadOrdinalFor(PTypeInfo t);
  Int64 ReadSetFor(PTypeInfo t);
  void ReadClassProp(TPersistent* Instance, PPropInfo Prop);
  TComponent* ReadComponent(TComponent* Parent, std::vector<TComponent*>& created,
                            std::vector<TComponent*>& loaded);
  void ReadData(TComponent* Instance, std::vector<TComponent*>& created,
                std::vector<TComponent*>& loaded);
  void Enter();
  void Leave() { --depth_; }

  // The bytes ahead: a read-ahead buffer, or the whole memory of a memory
  // stream (read in place).
  std::unique_ptr<Byte[]> own_;
  const Byte* data_ = nullptr;
  std::size_t bufCap_ = 0;
  std::size_t bufPos_ = 0, bufEnd_ = 0;
  Int64 bufStart_ = 0;  // stream offset of data_[0]
  Int64 end_ = 0;       // stream size
  bool direct_ = false;
  TComponent* owner_ = nullptr;
  TComponent* parent_ = nullptr;
  String propName_;
  bool propFound_ = false;
  Integer depth_ = 0;
  Integer propDepth_ = 0;
  std::size_t propHint_ = 0;  // where the next property name is looked for first
  const TPersistent* propsOf_ = nullptr;  // the instance props_ belongs to
  const void* props_ = nullptr;           // its published properties with UTF-8 names
  std::vector<TReaderFixup> fixups_;
  // The components made and read by the running ReadRootComponent.
  std::vector<TComponent*>* created_ = nullptr;
  std::vector<TComponent*>* loaded_ = nullptr;
};

class TWriter : public TFiler {
  DECLARE_CLASS(TWriter, TFiler)
 public:
  explicit TWriter(TStream* Stream, Integer BufSize = 4096);
  // Writes what is buffered.
  ~TWriter() override;

  void DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) override;
  void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData,
                            bool HasData) override;
  void FlushBuffer() override;

  // ---- Values ----
  void Write(const void* Buffer, Integer Count);
  void WriteValue(TValueType Value);
  void WriteSignature();
  void WriteStr(const String& Value);     // a short string without a tag (at most 255 UTF-8 bytes)
  void WriteString(const String& Value);  // the string form by the rule above
  void WriteIdent(const String& Ident);   // False/True/nil/Null as their own tags
  void WriteInteger(Int64 Value);
  void WriteBoolean(bool Value);
  void WriteChar(Char Value);
  void WriteFloat(Extended Value);
  void WriteSingle(Single Value);
  void WriteCurrency(Currency Value);
  void WriteDate(TDateTime Value);
  // Empty, Null, numbers, strings, Booleans, dates, one-dimensional arrays
  // (as lists, without Null elements); other kinds raise EWriteError.
  void WriteVariant(const Variant& Value);
  void WriteListBegin();
  void WriteListEnd();
  void WriteCollection(TCollection* Value);

  // ---- Records ----
  void WriteRootComponent(TComponent* Root);
  void WriteComponent(TComponent* Component);
  // A component's properties and children, as TComponent::WriteState
  // writes them (the writer calls WriteState for each component).
  void WriteComponentData(TComponent* Component);
  void WriteProperties(TPersistent* Instance);
  void WriteProperty(TPersistent* Instance, PPropInfo Prop);

 private:
  void Put(Byte b);
  void WritePropName(const String& Name);
  void WriteShort(StringView Prefix, StringView Value);  // one short string of both
  String ComponentReference(TComponent* c) const;

  std::vector<Byte> buf_;
  std::size_t bufSize_;
  String propPath_;
  const std::string* nameUtf8_ = nullptr;  // the UTF-8 name of the property being written
};

// ---- Records on streams -------------------------------------------------------

// Writes Instance as one record (its children included) at the stream's
// position.
void WriteComponent(TStream& Stream, TComponent* Instance);
// Reads one record from the stream's position into Instance (created from
// the record's class when nullptr); the stream is left after the record.
TComponent* ReadComponent(TStream& Stream, TComponent* Instance);

namespace fw {
// The component a reference names, seen from Root: "Name" (Root itself or a
// component Root owns, else a live root of that name) or "Root.Name" (a
// component of a live root). nullptr when there is none.
TComponent* FindReferencedComponent(TComponent* Root, StringView Name);
}  // namespace fw
