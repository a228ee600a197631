/*
 * Tests the Windows-style library loader, the arithmetic routines, global memory handles, the
 * version profile and TThread. Library names match without regard to case and with or without
 * .dll, and every load counts, so FreeLibrary calls must balance LoadLibrary calls. Registered
 * builtin modules answer ahead of files in the program folder, and what the kernel32 handle
 * exports follows SystemProfile's version. The thread tests create a TWorker suspended, set its
 * body, then call Start, and use Synchronize, Queue and CheckSynchronize to run code on the main
 * thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <future>
#include <limits>
#include <thread>

#include "platform/core/DynLib.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/Threads.h"

// ---- libraries ----

namespace {
// Points the program folder at the test library's directory for the guard's lifetime so bare names
// can load, and clears it afterwards. u"" joined to the macro's literal makes it a UTF-16 string.
struct ProgramFolderGuard {
  ProgramFolderGuard() { SetProgramFolder(u"" FW_TESTLIB_DIR); }
  ~ProgramFolderGuard() { SetProgramFolder(u""); }
};
// Its address is registered as a builtin export and only compared, never called.
int BuiltinLocaleInfo() { return 7; }
}  // namespace

// After two loads of one module, the first FreeLibrary leaves it loaded, the second unloads it,
// and a third returns false. A full path also loads. Unknown or empty names return 0, and
// GetModuleHandle with an empty name returns HInstance.
TEST(DynLib, LoadsWindowsNamesFromTheProgramFolder) {
  ProgramFolderGuard folder;
  // The file is libfwtestlib.so: "FwTestLib.dll" finds it through the
  // lower-case name.
  HMODULE h = LoadLibrary(u"FwTestLib.dll");
  ASSERT_GE(h, HMODULE(32));
  auto add = reinterpret_cast<int (*)(int, int)>(GetProcAddress(h, u"FwAdd"));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add(2, 3), 5);
  EXPECT_EQ(GetProcAddress(h, u"fwadd"), nullptr);  // symbol names keep their case
  EXPECT_EQ(GetProcAddress(h, u"Missing"), nullptr);
  EXPECT_EQ(GetModuleHandle(u"fwtestlib.dll"), h);

  HMODULE again = LoadLibrary(u"fwtestlib");
  EXPECT_EQ(again, h);
  EXPECT_TRUE(FreeLibrary(again));
  EXPECT_EQ(GetModuleHandle(u"FWTESTLIB.DLL"), h);  // still loaded once
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_EQ(GetModuleHandle(u"fwtestlib.dll"), HMODULE(0));
  EXPECT_FALSE(FreeLibrary(h));

  HMODULE byPath = LoadLibrary(u"" FW_TESTLIB_DIR "FwTestLib.DLL");
  EXPECT_NE(byPath, HMODULE(0));
  EXPECT_TRUE(FreeLibrary(byPath));

  EXPECT_EQ(LoadLibrary(u"NoSuchLibrary.dll"), HMODULE(0));
  EXPECT_EQ(LoadLibrary(u""), HMODULE(0));
  EXPECT_EQ(GetModuleHandle(u""), HInstance);
}

TEST(DynLib, BuiltinModulesAnswerFirst) {
  ProgramFolderGuard folder;
  EXPECT_EQ(GetModuleHandle(u"fwbuiltin"), HMODULE(0));
  // A builtin module is a table of name and address pairs registered under a module name, and it
  // is found without regard to case or .dll.
  RegisterBuiltinModule(u"FWBUILTIN.DLL", {{"LocaleInfo", reinterpret_cast<void*>(&BuiltinLocaleInfo)}});
  HMODULE k = GetModuleHandle(u"fwbuiltin");
  ASSERT_NE(k, HMODULE(0));
  EXPECT_EQ(GetProcAddress(k, u"LocaleInfo"), reinterpret_cast<void*>(&BuiltinLocaleInfo));
  EXPECT_EQ(LoadLibrary(u"FwBuiltin.dll"), k);
  EXPECT_TRUE(FreeLibrary(k));

  // Registering a builtin under the file's name hides the file: the handle resolves only the
  // table's names.
  RegisterBuiltinModule(u"FwTestLib", {{"FwName", reinterpret_cast<void*>(&BuiltinLocaleInfo)}});
  HMODULE b = LoadLibrary(u"FwTestLib.dll");
  EXPECT_EQ(GetProcAddress(b, u"FwName"), reinterpret_cast<void*>(&BuiltinLocaleInfo));
  EXPECT_EQ(GetProcAddress(b, u"FwAdd"), nullptr);  // not the file's
  UnregisterBuiltinModule(u"fwtestlib.dll");
  // A handle taken before UnregisterBuiltinModule keeps resolving from the table; after it is
  // freed, a new load finds the file again.
  EXPECT_EQ(GetProcAddress(b, u"FwName"), reinterpret_cast<void*>(&BuiltinLocaleInfo));  // old handle keeps working
  EXPECT_TRUE(FreeLibrary(b));
  HMODULE f = LoadLibrary(u"FwTestLib.dll");
  EXPECT_NE(GetProcAddress(f, u"FwAdd"), nullptr);
  FreeLibrary(f);
  UnregisterBuiltinModule(u"fwbuiltin");
  EXPECT_EQ(GetModuleHandle(u"fwbuiltin"), HMODULE(0));

  // SetErrorMode returns the previous mode, so the second call hands back the flag just set and
  // restores the old mode.
  UINT old = SetErrorMode(SEM_NOOPENFILEERRORBOX);
  EXPECT_EQ(SetErrorMode(old), SEM_NOOPENFILEERRORBOX);
}

// kernel32 is loaded in every process; GetLocaleInfoEx is what tells
// Windows 6.0 and later apart, read anew at every look-up.
TEST(DynLib, Kernel32IsLoadedAndExportsGetLocaleInfoExFromVersionSix) {
  // SystemProfile is changed only inside this guard's scope.
  TSystemProfileGuard guard;
  const HMODULE k = GetModuleHandle(u"kernel32");
  ASSERT_NE(k, HMODULE(0));
  EXPECT_EQ(GetModuleHandle(u"KERNEL32.DLL"), k);
  struct Case {
    DWORD major, minor;
    bool exported;
  };
  // GetProcAddress reads the profiled version at each call: 5.x gives no GetLocaleInfoEx, while
  // 6.0 and later give a callable entry that returns 0 for this request.
  const Case cases[] = {{5, 1, false}, {5, 2, false}, {6, 0, true}, {6, 1, true}, {10, 0, true}};
  for (const Case& c : cases) {
    SystemProfile().MajorVersion = c.major;
    SystemProfile().MinorVersion = c.minor;
    void* p = GetProcAddress(k, u"GetLocaleInfoEx");
    EXPECT_EQ(p != nullptr, c.exported) << c.major << "." << c.minor;
    if (p) {
      auto fn = reinterpret_cast<int (*)(const Char*, DWORD, Char*, int)>(p);
      Char buffer[8] = {};
      EXPECT_EQ(fn(u"zh-TW", 0x2, buffer, 8), 0);
    }
  }
  // Even with the profile at 10.0, GetLocaleInfoW does not resolve.
  EXPECT_EQ(GetProcAddress(k, u"GetLocaleInfoW"), nullptr);
  // Loading it counts like any module and leaves it loaded.
  HMODULE again = LoadLibrary(u"kernel32.dll");
  EXPECT_EQ(again, k);
  EXPECT_TRUE(FreeLibrary(again));
  EXPECT_EQ(GetModuleHandle(u"kernel32"), k);
}

// ---- arithmetic ----

TEST(SysRoutines, MulDivRoundsLikeWindows) {
  // MulDiv forms a*b before dividing, so 2147483647*2/2 still gives 2147483647. It rounds halves
  // away from zero: 10*3/4 = 7.5 gives 8 and -1*1/2 gives -1, while 64*20/127 is about 10.08 and
  // gives 10. Division by zero, a result past 2147483647, and a result of -2147483648 all give -1.
  struct Case {
    Integer a, b, c, r;
  };
  const Case cases[] = {
      {10, 3, 4, 8},   {-10, 3, 4, -8},  {10, -3, 4, -8}, {10, 3, -4, -8}, {-10, -3, -4, -8},
      {1, 1, 2, 1},    {-1, 1, 2, -1},   {5, 1, 3, 2},    {4, 1, 3, 1},    {64, 20, 127, 10},
      {5, 7, 0, -1},   {0, 7, 0, -1},    {2147483647, 2, 2, 2147483647},   {2147483647, 2, 1, -1},
      {-2147483647 - 1, 1, 1, -1},       {0, 5, 3, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.r) << c.a << "*" << c.b << "/" << c.c;
}

// Round sends halves to the even neighbour (0.5 to 0, 1.5 to 2, 2.5 to 2, -1.5 to -2) and other
// fractions to the nearest integer; Trunc drops the fraction toward zero. -2^63 is exactly
// representable and accepted.
TEST(SysRoutines, RoundHalvesToEvenTruncTowardsZero) {
  struct Case {
    double x;
    Int64 round, trunc;
  };
  const Case cases[] = {
      {0.5, 0, 0},   {1.5, 2, 1},   {2.5, 2, 2},    {-0.5, 0, 0},      {-1.5, -2, -1},
      {-2.5, -2, -2}, {2.4999, 2, 2}, {-2.9, -3, -2}, {1e15 + 0.5, 1000000000000000, 1000000000000000},
      {-9223372036854775808.0, std::numeric_limits<Int64>::min(), std::numeric_limits<Int64>::min()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Round(c.x), c.round) << c.x;
    EXPECT_EQ(Trunc(c.x), c.trunc) << c.x;
  }
  const double inf = std::numeric_limits<double>::infinity();
  // NaN, either infinity, +2^63 and -9.3e18 lie outside Int64, so both functions raise EInvalidOp.
  for (double bad : {std::nan(""), inf, -inf, 9223372036854775808.0, -9.3e18}) {
    EXPECT_THROW(Round(bad), EInvalidOp) << bad;
    EXPECT_THROW(Trunc(bad), EInvalidOp) << bad;
  }
  try {
    Round(std::nan(""));
  } catch (const EInvalidOp& e) {
    EXPECT_EQ(e.Message, u"Invalid floating point operation");
  }
}

TEST(SysRoutines, RandomFollowsTheRunTimesGenerator) {
  // The sequence is fully set by RandSeed, so seed 42 always yields 317, 877 and 205 and leaves
  // this exact state.
  RandSeed = 42;
  EXPECT_EQ(Random(1000), 317);
  EXPECT_EQ(Random(1000), 877);
  EXPECT_EQ(Random(1000), 205);
  EXPECT_EQ(RandSeed, 882243745);
  EXPECT_EQ(Random(0), 0);
  RandSeed = 0;
  // From seed 0, the first Random() is exactly 1/2^32.
  EXPECT_DOUBLE_EQ(Random(), 1.0 / 4294967296.0);
  for (int i = 0; i < 1000; ++i) {
    Integer r = Random(7);
    EXPECT_TRUE(r >= 0 && r < 7);
    double d = Random();
    EXPECT_TRUE(d >= 0 && d < 1);
  }
}

// GHND memory starts zeroed. While it is locked, GlobalReAlloc refuses to grow it and returns 0
// with the size unchanged. After unlocking, it grows under the same handle, keeps its bytes and
// zero-fills the new ones. Locks are counted, and GlobalUnlock returns false when the count
// reaches zero.
TEST(SysRoutines, GlobalMemory) {
  HGLOBAL h = GlobalAlloc(GHND, 16);
  ASSERT_NE(h, HGLOBAL(0));
  EXPECT_EQ(GlobalSize(h), 16u);
  auto* p = static_cast<unsigned char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], 0);
  std::memcpy(p, "0123456789abcdef", 16);
  EXPECT_EQ(GlobalHandle(p), h);
  EXPECT_EQ(GlobalReAlloc(h, 64, GMEM_ZEROINIT), HGLOBAL(0));  // locked: may not move
  EXPECT_EQ(GlobalSize(h), 16u);
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GlobalReAlloc(h, 64, GMEM_ZEROINIT), h);  // movable: same handle
  p = static_cast<unsigned char*>(GlobalLock(h));
  EXPECT_EQ(std::memcmp(p, "0123456789abcdef", 16), 0);
  EXPECT_EQ(p[63], 0);
  EXPECT_TRUE(GlobalLock(h) != nullptr);
  EXPECT_TRUE(GlobalUnlock(h));  // still locked once
  EXPECT_FALSE(GlobalUnlock(h));
  // GlobalFree returns 0 on success and returns the handle when it is no longer valid; a freed
  // handle then locks to null and has size 0.
  EXPECT_EQ(GlobalFree(h), HGLOBAL(0));
  EXPECT_EQ(GlobalFree(h), h);
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalSize(h), 0u);

  HGLOBAL fixed = GlobalAlloc(GPTR, 8);
  // For GPTR memory the handle is the pointer itself.
  EXPECT_EQ(GlobalLock(fixed), reinterpret_cast<void*>(fixed));
  EXPECT_EQ(GlobalFree(fixed), HGLOBAL(0));

  // The pointer forms resize in place or move while keeping the first bytes, and GlobalHandle maps
  // the new pointer back to a handle of the new size.
  void* q = GlobalAllocPtr(HeapAllocFlags, 4);
  std::memcpy(q, "abcd", 4);
  q = GlobalReAllocPtr(q, 100000, HeapAllocFlags);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(std::memcmp(q, "abcd", 4), 0);
  EXPECT_EQ(GlobalSize(GlobalHandle(q)), 100000u);
  EXPECT_EQ(GlobalFreePtr(q), HGLOBAL(0));
}

TEST(SysRoutines, VersionProfile) {
  // The default profile reports version 5.1, build 2600, Service Pack 3 on the NT platform, and
  // setting MajorVersion changes Win32MajorVersion and CheckWin32Version at once.
  TSystemProfileGuard guard;
  OSVERSIONINFO vi;
  ASSERT_TRUE(GetVersionEx(vi));
  EXPECT_EQ(vi.dwMajorVersion, 5u);
  EXPECT_EQ(vi.dwMinorVersion, 1u);
  EXPECT_EQ(vi.dwBuildNumber, 2600u);
  EXPECT_EQ(vi.dwPlatformId, VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(String(vi.szCSDVersion), u"Service Pack 3");
  EXPECT_TRUE(CheckWin32Version(5, 1));
  EXPECT_FALSE(CheckWin32Version(6));
  OSVERSIONINFO tooSmall;
  // GetVersionEx checks the declared structure size and rejects one too small for the version
  // fields.
  tooSmall.dwOSVersionInfoSize = 4;
  EXPECT_FALSE(GetVersionEx(tooSmall));

  SystemProfile().MajorVersion = 6;
  EXPECT_EQ(Win32MajorVersion(), 6);
  EXPECT_TRUE(CheckWin32Version(6, 1));
  EXPECT_FALSE(CheckWin32Version(6, 2));

  // comctl32 version info is found by upper-case, full-path or bare name. GetFileVersionInfoSize
  // sets handle to 0. The block holds a fixed file info record at the root path, with major
  // version 6 in the high word of the file version, and no string table.
  for (const char16_t* name : {u"COMCTL32.DLL", u"C:\\Windows\\system32\\comctl32.dll", u"comctl32"}) {
    DWORD handle = 99;
    DWORD size = GetFileVersionInfoSize(name, &handle);
    ASSERT_GT(size, 0u) << StringToUtf8(name);
    EXPECT_EQ(handle, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfo(name, handle, size, block.data()));
    void* info = nullptr;
    UINT len = 0;
    ASSERT_TRUE(VerQueryValue(block.data(), u"\\", &info, &len));
    EXPECT_EQ(len, sizeof(VS_FIXEDFILEINFO));
    auto* fixed = static_cast<VS_FIXEDFILEINFO*>(info);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00060000u);
    EXPECT_FALSE(VerQueryValue(block.data(), u"\\StringFileInfo\\040904B0\\FileVersion", &info, &len));
  }
  EXPECT_EQ(GetFileVersionInfoSize(u"nothing.dll", nullptr), 0u);
  // Files not in SystemProfile().Modules report size 0, and adding an entry makes a lookup by any
  // casing succeed.
  SystemProfile().Modules.push_back({u"uxtheme.dll", 6, 0, 0, 0});
  EXPECT_GT(GetFileVersionInfoSize(u"UxTheme.dll", nullptr), 0u);
}

// ---- threads ----

namespace {
// Thread whose Execute runs body, which must be set before Start; an empty body ends the thread at
// once. The using declarations let tests call protected TThread members.
class TWorker : public TThread {
 public:
  explicit TWorker(bool suspended) : TThread(suspended) {}
  std::function<void(TWorker&)> body;
  using TThread::SetReturnValue;
  using TThread::Synchronize;

 protected:
  void Execute() override {
    if (body) body(*this);
  }
};

class TerminateListener : public TObject {
 public:
  // Records how many times OnTerminate fired, the sender, and whether the call ran on the main
  // thread.
  void Done(TObject* sender) {
    calls++;
    senderSeen = sender;
    inMainThread = GetCurrentThreadId() == MainThreadID();
  }
  int calls = 0;
  TObject* senderSeen = nullptr;
  bool inMainThread = false;
};

// Sets FreeOnTerminate in the constructor, so the object deletes itself after Execute; the
// destructor fulfils the promise, which must outlive the thread.
class TSelfFreeing : public TThread {
 public:
  explicit TSelfFreeing(std::promise<void>* gone) : TThread(true), gone_(gone) { SetFreeOnTerminate(true); }
  ~TSelfFreeing() override { gone_->set_value(); }

 protected:
  void Execute() override {}

 private:
  std::promise<void>* gone_;
};
}  // namespace

// Synchronize blocks the worker until the main thread runs the call, which it does here while
// sitting in WaitFor. An exception thrown in the synchronized call is raised again in the worker.
// WaitFor returns the value passed to SetReturnValue, and OnTerminate fires once, on the main
// thread, with the thread as sender. A second Start raises EThread.
TEST(Threads, SynchronizeRunsInTheMainThreadWhileWaiting) {
  auto* t = Create<TWorker>(true);
  TerminateListener ear;
  t->OnTerminate = TNotifyEvent(&ear, &TerminateListener::Done);
  std::atomic<bool> syncInMain{false}, errorCameBack{false};
  t->body = [&](TWorker& self) {
    self.Synchronize([&] { syncInMain = GetCurrentThreadId() == MainThreadID(); });
    try {
      self.Synchronize([] { throw EAbort(u"from main"); });
    } catch (const EAbort& e) {
      errorCameBack = e.Message == u"from main";
    }
    self.SetReturnValue(17);
  };
  EXPECT_TRUE(t->Suspended());
  t->Start();
  EXPECT_THROW(t->Start(), EThread);
  EXPECT_EQ(t->WaitFor(), 17);
  EXPECT_TRUE(t->Finished());
  EXPECT_TRUE(syncInMain);
  EXPECT_TRUE(errorCameBack);
  EXPECT_EQ(ear.calls, 1);
  EXPECT_EQ(ear.senderSeen, t);
  EXPECT_TRUE(ear.inMainThread);
  EXPECT_NE(t->ThreadID(), MainThreadID());
  t->Free();
}

// Queue posts the call without waiting and calls the wake hook. CheckSynchronize runs pending
// calls and returns false when none are left. Called from the main thread, Queue runs the call at
// once.
TEST(Threads, QueuedCallsWaitForCheckSynchronize) {
  std::atomic<int> wakes{0};
  SetWakeMainThread([&] { ++wakes; });
  int ran = 0;
  auto* t = Create<TWorker>(true);
  t->body = [&](TWorker& self) { self.Queue([&] { ++ran; }); };
  t->Start();
  // Nothing needs the main thread during the run, so waiting for the end
  // through the queue runs the call as well.
  t->WaitFor();
  CheckSynchronize();
  EXPECT_EQ(ran, 1);
  EXPECT_GE(wakes.load(), 1);
  EXPECT_FALSE(CheckSynchronize());
  t->Queue([&] { ++ran; });  // in the main thread: at once
  EXPECT_EQ(ran, 2);
  t->Free();
  // Clears the hook, because it captures the local wakes by reference.
  SetWakeMainThread(nullptr);
}

// Terminate only sets the flag the body polls, and Free on a running thread terminates it and
// waits. An exception escaping the body is kept in FatalException and rethrows with its own type.
// A thread that was never started frees without waiting.
TEST(Threads, TerminationFailuresAndSelfFreeing) {
  auto* spinner = Create<TWorker>(true);
  spinner->body = [](TWorker& self) {
    while (!self.Terminated()) std::this_thread::yield();
  };
  spinner->Start();
  spinner->Terminate();
  spinner->WaitFor();
  EXPECT_TRUE(spinner->Finished());
  spinner->Free();

  auto* running = Create<TWorker>(true);
  running->body = [](TWorker& self) {
    while (!self.Terminated()) std::this_thread::yield();
  };
  running->Start();
  running->Free();  // terminates and waits

  auto* failing = Create<TWorker>(true);
  failing->body = [](TWorker&) { throw EConvertError(u"bad"); };
  failing->Start();
  failing->WaitFor();
  ASSERT_TRUE(failing->FatalException());
  EXPECT_THROW(std::rethrow_exception(failing->FatalException()), EConvertError);
  failing->Free();

  auto* never = Create<TWorker>(true);
  never->Free();  // never started: nothing to wait for

  std::promise<void> gone;
  auto done = gone.get_future();
  auto* self = Create<TSelfFreeing>(&gone);
  // A thread that frees itself cannot be waited on. After Start the test waits on the promise
  // instead, since the object deletes itself and must not be touched again.
  EXPECT_THROW(self->WaitFor(), EThread);
  self->Start();
  done.get();
}
