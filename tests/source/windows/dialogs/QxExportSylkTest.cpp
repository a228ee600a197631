// The grid export's SYLK sheet: the exact records for typed cells, shared
// number formats and fonts, multi-line and grouped titles, and values that
// must not break their record.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Clipbrd.h"
#include "source/windows/edits/Qxdbcomb.h"
#include "tests/source/windows/dialogs/QxExportTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

using O = TqxExportSaveOption;
using F = TFieldType;

// A fixture that builds grids for the SYLK export and states the exact records expected from it.
class QxExportSylk : public QxExportFixture {
 protected:
  // Arial 10 for the cells, Arial 10 bold for the titles.
  static void fonts(TqxDBGrid* g) {
    g->Font()->SetName(u"Arial");
    g->Font()->SetSize(10);
    g->Font()->SetStyle({});
    g->TitleFont()->SetName(u"Arial");
    g->TitleFont()->SetSize(10);
    g->TitleFont()->SetStyle({TFontStyle::fsBold});
    // The fonts helper also switches the export type to SYLK, so every grid passed through it
    // exports as SYLK.
    options(g)->SetExportType(TqxGridExportType::qxgetSYLK);
  }
  // One field of each kind the sheet types, two records (the second null
  // but for its text).
  TqxDBGrid* typed() {
    cds = qxtest::MakeDataSet(
        form,
        {{u"NAME", F::ftString, 20},
         {u"QTY", F::ftInteger, 0},
         {u"PRICE", F::ftFloat, 0},
         {u"AMT", F::ftCurrency, 0},
         {u"DAY1", F::ftDate, 0},
         {u"DAY2", F::ftDate, 0},
         {u"AT", F::ftTime, 0},
         {u"STAMP", F::ftDateTime, 0},
         {u"OK", F::ftBoolean, 0}},
        {{Variant(u"茶;葉"), Variant(1234), Variant(1234.5), Variant(99.95), Variant(TDateTime(36526)),
          Variant(TDateTime(36527)), Variant(TDateTime(0.75)), Variant(TDateTime(36526.5)), Variant(true)},
         {Variant(u"a\rb\nc\r\nd"), Variant(), Variant(), Variant(), Variant(), Variant(), Variant(), Variant(),
          Variant()}});
    const char16_t* labels[] = {u"品名", u"數量", u"單價", u"金額", u"日期", u"到期", u"時間", u"時刻", u"有效"};
    // These display widths become the F;W column widths, e.g. NAME's 6 gives "F;W1 1 6".
    const Integer widths[] = {6, 5, 7, 8, 10, 10, 8, 16, 4};
    const TAlignment aligns[] = {TAlignment::taLeftJustify,  TAlignment::taRightJustify, TAlignment::taRightJustify,
                                 TAlignment::taRightJustify, TAlignment::taCenter,       TAlignment::taLeftJustify,
                                 TAlignment::taLeftJustify,  TAlignment::taLeftJustify,  TAlignment::taCenter};
    for (Integer i = 0; i < 9; ++i) {
      TField* f = cds->Fields()->Fields(i);
      f->SetDisplayLabel(labels[i]);
      f->SetDisplayWidth(widths[i]);
      f->SetAlignment(aligns[i]);
    }
    // QTY's display format is set here, yet QTY's cells carry no P index in the expected output.
    DynCast<TIntegerField>(cds->FieldByName(u"QTY"))->SetDisplayFormat(u"#,##0");
    source->SetDataSet(cds);
    TqxDBGrid* g = makeGrid();
    show(form);
    fonts(g);
    return g;
  }
};

TEST_F(QxExportSylk, TypedCellsSharedFormatsAndFonts) {
  TqxDBGrid* g = typed();
  // Formats are numbered in the order they are written, so P0 is General (PRICE), P1 currency
  // (AMT), P2 date, P3 time and P4 date-time. Fonts are numbered the same way: M0 for the titles,
  // M1 for the cells. B;Y3;X9 gives 3 rows (title plus 2 records) by 9 columns.
  const String expected =
      u"ID;PK7K 3000;N;E\r\n"
      u"P;PGeneral\r\n"
      u"P;P\"$\"#,##0.00_);;[Red]\\(\"$\"#,##0.00\\)\r\n"
      u"P;Pm/d/yyyy\r\n"
      u"P;Ph:mm\\ AM/PM\r\n"
      u"P;Pm/d/yyyy\\ h:mm\\ AM/PM\r\n"
      u"P;FArial;M200;SB\r\n"
      u"P;FArial;M200\r\n"
      u"B;Y3;X9\r\n"
      u"F;G;M255\r\n"
      u"F;W1 1 6\r\nF;W2 2 5\r\nF;W3 3 7\r\nF;W4 4 8\r\nF;W5 5 10\r\nF;W6 6 10\r\nF;W7 7 8\r\nF;W8 8 16\r\n"
      u"F;W9 9 4\r\n"
      u"F;SLRTBM0;FG0L;Y1;X1\r\nC;K\"品名\"\r\nF;SLRTBM0;FG0L;Y1;X2\r\nC;K\"數量\"\r\n"
      u"F;SLRTBM0;FG0L;Y1;X3\r\nC;K\"單價\"\r\nF;SLRTBM0;FG0L;Y1;X4\r\nC;K\"金額\"\r\n"
      u"F;SLRTBM0;FG0L;Y1;X5\r\nC;K\"日期\"\r\nF;SLRTBM0;FG0L;Y1;X6\r\nC;K\"到期\"\r\n"
      u"F;SLRTBM0;FG0L;Y1;X7\r\nC;K\"時間\"\r\nF;SLRTBM0;FG0L;Y1;X8\r\nC;K\"時刻\"\r\n"
      u"F;SLRTBM0;FG0L;Y1;X9\r\nC;K\"有效\"\r\n"
      u"\r\n"
      u"F;SLTRBM1;FG0L;Y2;X1\r\nC;K\"茶;;葉\"\r\n"
      u"F;SLTRBM1;FG0R;Y2;X2\r\nC;K1234\r\n"
      u"F;P0;SLTRBM1;FG0R;Y2;X3\r\nC;K1234.5\r\n"
      u"F;P1;SLTRBM1;FG0R;Y2;X4\r\nC;K99.95\r\n"
      u"F;P2;SLTRBM1;FG0C;Y2;X5\r\nC;K36526\r\n"
      u"F;P2;SLTRBM1;FG0L;Y2;X6\r\nC;K36527\r\n"
      u"F;P3;SLTRBM1;FG0L;Y2;X7\r\nC;K0.75\r\n"
      u"F;P4;SLTRBM1;FG0L;Y2;X8\r\nC;K36526.5\r\n"
      u"F;SLTRBM1;FG0C;Y2;X9\r\nC;K\"TRUE\"\r\n"
      u"F;SLTRBM1;FG0L;Y3;X1\r\nC;K\"a b c d\"\r\n"
      u"F;SLTRBM1;FG0R;Y3;X2\r\nC;K\"\"\r\n"
      u"F;P0;SLTRBM1;FG0R;Y3;X3\r\nC;K\"\"\r\n"
      u"F;P1;SLTRBM1;FG0R;Y3;X4\r\nC;K\"\"\r\n"
      u"F;P2;SLTRBM1;FG0C;Y3;X5\r\nC;K\"\"\r\n"
      u"F;P2;SLTRBM1;FG0L;Y3;X6\r\nC;K\"\"\r\n"
      u"F;P3;SLTRBM1;FG0L;Y3;X7\r\nC;K\"\"\r\n"
      u"F;P4;SLTRBM1;FG0L;Y3;X8\r\nC;K\"\"\r\n"
      u"F;SLTRBM1;FG0C;Y3;X9\r\nC;K\"\"\r\n"
      u"E";
  std::string bytes = run(g);
  EXPECT_EQ(text(bytes), expected);
  EXPECT_EQ(bytes, ansi(expected));

  // A decimal comma changes nothing; without quotes texts go bare.
  {
    // The guard restores the format settings when its scope ends.
    TLocaleGuard guard;
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = u'.';
    // Numbers are still written with "." even under a decimal comma.
    EXPECT_EQ(text(run(g)), expected);
    // Without quoting, texts are written bare, but ";" is still doubled.
    options(g)->SetOptions(DefaultQxExportSaveOptions - O::esoDblQuoteFields);
    const String bare = text(run(g));
    EXPECT_NE(bare.find(u"C;K茶;;葉\r\n"), String::npos);
    EXPECT_NE(bare.find(u"C;KTRUE\r\n"), String::npos);
    EXPECT_NE(bare.find(u"C;Ka b c d\r\n"), String::npos);
  }

  // The clipboard gets the same text, as Unicode and as CF_SYLK in the ANSI
  // code page.
  options(g)->SetOptions(DefaultQxExportSaveOptions + O::esoClipboard);
  options(g)->Save();
  EXPECT_EQ(Clipboard()->AsText(), expected);
  ASSERT_TRUE(OpenClipboard(0));
  HANDLE h = GetClipboardData(CF_SYLK);
  ASSERT_NE(h, HANDLE(0));
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(h))), ansi(expected));
  GlobalUnlock(h);
  CloseClipboard();
}

TEST_F(QxExportSylk, GroupedTitlesOverThreeLinesAndRecordNumbers) {
  cds = qxtest::MakeDataSet(form, {{u"NAME", F::ftString, 20}, {u"QTY", F::ftInteger, 0}, {u"PRICE", F::ftFloat, 0}},
                            {{Variant(u"茶"), Variant(7), Variant(2.5)}});
  source->SetDataSet(cds);
  TqxDBGrid* g = makeGrid();
  // Both fields share the group "基本~資料", so its first line, 基本, spans X2 and X3. The X3 cell is
  // written with no Y and an empty text.
  for (const char16_t* line : {u"NAME\t6\t品~名\tF\t基本~資料", u"QTY\t5\t數~量\tF\t基本~資料", u"PRICE\t7\t單價"})
    g->Selected()->Add(line);
  g->SetUseTFields(false);
  g->SetTitleLines(3);
  show(form);
  fonts(g);
  options(g)->SetOptions(DefaultQxExportSaveOptions + O::esoShowRecordNo);
  // Using A1 references adds the "O;L" record after the bounds.
  options(g)->UseA1SYLKReference = true;
  const String out = text(run(g));
  // B;Y4;X4 gives three title rows plus one record, across four columns that include the record
  // number (width 10). The record number spans all three title rows, and PRICE's one-line label
  // sits in row 1 with borderless cells below it. The first record, numbered 1, is at row 4.
  const String expected =
      u"P;FArial;M200;SB\r\nP;FArial;M200\r\nB;Y4;X4\r\nO;L\r\nF;G;M255\r\n"
      u"F;W1 1 10\r\nF;W2 2 6\r\nF;W3 3 5\r\nF;W4 4 7\r\n"
      u"F;SLRTM0;FG0C;Y1;X1\r\nC;K\"#\"\r\n"
      u"F;SLTM0;FG0C;Y1;X2\r\nC;K\"基本\"\r\nF;STM0;FG0C;X3\r\nC;K\"\"\r\n"
      u"F;SLRTM0;FG0L;Y1;X4\r\nC;K\"單價\"\r\n"
      u"F;SLRBM0;FG0C;Y2;X1\r\n"
      u"F;SLRTM0;FG0L;Y2;X2\r\nC;K\"品\"\r\nF;SLRTM0;FG0L;Y2;X3\r\nC;K\"數\"\r\nF;SLRM0;FG0L;Y2;X4\r\n"
      u"F;SLRBM0;FG0C;Y3;X1\r\n"
      u"F;SLRBM0;FG0L;Y3;X2\r\nC;K\"名\"\r\nF;SLRBM0;FG0L;Y3;X3\r\nC;K\"量\"\r\nF;SLRBM0;FG0L;Y3;X4\r\n"
      u"\r\n"
      u"F;SLRTBM1;FG0L;Y4;X1\r\nC;K1\r\n";
  EXPECT_NE(out.find(expected), String::npos) << StringToUtf8(out);

  // Two title lines without groups: every label split over rows 1 and 2.
  g->Selected()->Clear();
  for (const char16_t* line : {u"NAME\t6\t品~名", u"QTY\t5\t數量"}) g->Selected()->Add(line);
  // ApplySelected rebuilds the columns from the new Selected lines.
  g->ApplySelected();
  g->SetTitleLines(2);
  options(g)->SetOptions(DefaultQxExportSaveOptions);
  options(g)->UseA1SYLKReference = false;
  const String two = text(run(g));
  // B;Y3;X2 gives two title rows plus one record. QTY's label has no "~", so it sits whole in row
  // 1.
  EXPECT_NE(two.find(u"B;Y3;X2\r\nF;G;M255\r\nF;W1 1 6\r\nF;W2 2 5\r\n"
                     u"F;SLRTM0;FG0L;Y1;X1\r\nC;K\"品\"\r\nF;SLRTM0;FG0L;Y1;X2\r\nC;K\"數量\"\r\n"
                     u"F;SLRBM0;FG0L;Y2;X1\r\nC;K\"名\"\r\nF;SLRBM0;FG0L;Y2;X2\r\n\r\n"
                     u"F;SLTRBM1;FG0L;Y3;X1\r\nC;K\"茶\"\r\n"),
            String::npos)
      << StringToUtf8(two);
}

TEST_F(QxExportSylk, ValuesNeverBreakTheirRecord) {
  // 254 characters followed by ";z" puts the doubled ";" at characters 255 and 256. A cut at 255
  // would split that pair, so the whole pair is dropped.
  const String semis(254, u'x');
  cds = qxtest::MakeDataSet(form, {{u"NAME", F::ftWideString, 400}, {u"KIND", F::ftInteger, 0}},
                            {{Variant(String(300, u'長')), Variant(1)},
                             {Variant(semis + u";z"), Variant(2)},
                             {Variant(u"前\r後\n完"), Variant(3)}});
  source->SetDataSet(cds);
  TqxDBGrid* g = makeGrid();
  show(form);
  fonts(g);
  g->Font()->SetStyle({TFontStyle::fsBold});
  hooks.Attach(g);
  // A program's format, shared by both fields.
  hooks.format = [](TField*, String& format) { format = u"0.0;[紅]-0.0"; };
  // With no options, texts are written without quotes.
  options(g)->SetOptions({});
  const String out = text(run(g));
  // One font (the cells are as bold as the titles); the format added once.
  EXPECT_EQ(out.substr(0, out.find(u"B;Y")),
            u"ID;PK7K 3000;N;E\r\nP;PGeneral\r\nP;P0.0;[紅]-0.0\r\nP;FArial;M200;SB\r\n");
  // The 300-character value is cut to 255 characters.
  EXPECT_NE(out.find(u"C;K" + String(255, u'長') + u"\r\n"), String::npos);
  EXPECT_NE(out.find(u"C;K" + semis + u"\r\n"), String::npos) << "a cut inside a doubled ; drops both halves";
  EXPECT_NE(out.find(u"C;K前 後 完\r\n"), String::npos);
  // Every line is a whole record: it starts with a record type.
  for (std::size_t at = 0, end = 0; (end = out.find(u"\r\n", at)) != String::npos; at = end + 2) {
    if (end > at) {
      EXPECT_NE(String(u"IPBOFCE").find(out[at]), String::npos) << StringToUtf8(out.substr(at, end - at));
    }
    EXPECT_EQ(out.substr(at, end - at).find_first_of(u"\r\n"), String::npos);
  }
  // The closing E has no CRLF after it.
  EXPECT_EQ(out.back(), u'E');
}

TEST_F(QxExportSylk, MappedComboIntegersAndBestFitWidths) {
  cds = qxtest::MakeDataSet(form, {{u"KIND", F::ftInteger, 0}, {u"OK", F::ftBoolean, 0}},
                            {{Variant(2), Variant(false)}, {Variant(9), Variant(true)}});
  cds->FieldByName(u"KIND")->SetDisplayWidth(3);
  source->SetDataSet(cds);
  auto* combo = new TqxDBComboBox(form);
  combo->SetName(u"KindCombo");
  combo->SetParent(form);
  combo->SetMapList(true);
  // The display text contains ";", so it checks that a mapped text is escaped like any other text.
  combo->Items()->Add(u"甲;類\t1");
  combo->Items()->Add(u"乙\t2");
  TqxDBGrid* g = makeGrid();
  g->ControlType()->Add(u"KIND;CustomEdit;KindCombo");
  show(form);
  fonts(g);
  // With controls: a mapped value is its display text; one the map list
  // lacks shows as nothing and is written as an empty text.
  options(g)->SetOptions({O::esoAddControls, O::esoDblQuoteFields, O::esoBestColFit});
  String out = text(run(g));
  // Best fit takes the field's display width of 3.
  EXPECT_NE(out.find(u"F;W1 1 3\r\n"), String::npos) << "best fit: the field's own display width";
  // Value 2 maps to 乙; value 9 is not in the map list and is written as "".
  EXPECT_NE(out.find(u";X1\r\nC;K\"乙\"\r\n"), String::npos) << StringToUtf8(out);
  EXPECT_NE(out.find(u";X2\r\nC;K\"FALSE\"\r\n"), String::npos);
  EXPECT_NE(out.find(u";X1\r\nC;K\"\"\r\n"), String::npos) << StringToUtf8(out);
  EXPECT_NE(out.find(u";X2\r\nC;K\"TRUE\"\r\n"), String::npos);
  // Without: the stored integer.
  options(g)->SetOptions({O::esoDblQuoteFields});
  out = text(run(g));
  // Without controls, the stored integers are written as numbers, unquoted.
  EXPECT_NE(out.find(u";X1\r\nC;K2\r\n"), String::npos) << StringToUtf8(out);
  EXPECT_NE(out.find(u";X1\r\nC;K9\r\n"), String::npos);
}

TEST_F(QxExportSylk, AFailedRunLeavesAnEmptyFile) {
  TqxDBGrid* g = typed();
  testsupport::TempFolder dir("qx-sylk");
  options(g)->SetFileName(dir.File(u"表.slk"));
  // Dynamic colours make the export call the cell hook, which is what raises the error here.
  options(g)->SetOptions(DefaultQxExportSaveOptions + O::esoDynamicColors);
  hooks.Attach(g);
  hooks.cell = [&](TField*, TFont*, TBrush*) {
    // The error is raised on the second record, after the title rows and first record have been
    // produced.
    if (cds->RecNo() == 2) DatabaseError(u"失敗");
  };
  // Save lets the EDatabaseError propagate to the caller.
  EXPECT_THROW(options(g)->Save(), EDatabaseError);
  std::ifstream in(dir.File("表.slk"), std::ios::binary);
  EXPECT_TRUE(in.good());
  // The file exists but holds no bytes, so peek returns EOF.
  EXPECT_EQ(in.peek(), EOF);
}

}  // namespace
