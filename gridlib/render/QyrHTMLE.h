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
