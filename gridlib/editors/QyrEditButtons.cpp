// The edits' embedded button: TQyrEditButton, a windowed container the
// speed button always fills, and TVynSpeedButton's hot tracking and paint.
#include "gridlib/editors/DropDownParts.h"
#include "gridlib/editors/QYREdit.h"
#include "gridlib/render/ATXPVS.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Themes.h"

using namespace grideditors;

// ---- TVynSpeedButton ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TVynSpeedButton)
  MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter)
  MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
END_MESSAGE_MAP

TVynSpeedButton::TVynSpeedButton(TComponent* AOwner) : TSpeedButton(AOwner) {}

// Each setter stores its flag and calls Invalidate, so Paint redraws with the new style at once;
// there is no equality test, so every call causes a repaint.
void TVynSpeedButton::SetIsWinXP(bool Value) {
  FIsWinXP = Value;
  Invalidate();
}

// FFlat only matters when the themed branch of Paint is not taken, because that branch is tested
// first.
void TVynSpeedButton::SetFlat(bool Value) {
  FFlat = Value;
  Invalidate();
}

// FHot is read only by the themed branch of Paint, where it selects PBS_HOT; the flat and
// frame-control drawings ignore it.
void TVynSpeedButton::CMMouseEnter(TMessage& Message) {
  InheritedMessage(Message);
  FHot = true;
  Invalidate();
}

void TVynSpeedButton::CMMouseLeave(TMessage& Message) {
  InheritedMessage(Message);
  FHot = false;
  Invalidate();
}

// Paint draws one of three backgrounds, in this order: the visual style, a flat edge, or a classic
// push frame. It then draws the glyph and the caption on top, and both move one pixel down and
// right while the button is down.
void TVynSpeedButton::Paint() {
  TCanvas* c = Canvas();
  HDC dc = c->Handle();
  // bsExclusive counts as down, so a button left latched draws the same as one that is held.
  const bool down = State() == TButtonState::bsDown || State() == TButtonState::bsExclusive;
  RECT r{0, 0, Width(), Height()};
  // Each theme entry point is tested before use; if any of them is null, the flat or classic
  // drawing is used instead.
  if (ThemedLook(FIsWinXP) && ATXPVS::OpenThemeData && ATXPVS::DrawThemeBackground && ATXPVS::CloseThemeData) {
    HTHEME theme = ATXPVS::OpenThemeData(Parent() ? Parent()->Handle() : 0, u"button");
    // Pressed wins over hot, so a held button under the mouse draws PBS_PRESSED.
    const int state = down ? PBS_PRESSED : FHot ? PBS_HOT : PBS_NORMAL;
    ATXPVS::DrawThemeBackground(theme, dc, BP_PUSHBUTTON, state, &r, nullptr);
    ATXPVS::CloseThemeData(theme);
  } else if (FFlat) {
    DrawEdge(dc, &r, down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_MIDDLE);
    // Only the flat style shrinks r by one pixel on each side, so the glyph and caption centre
    // inside the edge; for a 20x25 button r becomes (1,1,19,24).
    InflateRect(&r, -1, -1);
  } else {
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0));
  }
  const Integer shift = down ? 1 : 0;
  TBitmap* glyph = Glyph();
  if (glyph && !glyph->Empty()) {
    // The first of the glyph's images (up).
    const Integer gw = glyph->Width() / std::max<Integer>(1, NumGlyphs()), gh = glyph->Height();
    const Integer bw = r.Right - r.Left, bh = r.Bottom - r.Top;
    // Worked example: a 64-wide strip with NumGlyphs 4 gives gw 16; with gh 16 in a classic 20x25
    // button, x = 2 and y = 4, or 3 and 5 when down. A glyph larger than the button starts at the
    // corner.
    const Integer x = r.Left + (gw < bw ? (bw - gw) / 2 : 0) + shift;
    const Integer y = r.Top + (gh < bh ? (bh - gh) / 2 : 0) + shift;
    glyph->SetTransparent(true);
    // A single-image glyph is drawn directly. Otherwise the leftmost gw columns are copied into a
    // temporary bitmap, so only the first image is drawn in every state.
    if (gw == glyph->Width()) c->Draw(x, y, glyph);
    else {
      TBitmap first;
      first.SetSize(gw, gh);
      first.Canvas()->CopyRect(TRect{0, 0, gw, gh}, glyph->Canvas(), TRect{0, 0, gw, gh});
      first.SetTransparent(true);
      // The temporary bitmap takes the source's transparent colour, so the same colour is left
      // undrawn.
      first.SetTransparentColor(glyph->TransparentColor());
      c->Draw(x, y, &first);
    }
  }
  const String caption = Caption();
  if (caption.empty()) return;
  c->Font()->Assign(Font());
  // The text rectangle moves with the glyph's one-pixel press shift.
  RECT t{r.Left + shift, r.Top + shift, r.Right + shift, r.Bottom + shift};
  // The canvas font is selected into the DC and the old font is restored afterwards.
  HGDIOBJ font = SelectObject(dc, c->Font()->Handle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(Font()->Color()));
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, font);
}

// ---- TQyrEditButton -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TQyrEditButton)
  MESSAGE_HANDLER(WM_SIZE, WMSize)
  MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged)
END_MESSAGE_MAP

TQyrEditButton::TQyrEditButton(TComponent* AOwner) : TWinControl(AOwner) {
  // The container takes no child controls, no caption and is marked opaque, since the speed button
  // covers its whole client area.
  controlStyle_ -= TControlStyleItem::csAcceptsControls;
  controlStyle_ -= TControlStyleItem::csSetCaption;
  controlStyle_ += TControlStyleItem::csOpaque;
  // The speed button is owned and parented by the container. Its mouse-up is routed to
  // ButtonMouseUp, which is the only place OnClick is raised.
  FButton = new TVynSpeedButton(this);
  FButton->SetParent(this);
  FButton->SetVisible(true);
  FButton->OnMouseUp = TMouseEvent(this, &TQyrEditButton::ButtonMouseUp);
  SetBounds(0, 0, 20, 25);
}

// Every resize stretches the speed button to the full client area, which keeps the invariant that
// the button fills the container.
void TQyrEditButton::WMSize(TWMSize& Message) {
  InheritedMessage(Message);
  FButton->SetBounds(0, 0, Width(), Height());
}

// The enabled state is forwarded, so the inner button greys out together with the container.
void TQyrEditButton::CMEnabledChanged(TMessage& Message) {
  InheritedMessage(Message);
  FButton->SetEnabled(Enabled());
}

void TQyrEditButton::SetFlat(bool Value) {
  FFlat = Value;
  FButton->SetFlat(Value);
}

// FreeNotification makes the focus control report its removal, and Notification then clears
// FFocusControl so ButtonMouseUp finds null instead.
void TQyrEditButton::SetFocusControl(TWinControl* Value) {
  if (FFocusControl == Value) return;
  FFocusControl = Value;
  if (Value) Value->FreeNotification(this);
}

void TQyrEditButton::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

// Only left-button releases act. OnClick runs first, then focus moves to FFocusControl if it can
// take focus and lacks it; otherwise the container takes focus if it is a tab stop.
void TQyrEditButton::ButtonMouseUp(TObject*, TMouseButton Button, TShiftState, Integer, Integer) {
  if (Button != TMouseButton::mbLeft) return;
  if (OnClick) OnClick(this);
  if (FFocusControl && FFocusControl->TabStop() && FFocusControl->CanFocus() && GetFocus() != FFocusControl->Handle())
    FFocusControl->SetFocus();
  else if (TabStop() && GetFocus() != Handle() && CanFocus()) SetFocus();
}
