// The cell graphic record: angles, picture sizes, what Assign copies, who
// frees which object, the room a graphic needs, image keys, the shared row
// check box of hotmail mode, and the display text's links and group counts.
#include <gtest/gtest.h>

#include <functional>

#include "CoreFixture.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/ImgList.h"

namespace {

// A bitmap that counts the living instances.
class TCountedBitmap : public TBitmap {
 public:
  // Counts constructions minus destructions across every instance. Tests read it as an absolute
  // number, so each test frees every counted bitmap it makes before it ends.
  static inline Integer Alive = 0;
  TCountedBitmap() { ++Alive; }
  ~TCountedBitmap() override { --Alive; }
};

class CellGraphicTest : public CoreFixture {};

TEST_F(CellGraphicTest, SetAngleBringsTheAngleIntoZeroTo360) {
  // Pairs of given and stored angle: 1000 becomes 280 and -400 becomes 320 once whole turns are
  // added or removed, while 720 stores 360 rather than 0; only 0 itself stays 0.
  const std::pair<SmallInt, Integer> cases[] = {{-30, 330}, {720, 360}, {360, 360}, {0, 0}, {-400, 320}, {1000, 280}};
  for (const auto& [given, stored] : cases) {
    TCellGraphic g;
    g.SetAngle(given);
    EXPECT_EQ(g.CellAngle(), stored) << given;
    EXPECT_EQ(g.CellType(), TCellType::ctRotated);
  }
}

TEST_F(CellGraphicTest, PictureSizeFollowsTheStretchMode) {
  struct Case {
    const char* name;
    TStretchMode mode;
    Integer cw, rh, padding;
    TPoint size;
  } cases[] = {
      {"no_stretch", TStretchMode::noStretch, 60, 60, 0, {100, 50}},
      {"stretch", TStretchMode::Stretch, 60, 60, 0, {60, 60}},
      {"stretch_with_padding", TStretchMode::Stretch, 60, 60, 10, {50, 50}},
      {"aspect_narrower_than_tall", TStretchMode::StretchWithAspectRatio, 60, 60, 0, {60, 30}},
      {"aspect_lower_than_wide", TStretchMode::StretchWithAspectRatio, 400, 60, 0, {120, 60}},
      {"shrink_too_big", TStretchMode::Shrink, 60, 60, 0, {60, 60}},
      {"shrink_fits", TStretchMode::Shrink, 200, 200, 0, {100, 50}},
      {"shrink_aspect_fits", TStretchMode::ShrinkWithAspectRatio, 200, 200, 0, {100, 50}},
      {"shrink_aspect_too_big", TStretchMode::ShrinkWithAspectRatio, 60, 60, 0, {60, 30}},
  };
  TPicture picture;
  // The picture is 100 by 50, and each expected size follows from that. Stretching into 60 by 60
  // with aspect gives 60 by 30, a 400 by 60 cell gives 120 by 60, a padding of 10 leaves 50 of 60,
  // and shrinking keeps 100 by 50 when the picture already fits.
  picture.Bitmap()->SetSize(100, 50);
  for (const Case& c : cases) {
    TCellGraphic g;
    g.SetPicture(&picture, false, c.mode, c.padding, haLeft, vaTop);
    // Pre-filled with -1 so that a case which wrote nothing would fail.
    TPoint size{-1, -1};
    g.GetPictureSize(c.cw, c.rh, size);
    EXPECT_EQ(size, c.size) << c.name;
  }
  TCellGraphic other;
  other.SetImageIdx(1, haLeft, vaTop);
  TPoint untouched{7, 8};
  other.GetPictureSize(60, 60, untouched);
  EXPECT_EQ(untouched, (TPoint{7, 8})) << "another type leaves the size as given";
}

TEST_F(CellGraphicTest, AssignCopiesTheFieldsButNoObject) {
  auto* bitmap = new TCountedBitmap;
  TCellGraphic source;
  source.SetButton(30, 20, u"Go", haCenter, vaFull);
  // The counted bitmap goes into the source; the count read after the copy's scope shows that the
  // copy did not free it.
  source.SetCellBitmap(bitmap, true);
  source.SetCellCreated(true);
  source.SetCellValue(12.5);
  source.SetCellAngle(7);
  source.SetCellErrFrom(2);
  source.SetCellErrLen(3);
  source.SetCellTransparent(true);
  source.CellVar = Variant(5);
  {
    TCellGraphic copy;
    copy.Assign(&source);
    EXPECT_EQ(copy.CellType(), TCellType::ctButton);
    EXPECT_EQ(copy.CellHAlign(), haCenter);
    EXPECT_EQ(copy.CellVAlign(), vaFull);
    // The button's width and height share one index, with the height in the upper 16 bits: 20 *
    // 65536 + 30 = 1310750.
    EXPECT_EQ(copy.CellIndex(), 20 * 65536 + 30);
    EXPECT_EQ(copy.CellText(), u"Go");
    EXPECT_EQ(copy.CellValue(), 12.5);
    EXPECT_EQ(copy.CellAngle(), 7);
    EXPECT_EQ(copy.CellErrFrom(), 2);
    EXPECT_EQ(copy.CellErrLen(), 3);
    EXPECT_TRUE(copy.CellTransparent());
    EXPECT_TRUE(copy.CellCreated()) << "the flag is copied";
    EXPECT_EQ(copy.CellBitmap(), nullptr) << "the object is not";
    EXPECT_TRUE(copy.CellVar.IsEmpty());
    EXPECT_FALSE(copy.OwnsCellBitmap());
  }
  EXPECT_EQ(TCountedBitmap::Alive, 1) << "the copy owned nothing";
  TStringList other;
  // Assign takes only another graphic record; a string list raises EConvertError.
  EXPECT_THROW(source.Assign(&other), EConvertError);
}

TEST_F(CellGraphicTest, ARecordFreesExactlyTheObjectsItWasMadeToOwn) {
  // Each case builds a record around one fresh counted bitmap and then frees the record.
  // aliveAfter is 0 where the record owned the bitmap and 1 where it stayed the caller's.
  struct Case {
    const char* name;
    std::function<void(TCellGraphic&, TBitmap*)> make;
    Integer aliveAfter;  // of the one counted bitmap
  } cases[] = {
      {"created_bitmap", [](TCellGraphic& g, TBitmap* b) { g.SetBitmap(b, false, haLeft, vaTop); g.SetCellCreated(true); }, 0},
      {"callers_bitmap", [](TCellGraphic& g, TBitmap* b) { g.SetBitmap(b, false, haLeft, vaTop); }, 1},
      {"created_then_rotated",
       [](TCellGraphic& g, TBitmap* b) {
         g.SetBitmap(b, false, haLeft, vaTop);
         g.SetCellCreated(true);
         // Rotating after the flag is set keeps the ownership, so the bitmap is still freed.
         g.SetAngle(90);
       },
       0},
      {"callers_then_rotated_then_flagged",
       [](TCellGraphic& g, TBitmap* b) {
         g.SetBitmap(b, false, haLeft, vaTop);
         g.SetAngle(90);
         g.SetCellCreated(true);  // a rotated record owns no bitmap
       },
       1},
      {"created_glyph_of_a_bit_button",
       [](TCellGraphic& g, TBitmap* b) {
         g.SetBitButton(10, 10, u"x", b, haLeft, vaTop);
         g.SetCellCreated(true);
       },
       0},
      {"given_back", [](TCellGraphic& g, TBitmap* b) {
         g.SetBitmap(b, false, haLeft, vaTop);
         g.SetCellCreated(true);
         // Clearing the flag again hands the bitmap back, so it outlives the record.
         g.SetCellCreated(false);
       },
       1},
      {"colour_stored_over_an_owned_bitmap",
       [](TCellGraphic& g, TBitmap* b) {
         g.SetBitmap(b, false, haLeft, vaTop);
         g.SetCellCreated(true);
         // Storing a colour on the owning record does not replace the bitmap it frees.
         g.SetCellBitmapColor(clRed);
       },
       0},
  };
  for (const Case& c : cases) {
    auto* b = new TCountedBitmap;
    auto* g = new TCellGraphic;
    c.make(*g, b);
    g->Free();
    EXPECT_EQ(TCountedBitmap::Alive, c.aliveAfter) << c.name;
    // Frees the bitmap the record left alive so that the next case starts counting from zero.
    if (TCountedBitmap::Alive) b->Free();
  }
  // A colour is never taken for an object.
  TCellGraphic progress;
  progress.SetCellType(TCellType::ctProgress);
  progress.SetCellBitmapColor(clRed);
  progress.SetCellIconColor(clBlue);
  progress.SetCellCreated(true);
  EXPECT_EQ(progress.CellBitmap(), nullptr);
  EXPECT_EQ(progress.CellIcon(), nullptr);
  EXPECT_EQ(progress.CellBitmapColor(), clRed);
  EXPECT_EQ(progress.CellIconColor(), clBlue);
  // The image list of a multi-image cell is always owned, whatever type
  // the record turns into.
  TCellGraphic images;
  images.SetMultiImage(1, 1, 0, haLeft, vaTop, TImageChangeEvent());
  images.SetAngle(10);
  EXPECT_TRUE(images.OwnsCellBitmap());
}

TEST_F(CellGraphicTest, TheGridFreesACreatedBitmapOnceAndACallersNever) {
  TProbeVynGrid* g = makeGrid();
  auto* mine = new TCountedBitmap;
  // The caller's bitmap, added without the created flag.
  g->AddBitmap(1, 1, mine, false, haLeft, vaTop);
  TCellGraphic* owning = g->CreateCellGraphic(2, 2);
  owning->SetBitmap(new TCountedBitmap, false, haLeft, vaTop);
  owning->SetCellCreated(true);
  // Rotates the cell that owns a created bitmap; both counted bitmaps are still alive afterwards.
  g->SetRotated(2, 2, 45);
  EXPECT_EQ(g->GetCellType(2, 2), TCellType::ctRotated);
  EXPECT_EQ(TCountedBitmap::Alive, 2);
  g->RemoveRotated(2, 2);
  EXPECT_EQ(TCountedBitmap::Alive, 1) << "the rotated record still freed what it owned";
  g->RemoveBitmap(1, 1);
  EXPECT_EQ(TCountedBitmap::Alive, 1) << "the caller's bitmap stays the caller's";
  // The caller frees its own bitmap so that the count ends at zero.
  mine->Free();
}

TEST_F(CellGraphicTest, TheRoomAGraphicNeedsDependsOnItsPlaceAndTheText) {
  TProbeVynGrid* g = makeGrid(6, 8);
  TBitmap bitmap;
  bitmap.SetSize(20, 10);
  TCanvas* canvas = g->Canvas();
  // The canvas measures with the grid's font, the same font the caption width in the table is
  // taken with.
  canvas->Font()->Assign(g->Font());
  const TRect cell = g->CellRect(1, 1);
  // Expected sizes give only the room a graphic needs beside the text. A bitmap at haLeft, vaTop
  // beside text needs none, one before the text needs only its width 20, one under it only its
  // height 10, and one alone its full 20 by 10. Full alignment takes the cell's width or height,
  // except a full-width button alone, which takes its caption's width plus 4.
  struct Case {
    const char* name;
    std::function<void(Integer, Integer)> make;
    bool text;
    TPoint size;
  } cases[] = {
      {"bitmap_left_top_with_text", [&](Integer c, Integer r) { g->AddBitmap(c, r, &bitmap, false, haLeft, vaTop); }, true, {0, 0}},
      {"bitmap_before_text", [&](Integer c, Integer r) { g->AddBitmap(c, r, &bitmap, false, haBeforeText, vaTop); }, true, {20, 0}},
      {"bitmap_under_text", [&](Integer c, Integer r) { g->AddBitmap(c, r, &bitmap, false, haLeft, vaUnderText); }, true, {0, 10}},
      {"bitmap_alone", [&](Integer c, Integer r) { g->AddBitmap(c, r, &bitmap, false, haLeft, vaTop); }, false, {20, 10}},
      {"bitmap_full_width", [&](Integer c, Integer r) { g->AddBitmap(c, r, &bitmap, false, haFull, vaTop); }, true, {cell.Width(), 0}},
      {"check_box", [&](Integer c, Integer r) { g->AddCheckBox(c, r, true, false); }, true, {15, 15}},
      {"radio_button", [&](Integer c, Integer r) { g->AddRadioButton(c, r, false); }, false, {10, 10}},
      {"progress_pie", [&](Integer c, Integer r) { g->AddProgressPie(c, r, clRed, 40); }, true, {20, 20}},
      {"button_with_text", [&](Integer c, Integer r) { g->AddButton(c, r, 30, 20, u"Go", haLeft, vaTop); }, true, {30, 0}},
      {"button_centred_over_text", [&](Integer c, Integer r) { g->AddButton(c, r, 30, 20, u"Go", haCenter, vaTop); }, true, {0, 0}},
      {"button_above_text", [&](Integer c, Integer r) { g->AddButton(c, r, 30, 20, u"Go", haLeft, vaAboveText); }, true, {0, 20}},
      {"button_alone", [&](Integer c, Integer r) { g->AddButton(c, r, 30, 20, u"Go", haLeft, vaTop); }, false, {30, 20}},
      {"button_full_height", [&](Integer c, Integer r) { g->AddButton(c, r, 30, 20, u"Go", haLeft, vaFull); }, false, {30, cell.Height()}},
      {"button_full_width_alone_keeps_its_caption",
       [&](Integer c, Integer r) { g->AddButton(c, r, 30, 20, u"Go", haFull, vaTop); },
       false,
       {canvas->TextWidth(u"Go") + 4, 20}},
      {"button_full_width_with_text", [&](Integer c, Integer r) { g->AddButton(c, r, 30, 20, u"Go", haFull, vaTop); }, true, {cell.Width(), 0}},
  };
  for (const Case& c : cases) {
    // The text goes in first, because whether a cell has text decides the size.
    g->SetCells(1, 1, c.text ? u"abc" : u"");
    c.make(1, 1);
    canvas->Font()->Assign(g->Font());
    EXPECT_EQ(g->GetCellGraphicSize(1, 1), c.size) << c.name;
    // Clears the cell so that the next case starts without a graphic.
    g->RemoveCellGraphic(1, 1);
  }
  // Radio groups: options side by side, or stacked (at least 16 high each).
  TStringList options;
  options.Add(u"one");
  options.Add(u"three");
  g->SetCells(2, 2, u"");
  // With 1 as the third argument the two options stand side by side: each takes its text width
  // plus 12, and the row is one text line high.
  g->AddRadio(2, 2, 1, 0, &options);
  canvas->Font()->Assign(g->Font());
  const Integer gh = canvas->TextHeight(u"gh");
  EXPECT_EQ(g->GetCellGraphicSize(2, 2),
            (TPoint{canvas->TextWidth(u"one") + 12 + canvas->TextWidth(u"three") + 12, gh}));
  g->AddRadio(2, 2, 0, 0, &options);
  // Stacked, the group is as wide as the widest option plus 12, and each option is at least 16
  // high, so two options take twice max(16, text height).
  EXPECT_EQ(g->GetCellGraphicSize(2, 2), (TPoint{canvas->TextWidth(u"three") + 12, std::max(16, gh) * 2}));
  EXPECT_EQ(g->GetCellGraphicSizeEx(2, 2, 100, 100, 1.0), (TPoint{canvas->TextWidth(u"three") + 12, gh * 2}))
      << "printing has no 16-pixel minimum";
  EXPECT_EQ(g->GetCellGraphicSize(4, 4), (TPoint{0, 0})) << "no graphic";
}

TEST_F(CellGraphicTest, PrintedSizesAreTheGraphicsOwn) {
  TProbeVynGrid* g = makeGrid(6, 8);
  g->SetColWidths(1, 70);
  g->SetRowHeights(3, 26);
  TBitmap bitmap;
  bitmap.SetSize(20, 10);
  TPicture picture;
  picture.Bitmap()->SetSize(100, 50);
  g->SetCells(1, 1, u"text");
  g->AddBitmap(1, 1, &bitmap, false, haLeft, vaTop);
  // The bitmap reports its own 20 by 10, even though the cell has text.
  EXPECT_EQ(g->GetCellGraphicSizeEx(1, 1, 64, 24, 1.0), (TPoint{20, 10}));
  g->AddNode(2, 2);
  // The node is asked for in column 0 of its row and reports 20 by 20.
  EXPECT_EQ(g->GetCellGraphicSizeEx(0, 2, 64, 24, 1.0), (TPoint{20, 20}));
  g->AddProgress(1, 3, clRed, clWhite);
  // Column 1 is 70 wide and row 3 is 26 high, so the progress bar's printed size comes from the
  // grid's sizes, not from the 64 by 24 passed in.
  EXPECT_EQ(g->GetCellGraphicSizeEx(1, 3, 64, 24, 1.0), (TPoint{70, 26}));
  g->AddShape(1, 3, TCellShape::csCircle, clRed, clBlack, haLeft, vaTop);
  EXPECT_EQ(g->GetCellGraphicSizeEx(1, 3, 64, 24, 1.0), (TPoint{22, 22}));
  g->AddPicture(1, 4, &picture, false, TStretchMode::noStretch, 0, haLeft, vaTop);
  // At a factor of 2.0 the 100 by 50 picture reports 50 by 25.
  EXPECT_EQ(g->GetCellGraphicSizeEx(1, 4, 200, 200, 2.0), (TPoint{50, 25}));
}

TEST_F(CellGraphicTest, ImageKeysAreIdentitiesOrIndices) {
  TProbeVynGrid* g = makeGrid();
  TBitmap a, b;
  TImageList images(16, 16);
  g->SetGridImages(&images);
  g->AddBitmap(1, 1, &a, false, haLeft, vaTop);
  g->AddBitmap(1, 2, &b, false, haLeft, vaTop);
  g->AddImageIdx(1, 3, 7, haLeft, vaTop);
  g->AddComment(1, 4, u"note");
  // A bitmap's key is its address, so two bitmaps give two keys. An image-index cell keys by its
  // index, and a comment or an empty cell gives -1.
  EXPECT_EQ(g->GetCellImageKey(1, 1), static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&a)));
  EXPECT_NE(g->GetCellImageKey(1, 1), g->GetCellImageKey(1, 2));
  EXPECT_EQ(g->GetCellImageKey(1, 3), 7);
  EXPECT_EQ(g->GetCellImageKey(1, 4), -1);
  EXPECT_EQ(g->GetCellImageKey(3, 3), -1);
  // Detaches the local image list from the grid before the list is destroyed at the end of the
  // test.
  g->SetGridImages(nullptr);
}

TEST_F(CellGraphicTest, HotmailModeReadsTheRowCheckBoxAndRemovalStillReachesTheCellsOwnGraphic) {
  TProbeVynGrid* g = makeGrid(5, 10);
  // Hotmail selection makes column 0 answer with one shared row check box record instead of the
  // cell's own.
  g->MouseActions()->SetHotmailRowSelect(true);
  auto* bitmap = new TCountedBitmap;
  TCellGraphic* own = g->CreateCellGraphic(0, 2);
  own->SetBitmap(bitmap, false, haLeft, vaTop);
  own->SetCellCreated(true);
  // Selects columns 1 to 3 of row 2 only, so the shared box reads checked for row 2 and clear for
  // row 5.
  g->SetSelection({1, 2, 3, 2});
  EXPECT_EQ(g->GetCellType(0, 2), TCellType::ctRowCheckBox);
  TCellGraphic* shared = g->GetCellGraphic(0, 2);
  ASSERT_NE(shared, own);
  EXPECT_TRUE(shared->CellBoolean()) << "the row's selection";
  EXPECT_FALSE(g->GetCellGraphic(0, 5)->CellBoolean());
  EXPECT_THROW(g->GetCellGraphic(0, 50), EVynGridError) << "a row outside the grid";
  // Removal works on the cell's own record: the bitmap it owned goes with
  // it instead of being left unreachable.
  EXPECT_TRUE(g->RemoveCellGraphic(0, 2));
  EXPECT_EQ(TCountedBitmap::Alive, 0);
  EXPECT_FALSE(g->RemoveCellGraphic(0, 3)) << "no record of its own";
  // Clearing rows past the grid asks no row's selection.
  g->AddComment(0, 4, u"x");
  EXPECT_NO_THROW(g->ClearRect(0, 0, 4, g->RowCount() + 20));
  EXPECT_EQ(g->GetCellGraphic(2, 2), nullptr) << "other columns read their own slots";
}

TEST_F(CellGraphicTest, NegativeIndicesReadNothingAndCreateNothing) {
  // For negative cells, reads answer empty values and removal answers false. Creating and adding
  // raise EInvalidGridOperation, and the setters and removals that do not raise leave no record
  // behind.
  TProbeVynGrid* g = makeGrid();
  EXPECT_EQ(g->GetCellType(-1, 2), TCellType::ctEmpty);
  EXPECT_EQ(g->GetCellGraphic(1, -2), nullptr);
  EXPECT_FALSE(g->RemoveCellGraphic(-1, -1));
  EXPECT_THROW(g->CreateCellGraphic(-1, 1), EInvalidGridOperation);
  EXPECT_THROW(g->AddComment(1, -1, u"x"), EInvalidGridOperation);
  EXPECT_EQ(g->GetShapeColor(-1, 0), clNone);
  EXPECT_EQ(g->GetScrollProp(-3, 0), (TScrollProp{-1, -1}));
  g->SetRotated(-1, 3, 90);
  EXPECT_NO_THROW(g->RemoveComment(-5, 0));
  EXPECT_FALSE(g->HasCellProperties(0, 0));
}

TEST_F(CellGraphicTest, TheDisplayTextLinksOneAddressAndShowsGroupCounts) {
  TProbeVynGrid* g = makeGrid(5, 10);
  g->SetURLShowInText(true);
  const String both[] = {u"see http://a.com and www.b.com", u"see www.b.com and http://a.com"};
  for (const String& text : both) {
    g->SetCells(2, 2, text);
    const String shown = g->Cells(2, 2);
    EXPECT_NE(shown.find(u"<a href=\"http://a.com\">"), String::npos) << Text(shown);
    EXPECT_EQ(shown.find(u"<a", shown.find(u"<a") + 1), String::npos) << "one address per text: " << Text(shown);
  }
  g->SetURLShowInText(false);
  g->SetCells(1, 1, u"Group");
  g->AddNode(1, 5);
  // Makes row 1 a group with a node; its count shows as 3 in the cases below.
  g->UpdateSubNodeCount(1, 1);
  const struct {
    const char* name;
    bool show;
    String format, shown;
  } cases[] = {
      {"hidden", false, u"", u"Group"},
      {"default_form", true, u"", u"Group (3)"},
      {"own_format", true, u" [%d]", u"Group [3]"},
      {"format_that_does_not_take_the_count", true, u" %s%s", u"Group (3)"},
  };
  // An empty format shows " (3)", the default form. A format without a %d for the count falls back
  // to that form too.
  for (const auto& c : cases) {
    g->Grouping()->SetShowGroupCount(c.show);
    g->Grouping()->SetGroupCountFormat(c.format);
    EXPECT_EQ(g->Cells(1, 1), c.shown) << c.name;
  }
  EXPECT_EQ(g->Cells(2, 1), u"") << "only column 1 shows the count";
}

}  // namespace
