// A data grid under the GTK back end on a real X server (Xvfb under
// ctest): the wheel moves one record per notch, Down and PgDn move the
// records, and an input method's commit of several Chinese characters
// lands whole in a cell and in its field. Every wait pumps the toolkit
// until a condition holds, a bounded number of times.
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/dbctrls/DBGrids.h"
#include "platform/ui/Forms.h"
#include "platform/ui/gtk/GtkPrivate.h"
#include "platform/ui/headless/Headless.h"

namespace {

class GtkGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterDBControlClasses();
    // GTK's own input method, so that the commit below is the toolkit's.
    setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    std::unique_ptr<ui::IBackend> gtk = ui::MakeGtkBackend();
    if (!gtk) GTEST_SKIP() << "no X display (the GTK tests run under xvfb-run from ctest)";
    ui::SetBackend(std::move(gtk));
  }
  void TearDown() override {
    if (form) form->Free();
    form = nullptr;
    ResetApplication();
    ui::SetBackend(ui::MakeHeadlessBackend());
  }

  ui::TGtkBackend& gtk() { return *ui::GtkBackend(); }

  bool pumpUntil(const std::function<bool()>& done, int rounds = 300) {
    for (int i = 0; i < rounds; ++i) {
      Application->ProcessMessages();
      if (done()) return true;
      ui::Backend().WaitForEvents(20, 0);
    }
    Application->ProcessMessages();
    return done();
  }

  GdkWindow* gdkWindow() { return gtk_widget_get_window(gtk().Widget(form->Handle())); }

  void putEvent(GdkEvent* e, bool keyboard) {
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    gdk_event_set_device(e, keyboard ? gdk_seat_get_keyboard(seat) : gdk_seat_get_pointer(seat));
    gdk_display_put_event(gdk_display_get_default(), e);
    gdk_event_free(e);
  }

  void putKey(guint keyval) {
    for (bool press : {true, false}) {
      GdkEvent* e = gdk_event_new(press ? GDK_KEY_PRESS : GDK_KEY_RELEASE);
      e->key.window = GDK_WINDOW(g_object_ref(gdkWindow()));
      e->key.send_event = TRUE;
      e->key.time = GDK_CURRENT_TIME;
      e->key.keyval = keyval;
      GdkKeymapKey* keys = nullptr;
      gint n = 0;
      if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()), keyval, &keys,
                                            &n) &&
          n > 0) {
        e->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
        e->key.group = static_cast<guint8>(keys[0].group);
      }
      g_free(keys);
      putEvent(e, true);
    }
  }

  void putScroll(TPoint screen, GdkScrollDirection direction) {
    GdkEvent* e = gdk_event_new(GDK_SCROLL);
    e->scroll.window = GDK_WINDOW(g_object_ref(gdkWindow()));
    e->scroll.send_event = TRUE;
    e->scroll.time = GDK_CURRENT_TIME;
    e->scroll.direction = direction;
    e->scroll.x_root = screen.X;
    e->scroll.y_root = screen.Y;
    putEvent(e, false);
  }

  TForm* form = nullptr;
};

TEST_F(GtkGridTest, ADataGridScrollsByWheelAndKeysAndTakesAChineseCommitWhole) {
  form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(120, 100, 460, 300);
  form->SetCaption(u"客戶資料");
  auto* cds = new TClientDataSet(form);
  cds->FieldDefs()->Add(u"CODE", TFieldType::ftString, 8);
  cds->FieldDefs()->Add(u"NAME", TFieldType::ftWideString, 20);
  cds->CreateDataSet();
  for (Integer i = 1; i <= 60; ++i) cds->AppendRecord({Variant(u"C" + IntToStr(100 + i)), Variant(u"客戶 " + IntToStr(i))});
  cds->First();
  auto* source = new TDataSource(form);
  source->SetDataSet(cds);
  auto* grid = new TDBGrid(form);
  grid->SetParent(form);
  grid->SetBounds(10, 10, 420, 240);
  grid->SetDataSource(source);
  form->Show();
  GtkWidget* w = gtk().Widget(form->Handle());
  ASSERT_TRUE(pumpUntil([&] { return w && gtk_widget_get_mapped(w) && !gtk().DrawPending(form->Handle()); }))
      << "the form's window was not mapped and drawn";
  grid->SetFocus();
  ASSERT_TRUE(pumpUntil([&] { return grid->Focused(); }));

  // The wheel: one record per notch.
  const TPoint at = grid->ClientToScreen({200, 100});
  putScroll(at, GDK_SCROLL_DOWN);
  EXPECT_TRUE(pumpUntil([&] { return cds->RecNo() == 2; })) << cds->RecNo();
  putScroll(at, GDK_SCROLL_DOWN);
  EXPECT_TRUE(pumpUntil([&] { return cds->RecNo() == 3; })) << cds->RecNo();
  putScroll(at, GDK_SCROLL_UP);
  EXPECT_TRUE(pumpUntil([&] { return cds->RecNo() == 2; })) << cds->RecNo();

  // Down and PgDn.
  putKey(GDK_KEY_Down);
  EXPECT_TRUE(pumpUntil([&] { return cds->RecNo() == 3; })) << cds->RecNo();
  const Integer page = grid->VisibleRowCount();
  putKey(GDK_KEY_Page_Down);
  EXPECT_TRUE(pumpUntil([&] { return cds->RecNo() == 3 + page; })) << cds->RecNo();
  EXPECT_EQ(grid->Row(), page) << "the current record at the bottom row";

  // A committed composition of several characters into the NAME cell.
  grid->SetSelectedIndex(1);
  GtkIMContext* im = gtk().ImContext(form->Handle());
  ASSERT_NE(im, nullptr);
  g_signal_emit_by_name(im, "preedit-start");
  g_signal_emit_by_name(im, "commit", "客戶資料");
  const String want = u"客戶資料";
  EXPECT_TRUE(pumpUntil([&] {
    return grid->InplaceEditor() && grid->InplaceEditor()->Visible() && grid->InplaceEditor()->Text() == want;
  })) << (grid->InplaceEditor() ? StringToUtf8(grid->InplaceEditor()->Text()) : std::string("no editor"));
  putKey(GDK_KEY_Return);
  EXPECT_TRUE(pumpUntil([&] { return cds->FieldByName(u"NAME")->AsString() == want; }))
      << StringToUtf8(cds->FieldByName(u"NAME")->AsString());

  // What the screen shows, for a person to look at.
  if (const char* dir = std::getenv("FERROWICK_SHOT_DIR")) {
    gdk_display_sync(gdk_display_get_default());
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdkWindow(), 0, 0, form->ClientWidth(), form->ClientHeight());
    ASSERT_NE(shot, nullptr);
    gdk_pixbuf_save(shot, (std::string(dir) + "/grid-gtk.png").c_str(), "png", nullptr, nullptr);
    g_object_unref(shot);
  }
}

}  // namespace
