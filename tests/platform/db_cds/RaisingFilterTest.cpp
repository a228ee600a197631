// A record filter that raises while the client data set builds its view
// (setting Filtered, a move that fetches a packet, a refresh, a new index
// order): the error reaches the caller and the set stays open and browsable,
// its view the one it had, its links' windows on records it shows.
#include <gtest/gtest.h>

#include <functional>

#include "CdsSupport.h"
#include "tests/support/RaisingFilter.h"

using namespace cdstest;
using filtertest::ExpectUsable;
using filtertest::TRaisingFilter;
using filtertest::TWalk;
using filtertest::TWindowLink;

namespace {

// A source of n rows (ID 1..n, NAME "N<id>"), a provider over it and a
// client reading through it, with a data source and a four-row link.
struct TFilteredClient {
  TComponent owner{nullptr};
  TMemDataSet* src;
  TClientDataSet* cds;
  TDataSource* source;
  TRaisingFilter filter;

  TFilteredClient(int n, Integer packets) {
    src = new TMemDataSet(&owner);
    src->SetName(u"Src");
    src->FieldDefs()->Add(u"ID", TFieldType::ftInteger);
    src->FieldDefs()->Add(u"NAME", TFieldType::ftWideString, 20);
    for (int i = 1; i <= n; ++i) AddRow(i);
    auto* prov = new TDataSetProvider(&owner);
    prov->SetName(u"Prov");
    prov->SetDataSet(src);
    cds = new TClientDataSet(&owner);
    cds->SetName(u"Cds");
    cds->SetProviderName(u"Prov");
    cds->SetPacketRecords(packets);
    cds->SetOnFilterRecord(filter.Event());
    source = new TDataSource(&owner);
    source->SetDataSet(cds);
  }
  void AddRow(int id) { src->AppendRow({id, u"N" + IntToStr(id)}); }
};

std::vector<int> Odd(int from, int to) {
  std::vector<int> r;
  for (int i = from; i <= to; ++i)
    if (i % 2) r.push_back(i);
  return r;
}

std::vector<int> All(int n) {
  std::vector<int> r;
  for (int i = 1; i <= n; ++i) r.push_back(i);
  return r;
}

}  // namespace

TEST(CdsRaisingFilter, TheErrorPropagatesAndTheSetStaysUsable) {
  struct Case {
    const char* name;
    Integer packets;
    bool filteredAtOpen;
    std::function<void(TFilteredClient&)> before;  // after Open, before the filter is armed
    std::set<int> bad;
    std::function<void(TFilteredClient&)> action;  // raises
    bool filteredAfter;
    std::vector<int> left;                          // the records shown after the error
    int current;                                    // the current record after the error
    TWalk walk;                                     // how the set is walked after the error
    std::function<void(TFilteredClient&)> recover;  // with the filter disarmed
    std::vector<int> recovered;
  } cases[] = {
      {"setting Filtered",
       -1,
       false,
       [](TFilteredClient& f) { f.cds->MoveBy(5); },
       {20},
       [](TFilteredClient& f) { f.cds->SetFiltered(true); },
       false,
       All(35),
       6,
       TWalk::Forward,
       [](TFilteredClient& f) { f.cds->SetFiltered(true); },
       Odd(1, 35)},
      {"a move that fetches a packet",
       10,
       true,
       [](TFilteredClient& f) { f.cds->MoveBy(3); },
       {15},
       [](TFilteredClient& f) {
         while (!f.cds->Eof()) f.cds->Next();
       },
       true,
       Odd(1, 9),
       9,
       TWalk::None,  // a move would fetch more
       [](TFilteredClient& f) {
         while (!f.cds->Eof()) f.cds->Next();
       },
       Odd(1, 35)},
      {"a refresh",
       -1,
       true,
       [](TFilteredClient& f) {
         f.cds->MoveBy(2);
         f.AddRow(36);
         f.AddRow(37);
       },
       {37},
       [](TFilteredClient& f) { f.cds->Refresh(); },
       true,
       {},  // none of the records shown before is there after a refresh
       0,
       TWalk::All,
       [](TFilteredClient& f) { f.cds->Refresh(); },
       Odd(1, 37)},
      {"a new index order",
       -1,
       true,
       [](TFilteredClient& f) { f.cds->MoveBy(1); },
       {3},
       [](TFilteredClient& f) { f.cds->SetIndexFieldNames(u"NAME"); },
       true,
       // Names sort as text: N1 N11 ... N19 N21 ... N3 N31 ...
       {1, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 3, 31, 33, 35, 5, 7, 9},
       3,
       TWalk::All,
       [](TFilteredClient& f) {
         f.cds->SetFiltered(false);
         f.cds->SetFiltered(true);
       },
       {1, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 3, 31, 33, 35, 5, 7, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFilteredClient f(35, c.packets);
    f.filter.OddOnly = true;
    f.cds->SetFiltered(c.filteredAtOpen);
    f.cds->Open();
    TWindowLink link(f.source);
    c.before(f);
    f.filter.Bad = c.bad;
    f.filter.Armed = true;
    EXPECT_THROW(c.action(f), EConvertError);
    EXPECT_EQ(f.filter.Raised, 1);
    f.filter.Armed = false;
    EXPECT_EQ(f.cds->Filtered(), c.filteredAfter);
    if (!c.left.empty()) {
      EXPECT_EQ(f.cds->FieldByName(u"ID")->AsInteger(), c.current);
    }
    ExpectUsable(f.cds, link, c.left, c.walk, "after the error");
    c.recover(f);
    ExpectUsable(f.cds, link, c.recovered, TWalk::All, "recovered");
  }
}

// A new filter text or handler whose view cannot be built is not taken: the
// set keeps the filter it had and its current record.
TEST(CdsRaisingFilter, AFilterThatCannotBuildItsViewIsNotTaken) {
  TFilteredClient f(6, -1);
  f.cds->SetFiltered(true);
  f.cds->Open();
  TWindowLink link(f.source);
  f.cds->Last();
  f.filter.Bad = {1, 2, 3, 4, 5, 6};
  f.filter.Armed = true;
  EXPECT_THROW(f.cds->SetFilter(u"ID > 2"), EConvertError);
  EXPECT_EQ(f.cds->Filter(), u"");
  f.filter.Armed = false;
  TRaisingFilter other;
  other.Bad = f.filter.Bad;
  other.Armed = true;
  EXPECT_THROW(f.cds->SetOnFilterRecord(other.Event()), EConvertError);
  EXPECT_EQ(f.cds->FieldByName(u"ID")->AsInteger(), 6);
  ExpectUsable(f.cds, link, All(6), TWalk::All, "as before");
  f.filter.OddOnly = true;  // the first handler is still the one asked
  f.cds->SetFiltered(false);
  f.cds->SetFiltered(true);
  ExpectUsable(f.cds, link, Odd(1, 6), TWalk::All, "the first handler");
}
