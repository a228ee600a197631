// The edits' window: its styles, its creation, the text rectangle, and the
// non-client area and background of the data-aware edit.
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/NewStyleControls.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/qxdbedit.h"

// ---- Styles and creation -----------------------------------------------------------------------

void TqxCustomMaskEdit::CreateParams(TCreateParams& Params) {
  TCustomMaskEdit::CreateParams(Params);
  // Both flags are cleared and then set again from the current properties, so a recreated window
  // reflects their present values.
  Params.Style &= ~static_cast<DWORD>(ES_WANTRETURN | ES_AUTOVSCROLL);
  // A borderless edit is always a multi-line window, so that its text
  // rectangle can be set.
  if (BorderStyle() == TBorderStyle::bsNone || FWordWrap) Params.Style |= ES_MULTILINE;
  // Wrapping swaps horizontal auto-scroll for vertical auto-scroll.
  if (FWordWrap) Params.Style = (Params.Style & ~static_cast<DWORD>(ES_AUTOHSCROLL)) | ES_AUTOVSCROLL;
  if (FWantReturns) Params.Style |= ES_WANTRETURN;
  if (FShowVertScrollBar) Params.Style |= WS_VSCROLL;
}

void TqxCustomMaskEdit::CreateWnd() {
  TCustomMaskEdit::CreateWnd();
  // Height is adjusted only for borderless auto-sized edits outside grids. The text rectangle is
  // set afterwards because it needs the window handle.
  if (BorderStyle() == TBorderStyle::bsNone && AutoSize() && !qxParentIsGrid(this)) FFrame->AdjustHeight();
  SetEditRect();
}

bool TqxDBCustomEdit::BoundsHoldOneLine() {
  // Text is measured on the screen DC with the control's font, leaving out the button's width; the
  // old font is selected back and the DC is released.
  HDC dc = GetDC(0);
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  TRect r = BoundsRect();
  r.Right -= GetButtonWidth();
  const bool one = qxFitsOneLine(dc, r, 0);
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  return one;
}

void TqxDBCustomEdit::CreateParams(TCreateParams& Params) {
  TqxCustomMaskEdit::CreateParams(Params);
  // An enabled frame draws its own border, so the window's border is removed.
  if (FFrame->Enabled()) Params.Style &= ~static_cast<DWORD>(WS_BORDER);
  if (BoundsHoldOneLine()) {
    if (FWordWrap) Params.Style |= ES_AUTOHSCROLL;
    // A password edit that is borderless or framed, and whose bounds hold one line, drops the
    // multi-line style.
    if ((BorderStyle() == TBorderStyle::bsNone || FFrame->Enabled()) && PasswordChar() != 0)
      Params.Style &= ~static_cast<DWORD>(ES_MULTILINE);
  }
  // The right-alignment style is cleared explicitly as well, so a recreated window loses it when
  // alignment changes.
  if (FEditAlignment == TqxEditAlignment::eaRightAlignEditing ||
      (UseRightToLeftReading() && BiDiMode() == TBiDiMode::bdRightToLeft))
    Params.ExStyle |= WS_EX_RIGHT;
  else Params.ExStyle &= ~static_cast<DWORD>(WS_EX_RIGHT);
  // The transparent style is added only when the effective transparency holds and the frame asks
  // for it through CreateTransparent.
  if (isTransparentEffective() && FFrame->CreateTransparent) Params.ExStyle |= WS_EX_TRANSPARENT;
}

void TqxDBCustomEdit::CreateWnd() {
  TqxCustomMaskEdit::CreateWnd();
  // The parent paints beneath a transparent edit.
  if (isTransparentEffective() && Parent()) qxClearClipChildren(Parent());
}

// ---- The text rectangle ---------------------------------------------------------------------------

bool TqxCustomMaskEdit::InRowLineGrid() {
  // True with dgRowLines, or for any TqxDBGrid that lacks dgRowLinesDisableFixed.
  return ParentDBGridHasOption(u"dgRowLines") ||
         (qxIsKindOfNamed(Parent(), u"TqxDBGrid") && !ParentDBGridHasOption(u"dgRowLinesDisableFixed"));
}

void TqxCustomMaskEdit::SetEditRect() {
  if (!HandleAllocated()) return;
  TRect r{};
  // The rectangle is in client coordinates: its bottom reaches one pixel past the client area and
  // its right edge stops one pixel inside.
  r.Bottom = ClientHeight() + 1;
  r.Right = ClientWidth() - 1;
  const bool borderless = BorderStyle() == TBorderStyle::bsNone;
  if (borderless && qxParentIsInspector(this)) {
    r.Left = 1;
    r.Top = 1;
  } else if (borderless && qxParentIsGrid(this)) {
    r.Left = 2;
    // Grids with row lines leave only one pixel at the top, and others two.
    r.Top = InRowLineGrid() ? 1 : 2;
  } else if (FFrame->Enabled()) {
    FFrame->GetEditRectForFrame(r);
  } else {
    r.Left = borderless ? 1 : 0;
    r.Top = borderless ? 1 : 0;
  }
  // EM_SETRECTNP sets the rectangle without redrawing; it takes effect only for a multi-line
  // window.
  SendMessageW(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

void TqxCustomMaskEdit::WMSize(TMessage& Message) {
  InheritedMessage(Message);
  // The rectangle is built from the client size, so it is set again after every resize.
  SetEditRect();
}

void TqxDBCustomEdit::CMFontChanged(TMessage& Message) {
  InheritedMessage(Message);
  // While the owner is still loading, the rectangle is not recomputed.
  if (!(Owner() && Owner()->ComponentState().Contains(TComponentStateItem::csLoading))) SetEditRect();
}

void TqxDBCustomEdit::WMSetFont(TMessage& Message) {
  InheritedMessage(Message);
  // With an enabled frame, both margins are set to zero so the frame's offsets alone place the
  // text.
  if (FFrame->Enabled() && NewStyleControls() && HandleAllocated())
    SendMessageW(Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
}

// ---- Non-client area and background -----------------------------------------------------------

void TqxDBCustomEdit::WMNCPaint(TMessage& Message) {
  if (!UseThemedButtonHotTrack()) {
    InheritedMessage(Message);
    return;
  }
  HDC dc = GetWindowDC(Handle());
  if (ThemeServices()->ThemesEnabled()) {
    TRect r{0, 0, Width(), Height()};
    // Everything but a three-pixel ring is clipped out. The button element is drawn over the
    // window grown by one pixel on each side, so only its border shows.
    ExcludeClipRect(dc, r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3);
    InflateRect(&r, 1, 1);
    // The pressed look shows while dropped down, and the hot look while the mouse is inside.
    const TThemedButton part = GetDroppedDown()  ? TThemedButton::tbPushButtonPressed
                               : FMouseInControl ? TThemedButton::tbPushButtonHot
                                                 : TThemedButton::tbPushButtonNormal;
    ThemeServices()->DrawElement(dc, ThemeServices()->GetElementDetails(part), r);
  }
  ReleaseDC(Handle(), dc);
  Message.Result = 1;
}

void TqxDBCustomEdit::WMEraseBkgnd(TMessage& Message) {
  // Erasing is skipped for inspector paint copies, for themed hot-tracking, and for transparent
  // edits without focus, whose background comes from the parent.
  if (qxIsInInspectorPaintCopy(this) || UseThemedButtonHotTrack() || (isTransparentEffective() && !FFocused)) {
    Message.Result = 1;
    return;
  }
  InheritedMessage(Message);
}

void TqxDBCustomEdit::CMTextChanged(TMessage& Message) {
  // A transparent edit shows what lies beneath: the parent repaints under
  // the old text first.
  if (isTransparentEffective() && !FFocused) FFrame->RefreshTransparentText(false, true, false);
  InheritedMessage(Message);
}
