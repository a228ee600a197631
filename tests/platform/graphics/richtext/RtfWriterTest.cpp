// The RTF writer: what it writes is ASCII, reads back as the same document
// (text, every character's format, paragraphs, pictures and objects), and
// writing that again gives the same bytes; and the reader's paragraph
// indents and anchors as the writer relies on them.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/CodePages.h"
#include "platform/graphics/RichText.h"

using namespace gdi::rich;

namespace {

// Every read in these tests goes through here, so a document and its re-read start from the same
// default character format. The caller must pass the same defaults to both reads for SameDocument
// to compare like with like.
TDocument Read(std::string_view Rtf, const TCharFormat& Defaults = TCharFormat()) {
  TDocument d(Defaults);
  ReadRtf(d, Rtf);
  return d;
}

// Casts to unsigned char because plain char may be signed, and then bytes above 0x7F would be
// negative and never fail the test. An empty string counts as ASCII.
bool Ascii(const std::string& S) {
  for (char c : S)
    if (static_cast<unsigned char>(c) > 0x7F) return false;
  return true;
}

// Each case is read, written, checked to be ASCII and to look like RTF, read again, and compared
// with the first document. It is then written once more to check that the bytes stay fixed. The
// whole table runs twice: once with the plain default format and once with the odd one.
TEST(RtfWriter, WhatItWritesReadsBackAsTheSameDocument) {
  struct Case {
    const char* name;
    std::string rtf;
  };
  // Under RTF's rule that \bin3 takes the next three bytes raw, the bytes }{x are picture data
  // here. So the group ends only at the last brace, and braces inside binary data are exercised.
  const std::string pict = R"({\pict\pngblip\picw10\pich10 89504e470d0a1a0a\bin3 }{x})";
  const Case cases[] = {
      {"plain words", R"({\rtf1 Hello world})"},
      {"escapes and blanks after words", R"({\rtf1\b  two blanks\b0 1{\i 2}\\ \{ \} end})"},
      {"Chinese through a code page",
       R"({\rtf1\ansi\ansicpg950{\fonttbl{\f0\fcharset136 PMingLiU;}}\f0 \'a4\'a4\'a4\'e5 and \u25991?})"},
      {"faces with their character sets",
       R"({\rtf1{\fonttbl{\f0\fcharset0 Arial;}{\f1\fcharset134 \u23435?\u20307?;}}\f0 a\f1 b\f7 c})"},
      {"effects, sizes and colours",
       R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green0\blue255;}\b b\i i\ul u\strike s\plain\fs40 big\cf1 red)"
       R"(\cb2 on blue\highlight0 none\cf0 auto})"},
      {"scripts and offsets", R"({\rtf1 H\sub 2\nosupersub O x\super 2\nosupersub\up4 up\dn4 down\up0 n})"},
      {"paragraphs with alignment and indents",
       R"({\rtf1\qc\li720\ri360\fi-360 a\par\pard b\par\qr\li1440 c\par\qj d})"},
      {"line breaks and tabs", R"({\rtf1 a\line b\tab c})"},
      {"an empty last paragraph", R"({\rtf1 a\par\par})"},
      {"only empty paragraphs", R"({\rtf1\par\par\par})"},
      {"an empty document", R"({\rtf1})"},
      {"end marks keep their format", R"({\rtf1 a\b\par c\i})"},
      {"pictures and objects", "{\\rtf1 a" + pict + "b{\\object\\objemb{\\*\\objdata 01}}c\\par " + pict + "}"},
      {"a picture behind text in its group", R"({\rtf1 {\b x{\*\pict\wmetafile8 0102}}y})"},
      {"control characters and surrogates", R"({\rtf1 \u-10179?\u-8704?\u55357? tail})"},
      {"deep nesting", "{\\rtf1 " + std::string(400, '{') + "\\b deep" + std::string(400, '}') + " after}"},
      {"broken input", R"({\rtf1 {\b abc\'4)"},
      {"more written than a character a byte: tabs and braces", [] {
         // A tab and an escaped brace each take more than one byte of RTF for a single character.
         // So 2000 repetitions make the written output much longer than the text it holds.
         std::string rtf = "{\\rtf1 ";
         for (int i = 0; i < 2000; ++i) rtf += "\\tab\\{x";
         return rtf + "}";
       }()},
  };
  TCharFormat odd;  // a default that RTF's half points cannot state
  odd.Face = u"Default Face";
  odd.Size = 195;
  odd.AutoColor = true;
  odd.Color = RGB(1, 2, 3);
  for (const TCharFormat& defaults : {TCharFormat(), odd}) {
    for (const Case& c : cases) {
      const TDocument first = Read(c.rtf, defaults);
      const std::string written = WriteRtf(first);
      EXPECT_TRUE(Ascii(written)) << c.name;
      EXPECT_TRUE(IsRtf(std::string_view(written))) << c.name;
      const TDocument second = Read(written, defaults);
      // The written RTF is printed on failure so the mismatch can be traced.
      EXPECT_TRUE(SameDocument(first, second)) << c.name << "\n" << written;
      EXPECT_EQ(WriteRtf(second), written) << c.name;
    }
  }
}

TEST(RtfWriter, WritesTheCodePageUnicodeWithFallbacksAndAnchorsAsRead) {
  const std::string object = R"({\object\objemb{\*\objclass Paint}{\*\objdata 0102}})";
  const TDocument d = Read("{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0 \\'d6\\'d0" + object +
                           "x}");
  const std::string out = WriteRtf(d);
  EXPECT_NE(out.find("\\ansicpg" + std::to_string(GetACP())), std::string::npos) << out;
  EXPECT_NE(out.find("\\u20013?"), std::string::npos) << out;
  EXPECT_NE(out.find("\\fcharset134 SimSun;"), std::string::npos) << out;
  EXPECT_NE(out.find(object), std::string::npos) << "the object byte for byte\n" << out;
}

TEST(RtfWriter, FormatsSetInTheDocumentSurviveTheRoundTrip) {
  TCharFormat defaults;
  defaults.Face = u"Arial";
  TDocument d(defaults);
  d.SetPlainText(u"水H2O\r\n第二段");
  TCharFormat f;
  f.Offset = -40;
  // The text starts 水 H 2 O, so position 2 is the digit. The check on FormatOfChar(2) further down
  // confirms that its offset of -40 comes back.
  d.ApplyFormat(2, 3, f, {TFormatField::Offset});
  f.Face = u"微软雅黑";
  f.CharSet = 134;
  f.Bold = true;
  f.AutoColor = false;
  f.Color = RGB(10, 20, 30);
  d.ApplyFormat(5, 8, f, {TFormatField::Face, TFormatField::CharSet, TFormatField::Bold, TFormatField::Color});
  // The second read uses the same Arial default; otherwise faces equal to the default would
  // compare unequal.
  const TDocument back = Read(WriteRtf(d), defaults);
  EXPECT_TRUE(SameDocument(d, back)) << WriteRtf(d);
  EXPECT_EQ(back.FormatOfChar(2).Offset, -40);
  EXPECT_EQ(back.FormatOfChar(6).Face, u"微软雅黑");
}

// SameDocument must ignore grouping alone, since {a}b equals ab. Each entry in the list changes
// exactly one thing that it must notice.
TEST(RtfWriter, SameDocumentTellsDocumentsApart) {
  const TDocument a = Read(R"({\rtf1 ab})");
  const std::pair<const char*, std::string> others[] = {
      {"text", R"({\rtf1 ac})"},           {"a format", R"({\rtf1 a\b b})"},
      {"an end mark", R"({\rtf1 ab\b})"},  {"alignment", R"({\rtf1\qc ab})"},
      {"an indent", R"({\rtf1\li20 ab})"}, {"paragraphs", R"({\rtf1 a\par b})"},
  };
  EXPECT_TRUE(SameDocument(a, Read(R"({\rtf1 {a}b})")));
  for (const auto& [name, rtf] : others) EXPECT_FALSE(SameDocument(a, Read(rtf))) << name;
}

TEST(RtfReader, ParagraphsKeepTheirIndentsUntilPard) {
  // Indents carry over \par and end only at \pard or at the close of the group that set them; that
  // is why e returns to zero. A left indent beyond the limit is clamped to kMaxIndent.
  const TDocument d = Read(R"({\rtf1\li720\ri-360\fi-240 a\par b\par\pard c\par{\li99999999 d\par}e})");
  ASSERT_EQ(d.ParagraphCount(), 5);
  const Integer expected[][3] = {{720, -360, -240}, {720, -360, -240}, {0, 0, 0}, {kMaxIndent, 0, 0}, {0, 0, 0}};
  for (Integer i = 0; i < 5; ++i) {
    const TParaFormat& p = d.ParagraphFormat(i);
    EXPECT_EQ(p.LeftIndent, expected[i][0]) << i;
    EXPECT_EQ(p.RightIndent, expected[i][1]) << i;
    EXPECT_EQ(p.FirstIndent, expected[i][2]) << i;
  }
  TDocument split = Read(R"({\rtf1\qr\li300 abcd})");
  // Inserting a paragraph break in the middle leaves both halves with the first paragraph's indent
  // and alignment.
  split.Replace(2, 2, u"\r\n");
  ASSERT_EQ(split.ParagraphCount(), 2);
  EXPECT_EQ(split.ParagraphFormat(1).LeftIndent, 300) << "a split paragraph keeps its indents";
  EXPECT_EQ(split.ParagraphFormat(1).Align, TParaAlign::Right);
}

TEST(RtfReader, AnchorsAreWholeGroupsFromTheirWordOn) {
  // Text before the picture in its group is text, not part of the anchor;
  // a picture cut off by the end of the input is left out.
  const TDocument d = Read(R"({\rtf1 {\b x{\*\pict 01}}y{\pict 0102)");
  EXPECT_EQ(d.Paragraph(0).Text, String(u"x") + kAnchorChar + u"y");
  ASSERT_EQ(d.Paragraph(0).Anchors.size(), 1u);
  EXPECT_EQ(d.Paragraph(0).Anchors[0].Bytes, R"({\*\pict 01})");
  // \* marks only the word right after it.
  const TDocument s = Read("{\\rtf1 {\\*\\'41\xe9\\pict 01}}");
  ASSERT_EQ(s.Paragraph(0).Anchors.size(), 1u);
  EXPECT_EQ(s.Paragraph(0).Anchors[0].Bytes, R"({\pict 01})");
  // Even without a group of its own, \pict's anchor comes out as a braced group from the word on,
  // and the x before it stays text.
  const TDocument e = Read(R"({\rtf1 {\b x\pict 01}y})");
  ASSERT_EQ(e.Paragraph(0).Anchors.size(), 1u);
  EXPECT_EQ(e.Paragraph(0).Anchors[0].Bytes, R"({\pict 01})");
  EXPECT_EQ(e.Paragraph(0).Text, String(u"x") + kAnchorChar + u"y");
}

}  // namespace
