/*
 * Tests the code-page converters EncodeCodePage, DecodeCodePage, CanEncode and the Windows-shaped
 * MultiByteToWideChar and WideCharToMultiByte against fixed byte strings and texts. Most tests are
 * table-driven and convert in both directions where the case allows. Failures print bytes as hex
 * and texts as UTF-8 through two helpers, so a mismatch is readable. The tests also cover the
 * "default character used" flag, undecodable and unencodable input, ANSI and OEM code pages taken
 * from the format settings, buffer sizing and growth, unknown code pages, and conversions running
 * at once on several threads.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/core/CodePages.h"
#include "platform/core/Locale.h"

namespace {

// Renders bytes as upper-case hex pairs separated by single spaces, so a failing comparison shows
// which byte differs; for example bytes 0x41 0xA4 give "41 A4", and an empty input gives an empty
// string.
std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  // Each byte is read as unsigned char, so values above 0x7F shift and mask to indexes 0 to 15 of
  // the digit table instead of going negative.
  for (unsigned char b : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Converts a UTF-16 view to UTF-8 so gtest can print texts in failure messages.
std::string Show(StringView s) { return StringToUtf8(s); }

using namespace std::string_view_literals;

}  // namespace

// Every case must encode to exactly the listed bytes without using a default character, decode
// back to the same text, and be reported encodable; the empty and embedded-zero cases check that
// lengths come from the views and not from a terminator.
TEST(CodePages, Big5RoundTrips) {
  struct Case {
    StringView text;
    std::string_view bytes;
  } cases[] = {
      {u"客戶資料匯出"sv, "\xAB\xC8\xA4\xE1\xB8\xEA\xAE\xC6\xB6\xD7\xA5\x58"sv},
      {u"ABC中文123"sv, "ABC\xA4\xA4\xA4\xE5" "123"sv},
      {u"€"sv, "\xA3\xE1"sv},
      {u"\u3000"sv, "\xA1\x40"sv},                   // ideographic space
      {u"碁銹裏"sv, "\xF9\xD6\xF9\xD7\xF9\xD8"sv},  // the code page's additions to Big5
      {u""sv, ""sv},
      {u"a\0b"sv, "a\0b"sv},                           // a zero byte is just a character
  };
  for (const auto& c : cases) {
    const StringView text = c.text;
    // Starts true so that the EXPECT_FALSE below proves EncodeCodePage actually clears the flag
    // instead of leaving it untouched.
    bool used = true;
    EXPECT_EQ(Hex(EncodeCodePage(text, 950, &used)), Hex(c.bytes)) << Show(text);
    EXPECT_FALSE(used) << Show(text);
    EXPECT_EQ(Show(DecodeCodePage(c.bytes, 950)), Show(text)) << Hex(c.bytes);
    EXPECT_TRUE(CanEncode(text, 950)) << Show(text);
  }
}

// Each undecodable unit yields one U+FFFD and decoding goes on; when a lead byte is followed by a
// byte that cannot be its trail, only the lead is consumed, so that byte is decoded again on its
// own, as the third case expects.
TEST(CodePages, UndecodableBytesBecomeOneReplacementEachAndTheRestSurvives) {
  struct Case {
    std::string_view bytes;
    const char16_t* text;
  } cases[] = {
      {"\x81\x40", u"\uFFFD"},                         // well-formed pair without a character
      {"A\xFF" "B", u"A\uFFFDB"},                      // a byte that never starts a character
      {"\xA4\x30", u"\uFFFD0"},                        // lead byte with an invalid trail: the trail is read again
      {"\xA4\xA4\xFF\xA4\xE5", u"中\uFFFD文"},
      {"AB\xA4", u"AB\uFFFD"},                         // cut off at the end
      {"\x81\x40\x81\x40x", u"\uFFFD\uFFFDx"},
  };
  for (const auto& c : cases) EXPECT_EQ(Show(DecodeCodePage(c.bytes, 950)), Show(c.text)) << Hex(c.bytes);
}

// Lengths are given explicitly because some texts hold lone surrogates; a surrogate pair is one
// unencodable character giving one '?', and a lone high or low surrogate anywhere also gives one
// '?'.
TEST(CodePages, UnencodableCharactersBecomeQuestionMarksAndAreReported) {
  struct Case {
    const char16_t* text;
    std::size_t length;
    std::string_view bytes;
    bool used;
  } cases[] = {
      {u"中文", 2, "\xA4\xA4\xA4\xE5", false},
      {u"a😀b", 4, "a?b", true},        // a surrogate pair is one character
      {u"é", 1, "?", true},
      {u"\xD800x", 2, "?x", true},       // unpaired surrogate
      {u"x\xDC00", 2, "x?", true},
      {u"中\xD800", 2, "\xA4\xA4?", true},  // high surrogate at the very end
  };
  for (const auto& c : cases) {
    const StringView text(c.text, c.length);
    // Starts at the opposite of the expected value, so the check proves the converter wrote the
    // flag; CanEncode must then agree with it in every case.
    bool used = !c.used;
    EXPECT_EQ(Hex(EncodeCodePage(text, 950, &used)), Hex(c.bytes)) << Show(text);
    EXPECT_EQ(used, c.used) << Show(text);
    EXPECT_EQ(CanEncode(text, 950), !c.used) << Show(text);
  }
}

// Round-trips several other code pages; for 1200 and 1201 the expected bytes of 'A' show
// little-endian and big-endian UTF-16 respectively.
TEST(CodePages, OtherCodePages) {
  struct Case {
    Cardinal cp;
    const char16_t* text;
    std::string_view bytes;
  } cases[] = {
      {936, u"中文", "\xD6\xD0\xCE\xC4"},
      {1252, u"é€", "\xE9\x80"},
      {437, u"é", "\x82"},
      {CP_UTF8, u"客", "\xE5\xAE\xA2"},
      {1200, u"A中", std::string_view("A\0\x2D\x4E", 4)},
      {1201, u"A中", std::string_view("\0A\x4E\x2D", 4)},
      {28591, u"é", "\xE9"},
  };
  for (const auto& c : cases) {
    bool used = true;
    EXPECT_EQ(Hex(EncodeCodePage(c.text, c.cp, &used)), Hex(c.bytes)) << c.cp;
    EXPECT_FALSE(used) << c.cp;
    EXPECT_EQ(Show(DecodeCodePage(c.bytes, c.cp)), Show(c.text)) << c.cp;
  }
  // An odd trailing byte in UTF-16 input and a truncated UTF-8 sequence each decode to a single
  // replacement after the intact text.
  EXPECT_EQ(DecodeCodePage(std::string_view("A\0B", 3), 1200), u"A\uFFFD");  // odd byte left over
  EXPECT_EQ(DecodeCodePage("a\xC3", CP_UTF8), u"a\uFFFD");
}

TEST(CodePages, AnsiAndOemFollowTheSettings) {
  // The test expects 950 as the ANSI code page under the guard, then changes FormatSettings and
  // expects GetACP, GetOEMCP and CP_ACP conversions to follow at once.
  TLocaleGuard guard;
  EXPECT_EQ(GetACP(), 950u);
  EXPECT_EQ(DecodeCodePage("\xA4\xA4", CP_ACP), u"中");
  FormatSettings().AnsiCodePage = 1252;
  FormatSettings().OemCodePage = 437;
  EXPECT_EQ(GetACP(), 1252u);
  EXPECT_EQ(GetOEMCP(), 437u);
  EXPECT_EQ(EncodeCodePage(u"é", CP_ACP), "\xE9");
  // With ANSI now 1252, a byte that began a two-byte character under 950 decodes as one character
  // by itself.
  EXPECT_EQ(DecodeCodePage("\xA4", CP_ACP), u"¤");

  // CharToOemW and OemToCharW write zero-terminated results into caller buffers; the round trip
  // must restore the text under both a single-byte and a double-byte OEM code page.
  char oem[8];
  ASSERT_TRUE(CharToOemW(u"é!", oem));
  EXPECT_EQ(std::string(oem), "\x82!");
  Char back[8];
  ASSERT_TRUE(OemToCharW(oem, back));
  EXPECT_EQ(String(back), u"é!");

  FormatSettings().OemCodePage = 950;
  ASSERT_TRUE(CharToOemW(u"中x", oem));
  EXPECT_EQ(std::string(oem), "\xA4\xA4x");
  ASSERT_TRUE(OemToCharW(oem, back));
  EXPECT_EQ(String(back), u"中x");
}

// Follows the Win32 contract: a null output with size 0 returns the needed count, a too-short
// buffer returns 0, length -1 means zero-terminated input whose terminator is counted and written,
// and length 0 returns 0.
TEST(CodePages, WindowsShapedCalls) {
  const char* big5 = "A\xA4\xA4";
  // Size query, exact buffer, short buffer.
  EXPECT_EQ(MultiByteToWideChar(950, 0, big5, 3, nullptr, 0), 2);
  Char wide[8] = {};
  EXPECT_EQ(MultiByteToWideChar(950, 0, big5, 3, wide, 2), 2);
  EXPECT_EQ(String(wide, 2), u"A中");
  EXPECT_EQ(MultiByteToWideChar(950, 0, big5, 3, wide, 1), 0);
  // -1: zero-terminated, the terminator counted and written.
  std::fill(std::begin(wide), std::end(wide), Char(0x55));
  EXPECT_EQ(MultiByteToWideChar(950, 0, big5, -1, wide, 8), 3);
  EXPECT_EQ(wide[2], 0);
  // Invalid bytes: replaced, or a failure when asked to.
  EXPECT_EQ(MultiByteToWideChar(950, 0, "\xFF", 1, wide, 8), 1);
  EXPECT_EQ(wide[0], 0xFFFD);
  // With MB_ERR_INVALID_CHARS, invalid or truncated input fails with 0 even for a size query, in
  // code page 950 and UTF-8 alike.
  EXPECT_EQ(MultiByteToWideChar(950, MB_ERR_INVALID_CHARS, "\xFF", 1, wide, 8), 0);
  EXPECT_EQ(MultiByteToWideChar(950, MB_ERR_INVALID_CHARS, "\xC3", 1, nullptr, 0), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xC3", 1, nullptr, 0), 0);
  EXPECT_EQ(MultiByteToWideChar(950, 0, big5, 0, wide, 8), 0);

  // Three UTF-16 units: one encodable character and a surrogate pair that counts as one
  // unencodable character, so 2 + 1 = 3 bytes and the used flag is set.
  const Char* text = u"中😀";
  bool used = false;
  EXPECT_EQ(WideCharToMultiByte(950, 0, text, 3, nullptr, 0, nullptr, &used), 3);
  EXPECT_TRUE(used);
  char bytes[8] = {};
  used = false;
  // A caller-given default character replaces '?' in the output.
  EXPECT_EQ(WideCharToMultiByte(950, 0, text, 3, bytes, 8, "*", &used), 3);
  EXPECT_EQ(std::string(bytes, 3), "\xA4\xA4*");
  EXPECT_TRUE(used);
  EXPECT_EQ(WideCharToMultiByte(950, 0, text, 3, bytes, 2, nullptr, nullptr), 0);
  // With -1 the terminator is converted and counted: two characters plus the zero give 3.
  EXPECT_EQ(WideCharToMultiByte(950, 0, u"ok", -1, bytes, 8, nullptr, &used), 3);
  EXPECT_EQ(std::string(bytes), "ok");
  EXPECT_FALSE(used);
}

// Output larger than the converter's first guess (a few bytes a unit):
// characters of four bytes each, and replacements longer than what they
// stand for, come out whole however often the buffer has to grow.
TEST(CodePages, OutputLargerThanTheFirstGuessComesOutWhole) {
  // 300 units of U+00C0 must give 300 × 4 = 1200 bytes, and the last four must be one whole
  // character, so no growth step cut or repeated a sequence.
  const String fourByteText(300, Char(0x00C0));  // four bytes each in GB18030
  const std::string fourBytes = EncodeCodePage(fourByteText, 54936);
  ASSERT_EQ(fourBytes.size(), 1200u);
  EXPECT_EQ(fourBytes.substr(1196), "\x81\x30\x86\x38");
  EXPECT_EQ(DecodeCodePage(fourBytes, 54936), fourByteText);

  struct Case {
    const char* what;
    String text;
    const char* defaultChar;
    std::string bytes;
  } cases[] = {
      {"long replacements only", String(200, Char(0x00E9)), "<none>",
       [] {
         std::string r;
         for (int i = 0; i < 200; ++i) r += "<none>";
         return r;
       }()},
      {"replacements between characters", u"a\u00E9b\u00E9c", "[?]", "a[?]b[?]c"},
      {"an empty replacement", u"\u00E9x\u00E9", "", "x"},
  };
  for (const Case& c : cases) {
    const Integer size = WideCharToMultiByte(950, 0, c.text.data(), static_cast<Integer>(c.text.size()), nullptr, 0,
                                             c.defaultChar, nullptr);
    ASSERT_EQ(size, static_cast<Integer>(c.bytes.size())) << c.what;
    std::string out(c.bytes.size(), '\0');
    bool used = false;
    EXPECT_EQ(WideCharToMultiByte(950, 0, c.text.data(), static_cast<Integer>(c.text.size()), out.data(), size,
                                  c.defaultChar, &used),
              size)
        << c.what;
    EXPECT_EQ(out, c.bytes) << c.what;
    EXPECT_TRUE(used) << c.what;
  }
}

TEST(CodePages, UnknownCodePage) {
  // For an unknown code page, the string helpers still degrade to replacements while 'A' survives;
  // CanEncode and the Windows-shaped calls fail outright, even for plain ASCII.
  EXPECT_EQ(DecodeCodePage("A\xA4", 12345), u"A\uFFFD");
  bool used = false;
  EXPECT_EQ(EncodeCodePage(u"A中", 12345, &used), "A?");
  EXPECT_TRUE(used);
  EXPECT_FALSE(CanEncode(u"A", 12345));
  Char wide[4];
  EXPECT_EQ(MultiByteToWideChar(12345, 0, "A", 1, wide, 4), 0);
  char bytes[4];
  EXPECT_EQ(WideCharToMultiByte(12345, 0, u"A", 1, bytes, 4, nullptr, nullptr), 0);
}

TEST(CodePages, ThreadsConvertIndependently) {
  // Each thread interleaves two code pages; a shared conversion state would
  // mix them up.
  std::vector<std::thread> threads;
  // Each thread counts mismatches only in its own slot, so no locking is needed; the vector is
  // sized before any thread starts and never resized.
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &failures] {
      for (int i = 0; i < 300; ++i) {
        if (DecodeCodePage("\xAB\xC8\xA4\xE1" "x", 950) != u"客戶x") ++failures[t];
        if (EncodeCodePage(u"中文", 936) != "\xD6\xD0\xCE\xC4") ++failures[t];
        if (DecodeCodePage("AB\xA4", 950) != u"AB\uFFFD") ++failures[t];
      }
    });
  }
  // Joining before the checks makes every thread's writes to failures visible here.
  for (auto& th : threads) th.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(failures[t], 0) << t;
}
