// Drawing, window, keyboard and system routines shared by the data-aware
// grid, edits and pickers: cell text, button faces, the focus frame and the
// themed push button drawn on a canvas; window-style and owner look-ups;
// posting keys and mouse releases; theme and version tests; small integer
// routines. Everything draws through the canvas's DC with the platform's GDI
// and theme calls.
//
// Versions: the answers come from the platform's system profile, read at
// each call. The default profile is Windows 5.1 (XP) with comctl32 6.0, for
// which qxIsVistaOrLater and qxIsComCtl582OrLater both answer False; tests
// switch the profile with TSystemProfileGuard.
#pragma once

#include "platform/core/System.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"

class TCanvas;
class TComponent;
class TCustomForm;

// ---- Drawing ------------------------------------------------------------------------------

// Flags of qxDrawCellText.
constexpr Integer qxdtShowPrefix = 0x01;    // "&" marks a prefix (no DT_NOPREFIX)
constexpr Integer qxdtEndEllipsis = 0x02;   // one line, cut with an ellipsis
constexpr Integer qxdtWordWrap = 0x04;      // break between words
constexpr Integer qxdtKeepBackground = 0x10;  // the cell is not filled first
constexpr Integer qxdtVCenter = 0x20;       // one line, centred vertically

// Fills Rect with the canvas brush (unless qxdtKeepBackground) and draws
// Text with the canvas font, transparently, into the text rectangle: from
// (LeftMargin, TopMargin) to (width, height - 1) of the cell for Alignment 0
// (left) and 2 (centre; the left edge is 2 when LeftMargin is above 3, else
// 0), to (width - 2, height - 1) for 1 (right). Word wrap is dropped when the
// rectangle holds only one line (qxFitsOneLine) or with qxdtEndEllipsis.
void qxDrawCellText(TCanvas* Canvas, const TRect& Rect, Integer LeftMargin, Integer TopMargin, const String& Text,
                    Integer Alignment, Integer Flags);
// True when Rect is at most one text line high: the height of a blank
// measured with DrawText(Format | DT_CALCRECT) (the font's line height)
// plus twice SM_CYBORDER plus 3 reaches its height.
bool qxFitsOneLine(HDC DC, const TRect& Rect, UINT Format);
// The face of an ellipsis button: unless NoEdge a raised edge (flat while
// bsDown outside a paint copy; filled unless NoFill), then three black dots
// of side max(1, (width + 1) div 8) on the middle row, one pixel up and left
// unless bsDown. PaintState is the control's state (csPaintCopy counts).
void qxDrawButtonEdge(TCanvas* Canvas, const TRect& Rect, TButtonState State, bool NoEdge, bool NoFill,
                      TControlState PaintState);
// The classic combo drop-down button: inactive when not enabled, pushed and
// flat when enabled, pressed and not painting a copy.
void qxDrawComboButton(TCanvas* Canvas, const TRect& Rect, bool Pressed, bool Enabled, TControlState PaintState);
// The themed push button (pressed, else hot, else normal) into Rect grown by
// 3 pixels on each side; nothing while themes are off.
void qxDrawThemedElement(bool Pressed, bool Hot, const TRect& Rect, TCanvas* Canvas);
// A highlight-coloured outline and, inside the same rectangle, a focus
// rectangle in the highlight colour (mirrored on a right-to-left canvas).
// The canvas keeps its brush style, pen colour and text colour.
void qxDrawFocusFrame(TCanvas* Canvas, const TRect& Rect);
Integer qxRectWidth(const TRect& Rect);
Integer qxRectHeight(const TRect& Rect);

// ---- Windows, keys and owners ------------------------------------------------------------

void qxClearClipChildren(TWinControl* Control);
// True when a windowed child with a visible window has its top-left corner
// outside the control's client rectangle; False for nil.
bool qxHasChildOutsideClient(TWinControl* Control);
// The designing state of the control's parent form, else of the control.
bool qxIsDesigning(TControl* Control);
// The first TCustomForm on the owner chain, starting with Component itself;
// nil when none. (No frame class exists here, so both answer the same.)
TCustomForm* qxOwnerForm(TComponent* Component);
TCustomForm* qxOwnerFormOrFrame(TComponent* Component);
// Posts WM_KEYDOWN and WM_KEYUP of Key (lParam 1) to Wnd while ExtraKey and
// Key read as held (0x81), then puts the keyboard state back: the posted
// keys carry the faked state, the caller's table is as before.
void qxPostKeyWithShift(HWND Wnd, Word Key, Word ExtraKey);
// WM_LBUTTONUP (0, 0) to the active form when the left button is down on it,
// else to its first windowed child on which it is down; nothing otherwise.
void qxPostLButtonUp();
// Backspace, space, delete, 48..111 and everything above 145.
bool qxIsTypingKey(Word Key);
void qxGetWorkArea(TRect& Rect);

// ---- Themes and versions ------------------------------------------------------------------

// The platform's themes-enabled state, False when the first of Control, its
// parent and its grandparent that publishes "DisableThemes" has it set.
bool qxThemesActive(TControl* Control);
// Major version above 5, or 5 with kernel32 exporting GetLocaleInfoEx.
bool qxIsVistaOrLater();
// False unless qxIsVistaOrLater; then comctl32's file version is 5.82 or later.
bool qxIsComCtl582OrLater();
// True when comctl32's file version is 4.71 or later (the default profile's 6.0).
bool qxIsComCtl471OrLater();

// ---- Integers -------------------------------------------------------------------------------

Integer qxMin(Integer A, Integer B);
Integer qxMax(Integer A, Integer B);
// Below Low gives Low, above High gives High.
Integer qxClamp(Integer Value, Integer Low, Integer High);
// Value * PixelsPerInch div 96.
Integer qxScaleByPPI(Integer Value, Integer PixelsPerInch);
// Bit 7 of Value.
bool qxHighBit(Integer Value);
