// Typed cell values under two locales, float formats and the float-format
// event.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "CoreFixture.h"
#include "platform/core/Locale.h"

namespace {

class TypedCellsTest : public CoreFixture {};

struct IntCase {
  const char* name;
  const char16_t* text;
  bool ok;
  Integer value;
};
void PrintTo(const IntCase& c, std::ostream* os) { *os << c.name; }

class CellIntTest : public TypedCellsTest, public ::testing::WithParamInterface<IntCase> {};

// The try/catch is used instead of EXPECT_THROW so the exception's message can be compared as
// well; ADD_FAILURE records the case when GetCellInt returns without raising.
TEST_P(CellIntTest, ReadsTheWholeTextOrRaises) {
  const IntCase& c = GetParam();
  TProbeVynGrid* g = makeGrid();
  g->SetCells(1, 1, c.text);
  if (c.ok) {
    EXPECT_EQ(g->GetCellInt(1, 1), c.value);
  } else {
    try {
      g->GetCellInt(1, 1);
      ADD_FAILURE() << "no error";
    } catch (EVynGridError& e) {
      EXPECT_EQ(e.Message, u"Cell does not contain integer value");
    }
  }
}

// Blanks around the digits are accepted, and an empty text or a lone minus reads as 0. A trailing
// letter, a number the test expects to be out of Integer range and a decimal fraction must all
// raise. The last argument names each instantiation after its case, so a failure shows which text
// broke.
INSTANTIATE_TEST_SUITE_P(Texts, CellIntTest,
                         ::testing::Values(IntCase{"blanks_around", u"  42 ", true, 42},
                                           IntCase{"empty", u"", true, 0}, IntCase{"minus_alone", u"-", true, 0},
                                           IntCase{"negative", u"-17", true, -17},
                                           IntCase{"digits_then_letter", u"12a", false, 0},
                                           IntCase{"overflow", u"99999999999", false, 0},
                                           IntCase{"decimal", u"1.5", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FloatCase {
  const char* name;
  // The separators are written into the global FormatSettings before the cell is read, so the same
  // text can parse differently per case.
  Char decimal, thousand;
  const char16_t* text;
  bool ok;
  double value;
};
void PrintTo(const FloatCase& c, std::ostream* os) { *os << c.name; }

class CellFloatTest : public TypedCellsTest, public ::testing::WithParamInterface<FloatCase> {};

TEST_P(CellFloatTest, NormalisesTheTextUnderTheLocale) {
  const FloatCase& c = GetParam();
  // The guard is created before FormatSettings is changed, and its scope covers the whole case.
  TLocaleGuard locale;
  FormatSettings().DecimalSeparator = c.decimal;
  FormatSettings().ThousandSeparator = c.thousand;
  TProbeVynGrid* g = makeGrid();
  g->SetCells(1, 1, c.text);
  if (c.ok) {
    EXPECT_DOUBLE_EQ(g->GetCellFloat(1, 1), c.value);
  } else {
    EXPECT_THROW(g->GetCellFloat(1, 1), EVynGridError);
  }
}

// Under a comma decimal and point thousands, "1.234,5" drops the thousand separator and takes the
// comma as the point, giving 1234.5. An empty text reads as 0, while letters and "1e999" are
// expected to raise.
INSTANTIATE_TEST_SUITE_P(
    Texts, CellFloatTest,
    ::testing::Values(FloatCase{"point_thousands", u'.', u',', u"1,234,567.89", true, 1234567.89},
                      FloatCase{"comma_decimal", u',', u'.', u"1.234,5", true, 1234.5},
                      FloatCase{"empty", u'.', u',', u"", true, 0},
                      FloatCase{"letters", u'.', u',', u"abc", false, 0},
                      FloatCase{"overflow", u'.', u',', u"1e999", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// With the default float format pi is written as "3.14"; after "%.4f" it becomes "3.1416". A "%d"
// format cannot take a float, so SetCellFloat raises EConvertError and cell (1,1) keeps its
// earlier "3.14".
TEST_F(TypedCellsTest, SetCellFloatUsesFloatFormatAndAnUnfitFormatWritesNothing) {
  TProbeVynGrid* g = makeGrid();
  g->SetCellFloat(1, 1, M_PI);
  EXPECT_EQ(g->Cells(1, 1), u"3.14");
  g->SetFloatFormat(u"%.4f");
  g->SetCellFloat(1, 2, M_PI);
  EXPECT_EQ(g->Cells(1, 2), u"3.1416");
  g->SetFloatFormat(u"%d");
  EXPECT_THROW(g->SetCellFloat(1, 1, 2.5), EConvertError);
  EXPECT_EQ(g->Cells(1, 1), u"3.14");
}

TEST_F(TypedCellsTest, TheFloatFormatEventDecidesTheFormattedText) {
  TProbeVynGrid* g = makeGrid();
  // The handler records the isFloat flag the grid passes in and hands back whatever format the
  // test has put in its field.
  struct Handler : TObject {
    String format;
    bool sawFloat = false;
    void OnFormat(TObject*, Integer, Integer, bool& isFloat, String& f) {
      sawFloat = isFloat;
      f = format;
    }
  } h;
  g->OnGetFloatFormat = TFloatFormatEvent(&h, &Handler::OnFormat);
  g->SetCells(1, 1, u"2.5");
  h.format = u"%.3f";
  // The cell's text "2.5" is treated as a float, so the "%.3f" from the event gives "2.500".
  EXPECT_EQ(g->GetFormattedCellText(1, 1), u"2.500");
  EXPECT_TRUE(h.sawFloat);
  h.format = u"%d";
  // When the returned format does not fit a float, the raw cell text is shown unchanged.
  EXPECT_EQ(g->GetFormattedCellText(1, 1), u"2.5") << "an unfit format keeps the text";
  g->SetCells(1, 2, u"7");
  EXPECT_EQ(g->GetFormattedCellText(1, 2), u"7");
  h.format = u"[%s]";
  EXPECT_EQ(g->GetFormattedCellText(1, 2), u"7") << "a string format does not fit a float either";
}

}  // namespace
