// A Chinese RTF document of a given size for the rich text benchmarks:
// paragraphs in turn plain, indented with a hanging bullet, numbered, and
// indented on both sides, justified and spaced; each of six runs plain,
// bold, coloured and larger, with a little Latin. Grows by whole
// paragraphs until it holds at least Bytes bytes.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>

namespace chinesertf {

inline constexpr char16_t kText[] = u"客戶資料匯出匯入輔助工具，台北市中正區重慶南路一段，電話號碼與地址、聯絡人備註。";

inline std::string MakeRtf(std::size_t Bytes = 1000000) {
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg950\\deff0{\\fonttbl{\\f0\\fcharset136 PMingLiU;}{\\f1\\fcharset0 Arial;}"
      "{\\f2\\fcharset2 Symbol;}}{\\colortbl ;\\red200\\green0\\blue0;\\red0\\green0\\blue160;}\r\n";
  static const char* kParas[] = {
      "\\pard ",
      "\\pard\\fi-360\\li720{\\pntext\\f2\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent360{\\pntxtb\\'b7}}",
      "\\pard\\fi-360\\li720{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta .}}",
      "\\pard\\li1440\\ri720\\qj\\sb120\\sa120 ",
  };
  static const char* kRuns[] = {"\\plain\\f0 ", "\\plain\\f0\\b ", "\\plain\\f0\\cf1 ", "\\plain\\f0\\fs28 "};
  std::size_t w = 0, run = 0, para = 0;
  while (rtf.size() < Bytes) {
    rtf += kParas[para++ % std::size(kParas)];
    for (int r = 0; r < 6; ++r) {
      rtf += kRuns[run++ % std::size(kRuns)];
      for (int c = 0; c < 14; ++c) {
        rtf += "\\u" + std::to_string(static_cast<int>(kText[w++ % (std::size(kText) - 1)])) + "?";
        if (c == 6) rtf += " Order 12 ";
      }
    }
    rtf += "\\par\r\n";
  }
  return rtf + "}";
}

}  // namespace chinesertf
