/*
 * Carries out the sample rig over the application's message loop, the window layer's device
 * contexts and its input queue. Grabs pump first and then copy with BitBlt into the sheet's
 * canvas; mouse steps queue their event and then pump.
 */
#include "tools/support/SampleSheets.h"

#include "platform/core/SysUtils.h"
#include "platform/graphics/Gdi.h"
#include "platform/ui/headless/Headless.h"  // the layer's input queue

namespace toolsupport {

void Pump() {
  // Three passes, so messages posted while earlier ones are handled also get to run.
  for (int i = 0; i < 3; ++i) Application->ProcessMessages();
}

TForm* NewForm(Integer ClientWidth, Integer ClientHeight, TPoint At) {
  TForm* f = TForm::CreateNew<TForm>(Application);
  f->SetLeft(At.X);
  f->SetTop(At.Y);
  f->SetClientWidth(ClientWidth);
  f->SetClientHeight(ClientHeight);
  f->SetColor(clBtnFace);
  return f;
}

TBitmap* NewShot(Integer Width, Integer Height) {
  auto* b = new TBitmap;
  b->SetPixelFormat(TPixelFormat::pf32bit);
  b->SetSize(Width, Height);
  b->Canvas()->Brush()->SetColor(clWhite);
  b->Canvas()->FillRect(TRect{0, 0, Width, Height});
  return b;
}

void GrabWindow(HWND Wnd, TBitmap& Shot, TPoint Origin, TPoint At) {
  Pump();
  RECT r;
  GetWindowRect(Wnd, &r);
  HDC dc = GetWindowDC(Wnd);
  // Example: a window at screen (120, 80) with Origin (100, 50) and At (10, 10) lands at (30, 40),
  // copied from the window DC's top left so the frame is included.
  BitBlt(Shot.Canvas()->Handle(), At.X + r.Left - Origin.X, At.Y + r.Top - Origin.Y, r.Right - r.Left, r.Bottom - r.Top,
         dc, 0, 0, SRCCOPY);
  ReleaseDC(Wnd, dc);
}

void GrabClient(TWinControl* Control, const TRect& Part, TBitmap& Shot, TPoint At) {
  Pump();
  HDC dc = GetDC(Control->Handle());
  // Part gives both the size and the source offset in client coordinates: Part {5, 5, 55, 25}
  // copies 50 by 20 pixels from (5, 5) to At.
  BitBlt(Shot.Canvas()->Handle(), At.X, At.Y, Part.Width(), Part.Height(), dc, Part.Left, Part.Top, SRCCOPY);
  ReleaseDC(Control->Handle(), dc);
}

void Label(TBitmap& Shot, Integer X, Integer Y, const String& Text) {
  TCanvas* c = Shot.Canvas();
  c->Brush()->SetStyle(TBrushStyle::bsClear);
  c->Font()->SetName(u"Tahoma");
  c->Font()->SetSize(8);
  c->Font()->SetColor(clBlack);
  c->TextOut(X, Y, Text);
  // Back to solid, so later fills on this canvas paint again.
  c->Brush()->SetStyle(TBrushStyle::bsSolid);
}

namespace {
void Mouse(ui::TInputEvent::Kind What, TPoint At) {
  ui::TInputEvent e;
  e.What = What;
  e.Pos = At;
  ui::EnqueueInput(e);
  Pump();
}
}  // namespace

void MouseMove(TPoint At) { Mouse(ui::TInputEvent::Kind::MouseMove, At); }
void MouseDown(TPoint At) { Mouse(ui::TInputEvent::Kind::MouseDown, At); }
void MouseUp(TPoint At) { Mouse(ui::TInputEvent::Kind::MouseUp, At); }

void MouseClick(TPoint At) {
  MouseMove(At);
  MouseDown(At);
  MouseUp(At);
}

bool Save(TBitmap& Shot, const std::string& File) { return SaveBitmapToPng(Shot.Handle(), Utf8ToString(File)); }

}  // namespace toolsupport
