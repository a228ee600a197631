/*
 * Wraps two rich edit OLE messages, copies texts into and out of the COM task allocator, and
 * switches an OLE object between showing its content and its icon by editing the object's cache.
 * qxOleSetDisplayAspect works in a fixed order: it adds a cache entry for the new aspect, stores
 * the icon picture, removes the old aspect's entries, and then, for content, asks the object to
 * update. The caller's Aspect variable is overwritten before any of this, so it holds the
 * requested aspect even when a later step fails.
 */
#include "source/windows/richtext/qxrichole.h"

#include <algorithm>

#include "platform/core/OleStorage.h"
#include "platform/ui/RichEdit.h"

bool qxRichEditGetOleInterface(HWND Window, IRichEditOle*& RichEditOle) {
  RichEditOle = nullptr;
  // EM_GETOLEINTERFACE writes the interface through the LPARAM pointer and returns nonzero on
  // success; clearing the pointer first leaves nullptr when the window does not answer.
  return SendMessageW(Window, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&RichEditOle)) != 0;
}

bool qxRichEditSetOleCallback(HWND Window, IRichEditOleCallback* Callback) {
  // The reference keeps the callback alive should the control drop the
  // one it had before taking it.
  if (Callback) Callback->AddRef();
  const bool taken = SendMessageW(Window, EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(Callback)) != 0;
  if (Callback) Callback->Release();
  return taken;
}

LPWSTR qxTaskString(const String& Text) {
  // One extra WCHAR holds the terminator, so "abc" takes 4 WCHARs, or 8 bytes.
  auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((Text.size() + 1) * sizeof(WCHAR)));
  if (!copy) return nullptr;
  std::copy(Text.begin(), Text.end(), copy);
  copy[Text.size()] = 0;
  return copy;
}

String qxTakeTaskString(LPWSTR Text) {
  if (!Text) return String();
  // The text is copied into the String before the block is freed, because the String constructor
  // reads from it.
  String copy(Text);
  CoTaskMemFree(Text);
  return copy;
}

namespace {

// Removes every cache entry of Aspect; the last failure, else S_OK.
HRESULT UncacheAspect(IOleCache* Cache, DWORD Aspect) {
  IEnumSTATDATA* entries = nullptr;
  HRESULT result = Cache->EnumCache(&entries);
  if (FAILED(result) || !entries) return FAILED(result) ? result : S_OK;
  // Connections are only collected here and uncached after the enumerator is released, so the
  // cache is not changed while it is being enumerated.
  std::vector<DWORD> gone;
  STATDATA entry{};
  ULONG fetched = 0;
  while (entries->Next(1, &entry, &fetched) == S_OK && fetched == 1) {
    if (entry.formatetc.dwAspect == Aspect) gone.push_back(entry.dwConnection);
    // Each STATDATA from Next carries its own reference on the advise sink, which the caller must
    // release.
    if (entry.pAdvSink) entry.pAdvSink->Release();
    entry = STATDATA{};
  }
  entries->Release();
  result = S_OK;
  for (DWORD connection : gone) {
    const HRESULT r = Cache->Uncache(connection);
    if (FAILED(r)) result = r;
  }
  return result;
}

}  // namespace

HRESULT qxOleSetDisplayAspect(IOleObject* Object, bool ToIcon, HGLOBAL IconPicture, DWORD& Aspect) {
  if (!Object) return E_POINTER;
  const DWORD newAspect = ToIcon ? DVASPECT_ICON : DVASPECT_CONTENT;
  const DWORD advice = ToIcon ? ADVF_NODATA : ADVF_PRIMEFIRST;
  const DWORD oldAspect = Aspect;
  // The caller's aspect changes at once, before any cache call that could fail.
  Aspect = newAspect;
  const bool changed = oldAspect != newAspect;
  HRESULT result = S_OK;
  // With content already shown and content asked for, the cache is left alone and only Update
  // below runs.
  if (changed || ToIcon) {
    IOleCache* cache = nullptr;
    result = Object->QueryInterface(IID_IOleCache, reinterpret_cast<void**>(&cache));
    if (FAILED(result) || !cache) return FAILED(result) ? result : E_NOINTERFACE;
    if (changed) {
      // The advice flags decide how the new entry is filled: ADVF_NODATA leaves the icon entry
      // empty for SetData below, while ADVF_PRIMEFIRST fills the content entry at once.
      FORMATETC format{0, nullptr, newAspect, -1, TYMED_NULL};
      DWORD connection = 0;
      const HRESULT r = cache->Cache(&format, advice, &connection);
      if (FAILED(r)) result = r;
    }
    if (ToIcon) {
      HGLOBAL icon = IconPicture;
      if (!icon) {
        CLSID clsid{};
        Object->GetUserClassID(&clsid);
        icon = OleGetIconOfClass(clsid, nullptr, TRUE);
      }
      FORMATETC format{CF_METAFILEPICT, nullptr, DVASPECT_ICON, -1, TYMED_MFPICT};
      STGMEDIUM medium{};
      medium.tymed = TYMED_MFPICT;
      medium.hMetaFilePict = icon;
      // SetData is called with fRelease FALSE, so the medium stays with this code; that is why a
      // picture made here is freed below while IconPicture is left to its owner.
      const HRESULT r = icon ? cache->SetData(&format, &medium, FALSE) : E_FAIL;
      if (FAILED(r)) result = r;
      if (icon && icon != IconPicture) FreeMetafilePict(icon);
    }
    if (changed) {
      // The old aspect's entries go only after the new one is cached and filled.
      const HRESULT r = UncacheAspect(cache, oldAspect);
      if (FAILED(r)) result = r;
    }
    cache->Release();
  }
  // Update runs only for content and only when every earlier step succeeded.
  if (!ToIcon && SUCCEEDED(result)) {
    const HRESULT r = Object->Update();
    if (FAILED(r)) result = r;
  }
  return result;
}
