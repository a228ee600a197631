// The standard windows paint into the DC that WM_PAINT carries, as they
// paint themselves, and leave their update region alone: a picture of an
// edit, a list box, a combo box (its field text too) or a month calendar
// is what the window shows.
#include "MonthCalTestControl.h"
#include "UiTestControls.h"
#include "platform/ui/StdCtrls.h"

namespace {

class PaintIntoGivenDcTest : public UiFixture {
 protected:
  // The client area drawn by WM_PAINT into a memory DC, compared pixel by
  // pixel with what the window drew on its own; answers the differing
  // pixels. The window is invalidated first, and must still be.
  Integer differences(TWinControl* c) {
    const Integer w = c->ClientWidth(), h = c->ClientHeight();
    std::vector<COLORREF> own;
    for (Integer y = 0; y < h; ++y)
      for (Integer x = 0; x < w; ++x) own.push_back(pixel(c, x, y));
    HDC screen = GetDC(0);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(0, screen);
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT all{0, 0, w, h};
    FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    InvalidateRect(c->Handle(), nullptr, FALSE);
    SendMessageW(c->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(mem), 0);
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(c->Handle(), &update, FALSE)) << "a given DC validates nothing";
    Integer n = 0;
    for (Integer y = 0; y < h; ++y)
      for (Integer x = 0; x < w; ++x)
        if (GetPixel(mem, x, y) != own[static_cast<std::size_t>(y * w + x)]) ++n;
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    return n;
  }
  // Pixels of the client area that are not the window colour.
  Integer ink(TWinControl* c) {
    Integer n = 0;
    for (Integer y = 0; y < c->ClientHeight(); ++y)
      for (Integer x = 0; x < c->ClientWidth(); ++x)
        if (pixel(c, x, y) != ColorToRGB(clWindow)) ++n;
    return n;
  }
};

TEST_F(PaintIntoGivenDcTest, EditListAndComboBoxesDrawTheirWholeLookIntoTheGivenDc) {
  TForm* f = newForm(400, 300);
  auto* edit = Place<TEdit>(f, 10, 10, 150, 24);
  edit->SetText(u"客戶名稱 Edit");
  auto* list = Place<TListBox>(f, 10, 50, 150, 80);
  list->Items()->Add(u"臺北");
  list->Items()->Add(u"高雄");
  list->SetItemIndex(1);
  auto* dropDown = Place<TComboBox>(f, 200, 10, 150, 24);
  dropDown->SetStyle(TComboBoxStyle::csDropDown);
  dropDown->Items()->Add(u"花蓮");
  dropDown->SetText(u"花蓮 field");
  auto* dropList = Place<TComboBox>(f, 200, 50, 150, 24);
  dropList->SetStyle(TComboBoxStyle::csDropDownList);
  dropList->Items()->Add(u"臺中");
  dropList->SetItemIndex(0);
  show(f);
  pump();
  const struct {
    const char* Name;
    TWinControl* Control;
  } cases[] = {{"edit", edit}, {"list box", list}, {"drop-down combo box", dropDown}, {"drop-down list", dropList}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_GT(ink(c.Control), 0) << "the window shows text of its own";
    EXPECT_EQ(differences(c.Control), 0);
  }
}

TEST_F(PaintIntoGivenDcTest, TheMonthCalendarDrawsItsWholeLookIntoTheGivenDc) {
  TForm* f = newForm(700, 300);
  auto* cal = new monthcaltest::TTestCalendar(f);
  cal->Styles = MCS_WEEKNUMBERS | MCS_MULTISELECT | MCS_DAYSTATE;
  cal->DropDownLook = true;
  cal->OnDayState = [](NMDAYSTATE& nm) {
    static MONTHDAYSTATE masks[14] = {0x0F0F0F0F, 0x12345678, 0x0000FFFF, 0x7FFFFFFF};
    nm.prgDayState = masks;
  };
  cal->SetParent(f);
  cal->SetBounds(10, 10, 560, 260);
  show(f);
  SYSTEMTIME range[2] = {monthcaltest::Day(2024, 1, 10), monthcaltest::Day(2024, 1, 14)};
  cal->Send(MCM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(range));
  cal->ToWindowProc(WM_SETFOCUS);  // the focused look, drawn as the window draws it
  pump();
  ASSERT_GT(ink(cal), 0);
  EXPECT_EQ(differences(cal), 0);
}

}  // namespace
