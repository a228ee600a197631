// The search footer on a real X server: keys typed into its edit find and
// mark the text, and a text nothing holds turns the edit red.
#include <gtest/gtest.h>

#include "gridlib/core/VynGridServices.h"
#include "gridlib/services/GridServicesInstall.h"
#include "platform/core/SysUtils.h"
#include "tests/gridlib/core_gtk/GridGtkFixture.h"
#include "tests/support_gtk/FakeInput.h"

namespace {

// Installs the grid services on top of the GTK grid fixture. TearDown resets them to an empty set
// before the base fixture tears down.
class SearchFooterGtkTest : public GridGtkFixture {
 protected:
  void SetUp() override {
    GridGtkFixture::SetUp();
    InstallGridServices();
  }
  void TearDown() override {
    SetGridServices(TGridServices{});
    GridGtkFixture::TearDown();
  }
};

TEST_F(SearchFooterGtkTest, TypedTextIsFoundAndMarkedAndAMissTurnsTheEditRed) {
  TForm* form = nullptr;
  TVynStringGrid* grid = gridOnForm(640, 360, form);
  grid->SetColCount(3);
  grid->SetRowCount(31);
  // Rows 1 to 30 are filled and row 0 stays empty; no cell holds "apple" yet.
  for (Integer r = 1; r < 31; ++r) {
    grid->SetCells(0, r, IntToStr(r));
    grid->SetCells(1, r, u"item " + IntToStr(r));
    grid->SetCells(2, r, u"台北");
  }
  // Only rows 7 and 18 hold "apple", so the search stops on row 7, the first match.
  for (Integer r : {7, 18}) grid->SetCells(1, r, u"apple pie " + IntToStr(r));
  grid->SearchFooter()->SetVisible(true);
  showAndWait(form);
  TSearchPanel* panel = grid->SearchPanel();
  ASSERT_NE(panel->EditControl, nullptr);
  // The fake keys go to whatever has focus, so typing waits until the edit is focused.
  panel->EditControl->SetFocus();
  ASSERT_TRUE(pumpUntil([&] { return panel->EditControl->Focused(); }));

  gtktest::FakeType("apple");
  ASSERT_TRUE(pumpUntil([&] { return panel->EditControl->Text() == u"apple"; }));
  EXPECT_EQ(grid->Row(), 7);
  EXPECT_EQ(panel->EditControl->Color(), clWindow);
  // Clicks the centre of the highlight button in screen coordinates, then pumps until it shows as
  // down.
  const TRect b = panel->HiliteButton->BoundsRect();
  const TPoint at = panel->ClientToScreen(TPoint{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2});
  gtktest::FakePointerMove(at.X, at.Y);
  gtktest::FakeLeftButton(true);
  gtktest::FakeLeftButton(false);
  ASSERT_TRUE(pumpUntil([&] { return panel->HiliteButton->Down(); })) << "the highlight button stays up";
  // Highlighting wraps every match in <hi> tags inside the cell's own text, the match in row 18 as
  // well as row 7.
  EXPECT_EQ(grid->Cells(1, 18), u"<hi>apple</hi> pie 18");
  saveShot(form, "search-footer-found-gtk");

  // The click moved focus to the button, so it goes back to the edit before more typing.
  panel->EditControl->SetFocus();
  pumpUntil([&] { return panel->EditControl->Focused(); });
  gtktest::FakeType("s");
  ASSERT_TRUE(pumpUntil([&] { return panel->EditControl->Text() == u"apples"; }));
  // "apples" matches nothing: the edit turns to 0x0000FF, red in TColor's byte order, the <hi>
  // marks are taken out again, and the current row stays on the last match.
  EXPECT_EQ(panel->EditControl->Color(), static_cast<TColor>(0x0000FF));
  EXPECT_EQ(grid->Cells(1, 18), u"apple pie 18");
  EXPECT_EQ(grid->Row(), 7) << "the current cell stays";
  saveShot(form, "search-footer-not-found-gtk");
}

}  // namespace
