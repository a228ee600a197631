// The multi-column and the detail pickers on a real X server: the
// multi-column list opened and chosen from by real clicks, and the detail
// list showing Chinese captions and notes in the pixels the server shows.
#include <gtest/gtest.h>

#include <cstdlib>

#include "EditorsGtkFixture.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/editors/GridEditorUnits.h"
#include "gridlib/editors/VynDetailDropDown.h"
#include "gridlib/editors/VynMultiColumnDropDown.h"
#include "gridlib/render/GridRenderUnits.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/ServerPicture.h"
#include "tests/support_gtk/XPointer.h"

namespace {

// Taking each member's address through this derived struct yields a pointer to a
// TVynCustomDropDown member, so the two static functions can call DropDownForm and DropDownButton
// on any drop-down passed in.
struct FormAccess : TVynCustomDropDown {
  static TDropDownForm* Of(TVynCustomDropDown* D) { return (D->*&FormAccess::DropDownForm)(); }
  static TDropDownEditButton* ButtonOf(TVynCustomDropDown* D) { return (D->*&FormAccess::DropDownButton)(); }
};

class ListPickersGtkTest : public EditorsGtkFixture {
 protected:
  template <class T>
  T* make() {
    form = TForm::CreateNew<TForm>(Application);
    form->SetBounds(120, 100, 420, 360);
    auto* p = new T(form);
    p->SetParent(form);
    p->SetBounds(20, 20, 200, 21);
    return p;
  }
  // Polls until the drop-down form has a visible GDK window whose screen origin equals at and
  // DroppedDown reports true; returns false if pumpUntil gives up first.
  bool openAt(TVynCustomDropDown* p, TPoint at) {
    return pumpUntil([&] {
      GdkWindow* w = gdkWindow(FormAccess::Of(p));
      if (!w || !gdk_window_is_visible(w)) return false;
      gint gx = 0, gy = 0;
      gdk_window_get_origin(w, &gx, &gy);
      return p->DroppedDown() && gx == at.X && gy == at.Y;
    });
  }
  void shot(TCustomForm* f, const char* Name) {
    // Pictures are written only when FERROWICK_SHOT_DIR is set, so normal runs leave no files.
    if (const char* dir = std::getenv("FERROWICK_SHOT_DIR"))
      gtktest::WriteServerPicture(f, Utf8ToString(std::string(dir) + "/" + Name));
  }
};

TEST_F(ListPickersGtkTest, TheMultiColumnListOpensAndChoosesByRealClicks) {
  auto* p = make<TVynMultiColumnDropDown>();
  for (const char16_t* h : {u"Code", u"Name", u"City"}) p->Columns()->Add()->SetHeader(h);
  const char16_t* rows[][3] = {
      {u"A01", u"Alder", u"Taipei"}, {u"B02", u"Birch", u"臺中"}, {u"C03", u"Cedar", u"Tainan"}};
  p->BeginUpdate();
  for (auto& r : rows) {
    TDropDownItem* i = p->Items()->Add();
    for (const char16_t* s : r) i->Text()->Add(s);
  }
  p->EndUpdate();
  showAndWait(form);
  // The expected window top is the edit's top plus its height less one, overlapping the edit's
  // last row: an edit at screen y 120 with height 21 puts the window at y 140.
  const TPoint edit = form->ClientToScreen(TPoint{p->Left(), p->Top()});
  TDropDownEditButton* b = FormAccess::ButtonOf(p);
  clickAt(b->ClientToScreen(TPoint{b->Width() / 2, b->Height() / 2}));
  ASSERT_TRUE(openAt(p, TPoint{edit.X, edit.Y + p->Height() - 1})) << "below the edit";
  shot(FormAccess::Of(p), "multicolumn-open-gtk.png");
  TVynColGrid* g = p->ColGrid();
  // The click lands 5 pixels inside this cell's left edge at mid height; the test expects it to
  // pick the second item, whose first text B02 becomes the edit's text.
  const TRect cell = g->CellRect(1, 2);
  clickAt(g->ClientToScreen(TPoint{cell.Left + 5, cell.Top + cell.Height() / 2}));
  ASSERT_TRUE(pumpUntil([&] { return !p->DroppedDown(); }));
  EXPECT_EQ(p->ItemIndex(), 1);
  EXPECT_EQ(p->Text(), u"B02");
}

TEST_F(ListPickersGtkTest, TheDetailListShowsChineseCaptionsAndNotes) {
  auto* p = make<TVynDetailDropDown>();
  p->SetItemHeight(44);
  p->SetDropDownWidth(260);
  // Three 44-pixel items plus 60 pixels: a 192-pixel window.
  p->SetDropDownHeight(44 * 3 + 60);
  struct Item {
    const char16_t *Caption, *Notes;
  } items[] = {
      {u"臺北市", u"首都 <font color=\"#C00000\">人口最多</font>"}, {u"高雄市", u"港口城市"}, {u"花蓮縣", u""}};
  for (const Item& i : items) {
    TDetailItem* d = p->Items()->Add();
    d->SetCaption(i.Caption);
    d->SetNotes(i.Notes);
  }
  showAndWait(form);
  TDropDownEditButton* b = FormAccess::ButtonOf(p);
  clickAt(b->ClientToScreen(TPoint{b->Width() / 2, b->Height() / 2}));
  const TPoint edit = form->ClientToScreen(TPoint{p->Left(), p->Top()});
  ASSERT_TRUE(openAt(p, TPoint{edit.X, edit.Y + p->Height() - 1}));
  // The pause lets the list paint before its pixels are read from the server.
  pumpWithin([] { return false; }, 200);
  shot(FormAccess::Of(p), "detail-open-gtk.png");
  TCustomItemSelector* panel = p->Selector()->SelectorPanel();
  // The first item's caption line and notes line both hold dark ink, and
  // the notes' coloured run shows in red on the server.
  TRect r;
  panel->GetItemRect(0, r);
  const TPoint origin = panel->ClientToScreen(TPoint{r.Left, r.Top});
  // The pixels come back row by row, so the pixel at (xx, y) sits at index y * width + xx, as the
  // loop below reads it.
  const std::vector<unsigned> px = x.Pixels(origin.X, origin.Y, r.Width(), r.Height());
  ASSERT_EQ(px.size(), static_cast<std::size_t>(r.Width() * r.Height()));
  // Dark means every channel below 128; red means red above 150 with green and blue below 80, so
  // the notes' red run does not count as dark.
  auto dark = [](unsigned c) { return ((c >> 16) & 0xFF) < 128 && ((c >> 8) & 0xFF) < 128 && (c & 0xFF) < 128; };
  auto red = [](unsigned c) { return ((c >> 16) & 0xFF) > 150 && ((c >> 8) & 0xFF) < 80 && (c & 0xFF) < 80; };
  Integer captionInk = 0, notesInk = 0, redInk = 0;
  for (Integer y = 0; y < r.Height(); ++y)
    for (Integer xx = 0; xx < r.Width(); ++xx) {
      const unsigned c = px[static_cast<std::size_t>(y * r.Width() + xx)];
      // The top 20 rows of the 44-pixel item count as the caption line, the remaining 24 as the
      // notes line.
      if (dark(c)) (y < 20 ? captionInk : notesInk)++;
      if (red(c)) ++redInk;
    }
  EXPECT_GT(captionInk, 20) << "the Chinese caption";
  EXPECT_GT(notesInk, 8) << "the notes' plain run";
  EXPECT_GT(redInk, 10) << "the notes' coloured run";
  // A real click on the second item chooses it and closes.
  panel->GetItemRect(1, r);
  // A click 10 pixels into the second item chooses it; the edit then shows that item's caption.
  clickAt(panel->ClientToScreen(TPoint{r.Left + 10, r.Top + 10}));
  ASSERT_TRUE(pumpUntil([&] { return !p->DroppedDown(); }));
  EXPECT_EQ(p->Text(), u"高雄市");
}

}  // namespace
