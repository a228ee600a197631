// The grid as the tool's search dialog uses it: placed by a layout with the
// dialog's settings, bound to a client data set with Chinese titles, its
// columns sized and titled through Columns[i], every row selected and read
// back through GotoBookmark, the selection cleared, and rebinding.
#include <gtest/gtest.h>

#include <functional>

#include "QxGridTestSupport.h"
#include "platform/core/Layout.h"
#include "platform/core/TypInfo.h"

namespace {

using QO = TqxDBGridOption;

// The layout text fills this form by name: DS and DBGrid1 receive the created components, and the
// On... entries point at these handlers, each of which only counts or records its call.
class TSearchForm : public TForm {
  DECLARE_CLASS(TSearchForm, TForm)
 public:
  explicit TSearchForm(TComponent* o) : TForm(o) {}
  TDataSource* DS = nullptr;
  TqxDBGrid* DBGrid1 = nullptr;
  Integer KeyDowns = 0, MouseDowns = 0, DblClicks = 0;
  void DBGrid1KeyDown(TObject*, Word&, TShiftState) { ++KeyDowns; }
  void DBGrid1MouseDown(TObject*, TMouseButton, TShiftState, Integer, Integer) { ++MouseDowns; }
  void DBGrid1DblClick(TObject*) { ++DblClicks; }
  // Each title button click adds one entry, in order, so a drag that also fired a click would show
  // up as a second entry.
  std::vector<String> Titles;
  void DBGrid1TitleButtonClick(TObject*, String AFieldName) { Titles.push_back(AFieldName); }
};

// The names published here are the ones kSearchLayout uses for its objects and its event handlers.
void PublishSearchForm(TClassInfo& ci) {
  TClassBuilder<TSearchForm> b(ci);
  b.Field(u"DS", &TSearchForm::DS);
  b.Field(u"DBGrid1", &TSearchForm::DBGrid1);
  b.Method(u"DBGrid1KeyDown", &TSearchForm::DBGrid1KeyDown);
  b.Method(u"DBGrid1MouseDown", &TSearchForm::DBGrid1MouseDown);
  b.Method(u"DBGrid1DblClick", &TSearchForm::DBGrid1DblClick);
  b.Method(u"DBGrid1TitleButtonClick", &TSearchForm::DBGrid1TitleButtonClick);
}

IMPLEMENT_CLASS_WITH(TSearchForm, TForm, PublishSearchForm)

const char kSearchLayout[] = R"(object SearchForm: TSearchForm
  ClientWidth = 620
  ClientHeight = 360
  Caption = '資料查詢擷取'
  object DS: TDataSource
  end
  object DBGrid1: TqxDBGrid
    Left = 0
    Top = 0
    Width = 620
    Height = 360
    Align = alClient
    DataSource = DS
    Options = [dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect, dgConfirmDelete, dgCancelOnExit, dgWordWrap, dgMultiSelect]
    ReadOnly = True
    TitleButtons = True
    PaintOptions.AlternatingRowColor = 15790320
    PaintOptions.BackgroundDrawStyle = bdsStretch
    PaintOptions.BackgroundOptions = [coFillDataCells, coBlendActiveRecord, coBlendAlternatingRow]
    OnKeyDown = DBGrid1KeyDown
    OnMouseDown = DBGrid1MouseDown
    OnDblClick = DBGrid1DblClick
    OnTitleButtonClick = DBGrid1TitleButtonClick
  end
end
)";

class QxSearchGrid : public QxGridFixture {
 protected:
  // The class is registered before reading because the layout names TSearchForm; Application owns
  // the form, and each test frees it at the end.
  TSearchForm* load() {
    RegisterClass(TSearchForm::StaticClass());
    auto* f = new TSearchForm(Application);
    ReadLayout(f, kSearchLayout, u"SearchForm.layout");
    return f;
  }
  // A background picture: vertical bands of four colours.
  static TPicture* bands(TComponent*) {
    // The bitmap is 80 by 40 pixels in four 20-pixel bands; for example, i = 2 fills x 40 to 60
    // with lime.
    auto* bmp = new TBitmap;
    bmp->SetSize(80, 40);
    const TColor colours[] = {clYellow, clAqua, clLime, clFuchsia};
    for (Integer i = 0; i < 4; ++i) {
      bmp->Canvas()->Brush()->SetColor(colours[i]);
      bmp->Canvas()->FillRect(TRect{i * 20, 0, (i + 1) * 20, 40});
    }
    auto* p = Create<TPicture>();
    // The bitmap is deleted right after Assign while the picture is returned; the caller frees the
    // picture once the grid has been given it.
    p->Assign(bmp);
    delete bmp;
    return p;
  }
};

TEST_F(QxSearchGrid, TheSearchDialogsRoundTrip) {
  TSearchForm* f = load();
  TqxDBGrid* g = f->DBGrid1;
  TPicture* picture = bands(f);
  g->PaintOptions()->SetBackgroundBitmap(picture);
  picture->Free();
  customers(40);
  f->DS->SetDataSet(cds);
  f->Show();
  pump();

  // customers() gives five fields; Columns(1) is CORP_NAME, as the later checks on that field
  // show.
  ASSERT_EQ(g->FieldCount(), 5);
  EXPECT_EQ(g->Columns(1)->DisplayLabel(), u"客戶名稱");
  // Each width becomes the integer third of width + 1: 40 gives 13 and 41 gives 14.
  for (Integer i = 0; i < g->FieldCount(); ++i)
    g->Columns(i)->SetDisplayWidth((g->Columns(i)->DisplayWidth() + 1) / 3);
  EXPECT_EQ(cds->FieldByName(u"CORP_NAME")->DisplayWidth(), (40 + 1) / 3) << "written through to the field";
  g->Columns(1)->SetDisplayLabel(u"名稱");
  EXPECT_EQ(cds->FieldByName(u"CORP_NAME")->DisplayLabel(), u"名稱");
  EXPECT_EQ(g->Columns(1)->DisplayLabel(), u"名稱");
  // A width set in pixels goes to the field in characters, and the column
  // comes back to whole characters of it.
  const Integer chars = cds->FieldByName(u"CORP_NAME")->DisplayWidth();
  // ColWidths counts the indicator as column 0, so index 2 is CORP_NAME; the result may land up to
  // 8 pixels from 90 because it comes back in whole characters.
  g->SetColWidths(2, 90);
  EXPECT_NEAR(g->ColWidths(2), 90, 8);
  EXPECT_NE(cds->FieldByName(u"CORP_NAME")->DisplayWidth(), chars);
  EXPECT_EQ(g->Columns(9)->DisplayWidth(), 0) << "a column past the fields is the dummy";

  // Moving off the first record makes it visible whether SelectAll returns to the current record.
  cds->MoveBy(5);
  const String current = code();
  g->SelectAll();
  ASSERT_EQ(g->SelectedList()->Count(), 40);
  EXPECT_EQ(code(), current) << "SelectAll puts the cursor back";
  std::vector<String> read;
  // Each entry is read by moving the cursor to it; C0001 first, C0040 last and a sorted order mean
  // the list follows record order.
  for (Integer i = 0; i < g->SelectedList()->Count(); ++i) {
    cds->GotoBookmark(g->SelectedList()->Items(i));
    read.push_back(code());
  }
  EXPECT_EQ(read.front(), u"C0001");
  EXPECT_EQ(read.back(), u"C0040");
  EXPECT_TRUE(std::is_sorted(read.begin(), read.end()));
  pump();
  // A selected row other than the current one shows highlighted.
  const TPoint p = centre(g, 2, 1);
  EXPECT_EQ(pixel(g, p.X, p.Y), ColorToRGB(clHighlight));

  g->UnselectAll();
  EXPECT_EQ(g->SelectedList()->Count(), 0);

  g->SelectAll();
  ASSERT_EQ(g->SelectedList()->Count(), 40);
  // This second set has one four-character string field and one record, and serves as the set to
  // rebind to.
  auto* other = new TClientDataSet(f);
  other->FieldDefs()->Add(u"X", TFieldType::ftString, 4);
  other->CreateDataSet();
  other->AppendRecord({Variant(u"x")});
  f->DS->SetDataSet(other);
  EXPECT_EQ(g->SelectedList()->Count(), 0) << "rebinding clears the selection";
  // The grid goes back on cds with everything selected again, and then gets a new data source
  // instead of DS getting a new set.
  f->DS->SetDataSet(cds);
  g->SelectAll();
  auto* source2 = new TDataSource(f);
  source2->SetDataSet(other);
  g->SetDataSource(source2);
  EXPECT_EQ(g->SelectedList()->Count(), 0) << "so does a new data source";
  f->Free();
}

TEST_F(QxSearchGrid, KeysAndClicksReachTheDialogsHandlers) {
  TSearchForm* f = load();
  customers(10);
  f->DS->SetDataSet(cds);
  f->Show();
  pump();
  TqxDBGrid* g = f->DBGrid1;
  // The click on column 1, data row 1 focuses the grid and counts one MouseDown; Down then reaches
  // C0002, so the click left the cursor on C0001.
  clickAt(g, centre(g, 1, 1));
  EXPECT_EQ(f->MouseDowns, 1);
  EXPECT_TRUE(g->Focused());
  key(VK_DOWN);
  EXPECT_EQ(f->KeyDowns, 1);
  EXPECT_EQ(code(), u"C0002");
  doubleClick(g, centre(g, 1, 2));
  EXPECT_EQ(f->DblClicks, 1);
  // With the layout's ReadOnly and dgRowSelect, a typed letter must not open the editor.
  type(u"a");
  EXPECT_FALSE(g->EditorMode());
  f->Free();
}

// What the operator does with the candidates: keys, the wheel and the bar
// move the record (never appending), clicks and Space pick records, a
// title click reports its field once.
TEST_F(QxSearchGrid, TheOperatorMovesPicksAndSortsTheCandidates) {
  TSearchForm* f = load();
  customers(60);
  f->DS->SetDataSet(cds);
  f->Show();
  pump();
  TqxDBGrid* g = f->DBGrid1;
  clickAt(g, centre(g, 2, 1));
  ASSERT_TRUE(g->Focused());
  const Integer page = g->VisibleRowCount();
  struct Step {
    const char* Name;
    std::function<void()> Do;
    Integer RecNo;
  };
  // The steps run in order on one cursor, each expectation starting from the previous one: Down
  // from 1 gives 2, PgDn gives 2 + page, and PgUp returns to 2.
  const Step steps[] = {
      {"Down", [&] { key(VK_DOWN); }, 2},
      {"PgDn", [&] { key(VK_NEXT); }, 2 + page},
      {"PgUp", [&] { key(VK_PRIOR); }, 2},
      {"Up", [&] { key(VK_UP); }, 1},
      {"End", [&] { key(VK_END); }, 60},
      {"Down on the last appends nothing", [&] { key(VK_DOWN); }, 60},
      {"Home", [&] { key(VK_HOME); }, 1},
      {"Ctrl+End", [&] { key(VK_END, {ssCtrl}); }, 60},
      {"Ctrl+Home", [&] { key(VK_HOME, {ssCtrl}); }, 1},
      {"the wheel", [&] { wheel(g, -3); }, 4},
      {"the bar", [&] { SendMessage(g->Handle(), WM_VSCROLL, SB_LINEDOWN, 0); }, 5},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Name);
    s.Do();
    EXPECT_EQ(cds->RecNo(), s.RecNo);
    // The count stays 60 after every step, so neither Down on the last record, the wheel nor the
    // bar appended.
    EXPECT_EQ(cds->RecordCount(), 60);
  }
  f->KeyDowns = 0;
  key(VK_RETURN);
  EXPECT_EQ(f->KeyDowns, 1);

  f->MouseDowns = 0;
  cds->First();
  // After First, data row 2 holds record 2: Ctrl adds it, Shift on row 4 adds only that record,
  // Space drops the current one, and Ctrl on row 2 then removes the last remaining entry.
  clickAt(g, centre(g, 2, 2), {ssCtrl});
  clickAt(g, centre(g, 2, 4), {ssShift});
  EXPECT_EQ(f->MouseDowns, 2);
  EXPECT_EQ(g->SelectedList()->Count(), 2) << "Shift picks one record without msoShiftSelect";
  key(VK_SPACE);
  EXPECT_EQ(g->SelectedList()->Count(), 1);
  clickAt(g, centre(g, 2, 2), {ssCtrl});
  EXPECT_EQ(g->SelectedList()->Count(), 0);

  advance(1000);
  // Data row 0 is the title row; with TitleButtons on, a click there reports CORP_NAME once.
  clickAt(g, centre(g, 2, 0));
  ASSERT_EQ(f->Titles.size(), 1u);
  EXPECT_EQ(f->Titles[0], u"CORP_NAME");

  // A title dragged onto the next one moves its column and reports no
  // click; a border dragged wider writes the field's width back.
  advance(1000);
  const TPoint title = centre(g, 2, 0);
  // The moves and the release are queued with whenIdle before mouseDown is called, so they arrive
  // while the press is being handled.
  whenIdle({[&] { mouseMove(g, {title.X + 10, title.Y}); }, [&] { mouseMove(g, centre(g, 3, 0)); },
            [&] { mouseUp(g, centre(g, 3, 0)); }});
  mouseDown(g, title);
  EXPECT_EQ(f->Titles.size(), 1u);
  EXPECT_EQ(g->FieldName(3), u"CORP_NAME");
  advance(1000);
  TField* city = cds->FieldByName(u"CITY");
  // Moving CORP_NAME to column 3 left CITY in column 2.
  ASSERT_EQ(g->FieldName(2), u"CITY");
  const Integer chars = city->DisplayWidth();
  const TRect border = g->CellRect(2, 0);
  // The drag grabs CITY's title border 4 pixels below its top and pulls it 50 pixels to the right.
  drag(g, {border.Right, border.Top + 4}, {border.Right + 50, border.Top + 4});
  EXPECT_GT(city->DisplayWidth(), chars);
  f->Free();
}

TEST_F(QxSearchGrid, TheLookShowsTheBlendedPictureAndTheAlternatingRows) {
  TSearchForm* f = load();
  TPicture* picture = bands(f);
  f->DBGrid1->PaintOptions()->SetBackgroundBitmap(picture);
  picture->Free();
  customers(20);
  f->DS->SetDataSet(cds);
  f->Show();
  pump();
  TqxDBGrid* g = f->DBGrid1;
  // Data rows 1 and 2 (the second alternates) show the picture: blended
  // differently, so the same spot of the picture differs between them.
  const TPoint a = centre(g, 1, 2), b = centre(g, 1, 3);
  // Both rows are sampled in the same column; a colour other than clWindow shows that the picture
  // is painted at all.
  const COLORREF even = pixel(g, a.X, a.Y), odd = pixel(g, b.X, b.Y);
  EXPECT_NE(even, ColorToRGB(clWindow));
  EXPECT_NE(odd, even);
  f->Free();
}

}  // namespace
