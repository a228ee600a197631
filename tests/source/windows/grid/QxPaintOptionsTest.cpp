// The grid's paint options on a framework draw grid: which blend bitmaps
// InitBlendBitmaps builds per option set and draw style, pictures without
// size, the lazy rebuild flag, the palette display, and the options read
// from a grid's layout.
#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

#include "platform/core/Layout.h"
#include "platform/core/Streams.h"
#include "platform/core/TypInfo.h"
#include "platform/grids/Grids.h"
#include "source/windows/grid/QxGrid.h"
#include "source/windows/grid/qxbitmap.h"
#include "source/windows/grid/qxpaintoptions.h"
#include "tests/support_ui/UiFixture.h"

namespace {

using O = TqxBackgroundOption;

// A picture of four quadrants: red, green, blue and grey, W x H.
TqxBitmap* Quadrants(Integer w, Integer h) {
  // The caller owns the returned bitmap. With w = 40 and h = 30 the split falls at x = 20 and y =
  // 15, so red is top left, lime top right, blue bottom left and grey bottom right; the later
  // tests probe pixels against exactly these quadrants.
  auto* b = Create<TqxBitmap>();
  b->LoadBlank(w, h);
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x) {
      // w / 2 rounds down, so an odd width gives the extra column to the right half: with w = 5,
      // columns 0 to 1 are left and 2 to 4 are right.
      const bool right = x >= w / 2, bottom = y >= h / 2;
      b->Pixels[y][x] = qxColor(!bottom ? (right ? clLime : clRed) : (right ? clGray : clBlue));
    }
  return b;
}

// A draw grid publishing its paint options, as the data-aware grid will.
class TPaintedGrid : public TDrawGrid {
  // The grid makes its own Paint bitmap and hands it, with itself, to the options, so the options
  // draw into a bitmap the test can read back pixel by pixel.
  DECLARE_CLASS(TPaintedGrid, TDrawGrid)
 public:
  explicit TPaintedGrid(TComponent* AOwner) : TDrawGrid(AOwner) {
    Paint = Create<TBitmap>();
    Options = new TqxGridPaintOptions(this, Paint);
  }
  ~TPaintedGrid() override {
    // The options are deleted before Paint is freed, so the bitmap they were given outlives them.
    delete Options;
    Paint->Free();
  }
  TqxGridPaintOptions* PaintOptions() const { return Options; }
  // The setter keeps the existing options object; layout lines such as
  // PaintOptions.BackgroundDrawStyle reach the options through the getter and set their
  // sub-properties on it.
  void SetPaintOptions(TqxGridPaintOptions*) {}
  TBitmap* Paint;
  TqxGridPaintOptions* Options;
};
// Publishing PaintOptions is what lets ReadLayout resolve the dotted PaintOptions lines in the
// layout test at the end of this file.
void PublishPaintedGrid(TClassInfo& ci) {
  TClassBuilder<TPaintedGrid> b(ci);
  b.Property(u"PaintOptions", &TPaintedGrid::PaintOptions, &TPaintedGrid::SetPaintOptions);
}
IMPLEMENT_CLASS_WITH(TPaintedGrid, TDrawGrid, PublishPaintedGrid)

class TGridForm : public TForm {
  DECLARE_CLASS(TGridForm, TForm)
 public:
  explicit TGridForm(TComponent* AOwner) : TForm(AOwner) {}
  TGridForm(TComponent* AOwner, Integer Dummy) : TForm(AOwner, Dummy) {}
  TPaintedGrid* Grid1 = nullptr;
};
// Grid1 is published as a field so that reading a layout can store the grid it creates there; the
// layout test asserts that it is not null.
void PublishGridForm(TClassInfo& ci) {
  TClassBuilder<TGridForm> b(ci);
  b.Field(u"Grid1", &TGridForm::Grid1);
}
IMPLEMENT_CLASS_WITH(TGridForm, TForm, PublishGridForm)

class QxPaintOptions : public UiFixture {
 protected:
  // The sizes here are the ones the tests check: a 200 x 120 grid makes a 200 x 120 Paint bitmap,
  // and a title row 20 high makes a Row1Bitmap 20 high. The picture is a 40 x 30 set of quadrants.
  void SetUp() override {
    UiFixture::SetUp();
    RegisterGridClasses();
    RegisterQxGridClasses();
    form = newForm(300, 200);
    // The form is the grid's owner, so the grid goes with the form when the base fixture tears
    // down, and only the picture needs freeing here.
    grid = new TPaintedGrid(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 200, 120);
    grid->SetRowHeights(0, 20);
    options = grid->Options;
    picture = Quadrants(40, 30);
  }
  void TearDown() override {
    picture->Free();
    UiFixture::TearDown();
  }
  void SetPicture(TGraphic* g) {
    // The temporary TPicture is freed as soon as it has been handed to SetBackgroundBitmap; tests
    // then read the picture back through BackgroundBitmap(), never through this object.
    auto* p = Create<TPicture>();
    p->SetGraphic(g);
    options->SetBackgroundBitmap(p);
    p->Free();
  }
  // ColorToRGB turns the canvas colour into a plain 0xBBGGRR value, so white compares as 0xFFFFFF.
  COLORREF PaintPixel(Integer x, Integer y) { return ColorToRGB(grid->Paint->Canvas()->Pixels(x, y)); }
  // Lists the blend bitmaps that exist, in a fixed order and each followed by a space, so a whole
  // set can be compared as one string and an empty string means none.
  std::string Built() {
    std::string s;
    if (options->OrigBitmap) s += "orig ";
    if (options->ActiveRecordBitmap) s += "active ";
    if (options->AlternatingColorBitmap) s += "alternating ";
    if (options->Row1Bitmap) s += "row1 ";
    if (options->Column1Bitmap) s += "column1 ";
    return s;
  }
  TForm* form = nullptr;
  TPaintedGrid* grid = nullptr;
  TqxGridPaintOptions* options = nullptr;
  TqxBitmap* picture = nullptr;
};

}  // namespace

TEST_F(QxPaintOptions, StartsWithTheDeclaredDefaults) {
  EXPECT_EQ(options->Grid, grid);
  EXPECT_EQ(options->BackgroundDrawStyle(), TqxBackgroundDrawStyle::bdsTile);
  EXPECT_EQ(options->AlternatingRowRegions().Count(), 3);
  EXPECT_TRUE(options->FastRecordScrolling());
  EXPECT_EQ(options->AlternatingRowColor(), clNone);
  EXPECT_EQ(options->ActiveRecordColor(), clNone);
  EXPECT_TRUE(options->BackgroundOptions().Empty());
  EXPECT_EQ(options->Canvas(), grid->Paint->Canvas());
  EXPECT_FALSE(options->HaveBackgroundForDataCells());
  EXPECT_FALSE(options->HasPicture());
  // The published default of 7 is the bit pattern of a three-member set, which matches the Count()
  // of 3 above.
  EXPECT_EQ(GetPropInfo(TqxGridPaintOptions::StaticClass(), u"AlternatingRowRegions")->Default, 7);
  EXPECT_EQ(GetPropInfo(TqxGridPaintOptions::StaticClass(), u"AlternatingRowColor")->Default, clNone);
}

// Every blend option and an active colour are set, but with no picture only Paint is sized to the
// grid's 200 x 120 and filled white. No blend is built, the flag is cleared, and coFillDataCells
// alone does not count as a background.
TEST_F(QxPaintOptions, WithoutAPictureOnlyTheWhitePaintBitmapIsMade) {
  options->SetBackgroundOptions({O::coFillDataCells, O::coBlendFixedRow, O::coBlendFixedColumn,
                                 O::coBlendActiveRecord, O::coBlendAlternatingRow});
  options->SetActiveRecordColor(clYellow);
  options->InitBlendBitmaps(false);
  EXPECT_EQ(grid->Paint->Width(), 200);
  EXPECT_EQ(grid->Paint->Height(), 120);
  EXPECT_EQ(PaintPixel(150, 100), 0xFFFFFFu);
  EXPECT_EQ(Built(), "");
  EXPECT_FALSE(options->InitBlendBitmapsFlag);
  EXPECT_FALSE(options->HaveBackgroundForDataCells());
}

// The bitmap keeps its width of 40 while its height of 0 makes HasPicture false, so it is treated
// like no picture at all.
TEST_F(QxPaintOptions, APictureWithoutHeightCountsAsNone) {
  auto* flat = Create<TBitmap>();
  flat->SetSize(40, 0);
  SetPicture(flat);
  flat->Free();
  EXPECT_EQ(options->BackgroundBitmap()->Width(), 40);
  EXPECT_FALSE(options->HasPicture());
  options->SetBackgroundOptions({O::coFillDataCells});
  options->InitBlendBitmaps(true);  // tiled by a height of 0: nothing divides by it
  EXPECT_EQ(Built(), "");
  EXPECT_EQ(PaintPixel(10, 10), 0xFFFFFFu);
}

// Row1Color and Column1Color are both black here. The table shows that OrigBitmap exists whenever
// there is a picture. The active blend needs its option and a colour other than clNone. The
// alternating blend needs its option, a colour and a non-empty region set, and arrFixedColumns
// alone is enough. The row1 and column1 blends need only their options.
TEST_F(QxPaintOptions, EachOptionBuildsItsBlendOnlyWithItsColourAndThePicture) {
  SetPicture(picture);
  options->Row1Color = clBlack;
  options->Column1Color = clBlack;
  struct Case {
    TqxBackgroundOptions Options;
    TColor Active, Alternating;
    TqxAlternatingRowRegions Regions;
    std::string Built;
  } cases[] = {
      {{}, clNone, clNone, {TqxAlternatingRowRegion::arrDataColumns}, "orig "},
      {{O::coFillDataCells}, clYellow, clAqua, {TqxAlternatingRowRegion::arrDataColumns}, "orig "},
      {{O::coBlendActiveRecord}, clNone, clAqua, {TqxAlternatingRowRegion::arrDataColumns}, "orig "},
      {{O::coBlendActiveRecord}, clYellow, clNone, {TqxAlternatingRowRegion::arrDataColumns}, "orig active "},
      {{O::coBlendAlternatingRow}, clYellow, clAqua, {}, "orig "},
      {{O::coBlendAlternatingRow}, clYellow, clAqua, {TqxAlternatingRowRegion::arrFixedColumns}, "orig alternating "},
      {{O::coBlendFixedRow, O::coBlendFixedColumn}, clNone, clNone, {}, "orig row1 column1 "},
      {{O::coFillDataCells, O::coBlendFixedRow, O::coBlendFixedColumn, O::coBlendActiveRecord,
        O::coBlendAlternatingRow},
       clYellow, TColor(0x80FFFF), {TqxAlternatingRowRegion::arrDataColumns}, "orig active alternating row1 column1 "},
  };
  for (const Case& c : cases) {
    options->SetBackgroundOptions(c.Options);
    options->SetActiveRecordColor(c.Active);
    options->SetAlternatingRowColor(c.Alternating);
    options->SetAlternatingRowRegions(c.Regions);
    options->InitBlendBitmaps(true);
    // The option and region sets are streamed as integers so that a failure names its case.
    EXPECT_EQ(Built(), c.Built) << c.Options.ToInt() << " " << c.Regions.ToInt();
    // Once a picture is set, HaveBackgroundForDataCells follows the coFillDataCells option alone,
    // whatever the colours.
    EXPECT_EQ(options->HaveBackgroundForDataCells(), c.Options.Contains(O::coFillDataCells));
  }
  // The sizes the painters copy from, and the tints.
  ASSERT_NE(options->Row1Bitmap, nullptr);
  // After the loop the last case's bitmaps remain. Row1Bitmap is the grid's width of 200 by the
  // title row's height of 20, and the active blend covers the full 120 of height.
  EXPECT_EQ(options->Row1Bitmap->Width(), 200);
  EXPECT_EQ(options->Row1Bitmap->Height(), 20);
  EXPECT_EQ(options->ActiveRecordBitmap->Height(), 120);
  // Yellow keeps red and green almost as they are and takes 128 off blue.
  const TqxColor paint = qxColor(grid->Paint->Canvas()->Pixels(10, 25));  // blue quadrant
  const TqxColor active = options->ActiveRecordBitmap->Pixels[25][10];
  // The blue quadrant has no red, so the yellow tint leaves r at 0 and lowers b by exactly 128.
  EXPECT_EQ(active.b, paint.b - 128);
  EXPECT_EQ(active.r, 0);
  // The fixed columns are tinted only while the grid has a fixed colour.
  EXPECT_NE(qxColorToColor(options->Column1Bitmap->Pixels[25][10]), qxColorToColor(paint));
  // With the grid's fixed colour at clNone, a rebuild copies the column1 blend from the background
  // untinted.
  grid->SetFixedColor(clNone);
  options->InitBlendBitmaps(true);
  EXPECT_EQ(qxColorToColor(options->Column1Bitmap->Pixels[25][10]), qxColorToColor(paint));
  // Taking the picture away frees every blend.
  SetPicture(nullptr);
  options->InitBlendBitmaps(false);
  EXPECT_EQ(Built(), "");
}

// Probes for each style on the 200 x 120 Paint. Tile repeats 40 x 30: 45 mod 40 = 5 is red, 185
// mod 40 = 25 is lime, and (199, 119) maps to (39, 29), which is grey. Stretch scales by 5 across
// and 4 down, so (120, 50) maps to (24, 12.5), which is lime. TopLeft leaves x = 45 white. Center
// offsets by ((200 - 40) / 2, (120 - 30) / 2) = (80, 45), so (80, 45) is the picture's red corner,
// (119, 74) its grey corner and (75, 40) lies outside, in white.
TEST_F(QxPaintOptions, DrawStylesPlaceThePicture) {
  SetPicture(picture);
  struct Case {
    TqxBackgroundDrawStyle Style;
    TPoint Probe;
    TColor Expected;
  } cases[] = {
      {TqxBackgroundDrawStyle::bdsTile, {45, 5}, clRed},       {TqxBackgroundDrawStyle::bdsTile, {199, 119}, clGray},
      {TqxBackgroundDrawStyle::bdsTile, {185, 5}, clLime},     {TqxBackgroundDrawStyle::bdsStretch, {5, 5}, clRed},
      {TqxBackgroundDrawStyle::bdsStretch, {190, 110}, clGray}, {TqxBackgroundDrawStyle::bdsStretch, {120, 50}, clLime},
      {TqxBackgroundDrawStyle::bdsTopLeft, {5, 5}, clRed},     {TqxBackgroundDrawStyle::bdsTopLeft, {45, 5}, clWhite},
      {TqxBackgroundDrawStyle::bdsCenter, {80, 45}, clRed},    {TqxBackgroundDrawStyle::bdsCenter, {119, 74}, clGray},
      {TqxBackgroundDrawStyle::bdsCenter, {75, 40}, clWhite},
  };
  for (const Case& c : cases) {
    options->SetBackgroundDrawStyle(c.Style);
    options->InitBlendBitmaps(true);
    EXPECT_EQ(PaintPixel(c.Probe.X, c.Probe.Y), ColorToRGB(c.Expected))
        << static_cast<int>(c.Style) << " at " << c.Probe.X << "," << c.Probe.Y;
  }
}

// The form is shown so the grid has a window whose update region GetUpdateRect can read. Before
// each case the loop pumps messages to clear any pending paint and resets the flag. The cases run
// in order, so "same draw style" sets bdsCenter again and raises no flag. Changing the regions
// repaints without a rebuild, and neither fast scrolling nor resizing the stored bitmap in place
// does either.
TEST_F(QxPaintOptions, SettersFlagTheRebuildAndRegionsOnlyRepaint) {
  show(form);
  struct Case {
    const char* Setter;
    std::function<void()> Change;
    bool Flag;
  } cases[] = {
      {"picture", [&] { SetPicture(picture); }, true},
      {"draw style", [&] { options->SetBackgroundDrawStyle(TqxBackgroundDrawStyle::bdsCenter); }, true},
      {"same draw style", [&] { options->SetBackgroundDrawStyle(TqxBackgroundDrawStyle::bdsCenter); }, false},
      {"alternating colour", [&] { options->SetAlternatingRowColor(clAqua); }, true},
      {"active colour", [&] { options->SetActiveRecordColor(clAqua); }, true},
      {"options", [&] { options->SetBackgroundOptions({O::coBlendFixedRow}); }, true},
      {"regions", [&] { options->SetAlternatingRowRegions({}); }, false},
      {"fast scrolling", [&] { options->SetFastRecordScrolling(false); }, false},
      {"picture edited in place", [&] { options->BackgroundBitmap()->Bitmap()->SetSize(5, 5); }, false},
  };
  for (const Case& c : cases) {
    pump();
    options->InitBlendBitmapsFlag = false;
    c.Change();
    EXPECT_EQ(options->InitBlendBitmapsFlag, c.Flag) << c.Setter;
    RECT update{};
    // FALSE only queries the region and does not erase it, leaving the invalidation as the setter
    // left it.
    const bool repaint = GetUpdateRect(grid->Handle(), &update, FALSE);
    const bool expected = c.Flag || std::string(c.Setter) == "regions";
    EXPECT_EQ(repaint, expected) << c.Setter;
  }
}

// Owned by the form rather than a grid, the options keep every value they are given and never
// raise the flag. InitBlendBitmaps still clears a flag set by hand, yet it leaves the 3 x 3 Paint
// unresized because there is no grid to size it from.
TEST_F(QxPaintOptions, WithoutAGridSettersOnlyStore) {
  auto* paint = Create<TBitmap>();
  paint->SetSize(3, 3);
  auto* loose = new TqxGridPaintOptions(form, paint);
  EXPECT_EQ(loose->Grid, nullptr);
  loose->SetActiveRecordColor(clRed);
  loose->SetBackgroundOptions({O::coFillDataCells});
  EXPECT_EQ(loose->ActiveRecordColor(), clRed);
  EXPECT_FALSE(loose->InitBlendBitmapsFlag);
  loose->InitBlendBitmapsFlag = true;
  loose->InitBlendBitmaps(false);
  EXPECT_FALSE(loose->InitBlendBitmapsFlag);
  EXPECT_EQ(paint->Width(), 3);
  delete loose;
  paint->Free();
}

// The blends are built first at the normal depth. Under the 8-bit depth set by the guard, the
// rebuild draws only the new top-left background, which is white at (45, 5). It keeps OrigBitmap
// and Row1Bitmap as they were, even though coBlendFixedRow was dropped, and it builds no active
// blend even though one was asked for.
TEST_F(QxPaintOptions, APaletteDisplayStopsAfterTheBackground) {
  SetPicture(picture);
  options->SetBackgroundOptions({O::coFillDataCells, O::coBlendFixedRow});
  options->InitBlendBitmaps(true);
  TBitmap* orig = options->OrigBitmap;
  ASSERT_NE(orig, nullptr);
  TDisplayDepthGuard depth(8);
  options->SetBackgroundDrawStyle(TqxBackgroundDrawStyle::bdsTopLeft);
  options->SetBackgroundOptions({O::coBlendActiveRecord});
  options->SetActiveRecordColor(clYellow);
  options->InitBlendBitmaps(false);
  EXPECT_FALSE(options->InitBlendBitmapsFlag);
  EXPECT_EQ(PaintPixel(45, 5), 0xFFFFFFu);  // the new background is drawn
  EXPECT_EQ(options->OrigBitmap, orig);     // the blends are left as they were
  EXPECT_NE(options->Row1Bitmap, nullptr);
  EXPECT_EQ(options->ActiveRecordBitmap, nullptr);
}

TEST_F(QxPaintOptions, AGridLayoutSetsTheOptionsAndALibraryBitmapPicture) {
  RegisterClasses({TPaintedGrid::StaticClass(), TGridForm::StaticClass()});
  // The picture as the layout writer stores it: the class name, then a BMP.
  TMemoryStream data;
  // The length byte 9 matches the nine characters of "TqxBitmap"; the 40 x 30 picture's saved
  // bytes follow it.
  const Byte nameLength = 9;
  data.WriteBuffer(&nameLength, 1);
  data.WriteBuffer("TqxBitmap", 9);
  picture->SaveToStream(&data);
  // Each byte is written as two uppercase hex digits, the form the braces of a Data line in the
  // layout text hold.
  std::ostringstream hex;
  for (Int64 i = 0; i < data.Size(); ++i)
    hex << std::uppercase << std::hex << std::setw(2) << std::setfill('0')
        << static_cast<int>(static_cast<const Byte*>(data.Memory())[i]);
  const std::string text = "object GridForm: TGridForm\n"
                           "  object Grid1: TPaintedGrid\n"
                           "    Width = 200\n"
                           "    Height = 120\n"
                           "    PaintOptions.BackgroundBitmap.Data = {" + hex.str() + "}\n"
                           "    PaintOptions.BackgroundDrawStyle = bdsStretch\n"
                           "    PaintOptions.AlternatingRowColor = $0080FFFF\n"
                           "    PaintOptions.BackgroundOptions = [coFillDataCells, coBlendAlternatingRow]\n"
                           "  end\n"
                           "end\n";
  // CreateNew builds the form without loading a layout of its own, so ReadLayout is the only thing
  // that creates Grid1 and sets its options.
  auto* loaded = TForm::CreateNew<TGridForm>(Application);
  ReadLayout(loaded, text, u"GridForm.layout");
  ASSERT_NE(loaded->Grid1, nullptr);
  TqxGridPaintOptions* o = loaded->Grid1->Options;
  ASSERT_NE(o->BackgroundBitmap()->Graphic(), nullptr);
  // The class name at the head of the data decides the graphic class, and the picture's width of
  // 40 survives the round trip.
  EXPECT_EQ(o->BackgroundBitmap()->Graphic()->ClassName(), u"TqxBitmap");
  EXPECT_EQ(o->BackgroundBitmap()->Width(), 40);
  EXPECT_EQ(o->BackgroundDrawStyle(), TqxBackgroundDrawStyle::bdsStretch);
  EXPECT_EQ(o->AlternatingRowColor(), 0x0080FFFF);
  EXPECT_TRUE(o->BackgroundOptions().Contains(O::coBlendAlternatingRow));
  // The layout gave a picture, the alternating option and a colour, and the regions keep their
  // three-member default, so the alternating blend is built.
  o->InitBlendBitmaps(true);
  EXPECT_NE(o->AlternatingColorBitmap, nullptr);
}
