// Internal to gridlib/editors: helpers the source files of the drop-down unit
// share (colour channels, the canvas on a window DC, the theme flags).
#pragma once

#include "gridlib/editors/VynDropDown.h"

namespace grideditors {

// The red, green and blue of a colour (system colours resolved first when
// Resolve).
struct TRgb {
  Integer R = 0, G = 0, B = 0;
};
TRgb SplitRgb(TColor Color, bool Resolve);
// Channels clamped to 0..255.
TColor JoinRgb(Integer R, Integer G, Integer B);
// P lies in R (right and bottom excluded).
inline bool Contains(const TRect& R, TPoint P) {
  return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}
// The platform's Round (halves to even) of a finite value, saturating.
Integer RoundHalfEven(double X);

// A canvas on a window's whole-window DC (GetWindowDC), released with the
// object on every path.
class TWindowDCCanvas {
 public:
  explicit TWindowDCCanvas(HWND Wnd);
  ~TWindowDCCanvas();
  TWindowDCCanvas(const TWindowDCCanvas&) = delete;
  TWindowDCCanvas& operator=(const TWindowDCCanvas&) = delete;
  TCanvas* Canvas() { return canvas_; }
  bool Valid() const { return dc_ != nullptr; }

 private:
  HWND wnd_;
  HDC dc_;
  TCanvas* canvas_;
};

// The theme state of a button: 4 disabled, 3 pressed, 2 hot, 1 normal.
Integer ButtonThemeState(bool Enabled, bool Pressed, bool Hot);
// Whether the first theme loader's visual styles are in force now.
bool ThemedLook(bool IsWinXP);
// The major file version of COMCTL32.DLL is above 5.
bool ComCtl6();
// Windows 5.1 or later by the version profile.
bool WindowsXPOrLater();
// The least height of an edit with a button: the font's text height plus a
// quarter of the smaller of it and the system font's.
Integer EditMinHeight(TFont* Font);

// The style presets (VynDropDownStyles.cpp).
void ApplyDropDownStyle(TVynCustomDropDown* DropDown, THeaderAppearance* Header, TFooterAppearance* Footer,
                        TVynButtonAppearance* Buttons, TZUVStyle Style, TColor& Color, TColor& ColorTo,
                        TColor& BorderColor);
void ApplySelectionPreset(TSelectionColorStyle Style, TColor& Color, TColor& ColorTo);
// DrawSelectionBackground's border set for a named selection style.
void DrawSelectionPreset(TCanvas* Canvas, TSelectionColorStyle Style, TColor Color, TColor ColorTo, TColor CornerColor,
                         const TRect& R, Integer Sides);
void ApplyItemAppearancePreset(TItemAppearance* Appearance, TSelectionColorStyle Style);
void ApplyItemAppearanceStyle(TItemAppearance* Appearance, TZUVStyle Style);

// Registers the unit's classes with the type information (GridEditorUnits.cpp).
void RegisterDropDownClasses();
// The multi-column and the detail pickers (VynListPickersRegister.cpp).
void RegisterListPickerClasses();
// The image and colour pickers' classes (VynPickerRegister.cpp).
void RegisterImageAndColorPickers();
// The memo and track-bar pickers' classes (VynMemoTrackBarRegister.cpp).
void RegisterMemoAndTrackBarClasses();

}  // namespace grideditors
