// What the object-properties dialog asks about the rich edit's selected
// object. TqxOleUIObjInfo answers the General and View pages: the object's
// type names, its location (the rich edit's Title and the application's
// title joined by " - ", or the application's title alone when Title is
// blank), an unknown size, and the view as content or icon, switching the
// object's cached presentation when the user changes it. TqxOleUILinkInfo
// answers the Link page for a linked object: the one link is the rich edit
// itself; update options, source and update go to the object's IOleLink.
// Refused there: a source set without validation ("Cannot link to an
// invalid source.", E_FAIL) and breaking the link ("Break link operation is
// not supported.", E_NOTIMPL), both shown in a box captioned "Link
// Properties". Other failures of the link are shown in the application's
// error box and reported to the dialog as success.
//
// Texts handed out are allocated with CoTaskMemAlloc (the dialog frees
// them); texts received from the object are freed after copying. Each
// object keeps its own copy of the object record, holding its own
// references to the record's interfaces, and a plain pointer to the rich
// edit, which outlives it. TqxOleUILinkInfo's constructor raises the OLE
// error when the object is not a link (has no IOleLink).
#pragma once

#include "platform/core/Interfaced.h"
#include "platform/ui/OleDlg.h"
#include "platform/ui/RichOle.h"

class TqxCustomRichEdit;

// One copy of an object record that holds its own references to the
// object, storage and client site, released with it.
class TqxHeldReObject {
 public:
  explicit TqxHeldReObject(const REOBJECT& Source);
  ~TqxHeldReObject();
  TqxHeldReObject(const TqxHeldReObject&) = delete;
  TqxHeldReObject& operator=(const TqxHeldReObject&) = delete;
  REOBJECT& operator*() { return record_; }
  REOBJECT* operator->() { return &record_; }

 private:
  REOBJECT record_;
};

class TqxOleUIObjInfo : public TInterfacedImpl<IOleUIObjInfo, &IID_IOleUIObjInfo> {
 public:
  TqxOleUIObjInfo(TqxCustomRichEdit* RichEdit, const REOBJECT& ReObject);

  HRESULT GetObjectInfo(DWORD dwObject, DWORD* lpdwObjSize, LPWSTR* lplpszLabel, LPWSTR* lplpszType,
                        LPWSTR* lplpszShortType, LPWSTR* lplpszLocation) override;
  HRESULT GetConvertInfo(DWORD dwObject, CLSID* lpClassID, WORD* lpwFormat, CLSID* lpConvertDefaultClassID,
                         CLSID** lplpClsidExclude, UINT* lpcClsidExclude) override;
  HRESULT ConvertObject(DWORD dwObject, const CLSID& clsidNew) override;
  HRESULT GetViewInfo(DWORD dwObject, HGLOBAL* phMetaPict, DWORD* pdvAspect, int* pnCurrentScale) override;
  HRESULT SetViewInfo(DWORD dwObject, HGLOBAL hMetaPict, DWORD dvAspect, int nCurrentScale,
                      BOOL bRelativeToOrig) override;

 private:
  TqxCustomRichEdit* FRichEdit;
  TqxHeldReObject FReObject;
};

class TqxOleUILinkInfo : public TInterfacedImpl<IOleUILinkInfo, &IID_IOleUILinkInfo> {
 public:
  TqxOleUILinkInfo(TqxCustomRichEdit* RichEdit, const REOBJECT& ReObject);
  ~TqxOleUILinkInfo() override;

  DWORD GetNextLink(DWORD dwLink) override;
  HRESULT SetLinkUpdateOptions(DWORD dwLink, DWORD dwUpdateOpt) override;
  HRESULT GetLinkUpdateOptions(DWORD dwLink, DWORD* lpdwUpdateOpt) override;
  HRESULT SetLinkSource(DWORD dwLink, LPWSTR lpszDisplayName, ULONG lenFileName, ULONG* pchEaten,
                        BOOL fValidateSource) override;
  HRESULT GetLinkSource(DWORD dwLink, LPWSTR* lplpszDisplayName, ULONG* lplenFileName, LPWSTR* lplpszFullLinkType,
                        LPWSTR* lplpszShortLinkType, BOOL* lpfSourceAvailable, BOOL* lpfIsSelected) override;
  HRESULT OpenLinkSource(DWORD dwLink) override;
  HRESULT UpdateLink(DWORD dwLink, BOOL fErrorMessage, BOOL fReserved) override;
  HRESULT CancelLink(DWORD dwLink) override;
  HRESULT GetLastUpdate(DWORD dwLink, FILETIME* lpLastUpdate) override;

 private:
  TqxHeldReObject FReObject;
  TqxCustomRichEdit* FRichEdit;
  IOleLink* FOleLink = nullptr;
};
