// TQYRCustomCombo: its settings, the states that redraw the borders, and
// the flat paint (the drop button and the borders round the platform's own
// painting).
#include "gridlib/editors/qyrcombo.h"

#include "gridlib/editors/DropDownParts.h"
#include "gridlib/render/ATXPVS.h"
#include "gridlib/render/VynVersion.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/Forms.h"

using namespace grideditors;

// Routes paint, non-client paint, focus entry and exit, mouse hover and enabled changes to the
// handlers below.
BEGIN_MESSAGE_MAP(TQYRCustomCombo)
  MESSAGE_HANDLER(WM_PAINT, WMPaint)
  MESSAGE_HANDLER(WM_NCPAINT, WMNCPaint)
  MESSAGE_HANDLER(CM_ENTER, CMEnter)
  MESSAGE_HANDLER(CM_EXIT, CMExit)
  MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter)
  MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
  MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged)
END_MESSAGE_MAP

namespace {
// True while the component is being edited in the designer; the focus handlers skip border drawing
// then, and DrawBorders never shows the focus border.
bool Designing(const TComponent* C) { return C->ComponentState().Contains(TComponentStateItem::csDesigning); }

// The window's rectangle in its own coordinates.
RECT WindowBox(HWND Wnd) {
  // GetWindowRect gives screen coordinates, and the offset moves the origin to 0,0: for example,
  // (100,50)-(220,72) becomes (0,0)-(120,22), which matches the whole-window DC that DrawBorders
  // paints on.
  RECT r{};
  GetWindowRect(Wnd, &r);
  OffsetRect(&r, -r.Left, -r.Top);
  return r;
}

// A one-pixel frame of a colour.
void Frame(HDC DC, const RECT& R, TColor Color) {
  // The brush is made for each frame and deleted right after FrameRect, so no GDI brush outlives
  // the call.
  HBRUSH brush = CreateSolidBrush(ColorToRGB(Color));
  FrameRect(DC, &R, brush);
  DeleteObject(brush);
}
}  // namespace

TQYRCustomCombo::TQYRCustomCombo(TComponent* AOwner)
    : TCustomComboBox(AOwner), FButtonWidth(GetSystemMetrics(SM_CXVSCROLL) + 4) {
  // With Ctl3D off, the platform draws no 3D border under the flat borders.
  SetCtl3D(false);
}

String TQYRCustomCombo::Version() const { return VersionNrText(GetVersionNr()); }

// ---- Settings ------------------------------------------------------------------------------------

void TQYRCustomCombo::SetFlat(bool Value) {
  FFlat = Value;
  // Turning Flat on forces Ctl3D off; turning it off leaves Ctl3D as it is.
  if (Value) SetCtl3D(false);
  Invalidate();
}

void TQYRCustomCombo::SetEtched(bool Value) {
  FEtched = Value;
  Invalidate();
}

void TQYRCustomCombo::SetButtonWidth(Integer Value) {
  // A value out of range is dropped without error; for example, 40 keeps the previous width.
  if (Value < 14 || Value > 32) return;
  FButtonWidth = Value;
  Invalidate();
}

void TQYRCustomCombo::SetFocusBorder(bool Value) {
  FFocusBorder = Value;
  Invalidate();
}

void TQYRCustomCombo::SetDropWidth(Integer Value) {
  FDropWidth = Value;
  // This is sent only once the window exists; otherwise CreateWnd sends it. A value of 0 or less
  // is stored but never sent.
  if (Value > 0 && HandleAllocated()) SendMessageW(Handle(), CB_SETDROPPEDWIDTH, static_cast<WPARAM>(Value), 0);
}

void TQYRCustomCombo::SetIsWinXP(bool Value) {
  FIsWinXP = Value;
  Invalidate();
}

void TQYRCustomCombo::SetIsVista(bool Value) {
  FIsVista = Value;
  Invalidate();
}

void TQYRCustomCombo::CreateWnd() {
  TCustomComboBox::CreateWnd();
  // A width given before the window existed reaches the new list.
  if (FDropWidth > 0) SendMessageW(Handle(), CB_SETDROPPEDWIDTH, static_cast<WPARAM>(FDropWidth), 0);
}

// ---- States that redraw ------------------------------------------------------------------------------

void TQYRCustomCombo::InvalidateButton() {
  if (!HandleAllocated()) return;
  RECT r = ClientRect();
  // With a client width of 120 and a button width of 21, the invalidated strip starts at x 99.
  // FALSE skips erasing the background.
  r.Left = r.Right - FButtonWidth;
  InvalidateRect(Handle(), &r, FALSE);
}

void TQYRCustomCombo::DropDown() {
  // The button is repainted so that PaintFlat, which reads the mouse buttons, shows the pressed or
  // normal state.
  TCustomComboBox::DropDown();
  InvalidateButton();
}

void TQYRCustomCombo::CloseUp() {
  TCustomComboBox::CloseUp();
  InvalidateButton();
}

void TQYRCustomCombo::CMEnter(TCMEnter& Message) {
  InheritedMessage(Message);
  if (!Designing(this)) DrawBorders();
}

void TQYRCustomCombo::CMExit(TCMExit& Message) {
  InheritedMessage(Message);
  if (!Designing(this)) DrawBorders();
}

void TQYRCustomCombo::CMMouseEnter(TMessage& Message) {
  InheritedMessage(Message);
  // AutoFocus acts before the enabled check, so the focus move happens even when the box is
  // disabled.
  if (FAutoFocus && CanFocus() && !Focused()) SetFocus();
  // While the box is disabled, the hover flag is left unchanged and nothing is redrawn.
  if (!Enabled()) return;
  FMouseInControl = true;
  DrawBorders();
}

void TQYRCustomCombo::CMMouseLeave(TMessage& Message) {
  InheritedMessage(Message);
  if (!Enabled()) return;
  FMouseInControl = false;
  DrawBorders();
}

void TQYRCustomCombo::CMEnabledChanged(TMessage& Message) {
  // Color and ParentColor are kept only when a flat box is disabled. FColorKept makes enabling
  // restore them only if they were kept. SetColor runs first so that the kept ParentColor, set
  // last, is the value that remains.
  if (FFlat) {
    if (!Enabled()) {
      FOldColor = Color();
      FOldParentColor = ParentColor();
      FColorKept = true;
      SetParentColor(true);
    } else if (FColorKept) {
      FColorKept = false;
      SetColor(FOldColor);
      SetParentColor(FOldParentColor);
    }
  }
  InheritedMessage(Message);
}

// ---- Painting ----------------------------------------------------------------------------------------

void TQYRCustomCombo::WMNCPaint(TWMNCPaint& Message) {
  // The borders go on top of whatever the platform's non-client paint drew.
  InheritedMessage(Message);
  DrawBorders();
}

void TQYRCustomCombo::WMPaint(TWMPaint& Message) {
  // DrawBorders also returns early in these two cases, so the box paints exactly as the platform
  // paints it.
  if (FIsVista || !FFlat) {
    InheritedMessage(Message);
    return;
  }
  // A non-zero WParam means the caller supplied the DC. BeginPaint and EndPaint run only when it
  // did not.
  const WPARAM given = Message.WParam;
  PAINTSTRUCT ps{};
  HDC dc = Message.DC();
  if (!dc) dc = BeginPaint(Handle(), &ps);
  if (dc) {
    // The clip exclusions made by PaintFlat stay in force through the platform's paint and are
    // undone by RestoreDC afterwards.
    const int saved = SaveDC(dc);
    PaintFlat(dc);
    // The platform paints the rest of the box into the same context.
    Message.WParam = reinterpret_cast<WPARAM>(dc);
    InheritedMessage(Message);
    Message.WParam = given;
    RestoreDC(dc, saved);
    if (!given) EndPaint(Handle(), &ps);
  }
  // This runs even when no DC could be obtained.
  DrawBorders();
}

void TQYRCustomCombo::PaintFlat(HDC DC) {
  // A simple-style box has no drop button, so it gets neither the fill nor a button.
  if (Style() == TComboBoxStyle::csSimple) return;
  RECT client = ClientRect();
  HBRUSH brush = CreateSolidBrush(ColorToRGB(Color()));
  FillRect(DC, &client, brush);
  DeleteObject(brush);
  // Right-to-left boxes get the fill but no flat button.
  if (UseRightToLeftAlignment()) return;
  RECT r = WindowBox(Handle());
  r.Left = ClientWidth() - FButtonWidth;
  // The themed path needs all three theme entry points to be loaded; otherwise the classic button
  // is drawn.
  if (ThemedLook(FIsWinXP) && ATXPVS::OpenThemeData && ATXPVS::DrawThemeBackground && ATXPVS::CloseThemeData) {
    InflateRect(&r, -1, -1);
    // The button reads as pressed whenever either mouse button is down anywhere, because
    // GetAsyncKeyState is not tied to this box.
    const bool pressed = GetAsyncKeyState(VK_LBUTTON) < 0 || GetAsyncKeyState(VK_RBUTTON) < 0;
    HTHEME theme = ATXPVS::OpenThemeData(Handle(), u"combobox");
    ATXPVS::DrawThemeBackground(theme, DC, CP_DROPDOWNBUTTON, pressed ? CBXS_PRESSED : CBXS_NORMAL, &r, nullptr);
    ATXPVS::CloseThemeData(theme);
    // The platform's box draws a classic button of its own: it stays off
    // the themed one.
    ExcludeClipRect(DC, r.Left, r.Top, r.Right, r.Bottom);
    return;
  }
  // With a 120x22 window and a button width of 21, r goes from (99,0,120,22) to (99,1,120,21)
  // after the inflate and to (97,2,118,22) after the offset.
  InflateRect(&r, 0, -1);
  OffsetRect(&r, -2, 1);
  DrawFrameControl(DC, &r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_FLAT);
  // With the same numbers, the strip from x 95 to 122 is kept from the platform's paint, which is
  // wider than the drawn button.
  ExcludeClipRect(DC, ClientWidth() - FButtonWidth - 4, 0, ClientWidth() + 2, ClientHeight());
}

void TQYRCustomCombo::DrawBorders() {
  if (!FFlat || FIsVista || !HandleAllocated()) return;
  // The window DC covers the non-client area where the borders lie; it is released at the end of
  // the method.
  HDC dc = GetWindowDC(Handle());
  if (!dc) return;
  RECT r = WindowBox(Handle());
  const bool focusBorder = !Designing(this) && (FMouseInControl || Screen->ActiveControl() == this) && FFocusBorder;
  // Without a parent, clBtnFace stands in for the parent's colour.
  const TColor parentColor = Parent() ? Parent()->Color() : clBtnFace;
  if (focusBorder) {
    // BF_ADJUST shrinks r by the edge's width, so the two frames that follow sit inside the sunken
    // edge.
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    Frame(dc, r, clBtnFace);
    InflateRect(&r, -1, -1);
    Frame(dc, r, Color());
  } else {
    Frame(dc, r, parentColor);
    // With IsWinXP on version 6 common controls, only the outer frame is drawn.
    if (!(FIsWinXP && ComCtl6())) {
      InflateRect(&r, -1, -1);
      Frame(dc, r, parentColor);
    }
  }
  if (Style() != TComboBoxStyle::csSimple && !UseRightToLeftAlignment() && !ThemedLook(FIsWinXP)) {
    const Integer cw = ClientWidth(), ch = ClientHeight();
    // This keeps the button's face from being painted over; with cw 116, ch 18 and a button width
    // of 21, the excluded area is (99,4,112,14).
    ExcludeClipRect(dc, cw - FButtonWidth + 4, 4, cw - 4, ch - 4);
    RECT b = WindowBox(Handle());
    // With a 120x22 window, b goes from (91,0,120,22) to (93,2,118,20) after the inflate, then to
    // (93,2,119,22) after the two adjustments.
    b.Left = cw - FButtonWidth - 4;
    InflateRect(&b, -2, -2);
    b.Bottom += 2;
    b.Right += 1;
    DrawEdge(dc, &b, FEtched ? EDGE_ETCHED : EDGE_RAISED, BF_RECT);
    ExcludeClipRect(dc, b.Left, b.Top, b.Right, b.Bottom);
  }
  ReleaseDC(Handle(), dc);
}
