// The rich edit's streams: StreamIn's line breaks across blocks, its
// reads through the converter, its retry as plain text; the copies'
// memory stream; RTF of the selection; the temporary file name.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysRoutines.h"
#include "tests/source/windows/richtext/QxRichTextTestSupport.h"

namespace {

// A memory stream of Bytes that fails its first Failures reads.
class TFailingStream : public TMemoryStream {
 public:
  // Fills the stream with Bytes and rewinds it to position 0, so the first successful Read starts
  // at the first byte whatever failures came before.
  TFailingStream(const std::string& Bytes, Integer Failures) : failures_(Failures) {
    WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
    SetPosition(0);
  }
  // While failures remain, each call uses one up and throws before reading, so the position does
  // not move; with Failures 1 the second call reads from the start.
  Integer Read(void* Buffer, Integer Count) override {
    if (failures_ > 0) {
      --failures_;
      throw EReadError(u"Stream read error");
    }
    return TMemoryStream::Read(Buffer, Count);
  }

 private:
  Integer failures_;
};

// The converter StreamIn reads through, recording what it is asked for.
class TRecordingConversion : public TConversion {
  DECLARE_CLASS(TRecordingConversion, TConversion)
 public:
  TRecordingConversion() = default;
  // Records each requested size and then reads exactly as the base converter does, so the text
  // loaded is unchanged.
  Integer ConvertReadStream(TStream* Stream, Byte* Buffer, Integer BufSize) override {
    Requests.push_back(BufSize);
    return TConversion::ConvertReadStream(Stream, Buffer, BufSize);
  }
  // Static and shared by every instance, so it lasts from test to test; the test clears it before
  // use.
  static inline std::vector<Integer> Requests;
};
IMPLEMENT_CLASS(TRecordingConversion, TConversion)

class QxRichEditStreamsTest : public QxRichTextFixture {
 protected:
  // Word wrap is off so a long line such as the 2,047-character ones comes back as a single entry
  // of Lines.
  TqxDBRichEdit* edit() {
    auto* e = new TqxDBRichEdit(form);
    e->SetBounds(10, 10, 300, 120);
    e->SetParent(form);
    e->SetWordWrap(false);
    return e;
  }
  // An empty Bytes writes nothing and leaves an empty stream; the stream is rewound so StreamIn
  // reads from its start.
  static void streamIn(TqxCustomRichEdit* e, const std::string& Bytes, bool Selection = false) {
    TMemoryStream ms;
    if (!Bytes.empty()) ms.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
    ms.SetPosition(0);
    e->StreamIn(&ms, Selection, nullptr);
  }
  static std::vector<String> lines(TqxCustomRichEdit* e) {
    std::vector<String> v;
    for (Integer i = 0; i < e->Lines()->Count(); ++i) v.push_back(e->Lines()->Strings(i));
    return v;
  }
};

// The callback reads 2,048 bytes at a time from the control's 4,096-byte
// buffer, so byte 2,047 ends the first block.
TEST_F(QxRichEditStreamsTest, EveryKindOfLineEndBreaksTheLineWhereverTheBlockEnds) {
  const std::string a2047(2047, 'a'), a2046(2046, 'a');
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // The CR LF case puts CR last in the first block and LF first in the second, and the two-CR case
  // puts the second CR at byte 2,048, giving an empty line between.
  const Case cases[] = {
      {"lone CR ending a block", a2047 + "\rb", {a2047, "b"}},
      {"CR LF split by a block", a2047 + "\r\nb", {a2047, "b"}},
      {"CR LF inside a block", a2046 + "\r\nb", {a2046, "b"}},
      {"lone LF ending a block", a2047 + "\nb", {a2047, "b"}},
      {"CR at the stream's end", "x\ry\r", {"x", "y"}},
      {"two CRs across a block", a2047 + "\r\rb", {a2047, "", "b"}},
      {"CR-only lines", "one\rtwo\rthree", {"one", "two", "three"}},
  };
  // Plain text makes StreamIn take the bytes as text, not RTF; each case gets a fresh control,
  // freed afterwards.
  for (const Case& c : cases) {
    auto* e = edit();
    e->SetPlainText(true);
    streamIn(e, c.bytes);
    std::vector<String> want;
    for (const std::string& l : c.lines) want.push_back(Utf8ToString(l));
    EXPECT_EQ(lines(e), want) << c.name;
    e->Free();
  }
}

TEST_F(QxRichEditStreamsTest, TheConverterIsAskedForAtMostHalfTheBufferInEvenCounts) {
  // StreamIn takes its converter from DefaultConverter; it is reset before the ASSERT so an early
  // return cannot leave it set for later tests.
  TCustomRichEdit::DefaultConverter = TRecordingConversion::StaticClass();
  TRecordingConversion::Requests.clear();
  auto* e = edit();
  e->SetPlainText(true);
  std::string text;
  // 3,000 lines of 5 bytes make 15,000 bytes, enough for several reads.
  for (Integer i = 0; i < 3000; ++i) text += "line\r";
  streamIn(e, text);
  TCustomRichEdit::DefaultConverter = nullptr;
  ASSERT_FALSE(TRecordingConversion::Requests.empty());
  for (Integer r : TRecordingConversion::Requests) {
    EXPECT_EQ(r % 2, 0) << r;
    EXPECT_LE(r, 2048) << r;
  }
  EXPECT_EQ(e->Lines()->Count(), 3000);
}

TEST_F(QxRichEditStreamsTest, ReadErrorsRetryAsPlainTextOnlyForAWholeRtfLoad) {
  struct Case {
    const char* name;
    bool plainText;
    bool selection;
    Integer failures;
    bool raises;
    const char16_t* text;
  };
  // One failure makes a whole RTF load read again as text, so the RTF source itself becomes the
  // line; two failures raise; plain text and selection loads are not retried and stay empty.
  const Case cases[] = {
      {"RTF, no error", false, false, 0, false, u"粗體"},
      {"RTF, one error: read again as text", false, false, 1, false, u"{\\rtf1 {\\b \\u31895?\\u39636?}}"},
      {"RTF, two errors", false, false, 2, true, u""},
      {"plain text: no retry", true, false, 1, false, u""},
      {"selection: no retry", false, true, 1, false, u""},
  };
  for (const Case& c : cases) {
    auto* e = edit();
    e->SetPlainText(c.plainText);
    TFailingStream s("{\\rtf1 {\\b \\u31895?\\u39636?}}", c.failures);
    if (c.raises) {
      try {
        e->StreamIn(&s, c.selection, nullptr);
        ADD_FAILURE() << c.name;
      } catch (EOutOfResources& x) {
        EXPECT_EQ(x.Message, u"Failed to Load Stream") << c.name;
      }
    } else {
      e->StreamIn(&s, c.selection, nullptr);
      // A loaded line comes back from Text with CR LF after it; an expected empty text means no
      // line at all.
      EXPECT_EQ(e->Lines()->Text(), c.text[0] ? String(c.text) + u"\r\n" : String()) << c.name;
    }
    e->Free();
  }
}

TEST_F(QxRichEditStreamsTest, RtfOfTheSelectionGoesOutAndComesBackWithItsFormats) {
  auto* from = edit();
  from->Lines()->SetText(u"普通粗體");
  from->SetSelStart(2);
  from->SetSelLength(2);
  from->SelAttributes()->SetStyle(TFontStyles{TFontStyle::fsBold});
  TqxRichMemoryStream rtf;
  // Writes the selection, the two bold characters at positions 2 and 3, as RTF into the stream.
  from->GetRTFSelection(&rtf);
  const std::string bytes(static_cast<const char*>(rtf.Memory()), static_cast<std::size_t>(rtf.Size()));
  // rfind from position 0 matches only at the start, so this checks that the bytes begin with the
  // RTF header.
  EXPECT_EQ(bytes.rfind("{\\rtf", 0), 0u);

  auto* to = edit();
  to->Lines()->SetText(u"前後");
  to->SetSelStart(1);
  rtf.SetPosition(rtf.Size());  // PutRTFSelection rewinds itself
  to->PutRTFSelection(&rtf);
  EXPECT_EQ(to->Lines()->Strings(0), u"前粗體後");
  // After the insert at caret 1 the text is 前粗體後, so position 2 is the second inserted character
  // and must still be bold.
  to->SetSelStart(2);
  to->SetSelLength(1);
  EXPECT_TRUE(to->SelAttributes()->Style().Contains(TFontStyle::fsBold));
}

TEST_F(QxRichEditStreamsTest, TheCopiesStreamGrowsInStepsOf128KBAndReportsMemoryItCannotHave) {
  TqxRichMemoryStream ms;
  const std::string chunk(1000, 'x');
  ms.WriteBuffer(chunk.data(), 1000);
  // A 1,000-byte write gets a 0x20000-byte block; adding 0x20000 more needs 0x20000 + 1,000, so
  // the block grows to 0x40000 and keeps the earlier bytes.
  EXPECT_EQ(GlobalSize(GlobalHandle(ms.Memory())), 0x20000u);
  std::string big(0x20000, 'y');
  ms.WriteBuffer(big.data(), static_cast<Integer>(big.size()));
  EXPECT_EQ(GlobalSize(GlobalHandle(ms.Memory())), 0x40000u);
  EXPECT_EQ(static_cast<const char*>(ms.Memory())[999], 'x');

  TqxRichMemoryStream starved;
  // The limit of 0x10000 is below the first 0x20000 step, so the first write fails and the size
  // stays 0.
  TGlobalMemoryLimit limit(0x10000);
  try {
    starved.WriteBuffer(chunk.data(), 1000);
    ADD_FAILURE() << "no error";
  } catch (EStreamError& x) {
    EXPECT_EQ(x.Message, u"Out of memory while expanding memory stream");
  }
  EXPECT_EQ(starved.Size(), 0);
}

TEST_F(QxRichEditStreamsTest, TheTemporaryFileIsANewEmptyFileWithThePrefix) {
  String a, b;
  // Each call creates its file, so both names exist, differ, and are deleted at the end.
  ASSERT_TRUE(qxRichEditTempFileName(a));
  ASSERT_TRUE(qxRichEditTempFileName(b));
  EXPECT_NE(a, b);
  EXPECT_TRUE(FileExists(a));
  EXPECT_EQ(ExtractFileName(a).substr(0, 3), u"_QX");
  DeleteFile(a);
  DeleteFile(b);
}

}  // namespace
