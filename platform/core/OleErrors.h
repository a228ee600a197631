// The automation layer's error classes and codes. EOleError (Exceptions.h)
// is the base of EOleSysError, which carries an HRESULT and the system's
// text for it; EOleException, derived from it, carries a server's own
// failure (Source is the server's ProgID, the message names the file or
// operation and the reason).
//
// OleSysError(code) raises EOleSysError with the text OleErrorText gives:
// the system's wording for the codes below, "Unspecified error" (with the
// code in hex) for others.
#pragma once

#include "platform/core/Exceptions.h"
#include "platform/core/OleStream.h"

constexpr HRESULT DISP_E_UNKNOWNINTERFACE = static_cast<HRESULT>(0x80020001);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = static_cast<HRESULT>(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006);
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009);
constexpr HRESULT DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000B);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000E);
constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3);
constexpr HRESULT MK_E_UNAVAILABLE = static_cast<HRESULT>(0x800401E3);
constexpr HRESULT RPC_E_DISCONNECTED = static_cast<HRESULT>(0x80010108);

class EOleSysError : public EOleError {
  DECLARE_CLASS(EOleSysError, EOleError)
 public:
  EOleSysError() = default;
  EOleSysError(const String& Message, HRESULT ErrorCode, Integer HelpContext = 0);
  HRESULT ErrorCode = 0;
};

class EOleException : public EOleSysError {
  DECLARE_CLASS(EOleException, EOleSysError)
 public:
  EOleException() = default;
  EOleException(const String& Message, HRESULT ErrorCode, const String& Source, const String& HelpFile = String(),
                Integer HelpContext = 0);
  String Source;
  String HelpFile;
};

// The system's text for an HRESULT ("Type mismatch", "Invalid class string").
String OleErrorText(HRESULT Code);
// Raises EOleSysError with that text.
[[noreturn]] void OleSysError(HRESULT Code);
