// THTMLHintWindow: the hint window of the string grid's cell, sizing and
// scroll hints.
//
// A hint is wide-encoded when CellTextKind calls it so ("|\" first): it is
// decoded (an odd trailing byte is dropped, nothing past the end is read)
// and shown as one line, without prefix processing, in the hint font name;
// every other hint is markup drawn by DrawMarkup (no picture cache).
//
// ActivateHint measures the text within 1,008 pixels and sizes the window
// to it plus 8 (wide) or 16 (markup) pixels across and 4 down, keeps it on
// the monitor nearest its top-left corner (2 pixels inside the right and
// bottom edges, the size kept) and shows it topmost without activating it.
// CalcHintRect answers the measured text at (0, 0) without the extras.
// The window has no border (the paint draws a 3-D frame) and a drop shadow
// from version 5.1 on. A caption change repaints it.
#pragma once

#include "platform/ui/Forms.h"

// The unit-wide hint font name: the cell hint routine sets it to the grid's
// font name on each hint request, and wide-encoded hints are drawn in it.
// Empty: the hint window's own font.
const String& VynHintFontName();
void SetVynHintFontName(const String& Name);

class THTMLHintWindow : public THintWindow {
  DECLARE_CLASS(THTMLHintWindow, THintWindow)
  DECLARE_MESSAGE_MAP
 public:
  explicit THTMLHintWindow(TComponent* AOwner);
  TRect CalcHintRect(Integer MaxWidth, const String& AHint, void* AData) override;
  void ActivateHint(TRect Rect, const String& AHint) override;
  // The size of the text last shown, and its decoded form when wide.
  Integer TextWidth() const { return FTextWidth; }
  Integer TextHeight() const { return FTextHeight; }
  const WideString& WideCaption() const { return FWideCaption; }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;

 private:
  Integer FTextWidth = 0;
  Integer FTextHeight = 0;
  WideString FWideCaption;
  // The text's size within MaxWidth; Decoded receives a wide hint's text.
  TSize MeasureHint(const String& AHint, Integer MaxWidth, bool& Wide, WideString& Decoded);
  void CMTextChanged(TMessage& Message);
};
