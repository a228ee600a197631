// Workbook files for tests: packages made from XML snippets (chart sheets,
// hostile or odd packages no spreadsheet program writes) and whole-file
// bytes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/System.h"

using TParts = std::vector<std::pair<std::string, std::string>>;

// "<ns:...>" snippets: the spreadsheet namespace.
constexpr const char* kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// A zip holding the parts, in order.
std::string ZipParts(const TParts& parts);
// A zip holding the parts, in order, where the part named Bomb inflates to
// Head, then Unit Count times, then Tail: the unit is deflated once and its
// bytes repeated, so a part of gigabytes takes a file of a megabyte or so
// (at most 4 GiB inflated; the other parts are stored).
std::string ZipWithBomb(const TParts& parts, const std::string& bomb, const std::string& head, const std::string& unit,
                        std::size_t count, const std::string& tail);
// A workbook package: one worksheet (its XML given), with optional shared
// strings and styles, and workbook XML replacing the default.
TParts WorkbookParts(const std::string& sheetXml, const std::string& sstXml = "", const std::string& stylesXml = "",
                     const std::string& workbookXml = "");
// The entries of a zip (name -> uncompressed bytes).
std::vector<std::pair<std::string, std::string>> UnzipParts(const std::string& bytes);

void WriteBytes(const String& path, const std::string& bytes);
std::string ReadBytes(const String& path);
