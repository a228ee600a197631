// Method pointers ("procedure of object"): an object plus one of its member
// functions, called as one value. TEvent<Sig> is the typed form used for
// event properties; TMethod is the same value with its type erased, used by
// run-time type information (setting an event from a published method found
// by name, with the signature checked).
//
//   TNotifyEvent OnClick;                                   // unassigned
//   OnClick = TNotifyEvent(form, &TForm1::Button1Click);
//   OnClick = MakeEvent<&TForm1::Button1Click>(form);       // the same
//   if (OnClick) OnClick(this);
//   OnClick = nullptr;
#pragma once

#include <cstring>
#include <typeinfo>
#include <type_traits>

#include "platform/core/Object.h"

// Identity of a method signature (the C++ function type R(A...)).
struct TMethodSignature {
  const std::type_info* Type = nullptr;
  bool operator==(const TMethodSignature& o) const { return *Type == *o.Type; }
};
// Readable name of a signature for messages and type information: the name
// given with RegisterEventTypeName (e.g. "TNotifyEvent"), else "TMethod".
String EventTypeName(const TMethodSignature* sig);
void RegisterEventTypeName(const TMethodSignature* sig, const String& name);

namespace fw {
// A member pointer (data or function) kept as bytes, so that one non-template
// record can hold any of them.
struct TMemberCode {
  alignas(void*) unsigned char Bytes[2 * sizeof(void*)] = {};
  friend bool operator==(const TMemberCode& a, const TMemberCode& b) {
    return std::memcmp(a.Bytes, b.Bytes, sizeof a.Bytes) == 0;
  }
};
template <class M>
TMemberCode PackMember(M m) {
  static_assert(sizeof(M) <= sizeof(TMemberCode::Bytes) && std::is_trivially_copyable_v<M>);
  TMemberCode c;
  std::memcpy(c.Bytes, &m, sizeof m);
  return c;
}
template <class M>
M UnpackMember(const TMemberCode& c) {
  M m;
  std::memcpy(&m, c.Bytes, sizeof m);
  return m;
}
using TGenericFn = void (*)();

template <class Sig>
const TMethodSignature* SignatureOf() {
  static const TMethodSignature s{&typeid(Sig)};
  return &s;
}

// Calls the member function kept in code on data, typed.
template <class C, bool Const, class R, class... A>
R CallMember(TObject* data, const TMemberCode& code, A... args) {
  if constexpr (Const) {
    auto m = UnpackMember<R (C::*)(A...) const>(code);
    return (static_cast<const C*>(data)->*m)(std::forward<A>(args)...);
  } else {
    auto m = UnpackMember<R (C::*)(A...)>(code);
    return (static_cast<C*>(data)->*m)(std::forward<A>(args)...);
  }
}
[[noreturn]] void RaiseUnassignedEvent();
[[noreturn]] void RaiseSignatureMismatch(const TMethodSignature* want, const TMethodSignature* got);

template <class M>
struct TMemberFnTraits;
template <class C, class R, class... A>
struct TMemberFnTraits<R (C::*)(A...)> {
  using Class = C;
  using Sig = R(A...);
  static constexpr bool Const = false;
};
template <class C, class R, class... A>
struct TMemberFnTraits<R (C::*)(A...) const> {
  using Class = C;
  using Sig = R(A...);
  static constexpr bool Const = true;
};
}  // namespace fw

// A method pointer with its type erased. Code is the member function (as
// bytes) plus the typed thunk that calls it; two methods are equal when they
// have the same object and the same code.
struct TMethod {
  fw::TMemberCode Code;
  fw::TGenericFn Thunk = nullptr;
  TObject* Data = nullptr;
  const TMethodSignature* Signature = nullptr;

  bool Assigned() const { return Thunk != nullptr; }
  explicit operator bool() const { return Assigned(); }
  friend bool operator==(const TMethod& a, const TMethod& b) {
    if (!a.Thunk || !b.Thunk) return a.Thunk == b.Thunk;
    return a.Thunk == b.Thunk && a.Data == b.Data && a.Code == b.Code;
  }
};

template <class Sig>
class TEvent;

template <class R, class... A>
class TEvent<R(A...)> {
 public:
  using Signature = R(A...);
  using ThunkFn = R (*)(TObject*, const fw::TMemberCode&, A...);

  TEvent() = default;
  TEvent(std::nullptr_t) {}
  template <class C, class B, class R2, class... A2>
    requires std::is_base_of_v<B, C>
  TEvent(C* obj, R2 (B::*m)(A2...)) {
    static_assert(std::is_same_v<R(A...), R2(A2...)>, "method signature does not match the event");
    static_assert(std::is_base_of_v<TObject, B>, "the method's class must derive from TObject");
    if (!obj || !m) return;
    code_ = fw::PackMember(m);
    thunk_ = &fw::CallMember<B, false, R, A...>;
    data_ = static_cast<B*>(obj);
  }
  template <class C, class B, class R2, class... A2>
    requires std::is_base_of_v<B, C>
  TEvent(C* obj, R2 (B::*m)(A2...) const) {
    static_assert(std::is_same_v<R(A...), R2(A2...)>, "method signature does not match the event");
    static_assert(std::is_base_of_v<TObject, B>, "the method's class must derive from TObject");
    if (!obj || !m) return;
    code_ = fw::PackMember(m);
    thunk_ = &fw::CallMember<B, true, R, A...>;
    data_ = const_cast<TObject*>(static_cast<const TObject*>(static_cast<const B*>(obj)));
  }

  explicit operator bool() const { return thunk_ != nullptr; }
  bool Assigned() const { return thunk_ != nullptr; }
  // Calling an unassigned event raises EInvalidOperation; test it first.
  R operator()(A... args) const {
    if (!thunk_) fw::RaiseUnassignedEvent();
    return thunk_(data_, code_, std::forward<A>(args)...);
  }
  TObject* Data() const { return data_; }

  friend bool operator==(const TEvent& a, const TEvent& b) { return a.ToMethod() == b.ToMethod(); }
  friend bool operator==(const TEvent& a, std::nullptr_t) { return !a.thunk_; }

  static const TMethodSignature* StaticSignature() { return fw::SignatureOf<R(A...)>(); }
  TMethod ToMethod() const {
    TMethod m;
    if (thunk_) {
      m.Code = code_;
      m.Thunk = reinterpret_cast<fw::TGenericFn>(thunk_);
      m.Data = data_;
    }
    m.Signature = StaticSignature();
    return m;
  }
  // An unassigned method clears; a method of another signature raises
  // EInvalidCast and changes nothing.
  static TEvent FromMethod(const TMethod& m) {
    TEvent e;
    if (!m.Thunk) return e;
    if (!m.Signature || !(*m.Signature == *StaticSignature()))
      fw::RaiseSignatureMismatch(StaticSignature(), m.Signature);
    e.code_ = m.Code;
    e.thunk_ = reinterpret_cast<ThunkFn>(m.Thunk);
    e.data_ = m.Data;
    return e;
  }

 private:
  fw::TMemberCode code_;
  ThunkFn thunk_ = nullptr;
  TObject* data_ = nullptr;
};

// MakeEvent<&TForm1::Button1Click>(form): the event type follows from the
// method.
template <auto M, class C>
auto MakeEvent(C* obj) {
  using Traits = fw::TMemberFnTraits<decltype(M)>;
  return TEvent<typename Traits::Sig>(obj, M);
}

using TNotifyEvent = TEvent<void(TObject* Sender)>;
