// The GTK file chooser as an operator meets it, on a real X server (Xvfb
// under ctest): a path typed into its location field and confirmed at once
// opens the file without a word from GTK on standard error; under the
// program's Traditional Chinese the chooser speaks Chinese while the
// framework's number and date formats stay as they were.
#include <gtest/gtest.h>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/DateUtils.h"
#include "platform/core/PlatformTexts.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/gtk/GtkPrivate.h"
#include "tests/support/TempFolder.h"
#include "tests/support_gtk/FakeInput.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/UnderDialog.h"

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
    if (GTK_IS_FILE_CHOOSER_DIALOG(l->data) && gtk_widget_get_mapped(GTK_WIDGET(l->data))) found = GTK_WINDOW(l->data);
  g_list_free(all);
  return found;
}

class GtkChooserTest : public GtkFixture {};

TEST_F(GtkChooserTest, APathTypedIntoTheLocationFieldAndConfirmedAtOnceOpensTheFileQuietly) {
  testsupport::TempFolder folder("ferrowick-typed");
  const std::string book = folder.Path() + "/book.xlsx";
  std::ofstream(book) << "x";
  TForm* f = showPlainForm(300, 200, u"客戶資料");
  TToolkitWords words;
  // The chooser opens on its recent files (no folder given), as the
  // import's does. Once it is up: Ctrl+L and the path typed at once, as a
  // quick hand does (the location field that Ctrl+L opens does not exist
  // yet when the path's keys come); Return once the chooser holds the
  // path. A chooser that never takes it is cancelled.
  int ticks = 0;
  bool typed = false;
  int confirmedAt = -25;
  TUnderDialog typist(f, [&] {
    GtkWindow* w = ChooserWindow();
    GtkFileChooser* c = gtk().FileChooser();
    if (!w || !c || ++ticks < 10) return false;
    if (!typed) {
      gtk_window_present(w);
      gint x = 0, y = 0;
      gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(w)), &x, &y);
      gtktest::FakePointerMove(x + 40, y + 40);
      gtktest::FakeKeyStroke("l", true);
      gtktest::FakeType(book.c_str());
      typed = true;
      return false;
    }
    if (ticks > 250) {
      gtk().RespondFileChooser(GTK_RESPONSE_CANCEL);
      return true;
    }
    gchar* chosen = gtk_file_chooser_get_filename(c);
    const bool holds = chosen && book == chosen;
    g_free(chosen);
    // Return; once more while the field's completion list still takes it.
    if (holds && ticks >= confirmedAt + 25) {
      gtktest::FakeKeyStroke("Return");
      confirmedAt = ticks;
    }
    return false;
  });
  TOpenDialog* d = new TOpenDialog(f);
  d->SetFilter(u"Microsoft Excel文件|*.xls;*.xlsx");
  ASSERT_TRUE(d->Execute()) << "the typed path was not taken";
  EXPECT_EQ(d->FileName(), Utf8ToString(book));
  // What the keys left behind reaches the toolkit after the chooser went.
  pumpUntil([] { return false; }, 25);
  EXPECT_EQ(words.Said, std::vector<std::string>{});
}

// The framework's own formats of numbers and dates, one sample each, and
// the C library's (which other libraries print and parse numbers with).
std::vector<String> Formats() {
  const TDateTime when = EncodeDateTime(2024, 3, 5, 14, 7, 9, 250);
  char printed[32];
  std::snprintf(printed, sizeof printed, "%.2f", 1234.5);
  return {FormatFloat(u"#,##0.00", 1234567.891),
          FloatToStr(-0.5),
          CurrToStr(Currency::FromDouble(1234.5)),
          FloatToStr(StrToFloat(u"1234.5")),
          Format(u"%.2f %d %n", {1.5, 42, 9876.5}),
          DateToStr(when),
          TimeToStr(when),
          DateTimeToStr(when),
          FormatDateTime(u"dddd mmmm ddd mmm yyyy ampm", when),
          DateToStr(StrToDate(DateToStr(when))),
          Utf8ToString(printed),
          FloatToStr(std::strtod("0.25", nullptr))};
}

class GtkLocaleTest : public GtkFixture {
 protected:
  void TearDown() override {
    GtkFixture::TearDown();
    SelectPlatformLanguage(TPlatformLanguage::English);
    for (int category : {LC_CTYPE, LC_MESSAGES, LC_TIME}) std::setlocale(category, "C");
  }
};

TEST_F(GtkLocaleTest, UnderTraditionalChineseTheChooserSpeaksItAndTheFormatsStayTheFrameworks) {
  const std::vector<String> before = Formats();
  SelectPlatformLanguage(TPlatformLanguage::TraditionalChinese);
  std::unique_ptr<ui::IBackend> chinese = ui::MakeGtkBackend();
  ASSERT_NE(chinese, nullptr);
  ui::SetBackend(std::move(chinese));
  const char* messages = std::setlocale(LC_MESSAGES, nullptr);
  if (std::strcmp(messages, "zh_TW.UTF-8") != 0) {
    const char* ci = std::getenv("CI");
    if (ci && std::string(ci) == "true") FAIL() << "zh_TW.UTF-8 is not generated (tools/install-deps.sh)";
    GTEST_SKIP() << "zh_TW.UTF-8 is not generated (tools/install-deps.sh)";
  }
  EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "zh_TW.UTF-8");
  EXPECT_STREQ(std::setlocale(LC_TIME, nullptr), "zh_TW.UTF-8");
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  EXPECT_STREQ(std::setlocale(LC_COLLATE, nullptr), "C");
  // The words of GTK's dialogs.
  EXPECT_STREQ(g_dgettext("gtk30", "_Cancel"), "取消(_C)");
  EXPECT_STREQ(g_dgettext("gtk30", "_Open"), "開啟(_O)");
  EXPECT_EQ(Formats(), before);
}

}  // namespace
