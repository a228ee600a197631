// The visual-properties file: every key read and written back, the value
// forms, and the errors.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "platform/core/ColorIdents.h"
#include "platform/core/SysUtils.h"

namespace {

// A value other than a fresh grid's for every key, in file order.
const char* const kEveryKey =
    "Color=clYellow\r\n"
    "HintColor=clAqua\r\n"
    "SelectionColor=$00112233\r\n"
    "SelectionColorTo=clRed\r\n"
    "SelectionMirrorColor=clGreen\r\n"
    "SelectionMirrorColorTo=clBlue\r\n"
    "SelectionTextColor=clLime\r\n"
    "URLColor=clMaroon\r\n"
    "URLShow=true\r\n"
    "URLShowInText=true\r\n"
    "ScrollColor=clNavy\r\n"
    "ActiveRowColor=clOlive\r\n"
    "ActiveRowShow=true\r\n"
    "ActiveCellShow=true\r\n"
    "Font.Color=clPurple\r\n"
    "Font.Style=fsItalic,fsStrikeOut\r\n"
    "Font.Size=13\r\n"
    "Font.Name=\xe5\xbe\xae\xe8\xbd\xaf\xe9\x9b\x85\xe9\xbb\x91\r\n"
    "ActiveCellColor=clTeal\r\n"
    "ActiveCellColorTo=clSilver\r\n"
    "ActiveCellFont.Color=clRed\r\n"
    "ActiveCellFont.Style=\r\n"
    "ActiveCellFont.Size=11\r\n"
    "ActiveCellFont.Name=Courier New\r\n"
    "FixedFont.Color=clBlue\r\n"
    "FixedFont.Style=fsBold,fsItalic,fsUnderline,fsStrikeOut\r\n"
    "FixedFont.Size=7\r\n"
    "FixedFont.Name=Verdana\r\n"
    "Balloon.BackgroundColor=clCream\r\n"
    "Balloon.TextColor=clMoneyGreen\r\n"
    "Balloon.Transparency=128\r\n"
    "Bands.PrimaryColor=clSkyBlue\r\n"
    "Bands.SecondaryColor=clMedGray\r\n"
    "Bands.Active=true\r\n"
    "SortSettings.IndexColor=clFuchsia\r\n"
    "FloatingFooter.Color=clWhite\r\n"
    "ControlLook.CheckSize=21\r\n"
    "ControlLook.Color=clGray\r\n"
    "ControlLook.CommentColor=clBlue\r\n"
    "ControlLook.ControlStyle=csGlyph\r\n"
    "ControlLook.FixedGradientFrom=clRed\r\n"
    "ControlLook.FixedGradientTo=clGreen\r\n"
    "ControlLook.RadioSize=17\r\n"
    "ControlLook.FlatButton=true\r\n"
    "ControlLook.ProgressBorderColor=clNavy\r\n"
    "ControlLook.ProgressXP=true\r\n"
    // The fresh look: another would set some of the colours above anew.
    "Look=glXP\r\n"
    "SearchFooter.Color=clYellow\r\n"
    "SearchFooter.ColorTo=clAqua\r\n"
    "Grouping.HeaderColor=clRed\r\n"
    "Grouping.HeaderColorTo=clGreen\r\n"
    "Grouping.HeaderTextColor=clBlue\r\n"
    "Grouping.HeaderUnderline=true\r\n"
    "Grouping.HeaderLineColor=clRed\r\n"
    "Grouping.HeaderLineWidth=5\r\n"
    "Grouping.SummaryColor=clLime\r\n"
    "Grouping.SummaryColorTo=clTeal\r\n"
    "Grouping.SummaryTextColor=clMaroon\r\n"
    "Grouping.SummaryLine=true\r\n"
    "Grouping.SummaryLineColor=clOlive\r\n"
    "Grouping.SummaryLineWidth=6\r\n"
    "GridLineColor=clBlack\r\n"
    "GridFixedLineColor=clWhite\r\n"
    "BackGround.Top=12\r\n"
    "BackGround.Left=34\r\n"
    "BackGround.Display=bdGradientVert\r\n"
    "BackGround.Cells=bcAll\r\n"
    "BackGround.Color=clRed\r\n"
    "BackGround.ColorTo=\r\n";

// Splits Text at each CRLF and returns the pieces without their terminators. Anything after the
// last CRLF is dropped, so "a\r\nb" gives only {"a"} and empty text gives an empty vector; the
// fixture text and saved files end every line with CRLF.
std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> v;
  std::size_t from = 0;
  for (std::size_t at; (at = Text.find("\r\n", from)) != std::string::npos; from = at + 2)
    v.push_back(Text.substr(from, at - from));
  return v;
}

class VisualProps : public ServicesFixture {
 protected:
  // Saves g's visual properties to a file called name in the fixture's directory and returns that
  // file's raw bytes, so callers compare exact content, including any byte-order mark.
  std::string Saved(TVynStringGrid* g, const char* name) {
    g->SaveVisualProps(dir.File(Utf8ToString(name)));
    return dir.Read(name);
  }
};

TEST_F(VisualProps, EveryKeyIsReadAndWrittenBackInFileOrder) {
  // A fresh grid's file is the reference: kEveryKey must list the same keys in the same order as a
  // fresh grid writes them.
  const std::string defaults = Saved(makeGrid(), "defaults.txt");
  const std::vector<std::string> expected = Lines(kEveryKey), fresh = Lines(defaults);
  // Asserting the sizes first keeps the index loop below inside both vectors; the saved text is
  // printed on failure.
  ASSERT_EQ(fresh.size(), expected.size()) << defaults;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // The fixture is worth something only where it differs from a fresh grid.
    EXPECT_EQ(fresh[i].substr(0, fresh[i].find('=')), expected[i].substr(0, expected[i].find('=')));
    // Look is the one line allowed to match the fresh grid.
    if (expected[i] != "Look=glXP") {
      EXPECT_NE(fresh[i], expected[i]);
    }
  }

  // A second, untouched grid loads the fixture, so nothing carries over from the one saved above.
  auto* g = makeGrid();
  dir.Write("every.txt", kEveryKey);
  g->LoadVisualProps(dir.File(u"every.txt"));
  // The Chinese font name makes the file UTF-8 with a mark.
  const std::string back = Saved(g, "back.txt");
  // The file read back must be the bytes EF BB BF followed by kEveryKey unchanged, so every key
  // keeps its order and every value its written form after a load and a save.
  EXPECT_EQ(back, "\xEF\xBB\xBF" + std::string(kEveryKey));
  EXPECT_EQ(g->Font()->Name(), u"\u5FAE\u8F6F\u96C5\u9ED1");
  // The empty BackGround.ColorTo value loads as clNone and, per the comparison above, is written
  // back empty.
  EXPECT_EQ(g->BackGround()->ColorTo(), clNone);
}

TEST_F(VisualProps, ValuesAreReadLeniently) {
  struct TCase {
    const char* Line;
    std::function<bool(TVynStringGrid*)> Holds;
  };
  // Key names match without regard to case. Only "true" in any case sets a boolean. An unknown or
  // empty look keeps glXP. A style token counts when its exact text appears anywhere in the value,
  // so case matters but surrounding characters do not. A transparency above 255 is capped at 255.
  const TCase cases[] = {
      {"URLShow=TRUE", [](TVynStringGrid* g) { return g->URLShow(); }},
      {"URLShow=yes", [](TVynStringGrid* g) { return !g->URLShow(); }},
      {"look=GLSOFT", [](TVynStringGrid* g) { return g->Look() == TGridLook::glSoft; }},
      {"Look=glNoSuchLook", [](TVynStringGrid* g) { return g->Look() == TGridLook::glXP; }},
      {"Look=", [](TVynStringGrid* g) { return g->Look() == TGridLook::glXP; }},
      {"Balloon.BackGroundColor=clRed", [](TVynStringGrid* g) { return g->Balloon()->BackgroundColor() == clRed; }},
      {"Font.Style=xfsBoldx fsUnderline",
       [](TVynStringGrid* g) {
         return g->Font()->Style() == TFontStyles{TFontStyle::fsBold, TFontStyle::fsUnderline};
       }},
      {"Font.Style=FSBOLD", [](TVynStringGrid* g) { return g->Font()->Style() == TFontStyles{}; }},
      {"Balloon.Transparency=300", [](TVynStringGrid* g) { return g->Balloon()->Transparency() == 255; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    auto* g = makeGrid();
    // Every key present, then the line under test in place of its own.
    std::string text = Saved(g, "base.txt");
    const std::string line = c.Line, key = line.substr(0, line.find('='));
    std::string out;
    for (const std::string& l : Lines(text)) {
      const std::string k = l.substr(0, l.find('='));
      // The line whose key matches case-insensitively is replaced by the case's line. For example,
      // "look=GLSOFT" replaces "Look=glXP", and every other line is copied unchanged.
      out += (CompareText(Utf8ToString(k), Utf8ToString(key)) == 0 ? line : l) + "\r\n";
    }
    dir.Write("case.txt", out);
    // Italic is set after the base file was saved, so the Font.Style cases show that the loaded
    // value replaced the grid's style. "FSBOLD" must therefore clear it to the empty set rather
    // than leave italic.
    g->Font()->SetStyle(TFontStyles{TFontStyle::fsItalic});
    g->LoadVisualProps(dir.File(u"case.txt"));
    EXPECT_TRUE(c.Holds(g));
    g->Free();
  }
}

TEST_F(VisualProps, ErrorsNameTheFileAndABadValueStopsAfterTheKeysBeforeIt) {
  auto* g = makeGrid();
  // The message carries the full path of the file that could not be opened.
  EXPECT_EQ(RaisedBy([&] { g->LoadVisualProps(dir.File(u"missing.txt")); }),
            (TRaisedError{"EVynGridError", "Cannot open file " + dir.File("missing.txt")}));
  // "plain" is an ordinary file, so no file can be created at a path beneath it.
  dir.Write("plain", "x");
  EXPECT_EQ(RaisedBy([&] { g->SaveVisualProps(dir.File(u"plain/v.txt")); }),
            (TRaisedError{"EVynGridError", "Cannot Create " + dir.File("plain/v.txt")}));

  // Font.Size missing: the keys before it are applied, those after not.
  std::string out;
  for (const std::string& l : Lines(kEveryKey))
    if (l.rfind("Font.Size=", 0) != 0) out += l + "\r\n";
  dir.Write("short.txt", out);
  // Color, ActiveCellShow and Font.Color come before Font.Size in kEveryKey, and ActiveCellColor
  // comes after it. The checks below therefore show that the load stopped at the missing key.
  EXPECT_EQ(RaisedBy([&] { g->LoadVisualProps(dir.File(u"short.txt")); }).ClassName, "EConvertError");
  EXPECT_EQ(g->Color(), clYellow);
  EXPECT_TRUE(g->ActiveCellShow());
  EXPECT_EQ(g->Font()->Color(), clPurple);
  EXPECT_NE(g->ActiveCellColor(), clTeal);

  // A file holding only Color with a value that is no colour name also raises EConvertError.
  dir.Write("badcolor.txt", "Color=notacolour\r\n");
  EXPECT_EQ(RaisedBy([&] { g->LoadVisualProps(dir.File(u"badcolor.txt")); }).ClassName, "EConvertError");
}

}  // namespace
