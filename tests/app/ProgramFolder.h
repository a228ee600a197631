// A program folder for runs of the built program, as ./run.sh makes one: a
// temporary folder the Firebird server can reach (its user must be able to
// pass through every folder above the database), which Prepare() fills with
// tools/prepare-data.sh, and the program started on it with its built-in
// connection settings (FERROWICK_PROGRAM_DIR). Output of both goes to
// files of the folder.
//
// The including target defines FERROWICK_SOURCE_DIR (the repository root)
// and FERROWICK_PROGRAM (the built program).
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/ChildProgram.h"
#include "tests/support/TempFolder.h"

#if !defined(FERROWICK_SOURCE_DIR) || !defined(FERROWICK_PROGRAM)
#error "FERROWICK_SOURCE_DIR and FERROWICK_PROGRAM must name the repository root and the built program"
#endif

namespace apptest {

class ProgramFolder {
 public:
  ProgramFolder() { ::chmod(folder_.Path().c_str(), 0755); }
  const std::string& Path() const { return folder_.Path(); }
  std::string Database() const { return folder_.File("data/morvek.fdb"); }

  // Runs tools/prepare-data.sh on the folder.
  testsupport::ChildProgram Prepare() const {
    return testsupport::ChildProgram({std::string(FERROWICK_SOURCE_DIR) + "/tools/prepare-data.sh", Path()}, {},
                                     Path());
  }
  // Starts the program on the folder, with these changes to its environment.
  testsupport::ChildProgram Program(std::vector<testsupport::ChildProgram::EnvChange> env) const {
    env.push_back({"FERROWICK_PROGRAM_DIR", Path()});
    return testsupport::ChildProgram({FERROWICK_PROGRAM}, env, Path());
  }

 private:
  testsupport::TempFolder folder_{"ferrowick-run"};
};

}  // namespace apptest
