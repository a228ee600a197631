// The lookup combo's looks, probed in pixels: the themed list-style face on
// the newer system and the filled edit with themes disabled, the display
// field's alignment, the disabled text, the selection look of a list-style
// combo and of a focused grid cell, the text rectangle inside grids, and the
// hot look kept while the mouse moves onto the button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/SysRoutines.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/grid/Qxdbgrid.h"
#include "tests/source/windows/edits/QxLookupTestSupport.h"

namespace {

using Style = TqxDBLookupComboStyle;

// Pixel probes over a combo from shownCombo; t and other come from the looks fixture, whose
// TearDown drops the theme scheme a test sets.
class QxLookupPaint : public QxLookupLooksFixture {
 protected:
  // A pixel is dark when all three channels are below 80, and red when red is above 180 with green
  // and blue below 80: RGB(255,0,0) counts as red, RGB(200,100,0) does not.
  static bool isDark(COLORREF c) { return GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80; }
  static bool isRed(COLORREF c) { return GetRValue(c) > 180 && GetGValue(c) < 80 && GetBValue(c) < 80; }
  // The pixels of the text area (left of the button host), row by row.
  std::vector<COLORREF> textArea(TqxDBCustomLookupCombo* c) {
    // Skips two pixels on each edge and stops one column short of the button host, keeping border
    // and button out; pixels go in row order, so two results compare equal only when every pixel
    // matches in place.
    std::vector<COLORREF> out;
    for (Integer y = 2; y < c->ClientHeight() - 2; ++y)
      for (Integer x = 2; x < c->BtnControl()->Left() - 1; ++x) out.push_back(pixel(c, x, y));
    return out;
  }
  // The first and last columns of the text area holding a dark pixel.
  std::pair<Integer, Integer> inkColumns(TqxDBCustomLookupCombo* c) {
    // Each column is scanned top-down until its first dark pixel, so first is the leftmost inked
    // column and last the rightmost; both stay -1 when there is no ink.
    Integer first = -1, last = -1;
    for (Integer x = 1; x < c->BtnControl()->Left(); ++x)
      for (Integer y = 2; y < c->ClientHeight() - 2; ++y)
        if (isDark(pixel(c, x, y))) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return {first, last};
  }
  // Counts by predicate; the overload below counts exact matches, used with ColorToRGB of system
  // colours.
  static Integer count(const std::vector<COLORREF>& Pixels, bool (*Test)(COLORREF)) {
    return static_cast<Integer>(std::count_if(Pixels.begin(), Pixels.end(), Test));
  }
  static Integer count(const std::vector<COLORREF>& Pixels, COLORREF Colour) {
    return static_cast<Integer>(std::count(Pixels.begin(), Pixels.end(), Colour));
  }
};

TEST_F(QxLookupPaint, AListStyleComboOnTheNewerThemedSystemPaintsAsAThemedPushButton) {
  // The guard restores the profile at scope exit; version 6.1 with the normal colour scheme is the
  // themed setting under test.
  TSystemProfileGuard profile;
  SystemProfile().MajorVersion = 6;
  SystemProfile().MinorVersion = 1;
  SetThemeScheme(TThemeScheme::NormalColor);
  struct Case {
    const char* name;
    Style style;
    bool autoDropDown, disableThemes;
    bool themedFace;
  };
  // Only the plain list style with themes on and no AutoDropDown expects the themed face; each
  // other row turns off one of those conditions.
  const Case cases[] = {
      {"list style", Style::csDropDownList, false, false, true},
      {"list style, themes disabled", Style::csDropDownList, false, true, false},
      {"list style with AutoDropDown", Style::csDropDownList, true, false, false},
      {"edit style", Style::csDropDown, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLookupProbe* cb = shownCombo(u"1004", c.style);
    cb->SetAutoDropDown(c.autoDropDown);
    cb->SetDisableThemes(c.disableThemes);
    // Recreating the window makes the new settings reach its styles, such as ES_MULTILINE checked
    // below.
    cb->RecreateWnd();
    pump();
    EXPECT_EQ(cb->UseThemedButtonHotTrack(), c.themedFace);
    // Right of the text, left of the button: the face, or the filled edit.
    const COLORREF face = pixel(cb, cb->BtnControl()->Left() - 4, cb->ClientHeight() / 2);
    EXPECT_EQ(face != ColorToRGB(clWindow), c.themedFace);
    // The multi-line edit keeps its text rectangle under the themed face.
    const bool multiLine = (GetWindowLong(cb->Handle(), GWL_STYLE) & ES_MULTILINE) != 0;
    EXPECT_EQ(multiLine, c.themedFace);
    // shownCombo makes a new combo and a new edit each pass, so both are freed before the next
    // case.
    cb->Free();
    other->Free();
  }
}

TEST_F(QxLookupPaint, TheDisplayFieldsAlignmentPlacesTheText) {
  struct Case {
    const char* name;
    TAlignment alignment;
  };
  const Case cases[] = {
      {"left", TAlignment::taLeftJustify},
      {"right", TAlignment::taRightJustify},
      {"centre", TAlignment::taCenter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLookupProbe* cb = shownCombo();
    // The orders' first record holds customer 1001, so the bound combo shows that customer's name.
    orders(t);
    bind(cb, source, u"CUST_NO");
    t->FieldByName(u"NAME")->SetAlignment(c.alignment);
    cb->Invalidate();
    pump();
    ASSERT_EQ(cb->Text(), u"張三豐");
    const auto [first, last] = inkColumns(cb);
    ASSERT_GE(first, 0);
    const Integer hostLeft = cb->BtnControl()->Left();
    // Left text starts within 5 px; right text ends 1 to 5 px before the host and starts at 60 or
    // later; centred ink has its midpoint within 3 px of the area's, e.g. 91 for a host at 181
    // (integer halves).
    switch (c.alignment) {
      case TAlignment::taLeftJustify: EXPECT_LE(first, 5); break;
      case TAlignment::taRightJustify:
        EXPECT_GE(first, 60);
        EXPECT_LE(hostLeft - last, 5);
        EXPECT_GE(hostLeft - last, 1);
        break;
      case TAlignment::taCenter: EXPECT_NEAR((first + last) / 2, (1 + hostLeft) / 2, 3); break;
    }
    cb->Free();
    other->Free();
  }
}

TEST_F(QxLookupPaint, ADisabledComboPaintsItsTextInGrayText) {
  TLookupProbe* cb = shownCombo();
  // Enabled text has dark pixels; once disabled there must be clGrayText and no dark pixel at all.
  const auto enabled = textArea(cb);
  EXPECT_GT(count(enabled, &isDark), 0);
  cb->SetEnabled(false);
  pump();
  const auto disabled = textArea(cb);
  EXPECT_GT(count(disabled, ColorToRGB(clGrayText)), 0);
  EXPECT_EQ(count(disabled, &isDark), 0);
}

TEST_F(QxLookupPaint, AFocusedListStyleComboShowsTheSelectionLook) {
  // Focus sits on the other edit, so no highlight yet; focusing the list-style combo brings
  // clHighlight into its text area.
  TLookupProbe* cb = shownCombo();
  EXPECT_EQ(count(textArea(cb), ColorToRGB(clHighlight)), 0);
  cb->SetFocus();
  pump();
  EXPECT_GT(count(textArea(cb), ColorToRGB(clHighlight)), 0);
  // The edit style paints as an edit: no selection look of its own.
  cb->SetStyle(Style::csDropDown);
  cb->SelectAll();
  // Selecting all then setting the length to zero leaves an edit-style selection that paints no
  // highlight.
  cb->SetSelLength(0);
  pump();
  EXPECT_EQ(count(textArea(cb), ColorToRGB(clHighlight)), 0);
}

TEST_F(QxLookupPaint, ATransparentFrameHoldsOnlyWhileTheComboIsNotFocused) {
  TLookupProbe* cb = shownCombo(u"1004", Style::csDropDown);
  cb->Frame()->SetEnabled(true);
  cb->Frame()->SetTransparent(true);
  cb->Frame()->CreateTransparent = true;
  cb->RecreateWnd();
  pump();
  // The transparent frame shows as WS_EX_TRANSPARENT: focus clears it, leaving restores it, and
  // CreateTransparent stays set through the round trip.
  const auto transparent = [&] { return (GetWindowLong(cb->Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0; };
  EXPECT_TRUE(transparent());
  cb->SetFocus();
  pump();
  EXPECT_FALSE(transparent());
  other->SetFocus();
  pump();
  EXPECT_TRUE(transparent());
  EXPECT_EQ(cb->Text(), u"Jones");
  EXPECT_TRUE(cb->Frame()->CreateTransparent);
}

TEST_F(QxLookupPaint, APaintCopyShowsTheFieldsRecordAndPositionsTheLookupTable) {
  TLookupProbe* cb = shownCombo();
  orders(t);
  bind(cb, source, u"CUST_NO");
  ASSERT_EQ(cb->Text(), u"張三豐");
  // The picture of one paint into a bitmap, as a grid paints its copies.
  const auto paintInto = [&](bool copy) {
    // WM_PAINT carries the bitmap's device context in wParam; csPaintCopy is set only for a copy
    // and removed after either paint, so the next call starts plain.
    TBitmap bmp;
    bmp.SetWidth(cb->Width());
    bmp.SetHeight(cb->Height());
    if (copy) cb->SetControlState(cb->ControlState() + TControlStateItem::csPaintCopy);
    cb->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bmp.Canvas()->Handle()), 0);
    cb->SetControlState(cb->ControlState() - TControlStateItem::csPaintCopy);
    std::vector<TColor> out;
    for (Integer y = 0; y < cb->Height(); ++y)
      for (Integer x = 0; x < cb->BtnControl()->Left(); ++x) out.push_back(bmp.Canvas()->Pixels(x, y));
    return out;
  };
  // The copy is taken before the combo's text changes and the lookup table moves to its last
  // record.
  const auto ofRecord = paintInto(true);
  cb->SetText(u"王大同");
  t->Last();
  // A plain paint draws the changed text, so it differs; a copy paint still matches the first
  // picture.
  EXPECT_NE(paintInto(false), ofRecord) << "the combo's own text";
  EXPECT_EQ(paintInto(true), ofRecord) << "the field's record, whatever the text";
  // After the copy paint the lookup table sits on customer 1001 again, the bound orders record.
  EXPECT_EQ(t->FieldByName(u"CUST_NO")->AsString(), u"1001") << "odd but kept: the copy positions the table";
}

// A combo placed by hand over a data-aware grid's cell.
class QxLookupPaintInGrid : public QxLookupPaint {
 protected:
  // Builds fresh customers and orders, a grid on source at 10,10, and a borderless combo parented
  // to the grid over a cell at 40,20, bound to CUST_NO; Remove is taken from the grid's options
  // before Add is added.
  TLookupProbe* inGrid(TqxDBGridOptions Remove = {}, TqxDBGridOptions Add = {}) {
    t = customers();
    orders(t);
    grid = new TqxDBGrid(form);
    grid->SetBounds(10, 10, 500, 200);
    grid->SetParent(form);
    grid->SetDataSource(source);
    grid->SetOptions(grid->Options() - Remove + Add);
    TLookupProbe* c = combo(t);
    c->SetBorderStyle(TBorderStyle::bsNone);
    c->SetParent(grid);
    c->SetBounds(40, 20, 150, 20);
    bind(c, source, u"CUST_NO");
    show(form);
    return c;
  }
  TqxDBGrid* grid = nullptr;
};

TEST_F(QxLookupPaintInGrid, AFocusedGridCellTakesTheGridsCellColours) {
  for (bool handler : {false, true}) {
    SCOPED_TRACE(handler);
    TLookupProbe* cb = inGrid();
    struct Colours : TObject {
      // Turns the font red only for highlighted cells, so red ink appears only when the handler is
      // hooked.
      void Calc(TObject*, TField*, TGridDrawState, bool Highlight, TFont* AFont, TBrush*) {
        if (Highlight) AFont->SetColor(clRed);
      }
    } colours;
    if (handler) grid->OnCalcCellColors = TCalcCellColorsEvent(&colours, &Colours::Calc);
    grid->SetFocus();
    pump();
    ASSERT_TRUE(grid->Focused());
    cb->Invalidate();
    pump();
    EXPECT_EQ(count(textArea(cb), &isRed) > 0, handler);
    // The event is cleared before the local colours object goes out of scope at the end of the
    // pass.
    grid->OnCalcCellColors = TCalcCellColorsEvent();
    grid->Free();
  }
}

TEST_F(QxLookupPaintInGrid, TheTextRectangleOfABorderlessComboFollowsTheGridsRowLines) {
  struct Case {
    const char* name;
    bool inGridCell;
    TBorderStyle border;
    bool rowLines;
    Integer left, top;
  };
  // Expected EM_GETRECT origin: 2,1 in a grid without row lines, 2,2 with them, 1,1 on the form
  // without a border, 0,0 with one.
  const Case cases[] = {
      {"grid without row lines", true, TBorderStyle::bsNone, false, 2, 1},
      {"grid with row lines", true, TBorderStyle::bsNone, true, 2, 2},
      {"form, no border", false, TBorderStyle::bsNone, true, 1, 1},
      {"form, border", false, TBorderStyle::bsSingle, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLookupProbe* cb = nullptr;
    if (c.inGridCell) {
      // No row lines at all: neither in the data rows nor in the fixed ones.
      cb = c.rowLines ? inGrid() : inGrid({TqxDBGridOption::dgRowLines}, {TqxDBGridOption::dgRowLinesDisableFixed});
    } else {
      t = customers();
      cb = combo(t);
      cb->SetBorderStyle(c.border);
      pump();
    }
    RECT r{};
    SendMessage(cb->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.Left, c.left);
    EXPECT_EQ(r.Top, c.top);
    if (c.inGridCell) grid->Free();
    else cb->Free();
  }
}

TEST_F(QxLookupPaint, TheHotLookStaysWhileTheMouseMovesOntoTheButton) {
  TSystemProfileGuard profile;
  SystemProfile().MajorVersion = 6;
  SystemProfile().MinorVersion = 1;
  SetThemeScheme(TThemeScheme::NormalColor);
  TLookupProbe* cb = shownCombo();
  ASSERT_TRUE(cb->UseThemedButtonHotTrack());
  const auto normal = textArea(cb);
  // Moving over the text area sets FMouseInControl and changes the painted pixels from the normal
  // look.
  mouseMove(cb, TPoint{10, cb->ClientHeight() / 2});
  pump();
  EXPECT_TRUE(cb->FMouseInControl);
  const auto hot = textArea(cb);
  EXPECT_NE(hot, normal);
  // Moving onto the button keeps the hot state and the exact hot pixels; moving to the other edit
  // restores the normal pixels.
  mouseMove(cb->Button(), TPoint{cb->Button()->Width() / 2, cb->Button()->Height() / 2});
  pump();
  EXPECT_TRUE(cb->FMouseInControl);
  EXPECT_EQ(textArea(cb), hot);
  mouseMove(other, TPoint{5, 5});
  pump();
  EXPECT_FALSE(cb->FMouseInControl);
  EXPECT_EQ(textArea(cb), normal);
}

// Pictures for a person to look at: the closed combo in its looks.
TEST_F(QxLookupPaint, PicturesOfTheClosedCombo) {
  const char* dir = std::getenv("FERROWICK_SHOT_DIR");
  // Without the directory variable the test is skipped, since the picture has nowhere to go.
  if (!dir) GTEST_SKIP() << "FERROWICK_SHOT_DIR not set";
  TSystemProfileGuard profile;
  SystemProfile().MajorVersion = 6;
  SystemProfile().MinorVersion = 1;
  SetThemeScheme(TThemeScheme::NormalColor);
  t = customers();
  orders(t);
  struct Look {
    Style style;
    TAlignment alignment;
    bool enabled, focused;
  };
  const Look looks[] = {
      {Style::csDropDown, TAlignment::taLeftJustify, true, false},
      {Style::csDropDownList, TAlignment::taLeftJustify, true, false},
      {Style::csDropDownList, TAlignment::taLeftJustify, true, true},
      {Style::csDropDownList, TAlignment::taLeftJustify, false, false},
  };
  // Combos are stacked 35 px apart from y=10; focus is given only after all are built, to the one
  // marked focused.
  Integer top = 10;
  TLookupProbe* focus = nullptr;
  for (const Look& l : looks) {
    TLookupProbe* c = combo(t);
    c->SetTop(top);
    c->SetStyle(l.style);
    bind(c, source, u"CUST_NO");
    c->SetEnabled(l.enabled);
    if (l.focused) focus = c;
    top += 35;
  }
  if (focus) focus->SetFocus();
  pump();
  const std::string base = std::string(dir) + "/qx-lookupcombo-";
  // The picture is written under the directory as qx-lookupcombo-closed-looks.png.
  EXPECT_TRUE(screenshot(form, Utf8ToString(base + "closed-looks.png")));
}

}  // namespace
