// The rich edit's container callback (IRichEditOleCallback), installed in
// the control's window when it is made. It gives every new object a
// storage of its own in memory, accepts every object and every data
// format, leaves drags alone and turns drops into the effect the keys ask
// for when the target allows it, and shows the rich edit's own pop-up menu
// (with the selected object's items) on a right click; it never hands the
// control a menu of its own. Everything else answers E_NOTIMPL.
//
// The callback keeps a plain pointer to its owner, which outlives it; an
// owner that is not a TqxCustomRichEdit gets no menu.
#pragma once

#include "platform/core/Components.h"
#include "platform/core/Interfaced.h"
#include "platform/ui/RichOle.h"

class TRichEditOleCallback : public TInterfacedImpl<IRichEditOleCallback, &IID_IRichEditOleCallback> {
 public:
  explicit TRichEditOleCallback(TComponent* AOwner) : FOwner(AOwner) {}

  HRESULT GetNewStorage(IStorage** lplpstg) override;
  HRESULT GetInPlaceContext(IOleInPlaceFrame** lplpFrame, IOleInPlaceUIWindow** lplpDoc,
                            OLEINPLACEFRAMEINFO* lpFrameInfo) override;
  HRESULT ShowContainerUI(BOOL fShow) override;
  HRESULT QueryInsertObject(CLSID* lpclsid, IStorage* lpstg, LONG cp) override;
  HRESULT DeleteObject(IOleObject* lpoleobj) override;
  HRESULT QueryAcceptData(IDataObject* lpdataobj, CLIPFORMAT* lpcfFormat, DWORD reco, BOOL fReally,
                          HGLOBAL hMetaPict) override;
  HRESULT ContextSensitiveHelp(BOOL fEnterMode) override;
  HRESULT GetClipboardData(CHARRANGE* lpchrg, DWORD reco, IDataObject** lplpdataobj) override;
  HRESULT GetDragDropEffect(BOOL fDrag, DWORD grfKeyState, DWORD* pdwEffect) override;
  HRESULT GetContextMenu(WORD seltype, IOleObject* lpoleobj, CHARRANGE* lpchrg, HMENU* lphmenu) override;

 private:
  TComponent* FOwner;
};
