// OLE inside the rich edit: the IRichEditOle a container gets with
// EM_GETOLEINTERFACE (always), the callback it installs with
// EM_SETOLECALLBACK, and the control's pictures and objects as OLE
// objects.
//
// Pictures and objects kept from RTF become static objects (OleObj.h)
// when the container first asks for them; an object inserted through
// InsertObject goes into the text as a picture group when it is a static
// object, else as an object group of its class, and answers as itself.
// What the container has seen of an object (the object, its storage, its
// aspect) is kept by the object's group bytes.
//
// The callback is asked: GetNewStorage for each object read from RTF,
// pasted or dropped; QueryInsertObject before an insertion and
// DeleteObject before an object goes; QueryAcceptData before a paste or a
// drop (RichEditClipboard.cpp); GetDragDropEffect in drags
// (RichEditDrag.cpp); GetContextMenu on a right-button release, which then
// sends no WM_CONTEXTMENU (a menu it returns is tracked and destroyed).
#include <algorithm>
#include <cstdio>

#include "platform/core/SysUtils.h"
#include "platform/ui/MenuApi.h"
#include "platform/ui/richedit/RichEditOps.h"

namespace ui {

using gdi::rich::TAnchor;
using gdi::rich::TDocument;

namespace {

// The anchor at a position (nullptr when it holds none).
const TAnchor* AnchorAt(const TDocument& Doc, Integer Pos) {
  if (Pos < 0 || Pos >= Doc.Length()) return nullptr;
  const Integer p = Doc.ParagraphOf(Pos);
  const Integer off = Pos - Doc.ParagraphStart(p);
  for (const TAnchor& a : Doc.Paragraph(p).Anchors)
    if (a.Pos == off) return &a;
  return nullptr;
}

TStaticObjectKind KindOf(gdi::rich::TPictureKind K) {
  switch (K) {
    case gdi::rich::TPictureKind::Png: return TStaticObjectKind::Png;
    case gdi::rich::TPictureKind::Jpeg: return TStaticObjectKind::Jpeg;
    case gdi::rich::TPictureKind::Metafile:
    case gdi::rich::TPictureKind::EnhMetafile: return TStaticObjectKind::Metafile;
    default: return TStaticObjectKind::Dib;
  }
}

gdi::rich::TPictureKind PictureKindOf(TStaticObjectKind K) {
  switch (K) {
    case TStaticObjectKind::Png: return gdi::rich::TPictureKind::Png;
    case TStaticObjectKind::Jpeg: return gdi::rich::TPictureKind::Jpeg;
    case TStaticObjectKind::Metafile: return gdi::rich::TPictureKind::EnhMetafile;
    default: return gdi::rich::TPictureKind::Dib;
  }
}

TStaticObjectData StaticDataOf(const TAnchor& A) {
  TStaticObjectData d;
  const std::string bytes = A.PictureData();
  d.Bytes.assign(bytes.begin(), bytes.end());
  const TSize extent = A.Extent();
  d.GoalWidthTwips = extent.cx;
  d.GoalHeightTwips = extent.cy;
  if (A.Info.IsObject) {
    d.Kind = TStaticObjectKind::Object;
    d.ClassName = A.Info.ClassName;
    d.PictureKind = KindOf(A.Info.Picture);
  } else {
    d.Kind = KindOf(A.Info.Picture);
  }
  return d;
}

// What the container knows of the object at an anchor, made when missing.
TRichEditOps::TObject& EntryOf(TRichEditState& S, const TAnchor& A) {
  TRichEditOps::TObject& e = S.Ops.Objects[A.Bytes];
  if (!e.Object) e.Object = TComPtr<IOleObject>::Adopt(CreateStaticOleObject(StaticDataOf(A)));
  return e;
}

// The position an object index names: the index-th object, the selected
// object (REO_IOB_SELECTION: the selection is that one character) or Cp
// (REO_IOB_USE_CP); -1 for none. Whether an object stands there is the
// caller's to check.
Integer ObjectPosition(const TRichEditState& S, LONG Index, Integer Cp) {
  if (Index == REO_IOB_SELECTION) return S.SelMax - S.SelMin == 1 ? S.SelMin : -1;
  if (Index == REO_IOB_USE_CP) return Cp;
  if (Index < 0) return -1;
  const std::vector<Integer> all = richedit::ObjectPositions(S.Doc, 0, S.Doc.Length());
  return Index < static_cast<LONG>(all.size()) ? all[static_cast<std::size_t>(Index)] : -1;
}

// twips to 0.01 mm.
LONG HiMetric(Integer Twips) { return static_cast<LONG>(static_cast<Int64>(Twips) * 127 / 72); }

class TRichClientSite : public TInterfacedImpl<IOleClientSite, &IID_IOleClientSite> {
 public:
  HRESULT SaveObject() override { return S_OK; }
  HRESULT GetMoniker(DWORD, DWORD, IMoniker** Moniker) override {
    if (Moniker) *Moniker = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetContainer(IOleContainer** Container) override {
    if (Container) *Container = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT ShowObject() override { return S_OK; }
  HRESULT OnShowWindow(BOOL) override { return S_OK; }
  HRESULT RequestNewObjectLayout() override { return E_NOTIMPL; }
};

class TRichEditOleObject : public TInterfacedImpl<IRichEditOle, &IID_IRichEditOle> {
 public:
  TRichEditOleObject(HWND Wnd, std::weak_ptr<TRichEditState> State) : wnd_(Wnd), state_(std::move(State)) {}

  HRESULT GetClientSite(IOleClientSite** Site) override {
    if (!Site) return E_INVALIDARG;
    *Site = new TRichClientSite;
    (*Site)->AddRef();
    return S_OK;
  }
  LONG GetObjectCount() override {
    const std::shared_ptr<TRichEditState> s = state_.lock();
    return s ? static_cast<LONG>(richedit::ObjectPositions(s->Doc, 0, s->Doc.Length()).size()) : 0;
  }
  LONG GetLinkCount() override { return 0; }

  HRESULT GetObject(LONG Index, REOBJECT* Object, DWORD Flags) override {
    const std::shared_ptr<TRichEditState> s = state_.lock();
    if (!Object || Object->cbStruct != sizeof(REOBJECT)) return E_INVALIDARG;
    if (!s) return E_FAIL;
    const Integer cp = ObjectPosition(*s, Index, Object->cp);
    const TAnchor* a = AnchorAt(s->Doc, cp);
    if (!a) return E_INVALIDARG;
    TRichEditOps::TObject& e = EntryOf(*s, *a);
    Object->cp = cp;
    Object->clsid = CLSID_NULL;
    if (e.Object) e.Object->GetUserClassID(&Object->clsid);
    const TSize extent = a->Extent();
    Object->sizel = SIZEL{HiMetric(extent.cx), HiMetric(extent.cy)};
    Object->dvaspect = e.Aspect;
    Object->dwFlags = REO_RESIZABLE | REO_BELOWBASELINE | (s->SelMin <= cp && cp < s->SelMax ? REO_SELECTED : 0);
    Object->poleobj = nullptr;
    Object->pstg = nullptr;
    Object->polesite = nullptr;
    if ((Flags & REO_GETOBJ_POLEOBJ) && e.Object) {
      Object->poleobj = e.Object.get();
      Object->poleobj->AddRef();
    }
    if ((Flags & REO_GETOBJ_PSTG) && e.Storage) {
      Object->pstg = e.Storage.get();
      Object->pstg->AddRef();
    }
    if (Flags & REO_GETOBJ_POLESITE) GetClientSite(&Object->polesite);
    return S_OK;
  }

  HRESULT InsertObject(REOBJECT* Object) override {
    const std::shared_ptr<TRichEditState> s = state_.lock();
    if (!Object || Object->cbStruct != sizeof(REOBJECT) || !Object->poleobj) return E_INVALIDARG;
    if (!s) return E_FAIL;
    richedit::TRichWindow r{s, IsWindow(wnd_) ? wnd_ : HWND(0)};
    const Integer n = s->Doc.Length();
    const bool atSelection = Object->cp == REO_CP_SELECTION;
    const Integer from = atSelection ? s->SelMin : std::clamp<Integer>(Object->cp, 0, n);
    const Integer to = atSelection ? s->SelMax : from;
    CLSID clsid = Object->clsid;
    if (s->Ops.Callback && s->Ops.Callback->QueryInsertObject(&clsid, Object->pstg, from) != S_OK) return E_FAIL;
    TAnchor anchor = AnchorFor(*s, Object->poleobj, Object->sizel);
    TRichEditOps::TObject& e = s->Ops.Objects[anchor.Bytes];
    e.Object = TComPtr<IOleObject>(Object->poleobj);
    e.Storage = TComPtr<IStorage>(Object->pstg);
    e.Aspect = Object->dvaspect ? Object->dvaspect : DVASPECT_CONTENT;
    if (!richedit::BeginChange(r, TUndoKind::Unknown, from, to)) return E_FAIL;
    RichEditObjectsLeaving(*s, from, to);
    s->Doc.InsertObject(from, to, std::move(anchor));
    s->SelMin = s->SelMax = from + 1;
    s->CaretAtStart = false;
    s->HasInsertion = false;
    s->Modified = true;
    richedit::EndChange(r);
    richedit::Edited(r);
    return S_OK;
  }

  HRESULT ConvertObject(LONG, const CLSID&, const char*) override { return E_NOTIMPL; }
  HRESULT ActivateAs(const CLSID&, const CLSID&) override { return E_NOTIMPL; }
  HRESULT SetHostNames(const char*, const char*) override { return E_NOTIMPL; }
  HRESULT SetLinkAvailable(LONG, BOOL) override { return E_NOTIMPL; }

  HRESULT SetDvaspect(LONG Index, DWORD Aspect) override {
    const std::shared_ptr<TRichEditState> s = state_.lock();
    if (!s) return E_FAIL;
    const TAnchor* a = AnchorAt(s->Doc, ObjectPosition(*s, Index, -1));
    if (!a) return E_INVALIDARG;
    EntryOf(*s, *a).Aspect = Aspect;
    if (IsWindow(wnd_)) InvalidateRect(wnd_, nullptr, TRUE);
    return S_OK;
  }

  HRESULT HandsOffStorage(LONG) override { return E_NOTIMPL; }
  HRESULT SaveCompleted(LONG, IStorage*) override { return E_NOTIMPL; }
  // Nothing is ever active in place here.
  HRESULT InPlaceDeactivate() override { return S_OK; }
  HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  HRESULT GetClipboardData(CHARRANGE*, DWORD, IDataObject** Data) override {
    if (Data) *Data = nullptr;
    return E_NOTIMPL;
  }
  HRESULT ImportDataObject(IDataObject*, CLIPFORMAT, HGLOBAL) override { return E_NOTIMPL; }

 private:
  // The group an inserted object is kept as: a static object's picture,
  // else an object group of its class holding a number of its own (so its
  // bytes find it again).
  static TAnchor AnchorFor(TRichEditState& S, IOleObject* Object, SIZEL Size) {
    const Integer w = static_cast<Integer>(static_cast<Int64>(Size.cx) * 72 / 127);
    const Integer h = static_cast<Integer>(static_cast<Int64>(Size.cy) * 72 / 127);
    if (const TStaticObjectData* d = StaticOleObjectData(Object); d && d->Kind != TStaticObjectKind::Object) {
      const std::string_view bytes(reinterpret_cast<const char*>(d->Bytes.data()), d->Bytes.size());
      return gdi::rich::MakePictureAnchor(PictureKindOf(d->Kind), bytes, 0, 0, d->GoalWidthTwips ? d->GoalWidthTwips : w,
                                          d->GoalHeightTwips ? d->GoalHeightTwips : h);
    }
    String type;
    LPOLESTR name = nullptr;
    if (Object->GetUserType(USERCLASSTYPE_SHORT, &name) == S_OK && name) {
      type = name;
      CoTaskMemFree(name);
    }
    std::string cls;
    for (Char c : type)
      if (c > u' ' && c < 0x7F && c != u'\\' && c != u'{' && c != u'}') cls += static_cast<char>(c);
    const Integer id = S.Ops.NextObjectId++;
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(id));
    return gdi::rich::ParseAnchor("{\\object\\objemb" + (cls.empty() ? std::string() : "{\\*\\objclass " + cls + "}") +
                                  "\\objw" + std::to_string(std::max(1, w)) + "\\objh" + std::to_string(std::max(1, h)) +
                                  "{\\*\\objdata " + hex + "}}");
  }

  HWND wnd_;
  std::weak_ptr<TRichEditState> state_;
};

}  // namespace

void RichEditObjectsLeaving(TRichEditState& State, Integer From, Integer To) {
  if (!State.Ops.Callback || From >= To) return;
  for (const Integer at : richedit::ObjectPositions(State.Doc, From, To))
    if (const TAnchor* a = AnchorAt(State.Doc, at)) {
      TRichEditOps::TObject& e = EntryOf(State, *a);
      if (e.Object) State.Ops.Callback->DeleteObject(e.Object.get());
    }
}

void RichEditObjectsArrived(TRichEditState& State, Integer From, Integer To) {
  if (!State.Ops.Callback) return;
  for (const Integer at : richedit::ObjectPositions(State.Doc, From, To))
    if (const TAnchor* a = AnchorAt(State.Doc, at)) {
      TRichEditOps::TObject& e = EntryOf(State, *a);
      if (!e.Storage) State.Ops.Callback->GetNewStorage(e.Storage.put());
    }
}

namespace richedit {

std::vector<Integer> ObjectPositions(const TDocument& Doc, Integer From, Integer To) {
  std::vector<Integer> out;
  const Integer n = Doc.Length();
  From = std::clamp(From, 0, n);
  To = std::clamp(To, From, n);
  if (From == To) return out;
  for (Integer p = Doc.ParagraphOf(From), last = Doc.ParagraphOf(To - 1); p <= last; ++p) {
    const Integer start = Doc.ParagraphStart(p);
    for (const TAnchor& a : Doc.Paragraph(p).Anchors)
      if (start + a.Pos >= From && start + a.Pos < To) out.push_back(start + a.Pos);
  }
  return out;
}

// lParam: where the interface goes, with a reference.
LRESULT EMGetOleInterface(TRichWindow& R, const TWindowMessage& M) {
  auto** out = reinterpret_cast<IRichEditOle**>(M.LParam);
  if (!out) return FALSE;
  *out = new TRichEditOleObject(R.Wnd, R.S);
  (*out)->AddRef();
  return TRUE;
}

// lParam: the callback (nullptr removes it).
LRESULT EMSetOleCallback(TRichWindow& R, const TWindowMessage& M) {
  R.S->Ops.Callback = TComPtr<IRichEditOleCallback>(reinterpret_cast<IRichEditOleCallback*>(M.LParam));
  return TRUE;
}

LRESULT WMRButtonUp(TRichWindow& R, const TWindowMessage& M) {
  TRichEditState& s = *R.S;
  if (!s.Ops.Callback) return M.Default();
  const TComPtr<IRichEditOleCallback> callback = s.Ops.Callback;
  CHARRANGE range{s.SelMin, s.SelMax};
  IOleObject* object = nullptr;
  WORD type = s.SelMin == s.SelMax ? SEL_EMPTY : SEL_TEXT;
  if (s.SelMax - s.SelMin == 1)
    if (const TAnchor* a = AnchorAt(s.Doc, s.SelMin)) {
      type = SEL_OBJECT;
      object = EntryOf(s, *a).Object.get();
    }
  HMENU menu = 0;
  const HWND wnd = M.Wnd;
  callback->GetContextMenu(type, object, &range, &menu);
  if (menu) {
    POINT p = LParamToPoint(M.LParam);
    if (IsWindow(wnd)) ClientToScreen(wnd, &p);
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, p.X, p.Y, 0, wnd, nullptr);
    DestroyMenu(menu);
  }
  return 0;
}

}  // namespace richedit
}  // namespace ui
