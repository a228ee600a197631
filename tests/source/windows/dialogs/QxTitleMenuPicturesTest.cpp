// Pictures of the title menu opened from a grid's title with its date
// submenu, and of the two filter prompts, for a person to look at (with
// FERROWICK_SHOT_DIR set).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/graphics/PngImage.h"
#include "platform/ui/MenuApi.h"
#include "tests/source/windows/dialogs/QxTitleMenuSupport.h"

namespace {

// Pictures are written only when FERROWICK_SHOT_DIR names a directory; otherwise each test is
// skipped after the base fixture's set-up.
class QxTitleMenuPictures : public QxTitleMenuFixture {
 protected:
  void SetUp() override {
    QxTitleMenuFixture::SetUp();
    const char* dir = std::getenv("FERROWICK_SHOT_DIR");
    if (!dir) GTEST_SKIP() << "FERROWICK_SHOT_DIR not set";
    shots = dir;
  }
  // The path is built in UTF-8 from the directory and the picture's name, then converted for
  // saving.
  String file(const char* Name) { return Utf8ToString(shots + "/" + Name + ".png"); }
  // Screen rectangle of the item at Pos in a native menu. A failed lookup is reported, and the
  // zero rectangle is still returned.
  static RECT itemRect(HMENU Menu, UINT Pos) {
    RECT r{};
    EXPECT_TRUE(GetMenuItemRect(0, Menu, Pos, &r));
    return r;
  }
  // The form's client area with the menu windows over it, as one picture.
  static bool sheet(TForm* Form, std::vector<HWND> Menus, const String& File) {
    std::vector<std::pair<HWND, TRect>> parts;
    RECT r{};
    // GetClientRect gives a rectangle whose left and top are zero, so its right and bottom serve
    // as width and height. The client origin in screen coordinates comes from ClientToScreen.
    GetClientRect(Form->Handle(), &r);
    POINT at{0, 0};
    ClientToScreen(Form->Handle(), &at);
    parts.push_back({Form->Handle(), TRect{at.X, at.Y, at.X + r.Right, at.Y + r.Bottom}});
    for (HWND w : Menus) {
      // A menu window's rectangle is taken whole, frame included, in screen coordinates.
      GetWindowRect(w, &r);
      parts.push_back({w, TRect{r.Left, r.Top, r.Right, r.Bottom}});
    }
    std::vector<TRect> rects;
    for (const auto& p : parts) rects.push_back(p.second);
    // The picture is the union of all parts; each part is then placed at its offset from the
    // union's top-left.
    const TRect all = Bounding(rects);
    TBitmap picture;
    picture.SetSize(all.Width(), all.Height());
    // White fill, so the gaps between the form and the menus come out white rather than undefined.
    picture.Canvas()->Brush()->SetColor(clWhite);
    picture.Canvas()->FillRect(TRect{0, 0, all.Width(), all.Height()});
    for (std::size_t i = 0; i < parts.size(); ++i) {
      // The form, always the first part, gives its client DC to match its client rectangle; the
      // menus give window DCs so their frames are copied too.
      HDC src = i == 0 ? GetDC(parts[i].first) : GetWindowDC(parts[i].first);
      // Any part whose DC cannot be had stops the picture, and nothing is saved.
      if (!src) return false;
      const TRect& p = parts[i].second;
      BitBlt(picture.Canvas()->Handle(), p.Left - all.Left, p.Top - all.Top, p.Width(), p.Height(), src, 0, 0, SRCCOPY);
      // Each DC is released as soon as its part is copied.
      ReleaseDC(parts[i].first, src);
    }
    TPngImage png;
    png.Assign(&picture);
    png.SaveToFile(File);
    return true;
  }

  // The directory from FERROWICK_SHOT_DIR, set in SetUp.
  std::string shots;
};

TEST_F(QxTitleMenuPictures, TheTitleMenuOpenWithItsDateSubmenu) {
  kinds();
  form->SetClientWidth(640);
  TqxDBGrid* g = shownGrid();
  auto* attributes = DynCast<TqxTitleMenuAttributes>(g->TitleMenuAttributesObject());
  attributes->SetMenuEnabled(true);
  attributes->SetOptions(attributes->Options() + TqxSortFilterOption::sfoSortDescending +
                         TqxSortFilterOption::sfoGrouping);
  TqxFormGridFilterTypes* menu = menuForm(g);
  // This month's records of OPENED are filtered: the title shows it, and
  // the menu checks the item.
  TqxFieldInfo* p = criterion(menu, u"OPENED", TqxFilterMatchType::fdMatchRange, u"", u"2012/10/1", u"2012/10/31");
  // Tag 118 is the value that checks ThisMonth1 in the popup tests, so the menu shows that item
  // checked.
  p->Tag = 118;
  pump();
  // Data column 4 is OPENED; the grid column is one further when the indicator column is shown.
  const Integer col = 4 + (g->Options().Contains(TqxDBGridOption::dgIndicator) ? 1 : 0);
  const TRect image = g->GetTitleImageRect(col);
  ASSERT_GT(image.Width(), 0) << "the title shows its drop-down image";
  bool saved = false;
  // The first step opens the date submenu by clicking its item. The second runs once both menus
  // are up, saves them, and presses Escape twice to close the submenu and then the menu.
  whenIdle({[&] {
              const RECT r =
                  itemRect(menu->PopupFilterMenu()->Handle(), ShownPosition(menu->MenuItems()->DateFilters1));
              const TPoint at{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
              screenMove(at);
              screenDown(at);
              screenUp(at);
            },
            [&] {
              const RECT top = itemRect(menu->PopupFilterMenu()->Handle(), 0);
              const RECT sub = itemRect(menu->MenuItems()->DateFilters1->Handle(), 0);
              // The menus are found as windows at the centres of their first items;
              // WindowFromPoint gives the window shown there.
              const HWND topWnd = WindowFromPoint({(top.Left + top.Right) / 2, (top.Top + top.Bottom) / 2});
              const HWND subWnd = WindowFromPoint({(sub.Left + sub.Right) / 2, (sub.Top + sub.Bottom) / 2});
              saved = sheet(form, {topWnd, subWnd}, file("qx-title-menu-dates"));
              key(VK_ESCAPE);
              key(VK_ESCAPE);
            }});
  // The press opens the menu, and the queued steps run while it is open.
  clickAt(g, {(image.Left + image.Right) / 2, (image.Top + image.Bottom) / 2});
  pump();
  // saved is set only by the second step, so false also means the menus never opened far enough.
  EXPECT_TRUE(saved);
}

TEST_F(QxTitleMenuPictures, ThePromptsOfAValueAndOfADateRange) {
  kinds();
  show(form);
  bool one = false, two = false;
  String value = u"客戶";
  // The step is queued before the prompt is called, because the prompt holds the call until it
  // closes. It pictures the open prompt and cancels it.
  whenIdle({[&] {
    for (Integer i = 0; i < form->ComponentCount(); ++i)
      if (auto* f = DynCast<TqxInputStringForm>(form->Components(i))) {
        one = screenshot(f, file("qx-filter-prompt-value"));
        click(f->CancelBtn);
      }
  }});
  qxInputFilterValue(form, cds->FieldByName(u"NAME"), u"contains", value);
  // The range prompt opens on a date and a date with a time, so the picture shows both forms.
  String low = u"2012/10/1", high = u"2012/10/31 18:00:00";
  whenIdle({[&] {
    for (Integer i = 0; i < form->ComponentCount(); ++i)
      if (auto* f = DynCast<TqxInputTwoStringForm>(form->Components(i))) {
        two = screenshot(f, file("qx-filter-prompt-range"));
        click(f->CancelBtn);
      }
  }});
  qxInputFilterRange(form, cds->FieldByName(u"STAMP"), u"時間 between", u"Smallest", u"Largest", low, high);
  EXPECT_TRUE(one);
  EXPECT_TRUE(two);
}

}  // namespace
