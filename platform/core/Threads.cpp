#include "platform/core/Threads.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

IMPLEMENT_CLASS(EThread, Exception)
IMPLEMENT_CLASS(TThread, TObject)

namespace {
struct SyncEntry {
  TThreadMethod method;
  bool waited = false;  // Synchronize: the caller waits for done
  bool done = false;
  std::exception_ptr error;
};

struct SyncState {
  std::mutex m;
  std::condition_variable cv;  // queue changes, entries done, threads finished
  std::deque<std::shared_ptr<SyncEntry>> queue;
  std::function<void()> wake;
};
// Never destroyed: a thread that outlives the program's end (a detached
// waiter) may still queue a call while static objects go.
SyncState& Sync() {
  static SyncState* s = new SyncState;
  return *s;
}

Cardinal CurrentTid() { return static_cast<Cardinal>(::syscall(SYS_gettid)); }

// Static initialisation runs in the thread that starts the program.
const Cardinal mainThread = CurrentTid();

bool InMainThread() { return CurrentTid() == mainThread; }

void Post(const std::shared_ptr<SyncEntry>& e) {
  auto& s = Sync();
  std::function<void()> wake;
  {
    std::lock_guard lock(s.m);
    s.queue.push_back(e);
    wake = s.wake;
  }
  s.cv.notify_all();
  if (wake) wake();
}
}  // namespace

Cardinal GetCurrentThreadId() { return CurrentTid(); }
Cardinal MainThreadID() { return mainThread; }

void SetWakeMainThread(std::function<void()> Wake) {
  auto& s = Sync();
  std::lock_guard lock(s.m);
  s.wake = std::move(Wake);
}

bool CheckSynchronize(Integer Timeout) {
  if (!InMainThread()) return false;
  auto& s = Sync();
  bool ran = false;
  for (;;) {
    std::shared_ptr<SyncEntry> e;
    {
      std::unique_lock lock(s.m);
      if (s.queue.empty() && !ran && Timeout > 0)
        s.cv.wait_for(lock, std::chrono::milliseconds(Timeout), [&] { return !s.queue.empty(); });
      if (s.queue.empty()) return ran;
      e = s.queue.front();
      s.queue.pop_front();
    }
    ran = true;
    std::exception_ptr error;
    try {
      e->method();
    } catch (...) {
      error = std::current_exception();
    }
    if (e->waited) {
      {
        std::lock_guard lock(s.m);
        e->error = error;
        e->done = true;
      }
      s.cv.notify_all();
    } else if (error) {
      std::rethrow_exception(error);
    }
  }
}

// ---- TThread ----

struct TThread::Runner {
  std::thread thread;
  std::mutex starting;  // held by Start until `thread` is stored
};

TThread::TThread(bool CreateSuspended) : runner_(std::make_unique<Runner>()), createSuspended_(CreateSuspended) {}

void TThread::AfterConstruction() {
  TObject::AfterConstruction();
  if (!createSuspended_) Start();
}

void TThread::Start() {
  bool expected = false;
  if (finished_ || !started_.compare_exchange_strong(expected, true))
    throw EThread(u"Cannot call Start on a running or terminated thread");
  // The new thread may end (and free a FreeOnTerminate object) at once; it
  // waits for this lock so that storing its std::thread comes first.
  std::lock_guard lock(runner_->starting);
  runner_->thread = std::thread([this] { Run(); });
}

void TThread::Run() {
  { std::lock_guard wait(runner_->starting); }
  threadId_ = CurrentTid();
  try {
    if (!terminated_) Execute();
  } catch (...) {
    fatal_ = std::current_exception();
  }
  bool freeIt = freeOnTerminate_;
  try {
    DoTerminate();
  } catch (...) {
    // An OnTerminate failure has nowhere to go from here.
  }
  auto& s = Sync();
  {
    std::lock_guard lock(s.m);
    finished_ = true;
  }
  s.cv.notify_all();
  if (freeIt) Free();
}

void TThread::DoTerminate() {
  if (OnTerminate) Synchronize([this] { OnTerminate(this); });
}

Integer TThread::WaitFor() {
  if (freeOnTerminate_) throw EThread(u"Cannot call WaitFor on a thread that frees itself");
  if (!started_) throw EThread(u"Cannot call WaitFor on a thread that has not started");
  auto& s = Sync();
  bool main = InMainThread();
  for (;;) {
    {
      std::unique_lock lock(s.m);
      s.cv.wait(lock, [&] { return finished_.load() || (main && !s.queue.empty()); });
      if (finished_) break;
    }
    CheckSynchronize();
  }
  if (runner_->thread.joinable() && runner_->thread.get_id() != std::this_thread::get_id()) runner_->thread.join();
  return returnValue_;
}

void TThread::StopAndWait() {
  if (!runner_ || !runner_->thread.joinable()) return;
  if (runner_->thread.get_id() == std::this_thread::get_id()) {
    runner_->thread.detach();  // freeing itself at its own end
    return;
  }
  Terminate();
  if (!freeOnTerminate_) WaitFor();
  if (runner_->thread.joinable()) runner_->thread.join();
}

void TThread::BeforeDestruction() {
  // Stop while the object is whole: Execute may still use the descendant.
  StopAndWait();
  TObject::BeforeDestruction();
}

TThread::~TThread() { StopAndWait(); }

void TThread::Synchronize(TThread* Thread, const TThreadMethod& Method) {
  (void)Thread;
  if (InMainThread()) {
    Method();
    return;
  }
  auto e = std::make_shared<SyncEntry>();
  e->method = Method;
  e->waited = true;
  Post(e);
  auto& s = Sync();
  std::unique_lock lock(s.m);
  s.cv.wait(lock, [&] { return e->done; });
  if (e->error) std::rethrow_exception(e->error);
}

void TThread::Queue(TThread* Thread, TThreadMethod Method) {
  (void)Thread;
  if (InMainThread()) {
    Method();
    return;
  }
  auto e = std::make_shared<SyncEntry>();
  e->method = std::move(Method);
  Post(e);
}
