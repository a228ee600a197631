// The image and colour pickers on a real X server: opened by a real click
// on the drop button, their window where the framework puts it, and a
// choice made with the server's pointer shown on the face.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "EditorsGtkFixture.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/editors/GridEditorUnits.h"
#include "gridlib/editors/VynColorPickerDropDown.h"
#include "gridlib/editors/VynImagePickerDropDown.h"
#include "gridlib/render/GridRenderUnits.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/ServerCursor.h"
#include "tests/support_gtk/ServerPicture.h"
#include "tests/support_gtk/XPointer.h"

#include <X11/keysym.h>

namespace {

class PickersGtkTest : public EditorsGtkFixture {
 protected:
  template <class T>
  T* make() {
    form = TForm::CreateNew<TForm>(Application);
    form->SetBounds(120, 100, 420, 300);
    auto* p = new T(form);
    p->SetParent(form);
    p->SetBounds(20, 20, 200, 21);
    showAndWait(form);
    return p;
  }
  void clickButton(TVynCustomDropDown* p) {
    pumpWithin([] { return false; }, 300);
    TControl* b = nullptr;
    for (Integer i = 0; i < p->ControlCount(); ++i)
      if (auto* e = DynCast<TDropDownEditButton>(p->Controls(i))) b = e;
    ASSERT_NE(b, nullptr);
    clickAt(b->ClientToScreen(TPoint{b->Width() / 2, b->Height() / 2}));
  }
  // The window mapped by the server below the edit.
  bool mappedBelow(TVynCustomDropDown* p, TCustomForm* w) {
    const TPoint edit = form->ClientToScreen(TPoint{p->Left(), p->Top()});
    return pumpUntil([&] {
      GdkWindow* g = w->HandleAllocated() ? gdkWindow(w) : nullptr;
      if (!g || !gdk_window_is_visible(g)) return false;
      gint gx = 0, gy = 0;
      gdk_window_get_origin(g, &gx, &gy);
      return gx == edit.X && gy == edit.Y + p->Height() - 1;
    });
  }
  void shot(TCustomForm* f, const char* name) {
    if (const char* dir = std::getenv("FERROWICK_SHOT_DIR"))
      gtktest::WriteServerPicture(f, Utf8ToString(std::string(dir) + "/" + name));
  }
};

TEST_F(PickersGtkTest, ACubeCellClickedOnTheServerClosesTheWindowAndShowsTheNewBox) {
  auto* p = make<TVynColorPickerDropDown>();
  p->AddDefaultColors();
  p->SetColorSelectionStyle(TColorSelectionStyle::csColorCube);
  p->SetSelectedColor(0x0000FF);
  clickButton(p);
  ASSERT_TRUE(mappedBelow(p, p->DropDownForm()));
  TVynColorCubePanel* cube = p->ColorCubePanel();
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(cube->SelectedIndex(), 118) << "red framed at the opening";
  shot(p->DropDownForm(), "colour-cube-open-gtk.png");
  // Cell 16, teal-olive 0x808000 (blue 0x80, green 0x80).
  clickAt(cube->ClientToScreen(cube->Cell(16).Center));
  ASSERT_TRUE(pumpUntil([&] { return !p->DroppedDown(); }));
  EXPECT_EQ(p->SelectedColor(), 0x808000);
  EXPECT_EQ(p->ItemIndex(), -1) << "a cube colour keeps no item, named or not";
  // The face's box as the server shows it (0x00RRGGBB): the window's top
  // left plus the box's place, 4 right of the face rectangle.
  RECT wr;
  GetWindowRect(p->Handle(), &wr);
  const Integer top = wr.Top + 1 + (p->Height() - 14) / 2;
  EXPECT_TRUE(pumpUntil([&] {
    const std::vector<unsigned> px = x.Pixels(wr.Left + 11, top + 7, 1, 1);
    return px.size() == 1 && px[0] == 0x008080u;
  })) << "the new box on the face";
}

TEST_F(PickersGtkTest, TheSpectrumReadsThePixelsItShowsOnTheServer) {
  auto* p = make<TVynColorPickerDropDown>();
  p->SetColorSelectionStyle(TColorSelectionStyle::csSpectrum);
  clickButton(p);
  ASSERT_TRUE(mappedBelow(p, p->DropDownForm()));
  TVynColorSpectrumPanel* sp = p->SpectrumPanel();
  ASSERT_NE(sp, nullptr);
  TImage* img = sp->SpectrumImage();
  // The top row is white, the bottom row black: what the control's canvas
  // reads outside painting is what the window shows under this back end.
  const TPoint top = img->ClientToScreen(TPoint{30, 0});
  x.MoveTo(top.X, top.Y);
  EXPECT_TRUE(pumpUntil([&] { return sp->HotColor() == 0xFFFFFF; })) << std::hex << sp->HotColor();
  // The pointer over the picture shows the pipette, its hot spot at the tip.
  gtktest::TServerCursor shown;
  EXPECT_TRUE(pumpUntil([&] {
    shown = gtktest::ServerCursor();
    return shown.HotX == 1 && shown.HotY == 30;
  })) << "shown: "
      << shown.Width << "x" << shown.Height << ", hot spot " << shown.HotX << "," << shown.HotY;
  const TPoint bottom = img->ClientToScreen(TPoint{90, 127});
  x.MoveTo(bottom.X, bottom.Y);
  EXPECT_TRUE(pumpUntil([&] { return sp->HotColor() == 0x000000; })) << std::hex << sp->HotColor();
  shot(p->DropDownForm(), "colour-spectrum-open-gtk.png");
  clickAt(bottom);
  ASSERT_TRUE(pumpUntil([&] { return !p->DroppedDown(); }));
  EXPECT_EQ(p->SelectedColor(), 0x000000);
}

TEST_F(PickersGtkTest, TheImagePickerOpensBelowItsEditAndAClickedItemIsChosen) {
  auto* p = make<TVynImagePickerDropDown>();
  for (const char16_t* c : {u"One", u"Two", u"三"}) p->Items()->Add()->SetCaption(c);
  clickButton(p);
  ASSERT_TRUE(mappedBelow(p, p->DropDownForm()));
  shot(p->DropDownForm(), "image-picker-open-gtk.png");
  TCustomItemSelector* panel = p->ItemSelector()->SelectorPanel();
  TRect r;
  panel->GetItemRect(2, r);
  clickAt(panel->ClientToScreen(TPoint{r.Left + 4, r.Top + 4}));
  ASSERT_TRUE(pumpUntil([&] { return !p->DroppedDown(); }));
  EXPECT_EQ(p->ItemIndex(), 2);
}

// The colour list and the image list open at least as wide as their 200
// pixel edit, as the server maps the window, with every caption whole: no
// sideways scroll bar, and the ink of the widest caption ends inside what
// the list shows.
TEST_F(PickersGtkTest, TheListPickersOpenAsWideAsTheEditWithTheirCaptionsWhole) {
  struct {
    const char* Name;
    bool Colours;
    Integer Item;  // the item read: "Maroon", "Blue square"
  } cases[] = {{"colour-list-open-gtk", true, 1}, {"image-list-open-gtk", false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TVynCustomDropDown* p;
    TVynCustomItemSelector* (*listOf)(TVynCustomDropDown*);
    if (c.Colours) {
      auto* cp = make<TVynColorPickerDropDown>();
      cp->AddDefaultColors();  // Black, Maroon, ...
      cp->SetColorSelectionStyle(TColorSelectionStyle::csList);
      p = cp;
      listOf = [](TVynCustomDropDown* d) { return static_cast<TVynColorPickerDropDown*>(d)->ItemSelector(); };
    } else {
      auto* ip = make<TVynImagePickerDropDown>();
      for (const char16_t* t : {u"Red circle", u"Blue square", u"綠色星形"}) ip->Items()->Add()->SetCaption(t);
      p = ip;
      listOf = [](TVynCustomDropDown* d) { return static_cast<TVynImagePickerDropDown*>(d)->ItemSelector(); };
    }
    TCustomForm* window = nullptr;
    clickButton(p);
    ASSERT_TRUE(pumpUntil([&] { return p->DroppedDown(); }));
    TVynCustomItemSelector* list = listOf(p);
    ASSERT_NE(list, nullptr);
    window = GetParentForm(list);
    ASSERT_TRUE(mappedBelow(p, window));
    pumpWithin([] { return false; }, 200);
    shot(window, (std::string(c.Name) + ".png").c_str());
    gint w = 0, h = 0;
    gdk_window_get_geometry(gdkWindow(window), nullptr, nullptr, &w, &h);
    EXPECT_GE(w, p->Width()) << "the window the server maps";
    EXPECT_FALSE(list->HorzScrollBar()->IsScrollBarVisible());
    // The item's ink, read from the server across the list's visible width:
    // it ends at least two pixels before the list's edge (a cut caption
    // runs into it).
    TCustomItemSelector* panel = list->SelectorPanel();
    TRect r;
    panel->GetItemRect(c.Item, r);
    const TPoint origin = list->ClientToScreen(TPoint{0, 0});
    const TPoint item = panel->ClientToScreen(TPoint{0, r.Top});
    const Integer seen = list->ClientWidth();
    const std::vector<unsigned> px = x.Pixels(origin.X, item.Y, seen, r.Height());
    ASSERT_EQ(px.size(), static_cast<std::size_t>(seen * r.Height()));
    Integer lastInk = -1;
    for (Integer y = 0; y < r.Height(); ++y)
      for (Integer xx = 0; xx < seen; ++xx) {
        const unsigned v = px[static_cast<std::size_t>(y * seen + xx)];
        if (((v >> 16) & 0xFF) < 100 && ((v >> 8) & 0xFF) < 100 && (v & 0xFF) < 100) lastInk = std::max(lastInk, xx);
      }
    EXPECT_GT(lastInk, 20) << "the caption shows";
    EXPECT_LT(lastInk, seen - 2) << "the caption ends inside the list";
    x.Key(XK_Escape);
    ASSERT_TRUE(pumpUntil([&] { return !p->DroppedDown(); }));
    delete form;
    form = nullptr;
  }
}

}  // namespace
