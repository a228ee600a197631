/*
 * Implements a windowless toolbar-style button that draws a glyph and caption and can stay pressed
 * as part of a group. A press is tracked through MouseDown, MouseMove and MouseUp. The state_
 * field records how the button is drawn, while down_ records whether it is latched down. Buttons
 * that share a nonzero group index on the same parent coordinate by broadcasting CM_BUTTONPRESSED,
 * so at most one of them stays down. Hot tracking keeps mouseInControl_ in step through
 * CM_MOUSEENTER and CM_MOUSELEAVE. Paint uses the visual theme when one applies and classic frame
 * drawing otherwise.
 */
#include "platform/ui/Buttons.h"
#include "platform/ui/buttons/Glyph.h"
#include "platform/ui/buttons/ButtonWindow.h"

BEGIN_MESSAGE_MAP(TSpeedButton)
  MESSAGE_HANDLER(CM_BUTTONPRESSED, CMButtonPressed)
  MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar)
  MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged)
  MESSAGE_HANDLER(CM_TEXTCHANGED, CMTextChanged)
  MESSAGE_HANDLER(CM_SYSCOLORCHANGE, CMSysColorChange)
  MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter)
  MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
  MESSAGE_HANDLER(WM_LBUTTONDBLCLK, WMLButtonDblClk)
END_MESSAGE_MAP

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  // The button owns glyph_ and deletes it in the destructor. Hooking OnChange lets GlyphChanged
  // run when the bitmap changes.
  glyph_ = new ui::TButtonGlyph;
  glyph_->Glyph()->OnChange = TNotifyEvent(this, &TSpeedButton::GlyphChanged);
  SetBounds(0, 0, 23, 22);
  controlStyle_ = TControlStyle{TControlStyleItem::csCaptureMouse, TControlStyleItem::csDoubleClicks,
                                TControlStyleItem::csSetCaption};
  color_ = clBtnFace;
  parentColor_ = false;
}

TSpeedButton::~TSpeedButton() {
  delete glyph_;
  glyph_ = nullptr;
}

TBitmap* TSpeedButton::Glyph() const { return glyph_->Glyph(); }

void TSpeedButton::SetGlyph(TBitmap* Value) {
  // A null value empties the glyph by sizing it to 0x0 rather than leaving the old image in place.
  if (Value) glyph_->Glyph()->Assign(Value);
  else glyph_->Glyph()->SetSize(0, 0);
}

TNumGlyphs TSpeedButton::NumGlyphs() const { return glyph_->NumGlyphs(); }

void TSpeedButton::SetNumGlyphs(TNumGlyphs Value) {
  // Counts outside 1..4 fall back to 1, so both 0 and 5 become 1.
  if (Value < 1 || Value > 4) Value = 1;
  if (Value == glyph_->NumGlyphs()) return;
  glyph_->SetNumGlyphs(Value);
  Invalidate();
}

void TSpeedButton::GlyphChanged(TObject*) {
  glyph_->Changed();
  TBitmap* g = glyph_->Glyph();
  // Infers the image count from a strip of square cells. For example, 64x16 gives 4 and 48x16
  // gives 3. A 40x16 strip fails the modulus test, and 80x16 gives 5, which is out of range; in
  // both cases the current count is kept. The height test prevents division by zero.
  if (!g->Empty() && g->Height() > 0 && g->Width() % g->Height() == 0) {
    Integer n = g->Width() / g->Height();
    if (n >= 1 && n <= 4) glyph_->SetNumGlyphs(n);
  }
  Invalidate();
}

void TSpeedButton::SetFlat(bool Value) {
  if (flat_ == Value) return;
  flat_ = Value;
  Invalidate();
}

void TSpeedButton::SetDown(bool Value) {
  // A button with no group cannot latch down, so any request is treated as up.
  if (groupIndex_ == 0) Value = false;
  if (Value == down_) return;
  // The last button down in a group stays down unless all may be up.
  if (down_ && !allowAllUp_) return;
  down_ = Value;
  if (Value) {
    // A repaint is needed only when the button was drawn up. A press already shows it pressed, and
    // MouseUp invalidates afterwards.
    if (state_ == TButtonState::bsUp) Invalidate();
    state_ = TButtonState::bsExclusive;
  } else {
    state_ = TButtonState::bsUp;
    Invalidate();
  }
  // The broadcast follows the assignment to down_, so peers reading sender->Down() see true and
  // release themselves.
  if (Value) UpdateExclusive();
}

void TSpeedButton::SetGroupIndex(Integer Value) {
  if (groupIndex_ == Value) return;
  groupIndex_ = Value;
  // Leaving every group releases the button, since an ungrouped button cannot stay down.
  if (groupIndex_ == 0 && down_) {
    down_ = false;
    state_ = TButtonState::bsUp;
    Invalidate();
  }
  UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool Value) {
  if (allowAllUp_ == Value) return;
  allowAllUp_ = Value;
  // The broadcast carries this button's AllowAllUp to the rest of the group (see CMButtonPressed).
  UpdateExclusive();
}

void TSpeedButton::SetLayout(TButtonLayout Value) {
  if (layout_ == Value) return;
  layout_ = Value;
  Invalidate();
}

void TSpeedButton::SetMargin(Integer Value) {
  if (Value < -1) Value = -1;
  if (margin_ == Value) return;
  margin_ = Value;
  Invalidate();
}

void TSpeedButton::SetSpacing(Integer Value) {
  if (Value < -1) Value = -1;
  if (spacing_ == Value) return;
  spacing_ = Value;
  Invalidate();
}

void TSpeedButton::SetTransparent(bool Value) {
  if (transparent_ == Value) return;
  transparent_ = Value;
  if (Value) controlStyle_ -= TControlStyleItem::csOpaque;
  else controlStyle_ += TControlStyleItem::csOpaque;
  Invalidate();
}

void TSpeedButton::UpdateExclusive() {
  if (groupIndex_ == 0 || !Parent()) return;
  // WParam carries the group index and LParam carries the sender, which each receiver casts back.
  TMessage m(CM_BUTTONPRESSED, static_cast<WPARAM>(groupIndex_), reinterpret_cast<LPARAM>(this));
  Parent()->Broadcast(m);
}

void TSpeedButton::CMButtonPressed(TMessage& Message) {
  // Broadcasts from other groups are ignored, and so is the button's own broadcast.
  if (static_cast<Integer>(Message.WParam) != groupIndex_) return;
  auto* sender = reinterpret_cast<TSpeedButton*>(Message.LParam);
  if (!sender || sender == this) return;
  // When a peer went down, this one comes up, which leaves only one button down per group.
  if (sender->Down() && down_) {
    down_ = false;
    state_ = TButtonState::bsUp;
    if (Enabled()) Invalidate();
  }
  // Copying the sender's setting means AllowAllUp applies to the whole group, whichever member set
  // it.
  allowAllUp_ = sender->AllowAllUp();
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

void TSpeedButton::Loaded() {
  TGraphicControl::Loaded();
  // The drawn state is recomputed from Enabled and Down once streamed properties are in place.
  state_ = Enabled() ? (down_ ? TButtonState::bsExclusive : TButtonState::bsUp) : TButtonState::bsDisabled;
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != TMouseButton::mbLeft || !Enabled()) return;
  if (!down_) {
    state_ = TButtonState::bsDown;
    Invalidate();
  }
  // dragging_ marks a press in progress; MouseMove and MouseUp act only while it is set.
  dragging_ = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!dragging_) return;
  // Pressed only while the pointer is inside.
  TButtonState s = down_ ? TButtonState::bsExclusive : TButtonState::bsUp;
  // The range is half-open: with a width of 23, X = 23 is already outside.
  if (X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight())
    s = down_ ? TButtonState::bsExclusive : TButtonState::bsDown;
  if (s != state_) {
    state_ = s;
    Invalidate();
  }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!dragging_) return;
  dragging_ = false;
  bool doClick = X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight();
  if (groupIndex_ == 0) {
    // A plain button comes up again.
    state_ = TButtonState::bsUp;
    mouseInControl_ = false;
    Invalidate();
  } else if (doClick) {
    SetDown(!down_);
    // A latched button stays drawn exclusive after the toggle, whether SetDown took effect or kept
    // it down.
    if (down_) state_ = TButtonState::bsExclusive;
    Invalidate();
  } else {
    // When the button is released outside, it returns to the look its latched state dictates, with
    // no click.
    state_ = down_ ? TButtonState::bsExclusive : TButtonState::bsUp;
    Invalidate();
  }
  // Click runs after the state update, so handlers see the new Down value.
  if (doClick) Click();
  // The pointer may have left during capture, so hot tracking is resynchronized here.
  UpdateTracking();
}

void TSpeedButton::WMLButtonDblClk(TWMMouse& Message) {
  InheritedMessage(Message);
  // A double click is reported only while the button is down.
  if (down_) DblClick();
}

void TSpeedButton::UpdateTracking() {
  bool inside = false;
  if (Enabled() && Parent() && Parent()->HandleAllocated() && Showing()) {
    POINT p;
    GetCursorPos(&p);
    TPoint c = ScreenToClient(TPoint{p.X, p.Y});
    // Adding left_ and top_ converts client coordinates to parent coordinates. For example, a
    // button at left 10 with the pointer at client (5,3) tests parent point (15, top_+3). The
    // point counts as inside only if no other control covers it.
    inside = c.X >= 0 && c.X < width_ && c.Y >= 0 && c.Y < height_ &&
             Parent()->ControlAtPos(TPoint{c.X + left_, c.Y + top_}, false, true) == this;
  }
  // Enter and leave are sent only on a change, so their handlers never run twice in a row.
  if (inside == mouseInControl_) return;
  Perform(inside ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, 0);
}

void TSpeedButton::CMMouseEnter(TMessage& Message) {
  InheritedMessage(Message);
  if (Message.LParam != 0) return;  // a child's notice (none here)
  if (!mouseInControl_ && Enabled()) {
    mouseInControl_ = true;
    if (flat_) Invalidate();
  }
}

void TSpeedButton::CMMouseLeave(TMessage& Message) {
  InheritedMessage(Message);
  if (Message.LParam != 0) return;
  if (mouseInControl_) {
    mouseInControl_ = false;
    if (flat_ && Enabled()) Invalidate();
  }
}

void TSpeedButton::CMEnabledChanged(TMessage& Message) {
  InheritedMessage(Message);
  // Disabling the button during a press cancels the press.
  if (!Enabled()) dragging_ = false;
  UpdateTracking();
  Invalidate();
}

void TSpeedButton::CMTextChanged(TMessage& Message) {
  InheritedMessage(Message);
  Invalidate();
}

void TSpeedButton::CMSysColorChange(TMessage& Message) {
  InheritedMessage(Message);
  // The glyph is told of the change, as it would be for a new bitmap, before the repaint.
  glyph_->Changed();
  Invalidate();
}

void TSpeedButton::CMDialogChar(TCMDialogChar& Message) {
  // The accelerator acts only while the button is enabled and visible and its parent is showing.
  // Setting Result to 1 marks the character as handled.
  if (IsAccel(Message.CharCode(), Caption()) && Enabled() && Visible() && Parent() && Parent()->Showing()) {
    Click();
    Message.Result = 1;
  } else {
    InheritedMessage(Message);
  }
}

namespace {

// A brush of one-pixel checks of the button face and highlight colours
// (the face of a button that stays down).
HBRUSH CheckedBrush() {
  COLORREF face = GetSysColor(COLOR_BTNFACE), hi = GetSysColor(COLOR_BTNHIGHLIGHT);
  // Packs the colour as 0x00RRGGBB, the pixel order a 32-bit bitmap expects.
  auto quad = [](COLORREF c) -> DWORD { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); };
  DWORD bits[64];
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) bits[y * 8 + x] = ((x + y) & 1) ? quad(hi) : quad(face);
  HBITMAP b = CreateBitmap(8, 8, 1, 32, bits);
  HBRUSH br = CreatePatternBrush(b);
  // The pattern brush no longer needs the bitmap. The caller must delete the returned brush.
  DeleteObject(b);
  return br;
}

}  // namespace

void TSpeedButton::Paint() {
  // The state follows Enabled and Down here, so that what a descendant
  // reads after this is what is drawn.
  if (!Enabled()) {
    state_ = TButtonState::bsDisabled;
    dragging_ = false;
  } else if (state_ == TButtonState::bsDisabled) {
    // A re-enabled button gets back the look its latched state dictates.
    state_ = down_ && groupIndex_ != 0 ? TButtonState::bsExclusive : TButtonState::bsUp;
  }
  HDC dc = PaintDC();
  if (!dc) return;
  bool pressed = state_ == TButtonState::bsDown || state_ == TButtonState::bsExclusive;
  TRect r{0, 0, width_, height_};
  // Theme data is looked up for the parent window, or for window 0 while the parent has no handle.
  HWND themeWnd = Parent() && Parent()->HandleAllocated() ? Parent()->Handle() : 0;
  if (ui::ThemedFor(themeWnd, u"button")) {
    // The theme's push button; a flat one only while hot or down.
    bool hot = mouseInControl_ && state_ != TButtonState::bsDisabled;
    // Only a flat transparent button leaves its background unpainted.
    if (!transparent_ || !flat_) {
      HBRUSH b = CreateSolidBrush(ColorToRGB(color_));
      FillRect(dc, &r, b);
      DeleteObject(b);
    }
    if (!flat_ || pressed || hot) {
      HTHEME t = OpenThemeData(themeWnd, u"button");
      int st = state_ == TButtonState::bsDisabled ? PBS_DISABLED : pressed ? PBS_PRESSED : hot ? PBS_HOT : PBS_NORMAL;
      DrawThemeBackground(t, dc, BP_PUSHBUTTON, st, &r, nullptr);
      TRect content = r;
      // The content rectangle keeps the glyph and caption inside the theme's margins.
      GetThemeBackgroundContentRect(t, dc, BP_PUSHBUTTON, st, &r, &content);
      CloseThemeData(t);
      r = content;
    } else {
      // A flat idle button gets a 1-pixel inset, the same as in the classic flat path.
      InflateRect(&r, -1, -1);
    }
    HGDIOBJ old = SelectObject(dc, ui::ControlFont(this));
    glyph_->Draw(dc, r, pressed ? TPoint{1, 1} : TPoint{0, 0}, Caption(), layout_, margin_, spacing_, state_,
                 ColorToRGB(font_->Color()));
    SelectObject(dc, old);
    return;
  }
  if (!flat_) {
    // DFCS_ADJUSTRECT shrinks r to the frame's interior, so the glyph is drawn inside the frame.
    UINT flags = DFCS_BUTTONPUSH | DFCS_ADJUSTRECT;
    if (pressed) flags |= DFCS_PUSHED;
    DrawFrameControl(dc, &r, DFC_BUTTON, flags);
  } else {
    if (pressed || (mouseInControl_ && state_ != TButtonState::bsDisabled)) {
      if (!transparent_) {
        HBRUSH b = CreateSolidBrush(ColorToRGB(color_));
        FillRect(dc, &r, b);
        DeleteObject(b);
      }
      DrawEdge(dc, &r, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    } else if (!transparent_) {
      HBRUSH b = CreateSolidBrush(ColorToRGB(color_));
      FillRect(dc, &r, b);
      DeleteObject(b);
    }
    InflateRect(&r, -1, -1);
  }
  TPoint offset{0, 0};
  if (pressed) {
    // A latched button shows the checked pattern, except when it is flat and hot.
    if (state_ == TButtonState::bsExclusive && (!flat_ || !mouseInControl_)) {
      HBRUSH b = CheckedBrush();
      FillRect(dc, &r, b);
      DeleteObject(b);
    }
    offset = {1, 1};
  }
  HGDIOBJ old = SelectObject(dc, ui::ControlFont(this));
  glyph_->Draw(dc, r, offset, Caption(), layout_, margin_, spacing_, state_, ColorToRGB(font_->Color()));
  SelectObject(dc, old);
}
