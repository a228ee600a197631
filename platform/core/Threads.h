// TThread and the main-thread call queue. Work that must run in the main
// thread (Synchronize, Queue, OnTerminate) waits in a queue that the main
// thread runs with CheckSynchronize; the window layer's message loop calls
// it, woken through the hook set with SetWakeMainThread.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>

#include "platform/core/Events.h"
#include "platform/core/Exceptions.h"

DECLARE_EXCEPTION(EThread, Exception)

using TThreadMethod = std::function<void()>;

class TThread : public TObject {
  DECLARE_CLASS(TThread, TObject)
 public:
  // Create with Create<T>(): a thread not created suspended starts once
  // its object is fully constructed (AfterConstruction).
  explicit TThread(bool CreateSuspended = false);
  ~TThread() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;

  // Starts a thread created suspended; raises EThread "Cannot call Start on
  // a running or terminated thread" otherwise.
  void Start();
  void Resume() { Start(); }
  // Asks Execute to stop (it polls Terminated).
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  bool Finished() const { return finished_; }
  bool Suspended() const { return !started_; }
  // Waits for the end of Execute and returns ReturnValue. Called in the
  // main thread it keeps running the call queue meanwhile, so the thread
  // may Synchronize. Raises EThread for a FreeOnTerminate thread.
  Integer WaitFor();
  // The thread frees itself after its end (OnTerminate included).
  bool FreeOnTerminate() const { return freeOnTerminate_; }
  void SetFreeOnTerminate(bool Value) { freeOnTerminate_ = Value; }
  Cardinal ThreadID() const { return threadId_; }
  Integer ReturnValue() const { return returnValue_; }
  // What escaped Execute, if anything.
  std::exception_ptr FatalException() const { return fatal_; }

  // Called in the main thread after Execute ends.
  TNotifyEvent OnTerminate;

  // Runs Method in the main thread and waits for it; an exception it
  // raises is raised again here. In the main thread it simply runs.
  void Synchronize(const TThreadMethod& Method) { Synchronize(this, Method); }
  // Runs Method in the main thread later, without waiting (at once when
  // called in the main thread).
  void Queue(TThreadMethod Method) { Queue(this, std::move(Method)); }
  static void Synchronize(TThread* Thread, const TThreadMethod& Method);
  static void Queue(TThread* Thread, TThreadMethod Method);

 protected:
  virtual void Execute() = 0;
  // Runs OnTerminate through Synchronize.
  virtual void DoTerminate();
  void SetReturnValue(Integer Value) { returnValue_ = Value; }

 private:
  struct Runner;
  void Run();
  void StopAndWait();

  std::unique_ptr<Runner> runner_;
  std::atomic<bool> terminated_{false};
  std::atomic<bool> finished_{false};
  std::atomic<bool> started_{false};
  bool createSuspended_;
  bool freeOnTerminate_ = false;
  std::atomic<Cardinal> threadId_{0};
  Integer returnValue_ = 0;
  std::exception_ptr fatal_;
};

// Runs the calls waiting for the main thread; true when it ran any. With a
// Timeout (milliseconds) it first waits that long for one to arrive. Does
// nothing outside the main thread. An exception of a queued call passes to
// the caller; the calls after it stay queued.
bool CheckSynchronize(Integer Timeout = 0);
// Called (from any thread) whenever a call is queued for the main thread.
void SetWakeMainThread(std::function<void()> Wake);

Cardinal GetCurrentThreadId();
// The thread that initialised the program.
Cardinal MainThreadID();
