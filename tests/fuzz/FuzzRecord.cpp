/*
 * Publishes the fuzz classes' fields to the class registry so the component and layout readers can
 * set them by name. TFzRecord also gets its owned subobjects, a listing of its children, reference
 * clearing and a binary Blob property. Nested, Lines and Items are made in the constructor and
 * freed in the destructor. Blob is written only when it is not empty. RegisterFuzzRecord registers
 * the class once per process.
 */
#include "FuzzRecord.h"

#include "platform/core/ColorIdents.h"
#include "platform/core/Filer.h"
#include "platform/core/Streams.h"

IMPLEMENT_ENUM_INFO(TFzKind, u"fkOne", u"fkTwo", u"fkThree")

namespace {

void PublishItem(TClassInfo& ci) {
  TClassBuilder<TFzItem> b(ci);
  b.Property(u"Text", &TFzItem::Text);
  b.Property(u"Number", &TFzItem::Number).Default(0);
}

void PublishNested(TClassInfo& ci) {
  TClassBuilder<TFzNested> b(ci);
  b.Property(u"Name", &TFzNested::Name);
  // Color carries the colour type info, so it reads and writes as a colour rather than as a plain
  // integer.
  b.Property(u"Color", &TFzNested::Color).Type(TypeInfoColor());
  b.Property(u"Kinds", &TFzNested::Kinds);
  b.Property(u"Value", &TFzNested::Value);
}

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

}  // namespace

IMPLEMENT_COLLECTION_ITEM(TFzItem, TCollectionItem, PublishItem)
IMPLEMENT_CLASS_WITH(TFzNested, TPersistent, PublishNested)
IMPLEMENT_CLASS_WITH(TFzRecord, TComponent, PublishRecord)

TFzRecord::TFzRecord(TComponent* AOwner) : TComponent(AOwner) {
  Nested = new TFzNested;
  Lines = new TStringList;
  Items = new TOwnedCollection(this, TFzItem::StaticClass());
}

TFzRecord::~TFzRecord() {
  Nested->Free();
  Lines->Free();
  Items->Free();
}

void TFzRecord::GetChildren(TGetChildProc Proc, TComponent*) {
  // Every owned component is handed to Proc, so owned children are written as nested objects.
  for (Integer i = 0; i < ComponentCount(); ++i) Proc(Components(i));
}

void TFzRecord::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // Ref is reset when the component it names reports its removal.
  if (Operation == TOperation::opRemove && AComponent == Ref) Ref = nullptr;
}

void TFzRecord::DefineProperties(TFiler* Filer) {
  Filer->DefineBinaryProperty(
      u"Blob",
      [this](TStream* s) {
        // The reader sizes Blob to the whole stream and reads it in one piece, so an empty stream
        // leaves Blob empty.
        Blob.assign(static_cast<std::size_t>(s->Size()), 0);
        s->ReadBuffer(Blob.data(), static_cast<Integer>(Blob.size()));
      },
      [this](TStream* s) { s->WriteBuffer(Blob.data(), static_cast<Integer>(Blob.size())); }, !Blob.empty());
}

void RegisterFuzzRecord() {
  // The function-local static runs the lambda once, so repeated calls register the class only
  // once.
  static const bool registered = [] {
    RegisterClass(TFzRecord::StaticClass());
    return true;
  }();
  (void)registered;
}
