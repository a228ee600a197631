// The base cell checker: every text stays as it is.
#include "gridlib/core/qyrcheck.h"

String TVynStringGridCheck::MarkError(Integer, Integer, const String& Value) { return Value; }
String TVynStringGridCheck::Correct(Integer, Integer, const String& Value) { return Value; }
void TVynStringGridCheck::StartCheck() {}
void TVynStringGridCheck::StopCheck() {}
