// Sorting of TVynStringGrid: the cell comparison with its format detection,
// the row comparisons, the quicksorts with a pivot copy in a spare row, the
// group sorts and the way back to the unsorted order.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "gridlib/core/VynGrid.h"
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
    case TUnicodeCategory::ucOtherNumber:
      return true;
    default:
      return false;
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
  kDatePresent = 1, kDatePlaced = 2, kDateBetween = 4,
  kTimePresent = 8, kTimePlaced = 16, kTimeBetween = 32
};

unsigned SeparatorBits(const String& T, Char Sep) {
  const auto at = T.find(Sep);
  if (at == String::npos) return 0;
  const Integer p = static_cast<Integer>(at) + 1;
  if (!(p > 1 && p < 4 && p < static_cast<Integer>(T.size()))) return kDatePresent;
  const bool between = IsNumberCategoryChar(T[static_cast<std::size_t>(p - 2)]) &&
                       IsNumberCategoryChar(T[static_cast<std::size_t>(p)]);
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

String UpperAscii(String S) {
  for (Char& c : S)
    if (c >= u'a' && c <= u'z') c = static_cast<Char>(c - (u'a' - u'A'));
  return S;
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

}  // namespace

// ---- Whether the sort's virtuals are the grid's own ------------------------------------------------
// A class derived from the grid may override GetDisplText, which every
// comparison's text passes through, GetFormat, which may choose any style
// (some reading the pivot row itself), GetCellType, or SortSwapRows, which
// moves the rows the kept keys follow. Such a grid's texts are read afresh
// and its pivot copied whole; a derived class that overrides none of them
// (every real program derives its own grid) sorts as the grid itself.
//
// C++ has no portable test for an override, so the test reads the virtual
// tables as the Itanium C++ ABI lays them out (GCC and Clang on Linux, the
// platforms this program builds for): a pointer to a virtual member holds
// its slot, and the object's table holds the function it resolves to there.
// The grid's own table is noted while its constructor runs, when every
// object is of this class.

#if defined(_MSC_VER)
#error "The sort's override test reads Itanium C++ ABI virtual tables"
#endif

namespace {

// The byte offset of a virtual member's slot in the primary virtual table,
// or -1 when the member is not virtual there.
template <class M>
std::ptrdiff_t VirtualSlot(M Member) {
  struct {
    std::ptrdiff_t ptr, adj;
  } rep;
  static_assert(sizeof(rep) == sizeof(Member));
  std::memcpy(&rep, &Member, sizeof rep);
#if defined(__arm__) || defined(__aarch64__)
  // ARM's variant keeps the virtual flag in the adjustment's low bit.
  return (rep.adj & 1) && (rep.adj >> 1) == 0 ? rep.ptr : -1;
#else
  return (rep.ptr & 1) && rep.adj == 0 ? rep.ptr - 1 : -1;
#endif
}

const char* VirtualTable(const void* Object) {
  const char* table = nullptr;
  std::memcpy(&table, Object, sizeof table);
  return table;
}

bool SameSlot(const char* A, const char* B, std::ptrdiff_t Slot) {
  if (Slot < 0) return false;
  void* fa = nullptr;
  void* fb = nullptr;
  std::memcpy(&fa, A + Slot, sizeof fa);
  std::memcpy(&fb, B + Slot, sizeof fb);
  return fa == fb;
}

std::atomic<const char*> gOwnTable{nullptr};

}  // namespace

void TVynStringGrid::NoteOwnVirtuals() { gOwnTable.store(VirtualTable(this), std::memory_order_relaxed); }

bool TVynStringGrid::SortVirtualsAreOwn() const {
  const char* own = gOwnTable.load(std::memory_order_relaxed);
  const char* mine = VirtualTable(this);
  if (mine == own) return true;
  static const std::ptrdiff_t slots[] = {
      VirtualSlot(&TVynStringGrid::GetDisplText), VirtualSlot(&TVynStringGrid::GetDisplWideText),
      VirtualSlot(&TVynStringGrid::GetFormat),    VirtualSlot(&TVynStringGrid::GetCellType),
      VirtualSlot(&TVynStringGrid::SortSwapRows),
  };
  return own &&
         std::all_of(std::begin(slots), std::end(slots), [&](std::ptrdiff_t s) { return SameSlot(own, mine, s); });
}

// ---- What a sort keeps of the cells -----------------------------------------------------------------
// While no handler, display rule or overridden display virtual can make a
// text differ from the stored one (or differ from one comparison to the
// next), each compared cell is looked up once per sort and kept by row
// position: a reference to the stored text (no copy; row exchanges move no
// text, so it stays on its text), its number kind and, in a column where a
// number was read, the number. A swap exchanges the two rows' entries, the
// pivot copy has its own. The comparisons, their count and order stay those
// of the texts read afresh.

class TVynStringGrid::TSortCache {
 public:
  struct TKey {
    const String* Text = nullptr;  // nil until the cell was looked up
    // The first two code units, 0 past the end: most ordinal comparisons
    // are decided here without reaching the stored text.
    char16_t Head[2] = {0, 0};
    signed char Kind = -1, NumOk = -1, CheckBox = -1, Separators = -1;
  };
  // The ordinal order of the two keys' texts: -1, 0 or 1.
  static Integer OrdinalOf(const TKey& A, const TKey& B) {
    if (A.Head[0] != B.Head[0]) return A.Head[0] < B.Head[0] ? -1 : 1;
    if (A.Head[1] != B.Head[1]) return A.Head[1] < B.Head[1] ? -1 : 1;
    return Ordinal(*A.Text, *B.Text);
  }
  // The entry of (ACol, ARow), or nil outside the rows and the pivot. A
  // column is kept once the comparisons have reached it as often as there
  // are rows; before that (the last columns of a Full sort, reached by
  // ties) each call looks the text up afresh into scratch entry Slot (0 or
  // 1, one per side of a comparison).
  TKey* Find(TVynStringGrid& G, Integer ACol, Integer ARow, int Slot) {
    if (ACol < 0 || ACol >= G.SortColSpan()) return nullptr;
    if (static_cast<Integer>(columns_.size()) <= ACol) {
      columns_.resize(static_cast<std::size_t>(ACol) + 1);
      pivot_.resize(static_cast<std::size_t>(ACol) + 1);
    }
    TKey* k = nullptr;
    if (ARow == G.FSortPivotRow) {
      k = &pivot_[static_cast<std::size_t>(ACol)].Key;
    } else {
      if (ARow < 0 || ARow >= rows_) return nullptr;
      TColumn& col = columns_[static_cast<std::size_t>(ACol)];
      if (!col.Kept && ++col.Reached < rows_) {
        k = &scratch_[Slot];
        *k = TKey{};
      } else {
        col.Kept = true;
        k = &col.Keys.At(ARow);
      }
    }
    if (!k->Text) {
      // The pivot's texts are those of the row it was copied from, which
      // the swaps may have moved since (pivotSource_ follows it).
      k->Text = &G.CellsRef(ACol, ARow == G.FSortPivotRow && pivotSource_ >= 0 ? pivotSource_ : ARow);
      for (std::size_t i = 0; i < 2 && i < k->Text->size(); ++i) k->Head[i] = (*k->Text)[i];
    }
    return k;
  }
  // The number kept for (ACol, ARow), whose entry Find gave; it means
  // something once the entry's NumOk is set.
  double& Number(Integer ACol, Integer ARow, const TKey& K) {
    if (&K == &pivot_[static_cast<std::size_t>(ACol)].Key) return pivot_[static_cast<std::size_t>(ACol)].Num;
    if (&K == &scratch_[0] || &K == &scratch_[1]) return scratchNum_[&K - scratch_];
    return columns_[static_cast<std::size_t>(ACol)].Nums.At(ARow);
  }
  void Swap(Integer A, Integer B) {
    if (A < 0 || B < 0 || A >= rows_ || B >= rows_) return;
    if (pivotSource_ == A) pivotSource_ = B;
    else if (pivotSource_ == B) pivotSource_ = A;
    for (TColumn& col : columns_) {
      TKey* ka = col.Keys.Peek(A);
      TKey* kb = col.Keys.Peek(B);
      // A missing chunk holds entries never looked up: nothing to exchange
      // with an entry that was not looked up either.
      if (!(ka && ka->Text) && !(kb && kb->Text)) continue;
      if (!ka) ka = &col.Keys.At(A);
      if (!kb) kb = &col.Keys.At(B);
      std::swap(*ka, *kb);
      if (ka->NumOk < 0 && kb->NumOk < 0) continue;
      double* na = ka->NumOk >= 0 || col.Nums.Peek(A) ? &col.Nums.At(A) : nullptr;
      double* nb = kb->NumOk >= 0 || col.Nums.Peek(B) ? &col.Nums.At(B) : nullptr;
      if (na && nb) std::swap(*na, *nb);
      else if (na) *na = col.Nums.Peek(B) ? *col.Nums.Peek(B) : 0;
      else if (nb) *nb = col.Nums.Peek(A) ? *col.Nums.Peek(A) : 0;
    }
  }
  // The pivot copies the entries its row has; the others load from the
  // copied row when asked.
  void CopyPivot(Integer ARow) {
    const bool inside = ARow >= 0 && ARow < rows_;
    pivotSource_ = inside ? ARow : -1;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      TColumn& col = columns_[c];
      const TKey* k = inside ? col.Keys.Peek(ARow) : nullptr;
      const double* n = inside ? col.Nums.Peek(ARow) : nullptr;
      pivot_[c].Key = k ? *k : TKey{};
      pivot_[c].Num = n ? *n : 0;
    }
  }
  // The separator bits kept are those of the separators the sort began
  // with; a handler changing the locale's separators mid-sort makes the
  // comparisons test the texts afresh.
  bool KeepsSeparators(const TFormatSettings& Fs) const {
    return Fs.DateSeparator == dateSeparator_ && Fs.TimeSeparator == timeSeparator_;
  }
  static bool IsNumber(TKey& K) {
    if (K.Kind < 0) K.Kind = IsNumberKind(*K.Text) ? 1 : 0;
    return K.Kind == 1;
  }
  explicit TSortCache(Integer Rows)
      : rows_(Rows), dateSeparator_(FormatSettings().DateSeparator), timeSeparator_(FormatSettings().TimeSeparator) {}

 private:
  // Entries by row in chunks made when a row of theirs is first reached,
  // so a column the comparisons reach for a few rows only (the last ones
  // of a Full sort) costs those rows' chunks, and the numbers only the
  // chunks where a number was read.
  template <class T>
  class TChunked {
   public:
    T& At(Integer Row) {
      const auto c = static_cast<std::size_t>(Row) >> kShift;
      if (c >= chunks_.size()) chunks_.resize(c + 1);
      if (!chunks_[c]) chunks_[c] = std::make_unique<T[]>(kChunk);
      return chunks_[c][static_cast<std::size_t>(Row) & (kChunk - 1)];
    }
    T* Peek(Integer Row) {
      const auto c = static_cast<std::size_t>(Row) >> kShift;
      return c < chunks_.size() && chunks_[c] ? &chunks_[c][static_cast<std::size_t>(Row) & (kChunk - 1)] : nullptr;
    }

   private:
    static constexpr int kShift = 10;
    static constexpr std::size_t kChunk = std::size_t{1} << kShift;
    std::vector<std::unique_ptr<T[]>> chunks_;
  };
  struct TColumn {
    TChunked<TKey> Keys;
    TChunked<double> Nums;
    Integer Reached = 0;
    bool Kept = false;
  };
  struct TPivot {
    TKey Key;
    double Num = 0;
  };
  Integer rows_;
  Integer pivotSource_ = -1;
  Char dateSeparator_, timeSeparator_;
  std::vector<TColumn> columns_;
  std::vector<TPivot> pivot_;
  TKey scratch_[2];
  double scratchNum_[2] = {0, 0};
};

bool TVynStringGrid::SortTextsAreStable() {
  return !OnGetDisplText && !OnGetDisplWideText && !OnCustomCompare && !OnRawCompare && !URLShowInText() &&
         !FGrouping->ShowGroupCount() && FMergeCount == 0 && !FSortSettings->SingleColumn() &&
         SortVirtualsAreOwn();
}

// ---- Cell and row comparison ---------------------------------------------------------------------------

Integer TVynStringGrid::CompareCells(Integer ACol, Integer ARow1, Integer ARow2, bool Descending) {
  ++Compares;
  TSortStyle style = FSortSettings->AutoFormat()
                         ? TSortStyle::ssAutomatic
                         : (FSortSettings->IgnoreCase() ? TSortStyle::ssAlphaNoCase : TSortStyle::ssAlphabetic);
  String prefix, suffix;
  GetFormat(ACol, style, prefix, suffix);
  TSortCache::TKey* k1 = FSortCache ? FSortCache->Find(*this, ACol, ARow1, 0) : nullptr;
  TSortCache::TKey* k2 = k1 ? FSortCache->Find(*this, ACol, ARow2, 1) : nullptr;
  if (!k2) k1 = nullptr;
  String own1, own2;
  if (!k1) {
    own1 = GetCell(ACol, ARow1);
    own2 = GetCell(ACol, ARow2);
  }
  const String& t1 = k1 ? *k1->Text : own1;
  const String& t2 = k1 ? *k2->Text : own2;
  const auto number1 = [&] { return k1 ? TSortCache::IsNumber(*k1) : IsNumberKind(t1); };
  const auto number2 = [&] { return k1 ? TSortCache::IsNumber(*k2) : IsNumberKind(t2); };
  const TSortStyle textual = FSortSettings->IgnoreCase() ? TSortStyle::ssAlphaNoCase : TSortStyle::ssAlphabetic;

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
        if (!k || !FSortCache->KeepsSeparators(fs)) return SeparatorsOf(t, fs);
        if (k->Separators < 0) k->Separators = static_cast<signed char>(SeparatorsOf(t, fs));
        return static_cast<unsigned>(k->Separators);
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
    case TSortStyle::ssAutomatic:
      r = k1 ? TSortCache::OrdinalOf(*k1, *k2) : Ordinal(t1, t2);
      break;
    case TSortStyle::ssAlphaNoCase:
      r = Ordinal(UpperAscii(t1), UpperAscii(t2));
      if (r == 0) r = Ordinal(t1, t2);
      break;
    case TSortStyle::ssNumeric:
    case TSortStyle::ssFinancial: {
      // A text that does not convert counts as 0, as an empty cell does;
      // two such texts are equal.
      double v1 = 0, v2 = 0;
      const bool financial = style == TSortStyle::ssFinancial;
      const auto value = [&](TSortCache::TKey* k, Integer row, const String& t, double& v) {
        if (!k || financial || !prefix.empty() || !suffix.empty()) return NumericValue(t, prefix, suffix, financial, v);
        double& kept = FSortCache->Number(ACol, row, *k);
        if (k->NumOk < 0) k->NumOk = NumericValue(t, prefix, suffix, false, kept) ? 1 : 0;
        v = kept;
        return k->NumOk == 1;
      };
      const bool ok1 = value(k1, ARow1, t1, v1);
      const bool ok2 = value(k2, ARow2, t2, v2);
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
      r = Sign(DateValue(style, t1), DateValue(style, t2));
      break;
    case TSortStyle::ssCustom: {
      Integer res = 0;
      if (OnCustomCompare) {
        if (FSortSettings->SortOnVirtualCells()) OnCustomCompare(this, t1, t2, res);
        else OnCustomCompare(this, GetCellsDirect(ACol, ARow1), GetCellsDirect(ACol, ARow2), res);
      }
      r = res;
      break;
    }
    case TSortStyle::ssAnsiAlphaCase:
      r = Sign(AnsiCompareStr(t1, t2), 0);
      break;
    case TSortStyle::ssAnsiAlphaNoCase:
      r = Sign(AnsiCompareText(t1, t2), 0);
      break;
    case TSortStyle::ssRaw: {
      Integer res = 0;
      if (OnRawCompare) OnRawCompare(this, ACol, ARow1, ARow2, res);
      r = res;
      break;
    }
    case TSortStyle::ssHTML:
      r = Ordinal(GetCellPlainText(ACol, ARow1), GetCellPlainText(ACol, ARow2));
      break;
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
    case TSortStyle::ssAlphaNumericNoCase:
      break;  // resolved above
  }

  if (FSortSettings->IgnoreBlanks() && t1.empty() != t2.empty()) {
    const Integer first = FSortSettings->BlankPos() == TSortBlankPosition::blFirst ? -1 : 1;
    r = t1.empty() ? first : -first;
    if (Descending) r = -r;
  }
  return r;
}

Integer TVynStringGrid::CompareLine(Integer ACol, Integer ARow1, Integer ARow2) {
  const bool descending = FSortSettings->Direction() == TSortDirection::sdDescending;
  for (Integer c = ACol;; ++c) {
    const Integer r = IsIgnoredColumn(c) ? 0 : CompareCells(c, ARow1, ARow2, descending);
    if (r != 0 || !FSortSettings->Full() || c > SortColSpan() - 2) return r;
  }
}

Integer TVynStringGrid::CompareLineIndexed(Integer Depth, Integer ARow1, Integer ARow2) {
  for (Integer d = Depth; d < FSortIndexes->Count(); ++d) {
    const Integer entry = FSortIndexes->Items(d);
    const Integer col = entry & 0x7FFFFFFF;
    const bool descending = (static_cast<std::uint32_t>(entry) & 0x80000000u) != 0;
    const Integer r = IsIgnoredColumn(col) ? 0 : CompareCells(col, ARow1, ARow2, descending);
    if (r != 0 || !FSortSettings->Full()) return descending ? -r : r;
  }
  return 0;
}

// ---- Row swaps and the pivot copy ----------------------------------------------------------------------

void TVynStringGrid::SwapStoreRows(Integer ARow1, Integer ARow2) {
  // Two entries of the store's row order and of the heights exchanged:
  // nothing between the rows shifts and no text moves.
  if (ARow1 != ARow2) ExchangeRows(ARow1, ARow2);
}

void TVynStringGrid::SortSwapRows(Integer ARow1, Integer ARow2) {
  ++Swaps;
  const Integer n = FSortRowXRef->Count();
  if (ARow1 >= 0 && ARow2 >= 0 && ARow1 < n && ARow2 < n) {
    const Integer x = FSortRowXRef->Items(ARow1);
    FSortRowXRef->SetItems(ARow1, FSortRowXRef->Items(ARow2));
    FSortRowXRef->SetItems(ARow2, x);
  }
  if (FSortSettings->SingleColumn()) {
    // The stored texts and records themselves: the display text would write
    // its formatting into the store, and into a merged area's base cell.
    const Integer c = FSortSettings->Column();
    if (c < 0) return;
    const String t = GetCellsDirect(c, ARow1);
    TObject* o = GetObjectsDirect(c, ARow1);
    SetCellsDirect(c, ARow1, GetCellsDirect(c, ARow2));
    SetObjectsDirect(c, ARow1, GetObjectsDirect(c, ARow2));
    SetCellsDirect(c, ARow2, t);
    SetObjectsDirect(c, ARow2, o);
    return;
  }
  SwapStoreRows(ARow1, ARow2);
  if (FSortCache) FSortCache->Swap(ARow1, ARow2);
  if (FMouseActions->DisjunctRowSelect() && FNavigation->MoveRowOnSort()) {
    const Integer r1 = RealRowIndex(ARow1), r2 = RealRowIndex(ARow2);
    const bool s1 = GetRowSelect(r1), s2 = GetRowSelect(r2);
    if (s1 != s2) {
      SetRowSelect(r1, s2);
      SetRowSelect(r2, s1);
    }
  }
  if (FShowModified->Enabled()) {
    const bool m1 = GetRowModified(ARow1), m2 = GetRowModified(ARow2);
    if (m1 != m2) {
      SetRowModified(ARow1, m2);
      SetRowModified(ARow2, m1);
    }
  }
  if (SortRow == ARow1) SortRow = ARow2;
  else if (SortRow == ARow2) SortRow = ARow1;
}

void TVynStringGrid::CopyPivotRow(Integer ARow) {
  const Integer p = FSortPivotRow, span = SortColSpan();
  if (FSortCache) FSortCache->CopyPivot(ARow);
  if (FSortCache && !OnGetFormat && SortVirtualsAreOwn()) {
    // Without a format handler (or a derived class's GetFormat) every
    // style reads the pivot's texts through
    // the kept keys, which find them in the row the pivot came from; only
    // the objects are asked of the pivot row itself (a check box's type and
    // state), so a column is copied only where either row holds one.
    for (Integer c = 0; c < span; ++c) {
      TObject* o = GetObjectsDirect(c, ARow);
      if (!o && !GetObjectsDirect(c, p)) continue;
      SetCellsDirect(c, p, CellsRef(c, ARow));
      SetObjectsDirect(c, p, o);
    }
    return;
  }
  if (OnGetDisplText || !SortVirtualsAreOwn()) {
    // Display texts come from a handler or a derived class's display
    // virtual: the pivot keeps the texts the comparisons would see (or the
    // stored ones without SortOnVirtualCells).
    for (Integer c = 0; c < span; ++c) {
      SetCellsDirect(c, p, FSortSettings->SortOnVirtualCells() ? GetCell(c, ARow) : GetCellsDirect(c, ARow));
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
    SortDir = FSortSettings->Direction() == TSortDirection::sdDescending ? -1 : 1;
    CopyPivotRow((Left + Right) / 2);
    const Integer p = FSortPivotRow;
    Integer i = Left, j = Right;
    do {
      while (CompareLine(ACol, p, i) == SortDir && i < Right) ++i;
      while (CompareLine(ACol, j, p) == SortDir && Left < j) --j;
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
    const Integer p = FSortPivotRow;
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
    const Integer pivot = FUnSortRowXRef->Items((Left + Right) / 2);
    Integer i = Left, j = Right;
    do {
      while (FUnSortRowXRef->Items(i) < pivot) ++i;
      while (FUnSortRowXRef->Items(j) > pivot) --j;
      if (j >= i) {
        const Integer vi = FUnSortRowXRef->Items(i), vj = FUnSortRowXRef->Items(j);
        if (i != j && vi != vj) {
          SortSwapRows(i, j);
          FUnSortRowXRef->SetItems(i, vj);
          FUnSortRowXRef->SetItems(j, vi);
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
class TVynStringGrid::TSortScope {
 public:
  // FreeStale: stale records in the spare rows are freed (the group sort)
  // rather than dropped.
  TSortScope(TVynStringGrid& G, bool KeepColumn0, bool FreeStale) : g_(G) {
    if (g_.FSortRowXRef->Count() != g_.RowCount()) g_.InitSortXRef();
    if (KeepColumn0 && g_.FSortSettings->NormalCellsOnly() && g_.FixedCols() > 0)
      for (Integer r = 0; r < g_.RowCount(); ++r) column0_.push_back(g_.GetCellsDirect(0, r));
    topRow_ = g_.TopRow();
    g_.BeginUpdate();
    rows_ = g_.RowCount();
    g_.FNormalRowCount = rows_;
    if (rows_ < g_.FMaxRowCount - g_.NumHiddenRows()) {
      // Rows past the count may still hold what a larger count left.
      if (FreeStale) g_.FreeCellProperties(0, rows_, g_.AllColCount() - 1, rows_ + kSpareRows - 1);
      g_.ClearStoredRows(rows_, kSpareRows);
    }
    g_.FSortColSpan = g_.AllColCount();
    g_.FSortPivotRow = rows_ + 1;
    if (g_.SortTextsAreStable()) g_.FSortCache = new TSortCache(rows_);
  }
  ~TSortScope() {
    delete g_.FSortCache;
    g_.FSortCache = nullptr;
    g_.FNilObjects = true;
    g_.FBlockCellChange = true;
    g_.ClearStoredRows(rows_, kSpareRows);
    g_.FNilObjects = false;
    g_.FBlockCellChange = false;
    g_.FSortColSpan = 0;
    g_.FNormalRowCount = g_.RowCount();
    for (Integer r = 0; r < static_cast<Integer>(column0_.size()) && r < g_.RowCount(); ++r)
      g_.SetCellsDirect(0, r, column0_[static_cast<std::size_t>(r)]);
    if (g_.FNavigation->KeepScrollOnSort()) g_.SetTopRow(topRow_);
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
  FSortRowXRef->Clear();
  for (Integer r = 0; r < RowCount(); ++r) FSortRowXRef->Add(r);
}

// The rows moved under a current cell that kept its index: it is set only
// when it is to change, so that no row change is reported for a row that
// stayed.
void TVynStringGrid::PlaceRowAfterSort(Integer ARow) {
  if (ARow >= 0 && ARow < RowCount() && ARow != Row()) SetRow(ARow);
}

void TVynStringGrid::QSort() {
  if (FSortSettings->Column() < 0) return;
  if (RowCount() != FSortRowXRef->Count()) InitSortXRef();
  FSortIndexes->Clear();
  const Integer oldRow = Row();
  {
    TSortScope scope(*this, true, false);
    SortRow = Row();
    QuickSortRows(FSortSettings->Column(), FixedRows(), scope.Rows() - FFixedFooters - 1);
    const bool entered = FEntered;
    FEntered = false;
    try {
      if (!FMouseActions->DisjunctRowSelect()) PlaceRowAfterSort(FNavigation->MoveRowOnSort() ? SortRow : oldRow);
    } catch (...) {
      FEntered = entered;
      throw;
    }
    FEntered = entered;
    if (OnRowUpdate && !FNavigation->MoveRowOnSort()) OnRowUpdate(this, oldRow, Row());
  }
  if (FSearchFooter->Visible() && FSearchPanel) FSearchPanel->Invalidate();
}

void TVynStringGrid::QSortIndexed() {
  if (RowCount() != FSortRowXRef->Count()) InitSortXRef();
  if (FSortIndexes->Count() == 0) throw EVynGridError(u"No indexes specified for indexed sort");
  const Integer oldRow = Row();
  TSortScope scope(*this, true, false);
  SortRow = Row();
  QuickSortRowsIndexed(0, FixedRows(), scope.Rows() - FFixedFooters - 1);
  const bool entered = FEntered;
  FEntered = false;
  try {
    PlaceRowAfterSort(FNavigation->MoveRowOnSort() ? SortRow : oldRow);
  } catch (...) {
    FEntered = entered;
    throw;
  }
  FEntered = entered;
}

void TVynStringGrid::QSortGroup() { DoQSortGroup(false); }
void TVynStringGrid::QSortGroupIndexed() { DoQSortGroup(true); }

void TVynStringGrid::DoQSortGroup(bool Indexed) {
  const Integer oldRow = Row();
  TSortScope scope(*this, true, true);
  SortRow = Row();
  const Integer last = scope.Rows() - FFixedFooters;
  Integer level = -1;
  for (Integer r = FixedRows(); r < last; ++r)
    if (IsNode(r)) level = std::max(level, GetNodeLevel(r));
  for (Integer d = FixedRows(); d < last; ++d) {
    if (!IsNode(d) || GetNodeState(d) || GetNodeLevel(d) != level) continue;
    const Integer span = GetNodeSpan(d);
    if (span - 1 <= 1) continue;
    if (Indexed) QuickSortRowsIndexed(0, d + 1, d + span - 1);
    else QuickSortRows(FSortSettings->Column(), d + 1, d + span - 1);
  }
  PlaceRowAfterSort(FNavigation->MoveRowOnSort() ? SortRow : oldRow);
}

void TVynStringGrid::QUnSort() {
  if (FSortRowXRef->Count() != RowCount()) {
    // Rows came or went since the record was made: nothing to undo.
    InitSortXRef();
    return;
  }
  FUnSortRowXRef->Clear();
  for (Integer r = 0; r < FSortRowXRef->Count(); ++r) FUnSortRowXRef->Add(FSortRowXRef->Items(r));
  TSortScope scope(*this, true, false);
  QuickUnSortRows(0, 0, RowCount() - 1);
}

void TVynStringGrid::Sort(Integer Column, TSortDirection Direction) {
  FSortSettings->SetColumn(Column);
  FSortSettings->SetDirection(Direction);
  QSort();
}

void TVynStringGrid::SortByColumn(Integer Col) {
  if (RowCount() <= 1) return;
  FSortSettings->SetColumn(Col);
  QSort();
}

void TVynStringGrid::QuickSort(Integer Col, Integer Left, Integer Right) {
  TSortScope scope(*this, false, false);
  QuickSortRows(Col, Left, Right);
}

void TVynStringGrid::QuickSortIndexed(Integer Left, Integer Right) {
  TSortScope scope(*this, false, false);
  QuickSortRowsIndexed(0, Left, Right);
}

bool TVynStringGrid::SortLine(Integer Col, Integer ARow1, Integer ARow2) {
  const bool descending = FSortSettings->Direction() == TSortDirection::sdDescending;
  // Ties go on to the last column, hidden ones included.
  const Integer span = FSortColSpan > 0 ? FSortColSpan : AllColCount();
  for (Integer c = Col; c < span; ++c) {
    const Integer d = CompareCells(c, ARow1, ARow2, descending);
    if (d == SortDir) {
      SortSwapRows(ARow1, ARow2);
      return true;
    }
    if (d != 0) return false;
  }
  return false;
}
