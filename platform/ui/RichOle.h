// The rich edit control's OLE shapes: IRichEditOle, which a container gets
// from the control with EM_GETOLEINTERFACE, and IRichEditOleCallback, which
// it installs with EM_SETOLECALLBACK, in their published method order, with
// REOBJECT and the REO_ and RECO_ values. The control answers the parts of
// IRichEditOle it documents in docs/platform-richedit.md; the rest answer
// E_NOTIMPL.
//
// REOBJECT holds interface pointers, so it takes this platform's native
// size: callers fill cbStruct with sizeof(REOBJECT).
#pragma once

#include "platform/ui/OleObj.h"
#include "platform/ui/RichEdit.h"

extern const IID IID_IRichEditOle;          // {00020D00-0000-0000-C000-000000000046}
extern const IID IID_IRichEditOleCallback;  // {00020D03-0000-0000-C000-000000000046}

constexpr UINT EM_GETOLEINTERFACE = WM_USER + 60, EM_SETOLECALLBACK = WM_USER + 70;

// GetObject's index: the selected object, or the object at REOBJECT.cp.
constexpr LONG REO_IOB_SELECTION = -1, REO_IOB_USE_CP = -2;
// REOBJECT.cp for InsertObject: at the selection.
constexpr LONG REO_CP_SELECTION = -1;
// GetObject's flags: which interfaces to return (each with a reference).
constexpr DWORD REO_GETOBJ_NO_INTERFACES = 0, REO_GETOBJ_POLEOBJ = 1, REO_GETOBJ_PSTG = 2,
                REO_GETOBJ_POLESITE = 4, REO_GETOBJ_ALL_INTERFACES = 7;
// REOBJECT.dwFlags.
constexpr DWORD REO_NULL = 0x00000000, REO_RESIZABLE = 0x00000001, REO_BELOWBASELINE = 0x00000002,
                REO_INVERTEDSELECT = 0x00000004, REO_DYNAMICSIZE = 0x00000008, REO_BLANK = 0x00000010,
                REO_DONTNEEDPALETTE = 0x00000020, REO_READWRITEMASK = 0x0000003F,
                REO_GETMETAFILE = 0x00400000, REO_LINKAVAILABLE = 0x00800000, REO_HILITED = 0x01000000,
                REO_INPLACEACTIVE = 0x02000000, REO_OPEN = 0x04000000, REO_SELECTED = 0x08000000,
                REO_STATIC = 0x40000000, REO_LINK = 0x80000000;
// The operation IRichEditOleCallback's QueryAcceptData and
// GetClipboardData are asked for.
constexpr DWORD RECO_PASTE = 0, RECO_DROP = 1, RECO_COPY = 2, RECO_CUT = 3, RECO_DRAG = 4;

struct REOBJECT {
  DWORD cbStruct = sizeof(REOBJECT);
  LONG cp = 0;
  CLSID clsid;
  IOleObject* poleobj = nullptr;
  IStorage* pstg = nullptr;
  IOleClientSite* polesite = nullptr;
  SIZEL sizel{};  // 0.01 mm
  DWORD dvaspect = 0;
  DWORD dwFlags = 0;
  DWORD dwUser = 0;
};

class IRichEditOle : public IUnknown {
 public:
  virtual HRESULT GetClientSite(IOleClientSite** site) = 0;
  virtual LONG GetObjectCount() = 0;
  virtual LONG GetLinkCount() = 0;
  virtual HRESULT GetObject(LONG index, REOBJECT* object, DWORD flags) = 0;
  virtual HRESULT InsertObject(REOBJECT* object) = 0;
  virtual HRESULT ConvertObject(LONG index, const CLSID& newClass, const char* userType) = 0;
  virtual HRESULT ActivateAs(const CLSID& from, const CLSID& as) = 0;
  virtual HRESULT SetHostNames(const char* containerApp, const char* containerObject) = 0;
  virtual HRESULT SetLinkAvailable(LONG index, BOOL available) = 0;
  virtual HRESULT SetDvaspect(LONG index, DWORD aspect) = 0;
  virtual HRESULT HandsOffStorage(LONG index) = 0;
  virtual HRESULT SaveCompleted(LONG index, IStorage* storage) = 0;
  virtual HRESULT InPlaceDeactivate() = 0;
  virtual HRESULT ContextSensitiveHelp(BOOL enterMode) = 0;
  virtual HRESULT GetClipboardData(CHARRANGE* range, DWORD operation, IDataObject** data) = 0;
  virtual HRESULT ImportDataObject(IDataObject* data, CLIPFORMAT format, HGLOBAL metaPict) = 0;
};

class IRichEditOleCallback : public IUnknown {
 public:
  virtual HRESULT GetNewStorage(IStorage** storage) = 0;
  virtual HRESULT GetInPlaceContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                    OLEINPLACEFRAMEINFO* frameInfo) = 0;
  virtual HRESULT ShowContainerUI(BOOL show) = 0;
  virtual HRESULT QueryInsertObject(CLSID* clsid, IStorage* storage, LONG cp) = 0;
  virtual HRESULT DeleteObject(IOleObject* object) = 0;
  virtual HRESULT QueryAcceptData(IDataObject* data, CLIPFORMAT* format, DWORD operation, BOOL really,
                                  HGLOBAL metaPict) = 0;
  virtual HRESULT ContextSensitiveHelp(BOOL enterMode) = 0;
  virtual HRESULT GetClipboardData(CHARRANGE* range, DWORD operation, IDataObject** data) = 0;
  virtual HRESULT GetDragDropEffect(BOOL drag, DWORD keyState, DWORD* effect) = 0;
  virtual HRESULT GetContextMenu(WORD selectionType, IOleObject* object, CHARRANGE* range, HMENU* menu) = 0;
};
