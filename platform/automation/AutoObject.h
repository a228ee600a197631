// Internal to platform/automation: the base of the servers' late-bound
// objects. Each class lists its members in a table: name (any case),
// argument count and names, a reader (also used for method calls, since a
// member answers alike as a property or a method), an optional writer, and
// whether a read with arguments applies the result's Item (the default
// member of a collection: WorkBooks(1), Sheets(i)).
#pragma once

#include <span>
#include <vector>

#include "platform/automation/Automation.h"

namespace fw::automation {

// The arguments of a call, named ones placed at their positions; an
// omitted optional argument is not Given.
class TArgs {
 public:
  std::vector<Variant> Values;
  bool Given(std::size_t i) const;
  const Variant& operator[](std::size_t i) const { return Values[i]; }
  // Conversions raising DISP_E_TYPEMISMATCH.
  Integer Int(std::size_t i) const;
  String Str(std::size_t i) const;
  bool Bool(std::size_t i) const;
};

class TAutoObject;
struct TMember {
  const char16_t* Name;
  int MinArgs, MaxArgs;
  const char16_t* ArgNames[4];
  Variant (*Get)(TAutoObject& self, TArgs& args);
  void (*Put)(TAutoObject& self, TArgs& args, const Variant& value);
  bool Collection;
};

class TAutoObject : public IDispatchLike {
 public:
  Variant GetProperty(StringView name, std::span<Variant> args) override;
  void SetProperty(StringView name, std::span<Variant> args, const Variant& value) override;
  Variant Invoke(StringView name, std::span<Variant> args) override;
  Variant GetPropertyNamed(StringView name, std::span<Variant> args, std::span<const TNamedArg> named) override;
  void SetPropertyNamed(StringView name, std::span<Variant> args, std::span<const TNamedArg> named,
                        const Variant& value) override;
  Variant InvokeNamed(StringView name, std::span<Variant> args, std::span<const TNamedArg> named) override;

 protected:
  virtual std::span<const TMember> Members() const = 0;
  // Raises RPC_E_DISCONNECTED when the object's workbook was closed or its
  // application quit.
  virtual void CheckConnected() const {}

 private:
  Variant Get(StringView name, std::span<Variant> args, std::span<const TNamedArg> named);
  const TMember& Find(StringView name) const;
  TArgs Arrange(const TMember& m, std::span<Variant> args, std::span<const TNamedArg> named) const;
};

// Table helpers: a member function as a table entry.
template <class T, Variant (T::*F)(TArgs&)>
Variant Getter(TAutoObject& self, TArgs& args) {
  return (static_cast<T&>(self).*F)(args);
}
template <class T, void (T::*F)(TArgs&, const Variant&)>
void Setter(TAutoObject& self, TArgs& args, const Variant& value) {
  (static_cast<T&>(self).*F)(args, value);
}

}  // namespace fw::automation
