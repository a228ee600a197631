// A component class with a property of every kind the component reader and
// the layout reader handle (numbers of each width, Booleans, enumerations,
// sets, floats, dates, strings, characters, variants, nested objects, string
// lists, collections, references, events, a binary property) and owned
// children of its own class, for the filer and layout fuzz targets.
#pragma once

#include <vector>

#include "platform/core/Collections.h"
#include "platform/core/Components.h"
#include "platform/core/StringList.h"
#include "platform/core/Variant.h"

enum class TFzKind { fkOne, fkTwo, fkThree };
DECLARE_ENUM_INFO(TFzKind)
using TFzKinds = TSet<TFzKind>;

class TFzItem : public TCollectionItem {
  DECLARE_CLASS(TFzItem, TCollectionItem)
 public:
  explicit TFzItem(TCollection* C) : TCollectionItem(C) {}
  String Text;
  Integer Number = 0;
};

class TFzNested : public TPersistent {
  DECLARE_CLASS(TFzNested, TPersistent)
 public:
  String Name;
  Integer Color = 0;
  TFzKinds Kinds;
  double Value = 0;
};

class TFzRecord : public TComponent {
  DECLARE_CLASS(TFzRecord, TComponent)
 public:
  explicit TFzRecord(TComponent* AOwner);
  ~TFzRecord() override;
  void GetChildren(TGetChildProc Proc, TComponent* Root) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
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
  void DefineProperties(TFiler* Filer) override;
};

// Registers TFzRecord with the class registry (once).
void RegisterFuzzRecord();
