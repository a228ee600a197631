// The file chooser of the GTK back end (the file-dialog procedure of
// TOpenDialog and TSaveDialog): GTK's native file chooser, shown without
// GTK's own modal loop. The layer's message loop runs while
// it is up (timers fire, windows repaint); the chooser's answer only sets
// a flag that ends the loop.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/AsciiCase.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/gtk/GtkPrivate.h"
#include "platform/ui/winsys/WindowCore.h"

namespace ui {

struct TGtkBackend::TChooser {
  GtkFileChooserNative* Native = nullptr;
  bool Done = false;
  gint Response = GTK_RESPONSE_CANCEL;
  // Keys held back while the chooser's focus is on a widget not realized
  // yet, in the order they came (see HoldKeys).
  GtkWidget* Dialog = nullptr;
  std::vector<GdkEvent*> Held;
  GtkWidget* Awaited = nullptr;  // the focus widget whose realization frees them
  guint Flush = 0;               // the idle that hands them on
};

namespace {

// A pattern of the filter matching without regard to case, as file
// names on the system the patterns were written for do: "*.txt" becomes
// "*.[tT][xX][tT]".
std::string CaselessPattern(const std::string& pattern) {
  std::string out;
  for (char c : pattern) {
    char lo = fw::AsciiLower(c);
    char up = fw::AsciiUpper(c);
    if (lo != up) {
      out += '[';
      out += lo;
      out += up;
      out += ']';
    } else {
      out += c;
    }
  }
  return out;
}

std::string Trimmed(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

String FromFileName(const gchar* name) { return name ? Utf8ToString(name) : String(); }

// The chooser's own window (the toolkit's dialog behind the native one):
// the file chooser dialog on the screen that is transient for Parent.
GtkWidget* ChooserDialog(GtkWindow* parent) {
  GtkWidget* found = nullptr;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l && !found; l = l->next)
    if (GTK_IS_FILE_CHOOSER_DIALOG(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data)) &&
        gtk_window_get_transient_for(GTK_WINDOW(l->data)) == parent)
      found = GTK_WIDGET(l->data);
  g_list_free(all);
  return found;
}

// Hands the held keys on, in order, before the next event is taken.
gboolean HandOnHeldKeys(gpointer data) {
  auto* s = static_cast<TGtkBackend::TChooser*>(data);
  s->Flush = 0;
  std::vector<GdkEvent*> held;
  held.swap(s->Held);
  for (GdkEvent* e : held) {
    gtk_main_do_event(e);
    gdk_event_free(e);
  }
  return G_SOURCE_REMOVE;
}

void FocusRealized(TGtkBackend::TChooser* s) {
  if (!s->Flush) s->Flush = g_idle_add_full(G_PRIORITY_HIGH, &HandOnHeldKeys, s, nullptr);
}

// Ctrl+L (or a first character typed) gives the keyboard to the chooser's
// location field before GTK has realized it: keys that come before its
// first frame would go to a widget that cannot take them (GTK warns
// "WIDGET_REALIZED_FOR_EVENT" and drops them, so a path typed quickly
// loses its first characters). They are held back in order and handed on
// once the field exists; the keys after them wait their turn.
gboolean HoldKeys(GtkWidget* dialog, GdkEvent* event, gpointer data) {
  auto* s = static_cast<TGtkBackend::TChooser*>(data);
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog));
  const bool unready = focus && !gtk_widget_get_realized(focus);
  if (!unready && s->Held.empty()) return FALSE;
  s->Held.push_back(gdk_event_copy(event));
  if (!unready) {
    // The keyboard went on to a widget that takes keys: all of them now.
    FocusRealized(s);
    return TRUE;
  }
  if (focus != s->Awaited) {
    if (s->Awaited) g_signal_handlers_disconnect_by_data(s->Awaited, s);
    s->Awaited = focus;
    g_signal_connect_swapped(focus, "realize", G_CALLBACK(FocusRealized), s);
  }
  return TRUE;
}

// Lets go of what HoldKeys kept when the chooser closes.
void DropHeldKeys(TGtkBackend::TChooser& s) {
  if (s.Flush) g_source_remove(s.Flush);
  s.Flush = 0;
  if (s.Awaited) g_signal_handlers_disconnect_by_data(s.Awaited, &s);
  s.Awaited = nullptr;
  if (s.Dialog) g_signal_handlers_disconnect_by_data(s.Dialog, &s);
  s.Dialog = nullptr;
  for (GdkEvent* e : s.Held) gdk_event_free(e);
  s.Held.clear();
}

}  // namespace

GtkFileChooser* TGtkBackend::FileChooser() const {
  return chooser_ ? GTK_FILE_CHOOSER(chooser_->Native) : nullptr;
}

void TGtkBackend::RespondFileChooser(gint response) {
  if (!chooser_ || chooser_->Done) return;
  chooser_->Response = response;
  chooser_->Done = true;
  gtk_native_dialog_hide(GTK_NATIVE_DIALOG(chooser_->Native));
}

bool TGtkBackend::RunFileDialog(const TFileDialogRequest& r, TFileDialogAnswer& answer) {
  HWND ownerRoot = r.Owner && GetAlive(r.Owner) ? RootOf(r.Owner) : 0;
  GtkWidget* ownerWidget = Widget(ownerRoot);
  GtkWindow* parent = ownerWidget && gtk_window_get_window_type(GTK_WINDOW(ownerWidget)) == GTK_WINDOW_TOPLEVEL
                          ? GTK_WINDOW(ownerWidget)
                          : nullptr;
  std::string title = StringToUtf8(r.Title);
  GtkFileChooserNative* native =
      gtk_file_chooser_native_new(title.empty() ? nullptr : title.c_str(), parent,
                                  r.Save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, nullptr,
                                  nullptr);
  GtkFileChooser* fc = GTK_FILE_CHOOSER(native);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
  gtk_file_chooser_set_local_only(fc, TRUE);
  gtk_file_chooser_set_select_multiple(fc, r.MultiSelect && !r.Save);
  gtk_file_chooser_set_do_overwrite_confirmation(fc, r.Save && r.OverwritePrompt);

  // The filters: the chooser keeps them; their order gives FilterIndex.
  std::vector<GtkFileFilter*> filters;
  for (const TFileFilter& filter : r.Filters) {
    GtkFileFilter* f = gtk_file_filter_new();
    gtk_file_filter_set_name(f, StringToUtf8(filter.Description).c_str());
    std::string all = StringToUtf8(filter.Pattern);
    std::size_t start = 0;
    for (;;) {
      std::size_t semi = all.find(';', start);
      std::string one = Trimmed(all.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
      if (!one.empty()) gtk_file_filter_add_pattern(f, CaselessPattern(one).c_str());
      if (semi == std::string::npos) break;
      start = semi + 1;
    }
    gtk_file_chooser_add_filter(fc, f);  // the chooser takes the floating reference
    filters.push_back(f);
  }
  if (r.FilterIndex >= 1 && r.FilterIndex <= static_cast<Integer>(filters.size()))
    gtk_file_chooser_set_filter(fc, filters[static_cast<std::size_t>(r.FilterIndex - 1)]);

  // Where it opens: the proposed file's folder, else the initial folder.
  std::string file = StringToUtf8(r.FileName), dir = StringToUtf8(r.InitialDir);
  std::size_t slash = file.find_last_of('/');
  if (slash != std::string::npos) {
    dir = slash == 0 ? "/" : file.substr(0, slash);
    file = file.substr(slash + 1);
  }
  if (!dir.empty() && g_file_test(dir.c_str(), G_FILE_TEST_IS_DIR)) gtk_file_chooser_set_current_folder(fc, dir.c_str());
  if (!file.empty()) {
    if (r.Save) {
      // A name typed without its extension gets the default one from the
      // dialog afterwards.
      gtk_file_chooser_set_current_name(fc, file.c_str());
    } else {
      std::string full = dir.empty() ? file : dir + "/" + file;
      if (g_file_test(full.c_str(), G_FILE_TEST_IS_REGULAR)) gtk_file_chooser_set_filename(fc, full.c_str());
    }
  }

  TChooser state;
  state.Native = native;
  TChooser* outer = chooser_;
  chooser_ = &state;
  g_signal_connect(native, "response", G_CALLBACK(+[](GtkNativeDialog*, gint response, gpointer data) {
                     auto* s = static_cast<TChooser*>(data);
                     s->Response = response;
                     s->Done = true;
                   }),
                   &state);

  // As the system's common dialogs do, the owner is disabled meanwhile.
  bool reenable = ownerRoot && IsWindowEnabled(ownerRoot);
  if (reenable) EnableWindow(ownerRoot, FALSE);
  bool quit = false;
  int quitCode = 0;
  {
    TModalScope scope(ownerRoot);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
    if ((state.Dialog = ChooserDialog(parent))) {
      g_signal_connect(state.Dialog, "key-press-event", G_CALLBACK(HoldKeys), &state);
      g_signal_connect(state.Dialog, "key-release-event", G_CALLBACK(HoldKeys), &state);
    }
    while (!state.Done) {
      MSG m;
      while (!state.Done && PeekMessageW(&m, 0, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
          quit = true;
          quitCode = static_cast<int>(m.wParam);
          break;
        }
        TranslateMessage(&m);
        DispatchMessageW(&m);
      }
      if (quit) break;
      if (!state.Done) WaitMessage();
    }
  }
  if (!state.Done) gtk_native_dialog_hide(GTK_NATIVE_DIALOG(native));
  g_signal_handlers_disconnect_by_data(native, &state);
  DropHeldKeys(state);
  chooser_ = outer;
  if (reenable && GetAlive(ownerRoot)) {
    EnableWindow(ownerRoot, TRUE);
    if (IsWindowVisible(ownerRoot)) SetActiveWindow(ownerRoot);
  }
  // A quit asked for while the chooser was up ends the loops outside it.
  if (quit) PostQuitMessage(quitCode);

  bool ok = !quit && state.Response == GTK_RESPONSE_ACCEPT;
  if (ok) {
    answer.Files.clear();
    GSList* names = gtk_file_chooser_get_filenames(fc);
    for (GSList* n = names; n; n = n->next) {
      answer.Files.push_back(FromFileName(static_cast<const gchar*>(n->data)));
      g_free(n->data);
    }
    g_slist_free(names);
    ok = !answer.Files.empty();
    GtkFileFilter* chosen = gtk_file_chooser_get_filter(fc);
    auto it = std::find(filters.begin(), filters.end(), chosen);
    if (ok && it != filters.end()) answer.FilterIndex = static_cast<Integer>(it - filters.begin()) + 1;
  }
  g_object_unref(native);
  return ok;
}

namespace {
bool GtkFileDialogProc(const TFileDialogRequest& request, TFileDialogAnswer& answer) {
  TGtkBackend* b = GtkBackend();
  return b && b->RunFileDialog(request, answer);
}
TFileDialogProc before = nullptr;
}  // namespace

void InstallGtkFileDialog(bool install) {
  if (install) {
    TFileDialogProc old = SetFileDialogProc(GtkFileDialogProc);
    if (old != GtkFileDialogProc) before = old;
    return;
  }
  // Put back what was there, unless another chooser was installed since.
  TFileDialogProc now = SetFileDialogProc(before);
  if (now != GtkFileDialogProc) SetFileDialogProc(now);
}

}  // namespace ui
