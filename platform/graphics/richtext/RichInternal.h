// Internal to platform/graphics: what the rich text units share: the
// reader's access to a document's storage and the font a format is drawn
// and measured with.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/graphics/RichText.h"

namespace gdi::rich {

// The reader fills a document through this.
struct TDocumentAccess {
  // Empties the text and the tables; the formats start again from the
  // default one (index 0).
  static void Reset(TDocument& D);
  static Integer AddFormat(TDocument& D, const TCharFormat& F) { return D.AddFormat(F); }
  static Integer AddParaFormat(TDocument& D, const TParaFormat& F) { return D.AddParaFormat(F); }
  // What the reader makes: the paragraphs Changed takes in.
  static std::vector<TParagraph>& Paragraphs(TDocument& D) { return D.read_; }
  static std::vector<TFontEntry>& Fonts(TDocument& D) { return D.fonts_; }
  static std::vector<TColorEntry>& Colors(TDocument& D) { return D.colors_; }
  // The paragraphs are all new: taken in, the index built again.
  static void Changed(TDocument& D) {
    std::vector<TParagraphBox> boxes;
    boxes.reserve(D.read_.size());
    for (TParagraph& p : D.read_) boxes.emplace_back(std::move(p));
    D.paras_.clear();
    D.paras_.insert(0, boxes.data(), boxes.size());
    std::vector<TParagraph>().swap(D.read_);
    D.Reindex();
    D.Changed();
  }
};

// Whether paragraph B goes on counting where paragraph A left off (the
// same numbering kind and start).
bool ContinuesNumbering(const TParaFormat& A, const TParaFormat& B);

// The size a format is drawn at (twips): scripts are two thirds of it.
Integer DrawnSize(const TCharFormat& F);
// How far a format raises its text (twips, negative: lowers).
Integer RaisedBy(const TCharFormat& F);
// The logical font of a format with an em height of Pixels.
LOGFONTW LogFontOf(const TCharFormat& F, Integer Pixels);

// Twips to device units at Dpi, rounded to the nearest.
inline Integer ToDevice(Integer Twips, Integer Dpi) {
  const Int64 v = static_cast<Int64>(Twips) * Dpi;
  return static_cast<Integer>(v >= 0 ? (v + kTwipsPerInch / 2) / kTwipsPerInch
                                     : -((-v + kTwipsPerInch / 2) / kTwipsPerInch));
}

// Running sums over a sequence of values in logarithmic time (a Fenwick
// tree): Tree[0] unused, Tree[i] the sum of a block ending at value i - 1.
// The document's paragraph starts and the live layout's line counts and
// heights are kept in these.
template <class TValueOf>
void FenwickBuild(std::vector<Integer>& Tree, std::size_t N, TValueOf ValueOf) {
  Tree.assign(N + 1, 0);
  for (std::size_t i = 1; i <= N; ++i) {
    Tree[i] += ValueOf(i - 1);
    const std::size_t up = i + (i & (~i + 1));
    if (up <= N) Tree[up] += Tree[i];
  }
}
// Value I grows by Delta.
inline void FenwickAdd(std::vector<Integer>& Tree, std::size_t I, Integer Delta) {
  if (Delta == 0) return;
  for (std::size_t i = I + 1; i < Tree.size(); i += i & (~i + 1)) Tree[i] += Delta;
}
// The sum of the first Count values.
inline Integer FenwickSum(const std::vector<Integer>& Tree, std::size_t Count) {
  Integer sum = 0;
  for (std::size_t i = std::min(Count, Tree.size() - 1); i > 0; i -= i & (~i + 1)) sum += Tree[i];
  return sum;
}
// How many leading values add up to at most Limit (values not negative).
inline std::size_t FenwickCountWithin(const std::vector<Integer>& Tree, Integer Limit) {
  const std::size_t n = Tree.size() - 1;
  std::size_t at = 0, step = 1;
  while (step * 2 <= n) step *= 2;
  for (; step > 0; step /= 2)
    if (at + step <= n && Tree[at + step] <= Limit) {
      at += step;
      Limit -= Tree[at];
    }
  return at;
}

// Unpaired surrogates become U+FFFD.
void MendSurrogates(String& S);

}  // namespace gdi::rich
