// The speed button and the transparent panel the navigator is built on,
// probed pixel by pixel: which glyph shows in which state, where glyph and
// caption sit, the embossed caption, the themed and classic faces, and a
// panel that lets its parent show through. Also the navigator's images as
// the dialogs library embeds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/Filer.h"
#include "platform/core/Streams.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/ImgList.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/ActnList.h"
#include "source/windows/dialogs/qxDBNavigator.h"
#include "source/windows/dialogs/qxSpeedButton.h"
#include "source/windows/dialogs/qxclearpanel.h"
#include "tests/source/windows/grid/QxGridTestSupport.h"

// A panel that publishes Transparent, as the navigator does: the button's
// theme test reads it by name.
class TClearPanelForTest : public TqxCustomTransparentPanel {
  DECLARE_CLASS(TClearPanelForTest, TqxCustomTransparentPanel)
 public:
  using TqxCustomTransparentPanel::TqxCustomTransparentPanel;
};

namespace {

bool GetClear(TClearPanelForTest* p) { return p->Transparent(); }
void SetClear(TClearPanelForTest* p, bool v) { p->SetTransparent(v); }
void PublishClearPanel(TClassInfo& ci) {
  TClassBuilder<TClearPanelForTest> b(ci);
  b.Property(u"Transparent", &GetClear, &SetClear).Default(false);
}

}  // namespace

IMPLEMENT_CLASS_WITH(TClearPanelForTest, TqxCustomTransparentPanel, PublishClearPanel)

// A parent that paints under its windowed children (no WS_CLIPCHILDREN),
// so that what a transparent child leaves unpainted shows its colour.
class TOpenParentForTest : public TPanel {
  DECLARE_CLASS(TOpenParentForTest, TPanel)
 public:
  using TPanel::TPanel;

 protected:
  void CreateParams(TCreateParams& Params) override {
    TPanel::CreateParams(Params);
    Params.Style &= ~WS_CLIPCHILDREN;
  }
};

IMPLEMENT_CLASS(TOpenParentForTest, TPanel)

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
                   kYellow = RGB(255, 255, 0), kAqua = RGB(0, 255, 255);
// The images of the test list, in order.
constexpr COLORREF kImages[] = {kRed, kGreen, kBlue, kYellow};

struct ClickCounter : TObject {
  int n = 0;
  void Count(TObject*) { ++n; }
};

class QxSpeedButtonTest : public QxGridFixture {
 protected:
  TImageList* images = nullptr;
  const COLORREF face = GetSysColor(COLOR_BTNFACE), hi = GetSysColor(COLOR_BTNHIGHLIGHT),
                 shadow = GetSysColor(COLOR_BTNSHADOW);

  void SetUp() override {
    QxGridFixture::SetUp();
    SetThemeScheme(TThemeScheme::Off);
    form->SetColor(static_cast<TColor>(kAqua));
    // Four 8 x 8 images, each one colour.
    images = new TImageList(form);
    images->SetWidth(8);
    images->SetHeight(8);
    for (COLORREF c : kImages) {
      TBitmap b;
      b.SetSize(8, 8);
      b.Canvas()->Brush()->SetColor(static_cast<TColor>(c));
      b.Canvas()->FillRect(TRect{0, 0, 8, 8});
      images->AddMasked(&b, clNone);
    }
  }

  // An aqua parent filling the form that paints under its children.
  TOpenParentForTest* openParent() {
    auto* p = new TOpenParentForTest(form);
    p->SetParent(form);
    p->SetBevelOuter(TBevelCut::bvNone);
    p->SetAlign(TAlign::alClient);
    p->SetColor(static_cast<TColor>(kAqua));
    return p;
  }

  TqxSpeedButton* button(TWinControl* parent = nullptr, Integer left = 10) {
    auto* b = new TqxSpeedButton(form);
    b->SetParent(parent ? parent : form);
    b->SetLeft(left);
    b->SetTop(10);
    b->SetImageList(images);
    b->SetImageIndex(0);
    return b;
  }

  // The bounding box of the pixels of one colour in the control.
  TRect boxOf(TControl* c, COLORREF colour) {
    TRect box{10000, 10000, -1, -1};
    for (Integer y = 0; y < c->Height(); ++y)
      for (Integer x = 0; x < c->Width(); ++x)
        if (pixel(c, x, y) == colour) {
          box.Left = std::min(box.Left, x);
          box.Top = std::min(box.Top, y);
          box.Right = std::max(box.Right, x + 1);
          box.Bottom = std::max(box.Bottom, y + 1);
        }
    return box;
  }
  // The image of the list the glyph shows (-1: none of them).
  Integer glyphShown(TControl* c) {
    const COLORREF at = pixel(c, c->Width() / 2, c->Height() / 2);
    for (Integer i = 0; i < 4; ++i)
      if (kImages[i] == at) return i;
    return -1;
  }
  Integer count(TControl* c, COLORREF colour) {
    Integer n = 0;
    for (Integer y = 0; y < c->Height(); ++y)
      for (Integer x = 0; x < c->Width(); ++x) n += pixel(c, x, y) == colour;
    return n;
  }
};

TEST_F(QxSpeedButtonTest, StartsAsTheNavigatorExpects) {
  auto* b = new TqxSpeedButton(form);
  EXPECT_EQ(b->Width(), 25);
  EXPECT_EQ(b->Height(), 25);
  EXPECT_EQ(b->ImageIndex(), -1);
  EXPECT_EQ(b->ImageList(), nullptr);
  EXPECT_EQ(b->NumGlyphs(), 1);
  EXPECT_EQ(b->Margin(), -1);
  EXPECT_EQ(b->Spacing(), 4);
  EXPECT_FALSE(b->ShowText());
  EXPECT_FALSE(b->Flat());
  EXPECT_FALSE(b->Transparent());
  EXPECT_TRUE(b->ControlStyle().Contains(TControlStyleItem::csOpaque));
  EXPECT_FALSE(b->ControlStyle().Contains(TControlStyleItem::csDoubleClicks));
  EXPECT_EQ(b->DisabledTextColors()->ShadeColor(), TColor(8421504));
  EXPECT_EQ(b->DisabledTextColors()->HighlightColor(), clBtnHighlight);
  b->SetTransparent(true);
  EXPECT_FALSE(b->ControlStyle().Contains(TControlStyleItem::csOpaque));
  b->SetTransparent(false);
  EXPECT_TRUE(b->ControlStyle().Contains(TControlStyleItem::csOpaque));
  // Interface queries count nothing.
  void* p = nullptr;
  EXPECT_EQ(b->QueryInterface(IID_IUnknown, &p), S_OK);
  EXPECT_EQ(p, static_cast<void*>(b));
  EXPECT_EQ(b->QueryInterface(IID_IStream, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(b->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
  EXPECT_EQ(b->_AddRef(), 1u);
  EXPECT_EQ(b->_Release(), 0u);
}

TEST_F(QxSpeedButtonTest, FastClicksArriveAsClicksAndAFreedImageListIsForgotten) {
  auto* b = button();
  show(form);
  ClickCounter clicks;
  b->OnClick = TNotifyEvent(&clicks, &ClickCounter::Count);
  doubleClick(b, {12, 12});
  EXPECT_EQ(clicks.n, 2);
  delete images;
  images = nullptr;
  EXPECT_EQ(b->ImageList(), nullptr);
  pump();
  EXPECT_EQ(glyphShown(b), -1) << "nothing drawn from the freed list";
}

// Disabled, pressed and hot pick the images after ImageIndex, each only
// when the glyph set is long enough, in this order of precedence.
TEST_F(QxSpeedButtonTest, GlyphIndexFollowsTheStateAndTheNumberOfGlyphs) {
  enum State { Normal, Hot, Pressed, Disabled };
  struct Case {
    State state;
    Integer numGlyphs, shown;
  } cases[] = {
      {Normal, 4, 0},   {Hot, 1, 0},      {Hot, 3, 0},      {Hot, 4, 3},      {Pressed, 1, 0},
      {Pressed, 2, 0},  {Pressed, 3, 2},  {Pressed, 4, 2},  {Disabled, 1, 0}, {Disabled, 2, 1},
      {Disabled, 4, 1},
  };
  for (bool flat : {false, true})
    for (const Case& c : cases) {
      auto* b = button();
      b->SetFlat(flat);
      b->SetNumGlyphs(c.numGlyphs);
      show(form);
      if (c.state == Disabled) b->SetEnabled(false);
      if (c.state == Hot || c.state == Pressed) mouseMove(b, {12, 12});
      if (c.state == Pressed) mouseDown(b, {12, 12});
      pump();
      EXPECT_EQ(glyphShown(b), c.shown) << "state " << c.state << ", " << c.numGlyphs << " glyphs, flat " << flat;
      if (c.state == Pressed) mouseUp(b, {12, 12});
      mouseMove(form, {200, 150});
      delete b;
    }
}

// Pressed, the content moves right and down: one pixel on a flat button,
// two on a raised one; with the pointer off the held button it comes back.
TEST_F(QxSpeedButtonTest, PressedContentMovesByTheFaceOffset) {
  for (bool flat : {true, false}) {
    auto* b = button();
    b->SetFlat(flat);
    show(form);
    mouseMove(b, {12, 12});
    pump();
    const TRect up = boxOf(b, kRed);
    ASSERT_EQ(up.Width(), 8);
    mouseDown(b, {12, 12});
    pump();
    const Integer d = flat ? 1 : 2;
    EXPECT_EQ(boxOf(b, kRed), TRect(up.Left + d, up.Top + d, up.Right + d, up.Bottom + d)) << "flat " << flat;
    mouseMove(b, {40, 40});
    pump();
    EXPECT_EQ(boxOf(b, kRed), up) << "pointer off the held button, flat " << flat;
    mouseUp(b, {40, 40});
    delete b;
  }
}

// The glyph sits in the middle (one pixel lower, and one further right
// for an odd width); a shown caption pushes it up and sits below it,
// Spacing apart; a Margin puts both at that distance from the top left.
TEST_F(QxSpeedButtonTest, GlyphAndCaptionStackAroundTheCentre) {
  auto* b = button();
  b->SetBounds(10, 10, 60, 60);
  b->SetCaption(u"Wg");
  b->Font()->SetColor(static_cast<TColor>(kBlue));
  show(form);
  const TRect alone = boxOf(b, kRed);
  EXPECT_EQ(alone, Bounds((60 - 4 - 8) / 2 + 2, (60 - 4 - 8) / 2 + 2 + 1, 8, 8)) << "centred in the raised frame";
  EXPECT_EQ(count(b, kBlue), 0) << "no caption unless ShowText";
  b->SetShowText(true);
  for (Integer spacing : {4, 11}) {
    b->SetSpacing(spacing);
    pump();
    const Integer th = b->Canvas()->TextHeight(u"Wg");
    const Integer shift = th / 2 + spacing / 2;
    const TRect glyph = boxOf(b, kRed), text = boxOf(b, kBlue);
    EXPECT_EQ(glyph, Bounds(alone.Left, alone.Top - shift, 8, 8)) << "spacing " << spacing;
    EXPECT_GE(text.Top, glyph.Bottom) << "the caption below the glyph, spacing " << spacing;
    // The caption's cell is centred on the content's middle moved down by
    // shift: its ink lies within it.
    const Integer cellTop = 2 + (56 - th) / 2 + shift;
    EXPECT_GE(text.Top, cellTop);
    EXPECT_LE(text.Bottom, cellTop + th);
  }
  // A margin: glyph and caption start there (the glyph one pixel lower).
  b->SetShowText(false);
  b->SetMargin(6);
  pump();
  EXPECT_EQ(boxOf(b, kRed).TopLeft(), TPoint(2 + 6, 2 + 6 + 1));
  // An odd glyph width moves it one more pixel right.
  images->SetWidth(7);
  for (COLORREF c : {kRed}) {
    TBitmap bmp;
    bmp.SetSize(7, 8);
    bmp.Canvas()->Brush()->SetColor(static_cast<TColor>(c));
    bmp.Canvas()->FillRect(TRect{0, 0, 7, 8});
    images->AddMasked(&bmp, clNone);
  }
  b->SetMargin(-1);
  b->Invalidate();
  pump();
  EXPECT_EQ(boxOf(b, kRed), Bounds(2 + (56 - 7) / 2 + 1, 2 + (56 - 8) / 2 + 1, 7, 8));
}

// A disabled caption is drawn twice: the highlight colour one pixel right
// and down, then the shade colour in place; enabled, in the font's colour.
TEST_F(QxSpeedButtonTest, DisabledCaptionIsEmbossedInItsOwnColours) {
  auto* b = button();
  b->SetImageIndex(-1);
  b->SetBounds(10, 10, 90, 40);
  b->SetCaption(u"W中");
  // Strokes wide enough for whole pixels of both colours.
  b->Font()->SetSize(18);
  b->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
  b->SetShowText(true);
  b->DisabledTextColors()->SetHighlightColor(static_cast<TColor>(kYellow));
  b->DisabledTextColors()->SetShadeColor(static_cast<TColor>(kBlue));
  b->Font()->SetColor(static_cast<TColor>(kGreen));
  show(form);
  EXPECT_GT(count(b, kGreen), 0);
  EXPECT_EQ(count(b, kYellow) + count(b, kBlue), 0);
  b->SetEnabled(false);
  pump();
  EXPECT_EQ(count(b, kGreen), 0);
  const Integer lit = count(b, kYellow), shaded = count(b, kBlue);
  EXPECT_GT(lit, 0);
  EXPECT_GT(shaded, 0);
  // Every highlight pixel is a shade pixel's lower-right neighbour.
  for (Integer y = 0; y < b->Height(); ++y)
    for (Integer x = 0; x < b->Width(); ++x)
      if (pixel(b, x, y) == kYellow) {
        EXPECT_EQ(pixel(b, x - 1, y - 1), kBlue) << "at " << x << ", " << y;
      }
  // The default colours: mid grey over the button highlight.
  b->DisabledTextColors()->Assign(TqxSpeedButton(nullptr).DisabledTextColors());
  pump();
  EXPECT_GT(count(b, RGB(128, 128, 128)), 0);
  EXPECT_EQ(count(b, kBlue), 0);
}

// Classic faces: a flat button shows an edge only under the pointer
// (raised) or pressed (sunken), a raised one a push-button frame always.
TEST_F(QxSpeedButtonTest, ClassicFacesFollowFlatAndThePointer) {
  auto* flat = button(nullptr, 10);
  auto* raised = button(nullptr, 50);
  flat->SetFlat(true);
  // An opaque button fills its own colour (the parent's unless set).
  flat->SetColor(clBtnFace);
  show(form);
  struct Probe {
    TControl* c;
    COLORREF topLeft, bottomRight;
    const char* what;
  };
  auto check = [&](std::initializer_list<Probe> probes) {
    pump();
    for (const Probe& p : probes) {
      EXPECT_EQ(pixel(p.c, 0, 0), p.topLeft) << p.what;
      EXPECT_EQ(pixel(p.c, 24, 24), p.bottomRight) << p.what;
    }
  };
  check({{flat, face, face, "flat, pointer away"}, {raised, hi, GetSysColor(COLOR_3DDKSHADOW), "raised, pointer away"}});
  mouseMove(flat, {12, 12});
  check({{flat, hi, shadow, "flat under the pointer"}});
  mouseDown(flat, {12, 12});
  check({{flat, shadow, hi, "flat pressed"}});
  mouseUp(flat, {12, 12});
  flat->SetEnabled(false);
  check({{flat, face, face, "a disabled flat button shows no edge under the pointer"}});
  flat->SetEnabled(true);
  mouseMove(form, {200, 150});
  // A transparent button fills nothing: the form shows where no edge is.
  flat->SetTransparent(true);
  check({{flat, kAqua, kAqua, "transparent flat, pointer away"}});
  // While designing a flat button shows its edge without the pointer.
  flat->SetTransparent(false);
  form->SetDesigning(true);
  flat->Invalidate();
  check({{flat, hi, shadow, "flat at design time"}});
  form->SetDesigning(false);
}

// Themes on: the parent's background, then a tool button (flat: nothing
// until hot) or a push button; over a transparent parent, no face at all.
TEST_F(QxSpeedButtonTest, ThemedFacesAndTheTransparentParent) {
  SetThemeScheme(TThemeScheme::NormalColor);
  auto* panel = new TClearPanelForTest(form);
  panel->SetParent(openParent());
  panel->SetBounds(0, 0, 200, 60);
  panel->SetColor(static_cast<TColor>(kYellow));
  auto* flat = button(panel, 10);
  auto* raised = button(panel, 50);
  flat->SetFlat(true);
  show(form);
  pump();
  const Integer mid = 12;
  EXPECT_EQ(pixel(flat, 2, mid), kYellow) << "a normal tool button: the panel shows";
  EXPECT_NE(pixel(raised, 2, mid), kYellow) << "the push button's face";
  EXPECT_EQ(pixel(raised, 0, 0), kYellow) << "its rounded corner shows the panel";
  EXPECT_EQ(glyphShown(flat), 0);
  mouseMove(flat, {mid, mid});
  pump();
  const COLORREF hot = pixel(flat, 2, mid);
  EXPECT_NE(hot, kYellow) << "the hot tool button";
  mouseDown(flat, {mid, mid});
  pump();
  EXPECT_NE(pixel(flat, 3, mid), kYellow) << "the pressed tool button";
  EXPECT_NE(pixel(flat, 3, mid), hot);
  mouseUp(flat, {mid, mid});
  // The same over a transparent panel: neither button draws a face, so the
  // panel's parent shows through both.
  panel->SetTransparent(true);
  panel->RecreateWnd();
  mouseMove(form, {300, 150});
  raised->Invalidate();
  flat->Invalidate();
  pump();
  EXPECT_EQ(pixel(raised, 2, mid), kAqua);
  EXPECT_EQ(pixel(flat, 2, mid), kAqua);
  EXPECT_EQ(glyphShown(raised), 0) << "the glyph is still drawn";
}

TEST_F(QxSpeedButtonTest, AnActionOnTheSameImageListGivesItsImageIndex) {
  auto* b = button();
  auto* list = new TActionList(form);
  auto* action = new TAction(form);
  action->SetActionList(list);
  struct Case {
    TObject* listImages;
    Integer index, expected;
  } cases[] = {{images, 2, 2}, {images, 4, 0}, {images, -1, 0}, {nullptr, 3, 0}};
  for (const Case& c : cases) {
    b->SetImageIndex(0);
    b->SetAction(nullptr);
    list->SetImages(c.listImages);
    action->SetImageIndex(c.index);
    b->SetAction(action);
    EXPECT_EQ(b->ImageIndex(), c.expected) << "index " << c.index;
  }
}

// A transparent button written and read back stays transparent, an opaque
// one opaque: the stored default is the one a new button starts with.
TEST_F(QxSpeedButtonTest, TransparencySurvivesStreaming) {
  for (bool transparent : {true, false}) {
    TqxSpeedButton written(nullptr);
    written.SetTransparent(transparent);
    written.SetFlat(true);
    TMemoryStream ms;
    WriteComponent(ms, &written);
    ms.SetPosition(0);
    TqxSpeedButton read(nullptr);
    ReadComponent(ms, &read);
    EXPECT_EQ(read.Transparent(), transparent);
    EXPECT_TRUE(read.Flat());
  }
}

// ---- The transparent panel ----

TEST_F(QxSpeedButtonTest, TransparentPanelShowsItsParentExceptWhileDesigning) {
  auto* panel = new TClearPanelForTest(form);
  panel->SetParent(openParent());
  panel->SetBounds(20, 20, 100, 50);
  panel->SetColor(static_cast<TColor>(kYellow));
  panel->SetCaption(u"面板");
  EXPECT_EQ(panel->BevelOuter(), TBevelCut::bvRaised);
  EXPECT_FALSE(panel->ControlStyle().Contains(TControlStyleItem::csSetCaption));
  show(form);
  EXPECT_EQ(pixel(panel, 50, 5), kYellow) << "an opaque panel paints its face";
  panel->SetTransparent(true);
  EXPECT_FALSE(panel->ControlStyle().Contains(TControlStyleItem::csOpaque));
  panel->RecreateWnd();
  pump();
  EXPECT_TRUE(panel->isTransparentEffective());
  EXPECT_TRUE(GetWindowLongW(panel->Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT);
  EXPECT_EQ(pixel(panel, 0, 0), hi) << "the raised outer bevel";
  EXPECT_EQ(pixel(panel, 99, 49), shadow);
  EXPECT_EQ(boxOf(panel, kYellow), TRect(10000, 10000, -1, -1)) << "no face";
  EXPECT_EQ(pixel(panel, 50, 25), kAqua) << "the parent shows through, caption and all";
  EXPECT_EQ(pixel(panel, 5, 5), kAqua);
  // A child moved inside the panel leaves no trace: the panel is painted
  // again from the form.
  auto* child = new TPanel(form);
  child->SetParent(panel);
  child->SetBounds(10, 10, 20, 20);
  child->SetColor(static_cast<TColor>(kRed));
  pump();
  EXPECT_EQ(pixel(panel, 15, 15), kRed);
  child->SetBounds(60, 10, 20, 20);
  pump();
  EXPECT_EQ(pixel(panel, 15, 15), kAqua) << "where the child was";
  EXPECT_EQ(pixel(panel, 65, 15), kRed);
  // While designing it paints like any panel.
  form->SetDesigning(true);
  EXPECT_FALSE(panel->isTransparentEffective());
  panel->RecreateWnd();
  pump();
  EXPECT_FALSE(GetWindowLongW(panel->Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT);
  EXPECT_EQ(pixel(panel, 5, 5), kYellow);
  form->SetDesigning(false);
}

// ---- The navigator's images ----

const char16_t* const kStyles[] = {
    u"FIRST",   u"PRIOR",   u"NEXT",      u"LAST",         u"INSERT",          u"DELETE",
    u"EDIT",    u"POST",    u"CANCEL",    u"REFRESH",      u"PRIORPAGE",       u"NEXTPAGE",
    u"SAVEBOOKMARK", u"RESTOREBOOKMARK", u"FILTERDIALOG", u"RECORDVIEWDIALOG", u"LOCATEDIALOG",
    u"SEARCHDIALOG"};

TEST_F(QxSpeedButtonTest, NavigatorImagesAreEmbeddedWithTheirDisabledLooks) {
  const COLORREF olive = RGB(128, 128, 0), grey = RGB(128, 128, 128), white = RGB(255, 255, 255);
  for (const char16_t* style : kStyles) {
    TBitmap on, off;
    on.LoadFromResourceName(HInstance, String(u"QX_DBN_") + style + u"_ENABLED");
    off.LoadFromResourceName(HInstance, String(u"qx_dbn_") + style + u"_disabled");
    for (TBitmap* b : {&on, &off}) {
      EXPECT_EQ(b->Width(), 18) << StringToUtf8(style);
      EXPECT_EQ(b->Height(), 18);
      EXPECT_EQ(b->PixelFormat(), TPixelFormat::pf4bit);
      EXPECT_EQ(ColorToRGB(b->Canvas()->Pixels(0, 17)), olive) << "the transparent colour";
    }
    // The disabled look is the enabled picture's shape in grey with its
    // highlight: no colour of its own, and not an empty picture.
    Integer drawn = 0, greyed = 0;
    for (Integer y = 0; y < 18; ++y)
      for (Integer x = 0; x < 18; ++x) {
        const COLORREF a = ColorToRGB(on.Canvas()->Pixels(x, y)), d = ColorToRGB(off.Canvas()->Pixels(x, y));
        drawn += a != olive;
        greyed += d == grey;
        EXPECT_TRUE(d == olive || d == grey || d == white) << StringToUtf8(style) << " at " << x << ", " << y;
        if (d == grey) {
          EXPECT_NE(a, olive) << StringToUtf8(style) << ": grey only where the picture is";
        }
      }
    EXPECT_GT(drawn, 20) << StringToUtf8(style);
    EXPECT_GT(greyed, 10) << StringToUtf8(style);
  }
}

// The buttons with the navigator's images, classic and themed, flat and
// raised, enabled and disabled, with and without captions: checked at a
// few points, and saved under FERROWICK_SHOT_DIR when it is set.
TEST_F(QxSpeedButtonTest, ButtonsWithTheNavigatorImagesOnScreen) {
  // The program's shared list, as the dialogs' start-up made it.
  TCustomImageList* list = qxNavigatorImages();
  ASSERT_NE(list, nullptr);
  form->SetColor(clBtnFace);
  form->SetClientWidth(18 * 25 + 20);
  form->SetClientHeight(4 * 30 + 60);
  std::vector<TqxSpeedButton*> buttons;
  for (Integer row = 0; row < 4; ++row)
    for (Integer i = 0; i < 18; ++i) {
      auto* b = new TqxSpeedButton(form);
      b->SetParent(form);
      b->SetBounds(10 + 25 * i, 10 + 30 * row, 25, 25);
      b->SetImageList(list);
      b->SetImageIndex(2 * i);
      b->SetNumGlyphs(2);
      b->SetFlat(row % 2 == 1);
      b->SetEnabled(row < 2 || i % 2 == 0);
      buttons.push_back(b);
    }
  // Two captioned buttons below, one disabled.
  for (Integer i = 0; i < 2; ++i) {
    auto* b = new TqxSpeedButton(form);
    b->SetParent(form);
    b->SetBounds(10 + 90 * i, 130, 80, 44);
    b->SetImageList(list);
    b->SetImageIndex(2 * 16);
    b->SetNumGlyphs(2);
    b->SetCaption(u"記錄 View");
    b->SetShowText(true);
    b->SetEnabled(i == 0);
  }
  show(form);
  mouseMove(buttons[2], {12, 12});  // one hot flat button would show in row 2
  for (TThemeScheme scheme : {TThemeScheme::Off, TThemeScheme::NormalColor}) {
    SetThemeScheme(scheme);
    form->Invalidate();
    pump();
    // The first button's glyph starts at (3, 4): the inside of its blue
    // arrow is the image's (9, 8).
    EXPECT_EQ(pixel(buttons[0], 12, 12), RGB(0, 0, 255)) << "scheme " << int(scheme);
    // A disabled one in the third row shows its grey picture.
    EXPECT_GT(count(buttons[2 * 18 + 1], RGB(128, 128, 128)), 10);
    if (const char* dir = std::getenv("FERROWICK_SHOT_DIR")) {
      EXPECT_TRUE(screenshot(form, Utf8ToString(std::string(dir) + (scheme == TThemeScheme::Off
                                                                         ? "/qx-speed-buttons-classic.png"
                                                                         : "/qx-speed-buttons-themed.png"))));
    }
  }
}

}  // namespace
