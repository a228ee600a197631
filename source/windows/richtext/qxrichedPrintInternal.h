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

// A header's or footer's default drawing in Box (printer pixels): the
// three texts with their tops at Box's top (a header) or one text height
// above its bottom (a footer), the left one at the left edge, the right
// one ending at the right edge, the centre one centred between the edges
// (not on the paper); with Separator a line 6 twips wide (at DpiX) across
// the box 28 twips (at DpiY) below a header's texts or above a footer's.
void DrawHeaderFooterTexts(TCanvas* Canvas, const TRect& Box, bool Header, const String& LeftText,
                           const String& CenterText, const String& RightText, bool Separator, Integer DpiX,
                           Integer DpiY);

}  // namespace qxrichtext
