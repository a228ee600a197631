// Index definitions of client data sets, and the key comparisons and sorts
// their orders are made with.
#include <algorithm>

#include "platform/core/AsciiCase.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/db/ClientStore.h"
#include "platform/db/DBClient.h"
#include "platform/db/DBConsts.h"

IMPLEMENT_ENUM_INFO(TIndexOption, u"ixPrimary", u"ixUnique", u"ixDescending", u"ixCaseInsensitive", u"ixExpression",
                    u"ixNonMaintained")

namespace {
constexpr const char16_t* SDuplicateIndexName = u"Duplicate index name '%s'";
constexpr const char16_t* SIndexNotFound = u"Index '%s' not found";
constexpr const char16_t* SNoIndexForFields = u"No index for fields '%s'";

// True when both lists hold the same number of names and each pair matches case-insensitively in
// order. A list of A then B equals one of a then b, but not one of B then A.
bool SameFieldLists(const String& a, const String& b) {
  auto x = SplitNameList(a), y = SplitNameList(b);
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i)
    if (!SameText(x[i], y[i])) return false;
  return true;
}

// True when fields is a non-empty leading run of def's names, compared case-insensitively. For def
// A;B;C, the lists A and A;B match, while B and an empty list do not.
bool StartsWithFieldList(const String& def, const String& fields) {
  auto x = SplitNameList(def), y = SplitNameList(fields);
  if (y.empty() || y.size() > x.size()) return false;
  for (std::size_t i = 0; i < y.size(); ++i)
    if (!SameText(x[i], y[i])) return false;
  return true;
}
}  // namespace

// ---- TIndexDef ---------------------------------------------------------------------------

static void PublishIndexDef(TClassInfo& ci) {
  TClassBuilder<TIndexDef> b(ci);
  b.Property(u"Name", &TIndexDef::Name, &TIndexDef::SetName);
  b.Property(u"CaseInsFields", &TIndexDef::CaseInsFields, &TIndexDef::SetCaseInsFields);
  b.Property(u"DescFields", &TIndexDef::DescFields, &TIndexDef::SetDescFields);
  b.Property(u"Expression", &TIndexDef::Expression, &TIndexDef::SetExpression);
  b.Property(u"Fields", &TIndexDef::Fields, &TIndexDef::SetFields);
  b.Property(u"Options", &TIndexDef::Options, &TIndexDef::SetOptions).Default(TIndexOptions{});
}
IMPLEMENT_COLLECTION_ITEM(TIndexDef, TCollectionItem, PublishIndexDef)

TIndexDef::TIndexDef(TCollection* Collection) : TCollectionItem(Collection) {}

// Collection() is null for an item that is not in a collection. In that case this returns null,
// and SetName then skips the duplicate check.
TIndexDefs* TIndexDef::IndexDefs() const { return static_cast<TIndexDefs*>(Collection()); }

// FindDef matches case-insensitively. Renaming an index from Cust to CUST passes the early return,
// finds this same item, and is allowed. A case-insensitive match with any other item throws.
void TIndexDef::SetName(const String& Value) {
  if (Value == name_) return;
  if (TIndexDefs* defs = IndexDefs()) {
    TIndexDef* other = defs->FindDef(Value);
    if (other && other != this) throw EDatabaseError(Format(SDuplicateIndexName, {Value}));
  }
  name_ = Value;
  Changed(false);
}

// This and the setters below return early on an unchanged value, so Changed is not called for it.
void TIndexDef::SetFields(const String& Value) {
  if (Value == fields_) return;
  fields_ = Value;
  Changed(false);
}

void TIndexDef::SetOptions(TIndexOptions Value) {
  if (Value == options_) return;
  options_ = Value;
  Changed(false);
}

void TIndexDef::SetDescFields(const String& Value) {
  if (Value == descFields_) return;
  descFields_ = Value;
  Changed(false);
}

void TIndexDef::SetCaseInsFields(const String& Value) {
  if (Value == caseInsFields_) return;
  caseInsFields_ = Value;
  Changed(false);
}

void TIndexDef::SetExpression(const String& Value) {
  if (Value == expression_) return;
  expression_ = Value;
  Changed(false);
}

// Fields are copied straight into the members, so only SetName can call Changed.
// BeginUpdate/EndUpdate bracket the whole copy, and the catch ends the update before rethrowing so
// the collection's update count stays balanced.
void TIndexDef::Assign(TPersistent* Source) {
  if (auto* s = DynCast<TIndexDef>(Source)) {
    if (TCollection* c = Collection()) c->BeginUpdate();
    try {
      // The name last: a copy within one collection must not clash on the way.
      fields_ = s->fields_;
      options_ = s->options_;
      descFields_ = s->descFields_;
      caseInsFields_ = s->caseInsFields_;
      expression_ = s->expression_;
      // If the name clashes, SetName throws after the other properties have already been copied.
      SetName(s->name_);
    } catch (...) {
      if (TCollection* c = Collection()) c->EndUpdate();
      throw;
    }
    if (TCollection* c = Collection()) c->EndUpdate();
    return;
  }
  inherited::Assign(Source);
}

// ---- TIndexDefs -------------------------------------------------------------------------------

IMPLEMENT_CLASS(TIndexDefs, TOwnedCollection)

TIndexDefs::TIndexDefs(TDataSet* ADataSet) : TOwnedCollection(ADataSet, TIndexDef::StaticClass()), dataSet_(ADataSet) {}

// The duplicate name is rejected before AddIndexDef, so a clash leaves no new item behind. The
// three setters run inside one BeginUpdate/EndUpdate pair, and the catch closes that pair before
// rethrowing.
TIndexDef* TIndexDefs::Add(const String& Name, const String& Fields, TIndexOptions Options) {
  if (FindDef(Name)) throw EDatabaseError(Format(SDuplicateIndexName, {Name}));
  BeginUpdate();
  TIndexDef* d = nullptr;
  try {
    d = AddIndexDef();
    d->SetName(Name);
    d->SetFields(Fields);
    d->SetOptions(Options);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  return d;
}

// Returns the first index whose name matches case-insensitively, or -1 when none does.
Integer TIndexDefs::IndexOf(StringView Name) const {
  for (Integer i = 0; i < Count(); ++i)
    if (SameText(Items(i)->Name(), Name)) return i;
  return -1;
}

TIndexDef* TIndexDefs::FindDef(StringView Name) const {
  Integer i = IndexOf(Name);
  return i >= 0 ? Items(i) : nullptr;
}

// When no index has that name, DatabaseErrorFmt raises the error with this collection's data set.
TIndexDef* TIndexDefs::Find(StringView Name) const {
  TIndexDef* d = FindDef(Name);
  if (!d) DatabaseErrorFmt(SIndexNotFound, {String(Name)}, dataSet_);
  return d;
}

// Expression indexes are skipped. With CaseInsensitive, only ixCaseInsensitive indexes qualify.
// The first index in collection order whose field list equals Fields exactly wins.
TIndexDef* TIndexDefs::GetIndexForFields(const String& Fields, bool CaseInsensitive) const {
  for (Integer i = 0; i < Count(); ++i) {
    TIndexDef* d = Items(i);
    if (d->Options().Contains(TIndexOption::ixExpression)) continue;
    if (CaseInsensitive && !d->Options().Contains(TIndexOption::ixCaseInsensitive)) continue;
    if (SameFieldLists(d->Fields(), Fields)) return d;
  }
  return nullptr;
}

// An exact match is tried first. Failing that, the first non-expression index whose fields begin
// with Fields is used. For Fields A with indexes A;B and A;C, A;B is returned. When neither search
// succeeds, this raises.
TIndexDef* TIndexDefs::FindIndexForFields(const String& Fields) const {
  if (TIndexDef* d = GetIndexForFields(Fields, false)) return d;
  for (Integer i = 0; i < Count(); ++i) {
    TIndexDef* d = Items(i);
    if (!d->Options().Contains(TIndexOption::ixExpression) && StartsWithFieldList(d->Fields(), Fields)) return d;
  }
  DatabaseErrorFmt(SNoIndexForFields, {Fields}, dataSet_);
}

// Only sets the flag.
void TIndexDefs::Update() { updated_ = true; }

// Whichever item changed, a TClientDataSet owner is told through IndexDefsChanged. Other data set
// types get no notice here.
void TIndexDefs::Update(TCollectionItem* Item) {
  (void)Item;
  if (auto* cds = DynCast<TClientDataSet>(dataSet_)) cds->IndexDefsChanged();
}

// ---- Key comparisons --------------------------------------------------------------------------

namespace fw::cds {

namespace {

// ASCII characters use the table-free AsciiUpper. Every other code unit goes through CharUpperBuff
// one at a time.
inline Char Fold(Char c) {
  if (c < 0x80) return fw::AsciiUpper(c);
  Char u = c;
  CharUpperBuff(&u, 1);
  return u;
}

// Uses only operator<, so values that compare neither way, such as NaN doubles, count as equal.
template <class T>
int Cmp3(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// The shared prefix decides first, then the shorter sequence sorts first. {1,2} against {1,2,0}
// gives -1.
int CompareBytes(const Byte* a, std::size_t na, const Byte* b, std::size_t nb) {
  int c = std::memcmp(a, b, std::min(na, nb));
  if (c) return c < 0 ? -1 : 1;
  return Cmp3(na, nb);
}

}  // namespace

// Fold_ selects the locale's case-insensitive comparison instead of the case-sensitive one.
int CompareText(StringView A, StringView B, bool Fold_) { return Fold_ ? AnsiCompareText(A, B) : AnsiCompareStr(A, B); }

String FoldText(StringView S) {
  String r(S);
  for (Char& c : r) c = Fold(c);
  return r;
}

// A null or empty Variant returns the TKeyValue as constructed. Currency keeps its raw scaled
// integer so it compares against GetInt of a Curr column. Booleans become 0 or 1, and dates are
// held as doubles.
TKeyValue MakeKeyValue(TKind Kind, const Variant& Value, bool Fold_) {
  TKeyValue k;
  if (Value.IsNull() || Value.IsEmpty()) return k;
  k.Null = false;
  switch (Kind) {
    case TKind::Int32: case TKind::Int64: k.I = Value.AsInt64(); break;
    case TKind::Curr: k.I = Value.AsCurrency().Value; break;
    case TKind::Bool: k.I = Value.AsBoolean() ? 1 : 0; break;
    case TKind::Double: k.D = Value.AsDouble(); break;
    case TKind::Date: k.D = Value.AsDateTime(); break;
    case TKind::Text: k.S = Fold_ ? FoldText(Value.AsString()) : Value.AsString(); break;
    case TKind::Bytes: {
      TBytes b = VariantToBytes(Value);
      // Bytes are packed two per Char so that CompareColumnKey can read them back as k.S.size() *
      // 2 bytes.
      k.S.assign(reinterpret_cast<const Char*>(b.Data()), b.Length() / 2);
      break;
    }
  }
  return k;
}

namespace {

// One column of two rows, ascending.
int CompareColumn(const TRowCodec& c, const Byte* a, const Byte* b, std::size_t col, bool fold) {
  bool na = c.IsNull(a, col), nb = c.IsNull(b, col);
  if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
  switch (c.Kind(col)) {
    case TKind::Int32: case TKind::Int64: case TKind::Curr: case TKind::Bool:
      return Cmp3(c.GetInt(a, col), c.GetInt(b, col));
    case TKind::Double: case TKind::Date:
      return Cmp3(c.GetDouble(a, col), c.GetDouble(b, col));
    case TKind::Text:
      return CompareText(c.GetText(a, col), c.GetText(b, col), fold);
    case TKind::Bytes: {
      const Byte *pa, *pb;
      std::size_t la, lb;
      c.GetBytes(a, col, pa, la);
      c.GetBytes(b, col, pb, lb);
      return CompareBytes(pa, la, pb, lb);
    }
  }
  return 0;
}

// Applies the same rules as CompareColumn, with k.Null treated like a null column. A null key
// equals only a null value and sorts before every value.
int CompareColumnKey(const TRowCodec& c, const Byte* row, std::size_t col, const TKeyValue& k, bool fold) {
  bool nr = c.IsNull(row, col);
  if (nr || k.Null) return nr == k.Null ? 0 : (nr ? -1 : 1);
  switch (c.Kind(col)) {
    case TKind::Int32: case TKind::Int64: case TKind::Curr: case TKind::Bool:
      return Cmp3(c.GetInt(row, col), k.I);
    case TKind::Double: case TKind::Date:
      return Cmp3(c.GetDouble(row, col), k.D);
    case TKind::Text:
      return CompareText(c.GetText(row, col), k.S, fold);
    case TKind::Bytes: {
      const Byte* p;
      std::size_t l;
      c.GetBytes(row, col, p, l);
      return CompareBytes(p, l, reinterpret_cast<const Byte*>(k.S.data()), k.S.size() * 2);
    }
  }
  return 0;
}

}  // namespace

// The first column that differs decides, negated when that column is descending. Rows equal in
// every column give 0.
int CompareRows(const TRowCodec& Codec, const Byte* A, const Byte* B, const TIndexKey& IndexKey) {
  for (std::size_t i = 0; i < IndexKey.Cols.size(); ++i) {
    int r = CompareColumn(Codec, A, B, IndexKey.Cols[i], IndexKey.CaseIns[i]);
    if (r) return IndexKey.Desc[i] ? -r : r;
  }
  return 0;
}

// Only the first n columns are compared. A one-value key against a two-column index gives 0 for
// every row whose first column matches it, which lets a partial key find a range.
int CompareRowKey(const TRowCodec& Codec, const Byte* Row, const std::vector<TKeyValue>& Key, std::size_t Count,
                  const TIndexKey& IndexKey) {
  std::size_t n = std::min({Count, Key.size(), IndexKey.Cols.size()});
  for (std::size_t i = 0; i < n; ++i) {
    int r = CompareColumnKey(Codec, Row, IndexKey.Cols[i], Key[i], IndexKey.CaseIns[i]);
    if (r) return IndexKey.Desc[i] ? -r : r;
  }
  return 0;
}

// Row pointers are gathered once, in physical id order. One text column, one numeric column and
// the general case each take their own path. All three paths sort stably, so rows with equal keys
// keep their physical order.
std::vector<TRecordId> SortedIds(const TStore& Store, const TIndexKey& IndexKey) {
  std::vector<TRecordId> ids = Store.Physical.Ids();
  const TRowCodec& c = Store.Codec();
  std::vector<const Byte*> rows(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) rows[i] = Store.Rec(ids[i])->Row;
  std::vector<TRecordId> out;
  out.reserve(ids.size());

  // One text column: sort the collation keys, made once a row, which is
  // what takes the time; ties keep their physical order (stable sort).
  if (IndexKey.Cols.size() == 1 && c.Kind(IndexKey.Cols[0]) == TKind::Text) {
    std::size_t col = IndexKey.Cols[0];
    bool desc = IndexKey.Desc[0];
    struct E {
      std::string key;
      std::uint32_t i;
      bool null;
    };
    std::vector<E> v(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
      bool n = c.IsNull(rows[i], col);
      v[i] = E{n ? std::string() : AnsiSortKey(c.GetText(rows[i], col), IndexKey.CaseIns[0]),
               static_cast<std::uint32_t>(i), n};
    }
    auto less = [desc](const E& a, const E& b) {
      int r = (a.null || b.null) ? (a.null == b.null ? 0 : (a.null ? -1 : 1)) : a.key.compare(b.key);
      return desc ? r > 0 : r < 0;
    };
    std::stable_sort(v.begin(), v.end(), less);
    for (const E& e : v) out.push_back(ids[e.i]);
    return out;
  }
  // One number column: the numbers themselves.
  if (IndexKey.Cols.size() == 1 && c.Kind(IndexKey.Cols[0]) != TKind::Text && c.Kind(IndexKey.Cols[0]) != TKind::Bytes) {
    std::size_t col = IndexKey.Cols[0];
    bool desc = IndexKey.Desc[0];
    // Double and Date compare by d. Int32, Int64, Curr and Bool compare by n, which holds the raw
    // integer that GetInt returns.
    bool isFloat = c.Kind(col) == TKind::Double || c.Kind(col) == TKind::Date;
    struct E {
      double d;
      Int64 n;
      std::uint32_t i;
      bool null;
    };
    std::vector<E> v(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
      E e{0, 0, static_cast<std::uint32_t>(i), c.IsNull(rows[i], col)};
      if (!e.null) {
        if (isFloat) e.d = c.GetDouble(rows[i], col);
        else e.n = c.GetInt(rows[i], col);
      }
      v[i] = e;
    }
    auto less = [desc, isFloat](const E& a, const E& b) {
      int r = (a.null || b.null) ? (a.null == b.null ? 0 : (a.null ? -1 : 1))
                                 : (isFloat ? Cmp3(a.d, b.d) : Cmp3(a.n, b.n));
      return desc ? r > 0 : r < 0;
    };
    std::stable_sort(v.begin(), v.end(), less);
    for (const E& e : v) out.push_back(ids[e.i]);
    return out;
  }
  // General case; text columns get their collation keys once up front.
  std::vector<std::vector<std::string>> textKeys(IndexKey.Cols.size());
  for (std::size_t k = 0; k < IndexKey.Cols.size(); ++k) {
    if (c.Kind(IndexKey.Cols[k]) != TKind::Text) continue;
    textKeys[k].resize(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
      if (!c.IsNull(rows[i], IndexKey.Cols[k]))
        textKeys[k][i] = AnsiSortKey(c.GetText(rows[i], IndexKey.Cols[k]), IndexKey.CaseIns[k]);
  }
  std::vector<std::uint32_t> perm(ids.size());
  for (std::size_t i = 0; i < perm.size(); ++i) perm[i] = static_cast<std::uint32_t>(i);
  std::stable_sort(perm.begin(), perm.end(), [&](std::uint32_t a, std::uint32_t b) {
    for (std::size_t k = 0; k < IndexKey.Cols.size(); ++k) {
      std::size_t col = IndexKey.Cols[k];
      int r;
      if (!textKeys[k].empty()) {
        bool na = c.IsNull(rows[a], col), nb = c.IsNull(rows[b], col);
        r = (na || nb) ? (na == nb ? 0 : (na ? -1 : 1)) : textKeys[k][a].compare(textKeys[k][b]);
      } else {
        // Non-text columns ignore case folding, so false is passed.
        r = CompareColumn(c, rows[a], rows[b], col, false);
      }
      // The first differing column decides, flipped for descending. Returning false on full
      // equality keeps the stable order.
      if (r) return IndexKey.Desc[k] ? r > 0 : r < 0;
    }
    return false;
  });
  for (std::uint32_t i : perm) out.push_back(ids[i]);
  return out;
}

}  // namespace fw::cds
