// Start-up and shut-down, GDI+'s allocator and the handle table.
#include <cstdlib>
#include <set>
#include <unordered_map>

#include "platform/graphics/gdiplus/GpObjects.h"

namespace gdiplus {

namespace {

// Process-wide state. Register, Unregister and IsKind don't lock; the callers shown hold ApiLock
// when they use them.
struct State {
  std::set<ULONG_PTR> tokens;  // start-ups not yet shut down
  // One counter hands out both start-up and notification tokens, so none of them repeat.
  ULONG_PTR nextToken = 0x6D700001;
  // Live handles and their kinds; a handle is valid only while it has an entry here.
  std::unordered_map<const void*, Kind> objects;
};

State& GetState() {
  static State* s = new State;  // kept: objects may be deleted during exit
  return *s;
}

// Handed out only to callers that suppress the background thread.
GpStatus HookNotification(ULONG_PTR* token) {
  std::lock_guard lock(ApiLock());
  if (!token) return GpStatus::InvalidParameter;
  if (!Started()) return GpStatus::GdiplusNotInitialized;
  *token = GetState().nextToken++;
  return GpStatus::Ok;
}

// The background work GDI+ would do on the hooked thread does not exist here.
void UnhookNotification(ULONG_PTR) {}

}  // namespace

// Recursive, so a thread already holding it can take it again. Allocated once and never freed, as
// State is.
std::recursive_mutex& ApiLock() {
  static std::recursive_mutex* m = new std::recursive_mutex;
  return *m;
}

// True while at least one start-up has not been shut down, so nested start-ups need matching
// shutdowns.
bool Started() { return !GetState().tokens.empty(); }

// Registering an address again replaces its kind.
void Register(const void* object, Kind kind) { GetState().objects[object] = kind; }
void Unregister(const void* object) { GetState().objects.erase(object); }

bool IsKind(const void* object, Kind kind) {
  if (!object) return false;
  auto& objects = GetState().objects;
  auto it = objects.find(object);
  return it != objects.end() && it->second == kind;
}

bool IsBrush(const void* object) {
  return IsKind(object, Kind::SolidFill) || IsKind(object, Kind::LineGradient) || IsKind(object, Kind::PathGradient);
}

// Not being started takes precedence over invalid arguments.
GpStatus Check(bool valid) {
  if (!Started()) return GpStatus::GdiplusNotInitialized;
  return valid ? GpStatus::Ok : GpStatus::InvalidParameter;
}

}  // namespace gdiplus

using namespace gdiplus;

GpStatus GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
  std::lock_guard lock(ApiLock());
  if (!token || !input) return GpStatus::InvalidParameter;
  if (input->GdiplusVersion != 1) return GpStatus::UnsupportedGdiplusVersion;
  // Suppressing the background thread needs output, because the hook functions are returned
  // through it.
  if (input->SuppressBackgroundThread && !output) return GpStatus::InvalidParameter;
  if (output) {
    if (input->SuppressBackgroundThread) {
      output->NotificationHook = &HookNotification;
      output->NotificationUnhook = &UnhookNotification;
    } else {
      output->NotificationHook = nullptr;
      output->NotificationUnhook = nullptr;
    }
  }
  State& s = GetState();
  *token = s.nextToken++;
  s.tokens.insert(*token);
  return GpStatus::Ok;
}

void GdiplusShutdown(ULONG_PTR token) {
  std::lock_guard lock(ApiLock());
  // An unknown token is ignored. Registered objects stay registered after the last shutdown.
  GetState().tokens.erase(token);
}

void* GdipAlloc(std::size_t size) {
  std::lock_guard lock(ApiLock());
  if (!Started()) return nullptr;
  // A zero size becomes one byte so the caller gets a real pointer; nothing is allocated before
  // start-up.
  return std::malloc(size ? size : 1);
}

void GdipFree(void* ptr) { std::free(ptr); }
