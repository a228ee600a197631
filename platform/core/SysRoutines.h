// Small run-time and Windows API stand-ins: handle types, MulDiv, Round and
// Trunc, the run-time's random generator, movable global memory, and a
// configurable system profile that answers version queries.
#pragma once

#include <vector>

#include "platform/core/System.h"

// Handles are integers, as the framework declares them; 0 is "no handle".
using THandle = NativeUInt;
using HANDLE = NativeUInt;
using HWND = NativeUInt;
using HINST = NativeUInt;
using HINSTANCE = NativeUInt;
using HMODULE = NativeUInt;
using HGLOBAL = NativeUInt;
using UINT = Cardinal;

// The main program's instance handle (GetModuleHandle of no name).
constexpr HINSTANCE HInstance = 0x00400000;
constexpr THandle INVALID_HANDLE_VALUE = static_cast<THandle>(-1);

// (Number * Numerator) / Denominator with a 64-bit intermediate, rounded to
// nearest with halves away from zero; -1 when Denominator is 0 or the
// result does not fit 32 bits.
Integer MulDiv(Integer Number, Integer Numerator, Integer Denominator);
// Nearest integer, halves to even. NaN, infinities and values outside the
// 64-bit range raise EInvalidOp "Invalid floating point operation".
Int64 Round(Extended X);
// Towards zero; raises as Round.
Int64 Trunc(Extended X);

// The run-time's linear congruential generator: RandSeed = RandSeed *
// 0x08088405 + 1 before every number.
extern Integer RandSeed;
// 0 <= result < Range (0 when Range is 0).
Integer Random(Integer Range);
// 0 <= result < 1.
Extended Random();
// Seeds from the system clock.
void Randomize();

// Global memory over a handle table. Fixed blocks: the handle is the
// address. Movable blocks: an opaque handle; GlobalLock gives the address
// and counts locks. Thread-safe.
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_MODIFY = 0x0080;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;
// The flags the run-time's own global allocations use.
extern Word HeapAllocFlags;

// 0 on failure.
HGLOBAL GlobalAlloc(UINT Flags, std::size_t Bytes);
// Grows or shrinks a block; its contents are kept (GMEM_ZEROINIT zeroes the
// added bytes). A locked movable block moves only with GMEM_MOVEABLE in
// Flags. Returns the (possibly new) handle, 0 on failure (the old block
// then stays). GMEM_MODIFY changes nothing and returns the handle.
HGLOBAL GlobalReAlloc(HGLOBAL Mem, std::size_t Bytes, UINT Flags);
void* GlobalLock(HGLOBAL Mem);
// True while the block stays locked.
bool GlobalUnlock(HGLOBAL Mem);
// The size asked for; 0 for an unknown handle.
std::size_t GlobalSize(HGLOBAL Mem);
// 0 on success, the handle when it is unknown.
HGLOBAL GlobalFree(HGLOBAL Mem);
// The handle of a block from its address (0 when none).
HGLOBAL GlobalHandle(const void* Mem);
// The run-time's pointer helpers: allocate-and-lock, re-allocate a locked
// block, unlock-and-free.
void* GlobalAllocPtr(UINT Flags, std::size_t Bytes);
void* GlobalReAllocPtr(void* P, std::size_t Bytes, UINT Flags);
HGLOBAL GlobalFreePtr(void* P);

// A limit on global memory for tests of the paths a failed allocation takes.
// While the scope lives, GlobalAlloc and the growth of a block by
// GlobalReAlloc (on any thread) may hand out at most Bytes in all; a request
// past what is left fails and returns 0, as an allocation the system refuses
// does, and takes nothing from the budget. Freeing a block gives nothing
// back. Scopes nest: a request must fit every live scope, and counts in each.
// Scopes end in the reverse order of their making (the destructor lifts the
// limit again); a limit of 0 makes every allocation fail.
class TGlobalMemoryLimit {
 public:
  explicit TGlobalMemoryLimit(std::size_t Bytes);
  ~TGlobalMemoryLimit();
  TGlobalMemoryLimit(const TGlobalMemoryLimit&) = delete;
  TGlobalMemoryLimit& operator=(const TGlobalMemoryLimit&) = delete;
  // The bytes handed out under this scope so far, and what is left of it.
  std::size_t Used() const;
  std::size_t Left() const;

 private:
  std::size_t limit_;
  std::size_t used_ = 0;
  TGlobalMemoryLimit* outer_;

 public:
  // Takes Bytes from every live scope, or from none when one lacks them
  // (what GlobalAlloc and GlobalReAlloc ask before they allocate).
  static bool Take(std::size_t Bytes);
};

// Version answers. The profile is process-wide and settable by tests.
constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct TModuleVersion {
  String Name;  // file name such as "comctl32.dll" (matched ignoring case, ".dll" optional)
  Word Major = 0, Minor = 0, Release = 0, Build = 0;
};

struct TSystemProfile {
  DWORD MajorVersion = 5;
  DWORD MinorVersion = 1;
  DWORD BuildNumber = 2600;
  DWORD PlatformId = VER_PLATFORM_WIN32_NT;
  String CSDVersion = u"Service Pack 3";
  std::vector<TModuleVersion> Modules{
      {u"comctl32.dll", 6, 0, 2600, 5512},
      {u"shell32.dll", 6, 0, 2900, 5512},
      {u"kernel32.dll", 5, 1, 2600, 5512},
      {u"user32.dll", 5, 1, 2600, 5512},
  };
};

TSystemProfile& SystemProfile();

class TSystemProfileGuard {
 public:
  TSystemProfileGuard() : saved_(SystemProfile()) {}
  ~TSystemProfileGuard() { SystemProfile() = saved_; }
  TSystemProfileGuard(const TSystemProfileGuard&) = delete;
  TSystemProfileGuard& operator=(const TSystemProfileGuard&) = delete;

 private:
  TSystemProfile saved_;
};

struct OSVERSIONINFO {
  DWORD dwOSVersionInfoSize = sizeof(OSVERSIONINFO);
  DWORD dwMajorVersion = 0;
  DWORD dwMinorVersion = 0;
  DWORD dwBuildNumber = 0;
  DWORD dwPlatformId = 0;
  Char szCSDVersion[128] = {};
};
using TOSVersionInfo = OSVERSIONINFO;
bool GetVersionEx(OSVERSIONINFO& Info);

// The run-time's version variables, read from the profile.
Integer Win32Platform();
Integer Win32MajorVersion();
Integer Win32MinorVersion();
Integer Win32BuildNumber();
String Win32CSDVersion();
// True when the profile's version is at least Major.Minor.
bool CheckWin32Version(Integer AMajor, Integer AMinor = 0);

// Module file versions, shaped like the version-resource API: the block
// answers the root query "\" with a VS_FIXEDFILEINFO. Modules absent from
// the profile have no version resource (size 0, false).
struct VS_FIXEDFILEINFO {
  DWORD dwSignature = 0xFEEF04BD;
  DWORD dwStrucVersion = 0x00010000;
  DWORD dwFileVersionMS = 0;
  DWORD dwFileVersionLS = 0;
  DWORD dwProductVersionMS = 0;
  DWORD dwProductVersionLS = 0;
  DWORD dwFileFlagsMask = 0x3F;
  DWORD dwFileFlags = 0;
  DWORD dwFileOS = 0x00040004;
  DWORD dwFileType = 2;
  DWORD dwFileSubtype = 0;
  DWORD dwFileDateMS = 0;
  DWORD dwFileDateLS = 0;
};
DWORD GetFileVersionInfoSize(const String& FileName, DWORD* Handle);
bool GetFileVersionInfo(const String& FileName, DWORD Handle, DWORD Len, void* Data);
bool VerQueryValue(const void* Block, const String& SubBlock, void** Buffer, UINT* Len);
