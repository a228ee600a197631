// The framework's exception classes. Every exception is a TObject (for
// ClassName) and a std::exception (what() gives the message in UTF-8).
#pragma once

#include <exception>
#include <string>

#include "platform/core/Object.h"

class Exception : public TObject, public std::exception {
  DECLARE_CLASS(Exception, TObject)
 public:
  Exception() = default;
  explicit Exception(const String& msg) : Message(msg) {}
  explicit Exception(const char* utf8) : Message(Utf8ToString(utf8)) {}
  // The copy takes Message and HelpContext but not what_, so each copy fills its own UTF-8 buffer
  // on its first what() call. The TObject base is default-constructed rather than copied.
  Exception(const Exception& o) : TObject(), std::exception(o), Message(o.Message), HelpContext(o.HelpContext) {}
  // Only the two public fields are assigned. what_ is cleared because it belonged to the old
  // message; what() rebuilds it on demand.
  Exception& operator=(const Exception& o) { Message = o.Message; HelpContext = o.HelpContext; what_.clear(); return *this; }
  const char* what() const noexcept override;

  String Message;
  Integer HelpContext = 0;

 private:
  // This is mutable because the const what() must store the converted text somewhere that outlives
  // the call.
  mutable std::string what_;
};

// Declares a plain exception class deriving from Base with Base's constructors.
#define DECLARE_EXCEPTION(E, Base)             \
  class E : public Base {                      \
    DECLARE_CLASS(E, Base)                     \
   public:                                     \
    using Base::Base;                          \
    E() = default;                             \
  };

// Each class inherits its base's constructors, so both EAbort(u"text") and EAbort("utf8 text")
// work. The base named here must match the base given for the same class in Exceptions.cpp.
DECLARE_EXCEPTION(EAbort, Exception)
DECLARE_EXCEPTION(EConvertError, Exception)
DECLARE_EXCEPTION(EInvalidCast, Exception)
DECLARE_EXCEPTION(EListError, Exception)
DECLARE_EXCEPTION(EStringListError, EListError)
DECLARE_EXCEPTION(EInvalidOperation, Exception)
DECLARE_EXCEPTION(EAbstractError, Exception)
DECLARE_EXCEPTION(EAssertionFailed, Exception)
DECLARE_EXCEPTION(EOutOfMemory, Exception)
DECLARE_EXCEPTION(EMathError, Exception)
DECLARE_EXCEPTION(EInvalidOp, EMathError)
DECLARE_EXCEPTION(EZeroDivide, EMathError)
DECLARE_EXCEPTION(EOverflow, EMathError)
DECLARE_EXCEPTION(EIntOverflow, Exception)
DECLARE_EXCEPTION(ERangeError, Exception)
DECLARE_EXCEPTION(EInOutError, Exception)
DECLARE_EXCEPTION(EStreamError, Exception)
DECLARE_EXCEPTION(EFilerError, EStreamError)
DECLARE_EXCEPTION(EReadError, EFilerError)
DECLARE_EXCEPTION(EWriteError, EFilerError)
DECLARE_EXCEPTION(EClassNotFound, EFilerError)
DECLARE_EXCEPTION(EFOpenError, EStreamError)
DECLARE_EXCEPTION(EFCreateError, EStreamError)
DECLARE_EXCEPTION(EPropertyError, Exception)
DECLARE_EXCEPTION(EPropertyConvertError, Exception)
DECLARE_EXCEPTION(EComponentError, Exception)
DECLARE_EXCEPTION(EIniFileException, Exception)
DECLARE_EXCEPTION(ERegistryException, Exception)
DECLARE_EXCEPTION(EVariantError, Exception)
DECLARE_EXCEPTION(EDateTimeError, Exception)
DECLARE_EXCEPTION(EOutOfResources, Exception)
DECLARE_EXCEPTION(EOleError, Exception)
DECLARE_EXCEPTION(EResNotFound, Exception)
DECLARE_EXCEPTION(EOSError, Exception)
DECLARE_EXCEPTION(ENotSupportedException, Exception)
DECLARE_EXCEPTION(EArgumentException, Exception)

// Raises EAbort with the framework's silent-exception message.
[[noreturn]] void Abort();
// Assert in every build: raises EAssertionFailed "Assertion failure (file, line)".
void AssertImpl(bool cond, const char* expr, const char* file, int line, const String& msg = String());
// __VA_OPT__ inserts the comma only when a message follows, so both Assert(x) and Assert(x,
// u"msg") compile. The condition is evaluated in every build.
#define Assert(cond, ...) ::AssertImpl(static_cast<bool>(cond), #cond, __FILE__, __LINE__ __VA_OPT__(, ) __VA_ARGS__)
