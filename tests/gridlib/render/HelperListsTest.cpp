// The integer lists, the sort index, line files and file pictures the grid
// keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "gridlib/render/VynObj.h"
#include "platform/core/Encoding.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/PngImage.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Records every notification of a list.
class Listener : public TObject {
 public:
  // One recorded notification: the object passed as sender, and the column and row it carried.
  struct Call {
    TObject* sender;
    Integer col, row;
  };
  std::vector<Call> calls;
  void Changed(TObject* Sender, Integer ACol, Integer ARow) { calls.push_back({Sender, ACol, ARow}); }
};

// Each case starts from a fresh list holding 1,2,3, made with column 7 and row 11. It runs one
// operation and checks how many notifications came, that every one names the list and 7,11, and
// what the list holds afterwards. Item writes, Add, Delete and DeleteValue of a present value
// notify once. Insert, Clear, Exchange, Move and Sort notify nothing. Writing StrValue notifies
// once per value it adds, so "4, 5" gives 2.
TEST(IntList, WhichOperationsNotifyAndWithWhichCell) {
  struct Case {
    const char* operation;
    std::function<void(TIntList&)> run;
    int notifications;
    const char16_t* after;
  };
  const Case cases[] = {
      {"item write", [](TIntList& l) { l.SetItems(1, 9); }, 1, u"1,9,3"},
      {"Add", [](TIntList& l) { l.Add(4); }, 1, u"1,2,3,4"},
      {"Delete", [](TIntList& l) { l.Delete(0); }, 1, u"2,3"},
      {"DeleteValue", [](TIntList& l) { l.DeleteValue(3); }, 1, u"1,2"},
      {"DeleteValue of an absent value", [](TIntList& l) { l.DeleteValue(7); }, 0, u"1,2,3"},
      {"Insert", [](TIntList& l) { l.Insert(0, 0); }, 0, u"0,1,2,3"},
      {"Clear", [](TIntList& l) { l.Clear(); }, 0, u""},
      {"Exchange", [](TIntList& l) { l.Exchange(0, 2); }, 0, u"3,2,1"},
      {"Move", [](TIntList& l) { l.Move(0, 2); }, 0, u"2,3,1"},
      {"StrValue write", [](TIntList& l) { l.SetStrValue(u"4, 5"); }, 2, u"4,5"},
      {"Sort", [](TIntList& l) { l.Sort([](Integer a, Integer b) { return b - a; }); }, 0, u"3,2,1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    TIntList list(7, 11);
    // The values are added before the listener is attached, so these three Adds are not counted.
    for (Integer v : {1, 2, 3}) list.Add(v);
    Listener listener;
    list.SetOnChange(TImageChangeEvent(&listener, &Listener::Changed));
    c.run(list);
    EXPECT_EQ(static_cast<int>(listener.calls.size()), c.notifications);
    for (const Listener::Call& call : listener.calls) {
      EXPECT_EQ(call.sender, &list);
      EXPECT_EQ(call.col, 7);
      EXPECT_EQ(call.row, 11);
    }
    EXPECT_EQ(list.StrValue(), c.after);
  }
}

// StrValue joins the values with commas, and the whole 32-bit range, from the minimum to the
// maximum Integer, survives a write and a read back.
TEST(IntList, StrValueReadsWritesAndStopsAtABadPart) {
  TIntList list(0, 0);
  EXPECT_EQ(list.StrValue(), u"");
  list.SetStrValue(u"-2147483648,2147483647,0");
  EXPECT_EQ(list.StrValue(), u"-2147483648,2147483647,0");
  EXPECT_EQ(list[0], std::numeric_limits<Integer>::min());
  EXPECT_TRUE(list.HasValue(0));
  EXPECT_EQ(list.IndexOf(2147483647), 1);
  EXPECT_FALSE(list.HasValue(5));

  Listener listener;
  list.SetOnChange(TImageChangeEvent(&listener, &Listener::Changed));
  // Writing "1,x,3" adds 1, which notifies once, then throws on "x" without reaching 3.
  EXPECT_THROW(list.SetStrValue(u"1,x,3"), EConvertError);
  EXPECT_EQ(list.StrValue(), u"1");  // the values before the bad part stay
  EXPECT_EQ(listener.calls.size(), 1u);
  // A value one past the Integer maximum is refused too, and the 1 left from the last write is
  // gone, so a write clears the list before it parses.
  EXPECT_THROW(list.SetStrValue(u"2147483648"), EConvertError);
  EXPECT_EQ(list.Count(), 0);
  list.SetStrValue(u"\"7\" 8,9");  // comma text: blanks separate too, quotes group
  EXPECT_EQ(list.StrValue(), u"7,8,9");
}

// A sort entry is a column with a direction. SaveToString writes each entry as "u" or "d" followed
// by its column, joined by semicolons, and LoadFromString reads that form back.
TEST(SortIndexList, RoundTripsAndSkipsEntries) {
  TSortIndexList sort(0, 0);
  sort.AddIndex(2, true);
  sort.AddIndex(5, false);
  EXPECT_EQ(sort.SaveToString(), u"u2;d5");
  // For "d5" the stored item is 5 with the top bit set; GetSortColumn gives back the bare column
  // 5.
  EXPECT_EQ(sort.Items(1), static_cast<Integer>(0x80000005u));  // raw items
  EXPECT_EQ(sort.GetSortColumn(1), 5);
  EXPECT_EQ(sort.FindIndex(5), 1);
  EXPECT_EQ(sort.FindIndex(3), -1);

  TSortIndexList back(0, 0);
  back.AddIndex(9, true);
  // back already holds u9; the load replaces it, so both lists end equal.
  back.LoadFromString(sort.SaveToString());
  EXPECT_EQ(back.StrValue(), sort.StrValue());

  struct Case {
    const char16_t* text;
    const char16_t* saved;
  };
  // A part with no column, a negative column or one past the Integer range is skipped, and so is
  // an empty part. Blanks after the letter are ignored. Any letter other than "u", even "U", loads
  // as descending. A column over 16 bits keeps its low 16 bits: 70000 - 65536 = 4464.
  const Case cases[] = {
      {u"x;;u3", u"u3"},           {u"dz;u-1;d7", u"d7"},       {u"u;d;U4", u"d4"},  // "U" is not "u"
      {u"d70000", u"d4464"},       {u"", u""},                  {u";", u""},
      {u"u 12", u"u12"},           {u"u99999999999", u""},
  };
  for (const Case& c : cases) {
    back.LoadFromString(c.text);
    EXPECT_EQ(back.SaveToString(), c.saved) << StringToUtf8(c.text);
  }

  Listener listener;
  sort.SetOnChange(TImageChangeEvent(&listener, &Listener::Changed));
  // Toggling a listed column flips its direction and notifies once. Toggling column 3, which is
  // not listed, changes nothing and stays silent.
  sort.ToggleIndex(2);
  EXPECT_EQ(sort.SaveToString(), u"d2;d5");
  EXPECT_EQ(listener.calls.size(), 1u);
  sort.ToggleIndex(3);
  EXPECT_EQ(sort.SaveToString(), u"d2;d5");
  EXPECT_EQ(listener.calls.size(), 1u);
  sort.ToggleIndex(5);
  EXPECT_EQ(sort.SaveToString(), u"d2;u5");
}

// Write adds to a pending line that only WriteLn turns into a list entry, so Count stays 2 while
// "pending" waits.
TEST(FileStringList, CursorAndPendingLineThroughAFile) {
  testsupport::TempFolder folder("ferrowick-render");
  TFileStringList out;
  EXPECT_TRUE(out.Eof());
  out.Write(u"a");
  out.Write(u"\u4E2D");
  out.WriteLn(u"b");
  out.WriteLn(u"c");
  out.Write(u"pending");
  ASSERT_EQ(out.Count(), 2);
  EXPECT_EQ(out[0], u"a\u4E2Db");
  out.Reset();  // drops the pending text
  out.WriteLn(u"d");
  const String file = folder.File(u"lines.txt");
  // The lines are saved as UTF-16; LoadFromFile below is given no encoding and still reads the CJK
  // character back.
  out.SaveToFile(file, TEncoding::Unicode());

  TFileStringList in;
  in.LoadFromFile(file);
  // Reset puts the read cursor at the first line, and Eof turns true after the last one.
  in.Reset();
  std::vector<String> read;
  while (!in.Eof()) read.push_back(in.ReadLn());
  EXPECT_EQ(read, (std::vector<String>{u"a\u4E2Db", u"c", u"d"}));
  // Reading past the end throws, and a further Reset rewinds to the first line.
  EXPECT_THROW(in.ReadLn(), EStringListError);
  in.Reset();
  EXPECT_EQ(in.ReadLn(), u"a\u4E2Db");
}

// Each test gets a fresh 4 by 2 PNG filled with red, written into a temporary folder before the
// test body runs.
class FilePicture : public ::testing::Test {
 protected:
  void SetUp() override {
    TBitmap bmp;
    bmp.SetPixelFormat(TPixelFormat::pf24bit);
    bmp.SetSize(4, 2);
    bmp.Canvas()->Brush()->SetColor(clRed);
    bmp.Canvas()->FillRect(TRect{0, 0, 4, 2});
    TPngImage png;
    png.Assign(&bmp);
    png.SaveToFile(file);
  }
  // folder is declared before file, so it is built first and exists when file is made from it.
  testsupport::TempFolder folder{"ferrowick-render"};
  const String file = folder.File(u"p.png");
};

TEST_F(FilePicture, LearnsItsSizeAndStretchesIntoTheRectangle) {
  TFilePicture p;
  // Naming the file loads it at once, which is how Width and Height are known here.
  p.SetFilename(file);
  EXPECT_EQ(p.Width(), 4);
  EXPECT_EQ(p.Height(), 2);

  HDC dc = CreateRecordingDC(40, 40, true);
  TCanvas canvas;
  canvas.SetHandle(dc);
  // The 4 by 2 picture is stretched over the 20 by 10 rectangle. The left and top edges count as
  // inside and the right and bottom as outside, so red covers 10..29 by 12..21 and stops at 30, at
  // 22 and left of 10.
  p.DrawPicture(&canvas, TRect{10, 12, 30, 22});
  EXPECT_EQ(GetPixel(dc, 10, 12), ColorToRGB(clRed));
  EXPECT_EQ(GetPixel(dc, 29, 21), ColorToRGB(clRed));
  EXPECT_NE(GetPixel(dc, 30, 21), ColorToRGB(clRed));
  EXPECT_NE(GetPixel(dc, 29, 22), ColorToRGB(clRed));
  EXPECT_NE(GetPixel(dc, 9, 12), ColorToRGB(clRed));
  // Among the recorded calls there must be a stretch, not a plain copy.
  bool stretched = false;
  for (const TGdiRecord& call : GetRecordedCalls(dc))
    stretched |= call.Call.find("Stretch") != std::string::npos;
  EXPECT_TRUE(stretched);
  // The handle is taken back from the canvas before the DC is deleted.
  canvas.SetHandle(nullptr);
  DeleteDC(dc);

  TFilePicture copy;
  // Assign copies the file name and the size.
  copy.Assign(&p);
  EXPECT_EQ(copy.Filename(), file);
  EXPECT_EQ(copy.Width(), 4);
  EXPECT_EQ(copy.Height(), 2);
}

TEST_F(FilePicture, MissingFilesRaiseOnlyWhenNamed) {
  TFilePicture p;
  // The file is loaded while it still exists.
  p.SetFilename(file);
  // The file goes away: repaints draw nothing and raise nothing.
  fs::remove(StringToUtf8(file));
  HDC dc = CreateRecordingDC(40, 40, false);
  TCanvas canvas;
  canvas.SetHandle(dc);
  EXPECT_NO_THROW(p.DrawPicture(&canvas, TRect{0, 0, 10, 10}));
  EXPECT_TRUE(GetRecordedCalls(dc).empty());
  // Naming a file that does not load raises the platform's error.
  EXPECT_THROW(p.SetFilename(file), Exception);
  // An empty name: sizes 0, nothing loaded or drawn.
  p.SetFilename(u"");
  // With no name, both sizes go back to 0.
  EXPECT_EQ(p.Width(), 0);
  EXPECT_EQ(p.Height(), 0);
  p.DrawPicture(&canvas, TRect{0, 0, 10, 10});
  EXPECT_TRUE(GetRecordedCalls(dc).empty());
  canvas.SetHandle(nullptr);
  DeleteDC(dc);

  // Assigning copies without loading.
  TFilePicture gone;
  // p's name is now empty, so the copy's name is empty too.
  gone.Assign(&p);
  EXPECT_EQ(gone.Filename(), u"");
}

TEST_F(FilePicture, StreamsItsFileNameOnly) {
  // TFilePicture is registered by name, so the streaming system can create it.
  EXPECT_NE(GetClass(u"TFilePicture"), nullptr);
  TFilePicture p;
  // Setting Filename through the property system loads the file just as SetFilename does, so the
  // size becomes known.
  SetPropValue(&p, u"Filename", Variant(file));
  EXPECT_EQ(p.Width(), 4);
  const PPropInfo width = GetPropInfo(&p, u"Width");
  ASSERT_NE(width, nullptr);
  // Width can be read but not written, so a stream can restore the size only by loading the named
  // file.
  EXPECT_FALSE(width->IsWritable());
}

}  // namespace
