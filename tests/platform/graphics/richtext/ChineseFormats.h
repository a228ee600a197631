// What data/chinese-formats.html shows, as a document read from RTF must
// have it: bold, italic, a larger size and another font on Chinese text
// beside Latin text, each checked character by character (the faces only
// with Faces). The HTML's
// paragraphs, in order: "Plain 普通 text", "粗體中文 and bold",
// "斜體中文 and italic", "粗斜體 普通", "大字 字型 end".
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/System.h"
#include "platform/graphics/RichText.h"

namespace richtest {

inline void ExpectChineseFormats(const gdi::rich::TDocument& D, const std::string& Where, bool Faces = true) {
  struct Expect {
    const char16_t* text;  // found after the one before
    bool bold, italic;
    std::optional<Integer> size;     // twips
    const char16_t* face = nullptr;  // nullptr: not checked
  };
  const Expect expected[] = {
      {u"Plain", false, false, {}}, {u"普通", false, false, {}},  {u"粗體中文", true, false, {}},
      {u"and", false, false, {}},   {u"bold", true, false, {}},   {u"斜體中文", false, true, {}},
      {u"and", false, false, {}},   {u"italic", false, true, {}}, {u"粗斜體", true, true, {}},
      {u"普通", false, false, {}},  {u"大字", false, false, 400}, {u"字型", false, false, {}, u"DejaVu Sans"},
      {u"end", false, false, {}},
  };
  const String text = D.PlainText();
  // Text positions count a paragraph break as CR LF, document positions
  // as one character.
  auto position = [&](std::size_t At) {
    Integer breaks = 0;
    for (std::size_t i = 0; i < At; ++i) breaks += text[i] == u'\n';
    return static_cast<Integer>(At) - breaks;
  };
  std::size_t from = 0;
  for (const Expect& e : expected) {
    const std::size_t at = text.find(e.text, from);
    ASSERT_NE(at, String::npos) << Where << ": \"" << StringToUtf8(e.text) << "\" not found";
    from = at + String(e.text).size();
    for (std::size_t i = at; i < from; ++i) {
      const gdi::rich::TCharFormat& f = D.FormatOfChar(position(i));
      const std::string what = Where + ": \"" + StringToUtf8(e.text) + "\", character " + std::to_string(i - at);
      EXPECT_EQ(f.Bold, e.bold) << what;
      EXPECT_EQ(f.Italic, e.italic) << what;
      if (e.size) {
        EXPECT_EQ(f.Size, *e.size) << what;
      }
      if (Faces && e.face) {
        EXPECT_EQ(f.Face, e.face) << what;
      }
    }
  }
}

}  // namespace richtest
