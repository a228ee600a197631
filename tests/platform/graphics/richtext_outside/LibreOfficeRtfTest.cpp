// The formats of Chinese text between LibreOffice Writer and the RTF reader
// and writer: the RTF LibreOffice writes today of data/chinese-formats.html
// loads with its bold, italic, size and font (LibreOffice writes them as
// associated properties of double-byte text), and the RTF our writer makes
// of that, read by LibreOffice and written again, still loads so (but for
// the font).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/graphics/RichText.h"
#include "tests/platform/graphics/richtext/ChineseFormats.h"
#include "tests/support/LibreOffice.h"
#include "tests/support/TempFolder.h"

namespace {

namespace rich = gdi::rich;

std::string ReadFile(const std::filesystem::path& P) {
  std::ifstream in(P, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class LibreOfficeRtf : public ::testing::Test {
 protected:
  void SetUp() override { lotest::SkipOrFailWithoutSoffice(); }

  // File (in the work folder, or any path) as RTF LibreOffice writes,
  // read into a document.
  rich::TDocument LibreOfficesRtf(const std::string& File, const std::string& InFilter) {
    const std::string out = dir.Path() + "/rtf";
    EXPECT_TRUE(lotest::Convert(dir.Path(), {File}, "rtf:Rich Text Format", out, InFilter))
        << "LibreOffice converted nothing";
    const std::string rtf =
        ReadFile(std::filesystem::path(out) / (std::filesystem::path(File).stem().string() + ".rtf"));
    EXPECT_TRUE(rtf.starts_with("{\\rtf")) << rtf.substr(0, 200);
    rich::TDocument d;
    rich::ReadRtf(d, std::string_view(rtf));
    return d;
  }

  testsupport::TempFolder dir{"ferrowick-rtf-outside"};
};

TEST_F(LibreOfficeRtf, ChineseFormatsLibreOfficeWritesLoadAndComeBackThroughOurWriter) {
  const std::string html = std::string(FERROWICK_RICHTEXT_DATA) + "/chinese-formats.html";
  const rich::TDocument theirs = LibreOfficesRtf(html, "HTML (StarWriter)");
  richtest::ExpectChineseFormats(theirs, "LibreOffice's RTF of the HTML");

  const std::string ours = dir.File("ours.rtf");
  std::ofstream(ours, std::ios::binary) << rich::WriteRtf(theirs);
  const rich::TDocument back = LibreOfficesRtf(ours, "");
  // Faces aside: LibreOffice takes a face our writer gives Chinese text
  // (\fN) as the text's Latin font and shows its own Asian one.
  richtest::ExpectChineseFormats(back, "LibreOffice's RTF of our writer's", false);
}

}  // namespace
