// Internal to platform/ui: measuring and drawing text for the standard
// controls (a shared memory DC, character widths cached per font, colours
// asked of the parent window).
#pragma once

#include <unordered_map>

#include "platform/graphics/GdiText.h"
#include "platform/ui/Windows.h"
#include "platform/ui/common/ControlText.h"

class TControl;
class TControlCanvas;

namespace ui {

// Widths of characters in one font, measured once each.
class TCharWidths {
 public:
  void SetFont(HFONT font);
  HFONT Font() const { return font_; }
  Integer Height();       // tmHeight
  // The height of a row of Latin and Chinese text (GetFontLineHeight), at
  // least Height(): what a list's row takes when the font decides it.
  Integer LineHeight();
  Integer AveWidth();     // tmAveCharWidth
  // The advance of one UTF-16 unit; a surrogate pair is measured whole and
  // counted on its high unit (the low one is 0 wide).
  Integer Width(Char c, Char next = 0);
  Integer TextWidth(StringView s);

 private:
  void Metrics();
  HFONT font_ = nullptr;
  bool metrics_ = false;
  Integer height_ = 0, ave_ = 0, line_ = 0;
  std::unordered_map<Char, Integer> widths_;
};

// A DC for measuring (the screen's), with a font selected while alive.
class TMeasureDC {
 public:
  explicit TMeasureDC(HFONT font);
  ~TMeasureDC();
  TMeasureDC(const TMeasureDC&) = delete;
  TMeasureDC& operator=(const TMeasureDC&) = delete;
  HDC DC() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// Asks the parent window for the colours of a child (WM_CTLCOLOREDIT,
// WM_CTLCOLORSTATIC, WM_CTLCOLORLISTBOX) with the DC; the default procedure
// answers when there is no parent or it answers nothing.
HBRUSH ControlColors(HWND wnd, UINT msg, HDC dc);

// Readies a control's canvas for one owner-drawn item while alive: on the
// item's DC, with the control's font and colour, or the highlight colours
// for a selected item; the DC's own colours are set alike for callers that
// draw on it directly.
class TItemCanvas {
 public:
  TItemCanvas(TControlCanvas* canvas, TControl* control, HDC dc, bool selected);
  ~TItemCanvas();
  TItemCanvas(const TItemCanvas&) = delete;
  TItemCanvas& operator=(const TItemCanvas&) = delete;

 private:
  TControlCanvas* canvas_;
  HDC dc_;
  HGDIOBJ oldFont_;
};

// The window a child tells about itself: its parent; for a pop-up, the
// window it was made under (a drop-down calendar made under its date-time
// picker tells the picker, not the form that owns it); for a control taken
// out of its form (a drop-down), its framework parent's window.
HWND NotifyTarget(HWND wnd);
// Notifies the parent (WM_COMMAND with the control's id and a code).
void NotifyParent(HWND wnd, Word code);

}  // namespace ui
