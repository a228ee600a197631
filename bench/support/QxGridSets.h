// The data-aware grid benchmarks' common ground: client data sets of ten
// customer-like fields with Chinese texts (display widths filling a 1024
// pixel window), made once per size; wider sets of twenty fields of mixed
// types (dates, times, a date-time, a currency, a memo, a Boolean) for the
// dialogs' benchmarks; and two read-only grids of 1024 x 768
// on windows of their own, the data-aware one and the platform's, of
// which only the one being measured is bound to a set, or each to a set of
// its own with the same contents when the two take turns. Including it
// chooses the headless back end (bench/support/HeadlessForm.h).
#pragma once

#include <map>
#include <random>

#include "bench/support/HeadlessForm.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/dbctrls/DBGrids.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/grid/QxGrid.h"
#include "source/windows/grid/Qxdbgrid.h"

namespace qxgridsets {

constexpr int kWidth = 1024, kHeight = 768;

// ---- The data ------------------------------------------------------------------------------

// One field of a benchmark set: name, type, size and display width.
struct FieldDef {
  const char16_t* name;
  TFieldType type;
  int size, width;
};

// A client data set of those fields, created, without a change log.
template <std::size_t N>
inline TClientDataSet* DefineSet(TComponent* Owner, const FieldDef (&Defs)[N]) {
  auto* cds = new TClientDataSet(Owner);
  for (const FieldDef& d : Defs) cds->FieldDefs()->Add(d.name, d.type, d.size);
  cds->CreateDataSet();
  cds->SetLogChanges(false);
  for (std::size_t i = 0; i < N; ++i) cds->Fields()->Fields(static_cast<Integer>(i))->SetDisplayWidth(Defs[i].width);
  return cds;
}

inline const char16_t* const kCities[] = {u"臺北", u"臺中", u"高雄", u"花蓮", u"臺南", u"新竹"};

// Ten fields in the shapes of the customer rows (an integer, texts of 5..25
// characters, a float, a date), display widths chosen so that the ten
// columns fill the window's width.
inline TClientDataSet* MakeSet(TComponent* Owner, int Records) {
  static const FieldDef defs[] = {
      {u"ID", TFieldType::ftInteger, 0, 7},          {u"CODE", TFieldType::ftWideString, 10, 8},
      {u"NAME", TFieldType::ftWideString, 40, 16},   {u"ADDRESS", TFieldType::ftWideString, 60, 22},
      {u"PHONE", TFieldType::ftWideString, 20, 11},  {u"CITY", TFieldType::ftWideString, 10, 5},
      {u"CONTACT", TFieldType::ftWideString, 20, 7}, {u"AMOUNT", TFieldType::ftFloat, 0, 10},
      {u"JOINED", TFieldType::ftDate, 0, 10},        {u"NOTE", TFieldType::ftWideString, 30, 10}};
  TClientDataSet* cds = DefineSet(Owner, defs);
  std::mt19937 rng(7);
  cds->DisableControls();
  for (int i = 0; i < Records; ++i) {
    cds->AppendRecord({Variant(i), Variant(u"C" + IntToStr(100000 + i)), Variant(u"客戶名稱 " + IntToStr(rng() % 100000)),
                       Variant(u"台北市中正區重慶南路一段 " + IntToStr(rng() % 1000) + u" 號"),
                       Variant(u"02-" + IntToStr(20000000 + rng() % 9999999)), Variant(String(kCities[i % 6])),
                       Variant(u"聯絡人" + IntToStr(rng() % 100)), Variant((rng() % 100000) / 100.0),
                       Variant(TDateTime(36526 + static_cast<double>(rng() % 8000))), Variant(u"備註 " + IntToStr(i % 97))});
  }
  cds->First();
  cds->EnableControls();
  return cds;
}

// The ten fields of MakeSet and ten more: a small integer, a currency, a
// time, a date-time, a Boolean, a float, two texts, a wide memo of about
// MemoChars characters and a wide text. Chinese texts throughout.
inline TClientDataSet* MakeWideSet(TComponent* Owner, int Records, int MemoChars = 60) {
  static const FieldDef defs[] = {
      {u"ID", TFieldType::ftInteger, 0, 7},          {u"CODE", TFieldType::ftWideString, 10, 8},
      {u"NAME", TFieldType::ftWideString, 40, 16},   {u"ADDRESS", TFieldType::ftWideString, 60, 22},
      {u"PHONE", TFieldType::ftWideString, 20, 11},  {u"CITY", TFieldType::ftWideString, 10, 5},
      {u"CONTACT", TFieldType::ftWideString, 20, 7}, {u"AMOUNT", TFieldType::ftFloat, 0, 10},
      {u"JOINED", TFieldType::ftDate, 0, 10},        {u"NOTE", TFieldType::ftWideString, 30, 10},
      {u"QTY", TFieldType::ftSmallint, 0, 5},        {u"PRICE", TFieldType::ftCurrency, 0, 10},
      {u"OPENS", TFieldType::ftTime, 0, 8},          {u"UPDATED", TFieldType::ftDateTime, 0, 16},
      {u"ACTIVE", TFieldType::ftBoolean, 0, 5},      {u"RATE", TFieldType::ftFloat, 0, 8},
      {u"REGION", TFieldType::ftWideString, 10, 6},  {u"EMAIL", TFieldType::ftWideString, 40, 16},
      {u"MEMO", TFieldType::ftWideMemo, 0, 10},      {u"REMARK", TFieldType::ftWideString, 40, 12}};
  TClientDataSet* cds = DefineSet(Owner, defs);
  std::mt19937 rng(11);
  String memo;
  while (static_cast<int>(memo.size()) < MemoChars) memo += u"備忘錄內容，客戶往來紀錄。";
  memo.resize(static_cast<std::size_t>(MemoChars));
  cds->DisableControls();
  for (int i = 0; i < Records; ++i) {
    cds->AppendRecord({Variant(i),
                       Variant(u"C" + IntToStr(100000 + i)),
                       Variant(u"客戶名稱 " + IntToStr(rng() % 100000)),
                       Variant(u"台北市中正區重慶南路一段 " + IntToStr(rng() % 1000) + u" 號"),
                       Variant(u"02-" + IntToStr(20000000 + rng() % 9999999)),
                       Variant(String(kCities[i % 6])),
                       Variant(u"聯絡人" + IntToStr(rng() % 100)),
                       Variant((rng() % 100000) / 100.0),
                       Variant(TDateTime(36526 + static_cast<double>(rng() % 8000))),
                       Variant(u"備註 " + IntToStr(i % 97)),
                       Variant(static_cast<int>(rng() % 1000)),
                       Variant((rng() % 1000000) / 100.0),
                       Variant(TDateTime((rng() % 1440) / 1440.0)),
                       Variant(TDateTime(40000 + static_cast<double>(rng() % 5000) + (rng() % 1440) / 1440.0)),
                       Variant(rng() % 2 == 0),
                       Variant((rng() % 10000) / 7.0),
                       Variant(u"北區" + IntToStr(i % 9)),
                       Variant(u"user" + IntToStr(i) + u"@example.com.tw"),
                       Variant(IntToStr(i) + memo),
                       Variant(u"說明 \"" + IntToStr(i % 13) + u"\"; 其他")});
  }
  cds->First();
  cds->EnableControls();
  return cds;
}

inline TForm* Holder() {
  static TForm* holder = [] {
    RegisterUiClasses();
    InitializeQxDialogs();
    InitializeQxIntl();
    RegisterQxGridClasses();
    RegisterDBControlClasses();
    return TForm::CreateNew<TForm>(Application);
  }();
  return holder;
}

// The set of Records records, made once. Copy 1 is a second set with the
// same contents, for the platform grid when both grids stay bound and take
// turns: each grid then follows only its own set's moves.
inline TClientDataSet* SetOf(int Records, int Copy = 0) {
  static std::map<std::pair<int, int>, TClientDataSet*> sets;
  auto it = sets.find({Records, Copy});
  if (it != sets.end()) return it->second;
  return sets[{Records, Copy}] = MakeSet(Holder(), Records);
}

inline TClientDataSet* WideSetOf(int Records, int MemoChars = 60) {
  static std::map<std::pair<int, int>, TClientDataSet*> sets;
  auto it = sets.find({Records, MemoChars});
  if (it != sets.end()) return it->second;
  return sets[{Records, MemoChars}] = MakeWideSet(Holder(), Records, MemoChars);
}

// ---- The two grids ---------------------------------------------------------------------------

// One window per grid; only the grid being measured is bound to a set, so
// that no other grid follows the moves.
struct Bound {
  TForm* Form = nullptr;
  TDataSource* Source = nullptr;
  TCustomGrid* Grid = nullptr;
};

// A read-only grid of class G filling a window of its own.
template <class G>
inline Bound MakeBound() {
  Holder();
  Bound r;
  r.Form = headlessform::MakeForm(kWidth, kHeight);
  r.Source = new TDataSource(r.Form);
  auto* g = new G(r.Form);
  g->SetBounds(0, 0, kWidth, kHeight);
  g->SetReadOnly(true);
  g->SetParent(r.Form);
  g->SetDataSource(r.Source);
  r.Grid = g;
  return r;
}

inline Bound& QxBound() {
  static Bound b = MakeBound<TqxDBGrid>();
  return b;
}

inline Bound& PlatformBound() {
  static Bound b = MakeBound<TDBGrid>();
  return b;
}

// Binds the grid of One to the set of Records records and unbinds the other.
inline TClientDataSet* Use(Bound& One, int Records) {
  Bound& other = &One == &QxBound() ? PlatformBound() : QxBound();
  other.Source->SetDataSet(nullptr);
  TClientDataSet* cds = SetOf(Records);
  if (One.Source->DataSet() != cds) One.Source->SetDataSet(cds);
  One.Grid->SetFocus();
  One.Grid->Update();
  return cds;
}

// Binds the data-aware grid to SetOf(Records) and the platform's to the
// second copy, for cases that run the two in turns.
inline void UseBoth(int Records) {
  if (QxBound().Source->DataSet() != SetOf(Records)) QxBound().Source->SetDataSet(SetOf(Records));
  if (PlatformBound().Source->DataSet() != SetOf(Records, 1)) PlatformBound().Source->SetDataSet(SetOf(Records, 1));
}

// Makes One's grid the one that takes the input (its window in front, the
// grid focused), untimed before its turn, and repaints it.
inline void TakeTurn(Bound& One) {
  One.Form->BringToFront();
  One.Grid->SetFocus();
  Application->ProcessMessages();
  One.Grid->Update();
}

}  // namespace qxgridsets
