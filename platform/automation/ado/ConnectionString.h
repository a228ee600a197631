// Internal to platform/automation: the connection string of the desktop
// database server, "Driver={Microsoft Access Driver (*.mdb)};DBQ=<file>".
//
// Pairs "key=value" are split at ";" (an empty pair is skipped); keys
// ignore case and surrounding blanks; a value is taken as written, or
// between braces, where ";" and "=" are plain and "}}" is one "}". Of a key
// given twice the first counts; keys other than Driver and DBQ are read and
// ignored. The driver must be "Microsoft Access Driver (*.mdb)" or
// "Microsoft Access Driver (*.mdb, *.accdb)" (any case). Errors name what is
// wrong: a pair without "=", a brace left open, text after a closing brace,
// no driver or another one, no DBQ or an empty one.
#pragma once

#include "platform/core/System.h"

namespace fw::ado {

struct TConnectionString {
  String File;   // the DBQ value
  String Error;  // empty when the text is good
};

TConnectionString ParseConnectionString(StringView Text);

}  // namespace fw::ado
