// Painting: update regions, WM_PAINT selection, device contexts on the
// top-level surface clipped to what is visible, BeginPaint/EndPaint,
// scrolling of window contents and presenting surfaces to the back end.
#include <algorithm>
#include <map>

#include "platform/graphics/gdi/GdiDevice.h"
#include "platform/ui/winsys/WindowCore.h"

namespace ui {
namespace {

// Windows that have PaintPending set, each listed once, because MarkDirty adds a window only when
// the flag goes from false to true. Stale entries are dropped when NextPaintWindow scans.
std::vector<HWND>& Dirty() {
  static std::vector<HWND> d;
  return d;
}
// For each root window, one bounding box in surface coordinates covering everything drawn since
// the last flush.
std::map<HWND, TRect>& Presents() {
  static std::map<HWND, TRect> p;
  return p;
}
// The window LockWindowUpdate holds, or 0. Only one window can hold the lock at a time.
HWND& Locked() {
  static HWND h = 0;
  return h;
}

TRect Intersect(const TRect& a, const TRect& b) {
  // An empty intersection comes back as the all-zero rectangle. For example, {0,0,10,10} and
  // {5,5,20,20} give {5,5,10,10}, while {0,0,10,10} and {10,0,20,10} give {}.
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
  if (r.Right <= r.Left || r.Bottom <= r.Top) return {};
  return r;
}
bool Empty(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }
// A window whose client area is not its whole rectangle has a frame to paint.
bool Framed(TWindow* w) { return w->Client != TRect{0, 0, w->Rect.Width(), w->Rect.Height()}; }
TRect Offset(TRect r, int dx, int dy) { return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}; }

bool Painting(TWindow* w) {
  if (!VisibleChain(w)) return false;
  // A window inside the locked window is not painted until the lock is taken off.
  if (Locked() && IsDescendant(Locked(), w->Handle)) return false;
  return true;
}

void AddUpdate(TWindow* w, HRGN add) {
  if (!w->Update) {
    w->Update = CreateRectRgn(0, 0, 0, 0);
    // The region passed in is copied, so the caller still owns it and must delete it.
    CombineRgn(w->Update, add, nullptr, RGN_COPY);
  } else {
    CombineRgn(w->Update, w->Update, add, RGN_OR);
  }
}

void MarkDirty(TWindow* w) {
  if (!w->PaintPending) {
    w->PaintPending = true;
    Dirty().push_back(w->Handle);
  }
}

bool UpdateEmpty(TWindow* w) {
  if (!w->Update) return true;
  RECT box;
  // A window with no update region, or an empty one, has only its frame or an internal paint owed.
  return GetRgnBox(w->Update, &box) == NULLREGION;
}

// The part of the window (client or whole) that can be seen, in surface
// coordinates: inside every ancestor's client area, without the children
// (clip children) and the siblings above it (clip siblings). Limit (surface
// coordinates), when given, bounds the work to the area that matters.
HRGN VisibleRegion(TWindow* w, bool client, bool clipChildren, const TRect* limit = nullptr) {
  // The window's rectangle (client or whole) is placed in root surface coordinates, then cut to
  // the limit.
  TPoint org = SurfacePos(w);
  TRect r = client ? Offset(w->Client, org.X, org.Y) : Offset(TRect{0, 0, w->Rect.Width(), w->Rect.Height()}, org.X, org.Y);
  if (limit) r = Intersect(r, *limit);
  // Ancestors' client areas, each level's origin worked out once.
  std::vector<std::pair<TWindow*, TPoint>> levels;  // (parent, its client origin in the surface)
  for (TWindow* x = w; x->Parent;) {
    TWindow* p = Get(x->Parent);
    if (!p) break;
    TPoint po = SurfacePos(p);
    TPoint pco{po.X + p->Client.Left, po.Y + p->Client.Top};
    levels.emplace_back(p, pco);
    // Each ancestor's client area, in surface coordinates, cuts the rectangle, so nothing outside
    // any ancestor can be drawn.
    r = Intersect(r, Offset(p->Client, po.X, po.Y));
    x = p;
  }
  HRGN rgn = CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
  // When the rectangle is already empty, the caller gets an empty region. It still owns that
  // region and must delete it.
  if (Empty(r)) return rgn;
  auto subtract = [&](TWindow* x, TPoint parentClientOrg) {
    // A child's Rect is relative to its parent's client area, so it is moved by that origin into
    // surface coordinates.
    TRect xr = Offset(x->Rect, parentClientOrg.X, parentClientOrg.Y);
    if (Empty(Intersect(xr, r))) return;
    HRGN s;
    // A window region is in the window's own coordinates, so a copy is moved to the window's place
    // before it is subtracted.
    if (x->WindowRgn) {
      s = CreateRectRgn(0, 0, 0, 0);
      CombineRgn(s, x->WindowRgn, nullptr, RGN_COPY);
      OffsetRgn(s, xr.Left, xr.Top);
    } else {
      s = CreateRectRgn(xr.Left, xr.Top, xr.Right, xr.Bottom);
    }
    CombineRgn(rgn, rgn, s, RGN_DIFF);
    DeleteObject(s);
  };
  TWindow* x = w;
  for (auto& [p, pco] : levels) {
    if (x->Style & WS_CLIPSIBLINGS) {
      for (HWND sib : p->Children) {
        // Earlier entries in Children lie above later ones, so only the siblings listed before
        // this window cover it. Transparent siblings never cover it.
        if (sib == x->Handle) break;  // only those above it
        TWindow* sw = Get(sib);
        if (sw && sw->Visible() && !(sw->ExStyle & WS_EX_TRANSPARENT)) subtract(sw, pco);
      }
    }
    x = p;
  }
  if (clipChildren) {
    TPoint wc{org.X + w->Client.Left, org.Y + w->Client.Top};
    for (HWND ch : w->Children) {
      TWindow* c = Get(ch);
      // With child clipping on, every visible child is cut out, transparent ones included.
      if (c && c->Visible()) subtract(c, wc);
    }
  }
  if (w->WindowRgn) {
    HRGN wr = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(wr, w->WindowRgn, nullptr, RGN_COPY);
    OffsetRgn(wr, org.X, org.Y);
    // The window's own region, moved to its surface origin, limits the result last.
    CombineRgn(rgn, rgn, wr, RGN_AND);
    DeleteObject(wr);
  }
  return rgn;
}

// A DC on the root's surface for the window (client area or whole window),
// clipped to what is visible and to Extra (coordinates of the DC).
HDC MakeDc(TWindow* w, bool client, HRGN extra, bool clipChildren) {
  TWindow* root = Get(RootOf(w->Handle));
  // Children have no surface; all drawing goes to the root window's surface. No root or no surface
  // means no DC.
  if (!root || root->Surface.IsNull()) return nullptr;
  TPoint org = SurfacePos(w);
  if (client) org = {org.X + w->Client.Left, org.Y + w->Client.Top};
  TSize size = client ? TSize{w->Client.Width(), w->Client.Height()} : TSize{w->Rect.Width(), w->Rect.Height()};
  // A negative client size, such as one from insets wider than the window, is clamped to an empty
  // area.
  TRect area{org.X, org.Y, org.X + std::max(0, size.cx), org.Y + std::max(0, size.cy)};
  HDC dc = CreateSurfaceDC(root->Surface, area);
  if (!dc) return nullptr;
  TRect limit = area;
  if (extra) {
    RECT eb;
    if (GetRgnBox(extra, &eb) == NULLREGION) eb = {};
    // The extra region's box, in DC coordinates, is moved to surface coordinates to bound the
    // work. An empty extra region gives an empty limit, so the DC draws nothing.
    limit = Intersect(area, Offset(eb, org.X, org.Y));
  }
  HRGN vis = VisibleRegion(w, client, clipChildren, &limit);
  // The visible region moves from surface to DC coordinates before it is combined with extra and
  // selected as the clip.
  OffsetRgn(vis, -org.X, -org.Y);
  if (extra) CombineRgn(vis, vis, extra, RGN_AND);
  SelectClipRgn(dc, vis);
  RECT box;
  // The visible area is recorded for presenting when the DC is made, before anything is drawn, so
  // whatever this DC draws reaches the screen at the next flush.
  if (GetRgnBox(vis, &box) != NULLREGION) MarkPresent(root, Offset(box, org.X, org.Y));
  DeleteObject(vis);
  return dc;
}

HDC WindowDcProvider(HWND h) {
  TWindow* w = GetAlive(h);
  if (!w) return nullptr;
  // Used by the GDI layer to get a client DC, with child clipping taken from the window's style.
  return MakeDc(w, true, nullptr, (w->Style & WS_CLIPCHILDREN) != 0);
}

void SendNcPaint(TWindow* w) {
  // The flag is cleared before the message, so a frame invalidated again during WM_NCPAINT stays
  // owed. A window without a frame just loses the flag.
  w->NcPending = false;
  if (w->Client == TRect{0, 0, w->Rect.Width(), w->Rect.Height()}) return;  // no frame
  SendGuarded(w->Handle, WM_NCPAINT, 1, 0);
}

}  // namespace

void InstallDcProvider() { gdi::SetWindowDcProvider(&WindowDcProvider); }

void InvalidateWindowRgn(TWindow* w, HRGN clientRgn, bool erase, int children) {
  // The region is in client coordinates and is cut to the client rectangle. Nothing is recorded
  // when the result is empty.
  TRect client = ClientRectOf(w);
  HRGN r = CreateRectRgn(client.Left, client.Top, client.Right, client.Bottom);
  if (clientRgn) CombineRgn(r, r, clientRgn, RGN_AND);
  RECT box;
  if (GetRgnBox(r, &box) == NULLREGION) {
    DeleteObject(r);
    return;
  }
  AddUpdate(w, r);
  if (erase) w->Erase = true;
  MarkDirty(w);
  // The children mode works like this: greater than 0 reaches every child, less than 0 none, and 0
  // reaches children only when the window does not clip them.
  bool kids = children > 0 || (children == 0 && !(w->Style & WS_CLIPCHILDREN));
  if (kids)
    for (HWND ch : w->Children) {
      TWindow* c = Get(ch);
      if (!c || !c->Visible()) continue;
      // Both the box and the child's Rect are in this window's client coordinates, so children
      // outside the box are skipped before any region is made.
      if (Empty(Intersect(box, c->Rect))) continue;
      HRGN cr = CreateRectRgn(0, 0, 0, 0);
      CombineRgn(cr, r, nullptr, RGN_COPY);
      // The child's position and its client inset are subtracted. For example, a child at (10,20)
      // with a client inset of (2,2) sees the parent point (15,30) as (3,8).
      OffsetRgn(cr, -(c->Rect.Left + c->Client.Left), -(c->Rect.Top + c->Client.Top));
      InvalidateWindowRgn(c, cr, erase, children);
      DeleteObject(cr);
      // A framed child that the area reaches gets its frame repainted too, since the parent region
      // passed over it.
      if (Framed(c)) InvalidateFrame(c);
    }
  DeleteObject(r);
}

namespace {

// Whether invalidating Area (client coordinates, inside the client area)
// would change nothing, as InvalidateWindowRgn would walk it: a paint owed,
// the update region one rectangle holding Area, the erase already asked
// for, and the same for every child it reaches, whose frame is owed too.
// A window repaints once however often it is invalidated before; this
// answers the repeated calls without making regions.
bool AlreadyInvalid(TWindow* w, const TRect& area, bool erase, int children) {
  // A pending paint, an update region and, when an erase is asked for, an erase already asked for
  // are all needed before the new request can be a no-op.
  if (!w->PaintPending || !w->Update || (erase && !w->Erase)) return false;
  RECT ub;
  // Only a single-rectangle update region that holds the whole area counts. A complex region
  // answers false and the full path runs.
  if (GetRgnBox(w->Update, &ub) != SIMPLEREGION || Intersect(ub, area) != area) return false;
  const bool kids = children > 0 || (children == 0 && !(w->Style & WS_CLIPCHILDREN));
  if (!kids) return true;
  for (HWND ch : w->Children) {
    TWindow* c = Get(ch);
    if (!c || !c->Visible() || Empty(Intersect(area, c->Rect))) continue;
    const TRect inChild =
        Intersect(Offset(area, -(c->Rect.Left + c->Client.Left), -(c->Rect.Top + c->Client.Top)), ClientRectOf(c));
    if (!Empty(inChild) && !AlreadyInvalid(c, inChild, erase, children)) return false;
    // A framed child counts only when its frame and a paint are both already owed.
    if (Framed(c) && !(c->NcPending && c->PaintPending)) return false;
  }
  return true;
}

}  // namespace

void InvalidateWindow(TWindow* w, const TRect* clientRect, bool erase, int children) {
  TRect client = ClientRectOf(w);
  // A null rectangle means the whole client area. A rectangle outside the client area, once cut,
  // is empty and does nothing.
  TRect r = clientRect ? Intersect(*clientRect, client) : client;
  if (Empty(r) || AlreadyInvalid(w, r, erase, children)) return;
  HRGN rgn = CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
  InvalidateWindowRgn(w, rgn, erase, children);
  DeleteObject(rgn);
}

void InvalidateFrame(TWindow* w) {
  // Only the frame is owed, so the paint selection sends WM_NCPAINT without a WM_PAINT unless
  // client parts are invalid too.
  w->NcPending = true;
  MarkDirty(w);
}

void InvalidateParentArea(TWindow* w, const TRect& windowRectInParent) {
  TWindow* p = GetAlive(w->Parent);
  if (!p) return;
  TRect r = Offset(windowRectInParent, 0, 0);
  // The rectangle is in the parent's client coordinates. The parent erases, and every child under
  // the area repaints.
  InvalidateWindow(p, &r, true, 1);
}

void ForgetPaint(TWindow* w) {
  if (w->Update) DeleteObject(w->Update);
  w->Update = nullptr;
  w->PaintPending = false;
  w->NcPending = false;
  // The window's entry in the dirty list stays; with PaintPending cleared, the next scan drops it.
  Presents().erase(w->Handle);
}

std::optional<HWND> NextPaintWindow(HWND filter, bool remove) {
  auto& d = Dirty();
  for (std::size_t i = 0; i < d.size();) {
    TWindow* w = Get(d[i]);
    // Entries for destroyed windows, windows being destroyed, or windows no longer pending are
    // removed, and the same index is examined again.
    if (!w || w->Destroying || !w->PaintPending) {
      if (w && !w->Destroying) w->PaintPending = false;
      d.erase(d.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // Hidden or locked windows, and windows outside the filter's tree, stay listed for a later
    // call. A filter of -1 skips every entry.
    if (!Painting(w) || (filter && filter != static_cast<HWND>(-1) && !IsDescendant(filter, w->Handle)) ||
        filter == static_cast<HWND>(-1)) {
      ++i;
      continue;
    }
    // A parent that waits too paints first.
    TWindow* pick = w;
    // The highest ancestor that also waits (and lies in the filter's tree) is chosen, so a parent
    // paints before the children drawn over it.
    for (TWindow* a = Get(w->Parent); a; a = Get(a->Parent))
      if (a->PaintPending && (!filter || IsDescendant(filter, a->Handle))) pick = a;
    if (UpdateEmpty(pick)) {
      // Only the frame is out of date: it is painted now.
      if (!remove) {
        if (pick->NcPending) return pick->Handle;
        ++i;
        continue;
      }
      pick->PaintPending = false;
      if (pick->NcPending) SendNcPaint(pick);
      continue;  // the list may have changed; index i is looked at again
    }
    // When removing, the flag is cleared but the list entry stays; the next scan drops it.
    if (remove) pick->PaintPending = false;
    return pick->Handle;
  }
  return std::nullopt;
}

void ResizeSurface(TWindow* w) {
  // The surface covers the window without its decoration insets and is at least 1x1. For example,
  // a width of 200 with insets of 4 and 4 gives 192.
  int wd = std::max(1, w->Rect.Width() - w->Decor.Left - w->Decor.Right);
  int ht = std::max(1, w->Rect.Height() - w->Decor.Top - w->Decor.Bottom);
  // An unchanged size keeps the surface and its pixels. A new size starts from a fresh surface,
  // and the old contents are not copied.
  if (!w->Surface.IsNull() && w->Surface.Width() == wd && w->Surface.Height() == ht) return;
  TSurface s = TSurface::Create(wd, ht);
  // Start from the button face rather than black.
  if (HDC dc = CreateSurfaceDC(s, {0, 0, wd, ht})) {
    RECT r{0, 0, wd, ht};
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    DeleteDC(dc);
  }
  w->Surface = s;
}

void MarkPresent(TWindow* root, const TRect& r) {
  // Boxes are merged into one bounding box. For example, {0,0,10,10} and then {20,5,30,15} give
  // {0,0,30,15}.
  if (Empty(r)) return;
  auto& p = Presents();
  auto it = p.find(root->Handle);
  if (it == p.end()) p.emplace(root->Handle, r);
  else
    it->second = {std::min(it->second.Left, r.Left), std::min(it->second.Top, r.Top),
                  std::max(it->second.Right, r.Right), std::max(it->second.Bottom, r.Bottom)};
}

void FlushPresents() {
  auto& p = Presents();
  if (p.empty() || !BackendCreated()) return;
  // The map is moved out before presenting, so boxes recorded while presenting wait for the next
  // flush.
  auto pending = std::move(p);
  p.clear();
  for (auto& [h, r] : pending) {
    TWindow* w = GetAlive(h);
    // Only live windows with a back-end window and a surface are presented, with the box cut to
    // the surface bounds.
    if (w && w->BackendMade && !w->Surface.IsNull())
      Backend().Present(h, w->Surface, Intersect(r, {0, 0, w->Surface.Width(), w->Surface.Height()}));
  }
}

TSurface WindowSurface(HWND wnd) {
  TWindow* w = Get(wnd);
  // Only top-level windows have a surface; a child gives a null surface.
  return w && !w->Parent ? w->Surface : TSurface();
}

}  // namespace ui

using namespace ui;

BOOL InvalidateRect(HWND wnd, const RECT* rect, BOOL erase) {
  if (!wnd) {
    // A null window invalidates every top-level window and all its children.
    for (HWND t : TopLevels())
      if (TWindow* w = GetAlive(t)) InvalidateWindow(w, nullptr, erase, 1);
    return TRUE;
  }
  TWindow* w = GetAlive(wnd);
  if (!w) return FALSE;
  InvalidateWindow(w, rect, erase != 0, 0);
  return TRUE;
}

BOOL InvalidateRgn(HWND wnd, HRGN rgn, BOOL erase) {
  TWindow* w = GetAlive(wnd);
  if (!w) return FALSE;
  // A null region invalidates the whole client area; otherwise the region is in client
  // coordinates.
  if (!rgn) InvalidateWindow(w, nullptr, erase != 0, 0);
  else InvalidateWindowRgn(w, rgn, erase != 0, 0);
  return TRUE;
}

BOOL ValidateRect(HWND wnd, const RECT* rect) {
  TWindow* w = GetAlive(wnd);
  if (!w) return FALSE;
  // A null rectangle drops the whole update region and the erase request. PaintPending stays, and
  // the default WM_PAINT clears it when nothing is left.
  if (!rect) {
    if (w->Update) DeleteObject(w->Update);
    w->Update = nullptr;
    w->Erase = false;
  } else if (w->Update) {
    HRGN r = CreateRectRgnIndirect(rect);
    // A rectangle is subtracted from the update region, and the erase request stays.
    CombineRgn(w->Update, w->Update, r, RGN_DIFF);
    DeleteObject(r);
  }
  return TRUE;
}

BOOL ValidateRgn(HWND wnd, HRGN rgn) {
  TWindow* w = GetAlive(wnd);
  if (!w) return FALSE;
  if (!rgn) return ValidateRect(wnd, nullptr);
  if (w->Update) CombineRgn(w->Update, w->Update, rgn, RGN_DIFF);
  return TRUE;
}

namespace {
void UpdateTree(HWND h) {
  TWindow* w = GetAlive(h);
  if (!w || !Painting(w)) return;
  // The window is painted before its children. The flag is cleared before the message, so an
  // invalidation made during painting queues the window again.
  if (w->PaintPending || w->NcPending) {
    w->PaintPending = false;
    if (UpdateEmpty(w)) {
      if (w->NcPending) SendNcPaint(w);
    } else {
      // The WM_PAINT handler must validate, through BeginPaint or ValidateRect; the default
      // handler does so.
      SendGuarded(h, WM_PAINT, 0, 0);
    }
  }
  // The window is looked up again because its paint handler may have destroyed it.
  w = GetAlive(h);
  if (!w) return;
  // The child list is copied so changes during painting do not disturb the walk. It is reversed so
  // lower siblings paint first and the ones above them paint last.
  std::vector<HWND> kids(w->Children.rbegin(), w->Children.rend());
  for (HWND c : kids) UpdateTree(c);
}
}  // namespace

BOOL UpdateWindow(HWND wnd) {
  if (!GetAlive(wnd)) return FALSE;
  UpdateTree(wnd);
  // What it painted reaches the screen now, not when the loop next runs.
  FlushPresents();
  return TRUE;
}

BOOL WaitUntilOnScreen(HWND wnd, UINT timeoutMs) {
  // A hidden or dead window returns FALSE at once. Otherwise the root is painted and flushed
  // first, then the back end waits up to the timeout.
  if (!GetAlive(wnd) || !IsWindowVisible(wnd)) return FALSE;
  const HWND top = GetAncestor(wnd, GA_ROOT);
  UpdateWindow(top);
  return ui::Backend().WaitUntilOnScreen(top, timeoutMs) ? TRUE : FALSE;
}

BOOL RedrawWindow(HWND wnd, const RECT* rect, HRGN rgn, UINT flags) {
  if (!wnd) {
    // The top-level list is copied because redrawing can create or destroy windows.
    for (HWND t : std::vector<HWND>(TopLevels())) RedrawWindow(t, rect, rgn, flags);
    return TRUE;
  }
  TWindow* w = GetAlive(wnd);
  if (!w) return FALSE;
  // The flags are mapped to the children mode: RDW_ALLCHILDREN gives 1, RDW_NOCHILDREN gives -1,
  // and neither gives 0, which follows WS_CLIPCHILDREN.
  int children = (flags & RDW_ALLCHILDREN) ? 1 : (flags & RDW_NOCHILDREN) ? -1 : 0;
  if (flags & RDW_INVALIDATE) {
    if (rgn) InvalidateWindowRgn(w, rgn, (flags & RDW_ERASE) != 0, children);
    else InvalidateWindow(w, rect, (flags & RDW_ERASE) != 0, children);
    if (flags & RDW_FRAME) InvalidateFrame(w);
    if ((flags & RDW_INTERNALPAINT)) MarkDirty(w);
  }
  // Validation runs after invalidation, so with both flags the given area ends up valid.
  if (flags & RDW_VALIDATE) {
    if (rgn) ValidateRgn(wnd, rgn);
    else ValidateRect(wnd, rect);
  }
  // RDW_ERASENOW also paints content now, not only the erase.
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateWindow(wnd);
  return TRUE;
}

BOOL GetUpdateRect(HWND wnd, RECT* rect, BOOL) {
  TWindow* w = Get(wnd);
  if (!w) return FALSE;
  RECT box{};
  bool any = w->Update && GetRgnBox(w->Update, &box) != NULLREGION;
  // When there is no update region, rect is zeroed and the result is FALSE. The erase argument is
  // ignored.
  if (rect) *rect = any ? box : RECT{};
  return any;
}

int GetUpdateRgn(HWND wnd, HRGN rgn, BOOL) {
  TWindow* w = Get(wnd);
  if (!w || !rgn) return ERROR;
  if (!w->Update) {
    SetRectRgn(rgn, 0, 0, 0, 0);
    return NULLREGION;
  }
  // The update region is copied into the caller's region, which stays the caller's.
  return CombineRgn(rgn, w->Update, nullptr, RGN_COPY);
}

HDC BeginPaint(HWND wnd, PAINTSTRUCT* ps) {
  TWindow* w = GetAlive(wnd);
  if (!w || !ps) return nullptr;
  *ps = PAINTSTRUCT{};
  // A pending frame is painted first, and the window is looked up again because that handler may
  // have destroyed it.
  if (w->NcPending) {
    SendNcPaint(w);
    w = GetAlive(wnd);
    if (!w) return nullptr;
  }
  // BeginPaint takes the update region, leaving the window with none. With no region, for example
  // after an internal paint, the clip is empty and nothing can be drawn.
  HRGN update = w->Update ? w->Update : CreateRectRgn(0, 0, 0, 0);
  w->Update = nullptr;
  bool erase = w->Erase;
  w->Erase = false;
  w->PaintPending = false;
  // The DC is clipped to the update region as well as to the visible part.
  HDC dc = MakeDc(w, true, update, (w->Style & WS_CLIPCHILDREN) != 0);
  RECT box{};
  GetRgnBox(update, &box);
  DeleteObject(update);
  if (!dc) return nullptr;
  ps->hdc = dc;
  ps->rcPaint = Intersect(box, ClientRectOf(w));
  // fErase is TRUE when the WM_ERASEBKGND handler returned 0, meaning the painter must still
  // erase.
  if (erase) ps->fErase = SendGuarded(wnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
  // EndPaint deletes the DC that BeginPaint made. Validation already happened in BeginPaint.
  if (ps && ps->hdc) DeleteDC(ps->hdc);
  return TRUE;
}

HDC GetWindowDC(HWND wnd) {
  // A null window gives a DC for the screen.
  if (!wnd) return GetDC(0);
  TWindow* w = GetAlive(wnd);
  // The whole window is covered, frame included, and children are never clipped.
  return w ? MakeDc(w, false, nullptr, false) : nullptr;
}

HDC GetDCEx(HWND wnd, HRGN clip, DWORD flags) {
  if (!wnd) return GetDC(0);
  TWindow* w = GetAlive(wnd);
  if (!w) return nullptr;
  bool client = !(flags & DCX_WINDOW);
  HRGN extra = nullptr;
  // Clip handles of 0 and 1 are not used as regions. A real region is in screen coordinates and is
  // moved to DC coordinates.
  if ((flags & DCX_INTERSECTRGN) && clip && reinterpret_cast<std::uintptr_t>(clip) > 1) {
    // The region is in screen coordinates.
    extra = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(extra, clip, nullptr, RGN_COPY);
    TPoint p = client ? ClientScreenPos(w) : WindowScreenPos(w);
    OffsetRgn(extra, -p.X, -p.Y);
  }
  // Children are clipped only for client DCs, by the flag or by the window's style.
  HDC dc = MakeDc(w, client, extra, client && ((flags & DCX_CLIPCHILDREN) || (w->Style & WS_CLIPCHILDREN)));
  if (extra) DeleteObject(extra);
  return dc;
}

BOOL LockWindowUpdate(HWND wnd) {
  // Only one window can be locked. A second lock fails, but unlocking always works.
  if (wnd && Locked()) return FALSE;
  HWND old = Locked();
  Locked() = wnd;
  // Unlocking invalidates the window that was locked, with erase, since painting inside it was
  // held back.
  if (!wnd && old) InvalidateRect(old, nullptr, TRUE);
  return TRUE;
}

namespace {
// Copies Src (client coordinates) of the window's surface by (dx, dy),
// within Clip; the source is read before anything is written.
void CopyClientPixels(TWindow* w, const TRect& src, int dx, int dy, const TRect& clip) {
  // The destination is cut to the clip, and the source is whatever lands there. Pixels that would
  // land outside the clip are never read.
  TRect dst = Intersect(Offset(src, dx, dy), clip);
  if (Empty(dst)) return;
  TRect from = Offset(dst, -dx, -dy);
  HDC dc = MakeDc(w, true, nullptr, (w->Style & WS_CLIPCHILDREN) != 0);
  if (!dc) return;
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bmp = CreateCompatibleBitmap(dc, dst.Width(), dst.Height());
  HGDIOBJ old = SelectObject(mem, bmp);
  // Read without the clip (the source may lie outside the visible part).
  SelectClipRgn(dc, nullptr);
  BitBlt(mem, 0, 0, dst.Width(), dst.Height(), dc, from.Left, from.Top, SRCCOPY);
  // Writing is clipped to the visible part again, now in client coordinates, so covered siblings
  // and children are left untouched.
  HRGN vis = VisibleRegion(w, true, (w->Style & WS_CLIPCHILDREN) != 0);
  TPoint org = SurfacePos(w);
  OffsetRgn(vis, -(org.X + w->Client.Left), -(org.Y + w->Client.Top));
  SelectClipRgn(dc, vis);
  DeleteObject(vis);
  BitBlt(dc, dst.Left, dst.Top, dst.Width(), dst.Height(), mem, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  DeleteDC(dc);
}
}  // namespace

int ScrollWindowEx(HWND wnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, RECT* updateRect,
                   UINT flags) {
  TWindow* w = GetAlive(wnd);
  if (!w) return ERROR;
  TRect client = ClientRectOf(w);
  // The scroll rectangle and the clip rectangle are both cut to the client area, and pixels move
  // only where they overlap.
  TRect area = scroll ? Intersect(*scroll, client) : client;
  TRect clipR = clip ? Intersect(*clip, client) : client;
  TRect work = Intersect(area, clipR);
  // Pixels are copied only when the window is painted. The update region and the uncovered area
  // are handled either way.
  if (Painting(w)) CopyClientPixels(w, area, dx, dy, work);
  // What was invalid moves along; what the move uncovered becomes invalid.
  if (w->Update) {
    HRGN inside = CreateRectRgn(area.Left, area.Top, area.Right, area.Bottom);
    HRGN moved = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(moved, w->Update, inside, RGN_AND);
    CombineRgn(w->Update, w->Update, inside, RGN_DIFF);
    OffsetRgn(moved, dx, dy);
    // Invalid parts move with the pixels but stay inside the area. For example, an update of
    // {0,0,10,10} moved by dy=-5 becomes {0,0,10,5}.
    CombineRgn(moved, moved, inside, RGN_AND);
    CombineRgn(w->Update, w->Update, moved, RGN_OR);
    DeleteObject(inside);
    DeleteObject(moved);
  }
  HRGN uncovered = CreateRectRgn(work.Left, work.Top, work.Right, work.Bottom);
  // The area that received moved pixels is removed from the work area. For example, a 100x100 area
  // scrolled by dy=-10 keeps {0,0,100,90} and uncovers {0,90,100,100}.
  TRect kept = Intersect(Offset(area, dx, dy), work);
  HRGN keptR = CreateRectRgn(kept.Left, kept.Top, kept.Right, kept.Bottom);
  CombineRgn(uncovered, uncovered, keptR, RGN_DIFF);
  DeleteObject(keptR);
  if (flags & SW_SCROLLCHILDREN) {
    for (HWND c : std::vector<HWND>(w->Children)) {
      TWindow* cw = GetAlive(c);
      if (!cw) continue;
      // With a scroll rectangle, only children overlapping the area move; without one, all
      // children move.
      if (scroll && Empty(Intersect(cw->Rect, area))) continue;
      SetWindowPos(c, 0, cw->Rect.Left + dx, cw->Rect.Top + dy, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  // The uncovered area is invalidated only with SW_INVALIDATE, and it reaches every child.
  if (flags & SW_INVALIDATE) InvalidateWindowRgn(w, uncovered, (flags & SW_ERASE) != 0, 1);
  RECT box{};
  // The result is the region type of the uncovered area. It is also copied to the caller's region
  // and rectangle when they are given.
  int type = GetRgnBox(uncovered, &box);
  if (update) CombineRgn(update, uncovered, nullptr, RGN_COPY);
  if (updateRect) *updateRect = box;
  DeleteObject(uncovered);
  return type;
}

BOOL ScrollWindow(HWND wnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
  UINT flags = SW_INVALIDATE | SW_ERASE;
  // Children move only when the whole client area scrolls.
  if (!scroll) flags |= SW_SCROLLCHILDREN;
  return ScrollWindowEx(wnd, dx, dy, scroll, clip, nullptr, nullptr, flags) != ERROR;
}

BOOL ScrollDC(HDC dc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, RECT* updateRect) {
  // Without a scroll rectangle nothing happens and the result is FALSE. Everything is in the DC's
  // coordinates, and no window's update region changes.
  if (!dc || !scroll) return FALSE;
  TRect src = *scroll;
  TRect dst = Offset(src, dx, dy);
  if (clip) dst = Intersect(dst, *clip);
  if (!Empty(dst)) {
    TRect from = Offset(dst, -dx, -dy);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateCompatibleBitmap(dc, dst.Width(), dst.Height());
    HGDIOBJ old = SelectObject(mem, bmp);
    // The pixels go through a temporary bitmap, so the source is read in full before the
    // destination is written, even when the two overlap.
    BitBlt(mem, 0, 0, dst.Width(), dst.Height(), dc, from.Left, from.Top, SRCCOPY);
    BitBlt(dc, dst.Left, dst.Top, dst.Width(), dst.Height(), mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
  }
  // The uncovered part is the scroll rectangle, cut to the clip, without the destination.
  TRect area = clip ? Intersect(src, *clip) : src;
  HRGN unc = CreateRectRgn(area.Left, area.Top, area.Right, area.Bottom);
  HRGN k = CreateRectRgn(dst.Left, dst.Top, dst.Right, dst.Bottom);
  CombineRgn(unc, unc, k, RGN_DIFF);
  if (update) CombineRgn(update, unc, nullptr, RGN_COPY);
  if (updateRect) GetRgnBox(unc, updateRect);
  DeleteObject(k);
  DeleteObject(unc);
  return TRUE;
}
