// The global-memory calls under their plain C names, for libraries the
// program loads by path: a text converter calls GlobalAlloc, GlobalLock and
// their kin by name, and every program exports these six to it
// (platform/core/CMakeLists.txt). Each is the SysRoutines.h routine of that
// name, which C++ code calls as usual; the C types are those of the
// converter's C header (source/windows/richtext/qxrtfconverterapi.h):
// handles uintptr_t, flags uint32_t, sizes size_t, and GlobalUnlock's
// answer a 32-bit integer, non-zero while the block stays locked. Nothing
// escapes into C: a failure answers as the system's call does (0, or the
// handle for GlobalFree).
#include <cstdint>

#include "platform/core/SysRoutines.h"

extern "C" {
std::uintptr_t ferrowick_GlobalAlloc(std::uint32_t, std::size_t) __asm__("GlobalAlloc");
std::uintptr_t ferrowick_GlobalReAlloc(std::uintptr_t, std::size_t, std::uint32_t) __asm__("GlobalReAlloc");
void* ferrowick_GlobalLock(std::uintptr_t) __asm__("GlobalLock");
std::int32_t ferrowick_GlobalUnlock(std::uintptr_t) __asm__("GlobalUnlock");
std::size_t ferrowick_GlobalSize(std::uintptr_t) __asm__("GlobalSize");
std::uintptr_t ferrowick_GlobalFree(std::uintptr_t) __asm__("GlobalFree");

std::uintptr_t ferrowick_GlobalAlloc(std::uint32_t flags, std::size_t bytes) {
  try {
    return GlobalAlloc(flags, bytes);
  } catch (...) {
    return 0;
  }
}
std::uintptr_t ferrowick_GlobalReAlloc(std::uintptr_t mem, std::size_t bytes, std::uint32_t flags) {
  try {
    return GlobalReAlloc(mem, bytes, flags);
  } catch (...) {
    return 0;
  }
}
void* ferrowick_GlobalLock(std::uintptr_t mem) {
  try {
    return GlobalLock(mem);
  } catch (...) {
    return nullptr;
  }
}
std::int32_t ferrowick_GlobalUnlock(std::uintptr_t mem) {
  try {
    return GlobalUnlock(mem) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}
std::size_t ferrowick_GlobalSize(std::uintptr_t mem) {
  try {
    return GlobalSize(mem);
  } catch (...) {
    return 0;
  }
}
std::uintptr_t ferrowick_GlobalFree(std::uintptr_t mem) {
  try {
    return GlobalFree(mem);
  } catch (...) {
    return mem;
  }
}
}
