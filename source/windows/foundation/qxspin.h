// The up/down pair of the spin edit and its two halves.
//
// TqxSpinButton is a small window holding two auto-repeating halves: the
// up half on top, the down half below, overlapping by one pixel; it is
// never narrower than 15 pixels (height 25: the up half is 12 high, the
// down half starts at 11 and is 14 high). OnUpClick and OnDownClick fire
// with the pair as Sender on every click and every repeat.
//
// Holding a half down clicks it 400 ms after the press and every 100 ms
// after that, but only while the pointer is over it; it clicks once more
// when released over it. A click that raises stops the repeat and the
// error goes on.
//
// The pair normally sits in a TqxDBSpinEdit and follows its button effects
// (flat, transparent), focus and repaint suppression. Placed anywhere else
// it behaves as inside an edit without button effects, that never
// suppresses painting and never has the focus.
#pragma once

#include "platform/core/Sets.h"
#include "source/windows/foundation/qxcombobutton.h"

class TTimer;
class TqxDBSpinEdit;

enum class TqxSpinButtonDirection : Byte { qxsdUp, qxsdDown };
DECLARE_ENUM_INFO(TqxSpinButtonDirection)
enum class TTimeBtnStateItem : Byte { tbFocusRect, tbAllowTimer };
using TTimeBtnState = TSet<TTimeBtnStateItem>;

// One half of a spin pair: the theme's spin arrow, or a classic button face.
class TqxSpinControlButton : public TqxComboButton {
  DECLARE_CLASS(TqxSpinControlButton, TqxComboButton)
 public:
  explicit TqxSpinControlButton(TComponent* AOwner) : TqxComboButton(AOwner) {}
  TqxSpinButtonDirection ScrollDirection() const { return FScrollDirection; }
  void SetScrollDirection(TqxSpinButtonDirection Value) { FScrollDirection = Value; }

 protected:
  void Paint() override;
  // The spin edit the pair of this half sits in; nil elsewhere.
  TqxDBSpinEdit* OwningEdit() const;
  TqxSpinButtonDirection FScrollDirection = TqxSpinButtonDirection::qxsdUp;
};

class TqxTimerSpeedButton : public TqxSpinControlButton {
  DECLARE_CLASS(TqxTimerSpeedButton, TqxSpinControlButton)
 public:
  explicit TqxTimerSpeedButton(TComponent* AOwner) : TqxSpinControlButton(AOwner) {}
  ~TqxTimerSpeedButton() override;

  TTimeBtnState TimeBtnState() const { return FTimeBtnState; }
  void SetTimeBtnState(TTimeBtnState Value) { FTimeBtnState = Value; }
  TTimer* RepeatTimer() const { return FRepeatTimer; }

  // The pointer is over this half (its own tracking, edges included).
  bool MouseInControl = false;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

 private:
  void TimerExpired(TObject* Sender);
  // Repaints the pair's area of the edit's parent at once, for a flat or
  // transparent pair that lets the parent show through.
  void RefreshSpinArea();
  TTimer* FRepeatTimer = nullptr;
  TTimeBtnState FTimeBtnState;
};

class TqxSpinButton : public TWinControl {
  DECLARE_CLASS(TqxSpinButton, TWinControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TqxSpinButton(TComponent* AOwner);

  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void Loaded() override;

  TqxTimerSpeedButton* UpButton() const { return FUpButton; }
  TqxTimerSpeedButton* DownButton() const { return FDownButton; }
  // nil loads the library's arrow ("qxSpinUp", "qxSpinDown") unless themes
  // draw the arrows for the pair's parent.
  TBitmap* UpGlyph() const { return FUpButton->Glyph(); }
  void SetUpGlyph(TBitmap* Value);
  TBitmap* DownGlyph() const { return FDownButton->Glyph(); }
  void SetDownGlyph(TBitmap* Value);
  // ---- Published ----
  bool Flat() const { return FUpButton->Flat(); }
  void SetFlat(bool Value);

  TNotifyEvent OnUpClick;
  TNotifyEvent OnDownClick;

  // The rectangle of the pair in its edit's parent, invalidated without
  // erasing and painted at once (a flat or transparent pair only).
  void RefreshSpinArea();
  TqxDBSpinEdit* OwningEdit() const;

 private:
  TqxTimerSpeedButton* CreateHalf(TqxSpinButtonDirection Direction);
  void SetHalfGlyph(TqxTimerSpeedButton* Half, TBitmap* Value, const String& ResourceName);
  void HalfClick(TObject* Sender);
  // W raised to at least 15; the halves share the height, overlapping by one.
  void FitHalves(Integer& W, Integer& H);
  void RefitToSize();
  void WMSize(TMessage& Message);
  void WMGetDlgCode(TMessage& Message);
  void WMEraseBkgnd(TMessage& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);

  TqxTimerSpeedButton* FUpButton = nullptr;
  TqxTimerSpeedButton* FDownButton = nullptr;
};
