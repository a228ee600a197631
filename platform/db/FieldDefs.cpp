// Field types, the framework's data exceptions, blob values in variants and
// field definitions.
#include "platform/db/FieldDefs.h"

#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"

// The names are listed in the declaration order of TFieldType, so a member added to the enum needs
// its name at the same position here.
IMPLEMENT_ENUM_INFO(TFieldType, u"ftUnknown", u"ftString", u"ftSmallint", u"ftInteger", u"ftWord", u"ftBoolean",
                    u"ftFloat", u"ftCurrency", u"ftBCD", u"ftDate", u"ftTime", u"ftDateTime", u"ftBytes",
                    u"ftVarBytes", u"ftAutoInc", u"ftBlob", u"ftMemo", u"ftGraphic", u"ftFmtMemo", u"ftParadoxOle",
                    u"ftDBaseOle", u"ftTypedBinary", u"ftCursor", u"ftFixedChar", u"ftWideString", u"ftLargeint",
                    u"ftADT", u"ftArray", u"ftReference", u"ftDataSet", u"ftOraBlob", u"ftOraClob", u"ftVariant",
                    u"ftInterface", u"ftIDispatch", u"ftGuid", u"ftTimeStamp", u"ftFMTBcd", u"ftFixedWideChar",
                    u"ftWideMemo", u"ftOraTimeStamp", u"ftOraInterval", u"ftLongWord", u"ftShortint", u"ftByte",
                    u"ftExtended", u"ftConnection", u"ftParams", u"ftStream", u"ftTimeStampOffset", u"ftObject",
                    u"ftSingle")
IMPLEMENT_ENUM_INFO(TFieldAttribute, u"faHiddenCol", u"faReadonly", u"faRequired", u"faLink", u"faUnNamed",
                    u"faFixed")

IMPLEMENT_CLASS(EDatabaseError, Exception)
IMPLEMENT_CLASS(EDBClient, EDatabaseError)
IMPLEMENT_CLASS(TDBXError, EDatabaseError)

String FieldTypeName(TFieldType t) {
  // Entry i names the TFieldType member whose underlying value is i. For example, ftDate has value
  // 9 and names[9] is "Date". This table must grow in step with the enum.
  static const char16_t* const names[] = {
      u"Unknown", u"String", u"SmallInt", u"Integer", u"Word", u"Boolean", u"Float", u"Currency", u"BCD",
      u"Date", u"Time", u"DateTime", u"Bytes", u"VarBytes", u"AutoInc", u"Blob", u"Memo", u"Graphic",
      u"FmtMemo", u"ParadoxOle", u"dBaseOle", u"TypedBinary", u"Cursor", u"FixedChar", u"WideString",
      u"LargeInt", u"ADT", u"Array", u"Reference", u"DataSet", u"OraBlob", u"OraClob", u"Variant",
      u"Interface", u"IDispatch", u"Guid", u"TimeStamp", u"FMTBcd", u"FixedWideChar", u"WideMemo",
      u"OraTimeStamp", u"OraInterval", u"LongWord", u"ShortInt", u"Byte", u"Extended", u"Connection",
      u"Params", u"Stream", u"TimeStampOffset", u"Object", u"Single"};
  auto i = static_cast<std::size_t>(t);
  // A value past the end of the table gives "Unknown" instead of reading out of bounds.
  return i < std::size(names) ? String(names[i]) : String(u"Unknown");
}

bool IsBlobType(TFieldType t) {
  using enum TFieldType;
  // The range test relies on the enum order. It covers ftBlob, ftMemo, ftGraphic, ftFmtMemo,
  // ftParadoxOle, ftDBaseOle and ftTypedBinary. ftWideMemo lies far outside that range, so it is
  // tested on its own.
  return (t >= ftBlob && t <= ftTypedBinary) || t == ftOraBlob || t == ftOraClob || t == ftWideMemo;
}

bool IsStringType(TFieldType t) {
  using enum TFieldType;
  // ftGuid counts as text. It gets a TStringField in DefaultFieldClass and a default Size of 38 in
  // SetDataType.
  return t == ftString || t == ftFixedChar || t == ftWideString || t == ftFixedWideChar || t == ftGuid;
}

// Trace of " A; ;B;": " A" gives "A", " " trims to empty and is dropped, "B" is kept, and the
// empty tail after the last ';' is dropped, so the result is {"A","B"}. An empty input gives an
// empty vector.
std::vector<String> SplitNameList(StringView Names) {
  std::vector<String> r;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = Names.find(u';', start);
    // When no ';' remains, substr takes the whole tail from start.
    String name = Trim(Names.substr(start, end == StringView::npos ? StringView::npos : end - start));
    if (!name.empty()) r.push_back(std::move(name));
    if (end == StringView::npos) return r;
    start = end + 1;
  }
}

void DatabaseError(const String& Message, TComponent* Component) {
  // The "Name: " prefix needs both a non-null Component and a non-empty name. Both paths throw,
  // which matches the [[noreturn]] declaration.
  if (Component && !Component->Name().empty()) throw EDatabaseError(Component->Name() + u": " + Message);
  throw EDatabaseError(Message);
}

void DatabaseErrorFmt(const String& Fmt, std::initializer_list<TVarRec> Args, TComponent* Component) {
  DatabaseError(Format(Fmt, Args), Component);
}

// The bytes are wrapped in a shared TBlobData, so copies of the Variant share one block instead of
// duplicating the blob.
Variant BytesToVariant(const TBytes& Bytes) { return Variant::FromUnknown(std::make_shared<TBlobData>(Bytes)); }

TBytes VariantToBytes(const Variant& V) {
  TVarType t = V.VType();
  if (t == varEmpty || t == varNull) return TBytes();
  // A varUnknown holding anything other than a TBlobData yields no bytes rather than an error.
  if (t == varUnknown) {
    if (auto* b = dynamic_cast<TBlobData*>(V.AsUnknown().get())) return b->Bytes;
    return TBytes();
  }
  if (V.IsArray()) {
    std::vector<Variant> items = VarArrayToVector(V);
    TBytes r(items.size());
    // Each array element keeps only its low 8 bits through the cast, so an element of 300 becomes
    // 44.
    for (std::size_t i = 0; i < items.size(); ++i) r[i] = static_cast<Byte>(items[i].AsInteger());
    return r;
  }
  String s = V.AsString();
  // Each UTF-16 code unit becomes two bytes, low byte first: u"A" (0x0041) gives {0x41, 0x00}.
  TBytes r(s.size() * 2);
  for (std::size_t i = 0; i < s.size(); ++i) {
    r[2 * i] = static_cast<Byte>(s[i] & 0xFF);
    r[2 * i + 1] = static_cast<Byte>(s[i] >> 8);
  }
  return r;
}

// ---- TFieldDef --------------------------------------------------------------

static void PublishFieldDef(TClassInfo& ci) {
  // The Default values match the member initializers of a fresh TFieldDef. Name has no default,
  // and CharLength is not published.
  TClassBuilder<TFieldDef> b(ci);
  b.Property(u"Name", &TFieldDef::Name, &TFieldDef::SetName);
  b.Property(u"Attributes", &TFieldDef::Attributes, &TFieldDef::SetAttributes).Default(TFieldAttributes{});
  b.Property(u"DataType", &TFieldDef::DataType, &TFieldDef::SetDataType).Default(TFieldType::ftUnknown);
  b.Property(u"Precision", &TFieldDef::Precision, &TFieldDef::SetPrecision).Default(0);
  b.Property(u"Size", &TFieldDef::Size, &TFieldDef::SetSize).Default(0);
}
IMPLEMENT_COLLECTION_ITEM(TFieldDef, TCollectionItem, PublishFieldDef)

TFieldDef::TFieldDef(TCollection* Collection) : TCollectionItem(Collection) {}

// This can be null when the item has no collection, which SetName and CreateField test. The cast
// assumes any owning collection is a TFieldDefs.
TFieldDefs* TFieldDef::FieldDefs() const { return static_cast<TFieldDefs*>(Collection()); }

void TFieldDef::SetName(const String& Value) {
  // The comparison here is case-sensitive, while FindDef ignores case. So renaming "id" to "ID"
  // proceeds, finds this same definition and passes. Renaming to a name another definition holds
  // in any case raises SDuplicateFieldName.
  if (Value == name_) return;
  if (auto* defs = FieldDefs()) {
    TFieldDef* other = defs->FindDef(Value);
    if (other && other != this) DatabaseErrorFmt(DBConsts::SDuplicateFieldName, {Value}, defs->DataSet());
  }
  name_ = Value;
  Changed(false);
}

void TFieldDef::SetDataType(TFieldType Value) {
  dataType_ = Value;
  // A default size is filled only while size_ is 0. Add sets Size before DataType, so Add("Code",
  // ftString) gets 20 while Add("Code", ftString, 50) keeps 50.
  if (size_ == 0) {
    switch (Value) {
      case TFieldType::ftString: case TFieldType::ftFixedChar: case TFieldType::ftWideString:
      case TFieldType::ftFixedWideChar: size_ = 20; break;
      case TFieldType::ftGuid: size_ = 38; break;
      case TFieldType::ftBCD: size_ = 4; break;
      case TFieldType::ftBytes: case TFieldType::ftVarBytes: size_ = 16; break;
      default: break;
    }
  }
  Changed(false);
}

// These setters store the value unchecked and send one change notice each.
void TFieldDef::SetSize(Integer Value) { size_ = Value; Changed(false); }
void TFieldDef::SetPrecision(Integer Value) { precision_ = Value; Changed(false); }
void TFieldDef::SetAttributes(TFieldAttributes Value) { attributes_ = Value; Changed(false); }
void TFieldDef::SetRequired(bool Value) {
  if (Value) attributes_.Include(TFieldAttribute::faRequired);
  else attributes_.Exclude(TFieldAttribute::faRequired);
  Changed(false);
}

TClass TFieldDef::FieldClass() const { return DefaultFieldClass(dataType_); }

TField* TFieldDef::CreateField(TComponent* Owner) {
  TDataSet* ds = FieldDefs() ? FieldDefs()->DataSet() : nullptr;
  TClass c = FieldClass();
  // DatabaseErrorFmt never returns, so past this line c and its Factory are non-null.
  if (!c || !c->Factory) DatabaseErrorFmt(DBConsts::SUnknownFieldType, {name_}, ds);
  auto* f = static_cast<TField*>(c->Factory(Owner));
  try {
    f->SetFieldName(name_);
    // Only sized types pass Size to the field: text, bytes, BCD and blobs. Other types keep the
    // field's own size.
    if (IsStringType(dataType_) || dataType_ == TFieldType::ftBytes || dataType_ == TFieldType::ftVarBytes ||
        dataType_ == TFieldType::ftBCD || dataType_ == TFieldType::ftFMTBcd)
      f->SetSize(size_);
    else if (IsBlobType(dataType_))
      f->SetSize(size_);
    f->SetDataType(dataType_);
    f->SetRequired(Required());
    if (attributes_.Contains(TFieldAttribute::faReadonly)) f->SetReadOnly(true);
    // Precision is applied only when positive. At 0 the field keeps its class default.
    if (auto* bcd = DynCast<TBCDField>(f); bcd && precision_ > 0) bcd->SetPrecision(precision_);
    if (auto* fb = DynCast<TFMTBCDField>(f); fb && precision_ > 0) fb->SetPrecision(precision_);
    if (auto* fl = DynCast<TFloatField>(f); fl && precision_ > 0) fl->SetPrecision(precision_);
    if (auto* sf = DynCast<TStringField>(f)) {
      // Only the fixed-width text types mark the field as fixed-char.
      sf->SetFixedChar(dataType_ == TFieldType::ftFixedChar || dataType_ == TFieldType::ftFixedWideChar);
      if (charLength_ > 0) sf->SetCharLength(charLength_);
    }
    // The field number is the 1-based position of this definition.
    f->fieldNo_ = FieldNo();
    // The field is bound to the data set last, after its name, type and size are set.
    if (ds) f->SetDataSet(ds);
  } catch (...) {
    f->Free();
    throw;
  }
  return f;
}

void TFieldDef::Assign(TPersistent* Source) {
  // Copying members directly skips SetName's duplicate check and SetDataType's size defaulting.
  // The copy ends with a single change notice.
  if (auto* s = DynCast<TFieldDef>(Source)) {
    name_ = s->name_;
    dataType_ = s->dataType_;
    size_ = s->size_;
    precision_ = s->precision_;
    charLength_ = s->charLength_;
    attributes_ = s->attributes_;
    Changed(false);
    return;
  }
  TCollectionItem::Assign(Source);
}

// ---- TFieldDefs ---------------------------------------------------------------

IMPLEMENT_CLASS(TFieldDefs, TOwnedCollection)

TFieldDefs::TFieldDefs(TPersistent* AOwner)
    : TOwnedCollection(AOwner, TFieldDef::StaticClass()), dataSet_(DynCast<TDataSet>(AOwner)) {}

TFieldDef* TFieldDefs::Add(const String& Name, TFieldType DataType, Integer Size, bool Required) {
  // Both name checks run before BeginUpdate, so these errors leave no update level open.
  if (Name.empty()) DatabaseError(DBConsts::SFieldNameMissing, dataSet_);
  if (IndexOf(Name) >= 0) DatabaseErrorFmt(DBConsts::SDuplicateFieldName, {Name}, dataSet_);
  BeginUpdate();
  TFieldDef* d = nullptr;
  try {
    // The name was already checked by IndexOf, so the unchecked SetFreeName path is used.
    d = AddFieldDef(Name);
    d->SetSize(Size);
    d->SetDataType(DataType);
    d->SetRequired(Required);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  return d;
}

TFieldDef* TFieldDefs::AddFieldDef(const String& FreeName) {
  TFieldDef* d = AddFieldDef();
  d->SetFreeName(FreeName);
  return d;
}

Integer TFieldDefs::IndexOf(StringView Name) const {
  // Names are compared without letter case. The scan is linear and returns the first match.
  const TAnsiTextMatch same(Name);
  for (Integer i = 0; i < Count(); ++i)
    if (same(Items(i)->Name())) return i;
  return -1;
}

TFieldDef* TFieldDefs::FindDef(StringView Name) const {
  Integer i = IndexOf(Name);
  return i >= 0 ? Items(i) : nullptr;
}

TFieldDef* TFieldDefs::Find(StringView Name) const {
  TFieldDef* d = FindDef(Name);
  // The return below is reached only when a definition was found.
  if (!d) DatabaseErrorFmt(DBConsts::SFieldNotFound, {Name}, dataSet_);
  return d;
}

void TFieldDefs::Update() {
  // The data set reads its definitions only when it exists and is inactive. The definitions are
  // marked updated in every case, even without a data set.
  if (dataSet_ && !dataSet_->Active()) dataSet_->InternalInitFieldDefs();
  updated_ = true;
}

TClass DefaultFieldClass(TFieldType t) {
  using enum TFieldType;
  // Several types share one class, e.g. ftShortint and ftByte use TSmallintField. Types not
  // listed, such as ftUnknown, ftCursor or ftADT, give nullptr, and CreateField then raises
  // SUnknownFieldType.
  switch (t) {
    case ftString: case ftFixedChar: case ftGuid: return TStringField::StaticClass();
    case ftWideString: case ftFixedWideChar: return TWideStringField::StaticClass();
    case ftSmallint: case ftShortint: case ftByte: return TSmallintField::StaticClass();
    case ftInteger: return TIntegerField::StaticClass();
    case ftWord: return TWordField::StaticClass();
    case ftAutoInc: return TAutoIncField::StaticClass();
    case ftLargeint: case ftLongWord: return TLargeintField::StaticClass();
    case ftBoolean: return TBooleanField::StaticClass();
    case ftFloat: case ftExtended: case ftSingle: return TFloatField::StaticClass();
    case ftCurrency: return TCurrencyField::StaticClass();
    case ftBCD: return TBCDField::StaticClass();
    case ftFMTBcd: return TFMTBCDField::StaticClass();
    case ftDate: return TDateField::StaticClass();
    case ftTime: return TTimeField::StaticClass();
    case ftDateTime: return TDateTimeField::StaticClass();
    case ftTimeStamp: case ftOraTimeStamp: return TSQLTimeStampField::StaticClass();
    case ftBytes: return TBytesField::StaticClass();
    case ftVarBytes: return TVarBytesField::StaticClass();
    case ftBlob: case ftTypedBinary: case ftOraBlob: case ftParadoxOle: case ftDBaseOle:
      return TBlobField::StaticClass();
    case ftMemo: case ftFmtMemo: case ftOraClob: return TMemoField::StaticClass();
    case ftWideMemo: return TWideMemoField::StaticClass();
    case ftGraphic: return TGraphicField::StaticClass();
    default: return nullptr;
  }
}
