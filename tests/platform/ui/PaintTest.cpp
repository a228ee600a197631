// Painting: one WM_PAINT per window per pass, a region left invalid waiting
// for the next change, redraw switched off, clipping of children and
// siblings, graphic controls, borders, scrolling window contents, PaintTo,
// pictures of windows as PNG files.
#include <filesystem>

#include "UiTestControls.h"
#include "platform/graphics/PngImage.h"
#include "tests/support/TempFolder.h"

namespace {

// A control whose paint handler can decline to paint (an update lock).
class TLockable : public TProbe {
 public:
  explicit TLockable(TComponent* o) : TProbe(o) {}
  bool Locked = false;
  Integer Messages = 0;

 protected:
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_PAINT) {
      ++Messages;
      if (Locked) {
        m.Result = 0;  // answered without BeginPaint: the region stays
        return;
      }
    }
    TProbe::WndProc(m);
  }
};

// Counts the background erases it is sent.
class TErasures : public TProbe {
 public:
  explicit TErasures(TComponent* o) : TProbe(o) {}
  Integer Erasures = 0;

 protected:
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_ERASEBKGND) ++Erasures;
    TProbe::WndProc(m);
  }
};

class PaintTest : public UiFixture {};

TEST_F(PaintTest, OnePaintPerWindowPerPassAndUnpaintedRegionsWait) {
  TForm* f = newForm();
  auto* p = Create<TLockable>(f);
  p->SetBounds(10, 10, 60, 30);
  p->SetParent(f);
  show(f);
  p->Messages = 0;
  p->Invalidate();
  p->Invalidate();
  pump();
  EXPECT_EQ(p->Messages, 1);
  p->Locked = true;
  p->Invalidate();
  pump();
  EXPECT_EQ(p->Messages, 2);
  RECT r;
  EXPECT_TRUE(GetUpdateRect(p->Handle(), &r, FALSE));  // still invalid...
  pump();
  EXPECT_EQ(p->Messages, 2);                            // ...but not asked again
  p->Locked = false;
  RECT corner{0, 0, 2, 2};
  InvalidateRect(p->Handle(), &corner, FALSE);  // the next change
  pump();
  EXPECT_EQ(p->Messages, 3);
  EXPECT_FALSE(GetUpdateRect(p->Handle(), &r, FALSE));
}

// A parent that does not clip its children paints over them, so every
// invalidation of it reaches the children it covers: also when the parent
// waits for its paint already and a child painted in between. An erase
// asked for after an invalidation without one is not lost either.
TEST_F(PaintTest, AnInvalidationAgainReachesAChildPaintedMeanwhileAndAnEraseAskedLater) {
  TForm* f = newForm();
  auto* parent = Place<TErasures>(f, 10, 10, 100, 60);
  auto* child = Place<TErasures>(parent, 5, 5, 20, 20);
  parent->Fill = RGB(255, 0, 0);
  child->Fill = RGB(0, 0, 255);
  show(f);
  ASSERT_EQ(GetWindowLong(parent->Handle(), GWL_STYLE) & WS_CLIPCHILDREN, 0);
  parent->Paints = child->Paints = 0;
  InvalidateRect(parent->Handle(), nullptr, FALSE);
  UpdateWindow(child->Handle());
  EXPECT_EQ(child->Paints, 1);
  InvalidateRect(parent->Handle(), nullptr, FALSE);
  pump();
  EXPECT_EQ(parent->Paints, 1);
  EXPECT_EQ(child->Paints, 2);
  EXPECT_EQ(pixel(child, 1, 1), RGB(0, 0, 255));
  EXPECT_EQ(pixel(parent, 1, 1), RGB(255, 0, 0));

  parent->Erasures = child->Erasures = 0;
  InvalidateRect(parent->Handle(), nullptr, FALSE);
  InvalidateRect(parent->Handle(), nullptr, TRUE);
  pump();
  EXPECT_EQ(parent->Erasures, 1);
  EXPECT_EQ(child->Erasures, 1);
}

TEST_F(PaintTest, RedrawOffKeepsTheRegionUntilRedrawIsOnAgain) {
  TForm* f = newForm();
  TProbe* p = Place<TProbe>(f, 10, 10, 60, 30);
  show(f);
  SendMessageW(p->Handle(), WM_SETREDRAW, FALSE, 0);
  p->Paints = 0;
  p->Fill = RGB(0, 255, 0);
  p->Invalidate();
  pump();
  EXPECT_EQ(p->Paints, 0);
  SendMessageW(p->Handle(), WM_SETREDRAW, TRUE, 0);
  pump();
  EXPECT_EQ(p->Paints, 1);
  EXPECT_EQ(pixel(p, 1, 1), RGB(0, 255, 0));
}

TEST_F(PaintTest, PixelsOfFormChildrenAndGraphicControls) {
  TForm* f = newForm(200, 120);
  f->SetColor(clWhite);
  TProbe* p = Place<TProbe>(f, 10, 10, 60, 30);
  TSwatch* s = Place<TSwatch>(f, 100, 10, 20, 20);
  TBox* box = Place<TBox>(f, 10, 60, 100, 50);
  TSwatch* inBox = Place<TSwatch>(box, 5, 5, 10, 10);
  inBox->Fill = RGB(0, 0, 255);
  show(f);
  struct Case {
    TControl* c;
    Integer x, y;
    COLORREF want;
  };
  const Case cases[] = {
      {f, 5, 5, RGB(255, 255, 255)},   {p, 0, 0, RGB(0, 128, 255)},  {p, 59, 29, RGB(0, 128, 255)},
      {f, 70, 40, RGB(255, 255, 255)}, {s, 0, 0, RGB(255, 0, 0)},    {s, 19, 19, RGB(255, 0, 0)},
      {f, 120, 10, RGB(255, 255, 255)}, {inBox, 9, 9, RGB(0, 0, 255)},
  };
  for (const auto& c : cases) EXPECT_EQ(pixel(c.c, c.x, c.y), c.want) << StringToUtf8(c.c->ClassName()) << " " << c.x << "," << c.y;
  // A graphic control moving away leaves its parent's colour behind.
  s->SetLeft(150);
  EXPECT_EQ(pixel(f, 105, 15), RGB(255, 255, 255));
  EXPECT_EQ(pixel(f, 155, 15), RGB(255, 0, 0));
}

TEST_F(PaintTest, SiblingsAboveClipAndChildrenKeepTheirPixels) {
  TForm* f = newForm(200, 120);
  TProbe* under = Place<TProbe>(f, 10, 10, 100, 60);
  TProbe* over = Place<TProbe>(f, 50, 30, 100, 60);
  over->Fill = RGB(200, 0, 0);
  show(f);
  EXPECT_EQ(pixel(f, 60, 40), RGB(200, 0, 0));
  // Repainting the lower one does not paint over the upper one.
  under->Fill = RGB(0, 200, 0);
  under->Repaint();
  EXPECT_EQ(pixel(f, 60, 40), RGB(200, 0, 0));
  EXPECT_EQ(pixel(f, 20, 20), RGB(0, 200, 0));
  // Bringing it up paints it over.
  under->BringToFront();
  EXPECT_EQ(pixel(f, 60, 40), RGB(0, 200, 0));
}

TEST_F(PaintTest, BordersAreDrawnInTheNonClientArea) {
  WNDCLASSW wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
  wc.lpszClassName = u"TestBordered";
  RegisterClassW(&wc);
  TForm* f = newForm(200, 120);
  f->SetColor(clWhite);
  show(f);
  HWND h = CreateWindowExW(WS_EX_CLIENTEDGE, u"TestBordered", u"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 50, 40,
                           f->Handle(), 0, 0, nullptr);
  RECT client;
  GetClientRect(h, &client);
  EXPECT_EQ(client.Right, 50 - 2 * 3);
  EXPECT_EQ(client.Bottom, 40 - 2 * 3);
  pump();
  EXPECT_EQ(pixel(f, 10, 10), GetSysColor(COLOR_WINDOWFRAME));  // the one-pixel border
  EXPECT_EQ(pixel(f, 11, 11), GetSysColor(COLOR_BTNSHADOW));     // the sunken edge's outer line
  EXPECT_EQ(pixel(f, 14, 14), GetSysColor(COLOR_WINDOW));        // the class background
  DestroyWindow(h);
}

// DefWindowProc's paint validates what waits, the class background erased
// first; sent again while nothing waits (a paint handler passing it on
// after its own BeginPaint) it draws nothing.
TEST_F(PaintTest, TheDefaultPaintValidatesWhatWaitsAndDrawsNothingWhenNothingWaits) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_HIGHLIGHT + 1));
  wc.lpszClassName = u"TestDefaultPaint";
  RegisterClassW(&wc);
  TForm* f = newForm(200, 120);
  f->SetColor(clWhite);
  show(f);
  HWND h =
      CreateWindowExW(0, u"TestDefaultPaint", u"", WS_CHILD | WS_VISIBLE, 10, 10, 50, 40, f->Handle(), 0, 0, nullptr);
  const auto blacken = [&] {
    HDC dc = GetDC(h);
    RECT all{0, 0, 50, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(h, dc);
  };
  RECT r;
  for (bool again : {false, true}) {
    SCOPED_TRACE(again ? "invalidated again" : "shown");
    if (again) {
      blacken();
      InvalidateRect(h, nullptr, TRUE);
    }
    pump();
    EXPECT_EQ(pixel(f, 20, 20), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_FALSE(GetUpdateRect(h, &r, FALSE));
  }
  blacken();
  HDC dc = GetDC(h);
  SendMessageW(h, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  ReleaseDC(h, dc);
  pump();
  EXPECT_EQ(pixel(f, 20, 20), RGB(0, 0, 0));
  EXPECT_FALSE(GetUpdateRect(h, &r, FALSE));
  DestroyWindow(h);
}

TEST_F(PaintTest, ABevelNarrowsTheClientAreaAndIsDrawnAroundIt) {
  struct Case {
    const char* Name;
    TBevelKind Kind;
    TBevelEdges Edges;
    TBevelCut Inner, Outer;
    Integer Width;
    TRect Client;  // in the control's 60 x 40 bounds
  } cases[] = {
      {"no bevel", TBevelKind::bkNone, {TBevelEdge::beLeft, TBevelEdge::beTop, TBevelEdge::beRight, TBevelEdge::beBottom},
       TBevelCut::bvRaised, TBevelCut::bvLowered, 1, {0, 0, 60, 40}},
      {"all sides, two cuts", TBevelKind::bkTile,
       {TBevelEdge::beLeft, TBevelEdge::beTop, TBevelEdge::beRight, TBevelEdge::beBottom}, TBevelCut::bvRaised,
       TBevelCut::bvLowered, 1, {2, 2, 58, 38}},
      {"left and top only", TBevelKind::bkFlat, {TBevelEdge::beLeft, TBevelEdge::beTop}, TBevelCut::bvRaised,
       TBevelCut::bvLowered, 1, {2, 2, 60, 40}},
      {"one cut, three wide", TBevelKind::bkSoft,
       {TBevelEdge::beLeft, TBevelEdge::beTop, TBevelEdge::beRight, TBevelEdge::beBottom}, TBevelCut::bvNone,
       TBevelCut::bvLowered, 3, {3, 3, 57, 37}},
  };
  for (const Case& c : cases) {
    TForm* f = newForm(200, 120);
    TProbe* p = Place<TProbe>(f, 10, 10, 60, 40);
    p->SetBevelKind(c.Kind);
    p->SetBevelEdges(c.Edges);
    p->SetBevelInner(c.Inner);
    p->SetBevelOuter(c.Outer);
    p->SetBevelWidth(c.Width);
    show(f);
    const TPoint origin = p->ClientOrigin(), corner = f->ClientToScreen({10, 10});
    EXPECT_EQ(origin.X - corner.X, c.Client.Left) << c.Name;
    EXPECT_EQ(origin.Y - corner.Y, c.Client.Top) << c.Name;
    EXPECT_EQ(p->ClientWidth(), c.Client.Width()) << c.Name;
    EXPECT_EQ(p->ClientHeight(), c.Client.Height()) << c.Name;
    f->Free();
  }
  // The default cuts: lowered outside, raised inside.
  TForm* f = newForm(200, 120);
  TProbe* p = Place<TProbe>(f, 10, 10, 60, 40);
  p->SetBevelKind(TBevelKind::bkTile);
  show(f);
  EXPECT_EQ(pixel(f, 10, 10), GetSysColor(COLOR_BTNSHADOW)) << "the lowered outer cut's shadow";
  EXPECT_EQ(pixel(f, 11, 11), GetSysColor(COLOR_BTNHIGHLIGHT)) << "the raised inner cut's light";
  EXPECT_EQ(pixel(f, 69, 49), GetSysColor(COLOR_BTNHIGHLIGHT)) << "the lowered outer cut's light";
}

TEST_F(PaintTest, ScrollWindowMovesPixelsAndInvalidatesTheUncoveredStrip) {
  TForm* f = newForm();
  TProbe* p = Place<TProbe>(f, 10, 10, 100, 50);
  show(f);
  // Paint a marker straight onto the window.
  HDC dc = GetDC(p->Handle());
  RECT mark{20, 10, 30, 20};
  HBRUSH b = CreateSolidBrush(RGB(1, 2, 3));
  FillRect(dc, &mark, b);
  DeleteObject(b);
  ReleaseDC(p->Handle(), dc);
  RECT upd;
  ScrollWindowEx(p->Handle(), 10, 0, nullptr, nullptr, nullptr, &upd, SW_INVALIDATE);
  EXPECT_EQ(TRect(upd), (TRect{0, 0, 10, 50}));
  EXPECT_EQ(pixel(p, 35, 15), RGB(1, 2, 3));
  EXPECT_EQ(pixel(p, 25, 15), RGB(0, 128, 255));
}

TEST_F(PaintTest, PaintToDrawsTheControlAndItsChildrenAnywhere) {
  TForm* f = newForm(200, 120);
  TBox* box = Place<TBox>(f, 10, 10, 100, 60);
  TProbe* p = Place<TProbe>(box, 10, 10, 30, 20);
  TSwatch* s = Place<TSwatch>(box, 50, 10, 10, 10);
  show(f);
  HDC screen = GetDC(0);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 200, 100);
  ReleaseDC(0, screen);
  HGDIOBJ old = SelectObject(mem, bmp);
  box->PaintTo(mem, 5, 5);
  EXPECT_EQ(GetPixel(mem, 5 + 10 + 1, 5 + 10 + 1), RGB(0, 128, 255));
  EXPECT_EQ(GetPixel(mem, 5 + 50 + 1, 5 + 10 + 1), RGB(255, 0, 0));
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  (void)p;
  (void)s;
}

TEST_F(PaintTest, WindowPixelsAreWrittenAsPngForAFormAndForItsChildren) {
  TForm* f = newForm();
  f->SetBorderStyle(TFormBorderStyle::bsNone);  // the surface is the client area
  f->SetAutoScroll(false);                       // no scroll bars for the child past the edge
  f->SetClientWidth(200);
  f->SetClientHeight(120);
  f->SetColor(clWhite);
  TProbe* p = Place<TProbe>(f, 10, 10, 60, 30);
  TProbe* cut = Place<TProbe>(f, 180, 100, 60, 30);  // reaches past the form's edge
  cut->Fill = RGB(255, 0, 0);
  show(f);
  p->Fill = RGB(0, 255, 0);
  p->Invalidate();  // painted by the call itself, not yet by a loop
  testsupport::TempFolder dir("ferrowick-window");
  const String file = dir.File(u"window.png");
  struct Case {
    const char* what;
    TWinControl* c;
    Integer width, height;
    COLORREF topLeft, bottomRight;
  };
  const Case cases[] = {
      {"form", f, 200, 120, RGB(255, 255, 255), RGB(255, 0, 0)},
      {"child", p, 60, 30, RGB(0, 255, 0), RGB(0, 255, 0)},
      {"child cut at the form's edge", cut, 20, 20, RGB(255, 0, 0), RGB(255, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(SaveWindowToPng(c.c->Handle(), file));
    TPngImage png;
    png.LoadFromFile(file);
    ASSERT_EQ(png.Width(), c.width);
    ASSERT_EQ(png.Height(), c.height);
    TBitmap bmp;
    bmp.Assign(&png);
    EXPECT_EQ(bmp.Canvas()->Pixels(0, 0), TColor(c.topLeft));
    EXPECT_EQ(bmp.Canvas()->Pixels(c.width - 1, c.height - 1), TColor(c.bottomRight));
  }
  std::filesystem::remove(StringToUtf8(file));
  // Nothing to write, or nowhere to write it.
  EXPECT_FALSE(SaveWindowToPng(0, file));
  EXPECT_FALSE(SaveWindowToPng(p->Handle(), u"/nonexistent-folder/window.png"));
  HWND gone = cut->Handle();
  cut->Free();
  EXPECT_FALSE(SaveWindowToPng(gone, file));
  EXPECT_FALSE(std::filesystem::exists(StringToUtf8(file)));
}

}  // namespace
