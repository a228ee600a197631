// The system clipboard under GTK, for text, rich text and HTML. The
// program's clipboard stays the store every call works on; this mirrors it
// both ways:
//  - When the program changed it and it holds text, "Rich Text Format" or
//    "HTML Format", we take the system clipboard and offer the text targets,
//    "text/rtf" and "text/html" for what it holds, handing each over only
//    when another program asks for it (read then through the ordinary
//    calls: text with line breaks as LF, rich text as its bytes up to a NUL,
//    HTML as the document between the block's StartHTML and EndHTML).
//  - When another program took the system clipboard (GDK's owner-change
//    news), its text and its "text/rtf" (or "text/richtext", as
//    "Rich Text Format") replace the store at the program's next look.
// GTK waits for another program's text in a nested loop of its own; our
// callbacks only record meanwhile, so no control code runs inside it.
#include "platform/ui/Clipbrd.h"
#include "platform/ui/clipboard/ClipboardBackend.h"
#include "platform/ui/clipboard/ClipboardFormats.h"
#include "platform/ui/clipboard/ClipboardText.h"
#include "platform/ui/gtk/GtkPrivate.h"
#include "platform/ui/winsys/ClassRegistration.h"

namespace ui {
namespace {

constexpr LPCWSTR kReaderClass = u"FerrowickGtkClipboardReader";

// What an offered target hands over (the target's info number, kOffer bits).
constexpr guint kOfferText = 1, kOfferRtf = 2, kOfferHtml = 4;

UINT RtfFormat() { return RegisterClipboardFormat(u"Rich Text Format"); }
UINT HtmlFormat() { return RegisterClipboardFormat(u"HTML Format"); }

// Another program's rich text, when its clipboard offers it.
bool WaitForRichText(GtkClipboard* clipboard, std::string& bytes) {
  GdkAtom* atoms = nullptr;
  gint n = 0;
  if (!gtk_clipboard_wait_for_targets(clipboard, &atoms, &n)) return false;
  GdkAtom found = GDK_NONE;
  for (const char* name : {"text/rtf", "text/richtext"}) {
    const GdkAtom want = gdk_atom_intern_static_string(name);
    for (gint i = 0; i < n && found == GDK_NONE; ++i)
      if (atoms[i] == want) found = want;
    if (found != GDK_NONE) break;
  }
  g_free(atoms);
  if (found == GDK_NONE) return false;
  GtkSelectionData* data = gtk_clipboard_wait_for_contents(clipboard, found);
  if (!data) return false;
  const gint len = gtk_selection_data_get_length(data);
  if (len >= 0) bytes.assign(reinterpret_cast<const char*>(gtk_selection_data_get_data(data)), std::size_t(len));
  gtk_selection_data_free(data);
  return len >= 0;
}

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
    const guint offer = (IsClipboardFormatAvailable(CF_UNICODETEXT) ? kOfferText : 0) |
                        (IsClipboardFormatAvailable(RtfFormat()) ? kOfferRtf : 0) |
                        (IsClipboardFormatAvailable(HtmlFormat()) ? kOfferHtml : 0);
    const bool ours = gtk_clipboard_get_owner(clipboard_) == owner_;
    if (!offer) {
      if (ours) gtk_clipboard_clear(clipboard_);
      return;
    }
    if (ours && offer == offered_) return;  // offered already: read on request
    GtkTargetList* list = gtk_target_list_new(nullptr, 0);
    if (offer & kOfferText) gtk_target_list_add_text_targets(list, kOfferText);
    if (offer & kOfferRtf) gtk_target_list_add(list, gdk_atom_intern_static_string("text/rtf"), 0, kOfferRtf);
    if (offer & kOfferHtml) gtk_target_list_add(list, gdk_atom_intern_static_string("text/html"), 0, kOfferHtml);
    gint n = 0;
    GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &n);
    gtk_clipboard_set_with_owner(clipboard_, targets, static_cast<guint>(n), OnGet, OnClear, owner_);
    gtk_target_table_free(targets, n);
    gtk_target_list_unref(list);
    offered_ = offer;
  }

  bool TakeExternal(TExternalClipboard& content) override {
    if (gtk_clipboard_get_owner(clipboard_) == owner_) return false;
    if (notified_ && !pending_) return false;
    pending_ = false;
    content.Items.clear();
    std::string rich;
    if (WaitForRichText(clipboard_, rich)) {
      TExternalClipboard::TItem item;
      item.Name = u"Rich Text Format";
      item.Bytes = std::move(rich);
      content.Items.push_back(std::move(item));
    }
    if (gchar* text = gtk_clipboard_wait_for_text(clipboard_)) {
      content.AddUtf8Text(text);
      g_free(text);
    }
    if (!notified_) {
      // Only a change is news: the same content again leaves the store
      // alone (and what the program put there since).
      std::string now;
      for (const auto& item : content.Items) now += item.Bytes + '\0';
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
  static void OnGet(GtkClipboard*, GtkSelectionData* data, guint info, gpointer owner) {
    auto* self = Current();
    if (!self || self->owner_ != owner) return;
    // The store is read under a window of our own: when the program holds
    // the clipboard open just now, the request goes unanswered rather than
    // closing it under the program.
    const HWND reader = self->Reader();
    if (!reader) return;
    if (info == kOfferText) {
      String text;
      if (!GetClipboardText(reader, text)) return;
      const std::string out = SystemClipboardText(text);
      gtk_selection_data_set_text(data, out.c_str(), static_cast<gint>(out.size()));
      return;
    }
    std::string bytes;
    if (!GetClipboardBytes(reader, info == kOfferRtf ? RtfFormat() : HtmlFormat(), bytes)) return;
    if (info == kOfferHtml) bytes = ClipboardHtmlDocument(bytes);
    gtk_selection_data_set(data, gtk_selection_data_get_target(data), 8,
                           reinterpret_cast<const guchar*>(bytes.data()), static_cast<gint>(bytes.size()));
  }
  HWND Reader() {
    if (!reader_ || !IsWindow(reader_)) {
      ui::RegisterClassOnce({.lpfnWndProc = DefWindowProcW, .lpszClassName = kReaderClass});
      reader_ = CreateWindowExW(0, kReaderClass, u"", 0, 0, 0, 0, 0, HWND_MESSAGE, 0, 0, nullptr);
    }
    return reader_;
  }
  static TGtkClipboard* Current() { return dynamic_cast<TGtkClipboard*>(&ClipboardBackend()); }

  GtkClipboard* clipboard_ = nullptr;
  GObject* owner_ = nullptr;
  gulong handler_ = 0;
  bool notified_ = true;
  guint offered_ = 0;   // the kOffer bits of our offer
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
