// The binary cell stream: the bytes of its records, round trips through
// files with properties, merged areas, graphics and Chinese text, grids
// beyond 65,535 rows, placement at a point, whole-grid loads, and damaged
// streams that must change nothing they should not.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "platform/core/ColorIdents.h"
#include "platform/core/Streams.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"

namespace {

// The bytes of records written out by hand.
std::string Short(const std::string& s) { return std::string(1, char(s.size())) + s; }
// Encodes an integer the way the records expect: one tag byte, then the value little-endian in the
// fewest of 1, 2 or 4 bytes whose signed range holds it. Negatives keep their two's-complement low
// bytes. For example, 300 takes the 2-byte form 2C 01, and 65536 takes the 4-byte form 00 00 01
// 00.
std::string Int(Integer v) {
  auto le = [](std::uint32_t x, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += char((x >> (8 * i)) & 0xFF);
    return out;
  };
  if (v >= -128 && v <= 127) return "\x02" + le(std::uint32_t(v), 1);
  if (v >= -32768 && v <= 32767) return std::string("\x03") + le(std::uint32_t(v), 2);
  return std::string("\x04") + le(std::uint32_t(v), 4);
}
// A property is its name as a length-prefixed string, followed by a value that already carries its
// tag.
std::string Prop(const std::string& name, const std::string& value) { return Short(name) + value; }
// A boolean has no payload; the value is in the tag byte itself.
std::string Bool(bool v) { return v ? "\x09" : "\x08"; }
// The one-byte length prefix limits this helper to texts of at most 255 bytes.
std::string Str(const std::string& ascii) { return "\x06" + Short(ascii); }
// A record is the four-byte signature, the class name, a zero byte, the properties, and two zero
// bytes to close it.
std::string Record(const std::string& cls, const std::string& props) {
  return "TPF0" + Short(cls) + std::string(1, '\0') + props + std::string(2, '\0');
}

// Copies the stream's whole buffer, whatever its current position.
std::string BytesOf(TMemoryStream& ms) {
  return std::string(static_cast<const char*>(ms.Memory()), static_cast<std::size_t>(ms.Size()));
}

class BinaryCellStream : public ServicesFixture {
 protected:
  // Each call writes into a fresh stream, so the result holds only this rectangle's records.
  std::string Save(TVynStringGrid* g, const TRect& r) {
    TMemoryStream ms;
    g->SaveRectToBinStream(r, &ms);
    return BytesOf(ms);
  }
  // Rewinds after writing because the load reads from the stream's current position.
  void LoadAt(TVynStringGrid* g, TPoint p, const std::string& bytes) {
    TMemoryStream ms;
    ms.WriteBuffer(bytes.data(), Integer(bytes.size()));
    ms.SetPosition(0);
    g->LoadAtPointFromBinStream(p, &ms);
  }
  // The header's ID is the window handle when one exists and 0 otherwise, in the same integer
  // form.
  std::string Id(TVynStringGrid* g) { return Int(g->HandleAllocated() ? Integer(g->Handle()) : 0); }
};

TEST_F(BinaryCellStream, ARectangleWithoutPropertiesIsAHeaderAndOneCellRecordPerCell) {
  TFileProbeGrid* g = makeGrid(5, 4);
  Fill(g, {{u"", u"", u"", u"", u""}, {u"", u"a", u"", u"c", u""}, {u"", u"d", u"e", u"f", u""}});
  g->SetColWidths(1, 10);
  g->SetColWidths(2, 20);
  g->SetColWidths(3, 300);
  g->SetRowHeights(1, 5);
  g->SetRowHeights(2, 6);
  // TRect(1, 1, 3, 2) is inclusive: three columns and two rows. The header therefore lists the
  // widths 10,20,300 and the heights 5,6 as comma-separated text.
  std::string want = Record("TGridPropIO", Prop("ColCount", Int(3)) + Prop("RowCount", Int(2)) +
                                               Prop("ColWidths", Str("10,20,300")) + Prop("RowHeights", Str("5,6")) +
                                               Prop("FullGrid", Bool(false)) + Prop("ID", Id(g)));
  const char* texts[2][3] = {{"a", "", "c"}, {"d", "e", "f"}};
  for (Integer r = 1; r <= 2; ++r)
    for (Integer c = 1; c <= 3; ++c) {
      const std::string text = texts[r - 1][c - 1];
      // Every cell in the rectangle gets a record, empty or not. An empty text only leaves out the
      // Cell property.
      want += Record("TGridCellIO", Prop("Col", Int(c)) + Prop("Row", Int(r)) +
                                        (text.empty() ? "" : Prop("Cell", Str(text))) + Prop("HasProp", Bool(false)));
    }
  EXPECT_EQ(Save(g, TRect(1, 1, 3, 2)), want);
  // Export events cover only rows 1 and 2, the rows of the rectangle.
  EXPECT_EQ(g->Log, (std::vector<std::string>{"export start -1", "export row 1", "export row 2", "export done -1"}));
}

TEST_F(BinaryCellStream, TextsTakeTheStringFormTheirCharactersNeed) {
  struct TCase {
    String Text;
    std::string Value;
  };
  const std::string long300(300, 'x');
  // "abc" uses the short form. The 300-character text is too long for a one-byte length and gets a
  // four-byte one. The Chinese text is written as its count of UTF-16 units followed by the units,
  // and "café" as its UTF-8 byte count followed by the bytes.
  const TCase cases[] = {
      {u"abc", Str("abc")},
      {String(300, u'x'), std::string("\x0C\x2C\x01\x00\x00", 5) + long300},
      {u"\u4E2D\u6587", std::string("\x12\x02\x00\x00\x00\x2D\x4E\x87\x65", 9)},
      {u"caf\u00E9", std::string("\x14\x05\x00\x00\x00", 5) + "caf\xC3\xA9"},
  };
  TFileProbeGrid* g = makeGrid(1, 1);
  for (const TCase& t : cases) {
    g->SetCells(0, 0, t.Text);
    const std::string bytes = Save(g, TRect(0, 0, 0, 0));
    // Searching for Cell directly followed by HasProp checks the whole value and that nothing sits
    // between the two.
    EXPECT_NE(bytes.find(Prop("Cell", t.Value) + Prop("HasProp", Bool(false))), std::string::npos) << Text(t.Text);
  }
}

TEST_F(BinaryCellStream, IndicesTakeTheSmallestIntegerAndGoBeyondSixteenBits) {
  // Rows 65535 and above need the four-byte index form, since the two-byte form covers only −32768
  // to 32767.
  TFileProbeGrid* g = makeGrid(1, 70000);
  for (Integer row : {0, 300, 65535, 65536, 69999}) g->SetCells(0, row, IntToStr(row));
  EXPECT_NE(Save(g, TRect(0, 300, 0, 300)).find(Prop("Row", std::string("\x03\x2C\x01", 3))), std::string::npos);
  EXPECT_NE(Save(g, TRect(0, 65536, 0, 65536)).find(Prop("Row", std::string("\x04\x00\x00\x01\x00", 5))),
            std::string::npos);

  const String file = dir.File(u"big.bin");
  g->SaveToBinFile(file);
  TFileProbeGrid* back = makeGrid(1, 1);
  // Loading a whole-grid file into a 1×1 grid resizes it to the saved 70,000 rows.
  back->LoadFromBinFile(file);
  ASSERT_EQ(back->RowCount(), 70000);
  for (Integer row : {0, 300, 65535, 65536, 69999}) EXPECT_EQ(back->Cells(0, row), IntToStr(row));
  // A row between the filled ones reads back empty, so no text spills into cells that held none.
  EXPECT_EQ(back->Cells(0, 1), u"");
}

TEST_F(BinaryCellStream, PropertyRecordsWriteColoursSetsFloatsAndPayloadsInTheirForms) {
  TFileProbeGrid* g = makeGrid(3, 1);
  TCellProperties* p = g->GetCellProperties(0, 0);
  // clRed has a colour name and is written as an identifier. 0x123456 has none and is written as a
  // four-byte integer, low byte first.
  p->SetBrushColor(clRed);
  p->SetBorderColor(TColor(0x123456));
  p->SetFontStyle(TFontStyles{TFontStyle::fsBold, TFontStyle::fsItalic});
  g->AddCheckBox(1, 0, true, false);
  g->GetCellGraphic(1, 0)->SetCellValue(5);
  // A bitmap the grid creates itself, so its data is saved. The 2×2 size keeps the payload small.
  TBitmap* bmp = g->CreateBitmap(2, 0, false, haLeft, vaTop);
  bmp->SetSize(2, 2);
  const std::string bytes = Save(g, TRect(0, 0, 2, 0));
  // A font style set is written as its tag, each member name as a short string, and a zero byte
  // ending the list. Bitmap.Data is matched only by its tag, since the payload bytes are not
  // compared.
  const std::string fragments[] = {
      Prop("CellProperties.BrushColor", "\x07" + Short("clRed")),
      Prop("CellProperties.BorderColor", std::string("\x04\x56\x34\x12\x00", 5)),
      Prop("CellProperties.FontStyle", "\x0B" + Short("fsBold") + Short("fsItalic") + std::string(1, '\0')),
      Prop("CellGraphic.CellType", "\x07" + Short("ctCheckBox")),
      Prop("CellGraphic.CellBoolean", Bool(true)),
      Prop("CellGraphic.CellValue", std::string("\x05\x00\x00\x00\x00\x00\x00\x00\xA0\x01\x40", 11)),
      Prop("CellGraphic.CellType", "\x07" + Short("ctBitmap")),
      Prop("Bitmap.Data", "\x0A"),
  };
  for (const std::string& f : fragments) EXPECT_NE(bytes.find(f), std::string::npos) << f;
  // Never stored: the owner's coordinates, the cell object, a zero float.
  for (const char* absent : {"OwnerCol", "OwnerRow", "CellObject"})
    EXPECT_EQ(bytes.find(absent), std::string::npos) << absent;
  // The first and last occurrences coincide, so CellValue is written once, for the checkbox's 5
  // and not for the bitmap cell's zero value.
  EXPECT_EQ(bytes.find("CellValue"), bytes.rfind("CellValue"));
}

TEST_F(BinaryCellStream, AFileKeepsTextsPropertiesMergedAreasAndTheGraphicsTheGridMade) {
  TFileProbeGrid* g = makeGrid(6, 5);
  // Chinese text in both a cell and a font name exercises non-ASCII strings in texts and in
  // properties.
  g->SetCells(0, 0, u"\u4E2D\u6587 text");
  g->GetCellProperties(0, 0)->SetBrushColor(clRed);
  g->GetCellProperties(0, 0)->SetFontName(u"\u5FAE\u8F6F\u96C5\u9ED1");
  g->GetCellProperties(0, 0)->SetFontStyle(TFontStyles{TFontStyle::fsBold});
  g->GetCellProperties(0, 0)->SetBrushColorTo(clBlue);
  g->SetCells(1, 1, u"merged");
  // Cells (1,1) to (2,2) become one merged area, with (1,1) as its base.
  g->MergeCells(1, 1, 2, 2);
  g->CreateBitmap(0, 1, true, haRight, vaCenter)->SetSize(3, 4);
  TBitmap appOwned;
  appOwned.SetSize(5, 5);
  g->AddBitmap(0, 2, &appOwned, false, haLeft, vaTop);
  TStrings* radio = g->CreateRadio(3, 0, 0, 1);
  radio->Add(u"one");
  radio->Add(u"\u4E8C");
  g->CreatePicture(4, 0, false, TStretchMode::Stretch, 2, haLeft, vaTop);
  TBitmap onDisk;
  onDisk.SetSize(2, 2);
  onDisk.SaveToFile(dir.File(u"pic.bmp"));
  g->CreateFilePicture(5, 0, false, TStretchMode::noStretch, 0, haLeft, vaTop)->SetFilename(dir.File(u"pic.bmp"));
  g->AddCheckBox(4, 3, true, false);
  g->GetCellGraphic(4, 3)->SetCellValue(5);
  g->AddCheckBox(5, 3, false, false);

  const String file = dir.File(u"grid.bin");
  g->SaveToBinFile(file);
  // The 2×2 target is resized by the load to the saved 6×5.
  TFileProbeGrid* back = makeGrid(2, 2);
  back->LoadFromBinFile(file);

  ASSERT_EQ(back->ColCount(), 6);
  ASSERT_EQ(back->RowCount(), 5);
  EXPECT_EQ(CellsOf(back, 6, 5), CellsOf(g, 6, 5));
  TCellProperties* p = back->GetCellProperties(0, 0);
  EXPECT_EQ(p->BrushColor(), clRed);
  EXPECT_EQ(p->BrushColorTo(), clBlue);
  EXPECT_EQ(p->FontName(), u"\u5FAE\u8F6F\u96C5\u9ED1");
  EXPECT_EQ(p->FontStyle(), TFontStyles{TFontStyle::fsBold});
  // OwnerCol comes from where the cell lands, since the stream never stores it.
  EXPECT_EQ(p->OwnerCol(), 0);
  EXPECT_TRUE(back->IsBaseCell(1, 1));
  EXPECT_EQ(back->GetCellProperties(1, 1)->CellSpanX(), g->GetCellProperties(1, 1)->CellSpanX());
  EXPECT_EQ(back->GetCellProperties(1, 1)->CellSpanY(), g->GetCellProperties(1, 1)->CellSpanY());
  // A covered cell reports the area's base, while its own properties keep its own coordinates (row
  // 2).
  EXPECT_EQ(back->BaseCell(2, 2), TPoint(1, 1));
  EXPECT_EQ(back->GetCellProperties(2, 2)->OwnerRow(), 2);

  ASSERT_EQ(back->GetCellType(0, 1), TCellType::ctBitmap);
  TCellGraphic* bg = back->GetCellGraphic(0, 1);
  EXPECT_TRUE(bg->CellCreated());
  EXPECT_TRUE(bg->CellTransparent());
  EXPECT_EQ(bg->CellHAlign(), haRight);
  EXPECT_EQ(bg->CellVAlign(), vaCenter);
  ASSERT_NE(back->GetBitmap(0, 1), nullptr);
  EXPECT_EQ(back->GetBitmap(0, 1)->Width(), 3);
  EXPECT_EQ(back->GetBitmap(0, 1)->Height(), 4);
  // The application's own bitmap stays out: the properties come, the graphic not.
  EXPECT_TRUE(back->HasCellProperties(0, 2));
  EXPECT_EQ(back->GetCellType(0, 2), TCellType::ctEmpty);

  ASSERT_NE(back->GetRadioStrings(3, 0), nullptr);
  EXPECT_EQ(back->GetRadioStrings(3, 0)->Text(), radio->Text());
  Integer idx = -1;
  EXPECT_TRUE(back->GetRadioIdx(3, 0, idx));
  EXPECT_EQ(idx, 1);
  EXPECT_EQ(back->GetCellType(4, 0), TCellType::ctPicture);
  EXPECT_NE(back->GetPicture(4, 0), nullptr);
  ASSERT_NE(back->GetFilePicture(5, 0), nullptr);
  // A file picture keeps its file name, which points at the bitmap written to disk above.
  EXPECT_EQ(back->GetFilePicture(5, 0)->Filename(), dir.File(u"pic.bmp"));
  EXPECT_EQ(back->GetCellGraphic(4, 3)->CellValue(), 5);
  // The checkbox saved with no value comes back as 0, since a zero value is never stored.
  EXPECT_EQ(back->GetCellGraphic(5, 3)->CellValue(), 0);
  EXPECT_EQ(back->GetCellType(5, 3), TCellType::ctCheckBox);
}

TEST_F(BinaryCellStream, APartialStreamLandsWithItsFirstCellAtThePoint) {
  TFileProbeGrid* src = makeGrid(4, 4);
  Fill(src, {{u"", u"", u"", u""}, {u"", u"a", u"b", u""}, {u"", u"c", u"d", u""}});
  src->GetCellProperties(2, 2)->SetBrushColor(clLime);
  // Saves the 2×2 block (1,1) to (2,2). "a" is its first cell and the lime colour is on its last.
  const std::string bytes = Save(src, TRect(1, 1, 2, 2));
  TFileProbeGrid* g = makeGrid(10, 10);
  g->SetCells(0, 0, u"kept");
  LoadAt(g, TPoint(5, 7), bytes);
  EXPECT_EQ(g->Cells(5, 7), u"a");
  EXPECT_EQ(g->Cells(6, 7), u"b");
  EXPECT_EQ(g->Cells(5, 8), u"c");
  EXPECT_EQ(g->Cells(6, 8), u"d");
  EXPECT_EQ(g->GetCellProperties(6, 8)->BrushColor(), clLime);
  // Properties take the target's coordinates: source cell (2,2) lands at (6,8) and owns column 6.
  EXPECT_EQ(g->GetCellProperties(6, 8)->OwnerCol(), 6);
  EXPECT_EQ(g->Cells(0, 0), u"kept");
  EXPECT_EQ(g->ColCount(), 10);

  // At the edge: what falls outside is dropped, the grid does not grow.
  LoadAt(g, TPoint(9, 9), bytes);
  EXPECT_EQ(g->Cells(9, 9), u"a");
  EXPECT_EQ(g->ColCount(), 10);
  EXPECT_EQ(g->RowCount(), 10);
  // At (−1,−1) the block's first three cells fall outside the grid. Only "d", from source (2,2),
  // lands, at (0,0).
  LoadAt(g, TPoint(-1, -1), bytes);
  EXPECT_EQ(g->Cells(0, 0), u"d");
}

TEST_F(BinaryCellStream, AWholeGridStreamClearsTheTargetAndTakesItsSizes) {
  TFileProbeGrid* src = makeGrid(3, 2);
  Fill(src, {{u"a", u"b", u"c"}, {u"d", u"e", u"f"}});
  src->SetColWidths(2, 77);
  src->SetRowHeights(1, 33);
  TMemoryStream ms;
  // A whole-grid stream, unlike a rectangle, is written with FullGrid true.
  src->SaveToBinStream(&ms);
  TFileProbeGrid* g = makeGrid(8, 8);
  g->SetCells(7, 7, u"old");
  g->GetCellProperties(7, 7)->SetBrushColor(clRed);
  // Rewinds because the load reads from the current position, and saving left it at the end.
  ms.SetPosition(0);
  g->LoadFromBinStream(&ms);
  EXPECT_EQ(g->ColCount(), 3);
  EXPECT_EQ(g->RowCount(), 2);
  EXPECT_EQ(g->ColWidths(2), 77);
  EXPECT_EQ(g->RowHeights(1), 33);
  EXPECT_EQ(CellsOf(g, 3, 2), CellsOf(src, 3, 2));
  // Growing back to 8×8 shows that the old text at (7,7) was cleared, not merely cut off by the
  // smaller size.
  g->SetColCount(8);
  g->SetRowCount(8);
  EXPECT_EQ(g->Cells(7, 7), u"");
}

TEST_F(BinaryCellStream, DamagedStreamsKeepWhatWasReadAndNeverWriteOutsideTheGrid) {
  TFileProbeGrid* src = makeGrid(3, 3);
  Fill(src, {{u"a", u"b", u"c"}, {u"d", u"e", u"f"}, {u"g", u"h", u"i"}});
  const std::string whole = Save(src, TRect(0, 0, 2, 2));
  // Searching from offset 4 skips the header's own signature, so this substring is the header
  // record alone.
  const std::string headerOnly = whole.substr(0, whole.find("TPF0", 4));

  // Cut in the middle of the fifth cell record: the four before it stay.
  std::size_t cut = 0;
  // The loop stops at the sixth cell record's signature. Cutting three bytes before it removes the
  // fifth record's HasProp byte and its two closing zeros, so only a, b, c and d were read whole.
  for (int i = 0; i < 6; ++i) cut = whole.find("TPF0", cut + 1);
  TFileProbeGrid* g = makeGrid(3, 3);
  // The read error propagates, but the cells already stored stay in the grid.
  EXPECT_EQ(RaisedBy([&] { LoadAt(g, TPoint(0, 0), whole.substr(0, cut - 3)); }).ClassName, "EReadError");
  EXPECT_EQ(CellsOf(g, 3, 3), (std::vector<std::vector<String>>{{u"a", u"b", u"c"}, {u"d", u"", u""}, {u"", u"", u""}}));

  struct TCase {
    const char* Name;
    std::string Bytes;
    std::string Error;
  };
  // Builds a whole-grid header from the given counts and the width and height lists, with ID 0.
  auto header = [&](Integer cols, Integer rows, const char* widths, const char* heights) {
    return Record("TGridPropIO", Prop("ColCount", Int(cols)) + Prop("RowCount", Int(rows)) +
                                     Prop("ColWidths", Str(widths)) + Prop("RowHeights", Str(heights)) +
                                     Prop("FullGrid", Bool(true)) + Prop("ID", Int(0)));
  };
  // The cell records of the valid stream, placed after each damaged header.
  const std::string cells = whole.substr(headerOnly.size());
  // 50000 × 50000 is 2.5 billion cells. After each of these headers the 4×4 target keeps its size
  // and its text at (3,3).
  const TCase cases[] = {
      {"counts in the billions", header(50000, 50000, "1", "1") + cells, "EReadError"},
      {"a zero count", header(0, 3, "", "1,1,1") + cells, "EReadError"},
      {"a negative count", header(-3, 3, "1,1,1", "1,1,1") + cells, "EReadError"},
      {"a short width list", header(3, 3, "10,10", "1,1,1") + cells, "EStringListError"},
      {"a width that is no number", header(3, 3, "10,x,10", "1,1,1") + cells, "EConvertError"},
      {"no header at all", "TPF", "EReadError"},
  };
  for (const TCase& t : cases) {
    TFileProbeGrid* target = makeGrid(4, 4);
    target->SetCells(3, 3, u"untouched");
    EXPECT_EQ(RaisedBy([&] { LoadAt(target, TPoint(0, 0), t.Bytes); }).ClassName, t.Error) << t.Name;
    EXPECT_EQ(target->ColCount(), 4) << t.Name;
    EXPECT_EQ(target->Cells(3, 3), u"untouched") << t.Name;
  }
}

TEST_F(BinaryCellStream, ProgressIsSentAfterEachRowWhenItChanges) {
  TFileProbeGrid* g = makeGrid(1, 9);
  struct TSeen : TObject {
    std::vector<Integer> Values;
    // Collects every progress value in the order it arrives.
    void Progress(TObject*, SmallInt p) { Values.push_back(p); }
  } seen;
  g->OnFileProgress = TGridProgressEvent(&seen, &TSeen::Progress);
  // Nine rows, 0 to 8. After row r the value is r*100/8.
  Save(g, TRect(0, 0, 0, 8));
  // r / 8 * 100 with halves to even: 12.5 gives 12, 37.5 gives 38.
  EXPECT_EQ(seen.Values, (std::vector<Integer>{0, 12, 25, 38, 50, 62, 75, 88, 100}));
}

}  // namespace
