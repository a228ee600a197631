// The editing commands the pop-up and the editor window call: styles,
// paragraph formats, bullets and numbering, find both ways with the Patch
// switch, undo and clipboard queries; the header and footer records; the
// slots the editor window's library fills, reached through a subclass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Clipbrd.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/richtext/qxrich.h"
#include "tests/source/windows/richtext/QxRichEditShownFixture.h"

namespace {

class QxRichEditFormattingTest : public QxRichEditShownFixture {};

// Moves focus away to a second edit and back, then checks that coming back neither moves the caret
// from 2 nor selects the text.
TEST_F(QxRichEditFormattingTest, EnteringTheEditKeepsTheCaretAndSelectsNothing) {
  auto* e = edit(u"第一行文字 and more text");
  // A second focusable control on the same form, so the focus has somewhere to go and `e` really
  // loses it.
  auto* other = new TEdit(form);
  other->SetBounds(10, 200, 100, 21);
  other->SetParent(form);
  e->SetSelStart(2);
  other->SetFocus();
  // Focus changes arrive as messages, so they are processed before focus is moved again or
  // checked.
  pump();
  e->SetFocus();
  pump();
  ASSERT_TRUE(e->Focused());
  EXPECT_EQ(e->SelStart(), 2);
  EXPECT_EQ(e->SelLength(), 0);
}

// Italic is set and then cleared, so clearing has to remove italic alone while bold and underline
// stay; strike-out goes through the generic setter.
TEST_F(QxRichEditFormattingTest, StyleCommandsSetOneEffectAndLeaveTheOthers) {
  auto* e = edit(u"粗體斜體底線");
  e->SetSelStart(0);
  // All six characters are selected, so `SelAttributes` reports one run carrying every effect.
  e->SetSelLength(6);
  e->SetBold(true);
  e->SetUnderline(true);
  e->SetItalic(true);
  e->SetItalic(false);
  e->SetStyleAttribute(TFontStyle::fsStrikeOut, true);
  TFontStyles s = e->SelAttributes()->Style();
  EXPECT_TRUE(s.Contains(TFontStyle::fsBold));
  EXPECT_TRUE(s.Contains(TFontStyle::fsUnderline));
  EXPECT_FALSE(s.Contains(TFontStyle::fsItalic));
  EXPECT_TRUE(s.Contains(TFontStyle::fsStrikeOut));
  // Formatting alone counts as a change to the text.
  EXPECT_TRUE(e->Modified());
}

TEST_F(QxRichEditFormattingTest, ParagraphFormatsTakeOnlyWhatTheOptionsName) {
  using O = TqxRichEditParaOption;
  // The options name which parts `SetParaFormat` applies; the `want` fields are the `PARAFORMAT2`
  // values expected back from the control.
  struct Case {
    const char* name;
    TqxRichEditParaOptions options;
    const char16_t* alignment;
    Integer rule, spacing;
    WORD wantAlign;
    BYTE wantRule;
    LONG wantSpacing;
  };
  // Rule 1 should give rule 5 with 30 twentieths of a line (1.5 lines), rule 2 gives 40 (two
  // lines), and rule 4 keeps the 300 given as spacing; alignment text other than Right or Justify
  // centres.
  const Case cases[] = {
      {"right", {O::rpoAlignment}, u"Right", 0, 0, PFA_RIGHT, 0, 0},
      {"justify", {O::rpoAlignment}, u"Justify", 0, 0, PFA_JUSTIFY, 0, 0},
      {"any other text centres", {O::rpoAlignment}, u"Center", 0, 0, PFA_CENTER, 0, 0},
      {"one and a half lines", {O::rpoLineSpacing}, u"Left", 1, 0, PFA_LEFT, 5, 30},
      {"double", {O::rpoLineSpacing}, u"Left", 2, 0, PFA_LEFT, 5, 40},
      {"exactly keeps the spacing", {O::rpoLineSpacing}, u"Left", 4, 300, PFA_LEFT, 4, 300},
  };
  for (const Case& c : cases) {
    auto* e = edit(u"段落");
    // Only the options, alignment, spacing and rule vary here; every other argument is zero, false
    // or null.
    e->SetParaFormat(c.options, c.alignment, false, 0, 0, 0, 0, nullptr, 0, 0, c.spacing, c.rule);
    const PARAFORMAT2 f = para(e);
    EXPECT_EQ(f.wAlignment, c.wantAlign) << c.name;
    // The control may report one and a half or double lines by their own
    // rules (1 and 2) rather than as twentieths of a line.
    const bool same = f.bLineSpacingRule == c.wantRule && (c.wantRule < 4 || f.dyLineSpacing == c.wantSpacing);
    // 30 may come back as rule 1 and 40 as rule 2.
    const bool equivalent = c.wantRule == 5 && f.bLineSpacingRule == (c.wantSpacing == 30 ? 1 : 2);
    EXPECT_TRUE(same || equivalent) << c.name << ": rule " << int(f.bLineSpacingRule) << ", " << f.dyLineSpacing;
    // Each case gets a fresh edit, so one case's format cannot carry over into the next.
    e->Free();
  }
  // More than 32 tab stops are cut to 32; indents only with their options.
  auto* e = edit(u"段落");
  std::vector<Integer> tabs;
  // Forty stops at 360, 720, … 14400.
  for (Integer i = 1; i <= 40; ++i) tabs.push_back(i * 360);
  // Only tabs and the left indent are named, so the right indent 700 and first-line indent 900
  // must be ignored.
  e->SetParaFormat({O::rpoTabs, O::rpoLeftIndent}, u"Left", false, 500, 700, 900, 40, tabs.data());
  Integer left = 0, right = 0, first = 0;
  e->GetParaIndent(left, right, first);
  EXPECT_EQ(left, 500);
  EXPECT_EQ(right, 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(para(e).cTabCount, 32);
  // The 32nd stop is 11520, so the stops kept are the first 32.
  EXPECT_EQ(para(e).rgxTabs[31], 32 * 360);
}

TEST_F(QxRichEditFormattingTest, BulletsAndNumberingFollowTheirRules) {
  using N = TqxRichEditNumberingLetter;
  auto* e = edit(u"一\r\n二");
  e->SetSelStart(0);
  e->SetBullet(true);
  EXPECT_EQ(e->Numbering(), N::renBullet);
  // Turning bullets on also sets an offset of 720.
  EXPECT_EQ(para(e).dxOffset, 720);
  e->SetBullet(false);
  EXPECT_EQ(e->Numbering(), N::renNone);
  // Numbering from none: a start of 1, the indent 360, number and period.
  e->SetNumbering(N::renArabic);
  EXPECT_EQ(e->Numbering(), N::renArabic);
  EXPECT_EQ(e->BulletIndent(), 360);
  EXPECT_EQ(para(e).wNumberingStyle, 0x0200);
  EXPECT_EQ(para(e).wNumberingStart, 1);
  // Another numbered kind over a numbered paragraph changes nothing.
  e->SetNumbering(N::renUppercaseRoman);
  EXPECT_EQ(e->Numbering(), N::renArabic);
  // A negative indent is refused and 360 stays.
  e->SetBulletIndent(-5);
  EXPECT_EQ(e->BulletIndent(), 360);
  // Version 1 knows no numbering.
  e->SetRichEditVersion(1);
  // The paragraph is still numbered in the control, but with the version set to 1 the numbering is
  // read as none.
  EXPECT_EQ(e->Numbering(), N::renNone);
}

TEST_F(QxRichEditFormattingTest, FindSearchesForwardOrBackwardAndPutsThePatchSwitchBack) {
  auto* e = edit(u"臺北 Taipei 臺北 taipei");
  // Length is taken from the base-class text, the same text the find offsets count in.
  const Integer length = static_cast<Integer>(e->TCustomRichEdit::Text().size());
  struct Case {
    const char* name;
    bool before;
    const char16_t* what;
    Integer from, span;
    TSearchTypes options;
    Integer found;
  };
  // In "臺北 Taipei 臺北 taipei", Taipei starts at 3, the second 臺北 at 10 and taipei at 13. Starting
  // at 1 skips the first 臺北, and a backward search from the end with a negative span also meets 10
  // first.
  const Case cases[] = {
      {"forward", false, u"臺北", 1, length - 1, {}, 10},
      {"forward, any case", false, u"taipei", 0, length, {}, 3},
      {"forward, match case", false, u"taipei", 0, length, {TSearchType::stMatchCase}, 13},
      {"whole word", false, u"Tai", 0, length, {TSearchType::stWholeWord}, -1},
      {"backward", true, u"臺北", length, -length, {}, 10},
      {"nothing", false, u"高雄", 0, length, {}, -1},
  };
  for (const Case& c : cases) {
    const Integer at = c.before ? e->FindTextBefore(c.what, c.from, c.span, c.options)
                                : e->FindText(c.what, c.from, c.span, c.options);
    EXPECT_EQ(at, c.found) << c.name;
    // Whatever the outcome, each search leaves the Patch switch off.
    EXPECT_FALSE(e->Patch.GetElement(0).AsBoolean()) << c.name;
  }
}

TEST_F(QxRichEditFormattingTest, UndoRedoAndClipboardQueriesAnswerFromTheControlAndTheClipboard) {
  auto* e = edit(u"文字");
  // With nothing selected there is nothing to cut.
  EXPECT_FALSE(e->CanCut());
  e->SelectAll();
  EXPECT_TRUE(e->CanCut());
  const String typed = u"新";
  // A wParam of TRUE makes the replacement undoable, as typing would be.
  e->Perform(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(typed.c_str()));
  EXPECT_TRUE(e->CanUndo());
  e->Undo();
  EXPECT_EQ(e->TCustomRichEdit::Text(), u"文字");
  EXPECT_TRUE(e->CanRedo());
  e->Redo();
  EXPECT_EQ(e->TCustomRichEdit::Text(), u"新");

  // An empty clipboard leaves nothing to paste.
  Clipboard()->Clear();
  EXPECT_FALSE(e->CanPaste());
  Clipboard()->SetAsText(u"貼上");
  e->SetReadOnly(true);
  // Even a read-only edit answers true when the clipboard holds text.
  EXPECT_TRUE(e->CanPaste()) << "asked with the read-only flag off";
  // The query leaves the read-only flag as it found it.
  EXPECT_TRUE(e->TCustomEdit::ReadOnly());
}

TEST_F(QxRichEditFormattingTest, HeaderFooterAndMarginsAssignOnlyFromTheirOwnClass) {
  TqxRTFHeaderFooter a, b;
  a.SetLeftText(u"左");
  a.SetCenterText(u"中");
  a.SetRightText(u"右");
  a.SetVertMargin(0.75);
  a.SetLineSeparator(true);
  a.Font()->SetName(u"Noto Sans CJK TC");
  // Assign copies the texts, margin, separator and font settings.
  b.Assign(&a);
  EXPECT_EQ(b.CenterText(), u"中");
  EXPECT_EQ(b.VertMargin(), 0.75);
  EXPECT_TRUE(b.LineSeparator());
  EXPECT_EQ(b.Font()->Name(), u"Noto Sans CJK TC");
  // The copy keeps its own font object; only the settings are copied.
  EXPECT_NE(b.Font(), a.Font());
  TqxPrintMargins m;
  m.SetLeft(2.5);
  // Margins are another class, so assigning them leaves the header unchanged.
  b.Assign(&m);
  EXPECT_EQ(b.CenterText(), u"中");
  TqxPrintMargins n;
  n.Assign(&m);
  EXPECT_EQ(n.Left(), 2.5);
  // Top was never set on `m`, so 1.0 is the value `n` receives from it.
  EXPECT_EQ(n.Top(), 1.0);
  // A header assigned to margins changes nothing.
  n.Assign(&a);
  EXPECT_EQ(n.Left(), 2.5);
}

// The slots the editor window's library fills: reached through a subclass
// that records each call and then asks the base, which does nothing yet.
class TRecordingRichEdit : public TqxDBRichEdit {
 public:
  using TqxCustomRichEdit::RichEditForm;
  explicit TRecordingRichEdit(TComponent* AOwner) : TqxDBRichEdit(AOwner) {}
  // Each override records its name through `Note` and passes the base result back unchanged.
  bool Execute() override { return Note("Execute", TqxDBRichEdit::Execute()); }
  bool ExecuteFindDialog() override { return Note("ExecuteFindDialog", TqxDBRichEdit::ExecuteFindDialog()); }
  bool ExecuteReplaceDialog() override {
    return Note("ExecuteReplaceDialog", TqxDBRichEdit::ExecuteReplaceDialog());
  }
  bool ExecuteFontDialog() override { return Note("ExecuteFontDialog", TqxDBRichEdit::ExecuteFontDialog()); }
  bool ExecuteParagraphDialog() override {
    return Note("ExecuteParagraphDialog", TqxDBRichEdit::ExecuteParagraphDialog());
  }
  bool ExecuteTabDialog() override { return Note("ExecuteTabDialog", TqxDBRichEdit::ExecuteTabDialog()); }
  bool FindNextMatch() override { return Note("FindNextMatch", TqxDBRichEdit::FindNextMatch()); }
  bool FindReplace() override { return Note("FindReplace", TqxDBRichEdit::FindReplace()); }
  bool FindReplaceText(const String& S, const String& R, TSearchTypes T) override {
    return Note("FindReplaceText", TqxDBRichEdit::FindReplaceText(S, R, T));
  }
  void ClearHighlight() override {
    Calls.push_back("ClearHighlight");
    TqxDBRichEdit::ClearHighlight();
  }
  // Slot names, in call order.
  std::vector<std::string> Calls;
  // True once any recorded slot has returned true.
  bool AnyTrue = false;

 private:
  bool Note(const char* Name, bool Result) {
    Calls.push_back(Name);
    AnyTrue = AnyTrue || Result;
    return Result;
  }
};

TEST_F(QxRichEditFormattingTest, ExecuteAndF2ReachTheEditorWindowsSlotAndCancelAnswersFalse) {
  auto* e = new TRecordingRichEdit(form);
  e->SetParent(form);
  e->Lines()->SetText(u"文字");
  const String before = e->TCustomRichEdit::Text();
  // Calling through the base type shows `Execute` is virtual and still reaches the recording
  // override.
  TqxCustomRichEdit* base = e;
  // The editor window opens; closed with Cancel it answers false.
  auto cancelEditor = [e] { DynCast<TqxRichEditForm>(e->RichEditForm)->SetModalResult(mrCancel); };
  whenIdle({cancelEditor});
  base->Execute();
  // One call, and only one slot, was made.
  EXPECT_EQ(e->Calls.size(), 1u);
  EXPECT_FALSE(e->AnyTrue);
  // Cancelling leaves the text as it was.
  EXPECT_EQ(e->TCustomRichEdit::Text(), before);
  // F2 with the edit item opens the editor window: the slot.
  show(form);
  e->SetFocus();
  // Earlier calls are cleared, so only what F2 causes is compared.
  e->Calls.clear();
  whenIdle({cancelEditor});
  key(VK_F2);
  // F2 reaches exactly one slot, `Execute`.
  EXPECT_EQ(e->Calls, std::vector<std::string>{"Execute"});
}

}  // namespace
