#include "tests/support_gtk/GtkFixture.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/headless/Headless.h"
#include "platform/ui/winsys/WindowCore.h"
#include "tests/support_ui/UiFixture.h"

void GtkFixture::SetUp() {
  RegisterUiClasses();
  RegisterStdEditClasses();
  RegisterDialogClasses();
  // GTK's own input method, whatever the desktop would choose, so that
  // keys are committed the same way everywhere.
  setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
  // The file chooser keeps its settings in memory, not in the desktop's
  // settings store (no session bus here).
  setenv("GSETTINGS_BACKEND", "memory", 1);
  DropAllWindows();
  std::unique_ptr<ui::IBackend> b = ui::MakeGtkBackend();
  if (!b) {
    ui::SetBackend(ui::MakeHeadlessBackend());
    GTEST_SKIP() << "no X display (the GTK tests run under xvfb-run from ctest)";
  }
  ui::SetBackend(std::move(b));
}

void GtkFixture::TearDown() {
  DropAllWindows();
  ui::SetBackend(ui::MakeHeadlessBackend());
}

ui::TGtkBackend& GtkFixture::gtk() { return *ui::GtkBackend(); }

GdkWindow* GtkFixture::gdkWindow(TCustomForm* f) { return gtk_widget_get_window(gtk().Widget(f->Handle())); }

bool GtkFixture::pumpUntil(const std::function<bool()>& Done, int Rounds) {
  const auto start = std::chrono::steady_clock::now();
  const auto waited = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  };
  for (int i = 0; i < Rounds || (Rounds == kDefaultRounds && waited() < kMinimumWaitMs); ++i) {
    Application->ProcessMessages();
    if (Done()) return true;
    ui::Backend().WaitForEvents(20, 0);
  }
  Application->ProcessMessages();
  return Done();
}

bool GtkFixture::pumpWithin(const std::function<bool()>& Done, int Milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    Application->ProcessMessages();
    if (Done()) return true;
    ui::Backend().WaitForEvents(20, 0);
  }
  Application->ProcessMessages();
  return Done();
}

void GtkFixture::showAndWait(TCustomForm* f) {
  f->Show();
  HWND h = f->Handle();
  GtkWidget* w = gtk().Widget(h);
  EXPECT_NE(w, nullptr);
  const bool shown = pumpUntil([&] { return w && gtk_widget_get_mapped(w) && !gtk().DrawPending(h); });
  EXPECT_TRUE(shown) << "the form's window was not mapped and drawn";
}

TForm* GtkFixture::showPlainForm(Integer Width, Integer Height, const String& Caption) {
  TForm* f = TForm::CreateNew<TForm>(Application);
  f->SetBounds(100, 100, Width, Height);
  f->SetCaption(Caption);
  showAndWait(f);
  return f;
}

void GtkFixture::putEvent(GdkEvent* e, bool Keyboard) {
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  gdk_event_set_device(e, Keyboard ? gdk_seat_get_keyboard(seat) : gdk_seat_get_pointer(seat));
  gdk_display_put_event(gdk_display_get_default(), e);
  gdk_event_free(e);
}

void GtkFixture::putKey(TCustomForm* f, guint Keyval, bool Press) {
  GdkEvent* e = gdk_event_new(Press ? GDK_KEY_PRESS : GDK_KEY_RELEASE);
  e->key.window = GDK_WINDOW(g_object_ref(gdkWindow(f)));
  e->key.send_event = TRUE;
  e->key.time = GDK_CURRENT_TIME;
  e->key.keyval = Keyval;
  GdkKeymapKey* keys = nullptr;
  gint n = 0;
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()), Keyval, &keys, &n) &&
      n > 0) {
    e->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    e->key.group = static_cast<guint8>(keys[0].group);
  }
  g_free(keys);
  putEvent(e, true);
}

void GtkFixture::putButton(TCustomForm* f, TPoint Screen, bool Press) {
  GdkEvent* e = gdk_event_new(Press ? GDK_BUTTON_PRESS : GDK_BUTTON_RELEASE);
  e->button.window = GDK_WINDOW(g_object_ref(gdkWindow(f)));
  e->button.send_event = TRUE;
  e->button.time = GDK_CURRENT_TIME;
  e->button.button = 1;
  e->button.x_root = Screen.X;
  e->button.y_root = Screen.Y;
  const TPoint origin = f->ClientToScreen({0, 0});
  e->button.x = Screen.X - origin.X;
  e->button.y = Screen.Y - origin.Y;
  putEvent(e, false);
}

void GtkFixture::putScroll(TCustomForm* f, TPoint Screen, GdkScrollDirection Direction) {
  GdkEvent* e = gdk_event_new(GDK_SCROLL);
  e->scroll.window = GDK_WINDOW(g_object_ref(gdkWindow(f)));
  e->scroll.send_event = TRUE;
  e->scroll.time = GDK_CURRENT_TIME;
  e->scroll.direction = Direction;
  e->scroll.x_root = Screen.X;
  e->scroll.y_root = Screen.Y;
  putEvent(e, false);
}

void GtkFixture::imeStart(TCustomForm* f) { g_signal_emit_by_name(gtk().ImContext(f->Handle()), "preedit-start"); }

void GtkFixture::imeEnd(TCustomForm* f) { g_signal_emit_by_name(gtk().ImContext(f->Handle()), "preedit-end"); }

void GtkFixture::saveShot(TCustomForm* f, const std::string& Name) {
  const char* dir = std::getenv("FERROWICK_SHOT_DIR");
  if (!dir) return;
  pumpUntil([&] { return !gtk().DrawPending(f->Handle()); });
  gdk_display_sync(gdk_display_get_default());
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdkWindow(f), 0, 0, f->ClientWidth(), f->ClientHeight());
  ASSERT_NE(shot, nullptr) << "no picture of the window";
  gdk_pixbuf_save(shot, (std::string(dir) + "/" + Name + ".png").c_str(), "png", nullptr, nullptr);
  g_object_unref(shot);
}

Integer GtkFixture::darkPixelsShown(TCustomForm* f, const std::string& Name) {
  gdk_display_sync(gdk_display_get_default());
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdkWindow(f), 0, 0, f->ClientWidth(), f->ClientHeight());
  if (!shot) return -1;
  const int n = gdk_pixbuf_get_n_channels(shot), stride = gdk_pixbuf_get_rowstride(shot);
  const guchar* px = gdk_pixbuf_read_pixels(shot);
  Integer dark = 0;
  for (int y = 0; y < gdk_pixbuf_get_height(shot); ++y)
    for (int x = 0; x < gdk_pixbuf_get_width(shot); ++x) {
      const guchar* p = px + y * stride + x * n;
      dark += p[0] < 90 && p[1] < 90 && p[2] < 90;
    }
  if (const char* dir = std::getenv("FERROWICK_SHOT_DIR"))
    gdk_pixbuf_save(shot, (std::string(dir) + "/" + Name + ".png").c_str(), "png", nullptr, nullptr);
  g_object_unref(shot);
  return dark;
}

void GtkFixture::saveScreenArea(const TRect& Area, const std::string& Name) {
  const char* dir = std::getenv("FERROWICK_SHOT_DIR");
  if (!dir) return;
  gdk_display_sync(gdk_display_get_default());
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), Area.Left, Area.Top,
                                               Area.Right - Area.Left, Area.Bottom - Area.Top);
  ASSERT_NE(shot, nullptr) << "no picture of the screen";
  gdk_pixbuf_save(shot, (std::string(dir) + "/" + Name + ".png").c_str(), "png", nullptr, nullptr);
  g_object_unref(shot);
}

GtkFixture::THeadlessPicture GtkFixture::headlessPicture(TCustomForm* f, const std::string& Name) {
  THeadlessPicture out;
  const TSurface s = ui::WindowSurface(f->Handle());
  if (s.IsNull()) return out;
  out.Width = s.Width();
  out.Height = s.Height();
  for (Integer y = 0; y < s.Height(); ++y)
    for (Integer x = 0; x < s.Width(); ++x) out.Pixels.push_back(s.PixelRGB(x, y) & 0xFFFFFF);
  if (const char* dir = std::getenv("FERROWICK_SHOT_DIR"))
    s.SaveToPng(String(dir, dir + std::strlen(dir)) + u"/" + String(Name.begin(), Name.end()) + u"-headless.png");
  return out;
}

GtkFixture::TScreenComparison GtkFixture::compareShown(TCustomForm* f, const THeadlessPicture& Want,
                                                       const std::string& Name) {
  TScreenComparison out;
  out.Width = Want.Width;
  out.Height = Want.Height;
  if (Want.Pixels.empty()) return out;
  const TSurface ours = ui::WindowSurface(f->Handle());
  if (ours.Width() != out.Width || ours.Height() != out.Height) return out;
  out.SurfaceDiffers = 0;
  for (Integer y = 0; y < out.Height; ++y)
    for (Integer x = 0; x < out.Width; ++x)
      out.SurfaceDiffers +=
          (ours.PixelRGB(x, y) & 0xFFFFFF) != Want.Pixels[static_cast<std::size_t>(y * out.Width + x)];

  // What the X server shows in the window.
  gdk_display_sync(gdk_display_get_default());
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdkWindow(f), 0, 0, out.Width, out.Height);
  if (!shot) return out;
  const guchar* px = gdk_pixbuf_read_pixels(shot);
  const int stride = gdk_pixbuf_get_rowstride(shot), channels = gdk_pixbuf_get_n_channels(shot);
  out.ServerDiffers = 0;
  for (Integer y = 0; y < out.Height; ++y)
    for (Integer x = 0; x < out.Width; ++x) {
      const guchar* p = px + y * stride + x * channels;
      const DWORD rgb = (DWORD(p[0]) << 16) | (DWORD(p[1]) << 8) | p[2];
      out.ServerDiffers += rgb != Want.Pixels[static_cast<std::size_t>(y * out.Width + x)];
      out.Dark += p[0] < 0x60 && p[1] < 0x60 && p[2] < 0x60;
    }
  if (const char* dir = std::getenv("FERROWICK_SHOT_DIR"))
    gdk_pixbuf_save(shot, (std::string(dir) + "/" + Name + "-gtk.png").c_str(), "png", nullptr, nullptr);
  g_object_unref(shot);
  return out;
}

GtkFixture::TScreenComparison GtkFixture::compareWithHeadless(const std::function<TForm*()>& Make,
                                                              const std::string& Name) {
  // Headless first.
  DropAllWindows();
  ui::SetBackend(ui::MakeHeadlessBackend());
  TForm* f = Make();
  f->Show();
  Application->ProcessMessages();
  const THeadlessPicture want = headlessPicture(f, Name);
  DropAllWindows();
  ui::SetBackend(ui::MakeGtkBackend());
  if (want.Pixels.empty()) return TScreenComparison{};

  f = Make();
  showAndWait(f);
  return compareShown(f, want, Name);
}
