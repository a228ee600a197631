// An OLE object written for the rich edit's tests: its user types, class,
// verbs, cache and (optionally) link are what the test sets, and every call
// that changes something is logged ("DoVerb -1", "Update", "Cache 4 1",
// "Uncache 1", "SetData 4", "SetUpdateOptions 3", "SetSourceDisplayName x").
// Failures are set per call. A test holds one reference and releases it.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Interfaced.h"
#include "platform/core/OleStorage.h"
#include "platform/graphics/Metafile.h"
#include "platform/ui/OleDrag.h"
#include "platform/ui/OleObj.h"

namespace richtest {

// A moniker of one kind with a display name; a composite enumerates Parts.
class FakeMoniker : public TInterfacedImpl<IMoniker, &IID_IMoniker> {
 public:
  // Parts starts empty, so a new moniker enumerates nothing until a test adds parts along with
  // their references.
  FakeMoniker(DWORD Kind, String Name) : Kind(Kind), Name(std::move(Name)) {}
  ~FakeMoniker() override {
    for (IMoniker* m : Parts) m->Release();
  }
  DWORD Kind;
  String Name;
  std::vector<IMoniker*> Parts;  // each with a reference the moniker owns

  // Methods a test does not rely on return E_NOTIMPL. The comparison and state queries answer
  // S_FALSE instead.
  HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
  HRESULT IsDirty() override { return S_FALSE; }
  HRESULT Load(IStream*) override { return E_NOTIMPL; }
  HRESULT Save(IStream*, BOOL) override { return E_NOTIMPL; }
  HRESULT GetSizeMax(UInt64*) override { return E_NOTIMPL; }
  HRESULT BindToObject(IBindCtx*, IMoniker*, const IID&, void**) override { return E_NOTIMPL; }
  HRESULT BindToStorage(IBindCtx*, IMoniker*, const IID&, void**) override { return E_NOTIMPL; }
  HRESULT Reduce(IBindCtx*, DWORD, IMoniker**, IMoniker**) override { return E_NOTIMPL; }
  HRESULT ComposeWith(IMoniker*, BOOL, IMoniker**) override { return E_NOTIMPL; }
  HRESULT Enum(BOOL, IEnumMoniker** e) override;
  HRESULT IsEqual(IMoniker*) override { return S_FALSE; }
  HRESULT Hash(DWORD*) override { return E_NOTIMPL; }
  HRESULT IsRunning(IBindCtx*, IMoniker*, IMoniker*) override { return S_FALSE; }
  HRESULT GetTimeOfLastChange(IBindCtx*, IMoniker*, FILETIME*) override { return E_NOTIMPL; }
  HRESULT Inverse(IMoniker**) override { return E_NOTIMPL; }
  HRESULT CommonPrefixWith(IMoniker*, IMoniker**) override { return E_NOTIMPL; }
  HRESULT RelativePathTo(IMoniker*, IMoniker**) override { return E_NOTIMPL; }
  HRESULT GetDisplayName(IBindCtx*, IMoniker*, LPOLESTR* name) override;
  HRESULT ParseDisplayName(IBindCtx*, IMoniker*, LPOLESTR, ULONG*, IMoniker**) override { return E_NOTIMPL; }
  // Reports the kind the test gave, which decides how the moniker is classified.
  HRESULT IsSystemMoniker(DWORD* kind) override {
    *kind = Kind;
    return S_OK;
  }
};

// By default a verb is listed on the container's menu with no extra menu flags.
struct FakeVerb {
  LONG Number;
  String Name;
  DWORD Attributes = OLEVERBATTRIB_ONCONTAINERMENU;
  DWORD MenuFlags = 0;
};

// One object carries all three interfaces. QueryInterface hides IOleCache and IOleLink according
// to HasCache and IsLink, and AddRef and Release go to the single TInterfacedObject count.
class FakeOleObject : public TInterfacedObject, public IOleObject, public IOleCache, public IOleLink {
 public:
  FakeOleObject() = default;
  ~FakeOleObject() override;

  // ---- What the test sets ----
  String FullType = u"Fake Drawing";
  String ShortType = u"Drawing";
  // The fixed class id GetUserClassID reports.
  CLSID Clsid{0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
  std::vector<FakeVerb> Verbs;
  // When false, QueryInterface refuses IOleCache, as for an object without a cache.
  bool HasCache = true;
  // IOleLink is offered only when true.
  bool IsLink = false;
  // The result DoVerb returns after logging.
  HRESULT DoVerbResult = S_OK;
  // Returned by both Update overloads.
  HRESULT UpdateResult = S_OK;
  // A failing value is logged but leaves SourceName unchanged.
  HRESULT SetSourceResult = S_OK;
  // A failing value is logged but leaves UpdateOptions unchanged.
  HRESULT SetUpdateOptionsResult = S_OK;
  // Released in the destructor. GetSourceMoniker adds one reference per successful call.
  IMoniker* Source = nullptr;  // the link's source moniker (owned reference)
  // What GetSourceDisplayName hands out, and what a successful SetSourceDisplayName replaces.
  String SourceName = u"C:\\Docs\\Budget.xls!Sheet1";
  DWORD UpdateOptions = OLEUPDATE_ALWAYS;

  // ---- What happened ----
  std::vector<std::string> Log;
  // One cached aspect with its advice flags and the connection number Cache gave it.
  struct Entry {
    DWORD Aspect;
    DWORD Advice;
    DWORD Connection;
  };
  std::vector<Entry> Cached;
  // Starts at 1 and only grows. Numbers freed by Uncache are never handed out again.
  DWORD NextConnection = 1;
  // Set by each SetData call according to whether it carried a metafile picture.
  bool IconStored = false;
  // The aspects of the entries in the cache, in connection order.
  std::vector<DWORD> CachedAspects() const;

  // ---- IUnknown ----
  HRESULT QueryInterface(const IID& iid, void** object) override;
  Cardinal AddRef() override { return _AddRef(); }
  Cardinal Release() override { return _Release(); }

  // ---- IOleObject ----
  HRESULT SetClientSite(IOleClientSite*) override { return S_OK; }
  // Reports no client site, even after SetClientSite.
  HRESULT GetClientSite(IOleClientSite** site) override {
    *site = nullptr;
    return S_OK;
  }
  HRESULT SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  HRESULT Close(DWORD) override { return S_OK; }
  HRESULT SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
  HRESULT GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  HRESULT InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  HRESULT GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
  HRESULT DoVerb(LONG verb, MSG*, IOleClientSite*, LONG, HWND, const RECT*) override;
  HRESULT EnumVerbs(IEnumOLEVERB** verbs) override;
  HRESULT Update() override;
  HRESULT IsUpToDate() override { return S_OK; }
  HRESULT GetUserClassID(CLSID* clsid) override {
    *clsid = Clsid;
    return S_OK;
  }
  HRESULT GetUserType(DWORD form, LPOLESTR* userType) override;
  HRESULT SetExtent(DWORD, SIZEL*) override { return S_OK; }
  // 2540 by 2540 in HIMETRIC units, one inch square, for every aspect.
  HRESULT GetExtent(DWORD, SIZEL* size) override {
    *size = SIZEL{2540, 2540};
    return S_OK;
  }
  // Every advise gets connection 1, and Unadvise accepts any number.
  HRESULT Advise(IAdviseSink*, DWORD* connection) override {
    *connection = 1;
    return S_OK;
  }
  HRESULT Unadvise(DWORD) override { return S_OK; }
  HRESULT EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
  HRESULT GetMiscStatus(DWORD, DWORD* status) override {
    *status = 0;
    return S_OK;
  }
  HRESULT SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

  // ---- IOleCache ----
  HRESULT Cache(FORMATETC* format, DWORD advf, DWORD* connection) override;
  HRESULT Uncache(DWORD connection) override;
  HRESULT EnumCache(IEnumSTATDATA** enumerator) override;
  HRESULT InitCache(IDataObject*) override { return E_NOTIMPL; }
  HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;

  // ---- IOleLink ----
  HRESULT SetUpdateOptions(DWORD options) override;
  HRESULT GetUpdateOptions(DWORD* options) override {
    *options = UpdateOptions;
    return S_OK;
  }
  HRESULT SetSourceMoniker(IMoniker*, const CLSID&) override { return E_NOTIMPL; }
  HRESULT GetSourceMoniker(IMoniker** moniker) override;
  HRESULT SetSourceDisplayName(LPCOLESTR name) override;
  HRESULT GetSourceDisplayName(LPOLESTR* name) override;
  HRESULT BindToSource(DWORD, IBindCtx*) override { return E_NOTIMPL; }
  HRESULT BindIfRunning() override { return E_NOTIMPL; }
  HRESULT GetBoundSource(IUnknown**) override { return E_NOTIMPL; }
  HRESULT UnbindSource() override { return S_OK; }
  // Forwards to Update(), so a link update is logged as "Update" and returns UpdateResult.
  HRESULT Update(IBindCtx*) override { return Update(); }
};

// A task-allocated copy of Text (as an object hands out its strings).
LPOLESTR TaskCopy(const String& Text);

}  // namespace richtest
