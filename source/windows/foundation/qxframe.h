// The shared look of the library's edit-like controls.
//
// TqxEditFrame replaces an edit's window border with edges drawn by
// DrawEdge: one style and side set while the edit has the focus, another
// while it has not, with optional transparency over the parent, colours
// for the unfocused state and text offsets. TqxButtonEffects makes the
// embedded button of a compound edit flat or transparent. A controller
// copies one of each into every control registered with it.
//
// What the objects promise:
// - A frame is effective only when enabled, bound to a windowed control and
//   that control does not sit in a grid (a grid's cell editors never draw
//   one): nothing is drawn and the text rectangle stays the editor's.
// - Enabling the frame of an edit removes the edit's border (by property
//   name) and, for an auto-sized edit, fits its height; disabling it does
//   not bring the border back.
// - A transparent frame without its right side is drawn two pixels short
//   of the right edge, where the text would otherwise run under it.
// - The objects are found on any control by published property name:
//   "Frame", else "EditFrame"; "ButtonEffects". A control without them
//   answers nil.
// - TqxButtonEffects.Flat writes only the button's "Flat"; Transparent
//   writes both "Transparent" and "Flat" (each Flat or Transparent).
#pragma once

#include "platform/core/Events.h"
#include "platform/core/Persistent.h"
#include "platform/core/Sets.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/Colors.h"
#include "platform/ui/Windows.h"

class TCanvas;
class TComponent;
class TControl;
class TWinControl;

// Bits 1, 2, 4, 8: DrawEdge's BF_LEFT, BF_TOP, BF_RIGHT, BF_BOTTOM.
enum class TqxEditFrameEnabledType : Byte { efLeftBorder, efTopBorder, efRightBorder, efBottomBorder };
DECLARE_ENUM_INFO(TqxEditFrameEnabledType)
using TqxEditFrameEnabledSet = TSet<TqxEditFrameEnabledType>;

// efsFrameBox and efsFrameSingle are the one-pixel styles.
enum class TqxEditFocusStyle : Byte {
  efsFrameBox,
  efsFrameSunken,
  efsFrameRaised,
  efsFrameEtched,
  efsFrameBump,
  efsFrameSingle
};
DECLARE_ENUM_INFO(TqxEditFocusStyle)

constexpr TqxEditFrameEnabledSet qxAllFrameBorders{
    TqxEditFrameEnabledType::efLeftBorder, TqxEditFrameEnabledType::efTopBorder,
    TqxEditFrameEnabledType::efRightBorder, TqxEditFrameEnabledType::efBottomBorder};

class TqxEditFrame : public TPersistent {
  DECLARE_CLASS(TqxEditFrame, TPersistent)
 public:
  // Control is Owner when that is a windowed control, else nil.
  explicit TqxEditFrame(TComponent* Owner);

  void Assign(TPersistent* Source) override;
  // Text offsets inside the frame for the focused or unfocused sides and
  // style; the unfocused offsets are added in both states.
  virtual void GetFrameTextPosition(Integer& Left, Integer& Indent, bool Focused);

  // Copies from another frame. Without SkipOptimize, a source that leaves
  // this frame disabled copies only Enabled and Transparent.
  void AssignAll(TPersistent* Source, bool SkipOptimize);
  bool IsFrameEffective();
  static bool IsSingleBorderStyle(TqxEditFocusStyle Style);
  // The edit's formatting rectangle under the focus style and sides.
  void GetEditRectForFrame(TRect& Loc);
  // The control's height from its font (on a screen DC) and border.
  void AdjustHeight();
  void RefreshControl();
  // Repaints what lies under a transparent edit's text.
  void RefreshTransparentText(bool InvalidateBorders, bool UseEditRect, bool Exiting);
  // Draws the frame in the non-client area; True when the frame is not
  // effective (the caller paints the window's own border then).
  bool NCPaint(bool Focused, bool AlwaysTransparent, HDC DC);
  static TqxEditFrame* Get(TObject* Control);

  // ---- Published ----
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  TqxEditFrameEnabledSet FocusBorders() const { return FFocusBorders; }
  void SetFocusBorders(TqxEditFrameEnabledSet Value);
  TqxEditFrameEnabledSet NonFocusBorders() const { return FNonFocusBorders; }
  void SetNonFocusBorders(TqxEditFrameEnabledSet Value);
  TqxEditFocusStyle NonFocusStyle() const { return FNonFocusStyle; }
  void SetNonFocusStyle(TqxEditFocusStyle Value);
  TqxEditFocusStyle FocusStyle() const { return FFocusStyle; }
  void SetFocusStyle(TqxEditFocusStyle Value) { FFocusStyle = Value; }
  Integer NonFocusTextOffsetX() const { return FNonFocusTextOffsetX; }
  void SetNonFocusTextOffsetX(Integer Value) { FNonFocusTextOffsetX = Value; }
  Integer NonFocusTextOffsetY() const { return FNonFocusTextOffsetY; }
  void SetNonFocusTextOffsetY(Integer Value) { FNonFocusTextOffsetY = Value; }
  bool MouseEnterSameAsFocus() const { return FMouseEnterSameAsFocus; }
  void SetMouseEnterSameAsFocus(bool Value) { FMouseEnterSameAsFocus = Value; }
  Integer AutoSizeHeightAdjust() const { return FAutoSizeHeightAdjust; }
  void SetAutoSizeHeightAdjust(Integer Value) { FAutoSizeHeightAdjust = Value; }
  // clNone: the colour is not set.
  TColor NonFocusTransparentFontColor() const { return FNonFocusTransparentFontColor; }
  void SetNonFocusTransparentFontColor(TColor Value) { FNonFocusTransparentFontColor = Value; }
  TColor NonFocusColor() const { return FNonFocusColor; }
  void SetNonFocusColor(TColor Value) { FNonFocusColor = Value; }
  TColor NonFocusFontColor() const { return FNonFocusFontColor; }
  void SetNonFocusFontColor(TColor Value) { FNonFocusFontColor = Value; }
  // ---- Public ----
  bool TransparentClearsBackground() const { return FTransparentClearsBackground; }
  void SetTransparentClearsBackground(bool Value) { FTransparentClearsBackground = Value; }

  TWinControl* Control = nullptr;  // not owned
  // The control's next window is created with WS_EX_TRANSPARENT.
  bool CreateTransparent = false;

 private:
  void RecreateForTransparency();

  bool FEnabled = false;
  TqxEditFrameEnabledSet FNonFocusBorders{TqxEditFrameEnabledType::efBottomBorder};
  TqxEditFrameEnabledSet FFocusBorders = qxAllFrameBorders;
  TqxEditFocusStyle FFocusStyle = TqxEditFocusStyle::efsFrameBox;
  TqxEditFocusStyle FNonFocusStyle = TqxEditFocusStyle::efsFrameBox;
  Integer FNonFocusTextOffsetX = 0;
  Integer FNonFocusTextOffsetY = 0;
  bool FTransparent = false;
  bool FTransparentClearsBackground = false;
  bool FMouseEnterSameAsFocus = false;
  Integer FAutoSizeHeightAdjust = 0;
  TColor FNonFocusTransparentFontColor = clNone;
  TColor FNonFocusColor = clNone;
  TColor FNonFocusFontColor = clNone;
};

class TqxButtonEffects : public TPersistent {
  DECLARE_CLASS(TqxButtonEffects, TPersistent)
 public:
  TqxButtonEffects(TComponent* Owner, TControl* AButton);

  void Assign(TPersistent* Source) override;
  // Re-lays out the owning edit; each compound edit's own effects class
  // does that, here it does nothing.
  virtual void Refresh() {}
  static TqxButtonEffects* Get(TObject* Control);

  // ---- Published ----
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);

  TComponent* Control = nullptr;  // the owning control, not owned
  TControl* Button = nullptr;     // the embedded button, not owned; may be nil

 protected:
  bool FTransparent = false;
  bool FFlat = false;
};

// Draws the frame on the edit's client area (nothing for a nil canvas).
void qxDrawEditFrame(TWinControl* Edit, TqxEditFrame* Frame, TCanvas* Canvas, bool Focused);
// The mouse entering (Entering) or leaving an edit with a frame: Handler
// (the edit's OnMouseEnter or OnMouseLeave) runs first and, when it fails,
// ends the step. An unfocused edit whose effective frame shows the focused
// style under the mouse then draws the frame on Canvas (nil: nothing drawn)
// in that style, or, leaving, in the unfocused one and re-creates its window
// (transparent again for a transparent frame). True when the step is over;
// false when the edit's own hot tracking follows.
bool qxEditFrameMouseOver(TWinControl* Edit, TqxEditFrame* Frame, TCanvas* Canvas, bool Focused,
                          const TNotifyEvent& Handler, bool Entering);
// The cursor is over the client area of the control's window: a leave that
// a child (the embedded button) caused.
bool qxCursorInClient(TWinControl* Control);
// The same on a window DC over the whole control; nothing without sides.
void qxDrawEditFrameNonClient(TWinControl* Control, TqxEditFrame* Frame, HDC DC, bool Focused);
// The control's parent has a window with WS_EX_TRANSPARENT.
bool qxIsParentTransparent(TControl* Control);
// Invalidates the control's area in its parent, and on up through every
// transparent parent.
void qxInvalidateOnParents(TControl* Control, bool Erase);
void qxInvalidateTransparentControl(TControl* Control, bool Exiting);
// The published "AutoSize", False when absent.
bool qxGetAutoSizeProp(TControl* Control);
// Writes a published Boolean when the control has it.
void qxSetBoolPropByName(TObject* Control, StringView Name, bool Value);
