// Drops from other programs on the program's top-level windows. The
// toolkit's drag signals only record: the data of the targets we read is
// asked for on the first motion, and each step goes to the layer's queue
// (EnqueueExternalDrag); the other program is answered (gdk_drag_status,
// gtk_drag_finish) when the layer has played the step. A file drop is
// answered as a copy whatever the target chose, so that no program deletes
// its file because we loaded it.
#include "platform/ui/dragdrop/ExternalDrag.h"
#include "platform/ui/gtk/GtkPrivate.h"

namespace ui {

namespace {

// A drag context held for as long as a step or the drag needs it.
struct TContextRef {
  GdkDragContext* Context;
  explicit TContextRef(GdkDragContext* C) : Context(C) { g_object_ref(C); }
  ~TContextRef() { g_object_unref(Context); }
  TContextRef(const TContextRef&) = delete;
  TContextRef& operator=(const TContextRef&) = delete;
};

struct TDrop {
  HWND Wnd = 0;
  std::shared_ptr<TContextRef> Context;
  std::vector<std::pair<std::string, std::string>> Received;
  int Pending = 0;        // data asked for and not yet here
  bool Entered = false;   // the layer has had the Enter step
  bool DropWanted = false;
  TPoint Pos{};
  guint Time = 0;
  guint LeaveIdle = 0;    // a leave waiting to see whether a drop follows
};

// Each window's drop state lives on its widget and goes with it (also when
// the windows close at the program's end, after static objects have gone).
constexpr const char* kDropKey = "ferrowick-drop";

void FreeDrop(gpointer p) {
  auto* d = static_cast<TDrop*>(p);
  if (d->LeaveIdle) g_source_remove(d->LeaveIdle);
  delete d;
}

TDrop& DropOf(GtkWidget* widget) { return *static_cast<TDrop*>(g_object_get_data(G_OBJECT(widget), kDropKey)); }

DWORD EffectsOf(GdkDragAction a) {
  DWORD e = 0;
  if (a & GDK_ACTION_COPY) e |= DROPEFFECT_COPY;
  if (a & GDK_ACTION_MOVE) e |= DROPEFFECT_MOVE;
  if (a & GDK_ACTION_LINK) e |= DROPEFFECT_LINK;
  return e;
}

GdkDragAction ActionOf(DWORD effect, bool files) {
  if (effect == DROPEFFECT_NONE) return static_cast<GdkDragAction>(0);
  if (files || (effect & DROPEFFECT_COPY)) return GDK_ACTION_COPY;
  if (effect & DROPEFFECT_MOVE) return GDK_ACTION_MOVE;
  return GDK_ACTION_LINK;
}

TPoint ScreenPoint(GtkWidget* widget, gint x, gint y) {
  gint ox = 0, oy = 0;
  if (GdkWindow* gw = gtk_widget_get_window(widget)) gdk_window_get_origin(gw, &ox, &oy);
  return {x + ox, y + oy};
}

DWORD KeysNow(GtkWidget* widget) {
  GdkModifierType mask = static_cast<GdkModifierType>(0);
  GdkWindow* gw = gtk_widget_get_window(widget);
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  if (gw && seat) gdk_window_get_device_position(gw, gdk_seat_get_pointer(seat), nullptr, nullptr, &mask);
  DWORD k = 0;
  if (mask & GDK_BUTTON1_MASK) k |= MK_LBUTTON;
  if (mask & GDK_SHIFT_MASK) k |= MK_SHIFT;
  if (mask & GDK_CONTROL_MASK) k |= MK_CONTROL;
  if (mask & GDK_MOD1_MASK) k |= MK_ALT;
  return k;
}

void Reset(TDrop& d) {
  if (d.LeaveIdle) g_source_remove(d.LeaveIdle);
  const HWND wnd = d.Wnd;
  d = TDrop{};
  d.Wnd = wnd;
}

TExternalDragStep Step(GtkWidget* widget, TDrop& d, TExternalDragStep::Kind what) {
  TExternalDragStep s;
  s.What = what;
  s.Pos = d.Pos;
  s.Allowed = EffectsOf(gdk_drag_context_get_actions(d.Context->Context));
  s.KeyState = KeysNow(widget);
  if (what == TExternalDragStep::Kind::Enter || what == TExternalDragStep::Kind::Drop)
    s.Data = ExternalDropFormats(d.Received);
  return s;
}

// Motions answer with the status of the effect the layer found.
void SendMove(GtkWidget* widget, TDrop& d, TExternalDragStep::Kind what) {
  TExternalDragStep s = Step(widget, d, what);
  const bool files = ExternalDropIsFiles(ExternalDropFormats(d.Received));
  auto context = d.Context;
  const guint time = d.Time;
  s.Answer = [context, time, files](DWORD effect) {
    gdk_drag_status(context->Context, ActionOf(effect, files), time);
  };
  EnqueueExternalDrag(std::move(s));
}

void SendDrop(GtkWidget* widget, TDrop& d) {
  TExternalDragStep s = Step(widget, d, TExternalDragStep::Kind::Drop);
  const bool files = ExternalDropIsFiles(s.Data);
  auto context = d.Context;
  const guint time = d.Time;
  s.Answer = [context, time, files](DWORD effect) {
    gdk_drag_status(context->Context, ActionOf(effect, files), time);
    gtk_drag_finish(context->Context, effect != DROPEFFECT_NONE, !files && effect == DROPEFFECT_MOVE, time);
  };
  EnqueueExternalDrag(std::move(s));
  Reset(d);
}

gboolean OnDragMotion(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer) {
  TDrop& d = DropOf(widget);
  if (d.LeaveIdle) {
    g_source_remove(d.LeaveIdle);
    d.LeaveIdle = 0;
  }
  if (!d.Context || d.Context->Context != context) {
    Reset(d);
    d.Context = std::make_shared<TContextRef>(context);
    for (const std::string& t : ExternalDropTargets()) {
      const GdkAtom atom = gdk_atom_intern(t.c_str(), FALSE);
      for (GList* l = gdk_drag_context_list_targets(context); l; l = l->next)
        if (GDK_POINTER_TO_ATOM(l->data) == atom) {
          gtk_drag_get_data(widget, context, atom, time);
          ++d.Pending;
          break;
        }
    }
  }
  d.Pos = ScreenPoint(widget, x, y);
  d.Time = time;
  if (d.Pending > 0 || (!d.Entered && d.Received.empty())) {
    // Nothing to offer the program yet (or nothing it reads).
    gdk_drag_status(context, static_cast<GdkDragAction>(0), time);
    return TRUE;
  }
  SendMove(widget, d, d.Entered ? TExternalDragStep::Kind::Move : TExternalDragStep::Kind::Enter);
  d.Entered = true;
  return TRUE;
}

void OnDataReceived(GtkWidget* widget, GdkDragContext* context, gint, gint, GtkSelectionData* data, guint, guint,
                    gpointer) {
  TDrop& d = DropOf(widget);
  if (!d.Context || d.Context->Context != context || d.Pending <= 0) return;
  --d.Pending;
  gchar* name = gdk_atom_name(gtk_selection_data_get_target(data));
  const gint length = gtk_selection_data_get_length(data);
  const guchar* bytes = gtk_selection_data_get_data(data);
  if (name && bytes && length > 0)
    d.Received.emplace_back(name, std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length)));
  g_free(name);
  if (d.Pending > 0) return;
  if (d.DropWanted) {
    SendDrop(widget, d);
    return;
  }
  if (!d.Received.empty()) {
    SendMove(widget, d, TExternalDragStep::Kind::Enter);
    d.Entered = true;
  }
}

gboolean LeaveLater(gpointer widget) {
  TDrop& d = DropOf(static_cast<GtkWidget*>(widget));
  d.LeaveIdle = 0;
  if (d.Entered) {
    TExternalDragStep s;
    s.What = TExternalDragStep::Kind::Leave;
    EnqueueExternalDrag(std::move(s));
  }
  Reset(d);
  return G_SOURCE_REMOVE;
}

void OnDragLeave(GtkWidget* widget, GdkDragContext*, guint, gpointer) {
  // The toolkit leaves before it drops: the leave waits for an idle moment.
  TDrop& d = DropOf(widget);
  if (!d.LeaveIdle) d.LeaveIdle = g_idle_add(&LeaveLater, widget);
}

gboolean OnDragDrop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer) {
  TDrop& d = DropOf(widget);
  if (d.LeaveIdle) {
    g_source_remove(d.LeaveIdle);
    d.LeaveIdle = 0;
  }
  if (!d.Context || d.Context->Context != context) {
    gtk_drag_finish(context, FALSE, FALSE, time);
    return TRUE;
  }
  d.Pos = ScreenPoint(widget, x, y);
  d.Time = time;
  if (d.Pending > 0) {
    d.DropWanted = true;
    return TRUE;
  }
  SendDrop(widget, d);
  return TRUE;
}

}  // namespace

void EnableGtkDrops(GtkWidget* Window, HWND Wnd) {
  std::vector<GtkTargetEntry> entries;
  for (const std::string& t : ExternalDropTargets())
    entries.push_back(GtkTargetEntry{const_cast<gchar*>(t.c_str()), GTK_TARGET_OTHER_APP, 0});
  gtk_drag_dest_set(Window, static_cast<GtkDestDefaults>(0), entries.data(), static_cast<gint>(entries.size()),
                    static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK));
  auto* d = new TDrop;
  d->Wnd = Wnd;
  g_object_set_data_full(G_OBJECT(Window), kDropKey, d, &FreeDrop);
  g_signal_connect(Window, "drag-motion", G_CALLBACK(OnDragMotion), nullptr);
  g_signal_connect(Window, "drag-leave", G_CALLBACK(OnDragLeave), nullptr);
  g_signal_connect(Window, "drag-drop", G_CALLBACK(OnDragDrop), nullptr);
  g_signal_connect(Window, "drag-data-received", G_CALLBACK(OnDataReceived), nullptr);
}

}  // namespace ui
