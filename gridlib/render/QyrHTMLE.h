// Markup string operations: the small HTML-like markup of cell texts, hints,
// headers and buttons, inspected and rewritten without drawing it.
//
// A tag runs from "<" to the first ">" after it. Positions are 1-based; an
// empty search finds nothing and changes nothing. None of these fail:
// missing tags, attributes, quotes or ">" give empty values or the text
// unchanged.
//
// Entities: DecodeMarkupEntities reads, in one left-to-right pass, "&lt;",
// "&gt;", "&amp;" and "&quot;" in any case and the 51 control-value
// entities (é, ©, € and the like; names case-sensitive); an "&" that
// decoding produced never starts another entity, so decoding an encoded
// text gives it back for every text.
//
// Embedded controls: "<CONTROL " (any case) with the attributes TYPE, ID,
// VALUE, WIDTH, PROP and MAXLEN, each a name, "=" and a double-quoted
// value. Attribute names count only outside quoted values, so a VALUE that
// holds "ID=" or "WIDTH=" cannot rename or resize its control. VALUE is
// stored entity-encoded and read back decoded; TYPE reads upper-cased; IDs
// compare exactly. A rewritten tag is
//   <CONTROL ID="…" VALUE="…" WIDTH="…" TYPE="…"[ PROP="…"][ MAXLEN="…"]>
// with PROP and MAXLEN only when not empty; other attributes are dropped.
// MAXLEN reads as its leading digits, saturating at the integer range.
#pragma once

#include "platform/core/System.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Gdi.h"

// The 40 colour names ("clred" .. "clinfobk", lower case) and their colour
// values (system colours with the top byte 0xFF); any other name is black.
TColor MarkupColorByName(StringView Name);
// "#RRGGBB" with upper-case hex digits (lower case ones misread, as tags
// hand it upper-cased values); a pair shorter than two characters is 0.
TColor MarkupHexColor(StringView Value);
// Every "<#…>" becomes "#…".
String UnwrapHashTags(StringView S);
// Line feeds dropped; a CR becomes "<BR>" with Convert, else dropped.
String LineBreaksToBR(StringView S, bool Convert);
// Replaces the first occurrence of Search (ASCII case ignored).
bool ReplaceFirstText(StringView Search, StringView Replacement, String& Text);
String DecodeMarkupEntities(StringView S);
String EncodeMarkupEntities(StringView S);
String SpacesToNbsp(StringView S);

// The attributes of one control tag.
struct TMarkupControlTag {
  String Type, ID, Value, Width, Prop, MaxLen;
};
TMarkupControlTag ParseControlTag(StringView Tag);
bool HasMarkupControl(StringView S);
// The first control after the one with ID (from the start for an empty ID)
// that is no "BUTTON", "CHECK" or "RADIO"; empty when none.
String NextMarkupControlID(StringView S, StringView ID);
// VALUE "FALSE" on every "RADIO" control.
String ClearMarkupRadios(StringView S);
String GetMarkupControlProp(StringView S, StringView ID);
// 0 when there is no such control or no MAXLEN.
Integer GetMarkupControlMaxLen(StringView S, StringView ID);
// Rewrites the tag of the control with ID with the new value; false (S
// unchanged) when no control has that ID.
bool SetMarkupControlValue(String& S, StringView ID, StringView Value);
String PasswordMask(StringView S);

// "<BR>" and "<HR>" (any case) become CR LF, then tags go; a "<" without a
// ">" after it keeps the rest of the text. Entities stay.
String MarkupToPlainText(StringView S);
// Tags go (as above, without the line breaks).
String StripMarkupTags(StringView S);
// The position in S of the N-th visible character (a tag directly before it
// counts as its place); Length + 1 for the one after the last; else 0.
Integer VisibleIndexToPos(StringView S, Integer N);
// The first Search in S after its first Skip characters, as a position in
// S (0 when none); case off compares upper-cased, positions kept.
Integer FindVisibleText(StringView Search, StringView S, Integer Skip, bool CaseSensitive, Integer& Position);
// Wraps each visible occurrence of Search in <Tag>…</Tag>. An occurrence
// that directly follows the previous one is skipped; when the visible text
// holds "<" or ">", the result is that text escaped, without its tags.
String HilightMarkupText(StringView S, StringView Search, StringView Tag, bool CaseSensitive);
// Removes every <Tag> and </Tag> (any case), then turns every "&lt;" and
// "&gt;" back into "<" and ">".
String UnHilightMarkupText(StringView S, StringView Tag);

// ---- The renderer ----
//
// DrawMarkup draws markup into a rectangle of a canvas, measures it, or
// hit-tests a point against its anchors, pictures and controls; it leaves
// the canvas font, brush (colour and style), pen colour and width as it
// found them, with the background mode transparent. Malformed markup never
// fails and every line consumes markup, whatever the rectangle: an
// unterminated tag ends the text, unknown tags do nothing, missing values
// are empty. Rules kept as the renderer has always had them: output 23
// (the anchor under the point) is not cleared on entry; with word wrap off
// what follows the first overflowing run of a line is dropped; entities of
// the pre-processing are replaced again and again until none is left.
// Beyond them:
// - With word wrap on a run also ends where a line may break between two
//   characters (TextBreakAllowed: CJK text), and such a break takes no
//   space width off; text without CJK characters lays out as before.
// - A control with a WIDTH that is not a number is ignored; an IDX: that
//   is negative or not a number lies outside the image list.
// - Sizes from the markup (WIDTH, HEIGHT, SIZE, IND, INDENT, angles) are
//   clamped to what a canvas can show; a tiled BODY picture of size 0
//   tiles nothing.
// - A multi-frame GIF fills its logical screen with the entry background
//   and draws the loaded frame (already placed at its offset) there.
// - A picture's ALT is read and not used.

class TCanvas;
class TBitmap;
class TCustomImageList;
class THTMLPictureCache;
class TPictureContainer;

// DrawMarkup's parameters and outputs as one record (the 38-parameter form
// below fills one).
struct TDrawMarkupParams {
  String Text;
  TRect R{};
  TCustomImageList* Images = nullptr;
  Integer XPos = 0, YPos = 0;
  Integer FocusLink = -1;   // index from 0
  Integer HoverLink = 0;    // number from 1
  Integer ShadowOffset = 1;
  bool CheckHotSpot = false;  // hit-test mode
  bool CheckHeight = false;   // measure only
  bool Print = false;
  bool Selected = false;
  bool Blink = false;
  bool HoverStyle = false;
  bool WordWrap = false;
  bool Down = false;
  double ResFactor = 1.0;
  TColor URLColor = 0x00FF0000;
  TColor HoverColor = clNone;
  TColor HoverFontColor = clNone;
  TColor ShadowColor = 0x808080;
  // Outputs (CID also in).
  String AnchorVal, StripVal, FocusAnchor, AnchorHint;
  Integer XSize = 0, YSize = 0, HyperLinks = 0, MouseLink = -1;
  TRect HoverRect{}, CtrlRect{};
  String CID, CV, CT;
  THTMLPictureCache* PicCache = nullptr;
  TPictureContainer* PicContainer = nullptr;
  HWND Handle = 0;
};
bool DrawMarkup(TCanvas* Canvas, TDrawMarkupParams& P);

bool DrawMarkup(TCanvas* Canvas, const String& S, const TRect& R, TCustomImageList* Images, Integer XPos,
                Integer YPos, Integer FocusLink, Integer HoverLink, Integer ShadowOffset, bool CheckHotSpot,
                bool CheckHeight, bool Print, bool Selected, bool Blink, bool HoverStyle, bool WordWrap, bool Down,
                double ResFactor, TColor URLColor, TColor HoverColor, TColor HoverFontColor, TColor ShadowColor,
                String& AnchorVal, String& StripVal, String& FocusAnchor, String& AnchorHint, Integer& XSize,
                Integer& YSize, Integer& HyperLinks, Integer& MouseLink, TRect& HoverRect, TRect& CtrlRect,
                String& CID, String& CV, String& CT, THTMLPictureCache* PicCache, TPictureContainer* PicContainer,
                HWND Handle);

// The bitmap's pixels stretched into R (source copy).
void StretchDrawBitmap(TCanvas* Canvas, const TRect& R, TBitmap* Bitmap);
// The shell's small or large icon of a file, folder (matched ignoring case
// when the exact path is missing) or icon index at (X, Y): drawn
// transparently, or when printing drawn into a bitmap stretched by Factor.
// Returns the icon size (nothing is drawn unless Draw; Canvas may then be
// nullptr).
TSize DrawSystemIcon(TCanvas* Canvas, Integer X, Integer Y, const String& Path, bool Large, bool Draw, bool Print,
                     double Factor);
// Selects a copy of the canvas font turned by Angle degrees into the
// canvas's DC, keeping the font it replaced in Slot; the restore selects
// that again and deletes the turned one.
void SelectRotatedFont(TCanvas* Canvas, Integer Angle, HFONT& Slot);
void RestoreRotatedFont(TCanvas* Canvas, HFONT& Slot);
// Windows 5.1 or later by the version profile; the start-up stores it in
// the flag the renderer reads.
bool IsWinXPOrLater();
bool WinXPOrLaterFlag();
void InitWinXPOrLaterFlag();
