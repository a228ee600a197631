// OLE drag and drop: the data object, format enumerator, drop source and
// drop target shapes with their Win32 values and IIDs, the registration of
// drop targets for windows, and DoDragDrop's modal drag loop between the
// program's own windows and, under GTK, out to other programs. (Drops from
// other programs arrive through the back end and reach the same targets.
// Headless there is no other program: a release outside the program's
// windows drops nothing.)
//
// RegisterDragDrop keeps a reference to the target until RevokeDragDrop or
// the window's destruction; a dead window gives DRAGDROP_E_INVALIDHWND, a
// second registration DRAGDROP_E_ALREADYREGISTERED, revoking an unregistered
// window DRAGDROP_E_NOTREGISTERED. No OleInitialize is needed: it and
// OleUninitialize, CoInitialize and CoUninitialize are offered for programs
// written to call them, do nothing and answer S_OK.
//
// DoDragDrop(data, source, allowed, &effect) runs a nested modal loop that
// holds the mouse capture; timers, posted messages and painting go on,
// input is the loop's:
// - On every mouse or key change, and on a 50 ms poll, it asks the source's
//   QueryContinueDrag (Escape, MK_ state) and finds the target under the
//   pointer: the deepest visible window there, looking through disabled
//   windows (popups included), then up its parents (the owner for a popup)
//   to a registered window. DragEnter/DragOver/DragLeave get screen points,
//   the key state and the allowed effects; DragOver repeats on each poll.
// - The target's effect is masked with the allowed effects, then the
//   source's GiveFeedback runs; with DRAGDROP_S_USEDEFAULTCURSORS the
//   cursor is crNoDrop for none, crDrag for move and link, and the copy
//   cursor for copy.
// - Drop over a target with an effect: Drop, then DRAGDROP_S_DROP with that
//   effect (a failing Drop returns its error and effect none). A drop with
//   effect none: DragLeave, then DRAGDROP_S_DROP with effect none. Cancel:
//   DragLeave, then DRAGDROP_S_CANCEL.
// - Out to other programs (GTK): whenever the pointer is somewhere other
//   than on the program's windows as the screen stacks them, the drag is
//   the back end's X drag source there (the target under the pointer, if
//   any, gets DragLeave). It offers the data's Unicode text (else its ANSI
//   text) as UTF-8 text ("text/plain;charset=utf-8", "UTF8_STRING",
//   "text/plain", CR LF as LF) and a file list as "text/uri-list"; no
//   other format leaves the program, and a drag with none of these stays
//   inside. It asks for copy with Ctrl, else move when allowed, else copy;
//   the other program's answer, masked with the allowed effects, is the
//   effect GiveFeedback gets (none over a window that takes no drags or
//   over the desktop). A release there asks for the latest answer and
//   gives it to GiveFeedback, drops only when that answer took the drop,
//   then waits for the other program to finish (at most 10
//   seconds; painting and timers go on, input reaches no window):
//   DRAGDROP_S_DROP with the effect it performed, none when it refused the
//   drop or did not answer. A release where nothing took it:
//   DRAGDROP_S_DROP, effect none; Escape: DRAGDROP_S_CANCEL. Back over the
//   program's windows their targets take the drag again.
// - A callback that raises goes to the application's exception handler and
//   the drag ends cancelled with effect none (the source removes nothing).
// - A target whose window dies gets DragLeave and nothing more. A
//   DoDragDrop inside another returns E_UNEXPECTED.
#pragma once

#include "platform/core/Interfaced.h"
#include "platform/ui/Windows.h"

// ---- Shapes ----
using CLIPFORMAT = Word;
using LPOLESTR = WCHAR*;

struct DVTARGETDEVICE {
  DWORD tdSize = 0;
  Word tdDriverNameOffset = 0;
  Word tdDeviceNameOffset = 0;
  Word tdPortNameOffset = 0;
  Word tdExtDevmodeOffset = 0;
  Byte tdData[1] = {0};
};

struct FORMATETC {
  CLIPFORMAT cfFormat = 0;
  DVTARGETDEVICE* ptd = nullptr;
  DWORD dwAspect = 0;
  LONG lindex = -1;
  DWORD tymed = 0;
};
using TFormatEtc = FORMATETC;

class IStorage;  // platform/core/OleStorage.h

struct STGMEDIUM {
  DWORD tymed = 0;
  union {
    HGLOBAL hGlobal = 0;
    HGLOBAL hMetaFilePict;                // TYMED_MFPICT: a block holding a METAFILEPICT
    struct HENHMETAFILE__* hEnhMetaFile;  // TYMED_ENHMF
    LPOLESTR lpszFileName;
    IStream* pstm;
    IStorage* pstg;
  };
  IUnknown* pUnkForRelease = nullptr;
};
using TStgMedium = STGMEDIUM;

struct POINTL {
  LONG x = 0;
  LONG y = 0;
};

// The block of CF_HDROP: the header, then the names from pFiles, each
// zero-terminated, the list ended by an empty name (UTF-16 when fWide).
struct DROPFILES {
  DWORD pFiles = 0;
  POINT pt{};
  BOOL fNC = 0;
  BOOL fWide = 0;
};

constexpr DWORD DVASPECT_CONTENT = 1, DVASPECT_THUMBNAIL = 2, DVASPECT_ICON = 4, DVASPECT_DOCPRINT = 8;
constexpr DWORD TYMED_NULL = 0, TYMED_HGLOBAL = 1, TYMED_FILE = 2, TYMED_ISTREAM = 4, TYMED_ISTORAGE = 8,
                TYMED_GDI = 16, TYMED_MFPICT = 32, TYMED_ENHMF = 64;
constexpr DWORD DATADIR_GET = 1, DATADIR_SET = 2;
constexpr DWORD DROPEFFECT_NONE = 0, DROPEFFECT_COPY = 1, DROPEFFECT_MOVE = 2, DROPEFFECT_LINK = 4,
                DROPEFFECT_SCROLL = 0x80000000u;
constexpr DWORD MK_ALT = 0x0020;

constexpr HRESULT DRAGDROP_S_DROP = 0x00040100, DRAGDROP_S_CANCEL = 0x00040101,
                  DRAGDROP_S_USEDEFAULTCURSORS = 0x00040102;
constexpr HRESULT DRAGDROP_E_NOTREGISTERED = static_cast<HRESULT>(0x80040100),
                  DRAGDROP_E_ALREADYREGISTERED = static_cast<HRESULT>(0x80040101),
                  DRAGDROP_E_INVALIDHWND = static_cast<HRESULT>(0x80040102);
constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064);
constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = static_cast<HRESULT>(0x80040003);

extern const IID IID_IDataObject;      // {0000010E-0000-0000-C000-000000000046}
extern const IID IID_IEnumFORMATETC;   // {00000103-0000-0000-C000-000000000046}
extern const IID IID_IDropSource;      // {00000121-0000-0000-C000-000000000046}
extern const IID IID_IDropTarget;      // {00000122-0000-0000-C000-000000000046}
extern const IID IID_IAdviseSink;      // {0000010F-0000-0000-C000-000000000046}
extern const IID IID_IEnumSTATDATA;    // {00000105-0000-0000-C000-000000000046}

// ---- Interfaces ----
class IEnumFORMATETC : public IUnknown {
 public:
  virtual HRESULT Next(ULONG celt, FORMATETC* elt, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG celt) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumFORMATETC** enumerator) = 0;
};

class IMoniker;  // platform/ui/OleObj.h

// The advise sink of data objects and OLE objects, in its published order.
class IAdviseSink : public IUnknown {
 public:
  virtual void OnDataChange(FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual void OnViewChange(DWORD aspect, LONG index) = 0;
  virtual void OnRename(IMoniker* moniker) = 0;
  virtual void OnSave() = 0;
  virtual void OnClose() = 0;
};

struct STATDATA {
  FORMATETC formatetc;
  DWORD advf = 0;
  IAdviseSink* pAdvSink = nullptr;
  DWORD dwConnection = 0;
};

class IEnumSTATDATA : public IUnknown {
 public:
  virtual HRESULT Next(ULONG celt, STATDATA* elt, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG celt) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumSTATDATA** enumerator) = 0;
};

class IDataObject : public IUnknown {
 public:
  virtual HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual HRESULT QueryGetData(FORMATETC* format) = 0;
  virtual HRESULT GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) = 0;
  virtual HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) = 0;
  virtual HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) = 0;
  virtual HRESULT DAdvise(FORMATETC* format, DWORD advf, IAdviseSink* sink, DWORD* connection) = 0;
  virtual HRESULT DUnadvise(DWORD connection) = 0;
  virtual HRESULT EnumDAdvise(IEnumSTATDATA** enumerator) = 0;
};

class IDropSource : public IUnknown {
 public:
  virtual HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) = 0;
  virtual HRESULT GiveFeedback(DWORD effect) = 0;
};

class IDropTarget : public IUnknown {
 public:
  virtual HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) = 0;
  virtual HRESULT DragOver(DWORD keyState, POINTL pt, DWORD* effect) = 0;
  virtual HRESULT DragLeave() = 0;
  virtual HRESULT Drop(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) = 0;
};

// ---- Calls ----
// Frees what a medium holds (the global block, the stream's or storage's
// reference, a METAFILEPICT block with its picture, an enhanced metafile,
// or releases pUnkForRelease instead when set) and clears it.
void ReleaseStgMedium(STGMEDIUM* medium);
HRESULT RegisterDragDrop(HWND wnd, IDropTarget* target);
HRESULT RevokeDragDrop(HWND wnd);
HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD okEffects, DWORD* effect);

// ---- Start-up ----
HRESULT OleInitialize(void* Reserved = nullptr);
void OleUninitialize();
HRESULT CoInitialize(void* Reserved = nullptr);
void CoUninitialize();

