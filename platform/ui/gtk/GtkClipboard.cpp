// The system clipboard under GTK, for text. The program's clipboard stays
// the store every call works on; this mirrors it both ways:
//  - When the program changed it and it holds text, we take the system
//    clipboard and hand the text over only when another program asks for
//    it (read then through the ordinary calls, line breaks as LF).
//  - When another program took the system clipboard (GDK's owner-change
//    news), its text replaces the store at the program's next look.
// GTK waits for another program's text in a nested loop of its own; our
// callbacks only record meanwhile, so no control code runs inside it.
#include "platform/ui/Clipbrd.h"
#include "platform/ui/clipboard/ClipboardBackend.h"
#include "platform/ui/clipboard/ClipboardText.h"
#include "platform/ui/gtk/GtkPrivate.h"

namespace ui {
namespace {

constexpr LPCWSTR kReaderClass = u"FerrowickGtkClipboardReader";

class TGtkClipboard : public IClipboardBackend {
 public:
  TGtkClipboard() {
    clipboard_ = gtk_clipboard_get_for_display(gdk_display_get_default(), GDK_SELECTION_CLIPBOARD);
    owner_ = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
    // Without news of changes every look asks again.
    notified_ = gdk_display_supports_selection_notification(gdk_display_get_default());
    handler_ = g_signal_connect(clipboard_, "owner-change", G_CALLBACK(OnOwnerChange), this);
  }
  ~TGtkClipboard() override {
    g_signal_handler_disconnect(clipboard_, handler_);
    if (gtk_clipboard_get_owner(clipboard_) == owner_) gtk_clipboard_clear(clipboard_);
    g_object_unref(owner_);
    if (reader_ && IsWindow(reader_)) DestroyWindow(reader_);
  }

  void Changed() override {
    // The program's content is newer than anything seen outside so far.
    pending_ = false;
    if (IsClipboardFormatAvailable(CF_UNICODETEXT)) {
      if (gtk_clipboard_get_owner(clipboard_) == owner_) return;  // offered already: read on request
      GtkTargetList* list = gtk_target_list_new(nullptr, 0);
      gtk_target_list_add_text_targets(list, 0);
      gint n = 0;
      GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &n);
      gtk_clipboard_set_with_owner(clipboard_, targets, static_cast<guint>(n), OnGet, OnClear, owner_);
      gtk_target_table_free(targets, n);
      gtk_target_list_unref(list);
    } else if (gtk_clipboard_get_owner(clipboard_) == owner_) {
      gtk_clipboard_clear(clipboard_);
    }
  }

  bool TakeExternal(TExternalClipboard& content) override {
    if (gtk_clipboard_get_owner(clipboard_) == owner_) return false;
    if (notified_ && !pending_) return false;
    pending_ = false;
    content.Items.clear();
    if (gchar* text = gtk_clipboard_wait_for_text(clipboard_)) {
      content.AddUtf8Text(text);
      g_free(text);
    }
    if (!notified_) {
      // Only a change is news: the same text again leaves the store alone
      // (and what the program put there since).
      std::string now = content.Items.empty() ? std::string() : content.Items[0].Bytes;
      if (seen_ && now == last_) return false;
      seen_ = true;
      last_ = now;
    }
    return true;
  }

 private:
  static void OnOwnerChange(GtkClipboard* clipboard, GdkEvent*, gpointer data) {
    auto* self = static_cast<TGtkClipboard*>(data);
    if (gtk_clipboard_get_owner(clipboard) != self->owner_) self->pending_ = true;
  }
  static void OnClear(GtkClipboard*, gpointer) {}
  static void OnGet(GtkClipboard*, GtkSelectionData* data, guint, gpointer owner) {
    auto* self = Current();
    if (!self || self->owner_ != owner) return;
    // The store is read under a window of our own: when the program holds
    // the clipboard open just now, the request goes unanswered rather than
    // closing it under the program.
    if (!self->reader_ || !IsWindow(self->reader_)) {
      static bool registered = false;
      if (!registered) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = kReaderClass;
        RegisterClassW(&wc);
        registered = true;
      }
      self->reader_ = CreateWindowExW(0, kReaderClass, u"", 0, 0, 0, 0, 0, HWND_MESSAGE, 0, 0, nullptr);
    }
    String text;
    if (!self->reader_ || !GetClipboardText(self->reader_, text)) return;
    const std::string out = SystemClipboardText(text);
    gtk_selection_data_set_text(data, out.c_str(), static_cast<gint>(out.size()));
  }
  static TGtkClipboard* Current() { return dynamic_cast<TGtkClipboard*>(&ClipboardBackend()); }

  GtkClipboard* clipboard_ = nullptr;
  GObject* owner_ = nullptr;
  gulong handler_ = 0;
  bool notified_ = true;
  bool pending_ = true;  // what was there before the program started
  bool seen_ = false;
  std::string last_;
  HWND reader_ = 0;
};

}  // namespace

void InstallGtkClipboard(bool install) {
  if (install) SetClipboardBackend(std::make_unique<TGtkClipboard>());
  else if (dynamic_cast<TGtkClipboard*>(&ClipboardBackend())) SetClipboardBackend(nullptr);
}

}  // namespace ui
