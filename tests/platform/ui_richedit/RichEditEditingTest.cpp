// TRichEdit as an editor: typing and input-method commits through the real
// input path, the caret and the selection by keys and the mouse, undo, the
// clipboard, the streams and saving lines, PlainText, the formatting
// rectangle and the change and selection events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Encoding.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/ComCtrls.h"
#include "tests/support_ui/UiFixture.h"

namespace {

class RichEditEditingTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    form = newForm(400, 300);
    edit = new TRichEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 300, 200);
    show(form);
    edit->SetFocus();
    pump();
  }

  static void load(TRichEdit* r, std::string_view bytes) {
    TMemoryStream s;
    if (!bytes.empty()) s.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    s.SetPosition(0);
    r->Lines()->LoadFromStream(&s);
  }

  static std::string saved(TRichEdit* r, TEncoding* encoding = nullptr) {
    TMemoryStream s;
    r->Lines()->SaveToStream(&s, encoding);
    std::string bytes(static_cast<std::size_t>(s.Size()), '\0');
    s.SetPosition(0);
    if (!bytes.empty()) s.ReadBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    return bytes;
  }

  TForm* form = nullptr;
  TRichEdit* edit = nullptr;
};

struct Hook : TObject {
  Integer Changes = 0, Moves = 0;
  TRect Request;
  void Change(TObject*) { ++Changes; }
  void Move(TObject*) { ++Moves; }
  void Resize(TObject*, TRect R) { Request = R; }
};

// Trace of the positions: after "ab" and the commit the caret is at 6, since the emoji takes two
// UTF-16 units. One Left skips the whole emoji to 4 and the next goes to 3, so "x" lands between 中
// and 文. At the end, "ab中x文" is 5 units, the break adds 1 and "z" 1, giving 7.
TEST_F(RichEditEditingTest, TypingAndInputMethodCommitsLandAtTheCaret) {
  type(u"ab");
  imeCommit(u"中文😀");
  key(VK_LEFT);  // the emoji is one step
  key(VK_LEFT);
  type(u"x");
  EXPECT_EQ(edit->Text(), u"ab中x文😀");
  key(VK_END);
  key(VK_BACK);  // a surrogate pair goes at once
  EXPECT_EQ(edit->Text(), u"ab中x文");
  key(VK_RETURN);
  type(u"z");
  EXPECT_EQ(edit->Text(), u"ab中x文\r\nz");
  EXPECT_EQ(edit->SelStart(), 7) << "a paragraph break is one position";
}

// In "one two\r\nthree", "one two" spans 0..7, the break is one position and "three" spans 8..13.
// A Right with a selection collapses it to its end (7). Down keeps column 4 (8+4=12), and Shift+Up
// then selects 4..12, a length of 8.
TEST_F(RichEditEditingTest, KeysMoveTheCaretAndShiftSelects) {
  edit->Lines()->SetText(u"one two\r\nthree");
  struct Step {
    Word vk;
    TShiftState shift;
    Integer start, length;
  };
  edit->SetSelStart(0);
  const Step steps[] = {
      {VK_END, {}, 7, 0},           {VK_HOME, {ssShift}, 0, 7}, {VK_RIGHT, {}, 7, 0},
      {VK_LEFT, {ssCtrl}, 4, 0},    {VK_DOWN, {}, 12, 0},       {VK_UP, {ssShift}, 4, 8},
      {VK_END, {ssCtrl}, 13, 0},    {VK_HOME, {ssCtrl, ssShift}, 0, 13},
      {VK_RIGHT, {ssCtrl}, 4, 0},
  };
  // The key code goes into the failure message so a failing step can be told from the others.
  for (const Step& s : steps) {
    key(s.vk, s.shift);
    EXPECT_EQ(edit->SelStart(), s.start) << s.vk;
    EXPECT_EQ(edit->SelLength(), s.length) << s.vk;
  }
}

// The edit is 300 pixels wide, so x=1 lands before "h" and x=299 past the end of the text. The
// double click expects only "hello", without the following space.
TEST_F(RichEditEditingTest, TheMouseSetsTheCaretAndDragsSelectAndADoubleClickTakesAWord) {
  edit->Lines()->SetText(u"hello world");
  clickAt(edit, {1, 5});
  EXPECT_EQ(edit->SelStart(), 0);
  EXPECT_EQ(edit->SelLength(), 0);
  advance(1000);  // not a double click
  drag(edit, {1, 5}, {299, 5});
  EXPECT_EQ(edit->SelText(), u"hello world");
  advance(1000);
  doubleClick(edit, {2, 5});
  EXPECT_EQ(edit->SelText(), u"hello");
}

// Moving the caret splits the typing into two undo units, "abc" and "de". Two Ctrl+Z take them
// back newest first, and the redos bring them back in the order they were typed.
TEST_F(RichEditEditingTest, UndoTakesBackARunOfTypingAndCanRedo) {
  edit->Lines()->SetText(u"base");
  key(VK_END);
  // Nothing has been typed yet, and the control is not expected to count the SetText as something
  // to undo.
  EXPECT_FALSE(edit->Perform(EM_CANUNDO, 0, 0));
  type(u"abc");
  key(VK_LEFT);  // a caret move ends the run
  key(VK_RIGHT);
  type(u"de");
  EXPECT_TRUE(edit->Perform(EM_CANUNDO, 0, 0));
  key('Z', {ssCtrl});
  EXPECT_EQ(edit->Text(), u"baseabc");
  key('Z', {ssCtrl});
  EXPECT_EQ(edit->Text(), u"base");
  EXPECT_FALSE(edit->Perform(EM_UNDO, 0, 0)) << "undoing again finds nothing more";
  EXPECT_EQ(edit->Text(), u"base");
  EXPECT_TRUE(edit->Perform(EM_CANREDO, 0, 0));
  key('Y', {ssCtrl});
  EXPECT_EQ(edit->Text(), u"baseabc");
  EXPECT_TRUE(edit->Perform(EM_REDO, 0, 0));
  EXPECT_EQ(edit->Text(), u"baseabcde");
  EXPECT_FALSE(edit->Perform(EM_CANREDO, 0, 0));
}

// The text holds a paragraph break so the clipboard is seen to keep it as "\r\n". The paste goes
// at the end because Ctrl+End moved the caret there.
TEST_F(RichEditEditingTest, CopyCutAndPasteCarryUnicodeText) {
  edit->Lines()->SetText(u"甲乙\r\n丙");
  edit->SelectAll();
  EXPECT_EQ(edit->SelText(), u"甲乙\r\n丙");
  key('C', {ssCtrl});
  EXPECT_EQ(Clipboard()->AsText(), u"甲乙\r\n丙");
  edit->SetSelStart(0);
  edit->SetSelLength(1);
  key('X', {ssCtrl});
  EXPECT_EQ(edit->Text(), u"乙\r\n丙");
  EXPECT_EQ(Clipboard()->AsText(), u"甲");
  key(VK_END, {ssCtrl});
  key('V', {ssCtrl});
  EXPECT_EQ(edit->Text(), u"乙\r\n丙甲");
  edit->SetReadOnly(true);
  // Both a paste and typing are tried, because read-only has to stop each input path.
  key('V', {ssCtrl});
  type(u"q");
  EXPECT_EQ(edit->Text(), u"乙\r\n丙甲") << "a read-only edit takes nothing";
}

// Each control is made fresh so the check runs on both the windowless and the windowed paths.
// After the replacement the caret sits after the inserted text: "ab" is 2, 水 is 1 and the break is
// 1, so 4.
TEST_F(RichEditEditingTest, SelTextReplacesTheSelectionWithOrWithoutAWindow) {
  for (bool windowed : {false, true}) {
    auto* r = new TRichEdit(form);
    if (windowed) {
      r->SetParent(form);
      r->HandleNeeded();
    }
    r->Lines()->SetText(u"abcdef");
    r->SetSelStart(2);
    r->SetSelLength(2);
    EXPECT_EQ(r->SelText(), u"cd");
    r->SetSelText(u"水\r\n");
    EXPECT_EQ(r->Text(), u"ab水\r\nef") << windowed;
    EXPECT_EQ(r->SelStart(), 4) << windowed;
    // Freeing the control leaves only the fixture's edit on the form before the next pass.
    r->Free();
  }
}

TEST_F(RichEditEditingTest, SavingLinesWritesRtfOrWithPlainTextTheTextInItsEncoding) {
  load(edit, R"({\rtf1 {\b bold}\u20013?{\pict\wmetafile8 0102}})");
  const std::string rtf = saved(edit, TEncoding::Unicode());
  // rfind starting at 0 only matches at offset 0, so this checks that the saved bytes begin with
  // the RTF header.
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u) << "rich text as ASCII, whatever the encoding";
  EXPECT_NE(rtf.find("{\\pict\\wmetafile8 0102}"), std::string::npos) << "the picture kept";
  load(edit, rtf);
  EXPECT_EQ(edit->Text(), u"bold中");
  edit->SetSelStart(0);
  edit->SetSelLength(1);
  EXPECT_TRUE(edit->SelAttributes()->Style().Contains(TFontStyle::fsBold));

  edit->SetPlainText(true);
  load(edit, "{\\rtf1 x}");
  EXPECT_EQ(edit->Text(), u"{\\rtf1 x}") << "plain text whatever the stream begins with";
  edit->Lines()->SetText(u"中");
  // With PlainText on, the Unicode encoding writes a byte order mark and then the one character in
  // UTF-16 little-endian, four bytes in all.
  EXPECT_EQ(saved(edit, TEncoding::Unicode()), std::string("\xff\xfe\x2d\x4e", 4));
}

// EM_STREAMOUT into a string and EM_STREAMIN out of one.
struct TBuffer {
  // At is how far In has read into Bytes; Out only appends and never reads At.
  std::string Bytes;
  std::size_t At = 0;
  // Every byte the control offers is taken and reported as done, and returning 0 lets streaming go
  // on.
  static DWORD Out(DWORD_PTR Cookie, BYTE* Buf, LONG Count, LONG* Done) {
    reinterpret_cast<TBuffer*>(Cookie)->Bytes.append(reinterpret_cast<const char*>(Buf), Count);
    *Done = Count;
    return 0;
  }
  // Each call hands over the smaller of Count and what is left. Once At reaches the end, Done
  // becomes 0, which ends the stream-in. For example, 10 bytes with a Count of 4096 give one call
  // of 10 and then a call of 0.
  static DWORD In(DWORD_PTR Cookie, BYTE* Buf, LONG Count, LONG* Done) {
    auto* b = reinterpret_cast<TBuffer*>(Cookie);
    *Done = static_cast<LONG>(std::min<std::size_t>(static_cast<std::size_t>(Count), b->Bytes.size() - b->At));
    std::copy_n(b->Bytes.data() + b->At, *Done, Buf);
    b->At += static_cast<std::size_t>(*Done);
    return 0;
  }
};

std::string StreamOut(TRichEdit* r, WPARAM format) {
  TBuffer b;
  // The cookie is the buffer's address, which Out casts back; the error field starts at 0.
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&b), 0, &TBuffer::Out};
  r->Perform(EM_STREAMOUT, format, reinterpret_cast<LPARAM>(&es));
  return b.Bytes;
}

void StreamIn(TRichEdit* r, WPARAM format, std::string bytes) {
  TBuffer b{std::move(bytes)};
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&b), 0, &TBuffer::In};
  r->Perform(EM_STREAMIN, format, reinterpret_cast<LPARAM>(&es));
}

// A program's converter: what it is handed, piece by piece, goes on to the
// stream in parts of at most Most bytes a call.
class TPiecewiseConversion : public TConversion {
  DECLARE_CLASS(TPiecewiseConversion, TConversion)
 public:
  TPiecewiseConversion() = default;
  // Every size it is handed is recorded, but at most Most bytes are passed on. At a Most of 1000
  // the test still expects the saved bytes to be whole, so the saver has to offer the unwritten
  // rest again.
  Integer ConvertWriteStream(TStream* Stream, const Byte* Buffer, Integer BufSize) override {
    Pieces.push_back(BufSize);
    return TConversion::ConvertWriteStream(Stream, Buffer, std::min(BufSize, Most));
  }
  // These are statics because DefaultConverter takes the class, not an instance, so the test can
  // reach the converter's state only through them.
  static inline std::vector<Integer> Pieces;
  static inline Integer Most = 0;
};
IMPLEMENT_CLASS(TPiecewiseConversion, TConversion)

// Saved lines are the writer's RTF whole, after what the stream held: in one
// piece without a converter, through a program's converter in its pieces.
TEST_F(RichEditEditingTest, SavedRtfIsTheWritersBytesWithOrWithoutAConverter) {
  String text;
  // 4000 numbered lines make RTF above three times 16384 bytes, so a converter has to be handed
  // several pieces.
  for (int i = 0; i < 4000; ++i) text += u"第" + IntToStr(i) + u"行 line\r\n";
  edit->Lines()->SetText(text);
  const std::string rtf = StreamOut(edit, SF_RTF);
  ASSERT_GT(rtf.size(), 3u * 16384);
  struct Case {
    const char* name;
    bool converter;
    Integer most;  // what the converter writes a call
  };
  const Case cases[] = {{"no converter", false, 0},
                        {"a converter writing what it is handed", true, 16384},
                        {"a converter writing less than it is handed", true, 1000}};
  for (const Case& c : cases) {
    // The converter class is set for one save only and cleared again right after, so no later case
    // or test inherits it.
    TCustomRichEdit::DefaultConverter = c.converter ? TPiecewiseConversion::StaticClass() : nullptr;
    TPiecewiseConversion::Pieces.clear();
    TPiecewiseConversion::Most = c.most;
    TMemoryStream s;
    // "head" is already in the stream so the check shows the save writes after it rather than from
    // position 0.
    s.WriteBuffer("head", 4);
    edit->Lines()->SaveToStream(&s);
    TCustomRichEdit::DefaultConverter = nullptr;
    std::string bytes(static_cast<std::size_t>(s.Size()), '\0');
    s.SetPosition(0);
    s.ReadBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    // EXPECT_TRUE on == keeps the failure message to the case name and size instead of printing
    // both large strings.
    EXPECT_TRUE(bytes == "head" + rtf) << c.name << ": " << bytes.size() << " bytes";
    if (!c.converter) {
      EXPECT_TRUE(TPiecewiseConversion::Pieces.empty()) << c.name;
      continue;
    }
    ASSERT_FALSE(TPiecewiseConversion::Pieces.empty()) << c.name;
    for (Integer piece : TPiecewiseConversion::Pieces) EXPECT_LE(piece, 16384) << c.name;
  }
}

TEST_F(RichEditEditingTest, StreamsMoveRtfAnsiAndUnicodeText) {
  // Large enough for several calls of the callback.
  const String big = String(5000, u'字') + u"\r\nend";
  edit->Lines()->SetText(big);
  const std::string unicode = StreamOut(edit, SF_TEXT | SF_UNICODE);
  // big.size() counts "\r" and "\n" separately, so the Unicode text stream keeps the break as two
  // units of two bytes each, with no byte order mark.
  EXPECT_EQ(unicode.size(), big.size() * 2);
  const std::string rtf = StreamOut(edit, SF_RTF);
  edit->Clear();
  StreamIn(edit, SF_RTF, rtf);
  EXPECT_EQ(edit->Text(), big);
  edit->Clear();
  StreamIn(edit, SF_TEXT | SF_UNICODE, unicode);
  EXPECT_EQ(edit->Text(), big);
  // Bytes flagged as RTF that do not start as RTF are read in as plain text.
  StreamIn(edit, SF_RTF, "not rich");
  EXPECT_EQ(edit->Text(), u"not rich") << "not RTF: plain text";
  StreamIn(edit, SF_TEXT, "plain");
  EXPECT_EQ(StreamOut(edit, SF_TEXT), "plain");
  edit->SetSelStart(1);
  edit->SetSelLength(3);
  // The selection 1..4 of "plain" is "lai", and streaming in with SFF_SELECTION replaces just that
  // range, leaving "p--n".
  EXPECT_EQ(StreamOut(edit, SF_TEXT | SFF_SELECTION), "lai");
  StreamIn(edit, SF_TEXT | SFF_SELECTION, "--");
  EXPECT_EQ(edit->Text(), u"p--n");
}

TEST_F(RichEditEditingTest, TheFormattingRectangleIsWhereLinesWrap) {
  edit->Lines()->SetText(u"one two three four five six seven");
  RECT rc{};
  edit->Perform(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rc));
  // By default the formatting rectangle is as wide as the client area.
  EXPECT_EQ(rc.Width(), edit->ClientWidth());
  Hook hook;
  edit->OnResizeRequest = TRichEditResizeEvent(&hook, &Hook::Resize);
  edit->Perform(EM_SETEVENTMASK, 0, ENM_REQUESTRESIZE);
  // The resize request reports the height the content needs, so its height grows with the number
  // of wrapped lines.
  edit->Perform(EM_REQUESTRESIZE, 0, 0);
  const Integer wide = hook.Request.Height();
  RECT narrow{0, 0, 40, 200};
  // A 40-pixel rectangle wraps the seven words onto more lines, so the requested height is
  // expected to exceed twice the wide one.
  edit->Perform(EM_SETRECT, 0, reinterpret_cast<LPARAM>(&narrow));
  edit->Perform(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rc));
  EXPECT_EQ(rc.Right, 40);
  edit->Perform(EM_REQUESTRESIZE, 0, 0);
  EXPECT_GT(hook.Request.Height(), 2 * wide) << "more lines in the narrow rectangle";
}

TEST_F(RichEditEditingTest, ChangeAndSelectionEventsFire) {
  Hook hook;
  Integer& changes = hook.Changes;
  Integer& moves = hook.Moves;
  edit->OnChange = TNotifyEvent(&hook, &Hook::Change);
  edit->OnSelectionChange = TNotifyEvent(&hook, &Hook::Move);
  // Each typed character counts as one text change and one selection move, hence 2 and 2.
  type(u"ab");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(moves, 2);
  key(VK_LEFT);
  EXPECT_EQ(changes, 2) << "moving changes no text";
  EXPECT_EQ(moves, 3);
  edit->SelectAll();
  EXPECT_EQ(moves, 4);
  // SetText is checked as a change only; the move count is not asserted after it.
  edit->Lines()->SetText(u"new");
  EXPECT_EQ(changes, 3);
}

TEST_F(RichEditEditingTest, TheSelectionShowsWhileFocusedOrWithHideSelectionOff) {
  edit->Lines()->SetText(u"WWWWWWWW");
  edit->SelectAll();
  pump();
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  // Point (3,3) lies inside the selected run of wide W's, so it shows the highlight colour while
  // the selection is drawn.
  EXPECT_EQ(pixel(edit, 3, 3), highlight);
  auto* other = new TEdit(form);
  other->SetParent(form);
  other->SetBounds(10, 250, 50, 20);
  // Focus moves to a separate edit so the rich edit loses it without the form changing.
  other->SetFocus();
  pump();
  EXPECT_NE(pixel(edit, 3, 3), highlight) << "hidden without the focus";
  edit->SetHideSelection(false);
  pump();
  EXPECT_EQ(pixel(edit, 3, 3), highlight);
}

}  // namespace
