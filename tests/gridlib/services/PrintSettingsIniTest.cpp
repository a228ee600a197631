// The print settings in an INI section: defaults of a missing section,
// a round trip through another grid, the value ranges and the font styles.
#include <gtest/gtest.h>

#include <filesystem>

#include "ServicesFixture.h"

namespace {

// Gives each test its own grid fixture; Ini() is the path of print.ini inside the fixture's test
// folder, the file the tests write and load.
class PrintSettingsIni : public ServicesFixture {
 protected:
  String Ini() { return dir.File(u"print.ini"); }
};

TEST_F(PrintSettingsIni, AMissingSectionGivesTheDefaultsAndCreatesTheFile) {
  // The file holds only an [Other] section, so the "Print" section the load asks for is missing.
  dir.Write("print.ini", "[Other]\r\nKeep=1\r\n");
  auto* g = makeGrid();
  TPrintSettings* p = g->PrintSettings();
  // These settings are moved off their defaults first, so the checks below can pass only if the
  // load resets them.
  p->SetCentered(false);
  p->SetBorders(TPrintBorders::pbDouble);
  p->Font()->SetName(u"Verdana");
  p->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
  g->LoadPrintSettings(Ini(), u"Print");
  EXPECT_TRUE(p->Centered());
  EXPECT_FALSE(p->UseDisplayFont());
  EXPECT_EQ(p->Borders(), TPrintBorders::pbNoborder);
  EXPECT_EQ(p->ColumnSpacing(), 20);
  EXPECT_EQ(p->TitleSpacing(), 20);
  EXPECT_EQ(p->LeftSize(), 100);
  EXPECT_EQ(p->FooterSize(), 100);
  EXPECT_EQ(p->DateFormat(), u"");
  EXPECT_EQ(p->Date(), TPrintPosition::ppNone);
  // The body, header and footer fonts all fall back to the same face, size, empty style and colour
  // 0.
  for (TFont* f : {p->Font(), p->HeaderFont(), p->FooterFont()}) {
    EXPECT_EQ(f->Name(), u"Arial");
    EXPECT_EQ(f->Size(), 10);
    EXPECT_EQ(f->Style(), TFontStyles{});
    EXPECT_EQ(f->Color(), 0);
  }
  // Loading a missing section keeps the file's other sections.
  EXPECT_NE(dir.Read("print.ini").find("Keep=1"), std::string::npos);

  // A second grid loads from a file that does not exist yet, and the load creates it.
  auto* fresh = makeGrid();
  fresh->LoadPrintSettings(dir.File(u"new.ini"), u"Print");
  EXPECT_TRUE(std::filesystem::exists(dir.File("new.ini")));
}

TEST_F(PrintSettingsIni, SavedSettingsComeBackInAnotherGrid) {
  auto* from = makeGrid();
  TPrintSettings* p = from->PrintSettings();
  p->SetColumnSpacing(3);
  p->SetRowSpacing(4);
  p->SetFixedHeight(7);
  p->SetNoAutoSize(true);
  p->SetRepeatFixedCols(true);
  p->SetUseDefaultOrientation(true);
  p->SetBorders(TPrintBorders::pbCustom);
  // Every value set here differs from its default, so the checks on the second grid can only pass
  // if the value went through the file.
  p->SetBorderStyle(TPenStyle::psInsideFrame);
  p->SetBorderColor(clRed);
  p->SetDate(TPrintPosition::ppBottomCenter);
  p->SetTitle(TPrintPosition::ppTopLeft);
  p->SetDateFormat(u"yyyy-mm-dd");
  p->SetTitleText(u"\u5BA2\u6237");
  p->SetLeftSize(55);
  p->SetFitToPage(TFitToPage::fpCustom);
  p->SetOrientation(TPrinterOrientation::poLandscape);
  p->SetPagePrefix(u"Page ");
  p->HeaderFont()->SetName(u"Courier New");
  p->HeaderFont()->SetSize(14);
  p->HeaderFont()->SetStyle(TFontStyles{TFontStyle::fsItalic, TFontStyle::fsStrikeOut});
  p->HeaderFont()->SetColor(clBlue);
  // Two lines are stored as one INI value, each line ended by an escaped \n, as the next check
  // shows.
  p->TitleLines()->SetText(u"first line\r\nsecond line");
  from->SavePrintSettings(Ini(), u"Print");
  EXPECT_NE(dir.Read("print.ini").find("TitleLines=first line\\nsecond line\\n\r\n"), std::string::npos)
      << dir.Read("print.ini");
  // Font styles are stored as a number; going by ALoadedFontTakesTheStoredStyle below (2 is
  // italic, 13 bold with underline and strikeout), italic with strikeout is 2 + 8 = 10.
  EXPECT_NE(dir.Read("print.ini").find("HeaderFontStyle=10\r\n"), std::string::npos);

  auto* to = makeGrid();
  to->LoadPrintSettings(Ini(), u"Print");
  TPrintSettings* q = to->PrintSettings();
  EXPECT_EQ(q->ColumnSpacing(), 3);
  EXPECT_EQ(q->RowSpacing(), 4);
  EXPECT_EQ(q->FixedHeight(), 7);
  EXPECT_TRUE(q->NoAutoSize());
  EXPECT_TRUE(q->RepeatFixedCols());
  // Never set on the source grid, so it comes back at its default, false.
  EXPECT_FALSE(q->RepeatFixedRows());
  EXPECT_TRUE(q->UseDefaultOrientation());
  EXPECT_EQ(q->Borders(), TPrintBorders::pbCustom);
  EXPECT_EQ(q->BorderStyle(), TPenStyle::psInsideFrame);
  EXPECT_EQ(q->BorderColor(), clRed);
  EXPECT_EQ(q->Date(), TPrintPosition::ppBottomCenter);
  EXPECT_EQ(q->Title(), TPrintPosition::ppTopLeft);
  // Time was never set on the source grid, so it comes back as ppNone.
  EXPECT_EQ(q->Time(), TPrintPosition::ppNone);
  EXPECT_EQ(q->DateFormat(), u"yyyy-mm-dd");
  EXPECT_EQ(q->TitleText(), u"\u5BA2\u6237");
  EXPECT_EQ(q->LeftSize(), 55);
  EXPECT_EQ(q->FitToPage(), TFitToPage::fpCustom);
  EXPECT_EQ(q->Orientation(), TPrinterOrientation::poLandscape);
  EXPECT_EQ(q->PagePrefix(), u"Page ");
  EXPECT_EQ(q->HeaderFont()->Name(), u"Courier New");
  EXPECT_EQ(q->HeaderFont()->Size(), 14);
  EXPECT_EQ(q->HeaderFont()->Style(), (TFontStyles{TFontStyle::fsItalic, TFontStyle::fsStrikeOut}));
  EXPECT_EQ(q->HeaderFont()->Color(), clBlue);
  ASSERT_EQ(q->TitleLines()->Count(), 2);
  EXPECT_EQ(q->TitleLines()->Strings(0), u"first line");
  EXPECT_EQ(q->TitleLines()->Strings(1), u"second line");
}

TEST_F(PrintSettingsIni, ALoadedFontTakesTheStoredStyle) {
  auto* g = makeGrid();
  TFont* f = g->PrintSettings()->Font();
  // Each row holds the stored FontStyle number, the style set before loading and the style the
  // load must leave; "0" clearing bold shows the stored value replaces the old style instead of
  // adding to it.
  for (const auto& [stored, before, after] : std::vector<std::tuple<const char*, TFontStyles, TFontStyles>>{
           {"0", TFontStyles{TFontStyle::fsBold}, TFontStyles{}},
           {"2", TFontStyles{TFontStyle::fsBold, TFontStyle::fsUnderline}, TFontStyles{TFontStyle::fsItalic}},
           {"13", TFontStyles{}, TFontStyles{TFontStyle::fsBold, TFontStyle::fsUnderline, TFontStyle::fsStrikeOut}},
       }) {
    SCOPED_TRACE(stored);
    // The file is rewritten each round with just the one key, and the same grid loads it again.
    dir.Write("print.ini", std::string("[P]\r\nFontStyle=") + stored + "\r\n");
    f->SetStyle(before);
    g->LoadPrintSettings(Ini(), u"P");
    EXPECT_EQ(f->Style(), after);
  }
}

TEST_F(PrintSettingsIni, NumbersOutOfRangeLeaveTheirSettingAndPositionsBecomeNone) {
  auto* g = makeGrid();
  TPrintSettings* p = g->PrintSettings();
  // Non-default values are set first, so a rejected number can be seen to leave them as they were.
  p->SetBorders(TPrintBorders::pbAround);
  p->SetBorderStyle(TPenStyle::psDot);
  p->SetFitToPage(TFitToPage::fpShrink);
  p->SetOrientation(TPrinterOrientation::poLandscape);
  p->SetPageNr(TPrintPosition::ppTopRight);
  // Every number here is outside its enum's range; PageNr is out of range too but, unlike the
  // others, becomes ppNone.
  dir.Write("print.ini",
            "[P]\r\nBorders=9\r\nBorderStyle=-1\r\nFitToPage=5\r\nOrientation=2\r\nPageNr=7\r\nCentered=y\r\n");
  g->LoadPrintSettings(Ini(), u"P");
  EXPECT_EQ(p->Borders(), TPrintBorders::pbAround);
  EXPECT_EQ(p->BorderStyle(), TPenStyle::psDot);
  EXPECT_EQ(p->FitToPage(), TFitToPage::fpShrink);
  EXPECT_EQ(p->Orientation(), TPrinterOrientation::poLandscape);
  EXPECT_EQ(p->PageNr(), TPrintPosition::ppNone);
  EXPECT_FALSE(p->Centered());  // only "Y" itself is yes
}

}  // namespace
