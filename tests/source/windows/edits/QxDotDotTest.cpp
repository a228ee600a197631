// The button edit TqxDBCustomCombo through the input path: what opens its
// custom dialog (the button in both modes, F4, Alt+Up/Down, a click in the
// text of a list-style edit) and what passes on; the edit state entered
// before the dialog and everything put back when it fails; the button's
// place per border and reading order; its faces by pixel; and the edit
// base's themed face on the real class.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "platform/core/Layout.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/NewStyleControls.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/edits/Qxdotdot.h"
#include "tests/source/windows/edits/QxEditsTestSupport.h"

namespace {

using Style = TqxDBLookupComboStyle;
using BS = TqxComboButtonStyle;

// The program's own dialog: counts its runs and notes what it saw.
struct TDialogLog : TObject {
  // Counts the dialog's runs; Reset puts it back to zero before each case, so each case's expected
  // number counts only its own opens.
  Integer Runs = 0;
  bool OpenInside = false;
  TDataSetState StateInside = TDataSetState::dsInactive;
  TDataSource* Source = nullptr;
  std::function<void()> Step;
  void Reset() {
    Runs = 0;
    OpenInside = false;
    StateInside = TDataSetState::dsInactive;
    Step = nullptr;
  }
  // Set as OnCustomDlg by combo(), so Sender is always the button edit and the cast holds;
  // whatever it records describes the edit while the dialog is still running.
  void Run(TObject* Sender) {
    ++Runs;
    OpenInside = static_cast<TqxDBCustomCombo*>(Sender)->DroppedDown();
    // Only the combos made by bound() set Source, so for unbound edits StateInside stays
    // dsInactive.
    if (Source) StateInside = Source->State();
    // Step runs inside the dialog, which lets a test press keys or the button again, or raise,
    // while the edit is open.
    if (Step) Step();
  }
};

// Records the keys that reached the edit's OnKeyDown.
struct TKeyLog : TObject {
  std::vector<Word> Keys;
  void KeyDown(TObject*, Word& Key, TShiftState) {
    // A key already set to zero, or Alt on its own, is left out, so for Alt+F4 the log holds only
    // VK_F4.
    if (Key && Key != VK_MENU) Keys.push_back(Key);
  }
};

// Hooked to BeforeEdit, it makes every attempt to enter edit state fail with a database error.
struct TRefuseEdit : TObject {
  void BeforeEdit(TDataSet*) { throw EDatabaseError(u"記錄已被鎖定"); }
};

class QxDotDot : public QxEditsFixture {
 protected:
  // The second edit gives the tests a control to move the focus to, so an edit can be shown
  // unfocused or idle.
  void SetUp() override {
    QxEditsFixture::SetUp();
    other = new TEdit(form);
    other->SetParent(form);
    other->SetBounds(10, 300, 100, 22);
  }

  // Passing Handler as false leaves OnCustomDlg empty, which is the case where nothing may open.
  // Top lets several edits share the form without overlapping.
  TqxDBCustomCombo* combo(Style S = Style::csDropDown, bool Handler = true, Integer Top = 10) {
    auto* c = new TqxDBCustomCombo(form);
    c->SetParent(form);
    c->SetBounds(10, Top, 200, 24);
    c->SetStyle(S);
    if (Handler) c->OnCustomDlg = TNotifyEvent(&dialog, &TDialogLog::Run);
    return c;
  }
  // Binds the edit to CORP_NAME in a three-row data set and lets the dialog log read the source's
  // state while it runs.
  TqxDBCustomCombo* bound(Style S = Style::csDropDown) {
    customers(3);
    TqxDBCustomCombo* c = combo(S);
    c->SetDataSource(source);
    c->SetDataField(u"CORP_NAME");
    dialog.Source = source;
    return c;
  }
  // The button's centre in its own coordinates.
  static TPoint buttonCentre(TqxDBCustomCombo* c) { return {c->Button()->Width() / 2, c->Button()->Height() / 2}; }
  // The button's rectangle in the edit's client coordinates.
  static TRect buttonRect(TqxDBCustomCombo* c) {
    // The button lives in a host window inside the edit, so its rectangle is the host's offset
    // plus the button's own. For example, a host at left 180 with a 17-wide button at left 0 gives
    // columns 180 to 197.
    TWinControl* host = c->BtnControl();
    TControl* b = c->Button();
    return TRect{host->Left() + b->Left(), host->Top() + b->Top(), host->Left() + b->Left() + b->Width(),
                 host->Top() + b->Top() + b->Height()};
  }
  // A pixel counts as ink only if all three channels are below 64.
  static bool isDark(COLORREF c) { return GetRValue(c) < 64 && GetGValue(c) < 64 && GetBValue(c) < 64; }
  // Pixels are collected row by row, so two pictures of the same rectangle compare equal only when
  // every pixel matches.
  std::vector<COLORREF> picture(TControl* c, const TRect& r) {
    std::vector<COLORREF> out;
    for (Integer y = r.Top; y < r.Bottom; ++y)
      for (Integer x = r.Left; x < r.Right; ++x) out.push_back(pixel(c, x, y));
    return out;
  }
  Integer darkPixels(TControl* c, const TRect& r) {
    Integer n = 0;
    for (COLORREF px : picture(c, r)) n += isDark(px) ? 1 : 0;
    return n;
  }

  TDialogLog dialog;
  TEdit* other = nullptr;
};

// ---- What opens the dialog, and what passes on -----------------------------------------

TEST_F(QxDotDot, TheButtonTheDropDownKeysAndListTextClicksRunTheDialogAndOtherKeysPassOn) {
  // One input per case: the edit style it needs, how many dialog runs it must cause and which key,
  // if any, must still reach OnKeyDown.
  struct Case {
    const char* name;
    Style style;
    std::function<void(QxDotDot*, TqxDBCustomCombo*)> act;
    Integer runs;
    Word passedOn;  // the key the edit's OnKeyDown still saw (0: none)
  };
  // A double click in list-style text opens twice, once per click. A click in typing-style text
  // opens nothing, and a plain Up or Down passes on in either style.
  const Case cases[] = {
      {"button click", Style::csDropDown, [](QxDotDot* t, TqxDBCustomCombo* c) { t->click(c->Button()); }, 1, 0},
      {"F4", Style::csDropDown, [](QxDotDot* t, TqxDBCustomCombo*) { t->key(VK_F4); }, 1, 0},
      {"Alt+Down", Style::csDropDown, [](QxDotDot* t, TqxDBCustomCombo*) { t->key(VK_DOWN, {ssAlt}); }, 1, 0},
      {"Alt+Up", Style::csDropDown, [](QxDotDot* t, TqxDBCustomCombo*) { t->key(VK_UP, {ssAlt}); }, 1, 0},
      {"text click, list style", Style::csDropDownList,
       [](QxDotDot* t, TqxDBCustomCombo* c) {
         t->clickAt(c, {20, 10});
       },
       1, 0},
      {"text double click, list style", Style::csDropDownList,
       [](QxDotDot* t, TqxDBCustomCombo* c) {
         t->doubleClick(c, {20, 10});
       },
       2, 0},
      {"text click, typing style", Style::csDropDown,
       [](QxDotDot* t, TqxDBCustomCombo* c) {
         t->clickAt(c, {20, 10});
       },
       0, 0},
      {"Alt+F4", Style::csDropDown, [](QxDotDot* t, TqxDBCustomCombo*) { t->key(VK_F4, {ssAlt}); }, 0, VK_F4},
      {"Down", Style::csDropDown, [](QxDotDot* t, TqxDBCustomCombo*) { t->key(VK_DOWN); }, 0, VK_DOWN},
      {"Up", Style::csDropDownList, [](QxDotDot* t, TqxDBCustomCombo*) { t->key(VK_UP); }, 0, VK_UP},
      {"Enter while closed", Style::csDropDown, [](QxDotDot* t, TqxDBCustomCombo*) { t->key(VK_RETURN); }, 0,
       VK_RETURN},
      {"Escape while closed", Style::csDropDown, [](QxDotDot* t, TqxDBCustomCombo*) { t->key(VK_ESCAPE); }, 0,
       VK_ESCAPE},
  };
  // Each case gets a fresh edit and a fresh key log, and the edit is freed at the end, so no state
  // carries into the next case.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    dialog.Reset();
    TqxDBCustomCombo* c = combo(k.style);
    TKeyLog keys;
    c->OnKeyDown = TKeyEvent(&keys, &TKeyLog::KeyDown);
    // The edit is shown, focused and the queue pumped before acting, so keys go to this edit.
    show(form);
    c->SetFocus();
    pump();
    k.act(this, c);
    pump();
    EXPECT_EQ(dialog.Runs, k.runs);
    if (k.runs > 0) {
      EXPECT_TRUE(dialog.OpenInside) << "DroppedDown while the dialog runs";
    }
    // The dialog has returned by now, so the edit must be closed again. With no Step nothing was
    // accepted, so Modified stays false.
    EXPECT_FALSE(c->DroppedDown());
    EXPECT_FALSE(c->Modified()) << "nothing accepted";
    if (k.passedOn) {
      EXPECT_EQ(keys.Keys, std::vector<Word>{k.passedOn});
    } else {
      // The message after << is built only when the check fails, so front() is called only when
      // the log has an entry.
      EXPECT_TRUE(keys.Keys.empty()) << keys.Keys.front();
    }
    c->Free();
  }
}

// Without OnCustomDlg, the button, F4, Alt+Down and a list-text click all do nothing, and they
// raise no error box.
TEST_F(QxDotDot, WithoutTheHandlerNothingOpensAndNothingIsTaken) {
  TqxDBCustomCombo* c = combo(Style::csDropDownList, false);
  TKeyLog keys;
  c->OnKeyDown = TKeyEvent(&keys, &TKeyLog::KeyDown);
  show(form);
  c->SetFocus();
  pump();
  click(c->Button());
  key(VK_F4);
  key(VK_DOWN, {ssAlt});
  clickAt(c, {20, 10});
  EXPECT_FALSE(c->DroppedDown());
  EXPECT_FALSE(c->Modified());
  EXPECT_EQ(errorBoxes(), 0);
}

// Step presses the closing key from inside the dialog: Enter must close it accepting and Escape
// without accepting. Neither key reaches OnKeyDown.
TEST_F(QxDotDot, EnterAcceptsAndEscapeCancelsWhileTheDialogRuns) {
  for (Word closing : {Word(VK_RETURN), Word(VK_ESCAPE)}) {
    SCOPED_TRACE(closing);
    dialog.Reset();
    TqxDBCustomCombo* c = combo();
    TKeyLog keys;
    c->OnKeyDown = TKeyEvent(&keys, &TKeyLog::KeyDown);
    // The lambda captures closing by reference, which is safe because the key is sent before this
    // loop iteration ends.
    dialog.Step = [&] { key(closing); };
    show(form);
    c->SetFocus();
    pump();
    key(VK_F4);
    EXPECT_EQ(dialog.Runs, 1);
    EXPECT_EQ(c->Modified(), closing == VK_RETURN) << "Enter accepts, Escape cancels";
    EXPECT_TRUE(keys.Keys.empty()) << "taken while open";
    c->Free();
  }
}

// CloseUp's argument is the accept flag; only true sets Modified.
TEST_F(QxDotDot, OnlyAnAcceptedCloseMarksTheEditModified) {
  TqxDBCustomCombo* c = combo();
  show(form);
  c->CloseUp(false);
  EXPECT_FALSE(c->Modified());
  c->CloseUp(true);
  EXPECT_TRUE(c->Modified());
}

// The cursor is at the end of the two-character text. The typing style gets "ab" appended to make
// "客戶ab", and then Home and Delete drop the first character, leaving "戶ab". The list style ignores
// all of it and keeps "客戶".
TEST_F(QxDotDot, AListStyleEditDropsTypingKeysWhileClosed) {
  for (Style s : {Style::csDropDown, Style::csDropDownList}) {
    SCOPED_TRACE(static_cast<int>(s));
    TqxDBCustomCombo* c = combo(s);
    // The edit is made writable so that only the style decides whether typing is dropped.
    c->SetReadOnly(false);
    c->SetText(u"客戶");
    show(form);
    c->SetFocus();
    c->SetSelStart(2);
    pump();
    type(u"ab");
    key(VK_HOME);
    key(VK_DELETE);
    EXPECT_EQ(StringToUtf8(c->Text()), s == Style::csDropDown ? "戶ab" : "客戶");
    c->Free();
  }
}

// ---- The button's two modes -------------------------------------------------------------

TEST_F(QxDotDot, ClickModeOpensOnTheReleaseAndPressModeOnThePressClosingOnASecondPress) {
  // The mode is chosen by writing the flag into element 2 of Patch. True runs the dialog on the
  // release and false on the press, as the checks after each step show.
  for (bool clickMode : {true, false}) {
    SCOPED_TRACE(clickMode ? "click mode" : "press mode");
    dialog.Reset();
    TqxDBCustomCombo* c = combo();
    c->Patch.PutElement(2, Variant(clickMode));
    show(form);
    c->SetFocus();
    pump();
    mouseDown(c->Button(), buttonCentre(c));
    EXPECT_EQ(dialog.Runs, clickMode ? 0 : 1) << "after the press";
    mouseUp(c->Button(), buttonCentre(c));
    EXPECT_EQ(dialog.Runs, 1) << "after the release";
    EXPECT_FALSE(c->Modified());

    if (!clickMode) {
      // A second press while the dialog runs closes it accepting; the
      // release after it opens nothing.
      dialog.Step = [&] {
        dialog.Step = nullptr;
        mouseDown(c->Button(), buttonCentre(c));
      };
      mouseDown(c->Button(), buttonCentre(c));
      EXPECT_EQ(dialog.Runs, 2);
      EXPECT_TRUE(c->Modified());
      mouseUp(c->Button(), buttonCentre(c));
      EXPECT_EQ(dialog.Runs, 2);
    }
    c->Free();
  }
}

// The edit sits inside a data-aware grid while another control holds the focus. A click in its
// list text must open the dialog and leave the focus where it was.
TEST_F(QxDotDot, InsideADataAwareGridAListTextClickOpensWithoutTakingTheFocusFirst) {
  customers(3);
  TqxDBGrid* grid = makeGrid(400, 200);
  auto* c = new TqxDBCustomCombo(form);
  c->SetStyle(Style::csDropDownList);
  c->OnCustomDlg = TNotifyEvent(&dialog, &TDialogLog::Run);
  c->SetParent(grid);
  c->SetBounds(5, 30, 150, 22);
  show(form);
  other->SetFocus();
  pump();
  clickAt(c, {20, 8});
  EXPECT_EQ(dialog.Runs, 1);
  EXPECT_FALSE(c->Focused()) << "the grid keeps its focus";
}

// ---- The data set before the dialog -----------------------------------------------------

TEST_F(QxDotDot, AutoEnableEditPutsTheDataSetInEditStateBeforeTheDialog) {
  // StateInside shows whether the data set was put into edit state before the dialog ran: dsEdit
  // with AutoEnableEdit, dsBrowse without it.
  for (bool autoEnable : {true, false}) {
    SCOPED_TRACE(autoEnable);
    dialog.Reset();
    TqxDBCustomCombo* c = bound();
    c->SetAutoEnableEdit(autoEnable);
    show(form);
    c->SetFocus();
    pump();
    key(VK_F4);
    EXPECT_EQ(dialog.Runs, 1);
    EXPECT_EQ(dialog.StateInside, autoEnable ? TDataSetState::dsEdit : TDataSetState::dsBrowse);
    // Cancel takes the data set back to browse state, so the next iteration starts in the same
    // state.
    cds->Cancel();
    c->Free();
  }
}

// A failed switch to edit state must stop the opening, show exactly one error box, close the edit
// again and repaint it.
TEST_F(QxDotDot, ADataSetRefusingEditStateLeavesTheEditClosedAndReportsOnce) {
  TqxDBCustomCombo* c = bound(Style::csDropDownList);
  TRefuseEdit refuse;
  cds->BeforeEdit = TDataSetNotifyEvent(&refuse, &TRefuseEdit::BeforeEdit);
  show(form);
  c->SetFocus();
  pump();
  // The spy is attached after focusing, so the painting it records comes from the F4 attempt.
  MessageSpy spy(c);
  key(VK_F4);
  pump();
  EXPECT_EQ(dialog.Runs, 0) << "the dialog never ran";
  EXPECT_EQ(errorBoxes(), 1);
  EXPECT_FALSE(c->DroppedDown());
  EXPECT_FALSE(c->IsTextEditable()) << "closed again: the list text is not editable";
  EXPECT_FALSE(c->Modified());
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
  EXPECT_FALSE(spy.Only({WM_PAINT}).empty()) << "repainted as closed";
  // The next try, with the data set willing, opens normally.
  cds->BeforeEdit = nullptr;
  key(VK_F4);
  EXPECT_EQ(dialog.Runs, 1);
  EXPECT_EQ(dialog.StateInside, TDataSetState::dsEdit);
  cds->Cancel();
}

// Called directly, DropDown lets the handler's exception escape but still leaves the edit closed.
// Through F4 the exception ends up as one error box instead, and the dialog has run twice in all.
TEST_F(QxDotDot, AHandlerThatRaisesStillClosesTheEdit) {
  TqxDBCustomCombo* c = combo(Style::csDropDownList);
  dialog.Step = [] { throw EDatabaseError(u"對話框失敗"); };
  show(form);
  c->SetFocus();
  pump();
  EXPECT_THROW(c->DropDown(), EDatabaseError);
  EXPECT_FALSE(c->DroppedDown());
  key(VK_F4);
  EXPECT_EQ(errorBoxes(), 1);
  EXPECT_FALSE(c->DroppedDown());
  EXPECT_EQ(dialog.Runs, 2);
}

// ---- Layout ------------------------------------------------------------------------------

TEST_F(QxDotDot, TheButtonSitsByTheBorderReadingOrderAndFrame) {
  // Each case gives the expected host left from the edit width w and button width b, the host's
  // top and height, and the button's top and how much taller it is than its host.
  struct Case {
    const char* name;
    TBorderStyle border;
    bool ctl3D;
    bool rightToLeft;
    bool frame;
    // Expected host left (from the edit's width w, button width b), top,
    // height (from the client height h), and the button's top and height.
    std::function<Integer(Integer w, Integer b)> left;
    Integer top;
    std::function<Integer(Integer h)> height;
    Integer buttonTop;
    Integer buttonGrow;
  };
  // With w 200 and a 17-wide button, the 3-D border puts the host at 179 and the flat border at
  // 183. An enabled frame puts it at 181, starts it at top 2 and makes it 4 shorter than the
  // client height.
  const Case cases[] = {
      {"3-D border", TBorderStyle::bsSingle, true, false, false, [](Integer w, Integer b) { return w - b - 4; }, 0,
       [](Integer h) { return h; }, 0, 0},
      {"flat border", TBorderStyle::bsSingle, false, false, false, [](Integer w, Integer b) { return w - b; }, 0,
       [](Integer h) { return h; }, 0, 0},
      {"no border", TBorderStyle::bsNone, true, false, false, [](Integer w, Integer b) { return w - b; }, 0,
       [](Integer h) { return h; }, -1, 1},
      {"right to left, 3-D", TBorderStyle::bsSingle, true, true, false, [](Integer, Integer) { return 0; }, 0,
       [](Integer h) { return h; }, 0, 0},
      {"right to left, no border", TBorderStyle::bsNone, true, true, false, [](Integer, Integer) { return 1; }, 0,
       [](Integer h) { return h; }, -1, 1},
      // An enabled frame takes the border away: the host moves in by 2.
      {"frame", TBorderStyle::bsSingle, true, false, true, [](Integer w, Integer b) { return w - b - 2; }, 2,
       [](Integer h) { return h - 4; }, -1, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto* c = new TqxDBCustomCombo(form);
    c->SetCtl3D(k.ctl3D);
    c->SetBorderStyle(k.border);
    if (k.rightToLeft) c->SetBiDiMode(TBiDiMode::bdRightToLeft);
    c->Frame()->SetEnabled(k.frame);
    c->SetParent(form);
    c->SetBounds(10, 10, 200, 24);
    show(form);
    // The button is laid out again after showing, so the positions read below follow from the
    // final size and modes.
    c->LayoutButton();
    TWinControl* host = c->BtnControl();
    const Integer b = c->Button()->Width();
    EXPECT_EQ(host->Left(), k.left(c->Width(), b));
    EXPECT_EQ(host->Top(), k.top);
    EXPECT_EQ(host->Width(), b);
    EXPECT_EQ(host->Height(), k.height(c->ClientHeight()));
    EXPECT_EQ(c->Button()->Top(), k.buttonTop);
    EXPECT_EQ(c->Button()->Height(), host->Height() + k.buttonGrow);
    // The text stops short of the button (reading left to right).
    TRect text{};
    // EM_GETRECT returns the edit's formatting rectangle, which must end 2 pixels before the host.
    SendMessageW(c->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    if (!k.rightToLeft && !k.frame) {
      EXPECT_EQ(text.Right, host->Left() - 2);
    }
    EXPECT_EQ(c->GetButtonWidth(), b);
    // The reported button left is one pixel to the left of the host.
    EXPECT_EQ(c->GetButtonLeft(), host->Left() - 1);
    // The check uses the border the edit reports after layout, not the case's border, because an
    // enabled frame takes the border away.
    EXPECT_EQ((GetWindowLong(c->Handle(), GWL_STYLE) & ES_MULTILINE) != 0,
              k.rightToLeft || c->BorderStyle() == TBorderStyle::bsNone);
    c->Free();
  }
}

TEST_F(QxDotDot, ButtonWidthZeroIsTheScrollBarWidthAtLeast15AndHidingTheButtonGivesTheTextItsPlace) {
  TqxDBCustomCombo* c = combo();
  show(form);
  // A button width of 0 means automatic: the system's vertical scroll bar width, but never below
  // 15.
  const Integer automatic = std::max<Integer>(GetSystemMetrics(SM_CXVSCROLL), 15);
  EXPECT_EQ(c->Button()->Width(), automatic);
  EXPECT_GE(c->BtnControl()->Width(), 15);
  c->SetButtonWidth(30);
  EXPECT_EQ(c->Button()->Width(), 30);
  EXPECT_EQ(c->BtnControl()->Width(), 30);
  c->SetButtonWidth(0);
  EXPECT_EQ(c->Button()->Width(), automatic);
  c->SetShowButton(false);
  EXPECT_FALSE(c->ShowButton());
  TRect text{};
  SendMessageW(c->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
  // With the button hidden, the text reaches to 2 pixels before the client edge.
  EXPECT_EQ(text.Right, c->ClientWidth() - 2);
  // Limiting the edit rectangle needs the multiline style, as the borderless and right-to-left
  // layouts above also show.
  c->SetLimitEditRect(true);
  EXPECT_NE(GetWindowLong(c->Handle(), GWL_STYLE) & ES_MULTILINE, 0);
}

// ---- Faces ---------------------------------------------------------------------------------

TEST_F(QxDotDot, EachButtonStyleDrawsItsFaceAndFlatEffectsLoadTheDropDownGlyph) {
  // Each case records whether the idle button shows dark ink and whether the drop-down glyph was
  // loaded into it. Only the flat arrow loads the glyph.
  struct Case {
    const char* name;
    BS style;
    bool flat;
    bool ink;          // dark pixels on the idle button
    bool glyphLoaded;  // "QXDROPDOWN" in the button's glyph
  };
  const Case cases[] = {
      {"arrow", BS::cbsDownArrow, false, true, false},
      {"ellipsis", BS::cbsEllipsis, false, true, false},
      {"flat arrow", BS::cbsDownArrow, true, true, true},
      {"flat ellipsis", BS::cbsEllipsis, true, true, false},
      {"custom without a glyph", BS::cbsCustom, false, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TqxDBCustomCombo* c = combo();
    c->SetButtonStyle(k.style);
    c->ButtonEffects()->SetFlat(k.flat);
    show(form);
    other->SetFocus();
    pump();
    // The focus is moved away first, so the idle face is measured.
    EXPECT_EQ(darkPixels(c, buttonRect(c)) > 0, k.ink);
    EXPECT_EQ(!c->Button()->Glyph()->Empty(), k.glyphLoaded);
    // Only the custom style keeps its glyph as stored data.
    EXPECT_EQ(c->ButtonGlyphIsStored(), k.style == BS::cbsCustom);
    c->Free();
  }
}

TEST_F(QxDotDot, TheDropDownGlyphIsTheSmallBlackTriangle) {
  TqxDBCustomCombo* c = combo();
  c->ButtonEffects()->SetFlat(true);
  c->SetButtonStyle(BS::cbsDownArrow);
  TBitmap* glyph = c->Button()->Glyph();
  ASSERT_EQ(glyph->Width(), 10);
  ASSERT_EQ(glyph->Height(), 8);
  // Rows 3 to 6 (1-based) hold 7, 5, 3 and 1 black pixels centred on column 5.
  for (Integer y = 0; y < 8; ++y)
    for (Integer x = 0; x < 10; ++x) {
      // Rows y = 2 to 5 give half-widths 3, 2, 1 and 0 around x = 4. For example, y = 2 spans x =
      // 1 to 7, and every other row is fully non-black.
      const Integer half = y >= 2 && y <= 5 ? 3 - (y - 2) : -1;
      const bool black = half >= 0 && x >= 4 - half && x <= 4 + half;
      // A black pixel is one whose RGB value is 0.
      EXPECT_EQ(ColorToRGB(glyph->Canvas()->Pixels(x, y)) == 0, black) << x << "," << y;
    }
  // Switching away keeps the loaded glyph.
  c->SetButtonStyle(BS::cbsEllipsis);
  EXPECT_FALSE(c->Button()->Glyph()->Empty());
}

// The flat arrow's face differs between idle and focused, and the idle picture must come back
// unchanged when the focus leaves.
TEST_F(QxDotDot, AFlatArrowShowsItsGlyphWhileIdleAndTheComboFaceWhenFocused) {
  TqxDBCustomCombo* c = combo();
  c->SetButtonStyle(BS::cbsDownArrow);
  c->ButtonEffects()->SetFlat(true);
  show(form);
  other->SetFocus();
  pump();
  const auto idle = picture(c, buttonRect(c));
  c->SetFocus();
  pump();
  const auto focused = picture(c, buttonRect(c));
  EXPECT_NE(idle, focused);
  other->SetFocus();
  pump();
  EXPECT_EQ(picture(c, buttonRect(c)), idle) << "the glyph again once idle";
}

// The system profile is set to version 6.1. The first edit is made before a theme scheme is set,
// so it keeps the classic face; the second is made after, so it takes the themed one.
TEST_F(QxDotDot, OnTheNewerThemedSystemTheButtonTakesTheThemedFace) {
  TSystemProfileGuard profile;
  SystemProfile().MajorVersion = 6;
  SystemProfile().MinorVersion = 1;
  TqxDBCustomCombo* classic = combo();
  show(form);
  classic->SetFocus();
  pump();
  const auto classicFace = picture(classic, buttonRect(classic));
  EXPECT_FALSE(classic->Button()->UseThemedButtonFace());
  SetThemeScheme(TThemeScheme::NormalColor);
  TqxDBCustomCombo* themed = combo(Style::csDropDown, true, 50);
  themed->SetFocus();
  pump();
  EXPECT_TRUE(themed->Button()->UseThemedButtonFace());
  EXPECT_NE(picture(themed, buttonRect(themed)), classicFace);
  // A transparent enabled frame turns the themed face off again.
  themed->Frame()->SetEnabled(true);
  themed->Frame()->SetTransparent(true);
  EXPECT_FALSE(themed->Button()->UseThemedButtonFace()) << "not under a transparent frame";
}

// The edit base asks for this class by name before it draws a list-style
// edit as a themed push button; the real class now answers.
TEST_F(QxDotDot, AListStyleComboTakesTheEditBasesThemedPushButtonFaceHotUnderTheMouse) {
  // The themed push-button face with hot tracking needs the list style and non-flat effects. A
  // typing edit and a flat one both refuse it.
  TSystemProfileGuard profile;
  SetThemeScheme(TThemeScheme::NormalColor);
  SystemProfile().MajorVersion = 6;
  TqxDBCustomCombo* c = combo(Style::csDropDownList);
  c->SetColor(clWhite);
  TqxDBCustomCombo* typing = combo(Style::csDropDown, true, 50);
  TqxDBCustomCombo* flat = combo(Style::csDropDownList, true, 90);
  flat->ButtonEffects()->SetFlat(true);
  show(form);
  other->SetFocus();
  pump();
  EXPECT_TRUE(c->UseThemedButtonHotTrack());
  EXPECT_FALSE(typing->UseThemedButtonHotTrack()) << "text that can be typed into";
  EXPECT_FALSE(flat->UseThemedButtonHotTrack()) << "flat button effects";
  const Integer x = c->ClientWidth() / 3, y = 3;
  const COLORREF normal = pixel(c, x, y);
  // The edit's colour is white, so a sample that is not white shows the push-button face was drawn
  // over it.
  EXPECT_NE(normal, ColorToRGB(clWhite)) << "the push-button face, not the edit's colour";
  // WM_NCPAINT returning 1 shows the border was drawn as part of the button face, which the typing
  // edit does not do.
  EXPECT_EQ(SendMessageW(c->Handle(), WM_NCPAINT, 1, 0), 1) << "its border is the button's too";
  EXPECT_NE(SendMessageW(typing->Handle(), WM_NCPAINT, 1, 0), 1);
  // Moving the mouse over the edit changes the sampled pixel, and moving it to the other control
  // restores it.
  mouseMove(c, {x, 10});
  pump();
  EXPECT_NE(pixel(c, x, y), normal) << "hot under the mouse";
  mouseMove(other, {5, 5});
  pump();
  EXPECT_EQ(pixel(c, x, y), normal);
  // The themed face opens on a click without taking the focus first.
  clickAt(c, {x, 10});
  EXPECT_EQ(dialog.Runs, 1);
}

// With FERROWICK_SHOT_DIR set: the button edit in its three button styles,
// plain and flat, one focused and one list-style, classic and themed, for a
// person to look at.
TEST_F(QxDotDot, PicturesOfTheButtonEdits) {
  // Without the directory variable, the pictures are skipped instead of written.
  const char* dir = std::getenv("FERROWICK_SHOT_DIR");
  if (!dir) GTEST_SKIP() << "FERROWICK_SHOT_DIR not set";
  TSystemProfileGuard profile;
  SystemProfile().MajorVersion = 6;
  SystemProfile().MinorVersion = 1;
  const BS styles[] = {BS::cbsEllipsis, BS::cbsDownArrow, BS::cbsCustom};
  // The custom glyph is a 9×9 white square with a navy 5×5 square at 2 to 6.
  TBitmap custom;
  custom.SetSize(9, 9);
  custom.Canvas()->Brush()->SetColor(clWhite);
  custom.Canvas()->FillRect(TRect{0, 0, 9, 9});
  custom.Canvas()->Brush()->SetColor(clNavy);
  custom.Canvas()->FillRect(TRect{2, 2, 7, 7});
  for (const bool themed : {false, true}) {
    if (themed) SetThemeScheme(TThemeScheme::NormalColor);
    form->SetBounds(0, 0, 460, 200);
    other->SetTop(120);
    std::vector<TqxDBCustomCombo*> made;
    TqxDBCustomCombo* focused = nullptr;
    for (Integer s = 0; s < 3; ++s)
      for (Integer flat = 0; flat < 2; ++flat) {
        // The six edits form a grid: rows 32 pixels apart per style, and columns 220 apart for
        // plain and flat. Only the flat arrow is list-style.
        TqxDBCustomCombo* c = combo(s == 1 && flat ? Style::csDropDownList : Style::csDropDown, true, 10 + s * 32);
        c->SetLeft(10 + flat * 220);
        c->SetReadOnly(false);
        c->SetText(flat ? u"廠商" : u"客戶名稱");
        c->SetButtonStyle(styles[s]);
        if (styles[s] == BS::cbsCustom) c->SetButtonGlyph(&custom);
        c->ButtonEffects()->SetFlat(flat != 0);
        if (s == 0 && flat == 0) focused = c;
        made.push_back(c);
      }
    show(form);
    focused->SetFocus();
    pump();
    // One picture per pass, named classic or themed, goes into the given directory.
    const std::string name = std::string("qx-buttonedit-") + (themed ? "themed" : "classic");
    EXPECT_TRUE(screenshot(form, String(Utf8ToString(std::string(dir) + "/" + name + ".png"))));
    for (auto* c : made) c->Free();
  }
}

// ---- Registration ----------------------------------------------------------------------------

class TComboForm : public TForm {
  // A form class registered by name, so the layout's TComboForm object can be read into it.
  DECLARE_CLASS(TComboForm, TForm)
 public:
  explicit TComboForm(TComponent* o) : TForm(o) {}
};
IMPLEMENT_CLASS(TComboForm, TForm)

const char kComboLayout[] = R"(object ComboForm: TComboForm
  ClientWidth = 300
  ClientHeight = 120
  object DataSource1: TDataSource
  end
  object Combo1: TqxDBCustomCombo
    Left = 10
    Top = 10
    Width = 200
    Height = 24
    DataSource = DataSource1
    DataField = 'CORP_NAME'
    BorderStyle = bsNone
    Ctl3D = False
    ButtonEffects.Flat = True
    Frame.Enabled = True
    DisableThemes = True
  end
end
)";

// The layout text sets only published names. After reading, the button width must already be the
// automatic one.
TEST_F(QxDotDot, ALayoutPlacesTheButtonEditThroughItsFewPublishedNames) {
  ASSERT_NE(GetClass(u"TqxDBCustomCombo"), nullptr);
  RegisterClass(TComboForm::StaticClass());
  auto* f = new TComboForm(Application);
  ReadLayout(f, kComboLayout, u"ComboForm.layout");
  auto* c = DynCast<TqxDBCustomCombo>(f->FindComponent(u"Combo1"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->DataSource(), f->FindComponent(u"DataSource1"));
  EXPECT_EQ(StringToUtf8(c->DataField()), "CORP_NAME");
  EXPECT_EQ(c->BorderStyle(), TBorderStyle::bsNone);
  EXPECT_FALSE(c->Ctl3D());
  EXPECT_TRUE(c->ButtonEffects()->Flat());
  EXPECT_TRUE(c->Frame()->Enabled());
  EXPECT_TRUE(c->DisableThemes());
  EXPECT_EQ(c->Button()->Width(), std::max<Integer>(GetSystemMetrics(SM_CXVSCROLL), 15)) << "Loaded";
  // Read by name elsewhere: the effects, the frame, the binding.
  EXPECT_EQ(TqxButtonEffects::Get(c), c->ButtonEffects());
  for (const char16_t* name : {u"DataSource", u"DataField", u"ReadOnly", u"Ctl3D", u"BorderStyle", u"Frame",
                               u"ButtonEffects", u"DisableThemes"})
    EXPECT_TRUE(IsPublishedProp(c, name)) << StringToUtf8(name);
  // The rest stays public only.
  for (const char16_t* name : {u"Style", u"ButtonStyle", u"OnCustomDlg", u"AutoEnableEdit", u"ButtonWidth"})
    EXPECT_FALSE(IsPublishedProp(c, name)) << StringToUtf8(name);
  f->Free();
}

// A button host built for a plain edit raises EInvalidCast. The combo's own host reports the
// combo, seen through its button-edit interface, as its edit.
TEST_F(QxDotDot, AButtonHostMadeForAnythingButAButtonEditRaises) {
  auto* plain = new TEdit(form);
  EXPECT_THROW(qxedits::TBtnWinControl{plain}, EInvalidCast);
  TqxDBCustomCombo* c = combo();
  EXPECT_EQ(c->BtnControl()->EditControl(), static_cast<qxedits::IqxButtonEdit*>(c));
}

}  // namespace
