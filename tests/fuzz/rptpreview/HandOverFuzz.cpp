// Reads arbitrary bytes as a previewer hand-over: the input holds the text
// of rpttemp.ini, temp.cds and temp2.cds, separated by the marker
// "\n--8<--\n"; "$DIR" in the INI text stands for the hand-over folder.
// Reading must give a hand-over or raise Exception, nothing else.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"
#include "platform/rptpreview/HandOver.h"

namespace {

std::string Folder() {
  static std::string dir = [] {
    std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string d = base + "/fuzz-rpt-XXXXXX";
    if (!mkdtemp(d.data())) std::abort();
    return d + "/";
  }();
  return dir;
}

void Write(const std::string& name, const std::string& bytes) {
  std::ofstream f(Folder() + name, std::ios::binary | std::ios::trunc);
  f << bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string in(reinterpret_cast<const char*>(data), size);
  const std::string mark = "\n--8<--\n";
  std::string parts[3];
  std::size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    std::size_t next = i < 2 ? in.find(mark, at) : std::string::npos;
    parts[i] = in.substr(at, next == std::string::npos ? std::string::npos : next - at);
    if (next == std::string::npos) {
      at = in.size();
    } else {
      at = next + mark.size();
    }
  }
  for (std::size_t p; (p = parts[0].find("$DIR")) != std::string::npos;) parts[0].replace(p, 4, Folder());
  Write("rpttemp.ini", parts[0]);
  Write("temp.cds", parts[1]);
  Write("temp2.cds", parts[2]);
  try {
    rpt::THandOver h = rpt::ReadHandOver(Utf8ToString(Folder()));
    (void)h;
  } catch (const Exception&) {
  }
  return 0;
}
