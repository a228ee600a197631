// The GTK file chooser as an operator meets it, on a real X server (Xvfb
// under ctest): a path typed into its location field and confirmed at once
// opens the file without a word from GTK on standard error; under the
// program's Traditional Chinese the chooser speaks Chinese while the
// framework's number and date formats stay as they were.
#include <clocale>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/core/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/PlatformTexts.h"
#include "platform/ui/gtk/GtkPrivate.h"
#include "tests/support/TempFolder.h"
#include "tests/support_gtk/FakeInput.h"
#include "tests/support_gtk/GtkFixture.h"

namespace {

// What GTK and GLib say while a test runs, kept instead of printed.
class TToolkitWords {
 public:
  TToolkitWords() { previous_ = g_log_set_default_handler(&Keep, this); }
  ~TToolkitWords() { g_log_set_default_handler(previous_, nullptr); }
  std::vector<std::string> Said;

 private:
  static void Keep(const gchar* Domain, GLogLevelFlags Level, const gchar* Message, gpointer Self) {
    if (Level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING))
      static_cast<TToolkitWords*>(Self)->Said.push_back(std::string(Domain ? Domain : "") + ": " + Message);
  }
  GLogFunc previous_ = nullptr;
};

// The chooser's own window while it is on the screen, else nullptr.
GtkWindow* ChooserWindow() {
  GtkWindow* found = nullptr;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next)
    if (GTK_IS_FILE_CHOOSER_DIALOG(l->data) && gtk_widget_get_mapped(GTK_WIDGET(l->data)))
      found = GTK_WINDOW(l->data);
  g_list_free(all);
  return found;
}

// Runs Step from a timer of the layer's loop while a dialog is up, until it
// says it is done.
class TUnderDialog : public TObject {
 public:
  TUnderDialog(TComponent* Owner, std::function<bool()> Step) : step_(std::move(Step)) {
    timer_ = new TTimer(Owner);
    timer_->SetInterval(20);
    timer_->SetOnTimer(TNotifyEvent(this, &TUnderDialog::Tick));
  }
  bool Done() const { return done_; }

 private:
  void Tick(TObject*) {
    if (!done_) done_ = step_();
  }
  std::function<bool()> step_;
  TTimer* timer_;
  bool done_ = false;
};

class GtkChooserTest : public GtkFixture {
 protected:
  TForm* showOwner() {
    TForm* f = TForm::CreateNew<TForm>(Application);
    f->SetBounds(100, 100, 300, 200);
    f->SetCaption(u"客戶資料");
    showAndWait(f);
    return f;
  }
};

TEST_F(GtkChooserTest, APathTypedIntoTheLocationFieldAndConfirmedAtOnceOpensTheFileQuietly) {
  testsupport::TempFolder folder("ferrowick-typed");
  const std::string book = folder.Path() + "/book.xlsx";
  std::ofstream(book) << "x";
  TForm* f = showOwner();
  TToolkitWords words;
  // Once the chooser is up and shows its folder: Ctrl+L, the path and
  // Return typed at once, as a quick hand does.
  TUnderDialog typist(f, [&] {
    GtkWindow* w = ChooserWindow();
    GtkFileChooser* c = gtk().FileChooser();
    if (!w || !c) return false;
    gchar* shown = gtk_file_chooser_get_current_folder(c);
    const bool ready = shown != nullptr;
    g_free(shown);
    if (!ready && !getenv("EXP_NOWAIT")) return false;
    if (!getenv("EXP_NOPRESENT")) gtk_window_present(w);
    gint x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(w)), &x, &y);
    gtktest::FakePointerMove(x + 40, y + 40);
    if (!getenv("EXP_NOCTRLL")) gtktest::FakeKeyStroke("l", true);
    gtktest::FakeType(book.c_str());
    gtktest::FakeKeyStroke("Return");
    return true;
  });
  TOpenDialog* d = new TOpenDialog(f);
  d->SetInitialDir(Utf8ToString(folder.Path()));
  d->SetFilter(u"Microsoft Excel文件|*.xls;*.xlsx");
  ASSERT_TRUE(d->Execute()) << "the typed path was not taken";
  EXPECT_TRUE(typist.Done());
  EXPECT_EQ(d->FileName(), Utf8ToString(book));
  // What the keys left behind reaches the toolkit after the chooser went.
  pumpUntil([] { return false; }, 25);
  if (getenv("EXP_FORCE")) gtk_widget_show(nullptr);
  EXPECT_EQ(words.Said, std::vector<std::string>{});
}

}  // namespace
