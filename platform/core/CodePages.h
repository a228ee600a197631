// Code-page conversion with iconv (not exposed here). Code pages are the
// Windows numbers: 950 (Big5, "CP950"), 936, 1252, 437, 1200/1201 (UTF-16
// little/big endian), 65001 (UTF-8), 20127 (ASCII), 28591.. (ISO-8859-x);
// another number n is tried as iconv's "CPn".
// CP_ACP and CP_OEMCP resolve through FormatSettings() at every call.
// Decoding never throws: each bad byte, or each well-formed double-byte
// sequence without a character, becomes one U+FFFD and the rest is decoded.
// Encoding never throws: characters the code page cannot hold become '?'
// (UsedDefaultChar is set). A code page iconv does not know decodes ASCII
// only (U+FFFD for other bytes) and encodes ASCII only ('?' for the rest);
// the Windows-shaped forms answer 0 for it.
#pragma once

#include "platform/core/System.h"

constexpr Cardinal CP_ACP = 0;
constexpr Cardinal CP_OEMCP = 1;
constexpr Cardinal CP_UTF8 = 65001;
// MultiByteToWideChar flag: fail (answer 0) on bytes that do not decode.
constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;

Cardinal GetACP();
Cardinal GetOEMCP();
// Whole-string forms (the usual way in this code base).
String DecodeCodePage(std::string_view bytes, Cardinal codePage);
std::string EncodeCodePage(StringView text, Cardinal codePage, bool* usedDefaultChar = nullptr);
// True when every character of text survives a round trip through codePage.
bool CanEncode(StringView text, Cardinal codePage);
// Windows-shaped forms: with a null/zero-sized output they return the needed
// size; otherwise the number of units written (0 on failure, including an
// output too small). A negative srcLen means a zero-terminated source; the
// terminator is then converted and counted too. defaultChar null means "?".
Integer MultiByteToWideChar(Cardinal codePage, DWORD flags, const char* src, Integer srcLen, Char* dst, Integer dstLen);
Integer WideCharToMultiByte(Cardinal codePage, DWORD flags, const Char* src, Integer srcLen, char* dst, Integer dstLen,
                            const char* defaultChar, bool* usedDefaultChar);
// OEM conversions (CP_OEMCP) of zero-terminated texts; dst must have room
// for the result and its terminator (two bytes per character is enough).
bool CharToOemW(const Char* src, char* dst);
bool OemToCharW(const char* src, Char* dst);
