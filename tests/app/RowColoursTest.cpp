// The list's row colours, read back from the painted grid: the check marks
// in CHG_USER ("*" red, "#" fuchsia, none black) colour a row's text, the
// selected cell takes the highlight with white text, and the cell handler
// never sees a hidden column.
#include <gtest/gtest.h>

#include <set>

#include "MainWindowFixture.h"
#include "platform/graphics/GdiText.h"

namespace {

using morvektest::MainWindowFixture;
using morvektest::Utf8;

class RowColoursTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // Exact glyph pixels: the font colour itself, not blends.
    SetTextAntialiasing(false);
  }
  void TearDown() override {
    SetTextAntialiasing(true);
    MainWindowFixture::TearDown();
  }

  // The colours of a cell's pixels inside the focus rectangle's line.
  std::set<COLORREF> CellColours(TDBGrid* Grid, Integer Col, Integer Row) {
    const TRect r = Grid->CellRect(Col, Row);
    std::set<COLORREF> colours;
    for (Integer y = r.Top + 1; y < r.Bottom - 1; ++y)
      for (Integer x = r.Left + 1; x < r.Right - 1; ++x) colours.insert(pixel(Grid, x, y));
    return colours;
  }

  // Marks the list's records (by position) in memory, as the check does.
  static void Mark(TClientDataSet* List, Integer RecNo, const String& Mark) {
    List->SetRecNo(RecNo);
    List->Edit();
    List->FieldByName(u"CHG_USER")->SetAsString(Mark);
    List->Post();
  }
};

// Records the cells the grid asks the window to draw, then lets the
// window draw them.
class TDrawSpy : public TObject {
 public:
  explicit TDrawSpy(TFormFerrowick* Form) : form_(Form) {}
  std::vector<String> Columns;
  void Draw(TObject* Sender, const TRect& Rect, Integer DataCol, TColumn* Column, TGridDrawState State) {
    Columns.push_back(Column->FieldName());
    form_->DBGrid1DrawColumnCell(Sender, Rect, DataCol, Column, State);
  }

 private:
  TFormFerrowick* form_;
};

TEST_F(RowColoursTest, MarksColourTheirRowsAndTheSelectedCellIsHighlighted) {
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  TClientDataSet* list = f->CDS_DataMaster;
  Mark(list, 1, u"*");
  Mark(list, 2, u"#");
  Mark(list, 3, u"");
  list->Last();  // the selected cell: C0004's code
  ASSERT_TRUE(f->DBGrid1->Focused());
  f->DBGrid1->InvalidateGrid();
  pump();

  const COLORREF window = ColorToRGB(clWindow), highlight = ColorToRGB(clHighlight);
  const COLORREF red = RGB(255, 0, 0), fuchsia = RGB(255, 0, 255), black = RGB(0, 0, 0), white = RGB(255, 255, 255);
  const struct {
    Integer Row;
    COLORREF Background, Text;
  } cases[] = {
      {1, window, red},
      {2, window, fuchsia},
      {3, window, black},
  };
  for (Integer col : {1, 2, 3}) {  // the code, the name and the short name
    for (const auto& c : cases) {
      SCOPED_TRACE("column " + std::to_string(col) + ", row " + std::to_string(c.Row));
      EXPECT_EQ(CellColours(f->DBGrid1, col, c.Row), (std::set<COLORREF>{c.Background, c.Text}));
    }
  }
  // Row 4 unmarked: its selected code cell in the highlight, its other cells black on white.
  EXPECT_EQ(CellColours(f->DBGrid1, 1, 4), (std::set<COLORREF>{highlight, white}));
  EXPECT_EQ(CellColours(f->DBGrid1, 2, 4), (std::set<COLORREF>{window, black}));

  // A mark on the selected row: the selected cell stays white on the highlight.
  Mark(list, 4, u"*");
  f->DBGrid1->InvalidateGrid();
  EXPECT_EQ(CellColours(f->DBGrid1, 1, 4), (std::set<COLORREF>{highlight, white}));
  EXPECT_EQ(CellColours(f->DBGrid1, 2, 4), (std::set<COLORREF>{window, red}));
}

TEST_F(RowColoursTest, HiddenColumnsAreNeverDrawn) {
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  TDrawSpy spy(f);
  f->DBGrid1->OnDrawColumnCell = TDrawColumnCellEvent(&spy, &TDrawSpy::Draw);
  f->DBGrid1->SetLeftCol(f->DBGrid1->ColCount() - 1);  // scrolled to the last shown column
  f->DBGrid1->InvalidateGrid();
  pump();
  f->DBGrid1->SetLeftCol(1);
  f->DBGrid1->InvalidateGrid();
  pump();
  ASSERT_FALSE(spy.Columns.empty());
  const std::set<String> drawn(spy.Columns.begin(), spy.Columns.end());
  for (const char16_t* audit :
       {u"CHG_DATETIME", u"CHG_USER", u"CHG_HOST", u"CR_DATETIME", u"CR_USER", u"CR_HOST", u"WUID"})
    EXPECT_EQ(drawn.count(audit), 0u) << Utf8(audit);
  EXPECT_EQ(drawn.count(u"CORP_ID"), 1u);
  EXPECT_EQ(drawn.count(u"CLOSEACC_DAY"), 1u) << "the last shown column";
}

}  // namespace
