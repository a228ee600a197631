// TqxTrackIcon: a small bitmap marker the user drags sideways (the rich
// text ruler's indent and tab markers).
//
// What the marker promises:
// - BitmapName loads the program's bitmap resource of that name and sizes
//   the control to it (an unknown name raises the resource error; the name
//   stays set); an empty name keeps the picture it has.
// - Paint draws the bitmap at (0, 0), the colour of its pixel at (0, the
//   control's height - 1) transparent.
// - A left press drags the marker modally: the parent form's window holds
//   the capture, the marker's Left follows the mouse from the first move
//   away from the press point, kept at or above MinValue and at or below
//   MaxValue (0: no limit on that side); the moves are consumed, every
//   other message goes its normal way. The release fires OnEndDrag when the
//   marker was dragged (a press without a move fires nothing) and goes on
//   to its window. A quit message ends the drag and is posted again; the
//   capture is released on every way out, an exception included.
#pragma once

#include "platform/core/Events.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Controls.h"

class TqxTrackIcon : public TGraphicControl {
  DECLARE_CLASS(TqxTrackIcon, TGraphicControl)
 public:
  explicit TqxTrackIcon(TComponent* AOwner);
  ~TqxTrackIcon() override;

  TBitmap* TrackBmp() const { return FTrackBmp; }
  const String& BitmapName() const { return FBitmapName; }
  void SetBitmapName(const String& Value);
  Integer MinValue() const { return FMinValue; }
  void SetMinValue(Integer Value) { FMinValue = Value; }
  Integer MaxValue() const { return FMaxValue; }
  void SetMaxValue(Integer Value) { FMaxValue = Value; }

  TNotifyEvent OnEndDrag;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

 private:
  // The modal drag from the press point (X0, Y0) in the marker's
  // coordinates; answers whether the marker was dragged.
  bool TrackDrag(Integer X0, Integer Y0);
  Integer LimitedLeft(Integer Value) const;

  TBitmap* FTrackBmp = nullptr;
  String FBitmapName;
  Integer FMinValue = 0, FMaxValue = 0;
};
