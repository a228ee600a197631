// Code-page conversion with iconv (not exposed here). Code pages are the
// Windows numbers: 950 (Big5, "CP950"), 936, 1252, 65001 (UTF-8), ...
// CP_ACP and CP_OEMCP resolve through FormatSettings() at every call.
// Decoding never throws: bad bytes become U+FFFD. Encoding never throws:
// characters the code page cannot hold become '?' (UsedDefaultChar is set).
#pragma once

#include "platform/core/System.h"

constexpr Cardinal CP_ACP = 0;
constexpr Cardinal CP_OEMCP = 1;
constexpr Cardinal CP_UTF8 = 65001;

Cardinal GetACP();
Cardinal GetOEMCP();
// Whole-string forms (the usual way in this code base).
String DecodeCodePage(std::string_view bytes, Cardinal codePage);
std::string EncodeCodePage(StringView text, Cardinal codePage, bool* usedDefaultChar = nullptr);
// True when every character of text survives a round trip through codePage.
bool CanEncode(StringView text, Cardinal codePage);
// Windows-shaped forms: with a null/zero-sized output they return the needed
// size; otherwise the number of units written (0 on failure).
Integer MultiByteToWideChar(Cardinal codePage, DWORD flags, const char* src, Integer srcLen, Char* dst, Integer dstLen);
Integer WideCharToMultiByte(Cardinal codePage, DWORD flags, const Char* src, Integer srcLen, char* dst, Integer dstLen,
                            const char* defaultChar, bool* usedDefaultChar);
// OEM conversions (CP_OEMCP).
bool CharToOemW(const Char* src, char* dst);
bool OemToCharW(const char* src, Char* dst);
