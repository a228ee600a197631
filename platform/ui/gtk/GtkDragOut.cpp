// Drags of the program's own out to other programs. While the pointer is
// over another program's window, the drag loop of the layer drives an X
// drag source through GDK's source calls (the X drag-and-drop protocol):
// each round finds the window at the drag's point as the X server stacks
// the windows (at the point the layer took, not where the pointer is by
// now, which may be over the drag's own picture) and tells it where the
// drag is; GDK keeps that program's last answer on the drag context. The
// pointer stays the program's (its button went down in one of our
// windows), so the layer keeps seeing every move, the release and its keys.
//
// The offered data is made by the layer when the drag starts; an invisible
// widget owns the drag's selection while the drag lasts and hands the data
// to whoever asks (a program that took a move asks to "DELETE" too, which
// is answered with nothing: the layer's source gives its data up itself).
#include "platform/ui/OleDrag.h"
#include "platform/ui/gtk/GtkPrivate.h"

namespace ui {

namespace {

// How long a drop may wait for the other program to say it is done.
constexpr gint64 kDropWaitUs = 10 * G_USEC_PER_SEC;

GdkDragAction ActionsOf(DWORD effects) {
  int a = 0;
  if (effects & DROPEFFECT_COPY) a |= GDK_ACTION_COPY;
  if (effects & DROPEFFECT_MOVE) a |= GDK_ACTION_MOVE;
  if (effects & DROPEFFECT_LINK) a |= GDK_ACTION_LINK;
  return static_cast<GdkDragAction>(a);
}

DWORD EffectOf(GdkDragAction a) {
  if (a & GDK_ACTION_MOVE) return DROPEFFECT_MOVE;
  if (a & GDK_ACTION_COPY) return DROPEFFECT_COPY;
  if (a & GDK_ACTION_LINK) return DROPEFFECT_LINK;
  return DROPEFFECT_NONE;
}

class TGtkOutgoingDrag : public IOutgoingDrag {
 public:
  TGtkOutgoingDrag(TGtkBackend& Backend, GdkWindow* Source, TOutgoingOffers Offers)
      : backend_(Backend), offers_(std::move(Offers)) {
    GdkDisplay* display = gdk_window_get_display(Source);
    pointer_ = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    GList* targets = nullptr;
    for (const auto& o : offers_)
      targets = g_list_append(targets, GDK_ATOM_TO_POINTER(gdk_atom_intern(o.first.c_str(), FALSE)));
    context_ = gdk_drag_begin_for_device(Source, pointer_, targets);
    g_list_free(targets);
    g_signal_connect(context_, "dnd-finished", G_CALLBACK(OnFinished), this);
    // The data goes to whoever asks for the drag's selection.
    owner_ = gtk_invisible_new_for_screen(gdk_window_get_screen(Source));
    gtk_widget_realize(owner_);
    const GdkAtom selection = gdk_atom_intern_static_string("XdndSelection");
    gtk_selection_owner_set_for_display(display, owner_, selection, backend_.LastEventTime());
    for (const auto& o : offers_)
      gtk_selection_add_target(owner_, selection, gdk_atom_intern(o.first.c_str(), FALSE), 0);
    gtk_selection_add_target(owner_, selection, gdk_atom_intern_static_string("DELETE"), 0);
    g_signal_connect(owner_, "selection-get", G_CALLBACK(OnSelectionGet), this);
  }

  ~TGtkOutgoingDrag() override {
    g_signal_handlers_disconnect_by_data(context_, this);
    if (state_ == TState::Dragging) gdk_drag_abort(context_, backend_.LastEventTime());
    Keep(dest_, nullptr);
    Keep(found_, nullptr);
    g_object_unref(context_);
    // Going, the widget gives the selection up.
    g_signal_handlers_disconnect_by_data(owner_, this);
    gtk_widget_destroy(owner_);
  }

  bool Outside(TPoint Pos) override {
    Find(Pos);
    return !ours_;
  }

  DWORD Move(TPoint Pos, DWORD Allowed, DWORD Suggested) override {
    if (state_ != TState::Dragging) return DROPEFFECT_NONE;
    if (!(foundAt_ == Pos)) Find(Pos);
    // Only another program's window that takes drags: not ours, not the
    // desktop's root window.
    const bool takes = found_ && !ours_ && protocol_ != GDK_DRAG_PROTO_NONE && protocol_ != GDK_DRAG_PROTO_ROOTWIN;
    GdkWindow* to = takes ? found_ : nullptr;
    // Another program: the one before hears it left first, which also
    // forgets its answer.
    if (dest_ && to != dest_) Motion(nullptr, GDK_DRAG_PROTO_NONE, Pos, Allowed, Suggested);
    if (to) Motion(to, protocol_, Pos, Allowed, Suggested);
    Keep(dest_, to);
    answered_ = to ? EffectOf(gdk_drag_context_get_selected_action(context_)) & Allowed : DROPEFFECT_NONE;
    return answered_;
  }

  void Leave() override {
    answered_ = DROPEFFECT_NONE;
    if (state_ != TState::Dragging || !dest_) return;
    Motion(nullptr, GDK_DRAG_PROTO_NONE, last_, 0, 0);
    Keep(dest_, nullptr);
  }

  void Drop() override {
    if (state_ != TState::Dragging) return;
    // The answer the drag's source was last told (the layer asks again at
    // the release) decides, so that both agree on what happened.
    if (!dest_ || !answered_) {
      Leave();
      state_ = TState::Done;
      return;
    }
    dropped_ = answered_;
    state_ = TState::Dropped;
    deadline_ = g_get_monotonic_time() + kDropWaitUs;
    gdk_drag_drop(context_, backend_.LastEventTime());
  }

  bool Finished(DWORD& Effect) override {
    if (state_ == TState::Dropped && g_get_monotonic_time() > deadline_) state_ = TState::Done;  // no answer
    if (state_ != TState::Done) return false;
    Effect = result_;
    return true;
  }

 private:
  enum class TState { Dragging, Dropped, Done };

  void Motion(GdkWindow* To, GdkDragProtocol Protocol, TPoint Pos, DWORD Allowed, DWORD Suggested) {
    last_ = Pos;
    gdk_drag_motion(context_, To, Protocol, Pos.X, Pos.Y, ActionsOf(Suggested), ActionsOf(Allowed),
                    backend_.LastEventTime());
  }

  // The window at Pos as the X server stacks them, and whether it is ours.
  // GDK answers for the window it answered last what the drag was last
  // aimed at, which is nothing over our windows: a window of ours stays
  // ours until GDK names another (or a window that takes no drags, which
  // takes nothing either way).
  void Find(TPoint Pos) {
    GdkWindow* found = nullptr;
    GdkDragProtocol protocol = GDK_DRAG_PROTO_NONE;
    gdk_drag_find_window_for_screen(context_, gdk_drag_context_get_drag_window(context_),
                                    gdk_window_get_screen(gdk_drag_context_get_source_window(context_)), Pos.X, Pos.Y,
                                    &found, &protocol);
    foundAt_ = Pos;
    if (found) {
      ours_ = backend_.WindowOf(gdk_window_get_toplevel(found)) != 0;
      Keep(found_, found);
      protocol_ = protocol;
      g_object_unref(found);
    } else if (!ours_) {
      Keep(found_, nullptr);
      protocol_ = GDK_DRAG_PROTO_NONE;
    }
  }

  // A reference kept in Slot.
  static void Keep(GdkWindow*& Slot, GdkWindow* To) {
    if (To == Slot) return;
    if (To) g_object_ref(To);
    if (Slot) g_object_unref(Slot);
    Slot = To;
  }

  static void OnFinished(GdkDragContext* Context, gpointer Self) {
    auto* d = static_cast<TGtkOutgoingDrag*>(Self);
    if (d->state_ != TState::Dropped) return;
    d->state_ = TState::Done;
    d->result_ = gdk_drag_drop_succeeded(Context) ? d->dropped_ : DROPEFFECT_NONE;
  }

  static void OnSelectionGet(GtkWidget*, GtkSelectionData* Data, guint, guint, gpointer Self) {
    auto* d = static_cast<TGtkOutgoingDrag*>(Self);
    const GdkAtom target = gtk_selection_data_get_target(Data);
    gchar* name = gdk_atom_name(target);
    const std::string wanted = name ? name : "";
    g_free(name);
    if (wanted == "DELETE") {
      gtk_selection_data_set(Data, gdk_atom_intern_static_string("NULL"), 8, nullptr, 0);
      return;
    }
    for (const auto& o : d->offers_)
      if (o.first == wanted) {
        gtk_selection_data_set(Data, target, 8, reinterpret_cast<const guchar*>(o.second.data()),
                               static_cast<gint>(o.second.size()));
        return;
      }
  }

  TGtkBackend& backend_;
  TOutgoingOffers offers_;
  GdkDevice* pointer_ = nullptr;
  GdkDragContext* context_ = nullptr;
  GtkWidget* owner_ = nullptr;  // owns the drag's selection
  GdkWindow* dest_ = nullptr;   // the other program's window the drag is aimed at
  GdkWindow* found_ = nullptr;  // what Find found there
  GdkDragProtocol protocol_ = GDK_DRAG_PROTO_NONE;
  TPoint foundAt_{-1, -1};
  bool ours_ = true;  // the drag starts over our window
  TPoint last_{};
  DWORD answered_ = DROPEFFECT_NONE;  // the answer Move last gave
  TState state_ = TState::Dragging;
  DWORD dropped_ = DROPEFFECT_NONE;  // the answer the drop went with
  DWORD result_ = DROPEFFECT_NONE;
  gint64 deadline_ = 0;
};

}  // namespace

std::unique_ptr<IOutgoingDrag> MakeGtkOutgoingDrag(TGtkBackend& Backend, GdkWindow* Source, TOutgoingOffers Offers) {
  return std::make_unique<TGtkOutgoingDrag>(Backend, Source, std::move(Offers));
}

}  // namespace ui
