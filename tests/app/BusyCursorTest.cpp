// The hourglass over the operator's actions that can take more than a
// moment: seen from inside the work (a data set event the work fires), and
// the normal pointer back once the action is over.
#include <gtest/gtest.h>

#include <functional>

#include "SearchDialogFixture.h"
#include "platform/db/DBClient.h"
#include "platform/db/DataLinks.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Menus.h"
#include "source/windows/grid/Qxdbgrid.h"

using namespace morvektest;

namespace {

// Notes the screen's cursor each time a data set event fires, and passes
// the event on to the handler it replaced.
struct TCursorSpy : TObject {
  std::vector<TCursor> Seen;
  TDataSetNotifyEvent Chained;
  TDataChangeEvent ChainedChange;
  void Event(TDataSet* DataSet) {
    Seen.push_back(Screen->Cursor());
    if (Chained) Chained(DataSet);
  }
  void Change(TObject* Sender, TField* Field) {
    Seen.push_back(Screen->Cursor());
    if (ChainedChange) ChainedChange(Sender, Field);
  }
};

class BusyCursorTest : public SearchDialogFixture {
 protected:
  // Spy on Event of a data set from now on.
  TCursorSpy* Spy(TDataSetNotifyEvent& Event) {
    spies_.emplace_back(new TCursorSpy);
    TCursorSpy* s = spies_.back().get();
    s->Chained = Event;
    Event = TDataSetNotifyEvent(s, &TCursorSpy::Event);
    return s;
  }
  // Spy on a data source's OnDataChange (a new order, a moved record).
  TCursorSpy* Spy(TDataChangeEvent& Event) {
    spies_.emplace_back(new TCursorSpy);
    TCursorSpy* s = spies_.back().get();
    s->ChainedChange = Event;
    Event = TDataChangeEvent(s, &TCursorSpy::Change);
    return s;
  }
  std::vector<TFreePtr<TCursorSpy>> spies_;
};

// Each action shows the hourglass for the whole of its work and gives the
// pointer back at its end.
TEST_F(BusyCursorTest, LongActionsShowTheHourglassWhileTheyWork) {
  const auto& db = SearchDatabase();
  TFormFerrowick* w = MakeWindow(db);
  TCursorSpy* firstListing = Spy(w->CDS_DataMaster->AfterOpen);
  show(w);  // the first listing connects and brings the database up to date
  w->CDS_DataMaster->AfterOpen = firstListing->Chained;

  const struct {
    const char* Name;
    std::function<TCursorSpy*()> Watch;  // spies on an event of the work
    std::function<void()> Act;
  } cases[] = {
      {"所有資料", [&] { return Spy(w->CDS_DataMaster->AfterOpen); }, [&] { click(w->SpeedButton1); }},
      {"資料檢測", [&] { return Spy(w->CDS_DataMaster->AfterScroll); }, [&] { click(w->SpeedButton6); }},
      {"列印標籤信封", [&] { return Spy(w->CDS_DataFill->AfterOpen); },
       [&] {
         // No previewer in the program folder: the print stops after the
         // hand-over files, with its error.
         EXPECT_THROW(w->N1->Click(), EDLLLoadError);
       }},
      {"條件篩選 then 確定&Y", [&] { return Spy(w->CDS_DataMaster->AfterOpen); },
       [&] {
         whenIdle({[&] {
                     inputs(FormSearchData, u"CORP_NAME", 2, u"公司");
                     click(FormSearchData->SpeedButton1);
                   },
                   [&] { click(FormSearchData->BTCMDOKALL); }, [&] { click(FormSearchData->BTCMDOK); }});
         click(w->SpeedButton2);
       }},
  };
  EXPECT_FALSE(firstListing->Seen.empty());
  for (TCursor c : firstListing->Seen) EXPECT_EQ(c, crHourGlass) << "the first listing";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TCursorSpy* spy = c.Watch();
    c.Act();
    ASSERT_FALSE(spy->Seen.empty()) << "the work was watched";
    for (TCursor seen : spy->Seen) EXPECT_EQ(seen, crHourGlass);
    EXPECT_EQ(Screen->Cursor(), crDefault);
  }
}

// In the search dialog: the search and the sort by a column title.
TEST_F(BusyCursorTest, TheSearchAndTheTitleSortShowTheHourglass) {
  TFormFerrowick* w = ShowWindow(SearchDatabase());
  TCursorSpy *search = nullptr, *sort = nullptr;
  TCursor afterSearch = crNone, afterSort = crNone;
  whenIdle({[&] {
              TFormSearchData* d = FormSearchData;
              search = Spy(d->CDS_Query->AfterOpen);
              inputs(d, u"CORP_NAME", 2, u"公司");
              click(d->SpeedButton1);  // the search runs once the step is over
            },
            [&] {
              TFormSearchData* d = FormSearchData;
              d->CDS_Query->AfterOpen = search->Chained;
              afterSearch = Screen->Cursor();
              sort = Spy(d->DS->OnDataChange);
              d->DBGrid1->OnTitleButtonClick(d->DBGrid1, u"CORP_NAME");
              d->DS->OnDataChange = sort->ChainedChange;
              afterSort = Screen->Cursor();
            },
            [&] { click(FormSearchData->BDCMDNOT); }});
  click(w->SpeedButton2);
  ASSERT_NE(search, nullptr);
  ASSERT_FALSE(search->Seen.empty());
  for (TCursor c : search->Seen) EXPECT_EQ(c, crHourGlass) << "the search";
  ASSERT_NE(sort, nullptr);
  ASSERT_FALSE(sort->Seen.empty());
  for (TCursor c : sort->Seen) EXPECT_EQ(c, crHourGlass) << "the sort";
  EXPECT_EQ(afterSearch, crDefault);
  EXPECT_EQ(afterSort, crDefault);
}

}  // namespace
