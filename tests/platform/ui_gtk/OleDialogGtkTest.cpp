// The object-properties sheet as a real window on the X server.
#include <cstdlib>

#include "platform/core/Interfaced.h"
#include "platform/ui/OleDlg.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/TimedSteps.h"
#include "tests/support_ui/OleInfoFakes.h"

namespace {

// The sheet runs modally inside OleUIObjectProperties, so the checks on its window run as timed
// steps from within that call's loop rather than after it.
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
  // The Until condition waits for the active form to be the properties sheet, viewable on the
  // server and with no drawing pending; only then are its dark pixels counted. Finally sets
  // mrCancel, which lets the blocked call return OLEUI_CANCEL.
  gtktest::TTimedSteps steps;
  steps.Until([&] {
    sheet = Screen->ActiveCustomForm();
    return sheet && sheet->ClassName() == u"TOleObjectPropertiesForm" && gdkWindow(sheet) &&
           gdk_window_is_viewable(gdkWindow(sheet)) && !gtk().DrawPending(sheet->Handle());
  });
  steps.Then([&] { dark = darkPixelsShown(sheet, "ole-properties-gtk"); });
  steps.Finally([&] {
    // sheet stays null if no active form was ever found.
    if (sheet) sheet->SetModalResult(mrCancel);
  });
  steps.Start();
  EXPECT_EQ(OleUIObjectProperties(&props), OLEUI_CANCEL);
  EXPECT_TRUE(steps.Done()) << "the sheet was mapped and drawn in time";
  EXPECT_GT(dark, 300) << "labels and values drawn on the server";
}

}  // namespace
