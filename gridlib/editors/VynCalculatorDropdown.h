// The calculator picker: a numeric drop-down edit (TVynCalculatorDropdown)
// whose window holds a pocket calculator of 28 glossy buttons, and the
// button panel it is made of (TCustomButtonPanel with its items
// TButtonItem/TButtonItems and colours TButtonAppearance).
//
// What it promises:
//  - The result lives in the edit's text, formatted with Precision decimals
//    (2 after construction). The arithmetic runs strictly left to right:
//    2 + 3 * 4 = shows 20.00.
//  - "Error" is a state of its own: division by zero, the square root of a
//    negative number and 1/x of 0 show it, and every operation reads it as
//    0. A result that is not finite (an overflow) clears the accumulator
//    inside a pending operation, and shows "Error" elsewhere; nothing
//    raises from a button or a key.
//  - A text the edit's setter cannot re-format ("+/-" or "." while "Error"
//    shows, the "-" that Back leaves of a one-digit negative number) leaves
//    the text as it was. Memory store and add read the text as every
//    operation does: thousand separators ignored, "Error" and any text
//    that is no number as 0.
//  - Button and key input: the panel's buttons by their Tag; in the edit
//    while the calculator is not showing, Enter and "=" give the result,
//    "%", "*", "+", "-", "/" and "C" act as their buttons; while it shows,
//    the same keys reach it through its window, and Tab, F4 and Enter close
//    it accepted, Escape cancelled.
//  - The panel: the hot button (the mouse over an enabled button) is drawn
//    last with its halo on top; a press and a release on the same enabled
//    button fire OnButtonClick with its index. ButtonAt finds the first
//    button whose rectangle holds the point (left and top included).
//
// Names: the panel's click event type is TButtonPanelClickEvent (the grid
// owns TButtonClickEvent); the property stays OnButtonClick. TItemLayout
// and TSelectionColorStyle are the drop-down framework's.
//
// Slots of TCustomButtonPanel, in this order (after Paint): DrawButton,
// GetButtonsRect, GetButtonSize, ClearButtons, ResetButtons, InitButtons,
// ArrangeButtons, InvalidateButton, ButtonClick. TVynCalculatorDropdown
// adds BeforeInput (empty) and overrides CreateDropDownForm,
// BeforeDropDown, DropDownFormKeyPress, DropDownFormKeyDown,
// SetComponentStyle, KeyPress and the WM_KEYDOWN and WM_CHAR handlers.
#pragma once

#include "gridlib/editors/VynDropDown.h"

namespace grideditors {
// The unit's classes registered for layouts (the library's start-up).
void RegisterCalculatorClasses();
}  // namespace grideditors

enum class TButtonPanelType { plCalculator, plCustom };
DECLARE_ENUM_INFO(TButtonPanelType)

using TButtonPanelClickEvent = TEvent<void(TObject* Sender, Integer ButtonIndex)>;

class TCustomButtonPanel;
class TVynCalculatorDropdown;

// ---- One button ---------------------------------------------------------------------------------

class TButtonItem : public TCollectionItem {
  DECLARE_CLASS(TButtonItem, TCollectionItem)
 public:
  explicit TButtonItem(TCollection* Collection);
  ~TButtonItem() override;
  // Caption, CaptionColor, Tag, ImageIndex, Image, Enabled and Name from a
  // TButtonItem; anything else is the platform's error.
  void Assign(TPersistent* Source) override;

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value) { FCaption = Value; }
  Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer Value) { FImageIndex = Value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  TPicture* Image() const { return FImage; }
  void SetImage(TPicture* Value);
  Integer Tag() const { return FTag; }
  void SetTag(Integer Value) { FTag = Value; }
  // Stored only: captions are drawn in the appearance's text colours.
  TColor CaptionColor() const { return FCaptionColor; }
  void SetCaptionColor(TColor Value) { FCaptionColor = Value; }
  const String& Name() const { return FName; }
  void SetName(const String& Value) { FName = Value; }
  // The caption is drawn in SpecialTextColor.
  bool Special() const { return FSpecial; }
  void SetSpecial(bool Value) { FSpecial = Value; }

  // The rectangle in panel coordinates (written by the layout).
  Integer Left() const { return FLeft; }
  Integer Top() const { return FTop; }
  Integer Width() const { return FWidth; }
  Integer Height() const { return FHeight; }
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);
  TRect BoundsRect() const { return TRect{FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }

 private:
  String FCaption;
  Integer FImageIndex = -1;
  bool FEnabled = true;
  TPicture* FImage;
  Integer FTag = 0;
  Integer FHeight = 0, FLeft = 0, FWidth = 0, FTop = 0;
  String FName;
  TColor FCaptionColor = 0xFFFFFF;
  bool FSpecial = false;
};

class TButtonItems : public TCollection {
  DECLARE_CLASS(TButtonItems, TCollection)
 public:
  explicit TButtonItems(TPersistent* AOwner) : TCollection(TButtonItem::StaticClass()), FMyOwner(AOwner) {}
  TPersistent* GetOwner() override { return FMyOwner; }
  TButtonItem* Add() { return static_cast<TButtonItem*>(TCollection::Add()); }
  TButtonItem* Insert(Integer Index) { return static_cast<TButtonItem*>(TCollection::Insert(Index)); }
  TButtonItem* Items(Integer Index) const { return static_cast<TButtonItem*>(GetItem(Index)); }

 private:
  TPersistent* FMyOwner;
};

// ---- The buttons' colours -------------------------------------------------------------------------

// Every setter stores a changed value and fires OnChange; Assign copies
// every colour and the font and fires OnChange once.
class TButtonAppearance : public TPersistent {
  DECLARE_CLASS(TButtonAppearance, TPersistent)
 public:
  TButtonAppearance();
  ~TButtonAppearance() override;
  void Assign(TPersistent* Source) override;

#define CALC_APPEARANCE_COLOR(N)    \
  TColor N() const { return F##N; } \
  void Set##N(TColor Value) { Change(F##N, Value); }
  CALC_APPEARANCE_COLOR(BorderColor)
  CALC_APPEARANCE_COLOR(BorderColorHot)
  CALC_APPEARANCE_COLOR(BorderColorDown)
  CALC_APPEARANCE_COLOR(Color)
  CALC_APPEARANCE_COLOR(ColorTo)
  CALC_APPEARANCE_COLOR(ColorHot)
  CALC_APPEARANCE_COLOR(ColorHotTo)
  CALC_APPEARANCE_COLOR(ColorDown)
  CALC_APPEARANCE_COLOR(ColorDownTo)
  CALC_APPEARANCE_COLOR(GlowColorHot)
  CALC_APPEARANCE_COLOR(GlowColorDown)
  CALC_APPEARANCE_COLOR(ShineColor)
  CALC_APPEARANCE_COLOR(TextColor)
  CALC_APPEARANCE_COLOR(SpecialTextColor)
#undef CALC_APPEARANCE_COLOR
  TFont* Font() const { return FFont; }
  void SetFont(TFont* Value);

  TNotifyEvent OnChange;

 private:
  void Change(TColor& Field, TColor Value);
  void Changed();
  void FontChanged(TObject*) { Changed(); }
  TColor FBorderColor = 0x000000, FBorderColorHot = 0x000000, FBorderColorDown = 0x000000;
  TColor FColor = 0x9A915F, FColorTo = 0xB0A170;
  TColor FColorHot = 0x9F6F1C, FColorHotTo = 0xD5C244;
  TColor FColorDown = 0x4B2F08, FColorDownTo = 0xADB514;
  TColor FGlowColorHot = 0xD5C244, FGlowColorDown = 0xD5C244;
  TColor FShineColor = 0xFFFFFF;
  TColor FTextColor = 0x000000, FSpecialTextColor = 0x000080;
  TFont* FFont;
  // While Assign copies: one OnChange at its end.
  bool FAssigning = false;
};

// ---- The panel ----------------------------------------------------------------------------------------

class TCustomButtonPanel : public TCustomControl {
  DECLARE_CLASS(TCustomButtonPanel, TCustomControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TCustomButtonPanel(TComponent* AOwner);
  ~TCustomButtonPanel() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  TButtonItems* Buttons() const { return FButtons; }
  void SetButtons(TButtonItems* Value) { FButtons->Assign(Value); }
  TItemLayout ButtonLayout() const { return FButtonLayout; }
  void SetButtonLayout(TItemLayout Value) { FButtonLayout = Value; }
  TSelectionColorStyle ItemColorStyle() const { return FItemColorStyle; }
  void SetItemColorStyle(TSelectionColorStyle Value) { FItemColorStyle = Value; }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  Integer CaptionGap() const { return FCaptionGap; }
  void SetCaptionGap(Integer Value) { FCaptionGap = Value; }
  TCustomEdit* Edit() const { return FEdit; }
  void SetEdit(TCustomEdit* Value);
  TButtonPanelType ButtonPanelType() const { return FButtonPanelType; }
  void SetButtonPanelType(TButtonPanelType Value);
  TButtonAppearance* ButtonAppearance() const { return FButtonAppearance; }
  void SetButtonAppearance(TButtonAppearance* Value) { FButtonAppearance->Assign(Value); }
  // The calculator that hosts the panel in its window, or nil.
  TVynCalculatorDropdown* VynDropDown() const { return FVynDropDown; }
  void SetVynDropDown(TVynCalculatorDropdown* Value) { FVynDropDown = Value; }

  // -1 for none. A disabled button is refused: the index stays.
  Integer ButtonHot() const { return FButtonHot; }
  void SetButtonHot(Integer Index);
  Integer ButtonDown() const { return FButtonDown; }
  void SetButtonDown(Integer Index);
  // The first button, in collection order, whose rectangle holds the point
  // (left and top included); -1 when none.
  Integer ButtonAt(Integer X, Integer Y) const;
  // (-1, -1, -1, -1) outside the collection.
  TRect GetButtonRect(Integer Index) const;

  TButtonPanelClickEvent OnButtonClick;

  // ---- Slots ----
  virtual void DrawButton(Integer Index, TCanvas* Canvas);
  virtual void GetButtonsRect(TRect& R);
  virtual void GetButtonSize(Integer& W, Integer& H);
  virtual void ClearButtons();
  virtual void ResetButtons();
  virtual void InitButtons();
  virtual void ArrangeButtons();
  virtual void InvalidateButton(Integer Index);
  virtual void ButtonClick(Integer Index);

 protected:
  // The margin between the panel's edge and the buttons, and the space
  // between a button's edge and its contents.
  Integer FOffSetX = 8, FOffSetY = 8;
  Integer FButtonOffSetX = 4, FButtonOffSetY = 4;

  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void WMSize(TWMSize& Message);
  void CMMouseLeave(TMessage& Message);
  void AppearanceChanged(TObject* Sender);

 private:
  bool ValidIndex(Integer Index) const { return Index >= 0 && Index < FButtons->Count(); }
  // Moves the hot or the pressed mark (Field) to Index.
  void MoveMark(Integer& Field, Integer Index);
  TButtonItems* FButtons;
  TItemLayout FButtonLayout = TItemLayout::ilCaptionRight;
  TSelectionColorStyle FItemColorStyle = TSelectionColorStyle::scOffice2007;
  Integer FButtonHot = -1, FButtonDown = -1;
  TCustomImageList* FImages = nullptr;
  Integer FCaptionGap = 0;
  TCustomEdit* FEdit = nullptr;
  TButtonPanelType FButtonPanelType = TButtonPanelType::plCalculator;
  TButtonAppearance* FButtonAppearance;
  TVynCalculatorDropdown* FVynDropDown = nullptr;
};

// ---- The calculator --------------------------------------------------------------------------------

class TVynCalculatorDropdown : public TVynPickerDropDown {
  DECLARE_CLASS(TVynCalculatorDropdown, TVynCustomDropDown)
  DECLARE_MESSAGE_MAP
 public:
  explicit TVynCalculatorDropdown(TComponent* AOwner);
  ~TVynCalculatorDropdown() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // Performs "=" (the pending operation), as the equals button does.
  void CalcResult();
  // Read: an empty text becomes "0" first; the text without thousand
  // separators as a number, 0 when it is none. Write: the value in the
  // general format through the text setter.
  Extended Value();
  void SetValue(Extended Value);
  bool ShowThousandSeparator() const { return FShowThousandSeparator; }
  void SetShowThousandSeparator(bool Value);
  TButtonAppearance* CalcButtonAppearance() const { return FCalcButtonAppearance; }
  void SetCalcButtonAppearance(TButtonAppearance* Value) { FCalcButtonAppearance->Assign(Value); }
  // The panel in the window (made with the window).
  TCustomButtonPanel* ButtonPanel() const { return FVynButtonPanel; }
  void SetComponentStyle(TZUVStyle AStyle) override;

 protected:
  // Called before every button and every key the calculator processes.
  virtual void BeforeInput() {}
  void CreateDropDownForm() override;
  void BeforeDropDown() override;
  void DropDownFormKeyPress(TObject* Sender, Char& Key) override;
  void DropDownFormKeyDown(TObject* Sender, Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void HandleCalcKeyDown(TWMKey& Message);
  void HandleCalcChar(TWMKey& Message);
  // The panel's OnButtonClick.
  void ButtonPanelClick(TObject* Sender, Integer ButtonIndex);

  // The arithmetic.
  void ApplyPendingOperation();
  void Equals();
  void Percent();
  // Tag 10..13: add, subtract, multiply, divide.
  void Operator(Integer Tag);
  // The calculator's window shows.
  bool CalculatorShowing() const;

  TCustomButtonPanel* FVynButtonPanel = nullptr;
  Integer FDecim = 0;
  bool FNewval = false;
  Extended FPrevval = 0;
  Integer FPrevop = -1;
  bool FCalcClosed = true;
  TButtonAppearance* FCalcButtonAppearance;
  Extended FMVal = 0;
  bool FShowThousandSeparator = false;

 private:
  // The shown number: the base's float reading, 0 for a text that is no
  // number.
  Extended ShownNumber();
  // Writes a number; one that is not finite shows "Error".
  void WriteNumber(Extended Value);
  // The text setter, leaving the text as it was when Value cannot be
  // re-formatted.
  void SetTextKept(const String& Value);
  // The decimal separator after a text that has none ("Error" excluded).
  void AppendSeparator();
  void Digit(Integer D);
  void Clear();
  void Back();
};
