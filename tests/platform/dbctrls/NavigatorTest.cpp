// The navigator: buttons enabled by the data set's state, their actions,
// the question before deleting, and the buttons' layout.
#include <gtest/gtest.h>

#include "DBGridFixture.h"

namespace {

using B = TNavigateBtn;

// Builds a shown navigator bound to the fixture's source and reads its ten buttons' enabled flags.
class NavigatorTest : public DBGridFixture {
 protected:
  // A negative count skips customers() and leaves source as it is. The navigator is placed at 243
  // by 25 before the form is shown.
  TDBNavigator* navigator(Integer records) {
    if (records >= 0) customers(records);
    auto* n = new TDBNavigator(form);
    n->SetParent(form);
    n->SetBounds(10, 10, 243, 25);
    n->SetDataSource(source);
    show(form);
    return n;
  }
  // The enabled buttons as a string of ten 0/1 characters, first to refresh.
  static std::string enabled(TDBNavigator* n) {
    std::string s;
    for (Integer i = 0; i < 10; ++i) s += n->Buttons(static_cast<B>(i))->Enabled() ? '1' : '0';
    return s;
  }
};

// The cases run in order on one data set, each starting from the state the previous one left:
// inserting cancels that edit, empty cancels the insert and deletes every record, and read-only
// first appends one record. At the first record, "0011111001" means first and prior are off, next
// through edit are on, post and cancel are off, and refresh is on.
TEST_F(NavigatorTest, ButtonsAreEnabledByTheDataSetsState) {
  struct {
    const char* state;
    std::function<void()> reach;
    const char* buttons;  // first prior next last insert delete edit post cancel refresh
  } cases[] = {
      {"at the first record", [&] { cds->First(); }, "0011111001"},
      {"in between", [&] { cds->SetRecNo(3); }, "1111111001"},
      {"at the last record", [&] { cds->Last(); }, "1100111001"},
      {"editing", [&] {
         cds->SetRecNo(3);
         cds->Edit();
       }, "1111110111"},
      {"inserting", [&] {
         cds->Cancel();
         cds->Insert();
       }, "1111110111"},
      {"empty", [&] {
         cds->Cancel();
         while (!cds->IsEmpty()) cds->Delete();
       }, "0000101001"},
      {"read-only", [&] {
         // Adds one record so the read-only set is not empty when First() runs.
         cds->AppendRecord({Variant(u"X"), Variant(u"Y"), Variant(1), Variant(String())});
         cds->SetReadOnly(true);
         cds->First();
       }, "0011001001"},
      {"closed", [&] { cds->Close(); }, "0000000000"},
  };
  TDBNavigator* n = navigator(5);
  for (auto& c : cases) {
    c.reach();
    EXPECT_EQ(enabled(n), c.buttons) << c.state;
  }
  // Reopened, so the all-off result comes only from dropping the data source.
  cds->Open();
  n->SetDataSource(nullptr);
  EXPECT_EQ(enabled(n), "0000000000") << "without a data source";
}

// The steps run in order on five records, and each button acts from the place where the previous
// step left the set.
TEST_F(NavigatorTest, ButtonsPerformTheirActions) {
  TDBNavigator* n = navigator(5);
  struct {
    B button;
    const char16_t* code;
    TDataSetState state;
  } steps[] = {
      {B::nbNext, u"C002", TDataSetState::dsBrowse},  {B::nbLast, u"C005", TDataSetState::dsBrowse},
      {B::nbPrior, u"C004", TDataSetState::dsBrowse}, {B::nbFirst, u"C001", TDataSetState::dsBrowse},
      {B::nbEdit, u"C001", TDataSetState::dsEdit},    {B::nbCancel, u"C001", TDataSetState::dsBrowse},
      {B::nbInsert, u"", TDataSetState::dsInsert},
  };
  for (auto& s : steps) {
    click(n->Buttons(s.button));
    EXPECT_EQ(cds->State(), s.state);
    // A freshly inserted record has no code yet, so only the state is checked.
    if (s.state != TDataSetState::dsInsert) {
      EXPECT_EQ(code(), s.code);
    }
  }
  // Giving the new record a code and posting it raises the count to 6, and refresh keeps that
  // count.
  cds->FieldByName(u"CODE")->SetAsString(u"NEW");
  click(n->Buttons(B::nbPost));
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(cds->RecordCount(), 6);
  click(n->Buttons(B::nbRefresh));
  EXPECT_EQ(cds->RecordCount(), 6);
}

// Cancel keeps all 5 records, and Ok deletes record 2, leaving C003 current. With ConfirmDelete
// off, the third delete asks nothing, so the log stays at two.
TEST_F(NavigatorTest, DeleteAsksFirstWhenConfirmDeleteIsOn) {
  TDBNavigator* n = navigator(5);
  cds->SetRecNo(2);
  answerNext(mrCancel);
  click(n->Buttons(B::nbDelete));
  EXPECT_EQ(cds->RecordCount(), 5);
  ASSERT_EQ(dialogLog().size(), 1u);
  EXPECT_EQ(dialogLog()[0].Text, u"Delete record?");
  answerNext(mrOk);
  click(n->Buttons(B::nbDelete));
  EXPECT_EQ(cds->RecordCount(), 4);
  EXPECT_EQ(code(), u"C003");
  n->SetConfirmDelete(false);
  click(n->Buttons(B::nbDelete));
  EXPECT_EQ(cds->RecordCount(), 3);
  EXPECT_EQ(dialogLog().size(), 2u);
}

TEST_F(NavigatorTest, VisibleButtonsShareTheWidthEvenly) {
  TDBNavigator* n = navigator(3);
  // Walks the visible buttons left to right. Each must start where the previous one ended and fill
  // the client height, together they must fill the client width, and no two widths may differ by
  // more than one pixel.
  auto check = [&](Integer expectedCount) {
    Integer x = 0, count = 0, lo = 1000, hi = 0;
    for (Integer i = 0; i < 10; ++i) {
      TNavButton* b = n->Buttons(static_cast<B>(i));
      if (!b->Visible()) continue;
      EXPECT_EQ(b->Left(), x);
      EXPECT_EQ(b->Height(), n->ClientHeight());
      x += b->Width();
      lo = std::min(lo, b->Width());
      hi = std::max(hi, b->Width());
      ++count;
    }
    EXPECT_EQ(count, expectedCount);
    EXPECT_EQ(x, n->ClientWidth());
    EXPECT_LE(hi - lo, 1);
  };
  check(10);
  n->SetVisibleButtons(TButtonSet{B::nbFirst, B::nbPrior, B::nbNext, B::nbLast});
  check(4);
  // After a resize, the buttons must be laid out again under the same rules.
  n->SetWidth(101);
  check(4);
  EXPECT_TRUE(n->Buttons(B::nbFirst)->Glyph()->Width() > 0) << "the buttons show their glyphs";
}

// Sized before it has a parent (as code makes one), the navigator lays its
// buttons out again once it is placed on a form and gets its window.
TEST_F(NavigatorTest, ANavigatorSizedBeforeItsParentFillsItsHeightOnceShown) {
  customers(3);
  auto* n = new TDBNavigator(form);
  n->SetBounds(10, 10, 240, 25);
  n->SetDataSource(source);
  n->SetParent(form);
  show(form);
  // Each of the ten buttons must sit at top 0 and span the client height.
  for (Integer i = 0; i < 10; ++i) {
    TNavButton* b = n->Buttons(static_cast<B>(i));
    EXPECT_EQ(b->Top(), 0) << i;
    EXPECT_EQ(b->Height(), n->ClientHeight()) << i;
  }
  // Enabled buttons show a dark glyph; disabled ones show none.
  auto darkPixels = [&](TNavButton* b) {
    Integer dark = 0;
    for (Integer y = 0; y < b->Height(); ++y)
      for (Integer x = 0; x < b->Width(); ++x) {
        COLORREF p = pixel(b, x, y);
        dark += GetRValue(p) + GetGValue(p) + GetBValue(p) < 150 ? 1 : 0;
      }
    return dark;
  };
  EXPECT_GT(darkPixels(n->Buttons(B::nbNext)), 10);
  EXPECT_EQ(darkPixels(n->Buttons(B::nbPrior)), 0) << "at the start, prior is disabled";
}

}  // namespace
