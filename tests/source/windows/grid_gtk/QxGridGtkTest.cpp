// The data-aware grid under the GTK back end on a real X server (Xvfb
// under ctest): a grid with Traditional Chinese titles and values shows
// on the screen exactly the pixels it paints headless. With
// FERROWICK_SHOT_DIR set, the screen's picture is saved there for a person
// to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Forms.h"
#include "platform/ui/headless/Headless.h"
#include "platform/ui/winsys/WindowCore.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/grid/QxGrid.h"
#include "source/windows/grid/Qxdbgrid.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_ui/UiFixture.h"

namespace {

class QxGridGtkTest : public GtkFixture {
 protected:
  void SetUp() override {
    GtkFixture::SetUp();
    if (IsSkipped()) return;
    InitializeQxIntl();
    InitializeQxDialogs();
    RegisterQxGridClasses();
  }
  void TearDown() override {
    GtkFixture::TearDown();
    FinalizeQxDialogs();
    FinalizeQxIntl();
  }

  // A form with a grid over customers, titles and values in Chinese, a
  // few rows selected; nothing focused, so both back ends paint the same.
  static TForm* makeForm() {
    auto* form = TForm::CreateNew<TForm>(Application);
    form->SetBounds(120, 100, 520, 260);
    form->SetCaption(u"客戶資料");
    auto* cds = new TClientDataSet(form);
    cds->FieldDefs()->Add(u"CORP_ID", TFieldType::ftString, 10);
    cds->FieldDefs()->Add(u"CORP_NAME", TFieldType::ftWideString, 20);
    cds->FieldDefs()->Add(u"CITY", TFieldType::ftWideString, 10);
    cds->FieldDefs()->Add(u"AMOUNT", TFieldType::ftFloat, 0);
    cds->CreateDataSet();
    static const char16_t* const kCities[] = {u"臺北", u"臺中", u"高雄", u"花蓮"};
    for (Integer i = 1; i <= 30; ++i)
      cds->AppendRecord({Variant(u"C" + IntToStr(1000 + i)), Variant(u"客戶" + IntToStr(i) + u" 有限公司"),
                         Variant(String(kCities[i % 4])), Variant(i * 123.5)});
    cds->First();
    const char16_t* const labels[] = {u"客戶編號", u"客戶名稱", u"城市", u"金額"};
    for (Integer i = 0; i < 4; ++i) cds->Fields()->Fields(i)->SetDisplayLabel(labels[i]);
    auto* source = new TDataSource(form);
    source->SetDataSet(cds);
    auto* grid = new TqxDBGrid(form);
    grid->SetParent(form);
    grid->SetBounds(8, 8, 500, 240);
    grid->SetOptions(grid->Options() + TqxDBGridOptions{TqxDBGridOption::dgRowSelect, TqxDBGridOption::dgMultiSelect});
    grid->PaintOptions()->SetAlternatingRowColor(TColor(0xF0E6DC));
    grid->SetDataSource(source);
    cds->MoveBy(2);
    grid->SelectRecord();
    cds->MoveBy(2);
    grid->SelectRecord();
    cds->First();
    return form;
  }
  static std::vector<DWORD> pixels(const TSurface& s) {
    std::vector<DWORD> out;
    for (Integer y = 0; y < s.Height(); ++y)
      for (Integer x = 0; x < s.Width(); ++x) out.push_back(s.PixelRGB(x, y) & 0xFFFFFF);
    return out;
  }
};

TEST_F(QxGridGtkTest, AGridWithChineseTitlesShowsOnTheScreenWhatItPaintsHeadless) {
  // Headless first.
  DropAllWindows();
  ui::SetBackend(ui::MakeHeadlessBackend());
  TForm* f = makeForm();
  f->Show();
  Application->ProcessMessages();
  const TSurface headless = ui::WindowSurface(f->Handle());
  ASSERT_FALSE(headless.IsNull());
  const std::vector<DWORD> want = pixels(headless);
  const Integer width = headless.Width(), height = headless.Height();
  DropAllWindows();
  ui::SetBackend(ui::MakeGtkBackend());

  f = makeForm();
  showAndWait(f);
  const TSurface ours = ui::WindowSurface(f->Handle());
  ASSERT_EQ(ours.Width(), width);
  ASSERT_EQ(ours.Height(), height);
  EXPECT_TRUE(pixels(ours) == want) << "the grid's surface under GTK differs from the headless one";

  // What the X server shows in the window is that picture.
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
  EXPECT_GT(inked, 500) << "the titles and cells carry text";
  if (const char* dir = std::getenv("FERROWICK_SHOT_DIR"))
    gdk_pixbuf_save(shot, (std::string(dir) + "/qxdbgrid-gtk.png").c_str(), "png", nullptr, nullptr);
  g_object_unref(shot);
}

}  // namespace
