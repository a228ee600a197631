// The grid worked by hand over a real Firebird table read in packets of
// 1000 records (an SQL data set, a provider, a client data set fetching on
// demand): keys, the wheel and clicks walk across the packet boundaries
// and pick records there; the cell editor writes a masked telephone number
// and a Chinese input-method commit, which reach the table through
// ApplyUpdates, while an incomplete number and a city its Chinese regular
// expression refuses are stopped and never written.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "QxGridTestSupport.h"
#include "platform/core/FileUtils.h"
#include "source/windows/foundation/QxRegexBinding.h"
#include "tests/support/FbTestDatabase.h"

namespace {

using QO = TqxDBGridOption;

constexpr Integer kRows = 3500;

String CodeOf(Integer n) {
  const String s = IntToStr(n);
  return u"C" + String(5 - s.size(), u'0') + s;
}

class QxFirebirdInput : public QxRegexGridFixture {
 protected:
  void SetUp() override {
    QxRegexGridFixture::SetUp();
    ASSERT_TRUE(error_.empty()) << error_;
  }
  // A failure fails every test in SetUp: an exception leaving here would
  // only skip them.
  static void SetUpTestSuite() try {
    error_.clear();
    db_ = new fbtest::TempDatabase(fbtest::Access::Remote);
    db_->RunScript(
        u"create table CUSTOMER (CORP_ID varchar(10) not null primary key, CORP_NAME varchar(40), "
        u"CITY varchar(20), PHONE varchar(16));"
        u"set term ^ ;"
        u"execute block as declare i integer = 1; begin "
        u"  while (i <= 3500) do begin "
        u"    insert into CUSTOMER values ('C' || lpad(:i, 5, '0'), '客戶' || :i, "
        u"      case mod(:i, 3) when 0 then '臺北' when 1 then '臺中' else '高雄' end, null); "
        u"    i = i + 1; "
        u"  end "
        u"end^"
        u"set term ; ^");
  } catch (const std::exception& e) {
    error_ = std::string("no test database: ") + e.what();
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }

  // The client data set over CUSTOMER in CORP_ID order, first packet read.
  void openCustomers() {
    providerSet(db_->Database(), u"select CORP_ID, CORP_NAME, CITY, PHONE from CUSTOMER order by CORP_ID", 1000);
  }

  // What another attachment reads for one customer: name, city and
  // telephone.
  static std::vector<String> Outside(const String& code) {
    auto att = db_->Attach();
    fb::Transaction tr = att->StartTransaction();
    fb::ResultSet rs = att->Execute(
        tr, u"select coalesce(CORP_NAME, ''), coalesce(CITY, ''), coalesce(PHONE, '') from CUSTOMER where CORP_ID = ?",
        {fb::Value::Text(code)});
    tr.Commit();
    if (rs.Rows.size() != 1) return {u"<missing>"};
    return {rs.Rows[0][0].AsText(), rs.Rows[0][1].AsText(), rs.Rows[0][2].AsText()};
  }

  static inline fbtest::TempDatabase* db_ = nullptr;
  static inline std::string error_;
};

TEST_F(QxFirebirdInput, KeysTheWheelAndClicksWalkAcrossPacketsAndPickRecordsThere) {
  openCustomers();
  ASSERT_EQ(cds->RecordCount(), 1000) << "one packet at the start";
  // As the search dialog sets its grid.
  TqxDBGrid* g = makeGrid();
  g->SetReadOnly(true);
  g->SetTitleButtons(true);
  g->SetOptions(g->Options() + TqxDBGridOptions{QO::dgRowSelect, QO::dgMultiSelect});
  show(form);
  g->SetFocus();

  cds->SetRecNo(995);
  for (Integer i = 0; i < 10; ++i) key(VK_DOWN);
  EXPECT_EQ(code(), CodeOf(1005)) << "Down walks over the first packet's end";
  EXPECT_EQ(cds->RecordCount(), 2000) << "the next packet fetched on the way";
  const Integer page = g->VisibleRowCount();
  ASSERT_GT(page, 3);
  key(VK_NEXT);
  EXPECT_EQ(code(), CodeOf(1005 + page));
  key(VK_PRIOR);
  EXPECT_EQ(code(), CodeOf(1005));
  for (Integer i = 0; i < 8; ++i) key(VK_UP);
  EXPECT_EQ(code(), CodeOf(997)) << "and back again";

  // The wheel: one record per notch, across the boundary both ways.
  wheel(g, -6);
  EXPECT_EQ(code(), CodeOf(1003));
  wheel(g, 4);
  EXPECT_EQ(code(), CodeOf(999));

  // A click moves to the record it lands on, two rows further down (in
  // the code column: the name column reaches past the window).
  const Integer row = g->Row();
  clickAt(g, centre(g, 1, row + 2));
  EXPECT_EQ(code(), CodeOf(1001));

  // Picks on both sides of the boundary: Ctrl+click, Shift+click (no range
  // without msoShiftSelect) and Space.
  clickAt(g, centre(g, 1, g->Row() - 3), {ssCtrl});  // 998
  clickAt(g, centre(g, 1, g->Row() + 4), {ssShift});  // 1002
  EXPECT_EQ(code(), CodeOf(1002));
  key(VK_DOWN);
  key(VK_SPACE);  // 1003
  ASSERT_EQ(g->SelectedList()->Count(), 3);
  std::vector<String> picked;
  for (Integer i = 0; i < g->SelectedList()->Count(); ++i) {
    cds->GotoBookmark(g->SelectedList()->Items(i));
    picked.push_back(code());
  }
  EXPECT_EQ(picked, (std::vector<String>{CodeOf(998), CodeOf(1002), CodeOf(1003)}));

  // Ctrl+End fetches the rest; Down on the last record of a read-only grid
  // appends nothing; Ctrl+Home comes back; the picks stay.
  key(VK_END, {ssCtrl});
  EXPECT_EQ(code(), CodeOf(kRows));
  EXPECT_EQ(cds->RecordCount(), kRows);
  key(VK_DOWN);
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(cds->RecordCount(), kRows);
  EXPECT_EQ(code(), CodeOf(kRows));
  key(VK_HOME, {ssCtrl});
  EXPECT_EQ(code(), CodeOf(1));
  EXPECT_EQ(g->SelectedList()->Count(), 3);
  EXPECT_EQ(errorBoxes(), 0);
}

TEST_F(QxFirebirdInput, TheCellEditorWritesAMaskedNumberAndAChineseCommitThatReachTheTable) {
  openCustomers();
  TqxDBGrid* g = makeGrid();
  g->SetPictureMask(u"PHONE", u"##-####-####");
  // A Chinese expression: the library sees the typed text as it is.
  g->SetRegex(u"CITY", u"[臺高花][北中南東雄蓮]", true, u"城市名稱不正確");
  show(form);
  g->SetFocus();
  // Into the second packet by keys.
  cds->SetRecNo(998);
  for (Integer i = 0; i < 4; ++i) key(VK_DOWN);
  ASSERT_EQ(code(), CodeOf(1002));

  g->SetSelectedIndex(cds->FieldByName(u"PHONE")->Index());
  key(VK_F2);
  auto* e = DynCast<TqxInplaceEdit>(g->InplaceEditor());
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(e->HavePictureMask());
  e->SelectAll();
  type(u"0223456789");
  EXPECT_EQ(e->Text(), u"02-2345-6789") << "the picture fills its literals";
  key(VK_RETURN);
  EXPECT_EQ(cds->FieldByName(u"PHONE")->AsString(), u"02-2345-6789");

  // A Chinese name through the input method, into the name cell.
  g->SetSelectedIndex(cds->FieldByName(u"CORP_NAME")->Index());
  key(VK_F2);
  ASSERT_TRUE(g->EditorMode());
  g->InplaceEditor()->SelectAll();
  imeCommit(u"臺灣貿易股份有限公司");
  EXPECT_EQ(g->InplaceEditor()->Text(), u"臺灣貿易股份有限公司") << "the commit lands whole";
  key(VK_RETURN);
  key(VK_DOWN);  // leaving the record posts it
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(code(), CodeOf(1003));

  // An incomplete number and a city the expression refuses are stopped at
  // the write-back, each with its error box, and never posted; a city it
  // takes is.
  struct Refused {
    const char16_t* Field;
    const char16_t* Typed;
    const char16_t* Kept;
  };
  const Refused refused[] = {{u"PHONE", u"02", u""}, {u"CITY", u"Taipei", u"臺中"}};
  Integer boxes = 0;
  for (const Refused& r : refused) {
    SCOPED_TRACE(Narrow(r.Field));
    g->SetSelectedIndex(cds->FieldByName(r.Field)->Index());
    key(VK_F2);
    g->InplaceEditor()->SelectAll();
    type(r.Typed);
    key(VK_RETURN);
    EXPECT_EQ(errorBoxes(), ++boxes) << "the refusal reaches the error box";
    EXPECT_EQ(cds->FieldByName(r.Field)->AsString(), r.Kept);
    key(VK_ESCAPE);
    key(VK_ESCAPE);
    EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
  }
  key(VK_F2);
  g->InplaceEditor()->SelectAll();
  imeCommit(u"臺東");
  key(VK_RETURN);
  key(VK_DOWN);
  EXPECT_EQ(errorBoxes(), boxes);
  EXPECT_EQ(code(), CodeOf(1004));

  ASSERT_EQ(cds->ApplyUpdates(0), 0);
  EXPECT_EQ(Outside(CodeOf(1002)), (std::vector<String>{u"臺灣貿易股份有限公司", u"臺北", u"02-2345-6789"}));
  EXPECT_EQ(Outside(CodeOf(1003)), (std::vector<String>{u"客戶1003", u"臺東", u""}));
}

// A character typed on an editable cell opens the cell editor holding it,
// as F2 followed by the character would. Where the cell cannot be edited
// the character changes nothing: without dgEditing no editor opens; on a
// read-only field or grid the editor may show, as F2 shows it, but keeps
// the field's text and leaves the record unedited.
TEST_F(QxFirebirdInput, ALetterTypedOnAnEditableCellOpensTheEditorWithItAndReachesTheTable) {
  openCustomers();
  TqxDBGrid* g = makeGrid();
  show(form);
  g->SetFocus();
  key(VK_DOWN);
  ASSERT_EQ(code(), CodeOf(2));
  g->SetSelectedIndex(cds->FieldByName(u"CITY")->Index());

  struct Closed {
    const char* Why;
    bool NoEditor;
    std::function<void()> Set, Reset;
  };
  TField* city = cds->FieldByName(u"CITY");
  const String before = city->AsString();
  const Closed closed[] = {
      {"a grid without dgEditing", true, [&] { g->SetOptions(g->Options() - QO::dgEditing); },
       [&] { g->SetOptions(g->Options() + QO::dgEditing); }},
      {"a read-only field", false, [&] { city->SetReadOnly(true); }, [&] { city->SetReadOnly(false); }},
      {"a read-only grid", false, [&] { g->SetReadOnly(true); }, [&] { g->SetReadOnly(false); }},
  };
  for (const Closed& c : closed) {
    SCOPED_TRACE(c.Why);
    c.Set();
    type(u"x");
    const bool shows = g->InplaceEditor() && g->InplaceEditor()->Visible();
    if (c.NoEditor) {
      EXPECT_FALSE(shows) << "no editor opens";
    }
    if (shows) {
      EXPECT_EQ(g->InplaceEditor()->Text(), before) << "the letter is refused";
    }
    EXPECT_EQ(city->AsString(), before);
    EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
    c.Reset();
    key(VK_ESCAPE);
  }

  type(u"x");
  ASSERT_TRUE(g->EditorMode()) << "the letter opens the editor";
  ASSERT_TRUE(g->InplaceEditor() && g->InplaceEditor()->Visible());
  EXPECT_EQ(g->InplaceEditor()->Text(), u"x") << "the letter replaces the cell's text";
  type(u"inyi");
  imeCommit(u"新北");
  key(VK_RETURN);
  key(VK_DOWN);  // leaving the record posts it
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
  ASSERT_EQ(cds->ApplyUpdates(0), 0);
  EXPECT_EQ(Outside(CodeOf(2)), (std::vector<String>{u"客戶2", u"xinyi新北", u""}));
}

}  // namespace
