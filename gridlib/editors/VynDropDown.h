// The drop-down framework of the string grid library: the edit every picker
// stands on (TVynCustomDropDown, with TVynPickerDropDown opening what the
// pickers show of it), its borderless window (TDropDownForm) with
// a header and a footer strip (TVynHeader, TVynFooter) and their buttons
// (TVynButton), the drop button (TDropDownEditButton holding a
// TVynDropDownSpeedButton), the owner-drawn scrolling item list the pickers
// embed (TVynCustomItemSelector with its panel TCustomItemSelector), the
// typed value side of the edit, the 13 style presets and the unit's drawing
// and text routines.
//
// What it promises:
//  - The window opens below the edit, or above it when window height + the
//    edit's screen top reaches the screen height (dpAuto), or always below
//    (dpDown) or above (dpUp). It is placed and sized before it is shown,
//    never narrower than 80 or lower than 50 pixels, takes the activation
//    while the owner form keeps its active caption, and closes on Enter
//    (value kept), Escape (the text of the opening back), F4, Alt+Up/Down, a
//    second click of the drop button, a click elsewhere (cancelled while
//    the form's CancelOnDeActivate is on) and a footer button with a closing
//    modal result. A size given with the footer's grip is kept for the next
//    opening.
//  - The window takes no keys for itself: every key pressed in it or in the
//    picker's control reaches the edit as WM_KEYDOWN, WM_CHAR or WM_KEYUP,
//    sent at once with the key as WPARAM and 0 as LPARAM.
//  - An OnDropDown handler that refuses the opening leaves nothing shown,
//    DroppedDown False, no OnDropUp and the focus where it was. A handler
//    that raises before the window shows leaves it hidden; one that raises
//    while it hides still leaves it hidden with DroppedDown cleared.
//  - Images, the picker's control and the focus control may belong to
//    anybody: each is forgotten when it is freed (free notification), as
//    are the image lists of the item selector and of the buttons.
//  - Typed values (TDropDownEditType): every typed and pasted text passes the
//    type's filter; what the filters let in reads as a number for the
//    numeric types: a key, Backspace, Delete, a cut or a paste that would
//    leave a number no double holds ("1E2000" after "1E20", which large
//    values show) or no number at all ("1E") is refused silently. Direct
//    calls with text that is no number raise the platform's conversion
//    error (SetText with a precision, GetFloatValue).
//    Money regrouping keeps the integral digits of any finite value; hex
//    conversions saturate at the 64-bit range.
//  - Text is the value without Prefix and Suffix (a suffix goes only when
//    the text ends with it; a text shorter than both gives an empty value).
//
// Names that differ from the ones layouts and other code use: the drop
// button's style type is TDropDownButtonStyle (layouts: TButtonStyle,
// values bsButton, bsDropDown), the selector's item drawing event type
// TSelectorDrawItemEvent (layouts: TDrawItemEvent) and the clipboard event
// type TDropDownClipboardEvent (layouts: TClipboardEvent); the platform and
// the grid own the other names. Property and event names are unchanged.
//
// The protected interface of TVynCustomDropDown, which the pickers and the
// grid's in-cell wrappers override and call; it does not change:
//   Slots, in this order:
//    1 CreateDropDownForm             16 DropDownFormKeyUp(Sender, Key, Shift)
//    2 CreateDropDownButton           17 DropDownControlKeyDown(Sender, Key, Shift)
//    3 UpdateDropDownButton           18 DropDownControlKeyUp(Sender, Key, Shift)
//    4 BeforeDropDown                 19 DropDownControlKeyPress(Sender, Key)
//    5 FocusDropDownControl           20 DropDownFormSizing(Sender)
//    6 DoShowDropDown                 21 StepNext
//    7 AdaptDropDownControl           22 StepPrevious
//    8 UpdateDropDownSize             23 DrawFocusFrame
//    9 DoHideDropDown(Cancel)         24 UpdateEditRect
//   10 AfterDropUp(Sender)            25 AdjustLayout
//   11 DropDownFormDestroy(Sender)    26 SetText(Value)
//   12 DropDownFormMouseWheelDown     27 SetSelectionColorStyle(Value)
//   13 DropDownFormMouseWheelUp       28 DrawSelectionBackground(Canvas, R, CornerColor, Sides)
//   14 DropDownFormKeyPress(Sender, Key)  29 DrawGradientBackground(Canvas, From, To, Steps, R, Direction)
//   15 DropDownFormKeyDown(Sender, Key, Shift)  30 SetComponentStyle(AStyle)
//   The slots bound to the form's and the control's events take the
//   event's arguments (Sender first).
//   Message handlers a descendant overrides or calls: HandleKeyDownMessage
//   (WM_KEYDOWN), HandleCharMessage (WM_CHAR), HandlePaintMessage
//   (WM_PAINT), HandleSetFocus (WM_SETFOCUS), HandleKillFocus
//   (WM_KILLFOCUS), HandleWantSpecialKey (CM_WANTSPECIALKEY), HandleEnter
//   (CM_ENTER), and KeyDown, KeyPress, Loaded, CreateParams, CreateWnd,
//   DoEnter.
//   Members: DropDownForm, DropDownButton, DropDownHeader, DropDownFooter,
//   ButtonAppearance, DropDownWidth, DropDownHeight, DropDownColor,
//   DropDownColorTo, DropDownGradient, DropDownBorderColor,
//   DropDownBorderWidth, DropDownShadow, DropDownSizeable, DropPosition,
//   DropDownButtonWidth, DropDownButtonHint, DropDownButtonGlyph,
//   EditorEnabled, Images, Control, FocusControl, DroppedDown, FocusDraw,
//   ForceShadow, DropDownEnabled, Flat, Etched, EditRect (GetEditRect),
//   SelectionColor, SelectionColorTo, SelectionColorStyle, IsWinXP,
//   IsThemed, UserWidth/UserHeight, OldText, MouseInControl, the typed
//   value state (EditType, Precision, Prefix, Suffix, Signed, LengthLimit,
//   ValidChars, AutoThousandSeparator, ExcelStyleDecimalSeparator,
//   AllowNumericNullValue, CanUndo, DefaultHandling, ReturnIsTab) and its
//   operations (GetText, SetTextDirect, SetEditType, SetPrecision,
//   GetFloatValue, SetFloatValue, SetIntValue, EditStrToFloat,
//   ApplyMoneyFormat, SelectAll, SelectAfterDecimal, SelectBeforeDecimal,
//   SetModifiedState, GetModified, CharFromPos), the events, and the
//   setters of the properties (AutoSelect is the platform edit's).
#pragma once

#include <functional>

#include "gridlib/render/VynStyleIF.h"
#include "gridlib/render/VynUtil.h"
#include "platform/core/Collections.h"
#include "platform/core/Lists.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Mask.h"

class TCustomImageList;
class TPicture;

// ---- Enumerations and events ----------------------------------------------------------------

enum class TDropPosition { dpAuto, dpDown, dpUp };
DECLARE_ENUM_INFO(TDropPosition)
enum class TSelectionColorStyle { scCustom, scOffice2007, scWindowsVista, scWindows7 };
DECLARE_ENUM_INFO(TSelectionColorStyle)
enum class TGradientDirection { gdHorizontal, gdVertical };
DECLARE_ENUM_INFO(TGradientDirection)
enum class TDropDownEditType {
  etString,
  etNumeric,
  etFloat,
  etUppercase,
  etMixedCase,
  etLowerCase,
  etPassword,
  etMoney,
  etRange,
  etHex,
  etAlphaNumeric,
  etValidChars
};
DECLARE_ENUM_INFO(TDropDownEditType)
// Layouts name it TButtonStyle (the platform's TButtonStyle is the speed
// button's).
enum class TDropDownButtonStyle { bsButton, bsDropDown };
DECLARE_ENUM_INFO(TDropDownButtonStyle)
enum class TButtonAlignment { baLeft, baRight };
DECLARE_ENUM_INFO(TButtonAlignment)
enum class TVynButtonStyle { tasButton, tasCheck };
DECLARE_ENUM_INFO(TVynButtonStyle)
enum class TVynButtonState { absUp, absDisabled, absDown, absDropDown, absExclusive };
DECLARE_ENUM_INFO(TVynButtonState)
enum class TSelectorType { stImage, stColor };
DECLARE_ENUM_INFO(TSelectorType)
enum class TItemLayout { ilCaptionLeft, ilCaptionRight, ilCaptionTop, ilCaptionBottom };
DECLARE_ENUM_INFO(TItemLayout)

using TDropDown = TEvent<void(TObject* Sender, bool& acceptdrop)>;
using TDropUp = TEvent<void(TObject* Sender, bool Cancelled)>;
using TDropDownButtonItemClick = TEvent<void(TObject* Sender, Integer ButtonIndex)>;
using TDrawBackGroundEvent = TEvent<void(TObject* Sender, TCanvas* ACanvas, TRect ARect)>;
using TGetTextEvent = TEvent<void(TObject* Sender, String& Text)>;
// Layouts name it TClipboardEvent (the grid's TClipboardEvent is another).
using TDropDownClipboardEvent = TEvent<void(TObject* Sender, String value, bool& allow)>;
// Layouts name it TDrawItemEvent (the platform's list boxes own that name).
using TSelectorDrawItemEvent = TEvent<void(TObject* Sender, TCanvas* Canvas, TRect R, Integer Index)>;
using TItemSizeEvent = TEvent<void(TObject* Sender, TSize& ASize)>;

class TVynCustomDropDown;
class TItemAppearance;
class TDropDownForm;
class TVynHeader;
class TVynFooter;
class TVynCustomItemSelector;
class TCustomItemSelector;

// ---- Drawing and text routines ----------------------------------------------------------------
//
// DrawGradient (Canvas, FromColor, ToColor, Steps, Rect, Horizontal) is the
// rendering library's (VynUtil.h). System colours are resolved first;
// rounding is the platform's Round (halves to even). None raises; a nil
// canvas draws nothing.

// Percent >= 100: Color1; <= 0: Color2; else each channel
// round(p * Color1 + (1 - p) * Color2), p = Percent / 100.
TColor BlendColor(TColor Color1, TColor Color2, Integer Percent);
// A channel that is not 0 becomes round(min(100, percent + 100) / 100 *
// channel); a channel that is 0 becomes max(0, percent).
TColor ShadeColor(TColor Color, Integer RedPercent, Integer GreenPercent, Integer BluePercent);
// ColorTo set: an 80-step gradient from Color; else Color set: filled; then
// with BorderColor set and BorderWidth > 0 a rectangle outline of that pen.
void DrawBackground(TCanvas* Canvas, const TRect& R, TColor Color, TColor ColorTo, TColor BorderColor,
                    Integer BorderWidth, TGradientDirection Direction);
// An image (ImageIndex >= 0 with Images) at left + 4, vertically centred,
// then the caption single line, vertically centred, with an end ellipsis,
// starting at left + image width + 8, or horizontally centred without an
// image.
void DrawImageCaption(TCanvas* Canvas, const TRect& R, const String& Caption, TCustomImageList* Images,
                      Integer ImageIndex);
// Bitmap into R with the colour of its top-left pixel shown as BackColor.
void DrawTransparentBitmap(TCanvas* Canvas, TBitmap* Bitmap, TColor BackColor, const TRect& R);
// Width and height of Text on one line (DT_CALCRECT in 1000 x 500); (0, 0)
// for an empty text.
TSize GetTextSize(TCanvas* Canvas, const String& Text);
// Text when it fits in MaxWidth; else the longest prefix (followed by "..."
// with Ellipsis) narrower than MaxWidth, cutting whole characters (never a
// surrogate pair); Text itself when none is.
String TruncateText(TCanvas* Canvas, const String& Text, Integer MaxWidth, bool Ellipsis);
// Measures (Draw false) or draws markup in R on one line; Size (0, 0) for
// an empty text.
void DrawMarkupText(TCanvas* Canvas, const String& Text, const TRect& R, TCustomImageList* Images, bool Draw,
                    HWND WindowHandle, TSize& Size);
bool IsRangeSeparator(Char Ch);
// 0 digits and "-" only; 1 digits, ",", "-", "." with thousand separators
// at least 3 characters apart (not at the start); 5 digits, "-" and hex
// letters; 2 anything else, the empty text, and a text with more than one
// "-" or decimal separator.
Integer ClassifyNumber(const String& S);
String StripThousandSeparators(const String& S);
Integer HexDigitValue(Char Ch);
// Last character least significant; saturates at the largest 64-bit value.
Int64 HexToInt(const String& S);
String MatchCaseText(const String& S, bool MatchCase);

// Exposes a windowed control's protected painting of its graphic children.
class TWinCtrl : public TWinControl {
 public:
  static void PaintCtrls(TWinControl* Control, HDC DC, TControl* First);
};

// ---- TDbgList ----------------------------------------------------------------------------------

// A list whose indexed reading raises "Index out of bounds in list read
// access" (the platform's base exception) for an index outside it.
class TDbgList : public TList {
  DECLARE_CLASS(TDbgList, TList)
 public:
  void AssignList(TList* ListA);
  void* Items(Integer Index) const;
};

// ---- Button colours ------------------------------------------------------------------------------

// The colours of every header and footer button of one drop-down. Every
// colour and gradient setter stores a changed value and raises OnChange;
// Assign copies every colour through the setters and the gradient, not the
// font.
class TVynButtonAppearance : public TPersistent {
  DECLARE_CLASS(TVynButtonAppearance, TPersistent)
 public:
  TVynButtonAppearance();
  ~TVynButtonAppearance() override;
  void Assign(TPersistent* Source) override;

#define VYN_APPEARANCE_COLOR(N)     \
  TColor N() const { return F##N; } \
  void Set##N(TColor Value);
  VYN_APPEARANCE_COLOR(Color)
  VYN_APPEARANCE_COLOR(ColorTo)
  VYN_APPEARANCE_COLOR(ColorHot)
  VYN_APPEARANCE_COLOR(ColorHotTo)
  VYN_APPEARANCE_COLOR(ColorDown)
  VYN_APPEARANCE_COLOR(ColorDownTo)
  VYN_APPEARANCE_COLOR(ColorDisabled)
  VYN_APPEARANCE_COLOR(ColorDisabledTo)
  VYN_APPEARANCE_COLOR(ColorChecked)
  VYN_APPEARANCE_COLOR(ColorCheckedTo)
  VYN_APPEARANCE_COLOR(BorderColor)
  VYN_APPEARANCE_COLOR(BorderColorHot)
  VYN_APPEARANCE_COLOR(BorderColorDown)
  VYN_APPEARANCE_COLOR(BorderColorDisabled)
  VYN_APPEARANCE_COLOR(BorderColorChecked)
#undef VYN_APPEARANCE_COLOR
  TGradientDirection Gradient() const { return FGradient; }
  void SetGradient(TGradientDirection Value);
  TFont* Font() const { return FFont; }
  void SetFont(TFont* Value);

  TNotifyEvent OnChange;

 private:
  void Change(TColor& Field, TColor Value);
  TColor FColor = clNone, FColorTo = clNone;
  TColor FColorHot = 0xF5F0E1, FColorHotTo = 0xF9D2B2;
  TColor FColorDown = 0xF5D8CA, FColorDownTo = 0xF9BDA0;
  TColor FColorDisabled = 0xF2F2F2, FColorDisabledTo = clNone;
  TColor FColorChecked, FColorCheckedTo;
  TColor FBorderColor = clNone, FBorderColorHot = 0x808080, FBorderColorDown = 0x800000;
  TColor FBorderColorDisabled = 0x808080, FBorderColorChecked = 0xFF0000;
  TGradientDirection FGradient = TGradientDirection::gdVertical;
  TFont* FFont;
};

// ---- Header and footer settings -----------------------------------------------------------------

// One button of the header (setters store a changed value; nothing repaints).
class THeaderButton : public TCollectionItem {
  DECLARE_CLASS(THeaderButton, TCollectionItem)
 public:
  explicit THeaderButton(TCollection* Collection) : TCollectionItem(Collection) {}
  void Assign(TPersistent* Source) override;
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value) { FCaption = Value; }
  Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer Value) { FImageIndex = Value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  // 0: from the caption and image.
  Integer Width() const { return FWidth; }
  void SetWidth(Integer Value) { FWidth = Value; }
  Integer Height() const { return FHeight; }
  void SetHeight(Integer Value) { FHeight = Value; }

 private:
  String FCaption;
  Integer FImageIndex = -1;
  bool FEnabled = true;
  Integer FWidth = 0, FHeight = 0;
};

class TFooterButton : public THeaderButton {
  DECLARE_CLASS(TFooterButton, THeaderButton)
 public:
  explicit TFooterButton(TCollection* Collection) : THeaderButton(Collection) {}
  void Assign(TPersistent* Source) override;
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }

 private:
  TModalResult FModalResult = mrNone;
};

class THeaderButtons : public TOwnedCollection {
  DECLARE_CLASS(THeaderButtons, TOwnedCollection)
 public:
  explicit THeaderButtons(TPersistent* AOwner) : TOwnedCollection(AOwner, THeaderButton::StaticClass()) {}
  THeaderButton* Add() { return static_cast<THeaderButton*>(TCollection::Add()); }
  THeaderButton* Insert(Integer Index) { return static_cast<THeaderButton*>(TCollection::Insert(Index)); }
  THeaderButton* Items(Integer Index) const { return static_cast<THeaderButton*>(GetItem(Index)); }
};

class TFooterButtons : public TCollection {
  DECLARE_CLASS(TFooterButtons, TCollection)
 public:
  explicit TFooterButtons(TPersistent* AOwner) : TCollection(TFooterButton::StaticClass()), FOwner(AOwner) {}
  TPersistent* GetOwner() override { return FOwner; }
  TFooterButton* Add() { return static_cast<TFooterButton*>(TCollection::Add()); }
  TFooterButton* Insert(Integer Index) { return static_cast<TFooterButton*>(TCollection::Insert(Index)); }
  TFooterButton* Items(Integer Index) const { return static_cast<TFooterButton*>(GetItem(Index)); }

 private:
  TPersistent* FOwner;
};

// What the header's and the footer's settings share. The owner is the
// drop-down edit (or the grid, or a panel's form for its own copy). Nothing
// here raises OnChange: a panel hooks it only to take Visible and Height.
class TDropDownStripAppearance : public TPersistent {
  DECLARE_CLASS(TDropDownStripAppearance, TPersistent)
 public:
  ~TDropDownStripAppearance() override;
  TPersistent* GetOwner() override { return FOwner; }
  // Color, ColorTo, BorderColor, Font and GradientDirection only.
  void AssignColors(TDropDownStripAppearance* Source);

  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  Integer Height() const { return FHeight; }
  void SetHeight(Integer Value) { FHeight = Value; }
  Integer BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(Integer Value) { FBorderWidth = Value; }
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value) { FBorderColor = Value; }
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  TColor ColorTo() const { return FColorTo; }
  void SetColorTo(TColor Value) { FColorTo = Value; }
  TGradientDirection GradientDirection() const { return FGradientDirection; }
  void SetGradientDirection(TGradientDirection Value) { FGradientDirection = Value; }
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value) { FCaption = Value; }
  TFont* Font() const { return FFont; }
  void SetFont(TFont* Value);
  Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer Value) { FImageIndex = Value; }
  TButtonAlignment ButtonAlignment() const { return FButtonAlignment; }
  void SetButtonAlignment(TButtonAlignment Value) { FButtonAlignment = Value; }
  TCollection* ButtonList() const { return FButtons; }

  TNotifyEvent OnChange;

 protected:
  TDropDownStripAppearance(TPersistent* AOwner, TCollection* Buttons, bool TahomaFont);
  // Every property of the same class, the buttons included; no event.
  void AssignStrip(TDropDownStripAppearance* Source);

 private:
  TPersistent* FOwner;
  bool FVisible = true;
  Integer FHeight = 22;
  Integer FBorderWidth = 1;
  TColor FBorderColor = clBlack;
  TColor FColor = 0xC0C0C0, FColorTo = 0xFFFFFF;
  TGradientDirection FGradientDirection = TGradientDirection::gdVertical;
  String FCaption;
  TFont* FFont;
  Integer FImageIndex = -1;
  TButtonAlignment FButtonAlignment = TButtonAlignment::baRight;
  TCollection* FButtons;
};

class THeaderAppearance : public TDropDownStripAppearance {
  DECLARE_CLASS(THeaderAppearance, TDropDownStripAppearance)
 public:
  explicit THeaderAppearance(TPersistent* AOwner);
  // Only from a THeaderAppearance; anything else is the platform's error.
  void Assign(TPersistent* Source) override;
  THeaderButtons* Buttons() const { return static_cast<THeaderButtons*>(ButtonList()); }
  void SetButtons(THeaderButtons* Value) { Buttons()->Assign(Value); }
};

class TFooterAppearance : public TDropDownStripAppearance {
  DECLARE_CLASS(TFooterAppearance, TDropDownStripAppearance)
 public:
  explicit TFooterAppearance(TPersistent* AOwner);
  void Assign(TPersistent* Source) override;
  TFooterButtons* Buttons() const { return static_cast<TFooterButtons*>(ButtonList()); }
  void SetButtons(TFooterButtons* Value) { Buttons()->Assign(Value); }
  bool SizeGrip() const { return FSizeGrip; }
  void SetSizeGrip(bool Value) { FSizeGrip = Value; }

 private:
  bool FSizeGrip = true;
};

// ---- TVynButton ------------------------------------------------------------------------------------

// A header or footer button: the parent's background shows through, the
// face is drawn from the shared appearance by state (disabled, pressed
// with the mouse over it, Down, hot or focused, normal). Click sets the
// parent form's modal result and closes the drop-down for mrOk..mrIgnore
// and mrYes..mrYesToAll (cancelled for mrCancel, mrAbort, mrIgnore, mrNo,
// mrNoToAll); a click from the keyboard (Enter, Space, an accelerator)
// fires no OnClick.
class TVynButton : public TCustomControl {
  DECLARE_CLASS(TVynButton, TCustomControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TVynButton(TComponent* AOwner);
  ~TVynButton() override;
  void Click() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Height: text height + 4; width: text width + 8 (the image counted).
  void AutoSizeButton();

  TVynButtonAppearance* Appearance() const { return FAppearance; }
  void SetAppearance(TVynButtonAppearance* Value) { FAppearance = Value; }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer Value);
  Integer GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(Integer Value) { FGroupIndex = Value; }
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
  TVynButtonStyle Style() const { return FStyle; }
  void SetStyle(TVynButtonStyle Value) { FStyle = Value; }
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  TVynCustomDropDown* DropDown() const { return FDropDown; }
  void SetDropDown(TVynCustomDropDown* Value) { FDropDown = Value; }
  Integer Offset() const { return FOffset; }
  void SetOffset(Integer Value) { FOffset = Value; }
  TVynButtonState State() const { return FState; }
  bool MouseInControl() const { return FMouseInControl; }
  bool Hot() const { return FHot; }

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  void Paint() override;
  virtual void DrawButton();
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;

 private:
  void NormaliseState();
  void PaintParentBackground();
  void UpdateTracking();
  void UnHotTimerTick(TObject* Sender);
  void KeyboardClick();
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void CMButtonPressed(TMessage& Message);
  void CMDialogChar(TCMDialogChar& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMFocusChanged(TMessage& Message);
  void WMSetFocus(TMessage& Message);
  void WMKillFocus(TMessage& Message);

  TVynButtonAppearance* FAppearance = nullptr;
  TCustomImageList* FImages = nullptr;
  Integer FImageIndex = -1;
  Integer FGroupIndex = 0;
  bool FDown = false;
  bool FLoadedDown = false;
  bool FAllowAllUp = false;
  TVynButtonStyle FStyle = TVynButtonStyle::tasButton;
  TVynButtonState FState = TVynButtonState::absUp;
  bool FMouseInControl = false, FMouseDownInControl = false, FDragging = false, FHot = false;
  bool FKeyboardClick = false;
  TTimer* FUnHotTimer;
  TModalResult FModalResult = mrNone;
  TVynCustomDropDown* FDropDown = nullptr;
  Integer FOffset = 4;
};

// ---- Header and footer panels -------------------------------------------------------------------

// What the header and the footer share: the drop-down, a copy of its
// settings, the buttons (from the settings' collection, Tag = the item's
// index), painting and the button area. Slots in order: CreateButtons,
// ClearButtons, ArrangeButtons, UpdateButtons.
class TVynDropDownStrip : public TCustomControl {
  DECLARE_CLASS(TVynDropDownStrip, TCustomControl)
  DECLARE_MESSAGE_MAP
 public:
  ~TVynDropDownStrip() override;
  // Without one: Images nil. With one: its Images and a copy of its header
  // or footer settings.
  void SetDropDown(TVynCustomDropDown* Value);
  TVynCustomDropDown* DropDown() const { return FDropDown; }
  // CreateButtons when a drop-down is set.
  void BuildButtons();
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TDropDownStripAppearance* StripAppearance() const { return FAppearance; }
  TDbgList* ButtonList() const { return FButtonList; }
  // The rectangle the buttons stand in (client coordinates).
  virtual TRect ButtonArea();
  void Notification(TComponent* AComponent, TOperation Operation) override;

  TDrawBackGroundEvent OnDrawBackGround;
  TGetTextEvent OnGetText;

 protected:
  TVynDropDownStrip(TComponent* AOwner, TDropDownStripAppearance* Appearance);
  virtual void CreateButtons();
  virtual void ClearButtons();
  virtual void ArrangeButtons();
  virtual void UpdateButtons();
  void Paint() override;
  // The strip's own part of painting (the border line along the control).
  virtual bool IsHeader() const = 0;
  // The drop-down's settings this strip copies and its button events.
  virtual TDropDownStripAppearance* SourceAppearance() const = 0;
  virtual void ButtonClick(TObject* Sender) = 0;
  // The collection the buttons come from (the drop-down's), or nil.
  TCollection* SourceButtons() const;
  void WMSize(TWMSize& Message);

  TDropDownStripAppearance* FAppearance;
  TDbgList* FButtonList;
  TCustomImageList* FImages = nullptr;
  TVynCustomDropDown* FDropDown = nullptr;
};

class TVynHeader : public TVynDropDownStrip {
  DECLARE_CLASS(TVynHeader, TVynDropDownStrip)
 public:
  explicit TVynHeader(TComponent* AOwner);
  THeaderAppearance* Appearance() const { return static_cast<THeaderAppearance*>(FAppearance); }
  // The drop-down's DropDownHeader.Buttons (nil without a drop-down).
  THeaderButtons* Buttons() const;

 protected:
  bool IsHeader() const override { return true; }
  TDropDownStripAppearance* SourceAppearance() const override;
  void ButtonClick(TObject* Sender) override;
};

class TVynFooter : public TVynDropDownStrip {
  DECLARE_CLASS(TVynFooter, TVynDropDownStrip)
  DECLARE_MESSAGE_MAP
 public:
  explicit TVynFooter(TComponent* AOwner);
  TFooterAppearance* Appearance() const { return static_cast<TFooterAppearance*>(FAppearance); }
  TFooterButtons* Buttons() const;
  // SizeGrip on, a drop-down set and its DropDownSizeable on.
  bool GripShown() const;
  TRect ButtonArea() override;

 protected:
  bool IsHeader() const override { return false; }
  TDropDownStripAppearance* SourceAppearance() const override;
  void ButtonClick(TObject* Sender) override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

 private:
  bool InGrip(Integer X, Integer Y);
  void RestoreCursor();
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  TCursor FOldCursor = crDefault;
};

// ---- The window ----------------------------------------------------------------------------------

// The borderless top-level form of a drop-down: topmost, owned by the
// drop-down's parent form, its client area inside the drop-down's border,
// painted with the drop-down's colours. Losing the activation while shown
// records DeActivateTime and hides it (cancelled with CancelOnDeActivate).
// Every key pressed in it, Tab included, goes to its key events.
class TDropDownForm : public TForm {
  DECLARE_CLASS(TDropDownForm, TForm)
  DECLARE_MESSAGE_MAP
 public:
  // The form-less construction (Shadow and CancelOnDeActivate on).
  TDropDownForm(TComponent* AOwner, Integer Dummy);
  explicit TDropDownForm(TComponent* AOwner);

  TVynCustomDropDown* VynDropDown() const { return FVynDropDown; }
  void SetVynDropDown(TVynCustomDropDown* Value) { FVynDropDown = Value; }
  TVynHeader* Header() const { return FHeader; }
  TVynFooter* Footer() const { return FFooter; }
  bool Shadow() const { return FShadow; }
  void SetShadow(bool Value) { FShadow = Value; }
  bool CancelOnDeActivate() const { return FCancelOnDeActivate; }
  void SetCancelOnDeActivate(bool Value) { FCancelOnDeActivate = Value; }
  bool Sizeable() const { return FSizeable; }
  void SetSizeable(bool Value) { FSizeable = Value; }
  Cardinal DeActivateTime() const { return FDeActivateTime; }
  // Builds or refreshes the header and the footer from the drop-down.
  void InitializeAndUpdate();
  virtual void UpdateSize() {}
  void Notification(TComponent* AComponent, TOperation Operation) override;

  TNotifyEvent OnSizing;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void AdjustClientRect(TRect& Rect) override;
  void Paint() override;
  // The drop-down's background and border on the form's canvas.
  void PaintBackground();
  // The drop-down's border width, 0 when negative or without a drop-down.
  Integer BorderSize() const;

 private:
  void WMActivate(TWMActivate& Message);
  void WMNCHitTest(TWMNCHitTest& Message);
  void WMGetDlgCode(TWMGetDlgCode& Message);
  void CMWantSpecialKey(TMessage& Message);
  void WMSizing(TMessage& Message);
  void WMSize(TWMSize& Message);
  TVynCustomDropDown* FVynDropDown = nullptr;
  TVynHeader* FHeader = nullptr;
  TVynFooter* FFooter = nullptr;
  bool FShadow = true;
  bool FCancelOnDeActivate = true;
  bool FSizeable = false;
  Cardinal FDeActivateTime = 0;
};

// ---- The drop button ------------------------------------------------------------------------------

// The speed button inside the drop button's container, drawn as a themed
// combo drop button (bsDropDown), a themed push button (bsButton), flat
// (the platform's Flat) or as the platform's speed button.
class TVynDropDownSpeedButton : public TSpeedButton {
  DECLARE_CLASS(TVynDropDownSpeedButton, TSpeedButton)
  DECLARE_MESSAGE_MAP
 public:
  explicit TVynDropDownSpeedButton(TComponent* AOwner);
  TDropDownButtonStyle ButtonStyle() const { return FButtonStyle; }
  void SetButtonStyle(TDropDownButtonStyle Value);
  bool Etched() const { return FEtched; }
  void SetEtched(bool Value);
  bool Focused() const { return FFocused; }
  void SetFocused(bool Value);
  bool Hot() const { return FHot; }
  bool Up() const { return FUp; }
  void SetUp();
  bool IsWinXP() const { return FIsWinXP; }
  // The theme state the themed look draws: 4 disabled, 3 pressed, 2 hot, 1.
  Integer ThemeState() const;

 protected:
  void Paint() override;

 private:
  void PaintDropDownStyle();
  void PaintButtonStyle();
  void DrawGlyphAndCaption(const TRect& R, bool Themed);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  TDropDownButtonStyle FButtonStyle = TDropDownButtonStyle::bsButton;
  bool FEtched = false;
  bool FFocused = false;
  bool FHot = false;
  bool FUp = false;
  bool FIsWinXP;
};

// The drop button: a windowed container at the edit's right edge, always
// as wide as its stored button width, the speed button covering it.
// OnClick fires on a release of the left button reported by the speed
// button.
class TDropDownEditButton : public TWinControl {
  DECLARE_CLASS(TDropDownEditButton, TWinControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TDropDownEditButton(TComponent* AOwner);
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TVynDropDownSpeedButton* Button() const { return FButton; }
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* Value);
  Integer ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(Integer Value);
  TBitmap* GetGlyph() const;
  void SetGlyph(TBitmap* Value);
  TNumGlyphs GetNumGlyphs() const;
  void SetNumGlyphs(TNumGlyphs Value);
  String GetButtonCaption();
  void SetButtonCaption(const String& Value);

  TNotifyEvent OnClick;

 private:
  void ApplyBoundsRule();
  void ButtonMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  void ButtonClick(TObject*) {}
  void WMSize(TWMSize& Message);
  void CMEnabledChanged(TMessage& Message);
  TVynDropDownSpeedButton* FButton;
  TWinControl* FFocusControl = nullptr;
  Integer FButtonWidth = 16;
};

// ---- TVynCustomDropDown -----------------------------------------------------------------------------

class TVynCustomDropDown : public TCustomMaskEdit, public TZUVStyleSupport {
  DECLARE_CLASS(TVynCustomDropDown, TCustomMaskEdit)
  DECLARE_MESSAGE_MAP
 public:
  explicit TVynCustomDropDown(TComponent* AOwner);
  ~TVynCustomDropDown() override;

  void ShowDropDown() { DoShowDropDown(); }
  void HideDropDown(bool CancelChanges) { DoHideDropDown(CancelChanges); }
  bool DroppedDown() const { return FDroppedDown; }
  // The value without Prefix and Suffix (see the unit's contract).
  String GetText() override;
  TZUVStyle GetComponentStyle() const { return FComponentStyle; }
  // The read-only version text; writing it does nothing.
  String Version() const { return u"1.0.3.1"; }
  void SetVersion(const String&) {}
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void DefineProperties(TFiler* Filer) override;
  // Selects the value between Prefix and Suffix.
  void SelectAll() override;

  // The item appearance of the selectors from a style (the image, colour
  // and detail pickers).
  static void SetItemAppearanceStyle(TItemAppearance* Appearance, TZUVStyle Style);

 protected:
  // ---- Slots ----
  virtual void CreateDropDownForm();
  virtual void CreateDropDownButton();
  virtual void UpdateDropDownButton();
  virtual void BeforeDropDown() {}
  virtual void FocusDropDownControl();
  virtual void DoShowDropDown();
  virtual void AdaptDropDownControl();
  virtual void UpdateDropDownSize();
  virtual void DoHideDropDown(bool Cancel);
  virtual void AfterDropUp(TObject* Sender);
  virtual void DropDownFormDestroy(TObject*) {}
  virtual void DropDownFormMouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
  virtual void DropDownFormMouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
  virtual void DropDownFormKeyPress(TObject* Sender, Char& Key);
  virtual void DropDownFormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  virtual void DropDownFormKeyUp(TObject* Sender, Word& Key, TShiftState Shift);
  virtual void DropDownControlKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  virtual void DropDownControlKeyUp(TObject* Sender, Word& Key, TShiftState Shift);
  virtual void DropDownControlKeyPress(TObject* Sender, Char& Key);
  virtual void DropDownFormSizing(TObject*) {}
  virtual void StepNext() {}
  virtual void StepPrevious() {}
  virtual void DrawFocusFrame();
  virtual void UpdateEditRect();
  virtual void AdjustLayout();

 public:
  void SetText(const String& Value) override;

 protected:
  virtual void SetSelectionColorStyle(TSelectionColorStyle Value);
  virtual void DrawSelectionBackground(TCanvas* Canvas, const TRect& R, TColor CornerColor, Integer Sides);
  virtual void DrawGradientBackground(TCanvas* Canvas, TColor FromColor, TColor ToColor, Integer Steps, const TRect& R,
                                      TGradientDirection Direction);

 public:
  void SetComponentStyle(TZUVStyle AStyle) override;

 protected:
  // ---- Properties (each picker publishes what it shows) ----
  TDropDownForm* DropDownForm() const { return FDropDownForm; }
  TDropDownEditButton* DropDownButton() const { return FDropDownButton; }
  TColor DropDownColor() const { return FDropDownColor; }
  void SetDropDownColor(TColor Value) { FDropDownColor = Value; }
  TColor DropDownColorTo() const { return FDropDownColorTo; }
  void SetDropDownColorTo(TColor Value) { FDropDownColorTo = Value; }
  TGradientDirection DropDownGradient() const { return FDropDownGradient; }
  void SetDropDownGradient(TGradientDirection Value) { FDropDownGradient = Value; }
  TColor DropDownBorderColor() const { return FDropDownBorderColor; }
  void SetDropDownBorderColor(TColor Value) { FDropDownBorderColor = Value; }
  Integer DropDownBorderWidth() const { return FDropDownBorderWidth; }
  void SetDropDownBorderWidth(Integer Value) { FDropDownBorderWidth = Value; }
  bool DropDownShadow() const { return FDropDownShadow; }
  void SetDropDownShadow(bool Value) { FDropDownShadow = Value; }
  Integer DropDownWidth() const { return FDropDownWidth; }
  void SetDropDownWidth(Integer Value) { FDropDownWidth = Value; }
  Integer DropDownHeight() const { return FDropDownHeight; }
  void SetDropDownHeight(Integer Value) { FDropDownHeight = Value; }
  TDropPosition DropPosition() const { return FDropPosition; }
  void SetDropPosition(TDropPosition Value) { FDropPosition = Value; }
  bool DropDownSizeable() const { return FDropDownSizeable; }
  void SetDropDownSizeable(bool Value) { FDropDownSizeable = Value; }
  Integer DropDownButtonWidth() const { return FDropDownButtonWidth; }
  void SetDropDownButtonWidth(Integer Value);
  const String& DropDownButtonHint() const { return FDropDownButtonHint; }
  void SetDropDownButtonHint(const String& Value);
  TBitmap* DropDownButtonGlyph() const { return FButtonGlyph; }
  void SetDropDownButtonGlyph(TBitmap* Value);
  void ButtonGlyphChanged(TObject* Sender);
  bool EditorEnabled() const { return FEditorEnabled; }
  void SetEditorEnabled(bool Value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TVynButtonAppearance* ButtonAppearance() const { return FButtonAppearance; }
  void SetButtonAppearance(TVynButtonAppearance* Value) { FButtonAppearance->Assign(Value); }
  THeaderAppearance* DropDownHeader() const { return FDropDownHeader; }
  void SetDropDownHeader(THeaderAppearance* Value) { FDropDownHeader->Assign(Value); }
  TFooterAppearance* DropDownFooter() const { return FDropDownFooter; }
  void SetDropDownFooter(TFooterAppearance* Value) { FDropDownFooter->Assign(Value); }
  TColor SelectionColor() const { return FSelectionColor; }
  void SetSelectionColor(TColor Value) { FSelectionColor = Value; }
  TColor SelectionColorTo() const { return FSelectionColorTo; }
  void SetSelectionColorTo(TColor Value) { FSelectionColorTo = Value; }
  TSelectionColorStyle SelectionColorStyle() const { return FSelectionColorStyle; }
  TControl* Control() const { return FControl; }
  void SetControl(TControl* Value);
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* Value);
  bool FocusDraw() const { return FFocusDraw; }
  void SetFocusDraw(bool Value) { FFocusDraw = Value; }
  bool ForceShadow() const { return FForceShadow; }
  void SetForceShadow(bool Value) { FForceShadow = Value; }
  bool DropDownEnabled() const { return FDropDownEnabled; }
  void SetDropDownEnabled(bool Value) { FDropDownEnabled = Value; }
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value) { FFlat = Value; }
  bool Etched() const { return FEtched; }
  void SetEtched(bool Value) { FEtched = Value; }
  bool IsWinXP() const { return FIsWinXP; }
  bool IsThemed() const { return FIsThemed; }
  Integer UserWidth() const { return FUserWidth; }
  Integer UserHeight() const { return FUserHeight; }
  const String& OldText() const { return FOldText; }
  bool MouseInControl() const { return FMouseInControl; }
  // The formatting rectangle last set in the edit.
  TRect GetEditRect() const { return FEditRect; }
  TRect EditRect() const { return FEditRect; }
  // Font height plus a quarter of the smaller of it and the screen font's.
  Integer GetMinHeight();
  // The opening by the drop button or a click on a disabled editor: not
  // within 250 ms of the form's last hiding on deactivation.
  void DropButtonClick(TObject* Sender);
  // With Flat: the drop button's Focused state follows the hot state.
  void DrawBorders();

  TDropDown OnDropDown;
  TDropUp OnDropUp;
  TDropDownButtonItemClick OnDropDownHeaderButtonClick;
  TDropDownButtonItemClick OnDropDownFooterButtonClick;
  TDrawBackGroundEvent OnDrawHeader;
  TDrawBackGroundEvent OnDrawFooter;
  TGetTextEvent OnGetHeaderText;
  TGetTextEvent OnGetFooterText;

  // ---- Typed values ----
  TDropDownEditType EditType() const { return FEditType; }
  void SetEditType(TDropDownEditType Value);
  SmallInt Precision() const { return FPrecision; }
  void SetPrecision(SmallInt Value);
  const String& Prefix() const { return FPrefix; }
  void SetPrefix(const String& Value) { FPrefix = Value; }
  const String& Suffix() const { return FSuffix; }
  void SetSuffix(const String& Value) { FSuffix = Value; }
  bool Signed() const { return FSigned; }
  void SetSigned(bool Value) { FSigned = Value; }
  SmallInt LengthLimit() const { return FLengthLimit; }
  void SetLengthLimit(SmallInt Value) { FLengthLimit = Value; }
  const String& ValidChars() const { return FValidChars; }
  void SetValidChars(const String& Value) { FValidChars = Value; }
  bool AutoThousandSeparator() const { return FAutoThousandSeparator; }
  void SetAutoThousandSeparator(bool Value) { FAutoThousandSeparator = Value; }
  bool ExcelStyleDecimalSeparator() const { return FExcelStyleDecimalSeparator; }
  void SetExcelStyleDecimalSeparator(bool Value) { FExcelStyleDecimalSeparator = Value; }
  bool AllowNumericNullValue() const { return FAllowNumericNullValue; }
  void SetAllowNumericNullValue(bool Value) { FAllowNumericNullValue = Value; }
  bool CanUndo() const { return FCanUndo; }
  void SetCanUndo(bool Value) { FCanUndo = Value; }
  bool DefaultHandling() const { return FDefaultHandling; }
  void SetDefaultHandling(bool Value) { FDefaultHandling = Value; }
  bool ReturnIsTab() const { return FReturnIsTab; }
  void SetReturnIsTab(bool Value) { FReturnIsTab = Value; }
  // Puts Value into the edit as it stands.
  void SetTextDirect(const String& Value);
  Extended GetFloatValue();
  void SetFloatValue(Extended Value);
  void SetIntValue(Int64 Value);
  // Thousand separators dropped, then the platform's conversion.
  Extended EditStrToFloat(const String& S);
  void ApplyMoneyFormat();
  void SelectAfterDecimal();
  void SelectBeforeDecimal();
  void SetModifiedState(bool Value);
  bool GetModified() const { return FIsModified; }
  // The character index at a client point (EM_CHARFROMPOS, low word).
  Integer CharFromPos(TPoint P);

  TDropDownClipboardEvent OnClipboardCopy;
  TDropDownClipboardEvent OnClipboardCut;
  TDropDownClipboardEvent OnClipboardPaste;

  // ---- Framework overrides and handlers ----
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void DoEnter() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void Change() override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  void HandleKeyDownMessage(TWMKey& Message);
  void HandleCharMessage(TWMKey& Message);
  void HandlePaintMessage(TWMPaint& Message);
  void HandleGetDlgCodeMessage(TWMGetDlgCode& Message);
  void HandleSetFocus(TMessage& Message);
  void HandleKillFocus(TMessage& Message);
  void HandleWantSpecialKey(TMessage& Message);
  void HandleEnter(TCMEnter& Message);

 private:
  friend class TDropDownForm;
  friend class TVynDropDownStrip;
  friend class TVynHeader;
  friend class TVynFooter;
  friend class TVynButton;
  friend class TSelectorEmbedding;

  void FormHideRelay(TObject* Sender) { AfterDropUp(Sender); }
  void FormClose(TObject*, TCloseAction&) {}
  void EnterEscapeF4(Word Key);
  // The value's editing rules of a key-down: false when the key is dropped.
  bool EditingKeyDown(TWMKey& Message);
  void AfterEditingKeyDown(TWMKey& Message);
  void SetSelectionColorStyleStored(Integer Value);
  // Typed values.
  struct TValueSelection {
    String Value;
    Integer Prefix = 0;          // the prefix's length when the text starts with it
    Integer Start = 0, End = 0;  // the selection in value positions, clamped
    Integer Length() const { return static_cast<Integer>(Value.size()); }
  };
  TValueSelection ValueSelection();
  String RawText();
  void GetSel(Integer& Start, Integer& End);
  void SetSel(Integer Start, Integer End);
  bool WholeValueSelected();
  bool TypeCharacter(Char& Key, const TWMKey& Message);
  bool FloatCharacter(Char& Key);
  // Whether Value reads as a number for the edit type (GetFloatValue does
  // not raise for it); always for the types that are no numbers. The key,
  // deletion, cut and paste filters keep every value readable with it.
  bool ValueReads(const String& Value);
  // The value with the characters From..To replaced by Insert reads.
  bool ReplacementReads(Integer From, Integer To, const String& Insert);
  // Key, typed over the selection, leaves a value that reads.
  bool TypedKeyReads(Char Key);
  bool SeparatorFitsGroups(Integer Caret, const String& Value);
  void ToggleSign();
  void PasteText();
  void ClampSelection();
  void ReformatOnExit();

  void WMSize(TWMSize& Message);
  void WMLButtonDown(TWMMouse& Message);
  void WMLButtonUp(TWMMouse& Message);
  void WMCopy(TMessage& Message);
  void WMCut(TMessage& Message);
  void WMPaste(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void CMExit(TCMExit& Message);

  TDropDownForm* FDropDownForm = nullptr;
  TDropDownEditButton* FDropDownButton = nullptr;
  TBitmap* FButtonGlyph = nullptr;
  TControl* FControl = nullptr;
  TWinControl* FFocusControl = nullptr;
  TCustomImageList* FImages = nullptr;
  TVynButtonAppearance* FButtonAppearance = nullptr;
  THeaderAppearance* FDropDownHeader = nullptr;
  TFooterAppearance* FDropDownFooter = nullptr;
  TColor FDropDownColor = 0xFFFFFF;
  TColor FDropDownColorTo = clNone;
  TGradientDirection FDropDownGradient = TGradientDirection::gdHorizontal;
  TColor FDropDownBorderColor = clBlack;
  Integer FDropDownBorderWidth = 1;
  bool FDropDownShadow = true;
  Integer FDropDownWidth = 0, FDropDownHeight = 0;
  TDropPosition FDropPosition = TDropPosition::dpAuto;
  bool FDropDownSizeable = true;
  Integer FDropDownButtonWidth = 17;
  String FDropDownButtonHint;
  bool FEditorEnabled = true;
  TColor FSelectionColor = 0xD7FFFD, FSelectionColorTo = 0x58D4FC;
  TSelectionColorStyle FSelectionColorStyle = TSelectionColorStyle::scOffice2007;
  bool FDroppedDown = false;
  Integer FUserWidth = -1, FUserHeight = -1;
  String FOldText;
  bool FMouseInControl = false;
  TRect FEditRect{};
  bool FFocusDraw = true;
  bool FForceShadow = false;
  bool FDropDownEnabled = false;
  bool FFlat = false, FEtched = false;
  TZUVStyle FComponentStyle = TZUVStyle::tsOffice2003Blue;
  bool FIsWinXP = false, FIsThemed = false;

  TDropDownEditType FEditType = TDropDownEditType::etString;
  SmallInt FPrecision = 0;
  String FPrefix, FSuffix;
  bool FSigned = false;
  SmallInt FLengthLimit = 0;
  String FValidChars;
  bool FAutoThousandSeparator = true;
  bool FExcelStyleDecimalSeparator = false;
  bool FAllowNumericNullValue = false;
  bool FCanUndo = true;
  bool FDefaultHandling = true;
  bool FReturnIsTab = false;
  bool FIsModified = false;
  bool FBlockChange = false;
  bool FBlockCopy = false;
  bool FButtonDown = false;
  bool FInternalKey = false;
};

// ---- What the pickers show -------------------------------------------------------------------------

// The base of the image, colour, multi-column, detail, calculator, memo and
// track-bar pickers: the framework's members all seven show, opened once
// here instead of in each picker (a picker opens the few more it shows). It adds no state and no behaviour,
// and it is no class of its own to the type information: each picker
// declares TVynCustomDropDown as its parent there (and as `inherited`), so
// class names, parent chains and the published properties of every class
// stay as they were. What a picker publishes to layouts is still listed in
// its own registration.
class TVynPickerDropDown : public TVynCustomDropDown {
 public:
  using TVynCustomDropDown::ButtonAppearance;
  using TVynCustomDropDown::DropDownBorderColor;
  using TVynCustomDropDown::DropDownBorderWidth;
  using TVynCustomDropDown::DropDownButtonGlyph;
  using TVynCustomDropDown::DropDownButtonHint;
  using TVynCustomDropDown::DropDownButtonWidth;
  using TVynCustomDropDown::DropDownColor;
  using TVynCustomDropDown::DropDownFooter;
  using TVynCustomDropDown::DropDownHeader;
  using TVynCustomDropDown::DropDownShadow;
  using TVynCustomDropDown::DropDownSizeable;
  using TVynCustomDropDown::DropDownWidth;
  using TVynCustomDropDown::DropPosition;
  using TVynCustomDropDown::Images;
  using TVynCustomDropDown::OnDrawFooter;
  using TVynCustomDropDown::OnDrawHeader;
  using TVynCustomDropDown::OnDropDown;
  using TVynCustomDropDown::OnDropDownFooterButtonClick;
  using TVynCustomDropDown::OnDropDownHeaderButtonClick;
  using TVynCustomDropDown::OnDropUp;
  using TVynCustomDropDown::OnGetFooterText;
  using TVynCustomDropDown::OnGetHeaderText;
  using TVynCustomDropDown::SetButtonAppearance;
  using TVynCustomDropDown::SetDropDownBorderColor;
  using TVynCustomDropDown::SetDropDownBorderWidth;
  using TVynCustomDropDown::SetDropDownButtonGlyph;
  using TVynCustomDropDown::SetDropDownButtonHint;
  using TVynCustomDropDown::SetDropDownButtonWidth;
  using TVynCustomDropDown::SetDropDownColor;
  using TVynCustomDropDown::SetDropDownFooter;
  using TVynCustomDropDown::SetDropDownHeader;
  using TVynCustomDropDown::SetDropDownShadow;
  using TVynCustomDropDown::SetDropDownSizeable;
  using TVynCustomDropDown::SetDropDownWidth;
  using TVynCustomDropDown::SetDropPosition;
  using TVynCustomDropDown::SetImages;

 protected:
  explicit TVynPickerDropDown(TComponent* AOwner) : TVynCustomDropDown(AOwner) {}
};

// ---- Item selectors --------------------------------------------------------------------------------

class TSelectorItem : public TCollectionItem {
  DECLARE_CLASS(TSelectorItem, TCollectionItem)
 public:
  explicit TSelectorItem(TCollection* Collection);
  ~TSelectorItem() override;
  // From a TSelectorItem: caption, colour and image index through the
  // setters, the picture, Enabled and Hint; else the platform's error.
  void Assign(TPersistent* Source) override;
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TPicture* Image() const { return FImage; }
  void SetImage(TPicture* Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  const String& Hint() const { return FHint; }
  void SetHint(const String& Value) { FHint = Value; }
  // The item's place in the panel, written by the panel's layout (or a
  // descendant panel's own).
  const TRect& Rect() const { return FRect; }
  void SetRect(const TRect& Value) { FRect = Value; }

 private:
  void Notify();
  TRect FRect{};
  String FCaption;
  Integer FImageIndex = -1;
  TColor FColor = clNone;
  TPicture* FImage;
  bool FEnabled = true;
  String FHint;
};

class TSelectorItems : public TCollection {
  DECLARE_CLASS(TSelectorItems, TCollection)
 public:
  explicit TSelectorItems(TPersistent* AOwner) : TCollection(TSelectorItem::StaticClass()), FOwner(AOwner) {}
  TPersistent* GetOwner() override { return FOwner; }
  TSelectorItem* Add() { return static_cast<TSelectorItem*>(TCollection::Add()); }
  TSelectorItem* Insert(Integer Index) { return static_cast<TSelectorItem*>(TCollection::Insert(Index)); }
  TSelectorItem* Items(Integer Index) const { return static_cast<TSelectorItem*>(GetItem(Index)); }
  // Called by the item setters (caption, colour, image index); adding and
  // removing items do not call it. Within BeginUpdate and EndUpdate it is
  // called once, at the end, when a setter changed something.
  TNotifyEvent OnChange;
  // Changes to the items since creation (a type-ahead cache key).
  UInt64 Generation() const { return FGeneration; }
  void Touch() { ++FGeneration; }
  // An item setter changed the item.
  void ItemChanged();

 protected:
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;
  void Update(TCollectionItem* Item) override;

 private:
  TPersistent* FOwner;
  UInt64 FGeneration = 0;
  bool FChangePending = false;
};

// The hot and selected look of items; the three colour styles load their
// presets into the twelve background and border colours.
class TItemAppearance : public TPersistent {
  DECLARE_CLASS(TItemAppearance, TPersistent)
 public:
  explicit TItemAppearance(TPersistent* AOwner);
  ~TItemAppearance() override;
  TPersistent* GetOwner() override { return FOwner; }
  // The twelve colours, Font, SetColorStyle(the source's), then the two
  // text colours.
  void Assign(TPersistent* Source) override;
  TSelectionColorStyle ColorStyle() const { return FColorStyle; }
  void SetColorStyle(TSelectionColorStyle Value);

#define VYN_ITEM_COLOR(N)           \
  TColor N() const { return F##N; } \
  void Set##N(TColor Value) { F##N = Value; }
  VYN_ITEM_COLOR(ColorHot)
  VYN_ITEM_COLOR(ColorHotTo)
  VYN_ITEM_COLOR(ColorMirrorHot)
  VYN_ITEM_COLOR(ColorMirrorHotTo)
  VYN_ITEM_COLOR(ColorSelected)
  VYN_ITEM_COLOR(ColorSelectedTo)
  VYN_ITEM_COLOR(ColorMirrorSelected)
  VYN_ITEM_COLOR(ColorMirrorSelectedTo)
  VYN_ITEM_COLOR(BorderColor)
  VYN_ITEM_COLOR(BorderColorTop)
  VYN_ITEM_COLOR(BorderColorBottom)
  VYN_ITEM_COLOR(EdgeColor)
  VYN_ITEM_COLOR(ColorHotText)
  VYN_ITEM_COLOR(ColorSelectedText)
#undef VYN_ITEM_COLOR
  TFont* Font() const { return FFont; }
  void SetFont(TFont* Value);

  TNotifyEvent OnChange;

 private:
  TPersistent* FOwner;
  // Starts from the zero style so that creation loads the Office 2007 preset.
  TSelectionColorStyle FColorStyle = TSelectionColorStyle::scCustom;
  TColor FColorHot = clNone, FColorHotTo = clNone, FColorMirrorHot = clNone, FColorMirrorHotTo = clNone;
  TColor FColorSelected = clNone, FColorSelectedTo = clNone, FColorMirrorSelected = clNone;
  TColor FColorMirrorSelectedTo = clNone;
  TColor FBorderColor = clNone, FBorderColorTop = clNone, FBorderColorBottom = clNone, FEdgeColor = clNone;
  TColor FColorHotText = 0, FColorSelectedText = 0;
  TFont* FFont;
};

// The panel inside the container: lays out, paints and hit-tests the
// items and holds the hot and selected item; every setting is read from
// the container when needed. Made only by a TVynCustomItemSelector
// ("Invalid parent" otherwise). Slots in order: DrawItem, GetItemsRect,
// GetItemSize, InvalidateItem, UpdateItemsPosition.
class TCustomItemSelector : public TCustomControl {
  DECLARE_CLASS(TCustomItemSelector, TCustomControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TCustomItemSelector(TComponent* AOwner);
  TVynCustomItemSelector* VynItemSelector() const { return FVynItemSelector; }
  Integer ItemIndex() const { return FItemIndex; }
  void SetItemIndex(Integer Value);
  Integer ItemHot() const { return FItemHot; }
  void SetItemHot(Integer Value);
  // (-1, -1, -1, -1) outside the items.
  void GetItemRect(Integer Index, TRect& R);
  Integer ItemAtPos(Integer X, Integer Y);
  void DrawItems(TCanvas* Canvas);
  void SelectFirst();
  void SelectLast();
  void SelectNext();
  void SelectPrevious();
  void HotNext();
  void HotPrevious();
  bool LookupItem(const String& S);

  // Read through to the container.
  Integer Columns() const;
  TSelectorItems* Items() const;
  TSelectorType SelectorType() const;
  TItemLayout ItemLayout() const;
  TCustomImageList* Images() const;
  Integer ColorBoxHeight() const;
  Integer ColorBoxWidth() const;
  TSelectionColorStyle ItemColorStyle() const;
  TColor ItemColorHot() const;
  TColor ItemColorHotTo() const;
  TColor ItemColorSelected() const;
  TColor ItemColorSelectedTo() const;

  TNotifyEvent OnItemSelect;

  virtual void DrawItem(Integer Index, TCanvas* Canvas);
  virtual void GetItemsRect(TRect& R);
  virtual void GetItemSize(TSize& Size);
  virtual void InvalidateItem(Integer Index);
  virtual void UpdateItemsPosition();

 protected:
  // The margin between the panel's edge and the items, the inner spacing
  // of every item and the distance between its image or box and caption.
  Integer FOffSetX = 2, FOffSetY = 2;
  Integer FItemOffSetX = 4, FItemOffSetY = 4;
  Integer FCaptionGap = 4;

  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;

 private:
  bool ValidIndex(Integer Index) const;
  // Whether any of the item shows in the container's client area: one out
  // of view is drawn by the paint that scrolls it in.
  bool ItemShown(Integer Index);
  // The box size of one item (the common size for all when Index < 0).
  TSize BoxSize(Integer Index);
  void DrawBox(TCanvas* Canvas, TSelectorItem* Item, const TSize& Box, Integer X, Integer Y);
  void CMMouseLeave(TMessage& Message);
  TVynCustomItemSelector* FVynItemSelector;
  Integer FItemIndex = -1;
  Integer FItemHot = -1;
  // The item whose hint was last set (the mouse is over it).
  Integer FHintItem = -1;
  // The plain upper-cased captions LookupItem compares, kept while the
  // items do not change.
  std::vector<String> FLookupTexts;
  UInt64 FLookupGeneration = ~UInt64(0);
  // Whether the items stand in rows from the top down (no item's top or
  // bottom above the one before it): a paint then finds the first row in
  // view by halving. Checked once after each layout or item change.
  bool RowsOrdered();
  UInt64 FLayouts = 0;
  struct TOrderCheck {
    UInt64 Layouts = ~UInt64(0), Generation = ~UInt64(0);
    Integer Count = -1;
    TRect First{}, Last{};
    bool Ordered = false;
  } FOrder;
};

// The scrolling container of the item list: owns the items, the look, the
// settings and the events, and scrolls its panel.
class TVynCustomItemSelector : public TScrollingWinControl {
  DECLARE_CLASS(TVynCustomItemSelector, TScrollingWinControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TVynCustomItemSelector(TComponent* AOwner);
  ~TVynCustomItemSelector() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  void UpdateSelectorPanel();
  void ScrollItemInView(Integer Index);
  void SelectFirst();
  void SelectLast();
  void SelectNext();
  void SelectPrevious();
  void HotNext();
  void HotPrevious();
  bool LookupItem(const String& S);
  Integer GetVisibleItemCount();
  // The panel's size; 100 x 50 without a panel.
  void GetSelectorPanelSize(TSize& Size);
  TCustomItemSelector* SelectorPanel() const { return FItemSelectorPanel; }

  Integer Columns() const { return FColumns; }
  void SetColumns(Integer Value);
  TSelectorItems* Items() const { return FItems; }
  void SetItems(TSelectorItems* Value) { FItems->Assign(Value); }
  Integer ItemIndex() const;
  void SetItemIndex(Integer Value);
  Integer ItemHot() const;
  TSelectorType SelectorType() const { return FSelectorType; }
  void SetSelectorType(TSelectorType Value);
  TItemLayout ItemLayout() const { return FItemLayout; }
  void SetItemLayout(TItemLayout Value) { FItemLayout = Value; }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TItemAppearance* ItemAppearance() const { return FItemAppearance; }
  void SetItemAppearance(TItemAppearance* Value) { FItemAppearance->Assign(Value); }
  Integer ColorBoxHeight() const { return FColorBoxHeight; }
  void SetColorBoxHeight(Integer Value);
  Integer ColorBoxWidth() const { return FColorBoxWidth; }
  void SetColorBoxWidth(Integer Value);

  TNotifyEvent OnItemSelect;
  TSelectorDrawItemEvent OnDrawItem;
  TItemSizeEvent OnItemSize;

 protected:
  void CreateSelectorPanel();
  void PanelItemSelect(TObject* Sender);
  void ItemsChange(TObject* Sender);
  void AppearanceChange(TObject*) {}
  void HandleGetDlgCodeMessage(TWMGetDlgCode& Message);
  void HandleVertScrollMessage(TWMScroll& Message);

 private:
  TCustomItemSelector* FItemSelectorPanel = nullptr;
  Integer FColumns = 1;
  TSelectorItems* FItems;
  TSelectorType FSelectorType = TSelectorType::stImage;
  TItemLayout FItemLayout = TItemLayout::ilCaptionRight;
  TCustomImageList* FImages = nullptr;
  TItemAppearance* FItemAppearance;
  Integer FColorBoxHeight = 14, FColorBoxWidth = 14;
};

// ---- A list embedded in a picker ----------------------------------------------------------------

// What a picker that shows an item selector in its window gives the
// embedding: its own items and selection.
class ISelectorHost {
 public:
  virtual ~ISelectorHost() = default;
  virtual Integer HostItemCount() = 0;
  virtual Integer HostItemIndex() = 0;
  virtual void HostSetItemIndex(Integer Index) = 0;
  // Fills the list's settings and items from the picker (Columns, Images,
  // ItemLayout, colour box sizes, appearance; the items cleared and added).
  virtual void HostTransfer(TVynCustomItemSelector* List) = 0;
  virtual void HostSelectFirst() = 0;
  virtual void HostSelectLast() = 0;
  virtual void HostSelectNext() = 0;
  virtual void HostSelectPrevious() = 0;
  // The picker's OnSelect.
  virtual void HostSelect() = 0;
  // The picker's item-drawing event (Sender the picker), when assigned.
  virtual bool HostHasDrawItem() { return false; }
  virtual void HostDrawItem(TCanvas*, TRect, Integer) {}
};

// The image picker's, the colour picker's (list style) and in part the
// detail picker's list in the drop-down window: made with the window,
// refilled before each opening, sized, closing on a click, kept open by
// keys and the wheel, put back on Escape, and the type-ahead of key codes
// (500 ms from the first key of a sequence).
class TSelectorEmbedding : public TObject {
  DECLARE_CLASS(TSelectorEmbedding, TObject)
 public:
  TSelectorEmbedding(TVynCustomDropDown* Picker, ISelectorHost* Host);
  ~TSelectorEmbedding() override;

  TVynCustomItemSelector* List() const { return FList; }
  Integer OldItemIndex() const { return FOldItemIndex; }
  bool InternalCall() const { return FInternalCall; }
  const String& CurSearch() const { return FCurSearch; }
  TTimer* KeyTimer() const { return FKeyTimer; }

  // The picker's CreateDropDownForm, after the framework's: the list is
  // made once (Type, at 0, 0, 150 high), then coloured, laid out and made
  // the drop-down's control. With Reposition the type, place and height
  // are set again at every call.
  void CreateList(TSelectorType Type, bool Reposition = false);
  // The picker's BeforeDropDown, after the framework's.
  void Transfer();
  // The picker's UpdateDropDownSize in place of the framework's. Unless the
  // picker asks for a width (DropDownWidth), the window is as wide as the
  // edit and at least as wide as the items with the border and, when the
  // list will scroll in the room it gets, the vertical scroll bar: no
  // caption is cut and no sideways scroll bar shows.
  void UpdateSize();
  // The picker's DoHideDropDown, after the framework's.
  void AfterHide(bool Cancelled);
  // StepNext and StepPrevious.
  void Step(bool Next);
  // The picker's WM_KEYDOWN: Before ahead of the framework's handling
  // (true: Enter chose the hot item), After behind it.
  bool KeyDownBefore(Word Key);
  void KeyDownAfter(Word Key, bool Handled);
  // Selects i in the list inside the internal-call flag (when i < count).
  void SelectInList(Integer Index);
  // Appends the key code to the search text and selects the first item
  // whose plain caption begins with it, inside the internal-call flag.
  void TypeAhead(Word Key);
  // One of the list's own selection moves, inside the internal-call flag.
  void ListOperation(void (TVynCustomItemSelector::*Operation)());
  // Puts the list's selection on the picker's choice without telling the
  // picker (for a choice made other than through the list).
  void FollowHost();
  void KeyTimerTick(TObject* Sender);
  // The drop-down form, the list's parent, was destroyed with the list: the
  // next CreateList makes a new one.
  void ForgetList() { FList = nullptr; }

 private:
  // The host's SetItemIndex. When the host's handler raises, the list
  // follows the host's choice again before the error goes on: both stand on
  // one item after the error.
  void TellHost(Integer Index);
  void ListItemSelect(TObject* Sender);
  void ListDrawItem(TObject* Sender, TCanvas* Canvas, TRect R, Integer Index);
  TVynCustomDropDown* FPicker;
  ISelectorHost* FHost;
  TVynCustomItemSelector* FList = nullptr;
  Integer FOldItemIndex = -1;
  bool FInternalCall = false;
  String FCurSearch;
  TTimer* FKeyTimer;
};
