// TObject and the class metadata every framework class carries: exact class
// name, parent, and (for creatable classes) a factory. Published properties
// and methods hang off the same metadata (see TypInfo.h).
//
// Usage, in the class body:        DECLARE_CLASS(TFoo, TBar)
// and in one source file:          IMPLEMENT_CLASS(TFoo, TBar)
// or, with published members:      IMPLEMENT_CLASS_WITH(TFoo, TBar, PublishFoo)
//   where PublishFoo is a function  void PublishFoo(TClassInfo&)  that adds
//   properties, fields and methods through TClassBuilder (TypInfo.h).
//   It runs on the first look-up of the class's published members (after its
//   parent's), not when the class info is made, so classes may publish
//   properties of each other's types.
// Registration with the class registry (for GetClass/FindClass and layouts)
// is explicit: RegisterClass(TFoo::StaticClass()).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/System.h"

class TObject;
class TComponent;
struct TClassInfo;
struct TPropInfo;
struct TMethodInfo;
struct TFieldInfo;
struct TTypeInfo;
using TClass = const TClassInfo*;
using PTypeInfo = const TTypeInfo*;
namespace fw {
struct TClassRtti;
}

// Declares the type information of an enumeration (TypInfo.h); pair it with
// IMPLEMENT_ENUM_INFO in one source file.
#define DECLARE_ENUM_INFO(E) PTypeInfo TypeInfoOf(const E*);

struct TClassInfo {
  String Name;                 // exact class name, e.g. u"TStringList"
  TClass Parent = nullptr;     // nullptr only for TObject
  // Creates an instance; the argument is the owner (components), the
  // collection (collection items) or ignored. Null for abstract classes.
  TObject* (*Factory)(TObject* arg) = nullptr;
  // Published members declared by this class itself, in declaration order,
  // filled by Publish on first use: read them through TypInfo.h, which
  // publishes first. Owned by the class info.
  std::vector<TPropInfo*> Props;
  std::vector<TMethodInfo*> Methods;
  std::vector<TFieldInfo*> Fields;
  void (*Publish)(TClassInfo&) = nullptr;
  // Look-up tables over this class and its ancestors, built when published.
  mutable std::atomic<const fw::TClassRtti*> Rtti{nullptr};
  // Extra per-class data other layers attach (e.g. ident maps), by key.
  std::vector<std::pair<String, const void*>> Extras;

  bool InheritsFrom(TClass other) const {
    for (TClass c = this; c; c = c->Parent)
      if (c == other) return true;
    return false;
  }
  bool InheritsFrom(StringView name) const;  // case-insensitive name match up the chain
};

namespace fw {
// Builds a class info once; called from IMPLEMENT_CLASS.
TClassInfo* MakeClassInfo(const char16_t* name, TClass parent, TObject* (*factory)(TObject*),
                          void (*publish)(TClassInfo&));

}  // namespace fw

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  static TClass StaticClass();
  virtual TClass ClassType() const { return StaticClass(); }
  String ClassName() const { return ClassType()->Name; }
  TClass ClassParent() const { return ClassType()->Parent; }
  bool InheritsFrom(TClass c) const { return ClassType()->InheritsFrom(c); }
  bool InheritsFrom(StringView name) const { return ClassType()->InheritsFrom(name); }
  template <class T>
  bool Is() const { return InheritsFrom(T::StaticClass()); }

  // Called after the most-derived constructor by the factory helpers
  // (Create<T> below, class factories, layout reading).
  virtual void AfterConstruction() {}
  // Called by Free before any destructor runs, while the object is whole.
  virtual void BeforeDestruction() {}
  // Frees the object: BeforeDestruction, then delete. Safe on nullptr via FreeAndNil.
  void Free();
};

// Creates an object the framework way: construct, then AfterConstruction.
template <class T, class... Args>
T* Create(Args&&... args) {
  T* p = new T(std::forward<Args>(args)...);
  try {
    p->AfterConstruction();
  } catch (...) {
    p->Free();
    throw;
  }
  return p;
}

// An owning pointer that frees the framework way (Free: BeforeDestruction,
// then delete), for objects a scope makes and drops: TFreePtr<TStringList>.
struct TFreeObject {
  void operator()(TObject* p) const {
    if (p) p->Free();
  }
};
template <class T>
using TFreePtr = std::unique_ptr<T, TFreeObject>;

template <class T>
void FreeAndNil(T*& p) {
  T* q = p;
  p = nullptr;
  if (q) q->Free();
}

// Checked down-cast like the framework's "as" (raises EInvalidCast).
[[noreturn]] void RaiseInvalidCast();
template <class T>
T* As(TObject* o) {
  if (!o) return nullptr;
  if (!o->InheritsFrom(T::StaticClass())) RaiseInvalidCast();
  return static_cast<T*>(o);
}
template <class T>
T* DynCast(TObject* o) {  // "is" + cast; nullptr when not of the class
  return o && o->InheritsFrom(T::StaticClass()) ? static_cast<T*>(o) : nullptr;
}

#define DECLARE_CLASS(T, P)                                            \
 public:                                                               \
  using inherited = P;                                                 \
  static TClass StaticClass();                                         \
  TClass ClassType() const override { return T::StaticClass(); }       \
                                                                       \
 private:

namespace fw {
// C is a parameter so that TComponent need only be complete where a class
// is implemented.
template <class T, class C = TComponent>
TObject* DefaultFactory(TObject* arg) {
  if constexpr (std::is_abstract_v<T>) {
    (void)arg;
    return nullptr;
  } else if constexpr (std::is_constructible_v<T, TComponent*>) {
    return Create<T>(static_cast<C*>(arg));  // the owner
  } else if constexpr (std::is_default_constructible_v<T>) {
    (void)arg;
    return Create<T>();
  } else {
    (void)arg;
    return nullptr;
  }
}
template <class T>
constexpr auto FactoryFor() -> TObject* (*)(TObject*) {
  if constexpr (std::is_abstract_v<T> ||
                !(std::is_constructible_v<T, TComponent*> || std::is_default_constructible_v<T>))
    return nullptr;
  else
    return &DefaultFactory<T>;
}
}  // namespace fw

#define IMPLEMENT_CLASS_WITH(T, P, PUBLISH)                                              \
  TClass T::StaticClass() {                                                              \
    static const TClassInfo* ci = fw::MakeClassInfo(u## #T, P::StaticClass(),           \
                                                    fw::FactoryFor<T>(), PUBLISH);       \
    return ci;                                                                           \
  }
#define IMPLEMENT_CLASS(T, P) IMPLEMENT_CLASS_WITH(T, P, nullptr)
// For classes whose factory needs a custom argument (e.g. collection items).
#define IMPLEMENT_CLASS_FACTORY(T, P, FACTORY, PUBLISH)                                  \
  TClass T::StaticClass() {                                                              \
    static const TClassInfo* ci = fw::MakeClassInfo(u## #T, P::StaticClass(), FACTORY,   \
                                                    PUBLISH);                            \
    return ci;                                                                           \
  }

// Class registry (by exact name, case-insensitive lookup).
void RegisterClass(TClass c);
void RegisterClasses(std::initializer_list<TClass> cs);
void UnRegisterClass(TClass c);
TClass GetClass(StringView name);   // nullptr when unknown
TClass FindClass(StringView name);  // raises EClassNotFound "Class %s not found"
