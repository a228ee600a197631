// xclip as the other program on the X clipboard in display tests: it reads
// a target the test's program offers, or offers a file's bytes under a
// target until another owner takes the clipboard. The test's program must
// keep answering the X server meanwhile (PumpUntil: GtkFixture::pumpUntil).
#pragma once

#include <gtest/gtest.h>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/ChildProgram.h"

namespace testsupport {

inline const char* XclipPath() { return "/usr/bin/xclip"; }
inline bool HaveXclip() { return static_cast<bool>(std::ifstream(XclipPath())); }

// What xclip reads from the clipboard under Target ("" for its text).
inline std::string XclipRead(const std::string& Target, const std::string& Folder,
                             const std::function<bool(const std::function<bool()>&)>& PumpUntil) {
  std::vector<std::string> cmd = {XclipPath(), "-selection", "clipboard", "-o"};
  if (!Target.empty()) cmd.insert(cmd.end(), {"-t", Target});
  ChildProgram p(cmd, {}, Folder, 20);
  EXPECT_TRUE(PumpUntil([&] { return !p.Running(); }));
  EXPECT_EQ(p.Wait(), 0) << p.Err();
  return p.Out();
}

// xclip offering File's bytes under Target ("" for text), in the
// foreground, until it loses the clipboard (or the object goes).
inline ChildProgram* XclipOffer(const std::string& Target, const std::string& File, const std::string& Folder) {
  std::vector<std::string> cmd = {XclipPath(), "-quiet", "-selection", "clipboard"};
  if (!Target.empty()) cmd.insert(cmd.end(), {"-t", Target});
  cmd.insert(cmd.end(), {"-i", File});
  return new ChildProgram(cmd, {}, Folder, 20);
}

}  // namespace testsupport
