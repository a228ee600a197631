/*
 * Provides the fake OLE objects' behaviour. A single enumerator template serves monikers, verbs
 * and cache entries by stepping through a copied list. FakeOleObject records each changing call in
 * Log and returns the result the test configured. The cache hands out connection numbers that only
 * grow, and the link setters store a value only when their configured result succeeds. Strings
 * leave the fake as task-allocated copies made by TaskCopy.
 */
#include "tests/source/windows/richtext/FakeOleObject.h"

#include <algorithm>
#include <type_traits>


namespace richtest {

// Allocates one WCHAR more than the text holds and writes a terminating zero after the copy. For
// example, "ab" takes 3 WCHARs. The receiver owns the block and frees it with CoTaskMemFree.
LPOLESTR TaskCopy(const String& Text) {
  auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((Text.size() + 1) * sizeof(WCHAR)));
  std::copy(Text.begin(), Text.end(), copy);
  copy[Text.size()] = 0;
  return copy;
}

namespace {

// Hands out a list of values one by one (the shape of the OLE enumerators);
// an interface handed out carries a reference the caller releases, as Next
// gives it. The enumerator itself holds none: its owner outlives it.
template <class I, const IID* Id, class T>
class FakeEnum : public TInterfacedImpl<I, Id> {
 public:
  explicit FakeEnum(std::vector<T> Items) : items_(std::move(Items)) {}
  // Copies entries from the cursor until count is reached or the list runs out. Three items with
  // the cursor at 2 and count 2 fetch 1 item and return S_FALSE. The caller's fetched pointer may
  // be null.
  HRESULT Next(ULONG count, T* out, ULONG* fetched) override {
    ULONG n = 0;
    while (n < count && at_ < items_.size()) out[n++] = Copy(items_[at_++]);
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  // Moves the cursor past the skipped items but never beyond the end, so skipping too far leaves
  // the enumerator exhausted rather than out of range.
  HRESULT Skip(ULONG count) override {
    at_ = std::min<std::size_t>(items_.size(), at_ + count);
    return S_OK;
  }
  HRESULT Reset() override {
    at_ = 0;
    return S_OK;
  }
  // Cloning is not offered, so a caller that needs a second cursor gets E_NOTIMPL.
  HRESULT Clone(I**) override { return E_NOTIMPL; }

 private:
  // An interface pointer is AddRef'd because the receiver releases what Next gives it. A value
  // type such as OLEVERB or STATDATA is copied as it is, so an OLEVERB's name pointer is the same
  // one each time it is handed out.
  static T Copy(const T& v) {
    if constexpr (std::is_pointer_v<T>) {
      if (v) v->AddRef();
    }
    return v;
  }
  std::vector<T> items_;
  // Index of the next item Next returns, from 0 to items_.size().
  std::size_t at_ = 0;
};

}  // namespace

// A moniker without Parts reports no enumerator and still succeeds, which is how a non-composite
// moniker answers.
HRESULT FakeMoniker::Enum(BOOL, IEnumMoniker** e) {
  if (Parts.empty()) {
    *e = nullptr;
    return S_OK;
  }
  // The enumerator copies the Parts pointers without taking references of its own, so this moniker
  // must outlive it.
  auto* list = new FakeEnum<IEnumMoniker, &IID_IEnumMoniker, IMoniker*>(Parts);
  // This AddRef is the reference the caller receives and later releases.
  list->AddRef();
  *e = list;
  return S_OK;
}

HRESULT FakeMoniker::GetDisplayName(IBindCtx*, IMoniker*, LPOLESTR* name) {
  *name = TaskCopy(Name);
  return S_OK;
}

// Releases the owned reference to the source moniker, if one was set.
FakeOleObject::~FakeOleObject() {
  if (Source) Source->Release();
}

// Cached keeps insertion order, and connection numbers only grow, so this list follows connection
// order.
std::vector<DWORD> FakeOleObject::CachedAspects() const {
  std::vector<DWORD> aspects;
  for (const Entry& e : Cached) aspects.push_back(e.Aspect);
  return aspects;
}

// The out pointer is cleared first, so a refused interface leaves it null. IOleCache is offered
// only while HasCache is set and IOleLink only while IsLink is set. A successful query adds a
// reference for the caller.
HRESULT FakeOleObject::QueryInterface(const IID& iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (iid == IID_IUnknown || iid == IID_IOleObject)
    *object = static_cast<IOleObject*>(this);
  else if (iid == IID_IOleCache && HasCache)
    *object = static_cast<IOleCache*>(this);
  else if (iid == IID_IOleLink && IsLink)
    *object = static_cast<IOleLink*>(this);
  else
    return E_NOINTERFACE;
  _AddRef();
  return S_OK;
}

HRESULT FakeOleObject::DoVerb(LONG verb, MSG*, IOleClientSite*, LONG, HWND, const RECT*) {
  Log.push_back("DoVerb " + std::to_string(verb));
  return DoVerbResult;
}

HRESULT FakeOleObject::EnumVerbs(IEnumOLEVERB** verbs) {
  if (Verbs.empty()) {
    *verbs = nullptr;
    return OLEOBJ_E_NOVERBS;
  }
  // The enumerator's names are task-allocated copies the caller frees; the
  // list hands each out once.
  std::vector<OLEVERB> list;
  // Each verb's name is a fresh task-allocated copy. Ownership passes to whoever fetches the
  // entry.
  for (const FakeVerb& v : Verbs) list.push_back(OLEVERB{v.Number, TaskCopy(v.Name), v.MenuFlags, v.Attributes});
  auto* e = new FakeEnum<IEnumOLEVERB, &IID_IEnumOLEVERB, OLEVERB>(list);
  e->AddRef();
  *verbs = e;
  return S_OK;
}

HRESULT FakeOleObject::Update() {
  Log.push_back("Update");
  return UpdateResult;
}

HRESULT FakeOleObject::GetUserType(DWORD form, LPOLESTR* userType) {
  *userType = TaskCopy(form == USERCLASSTYPE_SHORT ? ShortType : FullType);
  return S_OK;
}

// Logs aspect and advice, for example "Cache 4 1". The first entry gets connection 1 and the next
// gets 2. There is no duplicate check, so caching the same aspect twice makes two entries.
HRESULT FakeOleObject::Cache(FORMATETC* format, DWORD advf, DWORD* connection) {
  Log.push_back("Cache " + std::to_string(format->dwAspect) + " " + std::to_string(advf));
  Cached.push_back(Entry{format->dwAspect, advf, NextConnection});
  if (connection) *connection = NextConnection;
  ++NextConnection;
  return S_OK;
}

// An unknown connection returns OLE_E_NOCONNECTION and leaves Cached unchanged. Otherwise only the
// first entry with that connection is removed.
HRESULT FakeOleObject::Uncache(DWORD connection) {
  Log.push_back("Uncache " + std::to_string(connection));
  auto it = std::find_if(Cached.begin(), Cached.end(), [&](const Entry& e) { return e.Connection == connection; });
  if (it == Cached.end()) return OLE_E_NOCONNECTION;
  Cached.erase(it);
  return S_OK;
}

// Only the aspect, advice flags and connection of each entry are filled in. All other STATDATA
// fields stay zeroed.
HRESULT FakeOleObject::EnumCache(IEnumSTATDATA** enumerator) {
  std::vector<STATDATA> list;
  for (const Entry& e : Cached) {
    STATDATA s{};
    s.formatetc.dwAspect = e.Aspect;
    s.advf = e.Advice;
    s.dwConnection = e.Connection;
    list.push_back(s);
  }
  auto* en = new FakeEnum<IEnumSTATDATA, &IID_IEnumSTATDATA, STATDATA>(list);
  en->AddRef();
  *enumerator = en;
  return S_OK;
}

HRESULT FakeOleObject::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) {
  Log.push_back("SetData " + std::to_string(format->dwAspect));
  // IconStored reflects only whether this call carried a metafile picture. A later call without
  // one clears it again.
  IconStored = medium && medium->hMetaFilePict != 0;
  // The metafile is freed only when the caller passed ownership through release.
  if (release && medium && medium->hMetaFilePict) FreeMetafilePict(medium->hMetaFilePict);
  return S_OK;
}

HRESULT FakeOleObject::SetUpdateOptions(DWORD options) {
  Log.push_back("SetUpdateOptions " + std::to_string(options));
  // A failing configured result is logged but leaves UpdateOptions unchanged.
  if (SUCCEEDED(SetUpdateOptionsResult)) UpdateOptions = options;
  return SetUpdateOptionsResult;
}

// Source is written out even when null, so the out pointer is null alongside MK_E_NOOBJECT. Each
// successful call adds a reference the caller releases.
HRESULT FakeOleObject::GetSourceMoniker(IMoniker** moniker) {
  *moniker = Source;
  if (!Source) return MK_E_NOOBJECT;
  Source->AddRef();
  return S_OK;
}

HRESULT FakeOleObject::SetSourceDisplayName(LPCOLESTR name) {
  Log.push_back("SetSourceDisplayName " + StringToUtf8(String(name)));
  // As with the update options, the name is kept only when the configured result succeeds.
  if (SUCCEEDED(SetSourceResult)) SourceName = name;
  return SetSourceResult;
}

HRESULT FakeOleObject::GetSourceDisplayName(LPOLESTR* name) {
  *name = TaskCopy(SourceName);
  return S_OK;
}

}  // namespace richtest
