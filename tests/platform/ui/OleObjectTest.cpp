// The static OLE object that serves pictures and kept object data, and the
// generic object icon.
#include <gtest/gtest.h>

#include <utility>

#include "platform/core/PlatformTexts.h"
#include "platform/graphics/codecs/Codecs.h"
#include "platform/ui/OleObj.h"
#include "platform/ui/RichOle.h"

namespace {

// Holds one reference and releases it.
template <class I>
struct Ref {
  // The one interface pointer this holder owns; it is released when the holder is destroyed, and a
  // move leaves the source empty so the reference is released only once.
  I* p = nullptr;
  Ref() = default;
  explicit Ref(I* q) : p(q) {}
  Ref(Ref&& o) noexcept : p(std::exchange(o.p, nullptr)) {}
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() {
    if (p) p->Release();
  }
  // Unary & is overloaded to give the pointer's own slot, so `&ref` can be passed straight to an
  // out-parameter; use it only on an empty Ref, because whatever p already holds is overwritten,
  // not released.
  I** operator&() { return &p; }
  I* operator->() const { return p; }
};

template <class I>
Ref<I> Query(IUnknown* from, const IID& iid) {
  Ref<I> r;
  // EXPECT rather than ASSERT, so a refused interface records a failure and the caller gets back
  // an empty Ref.
  EXPECT_EQ(from->QueryInterface(iid, reinterpret_cast<void**>(&r.p)), S_OK);
  return r;
}

codecs::Image Red(int w = 2, int h = 2) {
  codecs::Image image;
  // Every pixel gets the same fill, which the drawing tests look for as clRed.
  image.Allocate(w, h, 0, 0, 255);
  return image;
}
std::vector<Byte> RedPng() {
  codecs::Bytes b = codecs::EncodePng(Red());
  return std::vector<Byte>(b.begin(), b.end());
}
std::vector<Byte> RedDib() {
  codecs::Bytes b = codecs::EncodeDib(Red(), codecs::BitDepth::Bpp24);
  return std::vector<Byte>(b.begin(), b.end());
}

// Without bytes the data gives a picture that cannot decode, which is enough for the tests that
// never draw it.
TStaticObjectData Picture(TStaticObjectKind kind, std::vector<Byte> bytes = {}) {
  TStaticObjectData d;
  d.Kind = kind;
  d.Bytes = std::move(bytes);
  // 1440 twips is one inch and 720 is half an inch, so the extent test expects 2540 and 1270 in
  // 0.01 mm.
  d.GoalWidthTwips = 1440;
  d.GoalHeightTwips = 720;
  return d;
}

// Copies the task-allocated string that GetUserType hands out and frees it, so callers get a plain
// String; a null answer becomes an empty String.
String UserType(IOleObject* o, DWORD form) {
  LPOLESTR s = nullptr;
  EXPECT_EQ(o->GetUserType(form, &s), S_OK);
  String out = s ? String(s) : String();
  CoTaskMemFree(s);
  return out;
}

// A white bitmap to draw on.
struct Paper {
  TBitmap bitmap;
  explicit Paper(Integer w = 20, Integer h = 20) { bitmap.SetSize(w, h); }
  HDC dc() { return bitmap.Canvas()->Handle(); }
  TColor at(Integer x, Integer y) { return bitmap.Canvas()->Pixels(x, y); }
  Integer inked() {
    Integer n = 0;
    for (Integer y = 0; y < bitmap.Height(); ++y)
      for (Integer x = 0; x < bitmap.Width(); ++x) n += at(x, y) != clWhite;
    return n;
  }
};

// A METAFILEPICT block's text calls, played onto a recording DC.
std::vector<String> TextsOf(HGLOBAL pict) {
  // The block stays locked only while its picture is played, and the recording DC keeps just the
  // ExtTextOutW calls, so the result is the label text in drawing order.
  auto* m = static_cast<METAFILEPICT*>(GlobalLock(pict));
  HDC rec = CreateRecordingDC(200, 200, false);
  DrawMetafilePict(rec, *m, RECT{0, 0, 200, 200});
  GlobalUnlock(pict);
  std::vector<String> texts;
  for (const TGdiRecord& r : GetRecordedCalls(rec))
    if (r.Call == "ExtTextOutW") texts.push_back(r.Text);
  DeleteDC(rec);
  return texts;
}

TEST(StaticOleObjectTest, NamesItsUserTypeByKind) {
  struct Case {
    TStaticObjectKind kind;
    const char16_t* className;
    const char16_t* type;
  } cases[] = {
      {TStaticObjectKind::Dib, u"", u"Picture (Device Independent Bitmap)"},
      {TStaticObjectKind::Png, u"", u"Picture (PNG)"},
      {TStaticObjectKind::Jpeg, u"", u"Picture (JPEG)"},
      {TStaticObjectKind::Metafile, u"", u"Picture (Metafile)"},
      {TStaticObjectKind::Object, u"Excel.Sheet.8", u"Excel.Sheet.8"},
      {TStaticObjectKind::Png, u"Paint.Picture", u"Picture (PNG)"},  // a picture keeps its own name
  };
  // Each case must give the same name for the full, short and application-name forms.
  for (const Case& c : cases) {
    TStaticObjectData d = Picture(c.kind);
    d.ClassName = c.className;
    Ref<IOleObject> o(CreateStaticOleObject(d));
    for (DWORD form : {USERCLASSTYPE_FULL, USERCLASSTYPE_SHORT, USERCLASSTYPE_APPNAME})
      EXPECT_EQ(UserType(o.p, form), c.type) << StringToUtf8(c.type) << " form " << form;
    // A non-null sentinel shows that an invalid form (0) both fails and clears the out-pointer.
    LPOLESTR none = reinterpret_cast<LPOLESTR>(1);
    EXPECT_EQ(o->GetUserType(0, &none), E_INVALIDARG);
    EXPECT_EQ(none, nullptr);
    // A nonzero sentinel shows that the class ID is always written as CLSID_NULL, even when a
    // class name is set.
    CLSID cls{1};
    EXPECT_EQ(o->GetUserClassID(&cls), S_OK);
    EXPECT_EQ(cls, CLSID_NULL);
    // The class name is kept in the data even for picture kinds, whose user type ignores it.
    EXPECT_EQ(StaticOleObjectData(o.p)->ClassName, c.className);
  }
}

TEST(StaticOleObjectTest, HasNoVerbsAndIsStatic) {
  Ref<IOleObject> o(CreateStaticOleObject(Picture(TStaticObjectKind::Png, RedPng())));
  // As at 115, the sentinel checks that EnumVerbs clears its out-pointer when it refuses.
  IEnumOLEVERB* verbs = reinterpret_cast<IEnumOLEVERB*>(1);
  EXPECT_EQ(o->EnumVerbs(&verbs), OLEOBJ_E_NOVERBS);
  EXPECT_EQ(verbs, nullptr);
  const RECT r{0, 0, 10, 10};
  // Standard verbs and a positive application verb (3) are all refused the same way.
  for (LONG verb : {OLEIVERB_PRIMARY, OLEIVERB_SHOW, OLEIVERB_OPEN, OLEIVERB_HIDE, 3})
    EXPECT_EQ(o->DoVerb(verb, nullptr, nullptr, 0, 0, &r), OLEOBJ_E_NOVERBS) << verb;
  DWORD status = 0;
  EXPECT_EQ(o->GetMiscStatus(DVASPECT_CONTENT, &status), S_OK);
  EXPECT_EQ(status, OLEMISC_STATIC);
  // One object behind its three interfaces, and nothing else.
  Ref<IOleCache> cache = Query<IOleCache>(o.p, IID_IOleCache);
  Ref<IDataObject> data = Query<IDataObject>(o.p, IID_IDataObject);
  // By the COM identity rule, IUnknown reached through either interface must be the same pointer.
  Ref<IUnknown> a = Query<IUnknown>(cache.p, IID_IUnknown), b = Query<IUnknown>(data.p, IID_IUnknown);
  EXPECT_EQ(a.p, b.p);
  void* link = nullptr;
  EXPECT_EQ(o->QueryInterface(IID_IOleLink, &link), E_NOINTERFACE);
  EXPECT_EQ(link, nullptr);
}

TEST(StaticOleObjectTest, TakesItsExtentFromTheGoalSize) {
  Ref<IOleObject> o(CreateStaticOleObject(Picture(TStaticObjectKind::Dib)));
  SIZEL size{};
  ASSERT_EQ(o->GetExtent(DVASPECT_CONTENT, &size), S_OK);
  EXPECT_EQ(size.cx, 2540) << "an inch of twips in 0.01 mm";
  EXPECT_EQ(size.cy, 1270);
  SIZEL other{500, 600};
  // An explicit extent replaces the one taken from the goal size.
  EXPECT_EQ(o->SetExtent(DVASPECT_CONTENT, &other), S_OK);
  o->GetExtent(DVASPECT_CONTENT, &size);
  EXPECT_EQ(size.cx, 500);
  EXPECT_EQ(o->GetExtent(DVASPECT_ICON, &size), OLE_E_BLANK) << "no icon cached";
}

TEST(StaticOleObjectTest, CachesPicturesByAspect) {
  Ref<IOleObject> o(CreateStaticOleObject(Picture(TStaticObjectKind::Png, RedPng())));
  Ref<IOleCache> cache = Query<IOleCache>(o.p, IID_IOleCache);
  FORMATETC icon{0, nullptr, DVASPECT_ICON, -1, TYMED_NULL};
  FORMATETC content{0, nullptr, DVASPECT_CONTENT, -1, TYMED_NULL};
  DWORD c1 = 0, c2 = 0, again = 0;
  // Caching an aspect a second time reports CACHE_S_SAMECACHE and returns the first connection
  // instead of adding a new one.
  EXPECT_EQ(cache->Cache(&icon, ADVF_NODATA, &c1), S_OK);
  EXPECT_EQ(cache->Cache(&icon, ADVF_NODATA, &again), CACHE_S_SAMECACHE);
  EXPECT_EQ(again, c1);
  EXPECT_EQ(cache->Cache(&content, ADVF_PRIMEFIRST, &c2), S_OK);
  EXPECT_NE(c1, c2);

  Ref<IEnumSTATDATA> list;
  ASSERT_EQ(cache->EnumCache(&list), S_OK);
  // Room for three entries, so the test would see a third entry if one had been added.
  STATDATA items[3];
  ULONG got = 0;
  list->Next(3, items, &got);
  ASSERT_EQ(got, 2u);
  // Entries come back in the order they were cached, each with its own advise flags.
  EXPECT_EQ(items[0].formatetc.dwAspect, DVASPECT_ICON);
  EXPECT_EQ(items[0].advf, ADVF_NODATA);
  EXPECT_EQ(items[1].dwConnection, c2);

  // A picture for the icon aspect: copied, so the caller's stays its own.
  FORMATETC mf{CF_METAFILEPICT, nullptr, DVASPECT_ICON, -1, TYMED_MFPICT};
  STGMEDIUM medium;
  medium.tymed = TYMED_MFPICT;
  medium.hMetaFilePict = OleGetIconOfClass(CLSID_NULL, const_cast<LPOLESTR>(u"Chart"), FALSE);
  // With fRelease FALSE the object copies the medium, so the caller still owns it and must release
  // it at 188.
  ASSERT_EQ(cache->SetData(&mf, &medium, FALSE), S_OK);
  EXPECT_EQ(medium.tymed, TYMED_MFPICT);
  ReleaseStgMedium(&medium);
  SIZEL size{};
  EXPECT_EQ(o->GetExtent(DVASPECT_ICON, &size), S_OK);
  EXPECT_GT(size.cx, 0);
  Ref<IDataObject> data = Query<IDataObject>(o.p, IID_IDataObject);
  STGMEDIUM out;
  ASSERT_EQ(data->GetData(&mf, &out), S_OK);
  EXPECT_EQ(out.tymed, TYMED_MFPICT);
  // The icon is read back as the "Chart" label, which shows that the stored copy is the caller's
  // picture.
  EXPECT_EQ(TextsOf(out.hMetaFilePict), (std::vector<String>{u"Chart"}));
  ReleaseStgMedium(&out);

  FORMATETC thumb{CF_METAFILEPICT, nullptr, DVASPECT_THUMBNAIL, -1, TYMED_MFPICT};
  medium.tymed = TYMED_MFPICT;
  medium.hMetaFilePict = OleGetIconOfClass(CLSID_NULL, nullptr, FALSE);
  // A failed SetData does not take the medium, even with fRelease TRUE, so the test releases it
  // itself.
  EXPECT_EQ(cache->SetData(&thumb, &medium, TRUE), OLE_E_BLANK) << "that aspect is not cached";
  ReleaseStgMedium(&medium);

  EXPECT_EQ(cache->Uncache(c1), S_OK);
  // A connection can be dropped only once; after that the icon aspect has no data at 207.
  EXPECT_EQ(cache->Uncache(c1), OLE_E_NOCONNECTION);
  EXPECT_EQ(data->QueryGetData(&mf), OLE_E_BLANK);
}

TEST(StaticOleObjectTest, DrawsPicturesFromTheirBytesAndAFrameForWhatDoesNotDecode) {
  struct Case {
    const char* what;
    TStaticObjectData data;
    bool picture;
  };
  std::vector<Byte> damaged = RedPng();
  // Cutting the PNG in half leaves bytes that fail to decode.
  damaged.resize(damaged.size() / 2);
  TStaticObjectData object = Picture(TStaticObjectKind::Object, RedPng());
  object.ClassName = u"Word.Document.8";
  // An Object kind draws its bytes as this picture kind; `bare` has none and gets the frame.
  object.PictureKind = TStaticObjectKind::Png;
  TStaticObjectData bare = Picture(TStaticObjectKind::Object);
  bare.ClassName = u"Word.Document.8";
  const Case cases[] = {
      {"png", Picture(TStaticObjectKind::Png, RedPng()), true},
      {"packed dib", Picture(TStaticObjectKind::Dib, RedDib()), true},
      {"png bytes said to be a dib", Picture(TStaticObjectKind::Dib, RedPng()), false},
      {"object with a result picture", object, true},
      {"damaged png", Picture(TStaticObjectKind::Png, damaged), false},
      {"metafile", Picture(TStaticObjectKind::Metafile, {1, 2, 3, 4}), false},
      {"object without a result", bare, false},
  };
  for (const Case& c : cases) {
    Ref<IOleObject> o(CreateStaticOleObject(c.data));
    Paper paper;
    ASSERT_TRUE(DrawStaticOleObject(o.p, DVASPECT_CONTENT, paper.dc(), RECT{5, 5, 15, 15})) << c.what;
    // The point (5,10) lies on the rectangle's left edge: it shows picture there, or black where a
    // frame is drawn.
    EXPECT_EQ(paper.at(10, 10), c.picture ? clRed : clWhite) << c.what;
    EXPECT_EQ(paper.at(5, 10), c.picture ? clRed : clBlack) << c.what << ": the frame's side";
    // Points outside {5,5,15,15} must stay white, so nothing is drawn past the given rectangle.
    EXPECT_EQ(paper.at(2, 2), clWhite) << c.what;
    EXPECT_EQ(paper.at(16, 16), clWhite) << c.what;
  }
}

TEST(StaticOleObjectTest, IconAspectDrawsTheCachedIconPicture) {
  Ref<IOleObject> o(CreateStaticOleObject(Picture(TStaticObjectKind::Png, RedPng())));
  Paper without(64, 64);
  DrawStaticOleObject(o.p, DVASPECT_ICON, without.dc(), RECT{0, 0, 64, 64});
  // Without a cached icon the icon aspect is drawn as a frame, as an undecodable picture is.
  EXPECT_EQ(without.at(0, 30), clBlack) << "a frame while no icon is cached";
  EXPECT_EQ(without.at(30, 30), clWhite);

  Ref<IOleCache> cache = Query<IOleCache>(o.p, IID_IOleCache);
  FORMATETC icon{CF_METAFILEPICT, nullptr, DVASPECT_ICON, -1, TYMED_MFPICT};
  DWORD connection = 0;
  cache->Cache(&icon, ADVF_NODATA, &connection);
  STGMEDIUM medium;
  medium.tymed = TYMED_MFPICT;
  medium.hMetaFilePict = OleGetIconOfClass(CLSID_NULL, const_cast<LPOLESTR>(u"Doc"), FALSE);
  // With fRelease TRUE the object takes the medium over, and tymed is set to TYMED_NULL so the
  // caller does not release it again.
  ASSERT_EQ(cache->SetData(&icon, &medium, TRUE), S_OK);
  EXPECT_EQ(medium.tymed, TYMED_NULL) << "taken over";
  Paper with(64, 64);
  DrawStaticOleObject(o.p, DVASPECT_ICON, with.dc(), RECT{0, 0, 64, 64});
  EXPECT_NE(with.at(0, 30), clBlack) << "no frame";
  EXPECT_GT(with.inked(), 40) << "the icon and its label";
  // The icon aspect never falls back to the red content picture.
  EXPECT_NE(with.at(32, 32), clRed) << "never the content";
}

TEST(StaticOleObjectTest, GivesItsContentAsAMetafilePicture) {
  Ref<IOleObject> o(CreateStaticOleObject(Picture(TStaticObjectKind::Png, RedPng())));
  Ref<IDataObject> data = Query<IDataObject>(o.p, IID_IDataObject);
  FORMATETC dib{CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  // The content is offered only as a metafile picture; asking for CF_DIB fails.
  EXPECT_EQ(data->QueryGetData(&dib), DV_E_FORMATETC);
  FORMATETC mf{CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT};
  STGMEDIUM out;
  ASSERT_EQ(data->GetData(&mf, &out), S_OK);
  auto* pict = static_cast<METAFILEPICT*>(GlobalLock(out.hMetaFilePict));
  EXPECT_EQ(pict->mm, MM_ANISOTROPIC);
  // About 2540 in 0.01 mm, the one-inch goal width; the tolerance of 30 allows for rounding.
  EXPECT_NEAR(pict->xExt, 2540, 30);
  Paper paper(40, 20);
  DrawMetafilePict(paper.dc(), *pict, RECT{0, 0, 40, 20});
  GlobalUnlock(out.hMetaFilePict);
  EXPECT_EQ(paper.at(20, 10), clRed);
  ReleaseStgMedium(&out);
}

TEST(OleIconTest, IconOfClassIsAPictureWithItsLabelInTheProgramsLanguage) {
  struct Case {
    TPlatformLanguage language;
    const char16_t* label;
    const char16_t* shown;
  } cases[] = {
      {TPlatformLanguage::English, u"Budget", u"Budget"},
      {TPlatformLanguage::English, nullptr, u"Object"},
      {TPlatformLanguage::TraditionalChinese, nullptr, u"\u7269\u4EF6"},
      {TPlatformLanguage::TraditionalChinese, u"\u9810\u7B97", u"\u9810\u7B97"},
  };
  for (const Case& c : cases) {
    // The default label comes from the selected program language, which is global state that is
    // reset at 315.
    SelectPlatformLanguage(c.language);
    HGLOBAL pict = OleGetIconOfClass(CLSID_NULL, const_cast<LPOLESTR>(c.label), TRUE);
    ASSERT_NE(pict, 0u);
    auto* m = static_cast<METAFILEPICT*>(GlobalLock(pict));
    EXPECT_EQ(m->mm, MM_ANISOTROPIC);
    // A 32-pixel icon at 96 per inch is 32 * 2540 / 96 = 846 in 0.01 mm; the height must be larger
    // still, to hold the label below.
    EXPECT_GE(m->xExt, 32 * 2540 / 96) << "at least the icon's width";
    EXPECT_GT(m->yExt, 32 * 2540 / 96) << "the icon and the label under it";
    // The inner metafile handle is saved before the release, so it can be shown afterwards to be
    // gone.
    HMETAFILE inner = m->hMF;
    GlobalUnlock(pict);
    EXPECT_EQ(TextsOf(pict), (std::vector<String>{c.shown}));
    STGMEDIUM medium;
    medium.tymed = TYMED_MFPICT;
    medium.hMetaFilePict = pict;
    ReleaseStgMedium(&medium);
    EXPECT_EQ(medium.tymed, TYMED_NULL);
    HDC rec = CreateRecordingDC(10, 10, false);
    // Releasing the block also deletes the metafile inside it, so playing that metafile fails.
    EXPECT_FALSE(PlayMetaFile(rec, inner)) << "the picture went with its block";
    DeleteDC(rec);
  }
  SelectPlatformLanguage(TPlatformLanguage::English);
}

TEST(RichOleShapesTest, RecordsHoldingPointersTakeNativeSizesAndTheIdsArePublished) {
  REOBJECT r;
  // A default-constructed REOBJECT already has its size field filled in.
  EXPECT_EQ(r.cbStruct, sizeof(REOBJECT));
  EXPECT_EQ(IID_IRichEditOle.Data1, 0x00020D00u);
  EXPECT_EQ(IID_IRichEditOleCallback.Data1, 0x00020D03u);
  EXPECT_EQ(IID_IRichEditOle.Data4[0], 0xC0);
  EXPECT_EQ(IID_IRichEditOle.Data4[7], 0x46);
  // The special object positions are fixed values: -1 for the selection and -2 for a position
  // given by character.
  EXPECT_EQ(REO_IOB_SELECTION, -1);
  EXPECT_EQ(REO_IOB_USE_CP, -2);
}

}  // namespace
