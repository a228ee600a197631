// The writer's bytes stay what they were for a table of documents (Chinese,
// pictures and objects, tables, every character and paragraph property, a
// default format of its own, and a document large enough to fill the
// writer's buffers many times over, with runs and pictures longer than
// they are): the files in data/written, and the size and checksum of the
// large one, are what it wrote before its output was gathered in pieces.
// The number of the ANSI code page (\ansicpgN) is the machine's and is
// left out of the comparison.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/graphics/RichText.h"

using namespace gdi::rich;

namespace {

TDocument Read(std::string_view Rtf, const TCharFormat& Defaults = TCharFormat()) {
  TDocument d(Defaults);
  ReadRtf(d, Rtf);
  return d;
}

std::string WithoutCodePage(std::string S) {
  const std::size_t at = S.find("\\ansicpg");
  if (at == std::string::npos) return S;
  std::size_t end = at + 8;
  while (end < S.size() && S[end] >= '0' && S[end] <= '9') ++end;
  return S.erase(at + 8, end - at - 8);
}

std::string Written(const std::string& Name) {
  std::ifstream in(std::filesystem::path(FERROWICK_RICHTEXT_DATA) / "written" / (Name + ".rtf"), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// FNV-1a, 64 bits.
std::uint64_t Checksum(std::string_view S) {
  std::uint64_t h = 14695981039346656037ull;
  for (char c : S) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

const std::string kPng = R"({\pict\pngblip\picw10\pich10\picwgoal150\pichgoal150 89504e470d0a1a0a0000000d49484452})";

TDocument Chinese() {
  return Read(
      "{\\rtf1\\ansi\\ansicpg950{\\fonttbl{\\f0\\fcharset136\\fprq2 PMingLiU;}{\\f1\\fcharset0 Arial;}"
      "{\\f2\\fcharset134 \\u23435?\\u20307?;}}{\\colortbl;\\red200\\green0\\blue0;\\red0\\green0\\blue160;}"
      "\\f0 \\'a4\\'a4\\'a4\\'e5 \\u23458?\\u25142?{\\b \\u36039?\\u26009?}{\\cf1 \\u21295?}{\\f1\\fs28 AB12 }"
      "{\\up4 \\u20986?}{\\dn4\\cf2 \\u20837?}\\par\\f2 \\u-10176?\\u-8803? \\u12300?\\u12301?\\u65292? "
      "\\u8220?x\\u8221? \\u233?\\par\\qc\\f0\\i \\u32622?\\u20013?\\par}");
}

TDocument Pictures() {
  const std::string bin =
      std::string("{\\pict\\wmetafile8\\picw20\\pich20\\bin6 ") + std::string("\x01\x00\xff{}\\", 6) + "}";
  return Read(
      "{\\rtf1 " + kPng + "a{\\b b" + bin + "c}" + kPng + kPng +
      R"(\par{\object\objemb\objw300\objh200{\*\objclass Paint.Picture}{\*\objdata 01050000}{\result {\pict\dibitmap0 28}}}d\par )" +
      kPng + "}");
}

TDocument Tables() {
  return Read(
      R"({\rtf1\trowd\cellx1000\cellx2000\intbl a\cell \u20013?\cell\row\trowd\cellx1000\intbl b\tab c\line d\cell\row)"
      R"(\page e\par\pagebb f\nestcell g\nestrow h})");
}

TDocument CharacterProperties() {
  return Read(
      R"({\rtf1{\fonttbl{\f0\fcharset0\fprq1 Courier New;}{\f1\fcharset2 Symbol;}{\f2\fcharset0\fprq2 Semi;colon;}})"
      R"({\colortbl;\red255\green0\blue0;\red0\green255\blue0;\red1\green2\blue3;})"
      R"(\f0 n\b b\i i\ul u\ulnone\strike s\strike0\b0\i0\cf1 r\cf0\cb2 g\cb0\highlight3 h\highlight0)"
      R"(\super p\nosupersub\sub q\nosupersub\up6 x\dn4 y\up0\protect z\protect0\f1 \'b7\'61\f2 w\fs48 W\fs7 t)"
      R"({\b\i\ul\strike\cf1\highlight2\super all}\plain k\par\b\par})");
}

TDocument OwnDefaults() {
  TCharFormat def;
  def.Face = u"Tahoma";
  def.Size = 300;
  def.Bold = true;
  def.Italic = true;
  def.AutoColor = false;
  def.Color = RGB(10, 20, 30);
  def.AutoBackColor = false;
  def.BackColor = RGB(40, 50, 60);
  def.Offset = 20;
  def.Protected = true;
  return Read(R"({\rtf1{\colortbl;\red5\green6\blue7;}a\b0 b\i0 c\cf1 d\cf0 e\highlight0 f\up0 g\protect0 h\plain i})",
              def);
}

TDocument Paragraphs() {
  return Read(
      R"({\rtf1\pard\li720\ri360\fi-360\sb120\sa240\sl360\slmult1\tx1440\tx2880\qj a\par)"
      R"(\pard\sl480\slmult1 b\par\pard\sl300\slmult1 c\par\pard\sl300\slmult0 d\par\pard\sl-300 e\par)"
      R"(\pard{\*\pn\pnlvlblt\pnindent360{\pntxtb\'b7}}f\par{\*\pn\pnlvlblt{\pntxtb\'b7}}g\par)"
      R"(\pard{\*\pn\pnlvlbody\pndec\pnstart3{\pntxta .}}h\par{\*\pn\pnlvlbody\pndec\pnstart3{\pntxta .}}i\par)"
      R"(\pard{\*\pn\pnlvlbody\pnlcltr{\pntxtb (}{\pntxta )}}j\par\pard{\*\pn\pnlvlbody\pnucrm{\pntxta )}}k\par)"
      R"(\pard{\*\pn\pnlvlbody\pnlcrm}l\par\pard{\*\pn\pnlvlbody\pnucltr{\pntxta .}}m\par)"
      R"(\pard{\*\pn\pnlvlcont\pndec}n\par\pard{\*\pn\pnlvlbody\pnchrseq\pnstart65}o\par\pard\qr p\par\qc q\par})");
}

TDocument Empty() { return TDocument(); }

TDocument EmptyLastParagraph() { return Read(R"({\rtf1 a\par\par})"); }

TDocument PictureAlone() { return Read("{\\rtf1 " + kPng + "}"); }

// About 1.5 MB of RTF: paragraphs of runs in turn plain, bold, coloured,
// larger and raised, then a paragraph of one run of 200,000 characters,
// a picture of 300,000 hex digits and one of 100,000 binary bytes.
TDocument Large() {
  static const char16_t kWords[] = u"客戶資料匯出匯入輔助工具台北市中正區重慶南路一段電話號碼地址聯絡人備註";
  std::string rtf =
      "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset136 PMingLiU;}{\\f1\\fcharset0 Arial;}}"
      "{\\colortbl ;\\red200\\green0\\blue0;}\r\n";
  static const char* kRuns[] = {"\\plain\\f0 ", "\\plain\\f0\\b ", "\\plain\\f0\\cf1 ", "\\plain\\f1\\fs28 ",
                                "\\plain\\f0\\up4 "};
  std::size_t w = 0, run = 0;
  while (rtf.size() < 1000000) {
    rtf += "\\pard ";
    for (int r = 0; r < 8; ++r) {
      rtf += kRuns[run++ % std::size(kRuns)];
      for (int c = 0; c < 12; ++c) {
        rtf += "\\u" + std::to_string(static_cast<int>(kWords[w++ % (std::size(kWords) - 1)])) + "?";
        if (c == 5) rtf += " AB{}12\\\\\\tab ";
      }
    }
    rtf += "\\par\r\n";
  }
  rtf += "\\pard\\plain ";
  for (int i = 0; i < 200000; ++i)
    rtf += i % 3 ? "\\u" + std::to_string(static_cast<int>(kWords[i % (std::size(kWords) - 1)])) + "?" : "x";
  rtf += "{\\pict\\pngblip ";
  for (int i = 0; i < 150000; ++i) rtf += "a5";
  rtf += "}{\\pict\\wmetafile8\\bin100000 ";
  for (int i = 0; i < 100000; ++i) rtf += static_cast<char>(i * 7);
  return Read(rtf + "}\\par end}");
}

TEST(RtfWriterBytes, TheWriterWritesTheSameBytesAsBefore) {
  const std::pair<const char*, std::function<TDocument()>> cases[] = {
      {"chinese", Chinese},
      {"pictures", Pictures},
      {"tables", Tables},
      {"character-properties", CharacterProperties},
      {"own-defaults", OwnDefaults},
      {"paragraphs", Paragraphs},
      {"empty", Empty},
      {"empty-last-paragraph", EmptyLastParagraph},
      {"picture-alone", PictureAlone},
  };
  for (const auto& [name, make] : cases) {
    const std::string expected = Written(name);
    ASSERT_FALSE(expected.empty()) << name << ": no file to compare with";
    EXPECT_EQ(WithoutCodePage(WriteRtf(make())), WithoutCodePage(expected)) << name;
  }
  const std::string large = WithoutCodePage(WriteRtf(Large()));
  EXPECT_EQ(large.size(), 2559465u);
  EXPECT_EQ(Checksum(large), 3725003558095315725ull);
}

}  // namespace
