// Sorting of TVynStringGrid: the cell comparison with its format detection,
// the row comparisons, the quicksorts with a pivot copy in a spare row, the
// group sorts and the way back to the unsorted order.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

#include "gridlib/core/GridOverrides.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/AsciiCase.h"
#include "platform/core/Character.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"

namespace {

constexpr Integer kSpareRows = 3;

bool IsNumberCategoryChar(Char C) {
  switch (GetUnicodeCategory(C)) {
    case TUnicodeCategory::ucDecimalNumber:
    case TUnicodeCategory::ucLetterNumber:
    case TUnicodeCategory::ucOtherNumber: return true;
    default: return false;
  }
}

bool IsNumberKind(const String& S) {
  const Integer k = NumberTextKind(S);
  return k == ntkInteger || k == ntkDecimal || k == ntkScientific;
}

// What the date and time detection needs of one text, as bits: for each
// separator, whether the text holds it, whether its first one stands at
// 1-based position 2 or 3 and not last, and whether number characters
// stand on both its sides there.
enum : unsigned char {
  kDatePresent = 1,
  kDatePlaced = 2,
  kDateBetween = 4,
  kTimePresent = 8,
  kTimePlaced = 16,
  kTimeBetween = 32
};

unsigned SeparatorBits(const String& T, Char Sep) {
  const auto at = T.find(Sep);
  if (at == String::npos) return 0;
  const Integer p = static_cast<Integer>(at) + 1;
  if (!(p > 1 && p < 4 && p < static_cast<Integer>(T.size()))) return kDatePresent;
  const bool between =
      IsNumberCategoryChar(T[static_cast<std::size_t>(p - 2)]) && IsNumberCategoryChar(T[static_cast<std::size_t>(p)]);
  return kDatePresent | kDatePlaced | (between ? kDateBetween : 0);
}

unsigned SeparatorsOf(const String& T, const TFormatSettings& Fs) {
  return SeparatorBits(T, Fs.DateSeparator) | SeparatorBits(T, Fs.TimeSeparator) * (kTimePresent / kDatePresent);
}

Integer Sign(double A, double B) { return A > B ? 1 : (A < B ? -1 : 0); }

Integer Ordinal(const String& A, const String& B) {
  const int c = A.compare(B);
  return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

void DeleteFirst(String& S, const String& Part) {
  if (Part.empty()) return;
  const auto at = S.find(Part);
  if (at != String::npos) S.erase(at, Part.size());
}

// The number of a cell text by the numeric styles' rule; false when the
// platform's conversion does not take the whole text.
bool NumericValue(String T, const String& Prefix, const String& Suffix, bool Financial, double& Value) {
  DeleteFirst(T, Suffix);
  DeleteFirst(T, Prefix);
  const TFormatSettings& fs = FormatSettings();
  if (Financial) std::erase(T, fs.ThousandSeparator);
  if (fs.DecimalSeparator != u'.') {
    const auto at = T.find(fs.DecimalSeparator);
    if (at != String::npos) T[at] = u'.';
  }
  Integer code = 0;
  Val(T, Value, code);
  return code == 0;
}

// The number of a text in a column of numbers: texts of ASCII digits
// alone (a "-" before them allowed, at most 15: exact in a double) read
// directly, as the conversion would read them; 0 where it fails.
double NumberOf(const String& T) {
  const std::size_t from = !T.empty() && T[0] == u'-' ? 1 : 0;
  if (T.size() > from && T.size() - from <= 15 &&
      std::all_of(T.begin() + static_cast<std::ptrdiff_t>(from), T.end(),
                  [](Char c) { return c >= u'0' && c <= u'9'; })) {
    double v = 0;
    for (std::size_t i = from; i < T.size(); ++i) v = v * 10 + (T[i] - u'0');
    return from ? -v : v;
  }
  double v = 0;
  return NumericValue(T, {}, {}, false, v) ? v : 0;
}

TDateTime DateValue(TSortStyle Style, const String& T) {
  try {
    switch (Style) {
      case TSortStyle::ssShortDateEU: return ParseDateDMY(T);
      case TSortStyle::ssShortDateUS: return ParseDateMDY(T);
      case TSortStyle::ssTime: return T.empty() ? 0 : StrToTime(T);
      default: return T.empty() ? 0 : StrToDateTime(T);
    }
  } catch (const Exception&) {
    return 0;
  }
}

// With IgnoreBlanks, one empty text of two lands at BlankPos whatever the
// direction.
Integer PlaceBlanks(bool IgnoreBlanks, TSortBlankPosition BlankPos, Integer R, bool Empty1, bool Empty2,
                    bool Descending) {
  if (!IgnoreBlanks || Empty1 == Empty2) return R;
  const Integer first = BlankPos == TSortBlankPosition::blFirst ? -1 : 1;
  const Integer r = Empty1 ? first : -first;
  return Descending ? -r : r;
}

}  // namespace

// ---- Whether the sort's virtuals are the grid's own ------------------------------------------------
// A class derived from the grid may override GetDisplText, which every
// comparison's text passes through, GetFormat, which may choose any style
// (some reading the pivot row itself), GetCellType, or SortSwapRows and
// the store's row moves, which the kept keys follow. Such a grid's texts are read afresh
// and its pivot copied whole; a derived class that overrides none of them
// (every real program derives its own grid) sorts as the grid itself.

bool TVynStringGrid::SortVirtualsAreOwn() const {
  using gridcore::VirtualSlot;
  return gridcore::OverridesNone(
      *this, {VirtualSlot(&TVynStringGrid::GetDisplText), VirtualSlot(&TVynStringGrid::GetDisplWideText),
              VirtualSlot(&TVynStringGrid::GetFormat), VirtualSlot(&TVynStringGrid::GetCellType),
              VirtualSlot(&TVynStringGrid::SortSwapRows), VirtualSlot(&TVynStringGrid::RowsWereExchanged),
              VirtualSlot(&TVynStringGrid::RowsWerePermuted)});
}

// ---- What a sort keeps of the cells -----------------------------------------------------------------
// While no handler, display rule or overridden virtual can make a text
// differ from the stored one (or differ from one comparison to the next), a
// sort parses each column it compares once into keys kept by row position,
// each holding a reference to the stored text (no copy; row exchanges move
// no text, so it stays on its text). A swap exchanges the two rows' keys;
// the pivot copy reads the keys of the row it was copied from, wherever
// swaps take it.
//
// The parse decides the column's style from all its texts where the
// detection cannot find another one for any pair: all numbers, all dates,
// all times, or texts none of which has a number, a date or a time in
// front. Such a column keeps 16 bytes a row: a text's first four code
// units packed so that one integer comparison orders most pairs, with its
// length; or the number or date. Any other column keeps each text's number
// kind, separator tests, check box type and, once a comparison asked for
// it, its number or date (32 bytes), and compares them by the detection's
// rules, pair by pair.
//
// A row comparison goes over the decided columns' keys in one loop, with
// the settings it needs (direction, blanks, ignored columns, the index
// list) read once and again only after anything that may have run a
// handler; it hands over to the cell comparison at the first column that
// is not decided. The comparisons, their count and order stay those of the
// texts read afresh.
//
// A column is parsed once the comparisons have reached it for an eighth of
// the rows to sort (the first sort column at once): a parse costs about
// what reading each text afresh does, and a column reached that often is
// reached again. Until then (the last columns of a Full sort, reached by
// rare ties) each comparison parses its two texts into scratch keys.

namespace {

// What a key's Value holds, and whether the text converted.
enum : unsigned char {
  kParsedNothing,
  kParsedNumber,
  kParsedFinancial,
  kParsedDateTime,
  kParsedTime,
  kParsedDMY,
  kParsedMDY,
  kParsedKind = 0x7F,
  kConverted = 0x80
};

unsigned char ParseOfStyle(TSortStyle Style) {
  switch (Style) {
    case TSortStyle::ssFinancial: return kParsedFinancial;
    case TSortStyle::ssTime: return kParsedTime;
    case TSortStyle::ssShortDateEU: return kParsedDMY;
    case TSortStyle::ssShortDateUS: return kParsedMDY;
    case TSortStyle::ssDate:
    case TSortStyle::ssDateTime: return kParsedDateTime;
    default: return kParsedNumber;
  }
}

// The ordinal order of the two texts with ASCII letters upper-cased, from
// code unit From on.
Integer FoldedOrdinal(const String& A, const String& B, std::size_t From) {
  const std::size_t n = std::min(A.size(), B.size());
  for (std::size_t i = From; i < n; ++i) {
    const Char a = fw::AsciiUpper(A[i]), b = fw::AsciiUpper(B[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

Integer NoCaseOrdinal(const String& A, const String& B) {
  const Integer r = FoldedOrdinal(A, B, 0);
  return r != 0 ? r : Ordinal(A, B);
}

}  // namespace

class TVynStringGrid::TSortCache {
 public:
  // A text's key while one comparison works on it: the scratch keys, and
  // the kept keys of a column whose texts are of several kinds.
  struct TKey {
    // The first four code units, the first in the top bits, 0 past the end.
    std::uint64_t Head = 0;
    const String* Text = nullptr;
    double Value = 0;  // what Parsed says; 0 when the text did not convert
    std::uint32_t Length = 0;
    signed char Kind = -1, CheckBox = -1, Separators = -1;  // -1: not yet known
    unsigned char Parsed = kParsedNothing;
  };
  // The kept key of a column of texts alone, in 16 bytes: the head as
  // TKey's, and the text's address (below 2^48, as user space addresses
  // are on the 64-bit platforms this program builds for; Fits tells) with
  // its length, at most 0xFFFF, in the top 16 bits.
  struct TTextKey {
    std::uint64_t Head;
    std::uint64_t TextLength;
    const String& Text() const {
      return *reinterpret_cast<const String*>(static_cast<std::uintptr_t>(TextLength & kAddress));
    }
    std::uint64_t Length() const { return TextLength >> 48; }
    static constexpr std::uint64_t kAddress = (std::uint64_t{1} << 48) - 1;
    static bool Fits(const String& T) { return (reinterpret_cast<std::uintptr_t>(&T) & ~kAddress) == 0; }
  };
  // The kept key of a column of numbers, dates or times: the number or
  // date, 0 where the text did not convert.
  struct TValueKey {
    const String* Text;
    double Value;
  };
  // Where no comparison can detect another style than the one decided.
  enum TDecided : unsigned char { kMixed, kText, kNumbers, kDates, kTimes };

  static TKey KeyOf(const String& T) {
    TKey k;
    k.Text = &T;
    k.Length = static_cast<std::uint32_t>(T.size());
    for (std::size_t i = 0; i < 4; ++i)
      k.Head = (k.Head << 16) | (i < T.size() ? static_cast<std::uint16_t>(T[i]) : 0u);
    return k;
  }
  static TTextKey TextKeyOf(const String& T) {
    const TKey k = KeyOf(T);
    return {k.Head, reinterpret_cast<std::uintptr_t>(&T) | std::min<std::uint64_t>(T.size(), 0xFFFF) << 48};
  }
  // The ordinal order of the two keys' texts: -1, 0 or 1. Equal heads
  // decide by the lengths when one text ends within them.
  static Integer OrdinalOf(const TKey& A, const TKey& B) {
    if (A.Head != B.Head) return A.Head < B.Head ? -1 : 1;
    if (A.Length <= 4 || B.Length <= 4) return A.Length == B.Length ? 0 : (A.Length < B.Length ? -1 : 1);
    return Ordinal(*A.Text, *B.Text);
  }
  [[gnu::always_inline]] static Integer OrdinalOf(const TTextKey& A, const TTextKey& B) {
    if (A.Head != B.Head) return A.Head < B.Head ? -1 : 1;
    const std::uint64_t la = A.Length(), lb = B.Length();
    if (la <= 4 || lb <= 4) return la == lb ? 0 : (la < lb ? -1 : 1);
    return Ordinal(A.Text(), B.Text());
  }
  // ASCII letters upper-cased, then ordinally as they stand.
  static Integer NoCaseOf(const TKey& A, const TKey& B) {
    const std::uint64_t fa = FoldHead(A.Head), fb = FoldHead(B.Head);
    Integer r;
    if (fa != fb) r = fa < fb ? -1 : 1;
    else if (A.Length <= 4 || B.Length <= 4) r = A.Length == B.Length ? 0 : (A.Length < B.Length ? -1 : 1);
    else r = FoldedOrdinal(*A.Text, *B.Text, 4);
    return r != 0 ? r : OrdinalOf(A, B);
  }
  static Integer NoCaseOf(const TTextKey& A, const TTextKey& B) {
    const std::uint64_t fa = FoldHead(A.Head), fb = FoldHead(B.Head);
    const std::uint64_t la = A.Length(), lb = B.Length();
    Integer r;
    if (fa != fb) r = fa < fb ? -1 : 1;
    else if (la <= 4 || lb <= 4) r = la == lb ? 0 : (la < lb ? -1 : 1);
    else r = FoldedOrdinal(A.Text(), B.Text(), 4);
    return r != 0 ? r : OrdinalOf(A, B);
  }
  static bool IsNumber(TKey& K) {
    if (K.Kind < 0) K.Kind = IsNumberKind(*K.Text) ? 1 : 0;
    return K.Kind == 1;
  }
  // The key's number or date by Parse (one of kParsed...), converted once;
  // false when the text does not convert (V is then 0).
  static bool ValueOf(TKey& K, unsigned char Parse, double& V) {
    if ((K.Parsed & kParsedKind) != Parse) {
      double v = 0;
      bool ok = true;
      switch (Parse) {
        case kParsedNumber:
        case kParsedFinancial: ok = NumericValue(*K.Text, {}, {}, Parse == kParsedFinancial, v); break;
        case kParsedTime: v = DateValue(TSortStyle::ssTime, *K.Text); break;
        case kParsedDMY: v = DateValue(TSortStyle::ssShortDateEU, *K.Text); break;
        case kParsedMDY: v = DateValue(TSortStyle::ssShortDateUS, *K.Text); break;
        default: v = DateValue(TSortStyle::ssDateTime, *K.Text); break;
      }
      K.Value = ok ? v : 0;
      K.Parsed = static_cast<unsigned char>(Parse | (ok ? kConverted : 0));
    }
    V = K.Value;
    return (K.Parsed & kConverted) != 0;
  }
  static unsigned SeparatorsOfKey(TKey& K, const TFormatSettings& Fs) {
    if (K.Separators < 0) K.Separators = static_cast<signed char>(SeparatorsOf(*K.Text, Fs));
    return static_cast<unsigned>(K.Separators);
  }

  TSortCache(Integer Rows, Integer PivotRow)
      : rows_(Rows),
        pivotRow_(PivotRow),
        hi_(Rows - 1),
        dateSeparator_(FormatSettings().DateSeparator),
        timeSeparator_(FormatSettings().TimeSeparator) {}

  // The rows the sort compares (the pivot comes from among them), and the
  // column compared first, parsed now (-1: none). With DeferMoves the
  // store's rows stay where they are until TakeOrder: a swap exchanges two
  // entries of the order kept here, and every read of a row by position
  // goes through StoreRow.
  void Start(TVynStringGrid& G, Integer Left, Integer Right, Integer FirstCol, bool DeferMoves) {
    lo_ = std::max<Integer>(Left, 0);
    hi_ = std::min(Right, rows_ - 1);
    stale_ = keysChanged_ = true;
    if (DeferMoves && hi_ >= lo_) {
      order_.resize(static_cast<std::size_t>(hi_) + 1);
      std::iota(order_.begin(), order_.end(), 0);
    }
    if (FirstCol >= 0 && FirstCol < G.SortColSpan() && !G.IsIgnoredColumn(FirstCol)) Parse(G, FirstCol);
  }
  // The store row at position ARow while moves are deferred.
  Integer StoreRow(Integer ARow) const {
    return ARow >= 0 && static_cast<std::size_t>(ARow) < order_.size() ? order_[static_cast<std::size_t>(ARow)] : ARow;
  }
  // Exchanges two positions of the deferred order; false when moves are
  // not deferred or a row lies outside the order.
  bool DeferExchange(Integer A, Integer B) {
    const auto n = static_cast<Integer>(order_.size());
    if (A < 0 || B < 0 || A >= n || B >= n) return false;
    std::swap(order_[static_cast<std::size_t>(A)], order_[static_cast<std::size_t>(B)]);
    return true;
  }
  // The deferred order (position i holds store row Order[i]), which the
  // store is to take now; moves are made directly from here on. The keys
  // are let go first (a later comparison parses them again), so that the
  // store's move does not add to their memory.
  std::vector<Integer> TakeOrder() {
    if (!order_.empty()) {
      columns_ = {};
      stale_ = keysChanged_ = true;
    }
    return std::exchange(order_, {});
  }
  // The key of (ACol, ARow), or nil outside the rows sorted and the pivot.
  TKey* Find(TVynStringGrid& G, Integer ACol, Integer ARow, int Slot) {
    if (ACol < 0 || ACol >= G.SortColSpan()) return nullptr;
    const Integer p = Position(ARow);
    if (p < 0) return nullptr;
    TColumn& col = Column(ACol);
    if (!col.Parsed && ++col.Reached >= std::max<Integer>((hi_ - lo_ + 1) / 8, 1)) Parse(G, ACol);
    const auto i = static_cast<std::size_t>(p - lo_);
    if (col.Parsed && col.Decided == kMixed) return &col.Keys[i];
    TKey& k = scratch_[Slot];
    if (col.Parsed && col.Decided == kText) {
      // The text key holds the head, the address and the length (at most
      // 0xFFFF: the rules compare lengths only where one is at most 4).
      const TTextKey& t = col.Texts[i];
      k = TKey{};
      k.Head = t.Head;
      k.Text = &t.Text();
      k.Length = static_cast<std::uint32_t>(t.Length());
    } else {
      k = KeyOf(col.Parsed ? *col.Values[i].Text : G.CellsRef(ACol, StoreRow(p)));
    }
    if (col.Parsed && col.Basis == TSortStyle::ssAutomatic) {
      // What the column's decision found of every text.
      k.CheckBox = 0;
      k.Kind = col.Decided == kNumbers ? 1 : 0;
      if (col.Decided != kText) {
        k.Value = col.Values[i].Value;
        k.Parsed = static_cast<unsigned char>(ParseOf(col.Decided) | kConverted);
      }
    }
    return &k;
  }
  // The comparison of two rows in a column whose style was decided for the
  // comparisons' Basis style (no format changed it): true with R and the
  // texts' emptiness set, false when the column has no decided style.
  bool CompareDecided(Integer ACol, Integer ARow1, Integer ARow2, TSortStyle Basis, bool NoCase, Integer& R,
                      bool& Empty1, bool& Empty2) {
    if (ACol < 0 || static_cast<std::size_t>(ACol) >= columns_.size()) return false;
    const TColumn& col = columns_[static_cast<std::size_t>(ACol)];
    if (col.Decided == kMixed || col.Basis != Basis) return false;
    const Integer p1 = Position(ARow1), p2 = Position(ARow2);
    if (p1 < 0 || p2 < 0) return false;
    R = CompareKeys(col, static_cast<std::size_t>(p1 - lo_), static_cast<std::size_t>(p2 - lo_), NoCase, Empty1,
                    Empty2);
    return true;
  }

  // A handler may have run (a cell read afresh, a row moved in the store,
  // the pivot written): the settings the row comparisons hold are read
  // again before the next one.
  void MayHaveChanged() { stale_ = true; }
  // A comparison of two rows over the kept keys from column Col on (the
  // sort column, ties going on while Full): true with R where every column
  // it reached was decided, each counted in Compares as a cell comparison;
  // false with Col at the first column the cell comparison must take (the
  // ones before it counted).
  [[gnu::always_inline]] bool CompareLine(TVynStringGrid& G, Integer& Col, Integer ARow1, Integer ARow2, Integer& R) {
    // A format handler may give any column any style: its cells are compared one by one.
    if (G.OnGetFormat) return false;
    const TPlan& plan = Plan(G);
    const Integer p1 = Position(ARow1), p2 = Position(ARow2);
    if (p1 < 0 || p2 < 0 || Col < 0) return false;
    Integer compares = 0;
    bool decided = true;
    for (Integer c = Col;; ++c) {
      Integer r = 0;
      if (c >= plan.Span || !Step(plan.Columns[static_cast<std::size_t>(c)], p1, p2, plan.Descending, r)) {
        Col = c;
        decided = false;
        break;
      }
      compares += r != kIgnored;
      if (r == kIgnored) r = 0;
      if (r != 0 || !plan.Full || c > plan.Span - 2) {
        R = r;
        break;
      }
    }
    G.St().Compares += compares;
    return decided;
  }
  // The same by the index list from entry Depth on, each entry's
  // direction applied.
  [[gnu::always_inline]] bool CompareLineIndexed(TVynStringGrid& G, Integer& Depth, Integer ARow1, Integer ARow2,
                                                 Integer& R) {
    if (G.OnGetFormat) return false;
    const TPlan& plan = Plan(G);
    const Integer p1 = Position(ARow1), p2 = Position(ARow2);
    if (p1 < 0 || p2 < 0 || Depth < 0) return false;
    Integer compares = 0;
    bool decided = true;
    R = 0;
    for (auto d = static_cast<std::size_t>(Depth); d < plan.Indexes.size(); ++d) {
      const auto [col, descending] = plan.Indexes[d];
      Integer r = 0;
      if (col >= plan.Span || !Step(plan.Columns[static_cast<std::size_t>(col)], p1, p2, descending, r)) {
        Depth = static_cast<Integer>(d);
        decided = false;
        break;
      }
      compares += r != kIgnored;
      if (r == kIgnored) r = 0;
      if (r != 0 || !plan.Full) {
        R = descending ? -r : r;
        break;
      }
    }
    G.St().Compares += compares;
    return decided;
  }

  void Swap(Integer A, Integer B) {
    if (pivotSource_ == A) pivotSource_ = B;
    else if (pivotSource_ == B) pivotSource_ = A;
    const bool inA = A >= lo_ && A <= hi_, inB = B >= lo_ && B <= hi_;
    const auto a = static_cast<std::size_t>(A - lo_), b = static_cast<std::size_t>(B - lo_);
    for (TColumn& col : columns_) {
      if (!col.Parsed) continue;
      if (inA && inB) {
        if (!col.Texts.empty()) std::swap(col.Texts[a], col.Texts[b]);
        if (!col.Values.empty()) std::swap(col.Values[a], col.Values[b]);
        if (!col.Keys.empty()) std::swap(col.Keys[a], col.Keys[b]);
      } else if (inA || inB) {
        // A row from outside came in: the column is parsed afresh.
        col = TColumn{};
        stale_ = keysChanged_ = true;
      }
    }
  }
  void CopyPivot(Integer ARow) { pivotSource_ = ARow >= lo_ && ARow <= hi_ ? ARow : -1; }
  // The two rows are one (the pivot copy and the row it came from): every
  // style finds their cells equal, in every column.
  bool SameRow(Integer ARow1, Integer ARow2) const {
    const Integer p = Position(ARow1);
    return p >= 0 && p == Position(ARow2);
  }
  // The separator bits kept are those of the separators the sort began
  // with; a handler changing the locale's separators mid-sort makes the
  // comparisons test the texts afresh.
  bool KeepsSeparators(const TFormatSettings& Fs) const {
    return Fs.DateSeparator == dateSeparator_ && Fs.TimeSeparator == timeSeparator_;
  }

 private:
  // A parsed column holds one of: Texts (kText), Values (kNumbers, kDates,
  // kTimes) or Keys (kMixed), for rows lo_..hi_.
  struct TColumn {
    std::vector<TTextKey> Texts;
    std::vector<TValueKey> Values;
    std::vector<TKey> Keys;
    Integer Reached = 0;
    bool Parsed = false;
    TSortStyle Basis = TSortStyle::ssAutomatic;
    TDecided Decided = kMixed;
  };
  // What a row comparison reads of a column: its kept keys where its
  // style was decided for the comparisons' basis (else kMixed).
  struct TColumnView {
    const TTextKey* Texts = nullptr;
    const TValueKey* Values = nullptr;
    TDecided Decided = kMixed;
    bool Ignored = false;
  };
  // What a row comparison reads of the settings and the columns, read
  // again whenever a handler may have changed the one or a parse or a
  // reset the other.
  struct TPlan {
    bool Full = false, Descending = false, NoCase = false, IgnoreBlanks = false;
    TSortBlankPosition BlankPos = TSortBlankPosition::blFirst;
    TSortStyle Basis = TSortStyle::ssAutomatic;
    Integer Span = 0;
    bool AnyIgnored = false;
    std::vector<TColumnView> Columns;               // by column, Span of them
    std::vector<std::pair<Integer, bool>> Indexes;  // the index list: column, descending
  };
  // A Step's result for an ignored column, which is not counted.
  static constexpr Integer kIgnored = 2;
  static std::uint64_t FoldHead(std::uint64_t H) {
    std::uint64_t folded = 0;
    for (int shift = 48; shift >= 0; shift -= 16)
      folded = (folded << 16) | fw::AsciiUpper(static_cast<Char>((H >> shift) & 0xFFFF));
    return folded;
  }
  static unsigned char ParseOf(TDecided D) {
    return D == kNumbers ? kParsedNumber : D == kDates ? kParsedDateTime : D == kTimes ? kParsedTime : kParsedNothing;
  }
  static Integer CompareKeys(const TColumn& Col, std::size_t A, std::size_t B, bool NoCase, bool& EmptyA,
                             bool& EmptyB) {
    if (Col.Decided == kText) {
      const TTextKey &a = Col.Texts[A], &b = Col.Texts[B];
      EmptyA = a.Length() == 0;
      EmptyB = b.Length() == 0;
      return NoCase ? NoCaseOf(a, b) : OrdinalOf(a, b);
    }
    // Every text of a column of numbers, dates or times has a number in
    // front: none is empty. A text that does not convert counts as 0.
    EmptyA = EmptyB = false;
    return Sign(Col.Values[A].Value, Col.Values[B].Value);
  }
  // One column of a row comparison by positions P1 and P2: -1, 0 or 1 in
  // R (kIgnored for an ignored column); false when its keys cannot decide.
  // Inlined: the row comparisons' loop is the sort's inner loop.
  [[gnu::always_inline]] bool Step(const TColumnView& V, Integer P1, Integer P2, bool Descending, Integer& R) const {
    if (V.Ignored) {
      R = kIgnored;
      return true;
    }
    if (P1 == P2) {
      R = 0;
      return true;
    }
    const auto a = static_cast<std::size_t>(P1 - lo_), b = static_cast<std::size_t>(P2 - lo_);
    switch (V.Decided) {
      case kMixed: return false;
      case kText: {
        const TTextKey &ka = V.Texts[a], &kb = V.Texts[b];
        R = plan_.NoCase ? NoCaseOf(ka, kb) : OrdinalOf(ka, kb);
        if (plan_.IgnoreBlanks)
          R = PlaceBlanks(true, plan_.BlankPos, R, ka.Length() == 0, kb.Length() == 0, Descending);
        return true;
      }
      default:
        // Every text of a column of numbers, dates or times has a number
        // in front: none is empty.
        R = Sign(V.Values[a].Value, V.Values[b].Value);
        return true;
    }
  }
  const TPlan& Plan(TVynStringGrid& G) {
    if (stale_) Replan(G);
    return plan_;
  }
  void Replan(TVynStringGrid& G) {
    stale_ = false;
    TSortSettings& s = *G.St().FSortSettings;
    plan_.Full = s.Full();
    plan_.Descending = s.Direction() == TSortDirection::sdDescending;
    plan_.NoCase = s.IgnoreCase();
    plan_.IgnoreBlanks = s.IgnoreBlanks();
    plan_.BlankPos = s.BlankPos();
    const TSortStyle basis = s.AutoFormat() ? TSortStyle::ssAutomatic
                                            : (plan_.NoCase ? TSortStyle::ssAlphaNoCase : TSortStyle::ssAlphabetic);
    const Integer span = std::max<Integer>(G.SortColSpan(), 0);
    const bool anyIgnored = G.St().FIgnoreColumns->Count() > 0;
    plan_.Indexes.clear();
    for (Integer d = 0; d < G.St().FSortIndexes->Count(); ++d) {
      const Integer entry = G.St().FSortIndexes->Items(d);
      plan_.Indexes.emplace_back(entry & 0x7FFFFFFF, (static_cast<std::uint32_t>(entry) & 0x80000000u) != 0);
    }
    // The column views stay while the keys, the basis, the span and the
    // ignored columns (none before, none now) do.
    if (!keysChanged_ && basis == plan_.Basis && span == plan_.Span && !anyIgnored && !plan_.AnyIgnored) return;
    keysChanged_ = false;
    plan_.Basis = basis;
    plan_.Span = span;
    plan_.AnyIgnored = anyIgnored;
    plan_.Columns.assign(static_cast<std::size_t>(plan_.Span), TColumnView{});
    for (Integer c = 0; c < plan_.Span; ++c) {
      TColumnView& v = plan_.Columns[static_cast<std::size_t>(c)];
      v.Ignored = G.IsIgnoredColumn(c);
      if (static_cast<std::size_t>(c) >= columns_.size()) continue;
      const TColumn& col = columns_[static_cast<std::size_t>(c)];
      if (!col.Parsed || col.Basis != basis) continue;
      v.Decided = col.Decided;
      v.Texts = col.Texts.data();
      v.Values = col.Values.data();
    }
  }
  // Rows as the keys know them: the pivot copy is the row it came from;
  // -1 outside the rows sorted.
  Integer Position(Integer ARow) const {
    const Integer p = ARow == pivotRow_ ? pivotSource_ : ARow;
    return p >= lo_ && p <= hi_ ? p : -1;
  }
  TColumn& Column(Integer ACol) {
    if (columns_.size() <= static_cast<std::size_t>(ACol)) columns_.resize(static_cast<std::size_t>(ACol) + 1);
    return columns_[static_cast<std::size_t>(ACol)];
  }
  void Parse(TVynStringGrid& G, Integer ACol) {
    TColumn& col = Column(ACol);
    if (col.Parsed || hi_ < lo_) return;
    col.Parsed = true;
    stale_ = keysChanged_ = true;
    const auto n = static_cast<std::size_t>(hi_ - lo_ + 1);
    const bool automatic = G.St().FSortSettings->AutoFormat();
    col.Basis = automatic ? TSortStyle::ssAutomatic
                          : (G.St().FSortSettings->IgnoreCase() ? TSortStyle::ssAlphaNoCase : TSortStyle::ssAlphabetic);
    // A check box is a cell object, or any cell of column 0 by the mouse
    // settings: a column that never held objects has none elsewhere.
    const bool boxes = ACol == 0 || G.ColumnHadObjects(ACol);
    const auto isCheckBox = [&](Integer StoreRow) {
      const TCellType ct = boxes ? G.GetCellType(ACol, StoreRow) : TCellType::ctEmpty;
      return ct == TCellType::ctCheckBox || ct == TCellType::ctDataCheckBox || ct == TCellType::ctVirtCheckBox ||
             ct == TCellType::ctRowCheckBox;
    };
    // The texts are read in the store's order, each key placed at its
    // row's position: once swaps have shuffled the deferred order, reading
    // by position would jump all over the store.
    std::vector<Integer> positions;  // by store row; empty: each row where it stands
    for (std::size_t p = 0; p < order_.size() && positions.empty(); ++p)
      if (order_[p] != static_cast<Integer>(p)) {
        positions.resize(order_.size());
        for (std::size_t q = 0; q < order_.size(); ++q)
          positions[static_cast<std::size_t>(order_[q])] = static_cast<Integer>(q);
      }
    // F(index of the key, store row) for every row sorted; false stops.
    const auto eachRow = [&](auto F) {
      if (positions.empty()) {
        for (Integer r = lo_; r <= hi_; ++r)
          if (!F(static_cast<std::size_t>(r - lo_), r)) return;
        return;
      }
      for (std::size_t s = 0; s < positions.size(); ++s) {
        const Integer p = positions[s];
        if (p >= lo_ && p <= hi_ && !F(static_cast<std::size_t>(p - lo_), static_cast<Integer>(s))) return;
      }
    };
    const TFormatSettings& fs = FormatSettings();
    // One pass decides, from each text alone, what the detection would
    // find for any pair, and builds the keys of the one kind the texts read
    // so far leave possible (from the first text on, at most one is; the
    // keys of the kind ruled out are let go). Converted now: converting
    // each key when first compared would read the texts in the
    // comparisons' order, all over the store.
    bool numbers = automatic, texts = true, dates = automatic, times = automatic;
    eachRow([&](std::size_t i, Integer r) {
      const String& t = G.CellsRef(ACol, r);
      if (automatic) {
        if (isCheckBox(r)) numbers = texts = dates = times = false;
        const bool number = IsNumberKind(t);
        const unsigned s = SeparatorsOf(t, fs);
        numbers = numbers && number;
        texts = texts && !number && !(s & (kDatePlaced | kTimePlaced));
        dates = dates && !number && (s & kDatePlaced) && (s & kDateBetween);
        times = times && !number && !(s & kDatePlaced) && (s & kTimePlaced) && (s & kTimeBetween);
      }
      // A text whose address does not fit its key: every key is kept whole.
      texts = texts && TTextKey::Fits(t);
      if (!texts && !col.Texts.empty()) col.Texts = {};
      if (texts) {
        if (col.Texts.empty()) col.Texts.resize(n);
        col.Texts[i] = TextKeyOf(t);
      } else if (numbers || dates || times) {
        if (col.Values.empty()) col.Values.resize(n);
        col.Values[i] = {&t, numbers ? NumberOf(t) : DateValue(dates ? TSortStyle::ssDateTime : TSortStyle::ssTime, t)};
      } else {
        return false;
      }
      return true;
    });
    col.Decided = texts ? kText : numbers ? kNumbers : dates ? kDates : times ? kTimes : kMixed;
    if (col.Decided != kMixed) return;
    col.Texts = {};
    col.Values = {};
    col.Keys.resize(n);
    eachRow([&](std::size_t i, Integer r) {
      TKey& k = col.Keys[i];
      k = KeyOf(G.CellsRef(ACol, r));
      k.CheckBox = isCheckBox(r) ? 1 : 0;
      IsNumber(k);
      SeparatorsOfKey(k, fs);
      return true;
    });
  }

  Integer rows_;
  Integer pivotRow_;
  Integer lo_ = 0, hi_;
  Integer pivotSource_ = -1;
  Char dateSeparator_, timeSeparator_;
  bool stale_ = true, keysChanged_ = true;
  TPlan plan_;
  std::vector<TColumn> columns_;
  TKey scratch_[2];
  std::vector<Integer> order_;  // the deferred row order; empty: moves are made directly
};

bool TVynStringGrid::SortTextsAreStable() {
  return !OnGetDisplText && !OnGetDisplWideText && !OnCustomCompare && !OnRawCompare && !URLShowInText() &&
         !St().FGrouping->ShowGroupCount() && FMergeCount == 0 && !St().FSortSettings->SingleColumn() &&
         SortVirtualsAreOwn();
}

// ---- Cell and row comparison ---------------------------------------------------------------------------

Integer TVynStringGrid::CompareCells(Integer ACol, Integer ARow1, Integer ARow2, bool Descending) {
  ++St().Compares;
  const bool noCase = St().FSortSettings->IgnoreCase();
  const TSortStyle basis = St().FSortSettings->AutoFormat()
                               ? TSortStyle::ssAutomatic
                               : (noCase ? TSortStyle::ssAlphaNoCase : TSortStyle::ssAlphabetic);
  if (St().FSortCache && !OnGetFormat) {
    // The grid's own GetFormat (the kept keys imply it) only asks the
    // handler: without one the style is the basis. Comparing the pivot with
    // the row it came from reaches every column of a Full sort, and no
    // cell needs reading for that.
    if (St().FSortCache->SameRow(ARow1, ARow2)) return 0;
    Integer r = 0;
    bool empty1 = false, empty2 = false;
    if (St().FSortCache->CompareDecided(ACol, ARow1, ARow2, basis, noCase, r, empty1, empty2))
      return PlaceBlanks(St().FSortSettings->IgnoreBlanks(), St().FSortSettings->BlankPos(), r, empty1, empty2,
                         Descending);
  }
  if (St().FSortCache) St().FSortCache->MayHaveChanged();
  TSortStyle style = basis;
  String prefix, suffix;
  if (!St().FSortCache || OnGetFormat) GetFormat(ACol, style, prefix, suffix);
  if (St().FSortCache && St().FSortCache->SameRow(ARow1, ARow2)) return 0;
  if (St().FSortCache && OnGetFormat && style == basis && prefix.empty() && suffix.empty() &&
      St().FSortCache->KeepsSeparators(FormatSettings())) {
    Integer r = 0;
    bool empty1 = false, empty2 = false;
    // The textual style is the one IgnoreCase gives now (a handler may have
    // changed it) where the detection would choose it.
    const bool textNoCase = basis == TSortStyle::ssAutomatic ? St().FSortSettings->IgnoreCase() : noCase;
    if (St().FSortCache->CompareDecided(ACol, ARow1, ARow2, basis, textNoCase, r, empty1, empty2))
      return PlaceBlanks(St().FSortSettings->IgnoreBlanks(), St().FSortSettings->BlankPos(), r, empty1, empty2,
                         Descending);
  }
  TSortCache::TKey* k1 = St().FSortCache ? St().FSortCache->Find(*this, ACol, ARow1, 0) : nullptr;
  TSortCache::TKey* k2 = k1 ? St().FSortCache->Find(*this, ACol, ARow2, 1) : nullptr;
  if (!k2) k1 = nullptr;
  // Where the rows' cells are while the sort defers the store's moves.
  if (St().FSortCache) {
    ARow1 = St().FSortCache->StoreRow(ARow1);
    ARow2 = St().FSortCache->StoreRow(ARow2);
  }
  String own1, own2;
  if (!k1) {
    own1 = GetCell(ACol, ARow1);
    own2 = GetCell(ACol, ARow2);
  }
  const String& t1 = k1 ? *k1->Text : own1;
  const String& t2 = k1 ? *k2->Text : own2;
  const auto number1 = [&] { return k1 ? TSortCache::IsNumber(*k1) : IsNumberKind(t1); };
  const auto number2 = [&] { return k1 ? TSortCache::IsNumber(*k2) : IsNumberKind(t2); };
  const TSortStyle textual = St().FSortSettings->IgnoreCase() ? TSortStyle::ssAlphaNoCase : TSortStyle::ssAlphabetic;

  if (style == TSortStyle::ssAutomatic) {
    // A cell's graphic moves with its row and nothing replaces it during a
    // sort, so a kept cell looks its type up once.
    const auto isCheckBox = [&] {
      const TCellType ct = GetCellType(ACol, ARow1);
      return ct == TCellType::ctCheckBox || ct == TCellType::ctDataCheckBox || ct == TCellType::ctVirtCheckBox ||
             ct == TCellType::ctRowCheckBox;
    };
    bool checkBox;
    if (k1) {
      if (k1->CheckBox < 0) k1->CheckBox = isCheckBox() ? 1 : 0;
      checkBox = k1->CheckBox == 1;
    } else {
      checkBox = isCheckBox();
    }
    if (checkBox) {
      style = TSortStyle::ssCheckBox;
    } else if (number1()) {
      style = TSortStyle::ssNumeric;
    } else {
      // A date when the first text has the date separator between number
      // characters at position 2 or 3 and the other text has it too; else,
      // when the date separator does not stand there, a time by the same
      // test with the time separator.
      style = textual;
      const TFormatSettings& fs = FormatSettings();
      const auto separators = [&](TSortCache::TKey* k, const String& t) {
        if (!k || !St().FSortCache->KeepsSeparators(fs)) return SeparatorsOf(t, fs);
        return TSortCache::SeparatorsOfKey(*k, fs);
      };
      const unsigned s1 = separators(k1, t1);
      if (s1 & kDatePlaced) {
        if ((s1 & kDateBetween) && (separators(k2, t2) & kDatePresent))
          style = (s1 & kTimePresent) ? TSortStyle::ssDateTime : TSortStyle::ssDate;
      } else if ((s1 & kTimePlaced) && (s1 & kTimeBetween) && (separators(k2, t2) & kTimePresent)) {
        style = TSortStyle::ssTime;
      }
    }
  }
  if (style == TSortStyle::ssAlphaNumeric || style == TSortStyle::ssAlphaNumericNoCase) {
    if (number1() && number2()) style = TSortStyle::ssNumeric;
    else style = style == TSortStyle::ssAlphaNumeric ? TSortStyle::ssAlphabetic : TSortStyle::ssAlphaNoCase;
  }

  Integer r = 0;
  switch (style) {
    case TSortStyle::ssAlphabetic:
    case TSortStyle::ssAlphaCase:
    case TSortStyle::ssAutomatic: r = k1 ? TSortCache::OrdinalOf(*k1, *k2) : Ordinal(t1, t2); break;
    case TSortStyle::ssAlphaNoCase: r = k1 ? TSortCache::NoCaseOf(*k1, *k2) : NoCaseOrdinal(t1, t2); break;
    case TSortStyle::ssNumeric:
    case TSortStyle::ssFinancial: {
      // A text that does not convert counts as 0, as an empty cell does;
      // two such texts are equal.
      double v1 = 0, v2 = 0;
      const bool financial = style == TSortStyle::ssFinancial;
      const auto value = [&](TSortCache::TKey* k, const String& t, double& v) {
        if (!k || !prefix.empty() || !suffix.empty()) return NumericValue(t, prefix, suffix, financial, v);
        return TSortCache::ValueOf(*k, financial ? kParsedFinancial : kParsedNumber, v);
      };
      const bool ok1 = value(k1, t1, v1);
      const bool ok2 = value(k2, t2, v2);
      if (!ok1) v1 = 0;
      if (!ok2) v2 = 0;
      r = ok1 || ok2 ? Sign(v1, v2) : 0;
      break;
    }
    case TSortStyle::ssDate:
    case TSortStyle::ssDateTime:
    case TSortStyle::ssTime:
    case TSortStyle::ssShortDateEU:
    case TSortStyle::ssShortDateUS:
      if (k1) {
        double v1 = 0, v2 = 0;
        TSortCache::ValueOf(*k1, ParseOfStyle(style), v1);
        TSortCache::ValueOf(*k2, ParseOfStyle(style), v2);
        r = Sign(v1, v2);
      } else {
        r = Sign(DateValue(style, t1), DateValue(style, t2));
      }
      break;
    case TSortStyle::ssCustom: {
      Integer res = 0;
      if (OnCustomCompare) {
        if (St().FSortSettings->SortOnVirtualCells()) OnCustomCompare(this, t1, t2, res);
        else OnCustomCompare(this, GetCellsDirect(ACol, ARow1), GetCellsDirect(ACol, ARow2), res);
      }
      r = res;
      break;
    }
    case TSortStyle::ssAnsiAlphaCase: r = Sign(AnsiCompareStr(t1, t2), 0); break;
    case TSortStyle::ssAnsiAlphaNoCase: r = Sign(AnsiCompareText(t1, t2), 0); break;
    case TSortStyle::ssRaw: {
      Integer res = 0;
      if (OnRawCompare) OnRawCompare(this, ACol, ARow1, ARow2, res);
      r = res;
      break;
    }
    case TSortStyle::ssHTML: r = Ordinal(GetCellPlainText(ACol, ARow1), GetCellPlainText(ACol, ARow2)); break;
    case TSortStyle::ssImages: {
      const std::int64_t k1 = GetCellImageKey(ACol, ARow1), k2 = GetCellImageKey(ACol, ARow2);
      r = k2 < k1 ? 1 : (k1 == k2 ? 0 : -1);
      break;
    }
    case TSortStyle::ssCheckBox: {
      bool c1 = false, c2 = false;
      GetCheckBoxState(ACol, ARow1, c1);
      GetCheckBoxState(ACol, ARow2, c2);
      r = c1 && !c2 ? 1 : (c2 && !c1 ? -1 : 0);
      break;
    }
    case TSortStyle::ssAlphaNumeric:
    case TSortStyle::ssAlphaNumericNoCase: break;  // resolved above
  }

  return PlaceBlanks(St().FSortSettings->IgnoreBlanks(), St().FSortSettings->BlankPos(), r, t1.empty(), t2.empty(),
                     Descending);
}

Integer TVynStringGrid::CompareLine(Integer ACol, Integer ARow1, Integer ARow2) {
  // The kept keys decide as far as their columns' styles were decided;
  // the cells are compared one by one from the first column they cannot.
  Integer kept = 0;
  if (St().FSortCache && St().FSortCache->CompareLine(*this, ACol, ARow1, ARow2, kept)) return kept;
  const bool descending = St().FSortSettings->Direction() == TSortDirection::sdDescending;
  for (Integer c = ACol;; ++c) {
    const Integer r = IsIgnoredColumn(c) ? 0 : CompareCells(c, ARow1, ARow2, descending);
    if (r != 0 || !St().FSortSettings->Full() || c > SortColSpan() - 2) return r;
  }
}

Integer TVynStringGrid::CompareLineIndexed(Integer Depth, Integer ARow1, Integer ARow2) {
  Integer kept = 0;
  if (St().FSortCache && St().FSortCache->CompareLineIndexed(*this, Depth, ARow1, ARow2, kept)) return kept;
  for (Integer d = Depth; d < St().FSortIndexes->Count(); ++d) {
    const Integer entry = St().FSortIndexes->Items(d);
    const Integer col = entry & 0x7FFFFFFF;
    const bool descending = (static_cast<std::uint32_t>(entry) & 0x80000000u) != 0;
    const Integer r = IsIgnoredColumn(col) ? 0 : CompareCells(col, ARow1, ARow2, descending);
    if (r != 0 || !St().FSortSettings->Full()) return descending ? -r : r;
  }
  return 0;
}

// ---- Row swaps and the pivot copy ----------------------------------------------------------------------

void TVynStringGrid::SwapStoreRows(Integer ARow1, Integer ARow2) {
  // Two entries of the store's row order and of the heights exchanged:
  // nothing between the rows shifts and no text moves.
  if (ARow1 != ARow2) ExchangeRows(ARow1, ARow2);
}

void TVynStringGrid::PlaceSortedRows() {
  if (!St().FSortCache) return;
  const std::vector<Integer> order = St().FSortCache->TakeOrder();
  if (!order.empty()) PermuteRows(order);
}

void TVynStringGrid::SortSwapRows(Integer ARow1, Integer ARow2) {
  ++St().Swaps;
  const Integer n = St().FSortRowXRef->Count();
  if (ARow1 >= 0 && ARow2 >= 0 && ARow1 < n && ARow2 < n) {
    const Integer x = St().FSortRowXRef->Items(ARow1);
    St().FSortRowXRef->SetItems(ARow1, St().FSortRowXRef->Items(ARow2));
    St().FSortRowXRef->SetItems(ARow2, x);
  }
  if (St().FSortSettings->SingleColumn()) {
    // The stored texts and records themselves: the display text would write
    // its formatting into the store, and into a merged area's base cell.
    const Integer c = St().FSortSettings->Column();
    if (c < 0) return;
    const String t = GetCellsDirect(c, ARow1);
    TObject* o = GetObjectsDirect(c, ARow1);
    SetCellsDirect(c, ARow1, GetCellsDirect(c, ARow2));
    SetObjectsDirect(c, ARow1, GetObjectsDirect(c, ARow2));
    SetCellsDirect(c, ARow2, t);
    SetObjectsDirect(c, ARow2, o);
    return;
  }
  if (!St().FSortCache || !St().FSortCache->DeferExchange(ARow1, ARow2)) {
    PlaceSortedRows();
    SwapStoreRows(ARow1, ARow2);
    if (St().FSortCache) St().FSortCache->MayHaveChanged();
  }
  if (St().FSortCache) St().FSortCache->Swap(ARow1, ARow2);
  if (St().FMouseActions->DisjunctRowSelect() && St().FNavigation->MoveRowOnSort()) {
    const Integer r1 = RealRowIndex(ARow1), r2 = RealRowIndex(ARow2);
    const bool s1 = GetRowSelect(r1), s2 = GetRowSelect(r2);
    if (s1 != s2) {
      SetRowSelect(r1, s2);
      SetRowSelect(r2, s1);
    }
  }
  if (St().FShowModified->Enabled()) {
    const bool m1 = GetRowModified(ARow1), m2 = GetRowModified(ARow2);
    if (m1 != m2) {
      SetRowModified(ARow1, m2);
      SetRowModified(ARow2, m1);
    }
  }
  if (St().SortRow == ARow1) St().SortRow = ARow2;
  else if (St().SortRow == ARow2) St().SortRow = ARow1;
}

void TVynStringGrid::CopyPivotRow(Integer ARow) {
  const Integer p = St().FSortPivotRow, span = SortColSpan();
  if (St().FSortCache) {
    St().FSortCache->CopyPivot(ARow);
    ARow = St().FSortCache->StoreRow(ARow);
  }
  if (St().FSortCache && !OnGetFormat) {
    // Without a format handler (or a derived class's GetFormat) every
    // style reads the pivot's texts through
    // the kept keys, which find them in the row the pivot came from; only
    // the objects are asked of the pivot row itself (a check box's type and
    // state), so a column is copied only where either row holds one.
    for (Integer c = 0; c < span; ++c) {
      if (!ColumnHadObjects(c)) continue;
      TObject* o = GetObjectsDirect(c, ARow);
      if (!o && !GetObjectsDirect(c, p)) continue;
      SetCellsDirect(c, p, CellsRef(c, ARow));
      SetObjectsDirect(c, p, o);
      St().FSortCache->MayHaveChanged();
    }
    return;
  }
  if (OnGetDisplText || !SortVirtualsAreOwn()) {
    // Display texts come from a handler or a derived class's display
    // virtual: the pivot keeps the texts the comparisons would see (or the
    // stored ones without SortOnVirtualCells).
    for (Integer c = 0; c < span; ++c) {
      SetCellsDirect(c, p, St().FSortSettings->SortOnVirtualCells() ? GetCell(c, ARow) : GetCellsDirect(c, ARow));
      SetObjectsDirect(c, p, GetObjectsDirect(c, ARow));
    }
    return;
  }
  for (Integer c = 0; c < span; ++c) {
    SetCellsDirect(c, p, CellsRef(c, ARow));
    SetObjectsDirect(c, p, GetObjectsDirect(c, ARow));
  }
}

// ---- The quicksorts ------------------------------------------------------------------------------------
// Each partition recurses into its smaller side and loops over the larger,
// so the stack stays O(log n) deep whatever the column holds.

namespace {
// After a partition ended at I and J: sorts the smaller side now and leaves
// the larger one in Left..Right for the caller's loop.
template <class F>
void RecurseIntoSmaller(Integer& Left, Integer& Right, Integer I, Integer J, F Sort) {
  if (J - Left < Right - I) {
    if (Left < J) Sort(Left, J);
    Left = I;
  } else {
    if (I < Right) Sort(I, Right);
    Right = J;
  }
}
}  // namespace

void TVynStringGrid::QuickSortRows(Integer ACol, Integer Left, Integer Right) {
  while (Left < Right) {
    St().SortDir = St().FSortSettings->Direction() == TSortDirection::sdDescending ? -1 : 1;
    CopyPivotRow((Left + Right) / 2);
    const Integer p = St().FSortPivotRow;
    Integer i = Left, j = Right;
    do {
      while (CompareLine(ACol, p, i) == St().SortDir && i < Right) ++i;
      while (CompareLine(ACol, j, p) == St().SortDir && Left < j) --j;
      if (j >= i) {
        if (i != j && CompareLine(ACol, i, j) != 0) SortSwapRows(i, j);
        ++i;
        --j;
      }
    } while (j >= i);
    RecurseIntoSmaller(Left, Right, i, j, [&](Integer L, Integer R) { QuickSortRows(ACol, L, R); });
  }
}

void TVynStringGrid::QuickSortRowsIndexed(Integer ACol, Integer Left, Integer Right) {
  while (Left < Right) {
    CopyPivotRow((Left + Right) / 2);
    const Integer p = St().FSortPivotRow;
    Integer i = Left, j = Right;
    do {
      while (CompareLineIndexed(0, p, i) == 1 && i < Right) ++i;
      while (CompareLineIndexed(0, j, p) == 1 && Left < j) --j;
      if (j >= i) {
        if (i != j) SortSwapRows(i, j);
        ++i;
        --j;
      }
    } while (j >= i);
    RecurseIntoSmaller(Left, Right, i, j, [&](Integer L, Integer R) { QuickSortRowsIndexed(ACol, L, R); });
  }
}

void TVynStringGrid::QuickUnSortRows(Integer ACol, Integer Left, Integer Right) {
  while (Left < Right) {
    const Integer pivot = St().FUnSortRowXRef->Items((Left + Right) / 2);
    Integer i = Left, j = Right;
    do {
      while (St().FUnSortRowXRef->Items(i) < pivot) ++i;
      while (St().FUnSortRowXRef->Items(j) > pivot) --j;
      if (j >= i) {
        const Integer vi = St().FUnSortRowXRef->Items(i), vj = St().FUnSortRowXRef->Items(j);
        if (i != j && vi != vj) {
          SortSwapRows(i, j);
          St().FUnSortRowXRef->SetItems(i, vj);
          St().FUnSortRowXRef->SetItems(j, vi);
        }
        ++i;
        --j;
      }
    } while (j >= i);
    RecurseIntoSmaller(Left, Right, i, j, [&](Integer L, Integer R) { QuickUnSortRows(ACol, L, R); });
  }
}

// ---- One sort's preparation and restoration ------------------------------------------------------------

// Everything a sort changes around the rows it moves, put back by the
// destructor on every exit: the spare rows emptied with their references
// dropped, column 0 (NormalCellsOnly), TopRow (KeepScrollOnSort), the
// column span and the update lock.
class TSortScope {
 public:
  // FreeStale: stale records in the spare rows are freed (the group sort)
  // rather than dropped.
  TSortScope(TVynStringGrid& G, bool KeepColumn0, bool FreeStale) : g_(G) {
    if (g_.St().FSortRowXRef->Count() != g_.RowCount()) g_.InitSortXRef();
    if (KeepColumn0 && g_.St().FSortSettings->NormalCellsOnly() && g_.FixedCols() > 0)
      for (Integer r = 0; r < g_.RowCount(); ++r) column0_.push_back(g_.GetCellsDirect(0, r));
    topRow_ = g_.TopRow();
    g_.BeginUpdate();
    rows_ = g_.RowCount();
    g_.FNormalRowCount = rows_;
    if (rows_ < g_.St().FMaxRowCount - g_.NumHiddenRows()) {
      // Rows past the count may still hold what a larger count left.
      if (FreeStale) g_.FreeCellProperties(0, rows_, g_.AllColCount() - 1, rows_ + kSpareRows - 1);
      g_.ClearStoredRows(rows_, kSpareRows);
    }
    g_.St().FSortColSpan = g_.AllColCount();
    g_.St().FSortPivotRow = rows_ + 1;
    if (g_.SortTextsAreStable()) g_.St().FSortCache = new TVynStringGrid::TSortCache(rows_, g_.St().FSortPivotRow);
  }
  // The rows Left..Right are to be sorted, by FirstCol first (-1: by the
  // index list's first column). With Deferrable the store's rows may move
  // once at the end (PlaceSortedRows) where nothing could tell the
  // difference: no handler runs during the sort, no editor is open and no
  // row flag travels with the rows.
  void Sorting(Integer Left, Integer Right, Integer FirstCol, bool Deferrable = true) {
    if (!g_.St().FSortCache) return;
    if (FirstCol < 0 && g_.St().FSortIndexes->Count() > 0) FirstCol = g_.St().FSortIndexes->Items(0) & 0x7FFFFFFF;
    const bool defer = Deferrable && !g_.OnGetFormat && !g_.EditorMode() && !g_.St().FShowModified->Enabled() &&
                       !(g_.St().FMouseActions->DisjunctRowSelect() && g_.St().FNavigation->MoveRowOnSort());
    g_.St().FSortCache->Start(g_, Left, Right, FirstCol, defer);
  }
  ~TSortScope() {
    g_.PlaceSortedRows();
    delete g_.St().FSortCache;
    g_.St().FSortCache = nullptr;
    g_.St().FNilObjects = true;
    g_.St().FBlockCellChange = true;
    g_.ClearStoredRows(rows_, kSpareRows);
    g_.St().FNilObjects = false;
    g_.St().FBlockCellChange = false;
    g_.St().FSortColSpan = 0;
    g_.FNormalRowCount = g_.RowCount();
    for (Integer r = 0; r < static_cast<Integer>(column0_.size()) && r < g_.RowCount(); ++r)
      g_.SetCellsDirect(0, r, column0_[static_cast<std::size_t>(r)]);
    if (g_.St().FNavigation->KeepScrollOnSort()) g_.SetTopRow(topRow_);
    g_.EndUpdate();
  }
  TSortScope(const TSortScope&) = delete;
  TSortScope& operator=(const TSortScope&) = delete;
  Integer Rows() const { return rows_; }

 private:
  TVynStringGrid& g_;
  Integer rows_ = 0;
  Integer topRow_ = 0;
  std::vector<String> column0_;
};

// ---- Operations ----------------------------------------------------------------------------------------

void TVynStringGrid::InitSortXRef() {
  St().FSortRowXRef->Clear();
  for (Integer r = 0; r < RowCount(); ++r) St().FSortRowXRef->Add(r);
}

// The rows moved under a current cell that kept its index: it is set only
// when it is to change, so that no row change is reported for a row that
// stayed.
void TVynStringGrid::PlaceRowAfterSort(Integer ARow) {
  if (ARow >= 0 && ARow < RowCount() && ARow != Row()) SetRow(ARow);
}

void TVynStringGrid::QSort() {
  if (St().FSortSettings->Column() < 0) return;
  if (RowCount() != St().FSortRowXRef->Count()) InitSortXRef();
  St().FSortIndexes->Clear();
  const Integer oldRow = Row();
  {
    TSortScope scope(*this, true, false);
    St().SortRow = Row();
    scope.Sorting(FixedRows(), scope.Rows() - St().FFixedFooters - 1, St().FSortSettings->Column());
    QuickSortRows(St().FSortSettings->Column(), FixedRows(), scope.Rows() - St().FFixedFooters - 1);
    PlaceSortedRows();
    const bool entered = St().FEntered;
    St().FEntered = false;
    try {
      if (!St().FMouseActions->DisjunctRowSelect())
        PlaceRowAfterSort(St().FNavigation->MoveRowOnSort() ? St().SortRow : oldRow);
    } catch (...) {
      St().FEntered = entered;
      throw;
    }
    St().FEntered = entered;
    if (OnRowUpdate && !St().FNavigation->MoveRowOnSort()) OnRowUpdate(this, oldRow, Row());
  }
  if (St().FSearchFooter->Visible() && St().FSearchPanel) St().FSearchPanel->Invalidate();
}

void TVynStringGrid::QSortIndexed() {
  if (RowCount() != St().FSortRowXRef->Count()) InitSortXRef();
  if (St().FSortIndexes->Count() == 0) throw EVynGridError(u"No indexes specified for indexed sort");
  const Integer oldRow = Row();
  TSortScope scope(*this, true, false);
  St().SortRow = Row();
  scope.Sorting(FixedRows(), scope.Rows() - St().FFixedFooters - 1, -1);
  QuickSortRowsIndexed(0, FixedRows(), scope.Rows() - St().FFixedFooters - 1);
  PlaceSortedRows();
  const bool entered = St().FEntered;
  St().FEntered = false;
  try {
    PlaceRowAfterSort(St().FNavigation->MoveRowOnSort() ? St().SortRow : oldRow);
  } catch (...) {
    St().FEntered = entered;
    throw;
  }
  St().FEntered = entered;
}

void TVynStringGrid::QSortGroup() { DoQSortGroup(false); }
void TVynStringGrid::QSortGroupIndexed() { DoQSortGroup(true); }

void TVynStringGrid::DoQSortGroup(bool Indexed) {
  const Integer oldRow = Row();
  TSortScope scope(*this, true, true);
  St().SortRow = Row();
  const Integer last = scope.Rows() - St().FFixedFooters;
  // Node rows are read between the groups' sorts: their rows move at once.
  scope.Sorting(FixedRows(), last - 1, Indexed ? -1 : St().FSortSettings->Column(), false);
  Integer level = -1;
  for (Integer r = FixedRows(); r < last; ++r)
    if (IsNode(r)) level = std::max(level, GetNodeLevel(r));
  for (Integer d = FixedRows(); d < last; ++d) {
    if (!IsNode(d) || GetNodeState(d) || GetNodeLevel(d) != level) continue;
    const Integer span = GetNodeSpan(d);
    if (span - 1 <= 1) continue;
    if (Indexed) QuickSortRowsIndexed(0, d + 1, d + span - 1);
    else QuickSortRows(St().FSortSettings->Column(), d + 1, d + span - 1);
  }
  PlaceRowAfterSort(St().FNavigation->MoveRowOnSort() ? St().SortRow : oldRow);
}

void TVynStringGrid::QUnSort() {
  if (St().FSortRowXRef->Count() != RowCount()) {
    // Rows came or went since the record was made: nothing to undo.
    InitSortXRef();
    return;
  }
  St().FUnSortRowXRef->Clear();
  for (Integer r = 0; r < St().FSortRowXRef->Count(); ++r) St().FUnSortRowXRef->Add(St().FSortRowXRef->Items(r));
  TSortScope scope(*this, true, false);
  QuickUnSortRows(0, 0, RowCount() - 1);
}

void TVynStringGrid::Sort(Integer Column, TSortDirection Direction) {
  St().FSortSettings->SetColumn(Column);
  St().FSortSettings->SetDirection(Direction);
  QSort();
}

void TVynStringGrid::SortByColumn(Integer Col) {
  if (RowCount() <= 1) return;
  St().FSortSettings->SetColumn(Col);
  QSort();
}

void TVynStringGrid::QuickSort(Integer Col, Integer Left, Integer Right) {
  TSortScope scope(*this, false, false);
  scope.Sorting(Left, Right, Col);
  QuickSortRows(Col, Left, Right);
}

void TVynStringGrid::QuickSortIndexed(Integer Left, Integer Right) {
  TSortScope scope(*this, false, false);
  scope.Sorting(Left, Right, -1);
  QuickSortRowsIndexed(0, Left, Right);
}

bool TVynStringGrid::SortLine(Integer Col, Integer ARow1, Integer ARow2) {
  const bool descending = St().FSortSettings->Direction() == TSortDirection::sdDescending;
  // Ties go on to the last column, hidden ones included.
  const Integer span = St().FSortColSpan > 0 ? St().FSortColSpan : AllColCount();
  for (Integer c = Col; c < span; ++c) {
    const Integer d = CompareCells(c, ARow1, ARow2, descending);
    if (d == St().SortDir) {
      SortSwapRows(ARow1, ARow2);
      return true;
    }
    if (d != 0) return false;
  }
  return false;
}
