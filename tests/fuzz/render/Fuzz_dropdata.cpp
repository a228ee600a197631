// What other programs drop: toolkit targets and bytes made into formats,
// then read as the grid's drop target reads them (texts, rich text, the
// column, the DROPFILES list), every read within its block; and file lists
// of any bytes.
#include <cstring>

#include "gridlib/render/qyrdd.h"
#include "platform/ui/dragdrop/ExternalDrag.h"
#include "tests/fuzz/render/FuzzText.h"

namespace {

class Data : public TInterfacedImpl<IDataObject, &IID_IDataObject> {
 public:
  std::vector<std::pair<UINT, std::string>> Items;
  HRESULT GetData(FORMATETC* f, STGMEDIUM* m) override {
    *m = STGMEDIUM{};
    for (const auto& i : Items)
      if (i.first == f->cfFormat) {
        m->tymed = TYMED_HGLOBAL;
        m->hGlobal = GlobalAlloc(GMEM_MOVEABLE, i.second.size());
        if (!i.second.empty()) {
          std::memcpy(GlobalLock(m->hGlobal), i.second.data(), i.second.size());
          GlobalUnlock(m->hGlobal);
        }
        return S_OK;
      }
    return DV_E_FORMATETC;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
  HRESULT QueryGetData(FORMATETC*) override { return S_OK; }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC** e) override;
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
};

class Enum : public TInterfacedImpl<IEnumFORMATETC, &IID_IEnumFORMATETC> {
 public:
  std::vector<UINT> Formats;
  std::size_t At = 0;
  HRESULT Next(ULONG n, FORMATETC* e, ULONG* got) override {
    ULONG k = 0;
    while (k < n && At < Formats.size())
      e[k++] = FORMATETC{static_cast<CLIPFORMAT>(Formats[At++]), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    if (got) *got = k;
    return k == n ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG) override { return E_NOTIMPL; }
  HRESULT Reset() override {
    At = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumFORMATETC**) override { return E_NOTIMPL; }
};

HRESULT Data::EnumFormatEtc(DWORD, IEnumFORMATETC** e) {
  auto* en = new Enum;
  for (const auto& i : Items) en->Formats.push_back(i.first);
  en->AddRef();
  *e = en;
  return S_OK;
}

class Target : public TQYRDropTarget {
 protected:
  void DropFiles(TPoint, TStrings* F) override { fuzz::Check(F->Count() >= 0); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The bytes split at 0x1F bytes into target names and contents.
  static const char* names[] = {"text/uri-list", "text/plain", "text/plain;charset=utf-8", "UTF8_STRING",
                                "text/rtf", "text/richtext", "image/png"};
  std::vector<std::pair<std::string, std::string>> offered;
  std::string cur;
  std::size_t field = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0x1F) {
      offered.emplace_back(names[field % 7], cur);
      cur.clear();
      ++field;
    } else {
      cur.push_back(static_cast<char>(data[i]));
    }
  }
  offered.emplace_back(names[field % 7], cur);
  const ui::TExternalClipboard formats = ui::ExternalDropFormats(offered);

  TComPtr<Data> d(new Data);
  for (const auto& item : formats.Items)
    d->Items.emplace_back(item.Format ? item.Format : RegisterClipboardFormat(item.Name), item.Bytes);
  // The raw bytes as each format too: blocks without terminators.
  const std::string raw(reinterpret_cast<const char*>(data), size);
  for (UINT f : {CF_HDROP, CF_UNICODETEXT, RTFDropFormat(), ColumnDropFormat()}) d->Items.emplace_back(f, raw);
  SetAcceptRTFDrop(size % 2);
  TComPtr<Target> t(new Target);
  t->SetAcceptCols(size % 3 == 0);
  DWORD e = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  t->DragEnter(d.get(), 0, POINTL{}, &e);
  e = DROPEFFECT_COPY;
  t->Drop(d.get(), 0, POINTL{}, &e);

  auto* inspect = Create<TEnumFormats>(d.get());
  inspect->Text();
  inspect->RTF();
  inspect->Col();
  inspect->ReadFiles();
  inspect->Free();
  auto* files = Create<TStringList>();
  ReadDropFiles(data, size, files);
  for (Integer i = 0; i < files->Count(); ++i) fuzz::Check(!files->Strings(i).empty());
  files->Free();
  return 0;
}
