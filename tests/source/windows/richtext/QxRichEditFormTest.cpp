// The editor window as Execute shows it: what each set of options (and
// read-only text) shows, the tool bars closing the gaps of hidden buttons,
// the caller's user buttons lent and given back, raised buttons, hints and
// menu captions from the language settings, the layout of the bars and the
// rich edit, "Error in resize", and the owner-drawn colour menu.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

#include "platform/graphics/Gdi.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/MenuApi.h"
#include "source/windows/edits/Qxdbcomb.h"
#include "source/windows/foundation/Qxintl.h"
#include "tests/source/windows/richtext/QxRichEditorSupport.h"

namespace {

using O = TqxRichEditOption;

// Does nothing when called; assigning it as OnSpellCheck is what gives a case a spell checker. The
// second options case shows that without a handler Tools1, Spelling1 and SpellButton are hidden.
struct SpellHandler : TObject {
  void Spell(TObject*) {}
};

// Adds to the editor fixture a snapshot of which named parts are visible, and one spell handler
// that every case can point OnSpellCheck at.
class QxRichEditForm : public QxRichEditorFixture {
 protected:
  // The parts whose visibility the options decide, by name.
  static std::map<std::string, bool> shown(TqxRichEditForm* F) {
    // Each listed name must be found on the window. A menu item or a control records its own
    // Visible; a name whose component is neither gets no entry.
    std::map<std::string, bool> v;
    for (const char16_t* name : {u"Load1",       u"SaveAs1",       u"SaveExit1",     u"FileSep1",
                                 u"Print1",      u"PrintButton",   u"PrintPreview1", u"PrintPreviewButton",
                                 u"PageSetup1",  u"FileSep2",      u"Tools1",        u"Spelling1",
                                 u"SpellButton", u"JustifyButton", u"Insert1",       u"InsertObject1",
                                 u"Format1",     u"View1",         u"NewButton",     u"Toolbar",
                                 u"FormatBar",   u"StatusBar",     u"LoadButton1",   u"SaveAsButton"}) {
      // A missing name fails the test here but the loop goes on, so one wrong name reports every
      // other name as well.
      TComponent* c = F->FindComponent(name);
      EXPECT_NE(c, nullptr) << StringToUtf8(name);
      if (auto* item = DynCast<TMenuItem>(c)) v[StringToUtf8(name)] = item->Visible();
      else if (auto* control = DynCast<TControl>(c)) v[StringToUtf8(name)] = control->Visible();
    }
    // The ruler is not looked up by name. Its visibility is read from the window's RulerPanel
    // field and stored under "Ruler".
    v["Ruler"] = F->RulerPanel->Visible();
    return v;
  }
  // One member is shared by every case: the event built from its address and Spell is what the
  // editor sees as a spell checker.
  SpellHandler spell;
};

TEST_F(QxRichEditForm, EachSetOfOptionsShowsWhatItAllows) {
  // Every option these cases use. Even with all of them, LoadButton1 and SaveAsButton stay hidden,
  // so both appear in each case's Hidden set.
  const TqxRichEditOptions all{
      O::reoShowLoad,          O::reoShowSaveAs,       O::reoShowSaveExit,  O::reoShowPrint,     O::reoShowPrintPreview,
      O::reoShowPageSetup,     O::reoShowFormatBar,    O::reoShowToolBar,   O::reoShowStatusBar, O::reoShowHints,
      O::reoShowRuler,         O::reoShowInsertObject, O::reoCloseOnEscape, O::reoFlatButtons,   O::reoShowSpellCheck,
      O::reoShowMainMenuIcons, O::reoShowJustifyButton};
  // Every name that shown() returns must be visible unless Hidden lists it. Speller decides
  // whether OnSpellCheck is set; NoOle switches OLE off through the OLE options, not through the
  // editor options.
  struct TCase {
    const char* Name;
    TqxRichEditOptions Options;
    bool Speller, ReadOnly, NoOle;
    std::set<std::string> Hidden;
  } const cases[] = {
      {"the defaults",
       qxDefaultRichEditorOptions,
       true,
       false,
       false,
       {"Load1", "SaveAs1", "LoadButton1", "SaveAsButton", "JustifyButton"}},
      {"the defaults without a spell checker",
       qxDefaultRichEditorOptions,
       false,
       false,
       false,
       {"Load1", "SaveAs1", "LoadButton1", "SaveAsButton", "JustifyButton", "Tools1", "Spelling1", "SpellButton"}},
      {"everything", all, true, false, false, {"LoadButton1", "SaveAsButton"}},
      {"read-only text",
       all,
       true,
       true,
       false,
       {"Load1", "SaveAs1", "SaveExit1", "FileSep1", "LoadButton1", "SaveAsButton", "Tools1", "Spelling1",
        "SpellButton", "JustifyButton", "Insert1", "InsertObject1", "Format1", "View1", "NewButton", "Toolbar",
        "FormatBar", "StatusBar", "Ruler"}},
      {"no printing",
       all - TqxRichEditOptions{O::reoShowPrint, O::reoShowPrintPreview, O::reoShowPageSetup},
       true,
       false,
       false,
       {"Print1", "PrintButton", "PrintPreview1", "PrintPreviewButton", "PageSetup1", "FileSep2", "LoadButton1",
        "SaveAsButton"}},
      {"neither load nor save and exit",
       all - TqxRichEditOptions{O::reoShowLoad, O::reoShowSaveExit},
       true,
       false,
       false,
       {"Load1", "SaveExit1", "FileSep1", "LoadButton1", "SaveAsButton"}},
      {"OLE switched off", all, true, false, true, {"Insert1", "InsertObject1", "LoadButton1", "SaveAsButton"}},
      {"no bars",
       all - TqxRichEditOptions{O::reoShowToolBar, O::reoShowFormatBar, O::reoShowStatusBar, O::reoShowRuler},
       true,
       false,
       false,
       {"Toolbar", "FormatBar", "StatusBar", "Ruler", "LoadButton1", "SaveAsButton"}},
  };
  // Each case uses a fresh editor, deleted at the end, so no handler or option carries over from
  // the case before.
  for (const TCase& c : cases) {
    auto* e = editor();
    e->SetEditorOptions(c.Options);
    e->SetReadOnly(c.ReadOnly);
    if (c.Speller) e->OnSpellCheck = TNotifyEvent(&spell, &SpellHandler::Spell);
    if (c.NoOle) e->SetOleOptions({TqxRichEditOleOption::reoDisableOLE});
    std::map<std::string, bool> seen;
    std::map<std::string, bool> checked;
    bool escapeOption = false;
    // The callback runs while Execute has the window open. It copies what it needs into locals,
    // then closes with mrCancel so that execute returns and the checks below can run.
    execute(e, {[&](TqxRichEditForm* f) {
              seen = shown(f);
              checked = {{"Toolbar", f->Toolbar1->Checked()},
                         {"FormatBar", f->FormatBar1->Checked()},
                         {"StatusBar", f->StatusBar1->Checked()},
                         {"Ruler", f->Ruler1->Checked()}};
              // Read back from the window's rich edit to show that hiding parts for read-only text
              // or missing features leaves the other options, such as closing on Escape, in place.
              escapeOption = f->RichEdit1->EditorOptions().Contains(O::reoCloseOnEscape);
              close(f, mrCancel);
            }});
    // count gives 0 or 1, so a name absent from Hidden must be visible and a listed one must not.
    for (const auto& [name, visible] : seen) EXPECT_EQ(visible, !c.Hidden.count(name)) << c.Name << ": " << name;
    // seen[bar] finds an entry for all four bars, because shown() records Toolbar, FormatBar and
    // StatusBar by name and adds Ruler itself.
    for (const auto& [bar, on] : checked) EXPECT_EQ(on, seen[bar]) << c.Name << ": the View item of " << bar;
    EXPECT_EQ(escapeOption, c.Options.Contains(O::reoCloseOnEscape)) << c.Name << ": other options stay";
    delete e;
  }
}

// When print or preview buttons are hidden, every later button and bevel on the tool bar moves
// left by the space they took up.
TEST_F(QxRichEditForm, HiddenButtonsLeaveNoGapOnTheBars) {
  struct TCase {
    const char* Name;
    TqxRichEditOptions Removed;
    bool Speller;
    // The shifts add up: without print, find moves 90 → 67 (23); without preview, 90 → 61 (29);
    // without both, 90 − 23 − 29 = 38. A missing spell button does not move find.
    Integer Find;  // where the find button lands (the design has 90)
  } const cases[] = {
      {"every button", {}, true, 90},
      {"no print button", {O::reoShowPrint}, true, 67},
      {"no preview button", {O::reoShowPrintPreview}, true, 61},
      {"neither", {O::reoShowPrint, O::reoShowPrintPreview}, true, 38},
      {"neither, no spell button", {O::reoShowPrint, O::reoShowPrintPreview}, false, 38},
  };
  for (const TCase& c : cases) {
    auto* e = editor();
    e->SetEditorOptions(qxDefaultRichEditorOptions - c.Removed);
    if (c.Speller) e->OnSpellCheck = TNotifyEvent(&spell, &SpellHandler::Spell);
    execute(
        e, {[&](TqxRichEditForm* f) {
          // A control's right edge; the buttons in each group touch, so each one's Left is the
          // right edge of the one before it.
          auto right = [](TControl* b) { return b->Left() + b->Width(); };
          EXPECT_EQ(f->FindButton->Left(), c.Find) << c.Name;
          // Find sits 5 past Bevel1 in every case, even when Bevel1 itself is hidden because
          // preview is off.
          EXPECT_EQ(f->FindButton->Left(), f->Bevel1->Left() + 5) << c.Name;
          EXPECT_EQ(f->Bevel1->Visible(), !c.Removed.Contains(O::reoShowPrintPreview)) << c.Name;
          if (f->PrintPreviewButton->Visible()) {
            // Preview follows the print button, or starts at 36 when print is hidden.
            EXPECT_EQ(f->PrintPreviewButton->Left(), f->PrintButton->Visible() ? right(f->PrintButton) : 36) << c.Name;
          }
          // The spell button is placed after find even when it is hidden. The bevel after it then
          // skips it: 3 past the spell button with a speller, 3 past find without one.
          EXPECT_EQ(f->SpellButton->Left(), right(f->FindButton)) << c.Name;
          EXPECT_EQ(f->ToolbarBevel1->Left(), (c.Speller ? right(f->SpellButton) : right(f->FindButton)) + 3) << c.Name;
          EXPECT_EQ(f->CutButton->Left(), f->ToolbarBevel1->Left() + 5) << c.Name;
          EXPECT_EQ(f->CopyButton->Left(), right(f->CutButton)) << c.Name;
          EXPECT_EQ(f->PasteButton->Left(), right(f->CopyButton)) << c.Name;
          EXPECT_EQ(f->Bevel2->Left(), right(f->PasteButton) + 3) << c.Name;
          EXPECT_EQ(f->UndoButton->Left(), f->Bevel2->Left() + 5) << c.Name;
          EXPECT_EQ(f->RedoButton->Left(), right(f->UndoButton)) << c.Name;
          // The same rule holds down the bar: each bevel sits 3 past the last button, each group
          // starts 5 past its bevel, and the buttons within a group touch.
          EXPECT_EQ(f->UserButtonBevel->Left(), right(f->RedoButton) + 3) << c.Name;
          // The justify button is hidden by the defaults: the bullets take its place.
          EXPECT_FALSE(f->JustifyButton->Visible());
          // The format bar is checked at fixed places: the bevel at 485, then buttons 5 past it
          // and 24 apart (490, 514, 538).
          EXPECT_EQ(f->Bevel4->Left(), 485);
          EXPECT_EQ(f->BulletButton->Left(), 490);
          EXPECT_EQ(f->NumberingButton->Left(), 514);
          EXPECT_EQ(f->HighlightButton->Left(), 538);
          close(f, mrCancel);
        }});
    delete e;
  }
}

// The caller's user buttons sit on the tool bar while the window is open
// and go back to their parent, hidden, when it closes; without flat
// buttons the bars grow, their buttons move down and are raised, and their
// bevels go.
TEST_F(QxRichEditForm, UserButtonsAreLentToTheToolbarAndRaisedButtonsLoseTheirBevels) {
  // The panel, owned by the form, is the user buttons' parent before Execute and again after it.
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(0, 100, 200, 40);
  // Each button is owned by the form and sits on the panel, 30 high. Lent to the tool bar, it
  // takes the undo button's top and height instead.
  auto button = [&](Integer Width) {
    auto* b = new TSpeedButton(form);
    b->SetParent(panel);
    b->SetBounds(0, 0, Width, 30);
    return b;
  };
  TSpeedButton* first = button(40);
  TSpeedButton* second = button(50);
  struct TCase {
    const char* Name;
    bool First, Second, Flat;
  } const cases[] = {
      {"both, flat", true, true, true},
      {"the second alone stands where the first would", false, true, true},
      {"the first, raised", true, false, false},
  };
  for (const TCase& c : cases) {
    auto* e = editor();
    // A null slot lends nothing. In the second case the second button alone starts where the first
    // would have.
    e->SetUserSpeedButton1(c.First ? first : nullptr);
    e->SetUserSpeedButton2(c.Second ? second : nullptr);
    TqxRichEditOptions options = qxDefaultRichEditorOptions;
    if (!c.Flat) options -= O::reoFlatButtons;
    e->SetEditorOptions(options);
    execute(e, {[&](TqxRichEditForm* f) {
              TSpeedButton* undo = f->UndoButton;
              // The first lent button starts 32 past the undo button's right edge. The second
              // follows the first's width, for example lent + 40 when both are used.
              const Integer lent = undo->Left() + undo->Width() + 32;
              // The bevel before the user buttons is only required when buttons are flat; for
              // raised buttons its visibility is not checked here.
              EXPECT_TRUE(f->UserButtonBevel->Visible() || !c.Flat) << c.Name;
              for (auto [b, used, left] : {std::tuple{first, c.First, lent},
                                           std::tuple{second, c.Second, c.First ? lent + first->Width() : lent}}) {
                // Only the slots this case filled are checked on the tool bar.
                if (!used) continue;
                EXPECT_EQ(b->Parent(), f->Toolbar) << c.Name;
                EXPECT_TRUE(b->Visible()) << c.Name;
                EXPECT_EQ(b->Left(), left) << c.Name;
                EXPECT_EQ(b->Top(), undo->Top()) << c.Name;
                EXPECT_EQ(b->Height(), undo->Height()) << c.Name;
                EXPECT_EQ(b->Flat(), c.Flat) << c.Name;
              }
              // Raised buttons make both bars 28 high instead of 24 and 26, and move the undo
              // button from top 1 to 3 and the bold button from 2 to 3.
              EXPECT_EQ(f->Toolbar->Height(), c.Flat ? 24 : 28) << c.Name;
              EXPECT_EQ(f->FormatBar->Height(), c.Flat ? 26 : 28) << c.Name;
              EXPECT_EQ(undo->Top(), c.Flat ? 1 : 3) << c.Name;
              EXPECT_EQ(f->BoldButton->Top(), c.Flat ? 2 : 3) << c.Name;
              EXPECT_EQ(f->BoldButton->Flat(), c.Flat) << c.Name;
              EXPECT_EQ(f->Bevel2->Visible(), c.Flat) << c.Name;
              EXPECT_EQ(f->Bevel3->Visible(), c.Flat) << c.Name;
              close(f, mrCancel);
            }});
    // After the window closes, both buttons are back on the panel. The expression only requires
    // the buttons this case lent to be hidden; an unused one may be either.
    for (TSpeedButton* b : {first, second}) {
      EXPECT_EQ(b->Parent(), panel) << c.Name;
      EXPECT_FALSE(b->Visible() && (b == first ? c.First : c.Second)) << c.Name << ": given back hidden";
    }
    // The slots are cleared before the editor is deleted; the buttons belong to the form and
    // outlive the editor.
    e->SetUserSpeedButton1(nullptr);
    e->SetUserSpeedButton2(nullptr);
    delete e;
  }
}

// The texts go into the global language settings once, before the loop, so they apply to both
// cases.
TEST_F(QxRichEditForm, HintsAndMenuCaptionsComeFromTheLanguageSettings) {
  TqxDBRichEditIntl* texts = qxGlobalIntl->RichEdit();
  texts->SetBoldButtonHint(u"粗體 | 把選取的文字變粗");
  // Empty strings mean "use the default": the Redo item and button keep their usual caption and
  // hint, as do the Ruler and Insert captions set empty below.
  texts->SetRedoButtonHint(u"");
  texts->SetSaveExitHint(u"存檔離開 | 存檔並離開");
  TqxRichEditMenuLabels* labels = texts->MenuLabels();
  labels->SetFileCaption(u"檔案(&F)");
  labels->SetRedoCaption(u"");
  labels->SetRulerCaption(u"");
  labels->SetInsertCaption(u"");
  labels->SetPrintPreviewCaption(u"預覽(&V)");
  struct TCase {
    const char* Name;
    bool Hints;
  } const cases[] = {{"with hints", true}, {"without hints", false}};
  for (const TCase& c : cases) {
    auto* e = editor();
    TqxRichEditOptions options = qxDefaultRichEditorOptions;
    if (!c.Hints) options -= O::reoShowHints;
    e->SetEditorOptions(options);
    const TNotifyEvent before = Application->OnHint;
    execute(e, {[&](TqxRichEditForm* f) {
              EXPECT_EQ(f->File1->Caption(), u"檔案(&F)") << c.Name;
              EXPECT_EQ(f->Redo1->Caption(), u"&Redo") << c.Name << ": empty means the default";
              EXPECT_EQ(f->Ruler1->Caption(), u"&Ruler") << c.Name;
              EXPECT_EQ(f->Insert1->Caption(), u"&Insert") << c.Name;
              EXPECT_EQ(f->PrintPreview1->Caption(), u"預覽(&V)") << c.Name;
              EXPECT_EQ(f->Edit1->Caption(), u"&Edit") << c.Name;
              EXPECT_EQ(f->Spelling1->Caption(), u"Check &Spelling") << c.Name;
              EXPECT_EQ(f->BoldButton->ShowHint(), c.Hints) << c.Name;
              EXPECT_EQ(f->FontNameCombo->ShowHint(), c.Hints) << c.Name;
              if (c.Hints) {
                EXPECT_EQ(f->BoldButton->Hint(), u"粗體 | 把選取的文字變粗");
                EXPECT_EQ(f->RedoButton->Hint(), u"Redo | Reverses the last undo action");
                EXPECT_EQ(f->SaveExit1->Hint(), u"存檔離開 | 存檔並離開");
                // Menu items without a text of their own share the hint of the matching button.
                EXPECT_EQ(f->Cut1->Hint(), f->CutButton->Hint());
                EXPECT_EQ(f->BulletStyle1->Hint(), f->BulletButton->Hint());
              }
              // The application's hint reaches the status bar only with hints.
              f->StatusBar->Panels()->Items(0)->SetText(u"");
              // Setting the application hint only reaches status panel 0 when hints are on;
              // without them the panel stays empty after being cleared.
              Application->SetHint(u"把選取的文字變粗");
              EXPECT_EQ(f->StatusBar->Panels()->Items(0)->Text(), c.Hints ? u"把選取的文字變粗" : u"") << c.Name;
              close(f, mrCancel);
            }});
    EXPECT_TRUE(Application->OnHint == before) << c.Name << ": the application's handler is back";
    delete e;
  }
}

// The rich edit takes whatever height the visible bars leave. The View items hide and show the
// bars, and widths follow the window.
TEST_F(QxRichEditForm, TheRichEditFillsWhatTheBarsLeaveAndFollowsTheViewItems) {
  auto* e = editor();
  execute(e, {[&](TqxRichEditForm* f) {
            // Twice the sizing-frame width. The rich edit, ruler and status bar are each the
            // window's width minus this.
            const Integer frame = 2 * GetSystemMetrics(SM_CXSIZEFRAME);
            struct TCase {
              const char* Name;
              TMenuItem* Toggled;
              Integer Top;  // the rich edit's top
              bool Status;
            } const cases[] = {
                {"as shown", nullptr, 24 + 2 + 26 + 2 + 25 + 2, true},
                {"no toolbar", f->Toolbar1, 26 + 2 + 25 + 2, true},
                {"no format bar either", f->FormatBar1, 25 + 2, true},
                {"no ruler either", f->Ruler1, 0, true},
                {"no status bar either", f->StatusBar1, 0, false},
                {"everything back", nullptr, 24 + 2 + 26 + 2 + 25 + 2, true},
            };
            for (const TCase& c : cases) {
              if (c.Toggled) {
                c.Toggled->Click();
              } else if (std::string(c.Name) == "everything back") {
                for (TMenuItem* item : {f->Toolbar1, f->FormatBar1, f->Ruler1, f->StatusBar1}) item->Click();
              }
              // Lets queued messages run, so the layout that follows a click is done before
              // anything is measured.
              pump();
              TqxDBRichEdit* r = f->RichEdit1;
              EXPECT_EQ(r->Top(), c.Top) << c.Name;
              EXPECT_EQ(r->Width(), f->Width() - frame) << c.Name;
              // The rich edit ends where the status bar starts, 19 above the client bottom, or at
              // the bottom itself with no status bar.
              EXPECT_EQ(r->Top() + r->Height(), f->ClientHeight() - (c.Status ? 19 : 0)) << c.Name;
              EXPECT_EQ(f->StatusBar->Visible(), c.Status) << c.Name;
              if (c.Status) {
                EXPECT_EQ(f->StatusBar->Top(), r->Top() + r->Height()) << c.Name;
                EXPECT_EQ(f->StatusBar->Width(), r->Width()) << c.Name;
                // The hint panel takes the window's width less 90 and the frame, leaving 90 for
                // the other panels.
                EXPECT_EQ(f->StatusBar->Panels()->Items(0)->Width(), f->Width() - 90 - frame) << c.Name;
              }
              if (f->RulerPanel->Visible()) {
                // The ruler panel sits 25 above the rich edit and its bevel 27. Its ruler
                // rectangle is inset 6 at each side and runs from 4 to 21.
                EXPECT_EQ(f->RulerPanel->Top(), c.Top - 25) << c.Name;
                EXPECT_EQ(f->RulerBevel->Top(), c.Top - 27) << c.Name;
                EXPECT_EQ(f->RulerPanel->Width(), f->Width() - frame) << c.Name;
                EXPECT_EQ(f->RulerPanel->RulerRect, TRect(6, 4, f->RulerPanel->Width() - 6, 21)) << c.Name;
              }
              EXPECT_EQ(f->Toolbar1->Checked(), f->Toolbar->Visible()) << c.Name;
              EXPECT_EQ(f->FormatBar1->Checked(), f->FormatBar->Visible()) << c.Name;
              EXPECT_EQ(f->Toolbar->Visible(), f->ToolBarBevel->Visible()) << c.Name;
              EXPECT_EQ(f->FormatBar->Visible(), f->FormatBarBevel->Visible()) << c.Name;
              // Painting of the rich edit must be on again after every layout.
              EXPECT_FALSE(richtest::Opened(r)->SkipPaint) << c.Name;
            }
            // A wider window: the rich edit, the ruler and the status bar follow.
            f->SetWidth(f->Width() + 100);
            pump();
            // After widening by 100, the rich edit, ruler and status bar all follow the new width.
            EXPECT_EQ(f->RichEdit1->Width(), f->Width() - frame);
            EXPECT_EQ(f->RulerPanel->Width(), f->Width() - frame);
            EXPECT_EQ(f->StatusBar->Width(), f->Width() - frame);
            close(f, mrCancel);
          }});
}

TEST_F(QxRichEditForm, AFailingLayoutStepShowsErrorInResizeWithPaintingOnAgain) {
  auto* e = editor();
  execute(e, {[&](TqxRichEditForm* f) {
            // Counts dialogs from here, so exactly one new message must come from this layout.
            const size_t before = dialogLog().size();
            // Without its panels the status bar cannot take the hint panel's width.
            f->StatusBar->Panels()->Clear();
            // Called directly. The failing step must surface as the "Error in resize" message, not
            // as an exception out of this call, and must leave painting on.
            f->LayoutWindow();
            ASSERT_EQ(dialogLog().size(), before + 1);
            EXPECT_EQ(dialogLog().back().Text, u"Error in resize");
            EXPECT_FALSE(richtest::Opened(f->RichEdit1)->SkipPaint);
            close(f, mrCancel);
          }});
}

// The colour items are drawn by the window: measured in the menu font,
// each a swatch of its colour (the Tag) before its caption, the selected
// one in the highlight colours with a black outline.
TEST_F(QxRichEditForm, TheColourMenuIsMeasuredAndDrawnByTheWindow) {
  auto* e = editor();
  // This text colour becomes the Tag of the Automatic item.
  e->Font()->SetColor(clMaroon);
  execute(
      e, {[&](TqxRichEditForm* f) {
        TMenuItem* items = f->PopupMenu1->Items();
        // Seventeen colour items. Item 9 is Red, whose Tag 0x0000FF is pure red because a TColor
        // keeps red in its low byte; item 16 is Automatic.
        ASSERT_EQ(items->Count(), 17);
        TMenuItem* red = items->Items(9);
        TMenuItem* automatic = items->Items(16);
        EXPECT_EQ(red->Caption(), u"Red");
        EXPECT_EQ(red->Tag(), 0x0000FF);
        EXPECT_EQ(automatic->Caption(), u"Automatic");
        EXPECT_EQ(automatic->Tag(), static_cast<NativeInt>(clMaroon)) << "the text's colour";
        for (Integer i = 0; i < items->Count(); ++i) {
          // Every colour item must be owner-drawn and share one click handler on the window.
          EXPECT_TRUE(GetMenuState(f->PopupMenu1->Handle(), items->Items(i)->Command(), MF_BYCOMMAND) & MF_OWNERDRAW)
              << i;
          EXPECT_TRUE(items->Items(i)->OnClick == TNotifyEvent(f, &TqxRichEditForm::ColorItemClick)) << i;
        }
        // Measuring: the caption in the menu font, 2 higher and 45 wider.
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof(metrics);
        ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0));
        HDC screen = GetDC(0);
        HFONT font = CreateFontIndirectW(&metrics.lfMenuFont);
        HGDIOBJ old = SelectObject(screen, font);
        SIZE size{};
        GetTextExtentPoint32W(screen, u"Automatic", 9, &size);
        SelectObject(screen, old);
        DeleteObject(font);
        ReleaseDC(0, screen);
        MEASUREITEMSTRUCT m{};
        m.CtlType = ODT_MENU;
        m.itemData = reinterpret_cast<ULONG_PTR>(automatic);
        // TRUE shows the window handled the message itself.
        EXPECT_EQ(f->Perform(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&m)), TRUE);
        EXPECT_EQ(static_cast<Integer>(m.itemHeight), size.cy + 2);
        EXPECT_EQ(static_cast<Integer>(m.itemWidth), size.cx + 45);
        // Drawing, unselected and selected, into a bitmap.
        struct TCase {
          const char* Name;
          UINT State;
          TColor Back, Outline;
        } const cases[] = {{"unselected", 0, clBtnFace, clWindowText},
                           {"selected", ODS_SELECTED, clHighlight, clBlack}};
        for (const TCase& c : cases) {
          // A fresh 120×20 bitmap for each case, freed when the iteration ends.
          TFreePtr<TBitmap> page(new TBitmap);
          page->SetSize(120, 20);
          DRAWITEMSTRUCT d{};
          d.CtlType = ODT_MENU;
          d.itemState = c.State;
          d.hDC = page->Canvas()->Handle();
          d.rcItem = RECT{0, 0, 120, 20};
          d.itemData = reinterpret_cast<ULONG_PTR>(red);
          EXPECT_EQ(f->Perform(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&d)), TRUE) << c.Name;
          // Sample points: (1,1) is background, (20,10) is inside the red swatch, (3,10) is on its
          // outline, and (20,1) is background above the swatch.
          EXPECT_EQ(GetPixel(d.hDC, 1, 1), ColorToRGB(c.Back)) << c.Name << ": the background";
          EXPECT_EQ(GetPixel(d.hDC, 20, 10), RGB(255, 0, 0)) << c.Name << ": the swatch";
          EXPECT_EQ(GetPixel(d.hDC, 3, 10), ColorToRGB(c.Outline)) << c.Name << ": its outline";
          EXPECT_EQ(GetPixel(d.hDC, 20, 1), ColorToRGB(c.Back)) << c.Name << ": 2 pixels above the swatch";
          bool caption = false;
          // Any pixel from column 47 onward that differs from the background shows the caption was
          // drawn to the right of the swatch.
          for (Integer x = 47; x < 120 && !caption; ++x)
            for (Integer y = 0; y < 20 && !caption; ++y) caption = GetPixel(d.hDC, x, y) != ColorToRGB(c.Back);
          EXPECT_TRUE(caption) << c.Name << ": the caption right of the swatch";
        }
        // Items of other menus are not the window's to draw.
        MEASUREITEMSTRUCT other{};
        other.CtlType = ODT_MENU;
        other.itemData = reinterpret_cast<ULONG_PTR>(f->Load1);
        f->Perform(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&other));
        EXPECT_EQ(other.itemWidth, 0u);
        close(f, mrCancel);
      }});
}

}  // namespace
