// The handle table, the drawing objects (pens, brushes, fonts, bitmaps,
// palettes) and selecting them into device contexts.
#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "platform/graphics/gdi/GdiPrivate.h"

namespace gdi {

namespace {

// Process-wide registry from handle value to the object behind it. The map holds one owning
// reference per live handle, and every access takes lock first.
struct Table {
  std::mutex lock;
  std::unordered_map<std::uintptr_t, std::shared_ptr<GdiObject>> objects;
  // Handles count up from here and are never reused; values below it stay
  // free for FillRect's "colour index + 1" brushes.
  std::uintptr_t next = 0x10000;
};

// Built on the first call. Because the pointer is never deleted, no destructor runs at exit, so
// lookups made while other statics are being torn down still find the table.
Table& Objects() {
  static Table* t = new Table;  // lives for the whole process
  return *t;
}

}  // namespace

// Under the lock, this takes the next handle, writes it into obj->handle and stores the owning
// pointer. Handles step by 4, so successive registrations get 0x10000, 0x10004, 0x10008 and so on.
std::uintptr_t Register(std::shared_ptr<GdiObject> obj) {
  Table& t = Objects();
  std::lock_guard<std::mutex> g(t.lock);
  std::uintptr_t h = t.next;
  t.next += 4;
  obj->handle = h;
  t.objects.emplace(h, std::move(obj));
  return h;
}

// The pointer-valued handle is turned back into its integer key. An unknown or already
// unregistered handle gives nullptr. The returned shared_ptr keeps the object alive even if it is
// unregistered afterwards.
std::shared_ptr<GdiObject> Lookup(const void* handle) {
  Table& t = Objects();
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == t.objects.end()) return nullptr;
  return it->second;
}

void Unregister(std::uintptr_t handle) {
  std::shared_ptr<GdiObject> keep;  // destroyed outside the lock
  Table& t = Objects();
  // Locals are destroyed in reverse order, so the guard unlocks the mutex before keep drops what
  // may be the last reference and runs the object's destructor.
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.objects.find(handle);
  if (it != t.objects.end()) {
    keep = std::move(it->second);
    t.objects.erase(it);
  }
}

// Removes one selection count from obj, stopping at zero. A null obj is ignored, so ReleaseState
// can pass empty slots. At zero, a bitmap forgets its owning DC so SelectObject will let another
// memory DC take it, and an object whose deletion DeleteObject deferred is unregistered now.
void Deselect(const std::shared_ptr<GdiObject>& obj) {
  if (!obj) return;
  if (obj->selected > 0) --obj->selected;
  if (obj->kind == ObjKind::Bitmap && obj->selected == 0) static_cast<BitmapObj&>(*obj).dc = 0;
  if (obj->selected == 0 && obj->pendingDelete) Unregister(obj->handle);
}

// obj is counted before the previous object of the slot is released. Reselecting the object
// already in the slot therefore goes 1 to 2 to 1 and never passes through zero, which would fire a
// pending delete. Kinds that have no slot undo the increment and leave st untouched.
void Select(DcState& st, const std::shared_ptr<GdiObject>& obj) {
  ++obj->selected;
  std::shared_ptr<GdiObject> old;
  switch (obj->kind) {
    case ObjKind::Pen:
    case ObjKind::ExtPen: old = st.pen; st.pen = std::static_pointer_cast<PenObj>(obj); break;
    case ObjKind::Brush: old = st.brush; st.brush = std::static_pointer_cast<BrushObj>(obj); break;
    case ObjKind::Font: old = st.font; st.font = std::static_pointer_cast<FontObj>(obj); break;
    case ObjKind::Palette: old = st.palette; st.palette = std::static_pointer_cast<PaletteObj>(obj); break;
    case ObjKind::Bitmap: old = st.bitmap; st.bitmap = std::static_pointer_cast<BitmapObj>(obj); break;
    default: --obj->selected; return;
  }
  Deselect(old);
}

// Each slot is deselected first, because Deselect reads the slots; this lowers the counts and runs
// any deferred delete. The shared pointers are then cleared so this state stops holding the
// objects.
void ReleaseState(DcState& st) {
  Deselect(st.pen);
  Deselect(st.brush);
  Deselect(st.font);
  Deselect(st.palette);
  Deselect(st.bitmap);
  st.pen.reset();
  st.brush.reset();
  st.font.reset();
  st.palette.reset();
  st.bitmap.reset();
}

namespace {

// o is marked stock before it is registered. DeleteObject reports success for stock objects
// without removing them, and SelectObject lets the stock bitmap sit in several DCs at once.
template <class T>
std::shared_ptr<T> MakeStock(std::shared_ptr<T> o) {
  o->stock = true;
  Register(o);
  return o;
}

std::shared_ptr<BrushObj> SolidStock(COLORREF c, UINT style = BS_SOLID) {
  auto b = std::make_shared<BrushObj>();
  b->style = style;
  b->color = c;
  return MakeStock(b);
}

std::shared_ptr<PenObj> PenStock(COLORREF c, UINT style = PS_SOLID) {
  auto p = std::make_shared<PenObj>();
  p->style = style;
  p->color = c;
  return MakeStock(p);
}

// Copies an 8-bit face name into the wide field one character at a time. It stops at the
// terminator or after LF_FACESIZE - 1 characters, leaving the last element untouched.
std::shared_ptr<FontObj> FontStock(const char* face, LONG height, LONG weight, BYTE pitch) {
  auto f = std::make_shared<FontObj>();
  f->lf.lfHeight = height;
  f->lf.lfWeight = weight;
  f->lf.lfCharSet = DEFAULT_CHARSET;
  f->lf.lfPitchAndFamily = pitch;
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) f->lf.lfFaceName[i] = static_cast<WCHAR>(face[i]);
  return MakeStock(f);
}

// Built once. objects is indexed by the GetStockObject constants, sysBrushes by system colour
// index, and defaultBitmap is a 1 x 1 surface at 1 bpp.
struct Stock {
  std::vector<std::shared_ptr<GdiObject>> objects;  // by stock index
  std::vector<std::shared_ptr<BrushObj>> sysBrushes;
  std::shared_ptr<BitmapObj> defaultBitmap;
};

Stock& Stocks() {
  // Filled by an immediately invoked lambda. Initialisation of a function-local static runs once
  // even when several threads make the first call together. Slots that are never assigned stay
  // null, and GetStockObject reports nullptr for them.
  static Stock* s = [] {
    auto* st = new Stock;
    st->objects.resize(20);
    st->objects[WHITE_BRUSH] = SolidStock(0xFFFFFF);
    st->objects[LTGRAY_BRUSH] = SolidStock(0xC0C0C0);
    st->objects[GRAY_BRUSH] = SolidStock(0x808080);
    st->objects[DKGRAY_BRUSH] = SolidStock(0x404040);
    st->objects[BLACK_BRUSH] = SolidStock(0x000000);
    st->objects[NULL_BRUSH] = SolidStock(0, BS_NULL);
    st->objects[WHITE_PEN] = PenStock(0xFFFFFF);
    st->objects[BLACK_PEN] = PenStock(0x000000);
    st->objects[NULL_PEN] = PenStock(0, PS_NULL);
    st->objects[OEM_FIXED_FONT] = FontStock("Terminal", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    st->objects[ANSI_FIXED_FONT] = FontStock("Courier", 13, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    st->objects[ANSI_VAR_FONT] = FontStock("MS Sans Serif", 13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
    st->objects[SYSTEM_FONT] = FontStock("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
    st->objects[DEVICE_DEFAULT_FONT] = FontStock("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
    auto pal = std::make_shared<PaletteObj>();
    // Twenty RGB triples, each pushed in table order as a palette entry with flags 0.
    static const BYTE kVga[20][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                                     {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                                     {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
                                     {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                                     {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    for (auto& c : kVga) pal->entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
    st->objects[DEFAULT_PALETTE] = MakeStock(pal);
    st->objects[SYSTEM_FIXED_FONT] = FontStock("Fixedsys", 15, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    st->objects[DEFAULT_GUI_FONT] = FontStock("MS Shell Dlg", -11, FW_NORMAL, DEFAULT_PITCH | FF_DONTCARE);
    // These two are flagged with dcBrush and dcPen. The colours that SetDCBrushColor and
    // SetDCPenColor change live in each DcState, not in these shared objects.
    auto dcBrush = SolidStock(0xFFFFFF);
    dcBrush->dcBrush = true;
    st->objects[DC_BRUSH] = dcBrush;
    auto dcPen = PenStock(0);
    dcPen->dcPen = true;
    st->objects[DC_PEN] = dcPen;
    // One stock brush per system colour, created black. GetSysColorBrush rewrites the colour each
    // time it hands one out.
    for (int i = 0; i < SysColorCount; ++i) st->sysBrushes.push_back(SolidStock(0));
    auto bm = std::make_shared<BitmapObj>();
    bm->surface = NewSurface(1, 1, 1);
    st->defaultBitmap = MakeStock(bm);
    return st;
  }();
  return *s;
}

}  // namespace

// These do no kind check. i must be a valid index whose slot holds the named type.
std::shared_ptr<BrushObj> StockBrushFor(int i) { return std::static_pointer_cast<BrushObj>(Stocks().objects[i]); }
std::shared_ptr<PenObj> StockPenFor(int i) { return std::static_pointer_cast<PenObj>(Stocks().objects[i]); }
std::shared_ptr<FontObj> StockFontFor(int i) { return std::static_pointer_cast<FontObj>(Stocks().objects[i]); }
std::shared_ptr<BitmapObj> DefaultBitmap() { return Stocks().defaultBitmap; }
std::shared_ptr<PaletteObj> DefaultPalette() {
  return std::static_pointer_cast<PaletteObj>(Stocks().objects[DEFAULT_PALETTE]);
}

// Goes through Select so that each stock object's selection count rises. No bitmap is selected
// here, so st.bitmap keeps whatever it held.
void InitDefaultState(DcState& st) {
  Select(st, StockPenFor(BLACK_PEN));
  Select(st, StockBrushFor(WHITE_BRUSH));
  Select(st, StockFontFor(SYSTEM_FONT));
  Select(st, DefaultPalette());
}

}  // namespace gdi

using namespace gdi;

// Returns the same handle for an index on every call. Because the colour is rewritten in place, a
// brush handed out earlier also takes on the current table colour.
HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= SysColorCount) return nullptr;
  auto& b = Stocks().sysBrushes[static_cast<std::size_t>(index)];
  b->color = GetSysColor(index);  // follows changes of the table
  return ToHandle<HBRUSH>(b->handle);
}

HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index >= static_cast<int>(Stocks().objects.size())) return nullptr;
  auto& o = Stocks().objects[static_cast<std::size_t>(index)];
  return o ? ToHandle<HGDIOBJ>(o->handle) : nullptr;
}

// Only the style bits are kept, and PS_USERSTYLE or values past PS_ALTERNATE are refused. Widths
// below 1 become 1, so -3 becomes 0 and then 1. A PS_DASH pen of width 3 is stored as PS_SOLID,
// while width 1 keeps its dashes. The colour keeps only its low 24 bits.
HPEN CreatePen(int style, int width, COLORREF color) {
  UINT s = static_cast<UINT>(style) & PS_STYLE_MASK;
  if (s > PS_ALTERNATE || s == PS_USERSTYLE) return nullptr;
  auto p = std::make_shared<PenObj>();
  p->style = s;
  p->width = std::max(width, 0);
  if (p->width == 0) p->width = 1;
  // Wide pens draw solid (only cosmetic one-pixel pens are styled).
  if (p->width > 1 && s >= PS_DASH && s <= PS_DASHDOTDOT) p->style = PS_SOLID;
  p->color = color & 0xFFFFFF;
  return ToHandle<HPEN>(Register(p));
}

// Only the X field of lopnWidth is used as the width.
HPEN CreatePenIndirect(const LOGPEN* lp) {
  if (!lp) return nullptr;
  return CreatePen(static_cast<int>(lp->lopnStyle), lp->lopnWidth.X, lp->lopnColor);
}

// Unlike CreatePen, this keeps the whole style word, type and other flag bits included. It refuses
// these cases: a style past PS_ALTERNATE, a cosmetic width other than 1, PS_ALTERNATE on a
// geometric pen, PS_USERSTYLE without 1 to 16 entries, and any brush style but solid or null. A
// null brush makes the pen PS_NULL while keeping the other flags.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* lb, DWORD styleCount, const DWORD* styles) {
  if (!lb) return nullptr;
  UINT s = style & PS_STYLE_MASK;
  if (s > PS_ALTERNATE) return nullptr;
  bool cosmetic = (style & PS_TYPE_MASK) == PS_COSMETIC;
  if (cosmetic && width != 1) return nullptr;
  if (s == PS_ALTERNATE && !cosmetic) return nullptr;
  if (s == PS_USERSTYLE && (styleCount == 0 || styleCount > 16 || !styles)) return nullptr;
  if (lb->lbStyle != BS_SOLID && lb->lbStyle != BS_NULL) return nullptr;  // pattern pens are not drawn
  auto p = std::make_shared<PenObj>();
  p->kind = ObjKind::ExtPen;
  p->style = style;
  p->width = static_cast<Integer>(std::max<DWORD>(width, 1));
  p->color = lb->lbColor & 0xFFFFFF;
  if (lb->lbStyle == BS_NULL) p->style = (style & ~PS_STYLE_MASK) | PS_NULL;
  if (s == PS_USERSTYLE) p->user.assign(styles, styles + styleCount);
  return ToHandle<HPEN>(Register(p));
}

// Style stays at BrushObj's default, and the colour is masked to 24 bits.
HBRUSH CreateSolidBrush(COLORREF color) {
  auto b = std::make_shared<BrushObj>();
  b->color = color & 0xFFFFFF;
  return ToHandle<HBRUSH>(Register(b));
}

// Hatch indices outside HS_HORIZONTAL..HS_DIAGCROSS are refused.
HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  auto b = std::make_shared<BrushObj>();
  b->style = BS_HATCHED;
  b->hatch = hatch;
  b->color = color & 0xFFFFFF;
  return ToHandle<HBRUSH>(Register(b));
}

// The bitmap's pixels are copied when the brush is made, so later drawing into the bitmap leaves
// the brush unchanged. At 1 bpp, raw indices 0 or 1 are stored and monoPattern is set. Other
// depths store 0x00RRGGBB from ReadRow. Missing or zero-sized surfaces are refused.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  auto bm = LookupAs<BitmapObj>(bitmap, ObjKind::Bitmap);
  if (!bm || !bm->surface || bm->surface->width == 0 || bm->surface->height == 0) return nullptr;
  auto b = std::make_shared<BrushObj>();
  b->style = BS_PATTERN;
  const TSurfaceData& s = *bm->surface;
  b->pw = s.width;
  b->ph = s.height;
  b->monoPattern = s.bpp == 1;
  // The product is taken in size_t so width times height is not formed in Integer.
  b->pattern.resize(static_cast<std::size_t>(s.width) * s.height);
  for (Integer y = 0; y < s.height; ++y) {
    std::uint32_t* row = b->pattern.data() + static_cast<std::size_t>(y) * s.width;
    if (b->monoPattern) {
      for (Integer x = 0; x < s.width; ++x) row[x] = static_cast<std::uint32_t>(ReadIndex(s, x, y));
    } else {
      ReadRow(s, y, 0, s.width, row);
    }
  }
  return ToHandle<HBRUSH>(Register(b));
}

// For pattern styles lbHatch carries the bitmap handle, and BS_PATTERN8X8 is handled exactly like
// BS_PATTERN.
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) return nullptr;
  switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    case BS_NULL: {
      auto b = std::make_shared<BrushObj>();
      b->style = BS_NULL;
      return ToHandle<HBRUSH>(Register(b));
    }
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
    case BS_PATTERN:
    case BS_PATTERN8X8: return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    default: return nullptr;
  }
}

// Copies the whole LOGFONTW, then forces a terminator into the last face-name element so the name
// is bounded.
HFONT CreateFontIndirectW(const LOGFONTW* lf) {
  if (!lf) return nullptr;
  auto f = std::make_shared<FontObj>();
  f->lf = *lf;
  f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
  return ToHandle<HFONT>(Register(f));
}

// Requires palVersion 0x300 and at least one entry, then copies palNumEntries entries.
HPALETTE CreatePalette(const LOGPALETTE* lp) {
  if (!lp || lp->palVersion != 0x300 || lp->palNumEntries == 0) return nullptr;
  auto p = std::make_shared<PaletteObj>();
  p->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
  return ToHandle<HPALETTE>(Register(p));
}

// Builds a 6 x 6 x 6 cube of 216 entries with component values 0, 51, ..., 255. Blue varies
// fastest, so entry 1 is (0, 0, 51) and entry 6 is (0, 51, 0). The DC argument is ignored.
HPALETTE CreateHalftonePalette(HDC) {
  auto p = std::make_shared<PaletteObj>();
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        p->entries.push_back(PALETTEENTRY{static_cast<BYTE>(r * 51), static_cast<BYTE>(g * 51), static_cast<BYTE>(b * 51), 0});
  return ToHandle<HPALETTE>(Register(p));
}

// Palettes do not change how a 32-bit surface draws; selecting one is kept
// only so that the previous one can be handed back.
HPALETTE SelectPalette(HDC dc, HPALETTE pal, BOOL) {
  auto d = GetDc(dc);
  auto p = LookupAs<PaletteObj>(pal, ObjKind::Palette);
  if (!d || !p) return nullptr;
  // The previous handle is read before Select, which replaces st.palette and may unregister the
  // old palette.
  HPALETTE old = d->st.palette ? ToHandle<HPALETTE>(d->st.palette->handle) : nullptr;
  Select(d->st, p);
  return old;
}

// Reports 0 entries realised for any DC that GetDc resolves.
UINT RealizePalette(HDC dc) { return GetDc(dc) ? 0 : GDI_ERROR; }

// A null buffer returns the palette's size whatever start and count are. Otherwise it copies up to
// count entries from start, cut off at the end: with 20 entries, start 18 and count 5 copy and
// return 2. A start past the end returns 0.
UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* entries) {
  auto p = LookupAs<PaletteObj>(pal, ObjKind::Palette);
  if (!p) return 0;
  if (!entries) return static_cast<UINT>(p->entries.size());
  UINT n = 0;
  for (; n < count && start + n < p->entries.size(); ++n) entries[n] = p->entries[start + n];
  return n;
}

UINT GetSystemPaletteEntries(HDC, UINT, UINT, PALETTEENTRY*) { return 0; }

// For pens, brushes, fonts and bitmaps, the previous handle of the same slot is read before Select
// may drop it, then returned. Regions are passed to SelectClipRgn and its integer result comes
// back cast to a handle. Palettes are refused here and must use SelectPalette.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj) {
  auto d = GetDc(dc);
  auto o = Lookup(obj);
  if (!d || !o) return nullptr;
  DcState& st = d->st;
  switch (o->kind) {
    case ObjKind::Pen:
    case ObjKind::ExtPen: {
      HGDIOBJ old = ToHandle<HGDIOBJ>(st.pen->handle);
      Select(st, o);
      return old;
    }
    case ObjKind::Brush: {
      HGDIOBJ old = ToHandle<HGDIOBJ>(st.brush->handle);
      Select(st, o);
      return old;
    }
    case ObjKind::Font: {
      HGDIOBJ old = ToHandle<HGDIOBJ>(st.font->handle);
      Select(st, o);
      return old;
    }
    case ObjKind::Bitmap: {
      auto bm = std::static_pointer_cast<BitmapObj>(o);
      // Bitmaps go only into memory DCs. Selecting the bitmap already in the DC returns its handle
      // without changing its count.
      if (d->dcKind != DcKind::Memory) return nullptr;
      if (st.bitmap == bm) return obj;
      // A bitmap lives in one DC at a time (the stock 1 x 1 bitmap excepted).
      if (!bm->stock && bm->dc != 0) return nullptr;
      HGDIOBJ old = st.bitmap ? ToHandle<HGDIOBJ>(st.bitmap->handle) : nullptr;
      Select(st, o);
      // Recording the owner makes other DCs get nullptr for this bitmap until Deselect clears dc
      // at count zero. The stock bitmap is never bound to a DC.
      if (!bm->stock) bm->dc = d->handle;
      // Saved states keep the bitmap they had; the live one is what draws.
      MarkClipDirty(*d);
      return old;
    }
    case ObjKind::Region: {
      return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(SelectClipRgn(dc, static_cast<HRGN>(obj))));
    }
    case ObjKind::Palette: return nullptr;  // SelectPalette only
    default: return nullptr;
  }
}

// DC objects are refused. Stock objects report TRUE but stay registered. An object that is still
// selected is only flagged, and Deselect unregisters it when its count reaches zero; until then
// its handle still resolves through Lookup.
BOOL DeleteObject(HGDIOBJ obj) {
  auto o = Lookup(obj);
  if (!o || o->kind == ObjKind::Dc) return FALSE;
  if (o->stock) return TRUE;
  if (o->selected > 0) {
    o->pendingDelete = true;  // goes when the last DC lets go of it
    return TRUE;
  }
  Unregister(o->handle);
  return TRUE;
}

DWORD GetObjectType(HGDIOBJ obj) {
  auto o = Lookup(obj);
  if (!o) return 0;
  switch (o->kind) {
    case ObjKind::Pen: return OBJ_PEN;
    case ObjKind::ExtPen: return OBJ_EXTPEN;
    case ObjKind::Brush: return OBJ_BRUSH;
    case ObjKind::Font: return OBJ_FONT;
    case ObjKind::Bitmap: return OBJ_BITMAP;
    case ObjKind::Region: return OBJ_REGION;
    case ObjKind::Palette: return OBJ_PAL;
    case ObjKind::Dc: return static_cast<DcObj&>(*o).dcKind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
  }
  return 0;
}

namespace {

// A null buffer asks for the size. A buffer smaller than T returns 0 and writes nothing. Otherwise
// the whole T is copied and its size returned.
template <class T>
int CopyOut(const T& value, int size, void* buffer) {
  if (!buffer) return static_cast<int>(sizeof(T));
  if (size < static_cast<int>(sizeof(T))) return 0;
  std::memcpy(buffer, &value, sizeof(T));
  return static_cast<int>(sizeof(T));
}

}  // namespace

// A negative size returns 0, even when the call is only a size query.
int GetObject(HGDIOBJ obj, int size, void* buffer) {
  auto o = Lookup(obj);
  if (!o || size < 0) return 0;
  switch (o->kind) {
    case ObjKind::Pen: {
      auto& p = static_cast<PenObj&>(*o);
      LOGPEN lp;
      lp.lopnStyle = p.style;
      lp.lopnWidth = TPoint{p.width, 0};
      lp.lopnColor = p.color;
      return CopyOut(lp, size, buffer);
    }
    case ObjKind::ExtPen: {
      auto& p = static_cast<PenObj&>(*o);
      EXTLOGPEN ep;
      ep.elpPenStyle = p.style;
      ep.elpWidth = static_cast<DWORD>(p.width);
      ep.elpBrushStyle = p.Style() == PS_NULL ? BS_NULL : BS_SOLID;
      ep.elpColor = p.color;
      ep.elpNumEntries = static_cast<DWORD>(p.user.size());
      // The header up to elpStyleEntry plus at least one DWORD, even with no user entries. With 3
      // entries it is offsetof(EXTLOGPEN, elpStyleEntry) + 12.
      int need = static_cast<int>(offsetof(EXTLOGPEN, elpStyleEntry) + std::max<std::size_t>(p.user.size(), 1) * sizeof(DWORD));
      if (!buffer) return need;
      if (size < need) return 0;
      std::memcpy(buffer, &ep, offsetof(EXTLOGPEN, elpStyleEntry));
      DWORD* entries = reinterpret_cast<DWORD*>(static_cast<Byte*>(buffer) + offsetof(EXTLOGPEN, elpStyleEntry));
      // Zeroed first so the one reserved slot is defined when user is empty; user entries then
      // overwrite it.
      entries[0] = 0;
      for (std::size_t i = 0; i < p.user.size(); ++i) entries[i] = p.user[i];
      return need;
    }
    case ObjKind::Brush: {
      auto& b = static_cast<BrushObj&>(*o);
      LOGBRUSH lb;
      lb.lbStyle = b.style;
      lb.lbColor = b.color;
      lb.lbHatch = static_cast<ULONG_PTR>(b.hatch);
      return CopyOut(lb, size, buffer);
    }
    case ObjKind::Font: return CopyOut(static_cast<FontObj&>(*o).lf, size, buffer);
    case ObjKind::Palette: {
      // The palette reports only its entry count, as a WORD.
      WORD n = static_cast<WORD>(static_cast<PaletteObj&>(*o).entries.size());
      return CopyOut(n, size, buffer);
    }
    case ObjKind::Bitmap: {
      auto& b = static_cast<BitmapObj&>(*o);
      const TSurfaceData& s = *b.surface;
      BITMAP bm;
      bm.bmWidth = s.width;
      bm.bmHeight = s.height;
      bm.bmPlanes = 1;
      // For bmWidthBytes below: a 10-pixel-wide 1 bpp device bitmap gives (10 + 15) / 16 * 2 = 2
      // bytes, while a section of the same size gives RowBytes = 4.
      bm.bmBitsPixel = static_cast<WORD>(s.bpp);
      // Device bitmaps report word-aligned rows, sections their DWORD rows.
      bm.bmWidthBytes = b.dib ? static_cast<LONG>(RowBytes(s.width, s.bpp))
                              : static_cast<LONG>(((static_cast<std::int64_t>(s.width) * s.bpp + 15) / 16) * 2);
      bm.bmBits = b.dib ? s.dibBits : nullptr;
      // A full DIBSECTION is written only for sections and only when the buffer can hold one.
      // Smaller buffers, or a null buffer, fall through to the plain BITMAP path. biHeight is
      // positive for bottom-up sections and negative otherwise.
      if (b.dib && (size >= static_cast<int>(sizeof(DIBSECTION))) && buffer) {
        DIBSECTION ds;
        ds.dsBm = bm;
        ds.dsBmih.biWidth = s.width;
        ds.dsBmih.biHeight = b.bottomUp ? s.height : -s.height;
        ds.dsBmih.biBitCount = static_cast<WORD>(s.bpp);
        ds.dsBmih.biCompression = s.bitfields ? BI_BITFIELDS : BI_RGB;
        ds.dsBmih.biSizeImage = static_cast<DWORD>(RowBytes(s.width, s.bpp) * s.height);
        ds.dsBmih.biClrUsed = static_cast<DWORD>(s.colors.size());
        for (int i = 0; i < 3; ++i) ds.dsBitfields[i] = s.bitfields ? s.masks[i] : 0;
        std::memcpy(buffer, &ds, sizeof(ds));
        return static_cast<int>(sizeof(DIBSECTION));
      }
      return CopyOut(bm, size, buffer);
    }
    case ObjKind::Region:
    case ObjKind::Dc: return 0;
  }
  return 0;
}

// Each type reads its slot of the DC's current state. Empty slots and unlisted types give nullptr.
HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
  auto d = GetDc(dc);
  if (!d) return nullptr;
  switch (type) {
    case OBJ_PEN: return d->st.pen ? ToHandle<HGDIOBJ>(d->st.pen->handle) : nullptr;
    case OBJ_BRUSH: return d->st.brush ? ToHandle<HGDIOBJ>(d->st.brush->handle) : nullptr;
    case OBJ_FONT: return d->st.font ? ToHandle<HGDIOBJ>(d->st.font->handle) : nullptr;
    case OBJ_PAL: return d->st.palette ? ToHandle<HGDIOBJ>(d->st.palette->handle) : nullptr;
    case OBJ_BITMAP: return d->st.bitmap ? ToHandle<HGDIOBJ>(d->st.bitmap->handle) : nullptr;
    default: return nullptr;
  }
}

// Stores only the low 24 bits and returns the previous colour. An unknown DC gives CLR_INVALID.
// The pen variant below works the same way.
COLORREF SetDCBrushColor(HDC dc, COLORREF color) {
  auto d = GetDc(dc);
  if (!d) return CLR_INVALID;
  COLORREF old = d->st.dcBrushColor;
  d->st.dcBrushColor = color & 0xFFFFFF;
  return old;
}
COLORREF SetDCPenColor(HDC dc, COLORREF color) {
  auto d = GetDc(dc);
  if (!d) return CLR_INVALID;
  COLORREF old = d->st.dcPenColor;
  d->st.dcPenColor = color & 0xFFFFFF;
  return old;
}
COLORREF GetDCBrushColor(HDC dc) {
  auto d = GetDc(dc);
  return d ? d->st.dcBrushColor : CLR_INVALID;
}
COLORREF GetDCPenColor(HDC dc) {
  auto d = GetDc(dc);
  return d ? d->st.dcPenColor : CLR_INVALID;
}
