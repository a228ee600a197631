// A piece of work run in a forked child process of its own, bounded in time
// and in what it may send back, so that a fault of outside code it calls (a
// reader library such as libfreexl, a text converter loaded by path) cannot
// take the program down.
//
// RunInChild forks (EChildProcess "cannot start a child process" when it
// cannot); the child runs Work and sends the bytes it returns
// through a pipe, then ends (an exception escaping Work ends it with status
// 3). The parent reads at most MaxOutput bytes (a child that sends more is
// killed: Overran) and waits for it; a child that outlives Seconds dies by
// SIGALRM. The child's signal handling is its own: handlers the program
// installed (a fuzzer's crash and timeout handlers among them) are reset,
// but for the sanitizer's fault handlers.
//
// Sanitizer builds: the child's sanitizer report (AddressSanitizer, UBSan)
// is captured instead of going to standard error or a report file, and the
// parent judges it by its first frame outside the sanitizer runtime
// (interceptors such as memcpy are the runtime's). Once an AddressSanitizer
// report has begun, the child has 120 seconds to finish it whatever its
// Seconds, so a slow symbolizer on a busy machine cannot cut it short:
//  - a frame of the library named as known to be faulty (KnownFaulty, a
//    shared object's base name such as "libfreexl"): the library's known
//    fault. One line "known <library> fault in a child process: <finding>
//    at <frame>" goes to standard error (so that a fuzz run can count them)
//    and the run comes back with LibraryFault set, to be refused as any
//    child that died is;
//  - anywhere else (our own code in the child, or a report without
//    frames): the parent writes "a child process died by a sanitizer
//    report:" and the report to standard error and aborts, so a test or a
//    fuzzer fails on it as on a fault of its own.
// A report without a finding (a warning of the runtime) is passed on to
// standard error and judged no further.
// Without sanitizers there is no report, and a child that dies is only its
// signal or status.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/core/Exceptions.h"

DECLARE_EXCEPTION(EChildProcess, Exception)

namespace fw {

struct TChildRun {
  std::string Output;        // what the child sent
  bool Overran = false;      // it sent more than allowed (and was killed)
  int Signal = 0;            // the signal that ended it, or 0
  int ExitStatus = 0;        // its exit status when it exited
  std::string LibraryFault;  // the kind of the known library fault it died by ("AddressSanitizer: SEGV"), or empty
};

TChildRun RunInChild(const std::function<std::string()>& Work, unsigned Seconds, std::int64_t MaxOutput,
                     std::string_view KnownFaulty);
// The same where the work calls several libraries known to be faulty (a
// reader and the libraries it is built on); the note names the one the
// first frame lies in.
TChildRun RunInChild(const std::function<std::string()>& Work, unsigned Seconds, std::int64_t MaxOutput,
                     std::initializer_list<std::string_view> KnownFaulty);

// What a sanitizer report says: its finding (the error line without the
// process number, such as "AddressSanitizer: heap-buffer-overflow on
// address ..." or "file.cpp:12:5: runtime error: ...") and its first stack
// frame outside the sanitizer runtime (empty when it has none).
struct TSanitizerReport {
  std::string Finding;
  std::string FirstFrame;
};
TSanitizerReport ReadSanitizerReport(std::string_view Text);
// Whether a frame lies in the shared object Library ("libfreexl"), by the
// module path the report gives for it.
bool FrameIsIn(std::string_view Frame, std::string_view Library);

}  // namespace fw
