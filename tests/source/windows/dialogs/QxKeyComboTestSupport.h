// The key combo's and the search edit's fixture: the edits fixture (the
// dialogs' and the edits' start-up, a form with a data source) with a
// people table in Traditional Chinese, as a client data set or under the
// library's table class names (the recording classes of the edits' tests),
// and a key combo or search edit placed on the form.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "source/windows/dialogs/Qxkeycb.h"
#include "tests/source/windows/edits/QxEditsTestSupport.h"
#include "tests/source/windows/edits/QxIndexedTableSupport.h"

// Receives the controls' events and hands them to the test's functions.
class TEventSink : public TObject {
 public:
  std::function<void()> Change;
  std::function<void(TqxKeyCombo*, bool)> CloseUp;
  std::function<void(bool)> AfterSearch;
  std::function<void(TObject*, TDataSet*, const String&, const String&, bool, bool&)> CustomSearch;

  void OnChange(TObject*) { Change(); }
  void OnCloseUp(TqxKeyCombo* Sender, bool Select) { CloseUp(Sender, Select); }
  void OnAfterSearch(TqxIncrementalSearch*, bool Found) { AfterSearch(Found); }
  void OnCustomSearch(TObject* Sender, TDataSet* Table, String Field, String Value, bool PerformLookup,
                      bool& Found) {
    CustomSearch(Sender, Table, Field, Value, PerformLookup, Found);
  }
};

class QxKeyComboFixture : public QxEditsFixture {
 protected:
  void TearDown() override {
    if (qxGlobalIntl) qxGlobalIntl->SetUseLocateMethodForSearch(true);
    QxEditsFixture::TearDown();
  }

  // NAME (string 20, 姓名), CITY (string 10, 城市, hidden), NOTE (string 30,
  // "備~註"), AGE (integer, 年齡), PHOTO (blob): NAME in Z-first order so
  // that no search starts on its own answer.
  template <class T = TClientDataSet>
  T* people(std::initializer_list<std::vector<Variant>> Rows = {}) {
    auto* t = new T(form);
    t->FieldDefs()->Add(u"NAME", TFieldType::ftString, 20);
    t->FieldDefs()->Add(u"CITY", TFieldType::ftString, 10);
    t->FieldDefs()->Add(u"NOTE", TFieldType::ftString, 30);
    t->FieldDefs()->Add(u"AGE", TFieldType::ftInteger, 0);
    t->FieldDefs()->Add(u"PHOTO", TFieldType::ftBlob, 0);
    t->CreateDataSet();
    t->SetLogChanges(false);
    const std::vector<std::vector<Variant>> rows =
        Rows.size() ? std::vector<std::vector<Variant>>(Rows)
                    : std::vector<std::vector<Variant>>{{u"Zed", u"臺北", u"甲", 40, Variant()},
                                                        {u"ABBA", u"臺中", u"乙", 21, Variant()},
                                                        {u"abbey", u"高雄", u"丙", 27, Variant()},
                                                        {u"Abbott", u"花蓮", u"丁", 55, Variant()},
                                                        {u"王小明", u"臺北", u"戊", 19, Variant()},
                                                        {u"王大同", u"臺中", u"己", 23, Variant()}};
    for (const auto& r : rows) t->AppendRecord(r);
    t->First();
    t->FieldByName(u"NAME")->SetDisplayLabel(u"姓名");
    t->FieldByName(u"CITY")->SetDisplayLabel(u"城市");
    t->FieldByName(u"CITY")->SetVisible(false);
    t->FieldByName(u"NOTE")->SetDisplayLabel(u"備~註");
    t->FieldByName(u"AGE")->SetDisplayLabel(u"年齡");
    source->SetDataSet(t);
    return t;
  }

  TqxKeyCombo* keyCombo() {
    auto* k = new TqxKeyCombo(form);
    k->SetName(u"KeyCombo1");
    k->SetBounds(10, 10, 160, 22);
    k->SetParent(form);
    return k;
  }

  TqxIncrementalSearch* searchEdit() {
    auto* s = new TqxIncrementalSearch(form);
    s->SetName(u"Search1");
    s->SetBounds(10, 40, 160, 22);
    s->SetParent(form);
    return s;
  }

  static std::vector<String> entries(TqxKeyCombo* k) {
    std::vector<String> v;
    for (Integer i = 0; i < k->Items()->Count(); ++i) v.push_back(k->Items()->Strings(i));
    return v;
  }

  TEventSink sink;

  // The texts of the warnings shown so far.
  std::vector<String> warnings() {
    std::vector<String> v;
    for (const auto& r : dialogLog())
      if (r.Kind == u"MessageDlg") v.push_back(r.Text);
    return v;
  }
};
