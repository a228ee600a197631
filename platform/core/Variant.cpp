#include "platform/core/Variant.h"

#include "platform/core/Object.h"

IMPLEMENT_CLASS(EVariantTypeCastError, EVariantError)
IMPLEMENT_CLASS(EVariantOverflowError, EVariantError)
IMPLEMENT_CLASS(EVariantInvalidArgError, EVariantError)
IMPLEMENT_CLASS(EVariantBadVarTypeError, EVariantError)
IMPLEMENT_CLASS(EVariantBadIndexError, EVariantError)
IMPLEMENT_CLASS(EVariantArrayCreateError, EVariantError)
IMPLEMENT_CLASS(EVariantNotAnArrayError, EVariantError)
IMPLEMENT_CLASS(EVariantInvalidOpError, EVariantError)

namespace fw {
struct TVarArrayData {
  TVarType ElementType = varVariant;
  std::vector<Integer> Low, Count;
  std::vector<Variant> Items;
};
}  // namespace fw

namespace {
bool IsStringType(TVarType t) { return t == varOleStr || t == varString || t == varUString; }
}  // namespace

void Variant::Release() noexcept {
  if (vt_ & varArray) {
    u_.arr.~shared_ptr();
  } else if (IsStringType(vt_)) {
    u_.str.~String();
  } else if (vt_ == varDispatch || vt_ == varUnknown) {
    u_.intf.~shared_ptr();
  }
  vt_ = varEmpty;
  u_.i64 = 0;
}

void Variant::CopyFrom(const Variant& o) {
  if (o.vt_ & varArray) {
    new (&u_.arr) std::shared_ptr<fw::TVarArrayData>(o.u_.arr);
  } else if (IsStringType(o.vt_)) {
    new (&u_.str) String(o.u_.str);
  } else if (o.vt_ == varDispatch || o.vt_ == varUnknown) {
    new (&u_.intf) IUnknownPtr(o.u_.intf);
  } else {
    u_.i64 = o.u_.i64;
  }
  vt_ = o.vt_;
}

void Variant::MoveFrom(Variant& o) noexcept {
  if (o.vt_ & varArray) {
    new (&u_.arr) std::shared_ptr<fw::TVarArrayData>(std::move(o.u_.arr));
  } else if (IsStringType(o.vt_)) {
    new (&u_.str) String(std::move(o.u_.str));
  } else if (o.vt_ == varDispatch || o.vt_ == varUnknown) {
    new (&u_.intf) IUnknownPtr(std::move(o.u_.intf));
  } else {
    u_.i64 = o.u_.i64;
  }
  vt_ = o.vt_;
  o.Release();
}

Variant& Variant::operator=(const Variant& o) {
  if (this != &o) {
    Variant tmp(o);
    Release();
    MoveFrom(tmp);
  }
  return *this;
}

Variant& Variant::operator=(Variant&& o) noexcept {
  if (this != &o) {
    Release();
    MoveFrom(o);
  }
  return *this;
}

// Conversions: first landing keeps these as placeholders.
Int64 Variant::AsInt64() const { throw ENotSupportedException(u"not implemented yet"); }
String Variant::AsString() const { throw ENotSupportedException(u"not implemented yet"); }
