// Internal to source/windows/richtext: what printing and the print preview
// share: the printer's page in pixels, the twips conversions and the
// drawing of a header's or footer's three texts and separator line.
#pragma once

#include "platform/graphics/Graphics.h"
#include "platform/ui/RichEdit.h"

class TqxCustomRichEdit;

namespace qxrichtext {

// The physical page of a printer DC in its pixels, with its resolutions and
// the printable area's offset from the paper's edge.
struct TPrinterPage {
  Integer DpiX = 1, DpiY = 1;
  Integer Width = 0, Height = 0;    // PHYSICALWIDTH / PHYSICALHEIGHT
  Integer OffsetX = 0, OffsetY = 0; // PHYSICALOFFSETX / PHYSICALOFFSETY
};
TPrinterPage ReadPrinterPage(HDC Dc);

// Truncating conversions between printer pixels and twips at one resolution.
inline Integer PixelsToTwips(Integer Pixels, Integer Dpi) {
  return static_cast<Integer>(static_cast<Int64>(Pixels) * 1440 / Dpi);
}
inline Integer TwipsToPixels(Integer Twips, Integer Dpi) {
  return static_cast<Integer>(static_cast<Int64>(Twips) * Dpi / 1440);
}

// The text length in the control's positions (a paragraph break is one).
Integer TextLength(TqxCustomRichEdit* Edit);
// Where the text prints, in twips: the control's PageRect (printer pixels
// at P's resolutions) when it is set, else GetPrinterRect.
TRect PrintArea(TqxCustomRichEdit* Edit, const TPrinterPage& P);

// EM_FORMATRANGE of one page from Range.chrg.cpMin, up to Range.chrg.cpMax
// (-1: the end), drawn when Draw. The control is handed whole paragraphs
// up to a limit Window characters ahead (grown while the page would take
// all of them), so a page costs about its own length rather than the rest
// of the text; the result is the one the whole rest gives. Window keeps
// the size learnt for the next page (start it at 0).
Integer FormatPageAhead(TqxCustomRichEdit* Edit, FORMATRANGE& Range, bool Draw, Integer& Window);

// The three texts of a header or footer with their tops at Top: the left
// one at Left, the right one ending at Right, the centre one centred between
// Left and Right (not on the paper).
void DrawThreeTexts(TCanvas* Canvas, Integer Left, Integer Right, Integer Top, const String& LeftText,
                    const String& CenterText, const String& RightText);
// The separator: a line 6 twips wide (at Dpi) from Left to Right at Y.
void DrawSeparator(TCanvas* Canvas, Integer Left, Integer Right, Integer Y, Integer Dpi);

}  // namespace qxrichtext
