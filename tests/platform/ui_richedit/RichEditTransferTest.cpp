// What moves in and out of the rich edit: the streams and their code pages,
// the clipboard's RTF beside the text (paste rules, EM_PASTESPECIAL,
// EM_CANPASTE, EN_SAVECLIPBOARD) and drags within the control and from
// other programs.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Locale.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/clipboard/ClipboardBackend.h"
#include "tests/platform/ui_richedit/RichEditFixture.h"

namespace {

// The fixture supplies edit and the helpers used below (select, streamIn, streamOut, boldAt, key);
// select takes a start and an end, with an end of -1 meaning the end of the text.
class RichEditTransferTest : public RichEditFixture {
 protected:
  // Registering the same name again returns the same id, so each call yields the format the edit
  // writes its RTF under.
  static UINT rtfFormat() { return RegisterClipboardFormat(u"Rich Text Format"); }
  // What the clipboard holds in a format, as bytes.
  static std::string clipboardBytes(UINT format) {
    std::string bytes;
    // A clipboard that cannot be opened gives empty bytes, just like a clipboard without the
    // format, so callers cannot tell the two apart.
    if (!OpenClipboard(0)) return bytes;
    if (HANDLE h = GetClipboardData(format)) {
      const auto* p = static_cast<const char*>(GlobalLock(h));
      // GlobalSize is the size of the memory block, which can run past the data (for example, the
      // terminating zero), so the tests below only look at a prefix, search inside, or check for
      // emptiness.
      bytes.assign(p, GlobalSize(h));
      GlobalUnlock(h);
    }
    CloseClipboard();
    return bytes;
  }
  static void putClipboard(const std::string& rtf, const String& text) {
    Clipboard()->Open();
    Clipboard()->Clear();
    // Empty text puts nothing in that format, so a case with empty text and empty RTF leaves a
    // cleared clipboard.
    if (!text.empty()) Clipboard()->SetTextBuf(text.c_str());
    // size() + 1 copies the terminating zero along with the RTF bytes.
    if (!rtf.empty()) Clipboard()->SetBuffer(static_cast<Word>(rtfFormat()), rtf.c_str(), static_cast<Integer>(rtf.size() + 1));
    Clipboard()->Close();
  }
};

TEST_F(RichEditTransferTest, PlainTextReadsByTheStringListsRuleAndSavesWithoutLoss) {
  TLocaleGuard locale;
  // With code page 950, the first case's bytes are read as Big5; later in the test 1252 replaces
  // it for the last save.
  FormatSettings().AnsiCodePage = 950;
  struct Case {
    const char* what;
    std::string bytes;
    WPARAM format;
    const char16_t* text;
  };
  const Case cases[] = {
      {"Big5 in the ANSI code page", "\xA4\xA4\xA4\xE5 ok", SF_TEXT, u"中文 ok"},
      {"UTF-8 without a mark", "\xE4\xB8\xAD\xE6\x96\x87 ok", SF_TEXT, u"中文 ok"},
      {"UTF-8 with a mark", "\xEF\xBB\xBF\xE4\xB8\xAD\xE6\x96\x87 ok", SF_TEXT, u"中文 ok"},
      {"UTF-16 with SF_UNICODE", std::string("\x2D\x4E\x87\x65", 4), SF_TEXT | SF_UNICODE, u"中文"},
      {"not RTF under SF_RTF", "\xE4\xB8\xAD\xE6\x96\x87 {\\b no}", SF_RTF, u"中文 {\\b no}"},
      {"RTF under SF_RTF", "  {\\rtf1 {\\b yes}}", SF_RTF, u"yes"},
  };
  for (const Case& c : cases) {
    // No SFF_SELECTION flag is given, so each stream replaces the whole text that the previous
    // case left.
    streamIn(c.bytes, c.format);
    EXPECT_EQ(edit->Text(), String(c.text)) << c.what;
  }
  // Saving: the ANSI code page when it holds every character, else UTF-8
  // behind its mark.
  edit->SetText(u"中文 ok");
  EXPECT_EQ(streamOut(SF_TEXT), "\xA4\xA4\xA4\xE5 ok");
  // The characters added here cannot all be written in Big5, so the output below switches to UTF-8
  // and starts with the EF BB BF mark.
  edit->SetText(u"中文 ok ÿ😀");
  const std::string utf8 = streamOut(SF_TEXT);
  EXPECT_EQ(utf8, "\xEF\xBB\xBF\xE4\xB8\xAD\xE6\x96\x87 ok \xC3\xBF\xF0\x9F\x98\x80");
  streamIn(utf8, SF_TEXT);
  EXPECT_EQ(edit->Text(), u"中文 ok ÿ😀") << "what was saved reads back the same";
  // Under 1252, é is the single byte E9 and no mark is written.
  FormatSettings().AnsiCodePage = 1252;
  edit->SetText(u"café");
  EXPECT_EQ(streamOut(SF_TEXT), "caf\xE9") << "ANSI text of other programs as before";
}

TEST_F(RichEditTransferTest, RtfStreamedIntoTheSelectionKeepsItsFormatsAndParagraphs) {
  edit->SetText(u"ab");
  select(1, 1);
  // select(1, 1) is an empty caret between a and b; the break counts as one character, so a=0,
  // X=1, break=2, Y=3 and the caret ends at 4.
  streamIn("{\\rtf1\\ansi {\\b X}\\par\\qc Y}", SF_RTF | SFF_SELECTION);
  EXPECT_EQ(edit->Text(), u"aX\r\nYb");
  EXPECT_EQ(edit->SelStart(), 4) << "the caret after what was read";
  EXPECT_TRUE(boldAt(1));
  EXPECT_FALSE(boldAt(0));
  EXPECT_TRUE(edit->Perform(EM_UNDO, 0, 0)) << "one step of undo";
  EXPECT_EQ(edit->Text(), u"ab");
  // Plain text into the selection replaces it.
  select(0, 1);
  streamIn("z", SF_TEXT | SFF_SELECTION);
  EXPECT_EQ(edit->Text(), u"zb");
  // The selection streamed out as RTF reads back with its format.
  edit->SetText(u"");
  streamIn("{\\rtf1 plain {\\b bold} tail}", SF_RTF);
  // "plain " takes six characters, so positions 6 to 10 are exactly "bold".
  select(6, 10);
  const std::string part = streamOut(SF_RTF | SFF_SELECTION);
  select(0, -1);
  // After select(0, -1), reading the part back replaces all of the text.
  streamIn(part, SF_RTF | SFF_SELECTION);
  EXPECT_EQ(edit->Text(), u"bold");
  EXPECT_TRUE(boldAt(0));
}

TEST_F(RichEditTransferTest, CopyPutsRtfBesideTheTextAndPasteTakesItUnlessPlainText) {
  edit->SetText(u"");
  streamIn("{\\rtf1 a{\\b \\u20013?\\u25991?}z}", SF_RTF);
  select(1, 3);
  key('C', {ssCtrl});
  EXPECT_EQ(Clipboard()->AsText(), u"中文");
  const std::string rtf = clipboardBytes(rtfFormat());
  // rfind with position 0 only matches at the start, so this checks that the bytes begin with
  // {\rtf.
  EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u) << rtf;
  EXPECT_NE(rtf.find("\\b"), std::string::npos) << rtf;
  key(VK_END, {ssCtrl});
  key('V', {ssCtrl});
  EXPECT_EQ(edit->Text(), u"a中文z中文");
  EXPECT_TRUE(boldAt(4)) << "pasted with its format";
  edit->SetPlainText(true);
  // Text a0 中1 文2 z3 中4 文5: the caret at 4 follows the plain z, so the pasted pair takes z's
  // format and the bold pair moves to 6.
  select(4, 4);
  key('V', {ssCtrl});
  EXPECT_EQ(edit->Text(), u"a中文z中文中文");
  EXPECT_FALSE(boldAt(4)) << "plain text only: the text, in the format at the caret";
  EXPECT_TRUE(boldAt(6));
  edit->SetPlainText(false);
  // EM_PASTESPECIAL: the format asked for, else as WM_PASTE.
  select(0, -1);
  edit->Perform(EM_PASTESPECIAL, CF_UNICODETEXT, 0);
  EXPECT_EQ(edit->Text(), u"中文");
  EXPECT_FALSE(boldAt(0));
  select(0, -1);
  // No bitmap is on the clipboard, so the paste falls back to the RTF, and that is bold.
  edit->Perform(EM_PASTESPECIAL, CF_BITMAP, 0);
  EXPECT_TRUE(boldAt(0));
  // Cut: both formats, and the text goes.
  select(0, 1);
  key('X', {ssCtrl});
  EXPECT_EQ(edit->Text(), u"文");
  EXPECT_EQ(Clipboard()->AsText(), u"中");
  EXPECT_FALSE(clipboardBytes(rtfFormat()).empty());
  // The text limit holds for pastes too.
  edit->Perform(EM_EXLIMITTEXT, 0, 2);
  key('V', {ssCtrl});
  EXPECT_EQ(edit->Text(), u"中文");
  key('V', {ssCtrl});
  EXPECT_EQ(edit->Text(), u"中文") << "no room left";
}

TEST_F(RichEditTransferTest, CanPasteTellsWhetherAPasteWouldInsertAnything) {
  struct Case {
    const char* what;
    std::string rtf;
    String text;
    WPARAM format;
    bool readOnly;
    LRESULT answer;
  };
  // A format of 0 asks whether any format could be pasted; each case replaces both the clipboard
  // and the read-only state before it asks.
  const Case cases[] = {
      {"empty clipboard", "", u"", 0, false, FALSE},
      {"text", "", u"t", 0, false, TRUE},
      {"text asked as text", "", u"t", CF_UNICODETEXT, false, TRUE},
      {"RTF asked, text only", "", u"t", rtfFormat(), false, FALSE},
      {"RTF asked", "{\\rtf1 r}", u"", rtfFormat(), false, TRUE},
      {"a bitmap asked", "{\\rtf1 r}", u"t", CF_BITMAP, false, FALSE},
      {"read only", "{\\rtf1 r}", u"t", 0, true, FALSE},
  };
  for (const Case& c : cases) {
    putClipboard(c.rtf, c.text);
    edit->SetReadOnly(c.readOnly);
    EXPECT_EQ(edit->Perform(EM_CANPASTE, c.format, 0), c.answer) << c.what;
  }
}

TEST_F(RichEditTransferTest, TheWindowThatFilledTheClipboardAsksBeforeItGoes) {
  struct Hook : TObject {
    std::vector<std::pair<Integer, Integer>> Asked;
    bool Keep = true;
    void Save(TObject*, Integer Objects, Integer Chars, bool& Save) {
      Asked.emplace_back(Objects, Chars);
      Save = Keep;
    }
  };
  for (const bool keep : {true, false}) {
    Hook hook;
    hook.Keep = keep;
    auto* r = new TRichEdit(form);
    r->SetParent(form);
    r->OnSaveClipboard = TRichEditSaveClipboard(&hook, &Hook::Save);
    r->HandleNeeded();
    r->Lines()->SetText(u"{\\rtf1 x{\\pict\\pngblip\\picw1\\pich1 89504e47}yz}");
    r->SelectAll();
    r->Perform(WM_COPY, 0, 0);
    // The hook is only checked after Free, where exactly one question is expected: one object (the
    // picture) and three characters (x, y, z).
    r->Free();
    ASSERT_EQ(hook.Asked.size(), 1u);
    EXPECT_EQ(hook.Asked[0], (std::pair<Integer, Integer>{1, 3}));
    // Setting Save to false leaves no text on the clipboard.
    EXPECT_EQ(Clipboard()->AsText(), keep ? u"xyz" : u"") << keep;
  }
}

TEST_F(RichEditTransferTest, TheSelectionDragsAsAMoveOrWithCtrlAsACopy) {
  struct Case {
    bool ctrl;
    const char16_t* after;
  };
  // A copy leaves abc in place and adds it at the drop point; a move takes it away from the start,
  // and undoing it takes two steps.
  const Case cases[] = {{true, u"abc def ghiabc"}, {false, u" def ghiabc"}};
  for (const Case& c : cases) {
    advance(1000);  // no double click
    edit->SetText(u"abc def ghi");
    select(0, 3);
    const TPoint from = edit->ClientToScreen({6, 6});
    const TPoint to = edit->ClientToScreen({440, 6});
    if (c.ctrl) keyDown(VK_CONTROL);
    screenMove(from);
    screenDown(from);
    // The pointer crosses the last 10 pixels toward the target before it is released there.
    whenIdle({[&] { screenMove({to.X - 10, to.Y}); }, [&] { screenMove(to); }, [&] { screenUp(to); }});
    screenMove(edit->ClientToScreen({30, 8}));
    pump();
    if (c.ctrl) keyUp(VK_CONTROL);
    EXPECT_EQ(edit->Text(), String(c.after)) << (c.ctrl ? "copy" : "move");
    EXPECT_TRUE(edit->Perform(EM_UNDO, 0, 0));
    if (!c.ctrl) {
      EXPECT_TRUE(edit->Perform(EM_UNDO, 0, 0)) << "a move is two steps";
    }
    EXPECT_EQ(edit->Text(), u"abc def ghi");
  }
  // A press inside the selection released without a drag puts the caret there.
  advance(1000);
  select(0, 3);
  clickAt(edit, {6, 6});
  EXPECT_EQ(edit->SelLength(), 0);
  EXPECT_GT(edit->SelStart(), 0);
}

TEST_F(RichEditTransferTest, OtherProgramsDropTextAndRtf) {
  edit->SetText(u"end");
  ui::TExternalClipboard data;
  ui::TExternalClipboard::TItem rtf;
  rtf.Name = u"Rich Text Format";
  rtf.Bytes = "{\\rtf1 {\\b \\u22806?}}";  // 外
  data.Items.push_back(rtf);
  data.AddUtf8Text("外");
  using K = ui::TExternalDragStep::Kind;
  // Client point {1, 6} lies before "end", so the drop lands at position 0.
  const TPoint at = edit->ClientToScreen({1, 6});
  EXPECT_EQ(externalDrag(K::Enter, at, data), DROPEFFECT_MOVE) << "a move where the other program allows it";
  EXPECT_EQ(externalDrag(K::Move, at, data, DROPEFFECT_COPY), DROPEFFECT_COPY);
  // The drop itself carries no data; the inserted bold text matches what Enter offered.
  EXPECT_EQ(externalDrag(K::Drop, at, {}, DROPEFFECT_COPY), DROPEFFECT_COPY);
  EXPECT_EQ(edit->Text(), u"外end");
  EXPECT_TRUE(boldAt(0));
  edit->SetReadOnly(true);
  EXPECT_EQ(externalDrag(K::Enter, at, data), DROPEFFECT_NONE) << "a read-only edit takes no drop";
  externalDrag(K::Leave, at);
}

}  // namespace
