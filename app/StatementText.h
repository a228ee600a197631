// The text the statement hooks report (statement logs, comparisons with a
// reference run): a statement with its parameter values written in.
//
// Each ":NAME" outside a quoted string whose whole name (letters, digits,
// "_", "$") is one of the parameters becomes that parameter's value: ":ID"
// never reaches into ":IDX", whatever the order of the parameters, and a
// value written in is not read again, so a value that holds ":X" stays as it
// is. A null value is NULL, an integer is written as it is, anything else as
// a quoted string. Names that are no parameter stay as written.
#pragma once

#include "platform/db/Params.h"

String StatementText(const String& Sql, const TParams& Params);
