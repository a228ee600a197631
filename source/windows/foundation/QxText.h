// Text routines of the data-aware library: taking list lines apart, trimming
// and cleaning text, and scanning filter and search expressions. Positions are
// 1-based UTF-16 units. None of these routines raises: a position of 0 or
// below, or beyond the text, gives an empty result as each routine says.
#pragma once

#include <vector>

#include "platform/core/System.h"

class TStrings;

// Blank and TAB.
extern const String qxWhitespaceChars;

// Equal after the locale's upper-casing (AnsiUpperCase).
bool qxStrSameText(StringView A, StringView B);
bool qxCharInSet(Char Ch, StringView S);
Integer qxStrCountChar(StringView S, Char Ch);

// The text before / after the first Ch; empty when Ch does not occur.
String qxStrBeforeChar(StringView S, Char Ch);
String qxStrAfterChar(StringView S, Char Ch);
// The file name after the last '/' ('\' reads as '/'), cut before its first
// "."; empty when the name has no "." at all.
String qxStrFileBaseName(StringView Path);

// Clears List, then adds the pieces of S between occurrences of Separator
// (a case-sensitive substring). Only one character is skipped after each
// occurrence, so a longer separator leaves its tail in the next piece. An
// empty S adds one empty item; a separator at the end adds a last empty item;
// an empty Separator is never found.
void qxStrSplit(StringView S, StringView Separator, TStrings* List);

// Walks a line item by item. Position starts at 1 and becomes -1 when nothing
// is left; Token is the item. A one-character Separator is found as it is; a
// longer one only as a blank-delimited word in any ASCII letter case (" AND "
// for "and"). Position 0 or below: empty token, position unchanged; beyond
// the end: empty token, position -1.
void qxStrNextToken(StringView S, StringView Separator, Integer& Position, String& Token);

void qxStrTrimLeftChars(String& S, StringView Chars);
void qxStrTrimRightChars(String& S, StringView Chars);
void qxStrTrimWhitespace(String& S);
String qxStrRemoveChar(StringView S, Char Ch);
// Every OldCh replaced by NewCh (NewCh equal to OldCh leaves S as it is).
String qxStrReplaceChar(StringView S, Char OldCh, Char NewCh);
// Every Ch replaced by Text; the search goes on after the inserted text.
String qxStrReplaceCharWithText(StringView S, Char Ch, StringView Text);

// Flags of qxStrScanToken.
constexpr Integer qxstSkipBlanks = 1;     // skip blanks and TABs first
constexpr Integer qxstQuoted = 2;         // a token in double quotes runs to the closing quote
constexpr Integer qxstStripQuotes = 4;    // ... and loses its quotes
constexpr Integer qxstBlanksInToken = 8;  // blanks belong to a token

// Reads the token at Position and moves Position on. A token stops before a
// delimiter or a control character (a blank too, unless qxstBlanksInToken).
// A token that would be empty takes one character, so a delimiter met at
// once is a token of its own; after a one-character token Position also
// skips the character that ended it (in "a,b" the comma is never returned).
void qxStrScanToken(StringView S, Integer& Position, Integer Flags, StringView Delimiters, String& Token);

// Reads the next word of upper-cased SQL-like text: blanks and TABs skipped,
// then a string in double or single quotes (quotes kept; an unclosed quote
// gives an empty word and leaves Position on the quote), or a run of A-Z,
// 0-9, "$", "." and "_", or any other single character. Position ends after
// the word, one further after a one-character word.
void qxStrNextWord(StringView S, Integer& Position, String& Word);

// Helpers of the library's list routines.
namespace qx {
// The pieces qxStrSplit would add, as a vector.
std::vector<String> SplitItems(StringView S, StringView Separator);
// Items[Index], or empty when the line has fewer items.
String Item(const std::vector<String>& Items, std::size_t Index);
}  // namespace qx
