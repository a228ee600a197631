// Choosing, installing and shutting down the back end.
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Shell.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/headless/Headless.h"
#include "platform/ui/winsys/WindowCore.h"

namespace ui {
namespace {
std::unique_ptr<IBackend>& Instance() {
  static std::unique_ptr<IBackend> b;
  return b;
}

// Constant-initialised, so that a back end library may set it from its own
// static initialisation.
TBackendMaker displayMaker = nullptr;
bool shutDown = false;

void Install(std::unique_ptr<IBackend> b) {
  if (Instance()) SetClock(nullptr);
  Instance() = std::move(b);
  if (Instance()) SetClock(&Instance()->Clock());
  // The layer sends a cursor on only when it changes: a new back end is
  // told the one in force, or the windows it makes would show none until
  // another cursor is set.
  if (Instance()) Instance()->SetCursor(CurrentCursor);
  InstallDcProvider();
  InstallSystemHooks();
  // Headless, documents are recorded instead of opened (after the shell's
  // own checks of the target).
  if (Instance() && Instance()->Headless())
    SetShellExecuteHandler([](const TShellExecuteRequest& r) -> HINSTANCE {
      return BackendCreated() && Backend().OpenDocument(r.File) ? 42 : SE_ERR_NOASSOC;
    });
  // The first back end installed also closes the last one at exit. The
  // handler runs before the destruction of every static object made
  // before this point, which includes all the back end touches (the
  // window table, the clipboard's link, this slot): a back end never
  // outlives them, whatever order the program's statics die in.
  static const bool atExit = Instance() && std::atexit(&ShutDownBackend) == 0;
  (void)atExit;
}
}  // namespace

IBackend& Backend() {
  if (!Instance()) {
    const char* env = std::getenv("FERROWICK_UI");
    String want = env ? LowerCase(Utf8ToString(env)) : String();
    const char* display = std::getenv("DISPLAY");
    std::unique_ptr<IBackend> b;
    // After the shutdown (static destruction) windows stay off-screen.
    if (!shutDown && displayMaker && want != u"headless" && (want == u"gtk" || (want.empty() && display && *display))) {
      b = displayMaker();
      // A program asked to show its windows on a display that cannot be
      // opened ends here, as a toolkit's own start does, instead of
      // running unseen.
      if (!b) {
        std::fprintf(stderr, "%s: cannot open the display %s%s%s\n", program_invocation_short_name,
                     display && *display ? "\"" : "", display && *display ? display : "(DISPLAY is not set)",
                     display && *display ? "\"" : "");
        std::exit(1);
      }
    }
    if (!b) b = MakeHeadlessBackend();
    Install(std::move(b));
  }
  return *Instance();
}

bool BackendCreated() { return Instance() != nullptr; }

void SetDisplayBackendMaker(TBackendMaker maker) { displayMaker = maker; }

void SetBackend(std::unique_ptr<IBackend> backend) { Install(std::move(backend)); }

void ShutDownBackend() {
  shutDown = true;
  if (!Instance()) return;
  SetClock(nullptr);
  // Out of the slot first: what the back end's teardown calls finds no
  // back end being destroyed.
  std::unique_ptr<IBackend> b = std::move(Instance());
  b.reset();
}

}  // namespace ui
