// The data framework in one include: field types and definitions, fields,
// data sets, data sources and links, parameters.
#pragma once

#include "platform/db/DBConsts.h"
#include "platform/db/DataLinks.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"
#include "platform/db/Params.h"

// Registers the framework's data classes (TDataSource, the field classes,
// TFieldDefs...) with the class registry, so layouts can create them. Call at
// start; calling it again does nothing.
void RegisterDBClasses();
