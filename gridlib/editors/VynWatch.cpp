// The analogue clock: its settings objects, the style table, geometry,
// painting through the face cache, input and the hand animation.
#include <cmath>

#include "gridlib/editors/DropDownParts.h"
#include "gridlib/editors/VynTimePickerDropDown.h"
#include "platform/core/Clock.h"
#include "platform/core/DateUtils.h"
#include "platform/core/FlagScope.h"
#include "platform/core/SysUtils.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
double Rad(double Degrees) { return Degrees * kPi / 180.0; }

// Animation is refused, and a running one is stopped, while the component is being loaded or
// edited in the designer.
bool LoadingOrDesigning(const TComponent* C) {
  const auto s = C->ComponentState();
  return s.Contains(TComponentStateItem::csLoading) || s.Contains(TComponentStateItem::csDesigning);
}

// Opaque GDI+ colour, or the shadow's alpha-80 colour (system colours
// resolved).
ARGB ShadowARGB(TColor Color) {
  const COLORREF c = ColorToRGB(Color);
  return ComposeARGB(80, GetRValue(c), GetGValue(c), GetBValue(c));
}

// A point at angle a (degrees, clockwise from 12 o'clock) and distance d.
TGPPointF OnDial(double cx, double cy, double a, double d) {
  // Screen y grows downward, hence the minus on the cosine. With a = 0 and d = 10 the point lies
  // 10 pixels above the centre; with a = 90 it lies 10 pixels to the right.
  return MakeGPPointF(static_cast<Single>(cx + std::sin(Rad(a)) * d), static_cast<Single>(cy - std::cos(Rad(a)) * d));
}

void StrokeLine(TGPGraphics* G, ARGB Color, Single Width, TGPPointF A, TGPPointF B) {
  TGPPen pen(Color, Width);
  TGPGraphicsPath path;
  path.AddLine(A.X, A.Y, B.X, B.Y);
  G->DrawPath(&pen, &path);
}

void FillShape(TGPGraphics* G, ARGB Color, const std::vector<TGPPointF>& Points) {
  TGPSolidBrush brush(Color);
  TGPGraphicsPath path;
  path.AddPolygon(Points.data(), static_cast<Integer>(Points.size()));
  G->FillPath(&brush, &path);
}

// Points is taken by value, so the caller's shape is left unmoved and a shifted copy is returned
// for the shadow.
std::vector<TGPPointF> Shifted(std::vector<TGPPointF> Points, Single dx, Single dy) {
  for (auto& p : Points) {
    p.X += dx;
    p.Y += dy;
  }
  return Points;
}

// The style table: one row per style (tsCustom has none).
struct TWatchStyleRow {
  TZUVStyle Style;
  TColor AMPMBorder, AMPM, Background, BackgroundTo, Border, CenterBorder, Center, Marks, Second;
};
constexpr TColor kSysBtnFace = static_cast<TColor>(0xFF00000F);
// A style is looked up by scanning this table. The Marks column colours the hour and minute marks
// and also the hour and minute hands.
constexpr TWatchStyleRow kWatchStyles[] = {
    {TZUVStyle::tsOffice2003Blue, 0x962D00, 0xD68759, 0xFFD2AF, 0xFFD2AF, 0xD68759, 0xD68759, 0xD68759, 0xD68759,
     0xFFFFFF},
    {TZUVStyle::tsOffice2003Silver, 0x962D00, 0xBDA4A5, 0xE6D8D8, 0xE6D8D8, 0xBDA4A5, 0xBDA4A5, 0xBDA4A5, 0xBDA4A5,
     0xFFFFFF},
    {TZUVStyle::tsOffice2003Olive, 0x962D00, 0x82C0AF, 0xB9EAE1, 0xB9EAE1, 0x82C0AF, 0x82C0AF, 0x82C0AF, 0x82C0AF,
     0xFFFFFF},
    {TZUVStyle::tsOffice2003Classic, 0x962D00, 0x808080, 0xF2F2F2, 0xF2F2F2, 0x808080, 0x808080, 0x808080, 0x808080,
     0x808080},
    {TZUVStyle::tsOffice2007Luna, 0xF0DED0, 0xF0DED0, 0xFFEFE3, 0xFFEFE3, 0xF0DED0, 0xFFEFE3, 0xFFEFE3, 0x723708,
     0x723708},
    {TZUVStyle::tsOffice2007Obsidian, 0xF2F1F0, 0x5C534C, 0x5C534C, 0x5C534C, 0xF2F1F0, 0xFFEFE3, 0xFFEFE3, 0xF2F1F0,
     0xF2F1F0},
    {TZUVStyle::tsWindowsXP, 0, kSysBtnFace, kSysBtnFace, kSysBtnFace, 0, 0, 0, 0, 0},
    {TZUVStyle::tsWhidbey, 0x7E9898, 0xF5F9FA, 0xF5F9FA, 0xF5F9FA, 0x7E9898, 0x7E9898, 0x7E9898, 0x7E9898, 0x7E9898},
    {TZUVStyle::tsOffice2007Silver, 0xE8E0DB, 0xF8F4F1, 0xF8F4F1, 0xF8F4F1, 0xE8E0DB, 0xE8E0DB, 0x74706F, 0x74706F,
     0x74706F},
    {TZUVStyle::tsWindowsVista, 0xFEDF9A, 0xFFFDF9, 0xFFFDF9, 0xFFFAF0, 0xFEDF9A, 0xFEDF9A, 0xFEDF9A, 0xFEDF9A,
     0xFEDF9A},
    {TZUVStyle::tsWindows7, 0xFBD6B8, 0xFDFBFA, 0xFDFBFA, 0xFDF3EB, 0xFBD6B8, 0xFBD6B8, 0xFBD6B8, 0xFBD6B8, 0xFBD6B8},
    {TZUVStyle::tsTerminal, 0x808080, kSysBtnFace, kSysBtnFace, kSysBtnFace, 0x808080, 0x808080, 0x808080, 0x808080,
     0x808080},
};

}  // namespace

// ---- Settings ---------------------------------------------------------------------------------------

void TWatchSettings::Changed() {
  if (OnChange) OnChange(this);
}

// Second and TimeOffset are copied without notification. OnChange fires only through SetAuto, and
// only when Auto itself differs.
void TWatchSettings::Assign(TPersistent* Source) {
  auto* s = DynCast<TWatchSettings>(Source);
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  FSecond = s->FSecond;
  FTimeOffset = s->FTimeOffset;
  SetAuto(s->FAuto);
}

// Each setter returns early on an equal value, so setting a value that is already in place fires
// no OnChange.
void TWatchSettings::SetAuto(bool Value) {
  if (FAuto == Value) return;
  FAuto = Value;
  Changed();
}

void TWatchSettings::SetTimeOffset(Integer Value) {
  if (FTimeOffset == Value) return;
  FTimeOffset = Value;
  Changed();
}

void TWatchSettings::SetSecond(bool Value) {
  if (FSecond == Value) return;
  FSecond = Value;
  Changed();
}

// The picture and both fonts send their changes to PartChanged, so editing them in place also
// counts as a change of appearance.
TWatchAppearance::TWatchAppearance() : FPicture(new TPicture), FHourFont(new TFont), FAMPMFont(new TFont) {
  FHourFont->SetName(u"Tahoma");
  FHourFont->SetSize(8);
  FHourFont->SetColor(0);
  FAMPMFont->SetName(u"Tahoma");
  FAMPMFont->SetSize(10);
  FAMPMFont->SetColor(0);
  FPicture->OnChange = TNotifyEvent(this, &TWatchAppearance::PartChanged);
  FHourFont->OnChange = TNotifyEvent(this, &TWatchAppearance::PartChanged);
  FAMPMFont->OnChange = TNotifyEvent(this, &TWatchAppearance::PartChanged);
}

// The appearance owns its picture and fonts. Setters copy into them with Assign and never take the
// caller's objects.
TWatchAppearance::~TWatchAppearance() {
  delete FPicture;
  delete FHourFont;
  delete FAMPMFont;
}

// Silent while Assign is copying fields, so that a whole copy produces one notification and not
// one per part.
void TWatchAppearance::Changed() {
  if (!FAssigning && OnChange) OnChange(this);
}

void TWatchAppearance::Assign(TPersistent* Source) {
  auto* s = DynCast<TWatchAppearance>(Source);
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  {
    // While the scope is alive FAssigning is set, so the nested Assign calls on the picture and
    // fonts reach no OnChange. The single Changed comes after the scope has ended.
    TFlagScope scope(FAssigning);
    FSize = s->FSize;
    FShape = s->FShape;
    FBackgroundColor = s->FBackgroundColor;
    FBackgroundColorTo = s->FBackgroundColorTo;
    FBackgroundGradient = s->FBackgroundGradient;
    FBorderColor = s->FBorderColor;
    FBorderWidth = s->FBorderWidth;
    FTickMarks = s->FTickMarks;
    FHourMarkStyle = s->FHourMarkStyle;
    FHourMarkLength = s->FHourMarkLength;
    FHourMarkWidth = s->FHourMarkWidth;
    FMinuteMarkLength = s->FMinuteMarkLength;
    FMinuteMarkWidth = s->FMinuteMarkWidth;
    FHourColor = s->FHourColor;
    FMinuteColor = s->FMinuteColor;
    FAMPMColor = s->FAMPMColor;
    FAMPMBorderColor = s->FAMPMBorderColor;
    FAMPMFrame = s->FAMPMFrame;
    FPointerStyle = s->FPointerStyle;
    FHourPointer = s->FHourPointer;
    FHourPointerSize = s->FHourPointerSize;
    FHourPointerShadow = s->FHourPointerShadow;
    FMinutePointer = s->FMinutePointer;
    FMinutePointerSize = s->FMinutePointerSize;
    FMinutePointerShadow = s->FMinutePointerShadow;
    FSecondPointer = s->FSecondPointer;
    FSecondPointerSize = s->FSecondPointerSize;
    FCenterPointSize = s->FCenterPointSize;
    FCenterPointColor = s->FCenterPointColor;
    FCenterPointBorderColor = s->FCenterPointBorderColor;
    FCenterPointOuterBorderColor = s->FCenterPointOuterBorderColor;
    FPicture->Assign(s->FPicture);
    FHourFont->Assign(s->FHourFont);
    FAMPMFont->Assign(s->FAMPMFont);
  }
  Changed();
}

// The equality test means a repeated value fires no OnChange and causes no repaint of the clock.
#define WATCH_SETTER(T, N)                 \
  void TWatchAppearance::Set##N(T Value) { \
    if (F##N == Value) return;             \
    F##N = Value;                          \
    Changed();                             \
  }
WATCH_SETTER(Integer, Size)
WATCH_SETTER(TWatchShape, Shape)
WATCH_SETTER(TColor, BackgroundColor)
WATCH_SETTER(TColor, BackgroundColorTo)
WATCH_SETTER(TWatchGradient, BackgroundGradient)
WATCH_SETTER(TColor, BorderColor)
WATCH_SETTER(Integer, BorderWidth)
WATCH_SETTER(TTickMarks, TickMarks)
WATCH_SETTER(THourMarkStyle, HourMarkStyle)
WATCH_SETTER(Byte, HourMarkLength)
WATCH_SETTER(Byte, HourMarkWidth)
WATCH_SETTER(Byte, MinuteMarkLength)
WATCH_SETTER(Byte, MinuteMarkWidth)
WATCH_SETTER(TColor, HourColor)
WATCH_SETTER(TColor, MinuteColor)
WATCH_SETTER(TColor, AMPMColor)
WATCH_SETTER(TColor, AMPMBorderColor)
WATCH_SETTER(TAMPMFrame, AMPMFrame)
WATCH_SETTER(TPointerStyle, PointerStyle)
WATCH_SETTER(TColor, HourPointer)
WATCH_SETTER(Byte, HourPointerSize)
WATCH_SETTER(TColor, HourPointerShadow)
WATCH_SETTER(TColor, MinutePointer)
WATCH_SETTER(Byte, MinutePointerSize)
WATCH_SETTER(TColor, MinutePointerShadow)
WATCH_SETTER(TColor, SecondPointer)
WATCH_SETTER(Byte, SecondPointerSize)
WATCH_SETTER(Byte, CenterPointSize)
WATCH_SETTER(TColor, CenterPointColor)
WATCH_SETTER(TColor, CenterPointBorderColor)
WATCH_SETTER(TColor, CenterPointOuterBorderColor)
#undef WATCH_SETTER

void TWatchAppearance::SetPicture(TPicture* Value) {
  // This always notifies, even when the picture is unchanged; Value stays owned by the caller.
  FPicture->Assign(Value);
  Changed();
}

void TWatchAppearance::SetHourFont(TFont* Value) {
  FHourFont->Assign(Value);
  Changed();
}

void TWatchAppearance::SetAMPMFont(TFont* Value) {
  FAMPMFont->Assign(Value);
  Changed();
}

// The centre's outer border and the font colours are reset for every style, tsCustom included, and
// tsCustom stops there. Every listed style also gets white hand shadows, then the colours of its
// table row.
void ApplyWatchStyle(TWatchAppearance* A, TZUVStyle Style) {
  if (!A) return;
  A->SetCenterPointOuterBorderColor(0);
  A->HourFont()->SetColor(0);
  A->AMPMFont()->SetColor(0);
  if (Style == TZUVStyle::tsCustom) return;
  A->SetHourPointerShadow(0xFFFFFF);
  A->SetMinutePointerShadow(0xFFFFFF);
  for (const TWatchStyleRow& row : kWatchStyles) {
    if (row.Style != Style) continue;
    A->SetAMPMBorderColor(row.AMPMBorder);
    A->SetAMPMColor(row.AMPM);
    A->SetBackgroundColor(row.Background);
    A->SetBackgroundColorTo(row.BackgroundTo);
    A->SetBorderColor(row.Border);
    A->SetCenterPointBorderColor(row.CenterBorder);
    A->SetCenterPointColor(row.Center);
    A->SetHourColor(row.Marks);
    A->SetMinuteColor(row.Marks);
    A->SetHourPointer(row.Marks);
    A->SetMinutePointer(row.Marks);
    A->SetSecondPointer(row.Second);
  }
  // Obsidian has a dark face, so both fonts are turned light after the table colours are applied.
  if (Style == TZUVStyle::tsOffice2007Obsidian) {
    A->HourFont()->SetColor(0xF2F1F0);
    A->AMPMFont()->SetColor(0xF2F1F0);
  }
}

// ---- The clock --------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TVynWatch)
  MESSAGE_HANDLER(WM_GETDLGCODE, HandleGetDlgCodeMessage)
  MESSAGE_HANDLER(WM_SETCURSOR, HandleSetCursorMessage)
END_MESSAGE_MAP

TVynWatch::TVynWatch(TComponent* AOwner)
    : TCustomControl(AOwner),
      FAppearance(new TWatchAppearance),
      FSettings(new TWatchSettings),
      FCache(new TBitmap),
      FClockTimer(new TTimer(this)),
      FAnimationTimer(new TTimer(this)) {
  // A new clock is 180 by 180. The clock timer repaints the hands every 100 ms once Auto is
  // switched on, and the animation timer ticks as fast as the system allows.
  SetBounds(Left(), Top(), 180, 180);
  FAppearance->OnChange = TNotifyEvent(this, &TVynWatch::AppearanceChanged);
  FSettings->OnChange = TNotifyEvent(this, &TVynWatch::SettingsChanged);
  FClockTimer->SetEnabled(false);
  FClockTimer->SetInterval(100);
  FClockTimer->SetOnTimer(TNotifyEvent(this, &TVynWatch::ClockTimerTick));
  FAnimationTimer->SetEnabled(false);
  FAnimationTimer->SetInterval(1);
  FAnimationTimer->SetOnTimer(TNotifyEvent(this, &TVynWatch::AnimationTimerTick));
}

TVynWatch::~TVynWatch() {
  // The timers are stopped before the parts are freed, so no tick can reach a freed appearance or
  // cache while the timers, which belong to this control, are still alive.
  FClockTimer->SetEnabled(false);
  FAnimationTimer->SetEnabled(false);
  delete FAppearance;
  delete FSettings;
  delete FCache;
}

bool TVynWatch::Animating() const { return FAnimationTimer->Enabled(); }
bool TVynWatch::ClockRunning() const { return FClockTimer->Enabled(); }

// Only InternalSetTime and a repaint of the hands run here, so SetTime fires no OnChange and never
// animates.
void TVynWatch::SetTime(TDateTime Value) {
  if (Value == FTime) return;
  InternalSetTime(Value);
  PaintHands();
}

void TVynWatch::SetShowAMPM(bool Value) {
  if (FShowAMPM == Value) return;
  FShowAMPM = Value;
  // The AM/PM box and the numbers are drawn into the cached face, so the cache must be rebuilt.
  FCacheValid = false;
  Invalidate();
}

void TVynWatch::SetShowNumbers(bool Value) {
  if (FShowNumbers == Value) return;
  FShowNumbers = Value;
  FCacheValid = false;
  Invalidate();
}

void TVynWatch::SetComponentStyle(TZUVStyle AStyle) { ApplyWatchStyle(FAppearance, AStyle); }

void TVynWatch::AppearanceChanged(TObject*) {
  FCacheValid = false;
  Invalidate();
}

// ---- Geometry ----

TRect TVynWatch::GetFaceRect() {
  const Integer cw = ClientWidth(), ch = ClientHeight();
  Integer s = FAppearance->Size();
  // With a 180 by 180 client and Size 0 the face is 160 pixels, giving (10, 10, 170, 170). With
  // Size 300 in a 180 by 100 client it is 100 pixels, giving (40, 0, 140, 100).
  if (s > 0) s = std::min({s, cw, ch});
  else s = std::min(cw, ch) - 20;
  // A client too small for a face leaves an empty square at its centre.
  s = std::max<Integer>(0, s);
  const Integer left = (cw - s) / 2, top = (ch - s) / 2;
  return TRect{left, top, left + s, top + s};
}

TPoint TVynWatch::GetCenter() {
  const TRect f = GetFaceRect();
  return TPoint{f.Left + (f.Right - f.Left) / 2, f.Top + (f.Bottom - f.Top) / 2};
}

double TVynWatch::GetRadius() {
  const TRect f = GetFaceRect();
  // The halving is done in integers, so a 161-pixel face has a radius of 80.
  return static_cast<double>((f.Right - f.Left) / 2);
}

TDateTime TVynWatch::GetDisplayTime() {
  // In Auto mode FTime is ignored and the shown time is the current time moved by TimeOffset
  // minutes.
  if (FSettings->Auto()) return Now() + FSettings->TimeOffset() / 1440.0;
  return FTime;
}

Integer TVynWatch::MinuteFromPoint(Integer X, Integer Y) {
  const TPoint c = GetCenter();
  double dy = std::abs(static_cast<double>(c.Y) - Y), dx = std::abs(static_cast<double>(c.X) - X);
  // A zero distance is replaced by 1, so atan never divides by zero and the angle stays finite.
  if (dy == 0) dy = 1;
  if (dx == 0) dx = 1;
  // e is the angle from the horizontal, counted in 6-degree minute steps. At dx = dy it is 45 / 6
  // = 7.5, rounded to 8, so a point below and to the right of the centre gives 15 + 8 = 23.
  const Integer e = grideditors::RoundHalfEven(std::atan(dy / dx) * 180.0 / kPi / 6.0);
  Integer m;
  if (X >= c.X && Y >= c.Y) m = e + 15;
  else if (X <= c.X && Y >= c.Y) m = 45 - e;
  else if (X <= c.X && Y <= c.Y) m = e + 45;
  else m = 15 - e;
  // A point straight above the centre falls into the upper-left case with e = 15 and gives 60,
  // which is mapped to 0.
  return (m < 0 || m > 59) ? 0 : m;
}

Integer TVynWatch::HourFromPoint(Integer X, Integer Y) {
  // With minute 23 this gives round(4.6) = 5, which is 5 in the AM half and 17 in the PM half.
  // Minute 0 gives 0 in the AM half and 12 in the PM half.
  const Integer h = grideditors::RoundHalfEven(MinuteFromPoint(X, Y) / 5.0);
  if (h <= 0) return FAM ? 0 : 12;
  if (FAM) return h;
  return h + 12 == 24 ? 0 : h + 12;
}

// A rectangle of -1 values stands for a hidden box.
TRect TVynWatch::GetAMPMRect() {
  if (!FShowAMPM) return TRect{-1, -1, -1, -1};
  TRect bounds{};
  // The bounds that this call reports for "AM" in a 200 by 200 area set the size of the box: the
  // text width plus 8, and the text height.
  DrawAntialiasedText(FCache->Canvas(), nullptr, TAlignment::taCenter, TRect{0, 0, 200, 200}, u"AM",
                      FAppearance->AMPMFont(), true, false, 0, bounds);
  const Integer w = (bounds.Right - bounds.Left) + 8, h = bounds.Bottom - bounds.Top;
  const TPoint c = GetCenter();
  // The box sits below the centre by a third of what is left of the radius. With R 80 and a height
  // of 14 it starts round(66 / 3) = 22 pixels down.
  const Integer top = c.Y + grideditors::RoundHalfEven((GetRadius() - h) / 3.0);
  const Integer left = c.X - w / 2;
  return TRect{left, top, left + w, top + h};
}

// ---- Painting ----

void TVynWatch::Resize() {
  TCustomControl::Resize();
  FCacheValid = false;
}

// A paint rebuilds the face each time, after FollowShownHalf has chosen the half to show, and then
// draws the hands straight onto the window over the copied face.
void TVynWatch::Paint() {
  TCustomControl::Paint();
  FollowShownHalf();
  FCacheValid = false;
  EnsureCache();
  HDC dc = Canvas()->Handle();
  BitBlt(dc, 0, 0, ClientWidth(), ClientHeight(), FCache->Canvas()->Handle(), 0, 0, SRCCOPY);
  TGPGraphics g(dc);
  g.SetSmoothingMode(SmoothingModeAntiAlias);
  DrawPointers(&g);
}

// The GDI+ object is scoped so that it is gone before GDI text is drawn on the same DC. The
// canvas's handle is cleared before the canvas dies, because the DC belongs to the caller.
void TVynWatch::PaintFace(HDC DC) {
  {
    TGPGraphics g(DC);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    DrawFace(&g);
    DrawTickMarks(&g);
  }
  TCanvas canvas;
  canvas.SetHandle(DC);
  DrawNumbers(&canvas);
  DrawAMPM(&canvas);
  canvas.SetHandle(nullptr);
}

void TVynWatch::EnsureCache() {
  // Each side is at least 1, so an empty client still gets a usable bitmap.
  const Integer cw = std::max<Integer>(1, ClientWidth()), ch = std::max<Integer>(1, ClientHeight());
  if (FCacheValid && FCache->Width() == cw && FCache->Height() == ch) return;
  FCache->SetSize(cw, ch);
  TCanvas* c = FCache->Canvas();
  c->Brush()->SetStyle(TBrushStyle::bsSolid);
  // The bitmap is filled with the control's colour first, so the parts outside a round face show
  // the control's background.
  c->Brush()->SetColor(Color());
  c->FillRect(TRect{0, 0, cw, ch});
  PaintFace(c->Handle());
  FCacheValid = true;
}

// Only in Auto mode can the half change on its own. It returns true when it did change, so that
// the caller rebuilds the face, whose AM/PM box shows that half.
bool TVynWatch::FollowShownHalf() {
  if (!FSettings->Auto()) return false;
  Word h, m, s, ms;
  DecodeTime(GetDisplayTime(), h, m, s, ms);
  if ((h < 12) == FAM) return false;
  FAM = h < 12;
  return true;
}

void TVynWatch::PaintAll() {
  if (!HandleAllocated()) return;
  FCacheValid = false;
  ComposeFrame(nullptr);
}

// The cached face is kept, and only the hands are drawn again, unless the shown half has changed.
void TVynWatch::PaintHands() { ComposeFrame(nullptr); }

// The frame is built off screen and then copied to the window in one step. Extra draws after the
// face but before the hands, so it ends up under them.
void TVynWatch::ComposeFrame(const std::function<void(HDC)>& Extra) {
  if (!HandleAllocated() || !Visible()) return;
  if (FollowShownHalf()) FCacheValid = false;
  EnsureCache();
  const Integer cw = FCache->Width(), ch = FCache->Height();
  TBitmap frame;
  frame.SetSize(cw, ch);
  HDC fdc = frame.Canvas()->Handle();
  BitBlt(fdc, 0, 0, cw, ch, FCache->Canvas()->Handle(), 0, 0, SRCCOPY);
  if (Extra) Extra(fdc);
  {
    TGPGraphics g(fdc);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    DrawPointers(&g);
  }
  HDC dc = GetDC(Handle());
  BitBlt(dc, 0, 0, cw, ch, fdc, 0, 0, SRCCOPY);
  ReleaseDC(Handle(), dc);
}

void TVynWatch::DrawFace(TGPGraphics* G) {
  const TRect face = GetFaceRect();
  // A face of zero size, from a client too small for one, draws nothing.
  if (face.Right - face.Left <= 0) return;
  const TPoint c = GetCenter();
  const double R = GetRadius();
  const Single cw = static_cast<Single>(ClientWidth()), ch = static_cast<Single>(ClientHeight());
  const TWatchShape shape = FAppearance->Shape();
  auto outline = [&]() -> TGPGraphicsPath* {
    switch (shape) {
      case TWatchShape::wsCircle: {
        auto* p = new TGPGraphicsPath;
        p->AddEllipse(static_cast<Single>(c.X - R), static_cast<Single>(c.Y - R), static_cast<Single>(2 * R),
                      static_cast<Single>(2 * R));
        return p;
      }
      // The two rectangle shapes fill the whole client, while only the circle follows the face
      // rectangle.
      case TWatchShape::wsRect: return CreateRectPath(TRect{0, 0, ClientWidth(), ClientHeight()});
      case TWatchShape::wsRoundRect: return CreateRoundRectPath(TRect{0, 0, ClientWidth(), ClientHeight()}, 8);
    }
    return nullptr;
  };
  TGraphic* picture = FAppearance->Picture()->Graphic();
  if (!picture || picture->Empty()) {
    const TColor from = FAppearance->BackgroundColor();
    const TColor to = FAppearance->BackgroundColorTo() == clNone ? from : FAppearance->BackgroundColorTo();
    std::unique_ptr<TGPGraphicsPath> path(outline());
    if (FAppearance->BackgroundGradient() == TWatchGradient::wgRadial) {
      TGPPathGradientBrush brush(path.get());
      brush.SetCenterColor(ColorToARGB(from));
      brush.SetCenterPoint(TGPPoint{c.X, c.Y});
      ARGB surround = ColorToARGB(to);
      Integer count = 1;
      // A single surround colour: the fill runs from the centre colour at the centre to the target
      // colour at the outline.
      brush.SetSurroundColors(&surround, count);
      G->FillPath(&brush, path.get());
    } else {
      LinearGradientMode mode = LinearGradientModeVertical;
      if (FAppearance->BackgroundGradient() == TWatchGradient::wgDiagonalForward)
        mode = LinearGradientModeForwardDiagonal;
      else if (FAppearance->BackgroundGradient() == TWatchGradient::wgDiagonalBackward)
        mode = LinearGradientModeBackwardDiagonal;
      // The gradient spans the whole client rather than the face, so on a circle only its middle
      // part is seen.
      TGPLinearGradientBrush brush(MakeGPRectF(0, 0, cw, ch), ColorToARGB(from), ColorToARGB(to), mode);
      G->FillPath(&brush, path.get());
    }
  } else {
    // A non-empty picture replaces the background fill entirely, and the gradient settings are
    // then not used.
    DrawGraphicTransparent(G, nullptr, TRect{0, 0, ClientWidth(), ClientHeight()}, picture, true, true);
  }
  // A border width of 0 draws no border.
  if (FAppearance->BorderWidth() >= 1) {
    const ARGB color = ColorToARGB(FAppearance->BorderColor());
    const Single width = static_cast<Single>(FAppearance->BorderWidth());
    switch (shape) {
      case TWatchShape::wsCircle: {
        TGPPen pen(color, width);
        G->DrawEllipse(&pen, static_cast<Single>(c.X - R), static_cast<Single>(c.Y - R), static_cast<Single>(2 * R),
                       static_cast<Single>(2 * R));
        break;
      }
      case TWatchShape::wsRect: {
        TGPPen pen(color, width);
        G->DrawRectangle(&pen, 0, 0, cw - 1, ch - 1);
        break;
      }
      case TWatchShape::wsRoundRect:
        DrawRoundRectOutline(G, TRect{0, 0, ClientWidth() - 1, ClientHeight() - 1}, 8, color, width);
        break;
    }
  }
}

void TVynWatch::DrawTickMarks(TGPGraphics* G) {
  const TTickMarks marks = FAppearance->TickMarks();
  if (marks == TTickMarks::tmNone) return;
  const double R = GetRadius();
  // q is the radius inside half the border, with integer halving: R 80 and border 4 give q 78, so
  // hour marks start at 70.2 and minute marks at 74.1.
  const double q = R - FAppearance->BorderWidth() / 2;
  if (R <= 0 || q <= 0) return;
  const TPoint c = GetCenter();
  const double hourR = FAppearance->HourMarkLength() ? q - FAppearance->HourMarkLength() : 0.9 * q;
  const double minuteR = FAppearance->MinuteMarkLength() ? q - FAppearance->MinuteMarkLength() : 0.95 * q;
  const ARGB hourColor = ColorToARGB(FAppearance->HourColor());
  const ARGB minuteColor = ColorToARGB(FAppearance->MinuteColor());
  for (Integer i = 0; i < 60; ++i) {
    const double a = i * 6.0;
    const bool quarter = i % 15 == 0, hour = i % 5 == 0;
    // Quarter-hour marks are drawn for every TickMarks value that gets this far, since tmNone has
    // already returned.
    if (quarter) {
      const Single w = FAppearance->HourMarkWidth();
      if (FAppearance->HourMarkStyle() == THourMarkStyle::hmsQuartDblLine) {
        // Two lines 4 pixels apart, across the mark.
        for (double off : {-2.0, 2.0}) {
          // (cos a, sin a) is at right angles to the mark's direction (sin a, -cos a), so the two
          // lines lie 2 pixels either side of the mark.
          const double ox = std::cos(Rad(a)) * off, oy = std::sin(Rad(a)) * off;
          TGPPointF p1 = OnDial(c.X + ox, c.Y + oy, a, hourR), p2 = OnDial(c.X + ox, c.Y + oy, a, q);
          StrokeLine(G, hourColor, w, p1, p2);
        }
      } else {
        StrokeLine(G, hourColor, w, OnDial(c.X, c.Y, a, hourR), OnDial(c.X, c.Y, a, q));
      }
    } else if (hour) {
      if (marks == TTickMarks::tmAll || marks == TTickMarks::tmHours)
        StrokeLine(G, hourColor, FAppearance->HourMarkWidth(), OnDial(c.X, c.Y, a, hourR), OnDial(c.X, c.Y, a, q));
    } else if (marks == TTickMarks::tmAll) {
      StrokeLine(G, minuteColor, FAppearance->MinuteMarkWidth(), OnDial(c.X, c.Y, a, minuteR), OnDial(c.X, c.Y, a, q));
    }
  }
}

void TVynWatch::DrawNumbers(TCanvas* Canvas) {
  const TTickMarks marks = FAppearance->TickMarks();
  // Numbers are shown only with tmAll, which gives all twelve, or with tmQuartHours, which gives
  // 3, 6, 9 and 12.
  if (!FShowNumbers || !Canvas || marks == TTickMarks::tmNone || marks == TTickMarks::tmHours) return;
  const double R = GetRadius();
  if (R <= 0) return;
  const double q = R - FAppearance->BorderWidth() / 2;
  const TPoint c = GetCenter();
  Canvas->Font()->Assign(FAppearance->HourFont());
  Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
  const Integer b =
      FAppearance->HourMarkLength() ? FAppearance->HourMarkLength() : grideditors::RoundHalfEven(q - 0.9 * q) + 2;
  const double rho = q - 2 * b - 2;
  for (Integer i = 1; i <= 12; ++i) {
    if (marks == TTickMarks::tmQuartHours && i % 3 != 0) continue;
    const String text = IntToStr(i);
    const TSize sz = Canvas->TextExtent(text);
    const Integer h = sz.cy, w = sz.cx;
    Integer d = 0;
    // 10 and 11 are drawn inward by 20% and 15% of the text height, as their wider text would
    // otherwise reach the marks.
    if (i == 10) d = grideditors::RoundHalfEven(h * 0.2);
    else if (i == 11) d = grideditors::RoundHalfEven(h * 0.15);
    const double a = Rad(i * 30.0), dist = rho - d + b / 2;
    const Integer x = grideditors::RoundHalfEven(std::sin(a) * dist) + c.X + 1;
    const Integer y = c.Y + 1 - grideditors::RoundHalfEven(std::cos(a) * dist);
    Canvas->TextOut(x - w / 2 - 1, y - h / 2 - 1, text);
  }
}

void TVynWatch::DrawAMPM(TCanvas* Canvas) {
  if (!Canvas || !FShowAMPM || GetRadius() <= 0) return;
  const TRect r = GetAMPMRect();
  const TColor fill = FAppearance->AMPMColor(), frame = FAppearance->AMPMBorderColor();
  // clNone for the fill or the frame leaves that part undrawn, and the box shape is drawn only
  // when at least one of them is shown.
  if (fill == clNone) {
    Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
  } else {
    Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    Canvas->Brush()->SetColor(fill);
  }
  if (frame == clNone) {
    Canvas->Pen()->SetStyle(TPenStyle::psClear);
  } else {
    Canvas->Pen()->SetStyle(TPenStyle::psSolid);
    Canvas->Pen()->SetColor(frame);
  }
  if (fill != clNone || frame != clNone) {
    if (FAppearance->AMPMFrame() == TAMPMFrame::apRect) Canvas->Rectangle(r);
    else Canvas->RoundRect(r.Left, r.Top, r.Right, r.Bottom, 5, 5);
  }
  TRect bounds{};
  DrawAntialiasedText(Canvas, nullptr, TAlignment::taCenter, r, FAM ? u"AM" : u"PM", FAppearance->AMPMFont(), true,
                      true, 2, bounds);
}

void TVynWatch::DrawPointers(TGPGraphics* G) {
  const double R = GetRadius();
  if (R <= 0) return;
  const TPoint c = GetCenter();
  const double cx = c.X, cy = c.Y;
  Word hh, mm, ss, ms;
  DecodeTime(GetDisplayTime(), hh, mm, ss, ms);
  const double H = hh % 12, M = mm, S = ss;
  // The hour hand also advances with the minutes, half a degree per minute: 3:30 gives 90 + 15 =
  // 105 degrees and a minute hand at 180.
  const double ah = H * 30.0 + M / 12.0 * 6.0, am = M * 6.0, as = S * 6.0;
  const TWatchAppearance* A = FAppearance;
  struct THand {
    double Angle, Length, ShadowLength;
    Single ShadowDx;
    TColor Color, Shadow;
    Byte Size;
  };
  // Shadows fall 3 pixels down. The hour hand's shadow also moves 1 pixel left, and the hour hand
  // is shorter (0.5 R) than the minute hand (0.7 R).
  const THand hands[2] = {
      {ah, 0.5, 0.46, -1, A->HourPointer(), A->HourPointerShadow(), A->HourPointerSize()},
      {am, 0.7, 0.65, 0, A->MinutePointer(), A->MinutePointerShadow(), A->MinutePointerSize()},
  };
  const TPointerStyle style = A->PointerStyle();
  for (const THand& h : hands) {
    // Each hand starts 0.1 R behind the centre, on the opposite side from its tip.
    const TGPPointF tail = OnDial(cx, cy, h.Angle + 180.0, 0.1 * R);
    const TGPPointF tip = OnDial(cx, cy, h.Angle, h.Length * R);
    const Single size = h.Size;
    // A shadow colour of clNone draws no shadow for that hand.
    const bool shadow = h.Shadow != clNone;
    switch (style) {
      case TPointerStyle::psLine:
      case TPointerStyle::psLineArrow: {
        if (shadow) {
          TGPPointF st = tail, sp = OnDial(cx, cy, h.Angle, h.ShadowLength * R);
          st.X += h.ShadowDx, sp.X += h.ShadowDx, st.Y += 3, sp.Y += 3;
          StrokeLine(G, ShadowARGB(h.Shadow), size, st, sp);
        }
        StrokeLine(G, ColorToARGB(h.Color), size, tail, tip);
        if (style == TPointerStyle::psLineArrow) {
          // An arrow head at the tip, as long as three pen widths (at least 6).
          const double head = std::max(6.0, 3.0 * size), half = std::max(3.0, 1.5 * size);
          const TGPPointF base = OnDial(cx, cy, h.Angle, h.Length * R - head);
          const TGPPointF l = OnDial(base.X, base.Y, h.Angle - 90.0, half);
          const TGPPointF r = OnDial(base.X, base.Y, h.Angle + 90.0, half);
          if (shadow) FillShape(G, ShadowARGB(h.Shadow), Shifted({tip, l, r}, h.ShadowDx, 3));
          FillShape(G, ColorToARGB(h.Color), {tip, l, r});
        }
        break;
      }
      case TPointerStyle::psShortLine: {
        const std::vector<TGPPointF> shape = {tail, OnDial(cx, cy, h.Angle - 90.0, 0.05 * R), tip,
                                              OnDial(cx, cy, h.Angle + 90.0, 0.05 * R)};
        // The shadow of the short-line shape moves 1 pixel right whichever hand it belongs to.
        if (shadow) FillShape(G, ShadowARGB(h.Shadow), Shifted(shape, 1, 3));
        FillShape(G, ColorToARGB(h.Color), shape);
        break;
      }
      case TPointerStyle::psPointer: {
        // Tapered: widest at the centre (the pen width, at least 2 pixels
        // either side), narrowing to the tail and to a point at the tip.
        const double half = std::max(2.0, static_cast<double>(size));
        const std::vector<TGPPointF> shape = {
            tip, OnDial(cx, cy, h.Angle + 90.0, half), OnDial(tail.X, tail.Y, h.Angle + 90.0, half / 2),
            OnDial(tail.X, tail.Y, h.Angle - 90.0, half / 2), OnDial(cx, cy, h.Angle - 90.0, half)};
        if (shadow) FillShape(G, ShadowARGB(h.Shadow), Shifted(shape, h.ShadowDx, 3));
        FillShape(G, ColorToARGB(h.Color), shape);
        break;
      }
    }
  }
  // A second hand is drawn only in Auto mode with Second on; a set time has no seconds hand.
  if (FSettings->Auto() && FSettings->Second())
    StrokeLine(G, ColorToARGB(A->SecondPointer()), A->SecondPointerSize(), OnDial(cx, cy, as + 180.0, 0.2 * R),
               OnDial(cx, cy, as, 0.9 * R));
  const Integer cs = A->CenterPointSize();
  if (cs == 0) return;
  const Single d = static_cast<Single>(cs), x = static_cast<Single>(cx - cs / 2.0),
               y = static_cast<Single>(cy - cs / 2.0);
  if (A->CenterPointColor() != clNone) {
    TGPSolidBrush brush(ColorToARGB(A->CenterPointColor()));
    G->FillEllipse(&brush, x, y, d, d);
  }
  Integer w = 0;
  if (A->CenterPointOuterBorderColor() != clNone) {
    // The outer ring is 20% of the point's size (4 gives round(0.8) = 1). The inner ring is then
    // drawn that much smaller, so the two do not overlap.
    w = grideditors::RoundHalfEven(cs * 0.2);
    TGPPen pen(ColorToARGB(A->CenterPointOuterBorderColor()), static_cast<Single>(w));
    G->DrawEllipse(&pen, x, y, d, d);
  }
  if (A->CenterPointBorderColor() != clNone) {
    const Single inner = static_cast<Single>(cs - w);
    TGPPen pen(ColorToARGB(A->CenterPointBorderColor()), static_cast<Single>(grideditors::RoundHalfEven(cs * 0.1)));
    G->DrawEllipse(&pen, static_cast<Single>(cx - inner / 2), static_cast<Single>(cy - inner / 2), inner, inner);
  }
}

// ---- Input ----

void TVynWatch::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  // In Auto mode the time follows the system clock, so clicks change nothing.
  if (FSettings->Auto()) return;
  const TRect face = GetFaceRect();
  // A click outside the face's ellipse sets the minute from its angle, and one inside sets the
  // hour, unless it lands on the AM/PM box.
  if (!PointInFaceEllipse(TPoint{X, Y}, face)) {
    SetMinute(static_cast<Byte>(MinuteFromPoint(X, Y)));
    return;
  }
  if (grideditors::Contains(GetAMPMRect(), TPoint{X, Y})) {
    // With animation the box scrolls to the other half first. The hour then moves 12 hours as an
    // internal call, so it jumps without an hour animation. FCurrentHourTo is set before that, so
    // OnChange still fires.
    if (FAnimation) SetAM(!FAM);
    Word h, m, s, ms;
    DecodeTime(FTime, h, m, s, ms);
    FCurrentHourTo = h < 12 ? h + 12 : h - 12;
    TFlagScope scope(FInternalCall);
    SetHour(static_cast<Byte>(FCurrentHourTo));
    return;
  }
  SetHour(static_cast<Byte>(HourFromPoint(X, Y)));
}

bool TVynWatch::AnimationAllowed() const { return FAnimation && !FInternalCall && !LoadingOrDesigning(this); }

// The hour is compared with the shown time. An animated set only records the target and starts the
// timer, and the time changes later, tick by tick. OnChange fires only once the target itself is
// reached, never on the steps in between.
void TVynWatch::SetHour(Byte Value) {
  // The time encoding cannot hold it: refused before anything changes.
  if (Value > 23) throw Exception(u"Invalid time");
  Word h, m, s, ms;
  DecodeTime(GetDisplayTime(), h, m, s, ms);
  if (Value == h) return;
  if (AnimationAllowed()) {
    FCurrentHourTo = Value;
    FHourAnimating = true;
    FAnimationTimer->SetEnabled(true);
    return;
  }
  // A final set made without animation is its own target.
  if (!FInternalCall) FCurrentHourTo = Value;
  InternalSetTime(EncodeTime(Value, m, s, ms));
  PaintHands();
  if (Value == FCurrentHourTo && OnChange) OnChange(this);
}

// FMinuteFrom keeps the minute an animation started from. When the minute later reaches 0, a start
// above 30 means the hand went forwards through 12, so the hour advances.
void TVynWatch::SetMinute(Byte Value) {
  if (Value >= 60) throw Exception(u"Invalid time");
  Word h, m, s, ms;
  DecodeTime(GetDisplayTime(), h, m, s, ms);
  if (Value == m) return;
  if (AnimationAllowed()) {
    FCurrentMinuteTo = Value;
    FHourAnimating = false;
    FMinuteFrom = m;
    FAnimationTimer->SetEnabled(true);
    return;
  }
  // Without animation, the start is the current minute. With it, the start kept by the animated
  // call is used.
  if (!FAnimation) FMinuteFrom = m;
  if (!FInternalCall) FCurrentMinuteTo = Value;
  if (Value == 0 && FMinuteFrom > 30) {
    // The minute hand passed 12 forwards.
    h = h == 23 ? 0 : h + 1;
    FMinuteFrom = 0;
  }
  InternalSetTime(EncodeTime(h, Value, s, ms));
  PaintHands();
  if (Value == FCurrentMinuteTo && OnChange) OnChange(this);
}

namespace {

// Moves Value towards Target by Step (at least Minimum); true when it had
// already arrived (then Value is Target).
bool StepHourTowards(Integer& Value, Integer Target, Integer Step, Integer Minimum) {
  // Value 3, target 9 and step 1 give 4 and false; only a distance below Minimum lands exactly on
  // the target.
  if (std::abs(Value - Target) < Minimum) {
    Value = Target;
    return true;
  }
  Step = std::max(Step, Minimum);
  if (Value < Target) Value += Step;
  else Value -= Step;
  return false;
}

// The same, forwards through 12 o'clock for a target of 0 from above 30.
bool StepMinuteTowards(Integer& Value, Integer Target, Integer Step, Integer Minimum) {
  if (std::abs(Value - Target) < Minimum) {
    Value = Target;
    return true;
  }
  Step = std::max(Step, Minimum);
  if (Value < Target || (Target == 0 && Value > 30)) Value += Step;
  else Value -= Step;
  // From 55 towards 0 the value goes 56, 57, 58, 59, and then 60, which wraps to 0.
  if (Value >= 60) Value = 0;
  return false;
}

}  // namespace

void TVynWatch::AnimationTimerTick(TObject*) {
  if (!FAnimation || LoadingOrDesigning(this)) {
    FAnimationTimer->SetEnabled(false);
    return;
  }
  Word h, m, s, ms;
  DecodeTime(GetDisplayTime(), h, m, s, ms);
  // A factor of at least 1 keeps the division defined. A minute moving from 50 to 0 goes forwards:
  // the distance is 60 - 50 = 10, giving a step of 10 / 10 = 1.
  const Integer factor = std::max<Integer>(1, FAnimationFactor);
  if (FHourAnimating) {
    Integer value = h;
    const Integer step = grideditors::RoundHalfEven(std::abs(FCurrentHourTo - value) / double(factor));
    const bool arrived = StepHourTowards(value, FCurrentHourTo, step, 1);
    // Stopped before the handler of the arrival runs, so that one that
    // raises leaves no timer running.
    if (arrived || value == FCurrentHourTo) FAnimationTimer->SetEnabled(false);
    // The internal call makes SetHour apply the step directly, so it does not start the animation
    // again or take the step as a new target.
    TFlagScope scope(FInternalCall);
    SetHour(static_cast<Byte>(arrived ? FCurrentHourTo : value));
  } else {
    Integer value = m;
    const Integer target = FCurrentMinuteTo;
    const Integer step = grideditors::RoundHalfEven(
        (target == 0 && value > 30 ? std::abs(60 - value) : std::abs(target - value)) / double(factor));
    const bool arrived = StepMinuteTowards(value, target, step, 1);
    if (arrived || value == target) FAnimationTimer->SetEnabled(false);
    TFlagScope scope(FInternalCall);
    SetMinute(static_cast<Byte>(arrived ? target : value));
  }
}

void TVynWatch::SetAM(bool Value) {
  if (Value == FAM) return;
  FAM = Value;
  // Only a change made from outside InternalSetTime scrolls the box, so an AM/PM change caused by
  // a time change just repaints.
  const bool scroll = FAnimation && FShowAMPM && FAppearance->AMPMColor() != clNone && !FInternalSet;
  if (scroll && HandleAllocated() && Visible()) {
    const TRect box = GetAMPMRect();
    const Integer iw = (box.Right - box.Left) - 2, ih = (box.Bottom - box.Top) - 2;
    if (iw > 0 && ih > 0) {
      // The strip: "AM" above "PM", each as high as the box's interior.
      TBitmap strip;
      strip.SetSize(iw, 2 * ih);
      TCanvas* sc = strip.Canvas();
      sc->Brush()->SetStyle(TBrushStyle::bsSolid);
      sc->Brush()->SetColor(FAppearance->AMPMColor());
      sc->FillRect(TRect{0, 0, iw, 2 * ih});
      TRect bounds{};
      DrawAntialiasedText(sc, nullptr, TAlignment::taCenter, TRect{0, 0, iw, ih}, u"AM", FAppearance->AMPMFont(), true,
                          true, 2, bounds);
      DrawAntialiasedText(sc, nullptr, TAlignment::taCenter, TRect{0, ih, iw, 2 * ih}, u"PM", FAppearance->AMPMFont(),
                          true, true, 2, bounds);
      HDC sdc = sc->Handle();
      for (Integer step = 1; step <= ih; ++step) {
        // Towards AM the offset runs from ih - 1 down to 0, so "AM" slides in from above. Towards
        // PM it runs from 1 to ih, so "PM" rises from below.
        const Integer offset = Value ? ih - step : step;
        ComposeFrame([&](HDC dc) {
          BitBlt(dc, box.Left + 1, box.Top + 1, iw, ih, sdc, 0, offset, SRCCOPY);
          TCanvas c;
          c.SetHandle(dc);
          c.Brush()->SetStyle(TBrushStyle::bsClear);
          const TColor frame = FAppearance->AMPMBorderColor();
          c.Pen()->SetStyle(frame == clNone ? TPenStyle::psClear : TPenStyle::psSolid);
          c.Pen()->SetColor(frame);
          if (FAppearance->AMPMFrame() == TAMPMFrame::apRect) c.Rectangle(box);
          else c.RoundRect(box.Left, box.Top, box.Right, box.Bottom, 5, 5);
          c.SetHandle(nullptr);
        });
        // Each of the ih frames holds the thread for 10 ms, so a box 14 pixels high takes about
        // 140 ms to scroll.
        Sleep(10);
      }
    }
  }
  // The face is rebuilt so that its AM/PM box shows the new half.
  PaintAll();
}

// No OnChange and no animation here. SetAM runs under FInternalSet, so the box changes without the
// scroll.
void TVynWatch::InternalSetTime(TDateTime Value) {
  if (Value == FTime) return;
  FTime = Value;
  Word h, m, s, ms;
  DecodeTime(Value, h, m, s, ms);
  TFlagScope scope(FInternalSet);
  SetAM(h < 12);
}

void TVynWatch::WatchKeyDown(Word Key, TShiftState) {
  if (FSettings->Auto()) return;
  Word h, m, s, ms;
  DecodeTime(GetDisplayTime(), h, m, s, ms);
  auto internalHour = [&](Byte v) {
    TFlagScope scope(FInternalCall);
    SetHour(v);
  };
  switch (Key) {
    case VK_PRIOR:
      // Wraps go through an internal call, so 23 to 0 and 0 to 23 never animate.
      if (h == 23) internalHour(0);
      else SetHour(static_cast<Byte>(h + 1));
      break;
    case VK_NEXT:
      if (h == 0) internalHour(23);
      else SetHour(static_cast<Byte>(h - 1));
      break;
    case VK_HOME: internalHour(12); break;
    // From a minute above 30, going to 0 also advances the hour (10:45 becomes 11:00).
    case VK_END: SetMinute(0); break;
    case VK_LEFT:
      // At minute 0, Left moves to minute 59 of the hour before through SetTime, which neither
      // animates nor fires OnChange.
      if (m == 0) SetTime(EncodeTime(h == 0 ? 23 : h - 1, 59, s, ms));
      else SetMinute(static_cast<Byte>(m - 1));
      break;
    case VK_RIGHT:
      if (m == 59) SetMinute(0);
      else SetMinute(static_cast<Byte>(m + 1));
      break;
    default: break;
  }
}

void TVynWatch::SettingsChanged(TObject*) {
  // The clock runs only in Auto mode, and switching Auto on syncs FTime to the current time, so
  // the AM/PM half is right at once.
  FClockTimer->SetEnabled(FSettings->Auto());
  if (FSettings->Auto()) InternalSetTime(Now());
  FCacheValid = false;
  Invalidate();
}

// Every 100 ms only the hands are redrawn; the face is rebuilt only when the shown half has
// changed.
void TVynWatch::ClockTimerTick(TObject*) { PaintHands(); }

void TVynWatch::HandleGetDlgCodeMessage(TWMGetDlgCode& Message) {
  // A control that is a tab stop asks for the arrow keys and all other keys, so that they reach it
  // instead of moving the dialog's focus.
  Message.Result = TabStop() ? (DLGC_WANTARROWS | DLGC_WANTALLKEYS) : 0;
}

void TVynWatch::HandleSetCursorMessage(TWMSetCursor& Message) {
  InheritedMessage(Message);
  if (ComponentState().Contains(TComponentStateItem::csDesigning) || !HandleAllocated()) return;
  POINT p{};
  GetCursorPos(&p);
  const TPoint at = ScreenToClient(p);
  // Over the AM/PM box the cursor becomes a hand, and Result 1 keeps the default cursor from
  // replacing it.
  if (FShowAMPM && grideditors::Contains(GetAMPMRect(), at)) {
    ::SetCursor(Screen->Cursors(crHandPoint));
    Message.Result = 1;
  }
}
