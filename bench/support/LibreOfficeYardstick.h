// Headless LibreOffice as the yardstick of the spreadsheet benchmarks, net
// of its start-up. Each conversion is timed (wall time: the work is another
// process's), and in the same turn so is LibreOffice's start-up: the same
// conversion, with the same filters, of a file of the same kind holding one
// cell, which is soffice starting, loading the filters, writing almost
// nothing and stopping. The conversion's time less that one is what
// LibreOffice spent on the file. One profile, in the work folder, serves
// the run; making it (the first start) is not timed.
//
// SameCells is the check before the timing: two workbooks converted to CSV
// by LibreOffice (their first sheets, the texts as shown) must agree cell
// for cell.
#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/LibreOffice.h"

namespace lobench {

// Filter, the options of LibreOffice's text import ("Text - txt - csv
// (StarCalc):9,34,76,1": tabs, quotes, UTF-8, from line 1), with the
// columns of Tsv (tab-separated UTF-8 text) that hold a number written with
// a leading zero read as text: the spreadsheet server keeps such a cell as
// the text it was given, where LibreOffice would read a number and drop
// the zero.
inline std::string KeepingLeadingZeros(const std::string& Filter, const std::string& Tsv) {
  std::vector<bool> text;
  std::size_t column = 0, start = 0;
  for (std::size_t i = 0; i <= Tsv.size(); ++i) {
    const char c = i < Tsv.size() ? Tsv[i] : '\n';
    if (c != '\t' && c != '\n' && c != '\r') continue;
    const std::string_view cell(Tsv.data() + start, i - start);
    if (cell.size() > 1 && cell[0] == '0' && cell.find_first_not_of("0123456789") == std::string_view::npos) {
      if (text.size() <= column) text.resize(column + 1);
      text[column] = true;
    }
    start = i + 1;
    column = c == '\t' ? column + 1 : 0;
  }
  std::string formats;
  for (std::size_t c = 0; c < text.size(); ++c)
    if (text[c]) formats += (formats.empty() ? "" : "/") + std::to_string(c + 1) + "/2";
  return formats.empty() ? Filter : Filter + "," + formats;
}

// One turn: the conversion's seconds and the start-up's.
struct TTurn {
  double Whole = 0, StartUp = 0;
  double Net() const { return Whole - StartUp; }
};

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

class TYardstick {
 public:
  // Conversions run in WorkDir to Target (a --convert-to value) with
  // InFilter; OneCell is a file of the kind converted, one cell in it. The
  // first conversion of it makes the profile, untimed.
  TYardstick(std::string WorkDir, std::string Target, std::string InFilter, std::string OneCell)
      : dir_(std::move(WorkDir)),
        target_(std::move(Target)),
        filter_(std::move(InFilter)),
        oneCell_(std::move(OneCell)) {
    if (!lotest::Convert(dir_, {oneCell_}, target_, dir_ + "/start-up", filter_))
      throw std::runtime_error("LibreOffice did not convert a one-cell file");
  }
  // File converted into OutDir, then the one-cell file; raises when either
  // fails.
  TTurn Convert(const std::string& File, const std::string& OutDir) const {
    TTurn t;
    t.Whole = Timed(File, OutDir);
    t.StartUp = Timed(oneCell_, dir_ + "/start-up");
    return t;
  }

 private:
  double Timed(const std::string& File, const std::string& OutDir) const {
    const auto t0 = std::chrono::steady_clock::now();
    if (!lotest::ConvertOnce(dir_, {File}, target_, OutDir, filter_))
      throw std::runtime_error("LibreOffice failed to convert " + File);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  std::string dir_, target_, filter_, oneCell_;
};

// The medians of turns: of the whole conversions, of the start-ups and of
// the nets (which need not be the difference of the other two).
struct TMedians {
  double Whole = 0, StartUp = 0, Net = 0;
};
inline TMedians Medians(const std::vector<TTurn>& Turns) {
  std::vector<double> whole, startUp, net;
  for (const TTurn& t : Turns) {
    whole.push_back(t.Whole);
    startUp.push_back(t.StartUp);
    net.push_back(t.Net());
  }
  return {Median(whole), Median(startUp), Median(net)};
}

// The first sheet of each workbook as CSV (LibreOffice, in WorkDir); empty
// when they agree, else where they first differ.
inline std::string SameCells(const std::string& WorkDir, const std::string& A, const std::string& B) {
  const auto sheet = [&](const std::string& Book) {
    std::filesystem::remove_all(WorkDir + "/csv");
    auto csv = lotest::ToCsv(WorkDir, {Book});
    return csv.empty() ? lotest::TCsv() : lotest::ParseCsv(csv.begin()->second);
  };
  const lotest::TCsv a = sheet(A), b = sheet(B);
  if (a.empty()) return "LibreOffice read no cells from " + A;
  for (std::size_t r = 0; r < std::max(a.size(), b.size()); ++r) {
    const std::size_t cols = std::max(r < a.size() ? a[r].size() : 0, r < b.size() ? b[r].size() : 0);
    for (std::size_t c = 0; c < cols; ++c) {
      const std::string x = r < a.size() && c < a[r].size() ? a[r][c].Text : "";
      const std::string y = r < b.size() && c < b[r].size() ? b[r][c].Text : "";
      if (x != y)
        return "row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1) + ": \"" + x + "\" against \"" + y +
               "\"";
    }
  }
  return {};
}

}  // namespace lobench
