// A record filter that raises on chosen records, and the checks that a data
// set is still usable after it did: open, browsing, its records the ones the
// caller expects and a data link's window made of those records around the
// current one. Header only; the data sets carry an integer field "ID".
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/db/DB.h"

namespace filtertest {

// OnFilterRecord: accepts every record (odd IDs only with OddOnly) and,
// while Armed, raises a conversion error on the IDs in Bad.
class TRaisingFilter : public TObject {
 public:
  bool OddOnly = false;
  bool Armed = false;
  std::set<int> Bad;
  int Raised = 0;

  TFilterRecordEvent Event() { return TFilterRecordEvent(this, &TRaisingFilter::OnFilter); }

 private:
  void OnFilter(TDataSet* DataSet, bool& Accept) {
    const int id = DataSet->FieldByName(u"ID")->AsInteger();
    if (Armed && Bad.count(id)) {
      ++Raised;
      throw EConvertError(u"'" + IntToStr(id) + u"' is not a valid date");
    }
    Accept = !OddOnly || id % 2 != 0;
  }
};

// A link with a window of several records, read through ActiveRecord.
class TWindowLink : public TDataLink {
 public:
  explicit TWindowLink(TDataSource* Source, Integer Buffers = 4) {
    SetDataSource(Source);
    SetBufferCount(Buffers);
  }
  ~TWindowLink() override { SetDataSource(nullptr); }
  std::vector<int> Window() {
    std::vector<int> ids;
    const Integer saved = ActiveRecord();
    for (Integer r = 0; r < RecordCount(); ++r) {
      SetActiveRecord(r);
      ids.push_back(DataSet()->FieldByName(u"ID")->AsInteger());
    }
    SetActiveRecord(saved);
    return ids;
  }
  int ActiveId() {
    const Integer saved = ActiveRecord();
    const int id = DataSet()->FieldByName(u"ID")->AsInteger();
    SetActiveRecord(saved);
    return id;
  }
};

inline std::string ShowIds(const std::vector<int>& ids) {
  std::string s;
  for (int id : ids) s += (s.empty() ? "" : " ") + std::to_string(id);
  return s;
}

// How ExpectUsable walks the set: not at all (a move could fetch more
// records), forward from the current record, or from the first to the last.
enum class TWalk { None, Forward, All };

// The data set is open and browsing with the records Expected in this
// order; the link's window is a run of those records holding the current
// one. The walk leaves the set on its last record.
inline void ExpectUsable(TDataSet* DataSet, TWindowLink& Link, const std::vector<int>& Expected, TWalk Walk,
                         const std::string& What) {
  SCOPED_TRACE(What);
  ASSERT_TRUE(DataSet->Active());
  EXPECT_EQ(DataSet->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(DataSet->RecordCount(), static_cast<Integer>(Expected.size()));
  const std::vector<int> window = Link.Window();
  const int current = DataSet->FieldByName(u"ID")->AsInteger();
  if (Expected.empty()) {
    EXPECT_TRUE(DataSet->IsEmpty());
    EXPECT_TRUE(window.empty()) << ShowIds(window);
    return;
  }
  EXPECT_EQ(Link.ActiveId(), current);
  auto at = std::find(Expected.begin(), Expected.end(), current);
  ASSERT_NE(at, Expected.end()) << "current " << current << " of " << ShowIds(Expected);
  auto run = std::search(Expected.begin(), Expected.end(), window.begin(), window.end());
  EXPECT_TRUE(!window.empty() && run != Expected.end()) << "window " << ShowIds(window) << " in " << ShowIds(Expected);
  EXPECT_EQ(DataSet->RecNo(), static_cast<Integer>(at - Expected.begin()) + 1);
  if (Walk == TWalk::None) return;
  std::vector<int> walked;
  if (Walk == TWalk::All) DataSet->First();
  for (; !DataSet->Eof(); DataSet->Next()) walked.push_back(DataSet->FieldByName(u"ID")->AsInteger());
  const std::vector<int> rest(Walk == TWalk::All ? Expected.begin() : at, Expected.end());
  EXPECT_EQ(ShowIds(walked), ShowIds(rest));
}

}  // namespace filtertest
