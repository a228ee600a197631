// The control-type painters, probed pixel by pixel: pictures from blobs
// with their fit and copy modes, damaged blobs and the record being
// inserted, image-list cells, check boxes in their looks, and embedded
// controls painted as copies into the other rows.
#include <gtest/gtest.h>

#include "QxGridTestSupport.h"
#include "platform/core/Streams.h"
#include "platform/graphics/Jpeg.h"
#include "platform/ui/NewStyleControls.h"
#include "source/windows/foundation/qxdbedit.h"
#include "source/windows/grid/QxBlobPicture.h"

namespace {

using QO = TqxDBGridOption;

using Bytes = std::vector<Byte>;

// Saves the graphic into a byte stream and copies its buffer out. The stream's buffer can be
// longer than what was written, so the copy is cut back to the stream's Size and only the saved
// bytes become blob data.
Bytes PictureBytes(TGraphic* Graphic) {
  TBytesStream s;
  Graphic->SaveToStream(&s);
  Bytes b = s.Bytes().ToVector();
  b.resize(static_cast<std::size_t>(s.Size()));
  return b;
}

// Callers pass only PIC or IMAGE, both blob fields; the static_cast relies on that and does not
// check it.
void SetBlob(TField* Field, const Bytes& Data) {
  static_cast<TBlobField*>(Field)->SetAsBytes(TBytes(Data.data(), Data.size()));
}

// Colour, with everything right of column Split in blue.
Bytes Bmp(Integer W, Integer H, TColor Colour, Integer Split = -1) {
  // A 24-bit format stores each pixel's colour directly, so the reds and blues probed later in the
  // grid come back exact.
  TBitmap b;
  b.SetPixelFormat(TPixelFormat::pf24bit);
  b.SetSize(W, H);
  b.Canvas()->Brush()->SetColor(Colour);
  b.Canvas()->FillRect(TRect{0, 0, W, H});
  // The default Split of -1 skips the blue part. For example, Bmp(30, 10, clRed, 10) gives red
  // columns 0 to 9 and blue columns 10 to 29.
  if (Split >= 0) {
    b.Canvas()->Brush()->SetColor(clBlue);
    b.Canvas()->FillRect(TRect{Split, 0, W, H});
  }
  return PictureBytes(&b);
}

// The solid bitmap is converted by Assign and saved as JPEG. The compression is lossy, so colour
// checks on a decoded JPEG use thresholds rather than exact values.
Bytes Jpeg(Integer W, Integer H, TColor Colour) {
  TBitmap b;
  b.SetPixelFormat(TPixelFormat::pf24bit);
  b.SetSize(W, H);
  b.Canvas()->Brush()->SetColor(Colour);
  b.Canvas()->FillRect(TRect{0, 0, W, H});
  TJPEGImage j;
  j.Assign(&b);
  return PictureBytes(&j);
}

// The graphic header: a count of 1, the type 0x0100 and the length.
Bytes WithHeader(const Bytes& Data, std::uint32_t Length) {
  // The eight header bytes are the four fixed bytes and then Length, lowest byte first: a Length
  // of 0x1234 gives 0x34, 0x12, 0, 0. Length is taken as given and need not match Data.size(),
  // which lets tests build headers that disagree with their data.
  Bytes b{1, 0, 0, 1, static_cast<Byte>(Length), static_cast<Byte>(Length >> 8), static_cast<Byte>(Length >> 16),
           static_cast<Byte>(Length >> 24)};
  for (Byte x : Data) b.push_back(x);
  return b;
}

// Each test builds its records with pictures() and its grid with grid(); cds, source and form come
// from QxGridFixture. Tests that loop over cases free the grid and the data set at the end of each
// pass, because pictures() replaces cds.
class QxPainters : public QxGridFixture {
 protected:
  // ID, NAME, PIC (blob), IMG (integer), FIMG (float), BIG (large
  // integer), FLAG (Boolean), YN (string), one record per row.
  TClientDataSet* pictures(const std::vector<Bytes>& Blobs) {
    cds = qxtest::MakeDataSet(form, {{u"ID", TFieldType::ftInteger, 0},
                                     {u"NAME", TFieldType::ftString, 20},
                                     {u"PIC", TFieldType::ftBlob, 0},
                                     {u"IMG", TFieldType::ftInteger, 0},
                                     {u"FIMG", TFieldType::ftFloat, 0},
                                     {u"BIG", TFieldType::ftLargeint, 0},
                                     {u"FLAG", TFieldType::ftBoolean, 0},
                                     {u"YN", TFieldType::ftString, 3}});
    // The change log is turned off, so the appended records are stored as plain data.
    cds->SetLogChanges(false);
    for (std::size_t i = 0; i < Blobs.size(); ++i) {
      cds->Append();
      cds->FieldByName(u"ID")->SetAsInteger(static_cast<Integer>(i + 1));
      cds->FieldByName(u"NAME")->SetAsString(u"圖片" + IntToStr(static_cast<Integer>(i + 1)));
      // An empty entry leaves PIC null. Tests pass {} when they only need a row to carry the other
      // fields.
      if (!Blobs[i].empty()) SetBlob(cds->FieldByName(u"PIC"), Blobs[i]);
      cds->Post();
    }
    // Returning to the first record makes record 1 current and puts it on grid row 1.
    cds->First();
    source->SetDataSet(cds);
    return cds;
  }
  // A grid with these control-type lines, shown; PIC is made wide and the
  // rows tall enough for the fit rules to tell apart.
  // Placed runs on the grid before it is bound.
  TqxDBGrid* grid(std::initializer_list<const char16_t*> Lines, std::initializer_list<const char16_t*> Selected = {},
                  const std::function<void(TqxDBGrid*)>& Placed = {}) {
    auto* g = new TqxDBGrid(form);
    g->SetBounds(0, 0, 620, 360);
    // Control types and selected column lines are added before SetDataSource, so they are already
    // in place when the grid binds and builds its columns.
    for (const char16_t* l : Lines) g->ControlType()->Add(l);
    for (const char16_t* l : Selected) g->Selected()->Add(l);
    g->SetParent(form);
    // Placed runs after the grid has a parent but before it is bound. withEdit uses this to hide
    // its edit and reparent it into the grid.
    if (Placed) Placed(g);
    g->SetDataSource(source);
    // Showing the form and pumping messages lets the cells paint before the caller probes any
    // pixels.
    show(form);
    pump();
    return g;
  }
  Integer col(TqxDBGrid* g, const String& Field) {
    // The search starts at column 1, so column 0 is never matched. It returns -1 when no column
    // shows the field, which callers guard with ASSERT_GT.
    for (Integer c = 1; c < g->ColCount(); ++c)
      if (g->FieldName(c) == Field) return c;
    return -1;
  }
  // The 12 x 12 square around a cell's check box.
  TRect boxArea(TqxCustomDBGrid* g, Integer c, Integer r) {
    const TRect cell = g->CellRect(c, r);
    // For a cell spanning x 100 to 160, x = (100 + 160 - 10) / 2 = 125, and the area is 124 to
    // 136: 12 pixels wide, centred on the 10-pixel box.
    const Integer x = (cell.Left + cell.Right - 10) / 2, y = (cell.Top + cell.Bottom - 10) / 2;
    return TRect{x - 1, y - 1, x + 11, y + 11};
  }
};

TEST_F(QxPainters, BlobBytesAreReadAsBmpOrJpegAndAnythingElseLeavesNoPicture) {
  const Bytes bmp = Bmp(7, 5, clRed);
  const Bytes jpeg = Jpeg(16, 8, clBlue);
  // Keeps only the first half of the BMP, so the stream ends before its pixel data is complete.
  Bytes truncated(bmp.begin(), bmp.begin() + static_cast<std::ptrdiff_t>(bmp.size() / 2));
  Bytes damagedJpeg = jpeg;
  // Every byte from index 4 on is overwritten with a position-dependent pattern; the first four
  // bytes are kept.
  for (std::size_t i = 4; i < damagedJpeg.size(); ++i) damagedJpeg[i] = static_cast<Byte>(i * 37);
  const struct {
    const char* Name;
    Bytes Data;
    bool Read;
    Integer W, H;
  } cases[] = {
      {"a BMP", bmp, true, 7, 5},
      {"a BMP behind the graphic header", WithHeader(bmp, static_cast<std::uint32_t>(bmp.size())), true, 7, 5},
      {"a header whose length disagrees", WithHeader(bmp, static_cast<std::uint32_t>(bmp.size() + 1)), false, 0, 0},
      {"a JPEG", jpeg, true, 16, 8},
      {"a JPEG behind the header", WithHeader(jpeg, static_cast<std::uint32_t>(jpeg.size())), true, 16, 8},
      {"a truncated BMP", truncated, false, 0, 0},
      {"damaged JPEG data", damagedJpeg, false, 0, 0},
      {"text", Bytes{'h', 'e', 'l', 'l', 'o'}, false, 0, 0},
      {"a header alone", WithHeader({}, 0), false, 0, 0},
      {"nothing", Bytes{}, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each bitmap starts at 3 x 3. The expected 0 x 0 on the failing cases shows that the loader
    // empties the bitmap instead of leaving its old size.
    TBitmap b;
    b.SetSize(3, 3);
    EXPECT_EQ(qxLoadBitmapFromBytes(&b, c.Data.data(), c.Data.size()), c.Read);
    EXPECT_EQ(b.Width(), c.W);
    EXPECT_EQ(b.Height(), c.H);
  }
  TBitmap b;
  ASSERT_TRUE(qxLoadBitmapFromBytes(&b, jpeg.data(), jpeg.size()));
  // The 16 x 8 JPEG is probed at its centre (8, 4). Because the compression is lossy, blue is
  // checked with loose bounds.
  const COLORREF p = GetPixel(b.Canvas()->Handle(), 8, 4);
  EXPECT_LT(GetRValue(p) + GetGValue(p), 40) << "the JPEG's blue is drawn into the bitmap";
  EXPECT_GT(GetBValue(p), 200);
}

TEST_F(QxPainters, FitModesPlaceThePictureByTheirIntegerRules) {
  const COLORREF red = RGB(255, 0, 0), window = ColorToRGB(clWindow);
  // Sizes relative to the cell: W x H is read from the grid, then the
  // picture is made to the case's proportions.
  struct Case {
    const char16_t* Parameters;
    // picture size from the cell size
    TSize (*Picture)(Integer W, Integer H);
    // the red rectangle expected, relative to the cell's top left
    TRect (*Expected)(Integer W, Integer H);
    // the picture blue right of the cell's width
    bool Cut = false;
  };
  // In the first case the picture is three times the cell, is drawn from (1, 1) and is clipped at
  // the cell's right and bottom. Stretch To Fit fills the whole cell, even from a 3 x 2 picture.
  // For Fit Width with W = 160, the picture is 640 x 80 and h = 160 x 80 / 640 = 20, giving rows 0
  // to 19. The empty Shrink To Fit rectangle expects no red anywhere in the cell.
  const Case cases[] = {
      {u"PIC;Bitmap;Original Size", [](Integer W, Integer H) { return TSize{W * 3, H * 3}; },
       [](Integer W, Integer H) { return TRect{1, 1, W, H}; }},
      {u"PIC;Bitmap;Original Size", [](Integer, Integer H) { return TSize{10, H / 2}; },
       [](Integer, Integer H) { return TRect{1, 1, 11, 1 + H / 2}; }},
      {u"PIC;Bitmap;Stretch To Fit", [](Integer, Integer) { return TSize{3, 2}; },
       [](Integer W, Integer H) { return TRect{0, 0, W, H}; }},
      // w = H x PW div PH = 2H, within the cell: the whole picture, 2H wide.
      {u"PIC;Bitmap;Fit Height", [](Integer, Integer H) { return TSize{2 * H * 5, H * 5}; },
       [](Integer, Integer H) { return TRect{1, 0, 2 * H, H - 1}; }},
      // w = 3W, wider than the cell: only the picture's left W columns
      // (red) are drawn, W wide; the blue rest is cut off.
      {u"PIC;Bitmap;Fit Height", [](Integer W, Integer H) { return TSize{3 * W, H}; },
       [](Integer W, Integer H) { return TRect{1, 0, W, H - 1}; }, true},
      // h = W x PH div PW = W / 8, lower than the cell.
      {u"PIC;Bitmap;Fit Width", [](Integer W, Integer) { return TSize{W * 4, W / 2}; },
       [](Integer W, Integer) { return TRect{1, 0, W, W / 8 - 1}; }},
      {u"PIC;Bitmap;Shrink To Fit", [](Integer, Integer) { return TSize{5, 5}; },
       [](Integer, Integer) { return TRect{0, 0, 0, 0}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.Parameters));
    // Two records are made, so row 2 exists. Record 2's picture is replaced only after the grid
    // has been measured, because each case sizes its picture from the cell's W and H.
    pictures({Bmp(1, 1, clRed), Bmp(1, 1, clRed)});
    TqxDBGrid* g = grid({c.Parameters});
    const Integer pc = col(g, u"PIC");
    const TRect cell = g->CellRect(pc, 2);
    const Integer W = cell.Width(), H = cell.Height();
    // Fit Height needs 2H to fit within W with a margin; for H = 20 the picture is 200 x 100 and
    // is drawn 2 x 20 = 40 wide.
    ASSERT_GT(W, 2 * H + 4) << "the column is wide enough for the fit-height case";
    const TSize size = c.Picture(W, H);
    cds->SetRecNo(2);
    cds->Edit();
    SetBlob(cds->FieldByName(u"PIC"), Bmp(size.cx, size.cy, clRed, c.Cut ? W : -1));
    cds->Post();
    // Going back to record 1 leaves record 2's picture in an ordinary, non-current row.
    cds->First();
    pump();
    const TRect e = c.Expected(W, H);
    const TRect inside{cell.Left + e.Left, cell.Top + e.Top, cell.Left + e.Right, cell.Top + e.Bottom};
    // The red count inside the target must equal its area, and the red count over the whole cell
    // must equal that same area. Together these show that red lies only in the target.
    EXPECT_EQ(count(g, inside, red), inside.Width() * inside.Height()) << "the target is filled";
    EXPECT_EQ(count(g, TRect{cell.Left, cell.Top, cell.Right, cell.Bottom}, red), inside.Width() * inside.Height())
        << "and nothing outside it";
    // When the expected rectangle is empty, the cell must also show the window colour, so a blank
    // cell cannot pass by having no red for another reason.
    if (inside.Width() == 0) {
      EXPECT_EQ(pixel(g, cell.Left + 5, cell.Top + 5), window);
    }
    g->Free();
    cds->Free();
  }
}

TEST_F(QxPainters, EachCopyModeCombinesThePictureWithTheCell) {
  const COLORREF S = RGB(0x30, 0x66, 0x9C), D = RGB(0x0F, 0xF0, 0x55);
  const struct {
    const char16_t* Name;
    COLORREF (*Op)(COLORREF S, COLORREF D);
  } cases[] = {
      {u"Source Copy", [](COLORREF s, COLORREF) { return s; }},
      {u"Source Paint", [](COLORREF s, COLORREF d) { return s | d; }},
      {u"Source And", [](COLORREF s, COLORREF d) { return s & d; }},
      {u"Source Invert", [](COLORREF s, COLORREF d) { return s ^ d; }},
      {u"Source Erase", [](COLORREF s, COLORREF d) { return s & ~d; }},
      {u"Not Source Copy", [](COLORREF s, COLORREF) { return ~s; }},
      {u"Not Source Erase", [](COLORREF s, COLORREF d) { return ~(s | d); }},
      {u"Merge Paint", [](COLORREF s, COLORREF d) { return ~s | d; }},
      {u"no such mode", [](COLORREF s, COLORREF) { return s; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.Name));
    // Record 2 holds a 6 x 6 picture in S. The grid colour set next is D, the cell background the
    // copy mode combines with.
    pictures({Bmp(1, 1, clRed), Bmp(6, 6, static_cast<TColor>(S))});
    TqxDBGrid* g = grid({(u"PIC;Bitmap;Original Size;" + String(c.Name)).c_str()});
    g->SetColor(static_cast<TColor>(D));
    pump();
    const TRect cell = g->CellRect(col(g, u"PIC"), 2);
    // (3, 3) lies inside the picture drawn from (1, 1). The mask drops the high byte that the
    // complementing operations set, leaving only RGB. The unknown mode is expected to act as a
    // plain source copy.
    EXPECT_EQ(pixel(g, cell.Left + 3, cell.Top + 3), c.Op(S, D) & 0xFFFFFF);
    // (12, 3) is right of the picture's columns 1 to 6, so the cell's own colour is seen there.
    EXPECT_EQ(pixel(g, cell.Left + 12, cell.Top + 3), D) << "beside the picture the cell keeps its colour";
    g->Free();
    cds->Free();
  }
}

TEST_F(QxPainters, DamagedBlobsAndTheRecordBeingInsertedShowTheBackgroundOnly) {
  const Bytes good = Bmp(8, 8, clRed);
  Bytes truncated(good.begin(), good.begin() + 40);
  // Rows 2 to 4 hold a BMP cut to 40 bytes, a header whose length of 3 disagrees with its data,
  // and a six-byte fragment. Rows 1 and 5 are whole pictures that bracket them.
  pictures({good, truncated, WithHeader(good, 3), Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10}, good});
  TqxDBGrid* g = grid({u"PIC;Bitmap;Original Size"});
  const Integer pc = col(g, u"PIC");
  const COLORREF red = RGB(255, 0, 0);
  EXPECT_GT(count(g, g->CellRect(pc, 1), red), 0);
  for (Integer row = 2; row <= 4; ++row) EXPECT_EQ(count(g, g->CellRect(pc, row), red), 0) << "row " << row;
  EXPECT_GT(count(g, g->CellRect(pc, 5), red), 0);
  // No damaged blob raises an error box while painting.
  EXPECT_EQ(errorBoxes(), 0);
  // A new record given a picture shows none until it is posted.
  cds->Last();
  // While the inserted record is unposted, its cell is drawn without the picture. Only after Post
  // does the same row show red.
  cds->Insert();
  SetBlob(cds->FieldByName(u"PIC"), good);
  pump();
  EXPECT_EQ(count(g, g->CellRect(pc, g->Row()), red), 0);
  cds->Post();
  pump();
  EXPECT_GT(count(g, g->CellRect(pc, g->Row()), red), 0);
}

TEST_F(QxPainters, ALookupPictureComesFromTheLookupDataSetsRecord) {
  TClientDataSet* pics = qxtest::MakeDataSet(
      form, {{u"KEY", TFieldType::ftString, 10}, {u"IMAGE", TFieldType::ftBlob, 0}});
  pics->SetLogChanges(false);
  const struct {
    const char16_t* Key;
    TColor Colour;
  } rows[] = {{u"紅", clRed}, {u"藍", clBlue}};
  for (const auto& r : rows) {
    pics->Append();
    pics->FieldByName(u"KEY")->SetAsString(r.Key);
    SetBlob(pics->FieldByName(u"IMAGE"), Bmp(6, 6, r.Colour));
    pics->Post();
  }
  pics->First();
  // The fields are made by hand because the lookup field needs its key, lookup set and result
  // field set before CreateDataSet.
  cds = new TClientDataSet(form);
  auto add = [&](TField* f, const String& name, TFieldKind kind) {
    f->SetFieldName(name);
    f->SetFieldKind(kind);
    f->SetDataSet(cds);
    return f;
  };
  add(new TStringField(cds), u"NAME", TFieldKind::fkData);
  add(new TStringField(cds), u"PICKEY", TFieldKind::fkData);
  TField* lookup = add(new TBlobField(cds), u"PICTURE", TFieldKind::fkLookup);
  lookup->SetKeyFields(u"PICKEY");
  lookup->SetLookupDataSet(pics);
  lookup->SetLookupKeyFields(u"KEY");
  lookup->SetLookupResultField(u"IMAGE");
  cds->CreateDataSet();
  cds->AppendRecord({u"甲", u"藍"});
  // The key for record 2 has no record in pics, so its lookup yields nothing.
  cds->AppendRecord({u"乙", u"綠"});
  cds->AppendRecord({u"丙", u"紅"});
  cds->First();
  source->SetDataSet(cds);
  TqxDBGrid* g = grid({u"PICTURE;Bitmap;Original Size"});
  const Integer pc = col(g, u"PICTURE");
  ASSERT_GT(pc, 0);
  EXPECT_GT(count(g, g->CellRect(pc, 1), RGB(0, 0, 255)), 0);
  EXPECT_EQ(count(g, g->CellRect(pc, 2), RGB(0, 0, 255)) + count(g, g->CellRect(pc, 2), RGB(255, 0, 0)), 0)
      << "a key the lookup set lacks shows the background";
  EXPECT_GT(count(g, g->CellRect(pc, 3), RGB(255, 0, 0)), 0);
  // Painting the rows moves the data set through its records. The grid must leave record 1 current
  // again.
  EXPECT_EQ(cds->RecNo(), 1) << "the grid's record is put back";
}

TEST_F(QxPainters, ImageIndexCellsDrawTheListImageAtTheFieldsValue) {
  pictures({{}, {}, {}, {}, {}, {}, {}, {}});
  auto* images = new TImageList(form);
  images->SetWidth(8);
  images->SetHeight(8);
  // The list images are red, lime and blue at indices 0, 1 and 2; anything outside that range
  // draws no image.
  for (TColor c : {clRed, clLime, clBlue}) {
    TBitmap b;
    b.SetSize(8, 8);
    b.Canvas()->Brush()->SetColor(c);
    b.Canvas()->FillRect(TRect{0, 0, 8, 8});
    images->Add(&b, nullptr);
  }
  const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255), none = ColorToRGB(clWindow);
  const struct {
    const char* Name;
    const char16_t* Field;
    Variant Value;
    COLORREF Centre;
  } cases[] = {
      {"an integer", u"IMG", Variant(1), green},
      {"a negative integer", u"IMG", Variant(-1), none},
      {"an index beyond the list", u"IMG", Variant(3), none},
      {"a float rounded up", u"FIMG", Variant(1.6), blue},
      {"a float half rounded to even", u"FIMG", Variant(2.5), blue},
      {"another half rounded to even", u"FIMG", Variant(0.5), red},
      {"a float beyond the integer range", u"FIMG", Variant(1e12), none},
      {"a large integer", u"BIG", Variant(static_cast<Int64>(1)), none},
  };
  // Row i takes case i's value. The float cases expect 1.6 to give 2, both 2.5 and 0.5 to go to
  // the even neighbour (2 and 0), and 1e12 to draw nothing. The large-integer field draws nothing
  // even with the value 1.
  Integer row = 1;
  for (const auto& c : cases) {
    cds->SetRecNo(row++);
    cds->Edit();
    cds->FieldByName(c.Field)->SetValue(c.Value);
    cds->Post();
  }
  cds->First();
  // The BIG line carries Shrink To Fit; the other two lines end in an empty parameter.
  TqxDBGrid* g = grid({u"IMG;ImageIndex;", u"FIMG;ImageIndex;", u"BIG;ImageIndex;Shrink To Fit"});
  g->SetImageList(images);
  pump();
  row = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TPoint p = centre(g, col(g, c.Field), row++);
    EXPECT_EQ(pixel(g, p.X, p.Y), c.Centre);
  }
}

TEST_F(QxPainters, CheckBoxesFollowTheirValueInEveryLook) {
  pictures({{}, {}, {}, {}});
  const struct {
    bool Flag;
    const char16_t* YN;
  } values[] = {{true, u"y"}, {false, u"N"}, {true, u"Yes"}, {false, u""}};
  Integer row = 1;
  // Rows 1 to 4 get (true, "y"), (false, "N"), (true, "Yes") and (false, ""). Rows 1 and 3 are
  // therefore the checked Boolean rows, whatever the string says.
  for (const auto& v : values) {
    cds->SetRecNo(row++);
    cds->Edit();
    cds->FieldByName(u"FLAG")->SetAsBoolean(v.Flag);
    cds->FieldByName(u"YN")->SetAsString(v.YN);
    cds->Post();
  }
  cds->First();
  using S = TqxCheckBoxInGridStyle;
  const struct {
    const char* Name;
    S Style;
    bool NewStyle;
    bool Themed;
  } looks[] = {
      {"check mark", S::cbStyleCheckmark, false, false},      {"flat check mark", S::cbStyleCheckmarkFlat, false, false},
      {"cross", S::cbStyleXmark, true, false},                {"auto, new style", S::cbStyleAuto, true, false},
      {"auto, old style", S::cbStyleAuto, false, false},      {"themed check mark", S::cbStyleCheckmark, false, true},
      {"themed auto", S::cbStyleAuto, true, true},
  };
  for (const auto& look : looks) {
    SCOPED_TRACE(look.Name);
    // The style, the new-style flag and the theme are global settings, so each look is set before
    // its grid is built. New-style controls are turned back on after the loop.
    qxGlobalIntl->SetCheckBoxInGridStyle(look.Style);
    SetNewStyleControls(look.NewStyle);
    SetThemeScheme(look.Themed ? std::optional<TThemeScheme>(TThemeScheme::NormalColor) : std::nullopt);
    // The Boolean field follows its value whatever its parameters say; the
    // string field compares with "Y" ignoring case.
    TqxDBGrid* g = grid({u"FLAG;CheckBox;No;Yes", u"YN;CheckBox;Y;N"}, {u"FLAG\t8\t旗標\tF", u"YN\t8\t是否\tF"});
    const Integer flag = col(g, u"FLAG"), yn = col(g, u"YN");
    // Boxes are compared as captured pixel pictures, not as values: checked and unchecked must
    // differ, and equal values must look alike.
    const auto checkedFlag = picture(g, boxArea(g, flag, 1)), uncheckedFlag = picture(g, boxArea(g, flag, 2));
    EXPECT_NE(checkedFlag, uncheckedFlag);
    EXPECT_EQ(picture(g, boxArea(g, flag, 3)), checkedFlag);
    EXPECT_EQ(picture(g, boxArea(g, flag, 4)), uncheckedFlag);
    EXPECT_EQ(picture(g, boxArea(g, yn, 2)), picture(g, boxArea(g, yn, 3))) << "\"N\" and \"Yes\" are not checked";
    EXPECT_NE(picture(g, boxArea(g, yn, 1)), picture(g, boxArea(g, yn, 2))) << "\"y\" is";
    // Only the looks that draw a cross are probed for black at the box's middle pixel.
    if (look.Style == S::cbStyleXmark || (look.Style == S::cbStyleAuto && !look.NewStyle)) {
      const TRect b = boxArea(g, flag, 3);
      EXPECT_EQ(pixel(g, b.Left + 6, b.Top + 6), RGB(0, 0, 0)) << "the cross meets in the middle";
    }
    // A read-only column draws its boxes disabled.
    g->ColumnByName(u"FLAG")->SetReadOnly(true);
    g->Invalidate();
    pump();
    EXPECT_NE(picture(g, boxArea(g, flag, 3)), checkedFlag);
    EXPECT_NE(picture(g, boxArea(g, flag, 4)), uncheckedFlag);
    g->Free();
  }
  SetNewStyleControls(true);
}

TEST_F(QxPainters, ACalculatedSelectedColumnFollowsTheMultiSelection) {
  cds = new TClientDataSet(form);
  auto add = [&](TField* f, const String& name, TFieldKind kind) {
    f->SetFieldName(name);
    f->SetFieldKind(kind);
    f->SetDataSet(cds);
  };
  add(new TStringField(cds), u"NAME", TFieldKind::fkData);
  add(new TStringField(cds), u"Selected", TFieldKind::fkCalculated);
  cds->CreateDataSet();
  for (const char16_t* n : {u"甲", u"乙", u"丙"}) cds->AppendRecord({Variant(n)});
  cds->First();
  source->SetDataSet(cds);
  TqxDBGrid* g = grid({u"Selected;CheckBox;Y;N"});
  // Multi-select is turned on after binding. Record 2 is then marked with SelectRecord, and the
  // set moves back to record 1 before the repaint.
  g->SetOptions(g->Options() + QO::dgMultiSelect);
  cds->Next();
  g->SelectRecord();
  cds->First();
  g->Invalidate();
  pump();
  const Integer sel = col(g, u"Selected");
  const auto first = picture(g, boxArea(g, sel, 1)), second = picture(g, boxArea(g, sel, 2));
  EXPECT_NE(second, first) << "the selected record's box is checked";
  EXPECT_EQ(picture(g, boxArea(g, sel, 3)), first);
}

TEST_F(QxPainters, AHighlightedPictureCellIsFramedInTheHighlightColour) {
  pictures({Bmp(4, 4, clRed), Bmp(4, 4, clRed)});
  TqxDBGrid* g = grid({u"PIC;Bitmap;Original Size"});
  // With row select and focus, the current row 1 is framed. The four probes sit on its left,
  // right, top and bottom edges.
  g->SetOptions(g->Options() + QO::dgRowSelect);
  g->PaintOptions()->SetActiveRecordColor(clMoneyGreen);
  g->SetFocus();
  pump();
  const COLORREF highlight = ColorToRGB(clHighlight);
  const TRect current = g->CellRect(col(g, u"PIC"), 1), other = g->CellRect(col(g, u"PIC"), 2);
  for (const TPoint p : {TPoint{current.Left, current.Top + 8}, TPoint{current.Right - 1, current.Top + 8},
                         TPoint{current.Left + 20, current.Top}, TPoint{current.Left + 20, current.Bottom - 1}})
    EXPECT_EQ(pixel(g, p.X, p.Y), highlight) << p.X << "," << p.Y;
  EXPECT_EQ(pixel(g, current.Left + 2, current.Top + 2), RGB(255, 0, 0)) << "the picture inside the frame";
  // Inside the frame, away from the picture, the cell shows the active record colour rather than
  // the highlight.
  EXPECT_EQ(pixel(g, current.Left + 20, current.Top + 8), ColorToRGB(clMoneyGreen)) << "on the record's colour";
  EXPECT_NE(pixel(g, other.Right - 1, other.Top + 8), highlight);
}

class QxEmbeddedCopies : public QxPainters {
 protected:
  // A TqxDBEdit on CITY showing its text as "*", hidden in the grid, named
  // for the column: its copies are told from the grid's own text by that.
  TqxDBGrid* withEdit(const char16_t* Line) {
    // Six customers give rows 2 to 6 for comparing copies.
    customers(6);
    edit = new TqxDBEdit(form);
    edit->SetName(u"CityEdit");
    // The password character makes every copy show stars. The copies then look alike whatever the
    // city, while the grid's own text differs from row to row.
    edit->SetPasswordChar(u'*');
    edit->SetDataSource(source);
    edit->SetDataField(u"CITY");
    // The edit is hidden and parented to the grid before binding, so the column line can find it
    // by its name.
    return grid({Line}, {}, [this](TqxDBGrid* g) {
      edit->SetVisible(false);
      edit->SetParent(g);
    });
  }
  Integer ink(TqxCustomDBGrid* g, const TRect& r) {
    // Counts the pixels in r that are not the window colour, that is, anything drawn on the
    // background.
    return r.Width() * r.Height() - count(g, r, ColorToRGB(clWindow));
  }
  TqxDBEdit* edit = nullptr;
};

TEST_F(QxEmbeddedCopies, AControlThatPaintsIntoEveryRowShowsEachRecordsCopy) {
  TqxDBGrid* g = withEdit(u"CITY;CustomEdit;CityEdit;T");
  const Integer city = col(g, u"CITY");
  // Row 2 is the reference picture. It must hold some ink, so that equal pictures in rows 3 to 6
  // cannot just be blank cells.
  const auto first = picture(g, g->CellRect(city, 2));
  EXPECT_GT(ink(g, g->CellRect(city, 2)), 0);
  for (Integer r = 3; r <= 6; ++r)
    EXPECT_EQ(picture(g, g->CellRect(city, r)), first) << "row " << r << ": the copy's \"**\", whatever the city";
  // After painting copies for every row, the first customer must be current again.
  EXPECT_EQ(code(), u"C0001") << "the record is put back";
}

TEST_F(QxEmbeddedCopies, ARightToLeftGridPaintsTheCopiesIntoTheMirroredCells) {
  TqxDBGrid* g = withEdit(u"CITY;CustomEdit;CityEdit;T");
  g->SetBiDiMode(TBiDiMode::bdRightToLeft);
  g->Invalidate();
  pump();
  const Integer city = col(g, u"CITY"), w = g->ClientWidth();
  auto mirrored = [&](Integer Row) {
    const TRect r = g->CellRect(city, Row);
    // The cell's left-to-right span [L, R) maps to [w - R + 1, w - L): with w = 600 and a cell
    // from 100 to 180, the mirrored span is 421 to 500.
    return TRect{w - r.Right + 1, r.Top, w - r.Left, r.Bottom};
  };
  EXPECT_GT(ink(g, mirrored(2)), 0);
  for (Integer r = 3; r <= 6; ++r) EXPECT_EQ(picture(g, mirrored(r)), picture(g, mirrored(2))) << "row " << r;
}

TEST_F(QxEmbeddedCopies, WithoutTheMarkOrWithAFailingDrawHandlerNoCopyIsPainted) {
  {
    TqxDBGrid* g = withEdit(u"CITY;CustomEdit;CityEdit");
    const Integer city = col(g, u"CITY");
    // Without the final T, the column uses the text path, so rows with different cities paint
    // differently.
    EXPECT_NE(picture(g, g->CellRect(city, 2)), picture(g, g->CellRect(city, 3))) << "the text path shows the cities";
    edit->Free();
    g->Free();
    cds->Free();
  }
  TqxDBGrid* g = withEdit(u"CITY;CustomEdit;CityEdit;T");
  struct TThrower : TObject {
    Integer Calls = 0;
    void Draw(TObject*, const TRect&, TField*, TGridDrawState) {
      ++Calls;
      throw Exception(u"handler failed");
    }
  } thrower;
  // The handler throws on every call. The grid catches the error, paints no copy into row 3 and
  // shows no error box.
  g->OnDrawDataCell = TqxDrawDataCellEvent(&thrower, &TThrower::Draw);
  g->Invalidate();
  pump();
  EXPECT_GT(thrower.Calls, 0);
  EXPECT_EQ(ink(g, g->CellRect(col(g, u"CITY"), 3)), 0) << "the cell keeps its background";
  EXPECT_EQ(errorBoxes(), 0) << "the handler's error is discarded";
}

}  // namespace
