// The incremental search edit: the operator's typing finds records, the
// current record's value shows while he works elsewhere.
#include <gtest/gtest.h>

#include "dbbuttons/DBSBtn.h"
#include "dbbuttons/DBSearch.h"
#include "platform/core/Layout.h"
#include "platform/db/DBClient.h"
#include "tests/support_ui/UiFixture.h"

namespace {

// A form with a five-record set, a search edit bound to its CORP_ID field, and a second edit used
// only to take the focus away.
class SearchEditTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    form = newForm(300, 100);
    cds = new TClientDataSet(form);
    cds->FieldDefs()->Add(u"CORP_ID", TFieldType::ftString, 10);
    cds->FieldDefs()->Add(u"NAME", TFieldType::ftString, 20);
    cds->FieldDefs()->Add(u"SALES", TFieldType::ftInteger);
    cds->CreateDataSet();
    // The codes are neither sorted nor of one case, so the tests can tell the first match from
    // later ones and exact from case-blind matches.
    for (const char16_t* id : {u"B10", u"a01", u"AB2", u"ab3", u"C20"})
      cds->AppendRecord({Variant(String(id)), Variant(String(u"Corp ") + id), Variant(12345)});
    cds->First();
    source = new TDataSource(form);
    source->SetDataSet(cds);
    edit = new TSearchEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 120, 22);
    edit->SetDataSource(source);
    edit->SetDataField(u"CORP_ID");
    other = new TSearchEdit(form);  // any other control that takes the focus
    other->SetParent(form);
    other->SetBounds(10, 40, 120, 22);
    show(form);
  }

  String current() const { return cds->FieldByName(u"CORP_ID")->AsString(); }
  // Selecting all and deleting empties the text, and that change searches as typing does.
  void clear() {
    edit->SelectAll();
    key(VK_DELETE);
  }

  TForm* form = nullptr;
  TClientDataSet* cds = nullptr;
  TDataSource* source = nullptr;
  TSearchEdit* edit = nullptr;
  TSearchEdit* other = nullptr;
};

TEST_F(SearchEditTest, TypingFindsTheFirstRecordThatStartsWithTheText) {
  click(edit);
  ASSERT_EQ(Screen->ActiveControl(), edit);
  clear();
  // Moving to C20 first means each record found was reached by the search, not left over.
  cds->Last();
  struct Step {
    const char16_t* typed;
    const char16_t* record;
  };
  // With the default options the search is partial and ignores case: "a" reaches a01, "ab" reaches
  // AB2 before ab3, and "abx" matches nothing, so the record stays on AB2.
  for (const Step& s : {Step{u"a", u"a01"}, Step{u"b", u"AB2"}, Step{u"x", u"AB2"}}) {
    type(s.typed);
    EXPECT_EQ(current(), s.record) << "after typing " << StringToUtf8(s.typed);
  }
  EXPECT_EQ(edit->Text(), u"abx") << "the text stays as typed";
  // Every value starts with the empty text.
  clear();
  EXPECT_EQ(current(), u"B10");
}

TEST_F(SearchEditTest, ExactSearchWithoutOptions) {
  // With no options a value must match whole and in the same case, so "AB" and "AB3" find nothing
  // and the record stays on B10.
  edit->SetSearchOptions({});
  click(edit);
  clear();
  type(u"AB");
  EXPECT_EQ(current(), u"B10") << "no partial match";
  type(u"3");
  EXPECT_EQ(current(), u"B10") << "AB3 is not ab3";
  clear();
  type(u"ab3");
  EXPECT_EQ(current(), u"ab3");
}

TEST_F(SearchEditTest, ShowsTheCurrentValueWhileTheOperatorIsElsewhere) {
  click(other);
  // Record 3 is AB2; while another control has the focus, the edit shows it fully selected, three
  // characters from position 0.
  cds->SetRecNo(3);
  EXPECT_EQ(edit->Text(), u"AB2");
  EXPECT_EQ(edit->SelStart(), 0);
  EXPECT_EQ(edit->SelLength(), 3);
  // Text set by the program does not search.
  edit->SetTextProp(u"C");
  EXPECT_EQ(current(), u"AB2");
  // While the operator is in the edit, moves elsewhere leave his text alone.
  click(edit);
  clear();
  type(u"a");
  cds->Last();
  EXPECT_EQ(edit->Text(), u"a");
}

TEST_F(SearchEditTest, AFieldThatCannotBeChangedShowsItsDisplayText) {
  // Every record holds 12345 in SALES: a field that can be changed shows its edit format "0", a
  // read-only one its display format "#,##0".
  auto* sales = static_cast<TNumericField*>(cds->FieldByName(u"SALES"));
  sales->SetDisplayFormat(u"#,##0");
  sales->SetEditFormat(u"0");
  click(other);
  edit->SetDataField(u"SALES");
  cds->Next();
  EXPECT_EQ(edit->Text(), u"12345") << "the edit text of a field that can be changed";
  sales->SetReadOnly(true);
  cds->Next();
  EXPECT_EQ(edit->Text(), u"12,345");
}

TEST_F(SearchEditTest, AnUnknownFieldShowsItsErrorAndKeepsTheText) {
  // The field link refuses the name at once, and keeps it.
  EXPECT_THROW(edit->SetDataField(u"NO_SUCH"), EDatabaseError);
  ASSERT_EQ(edit->DataField(), u"NO_SUCH");
  click(edit);
  clear();
  // Only the dialogs raised by the typing are counted.
  const std::size_t before = dialogLog().size();
  type(u"a");
  ASSERT_GT(dialogLog().size(), before);
  EXPECT_NE(dialogLog().back().Text.find(u"NO_SUCH"), String::npos) << StringToUtf8(dialogLog().back().Text);
  EXPECT_EQ(edit->Text(), u"a");
  EXPECT_EQ(current(), u"B10");
}

TEST_F(SearchEditTest, WithoutADataSetTypingDoesNothing) {
  // Freeing the source clears the edit's link to it; the fixture's pointer is cleared too, so
  // nothing uses the freed object.
  delete source;
  source = nullptr;
  EXPECT_EQ(edit->DataSource(), nullptr);
  click(edit);
  clear();
  type(u"ab");
  EXPECT_EQ(edit->Text(), u"ab");
  EXPECT_TRUE(dialogLog().empty());
}

TEST_F(SearchEditTest, MadeFromALayout) {
  // Registering the classes lets the layout reader make a TSearchEdit by its class name; the
  // source is named Src so the layout's reference resolves to it.
  RegisterDBButtonClasses();
  TForm* root = newForm(200, 100);
  root->SetName(u"Root");
  auto* src = new TDataSource(root);
  src->SetName(u"Src");
  src->SetDataSet(cds);
  ReadLayout(root,
             "object Root: TForm\n"
             "  object Search1: TSearchEdit\n"
             "    Left = 10\n"
             "    Top = 10\n"
             "    DataSource = Src\n"
             "    DataField = 'CORP_ID'\n"
             "    SearchOptions = [loPartialKey]\n"
             "  end\n"
             "end\n",
             u"test layout");
  auto* e = DynCast<TSearchEdit>(root->FindComponent(u"Search1"));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->DataSource(), src);
  EXPECT_EQ(e->DataField(), u"CORP_ID");
  EXPECT_EQ(e->SearchOptions(), TLocateOptions{TLocateOption::loPartialKey});
  // TabStop is not in the layout, so true is the edit's own default.
  EXPECT_TRUE(e->TabStop());
}

}  // namespace
