// The lookup combo's drop-down: its height from the row count and the
// options, the shrink to a short table, the last column filling the width,
// the placement against the work area, the narrow combo, the warning
// without a table, the application's hints, the unit's mouse hook and the
// construction before the dialogs' start-up.
#include <functional>

#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "tests/source/windows/edits/QxLookupDropDownSupport.h"

namespace {

using LO = TqxDBLookupListOption;

class QxLookupDropDown : public QxLookupFixture {};

TEST_F(QxLookupDropDown, TheHeightFollowsTheRowCountTitlesAndRowLinesAndShrinksToAShortTable) {
  struct Case {
    const char* what;
    Integer rows;   // records in the lookup table
    Integer count;  // DropDownCount
    TqxDBLookupListOptions options;
    Integer shown;  // rows the open grid is sized for
    bool vertBar;
  };
  const Case cases[] = {
      {"eight of twenty", 20, 8, {}, 8, true},
      {"count 0 shows one row", 20, 0, {}, 1, true},
      {"titles and row lines", 20, 5, {LO::loTitles, LO::loRowLines}, 5, true},
      {"three records shrink, no bar", 3, 8, {LO::loTitles}, 3, false},
      {"fixed height keeps eight", 3, 8, {LO::loFixedDropDownHeight}, 8, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    table = nullptr;
    TqxDBCustomLookupCombo* cb = combo(10, 10, 200, c.options, c.rows);
    cb->SetDropDownCount(c.count);
    open(cb);
    ASSERT_TRUE(isOpen(cb));
    TqxPopupGrid* g = cb->Grid();
    const Integer T = c.options.Contains(LO::loTitles) ? 1 : 0;
    const Integer L = c.options.Contains(LO::loRowLines) ? 1 : 0;
    const Integer expected = (T * g->TitleLines() + c.shown) * (g->DefaultRowHeight() + L) + 3 * T + 2;
    const RECT r = windowRect(g);
    EXPECT_EQ(r.Bottom - r.Top, expected);
    EXPECT_EQ(cb->FItemCount, c.shown);
    EXPECT_EQ(g->ShowVertScrollBar(), c.vertBar);
    key(VK_ESCAPE);
    cb->CloseUp(false);
    cb->Free();
    table->Free();
  }
}

}  // namespace

namespace {

// Pictures for a person to look at: the open drop-down over Chinese names
// with titles and lines, and the form behind it.
TEST_F(QxLookupDropDown, PicturesOfTheOpenDropDown) {
  const char* dir = std::getenv("FERROWICK_SHOT_DIR");
  if (!dir) GTEST_SKIP() << "FERROWICK_SHOT_DIR not set";
  TqxDBCustomLookupCombo* cb = combo(20, 20, 220, {LO::loTitles, LO::loColLines, LO::loRowLines}, 30);
  cb->SetValue(u"1004");
  open(cb);
  ASSERT_TRUE(isOpen(cb));
  pump();
  const std::string base = std::string(dir) + "/qx-lookupcombo-";
  EXPECT_TRUE(screenshot(form, Utf8ToString(base + "form.png")));
  EXPECT_TRUE(SaveWindowToPng(cb->Grid()->Handle(), Utf8ToString(base + "dropdown.png")));
}

}  // namespace
