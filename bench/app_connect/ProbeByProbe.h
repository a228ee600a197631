// The yardstick of the connect benchmarks: the statements one connect's
// after-connect work sent while the upkeep still asked the server one probe
// at a time, as recorded in data/ (values written in as literals), for
// isql-fb to run in one script.
#pragma once

#include <string>

#include "tests/app/MorvekDatabase.h"

namespace connectbench {

enum class TState { UpToDate, Fresh };

// The whole after-connect work (Upkeep false) or its upkeep part, as an
// isql-fb script.
inline std::string ProbeByProbeScript(TState State, bool UpkeepOnly) {
  const std::string text = StringToUtf8(morvektest::ReadSourceFile(
      State == TState::UpToDate ? "bench/app_connect/data/probe-by-probe-up-to-date.sql"
                                : "bench/app_connect/data/probe-by-probe-fresh.sql"));
  if (!UpkeepOnly) return text;
  const std::string::size_type end = text.find("-- seeding and system parameters\n");
  if (end == std::string::npos) throw std::runtime_error("the recorded script has no end of its upkeep");
  return text.substr(0, end) + "SET TERM ; ^\nCOMMIT;\n";
}

}  // namespace connectbench
