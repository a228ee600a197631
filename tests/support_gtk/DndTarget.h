// tools/dnd-target run as a child by a GTK test: its window at (X, Y),
// its arguments (answer=..., editor), what it has written so far. The test
// waits for its lines ("ready" first) with its own pumping. Header only.
//
//   gtktest::TDndTarget t(FERROWICK_DND_TARGET, 600, 100, {"answer=move"}, folder.Path());
//   ASSERT_TRUE(pumpWithin([&] { return t.Has("ready"); }, 20000));
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ChildProgram.h"

namespace gtktest {

class TDndTarget {
 public:
  TDndTarget(const std::string& Program, int X, int Y, const std::vector<std::string>& Args,
             const std::filesystem::path& Folder)
      : child_(Command(Program, X, Y, Args), {}, Folder, 60) {}
  // Whether the output holds Line (which may span lines, or end with a
  // line break to match up to a line's end).
  bool Has(const std::string& Line) const { return child_.Out().find(Line) != std::string::npos; }
  std::string Out() const { return child_.Out(); }
  std::string Err() const { return child_.Err(); }
  bool Running() { return child_.Running(); }

 private:
  static std::vector<std::string> Command(const std::string& Program, int X, int Y,
                                          const std::vector<std::string>& Args) {
    std::vector<std::string> cmd = {Program, std::to_string(X), std::to_string(Y)};
    cmd.insert(cmd.end(), Args.begin(), Args.end());
    return cmd;
  }
  testsupport::ChildProgram child_;
};

}  // namespace gtktest
