// The grid's document export: SaveToDOC of 10,000 rows x 10 columns of
// customer-shaped cells (one column right-aligned) to a new document,
// against headless LibreOffice converting the same table, with the same
// title, from HTML to .docx (start-up included), run in turns with ours
// (medians). Ours runs in a child process: wall time and peak resident
// memory. Counters: ratio (ours / reference), both times, LibreOffice's
// start-up alone (a one-line file), peak MB, file MB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/ChildRun.h"
#include "bench/support/CustomerCells.h"
#include "bench/support/Reported.h"
#include "gridlib/core/VynGrid.h"
#include "platform/core/SysUtils.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kCols = 10;
constexpr int kRightColumn = 3;  // small integers
const String kTitle = u"客戶清單";

const std::string& Folder() {
  static const testsupport::TempFolder dir("ferrowick-bench-doc");
  return dir.Path();
}

double Soffice(const std::string& args) {
  const std::string cmd = "cd '" + Folder() +
                          "' && timeout 900 soffice --headless --norestore '-env:UserInstallation=file://" + Folder() +
                          "/lo-profile' " + args + " >/dev/null 2>&1";
  const auto t0 = std::chrono::steady_clock::now();
  if (std::system(cmd.c_str()) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

const std::string kToDocx = "'--infilter=HTML (StarWriter)' --convert-to 'docx:MS Word 2007 XML' --outdir '";

double StartUp() {
  static const double t = [] {
    std::ofstream(Folder() + "/one.html") << "<html><body><p>1</p></body></html>";
    Soffice(kToDocx + Folder() + "/out' one.html");  // makes the profile
    return Soffice(kToDocx + Folder() + "/out' one.html");
  }();
  return t;
}

std::string Escaped(const String& s) {
  std::string out;
  for (char c : StringToUtf8(s)) {
    if (c == '<') out += "&lt;";
    else if (c == '&') out += "&amp;";
    else if (c == '\x7f') continue;  // no character HTML shows
    else out += c;
  }
  return out;
}

// The same table as HTML: the title, then the rows.
std::string Html(int rows) {
  const std::string path = Folder() + "/table" + std::to_string(rows) + ".html";
  if (std::filesystem::exists(path)) return path;
  std::string s = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body><p>" + Escaped(kTitle) +
                  "</p><table border=\"1\">";
  for (int r = 0; r < rows; ++r) {
    s += "<tr>";
    for (int c = 0; c < kCols; ++c)
      s += std::string(c == kRightColumn ? "<td align=\"right\">" : "<td>") +
           Escaped(benchsupport::CustomerCell(r, c)) + "</td>";
    s += "</tr>";
  }
  std::ofstream(path, std::ios::binary) << s << "</table></body></html>";
  return path;
}

std::unique_ptr<TVynStringGrid> Grid(int rows) {
  auto g = std::make_unique<TVynStringGrid>(nullptr);
  g->SetFixedCols(0);
  g->SetFixedRows(0);
  g->SetColCount(kCols);
  g->SetRowCount(rows);
  g->SetTextProp(kTitle);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < kCols; ++c) g->SetCells(c, r, benchsupport::CustomerCell(r, c));
    g->SetCellHAlignment(kRightColumn, r, TAlignment::taRightJustify);
  }
  return g;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_SaveToDOC(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  auto grid = Grid(rows);
  const std::string html = Html(rows);
  const std::string file = Folder() + "/ours.doc";
  std::vector<double> ours, refs;
  benchsupport::TChildRun run;
  double peak = 0;
  for (auto _ : state) {
    run = benchsupport::InChild([&] {
      grid->SaveToDOC(Utf8ToString(file), true);
      return true;
    });
    if (!run.Ok) {
      state.SkipWithError("the export failed");
      return;
    }
    ours.push_back(run.Seconds);
    peak = std::max(peak, run.PeakMb);
    state.SetIterationTime(run.Seconds);
    refs.push_back(Soffice(kToDocx + Folder() + "/ref' '" + html + "'"));
  }
  if (!benchsupport::SetRatio(state, "ratio", Median(ours), Median(refs))) return;
  state.counters["ours_s"] = Median(ours);
  state.counters["ref_s"] = Median(refs);
  state.counters["lo_startup_s"] = StartUp();
  state.counters["peak_MB"] = peak;
  state.counters["file_MB"] = std::filesystem::file_size(file) / 1048576.0;
}

}  // namespace

BENCHMARK(BM_SaveToDOC)->Arg(10000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
