// The memo dialog over a Firebird text blob read through a provider: F2 on
// the memo cell opens it, an input-method commit goes into the memo, OK
// writes the field, and ApplyUpdates takes the Chinese text to the table.
#include <gtest/gtest.h>

#include "QxGridTestSupport.h"
#include "source/windows/dialogs/Qxmemo.h"
#include "tests/support/FbTestDatabase.h"

namespace {

class QxMemoFirebird : public QxGridFixture {
 protected:
  void SetUp() override {
    QxGridFixture::SetUp();
    db = std::make_unique<fbtest::TempDatabase>(fbtest::Access::Remote);
    db->RunScript(
        u"create table NOTES (ID integer not null primary key, TITLE varchar(20), MEMO blob sub_type text);"
        u"insert into NOTES values (1, '第一筆', '臺北市的客戶' || ascii_char(13) || ascii_char(10) || '第二行');"
        u"insert into NOTES values (2, '第二筆', '高雄');");
  }
  String stored(Integer id) {
    auto att = db->Attach();
    fb::Transaction tr = att->StartTransaction();
    fb::ResultSet rs = att->Execute(tr, u"select MEMO from NOTES where ID = ?", {fb::Value::Int(id)});
    tr.Commit();
    return rs.Rows.size() == 1 ? rs.Rows[0][0].AsText() : String(u"<missing>");
  }
  std::unique_ptr<fbtest::TempDatabase> db;
};

// Hands the memo form to the test once it is shown.
struct Opened : TObject {
  std::function<void(TqxMemoDlg*)> shown;
  void Open(TqxDBGrid*, TqxMemoDialog* d) { d->OnInitDialog = TqxOnInitMemoDlgEvent(this, &Opened::Init); }
  void Init(TqxMemoDlg* f) { shown(f); }
};

TEST_F(QxMemoFirebird, TheMemoDialogEditsABlobThatApplyUpdatesWritesToTheTable) {
  providerSet(db->Database(), u"select ID, TITLE, MEMO from NOTES order by ID", 100);
  TqxDBGrid* g = makeGrid();
  Opened opened;
  g->OnMemoOpen = TqxMemoOpenEvent(&opened, &Opened::Open);
  show(form);
  g->SetFocus();
  g->SetActiveField(u"MEMO");
  pump();
  String before;
  opened.shown = [&](TqxMemoDlg* f) {
    before = f->Memo->Text();
    whenModal(f, {[this, f] {
                    f->Memo->SetFocus();
                    key(VK_END, {ssCtrl});
                    imeCommit(u"，已聯絡");
                  },
                  [this] { key(VK_RETURN, {ssCtrl}); }});
  };
  key(VK_F2);
  EXPECT_NE(before.find(u"臺北市的客戶"), String::npos);
  EXPECT_NE(cds->FieldByName(u"MEMO")->AsString().find(u"，已聯絡"), String::npos);
  cds->Post();
  ASSERT_EQ(cds->ApplyUpdates(0), 0);
  const String written = stored(1);
  EXPECT_EQ(written.rfind(u"臺北市的客戶", 0), 0u);
  EXPECT_NE(written.find(u"第二行"), String::npos);
  EXPECT_NE(written.find(u"，已聯絡"), String::npos);
  EXPECT_EQ(stored(2), u"高雄");
}

}  // namespace
