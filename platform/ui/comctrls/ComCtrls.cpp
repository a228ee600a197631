// TProgressBar and TTrackBar: ranges kept valid, painting, keys and mouse;
// the registration of the unit's classes (the rich edit's among them).
#include "platform/ui/ComCtrls.h"

#include "platform/ui/CustomHints.h"

#include <algorithm>

#include "platform/core/ColorIdents.h"
#include "platform/core/RegisterOnce.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/richedit/RichEditWindow.h"

IMPLEMENT_ENUM_INFO(TProgressBarOrientation, u"pbHorizontal", u"pbVertical")
IMPLEMENT_ENUM_INFO(TTrackBarOrientation, u"trHorizontal", u"trVertical")
IMPLEMENT_ENUM_INFO(TTickMark, u"tmBottomRight", u"tmTopLeft", u"tmBoth")
IMPLEMENT_ENUM_INFO(TTickStyle, u"tsNone", u"tsAuto", u"tsManual")
IMPLEMENT_ENUM_INFO(TDateTimeKind, u"dtkDate", u"dtkTime")
IMPLEMENT_ENUM_INFO(TDTDateMode, u"dmComboBox", u"dmUpDown")
IMPLEMENT_ENUM_INFO(TDTDateFormat, u"dfShort", u"dfLong")

namespace {

void Fill(HDC dc, const TRect& r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  RECT rr = r;
  FillRect(dc, &rr, b);
  DeleteObject(b);
}

COLORREF Resolve(TColor c, int sysDefault) {
  return c == clDefault ? GetSysColor(sysDefault) : ColorToRGB(c);
}

}  // namespace

// ---- TProgressBar -------------------------------------------------------------------

TProgressBar::TProgressBar(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(Left(), Top(), 150, 16);
  SetTabStop(false);
}

void TProgressBar::SetMin(Integer V) {
  if (V == min_) return;
  min_ = V;
  position_ = std::clamp(position_, min_, EffectiveMax());
  Invalidate();
}

void TProgressBar::SetMax(Integer V) {
  if (V == max_) return;
  max_ = V;
  position_ = std::clamp(position_, min_, EffectiveMax());
  Invalidate();
}

void TProgressBar::SetPosition(Integer V) {
  V = std::clamp(V, min_, EffectiveMax());
  if (V == position_) return;
  position_ = V;
  // As the common control: the new position is on the screen when the call
  // returns, also in a loop that takes no messages.
  Invalidate();
  if (HandleAllocated()) Update();
}

void TProgressBar::StepIt() {
  Integer hi = EffectiveMax();
  Integer p = position_ + step_;
  // Past the end the common control starts again from the beginning.
  if (hi > min_ && (p > hi || p < min_)) p = min_ + ((p - min_) % (hi - min_) + (hi - min_)) % (hi - min_);
  SetPosition(p);
}

void TProgressBar::StepBy(Integer Delta) { SetPosition(position_ + Delta); }

void TProgressBar::SetSmooth(bool V) {
  if (V == smooth_) return;
  smooth_ = V;
  Invalidate();
}

void TProgressBar::SetOrientation(TProgressBarOrientation V) {
  if (V == orientation_) return;
  orientation_ = V;
  Invalidate();
}

void TProgressBar::SetBarColor(TColor V) {
  if (V == barColor_) return;
  barColor_ = V;
  Invalidate();
}

void TProgressBar::SetBackgroundColor(TColor V) {
  if (V == backgroundColor_) return;
  backgroundColor_ = V;
  Invalidate();
}

void TProgressBar::Paint() {
  HDC dc = PaintDC();
  TRect r = ClientRect();
  Fill(dc, r, Resolve(backgroundColor_, COLOR_BTNFACE));
  RECT edge = r;
  DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
  TRect in{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
  Integer hi = EffectiveMax();
  if (hi <= min_ || in.Width() <= 0 || in.Height() <= 0) return;
  bool vertical = orientation_ == TProgressBarOrientation::pbVertical;
  Integer length = vertical ? in.Height() : in.Width();
  Integer filled = static_cast<Integer>(static_cast<long long>(position_ - min_) * length / (hi - min_));
  COLORREF bar = Resolve(barColor_, COLOR_HIGHLIGHT);
  if (smooth_) {
    TRect f = vertical ? TRect{in.Left, in.Bottom - filled, in.Right, in.Bottom}
                       : TRect{in.Left, in.Top, in.Left + filled, in.Bottom};
    Fill(dc, f, bar);
    return;
  }
  // Blocks as wide as two thirds of the bar's thickness, 2 pixels apart.
  Integer thick = vertical ? in.Width() : in.Height();
  Integer block = std::max<Integer>(2, thick * 2 / 3), gap = 2;
  for (Integer at = 0; at < filled; at += block + gap) {
    Integer len = std::min(block, filled - at);
    TRect f = vertical ? TRect{in.Left + 1, in.Bottom - at - len, in.Right - 1, in.Bottom - at}
                       : TRect{in.Left + at, in.Top + 1, in.Left + at + len, in.Bottom - 1};
    Fill(dc, f, bar);
  }
}

// ---- TTrackBar -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TTrackBar)
MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode)
END_MESSAGE_MAP

TTrackBar::TTrackBar(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(Left(), Top(), 150, 45);
  SetTabStop(true);
}

void TTrackBar::Changed() {
  if (OnChange) OnChange(this);
}

void TTrackBar::SetMin(Integer V) {
  if (V == min_) return;
  min_ = V;
  Integer p = std::clamp(position_, min_, EffectiveMax());
  Invalidate();
  if (p != position_) {
    position_ = p;
    Changed();
  }
}

void TTrackBar::SetMax(Integer V) {
  if (V == max_) return;
  max_ = V;
  Integer p = std::clamp(position_, min_, EffectiveMax());
  Invalidate();
  if (p != position_) {
    position_ = p;
    Changed();
  }
}

void TTrackBar::SetPosition(Integer V) {
  V = std::clamp(V, min_, EffectiveMax());
  if (V == position_) return;
  position_ = V;
  Invalidate();
  Changed();
}

void TTrackBar::SetFrequency(Integer V) {
  if (V == frequency_) return;
  frequency_ = V;
  Invalidate();
}

void TTrackBar::SetOrientation(TTrackBarOrientation V) {
  if (V == orientation_) return;
  orientation_ = V;
  if (!ComponentState().Contains(TComponentStateItem::csLoading)) SetBounds(Left(), Top(), Height(), Width());
  Invalidate();
}

void TTrackBar::SetTickMarks(TTickMark V) {
  tickMarks_ = V;
  Invalidate();
}

void TTrackBar::SetTickStyle(TTickStyle V) {
  tickStyle_ = V;
  Invalidate();
}

void TTrackBar::SetThumbLength(Integer V) {
  thumbLength_ = std::max<Integer>(V, 4);
  Invalidate();
}

void TTrackBar::SetSliderVisible(bool V) {
  sliderVisible_ = V;
  Invalidate();
}

void TTrackBar::SetSelStart(Integer V) {
  selStart_ = V;
  Invalidate();
}

void TTrackBar::SetSelEnd(Integer V) {
  selEnd_ = V;
  Invalidate();
}

namespace {
constexpr Integer kThumbWidth = 11, kMargin = 8;
}

TRect TTrackBar::ChannelRect() {
  TRect c = ClientRect();
  bool vertical = orientation_ == TTrackBarOrientation::trVertical;
  Integer across = vertical ? c.Width() : c.Height();
  Integer mid = std::min<Integer>(across / 2, kMargin + thumbLength_ / 2);
  if (vertical) return {mid - 2, kMargin, mid + 2, c.Bottom - kMargin};
  return {kMargin, mid - 2, c.Right - kMargin, mid + 2};
}

TRect TTrackBar::ThumbRect() {
  TRect ch = ChannelRect();
  bool vertical = orientation_ == TTrackBarOrientation::trVertical;
  Integer hi = EffectiveMax();
  Integer span = (vertical ? ch.Height() : ch.Width()) - kThumbWidth;
  Integer offset = hi > min_ ? static_cast<Integer>(static_cast<long long>(position_ - min_) * std::max(span, 0) /
                                                   (hi - min_))
                             : 0;
  if (vertical) {
    Integer mid = (ch.Left + ch.Right) / 2;
    return {mid - thumbLength_ / 2, ch.Top + offset, mid - thumbLength_ / 2 + thumbLength_, ch.Top + offset + kThumbWidth};
  }
  Integer mid = (ch.Top + ch.Bottom) / 2;
  return {ch.Left + offset, mid - thumbLength_ / 2, ch.Left + offset + kThumbWidth, mid - thumbLength_ / 2 + thumbLength_};
}

Integer TTrackBar::PositionAt(Integer pixel) {
  TRect ch = ChannelRect();
  bool vertical = orientation_ == TTrackBarOrientation::trVertical;
  Integer hi = EffectiveMax();
  Integer span = (vertical ? ch.Height() : ch.Width()) - kThumbWidth;
  if (hi <= min_ || span <= 0) return min_;
  Integer start = (vertical ? ch.Top : ch.Left) + kThumbWidth / 2;
  long long rel = std::clamp<long long>(pixel - start, 0, span);
  return min_ + static_cast<Integer>((rel * (hi - min_) + span / 2) / span);
}

void TTrackBar::Paint() {
  HDC dc = PaintDC();
  TRect r = ClientRect();
  Fill(dc, r, ColorToRGB(Color()));
  TRect ch = ChannelRect();
  RECT e = ch;
  DrawEdge(dc, &e, EDGE_SUNKEN, BF_RECT);
  bool vertical = orientation_ == TTrackBarOrientation::trVertical;
  Integer hi = EffectiveMax();
  if (tickStyle_ == TTickStyle::tsAuto && frequency_ > 0 && hi > min_) {
    Integer span = (vertical ? ch.Height() : ch.Width()) - kThumbWidth;
    COLORREF tick = GetSysColor(COLOR_BTNTEXT);
    for (Integer v = min_; v <= hi; v += frequency_) {
      Integer at = static_cast<Integer>(static_cast<long long>(v - min_) * span / (hi - min_)) + kThumbWidth / 2;
      TRect t = ThumbRect();
      if (vertical) {
        Integer y = ch.Top + at;
        if (tickMarks_ != TTickMark::tmTopLeft) Fill(dc, {t.Right + 2, y, t.Right + 5, y + 1}, tick);
        if (tickMarks_ != TTickMark::tmBottomRight) Fill(dc, {t.Left - 5, y, t.Left - 2, y + 1}, tick);
      } else {
        Integer x = ch.Left + at;
        if (tickMarks_ != TTickMark::tmTopLeft) Fill(dc, {x, t.Bottom + 2, x + 1, t.Bottom + 5}, tick);
        if (tickMarks_ != TTickMark::tmBottomRight) Fill(dc, {x, t.Top - 5, x + 1, t.Top - 2}, tick);
      }
      if (v > hi - frequency_) break;  // no overflow past the end
    }
  }
  if (sliderVisible_) {
    TRect t = ThumbRect();
    Fill(dc, t, GetSysColor(COLOR_BTNFACE));
    RECT te = t;
    DrawEdge(dc, &te, EDGE_RAISED, BF_RECT);
  }
  if (Focused()) {
    RECT f = r;
    DrawFocusRect(dc, &f);
  }
}

void TTrackBar::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS; }

void TTrackBar::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  // Up and Left move towards Min on both orientations, as the common control does.
  switch (Key) {
    case VK_LEFT:
    case VK_UP: SetPosition(position_ - lineSize_); break;
    case VK_RIGHT:
    case VK_DOWN: SetPosition(position_ + lineSize_); break;
    case VK_PRIOR: SetPosition(position_ - pageSize_); break;
    case VK_NEXT: SetPosition(position_ + pageSize_); break;
    case VK_HOME: SetPosition(min_); break;
    case VK_END: SetPosition(EffectiveMax()); break;
    default: return;
  }
}

void TTrackBar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != TMouseButton::mbLeft) return;
  if (CanFocus() && !Focused()) SetFocus();
  bool vertical = orientation_ == TTrackBarOrientation::trVertical;
  TRect t = ThumbRect();
  Integer along = vertical ? Y : X;
  if (PtInRect(&t, TPoint{X, Y})) {
    dragging_ = true;
    dragOffset_ = along - ((vertical ? t.Top : t.Left) + kThumbWidth / 2);
    return;
  }
  // A press on the channel beside the thumb moves it by a page towards the press.
  Integer thumbStart = vertical ? t.Top : t.Left;
  SetPosition(along < thumbStart ? position_ - pageSize_ : position_ + pageSize_);
}

void TTrackBar::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (!dragging_) return;
  bool vertical = orientation_ == TTrackBarOrientation::trVertical;
  SetPosition(PositionAt((vertical ? Y : X) - dragOffset_));
}

void TTrackBar::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  dragging_ = false;
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

// ---- Registration ----------------------------------------------------------------------

namespace {

void PublishProgressBar(TClassInfo& ci) {
  TClassBuilder<TProgressBar> b(ci);
  b.Property(u"Min", &TProgressBar::Min, &TProgressBar::SetMin).Default(0);
  b.Property(u"Max", &TProgressBar::Max, &TProgressBar::SetMax).Default(100);
  b.Property(u"Position", &TProgressBar::Position, &TProgressBar::SetPosition).Default(0);
  b.Property(u"Step", &TProgressBar::Step, &TProgressBar::SetStep).Default(10);
  b.Property(u"Smooth", &TProgressBar::Smooth, &TProgressBar::SetSmooth).Default(false);
  b.Property(u"Orientation", &TProgressBar::Orientation, &TProgressBar::SetOrientation)
      .Default(TProgressBarOrientation::pbHorizontal);
  b.Property(u"BarColor", &TProgressBar::BarColor, &TProgressBar::SetBarColor).Type(TypeInfoColor());
  b.Property(u"BackgroundColor", &TProgressBar::BackgroundColor, &TProgressBar::SetBackgroundColor)
      .Type(TypeInfoColor());
}

void PublishTrackBar(TClassInfo& ci) {
  TClassBuilder<TTrackBar> b(ci);
  b.Property(u"Min", &TTrackBar::Min, &TTrackBar::SetMin).Default(0);
  b.Property(u"Max", &TTrackBar::Max, &TTrackBar::SetMax).Default(10);
  b.Property(u"Position", &TTrackBar::Position, &TTrackBar::SetPosition).Default(0);
  b.Property(u"Frequency", &TTrackBar::Frequency, &TTrackBar::SetFrequency).Default(1);
  b.Property(u"LineSize", &TTrackBar::LineSize, &TTrackBar::SetLineSize).Default(1);
  b.Property(u"PageSize", &TTrackBar::PageSize, &TTrackBar::SetPageSize).Default(2);
  b.Property(u"Orientation", &TTrackBar::Orientation, &TTrackBar::SetOrientation)
      .Default(TTrackBarOrientation::trHorizontal);
  b.Property(u"TickMarks", &TTrackBar::TickMarks, &TTrackBar::SetTickMarks).Default(TTickMark::tmBottomRight);
  b.Property(u"TickStyle", &TTrackBar::TickStyle, &TTrackBar::SetTickStyle).Default(TTickStyle::tsAuto);
  b.Property(u"ThumbLength", &TTrackBar::ThumbLength, &TTrackBar::SetThumbLength).Default(20);
  b.Property(u"SliderVisible", &TTrackBar::SliderVisible, &TTrackBar::SetSliderVisible).Default(true);
  b.Property(u"SelStart", &TTrackBar::SelStart, &TTrackBar::SetSelStart).Default(0);
  b.Property(u"SelEnd", &TTrackBar::SelEnd, &TTrackBar::SetSelEnd).Default(0);
  b.Event(u"OnChange", &TTrackBar::OnChange);
}

}  // namespace

IMPLEMENT_CLASS_WITH(TProgressBar, TCustomControl, PublishProgressBar)
IMPLEMENT_CLASS_WITH(TTrackBar, TCustomControl, PublishTrackBar)

void RegisterComCtrlClasses() {
  static TRegisterOnce once;
  if (!once.First()) return;
  RegisterClasses({TProgressBar::StaticClass(), TTrackBar::StaticClass(), TCustomRichEdit::StaticClass(),
                   TRichEdit::StaticClass(), TDateTimePicker::StaticClass(), TTabControl::StaticClass(),
                   TTabSheet::StaticClass(), TPageControl::StaticClass(), THeaderControl::StaticClass(),
                   THeaderSection::StaticClass(), TStatusBar::StaticClass(), TStatusPanel::StaticClass(),
                   TToolBar::StaticClass(), TToolButton::StaticClass(), TImageList::StaticClass()});
  RegisterEventTypeName(TRichEditResizeEvent::StaticSignature(), u"TRichEditResizeEvent");
  RegisterEventTypeName(TTabChangingEvent::StaticSignature(), u"TTabChangingEvent");
  INITCOMMONCONTROLSEX init;
  init.dwICC = ICC_DATE_CLASSES;
  InitCommonControlsEx(&init);
  ui::RegisterRichEditClass();
  RegisterCustomHintClasses();
}
