// The analogue clock (TVynWatch) and the time picker drop-down
// (TVynTimePickerDropDown) that shows it in its window, with the settings
// objects of the clock and the unit's GDI+ drawing routines.
//
// What it promises:
//  - The clock draws its face, marks, numbers and AM/PM box once into a
//    cache; time changes, clock ticks and animation steps draw only the
//    hands on a copy of the cache, put on the screen in one copy.
//  - A client smaller than 20 pixels draws an empty face (no negative
//    radius). AnimationFactor is at least 1 (a layout holding 0 loads as 1).
//  - SetHour refuses hours above 23 and SetMinute minutes above 59 with
//    "Invalid time" before anything changes. OnChange fires once, when the
//    hand arrives at the target (the Time setter fires none).
//  - psPointer draws tapered filled hands, psLineArrow the line hands with
//    an arrow head; both with the lengths, colours and shadows of psLine.
//  - A handler that raises inside an animation step leaves the timers as
//    they were and the internal flags lowered.
//  - The time picker's text of any content is read without reading outside
//    it: fields at 1-2, 4-5 and 7-8, trimmed; a field with a character other
//    than a digit is ignored; an out-of-range digit field raises the
//    platform's conversion error and changes nothing. Time always ends as
//    the time of day the text shows.
#pragma once

#include "gridlib/editors/VynDropDown.h"
#include "gridlib/render/VynGDIP.h"

class TDateTimePicker;
struct TClassInfo;

namespace grideditors {
// The unit's classes registered for layouts (the library's start-up).
void RegisterTimePickerClasses();
// The time picker's published properties, its inherited ones included.
void PublishTimePicker(TClassInfo& ci);
}  // namespace grideditors

enum class TWatchShape { wsCircle, wsRect, wsRoundRect };
DECLARE_ENUM_INFO(TWatchShape)
enum class TWatchGradient { wgRadial, wgVertical, wgDiagonalForward, wgDiagonalBackward };
DECLARE_ENUM_INFO(TWatchGradient)
enum class TTickMarks { tmAll, tmHours, tmQuartHours, tmNone };
DECLARE_ENUM_INFO(TTickMarks)
enum class THourMarkStyle { hmsLine, hmsQuartDblLine };
DECLARE_ENUM_INFO(THourMarkStyle)
enum class TAMPMFrame { apRect, apRoundRect };
DECLARE_ENUM_INFO(TAMPMFrame)
enum class TPointerStyle { psLine, psShortLine, psPointer, psLineArrow };
DECLARE_ENUM_INFO(TPointerStyle)

// ---- Drawing routines ------------------------------------------------------------------------------

// Text with GDI+ (with Graphics, or with a hint, or without a canvas) or
// with the canvas; an unknown font family falls back to "Arial". Bounds is
// the text's measured rectangle (empty for an empty text); drawn only when
// Draw. AntiAlias: 1 clear-type grid-fit, 2 anti-alias, else none.
void DrawAntialiasedText(TCanvas* Canvas, TGPGraphics* Graphics, TAlignment Alignment, const TRect& R,
                         const String& Text, TFont* Font, bool Enabled, bool Draw, Integer AntiAlias, TRect& Bounds);
// The graphic through GDI+: stretched into R or at its size at R's top
// left; with Transparent (and not PNG) the top-left colour is keyed out.
// Raises "Could not allocate memory for image" when no block is had.
void DrawGraphicTransparent(TGPGraphics* Graphics, TCanvas* Canvas, const TRect& R, TGraphic* Graphic, bool Stretch,
                            bool Transparent);
// Closed paths (the caller frees them).
TGPGraphicsPath* CreateRoundRectPath(const TRect& R, Integer Radius);
TGPGraphicsPath* CreateRectPath(const TRect& R);
void DrawRoundRectOutline(TGPGraphics* Graphics, const TRect& R, Integer Radius, ARGB Color, Single Width);
void FillRoundRectShape(TGPGraphics* Graphics, const TRect& R, Integer Radius, ARGB Color);
// P inside the ellipse inscribed in R.
bool PointInFaceEllipse(TPoint P, const TRect& R);

// ---- Settings -------------------------------------------------------------------------------------

class TWatchSettings : public TPersistent {
  DECLARE_CLASS(TWatchSettings, TPersistent)
 public:
  // Second and TimeOffset, then Auto through its setter.
  void Assign(TPersistent* Source) override;
  bool Auto() const { return FAuto; }
  void SetAuto(bool Value);
  Integer TimeOffset() const { return FTimeOffset; }
  void SetTimeOffset(Integer Value);
  bool Second() const { return FSecond; }
  void SetSecond(bool Value);
  TNotifyEvent OnChange;

 private:
  void Changed();
  bool FAuto = false;
  Integer FTimeOffset = 0;
  bool FSecond = true;
};

class TWatchAppearance : public TPersistent {
  DECLARE_CLASS(TWatchAppearance, TPersistent)
 public:
  TWatchAppearance();
  ~TWatchAppearance() override;
  void Assign(TPersistent* Source) override;

#define WATCH_PROP(T, N)       \
  T N() const { return F##N; } \
  void Set##N(T Value);
  WATCH_PROP(Integer, Size)
  WATCH_PROP(TWatchShape, Shape)
  WATCH_PROP(TColor, BackgroundColor)
  WATCH_PROP(TColor, BackgroundColorTo)
  WATCH_PROP(TWatchGradient, BackgroundGradient)
  WATCH_PROP(TColor, BorderColor)
  WATCH_PROP(Integer, BorderWidth)
  WATCH_PROP(TTickMarks, TickMarks)
  WATCH_PROP(THourMarkStyle, HourMarkStyle)
  WATCH_PROP(Byte, HourMarkLength)
  WATCH_PROP(Byte, HourMarkWidth)
  WATCH_PROP(Byte, MinuteMarkLength)
  WATCH_PROP(Byte, MinuteMarkWidth)
  WATCH_PROP(TColor, HourColor)
  WATCH_PROP(TColor, MinuteColor)
  WATCH_PROP(TColor, AMPMColor)
  WATCH_PROP(TColor, AMPMBorderColor)
  WATCH_PROP(TAMPMFrame, AMPMFrame)
  WATCH_PROP(TPointerStyle, PointerStyle)
  WATCH_PROP(TColor, HourPointer)
  WATCH_PROP(Byte, HourPointerSize)
  WATCH_PROP(TColor, HourPointerShadow)
  WATCH_PROP(TColor, MinutePointer)
  WATCH_PROP(Byte, MinutePointerSize)
  WATCH_PROP(TColor, MinutePointerShadow)
  WATCH_PROP(TColor, SecondPointer)
  WATCH_PROP(Byte, SecondPointerSize)
  WATCH_PROP(Byte, CenterPointSize)
  WATCH_PROP(TColor, CenterPointColor)
  WATCH_PROP(TColor, CenterPointBorderColor)
  WATCH_PROP(TColor, CenterPointOuterBorderColor)
#undef WATCH_PROP
  TPicture* Picture() const { return FPicture; }
  void SetPicture(TPicture* Value);
  TFont* HourFont() const { return FHourFont; }
  void SetHourFont(TFont* Value);
  TFont* AMPMFont() const { return FAMPMFont; }
  void SetAMPMFont(TFont* Value);

  TNotifyEvent OnChange;

 private:
  void Changed();
  void PartChanged(TObject*) { Changed(); }
  Integer FSize = 0;
  TWatchShape FShape = TWatchShape::wsCircle;
  TColor FBackgroundColor = 0xFFFFFF, FBackgroundColorTo = clNone;
  TWatchGradient FBackgroundGradient = TWatchGradient::wgVertical;
  TColor FBorderColor = 0;
  Integer FBorderWidth = 4;
  TTickMarks FTickMarks = TTickMarks::tmAll;
  THourMarkStyle FHourMarkStyle = THourMarkStyle::hmsLine;
  Byte FHourMarkLength = 0, FHourMarkWidth = 1, FMinuteMarkLength = 0, FMinuteMarkWidth = 1;
  TColor FHourColor = 0, FMinuteColor = 0x808080;
  TColor FAMPMColor = 0xFFFFFF, FAMPMBorderColor = 0;
  TAMPMFrame FAMPMFrame = TAMPMFrame::apRect;
  TPointerStyle FPointerStyle = TPointerStyle::psLine;
  TColor FHourPointer = 0;
  Byte FHourPointerSize = 4;
  TColor FHourPointerShadow = static_cast<TColor>(0xFF000010);
  TColor FMinutePointer = 0;
  Byte FMinutePointerSize = 3;
  TColor FMinutePointerShadow = static_cast<TColor>(0xFF000010);
  TColor FSecondPointer = 0x0000FF;
  Byte FSecondPointerSize = 1;
  Byte FCenterPointSize = 4;
  TColor FCenterPointColor = 0, FCenterPointBorderColor = clNone, FCenterPointOuterBorderColor = clNone;
  TPicture* FPicture;
  TFont* FHourFont;
  TFont* FAMPMFont;
  // While Assign copies, one OnChange at its end.
  bool FAssigning = false;
};

// The clock style table applied to an appearance (the clock's and the time
// picker's WatchAppearance).
void ApplyWatchStyle(TWatchAppearance* Appearance, TZUVStyle Style);

// ---- The clock -----------------------------------------------------------------------------------

class TVynWatch : public TCustomControl, public TZUVStyleSupport {
  DECLARE_CLASS(TVynWatch, TCustomControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TVynWatch(TComponent* AOwner);
  ~TVynWatch() override;

  TDateTime Time() const { return FTime; }
  void SetTime(TDateTime Value);
  TWatchAppearance* Appearance() const { return FAppearance; }
  void SetAppearance(TWatchAppearance* Value) { FAppearance->Assign(Value); }
  TWatchSettings* Settings() const { return FSettings; }
  void SetSettings(TWatchSettings* Value) { FSettings->Assign(Value); }
  bool Animation() const { return FAnimation; }
  void SetAnimation(bool Value) { FAnimation = Value; }
  Integer AnimationFactor() const { return FAnimationFactor; }
  // Kept at 1 or more: the factor divides the remaining distance.
  void SetAnimationFactor(Integer Value) { FAnimationFactor = std::max<Integer>(1, Value); }
  bool ShowAMPM() const { return FShowAMPM; }
  void SetShowAMPM(bool Value);
  bool ShowNumbers() const { return FShowNumbers; }
  void SetShowNumbers(bool Value);
  TNotifyEvent OnChange;

  // Hours 0..23 and minutes 0..59 ("Invalid time" otherwise).
  void SetHour(Byte Value);
  void SetMinute(Byte Value);
  void WatchKeyDown(Word Key, TShiftState Shift);
  void SetComponentStyle(TZUVStyle AStyle) override;

  // Geometry, public for the time picker and for tests.
  TRect GetFaceRect();
  TPoint GetCenter();
  double GetRadius();
  TDateTime GetDisplayTime();
  Integer MinuteFromPoint(Integer X, Integer Y);
  Integer HourFromPoint(Integer X, Integer Y);
  TRect GetAMPMRect();
  bool AM() const { return FAM; }
  bool Animating() const;
  bool ClockRunning() const;

  void PaintAll();
  void PaintHands();

 protected:
  void Paint() override;
  void Resize() override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void HandleGetDlgCodeMessage(TWMGetDlgCode& Message);
  void HandleSetCursorMessage(TWMSetCursor& Message);

  // The drawing steps on any DC (the cache, a recording DC).
  virtual void DrawFace(TGPGraphics* Graphics);
  void DrawTickMarks(TGPGraphics* Graphics);
  void DrawNumbers(TCanvas* Canvas);
  void DrawAMPM(TCanvas* Canvas);
  void DrawPointers(TGPGraphics* Graphics);
  // Face, marks, numbers and AM/PM box on a DC of the client size.
  void PaintFace(HDC DC);

  void SetAM(bool Value);
  void InternalSetTime(TDateTime Value);
  void SettingsChanged(TObject* Sender);
  void AppearanceChanged(TObject* Sender);
  void AnimationTimerTick(TObject* Sender);
  void ClockTimerTick(TObject* Sender);

  bool FInternalCall = false;
  bool FInternalSet = false;
  Integer FCurrentHourTo = 0;
  Integer FCurrentMinuteTo = 0;
  bool FHourAnimating = false;
  Integer FMinuteFrom = 0;

 private:
  bool AnimationAllowed() const;
  // Draws the hands (and the AM/PM strip window) on a copy of the cache and
  // puts it on the screen in one copy.
  void ComposeFrame(const std::function<void(HDC)>& Extra);
  void EnsureCache();
  // In live mode the AM/PM half follows the time shown; true when it
  // changed.
  bool FollowShownHalf();
  TDateTime FTime = 0;
  TWatchAppearance* FAppearance;
  TWatchSettings* FSettings;
  bool FAnimation = true;
  Integer FAnimationFactor = 10;
  bool FShowAMPM = true;
  bool FShowNumbers = true;
  bool FAM = true;
  TBitmap* FCache;
  bool FCacheValid = false;
  TTimer* FClockTimer;
  TTimer* FAnimationTimer;
};

// ---- The time picker -----------------------------------------------------------------------------

class TVynTimePickerDropDown : public TVynCustomDropDown {
  DECLARE_CLASS(TVynTimePickerDropDown, TVynCustomDropDown)
 public:
  explicit TVynTimePickerDropDown(TComponent* AOwner);
  ~TVynTimePickerDropDown() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  TDateTime Time() const { return FTime; }
  void SetTime(TDateTime Value);
  bool ShowSeconds() const { return FShowSeconds; }
  void SetShowSeconds(bool Value);
  bool ShowTimePicker() const { return FShowTimePicker; }
  void SetShowTimePicker(bool Value) { FShowTimePicker = Value; }
  TWatchAppearance* WatchAppearance() const { return FWatchAppearance; }
  void SetWatchAppearance(TWatchAppearance* Value) { FWatchAppearance->Assign(Value); }
  TWatchSettings* WatchSettings() const { return FWatchSettings; }
  void SetWatchSettings(TWatchSettings* Value) { FWatchSettings->Assign(Value); }
  bool ShowWatchAMPM() const { return FShowWatchAMPM; }
  void SetShowWatchAMPM(bool Value) { FShowWatchAMPM = Value; }
  bool ShowWatchNumbers() const { return FShowWatchNumbers; }
  void SetShowWatchNumbers(bool Value) { FShowWatchNumbers = Value; }
  bool Animation() const { return FAnimation; }
  void SetAnimation(bool Value) { FAnimation = Value; }
  Integer AnimationFactor() const { return FAnimationFactor; }
  void SetAnimationFactor(Integer Value) { FAnimationFactor = std::max<Integer>(1, Value); }
  TNotifyEvent OnTimeChange;

  // "hh<t>mm<t>ss" (or without seconds) with the locale's separator.
  String FormatTime(Word Hour, Word Minute, Word Second) const;
  // The decimal number with a "0" in front when it has one digit.
  static String TwoDigitText(Integer Value);
  // At most the first two characters, each a digit; empty passes.
  static bool IsDigitField(const String& Field);

  TVynWatch* Watch() const { return FWatch; }
  TPanel* DropDownPanel() const { return FPanel; }
  TDateTimePicker* TimePicker() const { return FTimePicker; }
  void SetComponentStyle(TZUVStyle AStyle) override;

  using TVynCustomDropDown::DropDownForm;
  using TVynCustomDropDown::EditorEnabled;
  using TVynCustomDropDown::SetEditorEnabled;

 protected:
  void Change() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void CreateDropDownForm() override;
  void BeforeDropDown() override;
  void DoHideDropDown(bool Cancel) override;
  void AfterDropUp(TObject* Sender) override;
  void DropDownFormKeyDown(TObject* Sender, Word& Key, TShiftState Shift) override;
  void DropDownFormKeyUp(TObject* Sender, Word& Key, TShiftState Shift) override;
  void DropDownControlKeyDown(TObject* Sender, Word& Key, TShiftState Shift) override;
  void DropDownControlKeyUp(TObject* Sender, Word& Key, TShiftState Shift) override;
  void DropDownControlKeyPress(TObject* Sender, Char& Key) override;

  void ChangeHour(Integer Value);
  void ChangeMinute(Integer Value);
  void ChangeSecond(Integer Value);
  void WatchChange(TObject* Sender);
  void TimePickerChange(TObject* Sender);

  bool FInternalCall = false;

 private:
  friend void grideditors::PublishTimePicker(TClassInfo& ci);
  String TimeMask() const;
  void ChangeField(Integer Index, Integer Value);
  // The embedded platform picker (VynTimePickerEmbedded.cpp).
  TDateTime PickerTime();
  void SetPickerTime(TDateTime Value);
  void ShowEmbeddedPicker();
  TDateTime FTime = 0;
  bool FShowSeconds = true;
  bool FShowTimePicker = false;
  TWatchAppearance* FWatchAppearance;
  TWatchSettings* FWatchSettings;
  bool FShowWatchAMPM = true;
  bool FShowWatchNumbers = true;
  bool FAnimation = true;
  Integer FAnimationFactor = 10;
  TPanel* FPanel = nullptr;
  TVynWatch* FWatch = nullptr;
  TDateTimePicker* FTimePicker = nullptr;
};
