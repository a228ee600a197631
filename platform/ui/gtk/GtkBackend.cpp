// The GTK 3 back end: a GtkWindow per top-level window of the layer,
// painted from the layer's surface; toolkit events turned into input
// records for the layer's queue; the real clock; message loops that wait
// in GLib's main context.
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/core/PlatformTexts.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Threads.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Icons.h"
#include "platform/ui/gtk/GtkPrivate.h"
#include "platform/ui/winsys/WindowCore.h"

namespace ui {

struct TGtkBackend::TWin {
  TGtkBackend* Owner = nullptr;
  HWND Wnd = 0;
  TBackendWindowParams Params;
  GtkWidget* Window = nullptr;
  GtkIMContext* Im = nullptr;  // windows that take the focus
  TSurface Surface;            // as last presented
  bool DrawPending = false;
  bool Visible = false;
  TRect Bounds{};  // the surface's screen rectangle as the layer knows it
  // The rectangle last asked of the toolkit: configure news of older
  // requests that arrive after it are not the user's doing.
  std::optional<TRect> Requested;
  int StaleNews = 0;
  bool ImeEnabled = true;
  bool Composing = false;
  bool InFilter = false;         // inside gtk_im_context_filter_keypress
  bool FilterCommitted = false;  // the input method committed during it
  std::string FilterCommit;
};

namespace {

using K = TInputEvent::Kind;

TGtkBackend* current = nullptr;

void Enqueue(K what, HWND wnd = 0, TPoint pos = {}) {
  TInputEvent e;
  e.What = what;
  e.Wnd = wnd;
  e.Pos = pos;
  EnqueueInput(e);
}

void EnqueueKey(K what, Word vk, Byte scan, bool extended) {
  TInputEvent e;
  e.What = what;
  e.Vk = vk;
  e.Scan = scan;
  e.Extended = extended;
  EnqueueInput(e);
}

void EnqueueText(const String& text) {
  for (Char c : text) {
    TInputEvent e;
    e.What = K::Char;
    e.Unit = c;
    EnqueueInput(e);
  }
}

TPoint RootPos(gdouble x, gdouble y) {
  return {static_cast<Integer>(std::floor(x)), static_cast<Integer>(std::floor(y))};
}

std::string Utf8(const String& s) { return StringToUtf8(s); }

GdkWindow* GdkWin(const TGtkBackend::TWin& w) { return gtk_widget_get_window(w.Window); }

// The character our keyboard layout gives for a key with the modifiers of
// a GDK state.
Char LayoutChar(Word vk, Byte scan, guint state) {
  BYTE keys[256] = {};
  if (state & GDK_SHIFT_MASK) keys[VK_SHIFT] = 0x80;
  if (state & GDK_CONTROL_MASK) keys[VK_CONTROL] = 0x80;
  if (state & GDK_MOD1_MASK) keys[VK_MENU] = 0x80;
  if (state & GDK_LOCK_MASK) keys[VK_CAPITAL] = 0x01;
  Char buf[4] = {};
  return ToUnicode(vk, scan, keys, buf, 4, 0) == 1 ? buf[0] : 0;
}

// The standard cursors by their theme names.
const char* StandardCursorName(Word id) {
  switch (id) {
    case 32512: return "default";
    case 32513: return "text";
    case 32514: return "wait";
    case 32515: return "crosshair";
    case 32516: return "default";
    case 32640: return "move";
    case 32642: return "nwse-resize";
    case 32643: return "nesw-resize";
    case 32644: return "ew-resize";
    case 32645: return "ns-resize";
    case 32646: return "move";
    case 32648: return "not-allowed";
    case 32649: return "pointer";
    case 32650: return "progress";
    case 32651: return "help";
  }
  return nullptr;
}

// A cursor drawn by the graphics layer as a GDK cursor: its colour bitmap
// with the alpha of its fourth bytes (or the mask when those are all
// zero), or a monochrome cursor's AND and XOR masks.
GdkCursor* ImageCursor(GdkDisplay* display, const ICONINFOEXW& info) {
  TSurface mask = GetBitmapSurface(info.hbmMask);
  TSurface color = info.hbmColor ? GetBitmapSurface(info.hbmColor) : TSurface();
  if (mask.IsNull() || mask.Empty()) return nullptr;
  Integer w = mask.Width(), h = info.hbmColor ? mask.Height() : mask.Height() / 2;
  if (!color.IsNull()) {
    w = color.Width();
    h = color.Height();
  }
  if (w <= 0 || h <= 0) return nullptr;
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  unsigned char* data = cairo_image_surface_get_data(img);
  int stride = cairo_image_surface_get_stride(img);
  bool alpha = false;
  if (!color.IsNull() && color.BitsPerPixel() == 32)
    for (Integer y = 0; y < h && !alpha; ++y)
      for (Integer x = 0; x < w; ++x)
        if (color.ScanLine(y)[x * 4 + 3]) {
          alpha = true;
          break;
        }
  for (Integer y = 0; y < h; ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(stride) * y);
    for (Integer x = 0; x < w; ++x) {
      std::uint32_t a = 0, rgb = 0;
      if (!color.IsNull()) {
        rgb = color.PixelRGB(x, y) & 0xFFFFFF;
        if (alpha) a = color.ScanLine(y)[x * 4 + 3];
        else a = (mask.PixelRGB(x, y) & 0xFFFFFF) ? 0 : 255;
      } else {
        bool andBit = (mask.PixelRGB(x, y) & 0xFFFFFF) != 0;
        bool xorBit = (mask.PixelRGB(x, y + h) & 0xFFFFFF) != 0;
        a = andBit && !xorBit ? 0 : 255;
        rgb = !andBit && xorBit ? 0xFFFFFF : 0;
      }
      std::uint32_t r = ((rgb >> 16) & 0xFF) * a / 255, g = ((rgb >> 8) & 0xFF) * a / 255, b = (rgb & 0xFF) * a / 255;
      out[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  cairo_surface_mark_dirty(img);
  GdkCursor* c = gdk_cursor_new_from_surface(display, img, info.xHotspot, info.yHotspot);
  cairo_surface_destroy(img);
  return c;
}

}  // namespace

TGtkBackend* GtkBackend() { return BackendCreated() ? dynamic_cast<TGtkBackend*>(&Backend()) : nullptr; }

// The program's link keeps this unit (the library's anchor), and loading
// it makes the GTK back end the layer's display back end.
extern "C" const int FerrowickGtkBackendAnchor = 1;
namespace {
const bool makerSet = (SetDisplayBackendMaker(&MakeGtkBackend), true);
}  // namespace

namespace {

// The toolkit's own dialogs speak the program's language: the categories
// that carry their words, characters and month names follow its locale.
// Numbers and collation stay "C" (the framework formats numbers and dates
// with its own settings; some libraries parse numbers through the C
// library).
void ApplyToolkitLocale() {
  const char* name = PlatformToolkitLocale();
  for (int category : {LC_CTYPE, LC_MESSAGES, LC_TIME}) std::setlocale(category, *name ? name : "C");
}

// Without a session bus the desktop's settings store cannot be reached, and
// the file chooser would warn each time it keeps its settings: they are
// kept in memory then, unless the user chose a settings store.
void KeepSettingsInMemoryWithoutSessionBus() {
  if (std::getenv("GSETTINGS_BACKEND")) return;
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (bus && *bus) return;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime && g_file_test((std::string(runtime) + "/bus").c_str(), G_FILE_TEST_EXISTS)) return;
  setenv("GSETTINGS_BACKEND", "memory", 1);
}

// Whether DISPLAY names a display of this machine (":N", ":N.S",
// "unix:N"), and whether its server has claimed it: a server holds its lock
// file from its first moment to its end.
struct TLocalDisplay {
  bool Local = false, Claimed = false;
};

TLocalDisplay LocalDisplay() {
  const char* display = std::getenv("DISPLAY");
  if (!display) return {};
  std::string d = display;
  if (d.rfind("unix:", 0) == 0) d = d.substr(4);
  if (d.size() < 2 || d[0] != ':') return {};
  const std::size_t end = d.find_first_not_of("0123456789", 1);
  const std::string number = d.substr(1, end == std::string::npos ? std::string::npos : end - 1);
  if (number.empty()) return {};
  return {true, g_file_test(("/tmp/.X" + number + "-lock").c_str(), G_FILE_TEST_EXISTS) != FALSE};
}

// Opens the display. A local X server refuses connections for moments
// that a program can meet at its start: before it listens, when it was
// started together with the program, and while it resets after its last
// client left (an X server does that unless told not to, so a program
// started right after a short-lived client such as a screenshot or a
// settings tool fails now and then on a live server). A local display is
// tried again for a while, longer while its server has claimed it; a
// remote display fails at once.
bool OpenDisplay() {
  constexpr int kStepMs = 50, kGraceMs = 2000, kPatienceMs = 5000;
  for (int waited = 0;; waited += kStepMs) {
    if (gtk_init_check(nullptr, nullptr)) return true;
    const TLocalDisplay display = LocalDisplay();
    if (!display.Local || waited >= (display.Claimed ? kPatienceMs : kGraceMs)) return false;
    g_usleep(kStepMs * 1000);
  }
}

}  // namespace

std::unique_ptr<IBackend> MakeGtkBackend() {
  static int opened = 0;  // 1 opened, -1 failed
  ApplyToolkitLocale();
  if (!opened) {
    KeepSettingsInMemoryWithoutSessionBus();
    // X11 only, whatever the session prefers: popups, drop-downs and hint
    // windows are placed at screen coordinates, which only X11 allows.
    // The variable is put back so that programs we start keep the user's.
    const char* before = std::getenv("GDK_BACKEND");
    std::string saved = before ? before : "";
    setenv("GDK_BACKEND", "x11", 1);
    gdk_set_allowed_backends("x11");
    // Not the host's locale: formatting and parsing follow the program's
    // own settings, and the toolkit's words the program's language.
    gtk_disable_setlocale();
    opened = OpenDisplay() ? 1 : -1;
    if (opened > 0) IgnoreCursorErrorsOfGoneWindows(gdk_display_get_default());
    if (before) setenv("GDK_BACKEND", saved.c_str(), 1);
    else unsetenv("GDK_BACKEND");
  }
  if (opened < 0) return nullptr;
  return std::make_unique<TGtkBackend>();
}

TGtkBackend::TGtkBackend() {
  current = this;
  InstallGtkFileDialog(true);
  InstallGtkClipboard(true);
  // A call queued for the main thread from another thread ends the wait
  // for events, so that the idle loop runs it.
  SetWakeMainThread([] { g_main_context_wakeup(nullptr); });
}

TGtkBackend::~TGtkBackend() {
  SetWakeMainThread(nullptr);
  InstallGtkClipboard(false);
  InstallGtkFileDialog(false);
  while (!wins_.empty()) DestroyWindow(wins_.begin()->first);
  if (gdkCursor_) g_object_unref(gdkCursor_);
  for (auto& [h, c] : cursors_)
    if (c) g_object_unref(c);
  if (current == this) current = nullptr;
}

TGtkBackend::TWin* TGtkBackend::Find(HWND wnd) const {
  auto it = wins_.find(wnd);
  return it == wins_.end() ? nullptr : it->second.get();
}

GtkWidget* TGtkBackend::Widget(HWND wnd) const {
  TWin* w = Find(wnd);
  return w ? w->Window : nullptr;
}

GtkIMContext* TGtkBackend::ImContext(HWND wnd) const {
  TWin* w = Find(wnd);
  return w ? w->Im : nullptr;
}

HWND TGtkBackend::WindowOf(GdkWindow* window) const {
  for (auto& [h, w] : wins_)
    if (GdkWin(*w) == window) return h;
  return 0;
}

bool TGtkBackend::DrawPending(HWND wnd) const {
  TWin* w = Find(wnd);
  return w && w->DrawPending;
}

// ---- Screen ---------------------------------------------------------------------

namespace {
GdkMonitor* PrimaryMonitor() {
  GdkDisplay* d = gdk_display_get_default();
  GdkMonitor* m = gdk_display_get_primary_monitor(d);
  return m ? m : gdk_display_get_monitor(d, 0);
}
TRect FromGdk(const GdkRectangle& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }
}  // namespace

TRect TGtkBackend::ScreenRect() {
  GdkMonitor* m = PrimaryMonitor();
  if (!m) return {0, 0, 1920, 1080};
  GdkRectangle r;
  gdk_monitor_get_geometry(m, &r);
  return FromGdk(r);
}

TRect TGtkBackend::WorkArea() {
  GdkMonitor* m = PrimaryMonitor();
  if (!m) return {0, 0, 1920, 1040};
  GdkRectangle r;
  gdk_monitor_get_workarea(m, &r);
  return FromGdk(r);
}

// ---- Windows ------------------------------------------------------------------

void TGtkBackend::CreateWindow(HWND wnd, const TBackendWindowParams& p) {
  if (Find(wnd)) DestroyWindow(wnd);
  auto owned = std::make_unique<TWin>();
  TWin* w = owned.get();
  w->Owner = this;
  w->Wnd = wnd;
  w->Params = p;
  w->Bounds = p.Bounds;
  bool focusable = !p.Popup && !p.NoActivate;
  // Popups (drop-downs, menus, hints) are override-redirect: no window
  // manager places, decorates or focuses them.
  w->Window = gtk_window_new(p.Popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
  GtkWindow* gw = GTK_WINDOW(w->Window);
  gtk_window_set_title(gw, Utf8(p.Title).c_str());
  gtk_window_set_decorated(gw, p.Decorated);
  // Positions name the surface's top-left, inside the frame.
  gtk_window_set_gravity(gw, GDK_GRAVITY_STATIC);
  gtk_window_set_accept_focus(gw, focusable);
  gtk_window_set_focus_on_map(gw, focusable);
  if (!p.Popup) {
    // Set before the window is mapped: window managers read the type then.
    if (p.ToolWindow) gtk_window_set_type_hint(gw, GDK_WINDOW_TYPE_HINT_UTILITY);
    else if (p.Dialog) gtk_window_set_type_hint(gw, GDK_WINDOW_TYPE_HINT_DIALOG);
    if (p.Topmost) gtk_window_set_keep_above(gw, TRUE);
    ApplyOwner(*w);
  }
  if (p.Popup || p.ToolWindow) {
    gtk_window_set_skip_taskbar_hint(gw, TRUE);
    gtk_window_set_skip_pager_hint(gw, TRUE);
  }
  gtk_widget_set_app_paintable(w->Window, TRUE);
  gtk_widget_add_events(w->Window, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                       GDK_SCROLL_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_KEY_PRESS_MASK |
                                       GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK | GDK_STRUCTURE_MASK);
  g_signal_connect(w->Window, "draw", G_CALLBACK(OnDraw), w);
  g_signal_connect(w->Window, "button-press-event", G_CALLBACK(OnButton), w);
  g_signal_connect(w->Window, "button-release-event", G_CALLBACK(OnButton), w);
  g_signal_connect(w->Window, "motion-notify-event", G_CALLBACK(OnMotion), w);
  g_signal_connect(w->Window, "leave-notify-event", G_CALLBACK(OnLeave), w);
  g_signal_connect(w->Window, "scroll-event", G_CALLBACK(OnScroll), w);
  g_signal_connect(w->Window, "key-press-event", G_CALLBACK(OnKey), w);
  g_signal_connect(w->Window, "key-release-event", G_CALLBACK(OnKey), w);
  g_signal_connect(w->Window, "focus-in-event", G_CALLBACK(OnFocus), w);
  g_signal_connect(w->Window, "focus-out-event", G_CALLBACK(OnFocus), w);
  g_signal_connect(w->Window, "delete-event", G_CALLBACK(OnDelete), w);
  g_signal_connect(w->Window, "configure-event", G_CALLBACK(OnConfigure), w);
  g_signal_connect(w->Window, "grab-broken-event", G_CALLBACK(OnGrabBroken), w);
  if (p.Dialog) g_signal_connect(w->Window, "unmap-event", G_CALLBACK(OnUnmap), w);
  if (!p.Popup) EnableGtkDrops(w->Window, wnd);
  wins_[wnd] = std::move(owned);
  SetWindowBounds(wnd, p.Bounds);
  gtk_widget_realize(w->Window);
  // Until its first picture arrives (the program may be busy right after
  // showing it), the server fills the window with the face colour, not
  // black.
  if (GdkWindow* g = GdkWin(*w)) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const GdkRGBA rgba{GetRValue(face) / 255.0, GetGValue(face) / 255.0, GetBValue(face) / 255.0, 1.0};
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_set_background_rgba(g, &rgba);
    G_GNUC_END_IGNORE_DEPRECATIONS
  }
  if (focusable) {
    w->Im = gtk_im_multicontext_new();
    gtk_im_context_set_client_window(w->Im, GdkWin(*w));
    // The input method shows the composition in its own window: the
    // controls draw committed text only.
    gtk_im_context_set_use_preedit(w->Im, FALSE);
    g_signal_connect(w->Im, "commit", G_CALLBACK(OnCommit), w);
    g_signal_connect(w->Im, "preedit-start", G_CALLBACK(OnPreeditStart), w);
    g_signal_connect(w->Im, "preedit-end", G_CALLBACK(OnPreeditEnd), w);
  }
  ApplyCursor(*w);
}

void TGtkBackend::DestroyWindow(HWND wnd) {
  auto it = wins_.find(wnd);
  if (it == wins_.end()) return;
  std::unique_ptr<TWin> w = std::move(it->second);
  wins_.erase(it);
  if (grabbed_ == wnd) {
    grabbed_ = 0;
    gdk_seat_ungrab(gdk_display_get_default_seat(gdk_display_get_default()));
  }
  if (wantActive_ == wnd) wantActive_ = 0;
  g_signal_handlers_disconnect_by_data(w->Window, w.get());
  if (w->Im) {
    g_signal_handlers_disconnect_by_data(w->Im, w.get());
    gtk_im_context_set_client_window(w->Im, nullptr);
    g_object_unref(w->Im);
  }
  gtk_widget_destroy(w->Window);
}

void TGtkBackend::ApplyOwner(TWin& w) {
  TWin* o = Find(w.Params.Owner);
  gtk_window_set_transient_for(GTK_WINDOW(w.Window), o && !o->Params.Popup ? GTK_WINDOW(o->Window) : nullptr);
}

void TGtkBackend::SetWindowOwner(HWND wnd, HWND owner) {
  TWin* w = Find(wnd);
  if (!w || w->Params.Popup) return;
  w->Params.Owner = owner;
  ApplyOwner(*w);
}

// The windows under a modal loop are disabled before its form shows: a
// window whose owner is disabled is modal for it.
bool TGtkBackend::ModalForOwner(const TWin& w) {
  return w.Params.Owner && IsWindow(w.Params.Owner) && !IsWindowEnabled(w.Params.Owner);
}

void TGtkBackend::ShowWindow(HWND wnd, bool show, bool activate) {
  TWin* w = Find(wnd);
  if (!w) return;
  GtkWindow* gw = GTK_WINDOW(w->Window);
  if (show) {
    bool focusable = !w->Params.Popup && !w->Params.NoActivate;
    // A modal window is marked so, so that the window manager keeps it
    // above its owner and gives it the keyboard when the owner is clicked.
    if (!w->Params.Popup) gdk_window_set_modal_hint(GdkWin(*w), ModalForOwner(*w));
    gtk_window_set_focus_on_map(gw, focusable && activate);
    gtk_widget_show(w->Window);
    if (w->Params.Popup || w->Params.Topmost) gdk_window_raise(GdkWin(*w));
    w->Visible = true;
  } else {
    if (grabbed_ == wnd) EndGrab(wnd);
    gtk_widget_hide(w->Window);
    w->Visible = false;
  }
}

void TGtkBackend::SetWindowBounds(HWND wnd, const TRect& r) {
  TWin* w = Find(wnd);
  if (!w) return;
  GtkWindow* gw = GTK_WINDOW(w->Window);
  Integer width = std::max<Integer>(1, r.Width()), height = std::max<Integer>(1, r.Height());
  w->Bounds = r;
  w->Requested = r;
  w->StaleNews = 0;
  if (!w->Params.Popup && !w->Params.Sizeable) {
    // A fixed frame: the window manager offers no resizing.
    GdkGeometry g{};
    g.min_width = g.max_width = width;
    g.min_height = g.max_height = height;
    gtk_window_set_geometry_hints(gw, nullptr, &g, static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
  }
  gtk_window_move(gw, r.Left, r.Top);
  gtk_window_resize(gw, width, height);
}

void TGtkBackend::SetWindowTitle(HWND wnd, const String& title) {
  if (TWin* w = Find(wnd)) {
    w->Params.Title = title;
    gtk_window_set_title(GTK_WINDOW(w->Window), Utf8(title).c_str());
  }
}

void TGtkBackend::SetWindowAlpha(HWND wnd, Byte alpha) {
  // Seen only where a compositing manager runs.
  if (TWin* w = Find(wnd)) gtk_widget_set_opacity(w->Window, alpha / 255.0);
}

void TGtkBackend::SetWindowTopmost(HWND wnd, bool topmost) {
  TWin* w = Find(wnd);
  if (!w) return;
  w->Params.Topmost = topmost;
  if (!w->Params.Popup) gtk_window_set_keep_above(GTK_WINDOW(w->Window), topmost);
  if (topmost && w->Visible) gdk_window_raise(GdkWin(*w));
}

void TGtkBackend::SetWindowShadow(HWND wnd, bool shadow) {
  // Kept only: a shadow is the compositor's to draw (plain X and Xvfb have
  // none), and none is painted into the window's own pixels.
  if (TWin* w = Find(wnd)) w->Params.DropShadow = shadow;
}

void TGtkBackend::RaiseWindow(HWND wnd) {
  TWin* w = Find(wnd);
  if (w && w->Visible) gdk_window_raise(GdkWin(*w));
}

void TGtkBackend::ActivateWindow(HWND wnd) {
  TWin* w = Find(wnd);
  if (!w || !w->Visible || w->Params.Popup || w->Params.NoActivate) return;
  if (gtk_window_is_active(GTK_WINDOW(w->Window))) return;
  wantActive_ = wnd;
  wantActiveAt_ = g_get_monotonic_time();
  gtk_window_present_with_time(GTK_WINDOW(w->Window), gtk_get_current_event_time());
}

namespace {

// Paints a window's surface through cr (its clip decides what changes).
void PaintSurface(cairo_t* cr, const TSurface& s) {
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  if (!s.IsNull() && !s.Empty() && s.BitsPerPixel() == 32 && s.Stride() > 0) {
    // The surface's pixels are 0x00RRGGBB words: Cairo's RGB24 as they are.
    cairo_surface_t* img =
        cairo_image_surface_create_for_data(s.ScanLine(0), CAIRO_FORMAT_RGB24, s.Width(), s.Height(), s.Stride());
    cairo_set_source_surface(cr, img, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(img);
  } else {
    cairo_set_source_rgb(cr, 0xF0 / 255.0, 0xF0 / 255.0, 0xF0 / 255.0);
    cairo_paint(cr);
  }
  cairo_restore(cr);
}

}  // namespace

void TGtkBackend::Present(HWND wnd, const TSurface& surface, const TRect& dirty) {
  TWin* w = Find(wnd);
  if (!w) return;
  w->Surface = surface;
  if (dirty.Right <= dirty.Left || dirty.Bottom <= dirty.Top) return;
  w->DrawPending = true;
  gtk_widget_queue_draw_area(w->Window, dirty.Left, dirty.Top, dirty.Width(), dirty.Height());
  // The pixels go to the X server now: a busy loop that paints through
  // UpdateWindow takes no input and never lets the toolkit's loop draw.
  GdkWindow* g = GdkWin(*w);
  if (!g || !w->Visible) return;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gdk_window_process_updates(g, FALSE);
  G_GNUC_END_IGNORE_DEPRECATIONS
  if (w->DrawPending) {
    // The toolkit holds its frame back (a frame still in progress): the
    // dirty part goes straight onto the window; the queued draw repeats it.
    const cairo_rectangle_int_t area{dirty.Left, dirty.Top, dirty.Width(), dirty.Height()};
    cairo_region_t* region = cairo_region_create_rectangle(&area);
    GdkDrawingContext* context = gdk_window_begin_draw_frame(g, region);
    PaintSurface(gdk_drawing_context_get_cairo_context(context), surface);
    gdk_window_end_draw_frame(g, context);
    cairo_region_destroy(region);
  }
  gdk_display_flush(gdk_window_get_display(g));
}

gboolean TGtkBackend::OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
  auto* w = static_cast<TWin*>(data);
  PaintSurface(cr, w->Surface.IsNull() ? WindowSurface(w->Wnd) : w->Surface);
  w->DrawPending = false;
  return TRUE;
}

// ---- Pointer ------------------------------------------------------------------

gboolean TGtkBackend::OnButton(GtkWidget*, GdkEventButton* ev, gpointer data) {
  auto* w = static_cast<TWin*>(data);
  w->Owner->lastEventTime_ = ev->time;
  // Double clicks are the layer's to make, on its clock.
  if (ev->type != GDK_BUTTON_PRESS && ev->type != GDK_BUTTON_RELEASE) return TRUE;
  Integer button;
  switch (ev->button) {
    case 1: button = 0; break;
    case 2: button = 2; break;
    case 3: button = 1; break;
    default: return TRUE;
  }
  TGtkBackend* b = w->Owner;
  b->SyncModifiers(ev->state, 0);
  TInputEvent e;
  e.What = ev->type == GDK_BUTTON_PRESS ? K::MouseDown : K::MouseUp;
  e.Button = button;
  e.Pos = RootPos(ev->x_root, ev->y_root);
  if (ev->type == GDK_BUTTON_PRESS) ++b->pressed_;
  else if (b->pressed_ > 0) --b->pressed_;
  EnqueueInput(e);
  // The release a moved grab waited for has come.
  if (ev->type == GDK_BUTTON_RELEASE && b->pressed_ == 0 && b->heldForRelease_ && b->grabbed_) {
    b->heldForRelease_ = false;
    b->grabbed_ = 0;
    gdk_seat_ungrab(gdk_display_get_default_seat(gdk_display_get_default()));
  }
  return TRUE;
}

gboolean TGtkBackend::OnMotion(GtkWidget*, GdkEventMotion* ev, gpointer data) {
  static_cast<TWin*>(data)->Owner->lastEventTime_ = ev->time;
  Enqueue(K::MouseMove, 0, RootPos(ev->x_root, ev->y_root));
  return TRUE;
}

gboolean TGtkBackend::OnLeave(GtkWidget*, GdkEventCrossing* ev, gpointer) {
  // The pointer went somewhere that is not this window: the layer learns
  // where, so that the control under it is left.
  if (ev->mode == GDK_CROSSING_NORMAL && ev->detail != GDK_NOTIFY_INFERIOR)
    Enqueue(K::MouseMove, 0, RootPos(ev->x_root, ev->y_root));
  return FALSE;
}

gboolean TGtkBackend::OnScroll(GtkWidget*, GdkEventScroll* ev, gpointer) {
  Integer delta = 0;
  if (ev->direction == GDK_SCROLL_UP) delta = WHEEL_DELTA;
  else if (ev->direction == GDK_SCROLL_DOWN) delta = -WHEEL_DELTA;
  else if (ev->direction == GDK_SCROLL_SMOOTH && ev->delta_y != 0) delta = ev->delta_y < 0 ? WHEEL_DELTA : -WHEEL_DELTA;
  if (!delta) return TRUE;
  TInputEvent e;
  e.What = K::Wheel;
  e.Delta = delta;
  e.Pos = RootPos(ev->x_root, ev->y_root);
  EnqueueInput(e);
  return TRUE;
}

gboolean TGtkBackend::OnGrabBroken(GtkWidget*, GdkEventGrabBroken* ev, gpointer data) {
  auto* w = static_cast<TWin*>(data);
  TGtkBackend* b = w->Owner;
  // Only our own pointer grab, taken from us: when we moved it to another
  // of our windows or let it go ourselves, the layer knows already. The
  // server reports a move late, when the grab may have come back to this
  // window since (a drop-down's hold handed to its owner for a release and
  // taken back at once): a grab that went to any window of ours is one we
  // made, never a loss.
  if (ev->keyboard || b->grabbed_ != w->Wnd) return FALSE;
  if (ev->grab_window && b->WindowOf(ev->grab_window)) return FALSE;
  b->grabbed_ = 0;
  Enqueue(K::CaptureLost, w->Wnd);
  return FALSE;
}

void TGtkBackend::GrabPointer(HWND wnd, bool grab) {
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  if (!grab) {
    if (grabbed_ && grabbed_ == wnd) EndGrab(wnd);
    return;
  }
  TWin* w = Find(wnd);
  if (!w || !w->Visible) return;
  if (grabbed_ == wnd) {
    heldForRelease_ = false;
    return;
  }
  heldForRelease_ = false;
  // Pointer events keep coming to us while the capture lasts, also from
  // outside our windows; events over our other windows go to them as
  // usual (the layer sends everything to the capture anyway). A grab the
  // server refuses leaves the capture to the layer alone.
  grabbed_ = wnd;
  if (gdk_seat_grab(seat, GdkWin(*w), GDK_SEAT_CAPABILITY_ALL_POINTING, TRUE, nullptr, nullptr, nullptr, nullptr) !=
      GDK_GRAB_SUCCESS)
    grabbed_ = 0;
}

void TGtkBackend::EndGrab(HWND wnd) {
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  TWin* from = Find(wnd);
  if (pressed_ > 0) {
    // The press that ended the grab (a press outside that closed a
    // drop-down) still has its release to come; it must reach us, or the
    // button stays down for the layer. The grab moves until then.
    TWin* to = from ? Find(from->Params.Owner) : nullptr;
    if (!to || !to->Visible || to == from) {
      to = nullptr;
      for (auto& [h, w] : wins_)
        if (h != wnd && w->Visible) {
          to = w.get();
          break;
        }
    }
    if (to && gdk_seat_grab(seat, GdkWin(*to), GDK_SEAT_CAPABILITY_ALL_POINTING, TRUE, nullptr, nullptr, nullptr,
                            nullptr) == GDK_GRAB_SUCCESS) {
      grabbed_ = to->Wnd;
      heldForRelease_ = true;
      return;
    }
  }
  grabbed_ = 0;
  heldForRelease_ = false;
  gdk_seat_ungrab(seat);
}

void TGtkBackend::SetCursorPos(TPoint pos) {
  GdkDisplay* d = gdk_display_get_default();
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(d));
  if (pointer) gdk_device_warp(pointer, gdk_display_get_default_screen(d), pos.X, pos.Y);
}

GdkCursor* TGtkBackend::CursorFor(HCURSOR cursor) {
  GdkDisplay* d = gdk_display_get_default();
  if (!cursor) return gdk_cursor_new_from_name(d, "none");
  ICONINFOEXW info;
  if (!GetIconInfoExW(cursor, &info)) return nullptr;
  GdkCursor* c = nullptr;
  if (String(info.szModName) == u"USER32")
    if (const char* name = StandardCursorName(info.wResID)) c = gdk_cursor_new_from_name(d, name);
  if (!c) c = ImageCursor(d, info);
  DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  return c;
}

void TGtkBackend::SetCursor(HCURSOR cursor) {
  if (cursor == cursor_ && gdkCursor_) return;
  cursor_ = cursor;
  if (gdkCursor_) g_object_unref(gdkCursor_);
  gdkCursor_ = CursorFor(cursor);
  for (auto& [h, w] : wins_) ApplyCursor(*w);
  // A busy cursor is set right before long work that handles no events:
  // sent now and waited for, the display shows it when the work starts,
  // not after (a request only sent may wait on the server behind others).
  gdk_display_sync(gdk_display_get_default());
}

void TGtkBackend::ApplyCursor(TWin& w) {
  GdkWindow* g = GdkWin(w);
  if (!g) return;
  gdk_window_set_cursor(g, gdkCursor_);
  DefineCursorNow(g, gdkCursor_);
}

// ---- Window manager news ----------------------------------------------------------

gboolean TGtkBackend::OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  // The layer decides (WM_SYSCOMMAND SC_CLOSE, then WM_CLOSE): the window
  // stays until it is destroyed there.
  Enqueue(K::Close, static_cast<TWin*>(data)->Wnd);
  return TRUE;
}

gboolean TGtkBackend::OnUnmap(GtkWidget* widget, GdkEvent*, gpointer data) {
  // A window manager may offer to minimize a dialog all the same (openbox
  // does, whatever its type), and minimizes the window it belongs to with
  // it: a modal box would take the program off the screen, its input held
  // by a window no one sees. Such a dialog (modal, or owned by no window)
  // is brought back with the keyboard once the window manager has taken
  // it off the screen (not before: openbox ends its minimizing later, and
  // would take the keyboard away again), and its owner comes back with it.
  // A dialog of an enabled owner comes and goes with that window as the
  // window manager has it. The program's own hiding is no minimizing (the
  // window is not visible for the layer any more when the news come).
  auto* w = static_cast<TWin*>(data);
  GdkWindow* g = gtk_widget_get_window(widget);
  const bool minimized = g && (gdk_window_get_state(g) & GDK_WINDOW_STATE_ICONIFIED);
  if (minimized && w->Visible && (!w->Params.Owner || ModalForOwner(*w))) gtk_window_present(GTK_WINDOW(widget));
  return FALSE;
}

gboolean TGtkBackend::OnConfigure(GtkWidget*, GdkEventConfigure* ev, gpointer data) {
  auto* w = static_cast<TWin*>(data);
  GdkWindow* g = GdkWin(*w);
  if (!g || !w->Visible) return FALSE;
  // A window the server does not show yet is still the window manager's to
  // place: it moves the window about while it frames it (into a frame at
  // the screen's corner, say), and none of that is the user's doing.
  if (!ViewableOnServer(g)) return FALSE;
  gint x = 0, y = 0;
  gdk_window_get_origin(g, &x, &y);
  TRect r{x, y, x + ev->width, y + ev->height};
  if (w->Requested) {
    if (r == *w->Requested) w->Requested.reset();
    else if (++w->StaleNews > 4) w->Requested.reset();  // the window manager chose otherwise
    if (w->Requested || r == w->Bounds) return FALSE;
  }
  if (r == w->Bounds) return FALSE;
  w->Bounds = r;
  TInputEvent e;
  e.What = K::Moved;
  e.Wnd = w->Wnd;
  e.Rect = r;
  EnqueueInput(e);
  return FALSE;
}

gboolean TGtkBackend::OnFocus(GtkWidget*, GdkEventFocus* ev, gpointer data) {
  auto* w = static_cast<TWin*>(data);
  TGtkBackend* b = w->Owner;
  if (!ev->in) {
    if (w->Im) gtk_im_context_focus_out(w->Im);
    // Keys held now are released where we cannot see it.
    b->ReleaseHeldKeys();
    b->focusLeft_ = true;
    return FALSE;
  }
  b->focusLeft_ = false;
  // Locks toggled while another program had the keyboard.
  if (GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default()))
    b->SyncLocks(gdk_keymap_get_modifier_state(keymap), 0);
  if (w->Im && w->ImeEnabled) gtk_im_context_focus_in(w->Im);
  if (b->wantActive_ && b->wantActive_ != w->Wnd && g_get_monotonic_time() - b->wantActiveAt_ < 1000000)
    return FALSE;  // news older than the activation the program asked for
  b->wantActive_ = 0;
  Enqueue(K::Activate, w->Wnd);
  return FALSE;
}

void TGtkBackend::AfterEvents() {
  if (!focusLeft_) return;
  focusLeft_ = false;
  if (wantActive_ && g_get_monotonic_time() - wantActiveAt_ < 1000000) return;
  for (auto& [h, w] : wins_)
    if (gtk_window_is_active(GTK_WINDOW(w->Window))) return;
  // Another program took the focus.
  Enqueue(K::Activate, 0);
}

// ---- Keyboard and input method ------------------------------------------------

void TGtkBackend::SyncModifiers(guint state, Word except) {
  struct TMod {
    guint Mask;
    Word Vk;
  };
  static const TMod kMods[] = {{GDK_SHIFT_MASK, VK_SHIFT}, {GDK_CONTROL_MASK, VK_CONTROL}, {GDK_MOD1_MASK, VK_MENU}};
  // Modifiers pressed or released while another window had the keyboard.
  for (const TMod& m : kMods) {
    if (m.Vk == except) continue;
    bool down = (state & m.Mask) != 0;
    bool ours = (GetAsyncKeyState(m.Vk) & 0x8000) != 0;
    if (down == ours) continue;
    bool ext = false;
    Byte scan = ScanCodeOf(m.Vk, ext);
    EnqueueKey(down ? K::KeyDown : K::KeyUp, m.Vk, scan, ext);
    if (down) held_.insert(m.Vk);
    else held_.erase(m.Vk);
  }
  SyncLocks(state, except);
}

void TGtkBackend::SyncLocks(guint state, Word except) {
  // The lock toggles as the X server holds them (Num Lock is no modifier
  // of the event's state on every server: the keymap says).
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
  const std::pair<Word, bool> locks[] = {{VK_CAPITAL, (state & GDK_LOCK_MASK) != 0},
                                         {VK_NUMLOCK, keymap && gdk_keymap_get_num_lock_state(keymap)}};
  for (const auto& [vk, lock] : locks) {
    if (vk == except || lock == ((AsyncKeyState[vk] & 1) != 0)) continue;
    bool ext = false;
    Byte scan = ScanCodeOf(vk, ext);
    EnqueueKey(K::KeyDown, vk, scan, ext);
    EnqueueKey(K::KeyUp, vk, scan, ext);
  }
}

void TGtkBackend::ReleaseHeldKeys() {
  for (Word vk : held_) {
    bool ext = false;
    Byte scan = ScanCodeOf(vk, ext);
    EnqueueKey(K::KeyUp, vk, scan, ext);
  }
  held_.clear();
}

gboolean TGtkBackend::OnKey(GtkWidget*, GdkEventKey* ev, gpointer data) {
  auto* w = static_cast<TWin*>(data);
  w->Owner->lastEventTime_ = ev->time;
  w->Owner->Key(*w, ev);
  return TRUE;
}

void TGtkBackend::Key(TWin& w, GdkEventKey* ev) {
  bool down = ev->type == GDK_KEY_PRESS;
  TGtkKey k = GtkKeyToVk(ev->keyval);
  SyncModifiers(ev->state, k.Vk);
  bool consumed = false;
  w.FilterCommit.clear();
  w.FilterCommitted = false;
  if (w.Im && w.ImeEnabled) {
    w.InFilter = true;
    consumed = gtk_im_context_filter_keypress(w.Im, ev);
    w.InFilter = false;
  }
  String committed = w.FilterCommitted ? Utf8ToString(w.FilterCommit) : String();
  if (!down) {
    // One release per press we passed on, however the input method
    // handles the releases (it may swallow one, or hand it back later).
    if (k.Vk && held_.erase(k.Vk)) EnqueueKey(K::KeyUp, k.Vk, k.Scan, k.Extended);
    EnqueueText(committed);
    return;
  }
  if (!consumed) {
    if (w.Composing) {
      w.Composing = false;
      Enqueue(K::ImeEnd);
    }
    if (k.Vk) {
      held_.insert(k.Vk);
      EnqueueKey(K::KeyDown, k.Vk, k.Scan, k.Extended);
    } else if (gunichar u = gdk_keyval_to_unicode(ev->keyval)) {
      // A key our layout lacks: its character alone.
      gchar buf[8] = {};
      g_unichar_to_utf8(u, buf);
      EnqueueText(Utf8ToString(buf));
    }
    return;
  }
  if (w.FilterCommitted) {
    // GTK's own input method commits plain characters itself: when that
    // is the character our layout gives for the key, the key goes on as a
    // key and the layer makes the character (TranslateMessage).
    if (!w.Composing && k.Vk && committed.size() == 1 && LayoutChar(k.Vk, k.Scan, ev->state) == committed[0]) {
      held_.insert(k.Vk);
      EnqueueKey(K::KeyDown, k.Vk, k.Scan, k.Extended);
      return;
    }
    // A key the input method turned into text: VK_PROCESSKEY, then the
    // text a character at a time; the key's own release follows.
    EnqueueKey(K::KeyDown, VK_PROCESSKEY, k.Scan, k.Extended);
    if (k.Vk) held_.insert(k.Vk);
    EnqueueText(committed);
    if (w.Composing) {
      w.Composing = false;
      Enqueue(K::ImeEnd);
    }
    return;
  }
  // Taken by the input method with nothing committed yet: a composition
  // (or an input method that answers later; a key it gives back comes
  // again and ends this).
  if (!w.Composing) {
    w.Composing = true;
    Enqueue(K::ImeStart);
  }
}

void TGtkBackend::Commit(TWin& w, const gchar* text) {
  if (!text) return;
  if (w.InFilter) {
    w.FilterCommit += text;
    w.FilterCommitted = true;
    return;
  }
  // A commit of its own (an input method that answers after the key, or
  // one told to commit): the order of a commit made by a key, so that a
  // control searching or dropping down on the key sees it too.
  // VK_PROCESSKEY stands for the key, pressed before the text and released
  // after the composition ends.
  const bool typed = *text != 0;
  if (typed) EnqueueKey(K::KeyDown, VK_PROCESSKEY, 0, false);
  EnqueueText(Utf8ToString(text));
  if (w.Composing) {
    w.Composing = false;
    Enqueue(K::ImeEnd);
  }
  if (typed) EnqueueKey(K::KeyUp, VK_PROCESSKEY, 0, false);
}

void TGtkBackend::OnCommit(GtkIMContext*, const gchar* text, gpointer data) {
  auto* w = static_cast<TWin*>(data);
  w->Owner->Commit(*w, text);
}

void TGtkBackend::OnPreeditStart(GtkIMContext*, gpointer data) {
  auto* w = static_cast<TWin*>(data);
  if (w->Composing) return;
  w->Composing = true;
  Enqueue(K::ImeStart);
}

void TGtkBackend::OnPreeditEnd(GtkIMContext*, gpointer data) {
  auto* w = static_cast<TWin*>(data);
  if (!w->Composing) return;
  w->Composing = false;
  Enqueue(K::ImeEnd);
}

void TGtkBackend::SetImeCaret(HWND wnd, const TRect& r) {
  TWin* w = Find(wnd);
  if (!w || !w->Im) return;
  GdkRectangle rc{r.Left - w->Bounds.Left, r.Top - w->Bounds.Top, std::max<Integer>(1, r.Width()),
                  std::max<Integer>(1, r.Height())};
  gtk_im_context_set_cursor_location(w->Im, &rc);
}

void TGtkBackend::SetImeEnabled(HWND wnd, bool enabled) {
  TWin* w = Find(wnd);
  if (!w || !w->Im || w->ImeEnabled == enabled) return;
  w->ImeEnabled = enabled;
  if (!enabled) {
    gtk_im_context_reset(w->Im);
    gtk_im_context_focus_out(w->Im);
  } else if (gtk_window_is_active(GTK_WINDOW(w->Window))) {
    gtk_im_context_focus_in(w->Im);
  }
}

// ---- Waiting ------------------------------------------------------------------------

void TGtkBackend::PollEvents() {
  // Bounded: a source that is always ready must not keep us here.
  for (int i = 0; i < 1000 && g_main_context_iteration(nullptr, FALSE); ++i) {
  }
  AfterEvents();
}

void TGtkBackend::WaitForEvents(std::optional<UInt64> timeoutMs, HWND) {
  if (g_main_context_pending(nullptr) || (timeoutMs && *timeoutMs == 0)) {
    PollEvents();
    return;
  }
  // Our timers are due at the deadline: GLib wakes us then, or earlier
  // for anything the toolkit has.
  guint timeout = 0;
  if (timeoutMs)
    timeout = g_timeout_add_full(
        G_PRIORITY_DEFAULT, static_cast<guint>(std::min<UInt64>(*timeoutMs, G_MAXINT)),
        [](gpointer p) -> gboolean {
          *static_cast<guint*>(p) = 0;
          return G_SOURCE_REMOVE;
        },
        &timeout, nullptr);
  g_main_context_iteration(nullptr, TRUE);
  if (timeout) g_source_remove(timeout);
  PollEvents();
}

bool TGtkBackend::WaitUntilOnScreen(HWND wnd, UInt64 timeoutMs) {
  const gint64 end = g_get_monotonic_time() + static_cast<gint64>(timeoutMs) * 1000;
  TWin* w = Find(wnd);
  if (!w || !w->Visible) return false;
  // Not mapped yet: what was presented is drawn on the first draw after the
  // window manager maps it.
  if (!gtk_widget_get_mapped(w->Window)) w->DrawPending = true;
  for (;;) {
    w = Find(wnd);
    if (!w || !w->Visible) return false;
    GdkWindow* g = GdkWin(*w);
    if (gtk_widget_get_mapped(w->Window) && g && gdk_window_is_viewable(g) && !w->DrawPending) {
      gdk_display_flush(gdk_window_get_display(g));
      return true;
    }
    const gint64 now = g_get_monotonic_time();
    if (now >= end) return false;
    WaitForEvents(static_cast<UInt64>((end - now + 999) / 1000), 0);
  }
}

IClock& TGtkBackend::Clock() { return SystemClock(); }

void TGtkBackend::Beep(UINT) { gdk_display_beep(gdk_display_get_default()); }

bool TGtkBackend::OpenDocument(const String&) {
  // Documents are opened by the shell's own opener under a display.
  return false;
}

// ---- Drags out to other programs --------------------------------------------------

std::unique_ptr<IOutgoingDrag> TGtkBackend::BeginOutgoingDrag(HWND From,
                                                              const std::function<TOutgoingOffers()>& Offers) {
  // The drag's X window: the one it starts over, else any shown window.
  TWin* w = Find(From);
  if (!w || !w->Visible)
    for (auto& [h, other] : wins_)
      if (other->Visible && !other->Params.Popup) {
        w = other.get();
        break;
      }
  if (!w || !w->Visible || !GdkWin(*w)) return nullptr;
  TOutgoingOffers offers = Offers();
  if (offers.empty()) return nullptr;
  return MakeGtkOutgoingDrag(*this, GdkWin(*w), std::move(offers));
}

}  // namespace ui
