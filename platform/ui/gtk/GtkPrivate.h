// Internal to platform/ui/gtk: the GTK 3 back end's parts, shared by its
// units and its tests. The only header of the window layer that names
// toolkit types.
//
// Every GTK callback here only records: it turns the toolkit's event into
// a TInputEvent for the layer's queue (or marks a window for drawing, or
// asks the toolkit to bring back a dialog a window manager minimized) and
// returns. Control code runs when a message loop of the layer takes the
// event, never from inside GTK, so GTK's own nested loops (a clipboard
// wait, a native dialog) cannot re-enter it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/ui/Dialogs.h"
#include "platform/ui/winsys/Backend.h"

#include <gtk/gtk.h>

namespace ui {

// A GDK key value as a virtual key with its set-1 scan code. Vk 0: a key
// the layout does not know.
struct TGtkKey {
  Word Vk = 0;
  Byte Scan = 0;
  bool Extended = false;
};
TGtkKey GtkKeyToVk(guint KeyVal);

class TGtkBackend : public IBackend {
 public:
  TGtkBackend();
  ~TGtkBackend() override;

  String Name() const override { return u"gtk"; }
  bool Headless() const override { return false; }
  TRect ScreenRect() override;
  TRect WorkArea() override;

  void CreateWindow(HWND Wnd, const TBackendWindowParams& Params) override;
  void DestroyWindow(HWND Wnd) override;
  void ShowWindow(HWND Wnd, bool Show, bool Activate) override;
  void SetWindowBounds(HWND Wnd, const TRect& SurfaceRect) override;
  void SetWindowTitle(HWND Wnd, const String& Title) override;
  void SetWindowAlpha(HWND Wnd, Byte Alpha) override;
  void SetWindowTopmost(HWND Wnd, bool Topmost) override;
  void SetWindowShadow(HWND Wnd, bool Shadow) override;
  void SetWindowOwner(HWND Wnd, HWND Owner) override;
  void RaiseWindow(HWND Wnd) override;
  void ActivateWindow(HWND Wnd) override;
  void Present(HWND Wnd, const TSurface& Surface, const TRect& Dirty) override;

  void SetCursor(HCURSOR Cursor) override;
  void SetCursorPos(TPoint Pos) override;
  void GrabPointer(HWND Wnd, bool Grab) override;
  void SetImeCaret(HWND Wnd, const TRect& ScreenRect) override;
  void SetImeEnabled(HWND Wnd, bool Enabled) override;

  void WaitForEvents(std::optional<UInt64> TimeoutMs, HWND ModalWnd) override;
  void PollEvents() override;
  bool WaitUntilOnScreen(HWND Wnd, UInt64 TimeoutMs) override;
  IClock& Clock() override;
  void Beep(UINT Type) override;
  IDialogScript* Dialogs() override { return nullptr; }
  bool OpenDocument(const String& Target) override;
  std::unique_ptr<IOutgoingDrag> BeginOutgoingDrag(HWND From, const std::function<TOutgoingOffers()>& Offers) override;

  // ---- For the back end's units and tests ----
  // The GtkWindow of a back-end window (nullptr when unknown).
  GtkWidget* Widget(HWND Wnd) const;
  GtkIMContext* ImContext(HWND Wnd) const;
  // The back-end window of a GdkWindow (0 when not ours).
  HWND WindowOf(GdkWindow* Window) const;
  // The time of the last pointer or key event the toolkit delivered (the
  // X server's clock; GDK_CURRENT_TIME before any).
  guint32 LastEventTime() const { return lastEventTime_; }
  // A Present whose pixels GTK has not drawn yet.
  bool DrawPending(HWND Wnd) const;
  // The file chooser of TOpenDialog and TSaveDialog (installed as their
  // file-dialog procedure while this back end is in use).
  bool RunFileDialog(const TFileDialogRequest& Request, TFileDialogAnswer& Answer);
  // The file chooser RunFileDialog shows (nullptr when none is up), and
  // its answer given as the user would give it (closes it).
  GtkFileChooser* FileChooser() const;
  void RespondFileChooser(gint Response);

  struct TWin;
  struct TChooser;  // the file chooser's state (GtkFileDialog.cpp)

 private:
  static gboolean OnDraw(GtkWidget*, cairo_t*, gpointer);
  static gboolean OnButton(GtkWidget*, GdkEventButton*, gpointer);
  static gboolean OnMotion(GtkWidget*, GdkEventMotion*, gpointer);
  static gboolean OnLeave(GtkWidget*, GdkEventCrossing*, gpointer);
  static gboolean OnScroll(GtkWidget*, GdkEventScroll*, gpointer);
  static gboolean OnKey(GtkWidget*, GdkEventKey*, gpointer);
  static gboolean OnFocus(GtkWidget*, GdkEventFocus*, gpointer);
  static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer);
  static gboolean OnConfigure(GtkWidget*, GdkEventConfigure*, gpointer);
  static gboolean OnGrabBroken(GtkWidget*, GdkEventGrabBroken*, gpointer);
  static gboolean OnUnmap(GtkWidget*, GdkEvent*, gpointer);
  static void OnCommit(GtkIMContext*, const gchar*, gpointer);
  static void OnPreeditStart(GtkIMContext*, gpointer);
  static void OnPreeditEnd(GtkIMContext*, gpointer);

  TWin* Find(HWND Wnd) const;
  // Makes the window transient for its owner's (Params.Owner).
  void ApplyOwner(TWin& W);
  // Whether the window is modal for its owner: the owner is disabled.
  static bool ModalForOwner(const TWin& W);
  void Key(TWin& W, GdkEventKey* Event);
  void SyncModifiers(guint State, Word Except);
  // Caps Lock and Num Lock as the X server holds them (Except: the key
  // being handled, which toggles itself).
  void SyncLocks(guint State, Word Except);
  void ReleaseHeldKeys();
  void Commit(TWin& W, const gchar* Text);
  void ApplyCursor(TWin& W);
  GdkCursor* CursorFor(HCURSOR Cursor);
  void AfterEvents();

  std::map<HWND, std::unique_ptr<TWin>> wins_;
  HWND grabbed_ = 0;
  // Buttons pressed as GTK reported them, and whether the grab is kept
  // only for the release of the press that ended a window's hold.
  int pressed_ = 0;
  bool heldForRelease_ = false;
  // Ends the grab of wnd; while a button is down the grab moves to another
  // window of ours (wnd's owner first) until the release has come.
  void EndGrab(HWND wnd);
  // Activation the program asked for, and when (monotonic microseconds):
  // focus news of other windows older than the request are stale.
  HWND wantActive_ = 0;
  gint64 wantActiveAt_ = 0;
  bool focusLeft_ = false;
  std::set<Word> held_;  // keys whose KeyDown went to the layer, not yet up
  HCURSOR cursor_ = 0;
  GdkCursor* gdkCursor_ = nullptr;
  std::map<HCURSOR, GdkCursor*> cursors_;
  TChooser* chooser_ = nullptr;  // the file chooser up now
  guint32 lastEventTime_ = GDK_CURRENT_TIME;
};

// Lets a top-level window take drops of text, files and links from other
// programs (GtkDrop.cpp).
void EnableGtkDrops(GtkWidget* Window, HWND Wnd);
// A drag of the program's own as an X drag source over the X window
// Source, offering Offers (GtkDragOut.cpp).
std::unique_ptr<IOutgoingDrag> MakeGtkOutgoingDrag(TGtkBackend& Backend, GdkWindow* Source, TOutgoingOffers Offers);
// Opens the display through GTK (X11 only, so that popups sit at screen
// coordinates) under the locale of the program's language (every call
// applies it), with the settings store in memory when there is no session
// bus. nullptr when no display can be opened.
std::unique_ptr<IBackend> MakeGtkBackend();
// Lets the program live through a cursor change that reaches an X window
// already gone (another program's, which may go at any moment); every
// other X error still goes to GDK's handler. Once per display
// (GtkXErrors.cpp).
void IgnoreCursorErrorsOfGoneWindows(GdkDisplay* Display);
// The GTK back end in use, or nullptr under another back end.
TGtkBackend* GtkBackend();
// Sets Cursor (nullptr: the parent's) as Window's cursor on the X server,
// wherever the toolkit last saw the pointer, in requests the caller sends
// (GtkCursor.cpp).
void DefineCursorNow(GdkWindow* Window, GdkCursor* Cursor);
// Whether the X server shows Window now: mapped, and every window it is
// inside (a window manager's frame) mapped too, asked of the server
// (GtkXWindow.cpp).
bool ViewableOnServer(GdkWindow* Window);
// Makes the back end's file chooser and system clipboard the ones in use
// (true) or puts back the previous ones (false).
void InstallGtkFileDialog(bool Install);
void InstallGtkClipboard(bool Install);

}  // namespace ui
