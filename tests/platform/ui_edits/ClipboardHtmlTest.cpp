// The document of a clipboard HTML block as the GTK back end offers it to
// other programs: the bytes between StartHTML and EndHTML, the whole block
// when its numbers are missing or do not fit.
#include <gtest/gtest.h>

#include "platform/ui/clipboard/ClipboardFormats.h"

namespace {

TEST(ClipboardHtml, TheDocumentLiesBetweenTheHeadersOffsets) {
  struct TCase {
    const char* Name;
    std::string Block, Document;
  };
  const std::string head = "Version:1.0\r\nStartHTML:0000000058\r\nEndHTML:0000000068\r\n<p>";
  const TCase cases[] = {
      {"the offsets", head + "<b>中</b>" + "tail", "<b>中</b>"},
      {"no numbers", "<p>plain</p>", "<p>plain</p>"},
      {"end before start", "StartHTML:9\r\nEndHTML:3\r\n", "StartHTML:9\r\nEndHTML:3\r\n"},
      {"end past the block", "StartHTML:1\r\nEndHTML:999999999999\r\n", "StartHTML:1\r\nEndHTML:999999999999\r\n"},
      {"an empty document", "StartHTML:5\r\nEndHTML:5\r\n", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ui::ClipboardHtmlDocument(c.Block), c.Document);
  }
}

}  // namespace
