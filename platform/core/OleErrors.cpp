/*
 * Builds the automation error classes and turns an HRESULT into message text. OleErrorText looks
 * the code up in a fixed table and falls back to a generic text with the code in hex. OleSysError
 * throws an EOleSysError carrying that text and the code.
 */
#include "platform/core/OleErrors.h"

#include "platform/core/SysUtils.h"

IMPLEMENT_CLASS(EOleSysError, EOleError)
IMPLEMENT_CLASS(EOleException, EOleSysError)

EOleSysError::EOleSysError(const String& Message, HRESULT Code, Integer Help) : EOleError(Message), ErrorCode(Code) {
  // Set in the body because the base constructor is given only the message.
  HelpContext = Help;
}

EOleException::EOleException(const String& Message, HRESULT Code, const String& Src, const String& File, Integer Help)
    : EOleSysError(Message, Code, Help), Source(Src), HelpFile(File) {}

namespace {
struct TCodeText {
  HRESULT Code;
  const char16_t* Text;
};
constexpr TCodeText kTexts[] = {
    {S_OK, u"The operation completed successfully"},
    {E_FAIL, u"Unspecified error"},
    {E_NOTIMPL, u"Not implemented"},
    {E_NOINTERFACE, u"No such interface supported"},
    {E_OUTOFMEMORY, u"Not enough storage is available to complete this operation"},
    {E_INVALIDARG, u"The parameter is incorrect"},
    {E_ACCESSDENIED, u"Access is denied"},
    {DISP_E_UNKNOWNINTERFACE, u"Unknown interface"},
    {DISP_E_MEMBERNOTFOUND, u"Member not found"},
    {DISP_E_PARAMNOTFOUND, u"Parameter not found"},
    {DISP_E_TYPEMISMATCH, u"Type mismatch"},
    {DISP_E_UNKNOWNNAME, u"Unknown name"},
    {DISP_E_EXCEPTION, u"Exception occurred"},
    {DISP_E_BADINDEX, u"Invalid index"},
    {DISP_E_BADPARAMCOUNT, u"Invalid number of parameters"},
    {CO_E_CLASSSTRING, u"Invalid class string"},
    {MK_E_UNAVAILABLE, u"Operation unavailable"},
    {RPC_E_DISCONNECTED, u"The object invoked has disconnected from its clients"},
};
}  // namespace

// A linear scan where the first matching entry wins. An unlisted code such as 0x80070002 gives
// "Unspecified error (0x80070002)". The cast to Cardinal makes a failure code print as eight
// unsigned hex digits rather than with a sign.
String OleErrorText(HRESULT Code) {
  for (const TCodeText& t : kTexts)
    if (t.Code == Code) return t.Text;
  return u"Unspecified error (0x" + IntToHex(static_cast<Cardinal>(Code), 8) + u")";
}

void OleSysError(HRESULT Code) { throw EOleSysError(OleErrorText(Code), Code); }
