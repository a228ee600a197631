// The record view over a Firebird table read through a provider, in both
// styles: an operator types Chinese into an edit, opens the memo with F2
// and adds to it, and OK posts; ApplyUpdates takes both to the table.
// Cancel leaves the table as it was.
#include <gtest/gtest.h>

#include <memory>

#include "source/windows/dialogs/Qxmemo.h"
#include "tests/source/windows/dialogs/QxRecordViewSupport.h"
#include "tests/support/FbTestDatabase.h"

namespace {

// Fixture holding a temporary remote Firebird database with two customers, read into cds through a
// provider; the labels it sets on NAME and NOTES are what the dialogs show.
class RecordViewFirebird : public QxRecordViewFixture {
 protected:
  void SetUp() override {
    QxRecordViewFixture::SetUp();
    db = std::make_unique<fbtest::TempDatabase>(fbtest::Access::Remote);
    db->RunScript(
        u"create table CUSTOMER (ID integer not null primary key, NAME varchar(40), CITY varchar(20), "
        u"OPENED date, NOTES blob sub_type text);"
        u"insert into CUSTOMER values (1, '王小明', '臺北', '2012-03-05', '老客戶');"
        u"insert into CUSTOMER values (2, '陳大文', '高雄', '2015-07-01', '新客戶');");
    providerSet(db->Database(), u"select ID, NAME, CITY, OPENED, NOTES from CUSTOMER order by ID", 100);
    cds->FieldByName(u"NAME")->SetDisplayLabel(u"客戶名稱");
    cds->FieldByName(u"NOTES")->SetDisplayLabel(u"備註");
  }
  // Reads NAME, CITY and NOTES for one ID through a fresh attachment, returning an empty vector
  // unless exactly one row comes back.
  std::vector<String> stored(Integer id) {
    auto att = db->Attach();
    fb::Transaction tr = att->StartTransaction();
    fb::ResultSet rs = att->Execute(tr, u"select NAME, CITY, NOTES from CUSTOMER where ID = ?", {fb::Value::Int(id)});
    tr.Commit();
    if (rs.Rows.size() != 1) return {};
    return {rs.Rows[0][0].AsText(), rs.Rows[0][1].AsText(), rs.Rows[0][2].AsText()};
  }
  std::unique_ptr<fbtest::TempDatabase> db;
};

// The memo form F2 opened (the application owns it while it runs).
TqxMemoDlg* memoForm() {
  for (Integer i = 0; i < Application->ComponentCount(); ++i)
    if (auto* f = DynCast<TqxMemoDlg>(Application->Components(i))) return f;
  return nullptr;
}

TEST_F(RecordViewFirebird, AnOperatorEditsARecordAndApplyUpdatesWritesIt) {
  show(form);
  for (auto style : {TqxRecordViewStyle::rvsVertical, TqxRecordViewStyle::rvsHorizontal}) {
    SCOPED_TRACE(static_cast<int>(style));
    const bool vertical = style == TqxRecordViewStyle::rvsVertical;
    // The vertical style edits customer 1 and the horizontal style customer 2, so the apply step
    // afterwards checks both rows.
    cds->Locate(u"ID", Variant(vertical ? 1 : 2), {});
    auto* d = dialog();
    d->Style = style;
    String caption;
    const bool result =
        run(d, {[&](TqxRecordViewForm* f) {
                  // A screenshot is written only when that environment variable names a folder.
                  if (const char* dir = std::getenv("FERROWICK_SHOT_DIR"))
                    screenshot(f, Utf8ToString(std::string(dir) + (vertical ? "/record-view-vertical.png"
                                                                            : "/record-view-horizontal.png")));
                  click(controlOf(d, u"CITY"));
                  key(VK_END);
                  imeCommit(u"市");
                },
                [&](TqxRecordViewForm*) {
                  auto* notes = DynCast<TqxDBEditMemo>(controlOf(d, u"NOTES"));
                  ASSERT_NE(notes, nullptr);
                  click(notes);
                  // The memo steps are queued before F2, since F2 does not return while the memo
                  // dialog is open; the Ctrl+Return comes as its own idle step after the text.
                  whenIdle({[&] {
                              TqxMemoDlg* m = memoForm();
                              ASSERT_NE(m, nullptr);
                              caption = m->Caption();
                              key(VK_END, {ssCtrl});
                              imeCommit(u"，已聯絡");
                            },
                            [&] { key(VK_RETURN, {ssCtrl}); }});
                  key(VK_F2);
                },
                [&](TqxRecordViewForm*) { click(d->OKBtn); }});
    EXPECT_TRUE(result);
    EXPECT_EQ(caption, u"備註");
    // After OK the set is back in browse, so the edit was posted.
    EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
  }
  // ApplyUpdates(0) returns the number of errors; zero means both changed rows reached the table.
  ASSERT_EQ(cds->ApplyUpdates(0), 0);
  EXPECT_EQ(stored(1), (std::vector<String>{u"王小明", u"臺北市", u"老客戶，已聯絡"}));
  EXPECT_EQ(stored(2), (std::vector<String>{u"陳大文", u"高雄市", u"新客戶，已聯絡"}));
}

TEST_F(RecordViewFirebird, CancelLeavesTheTableAsItWas) {
  show(form);
  auto* d = dialog();
  // Pre-answers with mrNo the question Cancel may raise about the typed change.
  answerNext(mrNo);
  EXPECT_FALSE(run(d, {[&](TqxRecordViewForm*) {
                         click(controlOf(d, u"NAME"));
                         imeCommit(u"改名");
                       },
                       [&](TqxRecordViewForm*) { click(d->CancelBtn); }}));
  // No change is pending in the set, and the table still holds the old name.
  EXPECT_EQ(cds->ChangeCount(), 0);
  EXPECT_EQ(cds->FieldByName(u"NAME")->AsString(), u"王小明");
  EXPECT_EQ(stored(1)[0], u"王小明");
}

}  // namespace
