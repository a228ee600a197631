// Limits on what one query of the desktop database server
// ("ADODB.RecordSet") may cost. The file is read by mdbtools in a child
// process of its own; the child stops (and the query fails, naming the
// limit) when the result passes the values limit, and the program stops a
// child that sends more than the bytes limit or outlives the time limit.
// The defaults carry a 100,000 x 33 customer table with room to spare;
// tests lower them through TDatabaseLimitsGuard.
#pragma once

#include <cstdint>

struct TDatabaseLimits {
  std::int64_t ResultBytes = std::int64_t(1) << 30;  // what the reader hands over for one query
  std::int64_t Values = 10'000'000;                  // fields x records of one query
  unsigned Seconds = 120;                            // the longest one query may take
};

// The process-wide limits (read at every query).
TDatabaseLimits& DatabaseLimits();

// Restores the limits on scope exit.
class TDatabaseLimitsGuard {
 public:
  TDatabaseLimitsGuard() : saved_(DatabaseLimits()) {}
  ~TDatabaseLimitsGuard() { DatabaseLimits() = saved_; }
  TDatabaseLimitsGuard(const TDatabaseLimitsGuard&) = delete;
  TDatabaseLimitsGuard& operator=(const TDatabaseLimitsGuard&) = delete;

 private:
  TDatabaseLimits saved_;
};
