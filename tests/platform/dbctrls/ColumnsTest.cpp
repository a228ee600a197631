// The data grid's columns: default columns that follow the fields and keep
// their settings, hidden columns that count but take no room, widths, and
// columns given by code.
#include <gtest/gtest.h>

#include "DBGridFixture.h"

namespace {

// Adds two helpers for reading the grid's columns and the width a column takes from its field.
class ColumnsTest : public DBGridFixture {
 protected:
  // The grid's columns as "FIELD" or "FIELD(hidden)".
  static std::vector<std::string> columns(TCustomDBGrid* g) {
    // Names are taken as the columns store them, so a column given as "code" is listed as "code",
    // not as the field's name.
    std::vector<std::string> out;
    for (Integer i = 0; i < g->Columns()->Count(); ++i) {
      TColumn* c = g->Columns()->Items(i);
      out.push_back(Narrow(c->FieldName()) + (c->Visible() ? "" : "(hidden)"));
    }
    return out;
  }
  // The width a column takes from its field in the grid's font.
  Integer widthFor(TCustomDBGrid* g, Integer displayWidth, const String& title) {
    // Measured on a scratch bitmap in the grid's font: the larger of displayWidth digit widths
    // plus 4 and the title's width plus 4. With a "0" of 7 pixels and "CODE" of 30, a width of 8
    // gives max(60, 34) = 60.
    auto* b = new TBitmap;
    b->SetSize(10, 10);
    b->Canvas()->Font()->Assign(g->Font());
    const Integer w = std::max(displayWidth * b->Canvas()->TextWidth(u"0") + 4, b->Canvas()->TextWidth(title) + 4);
    b->Free();
    return w;
  }
};

TEST_F(ColumnsTest, DefaultColumnsFollowTheVisibleFieldsInOrder) {
  customers(5);
  TDBGrid* g = makeGrid();
  // In csDefault the columns are built from the data set's visible fields.
  EXPECT_EQ(g->Columns()->State(), TDBGridColumnsState::csDefault);
  EXPECT_EQ(columns(g), (std::vector<std::string>{"CODE", "NAME", "QTY", "CHG_USER"}));
  ASSERT_EQ(g->FieldCount(), 4);
  for (Integer i = 0; i < 4; ++i) EXPECT_EQ(g->Fields(i), cds->Fields()->Fields(i));
  // ColCount counts the indicator column besides the data columns.
  EXPECT_EQ(g->ColCount(), 5) << "the indicator and four columns";
  // Hiding a field drops its default column; moving it to index 0 and showing it again puts its
  // column first.
  cds->FieldByName(u"QTY")->SetVisible(false);
  EXPECT_EQ(columns(g), (std::vector<std::string>{"CODE", "NAME", "CHG_USER"}));
  cds->FieldByName(u"QTY")->SetIndex(0);
  cds->FieldByName(u"QTY")->SetVisible(true);
  EXPECT_EQ(columns(g), (std::vector<std::string>{"QTY", "CODE", "NAME", "CHG_USER"}));
}

TEST_F(ColumnsTest, HiddenColumnsCountButTakeNoRoomAndAreNeverDrawnOrCurrent) {
  customers(5);
  TDBGrid* g = makeGrid();
  show(form);
  g->SetFocus();
  // The hidden column stays in Columns and in FieldCount, but ColCount falls from 5 to 4.
  g->Columns()->Items(1)->SetVisible(false);
  g->Columns()->Items(1)->SetWidth(20);
  EXPECT_EQ(g->FieldCount(), 4);
  EXPECT_EQ(g->Fields(1), cds->FieldByName(u"NAME"));
  EXPECT_EQ(g->Columns()->Items(1)->Width(), 20) << "a hidden column's width can be set";
  EXPECT_EQ(g->ColCount(), 4);
  std::vector<Integer> drawn;
  // Records the data column of every cell drawn; column 1 must never appear.
  hooks.draw = [&](const TRect&, Integer DataCol, TColumn*, TGridDrawState) { drawn.push_back(DataCol); };
  g->InvalidateGrid();
  pump();
  EXPECT_FALSE(drawn.empty());
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 1), 0);
  // From CODE at index 0, Right lands on QTY at index 2, passing over the hidden NAME.
  key(VK_RIGHT);
  EXPECT_EQ(g->SelectedField(), cds->FieldByName(u"QTY")) << "Right skips the hidden column";
  EXPECT_EQ(g->SelectedIndex(), 2);
  g->SetSelectedIndex(1);
  EXPECT_EQ(g->SelectedIndex(), 2) << "a hidden column is never current";
}

TEST_F(ColumnsTest, WidthComesFromTheFieldUntilSet) {
  customers(3);
  cds->FieldByName(u"CHG_USER")->SetDisplayLabel(u"Changed by user");
  TDBGrid* g = makeGrid();
  show(form);
  TColumn* code = g->Columns()->Items(0);
  TColumn* user = g->Columns()->Items(3);
  // CODE has a display width of 8; CHG_USER's width of 2 is smaller than its long title, so the
  // title decides.
  EXPECT_EQ(code->Width(), widthFor(g, 8, u"CODE"));
  EXPECT_EQ(user->Width(), widthFor(g, 2, u"Changed by user")) << "at least the title's width + 4";
  EXPECT_EQ(g->ColWidths(1), code->Width());
  // While no width is stored, a new DisplayWidth changes the column's width.
  cds->FieldByName(u"CODE")->SetDisplayWidth(20);
  EXPECT_EQ(code->Width(), widthFor(g, 20, u"CODE"));
  EXPECT_EQ(g->ColWidths(1), code->Width()) << "a changed DisplayWidth shows at the layout change";
  EXPECT_FALSE(code->IsWidthStored());
  // Setting a width stores it, so the later DisplayWidth of 3 no longer affects the column.
  code->SetWidth(77);
  cds->FieldByName(u"CODE")->SetDisplayWidth(3);
  EXPECT_EQ(code->Width(), 77) << "once set, the width is the column's own";
  EXPECT_EQ(g->ColWidths(1), 77);
  EXPECT_TRUE(code->IsWidthStored());
}

TEST_F(ColumnsTest, ColumnsKeepTheirSettingsAcrossAReopenAndGoWithTheirFields) {
  customers(3);
  TDBGrid* g = makeGrid();
  show(form);
  g->Columns()->Items(1)->SetVisible(false);
  g->Columns()->Items(2)->SetWidth(91);
  cds->Close();
  cds->Open();
  EXPECT_EQ(columns(g), (std::vector<std::string>{"CODE", "NAME(hidden)", "QTY", "CHG_USER"}));
  EXPECT_EQ(g->Columns()->Items(2)->Width(), 91);
  EXPECT_EQ(g->Fields(2), cds->FieldByName(u"QTY"));
  // Another set: columns of vanished fields go, new fields get new ones.
  auto* other = new TClientDataSet(form);
  other->FieldDefs()->Add(u"NAME", TFieldType::ftString, 20);
  other->FieldDefs()->Add(u"NOTE", TFieldType::ftString, 30);
  other->CreateDataSet();
  source->SetDataSet(other);
  EXPECT_EQ(columns(g), (std::vector<std::string>{"NAME(hidden)", "NOTE"}));
}

TEST_F(ColumnsTest, ColumnsGivenByCodeStayAsGivenBoundByName) {
  customers(3);
  TDBGrid* g = makeGrid();
  // In csCustomized, Clear leaves no columns; ColCount 2 is the indicator plus one blank column.
  g->Columns()->SetState(TDBGridColumnsState::csCustomized);
  g->Columns()->Clear();
  EXPECT_EQ(g->ColCount(), 2) << "no column: one blank";
  g->Columns()->Add()->SetFieldName(u"QTY");
  // "code" binds to the CODE field although the case differs; MISSING binds to no field, so
  // Fields(2) is nullptr.
  g->Columns()->Add()->SetFieldName(u"code");
  g->Columns()->Add()->SetFieldName(u"MISSING");
  EXPECT_EQ(g->Columns()->State(), TDBGridColumnsState::csCustomized);
  EXPECT_EQ(g->ColCount(), 4);
  EXPECT_EQ(g->Fields(0), cds->FieldByName(u"QTY"));
  EXPECT_EQ(g->Fields(1), cds->FieldByName(u"CODE"));
  EXPECT_EQ(g->Fields(2), nullptr);
  // A closed set leaves the three given columns in place, each without a field.
  cds->Close();
  EXPECT_EQ(g->FieldCount(), 3);
  EXPECT_EQ(g->Fields(0), nullptr) << "no field while the set is closed";
  cds->Open();
  EXPECT_EQ(columns(g), (std::vector<std::string>{"QTY", "code", "MISSING"}));
  EXPECT_EQ(g->Fields(0), cds->FieldByName(u"QTY"));
  // Back in csDefault, the given columns give way to columns built from the fields again.
  g->Columns()->SetState(TDBGridColumnsState::csDefault);
  EXPECT_EQ(columns(g), (std::vector<std::string>{"CODE", "NAME", "QTY", "CHG_USER"}));
}

}  // namespace

namespace {

// Which alignments may follow right-to-left reading: text and memo fields
// may, numbers, dates, times and Booleans keep theirs, and without a field
// anything but centre may.
TEST(FieldAlignmentTest, TextFieldsMayMirrorOthersKeepTheirAlignment) {
  // Each field type, and whether its alignment may follow right-to-left reading.
  struct Case {
    TFieldType type;
    bool mayChange;
  } cases[] = {
      {TFieldType::ftString, true},     {TFieldType::ftWideString, true}, {TFieldType::ftFixedChar, true},
      {TFieldType::ftMemo, true},       {TFieldType::ftWideMemo, true},   {TFieldType::ftInteger, false},
      {TFieldType::ftFloat, false},     {TFieldType::ftBCD, false},       {TFieldType::ftDate, false},
      {TFieldType::ftDateTime, false},  {TFieldType::ftTime, false},      {TFieldType::ftBoolean, false},
  };
  auto* cds = new TClientDataSet(nullptr);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Only the string types get a size (10); the others are added with size 0.
    const bool sized = cases[i].type == TFieldType::ftString || cases[i].type == TFieldType::ftWideString ||
                       cases[i].type == TFieldType::ftFixedChar;
    // Fields are named F0, F1 and so on in case order, so field i matches case i.
    cds->FieldDefs()->Add(u"F" + IntToStr(static_cast<Integer>(i)), cases[i].type, sized ? 10 : 0);
  }
  cds->CreateDataSet();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    TField* f = cds->Fields()->Fields(static_cast<Integer>(i));
    SCOPED_TRACE(Narrow(f->FieldName()));
    // For a field, the answer is the same for left, right and centre alignment.
    for (TAlignment a : {TAlignment::taLeftJustify, TAlignment::taRightJustify, TAlignment::taCenter})
      EXPECT_EQ(OkToChangeFieldAlignment(f, a), cases[i].mayChange);
  }
  // Without a field, left and right alignment may change, but centre may not.
  EXPECT_TRUE(OkToChangeFieldAlignment(nullptr, TAlignment::taLeftJustify));
  EXPECT_TRUE(OkToChangeFieldAlignment(nullptr, TAlignment::taRightJustify));
  EXPECT_FALSE(OkToChangeFieldAlignment(nullptr, TAlignment::taCenter));
  cds->Free();
}

}  // namespace
