// Fuzz targets: each reads arbitrary bytes the way the program reads outside
// input and checks what must hold for every input (only the exception the
// reader documents escapes; what was read writes and reads back).
//
//   FERROWICK_FUZZ_TARGET() {
//     ... Data, Size ...
//     if (broken) FuzzFail("what broke");
//   }
//
// defines the libFuzzer entry LLVMFuzzerTestOneInput. A target lives in
// tests/fuzz/<folder>/Fuzz_<name>.cpp, its seeds in <folder>/corpus/<name>/,
// the inputs that once broke it in <folder>/regressions/<name>/ (see
// ferrowick_fuzz_group in cmake/Ferrowick.cmake for the programs made of it).
//
// FuzzFail throws TFuzzFailure, which no target catches: under libFuzzer it
// ends the run as a crash (an uncaught exception), in the replay test it is
// a failure naming the file. Exceptions of any class a target does not
// expect behave the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/System.h"

class TFuzzFailure : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

[[noreturn]] inline void FuzzFail(const std::string& What) { throw TFuzzFailure(What); }

#define FERROWICK_FUZZ_TARGET()                                                       \
  static void FuzzBody(const std::uint8_t* Data, std::size_t Size);                   \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) { \
    FuzzBody(Data, Size);                                                             \
    return 0;                                                                         \
  }                                                                                   \
  static void FuzzBody(const std::uint8_t* Data, [[maybe_unused]] std::size_t Size)

// Reads a fuzz input as a few parts: a selector byte, then texts split at a
// separator byte, the rest as it is. Running out of input gives zeros and
// empty texts, never a fault.
class TFuzzInput {
 public:
  TFuzzInput(const std::uint8_t* Data, std::size_t Size)
      : rest_(reinterpret_cast<const char*>(Data), Size) {}
  std::uint8_t Byte() {
    if (rest_.empty()) return 0;
    const auto b = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return b;
  }
  // The bytes up to the next Separator (which is consumed), or all the rest.
  std::string_view Part(char Separator = '\n') {
    const std::size_t at = rest_.find(Separator);
    const std::string_view part = rest_.substr(0, at);
    rest_.remove_prefix(at == std::string_view::npos ? rest_.size() : at + 1);
    return part;
  }
  std::string_view Rest() {
    const std::string_view r = rest_;
    rest_ = {};
    return r;
  }
  bool Empty() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

// The process's own temporary folder (made on first use under the system's
// temporary folder, removed at exit), with a trailing separator.
String FuzzFolder();
// Writes Bytes to the file Name (may name a subfolder) of that folder,
// making its folders; returns the file's full name.
String FuzzFile(StringView Name, std::string_view Bytes);
