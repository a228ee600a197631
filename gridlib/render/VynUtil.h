// Text routines of the string grid library: searching, the exchange formats
// the grid's files, clipboard and filter share byte for byte, and number and
// date recognition. All are stateless; positions are 1-based, 0 means not
// found, and an empty search text finds nothing.
//
// Locale values (decimal, thousand, date and time separators, the short date
// format) come from FormatSettings() at every call, never cached.
//
// Formats defined here:
// - Cell file line-break codes: a text holding a CR is stored with CR as
//   character 9, LF as 8 and NUL as 1; a text without CR is stored as it is.
//   Decoding applies only when the text holds character 8, so a real tab in
//   a one-line text survives, while in a multi-line text tabs come back as
//   CR and character 1 as NUL (the file's format).
// - Wide-text encoding: "|\" then, per UTF-16 unit, its high byte and its
//   low byte as two characters. An odd last character is dropped when
//   decoding; "|\" alone decodes to empty text.
// - "HTML Format" clipboard document: a header with four 8-digit byte
//   offsets (more digits when an offset needs them, the header's real
//   length counted), counted in UTF-8 as StringToUtf8 writes the text (a
//   lone surrogate counts 3 bytes), then the document around the fragment.
// - Delimited text: quotes doubled; a multi-line cell either quoted with
//   CR LF as character 11 or written with "~" for line breaks.
// - The filter condition language of MatchCondition (below).
//
// Number and date rules:
// - Digits are the Unicode category Nd (fullwidth and other scripts too);
//   NormalizeNumberText writes each as the ASCII digit of the same value.
// - ParseDateMDY/ParseDateDMY add a century only to years 0..99 (0..25 become
//   20xx, 26..99 19xx); other years count as written. Malformed text gives 0;
//   fields that are no calendar date raise EConvertError, as do
//   IncDateParts for a day the target month lacks. Fields are range-checked
//   before they become calendar parts, so none wraps into a valid date.
// - ParseDateTimeText never raises; it answers false instead.
#pragma once

#include "platform/core/System.h"
#include "platform/graphics/Colors.h"
#include "platform/grids/Grids.h"

class TStrings;

// ---- Search and small functions ----

// Pos that also stores the result in Position.
Integer PosVar(StringView Sub, StringView S, Integer& Position);
// Position of Sub in S with S's ASCII letters upper-cased (Sub is taken as
// given: callers pass it in upper case).
Integer UpperPos(StringView Sub, StringView S);
// First occurrence of Ch; Position is written only when found.
Integer CharPosVar(Char Ch, StringView S, Integer& Position);
Integer FirstCharPos(Char Ch, StringView S);
Integer CharCount(Char Ch, StringView S);
// With Delimiter in S: the text before it, and S loses everything through
// the delimiter's first character. Without: empty text, S unchanged.
String CutAtDelimiter(String& S, StringView Delimiter);
// Every line of the list joined without separator (empty for no list).
String ConcatStrings(TStrings* List);
Integer MaxOf(Integer A, Integer B);
Integer MinOf(Integer A, Integer B);
// Equal limits leave the value as it is. Otherwise a positive Lower raises
// it, then a positive Upper lowers it (Upper wins when both apply); a limit
// of 0 or less is no limit.
Integer ClampToLimits(Integer Value, Integer Lower, Integer Upper);
// Left <= Col <= Right and Top <= Row <= Bottom.
bool CellInGridRect(const TGridRect& R, Integer Col, Integer Row);
// Every character of S becomes Ch; the length is kept.
void FillStringChar(String& S, Char Ch);
// S to the OEM code page, one character per byte (a character the code page
// lacks becomes "?"; NULs are kept), and back (units above 255 become "?").
void StringToOem(String& S);
void OemToString(String& S);
// 0 when either is empty or Sub is longer than S.
Integer WidePos(const WideString& Sub, const WideString& S);
// What typing or pasting Insert over an edit's selection leaves: S with
// Length units from Start (counted from 0, as selections are) replaced,
// both clamped to S.
String ReplacedSelection(StringView S, Integer Start, Integer Length, StringView Insert);

// ---- Line breaks and delimited text ----

String EncodeLineBreaks(StringView S);
// Decodes; with MultiLine off only the first line (CutFirstLine) is kept.
String DecodeLineBreaks(StringView S, bool MultiLine);
// With a CR in S: the text before it; S loses everything through the CR and
// one LF directly after it, and is then emptied unless KeepRest. Without a
// CR: the whole text, and S is emptied.
String CutFirstLine(String& S, bool KeepRest);
// 1 + the number of CRs with MultiLine, else 1.
Integer LineCount(StringView S, bool MultiLine);
String DoubleQuotes(StringView S);
// A doubled Ch becomes one, a single Ch is dropped (S unchanged without Ch).
String UndoubleChar(Char Ch, StringView S);
// These four rewrite their argument, as their callers use them.
// Every CR LF becomes character 11, then S is wrapped in double quotes.
void LinesToQuotedCell(String& S);
// Every character 11 becomes CR LF.
void VTToCRLF(String& S);
// The CR of every CR LF pair goes.
void CRLFToLF(String& S);
// Every CR becomes "~", every LF goes.
void CRToTilde(String& S);
// Every "~" becomes CR LF; a text that is exactly "^" becomes empty.
void TildeToCRLF(String& S);
String StripCR(StringView S);
String CRToLF(StringView S);
// Every CR becomes "<br>" (an LF after it stays).
String CRToBR(StringView S);
// Backslash-n becomes CR, and CR becomes backslash-n (LF dropped).
String BackslashNToCR(StringView S);
String CRToBackslashN(StringView S);
// The end of a quoted field: walking S, the last position of the first run
// of Ch of odd length that another character follows; Ch as the last
// character of S is returned whatever its run. 0 when there is none.
// Position receives the result in every case.
Integer SingleCharPos(Char Ch, StringView S, Integer& Position);
// How often SingleCharPos finds a place when S is cut after each one.
Integer SingleCharCount(Char Ch, StringView S);

// ---- Characters and numbers ----

// Number text kinds.
constexpr Integer ntkInteger = 0, ntkDecimal = 1, ntkNotANumber = 2, ntkScientific = 5;

bool IsDigitChar(Char C);         // Unicode category Nd
bool IsSignedDigitChar(Char C);   // digit or "-"
bool IsNumberChar(Char C);        // digit, thousand or decimal separator, "e", "E"
bool IsNumberTextChar(Char C);    // digit, "-", ".", "e", "E", "+"
bool IsSignedNumberChar(Char C);  // IsNumberChar, "+" or "-"
// Integer, decimal, scientific or not a number; empty text is not a number,
// "-" alone an integer. Allocates nothing.
Integer NumberTextKind(StringView S);
// The number of a text in program form: trimmed, leading text and symbols
// dropped (a "-" among them, or enclosing parentheses, make it negative),
// thousand separators dropped, the decimal separator as ".", digits as
// ASCII; the first other character ends it. "(1,234.50)" gives "-1234.50".
String NormalizeNumberText(StringView S);
// Up to a NUL: the decimal separator becomes ".", thousand separators go.
String NormalizeDecimalSeparator(StringView S);

// ---- Dates ----

// Date fields in the order of the short date format, split at the date
// separator, the year as written; then an optional time after a blank
// ("h:m" or "h:m:s"). False for anything else, an impossible date included.
bool ParseDateTimeText(StringView S, TDateTime& Value);
TDateTime ParseDateMDY(StringView S);
TDateTime ParseDateDMY(StringView S);
// The date separator at position 2 or later, and again later but not
// directly after the first.
bool LooksLikeDate(StringView S);
// The next date of a series: only Days set: Date + Days; only Years: the
// same day and month Years on; only Months: Months on (one wrap of the
// year); anything else: Date + Increment.
TDateTime IncDateParts(SmallInt Years, SmallInt Months, SmallInt Days, TDateTime Date, double Increment);

// ---- Cells, links and text ----

// Cell text kinds.
constexpr Integer ctkPlain = 0, ctkMarkup = 1, ctkRichText = 2, ctkFormula = 3, ctkWideText = 5;
// "=" formula; "|\" wide text (a formula when its first encoded character is
// "="); "{\" rich text; with markup enabled "</", "<B", "<I" or "<C" make
// markup. Allocates nothing.
Integer CellTextKind(StringView S, bool MarkupEnabled);
// "R<row>C<col>" (any case, at least 4 characters): Cell.X the column,
// Cell.Y the row. Cell is untouched on failure.
bool ParseRowColRef(StringView S, TPoint& Cell);
// Contains "://" or "mailto:".
bool IsURL(StringView S);
// Drops everything through the first "://", else through the first "mailto:".
void StripURLProtocol(String& S);
// Finds Prefix (upper case) in S with S's ASCII letters upper-cased and
// wraps the address that starts there (ASCII letters, digits and
// % ( ) - . / : @ \ { }) in an anchor. Out is a copy of S when nothing is
// found.
bool AutoLinkURL(StringView S, StringView Prefix, String& Out);
// "RRGGBB" from a colour value as it stands (system colours unresolved).
String ColorToHTMLHex(TColor Color);
bool IsWordSeparator(Char C);
// Words capitalised, the rest lower case; "Mc" (the text itself or the
// first " Mc") and Roman numerals "I", "II" at the end capitalise the next
// letter too.
String ProperCase(StringView S);
String EncodeUnicodeText(const WideString& S);
WideString DecodeUnicodeText(StringView S);
// Wraps the fragment into the clipboard document.
void MakeClipboardHTML(String& Fragment);

// ---- The filter condition language ----
//
// A condition matched against one cell value. Blanks outside double quotes
// are dropped and one leading "=" ignored. "&" is and; "|", ";" and "^" are
// or; parentheses group; all are read left to right without precedence
// ("a|b&c" is (a or b) and c). A simple condition compares when it holds
// ">" or "<" (">=", "<=" inclusive): as numbers when both sides read as
// numbers ("." after NormalizeDecimalSeparator; a date is no number), else
// as dates, else as text over at most 255 units; otherwise it is a
// wildcard pattern: "*" any run, "?" one character, backslash the next
// character literally (a trailing backslash is itself), quotes ignored,
// "!" anywhere negates the whole simple condition once. With
// CaseSensitive off both sides are upper-cased first. Never raises; groups
// nested deeper than 256 match nothing; an unclosed "(" takes the rest of
// the condition; any pattern costs polynomial time.
bool MatchCondition(StringView Condition, StringView Value, bool CaseSensitive);
// Its named steps.
String StripBlanksOutsideQuotes(StringView S);
// The first of ( ; ^ & | with an even number of double quotes up to and
// including it: its position, the character in Op.
Integer FindOperatorOutsideQuotes(StringView S, Char& Op);
// The first ")" that closes as many "(" as were opened before it.
Integer MatchingParenthesisPos(StringView S);
// One simple condition, already case-folded as the flag asks.
bool MatchConditionCore(StringView Condition, StringView Value);

// ---- Drawing routines ----
//
// Stateless procedures on a canvas. Each leaves the canvas's pen, brush and
// font colours as it last set them; callers set what they need first.
// Colours are resolved (system colours included) where components are
// computed; clNone switches parts off as each routine says. Rounding is the
// platform's Round (halves to even). Shared rules:
// - A rectangle of zero or negative width or height draws nothing, and no
//   routine divides by zero.
// - Gradient steps of 0 draw one band; negative steps draw nothing.
// - A NaN or infinite value counts as 0.

class TCanvas;
class TBitmap;
class TFont;
class TWinControl;

enum class TCellShape {
  csRectangle, csCircle, csTriangleLeft, csTriangleRight, csTriangleUp, csTriangleDown, csDiamond,
  csLineVert, csLineHorz, csRoundRect, csEllips, csSquare, csRoundSquare, csStar, csArrowUp, csArrowDown,
  csArrowLeft, csArrowRight, csHalfStar
};

// What the grid's progress appearance hands DrawGradientProgressBar, by
// value. Font is not owned.
struct TProgressAppearance {
  TColor Level0Color = clNone, Level0ColorTo = clNone, Level1Color = clNone, Level1ColorTo = clNone;
  TColor Level2Color = clNone, Level2ColorTo = clNone, Level3Color = clNone, Level3ColorTo = clNone;
  Integer Level1Perc = 70, Level2Perc = 90;
  TColor BorderColor = clNone;
  bool ShowBorder = false, Stacked = false, ShowPercentage = false;
  TFont* Font = nullptr;
  bool CompletionSmooth = false, ShowGradient = false;
  Integer Steps = 11;
  TColor BackgroundColor = clNone;
  bool Vertical = false;
};

// ---- Gradients and selection backgrounds ----

// With ToColor clNone one Rectangle in FromColor; otherwise Steps bands
// (0 counts as 1), band n in From + round(n * (To - From) / Steps), each
// round(size) + 1 long from Left (Top) + round(n * size): the last band
// ends at the far edge one step short of ToColor. Offsets are signed, so
// a rectangle with a negative left keeps its bands. Bands that later bands
// cover completely are skipped (the pixels are the same).
void DrawGradientSteps(TCanvas* Canvas, TColor FromColor, TColor ToColor, Integer Steps, const TRect& R,
                       bool Horizontal);
// The shared gradient fill of the grid, the drop-downs and the search
// footer: R with its right edge (Horizontal) or bottom edge one pixel in,
// cut into Steps bands from FromColor to ToColor as DrawGradientSteps
// draws them (system colours taken as their RGB values).
void DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, Integer Steps, const TRect& R, bool Horizontal);
// A selection background in R with its right edge 1 and bottom 2 pixels in:
// inner lines, border, rounded corners and the inside (solid, one 16-step
// gradient, or two halves). Ends: 0 both closed, 1 left end only, 2 right
// end only, 3 (or any other value) neither.
void DrawSelectionGradient(TCanvas* Canvas, TColor Color, TColor ColorTo, TColor MirrorColor,
                           TColor MirrorColorTo, TColor UpperInner, TColor LowerInner, TColor Border,
                           TColor Corner, TColor OuterCorner, const TRect& R, Integer Ends);
// A cell or button background: with Fill and a colour, solid (one pixel
// taller), one 128-step gradient, or two mirrored halves (top and bottom
// when Vertical, else left and right); then the border (FrameRect, or the
// two side lines only).
void DrawMirrorGradient(TCanvas* Canvas, const TRect& R, TColor Color, TColor ColorTo, TColor MirrorColor,
                        TColor MirrorColorTo, bool Vertical, TColor BorderColor, bool SideLinesOnly, bool Fill);
// The colour Position steps of (To - From) / (Maximum - Minimum) along:
// Color itself when ColorTo is clNone or Maximum equals Minimum;
// components clamped to 0..255.
TColor BlendColorStep(TColor Color, TColor ColorTo, Integer Minimum, Integer Maximum, Integer Position);
// Each component halved.
TColor DarkerColor(TColor Color);
void FillRectColor(TCanvas* Canvas, const TRect& R, TColor Color);
// A filled triangle (X - 3, Y), (X + 3, Y), (X, Y + 3).
void DrawDropTriangle(TCanvas* Canvas, Integer X, Integer Y, TColor Color);

// ---- Bitmaps ----

// The bitmap at R's top-left at its own size, its top-left pixel's colour
// shown as Background. Nothing for a missing or empty bitmap.
void DrawBitmapTransparent(TCanvas* Canvas, TBitmap* Bitmap, TColor Background, const TRect& R);
// The same with an RT_BITMAP resource (EResNotFound when there is none).
void DrawBitmapResourceTransparent(TCanvas* Canvas, TColor Background, const TRect& R, const String& Name);

// ---- Bars, pies and shapes ----

// A classic progress bar inside R shrunk by the margins, its label in the
// bar colour over the filled part and in the rest colour over the rest.
// Without Format the label is the rounded position and "%"; with one, the
// position goes through Format (as an integer when Format holds "d" or
// "u"), and a format Format rejects is shown as it stands. The filled share
// is (Position - Minimum) * 100 / (Maximum - Minimum) with a Format (0 when
// Maximum equals Minimum), else the position, clamped to 0..100. Printing:
// the y axis points upwards (R's top above its bottom), for the rectangle
// and the label's top alike. Then a
// frame in BorderColor (unless clNone) and one in the brush colour found at
// entry, each a pixel further out.
void DrawProgressBar(TCanvas* Canvas, const TRect& R, TColor BarColor, TColor BarTextColor, TColor RestColor,
                     TColor RestTextColor, double Position, Integer MarginX, Integer MarginY, Integer Minimum,
                     Integer Maximum, const String& Format, TColor BorderColor, bool Printing);
// The XP-style bar: the frame, filled parts for Percentage (stacked by
// level, one smooth part, or blocks; gradients when ShowGradient) limited
// to the bar's length, the label ("p%") centred (rotated 90 degrees when
// Vertical), and the frame again.
void DrawGradientProgressBar(TCanvas* Canvas, const TRect& R, Integer Percentage, TProgressAppearance Appearance);
// A bar from the middle of R (shrunk by 2) to the left for a negative and
// to the right for a positive position, clamped to -Maximum..Maximum; with
// ShowValue the (clamped) position as text at the top. Maximum 0 or less
// draws no bar, only the value.
void DrawBalanceBar(TCanvas* Canvas, const TRect& R, Integer Position, Integer Maximum, bool ShowValue,
                    TColor NegativeColor, TColor PositiveColor);
// A grey outline (the ellipse filled with the current brush), the radius
// up from the centre and the hand at Percentage of a full turn clockwise,
// and the slice between them filled in Color: nothing at 0 % or less, the
// whole pie at 100 % or more. Printing: for canvases whose y axis points
// upwards (R's Top is the upper edge).
void DrawPie(TCanvas* Canvas, const TRect& R, TColor Color, Integer Percentage, bool Printing);
// One of the shapes in the W x H area at (X, Y) with the brush and pen
// colours; circles and squares take the smaller side; unknown shapes draw
// nothing.
void DrawCellShape(TCanvas* Canvas, Integer X, Integer Y, Integer W, Integer H, TCellShape Shape,
                   TColor BrushColor, TColor PenColor);

// ---- Glyphs of in-cell controls ----

// The combo drop-down button in the 17 pixels at R's right (1 pixel in at
// top and bottom, 2 pixels to the left): themed through VynXPVS when
// Themed and the theme opens for Wnd, else the classic frame control.
void DrawComboButton(TCanvas* Canvas, HWND Wnd, const TRect& R, bool Themed, bool Unused = false);
// The spin buttons in the 15 pixels at R's right (moved 1 pixel left and
// up), up over down; themed or classic as above.
void DrawSpinButtons(TCanvas* Canvas, HWND Wnd, const TRect& R, bool Themed, bool Unused = false);
// The red wavy marker under Count characters of Text from the 0-based
// First, at the character positions a hidden edit on Owner (laid over R
// with the canvas font) reports. A range past the text ends at the last
// character's position + 4; a range that starts outside the text, a count
// of 0 or less, or no windowed owner draws nothing.
void DrawErrorUnderline(TWinControl* Owner, TCanvas* Canvas, const String& Text, const TRect& R, Integer Offset,
                        Integer First, Integer Count);

// ---- Layered windows ----

// Look the function up in "USER32.DLL" on every call; true without doing
// anything when the module or the function is missing, else whether the
// function answered nonzero.

bool DynUpdateLayeredWindow(HWND Wnd, HDC DstDC, POINT* DstPos, SIZE* Size, HDC SrcDC, POINT* SrcPos,
                            COLORREF Key, BLENDFUNCTION* Blend, DWORD Flags);
bool DynSetLayeredWindowAttributes(HWND Wnd, COLORREF Key, Byte Alpha, DWORD Flags);
