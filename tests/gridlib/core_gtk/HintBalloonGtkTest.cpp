// The grid's pop-ups on a real X server: the markup hint window is a window
// of its own whose frame and text the server shows, and the balloon tool tip
// opens over a cell the pointer rests on, moved by the server's test
// extension.
#include <gtk/gtk.h>

#include "GridGtkFixture.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/core/VynHintWindow.h"
#include "platform/graphics/Colors.h"
#include "platform/ui/Windows.h"
#include "tests/support_gtk/XPointer.h"

namespace {

using HintBalloonGtkTest = GridGtkFixture;

// Mapped top-level windows of the toolkit.
int MappedWindows() {
  int n = 0;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next)
    if (gtk_widget_get_mapped(GTK_WIDGET(l->data))) ++n;
  g_list_free(all);
  return n;
}

unsigned Rgb(TColor C) {
  const COLORREF c = ColorToRGB(C);
  return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

TEST_F(HintBalloonGtkTest, TheMarkupHintIsAFramedPopUpOnTheServer) {
  gtktest::XPointer x;
  ASSERT_TRUE(x.Open());
  TForm* form = showPlainForm(300, 200, u"hint");
  auto* hint = Create<THTMLHintWindow>(form);
  hint->SetColor(clInfoBk);
  hint->ActivateHint(TRect{150, 150, 150, 150}, u"<b>Overdue</b> since <i>March</i>");
  ASSERT_TRUE(pumpUntil([&] { return MappedWindows() >= 2; }));
  const Integer w = hint->Width(), h = hint->Height();
  // The window is mapped before the server shows what it draws: read once
  // the hint's colour has come (or the wait ends, and the checks tell why).
  std::vector<unsigned> px;
  pumpUntil([&] {
    px = x.Pixels(150, 150, w, h);
    return px.size() == static_cast<std::size_t>(w * h) && px[static_cast<std::size_t>(2 * w + 2)] == Rgb(clInfoBk);
  });
  ASSERT_EQ(px.size(), static_cast<std::size_t>(w * h));
  auto at = [&](Integer X, Integer Y) { return px[static_cast<std::size_t>(Y * w + X)]; };
  EXPECT_EQ(at(0, h / 2), Rgb(cl3DLight));
  EXPECT_EQ(at(w - 1, h / 2), Rgb(cl3DDkShadow));
  EXPECT_EQ(at(2, 2), Rgb(clInfoBk));
  Integer ink = 0;
  for (Integer yy = 1; yy < h - 1; ++yy)
    for (Integer xx = 4; xx < w - 4; ++xx) ink += at(xx, yy) != Rgb(clInfoBk);
  EXPECT_GT(ink, 20);
  saveShot(form, "hint-window-gtk");
}

TEST_F(HintBalloonGtkTest, TheBalloonOpensOverTheCellThePointerRestsOn) {
  gtktest::XPointer x;
  ASSERT_TRUE(x.Open());
  TForm* form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(120, 100, 420, 300);
  auto* grid = new TVynStringGrid(form);
  grid->SetParent(form);
  grid->SetBounds(10, 10, 380, 240);
  grid->Balloon()->SetInitialDelay(100);
  grid->Balloon()->SetEnable(true);
  grid->AddBalloon(2, 2, u"數量", u"二十四箱", TBalloonIcon::biInfo);
  showAndWait(form);
  ASSERT_NE(GridStateOf(*grid).FHToolTip, HWND(0));
  const int before = MappedWindows();
  const TRect cell = grid->CellRect(2, 2);
  const TPoint p = grid->ClientToScreen(TPoint{(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});
  x.MoveTo(p.X - 3, p.Y);
  x.MoveTo(p.X, p.Y);
  EXPECT_TRUE(pumpUntil([&] { return MappedWindows() > before && IsWindowVisible(GridStateOf(*grid).FHToolTip); }));
  saveShot(form, "balloon-gtk");
}

}  // namespace
