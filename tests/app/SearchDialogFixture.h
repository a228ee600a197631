// The search dialog's tests: the main window's fixture plus the data-aware
// library's start-ups for each fresh Application, in the program's order,
// on a database with the sample rows and the search fixture's rows
// (names holding apostrophes, wildcards, backslashes, Chinese, a character
// outside Big5...).
//
// open() makes a dialog the way the filter does, over the main window's
// list, for a test that drives it itself; run() shows it modally with the
// given steps and answers SHOW's flag.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "MainWindowFixture.h"
#include "SearchDialogSetup.h"
#include "app/FrmSearch.h"
#include "app/FrmSimpleDataMod.h"
#include "platform/db/SqlExpr.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/grid/QxGrid.h"
#include "source/windows/grid/Qxdbgrid.h"

namespace morvektest {

class SearchDialogFixture : public MainWindowFixture {
 public:
  static void TearDownTestSuite() {
    search_.reset();
    MainWindowFixture::TearDownTestSuite();
  }

 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    InitializeQxDialogs();
    InitializeQxIntl();
    RegisterQxGridClasses();
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    FinalizeQxDialogs();
  }

  static const fbtest::TempDatabase& SearchDatabase() {
    if (!search_) {
      search_ = CreateBaseDatabase();
      search_->RunScript(ReadSourceFile("tests/app/data/search-fixture.sql"));
    }
    return *search_;
  }

  // The main list's field names joined by ",", then a blank: the filter's
  // select list.
  static String fieldList(TFormFerrowick* W) { return SearchSelectList(W); }

  // A dialog over the window's list, set up in the filter's order.
  TFormSearchData* open(TFormFerrowick* W, const String& SelectField = String()) {
    return MakeSearchDialog(W, SelectField);
  }
  bool run(TFormSearchData* D, std::vector<std::function<void()>> Steps) {
    whenModal(D, std::move(Steps));
    return D->SHOW();
  }

  // The inputs of one condition: the field by name, the mode, the keyword.
  static void inputs(TFormSearchData* D, const String& Field, Integer Mode, const String& Keyword) {
    D->ComboBox1->SetItemIndex(D->ComboBox2->Items()->IndexOf(Field));
    D->RadioGroup1->SetItemIndex(Mode);
    D->Edit1->SetText(Keyword);
  }

  // The centre of a cell of the result grid, in its client coordinates.
  static TPoint cellCentre(TqxDBGrid* Grid, Integer Col, Integer Row) {
    const TRect r = Grid->CellRect(Col, Row);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }

  // One field's values of a data set, first to last.
  static std::vector<String> Codes(TDataSet* Set, const String& Field = u"CORP_ID") {
    return Column(Set, Field);
  }

  // CORP_ID of the customers whose Field matches Pattern (bound, never
  // pasted), by "=" or "like", in code order.
  static std::vector<String> Bound(const fbtest::TempDatabase& Db, const String& Field, const String& Op,
                                   const String& Pattern) {
    std::unique_ptr<TComponent> owner(new TComponent(nullptr));
    auto* conn = new TSQLConnection(owner.get());
    conn->SetLoginPrompt(false);
    conn->Params()->SetValues(u"Database", Db.Database());
    conn->Params()->SetValues(u"user_name", fbtest::User());
    conn->Params()->SetValues(u"password", fbtest::Password());
    conn->Params()->SetValues(u"servercharset", u"UTF8");
    auto* q = new TSQLQuery(owner.get());
    q->SetSQLConnection(conn);
    q->SQL()->SetText(u"SELECT CORP_ID FROM CUSTOMER WHERE " + Field + u" " + Op + u" CAST(:P AS VARCHAR(4100)) ORDER BY CORP_ID");
    q->ParamByName(u"P")->SetAsString(Pattern);
    q->Open();
    std::vector<String> v;
    for (; !q->Eof(); q->Next()) v.push_back(q->Fields()->Fields(0)->AsString());
    return v;
  }

 private:
  static inline std::unique_ptr<fbtest::TempDatabase> search_;
};

}  // namespace morvektest
