// dbconfig.txt, the connection settings beside the program: any bytes. A
// file of name=value lines replaces the connection's settings line for line;
// anything else is reported by name in one error and leaves the settings
// the layout made.
#include "ModuleRun.h"
#include "platform/core/StringList.h"
#include "platform/db/SqlExpr.h"

FERROWICK_FUZZ_TARGET() {
  const String folder = fuzzapp::ProgramFolder(u"dbconfig");
  const String file = FuzzFile(u"dbconfig/dbconfig.txt", std::string_view(reinterpret_cast<const char*>(Data), Size));
  TStringList lines;
  lines.LoadFromFile(file);
  fuzzapp::WithModule(folder, [&](TSimpleDataMod& m, const std::vector<String>& errors) {
    const String params = m.SQLConnection1->Params()->Text();
    if (errors.empty()) {
      if (params != lines.Text()) FuzzFail("the settings differ from the file's lines");
    } else {
      if (errors[0].find(file) == String::npos) FuzzFail("the error does not name the file");
      // The layout's own settings are name=value lines, so a refused file
      // never equals them.
      if (params == lines.Text()) FuzzFail("a refused file's lines became the settings");
    }
  });
}
