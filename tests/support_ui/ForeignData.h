// A data object of another program, for the tests and fuzz targets of drops
// and clipboards. It offers formats with their bytes, each handed out on
// movable global memory (or, where an offer says so, as a stream: a medium
// the readers must pass over); it enumerates them unless NoEnumerator,
// answers QueryGetData for what it offers, fails every GetData with
// FailGetData, and supports nothing else. Header only, so that a fuzz target
// can use it without the test fixture.
//
//   TComPtr<testsupport::TForeignData> d = testsupport::Offering({{CF_UNICODETEXT, testsupport::Utf16Bytes(u"x")}});
//   target->Drop(d.get(), 0, POINTL{}, &effect);
#pragma once

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/OleStream.h"
#include "platform/ui/OleDrag.h"

namespace testsupport {

struct TOffer {
  UINT Format;
  std::string Bytes;
  DWORD Tymed = TYMED_HGLOBAL;
};

// The enumerator of the offers, at the time it was asked for.
class TForeignFormats : public TInterfacedImpl<IEnumFORMATETC, &IID_IEnumFORMATETC> {
 public:
  explicit TForeignFormats(std::vector<TOffer> Offers) : offers_(std::move(Offers)) {}
  HRESULT Next(ULONG n, FORMATETC* e, ULONG* fetched) override {
    ULONG k = 0;
    for (; k < n && at_ < offers_.size(); ++at_)
      e[k++] =
          FORMATETC{static_cast<CLIPFORMAT>(offers_[at_].Format), nullptr, DVASPECT_CONTENT, -1, offers_[at_].Tymed};
    if (fetched) *fetched = k;
    return k == n ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG) override { return E_NOTIMPL; }
  HRESULT Reset() override {
    at_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumFORMATETC**) override { return E_NOTIMPL; }

 private:
  std::vector<TOffer> offers_;
  std::size_t at_ = 0;
};

class TForeignData : public TInterfacedImpl<IDataObject, &IID_IDataObject> {
 public:
  std::vector<TOffer> Offers;
  bool NoEnumerator = false;
  bool FailGetData = false;

  HRESULT GetData(FORMATETC* f, STGMEDIUM* m) override {
    *m = STGMEDIUM{};
    if (FailGetData) return E_FAIL;
    const TOffer* o = Find(f);
    if (!o) return DV_E_FORMATETC;
    if (o->Tymed != TYMED_HGLOBAL) {
      IStream* s = nullptr;
      CreateStreamOnHGlobal(0, true, &s);
      m->tymed = TYMED_ISTREAM;
      m->pstm = s;
      return S_OK;
    }
    m->tymed = TYMED_HGLOBAL;
    m->hGlobal = GlobalAlloc(GMEM_MOVEABLE, o->Bytes.size());
    if (!o->Bytes.empty()) {
      std::memcpy(GlobalLock(m->hGlobal), o->Bytes.data(), o->Bytes.size());
      GlobalUnlock(m->hGlobal);
    }
    return S_OK;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
  HRESULT QueryGetData(FORMATETC* f) override { return Find(f) ? S_OK : DV_E_FORMATETC; }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC** e) override {
    *e = nullptr;
    if (NoEnumerator) return E_NOTIMPL;
    auto* en = new TForeignFormats(Offers);
    en->AddRef();
    *e = en;
    return S_OK;
  }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  const TOffer* Find(const FORMATETC* f) const {
    if (!f) return nullptr;
    for (const TOffer& o : Offers)
      if (o.Format == f->cfFormat) return &o;
    return nullptr;
  }
};

inline TComPtr<TForeignData> Offering(std::vector<TOffer> Offers) {
  TComPtr<TForeignData> d(new TForeignData);
  d->Offers = std::move(Offers);
  return d;
}

// A text as CF_UNICODETEXT carries it: UTF-16 with its terminating 0.
inline std::string Utf16Bytes(const String& Text) {
  return std::string(reinterpret_cast<const char*>(Text.c_str()), (Text.size() + 1) * sizeof(Char));
}

}  // namespace testsupport
