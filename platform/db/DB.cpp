// Class registration of the data framework.
#include "platform/db/DB.h"

#include "platform/core/RegisterOnce.h"
#include "platform/db/MemCursor.h"

void RegisterDBClasses() {
  // A function-local static, so one guard object is shared by every call and is built on the first
  // one.
  static TRegisterOnce once;
  // Only a call on which First() reports true goes on to register; any other call returns before
  // touching the class registry.
  if (!once.First()) return;
  // One list holds the data source, every field class, the field and parameter definitions and
  // TMemDataSet, so all of them are registered together.
  RegisterClasses({TDataSource::StaticClass(), TField::StaticClass(), TStringField::StaticClass(),
                   TWideStringField::StaticClass(), TNumericField::StaticClass(), TIntegerField::StaticClass(),
                   TSmallintField::StaticClass(), TWordField::StaticClass(), TAutoIncField::StaticClass(),
                   TLargeintField::StaticClass(), TFloatField::StaticClass(), TCurrencyField::StaticClass(),
                   TBCDField::StaticClass(), TFMTBCDField::StaticClass(), TDateTimeField::StaticClass(),
                   TDateField::StaticClass(), TTimeField::StaticClass(), TSQLTimeStampField::StaticClass(),
                   TBooleanField::StaticClass(), TBinaryField::StaticClass(), TBytesField::StaticClass(),
                   TVarBytesField::StaticClass(), TBlobField::StaticClass(), TMemoField::StaticClass(),
                   TWideMemoField::StaticClass(), TGraphicField::StaticClass(), TFieldDefs::StaticClass(),
                   TFieldDef::StaticClass(), TParams::StaticClass(), TParam::StaticClass(),
                   TMemDataSet::StaticClass()});
}
