// The clipboard: formats and their order, text formats standing for one
// another through the code pages, registered formats, blocks handed over,
// Open/Close grouping of TClipboard, blocks from another program.
#include <cstdlib>
#include <cstring>

#include "EditsFixture.h"
#include "platform/core/CodePages.h"
#include "platform/core/Locale.h"

namespace {

class ClipboardTest : public EditsFixture {};

HGLOBAL Block(const void* data, std::size_t size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(h), data, size);
  GlobalUnlock(h);
  return h;
}

std::string Bytes(HGLOBAL h) {
  const char* p = static_cast<const char*>(GlobalLock(h));
  std::string s(p, GlobalSize(h));
  GlobalUnlock(h);
  return s;
}

std::vector<UINT> Formats() {
  std::vector<UINT> out;
  for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) out.push_back(f);
  return out;
}

TEST_F(ClipboardTest, CallsNeedTheClipboardOpenByItsHolder) {
  HWND a = form->Handle();
  TEdit* other = make<TEdit>(0, 0, 50, 20);
  HWND b = other->Handle();
  String text = u"x";
  // A refused block stays with its caller, who frees it.
  HGLOBAL refused = Block(text.c_str(), 4);
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, refused), 0u) << "not open";
  GlobalFree(refused);
  ASSERT_TRUE(OpenClipboard(a));
  EXPECT_TRUE(OpenClipboard(a)) << "again by its holder";
  EXPECT_FALSE(OpenClipboard(b)) << "held by another window";
  EXPECT_EQ(GetOpenClipboardWindow(), a);
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_EQ(GetClipboardOwner(), a);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());
  EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), 0u) << "closed";
  EXPECT_FALSE(EmptyClipboard());
}

TEST_F(ClipboardTest, TextFormatsStandForOneAnotherThroughTheCodePages) {
  TLocaleGuard guard;
  FormatSettings().AnsiCodePage = 950;
  FormatSettings().OemCodePage = 437;
  // 한 is not in Big5 and € not in code page 437: each narrow form loses
  // what its code page cannot hold; the Unicode text keeps it.
  String text = u"中文 한 €";
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  HGLOBAL set = SetClipboardData(CF_UNICODETEXT, Block(text.c_str(), (text.size() + 1) * 2));
  ASSERT_NE(set, 0u);
  EXPECT_EQ(Formats(), (std::vector<UINT>{CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT}));
  EXPECT_EQ(CountClipboardFormats(), 3);
  HGLOBAL ansi = GetClipboardData(CF_TEXT);
  ASSERT_NE(ansi, 0u);
  std::string big5 = EncodeCodePage(text, 950);
  EXPECT_EQ(Bytes(ansi), big5 + std::string(1, '\0'));
  EXPECT_NE(big5.find('?'), std::string::npos);
  EXPECT_EQ(GetClipboardData(CF_TEXT), ansi) << "made once";
  EXPECT_EQ(Bytes(GetClipboardData(CF_OEMTEXT)), EncodeCodePage(text, 437) + std::string(1, '\0'));
  EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), set);
  CloseClipboard();
  EXPECT_EQ(Clipboard()->AsText(), text);

  // Only ANSI text set: Unicode is made from it.
  std::string narrow = EncodeCodePage(u"客戶", 950) + std::string(1, '\0');
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, Block(narrow.data(), narrow.size()));
  CloseClipboard();
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
  EXPECT_EQ(Clipboard()->AsText(), u"客戶");
}

TEST_F(ClipboardTest, BlocksAreTheClipboardsOnceHandedOver) {
  String one = u"one", two = u"two";
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  HGLOBAL first = SetClipboardData(CF_UNICODETEXT, Block(one.c_str(), 8));
  HGLOBAL second = SetClipboardData(CF_UNICODETEXT, Block(two.c_str(), 8));
  EXPECT_EQ(GlobalSize(first), 0u) << "a replaced block is freed";
  EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), second);
  EmptyClipboard();
  EXPECT_EQ(GlobalSize(second), 0u) << "emptying frees the blocks";
  EXPECT_EQ(CountClipboardFormats(), 0);
  EXPECT_EQ(SetClipboardData(CF_TEXT, 12345), 0u) << "not a block";
  CloseClipboard();
}

TEST_F(ClipboardTest, TextWithoutTerminatorIsReadWithinItsBlock) {
  // Three characters and no NUL: nothing past the block is read.
  const Char raw[3] = {u'a', u'b', u'c'};
  const char narrow[2] = {'x', 'y'};
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, Block(raw, sizeof raw));
  CloseClipboard();
  EXPECT_EQ(Clipboard()->AsText(), u"abc");
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, Block(narrow, sizeof narrow));
  CloseClipboard();
  EXPECT_EQ(Clipboard()->AsText(), u"xy");
}

TEST_F(ClipboardTest, RegisteredFormatsByNameIgnoringCase) {
  UINT rtf = RegisterClipboardFormat(u"Rich Text Format");
  EXPECT_GE(rtf, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormat(u"RICH TEXT FORMAT"), rtf);
  UINT cells = RegisterClipboardFormat(u"TVynStringGrid Cells");
  EXPECT_NE(cells, rtf);
  EXPECT_EQ(ClipboardFormatName(rtf), u"Rich Text Format");
  Char buf[8];
  EXPECT_EQ(GetClipboardFormatNameW(rtf, buf, 8), 7);
  EXPECT_EQ(String(buf), u"Rich Te");
  EXPECT_EQ(GetClipboardFormatNameW(CF_TEXT, buf, 8), 0);
  EXPECT_EQ(RegisterClipboardFormat(u""), 0u);
  EXPECT_EQ(RegisterClipboardFormatW(nullptr), 0u);
}

TEST_F(ClipboardTest, ClipboardObjectGroupsWithinOpenAndEmptiesOutside) {
  UINT mine = RegisterClipboardFormat(u"Ferrowick Test Cells");
  TClipboard* cb = Clipboard();
  cb->SetAsText(u"before");
  // Grouped: the first addition empties, the next ones go beside it.
  cb->Open();
  cb->SetBuffer(static_cast<Word>(mine), "\x01\x02", 2);
  cb->SetAsText(u"cells as text");
  cb->Close();
  EXPECT_TRUE(cb->HasFormat(static_cast<Word>(mine)));
  EXPECT_EQ(cb->AsText(), u"cells as text");
  EXPECT_EQ(cb->FormatCount(), 4);
  EXPECT_EQ(cb->Formats(0), mine);
  // Outside Open/Close each setter replaces everything.
  cb->SetAsText(u"alone");
  EXPECT_FALSE(cb->HasFormat(static_cast<Word>(mine)));
  EXPECT_EQ(cb->AsText(), u"alone");
  Char buf[4];
  EXPECT_EQ(cb->GetTextBuf(buf, 4), 3);
  EXPECT_EQ(String(buf), u"alo");
  // A handle handed over, and read back.
  HGLOBAL h = Block("\x05", 1);
  cb->SetAsHandle(static_cast<Word>(mine), h);
  EXPECT_EQ(cb->GetAsHandle(static_cast<Word>(mine)), h);
  EXPECT_TRUE(cb->AsText().empty());
  cb->Clear();
  EXPECT_EQ(cb->FormatCount(), 0);
}

TEST_F(ClipboardTest, ClipboardObjectCannotOpenWhileAnotherWindowHoldsIt) {
  ASSERT_TRUE(OpenClipboard(form->Handle()));
  TClipboard other;
  try {
    other.SetAsText(u"x");
    FAIL() << "no exception";
  } catch (const EClipboardException& e) {
    EXPECT_EQ(e.Message, u"Cannot open clipboard");
  }
  CloseClipboard();
  other.SetAsText(u"x");
  EXPECT_EQ(Clipboard()->AsText(), u"x");
}

TEST_F(ClipboardTest, AnotherProgramsBlocksHaveTrueSizesAndTextEndsWithNul) {
  ui::THeadlessClipboard* hc = ui::HeadlessClipboard();
  ASSERT_NE(hc, nullptr);
  Clipboard()->SetAsText(u"ours");
  DWORD seq = GetClipboardSequenceNumber();
  ui::TExternalClipboard ext;
  ext.AddUtf8Text("a\nb\r\nc\xff");  // a bad byte and bare line feeds
  ui::TExternalClipboard::TItem rtf;
  rtf.Name = u"Rich Text Format";
  rtf.Bytes = "{\\rtf1 x}";
  ext.Items.push_back(rtf);
  hc->PutExternal(ext);
  UINT rtfFormat = RegisterClipboardFormat(u"rich text format");
  EXPECT_TRUE(IsClipboardFormatAvailable(rtfFormat));
  EXPECT_GT(GetClipboardSequenceNumber(), seq);
  ASSERT_TRUE(OpenClipboard(0));
  HGLOBAL text = GetClipboardData(CF_UNICODETEXT);
  HGLOBAL rich = GetClipboardData(rtfFormat);
  String expected = u"a\r\nb\r\nc\uFFFD";
  EXPECT_EQ(GlobalSize(text), (expected.size() + 1) * 2);
  EXPECT_EQ(Bytes(text), std::string(reinterpret_cast<const char*>(expected.c_str()), (expected.size() + 1) * 2));
  EXPECT_EQ(Bytes(rich), "{\\rtf1 x}") << "other formats keep their exact size";
  CloseClipboard();
  EXPECT_EQ(Clipboard()->AsText(), expected);
}

// Another program's text takes CR LF line breaks, except inside a quoted
// field of tab-separated text, where a spreadsheet's multi-line cell keeps
// LF so that reading by lines keeps it one cell; offered back, it reads as
// it was.
TEST_F(ClipboardTest, AnotherProgramsLineBreaksBecomeCrLfOutsideQuotedFields) {
  struct TCase {
    const char* Name;
    const char* Utf8;
    String Read;
  } cases[] = {
      {"a spreadsheet's multi-line cell", "a\t\"x\ny\"\tb\nc\n", u"a\t\"x\ny\"\tb\r\nc\r\n"},
      {"CR LF and CR inside the cell", "\"x\r\ny\rz\"\n", u"\"x\ny\nz\"\r\n"},
      {"a doubled quote inside", "\"say \"\"hi\"\"\nnow\"\td", u"\"say \"\"hi\"\"\nnow\"\td"},
      {"prose whose quote closes mid-line", "\"Hello\nworld\" he said\n", u"\"Hello\r\nworld\" he said\r\n"},
      {"a quote not opening a field", "say \"a\nb\"\n", u"say \"a\r\nb\"\r\n"},
      {"a quote never closed", "\"abc\ndef", u"\"abc\r\ndef"},
      {"an empty quoted field", "\"\"\tx\ny", u"\"\"\tx\r\ny"},
  };
  ui::THeadlessClipboard* hc = ui::HeadlessClipboard();
  ASSERT_NE(hc, nullptr);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ui::TExternalClipboard ext;
    ext.AddUtf8Text(c.Utf8);
    hc->PutExternal(ext);
    EXPECT_EQ(Clipboard()->AsText(), c.Read);
    ui::TExternalClipboard back;
    back.AddUtf8Text(ui::SystemClipboardText(c.Read));
    hc->PutExternal(back);
    EXPECT_EQ(Clipboard()->AsText(), c.Read) << "offered back and taken again";
  }
}

TEST_F(ClipboardTest, BackEndIsToldOfEachChangeOnClose) {
  ui::THeadlessClipboard* hc = ui::HeadlessClipboard();
  ASSERT_NE(hc, nullptr);
  Integer before = hc->Changes();
  Clipboard()->Open();
  Clipboard()->SetAsText(u"a");
  Clipboard()->SetBuffer(CF_TEXT, "a", 2);
  EXPECT_EQ(hc->Changes(), before) << "not while open";
  Clipboard()->Close();
  EXPECT_EQ(hc->Changes(), before + 1);
  Clipboard()->AsText();
  EXPECT_EQ(hc->Changes(), before + 1) << "reading changes nothing";
}

TEST_F(ClipboardTest, PriorityFormat) {
  UINT list[] = {RegisterClipboardFormat(u"Ferrowick Test Cells"), CF_UNICODETEXT};
  EXPECT_EQ(GetPriorityClipboardFormat(list, 2), 0) << "empty clipboard";
  Clipboard()->SetAsText(u"t");
  EXPECT_EQ(GetPriorityClipboardFormat(list, 2), static_cast<int>(CF_UNICODETEXT));
  UINT none[] = {CF_BITMAP};
  EXPECT_EQ(GetPriorityClipboardFormat(none, 1), -1);
}

// The blocks on the clipboard when the program ends are freed with it. A
// child process takes text from another program and exits; in sanitizer
// builds its leak checker fails the exit status when a block is left.
TEST(ClipboardAtExit, BlocksStillOnTheClipboardAreFreedWhenTheProgramEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ui::HeadlessClipboard()->PutExternalText(u"from another program");
        // Its Unicode block, and the ANSI one made on request.
        bool taken = OpenClipboard(0) && GetClipboardData(CF_TEXT) != 0;
        CloseClipboard();
        std::exit(taken ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
