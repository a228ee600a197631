/*
 * Keeps the hint font name shared by the whole unit, and a hint window that shows each hint either
 * as decoded wide text on one line or as markup drawn by DrawMarkup. Both paths go through
 * MeasureHint, so the size used to place the window comes from the same canvas and font that paint
 * it. ActivateHint stores the decoded wide text and the measured height in the window's fields.
 * Paint reads those fields back, so it depends on ActivateHint having run for the current caption.
 */
#include "gridlib/core/VynHintWindow.h"

#include "gridlib/render/QyrHTMLE.h"
#include "gridlib/render/VynUtil.h"

namespace {
// A function-local static is built on first use, so getting or setting the name works even during
// other static initialisation.
String& HintFontNameStore() {
  static String name;
  return name;
}

bool IsWideHint(const String& S) { return CellTextKind(S, true) == ctkWideText; }

// One line of wide text on the canvas: measured with DT_CALCRECT, or drawn.
void WideTextLine(TCanvas* Canvas, const WideString& Text, RECT& R, UINT Extra) {
  DrawTextW(Canvas->Handle(), Text.c_str(), static_cast<int>(Text.size()), &R, DT_NOPREFIX | DT_SINGLELINE | Extra);
}

void UseHintFontName(TCanvas* Canvas) {
  if (!VynHintFontName().empty()) Canvas->Font()->SetName(VynHintFontName());
}
}  // namespace

const String& VynHintFontName() { return HintFontNameStore(); }
void SetVynHintFontName(const String& Name) { HintFontNameStore() = Name; }

BEGIN_MESSAGE_MAP(THTMLHintWindow)
  MESSAGE_HANDLER(CM_TEXTCHANGED, CMTextChanged)
END_MESSAGE_MAP

THTMLHintWindow::THTMLHintWindow(TComponent* AOwner) : THintWindow(AOwner) {
  if (Screen && Screen->HintFont()) Canvas()->Font()->Assign(Screen->HintFont());
}

void THTMLHintWindow::CreateParams(TCreateParams& Params) {
  THintWindow::CreateParams(Params);
  Params.Style &= ~static_cast<DWORD>(WS_BORDER);
  if (CheckWin32Version(5, 1)) Params.WindowClass.style |= CS_DROPSHADOW;
  else Params.WindowClass.style &= ~static_cast<UINT>(CS_DROPSHADOW);
}

// A wide hint first takes the hint font name so its measure matches Paint. DT_CALCRECT grows r to
// the text's extent and draws nothing. A markup hint returns the size that DrawMarkup reports in
// XSize and YSize.
TSize THTMLHintWindow::MeasureHint(const String& AHint, Integer MaxWidth, bool& Wide, WideString& Decoded) {
  TCanvas* c = Canvas();
  Wide = IsWideHint(AHint);
  if (Wide) {
    UseHintFontName(c);
    Decoded = DecodeUnicodeText(AHint);
    RECT r{0, 0, MaxWidth, 0};
    WideTextLine(c, Decoded, r, DT_CALCRECT);
    return {r.Right - r.Left, r.Bottom - r.Top};
  }
  TDrawMarkupParams p;
  p.Text = AHint;
  p.R = TRect{0, 0, MaxWidth, 0};
  p.CheckHeight = true;
  DrawMarkup(c, p);
  return {p.XSize, p.YSize};
}

TRect THTMLHintWindow::CalcHintRect(Integer MaxWidth, const String& AHint, void*) {
  bool wide = false;
  WideString decoded;
  const TSize s = MeasureHint(AHint, MaxWidth, wide, decoded);
  return TRect{0, 0, s.cx, s.cy};
}

void THTMLHintWindow::ActivateHint(TRect Rect, const String& AHint) {
  SetCaption(AHint);
  bool wide = false;
  WideString decoded;
  // The text is measured within at most 1,008 pixels of width, whatever Rect holds.
  const TSize s = MeasureHint(AHint, 1008, wide, decoded);
  if (wide) FWideCaption = decoded;
  else FWideCaption.clear();
  // With markup text of 100 by 16, the window becomes 116 by 20.
  const Integer extra = wide ? 8 : 16;
  FTextWidth = s.cx;
  FTextHeight = s.cy;
  TRect r{Rect.Left, Rect.Top, Rect.Left + s.cx + extra, Rect.Top + s.cy + 4};
  MONITORINFO mi{};
  mi.cbSize = sizeof(mi);
  if (GetMonitorInfo(MonitorFromPoint(POINT{r.Left, r.Top}, MONITOR_DEFAULTTONEAREST), &mi)) {
    const TRect m = mi.rcMonitor;
    // The shift keeps the width. With a monitor right edge of 1920 and r spanning 1850 to 2000
    // (width 150), Right becomes 1918 and Left becomes 1768.
    if (r.Right > m.Right) {
      const Integer w = r.Width();
      r.Right = m.Right - 2;
      r.Left = r.Right - w;
    }
    if (r.Bottom > m.Bottom) {
      r.Bottom = m.Bottom - 2;
      r.Top = r.Bottom - s.cy - 4;
    }
  }
  UpdateBoundsRect(r);
  SetWindowPos(Handle(), HWND_TOPMOST, r.Left, r.Top, r.Width(), r.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
  Invalidate();
}

void THTMLHintWindow::Paint() {
  TCanvas* c = Canvas();
  const TRect client = ClientRect();
  c->Brush()->SetColor(Color());
  c->Brush()->SetStyle(TBrushStyle::bsSolid);
  c->FillRect(client);
  // The frame: light on the left and top, dark shadow on the bottom and right.
  c->Pen()->SetColor(cl3DLight);
  c->MoveTo(client.Left, client.Bottom - 1);
  c->LineTo(client.Left, client.Top);
  c->LineTo(client.Right - 1, client.Top);
  c->Pen()->SetColor(cl3DDkShadow);
  c->LineTo(client.Right - 1, client.Bottom - 1);
  c->LineTo(client.Left - 1, client.Bottom - 1);
  TRect r = client;
  r.Left += 4;
  r.Right -= 4;
  // This centres the text vertically. A client height of 20 with FTextHeight 16 moves Top down by
  // 2.
  r.Top += (client.Height() - FTextHeight) / 2;
  r.Bottom = r.Top + FTextHeight + 8;
  c->Brush()->SetStyle(TBrushStyle::bsClear);
  // Wideness is decided again from the caption, but the text drawn is the FWideCaption that
  // ActivateHint decoded.
  if (IsWideHint(Caption())) {
    UseHintFontName(c);
    RECT wr = r;
    WideTextLine(c, FWideCaption, wr, 0);
    return;
  }
  TDrawMarkupParams p;
  p.Text = Caption();
  p.R = r;
  DrawMarkup(c, p);
}

void THTMLHintWindow::CMTextChanged(TMessage&) { Invalidate(); }

IMPLEMENT_CLASS(THTMLHintWindow, THintWindow)
