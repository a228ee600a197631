// The title menus' item: its two themed fills (the menu-bar highlight and
// the square behind a checked image), the classic look elsewhere, and the
// owner-draw handlers run after the item's own drawing.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QxTestSupport.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/Themes.h"
#include "source/windows/foundation/qxmenuitem.h"
#include "tests/support_ui/MenuItemSheet.h"

namespace {

constexpr Integer kW = 160, kH = 24;
constexpr TColor kCheckedImageBack = static_cast<TColor>(0x69D6FF);

struct TThemedSix {
  TSystemProfileGuard profile;
  TThemedSix() {
    SetThemeScheme(TThemeScheme::NormalColor);
    SystemProfile().MajorVersion = 6;
    SystemProfile().MinorVersion = 0;
  }
  ~TThemedSix() { SetThemeScheme(std::nullopt); }
};

// The handlers' calls in order, each with the colour under the item's
// middle at that moment.
struct TDrawLog : TObject {
  std::vector<std::string> Calls;
  void Draw(TObject*, TCanvas* c, TRect r, bool) {
    Calls.push_back("draw");
    c->Brush()->SetColor(clYellow);
    c->FillRect(r);
  }
  void Advanced(TObject*, TCanvas* c, TRect r, TOwnerDrawState) {
    Calls.push_back(c->Pixels((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2) == clYellow ? "advanced over draw"
                                                                                            : "advanced");
  }
};

class QxMenuItemTest : public QxFixture {
 protected:
  void SetUp() override {
    QxFixture::SetUp();
    sheet = std::make_unique<MenuItemSheet>(kW, kH);
  }
  void TearDown() override {
    sheet.reset();
    QxFixture::TearDown();
  }
  TqxMenuItem* item(const String& caption) { return sheet->Item<TqxMenuItem>(caption); }
  void draw(TMenuItem* i, TOwnerDrawState s, bool topLevel = false) {
    sheet->Draw([&](TCanvas* c, TRect r) { i->AdvancedDrawItem(c, r, s, topLevel); });
  }
  TColor at(Integer x, Integer y) { return sheet->At(x, y); }
  // The rim of the square around a 16 x 16 image drawn at (2, 4).
  TColor imageRim() { return at(1, 3); }

  std::unique_ptr<MenuItemSheet> sheet;
};

TEST_F(QxMenuItemTest, ThemedACheckedImageStandsOnTheOrangeSquareAndAnUncheckedOneOnTheMenu) {
  TThemedSix themed;
  sheet->GiveImages();
  TqxMenuItem* i = item(u"依名稱排序");
  i->SetImageIndex(0);
  struct Case {
    bool checked;
    bool orange;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.checked);
    i->SetChecked(c.checked);
    TOwnerDrawState s;
    if (c.checked) s += TOwnerDrawStateItem::odChecked;
    draw(i, s);
    EXPECT_EQ(at(9, kH / 2), clLime);
    EXPECT_EQ(imageRim() == kCheckedImageBack, c.orange);
  }
  // A checked item without an image keeps the theme's check background.
  TqxMenuItem* plain = item(u"篩選");
  plain->SetChecked(true);
  draw(plain, TOwnerDrawState{TOwnerDrawStateItem::odChecked});
  EXPECT_NE(at(3, kH / 2), kCheckedImageBack);
}

TEST_F(QxMenuItemTest, ThemedATopLevelItemIsFilledWithTheMenuHighlightWhenSelectedOrHotElseTheBarColour) {
  TThemedSix themed;
  TqxMenuItem* i = item(u"檔案");
  TColor highlight = static_cast<TColor>(GetSysColor(COLOR_MENUHILIGHT));
  TColor bar = static_cast<TColor>(GetSysColor(COLOR_MENUBAR));
  ASSERT_NE(highlight, bar);
  struct Case {
    TOwnerDrawState state;
    TColor fill;
  } cases[] = {
      {TOwnerDrawState{TOwnerDrawStateItem::odSelected}, highlight},
      {TOwnerDrawState{TOwnerDrawStateItem::odHotLight}, highlight},
      {TOwnerDrawState{}, bar},
  };
  for (const Case& c : cases) {
    draw(i, c.state, true);
    EXPECT_EQ(at(1, 1), c.fill);
  }
}

TEST_F(QxMenuItemTest, UnderTheDefaultProfileTheItemDrawsTheClassicLook) {
  // Themes on, but the default profile is older than 6.0: no orange square,
  // the selected item in the system highlight.
  SetThemeScheme(TThemeScheme::NormalColor);
  sheet->GiveImages();
  TqxMenuItem* i = item(u"排序");
  i->SetImageIndex(0);
  i->SetChecked(true);
  draw(i, TOwnerDrawState{TOwnerDrawStateItem::odChecked, TOwnerDrawStateItem::odSelected});
  SetThemeScheme(std::nullopt);
  EXPECT_NE(imageRim(), kCheckedImageBack);
  EXPECT_EQ(at(kW / 2, 1), static_cast<TColor>(GetSysColor(COLOR_HIGHLIGHT)));
}

TEST_F(QxMenuItemTest, OnAnOwnerDrawnMenuTheItemDrawsThenItsAdvancedHandlerRuns) {
  struct Case {
    bool images, onDraw, onAdvanced;
    std::vector<std::string> calls;
    bool standard;  // the standard look is under the handlers' drawing
  } cases[] = {
      {true, true, true, {"draw", "advanced over draw"}, false},
      {true, false, true, {"advanced"}, true},
      {true, true, false, {"draw"}, false},
      {true, false, false, {}, true},
      // Not owner-drawn: handlers are the menu loop's business, the item draws the standard look.
      {false, true, true, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.images << c.onDraw << c.onAdvanced);
    sheet = std::make_unique<MenuItemSheet>(kW, kH);
    if (c.images) sheet->GiveImages();
    TDrawLog log;
    TqxMenuItem* i = item(u"排序");
    if (c.onDraw) i->OnDrawItem = TMenuDrawItemEvent(&log, &TDrawLog::Draw);
    if (c.onAdvanced) i->OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent(&log, &TDrawLog::Advanced);
    draw(i, TOwnerDrawState{TOwnerDrawStateItem::odSelected});
    EXPECT_EQ(log.Calls, c.calls);
    if (c.calls.empty() || c.standard) {
      EXPECT_EQ(at(kW - 4, 1), static_cast<TColor>(GetSysColor(COLOR_HIGHLIGHT)));
    }
  }
}

TEST_F(QxMenuItemTest, IsRegisteredForLayouts) {
  EXPECT_EQ(GetClass(u"TqxMenuItem"), TqxMenuItem::StaticClass());
}

}  // namespace
