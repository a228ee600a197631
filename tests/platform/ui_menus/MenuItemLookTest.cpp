// The standard look of an owner-drawn menu item in its three forms
// (classic, mirrored for a right-to-left menu, themed) and the two themed
// fills a descendant draws its own way. Items are drawn straight onto a
// bitmap and probed by pixel.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/core/SysRoutines.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/Menus.h"
#include "tests/support_ui/MenuItemSheet.h"
#include "tests/support_ui/UiFixture.h"

namespace {

constexpr Integer kW = 200, kH = 24;

// Themes on or off and the system version, put back when the test ends.
struct TLookGuard {
  TSystemProfileGuard profile;
  TLookGuard(bool themed, DWORD major) {
    SetThemeScheme(themed ? TThemeScheme::NormalColor : TThemeScheme::Off);
    SystemProfile().MajorVersion = major;
    SystemProfile().MinorVersion = 0;
  }
  ~TLookGuard() { SetThemeScheme(std::nullopt); }
};

// An item whose themed fills are plain colours, with what they were told.
class TFillItem : public TMenuItem {
 public:
  explicit TFillItem(TComponent* o) : TMenuItem(o) {}
  std::optional<bool> CheckImageShown;

 protected:
  void DrawThemedTopLevelBackground(TCanvas* c, const TRect& r, TOwnerDrawState) override {
    c->Brush()->SetColor(clRed);
    c->FillRect(r);
  }
  void DrawThemedCheckBackground(TCanvas* c, const TRect& r, TOwnerDrawState, bool ImageShown) override {
    CheckImageShown = ImageShown;
    c->Brush()->SetColor(clBlue);
    c->FillRect(r);
  }
};

class MenuItemLookTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    sheet = std::make_unique<MenuItemSheet>(kW, kH);
  }
  void TearDown() override {
    sheet.reset();
    UiFixture::TearDown();
  }
  template <class T = TMenuItem>
  T* item(const String& caption) {
    return sheet->Item<T>(caption);
  }
  void draw(TMenuItem* i, TOwnerDrawState s, bool topLevel = false) {
    sheet->Draw([&](TCanvas* c, TRect r) { i->DrawStandard(c, r, s, topLevel); });
  }
  TColor at(Integer x, Integer y) { return sheet->At(x, y); }
  Integer count(Integer x0, Integer x1, TColor c) { return sheet->Count(x0, x1, c); }

  std::unique_ptr<MenuItemSheet> sheet;
};

TEST_F(MenuItemLookTest, TheLookIsThemedOnlyWithThemesOnASixProfileThenMirroredForRightToLeftThenClassic) {
  struct Case {
    bool themes;
    DWORD major;
    TBiDiMode bidi;
    bool themed, mirrored;
  } cases[] = {
      {false, 5, TBiDiMode::bdLeftToRight, false, false},
      {true, 5, TBiDiMode::bdLeftToRight, false, false},  // a 5.1 system has no themed menus
      {false, 6, TBiDiMode::bdLeftToRight, false, false},
      {true, 6, TBiDiMode::bdLeftToRight, true, false},
      {false, 5, TBiDiMode::bdRightToLeft, false, true},
      {true, 5, TBiDiMode::bdRightToLeftReadingOnly, false, true},
      {true, 6, TBiDiMode::bdRightToLeft, true, false},
  };
  TMenuItem* checked = item(u"Ab");
  checked->SetChecked(true);
  TColor text = static_cast<TColor>(GetSysColor(COLOR_MENUTEXT));
  TColor highlight = static_cast<TColor>(GetSysColor(COLOR_HIGHLIGHT));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "themes " << c.themes << " major " << c.major << " bidi "
                                    << static_cast<int>(c.bidi));
    TLookGuard look(c.themes, c.major);
    sheet->Menu->SetBiDiMode(c.bidi);
    draw(checked, TOwnerDrawState{TOwnerDrawStateItem::odChecked});
    // The tick and the caption stand at the left, or at the right when mirrored.
    Integer left = count(0, kW / 2, text), right = count(kW / 2, kW, text);
    if (c.mirrored) {
      EXPECT_EQ(left, 0);
      EXPECT_GT(right, 0);
    } else {
      EXPECT_GT(left, 0);
      EXPECT_EQ(right, 0);
    }
    // The selected item: the system highlight classic, the theme's hot item themed.
    draw(checked, TOwnerDrawState{TOwnerDrawStateItem::odSelected});
    EXPECT_EQ(at(kW / 2, kH / 2) == highlight, !c.themed);
  }
}

TEST_F(MenuItemLookTest, MirroredItemsPutTheImageAndSubmenuArrowOnTheOtherSide) {
  sheet->GiveImages();
  TMenuItem* parent = item(u"");
  parent->SetImageIndex(0);
  parent->Add(new TMenuItem(sheet->Menu));
  TColor text = static_cast<TColor>(GetSysColor(COLOR_MENUTEXT));
  for (TBiDiMode bidi : {TBiDiMode::bdLeftToRight, TBiDiMode::bdRightToLeft}) {
    bool rtl = bidi != TBiDiMode::bdLeftToRight;
    sheet->Menu->SetBiDiMode(bidi);
    draw(parent, TOwnerDrawState{});
    EXPECT_EQ(count(0, 24, clLime) > 0, !rtl);
    EXPECT_EQ(count(kW - 24, kW, clLime) > 0, rtl);
    // The arrow is the only text-coloured thing of an item without a caption.
    EXPECT_EQ(count(0, 24, text) > 0, rtl);
    EXPECT_EQ(count(kW - 24, kW, text) > 0, !rtl);
  }
}

TEST_F(MenuItemLookTest, TheThemedLooksTopLevelAndCheckFillsAreADescendantsToDraw) {
  TLookGuard look(true, 6);
  sheet->GiveImages();
  auto* bar = item<TFillItem>(u"File");
  draw(bar, TOwnerDrawState{TOwnerDrawStateItem::odHotLight}, true);
  EXPECT_EQ(at(2, kH / 2), clRed);
  EXPECT_FALSE(bar->CheckImageShown);  // a top-level item has no check column

  auto* imaged = item<TFillItem>(u"Sort");
  imaged->SetImageIndex(0);
  imaged->SetChecked(true);
  draw(imaged, TOwnerDrawState{TOwnerDrawStateItem::odChecked});
  EXPECT_EQ(imaged->CheckImageShown, std::optional<bool>(true));
  EXPECT_EQ(at(9, kH / 2), clLime);                   // the image over the fill
  EXPECT_EQ(at(1, (kH - 16) / 2 - 1), clBlue);       // the fill's rim around it

  auto* plain = item<TFillItem>(u"Plain");
  plain->SetChecked(true);
  draw(plain, TOwnerDrawState{TOwnerDrawStateItem::odChecked});
  EXPECT_EQ(plain->CheckImageShown, std::optional<bool>(false));

  auto* unchecked = item<TFillItem>(u"Off");
  unchecked->SetImageIndex(0);
  draw(unchecked, TOwnerDrawState{});
  EXPECT_FALSE(unchecked->CheckImageShown);
  EXPECT_NE(at(1, (kH - 16) / 2 - 1), clBlue);
}

TEST_F(MenuItemLookTest, ThemedStandardItemsDrawTheThemesBarItemAndCheckBackground) {
  // Without a descendant's fills the theme's own parts are drawn: neither
  // the classic highlight on a hot bar item nor the classic sunken square.
  TLookGuard look(true, 6);
  sheet->GiveImages();
  TMenuItem* bar = item(u"File");
  draw(bar, TOwnerDrawState{TOwnerDrawStateItem::odHotLight}, true);
  TColor white = clWhite;
  EXPECT_NE(at(kW / 2, kH / 2), white);
  EXPECT_NE(at(kW / 2, kH / 2), static_cast<TColor>(GetSysColor(COLOR_HIGHLIGHT)));
  TMenuItem* checked = item(u"Plain");
  checked->SetChecked(true);
  draw(checked, TOwnerDrawState{TOwnerDrawStateItem::odChecked});
  EXPECT_GT(count(0, 20, static_cast<TColor>(0x000000)), 0);  // the theme's black tick
}

}  // namespace
