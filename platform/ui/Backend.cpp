// Choosing and installing the back end.
#include <cstdlib>
#include <map>

#include "platform/core/Shell.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/WindowCore.h"
#include "platform/ui/gtk/GtkBackend.h"
#include "platform/ui/headless/Headless.h"

namespace ui {
namespace {
std::unique_ptr<IBackend>& Instance() {
  static std::unique_ptr<IBackend> b;
  return b;
}
std::map<String, TBackendFactory>& Factories() {
  static std::map<String, TBackendFactory> f;
  return f;
}

void Install(std::unique_ptr<IBackend> b) {
  if (Instance()) SetClock(nullptr);
  Instance() = std::move(b);
  if (Instance()) SetClock(&Instance()->Clock());
  InstallDcProvider();
  InstallSystemHooks();
  // Headless, documents are recorded instead of opened (after the shell's
  // own checks of the target).
  if (Instance() && Instance()->Headless())
    SetShellExecuteHandler([](const TShellExecuteRequest& r) -> HINSTANCE {
      return BackendCreated() && Backend().OpenDocument(r.File) ? 42 : SE_ERR_NOASSOC;
    });
}
}  // namespace

IBackend& Backend() {
  if (!Instance()) {
    const char* env = std::getenv("FERROWICK_UI");
    String want = env ? LowerCase(Utf8ToString(env)) : String();
    const char* display = std::getenv("DISPLAY");
    std::unique_ptr<IBackend> b;
    if (want != u"headless" && (want == u"gtk" || (want.empty() && display && *display))) {
      auto it = Factories().find(u"gtk");
      // Without a display that GTK can open, the program runs headless.
      b = it != Factories().end() ? it->second() : MakeGtkBackend();
    }
    if (!b) b = MakeHeadlessBackend();
    Install(std::move(b));
  }
  return *Instance();
}

bool BackendCreated() { return Instance() != nullptr; }

void RegisterBackendFactory(const String& name, TBackendFactory factory) { Factories()[LowerCase(name)] = factory; }

void SetBackend(std::unique_ptr<IBackend> backend) { Install(std::move(backend)); }

}  // namespace ui
