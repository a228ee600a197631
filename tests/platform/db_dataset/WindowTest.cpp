// The buffer window seen by data links, their notifications, and
// DisableControls / EnableControls.
#include "DbTestSupport.h"

using namespace dbtest;

namespace {

struct Linked {
  std::unique_ptr<TMemDataSet> ds = MakeSet(20);
  TDataSource src{nullptr};
  TRecLink big, small;
  Linked() {
    ds->Open();
    src.SetDataSet(ds.get());
    big.SetBufferCount(5);
    small.SetBufferCount(3);
    big.SetDataSource(&src);
    small.SetDataSource(&src);
  }
  ~Linked() {
    big.SetDataSource(nullptr);
    small.SetDataSource(nullptr);
  }
};

}  // namespace

TEST(DataLinkWindow, WindowsOfTwoSizesMoveMinimallyAndReportTheirOwnDistances) {
  Linked t;
  EXPECT_EQ(t.big.Window(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(t.small.Window(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(t.ds->BufferCount(), 5);

  // Within both windows: nothing scrolls.
  t.ds->MoveBy(2);
  EXPECT_EQ(t.big.Scrolls.back(), 0);
  EXPECT_EQ(t.small.Scrolls.back(), 0);
  EXPECT_EQ(t.small.ActiveRecord(), 2);
  // One more: the small window follows by one, the big one stays.
  t.ds->Next();
  EXPECT_EQ(t.small.Scrolls.back(), 1);
  EXPECT_EQ(t.big.Scrolls.back(), 0);
  EXPECT_EQ(t.small.Window(), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(t.big.Window(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(t.big.ActiveRecord(), 3);
  // A long jump: each window puts the current record at its bottom edge.
  EXPECT_EQ(t.ds->MoveBy(10), 10);  // now record 14
  EXPECT_EQ(t.big.Scrolls.back(), 9);
  EXPECT_EQ(t.small.Scrolls.back(), 10);
  EXPECT_EQ(t.big.Window(), (std::vector<int>{10, 11, 12, 13, 14}));
  EXPECT_EQ(t.small.ActiveRecord(), 2);
  // Back up inside the big window; the small one moves to keep it on top.
  t.ds->MoveBy(-3);  // record 11
  EXPECT_EQ(t.big.Scrolls.back(), 0);
  EXPECT_EQ(t.small.Scrolls.back(), -1);
  EXPECT_EQ(t.small.Window(), (std::vector<int>{11, 12, 13}));
  // Last and First keep windows full.
  t.ds->Last();
  EXPECT_EQ(t.big.Window(), (std::vector<int>{16, 17, 18, 19, 20}));
  EXPECT_EQ(t.big.ActiveRecord(), 4);
  t.ds->First();
  EXPECT_EQ(t.small.Window(), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(t.ds->Bof());
}

TEST(DataLinkWindow, LocateAndBookmarksCentreResortsKeepTheRow) {
  Linked t;
  ASSERT_TRUE(t.ds->Locate(u"ID", 10, {}));
  EXPECT_EQ(t.big.Window(), (std::vector<int>{8, 9, 10, 11, 12}));
  EXPECT_EQ(t.small.Window(), (std::vector<int>{9, 10, 11}));
  t.ds->Last();
  TBookmark b = t.ds->GetBookmark();
  t.ds->First();
  t.ds->GotoBookmark(b);  // centring stops at the end of the set
  EXPECT_EQ(t.big.Window(), (std::vector<int>{16, 17, 18, 19, 20}));
  // A new order keeps the current record on the same row of each window.
  t.ds->SetRecNo(3);
  t.ds->MoveBy(5);  // ID 8, row 4 of the big window
  ASSERT_EQ(t.big.ActiveRecord(), 4);
  t.ds->SortByField(u"ID", true);
  EXPECT_EQ(t.ds->FieldByName(u"ID")->AsInteger(), 8);
  EXPECT_EQ(t.big.ActiveRecord(), 4);
  EXPECT_EQ(t.big.Window(), (std::vector<int>{12, 11, 10, 9, 8}));
}

TEST(DataLinkWindow, MovesPastTheEndsStopAndReportDistances) {
  Linked t;
  EXPECT_EQ(t.ds->MoveBy(-5), 0);  // at the first record already (Bof)
  EXPECT_EQ(t.ds->MoveBy(100), 19);
  EXPECT_TRUE(t.ds->Eof());
  EXPECT_EQ(t.ds->RecNo(), 20);
  EXPECT_EQ(t.ds->MoveBy(1), 0);
  t.ds->Prior();
  EXPECT_FALSE(t.ds->Eof());
  EXPECT_EQ(t.ds->RecNo(), 19);
}

TEST(DataLinkWindow, ActiveRecordSwitchesTheBufferWithoutMoving) {
  Linked t;
  t.ds->MoveBy(2);  // record 3
  std::vector<std::string> events;
  TEventLog ev;
  t.ds->AfterScroll = ev.Tag("scroll");
  t.big.SetActiveRecord(4);
  EXPECT_EQ(t.ds->FieldByName(u"ID")->AsInteger(), 5);
  TBookmark b = t.ds->GetBookmark();
  t.big.SetActiveRecord(2);
  EXPECT_EQ(t.ds->RecNo(), 3);
  EXPECT_TRUE(ev.Log.empty());
  t.ds->GotoBookmark(b);
  EXPECT_EQ(t.ds->FieldByName(u"ID")->AsInteger(), 5);
}

TEST(DataLinkWindow, InsertAppendDeleteAndCancelKeepTheWindowAroundTheCurrentRecord) {
  Linked t;
  t.ds->MoveBy(3);  // record 4, big window 1..5
  t.ds->Insert();
  t.ds->FieldByName(u"ID")->SetAsInteger(100);
  EXPECT_EQ(t.big.Window(), (std::vector<int>{1, 2, 3, 100, 4}));
  EXPECT_EQ(t.big.ActiveRecord(), 3);
  t.ds->Post();
  EXPECT_EQ(t.big.Window(), (std::vector<int>{1, 2, 3, 100, 4}));
  EXPECT_EQ(t.ds->RecordCount(), 21);
  t.ds->Delete();  // 100 goes; 4 becomes current
  EXPECT_EQ(t.ds->FieldByName(u"ID")->AsInteger(), 4);
  EXPECT_EQ(t.big.Window(), (std::vector<int>{1, 2, 3, 4, 5}));
  t.ds->Append();
  EXPECT_EQ(t.big.ActiveRecord(), 4);
  EXPECT_EQ(t.big.RecordCount(), 5);
  EXPECT_EQ(t.ds->RecNo(), -1);
  t.ds->Cancel();
  EXPECT_EQ(t.ds->FieldByName(u"ID")->AsInteger(), 20);
  EXPECT_EQ(t.big.Window(), (std::vector<int>{16, 17, 18, 19, 20}));
  // Deleting at the end pulls the window back so it stays full.
  t.ds->Delete();
  EXPECT_EQ(t.big.Window(), (std::vector<int>{15, 16, 17, 18, 19}));
  EXPECT_EQ(t.big.ActiveRecord(), 4);
}

TEST(DataLinkWindow, NotificationsFollowTheFrameworksOrder) {
  Linked t;
  t.big.Log.clear();
  t.ds->Next();
  t.ds->Edit();
  t.ds->FieldByName(u"NAME")->SetAsString(u"X");
  t.ds->Post();
  // Every move and Edit first asks the controls to leave edit mode; Post
  // asks them for pending changes, then to leave edit mode.
  EXPECT_EQ(t.big.Log, (std::vector<std::string>{"check", "scrolled 0", "check", "editing", "record", "field NAME",
                                                 "update", "check", "browsing", "changed"}));
  t.big.Log.clear();
  t.ds->Close();
  EXPECT_EQ(t.big.Log, (std::vector<std::string>{"inactive"}));
  EXPECT_FALSE(t.big.Active());
  EXPECT_EQ(t.big.RecordCount(), 0);
}

TEST(DataLinkWindow, DisabledControlsHearNothingAndTheOutermostEnableSendsOneChange) {
  Linked t;
  t.big.Log.clear();
  TEventLog ev;
  t.ds->AfterScroll = ev.Tag("scroll");
  t.ds->DisableControls();
  t.ds->DisableControls();
  EXPECT_TRUE(t.ds->ControlsDisabled());
  t.ds->Next();
  t.ds->Next();
  t.ds->EnableControls();
  t.ds->Next();
  EXPECT_TRUE(t.big.Log.empty());
  EXPECT_EQ(ev.Log.size(), 3u);  // events still fire
  t.ds->EnableControls();
  EXPECT_FALSE(t.ds->ControlsDisabled());
  EXPECT_EQ(t.big.Log, (std::vector<std::string>{"changed"}));
  EXPECT_EQ(t.big.ActiveRecord(), 3);
  // A state change while disabled arrives as one state notification first.
  t.big.Log.clear();
  t.ds->DisableControls();
  t.ds->Edit();
  t.ds->EnableControls();
  EXPECT_EQ(t.big.Log, (std::vector<std::string>{"editing", "changed"}));
  t.ds->Cancel();
}

namespace {

// A link whose refresh raises while Raise is set.
class TRaisingLink : public TRecLink {
 public:
  bool Raise = false;

 protected:
  void DataSetChanged() override {
    if (Raise) throw Exception(u"the refresh failed");
    TRecLink::DataSetChanged();
  }
};

}  // namespace

// The controls-off scope turns them back on whatever way the work ends; when
// the work raised, an error of the refresh is dropped so that the work's
// own reaches the caller.
TEST(DataLinkWindow, TheControlsOffScopeTurnsThemBackOnAndKeepsTheFirstError) {
  const struct {
    const char* Label;
    bool WorkRaises, RefreshRaises;
    String Reaching;  // the error's message reaching the caller
  } cases[] = {
      {"the work returns", false, false, u""},
      {"the work raises", true, false, u"the work failed"},
      {"the refresh raises after the work returned", false, true, u"the refresh failed"},
      {"the refresh raises while the work's error is on its way out", true, true, u"the work failed"},
  };
  for (const auto& c : cases) {
    Linked t;
    TRaisingLink raising;
    raising.SetDataSource(&t.src);
    raising.Raise = c.RefreshRaises;
    t.big.Log.clear();
    String reached;
    try {
      TControlsOff off(t.ds.get());
      EXPECT_TRUE(t.ds->ControlsDisabled()) << c.Label;
      t.ds->Next();
      if (c.WorkRaises) throw Exception(u"the work failed");
    } catch (const Exception& e) {
      reached = e.Message;
    }
    EXPECT_EQ(reached, c.Reaching) << c.Label;
    EXPECT_FALSE(t.ds->ControlsDisabled()) << c.Label;
    if (!c.RefreshRaises) {
      EXPECT_EQ(t.big.Log, (std::vector<std::string>{"changed"})) << c.Label;
    }
    raising.SetDataSource(nullptr);
  }
}

// Scopes nest as DisableControls does; a null data set, or one freed within
// the scope, is left alone.
TEST(DataLinkWindow, TheControlsOffScopeNestsAndLeavesANullOrFreedDataSetAlone) {
  Linked t;
  t.big.Log.clear();
  {
    TControlsOff outer(t.ds.get());
    { TControlsOff inner(t.ds.get()); }
    EXPECT_TRUE(t.ds->ControlsDisabled());
    EXPECT_TRUE(t.big.Log.empty());
  }
  EXPECT_FALSE(t.ds->ControlsDisabled());
  EXPECT_EQ(t.big.Log, (std::vector<std::string>{"changed"}));

  { TControlsOff none(nullptr); }

  auto doomed = MakeSet(3);
  doomed->Open();
  {
    TControlsOff off(doomed.get());
    EXPECT_EQ(off.DataSet(), doomed.get());
    doomed.reset();
    EXPECT_EQ(off.DataSet(), nullptr);
  }
}

TEST(DataLinkWindow, FieldDataLinkFollowsItsField) {
  auto ds = MakeSet(3);
  TDataSource src(nullptr);
  src.SetDataSet(ds.get());
  TFieldDataLink link;
  std::vector<std::string> log;
  TTag changed(&log, "data"), editing(&log, "editing"), updated(&log, "update");
  struct Sink : TObject {
    TTag* t;
    void On(TObject*) { t->OnSet(nullptr); }
  } sData, sEdit, sUpd;
  sData.t = &changed;
  sEdit.t = &editing;
  sUpd.t = &updated;
  link.OnDataChange = TNotifyEvent(&sData, &Sink::On);
  link.OnEditingChange = TNotifyEvent(&sEdit, &Sink::On);
  link.OnUpdateData = TNotifyEvent(&sUpd, &Sink::On);
  link.SetDataSource(&src);
  link.SetFieldName(u"NAME");
  ds->Open();
  ASSERT_NE(link.Field(), nullptr);
  EXPECT_EQ(link.Field()->FieldName(), u"NAME");
  log.clear();
  ds->FieldByName(u"CITY");
  ds->Next();
  EXPECT_EQ(log, (std::vector<std::string>{"data"}));
  log.clear();
  EXPECT_TRUE(link.Edit());
  link.Modified();
  ds->FieldByName(u"CITY")->SetAsString(u"Keelung");  // another field: no data change
  ds->Post();
  EXPECT_EQ(log, (std::vector<std::string>{"editing", "data", "update", "editing", "data"}));
  // A read-only field cannot be edited through the link.
  ds->FieldByName(u"NAME")->SetReadOnly(true);
  EXPECT_FALSE(link.CanModify());
  EXPECT_FALSE(link.Edit());
  link.SetDataSource(nullptr);
  EXPECT_EQ(link.Field(), nullptr);
  // An unknown field name raises when the link becomes active.
  TFieldDataLink bad;
  bad.SetFieldName(u"NOPE");
  EXPECT_THROW(bad.SetDataSource(&src), EDatabaseError);
  bad.SetDataSource(nullptr);
}

TEST(DataLinkWindow, DataSourceStateAndAutoEdit) {
  auto ds = MakeSet(2);
  TDataSource src(nullptr);
  src.SetDataSet(ds.get());
  EXPECT_EQ(src.State(), TDataSetState::dsInactive);
  ds->Open();
  EXPECT_EQ(src.State(), TDataSetState::dsBrowse);
  src.SetAutoEdit(false);
  src.Edit();
  EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);
  src.SetAutoEdit(true);
  src.Edit();
  EXPECT_EQ(src.State(), TDataSetState::dsEdit);
  src.SetEnabled(false);
  EXPECT_EQ(src.State(), TDataSetState::dsInactive);
  src.SetEnabled(true);
  EXPECT_EQ(src.State(), TDataSetState::dsEdit);
  ds->Cancel();
  // Freeing the data set clears the source's reference.
  ds.reset();
  EXPECT_EQ(src.DataSet(), nullptr);
  EXPECT_EQ(src.State(), TDataSetState::dsInactive);
}
