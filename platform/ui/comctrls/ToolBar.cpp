// The tool bar: its row of buttons and controls laid out from the left, the
// button size worked out from the images and captions, the bar's
// background, and the buttons with their clicks, check states and
// accelerators.
#include <algorithm>

#include "platform/core/TypInfo.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/common/ControlText.h"
#include "platform/ui/common/ImageListLink.h"

namespace {

// The room around a button's image and caption: the frame and a margin on
// each side, and the gap between the image and the caption.
constexpr Integer kImagePadX = 7;
// The vertical room around an image, which ButtonSize adds to the image height and Paint halves
// for the image's top offset in the caption-below layout.
constexpr Integer kImagePadY = 6;
constexpr Integer kCaptionPad = 8;
constexpr Integer kImageCaptionGap = 4;
// Added to a text button's caption width in ButtonExtent.
constexpr Integer kTextButtonPad = 12;
// The width SetStyle gives a button that becomes a separator outside of loading or reading.
constexpr Integer kSeparatorWidth = 8;

// Separators and dividers take no clicks, never turn hot and keep their own width instead of the
// bar's button width.
bool IsSeparator(TToolButtonStyle s) {
  return s == TToolButtonStyle::tbsSeparator || s == TToolButtonStyle::tbsDivider;
}

// A brush is made and freed on each call; the gradient in TToolBar::Paint calls this once per
// pixel row.
void FillSolid(HDC dc, const TRect& r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  RECT rr = r;
  FillRect(dc, &rr, b);
  DeleteObject(b);
}

// Each of the low three bytes moves from a toward b by num/den, with integer division. For
// example, x = 0, y = 255 and num/den = 1/2 give 127, while x = 255, y = 0 give 255 - 127 = 128.
// The top byte of the result is always zero.
COLORREF Mix(COLORREF a, COLORREF b, Integer num, Integer den) {
  auto ch = [&](int shift) {
    const Integer x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
    return static_cast<COLORREF>(x + (y - x) * num / den) << shift;
  };
  return ch(0) | ch(8) | ch(16);
}

// The theme's state of a tool button.
int ThemeState(bool enabled, bool pressed, bool hot) {
  // Disabled wins over pressed, and pressed wins over hot.
  if (!enabled) return TS_DISABLED;
  if (pressed) return TS_PRESSED;
  return hot ? TS_HOT : TS_NORMAL;
}

}  // namespace

// ---- TToolButton -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TToolButton)
  MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar)
  MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter)
  MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
  MESSAGE_HANDLER(CM_TEXTCHANGED, CMTextChanged)
  MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged)
  MESSAGE_HANDLER(CM_VISIBLECHANGED, CMVisibleChanged)
END_MESSAGE_MAP

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  // Matches the published defaults of 23 for ButtonWidth and 22 for ButtonHeight.
  SetBounds(0, 0, 23, 22);
  controlStyle_ = TControlStyle{TControlStyleItem::csCaptureMouse, TControlStyleItem::csSetCaption};
}

// Null when there is no parent or the parent is not a TToolBar; the callers check for this.
TToolBar* TToolButton::ToolBar() const { return DynCast<TToolBar>(Parent()); }

// The position in the bar's row_, which CMControlChange keeps in insertion order and which counts
// controls that are not buttons too. The result is -1 when the control is off a bar or not in the
// row.
Integer TToolButton::Index() const {
  TToolBar* bar = ToolBar();
  if (!bar) return -1;
  auto it = std::find(bar->row_.begin(), bar->row_.end(), this);
  return it == bar->row_.end() ? -1 : static_cast<Integer>(it - bar->row_.begin());
}

void TToolButton::SetImageIndex(Integer V) {
  if (V == imageIndex_) return;
  imageIndex_ = V;
  Invalidate();
}

void TToolButton::SetStyle(TToolButtonStyle V) {
  if (V == style_) return;
  const bool wasSeparator = IsSeparator(style_);
  style_ = V;
  // A separator made in code gets a separator's width; a layout gives its own.
  if (IsSeparator(V) && !wasSeparator && !ComponentState().Contains(TComponentStateItem::csLoading) &&
      !ComponentState().Contains(TComponentStateItem::csReading))
    SetBounds(Left(), Top(), kSeparatorWidth, Height());
  // A style change can change the width (separator, text button), so the bar lays out the whole
  // row; without a bar the button only repaints.
  if (TToolBar* bar = ToolBar()) bar->ButtonsChanged();
  else Invalidate();
}

// Only setting a grouped check button down touches the others in its group; setting it up changes
// this button alone.
void TToolButton::SetDown(bool V) {
  if (V == down_) return;
  down_ = V;
  if (down_ && grouped_ && style_ == TToolButtonStyle::tbsCheck) ReleaseGroup();
  Invalidate();
}

// A group is the unbroken run of grouped check buttons next to this one in the row. For example,
// in [A, B, separator, C], all grouped checks, B going down releases A but not C. down_ is cleared
// directly rather than through SetDown, so no nested release starts.
void TToolButton::ReleaseGroup() {
  TToolBar* bar = ToolBar();
  const Integer at = Index();
  if (!bar || at < 0) return;
  auto release = [&](Integer i) {
    auto* b = DynCast<TToolButton>(bar->RowControls(i));
    if (!b || !b->grouped_ || b->style_ != TToolButtonStyle::tbsCheck) return false;
    if (b->down_) {
      b->down_ = false;
      b->Invalidate();
    }
    return true;
  };
  // The loop bodies are empty: release does the work, and its false return ends the walk at the
  // first control outside the group.
  for (Integer i = at - 1; i >= 0 && release(i); --i) {
  }
  for (Integer i = at + 1; i < bar->ButtonCount() && release(i); ++i) {
  }
}

void TToolButton::Click() {
  if (IsSeparator(style_)) return;
  if (style_ == TToolButtonStyle::tbsCheck) {
    // The last button of a group stays down unless the group allows all up.
    if (!(down_ && grouped_ && !allowAllUp_)) SetDown(!down_);
  }
  // The Down state is flipped before the inherited click runs, so that click sees the new state.
  TGraphicControl::Click();
}

void TToolButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  // The inherited handler always runs; only a left press on an enabled button that is not a
  // separator starts tracking.
  if (Button != TMouseButton::mbLeft || !Enabled() || IsSeparator(style_)) return;
  tracking_ = true;
  pressed_ = true;
  Invalidate();
}

void TToolButton::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  // While tracking, pressed_ follows whether the pointer is over the button, so dragging off
  // raises it and dragging back sinks it. It repaints only on a change.
  if (!tracking_) return;
  const bool inside = X >= 0 && X < Width() && Y >= 0 && Y < Height();
  if (inside != pressed_) {
    pressed_ = inside;
    Invalidate();
  }
}

void TToolButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  // A left release inside the button clicks it; a release outside only ends the press.
  if (!tracking_ || Button != TMouseButton::mbLeft) return;
  tracking_ = false;
  const bool inside = X >= 0 && X < Width() && Y >= 0 && Y < Height();
  pressed_ = false;
  Invalidate();
  if (inside) Click();
}

void TToolButton::CMDialogChar(TCMDialogChar& Message) {
  TToolBar* bar = ToolBar();
  if (!bar || IsSeparator(style_)) return;
  // The same test Paint uses for showing a caption, so an accelerator works only when its caption
  // can be seen.
  const bool captionShown =
      bar->ShowCaptions() || (style_ == TToolButtonStyle::tbsTextButton && bar->AllowTextButtons());
  if (captionShown && IsAccel(Message.CharCode(), Caption()) && Enabled() && Visible() && bar->Showing()) {
    Click();
    // Marks the character as taken.
    Message.Result = 1;
  }
}

void TToolButton::CMMouseEnter(TMessage& Message) {
  InheritedMessage(Message);
  // Disabled buttons and separators never become hot; leaving clears hot_ in every case.
  if (!Enabled() || IsSeparator(style_)) return;
  hot_ = true;
  Invalidate();
}

void TToolButton::CMMouseLeave(TMessage& Message) {
  InheritedMessage(Message);
  if (!hot_) return;
  hot_ = false;
  Invalidate();
}

void TToolButton::CMTextChanged(TMessage& Message) {
  InheritedMessage(Message);
  // A caption shown takes room: the row is laid out again.
  TToolBar* bar = ToolBar();
  if (bar && (bar->ShowCaptions() || (style_ == TToolButtonStyle::tbsTextButton && bar->AllowTextButtons())))
    bar->ButtonsChanged();
  else Invalidate();
}

void TToolButton::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // The width before the change tells whether a resize from outside needs a new layout.
  const Integer oldWidth = Width();
  TToolBar* bar = ToolBar();
  // The width given from outside the bar's layout is the one a separator keeps.
  if (!bar || !bar->layingOut_) ownWidth_ = AWidth;
  TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // A separator's own width moves the controls after it.
  if (bar && Width() != oldWidth && !bar->layingOut_) bar->ArrangeRow();
}

void TToolButton::CMEnabledChanged(TMessage& Message) {
  InheritedMessage(Message);
  // Disabling drops hover, press and tracking, so a button disabled mid-press does not click on
  // MouseUp.
  if (!Enabled()) hot_ = pressed_ = tracking_ = false;
  Invalidate();
}

void TToolButton::CMVisibleChanged(TMessage& Message) {
  InheritedMessage(Message);
  // ArrangeRow skips hidden controls, so showing or hiding a button moves the ones after it.
  if (TToolBar* bar = ToolBar()) bar->ButtonsChanged();
}

void TToolButton::Paint() {
  HDC dc = PaintDC();
  TToolBar* bar = ToolBar();
  if (!dc || !bar) return;
  const TRect r{0, 0, Width(), Height()};
  // A separator draws nothing. A divider draws a two-pixel etched line at its centre; for width 8
  // that line runs from x 3 to x 5.
  if (style_ == TToolButtonStyle::tbsSeparator) return;
  if (style_ == TToolButtonStyle::tbsDivider) {
    RECT line{Width() / 2 - 1, 1, Width() / 2 + 1, Height() - 1};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
    return;
  }
  const bool enabled = Enabled();
  // A disabled button never looks sunk, even when down_ is set.
  const bool sunk = enabled && (pressed_ || down_);
  // The theme is opened on the bar's window for each paint and closed right after. Without a
  // theme, the edges come from Flat.
  HTHEME theme = OpenThemeData(bar->Handle(), u"toolbar");
  if (theme) {
    RECT rr = r;
    DrawThemeBackground(theme, dc, TP_BUTTON, ThemeState(enabled, sunk, hot_), &rr, nullptr);
    CloseThemeData(theme);
  } else if (sunk) {
    // A button held down shows a lighter face than one being pressed.
    if (down_ && !pressed_) FillSolid(dc, r, Mix(ColorToRGB(clBtnFace), ColorToRGB(clBtnHighlight), 1, 2));
    RECT rr = r;
    DrawEdge(dc, &rr, bar->Flat() ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT);
  } else if (!bar->Flat()) {
    RECT rr = r;
    DrawEdge(dc, &rr, EDGE_RAISED, BF_RECT);
  } else if (hot_ && enabled) {
    RECT rr = r;
    DrawEdge(dc, &rr, BDR_RAISEDINNER, BF_RECT);
  }
  // The content moves a pixel right and down while the button is sunk.
  const Integer shift = sunk ? 1 : 0;
  TCustomImageList* images = bar->Images();
  const bool textButton = style_ == TToolButtonStyle::tbsTextButton && bar->AllowTextButtons();
  // A text button shows no image even when it has an image index.
  const bool hasImage = images && imageIndex_ >= 0 && !textButton;
  const bool showCaption = (bar->ShowCaptions() || textButton) && !Caption().empty();
  const Integer iw = hasImage ? images->Width() : 0, ih = hasImage ? images->Height() : 0;
  HGDIOBJ oldFont = SelectObject(dc, ui::ControlFont(bar));
  SetBkMode(dc, TRANSPARENT);
  const COLORREF textColor = ColorToRGB(bar->Font()->Color());
  // There are three layouts: the image alone, centred; a list (or no image) with the image at the
  // left and the caption after it, or the caption centred; otherwise the image centred at the top
  // with the caption below it. For example, width 23 and a 16-pixel image give x = 3.
  if (!showCaption) {
    if (hasImage) images->Draw(Canvas(), (Width() - iw) / 2 + shift, (Height() - ih) / 2 + shift, imageIndex_, enabled);
  } else if (bar->List() || !hasImage) {
    // kImagePadX / 2 + 1 puts the image 4 pixels from the left edge.
    Integer x = hasImage ? kImagePadX / 2 + 1 : 0;
    if (hasImage) {
      images->Draw(Canvas(), x + shift, (Height() - ih) / 2 + shift, imageIndex_, enabled);
      x += iw + kImageCaptionGap;
    }
    const TRect t{x + shift, shift, Width() + shift, Height() + shift};
    ui::DrawStateText(dc, Caption(), t, DT_SINGLELINE | DT_VCENTER | (hasImage ? DT_LEFT : DT_CENTER), enabled,
                      textColor);
  } else {
    const Integer top = kImagePadY / 2;
    images->Draw(Canvas(), (Width() - iw) / 2 + shift, top + shift, imageIndex_, enabled);
    // The caption band starts one pixel below the image and ends 2 pixels above the bottom edge.
    const TRect t{shift, top + ih + 1 + shift, Width() + shift, Height() - 2 + shift};
    ui::DrawStateText(dc, Caption(), t, DT_SINGLELINE | DT_VCENTER | DT_CENTER, enabled, textColor);
  }
  // The DC gets its previous font back.
  SelectObject(dc, oldFont);
}

// ---- TToolBar ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TToolBar)
  MESSAGE_HANDLER(CM_CONTROLCHANGE, CMControlChange)
  MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
END_MESSAGE_MAP

TToolBar::TToolBar(TComponent* AOwner) : TCustomControl(AOwner) {
  // csAcceptsControls lets other controls sit in the row; SetTransparent removes csOpaque.
  controlStyle_ =
      TControlStyle{TControlStyleItem::csAcceptsControls, TControlStyleItem::csCaptureMouse,
                    TControlStyleItem::csClickEvents, TControlStyleItem::csDoubleClicks, TControlStyleItem::csOpaque};
  // The image list reports its changes through this link to ImageListChange; the destructor
  // unregisters the link before freeing it.
  imageChangeLink_ = new TChangeLink;
  imageChangeLink_->OnChange = TNotifyEvent(this, &TToolBar::ImageListChange);
  SetBounds(Left(), Top(), 150, 29);
  SetAlign(TAlign::alTop);
}

TToolBar::~TToolBar() {
  // Unregistering first stops the list from calling back through a freed link.
  if (images_) images_->UnRegisterChanges(imageChangeLink_);
  delete imageChangeLink_;
  imageChangeLink_ = nullptr;
}

void TToolBar::SetImages(TCustomImageList* V) {
  // The row is laid out again only when ReplaceImageList reports a change.
  if (ui::ReplaceImageList(this, imageChangeLink_, images_, V)) ButtonsChanged();
}

void TToolBar::ImageListChange(TObject*) { ButtonsChanged(); }

void TToolBar::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  // When the image list goes away, the bar forgets it and lays out without images, since
  // ButtonSize reads its size.
  if (AComponent == images_) {
    images_ = nullptr;
    ButtonsChanged();
  }
}

void TToolBar::SetShowCaptions(bool V) {
  if (V == showCaptions_) return;
  showCaptions_ = V;
  ButtonsChanged();
}

void TToolBar::SetList(bool V) {
  if (V == list_) return;
  list_ = V;
  ButtonsChanged();
}

void TToolBar::SetAllowTextButtons(bool V) {
  if (V == allowTextButtons_) return;
  allowTextButtons_ = V;
  ButtonsChanged();
}

void TToolBar::SetDrawingStyle(TTBDrawingStyle V) {
  if (V == drawingStyle_) return;
  drawingStyle_ = V;
  // The drawing style affects only the bar's own background, so a repaint is enough.
  Invalidate();
}

void TToolBar::SetFlat(bool V) {
  if (V == flat_) return;
  flat_ = V;
  ButtonsChanged();
}

void TToolBar::SetButtonWidth(Integer V) {
  // Negative values become 0. ButtonSize still grows to fit the images and padding, so 0 means as
  // small as the images allow.
  V = std::max<Integer>(V, 0);
  if (V == buttonWidth_) return;
  buttonWidth_ = V;
  ButtonsChanged();
}

void TToolBar::SetButtonHeight(Integer V) {
  V = std::max<Integer>(V, 0);
  if (V == buttonHeight_) return;
  buttonHeight_ = V;
  ButtonsChanged();
}

void TToolBar::SetTransparent(bool V) {
  if (V == transparent_) return;
  transparent_ = V;
  // Without csOpaque, Paint draws the parent behind the bar instead of filling it.
  if (V) controlStyle_ -= TControlStyleItem::csOpaque;
  else controlStyle_ += TControlStyleItem::csOpaque;
  Invalidate();
}

void TToolBar::CMControlChange(TMessage& Message) {
  // WParam is the control and LParam is nonzero when the control is added. Removing the control
  // first keeps one entry per control; adding it again moves it to the end of the row.
  auto* c = reinterpret_cast<TControl*>(Message.WParam);
  if (!c) return;
  row_.erase(std::remove(row_.begin(), row_.end(), c), row_.end());
  if (Message.LParam) row_.push_back(c);
  ButtonsChanged();
}

void TToolBar::CMFontChanged(TMessage& Message) {
  InheritedMessage(Message);
  ButtonsChanged();
}

void TToolBar::ButtonsChanged() {
  // Skipped while the bar is being destroyed, when its controls are going away.
  if (ComponentState().Contains(TComponentStateItem::csDestroying)) return;
  ArrangeRow();
  Invalidate();
}

// One size for all ordinary buttons. It is at least ButtonWidth x ButtonHeight and the images plus
// padding. For 16x16 images, a widest caption of 40 and a font height of 13, it is 68 x 22 with
// List, and 48 x 37 without List.
TSize TToolBar::ButtonSize() {
  const Integer iw = images_ ? images_->Width() : 0, ih = images_ ? images_->Height() : 0;
  Integer w = std::max(buttonWidth_, iw + kImagePadX), h = std::max(buttonHeight_, ih + kImagePadY);
  if (!showCaptions_) return TSize{w, h};
  HFONT font = ui::ControlFont(this);
  Integer tw = 0, th = ui::FontHeight(font);
  for (TControl* c : row_) {
    auto* b = DynCast<TToolButton>(c);
    // Separators and text buttons that are shown get their own widths in ButtonExtent, so their
    // captions do not widen the other buttons.
    if (!b || IsSeparator(b->Style()) || (b->Style() == TToolButtonStyle::tbsTextButton && allowTextButtons_)) continue;
    tw = std::max(tw, ui::TextSize(font, b->Caption()).cx);
  }
  if (list_) {
    w = std::max(w, iw + (iw ? kImageCaptionGap : 0) + tw + kCaptionPad);
    h = std::max(h, std::max(ih, th) + kImagePadY);
  } else {
    w = std::max(w, std::max(iw, tw) + kCaptionPad);
    h = std::max(h, ih + th + kImagePadY + 2);
  }
  return TSize{w, h};
}

Integer TToolBar::ButtonExtent(TToolButton* Button) {
  // A separator keeps the last width set from outside the layout.
  if (IsSeparator(Button->Style())) return Button->ownWidth_;
  if (Button->Style() == TToolButtonStyle::tbsTextButton && allowTextButtons_)
    return ui::TextSize(ui::ControlFont(this), Button->Caption()).cx + kTextButtonPad;
  return ButtonSize().cx;
}

// The row layout takes the place of the inherited alignment; the rectangle is not used.
void TToolBar::AlignControls(TControl*, TRect&) { ArrangeRow(); }

void TToolBar::ArrangeRow() {
  // layingOut_ stops the re-entry that each button's SetBounds would cause, and it keeps ownWidth_
  // unchanged. Controls are placed left to right at y 0, with no wrapping.
  if (layingOut_) return;
  layingOut_ = true;
  const TSize size = ButtonSize();
  Integer x = 0;
  for (TControl* c : row_) {
    if (!c->Visible()) continue;
    if (auto* b = DynCast<TToolButton>(c)) {
      const Integer w = ButtonExtent(b);
      // Every button, separators and text buttons included, gets the common height.
      b->SetBounds(x, 0, w, size.cy);
      x += w;
    } else {
      // Controls other than buttons keep their own size and are only moved.
      c->SetBounds(x, 0, c->Width(), c->Height());
      x += c->Width();
    }
  }
  layingOut_ = false;
}

void TToolBar::PaintParentBehind(HDC dc) {
  TWinControl* parent = Parent();
  if (!parent || !parent->HandleAllocated()) return;
  // The DC is clipped to the bar and its origin moved by the bar's position, so the parent paints
  // its own coordinates. RestoreDC undoes both.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, 0, 0, width_, height_);
  OffsetWindowOrgEx(dc, left_, top_, nullptr);
  SendMessageW(parent->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  SendMessageW(parent->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  RestoreDC(dc, saved);
}

void TToolBar::Paint() {
  HDC dc = PaintDC();
  if (!dc) return;
  const TRect all{0, 0, width_, height_};
  if (transparent_) {
    PaintParentBehind(dc);
  } else if (drawingStyle_ == TTBDrawingStyle::dsGradient && height_ > 0) {
    const COLORREF top = ColorToRGB(clWindow), bottom = ColorToRGB(clBtnFace);
    // Runs from the window colour at the top to the button face at the bottom. span = height - 1
    // makes the last row exactly the bottom colour, and the minimum of 1 covers a height of 1.
    // With height 29, row 14 is halfway.
    const Integer span = std::max<Integer>(height_ - 1, 1);
    for (Integer y = 0; y < height_; ++y) FillSolid(dc, TRect{0, y, width_, y + 1}, Mix(top, bottom, y, span));
  } else {
    // Every pixel is filled, which is what csOpaque promises.
    FillSolid(dc, all, ColorToRGB(color_));
  }
}

// ---- Registration ----------------------------------------------------------------------

namespace {

void PublishToolButton(TClassInfo& ci) {
  TClassBuilder<TToolButton> b(ci);
  b.Property(u"AllowAllUp", &TToolButton::AllowAllUp, &TToolButton::SetAllowAllUp).Default(false);
  b.Property(u"Down", &TToolButton::Down, &TToolButton::SetDown).Default(false);
  b.Property(u"Grouped", &TToolButton::Grouped, &TToolButton::SetGrouped).Default(false);
  b.Property(u"ImageIndex", &TToolButton::ImageIndex, &TToolButton::SetImageIndex).Default(-1);
  b.Property(u"Style", &TToolButton::Style, &TToolButton::SetStyle).Default(TToolButtonStyle::tbsButton);
}

TCustomImageList* GetBarImages(TToolBar* t) { return t->Images(); }
void SetBarImages(TToolBar* t, TCustomImageList* v) { t->SetImages(v); }

void PublishToolBar(TClassInfo& ci) {
  TClassBuilder<TToolBar> b(ci);
  b.Property(u"AllowTextButtons", &TToolBar::AllowTextButtons, &TToolBar::SetAllowTextButtons).Default(false);
  b.Property(u"ButtonHeight", &TToolBar::ButtonHeight, &TToolBar::SetButtonHeight).Default(22);
  b.Property(u"ButtonWidth", &TToolBar::ButtonWidth, &TToolBar::SetButtonWidth).Default(23);
  b.Property(u"DrawingStyle", &TToolBar::DrawingStyle, &TToolBar::SetDrawingStyle).Default(TTBDrawingStyle::dsNormal);
  b.Property(u"Flat", &TToolBar::Flat, &TToolBar::SetFlat).Default(true);
  b.Property(u"Images", &GetBarImages, &SetBarImages);
  b.Property(u"List", &TToolBar::List, &TToolBar::SetList).Default(false);
  b.Property(u"ShowCaptions", &TToolBar::ShowCaptions, &TToolBar::SetShowCaptions).Default(false);
  b.Property(u"Transparent", &TToolBar::Transparent, &TToolBar::SetTransparent).Default(false);
}

}  // namespace

// The names follow the enums' order; a new value needs its name at the same position.
IMPLEMENT_ENUM_INFO(TToolButtonStyle, u"tbsButton", u"tbsCheck", u"tbsDropDown", u"tbsSeparator", u"tbsDivider",
                    u"tbsTextButton")
IMPLEMENT_ENUM_INFO(TTBDrawingStyle, u"dsNormal", u"dsGradient")
IMPLEMENT_CLASS_WITH(TToolButton, TGraphicControl, PublishToolButton)
IMPLEMENT_CLASS_WITH(TToolBar, TCustomControl, PublishToolBar)
