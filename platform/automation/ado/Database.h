// Internal to platform/automation: desktop database files (.mdb, .accdb) as
// the server reads them. mdbtools is not safe on hostile files, so every
// read runs in a child process of its own (workbook/BoundedChild.h), bounded
// by DatabaseLimits(); nothing is ever written to the file, and nothing of
// it stays open between calls.
//
// Both raise TDatabaseError with the reason: the file is missing, a folder,
// unreadable, not a desktop database (by its first bytes), not read by
// mdbtools (with mdbtools' words), a reader that died or overran its
// limits, or (RunQuery) a query mdbtools refuses (with its words).
#pragma once

#include "platform/automation/ado/QueryResult.h"

namespace fw::ado {

// Whether mdbtools opens the file and reads its list of tables.
void CheckDatabase(const String& FileName);

// The result of a query in mdbtools' dialect (SELECT with its columns,
// WHERE, TOP and LIMIT on one table).
TQueryResult RunQuery(const String& FileName, const String& Sql);

// Whether a statement is a SELECT: the only statement the server runs
// (mdbtools' others list tables, describe them or switch to another file).
bool IsSelect(StringView Sql);

}  // namespace fw::ado
