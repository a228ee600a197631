// The bound rich edit as the cell control of a real TqxDBGrid over a
// Firebird rich-text column: the grid places it over the current cell with
// the record's text, F2 pressed in the grid reaches it and asks it for the
// editor window, and Tab pressed in it moves the grid to the next cell when
// the grid's options say Tab moves between cells.
#include <gtest/gtest.h>

#include "platform/grids/Grids.h"
#include "source/windows/foundation/QxFieldChecks.h"
#include "source/windows/richtext/qxrich.h"
#include "tests/source/windows/richtext/QxRichTextTestSupport.h"
#include "tests/source/windows/richtext/RichEditTestControl.h"
#include "tests/support/FbTestDatabase.h"

namespace {

using richtest::TTestRichEdit;

// 臺北 in bold, then 客戶.
constexpr const char16_t* kRtf = u"{\\rtf1\\ansi {\\b \\u33274?\\u21271?} \\u23458?\\u25142?}";

class QxRichEditInGridFirebird : public QxRichTextFixture {
 protected:
  void SetUp() override {
    QxRichTextFixture::SetUp();
    db = std::make_unique<fbtest::TempDatabase>(fbtest::Access::Remote);
    db->RunScript(String(u"create table NOTE (ID integer not null primary key, CITY varchar(20), "
                         u"BODY blob sub_type text, AMOUNT integer);"
                         u"insert into NOTE values (1, '臺北', '") +
                  kRtf +
                  u"', 10);"
                  u"insert into NOTE values (2, '高雄', '高雄的客戶', 20);");
    providerSet(db->Database(), u"select ID, CITY, BODY, AMOUNT from NOTE order by ID", 100);
    grid = new TqxDBGrid(form);
    grid->SetBounds(0, 0, 600, 300);
    grid->SetParent(form);
    grid->SetDataSource(source);
    rich = new TTestRichEdit(form);
    rich->SetName(u"reBody");
    rich->PlaceOn(form);
    grid->ControlType()->Add(u"BODY;RichEdit;reBody");
    after = new TEdit(form);  // the next control in the form's tab order
    after->SetParent(form);
    after->SetBounds(0, 320, 100, 24);
    show(form);
    grid->SetFocus();
    grid->SetActiveField(u"BODY");
    pump();
  }
  TCustomGrid* platformGrid() { return grid; }
  std::unique_ptr<fbtest::TempDatabase> db;
  TqxDBGrid* grid = nullptr;
  TTestRichEdit* rich = nullptr;
  TEdit* after = nullptr;
};

TEST_F(QxRichEditInGridFirebird, TheRichEditCoversTheCurrentCellAndF2AsksItForTheEditor) {
  ASSERT_TRUE(rich->Visible());
  EXPECT_EQ(rich->Parent(), grid);
  const TRect cell = grid->CellRect(platformGrid()->Col(), platformGrid()->Row());
  const TRect placed = rich->BoundsRect();
  EXPECT_TRUE(placed.Left >= cell.Left && placed.Top >= cell.Top && placed.Right <= cell.Right &&
              placed.Bottom <= cell.Bottom && placed.Width() > 0)
      << "over the current cell";
  EXPECT_EQ(StringToUtf8(rich->Text()).find("臺北 客戶"), 0u) << StringToUtf8(rich->Text());
  rich->SetSelStart(0);
  rich->SetSelLength(1);
  EXPECT_TRUE(rich->SelAttributes()->Style().Contains(TFontStyle::fsBold)) << "formatted, not RTF source";
  // F2 in the grid goes to the rich edit, which asks for its editor
  // window; the grid stays where it was.
  ASSERT_TRUE(grid->Focused());
  const Integer col = platformGrid()->Col();
  key(VK_F2);
  EXPECT_EQ(rich->Executed, 1);
  EXPECT_EQ(platformGrid()->Col(), col);
  EXPECT_EQ(cds->FieldByName(u"ID")->AsInteger(), 1);
  // The next record's text follows the grid.
  key(VK_DOWN);
  pump();
  EXPECT_EQ(cds->FieldByName(u"ID")->AsInteger(), 2);
  EXPECT_EQ(StringToUtf8(rich->Text()).find("高雄的客戶"), 0u) << StringToUtf8(rich->Text());
  key(VK_F2);
  EXPECT_EQ(rich->Executed, 2);
}

TEST_F(QxRichEditInGridFirebird, TabInTheRichEditMovesTheGridToTheNextCellOnlyWhenTheGridTakesTabs) {
  struct TCase {
    const char* Name;
    bool Tabs;
    bool Moved;  // the grid went to the next cell, else the focus went on
  } const cases[] = {
      {"with goTabs", true, true},
      {"without goTabs", false, false},
  };
  for (const TCase& c : cases) {
    auto options = grid->Options();
    c.Tabs ? options.Include(TqxDBGridOption::dgTabs) : options.Exclude(TqxDBGridOption::dgTabs);
    grid->SetOptions(options);
    ASSERT_EQ(platformGrid()->Options().Contains(TGridOption::goTabs), c.Tabs) << c.Name;
    grid->SetFocus();
    grid->SetActiveField(u"BODY");
    pump();
    ASSERT_TRUE(rich->Visible()) << c.Name;
    const Integer col = platformGrid()->Col(), row = platformGrid()->Row();
    click(rich);
    ASSERT_TRUE(rich->Focused()) << c.Name;
    const String text = rich->Text();
    key(VK_TAB);
    pump();
    EXPECT_EQ(platformGrid()->Col() == col + 1 && platformGrid()->Row() == row, c.Moved) << c.Name;
    if (c.Moved) {
      EXPECT_TRUE(grid->Focused()) << c.Name;
      EXPECT_EQ(grid->SelectedField(), cds->FieldByName(u"AMOUNT")) << c.Name;
    } else {
      EXPECT_TRUE(after->Focused()) << c.Name << ": the form's tab order";
      EXPECT_EQ(platformGrid()->Col(), col) << c.Name;
    }
    EXPECT_EQ(rich->Text(), text) << c.Name << ": no Tab character goes into the text";
    EXPECT_NE(cds->State(), TDataSetState::dsEdit) << c.Name;
  }
}

// F2 on the rich-text cell opens the editor window over the cell's rich
// edit; an edit saved there with Ctrl+S reaches the record, which a fresh
// query reads back once it is posted.
TEST_F(QxRichEditInGridFirebird, F2OpensTheEditorOnTheCellAndItsEditIsPostedToTheField) {
  rich->OpensEditor = true;
  ASSERT_TRUE(grid->Focused());
  String opened;
  whenIdle({[&] {
              auto* f = DynCast<TqxRichEditForm>(rich->RichEditForm);
              ASSERT_NE(f, nullptr);
              opened = f->RichEdit1->TCustomRichEdit::Text();
              click(f->RichEdit1);
              key(VK_END, {ssCtrl});
              imeCommit(u"，已聯絡");
            },
            [&] { key('S', {ssCtrl}); }});
  key(VK_F2);
  EXPECT_EQ(rich->Executed, 1);
  EXPECT_EQ(opened, u"臺北 客戶") << "the cell's text";
  EXPECT_EQ(rich->RichEditForm, nullptr);
  EXPECT_EQ(rich->TCustomRichEdit::Text(), u"臺北 客戶，已聯絡");
  ASSERT_EQ(cds->State(), TDataSetState::dsEdit);
  cds->Post();
  ASSERT_EQ(cds->ApplyUpdates(0), 0);
  auto att = db->Attach();
  fb::Transaction tr = att->StartTransaction();
  fb::ResultSet rs = att->Execute(tr, u"select BODY from NOTE where ID = 1", {});
  tr.Commit();
  ASSERT_EQ(rs.Rows.size(), 1u);
  const fb::Value& v = rs.Rows[0][0];
  String body = v.GetKind() == fb::Value::Kind::Bytes
                    ? Utf8ToString(std::string(reinterpret_cast<const char*>(v.AsBytes().Data()), v.AsBytes().Length()))
                    : v.AsText();
  EXPECT_EQ(body.rfind(u"{\\rtf", 0), 0u) << StringToUtf8(body);
  TCustomRichEdit* reader = nullptr;
  TStringStream* stream = nullptr;
  qxRtfToPlainText(form, body, reader, stream);
  delete stream;
  EXPECT_NE(body.find(u"臺北 客戶，已聯絡"), String::npos) << StringToUtf8(body);
}

}  // namespace
