/*
 * Provides 64-bit-checked integer helpers, float-to-integer conversions, a seeded linear
 * congruential generator, global memory over a handle table, and version queries read from a
 * process-wide profile. The global memory calls share one table behind a mutex. GlobalAlloc
 * records each block under its handle and its address, GlobalLock and GlobalUnlock count locks on
 * movable blocks, GlobalReAlloc moves a block and re-keys the table, and GlobalFree removes both
 * entries. Sizes are first charged to the chain of live TGlobalMemoryLimit scopes, which has its
 * own lock. GetVersionEx, the Win32 functions and the file version calls all read SystemProfile(),
 * so changing the profile changes every answer.
 */
#include "platform/core/SysRoutines.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/core/AsciiCase.h"
#include "platform/core/Exceptions.h"

Integer MulDiv(Integer Number, Integer Numerator, Integer Denominator) {
  // A zero denominator returns -1 before any division.
  if (Denominator == 0) return -1;
  // Both operands widen to 64 bits, so the product cannot overflow: 2147483647 * 2147483647 fits
  // in Int64.
  Int64 n = Number, d = Denominator;
  Int64 p = n * Numerator;
  // Moving the denominator's sign into the product keeps d positive, so the rounding below needs
  // only the sign of p. Example: MulDiv(7, 1, -2) gives p = -7, d = 2.
  if (d < 0) {
    d = -d;
    p = -p;
  }
  // Halves away from zero; division truncates towards zero.
  Int64 q = p >= 0 ? (p + d / 2) / d : (p - d / 2) / d;
  // Continuing the example, (-7 - 1) / 2 = -4, while p = 7 gives (7 + 1) / 2 = 4. Results beyond
  // +/-2147483647 return -1, and -2147483648 is excluded as well.
  if (q > 2147483647LL || q < -2147483647LL) return -1;
  return static_cast<Integer>(q);
}

namespace {
// Accepts only [-2^63, 2^63), where the conversion to Int64 is defined. The negated comparison is
// also true for NaN, so NaN raises.
void CheckConvertible(Extended X) {
  if (!(X >= -9223372036854775808.0 && X < 9223372036854775808.0))
    throw EInvalidOp(u"Invalid floating point operation");
}
}  // namespace

Int64 Round(Extended X) {
  CheckConvertible(X);
  // nearbyint follows the current rounding mode, which the program never
  // changes from round-to-nearest-even.
  return static_cast<Int64>(std::nearbyint(X));
}

Int64 Trunc(Extended X) {
  CheckConvertible(X);
  // The cast truncates towards zero: 2.9 gives 2 and -2.9 gives -2.
  return static_cast<Int64>(X);
}

Integer RandSeed = 0;

namespace {
Cardinal NextRandom() {
  // The product wraps modulo 2^32 in unsigned arithmetic. The new state is stored in RandSeed and
  // also returned.
  Cardinal s = static_cast<Cardinal>(RandSeed) * 0x08088405u + 1u;
  RandSeed = static_cast<Integer>(s);
  return s;
}
}  // namespace

Integer Random(Integer Range) {
  // Takes the high 32 bits of state * Range. Example: state 2^31 with Range 10 gives (2^31 * 10)
  // >> 32 = 5; Range 0 gives 0.
  UInt64 s = NextRandom();
  return static_cast<Integer>(static_cast<Cardinal>((s * static_cast<Cardinal>(Range)) >> 32));
}

// Dividing the 32-bit state by 2^32 maps it into [0, 1).
Extended Random() { return static_cast<Extended>(NextRandom()) / 4294967296.0; }

void Randomize() {
  // XORs the high half of the clock count into the low half before truncating to 32 bits, so
  // changes in the upper bits still change the seed.
  auto t = std::chrono::system_clock::now().time_since_epoch().count();
  RandSeed = static_cast<Integer>(static_cast<UInt64>(t) ^ (static_cast<UInt64>(t) >> 32));
}

// ---- global memory ----

Word HeapAllocFlags = GMEM_MOVEABLE;

namespace {
// The size is the size last asked for and may be 0, though at least one byte is allocated. The
// lock count is kept only for movable blocks.
struct GlobalBlock {
  void* ptr = nullptr;
  std::size_t size = 0;
  bool moveable = false;
  Integer locks = 0;
};
// blocks maps a handle to its block, and byAddress maps the current address back to the handle for
// GlobalHandle. next numbers movable handles. Both maps change only under m.
struct GlobalTable {
  std::mutex m;
  std::unordered_map<HGLOBAL, GlobalBlock> blocks;
  std::unordered_map<const void*, HGLOBAL> byAddress;
  UInt64 next = 0;
};
// The table outlives every static object: one that frees its block in its
// destructor (the printer's device mode) may run after a static table would
// have been destroyed, and its blocks would be lost with the table.
GlobalTable& Globals() {
  static GlobalTable& t = *new GlobalTable;
  return t;
}
// Movable handles have bit 2 set, which no allocation address has.
HGLOBAL NewMovableHandle(GlobalTable& t) { return static_cast<HGLOBAL>((++t.next << 4) | 4); }

// The innermost live limit; guarded by its own lock, as the limit is checked
// before the table's lock is taken.
std::mutex g_limitLock;
// Each scope links through outer_ to the one made before it, forming a stack from innermost to
// outermost.
TGlobalMemoryLimit* g_innermostLimit = nullptr;
}  // namespace

// Pushes this scope on the stack. The destructor pops it by restoring outer_, which is why scopes
// must end in reverse order.
TGlobalMemoryLimit::TGlobalMemoryLimit(std::size_t Bytes) : limit_(Bytes) {
  std::lock_guard lock(g_limitLock);
  outer_ = g_innermostLimit;
  g_innermostLimit = this;
}

TGlobalMemoryLimit::~TGlobalMemoryLimit() {
  std::lock_guard lock(g_limitLock);
  g_innermostLimit = outer_;
}

std::size_t TGlobalMemoryLimit::Used() const {
  std::lock_guard lock(g_limitLock);
  return used_;
}

std::size_t TGlobalMemoryLimit::Left() const {
  std::lock_guard lock(g_limitLock);
  return limit_ - used_;
}

// Checks every scope before charging any, so a failing request charges none. Example: with 100
// bytes left outside and 50 inside, a request of 60 fails in the inner scope and leaves both
// unchanged.
bool TGlobalMemoryLimit::Take(std::size_t Bytes) {
  std::lock_guard lock(g_limitLock);
  for (auto* l = g_innermostLimit; l; l = l->outer_)
    if (Bytes > l->limit_ - l->used_) return false;
  for (auto* l = g_innermostLimit; l; l = l->outer_) l->used_ += Bytes;
  return true;
}

HGLOBAL GlobalAlloc(UINT Flags, std::size_t Bytes) {
  // The budget is taken before the block exists and is not handed back if malloc fails below.
  if (!TGlobalMemoryLimit::Take(Bytes)) return 0;
  // A zero-byte request still allocates one byte, so the address is non-null; the recorded size
  // stays 0.
  void* p = (Flags & GMEM_ZEROINIT) ? std::calloc(Bytes ? Bytes : 1, 1) : std::malloc(Bytes ? Bytes : 1);
  if (!p) return 0;
  auto& t = Globals();
  std::lock_guard lock(t.m);
  GlobalBlock b{p, Bytes, (Flags & GMEM_MOVEABLE) != 0, 0};
  // A fixed block's handle is its address; a movable block gets a fresh number with bit 2 set.
  HGLOBAL h = b.moveable ? NewMovableHandle(t) : reinterpret_cast<HGLOBAL>(p);
  t.blocks[h] = b;
  t.byAddress[p] = h;
  return h;
}

HGLOBAL GlobalReAlloc(HGLOBAL Mem, std::size_t Bytes, UINT Flags) {
  auto& t = Globals();
  std::lock_guard lock(t.m);
  auto it = t.blocks.find(Mem);
  if (it == t.blocks.end()) return 0;
  // GMEM_MODIFY returns the handle of any known block before any size or limit check.
  if (Flags & GMEM_MODIFY) return Mem;
  GlobalBlock& b = it->second;
  // A movable block may move when unlocked or when Flags has GMEM_MOVEABLE. A fixed block may move
  // only with GMEM_MOVEABLE.
  bool mayMove = b.moveable ? (b.locks == 0 || (Flags & GMEM_MOVEABLE)) : (Flags & GMEM_MOVEABLE) != 0;
  if (Bytes <= b.size && !mayMove) {
    // Shrinking in place keeps the address.
    b.size = Bytes;
    return Mem;
  }
  // A block that must stay put cannot grow, so the call fails and leaves the block as it was.
  if (!mayMove) return 0;
  // Only the growth is charged; shrinking gives nothing back to the limits.
  if (Bytes > b.size && !TGlobalMemoryLimit::Take(Bytes - b.size)) return 0;
  void* p = std::malloc(Bytes ? Bytes : 1);
  if (!p) return 0;
  // Copies the smaller of the two sizes. Shrinking truncates, and the grown tail is left unset
  // unless GMEM_ZEROINIT zeroes it next.
  std::memcpy(p, b.ptr, std::min(Bytes, b.size));
  if ((Flags & GMEM_ZEROINIT) && Bytes > b.size) std::memset(static_cast<char*>(p) + b.size, 0, Bytes - b.size);
  // The old address leaves byAddress before it is freed, so GlobalHandle cannot return the handle
  // for a freed address.
  t.byAddress.erase(b.ptr);
  std::free(b.ptr);
  b.ptr = p;
  b.size = Bytes;
  HGLOBAL h = Mem;
  // A fixed block's handle is its address, so a moved fixed block is re-keyed under the new
  // address and that new handle is returned. A movable block keeps its handle.
  if (!b.moveable) {
    h = reinterpret_cast<HGLOBAL>(p);
    GlobalBlock moved = b;
    t.blocks.erase(it);
    t.blocks[h] = moved;
  }
  t.byAddress[p] = h;
  return h;
}

void* GlobalLock(HGLOBAL Mem) {
  auto& t = Globals();
  std::lock_guard lock(t.m);
  auto it = t.blocks.find(Mem);
  if (it == t.blocks.end()) return nullptr;
  // Only movable blocks count locks; a fixed block's address equals its handle.
  if (it->second.moveable) ++it->second.locks;
  return it->second.ptr;
}

bool GlobalUnlock(HGLOBAL Mem) {
  auto& t = Globals();
  std::lock_guard lock(t.m);
  auto it = t.blocks.find(Mem);
  // Fixed blocks and unknown handles report false, as if not locked.
  if (it == t.blocks.end() || !it->second.moveable) return false;
  // The count stops at zero. The result says whether the block is still locked after this call.
  if (it->second.locks > 0) --it->second.locks;
  return it->second.locks > 0;
}

std::size_t GlobalSize(HGLOBAL Mem) {
  auto& t = Globals();
  std::lock_guard lock(t.m);
  auto it = t.blocks.find(Mem);
  return it == t.blocks.end() ? 0 : it->second.size;
}

HGLOBAL GlobalFree(HGLOBAL Mem) {
  auto& t = Globals();
  std::lock_guard lock(t.m);
  auto it = t.blocks.find(Mem);
  // An unknown handle comes back unchanged as the failure value; success returns 0.
  if (it == t.blocks.end()) return Mem;
  t.byAddress.erase(it->second.ptr);
  std::free(it->second.ptr);
  t.blocks.erase(it);
  return 0;
}

HGLOBAL GlobalHandle(const void* Mem) {
  auto& t = Globals();
  std::lock_guard lock(t.m);
  auto it = t.byAddress.find(Mem);
  return it == t.byAddress.end() ? 0 : it->second;
}

void* GlobalAllocPtr(UINT Flags, std::size_t Bytes) { return GlobalLock(GlobalAlloc(Flags, Bytes)); }

void* GlobalReAllocPtr(void* P, std::size_t Bytes, UINT Flags) {
  // Unlocks first, so a movable block locked once by GlobalAllocPtr counts as unlocked and may
  // move.
  HGLOBAL h = GlobalHandle(P);
  GlobalUnlock(h);
  HGLOBAL moved = GlobalReAlloc(h, Bytes, Flags);
  if (!moved) {
    GlobalLock(h);  // the old block stays, locked as before
    return nullptr;
  }
  return GlobalLock(moved);
}

HGLOBAL GlobalFreePtr(void* P) {
  HGLOBAL h = GlobalHandle(P);
  // Drops the lock GlobalAllocPtr took. GlobalFree removes the block whatever its lock count.
  GlobalUnlock(h);
  return GlobalFree(h);
}

// ---- version profile ----

TSystemProfile& SystemProfile() {
  // Built with the header's default values on first use.
  static TSystemProfile p;
  return p;
}

bool GetVersionEx(OSVERSIONINFO& Info) {
  // A structure whose declared size is smaller than this one is refused and left untouched.
  if (Info.dwOSVersionInfoSize < sizeof(OSVERSIONINFO)) return false;
  const TSystemProfile& p = SystemProfile();
  Info.dwMajorVersion = p.MajorVersion;
  Info.dwMinorVersion = p.MinorVersion;
  Info.dwBuildNumber = p.BuildNumber;
  Info.dwPlatformId = p.PlatformId;
  // At most 127 characters are copied, leaving room for the terminating zero in the 128-character
  // buffer.
  std::size_t n = std::min<std::size_t>(p.CSDVersion.size(), 127);
  std::copy_n(p.CSDVersion.data(), n, Info.szCSDVersion);
  Info.szCSDVersion[n] = 0;
  return true;
}

Integer Win32Platform() { return static_cast<Integer>(SystemProfile().PlatformId); }
Integer Win32MajorVersion() { return static_cast<Integer>(SystemProfile().MajorVersion); }
Integer Win32MinorVersion() { return static_cast<Integer>(SystemProfile().MinorVersion); }
Integer Win32BuildNumber() { return static_cast<Integer>(SystemProfile().BuildNumber); }
String Win32CSDVersion() { return SystemProfile().CSDVersion; }

bool CheckWin32Version(Integer AMajor, Integer AMinor) {
  Integer major = Win32MajorVersion(), minor = Win32MinorVersion();
  // Compares major first and minor only on a tie. With profile 5.1, (5, 0) and (4, 9) give true,
  // and (6, 0) gives false.
  return major > AMajor || (major == AMajor && minor >= AMinor);
}

namespace {
// Written at the start of every block GetFileVersionInfo fills; VerQueryValue checks it before
// reading.
constexpr char kVersionMagic[8] = {'F', 'W', 'V', 'E', 'R', 'S', 'I', 'N'};

// Reduces a path to its lower-cased file name without a trailing ".dll", so
// "C:\Windows\COMCTL32.DLL" and "comctl32" give the same key. A name of exactly ".dll" keeps it,
// because the size must exceed 4.
String ModuleKey(StringView name) {
  std::size_t cut = name.find_last_of(u"/\\");
  if (cut != StringView::npos) name = name.substr(cut + 1);
  String k;
  for (Char c : name) k.push_back(fw::AsciiLower(c));
  if (k.size() > 4 && k.compare(k.size() - 4, 4, u".dll") == 0) k.resize(k.size() - 4);
  return k;
}
const TModuleVersion* FindModuleVersion(const String& FileName) {
  String key = ModuleKey(FileName);
  // An empty key, such as a path ending in a separator, matches no module.
  if (key.empty()) return nullptr;
  for (const TModuleVersion& m : SystemProfile().Modules)
    if (ModuleKey(m.Name) == key) return &m;
  return nullptr;
}
}  // namespace

DWORD GetFileVersionInfoSize(const String& FileName, DWORD* Handle) {
  if (Handle) *Handle = 0;
  // The block is the tag followed by one VS_FIXEDFILEINFO; 0 means the module has no version
  // information.
  return FindModuleVersion(FileName) ? sizeof(kVersionMagic) + sizeof(VS_FIXEDFILEINFO) : 0;
}

bool GetFileVersionInfo(const String& FileName, DWORD Handle, DWORD Len, void* Data) {
  (void)Handle;
  const TModuleVersion* m = FindModuleVersion(FileName);
  if (!m || !Data || Len < sizeof(kVersionMagic) + sizeof(VS_FIXEDFILEINFO)) return false;
  VS_FIXEDFILEINFO info;
  // Puts major and minor in the high and low 16 bits, and release and build in the second word.
  // Example: comctl32 6.0.2600.5512 gives MS 0x00060000 and LS 0x0A281588.
  info.dwFileVersionMS = info.dwProductVersionMS = (DWORD(m->Major) << 16) | m->Minor;
  info.dwFileVersionLS = info.dwProductVersionLS = (DWORD(m->Release) << 16) | m->Build;
  std::memcpy(Data, kVersionMagic, sizeof(kVersionMagic));
  std::memcpy(static_cast<char*>(Data) + sizeof(kVersionMagic), &info, sizeof(info));
  return true;
}

bool VerQueryValue(const void* Block, const String& SubBlock, void** Buffer, UINT* Len) {
  if (!Block || std::memcmp(Block, kVersionMagic, sizeof(kVersionMagic)) != 0) return false;
  // Only the root query "\" is answered; any other sub-block fails.
  if (SubBlock != u"\\") return false;
  // Points into the caller's own block, right after the tag, without copying.
  if (Buffer) *Buffer = const_cast<char*>(static_cast<const char*>(Block)) + sizeof(kVersionMagic);
  if (Len) *Len = sizeof(VS_FIXEDFILEINFO);
  return true;
}
