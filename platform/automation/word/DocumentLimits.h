// Limits on what a word-processing document may cost: the document server's
// reader, its tables and its text insertion check them.
//
// Anything over a limit raises EOleException naming the limit (for example
// "the limit of 1000000 cells per table is exceeded") before the work
// allocates for it, and changes nothing. Inflated sizes are counted while
// inflating, never taken from a zip's own size fields; a text part is
// parsed as it is inflated, so a part over a limit is refused when it
// passes it, not once it is whole. The defaults carry a
// 100,000 x 10 table with room to spare; tests lower them through
// TDocumentLimitsGuard.
#pragma once

#include <cstdint>

struct TDocumentLimits {
  std::int64_t FileBytes = std::int64_t(256) << 20;  // the document file as stored
  std::int64_t PartBytes = std::int64_t(1) << 30;    // one part, inflated
  // A text part (the document's, its styles', its lists'), inflated: the
  // most the reader hands to the document's model.
  std::int64_t TextPartBytes = std::int64_t(256) << 20;
  std::int64_t TotalBytes = std::int64_t(2) << 30;   // every part read, inflated
  std::int64_t ZipEntries = 10000;
  std::int64_t Elements = 10'000'000;      // XML elements of the document's text part, counted while reading
  std::int64_t Characters = 100'000'000;   // the document's length, as positions count it (its texts and
                                           // paragraph marks counted while reading)
  std::int64_t CellsPerTable = 1'000'000;  // a table Tables.Add makes
  std::int64_t TableNesting = 32;          // tables inside table cells
};

// The process-wide limits (read at every check).
TDocumentLimits& DocumentLimits();

// Restores the limits on scope exit.
class TDocumentLimitsGuard {
 public:
  TDocumentLimitsGuard() : saved_(DocumentLimits()) {}
  ~TDocumentLimitsGuard() { DocumentLimits() = saved_; }
  TDocumentLimitsGuard(const TDocumentLimitsGuard&) = delete;
  TDocumentLimitsGuard& operator=(const TDocumentLimitsGuard&) = delete;

 private:
  TDocumentLimits saved_;
};
