// TPersistent: the base of everything that can be assigned and streamed.
#pragma once

#include "platform/core/Object.h"

class TFiler;

class TPersistent : public TObject {
  DECLARE_CLASS(TPersistent, TObject)
 public:
  // Copies Source into this object. The default asks Source->AssignTo(this);
  // a nil source or a class pair nobody handles raises EConvertError
  // "Cannot assign a %s to a %s".
  virtual void Assign(TPersistent* Source);
  // The owner for name paths (TCollectionItem gives its collection, ...).
  virtual TPersistent* GetOwner() { return nullptr; }
  // Name used in error messages and paths: the class name by default.
  virtual String GetNamePath();

 protected:
  virtual void AssignTo(TPersistent* Dest);
  // Streaming hook for properties that are not published (binary streaming).
  virtual void DefineProperties(TFiler* Filer) { (void)Filer; }
  [[noreturn]] void AssignError(TPersistent* Source);

  friend class TFiler;
  friend class TWriter;
  friend class TReader;
};
