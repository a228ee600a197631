// dnd-source: another program to drag from, for the GTK drop test and for
// trying drops by hand.
//   dnd-source X Y [text=T] [file=PATH] [link=URL] [rtf=R]
// shows a 160x100 window at X,Y (screen) that offers, when dragged, each
// given item (text as UTF-8 plain text, file as a file: URI list, link as
// a URI list, rtf as "text/rtf"). It writes "ready" once the window is on
// the screen and, when a drag ends, "end <action> ok" or "end none failed"
// (after a line "delete" if the target asked the source to delete what it
// dragged), one line each on standard output, flushed. It ends when its
// window is closed or it is killed.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct TOffer {
  std::string Target;
  std::string Bytes;
};

std::vector<TOffer> offers;

void Say(const char* line) {
  std::fputs(line, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void OnDataGet(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer) {
  gchar* name = gdk_atom_name(gtk_selection_data_get_target(data));
  for (const TOffer& o : offers)
    if (name && o.Target == name) {
      gtk_selection_data_set(data, gtk_selection_data_get_target(data), 8,
                             reinterpret_cast<const guchar*>(o.Bytes.data()), static_cast<gint>(o.Bytes.size()));
      break;
    }
  g_free(name);
}

void OnDataDelete(GtkWidget*, GdkDragContext*, gpointer) { Say("delete"); }

gboolean OnFailed(GtkWidget*, GdkDragContext*, GtkDragResult, gpointer) {
  Say("end none failed");
  return TRUE;  // no snap-back animation
}

void OnEnd(GtkWidget*, GdkDragContext* context, gpointer) {
  const GdkDragAction a = gdk_drag_context_get_selected_action(context);
  const char* name = a == GDK_ACTION_COPY ? "copy" : a == GDK_ACTION_MOVE ? "move" : a == GDK_ACTION_LINK ? "link" : "none";
  if (a) Say((std::string("end ") + name + " ok").c_str());
}

gboolean OnMapped(GtkWidget*, GdkEvent*, gpointer) {
  Say("ready");
  return FALSE;
}

std::string FileUri(const char* path) {
  gchar* uri = g_filename_to_uri(path, nullptr, nullptr);
  std::string s = uri ? uri : "";
  g_free(uri);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s X Y [text=T] [file=PATH] [link=URL] [rtf=R]\n", argv[0]);
    return 2;
  }
  const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
  std::string uris;
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    const std::size_t eq = a.find('=');
    if (eq == std::string::npos) continue;
    const std::string kind = a.substr(0, eq), value = a.substr(eq + 1);
    if (kind == "text") {
      offers.push_back({"text/plain;charset=utf-8", value});
      offers.push_back({"UTF8_STRING", value});
    } else if (kind == "file") {
      uris += FileUri(value.c_str()) + "\r\n";
    } else if (kind == "link") {
      uris += value + "\r\n";
    } else if (kind == "rtf") {
      offers.push_back({"text/rtf", value});
    }
  }
  if (!uris.empty()) offers.push_back({"text/uri-list", uris});

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "drag source");
  gtk_window_set_default_size(GTK_WINDOW(window), 160, 100);
  gtk_window_move(GTK_WINDOW(window), x, y);
  GtkWidget* box = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(box), gtk_label_new("drag me"));
  gtk_container_add(GTK_CONTAINER(window), box);

  std::vector<GtkTargetEntry> entries;
  for (TOffer& o : offers) entries.push_back({const_cast<gchar*>(o.Target.c_str()), 0, 0});
  gtk_drag_source_set(box, GDK_BUTTON1_MASK, entries.data(), static_cast<gint>(entries.size()),
                      static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK));
  g_signal_connect(box, "drag-data-get", G_CALLBACK(OnDataGet), nullptr);
  g_signal_connect(box, "drag-data-delete", G_CALLBACK(OnDataDelete), nullptr);
  g_signal_connect(box, "drag-failed", G_CALLBACK(OnFailed), nullptr);
  g_signal_connect(box, "drag-end", G_CALLBACK(OnEnd), nullptr);
  g_signal_connect(window, "map-event", G_CALLBACK(OnMapped), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
