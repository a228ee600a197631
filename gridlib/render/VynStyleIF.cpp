/*
 * Answers interface queries for the style components and registers TZUVStyle's value names;
 * QueryInterface hands out the component's IZUVStyle pointer for IZUVStyle or IUnknown requests
 * and refuses every other interface.
 */
#include "gridlib/render/VynStyleIF.h"

IMPLEMENT_ENUM_INFO(TZUVStyle, u"tsOffice2003Blue", u"tsOffice2003Silver", u"tsOffice2003Olive",
                    u"tsOffice2003Classic", u"tsOffice2007Luna", u"tsOffice2007Obsidian", u"tsWindowsXP",
                    u"tsWhidbey", u"tsCustom", u"tsOffice2007Silver", u"tsWindowsVista", u"tsWindows7",
                    u"tsTerminal")

HRESULT TZUVStyleSupport::QueryInterface(const IID& iid, void** object) {
  if (!object) return E_POINTER;
  // IUnknown gets the same IZUVStyle pointer because IZUVStyle derives from IUnknown, so both
  // requests yield one identity.
  if (iid == IID_IZUVStyle || iid == IID_IUnknown) {
    *object = static_cast<IZUVStyle*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}
