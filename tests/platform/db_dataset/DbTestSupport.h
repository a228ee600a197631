// Shared fixtures of the data framework tests: an in-memory customer set,
// a recording data link and a recorder for data set events.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/db/MemCursor.h"

namespace dbtest {

inline std::string U8(const String& s) { return StringToUtf8(s); }

// ID integer, NAME wide string(20), CITY string(10), AMOUNT float, BORN date.
inline std::unique_ptr<TMemDataSet> MakeSet(int rows) {
  auto ds = std::make_unique<TMemDataSet>(nullptr);
  ds->FieldDefs()->Add(u"ID", TFieldType::ftInteger);
  ds->FieldDefs()->Add(u"NAME", TFieldType::ftWideString, 20);
  ds->FieldDefs()->Add(u"CITY", TFieldType::ftString, 10);
  ds->FieldDefs()->Add(u"AMOUNT", TFieldType::ftFloat);
  ds->FieldDefs()->Add(u"BORN", TFieldType::ftDate);
  for (int i = 1; i <= rows; ++i)
    ds->AppendRow({i, String(u"N") + IntToStr(i), i % 2 ? u"Taipei" : u"Tainan", i * 1.5,
                   Variant::FromDateTime(EncodeDate(2000, 1, static_cast<Word>(1 + i % 28)))});
  return ds;
}

// Records the notifications a link receives.
class TRecLink : public TDataLink {
 public:
  std::vector<std::string> Log;
  std::vector<int> Scrolls;
  TField* FocusTarget = nullptr;
  // IDs of the records in this link's window, read through ActiveRecord.
  std::vector<int> Window() {
    std::vector<int> ids;
    Integer saved = ActiveRecord();
    for (Integer r = 0; r < RecordCount(); ++r) {
      SetActiveRecord(r);
      ids.push_back(DataSet()->FieldByName(u"ID")->AsInteger());
    }
    SetActiveRecord(saved);
    return ids;
  }

 protected:
  void ActiveChanged() override { Log.push_back(Active() ? "active" : "inactive"); }
  void DataSetChanged() override { Log.push_back("changed"); }
  void DataSetScrolled(Integer d) override {
    Scrolls.push_back(d);
    Log.push_back("scrolled " + std::to_string(d));
  }
  void EditingChanged() override { Log.push_back(Editing() ? "editing" : "browsing"); }
  void LayoutChanged() override { Log.push_back("layout"); }
  void RecordChanged(TField* f) override { Log.push_back(f ? "field " + U8(f->FieldName()) : "record"); }
  void UpdateData() override { Log.push_back("update"); }
  void CheckBrowseMode() override { Log.push_back("check"); }
};

// One named event handler writing to a shared log.
class TTag : public TObject {
 public:
  TTag(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
  void OnSet(TDataSet*) { log_->push_back(name_); }
  TDataSetNotifyEvent Event() { return TDataSetNotifyEvent(this, &TTag::OnSet); }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

// Keeps the tags of a test alive.
struct TEventLog {
  std::vector<std::string> Log;
  std::vector<std::unique_ptr<TTag>> Tags;
  TDataSetNotifyEvent Tag(const std::string& name) {
    Tags.push_back(std::make_unique<TTag>(&Log, name));
    return Tags.back()->Event();
  }
};

// A fixed locale for the format tests.
inline void FixLocale() {
  auto& fs = FormatSettings();
  fs.DecimalSeparator = u'.';
  fs.ThousandSeparator = u',';
  fs.DateSeparator = u'/';
  fs.TimeSeparator = u':';
  fs.ShortDateFormat = u"yyyy/M/d";
  fs.LongTimeFormat = u"hh:nn:ss";
  fs.CurrencyString = u"NT$";
  fs.CurrencyFormat = 0;
  fs.NegCurrFormat = 1;
  fs.CurrencyDecimals = 2;
}

}  // namespace dbtest
