// Reads arbitrary bytes as a component record, as the grid reads a pasted
// clipboard block or a cell file. The reader must either read the record or
// raise EReadError; whatever it read must write and read back unchanged.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/Collections.h"
#include "platform/core/ColorIdents.h"
#include "platform/core/Components.h"
#include "platform/core/Filer.h"
#include "platform/core/StringList.h"
#include "platform/core/Streams.h"

namespace {

enum class TFzKind { fkOne, fkTwo, fkThree };
DECLARE_ENUM_INFO(TFzKind)
IMPLEMENT_ENUM_INFO(TFzKind, u"fkOne", u"fkTwo", u"fkThree")
using TFzKinds = TSet<TFzKind>;

class TFzItem : public TCollectionItem {
  DECLARE_CLASS(TFzItem, TCollectionItem)
 public:
  explicit TFzItem(TCollection* C) : TCollectionItem(C) {}
  String Text;
  Integer Number = 0;
};
void PublishItem(TClassInfo& ci) {
  TClassBuilder<TFzItem> b(ci);
  b.Property(u"Text", &TFzItem::Text);
  b.Property(u"Number", &TFzItem::Number).Default(0);
}
IMPLEMENT_COLLECTION_ITEM(TFzItem, TCollectionItem, PublishItem)

class TFzNested : public TPersistent {
  DECLARE_CLASS(TFzNested, TPersistent)
 public:
  String Name;
  Integer Color = 0;
  TFzKinds Kinds;
  double Value = 0;
};
void PublishNested(TClassInfo& ci) {
  TClassBuilder<TFzNested> b(ci);
  b.Property(u"Name", &TFzNested::Name);
  b.Property(u"Color", &TFzNested::Color).Type(TypeInfoColor());
  b.Property(u"Kinds", &TFzNested::Kinds);
  b.Property(u"Value", &TFzNested::Value);
}
IMPLEMENT_CLASS_WITH(TFzNested, TPersistent, PublishNested)

class TFzRecord : public TComponent {
  DECLARE_CLASS(TFzRecord, TComponent)
 public:
  // Nested, Lines and Items are created with every record and freed in the destructor. Each record
  // owns its own three objects for its whole life.
  explicit TFzRecord(TComponent* AOwner) : TComponent(AOwner) {
    Nested = new TFzNested;
    Lines = new TStringList;
    Items = new TOwnedCollection(this, TFzItem::StaticClass());
  }
  ~TFzRecord() override {
    Nested->Free();
    Lines->Free();
    Items->Free();
  }
  // Hands each component this record owns to Proc, in ownership order.
  void GetChildren(TGetChildProc Proc, TComponent*) override {
    for (Integer i = 0; i < ComponentCount(); ++i) Proc(Components(i));
  }
  // Runs the base handling first. Ref is then cleared when the component it names is removed, so
  // Ref does not keep pointing at a component that is going away.
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == Ref) Ref = nullptr;
  }
  // Does nothing. It is published as the method named Handler, so an OnThing value has a method of
  // this class to name.
  void Handler(TObject*) {}

  Word Col = 0;
  ShortInt Tiny = 0;
  Integer Wide = 0;
  Cardinal Unsigned = 0;
  Int64 Big = 0;
  bool Flag = false;
  TFzKind Kind = TFzKind::fkOne;
  float Single = 0;
  TDateTime When = 0;
  String Text;
  Char Ch = 0;
  Variant Any;
  TFzNested* Nested;
  TStringList* Lines;
  TCollection* Items;
  TComponent* Ref = nullptr;
  TNotifyEvent OnThing;
  std::vector<Byte> Blob;

 protected:
  // Registers the Blob binary property. The reader sizes Blob to the whole stream it is given, for
  // example five bytes of data give a five-byte Blob. The writer writes Blob back unchanged. The
  // last argument, !Blob.empty(), means data is written only when Blob has any bytes.
  void DefineProperties(TFiler* Filer) override {
    Filer->DefineBinaryProperty(
        u"Blob",
        [this](TStream* s) {
          // The vector must be sized before ReadBuffer fills it through data(). An empty stream
          // leaves Blob empty.
          Blob.assign(static_cast<std::size_t>(s->Size()), 0);
          s->ReadBuffer(Blob.data(), static_cast<Integer>(Blob.size()));
        },
        [this](TStream* s) { s->WriteBuffer(Blob.data(), static_cast<Integer>(Blob.size())); }, !Blob.empty());
  }
};
void PublishRecord(TClassInfo& ci) {
  TClassBuilder<TFzRecord> b(ci);
  b.Property(u"Col", &TFzRecord::Col);
  b.Property(u"Tiny", &TFzRecord::Tiny).Default(0);
  b.Property(u"Wide", &TFzRecord::Wide).Default(0);
  b.Property(u"Unsigned", &TFzRecord::Unsigned).Default(0);
  b.Property(u"Big", &TFzRecord::Big).Default(0);
  b.Property(u"Flag", &TFzRecord::Flag);
  b.Property(u"Kind", &TFzRecord::Kind).Default(TFzKind::fkOne);
  b.Property(u"Single", &TFzRecord::Single);
  b.Property(u"When", &TFzRecord::When).Type(TypeInfoDateTime());
  b.Property(u"Text", &TFzRecord::Text);
  b.Property(u"Ch", &TFzRecord::Ch).Default(0);
  b.Property(u"Any", &TFzRecord::Any);
  b.Property(u"Nested", &TFzRecord::Nested);
  b.Property(u"Lines", &TFzRecord::Lines);
  b.Property(u"Items", &TFzRecord::Items);
  b.Property(u"Ref", &TFzRecord::Ref);
  b.Event(u"OnThing", &TFzRecord::OnThing);
  b.Method(u"Handler", &TFzRecord::Handler);
}
IMPLEMENT_CLASS_WITH(TFzRecord, TComponent, PublishRecord)

std::vector<Byte> Save(TFzRecord* r) {
  TMemoryStream ms;
  WriteComponent(ms, r);
  const auto* p = static_cast<const Byte*>(ms.Memory());
  return std::vector<Byte>(p, p + ms.Size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The static initializer registers the class only on the first call, and the flag is never read
  // again.
  static const bool registered = [] {
    RegisterClass(TFzRecord::StaticClass());
    return true;
  }();
  (void)registered;

  TMemoryStream in;
  in.WriteBuffer(data, static_cast<Integer>(size));
  // The input is copied into a memory stream and rewound, so the reader starts at the first byte.
  in.SetPosition(0);
  TFzRecord first(nullptr);
  try {
    ReadComponent(in, &first);
  } catch (EReadError&) {
    // Only EReadError ends the run quietly. Any other exception escapes the harness and is
    // reported.
    return 0;  // damaged input is refused; nothing else may escape
  }
  // A successful read must not leave the position past the end of the stream.
  if (in.Position() > in.Size()) std::abort();

  // What was read writes and reads back to the same bytes.
  std::vector<Byte> once;
  try {
    once = Save(&first);
  } catch (EWriteError&) {
    return 0;  // a name longer than a short string holds
  }
  TMemoryStream again;
  again.WriteBuffer(once.data(), static_cast<Integer>(once.size()));
  again.SetPosition(0);
  // A fresh record takes the second read, so nothing left in the first one can hide a difference.
  TFzRecord second(nullptr);
  try {
    ReadComponent(again, &second);
  } catch (EReadError&) {
    // Names are written in UTF-8: half a surrogate pair becomes U+FFFD,
    // which a component name refuses. Nothing else may fail here.
    const Byte fffd[] = {0xEF, 0xBF, 0xBD};
    // Looks for the UTF-8 bytes EF BF BD in the written data. A read-back failure is accepted only
    // when that sequence appears. Without it, the run aborts.
    if (std::search(once.begin(), once.end(), fffd, fffd + 3) == once.end()) std::abort();
    return 0;
  }
  // The round trip must be stable: writing the reread record must give exactly the bytes of the
  // first write.
  if (Save(&second) != once) std::abort();
  return 0;
}
