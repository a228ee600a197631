// Rich text turned into plain text through a hidden rich edit the caller
// keeps, with the stream it reads from.
#include <gtest/gtest.h>

#include "QxTestSupport.h"
#include "platform/core/Streams.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "source/windows/foundation/QxFieldChecks.h"

namespace {

// The rich edit and stream start out null and are handed to qxRtfToPlainText by reference. The
// first conversion fills them in, and later conversions in the same test reuse them.
class QxRtfToPlainText : public QxFixture {
 protected:
  void SetUp() override {
    QxFixture::SetUp();
    form = newForm();  // the Application's; it frees the rich edit it owns
  }
  void TearDown() override {
    // The stream has no owner, so the fixture deletes it here. The rich edit is left to the form
    // that owns it.
    delete stream;
    QxFixture::TearDown();
  }
  // The text is converted in place in a copy, and the copy is returned.
  String convert(const String& Text) {
    String buffer = Text;
    qxRtfToPlainText(form, buffer, rich, stream);
    return buffer;
  }
  TForm* form = nullptr;
  TCustomRichEdit* rich = nullptr;
  TStringStream* stream = nullptr;
};

// Strings are compared as UTF-8 std::string, which gtest can print when an expectation fails.
std::string Narrow(const String& S) { return StringToUtf8(S); }

}  // namespace

TEST_F(QxRtfToPlainText, RichTextGivesTheTextAsTheRichEditShowsIt) {
  // The header carries a font table and a colour table, and neither may reach the plain text.
  const String head =
      u"{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}";
  struct Case {
    const char* what;
    String rtf;
    const char16_t* plain;
  } cases[] = {
      {"paragraphs", head + u"\\f0\\fs20 First line\\par Second \\b bold\\b0\\par Third}",
       u"First line\r\nSecond bold\r\nThird"},
      {"formats, colours and groups drop out", head + u"{\\cf1\\i red} and {\\ul under}\\par}", u"red and under"},
      {"line breaks and tabs", head + u"a\\line b\\tab c}", u"a\r\nb\tc"},
      {"escaped braces and backslash", u"{\\rtf1 \\{x\\} \\\\ y}", u"{x} \\ y"},
      {"unknown destinations skipped", u"{\\rtf1{\\*\\generator Writer 1.0;}{\\info{\\title T}}Body}", u"Body"},
      {"a field shows its result", u"{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt Link}}}", u"Link"},
      {"Unicode escapes", u"{\\rtf1\\ansi\\uc1\\u20013?\\u25991? \\u-32262?}", u"中文 臺"},
      {"Unicode escapes, no fallback", u"{\\rtf1\\uc0\\u20633\\u35387}", u"備註"},
      {"Big5 code-page escapes",
       u"{\\rtf1\\ansi\\ansicpg950\\deff0{\\fonttbl{\\f0\\fcharset136 PMingLiU;}}\\f0 \\'a4\\'a4\\'a4\\'e5}", u"中文"},
      {"GBK code-page escapes", u"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0 \\'d6\\'d0\\'ce\\'c4}",
       u"中文"},
      {"characters written raw stay themselves", u"{\\rtf1\\ansi\\ansicpg1252 備註 café}", u"備註 café"},
      {"table cells by tabs, rows by breaks",
       u"{\\rtf1\\trowd\\cellx1000\\cellx2000 A1\\cell B1\\cell\\row\\trowd\\cellx1000\\cellx2000 A2\\cell "
       u"B2\\cell\\row}",
       u"A1\tB1\r\nA2\tB2"},
      {"leading blanks before the marker", u"  \r\n{\\rtf1 x\\par y}", u"x\r\ny"},
  };
  for (const Case& c : cases) {
    // Each failure is labelled with the case's description.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Narrow(convert(c.rtf)), Narrow(c.plain));
  }
}

TEST_F(QxRtfToPlainText, OtherTextIsReadAsPlainTextAndBrokenRichTextNeverFails) {
  struct Case {
    const char* what;
    String text;
    const char16_t* plain;
  } cases[] = {
      {"empty", u"", u""},
      {"plain, line ends made CR LF", u"one\ntwo\r\nthree\rfour", u"one\r\ntwo\r\nthree\r\nfour"},
      {"plain Chinese", u"平凡的備註", u"平凡的備註"},
      {"the marker not at the start", u"x {\\rtf1 y}", u"x {\\rtf1 y}"},
      {"letter case of the marker counts", u"{\\RTF1 y}", u"{\\RTF1 y}"},
      {"text ends at the terminating zero", String(u"{\\rtf1 kept}\0{\\rtf1 junk}", 25), u"kept"},
      {"truncated: the text so far", u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello\\par wor", u"Hello\r\nwor"},
      {"truncated inside a control word", u"{\\rtf1 abc\\par de\\b", u"abc\r\nde"},
      {"truncated inside an escape", u"{\\rtf1 abc\\'a", u"abc"},
      {"unclosed inner groups", u"{\\rtf1 {\\b bold {\\i both", u"bold both"},
      {"the document's closing brace ends it", u"{\\rtf1 done} after {more}", u"done"},
      {"stray closing braces ignored", u"{\\rtf1 a}}}", u"a"},
      {"a bad escape: its letters are text", u"{\\rtf1 a\\'zz b}", u"azz b"},
      {"binary data past the end", u"{\\rtf1 a\\bin999999 xyz}", u"a"},
      {"an unknown control word and its delimiter", u"{\\rtf1 a\\qqqq12345678901234567890 b}", u"ab"},
      {"an unclosed picture left out", u"{\\rtf1 a{\\pict\\pngblip 89504e47", u"a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Narrow(convert(c.text)), Narrow(c.plain));
  }
}

// The first conversion creates both objects. The rich edit is owned by the form, parented to it,
// hidden, and it reads without allocating a window handle for itself or the form.
TEST_F(QxRtfToPlainText, TheStreamAndTheHiddenRichEditAreMadeOnceAndKept) {
  EXPECT_EQ(Narrow(convert(u"{\\rtf1 a much longer first text\\par with two paragraphs}")),
            "a much longer first text\r\nwith two paragraphs");
  ASSERT_NE(rich, nullptr);
  ASSERT_NE(stream, nullptr);
  TCustomRichEdit* const firstRich = rich;
  TStringStream* const firstStream = stream;
  EXPECT_EQ(rich->Owner(), form);
  EXPECT_EQ(rich->Parent(), form);
  EXPECT_FALSE(rich->Visible());
  EXPECT_FALSE(rich->HandleAllocated()) << "read without a window";
  EXPECT_FALSE(form->HandleAllocated());

  // The rich edit set to plain text by someone else still reads rich text,
  // and the stream holds only the new text.
  rich->SetPlainText(true);
  EXPECT_EQ(Narrow(convert(u"{\\rtf1 short}")), "short");
  EXPECT_EQ(rich, firstRich);
  EXPECT_EQ(stream, firstStream);
  EXPECT_FALSE(rich->PlainText());
  // "{\rtf1 short}" is 13 characters. The longer first text was written before, so a size of 13
  // shows the stream was emptied and not just overwritten from the start.
  EXPECT_EQ(stream->Size(), 13) << "emptied before the text was written";
  EXPECT_EQ(Narrow(convert(u"plain again")), "plain again");
  EXPECT_EQ(Narrow(convert(u"{\\rtf1 short}")), "short") << "the same text again";

  // An existing stream of the caller's is emptied and used.
  delete stream;
  // This stream already holds 14 characters. After converting the 9-character "{\rtf1 b}", a size
  // of 9 shows the old content was cleared.
  stream = new TStringStream(String(u"left over text"));
  EXPECT_EQ(Narrow(convert(u"{\\rtf1 b}")), "b");
  EXPECT_EQ(stream->Size(), 9);
}

// With a null owner, qxRtfToPlainText still creates the rich edit and stream, but the caller must
// free both.
TEST_F(QxRtfToPlainText, WithoutAnOwnerTheRichEditIsTheCallersAndLargeTextsStayWhole) {
  constexpr Integer kLines = 20000;
  String rtf = u"{\\rtf1\\ansi\\uc1";
  for (Integer i = 0; i < kLines; ++i) rtf += u"Line " + IntToStr(i) + u" \\u20633?\\u35387?\\par ";
  rtf += u"}";
  // More than 500000 characters of input, so the test exercises a large text.
  ASSERT_GT(rtf.size(), 500000u);
  TCustomRichEdit* own = nullptr;
  TStringStream* ownStream = nullptr;
  String buffer = rtf;
  qxRtfToPlainText(nullptr, buffer, own, ownStream);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->Owner(), nullptr);
  EXPECT_EQ(own->Parent(), nullptr);
  const String last = u"Line " + IntToStr(kLines - 1) + u" 備註";
  EXPECT_TRUE(buffer.starts_with(u"Line 0 備註\r\nLine 1 備註\r\n"));
  // The final \par adds no trailing break, so the text ends with the last line itself.
  EXPECT_TRUE(buffer.ends_with(u"\r\n" + last)) << Narrow(buffer.substr(buffer.size() - 40));
  size_t breaks = 0;
  for (size_t at = buffer.find(u"\r\n"); at != String::npos; at = buffer.find(u"\r\n", at + 2)) ++breaks;
  // 20000 paragraph marks give 19999 breaks, since the last one adds none. Each search restarts at
  // at + 2, past the pair just counted.
  EXPECT_EQ(breaks, static_cast<size_t>(kLines - 1)) << "no line lost or cut";
  own->Free();
  ownStream->Free();
}

// On a shown form the rich edit may get a window handle, but it must stay invisible and must not
// take the focus.
TEST_F(QxRtfToPlainText, OnAShownFormTheRichEditStaysHiddenAndReadsTheSame) {
  show(form);
  EXPECT_EQ(Narrow(convert(u"{\\rtf1 shown\\par form}")), "shown\r\nform");
  ASSERT_NE(rich, nullptr);
  EXPECT_FALSE(rich->Visible());
  EXPECT_FALSE(rich->HandleAllocated() && IsWindowVisible(rich->Handle()));
  EXPECT_EQ(form->ActiveControl(), nullptr) << "never takes the focus";
  EXPECT_EQ(Narrow(convert(u"{\\rtf1 again}")), "again");
}
