// OLE drag and drop: the drop-target registry, the modal drag loop and the
// drags of other programs.
#include <map>
#include <optional>

#include "platform/core/CodePages.h"
#include "platform/core/OleStorage.h"
#include "platform/graphics/Icons.h"
#include "platform/graphics/Metafile.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/dragdrop/ExternalDrag.h"
#include "platform/ui/winsys/Backend.h"
#include "platform/ui/winsys/ClassRegistration.h"
#include "platform/ui/winsys/WindowCore.h"

const IID IID_IDataObject{0x0000010E, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IEnumFORMATETC{0x00000103, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDropSource{0x00000121, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDropTarget{0x00000122, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IAdviseSink{0x0000010F, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IEnumSTATDATA{0x00000105, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

void ReleaseStgMedium(STGMEDIUM* medium) {
  if (!medium) return;
  if (medium->pUnkForRelease) {
    medium->pUnkForRelease->Release();
  } else if (medium->tymed == TYMED_HGLOBAL && medium->hGlobal) {
    GlobalFree(medium->hGlobal);
  } else if (medium->tymed == TYMED_ISTREAM && medium->pstm) {
    medium->pstm->Release();
  } else if (medium->tymed == TYMED_ISTORAGE && medium->pstg) {
    medium->pstg->Release();
  } else if (medium->tymed == TYMED_MFPICT && medium->hMetaFilePict) {
    FreeMetafilePict(medium->hMetaFilePict);
  } else if (medium->tymed == TYMED_ENHMF && medium->hEnhMetaFile) {
    DeleteEnhMetaFile(medium->hEnhMetaFile);
  }
  medium->tymed = TYMED_NULL;
  medium->hGlobal = 0;
  medium->pUnkForRelease = nullptr;
}

namespace ui {
namespace {

// ---- Targets ----

// The registry and the drags under way are never destroyed: windows die
// at the program's end, after the static objects made later than the back
// end, and each death looks here.
std::map<HWND, IDropTarget*>& Targets() {
  static auto* t = new std::map<HWND, IDropTarget*>;
  return *t;
}

// A target met by a drag: the window it is registered for and a reference
// of the drag's own, so that it outlives a revocation during the drag.
struct TMet {
  HWND Wnd = 0;
  TComPtr<IDropTarget> Target;
  bool Dead = false;  // its window died: DragLeave was sent, nothing more
};

// The drags under way (the program's own and another program's).
std::vector<TMet*>& Meetings() {
  static auto* m = new std::vector<TMet*>;
  return *m;
}

void Guarded(const std::function<void()>& Call, bool& Failed);

void WindowGone(HWND h) {
  auto& t = Targets();
  auto it = t.find(h);
  if (it != t.end()) {
    IDropTarget* target = it->second;
    t.erase(it);
    target->Release();
  }
  for (TMet* m : Meetings())
    if (m->Wnd == h && m->Target && !m->Dead) {
      m->Dead = true;
      bool failed = false;
      Guarded([&] { m->Target->DragLeave(); }, failed);
    }
}

// Runs a callback of a source or target: what it raises goes to the
// application's handler (a test's own error goes on) and is reported.
void Guarded(const std::function<void()>& Call, bool& Failed) {
  try {
    Call();
  } catch (const EUiTestError&) {
    throw;
  } catch (...) {
    Failed = true;
    HandleWindowException(nullptr);
  }
}

// The deepest visible and enabled window at the point, looking through
// disabled windows (top-level ones included), then up its parents (the
// owner of a popup) to a window with a registered target.
HWND RegisteredWindowAt(TPoint screen) {
  HWND found = 0;
  struct TSearch {
    TPoint Pt;
    HWND* Out;
  } s{screen, &found};
  EnumWindows(
      [](HWND w, LPARAM p) -> BOOL {
        auto* s = reinterpret_cast<TSearch*>(p);
        if (!IsWindowVisible(w) || !IsWindowEnabled(w)) return TRUE;
        RECT r;
        GetWindowRect(w, &r);
        if (!PtInRect(&r, s->Pt)) return TRUE;
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        const bool shaped = GetWindowRgn(w, rgn) != ERROR;
        const bool inside = !shaped || PtInRegion(rgn, s->Pt.X - r.Left, s->Pt.Y - r.Top);
        DeleteObject(rgn);
        if (!inside) return TRUE;
        HWND cur = w;
        for (;;) {
          POINT c = s->Pt;
          ScreenToClient(cur, &c);
          const HWND child = ChildWindowFromPointEx(cur, c, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);
          if (!child || child == cur) break;
          cur = child;
        }
        *s->Out = cur;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&s));
  for (HWND h = found; h; h = GetParent(h))
    if (Targets().count(h)) return h;
  return 0;
}

POINTL ToPointl(TPoint p) { return POINTL{p.X, p.Y}; }

// The target under a point for a drag: leaves the old one, enters the new
// one, or moves over the same. Returns the effect (masked), and sets Failed
// when a callback raised.
class TTargetTracker {
 public:
  explicit TTargetTracker(IDataObject* Data) : data_(Data) { Meetings().push_back(&met_); }
  ~TTargetTracker() { std::erase(Meetings(), &met_); }

  DWORD Track(TPoint Pt, DWORD Allowed, DWORD Keys, bool& Failed) {
    const HWND wnd = RegisteredWindowAt(Pt);
    if (wnd != met_.Wnd || met_.Dead) Leave(Failed);
    if (Failed) return DROPEFFECT_NONE;
    DWORD effect = Allowed;
    if (!met_.Target && wnd) {
      met_.Wnd = wnd;
      met_.Target = TComPtr<IDropTarget>(Targets()[wnd]);
      met_.Dead = false;
      Guarded([&] { met_.Target->DragEnter(data_, Keys, ToPointl(Pt), &effect); }, Failed);
    } else if (met_.Target) {
      Guarded([&] { met_.Target->DragOver(Keys, ToPointl(Pt), &effect); }, Failed);
    } else {
      effect = DROPEFFECT_NONE;
    }
    if (Failed) return DROPEFFECT_NONE;
    effect_ = effect & Allowed;
    return effect_;
  }
  void Leave(bool& Failed) {
    if (met_.Target && !met_.Dead) Guarded([&] { met_.Target->DragLeave(); }, Failed);
    met_ = TMet{};
    effect_ = DROPEFFECT_NONE;
  }
  // Drops where the last effect was not none; the target's Drop is given
  // the allowed effects, as DragEnter and DragOver are. DRAGDROP_S_DROP or
  // the target's error.
  HRESULT Drop(TPoint Pt, DWORD Allowed, DWORD Keys, DWORD& Effect, bool& Failed) {
    Effect = DROPEFFECT_NONE;
    if (!met_.Target || met_.Dead || effect_ == DROPEFFECT_NONE) {
      Leave(Failed);
      return DRAGDROP_S_DROP;
    }
    DWORD e = Allowed;
    HRESULT hr = S_OK;
    TComPtr<IDropTarget> t = met_.Target;
    met_ = TMet{};
    Guarded([&] { hr = t->Drop(data_, Keys, ToPointl(Pt), &e); }, Failed);
    if (Failed) return DRAGDROP_S_CANCEL;
    if (FAILED(hr)) return hr;
    Effect = e & Allowed;
    return DRAGDROP_S_DROP;
  }
  void SetData(IDataObject* Data) { data_ = Data; }
  bool HasTarget() const { return met_.Target && !met_.Dead; }

 private:
  IDataObject* data_;
  TMet met_;
  DWORD effect_ = DROPEFFECT_NONE;
};

// ---- The modal loop ----

bool dragging = false;
constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollMs = 50;

LRESULT TrackerProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

HWND MakeTrackerWindow() {
  ui::RegisterClassOnce({.lpfnWndProc = &TrackerProc, .lpszClassName = u"FerrowickOleDragTracker"});
  return CreateWindowExW(WS_EX_TOOLWINDOW, u"FerrowickOleDragTracker", u"", WS_POPUP, 0, 0, 0, 0, 0, 0, 0, nullptr);
}

DWORD KeyStateNow() {
  DWORD k = 0;
  auto down = [](int vk) { return (GetKeyState(vk) & 0x8000) != 0; };
  if (down(VK_LBUTTON)) k |= MK_LBUTTON;
  if (down(VK_RBUTTON)) k |= MK_RBUTTON;
  if (down(VK_MBUTTON)) k |= MK_MBUTTON;
  if (down(VK_SHIFT)) k |= MK_SHIFT;
  if (down(VK_CONTROL)) k |= MK_CONTROL;
  if (down(VK_MENU)) k |= MK_ALT;
  return k;
}

HCURSOR FeedbackCursor(DWORD effect) {
  if (effect & DROPEFFECT_COPY) {
    static HCURSOR copy = LoadCursorW(0, u"crDragCopy");
    return copy;
  }
  return Screen->Cursors(effect & (DROPEFFECT_MOVE | DROPEFFECT_LINK) ? crDrag : crNoDrop);
}

// What the loop holds: the capture, the poll timer, the modal scope.
class TDragSession {
 public:
  TDragSession() : wnd_(MakeTrackerWindow()) {
    dragging = true;
    SetCapture(wnd_);
    SetTimer(wnd_, kPollTimer, kPollMs, nullptr);
  }
  ~TDragSession() {
    if (IsWindow(wnd_)) {
      KillTimer(wnd_, kPollTimer);
      if (GetCapture() == wnd_) ReleaseCapture();
      DestroyWindow(wnd_);
    }
    dragging = false;
  }
  HWND Wnd() const { return wnd_; }

 private:
  HWND wnd_;
};

bool IsMouseMessage(UINT m) {
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}
bool IsInputMessage(UINT m) { return IsMouseMessage(m) || (m >= WM_KEYFIRST && m <= WM_KEYLAST); }

// The effect a drag asks other programs for: copy with Ctrl; otherwise
// move when allowed, else copy, else what is allowed.
DWORD SuggestedEffect(DWORD Allowed, DWORD Keys) {
  if ((Keys & MK_CONTROL) && (Allowed & DROPEFFECT_COPY)) return DROPEFFECT_COPY;
  if (Allowed & DROPEFFECT_MOVE) return DROPEFFECT_MOVE;
  if (Allowed & DROPEFFECT_COPY) return DROPEFFECT_COPY;
  return Allowed & DROPEFFECT_LINK;
}

// The drag's side outside the program's windows: the back end's drag that
// other programs see, made when the drag starts if the data offers them
// anything (a data object that raises offers nothing).
class TOutgoingSide {
 public:
  TOutgoingSide(HWND From, IDataObject* Data) {
    if (!BackendCreated()) return;
    bool failed = false;
    Guarded(
        [&] {
          drag_ = Backend().BeginOutgoingDrag(From, [&] {
            TOutgoingOffers offers;
            Guarded([&] { offers = OutgoingDragOffers(Data); }, failed);
            return offers;
          });
        },
        failed);
    if (failed) drag_.reset();
  }
  // Whether the point is outside the program's windows (never, when no
  // other program can take the drag).
  bool Over(TPoint Pt) { return drag_ && drag_->Outside(Pt); }
  bool Active() const { return active_; }
  DWORD Move(TPoint Pt, DWORD Allowed, DWORD Keys) {
    active_ = true;
    return drag_->Move(Pt, Allowed, SuggestedEffect(Allowed, Keys)) & Allowed;
  }
  void Leave() {
    if (active_) drag_->Leave();
    active_ = false;
  }
  // Drops outside and waits for the other program's answer: painting and
  // timers go on; input reaches no window, as during the drag (the drop's
  // result decides what the source does with its data, so nothing may
  // change that data meanwhile).
  DWORD Drop(HWND Poll, DWORD Allowed) {
    active_ = false;
    drag_->Drop();
    DWORD e = DROPEFFECT_NONE;
    MSG msg;
    while (!drag_->Finished(e)) {
      if (!GetMessageW(&msg, 0, 0, 0)) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return DROPEFFECT_NONE;
      }
      const UINT m = msg.message;
      if (IsInputMessage(m) || (msg.hwnd == Poll && (m == WM_TIMER || m == WM_CANCELMODE || m == WM_CAPTURECHANGED)))
        continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    return e & Allowed;
  }

 private:
  std::unique_ptr<IOutgoingDrag> drag_;
  bool active_ = false;
};

}  // namespace

// ---- Drags of other programs ----

namespace {

// The data object of another program's drag: its formats as blocks.
class TExternalDataObject : public TInterfacedImpl<IDataObject, &IID_IDataObject> {
 public:
  explicit TExternalDataObject(const TExternalClipboard& Data) {
    for (const auto& item : Data.Items) {
      const UINT f = item.Format ? item.Format : RegisterClipboardFormat(item.Name);
      if (!f) continue;
      std::string bytes = item.Bytes;
      if (f == CF_UNICODETEXT) bytes.append(2, '\0');
      else if (f == CF_TEXT || f == CF_OEMTEXT) bytes.push_back('\0');
      formats_.emplace_back(static_cast<CLIPFORMAT>(f), std::move(bytes));
    }
  }
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (!medium) return E_POINTER;
    *medium = STGMEDIUM{};
    const std::string* bytes = Find(format);
    if (!bytes) return DV_E_FORMATETC;
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, bytes->size());
    if (!g) return E_OUTOFMEMORY;
    if (!bytes->empty()) {
      std::memcpy(GlobalLock(g), bytes->data(), bytes->size());
      GlobalUnlock(g);
    }
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = g;
    return S_OK;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
  HRESULT QueryGetData(FORMATETC* format) override { return Find(format) ? S_OK : DV_E_FORMATETC; }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    if (out) out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) override;
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA** e) override {
    if (e) *e = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
  }
  const std::vector<std::pair<CLIPFORMAT, std::string>>& Formats() const { return formats_; }

 private:
  const std::string* Find(const FORMATETC* f) const {
    if (!f || f->dwAspect != DVASPECT_CONTENT || !(f->tymed & TYMED_HGLOBAL)) return nullptr;
    for (const auto& p : formats_)
      if (p.first == f->cfFormat) return &p.second;
    return nullptr;
  }
  std::vector<std::pair<CLIPFORMAT, std::string>> formats_;
};

class TExternalEnum : public TInterfacedImpl<IEnumFORMATETC, &IID_IEnumFORMATETC> {
 public:
  TExternalEnum(std::vector<CLIPFORMAT> Formats, std::size_t At) : formats_(std::move(Formats)), at_(At) {}
  HRESULT Next(ULONG celt, FORMATETC* elt, ULONG* fetched) override {
    ULONG n = 0;
    while (n < celt && at_ < formats_.size() && elt) {
      elt[n] = FORMATETC{formats_[at_++], nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
      ++n;
    }
    if (fetched) *fetched = n;
    return n == celt ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG celt) override {
    at_ = std::min(formats_.size(), at_ + celt);
    return at_ < formats_.size() || celt == 0 ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    at_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumFORMATETC** e) override {
    if (!e) return E_POINTER;
    *e = new TExternalEnum(formats_, at_);
    (*e)->AddRef();
    return S_OK;
  }

 private:
  std::vector<CLIPFORMAT> formats_;
  std::size_t at_;
};

HRESULT TExternalDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) {
  if (!enumerator) return E_POINTER;
  *enumerator = nullptr;
  if (direction != DATADIR_GET) return E_NOTIMPL;
  std::vector<CLIPFORMAT> list;
  for (const auto& p : formats_) list.push_back(p.first);
  *enumerator = new TExternalEnum(std::move(list), 0);
  (*enumerator)->AddRef();
  return S_OK;
}

// Another program's drag in progress.
struct TExternalSession {
  TComPtr<TExternalDataObject> Data;
  std::unique_ptr<TTargetTracker> Tracker;
};
std::optional<TExternalSession>& External() {
  static std::optional<TExternalSession> s;
  return s;
}

}  // namespace

DWORD PlayExternalDrag(const TExternalDragStep& Step) {
  using K = TExternalDragStep::Kind;
  auto& session = External();
  DWORD effect = DROPEFFECT_NONE;
  bool failed = false;
  if (Step.What == K::Enter || !session) {
    if (session) session->Tracker->Leave(failed);
    session.emplace();
    session->Data = TComPtr<TExternalDataObject>(new TExternalDataObject(Step.Data));
    session->Tracker = std::make_unique<TTargetTracker>(session->Data.get());
  }
  if (Step.What == K::Drop && !Step.Data.Items.empty()) {
    session->Data = TComPtr<TExternalDataObject>(new TExternalDataObject(Step.Data));
    session->Tracker->SetData(session->Data.get());
  }
  switch (Step.What) {
    case K::Enter:
    case K::Move: effect = session->Tracker->Track(Step.Pos, Step.Allowed, Step.KeyState, failed); break;
    case K::Leave:
      session->Tracker->Leave(failed);
      session.reset();
      break;
    case K::Drop: {
      // The target under the drop point first hears of it, then drops.
      session->Tracker->Track(Step.Pos, Step.Allowed, Step.KeyState, failed);
      if (!failed) session->Tracker->Drop(Step.Pos, Step.Allowed, Step.KeyState, effect, failed);
      session.reset();
      break;
    }
  }
  if (failed) {
    if (session) session->Tracker->Leave(failed);
    session.reset();
    effect = DROPEFFECT_NONE;
  }
  if (Step.Answer) Step.Answer(effect);
  return effect;
}

void EnqueueExternalDrag(TExternalDragStep Step) {
  TInputEvent e;
  e.What = TInputEvent::Kind::ExternalDrag;
  e.Pos = Step.Pos;
  e.Drag = std::make_shared<TExternalDragStep>(std::move(Step));
  EnqueueInput(e);
}

}  // namespace ui

using namespace ui;

HRESULT RegisterDragDrop(HWND wnd, IDropTarget* target) {
  if (!IsWindow(wnd)) return DRAGDROP_E_INVALIDHWND;
  if (!target) return E_INVALIDARG;
  auto& t = Targets();
  if (t.count(wnd)) return DRAGDROP_E_ALREADYREGISTERED;
  WindowDestroyHook = &WindowGone;
  target->AddRef();
  t[wnd] = target;
  return S_OK;
}

HRESULT RevokeDragDrop(HWND wnd) {
  auto& t = Targets();
  auto it = t.find(wnd);
  if (it == t.end()) return IsWindow(wnd) ? DRAGDROP_E_NOTREGISTERED : DRAGDROP_E_INVALIDHWND;
  IDropTarget* target = it->second;
  t.erase(it);
  target->Release();
  return S_OK;
}

HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD okEffects, DWORD* effect) {
  if (!data || !source || !effect) return E_INVALIDARG;
  *effect = DROPEFFECT_NONE;
  if (dragging) return E_UNEXPECTED;
  TComPtr<IDataObject> keepData(data);
  TComPtr<IDropSource> keepSource(source);
  // The window the drag starts over: the one with the mouse, else the
  // active one.
  const HWND from = RootOf(GetCapture() ? GetCapture() : GetActiveWindow());
  TDragSession session;
  TModalScope scope(session.Wnd());
  TTargetTracker tracker(data);
  TOutgoingSide outside(from, data);
  const HCURSOR oldCursor = GetCursor();
  struct TCursorBack {
    HCURSOR c;
    ~TCursorBack() { SetCursor(c); }
  } cursorBack{oldCursor};
  bool escape = false;
  auto leave = [&] {
    bool failed = false;
    tracker.Leave(failed);
    outside.Leave();
  };
  // One round: ask the source, then track the target and give feedback.
  auto round = [&](TPoint pt) -> std::optional<HRESULT> {
    bool failed = false;
    const DWORD keys = KeyStateNow();
    HRESULT q = S_OK;
    Guarded([&] { q = source->QueryContinueDrag(escape || (GetKeyState(VK_ESCAPE) & 0x8000) ? TRUE : FALSE, keys); },
            failed);
    if (failed) {
      leave();
      return DRAGDROP_S_CANCEL;
    }
    if (q == DRAGDROP_S_DROP) {
      if (outside.Active()) {
        // The other program's latest answer decides, and the source hears
        // it first, so that both agree on what the drop did.
        const DWORD e = outside.Move(pt, okEffects, keys);
        Guarded([&] { source->GiveFeedback(e); }, failed);
        if (failed) {
          leave();
          return DRAGDROP_S_CANCEL;
        }
        *effect = outside.Drop(session.Wnd(), okEffects);
        return DRAGDROP_S_DROP;
      }
      DWORD e = DROPEFFECT_NONE;
      const HRESULT hr = tracker.Drop(pt, okEffects, keys, e, failed);
      *effect = failed ? DROPEFFECT_NONE : e;
      return hr;
    }
    if (q != S_OK) {
      leave();
      return DRAGDROP_S_CANCEL;
    }
    DWORD e = DROPEFFECT_NONE;
    if (outside.Over(pt)) {
      tracker.Leave(failed);
      if (!failed) e = outside.Move(pt, okEffects, keys);
    } else {
      outside.Leave();
      e = tracker.Track(pt, okEffects, keys, failed);
    }
    HRESULT fb = S_OK;
    if (!failed) Guarded([&] { fb = source->GiveFeedback(e); }, failed);
    if (failed) {
      leave();
      return DRAGDROP_S_CANCEL;
    }
    if (fb == DRAGDROP_S_USEDEFAULTCURSORS) SetCursor(FeedbackCursor(e));
    return std::nullopt;
  };
  POINT pt;
  GetCursorPos(&pt);
  if (auto r = round(pt)) return *r;
  MSG msg;
  for (;;) {
    if (!GetMessageW(&msg, 0, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      leave();
      return DRAGDROP_S_CANCEL;
    }
    const UINT m = msg.message;
    const bool poll = m == WM_TIMER && msg.hwnd == session.Wnd() && msg.wParam == kPollTimer;
    if (IsInputMessage(m) || poll) {
      if (m == WM_KEYDOWN && msg.wParam == VK_ESCAPE) escape = true;
      GetCursorPos(&pt);
      if (IsMouseMessage(m)) pt = msg.pt;
      if (auto r = round(pt)) return *r;
      continue;
    }
    if (msg.hwnd == session.Wnd() && (m == WM_CANCELMODE || m == WM_CAPTURECHANGED)) continue;
    if (GetCapture() != session.Wnd()) {
      // Another window took the mouse: the drag is over.
      leave();
      return DRAGDROP_S_CANCEL;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Drag and drop needs no start-up here; the calls stay for the programs
// that make them.
HRESULT OleInitialize(void*) { return S_OK; }
void OleUninitialize() {}
HRESULT CoInitialize(void*) { return S_OK; }
void CoUninitialize() {}
