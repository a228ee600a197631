// The OLE user-interface dialogs a container calls: insert object and object
// properties, with their records, the information interfaces the properties
// sheet is driven by (IOleUIObjInfo, IOleUILinkInfo, in their published
// method order) and the IOF_, OPF_, VPF_, ELF_ and OLEUI_ values. Records
// holding pointers take this platform's native sizes: callers fill cbStruct
// (and the sheet header's dwSize) with sizeof.
//
// OleUIInsertObject(&record) checks the record (OLEUI_ERR_STRUCTURENULL,
// OLEUI_ERR_CBSTRUCT) and shows a modal window of the layer listing the
// object types this platform can create: there are none, so OK stays
// disabled and the dialog answers OLEUI_CANCEL however it is closed. A test
// (or a program embedding objects of its own) can take the dialog's place
// with SetOleUIInsertObjectHandler: the handler gets the record and its
// answer is returned as it stands (the window is not shown).
//
// OleUIObjectProperties(&record) checks the record (OLEUI_ERR_STRUCTURENULL,
// OLEUI_ERR_CBSTRUCT, OLEUI_OPERR_PROPSHEETNULL, OLEUI_OPERR_SUBPROPNULL for
// a missing page record or object information, OLEUI_OPERR_PROPSINVALID for
// OPF_OBJECTISLINK without link information) and shows a modal window of
// the layer: a sheet on a TPageControl with the pages General (type, size,
// location from IOleUIObjInfo::GetObjectInfo), View (content or icon from
// GetViewInfo, the icon picture drawn beside; the scale only without
// VPF_DISABLESCALE) and, with OPF_OBJECTISLINK, Link (source, update
// option and last update from IOleUILinkInfo; Open Source and Update Now
// call OpenLinkSource and UpdateLink at once, Break Link calls CancelLink
// and is disabled under ELF_DISABLECANCELLINK). The caption is the sheet
// header's pszCaption with "%s" replaced by the object's full type name.
// OK applies what changed: SetViewInfo when the display choice (or the
// scale) changed, SetLinkSource (validated) when the source text changed,
// SetLinkUpdateOptions when the update option changed, and answers OLEUI_OK;
// Cancel or closing the window answers OLEUI_CANCEL. Texts returned
// through the information interfaces are freed with CoTaskMemFree; the
// dialog's own texts (page names, labels, buttons) come from the
// platform's text table in the program's language.
#pragma once

#include <functional>

#include "platform/ui/OleObj.h"

// ---- Values ----
constexpr UINT OLEUI_FALSE = 0, OLEUI_SUCCESS = 1, OLEUI_OK = 1, OLEUI_CANCEL = 2;
constexpr UINT OLEUI_ERR_STANDARDMIN = 100, OLEUI_ERR_STRUCTURENULL = 101, OLEUI_ERR_STRUCTUREINVALID = 102,
               OLEUI_ERR_CBSTRUCT = 103, OLEUI_ERR_HWNDOWNERINVALID = 104, OLEUI_ERR_LPSZCAPTIONINVALID = 105,
               OLEUI_ERR_LPFNHOOKINVALID = 106, OLEUI_ERR_HINSTANCEINVALID = 107,
               OLEUI_ERR_LPSZTEMPLATEINVALID = 108, OLEUI_ERR_HRESOURCEINVALID = 109,
               OLEUI_ERR_FINDTEMPLATEFAILURE = 110, OLEUI_ERR_LOADTEMPLATEFAILURE = 111,
               OLEUI_ERR_DIALOGFAILURE = 112, OLEUI_ERR_LOCALMEMALLOC = 113, OLEUI_ERR_GLOBALMEMALLOC = 114,
               OLEUI_ERR_LOADSTRING = 115, OLEUI_ERR_OLEMEMALLOC = 116, OLEUI_ERR_STANDARDMAX = 117;
constexpr UINT OLEUI_OPERR_SUBPROPNULL = OLEUI_ERR_STANDARDMAX + 0,
               OLEUI_OPERR_SUBPROPINVALID = OLEUI_ERR_STANDARDMAX + 1,
               OLEUI_OPERR_PROPSHEETNULL = OLEUI_ERR_STANDARDMAX + 2,
               OLEUI_OPERR_PROPSHEETINVALID = OLEUI_ERR_STANDARDMAX + 3,
               OLEUI_OPERR_SUPPROP = OLEUI_ERR_STANDARDMAX + 4, OLEUI_OPERR_PROPSINVALID = OLEUI_ERR_STANDARDMAX + 5,
               OLEUI_OPERR_PAGESINCORRECT = OLEUI_ERR_STANDARDMAX + 6,
               OLEUI_OPERR_INVALIDPAGES = OLEUI_ERR_STANDARDMAX + 7,
               OLEUI_OPERR_NOTSUPPORTED = OLEUI_ERR_STANDARDMAX + 8,
               OLEUI_OPERR_DLGPROCNOTNULL = OLEUI_ERR_STANDARDMAX + 9,
               OLEUI_OPERR_LPARAMNOTZERO = OLEUI_ERR_STANDARDMAX + 10,
               OLEUI_OPERR_OBJINFOINVALID = OLEUI_ERR_STANDARDMAX + 15,
               OLEUI_OPERR_LINKINFOINVALID = OLEUI_ERR_STANDARDMAX + 16;

// The insert-object dialog's flags.
constexpr DWORD IOF_SHOWHELP = 0x00000001, IOF_SELECTCREATENEW = 0x00000002,
                IOF_SELECTCREATEFROMFILE = 0x00000004, IOF_CHECKLINK = 0x00000008,
                IOF_CHECKDISPLAYASICON = 0x00000010, IOF_CREATENEWOBJECT = 0x00000020,
                IOF_CREATEFILEOBJECT = 0x00000040, IOF_CREATELINKOBJECT = 0x00000080,
                IOF_DISABLELINK = 0x00000100, IOF_VERIFYSERVERSEXIST = 0x00000200,
                IOF_DISABLEDISPLAYASICON = 0x00000400, IOF_HIDECHANGEICON = 0x00000800,
                IOF_SHOWINSERTCONTROL = 0x00001000, IOF_SELECTCREATECONTROL = 0x00002000;
// The object-properties dialog's flags.
constexpr DWORD OPF_OBJECTISLINK = 0x00000001, OPF_NOFILLDEFAULT = 0x00000002, OPF_SHOWHELP = 0x00000004,
                OPF_DISABLECONVERT = 0x00000008;
// The view page's flags.
constexpr DWORD VPF_SELECTRELATIVE = 0x00000001, VPF_DISABLERELATIVE = 0x00000002, VPF_DISABLESCALE = 0x00000004;
// The link page's flags.
constexpr DWORD ELF_SHOWHELP = 0x00000001, ELF_DISABLEUPDATENOW = 0x00000002, ELF_DISABLEOPENSOURCE = 0x00000004,
                ELF_DISABLECHANGESOURCE = 0x00000008, ELF_DISABLECANCELLINK = 0x00000010;
// The property sheet header's flags (the dialog reads none of them).
constexpr DWORD PSH_DEFAULT = 0x00000000, PSH_PROPTITLE = 0x00000001, PSH_NOAPPLYNOW = 0x00000080,
                PSH_PROPSHEETPAGE = 0x00000008;

// The published headers give these two interfaces no identifiers; these are
// the platform's own, for QueryInterface on objects that implement them.
extern const IID IID_IOleUIObjInfo;
extern const IID IID_IOleUILinkInfo;

// ---- Interfaces ----
class IOleUIObjInfo : public IUnknown {
 public:
  virtual HRESULT GetObjectInfo(DWORD object, DWORD* objectSize, LPOLESTR* label, LPOLESTR* type,
                                LPOLESTR* shortType, LPOLESTR* location) = 0;
  virtual HRESULT GetConvertInfo(DWORD object, CLSID* classId, WORD* format, CLSID* convertDefaultClassId,
                                 CLSID** excludeClassIds, UINT* excludeCount) = 0;
  virtual HRESULT ConvertObject(DWORD object, const CLSID& newClassId) = 0;
  virtual HRESULT GetViewInfo(DWORD object, HGLOBAL* metaPict, DWORD* aspect, int* currentScale) = 0;
  virtual HRESULT SetViewInfo(DWORD object, HGLOBAL metaPict, DWORD aspect, int currentScale,
                              BOOL relativeToOrig) = 0;
};

// IOleUILinkContainer's methods, then GetLastUpdate.
class IOleUILinkInfo : public IUnknown {
 public:
  virtual DWORD GetNextLink(DWORD link) = 0;
  virtual HRESULT SetLinkUpdateOptions(DWORD link, DWORD updateOptions) = 0;
  virtual HRESULT GetLinkUpdateOptions(DWORD link, DWORD* updateOptions) = 0;
  virtual HRESULT SetLinkSource(DWORD link, LPOLESTR displayName, ULONG fileNameLength, ULONG* eaten,
                                BOOL validateSource) = 0;
  virtual HRESULT GetLinkSource(DWORD link, LPOLESTR* displayName, ULONG* fileNameLength,
                                LPOLESTR* fullLinkType, LPOLESTR* shortLinkType, BOOL* sourceAvailable,
                                BOOL* isSelected) = 0;
  virtual HRESULT OpenLinkSource(DWORD link) = 0;
  virtual HRESULT UpdateLink(DWORD link, BOOL errorMessage, BOOL reserved) = 0;
  virtual HRESULT CancelLink(DWORD link) = 0;
  virtual HRESULT GetLastUpdate(DWORD link, FILETIME* lastUpdate) = 0;
};

// ---- Records ----
using LPFNOLEUIHOOK = UINT (*)(HWND, UINT, WPARAM, LPARAM);

struct PROPSHEETPAGEW;
using HPROPSHEETPAGE = struct HPROPSHEETPAGE__*;

struct PROPSHEETHEADERW {
  DWORD dwSize = sizeof(PROPSHEETHEADERW);
  DWORD dwFlags = 0;
  HWND hwndParent = 0;
  HINSTANCE hInstance = 0;
  union {
    NativeUInt hIcon = 0;
    LPCWSTR pszIcon;
  };
  LPCWSTR pszCaption = nullptr;
  UINT nPages = 0;
  union {
    UINT nStartPage = 0;
    LPCWSTR pStartPage;
  };
  union {
    PROPSHEETPAGEW* ppsp = nullptr;
    HPROPSHEETPAGE* phpage;
  };
  int (*pfnCallback)(HWND, UINT, LPARAM) = nullptr;
};
using PROPSHEETHEADER = PROPSHEETHEADERW;

struct OLEUIINSERTOBJECTW {
  DWORD cbStruct = sizeof(OLEUIINSERTOBJECTW);
  DWORD dwFlags = 0;
  HWND hWndOwner = 0;
  LPCWSTR lpszCaption = nullptr;
  LPFNOLEUIHOOK lpfnHook = nullptr;
  LPARAM lCustData = 0;
  HINSTANCE hInstance = 0;
  LPCWSTR lpszTemplate = nullptr;
  NativeUInt hResource = 0;
  CLSID clsid;
  LPWSTR lpszFile = nullptr;
  UINT cchFile = 0;
  UINT cClsidExclude = 0;
  CLSID* lpClsidExclude = nullptr;
  IID iid;
  DWORD oleRender = 0;
  FORMATETC* lpFormatEtc = nullptr;
  IOleClientSite* lpIOleClientSite = nullptr;
  IStorage* lpIStorage = nullptr;
  void** ppvObj = nullptr;
  HRESULT sc = 0;
  HGLOBAL hMetaPict = 0;
};
using OLEUIINSERTOBJECT = OLEUIINSERTOBJECTW;

struct OLEUIOBJECTPROPSW;

struct OLEUIGNRLPROPSW {
  DWORD cbStruct = sizeof(OLEUIGNRLPROPSW);
  DWORD dwFlags = 0;
  DWORD dwReserved1[2] = {0, 0};
  LPFNOLEUIHOOK lpfnHook = nullptr;
  LPARAM lCustData = 0;
  DWORD dwReserved2[3] = {0, 0, 0};
  OLEUIOBJECTPROPSW* lpOP = nullptr;
};

struct OLEUIVIEWPROPSW {
  DWORD cbStruct = sizeof(OLEUIVIEWPROPSW);
  DWORD dwFlags = 0;
  DWORD dwReserved1[2] = {0, 0};
  LPFNOLEUIHOOK lpfnHook = nullptr;
  LPARAM lCustData = 0;
  DWORD dwReserved2[3] = {0, 0, 0};
  OLEUIOBJECTPROPSW* lpOP = nullptr;
  int nScaleMin = 0;
  int nScaleMax = 0;
};

struct OLEUILINKPROPSW {
  DWORD cbStruct = sizeof(OLEUILINKPROPSW);
  DWORD dwFlags = 0;
  DWORD dwReserved1[2] = {0, 0};
  LPFNOLEUIHOOK lpfnHook = nullptr;
  LPARAM lCustData = 0;
  DWORD dwReserved2[3] = {0, 0, 0};
  OLEUIOBJECTPROPSW* lpOP = nullptr;
};

struct OLEUIOBJECTPROPSW {
  DWORD cbStruct = sizeof(OLEUIOBJECTPROPSW);
  DWORD dwFlags = 0;
  PROPSHEETHEADERW* lpPS = nullptr;
  DWORD dwObject = 0;
  IOleUIObjInfo* lpObjInfo = nullptr;
  DWORD dwLink = 0;
  IOleUILinkInfo* lpLinkInfo = nullptr;
  OLEUIGNRLPROPSW* lpGP = nullptr;
  OLEUIVIEWPROPSW* lpVP = nullptr;
  OLEUILINKPROPSW* lpLP = nullptr;
};
using OLEUIOBJECTPROPS = OLEUIOBJECTPROPSW;
using OLEUIGNRLPROPS = OLEUIGNRLPROPSW;
using OLEUIVIEWPROPS = OLEUIVIEWPROPSW;
using OLEUILINKPROPS = OLEUILINKPROPSW;

// ---- Calls ----
UINT OleUIInsertObjectW(OLEUIINSERTOBJECTW* record);
inline UINT OleUIInsertObject(OLEUIINSERTOBJECTW* record) { return OleUIInsertObjectW(record); }
UINT OleUIObjectPropertiesW(OLEUIOBJECTPROPSW* record);
inline UINT OleUIObjectProperties(OLEUIOBJECTPROPSW* record) { return OleUIObjectPropertiesW(record); }

// Takes the insert dialog's place while set (nil restores the dialog).
using TOleUIInsertObjectHandler = std::function<UINT(OLEUIINSERTOBJECTW&)>;
void SetOleUIInsertObjectHandler(TOleUIInsertObjectHandler handler);
