// Rich text documents for tests: paragraphs as lines with their markers,
// the paragraph and the format holding a text, and a PDF's text as
// pdftotext gives it. Header only.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics/RichText.h"

namespace richtest {

// A paragraph as a line: its marker and a space when numbered, its text
// (a picture U+FFFC, a line break "\v").
inline std::vector<String> Lines(const gdi::rich::TDocument& doc) {
  std::vector<String> lines;
  for (Integer i = 0; i < doc.ParagraphCount(); ++i) {
    const String marker = doc.Marker(i);
    lines.push_back((marker.empty() ? String() : marker + u" ") + doc.Paragraph(i).Text);
  }
  return lines;
}

// The first paragraph whose text holds what (a test failure when none does).
inline Integer ParagraphWith(const gdi::rich::TDocument& doc, StringView what) {
  for (Integer i = 0; i < doc.ParagraphCount(); ++i)
    if (doc.Paragraph(i).Text.find(what) != String::npos) return i;
  ADD_FAILURE() << "no paragraph holds " << StringToUtf8(what);
  return 0;
}

// The format of what's first character there, and its paragraph's format.
inline const gdi::rich::TCharFormat& FormatOf(const gdi::rich::TDocument& doc, StringView what) {
  const Integer p = ParagraphWith(doc, what);
  return doc.FormatOfChar(doc.ParagraphStart(p) + static_cast<Integer>(doc.Paragraph(p).Text.find(what)));
}
inline const gdi::rich::TParaFormat& ParaOf(const gdi::rich::TDocument& doc, StringView what) {
  return doc.ParagraphFormat(ParagraphWith(doc, what));
}

// The text of a PDF file (layout kept, pages split by form feeds).
inline std::string PdfText(const std::string& pdf) {
  const std::string txt = pdf + ".txt";
  EXPECT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + txt + "'").c_str()), 0) << pdf;
  std::ifstream in(txt, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace richtest
