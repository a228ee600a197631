// The colour picker: its texts, its named colours, the face, the window of
// each style with its keys, wheel and cancel.
#include <gmock/gmock.h>

#include "EditorsFixture.h"
#include "gridlib/editors/VynColorPickerDropDown.h"
#include "platform/core/SysUtils.h"

namespace {

class ColorPickerTest : public EditorsFixture {
 protected:
  TVynColorPickerDropDown* picker(bool Named = true, TColorSelectionStyle Style = TColorSelectionStyle::csList) {
    auto* p = onForm<TVynColorPickerDropDown>();
    if (Named) p->AddDefaultColors();
    p->SetColorSelectionStyle(Style);
    return p;
  }
  // A pixel of the whole window (the face is drawn on the window's DC).
  static COLORREF face(TWinControl* c, Integer X, Integer Y) {
    HDC dc = GetWindowDC(c->Handle());
    const COLORREF v = GetPixel(dc, X, Y);
    ReleaseDC(c->Handle(), dc);
    return v;
  }
  // Columns of the face right of the box holding a pixel near that colour
  // (text is smoothed).
  static Integer inked(TWinControl* c, COLORREF Ink) {
    auto near = [&](COLORREF v) {
      return std::abs(GetRValue(v) - GetRValue(Ink)) < 60 && std::abs(GetGValue(v) - GetGValue(Ink)) < 60 &&
             std::abs(GetBValue(v) - GetBValue(Ink)) < 60;
    };
    Integer n = 0;
    for (Integer x = 24; x < c->Width() - 20; ++x)
      for (Integer y = 2; y < c->Height() - 2; ++y)
        if (near(face(c, x, y))) {
          ++n;
          break;
        }
    return n;
  }
};

TEST_F(ColorPickerTest, TheTextFollowsTheItemCaptionOrTheValueText) {
  TVynColorPickerDropDown* p = picker();
  struct Case {
    TColorSelectionStyle Style;
    TColor Color;
    TColorValueText Kind;
    const char16_t* Text;
  };
  using S = TColorSelectionStyle;
  using V = TColorValueText;
  const Case cases[] = {
      // A named colour in the list style: its caption whatever the kind.
      {S::csList, 0x0000FF, V::cvtNone, u"Red"},
      {S::csList, 0x008080, V::cvtHex, u"Olive"},
      // The same colour in another style has no caption.
      {S::csDiscrete, 0x0000FF, V::cvtNone, u""},
      {S::csDiscrete, 0x0000FF, V::cvtWebName, u"clWebRed"},
      // A colour without item.
      {S::csList, 0x2100A5, V::cvtNone, u""},
      {S::csList, 0x2100A5, V::cvtHex, u"2100A5"},
      {S::csList, 0x2100A5, V::cvtWebName, u"#A50021"},
      {S::csList, 0x2100A5, V::cvtRGB, u"Red:165,Green:0,Blue:33"},
      // System colours: the value in hex, resolved for the others.
      {S::csList, clWindow, V::cvtHex, u"FF000005"},
      {S::csList, clWindow, V::cvtRGB, u"Red:255,Green:255,Blue:255"},
      {S::csList, clBtnFace, V::cvtWebName, u"#D4D0C8"},
      // No colour.
      {S::csList, clNone, V::cvtHex, u"1FFFFFFF"},
      {S::csList, clNone, V::cvtNone, u""},
  };
  for (const Case& c : cases) {
    p->SetColorSelectionStyle(c.Style);
    p->SetColorValueText(c.Kind);
    p->SetSelectedColor(c.Color);
    EXPECT_EQ(p->GetSelectedColorText(), c.Text) << std::hex << c.Color << " kind " << int(c.Kind);
    EXPECT_EQ(p->SelectedColorText(), c.Text);
  }
  p->SetColorSelectionStyle(S::csList);
  p->SetItemIndex(3);
  p->SetColorValueText(V::cvtRGB);
  EXPECT_EQ(p->GetSelectedColorText(), u"Olive");
}

TEST_F(ColorPickerTest, ChoosingByColourAndByIndexKeepsBothInStep) {
  TVynColorPickerDropDown* p = picker();
  std::vector<Integer> selects;
  auto sel = OnEvent(p->OnSelect, [&](TObject*) { selects.push_back(p->ItemIndex()); });
  p->SetSelectedColor(0x0000FF);
  EXPECT_EQ(p->ItemIndex(), 9);
  p->SetSelectedColor(0x0000FF);
  EXPECT_EQ(selects, std::vector<Integer>{9}) << "the same colour changes nothing";
  p->SetSelectedColor(0x2100A5);
  EXPECT_EQ(p->ItemIndex(), -1);
  p->SetItemIndex(12);
  EXPECT_EQ(p->SelectedColor(), 0xFF0000);
  p->SetItemIndex(12);
  p->SetItemIndex(16);  // at the count: ignored
  p->SetItemIndex(-1);
  EXPECT_EQ(p->SelectedColor(), 0xFF0000) << "-1 keeps the colour";
  EXPECT_EQ(selects, (std::vector<Integer>{9, -1, 12, 12, -1}));
}

TEST_F(ColorPickerTest, NamedColoursAreAppendedAndComeWithTheWindowOnlyWhileDesigning) {
  TVynColorPickerDropDown* p = picker();
  ASSERT_EQ(p->Colors()->Count(), 16);
  EXPECT_EQ(p->Colors()->Items(15)->Caption(), u"White");
  p->AddDefaultColors();
  EXPECT_EQ(p->Colors()->Count(), 32);
  EXPECT_EQ(p->Colors()->Items(16)->Caption(), u"Black");

  TForm* f = newForm();
  f->SetDesigning(true);
  auto* designed = new TVynColorPickerDropDown(f);
  designed->SetParent(f);
  EXPECT_EQ(designed->Colors()->Count(), 0);
  designed->HandleNeeded();
  EXPECT_EQ(designed->Colors()->Count(), 16) << "placed while designing";

  auto* run = new TVynColorPickerDropDown(form);
  run->SetParent(form);
  run->HandleNeeded();
  EXPECT_EQ(run->Colors()->Count(), 0) << "made at run time";
  f->SetDesigning(false);
  f->Free();
}

TEST_F(ColorPickerTest, TheFaceShowsTheBoxAndTheTextOrWhatTheHandlerDraws) {
  TVynColorPickerDropDown* p = picker();
  auto* other = new TButton(form);
  other->SetParent(form);
  other->SetBounds(20, 100, 80, 25);
  other->SetFocus();
  p->SetSelectedColor(0x0000FF);
  pump();
  // The box: R.Left + 4 = 5, 14 wide, centred by the window's height.
  const Integer top = 1 + (p->Height() - 14) / 2;
  EXPECT_EQ(face(p, 5, top), 0u) << "black frame";
  EXPECT_EQ(face(p, 11, top + 7), 0x0000FFu);
  EXPECT_GT(inked(p, 0), 5) << "the caption in black";

  p->SetShowText(false);
  pump();
  EXPECT_EQ(face(p, 11, top + 7), 0x0000FFu);
  EXPECT_EQ(inked(p, 0), 0) << "only the box";

  p->SetShowText(true);
  p->SetFocus();
  pump();
  EXPECT_GT(inked(p, ColorToRGB(clHighlightText)), 5) << "focused: the text on the highlight";

  bool drawn = false;
  auto handler = OnEvent(p->OnDrawSelectedColor, [&](TObject* s, TCanvas*, TRect r) {
    drawn = s == p && r == TRect{1, 1, p->Width() - p->DropDownButtonWidth() - 2, p->Height() - 2};
  });
  other->SetFocus();
  p->Invalidate();
  pump();
  EXPECT_TRUE(drawn);
  EXPECT_NE(face(p, 11, top + 7), 0x0000FFu) << "the handler draws instead";

  p->OnDrawSelectedColor = TOnDrawSelectedItem();
  p->SetSelectedColor(clNone);
  p->Invalidate();
  pump();
  EXPECT_NE(face(p, 5, top), 0u) << "no colour: an empty face";
}

TEST_F(ColorPickerTest, EachStyleSizesItsWindow) {
  // A new picker each time: a closing keeps the window's size for the next
  // opening, whatever its style.
  struct Case {
    TColorSelectionStyle Style;
    Integer Width, Height;
  };
  const Case cases[] = {
      {TColorSelectionStyle::csDiscrete, 165 + 2, 84 + 2},
      {TColorSelectionStyle::csColorCube, 182 + 2, 160 + 2},
      {TColorSelectionStyle::csSpectrum, 150 + 2, 174 + 2},
      // The sixteen named colours scroll in 200 pixels: the asked width
      // gains the vertical scroll bar's.
      {TColorSelectionStyle::csList, 300 + GetSystemMetrics(SM_CXVSCROLL), 200},
  };
  for (const Case& c : cases) {
    TVynColorPickerDropDown* p = picker(true, c.Style);
    p->SetDropDownWidth(300);
    p->ShowDropDown();
    EXPECT_EQ(p->DropDownForm()->Width(), c.Width) << int(c.Style);
    EXPECT_EQ(p->DropDownForm()->Height(), c.Height) << int(c.Style);
    if (c.Style != TColorSelectionStyle::csList) {
      EXPECT_FALSE(p->DropDownForm()->Sizeable());
    }
    p->HideDropDown(true);
  }
}

TEST_F(ColorPickerTest, TheListMovesWithKeysAndTheWheelAndEscapePutsBackItemAndColour) {
  TVynColorPickerDropDown* p = picker();
  p->SetItemIndex(2);
  p->ShowDropDown();
  key(VK_DOWN);
  key(VK_DOWN);
  EXPECT_EQ(p->ItemIndex(), 4);
  EXPECT_EQ(p->SelectedColor(), 0x800000);
  key(VK_ESCAPE);
  EXPECT_EQ(p->ItemIndex(), 2);
  EXPECT_EQ(p->SelectedColor(), 0x008000);

  // A colour without item: the index comes back, the colour moved to stays.
  p->SetSelectedColor(0x2100A5);
  p->ShowDropDown();
  key(VK_DOWN);
  EXPECT_EQ(p->ItemIndex(), 0);
  key(VK_ESCAPE);
  EXPECT_EQ(p->ItemIndex(), -1);
  EXPECT_EQ(p->SelectedColor(), 0x000000);

  // Closed, the wheel moves on from the list's selection (item 0 where the
  // key left it).
  wheel(p, -1);
  EXPECT_EQ(p->ItemIndex(), 1);
  EXPECT_FALSE(p->DroppedDown());
}

TEST_F(ColorPickerTest, ThePaletteMovesWithKeysAndEscapeGivesBackOnlyAPaletteColour) {
  TVynColorPickerDropDown* p = picker(true, TColorSelectionStyle::csDiscrete);
  std::vector<TColor> selects;
  auto sel = OnEvent(p->OnSelect, [&](TObject*) { selects.push_back(p->SelectedColor()); });
  p->SetSelectedColor(0x7D491F);  // box 3
  selects.clear();
  p->ShowDropDown();
  TCustomColorSelector* s = p->ColorSelector();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->ItemIndex(), 3);
  key(VK_DOWN);
  EXPECT_EQ(s->ItemIndex(), 13);
  EXPECT_EQ(p->SelectedColor(), 0x8CD9C6);
  EXPECT_EQ(p->ItemIndex(), -1);
  EXPECT_TRUE(p->DroppedDown());
  key(VK_ESCAPE);
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_EQ(p->SelectedColor(), 0x7D491F) << "the palette colour of the opening";

  // A cube colour not in the palette: the colour moved to stays.
  p->SetSelectedColor(0x663300);
  p->ShowDropDown();
  EXPECT_EQ(s->ItemIndex(), -1);
  key(VK_DOWN);
  EXPECT_EQ(s->ItemIndex(), 0);
  key(VK_ESCAPE);
  EXPECT_EQ(p->SelectedColor(), 0xFFFFFF);

  // Closed, Right moves (the editor is disabled; the palette selected
  // nothing for the cube colour, so it starts at box 0) and the wheel steps.
  key(VK_RIGHT);
  EXPECT_EQ(p->SelectedColor(), 0xFFFFFF);
  wheel(p, -1);
  EXPECT_EQ(p->SelectedColor(), 0x000000);
  EXPECT_FALSE(p->DroppedDown());

  // Open, the wheel moves the hot box and Enter chooses it and closes.
  p->ShowDropDown();
  wheel(p, -1);
  const Integer hot = s->ItemHot();
  wheel(p, -1);
  ASSERT_EQ(s->ItemHot(), hot + 1);
  EXPECT_EQ(s->ItemIndex(), 1) << "the hot box only";
  selects.clear();
  key(VK_RETURN);
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_EQ(p->SelectedColor(), s->Items()->Items(hot + 1)->Color());
  EXPECT_EQ(p->ItemIndex(), -1);
  EXPECT_FALSE(selects.empty());
}

TEST_F(ColorPickerTest, ANamedColourChosenInTheCubeKeepsNoItem) {
  TVynColorPickerDropDown* p = picker(true, TColorSelectionStyle::csColorCube);
  p->SetColorValueText(TColorValueText::cvtHex);
  p->ShowDropDown();
  TVynColorCubePanel* cube = p->ColorCubePanel();
  ASSERT_NE(cube, nullptr);
  // Cell 118, red, in row 12.
  ASSERT_EQ(cube->Cell(118).Color, 0x0000FF);
  clickAt(cube, cube->Cell(118).Center);
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_EQ(p->SelectedColor(), 0x0000FF);
  EXPECT_EQ(p->ItemIndex(), -1);
  EXPECT_EQ(p->GetSelectedColorText(), u"0000FF");

  // The spectrum closes on its click too, and its colour keeps no item.
  p->SetColorSelectionStyle(TColorSelectionStyle::csSpectrum);
  p->ShowDropDown();
  TVynColorSpectrumPanel* sp = p->SpectrumPanel();
  ASSERT_NE(sp, nullptr);
  mouseMove(sp->SpectrumImage(), TPoint{40, 0});
  clickAt(sp->SpectrumImage(), TPoint{40, 0});
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_EQ(p->SelectedColor(), 0xFFFFFF);
  EXPECT_EQ(p->ItemIndex(), -1) << "white is a named colour, but not chosen as one";
}

TEST_F(ColorPickerTest, AFaceHandlerThatRaisesIsReportedOnceAndThePaintEnds) {
  TVynColorPickerDropDown* p = picker();
  auto* other = new TButton(form);
  other->SetParent(form);
  other->SetBounds(20, 100, 80, 25);
  p->SetSelectedColor(0x0000FF);
  pump();
  // Raises on every call while refusing; only past a bound (reached when
  // the face would repaint without end) does it stop, so that the pump
  // ends either way.
  bool refusing = false;
  Integer calls = 0;
  auto handler = OnEvent(p->OnDrawSelectedColor, [&](TObject*, TCanvas*, TRect) {
    if (refusing && ++calls < 40) throw Exception(u"no face");
  });
  struct Case {
    const char* What;
    std::function<void()> Do;
  };
  const Case cases[] = {
      {"a repaint", [&] { p->Invalidate(); }},
      {"the focus coming",
       [&] {
         refusing = false;
         other->SetFocus();
         pump();
         refusing = true;
         p->SetFocus();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    refusing = true;
    calls = 0;
    const size_t base = dialogLog().size();
    c.Do();
    pump();
    ASSERT_EQ(dialogLog().size(), base + 1);
    EXPECT_THAT(Text(dialogLog().back().Text), ::testing::HasSubstr("no face"));
    const size_t reported = dialogLog().size();
    pump();
    EXPECT_EQ(dialogLog().size(), reported) << "no endless repainting";
  }
  // Without the handler the face is drawn again.
  p->OnDrawSelectedColor = TOnDrawSelectedItem();
  p->Invalidate();
  pump();
  const Integer top = 1 + (p->Height() - 14) / 2;
  EXPECT_EQ(face(p, 11, top + 7), 0x0000FFu);
}

}  // namespace
