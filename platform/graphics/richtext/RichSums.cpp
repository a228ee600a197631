// Running sums over a sequence that grows and shrinks anywhere: values in
// chunks, Fenwick trees over the chunks' counts and totals.
#include <algorithm>

#include "platform/graphics/richtext/RichInternal.h"

namespace gdi::rich {
namespace {

// Values cut into chunks of Size, appended to Out.
void CutInto(const std::vector<Integer>& Values, std::size_t Size, std::vector<std::vector<Integer>>& Out) {
  // Each chunk holds Size values except possibly the last: 5 values at Size 2 give chunks of 2, 2
  // and 1.
  for (std::size_t i = 0; i < Values.size(); i += Size)
    Out.emplace_back(Values.begin() + static_cast<std::ptrdiff_t>(i),
                     Values.begin() + static_cast<std::ptrdiff_t>(std::min(Values.size(), i + Size)));
}

}  // namespace

// Replaces every value: Values are cut into chunks of kChunk, then Rechunk builds both trees over
// them.
void TRunningSums::Assign(const std::vector<Integer>& Values) {
  chunks_.clear();
  CutInto(Values, kChunk, chunks_);
  Rechunk();
}

void TRunningSums::Rechunk() {
  // Empty chunks, which Erase leaves behind, are dropped before the sizes are counted and the
  // trees built.
  std::erase_if(chunks_, [](const std::vector<Integer>& c) { return c.empty(); });
  size_ = 0;
  for (const auto& c : chunks_) size_ += c.size();
  // Many small chunks (after much erasing) are packed again.
  if (chunks_.size() > 4 + 2 * (size_ / kChunk)) {
    std::vector<Integer> all;
    all.reserve(size_);
    for (const auto& c : chunks_) all.insert(all.end(), c.begin(), c.end());
    chunks_.clear();
    CutInto(all, kChunk, chunks_);
  }
  // counts_ holds each chunk's length and sums_ its total; Locate and CountWithin search these, so
  // both are rebuilt whenever chunks are added, removed or cut.
  FenwickBuild(counts_, chunks_.size(), [&](std::size_t I) { return static_cast<Integer>(chunks_[I].size()); });
  FenwickBuild(sums_, chunks_.size(), [&](std::size_t I) {
    Integer s = 0;
    for (Integer v : chunks_[I]) s += v;
    return s;
  });
  // total_ is kept alongside so Sum at or past the end needs no tree query.
  total_ = FenwickSum(sums_, chunks_.size());
}

std::pair<std::size_t, std::size_t> TRunningSums::Locate(std::size_t I) const {
  const std::size_t c = FenwickCountWithin(counts_, static_cast<Integer>(std::min(I, size_)));
  return {c, std::min(I, size_) - static_cast<std::size_t>(FenwickSum(counts_, c))};
}

Integer TRunningSums::Sum(std::size_t Count) const {
  if (Count >= size_) return total_;
  const auto [c, off] = Locate(Count);
  // Whole chunks before c come from the tree, then the values ahead of off are added one by one,
  // at most one chunk's worth.
  Integer s = FenwickSum(sums_, c);
  for (std::size_t k = 0; k < off; ++k) s += chunks_[c][k];
  return s;
}

std::size_t TRunningSums::CountWithin(Integer Limit) const {
  if (Limit < 0 || chunks_.empty()) return 0;
  // Whole chunks whose running total stays within Limit, then values of the next chunk while they
  // still fit: values 3, 4, 5 with Limit 7 give 2, since 3 + 4 is 7 and adding 5 overshoots.
  const std::size_t c = FenwickCountWithin(sums_, Limit);
  std::size_t count = static_cast<std::size_t>(FenwickSum(counts_, c));
  // Past the last chunk every value fitted.
  if (c >= chunks_.size()) return count;
  Integer rest = Limit - FenwickSum(sums_, c);
  for (Integer v : chunks_[c]) {
    if (v > rest) break;
    rest -= v;
    ++count;
  }
  return count;
}

void TRunningSums::Add(std::size_t I, Integer Delta) {
  if (Delta == 0 || I >= size_) return;
  const auto [c, off] = Locate(I);
  // Only the sums tree and total_ change; the chunk's length, and so counts_, stays.
  chunks_[c][off] += Delta;
  FenwickAdd(sums_, c, Delta);
  total_ += Delta;
}

void TRunningSums::Insert(std::size_t At, std::size_t Count) {
  if (Count == 0) return;
  if (chunks_.empty()) {
    chunks_.emplace_back(Count, 0);
    Rechunk();
    return;
  }
  auto [c, off] = Locate(At);
  if (c >= chunks_.size()) {  // at the end: into the last chunk
    c = chunks_.size() - 1;
    off = chunks_[c].size();
  }
  std::vector<Integer>& chunk = chunks_[c];
  // The new values are zero, so sums_ and total_ need no update.
  chunk.insert(chunk.begin() + static_cast<std::ptrdiff_t>(off), Count, 0);
  size_ += Count;
  // Up to twice kChunk the chunk just grows and only its count in counts_ moves.
  if (chunk.size() <= 2 * kChunk) {
    FenwickAdd(counts_, c, static_cast<Integer>(Count));
    return;
  }
  // Too long: cut into chunks of kChunk.
  std::vector<std::vector<Integer>> pieces;
  // An overlong chunk is split where it stood and Rechunk rebuilds both trees.
  CutInto(chunk, kChunk, pieces);
  chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(c));
  chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(c), std::make_move_iterator(pieces.begin()),
                 std::make_move_iterator(pieces.end()));
  Rechunk();
}

void TRunningSums::Erase(std::size_t At, std::size_t Count) {
  // Count is clamped to the values from At to the end, so an At past the end erases nothing.
  Count = std::min(Count, size_ - std::min(At, size_));
  bool emptied = false;
  while (Count > 0) {
    // Each pass removes what it can from one chunk; later values then sit at At, so the next
    // Locate(At) lands on the following chunk.
    const auto [c, off] = Locate(At);
    std::vector<Integer>& chunk = chunks_[c];
    const std::size_t n = std::min(Count, chunk.size() - off);
    Integer s = 0;
    for (std::size_t k = off; k < off + n; ++k) s += chunk[k];
    chunk.erase(chunk.begin() + static_cast<std::ptrdiff_t>(off), chunk.begin() + static_cast<std::ptrdiff_t>(off + n));
    FenwickAdd(sums_, c, -s);
    FenwickAdd(counts_, c, -static_cast<Integer>(n));
    total_ -= s;
    size_ -= n;
    Count -= n;
    // Emptied chunks stay in place until one Rechunk after the loop drops them.
    emptied = emptied || chunk.empty();
  }
  if (emptied) Rechunk();
}

}  // namespace gdi::rich
