// TVynStringGrid: the column layout as a string, and column widths and
// positions under ColumnSize (the registry stand-in or an INI file).
//
// Stored layouts come from outside the program (files the user may edit,
// strings an application kept anywhere), so every field is read and checked
// before the grid changes: a malformed layout raises and leaves the grid as
// it was, and an order is applied only when it is a permutation of the
// columns it names.
#include <algorithm>
#include <memory>
#include <vector>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/services/ServiceParts.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Registry.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"

namespace {

// The entries of a comma list, as the platform's comma text splits them.
std::unique_ptr<TStringList> CommaList(const String& Text) {
  auto list = std::make_unique<TStringList>();
  list->SetCommaText(Text);
  return list;
}

// The first Count entries as integers; a short list raises the list's index
// error and a non-number the conversion error, as reading them one by one
// would.
std::vector<Integer> FirstIntegers(const TStringList& List, Integer Count) {
  std::vector<Integer> v;
  v.reserve(static_cast<std::size_t>(std::max(Count, 0)));
  for (Integer i = 0; i < Count; ++i) v.push_back(StrToInt(List.Strings(i)));
  return v;
}

// Whether Order holds each of 0..n-1 exactly once (n its length).
bool IsPermutation(const std::vector<Integer>& Order) {
  const Integer n = static_cast<Integer>(Order.size());
  std::vector<bool> seen(Order.size(), false);
  for (Integer v : Order) {
    if (v < 0 || v >= n || seen[static_cast<std::size_t>(v)]) return false;
    seen[static_cast<std::size_t>(v)] = true;
  }
  return true;
}

// For each column index p, the position whose entry is p.
std::vector<Integer> Inverse(const std::vector<Integer>& Order) {
  std::vector<Integer> inv(Order.size());
  for (std::size_t i = 0; i < Order.size(); ++i) inv[static_cast<std::size_t>(Order[i])] = static_cast<Integer>(i);
  return inv;
}

void Fill(TIntList* List, const std::vector<Integer>& Values) {
  List->Clear();
  for (Integer v : Values) List->Add(v);
}

// Splits "a#b#c#d" into four fields; missing ones are empty, and the last
// takes the rest.
std::vector<String> StateFields(const String& Value) {
  std::vector<String> f(4);
  std::size_t from = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t at = Value.find(u'#', from);
    if (at == String::npos) {
      f[i] = Value.substr(from);
      return f;
    }
    f[i] = Value.substr(from, at - from);
    from = at + 1;
  }
  f[3] = Value.substr(from);
  return f;
}

// A column layout read and checked whole, ready to be applied.
struct TColumnStates {
  Integer Count = 0;
  bool HasOrder = false;       // an order field was given and is a permutation
  std::vector<Integer> Order;  // its entries, -1 skipped
  std::vector<Integer> Hide;   // real columns to hide, last first
  std::vector<Integer> Widths;
};

constexpr Integer kMaxHiddenColumns = 512;  // the grid keeps flags for these

TColumnStates ParseColumnStates(const String& Value, Integer MaxCount) {
  const std::vector<String> f = StateFields(Value);
  TColumnStates s;
  s.Count = StrToInt(f[0]);
  if (s.Count < 0 || s.Count > MaxCount) throw EVynGridError(u"Column state count out of range: " + IntToStr(s.Count));
  // The grid keeps at least one column; the loops below see what it keeps.
  const Integer n = std::max(s.Count, 1);
  if (!f[2].empty()) {
    for (Integer v : FirstIntegers(*CommaList(f[2]), n))
      if (v != -1) s.Order.push_back(v);
    s.HasOrder = IsPermutation(s.Order);
  }
  const auto shown = CommaList(f[3]);
  Integer remaining = n;
  for (Integer i = n - 1; i >= 0; --i) {
    // Hiding leaves at least one column and knows the first 512 only.
    if (shown->Strings(i) == u"0" && i < kMaxHiddenColumns && remaining > 1) {
      s.Hide.push_back(i);
      --remaining;
    }
  }
  s.Widths = FirstIntegers(*CommaList(f[1]), remaining);
  return s;
}

// Opens the store ColumnSize names, runs Body, and writes the store back
// on every path (a failure of Body wins over one of the write-back).
template <class F>
void WithColumnStore(TColumnSize* Size, F Body) {
  std::unique_ptr<TCustomIniFile> store;
  if (Size->Location() == TColumnSizeLocation::clRegistry) store = std::make_unique<TRegistryIniFile>(Size->Key());
  else store = std::make_unique<TMemIniFile>(Size->Key());
  try {
    Body(*store, Size->Section());
  } catch (...) {
    try {
      store->UpdateFile();
    } catch (...) {
    }
    throw;
  }
  store->UpdateFile();
}

}  // namespace

// ---- The column-state string ----------------------------------------------------------

String TVynStringGrid::ColumnStatesToString() {
  const Integer n = ColCount() + NumHiddenColumns();
  String widths, order, shown;
  for (Integer i = 0; i < n; ++i) {
    const String sep = i ? u"," : u"";
    widths += sep + IntToStr(i < ColCount() ? ColWidths(i) : DefaultColWidth());
    shown += sep + (IsHiddenColumn(i) ? u"0" : u"1");
  }
  // A recorded order shorter than the columns (columns added after it was
  // taken, or entries skipped when it was read) is filled up with -1
  // entries, which reading skips: the string reads back as it was written.
  const Integer recorded = St().FColumnOrder->Count();
  for (Integer i = 0; i < std::max(recorded, n); ++i)
    order += (i ? u"," : u"") + IntToStr(!recorded ? i : i < recorded ? St().FColumnOrder->Items(i) : -1);
  return IntToStr(n) + u"#" + widths + u"#" + order + u"#" + shown;
}

void TVynStringGrid::StringToColumnStates(const String& Value) {
  if (Value.find(u'#') == String::npos) {
    St().FColumnOrder->Clear();
    return;
  }
  const TColumnStates s = ParseColumnStates(Value, MaxColumnStateCount);
  TUpdateScope lock(this);
  St().FColumnOrder->Clear();
  UnHideColumnsAll();
  SetColCount(s.Count);
  if (s.HasOrder && !s.Order.empty()) {
    Fill(St().FColumnOrder, Inverse(s.Order));
    ResetColumnOrder();
    Fill(St().FColumnOrder, s.Order);
  }
  for (Integer c : s.Hide) HideColumn(c);
  const bool stretch = St().FColumnSize->Stretch();
  St().FColumnSize->SetStretch(false);
  if (stretch) {
    const Integer sc = St().FColumnSize->StretchColumn() == -1 ? ColCount() - 1 : St().FColumnSize->StretchColumn();
    if (sc >= 0 && sc < ColCount()) SetDefaultColWidth(ColWidths(sc));
  }
  for (Integer i = 0; i < ColCount() && i < static_cast<Integer>(s.Widths.size()); ++i)
    SetColWidths(i, s.Widths[static_cast<std::size_t>(i)]);
  St().FColumnSize->SetStretch(stretch);
  if (stretch) StretchColumn(St().FColumnSize->StretchColumn());
}

// ---- Widths and positions under ColumnSize ------------------------------------------------

namespace {

bool UsesColumnStore(TVynStringGrid* Grid) {
  return !Grid->ColumnSize()->Key().empty() && !Grid->ColumnSize()->Section().empty() &&
         !Grid->ComponentState().Contains(TComponentStateItem::csDesigning);
}

}  // namespace

void TVynStringGrid::SaveColSizes() {
  if (!UsesColumnStore(this)) return;
  WithColumnStore(St().FColumnSize, [this](TCustomIniFile& Store, const String& Section) {
    for (Integer i = 0; i < ColCount(); ++i) Store.WriteInteger(Section, u"Col" + IntToStr(i), ColWidths(i));
  });
}

void TVynStringGrid::LoadColSizes() {
  if (!UsesColumnStore(this)) return;
  WithColumnStore(St().FColumnSize, [this](TCustomIniFile& Store, const String& Section) {
    TUpdateScope lock(this);
    for (Integer i = 0; i < ColCount(); ++i) {
      const Integer w = Store.ReadInteger(Section, u"Col" + IntToStr(i), ColWidths(i));
      if (w != ColWidths(i)) SetColWidths(i, w);
    }
  });
}

void TVynStringGrid::SaveColPositions() {
  if (!UsesColumnStore(this)) return;
  WithColumnStore(St().FColumnSize, [this](TCustomIniFile& Store, const String& Section) {
    for (Integer i = 0; i < St().FColumnOrder->Count(); ++i)
      Store.WriteInteger(Section, u"Pos" + IntToStr(i), St().FColumnOrder->Items(i));
  });
}

void TVynStringGrid::LoadColPositions() {
  if (!UsesColumnStore(this)) return;
  WithColumnStore(St().FColumnSize, [this](TCustomIniFile& Store, const String& Section) {
    if (Store.ReadInteger(Section, u"Pos0", -1) == -1) return;
    std::vector<Integer> order;
    for (Integer i = 0; i < AllColCount(); ++i) {
      const Integer v = Store.ReadInteger(Section, u"Pos" + IntToStr(i), -1);
      if (v != -1) order.push_back(v);
    }
    if (!IsPermutation(order)) return;
    std::vector<Integer> hidden;
    for (Integer c = 0; c < AllColCount(); ++c)
      if (IsHiddenColumn(c)) hidden.push_back(c);
    TUpdateScope lock(this);
    Fill(St().FColumnOrder, Inverse(order));
    UnHideColumnsAll();
    if (St().FColumnOrder->Count() > 0) ResetColumnOrder();
    for (Integer c : hidden) HideColumn(c);
    Fill(St().FColumnOrder, order);
  });
}

void InstallSettingsServices(TGridServices& Services) {
  Services.SaveColSizes = [](TVynStringGrid* Grid) { Grid->SaveColSizes(); };
  Services.LoadColSizes = [](TVynStringGrid* Grid) { Grid->LoadColSizes(); };
}
