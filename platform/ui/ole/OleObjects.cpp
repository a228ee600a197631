// The OLE shapes' identifiers, the static object that serves pictures and
// kept object data, and the generic object icon.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

#include "platform/core/ComEnum.h"
#include "platform/core/PlatformTexts.h"
#include "platform/graphics/codecs/Codecs.h"
#include "platform/ui/OleDlg.h"
#include "platform/ui/RichOle.h"

const IID IID_IOleObject{0x00000112, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IOleClientSite{0x00000118, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IOleCache{0x0000011E, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IEnumOLEVERB{0x00000104, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IOleLink{0x0000011D, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IMoniker{0x0000000F, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IEnumMoniker{0x00000102, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const CLSID CLSID_NULL{};
const IID IID_IRichEditOle{0x00020D00, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IRichEditOleCallback{0x00020D03, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// The platform's own (see OleDlg.h).
const IID IID_IOleUIObjInfo{0x6A5B1E10, 0x3C2D, 0x4F1E, {0x9B, 0x7A, 0x46, 0x65, 0x72, 0x72, 0x6F, 0x01}};
const IID IID_IOleUILinkInfo{0x6A5B1E11, 0x3C2D, 0x4F1E, {0x9B, 0x7A, 0x46, 0x65, 0x72, 0x72, 0x6F, 0x02}};

namespace {

// A copy of a METAFILEPICT block with its own picture; 0 when it is none.
HGLOBAL CopyMetafilePict(HGLOBAL pict) {
  auto* m = pict ? static_cast<METAFILEPICT*>(GlobalLock(pict)) : nullptr;
  if (!m) return 0;
  METAFILEPICT copy = *m;
  GlobalUnlock(pict);
  copy.hMF = CopyMetaFileW(copy.hMF, nullptr);
  if (!copy.hMF) return 0;
  HGLOBAL out = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
  auto* o = out ? static_cast<METAFILEPICT*>(GlobalLock(out)) : nullptr;
  if (!o) {
    DeleteMetaFile(copy.hMF);
    if (out) GlobalFree(out);
    return 0;
  }
  *o = copy;
  GlobalUnlock(out);
  return out;
}

// Records a drawing of width x height pixels (at the screen's resolution)
// into a new METAFILEPICT block.
template <class DrawFn>
HGLOBAL RecordMetafilePict(Integer width, Integer height, DrawFn draw) {
  HDC dc = CreateMetaFileW(nullptr);
  if (!dc) return 0;
  // The resolution is read from the recording DC before drawing so that the pixel size can be
  // turned into the METAFILEPICT's extents once the recording is closed.
  const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
  draw(dc);
  HMETAFILE mf = CloseMetaFile(dc);
  if (!mf) return 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
  auto* m = block ? static_cast<METAFILEPICT*>(GlobalLock(block)) : nullptr;
  if (!m) {
    DeleteMetaFile(mf);
    if (block) GlobalFree(block);
    return 0;
  }
  m->mm = MM_ANISOTROPIC;
  // In MM_ANISOTROPIC the extents are in hundredths of a millimetre, so the pixel count times 2540
  // is divided by the dpi. For example, 32 pixels at 96 dpi gives 32*2540/96 = 846.67, rounded to
  // 847. A device that reports 0 dpi falls back to 96.
  m->xExt = static_cast<LONG>(std::lround(width * 2540.0 / (dpiX > 0 ? dpiX : 96)));
  m->yExt = static_cast<LONG>(std::lround(height * 2540.0 / (dpiY > 0 ? dpiY : 96)));
  m->hMF = mf;
  GlobalUnlock(block);
  return block;
}

// Outlines the rectangle with the stock black pen and a hollow brush, then puts back the DC's
// previous pen and brush. Draw uses it when there is no picture to show.
void DrawFrame(HDC dc, const RECT& r) {
  HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
  HGDIOBJ brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, r.Left, r.Top, r.Right, r.Bottom);
  SelectObject(dc, pen);
  SelectObject(dc, brush);
}

using StatDataEnum = TListEnumerator<IEnumSTATDATA, &IID_IEnumSTATDATA, STATDATA>;

// ---- The static object ----

class StaticObject final : public IOleObject, public IOleCache, public IDataObject {
 public:
  // The goal size comes in twips and becomes the content extent straight away, so
  // GetExtent(DVASPECT_CONTENT) has an answer before any SetExtent.
  explicit StaticObject(TStaticObjectData data) : data_(std::move(data)) {
    SetGoalExtent(data_.GoalWidthTwips, data_.GoalHeightTwips);
  }

  // StaticOleObjectData reads this after its dynamic_cast succeeds.
  const TStaticObjectData& Data() const { return data_; }

  // -- IUnknown
  HRESULT QueryInterface(const IID& iid, void** object) override {
    if (!object) return E_POINTER;
    // IUnknown resolves to the IOleObject base, so every IUnknown query returns the same pointer,
    // as COM identity requires.
    if (iid == IID_IUnknown || iid == IID_IOleObject) *object = static_cast<IOleObject*>(this);
    else if (iid == IID_IOleCache) *object = static_cast<IOleCache*>(this);
    else if (iid == IID_IDataObject) *object = static_cast<IDataObject*>(this);
    else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  // refs_ starts at 1, so the creator owns the first reference. The count is atomic so concurrent
  // AddRef and Release calls are not lost.
  Cardinal AddRef() override { return ++refs_; }
  Cardinal Release() override {
    Cardinal left = --refs_;
    // The last Release deletes the object. The destructor is private, so this is the only way the
    // object ends.
    if (!left) delete this;
    return left;
  }

  // -- IOleObject
  HRESULT SetClientSite(IOleClientSite* site) override {
    // The new site is AddRef'd before the old one is released, so passing the current site again
    // never drops its count to zero in between.
    if (site) site->AddRef();
    if (site_) site_->Release();
    site_ = site;
    return S_OK;
  }
  HRESULT GetClientSite(IOleClientSite** site) override {
    if (!site) return E_POINTER;
    *site = site_;
    // The caller gets its own reference. With no site it receives null and still gets S_OK.
    if (site_) site_->AddRef();
    return S_OK;
  }
  HRESULT SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  HRESULT Close(DWORD) override { return S_OK; }
  HRESULT SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
  HRESULT GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
  }
  HRESULT InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  HRESULT GetClipboardData(DWORD, IDataObject** data) override {
    if (data) *data = nullptr;
    return E_NOTIMPL;
  }
  // Nothing to open or show: a static object has no verbs at all.
  HRESULT DoVerb(LONG, MSG*, IOleClientSite*, LONG, HWND, const RECT*) override { return OLEOBJ_E_NOVERBS; }
  HRESULT EnumVerbs(IEnumOLEVERB** verbs) override {
    if (verbs) *verbs = nullptr;
    return OLEOBJ_E_NOVERBS;
  }
  HRESULT Update() override { return S_OK; }
  HRESULT IsUpToDate() override { return S_OK; }
  HRESULT GetUserClassID(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = CLSID_NULL;
    return S_OK;
  }
  HRESULT GetUserType(DWORD form, LPOLESTR* userType) override {
    if (!userType) return E_POINTER;
    *userType = nullptr;
    // Forms outside the USERCLASSTYPE range are refused. Every valid form gets the same string
    // from UserType.
    if (form < USERCLASSTYPE_FULL || form > USERCLASSTYPE_APPNAME) return E_INVALIDARG;
    *userType = CoTaskMemString(UserType());
    return *userType ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT SetExtent(DWORD aspect, SIZEL* size) override {
    if (!size) return E_POINTER;
    // Only the content aspect takes a size here. Other aspects report the size of their cached
    // picture instead.
    if (aspect != DVASPECT_CONTENT) return E_FAIL;
    extent_ = *size;
    return S_OK;
  }
  HRESULT GetExtent(DWORD aspect, SIZEL* size) override {
    if (!size) return E_POINTER;
    if (aspect == DVASPECT_CONTENT) {
      *size = extent_;
      return S_OK;
    }
    // For any other aspect, the first cache entry of that aspect whose picture locks supplies the
    // METAFILEPICT extents. Entries without a picture are skipped.
    for (const Entry& e : cache_) {
      if (e.format.dwAspect != aspect || !e.pict) continue;
      auto* m = static_cast<METAFILEPICT*>(GlobalLock(e.pict));
      if (!m) continue;
      *size = SIZEL{m->xExt, m->yExt};
      GlobalUnlock(e.pict);
      return S_OK;
    }
    return OLE_E_BLANK;
  }
  HRESULT Advise(IAdviseSink* sink, DWORD* connection) override {
    if (!sink || !connection) return E_POINTER;
    sink->AddRef();
    // Connection numbers start at 1 and only grow, so 0 never names a sink. Each sink stays
    // referenced until Unadvise or destruction.
    sinks_.push_back({++lastSink_, sink});
    *connection = lastSink_;
    return S_OK;
  }
  HRESULT Unadvise(DWORD connection) override {
    for (auto it = sinks_.begin(); it != sinks_.end(); ++it) {
      if (it->first != connection) continue;
      it->second->Release();
      sinks_.erase(it);
      return S_OK;
    }
    return OLE_E_NOCONNECTION;
  }
  HRESULT EnumAdvise(IEnumSTATDATA** advise) override {
    if (advise) *advise = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetMiscStatus(DWORD, DWORD* status) override {
    if (!status) return E_POINTER;
    *status = OLEMISC_STATIC;
    return S_OK;
  }
  HRESULT SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

  // -- IOleCache
  HRESULT Cache(FORMATETC* format, DWORD advf, DWORD* connection) override {
    if (!format || !connection) return E_POINTER;
    *connection = 0;
    // A repeated aspect and clipboard-format pair gets back the existing connection with
    // CACHE_S_SAMECACHE. Nothing is added, and the new advf is ignored.
    for (const Entry& e : cache_) {
      if (e.format.dwAspect == format->dwAspect && e.format.cfFormat == format->cfFormat) {
        *connection = e.connection;
        return CACHE_S_SAMECACHE;
      }
    }
    Entry e;
    e.connection = ++lastConnection_;
    e.format = *format;
    e.format.ptd = nullptr;  // no target devices here
    e.advf = advf;
    cache_.push_back(e);
    *connection = e.connection;
    return S_OK;
  }
  HRESULT Uncache(DWORD connection) override {
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
      if (it->connection != connection) continue;
      // The entry owns its picture, so the picture is freed before the entry is erased.
      if (it->pict) FreeMetafilePict(it->pict);
      cache_.erase(it);
      return S_OK;
    }
    return OLE_E_NOCONNECTION;
  }
  HRESULT EnumCache(IEnumSTATDATA** enumerator) override {
    if (!enumerator) return E_POINTER;
    // The enumerator gets a snapshot of the cache, so later Cache or Uncache calls do not change
    // what it lists.
    std::vector<STATDATA> items;
    for (const Entry& e : cache_) {
      STATDATA s;
      s.formatetc = e.format;
      s.advf = e.advf;
      s.dwConnection = e.connection;
      items.push_back(s);
    }
    *enumerator = MakeListEnumerator<StatDataEnum>(std::move(items));
    return S_OK;
  }
  HRESULT InitCache(IDataObject*) override { return E_NOTIMPL; }
  // The cache's SetData, which IDataObject's (same shape) shares: a
  // picture for a cached aspect.
  HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override {
    if (!format || !medium) return E_POINTER;
    // Only a METAFILEPICT carried in an MFPICT medium is accepted.
    if (format->cfFormat != CF_METAFILEPICT || medium->tymed != TYMED_MFPICT || !medium->hMetaFilePict)
      return DV_E_FORMATETC;
    Entry* entry = nullptr;
    // An entry matches when its aspect is the same and its format is CF_METAFILEPICT or 0. The
    // loop does not stop, so when several match, the last one takes the picture.
    for (Entry& e : cache_)
      if (e.format.dwAspect == format->dwAspect && (e.format.cfFormat == CF_METAFILEPICT || e.format.cfFormat == 0))
        entry = &e;
    // A picture for an aspect that was never cached is refused, so Cache has to come first.
    if (!entry) return OLE_E_BLANK;
    // With release set, the caller's block is kept as it is. Otherwise it is deep-copied, so the
    // caller still owns and frees its own block.
    HGLOBAL pict = release ? medium->hMetaFilePict : CopyMetafilePict(medium->hMetaFilePict);
    if (!pict) return E_OUTOFMEMORY;
    if (entry->pict) FreeMetafilePict(entry->pict);
    entry->pict = pict;
    // Ownership has moved here, so the medium is emptied. A later ReleaseStgMedium by the caller
    // then has nothing to free.
    if (release) {
      medium->tymed = TYMED_NULL;
      medium->hGlobal = 0;
    }
    return S_OK;
  }

  // -- IDataObject
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (!format || !medium) return E_POINTER;
    *medium = STGMEDIUM{};
    if (HRESULT hr = QueryGetData(format); hr != S_OK) return hr;
    // The content picture is re-rendered from the decoded bytes on each call. Other aspects hand
    // out a copy, so the caller's ReleaseStgMedium never frees the cache's own block.
    HGLOBAL pict = format->dwAspect == DVASPECT_CONTENT ? ContentPicture() : CopyMetafilePict(CachedPicture(format->dwAspect));
    if (!pict) return E_OUTOFMEMORY;
    medium->tymed = TYMED_MFPICT;
    medium->hMetaFilePict = pict;
    return S_OK;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC* format) override {
    if (!format) return E_POINTER;
    if (format->cfFormat != CF_METAFILEPICT) return DV_E_FORMATETC;
    // tymed is a bit mask, so it only has to include TYMED_MFPICT among the media it accepts.
    if (!(format->tymed & TYMED_MFPICT)) return DV_E_TYMED;
    if (format->dwAspect == DVASPECT_CONTENT) return S_OK;
    // Aspects other than content are available only after SetData has stored a picture for them.
    return CachedPicture(format->dwAspect) ? S_OK : OLE_E_BLANK;
  }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    if (out) out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC** enumerator) override {
    if (enumerator) *enumerator = nullptr;
    return E_NOTIMPL;
  }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA** enumerator) override {
    if (enumerator) *enumerator = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
  }

  // -- Drawing
  void Draw(DWORD aspect, HDC dc, const RECT& rect) {
    // Aspects other than content draw their cached metafile stretched to the rectangle. If none is
    // stored or it fails to lock, they draw a frame.
    if (aspect != DVASPECT_CONTENT) {
      HGLOBAL pict = CachedPicture(aspect);
      auto* m = pict ? static_cast<METAFILEPICT*>(GlobalLock(pict)) : nullptr;
      if (m) {
        DrawMetafilePict(dc, *m, rect);
        GlobalUnlock(pict);
      } else {
        DrawFrame(dc, rect);
      }
      return;
    }
    // Content draws the decoded pixels. Metafile bytes, or bytes that do not decode, leave only a
    // frame.
    const codecs::Image* image = Decoded();
    if (!image) {
      DrawFrame(dc, rect);
      return;
    }
    BITMAPINFO bmi{};
    bmi.bmiHeader.biWidth = image->Width;
    // A negative height makes the DIB top-down, so the first row of Pixels lands at the top of the
    // rectangle.
    bmi.bmiHeader.biHeight = -image->Height;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    // HALFTONE smooths the scaling, and the previous stretch mode is restored afterwards.
    const int oldMode = SetStretchBltMode(dc, HALFTONE);
    StretchDIBits(dc, rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top, 0, 0, image->Width,
                  image->Height, image->Pixels.data(), &bmi, DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(dc, oldMode);
  }

 private:
  struct Entry {
    DWORD connection = 0;
    FORMATETC format;
    DWORD advf = 0;
    HGLOBAL pict = 0;  // a METAFILEPICT block once SetData stored one
  };

  // Only Release reaches this destructor. It frees every cached picture, then releases each advise
  // sink and the client site.
  ~StaticObject() override {
    for (Entry& e : cache_)
      if (e.pict) FreeMetafilePict(e.pict);
    for (auto& s : sinks_) s.second->Release();
    if (site_) site_->Release();
  }

  void SetGoalExtent(Integer widthTwips, Integer heightTwips) {
    // One twip is 1/1440 inch, which is 2540/1440 = 127/72 hundredths of a millimetre. For
    // example, 1440 twips becomes 2540.
    extent_ = SIZEL{static_cast<LONG>(std::lround(widthTwips * 127.0 / 72.0)),
                    static_cast<LONG>(std::lround(heightTwips * 127.0 / 72.0))};
  }

  String UserType() const {
    // The four picture kinds get fixed descriptions. An Object returns the class name stored with
    // it.
    switch (data_.Kind) {
      case TStaticObjectKind::Dib: return u"Picture (Device Independent Bitmap)";
      case TStaticObjectKind::Png: return u"Picture (PNG)";
      case TStaticObjectKind::Jpeg: return u"Picture (JPEG)";
      case TStaticObjectKind::Metafile: return u"Picture (Metafile)";
      case TStaticObjectKind::Object: break;
    }
    return data_.ClassName;
  }

  HGLOBAL CachedPicture(DWORD aspect) const {
    // The handle returned here stays owned by the cache, so callers that hand it out copy it
    // first.
    for (const Entry& e : cache_)
      if (e.format.dwAspect == aspect && e.pict) return e.pict;
    return 0;
  }

  // The content drawn at its extent into a new METAFILEPICT.
  HGLOBAL ContentPicture() {
    HDC screen = GetDC(0);
    const int dpiX = GetDeviceCaps(screen, LOGPIXELSX), dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(0, screen);
    // The screen's dpi turns the extent back into pixels. For example, 2540 at 96 dpi gives 96
    // pixels. The result is at least 1, so a zero extent still records something.
    const Integer w = std::max<Integer>(1, static_cast<Integer>(std::lround(extent_.cx * dpiX / 2540.0)));
    const Integer h = std::max<Integer>(1, static_cast<Integer>(std::lround(extent_.cy * dpiY / 2540.0)));
    // RecordMetafilePict converts the pixel size back into extents, using the metafile DC's
    // resolution.
    return RecordMetafilePict(w, h, [&](HDC dc) { Draw(DVASPECT_CONTENT, dc, RECT{0, 0, w, h}); });
  }

  // The picture decoded once; nil for bytes that do not decode (metafiles,
  // object data without a result picture, damaged bytes).
  const codecs::Image* Decoded() {
    // decodeTried_ also remembers failures, so the bytes are decoded at most once and later draws
    // reuse image_ or get null without retrying.
    if (decodeTried_) return image_ ? &*image_ : nullptr;
    decodeTried_ = true;
    // An Object decodes according to its PictureKind, the kind of its result picture.
    const auto kind = data_.Kind == TStaticObjectKind::Object ? data_.PictureKind : data_.Kind;
    const auto& b = data_.Bytes;
    if (b.empty()) return nullptr;
    try {
      switch (kind) {
        case TStaticObjectKind::Dib: image_ = codecs::DecodeDib(b.data(), b.size()); break;
        case TStaticObjectKind::Png: image_ = codecs::DecodePng(b.data(), b.size()); break;
        case TStaticObjectKind::Jpeg: image_ = codecs::DecodeJpeg(b.data(), b.size()); break;
        // Metafiles and any other kind leave image_ empty.
        default: break;
      }
    } catch (const Exception&) {
      image_.reset();
    }
    // An image with no pixels counts as no image, so Draw shows a frame.
    if (image_ && image_->Empty()) image_.reset();
    return image_ ? &*image_ : nullptr;
  }

  TStaticObjectData data_;
  SIZEL extent_{};
  IOleClientSite* site_ = nullptr;
  std::vector<Entry> cache_;
  DWORD lastConnection_ = 0;
  std::vector<std::pair<DWORD, IAdviseSink*>> sinks_;
  DWORD lastSink_ = 0;
  bool decodeTried_ = false;
  std::optional<codecs::Image> image_;
  std::atomic<Cardinal> refs_{1};
};

// ---- The generic object icon ----

constexpr Integer kIconSide = 32;

void DrawGenericIcon(HDC dc, Integer left, Integer top) {
  // A sheet with a folded corner and three lines of "text".
  const Integer r = left + kIconSide - 4, b = top + kIconSide, l = left + 4, fold = 8;
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(64, 64, 64));
  HBRUSH paper = CreateSolidBrush(RGB(255, 255, 255));
  HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, paper);
  const POINT sheet[] = {{l, top}, {r - fold, top}, {r, top + fold}, {r, b - 1}, {l, b - 1}};
  Polygon(dc, sheet, 5);
  const POINT corner[] = {{r - fold, top}, {r - fold, top + fold}, {r, top + fold}};
  Polyline(dc, corner, 3);
  HPEN ink = CreatePen(PS_SOLID, 1, RGB(0, 64, 160));
  SelectObject(dc, ink);
  // Lines run every 5 pixels from 14 below the top while they stay more than 4 above the bottom.
  // With top 0 that is y = 14, 19 and 24, three lines.
  for (Integer y = top + 14; y < b - 4; y += 5) {
    MoveToEx(dc, l + 4, y, nullptr);
    LineTo(dc, r - 4, y);
  }
  // The old pen and brush go back in first, so none of the created objects is still selected when
  // it is deleted.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(ink);
  DeleteObject(paper);
}

}  // namespace

// The new object holds a copy of the data and starts with one reference, which belongs to the
// caller.
IOleObject* CreateStaticOleObject(const TStaticObjectData& data) { return new StaticObject(data); }

const TStaticObjectData* StaticOleObjectData(IOleObject* object) {
  // The dynamic_cast succeeds only for objects made by CreateStaticOleObject. Any other IOleObject
  // gives null.
  auto* s = dynamic_cast<StaticObject*>(object);
  return s ? &s->Data() : nullptr;
}

bool DrawStaticOleObject(IOleObject* object, DWORD aspect, HDC dc, const RECT& rect) {
  auto* s = dynamic_cast<StaticObject*>(object);
  // Any object that is not a static object is left undrawn and reported with false.
  if (!s) return false;
  s->Draw(aspect, dc, rect);
  return true;
}

// The class ID and the last flag are ignored, so every class gets the same icon.
HGLOBAL OleGetIconOfClass(const CLSID&, LPOLESTR label, BOOL) {
  // A null or empty label falls back to the platform's generic object label.
  const String text = label && *label ? String(label) : String(PlatformText(TPlatformText::OleObjectLabel));
  LOGFONTW lf{};
  // A negative height asks for a character height of 11 logical units.
  lf.lfHeight = -11;
  lf.lfWeight = FW_NORMAL;
  const String face = u"Tahoma";
  // lf is zero-initialised, so the copied face name ends in a NUL.
  std::copy(face.begin(), face.end(), lf.lfFaceName);
  HFONT font = CreateFontIndirectW(&lf);
  // The label's size decides the picture's width.
  HDC screen = GetDC(0);
  HGDIOBJ old = SelectObject(screen, font);
  SIZE size{};
  GetTextExtentPoint32W(screen, text.data(), static_cast<int>(text.size()), &size);
  SelectObject(screen, old);
  ReleaseDC(0, screen);
  // The width is the icon side or the label width plus 4, whichever is larger. The height is the
  // icon, a 2-pixel gap and the label. For example, a 60x13 label gives 64x47.
  const Integer width = std::max<Integer>(kIconSide, size.cx + 4), height = kIconSide + 2 + size.cy;
  HGLOBAL pict = RecordMetafilePict(width, height, [&](HDC dc) {
    // The icon is centred horizontally at the top, and the label is centred beneath it after the
    // 2-pixel gap.
    DrawGenericIcon(dc, (width - kIconSide) / 2, 0);
    HGDIOBJ prev = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    ExtTextOutW(dc, (width - size.cx) / 2, kIconSide + 2, 0, nullptr, text.data(), static_cast<UINT>(text.size()),
                nullptr);
    SelectObject(dc, prev);
  });
  // The recording is already closed when the font is deleted.
  DeleteObject(font);
  return pict;
}
