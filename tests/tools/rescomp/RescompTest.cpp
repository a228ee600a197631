// ferrowick-rescomp on small sets: the derived disabled look of a bitmap,
// read back from the generated registration code, and the sets it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

struct Outcome {
  int status = 0;
  std::string errors;  // what the tool wrote to stderr
  std::string output;  // the generated source
};

// Runs the tool on Files (written into a fresh folder first).
Outcome Compile(const std::vector<std::pair<std::string, std::string>>& Files) {
  testsupport::TempFolder dir("ferrowick-rescomp");
  std::string command = std::string(FERROWICK_RESCOMP) + " " + dir.File("out.cpp") + " RegisterSet";
  for (const auto& [name, text] : Files) {
    dir.Write(name, text);
    command += " " + dir.File(name);
  }
  command += " 2>" + dir.File("errors.txt");
  Outcome r;
  r.status = std::system(command.c_str());
  auto read = [&](const char* name) {
    std::ifstream in(dir.File(name));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  r.errors = read("errors.txt");
  if (r.status == 0) r.output = read("out.cpp");
  return r;
}

// The bytes generated for the resource file File.
std::vector<std::uint8_t> BytesOf(const std::string& Output, const std::string& File) {
  const std::regex array("// " + File + "\\nalignas\\(8\\) const unsigned char kRes\\d+\\[\\] = \\{([^}]*)\\}");
  std::smatch m;
  if (!std::regex_search(Output, m, array)) return {};
  std::vector<std::uint8_t> bytes;
  std::stringstream in(m[1].str());
  std::string number;
  while (std::getline(in, number, ',')) bytes.push_back(static_cast<std::uint8_t>(std::stoi(number)));
  return bytes;
}

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// A 4-bit packed DIB's pixels as "#RRGGBB" rows, top row first.
std::vector<std::vector<std::string>> Pixels4(const std::vector<std::uint8_t>& b, std::uint32_t& Colours) {
  const int w = static_cast<int>(U32(b, 4)), h = static_cast<int>(U32(b, 8));
  Colours = U32(b, 32);
  const std::size_t bits = 40 + 4 * Colours, stride = ((w * 4 + 31) / 32) * 4;
  std::vector<std::vector<std::string>> rows;
  for (int y = 0; y < h; ++y) {
    std::vector<std::string> row;
    const std::size_t at = bits + (h - 1 - y) * stride;
    for (int x = 0; x < w; ++x) {
      const int index = (b[at + x / 2] >> (x % 2 ? 0 : 4)) & 15;
      char text[8];
      std::snprintf(text, sizeof text, "#%02X%02X%02X", b[42 + 4 * index], b[41 + 4 * index], b[40 + 4 * index]);
      row.push_back(text);
    }
    rows.push_back(row);
  }
  return rows;
}

const char* const kSource =
    "bitmap\ndepth 4\ncolors\n. #808000\nk #000000\ny #FFFF00\nb #0000FF\n"
    "image 5 4\n"
    "k...b\n"
    ".ky..\n"
    ".....\n"
    ".....\n";

TEST(Rescomp, ADerivedDisabledBitmapIsTheGreyEmbossedShapeOfItsSource) {
  // Named in another case than the source's file: names ignore case.
  Outcome r = Compile({{"ARROW.pix", kSource}, {"ARROW_OFF.pix", "bitmap\nderive disabled arrow\n"}});
  ASSERT_EQ(r.status, 0) << r.errors;
  std::vector<std::uint8_t> dib = BytesOf(r.output, "ARROW_OFF.pix");
  ASSERT_FALSE(dib.empty()) << r.output;
  EXPECT_EQ(dib[14], 4) << "the source's depth";
  std::uint32_t colours = 0;
  const auto px = Pixels4(dib, colours);
  EXPECT_EQ(colours, 6u) << "the source's four colours, then grey and white";
  const std::string o = "#808000", d = "#808080", w = "#FFFFFF";
  // Dark pixels turn grey; the yellow one gives way to the background; a
  // grey pixel lights the one right and below it unless that one is dark
  // too; the background stays.
  const std::vector<std::vector<std::string>> expected = {
      {d, o, o, o, d},
      {o, d, o, o, o},
      {o, o, w, o, o},
      {o, o, o, o, o},
  };
  EXPECT_EQ(px, expected);
  EXPECT_NE(r.output.find("TResourceName(u\"ARROW_OFF\")"), std::string::npos);
}

TEST(Rescomp, SetsADerivedBitmapCannotBeMadeFromAreRefused) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    const char* message;
  } cases[] = {
      {"a name the set lacks", {{"A.pix", kSource}, {"B.pix", "bitmap\nderive disabled NOPE\n"}}, "no bitmap 'NOPE'"},
      {"a derived source",
       {{"A.pix", kSource}, {"B.pix", "bitmap\nderive disabled A\n"}, {"C.pix", "bitmap\nderive disabled B\n"}},
       "is itself derived"},
      {"an image beside the directive",
       {{"A.pix", kSource}, {"B.pix", "bitmap\nderive disabled A\ncolors\nk #000000\nimage 1 1\nk\n"}},
       "holds no other image"},
      {"an icon", {{"A.pix", kSource}, {"B.pix", "icon\nderive disabled A\n"}}, "only a bitmap can be derived"},
      {"a name shared with its source", {{"A.pix", kSource}, {"B.pix", "bitmap\nname A\nderive disabled A\n"}},
       "is also in"},
  };
  for (const Case& c : cases) {
    Outcome r = Compile(c.files);
    EXPECT_NE(r.status, 0) << c.what;
    EXPECT_NE(r.errors.find(c.message), std::string::npos) << c.what << ": " << r.errors;
  }
}

}  // namespace
