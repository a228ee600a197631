/*
 * Implements a panel with bevels and a caption, a bevel and a geometric shape, an image that fits
 * a picture into its bounds, and a radio group that makes one radio button per string. Frame3D
 * draws the nested rings that the panel's painting uses, shrinking the rectangle it is given ring
 * by ring to the same inset AdjustClientRect reports. The radio group keeps its items list, its
 * button vector and ItemIndex in step: item changes rebuild the buttons, button clicks update the
 * index, and size or font changes rearrange them.
 */
#include "platform/ui/ExtCtrls.h"

#include <algorithm>

#include "platform/core/SysUtils.h"
#include "platform/ui/buttons/ButtonWindow.h"

// ---- Frame3D -------------------------------------------------------------------------

void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, Integer Width) {
  HDC dc = Canvas->Handle();
  HBRUSH top = CreateSolidBrush(ColorToRGB(TopColor));
  HBRUSH bottom = CreateSolidBrush(ColorToRGB(BottomColor));
  // Each pass draws one ring and shrinks Rect by one, so Rect comes back as the area inside the
  // frame: width 2 on {0, 0, 10, 10} leaves {2, 2, 8, 8}. Passes stop early once the rectangle is
  // empty.
  for (Integer i = 0; i < Width && Rect.Right > Rect.Left && Rect.Bottom > Rect.Top; ++i) {
    TRect r;
    r = TRect{Rect.Left, Rect.Top, Rect.Right - 1, Rect.Top + 1};  // top, without the top-right corner
    FillRect(dc, &r, top);
    r = TRect{Rect.Left, Rect.Top, Rect.Left + 1, Rect.Bottom - 1};  // left, without the bottom-left corner
    FillRect(dc, &r, top);
    // Right and bottom take the corners the top and left strips left out, so the top-right and
    // bottom-left pixels get the bottom colour.
    r = TRect{Rect.Right - 1, Rect.Top, Rect.Right, Rect.Bottom};
    FillRect(dc, &r, bottom);
    r = TRect{Rect.Left, Rect.Bottom - 1, Rect.Right, Rect.Bottom};
    FillRect(dc, &r, bottom);
    InflateRect(&Rect, -1, -1);
  }
  DeleteObject(top);
  DeleteObject(bottom);
}

// ---- TCustomPanel ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TCustomPanel)
  MESSAGE_HANDLER(CM_TEXTCHANGED, CMTextChanged)
  MESSAGE_HANDLER(CM_BORDERCHANGED, CMBorderChanged)
END_MESSAGE_MAP

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  controlStyle_ = TControlStyle{TControlStyleItem::csAcceptsControls, TControlStyleItem::csCaptureMouse,
                                TControlStyleItem::csClickEvents, TControlStyleItem::csSetCaption,
                                TControlStyleItem::csOpaque, TControlStyleItem::csDoubleClicks};
  SetBounds(0, 0, 185, 41);
  color_ = clBtnFace;
  parentColor_ = false;
}

void TCustomPanel::SetAlignment(TAlignment Value) {
  if (alignment_ == Value) return;
  alignment_ = Value;
  Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel Value) {
  if (bevelInner_ == Value) return;
  bevelInner_ = Value;
  BorderChanged();
}

void TCustomPanel::SetBevelOuter(TPanelBevel Value) {
  if (bevelOuter_ == Value) return;
  bevelOuter_ = Value;
  BorderChanged();
}

void TCustomPanel::SetBevelWidth(TBevelWidth Value) {
  // A width below 1 becomes 1; SetBorderWidth below likewise raises negatives to 0.
  if (Value < 1) Value = 1;
  if (bevelWidth_ == Value) return;
  bevelWidth_ = Value;
  BorderChanged();
}

void TCustomPanel::SetBorderWidth(TBorderWidth Value) {
  if (Value < 0) Value = 0;
  if (borderWidth_ == Value) return;
  borderWidth_ = Value;
  BorderChanged();
}

void TCustomPanel::SetBorderStyle(TBorderStyle Value) {
  if (borderStyle_ == Value) return;
  borderStyle_ = Value;
  // WS_BORDER is chosen in CreateParams, so a change needs a new window. Before the handle exists,
  // the next creation picks it up.
  if (HandleAllocated()) RecreateWnd();
}

void TCustomPanel::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  if (borderStyle_ == TBorderStyle::bsSingle) Params.Style |= WS_BORDER;
  // Without CS_HREDRAW and CS_VREDRAW, a resize does not invalidate the whole client area.
  Params.WindowClass.style &= ~UINT(CS_HREDRAW | CS_VREDRAW);
}

void TCustomPanel::BorderChanged() {
  // Goes through Perform, so the change reaches CMBorderChanged, which realigns child controls to
  // the new AdjustClientRect and repaints.
  Perform(CM_BORDERCHANGED, 0, 0);
}

void TCustomPanel::CMBorderChanged(TMessage& Message) {
  InheritedMessage(Message);
  Realign();
  Invalidate();
}

void TCustomPanel::CMTextChanged(TMessage& Message) {
  InheritedMessage(Message);
  Invalidate();
}

void TCustomPanel::AdjustClientRect(TRect& Rect) {
  TCustomControl::AdjustClientRect(Rect);
  Integer inset = borderWidth_;
  // Each bevel present adds its width: border 2 with both bevels of width 1 insets every side by
  // 4, the same amount PaintFrames draws.
  if (bevelOuter_ != TBevelCut::bvNone) inset += bevelWidth_;
  if (bevelInner_ != TBevelCut::bvNone) inset += bevelWidth_;
  InflateRect(&Rect, -inset, -inset);
}

namespace {

// Lowered edges are dark at top and left, raised ones light. Any other cut paints both sides in
// the face colour.
void BevelColors(TBevelCut cut, TColor& top, TColor& bottom, TColor face) {
  switch (cut) {
    case TBevelCut::bvLowered: top = clBtnShadow; bottom = clBtnHighlight; break;
    case TBevelCut::bvRaised: top = clBtnHighlight; bottom = clBtnShadow; break;
    default: top = bottom = face; break;
  }
}

}  // namespace

// Draws the outer bevel, then the border ring in the panel colour, then the inner bevel, each
// shrinking r. r comes back as the area AdjustClientRect leaves, and a zero border width draws
// nothing.
void TCustomPanel::PaintFrames(TRect& r) {
  TColor top, bottom;
  if (bevelOuter_ != TBevelCut::bvNone) {
    BevelColors(bevelOuter_, top, bottom, color_);
    Frame3D(canvas_, r, top, bottom, bevelWidth_);
  }
  Frame3D(canvas_, r, color_, color_, borderWidth_);
  if (bevelInner_ != TBevelCut::bvNone) {
    BevelColors(bevelInner_, top, bottom, color_);
    Frame3D(canvas_, r, top, bottom, bevelWidth_);
  }
}

void TCustomPanel::Paint() {
  TRect r = ClientRect();
  PaintFrames(r);
  HDC dc = canvas_->Handle();
  HBRUSH b = CreateSolidBrush(ColorToRGB(color_));
  FillRect(dc, &r, b);
  DeleteObject(b);
  String text = Caption();
  if (text.empty()) return;
  // Single line, vertically centred in the area inside the frames. Left alignment adds no flag
  // because DT_LEFT is zero.
  UINT flags = DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS;
  if (alignment_ == TAlignment::taCenter) flags |= DT_CENTER;
  else if (alignment_ == TAlignment::taRightJustify) flags |= DT_RIGHT;
  HGDIOBJ old = SelectObject(dc, ui::ControlFont(this));
  ui::DrawStateText(dc, text, r, flags, enabled_, ColorToRGB(font_->Color()));
  SelectObject(dc, old);
}

// ---- TBevel -----------------------------------------------------------------------------

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
  controlStyle_ += TControlStyleItem::csReplicatable;
  SetBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape Value) {
  if (shape_ == Value) return;
  shape_ = Value;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle Value) {
  if (style_ == Value) return;
  style_ = Value;
  Invalidate();
}

void TBevel::Paint() {
  HDC dc = PaintDC();
  if (!dc) return;
  COLORREF c1 = GetSysColor(COLOR_BTNSHADOW), c2 = GetSysColor(COLOR_BTNHIGHLIGHT);
  // Lowered uses shadow then highlight. Raised swaps them, so the first colour, drawn at top and
  // left, is the light one.
  if (style_ == TBevelStyle::bsRaised) std::swap(c1, c2);
  // One-pixel lines as GDI draws them: the end point is left out.
  auto line = [&](COLORREF c, Integer x1, Integer y1, Integer x2, Integer y2) {
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    SelectObject(dc, old);
    DeleteObject(pen);
  };
  // Top and left in the first colour, right and bottom in the second.
  auto rect = [&](COLORREF top, COLORREF bottom, Integer l, Integer t, Integer r, Integer b) {
    HPEN pen = CreatePen(PS_SOLID, 1, top);
    HGDIOBJ old = SelectObject(dc, pen);
    POINT a[3] = {{l, b}, {l, t}, {r, t}};
    Polyline(dc, a, 3);
    SelectObject(dc, old);
    DeleteObject(pen);
    pen = CreatePen(PS_SOLID, 1, bottom);
    old = SelectObject(dc, pen);
    POINT z[3] = {{r, t}, {r, b}, {l, b}};
    Polyline(dc, z, 3);
    SelectObject(dc, old);
    DeleteObject(pen);
  };
  Integer w = width_, h = height_;
  switch (shape_) {
    // Right and bottom use w - 1 and h - 1, so they fall on the last pixel column and row. The
    // second polyline starts at the top-right corner, so that pixel takes the second colour.
    case TBevelShape::bsBox: rect(c1, c2, 0, 0, w - 1, h - 1); break;
    case TBevelShape::bsFrame:
      // An etched frame: the second colour one pixel in, the first over it.
      rect(c2, c2, 1, 1, w - 1, h - 1);
      // Drawn second, so where the two rectangles overlap the first colour wins.
      rect(c1, c1, 0, 0, w - 2, h - 2);
      break;
    case TBevelShape::bsTopLine:
      // Two adjacent one-pixel lines. Ending at w covers the last column, because LineTo leaves
      // the end point out.
      line(c1, 0, 0, w, 0);
      line(c2, 0, 1, w, 1);
      break;
    case TBevelShape::bsBottomLine:
      line(c1, 0, h - 2, w, h - 2);
      line(c2, 0, h - 1, w, h - 1);
      break;
    case TBevelShape::bsLeftLine:
      line(c1, 0, 0, 0, h);
      line(c2, 1, 0, 1, h);
      break;
    case TBevelShape::bsRightLine:
      line(c1, w - 2, 0, w - 2, h);
      line(c2, w - 1, 0, w - 1, h);
      break;
    case TBevelShape::bsSpacer: break;
  }
}

// ---- TShape -----------------------------------------------------------------------------

TShape::TShape(TComponent* AOwner) : TGraphicControl(AOwner) {
  controlStyle_ += TControlStyleItem::csReplicatable;
  SetBounds(0, 0, 65, 65);
  pen_ = new TPen;
  pen_->OnChange = TNotifyEvent(this, &TShape::StyleChanged);
  brush_ = new TBrush;
  brush_->OnChange = TNotifyEvent(this, &TShape::StyleChanged);
}

TShape::~TShape() {
  delete pen_;
  delete brush_;
}

void TShape::SetShape(TShapeType Value) {
  if (shape_ == Value) return;
  shape_ = Value;
  Invalidate();
}

void TShape::StyleChanged(TObject*) { Invalidate(); }

void TShape::Paint() {
  TCanvas* c = canvas_;
  c->SetPen(pen_);
  c->SetBrush(brush_);
  Integer pw = pen_->Width();
  // The outline is inset by half the pen width so a thick pen stays inside the bounds: pen 3 on a
  // 65-wide control gives x = 1 and w = 63, a rectangle from 1 to 64.
  Integer x = pw / 2, y = x;
  Integer w = width_ - pw + 1, h = height_ - pw + 1;
  // A zero-width pen ends with the same extent as width 1: w = 65 - 0 + 1 - 1 = 65.
  if (pw == 0) {
    --w;
    --h;
  }
  Integer s = std::min(w, h);
  // Square kinds take the shorter side and centre it: 65 x 40 with pen 1 gives s = 40 and x = 12.
  if (shape_ == TShapeType::stSquare || shape_ == TShapeType::stRoundSquare || shape_ == TShapeType::stCircle) {
    x += (w - s) / 2;
    y += (h - s) / 2;
    w = h = s;
  }
  switch (shape_) {
    case TShapeType::stRectangle:
    case TShapeType::stSquare: c->Rectangle(x, y, x + w, y + h); break;
    case TShapeType::stRoundRect:
    // Corner rounding is a quarter of the shorter side.
    case TShapeType::stRoundSquare: c->RoundRect(x, y, x + w, y + h, s / 4, s / 4); break;
    case TShapeType::stEllipse:
    case TShapeType::stCircle: c->Ellipse(x, y, x + w, y + h); break;
  }
}

// ---- TImage ------------------------------------------------------------------------------

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) {
  controlStyle_ += TControlStyleItem::csReplicatable;
  picture_ = new TPicture;
  picture_->OnChange = TNotifyEvent(this, &TImage::PictureChanged);
  SetBounds(0, 0, 105, 105);
}

TImage::~TImage() { delete picture_; }

TCanvas* TImage::Canvas() {
  // An empty picture is given a bitmap the size of the control to draw on; any other graphic type
  // than a bitmap throws.
  if (!picture_->Graphic()) {
    TBitmap b;
    b.SetSize(width_, height_);
    picture_->SetGraphic(&b);
  }
  auto* bmp = DynCast<TBitmap>(picture_->Graphic());
  if (!bmp) throw EInvalidOperation(u"Can only modify an image if it contains a bitmap");
  return bmp->Canvas();
}

void TImage::SetCenter(bool Value) {
  if (center_ == Value) return;
  center_ = Value;
  PictureChanged(this);
}

void TImage::SetStretch(bool Value) {
  if (stretch_ == Value) return;
  stretch_ = Value;
  PictureChanged(this);
}

void TImage::SetProportional(bool Value) {
  if (proportional_ == Value) return;
  proportional_ = Value;
  PictureChanged(this);
}

void TImage::SetTransparent(bool Value) {
  if (transparent_ == Value) return;
  transparent_ = Value;
  PictureChanged(this);
}

void TImage::SetAutoSize(bool V) {
  if (autoSize_ == V) return;
  autoSize_ = V;
  // Turning AutoSize off keeps the current size; turning it on resizes to the picture at once.
  if (V) PictureChanged(this);
}

bool TImage::CanAutoSize(Integer& NewWidth, Integer& NewHeight) {
  // An empty picture leaves the proposed size unchanged; the answer is always true.
  if (picture_->Width() > 0 && picture_->Height() > 0) {
    NewWidth = picture_->Width();
    NewHeight = picture_->Height();
  }
  return true;
}

TRect TImage::DestRect() {
  Integer w = picture_->Width(), h = picture_->Height();
  Integer cw = ClientWidth(), ch = ClientHeight();
  // Scales only with Stretch, or with Proportional when the picture is larger than the client, so
  // Proportional alone never enlarges.
  if (stretch_ || (proportional_ && (w > cw || h > ch))) {
    if (proportional_ && w > 0 && h > 0) {
      double aspect = static_cast<double>(w) / h;
      // Fits the longer side first, then the other if it still overflows: 200 x 100 into 100 x 100
      // gives aspect 2, w = 100 and h = 50.
      if (w > h) {
        w = cw;
        h = static_cast<Integer>(cw / aspect);
        if (h > ch) {
          h = ch;
          w = static_cast<Integer>(ch * aspect);
        }
      } else {
        h = ch;
        w = static_cast<Integer>(ch * aspect);
        if (w > cw) {
          w = cw;
          h = static_cast<Integer>(cw / aspect);
        }
      }
    } else {
      w = cw;
      h = ch;
    }
  }
  TRect r{0, 0, w, h};
  // With Center, that 100 x 50 rectangle moves down by (100 - 50) / 2 = 25.
  if (center_) OffsetRect(&r, (cw - w) / 2, (ch - h) / 2);
  return r;
}

void TImage::PictureChanged(TObject*) {
  // drawing_ stops the re-entry caused by SetTransparent below and by changes raised while Paint
  // draws.
  if (drawing_) return;
  TGraphic* g = picture_->Graphic();
  if (autoSize_ && g && g->Width() > 0 && g->Height() > 0)
    SetBounds(left_, top_, g->Width(), g->Height());
  // Icons keep their own transparency.
  if (g && !DynCast<TIcon>(g) && g->Transparent() != transparent_) {
    drawing_ = true;
    g->SetTransparent(transparent_);
    drawing_ = false;
  }
  // Opaque only when the picture covers the whole control.
  TRect d = DestRect();
  if (g && !transparent_ && d.Left <= 0 && d.Top <= 0 && d.Right >= width_ && d.Bottom >= height_)
    controlStyle_ += TControlStyleItem::csOpaque;
  else
    controlStyle_ -= TControlStyleItem::csOpaque;
  Invalidate();
}

void TImage::Paint() {
  TGraphic* g = picture_->Graphic();
  if (!g || g->Empty()) return;
  // The catch clears drawing_ again, so a failed draw does not silence later picture changes.
  drawing_ = true;
  try {
    canvas_->StretchDraw(DestRect(), g);
  } catch (...) {
    drawing_ = false;
    throw;
  }
  drawing_ = false;
}

// ---- TGroupButton --------------------------------------------------------------------------

TGroupButton::TGroupButton(TCustomRadioGroup* AGroup) : TRadioButton(AGroup) {
  // Group buttons are left out of the tab order and start with the group's enabled state.
  tabStop_ = false;
  SetEnabled(AGroup->Enabled());
  SetParentShowHint(true);
  SetParent(AGroup);
}

void TGroupButton::Click() {
  // inClick_ stops a nested Click from running while this one is in progress.
  if (inClick_) return;
  inClick_ = true;
  try {
    auto* group = static_cast<TCustomRadioGroup*>(Parent());
    // A click on an unchecked button needs the group's consent through CanModify. An already
    // checked button, or one with no parent group, always passes.
    if (Checked() || !group || group->CanModify()) {
      TRadioButton::Click();
      if (group) group->ButtonClick(this);
    }
  } catch (...) {
    inClick_ = false;
    throw;
  }
  inClick_ = false;
}

// ---- TCustomRadioGroup ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TCustomRadioGroup)
  MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged)
  MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
END_MESSAGE_MAP

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner) : TCustomGroupBox(AOwner) {
  controlStyle_ = TControlStyle{TControlStyleItem::csSetCaption, TControlStyleItem::csDoubleClicks,
                                TControlStyleItem::csParentBackground};
  items_ = new TStringList;
  items_->OnChange = TNotifyEvent(this, &TCustomRadioGroup::ItemsChange);
}

TCustomRadioGroup::~TCustomRadioGroup() {
  // Detached first, so that freeing the list does not call ItemsChange during destruction.
  items_->OnChange = TNotifyEvent();
  // The buttons are owned (and freed) as components; forget them first.
  buttons_.clear();
  delete items_;
}

TRadioButton* TCustomRadioGroup::Buttons(Integer Index) const {
  if (Index < 0 || Index >= ButtonCount()) return nullptr;
  return buttons_[static_cast<std::size_t>(Index)];
}

void TCustomRadioGroup::SetItemIndex(Integer Value) {
  // A layout may give the choice before the items: kept until Loaded.
  if (ComponentState().Contains(TComponentStateItem::csReading) ||
      ComponentState().Contains(TComponentStateItem::csLoading)) {
    // Stored as given and unclamped; Loaded calls UpdateButtons, which checks the matching button.
    itemIndex_ = Value;
    return;
  }
  // Clamped into -1 .. ButtonCount() - 1: with three buttons, 7 gives 2 and -5 gives -1, which
  // leaves every button unchecked.
  if (Value < -1) Value = -1;
  if (Value >= ButtonCount()) Value = ButtonCount() - 1;
  if (itemIndex_ == Value) return;
  if (itemIndex_ >= 0 && itemIndex_ < ButtonCount()) buttons_[static_cast<std::size_t>(itemIndex_)]->SetCheckedProp(false);
  itemIndex_ = Value;
  if (itemIndex_ >= 0) buttons_[static_cast<std::size_t>(itemIndex_)]->SetCheckedProp(true);
}

void TCustomRadioGroup::SetColumns(Integer Value) {
  Value = std::clamp<Integer>(Value, 1, 16);
  if (columns_ == Value) return;
  columns_ = Value;
  ArrangeButtons();
  Invalidate();
}

void TCustomRadioGroup::ButtonClick(TGroupButton* Sender) {
  // Ignored while UpdateButtons sets the checks, so rebuilding the buttons fires no Changed or
  // Click.
  if (updating_) return;
  auto it = std::find(buttons_.begin(), buttons_.end(), Sender);
  if (it == buttons_.end()) return;
  // The index comes from the button's position in buttons_, which follows the order of items_.
  itemIndex_ = static_cast<Integer>(it - buttons_.begin());
  Changed();
  Click();
}

void TCustomRadioGroup::ItemsChange(TObject*) {
  // During loading the rebuild waits for Loaded.
  if (ComponentState().Contains(TComponentStateItem::csLoading)) return;
  // An index beyond the new list moves to the last item; an emptied list gives -1.
  if (itemIndex_ >= items_->Count()) itemIndex_ = items_->Count() - 1;
  UpdateButtons();
}

void TCustomRadioGroup::Loaded() {
  TCustomGroupBox::Loaded();
  UpdateButtons();
}

void TCustomRadioGroup::SetButtonCount(Integer Value) {
  while (ButtonCount() < Value) buttons_.push_back(new TGroupButton(this));
  // Surplus buttons are removed from the end, so the buttons kept keep their positions.
  while (ButtonCount() > Value) {
    TGroupButton* b = buttons_.back();
    buttons_.pop_back();
    b->Free();  // with its focus and window handed back first
  }
}

void TCustomRadioGroup::UpdateButtons() {
  // The count follows the items first; then each button gets its caption and check in index order.
  SetButtonCount(items_->Count());
  updating_ = true;
  try {
    for (Integer i = 0; i < ButtonCount(); ++i) {
      TGroupButton* b = buttons_[static_cast<std::size_t>(i)];
      b->SetCaption(items_->Strings(i));
      b->SetCheckedProp(i == itemIndex_);
    }
  } catch (...) {
    updating_ = false;
    throw;
  }
  updating_ = false;
  ArrangeButtons();
  Invalidate();
}

void TCustomRadioGroup::ArrangeButtons() {
  if (buttons_.empty()) return;
  // The caption's band, as the group box paints it.
  const Integer band = ui::CaptionHeight(ui::ControlFont(this), Caption());
  Integer count = ButtonCount();
  // Buttons fill each column top to bottom: 5 items in 2 columns give perColumn 3. On a 185 x 105
  // group with a 16-pixel band, buttonWidth is 87, room is 84, buttonHeight is 28 and topMargin is
  // 17, so item 4 lands at (95, 45).
  Integer perColumn = (count + columns_ - 1) / columns_;
  Integer buttonWidth = (width_ - 10) / columns_;
  Integer room = height_ - band - 5;
  Integer buttonHeight = room / perColumn;
  Integer topMargin = band + 1 + (room % perColumn) / 2;
  // Each button is as tall as its caption's line, so that no glyph is
  // clipped where the face is taller than the one the group was laid out
  // for: what the buttons lack is taken from above them, up to the frame's
  // top line when the group shows no caption, else up to the caption.
  Integer needed = 0;
  for (Integer i = 0; i < count; ++i)
    needed =
        std::max(needed, ui::CaptionHeight(ui::ControlFont(buttons_[static_cast<std::size_t>(i)]), items_->Strings(i)));
  if (buttonHeight < needed) {
    const Integer highest = Caption().empty() ? band / 2 + 2 : band + 1;
    buttonHeight = needed;
    // The column then ends 2 pixels above the bottom edge, unless that would lift the first button
    // above the highest allowed line. For example, 3 per column needing 30 each in a 105-high
    // group give 105 - 2 - 90 = 13, which is raised to 17 when the band is 16 and the group has a
    // caption.
    topMargin = std::max(highest, height_ - 2 - perColumn * needed);
  }
  for (Integer i = 0; i < count; ++i) {
    TGroupButton* b = buttons_[static_cast<std::size_t>(i)];
    // Each button goes to column i / perColumn and row i % perColumn, with an 8-pixel left inset.
    b->SetBounds((i / perColumn) * buttonWidth + 8, (i % perColumn) * buttonHeight + topMargin, buttonWidth,
                 buttonHeight);
    b->SetVisible(true);
  }
}

void TCustomRadioGroup::Resize() {
  TCustomGroupBox::Resize();
  ArrangeButtons();
}

void TCustomRadioGroup::CMEnabledChanged(TMessage& Message) {
  InheritedMessage(Message);
  // Every button follows the group's enabled state.
  for (TGroupButton* b : buttons_) b->SetEnabled(Enabled());
}

void TCustomRadioGroup::CMFontChanged(TMessage& Message) {
  InheritedMessage(Message);
  // A new font changes the band height, so the layout is redone.
  ArrangeButtons();
}
