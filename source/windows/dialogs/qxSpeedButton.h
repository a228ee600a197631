// TqxSpeedButton: a windowless push button that draws one glyph from an
// image list and, when asked, its caption; flat or raised, themed or
// classic. The navigator's buttons are built on it.
//
// What the button promises:
// - It is made 25 x 25. A double click arrives as a single click (no
//   double-click style), so fast repeated clicks each click.
// - Every setter stores the value and repaints only when it changed.
//   Transparent removes the opaque style (false adds it).
// - An image list holds, per button, NumGlyphs consecutive images: normal,
//   disabled, pressed and hot. Disabled with NumGlyphs > 1 shows
//   ImageIndex + 1; else pressed (left button down on the button with the
//   pointer inside) with NumGlyphs > 2 shows + 2; else hot with
//   NumGlyphs > 3 shows + 3; otherwise ImageIndex itself.
// - Face: with the theme on for the button and a parent that is not
//   transparent, the parent's background, then a toolbar button (Flat) or a
//   push button in the disabled, pressed, hot or normal state. With the
//   theme on and a transparent parent, no face at all. Classic: a flat
//   button draws a one-pixel edge only under the pointer while enabled (or
//   while designing), sunken while pressed, and moves its content 1 pixel
//   when pressed; a raised one draws a push-button frame and moves it 2.
// - Margin -1 centres glyph and caption; otherwise both start Margin pixels
//   from the top left. The glyph sits one pixel lower, and one more to the
//   right when its width is odd. A glyph and a shown caption stack around
//   the centre, Spacing apart.
// - A disabled button's caption is embossed in DisabledTextColors: the
//   highlight one pixel right and down, then the shade in place.
// - An action whose action list shares the button's image list gives the
//   button its image index when that index lies within the list.
// - Interface queries answer from the class itself and count no
//   references (add-reference answers 1, release 0).
#pragma once

#include "platform/core/OleStream.h"
#include "platform/core/Persistent.h"
#include "platform/graphics/Colors.h"
#include "platform/ui/Controls.h"

class TCustomImageList;
class TqxSpeedButton;

// The two colours of a disabled button's embossed caption.
class TqxDisabledTextColors : public TPersistent {
  DECLARE_CLASS(TqxDisabledTextColors, TPersistent)
 public:
  explicit TqxDisabledTextColors(TqxSpeedButton* AOwner);

  void Assign(TPersistent* Source) override;

  // ---- Published ----
  // 8421504 (mid grey).
  TColor ShadeColor() const { return FShadeColor; }
  void SetShadeColor(TColor Value);
  // The system button-highlight colour.
  TColor HighlightColor() const { return FHighlightColor; }
  void SetHighlightColor(TColor Value);

 private:
  TqxSpeedButton* FOwner;
  TColor FShadeColor = static_cast<TColor>(8421504);
  TColor FHighlightColor = clBtnHighlight;
};

class TqxSpeedButton : public TGraphicControl {
  DECLARE_CLASS(TqxSpeedButton, TGraphicControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TqxSpeedButton(TComponent* AOwner);
  ~TqxSpeedButton() override;

  // ---- Published ----
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  // -1: no glyph. Read and written through the two accessors below, which
  // a descendant may take over.
  Integer ImageIndex() { return GetImageIndex(); }
  virtual Integer GetImageIndex();
  virtual void SetImageIndex(Integer Value);
  // Not owned; forgotten when it is freed.
  TCustomImageList* ImageList() const { return FImageList; }
  void SetImageList(TCustomImageList* Value);
  Integer Margin() const { return FMargin; }
  void SetMargin(Integer Value);
  Integer NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(Integer Value);
  bool ShowText() const { return FShowText; }
  void SetShowText(bool Value);
  Integer Spacing() const { return FSpacing; }
  void SetSpacing(Integer Value);
  TqxDisabledTextColors* DisabledTextColors() const { return FDisabledTextColors; }
  void SetDisabledTextColors(TqxDisabledTextColors* Value);  // copies Value

  // The pointer is over the button.
  bool MouseInControl() const { return FMouseInControl; }

  // S_OK and the interface when this class implements iid (IUnknown always);
  // E_NOINTERFACE and nil otherwise; E_POINTER for a nil Object.
  HRESULT QueryInterface(const IID& iid, void** Object);
  Cardinal _AddRef() { return 1; }
  Cardinal _Release() { return 0; }

 protected:
  // The interface of this object for iid, or nil; this class has IUnknown.
  virtual void* GetInterface(const IID& iid);

  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void ActionChange(TObject* Sender, bool CheckDefaults) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);

  bool FTransparent = false;
  bool FFlat = false;
  Integer FImageIndex = -1;
  TCustomImageList* FImageList = nullptr;
  Integer FMargin = -1;
  Integer FNumGlyphs = 1;
  bool FShowText = false;
  Integer FSpacing = 4;
  TqxDisabledTextColors* FDisabledTextColors = nullptr;
  bool FMouseInControl = false;
};
