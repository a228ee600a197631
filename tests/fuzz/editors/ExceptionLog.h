// The application's exception handler of the editors' fuzz targets: it
// keeps the first exception that reached the error box, which no input may
// cause.
#pragma once

#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/System.h"

class TExceptionLog : public TObject {
 public:
  void Record(TObject*, Exception* E) {
    if (Unexpected.empty()) Unexpected = StringToUtf8(E->ClassName() + u": " + E->Message);
  }
  std::string Unexpected;
};
