// The bitmaps, icons and cursors embedded in this layer.
#include <mutex>

#include "platform/graphics/Icons.h"

// Generated from resources/ at build time (see ferrowick_embed_resources).
void RegisterPlatformGraphicsResources();

void RegisterGraphicsResources() {
  static std::once_flag once;
  std::call_once(once, [] { RegisterPlatformGraphicsResources(); });
}
