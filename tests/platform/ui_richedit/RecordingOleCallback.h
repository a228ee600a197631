// An OLE callback for the rich edit's tests that records what the control
// asks it (one line per call: the method and what decides its answer),
// gives real storages, and answers as its fields say.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Interfaced.h"
#include "platform/ui/RichOle.h"

namespace richedittest {

// A callback that records what it is asked.
class TRecordingCallback : public TInterfacedImpl<IRichEditOleCallback, &IID_IRichEditOleCallback> {
 public:
  std::vector<std::string> Calls;
  HRESULT AcceptData = S_OK;
  HMENU Menu = 0;
  HRESULT GetNewStorage(IStorage** Storage) override {
    Calls.push_back("GetNewStorage");
    TComPtr<ILockBytes> bytes;
    if (CreateILockBytesOnHGlobal(0, true, bytes.put()) != S_OK) return E_OUTOFMEMORY;
    return StgCreateDocfileOnILockBytes(bytes.get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, Storage);
  }
  HRESULT GetInPlaceContext(IOleInPlaceFrame**, IOleInPlaceUIWindow**, OLEINPLACEFRAMEINFO*) override {
    return E_NOTIMPL;
  }
  HRESULT ShowContainerUI(BOOL) override { return E_NOTIMPL; }
  HRESULT QueryInsertObject(CLSID*, IStorage*, LONG Cp) override {
    Calls.push_back("QueryInsertObject " + std::to_string(Cp));
    return S_OK;
  }
  HRESULT DeleteObject(IOleObject*) override {
    Calls.push_back("DeleteObject");
    return S_OK;
  }
  HRESULT QueryAcceptData(IDataObject*, CLIPFORMAT* Format, DWORD Operation, BOOL Really, HGLOBAL) override {
    Calls.push_back("QueryAcceptData " + std::to_string(*Format == CF_UNICODETEXT ? 0 : 1) + " " +
                    std::to_string(Operation) + " " + std::to_string(Really));
    return AcceptData;
  }
  HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  HRESULT GetClipboardData(CHARRANGE*, DWORD, IDataObject**) override { return E_NOTIMPL; }
  HRESULT GetDragDropEffect(BOOL Drag, DWORD, DWORD*) override {
    Calls.push_back(Drag ? "GetDragDropEffect drag" : "GetDragDropEffect drop");
    return S_OK;
  }
  HRESULT GetContextMenu(WORD SelectionType, IOleObject* Object, CHARRANGE*, HMENU* MenuOut) override {
    Calls.push_back("GetContextMenu " + std::to_string(SelectionType) + (Object ? " object" : ""));
    *MenuOut = Menu;
    return S_OK;
  }
};

}  // namespace richedittest
