// dnd-target: another program to drop on, for the GTK tests of drags out of
// the program and for trying them by hand.
//   dnd-target X Y [answer=copy|move|none|fail] [editor]
// shows a 200x120 window at X,Y (screen). By default it takes UTF-8 plain
// text and file lists (text/uri-list) itself: while a drag is over it, it
// answers the action given (copy when none is given; "none" refuses the
// drag); on a drop it reads the data and finishes the drop, asking the
// source to delete what it dragged after a move ("fail" answers a move
// during the drag and refuses the drop at the end). With "editor" the
// window holds a GTK text view instead, which takes drops as GTK's own text
// widgets do (the answers are then GTK's).
// It writes one line each on standard output, flushed:
//   ready                       its window is on the screen
//   targets <t1> <t2>...        a drag came over it, offering those targets
//   data <target> <text>        data arrived (\\, \t, \n and \r escaped)
//   finish ok|failed <action>   it finished a drop
//   text <text>                 (editor) the editor's text changed
// It ends when its window is closed or it is killed.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

GdkDragAction answer = GDK_ACTION_COPY;
bool failDrop = false;
GdkDragContext* seen = nullptr;  // the drag whose targets were written

// The targets taken, in the order of preference.
const char* const kTargets[] = {"text/uri-list", "text/plain;charset=utf-8", "UTF8_STRING", "text/plain"};

void Say(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::string Escaped(const char* bytes, std::size_t size) {
  std::string s;
  for (std::size_t i = 0; i < size; ++i) switch (bytes[i]) {
      case '\\': s += "\\\\"; break;
      case '\t': s += "\\t"; break;
      case '\n': s += "\\n"; break;
      case '\r': s += "\\r"; break;
      default: s += bytes[i];
    }
  return s;
}

const char* ActionName(GdkDragAction a) {
  return a == GDK_ACTION_COPY ? "copy" : a == GDK_ACTION_MOVE ? "move" : a == GDK_ACTION_LINK ? "link" : "none";
}

gboolean OnMotion(GtkWidget*, GdkDragContext* context, gint, gint, guint time, gpointer) {
  if (seen != context) {
    seen = context;
    std::string line = "targets";
    for (GList* l = gdk_drag_context_list_targets(context); l; l = l->next) {
      gchar* name = gdk_atom_name(GDK_POINTER_TO_ATOM(l->data));
      line += std::string(" ") + name;
      g_free(name);
    }
    Say(line);
  }
  gdk_drag_status(context, answer, time);
  return TRUE;
}

gboolean OnDrop(GtkWidget* widget, GdkDragContext* context, gint, gint, guint time, gpointer) {
  for (const char* t : kTargets) {
    const GdkAtom atom = gdk_atom_intern(t, FALSE);
    for (GList* l = gdk_drag_context_list_targets(context); l; l = l->next)
      if (GDK_POINTER_TO_ATOM(l->data) == atom) {
        gtk_drag_get_data(widget, context, atom, time);
        return TRUE;
      }
  }
  gtk_drag_finish(context, FALSE, FALSE, time);
  Say("finish failed none");
  return TRUE;
}

void OnData(GtkWidget*, GdkDragContext* context, gint, gint, GtkSelectionData* data, guint, guint time, gpointer) {
  gchar* name = gdk_atom_name(gtk_selection_data_get_target(data));
  const gint length = gtk_selection_data_get_length(data);
  const guchar* bytes = gtk_selection_data_get_data(data);
  Say(std::string("data ") + (name ? name : "?") + " " +
      Escaped(reinterpret_cast<const char*>(bytes), length > 0 && bytes ? static_cast<std::size_t>(length) : 0));
  g_free(name);
  const GdkDragAction action = gdk_drag_context_get_selected_action(context);
  const bool ok = !failDrop && length >= 0;
  gtk_drag_finish(context, ok, ok && action == GDK_ACTION_MOVE, time);
  Say(std::string("finish ") + (ok ? "ok " : "failed ") + ActionName(action));
}

void OnEditorChanged(GtkTextBuffer* buffer, gpointer) {
  GtkTextIter from, to;
  gtk_text_buffer_get_bounds(buffer, &from, &to);
  gchar* text = gtk_text_buffer_get_text(buffer, &from, &to, TRUE);
  Say("text " + Escaped(text, std::strlen(text)));
  g_free(text);
}

gboolean OnMapped(GtkWidget*, GdkEvent*, gpointer) {
  Say("ready");
  return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s X Y [answer=copy|move|none|fail] [editor]\n", argv[0]);
    return 2;
  }
  const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
  bool editor = false;
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "editor") editor = true;
    else if (a == "answer=copy") answer = GDK_ACTION_COPY;
    else if (a == "answer=move") answer = GDK_ACTION_MOVE;
    else if (a == "answer=none") answer = static_cast<GdkDragAction>(0);
    else if (a == "answer=fail") {
      answer = GDK_ACTION_MOVE;
      failDrop = true;
    }
  }

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "drop target");
  gtk_window_set_default_size(GTK_WINDOW(window), 200, 120);
  gtk_window_move(GTK_WINDOW(window), x, y);
  if (editor) {
    GtkWidget* view = gtk_text_view_new();
    g_signal_connect(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), "changed", G_CALLBACK(OnEditorChanged), nullptr);
    gtk_container_add(GTK_CONTAINER(window), view);
  } else {
    GtkWidget* box = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(box), gtk_label_new("drop here"));
    gtk_container_add(GTK_CONTAINER(window), box);
    GtkTargetEntry entries[std::size(kTargets)];
    for (std::size_t i = 0; i < std::size(kTargets); ++i)
      entries[i] = GtkTargetEntry{const_cast<gchar*>(kTargets[i]), 0, 0};
    gtk_drag_dest_set(box, static_cast<GtkDestDefaults>(0), entries, static_cast<gint>(std::size(kTargets)),
                      static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK));
    g_signal_connect(box, "drag-motion", G_CALLBACK(OnMotion), nullptr);
    g_signal_connect(box, "drag-drop", G_CALLBACK(OnDrop), nullptr);
    g_signal_connect(box, "drag-data-received", G_CALLBACK(OnData), nullptr);
  }
  g_signal_connect(window, "map-event", G_CALLBACK(OnMapped), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
