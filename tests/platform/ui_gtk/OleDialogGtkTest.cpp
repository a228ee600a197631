// The object-properties sheet as a real window on the X server.
#include <cstdlib>

#include "platform/core/Interfaced.h"
#include "platform/ui/OleDlg.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/TimedSteps.h"
#include "tests/support_ui/OleInfoFakes.h"

namespace {

class OleDialogGtkTest : public GtkFixture {};

TEST_F(OleDialogGtkTest, PropertiesSheetIsAWindowOnTheServerWithItsTexts) {
  TComPtr<RecordingObjInfo> info(new RecordingObjInfo);
  info->aspect = DVASPECT_ICON;
  PROPSHEETHEADERW header;
  header.pszCaption = u"%s Properties";
  OLEUIGNRLPROPSW general;
  OLEUIVIEWPROPSW view;
  view.dwFlags = VPF_DISABLESCALE;
  OLEUIOBJECTPROPSW props;
  props.dwFlags = OPF_DISABLECONVERT;
  props.lpPS = &header;
  props.lpObjInfo = info.get();
  props.lpGP = &general;
  props.lpVP = &view;
  general.lpOP = view.lpOP = &props;

  TCustomForm* sheet = nullptr;
  Integer dark = 0;
  gtktest::TTimedSteps steps;
  steps.Until([&] {
    sheet = Screen->ActiveCustomForm();
    return sheet && sheet->ClassName() == u"TOleObjectPropertiesForm" && gdkWindow(sheet) &&
           gdk_window_is_viewable(gdkWindow(sheet)) && !gtk().DrawPending(sheet->Handle());
  });
  steps.Then([&] {
    gdk_display_sync(gdk_display_get_default());
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdkWindow(sheet), 0, 0, sheet->ClientWidth(), sheet->ClientHeight());
    ASSERT_NE(shot, nullptr);
    const int n = gdk_pixbuf_get_n_channels(shot), stride = gdk_pixbuf_get_rowstride(shot);
    const guchar* px = gdk_pixbuf_get_pixels(shot);
    for (int y = 0; y < gdk_pixbuf_get_height(shot); ++y)
      for (int x = 0; x < gdk_pixbuf_get_width(shot); ++x) {
        const guchar* p = px + y * stride + x * n;
        if (p[0] < 90 && p[1] < 90 && p[2] < 90) ++dark;
      }
    if (const char* dir = std::getenv("FERROWICK_SHOT_DIR"))
      gdk_pixbuf_save(shot, (std::string(dir) + "/ole-properties-gtk.png").c_str(), "png", nullptr, nullptr);
    g_object_unref(shot);
  });
  steps.Finally([&] {
    if (sheet) sheet->SetModalResult(mrCancel);
  });
  steps.Start();
  EXPECT_EQ(OleUIObjectProperties(&props), OLEUI_CANCEL);
  EXPECT_TRUE(steps.Done()) << "the sheet was mapped and drawn in time";
  EXPECT_GT(dark, 300) << "labels and values drawn on the server";
}

}  // namespace
