// Buttons with glyphs: TSpeedButton, a windowless tool button that can stay
// down alone or as one of a group, and TBitBtn, a push button with a glyph
// and stock kinds (OK, Cancel, Help...).
//
// A glyph is one bitmap holding NumGlyphs images side by side: up,
// disabled, down (pressed) and down (stays down). Missing images fall back
// to the up image; a missing disabled image is derived from the up image
// (an embossed grey shape). The glyph's bottom-left pixel is its
// transparent colour.
#pragma once

#include "platform/ui/StdButtons.h"

enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
DECLARE_ENUM_INFO(TButtonLayout)
enum class TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
DECLARE_ENUM_INFO(TButtonState)
enum class TButtonStyle { bsAutoDetect, bsWin31, bsNew };
DECLARE_ENUM_INFO(TButtonStyle)
enum class TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
DECLARE_ENUM_INFO(TBitBtnKind)
using TNumGlyphs = Integer;  // 1 to 4

namespace ui {
class TButtonGlyph;
}

// ---- TSpeedButton -------------------------------------------------------------

// A graphic control: it has no window and never takes the focus. The left
// button presses it; it looks pressed only while the pointer stays inside,
// and releasing inside clicks it. With a GroupIndex it stays down after a
// click; pressing one button of a group releases the others of the same
// parent (CM_BUTTONPRESSED); AllowAllUp lets the last one come up again.
//
// State is worked out again in every Paint from Enabled, Down and the
// pointer, so a descendant's Paint reads what is drawn.
class TSpeedButton : public TGraphicControl {
  DECLARE_CLASS(TSpeedButton, TGraphicControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TSpeedButton(TComponent* AOwner);
  ~TSpeedButton() override;

  // The glyph bitmap. Its OnChange is the button's (a descendant may chain
  // it); a change repaints and, when the width is a whole multiple (1 to 4)
  // of the height, sets NumGlyphs to it.
  TBitmap* Glyph() const;
  void SetGlyph(TBitmap* Value);  // copies Value
  TNumGlyphs NumGlyphs() const;
  void SetNumGlyphs(TNumGlyphs Value);  // outside 1..4 becomes 1
  bool Flat() const { return flat_; }
  void SetFlat(bool Value);
  // Only a button with a GroupIndex can be down.
  bool Down() const { return down_; }
  void SetDown(bool Value);
  Integer GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(Integer Value);
  bool AllowAllUp() const { return allowAllUp_; }
  void SetAllowAllUp(bool Value);
  TButtonLayout Layout() const { return layout_; }
  void SetLayout(TButtonLayout Value);
  // -1: centred. Margin is the room between the edge and the glyph;
  // Spacing the room between glyph and caption (-1: share the room equally).
  Integer Margin() const { return margin_; }
  void SetMargin(Integer Value);
  Integer Spacing() const { return spacing_; }
  void SetSpacing(Integer Value);
  // A transparent flat button lets its parent show through where it draws
  // no edge.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool Value);

  // What the button shows: bsUp, bsDisabled, bsDown (pressed, or held with
  // the pointer inside) or bsExclusive (staying down).
  TButtonState State() const { return state_; }
  // The pointer is over the button.
  bool MouseInControl() const { return mouseInControl_; }
  // The left button was pressed on this button and is still held.
  bool Dragging() const { return dragging_; }

  void Click() override;
  void Loaded() override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  // Works out MouseInControl from the pointer's position (after a change
  // made without a mouse message: Enabled, Flat, a click's handler).
  void UpdateTracking();
  // Tells the other buttons of the group that this one is down.
  void UpdateExclusive();
  virtual void GlyphChanged(TObject* Sender);

  void CMButtonPressed(TMessage& Message);
  void CMDialogChar(TCMDialogChar& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMTextChanged(TMessage& Message);
  void CMSysColorChange(TMessage& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void WMLButtonDblClk(TWMMouse& Message);

  ui::TButtonGlyph* glyph_ = nullptr;
  TButtonState state_ = TButtonState::bsUp;
  bool mouseInControl_ = false;
  bool dragging_ = false;
  bool down_ = false;
  bool flat_ = false;
  bool allowAllUp_ = false;
  bool transparent_ = true;
  Integer groupIndex_ = 0;
  TButtonLayout layout_ = TButtonLayout::blGlyphLeft;
  Integer margin_ = -1;
  Integer spacing_ = 4;
};

// ---- TBitBtn --------------------------------------------------------------------

// A push button (the standard button window, drawn by the control) with a
// glyph beside its caption. A Kind other than bkCustom sets the caption, the
// modal result, Default (bkOK, bkYes), Cancel (bkCancel, bkNo) and a stock
// glyph; changing any of them afterwards makes the kind bkCustom again. A
// bkClose button closes its form instead of firing OnClick.
class TBitBtn : public TButton {
  DECLARE_CLASS(TBitBtn, TButton)
  DECLARE_MESSAGE_MAP
 public:
  explicit TBitBtn(TComponent* AOwner);
  ~TBitBtn() override;
  void Click() override;

  TBitmap* Glyph() const;
  void SetGlyph(TBitmap* Value);  // copies Value
  TNumGlyphs NumGlyphs() const;
  void SetNumGlyphs(TNumGlyphs Value);
  TBitBtnKind Kind();
  void SetKind(TBitBtnKind Value);
  TButtonLayout Layout() const { return layout_; }
  void SetLayout(TButtonLayout Value);
  Integer Margin() const { return margin_; }
  void SetMargin(Integer Value);
  Integer Spacing() const { return spacing_; }
  void SetSpacing(Integer Value);
  TButtonStyle Style() const { return style_; }
  void SetStyle(TButtonStyle Value);

 protected:
  void CreateParams(TCreateParams& Params) override;
  // Keeps the owner-drawn style; the default frame is drawn by DrawItem.
  void SetButtonStyle(bool ADefault) override;
  virtual void DrawItem(const DRAWITEMSTRUCT& DrawItemStruct);
  void CNDrawItem(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);
  void GlyphChanged(TObject* Sender);

  ui::TButtonGlyph* glyph_ = nullptr;
  TBitBtnKind kind_ = TBitBtnKind::bkCustom;
  TButtonLayout layout_ = TButtonLayout::blGlyphLeft;
  Integer margin_ = -1;
  Integer spacing_ = 4;
  TButtonStyle style_ = TButtonStyle::bsAutoDetect;
  bool modifiedGlyph_ = false;
  bool settingKind_ = false;
};
