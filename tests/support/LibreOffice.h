// LibreOffice as an outside check and a yardstick: run one-shot, headless,
// with a fresh profile of its own and a time limit, converting files; and
// the CSV it writes, parsed.
//
//   lotest::SkipOrFailWithoutSoffice();                // in SetUp
//   auto csv = lotest::ToCsv(dir, {book});             // CSV text by output file name
//   lotest::TCsv rows = lotest::ParseCsv(csv["book-Sheet1.csv"]);
//
// Header only; the commands go through the shell with every path quoted.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace lotest {

// The CSV filter options of ToCsv: comma, double quote, UTF-8, from line 1,
// English number format, every text cell quoted, contents as shown, no
// formulas, every sheet in a file of its own ("<name>-<sheet>.csv").
inline const char* const kCsvTarget =
    "csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,true,true,true,false,false,-1";

inline bool Available() { return std::system("command -v soffice >/dev/null 2>&1") == 0; }

// For a test's SetUp: without soffice the test is skipped, except under
// CI=true, where it fails.
inline void SkipOrFailWithoutSoffice() {
  if (Available()) return;
  const char* ci = std::getenv("CI");
  if (ci && std::string(ci) == "true") FAIL() << "soffice is missing; tools/install-deps.sh installs it";
  GTEST_SKIP() << "soffice is missing (tools/install-deps.sh installs libreoffice-calc-nogui)";
}

// One LibreOffice run converting Files to Target (a --convert-to value)
// into OutDir, with the profile in WorkDir/lo-profile; bounded to 180 s.
// True when soffice ended well.
inline bool ConvertOnce(const std::string& WorkDir, const std::vector<std::string>& Files, const std::string& Target,
                        const std::string& OutDir, const std::string& InFilter = "") {
  std::string cmd = "cd '" + WorkDir + "' && timeout 180 soffice --headless --norestore "
                    "'-env:UserInstallation=file://" + WorkDir + "/lo-profile' " +
                    (InFilter.empty() ? "" : "'--infilter=" + InFilter + "' ") + "--convert-to '" + Target +
                    "' --outdir '" + OutDir + "'";
  for (const std::string& f : Files) cmd += " '" + f + "'";
  cmd += " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// ConvertOnce, started a second time when the first run fails: a fresh
// profile's first start may end early (status 81) after setting the
// profile up, converting nothing; the second start finds it ready.
inline bool Convert(const std::string& WorkDir, const std::vector<std::string>& Files, const std::string& Target,
                    const std::string& OutDir, const std::string& InFilter = "") {
  for (int attempt = 0; attempt < 2; ++attempt)
    if (ConvertOnce(WorkDir, Files, Target, OutDir, InFilter)) return true;
  return false;
}

// Converts Files to CSV (kCsvTarget) into WorkDir/csv; the CSV texts by
// file name (none when the conversion failed).
inline std::map<std::string, std::string> ToCsv(const std::string& WorkDir, const std::vector<std::string>& Files,
                                                const std::string& InFilter = "") {
  const std::string out = WorkDir + "/csv";
  std::map<std::string, std::string> csv;
  if (!Convert(WorkDir, Files, kCsvTarget, out, InFilter) || !std::filesystem::exists(out)) return csv;
  for (const auto& e : std::filesystem::directory_iterator(out)) {
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    csv[e.path().filename().string()] = ss.str();
  }
  return csv;
}

struct TCsvField {
  std::string Text;
  bool Quoted = false;
};
using TCsv = std::vector<std::vector<TCsvField>>;

// Rows of CSV text: fields split at commas outside quotes, "" inside quotes
// a quote, rows ending at LF or CR LF outside quotes.
inline TCsv ParseCsv(const std::string& s) {
  TCsv rows(1);
  TCsvField f;
  bool inQuotes = false, any = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (inQuotes) {
      if (c == '"' && i + 1 < s.size() && s[i + 1] == '"') f.Text += '"', ++i;
      else if (c == '"') inQuotes = false;
      else f.Text += c;
      continue;
    }
    if (c == '"') {
      inQuotes = f.Quoted = any = true;
    } else if (c == ',') {
      rows.back().push_back(f), f = TCsvField(), any = true;
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
      rows.back().push_back(f), f = TCsvField();
      rows.emplace_back();
      any = false;
    } else {
      f.Text += c, any = true;
    }
  }
  if (any) rows.back().push_back(f);
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

}  // namespace lotest
