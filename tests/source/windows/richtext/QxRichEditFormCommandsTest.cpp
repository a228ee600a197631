// The editor window's commands, driven inside the window that Execute
// shows: keys and clicks through the input path, menu items chosen as the
// menu bar chooses them (their command posted to the menus' window), message
// boxes and file dialogs answered by script.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/FileUtils.h"
#include "platform/graphics/GdiText.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Printers.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/MenuApi.h"
#include "platform/ui/Menus.h"
#include "source/windows/edits/Qxdbcomb.h"
#include "source/windows/foundation/qxTrackIcon.h"
#include "source/windows/richtext/qxrchdlg.h"
#include "source/windows/richtext/qxrich.h"
#include "tests/source/windows/richtext/QxRichEditorSupport.h"
#include "tests/support/TempFolder.h"

namespace {

using Option = TqxRichEditOption;

// A printer of the test's own on the recording output, given back on every
// path.
struct TRecordingPrinter {
  // Members are built in declaration order, so this printer exists before the next member hands it
  // to SetPrinter; from then on it stays installed until the destructor takes it back and deletes
  // it.
  TPrinter* printer = new TPrinter();
  // Owns the printer that was installed before, as SetPrinter returns it, so the destructor can
  // put it back.
  std::unique_ptr<TPrinter> previous{SetPrinter(printer)};
  // The output is switched to recording only once both members are set, so everything the test
  // prints goes to the test's own printer.
  TRecordingPrinter() { SetPrinterOutput(u"recording"); }
  // The output is cleared first, then the earlier printer is reinstated, and what SetPrinter hands
  // back is deleted; on this path that is the printer created above.
  ~TRecordingPrinter() {
    SetPrinterOutput(String());
    delete SetPrinter(previous.release());
  }
  // A copy would reinstate and delete the same printers a second time, so copying and assignment
  // are removed.
  TRecordingPrinter(const TRecordingPrinter&) = delete;
  TRecordingPrinter& operator=(const TRecordingPrinter&) = delete;
};

// Every helper here except edit acts on ed, so it may only be called from inside a step that
// runEditor is running.
class QxRichEditFormCommandsTest : public QxRichEditorFixture {
 protected:
  // Only meaningful inside a step: each step sets it to the window that execute passes in just
  // before the step body runs.
  TqxRichEditForm* ed = nullptr;  // the open editor window during a step

  // Execute on E with the steps run, one each time a loop waits, inside the
  // window (or a menu or list it opened); true when it closed with OK.
  bool runEditor(richtest::TOpenRichEdit* E, std::vector<std::function<void()>> steps) {
    // Each step is wrapped so that it takes the current window from execute and stores it in ed
    // before the step body runs.
    std::vector<std::function<void(TqxRichEditForm*)>> run;
    for (auto& s : steps)
      run.push_back([this, s](TqxRichEditForm* f) {
        // This is set before s() so that the step's helpers see the window they are running
        // inside.
        ed = f;
        s();
      });
    // execute runs one wrapped step each time a loop waits, and its result says whether the window
    // closed with OK.
    return execute(E, run);
  }
  // Every test editor starts with the caret at the start of its text, so caret keys and selections
  // count from offset 0.
  richtest::TOpenRichEdit* edit(const String& Text) {
    richtest::TOpenRichEdit* e = editor(Text);
    e->SetSelStart(0);
    return e;
  }
  // What the menu bar does with a chosen item.
  static void choose(TMenuItem* Item) {
    // The command is posted rather than sent, so it runs when the loop next waits, after the step
    // has returned. Notification code 0 and an lParam of 0 mark it as a menu command, which the
    // colour test below shows is the only form a colour item accepts.
    PostMessageW(PopupListWindow(), WM_COMMAND, MAKEWPARAM(Item->Command(), 0), 0);
  }
  // The window is closed through the Exit menu item; in the tests that check it, runEditor then
  // returns false.
  void closeUnchanged() { choose(ed->Exit1); }
  // Ctrl+S is sent through the input path; the tests that check the result expect runEditor to
  // return true after it.
  void saveAndExit() { key('S', {ssCtrl}); }
  TTextAttributes* sel() const { return ed->RichEdit1->SelAttributes(); }
  // The qualified call reads the base class's Text, not any version that the derived editor
  // defines.
  String text() const { return ed->RichEdit1->TCustomRichEdit::Text(); }
  // The combo's drop-down button, at its right edge.
  void clickDropButton(TqxDBComboBox* Combo) { clickAt(Combo, {Combo->Width() - 6, Combo->Height() / 2}); }
  // The log is read as a whole, so the count covers every dialog shown so far in the test,
  // including earlier loop rows. For example, two MessageBox records give 2.
  Integer logged(const String& Kind) {
    Integer n = 0;
    for (const auto& r : dialogLog())
      if (r.Kind == Kind) ++n;
    return n;
  }
};

// ---- Command states ----

// A new document in a rich edit left with the platform's default font is
// in the face the system draws that font with: the window's font list
// holds it (not red), and the default follows a size change without
// going back to the Windows name.
TEST_F(QxRichEditFormCommandsTest, ANewDocumentStartsInAFaceTheFontListHolds) {
  // The name the default font resolves to, looked up on a temporary font that is freed at the end
  // of the statement.
  const String drawn = ResolveFontFamily(std::make_unique<TFont>()->Name());
  auto* e = edit(u"");
  // The window handle is forced into existence, so the default attributes are read from the
  // created control.
  e->HandleNeeded();
  EXPECT_EQ(e->DefAttributes()->Name(), drawn);
  // After a size change the default face must stay the resolved one and take the new size, 10.
  e->Font()->SetSize(10);
  EXPECT_EQ(e->DefAttributes()->Name(), drawn);
  EXPECT_EQ(e->DefAttributes()->Size(), 10);
  std::vector<std::function<void()>> steps;
  steps.push_back([&] {
    // Inside the window, both the selection and the font name combo show the resolved face;
    // clWindowText is the colour the combo uses for a face that its list holds.
    EXPECT_EQ(sel()->Name(), drawn);
    EXPECT_EQ(ed->FontNameCombo->Text(), drawn);
    EXPECT_EQ(ed->FontNameCombo->Font()->Color(), clWindowText) << "listed";
    EXPECT_EQ(ed->FontSizeCombo->Text(), u"10");
    // Typed text followed by one step left puts the caret among the new characters, so the face
    // read next is the face the typing received.
    type(u"新文件");
    key(VK_LEFT);
    EXPECT_EQ(sel()->Name(), drawn);
    closeUnchanged();
  });
  runEditor(e, steps);
}

TEST_F(QxRichEditFormCommandsTest, TheFormatBarFollowsTheSelectedLine) {
  // The rich edit counts each line break as one character, so the lines start at 0, 5, 11 and 19:
  // Bold is 4 characters plus 1 gives 5, Plain adds 5 plus 1 to give 11, and Centred adds 7 plus 1
  // to give 19.
  auto* e = edit(u"Bold\r\nPlain\r\nCentred\r\nJustified");
  e->SetSelStart(0);
  e->SetSelLength(4);
  e->SelAttributes()->SetStyle({TFontStyle::fsBold});
  e->SelAttributes()->SetSize(13);
  // A face the font list does not hold; the rows expect the combo to show it in red.
  e->SelAttributes()->SetName(u"Nowhere Sans");
  e->SetSelStart(5);
  e->SetSelLength(5);
  e->SelAttributes()->SetSize(14);
  e->SetSelStart(11);
  e->Paragraph()->SetAlignment(TAlignment::taCenter);
  e->SetSelStart(19);
  e->SetParaFormat({TqxRichEditParaOption::rpoAlignment}, u"Justify", false, 0);
  e->SetSelStart(0);

  // What the format bar must show for one line. alignment is a pointer to the button member that
  // must be the only one down.
  struct Row {
    bool bold;
    const char16_t* size;
    bool sizeListed;
    bool nameListed;
    TSpeedButton* TqxRichEditForm::*alignment;
  };
  const Row rows[] = {
      {true, u"13", false, false, &TqxRichEditForm::LeftButton},
      {false, u"14", true, true, &TqxRichEditForm::LeftButton},
      {false, nullptr, true, true, &TqxRichEditForm::CenterButton},
      {false, nullptr, true, true, &TqxRichEditForm::JustifyButton},
  };
  std::vector<std::function<void()>> steps;
  // Each line takes two steps: one selects it, the next checks it, so the window can update the
  // format bar between them.
  for (std::size_t line = 0; line < std::size(rows); ++line) {
    steps.push_back([&, line] {
      key(VK_HOME, {ssCtrl});
      for (std::size_t i = 0; i < line; ++i) key(VK_DOWN);
      key(VK_END, {ssShift});
    });
    // The line is captured by value, while rows is captured by reference; rows lives in the test
    // body until runEditor returns.
    steps.push_back([&, line] {
      const Row& row = rows[line];
      SCOPED_TRACE(line);
      EXPECT_EQ(ed->BoldButton->Down(), row.bold);
      if (row.size) {
        EXPECT_EQ(ed->FontSizeCombo->Text(), row.size);
      }
      // The size is listed when the size combo's items contain its text; 13 must be absent and 14
      // present.
      EXPECT_EQ(ed->FontSizeCombo->Items()->IndexOf(ed->FontSizeCombo->Text()) >= 0, row.sizeListed);
      EXPECT_EQ(ed->FontNameCombo->Text(), sel()->Name());
      // A face the list lacks is shown in 0x0000FF, the value the colour test below names Red.
      EXPECT_EQ(ed->FontNameCombo->Font()->Color(), row.nameListed ? clWindowText : static_cast<TColor>(0x0000FF));
      // Exactly one alignment button is down: the one the row names.
      for (auto button : {&TqxRichEditForm::LeftButton, &TqxRichEditForm::CenterButton, &TqxRichEditForm::RightButton,
                          &TqxRichEditForm::JustifyButton})
        EXPECT_EQ((ed->*button)->Down(), button == row.alignment);
    });
  }
  // Back on the first line the unknown face is red until the list drops down.
  steps.push_back([&] { key(VK_HOME, {ssCtrl}); });
  steps.push_back([&] {
    EXPECT_EQ(ed->FontNameCombo->Text(), u"Nowhere Sans");
    EXPECT_EQ(ed->FontNameCombo->Font()->Color(), static_cast<TColor>(0x0000FF));
    clickDropButton(ed->FontNameCombo);
  });
  // Once the list has dropped down, the combo is drawn in clBlack even for the unknown face.
  steps.push_back([&] {
    EXPECT_TRUE(ed->FontNameCombo->DroppedDown());
    EXPECT_EQ(ed->FontNameCombo->Font()->Color(), clBlack);
    // Closing with the list open closes the list too, without an error.
    closeUnchanged();
  });
  // Exit gives a false result here, and the log must show no MessageBox, so neither closing path
  // raised an error.
  EXPECT_FALSE(runEditor(e, steps));
  EXPECT_EQ(logged(u"MessageBox"), 0);
}

TEST_F(QxRichEditFormCommandsTest, CommandsAreEnabledByTextSelectionAndReadOnly) {
  auto* e = edit(u"");
  // A failing ASSERT_NE inside the lambda returns only from the lambda, so later steps still run.
  auto enabled = [&](std::vector<std::pair<const char*, bool>> expected) {
    for (auto& [name, on] : expected) {
      TComponent* c = ed->FindComponent(Utf8ToString(name));
      ASSERT_NE(c, nullptr) << name;
      // A component that is not a menu item is taken to be a control.
      const bool is = DynCast<TMenuItem>(c) ? DynCast<TMenuItem>(c)->Enabled() : DynCast<TControl>(c)->Enabled();
      EXPECT_EQ(is, on) << name;
    }
  };
  EXPECT_TRUE(runEditor(
      e, {[&] {
            // With empty text every editing and search command is off.
            enabled({{"Find1", false},
                     {"FindButton", false},
                     {"SelectAll1", false},
                     {"Replace1", false},
                     {"FindNext1", false},
                     {"Cut1", false},
                     {"CutButton", false},
                     {"Copy1", false},
                     {"Clear1", false},
                     {"Undo1", false},
                     {"UndoButton", false},
                     {"Redo1", false}});
            type(u"abc");
          },
          [&] {
            // Text without a selection turns search and undo on, while cut and copy stay off until
            // Ctrl+A selects something.
            enabled({{"Find1", true},
                     {"FindButton", true},
                     {"SelectAll1", true},
                     {"Replace1", true},
                     {"Cut1", false},
                     {"Copy1", false},
                     {"Undo1", true},
                     {"UndoButton", true}});
            key('A', {ssCtrl});
          },
          [&] {
            enabled({{"Cut1", true}, {"CutButton", true}, {"Clear1", true}, {"Copy1", true}, {"CopyButton", true}});
            // Read-only: what changes the text goes, copying stays.
            ed->RichEdit1->SetReadOnly(true);
            // The Edit menu item is clicked, as opening the menu would, so its items are evaluated
            // again for the new read-only state before they are checked.
            ed->Edit1->Click();
            enabled({{"Cut1", false},
                     {"CutButton", false},
                     {"Clear1", false},
                     {"Paste1", false},
                     {"PasteButton", false},
                     {"Replace1", false},
                     {"Copy1", true},
                     {"Find1", true}});
            // Read-only is undone before Ctrl+S so that Save and Exit ends with OK, which the
            // EXPECT_TRUE above requires.
            ed->RichEdit1->SetReadOnly(false);
            saveAndExit();
          }}));
}

// ---- Formatting ----

TEST_F(QxRichEditFormCommandsTest, ControlBItalicAndUnderlineKeysToggleTheirStyleAndButton) {
  struct Row {
    Word vk;
    TFontStyle style;
    TSpeedButton* TqxRichEditForm::*button;
  };
  const Row rows[] = {{'B', TFontStyle::fsBold, &TqxRichEditForm::BoldButton},
                      {'I', TFontStyle::fsItalic, &TqxRichEditForm::ItalicButton},
                      {'U', TFontStyle::fsUnderline, &TqxRichEditForm::UnderlineButton}};
  // Each key gets a fresh editor, deleted at the end of the iteration, so styles from one row
  // cannot carry into the next.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.vk);
    auto* e = edit(u"word");
    runEditor(e, {[&] {
                    key('A', {ssCtrl});
                    key(row.vk, {ssCtrl});
                  },
                  [&] {
                    EXPECT_TRUE(sel()->Style().Contains(row.style));
                    EXPECT_TRUE((ed->*row.button)->Down());
                    // The text is unchanged, so the Ctrl key combination toggled the style instead
                    // of inserting a character.
                    EXPECT_EQ(text(), u"word");  // the key was swallowed
                    key(row.vk, {ssCtrl});
                  },
                  [&] {
                    EXPECT_FALSE(sel()->Style().Contains(row.style));
                    EXPECT_FALSE((ed->*row.button)->Down());
                    // Read-only text keeps its style.
                    ed->RichEdit1->SetReadOnly(true);
                    key(row.vk, {ssCtrl});
                  },
                  [&] {
                    EXPECT_FALSE(sel()->Style().Contains(row.style));
                    ed->RichEdit1->SetReadOnly(false);
                    saveAndExit();
                  }});
    delete e;
  }
}

// The second click must turn bold off, showing the toggle starts from the button's state before
// the click rather than from an earlier one.
TEST_F(QxRichEditFormCommandsTest, TheBoldButtonTogglesFromTheStateBeforeItsClick) {
  auto* e = edit(u"word");
  runEditor(e, {[&] {
                  key('A', {ssCtrl});
                  click(ed->BoldButton);
                },
                [&] {
                  EXPECT_TRUE(sel()->Style().Contains(TFontStyle::fsBold));
                  EXPECT_TRUE(ed->BoldButton->Down());
                  click(ed->BoldButton);
                },
                [&] {
                  EXPECT_FALSE(sel()->Style().Contains(TFontStyle::fsBold));
                  EXPECT_FALSE(ed->BoldButton->Down());
                  saveAndExit();
                }});
}

TEST_F(QxRichEditFormCommandsTest, TheColourMenuOpensUnderTheButtonAndColoursTheSelection) {
  struct Row {
    const char16_t* caption;
    TColor colour;
  };
  // The two items are located by caption; the colour is what the selection must read back
  // afterwards.
  const Row rows[] = {{u"Red", static_cast<TColor>(0x0000FF)}, {u"Navy", static_cast<TColor>(0x800000)}};
  for (const Row& row : rows) {
    SCOPED_TRACE(StringToUtf8(row.caption));
    auto* e = edit(u"colour");
    // Filled inside the menu step and checked only after runEditor has returned.
    RECT menu{};
    TPoint corner{};
    runEditor(e, {[&] {
                    key('A', {ssCtrl});
                    // The click opens PopupMenu1, so the next step runs inside its menu loop.
                    click(ed->ColorButton);
                  },
                  [&] {
                    // Inside the menu loop.
                    HMENU m = ed->PopupMenu1->Handle();
                    // The menu must have a window of its own while the loop runs; its rectangle is
                    // where it was placed.
                    ASSERT_NE(MenuWindowOf(m), static_cast<HWND>(0));
                    GetWindowRect(MenuWindowOf(m), &menu);
                    // The button's bottom-left corner in screen coordinates.
                    corner = ed->ColorButton->ClientToScreen(TPoint{0, ed->ColorButton->Height()});
                    Integer pos = -1;
                    // The item is found by caption; when several items share a caption, the last
                    // one wins.
                    for (Integer i = 0; i < ed->PopupMenu1->Items()->Count(); ++i)
                      if (ed->PopupMenu1->Items()->Items(i)->Caption() == row.caption) pos = i;
                    ASSERT_GE(pos, 0);
                    RECT r{};
                    // A null window handle is accepted for a popup menu, and the menu's window is
                    // found from the menu itself.
                    ASSERT_TRUE(GetMenuItemRect(0, m, static_cast<UINT>(pos), &r));
                    // The item's centre gets a move, a press and a release in screen coordinates,
                    // as a real mouse click would.
                    const TPoint p{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
                    screenMove(p);
                    screenDown(p);
                    screenUp(p);
                  },
                  [&] {
                    EXPECT_EQ(ColorToRGB(sel()->Color()), ColorToRGB(row.colour));
                    saveAndExit();
                  }});
    // The menu opens one pixel left of the button's left edge and flush with its bottom. For
    // example, a corner at (100, 240) puts the menu at (99, 240).
    EXPECT_EQ(menu.Left, corner.X - 1);
    EXPECT_EQ(menu.Top, corner.Y);
    delete e;
  }
}

// SendMessageW runs synchronously, so the colour can be read right after each message.
TEST_F(QxRichEditFormCommandsTest, OnlyAMenuCommandClicksAColourItemAChildsNotificationDoesNot) {
  auto* e = edit(u"colour");
  TColor afterChild = clNone, afterMenu = clNone;
  runEditor(e, {[&] {
              key('A', {ssCtrl});
              TMenuItem* red = ed->PopupMenu1->Items()->Find(u"Red");
              ASSERT_NE(red, nullptr);
              const Word id = red->Command();
              // BN_CLICKED is 0 too; a child's notification names the child.
              SendMessageW(ed->Handle(), WM_COMMAND, MAKEWPARAM(id, 0), static_cast<LPARAM>(ed->RichEdit1->Handle()));
              afterChild = sel()->Color();
              SendMessageW(ed->Handle(), WM_COMMAND, MAKEWPARAM(id, 1), 0);
              EXPECT_EQ(sel()->Color(), afterChild) << "another notification code";
              // The same id, code 0 and lParam 0, which is what choose posts, applies red.
              SendMessageW(ed->Handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
              afterMenu = sel()->Color();
              saveAndExit();
            }});
  EXPECT_NE(ColorToRGB(afterChild), 0x0000FFu);
  EXPECT_EQ(ColorToRGB(afterMenu), 0x0000FFu);
}

TEST_F(QxRichEditFormCommandsTest, ATypedFortyCharacterFaceIsAppliedCutToThirtyOne) {
  const String face = u"Abcdefghij Klmnopqrst Uvwxyzabcd Efghijkl";  // 41 characters
  // The face must be longer than the 31 characters that are kept, or the cut would not be tested.
  ASSERT_GT(face.size(), 31u);
  auto* e = edit(u"face");
  runEditor(e, {[&] {
                  key('A', {ssCtrl});
                  // Ctrl+A inside the focused combo selects its text, so the typed face replaces
                  // it rather than adding to it.
                  ed->FontNameCombo->SetFocus();
                  key('A', {ssCtrl});
                  type(face);
                },
                [&] { clickDropButton(ed->FontNameCombo); }, [&] { key(VK_RETURN); },
                [&] {
                  // Only the first 31 characters of the 41 are applied, and focus returns to the
                  // rich edit.
                  EXPECT_EQ(ed->RichEdit1->SelAttributes()->Name(), face.substr(0, 31));
                  EXPECT_TRUE(ed->RichEdit1->Focused());
                  saveAndExit();
                }});
}

TEST_F(QxRichEditFormCommandsTest, ASizeThatIsNoWholeNumberGivesTheConversionErrorAndTheSizeStays) {
  auto* e = edit(u"size");
  Integer sizeBefore = 0;
  runEditor(e, {[&] {
                  key('A', {ssCtrl});
                  // The size is read with the whole text selected, so it can be compared after the
                  // failed change.
                  sizeBefore = sel()->Size();
                  ed->FontSizeCombo->SetFocus();
                  key('A', {ssCtrl});
                  type(u"1x2");
                },
                [&] { clickDropButton(ed->FontSizeCombo); }, [&] { key(VK_RETURN); },
                [&] {
                  const auto& log = dialogLog();
                  ASSERT_FALSE(log.empty());
                  // The newest log record must hold the conversion message naming the typed text.
                  EXPECT_NE(log.back().Text.find(u"'1x2' is not a valid integer value"), String::npos)
                      << StringToUtf8(log.back().Text);
                  // The whole text is selected again, so the size is read across all of it.
                  ed->RichEdit1->SelectAll();
                  EXPECT_EQ(sel()->Size(), sizeBefore);
                  saveAndExit();
                }});
}

// ---- Editing ----

TEST_F(QxRichEditFormCommandsTest, NewClearsTheTextOnlyWhenTheQuestionIsAnsweredOK) {
  struct Row {
    Integer answer;
    const char16_t* after;
  };
  // OK clears and marks the text changed; Cancel leaves both the text and the modified flag as
  // they were.
  for (const Row& row : {Row{mrOk, u""}, Row{mrCancel, u"old text"}}) {
    SCOPED_TRACE(row.answer);
    auto* e = edit(u"old text");
    const std::size_t logBefore = dialogLog().size();
    runEditor(e, {[&] {
                    // The scripted reply answers the next MessageDlg, the question that the New
                    // button asks.
                    answerNext(row.answer, u"MessageDlg");
                    click(ed->NewButton);
                  },
                  [&] {
                    // Exactly one dialog is added, the question itself.
                    ASSERT_EQ(dialogLog().size(), logBefore + 1);
                    EXPECT_EQ(dialogLog().back().Text, u"Clear entire text?");
                    EXPECT_EQ(text(), row.after);
                    EXPECT_EQ(ed->RichEdit1->Modified(), row.answer == mrOk);
                    saveAndExit();
                  }});
    // Once Save and Exit has closed the window, the caller's editor holds the same text as the
    // window.
    EXPECT_EQ(e->TCustomRichEdit::Text(), row.after);
    delete e;
  }
}

// ---- Undo and Escape ----

TEST_F(QxRichEditFormCommandsTest, ControlZUndoesOnceOnTheRelease) {
  auto* e = edit(u"one");
  runEditor(e, {[&] {
                  key(VK_END, {ssCtrl});
                  type(u"X");
                },
                [&] {
                  key('A', {ssCtrl});
                  // Typing and then bolding give two separate undo steps.
                  click(ed->BoldButton);
                },
                [&] {
                  ASSERT_TRUE(sel()->Style().Contains(TFontStyle::fsBold));
                  // Press and release come in separate steps, so the window handles the press on
                  // its own before the release.
                  keyDown(VK_CONTROL);
                  keyDown('Z');
                },
                [&] {
                  // The press only refreshes.
                  EXPECT_TRUE(sel()->Style().Contains(TFontStyle::fsBold));
                  keyUp('Z');
                  keyUp(VK_CONTROL);
                },
                [&] {
                  // Select-all reads the whole text: the bold is gone and the X is still there, so
                  // exactly one undo ran.
                  ed->RichEdit1->SelectAll();
                  EXPECT_FALSE(sel()->Style().Contains(TFontStyle::fsBold));
                  EXPECT_EQ(text(), u"oneX");  // the typing is not undone as well
                  saveAndExit();
                }});
}

TEST_F(QxRichEditFormCommandsTest, EscapeClosesReadOnlyTextOrWithTheOptionAndUndoesOtherwise) {
  struct Row {
    bool readOnly;
    bool closeOnEscape;
    bool closes;
  };
  // The option on closes; read-only without the option also closes; neither undoes the typing.
  const Row rows[] = {{false, true, true}, {true, false, true}, {false, false, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.readOnly << row.closeOnEscape);
    auto* e = edit(u"text");
    // The options are read, changed and written back, so only the escape option differs between
    // rows.
    TqxRichEditOptions options = e->EditorOptions();
    if (row.closeOnEscape) options.Include(Option::reoCloseOnEscape);
    else options.Exclude(Option::reoCloseOnEscape);
    e->SetEditorOptions(options);
    e->SetReadOnly(row.readOnly);
    std::vector<std::function<void()>> steps;
    if (row.closes) {
      // Escape alone ends the loop, so runEditor returns false for these rows.
      steps.push_back([&] { key(VK_ESCAPE); });
    } else {
      steps.push_back([&] {
        key(VK_END, {ssCtrl});
        type(u"X");
      });
      // Escape undoes the typed X; Save and Exit then closes with OK, so runEditor returns true.
      steps.push_back([&] { key(VK_ESCAPE); });
      steps.push_back([&] {
        EXPECT_EQ(text(), u"text");
        saveAndExit();
      });
    }
    const bool ok = runEditor(e, steps);
    EXPECT_EQ(ok, !row.closes);
    // The log spans all rows, so no row may ask any question.
    EXPECT_EQ(logged(u"MessageDlg"), 0);
    delete e;
  }
}

TEST_F(QxRichEditFormCommandsTest, TheParagraphDialogsOKMovesTheRulersLeftMarker) {
  auto* e = edit(u"indent");
  e->SetMeasurementUnits(TqxMeasurementUnits::muInches);
  Integer before = 0, after = 0, ppi = 0;
  runEditor(e, {[&] {
                  // The rich edit's screen pixels per inch, which convert the one-inch indent into
                  // a marker move.
                  ppi = richtest::Opened(ed->RichEdit1)->ScreenPixelsPerInch;
                  before = ed->RulerPanel->LeftDragButton->Left();
                  // The menu command opens the paragraph dialog, and the next step runs inside its
                  // modal loop, where it is the active form.
                  choose(ed->Paragraph1);
                },
                [&] {
                  auto* dialog = DynCast<TqxRichParagraphDialog>(Screen->ActiveCustomForm());
                  ASSERT_NE(dialog, nullptr);
                  // With inches as the units, 1 means a one-inch left indent.
                  dialog->LeftEdit->SetText(u"1");
                  click(dialog->OKBtn);
                },
                [&] {
                  after = ed->RulerPanel->LeftDragButton->Left();
                  saveAndExit();
                }});
  ASSERT_GT(ppi, 0);
  // The marker moves by about one inch of screen pixels: at 96 pixels per inch, a move of 95 to 97
  // passes.
  EXPECT_NEAR(after - before, ppi, 1);
}

// ---- Status bar ----

TEST_F(QxRichEditFormCommandsTest, EveryKeyReleaseShowsTheCapsAndNumLockStates) {
  struct Row {
    Word vk;
    Integer panel;
    const char16_t* caption;
  };
  // Panel 1 shows the caps lock state and panel 2 shows the num lock state.
  for (const Row& row : {Row{VK_CAPITAL, 1, u"CAP"}, Row{VK_NUMLOCK, 2, u"NUM"}}) {
    SCOPED_TRACE(row.vk);
    auto* e = edit(u"locks");
    String on, off;
    // Two presses flip the lock twice, so the machine ends in the lock state it started with.
    runEditor(e, {[&] { key(row.vk); },
                  [&] {
                    on = ed->StatusBar->Panels()->Items(row.panel)->Text();
                    key(row.vk);
                  },
                  [&] {
                    off = ed->StatusBar->Panels()->Items(row.panel)->Text();
                    closeUnchanged();
                  }});
    // Whichever state the lock started in, one press turns it over.
    EXPECT_NE(on, off);
    // One reading holds the caption and the other is empty, whichever way round they fall.
    EXPECT_TRUE((on == row.caption && off.empty()) || (off == row.caption && on.empty()))
        << StringToUtf8(on) << " / " << StringToUtf8(off);
    delete e;
  }
}

// ---- Closing ----

TEST_F(QxRichEditFormCommandsTest, ClosingAChangedTextAsksYesNoOrCancelUnlessTheCallerWantsNoQuestion) {
  struct Row {
    const char* name;
    bool noConfirmation;
    // Zero means no question is scripted and none must be logged; it also selects the row without
    // the question.
    Integer answer;  // 0: no question expected
    bool ok;
    const char16_t* after;
  };
  const Row rows[] = {
      {"Yes keeps", false, mrYes, true, u"textX"},
      {"No drops", false, mrNo, false, u"text"},
      {"Cancel stays open", false, mrCancel, true, u"textX"},
      {"reoNoConfirmation keeps", true, 0, true, u"textX"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto* e = edit(u"text");
    if (row.noConfirmation) {
      TqxRichEditOptions options = e->EditorOptions();
      options.Include(Option::reoNoConfirmation);
      e->SetEditorOptions(options);
    }
    const std::size_t logBefore = dialogLog().size();
    std::vector<std::function<void()>> steps{[&] {
                                               key(VK_END, {ssCtrl});
                                               type(u"X");
                                             },
                                             [&] {
                                               // The answer is scripted without a dialog kind and
                                               // used by the next question.
                                               if (row.answer) answerNext(row.answer);
                                               choose(ed->Exit1);
                                             }};
    // Cancel keeps the window: Save and Exit then closes it with OK.
    if (row.answer == mrCancel) steps.push_back([&] { saveAndExit(); });
    // Yes and No/Cancel differ in the caller's text: No returns false and leaves the original
    // text, while Yes and the later save return true with the typed X.
    EXPECT_EQ(runEditor(e, steps), row.ok);
    EXPECT_EQ(e->TCustomRichEdit::Text(), row.after);
    Integer questions = 0;
    for (std::size_t i = logBefore; i < dialogLog().size(); ++i)
      if (dialogLog()[i].Text == u"Changes have been made!  Do you wish to save your changes?") ++questions;
    EXPECT_EQ(questions, row.answer ? 1 : 0);
    delete e;
  }
}

// ---- Files ----

class MenuEventLog : public TObject {
 public:
  Integer calls = 0;
  TForm* form = nullptr;
  TqxCustomRichEdit* edit = nullptr;
  // Records who called it and with which window and editor, and clears DoDefault so the command's
  // own action is skipped.
  void Handle(TForm* Form, TqxCustomRichEdit* Edit, bool& DoDefault) {
    ++calls;
    form = Form;
    edit = Edit;
    DoDefault = false;
  }
};

TEST_F(QxRichEditFormCommandsTest, TheFourMenuEventsRunFirstAndClearingDoDefaultStopsTheCommand) {
  struct Row {
    const char* name;
    // A pointer to the event member on the caller's editor that the row hooks.
    TqxRTFNotifyEvent TqxCustomRichEdit::*event;
    TMenuItem* TqxRichEditForm::*item;
  };
  const Row rows[] = {
      {"Load", &TqxCustomRichEdit::OnMenuLoadClick, &TqxRichEditForm::Load1},
      {"Save As", &TqxCustomRichEdit::OnMenuSaveAsClick, &TqxRichEditForm::SaveAs1},
      {"Print", &TqxCustomRichEdit::OnMenuPrintClick, &TqxRichEditForm::Print1},
      {"Save and Exit", &TqxCustomRichEdit::OnMenuSaveAndExitClick, &TqxRichEditForm::SaveExit1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto* e = edit(u"text");
    MenuEventLog log;
    // The handler is set on the caller's editor, yet the checks below expect the window's own rich
    // edit to be passed to it.
    e->*row.event = TqxRTFNotifyEvent(&log, &MenuEventLog::Handle);
    const std::size_t logBefore = dialogLog().size();
    TForm* window = nullptr;
    TqxCustomRichEdit* inner = nullptr;
    // Exit closes the window in the second step, so the result is false for every row.
    EXPECT_FALSE(runEditor(e, {[&] {
                                 window = ed;
                                 inner = ed->RichEdit1;
                                 choose(ed->*row.item);
                               },
                               [&] {
                                 // Still open: Save and Exit did not close it.
                                 closeUnchanged();
                               }}));
    EXPECT_EQ(log.calls, 1);
    EXPECT_EQ(log.form, window);
    EXPECT_EQ(log.edit, inner);
    // With DoDefault cleared, none of the file, print or save dialogs is shown.
    EXPECT_EQ(dialogLog().size(), logBefore) << "no dialog after DoDefault was cleared";
    delete e;
  }
}

TEST_F(QxRichEditFormCommandsTest, SaveAsWritesRichOrPlainTextAndAsksBeforeOverwriting) {
  testsupport::TempFolder dir("ferrowick-rich-saveas");
  struct Row {
    const char* name;
    // Filter 1 saves rich text and filter 2 saves plain text.
    Integer filter;
    bool exists;
    Integer answer;  // to the overwrite question
    std::string expectStart;
  };
  // Each row lists how the saved file must begin; for the No and Cancel rows it must still begin
  // with the old content.
  const Row rows[] = {
      {"rich text", 1, false, 0, "{\\rtf"},
      // Korean is beyond the ANSI code page: UTF-8 with its mark.
      {"plain text", 2, false, 0, "\xEF\xBB\xBFSaved \xED\x95\x9C\xEA\xB8\x80"},
      {"overwrite Yes", 2, true, mrYes, "\xEF\xBB\xBFSaved"},
      {"overwrite No", 2, true, mrNo, "old"},
      {"overwrite Cancel", 1, true, mrCancel, "old"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The row's index from the pointer difference names the file, so the third row writes
    // out-2.txt and no row finds a file left by another.
    const std::string name = std::string("out-") + std::to_string(&row - rows) + ".txt";
    if (row.exists) dir.Write(name, "old");
    auto* e = edit(u"Saved 한글");
    const std::size_t logBefore = dialogLog().size();
    runEditor(e, {[&] {
                    ed->SaveDialog1->SetFilterIndex(row.filter);
                    // The save dialog is answered with the file path; a second reply, when
                    // present, answers the overwrite question.
                    answerNext(mrOk, u"SaveDialog", Utf8ToString(dir.File(name)));
                    if (row.answer) answerNext(row.answer, u"MessageDlg");
                    choose(ed->SaveAs1);
                  },
                  [&] {
                    // Saving as plain text neither switches the editor to plain text nor changes
                    // its text.
                    EXPECT_FALSE(ed->RichEdit1->PlainText());
                    EXPECT_EQ(text(), u"Saved 한글");
                    closeUnchanged();
                  }});
    EXPECT_EQ(dir.Read(name).substr(0, row.expectStart.size()), row.expectStart);
    bool asked = false;
    for (std::size_t i = logBefore; i < dialogLog().size(); ++i)
      if (dialogLog()[i].Text == u"OK to overwrite " + Utf8ToString(dir.File(name))) asked = true;
    EXPECT_EQ(asked, row.exists);
    delete e;
  }
}

TEST_F(QxRichEditFormCommandsTest, SavingIntoAMissingFolderShowsTheFileErrorAndKeepsTheText) {
  testsupport::TempFolder dir("ferrowick-rich-saveas");
  // The file sits in a subfolder that does not exist, so the save cannot create it.
  const String file = Utf8ToString(dir.File("missing/out.txt"));
  auto* e = edit(u"Kept 中文");
  runEditor(e, {[&] {
                  ed->SaveDialog1->SetFilterIndex(2);
                  answerNext(mrOk, u"SaveDialog", file);
                  choose(ed->SaveAs1);
                },
                [&] {
                  ASSERT_FALSE(dialogLog().empty());
                  // The last record is the file error, and it names the path.
                  EXPECT_NE(dialogLog().back().Text.find(file), String::npos) << StringToUtf8(dialogLog().back().Text);
                  EXPECT_FALSE(ed->RichEdit1->PlainText());
                  EXPECT_EQ(text(), u"Kept 中文");
                  closeUnchanged();
                }});
  // The failed save leaves no file behind.
  EXPECT_FALSE(FileExists(file));
}

TEST_F(QxRichEditFormCommandsTest, LoadReadsTheChosenFileAndAMissingOneGivesTheFileError) {
  testsupport::TempFolder dir("ferrowick-rich-load");
  // A small RTF file with a bold run; the editor must show its text without the markup.
  dir.Write("in.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Loaded \\b bold\\b0\\par}");
  const String missing = Utf8ToString(dir.File("absent.rtf"));
  auto* e = edit(u"before");
  runEditor(e, {[&] {
                  answerNext(mrOk, u"OpenDialog", Utf8ToString(dir.File("in.rtf")));
                  choose(ed->Load1);
                },
                [&] {
                  EXPECT_EQ(text(), u"Loaded bold");
                  // A second load of a path that does not exist must report the path and keep the
                  // loaded text.
                  answerNext(mrOk, u"OpenDialog", missing);
                  choose(ed->Load1);
                },
                [&] {
                  ASSERT_FALSE(dialogLog().empty());
                  EXPECT_NE(dialogLog().back().Text.find(missing), String::npos)
                      << StringToUtf8(dialogLog().back().Text);
                  EXPECT_EQ(text(), u"Loaded bold");
                  saveAndExit();
                }});
  // After Save and Exit, the caller's editor holds the loaded text.
  EXPECT_EQ(e->TCustomRichEdit::Text(), u"Loaded bold");
}

TEST_F(QxRichEditFormCommandsTest, PrintAsksWithCollationOnAndPrintsUnderTheCallersJobName) {
  // The recording printer is installed for the whole test and taken back when the test ends, after
  // the editor has been deleted.
  TRecordingPrinter recording;
  TPrinter* printer = recording.printer;
  auto* e = edit(u"Printed 中文");
  e->SetPrintJobName(u"Customer note");
  runEditor(e, {[&] {
                  answerNext(mrOk, u"PrintDialog");
                  choose(ed->Print1);
                },
                [&] { closeUnchanged(); }});
  ASSERT_FALSE(dialogLog().empty());
  EXPECT_EQ(dialogLog().back().Kind, u"PrintDialog");
  // The print dialog's record reports collation as on.
  EXPECT_NE(dialogLog().back().Value.find(u"Collate=1"), String::npos) << StringToUtf8(dialogLog().back().Value);
  // The job runs under the caller's job name, and at least one page is recorded.
  EXPECT_EQ(printer->Title(), u"Customer note");
  EXPECT_FALSE(printer->RecordedPages().empty());
  delete e;
}

TEST_F(QxRichEditFormCommandsTest, PageSetupAtPrinterWidthResizesTheRulerToTheNewMargins) {
  TRecordingPrinter recording;
  auto* e = edit(u"page");
  // At printer width the edit and ruler widths follow the paper less the margins, which start at
  // one inch each.
  e->SetEditWidth(TqxRichEditWidth::rewPrinterSize);
  e->SetMeasurementUnits(TqxMeasurementUnits::muInches);
  e->PrintMargins()->SetLeft(1.0);
  e->PrintMargins()->SetRight(1.0);
  Integer before = 0, after = 0, ppi = 0;
  double paperInches = 0;
  runEditor(e, {[&] {
                  ppi = richtest::Opened(ed->RichEdit1)->ScreenPixelsPerInch;
                  ASSERT_EQ(ed->RichEdit1->EffectiveEditWidth(), TqxRichEditWidth::rewPrinterSize);
                  before = ed->RulerPanel->Width();
                  // The scripted page setup reply sets new margins of 2 and 1.5 inches.
                  answerNext(mrOk, u"PageSetupDlg", u"Left=2;Right=1.5");
                  choose(ed->PageSetup1);
                },
                [&] {
                  EXPECT_DOUBLE_EQ(ed->RichEdit1->PrintMargins()->Left(), 2.0);
                  EXPECT_DOUBLE_EQ(ed->RichEdit1->PrintMargins()->Right(), 1.5);
                  after = ed->RulerPanel->Width();
                  // The paper width in inches, from the printer's page width in pixels divided by
                  // its pixels per inch.
                  paperInches = static_cast<double>(recording.printer->PageWidth()) /
                                GetDeviceCaps(recording.printer->Handle(), LOGPIXELSX);
                  closeUnchanged();
                }});
  // The ruler spans the paper less the new margins, in the rich edit's
  // screen pixels, and its edges.
  ASSERT_GT(ppi, 0);
  // 3.5 is the sum of the new margins and 12 adds the ruler's edges. For example, 96 pixels per
  // inch and 8.5 inches of paper give 96 × 5 + 12 = 492.
  EXPECT_EQ(after, static_cast<Integer>(std::lround(ppi * (paperInches - 3.5))) + 12) << before;
  // The width must differ from the one computed with the old margins of 1 and 1.
  EXPECT_NE(after, before);
}

}  // namespace
