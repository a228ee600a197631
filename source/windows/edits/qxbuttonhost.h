// The embedded drop-down button of the library's button edits: the host
// window that carries it, the effects object behind ButtonEffects and the
// button itself, written once over a small interface every button edit
// implements (IqxButtonEdit).
//
// What the edits rely on:
// - TBtnWinControl must be made with its edit as owner; any other owner
//   raises the platform's invalid-cast error. Its background erase lets a
//   flat or transparent button show the edit's parent beneath it and asks
//   the edit's SkipUpdate guard while the parent repaints under it; an edit
//   without themed hot tracking (the date/time picker) skips that first step.
// - TqxComboButtonEffects.Refresh reloads the edit's button glyph
//   (qxUpdateButtonGlyph with the edit's style, effects and button).
// - TqxEditComboButton asks its edit (two parents up: button, host, edit)
//   whether it is focused, hot, dropped down, flat or transparent, and lets
//   the edit's DrawButtonFace paint the face; without one (a button not yet
//   placed in its host) it paints as a plain combo button.
// - The edit's button width is max(system vertical scroll-bar width, 15) for
//   ButtonWidth 0; the host starts max(scroll-bar width + 4, 17) wide.
#pragma once

#include "platform/ui/Controls.h"
#include "source/windows/foundation/qxcombobutton.h"
#include "source/windows/foundation/qxframe.h"

namespace qxedits {

// What the host, the effects object and the button need to know of their
// edit, answered at one moment.
struct TqxButtonEditState {
  bool Focused = false;
  // The mouse is over the edit.
  bool MouseInControl = false;
  bool DroppedDown = false;
  bool UseThemedHotTrack = false;
  // False for the edits whose host has no themed hot-track erase step.
  bool HostHotTrackErase = true;
  bool TransparentEffective = false;
  TqxButtonEffects* Effects = nullptr;
  TqxEditFrame* Frame = nullptr;
  TqxComboButtonStyle Style = TqxComboButtonStyle::cbsDownArrow;
  // The embedded button; nil while the edit is made or taken down.
  TqxComboButton* Button = nullptr;
};

// The side every button edit adds to its edit base: its state in one
// answer, the face painting its button asks of it, and the two flags the
// host and the button keep on it.
class IqxButtonEdit {
 public:
  virtual ~IqxButtonEdit() = default;
  virtual TqxButtonEditState ButtonEditState() = 0;
  // The edit's DrawButtonFace (which descendants may replace).
  virtual void ButtonEditDrawFace(TCanvas* Canvas, const TRect& R, TButtonState State, TControlState ControlState,
                                  bool& DoDefault) = 0;
  // The edit window this side belongs to.
  TWinControl* ButtonEditControl();

 private:
  friend class TBtnWinControl;
  friend class TqxEditComboButton;

  // Set while the edit's parent repaints under the button: the host and the
  // button skip their own painting meanwhile.
  bool SkipUpdate = false;
  // Whether the mouse was over the button when it last painted.
  bool MouseInButtonControl = false;
};

// The edit behind a control that is an edit of this kind; nil otherwise.
IqxButtonEdit* qxButtonEditOf(TComponent* Component);

// The state of a button edit that keeps it under the shared names
// (FFocused, FMouseInControl, FButtonEffects, FFrame, FButtonStyle,
// FButton) and answers GetDroppedDown, UseThemedButtonHotTrack and
// isTransparentEffective: the lookup combo, the dot-dot edit and the date
// picker, each of which makes it a friend.
template <class TEdit>
TqxButtonEditState qxButtonEditStateOf(TEdit& Edit) {
  return {.Focused = Edit.FFocused,
          .MouseInControl = Edit.FMouseInControl,
          .DroppedDown = Edit.GetDroppedDown(),
          .UseThemedHotTrack = Edit.UseThemedButtonHotTrack(),
          .TransparentEffective = Edit.isTransparentEffective(),
          .Effects = Edit.FButtonEffects,
          .Frame = Edit.FFrame,
          .Style = Edit.FButtonStyle,
          .Button = Edit.FButton};
}

class TBtnWinControl : public TWinControl {
  DECLARE_CLASS(TBtnWinControl, TWinControl)
  DECLARE_MESSAGE_MAP
 public:
  // Raises EInvalidCast unless AOwner is a button edit.
  explicit TBtnWinControl(TComponent* AOwner);
  // The edit it was made for.
  IqxButtonEdit* EditControl() const { return FEditControl; }

 private:
  IqxButtonEdit* FEditControl;

  void WMEraseBkgnd(TMessage& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
};

class TqxComboButtonEffects : public TqxButtonEffects {
  DECLARE_CLASS(TqxComboButtonEffects, TqxButtonEffects)
 public:
  TqxComboButtonEffects(TComponent* Owner, TControl* AButton) : TqxButtonEffects(Owner, AButton) {}
  void Refresh() override;
};

class TqxEditComboButton : public TqxComboButton {
  DECLARE_CLASS(TqxEditComboButton, TqxComboButton)
 public:
  explicit TqxEditComboButton(TComponent* AOwner) : TqxComboButton(AOwner) {}

  bool UseThemedHotTrack() override;
  bool UseThemedButtonFace() override;
  bool OwnerMouseInControl() override;
  bool OwnerDroppedDown() override;

  // The edit two parents up; nil before the button sits in its host.
  IqxButtonEdit* Edit() const;

 protected:
  void Paint() override;
};

// An edit's button host: owned by the edit (a button edit, else
// EInvalidCast), replicated into paint copies, max(scroll-bar width + 4, 17)
// by 17, shown, a child of the edit.
TBtnWinControl* qxMakeButtonHost(TWinControl* Edit);
// Seats the button in its host: replicated, the host's height, the default
// button width, clicking OnClick.
void qxSeatButton(TControl* Button, TWinControl* Host, TNotifyEvent OnClick);
// max(system vertical scroll-bar width, 15).
Integer qxDefaultButtonWidth();
// max(system vertical scroll-bar width + 4, 17).
Integer qxDefaultHostWidth();
// Places the host at the edit's right edge (left when reading right to
// left) and the button inside it; the edit then sets its text rectangle.
void qxLayoutButton(TWinControl* Edit, TWinControl* Host, TControl* Button, TqxEditFrame* Frame);
// With flat or transparent effects the parent repaints under the host;
// the button repaints in every case.
void qxRefreshButtonArea(TWinControl* Edit, TWinControl* Host, TControl* Button, TqxButtonEffects* Effects);
// The shared face: nothing for cbsCustom (DoDefault stays True); the combo
// arrow for cbsDownArrow; a button edge with dots for cbsEllipsis.
void qxDrawEditButtonFace(IqxButtonEdit* Edit, TCanvas* Canvas, const TRect& R, TButtonState State,
                          TControlState ControlState, bool& DoDefault);
// "QXDROPDOWN" into the button's glyph for cbsDownArrow under flat or
// transparent effects; nothing otherwise (a loaded glyph stays), nor
// without a button.
void qxUpdateButtonGlyph(const TqxButtonEditState& State);

}  // namespace qxedits
