// Word-processing documents for tests: packages made from XML snippets
// (documents no word processor writes: hostile, odd or minimal ones) and
// what a saved document holds, read through the document server's reader
// and shown as lines.
#pragma once

#include <string>
#include <vector>

#include "platform/core/System.h"
#include "tests/support_automation/WorkbookFiles.h"

// "<w:...>" snippets: the word-processing namespace.
constexpr const char* kWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// A document package: content types, relationships, and the main part
// word/document.xml holding BodyXml inside <w:document><w:body>; Extra
// parts follow.
TParts DocumentParts(const std::string& BodyXml, const TParts& Extra = {});

// The document as lines: a paragraph is its text (a tab "\t", a line
// break "\v", a picture or other element in the text U+FFFC) after "^"
// when it is centred and ">" when right-aligned; a table row is
// "[" + its cells joined by "|" + "]", a cell's paragraphs joined by "¶",
// a table inside a cell in braces. Raises what the reader raises.
std::vector<String> DocumentLines(const String& FileName);
