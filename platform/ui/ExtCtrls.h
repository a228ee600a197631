// Extra controls of the framework. TTimer: a component that fires OnTimer
// every Interval milliseconds through a window timer of its own. TPanel,
// TBevel, TShape, TImage, TPaintBox and TRadioGroup: containers, frames,
// figures, pictures, a surface its owner paints and a group of radio
// buttons made from a list of texts.
#pragma once

#include <vector>

#include "platform/core/StringList.h"
#include "platform/ui/StdButtons.h"

class TTimer : public TComponent {
  DECLARE_CLASS(TTimer, TComponent)
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool V);
  // 0 runs no timer. Setting the value it already has does not restart it.
  Cardinal Interval() const { return interval_; }
  void SetInterval(Cardinal V);
  TNotifyEvent OnTimer() const { return onTimer_; }
  void SetOnTimer(TNotifyEvent V);
  void Loaded() override;

 protected:
  virtual void Timer();

 private:
  void UpdateTimer();
  static LRESULT TimerWndProc(HWND, UINT, WPARAM, LPARAM);
  HWND window_ = 0;
  bool enabled_ = true;
  Cardinal interval_ = 1000;
  TNotifyEvent onTimer_;
};

// ---- Bevels and panels -------------------------------------------------------------

using TPanelBevel = TBevelCut;
using TBevelWidth = Integer;
using TBorderWidth = Integer;

// Draws Width nested frames, each with TopColor on its top and left sides
// and BottomColor on its bottom and right sides (which own the top-right and
// bottom-left corners), and shrinks Rect past them.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, Integer Width);

// A container with an outer and an inner bevel and a caption drawn in its
// middle (Alignment across, always centred up and down). The client area
// lies inside the bevels and BorderWidth.
class TCustomPanel : public TCustomControl {
  DECLARE_CLASS(TCustomPanel, TCustomControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TCustomPanel(TComponent* AOwner);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);
  TPanelBevel BevelInner() const { return bevelInner_; }
  void SetBevelInner(TPanelBevel Value);
  TPanelBevel BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TPanelBevel Value);
  TBevelWidth BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(TBevelWidth Value);  // at least 1
  TBorderWidth BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(TBorderWidth Value);  // not negative
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle Value);
  bool FullRepaint() const { return fullRepaint_; }
  void SetFullRepaint(bool Value) { fullRepaint_ = Value; }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void AdjustClientRect(TRect& Rect) override;
  void Paint() override;
  // Draws the outer bevel, the border in the panel's colour and the inner
  // bevel from Rect inwards, leaving Rect the area inside them.
  void PaintFrames(TRect& Rect);
  void CMTextChanged(TMessage& Message);
  void CMBorderChanged(TMessage& Message);
  // The bevels and border changed: the client area and the picture.
  void BorderChanged();
  TAlignment alignment_ = TAlignment::taCenter;
  TPanelBevel bevelInner_ = TBevelCut::bvNone;
  TPanelBevel bevelOuter_ = TBevelCut::bvRaised;
  TBevelWidth bevelWidth_ = 1;
  TBorderWidth borderWidth_ = 0;
  TBorderStyle borderStyle_ = TBorderStyle::bsNone;
  bool fullRepaint_ = true;
};

class TPanel : public TCustomPanel {
  DECLARE_CLASS(TPanel, TCustomPanel)
 public:
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};

enum class TBevelStyle { bsLowered, bsRaised };
DECLARE_ENUM_INFO(TBevelStyle)
enum class TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
DECLARE_ENUM_INFO(TBevelShape)

// A sunken or raised frame or line (bsSpacer draws nothing).
class TBevel : public TGraphicControl {
  DECLARE_CLASS(TBevel, TGraphicControl)
 public:
  explicit TBevel(TComponent* AOwner);
  TBevelShape Shape() const { return shape_; }
  void SetShape(TBevelShape Value);
  TBevelStyle Style() const { return style_; }
  void SetStyle(TBevelStyle Value);

 protected:
  void Paint() override;
  TBevelShape shape_ = TBevelShape::bsBox;
  TBevelStyle style_ = TBevelStyle::bsLowered;
};

// ---- Shapes ------------------------------------------------------------------------

enum class TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
DECLARE_ENUM_INFO(TShapeType)

// A figure drawn with Pen and Brush, fitted into the bounds with the pen
// inside them; squares and circles take the shorter side, centred.
class TShape : public TGraphicControl {
  DECLARE_CLASS(TShape, TGraphicControl)
 public:
  explicit TShape(TComponent* AOwner);
  ~TShape() override;
  TShapeType Shape() const { return shape_; }
  void SetShape(TShapeType Value);
  TPen* Pen() const { return pen_; }
  void SetPen(TPen* Value) { pen_->Assign(Value); }
  TBrush* Brush() const { return brush_; }
  void SetBrush(TBrush* Value) { brush_->Assign(Value); }
  // Repaints after a change of Pen or Brush.
  void StyleChanged(TObject* Sender);

 protected:
  void Paint() override;
  TShapeType shape_ = TShapeType::stRectangle;
  TPen* pen_ = nullptr;
  TBrush* brush_ = nullptr;
};

// ---- Images ------------------------------------------------------------------------

// Shows a picture: at its own size from the top-left, centred, stretched to
// the bounds, or (Proportional) scaled to fit keeping its shape and never
// enlarged unless Stretch. AutoSize fits the bounds to the picture.
// Canvas gives a bitmap to draw on (an empty picture becomes one of the
// control's size); drawing on another kind of picture raises EInvalidOperation.
class TImage : public TGraphicControl {
  DECLARE_CLASS(TImage, TGraphicControl)
 public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;
  TPicture* Picture() const { return picture_; }
  void SetPicture(TPicture* Value) { picture_->Assign(Value); }
  TCanvas* Canvas();
  bool Center() const { return center_; }
  void SetCenter(bool Value);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool Value);
  bool Proportional() const { return proportional_; }
  void SetProportional(bool Value);
  // The picture's transparent colour shows what is behind (bitmaps).
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool Value);
  void SetAutoSize(bool V) override;
  // Where the picture is drawn in the client area.
  TRect DestRect();
  TNotifyEvent OnProgress;  // kept for layouts; pictures load at once

 protected:
  void Paint() override;
  bool CanAutoSize(Integer& NewWidth, Integer& NewHeight) override;
  void PictureChanged(TObject* Sender);
  TPicture* picture_ = nullptr;
  bool center_ = false;
  bool stretch_ = false;
  bool proportional_ = false;
  bool transparent_ = false;
  bool drawing_ = false;
};

// ---- Paint boxes -------------------------------------------------------------------

// A surface its owner draws on: each paint runs OnPaint with Canvas ready
// (the box's Font, and a solid brush in its Color). The box draws nothing
// itself, not even its background. A box with no width or no height is
// not painted at all (OnPaint does not run). 105 x 105 when made.
class TPaintBox : public TGraphicControl {
  DECLARE_CLASS(TPaintBox, TGraphicControl)
 public:
  explicit TPaintBox(TComponent* AOwner);
  TNotifyEvent OnPaint;

 protected:
  void Paint() override;
};

// ---- Radio groups ------------------------------------------------------------------

class TCustomRadioGroup;

// One radio button of a radio group (made by the group for each item).
class TGroupButton : public TRadioButton {
  DECLARE_CLASS(TGroupButton, TRadioButton)
 public:
  explicit TGroupButton(TCustomRadioGroup* AGroup);
  void Click() override;

 private:
  bool inClick_ = false;
};

// A group box holding one radio button per line of Items, laid out in
// Columns (top to bottom, then the next column). ItemIndex is the checked
// one (-1: none); setting it, or the user's choice, fires OnClick.
class TCustomRadioGroup : public TCustomGroupBox {
  DECLARE_CLASS(TCustomRadioGroup, TCustomGroupBox)
  DECLARE_MESSAGE_MAP
 public:
  explicit TCustomRadioGroup(TComponent* AOwner);
  ~TCustomRadioGroup() override;
  TStrings* Items() const { return items_; }
  void SetItems(TStrings* Value) { items_->Assign(Value); }
  Integer ItemIndex() const { return itemIndex_; }
  // Clamped to -1 .. Items.Count - 1.
  void SetItemIndex(Integer Value);
  Integer Columns() const { return columns_; }
  void SetColumns(Integer Value);  // 1 to 16
  // The button of an item (nullptr out of range).
  TRadioButton* Buttons(Integer Index) const;
  Integer ButtonCount() const { return static_cast<Integer>(buttons_.size()); }
  void Loaded() override;

 protected:
  friend class TGroupButton;
  // The user may change the choice (read-only descendants say no).
  virtual bool CanModify() { return true; }
  void ButtonClick(TGroupButton* Sender);
  void ItemsChange(TObject* Sender);
  void UpdateButtons();
  void ArrangeButtons();
  void SetButtonCount(Integer Value);
  void Resize() override;
  void CMEnabledChanged(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  TStringList* items_ = nullptr;
  std::vector<TGroupButton*> buttons_;
  Integer itemIndex_ = -1;
  Integer columns_ = 1;
  bool updating_ = false;
};

class TRadioGroup : public TCustomRadioGroup {
  DECLARE_CLASS(TRadioGroup, TCustomRadioGroup)
 public:
  explicit TRadioGroup(TComponent* AOwner) : TCustomRadioGroup(AOwner) {}
};
