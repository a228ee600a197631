// The bound rich edit's keys inside a grid: the navigation keys it hands to
// the grid (and those it keeps), Tab without WantTabs swallowed, Enter
// without WantReturns moving the caret to the start of a loaded field.
#include <gtest/gtest.h>

#include "platform/db/DBClient.h"
#include "tests/source/windows/richtext/QxRichTextTestSupport.h"

namespace {

// Adds nothing to QxRichTextFixture; customers, makeGrid, show, pump and key all come from that
// base.
class QxDBRichEditKeysTest : public QxRichTextFixture {};

TEST_F(QxDBRichEditKeysTest, NavigationKeysGoToTheGridUnlessTheEditWantsThem) {
  customers(5);
  TqxDBGrid* g = makeGrid();
  auto* e = new TqxDBRichEdit(form);
  e->SetBounds(100, 60, 200, 40);
  // The edit is a child of the grid, so a key the edit hands on moves focus to the grid, and
  // g->Focused() shows it.
  e->SetParent(g);
  show(form);
  struct Case {
    const char* name;
    Word key;
    TShiftState shift;
    bool wantNavigation;
    bool modified;
    bool toGrid;
  };
  // Each row gives the key and shift state, the WantNavigationKeys and Modified settings, and
  // whether focus should end on the grid. Home alone and Alt+Down stay in the edit, and Escape
  // goes to the grid only while the text is unmodified.
  const Case cases[] = {
      {"Page Down", VK_NEXT, {}, false, false, true},
      {"Up", VK_UP, {}, false, false, true},
      {"Down kept with WantNavigationKeys", VK_DOWN, {}, true, false, false},
      {"Alt+Down kept", VK_DOWN, {ssAlt}, false, false, false},
      {"Ctrl+Home", VK_HOME, {ssCtrl}, false, false, true},
      {"Home kept", VK_HOME, {}, false, false, false},
      {"Escape of an unmodified text", VK_ESCAPE, {}, false, false, true},
      {"Escape of a modified text kept", VK_ESCAPE, {}, false, true, false},
  };
  for (const Case& c : cases) {
    e->SetWantNavigationKeys(c.wantNavigation);
    e->Lines()->SetText(u"一\r\n二");
    // Modified is set after the text is loaded, so the row's value decides it rather than the
    // load.
    e->SetModified(c.modified);
    e->SetFocus();
    pump();
    // If focus is not in the edit, the key would land elsewhere and the grid expectation would
    // prove nothing, so the case stops here.
    ASSERT_TRUE(e->Focused()) << c.name;
    key(c.key, c.shift);
    EXPECT_EQ(g->Focused(), c.toGrid) << c.name;
  }
}

TEST_F(QxDBRichEditKeysTest, TabIsSwallowedAndEnterWithoutReturnsGoesToTheStartOfALoadedField) {
  cds = new TClientDataSet(form);
  cds->FieldDefs()->Add(u"NOTE", TFieldType::ftWideMemo, 0);
  cds->CreateDataSet();
  cds->AppendRecord({Variant(u"第一行")});
  // A one-record client dataset with a wide memo field NOTE feeds the fixture's source.
  source->SetDataSet(cds);
  auto* e = new TqxDBRichEdit(form);
  e->SetBounds(10, 10, 300, 80);
  e->SetParent(form);
  e->SetDataSource(source);
  e->SetDataField(u"NOTE");
  show(form);
  e->SetFocus();
  pump();
  // Ctrl+End puts the caret after the last character, where an inserted tab would show up in Text.
  key(VK_END, {ssCtrl});
  key(VK_TAB);
  // The text is unchanged, so the Tab inserted nothing.
  EXPECT_EQ(e->TCustomRichEdit::Text(), u"第一行");
  e->SetWantReturns(false);
  key(VK_RETURN);
  // With WantReturns off, Enter adds no line break and puts the caret at 0, the start of the
  // field.
  EXPECT_EQ(e->SelStart(), 0);
  EXPECT_EQ(e->TCustomRichEdit::Text(), u"第一行");
  e->SetWantReturns(true);
  key(VK_END, {ssCtrl});
  key(VK_RETURN);
  // With WantReturns back on, Enter at the end changes the text, and the dataset goes into edit
  // state.
  EXPECT_EQ(cds->State(), TDataSetState::dsEdit);
}

}  // namespace
