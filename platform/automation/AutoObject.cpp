/*
 * Dispatches late-bound calls on a TAutoObject through its member table. Find picks the entry by
 * name, ignoring case. Arrange merges positional and named arguments into a TArgs, and Get or
 * SetPropertyNamed check the counts before calling the entry's reader or writer. Every reading
 * entry point, whether a property read or a method call, ends in the same Get, so a member answers
 * alike either way. CheckConnected runs before the lookup, so a disconnected object fails with
 * that error even for an unknown name.
 */
#include "platform/automation/AutoObject.h"

#include <iterator>

#include "platform/core/SysUtils.h"

// Global, as Automation.h declares it; the message names the member as the caller spelled it.
void RaiseMemberNotSupported(StringView Name) {
  throw EOleError(u"Method '" + String(Name) + u"' not supported by automation object");
}

namespace fw::automation {
namespace {
// An omitted optional argument arrives as an error variant holding DISP_E_PARAMNOTFOUND; any other
// error value counts as given.
bool Omitted(const Variant& v) { return v.VType() == varError && v.AsError() == Integer(DISP_E_PARAMNOTFOUND); }
}  // namespace

// False both past the end and for an omitted placeholder, so any index may be tested without a
// bounds check.
bool TArgs::Given(std::size_t i) const { return i < Values.size() && !Omitted(Values[i]); }

// Values[i] is not bounds-checked here: call only for i below Values.size().
Integer TArgs::Int(std::size_t i) const {
  try {
    return Values[i].AsInteger();
  } catch (const EVariantError&) {
    OleSysError(DISP_E_TYPEMISMATCH);
  }
}
String TArgs::Str(std::size_t i) const {
  const Variant& v = Values[i];
  // Arrays, objects, Null and error values (an omitted argument included) are refused before any
  // conversion is tried, so none of them becomes text.
  if (v.IsArray() || v.VType() == varDispatch || v.VType() == varUnknown || v.VType() == varNull ||
      v.VType() == varError)
    OleSysError(DISP_E_TYPEMISMATCH);
  try {
    return v.AsString();
  } catch (const EVariantError&) {
    OleSysError(DISP_E_TYPEMISMATCH);
  }
}
bool TArgs::Bool(std::size_t i) const {
  try {
    return Values[i].AsBoolean();
  } catch (const EVariantError&) {
    OleSysError(DISP_E_TYPEMISMATCH);
  }
}

// Linear scan ignoring case, in which the first entry with the name wins; with no match
// RaiseMemberNotSupported throws EOleError and does not return.
const TMember& TAutoObject::Find(StringView name) const {
  for (const TMember& m : Members())
    if (SameText(m.Name, name)) return m;
  RaiseMemberNotSupported(name);
}

// Each named argument goes to the position of its ArgNames entry, and gaps are filled with
// EmptyParam() placeholders. Example: Close(SaveChanges:=True) with no positional arguments gives
// at 0, so Values grows to one placeholder, which is then set to True.
TArgs TAutoObject::Arrange(const TMember& m, std::span<Variant> args, std::span<const TNamedArg> named) const {
  TArgs a;
  a.Values.assign(args.begin(), args.end());
  for (const TNamedArg& n : named) {
    int at = -1;
    // Only the first MaxArgs names are searched, and at most the four ArgNames slots; null slots
    // are skipped.
    for (int i = 0; i < m.MaxArgs && i < static_cast<int>(std::size(m.ArgNames)); ++i)
      if (m.ArgNames[i] && SameText(m.ArgNames[i], n.Name)) at = i;
    if (at < 0) OleSysError(DISP_E_PARAMNOTFOUND);
    // A name whose position was already given positionally is a duplicate.
    if (static_cast<std::size_t>(at) < a.Values.size() && a.Given(static_cast<std::size_t>(at)))
      OleSysError(DISP_E_BADPARAMCOUNT);
    if (a.Values.size() <= static_cast<std::size_t>(at)) a.Values.resize(static_cast<std::size_t>(at) + 1, EmptyParam());
    a.Values[static_cast<std::size_t>(at)] = n.Value;
  }
  // Trailing omitted arguments do not count.
  while (!a.Values.empty() && !a.Given(a.Values.size() - 1)) a.Values.pop_back();
  return a;
}

Variant TAutoObject::Get(StringView name, std::span<Variant> args, std::span<const TNamedArg> named) {
  CheckConnected();
  const TMember& m = Find(name);
  // A zero-argument collection member read with arguments, as in WorkBooks(1), reads the
  // collection without arguments and passes every argument on to the result's Item.
  if (m.Collection && m.MaxArgs == 0 && (!args.empty() || !named.empty())) {
    // The default member: Item of the collection.
    TArgs none;
    Variant coll = m.Get(*this, none);
    IDispatchPtr d = coll.AsDispatch();
    // A collection reader that yields no object leaves nothing to index.
    if (!d) OleSysError(DISP_E_BADINDEX);
    return d->GetPropertyNamed(u"Item", args, named);
  }
  TArgs a = Arrange(m, args, named);
  // Counts are checked after trimming, so trailing omitted optionals never pass MaxArgs; every
  // position below MinArgs must be Given, even when later ones are.
  if (static_cast<int>(a.Values.size()) > m.MaxArgs) OleSysError(DISP_E_BADPARAMCOUNT);
  for (int i = 0; i < m.MinArgs; ++i)
    if (!a.Given(static_cast<std::size_t>(i))) OleSysError(DISP_E_BADPARAMCOUNT);
  return m.Get(*this, a);
}

Variant TAutoObject::GetProperty(StringView name, std::span<Variant> args) { return Get(name, args, {}); }
Variant TAutoObject::Invoke(StringView name, std::span<Variant> args) { return Get(name, args, {}); }
Variant TAutoObject::GetPropertyNamed(StringView name, std::span<Variant> args, std::span<const TNamedArg> named) {
  return Get(name, args, named);
}
Variant TAutoObject::InvokeNamed(StringView name, std::span<Variant> args, std::span<const TNamedArg> named) {
  return Get(name, args, named);
}

void TAutoObject::SetProperty(StringView name, std::span<Variant> args, const Variant& value) {
  SetPropertyNamed(name, args, {}, value);
}

void TAutoObject::SetPropertyNamed(StringView name, std::span<Variant> args, std::span<const TNamedArg> named,
                                   const Variant& value) {
  CheckConnected();
  const TMember& m = Find(name);
  // A member without a writer is read only. Writes get no MinArgs check and no collection
  // forwarding.
  if (!m.Put) OleSysError(DISP_E_MEMBERNOTFOUND);
  TArgs a = Arrange(m, args, named);
  if (static_cast<int>(a.Values.size()) > m.MaxArgs) OleSysError(DISP_E_BADPARAMCOUNT);
  m.Put(*this, a, value);
}

}  // namespace fw::automation
