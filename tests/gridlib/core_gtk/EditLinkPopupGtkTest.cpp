// A custom editor link's pop-up form on a real X server: a window kept
// above the others, at the edited cell, holding the link's control.
#include <gtest/gtest.h>

#include "GridGtkFixture.h"
#include "WindowStates.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/StdCtrls.h"

namespace {

class TPopupGrid : public TVynStringGrid {
  DECLARE_CLASS(TPopupGrid, TVynStringGrid)
 public:
  explicit TPopupGrid(TComponent* AOwner) : TVynStringGrid(AOwner) {}
  using TVynStringGrid::ShowLinkEditor;
};

class TPopupLink : public TEditLink {
  DECLARE_CLASS(TPopupLink, TEditLink)
 public:
  explicit TPopupLink(TComponent* AOwner) : TEditLink(AOwner) {}
  TEdit* Edit = nullptr;
  TWinControl* GetEditControl() override { return Edit; }
  void CreateEditor(TWinControl* AParent) override {
    if (Edit) return;
    Edit = new TEdit(AParent);
    Edit->SetParent(AParent);
  }
  void SetEditorValue(const String& Value) override { Edit->SetText(Value); }
};

}  // namespace

IMPLEMENT_CLASS(TPopupGrid, TVynStringGrid)
IMPLEMENT_CLASS(TPopupLink, TEditLink)

using EditLinkPopupGtkTest = GridGtkFixture;

TEST_F(EditLinkPopupGtkTest, ThePopupIsAWindowKeptAboveTheOthersAtTheCell) {
  TForm* form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(120, 100, 400, 300);
  auto* grid = new TPopupGrid(form);
  grid->SetParent(form);
  grid->SetBounds(10, 10, 360, 260);
  grid->SetCells(1, 1, u"value");
  showAndWait(form);
  auto* link = new TPopupLink(form);
  link->SetEditStyle(esPopup);
  link->SetPopupWidth(150);
  link->SetPopupHeight(60);
  grid->SetEditLink(link);
  grid->FocusCell(1, 1);
  grid->ShowLinkEditor(1, 1);
  TForm* popup = link->PopupForm();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(pumpUntil([&] {
    GdkWindow* w = gdkWindow(popup);
    return w && gdk_window_is_visible(w);
  }));
  GdkWindow* w = gdkWindow(popup);
  // Kept above: a window the manager keeps on top, or one no manager
  // touches (override-redirect), stacked over the grid's form either way.
  const auto states = gtktest::WindowStates(w);
  const bool keptAbove = std::find(states.begin(), states.end(), "_NET_WM_STATE_ABOVE") != states.end();
  EXPECT_TRUE(keptAbove || gdk_window_get_window_type(w) == GDK_WINDOW_TEMP);
  EXPECT_TRUE(gtktest::StackedAbove(w, gdkWindow(form)));
  const TRect cell = grid->CellRect(1, 1);
  const TPoint at = grid->ClientToScreen(TPoint{cell.Left, cell.Top});
  EXPECT_TRUE(pumpUntil([&] {
    gint x = 0, y = 0;
    gdk_window_get_origin(w, &x, &y);
    return x == at.X && y == at.Y;
  }));
  EXPECT_EQ(gdk_window_get_width(w), 150);
  EXPECT_EQ(gdk_window_get_height(w), 60);
  EXPECT_EQ(StringToUtf8(link->Edit->Text()), "value");
  popup->Free();
  form->Free();
}
