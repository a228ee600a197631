/*
 * Tests TCanvas and its font, pen and brush objects. It checks when the canvas selects those
 * objects and their settings into its DC, when each object reports a change, how font sizes and
 * heights convert between resolutions, and the canvas's drawing, copying, locking and change
 * events. Most tests draw on a bitmap's canvas and then inspect either the DC through raw GDI
 * queries or the pixels through Read. The realisation tests rely on the canvas re-applying an
 * object only after that object has changed, so a raw GDI setting made between canvas calls lasts
 * until then.
 */
#include <thread>

#include "PictureTestUtil.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TypInfo.h"

namespace {

// Counts notifications. Tests set n back to zero before each step they measure.
struct Counter : TObject {
  int n = 0;
  void Hit(TObject*) { ++n; }
};

// ---- Lazy realisation ----

TEST(CanvasRealisation, RawBackgroundModeLastsUntilTheBrushChanges) {
  TBitmap b;
  Blank(b, 8, 8);
  TCanvas* c = b.Canvas();
  // The DC is fetched once, and the same DC is queried throughout the test.
  HDC dc = c->Handle();
  c->Brush()->SetColor(clRed);
  c->FillRect(Rect(0, 0, 2, 2));
  // A solid brush makes the canvas set an opaque background in the brush's colour.
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetBkColor(dc), ColorToRGB(clRed));

  SetBkMode(dc, TRANSPARENT);
  c->Rectangle(0, 0, 4, 4);  // the brush is still selected: nothing re-applied
  c->FillRect(Rect(0, 0, 2, 2));
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);

  // The new colour only takes effect on the next drawing call, not when it is set.
  c->Brush()->SetColor(clBlue);
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT) << "changing the brush alone selects nothing";
  c->Rectangle(0, 0, 4, 4);
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetBkColor(dc), ColorToRGB(clBlue));

  // A clear brush makes the background transparent, and the test expects the same for the hatched
  // bsCross.
  c->Brush()->SetStyle(TBrushStyle::bsClear);
  c->FillRect(Rect(0, 0, 2, 2));
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  c->Brush()->SetStyle(TBrushStyle::bsCross);
  c->FillRect(Rect(0, 0, 2, 2));
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
}

TEST(CanvasRealisation, RawTextColourLastsUntilTheFontChanges) {
  TBitmap b;
  Blank(b, 40, 20);
  TCanvas* c = b.Canvas();
  c->Font()->SetColor(clRed);
  c->TextOut(0, 0, u"a");
  HDC dc = c->Handle();
  EXPECT_EQ(GetTextColor(dc), ColorToRGB(clRed));
  // Neither the next TextOut nor TextWidth re-applies the font, so the raw lime colour stays.
  SetTextColor(dc, ColorToRGB(clLime));
  c->TextOut(0, 0, u"a");
  c->TextWidth(u"abc");
  EXPECT_EQ(GetTextColor(dc), ColorToRGB(clLime));
  // Changing the font makes the next text call select it again, along with its colour.
  c->Font()->SetColor(clNavy);
  c->TextOut(0, 0, u"a");
  EXPECT_EQ(GetTextColor(dc), ColorToRGB(clNavy));
  // Refresh forgets what is selected: the next text call selects the font again.
  SetTextColor(dc, 0);
  c->Refresh();
  c->TextOut(0, 0, u"a");
  EXPECT_EQ(GetTextColor(dc), ColorToRGB(clNavy));
}

// Code that draws on the raw DC (DrawText and the like) finds the canvas's
// font, text colour, pen and brush in it without a canvas call first, also
// after a change of each.
TEST(CanvasRealisation, HandleSelectsFontPenAndBrush) {
  TBitmap b;
  Blank(b, 8, 8);
  TCanvas* c = b.Canvas();
  // Checks that the DC holds the canvas's font, pen and brush handles and the font's colour.
  auto selected = [&](HDC dc) {
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), c->Font()->Handle());
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), c->Pen()->Handle());
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), c->Brush()->Handle());
    EXPECT_EQ(GetTextColor(dc), ColorToRGB(c->Font()->Color()));
  };
  c->Font()->SetColor(clRed);
  // Calling Handle alone must select everything, without any drawing call first.
  selected(c->Handle());
  c->Font()->SetColor(clBlue);
  c->Font()->SetStyle(TFontStyles{TFontStyle::fsUnderline});
  c->Pen()->SetColor(clLime);
  c->Brush()->SetColor(clYellow);
  // Several objects changed before this Handle call, and one call must pick up all the changes.
  HDC dc = c->Handle();
  selected(dc);
  // Selecting the brush also sets the background colour to the brush's colour.
  EXPECT_EQ(GetBkColor(dc), ColorToRGB(clYellow));
}

TEST(CanvasRealisation, PenModesSetTheirMixMode) {
  const std::pair<TPenMode, int> table[] = {
      {TPenMode::pmBlack, R2_BLACK},           {TPenMode::pmWhite, R2_WHITE},
      {TPenMode::pmNop, R2_NOP},               {TPenMode::pmNot, R2_NOT},
      {TPenMode::pmCopy, R2_COPYPEN},          {TPenMode::pmNotCopy, R2_NOTCOPYPEN},
      {TPenMode::pmMergePenNot, R2_MERGEPENNOT}, {TPenMode::pmMaskPenNot, R2_MASKPENNOT},
      {TPenMode::pmMergeNotPen, R2_MERGENOTPEN}, {TPenMode::pmMaskNotPen, R2_MASKNOTPEN},
      {TPenMode::pmMerge, R2_MERGEPEN},        {TPenMode::pmNotMerge, R2_NOTMERGEPEN},
      {TPenMode::pmMask, R2_MASKPEN},          {TPenMode::pmNotMask, R2_NOTMASKPEN},
      {TPenMode::pmXor, R2_XORPEN},            {TPenMode::pmNotXor, R2_NOTXORPEN}};
  TBitmap b;
  Blank(b, 4, 4);
  TCanvas* c = b.Canvas();
  for (auto [mode, rop] : table) {
    c->Pen()->SetMode(mode);
    // LineTo makes the canvas apply the pen and its mix mode.
    c->LineTo(1, 1);
    EXPECT_EQ(GetROP2(c->Handle()), rop) << static_cast<int>(mode);
  }
  // A raw SetROP2 lasts until the pen changes.
  SetROP2(c->Handle(), R2_BLACK);
  c->LineTo(2, 2);
  EXPECT_EQ(GetROP2(c->Handle()), R2_BLACK);
  c->Pen()->SetColor(clRed);
  c->LineTo(3, 3);
  // The loop ended on pmNotXor. After the colour change the pen is applied again, which brings
  // back R2_NOTXORPEN and overwrites the raw R2_BLACK.
  EXPECT_EQ(GetROP2(c->Handle()), R2_NOTXORPEN);
}

// ---- Change events ----

TEST(GraphicsObjects, OnChangeFiresOncePerRealChange) {
  TFont f;
  Counter k;
  f.OnChange = TNotifyEvent(&k, &Counter::Hit);
  struct Step {
    std::function<void()> act;
    int events;
  };
  TFont same, other;
  other.SetName(u"Arial");
  other.SetStyle({TFontStyle::fsBold});
  // Events fire only for real changes. Tahoma and size 8 are the defaults, so setting them again
  // raises none. 10 pt at 96 ppi is already height -13. The empty name is ignored. The first
  // Assign of same differs and fires, but the second does not.
  const Step steps[] = {
      {[&] { f.SetName(u"Tahoma"); }, 0},  {[&] { f.SetName(u"Arial"); }, 1},
      {[&] { f.SetName(u""); }, 0},        {[&] { f.SetSize(8); }, 0},
      {[&] { f.SetSize(10); }, 1},         {[&] { f.SetHeight(-13); }, 0},
      {[&] { f.SetStyle({TFontStyle::fsItalic}); }, 1},
      {[&] { f.SetColor(clRed); }, 1},     {[&] { f.SetColor(clRed); }, 0},
      {[&] { f.SetCharset(CHINESEBIG5_CHARSET); }, 1},
      {[&] { f.SetPitch(TFontPitch::fpFixed); }, 1},
      {[&] { f.SetOrientation(900); }, 1}, {[&] { f.Assign(&same); }, 1},
      {[&] { f.Assign(&same); }, 0},       {[&] { f.Assign(&other); }, 1},
  };
  // The counter is reset before each step so that each step's count stands on its own.
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    k.n = 0;
    steps[i].act();
    EXPECT_EQ(k.n, steps[i].events) << "step " << i;
  }

  TPen p;
  Counter kp;
  p.OnChange = TNotifyEvent(&kp, &Counter::Hit);
  p.SetWidth(1);
  p.SetWidth(-3);
  p.SetColor(clBlack);
  // Width 1 and black are the defaults, and the test expects a width of -3 to raise no event
  // either.
  EXPECT_EQ(kp.n, 0);
  p.SetWidth(2);
  p.SetStyle(TPenStyle::psDot);
  p.SetMode(TPenMode::pmXor);
  EXPECT_EQ(kp.n, 3);

  TBrush br;
  Counter kb;
  br.OnChange = TNotifyEvent(&kb, &Counter::Hit);
  br.SetStyle(TBrushStyle::bsClear);
  EXPECT_EQ(kb.n, 1);
  // Setting any colour on a clear brush makes it solid, so an event fires even though the colour
  // is unchanged.
  br.SetColor(clWhite);  // same colour, but a clear brush becomes solid
  EXPECT_EQ(kb.n, 2);
  EXPECT_EQ(br.Style(), TBrushStyle::bsSolid);
  br.SetColor(clWhite);
  EXPECT_EQ(kb.n, 2);
}

TEST(GraphicsObjects, FontSizeAndHeight) {
  struct Row {
    Integer size, ppi, height;
  };
  // The height is minus size × ppi / 72, rounded to the nearest pixel. For example, 8 pt at 96 ppi
  // is 10.67 px, giving -11, and 8 pt at 120 ppi is 13.33 px, giving -13.
  const Row rows[] = {{8, 96, -11}, {9, 96, -12}, {10, 96, -13}, {12, 96, -16}, {72, 96, -96}, {8, 120, -13}};
  for (const Row& r : rows) {
    TFont f;
    f.SetPixelsPerInch(r.ppi);
    f.SetSize(r.size);
    EXPECT_EQ(f.Height(), r.height) << r.size << "pt at " << r.ppi;
    EXPECT_EQ(f.Size(), r.size);
  }
  TFont f;
  EXPECT_EQ(f.Name(), u"Tahoma");
  EXPECT_EQ(f.Size(), 8);
  EXPECT_EQ(f.Height(), -11);
  // A positive height is a cell height, and Size then reads negative: 16 × 72 / 96 = 12, so the
  // size is -12.
  f.SetHeight(16);  // a cell height reads as a negative size
  EXPECT_EQ(f.Size(), -12);
  f.SetHeight(-16);
  // Changing the resolution keeps the height, so the size is worked out again: 16 × 72 / 72 = 16.
  f.SetPixelsPerInch(72);  // the height stays
  EXPECT_EQ(f.Height(), -16);
  EXPECT_EQ(f.Size(), 16);
}

// A canvas keeps its own resolution (a printer's canvas font is at the
// printer's): a font of another resolution assigned to it comes over at its
// point size, not with its Height in the other's pixels; at the same
// resolution the Height comes over exactly, a size between points included.
// Kept with SaveFont and assigned back, the canvas's font is as it was.
TEST(GraphicsObjects, AssignedFontsKeepTheirPointSizeAcrossResolutionsAndSavedOnesComeBackExactly) {
  struct Row {
    Integer fromPpi, fromHeight, toPpi, height, size;
  };
  // With different resolutions the size is carried over. For example, -33 px at 300 ppi is 7.92
  // pt, which rounds to 8, and 8 pt at 96 ppi gives -11. With the same resolution the height comes
  // over as it is, so -35 at 300 stays -35 even though it reads as 8 pt.
  const Row rows[] = {
      {96, -11, 300, -33, 8},  {300, -33, 96, -11, 8}, {96, -16, 600, -100, 12},
      {96, 16, 300, 50, -12},  // a cell height stays one
      {300, -35, 300, -35, 8}, {96, -15, 96, -15, 11}, {100, -14, 100, -14, 10},
  };
  for (const Row& r : rows) {
    TFont source;
    source.SetPixelsPerInch(r.fromPpi);
    source.SetHeight(r.fromHeight);
    source.SetName(u"Arial");
    source.SetStyle({TFontStyle::fsBold});
    source.SetColor(clRed);
    TBitmap b;
    Blank(b, 4, 4);
    TCanvas* c = b.Canvas();
    c->Font()->SetPixelsPerInch(r.toPpi);
    // SetFont assigns the source font to the canvas font, and the canvas font keeps its own
    // resolution.
    c->SetFont(&source);
    const std::string row =
        std::to_string(r.fromHeight) + " at " + std::to_string(r.fromPpi) + " to " + std::to_string(r.toPpi);
    EXPECT_EQ(c->Font()->PixelsPerInch(), r.toPpi) << row;
    EXPECT_EQ(c->Font()->Height(), r.height) << row;
    EXPECT_EQ(c->Font()->Size(), r.size) << row;
    EXPECT_EQ(c->Font()->Name(), u"Arial") << row;
    EXPECT_EQ(c->Font()->Style(), TFontStyles{TFontStyle::fsBold}) << row;
    EXPECT_EQ(c->Font()->Color(), clRed) << row;
    // The source font must be left untouched.
    EXPECT_EQ(source.PixelsPerInch(), r.fromPpi) << row;
    EXPECT_EQ(source.Height(), r.fromHeight) << row;

    TFont saved;
    SaveFont(&saved, c->Font());
    // The height is changed before the saved font is assigned back, to show that the saved font
    // restores it.
    c->Font()->SetHeight(-1);
    c->Font()->Assign(&saved);
    EXPECT_EQ(c->Font()->Height(), r.height) << row << ", saved and put back";
  }
}

TEST(GraphicsObjects, FontHandleDescribesTheFont) {
  TFont f;
  f.SetName(u"Times New Roman, Arial");  // one literal face name, kept as given
  f.SetSize(10);
  f.SetStyle({TFontStyle::fsBold, TFontStyle::fsUnderline});
  f.SetOrientation(900);
  HFONT h = f.Handle();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(f.Handle(), h) << "cached";
  LOGFONTW lf;
  ASSERT_EQ(GetObject(h, sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
  EXPECT_EQ(String(lf.lfFaceName), u"Times New Roman, Arial");
  // 10 pt at the default 96 ppi gives -13 px.
  EXPECT_EQ(lf.lfHeight, -13);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(lf.lfUnderline, 1);
  EXPECT_EQ(lf.lfItalic, 0);
  EXPECT_EQ(lf.lfEscapement, 900);
  f.SetColor(clRed);
  EXPECT_EQ(f.Handle(), h) << "the colour is not part of the handle";
  // lfFaceName holds 32 characters including its terminator, so a 40-character name is cut to 31.
  f.SetName(String(40, u'x'));
  ASSERT_EQ(GetObject(f.Handle(), sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
  EXPECT_EQ(String(lf.lfFaceName).size(), 31u);
}

TEST(GraphicsObjects, PublishedForLayouts) {
  TFont f;
  SetStrProp(&f, u"Name", u"Courier New");
  SetOrdProp(&f, u"Size", 12);
  SetSetProp(&f, u"Style", u"[fsBold,fsItalic]");
  SetOrdProp(&f, u"Color", clRed);
  EXPECT_EQ(f.Name(), u"Courier New");
  // 12 pt at the default 96 ppi is 16 px, so Height reads -16.
  EXPECT_EQ(f.Height(), -16);
  EXPECT_EQ(f.Style(), (TFontStyles{TFontStyle::fsBold, TFontStyle::fsItalic}));
  EXPECT_EQ(f.Color(), clRed);
  EXPECT_FALSE(IsStoredProp(&f, u"Size"));
  TPen p;
  SetEnumProp(&p, u"Mode", u"pmXor");
  EXPECT_EQ(p.Mode(), TPenMode::pmXor);
  TBrush b;
  SetEnumProp(&b, u"Style", u"bsDiagCross");
  EXPECT_EQ(b.Style(), TBrushStyle::bsDiagCross);
}

// ---- Drawing ----

TEST(Canvas, TextOutMovesThePenPosition) {
  TBitmap b;
  Blank(b, 100, 30);
  TCanvas* c = b.Canvas();
  c->TextOut(5, 3, u"Hello");
  const Integer w = c->TextWidth(u"Hello");
  EXPECT_GT(w, 0);
  // TextOut leaves the pen at its start point moved right by the text's width.
  EXPECT_EQ(c->PenPos(), Point(5 + w, 3));
  EXPECT_EQ(c->TextExtent(u"gh").cy, c->TextHeight(u"gh"));
  c->TextOut(c->PenPos().X, 3, u"!");
  // Writing again from PenPos moves the pen on by the width of the new text.
  EXPECT_EQ(c->PenPos().X, 5 + w + c->TextWidth(u"!"));
}

TEST(Canvas, CopyRectUsesTheCopyMode) {
  // Source pixel red, destination pixel lime: the result of each mode.
  const std::pair<TCopyMode, COLORREF> table[] = {
      {cmSrcCopy, 0x0000FF},    {cmNotSrcCopy, 0xFFFF00}, {cmSrcAnd, 0x000000},
      {cmSrcPaint, 0x00FFFF},   {cmSrcInvert, 0x00FFFF},  {cmBlackness, 0x000000},
      {cmWhiteness, 0xFFFFFF},  {cmDstInvert, 0xFF00FF},  {cmSrcErase, 0x0000FF},
      {cmNotSrcErase, 0xFF0000}};
  TBitmap src;
  Blank(src, 2, 2, clRed);
  for (auto [mode, expected] : table) {
    TBitmap dst;
    Blank(dst, 2, 2, clLime);
    dst.Canvas()->SetCopyMode(mode);
    dst.Canvas()->CopyRect(Rect(0, 0, 1, 1), src.Canvas(), Rect(0, 0, 1, 1));
    EXPECT_EQ(ColorToRGB(dst.Canvas()->Pixels(0, 0)), expected) << std::hex << mode;
    // Only the one-pixel target rectangle changes, and the pixel at (1, 1) stays lime.
    EXPECT_EQ(ColorToRGB(dst.Canvas()->Pixels(1, 1)), ColorToRGB(clLime));
  }
  // Stretching: one source pixel covers two by two.
  TBitmap s2, d2;
  Paint(s2, {"rb", "gk"});
  Blank(d2, 4, 4);
  // A destination twice the size of the source stretches each source pixel into a 2 by 2 block.
  d2.Canvas()->CopyRect(Rect(0, 0, 4, 4), s2.Canvas(), Rect(0, 0, 2, 2));
  EXPECT_EQ(Read(d2), (std::vector<std::string>{"rrbb", "rrbb", "ggkk", "ggkk"}));
}

TEST(Canvas, BrushCopyShowsTheBrushWhereTheBitmapHasTheColour) {
  TBitmap bm;
  Paint(bm, {"rgr", "grg"});
  TBitmap dst;
  Blank(dst, 5, 3);
  dst.Canvas()->Brush()->SetColor(clBlue);
  // Where the bitmap is red, the brush's blue shows instead. The other pixels are copied unchanged
  // into x 1 to 4 of the destination.
  dst.Canvas()->BrushCopy(Rect(1, 0, 4, 2), &bm, Rect(0, 0, 3, 2), clRed);
  EXPECT_EQ(Read(dst), (std::vector<std::string>{".bgb.", ".gbg.", "....."}));
}

TEST(Canvas, DrawsMonochromeBitmapsInFontAndBrushColours) {
  TBitmap mono;
  Paint(mono, {"k.", ".k"});
  mono.SetMonochrome(true);
  ASSERT_TRUE(mono.Monochrome());
  TBitmap dst;
  Blank(dst, 2, 2);
  dst.Canvas()->Font()->SetColor(clRed);
  dst.Canvas()->Brush()->SetColor(clBlue);
  // The black pixels of a monochrome bitmap take the font colour and the white ones take the brush
  // colour, so "k." becomes "rb".
  dst.Canvas()->Draw(0, 0, &mono);
  EXPECT_EQ(Read(dst), (std::vector<std::string>{"rb", "br"}));
}

TEST(Canvas, PixelsAndFillOperations) {
  TBitmap b;
  Blank(b, 6, 4);
  TCanvas* c = b.Canvas();
  c->SetPixels(2, 1, clRed);
  EXPECT_EQ(c->Pixels(2, 1), ColorToRGB(clRed));
  // Reading a pixel outside the bitmap gives CLR_INVALID rather than raising.
  EXPECT_EQ(static_cast<COLORREF>(c->Pixels(10, 10)), CLR_INVALID);
  c->Brush()->SetColor(clBlue);
  c->FrameRect(Rect(0, 0, 6, 4));
  c->Brush()->SetColor(clLime);
  // FrameRect draws the border in the brush colour. The fill then spreads from (1, 1) until it
  // meets that blue.
  c->FloodFill(1, 1, clBlue, TFillStyle::fsBorder);
  EXPECT_EQ(Read(b), (std::vector<std::string>{"bbbbbb", "bggggb", "bggggb", "bbbbbb"}));
  EXPECT_EQ(c->ClipRect(), Rect(0, 0, 6, 4));
}

TEST(Canvas, WithoutADcDrawingRaises) {
  TCanvas c;
  try {
    // A plain TCanvas has no DC and no CreateHandle override, so the first drawing call must
    // raise.
    c.FillRect(Rect(0, 0, 1, 1));
    FAIL() << "no exception";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message, u"Canvas does not allow drawing");
  }
}

TEST(Canvas, SubclassesSupplyTheirDcOnDemand) {
  struct LazyCanvas : TCanvas {
    HDC dc = nullptr;
    int created = 0;
    // Counts each time the canvas asks for a DC, and hands over the test's memory DC.
    void CreateHandle() override {
      ++created;
      SetHandle(dc);
    }
  };
  HDC screen = GetDC(0);
  // The bitmap matches the screen format and is selected into a memory DC, so whatever the canvas
  // draws lands in bm.
  HBITMAP bm = CreateCompatibleBitmap(screen, 4, 4);
  ReleaseDC(0, screen);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bm);
  {
    LazyCanvas lc;
    lc.dc = dc;
    EXPECT_FALSE(lc.HandleAllocated());
    lc.Brush()->SetColor(clRed);
    lc.FillRect(Rect(0, 0, 2, 2));
    lc.FillRect(Rect(2, 2, 4, 4));
    // Two fills need only one CreateHandle, because the handle stays until it is freed.
    EXPECT_EQ(lc.created, 1);
    lc.FreeHandle();
    EXPECT_FALSE(lc.HandleAllocated());
    // After FreeHandle, the next drawing call asks for a DC again.
    lc.FillRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(lc.created, 2);
    lc.FreeHandle();
  }
  // Once the canvas is gone, the pixel drawn by the second fill must still be red in the DC it
  // drew into.
  EXPECT_EQ(GetPixel(dc, 3, 3), ColorToRGB(clRed));
  // The original bitmap is selected back before the DC and bm are deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bm);
}

TEST(Canvas, LockIsRecursiveAndExcludesOtherThreads) {
  TCanvas c;
  c.Lock();
  // The lock is recursive: the owning thread can take it again, and the count rises to 2.
  EXPECT_TRUE(c.TryLock());
  EXPECT_EQ(c.LockCount(), 2);
  bool other = true;
  // A second thread cannot take the lock while this thread holds it.
  std::thread t([&] { other = c.TryLock(); });
  t.join();
  EXPECT_FALSE(other);
  c.Unlock();
  c.Unlock();
  EXPECT_EQ(c.LockCount(), 0);
  std::thread t2([&] {
    other = c.TryLock();
    // The other thread releases the lock it got, so the canvas is not left locked when it is
    // destroyed.
    if (other) c.Unlock();
  });
  t2.join();
  EXPECT_TRUE(other);
}

TEST(Canvas, ChangeEventsBracketDrawing) {
  TBitmap b;
  Blank(b, 4, 4);
  Counter changing, changed;
  TCanvas* c = b.Canvas();
  c->OnChanging = TNotifyEvent(&changing, &Counter::Hit);
  c->OnChange = TNotifyEvent(&changed, &Counter::Hit);
  c->FillRect(Rect(0, 0, 1, 1));
  c->LineTo(2, 2);
  c->MoveTo(0, 0);  // moving draws nothing
  // FillRect and LineTo each fire one OnChanging and one OnChange. MoveTo fires neither, so both
  // counts are 2.
  EXPECT_EQ(changing.n, 2);
  EXPECT_EQ(changed.n, 2);
}

}  // namespace
