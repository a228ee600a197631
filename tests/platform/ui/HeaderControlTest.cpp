// The header control: sections laid out left to right whatever their
// widths, a layout placing a header with its sections and hint, and the
// drawing in both looks, enabled and disabled, with captions that do not fit.
#include <cstdlib>
#include <functional>
#include <string>

#include "UiTestControls.h"
#include "platform/core/Layout.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/ComCtrls.h"

namespace {

class HeaderControlTest : public UiFixture {
 protected:
  void TearDown() override {
    SetThemeScheme(std::nullopt);
    UiFixture::TearDown();
  }
  // A shown header 200 x 21 at 10,10 of a form, sections as given.
  THeaderControl* makeHeader(std::initializer_list<std::pair<const char16_t*, Integer>> sections) {
    TForm* f = newForm(260, 80);
    auto* h = new THeaderControl(f);
    h->SetAlign(TAlign::alNone);
    h->SetParent(f);
    h->SetBounds(10, 10, 200, 21);
    for (const auto& [text, width] : sections) {
      THeaderSection* s = h->Sections()->Add();
      s->SetText(text);
      s->SetWidth(width);
    }
    show(f);
    return h;
  }
  // Pixels of a caption area (left..right, inside the frames) darker than
  // mid-grey.
  Integer darkPixels(THeaderControl* h, Integer left, Integer right) {
    Integer dark = 0;
    for (Integer y = 3; y < h->Height() - 3; ++y)
      for (Integer x = left; x < right; ++x)
        if (GetRValue(pixel(h, x, y)) < 80 && GetGValue(pixel(h, x, y)) < 80) ++dark;
    return dark;
  }
};

TEST_F(HeaderControlTest, SectionsRunFromTheLeftEdgeAndFollowEveryChange) {
  THeaderControl* h = makeHeader({{u"CUSTOMER", 120}, {u"Rec # 3 of 40", 60}});
  THeaderSections* s = h->Sections();
  THeaderSection* rec = s->Items(1);
  const struct {
    const char* Step;
    std::function<void()> Do;
    Integer Left1, Right1;
  } steps[] = {
      {"as made", [] {}, 120, 180},
      {"first widened", [&] { s->Items(0)->SetWidth(150); }, 150, 210},
      {"a negative width counts as none", [&] { s->Items(0)->SetWidth(-5); }, 0, 60},
      {"a section inserted before", [&] { static_cast<THeaderSection*>(s->Insert(0))->SetWidth(30); }, 30, 90},
      {"the inserted one removed", [&] { s->Delete(0); }, 0, 60},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Step);
    step.Do();
    EXPECT_EQ(rec->Left(), step.Left1);
    EXPECT_EQ(rec->Right(), step.Right1);
  }
  EXPECT_EQ(s->Items(0)->Width(), 0);
  // A new section is 50 wide; a change repaints: the caption appears where
  // the room was empty.
  s->Items(0)->SetWidth(120);
  pump();
  const Integer before = darkPixels(h, 12, 120);
  s->Items(0)->SetText(u"WWWWWW");
  pump();
  EXPECT_GT(darkPixels(h, 12, 120), before);
  EXPECT_EQ(s->Add()->Width(), 50);
}

class THeaderForm : public TForm {
  DECLARE_CLASS(THeaderForm, TForm)
 public:
  explicit THeaderForm(TComponent* o) : TForm(o) {}
  THeaderControl* StatusHeader = nullptr;
};

void PublishHeaderForm(TClassInfo& ci) {
  TClassBuilder<THeaderForm> b(ci);
  b.Field(u"StatusHeader", &THeaderForm::StatusHeader);
}

IMPLEMENT_CLASS_WITH(THeaderForm, TForm, PublishHeaderForm)

const char kHeaderLayout[] = R"(object HeaderForm: THeaderForm
  Caption = '查詢'
  ClientWidth = 300
  ClientHeight = 100
  object StatusHeader: THeaderControl
    Left = 56
    Top = 52
    Width = 185
    Height = 21
    Align = alNone
    Hint = '資料表名稱與目前記錄位置'
    Sections = <
      item
        Text = '客戶'
        Width = 92
      end
      item
        Width = 93
      end>
  end
end
)";

TEST_F(HeaderControlTest, ALayoutPlacesAHeaderWithItsSectionsAndHint) {
  static bool registered = false;
  if (!registered) {
    RegisterLayoutData(kHeaderLayout, sizeof(kHeaderLayout) - 1, u"HeaderForm.layout");
    registered = true;
  }
  RegisterClasses({THeaderForm::StaticClass()});
  THeaderForm* f = loadForm<THeaderForm>();
  THeaderControl* h = f->StatusHeader;
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->BoundsRect(), (TRect{56, 52, 241, 73}));
  EXPECT_EQ(h->Hint(), u"資料表名稱與目前記錄位置");
  ASSERT_EQ(h->Sections()->Count(), 2);
  EXPECT_EQ(h->Sections()->Items(0)->Text(), u"客戶");
  EXPECT_EQ(h->Sections()->Items(0)->Width(), 92);
  EXPECT_EQ(h->Sections()->Items(1)->Text(), u"");
  EXPECT_EQ(h->Sections()->Items(1)->Left(), 92);
  // A header made in code stands at the top of its parent.
  auto* top = new THeaderControl(f);
  top->SetParent(f);
  EXPECT_EQ(top->Align(), TAlign::alTop);
  EXPECT_EQ(top->Top(), 0);
  EXPECT_EQ(top->Width(), f->ClientWidth());
}

TEST_F(HeaderControlTest, BothLooksDrawTheCaptionsInsideTheirSections) {
  const struct {
    const char* Name;
    TThemeScheme Scheme;
    bool Enabled;
  } looks[] = {
      {"header-classic", TThemeScheme::Off, true},
      {"header-themed", TThemeScheme::NormalColor, true},
      {"header-classic-disabled", TThemeScheme::Off, false},
      {"header-themed-disabled", TThemeScheme::NormalColor, false},
  };
  COLORREF classicFace = 0, themedFace = 0;
  for (const auto& l : looks) {
    SCOPED_TRACE(l.Name);
    SetThemeScheme(l.Scheme);
    // The first caption is far too long for its section; the second fits.
    THeaderControl* h = makeHeader({{u"WWWWWWWWWWWWWWWWWWWWWWWW", 60}, {u"Rec", 60}});
    h->SetEnabled(l.Enabled);
    pump();
    if (l.Enabled) {
      EXPECT_GT(darkPixels(h, 3, 57), 10) << "the cut caption still shows";
      EXPECT_GT(darkPixels(h, 63, 117), 10) << "the second caption";
      EXPECT_EQ(darkPixels(h, 123, 197), 0) << "the room after the last section is empty";
    } else {
      EXPECT_EQ(darkPixels(h, 3, 57) + darkPixels(h, 63, 117), 0) << "a disabled caption is embossed, never dark";
      // ...but still there, in mid-grey.
      Integer grey = 0;
      for (Integer y = 3; y < 18; ++y)
        for (Integer x = 63; x < 117; ++x) {
          const COLORREF p = pixel(h, x, y);
          if (GetRValue(p) >= 80 && GetRValue(p) < 170) ++grey;
        }
      EXPECT_GT(grey, 5);
    }
    // The long caption is cut with its padding: nothing of it reaches the
    // section's edge or the next section's padding.
    if (l.Enabled) {
      EXPECT_EQ(darkPixels(h, 55, 57) + darkPixels(h, 61, 65), 0);
    }
    (l.Scheme == TThemeScheme::Off ? classicFace : themedFace) = pixel(h, 150, 8);
    if (const char* dir = std::getenv("FERROWICK_SHOT_DIR")) {
      EXPECT_TRUE(screenshot(static_cast<TCustomForm*>(h->Parent()),
                             Utf8ToString(std::string(dir) + "/" + l.Name + ".png")));
    }
    DropAllWindows();
  }
  EXPECT_EQ(classicFace, GetSysColor(COLOR_BTNFACE));
  EXPECT_NE(themedFace, classicFace) << "the theme's header item has its own face";
}

}  // namespace
