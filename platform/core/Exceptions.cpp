/*
 * Pairs every exception class declared in the header with its base through IMPLEMENT_CLASS, builds
 * the UTF-8 text that std::exception callers read from what(), and implements Abort and the
 * always-on Assert check.
 */
#include "platform/core/Exceptions.h"

IMPLEMENT_CLASS(Exception, TObject)
#define IMPL(E, B) IMPLEMENT_CLASS(E, B)
IMPL(EAbort, Exception)
IMPL(EConvertError, Exception)
IMPL(EInvalidCast, Exception)
IMPL(EListError, Exception)
IMPL(EStringListError, EListError)
IMPL(EInvalidOperation, Exception)
IMPL(EAbstractError, Exception)
IMPL(EAssertionFailed, Exception)
IMPL(EOutOfMemory, Exception)
IMPL(EMathError, Exception)
IMPL(EInvalidOp, EMathError)
IMPL(EZeroDivide, EMathError)
IMPL(EOverflow, EMathError)
IMPL(EIntOverflow, Exception)
IMPL(ERangeError, Exception)
IMPL(EInOutError, Exception)
IMPL(EStreamError, Exception)
IMPL(EFilerError, EStreamError)
IMPL(EReadError, EFilerError)
IMPL(EWriteError, EFilerError)
IMPL(EClassNotFound, EFilerError)
IMPL(EFOpenError, EStreamError)
IMPL(EFCreateError, EStreamError)
IMPL(EPropertyError, Exception)
IMPL(EPropertyConvertError, Exception)
IMPL(EComponentError, Exception)
IMPL(EIniFileException, Exception)
IMPL(ERegistryException, Exception)
IMPL(EVariantError, Exception)
IMPL(EDateTimeError, Exception)
IMPL(EOutOfResources, Exception)
IMPL(EOleError, Exception)
IMPL(EResNotFound, Exception)
IMPL(EOSError, Exception)
IMPL(ENotSupportedException, Exception)
IMPL(EArgumentException, Exception)

const char* Exception::what() const noexcept {
  // Message is converted again on every call, so the text follows later changes to Message. The
  // returned pointer stays valid until the next what() call on the same object or its destruction.
  try {
    what_ = StringToUtf8(Message);
  } catch (...) {
    // If the conversion throws, what() cannot let it escape because it is noexcept, so it returns
    // a fixed literal instead.
    return "Exception";
  }
  return what_.c_str();
}

void Abort() { throw EAbort(u"Operation aborted"); }

void AssertImpl(bool cond, const char* expr, const char* file, int line, const String& msg) {
  (void)expr;
  // expr is ignored, so the stringized condition never appears in the message.
  if (cond) return;
  String m = msg.empty() ? String(u"Assertion failure") : msg;
  throw EAssertionFailed(m + u" (" + Utf8ToString(file) + u", line " + Utf8ToString(std::to_string(line)) + u")");
}
