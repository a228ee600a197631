// The field map and the column model: which fields the columns show, from
// the data set's fields or from Selected, and how widths, titles and
// visibility follow the columns.
#include <gtest/gtest.h>

#include "QxGridTestSupport.h"
#include "source/windows/foundation/QxLists.h"

namespace {

using QO = TqxDBGridOption;

class QxColumns : public QxGridFixture {
 protected:
  TqxDBGrid* selectedGrid(std::initializer_list<String> Lines) {
    auto* g = makeGrid();
    g->SetUseTFields(false);
    auto lines = qxtest::List(Lines);
    g->SetSelected(lines.get());
    show(form);
    g->LayoutModified();
    return g;
  }
  Integer zeroWidth(TqxCustomDBGrid* g) {
    auto* b = new TBitmap;
    b->Canvas()->Font()->Assign(g->Font());
    const Integer w = b->Canvas()->TextWidth(u"0");
    delete b;
    return w;
  }
};

// With CORP_NAME hidden, four of the five fields are mapped, and ColCount is one more than
// FieldCount. Field indices outside 0..3 answer null, and a column index past the mapped ones
// answers the shared dummy column.
TEST_F(QxColumns, DataSetFieldsMapTheVisibleFieldsInOrder) {
  customers(3);
  cds->FieldByName(u"CORP_NAME")->SetVisible(false);
  auto* g = makeGrid();
  show(form);
  ASSERT_EQ(g->FieldCount(), 4);
  EXPECT_EQ(g->Fields(1)->FieldName(), u"CITY");
  EXPECT_EQ(g->Columns(1)->FieldName(), u"CITY");
  EXPECT_EQ(g->ColCount(), 5);
  EXPECT_EQ(g->Fields(4), nullptr);
  EXPECT_EQ(g->Fields(-1), nullptr);
  EXPECT_EQ(g->Columns(5), g->DummyColumn());
  // Writes to the dummy column must not stick, so every out-of-range lookup keeps reading width 0
  // and an empty title.
  g->Columns(5)->SetDisplayWidth(99);
  g->Columns(5)->SetDisplayLabel(u"x");
  EXPECT_EQ(g->DummyColumn()->DisplayWidth(), 0);
  EXPECT_EQ(g->DummyColumn()->DisplayLabel(), u"");
}

// While the set is closed, the line for the unknown field NOPE cannot be checked and is kept. Once
// the set opens, that line alone is removed, and the other three keep their order, including
// CORP_ID listed twice.
TEST_F(QxColumns, SelectedLinesOfMissingFieldsAreDroppedOnlyWhileTheSetIsOpen) {
  customers(3);
  cds->Close();
  auto* g = selectedGrid({u"CORP_ID\t10\t編號", u"NOPE\t5\tX", u"CITY\t8\t城市", u"CORP_ID\t6\t再一次"});
  EXPECT_EQ(g->Selected()->Count(), 4) << "closed: the line stays";
  cds->Open();
  EXPECT_EQ(qxtest::Lines(g->Selected()),
            (std::vector<String>{u"CORP_ID\t10\t編號", u"CITY\t8\t城市", u"CORP_ID\t6\t再一次"}));
  ASSERT_EQ(g->FieldCount(), 3) << "a field named twice is mapped twice";
  EXPECT_EQ(g->Fields(2)->FieldName(), u"CORP_ID");
}

// Walks the map size through the steps table: the first mapping allocates 8 slots, the ninth
// doubles the map to 16 and the seventeenth to 32.
TEST_F(QxColumns, TheFieldMapGrowsByDoublingUpToItsCap) {
  customers(1);
  TqxGridDataLink* link = makeGrid()->DataLink();
  // The size reads 0 afterwards, so ClearMapping releases the storage and does not only reset the
  // count.
  link->ClearMapping();
  EXPECT_EQ(link->FieldMapSize(), 0);
  const struct {
    Integer Mapped, Size;
  } steps[] = {{1, 8}, {8, 8}, {9, 16}, {17, 32}};
  Integer mapped = 0;
  for (const auto& s : steps) {
    while (mapped < s.Mapped) {
      ASSERT_TRUE(link->AddMapping(u"CITY"));
      ++mapped;
    }
    EXPECT_EQ(link->FieldMapSize(), s.Size) << s.Mapped;
  }
  // A name the data set lacks is refused and adds nothing, so the count stays at the 17 mapped.
  EXPECT_FALSE(link->AddMapping(u"NOPE"));
  EXPECT_EQ(link->FieldCount(), 17);
}

// Hands 16381 copies of one field to Selected. The layout has to raise EInvalidGridOperation, and
// FAIL marks the path where it returns instead.
TEST_F(QxColumns, MoreThanTheCapOfMappedFieldsRaisesTheGridError) {
  customers(1);
  auto* g = makeGrid();
  g->SetUseTFields(false);
  show(form);
  auto lines = qxtest::List({});
  for (Integer i = 0; i < 16381; ++i) lines->Add(u"CITY\t1\tc");
  g->SetSelected(lines.get());
  try {
    g->LayoutModified();
    FAIL();
  } catch (const EInvalidGridOperation& e) {
    EXPECT_EQ(e.Message, u"Grid requested to display more than 256 columns");
  }
  // The map size is checked after the failure. Then a one-line Selected must lay out normally,
  // which works only if the failed layout released its update lock.
  EXPECT_EQ(g->DataLink()->FieldMapSize(), 16380);
  lines->Clear();
  lines->Add(u"CITY\t8\t城市");
  g->SetSelected(lines.get());
  g->LayoutModified();
  EXPECT_EQ(g->FieldCount(), 1) << "no lock left raised: the next layout runs";
}

// The fourth token of a line is the read-only flag (T or F) and the fifth is the group name. Each
// column setter rewrites its own token in the Selected line.
TEST_F(QxColumns, ColumnsReadAndWriteThroughSelectedAndTheFields) {
  customers(3);
  auto* g = selectedGrid({u"CORP_ID\t10\t編號\tT", u"CORP_NAME\t12\t名稱\tF\t基本", u"CITY\t8\t城市\tF\t基本"});
  TqxColumn* name = g->Columns(1);
  EXPECT_EQ(name->DisplayLabel(), u"名稱");
  EXPECT_EQ(name->DisplayWidth(), 12);
  EXPECT_EQ(name->GroupName(), u"基本");
  EXPECT_TRUE(g->Columns(0)->ReadOnly());
  EXPECT_FALSE(name->ReadOnly());
  EXPECT_EQ(name->Index(), 1);
  name->SetDisplayWidth(20);
  name->SetDisplayLabel(u"客戶名");
  name->SetReadOnly(true);
  name->SetGroupName(u"其他");
  EXPECT_EQ(g->Selected()->Strings(1), u"CORP_NAME\t20\t客戶名\tT\t其他");
  EXPECT_EQ(cds->FieldByName(u"CORP_NAME")->DisplayLabel(), u"客戶名稱") << "Selected mode leaves the field alone";
  // Grid column 2 holds Columns(1): grid column indices run one above the column model's here.
  EXPECT_EQ(g->ColWidths(2), 20 * zeroWidth(g) + 4);
  // Moving the column to index 0 moves its Selected line to the first position too.
  name->SetIndex(0);
  EXPECT_EQ(g->Selected()->Strings(0), u"CORP_NAME\t20\t客戶名\tT\t其他");
  name->SetFooterValue(u"合計");
  EXPECT_EQ(name->FooterValue(), u"合計");
  name->SetSearchValue(u"客");
  EXPECT_EQ(name->SearchValue(), u"客");
  // After the move, grid column 1 shows CORP_NAME, whose read-only flag keeps it out of the tab
  // order.
  EXPECT_EQ(g->TabStops(1), false) << "a read-only column is no tab stop";
}

// Without Selected, column setters go to the TField itself. The grid width follows as 15 times the
// zero width plus 4.
TEST_F(QxColumns, DataSetModeWritesWidthAndTitleToTheField) {
  customers(3);
  auto* g = makeGrid();
  show(form);
  g->Columns(0)->SetDisplayWidth(15);
  g->Columns(0)->SetDisplayLabel(u"代號");
  EXPECT_EQ(cds->FieldByName(u"CORP_ID")->DisplayWidth(), 15);
  EXPECT_EQ(cds->FieldByName(u"CORP_ID")->DisplayLabel(), u"代號");
  EXPECT_EQ(g->ColWidths(1), std::max(15 * zeroWidth(g) + 4, 0));
}

// The title's text, split at the tilde, is wider than one character, so the column is widened to
// fit it. With dgNoLimitColSize, the width in characters alone decides.
TEST_F(QxColumns, TitleLinesWidenAColumnUnlessTheSizeIsNotLimited) {
  customers(3);
  auto* g = selectedGrid({u"CITY\t1\t很長的城市名稱~第二行"});
  const Integer narrow = 1 * zeroWidth(g) + 4;
  EXPECT_GT(g->ColWidths(1), narrow) << "the wider title line decides";
  g->SetOptions(g->Options() + QO::dgNoLimitColSize);
  g->LayoutModified();
  EXPECT_EQ(g->ColWidths(1), narrow);
}

// A width token that does not parse makes every layout and every DisplayWidth read throw
// EConvertError. Once the line is corrected, layout and width writes work again.
TEST_F(QxColumns, AWidthThatIsNoNumberRaisesAtEachLayoutAndLeavesNoLockRaised) {
  customers(3);
  auto* g = selectedGrid({u"CITY\t8\t城市"});
  g->Selected()->SetStrings(0, u"CITY\twide\t城市");
  EXPECT_THROW(g->LayoutModified(), EConvertError);
  EXPECT_THROW(g->LayoutModified(), EConvertError) << "the next layout runs again";
  EXPECT_THROW((void)g->Columns(0)->DisplayWidth(), EConvertError);
  g->Selected()->SetStrings(0, u"CITY\t9\t城市");
  g->LayoutModified();
  EXPECT_EQ(g->ColWidths(1), 9 * zeroWidth(g) + 4) << "corrected, the grid lays itself out again";
  g->Columns(0)->SetDisplayWidth(5);
  EXPECT_EQ(g->ColWidths(1), 5 * zeroWidth(g) + 4);
}

// Hiding removes the column's line from Selected, but the column object survives, and ColumnByName
// matches 'city' regardless of case. Showing it adds the line back with an F read-only token, and
// setting the same value again changes nothing.
TEST_F(QxColumns, HidingAColumnRemovesItsLineAndShowingItBringsItBack) {
  customers(3);
  auto* g = selectedGrid({u"CORP_ID\t10\t編號", u"CITY\t8\t城市~縣市"});
  TqxColumn* city = g->Columns(1);
  city->SetVisible(false);
  EXPECT_EQ(qxtest::Lines(g->Selected()), std::vector<String>{u"CORP_ID\t10\t編號"});
  EXPECT_EQ(g->FieldCount(), 1);
  EXPECT_EQ(g->ColumnByName(u"city"), city) << "the hidden column is kept";
  city->SetVisible(false);
  EXPECT_EQ(g->Selected()->Count(), 1) << "set twice changes nothing";
  city->SetVisible(true);
  EXPECT_EQ(qxtest::Lines(g->Selected()), (std::vector<String>{u"CORP_ID\t10\t編號", u"CITY\t8\t城市~縣市\tF"}));
  EXPECT_EQ(g->FieldCount(), 2);
  city = g->ColumnByName(u"CITY");
  city->SetVisible(true);
  EXPECT_EQ(g->Selected()->Count(), 2);
}

// The grid serves IqxSelectedColumnInfo from its Selected lines, and an unknown field yields width
// 0 and an empty label. qxSetGridSelectedAttribute with qxsaAddRemove is expected to add an AMOUNT
// line with width 0, an empty title and F.
TEST_F(QxColumns, TheGridAnswersTheListRoutinesForItsColumns) {
  customers(3);
  auto* g = selectedGrid({u"CITY\t8\t城市\tT"});
  IqxSelectedColumnInfo* info = g;
  const TqxSelectedColumn city = info->SelectedColumnInfo(u"CITY");
  EXPECT_EQ(city.DisplayWidth, 8);
  EXPECT_EQ(city.DisplayLabel, u"城市");
  EXPECT_TRUE(city.ReadOnly);
  const TqxSelectedColumn none = info->SelectedColumnInfo(u"NOPE");
  EXPECT_EQ(none.DisplayWidth, 0);
  EXPECT_EQ(none.DisplayLabel, u"");
  qxSetGridSelectedAttribute(g, g->Selected(), u"AMOUNT", u"T", qxsaAddRemove, -1);
  EXPECT_EQ(g->Selected()->Strings(1), u"AMOUNT\t0\t\tF");
}

TEST_F(QxColumns, ProportionalWidthsFillTheClientWidth) {
  customers(3);
  auto* g = makeGrid(400, 200);
  // The indicator is removed, so every grid column is a data column sized from its Selected width.
  g->SetOptions(g->Options() + QO::dgProportionalColResize - QO::dgIndicator);
  g->SetUseTFields(false);
  const struct {
    std::vector<String> Lines;
  } cases[] = {{{u"CORP_ID\t10\ta", u"CITY\t10\tb"}}, {{u"CORP_ID\t5\ta", u"CORP_NAME\t15\tb", u"CITY\t10\tc"}}};
  show(form);
  for (const auto& c : cases) {
    auto lines = qxtest::List({});
    for (const String& l : c.Lines) lines->Add(l);
    g->SetSelected(lines.get());
    // ApplySelected lays out each new set of lines before the widths are summed.
    g->ApplySelected();
    Integer total = 0;
    // Each width counts one extra pixel. The sum must fall between the client width less the lower
    // bound's slack and the client width plus one.
    for (Integer i = 0; i < g->ColCount(); ++i) total += g->ColWidths(i) + 1;
    EXPECT_GE(total, g->ClientWidth() - 2 - static_cast<Integer>(c.Lines.size()) - GetSystemMetrics(SM_CXHTHUMB) - 1);
    EXPECT_LE(total, g->ClientWidth() + 1);
    // Wider base widths stay wider.
    if (c.Lines.size() == 3) {
      EXPECT_GT(g->ColWidths(1), g->ColWidths(0));
    }
  }
}

}  // namespace
