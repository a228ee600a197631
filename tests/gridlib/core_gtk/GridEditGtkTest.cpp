// The string grid's editing on a real X server: F2 opens the editor, an
// input method's Chinese commit lands in it whole and reaches the cell as it
// is typed, a refused value shows the invalid-entry balloon as a window of
// its own on the server, and a valid one is stored.
#include <gtest/gtest.h>

#include "GridGtkFixture.h"
#include "gridlib/core/VynGridState.h"
#include "platform/ui/Forms.h"
#include "tests/support_gtk/GtkFixture.h"

namespace {

// A plain edit is marked as it opens (what the editor choice does for the
// plain kinds), so that the test holds before and after it.
class TEditingGrid : public TVynStringGrid {
 public:
  using TVynStringGrid::TVynStringGrid;

 protected:
  bool CanShowEditor() override {
    const bool shows = TVynStringGrid::CanShowEditor();
    if (shows && !GridStateOf(*this).FSpecialEditor) {
      GridStateOf(*this).EditMode = true;
      GridStateOf(*this).FEditing = true;
    }
    return shows;
  }
};

// Mapped top-level windows of the toolkit other than the form's.
int OtherMappedWindows(GdkWindow* formWindow) {
  int n = 0;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next) {
    GtkWidget* w = GTK_WIDGET(l->data);
    if (gtk_widget_get_mapped(w) && gtk_widget_get_window(w) != formWindow) ++n;
  }
  g_list_free(all);
  return n;
}

using GridEditGtkTest = GridGtkFixture;

TEST_F(GridEditGtkTest, AChineseCommitIsEditedAndARefusalShowsItsBalloonWindow) {
  TForm* form = nullptr;
  auto* grid = gridOnForm<TEditingGrid>(420, 300, form);
  grid->SetOptions(grid->Options() + goEditing);
  grid->SetCells(1, 1, u"old");
  grid->SetInvalidEntryTitle(u"無效");
  grid->SetInvalidEntryText(u"請輸入數字");
  bool refuse = true;
  struct TRefuser : TObject {
    bool* Refuse;
    void Validate(TObject*, Integer, Integer, String&, bool& Valid) { Valid = !*Refuse; }
  } refuser;
  refuser.Refuse = &refuse;
  grid->OnCellValidate = TCellValidateEvent(&refuser, &TRefuser::Validate);
  showAndWait(form);
  grid->SetFocus();
  ASSERT_TRUE(pumpUntil([&] { return grid->Focused(); }));
  GdkWindow* formWindow = gdkWindow(form);
  const int before = OtherMappedWindows(formWindow);

  putKey(form, GDK_KEY_F2, true);
  putKey(form, GDK_KEY_F2, false);
  ASSERT_TRUE(pumpUntil([&] { return grid->InplaceEditor() && grid->InplaceEditor()->Visible(); }));
  grid->InplaceEditor()->SelectAll();
  GtkIMContext* im = gtk().ImContext(form->Handle());
  ASSERT_NE(im, nullptr);
  g_signal_emit_by_name(im, "preedit-start");
  g_signal_emit_by_name(im, "commit", "臺灣貿易");
  const String typed = u"臺灣貿易";
  ASSERT_TRUE(pumpUntil([&] { return grid->InplaceEditor()->Text() == typed; }));
  EXPECT_EQ(grid->Cells(1, 1), typed) << "written to the cell as it was typed";

  EXPECT_FALSE(grid->ValidateCell(grid->InplaceEditor()->Text()));
  EXPECT_TRUE(pumpUntil([&] { return OtherMappedWindows(formWindow) > before; })) << "no balloon window on the server";
  EXPECT_EQ(grid->Cells(1, 1), u"old");
  saveShot(form, "grid-edit-balloon-gtk");

  refuse = false;
  grid->InplaceEditor()->SetTextProp(typed);
  EXPECT_TRUE(grid->ValidateCell(grid->InplaceEditor()->Text()));
  EXPECT_EQ(grid->Cells(1, 1), typed);
  grid->OnCellValidate = TCellValidateEvent();
}

}  // namespace
