// The string grid's painting on a real X server (Xvfb under ctest): a grid
// with Chinese plain, markup and rich-text cells, links, a sorted header,
// check boxes, a progress bar and tree nodes shows on the screen exactly the
// pixels it paints headless. With FERROWICK_SHOT_DIR set, both pictures are
// saved there for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gridlib/core/VynGrid.h"
#include "gridlib/render/GridRenderUnits.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Gdi.h"
#include "platform/ui/Forms.h"
#include "platform/ui/headless/Headless.h"
#include "platform/ui/winsys/WindowCore.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_ui/UiFixture.h"

namespace {

class GridPaintGtkTest : public GtkFixture {
 protected:
  void SetUp() override {
    GtkFixture::SetUp();
    InitGridRenderUnits();
    InitializeVynGrid();
  }
  void TearDown() override {
    GtkFixture::TearDown();
    FinalizeVynGrid();
    FinalizeGridRenderUnits();
  }

  // Nothing focused and no hover, so both back ends paint the same.
  static TForm* makeForm() {
    auto* form = TForm::CreateNew<TForm>(Application);
    form->SetBounds(120, 100, 560, 300);
    form->SetCaption(u"客戶資料");
    auto* g = new TVynStringGrid(form);
    g->SetParent(form);
    g->SetBounds(8, 8, 540, 280);
    g->SetColCount(4);
    g->SetRowCount(9);
    g->SetDefaultRowHeight(24);
    g->SetScrollBars(TScrollStyle::ssNone);
    g->SetColWidths(1, 190);
    g->SetColWidths(2, 110);
    g->SetColWidths(3, 150);
    g->SetURLShow(true);
    const char16_t* const titles[] = {u"客戶名稱", u"狀態", u"說明"};
    for (Integer c = 1; c <= 3; ++c) g->SetCells(c, 0, titles[c - 1]);
    g->SetCells(1, 1, u"台北市信義區客戶");
    g->SetCells(1, 2, u"<b>粗體</b> 與 <font color=\"clRed\">紅字</font> <a href=\"x\">連結</a>");
    g->SetCells(1, 3, u"{\\rtf1\\ansi {\\b 客戶} {\\cf1 資料}}");
    g->SetCells(1, 4, u"https://example.com/客戶");
    g->AddCheckBox(2, 1, true, false);
    g->AddCheckBox(2, 2, false, false);
    g->AddProgress(2, 3, clBlue, clWhite);
    g->SetCells(2, 3, u"60");
    g->AddRating(2, 4, 5, clYellow, clGray);
    g->SetCells(2, 4, u"3.5");
    g->AddNode(5, 3);
    for (Integer r = 5; r <= 8; ++r) g->SetCells(3, r, u"子項目 " + IntToStr(r));
    g->SortSettings()->SetShow(true);
    g->SortSettings()->SetColumn(3);
    return form;
  }
  static std::vector<DWORD> pixels(const TSurface& s) {
    std::vector<DWORD> out;
    for (Integer y = 0; y < s.Height(); ++y)
      for (Integer x = 0; x < s.Width(); ++x) out.push_back(s.PixelRGB(x, y) & 0xFFFFFF);
    return out;
  }
};

TEST_F(GridPaintGtkTest, TheSampleGridShowsOnTheScreenWhatItPaintsHeadless) {
  const char* dir = std::getenv("FERROWICK_SHOT_DIR");
  DropAllWindows();
  ui::SetBackend(ui::MakeHeadlessBackend());
  TForm* f = makeForm();
  f->Show();
  Application->ProcessMessages();
  const TSurface headless = ui::WindowSurface(f->Handle());
  ASSERT_FALSE(headless.IsNull());
  const std::vector<DWORD> want = pixels(headless);
  const Integer width = headless.Width(), height = headless.Height();
  if (dir) headless.SaveToPng(String(dir, dir + std::strlen(dir)) + u"/grid-paint-headless.png");
  DropAllWindows();
  ui::SetBackend(ui::MakeGtkBackend());

  f = makeForm();
  showAndWait(f);
  const TSurface ours = ui::WindowSurface(f->Handle());
  ASSERT_EQ(ours.Width(), width);
  ASSERT_EQ(ours.Height(), height);
  EXPECT_TRUE(pixels(ours) == want) << "the grid's surface under GTK differs from the headless one";

  gdk_display_sync(gdk_display_get_default());
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdkWindow(f), 0, 0, width, height);
  ASSERT_NE(shot, nullptr);
  const guchar* px = gdk_pixbuf_read_pixels(shot);
  const int stride = gdk_pixbuf_get_rowstride(shot), channels = gdk_pixbuf_get_n_channels(shot);
  Integer differing = 0, inked = 0;
  for (Integer y = 0; y < height; ++y)
    for (Integer x = 0; x < width; ++x) {
      const guchar* p = px + y * stride + x * channels;
      const DWORD rgb = (DWORD(p[0]) << 16) | (DWORD(p[1]) << 8) | p[2];
      differing += rgb != want[static_cast<std::size_t>(y * width + x)];
      inked += p[0] < 0x60 && p[1] < 0x60 && p[2] < 0x60;
    }
  EXPECT_EQ(differing, 0) << "pixels on the screen differ from the headless picture";
  EXPECT_GT(inked, 500) << "the cells carry text";
  if (dir) gdk_pixbuf_save(shot, (std::string(dir) + "/grid-paint-gtk.png").c_str(), "png", nullptr, nullptr);
  g_object_unref(shot);
}

}  // namespace
