// The recording DC and PNG output.
#include <cstdio>
#include <fstream>

#include "GdiTestUtil.h"
#include "tests/support/TempFolder.h"

namespace {

// The test DC is 100 by 50. The calls that set pen, brush, background mode, ROP2 and window origin
// make no entries of their own. Instead, each drawing record carries the state that was in force
// when it was drawn.
TEST(RecordingTest, LogsCallsWithState) {
  HDC dc = CreateRecordingDC(100, 50, false);
  ASSERT_NE(dc, nullptr);
  HPEN pen = CreatePen(PS_DOT, 1, 0x0000FF);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HBRUSH brush = CreateSolidBrush(0x00FF00);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  SetBkMode(dc, TRANSPARENT);
  SetROP2(dc, R2_XORPEN);
  SetWindowOrgEx(dc, 10, 0, nullptr);
  Rectangle(dc, 11, 2, 30, 40);
  IntersectClipRect(dc, 10, 0, 20, 5);
  MoveToEx(dc, 12, 1, nullptr);
  LineTo(dc, 15, 4);
  std::vector<TGdiRecord> log = GetRecordedCalls(dc);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].ToString(), "Rectangle(11,2,30,40)");
  EXPECT_EQ(log[0].PenColor, 0x0000FFu);
  EXPECT_EQ(log[0].PenStyle, PS_DOT);
  EXPECT_EQ(log[0].BrushColor, 0x00FF00u);
  EXPECT_EQ(log[0].BkMode, TRANSPARENT);
  EXPECT_EQ(log[0].Rop2, R2_XORPEN);
  EXPECT_FALSE(log[0].Clipped);
  // With the window origin at x=10, the unclipped 100 by 50 device area is reported as logical
  // 10..110 by 0..50.
  EXPECT_EQ(log[0].ClipBox, (RECT{10, 0, 110, 50}));  // logical units
  EXPECT_EQ(log[2].Call, "LineTo");
  // LineTo comes after IntersectClipRect, so it is flagged as clipped and carries that clip box.
  EXPECT_TRUE(log[2].Clipped);
  EXPECT_EQ(log[2].ClipBox, (RECT{10, 0, 20, 5}));
  ClearRecordedCalls(dc);
  EXPECT_TRUE(GetRecordedCalls(dc).empty());
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
  DeleteDC(dc);
  // After DeleteDC, asking for the deleted handle's log gives an empty vector.
  EXPECT_TRUE(GetRecordedCalls(dc).empty());
}

TEST(RecordingTest, CanAlsoDraw) {
  // Passing true makes the DC paint into a real 4 by 4 bitmap as well as record. The bitmap starts
  // white.
  HDC dc = CreateRecordingDC(4, 4, true);
  EXPECT_EQ(GetPixel(dc, 0, 0), 0xFFFFFFu);
  RECT r{1, 1, 3, 3};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(GetPixel(dc, 1, 1), 0u);
  EXPECT_EQ(GetRecordedCalls(dc).at(0).ToString(), "FillRect(1,1,3,3)");
  HBITMAP bm = GetCurrentBitmap(dc);
  BITMAP info;
  ASSERT_EQ(GetObject(bm, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 4);
  DeleteDC(dc);
  // A type of 0 means the handle no longer names an object, so deleting the DC also freed its
  // bitmap.
  EXPECT_EQ(GetObjectType(bm), 0u);  // the bitmap went with the DC
}

// A PNG is an 8-byte signature and then the IHDR chunk: length at bytes 8..11, type at 12..15, and
// big-endian width and height at 16..19 and 20..23. These two chunks alone fill 33 bytes, so any
// valid file is longer.
TEST(PngTest, WritesAReadablePng) {
  Canvas cv(5, 3);
  SetPixelV(cv.dc, 1, 1, 0x0000FF);
  testsupport::TempFolder dir("ferrowick-png");
  const std::string path = dir.File("gdi_png_test.png");
  ASSERT_TRUE(SaveBitmapToPng(cv.bmp, Utf8ToString(path)));
  std::ifstream f(path, std::ios::binary);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ASSERT_GT(data.size(), 33u);
  const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(sig, sig + 8, data.begin()));
  EXPECT_EQ(std::string(data.begin() + 12, data.begin() + 16), "IHDR");
  EXPECT_EQ(data[19], 5);  // width, big-endian
  EXPECT_EQ(data[23], 3);  // height
  std::remove(path.c_str());
  // Three failure cases return false: a null bitmap, a zero-size surface, and a path inside a
  // directory that does not exist.
  EXPECT_FALSE(SaveBitmapToPng(nullptr, Utf8ToString(path)));
  EXPECT_FALSE(TSurface::Create(0, 0).SaveToPng(Utf8ToString(path)));
  EXPECT_FALSE(cv.bmp ? TSurface::Create(1, 1).SaveToPng(u"/nonexistent-dir/x.png") : true);
}

}  // namespace
