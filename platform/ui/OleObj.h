// OLE objects as a container sees them: the object, its client site, cache,
// verb and cache enumerators, links and monikers, with their published
// method order, records and values. No object servers exist on this
// platform: nothing can be created from a class, activated or linked. The
// objects a container meets are the static ones below, made from pictures
// and kept object data, and whatever a program implements itself.
//
// The static object (CreateStaticOleObject) answers IOleObject, IOleCache
// and IDataObject:
// - GetUserType: "Picture (Device Independent Bitmap)", "Picture (PNG)",
//   "Picture (JPEG)", "Picture (Metafile)" by its kind, or the class name it
//   was given for kept object data (USERCLASSTYPE_FULL, _SHORT and _APPNAME
//   all give it); GetUserClassID: CLSID_NULL (no server).
// - EnumVerbs and DoVerb: OLEOBJ_E_NOVERBS (DoVerb of OLEIVERB_HIDE and
//   OLEIVERB_SHOW too: there is nothing to open).
// - GetExtent(DVASPECT_CONTENT): the goal size in 0.01 mm (twips * 127 /
//   72); SetExtent keeps a new one. Other aspects: the cached picture's
//   extent, else OLE_E_BLANK.
// - The cache by aspect: Cache adds an entry (one per aspect and format;
//   a second one answers CACHE_S_SAMECACHE with its connection), Uncache
//   removes it (OLE_E_NOCONNECTION for an unknown one), EnumCache lists
//   them in connection order, SetData stores a CF_METAFILEPICT picture for
//   an aspect (copying it unless release is set, when it takes it over);
//   OLE_E_BLANK when no entry of that aspect is cached. GetData gives a copy
//   of a cached picture (TYMED_MFPICT), and for DVASPECT_CONTENT a
//   CF_METAFILEPICT of the content drawn from the bytes.
// - DrawStaticOleObject draws the content aspect from the bytes (pictures
//   through the platform's pictures, other bytes as a frame) and the icon
//   aspect from the cached icon picture (a frame when none is cached).
// - Advise/Unadvise keep sinks (connections from 1) and call nothing;
//   Update, IsUpToDate, Close and the site calls succeed; the client site
//   is kept with a reference. GetMiscStatus: OLEMISC_STATIC.
//
// OleGetIconOfClass(clsid, label, useTypeAsLabel) gives a global block
// with a METAFILEPICT (MM_ANISOTROPIC, extents in 0.01 mm) of a generic
// object icon with its label under it: the label given, else (no class has
// a registered type name here) the platform text table's word for an
// object. Free it with FreeMetafilePict, or ReleaseStgMedium as a
// TYMED_MFPICT medium (which frees the picture with its block).
#pragma once

#include "platform/core/OleStorage.h"
#include "platform/core/Streams.h"
#include "platform/graphics/Metafile.h"
#include "platform/ui/Clipbrd.h"  // CF_METAFILEPICT, CF_DIB, CF_ENHMETAFILE
#include "platform/ui/OleDrag.h"

// ---- Opaque interfaces (never implemented here) ----
class IBindCtx;
class IOleContainer;
class IOleInPlaceFrame;
class IOleInPlaceUIWindow;
class IOleInPlaceSite;
class IOleInPlaceObject;
class IOleInPlaceActiveObject;
class IRunningObjectTable;
struct OLEINPLACEFRAMEINFO;
using LPCOLESTR = const WCHAR*;

// ---- Values ----
constexpr LONG OLEIVERB_PRIMARY = 0, OLEIVERB_SHOW = -1, OLEIVERB_OPEN = -2, OLEIVERB_HIDE = -3,
               OLEIVERB_UIACTIVATE = -4, OLEIVERB_INPLACEACTIVATE = -5, OLEIVERB_DISCARDUNDOSTATE = -6;
constexpr DWORD OLEVERBATTRIB_NEVERDIRTIES = 1, OLEVERBATTRIB_ONCONTAINERMENU = 2;
constexpr DWORD OLERENDER_NONE = 0, OLERENDER_DRAW = 1, OLERENDER_FORMAT = 2, OLERENDER_ASIS = 3;
constexpr DWORD ADVF_NODATA = 1, ADVF_PRIMEFIRST = 2, ADVF_ONLYONCE = 4, ADVF_DATAONSTOP = 64,
                ADVFCACHE_NOHANDLER = 8, ADVFCACHE_FORCEBUILTIN = 16, ADVFCACHE_ONSAVE = 32;
constexpr DWORD USERCLASSTYPE_FULL = 1, USERCLASSTYPE_SHORT = 2, USERCLASSTYPE_APPNAME = 3;
constexpr DWORD OLECLOSE_SAVEIFDIRTY = 0, OLECLOSE_NOSAVE = 1, OLECLOSE_PROMPTSAVE = 2;
constexpr DWORD OLEWHICHMK_CONTAINER = 1, OLEWHICHMK_OBJREL = 2, OLEWHICHMK_OBJFULL = 3;
constexpr DWORD OLEGETMONIKER_ONLYIFTHERE = 1, OLEGETMONIKER_FORCEASSIGN = 2, OLEGETMONIKER_UNASSIGN = 3,
                OLEGETMONIKER_TEMPFORUSER = 4;
constexpr DWORD OLEUPDATE_ALWAYS = 1, OLEUPDATE_ONCALL = 3;
constexpr DWORD OLEMISC_RECOMPOSEONRESIZE = 1, OLEMISC_ONLYICONIC = 2, OLEMISC_INSERTNOTREPLACE = 4,
                OLEMISC_STATIC = 8, OLEMISC_CANTLINKINSIDE = 16, OLEMISC_CANLINKBYOLE1 = 32,
                OLEMISC_ISLINKOBJECT = 64, OLEMISC_INSIDEOUT = 128, OLEMISC_ACTIVATEWHENVISIBLE = 256;
// IMoniker::IsSystemMoniker's kinds.
constexpr DWORD MKSYS_NONE = 0, MKSYS_GENERICCOMPOSITE = 1, MKSYS_FILEMONIKER = 2, MKSYS_ANTIMONIKER = 3,
                MKSYS_ITEMMONIKER = 4, MKSYS_POINTERMONIKER = 5, MKSYS_CLASSMONIKER = 7;

constexpr HRESULT OLE_E_ADVF = static_cast<HRESULT>(0x80040001);
constexpr HRESULT OLE_E_NOCONNECTION = static_cast<HRESULT>(0x80040004);
constexpr HRESULT OLE_E_NOTRUNNING = static_cast<HRESULT>(0x80040005);
constexpr HRESULT OLE_E_BLANK = static_cast<HRESULT>(0x80040007);
constexpr HRESULT OLE_E_CANT_BINDTOSOURCE = static_cast<HRESULT>(0x8004000A);
constexpr HRESULT OLE_E_STATIC = static_cast<HRESULT>(0x8004000B);
constexpr HRESULT OLE_S_USEREG = 0x00040000;
constexpr HRESULT OLEOBJ_E_NOVERBS = static_cast<HRESULT>(0x80040180);
constexpr HRESULT OLEOBJ_E_INVALIDVERB = static_cast<HRESULT>(0x80040181);
constexpr HRESULT OLEOBJ_S_INVALIDVERB = 0x00040180;
constexpr HRESULT OLEOBJ_S_CANNOT_DOVERB_NOW = 0x00040181;
constexpr HRESULT CACHE_S_SAMECACHE = 0x00040172;
constexpr HRESULT CACHE_E_NOCACHE_UPDATED = static_cast<HRESULT>(0x80040170);
constexpr HRESULT DV_E_TYMED = static_cast<HRESULT>(0x80040069);
constexpr HRESULT DV_E_DVASPECT = static_cast<HRESULT>(0x8004006B);
constexpr HRESULT MK_E_NOOBJECT = static_cast<HRESULT>(0x800401E5);

extern const IID IID_IOleObject;      // {00000112-0000-0000-C000-000000000046}
extern const IID IID_IOleClientSite;  // {00000118-0000-0000-C000-000000000046}
extern const IID IID_IOleCache;       // {0000011E-0000-0000-C000-000000000046}
extern const IID IID_IEnumOLEVERB;    // {00000104-0000-0000-C000-000000000046}
extern const IID IID_IOleLink;        // {0000011D-0000-0000-C000-000000000046}
extern const IID IID_IMoniker;        // {0000000F-0000-0000-C000-000000000046}
extern const IID IID_IEnumMoniker;    // {00000102-0000-0000-C000-000000000046}
extern const CLSID CLSID_NULL;

// ---- Records ----
struct OLEVERB {
  LONG lVerb = 0;
  LPOLESTR lpszVerbName = nullptr;  // CoTaskMemAlloc'd by the enumerator
  DWORD fuFlags = 0;                // MF_* menu flags
  DWORD grfAttribs = 0;             // OLEVERBATTRIB_*
};

// ---- Interfaces ----
class IEnumOLEVERB : public IUnknown {
 public:
  virtual HRESULT Next(ULONG celt, OLEVERB* elt, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG celt) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumOLEVERB** enumerator) = 0;
};

class IMoniker;

class IEnumMoniker : public IUnknown {
 public:
  virtual HRESULT Next(ULONG celt, IMoniker** elt, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG celt) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumMoniker** enumerator) = 0;
};

// IPersist and IPersistStream's methods come first, as in the published
// layout; a moniker here needs only GetDisplayName, IsSystemMoniker and,
// for composites, Enum.
class IMoniker : public IUnknown {
 public:
  // IPersist
  virtual HRESULT GetClassID(CLSID* classId) = 0;
  // IPersistStream
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT Load(IStream* stream) = 0;
  virtual HRESULT Save(IStream* stream, BOOL clearDirty) = 0;
  virtual HRESULT GetSizeMax(UInt64* size) = 0;
  // IMoniker
  virtual HRESULT BindToObject(IBindCtx* bc, IMoniker* toLeft, const IID& iid, void** result) = 0;
  virtual HRESULT BindToStorage(IBindCtx* bc, IMoniker* toLeft, const IID& iid, void** result) = 0;
  virtual HRESULT Reduce(IBindCtx* bc, DWORD howFar, IMoniker** toLeft, IMoniker** reduced) = 0;
  virtual HRESULT ComposeWith(IMoniker* right, BOOL onlyIfNotGeneric, IMoniker** composite) = 0;
  virtual HRESULT Enum(BOOL forward, IEnumMoniker** enumerator) = 0;
  virtual HRESULT IsEqual(IMoniker* other) = 0;
  virtual HRESULT Hash(DWORD* hash) = 0;
  virtual HRESULT IsRunning(IBindCtx* bc, IMoniker* toLeft, IMoniker* newlyRunning) = 0;
  virtual HRESULT GetTimeOfLastChange(IBindCtx* bc, IMoniker* toLeft, FILETIME* time) = 0;
  virtual HRESULT Inverse(IMoniker** inverse) = 0;
  virtual HRESULT CommonPrefixWith(IMoniker* other, IMoniker** prefix) = 0;
  virtual HRESULT RelativePathTo(IMoniker* other, IMoniker** relative) = 0;
  virtual HRESULT GetDisplayName(IBindCtx* bc, IMoniker* toLeft, LPOLESTR* name) = 0;
  virtual HRESULT ParseDisplayName(IBindCtx* bc, IMoniker* toLeft, LPOLESTR name, ULONG* eaten,
                                   IMoniker** result) = 0;
  virtual HRESULT IsSystemMoniker(DWORD* kind) = 0;
};

class IOleClientSite : public IUnknown {
 public:
  virtual HRESULT SaveObject() = 0;
  virtual HRESULT GetMoniker(DWORD assign, DWORD whichMoniker, IMoniker** moniker) = 0;
  virtual HRESULT GetContainer(IOleContainer** container) = 0;
  virtual HRESULT ShowObject() = 0;
  virtual HRESULT OnShowWindow(BOOL show) = 0;
  virtual HRESULT RequestNewObjectLayout() = 0;
};

class IOleObject : public IUnknown {
 public:
  virtual HRESULT SetClientSite(IOleClientSite* site) = 0;
  virtual HRESULT GetClientSite(IOleClientSite** site) = 0;
  virtual HRESULT SetHostNames(LPCOLESTR containerApp, LPCOLESTR containerObject) = 0;
  virtual HRESULT Close(DWORD saveOption) = 0;
  virtual HRESULT SetMoniker(DWORD whichMoniker, IMoniker* moniker) = 0;
  virtual HRESULT GetMoniker(DWORD assign, DWORD whichMoniker, IMoniker** moniker) = 0;
  virtual HRESULT InitFromData(IDataObject* data, BOOL creation, DWORD reserved) = 0;
  virtual HRESULT GetClipboardData(DWORD reserved, IDataObject** data) = 0;
  virtual HRESULT DoVerb(LONG verb, MSG* msg, IOleClientSite* site, LONG index, HWND parent,
                         const RECT* posRect) = 0;
  virtual HRESULT EnumVerbs(IEnumOLEVERB** verbs) = 0;
  virtual HRESULT Update() = 0;
  virtual HRESULT IsUpToDate() = 0;
  virtual HRESULT GetUserClassID(CLSID* clsid) = 0;
  virtual HRESULT GetUserType(DWORD form, LPOLESTR* userType) = 0;
  virtual HRESULT SetExtent(DWORD aspect, SIZEL* size) = 0;
  virtual HRESULT GetExtent(DWORD aspect, SIZEL* size) = 0;
  virtual HRESULT Advise(IAdviseSink* sink, DWORD* connection) = 0;
  virtual HRESULT Unadvise(DWORD connection) = 0;
  virtual HRESULT EnumAdvise(IEnumSTATDATA** advise) = 0;
  virtual HRESULT GetMiscStatus(DWORD aspect, DWORD* status) = 0;
  virtual HRESULT SetColorScheme(LOGPALETTE* palette) = 0;
};

class IOleCache : public IUnknown {
 public:
  virtual HRESULT Cache(FORMATETC* format, DWORD advf, DWORD* connection) = 0;
  virtual HRESULT Uncache(DWORD connection) = 0;
  virtual HRESULT EnumCache(IEnumSTATDATA** enumerator) = 0;
  virtual HRESULT InitCache(IDataObject* data) = 0;
  virtual HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) = 0;
};

class IOleLink : public IUnknown {
 public:
  virtual HRESULT SetUpdateOptions(DWORD updateOptions) = 0;
  virtual HRESULT GetUpdateOptions(DWORD* updateOptions) = 0;
  virtual HRESULT SetSourceMoniker(IMoniker* moniker, const CLSID& clsid) = 0;
  virtual HRESULT GetSourceMoniker(IMoniker** moniker) = 0;
  virtual HRESULT SetSourceDisplayName(LPCOLESTR name) = 0;
  virtual HRESULT GetSourceDisplayName(LPOLESTR* name) = 0;
  virtual HRESULT BindToSource(DWORD flags, IBindCtx* bc) = 0;
  virtual HRESULT BindIfRunning() = 0;
  virtual HRESULT GetBoundSource(IUnknown** unknown) = 0;
  virtual HRESULT UnbindSource() = 0;
  virtual HRESULT Update(IBindCtx* bc) = 0;
};

// ---- The static object ----
enum class TStaticObjectKind { Dib, Png, Jpeg, Metafile, Object };

// What a static object is made from: the picture's or object's bytes, their
// kind, the goal size in twips, and for kept object data its class name.
// For Object the bytes are the kept group's result picture when it has one
// (PictureKind says which), else empty.
struct TStaticObjectData {
  TStaticObjectKind Kind = TStaticObjectKind::Dib;
  std::vector<Byte> Bytes;
  Integer GoalWidthTwips = 0;
  Integer GoalHeightTwips = 0;
  String ClassName;                                      // Object only
  TStaticObjectKind PictureKind = TStaticObjectKind::Dib;  // Object with bytes
};

// A new static object with one reference, which the caller owns.
IOleObject* CreateStaticOleObject(const TStaticObjectData& data);
// The data a static object was made from; nil for other objects.
const TStaticObjectData* StaticOleObjectData(IOleObject* object);
// Draws a static object's aspect into rect (logical units of dc). false
// for other objects, which a container draws as it likes.
bool DrawStaticOleObject(IOleObject* object, DWORD aspect, HDC dc, const RECT& rect);

// ---- Icons ----
HGLOBAL OleGetIconOfClass(const CLSID& clsid, LPOLESTR label, BOOL useTypeAsLabel);
