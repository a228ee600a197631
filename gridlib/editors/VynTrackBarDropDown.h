// The track-bar picker (TVynTrackBarDropDown): a drop-down edit whose value
// is an integer Position, set with a track bar in the drop-down window, with
// Up and Down, or by dragging the mouse across the edit; the edit shows the
// position as a number.
//
// What it promises:
//  - The editor takes no typing by default (EditorEnabled off) and a click
//    on it opens the window; the edit type is etNumeric, the window has no
//    header or footer and always casts its shadow.
//  - Min, Max and Position go to the track bar and are read back from it,
//    so its clamping wins (Position within Min..Max; with Max below Min,
//    Position is Min). Frequency and PageSize go to it as they are.
//  - A move of the track bar (by the user or by a property) sets Position,
//    writes it into the edit as a decimal number and fires OnTrackChange.
//  - A text set on the edit becomes Position when it is an integer; any
//    other text (empty, a fraction, letters, out of range) leaves Position
//    as it was.
//  - While the editor is disabled, Up lowers Position by Frequency and Down
//    raises it, each only when the result stays within Min..Max (no step
//    with Alt, which opens or closes the window).
//  - Keys pressed in the open track bar move it once (its own line and
//    page sizes); Enter, Escape, F4 and keys with Alt go on to the edit.
//  - A drag on the edit (a mouse button pressed on it with the drop-down
//    enabled and the editor disabled, then moved) moves Position by
//    (x - last x) div PageSize at each move, truncating toward zero; the last x follows every move, so moves
//    shorter than PageSize are lost rather than added up. With PageSize 0
//    a drag moves nothing. No sum overflows: steps saturate.
#pragma once

#include "gridlib/editors/VynDropDown.h"

class TTrackBar;

class TVynTrackBarDropDown : public TVynPickerDropDown {
  DECLARE_CLASS(TVynTrackBarDropDown, TVynCustomDropDown)
  DECLARE_MESSAGE_MAP
 public:
  using TVynCustomDropDown::DropDownEnabled;
  using TVynCustomDropDown::DropDownForm;
  using TVynCustomDropDown::DropDownHeight;
  using TVynCustomDropDown::EditorEnabled;
  using TVynCustomDropDown::EditRect;
  using TVynCustomDropDown::ForceShadow;
  using TVynCustomDropDown::SetDropDownEnabled;
  using TVynCustomDropDown::SetDropDownHeight;
  using TVynCustomDropDown::SetEditorEnabled;
  explicit TVynTrackBarDropDown(TComponent* AOwner);
  ~TVynTrackBarDropDown() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  Integer Min() const { return FMin; }
  void SetMin(Integer Value);
  Integer Max() const { return FMax; }
  void SetMax(Integer Value);
  Integer Position() const { return FPosition; }
  void SetPosition(Integer Value);
  // Tick spacing and the step of Up and Down.
  Integer Frequency() const { return FFrequency; }
  void SetFrequency(Integer Value);
  // The track bar's page size and the drag's divisor.
  Integer PageSize() const { return FPageSize; }
  void SetPageSize(Integer Value);
  // Fired when the track bar moved.
  TNotifyEvent OnTrackChange;

  // The track bar in the drop-down window (nil at design time).
  TTrackBar* TrackBar() const { return FTrackBar; }
  bool MouseDragging() const { return FMouseDraging; }

 protected:
  void CreateDropDownForm() override;
  void BeforeDropDown() override;
  // The track bar's keys go on to the edit, Up and Down without Alt aside:
  // the track bar moves itself by them, the edit would step once more.
  void DropDownControlKeyDown(TObject* Sender, Word& Key, TShiftState Shift) override;
  void Change() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  // The framework's key handling, then the steps of Up and Down.
  void WMKeyDown(TWMKey& Message);
  // The track bar's OnChange.
  void TrackBarChanged(TObject* Sender);

 private:
  // Position moved by Delta, saturating at the integer range (the track
  // bar then clamps).
  void MovePosition(Int64 Delta);

  TTrackBar* FTrackBar = nullptr;
  Integer FMin = 0;
  Integer FFrequency = 1;
  Integer FPageSize = 2;
  Integer FMax = 10;
  Integer FPosition = 0;
  bool FMouseDraging = false;
  Integer FMouseX = 0;
};
