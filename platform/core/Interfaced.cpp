/*
 * QueryInterface returns whatever the virtual GetInterface yields for the IID, counting no
 * reference; the base GetInterface yields none.
 */
#include "platform/core/Interfaced.h"

IMPLEMENT_CLASS(TInterfacedObject, TObject)

IMPLEMENT_CLASS(TInterfacedPersistent, TPersistent)

HRESULT TInterfacedPersistent::QueryInterface(const IID& iid, void** object) {
  if (!object) return E_POINTER;
  *object = GetInterface(iid);
  return *object ? S_OK : E_NOINTERFACE;
}

void* TInterfacedPersistent::GetInterface(const IID&) { return nullptr; }
