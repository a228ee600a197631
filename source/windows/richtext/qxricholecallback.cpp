/*
 * Implements the rich edit's container callback, which the control calls for storage, drop effects
 * and context menus. GetNewStorage backs every object with a compound file held in memory.
 * GetDragDropEffect maps the Ctrl and Shift keys to an effect. GetContextMenu shows the owner's
 * pop-up menu itself and always hands the control no menu. CreateOleCallback and
 * ReleaseOleCallback bracket the lifetime of the one reference the owner holds.
 */
#include "source/windows/richtext/qxricholecallback.h"

#include "platform/core/SysRoutines.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Windows.h"
#include "source/windows/richtext/qxriched.h"
#include "source/windows/richtext/qxrichedInternal.h"

HRESULT TRichEditOleCallback::GetNewStorage(IStorage** lplpstg) {
  if (!lplpstg) return E_POINTER;
  *lplpstg = nullptr;
  ILockBytes* bytes = nullptr;
  // A zero HGLOBAL makes the call allocate a new growable block, and TRUE frees that block when
  // the last reference to the lock bytes goes.
  if (FAILED(CreateILockBytesOnHGlobal(0, TRUE, &bytes)) || !bytes) return E_OUTOFMEMORY;
  IStorage* storage = nullptr;
  const HRESULT made =
      StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage);
  // The storage holds its own reference to the bytes; the memory goes with it.
  bytes->Release();
  // Any failure to create the compound file is reported as E_OUTOFMEMORY.
  if (FAILED(made) || !storage) return E_OUTOFMEMORY;
  *lplpstg = storage;
  return S_OK;
}

HRESULT TRichEditOleCallback::GetInPlaceContext(IOleInPlaceFrame** lplpFrame, IOleInPlaceUIWindow** lplpDoc,
                                                OLEINPLACEFRAMEINFO*) {
  if (lplpFrame) *lplpFrame = nullptr;
  if (lplpDoc) *lplpDoc = nullptr;
  // Both out pointers are cleared before refusing, as COM expects of a failing call.
  return E_NOTIMPL;
}

HRESULT TRichEditOleCallback::ShowContainerUI(BOOL) { return E_NOTIMPL; }

// Returning S_OK accepts every insertion, and the next method likewise accepts every deletion.
HRESULT TRichEditOleCallback::QueryInsertObject(CLSID*, IStorage*, LONG) { return S_OK; }

HRESULT TRichEditOleCallback::DeleteObject(IOleObject*) { return S_OK; }

HRESULT TRichEditOleCallback::QueryAcceptData(IDataObject*, CLIPFORMAT*, DWORD, BOOL, HGLOBAL) { return S_OK; }

HRESULT TRichEditOleCallback::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

HRESULT TRichEditOleCallback::GetClipboardData(CHARRANGE*, DWORD, IDataObject** lplpdataobj) {
  if (lplpdataobj) *lplpdataobj = nullptr;
  return E_NOTIMPL;
}

HRESULT TRichEditOleCallback::GetDragDropEffect(BOOL fDrag, DWORD grfKeyState, DWORD* pdwEffect) {
  if (!pdwEffect) return E_POINTER;
  // When the drag starts in this control, the effect the control proposed comes back unchanged.
  if (fDrag) return S_OK;
  const bool control = (grfKeyState & MK_CONTROL) != 0, shift = (grfKeyState & MK_SHIFT) != 0;
  // Ctrl+Shift asks for link, Ctrl alone for copy, and anything else for move; with Ctrl held and
  // COPY|MOVE offered the result is COPY, while with only MOVE offered it stays MOVE.
  const DWORD wanted = control && shift ? DROPEFFECT_LINK : control ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
  // An effect the source does not offer is not forced: the offer stands.
  if (*pdwEffect & wanted) *pdwEffect = wanted;
  return S_OK;
}

HRESULT TRichEditOleCallback::GetContextMenu(WORD, IOleObject*, CHARRANGE*, HMENU* lphmenu) {
  if (lphmenu) *lphmenu = 0;
  auto* edit = dynamic_cast<TqxCustomRichEdit*>(FOwner);
  // Nothing is shown when the owner is not a TqxCustomRichEdit, when BeforePopup declines, or when
  // the edit has no pop-up menu.
  if (!edit || !qxrichtext::TRichEditCompanions::BeforePopup(*edit) || !edit->PopupMenu()) return S_OK;
  POINT at{};
  // The menu opens at the mouse cursor's screen position.
  GetCursorPos(&at);
  TPopupMenu* menu = edit->PopupMenu();
  // From Windows 2000 on the rich edit adds the object's items first.
  if (Win32MajorVersion() >= 5) menu = static_cast<TControl*>(edit)->GetPopupMenu();
  if (menu) menu->Popup(at.X, at.Y);
  // ClearBeforePopup is paired with the BeforePopup call above once the menu has been shown.
  qxrichtext::TRichEditCompanions::ClearBeforePopup(*edit);
  return S_OK;
}

namespace qxrichtext {

IRichEditOleCallback* CreateOleCallback(TqxCustomRichEdit* Owner) {
  auto* callback = new TRichEditOleCallback(Owner);
  // The caller receives the one reference taken here, and ReleaseOleCallback drops it.
  callback->AddRef();
  return callback;
}

// Both pointers are set to nullptr, so a second call does nothing.
void ReleaseOleCallback(IOleObject*& SelObject, IRichEditOleCallback*& Callback) {
  // The selected object's reference goes with the control's other OLE ones.
  if (SelObject) {
    SelObject->Release();
    SelObject = nullptr;
  }
  if (Callback) {
    Callback->Release();
    Callback = nullptr;
  }
}

}  // namespace qxrichtext
