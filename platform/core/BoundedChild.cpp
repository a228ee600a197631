#include "platform/core/BoundedChild.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

// Present in sanitizer builds only (weak: null otherwise).
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*)(void));
extern "C" __attribute__((weak)) void __sanitizer_set_report_fd(void*);

IMPLEMENT_CLASS(EChildProcess, Exception)

namespace fw {
namespace {

[[noreturn]] void Fail(const char* reason) { throw EChildProcess(reason); }

bool WriteAll(int fd, std::string_view s) {
  for (std::size_t off = 0; off < s.size();) {
    ssize_t n = write(fd, s.data() + off, s.size() - off);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    off += static_cast<std::size_t>(n);
  }
  return true;
}

std::string ReadFile(int fd) {
  struct stat st{};
  if (fstat(fd, &st) != 0 || st.st_size <= 0) return {};
  std::string s(static_cast<std::size_t>(st.st_size), '\0');
  ssize_t n = pread(fd, s.data(), s.size(), 0);
  s.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return s;
}

// The child's own signal handling: what the parent process installed (a
// fuzzer's crash and timeout handlers among them) is not the child's
// business; the sanitizer's fault handlers (SIGSEGV, SIGBUS, SIGFPE) stay.
void ChildSignals(unsigned seconds) {
  for (int sig : {SIGALRM, SIGABRT, SIGILL, SIGINT, SIGTERM}) signal(sig, SIG_DFL);
  alarm(seconds);
}

// Set in a child only: the time its sanitizer report may take once it has
// begun. Symbolizing a stack can take seconds on a busy machine, and a
// report cut short by the child's own time limit names no frame, so the
// parent could no longer tell a known library's fault from its own.
unsigned g_reportSeconds = 0;

[[noreturn]] void RunChild(const std::function<std::string()>& work, unsigned seconds, int out, int report) {
  g_reportSeconds = 120;
  // A fuzzer's death callback would save the input as a crash of its own.
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nullptr);
  // Reports go to standard error unless a report file is set; with GCC the
  // address and undefined-behaviour sanitizers are two runtimes, and the
  // call reaches one of them.
  if (report >= 0) {
    dup2(report, 2);
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::uintptr_t>(report)));
  }
  ChildSignals(seconds);
  std::string bytes;
  try {
    bytes = work();
  } catch (...) {
    _exit(3);
  }
  _exit(WriteAll(out, bytes) ? 0 : 1);
}

// The C library's allocation and memory functions: the sanitizers
// intercept them, and a static runtime shows its interceptors under these
// names in the program itself.
constexpr std::string_view kIntercepted[] = {
    "malloc", "calloc", "realloc", "free",   "memalign", "posix_memalign", "aligned_alloc", "valloc",
    "memcpy", "memmove", "memset", "memcmp", "bcmp",     "strlen",         "strnlen",       "strcmp",
    "strncmp", "strcpy", "strncpy", "strcat", "strncat", "strchr",         "strrchr",       "strstr",
    "strdup", "strndup"};

// Frames of the sanitizer runtime itself (its interceptors, allocator and
// entry points) and of a fuzzer's (its malloc limit reports from there).
bool RuntimeFrame(std::string_view frame) {
  for (std::string_view mark : {" in __interceptor_", " in __asan", " in __ubsan", " in __sanitizer", " in __lsan",
                                " in fuzzer::", " in operator new", " in operator delete", "/libasan.so",
                                "/libubsan.so", "libclang_rt.", "/libsanitizer/", "/compiler-rt/"})
    if (frame.find(mark) != std::string_view::npos) return true;
  const std::size_t in = frame.find(" in ");
  if (in == std::string_view::npos) return false;
  std::string_view name = frame.substr(in + 4);
  name = name.substr(0, name.find(' '));
  for (std::string_view f : kIntercepted)
    if (name == f) return true;
  return false;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool IsFrame(std::string_view line) {
  if (line.size() < 2 || line[0] != '#' || line[1] < '0' || line[1] > '9') return false;
  return line.find(" 0x") != std::string_view::npos;
}

[[noreturn]] void DieWithChildReport(const std::string& report) {
  const std::string_view head = "a child process died by a sanitizer report:\n";
  WriteAll(2, head);
  WriteAll(2, report);
  std::abort();
}

}  // namespace
}  // namespace fw

#if defined(__SANITIZE_ADDRESS__)  // GCC
#define FW_CHILD_ASAN 1
#elif defined(__has_feature)  // Clang
#if __has_feature(address_sanitizer)
#define FW_CHILD_ASAN 1
#endif
#endif
#ifdef FW_CHILD_ASAN
// AddressSanitizer calls this as it starts a report, before it writes a line.
extern "C" void __asan_on_error() {
  if (fw::g_reportSeconds) alarm(fw::g_reportSeconds);
}
#endif

namespace fw {

TSanitizerReport ReadSanitizerReport(std::string_view text) {
  TSanitizerReport r;
  bool inStack = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (r.Finding.empty()) {
      // "==123==ERROR: AddressSanitizer: ..." or "file:1:2: runtime error: ...".
      if (std::size_t at = line.find("ERROR: "); at != std::string_view::npos && line.substr(0, 2) == "==")
        r.Finding = std::string(line.substr(at + 7));
      else if (line.find(": runtime error: ") != std::string_view::npos)
        r.Finding = std::string(line);
      continue;
    }
    // The first stack of the report is where it happened; later ones (where
    // a block was allocated or freed) are not.
    if (IsFrame(line)) {
      inStack = true;
      if (RuntimeFrame(line)) continue;
      r.FirstFrame = std::string(line);
      break;
    }
    if (inStack) break;
  }
  return r;
}

bool FrameIsIn(std::string_view frame, std::string_view library) {
  for (std::size_t at = frame.find(library); at != std::string_view::npos; at = frame.find(library, at + 1)) {
    const std::string_view rest = frame.substr(at + library.size());
    if (at > 0 && frame[at - 1] == '/' && rest.substr(0, 3) == ".so") return true;
  }
  return false;
}

TChildRun RunInChild(const std::function<std::string()>& work, unsigned seconds, std::int64_t maxOutput,
                     std::string_view knownFaulty) {
  return RunInChild(work, seconds, maxOutput, {knownFaulty});
}

TChildRun RunInChild(const std::function<std::string()>& work, unsigned seconds, std::int64_t maxOutput,
                     std::initializer_list<std::string_view> knownFaulty) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) Fail("cannot start a child process");
  const int report = __sanitizer_set_report_fd ? memfd_create("ferrowick-child-report", MFD_CLOEXEC) : -1;
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    if (report >= 0) close(report);
    Fail("cannot start a child process");
  }
  if (pid == 0) {
    close(fds[0]);
    RunChild(work, seconds, fds[1], report);
  }
  close(fds[1]);
  TChildRun run;
  std::vector<char> buf(65536);
  for (;;) {
    ssize_t n = read(fds[0], buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    run.Output.append(buf.data(), static_cast<std::size_t>(n));
    if (static_cast<std::int64_t>(run.Output.size()) > maxOutput) {
      kill(pid, SIGKILL);
      run.Overran = true;
      break;
    }
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) run.Signal = WTERMSIG(status);
  else if (WIFEXITED(status)) run.ExitStatus = WEXITSTATUS(status);
  std::string text;
  if (report >= 0) {
    text = ReadFile(report);
    close(report);
  }
  if (!text.empty()) {
    const TSanitizerReport r = ReadSanitizerReport(text);
    // Without a finding it is the runtime's own notice (a warning): passed on.
    if (r.Finding.empty()) {
      WriteAll(2, text);
      return run;
    }
    std::string_view library;
    for (std::string_view l : knownFaulty)
      if (library.empty() && !r.FirstFrame.empty() && FrameIsIn(r.FirstFrame, l)) library = l;
    if (library.empty()) DieWithChildReport(text);
    const std::string note =
        "known " + std::string(library) + " fault in a child process: " + r.Finding + " at " + r.FirstFrame + "\n";
    WriteAll(2, note);
    // Its kind ("AddressSanitizer: heap-buffer-overflow"), without the addresses.
    run.LibraryFault = r.Finding.substr(0, r.Finding.find(" on "));
  }
  return run;
}

}  // namespace fw
