// Limits on what a workbook may cost: the automation server's reader, its
// writer and the range operations check them, and a caller about to size
// itself from a worksheet (the string grid's import) reads them first.
//
// Anything over a limit raises EOleException naming the limit (for example
// "the limit of 10000000 cells per Value read") before the work allocates
// for it, and changes nothing. Inflated sizes are counted while inflating,
// never taken from a zip's own size fields. The defaults carry a 100,000 x
// 33 customer workbook with room to spare; tests lower them through
// TWorkbookLimitsGuard.
#pragma once

#include <cstdint>

struct TWorkbookLimits {
  std::int64_t FileBytes = std::int64_t(512) << 20;       // the workbook file as stored
  std::int64_t PartBytes = std::int64_t(1) << 30;         // one part, inflated
  std::int64_t TotalBytes = std::int64_t(2) << 30;        // every part read, inflated
  std::int64_t ZipEntries = 10000;
  std::int64_t Sheets = 1000;
  std::int64_t CellsPerSheet = 10'000'000;
  std::int64_t CellsPerValueRead = 10'000'000;
  std::int64_t CellsPerValueWrite = 10'000'000;
  std::int64_t CellsPerPaste = 10'000'000;
  std::int64_t SharedStrings = 10'000'000;
};

// The process-wide limits (read at every check).
TWorkbookLimits& WorkbookLimits();

// Restores the limits on scope exit.
class TWorkbookLimitsGuard {
 public:
  TWorkbookLimitsGuard() : saved_(WorkbookLimits()) {}
  ~TWorkbookLimitsGuard() { WorkbookLimits() = saved_; }
  TWorkbookLimitsGuard(const TWorkbookLimitsGuard&) = delete;
  TWorkbookLimitsGuard& operator=(const TWorkbookLimitsGuard&) = delete;

 private:
  TWorkbookLimits saved_;
};
