// Internal to platform/automation: a word-processing document (.docx,
// .dotx and their macro forms) read into the platform's rich text document
// (platform/graphics/RichText.h), for the "Word.Basic" server to print.
//
// The package is opened and its text parts read as the "Word.Application"
// reader does them (Docx.h: UTF-8, the safe parser settings, the package
// limits, the elements visited counted against the element limit), each
// part once; nothing reaches the document until the whole was read. The
// document part is read with its style sheet and numbering definitions:
//  - paragraphs and runs: bold, italic, underline, strike-out (single or
//    double), size, colour, highlight (else the run's shading as its
//    background), fonts (the East Asian face for CJK characters, the other
//    face for the rest), superscript and subscript; hidden text is left
//    out;
//  - alignment, indents (a hanging indent as a negative first line),
//    spacing before and after, the line rules (auto as a multiple, exact,
//    at least), tab stops (a style's stops with the paragraph's set and
//    cleared), page breaks (before a paragraph, or a break in the text,
//    which ends its paragraph), line breaks;
//  - list levels as bullets or numbers in the level's kind ("%1." as a
//    number with a period, "%1)" with a parenthesis, "(%1)" in both), at
//    the level's indents unless the paragraph sets its own;
//  - the document defaults, then the paragraph style's chain (based-on
//    styles, the default paragraph style for a paragraph naming none), the
//    list level, the character style's chain, and the direct formats, each
//    over the one before;
//  - tables flattened as the RTF reader flattens them: cells separated by a
//    tab, each row a paragraph (a cell's own paragraphs stay paragraphs);
//  - fields by their results (the instructions are left out), hyperlinks,
//    content controls and insertions by their text; deletions left out;
//  - embedded PNG and JPEG pictures (a drawing's or a VML image's) at
//    their size in the document; other pictures, text boxes and drawings
//    are left out;
//  - the last section's page size and margins.
// Headers, footers, notes and comments are not read. Failures raise
// TPackageError with the reason (no package, no document part, malformed
// XML, a limit).
#pragma once

#include <memory>
#include <string>

#include "platform/graphics/RichText.h"

namespace fw::word {

// A section's page, twips; Given false when the document has none.
struct TRichSection {
  bool Given = false;
  Integer PageWidth = 0, PageHeight = 0;
  Integer Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Replaces Into's text with the document's (its default format stays the
// base of what the document does not set).
void ReadDocxRich(std::shared_ptr<const std::string> Bytes, gdi::rich::TDocument& Into, TRichSection& Section);

}  // namespace fw::word
