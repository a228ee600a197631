// Environment variables and shell commands for tests:
//   - ScopedEnv sets a variable (or removes it: nullopt) for its scope and
//     puts the old value back at its end;
//   - CommandOutput runs a shell command and gives its standard output
//     (empty when it cannot be started).
#pragma once

#include <stdio.h>
#include <stdlib.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace testsupport {

class ScopedEnv {
 public:
  ScopedEnv(const char* Name, const std::optional<std::string>& Value) : name_(Name) {
    if (const char* v = ::getenv(Name)) old_ = v;
    if (Value) ::setenv(Name, Value->c_str(), 1);
    else ::unsetenv(Name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_.c_str(), old_->c_str(), 1);
    else ::unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

inline std::string CommandOutput(const std::string& Command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> p(::popen(Command.c_str(), "r"), ::pclose);
  if (!p) return out;
  std::array<char, 4096> buf;
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p.get())) out.append(buf.data(), n);
  return out;
}

}  // namespace testsupport
